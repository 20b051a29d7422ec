// monitor/nfe/comandos_nfe_consulta.h — the NF-e commands that ask the tax services about
// documents and act on documents already issued: the service status, the protocol query by
// key or by file, the cancellation, the voiding of a range of numbers, the events of the event
// INI form, the recipient's manifestation, the distribution of the documents addressed to the
// company and the taxpayer registry. Each runs one client of the monitor's NF-e component and
// answers with its shape (respostas_nfe.h). Parameters are counted from 0.
#pragma once

#include "monitor/core/cmd_unit_nfe.h"
#include "nfe/messages/nfe_ret_cons_sit.h"

namespace orvo::nfe {
class TNFeConsulta;
}

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// "statusservico": the status client's answer, also when the service refused or the reply
// did not read.
bool ComandoStatusServico(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "consultarnfe" (key): empties the document list and queries the key. A failure is raised
// as the query client's message, CR LF and the failure's own message.
bool ComandoConsultarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "consultarnfexml" (file or key): empties the document list; a file under the save folder
// (PathSalvar) or, when there is none, the file itself is loaded and its key queried (the
// loaded document takes the reply); a parameter that names no file must be a valid key
// ("Chave " + parameter + " inválida." otherwise). A failure of the query is raised as in
// "consultarnfe".
bool ComandoConsultarNFeXML(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "cancelarnfe" (key, justification, author's CNPJ, batch number): checks the key ("Chave " +
// key + " inválida."), queries it (a refused query is raised with its message), and sends one
// cancellation with the protocol found: the author's CNPJ given (checked: "CNPJ " + value +
// " inválido.") or, when blank, the issuer's of the key; the organ of the key's state; batch
// number 1 when the parameter is no whole number. A failure of the send is raised as the
// event reply's reason, CR LF and the failure's own message.
bool ComandoCancelarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "inutilizarnfe" (CNPJ, justification, year, model, series, first, last): the numbers must be
// whole numbers (rtl::EConvertError otherwise).
bool ComandoInutilizarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "enviarevento", "cartadecorrecao" (event INI text or file): the batch of the form
// (LerIniEvento; every event a correction letter for "cartadecorrecao") sent with its own
// batch number.
bool ComandoEnviarEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "manifestarnfe" (recipient's CNPJ, key, kind): empties the document list and sends one
// manifestation to the national environment (organ 91): kind "1" awareness, "2" operation not
// recognised, "3" operation not carried out, anything else confirmation; the batch number is
// drawn from 0 to 89999 (dfe::SortearNumero).
bool ComandoManifestarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "pesquisarnfes", "pesquisarnfe" (state code, CNPJ or CPF, last NSU): the documents after the
// last NSU. The state code must be a whole number (rtl::EConvertError otherwise).
bool ComandoPesquisarNFes(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "baixarxml", "downloadxml" (state code, CNPJ or CPF, key): the documents of one key.
bool ComandoBaixarXML(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);
// "consultacadastro" (state, number, "1" for a state registration): a number of up to 11
// characters is a CPF, a longer one a CNPJ. A refused query still answers with its shape.
bool ComandoConsultaCadastro(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor);


// The query client's last reply as the answers read it (the query answer and the duplicate
// case of the send commands).
orvo::nfe::TRetConsSitNFe RetornoDaConsulta(orvo::nfe::TNFeConsulta& consulta);

}  // namespace orvo::monitor
