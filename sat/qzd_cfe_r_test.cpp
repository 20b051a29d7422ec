#include "sat/qzd_cfe_r.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "platform/rtl/exceptions.h"
#include "sat/cfe_teste.h"
#include "sat/cfe_teste_xml.h"
#include "sat/qzd_cfe_w.h"
#include "tests/support/leitura_cortada.h"
#include "tests/support/test_support.h"

using namespace orvo::sat;
using namespace orvo::dfe;
using orvo::rtl::Currency;
using orvo::sat::teste::PreencherVenda;
using orvo::sat::teste::XmlBemFormado;

namespace {

constexpr const char* kChave = "35240511222333000181590009000040190000127";

std::string N(Currency c) {
  char b[40];
  std::snprintf(b, sizeof b, "%.4f", c.ToDouble());
  return b;
}
std::string N(double d) {
  char b[40];
  std::snprintf(b, sizeof b, "%.10g", d);
  return b;
}
std::string N(int64_t i) { return std::to_string(i); }
template <class E>
std::string E_(E e) { return std::to_string(static_cast<int>(e)); }

// Every field of the model, one per line, so two models compare field by field and a
// difference shows by name.
std::string Descrever(const TCFe& c) {
  std::string t;
  auto f = [&t](const std::string& nome, const std::string& valor) { t += nome + "=" + valor + "\n"; };
  f("versao", N(c.infCFe.versao));
  f("versaoDadosEnt", N(c.infCFe.versaoDadosEnt));
  f("versaoSB", N(int64_t{c.infCFe.versaoSB}));
  f("ID", c.infCFe.ID);
  const Tide& i = c.ide;
  for (auto [n, v] : {std::pair{"cUF", i.cUF}, {"cNF", i.cNF}, {"mod", i.modelo}, {"nserieSAT", i.nserieSAT},
                      {"nCFe", i.nCFe}, {"cDV", i.cDV}, {"numeroCaixa", i.numeroCaixa}})
    f(std::string("ide.") + n, N(int64_t{v}));
  f("ide.dEmi", N(i.dEmi()));
  f("ide.hEmi", N(i.hEmi()));
  f("ide.tpAmb", E_(i.tpAmb));
  f("ide.CNPJ", i.CNPJ);
  f("ide.signAC", i.signAC);
  f("ide.assinaturaQRCODE", i.assinaturaQRCODE);
  const TEmit& e = c.Emit;
  f("emit", e.CNPJ + "|" + e.xNome + "|" + e.xFant + "|" + e.IE + "|" + e.IM + "|" + E_(e.cRegTrib) + "|" +
                E_(e.cRegTribISSQN) + "|" + E_(e.indRatISSQN));
  f("enderEmit", e.EnderEmit.xLgr + "|" + e.EnderEmit.nro + "|" + e.EnderEmit.xCpl + "|" + e.EnderEmit.xBairro + "|" +
                     e.EnderEmit.xMun + "|" + N(int64_t{e.EnderEmit.CEP}));
  f("dest", c.Dest.CNPJCPF + "|" + c.Dest.xNome);
  f("entrega", c.Entrega.xLgr + "|" + c.Entrega.nro + "|" + c.Entrega.xCpl + "|" + c.Entrega.xBairro + "|" +
                   c.Entrega.xMun + "|" + c.Entrega.UF);
  for (const TDetCollectionItem* d : c.Det) {
    const std::string p = "det" + std::to_string(d->nItem) + ".";
    const TProd& pr = d->Prod;
    f(p + "prod", pr.cProd + "|" + pr.cEAN + "|" + pr.xProd + "|" + pr.NCM + "|" + pr.CEST + "|" + pr.CFOP + "|" +
                      pr.uCom + "|" + (pr.EhCombustivel ? "comb" : "-") + "|" + N(pr.qCom) + "|" + N(pr.vUnCom) +
                      "|" + N(pr.vProd) + "|" + E_(pr.indRegra) + "|" + N(pr.vDesc) + "|" + N(pr.vOutro) + "|" +
                      N(pr.vItem) + "|" + N(pr.vRatDesc) + "|" + N(pr.vRatAcr) + "|" + N(int64_t{pr.cANP}));
    for (const TobsFiscoDetCollectionItem* o : pr.obsFiscoDet) f(p + "obsFiscoDet", o->xCampoDet + "|" + o->xTextoDet);
    const TImposto& im = d->Imposto;
    f(p + "vItem12741", N(im.vItem12741));
    f(p + "ICMS", E_(im.ICMS.orig) + "|" + E_(im.ICMS.CST) + "|" + E_(im.ICMS.CSOSN) + "|" + N(im.ICMS.pICMS) + "|" +
                      N(im.ICMS.vICMS));
    f(p + "PIS", E_(im.PIS.CST) + "|" + N(im.PIS.vBC) + "|" + N(im.PIS.pPIS) + "|" + N(im.PIS.vPIS) + "|" +
                     N(im.PIS.qBCProd) + "|" + N(im.PIS.vAliqProd));
    f(p + "PISST", N(im.PISST.vBc) + "|" + N(im.PISST.pPis) + "|" + N(im.PISST.qBCProd) + "|" +
                       N(im.PISST.vAliqProd) + "|" + N(im.PISST.vPIS));
    f(p + "COFINS", E_(im.COFINS.CST) + "|" + N(im.COFINS.vBC) + "|" + N(im.COFINS.pCOFINS) + "|" +
                        N(im.COFINS.vCOFINS) + "|" + N(im.COFINS.qBCProd) + "|" + N(im.COFINS.vAliqProd));
    f(p + "COFINSST", N(im.COFINSST.vBC) + "|" + N(im.COFINSST.pCOFINS) + "|" + N(im.COFINSST.qBCProd) + "|" +
                          N(im.COFINSST.vAliqProd) + "|" + N(im.COFINSST.vCOFINS));
    const TISSQN& s = im.ISSQN;
    f(p + "ISSQN", N(s.vDeducISSQN) + "|" + N(s.vBC) + "|" + N(s.vAliq) + "|" + N(s.vISSQN) + "|" +
                       N(int64_t{s.cMunFG}) + "|" + s.cListServ + "|" + s.cServTribMun + "|" + N(int64_t{s.cNatOp}) +
                       "|" + E_(s.indIncFisc));
    f(p + "infAdProd", d->infAdProd);
  }
  const TTotal& to = c.Total;
  f("ICMSTot", N(to.ICMSTot.vICMS) + "|" + N(to.ICMSTot.vProd) + "|" + N(to.ICMSTot.vDesc) + "|" +
                   N(to.ICMSTot.vPIS) + "|" + N(to.ICMSTot.vCOFINS) + "|" + N(to.ICMSTot.vPISST) + "|" +
                   N(to.ICMSTot.vCOFINSST) + "|" + N(to.ICMSTot.vOutro));
  f("vCFe", N(to.vCFe));
  f("ISSQNtot", N(to.ISSQNtot.vBC) + "|" + N(to.ISSQNtot.vISS) + "|" + N(to.ISSQNtot.vPIS) + "|" +
                    N(to.ISSQNtot.vCOFINS) + "|" + N(to.ISSQNtot.vPISST) + "|" + N(to.ISSQNtot.vCOFINSST));
  f("DescAcrEntr", N(to.DescAcrEntr.vDescSubtot) + "|" + N(to.DescAcrEntr.vAcresSubtot));
  f("vCFeLei12741", N(to.vCFeLei12741));
  f("vTroco", N(c.Pagto.vTroco));
  for (const TMPCollectionItem* m : c.Pagto) f("MP", E_(m->cMP) + "|" + N(m->vMP) + "|" + N(int64_t{m->cAdmC}) + "|" + m->cAut);
  f("infCpl", c.InfAdic.infCpl);
  for (const TobsFiscoCollectionItem* o : c.InfAdic.obsFisco) f("infAdic.obsFisco", o->xCampo + "|" + o->xTexto);
  for (const TobsFiscoCollectionItem* o : c.obsFisco) f("obsFisco", o->xCampo + "|" + o->xTexto);
  f("signature", c.signature.URI + "|" + c.signature.DigestValue + "|" + c.signature.SignatureValue + "|" +
                     c.signature.X509Certificate);
  return t;
}

void Assinar(TCFe& cfe) {
  cfe.signature.DigestValue = "ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk=";
  cfe.signature.SignatureValue = "c2lnbmF0dXJlc2lnbmF0dXJl";
  cfe.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
}

// A CF-e as the device issues it: one goods item, a payment, two observations of the tax
// authority at document level, the signature.
const std::string kCFeDoAparelho = R"(<?xml version="1.0" encoding="UTF-8"?>
<CFe><infCFe versao="0.08" versaoDadosEnt="0.08" versaoSB="010100" Id="CFe35240511222333000181590009000040190000127">
<ide><cUF>35</cUF><cNF>654321</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>000099</nCFe>
<dEmi>20240503</dEmi><hEmi>143015</hEmi><cDV>7</cDV><tpAmb>2</tpAmb><CNPJ>16716114000172</CNPJ>
<signAC>SGR-SAT</signAC><assinaturaQRCODE>QRQR</assinaturaQRCODE><numeroCaixa>003</numeroCaixa></ide>
<emit><CNPJ>61099008000141</CNPJ><xNome>Padaria Sol &amp; Lua</xNome><enderEmit><xLgr>Rua A</xLgr><nro>010</nro>
<xBairro>Centro</xBairro><xMun>Campinas</xMun><CEP>13010000</CEP></enderEmit><IE>111111111111</IE>
<cRegTrib>1</cRegTrib><indRatISSQN>N</indRatISSQN></emit>
<dest><CPF>11144477735</CPF></dest>
<det nItem="1"><prod><cProd>P1</cProd><cEAN>SEM GTIN</cEAN><xProd>Gasolina</xProd><NCM>27101259</NCM><CEST>0600200</CEST>
<CFOP>5656</CFOP><uCom>L</uCom><qCom>10.5000</qCom><vUnCom>5.199</vUnCom><vProd>54.59</vProd><indRegra>T</indRegra>
<vItem>54.59</vItem><obsFiscoDet xCampoDet="Cod.ANVISA"><xTextoDet>42</xTextoDet></obsFiscoDet>
<cANP>123456789</cANP></prod>
<imposto><ICMS><ICMSSN102><Orig>1</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>
<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS></imposto></det>
<total><vCFe>54.59</vCFe><ISSQNtot><vBC>10.00</vBC><vISS>0.50</vISS><vPIS>1.00</vPIS><vCOFINS>2.00</vCOFINS>
<vPISST>0.00</vPISST><vCOFINSST>3.00</vCOFINSST></ISSQNtot><vCFeLei12741>9.87</vCFeLei12741></total>
<pgto><MP><cMP>03</cMP><vMP>60.00</vMP><cAdmC>005</cAdmC><cAut>A1</cAut></MP><vTroco>5.41</vTroco></pgto>
<infAdic><infCpl>Volte sempre</infCpl></infAdic>
<obsFisco xCampo="xCampo1"><xTexto>xTexto1</xTexto></obsFisco><obsFisco xCampo="xCampo2"><xTexto>xTexto2</xTexto></obsFisco>
</infCFe><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><Reference URI="#CFe35240511222333000181590009000040190000127">
<DigestValue>RElHRVNU</DigestValue></Reference></SignedInfo><SignatureValue>U0lHTkFUVVJF</SignatureValue>
<KeyInfo><X509Data><X509Certificate>Q0VSVA==</X509Certificate></X509Data></KeyInfo></Signature></CFe>)";

