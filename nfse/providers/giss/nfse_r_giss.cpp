// nfse/providers/giss/nfse_r_giss.cpp — the groups Giss adds to the ABRASF 2.0x NFS-e and RPS.
#include "nfse/providers/giss/nfse_r_giss.h"

#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {
namespace {

using LeitorGiss = TNFSeR_ABRASFv2;
using TNode = LeitorGiss::TNode;

// "tribMun", "tribFed" and "totTrib" of the group, each when present. The ISS retained is the
// NFS-e's: the national group's when it came, else the one of "ValoresNfse" (where an ABRASF NFS-e
// carries it); each federal amount retained above zero also becomes the note's value; an absent or
// empty "indTotTrib" reads as "1".
void ExtrairTribValores(LeitorGiss& l, TNode ANode) {
  if (!ANode) return;
  const TNFSe& n = *l.NFSe;
  l.LerGrupoTribMun(l.Filho(ANode, "tribMun"), n.infNFSe.valores.ValorIss > 0 ? n.infNFSe.valores.ValorIss
                                                                              : n.ValoresNfse.ValorIss);
  l.LerGrupoTribFed(l.Filho(ANode, "tribFed"), true);
  l.LerGrupoTotTrib(l.Filho(ANode, "totTrib"));
}

// The values with Giss's foreign-trade section before them, the federal taxes and the approximate
// taxes after; the indicator and the Simples Nacional percentage are read too (the shared rows only
// write them), an absent indicator being "0".
void LerSecaoValoresGiss(LeitorGiss& l, const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *l.NFSe;
  ini::LerSecaoDoIniSeHouver(AINIRec, "ComercioExterior", ini::CamposComercioExterior(n));
  l.LerSecaoValores(AINIRec);
  ini::LerSecaoDoIniSeHouver(AINIRec, "tribFederal", ini::CamposTribFederal(n));
  TtotTrib& t = n.Servico.Valores.totTrib;
  ini::Campos totTrib = ini::CamposTotTrib(n);
  totTrib.push_back(ini::Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, "0",
                                ini::Lado::Leitura));
  totTrib.push_back(ini::Numero("pTotTribSN", t.pTotTribSN, ini::Lado::Leitura));
  ini::LerSecaoDoIniSeHouver(AINIRec, "totTrib", totTrib);
}

}  // namespace

void AjustarLeituraGiss204(TNFSeR_ABRASFv2& ALeitor) {
  ALeitor.CamposServico.TrocarLeitura("CodigoPais", [](LeitorGiss& l, TNode g) {
    l.NFSe->Servico.CodigoPais = CodigoISOPaisParaCodigoBacen(l.Inteiro(g, "CodigoPais"));
  });
  ALeitor.CamposEnderecoTomador.TrocarLeitura("CodigoPais", [](LeitorGiss& l, TNode g) {
    l.NFSe->Tomador.Endereco.CodigoPais = CodigoISOPaisParaCodigoBacen(l.Inteiro(g, "CodigoPais"));
  });
  ALeitor.CamposValores.Acrescentar(
      {.Chave = "trib", .Ler = [](LeitorGiss& l, TNode g) { ExtrairTribValores(l, l.Filho(g, "trib")); }});
  ALeitor.CamposValores.Acrescentar({.Chave = "IBSCBS", .Ler = [](LeitorGiss& l, TNode g) {
                                       l.ExtrairIBSCBS(l.Filho(g, "IBSCBS"), l.NFSe->IBSCBS);
                                     }});
  ALeitor.SecoesIni.TrocarLeitura("Valores", &LerSecaoValoresGiss);
}

}  // namespace orvo::nfse
