// mdfe/mdfe_web_services.h — the MDF-e web-service clients and their holder.
//
// TMDFeWebService fills in what every MDF-e service shares over the web-service template: the
// component's status while a request runs, the address from the built-in list "ORVOMDFESERVICOS"
// (every state answers through SVRS), and the SOAP header (the state code and the layout
// version). The clients are the service status, the authorisation (always synchronous: the
// manifest goes zipped), the polling and the query of a receipt, the situation query of one
// manifest, the event send, the query of the manifests not yet closed, the distribution of the
// documents addressed to a company, and a generic send of a caller's request. TWebServices owns
// them and runs an authorisation followed, when the authority took the manifest for later
// processing, by the polling of its receipt.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dfe/dfe_integrador.h"
#include "dfe/dfe_web_service.h"
#include "dfe/dfe_web_services_base.h"
#include "mdfe/messages/mdfe_ret_cons_nao_enc.h"
#include "mdfe/messages/mdfe_ret_cons_sit.h"
#include "mdfe/model/mdfe_conversao.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {
class TretEnvDFe;
class TRetConsReciDFe;
class TRetDistDFeInt;
class TProcDFe;
}  // namespace orvo::dfe

namespace orvo::mdfe {

class TOrvoMDFe;
class TManifestos;
class TManifesto;
class TConfiguracoesMDFe;
class TEventoMDFe;

// ---- Request messages ------------------------------------------------------------------------

// The situation query of one manifest (consSitMDFe).
class TConsSitMDFe {
 public:
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string chMDFe;
  std::string Versao;
  std::string GerarXML() const;
  // The key's digits + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

// The query of the manifests an issuer has not closed yet (consMDFeNaoEnc).
class TConsMDFeNaoEnc {
 public:
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string CNPJCPF;  // its digits go out: 14 as CNPJ, any other count as CPF
  std::string Versao;
  std::string GerarXML() const;
};

// ---- The family base -----------------------------------------------------------------------

// A protocol as it is applied to a manifest.
struct TProtocoloMDFe {
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chMDFe;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string XML_prot;  // the protocol element with its tags
};

class TMDFeWebService : public dfe::TDFeWebService {
 public:
  explicit TMDFeWebService(TOrvoMDFe* AOwner);

  void Clear() override;
  TStatusOrvoMDFe Status() const { return FPStatus; }
  TLayOutMDFe Layout() const { return FPLayout; }

