// nfse/providers/abase/nfse_provider_abase_api.h — ABase's own API for the national NFS-e layout
// (own-API switch on, any version): a REST service that takes the signed national DPS as plain XML
// (no compression, no JSON), authorised by "Authorization: Bearer <access key>".
//
// The DPS goes by POST to the address + "/recepcionardps" and the cancellation request (the
// national "pedRegEvento") to "/CancelarNfse", both "application/xml; charset=utf-8" without line
// breaks; the batch and the note are queried by GET "/consultarlotedps/<protocol>" and
// "/consultarnfsedps/<DPS number>", the path being the request text. ABase answers in its own XML
// ("Erros"/"Erro" with "Codigo", "Descricao", "Correcao"; a code holding "L000" is an alert), a bare
// "<Erro>text</Erro>" read as one error; a cancellation may also come back as the national JSON.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

using TNFSeW_ABaseAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_ABaseAPIPropria = TNFSeR_PadraoNacional;

class TOrvoNFSeXWebserviceABaseAPIPropria : public TOrvoNFSeXWebservicePadraoNacional {
 public:
  using TOrvoNFSeXWebservicePadraoNacional::TOrvoNFSeXWebservicePadraoNacional;

  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The bearer key of the issuer's settings, always.
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;
  // The Body's content (or the whole reply); a PDF as it came; otherwise line breaks out, entities
  // decoded, blanks between tags, the declaration and the usual prefixes out; a bare "<Erro>" made
  // a one-message list "a/Erros/Erro".
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

class TOrvoNFSeProviderABaseAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address followed by Path, with Method; XML for the DPS and the event, JSON
  // declared for every other call.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The DPS and the event as they were signed, on one line, with their paths; the rest unchanged.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // GET "/consultarlotedps/<protocol>"; "X101" without one.
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  // GET "/consultarnfsedps/<DPS number>"; "X102" without one.
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // The national request, posted to "/CancelarNfse".
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  // ABase's XML "<CancelarNfseResponse>", or the national JSON answer.
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  // The messages AMessageTag of the list AListTag under the root (the list itself as one message
  // when it has none): alerts when their code holds "L000", errors otherwise.
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  static bool CodigoIndicaAlerta(const std::string& ACodigo, const std::string& ADescricao,
                                 const std::string& ACorrecao);
  static bool CodigoIndicaErro(const std::string& ACodigo, const std::string& ADescricao,
                               const std::string& ACorrecao);
};

}  // namespace orvo::nfse
