// The fiscal printer through the monitor program: the setting "[ECF] MapaPortas", read at start,
// makes the port choice of the settings page offer the mapped port of a pseudo-terminal (a stand-in
// printer's port) among the serial ports that open; the console's "Leitura X" runs on the stand-in
// Epson printer mapped as COM1, is answered in the answer pane and leaves the port closed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "ecf/bematech/bematech_test_support.h"
#include "ecf/daruma/daruma_test_support.h"
#include "ecf/epson/epson_test_support.h"
#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/mecaf/mecaf_test_support.h"
#include "ecf/schalter/schalter_test_support.h"
#include "ecf/sweda/sweda_test_support.h"
#include "ecf/swedastx/swedastx_test_support.h"
#include "ecf/urano/urano_test_support.h"
#include "ecf/orvo_ecf.h"
#include "monitor/tests/console_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::ecf::testing::ImpressoraEpson;
using orvo::testing::MonitorProgram;
using orvo::testing::ScriptedSerialDevice;

// Whether the process holds a descriptor open on the path.
// The monitor's fiscal printer: the stand-in on `linha` mapped as COM1, of that model, with that
// time-out in seconds.
void UsarImpressora(MonitorProgram& monitor, const ScriptedSerialDevice& linha, ecf::TOrvoECFModelo modelo,
                    int tempo) {
  monitor.Set("ECF", "MapaPortas", "COM1=" + linha.SlavePath());
  monitor.Set("ECF", "Modelo", std::to_string(static_cast<int>(modelo)));
  monitor.Set("ECF", "Porta", "0");
  monitor.Set("ECF", "Timeout", std::to_string(tempo));
}

// The stand-in answers through `impressora` until `quando` answers true, then hangs up (or falls
// silent with its line up); started.
void FalharQuando(ScriptedSerialDevice& linha, std::function<std::string(const std::string&)> impressora,
                  bool desligada, std::function<bool()> quando) {
  linha.Responder(std::move(impressora));
  if (desligada)
    linha.HangUpWhen(std::move(quando));
  else
    linha.SilenceWhen(std::move(quando));
  linha.Start();
}

bool ProcessoTemAberto(pid_t pid, const std::string& caminho) {
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code ec2;
    if (std::filesystem::read_symlink(fd.path(), ec2).string() == caminho) return true;
  }
  return false;
}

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

// The Bematech library's settings as a user gives them on the console's "S@T / ECF" page: saved in
// section ECF, the two keys scrambled and never shown back; the monitor started again reads them.
TEST(ECFPrograma, TheBematechLibrarySettingsOfTheConsoleAreSavedWithTheKeysScrambled) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  auto pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  ASSERT_NE(pagina->body.find("Bematech: biblioteca dos arquivos da memória fiscal"), std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(pagina->body, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\"")));
  const std::string k1(256, 'A'), k2(256, 'C');
  auto salvo = console.cli->Post("/painel/pSATECF/fechar", console.sessao,
                                 "_token=" + m[1].str() + "&edtArquivoBemafi32=%2Fopt%2Fbema%2Flibbemafi32.so&edtChaveK1=" +
                                     k1 + "&edtChaveK2=" + k2 + "&edtEcfRazaoSocial=LOJA+DE+TESTE&edtEcfCodigoMunicipio=3550308",
                                 "application/x-www-form-urlencoded");
  ASSERT_TRUE(salvo);
  EXPECT_LT(salvo->status, 400) << salvo->body;
  const std::string ini = orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini");
  EXPECT_NE(ini.find("ArquivoBemafi32=/opt/bema/libbemafi32.so\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ChaveK1=crypt:"), std::string::npos) << ini;
  EXPECT_NE(ini.find("EmpresaRazaoSocial=LOJA DE TESTE\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("EmpresaCodigoMunicipio=3550308\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find(k1), std::string::npos);
  EXPECT_EQ(ini.find(k2), std::string::npos);
  // The page never shows a key back.
  pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(pagina->body.find(k1), std::string::npos);
  EXPECT_EQ(monitor.Stop(), "");
}

// A time-out the console's "S@T / ECF" page cannot save (left blank) is refused naming its key, in
// the settings' words, and is not kept: the page's fiscal printer actions run on the settings in
// force (no model chosen), never on the refused field.
TEST(ECFPrograma, ATimeOutOfTheConsoleThatIsNoNumberIsRefusedNamingItsKey) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  auto salvo = console.Fechar("pSATECF", "seTimeOut=");
  ASSERT_TRUE(salvo);
  auto painel = console.cli->Get("/painel/pComandos", console.sessao);
  ASSERT_TRUE(painel);
  EXPECT_NE(painel->body.find("[ECF] Timeout=&quot;&quot;: não é um número inteiro. A configuração em vigor não mudou."),
            std::string::npos)
      << painel->body;
  for (const char* botao : {"btnLeituraX", "btnReducaoZ"}) {
    const std::optional<std::string> resposta = console.Pressionar(botao);
    ASSERT_TRUE(resposta) << botao;
    EXPECT_NE(resposta->find("Modelo não definido"), std::string::npos) << *resposta;
    EXPECT_EQ(resposta->find("is not a valid"), std::string::npos) << *resposta;
  }
  EXPECT_EQ(monitor.Stop(), "");
}

TEST(ECFPrograma, ThePortMapReadAtStartPutsTheMappedPortInThePortChoice) {
  ScriptedSerialDevice impressora;
  ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
  MonitorProgram monitor;
  monitor.Set("ECF", "MapaPortas", "COM1=" + impressora.SlavePath() + ";COM2=/dev/nao-existe-porta-ecf");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  auto pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  ASSERT_EQ(pagina->status, 200);
  const std::vector<std::string> portas = Opcoes(pagina->body, "cbxPorta");
  ASSERT_FALSE(portas.empty()) << pagina->body;
  // The mapped port that opens comes first; the one whose path is missing is not offered.
  EXPECT_EQ(portas.front(), "COM1");
  EXPECT_EQ(std::count(portas.begin(), portas.end(), "COM2"), 0);
  EXPECT_EQ(monitor.Stop(), "");
}

