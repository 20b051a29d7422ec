#include "tef/tef_arquivo.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "foundation/resposta_ilegivel.h"

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::tef {

namespace {

// Keys and values pass through the Windows-1252 code page: a character it lacks is replaced.
std::string PelaPaginaAnsi(std::string_view texto) { return rtl::Cp1252ToUtf8(rtl::Utf8ToCp1252(texto)); }

int64_t InteiroOuZero(std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  int64_t valor = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  return (erro != std::errc() || fim != t.data() + t.size()) ? 0 : valor;
}

// Digits, "-" and three digits: the only keys a field line has.
bool ChaveDeCampoLegivel(std::string_view chave) {
  const size_t traco = chave.find('-');
  if (traco == std::string_view::npos || traco < 3 || chave.size() != traco + 4) return false;
  for (size_t i = 0; i < chave.size(); ++i)
    if (i != traco && (chave[i] < '0' || chave[i] > '9')) return false;
  return true;
}

// Where " = " stands in a line, also when the line ends with " =" and no value.
size_t PosicaoDoIgual(std::string_view linha) {
  const std::string comBranco = std::string(linha) + " ";
  return comBranco.find(" = ");
}

}  // namespace

std::string MontarChaveDeCampo(int64_t Identificacao, int64_t Sequencia) {
  const int digitos = static_cast<int>(std::to_string(Identificacao).size());
  return foundation::InteiroComZeros(Identificacao, std::max(3, digitos)) + "-" +
         foundation::InteiroComZeros(Sequencia, 3);
}

// ---- TOrvoTEFLinha ----------------------------------------------------------------------------

TOrvoTEFLinha::TOrvoTEFLinha() = default;

std::string TOrvoTEFLinha::Linha() const {
  if (!FLinha.empty()) return FLinha;
  if (FIdentificacao != 0)
    return MontarChaveDeCampo(FIdentificacao, FSequencia) + " = " + FOrvoTEFDLinhaInformacao.AsString();
  return {};
}

std::string TOrvoTEFLinha::Chave() const {
  if (!FLinha.empty()) {
    const size_t p = PosicaoDoIgual(FLinha);
    return p == std::string::npos ? std::string() : FLinha.substr(0, p);
  }
  if (FIdentificacao != 0) return MontarChaveDeCampo(FIdentificacao, FSequencia);
  return {};
}

void TOrvoTEFLinha::SetLinha(std::string_view ALinha) {
  if (ALinha == FLinha) return;
  FLinha = std::string(ALinha);
  const size_t p = PosicaoDoIgual(FLinha);
  if (p == std::string::npos) {
    FOrvoTEFDLinhaInformacao.SetAsString("");
    FOrvoTEFDLinhaInformacao.Nome.clear();
    FIdentificacao = 0;
    FSequencia = 0;
    FChaveLegivel = false;
    return;
  }
  const std::string chave = PelaPaginaAnsi(std::string_view(FLinha).substr(0, p));
  const std::string valor = p + 3 <= FLinha.size() ? PelaPaginaAnsi(std::string_view(FLinha).substr(p + 3)) : "";
  FOrvoTEFDLinhaInformacao.SetAsString(valor);
  // The value's checked readers name the field by its key.
  FOrvoTEFDLinhaInformacao.Nome = chave;
  FChaveLegivel = ChaveDeCampoLegivel(chave);
  // A key without "-" is read as if the dash stood fourth.
  size_t traco = chave.find('-');
  if (traco == std::string::npos || traco < 3) traco = 3;
  FIdentificacao = static_cast<int32_t>(InteiroOuZero(std::string_view(chave).substr(0, std::min(traco, chave.size()))));
  FSequencia = traco + 1 < chave.size()
                   ? static_cast<int16_t>(InteiroOuZero(std::string_view(chave).substr(traco + 1, 3)))
                   : 0;
}

// ---- TOrvoTEFArquivo --------------------------------------------------------------------------

TOrvoTEFArquivo::TOrvoTEFArquivo() {
  FStringList.SetCaseSensitive(false);
  FStringList.SetSorted(true);
  FStringList.Duplicates = rtl::dupIgnore;
}

void TOrvoTEFArquivo::AssignConteudo(const TOrvoTEFArquivo& AOutro) {
  FStringList.Clear();
  for (const std::string& linha : AOutro.FStringList) FStringList.Add(linha);
}

std::string LerArquivoDoGerenciador(const std::string& NomeArquivo) {
  std::ifstream arquivo(NomeArquivo, std::ios::binary);
  if (!arquivo) throw EOrvoTEFArquivo("Arquivo: " + NomeArquivo + " não encontrado");
  // One byte past the ceiling tells a file that is too large, without reading the rest.
  std::string bytes(foundation::kTamanhoMaximoDaResposta + 1, '\0');
  arquivo.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(arquivo.gcount()));
  if (arquivo.bad()) throw EOrvoTEFArquivo("Erro ao ler o arquivo: " + NomeArquivo);
  if (bytes.size() > foundation::kTamanhoMaximoDaResposta)
    throw foundation::EOrvoInformacaoInvalida(
        "tamanho do arquivo", NomeArquivo,
        "Arquivo " + NomeArquivo + " com mais de " + std::to_string(foundation::kTamanhoMaximoDaResposta) +
            " bytes: não é uma resposta do gerenciador");
  return bytes;
}

