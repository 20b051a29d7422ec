// nfe/xml/nfe_xml_writer_total.cpp — the total group of the NF-e writer: the ICMS totals, the
// service-tax totals, the federal withholdings, the selective-tax total, the IBS/CBS totals
// and the grand total with the taxes charged outside the price. Every value is taken from the
// model unchanged; the writer computes no total.
#include "dfe/dfe_conversao.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kDescricaoVICMS = "Valor do ICMS";
constexpr const char* kDescricaoVDif = "Valor do Diferimento";
constexpr const char* kDescricaoVDevTrib = "Valor do tributo devolvido";
constexpr const char* kDescricaoCondSus = "Valor do Crédito Presumido em condição suspensiva.";

}  // namespace

TNFeXmlWriter::TNode TNFeXmlWriter::GerarTotal() {
  TNode no = NovoElemento("total");
  no->AnexarFilho(GerarICMSTot());
  no->AnexarFilho(GerarISSQNtot());
  no->AnexarFilho(GerarRetTrib());
  no->AnexarFilho(GerarISTot());
  no->AnexarFilho(GerarIBSCBSTot(FNFe.Total.IBSCBSTot));
  no->AnexarFilho(GerarCampo(tcDe2, "W60", "vNFTot", 1, 15, 0, FNFe.Total.vNFTot,
                             "Valor Total da NF considerando os impostos por fora IBS, CBS e IS"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMSTot() {
  const TICMSTot& t = FNFe.Total.ICMSTot;
  const bool v310 = Versao() >= 3.10;
  const bool v400 = Versao() >= 4.00;
  TNode no = NovoElemento("ICMSTot");
  auto campo = [&](const char* ID, const char* TAG, Currency valor, int16_t ocorrencias, const char* Descricao) {
    no->AnexarFilho(GerarCampo(tcDe2, ID, TAG, 1, 15, ocorrencias, Valor(valor), Descricao));
  };
  campo("W03", "vBC", t.vBC, 1, "Valor da BC do ICMS");
  campo("W04", "vICMS", t.vICMS, 1, kDescricaoVICMS);
  if (v310) {
    campo("W04a", "vICMSDeson", t.vICMSDeson, 1, "Valor do ICMS Desoneração");
    campo("W04c", "vFCPUFDest", t.vFCPUFDest, 0, kDescricaoVICMS);
    campo("W04e", "vICMSUFDest", t.vICMSUFDest, 0, kDescricaoVICMS);
    campo("W04g", "vICMSUFRemet", t.vICMSUFRemet, 0, kDescricaoVICMS);
  }
  if (v400) campo("W04h", "vFCP", t.vFCP, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  campo("W05", "vBCST", t.vBCST, 1, "Valor da BC do ICMS ST");
  campo("W06", "vST", t.vST, 1, "Valor TOTAL Icms substituição Tributária");
  if (v400) {
    campo("W06a", "vFCPST", t.vFCPST, 1, "Valor do FCP retido por Substituição Tributária");
    campo("W06b", "vFCPSTRet", t.vFCPSTRet, 1, "Valor do FCP retido por Substituição Tributária");
    campo("W06b1", "qBCMono", t.qBCMono, 0, "Quantidade tributada");
    campo("W06c", "vICMSMono", t.vICMSMono, 0, "Valor do ICMS próprio");
    campo("W06c1", "qBCMonoReten", t.qBCMonoReten, 0, "Quantidade tributada sujeita a retenção");
    campo("W06d", "vICMSMonoReten", t.vICMSMonoReten, 0, "Valor do ICMS com retenção");
    campo("W06d1", "qBCMonoRet", t.qBCMonoRet, 0, "Quantidade tributada retida anteriormente");
    campo("W06e", "vICMSMonoRet", t.vICMSMonoRet, 0, "Valor do ICMS retido anteriormente");
  }
  campo("W07", "vProd", t.vProd, 1, "Valor Total Bruto dos Produtos ou Serviços");
  campo("W08", "vFrete", t.vFrete, 1, "Valor Total do Frete");
  campo("W09", "vSeg", t.vSeg, 1, "Valor Total do Seguro");
  campo("W10", "vDesc", t.vDesc, 1, "Valor do desconto");
  campo("W11", "vII", t.vII, 1, "Valor do Imposto de Importação");
  campo("W12", "vIPI", t.vIPI, 1, "Valor do Imposto sobre Produtos Industrializados");
  if (v400) campo("W12a", "vIPIDevol", t.vIPIDevol, 1, "Valor do IPI Devolvido");
  campo("W13", "vPIS", t.vPIS, 1, "Valor do PIS");
  campo("W14", "vCOFINS", t.vCOFINS, 1, "Valor do COFINS");
  campo("W15", "vOutro", t.vOutro, 1, "Outras Despesas Acessórias");
  campo("W16", "vNF", t.vNF, 1, "Valor Total do DF-e");
  campo("W16a", "vTotTrib", t.vTotTrib, 0, "Valor Aproximado Total de Tributos");
  return no;
}

// The selective-tax total: written when it has a value or an item carries the tax.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarISTot() {
  bool algumItem = false;
  for (const TDetCollectionItem* det : FNFe.Det) {
    if (!rtl::Trim(det->Imposto.ISel.CSTIS).empty()) algumItem = true;
  }
  if (FNFe.Total.ISTot.vIS <= 0 && !algumItem) return nullptr;
  TNode no = NovoElemento("ISTot");
  no->AnexarFilho(GerarCampo(tcDe2, "W34", "vIS", 1, 15, 1, FNFe.Total.ISTot.vIS, "Valor Total do Imposto Seletivo"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarISSQNtot() {
  const TISSQNtot& t = FNFe.Total.ISSQNtot;
  const Currency zero;
  if (!(t.vServ > zero || t.vBC > zero || t.vISS > zero || t.vPIS > zero || t.vCOFINS > zero)) return nullptr;
  TNode no = NovoElemento("ISSQNtot");
  auto campo = [&](const char* ID, const char* TAG, Currency valor, const char* Descricao) {
    no->AnexarFilho(GerarCampo(tcDe2, ID, TAG, 1, 15, 0, Valor(valor), Descricao));
  };
  campo("W18", "vServ", t.vServ,
        "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
  campo("W19", "vBC", t.vBC, "Valor da BC do ICMS");
  campo("W20", "vISS", t.vISS, "Valor do Imposto sobre Serviço");
  campo("W21", "vPIS", t.vPIS, "Valor do PIS");
  campo("W22", "vCOFINS", t.vCOFINS, "Valor do COFINS");
  if (Versao() >= 3.10) {
    no->AnexarFilho(GerarCampo(tcDat, "W22a", "dCompet", 10, 10, 1, Data(t.dCompet), "Data da Prestação do Serviço"));
    campo("W22b", "vDeducao", t.vDeducao, "Valor da Dedução");
    campo("W22c", "vOutro", t.vOutro, "Valor Outras Deduções");
    campo("W22d", "vDescIncond", t.vDescIncond, "Valor Desconto Incondicionado");
    campo("W22e", "vDescCond", t.vDescCond, "Valor Desconto Condicionado");
    campo("W22f", "vISSRet", t.vISSRet, "Valor Retenção ISS");
    if (t.cRegTrib != TRegTribISSQN::RTISSNenhum) {
      no->AnexarFilho(GerarCampo(tcStr, "W22g", "cRegTrib", 1, 1, 0, dfe::RegTribISSQNParaTexto(t.cRegTrib),
                                 "Código do Regime Especial de Tributação"));
    }
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarRetTrib() {
  const TretTrib& t = FNFe.Total.retTrib;
  const Currency zero;
  if (!(t.vRetPIS > zero || t.vRetCOFINS > zero || t.vRetCSLL > zero || t.vBCIRRF > zero || t.vIRRF > zero ||
        t.vBCRetPrev > zero || t.vRetPrev > zero)) {
    return nullptr;
  }
  TNode no = NovoElemento("retTrib");
  auto campo = [&](const char* ID, const char* TAG, Currency valor, const char* Descricao) {
    no->AnexarFilho(GerarCampo(tcDe2, ID, TAG, 1, 15, 0, Valor(valor), Descricao));
  };
  campo("W24", "vRetPIS", t.vRetPIS, "Valor Retido do PIS");
  campo("W25", "vRetCOFINS", t.vRetCOFINS, "Valor Retido do COFINS");
  campo("W26", "vRetCSLL", t.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  campo("W27", "vBCIRRF", t.vBCIRRF, "Base de Cálculo do IRRF");
  campo("W28", "vIRRF", t.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  campo("W29", "vBCRetPrev", t.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  campo("W30", "vRetPrev", t.vRetPrev, "Valor da Retenção da Previdência Social");
  return no;
}

// Written only when an item wrote its IBSCBS group; the values alone never cause it.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarIBSCBSTot(const TIBSCBSTot& t) {
  if (!FpGerarGrupoIBSCBSTot) return nullptr;
  TNode no = NovoElemento("IBSCBSTot");
  no->AnexarFilho(GerarCampo(tcDe2, "W35", "vBCIBSCBS", 1, 15, 1, t.vBCIBSCBS, "Valor total da BC do IBS e da CBS"));
  const TgIBSTot& ibs = t.gIBS;
  if (ibs.vIBS > 0 || ibs.gIBSUFTot.vDif > 0 || ibs.gIBSUFTot.vDevTrib > 0 || ibs.gIBSMunTot.vDif > 0 ||
      ibs.gIBSMunTot.vDevTrib > 0 || ibs.vCredPres > 0 || ibs.vCredPresCondSus > 0) {
    no->AnexarFilho(GerarGIBSTot(ibs));
  }
  const TgCBSTot& cbs = t.gCBS;
  if (cbs.vCBS > 0 || cbs.vDif > 0 || cbs.vDevTrib > 0 || cbs.vCredPres > 0 || cbs.vCredPresCondSus > 0) {
    no->AnexarFilho(GerarGCBSTot(cbs));
  }
  const TgMono& mono = t.gMono;
  if (mono.vIBSMono > 0 || mono.vCBSMono > 0 || mono.vIBSMonoReten > 0 || mono.vCBSMonoReten > 0 ||
      mono.vIBSMonoRet > 0 || mono.vCBSMonoRet > 0) {
    no->AnexarFilho(GerarGMonoTot(mono));
  }
  if (t.gEstornoCred.vIBSEstCred > 0 || t.gEstornoCred.vCBSEstCred > 0) {
    no->AnexarFilho(GerarGEstornoCredTot(t.gEstornoCred));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSTot(const TgIBSTot& t) {
  TNode no = NovoElemento("gIBS");
  no->AnexarFilho(GerarGIBSUFTot(t.gIBSUFTot));
  no->AnexarFilho(GerarGIBSMunTot(t.gIBSMunTot));
  no->AnexarFilho(GerarCampo(tcDe2, "W48", "vIBS", 1, 15, 1, t.vIBS, "Valor da IBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "W48", "vCredPres", 1, 15, 1, t.vCredPres, "Valor do Crédito Presumido"));
  no->AnexarFilho(GerarCampo(tcDe2, "W49", "vCredPresCondSus", 1, 15, 1, t.vCredPresCondSus, kDescricaoCondSus));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSUFTot(const TgIBSUFTot& t) {
  TNode no = NovoElemento("gIBSUF");
  no->AnexarFilho(GerarCampo(tcDe2, "W38", "vDif", 1, 15, 1, t.vDif, kDescricaoVDif));
  no->AnexarFilho(GerarCampo(tcDe2, "W39", "vDevTrib", 1, 15, 1, t.vDevTrib, kDescricaoVDevTrib));
  no->AnexarFilho(GerarCampo(tcDe2, "W41", "vIBSUF", 1, 15, 1, t.vIBSUF, "Valor do IBS de competência da UF"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGIBSMunTot(const TgIBSMunTot& t) {
  TNode no = NovoElemento("gIBSMun");
  no->AnexarFilho(GerarCampo(tcDe2, "W43", "vDif", 1, 15, 1, t.vDif, kDescricaoVDif));
  no->AnexarFilho(GerarCampo(tcDe2, "W44", "vDevTrib", 1, 15, 1, t.vDevTrib, kDescricaoVDevTrib));
  no->AnexarFilho(GerarCampo(tcDe2, "W46", "vIBSMun", 1, 15, 1, t.vIBSMun, "Valor do IBS de competência do Município"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGCBSTot(const TgCBSTot& t) {
  TNode no = NovoElemento("gCBS");
  no->AnexarFilho(GerarCampo(tcDe2, "W53", "vDif", 1, 15, 1, t.vDif, kDescricaoVDif));
  no->AnexarFilho(GerarCampo(tcDe2, "W54", "vDevTrib", 1, 15, 1, t.vDevTrib, kDescricaoVDevTrib));
  no->AnexarFilho(GerarCampo(tcDe2, "W56", "vCBS", 1, 15, 1, t.vCBS, "Valor da CBS"));
  no->AnexarFilho(GerarCampo(tcDe2, "W56a", "vCredPres", 1, 15, 1, t.vCredPres, "Valor total do crédito presumido"));
  no->AnexarFilho(GerarCampo(tcDe2, "W56b", "vCredPresCondSus", 1, 15, 1, t.vCredPresCondSus, kDescricaoCondSus));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGMonoTot(const TgMono& t) {
  TNode no = NovoElemento("gMono");
  no->AnexarFilho(GerarCampo(tcDe2, "W58", "vIBSMono", 1, 15, 1, t.vIBSMono, "Valor do IBS monofásico"));
  no->AnexarFilho(GerarCampo(tcDe2, "W59", "vCBSMono", 1, 15, 1, t.vCBSMono, "Valor da CBS monofásica"));
  no->AnexarFilho(GerarCampo(tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, t.vIBSMonoReten,
                             "Valor do IBS monofásico sujeito a retenção"));
  no->AnexarFilho(GerarCampo(tcDe2, "W59", "vCBSMonoReten", 1, 15, 1, t.vCBSMonoReten,
                             "Valor total da CBS monofásica sujeita a retenção"));
  no->AnexarFilho(GerarCampo(tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, t.vIBSMonoRet,
                             "Valor do IBS monofásico retido anteriormente"));
  no->AnexarFilho(GerarCampo(tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, t.vCBSMonoRet,
                             "Valor da CBS monofásica retida anteriormente"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarGEstornoCredTot(const TgEstornoCred& t) {
  return GerarGEstornoCred(t);  // the same fields, sizes and descriptions as the item's
}

}  // namespace orvo::nfe
