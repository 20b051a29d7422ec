// The real monitor program killed with SIGKILL at chosen steps of a command (through the
// fault-injection variable ORVO_MONITOR_FALHAR_EM) and at random moments, then started
// again: every command is answered exactly once, with its real answer when it had one, and
// nothing temporary is left behind. The program to run is named by ORVO_MONITOR_PROGRAM, or is
// the monitor built beside this test program (tests/support/monitor_program.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "monitor/nfe/formulario_nfce_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/local_print_service.h"
#include "tests/support/monitor_program.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using namespace std::chrono_literals;

// The monitor run in its program folder (tests/support/monitor_program.h), each start
// killing itself at the step named, if any.
class PastaDoMonitor : public ::testing::Test {
 protected:
  // Starts the monitor; with `passo`, it kills itself at that step.
  void Iniciar(const char* passo = nullptr) {
    monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", passo != nullptr ? passo : "");
    ASSERT_TRUE(monitor.Launch());
  }
  // Whether the monitor said it waits for commands within 10 s (false when it died first).
  bool Pronto() { return monitor.WaitUntilReady(); }
  // Waits up to 10 s for the monitor to end; whether SIGKILL ended it.
  bool MorreuPorSigkill() {
    const int status = monitor.WaitForExit();
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  void Parar() { monitor.Terminate(); }
  void Enviar(const std::string& arquivo, const std::string& texto) {
    monitor.Send(texto, arquivo.substr(6, arquivo.size() - 10));
  }
  bool Esperar(const std::string& nome) {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(monitor / nome)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // The answer of the terminal, taken at once; "(sem resposta)" when there is none.
  std::string Tomar(const std::string& nome) { return monitor.TakeAnswer(nome.substr(6, nome.size() - 10), 0ms); }
  std::string Ler(const std::string& nome) {
    try {
      return ReadFileBytes(monitor / nome);
    } catch (const std::exception&) {
      return "";
    }
  }
  // The program folder's names but the schema folder the settings name.
  std::vector<std::string> Arquivos() {
    std::vector<std::string> nomes = monitor.Files();
    std::erase(nomes, "schemas");
    // The console's access code is the install's own file, made at the first start.
    std::erase(nomes, "Console_Segredo.txt");
    return nomes;
  }
  // Removes what the last case left but the settings and the database.
  void Limpar() {
    for (const auto& nome : Arquivos())
      if (nome != "Vestrel_DFe.ini" && nome != "DB") fs::remove(monitor / nome);
  }
  // The storm: `terminais` terminals send "NFE.Ativo(<id>)" one after another, each waiting
  // for its answer (up to 15 s: the monitor may be restarting), while the monitor is killed
  // `mortes` times at random moments (`espera` apart, counted from the moment a start has
  // answered its first command) and started again at once; then
  // `depois` runs with the terminals still sending. Each answer reaches `respondido` (with
  // the terminal and the command's id); an answer that is neither the real one nor
  // "Erro: Timeout" is a failure, returned with the others.
  std::vector<std::string> Tempestade(int terminais, int mortes, std::uniform_int_distribution<int> espera,
                                      const std::function<void(int, int, const std::string&)>& respondido,
                                      const std::function<void()>& depois) {
    std::atomic<bool> fim{false};
    std::atomic<int> respostas{0};
    std::mutex m;
    std::vector<std::string> falhas;
    auto terminal = [&](int t) {
      const std::string comando = "ENTNFE_" + std::to_string(t) + ".TXT";
      const std::string resposta = "SAINFE_" + std::to_string(t) + ".TXT";
      for (int id = t * 100000; !fim; ++id) {
        Enviar(comando, "NFE.Ativo(" + std::to_string(id) + ")");
        std::string r = "(sem resposta)";
        for (int i = 0; i < 1500; ++i) {
          r = Tomar(resposta);
          if (r != "(sem resposta)") break;
          std::this_thread::sleep_for(10ms);
        }
        if (r != "(sem resposta)") ++respostas;
        std::lock_guard<std::mutex> l(m);
        respondido(t, id, r);
        if (r != "OK: Ativo\r\n" && r != "Erro: Timeout\r\n") {
          falhas.push_back("terminal " + std::to_string(t) + " command " + std::to_string(id) + ": " + r);
          fim = true;
        }
      }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= terminais; ++t) threads.emplace_back(terminal, t);
    std::mt19937 aleatorio(std::random_device{}());
    for (int morte = 0; morte < mortes && !fim; ++morte) {
      std::this_thread::sleep_for(std::chrono::milliseconds(espera(aleatorio)));
      monitor.Kill();
      Iniciar();
      // A slow start (a sanitized build's takes seconds) is not a lost command: the next kill
      // comes only once this start is over and has answered a command.
      Pronto();
      const int antes = respostas;
      for (int i = 0; i < 3000 && respostas == antes && !fim; ++i) std::this_thread::sleep_for(10ms);
    }
    depois();
    fim = true;
    for (auto& t : threads) t.join();
    return falhas;
  }
  static size_t Ocorrencias(const std::string& texto, const std::string& trecho) {
    size_t n = 0;
    for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
    return n;
  }

  orvo::testing::MonitorProgram monitor;
};

// Killed at each step of one command, started again: the answer the caller finds.
TEST_F(PastaDoMonitor, KilledAtEachStepOfACommandTheCallerGetsOneAnswer) {
  struct Caso {
    const char* passo;
    const char* resposta;  // what the caller finds after the restart
  } casos[] = {
      {"comando_tomado", "Erro: Timeout\r\n"},
      {"antes_das_descargas", "Erro: Timeout\r\n"},
      {"resposta_gravada", "Erro: Timeout\r\n"},
      // From the marker on, the command counts as answered: its real answer, never a Timeout.
      {"resposta_confirmada", "OK: Ativo\r\n"},
      {"resposta_entregue", "OK: Ativo\r\n"},
  };
  for (const char* terminal : {"", "_1"}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.passo) + " terminal '" + terminal + "'");
      Limpar();
      const std::string comando = std::string("ENTNFE") + terminal + ".TXT";
      const std::string resposta = std::string("SAINFE") + terminal + ".TXT";
      Iniciar(c.passo);
      ASSERT_TRUE(Pronto());
      Enviar(comando, "NFE.Ativo");
      ASSERT_TRUE(MorreuPorSigkill());
      Iniciar();
      ASSERT_TRUE(Pronto());
      ASSERT_TRUE(Esperar(resposta));
      Parar();
      EXPECT_EQ(Tomar(resposta), c.resposta);
      const std::string log = Ler("LOG.TXT");
      EXPECT_EQ(Ocorrencias(log, " - NFE.Ativo\r\n" + std::string(c.resposta)), 1u) << log;
      EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
    }
  }
}

