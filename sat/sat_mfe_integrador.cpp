#include "sat/sat_mfe_integrador.h"

#include <regex>

#include "foundation/util_strings.h"
#include "sat/sat.h"

namespace orvo::sat {

namespace {

constexpr const char* kSemIntegrador = "Componente OrvoIntegrador não atribuido a OrvoSAT";

void TrocarTodos(std::string& ATexto, std::string_view ADe, std::string_view APara) {
  for (size_t p = ATexto.find(ADe); p != std::string::npos; p = ATexto.find(ADe, p + APara.size()))
    ATexto.replace(p, ADe.size(), APara);
}

// An XML value inside a CDATA section, compacted first; the network configuration closes with
// "|||" before the section's end.
std::string EmCData(std::string_view AXml, std::string_view AFecho = "") {
  return "<![CDATA[" + CompactarXMLIntegrador(AXml) + std::string(AFecho) + "]]>";
}

}  // namespace

std::string CompactarXMLIntegrador(std::string_view AXml) {
  std::string texto;
  texto.reserve(AXml.size());
  for (char c : AXml)
    if (c != '\r' && c != '\n') texto += c;
  while (texto.find("  ") != std::string::npos) TrocarTodos(texto, "  ", " ");
  TrocarTodos(texto, "> <", "><");
  return texto;
}

std::string LinhaIntegradorParaLog(const std::string& ALinha) {
  static const std::regex segredo("(<Nome>(?:codigoDeAtivacao|novoCodigo|confNovoCodigo)</Nome><Valor>)[^<]*(</Valor>)");
  return RedeParaLog(std::regex_replace(ALinha, segredo, "$1********$2"));
}

TOrvoSATMFe_integrador_XML::TOrvoSATMFe_integrador_XML(foundation::TOrvoComponent* AOwner) : TOrvoSATClass(AOwner) {
  FIntegrador = Dono().Integrador();
  if (!FIntegrador) throw EOrvoSATErro(kSemIntegrador);
  FreeNotification(FIntegrador);
  FOldOnGetNumeroSessao = FIntegrador->OnGetNumeroSessao;
  FOldOnGravarLog = FIntegrador->OnGravarLog;
  TOrvoSAT* dono = &Dono();
  FIntegrador->OnGetNumeroSessao = [dono](int32_t& NumeroSessao) { NumeroSessao = dono->numeroSessao(); };
  FIntegrador->OnGravarLog = [dono](const std::string& ALogLine, bool& Tratado) {
    dono->DoLog(LinhaIntegradorParaLog(ALogLine));
    Tratado = true;
  };
  FModeloStr = "MFe_Integrador_XML";
}

TOrvoSATMFe_integrador_XML::~TOrvoSATMFe_integrador_XML() {
  if (!FIntegrador) return;
  FIntegrador->OnGetNumeroSessao = FOldOnGetNumeroSessao;
  FIntegrador->OnGravarLog = FOldOnGravarLog;
  RemoveFreeNotification(FIntegrador);
}

void TOrvoSATMFe_integrador_XML::Notification(const foundation::TOrvoComponent* AComponent) {
  if (AComponent && AComponent == static_cast<const foundation::TOrvoComponent*>(FIntegrador)) FIntegrador = nullptr;
}

dfe::TOrvoIntegrador& TOrvoSATMFe_integrador_XML::Integ() const {
  if (!FIntegrador) throw EOrvoSATErro(kSemIntegrador);
  return *FIntegrador;
}

// Nothing to bind or free: the integrator is a program of its own.
void TOrvoSATMFe_integrador_XML::LoadDLLFunctions() {}
void TOrvoSATMFe_integrador_XML::DescarregarBiblioteca() {}

void TOrvoSATMFe_integrador_XML::Preparar(const std::string& AMetodo) {
  dfe::TOrvoIntegrador& integ = Integ();
  integ.Clear();
  integ.NomeComponente = "MF-e";
  // Set as it is: the MF-e's methods have no test-environment name.
  integ.NomeMetodo = AMetodo;
}

void TOrvoSATMFe_integrador_XML::Parametro(const std::string& ANome, const std::string& AValor) {
  Integ().Parametros.Add(ANome + "=" + AValor);
}

std::string TOrvoSATMFe_integrador_XML::Enviar() { return Integ().Enviar(true); }

std::string TOrvoSATMFe_integrador_XML::AssociarAssinatura(const std::string& CNPJvalue,
                                                           const std::string& assinaturaCNPJs) {
  Preparar("AssociarAssinatura");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("cnpjValue", CNPJvalue);
  Parametro("assinaturaCNPJs", assinaturaCNPJs);
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) {
  Preparar("AtivarMFe");
  Parametro("subComando", std::to_string(subComando));
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("CNPJ", CNPJ);
  Parametro("cUF", std::to_string(cUF));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::AtualizarSoftwareSAT() {
  Preparar("AtualizarSoftwareMFe");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::BloquearSAT() {
  Preparar("BloquearMFe");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::CancelarUltimaVenda(const std::string& chave,
                                                            const std::string& dadosCancelamento) {
  Preparar("CancelarUltimaVenda");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("chave", foundation::FiltrarDigitos(chave));
  Parametro("dadosCancelamento", EmCData(dadosCancelamento));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  Preparar("ComunicarCertificadoICPBRASIL");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("certificado", certificado);
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
  Preparar("ConfigurarInterfaceDeRedeMFE");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("dadosConfiguracao", EmCData(dadosConfiguracao, "|||"));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ConsultarNumeroSessao(int32_t cNumeroDeSessao) {
  Preparar("ConsultarNumeroSessao");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("cNumeroDeSessao", std::to_string(cNumeroDeSessao));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ConsultarSAT() {
  Preparar("ConsultarMFe");
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ConsultarStatusOperacional() {
  Preparar("ConsultarStatusOperacionalMFE");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::DesbloquearSAT() {
  Preparar("DesbloquearMFe");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::EnviarDadosVenda(const std::string& dadosVenda) {
  Preparar("EnviarDadosVenda");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("dadosVenda", EmCData(dadosVenda));
  Parametro("nrDocumento", std::to_string(Dono().numeroSessao()));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ExtrairLogs() {
  Preparar("ExtrairLogs");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::TesteFimAFim(const std::string& dadosVenda) {
  Preparar("TesteFimAFim");
  Parametro("codigoDeAtivacao", Dono().codigoDeAtivacao());
  Parametro("dadosVenda", EmCData(dadosVenda));
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia,
                                                               int32_t opcao, const std::string& novoCodigo) {
  Preparar("TrocarCodigoDeAtivacao");
  Parametro("codigoDeAtivacao",
            codigoDeAtivacaoOuEmergencia.empty() ? Dono().codigoDeAtivacao() : codigoDeAtivacaoOuEmergencia);
  Parametro("opcao", std::to_string(opcao));
  Parametro("novoCodigo", novoCodigo);
  Parametro("confNovoCodigo", novoCodigo);
  return Enviar();
}

std::string TOrvoSATMFe_integrador_XML::ConsultarUltimaSessaoFiscal() {
  ErroNaoImplementado("ConsultarUltimaSessaoFiscal");
}

template <class TResposta, class TPedido>
std::unique_ptr<TResposta> TOrvoSATMFe_integrador_XML::Pagamento(
    const char* ANome, TPedido& APedido, std::unique_ptr<TResposta> (dfe::TOrvoIntegrador::*AOperacao)(TPedido&)) {
  TOrvoSAT& sat = Dono();
  sat.DoLog(ANome);
  sat.IniciaComando();
  std::unique_ptr<TResposta> resposta;
  sat.ExecutarComando([&] {
    resposta = (Integ().*AOperacao)(APedido);
    return resposta ? resposta->XML() : std::string();
  });
  return resposta;
}

std::unique_ptr<dfe::TRespostaPagamento> TOrvoSATMFe_integrador_XML::EnviarPagamento(
    dfe::TEnviarPagamento& Pagamento) {
  return this->Pagamento("EnviarPagamento", Pagamento, &dfe::TOrvoIntegrador::EnviarPagamento);
}

std::unique_ptr<dfe::TRespostaStatusPagamento> TOrvoSATMFe_integrador_XML::EnviarStatusPagamento(
    dfe::TStatusPagamento& StatusPagamento) {
  return Pagamento("EnviarStatusPagamento", StatusPagamento, &dfe::TOrvoIntegrador::EnviarStatusPagamento);
}

std::unique_ptr<dfe::TRespostaVerificarStatusValidador> TOrvoSATMFe_integrador_XML::VerificarStatusValidador(
    dfe::TVerificarStatusValidador& AVerificarStatusValidador) {
  return Pagamento("VerificarStatusValidador", AVerificarStatusValidador,
                   &dfe::TOrvoIntegrador::VerificarStatusValidador);
}

std::unique_ptr<dfe::TRetornoRespostaFiscal> TOrvoSATMFe_integrador_XML::RespostaFiscal(
    dfe::TRespostaFiscal& ARespostaFiscal) {
  return Pagamento("RespostaFiscal", ARespostaFiscal, &dfe::TOrvoIntegrador::RespostaFiscal);
}

}  // namespace orvo::sat
