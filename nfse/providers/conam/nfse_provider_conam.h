// nfse/providers/conam/nfse_provider_conam.h — the Conam provider and its web service.
//
// Conam takes a batch of RPS asynchronously as one "Sdt_processarpsin" message: the login, a
// header with the batch's period and the first note's taxation, the "Reg20Item" records of the
// notes and a "Reg90" totals record. The send's protocol then queries the batch's situation and
// its notes; the print link of one NFS-e and the cancellation of an NFS-e are requests of their
// own. The service is SOAP 1.1 with one operation per service; the login ("CodigoUsuario" the
// web-service user, "CodigoContribuinte" the password) travels inside every message, escaped on
// the wire and masked in the saved copies.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The namespace the "nfe" prefix is bound to and the base of every SOAP action.
inline constexpr const char* kConamNameSpace = "NFe";
inline constexpr const char* kConamAcaoBase = "NFeaction/AWS_NFE.";

class TOrvoNFSeXWebserviceConam : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceConam(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                            const std::string& AMimeType);
  // "nfe:ws_nfe.IMPRESSAOLINKNFSE" holding the message escaped in "nfe:Xml_entrada"; the answer
  // escaped in "Xml_saida".
  std::string ConsultarLinkNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The message and envelope files with the password masked; the wire keeps it.
  void GravarEnvio(const std::string& AEnvelope, const std::string& AMsg) override;
};

class TOrvoNFSeProviderConam : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The whole batch message ("X002" without notes, "X003" over the limit, then the login).
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // "1" to "5": waiting, in process, processed with error, with warning, with success.
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  // "Messages/Message": "OK" and "EXITO" say nothing, "Arquivo Aceito" is an alert, any other
  // "Id" an error coded with it.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // "X119" without the user, else "X120" without the password; true when both are there.
  bool ConferirLogin(TNFSeWebserviceResponse& Response);
  // "Login" with the user and the password, escaped.
  std::string BlocoLogin() const;
};

// An amount of the batch message: two decimals, a decimal comma, no digit before it below 1
// (0 is ",00").
std::string ValorConam(double AValor);

}  // namespace orvo::nfse