// Sale data as the point of sale sends it: no CF-e version, no issuer name, no environment.
std::string DadosDaVenda(const std::string& itens, const std::string& depoisDosItens = "<total></total>") {
  return "<CFe><infCFe versaoDadosEnt=\"0.08\"><ide><CNPJ>16716114000172</CNPJ><signAC>SGR</signAC>"
         "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>11222333000181</CNPJ><IE>111111111111</IE>"
         "<indRatISSQN>N</indRatISSQN></emit><dest></dest>" +
         itens + depoisDosItens + "</infCFe></CFe>";
}

std::string Item(const std::string& nItem, const std::string& prod = "<cProd>X</cProd>",
                 const std::string& imposto = "") {
  return "<det nItem=\"" + nItem + "\"><prod>" + prod + "</prod><imposto>" + imposto + "</imposto></det>";
}

}  // namespace

// The whole CF-e and the sale data, at several layout versions, with and without
// indentation: read into a fresh model (holding only the version, as a configured model
// does for sale data) and written again, the bytes are the same.
TEST(TCFeR, IdaEVoltaDaOsMesmosBytes) {
  struct Caso {
    double versao;
    bool apenasTagsAplicacao;
    bool identar;
  } casos[] = {
      {0.08, false, false}, {0.08, false, true}, {0.07, false, false}, {0.09, false, false},
      {0.10, false, true},  {0.08, true, false}, {0.07, true, true},   {0.10, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "versao " << c.versao << " apenasTags " << c.apenasTagsAplicacao
                                    << " identar " << c.identar);
    TCFe original;
    PreencherVenda(original);
    original.infCFe.ID = kChave;
    original.infCFe.versao = c.versao;
    original.infCFe.versaoDadosEnt = c.versao;
    original.IdentarXML = c.identar;
    original.Det[1]->Prod.cANP = 320102001;
    auto* obs = original.InfAdic.obsFisco.New();
    obs->xCampo = "xCampoAdic";
    obs->xTexto = "texto adicional";
    if (!c.apenasTagsAplicacao) Assinar(original);
    const std::string texto = original.GerarXML(c.apenasTagsAplicacao);
    ASSERT_TRUE(XmlBemFormado(texto));

    TCFe lido;
    lido.IdentarXML = c.identar;
    lido.infCFe.versao = c.versao;
    lido.Emit.cRegTrib = original.Emit.cRegTrib;  // configured, not part of the sale data
    lido.SetXMLString(texto);
    EXPECT_EQ(lido.XMLOriginal(), texto);
    EXPECT_EQ(lido.GerarXML(c.apenasTagsAplicacao), texto);
  }
}

