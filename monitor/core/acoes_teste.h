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
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvo::dfe {
class TDFeWebService;
}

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

// A text question: an input box with that title, prompt and default.
TPerguntaAcao PerguntaTexto(const std::string& titulo, const std::string& prompt, const std::string& padrao = "");
// A file question: dialog title, default mask and the family's file kind ("Arquivos CTe
// (*-cte.XML)|*-cte.XML"), followed by the XML files and all files; the dialog starts in the
// folder `pasta` gives (the component's save folder).
TPerguntaAcao PerguntaArquivo(const std::string& titulo, const std::string& padrao, const std::string& tipo,
                              std::function<std::string(TfrmOrvoNfeMonitor&)> pasta);
// The questions of a voiding range, each under `titulo`: CNPJ, year, model, series, first and
// last number, justification.
std::vector<TPerguntaAcao> PerguntasInutilizacao(const std::string& titulo);

// The answer to an integer question, read as a number: an answer that is none is an error naming
// the question ("Parâmetro Numero do Lote="abc": não é um número inteiro").
int32_t InteiroDaResposta(const std::string& resposta, const std::string& pergunta);

// The numbers of a voiding range's answers (year, model, series, first and last number), each
// read as InteiroDaResposta reads it.
struct TFaixaInutilizacao {
  int32_t Ano = 0, Modelo = 0, Serie = 0, Inicial = 0, Final = 0;
};
TFaixaInutilizacao FaixaInutilizacao(const std::vector<std::string>& respostas);

// Shows what a tax service answered (its reply without the envelope); a service that answered
// nothing is the action's error, with the service's message.
void ExibirRetornoDoServico(TfrmOrvoNfeMonitor& monitor, const orvo::dfe::TDFeWebService& servico);

// Appends the actions to the monitor's list, in order; each runs only with one answer per question,
// on an answer pane emptied for it.
void AdicionarAcoesTeste(TfrmOrvoNfeMonitor& monitor, std::vector<TAcaoTeste> acoes);

}  // namespace orvo::monitor
