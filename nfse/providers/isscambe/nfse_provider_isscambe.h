// nfse/providers/isscambe/nfse_provider_isscambe.h — the ISSCambe provider and its web service.
//
// ISSCambe issues one note per call (the NFS-e comes back at once) and queries NFS-e by number range
// or by issue-date range, over SOAP 1.1 with no client certificate. Every call carries the
// authentication block "auth:authentication" (web-service user, password and the issuer's CNPJ
// digits) in the SOAP header; the bodies are "GeracaoNFSeRequest" and "ConsultarNFSeRequest" in the
// message schema namespace. The user and password go XML-escaped; the copies of the requests saved
// with the notes show the password masked, only the wire carries it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/providers/isscambe/nfse_r_isscambe.h"
#include "nfse/providers/isscambe/nfse_w_isscambe.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// The namespace of the authentication block and that of the messages (their host is assumed: none
// is published, only the paths).
inline constexpr const char* kISSCambeNsSeguranca = "http://www.cambe.pr.gov.br/nfse-ws/security";
inline constexpr const char* kISSCambeNsMensagens = "http://www.cambe.pr.gov.br/nfse-ws/xmlschema/v1_0";

class TOrvoNFSeXWebserviceISSCambe : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSCambe(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                               const std::string& AMimeType);

  // The provider's header data is not used: each call carries the authentication block.
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  // The authentication block from the issuer's settings, the user and password escaped.
  std::string Cabecalho() const;

 protected:
  // The envelope as sent; the copy saved with the note has the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
};

class TOrvoNFSeProviderISSCambe
    : public TProvedorDeClasses<TOrvoNFSeProviderProprio, TNFSeW_ISSCambe, TNFSeR_ISSCambe,
                                TOrvoNFSeXWebserviceISSCambe> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The declaration keeps its own root.
  std::string AjustarTagRps(const std::string& AXml) override { return AXml; }
  using TOrvoNFSeProviderProprio::EnveloparPedidoEmissao;
  // The declaration alone, without a wrapping element.
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // "tipoTomador" codes "1" to "5".
  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, std::string_view s) override;
  // "ISSDevido" codes "1" to "6" (exempt and immune are both "5", read as exempt).
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, std::string_view s) override;
  // By number ("X105", "X106") or by period (the date range only with both dates).
  void MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  // Every "MensagemRetorno" of the list with a "Mensagem" is an error; nothing without the list.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

 private:
  // The messages, then the NFS-e of the mirror stored with its note; "X203" when the reply has
  // neither an error nor an NFS-e.
  void LerRespostaComEspelho(TNFSeWebserviceResponse& Response);
};

}  // namespace orvo::nfse
