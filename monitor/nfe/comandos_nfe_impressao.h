// monitor/nfe/comandos_nfe_impressao.h — the NF-e commands that turn documents already on
// disk into paper, PDF files or e-mail: the DANFE of an NF-e or NFC-e and of a cancelled NF-e,
// the printouts of a voided range and of an event, the PDF of the DANFE and of an event, the
// preview XML made from the INI text form, and the e-mail of an NF-e or of an event with its
// files attached. Each document comes out on its own model's form, whatever ran before: for the
// command the NF-e component is given the NF-e DANFE component (model 55, the A4 DANFE, on the
// first printer) or the NFC-e receipt component (model 65, on the second printer), and the one
// attached before is attached again afterwards. A print is a job on the printer unless the
// command asks for a preview; a command leaves no preview flag changed. Printer, copies,
// protocol text and PDF folder stay on the component used, as a command leaves them.
// Parameters are counted from 0; document files follow ResolverArquivoDocumento.
//
// The window rule of the DANFE prints: when the attached DANFE's MostraPreview is on or
// parameter 4 is "1", the monitor is shown and MostraPreview turned on before printing (the
// print becomes a preview file, nothing waits for a viewer); after printing, under the same
// test, MostraPreview goes back to its value at the start and the monitor is hidden. A print
// that fails leaves the monitor shown.
#pragma once

#include "monitor/core/cmd_unit_nfe.h"

namespace orvo::nfe {
class TOrvoDANFeNFeBase;
}

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The form an NF-e prints on, for the time of one print: the kind its `tpImp` names (portrait,
// landscape or simplified) when the first document of the list names one, else the kind the
// settings give the DANFE (`[Geral] DANFE`); the DANFE's kind as it was afterwards. An NFC-e
// receipt (or any DANFE other than the NF-e's) is left as it is.
class TFormularioDaNota {
 public:
  TFormularioDaNota(orvo::nfe::TOrvoDANFeNFeBase& danfe, TfrmOrvoNfeMonitor& monitor);
  ~TFormularioDaNota();
  TFormularioDaNota(const TFormularioDaNota&) = delete;
  TFormularioDaNota& operator=(const TFormularioDaNota&) = delete;

 private:
  orvo::nfe::TOrvoDANFeNFeBase& FDANFE;
  int FAnterior;
};

// "imprimirdanfe" (file, printer, copies, protocol, "1" preview): an NF-e (model 55) on the
// NF-e DANFE component, attached, after the DANFE settings and the window rule: printer
// parameter 1 or the first printer setting, copies parameter 2 or the copies setting (a text
// that is no whole number gives 1), protocol parameter 3 when given. Any other model on the
// NFC-e receipt component, attached, on the second printer setting, parameters 1 to 4
// ignored. Both are attached for the command only. Answers "Danfe Impresso com sucesso".
bool ComandoImprimirDANFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "imprimircancelamento" (as "imprimirdanfe"): queries the document's key first, then prints
// it as "imprimirdanfe" does, on its model's form.
bool ComandoImprimirCancelamento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "imprimirdanfepdf" (file that must exist by itself, protocol, PDF folder): the PDF of the
// DANFE on its model's form (the A4 DANFE, or the NFC-e receipt), in that form's PDF folder;
// a folder given stays on that form for later commands. Answers
// "Arquivo criado em: " + folder + key digits + "-nfe.pdf"; a failure of the PDF is
// "Erro ao criar o arquivo PDF", its cause logged.
bool ComandoImprimirDANFePDF(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "imprimirinutilizacao" (voiding file): the voided-range form of the NF-e DANFE component,
// on the first printer. Answers "Evento Impresso com sucesso".
bool ComandoImprimirInutilizacao(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "imprimirevento" (event file): the document list stays as it is. An NFC-e's cancellation
// whose NFC-e is loaded prints as that NFC-e's cancellation receipt on the second printer;
// every other event on the A4 event form (with its loaded document, or none) on the first.
// Answers "Evento Impresso com sucesso".
bool ComandoImprimirEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "imprimireventopdf" (event file, optional NF-e file): on the form "imprimirevento" chooses,
// in that form's PDF folder; the PDF is written under the name the answer gives, "Arquivo criado em: " +
// folder + event digits + "-procEventoNFe.pdf". A failure is "Erro ao criar o arquivo PDF".
bool ComandoImprimirEventoPDF(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "vernfe" (INI text form or its file, ..., "1" hide): writes the first document's XML as
// "preVisDanfe.XML" in the program folder, prints nothing.
// Answers "Pré-danfe gerado com sucesso".
bool ComandoVerNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "enviaremail" (recipient, NF-e file, "1" attach the PDF, subject, copies): the PDF as
// "imprimirdanfepdf" makes it. The answer is empty; a failed mail is "Erro ao enviar email",
// CR LF and the failure's message.
bool ComandoEnviarEmail(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "enviaremailevento" (recipient, event file, optional NF-e file, "1" attach the PDF,
// subject taken as it is, copies). Answers "Email enviado com sucesso".
bool ComandoEnviarEmailEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
