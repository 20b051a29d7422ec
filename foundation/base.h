// foundation/base.h — the classes every component and document model builds on.
#pragma once
#include <stdexcept>
#include <string>

namespace orvo::foundation {

// Base exception of the components; messages are the Portuguese texts shown to the user.
class EOrvoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored or read value that fits no value of an enumeration.
class EOrvoConversaoEnumeradoException : public EOrvoException {
 public:
  using EOrvoException::EOrvoException;
};

}  // namespace orvo::foundation
