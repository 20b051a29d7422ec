// nfse/providers/siltecnologia/cidade_siltecnologia_test_support.h — how a SilTecnologia city on
// ABRASF 1.00 takes each operation: "ns2:<operation>" with "ns2" declared on the envelope as the
// service namespace, the message in CDATA in "xml", an empty SOAP action; the answer under
// "return". Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::siltecnologia_cidade {

inline const std::string kServico = "http://nfse.abrasf.org.br";
inline const Carregador kXml{"xml", Embalagem::CDATA, ""};

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "ns2:recepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
    {TMetodo::tmConsultarSituacao, "ns2:consultarSituacaoLoteRPS", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
    {TMetodo::tmConsultarLote, "ns2:consultarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
    {TMetodo::tmConsultarNFSePorRps, "ns2:consultarNFSePorRPS", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
    {TMetodo::tmConsultarNFSe, "ns2:consultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
    {TMetodo::tmCancelarNFSe, "ns2:cancelarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope, "", kXml},
};

}  // namespace orvo::nfse::teste::siltecnologia_cidade