// A label whose answer waits for the print service, killed at each step of that answer once the
// service took the job: the caller gets one answer, as for any command, and the job stays printed
// once.
TEST_F(PastaDoMonitor, APrintKilledAtEachStepOfItsAnswerIsAnsweredOnce) {
  orvo::testing::LocalPrintService cups{{"etq1"}};
  ASSERT_TRUE(cups.started()) << cups.log();
  monitor.SetEnvironment("CUPS_SERVER", (cups.QueueFile("etq1").parent_path() / "cups.sock").string());
  monitor.Set("Geral", "ImpressoraETQ", "etq1");
  struct Caso {
    const char* passo;
    const char* resposta;
  } casos[] = {
      {"antes_das_descargas", "Erro: Timeout\r\n"},
      {"resposta_gravada", "Erro: Timeout\r\n"},
      {"resposta_confirmada", "OK: OK!\r\n"},
      {"resposta_entregue", "OK: OK!\r\n"},
  };
  size_t impresso = 0;
  const std::string etiqueta = "^XA^FDcaixa^FS^XZ";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.passo);
    Limpar();
    WriteFileBytes(monitor / "ETIQUETA.TXT", etiqueta);
    Iniciar(c.passo);
    ASSERT_TRUE(Pronto());
    Enviar("ENTNFE.TXT", "ETQ.Imprime");
    ASSERT_TRUE(MorreuPorSigkill());
    // The job reached the service before the answer's steps began.
    impresso += etiqueta.size();
    EXPECT_EQ(cups.WaitForQueueFile("etq1", impresso).size(), impresso);
    Iniciar();
    ASSERT_TRUE(Pronto());
    ASSERT_TRUE(Esperar("SAINFE.TXT"));
    Parar();
    EXPECT_EQ(Tomar("SAINFE.TXT"), c.resposta);
    const std::string log = Ler("LOG.TXT");
    EXPECT_EQ(Ocorrencias(log, " - ETQ.Imprime\r\n"), 1u) << log;
    EXPECT_EQ(Ocorrencias(log, " - ETQ.Imprime\r\n" + std::string(c.resposta)), 1u) << log;
  }
  EXPECT_EQ(cups.WaitForQueueFile("etq1", impresso + 1, 500).size(), impresso) << "a label printed twice";
}

