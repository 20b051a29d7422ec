// monitor/sat/comando_sat.h — the handler of the object "SAT": a CF-e sale built from the
// point-of-sale program's sale INI file (with its card payments through the TEF-dial payment
// manager), sent to the SAT device and its receipt printed; the cancellation of a sale; the
// reprint of a receipt; the presence probe. Also the SAT part of the main window: the SAT
// component and the CF-e receipt, placed behind the window's `OrvoSAT1` and
// `OrvoSATExtratoFortes1`, so the configuration loads, the console's events and this handler
// use the same components.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/componente_adiado.h"
#include "monitor/core/inicio_comando.h"
#include "monitor/core/parte_monitor.h"
#include "monitor/sat/tef_dial.h"

namespace orvo::sat {
class TOrvoSAT;
class TOrvoSATExtratoClass;
}  // namespace orvo::sat

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The SAT part of the main window (its components belong to the window).
class TMonitorSAT : public TParteMonitor {
 public:
  TMonitorSAT(TfrmOrvoNfeMonitor& monitor, TComponenteAdiado<orvo::sat::TOrvoSAT>& sat,
              orvo::sat::TOrvoSATExtratoClass& extrato,
              std::function<void(const std::string& arquivo)> definir_logo);

  // Runs one command and leaves its answer in `Resposta` (written without "OK: "). Before every
  // method the answer pane is cleared and the temporary answer file removed; a file that stays
  // leaves here as an exception. Methods:
  // - "criarenviar" (sale INI name, relative to the program folder): the "[Retorno]" block,
  //   "Sucesso=1" with the session, code, message, CF-e number and key after a 6000 reply (the
  //   receipt printed unless `ModoImp` is "V"), "Sucesso=0" with session, code and message after
  //   any other reply, code 99999 with the error's message when anything fails before or while
  //   sending (settings, library, a refused card payment). Card payments already approved when a
  //   sale fails are named after the message: the customer was charged without a CF-e. A card
  //   voucher or a receipt that could not be printed is told on a line of its own after the
  //   answer ("Erro ao imprimir o comprovante do TEF: ", "Erro ao imprimir o extrato do CF-e: "),
  //   never turning a done sale into a failed one.
  // - "cancelar" (the sale's CF-e XML file): "OK CFe: " + the cancellation's key (a receipt that
  //   could not be printed told after it, "Erro ao imprimir o extrato do cancelamento: "), "Erro: "
  //   + the device's message, or "Erro:" + an error's message.
  // - "imprimir" (a CF-e XML file): its receipt printed; "OK CFe", or "Erro:" + the message.
  // - "aberto": "OK CFe".
  // Any other method leaves the answer empty.
  void ProcessarComandoSAT(TOrvoNFeCTeCmd& cmd);

  // The component set up for a sale (sale INI name) or a cancellation (empty name): the answer
  // pane and the sale text cleared, then ConfigurarSAT (configurar_sat.h) and the exchange folder
  // and time limit of the payment manager from section "SAT" (`TEFPasta`, empty: "C" in the
  // program folder; `TEFTempoLimite`, seconds, 180).
  void ConfigurarSAT(const std::string& arquivo_venda);
  // The sale INI read into the component's CF-e (venda_ini.h) after the TEF exchange files are
  // deleted; the sale data into `mVendaEnviar`; the print mode kept; then the card payments.
  void CarregarCFeDoIni(const std::string& arquivo_venda);
  // The CF-e of the file alone in the component (nothing of the CF-e before it stays): a file that
  // holds no CF-e with its access key (digits), or whose document is cut before its "</CFe>",
  // raises naming the file.
  void CarregarCFeDoArquivo(const std::string& arquivo);
  // The window goes: the print mode of the last sale is forgotten.
  void Finalizar() override { ModoImpressao.clear(); }

  // The SAT component, made at its first use (a SAT command or the console's): every setting it
  // takes comes from the settings file at each command (ConfigurarSAT), so nothing waits for it.
  TComponenteAdiado<orvo::sat::TOrvoSAT>& OrvoSAT1;
  orvo::sat::TOrvoSATExtratoClass& OrvoSATExtratoFortes1;
  // Gives the receipt the logo file of the settings, centred and stretched to its box.
  std::function<void(const std::string& arquivo)> DefinirLogo;
  // The card payments of the sale and whether one of their vouchers was requested (`TEFImpresso`).
  TTEFDial TEF;
  bool TEFImpresso() const { return TEF.TEFImpresso; }
  // The print mode of the last sale (`ModoImp` of its INI).
  std::string ModoImpressao;
  // The sale data and the cancellation last sent.
  std::string mVendaEnviar;
  std::string mCancelamentoEnviar;
  // Removes the temporary answer file before each command.
  TApagarArquivoComEspera ApagarArquivoComEspera;

 private:
  std::string CriarEnviarCFe(const std::string& arquivo_venda);
  std::string CancelarCFe(const std::string& arquivo);
  std::string ImprimirCFe(const std::string& arquivo);
  // The sale's receipt printed (or handed to the print service after the command); what its
  // failure adds to the sale's answer, empty when none.
  std::string ImprimirVenda(const std::string& arquivo_venda);
  static std::string FalhaDoExtrato(const std::string& falha);
  // What the device or the card payments left to report after a failed sale.
  std::string PagamentosSemCFe(bool ACFeDesconhecido = false) const;

  TfrmOrvoNfeMonitor& FMonitor;
};

// The command "SAT" on the window's SAT part; raises when the part is not registered.
void ProcessarComandoSAT(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// The CF-e receipt the program prints with (made at start-up, monitor/main.cpp): the component
// the SAT component hands its documents to, and how it takes a logo file centred and stretched.
struct TExtratoCFe {
  std::unique_ptr<orvo::sat::TOrvoSATExtratoClass> Componente;
  std::function<void(const std::string& arquivo)> DefinirLogo;
};

// The program's one call (monitor/main.cpp): the SAT component and the CF-e receipt placed
// behind the window's `OrvoSAT1` and `OrvoSATExtratoFortes1` (linked to each other), the SAT
// part attached and ProcessarComandoSAT registered for the object "SAT".
void RegistrarComandoSAT(TfrmOrvoNfeMonitor& monitor, TExtratoCFe extrato);

}  // namespace orvo::monitor
