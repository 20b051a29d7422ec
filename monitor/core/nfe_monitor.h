// monitor/core/nfe_monitor.h — the monitor shell: the state the program keeps for its whole
// run, its start-up and shutdown, the command intake driven by the command timer, the router
// that hands each command to the handler of its object, and the answer writer.
//
// Everything here runs on the thread of the main loop (TEventLoop); a command runs to its
// end, answer written, before anything else of the shell runs.
#pragma once
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "monitor/core/acoes_teste.h"
#include "monitor/core/arquivos_comando.h"
#include "monitor/core/banco_dados.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/componentes_monitor.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/espera_dispositivo.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/parte_monitor.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/trabalhos_adiados.h"

namespace orvo::foundation {
class TOrvoTCPServer;
}
namespace orvo::net {
class TcpSocket;
}
namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// A family's handler: reads `Metodo` and `Params` of the command, sets `Resposta`, or raises
// an exception whose message becomes the answer "ERRO: " + message.
using TExecutorComando = std::function<void(TOrvoNFeCTeCmd&)>;

// Suffix of a command file while its command is being processed: the file is renamed to it
// when taken and removed once the answer is in place, so a command is never only in memory.
inline constexpr std::string_view kSufixoEmProcessamento = ".processando";
// Suffix the held command file takes, in one atomic step, once its complete answer is on
// disk in the ".tmp" file: from then on the command counts as answered, and a restart puts
// that answer in place instead of answering "Erro: Timeout".
inline constexpr std::string_view kSufixoRespondido = ".respondido";
// Suffix of the file beside a held command file (under the command file's name) while the
// command's answer waits for prints that only add to it (the receipt of a sale done, the DANFE
// of an authorised NF-e): the answer as it stands should the prints never end, so that a restart
// answers the work done, never "Erro: Timeout" that would have it done again.
inline constexpr std::string_view kSufixoRespostaAguardando = ".aguardando";
// That file for a held command file (".processando" or ".respondido").
std::string RespostaAguardandoDe(const std::string& arquivo_retido);
// What such an answer adds for its prints when the monitor stopped before they ended.
inline constexpr const char* kImpressaoSemConclusao =
    "a impressão foi interrompida: o monitor parou antes do fim da impressão";
// A print left behind at the end of the run, still inside a call that does not hear the stop.
inline constexpr const char* kImpressaoInterrompida = "a impressão foi interrompida: o monitor está sendo encerrado";
// Largest command file taken; a larger one is answered with an error and not read.
inline constexpr size_t kLimiteArquivoComando = 16u * 1024u * 1024u;

// The command text as it may be shown on the console and in the command log: the password
// of "SetCertificado" and the values of the secret keys of INI text inside it (every
// family's, foundation/chaves_secretas.h) are replaced by asterisks.
std::string MascararSenhas(const std::string& comando);
// A line of the command log that stands on its own, dated as a command's entry is, now:
// "dd/mm/yyyy hh:nn:ss - <linha>".
std::string LinhaDatadaDoLog(const std::string& linha);

// What the start-up sweep did with the temporaries of interrupted writes.
struct TTemporariosInterrompidos {
  size_t removidos = 0;    // cut short, or their document already in place: removed
  size_t recuperados = 0;  // whole XML documents put under the name they were written for
};

// Sweeps, in the folders and below them, the files whose writing a stop cut short: those under
// a temporary name ("<name>.tmp<pid>-<n>", "<name>.tmp<pid>") whose writer is gone (this
// process's own are never touched), and the PDF forms' temporaries of an earlier version
// ("<name>.pdf.tmp") last written before `antes_de`. An XML document written whole under its
// temporary name (a note the authority issued, the stop coming before the final rename) is put
// under its name when no file holds that name yet, never over one; every other such file is
// removed. Ends early when a stop is requested.
TTemporariosInterrompidos RemoverTemporariosInterrompidos(
    const std::vector<std::string>& pastas,
    std::filesystem::file_time_type antes_de = std::filesystem::file_time_type::max(), std::stop_token parar = {});

class TfrmOrvoNfeMonitor {
 public:
  explicit TfrmOrvoNfeMonitor(TEventLoop& loop);
  ~TfrmOrvoNfeMonitor();
  TfrmOrvoNfeMonitor(const TfrmOrvoNfeMonitor&) = delete;
  TfrmOrvoNfeMonitor& operator=(const TfrmOrvoNfeMonitor&) = delete;

