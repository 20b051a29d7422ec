#include "sat/qzd_cfe_w.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "dfe/xml/xml_document.h"
#include "dfe/qzd_conversao.h"
#include "sat/cfe_teste.h"
#include "sat/cfe_teste_xml.h"

using namespace orvo::sat;
using namespace orvo::dfe;
using orvo::sat::teste::PreencherVenda;
using orvo::sat::teste::XmlBemFormado;

namespace {

struct Saida {
  bool ok = false;
  std::string xml;
  std::vector<std::string> alertas;

  bool TemAlerta(std::string_view tag, std::string_view msg) const {
    for (const std::string& a : alertas)
      if (a.find("/" + std::string(tag) + "(") != std::string::npos && a.find(" - " + std::string(msg) + ".") != std::string::npos)
        return true;
    return false;
  }
  std::string Alertas() const {
    std::string t;
    for (const std::string& a : alertas) t += a + "\n";
    return t;
  }
};

Saida Gerar(TCFe& cfe, bool apenasTagsAplicacao, const std::function<void(TCFeW&)>& ajustar = {}) {
  TCFeW w(cfe);
  if (ajustar) ajustar(w);
  Saida s;
  s.ok = w.GerarXml(apenasTagsAplicacao);
  s.xml = w.Gerador.ArquivoFormatoXML;
  s.alertas.assign(w.Gerador.ListaDeAlertas.begin(), w.Gerador.ListaDeAlertas.end());
  return s;
}

// The text between the first "<tag>" and the "</tag>" after it; "(ausente)" without one.
std::string Conteudo(const std::string& xml, const std::string& tag) {
  const size_t i = xml.find("<" + tag + ">");
  if (i == std::string::npos) return "(ausente)";
  const size_t inicio = i + tag.size() + 2;
  return xml.substr(inicio, xml.find("</" + tag.substr(0, tag.find(' ')) + ">", inicio) - inicio);
}

int Ocorrencias(const std::string& xml, const std::string& parte) {
  int n = 0;
  for (size_t p = xml.find(parte); p != std::string::npos; p = xml.find(parte, p + 1)) ++n;
  return n;
}

const std::string kQRCode(344, 'Q');

const std::string kDadosDaVenda =
    "<CFe><infCFe versaoDadosEnt=\"0.08\">"
    "<ide><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>"
    "<numeroCaixa>012</numeroCaixa></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><IE>111111111111</IE><IM>123123</IM><cRegTribISSQN>1</cRegTribISSQN>"
    "<indRatISSQN>N</indRatISSQN></emit>"
    "<dest><CNPJ>12345678000195</CNPJ><xNome>Comprador Exemplo Ltda</xNome></dest>"
    "<entrega><xLgr>Av. Paulista</xLgr><nro>1000</nro><xCpl>Sala 5</xCpl><xBairro>Bela Vista</xBairro>"
    "<xMun>Sao Paulo</xMun><UF>SP</UF></entrega>"
    "<det nItem=\"1\"><prod><cProd>001</cProd><cEAN>7891000100103</cEAN><xProd>Arroz tipo 1 5kg</xProd>"
    "<NCM>10063021</NCM><CEST>1700100</CEST><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
    "<vUnCom>21.90</vUnCom><indRegra>A</indRegra><vDesc>1.00</vDesc>"
    "<obsFiscoDet xCampoDet=\"Cod.Produto ANVISA\"><xTextoDet>123</xTextoDet></obsFiscoDet></prod>"
    "<imposto><vItem12741>5.00</vItem12741><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS>"
    "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>42.80</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"
    "<COFINS><COFINSAliq><CST>01</CST><vBC>42.80</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS>"
    "</imposto></det>"
    "<det nItem=\"2\"><prod><cProd>GAS</cProd><xProd>Gasolina comum</xProd><NCM>27101259</NCM>"
    "<CFOP>5656</CFOP><uCom>L</uCom><qCom>10.5000</qCom><vUnCom>5.199</vUnCom><indRegra>T</indRegra></prod>"
    "<imposto><ICMS><ICMS40><Orig>1</Orig><CST>60</CST></ICMS40></ICMS><PIS><PISNT><CST>04</CST></PISNT>"
    "</PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS></imposto></det>"
    "<det nItem=\"3\"><prod><cProd>SRV01</cProd><xProd>Instalacao</xProd><NCM>99</NCM><CFOP>5933</CFOP>"
    "<uCom>SV</uCom><qCom>1.0000</qCom><vUnCom>100.00</vUnCom><indRegra>A</indRegra></prod>"
    "<imposto><ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>005.00</vAliq><cMunFG>3550308</cMunFG>"
    "<cListServ>14.01</cListServ><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>"
    "<PIS><PISSN><CST>49</CST></PISSN></PIS><PISST><vBC>100.00</vBC><pPIS>0.0065</pPIS></PISST>"
    "<COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>"
    "<COFINSST><vBC>100.00</vBC><pCOFINS>0.0300</pCOFINS></COFINSST></imposto></det>"
    "<total><DescAcrEntr><vDescSubtot>1.00</vDescSubtot></DescAcrEntr><vCFeLei12741>12.34</vCFeLei12741>"
    "</total>"
    "<pgto><MP><cMP>03</cMP><vMP>150.00</vMP><cAdmC>005</cAdmC></MP>"
    "<MP><cMP>04</cMP><vMP>50.00</vMP><cAdmC>017</cAdmC></MP></pgto>"
    "<infAdic><infCpl>Obrigado  volte sempre</infCpl></infAdic>"
    "</infCFe></CFe>";

const std::string kCFeCompleto =
    "<CFe><infCFe versao=\"0.08\" versaoDadosEnt=\"0.08\" versaoSB=\"010000\" "
    "Id=\"CFe35240511222333000181590009000040190000127\">"
    "<ide><cUF>35</cUF><cNF>123456</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000012</nCFe>"
    "<dEmi>20240503</dEmi><hEmi>143015</hEmi><cDV>7</cDV><tpAmb>2</tpAmb><CNPJ>16716114000172</CNPJ>"
    "<signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>"
    "<assinaturaQRCODE>" + kQRCode + "</assinaturaQRCODE><numeroCaixa>012</numeroCaixa></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>Mercado Exemplo Ltda</xNome><xFant>Mercado Exemplo</xFant>"
    "<enderEmit><xLgr>Rua das Flores</xLgr><nro>007</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun>"
    "<CEP>01310100</CEP></enderEmit><IE>111111111111</IE><IM>123123</IM><cRegTrib>3</cRegTrib>"
    "<cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"
    "<dest><CNPJ>12345678000195</CNPJ><xNome>Comprador Exemplo Ltda</xNome></dest>"
    "<entrega><xLgr>Av. Paulista</xLgr><nro>1000</nro><xCpl>Sala 5</xCpl><xBairro>Bela Vista</xBairro>"
    "<xMun>Sao Paulo</xMun><UF>SP</UF></entrega>"
    "<det nItem=\"1\"><prod><cProd>001</cProd><cEAN>7891000100103</cEAN><xProd>Arroz tipo 1 5kg</xProd>"
    "<NCM>10063021</NCM><CEST>1700100</CEST><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
    "<vUnCom>21.90</vUnCom><vProd>43.80</vProd><indRegra>A</indRegra><vDesc>1.00</vDesc>"
    "<vItem>42.80</vItem><vRatDesc>0.50</vRatDesc>"
    "<obsFiscoDet xCampoDet=\"Cod.Produto ANVISA\"><xTextoDet>123</xTextoDet></obsFiscoDet></prod>"
    "<imposto><vItem12741>5.00</vItem12741><ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS>"
    "<vICMS>7.70</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>42.80</vBC><pPIS>0.0165</pPIS>"
    "<vPIS>0.71</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>42.80</vBC>"
    "<pCOFINS>0.0760</pCOFINS><vCOFINS>3.25</vCOFINS></COFINSAliq></COFINS></imposto></det>"
    "<det nItem=\"2\"><prod><cProd>GAS</cProd><xProd>Gasolina comum</xProd><NCM>27101259</NCM>"
    "<CFOP>5656</CFOP><uCom>L</uCom><qCom>10.5000</qCom><vUnCom>5.199</vUnCom><vProd>54.59</vProd>"
    "<indRegra>T</indRegra><vItem>54.59</vItem><vRatDesc>0.50</vRatDesc></prod>"
    "<imposto><ICMS><ICMS40><Orig>1</Orig><CST>60</CST></ICMS40></ICMS><PIS><PISNT><CST>04</CST></PISNT>"
    "</PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS></imposto></det>"
    "<det nItem=\"3\"><prod><cProd>SRV01</cProd><xProd>Instalacao</xProd><NCM>99</NCM><CFOP>5933</CFOP>"
    "<uCom>SV</uCom><qCom>1.0000</qCom><vUnCom>100.00</vUnCom><vProd>100.00</vProd><indRegra>A</indRegra>"
    "<vItem>100.00</vItem></prod>"
    "<imposto><ISSQN><vDeducISSQN>0.00</vDeducISSQN><vBC>100.00</vBC><vAliq>005.00</vAliq>"
    "<vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG><cListServ>14.01</cListServ><cNatOp>01</cNatOp>"
    "<indIncFisc>2</indIncFisc></ISSQN><PIS><PISSN><CST>49</CST></PISSN></PIS>"
    "<PISST><vBC>100.00</vBC><pPIS>0.0065</pPIS><vPIS>0.65</vPIS></PISST>"
    "<COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>"
    "<COFINSST><vBC>100.00</vBC><pCOFINS>0.0300</pCOFINS><vCOFINS>3.00</vCOFINS></COFINSST></imposto></det>"
    "<total><ICMSTot><vICMS>7.70</vICMS><vProd>98.39</vProd><vDesc>1.00</vDesc><vPIS>0.71</vPIS>"
    "<vCOFINS>3.25</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST><vOutro>0.00</vOutro></ICMSTot>"
    "<vCFe>196.39</vCFe><ISSQNtot><vBC>100.00</vBC><vISS>5.00</vISS><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
    "<vPISST>0.65</vPISST><vCOFINSST>3.00</vCOFINSST></ISSQNtot>"
    "<DescAcrEntr><vDescSubtot>1.00</vDescSubtot></DescAcrEntr><vCFeLei12741>12.34</vCFeLei12741></total>"
    "<pgto><MP><cMP>03</cMP><vMP>150.00</vMP><cAdmC>005</cAdmC></MP>"
    "<MP><cMP>04</cMP><vMP>50.00</vMP><cAdmC>017</cAdmC></MP><vTroco>3.61</vTroco></pgto>"
    "<infAdic><infCpl>Obrigado  volte sempre</infCpl></infAdic>"
    "<obsFisco xCampo=\"xCampo1\"><xTexto>xTexto1</xTexto></obsFisco>"
    "</infCFe></CFe>";

// The tree of an element as "name[attributes](children)" (text content included), leaving
// out the children and attributes whose "parent/name" (or "element@attribute") is listed.
std::string Arvore(const TOrvoXmlNode* no, const std::set<std::string>& fora) {
  std::string t = no->LocalName() + "[";
  for (const TOrvoXmlAttribute* a : no->Attributes()) {
    if (!fora.contains(no->LocalName() + "@" + a->Name())) t += a->Name() + "=" + a->Content() + ";";
  }
  t += "](";
  bool temFilho = false;
  for (const TOrvoXmlNode* filho : no->Childrens()) {
    if (filho->NodeType() != TOrvoXmlNodeType::ntElement) continue;
    temFilho = true;
    if (!fora.contains(no->LocalName() + "/" + filho->LocalName())) t += Arvore(filho, fora);
  }
  if (!temFilho) t += no->Content();
  return t + ")";
}

std::string Arvore(const std::string& xml, const std::set<std::string>& fora) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml(xml);
  return Arvore(doc.Root(), fora);
}

}  // namespace

