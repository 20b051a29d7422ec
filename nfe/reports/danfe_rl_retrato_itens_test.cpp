// nfe/reports/danfe_rl_retrato_itens_test.cpp — the portrait DANFE's item lines and first-page boxes:
// the column geometry and captions, the cells of each printed line as the report lays them out,
// the invoice, duplicates, payments, tax, ISSQN and transport boxes, and the additional
// information cut to its footer box and continued after the items.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/report_test_support.h"
#include "nfe/reports/danfe_rl.h"
#include "nfe/reports/danfe_rl_retrato.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using orvo::testing::TempDir;
using report::testing::PageText;

nfe::TNFe Nota() {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = "NFe35240511222333000181550070000012341123456780";
  return nota;
}

std::unique_ptr<TfrlDANFeRLRetrato> Formulario(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = std::make_unique<TfrlDANFeRLRetrato>(danfe.PosCanhoto);
  form->fpNFe = &nota;
  form->fpDANFe = &danfe;
  return form;
}

std::unique_ptr<TfrlDANFeRLRetrato> Preparado(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = Formulario(danfe, nota);
  form->PrepararRelatorio();
  return form;
}

const report::Element& E(const TfrlDANFeRLRetrato& form, const std::string& nome) {
  const report::Element* e = form.Controle(nome);
  if (!e) throw std::runtime_error("no control " + nome);
  return *e;
}

// The PDF of a document and the text of each of its pages.
std::vector<std::string> Paginas(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  TempDir dir;
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  const int paginas = std::stoi(report::testing::InfoField(report::testing::PdfInfo(dir / "d.pdf"), "Pages"));
  std::vector<std::string> textos;
  for (int p = 1; p <= paginas; ++p) textos.push_back(PageText(dir / "d.pdf", p));
  return textos;
}

// ---- Item columns --------------------------------------------------------------------------------

TEST(TfrlDANFeRLRetratoItens, DiscountColumnSharesItsRoomWhenHidden) {
  const struct {
    const char* name;
    nfe::TqzdImprimeDescAcrescItem modo;
    bool desconto;
    double quantidade, divUnitario, esqUnitario, largUnitario, divTotal, esqTotal, largTotal;
    const char* capQuantidade;
    const char* capTotal;  // lower total caption; "TOTAL" comes with "VALOR" above it
  } cases[] = {
      {"shown", nfe::TqzdImprimeDescAcrescItem::idaiSempre, true, 45, 404, 405, 50, 455, 455, 52, "QUANT.", "TOTAL"},
      {"no discount in the document", nfe::TqzdImprimeDescAcrescItem::idaiComValor, false, 60, 421, 423, 60, 485,
       487, 66, "QUANTIDADE", "VALOR TOTAL"},
      {"never", nfe::TqzdImprimeDescAcrescItem::idaiNunca, false, 60, 421, 423, 60, 485, 487, 66, "QUANTIDADE",
       "VALOR TOTAL"},
  };
  for (const auto& c : cases) {
    const nfe::TNFe nota = Nota();
    TOrvoNFeDANFeRL danfe;
    danfe.ImprimeDescAcrescItem = c.modo;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(E(*form, "txtQuantidade").Width, c.quantidade) << c.name;
    EXPECT_EQ(E(*form, "rllCabQuantidade").Width, c.quantidade) << c.name;
    for (const char* div : {"rlsDivProd7", "LinhaValorUnitario"}) EXPECT_EQ(E(*form, div).Left, c.divUnitario) << c.name;
    for (const char* div : {"rlsDivProd8", "LinhaValorTotal"}) EXPECT_EQ(E(*form, div).Left, c.divTotal) << c.name;
    for (const char* nome : {"txtValorUnitario", "rllCabValorUnitario1", "rllCabValorUnitario2"}) {
      EXPECT_EQ(E(*form, nome).Left, c.esqUnitario) << c.name << " " << nome;
      EXPECT_EQ(E(*form, nome).Width, c.largUnitario) << c.name << " " << nome;
    }
    EXPECT_EQ(E(*form, "txtValorTotal").Left, c.esqTotal) << c.name;
    EXPECT_EQ(E(*form, "txtValorTotal").Width, c.largTotal) << c.name;
    for (const char* nome : {"txtValorDesconto", "rllCabDesconto1", "rllCabDesconto2", "LinhaDesconto", "rlsDivProd9"})
      EXPECT_EQ(E(*form, nome).Visible, c.desconto) << c.name << " " << nome;
    EXPECT_EQ(form->Texto("rllCabQuantidade"), c.capQuantidade) << c.name;
    EXPECT_TRUE(E(*form, "rllCabValorUnitario1").Visible) << c.name;
    EXPECT_EQ(form->Texto("rllCabValorUnitario2"), "UNITÁRIO") << c.name;
    EXPECT_EQ(form->Texto("rllCabValorTotal2"), c.capTotal) << c.name;
    EXPECT_EQ(E(*form, "rllCabValorTotal1").Visible, std::string(c.capTotal) == "TOTAL") << c.name;
    EXPECT_EQ(E(*form, "rllCabValorTotal2").Top, std::string(c.capTotal) == "TOTAL" ? 21 : 18) << c.name;
    EXPECT_EQ(form->Texto("rllCabDesconto1"), "DESCONTO") << c.name;
    EXPECT_EQ(form->Texto("rllCabDesconto2"), "") << c.name;
  }
}

