#include "monitor/core/nfe_monitor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "foundation/net/tcp_server.h"
#include "foundation/util_bytes.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/comandos_gerais.h"
#include "monitor/core/util_unit.h"
#include "platform/net/tcp_socket.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/main_loop.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// A program folder in a temporary folder, the shell over it with fake handlers that record
// what reached them, and a pinned clock for the command log.
class MonitorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0); });
    monitor.VigiarPasta = false;
    for (const char* objeto : {"NFE", "CTE", "MDFE", "NFSE", "SAT", "CPE", "COB", "BAL", "ETQ"}) {
      monitor.RegistrarExecutor(objeto, [this](TOrvoNFeCTeCmd& cmd) {
        recebidos.push_back(cmd.Objeto() + "|" + cmd.Metodo() + "|" + cmd.Params(0));
        if (ExecutarComandoGeral(cmd, monitor)) return;
        if (cmd.Metodo() == "falhar") throw std::runtime_error("Falha simulada");
        cmd.SetResposta("feito " + cmd.Params(0));
      });
    }
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  void Configurar(const std::string& ini = "[VestrelNFe]\r\nIntervalo=50\r\n") {
    WriteFileBytes(dir / "Vestrel_DFe.ini", ini);
  }
  void Iniciar() {
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
  }
  std::string Ler(const std::string& nome) { return ReadFileBytes(dir / nome); }
  bool Existe(const std::string& nome) { return fs::exists(dir / nome); }
  std::vector<std::string> Arquivos() {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(dir.path())) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  // Runs one command through a command file and answers its answer file's content.
  std::string Executar(const std::string& texto) {
    WriteFileBytes(dir / "ENTNFE.TXT", texto);
    monitor.DoOrvoTimer();
    std::string resposta = Existe("SAINFE.TXT") ? Ler("SAINFE.TXT") : "(sem resposta)";
    fs::remove(dir / "SAINFE.TXT");
    return resposta;
  }

  orvo::testing::TempDir dir;
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  std::vector<std::string> recebidos;
};

TEST_F(MonitorFixture, SuffixedCommandFileIsAnsweredUnderItsOwnNameAndLogged) {
  Configurar();
  Iniciar();
  ASSERT_TRUE(monitor.Timer1Ativo());
  WriteFileBytes(dir / "ENTNFE_99.TXT", "  nfe.FazerAlgo(\"Ação 1\")\r\n");
  monitor.DoOrvoTimer();
  ASSERT_EQ(recebidos, std::vector<std::string>{"NFE|fazeralgo|Ação 1"});
  // The answer is in the system's ANSI code page, followed by CR LF.
  EXPECT_EQ(Ler("SAINFE_99.TXT"), "OK: feito A\xE7\xE3o 1\r\n");
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE_99.TXT", "Vestrel_DFe.ini"}));
  EXPECT_EQ(Ler("LOG.TXT"), "05/03/2024 14:07:09 - nfe.FazerAlgo(\"A\xE7\xE3o 1\")\r\nOK: feito A\xE7\xE3o 1\r\n");
  EXPECT_TRUE(monitor.Timer1Ativo());
}

// The answer keeps the configured answer name as documented (SAINFE), whatever case the
// caller gave the command file, and the command file's own suffix and extension.
TEST_F(MonitorFixture, AnswerNameKeepsTheConfiguredCaseAndTheCommandSuffix) {
  Configurar();
  Iniciar();
  struct { const char* comando; const char* resposta; } casos[] = {
      {"ENTNFE.TXT", "SAINFE.TXT"},
      {"entnfe_7.txt", "SAINFE_7.txt"},
      {"EntNfe-caixa2.TXT", "SAINFE-caixa2.TXT"},
  };
  for (const auto& c : casos) {
    WriteFileBytes(dir / c.comando, "NFE.Fazer(1)");
    monitor.DoOrvoTimer();
    EXPECT_TRUE(Existe(c.resposta)) << c.comando;
    fs::remove(dir / c.resposta);
  }
}

TEST_F(MonitorFixture, RoutesByObjectAndWritesTheAnswerOfEachFamily) {
  Configurar();
  Iniciar();
  struct Caso {
    const char* texto;
    const char* recebido;  // what reached a handler; "" when none did
    const char* resposta;
  } casos[] = {
      {"NFE.Fazer(1)", "NFE|fazer|1", "OK: feito 1\r\n"},
      {"CTE.Fazer(1)", "CTE|fazer|1", "OK: feito 1\r\n"},
      {"mdfe.Fazer(1)", "MDFE|fazer|1", "OK: feito 1\r\n"},
      {"BAL.Fazer(1)", "BAL|fazer|1", "OK: feito 1\r\n"},
      {"ETQ.Fazer(1)", "ETQ|fazer|1", "OK: feito 1\r\n"},
      {"NFSE.Fazer(1)", "NFSE|fazer|1", "feito 1\r\n"},
      {"SAT.Fazer(1)", "SAT|fazer|1", "feito 1\r\n"},
      {"COB.Fazer(1)", "COB|fazer|1", "feito 1\r\n"},
      {"CPE.Fazer(1)", "CPE|fazer|1", "feito 1\r\n"},
      {"SAT.Falhar", "SAT|falhar|", "ERRO: Falha simulada\r\n"},
      {"NFE.Falhar", "NFE|falhar|", "ERRO: Falha simulada\r\n"},
      // No known prefix: the text is taken as an NFE method.
      {"StatusServico", "NFE|statusservico|", "OK: feito \r\n"},
      {"ECF.Abrir", "NFE|ecf.abrir|", "OK: feito \r\n"},
      {"ABC.Metodo()", "NFE|abc.metodo|", "OK: feito \r\n"},
      // A document in the TXT layout becomes the create command's single parameter.
      {"NOTAFISCAL|1|\r\nA|4.00|", "NFE|criarnfesefaz|NOTAFISCAL|1|\r\nA|4.00|", "OK: feito NOTAFISCAL|1|\r\nA|4.00|\r\n"},
      {"NOTA FISCAL|1|", "NFE|criarnfesefaz|NOTA FISCAL|1|", "OK: feito NOTA FISCAL|1|\r\n"},
      {"NFE.", "", "ERRO: Metodo não informado\r\n"},
      {"nfe.ativo", "NFE|ativo|", "OK: Ativo\r\n"},
      {"sair", "NFE|sair|", "OK: Obrigado por usar o OrvoNFeMonitor\r\n"},
  };
  for (const auto& c : casos) {
    recebidos.clear();
    std::string resposta = Executar(c.texto);
    // Answers are ANSI: compare through the same code page.
    EXPECT_EQ(resposta, orvo::rtl::EncodeTextFile(c.resposta, orvo::rtl::TTextEncoding::Cp1252)) << c.texto;
    EXPECT_EQ(recebidos.empty() ? "" : recebidos.front(), c.recebido) << c.texto;
  }
}

TEST_F(MonitorFixture, ObjectWithoutHandlerIsRefused) {
  Configurar();
  Iniciar();
  monitor.RegistrarExecutor("CTE", nullptr);
  EXPECT_EQ(Executar("CTE.Fazer(1)"), "ERRO: Comando inv\xE1lido (CTE.Fazer(1))\r\n");
}

// A command file with nothing to run still gets an answer: the caller would wait forever.
TEST_F(MonitorFixture, EmptyBlankOrNulCommandFileIsAnsweredWithAnError) {
  Configurar();
  Iniciar();
  const std::string casos[] = {"", " \r\n\t\r\n", std::string(64, '\0')};
  for (const std::string& conteudo : casos) {
    fs::remove(dir / "LOG.TXT");
    WriteFileBytes(dir / "ENTNFE_2.TXT", conteudo);
    monitor.DoOrvoTimer();
    EXPECT_TRUE(recebidos.empty());
    EXPECT_EQ(Ler("SAINFE_2.TXT"), "ERRO: Arquivo de comando vazio (ENTNFE_2.TXT)\r\n") << conteudo.size();
    EXPECT_EQ(Ler("LOG.TXT"), "05/03/2024 14:07:09 - \r\nERRO: Arquivo de comando vazio (ENTNFE_2.TXT)\r\n");
    fs::remove(dir / "SAINFE_2.TXT");
    EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
  }
}

// The command log kept open between commands still writes under its name: a log moved aside
// (rotated) or removed is made again with the next command's lines only, the moved one keeps
// its own; a symbolic link put under the name is never written through.
TEST_F(MonitorFixture, CommandLogFollowsItsNameBetweenCommands) {
  Configurar();
  Iniciar();
  const std::string linha = "05/03/2024 14:07:09 - NFE.Fazer(1)\r\nOK: feito 1\r\n";
  ASSERT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  ASSERT_EQ(Ler("LOG.TXT"), linha);
  fs::rename(dir / "LOG.TXT", dir / "LOG.1");
  ASSERT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  EXPECT_EQ(Ler("LOG.1"), linha);
  EXPECT_EQ(Ler("LOG.TXT"), linha);
  fs::remove(dir / "LOG.TXT");
  ASSERT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  EXPECT_EQ(Ler("LOG.TXT"), linha);
  orvo::testing::TempDir fora;
  WriteFileBytes(fora / "alvo.txt", "alheio");
  fs::remove(dir / "LOG.TXT");
  fs::create_symlink(fora / "alvo.txt", dir / "LOG.TXT");
  ASSERT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  EXPECT_EQ(ReadFileBytes(fora / "alvo.txt"), "alheio");
  EXPECT_TRUE(fs::is_symlink(dir / "LOG.TXT"));
  EXPECT_EQ(Ler("LOG.1"), linha);
}

