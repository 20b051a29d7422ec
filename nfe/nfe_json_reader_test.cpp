// The JSON form of an NF-e read into the model: the frame and its failures, the value kinds,
// the groups whose rules are easy to get wrong, what a failure leaves behind, whole documents
// that must come out signed and valid, and a document of another system read from both forms.
#include "nfe/nfe_json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WithTimeZone;
using orvo::testing::WriteFileBytes;

// The form with the given members inside infNFe.
std::string Nota(std::string_view membros) { return R"({"NFe":{"infNFe":{)" + std::string(membros) + "}}}"; }

// The class of what a call raised ("plain" for a general run-time error) and its message.
struct Falha {
  std::string classe;
  std::string mensagem;
};

Falha FalhaDe(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const nlohmann::json::type_error& e) {
    return {"type", e.what()};
  } catch (const nlohmann::json::parse_error& e) {
    return {"parse", e.what()};
  } catch (const foundation::EOrvoException& e) {
    return {"orvo", e.what()};
  } catch (const rtl::EConvertError& e) {
    return {"convert", e.what()};
  } catch (const std::runtime_error& e) {
    return {"plain", e.what()};
  }
  return {};
}

TDateTime Momento(int a, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return rtl::EncodeDateTime(a, m, d, h, n, s, ms);
}

// ---- Frame ---------------------------------------------------------------------------------

TEST(NFeJSONReader, FailuresKeepTheirClassAndMessage) {
  struct Caso {
    const char* texto;
    const char* classe;
    const char* mensagem;  // exact, for the reader's own messages
  } casos[] = {
      {"", "plain", "String JSON informada não é válida"},
      {"/nao/existe/nota.json", "plain", "String JSON informada não é válida"},
      {"  texto solto  ", "plain", "String JSON informada não é válida"},
      {"[]", "type", nullptr},
      {"{}", "plain", "Objeto JSON incorreto. Chave \"NFe\" não encontrada"},
      {R"({"nfe":{"infNFe":{}}})", "plain", "Objeto JSON incorreto. Chave \"NFe\" não encontrada"},
      {R"({"NFe":null})", "plain", "Objeto JSON incorreto. Chave \"NFe\" não encontrada"},
      {R"({"NFe":{}})", "plain", "Objeto JSON incorreto. Chave \"infNFe\" não encontrada"},
      {R"({"NFe":{"infnfe":{}}})", "plain", "Objeto JSON incorreto. Chave \"infNFe\" não encontrada"},
      {R"({"NFe":{"infNFe":null}})", "plain", "Objeto JSON incorreto. Chave \"infNFe\" não encontrada"},
      {R"({"NFe":{"infNFe":{},})", "parse", nullptr},
      {"{NFe}", "parse", nullptr},
      {R"({"NFe":"texto"})", "type", nullptr},
      {R"({"NFe":{"infNFe":[]}})", "type", nullptr},
      // groups, lists and plain values of the wrong JSON kind
      {R"({"NFe":{"infNFe":{"det":{"prod":{}}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"ide":[]}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"autXML":["11222333000181"]}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"autXML":[[]]}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"ide":{"natOp":{"x":1}}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"ide":{"cUF":[35]}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"total":{"ICMSTot":{"vNF":{}}}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"ide":{"gPagAntecipado":[{"refNFe":"1"}]}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"ide":{"gPagAntecipado":"123"}}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"det":[{"prod":{"NVE":["123456"]}}]}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"det":[{"prod":{"med":[{"cProdANVISA":"1"}]}}]}}})", "type", nullptr},
      {R"({"NFe":{"infNFe":{"det":[3]}}})", "type", nullptr},
      // values that do not convert
      {R"({"NFe":{"infNFe":{"ide":{"dhEmi":"06/05/2024"}}}})", "convert", nullptr},
      {R"({"NFe":{"infNFe":{"ide":{"dhEmi":"2024-02-30T10:00:00.000"}}}})", "convert", nullptr},
      {R"({"NFe":{"infNFe":{"cobr":{"dup":[{"dVenc":"2024-13-01"}]}}}})", "convert", nullptr},
      {R"({"NFe":{"infNFe":{"pag":{"detPag":[{"vPag":"10,5"}]}}}})", "convert",
       "'10,5' is not a valid floating point value"},
      {R"({"NFe":{"infNFe":{"pag":{"detPag":[{"vPag":"dez"}]}}}})", "convert",
       "'dez' is not a valid floating point value"},
      {R"({"NFe":{"infNFe":{"det":[{"prod":{"vUnCom":"1,5"}}]}}})", "convert",
       "'1,5' is not a valid floating point value"},
      {R"({"NFe":{"infNFe":{"total":{"vNFTot":"inf"}}}})", "convert", "'inf' is not a valid floating point value"},
      {R"({"NFe":{"infNFe":{"transp":{"vol":[{"qVol":"abc"}]}}}})", "orvo", "Campo qVol com conteúdo inválido: \"abc\""},
      {R"({"NFe":{"infNFe":{"versao":"quatro"}}})", "orvo", "Campo versao com conteúdo inválido: \"quatro\""},
      {R"({"NFe":{"infNFe":{"versao":"4.0O"}}})", "orvo", "Campo versao com conteúdo inválido: \"4.0O\""},
      // strict code tables
      {R"({"NFe":{"infNFe":{"ide":{"indPag":"9"}}}})", "orvo",
       "Valor string inválido para TqzdIndicadorPagamento: 9"},
      {R"({"NFe":{"infNFe":{"ide":{"indPag":5}}}})", "orvo",
       "Valor string inválido para TqzdIndicadorPagamento: 5"},
      {R"({"NFe":{"infNFe":{"pag":{"detPag":[{"indPag":"3"}]}}}})", "orvo",
       "Valor string inválido para TqzdIndicadorPagamento: 3"},
      {R"({"NFe":{"infNFe":{"ide":{"tpNFDebito":"09"}}}})", "orvo", "Valor string inválido para TtpNFDebito: 09"},
      {R"({"NFe":{"infNFe":{"ide":{"tpNFCredito":"7"}}}})", "orvo", "Valor string inválido para TtpNFCredito: 7"},
      {R"({"NFe":{"infNFe":{"ide":{"gCompraGov":{"tpEnteGov":"7"}}}}})", "orvo",
       "Valor string inválido para TtpEnteGov: 7"},
      {R"({"NFe":{"infNFe":{"ide":{"gCompraGov":{"tpOperGov":"5"}}}}})", "orvo",
       "Valor string inválido para TtpOperGov: 5"},
      {R"({"NFe":{"infNFe":{"det":[{"imposto":{"IBSCBS":{"CST":"999"}}}]}}})", "orvo",
       "Valor string inválido para TCSTIBSCBS: 999"},
      {R"({"NFe":{"infNFe":{"det":[{"imposto":{"IBSCBS":{"gIBSCBS":{"gTribRegular":{"CSTReg":"1"}}}}}]}}})",
       "orvo", "Valor string inválido para TCSTIBSCBS: 1"},
      {R"({"NFe":{"infNFe":{"det":[{"imposto":{"IBSCBS":{"gCredPresIBSZFM":{"tpCredPresIBSZFM":"5"}}}}]}}})",
       "orvo", "Valor string inválido para TTpCredPresIBSZFM: 5"},
      {R"({"NFe":{"infNFe":{"agropecuario":{"guiaTransito":{"tpGuia":"8"}}}}})", "orvo",
       "Valor string inválido para TtpGuia: 8"},
  };
  for (const auto& c : casos) {
    TNFe nfe;
    TNFeJSONReader leitor(&nfe);
    const Falha f = FalhaDe([&] { leitor.LerJSON(c.texto); });
    EXPECT_EQ(f.classe, c.classe) << c.texto << ": " << f.mensagem;
    if (c.mensagem) {
      EXPECT_EQ(f.mensagem, c.mensagem) << c.texto;
    }
  }
}

