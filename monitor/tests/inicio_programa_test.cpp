// The monitor program's start and end as a user meets them: the settings of an older install
// carried over to the current file name, a second copy refused under the single-instance
// option, the general commands answered through the command file, the command that ends the
// monitor, and a start without any settings file.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::MonitorProgramPath;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

TEST(InicioPrograma, OlderSettingsAreCarriedOverAndASecondCopyIsRefused) {
  MonitorProgram monitor;
  monitor.SetSettingsFile("Pelmora.ini");
  WriteFileBytes(monitor / "OrvoNFeMonitor.ini", "[OrvoNFeMonitor]\r\nUma_Instancia=1\r\n");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(ReadFileBytes(monitor / "Vestrel_DFe.ini"), ReadFileBytes(monitor / "Pelmora.ini"));
  EXPECT_EQ(fs::status(monitor / "Vestrel_DFe.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const auto segunda = orvo::testing::RunCommand("cd '" + monitor.Folder().string() + "' && '" + MonitorProgramPath() + "'", true);
  EXPECT_NE(segunda.status, 0) << "a second copy started";
  EXPECT_NE(segunda.output.find("OrvoNFeMonitor já está em execução!"), std::string::npos) << segunda.output;
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
}

// The general commands through the program's NF-e handler; answers end with CR LF and are in
// Windows-1252. The command that ends the monitor is answered, logged, and the program ends
// with status 0 leaving no temporary file.
TEST(InicioPrograma, GeneralCommandsAndTheEnd) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"NFE.Ativo", "OK: Ativo\r\n"},
      {"versao", "OK: 0.9.03.2\r\n"},
      {"NFE.VersaoNome", "OK: CAPICOM\r\n"},
      {"ocultar", "OK: \r\n"},
      {"NFE.Restaurar", "OK: \r\n"},
      {"bye", "OK: Obrigado por usar o OrvoNFeMonitor\r\n"},
      {"NFE.bye|fim", "OK: Obrigado por usar o OrvoNFeMonitor\r\n"},  // a closing word with a bar inside
      {"NFE.Xi", "ERRO: Comando inv\xE1lido (NFE.Xi)\r\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(monitor.Command(c.comando).Answer, c.resposta) << c.comando;
  // A command written straight into the command file, without a rename, is taken once closed.
  WriteFileBytes(monitor / "ENTNFE.TXT", "NFE.Ativo");
  EXPECT_EQ(monitor.TakeAnswer(), "OK: Ativo\r\n");
  EXPECT_EQ(monitor.Stop(), "");
  const std::string log = monitor.Log();
  EXPECT_NE(log.find(" - NFE.Ativo\r\nOK: Ativo\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - NFE.EncerrarMonitor\r\nOK: \r\n"), std::string::npos) << log;
  for (const auto& nome : monitor.Files())
    EXPECT_FALSE(nome.ends_with(".tmp") || nome.ends_with(".processando")) << "left over: " << nome;
}

// Without any settings file the monitor runs on the defaults and says where the file belongs,
// on the console and in the command log; it writes none.
TEST(InicioPrograma, WithoutASettingsFileTheMonitorRunsOnTheDefaults) {
  MonitorProgram monitor;
  monitor.SetSettingsFile("");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string aviso = "Arquivo de configuração não encontrado: " + (monitor / "Vestrel_DFe.ini").string();
  EXPECT_NE(monitor.Output().find(aviso), std::string::npos) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  EXPECT_NE(Texto(monitor.Log()).find(aviso), std::string::npos) << Texto(monitor.Log());
  monitor.Terminate();
  const int status = monitor.WaitForExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(monitor / "Vestrel_DFe.ini"));
}

// Starting and answering a command that prints, signs, sends, keeps and draws nothing loads none
// of the printing, PDF, HTTP and barcode libraries (with what they bring, some seventy libraries
// that made the start several times slower), nor OpenSSL, SQLite, libzip, libp11, libxml2 (with
// ICU) and zlib: each is opened when a command first needs it. (The print record stands for the print service here, so
// the installed printers are not asked at start either.)
TEST(InicioPrograma, ThePrintingHttpCryptoDatabaseAndBarcodeLibrariesWaitForTheCommandThatNeedsThem) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
  const std::string mapas = ReadFileBytes("/proc/" + std::to_string(monitor.Pid()) + "/maps");
  for (const char* biblioteca : {"/libcairo.so", "/libpango-1.0.so", "/libpangocairo-1.0.so", "/libglib-2.0.so",
                                 "/libjpeg.so", "/libcurl.so", "/libcups.so", "/libzint.so", "/libcrypto.so",
                                 "/libssl.so", "/libsqlite3.so", "/libzip.so", "/libp11.so", "/libxml2.so",
                                 "/libicuuc.so", "/libz.so", "/libdeflate.so"})
    EXPECT_EQ(mapas.find(biblioteca), std::string::npos) << biblioteca << " was loaded by the start";
  EXPECT_EQ(monitor.Stop(), "");
}

// A print service that takes its time: every connection is held for `espera` and then closed
// unanswered. `Conexoes` counts the connections taken.
class ServicoDeImpressaoLento {
 public:
  ServicoDeImpressaoLento(const fs::path& socket_path, std::chrono::milliseconds espera) : espera_(espera) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::strncpy(endereco.sun_path, socket_path.c_str(), sizeof endereco.sun_path - 1);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 || listen(fd_, 8) != 0) return;
    servidor_ = std::thread([this] {
      while (!parar_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int conexao = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexao < 0) continue;
        ++conexoes_;
        const auto ate = std::chrono::steady_clock::now() + espera_;
        while (!parar_ && std::chrono::steady_clock::now() < ate) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        close(conexao);
      }
    });
  }
  ~ServicoDeImpressaoLento() {
    parar_ = true;
    if (servidor_.joinable()) servidor_.join();
    close(fd_);
  }
  int Conexoes() const { return conexoes_; }

 private:
  std::chrono::milliseconds espera_;
  int fd_ = -1;
  std::atomic<bool> parar_{false};
  std::atomic<int> conexoes_{0};
  std::thread servidor_;
};

// A start never asks the print service: settings that name no printer, and settings that name
// the printers (looked up by the prints, off the intake, never by the load), leave it alone,
// the start loads no library of it, and the monitor answers at once and ends at once on SIGTERM
// with a service that holds every connection for a minute.
TEST(InicioPrograma, AStartNeverAsksThePrintService) {
  for (const bool nomeadas : {false, true}) {
    SCOPED_TRACE(nomeadas ? "printers named" : "no printer named");
    MonitorProgram monitor;
    const fs::path socket_path = monitor.RecordFolder().parent_path() / "cups.sock";
    ServicoDeImpressaoLento cups(socket_path, std::chrono::seconds(60));
    monitor.SetEnvironment("ORVO_IMPRESSAO_REGISTRO", "");
    monitor.SetEnvironment("CUPS_SERVER", socket_path.string());
    if (nomeadas) {
      monitor.Set("Geral", "Impressora", "Caixa1");
      monitor.Set("Geral", "Impressora2", "Danfe");
    }
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    // A settings reload names them again.
    EXPECT_EQ(monitor.Command("NFE.LerIni").Answer, "OK: \r\n");
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_EQ(cups.Conexoes(), 0);
    const std::string mapas = orvo::testing::ReadFileBytes("/proc/" + std::to_string(monitor.Pid()) + "/maps");
    EXPECT_EQ(mapas.find("libcups"), std::string::npos);
    kill(monitor.Pid(), SIGTERM);
    const int status = monitor.WaitForExit();
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << monitor.Output();
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
