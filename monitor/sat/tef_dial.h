// monitor/sat/tef_dial.h — the card payments of a CF-e sale made by a TEF-dial payment manager
// running on the same machine. The two programs talk only through files in one exchange folder
// (the root folder the manager watches): the monitor writes a request ("SOL.TMP", moved whole to
// "SOL.GLB"), the manager answers in "RESP.GLB", signals a served voucher print with
// "Imprime.txt" and leaves the voucher in "Tef_dial/Resp/Intpos.001". Names the manager writes
// are found without regard to letter case.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tef/troca_arquivos.h"

namespace orvo::monitor {

// The refusal of a card transaction, also raised when the manager does not answer in time.
inline constexpr const char* kTransacaoNaoAprovada = "Transacao NAO APROVADA ou CANCELADA PELO USUARIO.";

// A manager that never picked the sale request up (it is not running), and one that picked it up
// and gave no answer; each followed by the seconds waited and " segundos.".
inline constexpr const char* kGerenciadorInativo =
    "Gerenciador de pagamento TEF não está ativo: a solicitação não foi recolhida em ";
inline constexpr const char* kGerenciadorNaoRespondeu = "Gerenciador de pagamento TEF não respondeu em ";
// The monitor is ending while the sale waits for the manager's answer: the card managers' own text.
inline constexpr const char* kEsperaTEFInterrompida = orvo::tef::kMsgEsperaTEFInterrompida;

// A card transaction refused, cancelled or left unanswered; the sale goes no further.
class ETEFNaoAprovado : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

struct TConfiguracaoTEFDial {
  // The folder the manager exchanges its files in; empty means "C" in the program folder.
  std::string PastaRaiz;
  // Seconds to wait for the manager's answer to a sale request before taking it as refused.
  int TempoLimiteResposta = 180;
  // The clock and the pause of the waits; empty means the host's clock and a real sleep.
  std::function<rtl::TDateTime()> Agora;
  std::function<void(int Milissegundos)> Dormir;
  // Where the exchange's log lines go; empty writes none.
  std::function<void(const std::string& Linha)> Log;
};

// A card transaction the manager approved. The file protocol offers no reversal: a sale that
// fails after it leaves the card charged, so the handler names these in its answer.
struct TPagamentoTEFAprovado {
  std::string Documento;
  std::string Codigo;
  std::string Valor;  // as sent ("10,5")
};

// The switches of the main window that choose the card transactions and their voucher.
struct TOpcoesTEF {
  bool ckTef = false;          // "Habilitar TEF?"
  bool ckTefSeparado = false;  // "Comprovante do TEF separado do SAT?"
  std::string cbxImpressora;   // the printer of the separate voucher
};

class TTEFDial {
 public:
  explicit TTEFDial(TConfiguracaoTEFDial AConfig = {});

  TConfiguracaoTEFDial Config;
  // Set when a card payment of the last sale went through the manager and its voucher was
  // requested.
  bool TEFImpresso = false;
  // The transactions approved since the start of the sale, in order.
  std::vector<TPagamentoTEFAprovado> PagamentosAprovados;
  // What the vouchers that could not be printed since the start of the sale add to its answer
  // (a line "Erro ao imprimir o comprovante do TEF: " + the failure for each); a voucher handed
  // to the print service after the command adds its line when it fails there.
  std::string FalhasDosComprovantes;

  // The exchange folder, ending in "/".
  std::string PastaRaiz() const;
  // The manager's voucher file, "Tef_dial/Resp/Intpos.001" in the exchange folder.
  std::string ArquivoRespostaTEF() const;

  // The start of every sale: "SOL.GLB", "RESP.GLB", "IMPRIME.TXT" and the voucher file are
  // deleted (whatever the case of their names), the approved list and the voucher failures
  // emptied. A file that
  // cannot be deleted raises the file system's error.
  void ApagarArquivosTEF();
  // Writes the sale request (cp1252, CR LF): "VENDA", the document number, the amount in the
  // general number form with the decimal comma, the payment code, "CARTAO"; "SOL.TMP" is
  // written whole and moved to "SOL.GLB". A file that cannot be written or moved raises the
  // file system's error.
  void SolicitarVendaTEF(const std::string& Documento, double Valor, const std::string& Codigo);
  // Waits for "RESP.GLB" (checking every 100 ms up to TempoLimiteResposta), then 2,000 ms, and
  // reads its first line, once more 1,000 ms later when that line is empty. True when the line,
  // trimmed and upper-cased, is "APROVADO"; false when refused or when the manager did not
  // answer in time (logged).
  bool AguardarRespostaTEF();
  // Writes the voucher print request "IMPTEF", checks up to 30 times for "Imprime.txt" and
  // waits 2,000 ms in any case. True when the manager's file was found.
  bool SolicitarImpressaoTEF();

  // One card transaction: the answer files deleted, the request, the wait (a refusal raises
  // ETEFNaoAprovado with kTransacaoNaoAprovada; no answer in time raises it with
  // kGerenciadorInativo when the request was never picked up, else with kGerenciadorNaoRespondeu,
  // and logs it), the voucher print request, TEFImpresso set; the voucher form printed twice on
  // the printer named when AImprimirComprovante. A voucher that cannot be printed never stops the
  // sale: the card is charged, so its CF-e is sent (FalhasDosComprovantes).
  void TransacaoTEF(const std::string& Documento, double Valor, const std::string& Codigo, bool AImprimirComprovante,
                    const std::string& AImpressora);

  // The card transactions of a sale INI: with TEF on and the voucher not separate, each "Pagto"
  // section whose trimmed cMP is "03" or "04" (document: the CF-e's number, code: cMP as
  // written, no voucher form); otherwise each "TEF" section (document "1", code "03", the
  // voucher form printed). Lists end at the first section whose cMP is missing or "FIM". Every
  // amount (vMP) is read before the first card is charged: one that is no number raises, naming
  // its section, and no card is charged.
  void ExecutarPagamentosTEF(const rtl::TMemIniFile& AIni, int nCFe, const TOpcoesTEF& AOpcoes);

 private:
  // The shared folder as the card-payment component holds it: the root standing for "C:\\",
  // names found without regard to letter case, requests written whole and then renamed.
  tef::TTrocaDeArquivos Troca() const;
  rtl::TDateTime Agora() const;
  // Pauses; a stop of the monitor that ends the pause raises ETEFNaoAprovado with
  // kEsperaTEFInterrompida: what the manager wrote is not read half-settled, and nothing more is
  // asked of it.
  void Dormir(int ms) const;
  // Raises ETEFNaoAprovado kEsperaTEFInterrompida (and logs it) once the monitor is asked to stop.
  void ExigirSemParada() const;
  void Log(const std::string& ALinha) const;
  // The entries of the exchange folder (or the given folder below it) named so, letter case
  // aside.
  std::vector<std::string> Encontrar(std::string_view ANome, std::string_view ASubpasta = "") const;
  void Apagar(std::string_view ANome, std::string_view ASubpasta = "") const;
  void EnviarSolicitacao(const std::string& ATexto) const;
  std::string PrimeiraLinhaDaResposta() const;
};

// The amount as the manager reads it: the general number form, decimal comma, no thousands
// marks ("10,5", "150", "0,01").
std::string ValorTEF(double AValor);

}  // namespace orvo::monitor
