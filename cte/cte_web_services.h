// cte/cte_web_services.h — the CT-e web-service clients and their holder.
//
// TCTeWebService fills in what every CT-e service shares over the web-service template: the
// component's status while a request runs, the address from the built-in list "ORVOCTESERVICOS"
// (the authorizer of the emission form, or of the documents' state), the SOAP header of the
// layouts before 4.00 (4.00 requests carry none) and the version part of that header. The
// clients here are the service status, the authorisation of a CT-e, CT-e OS, GTV-e or simplified
// CT-e (one document synchronously, or up to 50 CT-e as a batch answered with a receipt), the
// polling of a receipt until its batch is processed and the one-off query of a receipt.
// TWebServices owns them and runs an authorisation followed, when the authority took a batch for
// later processing, by the polling of its receipt.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cte/codes/qzte_conversao_cte.h"
#include "dfe/dfe_integrador.h"
#include "dfe/dfe_web_service.h"
#include "dfe/dfe_web_services_base.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TretEnvDFe;
class TRetConsReciDFe;
class TRetConsCad;
class TRetDistDFeInt;
}  // namespace orvo::dfe
namespace orvo::rtl {
class TStringList;
}  // namespace orvo::rtl

namespace orvo::cte {

class TOrvoCTe;
class TConhecimentos;
class Conhecimento;
class TConfiguracoesCTe;
class TRetConsSitCTe;
class TProcCTe;
struct TRetCancCTe;
struct TRetEventoCTeCollectionItem;
class TEventoCTe;
class TRetEventoCTe;

// A protocol as it is written into a document.
struct TProtocoloCTe {
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chCTe;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string XML_prot;  // the protCTe element with its tags
};

// The first document of the list whose access key equals the digits of `chave`; none: null.
Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave);

class TCTeWebService : public dfe::TDFeWebService {
 public:
  explicit TCTeWebService(TOrvoCTe* AOwner);

  void Clear() override;
  TStatusOrvoCTe Status() const { return FPStatus; }
  TLayOutCTe Layout() const { return FPLayout; }