TEST(TfrlDANFeRLRetratoItens, CodeAndDescriptionColumnsFollowTheCodeWidth) {
  const struct {
    int largura;
    const char* codigo;
    double topoCodigo, alturaCodigo;
    const char* descricao;
    double topoDescricao;
  } cases[] = {
      {54, "CÓDIGO DO PROD. / SERV.", 14, 14, "DESCRIÇÃO DO PRODUTO / SERVIÇO", 18},
      {100, "CÓDIGO DO PROD. / SERV.", 18, 7, "DESCRIÇÃO DO PRODUTO / SERVIÇO", 18},
      {120, "CÓDIGO DO PRODUTO / SERVIÇO", 18, 7, "DESCRIÇÃO DO PRODUTO / SERVIÇO", 14},
      {180, "CÓDIGO DO PRODUTO / SERVIÇO", 18, 7, "DESCR. PROD. / SERV.", 14},
  };
  for (const auto& c : cases) {
    const nfe::TNFe nota = Nota();
    TOrvoNFeDANFeRL danfe;
    danfe.LarguraCodProd = c.largura;
    auto form = Preparado(danfe, nota);
    const double divisoria = c.largura + 2;
    EXPECT_EQ(E(*form, "rlmCabCodigo").Width, c.largura) << c.largura;
    EXPECT_EQ(E(*form, "txtCodigo").Width, c.largura) << c.largura;
    EXPECT_EQ(E(*form, "rlsDivProd").Left, divisoria) << c.largura;
    EXPECT_EQ(E(*form, "LinhaDescricao").Left, divisoria) << "the line's divider follows the header's";
    EXPECT_EQ(E(*form, "rlmCabDescricao").Left, divisoria + 2) << c.largura;
    EXPECT_EQ(E(*form, "rlmCabDescricao").Right(), E(*form, "rlsDivProd2").Left - 3) << c.largura;
    EXPECT_EQ(E(*form, "rlmDescricao").Left, divisoria + 2) << c.largura;
    EXPECT_EQ(E(*form, "rlmDescricao").Width, E(*form, "LinhaNCM").Left - divisoria - 24) << c.largura;
    EXPECT_EQ(form->Texto("rlmCabCodigo"), c.codigo) << c.largura;
    EXPECT_EQ(E(*form, "rlmCabCodigo").Top, c.topoCodigo) << c.largura;
    EXPECT_EQ(E(*form, "rlmCabCodigo").Height, c.alturaCodigo) << c.largura;
    EXPECT_EQ(form->Texto("rlmCabDescricao"), c.descricao) << c.largura;
    EXPECT_EQ(E(*form, "rlmCabDescricao").Top, c.topoDescricao) << c.largura;
  }
}

TEST(TfrlDANFeRLRetratoItens, CstCaptionsByTaxRegime) {
  const struct {
    nfe::TqzdCRT crt;
    const char* acima;
    const char* abaixo;
  } cases[] = {
      {nfe::TqzdCRT::crtSimplesNacional, "CSOSN", "/ CST"},
      {nfe::TqzdCRT::crtMEI, "CSOSN", "/ CST"},
      {nfe::TqzdCRT::crtSimplesExcessoReceita, "CST", ""},
      {nfe::TqzdCRT::crtRegimeNormal, "CST", ""},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Emit.CRT = c.crt;
    TOrvoNFeDANFeRL danfe;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->Texto("rllCabCST1"), c.acima) << static_cast<int>(c.crt);
    EXPECT_EQ(form->Texto("rllCabCST2"), c.abaixo) << static_cast<int>(c.crt);
  }
}

// The font settings reach the form's bands but not the item lines.
TEST(TfrlDANFeRLRetratoItens, ItemCellsKeepTheirFont) {
  const nfe::TNFe nota = Nota();
  TOrvoNFeDANFeRL danfe;
  danfe.Fonte().Nome = TNomeFonte::nfCourierNew;
  danfe.Fonte().TamanhoFonteDemaisCampos = 12;
  danfe.Fonte().Negrito = true;
  auto form = Preparado(danfe, nota);
  for (const char* nome : {"txtValorTotal", "txtCST", "txtNCM"}) {
    const auto& l = static_cast<const report::Label&>(E(*form, nome));
    EXPECT_EQ(l.Font.Name, "Arial") << nome;
    EXPECT_EQ(l.Font.Size, 6) << nome;
    EXPECT_FALSE(l.Font.Bold) << nome;
  }
  for (const char* nome : {"rlmDescricao", "txtQuantidade", "RLMemoInfAd"}) {
    const auto& m = static_cast<const report::Memo&>(E(*form, nome));
    EXPECT_EQ(m.Font.Name, "Arial") << nome;
    EXPECT_EQ(m.Font.Size, 6) << nome;
  }
  EXPECT_EQ(static_cast<const report::Label&>(E(*form, "rllTotalNF")).Font.Name, "Courier New");
}

// ---- Item lines as printed -------------------------------------------------------------------------

// What one printed item line showed.
struct LinhaImpressa {
  std::string codigo, descricao, cst, unidade, quantidade, unitario, total;
  double altura = 0;
  bool sombreada = false;
  report::TColor cor = 0;
  std::string infAd;  // the extra-information band's text, when it printed
  double alturaInfAd = 0;
};

std::vector<LinhaImpressa> LinhasImpressas(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = Formulario(danfe, nota);
  std::vector<LinhaImpressa> linhas;
  form->rlbItens->AfterPrint = [&](report::Band& b) {
    LinhaImpressa l;
    l.codigo = form->Texto("txtCodigo");
    l.descricao = form->Texto("rlmDescricao");
    l.cst = form->Texto("txtCST");
    l.unidade = form->Texto("txtUnidade");
    l.quantidade = form->Texto("txtQuantidade");
    l.unitario = form->Texto("txtValorUnitario");
    l.total = form->Texto("txtValorTotal");
    l.altura = b.PrintedHeight();
    const report::Element& fundo = *form->Controle("FundoItem");
    l.sombreada = fundo.Visible;
    l.cor = fundo.Color;
    EXPECT_EQ(fundo.Height, l.altura) << "the shading covers the line";
    EXPECT_EQ(form->Controle("LinhaFinal")->Height, l.altura) << "dividers run the line's height";
    linhas.push_back(l);
  };
  form->RLBandInfAd->AfterPrint = [&](report::Band& b) {
    linhas.back().infAd = form->Texto("RLMemoInfAd");
    linhas.back().alturaInfAd = b.PrintedHeight();
  };
  form->RLNFe.Prepare();
  return linhas;
}

