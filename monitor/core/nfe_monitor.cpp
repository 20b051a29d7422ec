// monitor/core/nfe_monitor.cpp — start-up, shutdown, the exception handler, the command
// timer and the folder watch.
#include "monitor/core/nfe_monitor.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "foundation/net/tcp_server.h"
#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/componente_nfe.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

using orvo::rtl::TMemIniFile;

TfrmOrvoNfeMonitor::TfrmOrvoNfeMonitor(TEventLoop& loop)
    : ComponenteNFe(std::make_unique<TComponenteNFe>()), FLoop(loop) {
  FTimer1 = FLoop.AddTimer([this] { DoOrvoTimer(); });
  // The server's threads (the listener and, started by it, one per connection) must never
  // take SIGTERM or SIGINT, which the loop handles: they start with both blocked, whatever
  // the creating thread allows.
  sigset_t mascara;
  pthread_sigmask(SIG_SETMASK, nullptr, &mascara);
  TEventLoop::BlockTerminationSignals();
  TcpServer = std::make_unique<orvo::foundation::TOrvoTCPServer>();
  pthread_sigmask(SIG_SETMASK, &mascara, nullptr);
  TcpServer->SetIP("127.0.0.1");
  TcpServer->SetPort("3434");
  TcpServer->SetWaitInterval(10);
  TcpServer->OnDesConecta = [this](orvo::net::TcpSocket* socket, int32_t erro, const std::string& desc) {
    TcpServerDesConecta(socket, erro, desc);
  };
}

TfrmOrvoNfeMonitor::~TfrmOrvoNfeMonitor() {
  FormDestroy();
  // First of all members: connection events still in flight run while the rest of the
  // shell is intact.
  TcpServer.reset();
}

orvo::nfe::TConfiguracoesNFe& TfrmOrvoNfeMonitor::ConfiguracoesNFe() { return ComponenteNFe->ConfiguracoesNFe(); }

void TfrmOrvoNfeMonitor::RegistrarExecutor(std::string_view objeto, TExecutorComando executor) {
  FExecutores[orvo::rtl::Utf8UpperCase(objeto)] = std::move(executor);
}

void TfrmOrvoNfeMonitor::FormCreate() {
  MigrarINI();
  mResp.Clear();
  mCmd.Clear();
  Inicio = true;
  ArqSaiTXT.clear();
  ArqSaiTMP.clear();
  ArqEntTXT.clear();
  ArqLogTXT.clear();
  ArqLogCompTXT.clear();
  NewLines.clear();
  Conexao = nullptr;
  ArmarTimer1(1000);
}

void TfrmOrvoNfeMonitor::FormClose() {
  PararTimer1();
  PararVigiaDaPasta();
  TcpServer->OnDesConecta = nullptr;
  TcpServer->Desativar();
  // The connections end on their own threads and their sockets go with them.
  Conexao = nullptr;
}

void TfrmOrvoNfeMonitor::FormDestroy() {
  PararTimer1();
  PararVigiaDaPasta();
}

void TfrmOrvoNfeMonitor::AdicionarAoPainel(const std::string& linha) {
  mResp.Add(linha);
  if (OnPainel) OnPainel(linha);
}

void TfrmOrvoNfeMonitor::ArmarTimer1(int intervalo_ms) {
  FIntervaloTimer1 = intervalo_ms < 1 ? 1 : intervalo_ms;
  FTimer1Ativo = true;
  FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(FIntervaloTimer1));
}

void TfrmOrvoNfeMonitor::PararTimer1() {
  FTimer1Ativo = false;
  FLoop.DisarmTimer(FTimer1);
}

void TfrmOrvoNfeMonitor::Encerrar() { FLoop.Terminate(); }

void TfrmOrvoNfeMonitor::TratarExcecao(const std::exception& e) {
  AdicionarAoPainel(e.what());
  if (Controles.cbLog) {
    try {
      orvo::foundation::GravarDadosEmArquivo(
          ArqLogTXT, orvo::rtl::EncodeTextFile(std::string("Exception: ") + e.what(), orvo::rtl::TTextEncoding::Cp1252),
          true, false, true);
    } catch (const std::exception&) {
      // The log itself cannot be written: the answer pane already holds the message.
    }
  }
}

// The folder watch only wakes the command timer early: when a file is written and closed,
// or moved, in the command folder, the next tick runs now instead of at its period.
void TfrmOrvoNfeMonitor::IniciarVigiaDaPasta() {
  PararVigiaDaPasta();
  if (!VigiarPasta) return;
  FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (FInotify < 0) return;
  std::string pasta = PastaDe(ArqEntOrig);
  if (pasta.empty()) pasta = PastaDoPrograma();
  if (inotify_add_watch(FInotify, pasta.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    close(FInotify);
    FInotify = -1;
    return;
  }
  FLoop.WatchReadable(FInotify, [this] { AoMudarPasta(); });
}

void TfrmOrvoNfeMonitor::PararVigiaDaPasta() {
  if (FInotify < 0) return;
  FLoop.Unwatch(FInotify);
  close(FInotify);
  FInotify = -1;
}

void TfrmOrvoNfeMonitor::AoMudarPasta() {
  alignas(inotify_event) char buffer[4096];
  while (read(FInotify, buffer, sizeof buffer) > 0) {
  }
  // Armed means waiting for the next tick: bring it forward. A tick in progress re-arms the
  // timer itself when it ends.
  if (FTimer1Ativo && FLoop.TimerArmed(FTimer1)) FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(0));
}

