// The running program's local console as a user's browser reaches it: signed in with the access
// code of the program folder, its test actions pressed with the page's token and the answers the
// page's questions would send.
#pragma once
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// The running program's console, signed in: its address as the program prints it, its access code
// from the program folder given through the sign-in form.
struct SessaoNoConsole {
  explicit SessaoNoConsole(orvo::testing::MonitorProgram& monitor) {
    std::smatch m;
    const std::string saida = monitor.Output();
    if (!std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/"))) return;
    const std::string segredo = orvo::rtl::Trim(orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt"));
    cli = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(m[1].str()));
    cli->set_read_timeout(60, 0);
    auto entrada = cli->Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
    if (!entrada) return;
    const std::string cookie = entrada->get_header_value("Set-Cookie");
    sessao = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  }
  bool Aberta() const { return cli && !sessao.empty(); }

  // The token of that panel's page as it is served now; empty when the page did not answer or
  // holds none.
  std::string Token(const std::string& painel) {
    auto pagina = cli->Get("/painel/" + painel, sessao);
    if (!pagina) return {};
    std::smatch m;
    if (!std::regex_search(pagina->body, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\""))) return {};
    return m[1].str();
  }

  // That panel's page closed with those form fields (already encoded): the server's answer, none
  // when the page or its token did not come.
  httplib::Result Fechar(const std::string& painel, const std::string& campos) {
    const std::string token = Token(painel);
    if (token.empty()) return httplib::Result(nullptr, httplib::Error::Unknown);
    return cli->Post("/painel/" + painel + "/fechar", sessao, "_token=" + token + (campos.empty() ? "" : "&" + campos),
                     "application/x-www-form-urlencoded");
  }

  // The action of that id pressed on the panel's page with those answers, in order: its JSON
  // answer, nullopt when the page or the action did not answer.
  std::optional<std::string> Pressionar(const std::string& acao, const std::vector<std::string>& respostas = {},
                                        const std::string& painel = "pSATECF") {
    const std::string token = Token(painel);
    if (token.empty()) return std::nullopt;
    std::string corpo = "_token=" + token;
    for (const std::string& r : respostas) corpo += "&r=" + httplib::detail::encode_query_param(r);
    auto r = cli->Post("/acao/" + acao, sessao, corpo, "application/x-www-form-urlencoded");
    if (!r) return std::nullopt;
    return r->body;
  }

  // That text typed in the command box of the commands page and sent: the JSON answer, nullopt
  // when the page or the command did not answer.
  std::optional<std::string> Digitar(const std::string& texto) {
    const std::string token = Token("pComandos");
    if (token.empty()) return std::nullopt;
    auto r = cli->Post("/comando", sessao, "_token=" + token + "&texto=" + httplib::detail::encode_query_param(texto),
                       "application/x-www-form-urlencoded");
    if (!r) return std::nullopt;
    return r->body;
  }

  std::unique_ptr<httplib::Client> cli;
  httplib::Headers sessao;
};

// The answer pane after an action: what the action showed, its lines joined by CR LF, without the
// final line break; the body as it came when it holds no answer.
inline std::string PainelDoConsole(const std::optional<std::string>& json) {
  if (!json) return "(sem resposta)";
  const nlohmann::json lido = nlohmann::json::parse(*json, nullptr, false);
  if (lido.is_discarded() || !lido.contains("resposta")) return *json;
  std::string texto = lido["resposta"].get<std::string>();
  while (texto.ends_with("\r\n")) texto.resize(texto.size() - 2);
  return texto;
}

}  // namespace orvo::monitor::teste
