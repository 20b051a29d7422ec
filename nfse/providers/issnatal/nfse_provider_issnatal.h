// nfse/providers/issnatal/nfse_provider_issnatal.h — the ISSNatal provider (ABRASF 1.00; each RPS,
// the batch and the cancellation signed; data version "2", header version "1"), its writer and its
// client.
//
// The client speaks SOAP 1.1, "text/xml", with a "SOAPAction" line present and empty:
// "wsn:<Operation>Request" (the prefix bound on the envelope to the ISSNatal host of the
// environment: homologation on port 8443, production on 8444) holding "nfseCabecMsg" (the header)
// and "nfseDadosMsg" (the message), both escaped; the answer escaped in "outputXML".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The ISSNatal hosts, by environment.
inline constexpr const char* kISSNatalHomologacao = "https://wsnfsev1homologacao.natal.rn.gov.br:8443";
inline constexpr const char* kISSNatalProducao = "https://wsnfsev1.natal.rn.gov.br:8444";

// The layout's RPS with "BaseCalculo" always, the rate as a fraction, the NBS code's digits always
// at the end of "Servico" and, for a note with IBS/CBS data (a recipient name, a property CIB or
// postal code, a tax situation: Ginfes's rule), the IBS/CBS group with its "resumo" (every
// element, zeros included): the family's writer with the row's fields.
using TNFSeW_ISSNatal = TNFSeW_ABRASFv1;

using TNFSeR_ISSNatal = TNFSeR_ABRASFv1;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceISSNatal = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// A row of the ABRASF 1.00 family (its settings and client in nfse_provider_issnatal.cpp).
using TOrvoNFSeProviderISSNatal = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSNatal, TNFSeR_ISSNatal>;
extern const TOrvoNFSeProviderISSNatal::TLinha kLinhaISSNatal;

}  // namespace orvo::nfse
