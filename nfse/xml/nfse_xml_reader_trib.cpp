// nfse/xml/nfse_xml_reader_trib.cpp — the national taxation groups of a note ("tribMun", "tribFed",
// "totTrib"), read alike by the national layout and the ABRASF members that carry them.
#include "nfse/codes/pais_moeda.h"
#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

void TNFSeRClass::LerGrupoTribMun(TNode ANode, double AValorIss) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  TtribMun& t = v.tribMun;
  t.tribISSQN = LerCodigo(ANode, "tribISSQN", StrParatribISSQN);
  t.cPaisResult = SiglaPaisParaCodigoBacen(Texto(ANode, "cPaisResult"));
  if (TNode bm = Filho(ANode, "BM")) {
    t.nBM = Texto(bm, "nBM");
    t.vRedBCBM = Decimal(bm, "vRedBCBM");
    t.pRedBCBM = Decimal(bm, "pRedBCBM");
  }
  if (TNode susp = Filho(ANode, "exigSusp")) {
    t.tpSusp = LerCodigo(susp, "tpSusp", StrParatpSusp);
    t.nProcesso = Texto(susp, "nProcesso");
  }
  t.tpImunidade = LerCodigo(ANode, "tpImunidade", StrParatpImunidade);
  t.tpRetISSQN = LerCodigo(ANode, "tpRetISSQN", StrParatpRetISSQN);
  t.pAliq = Decimal(ANode, "pAliq");
  const bool retido = t.tpRetISSQN != TtpRetISSQN::trNaoRetido;
  v.IssRetido = retido ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
  v.ValorIssRetido = retido ? AValorIss : 0;
}

void TNFSeRClass::LerGrupoTribFed(TNode ANode, bool ASoAcimaDeZero) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  TtribFed& t = v.tribFed;
  if (TNode pis = Filho(ANode, "piscofins")) {
    t.CST = LerCodigo(pis, "CST", StrParaCST);
    t.vBCPisCofins = Decimal(pis, "vBCPisCofins");
    t.pAliqPis = Decimal(pis, "pAliqPis");
    t.pAliqCofins = Decimal(pis, "pAliqCofins");
    t.vPis = Decimal(pis, "vPis");
    t.vCofins = Decimal(pis, "vCofins");
    t.tpRetPisCofins = LerCodigo(pis, "tpRetPisCofins", StrParatpRetPisCofins);
    v.ValorPis = t.vPis;
    v.ValorCofins = t.vCofins;
  }
  // Each retention and the note's value it also is.
  const struct {
    const char* tag;
    double TtribFed::* retido;
    double TValores::* valor;
  } retencoes[] = {{"vRetCP", &TtribFed::vRetCP, &TValores::ValorInss},
                   {"vRetIRRF", &TtribFed::vRetIRRF, &TValores::ValorIr},
                   {"vRetCSLL", &TtribFed::vRetCSLL, &TValores::ValorCsll}};
  for (const auto& r : retencoes) {
    t.*r.retido = Decimal(ANode, r.tag);
    if (!ASoAcimaDeZero || t.*r.retido > 0) v.*r.valor = t.*r.retido;
  }
}

void TNFSeRClass::LerGrupoTotTrib(TNode ANode) {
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
  bool ok = false;
  t.indTotTrib = Texto(ANode, "indTotTrib").empty() ? StrParaindTotTrib(ok, "1")
                                                    : LerCodigo(ANode, "indTotTrib", StrParaindTotTrib);
  t.pTotTribSN = Decimal(ANode, "pTotTribSN");
}

}  // namespace orvo::nfse
