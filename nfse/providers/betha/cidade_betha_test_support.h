// nfse/providers/betha/cidade_betha_test_support.h — how Betha offers the ABRASF 1.00 operations in
// its prefixed form (the form a municipality without "SubVersao" uses), as a city reads them: the
// message element itself as the SOAP body's first child, in Betha's namespace, each message on its
// own schema of Betha's v01 folder. Shared by the provider's test and the local homologation
// service's city.
#pragma once
#include <string>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste::betha_cidade {

inline const std::string kNs = "http://www.betha.com.br/e-nota-contribuinte-ws";

// One message of the prefixed form: its element (after "ns3:") and its schema.
struct MensagemBetha {
  TMetodo metodo;
  const char* elemento;
  const char* esquema;
};
inline constexpr MensagemBetha kMensagens[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio", "servico_enviar_lote_rps_envio_v01.xsd"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "servico_consultar_situacao_lote_rps_envio_v01.xsd"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", "servico_consultar_lote_rps_envio_v01.xsd"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRpsEnvio", "servico_consultar_nfse_rps_envio_v01.xsd"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio", "servico_consultar_nfse_envio_v01.xsd"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "servico_cancelar_nfse_envio_v01.xsd"},
};

}  // namespace orvo::nfse::teste::betha_cidade
