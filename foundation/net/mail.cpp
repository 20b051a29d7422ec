#include "foundation/net/mail.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "foundation/util_strings.h"
#include "platform/net/socket_error.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/main_loop.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

// One threaded SMTP dialogue at a time in the whole process. Never destroyed: a sending
// thread may still hold it while the program ends.
std::mutex& MailLock() {
  static std::mutex* const lock = new std::mutex;
  return *lock;
}

// The background sends not yet ended (never destroyed, for the same reason).
struct EnviosEmAndamento {
  std::mutex mutex;
  std::condition_variable terminou;
  int quantos = 0;
};
EnviosEmAndamento& Envios() {
  static EnviosEmAndamento* const envios = new EnviosEmAndamento;
  return *envios;
}

std::string FileNameOnly(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the header lines that begin with the name (so that building twice does not
// repeat them).
void RemoveHeader(rtl::TStringList& lines, std::string_view name) {
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (lines[i].compare(0, name.size(), name) == 0) lines.Delete(i);
}

// Empties the message when the scope ends, also when an error leaves it.
struct ClearOnExit {
  TOrvoMail& mail;
  ~ClearOnExit() { mail.Clear(); }
};

}  // namespace

// ---- Attachments ----------------------------------------------------------------------

void TMailAttachment::Clear() {
  FileName.clear();
  Description.clear();
  Stream.clear();
}

void TMailAttachment::Assign(const TMailAttachment& Source) {
  FileName = Source.FileName;
  Description = Source.Description;
  Stream = Source.Stream;
  Disposition = Source.Disposition;
}

TMailAttachment* TMailAttachments::New() {
  auto attachment = std::make_unique<TMailAttachment>();
  TMailAttachment* raw = attachment.get();
  Add(std::move(attachment));
  return raw;
}

// ---- The sending thread ---------------------------------------------------------------

// Sends a copy of a component; the copy's events are passed to the main thread, with the
// copy as their mail argument, and an error ends the send inside the thread.
class TOrvoMailThread {
 public:
  explicit TOrvoMailThread(std::unique_ptr<TOrvoMail> mail) : FOrvoMail(std::move(mail)) {}

  void Execute() {
    TOrvoMail& mail = *FOrvoMail;
    TOrvoNotifyEvent before = mail.OnBeforeMailProcess;
    TOrvoOnMailProcess process = mail.OnMailProcess;
    TOrvoNotifyEvent after = mail.OnAfterMailProcess;
    TOrvoOnMailException exception = mail.OnMailException;
    std::lock_guard lock(MailLock());
    mail.OnBeforeMailProcess = [before](TOrvoMail& m) {
      if (before) rtl::RunOnMainThread([&] { before(m); });
    };
    mail.OnAfterMailProcess = [after](TOrvoMail& m) {
      if (after) rtl::RunOnMainThread([&] { after(m); });
    };
    mail.OnMailProcess = [this, process](const TOrvoMail& m, TMailStatus status) {
      FStatus = status;
      if (process) rtl::RunOnMainThread([&] { process(m, status); });
    };
    mail.OnMailException = [this, exception](const TOrvoMail& m, const std::exception& e, bool& throwIt) {
      FThrowIt = false;
      if (exception) rtl::RunOnMainThread([&] { exception(m, e, FThrowIt); });
      throwIt = false;
    };
    mail.UseThread = false;
    try {
      mail.Send(false);
    } catch (...) {
      // Reported through OnMailException already; nothing reaches the caller.
    }
    FOrvoMail.reset();
  }

 private:
  std::unique_ptr<TOrvoMail> FOrvoMail;
  TMailStatus FStatus = pmsStartProcess;
  bool FThrowIt = false;
};

// ---- Component ------------------------------------------------------------------------

TOrvoMail::TOrvoMail(TOrvoComponent* AOwner) : TOrvoComponent(AOwner) {
  for (auto* list : {&FReplyTo, &FBCC}) {
    list->Delimiter = U';';
    list->StrictDelimiter = true;
  }
}

TOrvoMail::~TOrvoMail() {
  // The components that link this one are told while it is still whole.
  AvisarRemocao();
  ClearAttachments();
}

void TOrvoMail::Assign(const TOrvoComponent* Source) {
  const auto* source = dynamic_cast<const TOrvoMail*>(Source);
  if (!source) throw std::runtime_error("Source must be TOrvoMail");
  FSMTP.TargetHost = source->FSMTP.TargetHost;
  FSMTP.TargetPort = source->FSMTP.TargetPort;
  FSMTP.UserName = source->FSMTP.UserName;
  FSMTP.Password = source->FSMTP.Password;
  FSMTP.FullSSL = source->FSMTP.FullSSL;
  FSMTP.AutoTLS = source->FSMTP.AutoTLS;
  FSMTP.TLS = source->FSMTP.TLS;
  Priority = source->Priority;
  ReadingConfirmation = source->ReadingConfirmation;
  IsHTML = source->IsHTML;
  UseThread = source->UseThread;
  FAttempts = source->FAttempts;
  From = source->From;
  FromName = source->FromName;
  Subject = source->Subject;
  DefaultCharset = source->DefaultCharset;
  IDECharset = source->IDECharset;
  // A copy sent in a thread keeps these too, so that it behaves as the caller set it up.
  TimeOut = source->TimeOut;
  SSLType = source->SSLType;
  DeliveryConfirmation = source->DeliveryConfirmation;
  OnBeforeMailProcess = source->OnBeforeMailProcess;
  OnMailProcess = source->OnMailProcess;
  OnAfterMailProcess = source->OnAfterMailProcess;
  OnMailException = source->OnMailException;
  Tag = source->Tag;
  for (auto* attachment : source->FAttachments) FAttachments.New()->Assign(*attachment);
  FAltBody.Assign(source->FAltBody);
  FBody.Assign(source->FBody);
  FReplyTo.Assign(source->FReplyTo);
  FBCC.Assign(source->FBCC);
  const TMessHeader& header = source->FMIMEMess.Header;
  FMIMEMess.Header.ToList.Assign(header.ToList);
  FMIMEMess.Header.CCList.Assign(header.CCList);
  FMIMEMess.Header.Organization = header.Organization;
  FMIMEMess.Header.CustomHeaders.Assign(header.CustomHeaders);
  FMIMEMess.Header.Date = header.Date;
  FMIMEMess.Header.XMailer = header.XMailer;
}

void TOrvoMail::AddEntries(rtl::TStringList& list, const std::string& aEmail, const std::string& aName) {
  if (!rtl::Trim(aName).empty()) {
    list.Add("\"" + aName + "\" <" + aEmail + ">");
    return;
  }
  std::string email = rtl::Trim(aEmail);
  char32_t separator = DetectarSeparador(email);
  if (separator == U' ') {
    list.Add(email);
    return;
  }
  rtl::TStringList parts;
  DividirTextoDelimitado(email, separator, parts, U'"');
  for (const auto& part : parts) {
    std::string address = rtl::Trim(part);
    if (!address.empty()) list.Add(address);
  }
}

void TOrvoMail::AddAddress(const std::string& aEmail, const std::string& aName) {
  AddEntries(FMIMEMess.Header.ToList, aEmail, aName);
}

void TOrvoMail::AddCC(const std::string& aEmail, const std::string& aName) {
  AddEntries(FMIMEMess.Header.CCList, aEmail, aName);
}

void TOrvoMail::AddReplyTo(const std::string& aEmail, const std::string& aName) {
  AddEntries(FReplyTo, aEmail, aName);
}

void TOrvoMail::AddBCC(const std::string& aEmail) { AddEntries(FBCC, aEmail, ""); }

void TOrvoMail::AddAttachment(const std::string& aFileName, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(aFileName, ec)) DoException("Add Attachment: File not Exists.");
  std::string content = rtl::LoadFileBytes(aFileName);
  TMailAttachment* attachment = FAttachments.New();
  attachment->FileName = aFileName;
  attachment->Description = aDescription.empty() ? FileNameOnly(aFileName) : aDescription;
  attachment->Disposition = aDisposition;
  attachment->Stream = std::move(content);
}

