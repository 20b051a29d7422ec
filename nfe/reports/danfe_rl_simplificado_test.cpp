// nfe/reports/danfe_rl_simplificado_test.cpp — the simplified DANFE on its 90 mm roll and the label
// DANFE, which prints most texts alike: the prepared form after a full layout (billing,
// duplicates, status messages, item codes, logo), the PDF as poppler reads it and the key
// barcode as zbar decodes it.
#include "nfe/reports/danfe_rl_simplificado.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/bitmap.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "nfe/reports/danfe_rl_etiqueta.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using dfe::TOrvoTipoEmissao;
using orvo::testing::TempDir;
using report::testing::PageText;
using report::testing::RunCommand;

const char* kChave = "35240511222333000181550070000012341123456780";

nfe::TNFe NotaDeTeste() {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = std::string("NFe") + kChave;
  nota.Ide.serie = 7;
  nota.Ide.nNF = 1234;
  nota.Ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  nota.Total.ICMSTot.vNF = rtl::Currency(20);
  return nota;
}

// The form after a whole layout, with the document it laid out.
struct Impresso {
  std::unique_ptr<TfrlDANFeRLSimplificado> form = std::make_unique<TfrlDANFeRLSimplificado>();
  report::Document documento;
  Impresso(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    documento = form->RLNFe.Prepare();
  }
};

TEST(TfrlDANFeRLSimplificado, FifteenDuplicatesAtTheMost) {
  nfe::TNFe nota = NotaDeTeste();
  for (int i = 1; i <= 20; ++i) {
    nfe::TDupCollectionItem& dup = *nota.Cobr.Dup.New();
    dup.nDup = "00" + std::to_string(i);
    dup.dVenc = rtl::EncodeDate(2024, 6, i);
    dup.vDup = rtl::Currency(1000.5);
  }
  TOrvoNFeDANFeRL danfe;
  Impresso p(danfe, nota);
  EXPECT_TRUE(p.form->rlbFatura->Visible);
  // The band ends under the last row: the captions (28), fifteen rows of 14 and a gap of 2.
  EXPECT_DOUBLE_EQ(p.form->rlbFatura->Height, 240);
  EXPECT_EQ(p.form->Texto("rllFatNum15"), "0015");
  EXPECT_EQ(p.form->Texto("rllFatData15"), "15/06/2024");
  EXPECT_EQ(p.form->Texto("rllFatValor15"), "1.000,50");
  EXPECT_EQ(p.form->Controle("rllFatNum16"), nullptr);

  nfe::TNFe duas = NotaDeTeste();
  duas.Cobr.Dup.New()->nDup = "001";
  duas.Cobr.Dup.New()->nDup = "002";
  Impresso q(danfe, duas);
  EXPECT_DOUBLE_EQ(q.form->rlbFatura->Height, 58);
  EXPECT_EQ(q.form->Texto("rllFatNum3"), "");
  EXPECT_FALSE(q.form->Controle("rllFatNum3")->Visible);
  EXPECT_TRUE(q.form->Controle("rllFatNum2")->Visible);
  danfe.ExibeCampoDuplicata = false;
  Impresso r(danfe, duas);
  EXPECT_FALSE(r.form->rlbFatura->Visible);
}

TEST(TfrlDANFeRLSimplificado, BillingByLayoutVersion) {
  const struct {
    const char* name;
    double versao;
    nfe::TqzdIndicadorPagamento indPag;
    const char* nFat;
    bool visivel;
    const char* pagamento;
    const char* numeroCaption;
  } cases[] = {
      {"4.00 without nFat", 4.00, nfe::TqzdIndicadorPagamento::ipVista, "", false, "Fatura", ""},
      {"4.00 with nFat", 4.00, nfe::TqzdIndicadorPagamento::ipVista, "FAT-1", true, "Fatura", "NÚMERO"},
      {"3.10 cash", 3.10, nfe::TqzdIndicadorPagamento::ipVista, "", true, "PAGAMENTO A VISTA", ""},
      {"3.10 instalments", 3.10, nfe::TqzdIndicadorPagamento::ipPrazo, "FAT-1", true, "PAGAMENTO A PRAZO", "NÚMERO"},
      {"3.10 other without nFat", 3.10, nfe::TqzdIndicadorPagamento::ipOutras, "", false, "OUTROS", ""},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NotaDeTeste();
    nota.infNFe.Versao = c.versao;
    nota.Ide.indPag = c.indPag;
    nota.Cobr.Fat.nFat = c.nFat;
    nota.Cobr.Fat.vOrig = rtl::Currency(1234.5);
    nota.Cobr.Fat.vLiq = rtl::Currency(1234.5);
    TOrvoNFeDANFeRL danfe;
    Impresso p(danfe, nota);
    EXPECT_EQ(p.form->rlbFaturaReal->Visible, c.visivel) << c.name;
    EXPECT_EQ(p.form->Texto("RlbDadoPagamento"), c.pagamento) << c.name;
    EXPECT_EQ(p.form->Texto("RLLabelNUmero"), c.numeroCaption) << c.name;
    EXPECT_EQ(p.form->Texto("RlbDadoValorOriginal"), *c.nFat ? "1.234,50" : "") << c.name;
    danfe.Etiqueta = true;
    Impresso e(danfe, nota);
    EXPECT_FALSE(e.form->rlbFaturaReal->Visible) << c.name << " with Etiqueta";
  }
}

