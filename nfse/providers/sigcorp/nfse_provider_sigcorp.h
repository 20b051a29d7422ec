// nfse/providers/sigcorp/nfse_provider_sigcorp.h — the SigCorp providers of SigCorp's
// municipalities on ABRASF 2.03 and 2.04, their RPS writers and readers, and their one web-service
// client.
//
// Every ABRASF operation goes out as SOAP 1.1 on the mixed transport, its request element
// "ws:<Operation>..." bound to the environment's "NameSpace" of the municipality table, the SOAP
// action the environment's "SoapAction" (the namespace when that is empty) + "#" + the operation.
// The municipality's Param "SubVersao" picks the form of the request: 1 the ABRASF form
// ("ws:<Operation>Request" with the header and the message escaped in "nfseCabecMsg" and
// "nfseDadosMsg", the answer in "<Operation>Response"/"outputXML"), any other value the form with
// the message in CDATA inside "xml" and no header (the answer in "<Operation>Result").
//
// 2.03 reads its dates in the form the Param "FormatoData" names ("NFSeDDMMAAAA",
// "NFSeMMDDAAAA", "RpsDDMMAAAA", "RpsMMDDAAAA", "CancDDMMAAAA", "CancMMDDAAAA"; of two tokens of
// one date the month-first one wins) and has its own reading of the cancellation reply. 2.04
// writes its own service group (retention flags, "cNBS"), "Obra" in place of "ConstrucaoCivil"
// and the tax-reform group "IBSCBS" last; it validates nothing and offers the DANFSE: GET on the
// operation's address + "/danfse/<key>", only a reply that starts with the PDF signature saved as
// "<key>-nfse.pdf".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The mask of a date of the replies under the Param "FormatoData": "YYYY/MM/DD"; "DD/MM/YYYY"
// when it holds APrefixo + "DDMMAAAA"; "MM/DD/YYYY" when it holds APrefixo + "MMDDAAAA" (tested
// in this order, the last match wins). APrefixo: "NFSe", "Rps" or "Canc".
std::string MascaraDataSigCorp(const TConfigGeral& AConfig, const std::string& APrefixo);

// The writer's options are the row's.
using TNFSeW_SigCorp203 = TNFSeW_ABRASFv2;

// 2.04's too, with its fields (nfse_provider_sigcorp.cpp): the declaration closed by the
// tax-reform group "IBSCBS", always; "Servico" in SigCorp's fixed order (retention flags, the NBS
// code twice); "Obra" in place of the construction work: with a works code only "CodigoObra",
// else with a street the works address, else none.
using TNFSeW_SigCorp204 = TNFSeW_ABRASFv2;

// The family's reader with the NFS-e's and the RPS's issue dates and the cancellation's
// "DataHoraCancelamento" as text under the masks "FormatoData" names (the row's reader edits).
using TNFSeR_SigCorp203 = TNFSeR_ABRASFv2;

class TNFSeR_SigCorp204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_SigCorp204"; }
  // The base's reading; the access key only from a "ChaveAcesso" beside "InfNfse" (empty without).
  void ExtrairInfNfse(TNode ANode) override;
  // The base's reading, then the tax-reform result groups among the node's children.
  void ExtrairInfDeclaracaoPrestacaoServico(TNode ANode) override;
  // SigCorp's service group: no fallbacks, the NBS code from "cNBS" only.
  void ExtrairServico(TNode ANode) override;
  // "Obra" (code and ART), its works address beside it.
  void ExtrairConstrucaoCivil(TNode ANode) override;
};

class TOrvoNFSeXWebserviceSigCorp204 : public TOrvoNFSeXWebserviceMisto1 {
 public:
  TOrvoNFSeXWebserviceSigCorp204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                 const std::string& AMethod, const std::string& AMimeType);

  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  // The DANFSE path goes out as it is: no envelope, no action, no answer path.
  std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG) override;

  // The environment's namespace (the request element's "ws" binding) and SOAP action base.
  const std::string& URL() const { return FURL; }
  std::string SoapAction() const { return (FSoapAction.empty() ? FURL : FSoapAction) + "#"; }
  int SubVersao() const { return FSubVersao; }

 protected:
  // A PDF unchanged; else the Body's content, entities decoded (a bare "&" escaped again), its
  // declaration and line-break marks out.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Operar(const std::string& AOperacao, const std::string& AResposta, const std::string& ACabecalho,
                     const std::string& AMSG);

  std::string FURL;
  std::string FSoapAction;
  int FSubVersao = 0;
};

// What both versions share: the transport of each operation, the DANFSE, the settings.
class TOrvoNFSeProviderSigCorpBase : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  // DANFSE: "application/json", the method of the request, the address followed by the path, the
  // client certificate as the settings say; every other call: "text/xml", "POST".
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void ReiniciarCamposDaChamada() override;
  // The DANFSE request is no XML: nothing to check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  void MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void EnveloparPedidoDANFSE(TNFSeObterDANFSEResponse& Response) override;
  void LerRespostaDANFSE(TNFSeObterDANFSEResponse& Response) override;

  const std::string& Path() const { return FPath; }
  const std::string& Method() const { return FMethod; }

  // The settings of both versions after the layout's: line break "|", the version's data and
  // attribute versions, the header rebuilt.
  void ConfigurarSigCorp(const std::string& AVersao);

 private:
  std::string FPath;
  std::string FMethod = "POST";
};

// 2.03's writer options are its row's; the client is both versions' (the rows' CriarCliente).
class TOrvoNFSeProviderSigCorp203
    : public TProvedorDaLinha<TOrvoNFSeProviderSigCorpBase, TNFSeW_SigCorp203, TNFSeR_SigCorp203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;
  // "X201", the messages, "RetCancelamento" ("X209"), "NfseCancelamento" ("X210"),
  // "Cancelamento"/"Confirmacao" ("X204"); the date under the "Canc" mask and the request echoed.
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

// 2.04 is a row of the same family class, as it is: its settings, and its writer and reader (its
// row's CriarEscritor and CriarLeitor, in place of 2.03's).
using TOrvoNFSeProviderSigCorp204 = TProvedorDaLinha<TOrvoNFSeProviderSigCorpBase, TNFSeW_SigCorp203, TNFSeR_SigCorp203>;

extern const TOrvoNFSeProviderSigCorp203::TLinha kLinhaSigCorp203, kLinhaSigCorp204;

}  // namespace orvo::nfse
