// nfse_legacy/escrita/pnfs_nfse_w_egoverneiss.h — the writer of the e-Governe ISS layout: one note
// as the flat "rgm:NotaFiscal" element, its fields in the prefix "rgm1:" and the taker's in
// "rgm2:" (the message that carries the note binds the prefixes; the writer declares none).
//
// The taker's CNPJ and CPF are chosen by the document's stored length (fewer than 12 characters:
// CPF), and the other one is written empty; both are required by the layout, so a note with a
// taker always carries one "Nenhum valor informado" alert and GerarXml answers false. The XML is
// complete either way and the caller keeps it.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_EGoverneISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_EGoverneISS"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarTomador();
};

}  // namespace orvo::nfse_legacy