TEST(TfrlDANFeRLSimplificado, StatusMessageTheLastThatApplies) {
  const struct {
    const char* name;
    dfe::TOrvoTipoAmbiente tpAmb;
    TOrvoTipoEmissao tpEmis;
    int cStat;
    bool cancelada;
    const char* mensagem;  // nullptr: hidden
    const char* descricao;
  } cases[] = {
      {"authorised", dfe::TOrvoTipoAmbiente::taProducao, TOrvoTipoEmissao::teNormal, 100, false, nullptr,
       "Protocolo de Autorização"},
      {"test environment", dfe::TOrvoTipoAmbiente::taHomologacao, TOrvoTipoEmissao::teNormal, 100, false,
       "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Protocolo de Autorização"},
      {"test environment in FS-DA", dfe::TOrvoTipoAmbiente::taHomologacao, TOrvoTipoEmissao::teFSDA, 0, false,
       "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos", "Protocolo de Autorização:"},
      {"cancelled 101", dfe::TOrvoTipoAmbiente::taProducao, TOrvoTipoEmissao::teNormal, 101, false, "NF-e CANCELADA",
       "Protocolo de Homologação de Cancelamento"},
      {"Cancelada set", dfe::TOrvoTipoAmbiente::taProducao, TOrvoTipoEmissao::teNormal, 100, true, "NF-e CANCELADA",
       "Protocolo de Autorização"},
      {"denied", dfe::TOrvoTipoAmbiente::taProducao, TOrvoTipoEmissao::teSCAN, 110, false, "NF-e DENEGADA",
       "Protocolo de Denegação de Uso"},
      {"other code", dfe::TOrvoTipoAmbiente::taHomologacao, TOrvoTipoEmissao::teNormal, 539, false,
       "Rejeição: Duplicidade", "Protocolo de Autorização:"},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NotaDeTeste();
    nota.Ide.tpAmb = c.tpAmb;
    nota.Ide.tpEmis = c.tpEmis;
    nota.procNFe.cStat = c.cStat;
    nota.procNFe.xMotivo = "Rejeição: Duplicidade";
    nota.procNFe.nProt = "135240000000001";
    nota.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 10, 21, 0, 0);
    TOrvoNFeDANFeRL danfe;
    danfe.Cancelada = c.cancelada;
    Impresso p(danfe, nota);
    EXPECT_EQ(p.form->Controle("rllMsgTipoEmissao")->Visible, c.mensagem != nullptr) << c.name;
    if (c.mensagem) {
      EXPECT_EQ(p.form->Texto("rllMsgTipoEmissao"), c.mensagem) << c.name;
    }
    EXPECT_EQ(p.form->Texto("rllDescricao"), c.descricao) << c.name;
    EXPECT_EQ(p.form->Texto("rllProtocolo"), "135240000000001 06/05/2024 10:21:00") << c.name;
    EXPECT_EQ(p.form->Texto("rllTipoEmissao"),
              c.tpEmis == TOrvoTipoEmissao::teFSDA ? "CONTINGENCIA FS-DA" : "EMISSÃO NORMAL")
        << c.name;
  }
}

