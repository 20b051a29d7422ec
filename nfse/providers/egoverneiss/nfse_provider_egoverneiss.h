// nfse/providers/egoverneiss/nfse_provider_egoverneiss.h — the eGoverneISS provider and its web
// service.
//
// eGoverneISS is a SOAP 1.1 service of the contract "INotaFiscalEletronicaServico": each call is one
// operation "tem:<Operation>" whose single parameter "tem:request" holds the message, with the
// service namespace and the three data-contract namespaces declared on the envelope. The emitter
// authenticates with its access key inside every message; no certificate is used. The provider
// sends single notes or batches, queries a batch by the code the batch send returned, queries one
// note by its RPS number and cancels a note by its number.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/egoverneiss/nfse_r_egoverneiss.h"
#include "nfse/providers/egoverneiss/nfse_w_egoverneiss.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The service namespace (prefix "tem"; also the start of every SOAP action).
inline constexpr const char* kEGoverneISSNameSpace = "http://tempuri.org/";
// The base of the data-contract namespaces.
inline constexpr const char* kEGoverneISSBaseContrato = "http://schemas.datacontract.org";
// The data contracts of the messages ("eis"), of the issuer's notes ("eis1") and of the taker ("eis2").
inline constexpr const char* kEGoverneISSContratoMensagem = "/2004/07/Eissnfe.Negocio.WebServices.Mensagem";
inline constexpr const char* kEGoverneISSContratoPrestador = "/2004/07/Eissnfe.Dominio.DataTransferObject.Prestador";
inline constexpr const char* kEGoverneISSContratoContribuinte =
    "/2004/07/Eissnfe.Dominio.DataTransferObject.Contribuinte";

// The four declarations every request envelope carries, in order ("tem", "eis", "eis1", "eis2").
std::string DeclaracoesEGoverneISS();

// Its settings and the client table are its row (nfse_provider_egoverneiss.cpp); the provider keeps
// its messages and readings.
using TOrvoNFSeXWebserviceeGoverneISS = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

class TOrvoNFSeProvidereGoverneISS
    : public TProvedorDaLinha<TOrvoNFSeProviderProprio, TNFSeW_eGoverneISS, TNFSeR_eGoverneISS> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // "<eis:NotaFiscal>" + the content of the note's first "eis:NotaFiscal" + "</eis:NotaFiscal>".
  std::string AjustarTagRps(const std::string& AXml) override;
  // Its RPS names the contract namespaces by prefix ("eis:", "eis1:"), as its envelope declares them.
  std::string NameSpacesDoRps() const override { return DeclaracoesEGoverneISS(); }
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // A batch: "eis:Notas" with the key, the issuer's e-mail and the notes as
  // "eis1:NotaFiscalLote_RTC_DTO"; a single note: "eis:NotaFiscal_RTC".
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  // The batch code ends the first alert; it is kept for the next batch query.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The batch code of the last batch send (once), else the response's; "X111" without either.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // "X102" without the RPS number.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // "X108" without the NFS-e number.
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The items named AMessageTag under the container AListTag of the root (the root itself when
  // it has none): "Erro" other than "false" is an error ("MensagemErro", else "Mensagem", else
  // "Ocorreu um erro, sem retorno do provedor"), "false" with a "Mensagem" an alert; empty codes.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The batch code the last batch send returned, until the next batch query takes it.
  std::string FPCodigoLote;

 private:
  // The access key element of every message other than the notes.
  std::string ChaveAutenticacao() const;
};

extern const TOrvoNFSeProvidereGoverneISS::TLinha kLinhaeGoverneISS;

}  // namespace orvo::nfse
