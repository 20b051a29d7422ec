// Reading NF-e XML texts tag by tag into the NF-e model: documents made by other systems,
// hand-made fragments for each rule, and cut texts.
#include "legacy_readers/qzd_nfe_r.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/leitura_cortada.h"
#include "tests/support/test_support.h"

namespace orvo::legacy_readers {
namespace {

using namespace orvo::nfe;
using dfe::TCSTIcms;
using rtl::Currency;

std::string Amostra(const std::string& caminho) {
  return testing::ReadFileBytes(testing::SharedDataDir() / "samples" / caminho);
}

bool Ler(TNFe& nfe, const std::string& texto) {
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo = texto;
  return leitor.LerXml();
}

// An NF-e of a version with the identification fields given, the groups given before the
// items, the items, and the groups given after the totals.
std::string Documento(const std::string& versao, const std::string& ide, const std::string& antes,
                      const std::string& itens, const std::string& depois = "") {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"" + versao +
         "\" Id=\"NFe35240511222333000181550010000001001123456780\"><ide><cUF>35</cUF>" + ide +
         "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>Loja</xNome><enderEmit><xLgr>Rua A</xLgr>"
         "<cMun>3550308</cMun></enderEmit><CRT>1</CRT></emit>" +
         antes + itens + "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>" + depois + "</infNFe></NFe>";
}

std::string Item(int n, const std::string& prod, const std::string& imposto = "") {
  return "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>P" + std::to_string(n) + "</cProd>" + prod +
         "</prod><imposto>" + imposto + "</imposto></det>";
}

// A processed file may join a note with another one's protocol: only a protocol naming the
// note's own key is taken.
TEST(TNFeRLerXml, OnlyTheProtocolOfTheNotesOwnKey) {
  const struct {
    const char* nome;
    const char* chave;
    const char* nProt;
    int cStat;
  } casos[] = {
      {"its own key", "35240511222333000181550010000001001123456780", "135240000000001", 100},
      {"another key", "35240511222333000181550010000001011123456785", "", 0},
      {"no key", "", "", 0},
  };
  for (const auto& c : casos) {
    const std::string texto = std::string("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") +
                              Documento("4.00", "<nNF>100</nNF>", "", Item(1, "<xProd>A</xProd>")) +
                              "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + c.chave +
                              "</chNFe><dhRecbto>2024-05-06T10:21:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
                              "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
    TNFe nfe;
    ASSERT_TRUE(Ler(nfe, texto)) << c.nome;
    EXPECT_EQ(nfe.procNFe.nProt, c.nProt) << c.nome;
    EXPECT_EQ(nfe.procNFe.cStat, c.cStat) << c.nome;
    EXPECT_EQ(nfe.Ide.nNF, 100) << c.nome;
  }
}

// ---- Documents made by other systems ----------------------------------------------------

TEST(TNFeRLerXml, SamplesGiveOneItemPerDetAndKeepTheText) {
  const struct {
    const char* arquivo;
    double versao;
    int cStat;
  } casos[] = {
      {"nfe/sped-nfe/2017protocoled.xml", 3.10, 100},
      {"nfe/sped-nfe/nfe_layout4_com_prot.xml", 4.00, 100},
      {"nfe/sped-da/nfe_2025_anonimizada.xml", 4.00, 0},
      {"nfe/sped-da/nfce111.xml", 4.00, 100},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string texto = Amostra(c.arquivo);
    std::vector<int> numeros;
    for (size_t p = texto.find("<det nItem=\""); p != std::string::npos; p = texto.find("<det nItem=\"", p + 1)) {
      numeros.push_back(std::stoi(texto.substr(p + 12)));
    }
    ASSERT_FALSE(numeros.empty());

    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = texto;
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(leitor.Leitor.Arquivo, texto);
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao, c.versao);
    ASSERT_EQ(nfe.Det.Count(), static_cast<int>(numeros.size()));
    for (int i = 0; i < nfe.Det.Count(); ++i) {
      EXPECT_EQ(nfe.Det.Items(i)->Prod.nItem, numeros[static_cast<size_t>(i)]);
      EXPECT_FALSE(nfe.Det.Items(i)->Prod.cProd.empty()) << i;
    }
    if (c.cStat != 0) {
      EXPECT_EQ(nfe.procNFe.cStat, c.cStat);
    }
    EXPECT_NE(nfe.Total.ICMSTot.vNF, Currency());

    // A second reading replaces the lists instead of adding to them.
    const int pagamentos = nfe.pag.Count();
    const int autorizados = nfe.autXML.Count();
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(nfe.Det.Count(), static_cast<int>(numeros.size()));
    EXPECT_EQ(nfe.pag.Count(), pagamentos);
    EXPECT_EQ(nfe.autXML.Count(), autorizados);
    EXPECT_EQ(leitor.Leitor.Arquivo, texto);
  }
}

TEST(TNFeRLerXml, SampleValuesOfALayout4Document) {
  TNFe nfe;
  ASSERT_TRUE(Ler(nfe, Amostra("nfe/sped-nfe/nfe_layout4_com_prot.xml")));
  EXPECT_EQ(nfe.Ide.modelo, 55);
  EXPECT_FALSE(nfe.Emit.CNPJCPF.empty());
  EXPECT_FALSE(nfe.Emit.EnderEmit.xMun.empty());
  EXPECT_GT(nfe.pag.Count(), 0);
  EXPECT_EQ(nfe.procNFe.chNFe, nfe.infNFe.ID.substr(3));
  EXPECT_FALSE(nfe.signature.DigestValue.empty());
  EXPECT_EQ(nfe.signature.URI, "#" + nfe.infNFe.ID);
}

// ---- Header --------------------------------------------------------------------------------

TEST(TNFeRLerXml, HeaderFailures) {
  const struct {
    const char* nome;
    std::string texto;
    const char* mensagem;
  } casos[] = {
      {"no infNFe", "<NFe><ide/></NFe>", "Não encontrei o atributo: Id"},
      {"Id without digits", "<infNFe Id=\"NFe\" versao=\"4.00\"><ide/></infNFe>", "Não encontrei o atributo: Id"},
      {"no versao", "<infNFe Id=\"NFe3524\"><ide/></infNFe>", "Não encontrei o atributo: versao"},
      {"versao not a number", "<infNFe Id=\"NFe3524\" versao=\"x\"><ide/></infNFe>", "Não encontrei o atributo: versao"},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    try {
      Ler(nfe, c.texto);
      ADD_FAILURE() << c.nome << ": no exception";
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
    }
  }
}

TEST(TNFeRLerXml, VersionDecidesTheDateFieldsAndPayments) {
  const std::string pagamentos = "<pag><tPag>01</tPag><vPag>4.00</vPag></pag><pag><tPag>03</tPag><vPag>6.00</vPag></pag>";
  {
    TNFe nfe;
    Ler(nfe, Documento("2.00", "<dEmi>2010-05-06</dEmi><hSaiEnt>10:11:12</hSaiEnt><dhEmi>2020-01-01T00:00:00-03:00</dhEmi>",
                       "", Item(1, ""), pagamentos));
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", nfe.Ide.dEmi), "2010-05-06");
    EXPECT_EQ(rtl::FormatDateTime("hh:nn:ss", nfe.Ide.hSaiEnt), "10:11:12");
    EXPECT_EQ(nfe.pag.Count(), 0);
  }
  {
    TNFe nfe;
    Ler(nfe, Documento("3.10", "<dEmi>2010-05-06</dEmi><dhEmi>2020-01-02T03:04:05-03:00</dhEmi><indIntermed>1</indIntermed>",
                       "", Item(1, ""), pagamentos));
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", nfe.Ide.dEmi), "2020-01-02 03:04:05");
    EXPECT_EQ(nfe.Ide.indIntermed, TindIntermed::iiSemOperacao);
    ASSERT_EQ(nfe.pag.Count(), 2);
    EXPECT_EQ(nfe.pag.Items(1)->vPag, Currency(6.0));
  }
  {
    TNFe nfe;
    Ler(nfe, Documento("4.00", "<indIntermed>1</indIntermed>", "", Item(1, ""),
                       "<pag><detPag><tPag>01</tPag><vPag>4.00</vPag></detPag><detPag><tPag>03</tPag>"
                       "<vPag>6.00</vPag><card><tBand>02</tBand></card></detPag><vTroco>1.50</vTroco></pag>"));
    EXPECT_EQ(nfe.Ide.indIntermed, TindIntermed::iiOperacaoComIntermediador);
    ASSERT_EQ(nfe.pag.Count(), 2);
    EXPECT_EQ(nfe.pag.Items(0)->tPag, TqzdFormaPagamento::fpDinheiro);
    EXPECT_EQ(nfe.pag.Items(1)->tBand, TqzdBandeiraCartao::bcMasterCard);
    EXPECT_EQ(nfe.pag.vTroco, Currency(1.5));
  }
}

// ---- Values the reader sets itself -------------------------------------------------------

TEST(TNFeRLerXml, DefaultsOfTheDocumentGroups) {
  TNFe nfe;
  nfe.Emit.EnderEmit.cPais = 0;
  nfe.Emit.EnderEmit.xPais.clear();
  Ler(nfe, Documento("4.00", "<cNF>00000000</cNF>", "<retirada><CNPJ>1</CNPJ><xLgr>Rua R</xLgr></retirada>", Item(1, "")));
  EXPECT_EQ(nfe.Ide.cNF, -2);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.indIEDest, dfe::TindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Retirada.xLgr, "Rua R");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
}

