// tests/support/softhsm_token.h — a real PKCS#11 token for tests: SoftHSM2 with its own token
// folder and configuration in a temporary folder, made once per test program, holding the test
// PKI's company certificate (TestPkiDir()/company.pem) and its private key under one object id.
//
// SoftHSM reads its configuration when the module is first loaded, so every test that loads the
// module calls TestToken() first. The token is filled through libp11 and the module is unloaded
// again before the code under test loads it. Programs that include this header link libp11 (the
// certificate store library brings it).
#pragma once
#include <libp11.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/openssl/handles.h"
#include "tests/support/test_support.h"

namespace orvo::testing {

struct SoftHsmToken {
  std::string module = "/usr/lib/softhsm/libsofthsm2.so";
  std::string label = "orvo-teste";
  std::string pin = "1234";
  std::string serial;  // the token's serial number, as the module reports it
};

namespace softhsm_detail {

inline void Require(bool ok, const std::string& what) {
  if (ok) return;
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error("could not prepare the SoftHSM token: " + what + " " + text);
}

// Writes the company key and certificate (object id 01, label "empresa") on the token.
inline std::string Fill(const SoftHsmToken& t) {
  PKCS11_CTX* ctx = PKCS11_CTX_new();
  Require(PKCS11_CTX_load(ctx, t.module.c_str()) == 0, "load " + t.module);
  PKCS11_SLOT* slots = nullptr;
  unsigned n = 0;
  Require(PKCS11_enumerate_slots(ctx, &slots, &n) == 0, "slots");
  PKCS11_SLOT* slot = nullptr;
  for (unsigned i = 0; i < n; ++i)
    if (slots[i].token && slots[i].token->initialized && std::string(slots[i].token->label) == t.label)
      slot = &slots[i];
  Require(slot != nullptr, "find token " + t.label);
  std::string serial = slot->token->serialnr;
  Require(PKCS11_open_session(slot, 1) == 0 && PKCS11_login(slot, 0, t.pin.c_str()) == 0, "login");
  FILE* f = std::fopen((TestPkiDir() / "company.key").c_str(), "r");
  orvo::openssl::KeyPtr key(f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr);
  if (f) std::fclose(f);
  f = std::fopen((TestPkiDir() / "company.pem").c_str(), "r");
  orvo::openssl::X509Ptr cert(f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr);
  if (f) std::fclose(f);
  unsigned char id[] = {0x01};
  char name[] = "empresa";
  Require(key && PKCS11_store_private_key(slot->token, key.get(), name, id, sizeof id) == 0, "store key");
  Require(cert && PKCS11_store_certificate(slot->token, cert.get(), name, id, sizeof id, nullptr) == 0, "store certificate");
  PKCS11_logout(slot);
  PKCS11_release_all_slots(ctx, slots, n);
  PKCS11_CTX_unload(ctx);
  PKCS11_CTX_free(ctx);
  while (!serial.empty() && serial.back() == ' ') serial.pop_back();
  return serial;
}

}  // namespace softhsm_detail

// The token, made on the first call.
inline const SoftHsmToken& TestToken() {
  static TempDir dir;  // removed when the test program ends
  static const SoftHsmToken token = [] {
    SoftHsmToken t;
    std::filesystem::create_directories(dir / "tokens");
    const std::string conf = (dir / "softhsm2.conf").string();
    std::ofstream(conf) << "directories.tokendir = " << (dir / "tokens").string()
                        << "\nobjectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n";
    ::setenv("SOFTHSM2_CONF", conf.c_str(), 1);
    const std::string init = "softhsm2-util --init-token --free --label " + t.label + " --so-pin 43214321 --pin " +
                             t.pin + " >/dev/null";
    if (std::system(init.c_str()) != 0) throw std::runtime_error("could not initialise the SoftHSM token: " + init);
    t.serial = softhsm_detail::Fill(t);
    return t;
  }();
  return token;
}

}  // namespace orvo::testing
