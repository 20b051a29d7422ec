// monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h — what the own-layout cities of
// cidades_anteriores_proprias_b_test_support.h share: the row a city class describes, its text as
// an XML text node, the city's clock, its SOAP 1.1 fault and its records kept whole.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_homologacao_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {

// The row of the city C (its municipality, name, provider file, example and records folder, as its
// constants give them), started with its records folder and its last requests kept.
template <class C>
LinhaCidadeAnterior LinhaDaCidadeAnterior(const std::string& leiaute, const std::string& esquemas,
                                          const std::string& metodoEnvio) {
  LinhaCidadeAnterior l;
  l.municipio = C::kMunicipio;
  l.nome = C::kNome;
  l.provedor = C::kProvedor;
  l.leiaute = leiaute;
  l.esquemas = esquemas;
  l.exemplo = C::kExemplo;
  l.registros = C::kRegistros;
  l.metodoEnvio = metodoEnvio;
  l.formulario = C::kFormulario;
  l.servir = [](const std::filesystem::path& registros) -> std::unique_ptr<CidadeAnteriorServida> {
    auto servida = std::make_unique<CidadeAnteriorDe<C>>([](C& c) { return c.Url(); }, registros);
    servida->Cidade().sefaz.KeepLastRequests(100);
    return servida;
  };
  return l;
}

// A text as the content of an XML element.
inline std::string EscaparTextoDaCidade(const std::string& t) {
  std::string r;
  for (const char c : t) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
  return r;
}

// Now on the city's clock (Brasília, UTC-3), in the strftime format given.
inline std::string AgoraNaCidade(const char* formato) {
  const std::time_t brasilia = std::time(nullptr) - 3 * 3600;
  std::tm tm{};
  gmtime_r(&brasilia, &tm);
  char texto[32];
  std::strftime(texto, sizeof texto, formato, &tm);
  return texto;
}

// A request the city cannot read: a SOAP 1.1 fault (HTTP 500) with the reason.
inline orvo::testing::CannedResponse FalhaSoap11DaCidade(const std::string& motivo) {
  orvo::testing::CannedResponse falha = orvo::testing::CannedResponse::Text(
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
      "<faultcode>soap:Client</faultcode><faultstring>" + EscaparTextoDaCidade(motivo) +
          "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
      "text/xml; charset=utf-8");
  falha.status = 500;
  falha.reason = "Internal Server Error";
  return falha;
}

// What the city issued, written whole into its records file.
inline void GuardarEmitidasDaCidade(const std::filesystem::path& arquivo,
                                    const std::vector<std::map<std::string, std::string>>& emitidas) {
  std::vector<nfse::teste::RegistroDaCidade> registros;
  for (const auto& e : emitidas) registros.emplace_back(e.begin(), e.end());
  nfse::teste::GravarRegistrosDaCidade(arquivo, registros);
}

}  // namespace orvo::monitor::teste
