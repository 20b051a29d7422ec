// monitor/console/console_web.h — the monitor's local web console: the main window's panels
// (configuration pages, command and answer panes, test actions), its status bar and its
// notification-area menu ("Restaurar", "Ocultar", "Encerrar Monitor"), served on 127.0.0.1.
//
// Everything the pages read or change in the monitor runs as a job of the main loop, never
// beside a command; the HTTP thread waits for it. Only the monitor's owner gets in: the
// console's access code lives in a file of the program folder that only the monitor's user
// can read, and a request that has not presented it (once, then a session cookie) sees
// nothing but the sign-in page. Every request that changes something carries the page's
// token (403 without it); with the configuration lock on, every page also asks the lock's
// password. A wrong code or password is answered after a pause; a right one never waits.
#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/web/web_server.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;
class TEventLoop;

// The console's port: key `Porta_Console` of section `VestrelNFe` of the configuration file
// (0: any free port).
inline constexpr const char* kChavePortaConsole = "Porta_Console";
inline constexpr int kPortaConsolePadrao = 3480;
// The port the file names; the default when the file or the key is missing or blank. A value that is
// no number or no port is an error naming the key.
int LerPortaConsole(const std::string& arquivo_ini);

// The file of the program folder holding the console's access code (owner-only, made at the
// first start).
inline constexpr const char* kArquivoSegredoConsole = "Console_Segredo.txt";
// The pause before a wrong access code or password is answered.
inline constexpr std::chrono::seconds kEsperaPorFalha{1};

// The console's access code: read from the file, or made and saved owner-only (0600) when
// the file is missing. A file that is not a regular file of the monitor's user readable by
// it alone (one another account put there or could read) is replaced by a new code.
std::string CarregarSegredoConsole(const std::string& arquivo);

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
  const std::string& Segredo() const { return FSegredo; }

  // The pause a failed sign-in's answer is held back (by the server's clock, never by a
  // waiting thread); tests may put their own.
  std::function<std::chrono::milliseconds(std::chrono::milliseconds)> PausaPorFalha = [](std::chrono::milliseconds t) { return t; };

  // The page's token and the session keys come from here: 32 random bytes of the system's
  // cryptographic source, in hexadecimal. Tests may put their own.
  std::function<std::string()> GerarSegredo;

 private:
  void Registrar();
  bool TokenValido(const orvo::web::WebRequest& r) const;
  // The request's session: absent without one; whether the lock's password was given in it.
  std::optional<bool> Sessao(const orvo::web::WebRequest& r) const;
  std::string NovaSessao(bool senha_dada);
  orvo::web::WebResponse EntradaFalhou(orvo::web::WebResponse resposta) const;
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
  // The sign-in page: the access code, or, inside a session, the lock's password; `volta` is
  // the console's page shown once signed in.
  orvo::web::WebResponse PaginaEntrar(const std::string& aviso, int status, bool pede_senha, const std::string& volta = "/");

  TfrmOrvoNfeMonitor& FMonitor;
  TEventLoop& FLoop;
  orvo::web::WebServer FServidor;
  // The listening socket the main loop watches until the first client comes; -1 once served.
  int FEscuta = -1;
  std::string FToken;
  std::string FSegredo;
  mutable std::mutex FMutex;  // guards FSessoes and FPdfs
  std::map<std::string, bool> FSessoes;  // session key -> lock's password given
  std::map<std::string, std::string> FPdfs;  // key of the page's link -> file
  int FProximoPdf = 1;
  // Whether the lock is on, as the last job of the main loop saw it (on until one has run),
  // for the status poll, which does not wait for the main loop.
  std::atomic<bool> FTravado{true};
};

}  // namespace orvo::monitor
