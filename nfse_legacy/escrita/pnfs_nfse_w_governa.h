// nfse_legacy/escrita/pnfs_nfse_w_governa.h — the writer of the Governa layout: one note as a whole
// "LoteRps" (the provider's header fields and one RPS with its items), short element names and
// amounts with a decimal comma.
//
// A note with a collection regime writes the regime, the collection form, the competence and the
// place of service; a note without one writes the taxation form "11" and its collection type
// instead. The NFS-e emission date is always an empty required element, so every run carries its
// "Nenhum valor informado" alert and GerarXml answers false; the XML is complete and the caller
// keeps it. The group elements and the header fields carry Prefixo4, the fields inside the RPS
// and its items Prefixo3.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Governa : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Governa"; }
  // The digits of NFSe.InfID.ID (which this writer does not set) followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarInfRps();
  void GerarItensRps();
};

}  // namespace orvo::nfse_legacy
