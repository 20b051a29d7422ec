// nfe/xml/nfe_xml_writer_impostos.cpp — the item taxes of the NF-e writer other than ICMS
// and IBS/CBS: IPI, II, PIS, PIS-ST, COFINS, COFINS-ST, ISSQN, the ICMS of the destination
// state, the returned-goods group, the presumed credits of the product, the item
// observations and the referenced document of the item.
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "foundation/util_strings.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

using enum TOrvoTipoCampo;

namespace {

constexpr std::string_view kConteudoInvalido = dfe::kMsgConteudoInvalido;
constexpr const char* kDescricaoCST = "Código da situação tributária ";
constexpr const char* kDescricaoVBC = "Valor da BC do ICMS";
constexpr const char* kDescricaoQBCProd = "BC da CIDE";
constexpr const char* kDescricaoVAliqProd = "Valor da alíquota (em reais)";

// The sum of two money values is above zero.
bool Positivo(Currency a, Currency b) { return a + b > Currency(); }

}  // namespace

// The element names, layout IDs and descriptions by which PIS and COFINS differ.
struct TNFeXmlWriter::TNomesPISCOFINS {
  const char* grupo;      // "PIS"
  const char* tagP;       // "pPIS"
  const char* tagV;       // "vPIS"
  const char* idCST;
  const char* idVBC;
  const char* idP;
  const char* idQBCProd;
  const char* idVAliqProd;
  const char* idV;
  const char* idConflito;  // the alert of both forms in the Outr group
  const char* descricaoP;
  const char* descricaoV;
};


// The element names, layout IDs and descriptions by which PIS-ST and COFINS-ST differ.
struct TNFeXmlWriter::TNomesST {
  const char* grupo;  // "PISST"
  const char* tagP;
  const char* tagV;
  const char* tagIndSoma;
  const char* idConflito;
  const char* idVBC;
  const char* idP;
  const char* idQBCProd;
  const char* idVAliqProd;
  const char* idV;
  const char* idIndSoma;
  const char* descricaoConflito;
  const char* descricaoP;
  const char* descricaoV;
  const char* descricaoIndSoma;
};

namespace {

std::string MensagemDeConflito(const char* tagP) {
  return std::string("As TAG <vBC> e <") + tagP + "> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>";
}

}  // namespace

// The values of a PIS or COFINS group, read from either model class.
struct TNFeXmlWriter::TValoresPISCOFINS {
  std::string CST;  // "01" to "99"
  Currency vBC, p, v, qBCProd, vAliqProd;
};

struct TNFeXmlWriter::TValoresST {
  Currency vBC, p, qBCProd, vAliqProd, v;
  std::string indSoma;  // empty when the indicator is not set
};

// ---- IPI and II --------------------------------------------------------------------------