// An NFC-e authorised and killed before the command's flushes: the files the command replaced
// (the signed document's own file, the kept request and reply) each hold a whole document, the
// old or the new; the authorised document is in its folder; the caller gets "Erro: Timeout".
TEST_F(PastaDoMonitor, AnNFCeKilledBeforeItsFlushesLeavesEveryReplacedFileWhole) {
  orvo::testing::TaxServiceStandIn sefaz;
  std::string servicos = "[NFCe_SP_H]\r\nURL-QRCode=https://qrcode.example/\r\nURL-ConsultaNFCe=https://consulta.example/\r\n"
                         "NfeAutorizacao_4.00=" + sefaz.Url("/NfeAutorizacao") + "\r\n";
  orvo::monitor::teste::UsarServicosDeTeste(monitor, servicos);
  fs::create_directories(monitor / "MunIBGE");
  WriteFileBytes(monitor / "MunIBGE" / "MunIBGE-UF35.txt", orvo::rtl::Utf8ToCp1252("3550308 São Paulo\r\n"));
  monitor.Set("WebService", "UF", "SP");
  monitor.Set("NFCe", "IdToken", "000001");
  monitor.Set("NFCe", "Token", "CSCDETESTE123");
  sefaz.ReplyScripted("/NfeAutorizacao", {[](const orvo::testing::RecordedRequest& r) {
                        return orvo::nfe::teste::RetEnviSincrona(r, 100, "Autorizado o uso da NF-e");
                      }});
  const auto criar_enviar = [&](int numero) {
    WriteFileBytes(monitor / "nota.ini", orvo::monitor::teste::FormularioNFCe(numero));
    return "NFE.CriarEnviarNFe(" + orvo::monitor::teste::Aspas((monitor / "nota.ini").string()) + ",1)";
  };
  // A first NFC-e, so that the request and reply logs exist and the next command replaces them.
  Iniciar();
  ASSERT_TRUE(Pronto());
  const std::string primeira = orvo::monitor::teste::Texto(monitor.Command(criar_enviar(700)).Answer);
  ASSERT_NE(primeira.find("CStat=100"), std::string::npos) << primeira;
  Parar();
  const std::string envio_antes = Ler("Logs/1-env-lot.xml"), retorno_antes = Ler("Logs/1-pro-lot.xml");
  ASSERT_FALSE(envio_antes.empty());
  ASSERT_FALSE(retorno_antes.empty());

  Iniciar("antes_das_descargas");
  ASSERT_TRUE(Pronto());
  Enviar("ENTNFE.TXT", criar_enviar(701));
  ASSERT_TRUE(MorreuPorSigkill());
  const std::vector<orvo::testing::RecordedRequest> pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 2u) << "the second NFC-e reached the service";
  const std::string chave = orvo::nfe::teste::DoPedido(pedidos.back()).chave;
  ASSERT_EQ(chave.size(), 44u);
  // Each replaced file holds a whole document: the signed document's file the signed document
  // (or already the authorised one), the logs the first command's exchange (or already this
  // one's, whole).
  const std::string assinado = Ler("Logs/" + chave + "-nfe.xml");
  EXPECT_NE(assinado.find("</Signature></NFe>"), std::string::npos) << assinado;
  for (const auto& [nome, antes, fim] : {std::tuple{"Logs/1-env-lot.xml", envio_antes, std::string("</enviNFe>")},
                                         std::tuple{"Logs/1-pro-lot.xml", retorno_antes, std::string("</retEnviNFe>")}}) {
    const std::string agora = Ler(nome);
    EXPECT_TRUE(agora == antes || (agora.find(chave) != std::string::npos && agora.ends_with(fim))) << nome << ": " << agora;
  }
  bool autorizado = false;
  for (const auto& e : fs::recursive_directory_iterator(monitor / "NFs"))
    if (e.path().filename() == chave + "-nfe.xml")
      autorizado = ReadFileBytes(e.path()).find("<protNFe") != std::string::npos;
  EXPECT_TRUE(autorizado) << "the authorised document is in its folder";

  Iniciar();
  ASSERT_TRUE(Pronto());
  ASSERT_TRUE(Esperar("SAINFE.TXT"));
  Parar();
  EXPECT_EQ(Tomar("SAINFE.TXT"), "Erro: Timeout\r\n");
}

