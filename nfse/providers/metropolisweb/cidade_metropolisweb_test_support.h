// nfse/providers/metropolisweb/cidade_metropolisweb_test_support.h — how a MetropolisWeb city takes
// each operation: "end:<Operation>" with "end" declared on the envelope, holding
// "<Operation>Request" with header and message escaped in "nfseCabecMsg" and "nfseDadosMsg"; the
// answer mirrors it: "<Operation>Response" inside "end:<Operation>Response", holding the answer
// escaped in "outputXML". Shared by the provider's test and the city of the local homologation
// service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::metropolisweb_cidade {

inline const std::string kNsEndpoint = "http://impl.endpoint.nfse.ws.webservicenfse.edza.com.br/";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "end:RecepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarSituacao, "end:ConsultarSituacaoLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarLote, "end:ConsultarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSePorRps, "end:ConsultarNfsePorRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSe, "end:ConsultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmCancelarNFSe, "end:CancelarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
};

}  // namespace orvo::nfse::teste::metropolisweb_cidade
