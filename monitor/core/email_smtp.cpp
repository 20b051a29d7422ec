// monitor/core/email_smtp.cpp — the SMTP exchange of a document's e-mail, and the placeholders of its texts.
#include "monitor/core/email_smtp.h"

#include "foundation/base.h"
#include "foundation/net/mime_message.h"
#include "foundation/net/smtp_send.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "platform/net/socket_error.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::foundation::EOrvoException;
using orvo::foundation::TSMTPSend;

// The server's whole last reply, its lines joined by CR LF.
std::string RespostaCompleta(const TSMTPSend& smtp) {
  std::string resposta;
  for (const std::string& linha : smtp.FullResult()) {
    if (!resposta.empty()) resposta += "\r\n";
    resposta += linha;
  }
  return resposta;
}

[[noreturn]] void FalhaSMTP(const char* passo, TSMTPSend& smtp) { throw EOrvoException(DescricaoDaFalhaSMTP(passo, smtp)); }

// The copy recipients: the copies input (when not blank) followed by the configured copy
// addresses that are not blank, joined by ";".
std::string ListaDeCopias(const std::string& copias, const TControlesConfiguracao& controles) {
  std::string lista = orvo::rtl::TrimView(copias).empty() ? std::string() : copias;
  for (const std::string& configurada : {orvo::rtl::Trim(controles.edtEmailCopia1), orvo::rtl::Trim(controles.edtEmailCopia2)}) {
    if (configurada.empty()) continue;
    lista += lista.empty() ? configurada : ";" + configurada;
  }
  return lista;
}

