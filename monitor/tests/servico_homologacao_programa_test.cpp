// The local homologation service's program (`make sefaz-teste`) as a user runs it: the few ports it
// listens on, whatever the number of authorities and cities, which every address it writes names;
// a Ctrl+C or SIGTERM at any moment of its start or stop ends it cleanly, leaving the monitor's
// settings as they were or as a whole start wrote them; a start that fails says what it left.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/portas_escutadas.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ListeningPorts;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using namespace std::chrono_literals;

// The ports the service printed it listens on: HTTP, HTTPS, HTTPS with the client certificate.
std::vector<uint16_t> PortasImpressas(const std::string& saida) {
  std::smatch m;
  if (!std::regex_search(saida, m,
                         std::regex("listens on three ports of 127\\.0\\.0\\.1, each under a path of its own: (\\d+) "
                                    "\\(HTTP\\), (\\d+) \\(HTTPS\\), (\\d+) \\(HTTPS demanding the client certificate\\)")))
    return {};
  return {static_cast<uint16_t>(std::stoi(m.str(1))), static_cast<uint16_t>(std::stoi(m.str(2))),
          static_cast<uint16_t>(std::stoi(m.str(3)))};
}

// Every port of 127.0.0.1 the text's addresses name (the shipped city list's own "localhost"
// addresses and namespaces are a real city's, not the service's).
std::set<uint16_t> PortasDosEnderecos(const std::string& texto) {
  std::set<uint16_t> portas;
  const std::regex endereco("https?://(127\\.0\\.0\\.1):(\\d+)");
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), endereco); it != std::sregex_iterator(); ++it)
    portas.insert(static_cast<uint16_t>(std::stoi(it->str(2))));
  return portas;
}

// What the monitor reads of the service in its program folder, each file's text by its name (none
// for a file not there).
std::map<std::string, std::string> Leituras(const fs::path& programa) {
  std::map<std::string, std::string> lidas;
  for (const fs::path& f : {programa / "Vestrel_DFe.ini", programa / "OrvoNFSeXServicos.ini", programa / "Cidades.ini",
                            programa / "sefaz-teste" / "servicos.ini"})
    if (fs::exists(f)) lidas[f.string()] = ReadFileBytes(f);
  return lidas;
}

