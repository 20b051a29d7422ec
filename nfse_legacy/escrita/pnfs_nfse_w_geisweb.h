// nfse_legacy/escrita/pnfs_nfse_w_geisweb.h — the writer of the GeisWeb layout: one RPS as the
// "Rps" element in the provider's batch namespace (number, issue date, the service with its values,
// the provider, the taker, the generating municipality and the other federal taxes).
//
// Rps, its identification, its date and the Servico element carry Prefixo4; everything inside
// Servico and every group after it carries Prefixo3. Every field is required; documents are written
// as stored (punctuation included), so a formatted one may raise a size alert.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_GeisWeb : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_GeisWeb"; }
  // The digits of NFSe.InfID.ID (which this writer does not set) followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarServico();
  void GerarPrestadorServico();
  void GerarTomadorServico();
  void GerarOrgaoGeradorEOutrosImpostos();
};

}  // namespace orvo::nfse_legacy