TEST_F(MonitorFixture, WhileACommandRunsItsFileIsHeldUnderTheProcessingName) {
  Configurar();
  Iniciar();
  std::vector<std::string> durante;
  monitor.RegistrarExecutor("NFE", [&](TOrvoNFeCTeCmd& cmd) {
    durante = Arquivos();
    cmd.SetResposta("ok");
  });
  WriteFileBytes(dir / "ENTNFE_1.TXT", "NFE.Fazer");
  monitor.DoOrvoTimer();
  EXPECT_EQ(durante, (std::vector<std::string>{"ENTNFE_1.TXT.processando", "Vestrel_DFe.ini"}));
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE_1.TXT", "Vestrel_DFe.ini"}));
}

// What a command leaves for after its answer (the freeing of a large job's titles) runs once the
// answer is in place, whether the command answered or failed, before the next command is taken.
TEST_F(MonitorFixture, WorkLeftForAfterTheAnswerRunsOnceItIsInPlaceAndBeforeTheNextCommand) {
  Configurar();
  Iniciar();
  std::vector<std::string> passos;
  monitor.RegistrarExecutor("NFE", [&](TOrvoNFeCTeCmd& cmd) {
    passos.push_back("comando " + cmd.Metodo());
    monitor.DepoisDaResposta([&, metodo = cmd.Metodo()]() noexcept {
      passos.push_back("depois de " + metodo + (Existe("SAINFE_1.TXT") ? " com a resposta" : " sem a resposta"));
    });
    if (cmd.Metodo() == "falhar") throw std::runtime_error("Falha simulada");
    cmd.SetResposta("ok");
  });
  for (const std::string metodo : {"fazer", "falhar"}) {
    passos.clear();
    WriteFileBytes(dir / "ENTNFE_1.TXT", "NFE." + metodo);
    monitor.DoOrvoTimer();
    EXPECT_EQ(passos, (std::vector<std::string>{"comando " + metodo, "depois de " + metodo + " com a resposta"}));
    fs::remove(dir / "SAINFE_1.TXT");
  }
  // Outside a command there is no answer to wait for.
  passos.clear();
  monitor.DepoisDaResposta([&]() noexcept { passos.push_back("agora"); });
  EXPECT_EQ(passos, std::vector<std::string>{"agora"});
}

TEST_F(MonitorFixture, UnreadAnswerStaysAheadOfTheNewOne) {
  Configurar();
  Iniciar();
  WriteFileBytes(dir / "SAINFE.TXT", "OK: anterior\r\n");
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.Fazer(2)");
  monitor.DoOrvoTimer();
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: anterior\r\nOK: feito 2\r\n");
  EXPECT_FALSE(Existe("SAINFE.tmp"));
}

TEST_F(MonitorFixture, CommandFilePresentAtConfigurationReadIsAnsweredTimeout) {
  Configurar();
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.Fazer(1)");
  Iniciar();
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(Ler("SAINFE.TXT"), "Erro: Timeout\r\n");
  EXPECT_FALSE(Existe("ENTNFE.TXT"));
  EXPECT_FALSE(Existe("SAINFE.tmp"));
}

// An answer not taken before the start waits for its caller, on the default terminal as on
// the others; the next answer joins behind it.
TEST_F(MonitorFixture, UntakenAnswerOfEveryTerminalSurvivesAStart) {
  Configurar();
  WriteFileBytes(dir / "SAINFE.TXT", "OK: de outra execucao\r\n");
  WriteFileBytes(dir / "SAINFE_3.TXT", "OK: de outro caixa\r\n");
  Iniciar();
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: de outra execucao\r\n");
  EXPECT_TRUE(Existe("SAINFE_3.TXT"));
  EXPECT_EQ(Executar("NFE.Fazer(1)"), "OK: de outra execucao\r\nOK: feito 1\r\n");
  EXPECT_TRUE(Existe("SAINFE_3.TXT"));  // an answer another caller has not taken stays
}

TEST_F(MonitorFixture, CommandHeldByAnInterruptedRunIsAnsweredTimeoutAndLogged) {
  Configurar();
  WriteFileBytes(dir / "ENTNFE_5.TXT.processando", "NFE.CriarEnviarNFe(1)\r\n");
  Iniciar();
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(Ler("SAINFE_5.TXT"), "Erro: Timeout\r\n");
  EXPECT_EQ(Ler("LOG.TXT"), "05/03/2024 14:07:09 - NFE.CriarEnviarNFe(1)\r\nErro: Timeout\r\n");
  EXPECT_FALSE(Existe("ENTNFE_5.TXT.processando"));
}

// The held commands are answered once, by the configuration's first read; a start whose
// settings do not read (reported, the commands refused until they do) answers them once too.
// A start on settings that do not read answers nothing and ends with the status of a refused
// configuration: the commands an earlier run held stay as they are, and the first start whose
// settings read answers them once.
TEST_F(MonitorFixture, HeldCommandIsAnsweredOnceByTheFirstStartWhoseSettingsRead) {
  WriteFileBytes(dir / "ENTNFE_5.TXT.processando", "NFE.CriarEnviarNFe(1)\r\n");
  WriteFileBytes(dir / "ENTNFE_6.TXT.respondido", "NFE.Ativo\r\n");
  WriteFileBytes(dir / "SAINFE_6.tmp", "OK: Ativo\r\n");
  {
    TEventLoop laco;
    TfrmOrvoNfeMonitor recusado(laco);
    recusado.VigiarPasta = false;
    Configurar("[VestrelNFe]\r\nIntervalo=abc\r\n");
    recusado.FormCreate();
    recusado.DoOrvoTimer();
    EXPECT_TRUE(recusado.Encerrando());
    EXPECT_EQ(recusado.CodigoDeSaida(), kCodigoSaidaConfiguracaoIlegivel);
    EXPECT_EQ(recusado.StatusBar1(), "Configuração não lida");
  }
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"ENTNFE_5.TXT.processando", "ENTNFE_6.TXT.respondido", "LOG.TXT",
                                                  "SAINFE_6.tmp", "Vestrel_DFe.ini"}));
  EXPECT_EQ(Ler("LOG.TXT"),
            "Configura\xe7\xe3o n\xe3o lida (Vestrel_DFe.ini): [VestrelNFe] Intervalo=\"abc\": n\xe3o \xe9 um n\xfamero "
            "inteiro. O monitor n\xe3o foi iniciado: corrija o arquivo e inicie-o de novo.\r\n");
  fs::remove(dir / "LOG.TXT");

  TfrmOrvoNfeMonitor outro(loop);
  outro.VigiarPasta = false;
  Configurar("[VestrelNFe]\r\nIntervalo=50\r\n");
  outro.FormCreate();
  outro.DoOrvoTimer();
  outro.DoOrvoTimer();
  EXPECT_EQ(outro.CodigoDeSaida(), 0);
  EXPECT_EQ(Ler("SAINFE_5.TXT"), "Erro: Timeout\r\n");
  EXPECT_EQ(Ler("SAINFE_6.TXT"), "OK: Ativo\r\n");
  EXPECT_EQ(Ler("LOG.TXT"), "05/03/2024 14:07:09 - NFE.CriarEnviarNFe(1)\r\nErro: Timeout\r\n");
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE_5.TXT", "SAINFE_6.TXT", "Vestrel_DFe.ini"}));
}

// An older version wrote the answers of SAINFE_2.TXT and SAINFE_2.txt (terminals ENTNFE_2.TXT and
// entnfe_2.txt) through one temporary, SAINFE_2.tmp. Killed after it marked entnfe_2.txt answered,
// it left that answer there: the next start delivers it to SAINFE_2.txt when no other held command
// could have written it; with the other terminal's command held too, whose answer it holds cannot
// be told, and entnfe_2.txt is not given it (the temporary is ENTNFE_2.TXT's own in this version).
TEST_F(MonitorFixture, AnAnswerUnderAnOlderVersionsSharedTemporaryIsDeliveredWhenOnlyOneCommandCanOwnIt) {
  const struct {
    const char* nome;
    std::vector<std::string> outros;  // other held commands
    std::vector<std::string> depois;
  } casos[] = {
      {"only its command held", {}, {"SAINFE_2.txt", "Vestrel_DFe.ini"}},
      {"the other terminal's command held too", {"ENTNFE_2.TXT.processando"},
       {"LOG.TXT", "SAINFE_2.TXT", "Vestrel_DFe.ini"}},
      {"the other terminal's answer held too", {"ENTNFE_2.TXT.respondido"}, {"SAINFE_2.TXT", "Vestrel_DFe.ini"}},
  };
  for (const auto& c : casos) {
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    Configurar();
    WriteFileBytes(dir / "entnfe_2.txt.respondido", "NFE.Ativo\r\n");
    WriteFileBytes(dir / "SAINFE_2.tmp", "OK: Ativo\r\n");
    for (const std::string& outro : c.outros) WriteFileBytes(dir / outro, "NFE.Versao\r\n");
    {
      TEventLoop laco;
      TfrmOrvoNfeMonitor monitor(laco);
      monitor.VigiarPasta = false;
      monitor.FormCreate();
      monitor.DoOrvoTimer();
    }
    EXPECT_EQ(Arquivos(), c.depois) << c.nome;
    if (c.outros.empty()) {
      EXPECT_EQ(Ler("SAINFE_2.txt"), "OK: Ativo\r\n") << c.nome;
    }
  }
}

