// monitor/main.cpp — the monitor program. Its program folder is the folder it is started
// in: "Vestrel_DFe.ini", the command file "ENTNFE.TXT", the answer file and the logs live
// there. It runs until the command "encerrarmonitor", SIGTERM or SIGINT; a command in hand
// is finished and answered first.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "dfe/dfe_configuracoes.h"
#include "dfe/qzd_conversao.h"
#include "foundation/net/mail.h"
#include "monitor/bal/comandos_balanca.h"
#include "monitor/cob/comando_cob.h"
#include "monitor/console/console_web.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/familia_nfse.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/saida_console.h"
#include "monitor/core/util_unit.h"
#include "monitor/ecf/componente_ecf.h"
#include "monitor/cte/comando_cte.h"
#include "monitor/mdfe/comando_mdfe.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/sat/comando_sat.h"
#include "monitor/tef/componente_tef.h"
#include "platform/net/wait_interrupt.h"
#include "platform/print/raw_job.h"
#include "platform/report/print_record.h"
#include "platform/report/printer_queues.h"
#include "platform/rtl/process_memory.h"
#include "monitor/cpe/do_cpe.h"
#include "sat/reports/sat_extrato_fortes.h"
#include "sat/sat_dinamico.h"
#include "sat/sat_modelos.h"
#include "platform/rtl/erros_do_sistema.h"

namespace {

// A line on the standard error, written at once. The program keeps clear of the C++ standard
// streams, whose set-up every start would otherwise pay for.
void EscreverErro(const std::string& linha) {
  const std::string texto = linha + "\n";
  std::fwrite(texto.data(), 1, texto.size(), stderr);
  std::fflush(stderr);
}

// A descriptor that turns readable while a stop request (SIGTERM, SIGINT) waits to be taken; -1
// when it cannot be made. The signals are blocked in every thread, so one waits until taken.
sigset_t SinaisDeParada() {
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGTERM);
  sigaddset(&sinais, SIGINT);
  return sinais;
}
// Never blocking: the event loop's own descriptor may take the request first, between the
// guard's poll and its read, and a read that waited then would hold the monitor's end for ever.
int OuvirPedidosDeParada() {
  const sigset_t sinais = SinaisDeParada();
  return signalfd(-1, &sinais, SFD_CLOEXEC | SFD_NONBLOCK);
}

// A stop request (SIGTERM, SIGINT) during the start is heard by the event loop once the start
// is over, and the monitor ends cleanly; a start that is not over within a grace time (held
// up by something it waits for) is ended by the request itself. Made after the signals are
// blocked in every thread.
class TGuardaDaPartida {
 public:
  TGuardaDaPartida() : FAcordar(eventfd(0, EFD_CLOEXEC)), FVigia([this] { Vigiar(); }) {}
  ~TGuardaDaPartida() {
    Encerrar();
    if (FAcordar >= 0) close(FAcordar);
  }
  TGuardaDaPartida(const TGuardaDaPartida&) = delete;
  TGuardaDaPartida& operator=(const TGuardaDaPartida&) = delete;
  // The start is over: a stop request waits for the event loop. The guard hears it at once and
  // ends on its own (a request it took meanwhile is made pending again, for the loop), so the
  // first command never waits for its thread to end; it is joined when the monitor ends.
  void Concluir() {
    if (FConcluida.exchange(true)) return;
    const uint64_t um = 1;
    if (FAcordar >= 0) (void)!write(FAcordar, &um, sizeof um);
  }
  // Concluded, and its thread gone.
  void Encerrar() {
    Concluir();
    if (FVigia.joinable()) FVigia.join();
  }

