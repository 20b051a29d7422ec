// foundation/net/mail.h — the e-mail component: server settings, sender, recipients (To, Cc,
// Bcc, Reply-To), a plain-text and an HTML body, file and stream attachments, read and
// delivery receipts; it builds the MIME message and runs the SMTP dialogue step by step,
// trying each step up to `Attempts` times and reporting each step through `OnMailProcess`.
//
// A threaded send works on a copy of the component in a thread of its own; one threaded
// dialogue runs at a time in the process. Its events run on the main thread
// (rtl::RunOnMainThread), with the copy as their mail argument.
#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/base.h"
#include "foundation/net/mime_message.h"
#include "foundation/net/smtp_send.h"
#include "platform/net/ssl_type.h"
#include "platform/rtl/string_list.h"

namespace orvo::foundation {

enum TMailStatus {
  pmsStartProcess,
  pmsConfigHeaders,
  pmsAddingMimeParts,
  pmsLoginSMTP,
  pmsStartSends,
  pmsSendTo,
  pmsSendCC,
  pmsSendBCC,
  pmsSendReplyTo,
  pmsSendData,
  pmsLogoutSMTP,
  pmsDone,
  pmsError
};

enum TMailAttachmentDisposition { adAttachment, adInline };

class TMailAttachment {
 public:
  std::string FileName;
  std::string Description;
  // The content (bytes).
  std::string Stream;
  TMailAttachmentDisposition Disposition = adInline;

  // Empties name, description and content; the disposition stays.
  void Clear();
  void Assign(const TMailAttachment& Source);
};

class TMailAttachments : public TOrvoObjectList<TMailAttachment> {
 public:
  // A new attachment appended to the list.
  TMailAttachment* New();
  TMailAttachment* GetObject(int Index) const { return Items(Index); }
};

class TOrvoMail;
using TOrvoNotifyEvent = std::function<void(TOrvoMail& Sender)>;
using TOrvoOnMailProcess = std::function<void(const TOrvoMail& AMail, TMailStatus aStatus)>;
using TOrvoOnMailException = std::function<void(const TOrvoMail& AMail, const std::exception& E, bool& ThrowIt)>;

class TOrvoMail : public TOrvoComponent {
 public:
  explicit TOrvoMail(TOrvoComponent* AOwner = nullptr);
  ~TOrvoMail() override;

  // ---- Settings ----
  const std::string& Host() const { return FSMTP.TargetHost; }
  void SetHost(const std::string& Value) { FSMTP.TargetHost = Value; }
  const std::string& Port() const { return FSMTP.TargetPort; }
  void SetPort(const std::string& Value) { FSMTP.TargetPort = Value; }
  const std::string& Username() const { return FSMTP.UserName; }
  void SetUsername(const std::string& Value) { FSMTP.UserName = Value; }
  const std::string& Password() const { return FSMTP.Password; }
  void SetPassword(const std::string& Value) { FSMTP.Password = Value; }
  // TLS from the start of the connection; STARTTLS after the greeting.
  bool SetSSL() const { return FSMTP.FullSSL; }
  void SetSetSSL(bool Value) { FSMTP.FullSSL = Value; }
  bool SetTLS() const { return FSMTP.AutoTLS; }
  void SetSetTLS(bool Value) { FSMTP.AutoTLS = Value; }
  net::TSSLType SSLType = net::LT_all;
  TMessPriority Priority = MP_normal;
  bool ReadingConfirmation = false;
  bool DeliveryConfirmation = false;
  bool IsHTML = false;
  bool UseThread = false;
  // Milliseconds; above 0 it bounds each reply and the connection.
  int32_t TimeOut = 0;
  // Tries per SMTP step; 0 or 1 is stored as 1.
  uint8_t Attempts() const { return FAttempts; }
  void SetAttempts(uint8_t Value) { FAttempts = Value < 1 ? 1 : Value; }
  std::string From;
  std::string FromName;
  std::string Subject;
  TMimeChar DefaultCharset = UTF_8;
  TMimeChar IDECharset = CP1252;
  // Checking of the server's certificate (on by default) and further trusted roots.
  net::TlsSettings& TLS() { return FSMTP.TLS; }
  int Tag = 0;

  TOrvoNotifyEvent OnBeforeMailProcess;
  TOrvoOnMailProcess OnMailProcess;
  TOrvoNotifyEvent OnAfterMailProcess;
  TOrvoOnMailException OnMailException;

  // ---- Objects ----
  TSMTPSend& SMTP() { return FSMTP; }
  TMimeMess& MIMEMess() { return FMIMEMess; }
  TMailAttachments& Attachments() { return FAttachments; }
  rtl::TStringList& Body() { return FBody; }
  rtl::TStringList& AltBody() { return FAltBody; }
  rtl::TStringList& ReplyTo() { return FReplyTo; }
  rtl::TStringList& BCC() { return FBCC; }
  const std::string& GetLastSmtpError() const { return FLastSmtpError; }

  // Copies settings, events and message from another e-mail component; anything else
  // raises "Source must be TOrvoMail".
  void Assign(const TOrvoComponent* Source);

  void AddAddress(const std::string& aEmail, const std::string& aName = "");
  void AddCC(const std::string& aEmail, const std::string& aName = "");
  void AddReplyTo(const std::string& aEmail, const std::string& aName = "");
  void AddBCC(const std::string& aEmail);

  void AddAttachment(const std::string& aFileName, const std::string& aDescription,
                     TMailAttachmentDisposition aDisposition = adInline);
  void AddAttachment(const std::string& aFileName);
  // A stream attachment (bytes); a missing stream is reported as an error.
  void AddAttachment(const std::string* aStream, const std::string& aDescription,
                     TMailAttachmentDisposition aDisposition = adInline);
  void AddAttachment(const std::string* aStream);
  void ClearAttachments();

  // Empties the message: attachments, header, parts, Reply-To, Bcc, subject and bodies.
  void Clear();
  void BuildMimeMess();
  void SaveToFile(const std::string& AFileName);
  // The message as last built, appended to `AStream`.
  bool SaveToStream(std::string& AStream);

  void Send(bool UseThreadNow);
  // Waits until every mail sent in the background (Send(true)) has ended, sent or failed, for at
  // most `limite`; on the main thread it runs the calls the sends post there meanwhile (their
  // events). True when none is left. The program calls it before it ends, so a mail being sent
  // is not cut off (and its thread does not outlive what it uses).
  static bool AguardarEnviosEmSegundoPlano(std::chrono::milliseconds limite);
  void Send() { Send(UseThread); }
  void MailProcess(TMailStatus aStatus);

 private:
  friend class TOrvoMailThread;
  void SendDirect();
  void AddEntries(rtl::TStringList& list, const std::string& aEmail, const std::string& aName);
  // Reports an error: to OnMailException, which may silence it (EAbort), else raised.
  [[noreturn]] void DoException(const std::string& message);
  // An SMTP step's error: stored, reported as pmsError, reported, and the message cleared.
  [[noreturn]] void SmtpError(const std::string& message);

  TSMTPSend FSMTP;
  TMimeMess FMIMEMess;
  TMailAttachments FAttachments;
  rtl::TStringList FBody;
  rtl::TStringList FAltBody;
  rtl::TStringList FReplyTo;
  rtl::TStringList FBCC;
  std::string FMessage;
  std::string FLastSmtpError;
  uint8_t FAttempts = 3;
};

}  // namespace orvo::foundation