// What a stop cut short in the program folder is removed at start-up, all of it: the answers'
// temporaries, the command log's trimming and a copy of the settings being saved.
TEST_F(MonitorFixture, InterruptedWritesOfTheProgramFolderAreAllRemovedAtStartUp) {
  Configurar();
  for (const char* nome : {"SAINFE.tmp.tmp4242-0", "LOG.TXT.ajuste", "Vestrel_DFe.ini.tmp4242-3"})
    WriteFileBytes(dir / nome, "x");
  Iniciar();
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"Vestrel_DFe.ini"}));
}

TEST_F(MonitorFixture, CommandOfAProcessKilledMidwayIsAnsweredAtTheNextStart) {
  Configurar();
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.CriarEnviarNFe(\"[infNFe]\")");
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    // The first run: takes the command and is killed while its handler works.
    TEventLoop loop_filho;
    TfrmOrvoNfeMonitor primeiro(loop_filho);
    primeiro.VigiarPasta = false;
    primeiro.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd&) { pause(); });
    primeiro.Inicio = false;
    primeiro.Controles.cbLog = true;
    primeiro.LerIni();  // the start-up's read would answer the file present now; take it instead
    WriteFileBytes(dir / "ENTNFE.TXT", "NFE.CriarEnviarNFe(\"[infNFe]\")");
    primeiro.DoOrvoTimer();
    _exit(0);
  }
  for (int i = 0; i < 400 && !Existe("ENTNFE.TXT.processando"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(Existe("ENTNFE.TXT.processando"));
  kill(filho, SIGKILL);
  waitpid(filho, nullptr, 0);
  fs::remove(dir / "SAINFE.TXT");  // the first run's answer to the file present at its read

  Iniciar();
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(Ler("SAINFE.TXT"), "Erro: Timeout\r\n");
  EXPECT_NE(Ler("LOG.TXT").find(" - NFE.CriarEnviarNFe(\"[infNFe]\")\r\nErro: Timeout\r\n"), std::string::npos);
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE.TXT", "Vestrel_DFe.ini"}));
}

TEST_F(MonitorFixture, CommandFileStillOpenByItsWriterWaitsForTheNextTick) {
  Configurar();
  Iniciar();
  {
    std::ofstream escritor(dir / "ENTNFE.TXT");
    escritor << "NFE.Fazer(1)" << std::flush;
    monitor.DoOrvoTimer();
    EXPECT_TRUE(recebidos.empty());
    EXPECT_TRUE(Existe("ENTNFE.TXT"));
  }
  monitor.DoOrvoTimer();
  EXPECT_EQ(recebidos, std::vector<std::string>{"NFE|fazer|1"});
}

// A file its writer still holds is passed over while another terminal's file waits behind it,
// and taken once it is closed, also without the folder watch to say so: each command once.
TEST_F(MonitorFixture, CommandFileStillOpenByItsWriterHoldsUpNoOtherTerminal) {
  Configurar();
  Iniciar();
  const auto tiques_ate = [&](size_t recebidos_esperados) {
    for (int tique = 0; tique < 5 && recebidos.size() < recebidos_esperados; ++tique) monitor.DoOrvoTimer();
  };
  {
    std::ofstream escritor(dir / "ENTNFE_1.TXT");
    escritor << "NFE.Fazer(1)" << std::flush;
    WriteFileBytes(dir / "ENTNFE_2.TXT.part", "NFE.Fazer(2)");
    fs::rename(dir / "ENTNFE_2.TXT.part", dir / "ENTNFE_2.TXT");
    tiques_ate(1);
    EXPECT_EQ(recebidos, std::vector<std::string>{"NFE|fazer|2"});
    EXPECT_EQ(Ler("SAINFE_2.TXT"), "OK: feito 2\r\n");
    EXPECT_TRUE(Existe("ENTNFE_1.TXT"));
  }
  tiques_ate(3);
  EXPECT_EQ(recebidos, (std::vector<std::string>{"NFE|fazer|2", "NFE|fazer|1"}));
  EXPECT_EQ(Ler("SAINFE_1.TXT"), "OK: feito 1\r\n");
}

// The look at whether a writer still holds a command file leaves nothing behind: a writer
// that opens the file right after it is never held up (its open does not wait for a lease).
TEST_F(MonitorFixture, LookingForAWriterLeavesTheFileFreeForWriters) {
  const std::string caminho = (dir / "ENTNFE.TXT").string();
  WriteFileBytes(caminho, "NFE.Ativo");
  // (a lease left behind would be broken by the open below with SIGIO, as the program ignores it)
  struct sigaction ignorar {}, antes {};
  ignorar.sa_handler = SIG_IGN;
  sigaction(SIGIO, &ignorar, &antes);
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_FALSE(AbertoParaEscrita(caminho));
    const int escritor = open(caminho.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(escritor, 0) << "a writer's open was held: " << std::strerror(errno);
    if (escritor >= 0) {
      EXPECT_TRUE(AbertoParaEscrita(caminho));
      close(escritor);
    }
  }
  sigaction(SIGIO, &antes, nullptr);
}

TEST_F(MonitorFixture, CommandLogIsTrimmedToItsLastLinesAtStartUp) {
  Configurar("[VestrelNFe]\r\nLinhas_Log=300\r\n");
  std::string log;
  for (int i = 1; i <= 1000; ++i) log += "linha " + std::to_string(i) + "\r\n";
  WriteFileBytes(dir / "LOG.TXT", log);
  Iniciar();
  std::string esperado;
  for (int i = 701; i <= 1000; ++i) esperado += "linha " + std::to_string(i) + "\r\n";
  EXPECT_EQ(Ler("LOG.TXT"), esperado);
  const std::string painel = monitor.mResp.Text();
  EXPECT_NE(painel.find("Ajustando o tamanho do arquivo: " + (dir / "LOG.TXT").string() + "\r\n"
                        "Numero de Linhas atual: 1000\r\nReduzindo para: 300 linhas\r\n"),
            std::string::npos)
      << painel;
}

// Without a configuration file the monitor runs on the defaults, and the console and the
// command log say which file to create.
TEST_F(MonitorFixture, WithoutConfigurationRunsOnDefaultsAndSaysWhereToConfigure) {
  Iniciar();
  EXPECT_TRUE(monitor.Timer1Ativo());
  const std::string aviso = "Arquivo de configuração não encontrado: " + (dir / "Vestrel_DFe.ini").string() +
                            "\r\nUsando a configuração padrão. Para configurar o monitor, crie esse arquivo e "
                            "reinicie o monitor.";
  const std::string painel = monitor.mResp.Text();
  EXPECT_NE(painel.find("Bem vindo ao \"Vestrel \",Por favor configure"), std::string::npos) << painel;
  EXPECT_NE(painel.find(aviso), std::string::npos) << painel;
  EXPECT_EQ(Ler("LOG.TXT"), orvo::rtl::EncodeTextFile(aviso + "\r\n", orvo::rtl::TTextEncoding::Cp1252));
  EXPECT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  EXPECT_FALSE(Existe("Vestrel_DFe.ini"));  // the first save creates it
}

TEST_F(MonitorFixture, ExceptionReportedToPaneAndLog) {
  Configurar();
  Iniciar();
  EXPECT_EQ(monitor.StatusBar1(), "");
  monitor.TratarExcecao(std::runtime_error("Falha geral"));
  EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1], "Falha geral");
  EXPECT_EQ(Ler("LOG.TXT"), "Exception: Falha geral\r\n");
  EXPECT_EQ(monitor.StatusBar1(), "Exception");
}

// The status bar shows the command in progress as the console shows it: passwords masked.
TEST_F(MonitorFixture, StatusBarShowsTheCommandInProgress) {
  Configurar();
  Iniciar();
  std::string visto;
  monitor.RegistrarExecutor("NFE", [&](TOrvoNFeCTeCmd& cmd) {
    visto = monitor.sbProcessando();
    cmd.SetResposta("");
  });
  Executar("NFE.SetCertificado(\"/c/a.pfx\",\"segredo\")");
  EXPECT_EQ(visto, MascararSenhas("NFE.SetCertificado(\"/c/a.pfx\",\"segredo\")"));
  EXPECT_EQ(visto.find("segredo"), std::string::npos);
}

TEST_F(MonitorFixture, LoopAnswersAndEndsOnEncerrarMonitor) {
  Configurar();
  monitor.VigiarPasta = true;
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.EncerrarMonitor");
  loop.Run();  // returns once the command has its answer
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: \r\n");
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE.TXT", "Vestrel_DFe.ini"}));
}