TEST(TfrlDANFeRLSimplificado, ItemTexts) {
  const struct {
    bool imprimeEan;
    const char* cEAN;
    nfe::TqzdCRT crt;
    const char* codigo;
    const char* cst;
    const char* coluna;
  } cases[] = {
      {true, "SEM GTIN", nfe::TqzdCRT::crtRegimeNormal, "001", "000", "Cst"},
      {true, "7891234567895", nfe::TqzdCRT::crtRegimeNormal, "7891234567895", "000", "Cst"},
      {false, "7891234567895", nfe::TqzdCRT::crtSimplesNacional, "001", "0102", "Csosn/Cst"},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NotaDeTeste();
    nota.Emit.CRT = c.crt;
    nfe::TDetCollectionItem& item = *nota.Det[0];
    item.Prod.cEAN = c.cEAN;
    item.Imposto.ICMS.CSOSN = dfe::TCSOSNIcms::csosn102;
    item.infAdProd = "LOTE 7";
    TOrvoNFeDANFeRL danfe;
    danfe.ImprimeCodigoEan = c.imprimeEan;
    Impresso p(danfe, nota);
    EXPECT_EQ(p.form->Texto("rlmProdutoCodigo"), c.codigo) << c.cEAN;
    EXPECT_EQ(p.form->Texto("rlmProdutoCST"), c.cst) << c.cEAN;
    EXPECT_EQ(p.form->Texto("rlCST"), c.coluna) << c.cEAN;
    EXPECT_EQ(p.form->Texto("rlmProdutoItem"), "001");
    EXPECT_EQ(p.form->Texto("rlmProdutoDescricao"), "CAMISETA\r\n\r\n InfAd: \r\nLOTE 7");
    EXPECT_EQ(p.form->Texto("rlmProdutoQTDE"), "2,00");
    EXPECT_EQ(p.form->Texto("rlmProdutoTotal"), "20,00");
  }
}

