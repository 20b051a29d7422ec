// foundation/crypto/openssl_pem.cpp — PEM blocks in texts: whether a text holds one, and the body of
// the first certificate or key block.
#include "foundation/crypto/openssl_utils.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

bool ContemBlocoPem(const std::string& texto) {
  size_t begin = texto.find("BEGIN");
  return begin != std::string::npos && texto.find("END", begin) != std::string::npos;
}

std::string CorpoDoBlocoPem(const std::string& texto) {
  if (!ContemBlocoPem(texto)) return {};
  auto has_any = [](const std::string& line, const char* const (&marks)[3]) {
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](const char* m) { return line.find(m) != std::string::npos; });
  };
  static const char* const kOpen[3] = {"BEGIN CERTIFICATE", "BEGIN RSA", "BEGIN PRIVATE"};
  static const char* const kClose[3] = {"END CERTIFICATE", "END RSA", "END PRIVATE"};
  std::string body;
  bool inside = false;
  size_t pos = 0;
  while (pos <= texto.size()) {
    size_t end = texto.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = texto.size();
    std::string_view line(texto.data() + pos, end - pos);
    pos = end + ((end + 1 < texto.size() && texto[end] == '\r' && texto[end + 1] == '\n') ? 2 : 1);
    std::string upper = upper_ascii(line);
    if (!inside) {
      inside = has_any(upper, kOpen);
    } else if (has_any(upper, kClose)) {
      break;
    } else if (trim_blanks(line).empty()) {
      body.clear();  // header lines (Proc-Type, DEK-Info) end with a blank line
    } else {
      body += line;
    }
  }
  return from_base64(body);
}

}  // namespace orvo::foundation