// The option the port choice shows selected: its value and its text.
std::pair<std::string, std::string> PortaSelecionada(const std::string& pagina) {
  const size_t inicio = pagina.find("<select id=\"cbxPorta\"");
  if (inicio == std::string::npos) return {};
  const std::string select = pagina.substr(inicio, pagina.find("</select>", inicio) - inicio);
  std::smatch m;
  if (!std::regex_search(select, m, std::regex("<option value=\"([^\"]*)\" selected>([^<]*)</option>"))) return {};
  return {m[1].str(), m[2].str()};
}

// A shop whose printer is unplugged at this start keeps its saved port: the choice shows it as not
// found, and a save of that page or of any other writes it back unchanged. Only a port the user
// chooses changes it; an index neither found nor saved is refused.
TEST(ECFPrograma, APortNotFoundAtThisStartIsKeptUntilTheUserChoosesAnother) {
  ScriptedSerialDevice impressora;
  ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
  MonitorProgram monitor;
  UsarImpressora(monitor, impressora, ecf::ecfEpson, 3);
  monitor.Set("ECF", "Porta", "70");  // beyond every port a machine offers
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  const auto porta = [&] {
    return orvo::rtl::TMemIniFile((monitor / "Vestrel_DFe.ini").string()).ReadString("ECF", "Porta", "?");
  };
  auto pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(PortaSelecionada(pagina->body), std::make_pair(std::string("70"), std::string("Porta salva nº 70 (não encontrada)")));

  // The page sent back as a browser sends it, with the choice it showed; then another page.
  const std::string modelo = "cbxModelo=" + std::to_string(static_cast<int>(ecf::ecfEpson)) + "&seTimeOut=3";
  auto r = console.Fechar("pSATECF", modelo + "&cbxPorta=70");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  EXPECT_EQ(porta(), "70");
  r = console.Fechar("pConfig", "modo=txt&sedConexoesTCP=4&sedIntervalo=50");
  ASSERT_TRUE(r);
  EXPECT_EQ(porta(), "70");
  pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(PortaSelecionada(pagina->body).first, "70");

  const std::string antes = orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini");
  r = console.Fechar("pSATECF", modelo + "&cbxPorta=71");
  ASSERT_TRUE(r);
  EXPECT_EQ(orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini"), antes);

  r = console.Fechar("pSATECF", modelo + "&cbxPorta=0");
  ASSERT_TRUE(r);
  EXPECT_EQ(porta(), "0");
  pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  EXPECT_EQ(PortaSelecionada(pagina->body), std::make_pair(std::string("0"), std::string("COM1")));
  EXPECT_EQ(monitor.Stop(), "");
}

TEST(ECFPrograma, TheConsolesXReadingRunsOnTheEpsonPrinterAndClosesThePort) {
  ScriptedSerialDevice linha;
  ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
  ImpressoraEpson impressora;
  linha.Responder(impressora).Start();
  MonitorProgram monitor;
  UsarImpressora(monitor, linha, ecf::ecfEpson, 3);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  auto pagina = console.cli->Get("/painel/pSATECF", console.sessao);
  ASSERT_TRUE(pagina);
  ASSERT_EQ(pagina->status, 200);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(pagina->body, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\"")));

  auto acao = console.cli->Post("/acao/btnLeituraX", console.sessao, "_token=" + m[1].str(),
                                "application/x-www-form-urlencoded");
  ASSERT_TRUE(acao);
  ASSERT_EQ(acao->status, 200) << acao->body;
  EXPECT_NE(acao->body.find("\"resposta\":\"OK: Leitura X"), std::string::npos) << acao->body;
  const auto comandos = impressora.Comandos();
  ASSERT_FALSE(comandos.empty());
  EXPECT_EQ(comandos.front(), "0905/0000");  // the Epson driver's first question
  EXPECT_NE(std::find(comandos.begin(), comandos.end(), "0802/0000"), comandos.end());
  EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linha.SlavePath()));
  EXPECT_EQ(monitor.Stop(), "");
}

// The same reading on the Schalter, Mecaf, Urano, FiscNET and Sweda STX printers: each driver activates on
// its stand-in, sends its own X-reading command and leaves the port closed.
TEST(ECFPrograma, TheConsolesXReadingRunsOnTheSchalterMecafAndUranoPrinters) {
  ecf::testing::ImpressoraSchalter schalter;
  ecf::testing::ImpressoraMecaf mecaf;
  ecf::testing::ImpressoraUrano urano;
  ecf::testing::ImpressoraFiscNET fiscnet;
  ecf::testing::ImpressoraSwedaSTX swedastx;
  const struct {
    ecf::TOrvoECFModelo modelo;
    std::function<std::string(const std::string&)> responder;
    std::function<std::vector<std::string>()> comandos;
    std::string leituraX;
  } casos[] = {
      {ecf::ecfSchalter, schalter, [&] { return schalter.Comandos(); }, "\x14" + std::string(8, ' ')},
      {ecf::ecfMecaf, mecaf, [&] { return mecaf.Comandos(); }, "150"},
      {ecf::ecfUrano, urano, [&] { return urano.Comandos(); }, "110XXXXX"},
      {ecf::ecfFiscNET, fiscnet, [&] { return fiscnet.Nomes(); }, "EmiteLeituraX"},
      {ecf::ecfSwedaSTX, swedastx, [&] { return swedastx.Comandos(); }, "15"},
  };
  for (const auto& c : casos) {
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    linha.Responder(c.responder).Start();
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, c.modelo, 3);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    const std::string token = console.Token("pSATECF");
    ASSERT_FALSE(token.empty());
    auto acao = console.cli->Post("/acao/btnLeituraX", console.sessao, "_token=" + token,
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(acao);
    ASSERT_EQ(acao->status, 200) << acao->body;
    EXPECT_NE(acao->body.find("\"resposta\":\"OK: Leitura X"), std::string::npos) << c.leituraX << acao->body;
    const auto comandos = c.comandos();
    EXPECT_NE(std::find(comandos.begin(), comandos.end(), c.leituraX), comandos.end()) << c.leituraX;
    EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linha.SlavePath())) << c.leituraX;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A Daruma printer whose answer does not read: the console's action answers the unreadable reply
