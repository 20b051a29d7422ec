#include "foundation/net/mime_message.h"

#include "foundation/util_bytes.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <random>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

std::string RandomHex(int bytes) {
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  std::string out;
  char buf[3];
  for (int i = 0; i < bytes; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(gen() & 0xFF));
    out += buf;
  }
  return out;
}

// An address never carries a line break into the header (it would start a new header line).
std::string SemQuebras(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

bool NeedsEncoding(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80 || (c < 0x20 && c != '\t')) return true;
  return false;
}

// The text as RFC 2047 encoded words in the charset, each word at most 75 characters and
// never splitting a character; words are separated by a folding line break.
std::string EncodedWords(std::string_view text, TMimeChar charset) {
  if (!NeedsEncoding(text)) return std::string(text);
  const std::string prefix = "=?" + NomeDoCharset(charset) + "?B?";
  const size_t maxChunk = 3 * ((75 - prefix.size() - 2) / 4);  // source bytes per word
  std::string out;
  std::string chunk;
  size_t pos = 0;
  auto flush = [&] {
    if (chunk.empty()) return;
    if (!out.empty()) out += "\r\n ";
    out += prefix + CodificarBase64(chunk) + "?=";
    chunk.clear();
  };
  while (pos < text.size()) {
    size_t start = pos;
    rtl::NextCodePoint(text, pos);
    std::string encoded = TextoNoCharset(text.substr(start, pos - start), charset);
    if (chunk.size() + encoded.size() > maxChunk) flush();
    chunk += encoded;
  }
  flush();
  return out;
}

// One address entry ("name" <address>, or a bare address) for a header.
std::string EncodedAddress(std::string_view entry, TMimeChar charset) {
  std::string e = rtl::Trim(entry);
  if (!NeedsEncoding(e)) return e;
  size_t lt = e.rfind('<');
  if (lt == std::string::npos) return EncodedWords(e, charset);
  std::string name = rtl::Trim(std::string_view(e).substr(0, lt));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return EncodedWords(name, charset) + " " + SemQuebras(e.substr(lt));
}

// "Name: a, b, c" folded before an entry that would pass 76 characters.
std::string AddressLine(std::string_view name, const rtl::TStringList& list, TMimeChar charset) {
  std::string line = std::string(name) + ": ";
  size_t lineStart = 0;
  for (int i = 0; i < list.Count(); ++i) {
    std::string entry = EncodedAddress(list[i], charset);
    if (i > 0) {
      line += ",";
      if (line.size() - lineStart + entry.size() + 1 > 76) {
        line += "\r\n";
        lineStart = line.size();
      }
      line += " ";
    }
    line += entry;
  }
  return line + "\r\n";
}

std::string RfcDate(rtl::TDateTime when) {
  static constexpr std::array<const char*, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  uint16_t y, mo, d, h, mi, s, ms;
  rtl::DecodeDateTime(when, y, mo, d, h, mi, s, ms);
  int offset = rtl::LocalUtcOffsetMinutes(when);
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02u %s %04u %02u:%02u:%02u %c%02d%02d", days[rtl::DayOfWeek(when) - 1], d,
                months[mo - 1], y, h, mi, s, sign, offset / 60, offset % 60);
  return buf;
}

std::string QuotedParameter(std::string_view value, TMimeChar charset) {
  std::string v = EncodedWords(value, charset);
  std::string out = "\"";
  for (char c : v) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string NomeDoCharset(TMimeChar charset) {
  switch (charset) {
    case CP1252: return "windows-1252";
    case ISO_8859_1: return "iso-8859-1";
    default: return "utf-8";
  }
}

std::string TextoNoCharset(std::string_view texto, TMimeChar charset) {
  switch (charset) {
    case CP1252: return rtl::Utf8ToCp1252(texto);
    case ISO_8859_1: {
      std::string out;
      size_t pos = 0;
      while (pos < texto.size()) {
        char32_t cp = rtl::NextCodePoint(texto, pos);
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
      }
      return out;
    }
    default: return std::string(texto);
  }
}

std::string MimeTypeFromExt(std::string_view fileName) {
  static constexpr std::pair<const char*, const char*> types[] = {
      {"pdf", "application/pdf"},  {"xml", "text/xml"},        {"txt", "text/plain"},
      {"htm", "text/html"},        {"html", "text/html"},      {"csv", "text/csv"},
      {"json", "application/json"}, {"zip", "application/zip"}, {"gz", "application/gzip"},
      {"png", "image/png"},        {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},        {"bmp", "image/bmp"},       {"svg", "image/svg+xml"},
      {"doc", "application/msword"}, {"xls", "application/vnd.ms-excel"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"rtf", "application/rtf"},  {"ini", "text/plain"},      {"log", "text/plain"},
  };
  size_t dot = fileName.rfind('.');
  size_t slash = fileName.find_last_of("/\\");
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext = rtl::Utf8LowerCase(fileName.substr(dot + 1));
    for (const auto& [e, type] : types)
      if (ext == e) return type;
  }
  return "application/octet-stream";
}

std::string GetEmailAddr(std::string_view value) {
  size_t lt = value.find('<');
  if (lt != std::string_view::npos) {
    size_t gt = value.find('>', lt);
    if (gt != std::string_view::npos) return rtl::Trim(value.substr(lt + 1, gt - lt - 1));
  }
  return rtl::Trim(value);
}

std::string CodificarBase64(std::string_view bytes) { return EncodeBase64(bytes); }

std::string Base64EmLinhas(std::string_view bytes) {
  std::string b64 = CodificarBase64(bytes);
  std::string out;
  out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
  for (size_t i = 0; i < b64.size(); i += 76) {
    out.append(b64, i, 76);
    out += "\r\n";
  }
  return out;
}