TEST_F(MonitorFixture, TermSignalDuringASlowCommandStillWritesItsAnswer) {
  Configurar();
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  loop.HandleTerminationSignals();
  monitor.RegistrarExecutor("SAT", [](TOrvoNFeCTeCmd& cmd) {
    kill(getpid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cmd.SetResposta("venda concluida");
  });
  WriteFileBytes(dir / "ENTNFE.TXT", "SAT.EnviarVenda");
  loop.Run();
  EXPECT_EQ(Ler("SAINFE.TXT"), "venda concluida\r\n");
  EXPECT_FALSE(Existe("ENTNFE.TXT.processando"));
}

// A handler of the object "NFE" that knows only the general commands of the monitor, as the
// handlers end their routing with them.
void RegistrarComandosGerais(TfrmOrvoNfeMonitor& monitor) {
  monitor.RegistrarExecutor("NFE", [&monitor](TOrvoNFeCTeCmd& cmd) {
    if (!ExecutarComandoGeral(cmd, monitor))
      throw std::runtime_error("Comando inválido (" + cmd.Comando() + ")");
  });
}

// The shell with the general commands in place of the fake handler.
class MonitorNFeFixture : public MonitorFixture {
 protected:
  void SetUp() override {
    MonitorFixture::SetUp();
    RegistrarComandosGerais(monitor);
  }
};

TEST_F(MonitorNFeFixture, GeneralCommandsThroughAHandler) {
  Configurar();
  Iniciar();
  struct {
    const char* texto;
    const char* resposta;
    bool visivel;  // the shown state after the command
  } casos[] = {
      {"NFE.Ativo", "OK: Ativo\r\n", true},
      {"versao", "OK: 0.9.03.2\r\n", true},
      {"NFE.VersaoNome", "OK: CAPICOM\r\n", true},
      {"ocultar", "OK: \r\n", false},
      {"NFE.Ativo", "OK: Ativo\r\n", false},
      {"NFE.Restaurar", "OK: \r\n", true},
      {"bye", "OK: Obrigado por usar o OrvoNFeMonitor\r\n", true},
      {"NFE.bye|fim", "OK: Obrigado por usar o OrvoNFeMonitor\r\n", true},
      {"NFE.Xi", "ERRO: Comando inv\xE1lido (NFE.Xi)\r\n", true},
      {"NFE.fi", "ERRO: Comando inv\xE1lido (NFE.fi)\r\n", true},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.texto), c.resposta) << c.texto;
    EXPECT_EQ(monitor.Visivel(), c.visivel) << c.texto;
  }
}

TEST_F(MonitorNFeFixture, LoopAnswersAndEndsOnEncerrarMonitor) {
  Configurar();
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.EncerrarMonitor");
  loop.Run();  // returns once the command has its answer
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: \r\n");
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "SAINFE.TXT", "Vestrel_DFe.ini"}));
}

// ---- TCP command server ---------------------------------------------------------------

// Runs the calls the server's threads post to the main thread until the condition holds or
// 5 s pass.
bool Eventualmente(const std::function<bool()>& condicao) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < limite) {
    orvo::rtl::ProcessMainThreadCalls();
    if (condicao()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condicao();
}

// The program keeps the server off; these tests switch it on, on a free loopback port.
class MonitorTcpFixture : public MonitorFixture {
 protected:
  uint16_t AtivarServidor() {
    monitor.TcpServer->SetPort("0");
    monitor.TcpServer->Ativar();
    return monitor.TcpServer->TCPBlockSocket()->LocalPort();
  }
  // TCP mode, with the greeting and receive handlers attached.
  void LigarModoTcp() {
    monitor.Controles.rbTCP = true;
    monitor.Controles.rbTXT = false;
    monitor.TcpServer->OnConecta = [this](net::TcpSocket* s, std::string& enviar) {
      monitor.TcpServerConecta(s, enviar);
    };
    monitor.TcpServer->OnRecebeDados = [this](net::TcpSocket* s, const std::string& recebido, std::string& enviar) {
      monitor.TcpServerRecebeDados(s, recebido, enviar);
    };
  }
  bool PainelContem(const std::string& linha) { return monitor.mResp.IndexOf(linha) >= 0; }
  static constexpr const char* kAlerta = "ALERTA: Fim da Conexão com: 127.0.0.1 em: 05/03/24 14:07:09";
};

TEST_F(MonitorTcpFixture, ServerIsOffAtStartWithOnlyTheDisconnectionHandlerAttached) {
  Configurar("[VestrelNFe]\r\nModo_TCP=1\r\nModo_TXT=0\r\n");
  Iniciar();
  foundation::TOrvoTCPServer& servidor = *monitor.TcpServer;
  EXPECT_FALSE(servidor.Ativo());
  EXPECT_EQ(servidor.IP(), "127.0.0.1");
  EXPECT_EQ(servidor.Port(), "3434");
  EXPECT_EQ(servidor.WaitInterval(), 10);
  EXPECT_EQ(servidor.TamanhoMaximo(), kLimiteArquivoComando);
  EXPECT_EQ(servidor.StrTerminador(), "\r\n.\r\n");
  EXPECT_FALSE(servidor.OnConecta);
  EXPECT_FALSE(servidor.OnRecebeDados);
  EXPECT_TRUE(servidor.OnDesConecta);
  EXPECT_FALSE(monitor.Controles.rbTCP);  // the configuration read keeps file mode
  EXPECT_FALSE(PainelContem("Porta: [3434]"));

  // Switched on by hand: no greeting, a command is neither run nor answered, and the end
  // of the connection is noted.
  net::TcpSocket cliente;
  ASSERT_TRUE(cliente.Connect("127.0.0.1", AtivarServidor(), 2000));
  ASSERT_TRUE(cliente.Send("NFE.Fazer(1)\r\n.\r\n"));
  ::shutdown(cliente.Handle(), SHUT_WR);
  ASSERT_TRUE(Eventualmente([&] { return PainelContem(kAlerta); })) << monitor.mResp.Text();
  EXPECT_EQ(cliente.RecvPacket(2000), "");
  EXPECT_TRUE(recebidos.empty());
  EXPECT_FALSE(Existe("SAINFE.TXT"));
}

// With the greeting and receive handlers attached and TCP mode selected, the real loop
// serves a client: every answer comes on the connection followed by the byte 3, goes to the
// command log, and no answer file is written; "encerrarmonitor" over TCP ends the loop.
TEST_F(MonitorTcpFixture, CommandsOverTcpAreAnsweredOnTheConnectionAndLogged) {
  Configurar();
  Iniciar();
  LigarModoTcp();
  const uint16_t porta = AtivarServidor();

  // Commands in the client's ANSI code page, ended by the terminator; the answers as read.
  struct Caso {
    const char* comando;
    const char* resposta;
    const char* no_log;  // the command and answer as the log holds them (nullptr: as sent and read)
  } casos[] = {
      {"NFE.Fazer(\"A\xE7\xE3o\")", "OK: feito A\xE7\xE3o", nullptr},
      // Bare line feeds become CR LF before the router sees the text.
      {"NOTAFISCAL|1|\nA|4.00|", "OK: feito NOTAFISCAL|1|\r\nA|4.00|",
       "NFE.CriarNFeSEFAZ(\"NOTAFISCAL|1|\r\nA|4.00|\")\r\nOK: feito NOTAFISCAL|1|\r\nA|4.00|"},
      // The byte 3 ends an answer on the connection, so one inside it is dropped there.
      {"NFE.Fazer(a\x03z)", "OK: feito az", "NFE.Fazer(a\x03z)\r\nOK: feito a\x03z"},
      {"NFE.EncerrarMonitor", "OK: ", nullptr},
  };
  std::string saudacao;
  std::vector<std::string> respostas;
  std::thread cliente([&] {
    net::TcpSocket c;
    if (c.Connect("127.0.0.1", porta, 2000)) {
      saudacao = c.RecvTerminated("\x03", 5000);
      for (const Caso& caso : casos) {
        c.Send(std::string(caso.comando) + "\r\n.\r\n");
        respostas.push_back(c.RecvTerminated("\x03", 5000));
      }
      c.Close();
    }
    loop.Terminate();  // in case "encerrarmonitor" did not end it
  });
  loop.Run();
  cliente.join();

  EXPECT_EQ(saudacao,
            "Vestrel KL-VORN Ver. 0.9.03.2 - CAPICOM\r\nConectado em: 05/03/24 14:07:09\r\nM\xE1quina: "
            "127.0.0.1\r\nEsperando por comandos.");
  ASSERT_EQ(respostas.size(), std::size(casos));
  std::string log = "05/03/2024 14:07:09 - \r\n" + saudacao + "\r\n";
  for (size_t i = 0; i < std::size(casos); ++i) {
    EXPECT_EQ(respostas[i], casos[i].resposta) << casos[i].comando;
    log += "05/03/2024 14:07:09 - " +
           (casos[i].no_log ? std::string(casos[i].no_log)
                            : std::string(casos[i].comando) + "\r\n" + casos[i].resposta) +
           "\r\n";
  }
  EXPECT_EQ(Ler("LOG.TXT"), log);
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"LOG.TXT", "Vestrel_DFe.ini"}));
  EXPECT_TRUE(Eventualmente([&] { return PainelContem(kAlerta); })) << monitor.mResp.Text();
  // The ended connection is forgotten: a later answer goes only to the pane and the log.
  EXPECT_EQ(monitor.Conexao, nullptr);
  monitor.EscreverResposta("NFE.Ativo", "OK: Ativo");
  EXPECT_TRUE(Ler("LOG.TXT").ends_with("NFE.Ativo\r\nOK: Ativo\r\n"));
}

