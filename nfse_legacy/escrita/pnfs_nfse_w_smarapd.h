// nfse_legacy/escrita/pnfs_nfse_w_smarapd.h — the writer of the SMARAPD layout: one RPS as the
// flat record "nfd" inside the root "tbnfd" (Prefixo4 on the root only), lower-case field
// elements, the instalments ("tbfatura") and the services ("tbservico") repeated, amounts with a
// decimal comma and dates day/month/year.
//
// The layout writes three fields always empty with a minimum length of 1 and sizes six amounts
// to two characters, so every RPS carries those alerts and GerarXml answers false; the record is
// complete and the caller keeps it with the alerts.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_SMARAPD : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_SMARAPD"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarRegistro();
  void GerarTomador();
  void GerarFaturas();
  void GerarServicos();
};

}  // namespace orvo::nfse_legacy
