// nfse/providers/el/cidade_el204_test_support.h — how an EL city on ABRASF 2.04 takes a request:
// the SOAP action, the ABRASF namespace bound on the envelope, the operation element holding its
// request element, the header and the message each in one CDATA section. Used by EL 2.04's own
// tests and by its city of the local homologation service.
#pragma once
#include <optional>
#include <regex>
#include <string>

#include "nfse/providers/el/nfse_provider_el204.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

// How the city takes an operation: the SOAP action, the namespace on the envelope, the operation
// element holding its request element, the header and the message each in one CDATA section.
inline orvo::testing::ConferenciaDoPedido FormaEL204(const std::string& operacao) {
  return [operacao](const RecordedRequest& r) -> std::string {
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(r);
    if (g.versaoSoap != 11) return "SOAP version " + std::to_string(g.versaoSoap);
    if (g.soapAction != std::optional<std::string>(std::string(kNameSpaceAbrasfEL204) + "/" + operacao) &&
        g.soapAction != std::optional<std::string>("\"" + std::string(kNameSpaceAbrasfEL204) + "/" + operacao + "\""))
      return "SOAP action " + g.soapAction.value_or("(none)");
    bool declarado = false;
    for (const std::string& d : g.declaracoesEnvelope)
      if (d == std::string("xmlns:nfse=\"") + kNameSpaceAbrasfEL204 + "\"") declarado = true;
    if (!declarado) return "nfse not declared on the envelope";
    if (g.elemento != "nfse:" + operacao) return "operation element " + g.elemento;
    return "";
  };
}

// The message of the request: the content of the CDATA of "nfseDadosMsg" inside
// "nfse:<Operation>Request", after a header in CDATA.
inline DesempacotadorProprio MensagemEL204(const std::string& operacao) {
  return [operacao](const RecordedRequest& r, std::string& motivo) -> std::string {
    const std::regex forma("<nfse:" + operacao + "><nfse:" + operacao +
                           "Request><nfseCabecMsg><!\\[CDATA\\[([\\s\\S]*?)\\]\\]></nfseCabecMsg><nfseDadosMsg>"
                           "<!\\[CDATA\\[([\\s\\S]*?)\\]\\]></nfseDadosMsg></nfse:" +
                           operacao + "Request></nfse:" + operacao + ">");
    std::smatch m;
    if (!std::regex_search(r.body, m, forma)) {
      motivo = "not nfse:" + operacao + "/nfse:" + operacao + "Request with header and message in CDATA";
      return "";
    }
    if (m[1].str().find("<versaoDados>2.04</versaoDados>") == std::string::npos) {
      motivo = "header without data version 2.04";
      return "";
    }
    return m[2].str();
  };
}

}  // namespace orvo::nfse::teste
