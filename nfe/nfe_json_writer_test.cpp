// The JSON form written from the model: number, date and text forms, the shape of a new
// document, the groups left out or kept by their tests, the item-tax groups by regime and
// situation, and round trips through the JSON reader and through documents of other systems.
#include "nfe/nfe_json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_json_reader.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using nlohmann::ordered_json;
using orvo::testing::SharedDataDir;
using orvo::testing::WithTimeZone;

std::string Json(TNFe& nfe) { return TNFeJSONWriter(&nfe).GerarJSON(); }

// The written text parsed, members in the order written.
ordered_json Arvore(TNFe& nfe) { return ordered_json::parse(Json(nfe)); }

const ordered_json& Em(const ordered_json& arvore, const std::string& caminho) {
  return arvore.at(ordered_json::json_pointer("/NFe/infNFe" + caminho));
}

bool Existe(const ordered_json& arvore, const std::string& caminho) {
  return arvore.contains(ordered_json::json_pointer("/NFe/infNFe" + caminho));
}

std::vector<std::string> Chaves(const ordered_json& grupo) {
  std::vector<std::string> chaves;
  for (auto it = grupo.begin(); it != grupo.end(); ++it) chaves.push_back(it.key());
  return chaves;
}

// A case: what is changed on the test document, where to look, and the group expected there
// (exact, members in order) or "absent".
struct Caso {
  const char* nome;
  std::function<void(TNFe&)> preparar;
  const char* caminho;
  const char* esperado;
};

void Conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    PreencherNFeDeTeste(nfe);
    c.preparar(nfe);
    const ordered_json arvore = Arvore(nfe);
    if (std::string(c.esperado) == "absent") {
      EXPECT_FALSE(Existe(arvore, c.caminho)) << Json(nfe);
      continue;
    }
    ASSERT_TRUE(Existe(arvore, c.caminho)) << Json(nfe);
    EXPECT_EQ(Em(arvore, c.caminho), ordered_json::parse(c.esperado)) << Em(arvore, c.caminho).dump();
  }
}

TDetCollectionItem& Item(TNFe& nfe) { return *nfe.Det[0]; }
TICMS& Icms(TNFe& nfe) { return Item(nfe).Imposto.ICMS; }

// ---- Values --------------------------------------------------------------------------------

TEST(NFeJSONWriter, NumbersInTheGeneralForm) {
  struct Valor {
    const char* nome;
    std::function<void(TProd&)> preparar;
    const char* trecho;
  } casos[] = {
      {"amount with one decimal", [](TProd& p) { p.vProd = Currency(10.5); }, R"("vProd":10.5,)"},
      {"integral amount", [](TProd& p) { p.qCom = Currency(3); }, R"("qCom":3,)"},
      {"smallest amount", [](TProd& p) { p.vFrete = Currency::DeEscalado(1); }, R"("vFrete":0.0001,)"},
      {"negative amount", [](TProd& p) { p.vDesc = Currency(-2.25); }, R"("vDesc":-2.25,)"},
      {"zero amount", [](TProd& p) { p.vSeg = Currency(); }, R"("vSeg":0,)"},
      {"unit value with ten decimals", [](TProd& p) { p.vUnCom = 1.2345678901; }, R"("vUnCom":1.2345678901,)"},
      {"one millionth", [](TProd& p) { p.vUnTrib = 0.000001; }, R"("vUnTrib":1E-6,)"},
      {"five hundred-thousandths", [](TProd& p) { p.vUnTrib = 0.00005; }, R"("vUnTrib":0.00005,)"},
      {"sum beyond 15 digits", [](TProd& p) { p.vUnCom = 0.1 + 0.2; }, R"("vUnCom":0.3,)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    PreencherNFeDeTeste(nfe);
    c.preparar(Item(nfe).Prod);
    const std::string json = Json(nfe);
    EXPECT_NE(json.find(c.trecho), std::string::npos) << json;
    EXPECT_TRUE(ordered_json::accept(json)) << json;
  }
}

TEST(NFeJSONWriter, VersionThroughTheRegionalSettings) {
  TNFe nfe;
  nfe.infNFe.Versao = 4.00;
  EXPECT_EQ(Em(Arvore(nfe), "/versao"), "4");
  nfe.infNFe.Versao = 3.10;
  EXPECT_EQ(Em(Arvore(nfe), "/versao"), "3,1");  // Brazilian settings: a comma
}

// Date-times are written as held, with a fixed Z, whatever the host's zone.
TEST(NFeJSONWriter, DatesAndDateTimesUnderEveryHostZone) {
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    WithTimeZone(zona, [&] {
      SCOPED_TRACE(zona);
      TNFe nfe;
      PreencherNFeDeTeste(nfe);
      nfe.pag.New()->dPag = rtl::EncodeDateTime(2024, 5, 1, 10, 20, 30, 0);
      nfe.pag.New();  // undated
      nfe.Cobr.Dup.New()->dVenc = rtl::EncodeDate(2024, 6, 30);
      nfe.Cobr.Dup.New()->dVenc = -1;
      nfe.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 6, 23, 59, 59, 7);
      const ordered_json a = Arvore(nfe);
      EXPECT_EQ(Em(a, "/pag/detPag/0/dPag"), "2024-05-01T10:20:30.000Z");
      EXPECT_FALSE(Em(a, "/pag/detPag/1").contains("dPag"));
      EXPECT_EQ(Em(a, "/ide/dhEmi"), "2024-05-06T10:20:30.000Z");
      EXPECT_EQ(Em(a, "/ide/dhSaiEnt"), "2024-05-06T23:59:59.007Z");
      EXPECT_EQ(Em(a, "/ide/dhCont"), "");
      EXPECT_EQ(Em(a, "/cobr/dup/0/dVenc"), "2024-06-30");
      EXPECT_EQ(Em(a, "/cobr/dup/1/dVenc"), "");
    });
  }
}

TEST(NFeJSONWriter, TextsKeepTheirBlanksAndEscapeOnlyWhatJSONRequires) {
  TNFe nfe;
  PreencherNFeDeTeste(nfe);
  Item(nfe).Prod.xProd = "  CAIXA \"GRANDE\" C:\\ 1/2 açúcar\ttab\x01 ";
  const std::string json = Json(nfe);
  EXPECT_NE(json.find(R"("xProd":"  CAIXA \"GRANDE\" C:\\ 1/2 açúcar\ttab\u0001 ")"), std::string::npos) << json;
  EXPECT_EQ(json.find('\n'), std::string::npos);  // compact
  EXPECT_EQ(json.find(": "), std::string::npos);
}

// ---- Shape and groups ----------------------------------------------------------------------

TEST(NFeJSONWriter, AFreshDocumentGivesTheBareShape) {
  TNFe nfe;
  const ordered_json a = Arvore(nfe);
  EXPECT_EQ(Chaves(a.at("NFe")), std::vector<std::string>({"infNFe"}));
  const ordered_json& inf = a.at("/NFe/infNFe"_json_pointer);
  EXPECT_EQ(Chaves(inf), std::vector<std::string>({"Id", "versao", "ide", "emit", "total", "transp"}));
  EXPECT_EQ(inf.at("Id"), "");
  EXPECT_EQ(Chaves(inf.at("ide")),
            std::vector<std::string>({"cUF", "cNF", "natOp", "indPag", "mod", "serie", "nNF", "dhEmi", "dhSaiEnt",
                                      "tpNF", "idDest", "cMunFG", "cMunFGIBS", "tpImp", "tpEmis", "cDV", "tpAmb",
                                      "finNFe", "tpNFDebito", "tpNFCredito", "indFinal", "indPres", "indIntermed",
                                      "procEmi", "verProc", "dhCont", "xJust"}));
  for (const char* inteiro : {"cUF", "cNF", "mod", "serie", "nNF", "cMunFG", "cMunFGIBS", "cDV"})
    EXPECT_EQ(inf.at("ide").at(inteiro), 0) << inteiro;
  for (const char* dataHora : {"dhEmi", "dhSaiEnt", "dhCont"}) EXPECT_EQ(inf.at("ide").at(dataHora), "") << dataHora;
  EXPECT_EQ(Chaves(inf.at("emit")),
            std::vector<std::string>({"xNome", "xFant", "IE", "IEST", "IM", "CNAE", "CRT", "enderEmit"}));
  EXPECT_EQ(inf.at("emit").at("CRT"), "3");
  EXPECT_EQ(inf.at("emit").at("enderEmit").at("cPais"), 1058);
  EXPECT_EQ(inf.at("total"), ordered_json::parse(R"({"vNFTot":0})"));
  EXPECT_EQ(Chaves(inf.at("transp")), std::vector<std::string>({"modFrete", "vagao", "balsa"}));
  EXPECT_EQ(inf.at("transp").at("vagao"), "");
}

TEST(NFeJSONWriter, Parties) {
  Conferir({
      {"issuer by CNPJ", [](TNFe&) {}, "/emit/CNPJ", R"("11222333000181")"},
      {"issuer with 13 characters: no CNPJ", [](TNFe& n) { n.Emit.CNPJCPF = "1122233300018"; }, "/emit/CNPJ", "absent"},
      {"issuer with 13 characters: no CPF", [](TNFe& n) { n.Emit.CNPJCPF = "1122233300018"; }, "/emit/CPF", "absent"},
      {"recipient by CPF", [](TNFe&) {}, "/dest/CPF", R"("12345678909")"},
      {"recipient named by blanks is left out", [](TNFe& n) { n.Dest.xNome = " \t "; }, "/dest", "absent"},
      {"a leading blank keeps the recipient and the blank", [](TNFe& n) { n.Dest.xNome = " CLIENTE"; },
       "/dest/xNome", R"(" CLIENTE")"},
      {"delivery with a street and no number", [](TNFe& n) { n.Entrega.xLgr = "RUA A"; }, "/entrega",
       R"({"CNPJ":"","xNome":"","xLgr":"RUA A","nro":"","xCpl":"","xBairro":"","cMun":0,"xMun":"","UF":"",
           "CEP":0,"cPais":0,"xPais":"","fone":"","email":"","IE":""})"},
      {"pick-up by CPF", [](TNFe& n) { n.Retirada.xLgr = "RUA B", n.Retirada.CNPJCPF = "12345678909"; },
       "/retirada/CPF", R"("12345678909")"},
      {"pick-up with another length", [](TNFe& n) { n.Retirada.xLgr = "RUA B", n.Retirada.CNPJCPF = "123"; },
       "/retirada/CNPJ", "absent"},
      {"pick-up without a street", [](TNFe& n) { n.Retirada.xLgr = "  "; }, "/retirada", "absent"},
      {"downloaders by length, nothing for another length",
       [](TNFe& n) {
         n.autXML.New()->CNPJCPF = "11222333000181";
         n.autXML.New()->CNPJCPF = "12345678909";
         n.autXML.New()->CNPJCPF = "1234";
       },
       "/autXML", R"([{"CNPJ":"11222333000181"},{"CPF":"12345678909"},{}])"},
      {"fiscal-authority issuer", [](TNFe& n) { n.Avulsa.CNPJ = "11222333000181", n.Avulsa.vDAR = Currency(5); },
       "/avulsa",
       R"({"CNPJ":"11222333000181","xOrgao":"","matr":"","xAgente":"","fone":"","UF":"","nDAR":"","dEmi":"",
           "vDAR":5,"repEmi":"","dPag":""})"},
  });
}

