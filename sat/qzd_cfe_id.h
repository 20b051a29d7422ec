// sat/qzd_cfe_id.h — how a CF-e and its cancellation name themselves in XML: the Id with its
// "CFe" prefix and the signature algorithms of the SAT.
#pragma once
#include <string>

#include "dfe/xml/qzd_signature.h"

namespace orvo::sat {

// The Id a CF-e or its cancellation is written with: "CFe" followed by the key's digits (the
// model holds the digits alone); an Id that already carries the prefix, or holds anything but
// digits, stays as it is.
std::string IdDoCFe(const std::string& ID);
// The signature of a CF-e made here: RSA-SHA256 and SHA-256, as the SAT signs.
dfe::qzd::TSignature AssinaturaDoSAT();

}  // namespace orvo::sat