TNFeXmlWriter::TNode TNFeXmlWriter::GerarIPI(int item) {
  TIPI& ipi = FNFe.Det.Items(item)->Imposto.IPI;
  if (FNFe.Ide.modelo != 55) return nullptr;
  using enum TqzdCstIpi;
  const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
  if (!Opcoes().GerarTagIPIparaNaoTributado && !tributado) return nullptr;
  const Currency zero;
  if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC == zero && ipi.qUnid == zero && ipi.vUnid == zero &&
      ipi.pIPI == zero && ipi.vIPI == zero) {
    return nullptr;
  }
  if (ipi.cEnq.empty()) ipi.cEnq = "999";

  TNode no = NovoElemento("IPI");
  if (Versao() < 4.00) {
    no->AnexarFilho(GerarCampo(tcStr, "O02", "clEnq", 1, 5, 0, ipi.clEnq,
                               "Classe de enquadramento do IPI para Cigarros e Bebidas"));
  }
  no->AnexarFilho(GerarCampo(tcStr, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
                             "CNPJ do produtor da mercadoria, quando diferente do emitente"));
  no->AnexarFilho(GerarCampo(tcStr, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo"));
  no->AnexarFilho(GerarCampo(tcInt, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle"));
  no->AnexarFilho(GerarCampo(tcStr, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI"));

  const std::string cst = CSTIPIToText(ipi.CST);
  if (!tributado) {
    no->AddChild("IPINT")->AnexarFilho(GerarCampo(tcStr, "O09", "CST", 2, 2, 1, cst, kDescricaoCST));
    return no;
  }
  const bool porUnidade = Positivo(ipi.vUnid, ipi.qUnid);
  if (Positivo(ipi.pIPI, ipi.vBC) && porUnidade) {
    RegistrarAlerta("O07", "IPITrib", "IPI Tributável",
                    "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
  }
  dfe::TOrvoXmlNode* trib = no->AddChild("IPITrib");
  trib->AnexarFilho(GerarCampo(tcStr, "O09", "CST", 2, 2, 1, cst, kDescricaoCST));
  if (porUnidade) {
    trib->AnexarFilho(GerarCampo(tcDe4, "O11", "qUnid", 1, 16, 1, Valor(ipi.qUnid),
                                 "Quantidade total na unidade padrão para tributação (somente para os produtos "
                                 "tributados por unidade)"));
    trib->AnexarFilho(GerarCampo(tcDe4, "O12", "vUnid", 1, 15, 1, Valor(ipi.vUnid), "Valor por Unidade Tributável"));
  } else {
    trib->AnexarFilho(GerarCampo(tcDe2, "O10", "vBC", 1, 15, 1, Valor(ipi.vBC), kDescricaoVBC));
    trib->AnexarFilho(GerarPercentual("O13", "pIPI", ipi.pIPI, "Alíquota do IPI"));
  }
  trib->AnexarFilho(GerarCampo(tcDe2, "O14", "vIPI", 1, 15, 1, Valor(ipi.vIPI),
                               "Valor do Imposto sobre Produtos Industrializados"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarII(int item) {
  const TDetCollectionItem& det = *FNFe.Det.Items(item);
  const TII& ii = det.Imposto.II;
  const Currency zero;
  // An import operation (CFOP 3xxx) always carries the group, zero values included.
  const bool importacao = !det.Prod.CFOP.empty() && det.Prod.CFOP[0] == '3';
  if (ii.vBc <= zero && ii.vDespAdu <= zero && ii.vII <= zero && ii.vIOF <= zero && !importacao) return nullptr;
  TNode no = NovoElemento("II");
  no->AnexarFilho(GerarCampo(tcDe2, "P02", "vBC", 1, 15, 1, Valor(ii.vBc), kDescricaoVBC));
  no->AnexarFilho(GerarCampo(tcDe2, "P03", "vDespAdu", 1, 15, 1, Valor(ii.vDespAdu), "Valor das despesas aduaneiras"));
  no->AnexarFilho(GerarCampo(tcDe2, "P04", "vII", 1, 15, 1, Valor(ii.vII), "Valor do Imposto de Importação"));
  no->AnexarFilho(GerarCampo(tcDe2, "P04", "vIOF", 1, 15, 1, Valor(ii.vIOF),
                             "Valor do Imposto sobre operações Financeiras"));
  return no;
}

// ---- PIS and COFINS ----------------------------------------------------------------------

// The PIS or COFINS group of an item; its child follows the CST: 01 and 02 by rate, 03 by
// quantity, 04 to 09 not taxed, 49 to 99 other operations (by quantity when a quantity is
// given). An NFC-e leaves out the zero group of the taxed situations.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarPISouCOFINS(const TNomesPISCOFINS& n, const TValoresPISCOFINS& t) {
  const Currency zero;
  const int cst = detail::TextoParaInteiroOuZero(t.CST);
  const bool naoTributado = cst >= 4 && cst <= 9;
  const bool outras = cst >= 49;
  const bool zerado = t.vBC == zero && t.p == zero && t.v == zero && t.qBCProd == zero && t.vAliqProd == zero;
  if (FNFe.Ide.modelo != 55 && zerado && !naoTributado && cst != 49 && cst != 99) return nullptr;

  TNode no = NovoElemento(n.grupo);
  const std::string grupo(n.grupo);
  const char* filho = cst <= 2 ? "Aliq" : cst == 3 ? "Qtde" : naoTributado ? "NT" : "Outr";
  dfe::TOrvoXmlNode* sub = no->AddChild(grupo + filho);
  sub->AnexarFilho(GerarCampo(tcStr, n.idCST, "CST", 2, 2, 1, t.CST, kDescricaoCST));
  if (naoTributado) return no;
  bool porQuantidade = cst == 3;
  if (outras) {
    porQuantidade = Positivo(t.vAliqProd, t.qBCProd);
    if (porQuantidade && Positivo(t.p, t.vBC)) {
      RegistrarAlerta(n.idConflito, grupo + "Outr", "Grupo PIS outras operações", MensagemDeConflito(n.tagP));
    }
  }
  if (porQuantidade) {
    sub->AnexarFilho(GerarCampo(tcDe4, n.idQBCProd, "qBCProd", 1, 16, 1, Valor(t.qBCProd), kDescricaoQBCProd));
    sub->AnexarFilho(GerarCampo(tcDe4, n.idVAliqProd, "vAliqProd", 1, 15, 1, Valor(t.vAliqProd), kDescricaoVAliqProd));
  } else {
    sub->AnexarFilho(GerarCampo(tcDe2, n.idVBC, "vBC", 1, 15, 1, Valor(t.vBC), kDescricaoVBC));
    sub->AnexarFilho(GerarPercentual(n.idP, n.tagP, t.p, n.descricaoP));
  }
  sub->AnexarFilho(GerarCampo(tcDe2, n.idV, n.tagV, 1, 15, 1, Valor(t.v), n.descricaoV));
  return no;
}

// The PIS-ST or COFINS-ST group: by rate or by quantity; when both are given the quantity
// form wins, after the rate form's fields have been checked.
TNFeXmlWriter::TNode TNFeXmlWriter::GerarST(const TNomesST& n, const TValoresST& t) {
  const bool porValor = Positivo(t.p, t.vBC);
  const bool porQuantidade = Positivo(t.vAliqProd, t.qBCProd);
  if (!porValor && !porQuantidade) return nullptr;  // the tax value alone makes no group
  if (porValor && porQuantidade) {
    RegistrarAlerta(n.idConflito, n.grupo, n.descricaoConflito, MensagemDeConflito(n.tagP));
  }
  const auto fim = [&](dfe::TOrvoXmlNode& no) {
    no.AnexarFilho(GerarCampo(tcDe2, n.idV, n.tagV, 1, 15, 1, Valor(t.v), n.descricaoV));
    if (Versao() >= 4.00 && !t.indSoma.empty()) {
      no.AnexarFilho(GerarCampo(tcStr, n.idIndSoma, n.tagIndSoma, 1, 1, 1, t.indSoma, n.descricaoIndSoma));
    }
  };
  TNode no;
  if (porValor) {
    no = NovoElemento(n.grupo);
    no->AnexarFilho(GerarCampo(tcDe2, n.idVBC, "vBC", 1, 15, 1, Valor(t.vBC), kDescricaoVBC));
    no->AnexarFilho(GerarPercentual(n.idP, n.tagP, t.p, n.descricaoP));
    fim(*no);
  }
  if (porQuantidade) {
    no = NovoElemento(n.grupo);
    no->AnexarFilho(GerarCampo(tcDe4, n.idQBCProd, "qBCProd", 1, 16, 1, Valor(t.qBCProd), kDescricaoQBCProd));
    no->AnexarFilho(GerarCampo(tcDe4, n.idVAliqProd, "vAliqProd", 1, 15, 1, Valor(t.vAliqProd), kDescricaoVAliqProd));
    fim(*no);
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarPIS(int item) {
  const TPIS& pis = FNFe.Det.Items(item)->Imposto.PIS;
  static constexpr TNomesPISCOFINS kPIS{"PIS", "pPIS", "vPIS", "Q06", "Q07", "Q08", "Q10", "Q11", "Q09", "Q05",
                                        "Alíquota do PIS (em percentual)", "Valor do PIS"};
  const TValoresPISCOFINS valores{dfe::CSTPisParaTexto(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd,
                                  pis.vAliqProd};
  return GerarPISouCOFINS(kPIS, valores);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCOFINS(int item) {
  const TCOFINS& cofins = FNFe.Det.Items(item)->Imposto.COFINS;
  static constexpr TNomesPISCOFINS kCOFINS{"COFINS", "pCOFINS", "vCOFINS", "S06", "S07", "S08", "S09", "S10", "S11",
                                           "S05", "Alíquota da COFINS (em percentual)", "Valor do COFINS"};
  const TValoresPISCOFINS valores{dfe::CSTCofinsParaTexto(cofins.CST), cofins.vBC, cofins.pCOFINS, cofins.vCOFINS,
                                  cofins.qBCProd, cofins.vAliqProd};
  return GerarPISouCOFINS(kCOFINS, valores);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarPISST(int item) {
  const TPISST& st = FNFe.Det.Items(item)->Imposto.PISST;
  const std::string indSoma =
      st.indSomaPISST == TIndSomaPISST::ispNenhum ? std::string() : IndSomaPISSTToText(st.indSomaPISST);
  static constexpr TNomesST kPISST{"PISST", "pPIS", "vPIS", "indSomaPISST", "R01", "R02", "R03", "R04", "R05", "R06",
                                   "R07", "Grupo PIS outras operações", "Alíquota do PIS (em percentual)",
                                   "Valor do PIS", "Indica se o valor do PIS ST compõe o valor total da NF-e"};
  const TValoresST valores{st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS, indSoma};
  return GerarST(kPISST, valores);
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarCOFINSST(int item) {
  const TCOFINSST& st = FNFe.Det.Items(item)->Imposto.COFINSST;
  const std::string indSoma = st.indSomaCOFINSST == TIndSomaCOFINSST::iscNenhum
                                  ? std::string()
                                  : IndSomaCOFINSSTToText(st.indSomaCOFINSST);
  static constexpr TNomesST kCOFINSST{"COFINSST", "pCOFINS", "vCOFINS", "indSomaCOFINSST", "T01", "T02", "T03",
                                      "T04", "T05", "T06", "T07", "Grupo de COFINS Substituição Tributária",
                                      "Alíquota da COFINS (em percentual)", "Valor do COFINS",
                                      "Indica se o valor da COFINS ST compõe o valor total da NF-e"};
  const TValoresST valores{st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS, indSoma};
  return GerarST(kCOFINSST, valores);
}

// ---- ISSQN and the other item groups --------------------------------------------------------

TNFeXmlWriter::TNode TNFeXmlWriter::GerarISSQN(int item) {
  const TISSQN& iss = FNFe.Det.Items(item)->Imposto.ISSQN;
  const Currency zero;
  if (iss.vBC <= zero && iss.vAliq <= zero && iss.vISSQN <= zero && iss.cMunFG < 1 && iss.cListServ.empty()) {
    return nullptr;
  }
  const double versao = Versao();
  TNode no = NovoElemento("ISSQN");
  no->AnexarFilho(GerarCampo(tcDe2, "U02", "vBC", 1, 15, 1, Valor(iss.vBC), "Valor da Base de Cálculo do ISSQN"));
  no->AnexarFilho(GerarPercentual("U03", "vAliq", iss.vAliq, "Alíquota"));
  no->AnexarFilho(GerarCampo(tcDe2, "U04", "vISSQN", 1, 15, 1, Valor(iss.vISSQN),
                             "Valor do Imposto sobre Serviço de Qualquer Natureza"));
  no->AnexarFilho(GerarCampo(tcInt, "U05", "cMunFG", 7, 7, 1, iss.cMunFG, "Código do Município FG"));
  if (!dfe::CodigoMunicipioValido(iss.cMunFG)) {
    RegistrarAlerta("U05", "cMunFG", "Código do Município FG", kConteudoInvalido);
  }
  const char* descricaoLista = "Lista Prestação de Serviços";
  no->AnexarFilho(GerarCampo(tcStr, "U06", "cListServ", versao >= 3.10 ? 5 : 3, versao >= 3.10 ? 5 : 4, 1,
                             iss.cListServ, descricaoLista));
  if (Opcoes().ValidarListaServicos && !iss.cListServ.empty()) {
    // From 3.10 the item is written "14.01"; the list knows it as 1401.
    const std::string codigo = versao >= 3.10 ? rtl::Utf8Copy(iss.cListServ, 1, 2) + rtl::Utf8Copy(iss.cListServ, 4, 2)
                                              : iss.cListServ;
    if (!dfe::ItemListaServicoValido(detail::TextoParaInteiroOuZero(codigo))) {
      RegistrarAlerta("U06", "cListServ", descricaoLista, kConteudoInvalido);
    }
  }
  if (versao >= 2.00 && versao < 3.00) {
    no->AnexarFilho(GerarCampo(tcStr, "U07", "cSitTrib", 1, 1, 1, CSitTribISSQNToText(iss.cSitTrib),
                               "Código de Tributação do ISSQN"));
  }
  if (versao >= 3.10) {
    no->AnexarFilho(GerarCampo(tcDe2, "U07", "vDeducao", 1, 15, 0, Valor(iss.vDeducao), "Valor da Dedução"));
    no->AnexarFilho(GerarCampo(tcDe2, "U08", "vOutro", 1, 15, 0, Valor(iss.vOutro), "Valor Outras Deduções"));
    no->AnexarFilho(GerarCampo(tcDe2, "U09", "vDescIncond", 1, 15, 0, Valor(iss.vDescIncond),
                               "Valor Desconto Incondicionado"));
    no->AnexarFilho(GerarCampo(tcDe2, "U10", "vDescCond", 1, 15, 0, Valor(iss.vDescCond),
                               "Valor Desconto Condicionado"));
    no->AnexarFilho(GerarCampo(tcDe2, "U12", "vISSRet", 1, 15, 0, Valor(iss.vISSRet), "Valor Retenção ISS"));
    no->AnexarFilho(GerarCampo(tcStr, "U13", "indISS", 1, 1, 1, IndISSToText(iss.indISS),
                               "Indicador da Exigibilidade do ISS"));
    no->AnexarFilho(GerarCampo(tcStr, "U14", "cServico", 1, 20, 0, iss.cServico, "Código do Serviço"));
    no->AnexarFilho(GerarCampo(tcInt, "U15", "cMun", 1, 7, 0, iss.cMun, "Código IBGE do município"));
    no->AnexarFilho(GerarCampo(tcInt, "U16", "cPais", 1, 4, 0, iss.cPais, "Código do País"));
    no->AnexarFilho(GerarCampo(tcStr, "U17", "nProcesso", 1, 30, 0, iss.nProcesso, "Número do Processo"));
    no->AnexarFilho(GerarCampo(tcStr, "U18", "indIncentivo", 1, 1, 1, dfe::IndIncentivoParaTexto(iss.indIncentivo),
                               "Indicador de Incentivo Fiscal"));
  }
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarICMSUFDest(int item) {
  const TICMSUFDest& d = FNFe.Det.Items(item)->Imposto.ICMSUFDest;
  TNode no = NovoElemento("ICMSUFDest");
  no->AnexarFilho(GerarCampo(tcDe2, "NA03", "vBCUFDest", 1, 15, 1, Valor(d.vBCUFDest),
                             "Valor da BC do ICMS na UF do destinatário"));
  if (Versao() >= 4.00) {
    no->AnexarFilho(GerarCampo(tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, Valor(d.vBCFCPUFDest),
                               "Valor da BC do ICMS na UF do destinatário"));
  }
  no->AnexarFilho(GerarPercentual("NA05", "pFCPUFDest", d.pFCPUFDest,
                                  "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza"));
  no->AnexarFilho(GerarPercentual("NA07", "pICMSUFDest", d.pICMSUFDest, "Alíquota interna da UF do destinatário"));
  no->AnexarFilho(GerarCampo(tcDe2, "NA09", "pICMSInter", 1, 5, 1, Valor(d.pICMSInter),
                             "Alíquota interestadual das UF envolvidas"));
  no->AnexarFilho(GerarPercentual("NA11", "pICMSInterPart", d.pICMSInterPart,
                                  "Percentual provisório de partilha entre os Estados"));
  no->AnexarFilho(GerarCampo(tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, Valor(d.vFCPUFDest),
                             "Valor do ICMS realtivo ao Fundo de Combate à Pobreza"));
  no->AnexarFilho(GerarCampo(tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, Valor(d.vICMSUFDest),
                             "Valor do ICMS de partilha para a UF do destinatário"));
  no->AnexarFilho(GerarCampo(tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, Valor(d.vICMSUFRemet),
                             "Valor do ICMS de partilha para a UF do remetente"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarImpostoDevol(int item) {
  const TDetCollectionItem& det = *FNFe.Det.Items(item);
  TNode no = NovoElemento("impostoDevol");
  no->AnexarFilho(GerarCampo(tcDe2, "U51", "pDevol", 1, 5, 1, Valor(det.pDevol), "Percentual da Mercadoria Devolvida"));
  no->AddChild("IPI")->AnexarFilho(GerarCampo(tcDe2, "U61", "vIPIDevol", 1, 15, 1, Valor(det.vIPIDevol),
                                              "Valor do IPI Devolvido"));
  return no;
}

void TNFeXmlWriter::GerarCredPresumido(int item, TNFeXmlNodes& gCred) {
  const TCredPresumidoCollection& creditos = FNFe.Det.Items(item)->Prod.CredPresumido;
  for (const TCredPresumidoCollectionItem* c : creditos) {
    TNode no = NovoElemento("gCred");
    no->AnexarFilho(GerarCampo(tcStr, "I05h", "cCredPresumido", 8, 10, 1, c->cCredPresumido,
                               "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item"));
    no->AnexarFilho(GerarPercentual("I05i", "pCredPresumido", c->pCredPresumido, "Percentual do Crédito Presumido"));
    no->AnexarFilho(GerarCampo(tcDe2, "I05j", "vCredPresumido", 1, 15, 1, c->vCredPresumido,
                               "Valor do Crédito Presumido"));
    gCred.push_back(std::move(no));
  }
  AlertarOcorrencias(creditos.Count(), 4, "I05g", "gCred", "Quantidade de Documento Fiscal");
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarObsItem(int item) {
  const TDetCollectionItem& det = *FNFe.Det.Items(item);
  if (det.obsCont.xTexto.empty() && det.obsFisco.xTexto.empty()) return nullptr;
  TNode no = NovoElemento("obsItem");
  if (!det.obsCont.xTexto.empty()) no->AnexarFilho(GerarObsContItem(item));
  if (!det.obsFisco.xTexto.empty()) no->AnexarFilho(GerarObsFiscoItem(item));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarObservacaoDoItem(const TobsItem& obs, const char* nome, const char* idCampo,
                                                          const char* idTexto) {
  TNode no = NovoElemento(nome);
  no->SetAttribute("xCampo", obs.xCampo);
  const std::string campo = rtl::Trim(obs.xCampo);
  const char* descricao = "Identificação do Campo";
  if (rtl::Utf8Length(campo) > 20) RegistrarAlerta(idCampo, "xCampo", descricao, dfe::kMsgTamanhoMaior);
  if (campo.empty()) RegistrarAlerta(idCampo, "xCampo", descricao, dfe::kMsgNenhumValor);
  no->AnexarFilho(GerarCampo(tcStr, idTexto, "xTexto", 1, 60, 1, obs.xTexto, "Conteúdo do Campo"));
  return no;
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarObsContItem(int item) {
  return GerarObservacaoDoItem(FNFe.Det.Items(item)->obsCont, "obsCont", "VA03", "VA04");
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarObsFiscoItem(int item) {
  return GerarObservacaoDoItem(FNFe.Det.Items(item)->obsFisco, "obsFisco", "VA06", "VA07");
}

TNFeXmlWriter::TNode TNFeXmlWriter::GerarDFeReferenciado(const TDFeReferenciado& DFeReferenciado) {
  if (rtl::Trim(DFeReferenciado.chaveAcesso).empty()) return nullptr;
  const char* descricao = "Chave de acesso do DF-e referenciado";
  TNode no = NovoElemento("DFeReferenciado");
  no->AnexarFilho(GerarCampo(tcStr, "VB02", "chaveAcesso", 44, 44, 1, DFeReferenciado.chaveAcesso, descricao));
  if (!dfe::ChaveAcessoValida(DFeReferenciado.chaveAcesso)) {
    RegistrarAlerta("VB02", "chaveAcesso", descricao, kConteudoInvalido);
  }
  no->AnexarFilho(GerarCampo(tcInt, "VB03", "nItem", 1, 3, 0, DFeReferenciado.nItem, "Numero do item"));
  return no;
}

}  // namespace orvo::nfe
