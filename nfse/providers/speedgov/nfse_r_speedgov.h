// nfse/providers/speedgov/nfse_r_speedgov.h — the SpeedGov reader on ABRASF 1.00: the layout's
// reader plus SpeedGov's groups of an NFS-e's "InfNfse" ("DadosDPS", "Destinatario",
// "ControleIBSCBS", "IBSCBS"), found by local name whatever their prefix, each read only when
// present; and the INI keys SpeedGov adds ("cLocEmi" and "verAplic" of "IdentificacaoNFSe",
// "BaseCalculoPisCofins", "CSTPis", "tpRetPisCofins" and "tribISSQN" of "Valores", the section
// "IBSCBSValores").
//
// The codes of "ControleIBSCBS" are strict: a code outside its list raises the conversion's
// message ("Valor string inválido para TfinNFSe: 9"), which a reply's reading records as "X999".
#pragma once

#include "nfse/abrasf/nfse_r_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeR_SpeedGov : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_SpeedGov"; }

  void ExtrairInfNfse(TNode ANode) override;
  void ExtrairDestinatario(TNode ANode) override;
  void LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) override;
  void LerSecaoValores(const rtl::TMemIniFile& AINIRec) override;
  // "IBSCBSValores" when present (the writer puts it there whenever a value is above zero), then
  // the common tax-reform sections.
  void LerSecaoIBSCBSDPS(const rtl::TMemIniFile& AINIRec, TIBSCBSDPS& IBSCBS) override;

 private:
  void ExtrairDadosDPS(TNode ANode);
  void ExtrairControleIBSCBS(TNode ANode);
  void ExtrairGrupoIBSCBS(TNode ANode);
};

}  // namespace orvo::nfse
