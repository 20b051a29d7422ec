// The local web console on any bytes a client of the machine may send it, as a client without
// the access code is: a running monitor's console spoken to over a connection per input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "fuzz/alvo_fuzz.h"
#include "monitor/console/console_web.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"

namespace {

// One monitor with its console for the whole run, in a program folder of its own.
struct TConsoleEmExecucao {
  TConsoleEmExecucao() {
    char modelo[] = "/tmp/orvo-fuzz-console-XXXXXX";
    pasta = mkdtemp(modelo);
    static std::string removida;
    removida = pasta;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removida, ec);
    });
    orvo::monitor::DefinirPastaDoPrograma(pasta);
    std::ofstream(pasta + "/Vestrel_DFe.ini") << "[VestrelNFe]\r\nIntervalo=50\r\nModo_TXT=1\r\nModo_TCP=0\r\n";
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    porta = console.Iniciar(0);
    laco = std::thread([this] { loop.Run(); });
    laco.detach();
  }
  std::string pasta;
  orvo::monitor::TEventLoop loop;
  orvo::monitor::TfrmOrvoNfeMonitor monitor{loop};
  orvo::monitor::TConsoleWeb console{monitor, loop};
  std::thread laco;
  int porta = 0;
};

TConsoleEmExecucao& Console() {
  static auto* c = new TConsoleEmExecucao();  // lives until the process ends
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int porta = Console().porta;
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(porta));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  timeval espera{2, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    // Inputs name the console's own host, so that they reach its pages and not only the
    // host check; the request ends where the input ends.
    std::string pedido(reinterpret_cast<const char*>(data), size);
    const std::string host = "127.0.0.1:" + std::to_string(porta);
    for (size_t p = pedido.find("HOST"); p != std::string::npos; p = pedido.find("HOST", p + host.size()))
      pedido.replace(p, 4, host);
    send(s, pedido.data(), pedido.size(), MSG_NOSIGNAL);
    shutdown(s, SHUT_WR);
    char buf[4096];
    while (recv(s, buf, sizeof buf, 0) > 0) {
    }
  }
  close(s);
  // The console must still answer after any input.
  if (Console().console.Endereco().empty()) std::abort();
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "GET / HTTP/1.1\r\nHost: HOST\r\n\r\n",
      "GET /?segredo=00 HTTP/1.1\r\nHost: HOST\r\nCookie: orvo_sessao=1; a=\r\n\r\n",
      "POST /entrar HTTP/1.1\r\nHost: HOST\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 16\r\n\r\n"
      "segredo=abc&x=%",
      "POST /comando HTTP/1.1\r\nHost: HOST\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: "
      "chunked\r\n\r\n5\r\ntexto\r\n0\r\n\r\n",
      "GET /painel/../../etc/passwd HTTP/1.1\r\nHost: HOST\r\n\r\nGET /estado HTTP/1.1\r\nHost: HOST\r\n\r\n",
      "POST /painel/pConfig/fechar HTTP/1.1\r\nHost: evil.example\r\nContent-Length: 3\r\n\r\na=1",
      "GET /api/pasta?caminho=/&mascara=* HTTP/1.0\r\n\r\n",
  };
}
