// nfse/providers/ciga/nfse_provider_ciga.h — the CIGA provider (ABRASF 1.00 messages in the ABRASF
// 2.0x namespace, the batch without a version attribute, as CIGA's schema has it, nothing signed),
// its writer and its client.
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

// The layout's RPS without the taker's country code (the row's writer options).
using TNFSeW_CIGA = TNFSeW_ABRASFv1;

using TNFSeR_CIGA = TNFSeR_ABRASFv1;

class TOrvoNFSeXWebserviceCIGA : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceCIGA(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                           const std::string& AMimeType);

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;
  void LevantarExcecaoHttp() override;
};

// Its settings and writer options are its row (nfse_provider_ciga.cpp); the provider keeps its
// client and its reading of the cancellation.
class TOrvoNFSeProviderCIGA : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_CIGA, TNFSeR_CIGA> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

extern const TOrvoNFSeProviderCIGA::TLinha kLinhaCIGA;

}  // namespace orvo::nfse
