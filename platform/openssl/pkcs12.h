// platform/openssl/pkcs12.h — opening PKCS#12 (PFX) content: the one way every part of the system
// reads a certificate file with its private key.
#pragma once
#include <string>
#include <string_view>

#include "platform/openssl/handles.h"

namespace orvo::openssl {

// How an opening ended. Each caller words the failure in its own messages.
enum class Pkcs12Result {
  Opened,         // the password opened the content
  NotPkcs12,      // the bytes are no PKCS#12 structure
  WrongPassword,  // the content's integrity check (MAC) does not match the password
  Failed,         // the password matches but the content cannot be decrypted or read
};

// What an opened PKCS#12 holds; any part may be missing (a content without key, without
// further certificates).
struct Pkcs12Contents {
  KeyPtr key;
  X509Ptr certificate;
  X509StackPtr chain;  // the further certificates (issuers) that came with it
};

// Opens PKCS#12 bytes with the password. The password is checked against the content's MAC first,
// so a wrong password never gets as far as decrypting; an empty password matches a content
// protected by an empty or by no password, as the library reads it. When the password is right but
// the content is encrypted with algorithms OpenSSL 3 keeps in its legacy provider (RC2, 3DES, as
// older programs write them), that provider is loaded, once for the rest of the process, and the
// content is read again. `contents` is emptied first and filled only on success. On failure the
// library's error queue holds its reasons (a wrong password: "mac verify failure").
Pkcs12Result OpenPkcs12(std::string_view der, const std::string& password, Pkcs12Contents& contents);

}  // namespace orvo::openssl
