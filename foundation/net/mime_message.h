// foundation/net/mime_message.h — the MIME message the e-mail component builds: a header
// (addresses, subject, custom lines, priority) and a tree of parts (multiparts, text parts,
// attachments), encoded as the lines of an Internet message (RFC 5322, 2045-2047).
//
// Texts are UTF-8 inside the program; a text part is written in its declared charset, and
// every text part and attachment goes out Base64-encoded. Header texts outside ASCII become
// RFC 2047 encoded words in the message's charset.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::foundation {

// The charsets a message may declare.
enum TMimeChar { UTF_8, CP1252, ISO_8859_1 };
// The charset's name in MIME headers ("utf-8", "windows-1252", "iso-8859-1").
std::string NomeDoCharset(TMimeChar charset);
// The text (UTF-8) written in the charset; characters it lacks become "?".
std::string TextoNoCharset(std::string_view texto, TMimeChar charset);

enum TMessPriority { MP_unknown, MP_low, MP_normal, MP_high };

// The MIME type for a file name's extension ("application/pdf" for "nota.pdf");
// "application/octet-stream" for an unknown one.
std::string MimeTypeFromExt(std::string_view fileName);

// The address of "name <address>": the text between "<" and ">", or the whole trimmed text.
std::string GetEmailAddr(std::string_view value);

// Bytes in Base64 on one line.
std::string CodificarBase64(std::string_view bytes);
// Bytes in Base64, in lines of 76 characters ended by CR LF.
std::string Base64EmLinhas(std::string_view bytes);

struct TMessHeader {
  std::string From;
  rtl::TStringList ToList;
  rtl::TStringList CCList;
  std::string Subject;
  std::string Organization;
  std::string ReplyTo;
  // Further header lines ("Name: value"), written in this order.
  rtl::TStringList CustomHeaders;
  rtl::TDateTime Date = 0;  // 0: the time the message is encoded
  std::string XMailer;
  TMessPriority Priority = MP_unknown;
  TMimeChar CharsetCode = UTF_8;

  void Clear();
};

class TMimePart {
 public:
  std::string Primary = "text";
  std::string Secondary = "plain";
  // Declared charset of a text part.
  TMimeChar Charset = UTF_8;
  std::string Description;
  std::string Disposition;  // "inline", "attachment" or empty
  std::string ContentID;
  std::string FileName;
  // The part's bytes as they go out (a text part's text already in its charset).
  std::string Content;

  bool IsMultipart() const { return Primary == "multipart"; }
  const std::vector<std::unique_ptr<TMimePart>>& SubParts() const { return FSubParts; }
  TMimePart* AddSubPart();

  // The part's header lines and body, each line ended by CR LF; `header` receives the
  // charset for encoded words.
  void Encode(std::string& out, TMimeChar headerCharset) const;

 private:
  std::vector<std::unique_ptr<TMimePart>> FSubParts;
};

class TMimeMess {
 public:
  TMessHeader Header;
  // The encoded message as text lines (after EncodeMessage).
  rtl::TStringList Lines;

  // A multipart of the kind ("mixed", "alternative", "related") under the parent; without a
  // parent it becomes the message's top part.
  TMimePart* AddPartMultipart(std::string_view kind, TMimePart* parent);
  // A part under the parent (the top part when there is none).
  TMimePart* AddPart(TMimePart* parent);
  // A plain-text part under the parent: the lines (UTF-8) joined by CR LF, in the charset.
  TMimePart* AddPartText(const rtl::TStringList& lines, TMimeChar charset, TMimePart* parent);
  // An attachment part under the parent carrying the bytes of the file, named after the file
  // and typed by its extension; a file that cannot be read raises rtl::EFOpenError.
  TMimePart* AddPartBinaryFromFile(const std::string& fileName, TMimePart* parent);
  TMimePart* MessagePart() const { return FMessagePart.get(); }

  // Writes the header and the parts into the message bytes and `Lines`.
  void EncodeMessage();
  // The message as it goes out: every line ended by CR LF.
  const std::string& Encoded() const { return FEncoded; }

  // Empties the parts and the encoded lines (the header stays).
  void Clear();

 private:
  std::unique_ptr<TMimePart> FMessagePart;
  std::string FEncoded;
};

}  // namespace orvo::foundation