TEST(TNFeRLerXml, FailuresOfSingleFields) {
  const struct {
    const char* nome;
    std::string depois;
    const char* mensagem;  // empty: a conversion error
  } casos[] = {
      {"tpGuia 8", "<agropecuario><guiaTransito><tpGuia>8</tpGuia></guiaTransito></agropecuario>",
       "Valor string inválido para TtpGuia: 8"},
      {"cMunFG of retTransp empty", "<transp><retTransp><cMunFG></cMunFG></retTransp></transp>",
       "Campo <retTransp/cMunFG> com conteúdo inválido: \"\""},
      {"dia of forDia not a number", "<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>",
       "Campo <forDia/dia> com conteúdo inválido: \"x\""},
      // an amount or a count that is no number is named, never read as 0
      {"vDup not an amount", "<cobr><dup><nDup>001</nDup><vDup>1,2x</vDup></dup></cobr>",
       "Campo <dup/vDup> com conteúdo inválido: \"1,2x\""},
      {"qVol not a number", "<transp><modFrete>9</modFrete><vol><qVol>dois</qVol></vol></transp>",
       "Campo <vol/qVol> com conteúdo inválido: \"dois\""},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    const std::string texto = Documento("4.00", "", "", Item(1, ""), c.depois);
    if (*c.mensagem != '\0') {
      EXPECT_EQ(testing::ExceptionMessage([&] { Ler(nfe, texto); }), c.mensagem) << c.nome;
    } else {
      EXPECT_THROW(Ler(nfe, texto), rtl::EConvertError) << c.nome;
    }
  }
  // An item whose number is none names it.
  for (const char* numero : {"x", ""}) {
    TNFe nfe;
    std::string texto = Documento("4.00", "", "", Item(1, ""), "");
    texto.replace(texto.find("nItem=\"1\""), 9, std::string("nItem=\"") + numero + "\"");
    EXPECT_EQ(testing::ExceptionMessage([&] { Ler(nfe, texto); }),
              std::string("Campo <det/nItem> com conteúdo inválido: \"") + numero + "\"");
  }
}

