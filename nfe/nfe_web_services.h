// nfe/nfe_web_services.h — the NF-e and NFC-e web-service clients and their holder.
//
// TNFeWebService fills in what every NF-e service shares over the web-service template: the
// component's status while a request runs, the address from the service lists, the SOAP header
// of the layouts before 4.00 (4.00 requests carry none), the integrator parameters, and the rule
// that model-55 requests never go through the MF-e integrator. The concrete clients here are the
// service status, the batch authorisation, the two receipt queries, the protocol query of one
// document, the voiding of a range of numbers and the taxpayer-register query (the event, CSC,
// distribution and generic-send clients are in nfe_web_services_eventos.h); TWebServices owns
// them, runs a batch authorisation followed, when the batch was accepted for later processing,
// by the polling of its receipt, and runs a voiding after checking the issuer's number.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dfe/dfe_integrador.h"
#include "dfe/dfe_web_service.h"
#include "dfe/dfe_web_services_base.h"
#include "dfe/security/dfe_ssl.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TretEnvDFe;
class TRetConsReciDFe;
class TRetConsCad;
}  // namespace orvo::dfe

namespace orvo::nfe {

class TOrvoNFe;
class TNotasFiscais;
class NotaFiscal;
class TConfiguracoesNFe;
class TRetConsSitNFe;
class TWebServices;
class TNFeEnvEvento;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeEnvioWebService;

// A protocol as it is written into a document.
struct TProtocoloDocumento {
  dfe::TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chNFe;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  std::string XML_prot;
};

class TNFeWebService : public dfe::TDFeWebService {
 public:
  explicit TNFeWebService(TOrvoNFe* AOwner);

  void Clear() override;
  TStatusOrvoNFe Status() const { return FPStatus; }
  TLayOut Layout() const { return FPLayout; }
  // The model written in an access key, or the configured model.
  TqzdModeloDF ModeloPelaChave(const std::string& AChave);

 protected:
  std::string NomeDaClasse() const override { return "TNFeWebService"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void ParametrizarIntegrador() override;
  void TransmitirEnvelope() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // The address of the service FPLayout for a model, a state, an environment and a version
  // (the SVC forms name their pseudo-state).
  void DefinirURLPorDocumento(TqzdModeloDF AModelo, int ACUF, dfe::TOrvoTipoAmbiente AAmbiente,
                              double AVersao);
  // Fills FPServico and FPSoapAction from the service name (and operation at 4.00), leaving
  // at 4.00 what the service lists gave.
  void DefinirServicoPorNome(const std::string& ANomeServico, const std::string& AAcao400,
                             const std::string& AAcaoAntiga, bool Versao400);
  // The method name of the integrator, with the homologation flag.
  void NomearMetodoIntegrador(const std::string& AMetodo);
  TOrvoNFe& OrvoNFe() const;
  TConfiguracoesNFe& ConfiguracoesNFe() const { return *FPConfiguracoesNFe; }
  // The 4.00 layout drops the SOAP header: done after the family step when the version of the
  // request is 4.00.
  void AjustarCabecalho(TqzdVersaoDF AVersao);
  // The part of the log texts that names a state.
  static std::string SiglaUF(int ACUF);
  static std::string DataHora(rtl::TDateTime AValor, bool SempreFormatar = false);
  // The protocol-to-document steps: the digest check, the protocol into the document's procNFe
  // and, with compor, its processed file composed and saved as the configuration asks.
  void AplicarProtocoloAoDocumento(NotaFiscal& nota, const TProtocoloDocumento& prot, bool compor);
  // The document's nfeProc from its document part and the protocol element, made its
  // XMLOriginal; a document part that cannot be joined leaves the text as it was (false).
  bool ComporProcessado(NotaFiscal& nota, const std::string& documento, const std::string& protocolo,
                        const std::string& versao);
  // The authorised document saved: the file it was loaded from rewritten when it exists, then
  // under its standard name and folder unless that is the same file.
  void GravarDocumentoProcessado(NotaFiscal& nota);

  dfe::TSSLType FOldSSLType = dfe::LT_TLSv1_2;
  std::string FOldHeaderElement;
  TStatusOrvoNFe FPStatus = TStatusOrvoNFe::stIdle;
  TLayOut FPLayout = TLayOut::LayNfeStatusServico;
  TConfiguracoesNFe* FPConfiguracoesNFe;
  bool FSalvouEstado = false;  // PrepararServico saved the facade's type and the header element
};

class TNFeStatusServico : public dfe::TStatusServicoComum<TNFeWebService> {
 public:
  explicit TNFeStatusServico(TOrvoNFe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TNFeStatusServico"; }
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;

 private:
  // Whether the address lies on the host of the virtual authority of RS (SVRS).
  bool NoHostSVRS();
};

class TNFeRecepcao : public TNFeWebService {
 public:
  TNFeRecepcao(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFeRecepcao() override;
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& AValue) { FLote = AValue; }
  std::string Recibo() const;
  bool Sincrono = false;
  bool Zipado = false;
  const std::string& Protocolo() const { return FProtocolo; }
  rtl::TDateTime dhRecbto() const { return FdhRecbto; }
  int TMed() const { return FTMed; }

