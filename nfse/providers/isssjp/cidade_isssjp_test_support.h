// nfse/providers/isssjp/cidade_isssjp_test_support.h — how an ISSSJP city on ABRASF 1.00 (its v03
// namespaces) takes each operation: "nfse:nfse_<Operation>V3" with "nfse" declared on the envelope
// as its schema base, the header in "arg0" and the message in "arg1" (in CDATA for the batch and the
// NFS-e query, escaped for the others); the answer escaped in "return". Shared by the provider's
// test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::isssjp_cidade {

// The city's own copy of its schema base.
inline const std::string kBase = "http://nfe.sjp.pr.gov.br";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "nfse:nfse_RecepcionarLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "RecepcionarLoteRpsV3",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmConsultarSituacao, "nfse:nfse_ConsultarSituacaoLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "ConsultarSituacaoLoteRpsV3", {"arg1", Embalagem::Escapado, ""}, "arg0"},
    {TMetodo::tmConsultarLote, "nfse:nfse_ConsultarLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "ConsultarLoteRpsV3",
     {"arg1", Embalagem::Escapado, ""}, "arg0"},
    {TMetodo::tmConsultarNFSePorRps, "nfse:nfse_ConsultarNfsePorRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "ConsultarNfsePorRpsV3", {"arg1", Embalagem::Escapado, ""}, "arg0"},
    {TMetodo::tmConsultarNFSe, "nfse:nfse_ConsultarNfseV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "ConsultarNfseV3",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmCancelarNFSe, "nfse:nfse_CancelarNfseV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "CancelarNfseV3",
     {"arg1", Embalagem::Escapado, ""}, "arg0"},
};

}  // namespace orvo::nfse::teste::isssjp_cidade
