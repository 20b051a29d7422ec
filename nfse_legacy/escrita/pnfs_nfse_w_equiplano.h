// nfse_legacy/escrita/pnfs_nfse_w_equiplano.h — the writer of the Equiplano layout: one RPS as the
// "rps" element (identification, an optional taker, the list of services with the service-list
// code split into item and sub-item numbers, the totals and the federal retentions), every
// element in the configured Prefixo4.
//
// A note of at most one service item is written as one service from the note's totals; a note of
// more, one service per item. A service code without an item and a sub-item number is an alert
// ("Código de serviço inválido: <code>") with both numbers written empty, never a stop. The six
// rates are written with two decimals against the layout's size of one to two digits, so each adds
// a size alert: the XML is complete and the caller keeps it with the alerts.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Equiplano : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Equiplano"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarTomador();
  void GerarListaServicos();
  void GerarValoresRetencoes();
};

}  // namespace orvo::nfse_legacy
