// nfe/nfe_web_services.h — the NF-e and NFC-e web-service clients and their holder.
//
// TNFeWebService fills in what every NF-e service shares over the web-service template: the
// component's status while a request runs, the address from the service lists, the SOAP header
// of the layouts before 4.00 (4.00 requests carry none), the integrator parameters, and the rule
// that model-55 requests never go through the MF-e integrator. The concrete clients here are the
// service status, the batch authorisation and the two receipt queries; TWebServices owns them
// and runs a batch authorisation followed, when the batch was accepted for later processing,
// by the polling of its receipt.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe_integrador.h"
#include "dfe/dfe_web_service.h"
#include "dfe/security/dfe_ssl.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {
class TretEnvDFe;
class TRetConsReciDFe;
}  // namespace orvo::dfe

namespace orvo::nfe {

class TOrvoNFe;
class TNotasFiscais;
class NotaFiscal;
class TConfiguracoesNFe;
class TRetConsSitNFe;
class TWebServices;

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

  dfe::TSSLType FOldSSLType = dfe::LT_TLSv1_2;
  std::string FOldHeaderElement;
  TStatusOrvoNFe FPStatus = TStatusOrvoNFe::stIdle;
  TLayOut FPLayout = TLayOut::LayNfeStatusServico;
  TConfiguracoesNFe* FPConfiguracoesNFe;
  bool FSalvouEstado = false;  // PrepararServico saved the facade's type and the header element
};

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TOrvoNFe* AOwner);
  void Clear() override;

  std::string versao;
  dfe::TOrvoTipoAmbiente tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  int TMed = 0;
  rtl::TDateTime dhRetorno = 0;
  std::string xObs;

 protected:
  std::string NomeDaClasse() const override { return "TNFeStatusServico"; }
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;
  std::string MontarMsgLog() override;
  std::string MontarMsgErro(const std::exception& E) override;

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
class TNFeConsultaRecibo : public TNFeWebService {
 public:
  // AcStatSucesso: the reply status for which a run answers true.
  TNFeConsultaRecibo(TOrvoNFe* AOwner, TNotasFiscais& ANotasFiscais, int AcStatSucesso);
  ~TNFeConsultaRecibo() override;

  std::string Recibo() const;
  void SetRecibo(const std::string& AValue) { FRecibo = AValue; }
  std::string versao;
  dfe::TOrvoTipoAmbiente TpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  int cMsg = 0;
  std::string xMsg;
  dfe::TRetConsReciDFe& NFeRetorno() { return *FNFeRetorno; }

 protected:
  void LimparResultados(TStatusOrvoNFe AStatus);
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void ParametrizarIntegrador() override;
  bool TratarResposta() override;

  std::string FRecibo;
  TNotasFiscais& FNotasFiscais;
  TqzdVersaoDF FVersaoDF = TqzdVersaoDF::ve400;
  std::unique_ptr<dfe::TRetConsReciDFe> FNFeRetorno;
  int FcStatSucesso;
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
  std::string CarimboArquivo() override;
  bool AplicarProtocolos();

 private:
  void Dormir(uint32_t Milissegundos);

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

  // The batch authorisation, followed by the polling of its receipt when the batch was
  // accepted for later processing; a false run is raised with its Msg.
  bool Envia(const std::string& ALote, bool ASincrono = false, bool AZipado = false);
  bool Envia(int64_t ALote, bool ASincrono = false, bool AZipado = false);

 private:
  TOrvoNFe* FOrvoNFe;
  std::unique_ptr<TNFeStatusServico> FStatusServico;
  std::unique_ptr<TNFeRecepcao> FEnviar;
  std::unique_ptr<TNFeRetRecepcao> FRetorno;
  std::unique_ptr<TNFeRecibo> FRecibo;
};


}  // namespace orvo::nfe
