// nfse/providers/issintel/nfse_provider_issintel.h — the ISSIntel provider (ABRASF 1.00 messages in
// the ABRASF 2.0x namespace, the batch with its version attribute, the batch and the cancellation
// signed), its writer and its client.
//
// The client speaks SOAP 1.1, "text/xml": "urn:<Operation>" holding the message as elements, no
// header; the prefix "urn" bound on the envelope to the municipality table's namespace of the
// environment (homologation at environment code 2) and the SOAP action that table's action followed
// by the operation. The replies are decoded, compacted and freed of the usual prefixes, line breaks
// and markers; a bare "&" is written "&amp;" (the references the decoding left stay as they are).
// A web page for an answer ("<html" or "<!DOCTYPE html", any case) becomes one error: the text of
// its first "h1", else the page's text. The message lists are read a second time for items written
// in lower case ("mensagem", "codigo", "correcao").
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The layout's RPS with the rate divided by 100 unless "NaoDividir100", the item code "1.05"
// (digits only with "NaoFormatarItemServico"), the rate also at zero for a Simples Nacional opter
// or nature 4, the national service code and NBS code after the item, and the PIS/COFINS
// withholding, situation, base and rates after the values.
// The family's writer with the row's options and lists (ISSIntel's fields; the rate always
// written for a Simples Nacional optant or an operation of nature 4, decided on every note).
using TNFSeW_ISSIntel = TNFSeW_ABRASFv1;

using TNFSeR_ISSIntel = TNFSeR_ABRASFv1;

// The action base of the environment, kept before the client that points to it.
struct TAcaoISSIntel {
  std::string Base;
  TTabelaCliente Tabela;
};

class TOrvoNFSeXWebserviceISSIntel : private TAcaoISSIntel,
                                     public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSIntel(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                               const std::string& AMimeType);
  // The table's SOAP action of the environment.
  const std::string& SoapAction() const { return Base; }

 protected:
  std::string TratarXmlRetornado(const std::string& AXml) override;
};

// A row of the ABRASF 1.00 family (nfse_provider_issintel.cpp): its settings, its own writer, its
// client of the environment in force, and its messages: the layout's reading, then the items of
// the list written in lower case.
using TOrvoNFSeProviderISSIntel = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ABRASFv1, TNFSeR_ISSIntel>;
extern const TOrvoNFSeProviderISSIntel::TLinha kLinhaISSIntel;

}  // namespace orvo::nfse