void TfrmOrvoNfeMonitor::IniciarMonitoramento() {
  OrvoNFeMonitorINI = PastaDoPrograma() + kArquivoConfiguracao;
  PararTimer1();
  Inicio = false;
  MonitorarPasta = false;

  const bool sem_configuracao = !std::filesystem::exists(OrvoNFeMonitorINI);
  if (sem_configuracao)
    AdicionarAoPainel(
        "Bem vindo ao \"Vestrel \",Por favor configure informando o Método de Monitoramento, e a "
        "configuração do certificado utilizado para assinar e efetuar a conexão segura com os "
        "WebServices.\r\n\r\nIMPORTANTE: Após configurar o Método de Monitoramento do Server deve ser "
        "reiniciado.");

  std::string erros;
  auto bloco = [&erros](auto&& passo) {
    try {
      passo();
    } catch (const std::exception& e) {
      erros += "\r\n";
      erros += e.what();
    }
  };

  // An answer left in the answer file by an earlier run is stale: nobody waits for it now.
  // This is the only time the shell removes an answer it did not write in this run.
  bloco([this] { RemoverRespostaAntiga(); });
  bloco([this] { LerIni(); });
  // Without a configuration file the monitor runs on the defaults; the console and the
  // command log say where the file it looks for belongs.
  if (sem_configuracao)
    bloco([this] {
      const std::string aviso = "Arquivo de configuração não encontrado: " + OrvoNFeMonitorINI +
                                "\r\nUsando a configuração padrão. Para configurar o monitor, crie esse arquivo "
                                "e reinicie o monitor.";
      AdicionarAoPainel(aviso);
      if (Controles.cbLog) GravarNoLog(aviso);
    });
  bloco([this] { RecuperarComandosInterrompidos(); });
  bloco([this] { AjustarLogs(); });
  bloco([this] {
    if (Controles.rbTXT) {
      ArmarTimer1(Controles.sedIntervalo);
      IniciarVigiaDaPasta();
    }
    // The server is off at every start (a terminator cannot change while it is on).
    TcpServer->Desativar();
    TcpServer->SetTerminador("#13,#10,#46,#13,#10");
    AdicionarAoPainel("Aguardando comandos");
  });
  bloco([this] {
    if (Controles.rbTXT && !MonitorarPasta) {
      AdicionarAoPainel("Monitorando Comandos TXT em: " + ArqEntTXT);
      AdicionarAoPainel("Respostas gravadas em: " + ArqSaiTXT);
    } else if (Controles.rbTXT) {
      AdicionarAoPainel("Monitorando Arquivos em: " + PastaDe(ArqEntTXT));
      AdicionarAoPainel("Respostas gravadas em: " + PastaDe(ArqSaiTXT));
      if (PastaDe(ArqEntTXT) == PastaDe(ArqSaiTXT)) {
        AdicionarAoPainel("ATENÇÃO: Use diretórios diferentes para entrada e saída.");
        throw std::runtime_error("Use diretórios diferentes para entrada e saída.");
      }
    } else if (Controles.rbTCP && TcpServer->Ativo()) {
      AdicionarEnderecosTCP();
    }
    if (Controles.cbLog) AdicionarAoPainel("Log de comandos será gravado em: " + ArqLogTXT);
    if (Controles.cbLogComp)
      AdicionarAoPainel("Log de mensagens do componente será gravado em: " + ArqLogCompTXT);
  });
  if (!erros.empty()) throw std::runtime_error(erros);
}

void TfrmOrvoNfeMonitor::RemoverRespostaAntiga() {
  orvo::foundation::ApagarArquivosDaMascara(PastaDoPrograma() + orvo::rtl::Trim(Controles.edSaiTXT), true);
}

// A command file renamed for processing and still there at start-up belongs to a run that
// ended before the command's answer was in place. The command is not run again (it may
// have issued a document already): it is answered "Erro: Timeout", as a command file left
// over is, and its text goes to the command log with that answer before the held file goes.
void TfrmOrvoNfeMonitor::RecuperarComandosInterrompidos() {
  std::string pasta = PastaDe(ArqEntOrig);
  if (pasta.empty()) pasta = PastaDoPrograma();
  orvo::rtl::TStringList retidos;
  orvo::foundation::ListarArquivosDaMascara(pasta + "*" + std::string(kSufixoEmProcessamento), retidos, false);
  for (const std::string& retido : retidos) {
    const std::string caminho = pasta + retido;
    const std::string nome_comando = retido.substr(0, retido.size() - kSufixoEmProcessamento.size());
    DefinirArquivosDeResposta(nome_comando);
    struct stat st_retido {}, st_resposta {};
    const bool respondido = stat(caminho.c_str(), &st_retido) == 0 && stat(ArqSaiTXT.c_str(), &st_resposta) == 0 &&
                            (st_resposta.st_mtim.tv_sec > st_retido.st_ctim.tv_sec ||
                             (st_resposta.st_mtim.tv_sec == st_retido.st_ctim.tv_sec &&
                              st_resposta.st_mtim.tv_nsec >= st_retido.st_ctim.tv_nsec));
    if (!respondido) {
      orvo::rtl::TStringList texto;
      texto.LoadFromFile(caminho);
      EscreverResposta(orvo::rtl::Trim(texto.Text()), "Erro: Timeout");
    }
    orvo::foundation::ApagarArquivoComEspera(caminho, 1000);
    SincronizarPastaDe(caminho);
  }
}

bool LerUmaInstancia() {
  const TMemIniFile ini(PastaDoPrograma() + "OrvoNFeMonitor.ini");
  return ini.ReadBool("OrvoNFeMonitor", "Uma_Instancia", false);
}

bool BloquearInstanciaUnica() {
  const std::string caminho = PastaDoPrograma() + "OrvoNFeMonitor.lock";
  // Kept open until the process ends: the lock goes with it, even after a crash.
  const int fd = open(caminho.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  return true;
}

}  // namespace orvo::monitor
