// nfse/providers/genfe/cidade_genfe_test_support.h — how a geNFe city on ABRASF 1.00 takes each
// operation: "ns1:<Operation>Request" declaring "ns1" as "urn:NFSE" in its own start tag, the message
// escaped in "inputXML", no header; the answer as elements in "outputXML". Shared by the provider's
// test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::genfe_cidade {

inline const std::string kNsServico = "urn:NFSE";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "ns1:RecepcionarLoteRPSRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#RecepcionarLoteRPS", {"inputXML", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#ConsultarSituacaoLoteRps", {"inputXML", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarLote, "ns1:ConsultarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#ConsultarLoteRps", {"inputXML", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarNFSePorRps, "ns1:ConsultarNfseRpsRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#ConsultarNfseRps", {"inputXML", Embalagem::Escapado, ""}},
    {TMetodo::tmConsultarNFSe, "ns1:ConsultarNfseRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#ConsultarNfse", {"inputXML", Embalagem::Escapado, ""}},
    {TMetodo::tmCancelarNFSe, "ns1:CancelarNfseRequest", orvo::testing::LocalDoNameSpace::NoElemento,
     "urn:NFSE#CancelarNfse", {"inputXML", Embalagem::Escapado, ""}},
};

// Every message but the NFS-e query signed.
inline bool Assinada(TMetodo metodo) { return metodo != TMetodo::tmConsultarNFSe; }

}  // namespace orvo::nfse::teste::genfe_cidade