int Linhas(const std::string& texto) {
  return 1 + static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
}

TEST(TfrlDANFeRLRetratoItens, CellsOfTheLine) {
  const struct {
    const char* name;
    void (*ajustar)(TOrvoNFeDANFeRL&, nfe::TNFe&);
    const char* cst;
    int linhasUnidade;  // lines of the unit, quantity and unit-value cells
    bool maisAlta;      // the line grew beyond 12
    const char* infAd;  // nullptr: no extra-information band
  } cases[] = {
      {"normal regime, origin 2, CST 60",
       [](TOrvoNFeDANFeRL&, nfe::TNFe& n) {
         n.Det[0]->Imposto.ICMS.orig = dfe::TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil;
         n.Det[0]->Imposto.ICMS.CST = dfe::TCSTIcms::cst60;
       },
       "260", 1, false, nullptr},
      {"Simples Nacional, CSOSN 102",
       [](TOrvoNFeDANFeRL&, nfe::TNFe& n) {
         n.Emit.CRT = nfe::TqzdCRT::crtSimplesNacional;
         n.Det[0]->Imposto.ICMS.CSOSN = dfe::TCSOSNIcms::csosn102;
       },
       "0102", 1, false, nullptr},
      {"service item", [](TOrvoNFeDANFeRL&, nfe::TNFe& n) { n.Det[0]->Imposto.ISSQN.cListServ = "01.01"; }, "", 1,
       false, nullptr},
      {"commercial and taxable units differ",
       [](TOrvoNFeDANFeRL& d, nfe::TNFe& n) {
         d.ImprimeValor = nfe::TImprimirUnidQtdeValor::iuComercialETributavel;
         n.Det[0]->Prod.uTrib = "KG";
       },
       "000", 2, true, nullptr},
      {"commercial and taxable units equal",
       [](TOrvoNFeDANFeRL& d, nfe::TNFe&) { d.ImprimeValor = nfe::TImprimirUnidQtdeValor::iuComercialETributavel; },
       "000", 1, false, nullptr},
      {"extra information apart",
       [](TOrvoNFeDANFeRL& d, nfe::TNFe& n) {
         d.ExibeInforAdicProduto = nfe::TinfAdcProd::infSeparadamente;
         n.Det[0]->infAdProd = " lote 12|validade 2026 ";
       },
       "000", 1, false, "lote 12\nvalidade 2026"},
      {"extra information in the description",
       [](TOrvoNFeDANFeRL& d, nfe::TNFe& n) {
         d.ExibeInforAdicProduto = nfe::TinfAdcProd::infDescricao;
         n.Det[0]->infAdProd = "lote 12|validade 2026";
       },
       "000", 1, true, nullptr},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    TOrvoNFeDANFeRL danfe;
    c.ajustar(danfe, nota);
    const auto linhas = LinhasImpressas(danfe, nota);
    ASSERT_EQ(linhas.size(), 1u) << c.name;
    const LinhaImpressa& l = linhas[0];
    EXPECT_EQ(l.cst, c.cst) << c.name;
    EXPECT_EQ(l.codigo, "001") << c.name;
    EXPECT_EQ(Linhas(l.unidade), c.linhasUnidade) << c.name << ": " << l.unidade;
    EXPECT_EQ(Linhas(l.quantidade), c.linhasUnidade) << c.name << ": " << l.quantidade;
    EXPECT_EQ(Linhas(l.unitario), c.linhasUnidade) << c.name << ": " << l.unitario;
    EXPECT_EQ(l.total, "20,00") << c.name;
    EXPECT_EQ(l.altura > 12, c.maisAlta) << c.name << ": " << l.altura;
    if (c.infAd) {
      EXPECT_EQ(l.infAd, c.infAd) << c.name;
      EXPECT_GE(l.alturaInfAd, 2 * report::TextHeight(report::Font{"Arial", 6}, "X", 0)) << "two lines";
    } else {
      EXPECT_EQ(l.infAd, "") << c.name << ": no extra-information band";
    }
  }
}

// A long description makes its line taller; nothing of it stays on the next item's line.
TEST(TfrlDANFeRLRetratoItens, LinesGrowWithTheirCellsAndCarryNothingOver) {
  const struct {
    int espaco;
    double altura;
  } cases[] = {{7, 12}, {12, 12}, {13, 13}, {15, 15}, {20, 20}};
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Det[0]->Prod.xProd = std::string(300, 'x').replace(100, 1, " ").replace(200, 1, " ");
    nfe::PreencherItemDeBench(*nota.Det.New(), 2, "CURTO");
    nfe::PreencherItemDeBench(*nota.Det.New(), 3, "OUTRO");
    TOrvoNFeDANFeRL danfe;
    danfe.EspacoEntreProdutos = c.espaco;
    const auto linhas = LinhasImpressas(danfe, nota);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_GT(linhas[0].altura, std::max(c.altura, 20.0)) << c.espaco << ": the wrapped description";
    EXPECT_EQ(linhas[1].altura, c.altura) << c.espaco;
    EXPECT_EQ(linhas[2].altura, c.altura) << c.espaco;
    EXPECT_EQ(linhas[1].descricao, "CURTO");
    EXPECT_EQ(linhas[1].codigo, "2");
    EXPECT_EQ(linhas[2].descricao, "OUTRO");
  }
}

