// nfe/reports/danfce_fortes_test.cpp — the NFC-e receipt component and form: pages and texts as
// poppler reads them from the PDF, the QR code as zbar decodes it, colours by pixel, the form's
// state after laying a receipt out, and jobs as a recording print sink receives them.
#include "nfe/reports/danfce_fortes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/bitmap.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/formularios_test_support.h"
#include "nfe/reports/danfce_fortes_fr.h"
#include "nfe/reports/danfce_fortes_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using dfe::TOrvoTipoAmbiente;
using dfe::TOrvoTipoEmissao;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using report::testing::PageText;
using report::testing::RunCommand;

using testing::NFCeDeTeste;
const char* const kChave = testing::kChaveNFCe;

// The receipt laid out as the component prints it; the form keeps the state of its last band.
std::unique_ptr<TOrvoNFeDANFCeFortesFr> Preparado(TOrvoNFeDANFCeFortes& danfce, const nfe::TNFe& nota,
                                                  bool cancelado = false, bool resumido = false) {
  danfce.SelecionarNFe(&nota);
  auto form = danfce.CriarFormulario(cancelado, resumido, TOrvoNFeDANFCeFiltro::fiPDF);
  (cancelado ? form->rlCancelamento : form->rlVenda).Prepare();
  return form;
}

std::string Pdf(TOrvoNFeDANFCeFortes& danfce, const nfe::TNFe& nota, const TempDir& dir, const char* nome = "r.pdf") {
  std::string bytes;
  danfce.ImprimirDANFEPDF(bytes, &nota);
  orvo::testing::WriteFileBytes(dir / nome, bytes);
  return (dir / nome).string();
}

std::string DecodificarQR(const std::string& pdf, const TempDir& dir) {
  RunCommand("pdftoppm -r 300 -f 1 -l 1 -png '" + pdf + "' '" + (dir / "qr").string() + "'");
  return RunCommand("zbarimg --quiet --raw '" + (dir / "qr-1.png").string() + "' 2>/dev/null").output;
}

