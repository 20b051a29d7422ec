// monitor/console/console_web.h — the monitor's local web console: the main window's panels
// (configuration pages, command and answer panes, test actions), its status bar and its
// notification-area menu ("Restaurar", "Ocultar", "Encerrar Monitor"), served on 127.0.0.1.
//
// Everything the pages read or change in the monitor runs as a job of the main loop, never
// beside a command; the HTTP thread waits for it. Every request that changes something
// carries the page's token (403 without it); with the configuration lock on, every page asks
// the lock's password first.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/web/web_server.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;
class TEventLoop;

// The console's port: key `Porta_Console` of section `VestrelNFe` of the configuration file
// (0: any free port).
inline constexpr const char* kChavePortaConsole = "Porta_Console";
inline constexpr int kPortaConsolePadrao = 3480;
// The port the file names; the default when the file or the key is missing or not a port.
int LerPortaConsole(const std::string& arquivo_ini);

// The window's caption.
inline constexpr const char* kLegendaJanela = "Vestrel - DFe/Comprovantes ";

class TConsoleWeb {
 public:
  TConsoleWeb(TfrmOrvoNfeMonitor& monitor, TEventLoop& loop);
  ~TConsoleWeb();
  TConsoleWeb(const TConsoleWeb&) = delete;
  TConsoleWeb& operator=(const TConsoleWeb&) = delete;

  // Starts serving on 127.0.0.1 at the port (0: a free one); returns the port. Raises when
  // the port cannot be opened.
  int Iniciar(int porta);
  // Stops serving; the requests waiting for the main loop end.
  void Parar();
  // "http://127.0.0.1:<port>/"
  std::string Endereco() const { return FServidor.Address(); }

  // The page's token and the session keys come from here: 32 random bytes of the system's
  // cryptographic source, in hexadecimal. Tests may put their own.
  std::function<std::string()> GerarSegredo;

 private:
  struct TSessao;
  void Registrar();
  bool TokenValido(const orvo::web::WebRequest& r) const;
  bool SessaoValida(const orvo::web::WebRequest& r) const;
  std::string NovaSessao();
  // Runs the work as a job of the main loop and waits for it.
  template <class F>
  auto NoLaco(F&& f);
  // The guards every request passes: the lock's password, the token of a change.
  std::optional<orvo::web::WebResponse> Barrar(const orvo::web::WebRequest& r, bool altera);

  orvo::web::WebResponse Painel(const orvo::web::WebRequest& r);
  orvo::web::WebResponse FecharPainel(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Aplicar(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Comando(const orvo::web::WebRequest& r);
  orvo::web::WebResponse ListarPasta(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Certificados(const orvo::web::WebRequest& r);
  orvo::web::WebResponse EscolherCertificado(const orvo::web::WebRequest& r);
  orvo::web::WebResponse ExecutarAcao(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Pdf(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Xml(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Estado(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Janela(const orvo::web::WebRequest& r);
  orvo::web::WebResponse Entrar(const orvo::web::WebRequest& r);
  orvo::web::WebResponse PaginaEntrar(const std::string& aviso, int status);

  TfrmOrvoNfeMonitor& FMonitor;
  TEventLoop& FLoop;
  orvo::web::WebServer FServidor;
  std::string FToken;
  mutable std::mutex FMutex;  // guards FSessoes and FPdfs
  std::set<std::string> FSessoes;
  std::map<std::string, std::string> FPdfs;  // key of the page's link -> file
  int FProximoPdf = 1;
  // Whether the lock is on, as the last job of the main loop saw it (on until one has run),
  // for the status poll, which does not wait for the main loop.
  std::atomic<bool> FTravado{true};
};

}  // namespace orvo::monitor
