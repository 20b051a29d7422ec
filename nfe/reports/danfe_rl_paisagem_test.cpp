// nfe/reports/danfe_rl_paisagem_test.cpp — the landscape DANFE: the page and the stub strip as poppler
// reads them from the PDF (turned words give tall, narrow boxes), the column geometry and captions
// of the prepared form, the cells of each printed line, the duplicates and payments grids, and the
// room the stub leaves to the pages after the first.
#include "nfe/reports/danfe_rl_paisagem.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <regex>

#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "nfe/reports/danfe_rl.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using orvo::testing::TempDir;
using report::testing::PageText;
using report::testing::RunCommand;

nfe::TNFe Nota(int itens = 1) {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = "NFe35240511222333000181550070000012341123456780";
  nota.Ide.serie = 7;
  nota.Ide.nNF = 1234;
  for (int i = 2; i <= itens; ++i) nfe::PreencherItemDeBench(*nota.Det.New(), i, "PRODUTO " + std::to_string(i));
  return nota;
}

// A landscape DANFE component with its defaults.
struct Paisagem : TOrvoNFeDANFeRL {
  Paisagem() { SetTipoDANFE(dfe::TOrvoTipoImpressao::tiPaisagem); }
};

std::unique_ptr<TfrlDANFeRLPaisagem> Formulario(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = std::make_unique<TfrlDANFeRLPaisagem>();
  form->fpNFe = &nota;
  form->fpDANFe = &danfe;
  return form;
}

std::unique_ptr<TfrlDANFeRLPaisagem> Preparado(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = Formulario(danfe, nota);
  form->PrepararRelatorio();
  return form;
}

const report::Element& E(const TfrlDANFeRLPaisagem& form, const std::string& nome) {
  const report::Element* e = form.Controle(nome);
  if (!e) throw std::runtime_error("no control " + nome);
  return *e;
}

// The document's PDF through the component (the way the print commands make it).
std::filesystem::path Pdf(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota, const TempDir& dir) {
  std::string pdf;
  danfe.ImprimirDANFEPDF(pdf, &nota);
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  return dir / "d.pdf";
}

std::string Caixas(const std::filesystem::path& pdf, int pagina) {
  const std::string p = std::to_string(pagina);
  return RunCommand("pdftotext -f " + p + " -l " + p + " -bbox-layout '" + pdf.string() + "' -").output;
}