// The pieces of a list split at each ";", as they are (blanks kept); a trailing ";" adds none.
std::vector<std::string> Enderecos(const std::string& lista) {
  std::vector<std::string> enderecos;
  size_t inicio = 0;
  while (inicio < lista.size()) {
    const size_t fim = lista.find(';', inicio);
    enderecos.push_back(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return enderecos;
}

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string DescricaoDaFalhaSMTP(const char* passo, TSMTPSend& smtp) {
  const std::string inicio = std::string("SMTP ERROR: ") + passo + ":";
  const int erro = smtp.Sock().LastError();
  if (erro == orvo::net::kErrorConnectionReset || erro == orvo::net::kErrorConnectionAborted ||
      erro == orvo::net::kErrorNotConnected)
    return inicio + " o servidor encerrou a conexão";
  if (erro == orvo::net::kErrorTimedOut)
    return inicio + " o servidor não respondeu em " + std::to_string(smtp.ReplyTimeout() / 1000) + " s";
  if (erro == orvo::net::kErrorInterrupted) return inicio + " interrompido: o monitor está sendo encerrado";
  if (erro != 0) return inicio + " " + orvo::net::SocketErrorDescription(erro);
  // Asked for STARTTLS, a server that does not offer it is left before any login; its last reply
  // is only the greeting it gave.
  if (smtp.AutoTLS && !smtp.FullSSL && smtp.ResultCode() / 100 == 2 && smtp.FindCap("STARTTLS").empty())
    return inicio + " o servidor não oferece STARTTLS";
  return inicio + smtp.EnhCodeString() + "\r\n" + RespostaCompleta(smtp);
}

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

void EnviarEmailSMTP(TfrmOrvoNfeMonitor& monitor, const std::string& host, const std::string& porta,
                     const std::string& usuario, const std::string& senha, const std::string& remetente,
                     const std::string& destinatario, const std::string& assunto,
                     const std::vector<std::string>& anexos, const std::vector<std::string>* corpo, bool ssl, bool tls,
                     const std::string& copias, TFormatoCorpo formato) {
  orvo::foundation::TMimeMess mensagem;
  orvo::foundation::TMimePart* raiz = mensagem.AddPartMultipart("mixed", nullptr);
  if (corpo != nullptr) {
    orvo::rtl::TStringList linhas;
    for (const std::string& linha : *corpo) linhas.Add(linha);
    orvo::foundation::TMimePart* texto = mensagem.AddPartText(linhas, orvo::foundation::UTF_8, raiz);
    if (formato == TFormatoCorpo::HTML) texto->Secondary = "html";
  }
  for (const std::string& anexo : anexos)
    if (!anexo.empty()) mensagem.AddPartBinaryFromFile(anexo, raiz);
  std::vector<std::string> destinatarios;
  for (const std::string& endereco : Enderecos(destinatario))
    if (!orvo::rtl::TrimView(endereco).empty()) destinatarios.push_back(orvo::rtl::Trim(endereco));
  // A blank recipient is still announced, so the server refuses it and nothing goes out.
  if (destinatarios.empty()) destinatarios.push_back(destinatario);
  for (const std::string& endereco : destinatarios) mensagem.Header.ToList.Add(endereco);
  mensagem.Header.From = remetente;
  mensagem.Header.Subject = assunto;
  mensagem.EncodeMessage();

  const TControlesConfiguracao& controles = monitor.Controles;
  TSMTPSend smtp;
  smtp.UserName = usuario;
  smtp.Password = senha;
  smtp.TargetHost = host;
  smtp.TargetPort = porta;
  smtp.FullSSL = ssl;
  smtp.AutoTLS = tls;
  smtp.TLS.ca_file = orvo::rtl::Trim(controles.edtEmailArquivoCA);
  smtp.TLS.verify_peer = controles.ckbEmailVerificarServidor;
  if ((ssl || tls) && !smtp.TLS.verify_peer)
    monitor.RegistrarAviso("AVISO: certificado do servidor de e-mail não verificado: " + host);

  if (!smtp.Login()) FalhaSMTP("Login", smtp);
  if (!smtp.MailFrom(remetente, static_cast<int64_t>(mensagem.Encoded().size()))) FalhaSMTP("MailFrom", smtp);
  for (const std::string& endereco : destinatarios)
    if (!smtp.MailTo(endereco)) FalhaSMTP("MailTo", smtp);
  const std::string lista = ListaDeCopias(copias, controles);
  if (!orvo::rtl::TrimView(lista).empty())
    for (const std::string& copia : Enderecos(lista))
      if (!smtp.MailTo(copia)) FalhaSMTP("MailTo", smtp);
  if (!smtp.MailData(mensagem.Encoded())) FalhaSMTP("MailData", smtp);
  // The server took the message with its 2xx: it is sent. A QUIT that fails after it (a server
  // that hangs up first) fails nothing, or a resend would deliver it twice; it is only logged.
  if (!smtp.Logout())
    monitor.RegistrarAviso("AVISO: e-mail entregue ao servidor " + host + "; " + DescricaoDaFalhaSMTP("Logout", smtp));
}

void EnviarEmailSMTP(TfrmOrvoNfeMonitor& monitor, const std::string& destinatario, const std::string& assunto,
                     const std::vector<std::string>& anexos, const std::vector<std::string>* corpo,
                     const std::string& copias, TFormatoCorpo formato) {
  const TControlesConfiguracao& c = monitor.Controles;
  // Without its server or its login the mail would only fail at the server's first step: the
  // answer names the setting the console leaves empty.
  if (orvo::rtl::TrimView(c.edtSmtpHost).empty())
    throw orvo::foundation::EOrvoException("E-mail não configurado: falta o servidor SMTP ([Email] Host)");
  if (orvo::rtl::TrimView(c.edtSmtpUser).empty())
    throw orvo::foundation::EOrvoException("E-mail não configurado: falta o usuário SMTP, que é o remetente ([Email] User)");
  EnviarEmailSMTP(monitor, c.edtSmtpHost, c.edtSmtpPort, c.edtSmtpUser, c.edtSmtpPass, c.edtSmtpUser, destinatario,
                  assunto, anexos, corpo, c.cbEmailSSL, c.cbEmailTLS, copias, formato);
}

}  // namespace orvo::monitor
