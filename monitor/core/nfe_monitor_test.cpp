#include "monitor/core/nfe_monitor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "monitor/core/comandos_gerais.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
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

TEST_F(MonitorFixture, BlankCommandFileIsTakenWithoutAnswerOrLog) {
  Configurar();
  Iniciar();
  WriteFileBytes(dir / "ENTNFE.TXT", " \r\n\t\r\n");
  monitor.DoOrvoTimer();
  EXPECT_TRUE(recebidos.empty());
  EXPECT_EQ(Arquivos(), (std::vector<std::string>{"Vestrel_DFe.ini"}));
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

TEST_F(MonitorFixture, StaleAnswerIsRemovedAtStartUpOnly) {
  Configurar();
  WriteFileBytes(dir / "SAINFE.TXT", "OK: de outra execucao\r\n");
  WriteFileBytes(dir / "SAINFE_3.TXT", "OK: de outro caixa\r\n");
  Iniciar();
  EXPECT_FALSE(Existe("SAINFE.TXT"));
  EXPECT_TRUE(Existe("SAINFE_3.TXT"));
  EXPECT_EQ(Executar("NFE.Fazer(1)"), "OK: feito 1\r\n");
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

TEST_F(MonitorFixture, WithoutConfigurationNoCommandIsRead) {
  Iniciar();
  EXPECT_FALSE(monitor.Timer1Ativo());
  EXPECT_NE(monitor.mResp.Text().find("Bem vindo ao \"Vestrel \",Por favor configure"), std::string::npos);
}

TEST_F(MonitorFixture, ExceptionReportedToPaneAndLog) {
  Configurar();
  Iniciar();
  monitor.TratarExcecao(std::runtime_error("Falha geral"));
  EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1], "Falha geral");
  EXPECT_EQ(Ler("LOG.TXT"), "Exception: Falha geral\r\n");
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

TEST(BloquearInstanciaUnica, SecondHolderIsRefused) {
  orvo::testing::TempDir dir;
  DefinirPastaDoPrograma(dir.path().string());
  EXPECT_FALSE(LerUmaInstancia());
  WriteFileBytes(dir / "OrvoNFeMonitor.ini", "[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n");
  EXPECT_TRUE(LerUmaInstancia());
  EXPECT_TRUE(BloquearInstanciaUnica());
  EXPECT_FALSE(BloquearInstanciaUnica());
}

}  // namespace
}  // namespace orvo::monitor
