// monitor/cpe/do_cpe.h — the handler of the object "CPE": the store's own receipts and vouchers,
// printed from the INI files the point-of-sale program writes into the program folder, and
// the cash drawer.
//
// Each command makes a new receipt form, chooses one of its report models by the method and
// the receipt settings, and prints it on the receipt printer (or writes a PDF file, or makes a
// preview). The answer is "OK!", or "Erro:" followed by the message of what failed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "monitor/core/cmd_unit_nfe.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::monitor {
class TfrmOrvoNfeMonitor;
}

namespace orvo::receipts {

// The cash-drawer script: key `ScriptGaveta` of section `Geral` of "Vestrel_DFe.ini", a name
// in the program folder (or a full path). It is started without a shell and without waiting,
// only when it has its execute bit and a "#!" line.
inline constexpr const char* kScriptGavetaPadrao = "abregaveta.sh";

// Makes and creates a receipt form.
using TCriadorFormulario = std::function<std::unique_ptr<TfrmComprovante>(const TAmbienteComprovante&)>;

class TDoOrvoCPE {
 public:
  // The forms that are built are known from the start.
  explicit TDoOrvoCPE(monitor::TfrmOrvoNfeMonitor& monitor);

  // Runs the command and leaves the answer in `Resposta`. Only the removal of the temporary
  // answer file can fail out of here ("Erro ao apagar: <file>"), before anything is printed.
  void ExecutarComandoCPE(monitor::TOrvoNFeCTeCmd& cmd);

  // The receipt forms by class name ("TfrmAvulsos"). A method whose form is not here answers
  // "Erro:<form> não implementado em: DoOrvoCPE".
  std::map<std::string, TCriadorFormulario, std::less<>> Formularios;
  // Removes the temporary answer file, waiting up to the limit in milliseconds.
  std::function<void(std::string_view arquivo, int limite_ms)> ApagarArquivoComEspera;

 private:
  monitor::TfrmOrvoNfeMonitor& FMonitor;
};

// Registers a TDoOrvoCPE as the monitor's handler of the object "CPE"; the handler lives as
// long as the registration.
std::shared_ptr<TDoOrvoCPE> RegistrarComandoCPE(monitor::TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::receipts