TEST(NFeJSONReader, AnEmptyInfNFeKeepsTheNewDocumentButMarksNoRecipientTaxpayer) {
  TNFe nfe;
  nfe.Dest.indIEDest = TindIEDest::inContribuinte;
  nfe.Ide.cNF = 0;
  EXPECT_TRUE(TNFeJSONReader(&nfe).LerJSON(R"( {"NFe":{"infNFe":{}},"outro":1} )"));
  EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Ide.cNF, 0);  // ide absent: not read
  EXPECT_EQ(nfe.infNFe.Versao, 4.00);
  EXPECT_EQ(nfe.Emit.CRT, TqzdCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Det.Count(), 0);
}

TEST(NFeJSONReader, ReadsTheFormFromAFileNamed) {
  TempDir dir;
  WriteFileBytes(dir / "nota.json", Nota(R"("ide":{"nNF":77,"natOp":"VENDA"})"));
  TNFe nfe;
  ASSERT_TRUE(TNFeJSONReader(&nfe).LerJSON((dir / "nota.json").string()));
  EXPECT_EQ(nfe.Ide.nNF, 77);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA");
}

// ---- Values --------------------------------------------------------------------------------

struct CasoValor {
  const char* nome;
  std::string membros;  // inside infNFe
  std::function<void(const TNFe&)> conferir;
};

void Conferir(const std::vector<CasoValor>& casos) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    ASSERT_NO_THROW(TNFeJSONReader(&nfe).LerJSON(Nota(c.membros))) << c.membros;
    c.conferir(nfe);
  }
}

const TDetCollectionItem& Item(const TNFe& nfe, int i = 0) { return *nfe.Det[i]; }

TEST(NFeJSONReader, ValueKinds) {
  Conferir({
      {"cNF 0 becomes -2", R"("ide":{"cNF":0})", [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, -2); }},
      {"cNF absent becomes -2", R"("ide":{})", [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, -2); }},
      {"cNF kept", R"("ide":{"cNF":"12345678"})", [](const TNFe& n) { EXPECT_EQ(n.Ide.cNF, 12345678); }},
      {"integer cut", R"("ide":{"mod":65.9,"serie":3.9})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.modelo, 65);
         EXPECT_EQ(n.Ide.serie, 3);
       }},
      {"integers from strings", R"("transp":{"vol":[{"qVol":2.9},{"qVol":"3"},{"qVol":" "}]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.Transp.Vol.Count(), 3);
         EXPECT_EQ(n.Transp.Vol[0]->qVol, 2);
         EXPECT_EQ(n.Transp.Vol[1]->qVol, 3);
         EXPECT_EQ(n.Transp.Vol[2]->qVol, 0);
       }},
      {"amounts", R"("pag":{"detPag":[{"vPag":10.123456},{"vPag":"10.5"},{"vPag":" 7 "},{"vPag":null},{}]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.pag.Count(), 5);
         EXPECT_EQ(n.pag[0]->vPag, Currency::DeEscalado(101235));
         EXPECT_EQ(n.pag[1]->vPag, Currency(10.5));
         EXPECT_EQ(n.pag[2]->vPag, Currency(7));
         EXPECT_EQ(n.pag[3]->vPag, Currency());
         EXPECT_EQ(n.pag[4]->vPag, Currency());
       }},
      {"reals keep their decimals", R"("det":[{"prod":{"vUnCom":1.2345678901,"qCom":1.23456,"vUnTrib":"2.5e1"}}])",
       [](const TNFe& n) {
         EXPECT_DOUBLE_EQ(Item(n).Prod.vUnCom, 1.2345678901);
         EXPECT_EQ(Item(n).Prod.qCom, Currency::DeEscalado(12346));
         EXPECT_DOUBLE_EQ(Item(n).Prod.vUnTrib, 25);
       }},
      {"text from numbers", R"("ide":{"natOp":12.5,"verProc":true})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.natOp, "12.5");
         EXPECT_EQ(n.Ide.verProc, "true");
       }},
      {"dates", R"("cobr":{"dup":[{"dVenc":"2024-05-06"},{"dVenc":""},{"dVenc":"0000-01-01"},{}]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.Cobr.Dup.Count(), 4);
         EXPECT_EQ(n.Cobr.Dup[0]->dVenc, Momento(2024, 5, 6));
         EXPECT_EQ(n.Cobr.Dup[1]->dVenc, 0);
         EXPECT_EQ(n.Cobr.Dup[2]->dVenc, 0);
         EXPECT_EQ(n.Cobr.Dup[3]->dVenc, 0);
       }},
      {"version", R"("versao":"4")", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4.00); }},
      {"version with comma", R"("versao":"3,10")", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.10); }},
      {"version blank", R"("versao":" ")", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4.00); }},
      {"access key without its prefix", R"("Id":"NFe35240511222333000181550010000001001123456780")",
       [](const TNFe& n) { EXPECT_EQ(n.infNFe.ID, "35240511222333000181550010000001001123456780"); }},
      // A bare key (as this form writes a document read from it) keeps all its digits.
      {"access key given bare", R"("Id":"35240511222333000181550010000001001123456780")",
       [](const TNFe& n) { EXPECT_EQ(n.infNFe.ID, "35240511222333000181550010000001001123456780"); }},
  });
}

// Date-times are read as written, whatever the host's zone: the zone designator is dropped.
TEST(NFeJSONReader, DateTimesIgnoreTheirZoneUnderEveryHostZone) {
  for (const char* zona : {"America/Sao_Paulo", "UTC", "Asia/Tokyo", "America/Manaus"}) {
    WithTimeZone(zona, [&] {
      SCOPED_TRACE(zona);
      TNFe nfe;
      TNFeJSONReader(&nfe).LerJSON(Nota(
          R"("ide":{"dhEmi":"2024-05-06T07:08:09.123-03:00","dhSaiEnt":"2024-05-06T23:59:59.000Z",)"
          R"("dhCont":"2024-05-06"},"pag":{"detPag":[{"dPag":"2024-12-31T10:00"}]})"));
      EXPECT_NEAR(nfe.Ide.dEmi, Momento(2024, 5, 6, 7, 8, 9, 123), 1e-10);
      EXPECT_NEAR(nfe.Ide.dSaiEnt, Momento(2024, 5, 6, 23, 59, 59), 1e-10);
      EXPECT_EQ(nfe.Ide.dhCont, Momento(2024, 5, 6));
      EXPECT_NEAR(nfe.pag[0]->dPag, Momento(2024, 12, 31, 10, 0), 1e-10);
      EXPECT_EQ(nfe.Ide.dEmiFuso, "");
    });
  }
}

