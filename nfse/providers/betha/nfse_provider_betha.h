// nfse/providers/betha/nfse_provider_betha.h — the Betha provider on ABRASF 1.00, its RPS writer
// and reader, and its web-service client.
//
// Every message is in Betha's namespace (its base + "/e-nota-contribuinte-ws"); the RPS carries
// none of its own. The RPS, the batch and the cancellation are signed.
//
// A municipality's parameter "SubVersao" (an integer, 0 when absent or not a number) picks the
// form of every request: 1 is the plain form (the message element in the default namespace, the
// query by RPS named "ConsultarNfseRpsEnvio", the answers of the queries under "return"); any
// other value the prefixed form ("ns3:<Element>" declaring "xmlns:ns3", validated against Betha's
// v01 schemas), where the cancellation's request element is put around the "Pedido" before it is
// signed, so the signature covers the document as it is sent.
//
// The RPS carries Betha's payment-condition group ("CondicaoPagamento": "Condicao", and for a
// payment in instalments "QtdParcela" and one "Parcelas" per instalment, dates "dd/mm/yyyy").
//
// The message goes as the whole SOAP body with an empty SOAP action. In the replies an "&amp;"
// becomes the line-break marker "\s\n", and the misspelt "CancelarNfseReposta" is read as
// "CancelarNfseResposta".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/betha/nfse_provider_betha202.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The municipality's "SubVersao": its integer value, 0 when absent or not a number.
int ObterSubVersao(const TConfigGeral& AConfig);

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void AjustarOpcoesGravacao() override;
  // "Aliquota" always written for an issuer of the Simples Nacional.
  bool GerarXml() override;
  // "Condicao" "A_VISTA" alone unless the payment is in instalments with a count above 0; then
  // the condition, "QtdParcela" and the instalments.
  TNode GravarCondicaoPagamento() override;
  // One "Parcelas" per instalment, in order; more than ten are all written, with an alert.
  std::vector<TNode> GravarParcelas() override;
};

// The family's reader with Betha's payment condition: the "CondicaoPagamento" group of the RPS
// (any namespace; nothing changes without one); in the INI form its section, read only when it
// exists ("Condicao" "A_VISTA" when not given), and "Parcelas01", "Parcelas02"... up to the first
// without a "Parcela" (or with "FIM").
using TNFSeR_Betha = TNFSeR_ABRASFv1;
void AjustarLeituraBetha(TNFSeR_ABRASFv1& ALeitor);

class TOrvoNFSeXWebserviceBetha : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  // The message as the whole body, no SOAP action; the answer under "return" first in the plain
  // form when AComReturn.
  std::string Enviar(const std::string& AMSG, const std::string& AResposta, bool AComReturn);
};

class TOrvoNFSeProviderBetha
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_Betha, TLeitorAjustado<TNFSeR_Betha, &AjustarLeituraBetha>,
                                TOrvoNFSeXWebserviceBetha> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override;

  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // In the prefixed form the "Pedido" is put into "ns3:CancelarNfseEnvio" first, then signed.
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

 protected:
  // In the prefixed form an RPS is signed inside the message element it goes into: its signature
  // then covers the namespace declaration it is sent under.
  std::string AssinarTexto(const std::string& AXml, const std::string& AIdDoc, const std::string& ADocElemento,
                           const std::string& AInf, const std::string& AIdAttr) override;

 private:
  // The layout's message AElemento (in the default namespace) rebuilt in the form of the
  // municipality: AElementoSimples in the plain form, "ns3:" + AElemento otherwise (AElemento
  // empty: the content alone). Nothing changes when the message is not there (a refused request).
  void ReconstruirMensagem(TNFSeWebserviceResponse& Response, const std::string& AElemento,
                           const std::string& AElementoSimples, const std::string& AElementoPrefixado);
};

}  // namespace orvo::nfse
