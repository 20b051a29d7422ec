// dfe/xml/test_print.h — how the tests of this folder print a Variant in a failure message.
#pragma once
#include <ostream>

#include "platform/rtl/variant.h"

namespace orvo::rtl {

inline void PrintTo(const Variant& v, std::ostream* os) {
  *os << "\"" << VarToStr(v) << "\" (kind " << static_cast<int>(v.Kind()) << ")";
}

}  // namespace orvo::rtl
