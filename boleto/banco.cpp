// boleto/banco.cpp — the bank facade and the collection kinds' names, read from the bank rows.
#include "boleto/banco.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

std::string NomeTipoCobranca(TOrvoTipoCobranca valor) {
  const auto i = static_cast<std::size_t>(valor);
  const auto linhas = LinhasBancos();
  return i < linhas.size() ? std::string(linhas[i].Nome) : std::string();
}

TOrvoTipoCobranca TipoCobrancaDoNome(std::string_view nome) {
  for (const TLinhaBanco& linha : LinhasBancos())
    if (linha.Nome == nome) return linha.Tipo;
  throw foundation::EOrvoConversaoEnumeradoException("Valor string inválido para TOrvoTipoCobranca: " +
                                                     std::string(nome));
}

const TLinhaBanco& LinhaDoBanco(TOrvoTipoCobranca valor) {
  const auto linhas = LinhasBancos();
  const auto i = static_cast<std::size_t>(valor);
  if (i >= linhas.size()) throw EOrvoBoleto("Tipo de cobrança inválido: " + std::to_string(i));
  return linhas[static_cast<std::size_t>(linhas[i].ApelidoDe)];
}

namespace {
[[noreturn]] void cnab_nao_disponivel(const char* operacao) {
  throw EOrvoBoleto(std::string(operacao) +
                    ": arquivos CNAB de remessa e retorno ainda não disponíveis para este banco");
}
}  // namespace

void TOrvoBancoSemCnab::GerarRegistroHeader400(int, rtl::TStringList&) { cnab_nao_disponivel("GerarRegistroHeader400"); }
std::string TOrvoBancoSemCnab::GerarRegistroHeader240(int) { cnab_nao_disponivel("GerarRegistroHeader240"); }
void TOrvoBancoSemCnab::LerRetorno400(rtl::TStringList&) { cnab_nao_disponivel("LerRetorno400"); }
void TOrvoBancoSemCnab::LerRetorno240(rtl::TStringList&) { cnab_nao_disponivel("LerRetorno240"); }


// ---- Facade ------------------------------------------------------------------------------------

TOrvoBanco::TOrvoBanco(TOrvoBoleto& AOwner, foundation::TRegistroDeDrivers<FabricaBanco>* ARegistro)
    : fOrvoBoleto(AOwner), fRegistro(ARegistro), fBancoClass(std::make_unique<TOrvoBancoSemCnab>(*this)) {}

TOrvoBanco::~TOrvoBanco() = default;

// A new layout object at every choice, the same bank too: the settings and counters the last
// command left in the old one (file version, correspondent, a nosso-número width chosen by a
// portfolio) are not this command's, and a fresh component would not have them.
void TOrvoBanco::SetTipoCobranca(TOrvoTipoCobranca AValue) {
  if (fLocalPagamento == fBancoClass->GetLocalPagamento()) fLocalPagamento.clear();
  if (!fRegistro) fRegistro = &RegistroBancos();
  const auto fabrica = fRegistro->Procurar(NomeTipoCobranca(AValue));
  // The new layout is made before the old one goes, so a failing factory leaves the bank as it was.
  std::unique_ptr<TOrvoBancoClass> novo =
      fabrica ? (*fabrica)(*this) : std::make_unique<TOrvoBancoSemCnab>(*this);
  fBancoClass = std::move(novo);
  fTipoCobranca = AValue;
  if (fOrvoBoleto.OnQuandoAlterarBanco) fOrvoBoleto.OnQuandoAlterarBanco(*this);
}

// The layout's own text while none was set: read, never kept, so a read changes nothing of the
// facade and the next bank's layout still gives its own.
std::string TOrvoBanco::LocalPagamento() const {
  return fLocalPagamento.empty() ? fBancoClass->GetLocalPagamento() : fLocalPagamento;
}

void TOrvoBanco::SetLocalPagamento(const std::string& AValue) { fLocalPagamento = rtl::TrimRight(AValue); }

