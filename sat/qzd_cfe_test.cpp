#include "sat/qzd_cfe.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "sat/cfe_teste.h"
#include "sat/cfe_teste_xml.h"
#include "tests/support/test_support.h"

using namespace orvo::sat;
using namespace orvo::dfe;
using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeTime;
using orvo::sat::teste::PreencherVenda;
using orvo::sat::teste::XmlBemFormado;

namespace {

constexpr std::string_view kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string LerBytes(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(TCFe, NewDocumentDefaults) {
  TCFe cfe;
  EXPECT_EQ(cfe.ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_TRUE(cfe.RetirarAcentos);
  EXPECT_TRUE(cfe.RetirarEspacos);
  EXPECT_FALSE(cfe.IdentarXML);
  EXPECT_EQ(cfe.TamanhoIdentacao, 3);
  EXPECT_TRUE(cfe.AjustarTagNro);
  EXPECT_EQ(cfe.Emit.cRegTrib, TRegTrib::RTSimplesNacional);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(cfe.Emit.indRatISSQN, TindRatISSQN::irSim);
  EXPECT_EQ(cfe.Det.Count() + cfe.Pagto.Count() + cfe.obsFisco.Count() + cfe.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(cfe.ide.dEmi(), 0);
  EXPECT_EQ(cfe.XMLOriginal(), "");

  const TDetCollectionItem* item = cfe.Det.New();
  EXPECT_EQ(item->Imposto.ICMS.orig, TOrigemMercadoria::oeNacional);
  EXPECT_EQ(item->Imposto.ICMS.CST, TCSTIcms::cst00);
  EXPECT_EQ(item->Imposto.ICMS.CSOSN, TCSOSNIcms::csosnVazio);
  EXPECT_EQ(item->Imposto.PIS.CST, TCSTPis::pis01);
  EXPECT_EQ(item->Imposto.COFINS.CST, TCSTCofins::cof01);
  EXPECT_EQ(item->Imposto.ISSQN.indIncFisc, TindIncentivo::iiNao);
  EXPECT_EQ(item->Prod.indRegra, TindRegra::irArredondamento);
  EXPECT_FALSE(item->Prod.EhCombustivel);

  const TMPCollectionItem* mp = cfe.Pagto.Add();
  EXPECT_EQ(mp->cMP, TCodigoMP::mpDinheiro);
  EXPECT_EQ(mp->vMP, Currency());
  EXPECT_EQ(mp->cAdmC, 0);
  EXPECT_EQ(mp->cAut, "");
}

// One sale ends: the configured parts stay for the next one, everything of the sale goes.
TEST(TCFe, ClearSessaoKeepsTheConfiguredParts) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  cfe.InfAdic.obsFisco.New()->xCampo = "a";
  cfe.signature.URI = "u";
  cfe.signature.DigestValue = "d";
  cfe.signature.SignatureValue = "s";
  cfe.signature.X509Certificate = "c";
  cfe.NomeArquivo = "venda.xml";
  cfe.GerarXML(true);
  const TCFe antes = cfe;

  cfe.ClearSessao();

  EXPECT_EQ(cfe.infCFe.versao, antes.infCFe.versao);
  EXPECT_EQ(cfe.infCFe.versaoDadosEnt, antes.infCFe.versaoDadosEnt);
  EXPECT_EQ(cfe.infCFe.versaoSB, antes.infCFe.versaoSB);
  EXPECT_EQ(cfe.infCFe.ID, antes.infCFe.ID);
  EXPECT_EQ(cfe.ide.CNPJ, "16716114000172");
  EXPECT_EQ(cfe.ide.signAC, antes.ide.signAC);
  EXPECT_EQ(cfe.ide.numeroCaixa, 12);
  EXPECT_EQ(cfe.ide.cUF, 35);
  EXPECT_EQ(cfe.ide.modelo, 59);
  EXPECT_EQ(cfe.ide.nserieSAT, 900004019);
  EXPECT_EQ(cfe.ide.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(cfe.Emit.CNPJ, antes.Emit.CNPJ);
  EXPECT_EQ(cfe.Emit.IE, antes.Emit.IE);
  EXPECT_EQ(cfe.Emit.IM, antes.Emit.IM);
  EXPECT_EQ(cfe.Emit.EnderEmit.xMun, "São Paulo");
  EXPECT_EQ(cfe.Emit.EnderEmit.CEP, 1310100);
  EXPECT_EQ(cfe.Emit.cRegTrib, TRegTrib::RTRegimeNormal);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, TRegTribISSQN::RTISSMicroempresaMunicipal);
  EXPECT_EQ(cfe.Emit.indRatISSQN, TindRatISSQN::irNao);

  EXPECT_EQ(cfe.XMLOriginal(), "");
  EXPECT_EQ(cfe.NomeArquivo, "");
  EXPECT_EQ(cfe.ide.cNF, 0);
  EXPECT_EQ(cfe.ide.nCFe, 0);
  EXPECT_EQ(cfe.ide.dEmi(), 0);
  EXPECT_EQ(cfe.ide.hEmi(), 0);
  EXPECT_EQ(cfe.ide.cDV, 0);
  EXPECT_EQ(cfe.ide.assinaturaQRCODE, "");
  EXPECT_EQ(cfe.Dest.CNPJCPF + cfe.Dest.xNome, "");
  EXPECT_EQ(cfe.Entrega.xLgr + cfe.Entrega.nro + cfe.Entrega.xCpl + cfe.Entrega.xBairro + cfe.Entrega.xMun +
                cfe.Entrega.UF,
            "");
  EXPECT_EQ(cfe.Det.Count(), 0);
  EXPECT_EQ(cfe.Total.vCFe, Currency());
  EXPECT_EQ(cfe.Total.vCFeLei12741, Currency());
  EXPECT_EQ(cfe.Total.ICMSTot.vICMS, Currency());
  EXPECT_EQ(cfe.Total.ICMSTot.vProd, Currency());
  EXPECT_EQ(cfe.Total.ISSQNtot.vISS, Currency());
  EXPECT_EQ(cfe.Total.DescAcrEntr.vDescSubtot, Currency());
  EXPECT_EQ(cfe.Pagto.Count(), 0);
  EXPECT_EQ(cfe.Pagto.vTroco, Currency());
  EXPECT_EQ(cfe.InfAdic.infCpl, "");
  EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
  EXPECT_EQ(cfe.obsFisco.Count(), 0);
  EXPECT_EQ(cfe.signature.URI + cfe.signature.DigestValue + cfe.signature.SignatureValue +
                cfe.signature.X509Certificate,
            "");
}

TEST(TCFe, ClearEmptiesTheConfiguredPartsToo) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  cfe.Clear();
  EXPECT_EQ(cfe.infCFe.versao, Currency());
  EXPECT_EQ(cfe.infCFe.versaoDadosEnt, Currency());
  EXPECT_EQ(cfe.infCFe.versaoSB, 0);
  EXPECT_EQ(cfe.infCFe.ID, "");
  EXPECT_EQ(cfe.ide.cUF + cfe.ide.modelo + cfe.ide.nserieSAT + cfe.ide.numeroCaixa, 0);
  EXPECT_EQ(cfe.ide.CNPJ + cfe.ide.signAC, "");
  EXPECT_EQ(cfe.ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(cfe.Emit.CNPJ + cfe.Emit.xNome + cfe.Emit.xFant + cfe.Emit.IE + cfe.Emit.IM, "");
  EXPECT_EQ(cfe.Emit.EnderEmit.xLgr + cfe.Emit.EnderEmit.nro + cfe.Emit.EnderEmit.xMun, "");
  EXPECT_EQ(cfe.Emit.EnderEmit.CEP, 0);
  EXPECT_EQ(cfe.Emit.cRegTrib, TRegTrib::RTSimplesNacional);
  EXPECT_EQ(cfe.Emit.cRegTribISSQN, TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(cfe.Emit.indRatISSQN, TindRatISSQN::irSim);
  EXPECT_EQ(cfe.Det.Count(), 0);
  EXPECT_EQ(cfe.ide.dEmi(), 0);
}

// dEmi and hEmi are the date and the time of one emission moment.
TEST(TCFe, EmissionDateAndTimeAreOneValue) {
  const double data = EncodeDate(2024, 3, 5);
  const double hora = EncodeTime(14, 30, 0, 0);
  struct {
    const char* caso;
    bool dataPrimeiro;
  } casos[] = {{"date, then time", true}, {"time, then date", false}};
  for (const auto& c : casos) {
    Tide ide;
    ide.SetdEmi(EncodeDate(2020, 1, 1) + EncodeTime(8, 0, 0, 0));
    if (c.dataPrimeiro) {
      ide.SetdEmi(data + EncodeTime(23, 0, 0, 0));  // its time of day is not taken
      ide.SethEmi(EncodeDate(1999, 9, 9) + hora);   // nor the date of this one
    } else {
      ide.SethEmi(EncodeDate(1999, 9, 9) + hora);
      ide.SetdEmi(data + EncodeTime(23, 0, 0, 0));
    }
    EXPECT_DOUBLE_EQ(ide.dEmi(), data) << c.caso;
    EXPECT_NEAR(ide.hEmi(), hora, 1e-9) << c.caso;
  }
}

TEST(TCFe, GerarXmlGivesAUtf8DocumentAndKeepsIt) {
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.RetirarAcentos = false;
  const std::string venda = cfe.GerarXML(true);
  EXPECT_EQ(venda.rfind(kDeclaracao, 0), 0u);
  EXPECT_EQ(venda.find("<infCFe versaoDadosEnt=\"0.08\">"), kDeclaracao.size() + 5) << venda;
  EXPECT_NE(venda.find("<xProd>Instalação</xProd>"), std::string::npos) << "UTF-8 bytes kept";
  EXPECT_EQ(cfe.XMLOriginal(), venda);
  EXPECT_TRUE(XmlBemFormado(venda));

  // The kept text answers until the session is cleared, whatever changes meanwhile.
  cfe.Det[0]->Prod.xProd = "Outro";
  EXPECT_EQ(cfe.AsXMLString(), venda);
  cfe.ClearSessao();
  const std::string completo = cfe.AsXMLString();
  EXPECT_EQ(completo.rfind(std::string(kDeclaracao) + "<CFe><infCFe versao=\"0.08\" versaoDadosEnt=\"0.08\"", 0), 0u)
      << completo;
  EXPECT_EQ(completo.find("<det "), std::string::npos);
  EXPECT_EQ(cfe.XMLOriginal(), completo);
}

// The model's text options reach the writer.
TEST(TCFe, GerarXmlPassesTheOptions) {
  struct {
    const char* caso;
    void (*ajustar)(TCFe&);
    const char* esperado;
  } casos[] = {
      {"accents kept", [](TCFe& c) { c.RetirarAcentos = false; }, "<xMun>São Paulo</xMun>"},
      {"blanks kept", [](TCFe& c) { c.RetirarEspacos = false; c.Emit.xNome = "A  B"; }, "<xNome>A  B</xNome>"},
      {"number as typed", [](TCFe& c) { c.AjustarTagNro = false; }, "<nro>7</nro>"},
      {"indented", [](TCFe& c) { c.IdentarXML = true; c.TamanhoIdentacao = 1; }, "\r\n <infCFe "},
  };
  for (const auto& c : casos) {
    TCFe cfe;
    PreencherVenda(cfe);
    c.ajustar(cfe);
    EXPECT_NE(cfe.GerarXML(false).find(c.esperado), std::string::npos) << c.caso;
  }
}

TEST(TCFe, SaveToFileWritesTheKeptBytes) {
  orvo::testing::TempDir pasta;
  TCFe cfe;
  PreencherVenda(cfe);
  cfe.RetirarAcentos = false;
  const std::string venda = cfe.GerarXML(true);
  const std::string arquivo = (pasta / "venda.xml").string();
  std::ofstream(arquivo) << "texto anterior mais longo que nada";
  EXPECT_TRUE(cfe.SaveToFile(arquivo));
  EXPECT_EQ(LerBytes(arquivo), venda);
  EXPECT_EQ(cfe.NomeArquivo, arquivo);

  // Without a kept text the whole CF-e is generated and saved.
  cfe.ClearSessao();
  const std::string outro = (pasta / "completo.xml").string();
  EXPECT_TRUE(cfe.SaveToFile(outro));
  EXPECT_EQ(LerBytes(outro), cfe.XMLOriginal());
  EXPECT_NE(cfe.XMLOriginal().find("<cUF>35</cUF>"), std::string::npos);

  // No folder is created.
  EXPECT_THROW(cfe.SaveToFile((pasta / "falta" / "x.xml").string()), std::exception);
}

TEST(TCFe, ListsOwnTheirItems) {
  TCFe cfe;
  cfe.Det.New()->nItem = 1;
  cfe.Det.Add()->nItem = 2;
  EXPECT_EQ(cfe.Det[1]->nItem, 2);
  EXPECT_THROW(cfe.Det.Items(2), orvo::rtl::EListError);
  EXPECT_THROW(cfe.Det.Items(-1), orvo::rtl::EListError);
  auto troca = std::make_unique<TDetCollectionItem>();
  troca->nItem = 9;
  cfe.Det.SetItem(0, std::move(troca));
  EXPECT_EQ(cfe.Det[0]->nItem, 9);

  cfe.Pagto.New()->vMP = 10;
  cfe.Pagto.vTroco = 2.5;
  cfe.Pagto.Clear();
  EXPECT_EQ(cfe.Pagto.Count(), 0);
  EXPECT_EQ(cfe.Pagto.vTroco, Currency());
}

TEST(TLoteCFeCollection, NewDocumentsHaveTheirDefaults) {
  TLoteCFeCollection lote;
  TCFe* primeiro = lote.New();
  primeiro->ide.nCFe = 1;
  TCFe* segundo = lote.New();
  EXPECT_EQ(lote.Count(), 2);
  EXPECT_EQ(lote[0]->ide.nCFe, 1);
  EXPECT_EQ(segundo->ide.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_TRUE(segundo->AjustarTagNro);
  EXPECT_THROW(lote.Items(2), orvo::rtl::EListError);
}