void TOrvoMail::AddAttachment(const std::string& aFileName) { AddAttachment(aFileName, "", adInline); }

void TOrvoMail::AddAttachment(const std::string* aStream, const std::string& aDescription,
                              TMailAttachmentDisposition aDisposition) {
  if (!aStream) DoException("Add Attachment: Access Violation.");
  std::string description = aDescription;
  if (rtl::Trim(description).empty()) description = "file_" + rtl::FormatDateTime("hhnnsszzz", rtl::Now());
  TMailAttachment* attachment = FAttachments.New();
  attachment->FileName = description;
  attachment->Description = description;
  attachment->Disposition = aDisposition;
  attachment->Stream = *aStream;
}

void TOrvoMail::AddAttachment(const std::string* aStream) { AddAttachment(aStream, "", adInline); }

void TOrvoMail::ClearAttachments() { FAttachments.Clear(); }

void TOrvoMail::Clear() {
  ClearAttachments();
  FMIMEMess.Header.Clear();
  FMIMEMess.Clear();
  FReplyTo.Clear();
  FBCC.Clear();
  Subject.clear();
  FBody.Clear();
  FAltBody.Clear();
}

void TOrvoMail::MailProcess(TMailStatus aStatus) {
  if (OnMailProcess) OnMailProcess(*this, aStatus);
}