// The service listens on three ports, for the national standard's settings and for those of a
// city of the older component alike (one socket per kind of TLS, however many authorities and
// cities it serves: `ss -ltnp` lists the same), and every address it writes for the monitor (the
// service list, the municipality table, the city list) names one of them; the monitor reaches
// the authority through them.
TEST(ServicoDeHomologacaoPortas, ItListensOnThreePortsAndEveryAddressItWritesNamesOne) {
  for (const char* municipio : {"", "1721000", "3510500"}) {
    SCOPED_TRACE(std::string("municipio ") + municipio);
    MonitorProgram monitor;
    ServicoDeHomologacao servico(monitor);
    servico.Municipio(municipio);
    ASSERT_FALSE(servico.Iniciar().empty()) << servico.Saida();
    const std::vector<uint16_t> impressas = PortasImpressas(servico.Saida());
    ASSERT_EQ(impressas.size(), 3u) << servico.Saida();
    std::vector<uint16_t> ordenadas = impressas;
    std::sort(ordenadas.begin(), ordenadas.end());
    EXPECT_EQ(ListeningPorts(servico.Pid()), ordenadas) << "the service's listening sockets";
    const std::set<uint16_t> suas(impressas.begin(), impressas.end());
    for (const auto& [arquivo, texto] : Leituras(monitor.Folder())) {
      const std::set<uint16_t> nomeadas = PortasDosEnderecos(texto);
      if (!arquivo.ends_with("Vestrel_DFe.ini")) {
        EXPECT_FALSE(nomeadas.empty()) << arquivo;
      }
      for (const uint16_t p : nomeadas) EXPECT_TRUE(suas.contains(p)) << arquivo << " names port " << p;
    }
    if (*municipio == '\0') {
      ASSERT_TRUE(monitor.Start()) << monitor.Output();
      EXPECT_EQ(Valor(Texto(monitor.Command("NFE.StatusServico").Answer), "CStat"), "107");
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }
}

// The ports asked for with --portas are the ones it listens on and writes; one another program
// holds stops the start, naming it, with the monitor's settings and the service list as they were
// (and saying so), the folder served again at the next start.
TEST(ServicoDeHomologacaoPortas, ThePortsAskedForAreTheOnesAndOneTakenStopsTheStartNamingIt) {
  // Three ports free a moment ago (a port the system gives is not given again at once).
  std::vector<uint16_t> livres;
  for (int i = 0; i < 3; ++i) {
    const int s = EscutarNaPorta(0);
    ASSERT_GE(s, 0);
    sockaddr_in endereco{};
    socklen_t tamanho = sizeof endereco;
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    livres.push_back(ntohs(endereco.sin_port));
    close(s);
  }
  const std::string pedidas =
      std::to_string(livres[0]) + "," + std::to_string(livres[1]) + "," + std::to_string(livres[2]);
  const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
  ASSERT_FALSE(programa.empty());
  orvo::testing::TempDir pasta;
  const fs::path saida = pasta / "servico.out";
  const auto console = [&saida] { return fs::exists(saida) ? ReadFileBytes(saida) : std::string(); };
  auto iniciar = [&](const std::string& portas) {
    return orvo::testing::StartChild({programa, (pasta / "run").string(), "--configurar", "--portas", portas}, {}, saida);
  };
  pid_t pid = iniciar(pedidas);
  ASSERT_GT(pid, 0);
  for (const auto limite = std::chrono::steady_clock::now() + 5min;
       std::chrono::steady_clock::now() < limite && console().find("Ctrl+C ends the service.") == std::string::npos &&
       waitpid(pid, nullptr, WNOHANG) == 0;)
    std::this_thread::sleep_for(25ms);
  ASSERT_NE(console().find("Ctrl+C ends the service."), std::string::npos)
      << "the service did not print that it serves within 5 minutes (or ended): " << console();
  EXPECT_EQ(PortasImpressas(console()), livres);
  std::vector<uint16_t> ordenadas = livres;
  std::sort(ordenadas.begin(), ordenadas.end());
  EXPECT_EQ(ListeningPorts(pid), ordenadas);
  for (const auto& [arquivo, texto] : Leituras(pasta / "run"))
    for (const uint16_t p : PortasDosEnderecos(texto))
      EXPECT_NE(std::find(livres.begin(), livres.end(), p), livres.end()) << arquivo << " names port " << p;
  kill(pid, SIGTERM);
  int estado = 0;
  ASSERT_EQ(waitpid(pid, &estado, 0), pid);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado << ReadFileBytes(saida);

  // Another program on the HTTPS port.
  const std::map<std::string, std::string> antes = Leituras(pasta / "run");
  const int alheia = EscutarNaPorta(livres[1]);
  ASSERT_GE(alheia, 0) << std::strerror(errno);
  pid = iniciar(pedidas);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitpid(pid, &estado, 0), pid);
  close(alheia);
  const std::string recusa = ReadFileBytes(saida);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 1) << estado << recusa;
  EXPECT_NE(recusa.find("The local homologation service does not start: cannot listen on port " +
                        std::to_string(livres[1]) + " of 127.0.0.1: "),
            std::string::npos)
      << recusa;
  EXPECT_NE(recusa.find("the monitor's settings, service list (" + (pasta / "run" / "sefaz-teste" / "servicos.ini").string() +
                        "), municipality table and city list were left as they were"),
            std::string::npos)
      << recusa;
  EXPECT_EQ(Leituras(pasta / "run"), antes);
  EXPECT_FALSE(fs::exists(pasta / "run" / "sefaz-teste" / "inicio")) << "nothing of the start left aside";

  // A settings file that cannot be read (a folder in its place) stops the start with the rest of
  // what the monitor reads as it was (each marked, as a start on the same ports writes the same).
  const fs::path ini = pasta / "run" / "Vestrel_DFe.ini";
  const std::string ini_antes = ReadFileBytes(ini);
  for (const fs::path& f : {pasta / "run" / "Cidades.ini", pasta / "run" / "sefaz-teste" / "servicos.ini"})
    if (fs::exists(f)) orvo::testing::WriteFileBytes(f, ReadFileBytes(f) + "; marca\n");
  fs::remove(ini);
  fs::create_directory(ini);
  pid = iniciar(pedidas);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(waitpid(pid, &estado, 0), pid);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 1) << estado << ReadFileBytes(saida);
  EXPECT_NE(ReadFileBytes(saida).find("municipality table and city list were left as they were"), std::string::npos)
      << ReadFileBytes(saida);
  fs::remove_all(ini);
  orvo::testing::WriteFileBytes(ini, ini_antes);
  std::map<std::string, std::string> marcadas = antes;
  for (auto& [arquivo, texto] : marcadas)
    if (!arquivo.ends_with("Vestrel_DFe.ini") && !arquivo.ends_with("OrvoNFSeXServicos.ini")) texto += "; marca\n";
  EXPECT_EQ(Leituras(pasta / "run"), marcadas);

  // Ports that are not three numbers are refused with the usage.
  for (const char* errada : {"1,2", "a,b,c", "1,2,70000", "1,,3"}) {
    pid = iniciar(errada);
    ASSERT_EQ(waitpid(pid, &estado, 0), pid);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 2) << errada << ": " << estado;
    EXPECT_NE(ReadFileBytes(saida).find("[--portas HTTP,HTTPS,HTTPS_CERT]"), std::string::npos) << ReadFileBytes(saida);
  }
}