TEST(TfrlDANFeRLRetratoItens, AlternateLinesShadedLightGrey) {
  nfe::TNFe nota = Nota();
  for (int i = 2; i <= 5; ++i) nfe::PreencherItemDeBench(*nota.Det.New(), i, "PRODUTO " + std::to_string(i));
  for (bool alterna : {false, true}) {
    TOrvoNFeDANFeRL danfe;
    danfe.AlternaCoresProdutos = alterna;
    danfe.CorDestaqueProdutos = report::clRed;  // kept only: the form shades with its own grey
    const auto linhas = LinhasImpressas(danfe, nota);
    ASSERT_EQ(linhas.size(), 5u);
    for (size_t i = 0; i < linhas.size(); ++i) {
      EXPECT_EQ(linhas[i].sombreada, alterna && i % 2 == 1) << alterna << " item " << i + 1;
      if (linhas[i].sombreada) {
        EXPECT_EQ(linhas[i].cor, 0xE5E5E5u);
      }
    }
  }
  // On the page: a blank spot of the second line's description cell is light grey, the first's white.
  TOrvoNFeDANFeRL danfe;
  danfe.AlternaCoresProdutos = true;
  auto form = Formulario(danfe, nota);
  std::vector<double> topos;
  form->rlbItens->AfterPrint = [&](report::Band& b) { topos.push_back(b.PrintedTop()); };
  const report::Document doc = form->RLNFe.Prepare();
  const auto png = report::Bitmap::FromBytes(doc.PageToPng(0, 96));
  const int x = static_cast<int>(report::MmToUnits(danfe.MargemEsquerda) + 200);
  auto cor = [&](size_t item) { return report::testing::PixelAt(*png, x, static_cast<int>(topos[item] + 6)); };
  EXPECT_EQ(cor(1), 0xE5E5E5u);
  EXPECT_EQ(cor(3), 0xE5E5E5u);
  EXPECT_EQ(cor(0), 0xFFFFFFu);
  EXPECT_EQ(cor(2), 0xFFFFFFu);
}

// ---- Invoice, duplicates, payments ---------------------------------------------------------------

TEST(TfrlDANFeRLRetratoTotais, InvoiceBox) {
  const struct {
    const char* name;
    double versao;
    nfe::TqzdIndicadorPagamento indPag;
    const char* nFat;
    bool exibir;
    bool visivel;
    const char* tipo;
  } cases[] = {
      {"4.00 with nFat", 4.00, nfe::TqzdIndicadorPagamento::ipVista, "321", true, true, "DADOS DA FATURA"},
      {"4.00 without nFat", 4.00, nfe::TqzdIndicadorPagamento::ipVista, "", true, false, "DADOS DA FATURA"},
      {"4.00 switched off", 4.00, nfe::TqzdIndicadorPagamento::ipVista, "321", false, false, "DADOS DA FATURA"},
      {"3.10 cash", 3.10, nfe::TqzdIndicadorPagamento::ipVista, "", true, true, "PAGAMENTO A VISTA"},
      {"3.10 instalments", 3.10, nfe::TqzdIndicadorPagamento::ipPrazo, "", true, true, "PAGAMENTO A PRAZO"},
      {"3.10 other without nFat", 3.10, nfe::TqzdIndicadorPagamento::ipOutras, "", true, false, "OUTROS"},
      {"3.10 other with nFat", 3.10, nfe::TqzdIndicadorPagamento::ipOutras, "9", true, true, "OUTROS"},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.infNFe.Versao = c.versao;
    nota.Ide.indPag = c.indPag;
    nota.Cobr.Fat.nFat = c.nFat;
    nota.Cobr.Fat.vOrig = rtl::Currency(1500);
    nota.Cobr.Fat.vDesc = rtl::Currency(0.5);
    nota.Cobr.Fat.vLiq = rtl::Currency(1499.5);
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeCampoFatura = c.exibir;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->rlbFaturaReal->Visible, c.visivel) << c.name;
    EXPECT_EQ(form->Texto("rllFaturaTipo"), c.tipo) << c.name;
    const bool comNumero = *c.nFat != 0;
    EXPECT_EQ(form->Texto("rllFaturaNumero"), c.nFat) << c.name;
    EXPECT_EQ(form->Texto("rllFaturaValorOriginal"), comNumero ? "1.500,00" : "") << c.name;
    EXPECT_EQ(form->Texto("rllFaturaValorDesconto"), comNumero ? "0,50" : "") << c.name;
    EXPECT_EQ(form->Texto("rllFaturaValorLiquido"), comNumero ? "1.499,50" : "") << c.name;
    EXPECT_EQ(form->Texto("rllFaturaValorLiquido_Titulo"), comNumero ? "VALOR LÍQUIDO" : "") << c.name;
    if (comNumero) {
      EXPECT_EQ(E(*form, "rllFaturaValorOriginal_Titulo").Left, 439) << c.name;
      EXPECT_EQ(E(*form, "rllFaturaValorOriginal").Left, 439) << c.name;
    }
  }
  // The row on AltLinhaComun: frame L + 1, band 2 under it, values resting on the row's bottom.
  nfe::TNFe nota = Nota();
  TOrvoNFeDANFeRL danfe;
  danfe.AltLinhaComun = 40;
  auto form = Preparado(danfe, nota);
  const auto& moldura = E(*form, "RLDraw12");
  EXPECT_EQ(moldura.Height, 41);
  EXPECT_EQ(form->rlbFaturaReal->Height, moldura.Bottom() + 2);
  EXPECT_DOUBLE_EQ(E(*form, "rllFaturaNumero").Bottom(), moldura.Top + 40);
}