TEST(TCFeW, SaleDataAndFullCFeOfOneSale) {
  TCFe cfe;
  PreencherVenda(cfe);
  const Saida venda = Gerar(cfe, true);
  EXPECT_TRUE(venda.ok) << venda.Alertas();
  EXPECT_EQ(venda.xml, kDadosDaVenda);
  EXPECT_TRUE(XmlBemFormado(venda.xml));

  const Saida completo = Gerar(cfe, false);
  EXPECT_TRUE(completo.ok) << completo.Alertas();
  EXPECT_EQ(completo.xml, kCFeCompleto);
  EXPECT_TRUE(XmlBemFormado(completo.xml));
}

// The whole CF-e is the sale data plus exactly the values only the device fills.
TEST(TCFeW, FullCFeAddsOnlyTheDeviceFields) {
  const std::set<std::string> soNoCompleto = {
      "infCFe@versao", "infCFe@versaoSB", "infCFe@Id", "ide/cUF", "ide/cNF", "ide/mod", "ide/nserieSAT",
      "ide/nCFe", "ide/dEmi", "ide/hEmi", "ide/cDV", "ide/tpAmb", "ide/assinaturaQRCODE", "emit/xNome",
      "emit/xFant", "emit/enderEmit", "emit/cRegTrib", "prod/vProd", "prod/vItem", "prod/vRatDesc",
      "prod/vRatAcr", "ICMS00/vICMS", "ISSQN/vBC", "ISSQN/vISSQN", "PISAliq/vPIS", "PISST/vPIS",
      "COFINSAliq/vCOFINS", "COFINSST/vCOFINS", "total/ICMSTot", "total/vCFe", "total/ISSQNtot",
      "pgto/vTroco", "infCFe/obsFisco"};
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.Det[0]->Prod.vRatAcr = 0.25;
  const std::string venda = Gerar(cfe, true).xml;
  const std::string completo = Gerar(cfe, false).xml;
  EXPECT_EQ(Arvore(completo, soNoCompleto), Arvore(venda, {}));
  // Every listed element really is in the whole CF-e.
  for (const std::string& item : soNoCompleto) {
    const std::string nome = item.substr(item.find_first_of("/@") + 1);
    if (item.find('@') != std::string::npos) {
      EXPECT_EQ(Ocorrencias(completo, " " + nome + "=\""), 1) << item;
    } else {
      EXPECT_GT(Ocorrencias(completo, "<" + nome + ">") + Ocorrencias(completo, "<" + nome + " "), 0) << item;
    }
  }
}

