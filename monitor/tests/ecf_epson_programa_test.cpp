// The console's fiscal-printer actions through the monitor program on an Epson printer: the
// stand-in Epson printer on a pseudo-terminal mapped as COM1, the model chosen by its index in
// the settings, the "Leitura X" button answered in the answer pane, the X reading in the printer's
// transcript and the port closed afterwards.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "ecf/epson/epson_test_support.h"
#include "ecf/orvo_ecf.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/scripted_serial_device.h"

namespace orvo::monitor::teste {
namespace {

using orvo::ecf::testing::ImpressoraEpson;
using orvo::testing::MonitorProgram;
using orvo::testing::ScriptedSerialDevice;

// Whether the process holds a descriptor open on the path.
bool ProcessoTemAberto(pid_t pid, const std::string& caminho) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code ec2;
    if (std::filesystem::read_symlink(fd.path(), ec2).string() == caminho) return true;
  }
  return false;
}

TEST(ECFEpsonPrograma, TheConsolesXReadingRunsOnTheEpsonPrinterAndClosesThePort) {
  ScriptedSerialDevice linha;
  ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
  ImpressoraEpson impressora;
  linha.Responder(impressora).Start();
  MonitorProgram monitor;
  monitor.Set("ECF", "MapaPortas", "COM1=" + linha.SlavePath());
  monitor.Set("ECF", "Modelo", std::to_string(static_cast<int>(ecf::ecfEpson)));
  monitor.Set("ECF", "Porta", "0");
  monitor.Set("ECF", "Timeout", "3");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();

  std::smatch m;
  const std::string saida = monitor.Output();
  ASSERT_TRUE(std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/"))) << saida;
  const std::string segredo = orvo::rtl::Trim(orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt"));
  httplib::Client cli("127.0.0.1", std::stoi(m[1].str()));
  cli.set_read_timeout(60, 0);
  auto entrada = cli.Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
  ASSERT_TRUE(entrada);
  const std::string cookie = entrada->get_header_value("Set-Cookie");
  const httplib::Headers sessao = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
  auto pagina = cli.Get("/painel/pSATECF", sessao);
  ASSERT_TRUE(pagina);
  ASSERT_EQ(pagina->status, 200);
  ASSERT_TRUE(std::regex_search(pagina->body, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\"")));
  const std::string token = m[1].str();

  auto acao = cli.Post("/acao/btnLeituraX", sessao, "_token=" + token, "application/x-www-form-urlencoded");
  ASSERT_TRUE(acao);
  ASSERT_EQ(acao->status, 200) << acao->body;
  EXPECT_NE(acao->body.find("\"resposta\":\"OK: Leitura X"), std::string::npos) << acao->body;
  const auto comandos = impressora.Comandos();
  EXPECT_NE(std::find(comandos.begin(), comandos.end(), "0802/0000"), comandos.end());
  EXPECT_EQ(comandos.front(), "0905/0000");
  EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linha.SlavePath()));
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