// naming the field, never "OK". The X reading's reply without its error code says nothing of the
// reading; the Z reduction, dated by the printer's clock, is never done at midnight of the day
// when the clock answers a time of no day (25:30).
TEST(ECFPrograma, TheConsolesActionsOnADarumaPrinterAreNoSuccessWhenItsAnswerDoesNotRead) {
  const struct {
    const char* botao;
    std::function<void(ecf::testing::ImpressoraDaruma&)> preparar;
    const char* ok;
    std::vector<std::string> esperados;
  } casos[] = {
      {"btnLeituraX", [](auto& d) { d.RespostaBruta(std::string{'\x1C', 'F', '\xEB', '0'}, ""); }, "OK: Leitura X",
       {"Campo CodigoErro com conte"}},
      {"btnReducaoZ", [](auto& d) { d.Registrador(66, "15122026253045"); }, "OK: Redução Z",
       {"Campo DataHora com conte", "253045"}},
  };
  for (const auto& c : casos) {
    ecf::testing::ImpressoraDaruma daruma(ecf::testing::FamiliaDaruma::MFD);
    c.preparar(daruma);
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    linha.Responder(daruma).Start();
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, ecf::ecfDaruma, 3);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    const std::optional<std::string> resposta = console.Pressionar(c.botao);
    ASSERT_TRUE(resposta) << c.botao;
    EXPECT_EQ(resposta->find(c.ok), std::string::npos) << *resposta;
    for (const std::string& e : c.esperados) EXPECT_NE(resposta->find(e), std::string::npos) << *resposta;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A Quattro or Sweda printer whose status record comes without its "!" mark when the console's
// "Cancela Ultimo Cupom" asks what is still open: the action answers the unreadable reply naming
// the field, never "OK: Cupom Cancelado" (a payment or report left open is no coupon cancelled).
TEST(ECFPrograma, TheConsolesCancellationOnQuattroAndSwedaIsNoSuccessWhenTheStatusHasNoMark) {
  const std::string semMarca = ".+0003 SEM MARCA}";
  // A Quattro printer that cancels the coupon; its other registers answer in their shape.
  auto quattro = [&](const std::string& c) -> std::string {
    if (c == "5604") return ".+0401.00}";
    if (c == "28") return semMarca;
    if (c == "5605") return ".+05N}";
    if (c == "5606") return ".+06NN}";
    if (c == "5608") return ".+08NN}";
    if (c == "23") return ".+0000}";  // the print is over
    return ".+0001}";
  };
  ecf::testing::SwedaModelo sweda;
  sweda.fila["28"].push_back(semMarca);
  const struct {
    ecf::TOrvoECFModelo modelo;
    std::function<std::string(const std::string&)> dialeto;
    const char* campo;
  } casos[] = {
      {ecf::ecfQuattro, quattro, "Campo Estado com conte"},
      {ecf::ecfSweda, [&](const std::string& c) { return sweda.Responder(c); }, "Campo FechaRelatorio com conte"},
  };
  for (const auto& c : casos) {
    ecf::testing::ImpressoraEscPonto impressora;
    impressora.Dialeto = c.dialeto;
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    linha.Responder(impressora.Responder()).Start();
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, c.modelo, 3);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    const std::optional<std::string> resposta = console.Pressionar("Button3");
    ASSERT_TRUE(resposta) << c.campo;
    EXPECT_EQ(resposta->find("OK: Cupom Cancelado"), std::string::npos) << *resposta;
    EXPECT_NE(resposta->find(c.campo), std::string::npos) << *resposta;
    EXPECT_NE(resposta->find("SEM MARCA"), std::string::npos) << *resposta;
    const auto comandos = impressora.Comandos();
    EXPECT_NE(std::find(comandos.begin(), comandos.end(), "05"), comandos.end()) << c.campo;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The console's action of that id, pressed with the page's token; its answer (nullopt when the
// connection ended without one).
std::optional<std::string> Pressionar(SessaoNoConsole& console, const std::string& acao) {
  return console.Pressionar(acao);
}

// Whether one of the commands the Epson stand-in took sells an item.
bool VendeuItem(ImpressoraEpson& impressora) {
  for (const std::string& c : impressora.Comandos())
    if (c.rfind("0A02", 0) == 0 || c.rfind("0A12", 0) == 0) return true;
  return false;
}

// A printer that fails in the middle of the console's card-payment test (when the item is sent):
// unplugged (its line hung up), the action answers the printer's error long before the printer's
// time-out and the monitor answers the next command; gone silent, the command file is answered
// while the action waits for the printer, and a stop request ends the monitor during that wait.
// The TEF-dial manager of the test support answers in the program folder's "C".
TEST(ECFPrograma, APrinterThatFailsMidCouponNeitherFreezesTheMonitorNorHoldsItsStop) {
  constexpr int kTempoLimite = 60;
  for (const bool desligada : {true, false}) {
    SCOPED_TRACE(desligada ? "hung up" : "silent");
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    ImpressoraEpson impressora;
    std::atomic<bool> falhou{false};
    auto quando = [&] { return falhou = VendeuItem(impressora); };
    FalharQuando(linha, impressora, desligada, quando);
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, ecf::ecfEpson, kTempoLimite);
    monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "C", {});
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    console.cli->set_read_timeout(2 * kTempoLimite, 0);

    const auto inicio = std::chrono::steady_clock::now();
    auto acao = std::async(std::launch::async, [&] { return Pressionar(console, "btnTef"); });
    while (!falhou && acao.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    }
    ASSERT_TRUE(falhou) << (acao.valid() ? acao.get().value_or("(sem resposta)") : "") << linha.Transcript();
    if (desligada) {
      const std::optional<std::string> resposta = acao.get();
      ASSERT_TRUE(resposta);
      EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(kTempoLimite / 2)) << *resposta;
      EXPECT_NE(resposta->find("\"status\":\"Exception\""), std::string::npos) << *resposta;
      EXPECT_EQ(resposta->find("OK: "), std::string::npos) << *resposta;
      EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
      EXPECT_EQ(monitor.Stop(), "");
      continue;
    }
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    EXPECT_NE(acao.wait_for(std::chrono::milliseconds(0)), std::future_status::ready);
    kill(monitor.Pid(), SIGTERM);
    const int status = monitor.WaitForExit(std::chrono::seconds(20));
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
    if (status < 0) monitor.Kill();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(kTempoLimite));
    acao.wait();
  }
}