// The whole CF-e of the acceptance sale comes back field by field; the observations of the
// tax authority land where the version puts them.
TEST(TCFeR, CFeCompletoVoltaCampoACampo) {
  TCFe original;
  PreencherVenda(original);
  original.infCFe.ID = kChave;
  // The values in the form the writer gives them (digits only, accents removed, the street
  // number padded); the authorisation code is written from 0.09 on.
  original.Emit.IE = "111111111111";
  original.Emit.EnderEmit.nro = "007";
  original.Emit.EnderEmit.xMun = "Sao Paulo";
  original.Dest.CNPJCPF = "12345678000195";
  original.Det[0]->Prod.CFOP = "5102";
  original.Det[2]->Prod.xProd = "Instalacao";
  original.Pagto[0]->cAut.clear();
  Assinar(original);
  const std::string texto = original.GerarXML(false);  // the writer also sets indRegra and the URI

  TCFe lido;
  lido.SetXMLString(texto);
  EXPECT_EQ(Descrever(lido), Descrever(original));
}

TEST(TCFeR, IdPerdeOPrefixoCFe) {
  struct Caso {
    const char* id;
    const char* esperado;
  } casos[] = {
      {"CFe35240511222333000181590009000040190000127", kChave},
      {"cfe35240511222333000181590009000040190000127", kChave},
      {kChave, kChave},
      {"", ""},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    cfe.infCFe.ID = c.id;
    const std::string texto = cfe.GerarXML(false);
    TCFe lido;
    lido.SetXMLString(texto);
    EXPECT_EQ(lido.infCFe.ID, c.esperado) << c.id;
  }
}

// A CF-e built and signed here (RSA-SHA256 and SHA-256, as the SAT signs), read and written
// again: its Id keeps the "CFe" prefix, the signature refers to it ("#" + Id) and keeps the
// algorithms it carried, and xmlsec1 still verifies the document, before and after.
TEST(TCFeR, SignedCFeReadAndWrittenAgainStillVerifies) {
  orvo::testing::TempDir pasta;
  const auto verificar = [&](const std::string& xml) {
    const std::filesystem::path arquivo = pasta.path() / "cfe.xml";
    orvo::testing::WriteFileBytes(arquivo, xml);
    return orvo::testing::RunCommand("xmlsec1 --verify --id-attr:Id infCFe --trusted-pem " +
                                   (orvo::testing::TestPkiDir() / "ca.pem").string() + " " + arquivo.string(),
                               true);
  };
  TCFe cfe;
  PreencherVenda(cfe);
  orvo::dfe::TDFeSSL ssl;
  orvo::dfe::teste::PrepararAssinaturaDeTeste(ssl);
  ssl.SSLDgst = orvo::dfe::dgstSHA256;
  const std::string assinado = ssl.Assinar(cfe.GerarXML(), "CFe", "infCFe");
  const orvo::testing::CommandResult antes = verificar(assinado);
  ASSERT_EQ(antes.status, 0) << antes.output;

  TCFe lido;
  lido.SetXMLString(assinado);
  EXPECT_EQ(lido.signature.SignatureMethod, orvo::dfe::kRsaSha256);
  EXPECT_EQ(lido.signature.DigestMethod, orvo::dfe::kSha256);
  const std::string reescrito = lido.GerarXML();
  EXPECT_NE(reescrito.find("Id=\"CFe" + std::string(kChave) + "\""), std::string::npos);
  EXPECT_NE(reescrito.find("<Reference URI=\"#CFe" + std::string(kChave) + "\">"), std::string::npos);
  const orvo::testing::CommandResult depois = verificar(reescrito);
  EXPECT_EQ(depois.status, 0) << depois.output;

  // A CF-e signed with the older algorithms keeps them too.
  ssl.SSLDgst = orvo::dfe::dgstSHA1;
  TCFe sha1;
  sha1.SetXMLString(ssl.Assinar(cfe.GerarXML(), "CFe", "infCFe"));
  EXPECT_EQ(sha1.signature.SignatureMethod, orvo::dfe::kRsaSha1);
  EXPECT_EQ(verificar(sha1.GerarXML()).status, 0);
}

