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
    // Found by plain searches: a pattern over the whole message would recurse once per character
    // (a long description overflowed the service thread's stack under the sanitizers).
    const std::string abre = "<nfse:" + operacao + "><nfse:" + operacao + "Request><nfseCabecMsg><![CDATA[";
    const std::string meio = "]]></nfseCabecMsg><nfseDadosMsg><![CDATA[";
    const std::string fecha = "]]></nfseDadosMsg></nfse:" + operacao + "Request></nfse:" + operacao + ">";
    const size_t inicio = r.body.find(abre);
    const size_t cabecalhoFim = inicio == std::string::npos ? inicio : r.body.find(meio, inicio + abre.size());
    const size_t mensagemFim =
        cabecalhoFim == std::string::npos ? cabecalhoFim : r.body.find(fecha, cabecalhoFim + meio.size());
    if (mensagemFim == std::string::npos) {
      motivo = "not nfse:" + operacao + "/nfse:" + operacao + "Request with header and message in CDATA";
      return "";
    }
    const std::string cabecalho = r.body.substr(inicio + abre.size(), cabecalhoFim - inicio - abre.size());
    if (cabecalho.find("<versaoDados>2.04</versaoDados>") == std::string::npos) {
      motivo = "header without data version 2.04";
      return "";
    }
    return r.body.substr(cabecalhoFim + meio.size(), mensagemFim - cabecalhoFim - meio.size());
  };
}

}  // namespace orvo::nfse::teste