TEST(NFeJSONWriter, DocumentGroupsAndTheirTests) {
  Conferir({
      {"references that all give nothing are an empty array",
       [](TNFe& n) {
         n.Ide.NFref.New();
         n.Ide.NFref.New()->RefNF.nNF = 5;  // without its state
       },
       "/ide/NFref", "[]"},
      {"references by the first kind filled",
       [](TNFe& n) {
         TNFrefCollectionItem& a = *n.Ide.NFref.New();
         a.refNFe = "35240511222333000181550010000001001123456780";
         a.refCTe = "ignored";
         TNFrefCollectionItem& b = *n.Ide.NFref.New();
         b.RefNFP.nNF = 7, b.RefNFP.cUF = 35, b.RefNFP.modelo = "04", b.RefNFP.serie = 1;
         TNFrefCollectionItem& c = *n.Ide.NFref.New();
         c.RefECF.nECF = "001", c.RefECF.nCOO = "000123", c.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
       },
       "/ide/NFref",
       R"([{"refNFe":"35240511222333000181550010000001001123456780"},
           {"refNFP":{"nNF":7,"modelo":"04","cUF":35,"AAMM":"","CNPJCPF":"","IE":"","serie":1}},
           {"refECF":{"modelo":"2D","nCOO":"000123","nECF":"001"}}])"},
      {"advance payments as plain keys",
       [](TNFe& n) {
         for (const char* k : {"1", "2", "3"}) n.Ide.gPagAntecipado.New()->refNFe = std::string(44, k[0]);
       },
       "/ide/gPagAntecipado",
       R"(["11111111111111111111111111111111111111111111","22222222222222222222222222222222222222222222",
           "33333333333333333333333333333333333333333333"])"},
      {"government purchase",
       [](TNFe& n) {
         n.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
         n.Ide.gCompraGov.pRedutor = 12.5;
         n.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
       },
       "/ide/gCompraGov", R"({"tpEnteGov":"1","pRedutor":12.5,"tpOperGov":"1"})"},
      {"invoice with number and no discount keeps its invoice",
       [](TNFe& n) {
         n.Cobr.Fat.nFat = "123", n.Cobr.Fat.vOrig = Currency(100), n.Cobr.Fat.vLiq = Currency(100);
       },
       "/cobr", R"({"fat":{"nFat":"123","vOrig":100,"vDesc":0,"vLiq":100}})"},
      {"invoice number of blanks and no instalments", [](TNFe& n) { n.Cobr.Fat.nFat = " "; }, "/cobr", "absent"},
      {"instalments without invoice",
       [](TNFe& n) {
         TDupCollectionItem& d = *n.Cobr.Dup.New();
         d.nDup = "001", d.dVenc = rtl::EncodeDate(2024, 7, 1), d.vDup = Currency(50);
       },
       "/cobr", R"({"dup":[{"nDup":"001","dVenc":"2024-07-01","vDup":50}]})"},
      {"payment with card and change",
       [](TNFe& n) {
         n.pag.vTroco = Currency(0);
         TpagCollectionItem& p = *n.pag.New();
         p.tPag = TqzdFormaPagamento::fpCartaoCredito, p.vPag = Currency(20);
         p.tpIntegra = dfe::TtpIntegra::tiPagIntegrado, p.tBand = TqzdBandeiraCartao::bcVisa, p.cAut = "A1";
         p.xPag = "  ";
       },
       "/pag",
       R"({"vTroco":0,"detPag":[{"indPag":"","tPag":"03","vPag":20,"CNPJPag":"","UFPag":"",
           "card":{"tpIntegra":"1","CNPJ":"","tBand":"01","cAut":"A1","CNPJReceb":"","idTermPag":""}}]})"},
      {"no payment: no pag", [](TNFe&) {}, "/pag", "absent"},
      {"additional information by its lists alone",
       [](TNFe& n) {
         TprocRefCollectionItem& p = *n.InfAdic.procRef.New();
         p.nProc = "99";
       },
       "/infAdic", R"({"infAdFisco":"","infCpl":"","procRef":[{"nProc":"99","indProc":"0","tpAto":""}]})"},
      {"blank additional information", [](TNFe& n) { n.InfAdic.infCpl = "   "; }, "/infAdic", "absent"},
      {"transport groups",
       [](TNFe& n) {
         n.Transp.Transporta.xNome = "TRANSPORTES";
         n.Transp.retTransp.vServ = Currency(-1);  // non-zero, negative included
         n.Transp.veicTransp.placa = "ABC1234";
         n.Transp.Reboque.New()->placa = "XYZ9876";
         TVolCollectionItem& v = *n.Transp.Vol.New();
         v.qVol = 2, v.pesoB = Currency(1.5);
         v.Lacres.New()->nLacre = "L1";
       },
       "/transp",
       R"({"modFrete":"0","transporta":{"xNome":"TRANSPORTES","IE":"","xEnder":"","xMun":"","UF":""},
           "retTransp":{"vServ":-1,"vBCRet":0,"pICMSRet":0,"vICMSRet":0,"CFOP":"","cMunFG":0},
           "veicTransp":{"placa":"ABC1234","UF":"","RNTC":""},"reboque":[{"placa":"XYZ9876","UF":"","RNTC":""}],
           "vagao":"","balsa":"",
           "vol":[{"qVol":2,"esp":"","marca":"","nVol":"","pesoL":0,"pesoB":1.5,"lacres":[{"nLacre":"L1"}]}]})"},
      {"totals by their tests",
       [](TNFe& n) {
         n.Total.ICMSTot.vNF = Currency(20);
         n.Total.ISSQNtot.vServ = Currency(1);
         n.Total.ISSQNtot.cRegTrib = TRegTribISSQN::RTISSNenhum;
         n.Total.IBSCBSTot.vBCIBSCBS = 20;
         n.Total.IBSCBSTot.gCBS.vCBS = 0.18;
         n.Total.vNFTot = 20.18;
       },
       "/total",
       R"({"ICMSTot":{"vBC":0,"vICMS":0,"vICMSDeson":0,"vFCPUFDest":0,"vICMSUFDest":0,"vICMSUFRemet":0,"vFCP":0,
           "vBCST":0,"vST":0,"vFCPST":0,"vFCPSTRet":0,"qBCMono":0,"vICMSMono":0,"qBCMonoReten":0,
           "vICMSMonoReten":0,"qBCMonoRet":0,"vICMSMonoRet":0,"vProd":0,"vFrete":0,"vSeg":0,"vDesc":0,"vII":0,
           "vIPI":0,"vIPIDevol":0,"vPIS":0,"vCOFINS":0,"vOutro":0,"vNF":20,"vTotTrib":0},
           "ISSQNtot":{"vServ":1,"vBC":0,"vISS":0,"vPIS":0,"vCOFINS":0,"dCompet":"","vDeducao":0,"vOutro":0,
           "vDescIncond":0,"vDescCond":0,"vISSRet":0},
           "IBSCBSTot":{"vBCIBSCBS":20,"gCBS":{"vDif":0,"vDevTrib":0,"vCBS":0.18,"vCredPres":0,"vCredPresCondSus":0}},
           "vNFTot":20.18})"},
  });
  TNFe nfce;
  nfce.infNFeSupl.urlChave = "https://consulta";
  nfce.infNFeSupl.qrCode = " \t";
  EXPECT_FALSE(Arvore(nfce).at("NFe").contains("infNFeSupl"));
  nfce.infNFeSupl.qrCode = "https://qr?p=1";
  EXPECT_EQ(Chaves(Arvore(nfce).at("NFe")), std::vector<std::string>({"infNFe", "infNFeSupl"}));
  EXPECT_EQ(Arvore(nfce).at("NFe").at("infNFeSupl"),
            ordered_json::parse(R"({"qrCode":"https://qr?p=1","urlChave":"https://consulta"})"));
}

TEST(NFeJSONWriter, ItemAndProductGroups) {
  Conferir({
      {"no scale indicator when none", [](TNFe&) {}, "/det/0/prod/indEscala", "absent"},
      {"scale indicator", [](TNFe& n) { Item(n).Prod.indEscala = TqzdIndEscala::ieRelevante; },
       "/det/0/prod/indEscala", R"("S")"},
      {"only the first medicine, as an object",
       [](TNFe& n) {
         Item(n).Prod.med.New()->cProdANVISA = "111";
         Item(n).Prod.med.New()->cProdANVISA = "222";
       },
       "/det/0/prod/med",
       R"({"cProdANVISA":"111","xMotivoIsencao":"","nLote":"","qLote":0,"dFab":"","dVal":"","vPMC":0})"},
      {"observations whose field names are blanks give an empty group",
       [](TNFe& n) { Item(n).obsCont.xCampo = " ", Item(n).obsFisco.xCampo = "  "; }, "/det/0/obsItem", "{}"},
      {"observation of the taxpayer", [](TNFe& n) { Item(n).obsCont.xCampo = "C", Item(n).obsCont.xTexto = "T"; },
       "/det/0/obsItem", R"({"obsCont":{"xCampo":"C","xTexto":"T"}})"},
      {"returned goods without returned IPI", [](TNFe& n) { Item(n).pDevol = Currency(100); },
       "/det/0/impostoDevol", R"({"pDevol":100})"},
      {"item value only when positive", [](TNFe& n) { Item(n).vItem = Currency(-1); }, "/det/0/vItem", "absent"},
      {"referenced document of the item",
       [](TNFe& n) { Item(n).DFeReferenciado.chaveAcesso = "K", Item(n).DFeReferenciado.nItem = 3; },
       "/det/0/DFeReferenciado", R"({"chaveAcesso":"K","nItem":3})"},
      {"export without indirect export",
       [](TNFe& n) { Item(n).Prod.detExport.New()->nDraw = "20240001"; }, "/det/0/prod/detExport",
       R"([{"nDraw":"20240001"}])"},
      {"import declaration by CNPJ with an addition",
       [](TNFe& n) {
         TDICollectionItem& di = *Item(n).Prod.DI.New();
         di.nDi = "DI1", di.CNPJ = "11222333000181", di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
         di.tpIntermedio = TqzdTipoIntermedio::tiContaPropria;
         TAdiCollectionItem& a = *di.adi.New();
         a.nAdicao = 1, a.nSeqAdi = 2;
       },
       "/det/0/prod/DI",
       R"([{"nDI":"DI1","dDI":"","xLocDesemb":"","UFDesemb":"","dDesemb":"","tpViaTransp":"1","vAFRMM":0,
            "tpIntermedio":"1","CNPJ":"11222333000181","UFTerceiro":"","cExportador":"",
            "adi":[{"nAdicao":1,"nSeqAdic":2,"cFabricante":"","vDescDI":0,"nDraw":""}]}])"},
      {"fuel with its consumption state twice",
       [](TNFe& n) {
         TComb& c = Item(n).Prod.comb;
         c.cProdANP = 210203001, c.UFcons = "SP";
         c.ICMSCons.vBCICMSSTCons = Currency(10), c.ICMSCons.UFcons = "RJ";
         c.encerrante.nBico = 1;
       },
       "/det/0/prod/comb",
       R"({"cProdANP":210203001,"qMixGN":0,"descANP":"","pGLP":0,"pGNn":0,"pGNi":0,"vPart":0,"CODIF":"",
           "qTemp":0,"UFCons":"SP","pBio":0,
           "encerrante":{"nBico":1,"nBomba":0,"nTanque":0,"vEncIni":0,"vEncFin":0},
           "ICMSCons":{"vBCICMSSTCons":10,"vICMSSTCons":0,"UFCons":"RJ"}})"},
  });
}

