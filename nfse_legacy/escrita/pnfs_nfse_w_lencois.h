// nfse_legacy/escrita/pnfs_nfse_w_lencois.h — the writer of the Lencois layout: one note as the
// "Nota" element (version, the provider's registration, number and date, the taker or an empty
// taker element, the place and description of the service, its values and withheld taxes, and the
// tax collected outside the municipality when there is one).
//
// The namespace is URL followed by the send-service schema (ServicoEnviar, with a "/" between them
// when URL lacks one); Prefixo4 goes on every element, the root's included, and the root declares
// it. Each run rebuilds DefTipos, Atributo and NFSe.InfID.ID.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Lencois : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Lencois"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarTomador();
  void GerarValores();
};

}  // namespace orvo::nfse_legacy