// What each sale-data version adds, and where the document-level observations go.
TEST(TCFeW, VersionsOfTheSaleData) {
  struct {
    double versao;
    const char* cest;
    const char* cAut;
    const char* cEAN;
    const char* ncm;
    const char* cANP;
    const char* infAdic;
    bool obsFiscoNoFim;
  } casos[] = {
      {0.07, "(ausente)", "(ausente)", "(ausente)", "(ausente)", "(ausente)",
       "<obsFisco xCampo=\"interna\"><xTexto>dentro</xTexto></obsFisco>", false},
      {0.08, "1234567", "(ausente)", "(ausente)", "(ausente)", "(ausente)", "", true},
      {0.09, "1234567", "AUT99", "(ausente)", "(ausente)", "(ausente)", "", true},
      {0.10, "1234567", "AUT99", "SEM GTIN", "(vazio)", "210203001", "", true},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.infCFe.versao = 0.06;  // the writer follows the sale-data version only
    cfe.infCFe.versaoDadosEnt = c.versao;
    TProd& prod = cfe.Det[0]->Prod;
    prod.CEST = "1234567";
    prod.cEAN = "";
    prod.NCM = "";
    prod.cANP = 210203001;
    cfe.Pagto[0]->cAut = "AUT99";
    cfe.InfAdic.infCpl = "";
    auto* interna = cfe.InfAdic.obsFisco.New();
    interna->xCampo = "interna";
    interna->xTexto = "dentro";
    cfe.obsFisco[0]->xCampo = "final";

    const std::string xml = Gerar(cfe, false).xml;
    const std::string prodXml = Conteudo(xml, "det nItem=\"1\"");
    const std::string ncm = prodXml.find("<NCM/>") != std::string::npos ? "(vazio)" : Conteudo(prodXml, "NCM");
    EXPECT_EQ(Conteudo(prodXml, "CEST"), c.cest) << c.versao;
    EXPECT_EQ(Conteudo(xml, "cAut"), c.cAut) << c.versao;
    EXPECT_EQ(Conteudo(prodXml, "cEAN"), c.cEAN) << c.versao;
    EXPECT_EQ(ncm, c.ncm) << c.versao;
    EXPECT_EQ(Conteudo(prodXml, "cANP"), c.cANP) << c.versao;
    EXPECT_EQ(Conteudo(xml, "infAdic"), c.infAdic) << c.versao;
    const std::string fim = "<obsFisco xCampo=\"final\"><xTexto>xTexto1</xTexto></obsFisco></infCFe>";
    EXPECT_EQ(xml.find(fim) != std::string::npos, c.obsFiscoNoFim) << c.versao;
    EXPECT_EQ(Ocorrencias(xml, "<obsFisco "), 1) << c.versao;
    EXPECT_TRUE(XmlBemFormado(xml));

    // The sale data never carries the observations.
    EXPECT_EQ(Ocorrencias(Gerar(cfe, true).xml, "<obsFisco "), 0) << c.versao;
  }
}