TEST(TNFeRLerXml, OtherGroupsOfTheDocument) {
  TNFe nfe;
  const std::string texto = Documento("4.00", "<NFref><refNF><cUF>35</cUF><mod>01</mod><nNF>7</nNF></refNF></NFref>"
                             "<NFref><refNFP><CPF>123</CPF><mod>04</mod></refNFP></NFref>",
                     "<dest><CPF>12345678909</CPF><indIEDest>9</indIEDest><enderDest><xLgr>Rua D</xLgr></enderDest></dest>"
                     "<autXML><CNPJ>1</CNPJ></autXML><autXML><CPF>2</CPF></autXML>",
                     Item(1, ""),
                     "<transp><modFrete>9</modFrete><vol><qVol>2</qVol><lacres><nLacre>L1</nLacre></lacres>"
                     "<lacres><nLacre>L2</nLacre></lacres></vol><vol><qVol>3</qVol></vol></transp>"
                     "<cobr><fat><nFat>F1</nFat></fat><dup><nDup>001</nDup><vDup>5.00</vDup></dup>"
                     "<dup><nDup>002</nDup></dup></cobr>"
                     "<infAdic><obsCont xCampo=\"c1\"><xTexto>t1</xTexto></obsCont></infAdic>"
                     "<infNFeSupl><qrCode><![CDATA[http://qr?p=1]]></qrCode></infNFeSupl>"
                     "<agropecuario><defensivo><nReceituario>R1</nReceituario></defensivo></agropecuario>");
  Ler(nfe, texto);
  Ler(nfe, texto);  // a second reading replaces every list it reads
  ASSERT_EQ(nfe.Ide.NFref.Count(), 2);
  EXPECT_EQ(nfe.Ide.NFref.Items(0)->RefNF.modelo, 1);
  EXPECT_EQ(nfe.Ide.NFref.Items(0)->RefNF.nNF, 7);
  EXPECT_EQ(nfe.Ide.NFref.Items(0)->RefECF.modelo, TqzdECFModRef::ECFModRefVazio);
  EXPECT_EQ(nfe.Ide.NFref.Items(1)->RefNFP.modelo, "4");
  EXPECT_EQ(nfe.Ide.NFref.Items(1)->RefNFP.CNPJCPF, "123");
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Dest.indIEDest, dfe::TindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  ASSERT_EQ(nfe.autXML.Count(), 2);
  EXPECT_EQ(nfe.autXML.Items(1)->CNPJCPF, "2");
  ASSERT_EQ(nfe.Transp.Vol.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol.Items(0)->Lacres.Count(), 2);
  EXPECT_EQ(nfe.Transp.Vol.Items(1)->Lacres.Count(), 0);
  EXPECT_EQ(nfe.Cobr.Fat.nFat, "F1");
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup.Items(0)->vDup, Currency(5.0));
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsCont.Items(0)->xCampo, "c1");
  EXPECT_EQ(nfe.infNFeSupl.qrCode, "http://qr?p=1");
  ASSERT_EQ(nfe.agropecuario.defensivo.Count(), 1);
  EXPECT_EQ(nfe.procNFe.cStat, 0);  // a bare NFe leaves the protocol as it was
}

