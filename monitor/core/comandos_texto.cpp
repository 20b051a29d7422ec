#include "monitor/core/comandos_texto.h"

#include <filesystem>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::monitor {

namespace {

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The character of a code from 0 to 255 in UTF-8.
std::string CaractereLatin1(int codigo) {
  if (codigo < 0x80) return std::string(1, static_cast<char>(codigo));
  return {static_cast<char>(0xC0 | (codigo >> 6)), static_cast<char>(0x80 | (codigo & 0x3F))};
}

// The first `n` characters of a UTF-8 text.
std::string_view PrimeirosCaracteres(std::string_view texto, size_t n) {
  size_t i = 0;
  for (size_t contados = 0; i < texto.size(); ++i) {
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (contados++ == n) break;
  }
  return texto.substr(0, i);
}

constexpr std::string_view kSiglasUF = ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.";
constexpr std::string_view kCodigosUF = ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.";

}  // namespace

std::string ConverterEscapesHex(std::string_view texto) {
  std::string resultado(texto);
  for (size_t pos = resultado.find("\\x"); pos != std::string::npos; pos = resultado.find("\\x")) {
    const std::string escape = resultado.substr(pos, 4);
    const std::string digitos = escape.substr(2);
    if (digitos.size() < 2 || ValorHex(digitos[0]) < 0 || ValorHex(digitos[1]) < 0)
      throw orvo::rtl::EConvertError("Escape \"" + escape + "\" do texto: não é um código hexadecimal de dois dígitos");
    const std::string caractere = CaractereLatin1(ValorHex(digitos[0]) * 16 + ValorHex(digitos[1]));
    std::string trocado;
    trocado.reserve(resultado.size());
    size_t inicio = 0;
    for (size_t achado = pos; achado != std::string::npos; achado = resultado.find(escape, inicio)) {
      trocado.append(resultado, inicio, achado - inicio);
      trocado += caractere;
      inicio = achado + escape.size();
    }
    trocado.append(resultado, inicio);
    resultado = std::move(trocado);
  }
  return resultado;
}

int CodigoDaUF(std::string_view uf) {
  if (uf.size() != 2) return 0;
  const std::string procurado = "." + std::string(uf) + ".";
  const size_t pos = kSiglasUF.find(procurado);
  if (pos == std::string_view::npos) return 0;
  int32_t codigo = 0;
  return orvo::rtl::TryStrToInt(kCodigosUF.substr(pos + 1, 2), codigo) ? codigo : 0;
}

int32_t LocalizarCodigoMunicipio(std::string_view cidade, std::string_view uf) {
  if (orvo::rtl::TrimView(cidade).empty() && orvo::rtl::TrimView(uf).empty()) return 0;
  const std::string nome = "MunIBGE-UF" + std::to_string(CodigoDaUF(uf)) + ".txt";
  const std::string arquivo = PastaDoPrograma() + "MunIBGE/" + nome;
  orvo::rtl::TStringList linhas;
  std::string origem = "MunIBGE/" + nome + " (lista do programa)";
  std::error_code erro;
  if (std::filesystem::is_regular_file(arquivo, erro)) {
    linhas.LoadFromFile(arquivo);
    origem = arquivo;
  } else if (const auto embutida = orvo::resources::FindResource("MunIBGE/" + nome)) {
    // Without the state's list in the program folder, the list built into the program.
    orvo::rtl::TTextEncoding codificacao{};
    linhas.SetText(orvo::rtl::DecodeTextFile(*embutida, codificacao));
  } else {
    return 0;
  }
  const std::string procurado = orvo::rtl::Utf8UpperCase(orvo::foundation::RemoverAcentuacao(cidade));
  // An empty name would be found at the start of every line.
  if (procurado.empty()) return 0;
  for (int i = 0; i < linhas.Count(); ++i) {
    const std::string& linha = linhas[i];
    if (orvo::rtl::Utf8UpperCase(orvo::foundation::RemoverAcentuacao(linha)).find(procurado) == std::string::npos)
      continue;
    // A line whose code reads 0 names no city: the search goes on.
    const std::string_view texto = orvo::rtl::TrimView(PrimeirosCaracteres(linha, 7));
    int32_t codigo = 0;
    if (!orvo::rtl::TryStrToInt(texto, codigo))
      throw orvo::rtl::EConvertError(origem + ", linha " + std::to_string(i + 1) + ": código=\"" + std::string(texto) +
                                     "\": não é um número inteiro");
    if (codigo != 0) return codigo;
  }
  return 0;
}

void CarregarFormulario(std::string_view parametro, orvo::rtl::TMemIniFile& ini) {
  const bool podeSerArquivo = parametro.find_first_of("\r\n") == std::string_view::npos;
  if (podeSerArquivo && orvo::foundation::ExisteArquivoNaMascaraCompat(parametro)) {
    ini.SetText(orvo::foundation::LerTextoDoArquivoIni(parametro));
  } else {
    RecusarArquivoAusente(parametro);
    ini.SetText(ConverterEscapesHex(parametro));
  }
  orvo::foundation::RecusarLinhaSemChave(ini);
}

void ConferirSecaoDoFormulario(std::string_view parametro, const orvo::rtl::TMemIniFile& ini,
                               std::string_view documento, std::string_view secao) {
  const bool arquivo = parametro.find_first_of("\r\n") == std::string_view::npos && parametro.find('[') == std::string_view::npos;
  const std::string origem = arquivo ? ": " + std::string(orvo::rtl::TrimView(parametro)) : std::string();
  orvo::rtl::TStringList secoes;
  ini.ReadSections(secoes);
  if (secoes.Count() == 0)
    throw orvo::foundation::EOrvoException("INI do " + std::string(documento) + " sem nenhuma seção" + origem);
  if (!ini.SectionExists(secao))
    throw orvo::foundation::EOrvoException("INI do " + std::string(documento) + " sem a seção [" + std::string(secao) +
                                           "]" + origem);
}

}  // namespace orvo::monitor