  // The handler of an object ("NFE", "CTE", ...); replaces an earlier one.
  void RegistrarExecutor(std::string_view objeto, TExecutorComando executor);
  // Work a command leaves for after its answer (freeing what a large job read; it must not
  // throw): run once the answer is written, or handed on when it is held, and always before the
  // next command starts, whatever the command's outcome. Outside a command it runs at once.
  void DepoisDaResposta(std::function<void()> trabalho);
  // Attaches a handler's part (parte_monitor.h), kept until the window is destroyed; the
  // configuration loads, the start-up and the contingency resend reach it from then on.
  void AdicionarParte(std::unique_ptr<TParteMonitor> parte);
  // The attached part of that type; nullptr when its handler was not registered.
  template <class T>
  T* Parte() const {
    for (const auto& parte : FPartes)
      if (auto* p = dynamic_cast<T*>(parte.get())) return p;
    return nullptr;
  }
  // The loop the window runs on (the parts arm their timers on it).
  TEventLoop& Loop() { return FLoop; }
  // The console's device actions, run off the loop one at a time (espera_dispositivo.h).
  TEsperaDeDispositivo EsperaDispositivo;
  // While a console device action runs: the lines its components show (AvisarTEF), kept for its
  // answer pane (TPainelDaAcao); nullptr otherwise.
  std::vector<std::string>* LinhasDaAcao = nullptr;

  // Creation: carries the configuration over from its older file name, clears the state
  // and starts the command timer at once; its first tick completes the start-up.
  void FormCreate();
  // Closing the window: stops the command timer and the folder watch, detaches the TCP
  // server's disconnection handler and deactivates the server. The process goes on, but
  // no command is taken any more.
  void FormClose();
  // Stops the command timer and the folder watch.
  void FormDestroy();
  // First tick: reads the configuration, trims the logs, arms the command timer with the
  // configured interval and says where commands and answers go. Without a configuration
  // file the monitor runs on the defaults and says where the file is expected; settings that
  // do not read end the start there (RecusarPartida), before anything else is done.
  void IniciarMonitoramento();
  // Reads "Vestrel_DFe.ini" (OrvoNFeMonitorINI) into Controles, block by block; a missing
  // file or key gives the defaults; a value that does not read (ErrosDaConfiguracao) raises
  // EConfiguracaoIlegivel before anything is read or set, so the settings in force stay as they
  // were. Sets the file paths of the intake and answers a command
  // file left over from before, the devices and NFS-e components from their settings, and lets
  // each handler's part set its component at the steps of TEtapaConfiguracao. A conversion
  // error ends the read where it happens. A device that cannot be opened, or an NFS-e
  // municipality whose provider is not available, does not stop it: the rest of the settings
  // are applied and the warning naming the device (the municipality, provider and version) is
  // kept in AvisosDaConfiguracao (and shown on the console and in the log).
  void LerIni();
  // The warnings of the last LerIni (devices that could not be opened, the NFS-e provider not
  // available), one a line.
  const std::vector<std::string>& AvisosDaConfiguracao() const { return FAvisosDaConfiguracao; }
  // Writes Controles into "Vestrel_DFe.ini" (owner-only file; other keys in the file stay).
  // When the intake mode (file, TCP, folder) differs from the one the file held, tells so
  // and ends the monitor to be started again (ReiniciarAoEncerrar).
  void SalvarIni();

  // One tick of the command timer: takes a command file and processes it.
  void DoOrvoTimer();
  // Processes the text of the command pane.
  void Processar();
  // Processes a command typed on the console: as Processar does, but its prints go off the intake
  // as a terminal's do, its answer reaching the pane when they end. The number of that answer, for
  // PainelDoConsole; 0 when the command was answered at once.
  uint64_t ProcessarDoConsole();
  // Whether a command typed on the console waits for its prints (the next one waits behind it).
  bool ConsoleAguardando() const;
  // The pane as the answer `numero` of ProcessarDoConsole left it, once its prints ended (given
  // once); nullopt while they run.
  std::optional<std::string> PainelDoConsole(uint64_t numero);
  // Writes one answer: in TCP mode to the connection (followed by the byte 3), in file mode
  // the answer file through its ".tmp" file; then the answer pane and the command log.
  void EscreverResposta(const std::string& comando, const std::string& resposta);
  // What EscreverResposta shows and logs of an answer, without writing an answer anywhere:
  // the answer pane and, with the command log on, the log (passwords masked). Work the
  // monitor does on its own (the contingency resend) reports its outcomes so: no terminal
  // asked for them. The dated entry as the log has it.
  std::string RegistrarResultado(const std::string& comando, const std::string& resposta);
  // Answers "Erro: Timeout" to a command file present while the configuration is read,
  // after the commands an earlier run held; the command is not run, and it is logged.
  // Whether the answer file was put in place.
  bool DescartarComandoPendente();
  // Trims the command and component logs to their configured sizes.
  void AjustarLogs();
  // Keeps the last `linhas` lines of a text file.
  void AjustarTamanhoArquivo(const std::string& arquivo, int linhas);
  // Reports an exception that left a handler: answer pane and command log. `datada` for one that
  // follows no command's log entry (a console action's): its log line carries the time itself.
  void TratarExcecao(const std::exception& e, bool datada = false);
  // A notice of a command (a cause replaced by a shorter message, a check switched off):
  // answer pane and, with the command log on, the log.
  void RegistrarAviso(const std::string& aviso);
  // What the card-payment component showed the operator ("TEF: " and the text): the answer pane
  // and the log, from whichever thread the component runs on.
  void AvisarTEF(const std::string& texto);

