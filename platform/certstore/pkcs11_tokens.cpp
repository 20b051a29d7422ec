// platform/certstore/pkcs11_tokens.cpp
#include "platform/certstore/pkcs11_tokens.h"

#include "platform/rtl/codigo_confiavel.h"

#include <libp11.h>
#include <openssl/err.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace orvo::certstore::pkcs11 {
namespace {

// PKCS#11 return values the session and key steps tell apart.
constexpr unsigned long kCkrPinIncorrect = 0xA0;
constexpr unsigned long kCkrPinInvalid = 0xA1;
constexpr unsigned long kCkrPinLenRange = 0xA2;
constexpr unsigned long kCkrPinLocked = 0xA4;
constexpr unsigned long kCkrDeviceRemoved = 0x32;
constexpr unsigned long kCkrTokenNotPresent = 0xE0;
constexpr unsigned long kCkrTokenNotRecognized = 0xE1;

// The code of the failure libp11 just reported (its reason is the PKCS#11 return value).
uint32_t LastFailure(uint32_t otherwise) {
  unsigned long reason = ERR_GET_REASON(ERR_peek_last_error());
  ERR_clear_error();
  switch (reason) {
    case kCkrPinIncorrect:
    case kCkrPinInvalid:
    case kCkrPinLenRange: return kWrongPin;
    case kCkrPinLocked: return kPinBlocked;
    case kCkrDeviceRemoved:
    case kCkrTokenNotPresent:
    case kCkrTokenNotRecognized: return kTokenNotPresent;
    default: return otherwise;
  }
}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string IdOf(const unsigned char* id, size_t len) {
  return id ? std::string(reinterpret_cast<const char*>(id), len) : std::string();
}

bool LoggedIn(PKCS11_SLOT* slot) {
  int logged = 0;
  bool ok = PKCS11_is_logged_in(slot, 0, &logged) == 0;
  ERR_clear_error();
  return ok && logged;
}

class Module {
 public:
  // A module another account could replace is never loaded: it would run as this process.
  explicit Module(const std::string& path) : ctx_(PKCS11_CTX_new()) {
    if (ctx_ && orvo::rtl::MotivoCodigoNaoConfiavel(path).empty() && PKCS11_CTX_load(ctx_, path.c_str()) == 0) {
      loaded_ = PKCS11_enumerate_slots(ctx_, &slots_, &count_) == 0;
      if (!loaded_) PKCS11_CTX_unload(ctx_);
    }
    ERR_clear_error();
  }
  // Only a module that failed to load is ever destroyed (see ModuleFor).
  ~Module() {
    if (slots_) PKCS11_release_all_slots(ctx_, slots_, count_);
    if (loaded_) PKCS11_CTX_unload(ctx_);
    if (ctx_) PKCS11_CTX_free(ctx_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool loaded() const { return loaded_; }
  std::mutex& mutex() { return mutex_; }

  // Reads the slot list again, so that a token plugged in since the last look is seen. Releasing
  // the old list closes its sessions and invalidates the key handles made from it, so this waits
  // while a token's session is open or a key handle is still held.
  void Refresh() {
    if (*handles_ > 0) return;
    for (unsigned i = 0; i < count_; ++i)
      if (slots_[i].token && LoggedIn(&slots_[i])) return;
    if (slots_) PKCS11_release_all_slots(ctx_, slots_, count_);
    slots_ = nullptr;
    count_ = 0;
    if (PKCS11_enumerate_slots(ctx_, &slots_, &count_) != 0) {
      slots_ = nullptr;
      count_ = 0;
    }
    ERR_clear_error();
  }
  unsigned count() const { return count_; }
  PKCS11_SLOT* slot(unsigned i) const { return &slots_[i]; }
  PKCS11_SLOT* SlotOf(const std::string& serial) const {
    for (unsigned i = 0; i < count_; ++i) {
      PKCS11_TOKEN* t = slots_[i].token;
      if (t && t->initialized && Trimmed(t->serialnr) == serial) return &slots_[i];
    }
    return nullptr;
  }
  // A shared handle to a key of this module's tokens, counted while it lives.
  KeyPtr Handle(EVP_PKEY* key) {
    ++*handles_;
    return KeyPtr(key, [handles = handles_](EVP_PKEY* k) {
      KeyFree()(k);
      --*handles;
    });
  }

 private:
  PKCS11_CTX* ctx_ = nullptr;
  PKCS11_SLOT* slots_ = nullptr;
  unsigned count_ = 0;
  bool loaded_ = false;
  std::mutex mutex_;
  std::shared_ptr<std::atomic<int>> handles_ = std::make_shared<std::atomic<int>>(0);
};

// The loaded module, or null when it cannot be loaded (tried again on the next call).
Module* ModuleFor(const std::string& path) {
  static std::mutex mutex;
  // Modules stay loaded until the process ends and are never finalised from here: at exit the
  // modules' own clean-up runs in an order this program does not control.
  static auto& modules = *std::make_unique<std::map<std::string, std::unique_ptr<Module>>>().release();
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<Module>& m = modules[path];
  if (!m) m = std::make_unique<Module>(path);
  if (m->loaded()) return m.get();
  modules.erase(path);
  return nullptr;
}

}  // namespace

uint32_t ListCertificates(const std::string& module, std::vector<TokenCertificate>& certificates) {
  Module* m = ModuleFor(module);
  if (!m) return kKeysetNotDefined;
  std::lock_guard<std::mutex> lock(m->mutex());
  m->Refresh();
  for (unsigned i = 0; i < m->count(); ++i) {
    PKCS11_SLOT* slot = m->slot(i);
    if (!slot->token || !slot->token->initialized) continue;
    PKCS11_CERT* certs = nullptr;
    unsigned n = 0;
    if (PKCS11_enumerate_certs(slot->token, &certs, &n) != 0) {
      ERR_clear_error();
      continue;
    }
    for (unsigned j = 0; j < n; ++j) {
      if (!certs[j].x509 || X509_up_ref(certs[j].x509) != 1) continue;
      certificates.push_back({X509Ptr(certs[j].x509, X509Free()), Trimmed(slot->token->serialnr),
                              IdOf(certs[j].id, certs[j].id_len)});
    }
  }
  return 0;
}

uint32_t Login(const std::string& module, const std::string& token_serial, const std::string& pin) {
  Module* m = ModuleFor(module);
  if (!m) return kKeysetNotDefined;
  std::lock_guard<std::mutex> lock(m->mutex());
  PKCS11_SLOT* slot = m->SlotOf(token_serial);
  if (!slot) return kTokenNotPresent;
  if (pin.empty()) {
    if (LoggedIn(slot) && PKCS11_logout(slot) != 0) return LastFailure(kBadKeyset);
    return 0;
  }
  if (LoggedIn(slot)) return 0;
  if (PKCS11_open_session(slot, 0) != 0 || PKCS11_login(slot, 0, pin.c_str()) != 0) return LastFailure(kBadKeyset);
  return 0;
}

uint32_t PrivateKey(const std::string& module, const std::string& token_serial, const std::string& id, KeyPtr& key) {
  Module* m = ModuleFor(module);
  if (!m) return kKeysetNotDefined;
  std::lock_guard<std::mutex> lock(m->mutex());
  PKCS11_SLOT* slot = m->SlotOf(token_serial);
  if (!slot) return kTokenNotPresent;
  if (slot->token->loginRequired && !LoggedIn(slot)) return kNotAuthenticated;
  PKCS11_KEY* keys = nullptr;
  unsigned n = 0;
  if (PKCS11_enumerate_keys(slot->token, &keys, &n) != 0) return LastFailure(kBadKeyset);
  for (unsigned i = 0; i < n; ++i) {
    if (IdOf(keys[i].id, keys[i].id_len) != id) continue;
    // A handle whose every private operation is done by the token; a new reference each time.
    EVP_PKEY* k = PKCS11_get_private_key(&keys[i]);
    if (!k) return LastFailure(kKeysetEntryBad);
    key = m->Handle(k);
    return 0;
  }
  return kBadKeyset;
}

}  // namespace orvo::certstore::pkcs11
