// nfe/nfe_assinatura_test_support.h — signing in the NF-e tests: the shared signing set-up of
// dfe/security/dfe_assinatura_test_support.h, with xmlsec1's check bound to the NF-e namespace.
#pragma once
#include <filesystem>
#include <string>

#include "dfe/security/dfe_assinatura_test_support.h"

namespace orvo::nfe::teste {

using dfe::teste::PrepararAssinaturaDeTeste;

// xmlsec1's verdict on the signed file `arquivo`, whose signature covers the element `elemento`
// (infNFe, infEvento, infInut...) of the NF-e namespace.
inline testing::CommandResult VerificarAssinaturaComXmlsec(const std::filesystem::path& arquivo,
                                                           const std::string& elemento) {
  return dfe::teste::VerificarAssinaturaComXmlsec(arquivo, "http://www.portalfiscal.inf.br/nfe", elemento);
}

}  // namespace orvo::nfe::teste
