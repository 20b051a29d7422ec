// nfse/providers/issnet/cidade_issnet100_test_support.h — how an ISSNet city on ABRASF 1.00 takes
// each operation: the element named after it with the service namespace as its default, the UTF-8
// declaration and the message escaped in "xml", the message valid against the operation's own
// schema of ISSNet's tree; the answer escaped in "<Operation>Result", in the namespace of the
// operation's reply schema with the types of "tipos_complexos.xsd". Shared by the provider's test
// and the city of the local homologation service.
#pragma once
#include <stdexcept>
#include <string>

#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse::teste::issnet100_cidade {

inline const std::string kVsd = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";
inline const std::string kServico = "http://www.issnetonline.com.br/webservice/nfd";

struct OperacaoISSNet {
  TMetodo metodo;
  const char* elemento;
  const char* esquema;   // the request's schema; the reply's is the same name with "_resposta"
  const char* resposta;
};
inline const OperacaoISSNet kOperacoes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "servico_enviar_lote_rps_envio.xsd", "EnviarLoteRpsResposta"},
    {TMetodo::tmConsultarSituacao, "ConsultaSituacaoLoteRPS", "servico_consultar_situacao_lote_rps_envio.xsd",
     "ConsultarSituacaoLoteRpsResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "servico_consultar_lote_rps_envio.xsd", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSePorRPS", "servico_consultar_nfse_rps_envio.xsd",
     "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", "servico_consultar_nfse_envio.xsd", "ConsultarNfseResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "servico_cancelar_nfse_envio.xsd", "CancelarNfseResposta"},
};

inline const OperacaoISSNet& Operacao(TMetodo AMetodo) {
  for (const OperacaoISSNet& o : kOperacoes)
    if (o.metodo == AMetodo) return o;
  throw std::logic_error("no ISSNet operation");
}

// The namespace of the operation's reply: its reply schema's name under the schemas' base.
inline std::string NameSpaceDaResposta(const OperacaoISSNet& o) {
  std::string esquema = o.esquema;
  esquema.replace(esquema.rfind("_envio.xsd"), 10, "_resposta.xsd");
  return kVsd + esquema;
}

}  // namespace orvo::nfse::teste::issnet100_cidade
