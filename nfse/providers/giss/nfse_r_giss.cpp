// nfse/providers/giss/nfse_r_giss.cpp — the groups Giss adds to the ABRASF 2.0x NFS-e and RPS.
#include "nfse/providers/giss/nfse_r_giss.h"

#include "nfse/codes/pais_moeda.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"

namespace orvo::nfse {

namespace {

// A text that is no code gives the enumeration's first value.
template <class F>
auto CodigoGiss(F AConverter, const std::string& ATexto) {
  bool ok = false;
  return AConverter(ok, ATexto);
}

}  // namespace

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

void TNFSeR_Giss204::ExtrairTribMun(TNode ANode) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  TtribMun& t = v.tribMun;
  t.tribISSQN = CodigoGiss(StrParatribISSQN, Texto(ANode, "tribISSQN"));
  t.cPaisResult = SiglaPaisParaCodigoBacen(Texto(ANode, "cPaisResult"));
  if (TNode bm = Filho(ANode, "BM")) {
    t.nBM = Texto(bm, "nBM");
    t.vRedBCBM = Decimal(bm, "vRedBCBM");
    t.pRedBCBM = Decimal(bm, "pRedBCBM");
  }
  if (TNode susp = Filho(ANode, "exigSusp")) {
    t.tpSusp = CodigoGiss(StrParatpSusp, Texto(susp, "tpSusp"));
    t.nProcesso = Texto(susp, "nProcesso");
  }
  t.tpImunidade = CodigoGiss(StrParatpImunidade, Texto(ANode, "tpImunidade"));
  t.tpRetISSQN = CodigoGiss(StrParatpRetISSQN, Texto(ANode, "tpRetISSQN"));
  t.pAliq = Decimal(ANode, "pAliq");
  if (t.tpRetISSQN == TtpRetISSQN::trNaoRetido) {
    v.IssRetido = TnfseSituacaoTributaria::stNormal;
    v.ValorIssRetido = 0;
    return;
  }
  // The NFS-e's ISS: the national group's when it came, else the one of "ValoresNfse" (an
  // ABRASF NFS-e carries it there).
  v.IssRetido = TnfseSituacaoTributaria::stRetencao;
  v.ValorIssRetido = NFSe->infNFSe.valores.ValorIss > 0 ? NFSe->infNFSe.valores.ValorIss : NFSe->ValoresNfse.ValorIss;
}

void TNFSeR_Giss204::ExtrairTribFed(TNode ANode) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  TtribFed& t = v.tribFed;
  if (TNode pis = Filho(ANode, "piscofins")) {
    t.CST = CodigoGiss(StrParaCST, Texto(pis, "CST"));
    t.vBCPisCofins = Decimal(pis, "vBCPisCofins");
    t.pAliqPis = Decimal(pis, "pAliqPis");
    t.pAliqCofins = Decimal(pis, "pAliqCofins");
    t.vPis = Decimal(pis, "vPis");
    t.vCofins = Decimal(pis, "vCofins");
    t.tpRetPisCofins = CodigoGiss(StrParatpRetPisCofins, Texto(pis, "tpRetPisCofins"));
    v.ValorPis = t.vPis;
    v.ValorCofins = t.vCofins;
  }
  // Each retention, and the note's value it also is when above zero.
  const struct {
    const char* tag;
    double TtribFed::* retido;
    double TValores::* valor;
  } retencoes[] = {{"vRetCP", &TtribFed::vRetCP, &TValores::ValorInss},
                   {"vRetIRRF", &TtribFed::vRetIRRF, &TValores::ValorIr},
                   {"vRetCSLL", &TtribFed::vRetCSLL, &TValores::ValorCsll}};
  for (const auto& r : retencoes) {
    t.*r.retido = Decimal(ANode, r.tag);
    if (t.*r.retido > 0) v.*r.valor = t.*r.retido;
  }
}

void TNFSeR_Giss204::ExtrairTotTrib(TNode ANode) {
  if (!ANode) return;
  TtotTrib& t = NFSe->Servico.Valores.totTrib;
  if (TNode val = Filho(ANode, "vTotTrib")) {
    t.vTotTribFed = Decimal(val, "vTotTribFed");
    t.vTotTribEst = Decimal(val, "vTotTribEst");
    t.vTotTribMun = Decimal(val, "vTotTribMun");
  }
  if (TNode per = Filho(ANode, "pTotTrib")) {
    t.pTotTribFed = Decimal(per, "pTotTribFed");
    t.pTotTribEst = Decimal(per, "pTotTribEst");
    t.pTotTribMun = Decimal(per, "pTotTribMun");
  }
  const std::string indicador = Texto(ANode, "indTotTrib");
  t.indTotTrib = CodigoGiss(StrParaindTotTrib, indicador.empty() ? std::string("1") : indicador);
  t.pTotTribSN = Decimal(ANode, "pTotTribSN");
}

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