void TOrvoMail::BuildMimeMess() {
  if (OnBeforeMailProcess) OnBeforeMailProcess(*this);
  MailProcess(pmsStartProcess);
  MailProcess(pmsConfigHeaders);

  TMessHeader& header = FMIMEMess.Header;
  FMIMEMess.Clear();
  header.CharsetCode = DefaultCharset;
  header.Subject = Subject;
  header.From = rtl::Trim(FromName).empty() ? From : "\"" + FromName + "\" <" + From + ">";
  header.ReplyTo = FReplyTo.Count() > 0 ? FReplyTo.DelimitedText() : "";
  header.Priority = Priority;
  RemoveHeader(header.CustomHeaders, "Disposition-Notification-To:");
  RemoveHeader(header.CustomHeaders, "Return-Receipt-To:");
  if (ReadingConfirmation) header.CustomHeaders.Insert(0, "Disposition-Notification-To: " + header.From);
  if (DeliveryConfirmation) header.CustomHeaders.Insert(0, "Return-Receipt-To: " + header.From);
  header.XMailer = "Synapse - OrvoMail";

  MailProcess(pmsAddingMimeParts);
  auto textPart = [&](TMimePart* part, const rtl::TStringList& lines, const char* kind, const char* description) {
    part->Primary = "text";
    part->Secondary = kind;
    part->Charset = DefaultCharset;
    part->Content = TextoNoCharset(lines.Text(), DefaultCharset);
    part->Description = description;
    part->Disposition = "inline";
  };
  bool alternative = IsHTML && FBody.Count() > 0 && FAltBody.Count() > 0;
  TMimePart* top = FMIMEMess.AddPartMultipart(alternative ? "alternative" : "mixed", nullptr);
  if (FAltBody.Count() > 0) textPart(FMIMEMess.AddPart(top), FAltBody, "plain", "Message text");
  TMimePart* parent = alternative ? FMIMEMess.AddPartMultipart("related", top) : top;
  if (IsHTML && FBody.Count() > 0) textPart(FMIMEMess.AddPart(parent), FBody, "html", "HTML text");

  std::string html = IsHTML ? rtl::Utf8LowerCase(FBody.Text()) : "";
  for (const auto* attachment : FAttachments) {
    TMimePart* part = FMIMEMess.AddPart(parent);
    part->Content = attachment->Stream;
    part->Description = attachment->Description;
    part->Disposition = attachment->Disposition == adInline ? "inline" : "attachment";
    // An HTML body that refers to the attachment (cid:name) shows it in place.
    if (IsHTML && html.find(":" + rtl::Utf8LowerCase(attachment->Description)) != std::string::npos)
      part->ContentID = attachment->Description;
    part->FileName = FileNameOnly(attachment->FileName);
    std::string type = MimeTypeFromExt(part->FileName);
    size_t slash = type.find('/');
    part->Primary = type.substr(0, slash);
    part->Secondary = type.substr(slash + 1);
    part->Charset = IDECharset;
  }
  FMIMEMess.EncodeMessage();
  FMessage = FMIMEMess.Encoded();
}

void TOrvoMail::SaveToFile(const std::string& AFileName) {
  BuildMimeMess();
  if (AFileName.empty()) return;
  rtl::SaveFileBytesAtomically(AFileName, FMessage);
}

bool TOrvoMail::SaveToStream(std::string& AStream) {
  try {
    AStream += FMessage;
    return true;
  } catch (...) {
    return false;
  }
}

void TOrvoMail::DoException(const std::string& message) {
  std::runtime_error error(message);
  if (OnMailException) {
    bool ThrowIt = true;
    OnMailException(*this, error, ThrowIt);
    if (!ThrowIt) throw rtl::EAbort();
  }
  throw error;
}

void TOrvoMail::SmtpError(const std::string& message) {
  ClearOnExit clearAfter{*this};
  FLastSmtpError = message;
  FSMTP.Sock().Close();
  MailProcess(pmsError);
  DoException(message);
}

