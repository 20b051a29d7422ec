// nfse/providers/ciga/cidade_ciga_test_support.h — how a CIGA city on ABRASF 1.00 takes each
// operation: "nfse:<Operation>Request" with "nfse" declared on the envelope as the layout's service
// namespace, header and message in CDATA in "nfseCabecMsg" and "nfseDadosMsg"; the answer escaped in
// "outputXML". Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::ciga_cidade {

inline const std::string kNsServico = "http://nfse.abrasf.org.br";
inline const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/RecepcionarLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/ConsultarSituacaoLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/ConsultarLoteRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfseRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/ConsultarNfsePorRps", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSe, "nfse:ConsultarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/ConsultarNfse", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://nfse.abrasf.org.br/CancelarNfse", {"nfseDadosMsg", Embalagem::CDATA, ""}, "nfseCabecMsg"},
};

}  // namespace orvo::nfse::teste::ciga_cidade
