// monitor/nfse/comando_nfse.h — the handler of the object "NFSE": creating and sending an RPS
// through either NFS-e component (UsarPadraoNac) with its answer block or report, the query of a
// sent batch on the older component, the printing after a send, the DANFSe of an NFS-e XML file
// printed as PDF and mailed on the older component, and the free e-mails. Parameters count from 0.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/familia_nfse.h"
#include "monitor/nfse/modo_envio_nfse.h"
#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {
struct TNFSe;
class TNotaFiscal;
}  // namespace orvo::nfse

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// Runs the command and leaves its answer in `Resposta`, which the shell writes unchanged. The
// method is compared whole; a method outside the handler's table raises "Comando inválido
// (NFSE.<method>)", which the shell answers as an error; the printing and the e-mails answer
// "OK: ". The settings of section NFSe are read from "Vestrel_DFe.ini" itself at every command.
// The working folder is the same afterwards.
void ProcessarComandoNFSe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

// The step of every command that drives a component: the file's `CodMunicipio` and
// `UsarPadraoNac` taken into the settings in force, then the component they choose configured from
// them (ConfiguraComponenteNFSe), so that the command runs wholly on the file's city.
void ConfigurarComponenteNFSeDoArquivo(TfrmOrvoNfeMonitor& monitor);

// The older component's DANFSe of a saved NFS-e file, as NFSE.Imprimir prints it and under the
// name it gives it: the component's PDF folder set, the note loaded, checked and completed from
// "c:\danfse.ini", the logos and the caption (ImprimirNFSeAntigaEmPDF); on paper with `EmPapel`.
// The PDF written (empty on paper). The printing after a send prints each note it saved this way.
std::string ImprimirNFSeAntigaSalva(TfrmOrvoNfeMonitor& monitor, const std::string& ArquivoXML, bool EmPapel);
// A note's file name as the answer gives it: trimmed, with the first occurrence of the program
// folder (in any case of letters) removed.
std::string NomeArquivoRelativoNFSe(const std::string& NomeArq);

// The answer block: each key padded so that "=" stands in the eleventh column, one blank after
// it, the lines joined by CR LF with no line break after the last. A warning, when given, is the
// last line ("Aviso     = ...").
std::string BlocoRespostaNFSe(std::vector<std::pair<std::string, std::string>> linhas, const std::string& aviso = "");

// The provider issued the note: it has its NFS-e number and its verification code or key. Only
// such a note is printed after a send.
bool NotaEmitidaNFSe(const orvo::nfse::TNFSe& nota);

// For a note saved beside a file its name already held for another note: the answer's line saying
// so ("O arquivo <a> guarda outra nota com o mesmo nome: esta foi gravada ao lado, em <b>", the
// names as the answer gives them); empty for a note saved under its own name.
std::string AvisoDeOutraNotaNFSe(const orvo::nfse::TNotaFiscal& nota);
// The same for the note saved as `gravada` beside `outra` (either component's note).
std::string AvisoDeOutraNotaNFSe(const std::string& outra, const std::string& gravada);

// For an RPS saved beside the file of the note already issued for it: the answer's line saying so
// ("O arquivo <a> guarda o RPS da nota já emitida: o RPS deste envio foi gravado ao lado, em <b>");
// empty when `emitido` is empty.
std::string AvisoDeRpsDeNotaEmitidaNFSe(const std::string& emitido, const std::string& enviado);
// The answer block of a send is the success of a note the city issued ("Sucesso   = 1").
bool RespostaDeNotaEmitidaNFSe(const std::string& resposta);
// Adds the warnings to the answer block in the command: to its "Aviso" line when it has one, else
// as that line. Nothing when there are none.
void AcrescentarAvisosNFSe(TOrvoNFeCTeCmd& cmd, const std::vector<std::string>& avisos);

// The console's "Imprimir NFSe": the DANFSe of an NFS-e file of the server as PDF, shown by the
// page (respostas: the file), printed and refused as NFSE.Imprimir does; no note is left in the
// component for the next command.
TResultadoAcao ImprimirNFSeDoConsole(TfrmOrvoNfeMonitor& monitor, const std::vector<std::string>& respostas);

// The family linked into the calling program, as the NFS-e library hands it to the monitor (the
// provider catalogue handed to the component first: RegistrarProvedoresNFSe).
std::unique_ptr<IFamiliaNFSe> CriarFamiliaNFSe(TfrmOrvoNfeMonitor& monitor);

// The window's components and the NFSE handler of the family linked in (the tests' monitors; the
// program loads the family's library instead).: registers ProcessarComandoNFSe for "NFSE".
void RegistrarComandoNFSe(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