void TOrvoMail::Send(bool UseThreadNow) {
  if (!UseThreadNow) {
    SendDirect();
    return;
  }
  auto copy = std::make_unique<TOrvoMail>();
  copy->Assign(this);
  EnviosEmAndamento& envios = Envios();
  {
    std::lock_guard lock(envios.mutex);
    ++envios.quantos;
  }
  try {
    std::thread([copy = std::move(copy)]() mutable {
      {
        TOrvoMailThread thread(std::move(copy));
        thread.Execute();
      }
      EnviosEmAndamento& fim = Envios();
      std::lock_guard lock(fim.mutex);
      --fim.quantos;
      fim.terminou.notify_all();
    }).detach();
  } catch (...) {
    std::lock_guard lock(envios.mutex);
    --envios.quantos;
    throw;
  }
}

bool TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::milliseconds limite) {
  const auto prazo = std::chrono::steady_clock::now() + limite;
  EnviosEmAndamento& envios = Envios();
  const bool principal = rtl::IsMainThread();
  for (;;) {
    if (principal) rtl::ProcessMainThreadCalls();
    std::unique_lock lock(envios.mutex);
    if (envios.quantos == 0) return true;
    const auto agora = std::chrono::steady_clock::now();
    if (agora >= prazo) return false;
    // Short waits on the main thread: a send may be waiting for it to run an event.
    const auto passo = principal ? std::chrono::milliseconds(10) : std::chrono::milliseconds(100);
    envios.terminou.wait_for(lock, std::min<std::chrono::steady_clock::duration>(passo, prazo - agora));
  }
}

void TOrvoMail::SendDirect() {
  BuildMimeMess();
  if (TimeOut > 0) {
    FSMTP.Timeout = TimeOut;
    FSMTP.ConnectionTimeout = TimeOut;
  }
  FSMTP.TLS.version = net::TlsVersionOf(SSLType);
  MailProcess(pmsLoginSMTP);
  if (rtl::Trim(FSMTP.TargetHost).empty()) SmtpError("SMTP Error: Server not informed");

  // One text for the whole send: each distinct line once.
  std::string collected;
  auto collect = [&](const std::string& line) {
    if (line.empty() || collected.find(line) != std::string::npos) return;
    if (!collected.empty()) collected += "\r\n";
    collected += line;
  };
  auto attempt = [&](const std::function<bool()>& step, const char* failure) {
    for (int i = 0; i < FAttempts; ++i) {
      if (step()) return;
      collect(FSMTP.ResultString());
      int error = FSMTP.Sock().LastError();
      if (error != 0) collect(std::to_string(error) + " - " + FSMTP.Sock().LastErrorDesc());
    }
    SmtpError(failure + collected);
  };

  attempt([&] { return FSMTP.Login(); }, "SMTP Error: Unable to Login.\r\n");
  FSMTP.DeliveryStatusNotification = 0;
  if (DeliveryConfirmation) {
    if (FSMTP.FindCap("DSN").empty())
      SmtpError("SMTP Error: The SMTP Server does not support Delivery Status Notification");
    FSMTP.DeliveryStatusNotification = dsnSucecess | dsnFailure;
  }

  MailProcess(pmsStartSends);
  attempt([&] { return FSMTP.MailFrom(From, static_cast<int64_t>(From.size())); },
          "SMTP Error: Unable to send MailFrom.\r\n");
  MailProcess(pmsSendTo);
  for (const auto& to : FMIMEMess.Header.ToList)
    attempt([&] { return FSMTP.MailTo(GetEmailAddr(to)); }, "SMTP Error: Unable to send MailTo.\r\n");
  if (FMIMEMess.Header.CCList.Count() > 0) {
    MailProcess(pmsSendCC);
    for (const auto& cc : FMIMEMess.Header.CCList)
      attempt([&] { return FSMTP.MailTo(GetEmailAddr(cc)); }, "SMTP Error: Unable to send CC list.\r\n");
  }
  if (FBCC.Count() > 0) {
    MailProcess(pmsSendBCC);
    for (const auto& bcc : FBCC)
      attempt([&] { return FSMTP.MailTo(GetEmailAddr(bcc)); }, "SMTP Error: Unable to send BCC list.\r\n");
  }
  MailProcess(pmsSendData);
  attempt([&] { return FSMTP.MailData(FMessage); }, "SMTP Error: Unable to send Mail data.\r\n");
  MailProcess(pmsLogoutSMTP);
  attempt([&] { return FSMTP.Logout(); }, "SMTP Error: Unable to Logout.\r\n");

  ClearOnExit clearAfter{*this};
  MailProcess(pmsDone);
  if (OnAfterMailProcess) OnAfterMailProcess(*this);
}

}  // namespace orvo::foundation
