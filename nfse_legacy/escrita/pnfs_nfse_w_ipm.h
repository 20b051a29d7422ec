// nfse_legacy/escrita/pnfs_nfse_w_ipm.h — the writer of the IPM layout: one note as the "nfse"
// element (identified by the attribute the provider file names in Identificador) with the test
// flag, the RPS, the note's values, the provider, the taker, one "lista" per service item and the
// payment terms; lower-case names without namespace or prefix, amounts with a decimal comma.
// A cancelled note (srCancelado) opens its values with its situation and number and carries
// neither the address flag of the taker nor the payment terms.
//
// A provider file without Identificador would leave the root's attribute without a name: the
// writer then writes no attribute and raises an alert instead.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_IPM : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_IPM"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

  // Kept for the callers that set them; the layout does not write them.
  std::string Situacao;
  std::string TipoRecolhimento;
  bool Homologacao = false;

 private:
  void GerarRps();
  void GerarValoresNota();
  void GerarPrestador();
  void GerarTomador();
  void GerarItens();
  void GerarFormaPagamento();
};

}  // namespace orvo::nfse_legacy
