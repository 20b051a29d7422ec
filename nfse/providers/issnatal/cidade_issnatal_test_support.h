// nfse/providers/issnatal/cidade_issnatal_test_support.h — how an ISSNatal city on ABRASF 1.00 takes
// each operation: "wsn:<Operation>Request" with "wsn" declared on the envelope as the environment's
// host, the header escaped in "nfseCabecMsg" and the message in "nfseDadosMsg"; the answer in
// "outputXML". Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::issnatal_cidade {

inline const std::string kHomologacao = "https://wsnfsev1homologacao.natal.rn.gov.br:8443";
inline const std::string kProducao = "https://wsnfsev1.natal.rn.gov.br:8444";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "wsn:RecepcionarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarLote, "wsn:ConsultarLoteRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmConsultarNFSe, "wsn:ConsultarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
    {TMetodo::tmCancelarNFSe, "wsn:CancelarNfseRequest", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"nfseDadosMsg", Embalagem::Escapado, ""}, "nfseCabecMsg"},
};

}  // namespace orvo::nfse::teste::issnatal_cidade
