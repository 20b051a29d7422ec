// nfse/providers/giss/nfse_r_giss.cpp — the groups Giss adds to the ABRASF 2.0x NFS-e and RPS.
#include "nfse/providers/giss/nfse_r_giss.h"

#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {

TNFSeR_Giss204::TNFSeR_Giss204(IOrvoNFSeXProvider& AOwner) : TNFSeR_ABRASFv2(AOwner) {
  using L = TNFSeR_ABRASFv2;
  CamposServico.TrocarLeitura("CodigoPais", [](L& l, TNode g) {
    l.NFSe->Servico.CodigoPais = CodigoISOPaisParaCodigoBacen(l.Inteiro(g, "CodigoPais"));
  });
  CamposEnderecoTomador.TrocarLeitura("CodigoPais", [](L& l, TNode g) {
    l.NFSe->Tomador.Endereco.CodigoPais = CodigoISOPaisParaCodigoBacen(l.Inteiro(g, "CodigoPais"));
  });
  // The fields of Giss's own are read by this class (the list is this reader's).
  CamposValores.Acrescentar({.Chave = "trib", .Ler = [](L& l, TNode g) {
                               static_cast<TNFSeR_Giss204&>(l).ExtrairTribValores(l.Filho(g, "trib"));
                             }});
  CamposValores.Acrescentar({.Chave = "IBSCBS", .Ler = [](L& l, TNode g) {
                               l.ExtrairIBSCBS(l.Filho(g, "IBSCBS"), l.NFSe->IBSCBS);
                             }});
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