void TOrvoTEFArquivo::LeArquivo(const std::string& NomeArquivo) {
  FStringList.Clear();
  if (!foundation::ExisteArquivoNaMascara(NomeArquivo))
    throw EOrvoTEFArquivo("Arquivo: " + NomeArquivo + " não encontrado");
  rtl::TTextEncoding codificacao;
  rtl::TStringList lidas;
  lidas.SetText(rtl::DecodeTextFile(LerArquivoDoGerenciador(NomeArquivo), codificacao));
  for (const std::string& linha : lidas) FStringList.Add(linha);
}

void TOrvoTEFArquivo::GravarArquivo(const std::string& NomeArquivo, bool DoFlushToDisk) const {
  // The file is always replaced whole (a temporary file that reaches the disk, then renamed):
  // a backup is an approved payment's only record, so a crash must never leave half of it.
  (void)DoFlushToDisk;
  foundation::GravarDadosEmArquivo(NomeArquivo, rtl::Utf8ToCp1252(FStringList.Text()), false, false, false);
}

int TOrvoTEFArquivo::AchaLinha(std::string_view Chave) const {
  const std::string prefixo = std::string(Chave) + " = ";
  for (int i = 0; i < FStringList.Count(); ++i)
    if (FStringList[i].starts_with(prefixo)) return i;
  return -1;
}

int TOrvoTEFArquivo::AchaLinha(int64_t Identificacao, int64_t Sequencia) const {
  return AchaLinha(MontarChaveDeCampo(Identificacao, Sequencia));
}

void TOrvoTEFArquivo::GravaInformacao(std::string_view Chave, std::string_view Informacao) {
  const int i = AchaLinha(Chave);
  if (i >= 0) FStringList.Delete(i);
  if (!Informacao.empty()) FStringList.Add(std::string(Chave) + " = " + std::string(Informacao));
}

void TOrvoTEFArquivo::GravaInformacao(std::string_view Chave, const foundation::TOrvoInformacao& Informacao) {
  GravaInformacao(Chave, std::string_view(Informacao.AsString()));
}

void TOrvoTEFArquivo::GravaInformacao(int64_t Identificacao, int64_t Sequencia, std::string_view Informacao) {
  GravaInformacao(std::string_view(MontarChaveDeCampo(Identificacao, Sequencia)), Informacao);
}

void TOrvoTEFArquivo::GravaInformacao(int64_t Identificacao, int64_t Sequencia,
                                      const foundation::TOrvoInformacao& Informacao) {
  GravaInformacao(Identificacao, Sequencia, std::string_view(Informacao.AsString()));
}

TOrvoTEFLinha& TOrvoTEFArquivo::LeLinha(std::string_view Chave) {
  const int i = AchaLinha(Chave);
  FOrvoTEFDLinha.SetLinha(i >= 0 ? FStringList[i] : std::string(Chave) + " =  ");
  return FOrvoTEFDLinha;
}

TOrvoTEFLinha& TOrvoTEFArquivo::LeLinha(int64_t Identificacao, int64_t Sequencia) {
  return LeLinha(std::string_view(MontarChaveDeCampo(Identificacao, Sequencia)));
}

foundation::TOrvoInformacao& TOrvoTEFArquivo::LeInformacao(int64_t Identificacao, int64_t Sequencia) {
  return LeLinha(Identificacao, Sequencia).Informacao();
}

foundation::TOrvoInformacao& TOrvoTEFArquivo::LeInformacao(std::string_view Chave) {
  return LeLinha(Chave).Informacao();
}

TOrvoTEFLinha& TOrvoTEFArquivo::GetLinha(int Index) {
  FOrvoTEFDLinha.SetLinha(FStringList[Index]);
  return FOrvoTEFDLinha;
}

}  // namespace orvo::tef