// ---- Item taxes ----------------------------------------------------------------------------

TEST(NFeJSONWriter, ICMSGroupByRegimeAndSituation) {
  Conferir({
      {"CST 00 with FCP",
       [](TNFe& n) { Icms(n).pFCP = Currency(2), Icms(n).vFCP = Currency(1.5); }, "/det/0/imposto/ICMS",
       R"({"ICMS00":{"orig":"0","CST":"00","modBC":"3","vBC":20,"pICMS":18,"vICMS":3.6,"pFCP":2,"vFCP":1.5}})"},
      {"CST 00 without FCP", [](TNFe& n) { Icms(n).vFCP = Currency(1.5); }, "/det/0/imposto/ICMS",
       R"({"ICMS00":{"orig":"0","CST":"00","modBC":"3","vBC":20,"pICMS":18,"vICMS":3.6}})"},
      {"Simples Nacional CSOSN 102",
       [](TNFe& n) { n.Emit.CRT = TqzdCRT::crtSimplesNacional, Icms(n).CSOSN = TCSOSNIcms::csosn102; },
       "/det/0/imposto/ICMS", R"({"ICMSSN102":{"orig":"0","CSOSN":"102"}})"},
      {"Simples Nacional with a CST only: the nameless member", [](TNFe& n) { n.Emit.CRT = TqzdCRT::crtMEI; },
       "/det/0/imposto/ICMS", R"({"":{"orig":"0","CSOSN":""}})"},
      {"CST 45: the nameless member", [](TNFe& n) { Icms(n).CST = TCSTIcms::cst45; }, "/det/0/imposto/ICMS",
       R"({"":{"orig":"0","CST":"45"}})"},
      {"regime normal with a CSOSN only: the nameless member",
       [](TNFe& n) { Icms(n).CST = TCSTIcms::cstVazio, Icms(n).CSOSN = TCSOSNIcms::csosn101; },
       "/det/0/imposto/ICMS", R"({"":{"orig":"0","CST":""}})"},
      {"CST 60 without retained values", [](TNFe& n) { Icms(n).CST = TCSTIcms::cst60; }, "/det/0/imposto/ICMS",
       R"({"ICMS60":{"orig":"0","CST":"60"}})"},
      {"partition 90",
       [](TNFe& n) { Icms(n).CST = TCSTIcms::cstPart90, Icms(n).UFST = "RJ"; }, "/det/0/imposto/ICMS",
       R"({"ICMSPart":{"orig":"0","CST":"90","modBC":"3","vBC":20,"pRedBC":0,"pICMS":18,"vICMS":3.6,
           "modBCST":"0","pMVAST":0,"pRedBCST":0,"vBCST":0,"pICMSST":0,"vICMSST":0,"pBCOp":0,"UFST":"RJ"}})"},
      {"repasse 60",
       [](TNFe& n) { Icms(n).CST = TCSTIcms::cstRep60, Icms(n).vBCEfet = Currency(1); }, "/det/0/imposto/ICMS",
       R"({"ICMSST":{"orig":"0","CST":"60","vBCSTRet":0,"pST":0,"vICMSSubstituto":0,"vICMSSTRet":0,
           "vBCSTDest":0,"vICMSSTDest":0,"pRedBCEfet":0,"vBCEfet":1,"pICMSEfet":0,"vICMSEfet":0}})"},
      {"monophasic 61 whatever the regime",
       [](TNFe& n) { n.Emit.CRT = TqzdCRT::crtSimplesNacional, Icms(n).CST = TCSTIcms::cst61; },
       "/det/0/imposto/ICMS",
       R"({"ICMS61":{"orig":"0","CST":"61","qBCMonoRet":0,"adRemICMSRet":0,"vICMSMonoRet":0}})"},
      {"CST 40 with relief always",
       [](TNFe& n) { Icms(n).CST = TCSTIcms::cst41; }, "/det/0/imposto/ICMS",
       R"({"ICMS40":{"orig":"0","CST":"41","vICMSDeson":0,"motDesICMS":"1","indDeduzDeson":""}})"},
      {"CST 90 with base and ST relief only",
       [](TNFe& n) { Icms(n).CST = TCSTIcms::cst90, Icms(n).vICMSSTDeson = Currency(1); }, "/det/0/imposto/ICMS",
       R"({"ICMS90":{"orig":"0","CST":"90","modBC":"3","pRedBC":0,"vBC":20,"pICMS":18,"vICMS":3.6,
           "vICMSSTDeson":1,"motDesICMSST":"1"}})"},
      {"CSOSN 900 without base or ST",
       [](TNFe& n) {
         n.Emit.CRT = TqzdCRT::crtSimplesNacional, Icms(n).CSOSN = TCSOSNIcms::csosn900;
         Icms(n).vBC = Currency(), Icms(n).vICMS = Currency(), Icms(n).pCredSN = Currency(1);
       },
       "/det/0/imposto/ICMS", R"({"ICMSSN900":{"orig":"0","CSOSN":"900","pCredSN":1,"vCredICMSSN":0}})"},
      {"CSOSN 500 with one retained value",
       [](TNFe& n) {
         n.Emit.CRT = TqzdCRT::crtSimplesNacional, Icms(n).CSOSN = TCSOSNIcms::csosn500;
         Icms(n).pST = Currency(18);
       },
       "/det/0/imposto/ICMS",
       R"({"ICMSSN500":{"orig":"0","CSOSN":"500","vBCSTRet":0,"pST":18,"vICMSSubstituto":0,"vICMSSTRet":0}})"},
      {"no ICMS without CST and CSOSN", [](TNFe& n) { Icms(n).CST = TCSTIcms::cstVazio; }, "/det/0/imposto/ICMS",
       "absent"},
  });
}