// A closing word over TCP ends the client's connection from the server's side.
TEST_F(MonitorTcpFixture, ClosingWordClosesTheClientConnection) {
  Configurar();
  Iniciar();
  RegistrarComandosGerais(monitor);
  LigarModoTcp();
  const uint16_t porta = AtivarServidor();
  std::string ativo;
  bool fechada = false;
  std::thread cliente([&] {
    net::TcpSocket c;
    if (c.Connect("127.0.0.1", porta, 2000)) {
      c.RecvTerminated("\x03", 5000);  // the greeting
      c.Send("NFE.Ativo\r\n.\r\n");
      ativo = c.RecvTerminated("\x03", 5000);
      c.Send("sair\r\n.\r\n");
      // The client keeps its end open: only the server can end the connection. Anything
      // that still arrives is read until the end of the stream.
      while (c.WaitReadable(5000)) {
        if (c.RecvPacket(1000).empty()) {
          fechada = true;
          break;
        }
      }
    }
    loop.Terminate();
  });
  loop.Run();
  cliente.join();
  EXPECT_EQ(ativo, "OK: Ativo");
  EXPECT_TRUE(fechada);
  // The end of the connection is noted (the address of a socket closed from this side is
  // no longer known).
  EXPECT_TRUE(Eventualmente([&] {
    for (const std::string& linha : monitor.mResp)
      if (linha.starts_with("ALERTA: Fim da Conexão com: ")) return true;
    return false;
  })) << monitor.mResp.Text();
  EXPECT_EQ(monitor.Conexao, nullptr);
  EXPECT_TRUE(Ler("LOG.TXT").ends_with("sair\r\nOK: Obrigado por usar o OrvoNFeMonitor\r\n"));
}

