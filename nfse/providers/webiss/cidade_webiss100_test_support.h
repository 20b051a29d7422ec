// nfse/providers/webiss/cidade_webiss100_test_support.h — how a WebISS city on ABRASF 1.00 takes
// each operation: the element named after it with the service namespace as its default, the
// service's "INfseServices/<operation>" action, header and message escaped in "cabec" and "msg";
// each message valid against its operation's own schema of WebISS's folder; the answer escaped in
// "<Operation>Result". Shared by the provider's test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::webiss100_cidade {

inline const std::string kServico = "http://tempuri.org/";
inline const std::string kNs = "http://www.abrasf.org.br/nfse";

inline const Carregador kMsg{"msg", Embalagem::Escapado, ""};
inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/RecepcionarLoteRps", kMsg, "cabec"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/ConsultarSituacaoLoteRps", kMsg, "cabec"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/ConsultarLoteRps", kMsg, "cabec"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/ConsultarNfsePorRps", kMsg, "cabec"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/ConsultarNfse", kMsg, "cabec"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", orvo::testing::LocalDoNameSpace::NoElemento,
     "http://tempuri.org/INfseServices/CancelarNfse", kMsg, "cabec"},
};

// The schema of WebISS's folder each operation's message is checked against.
inline std::string Esquema(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return "servico_enviar_lote_rps_envio.xsd";
    case TMetodo::tmConsultarSituacao: return "servico_consultar_situacao_lote_rps_envio.xsd";
    case TMetodo::tmConsultarLote: return "servico_consultar_lote_rps_envio.xsd";
    case TMetodo::tmConsultarNFSePorRps: return "servico_consultar_nfse_rps_envio.xsd";
    case TMetodo::tmConsultarNFSe: return "servico_consultar_nfse_envio.xsd";
    case TMetodo::tmCancelarNFSe: return "servico_cancelar_nfse_envio.xsd";
    default: return "servico_gerar_nfse_envio.xsd";
  }
}

}  // namespace orvo::nfse::teste::webiss100_cidade