// ---- Items -------------------------------------------------------------------------------

TEST(TNFeRLerXml, ItemsAreCutFromTheTextByTheirAttribute) {
  {
    // Apostrophe-quoted attributes, item numbers with gaps, CR LF inside an item.
    std::string texto = Documento("4.00", "", "", Item(3, "<xProd>A\r\nB\nC</xProd>") + Item(7, ""));
    for (char& ch : texto) {
      if (ch == '"') ch = '\'';
    }
    TNFe nfe;
    Ler(nfe, texto);
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det.Items(0)->Prod.nItem, 3);
    EXPECT_EQ(nfe.Det.Items(0)->Prod.xProd, "AB\nC");
    EXPECT_EQ(nfe.Det.Items(1)->Prod.nItem, 7);
    EXPECT_EQ(nfe.Det.Items(1)->Prod.cProd, "P7");
  }
  {
    // Items not followed by the totals give none.
    TNFe nfe;
    Ler(nfe, "<infNFe versao=\"4.00\" Id=\"NFe35\">" + Item(1, "") + "</infNFe>");
    EXPECT_EQ(nfe.Det.Count(), 0);
  }
  {
    // A double-quoted version with an apostrophe-quoted item number has no item number.
    TNFe nfe;
    TNFeR leitor(nfe);
    const std::string item = "<det nItem='1'><prod/></det>";
    leitor.Leitor.Arquivo = Documento("4.00", "", "", item);
    EXPECT_THROW(leitor.LerXml(), rtl::EConvertError);
    EXPECT_EQ(leitor.Leitor.Arquivo, "Item " + item);
  }
}