  // Handlers of the TCP command server's events (they run on the loop's thread). Only the
  // disconnection handler is attached; the other two are there for a TCP intake to attach.
  // Greets the new connection through EscreverResposta.
  void TcpServerConecta(orvo::net::TcpSocket* TCPBlockSocket, std::string& Enviar);
  // Takes the received text as the next command text and processes it; the answer goes
  // through EscreverResposta, not through `Enviar`.
  void TcpServerRecebeDados(orvo::net::TcpSocket* TCPBlockSocket, const std::string& Recebido, std::string& Enviar);
  // Notes the end of a connection in the answer pane.
  void TcpServerDesConecta(orvo::net::TcpSocket* TCPBlockSocket, int32_t Erro, const std::string& ErroDesc);

  // Ends the program once the command in hand has its answer ("encerrarmonitor", SIGTERM).
  void Encerrar();
  bool Encerrando() const { return FLoop.Terminated(); }
  // The monitor ends because a save changed the intake mode: it must be started again
  // (the program exits with kCodigoSaidaReiniciar).
  bool ReiniciarAoEncerrar() const { return FReiniciar; }
  // The exit status the run asks for: 0, or kCodigoSaidaConfiguracaoIlegivel when the start found
  // settings that do not read (RecusarPartida).
  int CodigoDeSaida() const { return FCodigoSaida; }
  // Ends the start on settings that do not read: the message naming each value goes to the answer
  // pane, the error output, the status bar and the command log, and the monitor ends with
  // kCodigoSaidaConfiguracaoIlegivel without taking a command.
  void RecusarPartida(const EConfiguracaoIlegivel& e);

  // The window's menu actions: show the monitor, or hide it to the notification area.
  // Visivel tells which one ran last (shown at start).
  void Restaurar1Click() { FVisivel = true; }
  void Ocultar1Click() { FVisivel = false; }
  bool Visivel() const { return FVisivel; }

  // Closes the TCP client connection the monitor holds, while it is still one of the
  // server's connections (its socket is freed when the connection ends); the connection's
  // thread then ends it. Nothing happens without one.
  void FecharConexao();

  // The status bar: the first panel ("Exception" once TratarExcecao has run) and the command
  // in progress (sbProcessando, the command text with its passwords masked). The console's
  // page reads them from its own thread while a command runs.
  std::string StatusBar1() const;
  std::string sbProcessando() const;
  void SetStatusBar1(const std::string& texto);

