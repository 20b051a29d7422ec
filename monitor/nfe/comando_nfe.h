// monitor/nfe/comando_nfe.h — the handler of the object "NFE": the routing of a command's
// method to its operation, the general commands of the monitor, the rule by which a command
// parameter names a document file, and the guard that keeps the working folder unchanged
// across a command.
#pragma once
#include <filesystem>
#include <string>

#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command against the main window's NF-e component and leaves the answer in
// `Resposta`. The method is compared with the routing table in its order; a method that is a
// closing word ("exit", "bye", "fim", "sair", or a text found between two bars of that list)
// answers "Obrigado por usar o OrvoNFeMonitor"; anything else raises "Comando inválido (" +
// the whole command text + ")". The working folder is the same afterwards, whether the
// command succeeded or failed.
void ExecutarComandoNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// Joins the NFE handler to the monitor: attaches its part (monitor_nfe.h: the NF-e component,
// its printers, the monthly archive, the contingency resend), adds its console test actions and
// registers ExecutarComandoNFe as the handler of the object "NFE". The printers are the plain
// ones; RegistrarManipuladorNFe puts the program's report forms in.
void RegistrarComandoNFe(TfrmOrvoNfeMonitor& monitor);
// The program's one call (monitor/main.cpp): RegistrarComandoNFe with the DANFE form and the
// NFC-e receipt form of reports/ as the component's printers, working in the program folder.
void RegistrarManipuladorNFe(TfrmOrvoNfeMonitor& monitor);

// Whether a regular file is at the path (an empty path names none).
bool ArquivoExiste(const std::string& caminho);

// The document file a parameter names: the file itself when it exists, otherwise the file of
// that name under the NF-e save folder (`PathSalvar` of the monitor's NF-e configuration)
// when that exists. Raises "Arquivo " + parameter + " não encontrado." when neither does.
// Any path the local caller names is opened: naming files is what the parameter is for.
std::string ResolverArquivoDocumento(const std::string& parametro, TfrmOrvoNfeMonitor& monitor);

// The create and sign commands: when the NF-e component does not save its working files
// (`Geral.Salvar` off), the folder "Logs" is made under the monitor's program folder and
// becomes the component's save folder (`PathSalvar`) for the rest of the run, until the
// configuration is read again.
void UsarPastaLogsSeNaoSalva(TfrmOrvoNfeMonitor& monitor);

// Remembers the working folder and sets it back, when it changed, on leaving the scope by
// any path (printing, dialogs and file loading may change it).
class TGuardaPastaDeTrabalho {
 public:
  TGuardaPastaDeTrabalho();
  ~TGuardaPastaDeTrabalho();
  TGuardaPastaDeTrabalho(const TGuardaPastaDeTrabalho&) = delete;
  TGuardaPastaDeTrabalho& operator=(const TGuardaPastaDeTrabalho&) = delete;

 private:
  std::filesystem::path FPasta;
};

}  // namespace orvo::monitor