TEST(TfrlDANFeRLRetratoTotais, DuplicatesFourToARow) {
  const struct {
    int duplicatas;
    bool exibir;
    bool visivel;
    double moldura, banda;
  } cases[] = {{0, true, false, 0, 0}, {3, false, false, 0, 0}, {1, true, true, 27, 44},
               {5, true, true, 40, 57}, {9, true, true, 53, 70}, {61, true, true, 209, 226}};
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Cobr.Dup.Clear();
    for (int k = 1; k <= c.duplicatas; ++k) {
      nfe::TDupCollectionItem& d = *nota.Cobr.Dup.New();
      d.nDup = "D" + std::to_string(k);
      d.dVenc = rtl::EncodeDate(2025, 4, 10);
      d.vDup = rtl::Currency(k * 10);
    }
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeCampoDuplicata = c.exibir;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->rlbFatura->Visible, c.visivel) << c.duplicatas;
    if (!c.visivel) continue;
    EXPECT_EQ(E(*form, "rlbFaturaMoldura").Height, c.moldura) << c.duplicatas;
    EXPECT_EQ(form->rlbFatura->Height, c.banda) << c.duplicatas;
    for (int d = 1; d <= 3; ++d) {
      EXPECT_EQ(E(*form, "rlbFaturaDivisoria" + std::to_string(d)).Height, c.moldura) << c.duplicatas;
      EXPECT_EQ(E(*form, "rlbFaturaDivisoria" + std::to_string(d)).Top, E(*form, "rlbFaturaMoldura").Top);
    }
    const int impressas = std::min(c.duplicatas, 60);
    EXPECT_EQ(form->Texto("rllFatNum" + std::to_string(impressas)), "D" + std::to_string(impressas));
    EXPECT_EQ(form->Texto("rllFatData1"), "10/04/2025");
    EXPECT_EQ(form->Texto("rllFatValor1"), "10,00");
    EXPECT_EQ(form->Controle("rllFatNum61"), nullptr) << "60 slots";
    if (c.duplicatas < 60) {
      EXPECT_EQ(form->Texto("rllFatNum" + std::to_string(c.duplicatas + 1)), "") << c.duplicatas;
    }
  }
  // Slot k in column (k - 1) mod 4 and row (k - 1) div 4.
  nfe::TNFe nota = Nota();
  TOrvoNFeDANFeRL danfe;
  auto form = Preparado(danfe, nota);
  const auto& um = E(*form, "rllFatValor1");
  EXPECT_EQ(E(*form, "rllFatValor5").Left, um.Left);
  EXPECT_EQ(E(*form, "rllFatValor5").Top, um.Top + 13);
  EXPECT_EQ(E(*form, "rllFatValor2").Top, um.Top);
  EXPECT_EQ(E(*form, "rllFatValor4").Left, um.Left + 3 * 185);
  EXPECT_EQ(E(*form, "rllFatValor60").Top, um.Top + 14 * 13);
}

TEST(TfrlDANFeRLRetratoTotais, PaymentsBoxOrAdditionalInformation) {
  nfe::TNFe nota = Nota();
  nota.pag.Clear();
  const std::tuple<nfe::TqzdFormaPagamento, const char*, double> pagamentos[] = {
      {nfe::TqzdFormaPagamento::fpDinheiro, "", 100},
      {nfe::TqzdFormaPagamento::fpCartaoCredito, "", 20.5},
      {nfe::TqzdFormaPagamento::fpOutro, "PERMUTA", 3}};
  for (const auto& [tPag, xPag, vPag] : pagamentos) {
    nfe::TpagCollectionItem& p = *nota.pag.New();
    p.tPag = tPag;
    p.xPag = xPag;
    p.vPag = rtl::Currency(vPag);
  }
  {
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeCampoDePagamento = nfe::TqzdInformacoesDePagamento::eipQuadro;
    auto form = Preparado(danfe, nota);
    ASSERT_TRUE(form->rlbPagamentoReal->Visible);
    EXPECT_EQ(form->Texto("RLPagDescricao0"), "Dinheiro");
    EXPECT_EQ(form->Texto("RLPagValor0"), "100,00");
    EXPECT_EQ(form->Texto("RLPagDescricao1"), "Cartão de Crédito");
    EXPECT_EQ(form->Texto("RLPagDescricao2"), "PERMUTA");
    EXPECT_EQ(form->Texto("RLPagDescricao3"), "");
    EXPECT_EQ(E(*form, "rlbPagamentoRealMoldura").Height, 27);
    EXPECT_EQ(form->rlbPagamentoReal->Height, 44);
    // Slot k in column k mod 4 and row k div 4.
    EXPECT_EQ(E(*form, "RLPagValor1").Left, E(*form, "RLPagValor0").Left + 185);
    EXPECT_EQ(E(*form, "RLPagValor4").Left, E(*form, "RLPagValor0").Left);
    EXPECT_EQ(E(*form, "RLPagValor4").Top, E(*form, "RLPagValor0").Top + 13);
    EXPECT_EQ(form->Texto("rlmDadosAdicionais").find("Dinheiro"), std::string::npos);
  }
  for (auto modo : {nfe::TqzdInformacoesDePagamento::eipAdicionais, nfe::TqzdInformacoesDePagamento::eipNunca}) {
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeCampoDePagamento = modo;
    auto form = Preparado(danfe, nota);
    EXPECT_FALSE(form->rlbPagamentoReal->Visible) << static_cast<int>(modo);
    EXPECT_EQ(form->Texto("rlmDadosAdicionais").find("Dinheiro R$100,00") != std::string::npos,
              modo == nfe::TqzdInformacoesDePagamento::eipAdicionais)
        << form->Texto("rlmDadosAdicionais");
  }
  nota.pag.Clear();
  TOrvoNFeDANFeRL danfe;
  danfe.ExibeCampoDePagamento = nfe::TqzdInformacoesDePagamento::eipQuadro;
  EXPECT_FALSE(Preparado(danfe, nota)->rlbPagamentoReal->Visible) << "no payment, no box";
}

