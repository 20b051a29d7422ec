#include "nfe/nfe_exceptions.h"

namespace orvo::nfe {

// Defined here so the class's type information lives in one object file.
EOrvoNFeException::~EOrvoNFeException() = default;

}  // namespace orvo::nfe
