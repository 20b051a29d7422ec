// nfse/providers/isssalvador/cidade_isssalvador_test_support.h — how an ISSSalvador city takes
// each operation (it offers no cancellation): "tem:<Operation>" with "tem" declared on the envelope,
// no header, the message in CDATA in "loteXML" (the batch and its queries) or "consultaxml" (the NFS-e
// queries); the answer escaped in "<Operation>Result". Shared by the provider's test and the city
// of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::isssalvador_cidade {

inline const std::string kNsServico = "http://tempuri.org/";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "tem:EnviarLoteRPS", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/IEnvioLoteRPS/EnviarLoteRPS", {"loteXML", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRPS", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS", {"loteXML", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRPS", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/IConsultaLoteRPS/ConsultarLoteRPS", {"loteXML", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfseRPS", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/IConsultaNfseRPS/ConsultarNfseRPS", {"consultaxml", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/IConsultaNfse/ConsultarNfse", {"consultaxml", Embalagem::CDATA, ""}},
};

}  // namespace orvo::nfse::teste::isssalvador_cidade
