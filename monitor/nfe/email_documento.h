// monitor/nfe/email_documento.h — the e-mail of a fiscal document: the placeholders of a
// subject or body filled with the data of the document the NF-e component (or else the CT-e
// component) holds, and one blocking SMTP exchange that sends a plain-text body with up to two
// attached files to a recipient and to copy recipients. The NF-e e-mail commands use both, and
// so do the e-mail commands of the other families (NFS-e, bank slips).
#pragma once
#include <string>
#include <vector>

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The template with its placeholders filled, looked for without regard to case and each
// occurrence replaced. With a document in the NF-e component's list, those of its first
// document: "[EmitNome]", "[EmitFantasia]", "[EmitCNPJCPF]", "[EmitIE]", "[DestNome]",
// "[DestCNPJCPF]", "[DestIE]", "[ChaveNFe]" (the protocol's key, empty without protocol),
// "[SerieNF]" ("000"), "[NumeroNF]" ("000000000"), "[ValorNF]" ("0.00" with the decimal
// comma), "[dtEmissao]", "[dtSaida]" ("dd/mm/yyyy") and "[hrSaida]" ("hh:mm:ss"). Else, with
// a document in the CT-e component's list (OrvoCTe1), those of its first: "[EmitNome]",
// "[EmitFantasia]", "[EmitCNPJ]", "[EmitIE]", "[DestNome]", "[DestCNPJCPF]", "[DestIE]",
// "[ChaveCTe]" and "[NumeroCT]" ("000000000"). Any other placeholder stays as it is. A
// template that is only blanks and control characters gives the empty text.
std::string SubstituirCamposEmail(const std::string& modelo, TfrmOrvoNfeMonitor& monitor);

// Sends one e-mail and waits for the end of the exchange. The message: a multipart/mixed
// root; the body lines (when given) joined, their placeholders filled and added as one plain
// text part; then each attachment whose path is not empty, as the bytes of its file (a file
// that cannot be read raises rtl::EFOpenError and nothing is sent); the recipient text split at
// each ";" gives one To address and one envelope recipient per address (EnviarEmailSMTP), From
// holds the sender and Subject the filled subject. The envelope: the sender, the recipients,
// then the copy list in order, split at each ";" — the copies input, then the two configured
// copy addresses (Copia1, Copia2) that are not blank.
// Copies appear only in the envelope, never in a header.
//
// The server's certificate and name are checked unless the settings switch it off, which is
// then logged; with implicit TLS or STARTTLS asked, a connection that cannot be made secure
// fails before the login, so the password never travels in clear. The first failing step
// raises its failure with its cause (DescricaoDaFalhaSMTP); later steps are not tried. A QUIT
// that fails once the server took the message is logged, never raised. The password appears in
// no message and no log.
void EnviarEmailDocumento(TfrmOrvoNfeMonitor& monitor, const std::string& host, const std::string& porta,
                          const std::string& usuario, const std::string& senha, const std::string& remetente,
                          const std::string& destinatario, const std::string& assunto, const std::string& anexo1,
                          const std::string& anexo2, const std::vector<std::string>* corpo, bool ssl, bool tls,
                          const std::string& copias);

}  // namespace orvo::monitor
