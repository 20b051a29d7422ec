// platform/rtl/exceptions.h — the run-time library's own exception classes.
#pragma once
#include <stdexcept>
#include <string>

namespace orvo::rtl {

// A text that does not convert to the number, date or time asked for.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stream or a list handed to a loader that cannot serve as its source.
class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read past the end of a stream ("Stream read error").
class EReadError : public std::runtime_error {
 public:
  EReadError() : std::runtime_error("Stream read error") {}
  using std::runtime_error::runtime_error;
};

// The silent exception: it ends an operation without an error message for the user.
class EAbort : public std::runtime_error {
 public:
  EAbort() : std::runtime_error("Operation aborted") {}
  using std::runtime_error::runtime_error;
};

// A list index outside the list ("List index out of bounds (5)").
class EListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  static EListError IndexOutOfBounds(long long index) {
    return EListError("List index out of bounds (" + std::to_string(index) + ")");
  }
};

// A file that cannot be opened for reading ("Não foi possível abrir o arquivo "name": reason").
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be created or written ("Não foi possível criar o arquivo "name": reason").
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvo::rtl
