// nfse/providers/dsf/cidade_dsf_test_support.h — how a DSF city on ABRASF 1.00 takes each operation:
// "nfse:<Operation>V3" with "nfse" declared on the envelope as the layout's namespace, DSF's header
// in "arg0" and the message in "arg1", both in CDATA, an empty SOAP action; the answer in "return".
// Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::dsf_cidade {

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmConsultarSituacao, "nfse:ConsultarSituacaoLoteRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfsePorRpsV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmConsultarNFSe, "nfse:ConsultarNfseV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfseV3", orvo::testing::LocalDoNameSpace::NoEnvelope, "",
     {"arg1", Embalagem::CDATA, ""}, "arg0"},
};

}  // namespace orvo::nfse::teste::dsf_cidade
