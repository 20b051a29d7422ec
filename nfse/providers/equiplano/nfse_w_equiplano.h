// nfse/providers/equiplano/nfse_w_equiplano.h — the Equiplano RPS document "rps": the RPS's own
// fields, the taker (only with a document and a name), one "servico" from the note's totals or one
// per item when the note has two or more, the withholdings and, with a tax classification, the
// tax-reform group.
//
// The service code splits into item and sub-item ("07.02" gives 7 and 2, "14.01" 14 and 1); a
// national service code replaces both by "nrServico" and "cdNbs". A code of a single digit (below
// 10) has no sub-item: it is written with sub-item 0 and an alert, and the document is still
// written.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Equiplano : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  TNode GravarTomador();
  TNode GravarDocumento();
  TNode GravarListaServicos();
  // The item and sub-item of a service code (see the header's comment).
  void SepararItemServico(const std::string& ACodigo, int& AItem, int& ASubItem);
  // One "servico": the whole note when AIndice is below 0, else the item AIndice.
  TNode GravarServico(int AIndice);
  TNode GravarDeducao();
  TNode GravarRetencoes();
  TNode GravarIbsCbs();
};

}  // namespace orvo::nfse