// A client that stops reading while a large answer is sent to it holds the monitor up for the
// send's time-out only: another client is answered meanwhile. The answer cut short ends the
// connection, so that nothing the client reads later joins the rest of it to a later answer:
// whatever arrives ended by the byte 3 is one whole answer.
TEST_F(MonitorTcpFixture, AClientThatDoesNotReadItsAnswerNeitherHoldsUpOthersNorGetsAnswersRunTogether) {
  Configurar();
  Iniciar();
  LigarModoTcp();
  const std::string grande(32 << 20, 'x');
  monitor.RegistrarExecutor("NFE", [&](TOrvoNFeCTeCmd& cmd) {
    cmd.SetResposta(cmd.Metodo() == "grande" ? grande : "feito " + cmd.Params(0));
  });
  monitor.TcpServer->SetTimeOut(300);
  const uint16_t porta = AtivarServidor();

  std::atomic<bool> grande_pedido{false}, outro_respondido{false};
  std::string do_lento, do_outro;
  std::thread lento([&] {
    net::TcpSocket c;
    if (c.Connect("127.0.0.1", porta, 2000)) {
      c.RecvTerminated("\x03", 5000);  // the greeting
      c.Send("NFE.Grande\r\n.\r\n");
      grande_pedido = true;
      for (int i = 0; i < 1000 && !outro_respondido; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      c.Send("NFE.Fazer(b)\r\n.\r\n");
      // Everything that arrives, until the end of the stream or a quiet second.
      while (c.WaitReadable(1000)) {
        const std::string parte = c.RecvPacket(1000);
        if (parte.empty()) break;
        do_lento += parte;
      }
    }
  });
  std::thread outro([&] {
    for (int i = 0; i < 1000 && !grande_pedido; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    net::TcpSocket c;
    if (c.Connect("127.0.0.1", porta, 2000)) {
      c.RecvTerminated("\x03", 5000);
      c.Send("NFE.Fazer(B)\r\n.\r\n");
      do_outro = c.RecvTerminated("\x03", 5000);
    }
    outro_respondido = true;
  });
  std::thread fim([&] {
    lento.join();
    outro.join();
    loop.Terminate();
  });
  loop.Run();
  fim.join();

  EXPECT_EQ(do_outro, "OK: feito B");
  for (size_t inicio = 0, tres; (tres = do_lento.find('\x03', inicio)) != std::string::npos; inicio = tres + 1) {
    const std::string_view resposta = std::string_view(do_lento).substr(inicio, tres - inicio);
    EXPECT_TRUE(resposta == "OK: " + grande || resposta == "OK: feito b")
        << "an answer of " << resposta.size() << " bytes ending in \"" << resposta.substr(resposta.size() - std::min<size_t>(20, resposta.size())) << "\"";
  }
}

// A stop of the monitor while an answer is being sent to a client that does not read ends the
// send at once, not at the server's time-out: that client loses its answer, and the pane says
// the stop cut it. The stop is heard as the program hears it: SIGTERM taken by the loop, and a
// descriptor readable while it waits ending the waits.
TEST_F(MonitorTcpFixture, AStopEndsTheSendToAClientThatDoesNotRead) {
  loop.HandleTerminationSignals();
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGTERM);
  const int pedido = signalfd(-1, &sinais, SFD_CLOEXEC | SFD_NONBLOCK);
  ASSERT_GE(pedido, 0);
  net::InterruptWaitsWhileReadable(pedido);
  const rtl::ScopeExit sem_pedido([pedido]() noexcept {
    net::InterruptWaitsWhileReadable(-1);
    close(pedido);
  });
  Configurar();
  Iniciar();
  LigarModoTcp();
  const std::string grande(32 << 20, 'x');
  std::atomic<bool> respondendo{false}, terminado{false};
  monitor.RegistrarExecutor("NFE", [&](TOrvoNFeCTeCmd& cmd) {
    cmd.SetResposta(grande);
    respondendo = true;
  });
  monitor.TcpServer->SetTimeOut(20000);
  const uint16_t porta = AtivarServidor();

  std::atomic<std::chrono::steady_clock::rep> parada{0};
  std::thread cliente([&] {
    net::TcpSocket c;
    if (c.Connect("127.0.0.1", porta, 2000)) {
      c.RecvTerminated("\x03", 5000);  // the greeting
      c.Send("NFE.Grande\r\n.\r\n");
      // The answer fills what the system holds for the connection, and the send waits.
      for (int i = 0; i < 1000 && !respondendo; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    parada = std::chrono::steady_clock::now().time_since_epoch().count();
    kill(getpid(), SIGTERM);
    // Never reads; stays connected until the monitor has ended.
    while (!terminado) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  loop.Run();
  const auto ate_o_fim = std::chrono::steady_clock::now() -
                         std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(parada.load()));
  terminado = true;
  cliente.join();
  ASSERT_TRUE(respondendo.load());
  // (the server's time-out is 20 s; the bound leaves room for a loaded machine)
  EXPECT_LT(ate_o_fim, std::chrono::seconds(3));
  std::string alertas;
  for (const std::string& linha : monitor.mResp)
    if (linha.starts_with("ALERTA: ")) alertas += linha + "\n";
  EXPECT_TRUE(PainelContem("ALERTA: Resposta não enviada para: 127.0.0.1 (o monitor está sendo encerrado)")) << alertas;
}

// How clients send: a command cut short by the client's close is never run; one sent a byte at
// a time within the time-out, or one with NUL bytes, is answered once, on its own connection,
// each beside the others.
TEST_F(MonitorTcpFixture, EachClientsCommandIsRunOnceWholeOrNotAtAll) {
  Configurar();
  Iniciar();
  LigarModoTcp();
  const uint16_t porta = AtivarServidor();
  struct Caso {
    const char* nome;
    std::string enviado;
    bool aos_poucos;      // a byte at a time
    bool fecha_no_meio;   // the client closes before the terminator
    std::string resposta;  // what the client reads, up to the byte 3 ("" for nothing)
  } casos[] = {
      {"cut short", "NFE.Fazer(cortado", false, true, ""},
      {"a byte at a time", "NFE.Fazer(lento)\r\n.\r\n", true, false, "OK: feito lento"},
      {"NUL bytes", std::string("NFE.Fazer(a\0b)\r\n.\r\n", 19), false, false, "ERRO: Comando cont\xE9m caractere nulo"},
  };
  std::vector<std::string> lidas(std::size(casos));
  std::vector<std::thread> clientes;
  for (size_t i = 0; i < std::size(casos); ++i) {
    clientes.emplace_back([&, i] {
      const Caso& caso = casos[i];
      net::TcpSocket c;
      if (!c.Connect("127.0.0.1", porta, 2000)) return;
      c.RecvTerminated("\x03", 5000);  // the greeting
      if (caso.aos_poucos) {
        for (char b : caso.enviado) {
          c.Send(std::string(1, b));
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      } else {
        c.Send(caso.enviado);
      }
      if (caso.fecha_no_meio) {
        c.Close();
        return;
      }
      lidas[i] = c.RecvTerminated("\x03", 5000);
    });
  }
  std::thread fim([&] {
    for (std::thread& t : clientes) t.join();
    // Every end noted before the loop stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    loop.Terminate();
  });
  loop.Run();
  fim.join();
  for (size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(lidas[i], casos[i].resposta) << casos[i].nome;
  const std::string log = Ler("LOG.TXT");
  EXPECT_EQ(log.find("cortado"), std::string::npos) << log;
  size_t lentos = 0;
  for (size_t p = log.find("NFE.Fazer(lento)\r\n"); p != std::string::npos; p = log.find("NFE.Fazer(lento)\r\n", p + 1)) ++lentos;
  EXPECT_EQ(lentos, 1u) << log;
}

TEST_F(MonitorTcpFixture, ClosingDetachesTheDisconnectionHandlerAndDeactivatesTheServer) {
  Configurar();
  Iniciar();
  const uint16_t porta = AtivarServidor();
  net::TcpSocket cliente;
  ASSERT_TRUE(cliente.Connect("127.0.0.1", porta, 2000));
  ASSERT_TRUE(Eventualmente([&] { return monitor.TcpServer->ConnectionCount() == 1; }));

  monitor.FormClose();
  EXPECT_FALSE(monitor.Timer1Ativo());
  EXPECT_FALSE(monitor.TcpServer->Ativo());
  EXPECT_FALSE(monitor.TcpServer->OnDesConecta);
  // The open connection ends without a note; no new one is accepted.
  EXPECT_TRUE(Eventualmente([&] { return cliente.WaitReadable(0); }));
  EXPECT_EQ(cliente.RecvPacket(0), "");
  orvo::rtl::ProcessMainThreadCalls();
  EXPECT_FALSE(PainelContem(kAlerta)) << monitor.mResp.Text();
  net::TcpSocket outro;
  EXPECT_FALSE(outro.Connect("127.0.0.1", porta, 500));
}

// A save that changes the intake mode (file, TCP, folder) from the one in force says so and
// ends the monitor to be started again; a save that keeps it changes nothing, whatever the
// file held before (the read always puts the file mode in force).
TEST(SalvarIni, OnlyANewIntakeModeEndsTheMonitorForARestart) {
  struct Caso {
    const char* ini;  // nullptr: no file
    bool tcp;         // the TCP mode chosen after the start
    bool reinicia;
  } casos[] = {
      {"[VestrelNFe]\r\nModo_TCP=1\r\nModo_TXT=0\r\n", false, false},  // the read forced file mode
      {"[VestrelNFe]\r\nIntervalo=50\r\n", false, false},                // no Modo_TXT yet
      {nullptr, false, false},
      {"[VestrelNFe]\r\nModo_TXT=1\r\n", false, false},
      {"[VestrelNFe]\r\nModo_TXT=1\r\nMonitorarPasta=1\r\n", false, false},
      {"[VestrelNFe]\r\nModo_TXT=1\r\n", true, true},
      {"[VestrelNFe]\r\nIntervalo=50\r\n", true, true},
  };
  for (const auto& c : casos) {
    orvo::testing::TempDir dir;
    DefinirPastaDoPrograma(dir.path().string());
    if (c.ini != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", c.ini);
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor(loop);
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    if (c.tcp) {
      monitor.Controles.rbTCP = true;
      monitor.Controles.rbTXT = false;
    }
    monitor.SalvarIni();
    const std::string rotulo = std::string(c.ini == nullptr ? "(sem arquivo)" : c.ini) + (c.tcp ? " +TCP" : "");
    EXPECT_EQ(monitor.Encerrando(), c.reinicia) << rotulo;
    EXPECT_EQ(monitor.ReiniciarAoEncerrar(), c.reinicia) << rotulo;
    EXPECT_EQ(monitor.mResp.Text().find("O Método de Monitoramento do KL-VORN foi modificado\r\n"
                                        "Será necessário reinicar o KL-VORN.") != std::string::npos,
              c.reinicia)
        << rotulo;
    const orvo::rtl::TMemIniFile gravado((dir / "Vestrel_DFe.ini").string());
    EXPECT_EQ(gravado.ReadString("VestrelNFe", "Modo_TCP", "?"), c.tcp ? "1" : "0") << rotulo;
    EXPECT_EQ(gravado.ReadString("VestrelNFe", "Modo_TXT", "?"), c.tcp ? "0" : "1") << rotulo;

    // A monitor that has read no configuration compares with the mode the file holds (its own
    // controls are the file mode's).
    if (c.tcp) continue;
    TEventLoop outro_loop;
    TfrmOrvoNfeMonitor segundo(outro_loop);
    segundo.OrvoNFeMonitorINI = monitor.OrvoNFeMonitorINI;
    segundo.SalvarIni();
    EXPECT_FALSE(segundo.Encerrando()) << rotulo;
  }
}

// The file holds passwords: the save leaves it readable by its owner only, an older file
// included, and keeps the keys of sections the monitor does not hold.
TEST_F(MonitorFixture, SaveIsPrivateAndKeepsOtherSections) {
  Configurar("[VestrelNFe]\r\nModo_TXT=1\r\n[DANFE]\r\nMargem=0,8\r\n");
  fs::permissions(dir / "Vestrel_DFe.ini", fs::perms(0644));
  Iniciar();
  monitor.Controles.edtProxySenha = "segredo";
  monitor.Controles.edtCaminho = "/etc/orvo/cert.pfx";
  monitor.SalvarIni();
  EXPECT_EQ(fs::status(dir / "Vestrel_DFe.ini").permissions() & fs::perms::all, fs::perms(0600));
  const std::string gravado = Ler("Vestrel_DFe.ini");
  EXPECT_NE(gravado.find("[DANFE]\r\nMargem=0,8\r\n"), std::string::npos) << gravado;
  EXPECT_NE(gravado.find("Caminho=/etc/orvo/cert.pfx\r\n"), std::string::npos) << gravado;
  EXPECT_EQ(gravado.find("segredo"), std::string::npos) << gravado;
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"Vestrel_DFe.ini"}));
}

// A number that does not read stops the start-up: nothing of the file is taken, the intake is not
// set up, and the monitor ends with the status of a refused configuration.
TEST_F(MonitorFixture, TimeThatIsNotANumberStopsTheStart) {
  Configurar("[VestrelNFe]\r\nIntervalo=70\r\n[WebService]\r\nAguardar=cinco\r\n"
             "[Certificado]\r\nCaminho=/etc/orvo/cert.pfx\r\n");
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  EXPECT_NE(monitor.mResp.Text().find("Configuração não lida (Vestrel_DFe.ini): [WebService] Aguardar=\"cinco\": não é "
                                      "um número inteiro. O monitor não foi iniciado"),
            std::string::npos)
      << monitor.mResp.Text();
  EXPECT_EQ(monitor.Controles.sedIntervalo, 50);
  EXPECT_EQ(monitor.Controles.edtCaminho, "");
  EXPECT_FALSE(monitor.Timer1Ativo());
  EXPECT_TRUE(monitor.Encerrando());
  EXPECT_EQ(monitor.CodigoDeSaida(), kCodigoSaidaConfiguracaoIlegivel);
}

// A reading again of a file that no longer reads is refused naming the value, and the settings in
// force stay whole: the fields keep what the last read gave them, the commands run on them.
TEST_F(MonitorFixture, AReadingAgainThatDoesNotReadKeepsTheSettingsInForce) {
  Configurar("[VestrelNFe]\r\nIntervalo=70\r\n[WebService]\r\nAguardar=5\r\n"
             "[Certificado]\r\nCaminho=/etc/orvo/cert.pfx\r\n");
  Iniciar();
  const TControlesConfiguracao em_vigor = monitor.Controles;
  Configurar("[VestrelNFe]\r\nIntervalo=90\r\n[WebService]\r\nAguardar=cinco\r\n"
             "[Certificado]\r\nCaminho=/etc/orvo/outro.pfx\r\n");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { monitor.LerIni(); }),
            "Configuração não lida (Vestrel_DFe.ini): [WebService] Aguardar=\"cinco\": não é um número inteiro. A "
            "configuração em vigor não mudou.");
  EXPECT_TRUE(monitor.Controles == em_vigor);
  EXPECT_EQ(monitor.Controles.TemposWebService.AguardarConsultaRet, 5000);
  EXPECT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
  EXPECT_EQ(monitor.CodigoDeSaida(), 0);
}

// The configuration of an older install, under the older file name, is the one the first
// start reads.
TEST_F(MonitorFixture, FirstStartReadsTheOlderConfigurationFile) {
  WriteFileBytes(dir / "Pelmora.ini", "[VestrelNFe]\r\nLinhas_Log=7\r\n");
  Iniciar();
  EXPECT_EQ(monitor.Controles.sedLogLinhas, 7);
  EXPECT_TRUE(Existe("Vestrel_DFe.ini"));
  EXPECT_EQ(monitor.mResp.Text().find("Arquivo de configuração não encontrado"), std::string::npos);
}

// The service unit starts the monitor again when it ends for a new intake mode.
TEST(ServicoSystemd, RestartsAfterANewIntakeMode) {
  const std::string unidade = ReadFileBytes(orvo::testing::SourceDir() / "monitor/orvo-monitor.service");
  const std::string codigo = std::to_string(kCodigoSaidaReiniciar);
  EXPECT_NE(unidade.find("\nRestartForceExitStatus=" + codigo + "\n"), std::string::npos) << unidade;
  EXPECT_NE(unidade.find("\nSuccessExitStatus=" + codigo + "\n"), std::string::npos) << unidade;
  // A start refused on its settings would fail again at every restart: it is not restarted.
  EXPECT_NE(unidade.find("\nRestartPreventExitStatus=" + std::to_string(kCodigoSaidaConfiguracaoIlegivel) + "\n"),
            std::string::npos)
      << unidade;
}

TEST(BloquearInstanciaUnica, SecondHolderIsRefused) {
  orvo::testing::TempDir dir;
  DefinirPastaDoPrograma(dir.path().string());
  EXPECT_FALSE(LerUmaInstancia());
  WriteFileBytes(dir / "OrvoNFeMonitor.ini", "[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n");
  EXPECT_TRUE(LerUmaInstancia());
  // A switch that is neither 0 nor 1 is named, never read as off.
  WriteFileBytes(dir / "OrvoNFeMonitor.ini", "[OrvoNFeMonitor]\r\nUma_Instancia=sim\r\n");
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { LerUmaInstancia(); }),
            "Configuração não lida (OrvoNFeMonitor.ini): [OrvoNFeMonitor] Uma_Instancia=\"sim\": não é 0 (desligado) "
            "nem 1 (ligado). O monitor não foi iniciado: corrija o arquivo e inicie-o de novo.");
  EXPECT_TRUE(BloquearInstanciaUnica());
  EXPECT_FALSE(BloquearInstanciaUnica());
}

}  // namespace
}  // namespace orvo::monitor

