// dfe/exceptions.h — the exception family of the fiscal-document core. Each document
// family derives its own exception from EOrvoDFeException, so one handler for it catches
// the failures of every family. The message text is the whole payload.
#pragma once
#include <string>

#include "foundation/base.h"

namespace orvo::dfe {

// Any failure of the core: configuration, service look-up, saving, e-mail, transmission,
// reply handling.
class EOrvoDFeException : public foundation::EOrvoException {
 public:
  // Create: the exception with the message.
  explicit EOrvoDFeException(const std::string& Msg);
  // CreateDef: the exception with the message; the integer is ignored.
  EOrvoDFeException(const std::string& Msg, int Dummy);
  ~EOrvoDFeException() override;
};

// The loaded certificate does not let its private key be exported or used.
class EOrvoDFeExceptionNoPrivateKey : public EOrvoDFeException {
 public:
  using EOrvoDFeException::EOrvoDFeException;
};

// The transport timed out while sending.
class EOrvoDFeExceptionTimeOut : public EOrvoDFeException {
 public:
  using EOrvoDFeException::EOrvoDFeException;
};

}  // namespace orvo::dfe
