// monitor/core/nfe_monitor.h — the monitor shell: the state the program keeps for its whole
// run, its start-up and shutdown, the command intake driven by the command timer, the router
// that hands each command to the handler of its object, and the answer writer.
//
// Everything here runs on the thread of the main loop (TEventLoop); a command runs to its
// end, answer written, before anything else of the shell runs.
#pragma once
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/event_loop.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

// A family's handler: reads `Metodo` and `Params` of the command, sets `Resposta`, or raises
// an exception whose message becomes the answer "ERRO: " + message.
using TExecutorComando = std::function<void(TOrvoNFeCTeCmd&)>;

// The settings of the command intake, named after the configuration fields they stand for.
// The configuration read fills them; until then they hold its defaults.
struct TControlesComando {
  bool rbTXT = true;             // answers in files (the only mode after a configuration read)
  bool rbTCP = false;            // answers on the TCP connection
  bool cbModoXML = false;        // "Receber e Enviar Respostas em XML"
  bool cbMonitorarPasta = false;
  std::string edEntTXT = "ENTNFE.TXT";
  std::string edSaiTXT = "SAINFE.TXT";
  int sedIntervalo = 50;         // period of the command timer, milliseconds
  bool cbLog = true;             // command log on
  std::string edLogArq = "LOG.TXT";
  int sedLogLinhas = 0;          // lines the command log keeps; 0 keeps all
  bool cbLogComp = false;        // component log on
  std::string edLogComp = "LOG_COMP.TXT";
  int sedLogLinhasComp = 0;
};

// Suffix of a command file while its command is being processed: the file is renamed to it
// when taken and removed once the answer is in place, so a command is never only in memory.
inline constexpr std::string_view kSufixoEmProcessamento = ".processando";

class TfrmOrvoNfeMonitor {
 public:
  explicit TfrmOrvoNfeMonitor(TEventLoop& loop);
  ~TfrmOrvoNfeMonitor();
  TfrmOrvoNfeMonitor(const TfrmOrvoNfeMonitor&) = delete;
  TfrmOrvoNfeMonitor& operator=(const TfrmOrvoNfeMonitor&) = delete;

  // The handler of an object ("NFE", "CTE", ...); replaces an earlier one.
  void RegistrarExecutor(std::string_view objeto, TExecutorComando executor);

  // Creation: clears the state and starts the command timer with 1000 ms; its first tick
  // completes the start-up.
  void FormCreate();
  // Stops the command timer and the folder watch.
  void FormDestroy();
  // First tick: reads the configuration, trims the logs, arms the command timer with the
  // configured interval and says where commands and answers go.
  void IniciarMonitoramento();
  // Reads the intake settings of "Vestrel_DFe.ini", sets the file paths and answers a
  // command file left over from before.
  void LerIni();

  // One tick of the command timer: takes a command file and processes it.
  void DoOrvoTimer();
  // Processes the text of the command pane.
  void Processar();
  // Writes one answer: answer file through its ".tmp" file, answer pane, command log.
  void EscreverResposta(const std::string& comando, const std::string& resposta);
  // Answers "Erro: Timeout" to a command file present while the configuration is read;
  // the command is not run. Whether the answer file was put in place.
  bool DescartarComandoPendente();
  // Trims the command and component logs to their configured sizes.
  void AjustarLogs();
  // Keeps the last `linhas` lines of a text file.
  void AjustarTamanhoArquivo(const std::string& arquivo, int linhas);
  // Reports an exception that left a handler: answer pane and command log.
  void TratarExcecao(const std::exception& e);

  // Ends the program once the command in hand has its answer ("encerrarmonitor", SIGTERM).
  void Encerrar();
  bool Encerrando() const { return FLoop.Terminated(); }

  // Whether the command timer is running (it stops while a tick runs, and for good when
  // the start-up finds no configuration file).
  bool Timer1Ativo() const { return FTimer1Ativo; }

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
  TControlesComando Controles;

  // Each line added to the answer pane, as it is added (the console of the program).
  std::function<void(const std::string&)> OnPainel;
  // Wake the command timer as soon as a file lands in the command folder (inotify); the
  // timer's polling stays, this only shortens the wait.
  bool VigiarPasta = true;

 private:
  void AdicionarAoPainel(const std::string& linha);
  void ArmarTimer1(int intervalo_ms);
  void PararTimer1();
  void IniciarVigiaDaPasta();
  void PararVigiaDaPasta();
  void AoMudarPasta();
  bool ProcurarComando();
  bool TomarComando();
  void DefinirArquivosDeResposta(const std::string& nome_encontrado);
  void RemoverRespostaAntiga();
  void RecuperarComandosInterrompidos();
  void GravarNoLog(const std::string& texto);

  TEventLoop& FLoop;
  TEventLoop::TimerId FTimer1 = 0;
  bool FTimer1Ativo = false;
  int FIntervaloTimer1 = 1000;
  int FInotify = -1;
  std::string FArqEmProcessamento;  // the held command file of the command in hand
  std::map<std::string, TExecutorComando> FExecutores;
};

}  // namespace orvo::monitor

namespace orvo::monitor {

// Single-instance option of the program entry: key `Uma_Instancia` of section
// `OrvoNFeMonitor` in "OrvoNFeMonitor.ini" in the program folder (missing reads false).
bool LerUmaInstancia();
// Takes the lock that keeps a second copy from running on the same program folder, held
// until the process ends; false when another copy holds it.
bool BloquearInstanciaUnica();
inline constexpr const char* kMensagemJaEmExecucao = "OrvoNFeMonitor já está em execução!";

}  // namespace orvo::monitor