TEST(NFeJSONWriter, OtherItemTaxes) {
  const auto semICMS = [](TNFe& n) { Icms(n).CST = TCSTIcms::cstVazio; };
  Conferir({
      {"without ICMS the others are still written",
       [&](TNFe& n) { semICMS(n); }, "/det/0/imposto",
       R"({"vTotTrib":0,"IPI":{"CNPJProd":"","cSelo":"","qSelo":0,"cEnq":"","IPITrib":{"CST":"00","vBC":0,"pIPI":0,
           "vIPI":0}},"PIS":{"PISAliq":{"CST":"01","vBC":20,"pPIS":1.65,"vPIS":0.33}},
           "COFINS":{"COFINSAliq":{"CST":"01","vBC":20,"pCOFINS":7.6,"vCOFINS":1.52}}})"},
      {"IPI 50 by base", [](TNFe& n) { Item(n).Imposto.IPI.CST = TqzdCstIpi::ipi50; },
       "/det/0/imposto/IPI/IPITrib", R"({"CST":"50","vBC":0,"pIPI":0,"vIPI":0})"},
      {"IPI 50 by units",
       [](TNFe& n) { Item(n).Imposto.IPI.CST = TqzdCstIpi::ipi50, Item(n).Imposto.IPI.qUnid = Currency(10); },
       "/det/0/imposto/IPI/IPITrib", R"({"CST":"50","qUnid":10,"vUnid":0,"vIPI":0})"},
      {"IPI not taxed", [](TNFe& n) { Item(n).Imposto.IPI.CST = TqzdCstIpi::ipi53; }, "/det/0/imposto/IPI/IPINT",
       R"({"CST":"53"})"},
      {"PIS 50 with base, rate and value", [](TNFe& n) { Item(n).Imposto.PIS.CST = TCSTPis::pis50; },
       "/det/0/imposto/PIS", R"({"PISOutr":{"CST":"50","vBC":20,"pPIS":1.65,"vPIS":0.33}})"},
      {"PIS 99 keeps base, rate and value as COFINS does",
       [](TNFe& n) { Item(n).Imposto.PIS.CST = TCSTPis::pis99; }, "/det/0/imposto/PIS",
       R"({"PISOutr":{"CST":"99","vBC":20,"pPIS":1.65,"qBCProd":0,"vAliqProd":0,"vPIS":0.33}})"},
      {"PIS 49 with nothing positive",
       [](TNFe& n) { Item(n).Imposto.PIS = TPIS(), Item(n).Imposto.PIS.CST = TCSTPis::pis49; },
       "/det/0/imposto/PIS", R"({"PISOutr":{"CST":"49"}})"},
      {"PIS not taxed", [](TNFe& n) { Item(n).Imposto.PIS.CST = TCSTPis::pis07; }, "/det/0/imposto/PIS",
       R"({"PISNT":{"CST":"07"}})"},
      {"PIS by quantity",
       [](TNFe& n) { Item(n).Imposto.PIS.CST = TCSTPis::pis03, Item(n).Imposto.PIS.qBCProd = Currency(2); },
       "/det/0/imposto/PIS", R"({"PISQtde":{"CST":"03","qBCProd":2,"vAliqProd":0,"vPIS":0.33}})"},
      {"COFINS 99 with zero values",
       [](TNFe& n) { Item(n).Imposto.COFINS = TCOFINS(), Item(n).Imposto.COFINS.CST = TCSTCofins::cof99; },
       "/det/0/imposto/COFINS", R"({"COFINSOutr":{"CST":"99"}})"},
      {"COFINS 99 with a base and no value",
       [](TNFe& n) { Item(n).Imposto.COFINS.CST = TCSTCofins::cof99, Item(n).Imposto.COFINS.vCOFINS = Currency(); },
       "/det/0/imposto/COFINS", R"({"COFINSOutr":{"CST":"99","vBC":20,"pCOFINS":7.6}})"},
      {"PIS ST by quantity",
       [](TNFe& n) {
         Item(n).Imposto.PISST.qBCProd = Currency(10), Item(n).Imposto.PISST.vAliqProd = Currency(0.5);
         Item(n).Imposto.PISST.vPIS = Currency(5);
       },
       "/det/0/imposto/PISST", R"({"qBCProd":10,"vAliqProd":0.5,"vPIS":5})"},
      {"COFINS ST by base with its indicator",
       [](TNFe& n) {
         Item(n).Imposto.COFINSST.vBC = Currency(10);
         Item(n).Imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;
       },
       "/det/0/imposto/COFINSST", R"({"vBC":10,"pCOFINS":0,"vCOFINS":0,"indSomaCOFINSST":"1"})"},
      {"no PIS ST without base and quantity", [](TNFe&) {}, "/det/0/imposto/PISST", "absent"},
      {"import tax", [](TNFe& n) { Item(n).Imposto.II.vBc = Currency(100); }, "/det/0/imposto/II",
       R"({"vBC":100,"vDespAdu":0,"vII":0,"vIOF":0})"},
      {"selective tax",
       [](TNFe& n) { Item(n).Imposto.ISel.vBCIS = 20, Item(n).Imposto.ISel.CSTIS = "000"; }, "/det/0/imposto/IS",
       R"({"CSTIS":"000","cClassTribIS":"","vBCIS":20,"pIS":0,"pISEspec":0,"uTrib":"","qTrib":0,"vIS":0})"},
  });
}

