// nfse/providers/tinus/cidade_tinus_test_support.h — how a Tinus city on ABRASF 1.00 takes each
// operation: "tin:<Operation>" with "tin" declared on the envelope (the homologation host's
// namespace in homologation), the message as elements inside it, no header; the answer as elements
// in "<Operation>Result". In homologation the client sends the message with the homologation host
// in its namespace and its root renamed "Arg": the city checks the message against Tinus's schema as
// built (host and root put back), the signatures over the bytes it took. Shared by the provider's
// test and the city of the local homologation service.
#pragma once
#include <regex>
#include <string>

#include "nfse/provider/nfse_provider_base.h"

namespace orvo::nfse::teste::tinus_cidade {

inline const std::string kNsProducao = "http://www.tinus.com.br";
inline const std::string kNsHomologacao = "http://www2.tinus.com.br";

// Each operation of the service and the root of its message.
struct OperacaoTinus {
  TMetodo metodo;
  const char* operacao;
  const char* raiz;
};
inline const OperacaoTinus kOperacoes[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio"},
};

// The message sent in homologation as built: the production host back in its namespace, the root
// "Arg" named `raiz` again.
inline std::string ComoConstruida(const std::string& mensagem, const std::string& raiz) {
  const std::string construida = std::regex_replace(mensagem, std::regex("www2\\.tinus\\.com\\.br"), "www.tinus.com.br");
  return std::regex_replace(construida, std::regex("<(/?)Arg([ >])"), "<$1" + raiz + "$2");
}

}  // namespace orvo::nfse::teste::tinus_cidade