// Whether the process has begun holding Ctrl+C and SIGTERM back (its first step, before main): from
// then on a stop is its own to handle. Its program must be the one started, not yet the fork of the
// test program.
bool RetemAParada(pid_t pid, const std::string& programa) {
  std::error_code erro;
  if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", erro).string() != programa) return false;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string linha;
  while (std::getline(status, linha))
    if (linha.starts_with("SigBlk:")) {
      const unsigned long long mascara = std::stoull(linha.substr(7), nullptr, 16);
      const unsigned long long parada = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
      return (mascara & parada) == parada;
    }
  return false;
}

// The end of the process, waited for up to `limite` (generous: a loaded machine); its wait status,
// or -1 (a failure naming what it waited for) when it did not end: it is then killed.
int FimDoServico(pid_t pid, std::chrono::seconds limite, const std::string& momento) {
  int estado = 0;
  for (const auto fim = std::chrono::steady_clock::now() + limite; std::chrono::steady_clock::now() < fim;) {
    if (waitpid(pid, &estado, WNOHANG) == pid) return estado;
    std::this_thread::sleep_for(10ms);
  }
  ADD_FAILURE() << "the service stopped " << momento << " did not end within " << limite.count() << " s";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// A SIGTERM at any moment of the start (20 moments from the moment it holds stops back, 10 ms
// apart, or a twentieth of a whole start apart where a start takes longer, so that they reach
// its end whatever the machine's load), while it waits for a service still ending, and during its
// stop: every time it ends with
// status 0, never killed by a signal (an abort among them), saying where it stopped; what the
// monitor reads (its settings file, the municipality table, the city list, the service list) is
// as it was, or as the whole start that reached serving wrote it; the next start serves the folder.
TEST(ServicoDeHomologacaoParada, ASigtermAtAnyMomentOfItsStartOrStopEndsItCleanly) {
  MonitorProgram monitor;  // its program folder, made as `make run` makes it
  const fs::path pasta = monitor.Folder();
  ServicoDeHomologacao servico(pasta);
  ASSERT_FALSE(servico.Iniciar().empty()) << servico.Saida();
  servico.Parar();
  // A whole start on the folder as it now stands (the first one also made every records folder).
  const auto inicio = std::chrono::steady_clock::now();
  ASSERT_FALSE(servico.Iniciar().empty()) << servico.Saida();
  const auto passo = std::max<std::chrono::milliseconds>(
      10ms, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio) / 20);
  servico.Parar();
  std::map<std::string, std::string> esperadas = Leituras(pasta);
  ASSERT_EQ(esperadas.size(), 4u);
  const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
  // Another city's settings asked for: a start that serves writes them.
  servico.Municipio("3510500");
  int serviram = 0;
  for (int momento = 0; momento < 20; ++momento) {
    const std::string quando = std::to_string(momento * passo.count()) + " ms into its start";
    SCOPED_TRACE(quando);
    ASSERT_TRUE(servico.Lancar());
    const pid_t pid = servico.Pid();
    bool retem = false;
    for (const auto limite = std::chrono::steady_clock::now() + 2min; !retem && std::chrono::steady_clock::now() < limite;) {
      retem = RetemAParada(pid, programa);
      if (!retem) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(retem) << "the service did not begin within 2 minutes: " << servico.Saida();
    std::this_thread::sleep_for(momento * passo);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int estado = FimDoServico(pid, 5min, quando);
    const std::string saida = servico.Saida();
    EXPECT_TRUE(estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "wait status " << estado << "\n" << saida;
    EXPECT_EQ(saida.find("terminate called"), std::string::npos) << saida;
    if (saida.find("Ctrl+C ends the service.") != std::string::npos) {
      // It served before the stop was handled: its settings are the city's, whole.
      ++serviram;
      esperadas = Leituras(pasta);
      EXPECT_NE(esperadas[(pasta / "Vestrel_DFe.ini").string()].find("CodMunicipio=3510500"), std::string::npos);
    } else {
      EXPECT_NE(saida.find("Stopped before it served: the monitor's settings, service list"), std::string::npos) << saida;
      EXPECT_EQ(Leituras(pasta), esperadas) << saida;
    }
    EXPECT_FALSE(fs::exists(pasta / "sefaz-teste" / "inicio")) << saida;
    servico.Esquecer();
  }
  std::cout << serviram << " of the 20 starts, " << passo.count() << " ms apart, served before their stop was handled\n";

  // While it waits for a service still ending (the folder's lock held, marked as ending).
  {
    const int trava = ::open(servico.Trava().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(trava, 0);
    ASSERT_EQ(::flock(trava, LOCK_EX), 0);
    const std::string dono = std::to_string(getpid()) + " saindo\n";
    ASSERT_EQ(::ftruncate(trava, 0), 0);
    ASSERT_EQ(::pwrite(trava, dono.data(), dono.size(), 0), static_cast<ssize_t>(dono.size()));
    ASSERT_TRUE(servico.Lancar());
    const std::string espera = "(process " + std::to_string(getpid()) + ") is ending; waiting for it.";
    for (const auto limite = std::chrono::steady_clock::now() + 2min;
         servico.Saida().find(espera) == std::string::npos && std::chrono::steady_clock::now() < limite;)
      std::this_thread::sleep_for(10ms);
    ASSERT_NE(servico.Saida().find(espera), std::string::npos)
        << "the service did not say within 2 minutes that it waits: " << servico.Saida();
    ASSERT_EQ(kill(servico.Pid(), SIGTERM), 0);
    const int estado = FimDoServico(servico.Pid(), 5min, "while it waited for a service ending");
    EXPECT_TRUE(estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado << "\n" << servico.Saida();
    EXPECT_NE(servico.Saida().find("Stopped while waiting for the service ending on " + pasta.string() +
                                   "; nothing was changed."),
              std::string::npos)
        << servico.Saida();
    servico.Esquecer();
    ::close(trava);
    EXPECT_EQ(Leituras(pasta), esperadas);
  }

  // During its stop: a second SIGTERM while it ends changes nothing of its clean end.
  ASSERT_FALSE(servico.Iniciar().empty()) << servico.Saida();
  const pid_t pid = servico.Pid();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  std::this_thread::sleep_for(10ms);
  kill(pid, SIGTERM);
  const int estado = FimDoServico(pid, 5min, "twice during its stop");
  EXPECT_TRUE(estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado << "\n" << servico.Saida();
  servico.Esquecer();

  // The folder serves the next start, the monitor on the settings it writes.
  ServicoDeHomologacao depois(pasta);
  ASSERT_FALSE(depois.Iniciar().empty()) << depois.Saida();
  monitor.ReadSettings();
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(Valor(Texto(monitor.Command("NFE.StatusServico").Answer), "CStat"), "107");
  EXPECT_EQ(monitor.Stop(), "");
  depois.Parar();
}

}  // namespace
}  // namespace orvo::monitor::teste
