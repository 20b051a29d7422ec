// nfse/providers/issrecife/nfse_provider_issrecife.h — the ISSRecife provider: ABRASF 1.00 batches,
// queries and cancellation, and the unit send, every message escaped in "inputXML" (the answer in
// "outputXML") under Recife's service namespace.
//
// The RPS writes the item code without its separator, the rate divided by 100, the six tax values
// always; a line break in a free text is "&#xD;&#xA;". The unit request goes in Recife's schema
// namespace (the ABRASF 1.00 one kept as "ns2", each "InfRps" declaring it) in the bytes sent only:
// the saved request keeps the ABRASF 1.00 declaration. The unit reply's NFS-e come in "ListaNfse".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_abrasf1_inputxml.h"

namespace orvo::nfse {

// Recife's service namespace (also the base of its SOAP actions) and its schema namespace.
inline constexpr const char* kNameSpaceServicoRecife = "http://nfse.recife.pe.gov.br/";
inline constexpr const char* kNameSpaceEsquemaRecife =
    "http://nfse.recife.pe.gov.br/wsnacional/xsd/1/nfse_recife_v01.xsd";

// The writer's options are the row's.
using TNFSeW_ISSRecife = TNFSeW_ABRASFv1;

using TNFSeR_ISSRecife = TNFSeR_ABRASFv1;

// The client's table: its unit request is moved into Recife's schema namespace (the ABRASF 1.00
// namespace the request declares as it is built being the component's provider's); the kept
// message is the one received.
const TTabelaCliente& TabelaISSRecife(TOrvoNFSeX& AOwner);
using TOrvoNFSeXWebserviceISSRecife = TOrvoNFSeXWebserviceInputXml<&TabelaISSRecife>;

class TOrvoNFSeProviderISSRecife
    : public TProvedorInputXml<TNFSeW_ISSRecife, TNFSeR_ISSRecife> {
 public:
  using TProvedorInputXml::TProvedorInputXml;

  void ConfigurarProvedor() override;

 protected:
  // "X202" without "ListaNfse", "X203" without a "CompNfse" in it; each kept in its note and saved.
  void LerNfseDaRespostaUnitaria(const dfe::TOrvoXmlNode* ARaiz, TNFSeEmiteResponse& Response) override;
};
extern const TOrvoNFSeProviderISSRecife::TLinha kLinhaISSRecife;

}  // namespace orvo::nfse