// ---- Taxes, ISSQN, transport -------------------------------------------------------------------------

TEST(TfrlDANFeRLRetratoTotais, ApproximateTaxesColumn) {
  const struct {
    const char* name;
    double vTotTrib;
    nfe::TqzdTributos modo;
    bool coluna;
    double largura;
    double divisorias[4];  // the columns' left edges, from the second
  } cases[] = {
      {"shown", 5.45, nfe::TqzdTributos::trbNormal, true, 116, {112, 228, 344, 460}},
      {"printed apart", 5.45, nfe::TqzdTributos::trbSeparadamente, false, 144, {141, 285, 429, 0}},
      {"none", 5.45, nfe::TqzdTributos::trbNenhum, false, 144, {141, 285, 429, 0}},
      {"zero", 0, nfe::TqzdTributos::trbNormal, false, 144, {141, 285, 429, 0}},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Total.ICMSTot.vTotTrib = rtl::Currency(c.vTotTrib);
    nota.Total.ICMSTot.vBC = rtl::Currency(1234.5);
    nota.Total.ICMSTot.vNF = rtl::Currency(20);
    TOrvoNFeDANFeRL danfe;
    danfe.ImprimeTributos = c.modo;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(E(*form, "rllTotalTributos").Visible, c.coluna) << c.name;
    EXPECT_EQ(E(*form, "rllTotalTributos_Titulo").Visible, c.coluna) << c.name;
    if (c.coluna) {
      EXPECT_EQ(form->Texto("rllTotalTributos"), "5,45") << c.name;
    }
    const char* colunas[] = {"rllValorICMS", "rllBaseICMSST", "rllValorICMSST"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(E(*form, std::string(colunas[k]) + "_Titulo").Left, c.divisorias[k] + 3) << c.name << colunas[k];
      EXPECT_EQ(E(*form, colunas[k]).Left, c.divisorias[k] + 7) << c.name << colunas[k];
      EXPECT_EQ(E(*form, colunas[k]).Width, c.largura - 10) << c.name << colunas[k];
    }
    EXPECT_EQ(E(*form, "rllBaseICMS").Width, c.divisorias[0] - 10) << c.name;
    EXPECT_EQ(form->Texto("rllBaseICMS"), "1.234,50") << c.name;
    EXPECT_EQ(form->Texto("rllTotalNF"), "20,00") << c.name;
    EXPECT_EQ(E(*form, "rllTotalProdutos_Titulo").Left, 573 + 2) << "the products' total keeps its place";
  }
}

TEST(TfrlDANFeRLRetratoTotais, IssqnBand) {
  const struct {
    const char* name;
    double vServ;
    const char* im;
    bool exibir;
    bool visivel;
  } cases[] = {
      {"services, issuer with IM", 50, "12345", false, true},
      {"services, issuer without IM", 50, "", false, false},
      {"no services, IM", 0, "12345", false, false},
      {"no services, always shown", 0, "", true, true},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Total.ISSQNtot.vServ = rtl::Currency(c.vServ);
    nota.Total.ISSQNtot.vBC = rtl::Currency(c.vServ);
    nota.Total.ISSQNtot.vISS = rtl::Currency(c.vServ / 20);
    nota.Emit.IM = c.im;
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeDadosISSQN = c.exibir;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->rlbISSQN->Visible, c.visivel) << c.name;
    if (c.visivel) {
      EXPECT_EQ(form->Texto("rllISSQNInscricao"), c.im) << c.name;
      EXPECT_EQ(form->Texto("rllISSQNValor"), c.vServ > 0 ? "2,50" : "0,00") << c.name;
    }
  }
}

