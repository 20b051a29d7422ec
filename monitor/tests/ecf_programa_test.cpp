// The fiscal printer's port map through the monitor program: the setting "[ECF] MapaPortas",
// read at start, makes the port choice of the settings page offer the mapped port of a
// pseudo-terminal (a stand-in printer's port) among the serial ports that open.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <string>

#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/scripted_serial_device.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::ScriptedSerialDevice;

// The options of the select named `nome` on the page, in order.
std::vector<std::string> Opcoes(const std::string& pagina, const std::string& nome) {
  std::vector<std::string> opcoes;
  const size_t inicio = pagina.find("<select id=\"" + nome + "\"");
  if (inicio == std::string::npos) return opcoes;
  const size_t fim = pagina.find("</select>", inicio);
  const std::string select = pagina.substr(inicio, fim - inicio);
  const std::regex opcao("<option value=\"[^\"]*\"[^>]*>([^<]*)</option>");
  for (std::sregex_iterator i(select.begin(), select.end(), opcao), e; i != e; ++i) opcoes.push_back((*i)[1].str());
  return opcoes;
}

TEST(ECFPrograma, ThePortMapReadAtStartPutsTheMappedPortInThePortChoice) {
  ScriptedSerialDevice impressora;
  ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
  MonitorProgram monitor;
  monitor.Set("ECF", "MapaPortas", "COM1=" + impressora.SlavePath() + ";COM2=/dev/nao-existe-porta-ecf");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  // The console's address as the program prints it; its access code from the program folder,
  // given through the sign-in form.
  std::smatch m;
  const std::string saida = monitor.Output();
  ASSERT_TRUE(std::regex_search(saida, m, std::regex("Console: http://127\\.0\\.0\\.1:([0-9]+)/"))) << saida;
  const std::string segredo = orvo::rtl::Trim(orvo::testing::ReadFileBytes(monitor / "Console_Segredo.txt"));
  httplib::Client cli("127.0.0.1", std::stoi(m[1].str()));
  auto entrada = cli.Post("/entrar", "segredo=" + segredo, "application/x-www-form-urlencoded");
  ASSERT_TRUE(entrada);
  const std::string cookie = entrada->get_header_value("Set-Cookie");
  auto pagina = cli.Get("/painel/pSATECF", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
  ASSERT_TRUE(pagina);
  ASSERT_EQ(pagina->status, 200);
  const std::vector<std::string> portas = Opcoes(pagina->body, "cbxPorta");
  ASSERT_FALSE(portas.empty()) << pagina->body;
  // The mapped port that opens comes first; the one whose path is missing is not offered.
  EXPECT_EQ(portas.front(), "COM1");
  EXPECT_EQ(std::count(portas.begin(), portas.end(), "COM2"), 0);
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
