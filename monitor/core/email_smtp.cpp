// monitor/core/email_smtp.cpp — one e-mail of a command over SMTP, and the placeholders of its texts.
#include "monitor/core/email_smtp.h"

#include <utility>

#include "foundation/base.h"
#include "foundation/net/mime_message.h"
#include "foundation/net/smtp_send.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::foundation::EOrvoException;
using orvo::foundation::TSMTPSend;

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The server's whole last reply, its lines joined by CR LF.
std::string RespostaDoServidor(const TSMTPSend& smtp) {
  std::string resposta;
  for (const std::string& linha : smtp.FullResult()) {
    if (!resposta.empty()) resposta += "\r\n";
    resposta += linha;
  }
  return resposta;
}

[[noreturn]] void PassoFalhou(const char* passo, const TSMTPSend& smtp) {
  throw EOrvoException(std::string("SMTP ERROR: ") + passo + ":" + smtp.EnhCodeString() + "\r\n" +
                       RespostaDoServidor(smtp));
}

// The pieces of a list split at each ";" (blanks kept); a trailing ";" adds none.
std::vector<std::string> Separar(const std::string& lista) {
  std::vector<std::string> r;
  size_t inicio = 0;
  while (inicio < lista.size()) {
    const size_t fim = lista.find(';', inicio);
    r.push_back(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return r;
}

}  // namespace

std::string PreencherMarcadores(const std::string& modelo,
                                const std::vector<std::pair<std::string, std::string>>& marcadores) {
  if (orvo::rtl::TrimView(modelo).empty()) return "";
  std::string texto = modelo;
  for (const auto& [campo, valor] : marcadores) {
    size_t pos = 0;
    while (pos + campo.size() <= texto.size()) {
      size_t i = 0;
      while (i < campo.size() && Minuscula(texto[pos + i]) == Minuscula(campo[i])) ++i;
      if (i < campo.size()) {
        ++pos;
        continue;
      }
      texto.replace(pos, campo.size(), valor);
      pos += valor.size();
    }
  }
  return texto;
}

void EnviarEmailComando(TfrmOrvoNfeMonitor& monitor, const TEmailComando& email) {
  orvo::foundation::TMimeMess mensagem;
  orvo::foundation::TMimePart* raiz = mensagem.AddPartMultipart("mixed", nullptr);
  if (email.Corpo != nullptr) {
    orvo::rtl::TStringList linhas;
    for (const std::string& linha : *email.Corpo) linhas.Add(linha);
    mensagem.AddPartText(linhas, orvo::foundation::UTF_8, raiz);
  }
  for (const std::string& anexo : email.Anexos)
    if (!anexo.empty()) mensagem.AddPartBinaryFromFile(anexo, raiz);
  mensagem.Header.ToList.Add(email.Destinatario);
  mensagem.Header.From = email.Remetente;
  mensagem.Header.Subject = email.Assunto;
  mensagem.EncodeMessage();

  const TControlesConfiguracao& controles = monitor.Controles;
  TSMTPSend smtp;
  smtp.UserName = email.Usuario;
  smtp.Password = email.Senha;
  smtp.TargetHost = email.Host;
  smtp.TargetPort = email.Porta;
  smtp.FullSSL = email.SSL;
  smtp.AutoTLS = email.TLS;
  smtp.TLS.ca_file = orvo::rtl::Trim(controles.edtEmailArquivoCA);
  smtp.TLS.verify_peer = controles.ckbEmailVerificarServidor;
  if ((email.SSL || email.TLS) && !smtp.TLS.verify_peer)
    monitor.RegistrarAviso("AVISO: certificado do servidor de e-mail não verificado: " + email.Host);

  if (!smtp.Login()) PassoFalhou("Login", smtp);
  if (!smtp.MailFrom(email.Remetente, static_cast<int64_t>(mensagem.Encoded().size()))) PassoFalhou("MailFrom", smtp);
  if (!smtp.MailTo(email.Destinatario)) PassoFalhou("MailTo", smtp);
  std::string copias = orvo::rtl::TrimView(email.Copias).empty() ? std::string() : email.Copias;
  for (const std::string& configurada : {orvo::rtl::Trim(controles.edtEmailCopia1), orvo::rtl::Trim(controles.edtEmailCopia2)})
    if (!configurada.empty()) copias += copias.empty() ? configurada : ";" + configurada;
  if (!orvo::rtl::TrimView(copias).empty())
    for (const std::string& copia : Separar(copias))
      if (!smtp.MailTo(copia)) PassoFalhou("MailTo", smtp);
  if (!smtp.MailData(mensagem.Encoded())) PassoFalhou("MailData", smtp);
  if (!smtp.Logout()) PassoFalhou("Logout", smtp);
}

}  // namespace orvo::monitor
