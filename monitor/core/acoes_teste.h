// monitor/core/acoes_teste.h — the test actions of the monitor's console: single operations
// of the components (status service, query, cancel, voiding, send, print, the monthly
// archive's reports...) that the user runs from the local web page against files and answers
// of their choice.
//
// An action lists its questions (a text, a file of the server's folders, a yes/no); the page
// asks them in order, and a cancel at any of them runs nothing. The answers reach `Executar`
// in the same order; it runs as a job of the main loop, never beside a command, and shows its
// outcome in the answer pane (ExibirResposta, LoadXML) or returns a table or a PDF for the
// page to show. An exception it raises reaches TratarExcecao.
//
// Each document family adds its own actions to the monitor's list (TfrmOrvoNfeMonitor::Acoes).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

struct TPerguntaAcao {
  enum class TTipo {
    Texto,    // an input box: `Titulo`, `Prompt`, default `Padrao`
    Arquivo,  // a file of the server: dialog title `Titulo`, default mask `Padrao`, kinds `Filtro`
    SimNao,   // a Yes/No question: `Titulo`, `Prompt`; the answer is "S" or "N"
  };
  TTipo Tipo = TTipo::Texto;
  std::string Titulo;
  std::string Prompt;
  std::string Padrao;
  // File kinds as the dialogs write them: "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Todos os Arquivos (*.*)|*.*".
  std::string Filtro;
  // Folder a file choice starts in (empty: the program folder).
  std::function<std::string(TfrmOrvoNfeMonitor&)> PastaInicial;
  // When set, the default of a text question as it is asked (the current month of the
  // archive's month question), in place of `Padrao`, which then holds the value at start.
  std::function<std::string(TfrmOrvoNfeMonitor&)> PadraoAtual;
};

// What an action hands back besides the answer pane.
struct TResultadoAcao {
  // A table for the page to show (e.g. the archive's log grid): column titles and rows.
  std::vector<std::string> Colunas;
  std::vector<std::vector<std::string>> Linhas;
  // A PDF for the page to show (a report preview); empty when none.
  std::string ArquivoPDF;
};

struct TAcaoTeste {
  std::string Id;       // the button's name: "btnStatusServ"
  std::string Painel;   // the panel that shows it: "pComandos", "pWebservices", "pSATECF"...
  std::string Legenda;  // the button's caption: "Status Serviço"
  std::vector<TPerguntaAcao> Perguntas;
  std::function<TResultadoAcao(TfrmOrvoNfeMonitor&, const std::vector<std::string>& respostas)> Executar;
};

}  // namespace orvo::monitor