// A monitor started without a fiscal printer or card payments (only the port map set) takes both
// when its settings name them later: the settings read by "NFE.LerIni" choose the Epson printer,
// its port and the card payments' exchange folder, and the console's card-payment test is approved
// on the printer through the manager in that folder, then the console's X reading runs on it.
TEST(ECFPrograma, APrinterAndCardPaymentsNamedAfterTheStartRunWithTheSettingsReadThen) {
  ScriptedSerialDevice linha;
  ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
  ImpressoraEpson impressora;
  linha.Responder(impressora).Start();
  MonitorProgram monitor;
  monitor.Set("ECF", "MapaPortas", "COM1=" + linha.SlavePath());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linha.SlavePath()));
  EXPECT_FALSE(std::filesystem::exists(monitor / "TEF"));

  UsarImpressora(monitor, linha, ecf::ecfEpson, 10);
  monitor.Set("SAT", "TEFPasta", (monitor / "troca").string());
  monitor.WriteSettings();
  EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
  monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "troca", {});
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);

  const std::optional<std::string> resposta = Pressionar(console, "btnTef");
  ASSERT_TRUE(resposta);
  EXPECT_NE(resposta->find("OK: TEF aprovado - Rede: REDECARD NSU: 100001"), std::string::npos) << *resposta;
  const auto transacoes = gerenciador.Transacoes();
  ASSERT_EQ(transacoes.size(), 1u);
  EXPECT_EQ(transacoes[0].estado, "confirmada");
  EXPECT_TRUE(VendeuItem(impressora));

  const std::optional<std::string> leitura = Pressionar(console, "btnLeituraX");
  ASSERT_TRUE(leitura);
  EXPECT_NE(leitura->find("\"resposta\":\"OK: Leitura X"), std::string::npos) << *leitura;
  const auto comandos = impressora.Comandos();
  EXPECT_NE(std::find(comandos.begin(), comandos.end(), "0802/0000"), comandos.end());
  EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linha.SlavePath()));
  EXPECT_EQ(monitor.Stop(), "");
}

// A printer that answers every frame with bytes that make no reply of its (another protocol, a
// wrong speed) did answer: the console's X reading on the Bematech driver is refused as an
// unreadable reply showing what came, not as a printer that does not answer.
TEST(ECFPrograma, APrinterAnsweringGarbageIsAnUnreadableReplyNotASilentPrinter) {
  ScriptedSerialDevice linha;
  ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
  linha.Responder([](const std::string&) { return std::string("\x06zz9\x15garbage"); }).Start();
  MonitorProgram monitor;
  UsarImpressora(monitor, linha, ecf::ecfBematech, 1);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);
  const std::optional<std::string> leitura = console.Pressionar("btnLeituraX");
  ASSERT_TRUE(leitura);
  EXPECT_EQ(leitura->find("OK: Leitura X"), std::string::npos) << *leitura;
  EXPECT_EQ(leitura->find("não está respondendo"), std::string::npos) << *leitura;
  EXPECT_NE(leitura->find("Resposta da impressora ilegível: a impressora Bematech enviou \\\"zz9[NAK]garbage\\\""),
            std::string::npos)
      << *leitura;
  EXPECT_EQ(monitor.Stop(), "");
  linha.Finish();
}

// The port map is taken by every load of the settings: a monitor started without a map (and
// without a printer) drives the printer on the mapped stand-in once the map is written and
// "NFE.LerIni" read; a map changed again moves the printer to the other stand-in, and the first
// one receives nothing more.
TEST(ECFPrograma, APortMapChangedAndReadAgainIsThePathThePrinterIsDrivenOn) {
  ScriptedSerialDevice linhas[2];
  ImpressoraEpson impressoras[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(linhas[i].SlavePath().empty()) << linhas[i].Error();
    linhas[i].Responder(impressoras[i]).Start();
  }
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);
  size_t comandos_da_primeira = 0;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("map to stand-in " + std::to_string(i));
    UsarImpressora(monitor, linhas[i], ecf::ecfEpson, 3);
    monitor.WriteSettings();
    EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
    const std::optional<std::string> leitura = console.Pressionar("btnLeituraX");
    ASSERT_TRUE(leitura);
    EXPECT_NE(leitura->find("\"resposta\":\"OK: Leitura X"), std::string::npos) << *leitura;
    const auto comandos = impressoras[i].Comandos();
    EXPECT_NE(std::find(comandos.begin(), comandos.end(), "0802/0000"), comandos.end());
    EXPECT_FALSE(ProcessoTemAberto(monitor.Pid(), linhas[i].SlavePath()));
    if (i == 0) comandos_da_primeira = comandos.size();
  }
  EXPECT_EQ(impressoras[0].Comandos().size(), comandos_da_primeira) << "the old path got frames after the reload";
  EXPECT_EQ(monitor.Stop(), "");
}