TEST(NFeJSONReader, CodesLenientAndStrict) {
  Conferir({
      {"tpAmb 2", R"("ide":{"tpAmb":"2"})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TOrvoTipoAmbiente::taHomologacao); }},
      {"tpAmb as a number", R"("ide":{"tpAmb":2})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TOrvoTipoAmbiente::taHomologacao); }},
      {"tpAmb with a blank is unknown: production", R"("ide":{"tpAmb":"2 "})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TOrvoTipoAmbiente::taProducao); }},
      {"tpAmb absent: production", R"("ide":{})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.tpAmb, TOrvoTipoAmbiente::taProducao); }},
      {"indPag empty", R"("ide":{"indPag":""})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.indPag, TqzdIndicadorPagamento::ipNenhum); }},
      {"indPag 0", R"("ide":{"indPag":"0"})",
       [](const TNFe& n) { EXPECT_EQ(n.Ide.indPag, TqzdIndicadorPagamento::ipVista); }},
      {"CRT empty", R"("emit":{"CRT":""})", [](const TNFe& n) { EXPECT_EQ(n.Emit.CRT, TqzdCRT::crtRegimeNormal); }},
      {"CRT letters", R"("emit":{"CRT":"XY"})", [](const TNFe& n) { EXPECT_EQ(n.Emit.CRT, TqzdCRT::crtRegimeNormal); }},
      {"CRT 1", R"("emit":{"CRT":"1"})", [](const TNFe& n) { EXPECT_EQ(n.Emit.CRT, TqzdCRT::crtSimplesNacional); }},
      {"indTot absent leaves the item out of the total", R"("det":[{"prod":{}}])",
       [](const TNFe& n) { EXPECT_EQ(Item(n).Prod.IndTot, TqzdIndicadorTotal::itNaoSomaTotalNFe); }},
      {"refECF model", R"("ide":{"NFref":[{"refECF":{"modelo":"2d","nCOO":"12","nECF":"3"}}]})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.NFref[0]->RefECF.modelo, TqzdECFModRef::ECFModRef2D);
         EXPECT_EQ(n.Ide.NFref[0]->RefECF.nCOO, "12");
       }},
      {"empty strict codes give none",
       R"("ide":{"tpNFDebito":"","gCompraGov":{"tpEnteGov":""}},"det":[{"imposto":{"IBSCBS":{"CST":""}}}])",
       [](const TNFe& n) {
         EXPECT_EQ(n.Ide.tpNFDebito, TtpNFDebito::tdNenhum);
         EXPECT_EQ(n.Ide.gCompraGov.tpEnteGov, TtpEnteGov{});
         EXPECT_EQ(Item(n).Imposto.IBSCBS.CST, TCSTIBSCBS{});
       }},
  });
}

// ---- Header groups -------------------------------------------------------------------------

TEST(NFeJSONReader, PartiesAndReferences) {
  Conferir({
      {"issuer address defaults to Brazil", R"("emit":{"enderEmit":{"cPais":0,"xPais":""}})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
         EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
       }},
      {"recipient address defaults to Brazil", R"("dest":{"enderDest":{}})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
         EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
       }},
      {"pick-up place keeps country 0", R"("retirada":{"cPais":0,"email":"a@b.c"})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Retirada.cPais, 0);
         EXPECT_EQ(n.Retirada.xPais, "");
         EXPECT_EQ(n.Retirada.Email, "a@b.c");
       }},
      {"present empty CNPJ wins over CPF", R"("dest":{"CNPJ":"","CPF":"12345678909"})",
       [](const TNFe& n) { EXPECT_EQ(n.Dest.CNPJCPF, ""); }},
      {"null CNPJ gives the CPF", R"("dest":{"CNPJ":null,"CPF":"12345678909","indIEDest":"9"})",
       [](const TNFe& n) {
         EXPECT_EQ(n.Dest.CNPJCPF, "12345678909");
         EXPECT_EQ(n.Dest.indIEDest, TindIEDest::inNaoContribuinte);
       }},
      {"dest present without indIEDest: taxpayer", R"("dest":{})",
       [](const TNFe& n) { EXPECT_EQ(n.Dest.indIEDest, TindIEDest::inContribuinte); }},
      {"a blank refNFe does not end the reference",
       R"("ide":{"NFref":[{"refNFe":" ","refCTe":"35240511222333000181570010000000011000000010"}]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 1);
         EXPECT_EQ(n.Ide.NFref[0]->refNFe, " ");
         EXPECT_EQ(n.Ide.NFref[0]->refCTe, "35240511222333000181570010000000011000000010");
       }},
      {"the first reference that applies ends the element",
       R"("ide":{"NFref":[{"refNFe":"K1","refCTe":"K2"},{"refNF":{"modelo":1,"nNF":5},"refNFP":{"nNF":9}},)"
       R"({"refNFP":{"modelo":"04","CNPJCPF":"12345678909"}},{}]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.NFref.Count(), 4);
         EXPECT_EQ(n.Ide.NFref[0]->refCTe, "");
         EXPECT_EQ(n.Ide.NFref[1]->RefNF.modelo, 1);
         EXPECT_EQ(n.Ide.NFref[1]->RefNF.nNF, 5);
         EXPECT_EQ(n.Ide.NFref[1]->RefNFP.nNF, 0);
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.modelo, "04");
         EXPECT_EQ(n.Ide.NFref[2]->RefNFP.CNPJCPF, "12345678909");
         EXPECT_EQ(n.Ide.NFref[3]->refNFe, "");
       }},
      {"advance payments: strings, numbers and null", R"("ide":{"gPagAntecipado":["K1",123,null]})",
       [](const TNFe& n) {
         ASSERT_EQ(n.Ide.gPagAntecipado.Count(), 3);
         EXPECT_EQ(n.Ide.gPagAntecipado[0]->refNFe, "K1");
         EXPECT_EQ(n.Ide.gPagAntecipado[1]->refNFe, "123");
         EXPECT_EQ(n.Ide.gPagAntecipado[2]->refNFe, "");
       }},
      {"authorised parties: a null element adds an empty entry",
       R"("autXML":[{"CPF":"12345678909"},null,{"CNPJ":"11222333000181"}])",
       [](const TNFe& n) {
         ASSERT_EQ(n.autXML.Count(), 3);
         EXPECT_EQ(n.autXML[0]->CNPJCPF, "12345678909");
         EXPECT_EQ(n.autXML[1]->CNPJCPF, "");
         EXPECT_EQ(n.autXML[2]->CNPJCPF, "11222333000181");
       }},
      {"det null gives no item", R"("det":null)", [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 0); }},
      {"export place in the older names", R"("exporta":{"UFEmbarq":"SP","xLocEmbarq":"SANTOS","UFSaidaPais":"RJ"})",
       [](const TNFe& n) {
         EXPECT_EQ(n.exporta.UFembarq, "SP");
         EXPECT_EQ(n.exporta.xLocEmbarq, "SANTOS");
         EXPECT_EQ(n.exporta.UFSaidaPais, "");
       }},
      {"payment: change, card and a line without card",
       R"("pag":{"vTroco":5,"detPag":[{"tPag":"03","vPag":25,"card":{"tpIntegra":"2","CNPJ":"1","tBand":"02","cAut":"A1"}},)"
       R"({"indPag":"1"}]})",
       [](const TNFe& n) {
         EXPECT_EQ(n.pag.vTroco, Currency(5));
         ASSERT_EQ(n.pag.Count(), 2);
         EXPECT_EQ(n.pag[0]->tPag, TqzdFormaPagamento::fpCartaoCredito);
         EXPECT_EQ(n.pag[0]->tBand, TqzdBandeiraCartao::bcMasterCard);
         EXPECT_EQ(n.pag[0]->cAut, "A1");
         EXPECT_EQ(n.pag[1]->tPag, TqzdFormaPagamento::fpDinheiro);
         EXPECT_EQ(n.pag[1]->indPag, TqzdIndicadorPagamento::ipPrazo);
         EXPECT_EQ(static_cast<int>(n.pag[1]->tBand), kAusente);
       }},
      {"totals of the tax reform", R"("total":{"IBSCBSTot":{"vBCIBSCBS":100.5,"gIBS":{"gIBSUFTot":{"vIBSUF":0.1},)"
                                   R"("gIBSMunTot":{"vIBSMun":0.2},"vIBS":0.3}},"vNFTot":100.8})",
       [](const TNFe& n) {
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.vBCIBSCBS, 100.5);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.1);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gIBS.gIBSMunTot.vIBSMun, 0.2);
         EXPECT_DOUBLE_EQ(n.Total.vNFTot, 100.8);
       }},
  });
}