// How single values are written.
TEST(TCFeW, FieldForms) {
  struct {
    const char* caso;
    std::function<void(TCFe&)> preparar;
    bool apenasTagsAplicacao;
    std::string esperado;
    bool presente;
  } casos[] = {
      {"street number 7 padded", [](TCFe& c) { c.Emit.EnderEmit.nro = "7"; }, false, "<nro>007</nro>", true},
      {"delivery number 12 padded", [](TCFe& c) { c.Entrega.nro = "12"; }, true, "<nro>012</nro>", true},
      {"number 12A unchanged", [](TCFe& c) { c.Emit.EnderEmit.nro = "12A"; }, false, "<nro>12A</nro>", true},
      {"number 123 unchanged", [](TCFe& c) { c.Entrega.nro = "123"; }, true, "<nro>123</nro>", true},
      {"number kept without the option",
       [](TCFe& c) {
         c.AjustarTagNro = false;
         c.Emit.EnderEmit.nro = "7";
       },
       false, "<nro>7</nro>", true},
      {"vAliq 5", [](TCFe& c) { c.Det[2]->Imposto.ISSQN.vAliq = 5; }, true, "<vAliq>005.00</vAliq>", true},
      {"vAliq 2.5", [](TCFe& c) { c.Det[2]->Imposto.ISSQN.vAliq = 2.5; }, true, "<vAliq>002.50</vAliq>", true},
      {"IE ISENTO gives both tags", [](TCFe& c) { c.Emit.IE = "ISENTO"; }, true, "<IE></IE>", true},
      {"IE digits only", [](TCFe& c) { c.Emit.IE = "12.345.678-9"; }, true, "<IE>123456789</IE>", true},
      {"IE of 14 digits whole", [](TCFe& c) { c.Emit.IE = "12345678901234"; }, true, "<IE>12345678901234</IE>", true},
      {"no IM: no IM", [](TCFe& c) { c.Emit.IM = " "; }, true, "<IM>", false},
      {"no IM: no cRegTribISSQN", [](TCFe& c) { c.Emit.IM = ""; }, true, "<cRegTribISSQN>", false},
      {"IM without special regime", [](TCFe& c) { c.Emit.cRegTribISSQN = TRegTribISSQN::RTISSNenhum; }, false,
       "<cRegTribISSQN>", false},
      {"cMunFG 0 left out", [](TCFe& c) { c.Det[2]->Imposto.ISSQN.cMunFG = 0; }, false, "<cMunFG>", false},
      {"anonymous buyer", [](TCFe& c) { c.Dest = TDest(); }, true, "<dest></dest>", true},
      {"buyer CPF of three digits", [](TCFe& c) { c.Dest.CNPJCPF = "123"; }, true, "<CPF>00000000123</CPF>", true},
      {"buyer CPF with punctuation", [](TCFe& c) { c.Dest.CNPJCPF = "123.456.789-09"; }, true,
       "<CPF>12345678909</CPF>", true},
      {"numeroCaixa 1", [](TCFe& c) { c.ide.numeroCaixa = 1; }, true, "<numeroCaixa>001</numeroCaixa>", true},
      {"nserieSAT unchanged", [](TCFe& c) { c.ide.nserieSAT = 123456789; }, false, "<nserieSAT>123456789</nserieSAT>",
       true},
      {"no delivery address", [](TCFe& c) { c.Entrega = TEntrega(); }, false, "<entrega>", false},
      {"delivery by one field", [](TCFe& c) { c.Entrega = TEntrega(); c.Entrega.xCpl = "Fundos"; }, true,
       "<entrega><xLgr/><nro/><xCpl>Fundos</xCpl><xBairro/><xMun/><UF/></entrega>", true},
      {"non-fuel unit price rounded",
       [](TCFe& c) { c.Det[0]->Prod.vUnCom = 5.199; }, true, "<vUnCom>5.20</vUnCom><indRegra>A</indRegra>", true},
      {"fuel unit price with three decimals",
       [](TCFe& c) { c.Det[1]->Prod.vUnCom = 5.1994; }, true, "<vUnCom>5.199</vUnCom><indRegra>T</indRegra>", true},
      {"quantity with four decimals", [](TCFe& c) { c.Det[0]->Prod.qCom = 1.23456; }, true, "<qCom>1.2346</qCom>",
       true},
      {"infCpl keeps its blank runs", [](TCFe& c) { c.InfAdic.infCpl = "a   b"; }, true, "<infCpl>a   b</infCpl>", true},
      {"other texts lose them", [](TCFe& c) { c.Det[0]->Prod.xProd = "Arroz   tipo  1"; }, true,
       "<xProd>Arroz tipo 1</xProd>", true},
      {"accents kept on request",
       [](TCFe& c) {
         c.RetirarAcentos = false;
         c.Det[2]->Prod.xProd = "Instalação";
       },
       true, "<xProd>Instalação</xProd>", true},
      {"blank infCpl: no infAdic", [](TCFe& c) { c.InfAdic.infCpl = "  "; }, true, "<infAdic>", false},
      {"midnight: no hEmi", [](TCFe& c) { c.ide.SethEmi(0); }, false, "<hEmi>", false},
      {"zero date: no dEmi", [](TCFe& c) { c.ide.SetdEmi(0); }, false, "<dEmi>", false},
      {"one second after midnight", [](TCFe& c) { c.ide.SethEmi(orvo::rtl::EncodeTime(0, 0, 1, 0)); }, false,
       "<hEmi>000001</hEmi>", true},
      {"production environment", [](TCFe& c) { c.ide.tpAmb = TOrvoTipoAmbiente::taProducao; }, false,
       "<tpAmb>1</tpAmb>", true},
      {"Simples Nacional regime code", [](TCFe& c) { c.Emit.cRegTrib = TRegTrib::RTSimplesNacional; }, false,
       "<cRegTrib>1</cRegTrib>", true},
      {"subtotal surcharge", [](TCFe& c) { c.Total.DescAcrEntr = {0, 2.5}; }, true,
       "<DescAcrEntr><vAcresSubtot>2.50</vAcresSubtot></DescAcrEntr>", true},
      {"no subtotal discount", [](TCFe& c) { c.Total.DescAcrEntr = {}; }, true, "<DescAcrEntr>", false},
      {"no ICMS totals", [](TCFe& c) { c.Total.ICMSTot = {}; }, false, "<ICMSTot>", false},
      {"no ISSQN totals", [](TCFe& c) { c.Total.ISSQNtot = {}; }, false, "<ISSQNtot>", false},
      {"zero approximate taxes still written", [](TCFe& c) { c.Total.vCFeLei12741 = 0; }, true,
       "<vCFeLei12741>0.00</vCFeLei12741>", true},
      {"cash without card code", [](TCFe& c) { c.Pagto[1]->cAdmC = 0; }, true,
       "<MP><cMP>04</cMP><vMP>50.00</vMP></MP>", true},
      {"zero change written in the full CF-e", [](TCFe& c) { c.Pagto.vTroco = 0; }, false, "<vTroco>0.00</vTroco>",
       true},
      {"versaoSB of six digits", [](TCFe& c) { c.infCFe.versaoSB = 20300; }, false, "versaoSB=\"020300\"", true},
      {"version with two decimals", [](TCFe& c) { c.infCFe.versao = 0.1; }, false, "versao=\"0.10\"", true},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    c.preparar(cfe);
    const std::string xml = cfe.GerarXML(c.apenasTagsAplicacao);
    EXPECT_EQ(xml.find(c.esperado) != std::string::npos, c.presente) << c.caso << "\n" << xml;
    EXPECT_TRUE(XmlBemFormado(xml)) << c.caso;
  }
}