TEST(TfrlDANFeRLRetratoTotais, TransportAndVolumes) {
  const struct {
    double versao;
    nfe::TqzdModalidadeFrete modFrete;
    const char* frete;
  } fretes[] = {{4.00, nfe::TqzdModalidadeFrete::mfSemFrete, "9 - SEM FRETE"},
                {4.00, nfe::TqzdModalidadeFrete::mfContaEmitente, "0 - REMETENTE"},
                {3.10, nfe::TqzdModalidadeFrete::mfContaEmitente, "0 - EMITENTE"}};
  for (const auto& f : fretes) {
    nfe::TNFe nota = Nota();
    nota.infNFe.Versao = f.versao;
    nota.Transp.modFrete = f.modFrete;
    TOrvoNFeDANFeRL danfe;
    EXPECT_EQ(Preparado(danfe, nota)->Texto("rllTransModFrete"), f.frete) << f.versao;
  }

  nfe::TNFe nota = Nota();
  nota.Transp.Transporta.CNPJCPF = "11222333000181";
  nota.Transp.veicTransp.placa = "ABC1D23";
  const struct {
    int qVol;
    const char* esp;
    double pesoB, pesoL;
  } volumes[] = {{2, "CAIXA", 0.25, 1234.5}, {0, "PALETE", 0, 3}, {7, "SACO", 1, 0}};
  for (const auto& v : volumes) {
    nfe::TVolCollectionItem& vol = *nota.Transp.Vol.New();
    vol.qVol = v.qVol;
    vol.esp = v.esp;
    vol.pesoB = rtl::Currency(v.pesoB);
    vol.pesoL = rtl::Currency(v.pesoL);
  }
  TOrvoNFeDANFeRL danfe;
  const double alturaSemVolumesExtras = [&] {
    nfe::TNFe um = Nota();
    um.Transp.Vol.New()->qVol = 1;
    return E(*Preparado(danfe, um), "rlbTranspMoldura").Height;
  }();
  auto form = Preparado(danfe, nota);
  EXPECT_EQ(form->Texto("rllTransCNPJ"), "11.222.333/0001-81");
  EXPECT_EQ(form->Texto("rllTransPlaca"), "ABC1D23");
  const struct {
    const char* sufixo;
    const char* qtde;
    const char* esp;
    const char* bruto;
    const char* liquido;
  } linhas[] = {{"", "2", "CAIXA", "0,250", "1.234,500"}, {"1", "", "PALETE", "", "3,000"}, {"2", "7", "SACO", "1,000", ""}};
  const auto& base = E(*form, "rllTransQTDE");
  for (const auto& l : linhas) {
    EXPECT_EQ(form->Texto(std::string("rllTransQTDE") + l.sufixo), l.qtde) << l.sufixo;
    EXPECT_EQ(form->Texto(std::string("rllTransEspecie") + l.sufixo), l.esp) << l.sufixo;
    EXPECT_EQ(form->Texto(std::string("rllTransPesoBruto") + l.sufixo), l.bruto) << l.sufixo;
    EXPECT_EQ(form->Texto(std::string("rllTransPesoLiq") + l.sufixo), l.liquido) << l.sufixo;
    const int j = *l.sufixo ? std::stoi(l.sufixo) : 0;
    for (const char* nome : {"rllTransQTDE", "rllTransMarca", "rllTransPesoLiq"}) {
      const auto& modelo = E(*form, nome);
      const auto& rotulo = E(*form, nome + std::string(l.sufixo));
      EXPECT_EQ(rotulo.Top, modelo.Top + j * modelo.Height) << nome << l.sufixo;
      EXPECT_EQ(rotulo.Left, modelo.Left) << nome << l.sufixo;
      EXPECT_EQ(rotulo.Width, modelo.Width) << nome << l.sufixo;
    }
  }
  const auto& moldura = E(*form, "rlbTranspMoldura");
  EXPECT_EQ(moldura.Height, alturaSemVolumesExtras + 2 * base.Height) << "two more label heights";
  EXPECT_EQ(form->rlbTransp->Height, moldura.Bottom() + 2);
  nfe::TNFe sem = Nota();
  sem.Transp.Vol.Clear();
  auto vazio = Preparado(danfe, sem);
  EXPECT_EQ(vazio->Texto("rllTransEspecie"), "");
  EXPECT_EQ(vazio->Texto("rllTransPesoBruto"), "");
}

// ---- Additional information ---------------------------------------------------------------------

// The cut as a backwards walk over the text: drop the last blank, CR or LF and what follows it
// until the rest fits the footer box (a break at its very end adds no line).
size_t CorteEsperado(const std::string& texto, const report::Font& fonte, double largura, double altura) {
  auto altura_de = [&](std::string t) {
    if (!t.empty() && t.back() == '\n') t.pop_back();
    if (!t.empty() && t.back() == '\r') t.pop_back();
    return report::TextHeight(fonte, t, largura);
  };
  std::string atual = texto;
  size_t a = 0;
  while (altura < altura_de(atual)) {
    const size_t p = atual.find_last_of(" \r\n");
    a = p == std::string::npos ? 0 : p + 1;
    atual = texto.substr(0, a == 0 ? 0 : a - 1);
  }
  return a;  // 1-based place of the break character; 0 for none
}

std::string LinhasCurtas(int n) {
  std::string t;
  for (int i = 1; i <= n; ++i) t += "Observação número " + std::to_string(i) + "\r\n";
  return t;
}

TEST(TfrlDANFeRLRetratoDadosAdicionais, CutOnTheLastBreakThatFits) {
  std::string palavras;
  for (int i = 0; i < 400; ++i) palavras += "palavra" + std::to_string(i) + " ";
  const struct {
    const char* name;
    std::string texto;
    bool continua;
  } cases[] = {
      {"short", "Pedido 123", false},
      {"empty", "", false},
      {"60 short lines", LinhasCurtas(60), true},
      {"running words", palavras, true},
      {"no break at all", std::string(3000, 'A'), true},
      {"blank lines", std::string(30, '\n') + "fim", true},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.InfAdic.infCpl = c.texto;
    nota.procNFe.xMsg = "Mensagem do fisco";
    TOrvoNFeDANFeRL danfe;
    auto form = Preparado(danfe, nota);
    const std::string inteiro = danfe.ManterInformacoesDadosAdicionais(nota);
    EXPECT_EQ(form->rlbContinuacaoInformacoesComplementares->Visible, c.continua) << c.name;
    EXPECT_EQ(form->Texto("rlmDadosFisco"), "Mensagem do fisco") << c.name;
    const std::string rodape = form->Texto("rlmDadosAdicionais");
    if (!c.continua) {
      EXPECT_EQ(rodape, inteiro) << c.name;
      continue;
    }
    const auto& memo = static_cast<const report::Memo&>(E(*form, "rlmDadosAdicionais"));
    EXPECT_EQ(memo.Width, 458);
    EXPECT_EQ(memo.Height, 120);
    const size_t a = CorteEsperado(inteiro, memo.Font, memo.Width, memo.Height);
    const std::string continuacao = form->Texto("rlmContinuacaoDadosAdicionais");
    EXPECT_EQ(rodape, inteiro.substr(0, a == 0 ? 0 : a - 1)) << c.name;
    EXPECT_EQ(continuacao, inteiro.substr(a)) << c.name;
    if (a > 0) {
      EXPECT_EQ(rodape + inteiro[a - 1] + continuacao, inteiro) << c.name;
      EXPECT_NE(std::string(" \r\n").find(inteiro[a - 1]), std::string::npos) << c.name << ": cut on a break";
    }
  }
}