// A command file found at start-up is answered "Erro: Timeout" without being run; a kill
// while that answer is made still leaves exactly that one answer.
TEST_F(PastaDoMonitor, LeftoverCommandKilledWhileAnsweredAtStartUpIsAnsweredOnce) {
  for (const char* passo : {"pendente_tomado", "resposta_gravada", "resposta_confirmada", "resposta_entregue"}) {
    SCOPED_TRACE(passo);
    Limpar();
    Enviar("ENTNFE.TXT", "NFE.CriarEnviarNFe(\"[infNFe]\")");
    Iniciar(passo);
    ASSERT_TRUE(MorreuPorSigkill());
    Iniciar();
    ASSERT_TRUE(Pronto());
    ASSERT_TRUE(Esperar("SAINFE.TXT"));
    Parar();
    EXPECT_EQ(Tomar("SAINFE.TXT"), "Erro: Timeout\r\n");
    EXPECT_EQ(Ocorrencias(Ler("LOG.TXT"), " - NFE.CriarEnviarNFe(\"[infNFe]\")\r\nErro: Timeout\r\n"), 1u)
        << Ler("LOG.TXT");
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed once the answer was in place but before the held file went; the caller took the
// answer and sent its next command while the monitor was down. The next command's answer
// is alone in the answer file: no Timeout of the first command comes ahead of it.
TEST_F(PastaDoMonitor, AnswerTakenBeforeTheRestartIsNotFollowedByATimeout) {
  struct Caso {
    const char* terminal;
    const char* segunda;  // answer of the second command
  } casos[] = {
      // A command file of the default name present at start-up is answered Timeout, unrun.
      {"", "Erro: Timeout\r\n"},
      {"_1", "OK: 0.9.03.2\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.terminal);
    Limpar();
    const std::string comando = std::string("ENTNFE") + c.terminal + ".TXT";
    const std::string resposta = std::string("SAINFE") + c.terminal + ".TXT";
    Iniciar("resposta_entregue");
    ASSERT_TRUE(Pronto());
    Enviar(comando, "NFE.Ativo");
    ASSERT_TRUE(MorreuPorSigkill());
    EXPECT_EQ(Tomar(resposta), "OK: Ativo\r\n");
    Enviar(comando, "NFE.Versao");
    Iniciar();
    ASSERT_TRUE(Pronto());
    ASSERT_TRUE(Esperar(resposta));
    Parar();
    EXPECT_EQ(Tomar(resposta), c.segunda);
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed while a new answer is joined behind one the caller has not taken: both answers,
// in order, once each.
TEST_F(PastaDoMonitor, UnreadAnswerSurvivesAKillWhileTheNextIsJoinedBehindIt) {
  for (const char* passo : {"resposta_anterior_retirada", "respostas_juntadas"}) {
    SCOPED_TRACE(passo);
    Limpar();
    Iniciar(passo);
    ASSERT_TRUE(Pronto());
    Enviar("ENTNFE_1.TXT", "NFE.Ativo");
    ASSERT_TRUE(Esperar("SAINFE_1.TXT"));
    for (int i = 0; i < 500 && fs::exists(monitor / "ENTNFE_1.TXT.respondido"); ++i) std::this_thread::sleep_for(10ms);
    Enviar("ENTNFE_1.TXT", "NFE.Versao");
    ASSERT_TRUE(MorreuPorSigkill());
    Iniciar();
    ASSERT_TRUE(Pronto());
    Parar();
    EXPECT_EQ(Tomar("SAINFE_1.TXT"), "OK: Ativo\r\nOK: 0.9.03.2\r\n");
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// Killed while running a command; the caller, tired of waiting, wrote its next command.
// Both are answered "Erro: Timeout" and logged, the held one first.
TEST_F(PastaDoMonitor, HeldCommandAndNewCommandFileAtStartUpAreBothAnswered) {
  Iniciar("comando_tomado");
  ASSERT_TRUE(Pronto());
  Enviar("ENTNFE.TXT", "NFE.Ativo");
  ASSERT_TRUE(MorreuPorSigkill());
  ASSERT_TRUE(fs::exists(monitor / "ENTNFE.TXT.processando"));
  Enviar("ENTNFE.TXT", "NFE.Versao");
  Iniciar();
  ASSERT_TRUE(Pronto());
  Parar();
  EXPECT_EQ(Tomar("SAINFE.TXT"), "Erro: Timeout\r\nErro: Timeout\r\n");
  const std::string log = Ler("LOG.TXT");
  const size_t primeiro = log.find(" - NFE.Ativo\r\nErro: Timeout\r\n");
  const size_t segundo = log.find(" - NFE.Versao\r\nErro: Timeout\r\n");
  EXPECT_NE(primeiro, std::string::npos) << log;
  EXPECT_NE(segundo, std::string::npos) << log;
  EXPECT_LT(primeiro, segundo) << log;
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
}

// An answer not taken when the monitor was killed waits for its caller after the restart, in
// the default terminal's file as in the others', and a new answer joins behind it.
TEST_F(PastaDoMonitor, UntakenAnswerSurvivesAKillAndARestartOnEveryTerminal) {
  for (const char* terminal : {"", "_4"}) {
    SCOPED_TRACE(std::string("terminal '") + terminal + "'");
    const std::string comando = std::string("ENTNFE") + terminal + ".TXT";
    const std::string resposta = std::string("SAINFE") + terminal + ".TXT";
    Iniciar();
    ASSERT_TRUE(Pronto());
    Enviar(comando, "NFE.Ativo");
    ASSERT_TRUE(Esperar(resposta));
    for (int i = 0; i < 500 && fs::exists(monitor / (comando + ".respondido")); ++i) std::this_thread::sleep_for(10ms);
    monitor.Kill();
    Iniciar();
    ASSERT_TRUE(Pronto());
    EXPECT_EQ(Ler(resposta), "OK: Ativo\r\n");
    Enviar(comando, "NFE.Versao");
    for (int i = 0; i < 500 && Ler(resposta) == "OK: Ativo\r\n"; ++i) std::this_thread::sleep_for(10ms);
    Parar();
    EXPECT_EQ(Tomar(resposta), "OK: Ativo\r\nOK: 0.9.03.2\r\n");
  }
}

// Temporary answer files older versions left behind after a crash, and the copy a
// configuration save was writing (passwords in it), are removed at start-up.
TEST_F(PastaDoMonitor, OrphanedTemporaryAnswerFilesAreRemovedAtStartUp) {
  for (const char* orfao : {"SAINFE.tmp.tmp4242-0", "SAINFE_3.tmp.tmp17-5", "sainfe_2.tmp.tmp9-1", "Vestrel_DFe.ini.tmp4242-3"})
    WriteFileBytes(monitor / orfao, "OK: meio\r\n");
  Iniciar();
  ASSERT_TRUE(Pronto());
  Parar();
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"Vestrel_DFe.ini"}));
}

// Three terminals send commands one after another while the monitor is killed at random
// moments (30 kills over about 20 s) and started again at once. Every command gets exactly
// one answer, its real one or "Erro: Timeout", and appears in the command log.
TEST_F(PastaDoMonitor, RandomKillsNeverLoseNorDoubleAnAnswer) {
  constexpr int kTerminais = 3, kMortes = 30;
  std::map<int, std::vector<int>> enviados;
  int respondidos_ok = 0, respondidos_timeout = 0;

  Iniciar();
  ASSERT_TRUE(Pronto());
  const std::vector<std::string> falhas = Tempestade(
      kTerminais, kMortes, std::uniform_int_distribution<int>(100, 1200),
      [&](int t, int id, const std::string& r) {
        enviados[t].push_back(id);
        respondidos_ok += r == "OK: Ativo\r\n";
        respondidos_timeout += r == "Erro: Timeout\r\n";
      },
      [] { std::this_thread::sleep_for(500ms); });
  ASSERT_TRUE(Pronto());
  Parar();

  EXPECT_TRUE(falhas.empty()) << falhas.front();
  EXPECT_GT(respondidos_ok, 0);
  const std::string log = Ler("LOG.TXT");
  for (const auto& [t, ids] : enviados)
    for (int id : ids)
      EXPECT_NE(log.find(" - NFE.Ativo(" + std::to_string(id) + ")\r\n"), std::string::npos) << "command " << id;
  for (const auto& nome : Arquivos())
    EXPECT_TRUE(nome == "DB" || nome == "LOG.TXT" || nome == "Vestrel_DFe.ini") << "left over: " << nome;
  std::cout << "answers: " << respondidos_ok << " real, " << respondidos_timeout << " Timeout, " << kMortes
            << " kills\n";
}


// NFC-e issued offline while the tax service is down are queued; the service comes back and
// the resend pass runs while three terminals send commands and the monitor is killed at random
// moments (20 kills) and started again at once. No queued document is lost: each ends
// authorised in the resend's file; every command gets exactly one answer.
TEST_F(PastaDoMonitor, RandomKillsDuringAContingencyResendLoseNoDocument) {
  constexpr int kDocumentos = 8, kTerminais = 3, kMortes = 20;
  orvo::testing::TaxServiceStandIn sefaz;
  std::string servicos;
  for (const char* secao : {"NFe_SP_H", "NFCe_SP_H"}) {
    servicos += "[" + std::string(secao) + "]\r\n";
    servicos += "URL-QRCode=https://qrcode.example/\r\nURL-ConsultaNFCe=https://consulta.example/\r\n";
    for (const char* servico : {"NfeAutorizacao", "NfeRetAutorizacao", "NfeConsultaProtocolo"})
      servicos += std::string(servico) + "_4.00=" + sefaz.Url("/" + std::string(servico)) + "\r\n";
  }
  orvo::monitor::teste::UsarServicosDeTeste(monitor, servicos);
  fs::create_directories(monitor / "MunIBGE");
  WriteFileBytes(monitor / "MunIBGE" / "MunIBGE-UF35.txt", orvo::rtl::Utf8ToCp1252("3550308 São Paulo\r\n"));
  monitor.Set("WebService", "UF", "SP");
  monitor.Set("NFCe", "IdToken", "000001");
  monitor.Set("NFCe", "Token", "CSCDETESTE123");
  orvo::testing::CannedResponse sem_resposta;
  sem_resposta.drop = true;
  sefaz.Reply("/NfeAutorizacao", sem_resposta);
  Iniciar();
  ASSERT_TRUE(Pronto());

  // The documents issued offline while the service is down: each answered with its key.
  ASSERT_EQ(orvo::monitor::teste::Texto(monitor.Command("NFE.SetFormaEmissao(9)").Answer), "OK: ");
  std::set<std::string> chaves;
  for (int n = 0; n < kDocumentos; ++n) {
    WriteFileBytes(monitor / "nota.ini", orvo::monitor::teste::FormularioNFCe(900 + n));
    const std::string r = orvo::monitor::teste::Texto(
        monitor.Command("NFE.CriarEnviarNFe(" + orvo::monitor::teste::Aspas((monitor / "nota.ini").string()) + ",1)").Answer);
    const size_t p = r.find("\r\nChNFe=");
    ASSERT_NE(p, std::string::npos) << r;
    chaves.insert(r.substr(p + 8, 44));
  }
  ASSERT_EQ(chaves.size(), static_cast<size_t>(kDocumentos));

  // The service is back; the shop returns to the normal form and the storm begins.
  // Each answer takes a while, so that the kills fall inside the pass.
  sefaz.ReplyScripted("/NfeAutorizacao", {[](const orvo::testing::RecordedRequest& r) {
                        std::this_thread::sleep_for(250ms);
                        return orvo::nfe::teste::RetEnviSincrona(r, 100, "Autorizado o uso da NF-e");
                      }});
  ASSERT_EQ(orvo::monitor::teste::Texto(monitor.Command("NFE.SetFormaEmissao(1)").Answer), "OK: ");

  std::string reenvios;
  const std::vector<std::string> falhas = Tempestade(
      kTerminais, kMortes, std::uniform_int_distribution<int>(50, 600), [](int, int, const std::string&) {},
      [&] {
        // The last start resends what is still queued.
        for (int i = 0; i < 1000; ++i) {
          reenvios = Ler("ENVIO_CONTINGENCIA.TXT");
          bool todas = true;
          for (const std::string& chave : chaves)
            todas = todas && reenvios.find("ChNFe=" + chave + "\r\nMsg=Autorizado o uso da NF-e\r\n") != std::string::npos;
          if (todas) break;
          std::this_thread::sleep_for(20ms);
        }
      });
  ASSERT_TRUE(Pronto());
  Parar();

  EXPECT_TRUE(falhas.empty()) << falhas.front();
  EXPECT_EQ(Ocorrencias(Ler("SAINFE.TXT"), "envio_contingencia"), 0u);
  std::set<std::string> enviadas;
  int envios = 0;
  for (const orvo::testing::RecordedRequest& r : sefaz.Requests())
    if (r.Path() == "/NfeAutorizacao" && !orvo::nfe::teste::DoPedido(r).chave.empty()) {
      enviadas.insert(orvo::nfe::teste::DoPedido(r).chave);
      ++envios;
    }
  std::cout << "resend: " << envios << " sends of " << kDocumentos << " queued documents, " << kMortes << " kills\n";
  for (const std::string& chave : chaves) {
    EXPECT_TRUE(enviadas.count(chave)) << "never sent: " << chave;
    EXPECT_NE(reenvios.find("ChNFe=" + chave + "\r\nMsg=Autorizado o uso da NF-e\r\n"), std::string::npos)
        << "not authorised in the resend's file: " << chave;
  }
}

}  // namespace