// A CF-e issued by the device replaces the sale the model held, issuer included.
TEST(TCFeR, CFeDoAparelhoSubstituiTudo) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.SetXMLString(kCFeDoAparelho);

  EXPECT_EQ(cfe.infCFe.ID, kChave);
  EXPECT_EQ(cfe.infCFe.versaoSB, 10100);
  EXPECT_EQ(cfe.ide.cNF, 654321);
  EXPECT_EQ(cfe.ide.nCFe, 99);
  EXPECT_EQ(cfe.ide.numeroCaixa, 3);
  EXPECT_EQ(cfe.ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_DOUBLE_EQ(cfe.ide.dEmi(), orvo::rtl::EncodeDate(2024, 5, 3));
  EXPECT_NEAR(cfe.ide.hEmi(), orvo::rtl::EncodeTime(14, 30, 15, 0), 1e-9);
  EXPECT_EQ(cfe.Emit.CNPJ, "61099008000141");
  EXPECT_EQ(cfe.Emit.xNome, "Padaria Sol & Lua");
  EXPECT_EQ(cfe.Emit.xFant, "");  // the earlier sale's trade name is gone
  EXPECT_EQ(cfe.Emit.IM, "");
  EXPECT_EQ(cfe.Emit.cRegTrib, TRegTrib::RTSimplesNacional);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(cfe.Emit.EnderEmit.CEP, 13010000);
  EXPECT_EQ(cfe.Dest.CNPJCPF, "11144477735");
  EXPECT_EQ(cfe.Dest.xNome, "");
  EXPECT_EQ(cfe.Entrega.xLgr, "");
  ASSERT_EQ(cfe.Det.Count(), 1);
  const TDetCollectionItem& item = *cfe.Det[0];
  EXPECT_EQ(item.Prod.CEST, "0600200");
  EXPECT_TRUE(item.Prod.EhCombustivel);
  EXPECT_EQ(item.Prod.indRegra, TindRegra::irTruncamento);
  EXPECT_EQ(item.Prod.cANP, 123456789);
  EXPECT_DOUBLE_EQ(item.Prod.vUnCom, 5.199);
  ASSERT_EQ(item.Prod.obsFiscoDet.Count(), 1);
  EXPECT_EQ(item.Prod.obsFiscoDet[0]->xCampoDet, "Cod.ANVISA");
  EXPECT_EQ(item.Imposto.ICMS.orig, TOrigemMercadoria::oeEstrangeiraImportacaoDireta);
  EXPECT_EQ(item.Imposto.ICMS.CSOSN, TCSOSNIcms::csosn500);
  EXPECT_EQ(item.Imposto.PIS.CST, TCSTPis::pis04);
  EXPECT_EQ(cfe.Total.DescAcrEntr.vDescSubtot, Currency());
  ASSERT_EQ(cfe.Pagto.Count(), 1);
  EXPECT_EQ(cfe.Pagto[0]->cMP, TCodigoMP::mpCartaodeCredito);
  EXPECT_EQ(cfe.Pagto[0]->cAut, "A1");  // read as the device wrote it
  EXPECT_EQ(cfe.Pagto.vTroco, Currency(5.41));
  EXPECT_EQ(cfe.InfAdic.infCpl, "Volte sempre");
  EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
  ASSERT_EQ(cfe.obsFisco.Count(), 2);
  EXPECT_EQ(cfe.obsFisco[1]->xCampo, "xCampo2");
  EXPECT_EQ(cfe.signature.URI, "#CFe35240511222333000181590009000040190000127");
  EXPECT_EQ(cfe.signature.DigestValue, "RElHRVNU");
  EXPECT_EQ(cfe.signature.SignatureValue, "U0lHTkFUVVJF");
  EXPECT_EQ(cfe.signature.X509Certificate, "Q0VSVA==");
  EXPECT_EQ(cfe.XMLOriginal(), kCFeDoAparelho);
}

// Each total of the services lands in its own value.
TEST(TCFeR, TotaisDoISSQNCadaUmNoSeu) {
  TCFe cfe;
  cfe.SetXMLString(kCFeDoAparelho);
  const TISSQNtot& s = cfe.Total.ISSQNtot;
  EXPECT_EQ(s.vBC, Currency(10));
  EXPECT_EQ(s.vISS, Currency(0.5));
  EXPECT_EQ(s.vPIS, Currency(1));
  EXPECT_EQ(s.vCOFINS, Currency(2));
  EXPECT_EQ(s.vPISST, Currency());
  EXPECT_EQ(s.vCOFINSST, Currency(3));
  EXPECT_EQ(cfe.Total.vCFeLei12741, Currency(9.87));
}

