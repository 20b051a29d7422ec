// nfse/providers/issrio/nfse_provider_issrio.h — the ISSRio provider: ABRASF 1.00 batches, queries
// and a signed cancellation, and the unit send, every message escaped in "inputXML" (the answer in
// "outputXML") under Rio's service namespace.
//
// The RPS writes the item code without its separator and the rate divided by 100; a line break in
// a free text is CR LF. Once validated, the unit request is moved into Rio's schema namespace, each
// "InfRps" declaring the ABRASF 1.00 one. The unit reply's NFS-e is the root's own "CompNfse".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_abrasf1_inputxml.h"

namespace orvo::nfse {

// Rio's service namespace (also the base of its SOAP actions) and its schema namespace.
inline constexpr const char* kNameSpaceServicoRio = "http://notacarioca.rio.gov.br/";
inline constexpr const char* kNameSpaceEsquemaRio = "http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd";

// The writer's options are the row's.
using TNFSeW_ISSRio = TNFSeW_ABRASFv1;

using TNFSeR_ISSRio = TNFSeR_ABRASFv1;

const TTabelaCliente& TabelaISSRio(TOrvoNFSeX& AOwner);
using TOrvoNFSeXWebserviceISSRio = TOrvoNFSeXWebserviceInputXml<&TabelaISSRio>;

class TOrvoNFSeProviderISSRio
    : public TProvedorInputXml<TNFSeW_ISSRio, TNFSeR_ISSRio> {
 public:
  using TProvedorInputXml::TProvedorInputXml;

  void ConfigurarProvedor() override;
  // The request checked as built; the unit request then moved into Rio's schema namespace.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

 protected:
  // "X203" without the root's "CompNfse"; with a complete RPS number, kept in its note and saved.
  void LerNfseDaRespostaUnitaria(const dfe::TOrvoXmlNode* ARaiz, TNFSeEmiteResponse& Response) override;
};
extern const TOrvoNFSeProviderISSRio::TLinha kLinhaISSRio;

}  // namespace orvo::nfse