TEST(TNFeRLerXml, ProductGroups) {
  TNFe nfe;
  Ler(nfe, Documento("4.00", "", "",
                     Item(1, "<cBenef>B1</cBenef><gCred><cCredPresumido>C1</cCredPresumido><pCredPresumido>1.5</pCredPresumido>"
                             "<vCredPresumido>2.5</vCredPresumido></gCred><gCred><cCredPresumido>C2</cCredPresumido>"
                             "<pCredPresumido>3.5</pCredPresumido><vCredPresumido>4.5</vCredPresumido></gCred>"
                             "<CFOP>5102</CFOP><qCom>2.0000</qCom><vUnCom>1.2345678901</vUnCom><indTot>0</indTot>"
                             "<NVE>AA0001</NVE><NVE>AA0002</NVE>"
                             "<DI><nDI>D1</nDI><tpViaTransp>7</tpViaTransp><adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic></adi>"
                             "<adi><nAdicao>3</nAdicao></adi></DI>"
                             "<med><cProdANVISA>M1</cProdANVISA><vPMC>9.99</vPMC></med>"
                             "<comb><cProdANP>210203001</cProdANP><UFCons>SP</UFCons><origComb><cUFOrig>35</cUFOrig></origComb></comb>")));
  ASSERT_EQ(nfe.Det.Count(), 1);
  const TProd& p = nfe.Det.Items(0)->Prod;
  ASSERT_EQ(p.CredPresumido.Count(), 2);
  EXPECT_EQ(p.CredPresumido.Items(1)->cCredPresumido, "C2");
  EXPECT_DOUBLE_EQ(p.CredPresumido.Items(1)->pCredPresumido, 3.5);
  EXPECT_DOUBLE_EQ(p.CredPresumido.Items(1)->vCredPresumido, 4.5);
  EXPECT_EQ(p.CFOP, "5102");  // read again after the credit groups
  EXPECT_EQ(p.qCom, Currency(2.0));
  EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901);
  EXPECT_EQ(p.IndTot, TqzdIndicadorTotal::itNaoSomaTotalNFe);
  ASSERT_EQ(p.NVE.Count(), 2);
  EXPECT_EQ(p.NVE.Items(1)->NVE, "AA0002");
  ASSERT_EQ(p.DI.Count(), 1);
  EXPECT_EQ(p.DI.Items(0)->tpViaTransp, TqzdTipoViaTransp::tvRodoviaria);
  ASSERT_EQ(p.DI.Items(0)->adi.Count(), 2);
  EXPECT_EQ(p.DI.Items(0)->adi.Items(0)->nSeqAdi, 2);
  ASSERT_EQ(p.med.Count(), 1);
  EXPECT_EQ(p.med.Items(0)->vPMC, Currency(9.99));
  EXPECT_EQ(p.comb.cProdANP, 210203001);
  EXPECT_EQ(p.comb.UFcons, "SP");
  EXPECT_EQ(p.comb.ICMSCons.UFcons, "SP");  // without ICMSCons the fuel's own state
  ASSERT_EQ(p.comb.origComb.Count(), 1);
}

TEST(TNFeRLerXml, IcmsSituationsOfSharingAndPassingOn) {
  const struct {
    const char* grupo;
    const char* cst;
    TCSTIcms esperado;
  } casos[] = {
      {"ICMSPart", "10", TCSTIcms::cstPart10}, {"ICMSPart", "90", TCSTIcms::cstPart90},
      {"ICMSST", "41", TCSTIcms::cstRep41},    {"ICMSST", "60", TCSTIcms::cstRep60},
      {"ICMS10", "10", TCSTIcms::cst10},       {"ICMSST", "00", TCSTIcms::cst00},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    Ler(nfe, Documento("4.00", "", "",
                       Item(1, "", std::string("<ICMS><") + c.grupo + "><orig>0</orig><CST>" + c.cst + "</CST><vBC>1.00</vBC></" +
                                       c.grupo + "></ICMS>")));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, c.esperado) << c.grupo << " " << c.cst;
    EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, Currency(1.0)) << c.grupo;
  }
}

