// The INI text form of a CF-e: the reader's defaults, list ends and version rules, the writer's
// section order, and the round trip of a whole sale.
#include "sat/qzd_cfe_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "sat/cfe_teste.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

using orvo::testing::ExceptionMessage;

// The "[...]" lines of an INI text, in order.
std::vector<std::string> Secoes(const std::string& texto) {
  std::vector<std::string> secoes;
  for (size_t p = 0; p < texto.size();) {
    const size_t fim = texto.find("\r\n", p);
    const std::string linha = texto.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
    if (!linha.empty() && linha[0] == '[') secoes.push_back(linha.substr(1, linha.size() - 2));
    if (fim == std::string::npos) break;
    p = fim + 2;
  }
  return secoes;
}

TEST(CFeIni, ReaderDefaultsListEndsAndVersions) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TCFe&)> confere;
  };
  const Caso casos[] = {
      {"one item from Codigo alone, tax groups at their defaults", "[Produto001]\nCodigo=1\n",
       [](const TCFe& c) {
         ASSERT_EQ(c.Det.Count(), 1);
         const TDetCollectionItem& item = *c.Det.Items(0);
         EXPECT_EQ(item.nItem, 1);
         EXPECT_EQ(item.Prod.cProd, "1");
         EXPECT_EQ(item.Prod.indRegra, dfe::TindRegra::irArredondamento);
         EXPECT_EQ(item.Imposto.ICMS.CST, dfe::TCSTIcms::cst00);
         EXPECT_EQ(item.Imposto.PIS.CST, dfe::TCSTPis::pis01);
         EXPECT_EQ(item.Imposto.ISSQN.indIncFisc, dfe::TindIncentivo::iiNao);
       }},
      {"a missing second item ends the list", "[Produto001]\ncProd=A\n[Produto003]\ncProd=C\n",
       [](const TCFe& c) { EXPECT_EQ(c.Det.Count(), 1); }},
      {"element name wins over the long name; comma and point decimals",
       "[Produto001]\nCodigo=longo\ncProd=curto\nQuantidade=2,5\nvUnCom=1.25\nValorUnitario=9\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.Det.Items(0)->Prod.cProd, "curto");
         EXPECT_EQ(c.Det.Items(0)->Prod.qCom, 2.5);
         EXPECT_EQ(c.Det.Items(0)->Prod.vUnCom, 1.25);
       }},
      {"ICMS with only CSOSN", "[Produto001]\ncProd=1\n[ICMS001]\nCSOSN=102\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.Det.Items(0)->Imposto.ICMS.CST, dfe::TCSTIcms::cst00);
         EXPECT_EQ(c.Det.Items(0)->Imposto.ICMS.CSOSN, dfe::TCSOSNIcms::csosn102);
       }},
      {"PISST with only pPis is not read, COFINSST with vBC=0 is",
       "[Produto001]\ncProd=1\n[PISST001]\npPis=5\n[COFINSST001]\nvBC=0\npCOFINS=3\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.Det.Items(0)->Imposto.PISST.pPis.ToDouble(), 0);
         EXPECT_EQ(c.Det.Items(0)->Imposto.COFINSST.pCOFINS.ToDouble(), 3);
       }},
      {"pag with tpag but no cMP and no Pagto: no payment", "[pag001]\ntpag=01\nvMP=10\n",
       [](const TCFe& c) { EXPECT_EQ(c.Pagto.Count(), 0); }},
      {"payments from Pagto when pag has no cMP; cAut only from 0.09",
       "[infCFe]\nversao=0.08\n[Pagto001]\ncMP=03\nvPag=10,5\ncAut=77\n[pag002]\ncMP=01\nvMP=1\n",
       [](const TCFe& c) {
         ASSERT_EQ(c.Pagto.Count(), 2);
         EXPECT_EQ(c.Pagto.Items(0)->cMP, dfe::TCodigoMP::mpCartaodeCredito);
         EXPECT_EQ(c.Pagto.Items(0)->vMP.ToDouble(), 10.5);
         EXPECT_EQ(c.Pagto.Items(0)->cAut, "");
       }},
      {"observations of 0.07 in infAdic", "[infCFe]\nversao=0.07\n[ObsFisco001]\nxCampo=C\nxTexto=T\n",
       [](const TCFe& c) {
         ASSERT_EQ(c.InfAdic.obsFisco.Count(), 1);
         EXPECT_EQ(c.InfAdic.obsFisco.Items(0)->xTexto, "T");
         EXPECT_EQ(c.obsFisco.Count(), 0);
       }},
      {"observations of 0.08 at the document's end", "[infCFe]\nversao=0,08\n[ObsFisco001]\nCampo=C\n[ObsFisco002]\nxCampo=\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.InfAdic.obsFisco.Count(), 0);
         ASSERT_EQ(c.obsFisco.Count(), 1);
         EXPECT_EQ(c.obsFisco.Items(0)->xCampo, "C");
       }},
      {"dhEmi sets date and time", "[Identificacao]\ndhEmi=04/06/2025 09:08:07\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.ide.dEmi(), rtl::EncodeDate(2025, 6, 4));
         EXPECT_NEAR(c.ide.hEmi(), rtl::EncodeTime(9, 8, 7, 0), 1e-8);
       }},
      {"hEmi alone keeps the date", "[Identificacao]\nhEmi=09:08:07\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.ide.dEmi(), rtl::EncodeDate(2024, 5, 3));
         EXPECT_NEAR(c.ide.hEmi(), rtl::EncodeTime(9, 8, 7, 0), 1e-8);
       }},
      {"empty issuer keeps it, empty buyer empties it", "[Emitente]\n[Destinatario]\n[x]\na=1\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.Emit.CNPJ, "11222333000181");
         EXPECT_EQ(c.Emit.xNome, "Mercado Exemplo Ltda");
         EXPECT_EQ(c.ide.cUF, 35);
         EXPECT_EQ(c.Dest.CNPJCPF, "");
         EXPECT_EQ(c.Dest.xNome, "");
       }},
      {"buyer: CNPJ wins over CNPJCPF over CPF; state code from the issuer's UF",
       "[Destinatario]\nCPF=1\nCNPJCPF=2\n[Emitente]\nUF=RJ\nRazao=Nova\n",
       [](const TCFe& c) {
         EXPECT_EQ(c.Dest.CNPJCPF, "2");
         EXPECT_EQ(c.ide.cUF, 33);
         EXPECT_EQ(c.Emit.xNome, "Nova");
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TCFe cfe;
    teste::PreencherVenda(cfe);
    cfe.Det.Clear();
    cfe.Pagto.Clear();
    cfe.obsFisco.Clear();
    EXPECT_TRUE(cfe.LoadFromIni(caso.ini));
    caso.confere(cfe);
  }
}