// ---- Items and their taxes -----------------------------------------------------------------

TEST(NFeJSONReader, ProductGroups) {
  Conferir({
      {"items in array order with their own numbers", R"("det":[{"nItem":7},{"nItem":2}])",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 2);
         EXPECT_EQ(Item(n, 0).Prod.nItem, 7);
         EXPECT_EQ(Item(n, 1).Prod.nItem, 2);
       }},
      {"NVE as a list of objects", R"("det":[{"prod":{"NVE":[{"NVE":"AA0001"},{"NVE":"AB0002"}]}}])",
       [](const TNFe& n) {
         ASSERT_EQ(Item(n).Prod.NVE.Count(), 2);
         EXPECT_EQ(Item(n).Prod.NVE[1]->NVE, "AB0002");
       }},
      {"med as one object", R"("det":[{"prod":{"med":{"cProdANVISA":"1234567890123","vPMC":9.9,"dVal":"2025-01-31"}}}])",
       [](const TNFe& n) {
         ASSERT_EQ(Item(n).Prod.med.Count(), 1);
         EXPECT_EQ(Item(n).Prod.med[0]->cProdANVISA, "1234567890123");
         EXPECT_EQ(Item(n).Prod.med[0]->vPMC, Currency(9.9));
         EXPECT_EQ(Item(n).Prod.med[0]->dVal, Momento(2025, 1, 31));
       }},
      {"comb: UFCons is the fuel's state", R"("det":[{"prod":{"comb":{"UFCons":"SP"}}}])",
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Prod.comb.UFcons, "SP");
         EXPECT_EQ(Item(n).Prod.comb.ICMSCons.UFcons, "");
       }},
      {"comb: ICMSCons states its own UFCons over UFcons",
       R"("det":[{"prod":{"comb":{"UFcons":"RJ","ICMSCons":{"UFCons":"MG","vICMSSTCons":1}}}}])",
       [](const TNFe& n) { EXPECT_EQ(Item(n).Prod.comb.ICMSCons.UFcons, "MG"); }},
      {"comb: UFcons alone fills ICMSCons", R"("det":[{"prod":{"comb":{"UFcons":"RJ"}}}])",
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Prod.comb.ICMSCons.UFcons, "RJ");
         EXPECT_EQ(Item(n).Prod.comb.UFcons, "");
       }},
      {"comb: qMixGN fills pMixGN, pMixGN is ignored", R"("det":[{"prod":{"comb":{"qMixGN":12.5,"pMixGN":99}}}])",
       [](const TNFe& n) { EXPECT_EQ(Item(n).Prod.comb.pMixGN, Currency(12.5)); }},
      {"presumed credits", R"("det":[{"prod":{"gCred":[{"cCredPresumido":"RS000001","pCredPresumido":2.5,"vCredPresumido":10}]}}])",
       [](const TNFe& n) {
         ASSERT_EQ(Item(n).Prod.CredPresumido.Count(), 1);
         EXPECT_DOUBLE_EQ(Item(n).Prod.CredPresumido[0]->pCredPresumido, 2.5);
         EXPECT_DOUBLE_EQ(Item(n).Prod.CredPresumido[0]->vCredPresumido, 10);
       }},
      {"import declaration with acquirer and additions",
       R"("det":[{"prod":{"DI":[{"nDI":"123","dDI":"2024-01-02","CPF":"12345678909","tpViaTransp":"7",)"
       R"("adi":[{"nAdicao":1,"nSeqAdic":2,"vDescDI":"1.5"}]}]}}])",
       [](const TNFe& n) {
         const TDICollectionItem& di = *Item(n).Prod.DI[0];
         EXPECT_EQ(di.nDi, "123");
         EXPECT_EQ(di.dDi, Momento(2024, 1, 2));
         EXPECT_EQ(di.CNPJ, "12345678909");
         EXPECT_EQ(di.tpViaTransp, TqzdTipoViaTransp::tvRodoviaria);
         EXPECT_EQ(di.adi[0]->nSeqAdi, 2);
         EXPECT_EQ(di.adi[0]->vDescDI, Currency(1.5));
       }},
      {"vehicle names", R"("det":[{"prod":{"veicProd":{"tpOp":"3","cilin":"1600","condVeic":"2"}}}])",
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Prod.veicProd.tpOP, TqzdTipoOperacao::toVendaDireta);
         EXPECT_EQ(Item(n).Prod.veicProd.Cilin, "1600");
         EXPECT_EQ(Item(n).Prod.veicProd.condVeic, TqzdCondicaoVeiculo::cvInacabado);
       }},
      {"a returned item without IPI sets only the percentage", R"("det":[{"impostoDevol":{"pDevol":50}}])",
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).pDevol, Currency(50));
         EXPECT_EQ(Item(n).vIPIDevol, Currency());
       }},
      {"returned IPI", R"("det":[{"impostoDevol":{"pDevol":50,"IPI":{"vIPIDevol":3.25}}}])",
       [](const TNFe& n) { EXPECT_EQ(Item(n).vIPIDevol, Currency(3.25)); }},
      {"closing members of an item",
       R"("det":[{"obsItem":{"obsCont":{"xCampo":"C","xTexto":"T"}},"vItem":12.34,)"
       R"("DFeReferenciado":{"chaveAcesso":"K","nItem":3}}])",
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).obsCont.xTexto, "T");
         EXPECT_EQ(Item(n).vItem, Currency(12.34));
         EXPECT_EQ(Item(n).DFeReferenciado.nItem, 3);
       }},
  });
}