// Sale data completes a configured model: what it does not carry keeps its value, its
// missing environment means production, and its items and payments are appended.
TEST(TCFeR, DadosDaVendaCompletamOModelo) {
  TCFe cfe;
  cfe.infCFe.versao = 0.08;
  cfe.Emit.xNome = "Mercado Configurado";
  cfe.Emit.xFant = "Configurado";
  cfe.Emit.IM = "999";
  cfe.Emit.cRegTrib = TRegTrib::RTRegimeNormal;
  cfe.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  cfe.ide.nserieSAT = 900004019;

  const std::string venda = DadosDaVenda(Item("1"), "<total></total><pgto><MP><cMP>01</cMP><vMP>10.00</vMP></MP></pgto>");
  cfe.SetXMLString(venda);
  EXPECT_EQ(cfe.Emit.xNome, "Mercado Configurado");
  EXPECT_EQ(cfe.Emit.xFant, "Configurado");
  EXPECT_EQ(cfe.Emit.IM, "999");
  EXPECT_EQ(cfe.Emit.CNPJ, "11222333000181");
  EXPECT_EQ(cfe.Emit.cRegTrib, TRegTrib::RTRegimeNormal);  // no element: kept
  EXPECT_EQ(cfe.Emit.indRatISSQN, TindRatISSQN::irNao);
  EXPECT_EQ(cfe.ide.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(cfe.ide.nserieSAT, 0);  // ide is in the text: its fields are read
  EXPECT_EQ(cfe.infCFe.versao, Currency(0.08));  // no attribute: kept
  EXPECT_EQ(cfe.infCFe.versaoDadosEnt, Currency(0.08));
  EXPECT_EQ(cfe.Det.Count(), 1);

  cfe.SetXMLString(venda);
  EXPECT_EQ(cfe.Det.Count(), 2);
  EXPECT_EQ(cfe.Pagto.Count(), 2);
}

// Items are cut from the first item up to the totals, one det at a time.
TEST(TCFeR, ItensEntreOPrimeiroDetEOTotal) {
  struct Caso {
    const char* nome;
    std::string texto;
    int itens;
    const char* codigos;  // cProd of the items read, in order
  } casos[] = {
      {"aspas duplas", DadosDaVenda(Item("1", "<cProd>A</cProd>") + Item("2", "<cProd>B</cProd>")), 2, "1A2B"},
      {"aspas simples",
       "<CFe><infCFe versao='0.08'><det nItem='7'><prod><cProd>A</cProd></prod></det>"
       "<det nItem='8'><prod><cProd>B</cProd></prod></det><total/></infCFe></CFe>",
       2, "7A8B"},
      {"sem total", "<CFe><infCFe><det nItem=\"1\"><prod><cProd>A</cProd></prod></det></infCFe></CFe>", 0, ""},
      {"sem itens", DadosDaVenda(""), 0, ""},
      {"campo do item seguinte nao vaza",
       DadosDaVenda(Item("1", "<cProd>A</cProd>") + Item("2", "<cProd>B</cProd><cEAN>789</cEAN>")), 2, "1A2B"},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(c.texto);
    ASSERT_EQ(cfe.Det.Count(), c.itens) << c.nome;
    std::string codigos;
    for (const TDetCollectionItem* d : cfe.Det) codigos += std::to_string(d->nItem) + d->Prod.cProd;
    EXPECT_EQ(codigos, c.codigos) << c.nome;
    if (c.itens > 0) {
      EXPECT_EQ(cfe.Det[0]->Prod.cEAN, "") << c.nome;
    }
  }
}

// An item number that is no whole number stops the reading with the run time's conversion
// error; what was read before it stays.
TEST(TCFeR, NumeroDeItemInvalidoLevantaErro) {
  struct Caso {
    const char* nItem;
    const char* mensagem;
  } casos[] = {
      {"x", "Campo <det/nItem> com conteúdo inválido: \"x\""},
      {"", "Campo <det/nItem> com conteúdo inválido: \"\""},
      {"1.5", "Campo <det/nItem> com conteúdo inválido: \"1.5\""},
      {"99999999999", "Campo <det/nItem> com conteúdo inválido: \"99999999999\""},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    const std::string texto = DadosDaVenda(Item("1", "<cProd>A</cProd>") + Item(c.nItem) + Item("3"));
    try {
      cfe.SetXMLString(texto);
      ADD_FAILURE() << "sem erro para " << c.nItem;
    } catch (const orvo::rtl::EConvertError& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
    ASSERT_EQ(cfe.Det.Count(), 1) << c.nItem;
    EXPECT_EQ(cfe.Det[0]->Prod.cProd, "A");
    EXPECT_EQ(cfe.Emit.CNPJ, "11222333000181");  // read before the items
    EXPECT_EQ(cfe.XMLOriginal(), "");           // the text was not taken
  }
}

// The CF-e layout version decides where the observations of the tax authority go (for sale
// data the model's version decides); CEST and the authorisation code are read whenever the text
// holds them, so sale data read into a fresh model keeps them.
TEST(TCFeR, VersaoDoCFeDecide) {
  const std::string corpo =
      "<det nItem=\"1\"><prod><cProd>A</cProd><CEST>1700100</CEST></prod></det><total/>"
      "<pgto><MP><cMP>03</cMP><vMP>1.00</vMP><cAut>AUT9</cAut></MP></pgto>"
      "<infAdic><infCpl>i</infCpl><obsFisco xCampo=\"dentro\"><xTexto>d</xTexto></obsFisco></infAdic>"
      "<obsFisco xCampo=\"fora\"><xTexto>f</xTexto></obsFisco>";
  struct Caso {
    const char* atributo;  // versao attribute of infCFe, or none
    double versaoDoModelo;
    const char* cest;
    const char* cAut;
    const char* obsInfAdic;
    const char* obsDocumento;
  } casos[] = {
      {"0.07", 0, "1700100", "AUT9", "dentro", "dentro"},
      {"0.08", 0, "1700100", "AUT9", "", "dentro,fora"},
      {"0.09", 0, "1700100", "AUT9", "", "dentro,fora"},
      {nullptr, 0.07, "1700100", "AUT9", "dentro", "dentro"},
      {nullptr, 0, "1700100", "AUT9", "dentro", "dentro"},  // sale data into a fresh model
      {nullptr, 0.09, "1700100", "AUT9", "", "dentro,fora"},
      {"", 0.08, "1700100", "AUT9", "", "dentro,fora"},  // blank: the model's version stays
  };
  for (const Caso& c : casos) {
    const std::string attr = c.atributo ? std::string(" versao=\"") + c.atributo + "\"" : "";
    TCFe cfe;
    cfe.infCFe.versao = c.versaoDoModelo;
    cfe.SetXMLString("<CFe><infCFe" + attr + ">" + corpo + "</infCFe></CFe>");
    const std::string caso = c.atributo ? c.atributo : "modelo";
    ASSERT_EQ(cfe.Det.Count(), 1) << caso;
    EXPECT_EQ(cfe.Det[0]->Prod.CEST, c.cest) << caso;
    EXPECT_EQ(cfe.Pagto[0]->cAut, c.cAut) << caso;
    std::string dentro, fora;
    for (const auto* o : cfe.InfAdic.obsFisco) dentro += (dentro.empty() ? "" : ",") + o->xCampo;
    for (const auto* o : cfe.obsFisco) fora += (fora.empty() ? "" : ",") + o->xCampo;
    EXPECT_EQ(dentro, c.obsInfAdic) << caso;
    EXPECT_EQ(fora, c.obsDocumento) << caso;
  }
}

// Missing codes take the first value of their table, except where the layout gives another
// default; codes read whatever group of ICMS holds them. A code its table lacks stops the reading
// (ValorQueNaoEhDoSeuTipoParaALeitura).
TEST(TCFeR, CodigosAusentesEInvalidos) {
  struct Caso {
    const char* nome;
    std::string imposto;
    TOrigemMercadoria orig;
    TCSTIcms cst;
    TCSOSNIcms csosn;
    TCSTPis pis;
    TCSTCofins cofins;
    TindIncentivo incentivo;
  } casos[] = {
      {"nada", "", TOrigemMercadoria::oeNacional, TCSTIcms::cst00, TCSOSNIcms::csosnVazio, TCSTPis::pis01,
       TCSTCofins::cof01, TindIncentivo::iiNao},
      {"grupos vazios", "<ICMS></ICMS><PIS></PIS><COFINS></COFINS><ISSQN></ISSQN>", TOrigemMercadoria::oeVazio,
       TCSTIcms::cstVazio, TCSOSNIcms::csosnVazio, TCSTPis::pis01, TCSTCofins::cof01, TindIncentivo::iiSim},
      {"codigos do CF-e",
       "<ICMS><ICMS00><Orig>2</Orig><CST>01</CST></ICMS00></ICMS><PIS><PISOutr><CST>99</CST></PISOutr></PIS>"
       "<COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS><ISSQN><indIncFisc>2</indIncFisc></ISSQN>",
       TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil, TCSTIcms::cst01, TCSOSNIcms::csosnVazio, TCSTPis::pis99,
       TCSTCofins::cof49, TindIncentivo::iiNao},
      {"situacoes do CF-e", "<ICMS><ICMS00><CST>12</CST></ICMS00></ICMS>", TOrigemMercadoria::oeVazio,
       TCSTIcms::cst12, TCSOSNIcms::csosnVazio, TCSTPis::pis01, TCSTCofins::cof01, TindIncentivo::iiNao},
      {"situacao antiga", "<ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>", TOrigemMercadoria::oeNacional,
       TCSTIcms::cst60, TCSOSNIcms::csosnVazio, TCSTPis::pis01, TCSTCofins::cof01, TindIncentivo::iiNao},
      {"simples nacional", "<ICMS><ICMSSN900><CSOSN>900</CSOSN></ICMSSN900></ICMS>", TOrigemMercadoria::oeVazio,
       TCSTIcms::cstVazio, TCSOSNIcms::csosn900, TCSTPis::pis01, TCSTCofins::cof01, TindIncentivo::iiNao},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(DadosDaVenda(Item("1", "<cProd>A</cProd>", c.imposto)));
    ASSERT_EQ(cfe.Det.Count(), 1) << c.nome;
    const TImposto& im = cfe.Det[0]->Imposto;
    EXPECT_EQ(im.ICMS.orig, c.orig) << c.nome;
    EXPECT_EQ(im.ICMS.CST, c.cst) << c.nome;
    EXPECT_EQ(im.ICMS.CSOSN, c.csosn) << c.nome;
    EXPECT_EQ(im.PIS.CST, c.pis) << c.nome;
    EXPECT_EQ(im.COFINS.CST, c.cofins) << c.nome;
    EXPECT_EQ(im.ISSQN.indIncFisc, c.incentivo) << c.nome;
  }

  TCFe cfe;
  cfe.SetXMLString(DadosDaVenda(Item("1"), "<total/><pgto><MP><cMP>03</cMP></MP><MP></MP></pgto>"));
  ASSERT_EQ(cfe.Pagto.Count(), 2);
  EXPECT_EQ(cfe.Pagto[0]->cMP, TCodigoMP::mpCartaodeCredito);
  EXPECT_EQ(cfe.Pagto[1]->cMP, TCodigoMP::mpDinheiro);
  EXPECT_EQ(cfe.Det[0]->Prod.indRegra, TindRegra::irArredondamento);
  EXPECT_FALSE(cfe.Det[0]->Prod.EhCombustivel);
}

// A decimal has the layout's one form, digits and one point: a comma or thousands marks stop the
// reading naming the field. Money is held with four decimals; a blank one reads as zero.
TEST(TCFeR, FormasDosDecimais) {
  struct Caso {
    const char* texto;
    Currency vProd;
    double qCom;
    const char* erro = nullptr;
  } casos[] = {
      {"12.34", Currency(12.34), 12.34},
      {"0.123456", Currency(0.1235), 0.123456},
      {"", Currency(), 0},
      {" 7.5 ", Currency(7.5), 7.5},
      {"12,34", Currency(), 0, "Campo <prod/qCom> com conteúdo inválido: \"12,34\""},
      {"238.643,07", Currency(), 0, "Campo <prod/qCom> com conteúdo inválido: \"238.643,07\""},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    const std::string v = c.texto;
    const std::string venda = DadosDaVenda(Item("1", "<vProd>" + v + "</vProd><qCom>" + v + "</qCom>"));
    if (c.erro) {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cfe.SetXMLString(venda); }), c.erro);
      continue;
    }
    cfe.SetXMLString(venda);
    ASSERT_EQ(cfe.Det.Count(), 1) << c.texto;
    EXPECT_EQ(cfe.Det[0]->Prod.vProd, c.vProd) << c.texto;
    EXPECT_DOUBLE_EQ(cfe.Det[0]->Prod.qCom, c.qCom) << c.texto;
  }
}

