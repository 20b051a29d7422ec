// monitor/nfse/formulario_ini_nfse.cpp — the NFS-e INI forms loaded and their value kinds.
#include "monitor/nfse/formulario_ini_nfse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "dfe/valores_do_ini.h"
#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

FormularioIniNFSe::FormularioIniNFSe(std::string_view Texto) {
  if (CarregarIniDoTexto(Texto, FIni)) FArquivo = std::string(Texto);
}

std::string FormularioIniNFSe::Texto(std::string_view secao, std::string_view chave, std::string_view padrao) const {
  return FIni.ReadString(secao, chave, padrao);
}

int32_t FormularioIniNFSe::Inteiro(std::string_view secao, std::string_view chave, int32_t padrao) const {
  const std::string valor = orvo::rtl::Trim(Texto(secao, chave));
  if (valor.empty()) return padrao;
  const std::string_view digitos = std::string_view(valor).substr(valor[0] == '-' ? 1 : 0);
  int32_t numero = 0;
  // Digits alone: the hexadecimal forms TryStrToInt also takes ("$1F", "0x1F") are no RPS value.
  if (digitos.empty() || !std::all_of(digitos.begin(), digitos.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
      !orvo::rtl::TryStrToInt(valor, numero))
    orvo::foundation::ErroInteiroDoIni(secao, chave, valor);
  return numero;
}

double FormularioIniNFSe::Decimal(std::string_view secao, std::string_view chave, double padrao) const {
  return orvo::foundation::DecimalDoTextoDoIni(secao, chave, orvo::rtl::Trim(Texto(secao, chave)), padrao);
}

void FormularioIniNFSe::RecusarLinhaSemChave() const { orvo::foundation::RecusarLinhaSemChave(FIni); }

void FormularioIniNFSe::RecusarFormularioSemRps() const {
  orvo::rtl::TStringList secoes;
  FIni.ReadSections(secoes);
  if (secoes.Count() > 0) return;
  // Without a section only the message is left to choose: nothing at all, or lines outside one.
  orvo::rtl::TStringList linhas;
  FIni.GetStrings(linhas);
  const bool vazio = std::all_of(linhas.begin(), linhas.end(),
                                 [](const std::string& linha) { return orvo::rtl::Trim(linha).empty(); });
  const std::string motivo = !vazio           ? "o formulário não traz nenhum RPS (nenhuma seção)"
                             : FArquivo.empty() ? "o formulário está vazio"
                                                : "o arquivo está vazio";
  throw orvo::foundation::EOrvoException(FArquivo.empty() ? motivo : "Arquivo " + FArquivo + ": " + motivo);
}

int32_t CodigoDaTabelaDoFormulario(std::string_view secao, std::string_view chave, int32_t valor,
                                   std::string_view texto, std::initializer_list<int32_t> codigos) {
  const auto na_tabela = [valor, codigos](bool& ok, std::string_view) {
    ok = std::find(codigos.begin(), codigos.end(), valor) != codigos.end();
    return valor;
  };
  return orvo::dfe::CodigoDoTextoIni(na_tabela, secao, chave, orvo::rtl::Trim(texto));
}

void RecusarValorDoFormulario(std::string_view secao, std::string_view chave, std::string_view valor,
                              std::string_view motivo) {
  throw orvo::foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" +
                                         std::string(valor) + "\": " + std::string(motivo));
}

int32_t CodigoUFDoFormulario(std::string_view uf, std::string_view municipio) {
  const auto espaco = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!uf.empty() && espaco(uf.front())) uf.remove_prefix(1);
  while (!uf.empty() && espaco(uf.back())) uf.remove_suffix(1);
  std::string sigla(uf);
  for (char& c : sigla) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (const int codigo = orvo::foundation::SiglaUFParaCodigo(sigla); codigo != 0) return codigo;
  while (!municipio.empty() && espaco(municipio.front())) municipio.remove_prefix(1);
  while (!municipio.empty() && espaco(municipio.back())) municipio.remove_suffix(1);
  if (municipio.size() != 7 || !std::all_of(municipio.begin(), municipio.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return 0;
  const int codigo = (municipio[0] - '0') * 10 + (municipio[1] - '0');
  // 90 and 91 name no municipality's state, though the table reads them as DF.
  return codigo < 90 && !orvo::foundation::CodigoParaSiglaUF(codigo).empty() ? codigo : 0;
}

}  // namespace orvo::monitor