 private:
  void Vigiar() {
    const int ouvido = OuvirPedidosDeParada();
    if (ouvido < 0 || FAcordar < 0) {
      // Without its descriptors the guard stands aside: the event loop hears the request.
      if (ouvido >= 0) close(ouvido);
      return;
    }
    // Waits for a stop request or the end of the start, whichever comes first; `ms` < 0: no limit.
    auto esperar = [&](int ms) {
      pollfd fds[2] = {{ouvido, POLLIN, 0}, {FAcordar, POLLIN, 0}};
      return poll(fds, 2, ms) > 0 && fds[0].revents != 0 && fds[1].revents == 0;
    };
    while (!FConcluida) {
      if (!esperar(-1)) continue;
      signalfd_siginfo info{};
      if (read(ouvido, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
      const int sinal = static_cast<int>(info.ssi_signo);
      const auto limite = std::chrono::steady_clock::now() + kTempoDeGraca;
      while (!FConcluida && std::chrono::steady_clock::now() < limite) {
        pollfd fim{FAcordar, POLLIN, 0};
        poll(&fim, 1, 20);
      }
      close(ouvido);
      if (FConcluida) {
        // Pending again, for the event loop.
        kill(getpid(), sinal);
        return;
      }
      // The start's lines still waiting get a moment; a console nobody reads never holds the end.
      orvo::monitor::TSaidaDoConsole::Padrao().Esvaziar(std::chrono::seconds(1));
      EscreverErro("Monitor encerrado durante a partida.");
      // Ended by the signal itself, as a service manager expects of a stop request.
      ::signal(sinal, SIG_DFL);
      const sigset_t sinais = SinaisDeParada();
      pthread_sigmask(SIG_UNBLOCK, &sinais, nullptr);
      raise(sinal);
      _exit(128 + sinal);
    }
    close(ouvido);
  }
  static constexpr std::chrono::seconds kTempoDeGraca{10};
  std::atomic<bool> FConcluida{false};
  // Written when the start is over, so that the guard ends at once.
  const int FAcordar;
  std::thread FVigia;
};

// A file of the program folder read at start is a regular file of the monitor's user, or
// absent: a pipe put under its name would hold the start up, and another account's file
// would choose the monitor's settings. The reason it is refused; empty when it is not.
std::string MotivoDaRecusa(const std::string& caminho) {
  const int fd = open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? std::string() : orvo::monitor::CausaDaFalha(errno);
  struct stat st {};
  const int erro = fstat(fd, &st) == 0 ? 0 : errno;
  close(fd);
  if (erro != 0) return orvo::monitor::CausaDaFalha(erro);
  if (!S_ISREG(st.st_mode)) return orvo::monitor::CausaDaFalha(0);
  if (st.st_uid != geteuid()) return "pertence a outro usuário";
  return {};
}

// How long a mail still being sent in the background when the monitor ends may take to finish
// before its waits on the server are ended.
constexpr std::chrono::seconds kTempoDoEnvioDeEmailNaParada = orvo::monitor::kTempoDeGracaNaParada;

// The last console lines are given a moment to reach a console that reads slowly; one nobody
// reads never holds the end of the monitor.
void EsvaziarConsole() {
  constexpr std::chrono::seconds kPrazo{2};
  orvo::monitor::TSaidaDoConsole::Padrao().Esvaziar(kPrazo);
  if (orvo::monitor::TSaidaDoConsole::ErrosEmUso()) orvo::monitor::TSaidaDoConsole::Erros().Esvaziar(kPrazo);
}

}  // namespace

int main(int argc, char** argv) {
  (void)argc;
  using namespace orvo::monitor;
  orvo::rtl::KeepFreedMemoryForReuse();
  // Everything the monitor writes (documents with the customers' data, the database, logs,
  // answers) is its user's alone, whatever mask it was started with.
  umask(077);
  // Whether a command file's writer still holds it open is asked through a read lease held for
  // a moment (monitor/core/arquivos_comando.cpp); a writer opening the file in that moment makes
  // the system tell the lease's holder with SIGIO, which would end the monitor. The lease is
  // given back at once anyway, and nothing else here uses the signal.
  ::signal(SIGIO, SIG_IGN);
  // Every thread made from here on has the stop signals blocked; the start's guard hears them.
  TEventLoop::BlockTerminationSignals();
  TGuardaDaPartida guarda;
  // Descriptors up to the hard limit (the service unit raises it) for the command intake, the
  // database, the logs and the exchanges with the tax services. The console holds 100 at most
  // (orvo::web::kMaxDescriptors), whatever its clients do, and never takes one of the last
  // quarter of the limit: that reserve is the rest of the program's.
  if (rlimit r{}; getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
  }
  try {
    // The driver families, filled once before any command runs: the event converters of the
    // document families, by which events read from the tax services get their types.
    orvo::dfe::RegistrarConversoresDeEvento();
    orvo::sat::RegistrarModelosSAT();
    DefinirPastaDoPrograma(std::filesystem::current_path().string());
    for (const char* nome : {kArquivoConfiguracao, kArquivoConfiguracaoAntigo, "OrvoNFeMonitor.ini"}) {
      if (const std::string motivo = MotivoDaRecusa(PastaDoPrograma() + nome); !motivo.empty()) {
        EscreverErro("Arquivo recusado: " + PastaDoPrograma() + nome + " (" + motivo + ")");
        return 1;
      }
    }
    bool uma_instancia = false;
    try {
      uma_instancia = LerUmaInstancia();
    } catch (const std::exception& e) {
      EscreverErro(e.what());
      return kCodigoSaidaConfiguracaoIlegivel;
    }
    if (uma_instancia && !BloquearInstanciaUnica()) {
      EscreverErro(kMensagemJaEmExecucao);
      return 1;
    }

    // Test facilities, off in the program as shipped. The print record: with
    // ORVO_IMPRESSAO_REGISTRO naming a folder (nothing else turns it on), every print job is
    // written there as files and no job reaches the print service; the printer choices are
    // the record's queues and previews go to its "visualizacao" folder
    // (platform/report/print_record.h).
    const std::unique_ptr<orvo::report::PrintRecord> registro_impressao = orvo::report::PrintRecordFromEnvironment();

    TEventLoop loop;
    loop.HandleTerminationSignals();
    // A stop request while the main loop waits on a device (a printer or scale that stopped
    // answering, a card-payment manager's reply) ends those waits at once: the command in hand is
    // answered with its error and the loop takes the request right after. The descriptor is only
    // looked at, never read: the loop takes the signal.
    orvo::net::InterruptWaitsWhileReadable(OuvirPedidosDeParada());
    TfrmOrvoNfeMonitor monitor(loop);
    // The key that scrambles the passwords in the configuration file, when the install
    // keeps its own (set it before the first save: values scrambled with another key read
    // back as nonsense).
    if (const char* chave = std::getenv("ORVO_CHAVE_CONFIGURACAO"); chave != nullptr && *chave != '\0')
      monitor.Controles.ChaveEmbaralhamento = chave;
    // The fiscal components scramble the passwords they save under the same key when their
    // configuration names none.
    orvo::dfe::DefinirChaveCryptINIPadrao(monitor.Controles.ChaveEmbaralhamento);
    loop.OnException = [&monitor](const std::exception& e) { monitor.TratarExcecao(e); };
    // The pane's lines go to the standard output through a writer of their own: a console
    // nobody reads never holds up the command loop.
    monitor.OnPainel = [](const std::string& linha) { TSaidaDoConsole::Padrao().Escrever(linha); };
    // The printer choices offer the queues of the print service, asked when first needed.
    monitor.ListarImpressoras = orvo::report::ListPrinterQueues;
    monitor.DefinirTempoLimiteDaImpressao = orvo::print::DefinirTempoLimiteDaImpressao;
    // The window's fiscal printer, with its port map ("[ECF] MapaPortas"); its port choice
    // offers the serial ports that open, up to "COM64", and the USB serial adapters, looked for
    // the first time they are needed (the settings name a fiscal printer, the console shows the
    // choice).
    RegistrarComponenteECF(monitor);

    // The command handlers, one call each: the NFE object's commands (and the general commands
    // of the monitor) with the NF-e component, its DANFE and NFC-e receipt forms and the monthly
    // archive; the MDF-e commands (MDFE) with the MDF-e component; the store receipts (CPE); the
    // scale and label commands (BAL, ETQ), with the window's scale.
    RegistrarManipuladorNFe(monitor);
    RegistrarComandoMDFe(monitor);
    // The CT-e commands (CTE) with the CT-e component and its DACTE.
    RegistrarComandoCTe(monitor);
    orvo::receipts::RegistrarComandoCPE(monitor);
    RegistrarComandosBalancaEtiqueta(monitor);
    RegistrarComandoCOB(monitor);
    // The NFS-e family: the window's multi-provider component (OrvoNFSeX1) and its older one
    // (OrvoNFSe1) with their DANFSe printers, set by every configuration load, and the NFSE
    // commands, from the library beside the program, loaded at the first of them that is used.
    RegistrarFamiliaNFSe(monitor, FamiliaDoModuloNFSe(monitor));
    // The CF-e SAT commands (SAT), with the window's SAT component and its CF-e receipt on the
    // paper roll (a logo of the settings centred and stretched to its box).
    {
      auto extrato = std::make_unique<orvo::sat::TOrvoSATExtratoFortes>();
      orvo::sat::TOrvoSATExtratoFortes* rolo = extrato.get();
      RegistrarComandoSAT(monitor, {std::move(extrato), [rolo](const std::string& arquivo) {
                                      rolo->LogoCenter = true;
                                      rolo->LogoStretch = true;
                                      rolo->Logo = arquivo;
                                    }});
    }
    // The window's card-payment component (OrvoTEFD1), whose printer and screen questions the
    // window answers.
    RegistrarComponenteTEF(monitor);

    // The print record, when on (above), lists its own queues. A test build
    // (ORVO_MONITOR_TESTE_RESPOSTA_DUPLA) adds the faulty command "NFE.TesteRespostaDupla(ms)",
    // answered once, then again after `ms` milliseconds, by which the tests show their fixture
    // catches a command answered twice.
    if (registro_impressao) {
      monitor.ListarImpressoras = [r = registro_impressao.get()] { return r->Queues(); };
      TSaidaDoConsole::Padrao().Escrever("Impressão registrada em " + registro_impressao->Folder().string() + " (teste)");
    }
#ifdef ORVO_MONITOR_TESTE_RESPOSTA_DUPLA
    monitor.RegistrarExecutor("NFE", [&monitor](TOrvoNFeCTeCmd& cmd) {
      if (cmd.Metodo() != "testerespostadupla") return ExecutarComandoNFe(cmd, monitor);
      monitor.EscreverResposta(cmd.Comando(), "OK: primeira resposta");
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(cmd.Params(0).c_str())));
      cmd.SetResposta("segunda resposta");
    });
#endif