TEST(TCFeW, IeWithoutDigitsRaisesNoAlert) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.Emit.IE = "ISENTO";
  const Saida s = Gerar(cfe, true);
  EXPECT_TRUE(s.ok) << s.Alertas();
  EXPECT_NE(s.xml.find("<IE></IE>"), std::string::npos);
}

TEST(TCFeW, IcmsInnerGroupByRegime) {
  struct {
    TRegTrib regime;
    TCSTIcms cst;
    TCSOSNIcms csosn;
    const char* esperado;  // the ICMS element's content; none: no ICMS group and a finding
  } casos[] = {
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn102,
       "<ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>"},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn300,
       "<ICMSSN102><Orig>0</Orig><CSOSN>300</CSOSN></ICMSSN102>"},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn400,
       "<ICMSSN102><Orig>0</Orig><CSOSN>400</CSOSN></ICMSSN102>"},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn500,
       "<ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102>"},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn900,
       "<ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMSSN900>"},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn101, nullptr},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn103, nullptr},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn201, nullptr},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn202, nullptr},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosn203, nullptr},
      {TRegTrib::RTSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosnVazio, nullptr},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst00, TCSOSNIcms::csosn102,
       "<ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst20, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>20</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst90, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>90</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst01, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>01</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst12, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>12</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst13, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>13</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst14, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>14</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst21, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>21</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst72, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>72</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst73, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>73</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst74, TCSOSNIcms::csosnVazio,
       "<ICMS00><Orig>0</Orig><CST>74</CST><pICMS>18.00</pICMS><vICMS>7.70</vICMS></ICMS00>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst30, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>30</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst40, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>40</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst41, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>41</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst50, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>50</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst60, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>60</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst61, TCSOSNIcms::csosnVazio, "<ICMS40><Orig>0</Orig><CST>61</CST></ICMS40>"},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst10, TCSOSNIcms::csosn102, nullptr},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cst70, TCSOSNIcms::csosnVazio, nullptr},
      {TRegTrib::RTRegimeNormal, TCSTIcms::cstVazio, TCSOSNIcms::csosnVazio, nullptr},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.Emit.cRegTrib = c.regime;
    cfe.Det[0]->Imposto.ICMS.CST = c.cst;
    cfe.Det[0]->Imposto.ICMS.CSOSN = c.csosn;
    cfe.Det[1]->Imposto.ICMS.CSOSN = TCSOSNIcms::csosn500;  // the second item has a group in both regimes
    const Saida s = Gerar(cfe, false);
    const std::string item = Conteudo(s.xml, "det nItem=\"1\"");
    const std::string caso = std::to_string(static_cast<int>(c.regime)) + " " + std::to_string(static_cast<int>(c.cst)) +
                             " " + std::to_string(static_cast<int>(c.csosn));
    // An item with no group under the issuer's regime is never written with an empty ICMS.
    EXPECT_EQ(Conteudo(item, "ICMS"), c.esperado ? c.esperado : "(ausente)") << caso;
    EXPECT_EQ(s.Alertas().find("Grupo do ICMS") != std::string::npos, c.esperado == nullptr) << caso << "\n" << s.Alertas();
  }
}

TEST(TCFeW, IcmsOrIssqnByNatureOfOperation) {
  struct {
    const char* caso;
    int cNatOp;
    double vDeducISSQN, vBC, vAliq, vISSQN;
    bool icms, issqn;
  } casos[] = {
      {"no nature: ICMS", 0, 0, 100, 5, 5, true, false},
      {"negative nature: ICMS", -1, 0, 0, 0, 0, true, false},
      {"nature with zero values: neither", 1, 0, 0, 0, 0, false, false},
      {"nature with a base", 1, 0, 100, 0, 0, false, true},
      {"nature with a deduction", 2, 1, 0, 0, 0, false, true},
      {"nature with a rate", 3, 0, 0, 2, 0, false, true},
      {"nature with a tax value", 4, 0, 0, 0, 5, false, true},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    TISSQN& issqn = cfe.Det[2]->Imposto.ISSQN;
    issqn.cNatOp = c.cNatOp;
    issqn.vDeducISSQN = c.vDeducISSQN;
    issqn.vBC = c.vBC;
    issqn.vAliq = c.vAliq;
    issqn.vISSQN = c.vISSQN;
    const std::string imposto = Conteudo(Gerar(cfe, false).xml, "det nItem=\"3\"");
    EXPECT_EQ(imposto.find("<ICMS>") != std::string::npos, c.icms) << c.caso;
    EXPECT_EQ(imposto.find("<ISSQN>") != std::string::npos, c.issqn) << c.caso;
  }
}