TEST(NFeJSONWriter, IBSCBSGroups) {
  const auto cst = [](TNFe& n, TCSTIBSCBS c, int modelo) {
    n.Ide.modelo = modelo;
    Item(n).Imposto.IBSCBS.CST = c;
    Item(n).Imposto.IBSCBS.cClassTrib = "000001";
    TgIBSCBS& g = Item(n).Imposto.IBSCBS.gIBSCBS;
    g.vBC = 20, g.vIBS = 0.02, g.gIBSUF.pIBSUF = 0.1, g.gIBSUF.vIBSUF = 0.02, g.gIBSUF.gRed.pRedAliq = 50;
    g.gCBS.pCBS = 0.9, g.gCBS.vCBS = 0.18;
  };
  const char* comGrupo =
      R"({"CST":"550","cClassTrib":"000001","gIBSCBS":{"vBC":20,"vIBS":0.02,
          "gIBSUF":{"pIBSUF":0.1,"gRed":{"pRedAliq":50,"pAliqEfet":0},"vIBSUF":0.02},
          "gCBS":{"pCBS":0.9,"vCBS":0.18}}})";
  Conferir({
      {"550 in an NF-e", [&](TNFe& n) { cst(n, TCSTIBSCBS::cst550, 55); }, "/det/0/imposto/IBSCBS", comGrupo},
      {"550 in an NFC-e", [&](TNFe& n) { cst(n, TCSTIBSCBS::cst550, 65); }, "/det/0/imposto/IBSCBS",
       R"({"CST":"550","cClassTrib":"000001"})"},
      {"000 in an NFC-e", [&](TNFe& n) { cst(n, TCSTIBSCBS::cst000, 65); }, "/det/0/imposto/IBSCBS/gIBSCBS/vBC",
       "20"},
      {"a situation without sub-group", [&](TNFe& n) { cst(n, TCSTIBSCBS::cst410, 55); }, "/det/0/imposto/IBSCBS",
       R"({"CST":"410","cClassTrib":"000001"})"},
      {"no IBS/CBS without situation", [](TNFe&) {}, "/det/0/imposto/IBSCBS", "absent"},
      {"credit transfer only in an NF-e",
       [&](TNFe& n) {
         cst(n, TCSTIBSCBS::cst800, 65);
         Item(n).Imposto.IBSCBS.gTransfCred.vCBS = 1;
       },
       "/det/0/imposto/IBSCBS/gTransfCred", "absent"},
      {"credit transfer",
       [&](TNFe& n) {
         cst(n, TCSTIBSCBS::cst800, 55);
         Item(n).Imposto.IBSCBS.gTransfCred.vCBS = 1;
       },
       "/det/0/imposto/IBSCBS/gTransfCred", R"({"vIBS":0,"vCBS":1})"},
      {"presumed credit of the free zone",
       [&](TNFe& n) {
         cst(n, TCSTIBSCBS::cst810, 55);
         Item(n).Imposto.IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensCapital;
         Item(n).Imposto.IBSCBS.gCredPresIBSZFM.vCredPresIBSZFM = 2.5;
       },
       "/det/0/imposto/IBSCBS/gCredPresIBSZFM", R"({"tpCredPresIBSZFM":"2","vCredPresIBSZFM":2.5})"},
      {"monophasic with only its CBS total",
       [&](TNFe& n) {
         cst(n, TCSTIBSCBS::cst620, 55);
         Item(n).Imposto.IBSCBS.gIBSCBSMono.vTotCBSMonoItem = 3;
       },
       "/det/0/imposto/IBSCBS/gIBSCBSMono", R"({"vTotIBSMonoItem":0,"vTotCBSMonoItem":3})"},
      {"monophasic with its deferral",
       [&](TNFe& n) {
         cst(n, TCSTIBSCBS::cst620, 55);
         Item(n).Imposto.IBSCBS.gIBSCBSMono.gMonoDif.pDifCBS = 10;
       },
       "/det/0/imposto/IBSCBS/gIBSCBSMono",
       R"({"gMonoDif":{"pDifIBS":0,"vIBSMonoDif":0,"pDifCBS":10,"vCBSMonoDif":0},"vTotIBSMonoItem":0,
           "vTotCBSMonoItem":0})"},
      {"monophasic with nothing positive", [&](TNFe& n) { cst(n, TCSTIBSCBS::cst620, 55); },
       "/det/0/imposto/IBSCBS/gIBSCBSMono", "absent"},
  });
}

// ---- Round trips ---------------------------------------------------------------------------