// Broken or cut texts never crash the reader: the only error is the item number's. A text cut
// short is read as far as it goes, never with a wrong value.
TEST(TCFeR, TextoQuebradoNaoDerrubaALeitura) {
  TCFe origem;
  PreencherVenda(origem);
  Assinar(origem);
  const std::string completo = origem.GerarXML(false);
  const std::function<bool(const std::string&, TCFe&)> ler = [](const std::string& texto, TCFe& cfe) {
    try {
      cfe.SetXMLString(texto);
      return true;
    } catch (const orvo::rtl::EConvertError&) {
      return false;  // an item number cut in the middle
    }
  };
  const std::vector<orvo::testing::CampoDaLeituraCortada<TCFe>> campos = {
      {"key", "</infCFe>", [](const TCFe& c) { return c.infCFe.ID; }},
      {"number", "</ide>", [](const TCFe& c) { return std::to_string(c.ide.nCFe); }},
      {"issuer", "</emit>", [](const TCFe& c) { return c.Emit.CNPJ + " " + c.Emit.xNome; }},
      {"buyer", "</dest>", [](const TCFe& c) { return c.Dest.CNPJCPF + " " + c.Dest.xNome; }},
      {"first item", "<total",
       [](const TCFe& c) { return c.Det.Count() ? c.Det[0]->Prod.cProd + " " + c.Det[0]->Prod.xProd : ""; }},
      {"total", "</total>", [](const TCFe& c) { return N(c.Total.vCFe); }},
  };
  orvo::testing::ConferirLeiturasCortadas("sale as written", completo, 37, ler, campos);
  orvo::testing::ConferirLeiturasCortadas("sale as the device issues it", kCFeDoAparelho, 37, ler, campos);
  std::vector<std::string> textos = {"", "<", "<CFe>", "<infCFe", "<det nItem=", "<det nItem=\"1\"><total",
                                     "</det></det><total>", "<det nItem=\"2\"></det><det nItem=\"3\"<total",
                                     "<infCFe versao=\"0.08\" Id=\"CFe\"><ide><cUF>", kCFeDoAparelho};
  for (size_t n = 0; n < completo.size(); n += 53) textos.push_back(completo.substr(n));
  for (const std::string& t : textos) {
    TCFe cfe;
    try {
      cfe.SetXMLString(t);
    } catch (const orvo::rtl::EConvertError&) {
      // an item number cut in the middle
    }
  }
}