TEST(CFeIni, TheModelIsNotClearedFirst) {
  TCFe cfe;
  ASSERT_TRUE(cfe.LoadFromIni("[Produto001]\ncProd=A\n"));
  ASSERT_TRUE(cfe.LoadFromIni("[Produto001]\ncProd=B\n"));
  ASSERT_EQ(cfe.Det.Count(), 2);
  EXPECT_EQ(cfe.Det.Items(0)->nItem, 1);
  EXPECT_EQ(cfe.Det.Items(1)->nItem, 1);
  EXPECT_EQ(cfe.Det.Items(1)->Prod.cProd, "B");
}

// A value that is none of its kind (an amount, a number, a date, a code the tables lack) fails the
// reading and clears the model, never a 0, no date or the table's first value in its place; a
// blank one keeps its default as before.
TEST(CFeIni, AValueThatIsNoneOfItsKindFailsTheReading) {
  for (const char* ini : {
           "[Produto001]\ncProd=A\nvUnCom=1,2x\n",
           "[Produto001]\ncProd=A\nqCom=dois\n",
           "[Total]\nvCFe=R$ 10\n",
           "[ISSQNtot]\nvISS=5%\n",
           "[Identificacao]\nnCFe=1a\n",
           "[Identificacao]\nnCFe=0x1F\n",
           "[Identificacao]\nnCFe=$10\n",
           "[Identificacao]\ndEmi=31/02/2024\n",
           "[Identificacao]\nhEmi=25:61:00\n",
           "[Identificacao]\ntpAmb=3\n",
           "[Emitente]\ncRegTrib=9\n",
           "[Produto001]\ncProd=A\n[ICMS001]\nCST=7\n",
           "[pag001]\ncMP=77\nvMP=5\n",
           "[pag001]\ncMP=01\nvMP=cinco\n",
       }) {
    SCOPED_TRACE(ini);
    TCFe cfe;
    teste::PreencherVenda(cfe);
    EXPECT_FALSE(cfe.LoadFromIni(ini));
    EXPECT_EQ(cfe.Det.Count(), 0);
    EXPECT_EQ(cfe.Emit.CNPJ, "");
  }
  TCFe cfe;
  ASSERT_TRUE(cfe.LoadFromIni("[Identificacao]\nnCFe=\ndEmi=\n[Produto001]\ncProd=A\nvUnCom=1.234,5\nqCom=\n"
                              "[ICMS001]\nCST=\n[pag001]\ncMP=01\nvMP=2.5\n"));
  ASSERT_EQ(cfe.Det.Count(), 1);
  EXPECT_DOUBLE_EQ(cfe.Det.Items(0)->Prod.vUnCom, 1234.5);
  EXPECT_DOUBLE_EQ(cfe.Det.Items(0)->Prod.qCom, 0);
  EXPECT_DOUBLE_EQ(cfe.Pagto.Items(0)->vMP.ToDouble(), 2.5);
}

