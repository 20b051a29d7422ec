// nfse/providers/ginfes/nfse_w_ginfes.h — the Ginfes RPS writer: the ABRASF 1.00 RPS with every
// element under the prefix "ns4" (the root binds it to the types namespace), the six tax values
// always written, the rate divided by 100 unless the municipality says "NaoDividir100", an empty
// "Tomador" for a note without taker; and Ginfes's own groups: the NBS code and the foreign trade
// after the service, the approximate and federal taxes ("trib") and the tax reform (IBS/CBS) after
// the values, the address of a taker abroad ("EnderecoExterior").
//
// A Simples Nacional issuer has "Aliquota" written also at zero; the choice is made for each note
// written, never carried to the next.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  bool GerarXml() override;
  // The layout's GerarXml clears the document and the alerts; the rate's occurrence, the one
  // option a note changes, is given back after each note.
  bool EscreveNotasSeguidas() const override { return true; }
  // The family's options, then Ginfes's: "Servico" closed by "CodigoNbs" and, with an amount in
  // foreign currency, "comExt"; "Valores" closed by "trib" (with a percentage of the approximate
  // taxes) and the IBS/CBS group (when the note holds any of its data); in "Tomador", "Endereco"
  // for a taker in Brazil (country 1058, or none given), "EnderecoExterior" for one abroad with a
  // street, nothing for one abroad without.
  void AjustarOpcoesGravacao() override;
  // The IBS/CBS "valores" followed by "cLocalidadeIncid", "pRedutor" and "vBC" of the NFS-e's group.
  TNode GravarValoresIBSCBS(const Tvalorestrib& Valores) override;

  // Whether the note holds IBS/CBS data of the DPS (recipient name, property CIB or postal codes,
  // a tax situation).
  static bool TemIBSCBS(const TNFSe& ANota);
};

}  // namespace orvo::nfse
