// nfse/abrasf/nfse_provider_abrasf_v2_municipal_test_support.h — what the tests and the benchmark
// of the ABRASF 2.0x provider share: a municipal provider's shape (the layout's writer and reader,
// the client given by the subclass).
#pragma once
#include <memory>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse::teste {

class TProvedorAbrasf2SoEmissao : public TOrvoNFSeProviderABRASFv2 {
 public:
  using TOrvoNFSeProviderABRASFv2::TOrvoNFSeProviderABRASFv2;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override {
    auto escritor = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*this);
    escritor->NFSe = &ANFSe;
    return escritor;
  }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override {
    auto leitor = std::make_unique<TNFSeR_ABRASFv2>(*this);
    leitor->NFSe = &ANFSe;
    return leitor;
  }
};

}  // namespace orvo::nfse::teste