// The console's card-payment test on the Epson stand-in, which answers every command, with a
// time-out of 10 seconds; the card manager is the test's own.
class ECFCartaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    FalharQuando(linha, impressora, false, [] { return false; });
    UsarImpressora(monitor, linha, ecf::ecfEpson, 10);
  }
  ScriptedSerialDevice linha;
  ImpressoraEpson impressora;
  MonitorProgram monitor;
};

// The console's card-payment test whose manager answers an amount that does not read: the action
// answers the failure naming the field and its text, the card is undone at the manager (never
// confirmed) and the receipt is cancelled, so the printer takes the next sale.
TEST_F(ECFCartaoPrograma, ACardReplyWhoseAmountDoesNotReadIsUndoneAndAnswersTheField) {
  monitor::teste::GerenciadorTEFArquivos::Roteiro roteiro;
  monitor::teste::GerenciadorTEFArquivos::Passo passo;
  passo.camposAlterados = {{"003-000", "33O0"}};
  roteiro.passos = {passo};
  monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "C", roteiro);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);

  const std::optional<std::string> resposta = Pressionar(console, "btnTef");
  ASSERT_TRUE(resposta);
  EXPECT_NE(resposta->find("\"status\":\"Exception\""), std::string::npos) << *resposta;
  EXPECT_NE(resposta->find("Campo 003-000 com conte"), std::string::npos) << *resposta;
  EXPECT_NE(resposta->find("33O0"), std::string::npos) << *resposta;
  EXPECT_NE(resposta->find("Cupom cancelado."), std::string::npos) << *resposta;
  // The action's failure follows no command in the log: its line is dated.
  EXPECT_TRUE(std::regex_search(Texto(monitor.Log()), std::regex("[0-9/]+ [0-9:]+ - Exception: TEF não aprovado")))
      << Texto(monitor.Log());
  const auto transacoes = gerenciador.Transacoes();
  ASSERT_EQ(transacoes.size(), 1u);
  EXPECT_EQ(transacoes[0].estado, "desfeita");
  const std::vector<std::string> headers = gerenciador.Headers();
  EXPECT_EQ(std::count(headers.begin(), headers.end(), "CNF"), 0);
  EXPECT_TRUE(gerenciador.Recusados().empty());
  EXPECT_EQ(monitor.Stop(), "");
}

// An answer the card-payment guide quotes after `apresentacao` ("it answers", "the answer is"), as a
// pattern: "…" stands for the manager's network and NSU.
std::regex RespostaDoGuiaDeCartao(const std::string& apresentacao, const std::string& inicio) {
  std::string guia = orvo::testing::ReadFileBytes(orvo::testing::SourceDir() / "docs" / "guides" / "card-payment.md");
  guia = std::regex_replace(guia, std::regex("\\s*\n\\s*"), " ");
  const std::string procurado = apresentacao + " \"" + inicio;
  const size_t p = guia.find(procurado);
  EXPECT_NE(p, std::string::npos) << procurado;
  if (p == std::string::npos) return std::regex("$^");
  const size_t de = p + apresentacao.size() + 2;
  const std::string citado = guia.substr(de, guia.find('"', de) - de);
  std::string padrao;
  for (size_t i = 0; i < citado.size(); ++i) {
    if (citado.compare(i, 3, "…") == 0) {
      padrao += "[^ ()]+";
      i += 2;
    } else {
      if (std::string("\\^$.|?*+()[]{}").find(citado[i]) != std::string::npos) padrao += '\\';
      padrao += citado[i];
    }
  }
  return std::regex(padrao);
}

// The console's card-payment test with a manager that approves, then "Cancela Ultimo Cupom", answer
// what the card-payment guide says: the approval with the card's network and NSU, then the coupon
// cancelled (the card's voucher reversed first) with the card's cancellation; each a line of the
// answer pane.
TEST_F(ECFCartaoPrograma, TheCardTestAndItsCancellationAnswerWhatTheGuideSays) {
  monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "C", {});
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);
  // Whether a line of the answer pane, as the action's JSON carries it ("\r\n" between the
  // lines), is like the guide's.
  const auto NoPainel = [](const std::optional<std::string>& resposta, const std::regex& guia) {
    std::smatch m;
    static const std::regex cadeia("\"resposta\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    if (!resposta || !std::regex_search(*resposta, m, cadeia)) return false;
    const std::string painel = m.str(1);
    for (size_t i = 0; i <= painel.size();) {
      size_t f = painel.find("\\r\\n", i);
      if (f == std::string::npos) f = painel.size();
      if (std::regex_match(painel.substr(i, f - i), guia)) return true;
      i = f + 4;
    }
    return false;
  };
  const std::optional<std::string> aprovada = Pressionar(console, "btnTef");
  EXPECT_TRUE(NoPainel(aprovada, RespostaDoGuiaDeCartao("Otherwise it answers", "OK: TEF aprovado")))
      << aprovada.value_or("");
  const std::optional<std::string> cancelada = Pressionar(console, "Button3");
  EXPECT_TRUE(NoPainel(cancelada, RespostaDoGuiaDeCartao("the answer is", "OK: Cupom Cancelado")))
      << cancelada.value_or("") << linha.Transcript();
  // The cancellation's own confirmation is told with the amount of the card it cancelled.
  EXPECT_EQ(PainelDoConsole(cancelada).find("Valor: 0,00"), std::string::npos) << PainelDoConsole(cancelada);
  EXPECT_EQ(monitor.Stop(), "");
}

