// The HTTP client and the SMTP client on any bytes a server (or anyone between) may answer
// with: a loopback server of this program takes the client's connection, reads what it sends
// for a moment and answers with the input, then closes. The first byte picks the client.
#include <stdexcept>
#include <string>

#include "foundation/net/http_client.h"
#include "foundation/net/smtp_send.h"
#include "fuzz/alvo_fuzz.h"
#include "fuzz/servidor_de_respostas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto& servidor = Servidor();
  servidor.Responder(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const std::string porta = std::to_string(servidor.Porta());
  try {
    if (data[0] & 1) {
      orvo::foundation::TSMTPSend smtp;
      smtp.TargetHost = "127.0.0.1";
      smtp.TargetPort = porta;
      smtp.UserName = "loja";
      smtp.Password = "senha";
      smtp.Timeout = 200;
      if (smtp.Login() && smtp.MailFrom("loja@example.com", 100) && smtp.MailTo("cliente@example.com"))
        smtp.MailData("Subject: nota\r\n\r\ncorpo\r\n.linha\r\n");
      smtp.Logout();
    } else {
      orvo::foundation::THTTPSend http;
      http.Timeout = 500;
      http.HTTPMethod(data[0] & 2 ? "POST" : "GET", "http://127.0.0.1:" + porta + "/ws");
    }
  } catch (const std::exception&) {
    // A reply that cannot be understood is reported with the client's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string(1, '\0') + "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 11\r\n\r\n<ok>1</ok>\n",
      std::string(1, '\x02') + "HTTP/1.1 500 Erro\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n4\r\nabcd\r\n0\r\n\r\n",
      std::string(1, '\0') + "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n",
      "\x01" "220 smtp.example ESMTP\r\n250-smtp.example\r\n250-AUTH LOGIN PLAIN\r\n250-SIZE 1000\r\n250 DSN\r\n"
      "235 2.7.0 ok\r\n250 2.1.0 ok\r\n250 2.1.5 ok\r\n354 go\r\n250 2.0.0 queued\r\n221 bye\r\n",
      "\x01" "220-a\r\n220 b\r\n500 5.5.1 no\r\n250 ok\r\n334 VXNlcm5hbWU6\r\n334 UGFzc3dvcmQ6\r\n535 5.7.8 bad\r\n",
  };
}
