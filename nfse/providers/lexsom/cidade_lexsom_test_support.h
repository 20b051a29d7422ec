// nfse/providers/lexsom/cidade_lexsom_test_support.h — how a Lexsom city on ABRASF 1.00 takes each
// operation: a wrapper element of its own name declaring Lexsom's service namespace as its default,
// holding "xml" with the message's elements, its action that namespace + the wrapper's name; the
// answer as elements in "<Operation>Result". Shared by the provider's test and the city of the
// local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::lexsom_cidade {

inline const std::string kNsServico = "http://tempuri.org/";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "RecebeLoteRPS", orvo::testing::LocalDoNameSpace::NoElemento, "http://tempuri.org/RecebeLoteRPS",
     {"xml", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRPS", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/ConsultarSituacaoLoteRPS", {"xml", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarLote, "ConsultarLoteRPS", orvo::testing::LocalDoNameSpace::NoElemento, "http://tempuri.org/ConsultarLoteRPS",
     {"xml", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSEPorRPS", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/ConsultarNFSEPorRPS", {"xml", Embalagem::Elementos, ""}},
    {TMetodo::tmConsultarNFSe, "ConsultaNFSE", orvo::testing::LocalDoNameSpace::NoElemento, "http://tempuri.org/ConsultaNFSE",
     {"xml", Embalagem::Elementos, ""}},
    {TMetodo::tmCancelarNFSe, "CancelamentoNFSE", orvo::testing::LocalDoNameSpace::NoElemento, "http://tempuri.org/CancelamentoNFSE",
     {"xml", Embalagem::Elementos, ""}},
};

}  // namespace orvo::nfse::teste::lexsom_cidade