std::string SemQuebraFinal(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Width and height of page 1 in millimetres, and the page count, from pdfinfo.
struct Pagina {
  double largura = 0, altura = 0;
  int paginas = 0;
};
Pagina LerPagina(const std::string& pdf) {
  const std::string info = report::testing::PdfInfo(pdf);
  Pagina p;
  std::smatch m;
  if (std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"))) {
    p.largura = std::stod(m[1]) / 72 * 25.4;
    p.altura = std::stod(m[2]) / 72 * 25.4;
  }
  p.paginas = std::atoi(report::testing::InfoField(info, "Pages").c_str());
  return p;
}

TEST(TOrvoNFeDANFCeFortes, RollWidthGivesThePaperAndOnePageWhateverTheItems) {
  const struct {
    int largura;
    int mm;
  } cases[] = {{302, 80}, {283, 75}, {227, 60}, {220, 58}};
  TempDir dir;
  const nfe::TNFe nota = NFCeDeTeste(60);
  for (const auto& c : cases) {
    TOrvoNFeDANFCeFortes danfce;
    danfce.LarguraBobina = c.largura;
    EXPECT_EQ(danfce.LarguraDoPapelMM(), c.mm) << c.largura;
    const Pagina p = LerPagina(Pdf(danfce, nota, dir));
    EXPECT_NEAR(p.largura, c.mm, 0.05) << c.largura;
    EXPECT_EQ(p.paginas, 1) << c.largura;
    EXPECT_GT(p.altura, 297) << "60 items run past an A4 height on one page";
  }
}

// Every word drawn on the page ends inside the right margin, at both roll widths and in each
// item layout, with a description longer than any line.
TEST(TOrvoNFeDANFCeFortesFr, NoItemTextReachesPastTheRightMargin) {
  nfe::TNFe nota = NFCeDeTeste(3);
  nota.Det[1]->Prod.xProd = "PRODUTO DE DESCRICAO MUITO LONGA QUE NAO CABE EM LINHA NENHUMA DO CUPOM DE CONSUMIDOR";
  nota.Det[2]->Prod.cEAN = "7891234567895";
  const struct {
    const char* name;
    bool umaLinha, duasLinhas;
  } layouts[] = {{"default", false, false}, {"one line", true, false}, {"two lines", false, true}};
  TempDir dir;
  for (int largura : {302, 227}) {
    for (const auto& l : layouts) {
      TOrvoNFeDANFCeFortes danfce;
      danfce.LarguraBobina = largura;
      danfce.ImprimeCodigoEan = true;
      danfce.SetImprimeEmUmaLinha(l.umaLinha);
      danfce.SetImprimeEmDuasLinhas(l.duasLinhas);
      const std::string pdf = Pdf(danfce, nota, dir);
      const std::string xml =
          RunCommand("pdftotext -bbox-layout '" + pdf + "' -").output;
      const double limite = (danfce.LarguraDoPapelMM() - danfce.MargemDireita) / 25.4 * 72;
      std::regex palavra(R"re(<word xMin="[0-9.]+" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
      int palavras = 0;
      for (auto it = std::sregex_iterator(xml.begin(), xml.end(), palavra); it != std::sregex_iterator(); ++it) {
        ++palavras;
        EXPECT_LE(std::stod((*it)[1]), limite + 0.5) << l.name << " at " << largura << ": " << (*it)[2];
      }
      EXPECT_GT(palavras, 30) << l.name;
      // The fitted layouts print the item's values on the line of its description.
      if (l.umaLinha) {
        const std::string texto = PageText(pdf, 1);
        EXPECT_NE(texto.find("UN X 10,00 10,00"), std::string::npos) << largura << "\n" << texto;
      }
    }
  }
}

// The fitted line is the one a character-by-character search finds.
TEST(AjustarLinhaItem, SameLineAsGrowingTheSlotOneCharacterAtATime) {
  report::Font fonte{.Name = "Lucida Console", .Size = 7};
  auto procurar = [&](const std::string& antes, const std::string& xProd, const std::string& depois, double largura) {
    for (int n = 10;; ++n) {
      const std::string linha = antes + foundation::CompletarADireita(rtl::Trim(xProd), n) + depois;
      if (report::TextWidth(fonte, linha) >= largura - 40) return linha;
    }
  };
  const struct {
    const char* xProd;
    const char* depois;
    double largura;
  } cases[] = {
      {"CAMISETA", " 1 UN X 10,00 10,00", 290},
      {"CAMISETA", "", 290},
      {"  AÇÚCAR REFINADO UNIÃO 1KG  ", " 2,500 KG X 4,99 12,48", 215},
      {"DESCRICAO BEM MAIS LONGA DO QUE A LINHA INTEIRA DO CUPOM DE CONSUMIDOR", "", 215},
      {"X", " 1 UN X 1,00 1,00", 100},
      {"", "", 60},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AjustarLinhaItem("001 123 ", c.xProd, c.depois, fonte, c.largura),
              procurar("001 123 ", c.xProd, c.depois, c.largura))
        << c.xProd << " " << c.largura;
  EXPECT_EQ(AjustarLinhaItem("001 123 ", "CAMISETA", "", fonte, 40), "");
}

TEST(TOrvoNFeDANFCeFortesFr, QRCodeDecodesToTheDocumentsTextOrTheBuiltAddress) {
  const std::filesystem::path amostra = orvo::testing::SharedDataDir() / "samples/nfe/sped-da/NFCeProd1.xml";
  ASSERT_TRUE(std::filesystem::exists(amostra)) << amostra;
  TempDir dir;
  {
    nfe::TOrvoNFe componente;
    ASSERT_TRUE(componente.NotasFiscais().LoadFromFile(amostra.string()));
    TOrvoNFeDANFCeFortes danfce;
    componente.SetDANFE(&danfce);
    const nfe::TNFe& nota = componente.NotasFiscais().Items(0)->NFe();
    ASSERT_NE(nota.infNFeSupl.qrCode.find('&'), std::string::npos);
    for (bool lateral : {false, true}) {
      danfce.ImprimeQRCodeLateral = lateral;
      EXPECT_EQ(SemQuebraFinal(DecodificarQR(Pdf(danfce, nota, dir), dir)), rtl::Trim(nota.infNFeSupl.qrCode))
          << "lateral " << lateral;
    }
  }
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFCeFortes danfce;
  componente.SetDANFE(&danfce);
  nfe::TNFe nota = NFCeDeTeste();
  nota.infNFeSupl.qrCode = "  ";
  const std::string construido = componente.GetURLQRCode(nota);
  ASSERT_FALSE(construido.empty());
  EXPECT_EQ(SemQuebraFinal(DecodificarQR(Pdf(danfce, nota, dir), dir)), construido);
}

// The code leaves a quiet zone of one module inside its area.
TEST(DesenharQRCodeEmBitmap, OneModuleOfQuietZoneAroundTheCode) {
  report::Barcode qr;
  const std::string texto = "https://exemplo.gov.br/qrcode?p=1|2|3";
  DesenharQRCodeEmBitmap(qr, texto, 10, 20, 150, 137);
  const barcode::Symbol s = barcode::Encode(barcode::Symbology::QRCode, texto);
  const double modulo = qr.Width / s.Columns;
  EXPECT_NEAR(modulo, 137.0 / (s.Columns + 2), 1e-9);
  EXPECT_NEAR(qr.Top - 20, modulo, 1e-9);
  EXPECT_NEAR(qr.Left - 10, (150 - qr.Width) / 2, 1e-9);
  EXPECT_EQ(qr.Caption, texto);
  DesenharQRCodeEmBitmap(qr, "", 10, 20, 150, 137);
  EXPECT_EQ(qr.Caption, "");
}

TEST(TOrvoNFeDANFCeFortesFr, ConsultationAddressFallsBackAndShrinksNoFurtherThanFivePoints) {
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFCeFortes danfce;
  componente.SetDANFE(&danfce);
  nfe::TNFe nota = NFCeDeTeste();
  nota.infNFeSupl.urlChave = "";
  auto form = Preparado(danfce, nota);
  const std::string esperado = componente.GetURLConsultaNFCe(nota.Ide.cUF, nota.Ide.tpAmb, nota.infNFe.Versao);
  ASSERT_FALSE(esperado.empty());
  EXPECT_EQ(form->Texto("lURLConsulta"), esperado);

  const struct {
    const char* name;
    std::string url;
    bool encolhe;
  } cases[] = {
      {"short", "https://nfce.sp.gov.br", false},
      {"long", "https://" + std::string(120, 'x') + ".fazenda.sp.gov.br/consulta", true},
  };
  for (const auto& c : cases) {
    nota.infNFeSupl.urlChave = c.url;
    auto f = Preparado(danfce, nota);
    const auto& url = *static_cast<report::Memo*>(f->Controle("lURLConsulta"));
    EXPECT_EQ(url.Lines, c.url) << c.name;
    EXPECT_DOUBLE_EQ(url.Font.Size, c.encolhe ? 5 : 13 * 0.75) << c.name;
    auto cancelamento = Preparado(danfce, nota, true, true);
    const auto& canc = *static_cast<report::Memo*>(cancelamento->Controle("lTitConsulteChaveCanc"));
    EXPECT_GE(canc.Font.Size, 5) << c.name;
    if (c.encolhe) {
      EXPECT_DOUBLE_EQ(canc.Font.Size, 5) << c.name;
    }
  }
}

TEST(TOrvoNFeDANFCeFortes, SummaryReceiptHasNoLegendNorItemLines) {
  nfe::TNFe nota = NFCeDeTeste(2);
  nota.Det[0]->Prod.xProd = "PRODUTO UNICO DE TESTE";
  nota.Det[0]->Prod.vDesc = rtl::Currency(1);
  const struct {
    const char* name;
    bool resumido;
    bool imprimeItens;
    bool itens;
  } cases[] = {
      {"sale", false, true, true},
      {"summary", true, true, false},
      {"items off", false, false, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    TOrvoNFeDANFCeFortes danfce;
    danfce.ImprimeItens = c.imprimeItens;
    std::string bytes;
    if (c.resumido)
      danfce.ImprimirDANFEResumidoPDF(bytes, &nota);
    else
      danfce.ImprimirDANFEPDF(bytes, &nota);
    orvo::testing::WriteFileBytes(dir / "r.pdf", bytes);
    const std::string texto = PageText(dir / "r.pdf", 1);
    for (const char* sempre : {"EMPRESA DE TESTE LTDA", "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA",
                               "QTD. TOTAL DE ITENS", "002", "VALOR TOTAL R$", "FORMA DE PAGAMENTO", "Dinheiro",
                               "Consulte pela Chave de Acesso em", "NFC-e nº 000001234 Série 007"})
      EXPECT_NE(texto.find(sempre), std::string::npos) << c.name << ": " << sempre << "\n" << texto;
    for (const char* item : {"Descrição", "PRODUTO UNICO DE TESTE", "Valor Líquido"})
      EXPECT_EQ(texto.find(item) != std::string::npos, c.itens) << c.name << ": " << item << "\n" << texto;
  }
}

TEST(TOrvoNFeDANFCeFortesFr, StatusOfTheDocument) {
  const struct {
    const char* name;
    TOrvoTipoEmissao tpEmis;
    TOrvoTipoAmbiente tpAmb;
    bool protocolo;
    bool viaConsumidor;
    const char* chave;         // nullptr: the key in groups of four
    const char* contingencia;  // lines of the grey band; nullptr: not printed
    const char* via;
  } cases[] = {
      {"authorised", TOrvoTipoEmissao::teNormal, TOrvoTipoAmbiente::taProducao, true, false, nullptr, nullptr, ""},
      {"never sent", TOrvoTipoEmissao::teNormal, TOrvoTipoAmbiente::taProducao, false, false,
       "NFC-E NÃO ENVIADA PARA SEFAZ", nullptr, " Via Empresa"},
      {"contingency without protocol", TOrvoTipoEmissao::teOffLine, TOrvoTipoAmbiente::taProducao, false, true, nullptr,
       "EMITIDA EM CONTINGÊNCIA\nPendente de Autorização", " Via Consumidor"},
      {"contingency authorised", TOrvoTipoEmissao::teOffLine, TOrvoTipoAmbiente::taProducao, true, true, nullptr, "", ""},
      {"homologation", TOrvoTipoEmissao::teNormal, TOrvoTipoAmbiente::taHomologacao, true, false, nullptr,
       "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\nSEM VALOR FISCAL", ""},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NFCeDeTeste();
    nota.Ide.tpEmis = c.tpEmis;
    nota.Ide.tpAmb = c.tpAmb;
    if (!c.protocolo) {
      nota.procNFe.cStat = 0;
      nota.procNFe.nProt = "";
    }
    TOrvoNFeDANFCeFortes danfce;
    danfce.ViaConsumidor = c.viaConsumidor;
    auto form = Preparado(danfce, nota);
    EXPECT_EQ(form->Texto("lChaveDeAcesso"), c.chave ? c.chave : "3524 0511 2223 3300 0181 6500 7000 0012 3411 2345 6780")
        << c.name;
    EXPECT_EQ(static_cast<report::Memo*>(form->Controle("lChaveDeAcesso"))->Font.Color,
              c.chave ? report::clRed : report::clBlack)
        << c.name;
    EXPECT_EQ(form->rlbMsgContingencia->PrintedHeight() > 0, c.contingencia != nullptr) << c.name;
    if (c.contingencia) {
      EXPECT_EQ(form->Texto("lMsgContingencia"), c.contingencia) << c.name;
    }
    EXPECT_EQ(form->Texto("lNumeroSerie"), std::string("NFC-e nº 000001234 Série 007 06/05/2024 10:20:30") + c.via)
        << c.name;
    EXPECT_EQ(form->Controle("lProtocolo")->Visible, c.protocolo) << c.name;
    if (c.protocolo) {
      EXPECT_EQ(form->Texto("lProtocolo"), "Protocolo de Autorização: 135240000000001") << c.name;
      EXPECT_EQ(form->Texto("lDataAutorizacao"), "Data de Autorização 06/05/2024 10:21:00") << c.name;
    }
    const bool pendente = c.tpEmis != TOrvoTipoEmissao::teNormal && !c.protocolo;
    EXPECT_EQ(form->Controle("lContingencia")->Visible, pendente) << c.name;
    if (pendente) {
      EXPECT_EQ(form->Texto("lContingencia"), "EMITIDA EM CONTINGÊNCIA\nPendente de Autorização");
    }
    const bool homologacao = c.tpAmb == TOrvoTipoAmbiente::taHomologacao;
    EXPECT_EQ(form->Texto("lMensagemFiscal"), homologacao ? "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\nSEM VALOR FISCAL" : "")
        << c.name;
  }
}

// The never-sent notice is drawn in red where the key would be.
TEST(TOrvoNFeDANFCeFortesFr, NeverSentNoticeIsRed) {
  nfe::TNFe nota = NFCeDeTeste();
  nota.procNFe.cStat = 0;
  nota.procNFe.nProt = "";
  TOrvoNFeDANFCeFortes danfce;
  TempDir dir;
  const std::string pdf = Pdf(danfce, nota, dir);
  EXPECT_NE(PageText(pdf, 1).find("NFC-E NÃO ENVIADA PARA SEFAZ"), std::string::npos);
  RunCommand("pdftoppm -r 150 -png '" + pdf + "' '" + (dir / "p").string() + "'");
  const auto png = report::Bitmap::FromFile(dir / "p-1.png");
  int vermelhos = 0;
  for (int y = 0; y < png->Height(); ++y)
    for (int x = 0; x < png->Width(); ++x) {
      const uint32_t c = report::testing::PixelAt(*png, x, y);
      if ((c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80) ++vermelhos;
    }
  EXPECT_GT(vermelhos, 50);
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "135240000000001";
  RunCommand("pdftoppm -r 150 -png '" + Pdf(danfce, nota, dir) + "' '" + (dir / "q").string() + "'");
  const auto autorizada = report::Bitmap::FromFile(dir / "q-1.png");
  for (int y = 0; y < autorizada->Height(); ++y)
    for (int x = 0; x < autorizada->Width(); ++x) {
      const uint32_t c = report::testing::PixelAt(*autorizada, x, y);
      ASSERT_FALSE((c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80) << "red at " << x << "," << y;
    }
}

TEST(TOrvoNFeDANFCeFortesFr, ItemAdjustmentLines) {
  const struct {
    const char* name;
    double desconto, frete, seguro, outro;
    double alturaDesconto;  // 0: not printed
    const char* liquidoDesconto;
    double alturaFrete;
    const char* liquidoFrete;
    const char* outros;  // nullptr: not printed
    const char* liquidoOutros;
  } cases[] = {
      {"discount alone", 1.5, 0, 0, 0, 24, "8,50", 0, nullptr, nullptr, nullptr},
      {"discount and freight", 1.5, 2, 0, 0, 12, nullptr, 24, "10,50", nullptr, nullptr},
      {"freight and insurance", 0, 2, 0.5, 0, 0, nullptr, 12, nullptr, "+0,50", "12,50"},
      {"all", 1, 2, 0.25, 0.75, 12, nullptr, 12, nullptr, "+1,00", "12,00"},
      {"none", 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NFCeDeTeste();
    nfe::TProd& prod = nota.Det[0]->Prod;
    prod.vDesc = c.desconto, prod.vFrete = c.frete, prod.vSeg = c.seguro, prod.vOutro = c.outro;
    TOrvoNFeDANFCeFortes danfce;
    auto form = Preparado(danfce, nota);
    EXPECT_DOUBLE_EQ(form->rlbDescItem->PrintedHeight(), c.alturaDesconto) << c.name;
    if (c.alturaDesconto > 0) {
      EXPECT_EQ(form->Texto("lDesconto"), foundation::FormatarNumeroBrasil(c.desconto, "-,0.00")) << c.name;
      EXPECT_EQ(form->Controle("lDescValLiq")->Visible, c.liquidoDesconto != nullptr) << c.name;
      if (c.liquidoDesconto) {
        EXPECT_EQ(form->Texto("lDescValLiq"), c.liquidoDesconto) << c.name;
      }
    }
    EXPECT_DOUBLE_EQ(form->rlbFreteItem->PrintedHeight(), c.alturaFrete) << c.name;
    if (c.alturaFrete > 0) {
      EXPECT_EQ(form->Texto("lFreteItem"), "+2,00") << c.name;
      EXPECT_EQ(form->Controle("lFreteItemValLiq")->Visible, c.liquidoFrete != nullptr) << c.name;
      if (c.liquidoFrete) {
        EXPECT_EQ(form->Texto("lFreteItemValLiq"), c.liquidoFrete) << c.name;
      }
    }
    EXPECT_EQ(form->rlbOutroItem->PrintedHeight() > 0, c.outros != nullptr) << c.name;
    if (c.outros) {
      EXPECT_EQ(form->Texto("lOutro"), c.outros) << c.name;
      EXPECT_EQ(form->Texto("lOutroValLiq"), c.liquidoOutros) << c.name;
    }
    // Without the per-item setting none of the three prints.
    danfce.ImprimeDescAcrescItem = false;
    auto sem = Preparado(danfce, nota);
    EXPECT_EQ(sem->rlbDescItem->PrintedHeight() + sem->rlbFreteItem->PrintedHeight() +
                  sem->rlbOutroItem->PrintedHeight(),
              0.0)
        << c.name;
  }
}

// The item's quantity keeps every decimal the document gives it: the receipt's decimals set the
// least it shows, never round away part of what was sold.
TEST(TOrvoNFeDANFCeFortesFr, QuantityWithTheDocumentsOwnDecimals) {
  const struct {
    double quantidade;
    int casas;
    const char* texto;
  } cases[] = {
      {11.002, 2, "11,002"}, {11.002, 4, "11,0020"}, {1.5, 2, "1,50"},
      {2.1234, 2, "2,1234"}, {1234.5, 2, "1.234,50"},
  };
  for (const auto& c : cases) {
    nfe::TNFe nota = NFCeDeTeste();
    nota.Det[0]->Prod.qCom = c.quantidade;
    TOrvoNFeDANFCeFortes danfce;
    danfce.CasasDecimais().SetqCom(c.casas);
    auto form = Preparado(danfce, nota);
    const std::string linhas = form->Texto("mLinhaItem") + "\n" + form->Texto("mLinhaTotalItem");
    EXPECT_NE(linhas.find(c.texto), std::string::npos) << c.quantidade << " with " << c.casas << ": " << linhas;
  }
}

TEST(TOrvoNFeDANFCeFortesFr, TotalsAndChange) {
  const struct {
    const char* name;
    double desconto, frete, seguro, outro;
    double trocoNota, trocoComponente;
    bool aPagar;
    const char* troco;  // nullptr: not printed
  } cases[] = {
      {"plain sale", 0, 0, 0, 0, 0, 0, false, nullptr},
      {"discount", 1, 0, 0, 0, 0, 0, true, nullptr},
      {"freight", 0, 2, 0, 0, 0, 0, true, nullptr},
      {"insurance", 0, 0, 1, 0, 0, 0, true, nullptr},
      {"change of the component", 0, 0, 0, 0, 0, 2.5, false, "2,50"},
      {"change of the document wins", 0, 0, 0, 0, 1.25, 2.5, false, "1,25"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    nfe::TNFe nota = NFCeDeTeste();
    nfe::TICMSTot& tot = nota.Total.ICMSTot;
    tot.vDesc = c.desconto, tot.vFrete = c.frete, tot.vSeg = c.seguro, tot.vOutro = c.outro;
    tot.vNF = tot.vProd - tot.vDesc + tot.vFrete + tot.vSeg + tot.vOutro;
    nota.pag.vTroco = c.trocoNota;
    TOrvoNFeDANFCeFortes danfce;
    danfce.vTroco = c.trocoComponente;
    const std::string texto = PageText(Pdf(danfce, nota, dir), 1);
    EXPECT_EQ(texto.find("VALOR A PAGAR R$") != std::string::npos, c.aPagar) << c.name << "\n" << texto;
    EXPECT_EQ(texto.find("Troco R$") != std::string::npos, c.troco != nullptr) << c.name;
    if (c.troco) {
      EXPECT_TRUE(std::regex_search(texto, std::regex(std::string("Troco R\\$ +") + c.troco))) << c.name << texto;
    }
    auto form = Preparado(danfce, nota);
    EXPECT_EQ(form->rlbTotalDesconto->PrintedHeight() > 0, c.desconto > 0) << c.name;
    if (c.desconto > 0) {
      EXPECT_EQ(form->Texto("lTotalDesconto"), "-1,00");
    }
    EXPECT_EQ(form->rlbTotalFrete->PrintedHeight() > 0, c.frete > 0) << c.name;
    if (c.frete > 0) {
      EXPECT_EQ(form->Texto("lTotalFrete"), "+2,00");
    }
    EXPECT_EQ(form->rlbTotalAcrescimo->PrintedHeight() > 0, c.seguro + c.outro > 0) << c.name;
    EXPECT_EQ(form->Texto("lQtdTotalItensVal"), "001");
    EXPECT_EQ(form->Texto("lTotal"), "10,00");
  }
}

TEST(TOrvoNFeDANFCeFortesFr, Consumer) {
  const struct {
    const char* name;
    const char* documento;
    const char* estrangeiro;
    const char* nome;
    const char* venda;
    bool nomeVisivel;
    const char* cancelamento;
  } cases[] = {
      {"CPF", "12345678909", "", "CLIENTE", "CONSUMIDOR CPF: 123.456.789-09", true,
       "CONSUMIDOR CPF: 123.456.789-09 CLIENTE"},
      {"CNPJ", "11222333000181", "", "LOJA", "CONSUMIDOR CNPJ: 11.222.333/0001-81", true,
       "CONSUMIDOR CNPJ: 11.222.333/0001-81 LOJA"},
      {"foreign", "", "AB123456", "JOHN", "CONSUMIDOR Id. Estrangeiro: AB123456", true,
       "CONSUMIDOR ID Estrangeiro: AB123456 JOHN"},
      {"CPF without name", "12345678909", "", " ", "CONSUMIDOR CPF: 123.456.789-09", false,
       "CONSUMIDOR CPF: 123.456.789-09  "},
      {"none", "", "", "", "CONSUMIDOR NÃO IDENTIFICADO", false, "CONSUMIDOR NÃO IDENTIFICADO"},
  };
  for (bool lateral : {false, true}) {
    for (const auto& c : cases) {
      nfe::TNFe nota = NFCeDeTeste();
      nota.Dest.CNPJCPF = c.documento;
      nota.Dest.idEstrangeiro = c.estrangeiro;
      nota.Dest.xNome = c.nome;
      TOrvoNFeDANFCeFortes danfce;
      danfce.ImprimeQRCodeLateral = lateral;
      const std::string s = lateral ? "1" : "";
      auto form = Preparado(danfce, nota);
      EXPECT_EQ(form->Texto("lConsumidor" + s), c.venda) << c.name;
      EXPECT_EQ(form->Controle("lNomeConsumidor" + s)->Visible, c.nomeVisivel) << c.name;
      EXPECT_EQ(form->Texto("lEnderecoConsumidor" + s), "AVENIDA BRASIL 2000  JARDIM SAO PAULO") << c.name;
      EXPECT_EQ(form->rlbQRLateral->PrintedHeight() > 0, lateral) << c.name;
      EXPECT_EQ(form->rlbConsumidor->PrintedHeight() > 0, !lateral) << c.name;
      if (!lateral) {
        EXPECT_EQ(Preparado(danfce, nota, true, true)->Texto("lCPF_CNPJ_ID_Canc"), c.cancelamento) << c.name;
      }
    }
  }
}

TEST(TOrvoNFeDANFCeFortesFr, LateralBandIsAsTallAsItsTextsButNotLessThanTheCode) {
  nfe::TNFe nota = NFCeDeTeste();
  TOrvoNFeDANFCeFortes danfce;
  danfce.ImprimeQRCodeLateral = true;
  danfce.LarguraBobina = 227;
  auto form = Preparado(danfce, nota);
  double textos = 0;
  for (const char* nome : {"lConsumidor1", "lNomeConsumidor1", "lEnderecoConsumidor1", "lNumeroSerie1", "lProtocolo1",
                           "lDataAutorizacao1", "lMensagemFiscal1", "lContingencia1"})
    if (form->Controle(nome)->Visible) textos += form->Controle(nome)->Height;
  EXPECT_DOUBLE_EQ(form->rlbQRLateral->PrintedHeight(), std::max(textos, 120.0));
  EXPECT_EQ(form->Texto("lNumeroSerie1"), "NFC-e nº 000001234 \nSérie 007 \n06/05/2024 10:20:30\n");
}

TEST(TOrvoNFeDANFCeFortesFr, FooterTaxesObservationsAndDelivery) {
  nfe::TNFe nota = NFCeDeTeste();
  nota.Total.ICMSTot.vTotTrib = rtl::Currency(3.21);
  nota.InfAdic.infCpl = "PRIMEIRA|SEGUNDA";
  nfe::TobsContCollectionItem& obs = *nota.InfAdic.obsCont.New();
  obs.xCampo = "Vendedor";
  obs.xTexto = "ANA";
  nota.Entrega.xNome = "DESTINO";
  nota.Entrega.xLgr = "RUA B";
  nota.Entrega.nro = "5";
  nota.Entrega.xMun = "SAO PAULO";
  nota.Entrega.UF = "SP";
  const struct {
    const char* name;
    nfe::TqzdTributos tributos;
    double fed, est, mun;
    bool infContr;
    const char* lei;
    const char* observacoes;
  } cases[] = {
      {"total", nfe::TqzdTributos::trbNormal, 0, 0, 0, true, "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 3,21",
       "Vendedor: ANA\nPRIMEIRA\nSEGUNDA\nINFORMAÇÕES SOBRE A ENTREGA\nDESTINO\nRUA B 5   SAO PAULO SP"},
      {"separately", nfe::TqzdTributos::trbSeparadamente, 1, 2, 0.5, false,
       "Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,50 Federal R$ 1,00 Estadual R$ 2,00 Municipal R$ 0,50",
       "PRIMEIRA\nSEGUNDA\nINFORMAÇÕES SOBRE A ENTREGA\nDESTINO\nRUA B 5   SAO PAULO SP"},
      {"separately without values", nfe::TqzdTributos::trbSeparadamente, 0, 0, 0, false,
       "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 3,21",
       "PRIMEIRA\nSEGUNDA\nINFORMAÇÕES SOBRE A ENTREGA\nDESTINO\nRUA B 5   SAO PAULO SP"},
      {"none", nfe::TqzdTributos::trbNenhum, 1, 1, 1, false, "",
       "PRIMEIRA\nSEGUNDA\nINFORMAÇÕES SOBRE A ENTREGA\nDESTINO\nRUA B 5   SAO PAULO SP"},
  };
  for (const auto& c : cases) {
    TOrvoNFeDANFCeFortes danfce;
    danfce.ImprimeTributos = c.tributos;
    danfce.vTribFed = c.fed, danfce.vTribEst = c.est, danfce.vTribMun = c.mun;
    danfce.ImprimeInfContr = c.infContr;
    auto form = Preparado(danfce, nota);
    EXPECT_EQ(form->Texto("lTitLei12741"), c.lei) << c.name;
    EXPECT_EQ(form->Controle("lTitLei12741")->Visible, *c.lei != '\0') << c.name;
    EXPECT_EQ(form->Texto("lObservacoes"), c.observacoes) << c.name;
    EXPECT_EQ(form->Texto("lSistema"), danfce.Sistema + "        ") << c.name;
  }
  TOrvoNFeDANFCeFortes semSistema;
  semSistema.Sistema = "";
  EXPECT_EQ(Preparado(semSistema, nota)->Texto("lSistema"), "Projeto Orvo  ");
  EXPECT_EQ(Preparado(semSistema, nota, true, true)->Texto("lSistemaCanc"), "Projeto Orvo");
}

TEST(TOrvoNFeDANFCeFortesFr, IssuerHeader) {
  nfe::TNFe nota = NFCeDeTeste();
  nota.Emit.xFant = "LOJA DE TESTE";
  nota.Emit.EnderEmit.xCpl = "LOJA 2";
  nota.Emit.EnderEmit.fone = "1133334444";
  const struct {
    const char* name;
    bool nomeFantasia;
    bool formatar;
    const char* numero;
  } cases[] = {{"trade name, formatted", true, true, "000001234"}, {"plain", false, false, "1234"}};
  for (const auto& c : cases) {
    TOrvoNFeDANFCeFortes danfce;
    danfce.ImprimeNomeFantasia = c.nomeFantasia;
    danfce.FormatarNumeroDocumento = c.formatar;
    auto form = Preparado(danfce, nota);
    EXPECT_EQ(form->Controle("lNomeFantasia")->Visible, c.nomeFantasia) << c.name;
    EXPECT_EQ(form->Texto("lRazaoSocial"), "CNPJ: 11.222.333/0001-81 EMPRESA DE TESTE LTDA") << c.name;
    EXPECT_EQ(form->Texto("lEndereco"),
              "RUA DAS FLORES, 100 LOJA 2 CENTRO - SAO PAULO - SP 01001-000 Fone: (11)3333-4444 I.E.: 110.042.490.114")
        << c.name;
    EXPECT_EQ(form->Controle("pLogo")->Visible, false) << c.name;
    EXPECT_NE(form->Texto("lNumeroSerie").find(std::string("NFC-e nº ") + c.numero + " Série 007"), std::string::npos)
        << c.name;
  }
}

TEST(TOrvoNFeDANFCeFortesFr, LogoOnTopOrBesideTheIssuer) {
  const nfe::TNFe nota = NFCeDeTeste();
  const struct {
    const char* name;
    bool lateral;
    double clicheEsquerda, clicheTopo;
    report::Alignment alinhamento;
  } cases[] = {
      {"on top", false, 0, 50, report::Alignment::Center},
      {"beside", true, 77, 0, report::Alignment::Left},
  };
  for (const auto& c : cases) {
    TOrvoNFeDANFCeFortes danfce;
    danfce.Logo = testing::PngBytes();
    danfce.ImprimeLogoLateral = c.lateral;
    auto form = Preparado(danfce, nota);
    const report::Element& logo = *form->Controle("pLogo");
    const report::Element& cliche = *form->Controle("pCliche");
    EXPECT_TRUE(logo.Visible) << c.name;
    EXPECT_DOUBLE_EQ(cliche.Left, c.clicheEsquerda) << c.name;
    EXPECT_DOUBLE_EQ(cliche.Top, c.clicheTopo) << c.name;
    EXPECT_DOUBLE_EQ(cliche.Left + cliche.Width, form->rlbDadosCliche->Width()) << c.name;
    EXPECT_EQ(static_cast<report::Memo*>(form->Controle("lRazaoSocial"))->Alignment, c.alinhamento) << c.name;
    EXPECT_GE(form->rlbDadosCliche->PrintedHeight(), 50) << c.name;
    EXPECT_GT(testing::PixelsDoLogo(form->rlVenda.Prepare().PageToPng(0, 96)), 500u) << c.name << ": the logo is printed";
  }
}

// With its own scale the form's texts grow by NovaEscala / 96.
TEST(TOrvoNFeDANFCeFortes, ScaleOfTheForm) {
  const nfe::TNFe nota = NFCeDeTeste();
  TOrvoNFeDANFCeFortes danfce;
  auto normal = Preparado(danfce, nota);
  danfce.AlterarEscalaPadrao = true;
  danfce.NovaEscala = 120;
  auto escalado = Preparado(danfce, nota);
  for (const char* nome : {"lRazaoSocial", "mLinhaItem", "lConsumidor"})
    EXPECT_DOUBLE_EQ(static_cast<report::Memo*>(escalado->Controle(nome))->Font.Size,
                     static_cast<report::Memo*>(normal->Controle(nome))->Font.Size * 1.25)
        << nome;
}

TEST(TOrvoNFeDANFCeFortes, CancellationReceipt) {
  nfe::TNFe nota = NFCeDeTeste();
  nota.InfAdic.infCpl = "OBS|DO CONTRIBUINTE";
  nota.Emit.IM = "998877";
  TempDir dir;
  TOrvoNFeDANFCeFortes danfce;
  danfce.SetPathPDF(dir.path().string());
  danfce.ImprimirEVENTOPDF(&nota);
  const std::filesystem::path pdf = dir / (std::string(kChave) + "-nfe.pdf");
  ASSERT_EQ(danfce.ArquivoPDF(), pdf.string());
  const std::string texto = PageText(pdf, 1);
  for (const char* esperado :
       {"DANFE NFC-e - Documento Auxiliar", "da Nota Fiscal Eletrônica para Consumidor Final", "DOCUMENTO CANCELADO",
        "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE", "DO CONTRIBUINTE", "CNPJ:11222333000181 IE:110042490114 IM:998877",
        "Número 000001234 - Série 007", "Emissão 06/05/2024 10:20:30 - Via Estabelecimento", "CHAVE DE ACESSO",
        "3524 0511 2223 3300 0181 6500 7000 0012 3411 2345 6780", "Consulta via leitor de QR Code",
        "Protocolo de Autorização: 135240000000001 06/05/2024"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("VALOR TOTAL"), std::string::npos) << texto;
  EXPECT_EQ(SemQuebraFinal(DecodificarQR(pdf.string(), dir)), nota.infNFeSupl.qrCode);

  // The sale's PDF takes the same name; the cancelled flag adds its line.
  danfce.ImprimirDANFEPDF(&nota);
  EXPECT_EQ(danfce.ArquivoPDF(), pdf.string());
  danfce.Cancelada = true;
  danfce.ViaConsumidor = true;
  auto form = Preparado(danfce, nota, true, true);
  EXPECT_EQ(form->Texto("lProtocoloCanc"), "Protocolo de Autorização: 135240000000001 06/05/2024 10:21:00");
  EXPECT_EQ(form->Texto("lCanceladaCanc"), "NFC-e CANCELADA");
  EXPECT_EQ(form->Texto("lEmissaoViaCanc"), "Emissão 06/05/2024 10:20:30 - Via Consumidor");
  EXPECT_EQ(form->rlbSeparadorCanc->PrintedHeight(), 0.0) << "never in the summary layout";
  nota.procNFe.cStat = 0;
  nota.Ide.tpEmis = TOrvoTipoEmissao::teOffLine;
  form = Preparado(danfce, nota, true, true);
  EXPECT_EQ(form->Texto("lChaveDeAcessoCanc"), "NFC-E NÃO ENVIADA PARA SEFAZ");
  EXPECT_EQ(form->Texto("lMensagemFiscalCanc"), "EMITIDA EM CONTINGÊNCIA");
  nota.Ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  form = Preparado(danfce, nota, true, true);
  EXPECT_EQ(form->Texto("lMensagemFiscalCanc"), "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

TEST(TOrvoNFeDANFCeFortes, PrintJobsAndPreview) {
  report::RecordingPrintSink sink;
  sink.Queues = {"bobina"};
  report::ScopedPrintSink scoped(sink);
  TempDir dir;
  const std::filesystem::path anterior = report::PreviewFolder();
  report::SetPreviewFolder(dir / "visualizar");
  const nfe::TNFe nota = NFCeDeTeste(2);
  const std::string digitos = kChave;
  const struct {
    const char* name;
    void (TOrvoNFeDANFCeFortes::*operacao)(const nfe::TNFe*);
    const char* nomeDocumento;
    std::string titulo;
  } cases[] = {
      {"sale", &TOrvoNFeDANFCeFortes::ImprimirDANFE, "", digitos + "-nfe.xml"},
      {"summary", &TOrvoNFeDANFCeFortes::ImprimirDANFEResumido, "", digitos + "-nfe.xml"},
      {"cancelled", &TOrvoNFeDANFCeFortes::ImprimirDANFECancelado, "", digitos + "-cancelado-nfe.xml"},
      {"event", &TOrvoNFeDANFCeFortes::ImprimirEVENTO, "", digitos + "-cancelado-nfe.xml"},
      {"named", &TOrvoNFeDANFCeFortes::ImprimirDANFECancelado, "cupom.pdf", "cupom.pdf"},
  };
  for (const auto& c : cases) {
    sink.Jobs.clear();
    TOrvoNFeDANFCeFortes danfce;
    danfce.MostraPreview = false;
    danfce.SetNomeDocumento(c.nomeDocumento);
    (danfce.*c.operacao)(&nota);
    ASSERT_EQ(sink.Jobs.size(), 1u) << c.name;
    EXPECT_EQ(sink.Jobs[0].Title, c.titulo) << c.name;
    EXPECT_EQ(sink.Jobs[0].Queue, "bobina") << c.name;
    EXPECT_EQ(sink.Jobs[0].Pages, 1) << c.name;
  }
  sink.Jobs.clear();
  TOrvoNFeDANFCeFortes danfce;
  danfce.MostraPreview = true;
  danfce.ImprimirDANFE(&nota);
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "visualizar" / (digitos + "-nfe.xml.pdf")));
  report::SetPreviewFolder(anterior);
}

TEST(TOrvoNFeDANFCeFortes, DocumentChoiceAndFailures) {
  TOrvoNFeDANFCeFortes solto;
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirDANFE(); }), "Componente OrvoNFe não atribuído");
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirDANFEPDF(); }), "Componente OrvoNFe não atribuído");
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirINUTILIZACAO(); }),
            "ImprimirINUTILIZACAO não implementado em: TOrvoNFeDANFCeFortes");
  EXPECT_EQ(ExceptionMessage([&] { solto.ImprimirINUTILIZACAOPDF(); }),
            "ImprimirINUTILIZACAOPDF não implementado em: TOrvoNFeDANFCeFortes");

  // Without a document: the first of the list for a print, every one for the PDF files.
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFCeFortes danfce;
  componente.SetDANFE(&danfce);
  EXPECT_FALSE(ExceptionMessage([&] { danfce.ImprimirDANFE(); }).empty()) << "an empty list has no first document";
  TempDir dir;
  danfce.SetPathPDF(dir.path().string());
  nfe::TNFe primeira = NFCeDeTeste();
  nfe::TNFe segunda = NFCeDeTeste();
  segunda.infNFe.ID = "NFe35240511222333000181650070000012351123456781";
  segunda.Ide.nNF = 1235;
  componente.NotasFiscais().Add()->NFe() = primeira;
  componente.NotasFiscais().Add()->NFe() = segunda;
  danfce.ImprimirDANFEPDF();
  const std::filesystem::path a = dir / (std::string(kChave) + "-nfe.pdf");
  const std::filesystem::path b = dir / "35240511222333000181650070000012351123456781-nfe.pdf";
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_EQ(danfce.ArquivoPDF(), b.string());
  EXPECT_EQ(danfce.IndexImpressaoIndividual(), 0);
  EXPECT_NE(PageText(b, 1).find("NFC-e nº 000001235"), std::string::npos);

  report::RecordingPrintSink sink;
  sink.Queues = {"bobina"};
  report::ScopedPrintSink scoped(sink);
  danfce.MostraPreview = false;
  danfce.ImprimirDANFE();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Title, std::string(kChave) + "-nfe.xml") << "only the first document prints";
}

}  // namespace
}  // namespace orvo::reports
