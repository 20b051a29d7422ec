// nfse_legacy/escrita/pnfs_nfse_w_sigiss.h — the writer of the SigISS layout: one note as the
// "GerarNota" element with the provider's access data and the flat "DescricaoRps" group, amounts
// with a decimal comma.
//
// The provider's fields open DescricaoRps, the operation's one part, in every municipality; the
// municipality 3127701 takes CR LF for the line breaks inside values, every other one the
// provider's line-break marker. The provider's password travels in the RPS as the layout requires,
// but never in an alert line.
#pragma once
#include <string>
#include <string_view>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_SigISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SigISS"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarCamposPrestador();
  void GerarDescricaoRps();
  std::string TipoTomador() const;
};

}  // namespace orvo::nfse_legacy