// A card left by a run killed between the manager's approval and its confirmation (the printer fell
// silent on the payment): after "Cancela Ultimo Cupom" the next start's "TEF" undoes the
// old card at the manager and then charges its own, and answers that card's approval, its NSU
// named, with the old card's undoing on a line of its own; no exception.
TEST(ECFPrograma, TheTEFPressAfterAKilledRunAnswersItsOwnCardAndTellsTheOldOneApart) {
  ImpressoraEpson impressora;
  MonitorProgram monitor;
  monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "C", {});
  const auto Pendente = [&] {
    const auto t = gerenciador.Transacoes();
    return !t.empty() && t[0].estado == "pendente";
  };
  {
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    FalharQuando(linha, impressora, false, Pendente);
    UsarImpressora(monitor, linha, ecf::ecfEpson, 10);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    auto acao = std::async(std::launch::async, [&] { return Pressionar(console, "btnTef"); });
    for (int i = 0; i < 3000 && !Pendente(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Pendente()) << linha.Transcript();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the approval read and kept
    monitor.Kill();
    acao.wait();
  }
  ScriptedSerialDevice linha;
  ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
  linha.Responder(impressora).Start();
  UsarImpressora(monitor, linha, ecf::ecfEpson, 10);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(60, 0);
  const std::string velha = "Rede: REDECARD NSU: 100001";

  const std::optional<std::string> cancelada = Pressionar(console, "Button3");
  EXPECT_EQ(PainelDoConsole(cancelada), "OK: Cupom Cancelado") << cancelada.value_or("");
  const std::optional<std::string> resposta = Pressionar(console, "btnTef");
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->find("\"status\":\"Exception\""), std::string::npos) << *resposta;
  const std::string painel = PainelDoConsole(resposta);
  EXPECT_NE(painel.find("\r\nOK: TEF aprovado - Rede: REDECARD NSU: 100002"), std::string::npos) << painel;
  EXPECT_NE(painel.find("TEF: Transação TEF pendente desfeita - " + velha +
                        " Valor: 33,00: esse cartão não foi cobrado\r\n"),
            std::string::npos)
      << painel;
  EXPECT_EQ(painel.find("o cartão não foi cobrado"), std::string::npos) << painel;
  // The log has the old card's undoing dated, as every card-payment line.
  EXPECT_TRUE(std::regex_search(Texto(monitor.Log()),
                                std::regex("[0-9/]+ [0-9:]+ - TEF: Transação TEF pendente desfeita - " + velha)))
      << Texto(monitor.Log());
  std::vector<std::string> diario;
  for (const std::string& h : gerenciador.Headers())
    if (h != "ATV") diario.push_back(h);
  EXPECT_EQ(diario, (std::vector<std::string>{"CRT", "NCN", "CRT", "CNF"}));
  const auto transacoes = gerenciador.Transacoes();
  ASSERT_EQ(transacoes.size(), 2u);
  EXPECT_EQ(transacoes[0].estado, "desfeita");
  EXPECT_EQ(transacoes[1].estado, "confirmada");
  EXPECT_EQ(monitor.Stop(), "");
}