// A date or time reads as written; a blank one as missing.
TEST(TCFeR, DataEHora) {
  struct Caso {
    const char* dEmi;
    const char* hEmi;
    double data;
    double hora;
  } casos[] = {
      {"20240503", "143015", orvo::rtl::EncodeDate(2024, 5, 3), orvo::rtl::EncodeTime(14, 30, 15, 0)},
      {"", "", 0, 0},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    const std::string xml = std::string("<CFe><infCFe><ide><nserieSAT>1</nserieSAT><dEmi>") + c.dEmi +
                            "</dEmi><hEmi>" + c.hEmi + "</hEmi><numeroCaixa>5</numeroCaixa></ide></infCFe></CFe>";
    ASSERT_NO_THROW(cfe.SetXMLString(xml)) << c.dEmi << " " << c.hEmi;
    EXPECT_DOUBLE_EQ(cfe.ide.dEmi(), c.data) << c.dEmi;
    EXPECT_NEAR(cfe.ide.hEmi(), c.hora, 1e-9) << c.hEmi;
    EXPECT_EQ(cfe.ide.numeroCaixa, 5);
  }
}

// A date, time, number, amount, version or code that is none of its kind stops the reading naming
// the field, never a missing date, a 0 or the table's first code in its place.
TEST(TCFeR, ValorQueNaoEhDoSeuTipoParaALeitura) {
  const auto ide = [](const std::string& campos) {
    return "<CFe><infCFe><ide><nserieSAT>1</nserieSAT>" + campos + "</ide></infCFe></CFe>";
  };
  const auto imposto = [](const std::string& grupos) { return DadosDaVenda(Item("1", "<cProd>A</cProd>", grupos)); };
  struct Caso {
    std::string xml;
    const char* mensagem;
  } casos[] = {
      {ide("<dEmi>2024xx03</dEmi>"), "Campo <ide/dEmi> com conteúdo inválido: \"2024xx03\""},
      {ide("<dEmi>20241303</dEmi>"), "Campo <ide/dEmi> com conteúdo inválido: \"20241303\""},
      {ide("<dEmi>2024</dEmi>"), "Campo <ide/dEmi> com conteúdo inválido: \"2024\""},
      {ide("<hEmi>14h015</hEmi>"), "Campo <ide/hEmi> com conteúdo inválido: \"14h015\""},
      {ide("<hEmi>253015</hEmi>"), "Campo <ide/hEmi> com conteúdo inválido: \"253015\""},
      {ide("<nCFe>12a</nCFe>"), "Campo <ide/nCFe> com conteúdo inválido: \"12a\""},
      {ide("<cUF>99999999999</cUF>"), "Campo <ide/cUF> com conteúdo inválido: \"99999999999\""},
      {ide("<tpAmb>3</tpAmb>"), "Campo <ide/tpAmb> com conteúdo inválido: \"3\""},
      {"<CFe><infCFe versao=\"abc\"></infCFe></CFe>", "Campo <infCFe/versao> com conteúdo inválido: \"abc\""},
      {"<CFe><infCFe versaoSB=\"1x\"></infCFe></CFe>", "Campo <infCFe/versaoSB> com conteúdo inválido: \"1x\""},
      {"<CFe><infCFe><emit><cRegTrib>9</cRegTrib></emit></infCFe></CFe>",
       "Campo <emit/cRegTrib> com conteúdo inválido: \"9\""},
      {DadosDaVenda(Item("1", "<vProd>abc</vProd>")), "Campo <prod/vProd> com conteúdo inválido: \"abc\""},
      {DadosDaVenda(Item("1", "<qCom>1,2x</qCom>")), "Campo <prod/qCom> com conteúdo inválido: \"1,2x\""},
      {DadosDaVenda(Item("1", "<indRegra>X</indRegra>")), "Campo <prod/indRegra> com conteúdo inválido: \"X\""},
      {imposto("<ICMS><ICMS00><Orig>X</Orig></ICMS00></ICMS>"), "Campo <ICMS/Orig> com conteúdo inválido: \"X\""},
      {imposto("<ICMS><ICMS00><CST>77</CST></ICMS00></ICMS>"), "Campo <ICMS/CST> com conteúdo inválido: \"77\""},
      {imposto("<ICMS><ICMSSN102><CSOSN>1O2</CSOSN></ICMSSN102></ICMS>"),
       "Campo <ICMS/CSOSN> com conteúdo inválido: \"1O2\""},
      {imposto("<ICMS><ICMSSN102><CSOSN>555</CSOSN></ICMSSN102></ICMS>"),
       "Campo <ICMS/CSOSN> com conteúdo inválido: \"555\""},
      {imposto("<PIS><PISNT><CST>00</CST></PISNT></PIS>"), "Campo <PIS/CST> com conteúdo inválido: \"00\""},
      {imposto("<COFINS><COFINSOutr><CST>ab</CST></COFINSOutr></COFINS>"),
       "Campo <COFINS/CST> com conteúdo inválido: \"ab\""},
      {imposto("<ISSQN><indIncFisc>7</indIncFisc></ISSQN>"), "Campo <ISSQN/indIncFisc> com conteúdo inválido: \"7\""},
      {imposto("<ISSQN><cMunFG>35O3</cMunFG></ISSQN>"), "Campo <ISSQN/cMunFG> com conteúdo inválido: \"35O3\""},
      {DadosDaVenda(Item("1"), "<total><vCFe>R$ 10</vCFe></total>"),
       "Campo <total/vCFe> com conteúdo inválido: \"R$ 10\""},
      {DadosDaVenda(Item("1"), "<total/><pgto><MP><cMP>zz</cMP></MP></pgto>"),
       "Campo <MP/cMP> com conteúdo inválido: \"zz\""},
      {DadosDaVenda(Item("1"), "<total/><pgto><MP><cMP>01</cMP><vMP>5,OO</vMP></MP></pgto>"),
       "Campo <MP/vMP> com conteúdo inválido: \"5,OO\""},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cfe.SetXMLString(c.xml); }), c.mensagem) << c.xml;
  }
}

