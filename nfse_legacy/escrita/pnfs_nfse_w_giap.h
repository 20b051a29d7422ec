// nfse_legacy/escrita/pnfs_nfse_w_giap.h — the writer of the Giap layout: one note as the
// "notaFiscal" element with the provider's data (and, for a note already issued, its number, check
// code and link), the provider's address, the taker and the service detail with one item built
// from the note's service; amounts with a decimal point, dates day/month/year.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Giap : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Giap"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarDadosPrestador();
  void GerarDadosServico();
  void GerarDadosTomador();
  void GerarDetalheServico();
};

}  // namespace orvo::nfse_legacy