 protected:
  std::string NomeDaClasse() const override { return "TMDFeWebService"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;
  // The address and version of the service FPLayout for a state and an environment; a service
  // the list does not offer at that version leaves no address.
  void DefinirURLPara(int ACUF, TOrvoTipoAmbiente AAmbiente, double AVersao);
  void DefinirServicoPorNome(const std::string& ANomeServico, const std::string& AAcao);
  TOrvoMDFe& OrvoMDFe() const;
  TConfiguracoesMDFe& ConfiguracoesMDFe() const;
  static std::string SiglaUF(int ACUF);
  static std::string DataHora(rtl::TDateTime AValor);
  // The protocol written into its manifest: the digest check (exact, or in upper case and only
  // with both present), the protocol into procMDFe and, with compor, the processed manifest
  // (mdfeProc) built from `documento` and saved as the configuration asks.
  void AplicarProtocolo(TManifesto& m, const TProtocoloMDFe& prot, bool compor, const std::string& documento,
                        bool digestSemCaixa = false);
  // The authorised manifest saved: the file it was loaded from rewritten when it exists, then
  // under its standard name and folder unless that is the same file.
  void GravarProcessado(TManifesto& m);

  TStatusOrvoMDFe FPStatus = TStatusOrvoMDFe::stMDFeIdle;
  TLayOutMDFe FPLayout = TLayOutMDFe::LayMDFeStatusServico;
};

// The first manifest of the list whose access key equals the digits of `chave`; none: null.
TManifesto* ManifestoDaChave(TManifestos& lista, const std::string& chave);

class TMDFeStatusServico : public dfe::TStatusServicoComum<TMDFeWebService> {
 public:
  explicit TMDFeStatusServico(TOrvoMDFe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TMDFeStatusServico"; }
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

class TMDFeRecepcao : public TMDFeWebService {
 public:
  TMDFeRecepcao(TOrvoMDFe* AOwner, TManifestos& AManifestos);
  ~TMDFeRecepcao() override;
  void Clear() override;

  std::string Lote() const;
  void SetLote(const std::string& AValue) { FLote = AValue; }
  std::string Recibo() const;
  // Set by every preparation: the authority takes manifests synchronously only.
  bool Sincrono = true;
  const std::string& Protocolo() const { return FProtocolo; }
  // The request before it was zipped.
  const std::string& MsgUnZip() const { return FMsgUnZip; }

  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  rtl::TDateTime dhRecbto = 0;
  int TMed = 0;

  TRetConsSitMDFe& MDFeRetornoSincrono() { return *FRetornoSincrono; }
  dfe::TretEnvDFe& MDFeRetorno() { return *FRetorno; }

  // Largest request body (characters of the Base64 text when zipped).
  static constexpr size_t kTamanhoMaximoDados = 2048 * 1024;

 protected:
  std::string NomeDaClasse() const override { return "TMDFeRecepcao"; }
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override;

 private:
  TManifestos& FManifestos;
  std::string FLote;
  std::string FRecibo;
  std::string FProtocolo;
  std::string FMsgUnZip;
  TVersaoMDFe FVersaoDF = TVersaoMDFe::ve300;
  std::unique_ptr<TRetConsSitMDFe> FRetornoSincrono;
  std::unique_ptr<dfe::TretEnvDFe> FRetorno;
};

// What the receipt polling and the receipt query share: the request, the address and the
// reading of the receipt reply.
class TMDFeConsultaRecibo : public dfe::TConsultaReciboComum<TMDFeWebService> {
 public:
  TMDFeConsultaRecibo(TOrvoMDFe* AOwner, TManifestos& AManifestos, int AcStatSucesso);
  ~TMDFeConsultaRecibo() override;

  dfe::TRetConsReciDFe& MDFeRetorno() { return *FRetornoRecibo; }

 protected:
  void LimparResultados(TStatusOrvoMDFe AStatus);
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override { return Recibo(); }

  TManifestos& FManifestos;
};

// The polling of a receipt: asked again while the authority is still processing (105), then
// each protocol written into its manifest.
class TMDFeRetRecepcao : public TMDFeConsultaRecibo {
 public:
  TMDFeRetRecepcao(TOrvoMDFe* AOwner, TManifestos& AManifestos);
  void Clear() override;
  // Waits AguardarConsultaRet, then asks until the reply is no longer 105 or the attempts run
  // out, waiting max(IntervaloTentativas, 1000) ms between; true when, on a processed batch
  // (104), at least one manifest is confirmed.
  bool Executar() override;

  const std::string& Protocolo() const { return FProtocolo; }
  const std::string& ChaveMDFe() const { return FChaveMDFe; }
  // The outcome of a send taken as this client's own (status, reason, receipt, protocol), so
  // callers read it here whichever way the manifest went.
  void TomarResultado(const TMDFeRecepcao& Envio);
  // The clock and the pause of the waits (tests put their own).
  dfe::TEsperaIntegrador Espera;

 protected:
  std::string NomeDaClasse() const override { return "TMDFeRetRecepcao"; }
  void EncerrarServico() override {}

 private:
  bool AplicarProtocolos();
  std::string FProtocolo;
  std::string FChaveMDFe;
};

// The query of a receipt: true on a processed batch (104); the manifests are not touched.
class TMDFeRecibo : public TMDFeConsultaRecibo {
 public:
  TMDFeRecibo(TOrvoMDFe* AOwner, TManifestos& AManifestos);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TMDFeRecibo"; }
  std::string MontarMsgLog() override;
};

class TMDFeConsulta : public TMDFeWebService {
 public:
  TMDFeConsulta(TOrvoMDFe* AOwner, TManifestos& AManifestos);
  ~TMDFeConsulta() override;
  void Clear() override;

  const std::string& MDFeChave() const { return FMDFeChave; }
  // Keeps the digits of a valid access key; "Chave \"<value>\" inválida." otherwise.
  void SetMDFeChave(const std::string& AValue);
  bool ExtrairEventos = false;

  const std::string& Protocolo() const { return FProtocolo; }
  rtl::TDateTime DhRecbto() const { return FDhRecbto; }
  const std::string& XMotivo() const { return FXMotivo; }
  std::string versao;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  const std::string& RetMDFeDFe() const { return FRetMDFeDFe; }
  dfe::TProcDFe& protMDFe() { return *FprotMDFe; }
  TRetEventoMDFeCollection& procEventoMDFe() { return FprocEventoMDFe; }
  const TProcInfraSA& procInfraSA() const { return FprocInfraSA; }

 protected:
  std::string NomeDaClasse() const override { return "TMDFeConsulta"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  std::string MontarUFSoap() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override { return rtl::Trim(FMDFeChave); }

 private:
  // Raises naming both keys when the reply is about another document than the one asked.
  void ExigirRespostaDaChave(const TRetConsSitMDFe& ret) const;
  // Each event's file: its path and its content.
  using TEventosParaSalvar = std::vector<std::pair<std::string, std::string>>;
  // The file of each whole procEventoMDFe of the text, in the folder of its type and day; raises
  // the reply's unreadable field for an event whose time does not read.
  TEventosParaSalvar EventosParaSalvar(std::string Eventos);
  void SalvarEventos(const TEventosParaSalvar& Eventos);

  TManifestos& FManifestos;
  std::string FMDFeChave;
  std::string FProtocolo;
  rtl::TDateTime FDhRecbto = 0;
  std::string FXMotivo;
  std::string FRetMDFeDFe;
  std::unique_ptr<dfe::TProcDFe> FprotMDFe;
  TRetEventoMDFeCollection FprocEventoMDFe;
  TProcInfraSA FprocInfraSA;
};

class TMDFeEnvEvento : public TMDFeWebService {
 public:
  TMDFeEnvEvento(TOrvoMDFe* AOwner, TEventoMDFe& AEvento);
  ~TMDFeEnvEvento() override;
  void Clear() override;

  int64_t idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TOrvoTipoAmbiente TpAmb = TOrvoTipoAmbiente::taHomologacao;
  TRetEventoMDFe& EventoRetorno() { return *FEventoRetorno; }

 protected:
  std::string NomeDaClasse() const override { return "TMDFeEnvEvento"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string CarimboArquivo() override { return std::to_string(idLote); }

 private:
  TEventoMDFe& FEvento;
  std::string FCNPJ;
  std::unique_ptr<TRetEventoMDFe> FEventoRetorno;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService {
 public:
  explicit TMDFeConsultaMDFeNaoEnc(TOrvoMDFe* AOwner);
  void Clear() override;

  std::string CNPJCPF;
  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TRetInfMDFeCollection& InfMDFe() { return FInfMDFe; }

 protected:
  std::string NomeDaClasse() const override { return "TMDFeConsultaMDFeNaoEnc"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string MontarMsgErro(const std::exception& E) override;

 private:
  TRetInfMDFeCollection FInfMDFe;
};

class TDistribuicaoDFe : public dfe::TDistribuicaoDFeComum<TMDFeWebService> {
 public:
  explicit TDistribuicaoDFe(TOrvoMDFe* AOwner);
  ~TDistribuicaoDFe() override;
  void Clear() override;

  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chMDFe;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

// Posts the caller's request to the caller's address with the caller's action; the version in
// the header is the request's own versao attribute.
class TMDFeEnvioWebService : public dfe::TEnvioWebServiceComum<TMDFeWebService> {
 public:
  explicit TMDFeEnvioWebService(TOrvoMDFe* AOwner);
  void Clear() override;

 protected:
  std::string NomeDaClasse() const override { return "TMDFeEnvioWebService"; }
  void PrepararServico() override;
  void DefinirDadosMsg() override;
};

class TWebServices {
 public:
  explicit TWebServices(TOrvoMDFe* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TOrvoMDFe& OrvoMDFe() const { return *FOrvoMDFe; }
  TMDFeStatusServico& StatusServico() { return *FStatusServico; }
  TMDFeRecepcao& Enviar() { return *FEnviar; }
  TMDFeRetRecepcao& Retorno() { return *FRetorno; }
  TMDFeRecibo& Recibo() { return *FRecibo; }
  TMDFeConsulta& Consulta() { return *FConsulta; }
  TMDFeEnvEvento& EnvEvento() { return *FEnvEvento; }
  TMDFeConsultaMDFeNaoEnc& ConsMDFeNaoEnc() { return *FConsMDFeNaoEnc; }
  TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
  TMDFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

  // Sends the loaded manifest and, only when the authority answered 103 with a receipt, polls
  // the receipt; the outcome is in Retorno in both cases. A refusal is raised with its Msg.
  bool Envia(const std::string& ALote, bool ASincrono = true);
  bool Envia(int64_t ALote, bool ASincrono = true);
  // The manifests of the issuer not yet closed; a refusal is raised with the reply's reason.
  bool ConsultaMDFeNaoEnc(const std::string& ACNPJCPF);

 private:
  TOrvoMDFe* FOrvoMDFe;
  std::unique_ptr<TMDFeStatusServico> FStatusServico;
  std::unique_ptr<TMDFeRecepcao> FEnviar;
  std::unique_ptr<TMDFeRetRecepcao> FRetorno;
  std::unique_ptr<TMDFeRecibo> FRecibo;
  std::unique_ptr<TMDFeConsulta> FConsulta;
  std::unique_ptr<TMDFeEnvEvento> FEnvEvento;
  std::unique_ptr<TMDFeConsultaMDFeNaoEnc> FConsMDFeNaoEnc;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
  std::unique_ptr<TMDFeEnvioWebService> FEnvioWebService;
};

}  // namespace orvo::mdfe