  std::string versao;
  dfe::TOrvoTipoAmbiente TpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;

  TRetConsSitNFe& NFeRetornoSincrono() { return *FNFeRetornoSincrono; }
  dfe::TretEnvDFe& NFeRetorno() { return *FNFeRetorno; }

 protected:
  std::string NomeDaClasse() const override { return "TNFeRecepcao"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  bool LeituraAssincrona() const;

  std::string FLote;
  std::string FRecibo;
  TNotasFiscais& FNotasFiscais;
  rtl::TDateTime FdhRecbto = 0;
  int FTMed = 0;
  std::string FProtocolo;
  TqzdVersaoDF FVersaoDF = TqzdVersaoDF::ve400;
  std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
  std::unique_ptr<dfe::TretEnvDFe> FNFeRetorno;
};

// What the two receipt queries share: the request, the address and the reply reading.
class TNFeConsultaRecibo : public dfe::TConsultaReciboComum<TNFeWebService> {
 public:
  // AcStatSucesso: the reply status for which a run answers true.
  TNFeConsultaRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais, int AcStatSucesso);
  ~TNFeConsultaRecibo() override;

  dfe::TRetConsReciDFe& NFeRetorno() { return *FRetornoRecibo; }

 protected:
  void LimparResultados(TStatusOrvoNFe AStatus);
  // The receipt: a receipt's query and its reply are saved under it ("<receipt>-pro-rec.xml").
  std::string CarimboArquivo() override;
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;

  TNotasFiscais& FNotasFiscais;
  TqzdVersaoDF FVersaoDF = TqzdVersaoDF::ve400;
};

class TNFeRetRecepcao : public TNFeConsultaRecibo {
 public:
  TNFeRetRecepcao(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais);
  // Wipes the protocol fields the previous reply wrote into the documents, then the results.
  void Clear() override;
  // The polling run: the first wait, then one query plus at most Tentativas repeats while the
  // batch is in process, each after an interval of at least one second; the protocols of a
  // processed batch are applied at the end. True when a document of the list is confirmed.
  bool Executar() override;

  const std::string& Protocolo() const { return FProtocolo; }
  const std::string& ChaveNFe() const { return FChaveNFe; }
  // Clock and sleeper of the polling waits (the host's when empty).
  dfe::TEsperaIntegrador Espera;

 protected:
  std::string NomeDaClasse() const override { return "TNFeRetRecepcao"; }
  void EncerrarServico() override;
  std::string MontarMsgLog() override;
  bool AplicarProtocolos();

 private:
  std::string FProtocolo;
  std::string FChaveNFe;
};

class TNFeRecibo : public TNFeConsultaRecibo {
 public:
  TNFeRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TNFeRecibo"; }
  std::string MontarMsgLog() override;
};

// The situation of one NF-e or NFC-e by its access key: its authorisation protocol, a
// cancellation and the events registered for it. A loaded document of that key in a final
// situation gets the protocol, its nfeProc, the combined document-and-events file and its saved
// files; the events can be saved as files of their own.
class TNFeConsulta : public TNFeWebService {
 public:
  TNFeConsulta(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais);
  ~TNFeConsulta() override;
  void Clear() override;

  const std::string& NFeChave() const { return FNFeChave; }
  // Keeps the 44 digits of a valid access key written in any way; an invalid one raises
  // "Chave \"<value as passed>\" inválida." and leaves the key as it was.
  void SetNFeChave(const std::string& AValue);
  bool ExtrairEventos = false;  // save the events of the reply as files of their own

  const std::string& Protocolo() const { return FProtocolo; }
  rtl::TDateTime DhRecbto() const { return FDhRecbto; }
  const std::string& XMotivo() const { return FXMotivo; }
  std::string versao;
  dfe::TOrvoTipoAmbiente TpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;  // the key's state before the run, the reply's after it
  const std::string& RetNFeDFe() const { return FRetNFeDFe; }
  TProcNFe& protNFe() { return *FprotNFe; }
  TRetCancNFe& retCancNFe() { return *FretCancNFe; }
  TRetEventoNFeCollection& procEventoNFe() { return *FprocEventoNFe; }