namespace orvo::monitor {
namespace {

// Names of the program folder made symbolic links to a file outside it (or to the
// configuration file): nothing is read through them and nothing is written to their target.
TEST_F(MonitorFixture, SymbolicLinksInTheFolderAreNeverFollowed) {
  struct Caso {
    const char* ligacao;  // the name made a link
    const char* alvo;     // "fora" (a file outside the folder) or a name in the folder
    const char* comando_arquivo;
    const char* resposta_arquivo;
    const char* resposta;
  } casos[] = {
      {"ENTNFE.TXT", "fora", "", "SAINFE.TXT", "ERRO: Arquivo de comando n\xE3o \xE9 um arquivo comum (ENTNFE.TXT)\r\n"},
      {"ENTNFE_2.TXT", "Vestrel_DFe.ini", "", "SAINFE_2.TXT",
       "ERRO: Arquivo de comando n\xE3o \xE9 um arquivo comum (ENTNFE_2.TXT)\r\n"},
      {"SAINFE_1.TXT", "fora", "ENTNFE_1.TXT", "SAINFE_1.TXT", "OK: feito 1\r\n"},
      {"SAINFE_1.tmp", "fora", "ENTNFE_1.TXT", "SAINFE_1.TXT", "OK: feito 1\r\n"},
      {"SAINFE_1.tmp.juntando", "fora", "ENTNFE_1.TXT", "SAINFE_1.TXT", "OK: feito 1\r\n"},
      {"LOG.TXT", "fora", "ENTNFE_1.TXT", "SAINFE_1.TXT", "OK: feito 1\r\n"},
  };
  Configurar("[VestrelNFe]\r\nLinhas_Log=1\r\n");
  orvo::testing::TempDir fora;
  const fs::path segredo = fora / "segredo.txt";
  const std::string conteudo = "SEGREDO\r\nlinha 2\r\nlinha 3\r\n";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ligacao);
    WriteFileBytes(segredo, conteudo);
    for (const auto& nome : Arquivos())
      if (nome != "Vestrel_DFe.ini") fs::remove_all(dir / nome);
    const fs::path alvo = std::string(c.alvo) == "fora" ? segredo : fs::path(dir / c.alvo);
    // A command name made a link after the start-up (one present at start-up is answered
    // "Erro: Timeout" unread); the other names before it, for the start-up to meet them too.
    const bool de_comando = *c.comando_arquivo == '\0';
    if (!de_comando) fs::create_symlink(alvo, dir / c.ligacao);
    TEventLoop loop_caso;
    TfrmOrvoNfeMonitor m(loop_caso);
    m.VigiarPasta = false;
    m.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta("feito " + cmd.Params(0)); });
    m.FormCreate();
    m.DoOrvoTimer();  // start-up, with the log trimming
    if (de_comando) fs::create_symlink(alvo, dir / c.ligacao);
    if (*c.comando_arquivo != '\0') WriteFileBytes(dir / c.comando_arquivo, "NFE.Fazer(1)");
    m.DoOrvoTimer();
    EXPECT_EQ(Ler(c.resposta_arquivo), c.resposta);
    EXPECT_FALSE(fs::is_symlink(dir / c.resposta_arquivo));
    EXPECT_EQ(ReadFileBytes(segredo), conteudo);
    EXPECT_EQ(std::distance(fs::directory_iterator(fora.path()), fs::directory_iterator()), 1);
    for (const auto& nome : Arquivos()) {
      if (fs::is_symlink(dir / nome) || fs::is_directory(dir / nome)) continue;
      EXPECT_EQ(Ler(nome).find("SEGREDO"), std::string::npos) << nome;
      EXPECT_EQ(Ler(nome).find("[VestrelNFe]"), nome == "Vestrel_DFe.ini" ? 0u : std::string::npos) << nome;
    }
  }
}

// The pane shows a terminal's command and its answer once each, after the log has them: when
// the answer is in place, or, when the answer is held, ahead of the notice that says so (and
// not again when the held answer goes in place later).
TEST_F(MonitorFixture, PaneShowsACommandAndItsAnswerOnceItsAnswerIsInPlaceOrHeld) {
  Configurar();
  Iniciar();
  struct TLinha {
    std::string texto;
    bool resposta_no_lugar, no_log;
  };
  std::vector<TLinha> console;
  monitor.OnPainel = [&](const std::string& linha) {
    console.push_back({linha, Existe("SAINFE.TXT"), Ler("LOG.TXT").find(linha) != std::string::npos});
  };
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.Fazer(1)");
  monitor.DoOrvoTimer();
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0].texto, "NFE.Fazer(1)");
  EXPECT_EQ(console[1].texto, "OK: feito 1");
  for (const TLinha& l : console) EXPECT_TRUE(l.resposta_no_lugar && l.no_log) << l.texto;
  fs::remove(dir / "SAINFE.TXT");

  // An entry in the way of the command's marker holds the answer.
  console.clear();
  fs::create_directory(dir / "ENTNFE.TXT.respondido");
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.Fazer(2)");
  monitor.DoOrvoTimer();
  EXPECT_FALSE(Existe("SAINFE.TXT"));
  ASSERT_EQ(console.size(), 3u);
  EXPECT_EQ(console[0].texto, "NFE.Fazer(2)");
  EXPECT_EQ(console[1].texto, "OK: feito 2");
  EXPECT_TRUE(console[0].no_log && console[1].no_log);
  EXPECT_TRUE(console[2].texto.starts_with("Resposta retida até poder ser gravada: ")) << console[2].texto;
  fs::remove(dir / "ENTNFE.TXT.respondido");
  console.clear();
  monitor.DoOrvoTimer();
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: feito 2\r\n");
  for (const TLinha& l : console) EXPECT_EQ(l.texto.find("Fazer(2)"), std::string::npos) << l.texto;
}

// Answers and the command log may carry passwords: only their owner may read them, and a
// password given inside a command is masked on the console and in the log.
TEST_F(MonitorFixture, AnswersAndLogAreOwnerOnlyAndPasswordsAreMasked) {
  Configurar();
  Iniciar();
  const mode_t anterior_umask = umask(022);
  std::vector<std::string> console;
  monitor.OnPainel = [&console](const std::string& linha) { console.push_back(linha); };
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.SetCertificado(12345,\"minha senha\")");
  monitor.DoOrvoTimer();
  umask(anterior_umask);
  EXPECT_EQ(Ler("SAINFE.TXT"), "OK: feito 12345\r\n");
  for (const char* nome : {"SAINFE.TXT", "LOG.TXT"})
    EXPECT_EQ(fs::status(dir / nome).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << nome;
  const std::string log = Ler("LOG.TXT");
  EXPECT_EQ(log.find("minha senha"), std::string::npos) << log;
  EXPECT_NE(log.find(" - NFE.SetCertificado(12345,********)\r\n"), std::string::npos) << log;
  for (const std::string& linha : console) EXPECT_EQ(linha.find("minha senha"), std::string::npos) << linha;
  // An error answer that repeats the command does not show the password either.
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) {
    throw std::runtime_error("Comando inválido (" + cmd.Comando() + ")");
  });
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.SetCertificado(12345,\"minha senha\")");
  monitor.DoOrvoTimer();
  EXPECT_EQ(Ler("LOG.TXT").find("minha senha"), std::string::npos) << Ler("LOG.TXT");
  for (const std::string& linha : console) EXPECT_EQ(linha.find("minha senha"), std::string::npos) << linha;
}

