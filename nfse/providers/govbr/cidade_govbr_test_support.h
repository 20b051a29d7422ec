// nfse/providers/govbr/cidade_govbr_test_support.h — how a GovBr city on ABRASF 1.00 takes each
// operation: "tem:<Operation>" with "tem" declared on the envelope as GovBr's service namespace,
// its action that namespace + "INFSEGeracao/" or "INFSEConsultas/" + the operation, the message
// escaped in "tem:xmlEnvio"; the answer in "outputXML". Shared by the provider's test and the city
// of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::govbr_cidade {

// The city's own copy of its service namespace.
inline const std::string kNsServico = "http://tempuri.org/";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps", {"xmlEnvio", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarSituacaoLoteRps", {"xmlEnvio", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarLoteRps", {"xmlEnvio", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps", {"xmlEnvio", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarNfse", {"xmlEnvio", Embalagem::Escapado, ""}},
    {TMetodo::tmCancelarNFSe, "tem:CancelarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEGeracao/CancelarNfse", {"xmlEnvio", Embalagem::Escapado, ""}},
};

}  // namespace orvo::nfse::teste::govbr_cidade