// Every group of the form filled, for an NF-e (55) or an NFC-e (65).
void PreencherTudo(TNFe& nfe, int modelo) {
  PreencherNFeDeTeste(nfe);
  nfe.infNFe.ID = "NFe35240511222333000181550010000001001123456780";
  TIde& ide = nfe.Ide;
  ide.modelo = modelo;
  ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 6, 11, 0, 0, 250);
  ide.dhCont = rtl::EncodeDateTime(2024, 5, 6, 9, 0, 0, 0);
  ide.xJust = "SEM CONEXAO COM A SEFAZ DO ESTADO";
  ide.tpEmis = TOrvoTipoEmissao::teSVCAN;
  ide.cMunFGIBS = 3550308;
  ide.finNFe = TqzdFinalidadeNFe::fnDebito;
  ide.tpNFDebito = TtpNFDebito::tdAnulacao;
  ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
  ide.NFref.New()->refNFe = "35240511222333000181550010000000991123456789";
  ide.NFref.New()->refCTe = "35240511222333000181570010000000991123456789";
  TRefNF& nf = ide.NFref.New()->RefNF;
  nf.cUF = 35, nf.AAMM = "2404", nf.CNPJ = "11222333000181", nf.modelo = 1, nf.serie = 2, nf.nNF = 3;
  TRefNFP& nfp = ide.NFref.New()->RefNFP;
  nfp.cUF = 35, nfp.AAMM = "2404", nfp.CNPJCPF = "12345678909", nfp.IE = "ISENTO", nfp.modelo = "04";
  nfp.serie = 1, nfp.nNF = 4;
  TRefECF& ecf = ide.NFref.New()->RefECF;
  ecf.modelo = TqzdECFModRef::ECFModRef2C, ecf.nECF = "001", ecf.nCOO = "000001";
  ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgMunicipios;
  ide.gCompraGov.pRedutor = 2.5;
  ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
  ide.gPagAntecipado.New()->refNFe = "35240511222333000181550010000000981123456789";

  nfe.Emit.xFant = "TESTE";
  nfe.Emit.IEST = "1", nfe.Emit.IM = "2", nfe.Emit.CNAE = "4751201";
  nfe.Emit.EnderEmit.xCpl = "SALA \"1\"";
  nfe.Emit.EnderEmit.fone = "1133334444";
  nfe.Avulsa.CNPJ = "11222333000181", nfe.Avulsa.xOrgao = "SEFAZ", nfe.Avulsa.vDAR = Currency(10.5);
  nfe.Avulsa.dEmi = rtl::EncodeDate(2024, 5, 1), nfe.Avulsa.dPag = rtl::EncodeDate(2024, 5, 2);
  nfe.Dest.idEstrangeiro = "";
  nfe.Dest.Email = "cliente@example.com";
  nfe.Retirada.CNPJCPF = "11222333000181", nfe.Retirada.xLgr = "RUA DA RETIRADA", nfe.Retirada.cMun = 3550308;
  nfe.Retirada.cPais = 1058, nfe.Retirada.xPais = "BRASIL";
  nfe.Entrega.CNPJCPF = "12345678909", nfe.Entrega.xLgr = "RUA DA ENTREGA", nfe.Entrega.CEP = 1310100;
  nfe.Entrega.Email = "entrega@example.com", nfe.Entrega.IE = "ISENTO";
  nfe.autXML.New()->CNPJCPF = "11222333000181";
  nfe.autXML.New()->CNPJCPF = "12345678909";

  TDetCollectionItem& det = *nfe.Det[0];
  TProd& p = det.Prod;
  p.cEAN = "SEM GTIN", p.cEANTrib = "SEM GTIN", p.CEST = "0100100", p.indEscala = TqzdIndEscala::ieNaoRelevante;
  p.CNPJFab = "11222333000181", p.cBenef = "SP000001", p.EXTIPI = "01", p.cBarra = "B1", p.cBarraTrib = "B2";
  p.vUnCom = 10.1234567891, p.vUnTrib = 0.000001;
  p.vFrete = Currency(1), p.vSeg = Currency(0.5), p.vDesc = Currency(0.25), p.vOutro = Currency(0.0001);
  p.xPed = "PED1", p.nItemPed = "1", p.nRECOPI = "20240000000000000001", p.nFCI = "FCI";
  p.indBemMovelUsado = TIndicadorEx::tieSim;
  TCredPresumidoCollectionItem& cred = *p.CredPresumido.New();
  cred.cCredPresumido = "SP000001", cred.pCredPresumido = 1.5, cred.vCredPresumido = 0.3;
  p.NVE.New()->NVE = "AA0001";
  TDICollectionItem& di = *p.DI.New();
  di.nDi = "DI-1", di.dDi = rtl::EncodeDate(2024, 4, 1), di.xLocDesemb = "SANTOS", di.UFDesemb = "SP";
  di.dDesemb = rtl::EncodeDate(2024, 4, 2), di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
  di.vAFRMM = Currency(12.3), di.tpIntermedio = TqzdTipoIntermedio::tiContaPropria, di.CNPJ = "11222333000181";
  di.UFTerceiro = "RJ", di.cExportador = "EXP";
  TAdiCollectionItem& adi = *di.adi.New();
  adi.nAdicao = 1, adi.nSeqAdi = 1, adi.cFabricante = "FAB", adi.vDescDI = Currency(1), adi.nDraw = "D1";
  TdetExportCollectionItem& exp = *p.detExport.New();
  exp.nDraw = "20240001", exp.nRE = "123456789012", exp.chNFe = std::string(44, '3'), exp.qExport = Currency(2);
  TRastroCollectionItem& r = *p.rastro.New();
  r.nLote = "L1", r.qLote = Currency(2), r.dFab = rtl::EncodeDate(2024, 1, 1), r.dVal = rtl::EncodeDate(2025, 1, 1);
  r.cAgreg = "AG";
  TveicProd& v = p.veicProd;
  v.tpOP = TqzdTipoOperacao::toVendaConcessionaria, v.chassi = "9BWZZZ377VT004251", v.cCor = "1", v.xCor = "BRANCO";
  v.pot = "100", v.Cilin = "1000", v.pesoL = "1000", v.pesoB = "1100", v.nSerie = "S", v.tpComb = "02";
  v.nMotor = "M", v.CMT = "1500", v.dist = "2500", v.anoMod = 2024, v.anoFab = 2024, v.tpPint = "S";
  v.tpVeic = 6, v.espVeic = 1, v.VIN = "N", v.condVeic = TqzdCondicaoVeiculo::cvAcabado, v.cMod = "123456";
  v.cCorDENATRAN = "10", v.lota = 5, v.tpRest = 0;
  TMedCollectionItem& med = *p.med.New();
  med.cProdANVISA = "1234567890123", med.nLote = "M1", med.qLote = Currency(1), med.vPMC = Currency(9.99);
  med.dFab = rtl::EncodeDate(2024, 2, 1), med.dVal = rtl::EncodeDate(2026, 2, 1);
  TArmaCollectionItem& arma = *p.arma.New();
  arma.tpArma = TqzdTipoArma::taUsoRestrito, arma.nSerie = "A1", arma.nCano = "C1", arma.descr = "ARMA";
  TComb& comb = p.comb;
  comb.cProdANP = 320102001, comb.pMixGN = Currency(1), comb.descANP = "GASOLINA", comb.pGLP = Currency(2);
  comb.pGNn = Currency(3), comb.pGNi = Currency(4), comb.vPart = Currency(5), comb.CODIF = "C", comb.qTemp = Currency(6);
  comb.UFcons = "SP", comb.pBio = Currency(7);
  comb.CIDE.qBCProd = Currency(1), comb.CIDE.vAliqProd = Currency(0.1), comb.CIDE.vCIDE = Currency(0.1);
  comb.encerrante.nBico = 1, comb.encerrante.nBomba = 2, comb.encerrante.nTanque = 3;
  comb.encerrante.vEncIni = Currency(100), comb.encerrante.vEncFin = Currency(110);
  TorigCombCollectionItem& orig = *comb.origComb.New();
  orig.indImport = TindImport::iiImportado, orig.cUFOrig = 35, orig.pOrig = Currency(100);
  comb.ICMS.vBCICMS = Currency(1), comb.ICMSInter.vBCICMSSTDest = Currency(2);
  comb.ICMSCons.vBCICMSSTCons = Currency(3), comb.ICMSCons.UFcons = "RJ";
  det.infAdProd = "INFORMACAO DO ITEM";
  det.pDevol = Currency(50), det.vIPIDevol = Currency(1);
  det.obsCont.xCampo = "C", det.obsCont.xTexto = "T", det.obsFisco.xCampo = "F", det.obsFisco.xTexto = "X";
  det.vItem = Currency(20);
  det.DFeReferenciado.chaveAcesso = std::string(44, '4'), det.DFeReferenciado.nItem = 2;
  TImposto& imp = det.Imposto;
  imp.vTotTrib = Currency(4.2);
  imp.ICMS.pFCP = Currency(2), imp.ICMS.vFCP = Currency(0.4);
  TICMSUFDest& uf = imp.ICMSUFDest;
  uf.vBCUFDest = Currency(20), uf.pFCPUFDest = Currency(2), uf.pICMSUFDest = Currency(18), uf.pICMSInter = Currency(12);
  uf.pICMSInterPart = Currency(100), uf.vICMSUFDest = Currency(1.2);
  imp.IPI.CNPJProd = "11222333000181", imp.IPI.cSelo = "S", imp.IPI.qSelo = 3, imp.IPI.cEnq = "999";
  imp.IPI.CST = TqzdCstIpi::ipi50, imp.IPI.vBC = Currency(20), imp.IPI.pIPI = Currency(5), imp.IPI.vIPI = Currency(1);
  imp.II.vBc = Currency(20), imp.II.vDespAdu = Currency(1), imp.II.vII = Currency(2), imp.II.vIOF = Currency(0.1);
  imp.PISST.vBc = Currency(20), imp.PISST.pPis = Currency(1), imp.PISST.vPIS = Currency(0.2);
  imp.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
  imp.COFINSST.qBCProd = Currency(2), imp.COFINSST.vAliqProd = Currency(0.5), imp.COFINSST.vCOFINS = Currency(1);
  TISSQN& iss = imp.ISSQN;
  iss.vBC = Currency(20), iss.vAliq = Currency(5), iss.vISSQN = Currency(1), iss.cMunFG = 3550308;
  iss.cListServ = "14.01", iss.cSitTrib = TqzdISSQNcSitTrib::ISSQNcSitTribNORMAL, iss.vISSRet = Currency(0.5);
  iss.indISS = TqzdindISS::iiExigivel, iss.cServico = "1401", iss.cMun = 3550308, iss.cPais = 1058;
  iss.nProcesso = "P1", iss.indIncentivo = TindIncentivo::iiNao;
  imp.ISel.CSTIS = "000", imp.ISel.cClassTribIS = "000001", imp.ISel.vBCIS = 20, imp.ISel.pIS = 1;
  imp.ISel.uTrib = "UN", imp.ISel.qTrib = 2, imp.ISel.vIS = 0.2;
  TIBSCBS& ibs = imp.IBSCBS;
  ibs.CST = TCSTIBSCBS::cst000, ibs.cClassTrib = "000001";
  TgIBSCBS& g = ibs.gIBSCBS;
  g.vBC = 20, g.vIBS = 0.04;
  g.gIBSUF.pIBSUF = 0.1, g.gIBSUF.vIBSUF = 0.02, g.gIBSUF.gDif.pDif = 10, g.gIBSUF.gDif.vDif = 0.002;
  g.gIBSUF.gDevTrib.vDevTrib = 0.001, g.gIBSUF.gRed.pRedAliq = 10, g.gIBSUF.gRed.pAliqEfet = 0.09;
  g.gIBSMun.pIBSMun = 0.1, g.gIBSMun.vIBSMun = 0.02;
  g.gCBS.pCBS = 0.9, g.gCBS.vCBS = 0.18;
  g.gTribRegular.CSTReg = TCSTIBSCBS::cst000, g.gTribRegular.cClassTribReg = "000001";
  g.gTribRegular.pAliqEfetRegIBSUF = 0.1, g.gTribRegular.vTribRegCBS = 0.18;
  g.gTribCompraGov.pAliqIBSUF = 0.1, g.gTribCompraGov.vTribCBS = 0.18;
  // A second item with the monophasic IBS/CBS and the Simples-free taxes of the other kinds.
  TDetCollectionItem& mono = NovoItem(nfe);
  mono.Imposto.IBSCBS = TIBSCBS();
  mono.Imposto.IBSCBS.CST = TCSTIBSCBS::cst620, mono.Imposto.IBSCBS.cClassTrib = "620001";
  TgIBSCBSMono& m = mono.Imposto.IBSCBS.gIBSCBSMono;
  m.gMonoPadrao.qBCMono = 10, m.gMonoPadrao.adRemIBS = 0.1, m.gMonoPadrao.vIBSMono = 1;
  m.gMonoReten.qBCMonoReten = 10, m.gMonoReten.vCBSMonoReten = 2;
  m.gMonoRet.qBCMonoRet = 10, m.gMonoRet.adRemCBSRet = 0.2;
  m.gMonoDif.pDifIBS = 5, m.gMonoDif.vIBSMonoDif = 0.05;
  m.vTotIBSMonoItem = 1, m.vTotCBSMonoItem = 2;
  mono.Imposto.PIS.CST = TCSTPis::pis99;  // the other-situation values survive the trip
  mono.Imposto.PIS.qBCProd = Currency(3), mono.Imposto.PIS.vAliqProd = Currency(0.1);
  mono.Imposto.COFINS.CST = TCSTCofins::cof03, mono.Imposto.COFINS.qBCProd = Currency(3);
  mono.Imposto.COFINS.vAliqProd = Currency(0.2), mono.Imposto.COFINS.vCOFINS = Currency(0.6);
  mono.Imposto.IPI.CST = TqzdCstIpi::ipi99, mono.Imposto.IPI.qUnid = Currency(2), mono.Imposto.IPI.vUnid = Currency(1);
  TDetCollectionItem& cred800 = NovoItem(nfe);
  cred800.Imposto.IBSCBS = TIBSCBS();
  cred800.Imposto.IBSCBS.CST = modelo == 55 ? TCSTIBSCBS::cst800 : TCSTIBSCBS::cst410;
  cred800.Imposto.IBSCBS.gTransfCred.vIBS = modelo == 55 ? 1 : 0, cred800.Imposto.IBSCBS.gTransfCred.vCBS = 0;
  TDetCollectionItem& zfm = NovoItem(nfe);
  zfm.Imposto.IBSCBS = TIBSCBS();
  zfm.Imposto.IBSCBS.CST = TCSTIBSCBS::cst810;
  if (modelo == 55) {
    zfm.Imposto.IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensCapital;
    zfm.Imposto.IBSCBS.gCredPresIBSZFM.vCredPresIBSZFM = 3;
  }
  GruposDoRegimeNormal(nfe);  // items 4 onwards, one per ICMS group

  TTotal& t = nfe.Total;
  t.ICMSTot.vBC = Currency(20), t.ICMSTot.vICMS = Currency(3.6), t.ICMSTot.vProd = Currency(20);
  t.ICMSTot.vNF = Currency(20), t.ICMSTot.vTotTrib = Currency(4.2), t.ICMSTot.qBCMono = Currency(10);
  t.ISSQNtot.vServ = Currency(20), t.ISSQNtot.dCompet = rtl::EncodeDate(2024, 5, 6);
  t.ISSQNtot.cRegTrib = TRegTribISSQN::RTISSMEEPP, t.ISSQNtot.vISSRet = Currency(0.5);
  t.retTrib.vRetPIS = Currency(0.1), t.retTrib.vRetPrev = Currency(0.2);
  t.ISTot.vIS = 0.2;
  t.IBSCBSTot.vBCIBSCBS = 20;
  t.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF = 0.02, t.IBSCBSTot.gIBS.gIBSMunTot.vIBSMun = 0.02;
  t.IBSCBSTot.gIBS.vIBS = 0.04, t.IBSCBSTot.gIBS.vCredPres = 0.01;
  t.IBSCBSTot.gCBS.vCBS = 0.18, t.IBSCBSTot.gMono.vIBSMono = 1, t.IBSCBSTot.gMono.vCBSMonoRet = 2;
  t.vNFTot = 20.22;

  TTransp& tr = nfe.Transp;
  tr.modFrete = TqzdModalidadeFrete::mfContaDestinatario;
  tr.Transporta.CNPJCPF = "11222333000181", tr.Transporta.xNome = "TRANSPORTADORA", tr.Transporta.UF = "SP";
  tr.retTransp.vServ = Currency(10), tr.retTransp.CFOP = "5353", tr.retTransp.cMunFG = 3550308;
  tr.veicTransp.placa = "ABC1D23", tr.veicTransp.UF = "SP", tr.veicTransp.RNTC = "123";
  tr.Reboque.New()->placa = "XYZ9A87";
  tr.vagao = "V1", tr.balsa = "B1";
  TVolCollectionItem& vol = *tr.Vol.New();
  vol.qVol = 2, vol.esp = "CAIXA", vol.marca = "M", vol.nVol = "1", vol.pesoL = Currency(1.5), vol.pesoB = Currency(2);
  vol.Lacres.New()->nLacre = "L001";
  nfe.Cobr.Fat.nFat = "FAT1", nfe.Cobr.Fat.vOrig = Currency(20), nfe.Cobr.Fat.vLiq = Currency(20);
  TDupCollectionItem& dup = *nfe.Cobr.Dup.New();
  dup.nDup = "001", dup.dVenc = rtl::EncodeDate(2024, 6, 6), dup.vDup = Currency(20);
  nfe.pag.vTroco = Currency(5);
  TpagCollectionItem& pg = *nfe.pag.New();
  pg.indPag = TqzdIndicadorPagamento::ipVista, pg.tPag = TqzdFormaPagamento::fpCartaoCredito;
  pg.xPag = "CARTAO", pg.vPag = Currency(25), pg.dPag = rtl::EncodeDateTime(2024, 5, 6, 10, 21, 0, 0);
  pg.CNPJPag = "11222333000181", pg.UFPag = "SP", pg.tpIntegra = dfe::TtpIntegra::tiPagIntegrado;
  pg.CNPJ = "11222333000181", pg.tBand = TqzdBandeiraCartao::bcMasterCard, pg.cAut = "AUT";
  pg.CNPJReceb = "11222333000181", pg.idTermPag = "T1";
  nfe.infIntermed.CNPJ = "11222333000181", nfe.infIntermed.idCadIntTran = "LOJA";
  TInfAdic& a = nfe.InfAdic;
  a.infAdFisco = "FISCO", a.infCpl = "COMPLEMENTO|SEGUNDA LINHA";
  TobsContCollectionItem& oc = *a.obsCont.New();
  oc.xCampo = "CAMPO", oc.xTexto = "TEXTO";
  TobsFiscoCollectionItem& of = *a.obsFisco.New();
  of.xCampo = "FISCO", of.xTexto = "TEXTO";
  TprocRefCollectionItem& pr = *a.procRef.New();
  pr.nProc = "123", pr.indProc = TqzdIndicadorProcesso::ipSEFAZ, pr.tpAto = TtpAto::taTermoAcordo;
  nfe.exporta.UFembarq = "SP", nfe.exporta.xLocEmbarq = "SANTOS";
  nfe.compra.xNEmp = "E1", nfe.compra.xPed = "P1", nfe.compra.xCont = "C1";
  Tcana& cana = nfe.cana;
  cana.safra = "2024/2025", cana.ref = "05/2024", cana.qTotMes = 1.5, cana.qTotAnt = 2.25, cana.qTotGer = 3.75;
  cana.vFor = Currency(10), cana.vTotDed = Currency(1), cana.vLiqFor = Currency(9);
  TForDiaCollectionItem& dia = *cana.fordia.New();
  dia.dia = 1, dia.qtde = Currency(1.5);
  TDeducCollectionItem& ded = *cana.deduc.New();
  ded.xDed = "TAXA", ded.vDed = Currency(1);
  nfe.infRespTec.CNPJ = "11222333000181", nfe.infRespTec.xContato = "RESP", nfe.infRespTec.email = "r@example.com";
  nfe.infRespTec.fone = "11999999999", nfe.infRespTec.idCSRT = 1, nfe.infRespTec.hashCSRT = "HASH";
  TdefensivoCollectionItem& def = *nfe.agropecuario.defensivo.New();
  def.nReceituario = "R1", def.CPFRespTec = "12345678909";
  if (modelo == 65) {
    nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=1|2|3";
    nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
  }
}

