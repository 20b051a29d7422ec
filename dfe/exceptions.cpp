#include "dfe/exceptions.h"

namespace orvo::dfe {

EOrvoDFeException::EOrvoDFeException(const std::string& Msg) : foundation::EOrvoException(Msg) {}

EOrvoDFeException::EOrvoDFeException(const std::string& Msg, int /*Dummy*/)
    : foundation::EOrvoException(Msg) {}

// Defined here so the class's type information lives in one object file.
EOrvoDFeException::~EOrvoDFeException() = default;

}  // namespace orvo::dfe