std::string TOrvoBanco::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToDescricao(TipoOcorrencia);
}
TOrvoTipoOcorrencia TOrvoBanco::CodOcorrenciaToTipo(int CodOcorrencia) {
  return fBancoClass->CodOcorrenciaToTipo(CodOcorrencia);
}
std::string TOrvoBanco::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToCod(TipoOcorrencia);
}
std::string TOrvoBanco::CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return fBancoClass->CompOcorrenciaOutrosDadosToDescricao(CompOcorrencia);
}
std::string TOrvoBanco::CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return fBancoClass->CompOcorrenciaOutrosDadosToCodigo(CompOcorrencia);
}
std::string TOrvoBanco::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return fBancoClass->CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}
TOrvoTipoOcorrencia TOrvoBanco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return fBancoClass->CodOcorrenciaToTipoRemessa(CodOcorrencia);
}
std::string TOrvoBanco::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return fBancoClass->TipoOcorrenciaToCodRemessa(TipoOcorrencia);
}
std::string TOrvoBanco::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  return fBancoClass->CalcularDigitoVerificador(ATitulo);
}
int TOrvoBanco::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero,
                                             const std::string& Convenio) {
  return fBancoClass->CalcularTamMaximoNossoNumero(Carteira, NossoNumero, Convenio);
}
std::string TOrvoBanco::MontarCampoCarteira(TOrvoTitulo& ATitulo) { return fBancoClass->MontarCampoCarteira(ATitulo); }
std::string TOrvoBanco::MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) {
  return fBancoClass->MontarCampoCodigoCedente(ATitulo);
}
std::string TOrvoBanco::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return fBancoClass->MontarCampoNossoNumero(ATitulo);
}
namespace {

// A slip without its nosso número (none given, none answered by the bank yet) would carry zeros
// in its place, a number every such slip shares.
void ExigirNossoNumero(TOrvoTitulo& ATitulo) {
  if (ATitulo.NossoNumero().empty())
    throw EOrvoBoleto("Título \"" + ATitulo.NumeroDocumento + "\" sem nosso número: não há código de barras.");
}

}  // namespace

std::string TOrvoBanco::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  ExigirNossoNumero(ATitulo);
  return fBancoClass->MontarCodigoBarras(ATitulo);
}
TValoresDoTitulo TOrvoBanco::MontarValoresDoTitulo(TOrvoTitulo& ATitulo) {
  ExigirNossoNumero(ATitulo);
  return fBancoClass->MontarValoresDoTitulo(ATitulo);
}
std::string TOrvoBanco::MontarLinhaDigitavel(const std::string& CodigoBarras, TOrvoTitulo* ATitulo) {
  return fBancoClass->MontarLinhaDigitavel(CodigoBarras, ATitulo);
}
void TOrvoBanco::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  fBancoClass->GerarRegistroHeader400(NumeroRemessa, ARemessa);
}
std::string TOrvoBanco::GerarRegistroHeader240(int NumeroRemessa) {
  return fBancoClass->GerarRegistroHeader240(NumeroRemessa);
}
void TOrvoBanco::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  fBancoClass->GerarRegistroTransacao400(ATitulo, ARemessa);
}
std::string TOrvoBanco::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  return fBancoClass->GerarRegistroTransacao240(ATitulo);
}
void TOrvoBanco::GerarRegistroTrailler400(rtl::TStringList& ARemessa) { fBancoClass->GerarRegistroTrailler400(ARemessa); }
std::string TOrvoBanco::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  return fBancoClass->GerarRegistroTrailler240(ARemessa);
}
void TOrvoBanco::LerRetorno400(rtl::TStringList& ARetorno) { fBancoClass->LerRetorno400(ARetorno); }
void TOrvoBanco::LerRetorno240(rtl::TStringList& ARetorno) { fBancoClass->LerRetorno240(ARetorno); }
std::string TOrvoBanco::CalcularNomeArquivoRemessa() { return fBancoClass->CalcularNomeArquivoRemessa(); }
bool TOrvoBanco::ValidarDadosRetorno(const std::string& AAgencia, const std::string& AContaCedente,
                                     const std::string& ACNPJCPF, bool AValidaCodCedente) {
  return fBancoClass->ValidarDadosRetorno(AAgencia, AContaCedente, ACNPJCPF, AValidaCodCedente);
}

std::string TOrvoBanco::ConverterCodigoBarrasITF25ParaLinhaDigitavel(const std::string& ACodigoBarras) {
  return foundation::FiltrarDigitos(fBancoClass->MontarLinhaDigitavel(ACodigoBarras, nullptr));
}

}  // namespace orvo::boleto