// The infNFe element of the XML that the document's model gives.
std::string XmlDe(TNFe& nfe) {
  TNFeXmlWriter writer(nfe);
  writer.GerarXml();
  const std::string xml = writer.Document().Xml();
  const std::size_t inicio = xml.find("<infNFe");
  const std::size_t fim = xml.find("</infNFe>");
  if (inicio == std::string::npos || fim == std::string::npos) return xml;
  return xml.substr(inicio, fim - inicio);
}

// Where two texts first differ, with some context of each, for the failure message.
std::string PrimeiraDiferenca(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t de = i > 80 ? i - 80 : 0;
  return "\n  " + a.substr(de, 200) + "\n  " + b.substr(de, 200);
}

TEST(NFeJSONWriterIdaEVolta, TheReaderGivesBackTheSameModelForEveryGroupOfTheForm) {
  for (int modelo : {55, 65}) {
    SCOPED_TRACE(modelo);
    TNFe original;
    PreencherTudo(original, modelo);
    const std::string json = Json(original);
    const ordered_json arvore = ordered_json::parse(json);
    // The fixture reaches every group of the form.
    for (const char* grupo : {"/ide/NFref", "/ide/gCompraGov", "/ide/gPagAntecipado", "/avulsa", "/dest",
                              "/retirada", "/entrega", "/autXML", "/det/0/prod/gCred", "/det/0/prod/NVE",
                              "/det/0/prod/DI/0/adi", "/det/0/prod/detExport/0/exportInd", "/det/0/prod/rastro",
                              "/det/0/prod/veicProd", "/det/0/prod/med", "/det/0/prod/arma",
                              "/det/0/prod/comb/CIDE", "/det/0/prod/comb/encerrante", "/det/0/prod/comb/origComb",
                              "/det/0/prod/comb/ICMSComb", "/det/0/prod/comb/ICMSInter",
                              "/det/0/prod/comb/ICMSCons", "/det/0/impostoDevol/IPI", "/det/0/obsItem/obsFisco",
                              "/det/0/DFeReferenciado", "/det/0/imposto/ICMSUFDest", "/det/0/imposto/II",
                              "/det/0/imposto/PISST", "/det/0/imposto/COFINSST", "/det/0/imposto/ISSQN",
                              "/det/0/imposto/IS", "/det/0/imposto/IBSCBS/gIBSCBS/gIBSUF/gDif",
                              "/det/0/imposto/IBSCBS/gIBSCBS/gIBSUF/gDevTrib",
                              "/det/0/imposto/IBSCBS/gIBSCBS/gIBSUF/gRed", "/det/0/imposto/IBSCBS/gIBSCBS/gIBSMun",
                              "/det/0/imposto/IBSCBS/gIBSCBS/gCBS", "/det/0/imposto/IBSCBS/gIBSCBS/gTribRegular",
                              "/det/0/imposto/IBSCBS/gIBSCBS/gTribCompraGov",
                              "/det/1/imposto/IBSCBS/gIBSCBSMono/gMonoPadrao",
                              "/det/1/imposto/IBSCBS/gIBSCBSMono/gMonoReten",
                              "/det/1/imposto/IBSCBS/gIBSCBSMono/gMonoRet",
                              "/det/1/imposto/IBSCBS/gIBSCBSMono/gMonoDif", "/det/1/imposto/PIS/PISOutr/vPIS",
                              "/det/1/imposto/COFINS/COFINSQtde", "/det/1/imposto/IPI/IPITrib/qUnid",
                              "/det/7/imposto/ICMS/ICMS40", "/total/ICMSTot", "/total/ISSQNtot", "/total/retTrib",
                              "/total/ISTot", "/total/IBSCBSTot/gIBS/gIBSUFTot", "/total/IBSCBSTot/gIBS/gIBSMunTot",
                              "/total/IBSCBSTot/gCBS", "/total/IBSCBSTot/gMono", "/transp/transporta",
                              "/transp/retTransp", "/transp/veicTransp", "/transp/reboque", "/transp/vol/0/lacres",
                              "/cobr/fat", "/cobr/dup", "/pag/detPag/0/card", "/infIntermed", "/infAdic/obsCont",
                              "/infAdic/obsFisco", "/infAdic/procRef", "/exporta", "/compra", "/cana/forDia",
                              "/cana/deduc", "/infRespTec", "/agropecuario/defensivo"})
      EXPECT_TRUE(Existe(arvore, grupo)) << grupo;
    if (modelo == 55) {
      EXPECT_TRUE(Existe(arvore, "/det/2/imposto/IBSCBS/gTransfCred"));
      EXPECT_TRUE(Existe(arvore, "/det/3/imposto/IBSCBS/gCredPresIBSZFM"));
    } else {
      EXPECT_TRUE(arvore.at("NFe").contains("infNFeSupl"));
    }

    // A JSON tool of another language takes the text as it is.
    testing::TempDir dir;
    testing::WriteFileBytes(dir / "nfe.json", json);
    const auto ferramenta = testing::RunCommand("python3 -m json.tool " + (dir / "nfe.json").string(), true);
    EXPECT_EQ(ferramenta.status, 0) << ferramenta.output;

    TNFe lido;
    ASSERT_TRUE(TNFeJSONReader(&lido).LerJSON(json));
    // The reader keeps the access key without its "NFe" prefix, as the XML writer's key is made.
    EXPECT_EQ("NFe" + lido.infNFe.ID, original.infNFe.ID);
    lido.infNFe.ID = original.infNFe.ID;
    EXPECT_EQ(Json(lido), json);

    // Field by field through the other writer: both models give the same XML.
    TNFe copia = original;
    const std::string xmlLido = XmlDe(lido);
    const std::string xmlOriginal = XmlDe(copia);
    EXPECT_TRUE(xmlLido == xmlOriginal) << PrimeiraDiferenca(xmlLido, xmlOriginal);
    EXPECT_EQ(lido.Det[1]->Imposto.PIS.qBCProd, Currency(3));
    EXPECT_EQ(lido.Det[1]->Imposto.PIS.vPIS, Currency(0.33));
    EXPECT_DOUBLE_EQ(lido.Det[0]->Prod.vUnTrib, 0.000001);
    EXPECT_DOUBLE_EQ(lido.Det[0]->Prod.vUnCom, 10.1234567891);
    EXPECT_EQ(lido.Ide.dSaiEnt, original.Ide.dSaiEnt);
    EXPECT_EQ(lido.pag[0]->dPag, original.pag[0]->dPag);
  }
}

