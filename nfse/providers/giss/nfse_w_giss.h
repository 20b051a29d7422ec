// nfse/providers/giss/nfse_w_giss.h — the Giss RPS writer: the ABRASF 2.0x RPS with Giss's
// options (the taker group named "TomadorServico", the description and the municipality in their
// second places), the foreign-trade group "comExt" at the end of "Servico", the groups "trib" and
// "IBSCBS" at the end of "Valores", the foreign address completed with postal code, city and
// province, and the country codes written as ISO 3166 numeric codes (Brazil, BACEN 1058, as
// "0076").
//
// The INI form is the shared one: it already writes the foreign-trade, federal-tax, total-tax and
// IBS/CBS sections.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

// Whether the note has IBS/CBS data to write: a destination name, a property's "cCIB", CEP or
// foreign postal code, or an IBS/CBS CST.
bool TemGrupoIBSCBS(const TNFSe& ANFSe);

class TNFSeW_Giss204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

  // The family's options, then Giss's: "Servico" closed by "comExt" when the amount in the
  // foreign currency is above zero, "Valores" by "trib" and "IBSCBS" when the note has their data.
  void AjustarOpcoesGravacao() override;
  // The base's "valores", then "cLocalidadeIncid", "pRedutor" and "vBC" of the NFS-e's IBS/CBS.
  TNode GravarValoresIBSCBS(const Tvalorestrib& Valores) override;
  // The base's group, then "cEndPost", "xCidade" and "xEstProvReg" when the taker has a CEP.
  TNode GravarEnderecoExterior() override;
  TNode GravarCodigoPaisServico() override;
  TNode GravarCodigoPaisEndereco() override;
  TNode GravarCodigoPaisExterior() override;

  TNode GravarComExt();
  TNode GravarTrib();
  TNode GravarTribFed();
  TNode GravarPisCofins();
  TNode GravarTotTrib();
};

}  // namespace orvo::nfse
