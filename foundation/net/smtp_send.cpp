#include "foundation/net/smtp_send.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <regex>

#include "foundation/net/mime_message.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::foundation {
namespace {

// A command never carries a line break: an address or name holding one would otherwise
// smuggle a command of its own into the dialogue.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// The descriptions of the enhanced status codes' parts, built into the program: "N" a class,
// "X.N" a subject, "X.N.N" a detail.
const rtl::TMemIniFile& DescricoesDeCodigoEstendido() {
  static const rtl::TMemIniFile descricoes = [] {
    rtl::TMemIniFile ini;
    if (const auto texto = resources::FindResource("smtp/codigos_estendidos.ini")) ini.SetText(*texto);
    return ini;
  }();
  return descricoes;
}

}  // namespace

std::string TSMTPSend::EnhCodeString() const {
  static const std::regex codigo(R"(^\d{3}[ -]([245])\.(\d{1,3})\.(\d{1,3})(\s|$))");
  std::smatch m;
  if (!std::regex_search(FResultString, m, codigo)) return "";
  const auto& descricoes = DescricoesDeCodigoEstendido();
  std::string texto;
  for (const std::string& chave : {m[1].str(), "X." + m[2].str(), "X." + m[2].str() + "." + m[3].str()}) {
    const std::string descricao = descricoes.ReadString("Descricoes", chave, "");
    if (descricao.empty()) continue;
    if (!texto.empty()) texto += "-";
    texto += descricao;
  }
  return texto;
}

bool TSMTPSend::ReadResult() {
  FFullResult.clear();
  FResultCode = 0;
  FResultString.clear();
  // The time-out is the whole reply's: a server that keeps sending continuation lines, each in
  // time, is left at it as a silent one is.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ReplyTimeout());
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    std::string line = FSock.RecvLine(static_cast<int>(std::max<long long>(left, 0)));
    if (FSock.LastError() != 0) {
      FFullResult.clear();
      return false;
    }
    FFullResult.push_back(line);
    if (line.size() < 4 || line[3] != '-') {
      FResultString = line;
      int code = 0;
      std::from_chars(line.data(), line.data() + std::min<size_t>(3, line.size()), code);
      FResultCode = code;
      return true;
    }
  }
}

bool TSMTPSend::Command(const std::string& line, int expected) {
  FResultCode = 0;
  FResultString.clear();
  if (!FSock.Send(OneLine(line) + "\r\n", ReplyTimeout())) return false;
  if (!ReadResult()) return false;
  return expected < 10 ? FResultCode / 100 == expected : FResultCode == expected;
}

bool TSMTPSend::Ehlo() {
  FCaps.clear();
  FESMTP = false;
  if (Command("EHLO " + SystemName, 2)) {
    FESMTP = true;
    for (size_t i = 1; i < FFullResult.size(); ++i)
      if (FFullResult[i].size() > 4) FCaps.push_back(FFullResult[i].substr(4));
    return true;
  }
  if (!FSock.IsOpen() || FSock.LastError() != 0) return false;
  return Command("HELO " + SystemName, 2);
}

bool TSMTPSend::Authenticate() {
  std::string mechanisms = rtl::Utf8UpperCase(FindCap("AUTH"));
  bool login = mechanisms.find("LOGIN") != std::string::npos && mechanisms.find("PLAIN") == std::string::npos;
  if (!login) return Command("AUTH PLAIN " + CodificarBase64(std::string(1, '\0') + UserName + '\0' + Password), 2);
  return Command("AUTH LOGIN", 3) && Command(CodificarBase64(UserName), 3) && Command(CodificarBase64(Password), 2);
}

