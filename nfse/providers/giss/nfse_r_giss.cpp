// nfse/providers/giss/nfse_r_giss.cpp — the groups Giss adds to the ABRASF 2.0x NFS-e and RPS.
#include "nfse/providers/giss/nfse_r_giss.h"

#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {

int TNFSeR_Giss204::ExtrairCodigoPaisServico(TNode ANode) {
  return CodigoISOPaisParaCodigoBacen(Inteiro(ANode, "CodigoPais"));
}

int TNFSeR_Giss204::ExtrairCodigoPaisEndereco(TNode ANode) {
  return CodigoISOPaisParaCodigoBacen(Inteiro(ANode, "CodigoPais"));
}

void TNFSeR_Giss204::ExtrairValores(TNode ANode) {
  TNFSeR_ABRASFv2::ExtrairValores(ANode);
  TNode valores = Filho(ANode, "Valores");
  if (!valores) return;
  ExtrairTribValores(Filho(valores, "trib"));
  ExtrairIBSCBS(Filho(valores, "IBSCBS"), NFSe->IBSCBS);
}

void TNFSeR_Giss204::ExtrairTribValores(TNode ANode) {
  if (!ANode) return;
  ExtrairTribMun(Filho(ANode, "tribMun"));
  ExtrairTribFed(Filho(ANode, "tribFed"));
  ExtrairTotTrib(Filho(ANode, "totTrib"));
}

// The ISS retained is the NFS-e's: the national group's when it came, else the one of
// "ValoresNfse" (where an ABRASF NFS-e carries it).
void TNFSeR_Giss204::ExtrairTribMun(TNode ANode) {
  const double iss = NFSe->infNFSe.valores.ValorIss > 0 ? NFSe->infNFSe.valores.ValorIss : NFSe->ValoresNfse.ValorIss;
  LerGrupoTribMun(ANode, iss);
}

void TNFSeR_Giss204::ExtrairTribFed(TNode ANode) { LerGrupoTribFed(ANode, true); }

void TNFSeR_Giss204::ExtrairTotTrib(TNode ANode) { LerGrupoTotTrib(ANode); }

void TNFSeR_Giss204::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  ini::LerSecaoDoIniSeHouver(AINIRec, "ComercioExterior", ini::CamposComercioExterior(*NFSe));
  TNFSeR_ABRASFv2::LerSecaoValores(AINIRec);
  ini::LerSecaoDoIniSeHouver(AINIRec, "tribFederal", ini::CamposTribFederal(*NFSe));
  // The indicator and the Simples Nacional percentage are read too (the shared rows only write
  // them); an absent indicator is "0".
  TtotTrib& t = NFSe->Servico.Valores.totTrib;
  ini::Campos totTrib = ini::CamposTotTrib(*NFSe);
  totTrib.push_back(ini::Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, "0",
                                ini::Lado::Leitura));
  totTrib.push_back(ini::Numero("pTotTribSN", t.pTotTribSN, ini::Lado::Leitura));
  ini::LerSecaoDoIniSeHouver(AINIRec, "totTrib", totTrib);
}

}  // namespace orvo::nfse