void TMessHeader::Clear() {
  From.clear();
  ToList.Clear();
  CCList.Clear();
  Subject.clear();
  Organization.clear();
  ReplyTo.clear();
  CustomHeaders.Clear();
  Date = 0;
  XMailer.clear();
}

TMimePart* TMimePart::AddSubPart() {
  FSubParts.push_back(std::make_unique<TMimePart>());
  return FSubParts.back().get();
}

void TMimePart::Encode(std::string& out, TMimeChar headerCharset) const {
  if (IsMultipart()) {
    std::string boundary = "=_OrvoMail_" + RandomHex(12);
    out += "Content-Type: multipart/" + Secondary + ";\r\n\tboundary=\"" + boundary + "\"\r\n";
    if (!Description.empty()) out += "Content-Description: " + EncodedWords(Description, headerCharset) + "\r\n";
    out += "\r\n";
    for (const auto& part : FSubParts) {
      out += "--" + boundary + "\r\n";
      part->Encode(out, headerCharset);
    }
    out += "--" + boundary + "--\r\n";
    return;
  }
  out += "Content-Type: " + Primary + "/" + Secondary;
  if (Primary == "text") out += "; charset=\"" + NomeDoCharset(Charset) + "\"";
  if (!FileName.empty()) out += "; name=" + QuotedParameter(FileName, headerCharset);
  out += "\r\nContent-Transfer-Encoding: base64\r\n";
  if (!Disposition.empty()) {
    out += "Content-Disposition: " + Disposition;
    if (!FileName.empty()) out += "; filename=" + QuotedParameter(FileName, headerCharset);
    out += "\r\n";
  }
  if (!Description.empty()) out += "Content-Description: " + EncodedWords(Description, headerCharset) + "\r\n";
  if (!ContentID.empty()) out += "Content-ID: <" + ContentID + ">\r\n";
  out += "\r\n";
  out += Base64EmLinhas(Content);
}

TMimePart* TMimeMess::AddPartMultipart(std::string_view kind, TMimePart* parent) {
  TMimePart* part = AddPart(parent);
  part->Primary = "multipart";
  part->Secondary = std::string(kind);
  return part;
}

TMimePart* TMimeMess::AddPart(TMimePart* parent) {
  if (!parent) parent = FMessagePart.get();
  if (!parent) {
    FMessagePart = std::make_unique<TMimePart>();
    return FMessagePart.get();
  }
  return parent->AddSubPart();
}

TMimePart* TMimeMess::AddPartText(const rtl::TStringList& lines, TMimeChar charset, TMimePart* parent) {
  TMimePart* part = AddPart(parent);
  part->Primary = "text";
  part->Secondary = "plain";
  part->Charset = charset;
  part->Content = TextoNoCharset(lines.Text(), charset);
  part->Disposition = "inline";
  return part;
}

TMimePart* TMimeMess::AddPartBinaryFromFile(const std::string& fileName, TMimePart* parent) {
  std::string bytes = rtl::LoadFileBytes(fileName);  // read first: nothing is added on failure
  TMimePart* part = AddPart(parent);
  part->Content = std::move(bytes);
  const size_t barra = fileName.find_last_of("/\\");
  part->FileName = barra == std::string::npos ? fileName : fileName.substr(barra + 1);
  part->Description = part->FileName;
  part->Disposition = "attachment";
  const std::string type = MimeTypeFromExt(part->FileName);
  const size_t slash = type.find('/');
  part->Primary = type.substr(0, slash);
  part->Secondary = type.substr(slash + 1);
  return part;
}

void TMimeMess::EncodeMessage() {
  const TMimeChar cs = Header.CharsetCode;
  std::string out;
  out += "From: " + EncodedAddress(Header.From, cs) + "\r\n";
  if (Header.ToList.Count() > 0) out += AddressLine("To", Header.ToList, cs);
  if (Header.CCList.Count() > 0) out += AddressLine("CC", Header.CCList, cs);
  out += "Subject: " + EncodedWords(Header.Subject, cs) + "\r\n";
  if (!Header.Organization.empty()) out += "Organization: " + EncodedWords(Header.Organization, cs) + "\r\n";
  if (!Header.ReplyTo.empty()) {
    rtl::TStringList replyTo;
    replyTo.Delimiter = U';';
    replyTo.StrictDelimiter = true;
    replyTo.SetDelimitedText(Header.ReplyTo);
    out += AddressLine("Reply-To", replyTo, cs);
  }
  rtl::TDateTime when = Header.Date != 0 ? Header.Date : rtl::Now();
  out += "Date: " + RfcDate(when) + "\r\n";
  std::string domain = GetEmailAddr(Header.From);
  size_t at = domain.rfind('@');
  domain = at == std::string::npos ? "localhost" : domain.substr(at + 1);
  out += "Message-ID: <" + RandomHex(16) + "@" + domain + ">\r\n";
  if (!Header.XMailer.empty()) out += "X-Mailer: " + Header.XMailer + "\r\n";
  if (Header.Priority == MP_high) out += "X-Priority: 1 (Highest)\r\nImportance: high\r\n";
  if (Header.Priority == MP_low) out += "X-Priority: 5 (Lowest)\r\nImportance: low\r\n";
  for (const auto& line : Header.CustomHeaders) out += line + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  if (FMessagePart) {
    FMessagePart->Encode(out, cs);
  } else {
    out += "\r\n";
  }
  FEncoded = std::move(out);
  Lines.SetText(FEncoded);
}

void TMimeMess::Clear() {
  FMessagePart.reset();
  FEncoded.clear();
  Lines.Clear();
}

}  // namespace orvo::foundation