TEST(TCFeW, PisAndCofinsInnerGroupBySituation) {
  struct {
    TCSTPis pis;
    TCSTCofins cofins;
    const char* grupo;
  } casos[] = {
      {TCSTPis::pis01, TCSTCofins::cof01, "Aliq"}, {TCSTPis::pis02, TCSTCofins::cof02, "Aliq"},
      {TCSTPis::pis05, TCSTCofins::cof05, "Aliq"}, {TCSTPis::pis03, TCSTCofins::cof03, "Qtde"},
      {TCSTPis::pis04, TCSTCofins::cof04, "NT"},   {TCSTPis::pis06, TCSTCofins::cof06, "NT"},
      {TCSTPis::pis07, TCSTCofins::cof07, "NT"},   {TCSTPis::pis08, TCSTCofins::cof08, "NT"},
      {TCSTPis::pis09, TCSTCofins::cof09, "NT"},   {TCSTPis::pis49, TCSTCofins::cof49, "SN"},
      {TCSTPis::pis50, TCSTCofins::cof50, "Outr"}, {TCSTPis::pis75, TCSTCofins::cof75, "Outr"},
      {TCSTPis::pis98, TCSTCofins::cof98, "Outr"}, {TCSTPis::pis99, TCSTCofins::cof99, "Outr"},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.Det[0]->Imposto.PIS.CST = c.pis;
    cfe.Det[0]->Imposto.COFINS.CST = c.cofins;
    const std::string item = Conteudo(Gerar(cfe, true).xml, "det nItem=\"1\"");
    const std::string codigo = CSTPisParaCodigo(c.pis);
    EXPECT_EQ(Conteudo(item, "PIS").rfind("<PIS" + std::string(c.grupo) + "><CST>" + codigo + "</CST>", 0), 0u)
        << codigo << " " << item;
    EXPECT_EQ(Conteudo(item, "COFINS").rfind("<COFINS" + std::string(c.grupo) + "><CST>" + codigo + "</CST>", 0), 0u)
        << codigo << " " << item;
  }
}