std::string ItemComImposto(std::string_view imposto) {
  return R"("det":[{"imposto":{)" + std::string(imposto) + "}}]";
}

TEST(NFeJSONReader, ItemTaxes) {
  Conferir({
      {"ICMS00", ItemComImposto(R"("ICMS":{"ICMS00":{"orig":"0","CST":"00","modBC":"3","vBC":100,"pICMS":18,"vICMS":18}})"),
       [](const TNFe& n) {
         const TICMS& i = Item(n).Imposto.ICMS;
         EXPECT_EQ(i.CST, TCSTIcms::cst00);
         EXPECT_EQ(i.modBC, TqzdDeterminacaoBaseIcms::dbiValorOperacao);
         EXPECT_EQ(i.vBC, Currency(100));
         EXPECT_EQ(i.pICMS, Currency(18));
         EXPECT_EQ(i.vICMS, Currency(18));
       }},
      {"the later ICMS group overwrites every field",
       ItemComImposto(R"("ICMS":{"ICMS90":{"CST":"90"},"ICMS00":{"CST":"00","vBC":100}})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cst90);
         EXPECT_EQ(Item(n).Imposto.ICMS.vBC, Currency());
       }},
      {"ICMSPart CST 10", ItemComImposto(R"("ICMS":{"ICMSPart":{"CST":"10"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cstPart10); }},
      {"ICMSPart CST 90", ItemComImposto(R"("ICMS":{"ICMSPart":{"CST":"90"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cstPart90); }},
      {"ICMSST CST 41", ItemComImposto(R"("ICMS":{"ICMSST":{"CST":"41"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cstRep41); }},
      {"ICMSST CST 60", ItemComImposto(R"("ICMS":{"ICMSST":{"CST":"60"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cstRep60); }},
      {"ICMS00 with CST 10 stays 10", ItemComImposto(R"("ICMS":{"ICMS00":{"CST":"10"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cst10); }},
      {"ICMSSN102", ItemComImposto(R"("ICMS":{"ICMSSN102":{"orig":"0","CSOSN":"102"}})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.ICMS.CSOSN, TCSOSNIcms::csosn102);
         EXPECT_EQ(Item(n).Imposto.ICMS.CST, TCSTIcms::cstVazio);
       }},
      {"no ST base mode given", ItemComImposto(R"("ICMS":{"ICMS00":{"CST":"00"}})"),
       [](const TNFe& n) { EXPECT_EQ(static_cast<int>(Item(n).Imposto.ICMS.modBCST), kAusente); }},
      {"reason of the ad rem reduction needs a reduction",
       ItemComImposto(R"("ICMS":{"ICMS53":{"pRedAdRem":0,"motRedAdRem":"9"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.motRedAdRem, TmotRedAdRem::motTranspColetivo); }},
      {"reason with a reduction", ItemComImposto(R"("ICMS":{"ICMS53":{"pRedAdRem":10,"motRedAdRem":"9"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.ICMS.motRedAdRem, TmotRedAdRem::motOutros); }},
      {"IPI with only cEnq on an entry document", R"("ide":{"tpNF":"0"},)" + ItemComImposto(R"("IPI":{"cEnq":"999"})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.IPI.CST, TqzdCstIpi::ipi53);
         EXPECT_EQ(Item(n).Imposto.IPI.cEnq, "999");
       }},
      {"IPI with only cEnq on an exit document", R"("ide":{"tpNF":"1"},)" + ItemComImposto(R"("IPI":{"cEnq":"999"})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.IPI.CST, TqzdCstIpi::ipi03); }},
      {"IPINT", ItemComImposto(R"("IPI":{"IPINT":{"CST":"51"}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.IPI.CST, TqzdCstIpi::ipi51); }},
      {"IPITrib wins over IPINT", ItemComImposto(R"("IPI":{"IPINT":{"CST":"51"},"IPITrib":{"CST":"50","vIPI":5}})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.IPI.CST, TqzdCstIpi::ipi50);
         EXPECT_EQ(Item(n).Imposto.IPI.vIPI, Currency(5));
       }},
      {"PIS groups overwrite in order",
       ItemComImposto(R"("PIS":{"PISNT":{"CST":"07"},"PISAliq":{"CST":"01","vBC":100,"pPIS":1.65,"vPIS":1.65}})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.PIS.CST, TCSTPis::pis07);
         EXPECT_EQ(Item(n).Imposto.PIS.vBC, Currency(100));
         EXPECT_EQ(Item(n).Imposto.PIS.vPIS, Currency(1.65));
       }},
      {"an empty PISAliq is CST 01", ItemComImposto(R"("PIS":{"PISAliq":{}})"),
       [](const TNFe& n) { EXPECT_EQ(Item(n).Imposto.PIS.CST, TCSTPis::pis01); }},
      {"COFINS and the substitution groups",
       ItemComImposto(R"("COFINS":{"COFINSOutr":{"CST":"99","qBCProd":2,"vAliqProd":0.5}},)"
                      R"("PISST":{"vBC":10,"indSomaPISST":"1"},"COFINSST":{"vCOFINS":0.76,"indSomaCOFINSST":"0"})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.COFINS.CST, TCSTCofins::cof99);
         EXPECT_EQ(Item(n).Imposto.COFINS.qBCProd, Currency(2));
         EXPECT_EQ(Item(n).Imposto.PISST.vBc, Currency(10));
         EXPECT_EQ(Item(n).Imposto.PISST.indSomaPISST, TIndSomaPISST::ispPISSTCompoe);
         EXPECT_EQ(Item(n).Imposto.COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscCOFINSSTNaoCompoe);
       }},
      {"ISSQN", ItemComImposto(R"("ISSQN":{"vBC":100,"cMunFG":3550308,"cListServ":"14.01","indISS":"3","indIncentivo":"2"})"),
       [](const TNFe& n) {
         const TISSQN& i = Item(n).Imposto.ISSQN;
         EXPECT_EQ(i.cMunFG, 3550308);
         EXPECT_EQ(i.indISS, TqzdindISS::iiIsencao);
         EXPECT_EQ(i.indIncentivo, TindIncentivo::iiNao);
       }},
      {"IBS and CBS keep every decimal",
       ItemComImposto(R"("IBSCBS":{"CST":"200","cClassTrib":"200001","gIBSCBS":{"vBC":100.123456,)"
                      R"("gIBSUF":{"pIBSUF":0.1,"gRed":{"pRedAliq":60,"pAliqEfet":0.04},"vIBSUF":0.02},)"
                      R"("gTribRegular":{"CSTReg":"000","vTribRegCBS":0.18}}})"),
       [](const TNFe& n) {
         const TIBSCBS& t = Item(n).Imposto.IBSCBS;
         EXPECT_EQ(t.CST, TCSTIBSCBS::cst200);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.vBC, 100.123456);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gIBSUF.gRed.pAliqEfet, 0.04);
         EXPECT_EQ(t.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cst000);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gTribRegular.vTribRegCBS, 0.18);
       }},
      {"selective tax", ItemComImposto(R"("IS":{"CSTIS":"000","vBCIS":10,"pIS":1.5,"vIS":0.15})"),
       [](const TNFe& n) {
         EXPECT_EQ(Item(n).Imposto.ISel.CSTIS, "000");
         EXPECT_DOUBLE_EQ(Item(n).Imposto.ISel.vIS, 0.15);
       }},
  });
}

// ---- What a reading leaves in the document -------------------------------------------------

TEST(NFeJSONReader, AFailureLeavesWhatWasReadBeforeIt) {
  TNFe nfe;
  const std::string texto = Nota(
      R"("det":[{"prod":{"cProd":"A"}},)"
      R"({"prod":{"cProd":"B"},"imposto":{"vTotTrib":1,"IS":{"CSTIS":"000"},"IBSCBS":{"CST":"999"}},)"
      R"("impostoDevol":{"pDevol":5},"vItem":9}],)"
      R"("total":{"ICMSTot":{"vNF":10}})");
  const Falha f = FalhaDe([&] { TNFeJSONReader(&nfe).LerJSON(texto); });
  EXPECT_EQ(f.classe, "orvo");
  EXPECT_EQ(f.mensagem, "Valor string inválido para TCSTIBSCBS: 999");
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(Item(nfe, 0).Prod.cProd, "A");
  EXPECT_EQ(Item(nfe, 1).Prod.cProd, "B");
  EXPECT_EQ(Item(nfe, 1).Imposto.vTotTrib, Currency(1));
  EXPECT_EQ(Item(nfe, 1).Imposto.ISel.CSTIS, "000");  // read before the item's IBS/CBS
  EXPECT_EQ(Item(nfe, 1).pDevol, Currency());        // after the failure: not read
  EXPECT_EQ(Item(nfe, 1).vItem, Currency());
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency());
}

TEST(NFeJSONReader, ReadingTwiceAppendsSomeListsAndEmptiesTheOthers) {
  const std::string texto = Nota(
      R"("ide":{"NFref":[{"refNFe":"K1"}],"gPagAntecipado":["P1"]},"det":[{"nItem":1},{"nItem":2}],)"
      R"("autXML":[{"CNPJ":"1"}],"pag":{"detPag":[{"tPag":"01"}]},)"
      R"("infAdic":{"obsCont":[{"xCampo":"A"}],"obsFisco":[{"xCampo":"B"}],"procRef":[{"nProc":"1"}]},)"
      R"("agropecuario":{"defensivo":[{"nReceituario":"R"}]},"transp":{"vol":[{"lacres":[{"nLacre":"L"}]}]})");
  TNFe nfe;
  TNFeJSONReader leitor(&nfe);
  leitor.LerJSON(texto);
  leitor.LerJSON(texto);
  EXPECT_EQ(nfe.Det.Count(), 4);
  EXPECT_EQ(nfe.Ide.gPagAntecipado.Count(), 2);
  EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 2);
  EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 2);
  EXPECT_EQ(nfe.agropecuario.defensivo.Count(), 2);
  EXPECT_EQ(nfe.Ide.NFref.Count(), 1);
  EXPECT_EQ(nfe.autXML.Count(), 1);
  EXPECT_EQ(nfe.pag.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.procRef.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol.Count(), 1);
  EXPECT_EQ(nfe.Transp.Vol[0]->Lacres.Count(), 1);
}

// ---- Whole documents -----------------------------------------------------------------------

// An NF-e of the test company to a consumer, one item, with transport, billing, payment,
// additional information, the technical responsible and the tax-reform groups.
constexpr const char* kNFe = R"({"NFe":{"infNFe":{"Id":"","versao":"4.00",
 "ide":{"cUF":35,"cNF":24681357,"natOp":"VENDA DE MERCADORIA","mod":55,"serie":1,"nNF":321,
  "dhEmi":"2025-03-10T09:30:00.000-03:00","dhSaiEnt":"2025-03-10T10:00:00.000-03:00","tpNF":"1","idDest":"1",
  "cMunFG":3550308,"tpImp":"1","tpEmis":"1","tpAmb":"2","finNFe":"1","indFinal":"1","indPres":"1","procEmi":"0",
  "verProc":"Orvo 1.0"},
 "emit":{"CNPJ":"11222333000181","xNome":"EMPRESA DE TESTE LTDA","IE":"110042490114","CRT":"3",
  "enderEmit":{"xLgr":"RUA DAS FLORES","nro":"100","xBairro":"CENTRO","cMun":3550308,"xMun":"SAO PAULO","UF":"SP",
   "CEP":1001000}},
 "dest":{"CPF":"12345678909","xNome":"CLIENTE DE TESTE","indIEDest":"9",
  "enderDest":{"xLgr":"AVENIDA BRASIL","nro":"2000","xBairro":"JARDIM","cMun":3550308,"xMun":"SAO PAULO","UF":"SP",
   "CEP":1002000,"cPais":1058,"xPais":"BRASIL"}},
 "autXML":[{"CNPJ":"11222333000181"}],
 "det":[{"nItem":1,"prod":{"cProd":"001","cEAN":"SEM GTIN","xProd":"CAMISETA","NCM":"61091000","CFOP":"5102",
   "uCom":"UN","qCom":2,"vUnCom":10,"vProd":20,"cEANTrib":"SEM GTIN","uTrib":"UN","qTrib":2,"vUnTrib":10,"indTot":"1"},
  "imposto":{"vTotTrib":5.45,
   "ICMS":{"ICMS00":{"orig":"0","CST":"00","modBC":"3","vBC":20,"pICMS":18,"vICMS":3.6}},
   "PIS":{"PISAliq":{"CST":"01","vBC":20,"pPIS":1.65,"vPIS":0.33}},
   "COFINS":{"COFINSAliq":{"CST":"01","vBC":20,"pCOFINS":7.6,"vCOFINS":1.52}},
   "IBSCBS":{"CST":"000","cClassTrib":"000001","gIBSCBS":{"vBC":20,"gIBSUF":{"pIBSUF":0.1,"vIBSUF":0.02},
    "gIBSMun":{"pIBSMun":0,"vIBSMun":0},"vIBS":0.02,"gCBS":{"pCBS":0.9,"vCBS":0.18}}}}}],
 "total":{"ICMSTot":{"vBC":20,"vICMS":3.6,"vProd":20,"vPIS":0.33,"vCOFINS":1.52,"vNF":20,"vTotTrib":5.45},
  "IBSCBSTot":{"vBCIBSCBS":20,"gIBS":{"gIBSUFTot":{"vIBSUF":0.02},"gIBSMunTot":{},"vIBS":0.02},"gCBS":{"vCBS":0.18}},
  "vNFTot":20.2},
 "transp":{"modFrete":"0","transporta":{"CNPJ":"11222333000181","xNome":"TRANSPORTADORA","IE":"ISENTO",
   "xEnder":"RUA DO PORTO, 1","xMun":"SAO PAULO","UF":"SP"},
  "veicTransp":{"placa":"ABC1D23","UF":"SP","RNTC":"12345678"},
  "vol":[{"qVol":2,"esp":"CAIXA","marca":"ORVO","nVol":"1-2","pesoL":1.5,"pesoB":1.75,
   "lacres":[{"nLacre":"L001"},{"nLacre":"L002"}]}]},
 "cobr":{"fat":{"nFat":"321","vOrig":20,"vDesc":0,"vLiq":20},"dup":[{"nDup":"001","dVenc":"2025-04-10","vDup":20}]},
 "pag":{"detPag":[{"indPag":"1","tPag":"15","vPag":20}]},
 "infAdic":{"infAdFisco":"DOCUMENTO EMITIDO EM HOMOLOGACAO","infCpl":"OBRIGADO PELA PREFERENCIA",
  "obsCont":[{"xCampo":"PEDIDO","xTexto":"12345"}],"procRef":[{"nProc":"PROC-1","indProc":"0","tpAto":"08"}]},
 "infRespTec":{"CNPJ":"11222333000181","xContato":"SUPORTE","email":"suporte@example.com","fone":"1133334444"}}}})";

// The NFC-e of a cash sale with change: no recipient, no freight.
constexpr const char* kNFCe = R"({"NFe":{"infNFe":{"versao":"4.00",
 "ide":{"cUF":35,"cNF":13572468,"natOp":"VENDA","mod":65,"serie":1,"nNF":55,
  "dhEmi":"2025-03-10T09:30:00.000Z","tpNF":"1","idDest":"1","cMunFG":3550308,"tpImp":"4","tpEmis":"1",
  "tpAmb":"2","finNFe":"1","indFinal":"1","indPres":"1","procEmi":"0","verProc":"Orvo 1.0"},
 "emit":{"CNPJ":"11222333000181","xNome":"EMPRESA DE TESTE LTDA","IE":"110042490114","CRT":"3",
  "enderEmit":{"xLgr":"RUA DAS FLORES","nro":"100","xBairro":"CENTRO","cMun":3550308,"xMun":"SAO PAULO","UF":"SP",
   "CEP":1001000}},
 "det":[{"nItem":1,"prod":{"cProd":"001","cEAN":"SEM GTIN",
   "xProd":"NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL","NCM":"61091000","CFOP":"5102",
   "uCom":"UN","qCom":2,"vUnCom":10,"vProd":20,"cEANTrib":"SEM GTIN","uTrib":"UN","qTrib":2,"vUnTrib":10,"indTot":"1"},
  "imposto":{"ICMS":{"ICMS00":{"orig":"0","CST":"00","modBC":"3","vBC":20,"pICMS":18,"vICMS":3.6}},
   "PIS":{"PISAliq":{"CST":"01","vBC":20,"pPIS":1.65,"vPIS":0.33}},
   "COFINS":{"COFINSAliq":{"CST":"01","vBC":20,"pCOFINS":7.6,"vCOFINS":1.52}}}}],
 "total":{"ICMSTot":{"vBC":20,"vICMS":3.6,"vProd":20,"vPIS":0.33,"vCOFINS":1.52,"vNF":20}},
 "transp":{"modFrete":"9"},
 "pag":{"vTroco":30,"detPag":[{"indPag":"0","tPag":"01","vPag":50}]}},
 "infNFeSupl":{"qrCode":"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=",
  "urlChave":"https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"}}})";

class DocumentoJSON : public ::testing::Test {
 protected:
  void SetUp() override { teste::PrepararAssinaturaDeTeste(ssl); }

  // The fixture is JSON for an independent parser too.
  void ConferirJSON(const char* nome, const char* texto) {
    WriteFileBytes(dir / nome, texto);
    const auto r = testing::RunCommand("python3 -m json.tool " + (dir / nome).string() + " > /dev/null", true);
    EXPECT_EQ(r.status, 0) << nome << ": " << r.output;
  }

  // Writes, signs over infNFe, writes again with the signature and checks the document against
  // the schemas of the tax-reform package and the signature with xmlsec1.
  std::string AssinarEValidar(TNFe& nfe) {
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    if (nfe.infNFeSupl.qrCode.ends_with("?p=")) {  // the QR text carries the key just made
      nfe.infNFeSupl.qrCode += nfe.infNFe.ID.substr(3) + "|2|2|1|" + std::string(40, 'A');
      writer.GerarXml();
    }
    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nfe.signature);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();
    std::string msg;
    const auto esquema =
        SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / "nfe_v4.00.xsd";
    EXPECT_TRUE(ssl.Validar(xml, esquema.string(), msg)) << msg << "\n" << xml;
    WriteFileBytes(dir / "nfe.xml", xml);
    const auto r = teste::VerificarAssinaturaComXmlsec(dir / "nfe.xml", "infNFe");
    EXPECT_EQ(r.status, 0) << r.output;
    return xml;
  }

  dfe::TDFeSSL ssl;
  TempDir dir;
};

TEST_F(DocumentoJSON, AnNFeFromJSONIsSignedAndValid) {
  ConferirJSON("nfe.json", kNFe);
  TNFe nfe;
  ASSERT_TRUE(TNFeJSONReader(&nfe).LerJSON(kNFe));
  EXPECT_EQ(nfe.Ide.dEmi, Momento(2025, 3, 10, 9, 30));
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Transp.Vol[0]->Lacres.Count(), 2);
  const std::string xml = AssinarEValidar(nfe);
  for (const char* trecho : {"<dhEmi>2025-03-10T09:30:00", "<CPF>12345678909</CPF>", "<vNF>20.00</vNF>",
                             "<nLacre>L002</nLacre>", "<tPag>15</tPag>", "<vIBSUF>0.02</vIBSUF>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho;
}

TEST_F(DocumentoJSON, AnNFCeFromJSONIsSignedAndValid) {
  ConferirJSON("nfce.json", kNFCe);
  TNFe nfe;
  ASSERT_TRUE(TNFeJSONReader(&nfe).LerJSON(kNFCe));
  EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.pag.vTroco, Currency(30));
  const std::string xml = AssinarEValidar(nfe);
  for (const char* trecho : {"<mod>65</mod>", "<vTroco>30.00</vTroco>", "<infNFeSupl><qrCode>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho;
}

// ---- A document of another system, from its XML and from its values written as JSON -------

// The values of the sample nfe_layout4.xml (an NF-e of the Simples Nacional with one item).
constexpr const char* kAmostraNFeLayout4 = R"({"NFe":{"infNFe":{
 "Id":"NFe43180906929383000163550010000000261000010301","versao":"4.00",
 "ide":{"cUF":43,"cNF":"00001030","natOp":"Venda de producao do estabelecimento","mod":55,"serie":1,"nNF":26,
  "dhEmi":"2018-09-25T00:00:00-03:00","dhSaiEnt":"2018-09-25T15:14:00-03:00","tpNF":"1","idDest":"2",
  "cMunFG":4307609,"tpImp":"1","tpEmis":"1","cDV":1,"tpAmb":"2","finNFe":"1","indFinal":"0","indPres":"1",
  "procEmi":"0","verProc":"fernando"},
 "emit":{"CNPJ":"06929383000163","xNome":"UMA RAZAO SOCIAL DE TESTE QUALQUER",
  "enderEmit":{"xLgr":"Rua dos Testes","nro":"1020","xCpl":"0","xBairro":"Centro","cMun":4319901,"xMun":"SAPIRANGA",
   "UF":"RS","CEP":93800000,"cPais":1058,"xPais":"BRASIL","fone":"5190909090"},"IE":"0018000762","CRT":"1"},
 "dest":{"CNPJ":"58716523000119","xNome":"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
  "enderDest":{"xLgr":"Av. Teste","nro":"2040","xBairro":"Centro","cMun":3550308,"xMun":"SAO PAULO","UF":"SP",
   "CEP":"04207040","cPais":1058,"xPais":"BRASIL","fone":"5190909090"},"indIEDest":"1","IE":"112006603110"},
 "det":[{"nItem":1,"prod":{"cProd":"11007","cEAN":"SEM GTIN","xProd":"UM PRODUTO TESTE QUALQUER","NCM":"64011000",
   "CEST":"1234567","CFOP":"6101","uCom":"UN","qCom":10.0000,"vUnCom":50,"vProd":500.00,"cEANTrib":"SEM GTIN",
   "uTrib":"UN","qTrib":10.0000,"vUnTrib":50.0000,"indTot":"1"},
  "imposto":{"vTotTrib":0.00,
   "ICMS":{"ICMSSN202":{"orig":"0","CSOSN":"202","modBCST":"4","vBCST":0.00,"pICMSST":0.0000,"vICMSST":0.00}},
   "PIS":{"PISOutr":{"CST":"49","vBC":0.00,"pPIS":0.0000,"vPIS":0.00}},
   "COFINS":{"COFINSOutr":{"CST":"49","vBC":0.00,"pCOFINS":0.0000,"vCOFINS":0.00}}}}],
 "total":{"ICMSTot":{"vBC":0.00,"vICMS":0.00,"vICMSDeson":0.00,"vFCPUFDest":0.00,"vICMSUFDest":0.00,
  "vICMSUFRemet":0.00,"vFCP":0.00,"vBCST":0.00,"vST":0.00,"vFCPST":0.00,"vFCPSTRet":0.00,"vProd":500.00,
  "vFrete":0.00,"vSeg":0.00,"vDesc":0.00,"vII":0.00,"vIPI":0.00,"vIPIDevol":0.00,"vPIS":0.00,"vCOFINS":0.00,
  "vOutro":0.00,"vNF":500.00,"vTotTrib":0.00}},
 "transp":{"modFrete":"9"},
 "cobr":{"fat":{"nFat":"173","vOrig":1.00,"vDesc":0.00,"vLiq":1.00},
  "dup":[{"nDup":"001","dVenc":"2018-12-31","vDup":1.00}]},
 "pag":{"detPag":[{"tPag":"01","vPag":500.00}]}}}})";

TEST(NFeJSONReaderAmostra, TheSameDocumentFromXMLAndFromJSON) {
  TNFe doXml;
  TNFeXmlReader leitorXml(&doXml);
  leitorXml.Arquivo =
      testing::ReadFileBytes(SharedDataDir() / "samples" / "nfe" / "sped-nfe" / "nfe_layout4.xml");
  ASSERT_TRUE(leitorXml.LerXml());
  TNFe doJson;
  ASSERT_TRUE(TNFeJSONReader(&doJson).LerJSON(kAmostraNFeLayout4));

  // The field by field comparison of the values a reader of either form fills.
  const TNFe& x = doXml;
  const TNFe& j = doJson;
  EXPECT_EQ(j.infNFe.ID, x.infNFe.ID.substr(3));  // the JSON form keeps the key without "NFe"
  EXPECT_EQ(j.infNFe.Versao, x.infNFe.Versao);
  EXPECT_EQ(j.Ide.cNF, x.Ide.cNF);
  EXPECT_EQ(j.Ide.natOp, x.Ide.natOp);
  EXPECT_EQ(j.Ide.dEmi, x.Ide.dEmi);
  EXPECT_EQ(j.Ide.dSaiEnt, x.Ide.dSaiEnt);
  EXPECT_EQ(j.Ide.idDest, x.Ide.idDest);
  EXPECT_EQ(j.Ide.tpAmb, x.Ide.tpAmb);
  EXPECT_EQ(j.Ide.indPag, x.Ide.indPag);
  EXPECT_EQ(j.Emit.CNPJCPF, x.Emit.CNPJCPF);
  EXPECT_EQ(j.Emit.CRT, x.Emit.CRT);
  EXPECT_EQ(j.Emit.EnderEmit.xCpl, x.Emit.EnderEmit.xCpl);
  EXPECT_EQ(j.Dest.EnderDest.CEP, x.Dest.EnderDest.CEP);
  EXPECT_EQ(j.Dest.indIEDest, x.Dest.indIEDest);
  ASSERT_EQ(j.Det.Count(), x.Det.Count());
  const TDetCollectionItem& ij = *j.Det[0];
  const TDetCollectionItem& ix = *x.Det[0];
  EXPECT_EQ(ij.Prod.nItem, ix.Prod.nItem);
  EXPECT_EQ(ij.Prod.CEST, ix.Prod.CEST);
  EXPECT_EQ(ij.Prod.qCom, ix.Prod.qCom);
  EXPECT_EQ(ij.Prod.vUnCom, ix.Prod.vUnCom);
  EXPECT_EQ(ij.Prod.IndTot, ix.Prod.IndTot);
  EXPECT_EQ(ij.Imposto.ICMS.CSOSN, ix.Imposto.ICMS.CSOSN);
  EXPECT_EQ(ij.Imposto.ICMS.CST, ix.Imposto.ICMS.CST);
  EXPECT_EQ(ij.Imposto.ICMS.modBCST, ix.Imposto.ICMS.modBCST);
  EXPECT_EQ(ij.Imposto.PIS.CST, ix.Imposto.PIS.CST);
  EXPECT_EQ(ij.Imposto.COFINS.CST, ix.Imposto.COFINS.CST);
  EXPECT_EQ(j.Total.ICMSTot.vNF, x.Total.ICMSTot.vNF);
  EXPECT_EQ(j.Transp.modFrete, x.Transp.modFrete);
  EXPECT_EQ(j.Cobr.Dup[0]->dVenc, x.Cobr.Dup[0]->dVenc);
  EXPECT_EQ(j.pag[0]->tPag, x.pag[0]->tPag);
  EXPECT_EQ(j.pag[0]->vPag, x.pag[0]->vPag);

  // And every field the XML writer writes: both documents give the same XML once the zone
  // offsets, which the JSON form does not carry, are those of the XML.
  doJson.Ide.dEmiFuso = doXml.Ide.dEmiFuso;
  doJson.Ide.dSaiEntFuso = doXml.Ide.dSaiEntFuso;
  doJson.Ide.dhContFuso = doXml.Ide.dhContFuso;
  doXml.signature = dfe::TSignature();  // nor the signature of the sample
  TNFeXmlWriter escritorXml(doXml);
  TNFeXmlWriter escritorJson(doJson);
  escritorXml.GerarXml();
  escritorJson.GerarXml();
  EXPECT_EQ(escritorJson.Document().Xml(), escritorXml.Document().Xml());
}

}  // namespace
}  // namespace orvo::nfe
