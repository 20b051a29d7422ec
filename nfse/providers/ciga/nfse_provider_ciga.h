// nfse/providers/ciga/nfse_provider_ciga.h — the CIGA provider (ABRASF 1.00 messages in the ABRASF
// 2.0x namespace, the batch with its version attribute, nothing signed), its writer and its client.
//
// The client speaks SOAP 1.1, "text/xml": "nfse:<Operation>Request" (the prefix bound to the
// layout's service namespace on the envelope) holding "nfseCabecMsg" and "nfseDadosMsg" in CDATA;
// the SOAP action the service namespace + "/<Operation>"; the answer escaped in "outputXML". An
// HTTP error status raises nothing by itself: the reply is read like any other. A web page for an
// answer ("<html" or "<!DOCTYPE html", any case) becomes one error: the text of its error div
// (`<div class="error">`), else the page's text.
//
// The cancellation's reply is read from "Cancelamento" or "RetCancelamento" (its
// "NfseCancelamento" when it has one): the date from "DataHoraCancelamento", else "DataHora".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The layout's RPS without the taker's country code.
class TNFSeW_CIGA : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  std::string ClassName() const override { return "TNFSeW_CIGA"; }
  void AjustarOpcoesGravacao() override;
};

using TNFSeR_CIGA = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceCIGA : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceCIGA(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                           const std::string& AMimeType);

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;
  void LevantarExcecaoHttp() override;
};

class TOrvoNFSeProviderCIGA
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_CIGA, TNFSeR_CIGA, TOrvoNFSeXWebserviceCIGA> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

}  // namespace orvo::nfse
