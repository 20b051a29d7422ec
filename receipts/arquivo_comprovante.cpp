#include "receipts/arquivo_comprovante.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>

#include "dfe/qzd_auxiliar.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::receipts {

bool TArquivoComprovante::TMenorSemCaixa::operator()(std::string_view a, std::string_view b) const {
  return rtl::CompareStringsLatin1(a, b, false) < 0;
}

TArquivoComprovante::TArquivoComprovante(const std::string& arquivo) {
  std::error_code ec;
  if (arquivo.empty() || !std::filesystem::exists(arquivo, ec)) return;
  rtl::TTextEncoding codificacao = rtl::TTextEncoding::Cp1252;
  const std::string texto = rtl::DecodeTextFile(rtl::LoadFileBytes(arquivo), codificacao);
  TSecao* atual = nullptr;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fim = texto.find_first_of("\r\n", inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string_view linha = std::string_view(texto).substr(inicio, fim - inicio);
    inicio = fim + (texto.compare(fim, 2, "\r\n") == 0 ? 2 : 1);
    const std::string_view aparada = rtl::TrimView(linha);
    if (aparada.empty() || aparada.front() == ';') continue;
    if (aparada.front() == '[' && aparada.back() == ']') {
      FSecoes.push_back(TSecao{std::string(rtl::TrimView(aparada.substr(1, aparada.size() - 2))), {}});
      FIndice.try_emplace(FSecoes.back().nome, FSecoes.size() - 1);
      atual = &FSecoes.back();
      continue;
    }
    const size_t igual = linha.find('=');
    if (atual == nullptr) continue;
    if (igual == std::string_view::npos) foundation::ErroLinhaSemChave(atual->nome, aparada);
    // The value is kept as written: a sentinel with a blank before it is not the sentinel.
    atual->chaves.push_back(TChave{std::string(rtl::TrimView(linha.substr(0, igual))), std::string(linha.substr(igual + 1))});
  }
}

const std::string* TArquivoComprovante::Procurar(std::string_view secao, std::string_view chave) const {
  const auto achada = FIndice.find(secao);
  if (achada == FIndice.end()) return nullptr;
  for (const TChave& c : FSecoes[achada->second].chaves)
    if (rtl::CompareStringsLatin1(c.nome, chave, false) == 0) return &c.valor;
  return nullptr;
}

std::string TArquivoComprovante::LerBruto(std::string_view secao, std::string_view chave,
                                          std::string_view padrao) const {
  const std::string* valor = Procurar(secao, chave);
  return valor ? *valor : std::string(padrao);
}

std::string TArquivoComprovante::LerTexto(std::string_view secao, std::string_view chave,
                                          std::string_view padrao) const {
  return rtl::Trim(LerBruto(secao, chave, padrao));
}

double TArquivoComprovante::LerNumero(std::string_view secao, std::string_view chave, bool exigido) const {
  const std::string* escrito = Procurar(secao, chave);
  if (escrito == nullptr && exigido)
    throw foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + " não informado");
  const std::string valor = escrito ? *escrito : std::string("0,00");
  try {
    return foundation::ConverterTextoEmFloatEstrito(valor);
  } catch (const rtl::EConvertError&) {
    foundation::ErroDecimalDoIni(secao, chave, valor);
  }
}

std::string TArquivoComprovante::LerNumeroFormatado(std::string_view secao, std::string_view chave,
                                                    bool exigido) const {
  return foundation::FormatarNumeroBrasil(LerNumero(secao, chave, exigido), "###,###,##0.00");
}

int32_t TArquivoComprovante::LerInteiro(std::string_view secao, std::string_view chave, int32_t padrao) const {
  const std::string* valor = Procurar(secao, chave);
  if (valor == nullptr || rtl::TrimView(*valor).empty()) return padrao;
  int32_t inteiro = 0;
  if (!rtl::TryStrToIntDecimal(rtl::TrimView(*valor), inteiro)) foundation::ErroInteiroDoIni(secao, chave, *valor);
  return inteiro;
}

bool TArquivoComprovante::LerFlag(std::string_view secao, std::string_view chave, bool padrao) const {
  return LerInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

std::string TArquivoComprovante::NomeDaSecao(std::string_view prefixo, int n, TNumeracaoSecao numeracao) {
  return std::string(prefixo) + (numeracao == TNumeracaoSecao::ZerosCompat ? foundation::InteiroComZerosCompat(n, 3)
                                                                           : dfe::InteiroEmCasasFixas(n, 3));
}

int TArquivoComprovante::ContarLista(std::string_view prefixo, std::string_view sentinela,
                                     TNumeracaoSecao numeracao) const {
  int n = 0;
  while (n < kUltimaSecaoNumerada && LerBruto(NomeDaSecao(prefixo, n + 1, numeracao), sentinela, "FIM") != "FIM") ++n;
  return n;
}

std::shared_ptr<const TArquivoComprovante> TLeitorDeComprovante::Ler() {
  TIdentidade agora;
  struct stat st {};
  if (!FArquivo.empty() && ::stat(FArquivo.c_str(), &st) == 0) {
    const auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    agora = {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
             ns(st.st_mtim), ns(st.st_ctim)};
  }
  if (!FConteudo || !(agora == FIdentidade)) {
    FConteudo = std::make_shared<const TArquivoComprovante>(FArquivo);
    FIdentidade = agora;
  }
  return FConteudo;
}

void ExigirArquivoDeComprovante(const std::string& caminho) {
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw foundation::EOrvoException("Erro de E/S ao abrir " + caminho + ": " + rtl::DescricaoErroDoSistema(errno));
  struct stat st {};
  const bool comum = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!comum) throw foundation::EOrvoException("Erro de E/S ao abrir " + caminho + ": não é um arquivo comum");
  if (TArquivoComprovante(caminho).Vazio())
    throw foundation::EOrvoException("Arquivo " + caminho + " vazio: nenhum comprovante foi impresso");
}

std::string CodigoENomeDoCliente(const TArquivoComprovante& ini) {
  return ini.LerTexto("cliente", "Codigo") + "-" + ini.LerTexto("cliente", "Nome");
}

std::string SecaoDoItemDaBanda(const TArquivoComprovante& ini, int n, int& fEOF, bool& PrintIt) {
  std::string secao = TArquivoComprovante::NomeDaSecao("Prod", n, TNumeracaoSecao::ZerosCompat);
  if (ini.LerBruto(secao, "Codigo", "FIM") != "FIM") return secao;
  PrintIt = false;
  fEOF = std::min(fEOF, n - 1);
  return {};
}

}  // namespace orvo::receipts
