// monitor/core/email_smtp.h — one e-mail of a command, sent over SMTP with the settings' server,
// login and TLS choices and waited for: a plain-text body and any number of attached files, to a
// recipient and to copy recipients. The CTE handler's event e-mail sends through it.
#pragma once
#include <string>
#include <vector>

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

struct TEmailComando {
  std::string Host, Porta, Usuario, Senha, Remetente;
  std::string Destinatario;               // the To header and the first envelope recipient, as given
  std::string Assunto;                    // already filled
  std::vector<std::string> Anexos;        // files, in order; empty names are skipped
  const std::vector<std::string>* Corpo = nullptr;  // the body's lines, already filled; none: no text part
  bool SSL = false, TLS = false;
  std::string Copias;                     // addresses split at ";"
};

// The message: a multipart/mixed root, the body as one plain-text part, then each attachment as
// its file's bytes (a file that cannot be read raises rtl::EFOpenError and nothing is sent). The
// envelope: the sender, the recipient, then the copies followed by the two configured copy
// addresses (Copia1, Copia2) that are not blank; copies appear in no header. The server's
// certificate and name are checked unless the settings switch it off, which is then logged; with
// TLS asked a connection that cannot be made secure fails before the login. The first failing
// step raises "SMTP ERROR: Login:", "SMTP ERROR: MailFrom:", "SMTP ERROR: MailTo:",
// "SMTP ERROR: MailData:" or "SMTP ERROR: Logout:", the description of the server's enhanced
// status code, CR LF and the server's reply. The password appears in no message and no log.
void EnviarEmailComando(TfrmOrvoNfeMonitor& monitor, const TEmailComando& email);

// The text with each placeholder ("[EmitNome]"...) replaced, found without regard to case, in
// the order given; blanks and control characters alone give the empty text.
std::string PreencherMarcadores(const std::string& modelo,
                                const std::vector<std::pair<std::string, std::string>>& marcadores);

}  // namespace orvo::monitor