bool TSMTPSend::Login() {
  FSock.Close();
  FCaps.clear();
  FESMTP = false;
  FResultCode = 0;
  FResultString.clear();
  uint16_t port = 25;
  if (!TargetPort.empty()) std::from_chars(TargetPort.data(), TargetPort.data() + TargetPort.size(), port);
  int32_t connectTimeout = ConnectionTimeout > 0 ? ConnectionTimeout : ReplyTimeout();
  // A server that stops answering holds no stop of the program up: every wait on it ends then.
  FSock.Interruptible = true;
  if (!FSock.Connect(TargetHost, port, connectTimeout)) return false;
  net::TlsContext tls;
  bool wantsTls = FullSSL || AutoTLS;
  if (wantsTls) tls.Init(TLS, net::TlsRole::Client);
  if (FullSSL && !FSock.StartTls(tls, TargetHost, connectTimeout)) return false;
  if (!ReadResult() || FResultCode / 100 != 2) return false;
  if (!Ehlo()) return false;
  if (AutoTLS && !FullSSL) {
    // Asked for a secure connection, a server that does not offer it gets no login.
    if (FindCap("STARTTLS").empty()) return false;
    if (!Command("STARTTLS", 2)) return false;
    if (!FSock.StartTls(tls, TargetHost, connectTimeout)) return false;
    if (!Ehlo()) return false;
  }
  if (!UserName.empty() || !Password.empty()) return Authenticate();
  return true;
}

bool TSMTPSend::MailFrom(const std::string& Value, int64_t Size) {
  std::string line = "MAIL FROM:<" + GetEmailAddr(Value) + ">";
  if (Size > 0 && FESMTP && !FindCap("SIZE").empty()) line += " SIZE=" + std::to_string(Size);
  return Command(line, 2);
}

bool TSMTPSend::MailTo(const std::string& Value) {
  std::string line = "RCPT TO:<" + GetEmailAddr(Value) + ">";
  if (DeliveryStatusNotification != 0 && FESMTP && !FindCap("DSN").empty()) {
    std::string notify;
    if (DeliveryStatusNotification & dsnSucecess) notify += ",SUCCESS";
    if (DeliveryStatusNotification & dsnFailure) notify += ",FAILURE";
    if (DeliveryStatusNotification & dsnDelay) notify += ",DELAY";
    line += " NOTIFY=" + notify.substr(1);
  }
  return Command(line, 2);
}

bool TSMTPSend::MailData(const std::string& Message) {
  if (!Command("DATA", 3)) return false;
  std::string data;
  data.reserve(Message.size() + 64);
  size_t pos = 0;
  while (pos < Message.size()) {
    size_t end = Message.find("\r\n", pos);
    size_t next = end == std::string::npos ? Message.size() : end + 2;
    if (Message[pos] == '.') data += '.';
    data.append(Message, pos, (end == std::string::npos ? Message.size() : end) - pos);
    data += "\r\n";
    pos = next;
  }
  data += ".\r\n";
  // A large message on a slow line may take longer than the time-out: it is bounded by each
  // piece the server takes, so only a server that stops taking it is left.
  constexpr size_t kPedaco = 64 * 1024;
  for (size_t enviado = 0; enviado < data.size(); enviado += kPedaco)
    if (!FSock.Send(std::string_view(data).substr(enviado, kPedaco), ReplyTimeout())) return false;
  // The reply's time counts once the server has taken the whole message.
  if (!FSock.WaitSent(ReplyTimeout())) return false;
  return ReadResult() && FResultCode / 100 == 2;
}

bool TSMTPSend::Logout() {
  bool ok = Command("QUIT", 2);
  FSock.Close();
  return ok;
}

std::string TSMTPSend::FindCap(const std::string& Value) const {
  std::string wanted = rtl::Utf8UpperCase(Value);
  for (const auto& cap : FCaps) {
    std::string upper = rtl::Utf8UpperCase(cap);
    if (upper.compare(0, wanted.size(), wanted) == 0 &&
        (upper.size() == wanted.size() || upper[wanted.size()] == ' ' || upper[wanted.size()] == '='))
      return cap;
  }
  return "";
}

}  // namespace orvo::foundation