 protected:
  std::string NomeDaClasse() const override { return "TCTeWebService"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;

  TOrvoCTe& OrvoCTe() const;
  TConfiguracoesCTe& ConfiguracoesCTe() const;
  // Layout 4.00 (a configured version above 3.00).
  bool Versao400() const;
  // The SOAP header of the layouts before 4.00: "cteCabecMsg", none at 4.00.
  void AjustarCabecalho();
  // FPServico = the family's WSDL prefix + the name; FPSoapAction = FPServico + the suffix.
  void DefinirServicoPorNome(const std::string& ANomeServico, const std::string& ASufixoAcao);
  // The model and state of the first document of the list (a simplified type makes the
  // simplified model), refusing a document of another environment; the configured model and
  // state for an empty list.
  void ModeloEUFDoLote(TConhecimentos& ALista, TModeloCTe& AModelo, int& ACUF);
  // The address of FPLayout for a model and a state at a layout version (for the configured
  // environment, or the one given): the SVC forms name their authorizer, any other form the
  // state.
  void DefinirURLPorDocumento(TModeloCTe AModelo, int ACUF, TVersaoCTe AVersao);
  void DefinirURLPorDocumento(TModeloCTe AModelo, int ACUF, TVersaoCTe AVersao, TOrvoTipoAmbiente AAmbiente);
  // The model written in an access key (positions 21 and 22): 64 GTV-e, 67 CT-e OS, else CT-e.
  static TModeloCTe ModeloDaChave(const std::string& AChave);
  // The protocol into the document: the digest check, the protocol part and, with compor, the
  // processed document (cteProc...) made its XMLOriginal and saved as the configuration asks.
  void AplicarProtocolo(Conhecimento& doc, const TProtocoloCTe& prot, bool compor);
  // The authorised document saved: the file it was loaded from rewritten when it exists, then
  // under its standard name and folder unless that is the same file.
  void GravarDocumentoProcessado(Conhecimento& doc);
  static std::string SiglaUF(int ACUF);
  static std::string DataHora(rtl::TDateTime AValor);

  TStatusOrvoCTe FPStatus = TStatusOrvoCTe::stCTeIdle;
  TLayOutCTe FPLayout = TLayOutCTe::LayCTeStatusServico;
  TConfiguracoesCTe* FPConfiguracoesCTe;
};

class TCTeStatusServico : public dfe::TStatusServicoComum<TCTeWebService> {
 public:
  explicit TCTeStatusServico(TOrvoCTe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TCTeStatusServico"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

class TCTeRecepcao : public TCTeWebService {
 public:
  TCTeRecepcao(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos);
  ~TCTeRecepcao() override;
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& AValue) { FLote = AValue; }
  std::string Recibo() const;
  // Forced on at layout 4.00: every 4.00 send is synchronous.
  bool Sincrono = false;
  const std::string& Protocolo() const { return FProtocolo; }
  // The request body before it was compressed.
  const std::string& MsgUnZip() const { return FMsgUnZip; }

  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  rtl::TDateTime dhRecbto = 0;
  int TMed = 0;

  TRetConsSitCTe& CTeRetornoSincrono() { return *FCTeRetornoSincrono; }

  // The largest request body, in characters.
  static constexpr int kTamanhoMaximoDados = 512000;

 protected:
  std::string NomeDaClasse() const override { return "TCTeRecepcao"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  // A batch of CT-e (enviCTe), answered with a receipt: the CT-e model sent asynchronously.
  bool EhLote() const;

  TConhecimentos& FConhecimentos;
  std::string FLote;
  std::string FRecibo;
  std::string FProtocolo;
  std::string FMsgUnZip;
  TVersaoCTe FVersaoDF = TVersaoCTe::ve400;
  std::unique_ptr<TRetConsSitCTe> FCTeRetornoSincrono;
  std::unique_ptr<dfe::TretEnvDFe> FCTeRetorno;
};

// What the receipt polling and the receipt query share: the request, the address and the
// reading of the receipt reply.
class TCTeConsultaRecibo : public dfe::TConsultaReciboComum<TCTeWebService> {
 public:
  // AcStatSucesso: the reply status for which a run answers true.
  TCTeConsultaRecibo(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos, int AcStatSucesso);
  ~TCTeConsultaRecibo() override;

  dfe::TRetConsReciDFe& CTeRetorno() { return *FRetornoRecibo; }

 protected:
  void LimparResultados(TStatusOrvoCTe AStatus);
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;

  TConhecimentos& FConhecimentos;
  TVersaoCTe FVersaoDF = TVersaoCTe::ve400;
};

class TCTeRetRecepcao : public TCTeConsultaRecibo {
 public:
  TCTeRetRecepcao(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos);
  // Wipes the protocol parts the previous reply wrote into the documents, then the results.
  void Clear() override;
  // The polling: the first wait, then one query plus at most Tentativas repeats while the batch
  // is in process (105), each after an interval of at least one second; the protocols of a
  // processed batch (104) are applied at the end. True when a document of the list is confirmed.
  bool Executar() override;

  const std::string& Protocolo() const { return FProtocolo; }
  const std::string& ChaveCTe() const { return FChaveCTe; }
  // Clock and sleeper of the polling waits (the host's when empty).
  dfe::TEsperaIntegrador Espera;

 protected:
  std::string NomeDaClasse() const override { return "TCTeRetRecepcao"; }
  void EncerrarServico() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;
  bool ConcluirRetornoLote();

 private:
  std::string FProtocolo;
  std::string FChaveCTe;
};

class TCTeRecibo : public TCTeConsultaRecibo {
 public:
  TCTeRecibo(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TCTeRecibo"; }
  std::string MontarMsgLog() override;
};

// The situation of one CT-e by its access key: its authorisation protocol, a cancellation and the
// events registered for it. The first loaded document of that key in a final situation takes the
// protocol and its processed XML and is saved; the events can be saved as files of their own.
class TCTeConsulta : public TCTeWebService {
 public:
  TCTeConsulta(TOrvoCTe* AOwner, TConhecimentos& AConhecimentos);
  ~TCTeConsulta() override;
  void Clear() override;

  const std::string& CTeChave() const { return FCTeChave; }
  // Keeps the 44 digits of a valid access key written in any way; anything else raises
  // "Chave \"<value as passed>\" inválida." and leaves the key as it was.
  void SetCTeChave(const std::string& AValue);
  bool ExtrairEventos = false;  // save the events of the reply as files of their own

  // The protocol that counts: a cancellation's, else a cancellation event's, else the
  // authorisation's; with its time.
  const std::string& Protocolo() const { return FProtocolo; }
  rtl::TDateTime DhRecbto() const { return FDhRecbto; }
  const std::string& XMotivo() const { return FXMotivo; }
  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  // The document and its events joined ("CTeDFe"), when the reply carries events.
  const std::string& RetCTeDFe() const { return FRetCTeDFe; }
  TProcCTe& protCTe() { return *FprotCTe; }
  TRetCancCTe& retCancCTe() { return *FretCancCTe; }
  int procEventoCTeCount() const;
  TRetEventoCTeCollectionItem& procEventoCTe(int Index);

 protected:
  std::string NomeDaClasse() const override { return "TCTeConsulta"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string MontarUFSoap() override;
  std::string CarimboArquivo() override;

 private:
  // Raises naming both keys when the reply is about another document than the one asked.
  void ExigirRespostaDaChave(const TRetConsSitCTe& ret) const;
  void AtualizarDocumento(Conhecimento& doc, const TRetConsSitCTe& ret);
  // Each event's file: its path and its content.
  using TEventosParaSalvar = std::vector<std::pair<std::string, std::string>>;
  // The file of each processed event of the reply, in the folder of its type and day; raises the
  // reply's unreadable field for an event whose time does not read.
  TEventosParaSalvar EventosParaSalvar(const TRetConsSitCTe& ret);
  void SalvarEventos(const TEventosParaSalvar& eventos);

  TConhecimentos& FConhecimentos;
  std::string FCTeChave;
  std::string FProtocolo;
  rtl::TDateTime FDhRecbto = 0;
  std::string FXMotivo;
  std::string FRetCTeDFe;
  std::unique_ptr<TProcCTe> FprotCTe;
  std::unique_ptr<TRetCancCTe> FretCancCTe;
  std::unique_ptr<TRetConsSitCTe> FRetorno;  // the last reply read, with its events
};

// Sends the events of the component's event message, one request per event (each the signed
// eventoCTe of that event, checked against the message schema and the detail schema of its type
// before it leaves), to the authorizer's event service or, for EPEC and the types only the
// national environment takes, to the national one. An accepted event gets its protocol and its
// processed document (procEventoCTe), saved when the settings ask for it.
class TCTeEnvEvento : public TCTeWebService {
 public:
  TCTeEnvEvento(TOrvoCTe* AOwner, TEventoCTe& AEvento);
  ~TCTeEnvEvento() override;
  void Clear() override;
  // One request per event of the list, in order; false at the first reply that is not a
  // registration batch answer (its Msg tells why). True when every request was answered.
  bool Executar() override;

  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  // The reply to the last request.
  TRetEventoCTe& EventoRetorno() { return *FEventoRetorno; }

 protected:
  std::string NomeDaClasse() const override { return "TCTeEnvEvento"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  TEventoCTe& FEvento;
  int FIndice = 0;  // the event this request carries
  std::string FCNPJ;
  std::string FIE;
  std::unique_ptr<TRetEventoCTe> FEventoRetorno;
};

// The voiding of a range of CT-e numbers of the layouts before 4.00 (4.00 has no voiding
// service): the signed request and, for a voided range (and for 682, though the run answers
// false), the processed voiding document saved in the voiding folder.
class TCTeInutilizacao : public TCTeWebService {
 public:
  explicit TCTeInutilizacao(TOrvoCTe* AOwner);
  void Clear() override;

  const std::string& Justificativa() const { return FJustificativa; }
  // Stored trimmed; an empty or shorter than 15 characters reason is refused.
  void SetJustificativa(const std::string& AValue);

  std::string CNPJ;  // the issuer's CNPJ digits
  int Modelo = 0;    // 57, 64 or 67
  int Serie = 0;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  std::string ID;  // the voiding identifier the request was written with
  std::string Protocolo;
  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string XML_procInutCTe;  // the processed voiding document
  std::string NomeArquivo;      // its file with its folder

 protected:
  std::string NomeDaClasse() const override { return "TCTeInutilizacao"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  // The voiding folder: with SepararPorCNPJ the issuer's sub-folder.
  std::string GerarPathInutilizacao();

  std::string FJustificativa;
};

// The situation of a taxpayer in a state's register, asked by state registration, CNPJ or CPF
// through the NF-e registry service the CT-e list points to.
class TCTeConsultaCadastro : public dfe::TConsultaCadastroComum<TCTeWebService> {
 public:
  explicit TCTeConsultaCadastro(TOrvoCTe* AOwner);
  ~TCTeConsultaCadastro() override;
  void Clear() override;
  // The request; after 2.00, outside Mato Grosso, the body element is "consultaCadastro" for
  // this call only (put back also when the call fails).
  bool Executar() override;

 protected:
  std::string NomeDaClasse() const override { return "TCTeConsultaCadastro"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  bool TratarResposta() override;
  // After 2.00 every state but MT takes the message wrapped in nfeDadosMsg.
  bool CorpoConsultaCadastro() const override;
};

// The CT-e documents and events addressed to a company, downloaded from the national
// environment by NSU; each document and event of the reply is listed and, with Arquivos.Salvar,
// saved under the name and in the folder the shared reply reader gives it (summaries are neither
// listed nor saved).
class TDistribuicaoDFe : public dfe::TDistribuicaoDFeComum<TCTeWebService> {
 public:
  explicit TDistribuicaoDFe(TOrvoCTe* AOwner);
  ~TDistribuicaoDFe() override;
  void Clear() override;

  int cUFAutor = 0;     // the author's state
  std::string CNPJCPF;  // the interested taxpayer
  std::string ultNSU;   // the last NSU already received
  std::string NSU;      // one NSU to fetch
  std::string chCTe;    // one access key (the component never fills it)

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

// The caller's XML sent unchanged to the caller's address with the caller's SOAP action (which
// names the service too); the answer is the content of the reply's "soap:Body".
class TCTeEnvioWebService : public dfe::TEnvioWebServiceComum<TCTeWebService> {
 public:
  explicit TCTeEnvioWebService(TOrvoCTe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TCTeEnvioWebService"; }
};

class TWebServices {
 public:
  explicit TWebServices(TOrvoCTe* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TOrvoCTe& OrvoCTe() const { return *FOrvoCTe; }
  TCTeStatusServico& StatusServico() { return *FStatusServico; }
  TCTeRecepcao& Enviar() { return *FEnviar; }
  TCTeRetRecepcao& Retorno() { return *FRetorno; }
  TCTeRecibo& Recibo() { return *FRecibo; }
  TCTeConsulta& Consulta() { return *FConsulta; }
  TCTeEnvEvento& EnvEvento() { return *FEnvEvento; }
  TCTeInutilizacao& Inutilizacao() { return *FInutilizacao; }
  TCTeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }
  TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
  TCTeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

  // The authorisation, followed by the polling of its receipt when the authority took a batch
  // for later processing; a false run is raised with its Msg.
  bool Envia(const std::string& ALote, bool ASincrono = false);
  bool Envia(int64_t ALote, bool ASincrono = false);
  // The CT-e OS authorisation: one request, never a receipt polling.
  bool EnviaOS(const std::string& ALote);
  bool EnviaOS(int64_t ALote);
  // The voiding of a range: the issuer's CNPJ ("CNPJ: <digits>, inválido." otherwise) and the
  // reason are checked before anything is sent; a false run is raised with its Msg.
  void Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);

 private:
  TOrvoCTe* FOrvoCTe;
  std::unique_ptr<TCTeStatusServico> FStatusServico;
  std::unique_ptr<TCTeRecepcao> FEnviar;
  std::unique_ptr<TCTeRetRecepcao> FRetorno;
  std::unique_ptr<TCTeRecibo> FRecibo;
  std::unique_ptr<TCTeConsulta> FConsulta;
  std::unique_ptr<TCTeEnvEvento> FEnvEvento;
  std::unique_ptr<TCTeInutilizacao> FInutilizacao;
  std::unique_ptr<TCTeConsultaCadastro> FConsultaCadastro;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TCTeEnvioWebService> FEnvioWebService;
};

}  // namespace orvo::cte