TEST(MascararSenhas, HidesThePasswordsACommandCarries) {
  struct Caso {
    const char* comando;
    const char* mostrado;
  } casos[] = {
      {"NFE.SetCertificado(12345,segredo)", "NFE.SetCertificado(12345,********)"},
      {"cte.setcertificado ( 1 , \"a,b\" )", "cte.setcertificado ( 1 ,********)"},
      {"NFE.SetCertificado(12345)", "NFE.SetCertificado(12345)"},
      {"NFE.SETTOKEN \t (000001,\"A1\")", "NFE.SETTOKEN \t (********)"},
      {"NFE.Reset(1) NFE.ResetToken(2,3)", "NFE.Reset(1) NFE.ResetToken(********)"},
      {"NFE.SetTokenX(1,2)", "NFE.SetTokenX(1,2)"},
      {"NFE.ConfigGravarValor(\"[Email]\r\nSenha=abc\r\nUsuario=eu\r\n\")",
       "NFE.ConfigGravarValor(\"[Email]\r\nSenha=********\r\nUsuario=eu\r\n\")"},
      {"NFSE.Ler(\"WSSenha = x1\nProxyPassword=\nClientSecret=s\")",
       "NFSE.Ler(\"WSSenha =********\nProxyPassword=\nClientSecret=********"},
      {"NFE.Ativo", "NFE.Ativo"},
      {"ERRO: Comando inválido (NFE.SetCertificado(1,\"x\"))",
       "ERRO: Comando inválido (NFE.SetCertificado(1,********)"},
      {"NFE.SetCertificadoX", "NFE.SetCertificadoX"},
      // both calls in one text: the second cut taken from the first one's result
      {"NFE.SetToken(1,2) NFE.SetCertificado(3,4)", "NFE.SetToken(********)"},
      // The one-line INI form, line breaks written as escapes, is masked like real lines.
      {"NFE.CriarNFe(\"[Certificado]\\x0D\\x0ASenha=abc\\x0D\\x0ANumSerie=1\\x0ASenha = def\\x0d\\x0aX=1\")",
       "NFE.CriarNFe(\"[Certificado]\\x0D\\x0ASenha=********\\x0D\\x0ANumSerie=1\\x0ASenha =********\\x0d\\x0aX=1\")"},
      // The CSC of SetToken, and every key the configuration keeps scrambled.
      {"NFE.SetToken(000001,\"A1B2C3D4\")", "NFE.SetToken(********)"},
      {"NFE.ConfigGravarValor(\"[Email]\r\nPass=p1\r\n[NFCe]\r\nToken=csc1\r\nCSC=csc2\r\n[Agendador]\r\nSmtpPass=p2\r\n"
       "HashSenha=0A0B\r\nIdToken=000001\r\n\")",
       "NFE.ConfigGravarValor(\"[Email]\r\nPass=********\r\n[NFCe]\r\nToken=********\r\nCSC=********\r\n[Agendador]\r\n"
       "SmtpPass=********\r\nHashSenha=********\r\nIdToken=000001\r\n\")"},
      // The issuer's NFS-e keys, under the settings' names and the component's.
      {"NFSE.LerIni(\"[NFSe]\r\nWSChaveAutoriz=k1\r\nEmitente.WSChaveAcesso=k2\r\nEmitente.WSFraseSecr=k3\r\n"
       "WSChaveAcessoAntiga=k4\r\n\")",
       "NFSE.LerIni(\"[NFSe]\r\nWSChaveAutoriz=********\r\nEmitente.WSChaveAcesso=********\r\n"
       "Emitente.WSFraseSecr=********\r\nWSChaveAcessoAntiga=k4\r\n\")"},
      // A backslash that begins no break escape stays inside its line.
      {"NFE.CriarNFe(\"Arquivo=C:\\x1\\nota.xml\\x0ASenha=abc\")", "NFE.CriarNFe(\"Arquivo=C:\\x1\\nota.xml\\x0ASenha=********"},
      // Keys in capitals, with an accent, and longer than any the program names.
      {"SAT.X(\"[SAT]\r\nC\xC3\x93" "DATIVACAO=1\r\nSENHA=2\r\nCODATIVACAO=3\r\n"
       "UmaChaveMuitoLongaQueAindaAssimGuardaUmaSenhaNoFimDoSeuNomeComprido=4\r\n\")",
       "SAT.X(\"[SAT]\r\nC\xC3\x93" "DATIVACAO=1\r\nSENHA=********\r\nCODATIVACAO=********\r\n"
       "UmaChaveMuitoLongaQueAindaAssimGuardaUmaSenhaNoFimDoSeuNomeComprido=********\r\n\")"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascararSenhas(c.comando), c.mostrado) << c.comando;
}

// An answer of many sections, each with more keys than the masking keeps a verdict for, a
// secret among them in every section and in other spellings: every secret value is hidden,
// every other line stays as it was.
TEST(MascararSenhas, EveryLineOfALongAnswerIsJudgedByItsOwnKey) {
  const char* const chaves[] = {"NossoNumero", "CodigoBarras", "LinhaDigitavel", "Senha",  "A1", "A2", "A3",
                                "A4",          "A5",           "A6",             "A7",     "SENHA", " Senha ", "Senhas"};
  std::string texto, esperado;
  for (int secao = 0; secao < 30; ++secao) {
    texto += "[Titulo" + std::to_string(secao) + "]\r\n";
    esperado += "[Titulo" + std::to_string(secao) + "]\r\n";
    for (int i = 0; i < 14; ++i) {
      const char* chave = chaves[(i + secao) % 14];
      const bool secreta = std::string_view(chave).find("enha") != std::string_view::npos ||
                           std::string_view(chave).find("ENHA") != std::string_view::npos;
      texto += std::string(chave) + "=v" + std::to_string(i) + "\r\n";
      esperado += std::string(chave) + "=" + (secreta ? "********" : "v" + std::to_string(i)) + "\r\n";
    }
  }
  EXPECT_EQ(MascararSenhas(texto), esperado);
}

// A file that can never be taken (a folder under a command name, a name too long for the
// held name) is logged once and does not keep the other terminals waiting.
TEST_F(MonitorFixture, CommandFileThatCannotBeTakenIsLoggedOnceAndSkipped) {
  Configurar();
  Iniciar();
  const std::string longo = "ENTNFE" + std::string(255 - 10, 'x') + ".TXT";
  fs::create_directory(dir / "ENTNFE_9.TXT");
  WriteFileBytes(dir / longo, "NFE.Fazer(9)");
  for (int i = 0; i < 20; ++i) monitor.DoOrvoTimer();
  WriteFileBytes(dir / "ENTNFE_1.TXT", "NFE.Fazer(1)");
  monitor.DoOrvoTimer();
  EXPECT_EQ(recebidos, std::vector<std::string>{"NFE|fazer|1"});
  const std::string log = Ler("LOG.TXT");
  for (const std::string& nome : {std::string("ENTNFE_9.TXT"), longo}) {
    const std::string aviso = "Arquivo de comando recusado: " + (dir / nome).string();
    const size_t p = log.find(aviso);
    EXPECT_NE(p, std::string::npos) << log;
    EXPECT_EQ(log.find(aviso, p + 1), std::string::npos) << log;
  }
}

// Several terminals waiting: the command file that arrived first is taken first, whatever
// the folder listing's order.
TEST_F(MonitorFixture, WaitingCommandFilesAreTakenInOrderOfArrival) {
  Configurar();
  Iniciar();
  for (const char* nome : {"ENTNFE_3.TXT", "ENTNFE_1.TXT", "ENTNFE_2.TXT", "ENTNFE.TXT"}) {
    WriteFileBytes(dir / nome, std::string("NFE.Fazer(") + nome + ")");
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  for (int i = 0; i < 4; ++i) monitor.DoOrvoTimer();
  EXPECT_EQ(recebidos, (std::vector<std::string>{"NFE|fazer|ENTNFE_3.TXT", "NFE|fazer|ENTNFE_1.TXT",
                                                 "NFE|fazer|ENTNFE_2.TXT", "NFE|fazer|ENTNFE.TXT"}));
}

TEST_F(MonitorFixture, CommandFileAboveTheSizeLimitIsAnsweredWithAnErrorUnread) {
  Configurar();
  Iniciar();
  WriteFileBytes(dir / "ENTNFE_4.TXT", "NFE.Fazer(\"" + std::string(kLimiteArquivoComando, 'a') + "\")");
  monitor.DoOrvoTimer();
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(Ler("SAINFE_4.TXT"), "ERRO: Arquivo de comando maior que o limite de 16 MiB (ENTNFE_4.TXT)\r\n");
  EXPECT_FALSE(Existe("ENTNFE_4.TXT.processando"));
}

}  // namespace
}  // namespace orvo::monitor

namespace orvo::monitor {
namespace {

// The folder watch wakes the intake for command files only: the monitor's own writes (log,
// answers, their temporary files) and other files in the folder leave it asleep until its
// next period.
TEST_F(MonitorFixture, OnlyCommandFilesWakeTheIntakeEarly) {
  Configurar("[VestrelNFe]\r\nIntervalo=60000\r\n");
  monitor.VigiarPasta = true;
  monitor.Inicio = false;
  monitor.IniciarMonitoramento();
  std::thread executor([this] { loop.Run(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first look is done
  // A command file that arrives without an event that wakes the intake (a hard link: the watch
  // queues its name, and the next tick takes it).
  orvo::testing::TempDir fora;
  WriteFileBytes(fora / "c", "NFE.Fazer(1)");
  std::error_code ec;
  fs::create_hard_link(fora / "c", dir / "ENTNFE_1.TXT", ec);
  if (ec) fs::copy_file(fora / "c", dir / "ENTNFE_1.TXT");  // another file system: still no move event
  for (const char* nome : {"LOG.TXT", "SAINFE_5.TXT", "SAINFE_5.tmp", "outro.txt", "ENTNFE_1.TXT.processando.x"})
    WriteFileBytes(dir / nome, "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const bool acordou_cedo = Existe("SAINFE_1.TXT");
  WriteFileBytes(dir / "ENTNFE_2.TXT", "NFE.Fazer(2)");
  bool respondido = false;
  for (int i = 0; i < 500 && !respondido; ++i) {
    respondido = Existe("SAINFE_1.TXT") || Existe("SAINFE_2.TXT");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  loop.Terminate();
  executor.join();
  EXPECT_FALSE(acordou_cedo);
  EXPECT_TRUE(respondido);
}

}  // namespace
}  // namespace orvo::monitor