// PIS and COFINS of situation 99: the quantity form when a quantity or a rate in reais is
// given, the value form otherwise; both forms at once are reported and the text still made.
TEST(TCFeW, PisAndCofinsOtherSituations) {
  struct {
    const char* caso;
    double vBC, aliquota, qBCProd, vAliqProd;
    const char* pis;
    const char* cofins;
    bool conflito;
  } casos[] = {
      {"value form", 10, 0.0165, 0, 0,
       "<PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>0.0165</pPIS><vPIS>0.71</vPIS></PISOutr>",
       "<COFINSOutr><CST>99</CST><vBC>10.00</vBC><pCOFINS>0.0165</pCOFINS><vCOFINS>3.25</vCOFINS></COFINSOutr>",
       false},
      {"nothing given", 0, 0, 0, 0,
       "<PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.71</vPIS></PISOutr>",
       "<COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>3.25</vCOFINS></COFINSOutr>",
       false},
      {"quantity form", 0, 0, 10, 0.5,
       "<PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>0.71</vPIS></PISOutr>",
       "<COFINSOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vCOFINS>3.25</vCOFINS>"
       "</COFINSOutr>",
       false},
      {"quantity alone", 0, 0, 10, 0,
       "<PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.71</vPIS></PISOutr>",
       "<COFINSOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCOFINS>3.25</vCOFINS>"
       "</COFINSOutr>",
       false},
      {"both forms", 10, 0, 10, 0,
       "<PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.71</vPIS></PISOutr>",
       "<COFINSOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCOFINS>3.25</vCOFINS>"
       "</COFINSOutr>",
       true},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    TPIS& pis = cfe.Det[0]->Imposto.PIS;
    pis.CST = TCSTPis::pis99;
    pis.vBC = c.vBC;
    pis.pPIS = c.aliquota;
    pis.qBCProd = c.qBCProd;
    pis.vAliqProd = c.vAliqProd;
    TCOFINS& cofins = cfe.Det[0]->Imposto.COFINS;
    cofins.CST = TCSTCofins::cof99;
    cofins.vBC = c.vBC;
    cofins.pCOFINS = c.aliquota;
    cofins.qBCProd = c.qBCProd;
    cofins.vAliqProd = c.vAliqProd;
    const Saida s = Gerar(cfe, false);
    const std::string item = Conteudo(s.xml, "det nItem=\"1\"");
    EXPECT_EQ(Conteudo(item, "PIS"), c.pis) << c.caso;
    EXPECT_EQ(Conteudo(item, "COFINS"), c.cofins) << c.caso;
    EXPECT_EQ(s.ok, !c.conflito) << c.caso << "\n" << s.Alertas();
    EXPECT_EQ(s.TemAlerta("PISOutr", "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                                     "<qBCProd> e <vAliqProd>"),
              c.conflito)
        << c.caso;
    EXPECT_EQ(s.TemAlerta("COFINSOutr", "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                                        "<qBCProd> e <vAliqProd>"),
              c.conflito)
        << c.caso;
  }
}

TEST(TCFeW, PisAndCofinsRetainedByTheSubstitute) {
  struct {
    const char* caso;
    TPISST pisst;
    TCOFINSST cofinsst;
    const char* pis;
    const char* cofins;
  } casos[] = {
      {"nothing given", {}, {}, "(ausente)", "(ausente)"},
      {"value form, zero taxes", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0},
       "<vBC>1.00</vBC><vPIS>0.00</vPIS>", "<vBC>1.00</vBC>"},
      {"rate only", {0, 0.01, 0, 0, 0}, {0, 0.01, 0, 0, 0}, "<pPIS>0.0100</pPIS><vPIS>0.00</vPIS>",
       "<pCOFINS>0.0100</pCOFINS>"},
      {"quantity form", {5, 0.01, 2, 0.3, 0.6}, {5, 0.01, 2, 0.3, 0.6},
       "<qBCProd>2.0000</qBCProd><vAliqProd>0.3000</vAliqProd><vPIS>0.60</vPIS>",
       "<qBCProd>2.0000</qBCProd><vAliqProd>0.3000</vAliqProd><vCOFINS>0.60</vCOFINS>"},
      {"tax value only", {0, 0, 0, 0, 0.4}, {0, 0, 0, 0, 0.4}, "<vPIS>0.40</vPIS>", "<vCOFINS>0.40</vCOFINS>"},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.Det[2]->Imposto.PISST = c.pisst;
    cfe.Det[2]->Imposto.COFINSST = c.cofinsst;
    const std::string item = Conteudo(Gerar(cfe, false).xml, "det nItem=\"3\"");
    EXPECT_EQ(Conteudo(item, "PISST"), c.pis) << c.caso;
    EXPECT_EQ(Conteudo(item, "COFINSST"), c.cofins) << c.caso;
  }
}

// Alerts never stop the text: every element is still written and the result is false.
TEST(TCFeW, AlertsKeepTheText) {
  struct {
    const char* caso;
    std::function<void(TCFe&)> preparar;
    bool apenasTagsAplicacao;
    const char* tag;
    const char* mensagem;
    std::string noTexto;
  } casos[] = {
      {"501 items",
       [](TCFe& c) {
         while (c.Det.Count() < 501) {
           TDetCollectionItem* item = c.Det.Add();
           item->nItem = c.Det.Count();
         }
       },
       true, "det", "Número de ocorrências maior que o máximo permitido - Máximo 500", "<det nItem=\"501\">"},
      {"11 payments",
       [](TCFe& c) {
         while (c.Pagto.Count() < 11) c.Pagto.Add()->vMP = 1;
       },
       true, "MP", "Número de ocorrências maior que o máximo permitido - Máximo 10", "<vMP>1.00</vMP></MP></pgto>"},
      {"11 observations",
       [](TCFe& c) {
         while (c.obsFisco.Count() < 11) *c.obsFisco.Add() = {"campo", "texto"};
       },
       false, "obsFisco", "Número de ocorrências maior que o máximo permitido - Máximo 10",
       "<obsFisco xCampo=\"campo\"><xTexto>texto</xTexto></obsFisco></infCFe>"},
      {"xCampo of 21 characters", [](TCFe& c) { c.obsFisco[0]->xCampo = std::string(21, 'x'); }, false, "xCampo",
       "Tamanho maior que o máximo permitido", "<obsFisco xCampo=\"" + std::string(21, 'x') + "\">"},
      {"empty xCampo", [](TCFe& c) { c.obsFisco[0]->xCampo = "  "; }, false, "xCampo", "Nenhum valor informado",
       "<obsFisco xCampo=\"\">"},
      {"delivery UF XX", [](TCFe& c) { c.Entrega.UF = "XX"; }, true, "UF", "Conteúdo inválido", "<UF>XX</UF>"},
      {"state code 99", [](TCFe& c) { c.ide.cUF = 99; }, false, "cUF", "Conteúdo inválido", "<cUF>99</cUF>"},
      {"city code 1234567", [](TCFe& c) { c.Det[2]->Imposto.ISSQN.cMunFG = 1234567; }, true, "cMunFG",
       "Conteúdo inválido", "<cMunFG>1234567</cMunFG>"},
      {"empty required field", [](TCFe& c) { c.Det[0]->Prod.cProd = ""; }, true, "cProd", "Nenhum valor informado",
       "<cProd/>"},
      {"service outside the federal list",
       [](TCFe& c) { c.Det[2]->Imposto.ISSQN.cListServ = "99.99"; }, true, "cListServ", "Conteúdo inválido",
       "<cListServ>99.99</cListServ>"},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    c.preparar(cfe);
    const Saida s = Gerar(cfe, c.apenasTagsAplicacao, [](TCFeW& w) { w.Opcoes.ValidarListaServicos = true; });
    EXPECT_FALSE(s.ok) << c.caso;
    EXPECT_TRUE(s.TemAlerta(c.tag, c.mensagem)) << c.caso << "\n" << s.Alertas();
    EXPECT_NE(s.xml.find(c.noTexto), std::string::npos) << c.caso;
    EXPECT_TRUE(XmlBemFormado(s.xml)) << c.caso;
  }
}

TEST(TCFeW, ChecksOnlyWhatItsFormCarries) {
  struct {
    const char* caso;
    std::function<void(TCFe&)> preparar;
    bool validarLista;
    bool apenasTagsAplicacao;
  } casos[] = {
      {"state code outside the sale data", [](TCFe& c) { c.ide.cUF = 99; }, false, true},
      {"service list not checked without the option",
       [](TCFe& c) { c.Det[2]->Imposto.ISSQN.cListServ = "99.99"; }, false, true},
      {"service in the federal list", [](TCFe& c) { c.Det[2]->Imposto.ISSQN.cListServ = "14.01"; }, true, true},
      {"ten payments", [](TCFe& c) { while (c.Pagto.Count() < 10) c.Pagto.Add()->vMP = 1; }, false, true},
      {"500 items",
       [](TCFe& c) {
         while (c.Det.Count() < 500) {
           TDetCollectionItem* i = c.Det.Add();
           *i = *c.Det[1];
           i->nItem = c.Det.Count();
         }
       },
       false, false},
      {"xCampo of 20 characters", [](TCFe& c) { c.obsFisco[0]->xCampo = std::string(20, 'x'); }, false, false},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    c.preparar(cfe);
    const Saida s = Gerar(cfe, c.apenasTagsAplicacao, [&](TCFeW& w) { w.Opcoes.ValidarListaServicos = c.validarLista; });
    EXPECT_TRUE(s.ok) << c.caso << "\n" << s.Alertas();
  }
}

TEST(TCFeW, SignatureByOption) {
  enum Valores { Nenhum, Parcial, Todos };
  struct {
    TOrvoTagAssinatura opcao;
    Valores valores;
    bool escrita;
  } casos[] = {
      {TOrvoTagAssinatura::taNunca, Nenhum, false},
      {TOrvoTagAssinatura::taNunca, Parcial, false},
      {TOrvoTagAssinatura::taNunca, Todos, false},
      {TOrvoTagAssinatura::taSempre, Nenhum, true},
      {TOrvoTagAssinatura::taSempre, Parcial, true},
      {TOrvoTagAssinatura::taSempre, Todos, true},
      {TOrvoTagAssinatura::taSomenteSeAssinada, Nenhum, false},
      {TOrvoTagAssinatura::taSomenteSeAssinada, Parcial, false},
      {TOrvoTagAssinatura::taSomenteSeAssinada, Todos, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, Nenhum, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, Parcial, false},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, Todos, false},
  };
  for (bool apenasTagsAplicacao : {true, false}) {
    for (const auto& c : casos) {
      TCFe cfe;
      PreencherVenda(cfe);
      if (c.valores != Nenhum) cfe.signature.DigestValue = "ZGlnZXN0";
      if (c.valores == Todos) {
        cfe.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
        cfe.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
      }
      const Saida s = Gerar(cfe, apenasTagsAplicacao, [&](TCFeW& w) { w.Opcoes.GerarTagAssinatura = c.opcao; });
      const std::string antes = apenasTagsAplicacao ? kDadosDaVenda : kCFeCompleto;
      const std::string caso = std::to_string(static_cast<int>(c.opcao)) + "/" + std::to_string(c.valores);
      ASSERT_EQ(s.xml.substr(0, antes.size() - 6), antes.substr(0, antes.size() - 6)) << caso;
      const std::string depois = s.xml.substr(antes.size() - 6);
      if (!c.escrita) {
        EXPECT_EQ(depois, "</CFe>") << caso;
        continue;
      }
      // The signature comes after infCFe, refers to its Id and carries the SAT's algorithms.
      EXPECT_EQ(depois.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">", 0), 0u) << caso;
      EXPECT_NE(depois.find("<Reference URI=\"#CFe35240511222333000181590009000040190000127\">"), std::string::npos)
          << caso;
      EXPECT_NE(depois.find("<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"),
                std::string::npos)
          << caso;
      EXPECT_NE(depois.find("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"), std::string::npos)
          << caso;
      EXPECT_EQ(cfe.signature.URI, "#CFe35240511222333000181590009000040190000127") << caso;
      EXPECT_NE(depois.find("<DigestValue>" + cfe.signature.DigestValue + "</DigestValue>"), std::string::npos)
          << caso;
      EXPECT_EQ(depois.substr(depois.size() - 18), "</Signature></CFe>") << caso;
      EXPECT_TRUE(XmlBemFormado(s.xml)) << caso;
    }
  }
}