    monitor.FormCreate();
    // The local web console: the monitor's pages on 127.0.0.1, on a port it holds alone. A
    // port taken by another program (said by name when the system tells) or a code file that
    // cannot be made leaves the monitor running without its pages. The access code stays in
    // its owner-only file: it is typed into the sign-in form, never carried in an address.
    TConsoleWeb console(monitor, loop);
    try {
      console.Iniciar(LerPortaConsole(PastaDoPrograma() + kArquivoConfiguracao));
      TSaidaDoConsole::Padrao().Escrever("Console: " + console.Endereco() + " (código de acesso no arquivo " +
                                         std::string(kArquivoSegredoConsole) + " da pasta do programa)");
    } catch (const std::exception& e) {
      TSaidaDoConsole::Erros().Escrever(std::string("Console desligado: ") + e.what());
    }
    // The start is over once the first tick of the command timer has read the settings (and
    // asked the print service for the printers they name): the guard ends right after it.
    TEventLoop::TimerId fim_da_partida = 0;
    fim_da_partida = loop.AddTimer([&] {
      if (monitor.Inicio)
        loop.ArmTimer(fim_da_partida, std::chrono::milliseconds(1));
      else
        guarda.Concluir();
    });
    loop.ArmTimer(fim_da_partida, std::chrono::milliseconds(0));
    loop.Run();
    guarda.Encerrar();
    console.Parar();
    // A mail still being sent (the monthly archive's) ends before the components it reports
    // to are freed: it has a few seconds to finish, then its waits on the server end.
    if (!orvo::foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(kTempoDoEnvioDeEmailNaParada)) {
      orvo::net::InterruptWaits();
      orvo::foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::minutes(1));
    }
    monitor.FormDestroy();
    TSaidaDoConsole::Padrao().Escrever("Monitor encerrado.");
    // The last lines are given a moment to reach a console that reads slowly; one nobody reads
    // never holds the end.
    EsvaziarConsole();
    // A SAT call or load that never returned is still inside its library, and a print or device
    // action left behind at the end is still inside its call: once the monitor's own end is done,
    // it leaves without running the end code under them (exit() would, and would wait for the
    // loader such a load holds).
    const auto encerrar = [](int codigo) {
      if (orvo::sat::BibliotecaDoSATPresa() || TrabalhoPreso()) {
        std::fflush(nullptr);
        ::_exit(codigo);
      }
      return codigo;
    };
    // A start refused on its settings: the status says so to whoever started the monitor.
    if (monitor.CodigoDeSaida() != 0) return encerrar(monitor.CodigoDeSaida());
    if (!monitor.ReiniciarAoEncerrar()) return encerrar(0);
    // A new intake mode: the answer of the command that saved it is written. Under the
    // service unit (systemd names the run in INVOCATION_ID) the exit status asks systemd to
    // start the monitor again; run by hand, it starts itself again in place, so that commands
    // written from now on are answered.
    if (std::getenv("INVOCATION_ID") == nullptr) {
      TSaidaDoConsole::Padrao().Escrever("Reiniciando o monitor.");
      EsvaziarConsole();
      ::execv("/proc/self/exe", argv);
      TSaidaDoConsole::Erros().Escrever("Não foi possível reiniciar o monitor: " + orvo::rtl::DescricaoErroDoSistema(errno));
      EsvaziarConsole();
    }
    return encerrar(kCodigoSaidaReiniciar);
  } catch (const std::exception& e) {
    TSaidaDoConsole::Erros().Escrever(e.what());
    EsvaziarConsole();
    return 1;
  }
}
