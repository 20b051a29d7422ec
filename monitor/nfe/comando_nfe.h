// monitor/nfe/comando_nfe.h — the handler of the object "NFE": the routing of a command's
// method to its operation, the general commands of the monitor, the rule by which a command
// parameter names a document file, and the guard that keeps the working folder unchanged
// across a command.
#pragma once
#include <string>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/comandos_arquivo.h"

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
// NFC-e receipt form of nfe/reports/ as the component's printers, working in the program folder.
void RegistrarManipuladorNFe(TfrmOrvoNfeMonitor& monitor);

// The document file a parameter names (comandos_arquivo.h) with the NF-e save folder
// (`PathSalvar` of the monitor's NF-e configuration).
std::string ResolverArquivoDocumento(const std::string& parametro, TfrmOrvoNfeMonitor& monitor);

// The create and sign commands: when the NF-e component does not save its working files
// (`Geral.Salvar` off), the folder "Logs" is made under the monitor's program folder and
// becomes the component's save folder (`PathSalvar`) for the rest of the run, until the
// configuration is read again.
void UsarPastaLogsSeNaoSalva(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
