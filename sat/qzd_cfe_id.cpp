#include "sat/qzd_cfe_id.h"

namespace orvo::sat {

std::string IdDoCFe(const std::string& ID) {
  const bool chave = !ID.empty() && ID.find_first_not_of("0123456789") == std::string::npos;
  return chave ? "CFe" + ID : ID;
}

dfe::qzd::TSignature AssinaturaDoSAT() {
  dfe::qzd::TSignature s;
  s.UsarSha256();
  return s;
}

}  // namespace orvo::sat