 protected:
  std::string NomeDaClasse() const override { return "TNFeConsulta"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string MontarUFSoap() override;
  std::string CarimboArquivo() override;

 private:
  // Raises naming both keys when the reply is about another document than the one asked.
  void ExigirRespostaDaChave(const TRetConsSitNFe& ret) const;
  // The document of the key takes the reply: protocol, nfeProc, combined file and files.
  void AtualizarDocumento(NotaFiscal& nota, const TRetConsSitNFe& ret);
  // Each processed event of the text as a file of its own in the event folder (path, content);
  // none when events are not saved. An event whose time does not read raises
  // EOrvoDFeException "Resposta do serviço ilegível: …".
  using TEventosParaSalvar = std::vector<std::pair<std::string, std::string>>;
  TEventosParaSalvar EventosParaSalvar(std::string AEventos, const std::string& AVersao);
  void SalvarEventos(const TEventosParaSalvar& eventos);

  std::string FNFeChave;
  TNotasFiscais& FNotasFiscais;
  std::string FProtocolo;
  rtl::TDateTime FDhRecbto = 0;
  std::string FXMotivo;
  std::string FRetNFeDFe;
  std::unique_ptr<TProcNFe> FprotNFe;
  std::unique_ptr<TRetCancNFe> FretCancNFe;
  std::unique_ptr<TRetEventoNFeCollection> FprocEventoNFe;
};

// The voiding of a range of NF-e or NFC-e numbers that will never be issued: the signed request
// and, for a voided range (and for a range already voided, though the run answers false), the
// processed voiding document saved in the voiding folder.
class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TOrvoNFe* AOwner);
  void Clear() override;

  const std::string& Justificativa() const { return FJustificativa; }
  // Stored trimmed; an empty or shorter than 15 characters reason is refused.
  void SetJustificativa(const std::string& AValue);

  std::string ID;  // the voiding identifier the request was written with
  std::string Protocolo;
  int Modelo = 0;  // 55 or 65
  int Serie = 0;
  int Ano = 0;
  std::string CNPJ;  // the issuer's CNPJ (or CPF) digits
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  std::string versao;
  dfe::TOrvoTipoAmbiente TpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string NomeArquivo;      // the processed voiding file with its folder
  std::string XML_ProcInutNFe;  // the processed voiding document

 protected:
  std::string NomeDaClasse() const override { return "TNFeInutilizacao"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  // The model of Modelo; "Modelo Inválido: <Modelo>" for any code but 55 and 65.
  TqzdModeloDF ModeloDaFaixa() const;
  std::string PastaInutilizacao();

  std::string FJustificativa;
};

// The situation of a taxpayer in a state's register, asked by state registration, CNPJ or CPF.
class TNFeConsultaCadastro : public dfe::TConsultaCadastroComum<TNFeWebService> {
 public:
  explicit TNFeConsultaCadastro(TOrvoNFe* AOwner);
  ~TNFeConsultaCadastro() override;
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TNFeConsultaCadastro"; }
  void PrepararServico() override;
  void EncerrarServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  // At 4.00 every state but MT names the body element "consultaCadastro" and wraps the
  // message in nfeDadosMsg.
  bool CorpoConsultaCadastro() const override;

 private:
  std::string FOldBodyElement;
};

class TWebServices {
 public:
  explicit TWebServices(TOrvoNFe* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TOrvoNFe& OrvoNFe() const { return *FOrvoNFe; }
  TNFeStatusServico& StatusServico() { return *FStatusServico; }
  TNFeRecepcao& Enviar() { return *FEnviar; }
  TNFeRetRecepcao& Retorno() { return *FRetorno; }
  TNFeRecibo& Recibo() { return *FRecibo; }
  TNFeConsulta& Consulta() { return *FConsulta; }
  TNFeInutilizacao& Inutilizacao() { return *FInutilizacao; }
  TNFeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }
  // The event, CSC, distribution and generic-send clients (nfe/nfe_web_services_eventos.h).
  TNFeEnvEvento& EnvEvento() { return *FEnvEvento; }
  TAdministrarCSCNFCe& AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
  TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
  TNFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

  // The batch authorisation, followed by the polling of its receipt when the batch was
  // accepted for later processing; a false run is raised with its Msg.
  bool Envia(const std::string& ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(int64_t ALote, bool ASincrono = false, bool AZipado = false);
  // The voiding of a range: the issuer's number must be a valid CNPJ or CPF once reduced to
  // its digits ("CNPJ: <digits>, inválido." otherwise, before anything is sent); a false run is
  // raised with its Msg.
  void Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);

 private:
  TOrvoNFe* FOrvoNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
  std::unique_ptr<TNFeConsulta> FConsulta;
  std::unique_ptr<TNFeInutilizacao> FInutilizacao;
  std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TNFeEnvEvento> FEnvEvento;
  std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};


}  // namespace orvo::nfe
