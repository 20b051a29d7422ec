// monitor/core/email_smtp.h — one blocking SMTP exchange that sends a document's e-mail through
// the server of the monitor's e-mail settings: a plain-text body and attached files to a
// recipient and to copy recipients. Any handler's e-mail command sends through it; what the
// subject and body say (placeholders filled or not) is the caller's.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace orvo::foundation {
class TSMTPSend;
}

namespace orvo::monitor {

// How the body lines travel: a plain text part or an HTML part.
enum class TFormatoCorpo { Texto, HTML };

class TfrmOrvoNfeMonitor;

// Sends one e-mail and waits for the end of the exchange. The message: a multipart/mixed
// root; the body lines (when given) as one text part, plain or HTML; then each attachment whose
// path is not empty, as the bytes of its file (a file that cannot be read raises
// rtl::EFOpenError and nothing is sent); the recipient text split at each ";" gives one To
// address and one envelope recipient per address that is not blank ("a@x;b@y" reaches both; a
// blank text is announced as it is, for the server to refuse);
// From holds the sender and Subject the subject. The envelope: the sender, the recipients, then
// the copy list in order, split at each ";" — the copies input, then the two configured copy
// addresses (Copia1, Copia2) that are not blank. Copies appear only in the envelope, never in a
// header.
//
// The server's certificate and name are checked unless the settings switch it off, which is
// then logged; with implicit TLS or STARTTLS asked, a connection that cannot be made secure
// fails before the login, so the password never travels in clear. The first failing step
// raises DescricaoDaFalhaSMTP's text; later steps are not tried. Once the server has taken the
// message (its 2xx after DATA) the mail is sent: a failed QUIT is logged, never raised. The
// password appears in no message and no log.
void EnviarEmailSMTP(TfrmOrvoNfeMonitor& monitor, const std::string& host, const std::string& porta,
                     const std::string& usuario, const std::string& senha, const std::string& remetente,
                     const std::string& destinatario, const std::string& assunto,
                     const std::vector<std::string>& anexos, const std::vector<std::string>* corpo, bool ssl, bool tls,
                     const std::string& copias, TFormatoCorpo formato = TFormatoCorpo::Texto);

// The failure of a step ("Login", "MailFrom", "MailTo", "MailData", "Logout") with its cause:
// "SMTP ERROR: <step>: " and "o servidor encerrou a conexão", "o servidor não respondeu em N s",
// "interrompido: o monitor está sendo encerrado" (the monitor's stop), another connection error's
// description, or "o servidor não oferece STARTTLS"; when the server answered, "SMTP ERROR:
// <step>:", the description of its enhanced status code, CR LF and its whole reply.
std::string DescricaoDaFalhaSMTP(const char* passo, orvo::foundation::TSMTPSend& smtp);

// The same through the monitor's own e-mail settings: its server, port, login (also the
// sender), password, SSL and TLS choices.
void EnviarEmailSMTP(TfrmOrvoNfeMonitor& monitor, const std::string& destinatario, const std::string& assunto,
                     const std::vector<std::string>& anexos, const std::vector<std::string>* corpo,
                     const std::string& copias = "", TFormatoCorpo formato = TFormatoCorpo::Texto);

// The text with each placeholder ("[EmitNome]"...) replaced, found without regard to case, in
// the order given; blanks and control characters alone give the empty text.
std::string PreencherMarcadores(const std::string& modelo,
                                const std::vector<std::pair<std::string, std::string>>& marcadores);

}  // namespace orvo::monitor