// The roll: 90 mm wide, the key barcode readable, totals and the approximate taxes.
TEST(TfrlDANFeRLSimplificado, RollPdf) {
  nfe::TNFe nota = NotaDeTeste();
  nota.Total.ICMSTot.vTotTrib = rtl::Currency(3);
  nota.InfAdic.infCpl = "  PRIMEIRA|SEGUNDA  ";
  TOrvoNFeDANFeRL danfe;
  danfe.SetTipoDANFE(dfe::TOrvoTipoImpressao::tiSimplificado);
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "s.pdf", pdf);
  const std::string texto = PageText(dir / "s.pdf", 1);
  for (const char* esperado :
       {"DANFE Simplificado da NF-e", "3524 0511 2223 3300 0181 5500 7000 0012 3411 2345 6780",
        "Número: 000.001.234 - Série: 007", "Emissão: 06/05/2024 10:20:30", "CPF/CNPJ: 123.456.789-09",
        "Valor aprox. dos tributos: 3,00(15,00%)(Fonte: IBPT)", "Qtde Total de Itens", "CAMISETA", "PRIMEIRA",
        "SEGUNDA"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  RunCommand("pdftoppm -r 300 -png '" + (dir / "s.pdf").string() + "' '" + (dir / "p").string() + "'");
  EXPECT_NE(RunCommand("zbarimg --quiet --raw '" + (dir / "p-1.png").string() + "' 2>/dev/null").output.find(kChave),
            std::string::npos);

  Impresso p(danfe, nota);
  EXPECT_NEAR(p.documento.PageWidth(0), report::MmToUnits(90), 1e-6);
  EXPECT_EQ(p.form->Texto("rlmDadosAdicionais"), "Informações Adicionais:\nPRIMEIRA\r\nSEGUNDA");
  EXPECT_EQ(p.form->RLNFe.Title, "NF-e: 000.001.234");
}

TEST(TfrlDANFeRLSimplificado, LabelVariantLeavesItemsTaxesAndDuplicatesOut) {
  nfe::TNFe nota = NotaDeTeste();
  nota.Cobr.Dup.New()->nDup = "001";
  TOrvoNFeDANFeRL danfe;
  danfe.SetTipoDANFE(dfe::TOrvoTipoImpressao::tiSimplificado);
  danfe.Etiqueta = true;
  Impresso p(danfe, nota);
  EXPECT_FALSE(p.form->subItens->Visible);
  EXPECT_FALSE(p.form->rlb05a_Cab_Itens->Visible);
  EXPECT_FALSE(p.form->rlb06a_Totais->Visible);
  EXPECT_TRUE(p.form->rlb06a_Totais_Etiqueta->Visible);
  EXPECT_FALSE(p.form->rlb06b_Tributos->Visible);
  EXPECT_FALSE(p.form->rlbFatura->Visible);
  EXPECT_FALSE(p.form->Controle("rlmDadosAdicionais") == nullptr);
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "e.pdf", pdf);
  const std::string texto = PageText(dir / "e.pdf", 1);
  EXPECT_NE(texto.find("DANFE Simplificado - Etiqueta"), std::string::npos) << texto;
  EXPECT_NE(texto.find("VALOR TOTAL DA NOTA FISCAL:"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("CAMISETA"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Valor aprox. dos tributos"), std::string::npos) << texto;
}

// The label's document: test environment, additional information with blanks and a line-break mark.
nfe::TNFe NotaDaEtiqueta() {
  nfe::TNFe nota = NotaDeTeste();
  nota.Ide.serie = 1;
  nota.Ide.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  nota.InfAdic.infCpl = " PEDIDO 55|ENTREGAR NA PORTARIA ";
  return nota;
}

TEST(TfrlDANFeRLEtiqueta, LabelOfAPortraitDanfe) {
  const nfe::TNFe nota = NotaDaEtiqueta();
  TOrvoNFeDANFeRL danfe;
  danfe.SetTipoDANFE(dfe::TOrvoTipoImpressao::tiRetrato);
  danfe.Etiqueta = true;
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "e.pdf", pdf);
  const std::string texto = PageText(dir / "e.pdf", 1);
  for (const char* esperado : {"DANFE Etiqueta", "Chave de Acesso para Consulta", "Destinatário", "Dados Adicionais",
                               "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Número: 000.001.234 - Série: 001",
                               "PEDIDO 55|ENTREGAR NA PORTARIA", "EMPRESA DE TESTE LTDA", "CLIENTE DE TESTE"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("CAMISETA"), std::string::npos) << "no items";
  RunCommand("pdftoppm -r 300 -png '" + (dir / "e.pdf").string() + "' '" + (dir / "p").string() + "'");
  EXPECT_NE(RunCommand("zbarimg --quiet --raw '" + (dir / "p-1.png").string() + "' 2>/dev/null").output.find(kChave),
            std::string::npos);

  TfrlDANFeRLEtiqueta form;
  form.fpNFe = &nota;
  form.fpDANFe = &danfe;
  const report::Document documento = form.RLNFe.Prepare();
  EXPECT_NEAR(documento.PageWidth(0), report::MmToUnits(110), 1e-6);
  EXPECT_EQ(form.Texto("rlmDadosAdicionais"), "Informações Adicionais:\r\n PEDIDO 55|ENTREGAR NA PORTARIA ")
      << "kept as the document has it";
  EXPECT_EQ(form.RLNFe.Title, "NF-e: 000.001.234");
}

// The logo's size is the label's own setting: 0 by default, which prints no logo at all.
TEST(TfrlDANFeRLEtiqueta, LogoOnlyWithItsSize) {
  const nfe::TNFe nota = NotaDaEtiqueta();
  const std::string logo = (orvo::testing::SourceDir() / "platform/report/testdata/sample_page.png").string();
  ASSERT_TRUE(std::filesystem::exists(logo)) << logo;
  const struct {
    int largura, altura;
    bool mostra;
  } cases[] = {{0, 0, false}, {80, 60, true}};
  for (const auto& c : cases) {
    TOrvoNFeDANFeRL danfe;
    danfe.Logo = logo;
    danfe.TamanhoLogoWidth = c.largura;
    danfe.TamanhoLogoHeight = c.altura;
    TfrlDANFeRLEtiqueta form;
    form.fpNFe = &nota;
    form.fpDANFe = &danfe;
    const std::string png = form.RLNFe.Prepare().PageToPng(0, 96);
    const auto& imagem = *static_cast<report::Image*>(form.Controle("rliLogo"));
    EXPECT_TRUE(imagem.Picture) << c.largura;
    EXPECT_EQ(imagem.Width > 0 && imagem.Height > 0, c.mostra) << c.largura;
    // The logo's corner is the top left of the label: dark only where a logo is drawn.
    const auto pagina = report::Bitmap::FromBytes(png);
    const double esquerda = report::MmToUnits(danfe.MargemEsquerda), topo = report::MmToUnits(danfe.MargemSuperior);
    int escuros = 0;
    for (int y = static_cast<int>(topo) + 6; y < static_cast<int>(topo) + 60; ++y)
      for (int x = static_cast<int>(esquerda) + 8; x < static_cast<int>(esquerda) + 80; ++x)
        if ((report::testing::PixelAt(*pagina, x, y) & 0xFF) < 200) ++escuros;
    EXPECT_EQ(escuros > 0, c.mostra) << c.largura << ": " << escuros;
  }
}

}  // namespace
}  // namespace orvo::reports
