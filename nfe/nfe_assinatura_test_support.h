// nfe/nfe_assinatura_test_support.h — signing in the NF-e tests: the shared signing kit of the
// families (tests/support/dfe/signing.h) with the NF-e namespace.
#pragma once
#include <filesystem>
#include <string>

#include "tests/support/dfe/signing.h"

namespace orvo::nfe::teste {

using orvo::testing::PrepararAssinaturaDeTeste;

// xmlsec1's verdict on the signed file `arquivo`, whose signature covers the element `elemento`
// (infNFe, infEvento, infInut...) of the NF-e namespace.
inline orvo::testing::CommandResult VerificarAssinaturaComXmlsec(const std::filesystem::path& arquivo,
                                                                 const std::string& elemento) {
  return orvo::testing::VerificarAssinaturaComXmlsec(arquivo, "nfe", elemento);
}

}  // namespace orvo::nfe::teste