TEST(NFeJSONWriterIdaEVolta, TheMendedGroupsAreReadBack) {
  TNFe nfe;
  PreencherNFeDeTeste(nfe);
  nfe.Cobr.Fat.nFat = "123", nfe.Cobr.Fat.vOrig = Currency(100), nfe.Cobr.Fat.vLiq = Currency(100);
  TPIS& pis = Item(nfe).Imposto.PIS;
  pis.CST = TCSTPis::pis99;  // base 20, rate 1.65, value 0.33
  TNFe lido;
  ASSERT_TRUE(TNFeJSONReader(&lido).LerJSON(Json(nfe)));
  EXPECT_EQ(lido.Cobr.Fat.nFat, "123");
  EXPECT_EQ(lido.Cobr.Fat.vOrig, Currency(100));
  EXPECT_EQ(lido.Cobr.Fat.vLiq, Currency(100));
  const TPIS& p = Item(lido).Imposto.PIS;
  EXPECT_EQ(p.CST, TCSTPis::pis99);
  EXPECT_EQ(p.vBC, Currency(20));
  EXPECT_EQ(p.pPIS, Currency(1.65));
  EXPECT_EQ(p.vPIS, Currency(0.33));
}

// Documents of other systems: read from XML, written as JSON, read back and generated again
// give the same infNFe as generating straight from the XML's model. What the JSON form does not
// carry is copied over first: the "NFe" prefix of the Id (the reader drops it), the zone offsets
// of the date-times, the exit time of the older layouts, the signature, the IPI's legal class and
// a party number of another length than a CNPJ's or a CPF's. Numbers need no allowance: both
// XML texts are written by the same writer from the values read.
TEST(NFeJSONWriterAmostra, DocumentsOfOtherSystemsKeepTheirInfNFe) {
  const auto raiz = SharedDataDir() / "samples" / "nfe";
  const char* amostras[] = {"sped-nfe/nfe_layout4.xml",        "sped-nfe/nfe_4.0.xml",
                            "sped-nfe/signNFe_modelo_55.xml",  "sped-nfe/signNFe_modelo_65.xml",
                            "sped-nfe/nfce.xml",               "sped-nfe/nfe_layout4_com_prot.xml",
                            "sped-da/mod55-nfe.xml",           "sped-da/nfe_2025_anonimizada.xml",
                            "sped-da/NFCeProd1.xml",           "sped-da/nfce112.xml"};
  for (const char* nome : amostras) {
    SCOPED_TRACE(nome);
    TNFe doXml;
    TNFeXmlReader leitor(&doXml);
    leitor.Arquivo = testing::ReadFileBytes(raiz / nome);
    ASSERT_TRUE(leitor.LerXml());
    const std::string json = Json(doXml);
    EXPECT_TRUE(ordered_json::accept(json)) << json;
    TNFe doJson;
    ASSERT_TRUE(TNFeJSONReader(&doJson).LerJSON(json));
    doJson.infNFe.ID = doXml.infNFe.ID;
    doJson.Ide.dEmiFuso = doXml.Ide.dEmiFuso;
    doJson.Ide.dSaiEntFuso = doXml.Ide.dSaiEntFuso;
    doJson.Ide.dhContFuso = doXml.Ide.dhContFuso;
    doJson.Ide.hSaiEnt = doXml.Ide.hSaiEnt;
    doXml.signature = dfe::TSignature();
    // The form has no place for the IPI's legal class, nor for a party's number that is neither
    // a CNPJ (14) nor a CPF (11) long (one sample has a 12-digit CPF).
    for (int i = 0; i < doXml.Det.Count(); ++i) doJson.Det[i]->Imposto.IPI.clEnq = doXml.Det[i]->Imposto.IPI.clEnq;
    const std::size_t tamanho = doXml.Dest.CNPJCPF.size();
    if (tamanho != 11 && tamanho != 14) {
      EXPECT_EQ(doJson.Dest.CNPJCPF, "");
      doJson.Dest.CNPJCPF = doXml.Dest.CNPJCPF;
    }
    EXPECT_EQ(Json(doJson), json);
    const std::string xmlJson = XmlDe(doJson);
    const std::string xmlXml = XmlDe(doXml);
    EXPECT_TRUE(xmlJson == xmlXml) << PrimeiraDiferenca(xmlJson, xmlXml);
  }
}

}  // namespace
}  // namespace orvo::nfe