// The bytes given are kept; the text read is UTF-8 whether the document declares it or
// comes in Windows-1252.
TEST(TCFeR, CodificacaoDoTexto) {
  struct Caso {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"UTF-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe><emit><xNome>S\xC3\xA3o Jo\xC3\xA3o</xNome>"
                          "</emit></infCFe></CFe>"},
      {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><CFe><infCFe><emit><xNome>S\xE3o Jo\xE3o</xNome>"
                       "</emit></infCFe></CFe>"},
      {"sem declaracao", "<CFe><infCFe><emit><xNome>S\xC3\xA3o Jo\xC3\xA3o</xNome></emit></infCFe></CFe>"},
  };
  for (const Caso& c : casos) {
    TCFe cfe;
    cfe.SetXMLString(c.texto);
    EXPECT_EQ(cfe.Emit.xNome, "S\xC3\xA3o Jo\xC3\xA3o") << c.nome;
    EXPECT_EQ(cfe.XMLOriginal(), c.texto) << c.nome;
  }
}

TEST(TCFeR, LoadFromFile) {
  const auto pasta = std::filesystem::path(testing::TempDir()) / "cfe_r_load";
  std::filesystem::create_directories(pasta);
  const std::string arquivo = (pasta / "cfe.xml").string();
  {
    std::ofstream f(arquivo, std::ios::binary);
    f << "\xEF\xBB\xBF" << kCFeDoAparelho;
  }
  TCFe cfe;
  EXPECT_TRUE(cfe.LoadFromFile(arquivo));
  EXPECT_EQ(cfe.NomeArquivo, arquivo);
  EXPECT_EQ(cfe.infCFe.ID, kChave);
  EXPECT_EQ(cfe.XMLOriginal(), kCFeDoAparelho);
  std::filesystem::remove_all(pasta);
}