  // One library choice of the certificate page, given at once to the handlers' parts (the NF-e
  // component) and both NFS-e components (the CT-e and MDF-e ones take theirs at the next load).
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha);
  // The certificate's serial number, given at once to the handlers' parts and both NFS-e
  // components.
  void edtNumSerieChange();

  // Whether the command timer is running (it stops while a tick runs).
  bool Timer1Ativo() const { return FTimer1Ativo; }

  // ---- Local database and contingency resend ----------------------------------------------
  // Opens "DB/Vestrel.db" under the program folder (AbrirBD); the connection stays open.
  void AtivarBD();
  // Whether anything stands under the database's name (its file, or whatever is in its way):
  // without it nothing is queued, and the database is made by the first command that needs it.
  static bool BancoPresente();
  // The open connection: opens the file when the connection is closed, creating the folder,
  // the file and the tables `nfe_contingencia`, `nfe` and `log` when missing.
  TConexaoDB& AbrirBD();
  // One tick of the resend timer (1000 ms): while a part says the queued documents must wait
  // (the NF-e emission form is contingency) it only looks again a second later; otherwise it
  // switches itself off and lets the parts send the queued documents not yet accepted
  // (TParteMonitor::ReenviarContingencia; the NFE handler's). A failure that ends a pass is
  // reported by TratarExcecao.
  // A part that could not reach the authority for a document (ReenviarContingencia false)
  // gets another pass after kIntervaloNovaTentativaContingencia: the queue is sent once the
  // service is back, without waiting for the next document or the next start.
  void tContingenciaTimer();
  bool tContingenciaAtivo() const;
  // Enables the resend timer, for a look a second from now, when the queue holds a document
  // not yet accepted ('N'); run at start, after each insert and when the emission form is set.
  void HabilitarContingencia();
  // Queues an NF-e issued in contingency: its access key and the full path of its saved XML
  // file, with the date and time `quando` (now when 0), not yet sent; then enables the resend.
  // A key already queued keeps its row, which the answer pane and the command log tell; false
  // then.
  bool IncluirNFeContingencia(const std::string& chave, const std::string& arquivo_xml,
                              orvo::rtl::TDateTime quando = 0);
  TConexaoDB ConexaoDB;

  // ---- Console test actions ------------------------------------------------------------------
  // The test actions the local web page offers, in the order of their panels' buttons; each
  // family appends its own (acoes_teste.h).
  std::vector<TAcaoTeste> Acoes;

  // ---- Document loading helpers -------------------------------------------------------------
  // The loaders of a document kind, registered by the handler of its family; replaces an
  // earlier one. The GNRe kind has none.
  void RegistrarCarregadorDFe(TDFeCarregar tipo, TCarregadorDFe carregador);
  // Loads one document given as XML text (a text holding a "<" and a ">") or as the path of a
  // file (for the NF-e kinds and the CT-e, a mask matching files) into its destination;
  // `PathArquivo` becomes the given path after a load from a file. Raises the kind's message.
  void CarregarDFe(const std::string& XMLouArquivo, std::string& PathArquivo, TDFeCarregar tipo);
  // Tries the entries in order until the destination holds a document; when every entry
  // fails, raises the last entry's message.
  void CarregarDFe(const orvo::rtl::TStringList& lista, std::string& PathArquivo, TDFeCarregar tipo);
  // Writes the XML text in Windows-1252 as "<control>-temp.xml" in the program folder (for
  // the local page to show) and puts it into the answer pane.
  void LoadXML(const std::string& AXML, const std::string& controle);
  // Writes the text's lines in Windows-1252 as "temp.xml" in the program folder and puts the
  // text into the answer pane.
  void ExibirResposta(const std::string& texto);

  // State of the shell.
  std::string OrvoNFeMonitorINI;  // full path of "Vestrel_DFe.ini"
  bool Inicio = true;             // until the first tick
  bool MonitorarPasta = false;    // folder mode of the intake; nothing sets it
  std::string NewLines;           // text waiting from the TCP connection
  TOrvoNFeCTeCmd Cmd;
  TOrvoCmd CmdXML;
  std::string ArqEntTXT, ArqSaiTXT, ArqSaiTMP;
  std::string ArqEntOrig, ArqSaiOrig;
  std::string ArqLogTXT, ArqLogCompTXT;
  orvo::rtl::TStringList mCmd;   // command pane: text waiting to be processed
  orvo::rtl::TStringList mResp;  // answer pane: the last command, its answer, notices
  TControlesConfiguracao Controles;  // the configuration pages' fields
  // The folder of the documents of every family: "NFs" in the program folder.
  static std::string PastaDocumentos();
  // The TCP command server: 127.0.0.1, port 3434, inactive at every start.
  std::unique_ptr<orvo::foundation::TOrvoTCPServer> TcpServer;
  // The connection last seen by the server's events; answers in TCP mode go to it while it
  // is still one of the server's connections.
  orvo::net::TcpSocket* Conexao = nullptr;

  // ---- Devices and NFS-e ------------------------------------------------------------------
  // The components a load reaches through their interface (componentes_monitor.h); empty
  // while the component is not built, and the load passes it by.
  std::unique_ptr<IImpressoraDACTe> OrvoCTeDACTeRL1;
  std::unique_ptr<IExtratoSAT> OrvoSATExtratoFortes1;
  std::unique_ptr<IGaveta> OrvoGAV1;
  std::unique_ptr<IBalanca> Balanca;
  std::unique_ptr<IECF> OrvoECF1;
  std::unique_ptr<IComponenteNFSeAntigo> OrvoNFSe1;
  std::unique_ptr<IComponenteNFSeX> OrvoNFSeX1;
  // The SAT and card-payment (TEF) components, whose events the window answers.
  std::unique_ptr<ISAT> OrvoSAT1;
  std::unique_ptr<ITEF> OrvoTEFD1;
  // The CT-e component's document list, read by the document e-mail's placeholders.
  std::unique_ptr<IConhecimentosCTe> OrvoCTe1;
  // An e-mail text with its placeholders filled from the documents the window holds (set by
  // the NF-e handler's registration); unset, a handler fills none.
  std::function<std::string(const std::string&)> PreencherCamposEmail;
  // The installed printers, the items of both printer choices: asked of the print service
  // (ListarImpressoras) the first time they are needed (the settings name a printer, a store
  // receipt is printed, the console shows a printer choice), so that a start without a printer
  // to look up never loads the print service's library. PreencherImpressoras asks again now.
  std::function<std::vector<std::string>()> ListarImpressoras;
  // How long one exchange with the print service may take ([Geral] TempoLimiteImpressao), handed
  // to the print layer at each settings load; unset, no one is told.
  std::function<void(std::chrono::milliseconds)> DefinirTempoLimiteDaImpressao;
  const std::vector<std::string>& ImpressorasInstaladas();
  void PreencherImpressoras();
  // The serial ports that open, the items of the fiscal printer's port choice: looked for
  // (AcharPortasSeriais) the first time they are needed (the settings name a fiscal printer
  // model, the console shows the port choice), so that a start without a fiscal printer opens
  // no serial port.
  std::function<std::vector<std::string>()> AcharPortasSeriais;
  const std::vector<std::string>& PortasSeriais();
  // Takes the fiscal printer's port map of the settings being loaded ("[ECF] MapaPortas") and
  // answers whether it differs from the one in force; a changed map has the serial ports looked
  // for again. Unset, the load has no map to take.
  std::function<bool(const orvo::rtl::TMemIniFile&)> TomarMapaPortas;
  // Configures the NFS-e component the settings choose (UsarPadraoNac) from the settings, its
  // municipality last; raises what the component raises for a municipality it does not know.
  void ConfiguraComponenteNFSe();

  // ---- Component events (eventos_componentes.cpp) ------------------------------------------
  // Attaches the window's handlers to the SAT, TEF and fiscal-printer components present;
  // run when the window is created (FormCreate).
  void LigarEventosDosComponentes();
  // SAT: the activation code and the software-house signature are the trimmed page fields in
  // Windows-1252; a log line goes to the answer pane, handled.
  void OrvoSAT1GetcodigoDeAtivacao(std::string& Chave);
  void OrvoSAT1GetsignAC(std::string& Chave);
  void OrvoSAT1GravarLog(const std::string& ALogLine, bool& Tratado);
  // TEF: the fiscal printer's subtotal still to pay ("ineSubTotal") or its state as one letter
  // ("ineEstadoECF"), activating the printer first when it is not active.
  void OrvoTEFD1InfoECF(TOrvoTEFDInfoECF Operacao, std::string& RetornoECF);
  // TEF messages: the window shows none, so the component's out value stays as it set it.
  void OrvoTEFD1ExibeMsg(TOrvoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, int32_t& AModalResult);
  // TEF printer commands run on the window's fiscal printer: RetornoECF 1 when the printer ran
  // it, 0 when it failed (its message in the command log), so the component raises its own
  // error and offers its retries.
  void OrvoTEFD1ComandaECF(TOrvoTEFDOperacaoECF Operacao, orvo::tef::TOrvoTEFDResp& Resp, int32_t& RetornoECF);
  void OrvoTEFD1ComandaECFSubtotaliza(double DescAcre, int32_t& RetornoECF);
  void OrvoTEFD1ComandaECFPagamento(const std::string& IndiceECF, double Valor, int32_t& RetornoECF);
  void OrvoTEFD1ComandaECFAbreVinculado(const std::string& COO, const std::string& IndiceECF, double Valor,
                                        int32_t& RetornoECF);
  void OrvoTEFD1ComandaECFImprimeVia(TOrvoTEFDTipoRelatorio TipoRelatorio, int32_t Via,
                                     const orvo::rtl::TStringList& ImagemComprovante, int32_t& RetornoECF);
  // Fiscal printer: low paper; attached so the driver shows no message box, and does nothing.
  void OrvoECF1MsgPoucoPapel();
  // Component log of the NF-e and CT-e components: with the component log on, the line and
  // CR LF appended in Windows-1252 to ArqLogCompTXT. Not attached to either component: the
  // component log file is only trimmed at start-up.
  void OrvoNFe1GerarLog(const std::string& ALogLine, bool& Tratado);
  void OrvoCTe1GerarLog(const std::string& ALogLine, bool& Tratado);

  // Each line added to the answer pane, as it is added (the console of the program).
  std::function<void(const std::string&)> OnPainel;
  // Wake the command timer as soon as a file lands in the command folder (inotify); the
  // timer's polling stays, this only shortens the wait.
  bool VigiarPasta = true;

 private:
  // The installed printers once asked (ImpressorasInstaladas).
  std::optional<std::vector<std::string>> FImpressorasInstaladas;
  // The serial ports once looked for (PortasSeriais).
  std::optional<std::vector<std::string>> FPortasSeriais;
  // Runs one printer command of a card payment on the window's fiscal printer (activated first).
  int32_t ComandarImpressoraTEF(const std::string& operacao, const std::function<void(IECF&)>& comando);
  void AdicionarAoPainel(const std::string& linha);
  // The dated entry of a command and its answer (both already masked) written to the command
  // log when it is on; the entry.
  std::string RegistrarNoLog(const std::string& mostrado, const std::string& resposta_mostrada);
  // The same entry of an answer given as its file's bytes (Windows-1252, its line end after it).
  void RegistrarBytesNoLog(const std::string& mostrado, std::string_view bytes_da_resposta);
  void ArmarTimer1(int intervalo_ms);
  void PararTimer1();
  void IniciarVigiaDaPasta();
  void PararVigiaDaPasta();
  void AoMudarPasta();
  // Reads every notification waiting on the folder watch: the command files that arrived join
  // FChegados in their order. Whether one of them was written or moved in whole (or the
  // notifications were lost), so that the intake should look now.
  bool LerNotificacoes();
  // The command files waiting, brought up to date: the watch's notifications, and the whole
  // folder listed where the watch cannot say (at its start, after lost notifications, without
  // a watch).
  void AtualizarChegados();
  void EsquecerChegada(const std::string& nome);
  bool ProcurarComando();
  bool TomarComando();
  void LerIniDe(const orvo::rtl::TMemIniFile& ini);
  // Steps of LerIniDe for printing and devices (configuracao_componentes.cpp).
  void AplicarLogos(const orvo::rtl::TMemIniFile& ini);
  void AplicarECF();
  void AplicarDACTe();
  void AplicarCertificadoNFSe();
  void AplicarEtapa(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini);
  void AplicarBibliotecas();
  void AplicarBalanca();
  void ResponderErroDeArquivo(const std::string& mensagem);
  void RecusarArquivo(const std::string& nome, const struct stat& st, const std::string& motivo);
  void ConcluirComando();
  // `temporario_novo`: the ".tmp" file is the one the command in hand has just written.
  void EntregarResposta(bool temporario_novo = false);
  // The answer of the command in hand marked answered (its held file renamed to the marker)
  // and put in place.
  void ConfirmarEEntregar(bool temporario_novo = false);
  // The answer of the command in hand could not be written (disk full, an entry in the way of
  // its files): it is held, with its command's held file, and the tick's work ends.
  [[noreturn]] void ReterResposta(const std::string& comando, const std::string& resposta, bool registrada,
                                  const std::exception& e);
  // The same hold without ending the tick's work: the caller goes on with its other files.
  void GuardarRespostaRetida(const std::string& comando, const std::string& resposta, bool registrada,
                             const std::exception& e);
  // Writes the held answers, each terminal's in the order its commands were taken; a terminal
  // whose answer still cannot be written keeps the rest of its answers.
  void EntregarRespostasRetidas();
  // The command in hand left prints for the print service (`trabalhos`): they run on a thread of
  // their own while the intake goes on with the other terminals, and its answer (`resposta`, or
  // the print's failure) is written once they end, through the same steps as any answer. Its held
  // file stays under its name until then: a crash meanwhile answers it "Erro: Timeout" at the
  // next start, as any command taken and not answered.
  void AdiarResposta(const std::string& comando, const std::string& resposta, const std::string& prefixo,
                     bool erro, orvo::rtl::TTrabalhosAdiados& trabalhos);
  // Writes the answers of the commands whose prints have ended (`todas`: waits for every one,
  // at the end of the run, after the prints still waiting were told to stop).
  void EntregarRespostasAdiadas(bool todas = false);
  // Whether the terminal of this command file has an answer held, or one waiting for its prints.
  bool TerminalRetido(const std::string& nome_comando) const;
  // The answer file of a command file found in the intake folder.
  std::string ArquivoDeResposta(const std::string& nome_encontrado) const;
  // The temporaries of answers, log trimmings and settings saves cut short are removed at once;
  // those of interrupted writes anywhere below the folders the monitor writes, by a sweep beside
  // the intake.
  void RemoverTemporariosOrfaos();
  // Stops the sweep of the temporaries of interrupted writes and waits for it.
  void PararVarredura();
  void AvisarUmaVez(const std::string& chave, const std::string& aviso);
  void DefinirArquivosDeResposta(const std::string& nome_encontrado);
  // For the command file `nome_comando` marked answered by an earlier run (its answer files
  // defined): an answer an older version left under the temporary it named by the answer's
  // extension alone (SAINFE_2.tmp for SAINFE_2.txt, shared with SAINFE_2.TXT) is put under this
  // answer's own temporary, when that one is missing and no other held command (`retidos`, the
  // names of the commands held in the intake folder) could have written it.
  void AdotarTemporarioDeVersaoAnterior(const std::string& nome_comando, const std::vector<std::string>& retidos);
  void RecuperarComandosInterrompidos();
  // The names matching the mask, for the start-up's look at what an earlier run left: while the
  // start lasts, each folder is read once for all its masks; afterwards, read at every call.
  void ListarDaPartida(const std::string& mascara, orvo::rtl::TStringList& lista, bool com_pasta);
  void GravarNoLog(const std::string& texto);
  // The bytes of an entry, as they go into the log.
  void GravarBytesNoLog(std::string_view bytes);
  void EnviarParaConexao(const std::string& bytes);
  void AdicionarEnderecosTCP();
  void ArmarContingencia();
  void PararContingencia();
  TCarregadorDFe CarregadorDe(TDFeCarregar tipo);
  bool DestinoTemDocumento(TDFeCarregar tipo);

  TEventLoop& FLoop;
  // What the sweep of the temporaries of interrupted writes posts to the loop runs only while
  // this window lives.
  std::shared_ptr<int> FVivo = std::make_shared<int>(0);
  // The sweep of the temporaries of interrupted writes, beside the intake (stopped and joined
  // when the window is destroyed).
  std::jthread FVarredura;
  TEventLoop::TimerId FTimer1 = 0;
  TEventLoop::TimerId FContingencia = 0;  // tContingencia
  bool FContingenciaAtivo = false;
  std::map<TDFeCarregar, TCarregadorDFe> FCarregadores;
  bool FTimer1Ativo = false;
  // A command ran since the memory of the last large job was last looked at (DoOrvoTimer).
  bool FComandosDesdeADevolucao = false;
  int FIntervaloTimer1 = 1000;
  int FInotify = -1;
  // The watch on the command folder (-1 while it has none: lost, or not yet set), the folder
  // and the command file name it was set for.
  int FVigiaDaPasta = -1;
  std::string FPastaVigiada, FNomeVigiado;
  // The command files that arrived and have not been taken, oldest first (FChegadosNomes: the
  // same names, to find one). Names whose file went since are dropped when the intake looks.
  std::deque<std::string> FChegados;
  std::set<std::string> FChegadosNomes;
  // The folder must be listed whole before the notifications can be trusted again.
  bool FListarPasta = true;
  bool FReiniciar = false;
  int FCodigoSaida = 0;
  // The intake mode (file, TCP, folder watch) the last configuration read put in force.
  struct TModoMonitoramento {
    bool txt = false, tcp = false, pasta = false;
  };
  std::optional<TModoMonitoramento> FModoEmVigor;
  bool FComandosAnterioresVistos = false;  // commands of an earlier run looked at (first read)
  bool FInterrompidosRecuperados = false;  // commands an earlier run held answered (at the start)
  // The folders' listings of the start-up's steps, while they run.
  std::optional<orvo::foundation::TListagensDePastas> FListagensDaPartida;
  bool FVisivel = true;
  // The library choice (SSLLib, CryptLib, HttpLib, XmlSignLib) ConfiguraComponenteNFSe last set
  // on the multi-provider NFS-e component; empty when another step set its libraries since.
  std::optional<std::array<int32_t, 4>> FBibliotecasNFSeX;
  // The scale's port the last load set; an unchanged port leaves an open scale alone.
  std::string FPortaBalancaAplicada;
  std::vector<std::string> FAvisosDaConfiguracao;
  mutable std::mutex FStatusMutex;  // guards FStatusBar1 and FProcessando
  std::string FStatusBar1, FProcessando;
  std::string FArqEmProcessamento;  // the held command file of the command in hand
  bool FComandoConfirmado = false;  // its answer is on disk and the held file is the marker
  // Answers that could not be written when their commands ended, oldest first: each is
  // written (once) as soon as it can be, before any new command is taken.
  struct TRespostaRetida {
    std::string arquivo;  // the command's held file (".processando", or the marker once confirmed)
    bool confirmada = false;
    std::string saida, saida_tmp;  // the terminal's answer file and its ".tmp" file
    std::string comando, resposta;
    bool registrada = false;  // already shown and logged
  };
  std::deque<TRespostaRetida> FRespostasRetidas;
  // Answers waiting for their commands' prints, in the order the commands were taken.
  struct TRespostaAdiada {
    std::string arquivo;  // the command's held file (".processando")
    std::string saida, saida_tmp;
    std::string comando, resposta, prefixo;
    bool erro = false;  // the answer is already an error: a print failure does not replace it
    std::string falha_das_descargas;  // the command's files could not be flushed
    std::string aguardando;  // the answer a restart gives should the prints never end, or empty
    uint64_t console = 0;  // typed on the console: the number of its answer (0: a terminal's)
    orvo::rtl::TTrabalhosAdiados trabalhos;
    orvo::rtl::TTrabalhosAdiados::TResultado resultado;
    std::atomic<bool> terminou{false};
    std::mutex trava;  // guards abandonada, and the result set with terminou
    bool abandonada = false;  // given up at the end of the run, its thread still in a call
    std::thread executor;
  };
  std::deque<std::unique_ptr<TRespostaAdiada>> FRespostasAdiadas;
  // The command in hand was typed on the console (ProcessarDoConsole).
  bool FComandoDoConsole = false;
  uint64_t FUltimaDoConsole = 0;
  // The pane each console answer left once its prints ended, until the console takes it.
  std::map<uint64_t, std::string> FPaineisDoConsole;
  // Command files that could not be taken (name too long, unreadable, not a regular file):
  // logged once, tried again only after a pause or when the file changes.
  struct TArquivoRecusado {
    unsigned long long ino = 0;
    long long mtime_ns = 0;
    std::chrono::steady_clock::time_point proxima;
  };
  std::map<std::string, TArquivoRecusado> FRecusados;
  // Command files the folder watch saw made and not yet closed by a writer (nor moved in
  // whole), with how each looked when it was last seen to change. Where the system cannot tell
  // whether a writer still holds a file open (another account's file), such a file is not
  // taken until it is closed, or has not changed for kQuietudeDoComando (a file linked in
  // whole under the name is never closed).
  struct TEmEscrita {
    long long tamanho = -1;
    long long mtime_ns = 0;
    std::chrono::steady_clock::time_point desde;
  };
  std::map<std::string, TEmEscrita> FEmEscrita;
  static constexpr std::chrono::seconds kQuietudeDoComando{2};
  bool AindaEmEscrita(const std::string& nome, const struct stat& st);
  // The command file ProcurarComando found, as it saw it (lstat): TomarComando takes it.
  struct stat FEstadoDoComando {};
  // Whether the last search saw another command file waiting besides the one it found.
  bool FOutrosEsperando = false;
  // Command files found but not taken (still held open by their writer, refused, gone) while
  // others waited: the search passes over them so that the files behind them are taken at
  // once. Forgotten when a file is found alone and not taken, when nothing is found, and when
  // a file lands in the folder (a writer closed it).
  std::set<std::string> FNaoTomados;
  // The ".tmp" names of the answers whose last delivery in this run left no ".anterior" or
  // ".juntando" file behind (EntregarResposta).
  std::set<std::string> FEntregasSemRestos;
  // The command log, kept open between its lines.
  TArquivoAcrescentado FLogDeComandos;
  std::map<std::string, bool> FAvisados;  // notices already given once (log not writable...)
  std::map<std::string, TExecutorComando> FExecutores;
  std::vector<std::unique_ptr<TParteMonitor>> FPartes;
  // What DepoisDaResposta left for the command being run; null outside one.
  std::vector<std::function<void()>>* FDepoisDaResposta = nullptr;
};

}  // namespace orvo::monitor