TEST(CFeIni, ALoaderErrorRaisesAndLeavesTheModel) {
  TCFe cfe;
  teste::PreencherVenda(cfe);
  const int itens = cfe.Det.Count();
  EXPECT_EQ(ExceptionMessage([&] { cfe.LoadFromIni("<CFe/>"); }), "String INI informada não é válida.");
  EXPECT_EQ(ExceptionMessage([&] { cfe.LoadFromIni("/nao/existe.ini"); }), "Arquivo: /nao/existe.ini não encontrado.");
  EXPECT_EQ(cfe.Det.Count(), itens);
  EXPECT_EQ(cfe.Emit.CNPJ, "11222333000181");
}

TEST(CFeIni, WriterSectionOrderAndNoEmptyLine) {
  TCFe cfe;
  teste::PreencherVenda(cfe);
  while (cfe.Det.Count() > 2) cfe.Det.Delete(2);
  const std::string texto = GerarCFeIni(cfe);
  EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
  const std::vector<std::string> esperadas = {
      "infCFe",      "Identificacao", "Emitente", "Destinatario", "Entrega",        "Produto001",
      "OBSFISCODET001001", "Produto002", "ICMS001", "PIS001",     "PISST001",       "COFINS001",
      "COFINSST001", "ISSQN001",      "ICMS002",  "PIS002",       "PISST002",       "COFINS002",
      "COFINSST002", "ISSQN002",      "Total",    "DescAcrEntr",  "ISSQNtot",       "pag001",
      "pag002",      "DadosAdicionais", "ObsFisco001"};
  EXPECT_EQ(Secoes(texto), esperadas) << texto;
  // Every payment repeats the change; decimals with the comma and the fewest digits.
  EXPECT_NE(texto.find("[pag001]\r\ncMP=03\r\n"), std::string::npos) << texto;
  size_t troco = 0;
  int vezes = 0;
  while ((troco = texto.find("vTroco=3,61\r\n", troco + 1)) != std::string::npos) ++vezes;
  EXPECT_EQ(vezes, 2);
  EXPECT_NE(texto.find("dhEmi=03/05/2024 14:30:15\r\n"), std::string::npos);
}

TEST(CFeIni, WriterRoundTripKeepsEveryFieldOfTheForm) {
  TCFe original;
  teste::PreencherVenda(original);
  original.Det.Items(0)->Prod.qCom = 1.23456;  // written to four decimals
  const std::string texto = GerarCFeIni(original);

  TCFe lido;
  ASSERT_TRUE(lido.LoadFromIni(texto));
  EXPECT_EQ(lido.Det.Items(0)->Prod.qCom, 1.2346);
  original.Det.Items(0)->Prod.qCom = 1.2346;
  // The change and the ISSQN totals come back from the sections the writer puts them in.
  EXPECT_EQ(lido.Pagto.vTroco.ToDouble(), 3.61);
  EXPECT_EQ(lido.Total.ISSQNtot.vBC.ToDouble(), 100);
  EXPECT_EQ(lido.Total.ISSQNtot.vPIS.ToDouble(), 0);
  EXPECT_EQ(lido.Total.ISSQNtot.vCOFINSST.ToDouble(), 3);
  // What the form does not read back: the key, the layout and basic-software versions, the
  // fuel code and flag.
  lido.infCFe.ID = original.infCFe.ID;
  lido.infCFe.versao = original.infCFe.versao;
  lido.infCFe.versaoSB = original.infCFe.versaoSB;
  for (int i = 0; i < original.Det.Count(); ++i) {
    lido.Det.Items(i)->Prod.cANP = original.Det.Items(i)->Prod.cANP;
    lido.Det.Items(i)->Prod.EhCombustivel = original.Det.Items(i)->Prod.EhCombustivel;
  }
  // Written again, the same text but for the authorisation codes, read only from version 0.09.
  std::string esperado = texto;
  esperado.replace(esperado.find("cAut=123456"), 11, "cAut=");
  EXPECT_EQ(GerarCFeIni(lido), esperado);
  // Every other field, compared through the whole CF-e the XML writer gives of each.
  EXPECT_EQ(lido.GerarXML(false), original.GerarXML(false));
}

}  // namespace
}  // namespace orvo::sat