// Labels typed at the point of sale go into attributes: their XML characters are escaped, so
// the document stays well formed and reads back the same label.
TEST(TCFeW, AttributeValuesAreEscaped) {
  struct {
    const char* caso;
    std::string valor;
    std::string escrito;
  } casos[] = {
      {"quote and ampersand", "Lote \"A\" & B", "Lote &quot;A&quot; &amp; B"},
      {"tag characters", "<x>", "&lt;x&gt;"},
      {"apostrophe", "D'Avila", "D&#39;Avila"},
      {"plain label", "Lote 1", "Lote 1"},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.obsFisco[0]->xCampo = c.valor;
    cfe.Det[0]->Prod.obsFiscoDet[0]->xCampoDet = c.valor;
    cfe.infCFe.ID = c.valor;
    const std::string xml = Gerar(cfe, false).xml;
    EXPECT_NE(xml.find("<obsFisco xCampo=\"" + c.escrito + "\">"), std::string::npos) << c.caso;
    EXPECT_NE(xml.find("<obsFiscoDet xCampoDet=\"" + c.escrito + "\">"), std::string::npos) << c.caso;
    EXPECT_NE(xml.find(" Id=\"" + c.escrito + "\">"), std::string::npos) << c.caso;
    TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    const TOrvoXmlNode* inf = doc.Root()->Childrens().Find("infCFe");
    ASSERT_NE(inf, nullptr) << c.caso;
    EXPECT_EQ(inf->Attributes().GetItem("Id")->Content(), c.valor) << c.caso;
    EXPECT_EQ(inf->Childrens().Find("obsFisco")->Attributes().GetItem("xCampo")->Content(), c.valor) << c.caso;
  }
}

TEST(TCFeW, StoresTheRuleOfEachItemInTheModel) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.Det[0]->Prod.indRegra = TindRegra::irTruncamento;     // not fuel
  cfe.Det[1]->Prod.indRegra = TindRegra::irArredondamento;  // fuel
  Gerar(cfe, true);
  EXPECT_EQ(cfe.Det[0]->Prod.indRegra, TindRegra::irArredondamento);
  EXPECT_EQ(cfe.Det[1]->Prod.indRegra, TindRegra::irTruncamento);
}

TEST(TCFeW, RestoresTheBlankOptionAfterTheComplementaryInformation) {
  TCFe cfe;
  PreencherVenda(cfe);
  TCFeW w(cfe);
  w.GerarXml(true);
  EXPECT_TRUE(w.Gerador.Opcoes.RetirarEspacos);
  w.Gerador.Opcoes.RetirarEspacos = false;
  w.GerarXml(true);
  EXPECT_FALSE(w.Gerador.Opcoes.RetirarEspacos);
}

TEST(TCFeW, WritingTwiceGivesTheSameText) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.Entrega.UF = "XX";
  TCFeW w(cfe);
  w.Opcoes.GerarTagAssinatura = TOrvoTagAssinatura::taSempre;
  EXPECT_FALSE(w.GerarXml(false));
  const std::string primeira = w.Gerador.ArquivoFormatoXML;
  const int alertas = w.Gerador.ListaDeAlertas.Count();
  EXPECT_FALSE(w.GerarXml(false));
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML, primeira);
  EXPECT_EQ(w.Gerador.ListaDeAlertas.Count(), alertas);
}

TEST(TCFeW, IndentedTextStaysWellFormed) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.signature.DigestValue = "ZA==";
  cfe.signature.SignatureValue = "Uw==";
  cfe.signature.X509Certificate = "Qw==";
  cfe.IdentarXML = true;
  cfe.TamanhoIdentacao = 2;
  const std::string xml = cfe.GerarXML(false);
  EXPECT_NE(xml.find("\r\n  <infCFe "), std::string::npos) << xml;
  EXPECT_NE(xml.find("\r\n    <ide>\r\n      <cUF>35</cUF>\r\n"), std::string::npos) << xml;
  EXPECT_TRUE(XmlBemFormado(xml));
}

TEST(TCFeW, FileNameFromTheKey) {
  TCFe cfe;
  cfe.infCFe.ID = "CFe35240511222333000181590009000040190000127";
  EXPECT_EQ(TCFeW(cfe).ObterNomeArquivo(), "35240511222333000181590009000040190000127-cfe.xml");
}
