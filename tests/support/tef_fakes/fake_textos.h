// tests/support/tef_fakes/fake_textos.h — what the payment-network libraries of the tests share:
// their texts travel in the library's code page (Latin-1 positions are enough for Portuguese) and
// their journals and scripts are JSON in UTF-8.
#pragma once
#include <string>

namespace orvo_fake {

// Bytes of the library's code page as UTF-8.
inline std::string Texto(const char* s) {
  if (!s) return "<null>";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      out += static_cast<char>(0xC0 | (*p >> 6));
      out += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

// UTF-8 of a script as the library's bytes.
inline std::string Bytes(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace orvo_fake
