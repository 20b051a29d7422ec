// monitor/core/nfe_monitor.cpp — start-up, shutdown, the exception handler, the command
// timer and the folder watch.
#include "monitor/core/nfe_monitor.h"

#include <algorithm>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "foundation/net/tcp_server.h"
#include "foundation/util_filesio.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/saida_console.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

using orvo::rtl::TMemIniFile;

TfrmOrvoNfeMonitor::TfrmOrvoNfeMonitor(TEventLoop& loop) : FLoop(loop) {
  FTimer1 = FLoop.AddTimer([this] { DoOrvoTimer(); });
  FContingencia = FLoop.AddTimer([this] { tContingenciaTimer(); });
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
  // A command over TCP is held to the size of a command file.
  TcpServer->SetTamanhoMaximo(kLimiteArquivoComando);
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

void TfrmOrvoNfeMonitor::RegistrarExecutor(std::string_view objeto, TExecutorComando executor) {
  FExecutores[orvo::rtl::Utf8UpperCase(objeto)] = std::move(executor);
}

void TfrmOrvoNfeMonitor::DepoisDaResposta(std::function<void()> trabalho) {
  if (FDepoisDaResposta != nullptr)
    FDepoisDaResposta->push_back(std::move(trabalho));
  else
    trabalho();
}

void TfrmOrvoNfeMonitor::AdicionarParte(std::unique_ptr<TParteMonitor> parte) { FPartes.push_back(std::move(parte)); }

std::string TfrmOrvoNfeMonitor::PastaDocumentos() { return PastaDoPrograma() + "NFs"; }

void TfrmOrvoNfeMonitor::FormCreate() {
  // The events of the SAT, TEF and fiscal-printer components present reach the window's
  // handlers (the program builds none of those components yet).
  LigarEventosDosComponentes();
  // The local database first, when there is one; a database that cannot be opened does not
  // keep the monitor from starting. The console says why now (the command log has no place
  // yet); the start-up's look at the contingency queue raises it again once the log is known.
  // A program folder without a database has nothing queued: its database is made by the first
  // command that records a document, so a start writes nothing to disk for it.
  try {
    if (BancoPresente()) AtivarBD();
  } catch (const std::exception& e) {
    AdicionarAoPainel(e.what());
  }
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
  // The first tick completes the start-up at once (armed for now, not for the timer's shortest
  // period): the folder is looked at as soon as the configuration is read.
  ArmarTimer1(0);
  FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(0));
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
  // A print still waiting for the print service ends now; its command is answered before the
  // program ends.
  EntregarRespostasAdiadas(true);
  PararVarredura();
  PararTimer1();
  PararVigiaDaPasta();
  PararContingencia();
  for (const auto& parte : FPartes) parte->Finalizar();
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

std::string TfrmOrvoNfeMonitor::StatusBar1() const {
  std::lock_guard lock(FStatusMutex);
  return FStatusBar1;
}

std::string TfrmOrvoNfeMonitor::sbProcessando() const {
  std::lock_guard lock(FStatusMutex);
  return FProcessando;
}

void TfrmOrvoNfeMonitor::SetStatusBar1(const std::string& texto) {
  std::lock_guard lock(FStatusMutex);
  FStatusBar1 = texto;
}

void TfrmOrvoNfeMonitor::TratarExcecao(const std::exception& e, bool datada) {
  AdicionarAoPainel(e.what());
  SetStatusBar1("Exception");
  if (Controles.cbLog) {
    try {
      const std::string linha = std::string("Exception: ") + e.what();
      GravarNoLog(datada ? LinhaDatadaDoLog(linha) : linha);
    } catch (const std::exception&) {
      // The log itself cannot be written: the answer pane already holds the message.
    }
  }
}

void TfrmOrvoNfeMonitor::RecusarPartida(const EConfiguracaoIlegivel& e) {
  const std::string mensagem =
      EConfiguracaoIlegivel::Mensagem(e.Motivos(), "O monitor não foi iniciado: corrija o arquivo e inicie-o de novo.");
  AdicionarAoPainel(mensagem);
  TSaidaDoConsole::Erros().Escrever(mensagem);
  SetStatusBar1("Configuração não lida");
  // Nothing of the file was read: the log is the standard one, as the command log is always on.
  if (ArqLogTXT.empty()) ArqLogTXT = CompletarCaminho(Controles.edLogArq);
  try {
    GravarNoLog(mensagem);
  } catch (const std::exception&) {
    // The log cannot be written: the error output already holds the message.
  }
  FCodigoSaida = kCodigoSaidaConfiguracaoIlegivel;
  Encerrar();
}

void TfrmOrvoNfeMonitor::RegistrarAviso(const std::string& aviso) {
  AdicionarAoPainel(aviso);
  if (Controles.cbLog) GravarNoLog(aviso);
}

// The folder watch tells the intake which command files arrive, in their order, and wakes the
// command timer when one is written and closed, or moved, in the command folder: the next tick
// runs now instead of at its period. The watch itself is set by the intake's look
// (AtualizarChegados, first at the start), before the folder is listed, so that no file falls
// between the two.
void TfrmOrvoNfeMonitor::IniciarVigiaDaPasta() {
  PararVigiaDaPasta();
  if (!VigiarPasta) return;
  FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (FInotify < 0) return;
  FLoop.WatchReadable(FInotify, [this] { AoMudarPasta(); });
}

void TfrmOrvoNfeMonitor::PararVigiaDaPasta() {
  FListarPasta = true;
  FVigiaDaPasta = -1;
  FPastaVigiada.clear();
  if (FInotify < 0) return;
  FLoop.Unwatch(FInotify);
  close(FInotify);
  FInotify = -1;
}

void TfrmOrvoNfeMonitor::AoMudarPasta() {
  if (!LerNotificacoes()) return;
  // A file passed over because its writer held it may be whole now.
  FNaoTomados.clear();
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

  // What an earlier run left (commands held, answers waiting, temporaries) is looked for with
  // one listing of each folder for all the start's steps.
  FListagensDaPartida.emplace();
  const orvo::rtl::ScopeExit fim_das_listagens([this]() noexcept { FListagensDaPartida.reset(); });
  // An answer not taken when an earlier run ended stays where it is, in the default
  // terminal's file as in the others': its point-of-sale program may still be waiting for it.
  // Settings that do not read stop the start here, the one place it reads them: the monitor answers
  // nothing on values it would have to guess, and says which ones on its error output and in its log.
  try {
    LerIni();
  } catch (const EConfiguracaoIlegivel& e) {
    RecusarPartida(e);
    return;
  } catch (const std::exception& e) {
    erros += "\r\n";
    erros += e.what();
  }
  // Without a configuration file the monitor runs on the defaults; the console and the
  // command log say where the file it looks for belongs.
  if (sem_configuracao)
    bloco([this] {
      const std::string aviso = "Arquivo de configuração não encontrado: " + OrvoNFeMonitorINI +
                                "\r\nUsando a configuração padrão. Para configurar o monitor, crie esse arquivo "
                                "e reinicie o monitor.";
      RegistrarAviso(aviso);
    });
  // The commands an earlier run held are answered once: by the configuration's first read, ahead
  // of a command file left behind, or here when that read stopped short of them.
  if (!FInterrompidosRecuperados) bloco([this] { RecuperarComandosInterrompidos(); });
  // NF-e queued in contingency by an earlier run are resent once the emission form is normal.
  bloco([this] { HabilitarContingencia(); });
  bloco([this] { RemoverTemporariosOrfaos(); });
  FListagensDaPartida.reset();
  bloco([this] { AjustarLogs(); });
  bloco([this] {
    if (Controles.rbTXT) {
      ArmarTimer1(Controles.sedIntervalo);
      IniciarVigiaDaPasta();
      // The watch is set (and the files already there listed) before the monitor says it waits
      // for commands: a file that arrives afterwards is known by its notification, in the order
      // it came, never by a listing that cannot tell files of one clock step apart.
      if (!MonitorarPasta) AtualizarChegados();
      // The first look at the folder is now, not one period later.
      FLoop.ArmTimer(FTimer1, std::chrono::milliseconds(0));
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
  // What the handlers start once the configuration is read (the NFE handler's monthly archive).
  for (const auto& parte : FPartes) bloco([&parte] { parte->IniciarMonitoramento(); });
  if (!erros.empty()) throw std::runtime_error(erros);
}

// Commands an earlier run held when it ended:
// - with the marker ".respondido", the answer was complete on disk: it is put in place (if
//   it was not yet) and the marker removed; no Timeout is written for it;
// - still ".processando", the command may not have run to its end: it is not run again
//   (it may already have issued a document), its unfinished answer is discarded, and it
//   is answered "Erro: Timeout" and logged through the same steps as any answer.
std::string RespostaAguardandoDe(const std::string& arquivo_retido) {
  std::string_view nome = arquivo_retido;
  for (std::string_view sufixo : {kSufixoEmProcessamento, kSufixoRespondido})
    if (nome.ends_with(sufixo)) nome.remove_suffix(sufixo.size());
  return std::string(nome) + std::string(kSufixoRespostaAguardando);
}

void TfrmOrvoNfeMonitor::RecuperarComandosInterrompidos() {
  std::string pasta = PastaDe(ArqEntOrig);
  if (pasta.empty()) pasta = PastaDoPrograma();
  const std::string ent = ArqEntTXT, sai = ArqSaiTXT, tmp = ArqSaiTMP;
  // The commands held in the folder, under both markers, listed once.
  const std::string_view sufixos[] = {kSufixoRespondido, kSufixoEmProcessamento};
  orvo::rtl::TStringList listas[std::size(sufixos)];
  std::vector<std::string> nomes_retidos;
  for (size_t i = 0; i < std::size(sufixos); ++i) {
    ListarDaPartida(pasta + "*" + std::string(sufixos[i]), listas[i], false);
    listas[i].Sort();
    for (const std::string& nome : listas[i]) nomes_retidos.push_back(nome.substr(0, nome.size() - sufixos[i].size()));
  }
  for (size_t i = 0; i < std::size(sufixos); ++i) {
    const std::string_view sufixo = sufixos[i];
    for (const std::string& retido : listas[i]) {
      const std::string caminho = pasta + retido;
      if (!ExisteEntrada(caminho)) continue;
      // A command of this run whose answer is held: its answer is written by the intake.
      if (std::any_of(FRespostasRetidas.begin(), FRespostasRetidas.end(),
                      [&](const TRespostaRetida& r) { return r.arquivo == caminho; }))
        continue;
      const std::string nome_comando = retido.substr(0, retido.size() - sufixo.size());
      ArqEntTXT = pasta + nome_comando;
      DefinirArquivosDeResposta(nome_comando);
      FArqEmProcessamento = caminho;
      if (sufixo == kSufixoRespondido) {
        FComandoConfirmado = true;
        try {
          AdotarTemporarioDeVersaoAnterior(nome_comando, nomes_retidos);
          EntregarResposta();
        } catch (const std::exception& e) {
          // An answer on disk that cannot be put in place now (its name taken by a folder) is
          // held as any answer of this run is: written by the intake as soon as it can be,
          // its terminal's later commands behind it, the other commands recovered meanwhile.
          GuardarRespostaRetida("", "", true, e);
          continue;
        }
      } else {
        FComandoConfirmado = false;
        std::string bytes;
        orvo::rtl::TTextEncoding coding;
        const std::string texto = LerArquivoComum(caminho, kLimiteArquivoComando, bytes) == TLeituraArquivo::Lido
                                      ? orvo::rtl::Trim(orvo::rtl::DecodeTextFile(bytes, coding))
                                      : std::string();
        // A command that had done its work and was waiting only for prints that add to its
        // answer is answered with that answer; any other, "Erro: Timeout".
        std::string aguardando;
        if (LerArquivoComum(RespostaAguardandoDe(caminho), kLimiteArquivoComando, aguardando) != TLeituraArquivo::Lido)
          aguardando = "Erro: Timeout";
        EscreverResposta(texto, aguardando);
      }
      ConcluirComando();
      RemoverEntrada(RespostaAguardandoDe(caminho));
      SincronizarPastaDe(caminho);
    }
  }
  // A waiting answer whose command was answered (the monitor stopped before it was removed)
  // belongs to no command: a later command of the same terminal must never be answered with it.
  orvo::rtl::TStringList aguardando;
  ListarDaPartida(pasta + "*" + std::string(kSufixoRespostaAguardando), aguardando, false);
  for (const std::string& nome : aguardando) {
    const std::string comando = pasta + nome.substr(0, nome.size() - kSufixoRespostaAguardando.size());
    if (!ExisteEntrada(comando + std::string(kSufixoEmProcessamento)) && !ExisteEntrada(comando + std::string(kSufixoRespondido)))
      RemoverEntrada(pasta + nome);
  }
  ArqEntTXT = ent;
  ArqSaiTXT = sai;
  ArqSaiTMP = tmp;
  FInterrompidosRecuperados = true;
}

void TfrmOrvoNfeMonitor::ListarDaPartida(const std::string& mascara, orvo::rtl::TStringList& lista, bool com_pasta) {
  if (FListagensDaPartida)
    FListagensDaPartida->Listar(mascara, lista, com_pasta);
  else
    orvo::foundation::ListarArquivosDaMascara(mascara, lista, com_pasta);
}

// Temporary files of answers written by older versions ("SAINFE.tmp.tmp<pid>-<n>"), of a log
// trimming cut short and of a configuration save cut short are removed at start-up: nothing
// refers to them.
void TfrmOrvoNfeMonitor::RemoverTemporariosOrfaos() {
  const std::string pasta_saida = PastaDe(ArqSaiOrig).empty() ? PastaDoPrograma() : PastaDe(ArqSaiOrig);
  std::string base = NomeDe(ArqSaiOrig);
  if (const std::string ext = ExtensaoDe(ArqSaiOrig); !ext.empty() && base.ends_with(ext))
    base.resize(base.size() - ext.size());
  orvo::rtl::TStringList orfaos, ajuste;
  ListarDaPartida(pasta_saida + base + "*.tmp.tmp*", orfaos, true);
  if (!ArqLogTXT.empty()) ListarDaPartida(ArqLogTXT + ".ajuste", ajuste, true);
  // Copies a configuration save was writing when the monitor stopped (they hold passwords).
  if (!OrvoNFeMonitorINI.empty()) {
    orvo::rtl::TStringList copias;
    ListarDaPartida(OrvoNFeMonitorINI + ".tmp*", copias, true);
    for (const std::string& copia : copias) ajuste.Add(copia);
  }
  for (const std::string& orfao : orfaos) RemoverEntrada(orfao);
  for (const std::string& orfao : ajuste) RemoverEntrada(orfao);
  // Files a stop cut short while they were written under their temporary names, wherever the
  // monitor writes: the program folder and what lies below it (NFs/, pdf/, the remittance
  // folders, Logs/) and the folders the settings name elsewhere. A document the authority issued,
  // written whole but never renamed to its final name, is put under that name.
  std::vector<std::string> pastas = {PastaDoPrograma()};
  for (const std::string* pasta : {&Controles.edtPathLogs, &Controles.edtPathNFe, &Controles.edtPathPDF,
                                   &Controles.edtPathLogsNfse, &Controles.edtPathEvento})
    if (!pasta->empty()) pastas.push_back(*pasta);
  // Walking every folder below takes its time on a large tree: it goes on beside the intake, so
  // the first command is answered at once. Nothing the running monitor writes is taken: its
  // temporaries carry its own process number, and a PDF form's temporary without a number is
  // taken only when it was last written before now.
  const auto agora = std::filesystem::file_time_type::clock::now();
  PararVarredura();
  // The sweep takes no signal: a stop request (SIGTERM) goes to the loop that ends the monitor,
  // whether or not the loop has taken the signals yet.
  sigset_t todos, anteriores;
  sigfillset(&todos);
  pthread_sigmask(SIG_SETMASK, &todos, &anteriores);
  const orvo::rtl::ScopeExit restaurar([&anteriores]() noexcept { pthread_sigmask(SIG_SETMASK, &anteriores, nullptr); });
  FVarredura = std::jthread([this, pastas = std::move(pastas), agora, vivo = std::weak_ptr<int>(FVivo)](std::stop_token parar) {
    PausaDoPasso("varredura_temporarios", parar);
    const TTemporariosInterrompidos feito = RemoverTemporariosInterrompidos(pastas, agora, parar);
    if ((feito.removidos == 0 && feito.recuperados == 0) || parar.stop_requested()) return;
    FLoop.Post([this, vivo, feito] {
      if (vivo.expired()) return;
      if (feito.recuperados > 0)
        AdicionarAoPainel("Documentos de gravações interrompidas recuperados: " + std::to_string(feito.recuperados));
      if (feito.removidos > 0)
        AdicionarAoPainel("Arquivos temporários de gravações interrompidas removidos: " +
                          std::to_string(feito.removidos));
    });
  });
}

void TfrmOrvoNfeMonitor::PararVarredura() {
  if (!FVarredura.joinable()) return;
  FVarredura.request_stop();
  FVarredura.join();
}

namespace {

// The process that writes a temporary under "<name>.tmp<pid>-<n>" (or "<name>.tmp<pid>");
// 0 when the name is not one of those.
pid_t AutorDoTemporario(const std::string& nome) {
  const size_t marca = nome.rfind(".tmp");
  if (marca == std::string::npos || marca == 0) return 0;
  const std::string resto = nome.substr(marca + 4);
  const size_t traco = resto.find('-');
  const std::string pid = resto.substr(0, traco);
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) return 0;
  if (traco != std::string::npos &&
      (traco + 1 == resto.size() || resto.find_first_not_of("0123456789", traco + 1) != std::string::npos))
    return 0;
  return static_cast<pid_t>(std::stol(pid));
}

// An XML document whose temporary "<name>.xml.tmp<pid>[-<n>]" holds it whole (it parses to its
// end: a write cut short does not) is put under "<name>.xml" when no file has that name; never
// over one, which may be another document the authority issued. True when it was put there.
bool RecuperarDocumentoInteiro(const std::filesystem::path& temporario) {
  const std::string nome = temporario.string();
  const size_t marca = nome.rfind(".tmp");
  if (marca == std::string::npos || !std::string_view(nome).substr(0, marca).ends_with(".xml")) return false;
  try {
    orvo::dfe::TOrvoXmlDocument documento;
    documento.LoadFromFile(nome);
  } catch (const std::exception&) {
    return false;
  }
  const std::string definitivo = nome.substr(0, marca);
  return renameat2(AT_FDCWD, nome.c_str(), AT_FDCWD, definitivo.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

TTemporariosInterrompidos RemoverTemporariosInterrompidos(const std::vector<std::string>& pastas,
                                                          std::filesystem::file_time_type antes_de,
                                                          std::stop_token parar) {
  namespace fs = std::filesystem;
  std::set<fs::path> vistas;
  TTemporariosInterrompidos feito;
  for (const std::string& pasta : pastas) {
    std::error_code ec;
    const fs::path raiz = fs::weakly_canonical(fs::path(pasta), ec);
    if (ec || !vistas.insert(raiz).second) continue;
    // Symbolic links are not followed: what they lead to is not the monitor's to clean.
    for (fs::recursive_directory_iterator it(raiz, fs::directory_options::skip_permission_denied, ec), fim;
         !ec && it != fim && !parar.stop_requested(); it.increment(ec)) {
      if (it.depth() > 6) {
        it.disable_recursion_pending();
        continue;
      }
      std::error_code e2;
      if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
      const std::string nome = it->path().filename().string();
      // A PDF form's temporary as an earlier version named it, without its writer's number.
      const bool pdf_antigo = nome.ends_with(".pdf.tmp");
      if (pdf_antigo) {
        const fs::file_time_type escrito = it->last_write_time(e2);
        if (e2 || escrito >= antes_de) continue;
      } else if (const pid_t autor = AutorDoTemporario(nome);
                 autor <= 0 || autor == getpid() || kill(autor, 0) == 0 || errno != ESRCH) {
        continue;
      }
      if (RecuperarDocumentoInteiro(it->path())) {
        ++feito.recuperados;
        continue;
      }
      if (RemoverEntrada(it->path().string())) ++feito.removidos;
    }
  }
  return feito;
}

bool LerUmaInstancia() {
  const TMemIniFile ini(PastaDoPrograma() + "OrvoNFeMonitor.ini");
  try {
    return LogicoDaConfiguracao(ini, "OrvoNFeMonitor", "Uma_Instancia", false);
  } catch (const orvo::foundation::EOrvoException& e) {
    throw orvo::foundation::EOrvoException("Configuração não lida (OrvoNFeMonitor.ini): " + std::string(e.what()) +
                                           ". O monitor não foi iniciado: corrija o arquivo e inicie-o de novo.");
  }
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
