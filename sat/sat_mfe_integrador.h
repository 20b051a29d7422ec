// sat/sat_mfe_integrador.h — the device object that reaches an MF-e through the integrator
// program instead of a library: each device operation becomes one integrator method (component
// "MF-e") whose named parameters travel in an XML command file; the integrator's answer is a
// reply in the same pipe-separated form as a SAT library's. It also runs the integrator's four
// card-payment operations inside the SAT component's command framing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/dfe_integrador.h"
#include "sat/sat_class.h"

namespace orvo::sat {

// A sale, cancellation or network XML as the MF-e takes it inside a parameter: line breaks
// removed, every run of blanks reduced to one, no blank between two tags.
std::string CompactarXMLIntegrador(std::string_view AXml);

// An integrator log line as the SAT log shows it: the values of the parameters
// "codigoDeAtivacao", "novoCodigo" and "confNovoCodigo" and the network passwords masked.
std::string LinhaIntegradorParaLog(const std::string& ALinha);

class TOrvoSATMFe_integrador_XML : public TOrvoSATClass {
 public:
  // Needs the owner's linked integrator ("Componente OrvoIntegrador não atribuido a
  // OrvoSAT"); keeps its session-number and log handlers and puts its own in their place: the
  // integrator's commands carry the SAT command's session, and its log lines go to the SAT
  // log, marked handled.
  explicit TOrvoSATMFe_integrador_XML(foundation::TOrvoComponent* AOwner);
  // Gives the integrator its own handlers back when it is still there.
  ~TOrvoSATMFe_integrador_XML() override;

  // The integrator this device talks through; none once it has been destroyed.
  dfe::TOrvoIntegrador* Integrador() const { return FIntegrador; }

  void LoadDLLFunctions() override;
  void DescarregarBiblioteca() override;
  std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) override;
  std::string AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) override;
  std::string AtualizarSoftwareSAT() override;
  std::string BloquearSAT() override;
  // The key goes as its digits only.
  std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) override;
  std::string ComunicarCertificadoICPBRASIL(const std::string& certificado) override;
  std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) override;
  std::string ConsultarNumeroSessao(int32_t cNumeroDeSessao) override;
  std::string ConsultarSAT() override;
  std::string ConsultarStatusOperacional() override;
  std::string DesbloquearSAT() override;
  // "nrDocumento" is the command's session number.
  std::string EnviarDadosVenda(const std::string& dadosVenda) override;
  std::string ExtrairLogs() override;
  std::string TesteFimAFim(const std::string& dadosVenda) override;
  // The given code, or the owner's activation code when none is given; the new code also goes
  // as its confirmation.
  std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                     const std::string& novoCodigo) override;
  // Not offered by the MF-e: raises the not-implemented error.
  std::string ConsultarUltimaSessaoFiscal() override;

  // The integrator's card-payment operations as SAT commands: the name in the SAT log, the
  // begin step, the integrator's call and, always, the end step with the answer's XML (empty
  // when there is none). A failure of the call reaches the caller after the end step. The
  // caller owns the answer.
  std::unique_ptr<dfe::TRespostaPagamento> EnviarPagamento(dfe::TEnviarPagamento& Pagamento);
  std::unique_ptr<dfe::TRespostaStatusPagamento> EnviarStatusPagamento(dfe::TStatusPagamento& StatusPagamento);
  std::unique_ptr<dfe::TRespostaVerificarStatusValidador> VerificarStatusValidador(
      dfe::TVerificarStatusValidador& AVerificarStatusValidador);
  std::unique_ptr<dfe::TRetornoRespostaFiscal> RespostaFiscal(dfe::TRespostaFiscal& ARespostaFiscal);

  void Notification(const foundation::TOrvoComponent* AComponent) override;

 private:
  // The linked integrator, or the error of a device without one.
  dfe::TOrvoIntegrador& Integ() const;
  // Clears the integrator and names the method of the MF-e component.
  void Preparar(const std::string& AMetodo);
  void Parametro(const std::string& ANome, const std::string& AValor);
  // Sends with the session as the first parameter; returns the answer.
  std::string Enviar();
  template <class TResposta, class TPedido>
  std::unique_ptr<TResposta> Pagamento(const char* ANome, TPedido& APedido,
                                       std::unique_ptr<TResposta> (dfe::TOrvoIntegrador::*AOperacao)(TPedido&));

  dfe::TOrvoIntegrador* FIntegrador = nullptr;
  dfe::TOrvoIntegradorGetNumeroSessao FOldOnGetNumeroSessao;
  foundation::TOrvoGravarLog FOldOnGravarLog;
};

}  // namespace orvo::sat