TEST(TNFeRLerXml, IcmsFieldsRules) {
  TNFe nfe;
  Ler(nfe, Documento("4.00", "", "",
                     Item(1, "", "<ICMS><ICMS61><orig>0</orig><CST>61</CST><motRedAdRem>1</motRedAdRem>"
                                 "<indDeduzDeson>1</indDeduzDeson></ICMS61></ICMS>") +
                         Item(2, "", "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN><pRedAdRem>1.5</pRedAdRem>"
                                     "<motRedAdRem>9</motRedAdRem><indDeduzDeson>0</indDeduzDeson></ICMSSN102></ICMS>")));
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TICMS& a = nfe.Det.Items(0)->Imposto.ICMS;
  const TICMS& b = nfe.Det.Items(1)->Imposto.ICMS;
  EXPECT_EQ(a.motRedAdRem, TmotRedAdRem{});  // ignored without pRedAdRem
  EXPECT_EQ(a.indDeduzDeson, dfe::TIndicadorEx::tieSim);
  EXPECT_EQ(b.CSOSN, dfe::TCSOSNIcms::csosn102);
  EXPECT_EQ(b.motRedAdRem, TmotRedAdRem::motOutros);
  EXPECT_EQ(b.indDeduzDeson, dfe::TIndicadorEx::tieNao);
}

TEST(TNFeRLerXml, IpiSituationDefaultsByDocumentType) {
  const struct {
    const char* tpNF;
    const char* ipi;
    TqzdCstIpi esperado;
  } casos[] = {
      {"0", "<IPI><cEnq>999</cEnq></IPI>", TqzdCstIpi::ipi53},
      {"1", "<IPI><cEnq>999</cEnq></IPI>", TqzdCstIpi::ipi03},
      {"1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>1.00</vIPI></IPITrib></IPI>", TqzdCstIpi::ipi50},
      {"0", "<IPI><cEnq>999</cEnq><IPINT><CST>02</CST></IPINT></IPI>", TqzdCstIpi::ipi02},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    Ler(nfe, Documento("4.00", std::string("<tpNF>") + c.tpNF + "</tpNF>", "", Item(1, "", c.ipi)));
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det.Items(0)->Imposto.IPI.CST, c.esperado) << c.ipi;
  }
}

// ---- Cut texts ---------------------------------------------------------------------------

// A sample cut anywhere is refused, naming the attribute it lacks, or read as far as it goes,
// never with a wrong value.
TEST(TNFeRLerXml, CutSamplesGiveAResultOrAnError) {
  const std::function<bool(const std::string&, TNFe&)> ler = [](const std::string& texto, TNFe& nfe) {
    try {
      return Ler(nfe, texto);
    } catch (const foundation::EOrvoException& e) {
      // Refused, naming the attribute of the document the cut text lacks; a number cut mid-way
      // is no field and never a conversion error.
      EXPECT_TRUE(std::string(e.what()) == "Não encontrei o atributo: Id" ||
                  std::string(e.what()) == "Não encontrei o atributo: versao")
          << e.what();
    }
    return false;
  };
  const std::vector<testing::CampoDaLeituraCortada<TNFe>> campos = {
      {"key", "<ide>", [](const TNFe& n) { return n.infNFe.ID; }},
      {"number", "</ide>", [](const TNFe& n) { return std::to_string(n.Ide.nNF); }},
      {"issuer", "</emit>", [](const TNFe& n) { return n.Emit.CNPJCPF + " " + n.Emit.xNome; }},
      {"recipient", "</dest>", [](const TNFe& n) { return n.Dest.CNPJCPF + " " + n.Dest.xNome; }},
      {"first item", "<total>",
       [](const TNFe& n) { return n.Det.Count() ? n.Det.Items(0)->Prod.cProd + " " + n.Det.Items(0)->Prod.xProd : ""; }},
      {"total", "</total>", [](const TNFe& n) { return std::to_string(n.Total.ICMSTot.vNF.ToDouble()); }},
      {"protocol", "</protNFe>", [](const TNFe& n) { return n.procNFe.nProt; }},
  };
  for (const char* arquivo : {"nfe/sped-nfe/2017protocoled.xml", "nfe/sped-nfe/nfe_layout4_com_prot.xml",
                              "nfe/sped-da/nfce111.xml"})
    testing::ConferirLeiturasCortadas(arquivo, Amostra(arquivo), 97, ler, campos);
  // The anonymised note's protocol names another key, which is no protocol of this note: the
  // other fields are judged.
  testing::ConferirLeiturasCortadas("nfe/sped-da/nfe_2025_anonimizada.xml", Amostra("nfe/sped-da/nfe_2025_anonimizada.xml"),
                                    97, ler, std::vector(campos.begin(), campos.end() - 1));
}

}  // namespace
}  // namespace orvo::legacy_readers