TEST(TfrlDANFeRLRetratoDadosAdicionais, ContinuationPageAndExpansion) {
  nfe::TNFe nota = Nota();
  nota.InfAdic.infCpl = LinhasCurtas(60);
  const std::string titulo = "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES";
  {
    TOrvoNFeDANFeRL danfe;
    danfe.ExibeDadosISSQN = true;
    const auto paginas = Paginas(danfe, nota);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_NE(paginas[0].find("CÁLCULO DO ISSQN"), std::string::npos);
    EXPECT_EQ(paginas[1].find("CÁLCULO DO ISSQN"), std::string::npos) << "no ISSQN from page 2 on";
    EXPECT_EQ(paginas[0].find(titulo), std::string::npos);
    EXPECT_NE(paginas[1].find(titulo), std::string::npos) << paginas[1];
    EXPECT_NE(paginas[1].find("Observação número 60"), std::string::npos);
    EXPECT_NE(paginas[0].find("Observação número 1"), std::string::npos);
    EXPECT_EQ(paginas[1].find("DADOS ADICIONAIS"), std::string::npos) << "no footer from page 2 on";
  }
  {
    // The continuation follows the items on page 1 when it fits there.
    nota.InfAdic.infCpl = LinhasCurtas(25);
    TOrvoNFeDANFeRL danfe;
    danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
    const auto paginas = Paginas(danfe, nota);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_NE(paginas[0].find(titulo), std::string::npos);
    EXPECT_LT(paginas[0].find("CAMISETA"), paginas[0].find(titulo)) << "after the items";
  }
  {
    nota.InfAdic.infCpl = LinhasCurtas(15);
    TOrvoNFeDANFeRL danfe;
    danfe.ExpandirDadosAdicionaisAuto = true;
    auto form = Preparado(danfe, nota);
    EXPECT_FALSE(form->rlbContinuacaoInformacoesComplementares->Visible);
    EXPECT_EQ(form->Texto("rlmDadosAdicionais"), danfe.ManterInformacoesDadosAdicionais(nota));
    const auto& memo = E(*form, "rlmDadosAdicionais");
    const auto& moldura = E(*form, "rliDadosAdicionais");
    EXPECT_GT(memo.Height, 120);
    EXPECT_EQ(moldura.Height, memo.Bottom() - E(*form, "rllInformacoesComplementares").Top + 10);
    EXPECT_EQ(E(*form, "rliDadosAdicionais1").Height, moldura.Height);
    EXPECT_EQ(E(*form, "rllSistema").Top, moldura.Bottom() + 1);
    const auto paginas = Paginas(danfe, nota);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_NE(paginas[0].find("Observação número 15"), std::string::npos);
    EXPECT_EQ(paginas[0].find(titulo), std::string::npos);
  }
}

TEST(TfrlDANFeRLRetratoDadosAdicionais, PrintAndDeveloperLines) {
  const struct {
    const char* usuario;
    const char* sistema;
  } cases[] = {{"", ""}, {"MARIA", "Loja do Centro"}};
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    TOrvoNFeDANFeRL danfe;
    danfe.Usuario = c.usuario;
    danfe.Sistema = c.sistema;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(E(*form, "rllUsuario").Visible, *c.usuario != 0);
    EXPECT_EQ(E(*form, "rllSistema").Visible, *c.sistema != 0);
    if (*c.usuario) {
      EXPECT_TRUE(std::regex_match(form->Texto("rllUsuario"),
                                   std::regex("DATA / HORA DA IMPRESSÃO: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - MARIA")))
          << form->Texto("rllUsuario");
      EXPECT_EQ(form->Texto("rllSistema"), c.sistema);
    }
  }
}

// ---- A long document ------------------------------------------------------------------------------

TEST(TfrlDANFeRLRetrato, EveryItemOfALongDocumentPrintsOnce) {
  nfe::TNFe nota;
  nfe::MontarNFe990Itens(nota);
  nota.infNFe.ID = "NFe35250306157250000116550010000003211246813570";
  for (int i = 0; i < nota.Det.Count(); ++i) nota.Det[i]->Prod.cProd = "COD" + std::to_string(i + 1);
  nota.InfAdic.infCpl = LinhasCurtas(40);
  TOrvoNFeDANFeRL danfe;
  const auto paginas = Paginas(danfe, nota);
  ASSERT_GT(paginas.size(), 10u);
  std::map<int, int> vistos;
  const std::regex codigo("\\bCOD(\\d+)\\b");
  for (size_t p = 0; p < paginas.size(); ++p) {
    const std::string& texto = paginas[p];
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), codigo); it != std::sregex_iterator(); ++it)
      ++vistos[std::stoi((*it)[1])];
    EXPECT_NE(texto.find("IDENTIFICAÇAO DO EMITENTE"), std::string::npos) << "header on page " << p + 1;
    EXPECT_NE(texto.find("fl. " + std::to_string(p + 1) + "/" + std::to_string(paginas.size())), std::string::npos);
    EXPECT_EQ(texto.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES") != std::string::npos, p + 1 == paginas.size())
        << "the summary on the last page only; page " << p + 1;
  }
  ASSERT_EQ(vistos.size(), 990u);
  for (const auto& [i, vezes] : vistos) EXPECT_EQ(vezes, 1) << "COD" << i;
  EXPECT_EQ(vistos.begin()->first, 1);
  EXPECT_EQ(vistos.rbegin()->first, 990);
}

}  // namespace
}  // namespace orvo::reports