// A Bematech printer that never answers (its line up, nothing sent back) is asked three times in
// each of its two framings, each try waited for its time-out and no longer: the X reading fails as
// not answering after six time-outs.
TEST(ECFPrograma, ASilentPrinterIsWaitedForItsTimeOutOnEachTryOnly) {
  for (const int tempo : {1, 2}) {
    SCOPED_TRACE(tempo);
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    linha.Responder([](const std::string&) { return std::string(); }).Start();
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, ecf::ecfBematech, tempo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    const auto inicio = std::chrono::steady_clock::now();
    const std::optional<std::string> resposta = Pressionar(console, "btnLeituraX");
    const auto gasto = std::chrono::steady_clock::now() - inicio;
    ASSERT_TRUE(resposta);
    EXPECT_NE(resposta->find("Impressora Bematech não responde (ACK = 0)"), std::string::npos) << *resposta;
    const std::string transcricao = linha.Transcript();
    size_t tentativas = 0;
    for (size_t p = transcricao.find("-> "); p != std::string::npos; p = transcricao.find("-> ", p + 3)) ++tentativas;
    EXPECT_EQ(tentativas, 6u) << transcricao;
    EXPECT_GE(gasto, std::chrono::seconds(6 * tempo));
    EXPECT_LT(gasto, std::chrono::seconds(6 * tempo + 3));
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A Bematech printer that answers the X reading and then never tells the print ended (silent,
// or its line hung up): a stop request during that wait ends the monitor at once, and a hang-up
// ends the action at once with the port's error, both long before the reading's 20 s.
TEST(ECFPrograma, TheEndOfPrintWaitEndsAtAStopAndAtAHangUp) {
  for (const bool desligada : {false, true}) {
    SCOPED_TRACE(desligada ? "hung up" : "silent");
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    ecf::testing::ImpressoraBematech impressora;
    std::atomic<bool> imprimindo{false};
    // True from the first status request after the X reading: the driver waits for the print.
    auto quando = [&] {
      const std::vector<std::string> r = impressora.Recebidos();
      const auto x = std::find_if(r.begin(), r.end(), [](const std::string& c) { return c.substr(1) == "\x06"; });
      return imprimindo = (x != r.end() && x + 1 != r.end());
    };
    FalharQuando(linha, impressora, desligada, quando);
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, ecf::ecfBematech, 3);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    auto acao = std::async(std::launch::async, [&] { return Pressionar(console, "btnLeituraX"); });
    for (int i = 0; i < 18000 && !imprimindo; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(imprimindo) << linha.Transcript();
    const auto inicio = std::chrono::steady_clock::now();
    if (desligada) {
      const std::optional<std::string> resposta = acao.get();
      ASSERT_TRUE(resposta);
      EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
      EXPECT_NE(resposta->find("a porta COM1"), std::string::npos) << *resposta;
      EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
      EXPECT_EQ(monitor.Stop(), "");
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(monitor.Pid(), SIGTERM);
    const int status = monitor.WaitForExit(std::chrono::seconds(30));
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
    if (status < 0) monitor.Kill();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    // The stop is told as the stop, not as the port's cancelled read.
    const std::optional<std::string> resposta = acao.get();
    ASSERT_TRUE(resposta);
    EXPECT_NE(resposta->find("Espera pela impressora Bematech interrompida: o monitor está sendo encerrado"),
              std::string::npos)
        << *resposta;
    EXPECT_EQ(resposta->find("operação cancelada"), std::string::npos) << *resposta;
  }
}

// Settings loaded while a console printer action waits for a Bematech that fell silent on the X
// reading: "NFE.LerIni" from one terminal and a save on the console are answered at once, and so
// are another terminal and a console page meanwhile; the model, port and time-out they name reach
// the printer when the action is over, so the next X reading runs on the Epson they chose.
TEST(ECFPrograma, ASettingsLoadWhileAPrinterActionWaitsIsAnsweredAtOnceAndTakenByTheNextAction) {
  ScriptedSerialDevice bematech, epson;
  ASSERT_FALSE(bematech.SlavePath().empty()) << bematech.Error();
  ASSERT_FALSE(epson.SlavePath().empty()) << epson.Error();
  ecf::testing::ImpressoraBematech silenciosa;
  std::atomic<bool> viu_x{false}, desligar{false};
  // Silent from the X reading on, until the test unplugs it.
  bematech.Responder([&](const std::string& recebido) {
    const std::string resposta = silenciosa(recebido);
    const std::vector<std::string> r = silenciosa.Recebidos();
    if (std::any_of(r.begin(), r.end(), [](const std::string& c) { return c.substr(1) == "\x06"; })) viu_x = true;
    return viu_x ? std::string() : resposta;
  });
  bematech.HangUpWhen([&] { return desligar.load(); });
  bematech.Start();
  ImpressoraEpson impressora;
  epson.Responder(impressora).Start();
  MonitorProgram monitor;
  UsarImpressora(monitor, bematech, ecf::ecfBematech, 2);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  console.cli->set_read_timeout(180, 0);
  SessaoNoConsole outro_console(monitor);
  ASSERT_TRUE(outro_console.Aberta());

  auto acao = std::async(std::launch::async, [&] { return console.Pressionar("btnLeituraX"); });
  for (int i = 0; i < 3000 && !viu_x; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(viu_x) << bematech.Transcript();

  // Each answered within 1 s while the reading waits.
  const auto EmUmSegundo = [](const char* o_que, const std::function<void()>& pedir) {
    const auto inicio = std::chrono::steady_clock::now();
    pedir();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1)) << o_que;
  };
  UsarImpressora(monitor, epson, ecf::ecfEpson, 3);
  monitor.WriteSettings();
  EmUmSegundo("NFE.LerIni", [&] { EXPECT_EQ(monitor.Command("NFE.LerIni", "_2").Answer, "OK: \r\n"); });
  EmUmSegundo("NFE.Ativo", [&] { EXPECT_EQ(monitor.Command("NFE.Ativo", "_3").Answer, "OK: Ativo\r\n"); });
  EmUmSegundo("console page", [&] {
    const auto pagina = outro_console.cli->Get("/painel/pComandos", outro_console.sessao);
    ASSERT_TRUE(pagina);
    EXPECT_EQ(pagina->status, 200);
  });
  EmUmSegundo("console save", [&] {
    const auto gravado = outro_console.Fechar("pSATECF", "seTimeOut=3");
    ASSERT_TRUE(gravado);
    EXPECT_EQ(gravado->status, 303);
  });
  EXPECT_NE(acao.wait_for(std::chrono::milliseconds(0)), std::future_status::ready) << "the reading ended early";

  desligar = true;
  const std::optional<std::string> leitura = acao.get();
  ASSERT_TRUE(leitura);
  EXPECT_EQ(leitura->find("OK: Leitura X"), std::string::npos) << *leitura;
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");

  // The next action: the Epson the loaded settings chose, on its port.
  const std::optional<std::string> seguinte = console.Pressionar("btnLeituraX");
  ASSERT_TRUE(seguinte);
  EXPECT_NE(seguinte->find("\"resposta\":\"OK: Leitura X"), std::string::npos) << *seguinte;
  const auto comandos = impressora.Comandos();
  EXPECT_NE(std::find(comandos.begin(), comandos.end(), "0802/0000"), comandos.end());
  EXPECT_EQ(monitor.Stop(), "");
}

// An Epson printer that acknowledges and then sends without ever ending its reply, or answers its
// "still working" frame every half second for ever, is cut off at the reply's ceiling (ten times
// the time-out), with the monitor's memory flat meanwhile.
// The margin over the monitor's resident memory before the wait. Under AddressSanitizer freed
// blocks stay in its quarantine (capped for the monitor at kQuarentenaMiB by the test) and shadow
// memory grows with them, so the margin adds both.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kQuarentenaMiB = 16;
constexpr long kFolgaDeMemoriaKiB = (10 + kQuarentenaMiB + 8) * 1024;
#else
constexpr long kFolgaDeMemoriaKiB = 10 * 1024;
#endif

TEST(ECFPrograma, APrinterThatKeepsSendingOrStaysBusyIsCutOffAtTheCeilingWithFlatMemory) {
  // Once the monitor has let the line go, what the stand-in still sends is read away, so that it
  // can end (destroyed after the stand-in).
  struct Escoadouro {
    std::atomic<bool> fim{false};
    std::thread leitor;
    void Iniciar(const std::string& porta) {
      leitor = std::thread([this, porta] {
        const int fd = ::open(porta.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        char buf[4096];
        while (!fim) {
          if (fd < 0 || ::read(fd, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd >= 0) ::close(fd);
      });
    }
    ~Escoadouro() {
      fim = true;
      if (leitor.joinable()) leitor.join();
    }
  };
  constexpr int kTempoLimite = 1;  // [ECF] Timeout: the ceiling is 10 s
  struct {
    const char* nome;
    std::string bytes;  // sent again and again, `pausa` ms apart
    int pausa;
  } casos[] = {
      // Start-of-text bytes only: taken for the acknowledgement, then for a reply that never ends.
      {"stream", std::string(4096, '\x02'), 50},
      // The printer's intermediate answer ("still working"), each one whole and checked.
      {"busy", std::string("\x02\x80\x03", 3) + "0085", 500},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Escoadouro escoadouro;
    ScriptedSerialDevice linha;
    ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
    linha.Reply(c.bytes).Pause(c.pausa).RepeatForever();
    linha.Start();
    MonitorProgram monitor;
    UsarImpressora(monitor, linha, ecf::ecfEpson, kTempoLimite);
#if defined(__SANITIZE_ADDRESS__)
    const char* opcoes = std::getenv("ASAN_OPTIONS");
    monitor.SetEnvironment("ASAN_OPTIONS", std::string(opcoes && *opcoes ? std::string(opcoes) + ":" : "") +
                                               "quarantine_size_mb=" + std::to_string(kQuarentenaMiB));
#endif
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    SessaoNoConsole console(monitor);
    ASSERT_TRUE(console.Aberta()) << monitor.Output();
    console.cli->set_read_timeout(180, 0);
    const long antes = MemoriaResidenteKiB(monitor.Pid());
    long pico = antes;
    const auto inicio = std::chrono::steady_clock::now();
    auto acao = std::async(std::launch::async, [&] { return Pressionar(console, "btnLeituraX"); });
    while (acao.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready)
      pico = std::max(pico, MemoriaResidenteKiB(monitor.Pid()));
    const auto tempo = std::chrono::steady_clock::now() - inicio;
    const std::optional<std::string> resposta = acao.get();
    ASSERT_TRUE(resposta);
    EXPECT_EQ(resposta->find("OK: Leitura X"), std::string::npos) << *resposta;
    EXPECT_NE(resposta->find("não está respondendo"), std::string::npos) << *resposta;
    // The ceiling, and not much more: one wait of the reading, cut at ten times its time-out.
    EXPECT_GE(tempo, std::chrono::seconds(10 * kTempoLimite)) << *resposta;
    EXPECT_LT(tempo, std::chrono::seconds(3 * 10 * kTempoLimite)) << *resposta;
    EXPECT_LT(pico - antes, kFolgaDeMemoriaKiB) << "KiB before " << antes << ", at the peak " << pico;
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    EXPECT_EQ(monitor.Stop(), "");
    escoadouro.Iniciar(linha.SlavePath());
    std::cerr << c.nome << ": cut off after " << std::chrono::duration_cast<std::chrono::milliseconds>(tempo).count()
              << " ms; resident memory " << antes << " KiB before, " << pico << " KiB at the peak: " << *resposta << "\n";
  }
}

// How long each printer command a shop meets holds its console action when the printer falls silent
// on that command (its line up, nothing sent back), through the program: the figures of
// docs/devices.md. A measurement, not a check: run it on demand with
//   build/monitor/orvo_monitor_program_tests --gtest_also_run_disabled_tests --gtest_filter='ECFMedidas.*'
TEST(ECFMedidas, DISABLED_HowLongEachPrinterCommandWaitsForASilentPrinter) {
  struct {
    const char* nome;
    ecf::TOrvoECFModelo modelo;
    const char* acao;
    // The Bematech command (its first byte) or the Epson one (its code) the printer falls silent on.
    std::string comando;
  } casos[] = {
      {"Bematech, X reading", ecf::ecfBematech, "btnLeituraX", "\x06"},
      {"Bematech, Z reading", ecf::ecfBematech, "btnReducaoZ", "\x05"},
      {"Bematech, coupon cancellation", ecf::ecfBematech, "Button3", "\x0E"},
      {"Epson, X reading", ecf::ecfEpson, "btnLeituraX", "0802"},
      {"Epson, Z reading", ecf::ecfEpson, "btnReducaoZ", "0801"},
      {"Epson, coupon cancellation", ecf::ecfEpson, "Button3", "0A18"},
      {"Epson, the card test's coupon closing", ecf::ecfEpson, "btnTef", "0A06"},
  };
  for (const auto& c : casos) {
    for (const int tempo : {1, 3}) {
      ScriptedSerialDevice linha;
      ASSERT_FALSE(linha.SlavePath().empty()) << linha.Error();
      ecf::testing::ImpressoraBematech bematech;
      ImpressoraEpson epson;
      std::atomic<bool> calada{false};
      linha.Responder([&](const std::string& recebido) {
        std::string resposta;
        if (c.modelo == ecf::ecfBematech) {
          resposta = bematech(recebido);
          for (const std::string& r : bematech.Recebidos())
            if (r.size() > 1 && r.compare(1, c.comando.size(), c.comando) == 0) calada = true;
        } else {
          resposta = epson(recebido);
          for (const std::string& r : epson.Comandos())
            if (r.rfind(c.comando, 0) == 0) calada = true;
        }
        return calada ? std::string() : resposta;
      });
      linha.Start();
      MonitorProgram monitor;
      UsarImpressora(monitor, linha, c.modelo, tempo);
      monitor::teste::GerenciadorTEFArquivos gerenciador(monitor / "C", {});
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
      SessaoNoConsole console(monitor);
      ASSERT_TRUE(console.Aberta()) << monitor.Output();
      console.cli->set_read_timeout(600, 0);
      const auto inicio = std::chrono::steady_clock::now();
      const std::optional<std::string> resposta = console.Pressionar(c.acao);
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
      std::cerr << c.nome << ", [ECF] Timeout=" << tempo << ": " << ms.count() / 1000.0 << " s, silent "
                << (calada ? "yes" : "no") << ": " << PainelDoConsole(resposta) << "\n";
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
}

}  // namespace
}  // namespace orvo::monitor::teste

