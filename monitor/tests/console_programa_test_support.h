// monitor/tests/console_programa_test_support.h — the running program's local web console, signed
// in as its owner, for the program tests that press its actions or look at it during a wait.
#pragma once
#include <httplib.h>

#include <memory>
#include <regex>
#include <string>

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
  std::unique_ptr<httplib::Client> cli;
  httplib::Headers sessao;
};

}  // namespace orvo::monitor::teste
