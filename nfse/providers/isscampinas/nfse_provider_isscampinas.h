// nfse/providers/isscampinas/nfse_provider_isscampinas.h — the ISSCampinas provider: ISSDSF's
// with the city's differences. Its signed text takes the RPS taxation type (not the service's
// taxation) and puts the taker's kind ("1" CPF, "2" CNPJ, "3" other) before the taker's document,
// 95 characters in the usual case; its deduction types keep the common codes; the batch header's
// "transacao" is the note list's flag.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/providers/issdsf/nfse_provider_issdsf.h"

namespace orvo::nfse {

// The city's client: ISSDSF's operations and clean-up.
using TOrvoNFSeXWebserviceISSCampinas = TOrvoNFSeXWebserviceISSDSF;

class TOrvoNFSeProviderISSCampinas : public TOrvoNFSeProviderISSDSF {
 public:
  using TOrvoNFSeProviderISSDSF::TOrvoNFSeProviderISSDSF;

  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;
  std::string TextoAssinadoRps(const TNFSe& ANFSe) override;

 protected:
  bool TransacaoDoLote() override;
};

}  // namespace orvo::nfse