namespace orvo::monitor {

// The answer pane of a console device action: commands answered from the command file while the
// action waits write their own lines there (and clear it); when the action ends the pane holds only
// what the action's components showed, for the action's outcome to follow.
class TPainelDaAcao {
 public:
  explicit TPainelDaAcao(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {
    FMonitor.mResp.Clear();
    FMonitor.LinhasDaAcao = &FLinhas;
  }
  ~TPainelDaAcao() {
    FMonitor.LinhasDaAcao = nullptr;
    FMonitor.mResp.Clear();
    for (const std::string& linha : FLinhas) FMonitor.mResp.Add(linha);
  }
  TPainelDaAcao(const TPainelDaAcao&) = delete;
  TPainelDaAcao& operator=(const TPainelDaAcao&) = delete;

 private:
  TfrmOrvoNfeMonitor& FMonitor;
  std::vector<std::string> FLinhas;
};

// Single-instance option of the program entry: key `Uma_Instancia` of section
// `OrvoNFeMonitor` in "OrvoNFeMonitor.ini" in the program folder (missing or blank reads false; a
// value other than "0" or "1" is an error naming the file, section and key).
bool LerUmaInstancia();
// Takes the lock that keeps a second copy from running on the same program folder, held
// until the process ends; false when another copy holds it.
bool BloquearInstanciaUnica();
inline constexpr const char* kMensagemJaEmExecucao = "OrvoNFeMonitor já está em execução!";
// Exit status of a monitor ended to take a new intake mode: the service unit restarts it.
inline constexpr int kCodigoSaidaReiniciar = 3;
// The exit status of a start refused on settings that do not read (EX_CONFIG of sysexits): the
// service unit does not start the monitor again on it.
inline constexpr int kCodigoSaidaConfiguracaoIlegivel = 78;
// The wait before another resend pass when a pass could not reach the authority.
inline constexpr std::chrono::milliseconds kIntervaloNovaTentativaContingencia{60000};

}  // namespace orvo::monitor