// The boxes (left, top, right, bottom in points) of every occurrence of the word.
std::vector<std::array<double, 4>> CaixasDaPalavra(const std::string& xml, const std::string& palavra) {
  std::vector<std::array<double, 4>> caixas;
  const std::regex palavraRe("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
                             palavra + "</word>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), palavraRe); it != std::sregex_iterator(); ++it)
    caixas.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  return caixas;
}

// ---- Page and stub ------------------------------------------------------------------------------------

// The component prints landscape A4; the stub's words run up the page in the strip at the left
// edge, or with prRodape at the right edge.
TEST(TfrlDANFeRLPaisagem, LandscapePageWithTheStubStripAtItsEdge) {
  for (dfe::TPosRecibo posicao : {dfe::TPosRecibo::prCabecalho, dfe::TPosRecibo::prRodape}) {
    const nfe::TNFe nota = Nota();
    Paisagem danfe;
    danfe.PosCanhoto = posicao;
    // The stub strip, 57 units wide, in points across the page.
    const double pt = 72 / 25.4;
    const double de = posicao == dfe::TPosRecibo::prRodape ? (297 - danfe.MargemDireita) * pt - 57 * 0.75
                                                           : danfe.MargemEsquerda * pt;
    const struct {
      double de, ate;
    } c{de, de + 57 * 0.75};
    TempDir dir;
    const auto pdf = Pdf(danfe, nota, dir);
    EXPECT_NE(report::testing::PdfInfo(pdf).find("841.89 x 595.276 pts"), std::string::npos)
        << report::testing::PdfInfo(pdf);
    const std::string xml = Caixas(pdf, 1);
    // The turned words: taller than wide, in the strip.
    for (const char* palavra : {"NF-e", "000.001.234", "SÉRIE", "RECEBEMOS"}) {
      int naFaixa = 0;
      for (const auto& caixa : CaixasDaPalavra(xml, palavra))
        if (caixa[3] - caixa[1] > caixa[2] - caixa[0]) {
          EXPECT_GE(caixa[0], c.de) << palavra;
          EXPECT_LE(caixa[2], c.ate) << palavra;
          ++naFaixa;
        }
      EXPECT_EQ(naFaixa, 1) << palavra << "\n" << xml;
    }
  }
}

TEST(TfrlDANFeRLPaisagem, CaptionsThatDifferFromThePortrait) {
  nfe::TNFe nota = Nota();
  nota.Ide.serie = 1;
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "135240000000001";
  nota.Emit.EnderEmit.CEP = 1310100;
  Paisagem danfe;
  auto form = Preparado(danfe, nota);
  EXPECT_EQ(form->RLNFe.Title, "Danfe Paisagem") << "until the report starts";
  EXPECT_EQ(form->Texto("rllSERIE0"), "SÉRIE 1");
  EXPECT_EQ(form->Texto("rllSERIE1"), "SÉRIE 1");
  EXPECT_EQ(form->Texto("rllCNPJ_Titulo"), "CNPJ");
  EXPECT_NE(form->Texto("rlmEndereco").find(" CEP:01310-100 - "), std::string::npos) << form->Texto("rlmEndereco");
  EXPECT_EQ(form->Texto("rlmEndereco").find(" - CEP:"), std::string::npos);
  EXPECT_EQ(form->Texto("rllDadosVariaveis1b"), "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora");
  EXPECT_EQ(form->Controle("rllDadosVariaveis1c"), nullptr) << "no third portal line";

  TempDir dir;
  const std::string texto = PageText(Pdf(danfe, nota, dir), 1);
  for (const char* esperado : {"FL. 1/1", "BASE CÁLC. ICMS SUBSTITUIÇÃO", "VALOR DO ICMS SUBSTITUIÇÃO",
                               "OUTRAS DESPESAS ACESSÓRIAS", "CÁLCULO", "DO IMPOSTO", "DESTINATÁRIO",
                               "PROTOCOLO DE AUTORIZAÇÃO DE USO", "Consulta de autenticidade no portal nacional da NF-e"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  // A layout 3.10 document paid in cash.
  nota.infNFe.Versao = 3.10;
  nota.Ide.indPag = nfe::TqzdIndicadorPagamento::ipVista;
  danfe.ExibeCampoFatura = true;
  EXPECT_EQ(Preparado(danfe, nota)->Texto("rllFaturaTipo"), "PAGAMENTO À VISTA");
}

// The stub's line along the strip lies 25 from its edge with the summary, 15 without; the date
// and signature boxes beside it. The watermark stands in the middle of the bands.
TEST(TfrlDANFeRLPaisagem, StubLineAndWatermark) {
  for (bool resumo : {false, true}) {
    const nfe::TNFe nota = Nota();
    Paisagem danfe;
    danfe.ExibeResumoCanhoto = resumo;
    auto form = Preparado(danfe, nota);
    const double linha = resumo ? 25 : 15;
    EXPECT_EQ(E(*form, "rllResumo").Visible, resumo);
    EXPECT_EQ(E(*form, "rliCanhoto1").Left, linha);
    EXPECT_EQ(E(*form, "rliCanhoto2").Left, linha);
    EXPECT_EQ(E(*form, "rliCanhoto2").Right(), E(*form, "rliCanhoto").Right());
    for (const char* nome : {"rllDataRecebimento", "rllIdentificacao"}) EXPECT_EQ(E(*form, nome).Left, linha + 3);
    const report::Image& marca = *form->rliMarcaDagua1;
    const double meioDasBandas =
        report::MmToUnits(form->RLNFe.PageSetup.LeftMargin) + form->rlbItens->Width() / 2;
    EXPECT_NEAR(marca.Left + marca.Width / 2, meioDasBandas, 1);
  }
}

// Values one point above the chosen size (bold with Negrito); the family reaches the captions
// inside the item header's panels but not the item cells; Courier New makes the header number
// two points smaller and the plain texts one.
TEST(TfrlDANFeRLPaisagem, FontSettings) {
  const struct {
    TNomeFonte nome;
    bool negrito;
    const char* familia;
    double numero;  // the header number's size
  } cases[] = {{TNomeFonte::nfArial, true, "Arial", 10}, {TNomeFonte::nfCourierNew, false, "Courier New", 7}};
  for (const auto& c : cases) {
    const nfe::TNFe nota = Nota();
    Paisagem danfe;
    danfe.Fonte().Nome = c.nome;
    danfe.Fonte().Negrito = c.negrito;
    danfe.Fonte().TamanhoFonteDemaisCampos = 9;
    auto form = Formulario(danfe, nota);
    form->AjustarFontes();
    auto fonte = [&](const char* nome) -> const report::Font& {
      const report::Element& e = E(*form, nome);
      if (auto* l = dynamic_cast<const report::Label*>(&e)) return l->Font;
      return static_cast<const report::Memo&>(e).Font;
    };
    for (const char* nome : {"rllDestNome", "rllChave", "rllTotalNF"}) {
      EXPECT_EQ(fonte(nome).Name, c.familia) << nome;
      EXPECT_EQ(fonte(nome).Size, 10) << nome << ": the key keeps it too";
      EXPECT_EQ(fonte(nome).Bold, c.negrito) << nome;
    }
    EXPECT_EQ(fonte("rllCabNCM").Name, c.familia) << "a caption inside the item header's panel";
    EXPECT_EQ(fonte("RLMemoInfAd").Name, c.familia);
    EXPECT_EQ(fonte("txtNCM").Name, "Arial") << "the item cells keep their font";
    EXPECT_EQ(fonte("txtNCM").Size, 6);
    EXPECT_EQ(fonte("rllNumNF1").Size, c.numero);
    EXPECT_EQ(E(*form, "rllNumNF1").Top, c.nome == TNomeFonte::nfCourierNew ? 73 : 72);
    EXPECT_EQ(fonte("rlmDadosAdicionais").Name, c.nome == TNomeFonte::nfCourierNew ? "Courier New" : "Times New Roman")
        << "the information keeps its own family unless Courier New";
    form->AjustarAlturaLinhas();
    EXPECT_EQ(fonte("rllRetiradaNome").Size, fonte("rllDestNome").Size) << "pickup values as the recipient's";
    EXPECT_EQ(fonte("rllEntregaUF").Name, c.familia);
  }
}

// The additional information grown to its whole text: the frame 2 below the memo, the turned
// title "DADOS" "ADIC." along it.
TEST(TfrlDANFeRLPaisagem, ExpandedAdditionalInformation) {
  nfe::TNFe nota = Nota();
  for (int i = 0; i < 40; ++i)
    nota.InfAdic.infCpl += "Linha de informacao complementar numero " + std::to_string(i) + ";";
  Paisagem danfe;
  danfe.ExpandirDadosAdicionaisAuto = true;
  auto form = Preparado(danfe, nota);
  const report::Element& moldura = E(*form, "rliDadosAdicionais");
  EXPECT_EQ(moldura.Height, E(*form, "rlmDadosAdicionais").Bottom() - E(*form, "rllInformacoesComplementares").Top + 2);
  EXPECT_GT(moldura.Height, 106);
  EXPECT_EQ(E(*form, "rliDadosAdicionaisTitulo").Height, moldura.Height);
  EXPECT_EQ(form->Texto("rllDadosAdicionais"), "DADOS");
  EXPECT_EQ(form->Texto("rllDadosAdicionais2"), "ADIC.");
  for (const char* nome : {"rllDadosAdicionais", "rllDadosAdicionais2"}) {
    EXPECT_EQ(E(*form, nome).Top, moldura.Top + 2) << nome;
    EXPECT_EQ(E(*form, nome).Height, moldura.Height - 4) << nome;
  }
  EXPECT_FALSE(form->rlbContinuacaoInformacoesComplementares->Visible);
}

// A document of two pages: the stub on the first only; the second page's header, item header,
// item extra information and continuation take its 73 units.
TEST(TfrlDANFeRLPaisagem, StubOnTheFirstPageOnlyItsRoomToTheLaterPages) {
  for (dfe::TPosRecibo posicao : {dfe::TPosRecibo::prCabecalho, dfe::TPosRecibo::prRodape}) {
    nfe::TNFe nota = Nota(20);
    for (int i = 0; i < nota.Det.Count(); ++i) nota.Det[i]->infAdProd = "lote " + std::to_string(i);
    for (int i = 0; i < 30; ++i)
      nota.InfAdic.infCpl += "Linha de informacao complementar numero " + std::to_string(i) + ";";
    Paisagem danfe;
    danfe.PosCanhoto = posicao;
    danfe.ExibeInforAdicProduto = nfe::TinfAdcProd::infSeparadamente;
    auto form = Formulario(danfe, nota);
    struct Pagina {
      double largura = 0, chave = 0, natureza = 0, cabecalho = 0, painel = 0, barras = 0, infAd = 0, infAdFinal = 0,
             continuacao = 0;
    };
    std::map<int, Pagina> paginas;
    form->rlbEmitente->AfterPrint = [&](report::Band& b) {
      Pagina& p = paginas[form->RLNFe.PageNumber()];
      p.largura = b.Width();
      p.chave = E(*form, "rliChave").Width;
      p.natureza = E(*form, "rliNatOpe").Width;
      p.barras = E(*form, "rlbCodigoBarras").Left;
    };
    form->rlbCabecalhoItens->AfterPrint = [&](report::Band&) {
      Pagina& p = paginas[form->RLNFe.PageNumber()];
      p.cabecalho = E(*form, "rliCabecalhoItens").Width;
      p.painel = E(*form, "pnlCabecalho1").Left;
    };
    form->RLBandInfAd->AfterPrint = [&](report::Band&) {
      Pagina& p = paginas[form->RLNFe.PageNumber()];
      p.infAd = E(*form, "RLDInfAdcBarra").Width;
      p.infAdFinal = E(*form, "RLDrawFinal").Left;
    };
    form->rlbContinuacaoInformacoesComplementares->AfterPrint = [&](report::Band&) {
      paginas[form->RLNFe.PageNumber()].continuacao = E(*form, "rliContinuacao4").Left;
    };
    const report::Document doc = form->RLNFe.Prepare();
    ASSERT_EQ(doc.PageCount(), 2) << static_cast<int>(posicao);
    EXPECT_EQ(paginas[1].infAd, 998);
    EXPECT_EQ(paginas[2].infAd, 998 + 73);
    EXPECT_EQ(paginas[2].infAdFinal, 998 + 73 - 1);
    EXPECT_EQ(paginas[2].continuacao, 998 + 73) << "the continuation after the items, on page 2";
    EXPECT_NEAR(paginas[1].largura + 73, report::MmToUnits(297 - danfe.MargemEsquerda - danfe.MargemDireita), 1e-6)
        << "the bands beside the stub";
    EXPECT_NEAR(paginas[2].largura - paginas[1].largura, 73, 1e-6);
    EXPECT_EQ(paginas[2].chave - paginas[1].chave, 73);
    EXPECT_EQ(paginas[2].natureza - paginas[1].natureza, 73);
    EXPECT_EQ(paginas[2].cabecalho - paginas[1].cabecalho, 73);
    EXPECT_EQ(paginas[2].painel - paginas[1].painel, 73);
    EXPECT_EQ(paginas[2].barras - paginas[1].barras, 36) << "the barcode stays in the key frame's middle";

    TempDir dir;
    doc.SavePdf(dir / "p.pdf", {});
    for (int p = 1; p <= 2; ++p) {
      const std::string texto = PageText(dir / "p.pdf", p);
      EXPECT_EQ(texto.find("RECEBEMOS") != std::string::npos, p == 1) << p;
      EXPECT_NE(texto.find("FL. " + std::to_string(p) + "/2"), std::string::npos) << p;
    }
  }
}

// ---- Item columns --------------------------------------------------------------------------------

TEST(TfrlDANFeRLPaisagemItens, EanColumnOrItsRoomToTheDescription) {
  for (bool ean : {false, true}) {
    const nfe::TNFe nota = Nota();
    Paisagem danfe;
    danfe.SetExibeEAN(ean);
    auto form = Preparado(danfe, nota);
    for (const char* nome : {"rllCabEAN", "txtEAN", "rlsEAN", "LinhaEAN"})
      EXPECT_EQ(E(*form, nome).Visible, ean) << nome;
    EXPECT_EQ(E(*form, "rlsProd").Left, 56);
    EXPECT_EQ(E(*form, "LinhaDescricao").Left, 56);
    const double antes = ean ? E(*form, "LinhaEAN").Left : 56;
    EXPECT_EQ(E(*form, "rlmDescricao").Left, antes + 2) << ean;
    EXPECT_EQ(E(*form, "rlmDescricao").Width, E(*form, "LinhaNCM").Left - antes - 24) << ean;
    EXPECT_EQ(E(*form, "rlmCabDescricao").Left, (ean ? E(*form, "rlsEAN").Left : 56) + 2) << ean;
    EXPECT_EQ(E(*form, "rlmCabDescricao").Right(), E(*form, "rlsDivProd2").Left - 3) << ean;
    if (ean) {
      EXPECT_EQ(E(*form, "txtEAN").Left, 58);
      EXPECT_EQ(E(*form, "LinhaEAN").Left, E(*form, "txtEAN").Right() + 2);
    }
  }
}

TEST(TfrlDANFeRLPaisagemItens, DiscountColumnGeometryAndCaptions) {
  const struct {
    nfe::TqzdImprimeDescAcrescItem modo;
    bool desconto;
    double quantidade, divUnitario, esqUnitario, largUnitario, divTotal, esqTotal, largTotal;
    const char* capUnitario;  // the one-row caption, or the lower one under "VALOR"
    const char* capTotal;
  } cases[] = {
      {nfe::TqzdImprimeDescAcrescItem::idaiSempre, true, 51, 180, 182, 62, 244, 247, 43, "VALOR UNITÁRIO", "TOTAL"},
      {nfe::TqzdImprimeDescAcrescItem::idaiNunca, false, 69, 199, 201, 69, 272, 274, 74, "VALOR UNITÁRIO",
       "VALOR TOTAL"},
  };
  for (const auto& c : cases) {
    const nfe::TNFe nota = Nota();
    Paisagem danfe;
    danfe.ImprimeDescAcrescItem = c.modo;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(E(*form, "txtQuantidade").Width, c.quantidade) << c.desconto;
    for (const char* div : {"rlsValorUnitario", "LinhaValorUnitario"}) EXPECT_EQ(E(*form, div).Left, c.divUnitario);
    for (const char* div : {"rlsValorTotal", "LinhaValorTotal"}) EXPECT_EQ(E(*form, div).Left, c.divTotal);
    for (const char* nome : {"txtValorUnitario", "rllCabValorUnitario2"}) {
      EXPECT_EQ(E(*form, nome).Left, c.esqUnitario) << nome;
      EXPECT_EQ(E(*form, nome).Width, c.largUnitario) << nome;
    }
    EXPECT_EQ(E(*form, "txtValorTotal").Left, c.esqTotal);
    EXPECT_EQ(E(*form, "txtValorTotal").Width, c.largTotal);
    for (const char* nome : {"txtValorDesconto", "rllCabDesconto1", "LinhaDesconto", "rlsDesconto"})
      EXPECT_EQ(E(*form, nome).Visible, c.desconto) << nome;
    EXPECT_EQ(form->Texto("rllCabQuantidade"), "QUANTIDADE");
    EXPECT_EQ(form->Texto("rllCabValorUnitario2"), c.capUnitario);
    EXPECT_FALSE(E(*form, "rllCabValorUnitario1").Visible);
    EXPECT_EQ(E(*form, "rllCabValorUnitario2").Top, 8) << "a one-row caption";
    EXPECT_EQ(form->Texto("rllCabValorTotal2"), c.capTotal);
    EXPECT_EQ(E(*form, "rllCabValorTotal2").Top, c.desconto ? 10 : 8);
    EXPECT_EQ(form->Texto("rllCabDesconto1"), "VALOR");
    EXPECT_EQ(form->Texto("rllCabDesconto2"), "DESCONTO");
  }
}

TEST(TfrlDANFeRLPaisagemItens, CstCaptionsByTaxRegime) {
  for (nfe::TqzdCRT crt : {nfe::TqzdCRT::crtSimplesNacional, nfe::TqzdCRT::crtRegimeNormal}) {
    nfe::TNFe nota = Nota();
    nota.Emit.CRT = crt;
    Paisagem danfe;
    auto form = Preparado(danfe, nota);
    const bool simples = crt == nfe::TqzdCRT::crtSimplesNacional;
    EXPECT_EQ(form->Texto("rllCabCST1"), simples ? "CSOSN" : "CST");
    EXPECT_EQ(form->Texto("rllCabCST2"), simples ? "/ CST" : "");
    EXPECT_EQ(static_cast<const report::Label&>(E(*form, "rllCabCST1")).Font.Size, simples ? 4 : 5);
  }
}

// ---- Item lines as printed -------------------------------------------------------------------------

struct LinhaImpressa {
  std::string codigo, ean, cst, total, desconto, baseST, valorST;
  double altura = 0;
  bool sombreada = false;
};

std::vector<LinhaImpressa> LinhasImpressas(TOrvoNFeDANFeRL& danfe, const nfe::TNFe& nota) {
  auto form = Formulario(danfe, nota);
  std::vector<LinhaImpressa> linhas;
  auto sombrear = form->rlbItens->AfterPrint;
  form->rlbItens->AfterPrint = [&](report::Band& b) {
    LinhaImpressa l;
    l.codigo = form->Texto("txtCodigo");
    l.ean = form->Texto("txtEAN");
    l.cst = form->Texto("txtCST");
    l.total = form->Texto("txtValorTotal");
    l.desconto = form->Texto("txtValorDesconto");
    l.baseST = form->Texto("txtBaseICMSST");
    l.valorST = form->Texto("txtValorICMSST");
    l.altura = b.PrintedHeight();
    l.sombreada = E(*form, "FundoItem").Visible;
    EXPECT_EQ(E(*form, "FundoItem1").Visible, l.sombreada) << "both halves of the line";
    EXPECT_EQ(E(*form, "pnlItens").Height, l.altura);
    EXPECT_EQ(E(*form, "LinhaFinal").Height, l.altura) << "dividers run the line's height";
    linhas.push_back(l);
    sombrear(b);
  };
  form->RLNFe.Prepare();
  return linhas;
}

TEST(TfrlDANFeRLPaisagemItens, CellsOfTheLine) {
  nfe::TNFe nota = Nota(2);
  nfe::TProd& prod = nota.Det[0]->Prod;
  prod.cEAN = "7891234567895";
  prod.vDesc = rtl::Currency(5);  // 2 x 10,00
  nfe::TICMS& icms = nota.Det[0]->Imposto.ICMS;
  icms.CST = dfe::TCSTIcms::cst10;
  icms.vBCST = rtl::Currency(24);
  icms.vICMSST = rtl::Currency(0.72);
  nota.Det[1]->Imposto.ISSQN.cListServ = "01.01";
  nota.Total.ICMSTot.vDesc = rtl::Currency(5);
  const struct {
    const char* name;
    bool percentual, liquido;
    const char* total;
    const char* desconto;
    const char* cabTotal;
    const char* cabDesconto1;
    const char* cabDesconto2;
  } cases[] = {
      {"value", false, false, "20,00", "5,00", "TOTAL", "VALOR", "DESCONTO"},
      {"percentage", true, false, "20,00", "25,00", "TOTAL", "PERC.(%)", "DESCONTO"},
      {"net value", false, true, "5,00", "15,00", "DESCONTO", "VALOR", "LÍQUIDO"},
      {"percentage wins over net value", true, true, "20,00", "25,00", "TOTAL", "PERC.(%)", "DESCONTO"},
  };
  for (const auto& c : cases) {
    Paisagem danfe;
    danfe.ImprimeDescPorPercentual = c.percentual;
    danfe.ImprimeTotalLiquido = c.liquido;
    const auto linhas = LinhasImpressas(danfe, nota);
    ASSERT_EQ(linhas.size(), 2u) << c.name;
    EXPECT_EQ(linhas[0].codigo, "001") << c.name;
    EXPECT_EQ(linhas[0].ean, "7891234567895") << c.name;
    EXPECT_EQ(linhas[0].cst, "010") << c.name;
    EXPECT_EQ(linhas[1].cst, "000") << c.name << ": a service item has its CST too";
    EXPECT_EQ(linhas[0].baseST, "24,00") << c.name;
    EXPECT_EQ(linhas[0].valorST, "0,72") << c.name;
    EXPECT_EQ(linhas[0].total, c.total) << c.name;
    EXPECT_EQ(linhas[0].desconto, c.desconto) << c.name;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->Texto("rllCabValorTotal2"), c.cabTotal) << c.name;
    EXPECT_EQ(form->Texto("rllCabDesconto1"), c.cabDesconto1) << c.name;
    EXPECT_EQ(form->Texto("rllCabDesconto2"), c.cabDesconto2) << c.name;
    EXPECT_EQ(danfe.ImprimeTotalLiquido, c.liquido && !c.percentual) << c.name << ": a later print keeps it off";
  }
}

TEST(TfrlDANFeRLPaisagemItens, LineHeightByFontAndSpacing) {
  const struct {
    TNomeFonte fonte;
    int espaco;
    double altura;
  } cases[] = {{TNomeFonte::nfCourierNew, 7, 10}, {TNomeFonte::nfArial, 7, 11}, {TNomeFonte::nfTimesNewRoman, 7, 11},
               {TNomeFonte::nfArial, 13, 11},     {TNomeFonte::nfArial, 14, 14}, {TNomeFonte::nfCourierNew, 20, 20}};
  for (const auto& c : cases) {
    const nfe::TNFe nota = Nota(3);
    Paisagem danfe;
    danfe.Fonte().Nome = c.fonte;
    danfe.EspacoEntreProdutos = c.espaco;
    for (const LinhaImpressa& l : LinhasImpressas(danfe, nota))
      EXPECT_EQ(l.altura, c.altura) << static_cast<int>(c.fonte) << " " << c.espaco;
  }
}

TEST(TfrlDANFeRLPaisagemItens, EverySecondLineShaded) {
  const nfe::TNFe nota = Nota(5);
  for (bool alterna : {false, true}) {
    Paisagem danfe;
    danfe.AlternaCoresProdutos = alterna;
    const auto linhas = LinhasImpressas(danfe, nota);
    ASSERT_EQ(linhas.size(), 5u);
    for (size_t i = 0; i < linhas.size(); ++i)
      EXPECT_EQ(linhas[i].sombreada, alterna && i % 2 == 1) << alterna << " item " << i + 1;
  }
}

// ---- Duplicates and payments --------------------------------------------------------------------------

TEST(TfrlDANFeRLPaisagemTotais, DuplicatesAndPaymentsFiveToARow) {
  const struct {
    int parcelas;
    const char* titulo;
    double moldura;
  } cases[] = {{1, "DUPL", 27}, {4, "DUPL", 27}, {6, "DUPLICATA", 39}, {11, "DUPLICATA", 51}, {16, "DUPLICATA", 51}};
  for (const auto& c : cases) {
    nfe::TNFe nota = Nota();
    nota.Cobr.Dup.Clear();
    nota.pag.Clear();
    for (int k = 1; k <= c.parcelas; ++k) {
      nfe::TDupCollectionItem& d = *nota.Cobr.Dup.New();
      d.nDup = "D" + std::to_string(k);
      d.dVenc = rtl::EncodeDate(2025, 4, 10);
      d.vDup = rtl::Currency(k);
      nfe::TpagCollectionItem& p = *nota.pag.New();
      p.tPag = nfe::TqzdFormaPagamento::fpDinheiro;
      p.vPag = rtl::Currency(k);
    }
    Paisagem danfe;
    danfe.ExibeCampoDePagamento = nfe::TqzdInformacoesDePagamento::eipQuadro;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->Texto("rlbFaturaTitulo"), c.titulo) << c.parcelas;
    for (const char* banda : {"rlbFatura", "rlbPagamentoReal"}) {
      const report::Band& b = *form->RLNFe.FindBand(banda);
      EXPECT_TRUE(b.Visible) << banda;
      EXPECT_EQ(E(*form, std::string(banda) + "Moldura").Height, c.moldura) << banda << " " << c.parcelas;
      EXPECT_EQ(b.Height, c.moldura + 1) << banda << " " << c.parcelas;
      for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(E(*form, std::string(banda) + "Divisoria" + std::to_string(d)).Height, c.moldura) << banda;
    }
    const int impressas = std::min(c.parcelas, 15);
    EXPECT_EQ(form->Texto("rllFatNum" + std::to_string(impressas)), "D" + std::to_string(impressas));
    EXPECT_EQ(form->Texto("RLPagDescricao" + std::to_string(impressas - 1)), "Dinheiro");
    EXPECT_EQ(form->Controle("rllFatNum16"), nullptr) << "15 slots";
    EXPECT_EQ(form->Controle("RLPagDescricao15"), nullptr) << "15 slots";
  }
  // Slot k in column (k - 1) mod 5 and row (k - 1) div 5.
  const nfe::TNFe nota = Nota();
  Paisagem danfe;
  auto form = Preparado(danfe, nota);
  const auto& um = E(*form, "rllFatValor1");
  EXPECT_EQ(E(*form, "rllFatValor6").Left, um.Left);
  EXPECT_EQ(E(*form, "rllFatValor6").Top, um.Top + 12);
  EXPECT_EQ(E(*form, "rllFatValor5").Top, um.Top);
  EXPECT_GT(E(*form, "rllFatValor5").Left, E(*form, "rllFatValor4").Left);
  EXPECT_EQ(E(*form, "RLPagValor5").Top, E(*form, "RLPagValor0").Top + 12);
}

TEST(TfrlDANFeRLPaisagemTotais, TaxColumnsWithAndWithoutApproximateTaxes) {
  for (bool tributos : {false, true}) {
    nfe::TNFe nota = Nota();
    nota.Total.ICMSTot.vTotTrib = rtl::Currency(tributos ? 3 : 0);
    Paisagem danfe;
    auto form = Preparado(danfe, nota);
    const double largura = tributos ? 152 : 190;
    const double totalProdutos = E(*form, "rllTotalProdutos_Titulo").Left - 3;
    const double ultima = tributos ? 638 : totalProdutos;
    EXPECT_EQ(E(*form, "rllTotalTributos").Visible, tributos);
    if (tributos) {
      EXPECT_EQ(E(*form, "rllTotalTributos_Titulo").Left, 641);
    }
    EXPECT_EQ(E(*form, "rllValorICMSST_Titulo").Left, ultima - largura + 3) << tributos;
    EXPECT_EQ(E(*form, "rllValorICMSST").Width, largura - 10) << tributos;
    EXPECT_EQ(E(*form, "rllValorICMS_Titulo").Left, ultima - 3 * largura + 3) << tributos;
    const double divisoria0 = E(*form, "rliDivImposto0").Left;
    EXPECT_EQ(E(*form, "rllBaseICMS_Titulo").Left, divisoria0 + 3);
    EXPECT_EQ(E(*form, "rllBaseICMS").Left, divisoria0 + 7);
    EXPECT_EQ(E(*form, "rllBaseICMS").Width, ultima - 3 * largura - divisoria0 - 10) << tributos;
  }
}

TEST(TfrlDANFeRLPaisagemTotais, CarrierWithoutDocumentPrintsNoMask) {
  for (const char* cnpj : {"  ", "11222333000181"}) {
    nfe::TNFe nota = Nota();
    nota.Transp.Transporta.CNPJCPF = cnpj;
    Paisagem danfe;
    auto form = Preparado(danfe, nota);
    EXPECT_EQ(form->Texto("rllTransCNPJ"), std::string(cnpj) == "  " ? "" : "11.222.333/0001-81") << cnpj;
  }
}

// Page 1 of the authorised sample against its reviewed picture (`make golden`
// runs this test with ORVO_UPDATE_GOLDEN set).
TEST(TfrlDANFeRLPaisagem, MatchesGoldenImage) {
  nfe::TOrvoNFe componente;
  const auto amostra = orvo::testing::SharedDataDir() / "samples/nfe/sped-nfe/nfe_layout4_com_prot.xml";
  ASSERT_TRUE(componente.NotasFiscais().LoadFromFile(amostra.string())) << amostra;
  Paisagem danfe;
  componente.SetDANFE(&danfe);
  auto form = Formulario(danfe, componente.NotasFiscais().Items(0)->NFe());
  const std::string png = form->RLNFe.Prepare().PageToPng(0, std::getenv("DPI") ? atof(std::getenv("DPI")) : 72);
  ORVO_COMPARAR_COM_IMAGEM_DE_REFERENCIA(png, "danfe_paisagem.png");
  componente.SetDANFE(nullptr);
}

}  // namespace
}  // namespace orvo::reports
