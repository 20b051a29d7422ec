// nfse/providers/govbr/cidade_govbr_test_support.h — how a GovBr city on ABRASF 1.00 takes each
// operation: "tem:<Operation>" with "tem" declared on the envelope as GovBr's service namespace,
// its action that namespace + "INFSEGeracao/" or "INFSEConsultas/" + the operation, the message in
// a CDATA section in "tem:xmlEnvio", checked against GovBr's published schema of the operation; the
// answer in "outputXML", in the namespace of the operation's reply schema. Shared by the provider's
// test and the city of the local homologation service.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::govbr_cidade {

// The city's own copy of its service namespace.
inline const std::string kNsServico = "http://tempuri.org/";

inline const EnvelopeEsperado kEnvelopes[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps", {"xmlEnvio", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarSituacaoLoteRps", {"xmlEnvio", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarLoteRps", {"xmlEnvio", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps", {"xmlEnvio", Embalagem::CDATA, ""}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEConsultas/ConsultarNfse", {"xmlEnvio", Embalagem::CDATA, ""}},
    {TMetodo::tmCancelarNFSe, "tem:CancelarNfse", orvo::testing::LocalDoNameSpace::NoEnvelope,
     "http://tempuri.org/INFSEGeracao/CancelarNfse", {"xmlEnvio", Embalagem::CDATA, ""}},
};

// The namespace of GovBr's complex types, which the groups of every message and reply are in.
inline const std::string kTipos = kNsServico + "tipos_complexos.xsd";

// GovBr's published schema of the operation's request, and the namespace of its reply's schema.
inline std::string EsquemaDoPedido(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return "servico_enviar_lote_rps_envio.xsd";
    case TMetodo::tmConsultarSituacao: return "servico_consultar_situacao_lote_rps_envio.xsd";
    case TMetodo::tmConsultarLote: return "servico_consultar_lote_rps_envio.xsd";
    case TMetodo::tmConsultarNFSePorRps: return "servico_consultar_nfse_rps_envio.xsd";
    case TMetodo::tmConsultarNFSe: return "servico_consultar_nfse_envio.xsd";
    case TMetodo::tmCancelarNFSe: return "servico_cancelar_nfse_envio.xsd";
    default: return "";
  }
}
inline std::string NameSpaceDaResposta(TMetodo AMetodo) {
  std::string esquema = EsquemaDoPedido(AMetodo);
  const size_t envio = esquema.rfind("_envio.xsd");
  if (envio != std::string::npos) esquema.replace(envio, 10, "_resposta.xsd");
  return kNsServico + esquema;
}

}  // namespace orvo::nfse::teste::govbr_cidade
