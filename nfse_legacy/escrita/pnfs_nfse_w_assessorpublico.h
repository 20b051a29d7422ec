// nfse_legacy/escrita/pnfs_nfse_w_assessorpublico.h — the writer of the Assessor Público layout:
// one note as the flat "NOTA" record with upper-case field names and its list of services.
//
// The layout sizes every field to one character (two for amounts), so nearly every value raises a
// size alert and GerarXml answers false for practically every note; the record is complete and
// the caller keeps it with the alerts. Every element carries Prefixo4.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_AssesorPublico : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_AssesorPublico"; }
  // The digits of NFSe.InfID.ID (which this writer does not set) followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarServicos();
};

}  // namespace orvo::nfse_legacy
