// sat/reports/sat_extrato_fortes_test.cpp — the CF-e receipt: its link with the SAT component,
// the consumer-app message and QR content, the texts of each receipt as poppler reads them from
// the PDF, the barcodes and QR codes as zbar decodes them at 300 dpi, the item lines against the
// roll's width, and every output (stream, PDF and HTML files, printer, preview).
#include "sat/reports/sat_extrato_fortes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "sat/cfe_teste.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/reports/sat_extrato_fortes_fr.h"
#include "sat/reports/sat_extrato_test_support.h"
#include "sat/sat.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;
using report::testing::RunCommand;

using teste::kChaveCanc;
using teste::kChaveVenda;
using teste::kTituloVenda;

TCFe Venda() { return teste::VendaDeTeste(); }

// The sale in production to a buyer with CNPJ and name, total 1234.50.
TCFe VendaProducao() {
  TCFe cfe = Venda();
  cfe.ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  cfe.Dest.CNPJCPF = "12345678000195";
  cfe.Total.vCFe = 1234.5;
  cfe.ide.assinaturaQRCODE = "QRsigABC123";
  return cfe;
}

// Whitespace runs (line breaks included) as one blank: texts that wrap in a band read whole.
std::string Normalizado(const std::string& texto) {
  return std::regex_replace(texto, std::regex(R"(\s+)"), " ");
}

std::string TextoDoPdf(const std::string& pdf, const TempDir& dir) {
  WriteFileBytes(dir / "t.pdf", pdf);
  return Normalizado(RunCommand("pdftotext -raw '" + (dir / "t.pdf").string() + "' -").output);
}

// The barcodes and QR codes of page 1 as zbarimg reads them at 300 dpi, sorted.
std::string Codigos(const std::string& pdf, const TempDir& dir) {
  WriteFileBytes(dir / "c.pdf", pdf);
  RunCommand("pdftoppm -r 300 -f 1 -l 1 -png '" + (dir / "c.pdf").string() + "' '" + (dir / "c").string() + "'");
  return reports::testing::CodigosDeBarras(ReadFileBytes(dir / "c-1.png"));
}

std::string Pdf(TOrvoSATExtratoFortes& extrato, const TCFe& cfe, TOrvoSATExtratoLayOut layout = TOrvoSATExtratoLayOut::lCompleto,
                const canc::TCFeCanc* cancelamento = nullptr) {
  std::string pdf;
  if (layout == TOrvoSATExtratoLayOut::lResumido)
    extrato.ImprimirExtratoResumido(pdf, &cfe);
  else if (layout == TOrvoSATExtratoLayOut::lCancelamento)
    extrato.ImprimirExtratoCancelamento(pdf, &cfe, cancelamento);
  else
    extrato.ImprimirExtrato(pdf, &cfe);
  return pdf;
}

std::string QR(const std::string& chave, const std::string& dataHora, const std::string& valor, const std::string& doc,
               const std::string& assinatura) {
  return teste::QRLido(chave, dataHora, valor, doc, assinatura);
}

// ---- Link with the SAT component, preparation ----------------------------------------------------

TEST(TOrvoSATExtratoClass, LinksBothWaysRefusesOtherComponentsAndUnlinksOnEitherDestruction) {
  TOrvoSATExtratoFortes extrato;
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { extrato.SetOrvoSAT(&outro); }), "OrvoSATExtrato.SAT deve ser do tipo TOrvoSAT");
  {
    TOrvoSAT sat;
    extrato.SetOrvoSAT(&sat);
    EXPECT_EQ(sat.Extrato(), &extrato);
    TOrvoSAT segundo;
    extrato.SetOrvoSAT(&segundo);
    EXPECT_EQ(sat.Extrato(), nullptr) << "the previous component loses its link";
    EXPECT_EQ(segundo.Extrato(), &extrato);
    extrato.SetOrvoSAT(&sat);
  }
  EXPECT_EQ(extrato.OrvoSAT(), nullptr) << "the component went";
  TOrvoSAT sat;
  {
    TOrvoSATExtratoFortes temporario;
    sat.SetExtrato(&temporario);
    EXPECT_EQ(temporario.OrvoSAT(), &sat);
  }
  EXPECT_EQ(sat.Extrato(), nullptr) << "the receipt went";
}

TEST(TOrvoSATExtratoClass, WithoutDocumentTakesTheComponentsOrFailsWithoutOne) {
  TOrvoSATExtratoClass extrato;
  EXPECT_EQ(ExceptionMessage([&] { extrato.ImprimirExtrato(); }), "Componente OrvoSAT não atribuído");
  EXPECT_EQ(ExceptionMessage([&] { extrato.ImprimirExtratoCancelamento(); }), "Componente OrvoSAT não atribuído");
  TOrvoSAT sat;
  extrato.SetOrvoSAT(&sat);
  teste::PreencherVenda(sat.CFe());
  extrato.ImprimirExtratoCancelamento();
  EXPECT_EQ(extrato.CFe, &sat.CFe());
  EXPECT_EQ(extrato.CFeCanc, &sat.CFeCanc());
  EXPECT_EQ(extrato.LayOut, TOrvoSATExtratoLayOut::lCancelamento);
  std::string stream;
  extrato.ImprimirExtratoResumido(stream);
  EXPECT_EQ(extrato.LayOut, TOrvoSATExtratoLayOut::lResumido);
  EXPECT_EQ(extrato.Stream(), &stream) << "this base only prepares: the stream is the print's";
}

// The message is filled once, by the CF-e's state; a message set beforehand stays.
TEST(TOrvoSATExtratoClass, MsgAppQRCodeByStateOnce) {
  const struct {
    int cUF;
    const char* antes;
    const char* esperado;
  } casos[] = {
      {35, "", "Consulte o QR Code pelo aplicativo  \"De olho na nota\", disponível na AppStore (Apple) e PlayStore (Android)"},
      {33, "", "Consulte o QR Code pelo aplicativo  \"Sua Nota Tem Valor\", disponível na AppStore (Apple) e PlayStore (Android)"},
      {35, "Baixe o app da loja", "Baixe o app da loja"},
  };
  for (const auto& c : casos) {
    TOrvoSATExtratoClass extrato;
    extrato.MsgAppQRCode = c.antes;
    TCFe cfe = Venda();
    cfe.ide.cUF = c.cUF;
    extrato.ImprimirExtrato(&cfe);
    EXPECT_EQ(extrato.MsgAppQRCode, c.esperado) << c.cUF;
    cfe.ide.cUF = c.cUF == 35 ? 33 : 35;
    extrato.ImprimirExtrato(&cfe);
    EXPECT_EQ(extrato.MsgAppQRCode, c.esperado) << "filled by an earlier print, it stays";
  }
}

TEST(TOrvoSATExtratoClass, QRCodeContentAndPdfFolder) {
  const rtl::TDateTime quando = rtl::EncodeDateTime(2024, 5, 3, 14, 30, 15, 0);
  const struct {
    double valor;
    const char* doc;
    const char* esperado;
  } casos[] = {
      {10.5, "", "35240511222333000181599000040190000123456781|20240503143015|10.50||sig"},
      {1234.5, " 12345678000195 ", "35240511222333000181599000040190000123456781|20240503143015|1234.50|12345678000195|sig"},
      {0.005, "12345678909", "35240511222333000181599000040190000123456781|20240503143015|0.01|12345678909|sig"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TOrvoSATExtratoClass::CalcularConteudoQRCode(kChaveVenda, quando, c.valor, c.doc, "sig"), c.esperado);

  TOrvoSATExtratoClass extrato;
  EXPECT_EQ(extrato.MontarPastaPDF("/dados/pdf"), "/dados/pdf/SAT");
  EXPECT_EQ(extrato.MontarPastaPDF("/dados/pdf/"), "/dados/pdf/SAT");
  extrato.SetPathPDF("/dados/pdf");
  extrato.UsaSeparadorPathPDF = true;
  EXPECT_EQ(extrato.PathPDF(), "/dados/pdf/SAT/");
}

// The blank space at the end lengthens the roll by as many pixels.
TEST(TOrvoSATExtratoReportClass, EndSpaceLengthensTheRoll) {
  const TCFe cfe = Venda();
  double alturas[2] = {};
  for (int i : {0, 1}) {
    TOrvoSATExtratoFortes extrato;
    extrato.EspacoFinal = i * 100;
    std::string pdf;
    extrato.ImprimirExtrato(pdf, &cfe);
    alturas[i] = extrato.CriarFormulario()->rlVenda.Prepare().PageHeight(0);
  }
  EXPECT_NEAR(alturas[1] - alturas[0], 100, 0.5);
}

TEST(TOrvoSATExtratoReportClass, RollDefaults) {
  TOrvoSATExtratoFortes extrato;
  EXPECT_EQ(extrato.LarguraBobina, 302);
  EXPECT_EQ(extrato.LarguraDoPapelMM(), 80);
  EXPECT_EQ(extrato.MargemInferior, 4);
  EXPECT_EQ(extrato.MargemSuperior, 2);
  EXPECT_EQ(extrato.MargemEsquerda, 2);
  EXPECT_EQ(extrato.MargemDireita, 2);
  EXPECT_TRUE(extrato.FormularioContinuo);
  EXPECT_TRUE(extrato.ImprimeQRCodeLateral);
  EXPECT_EQ(extrato.Filtro, TOrvoSATExtratoFiltro::fiNenhum);
}

// ---- What the receipts show ----------------------------------------------------------------------

TEST(TOrvoSATExtratoFortesFr, HomologationSaleOfSimplesNacionalIssuer) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  TCFe cfe = Venda();
  cfe.Emit.cRegTrib = dfe::TRegTrib::RTSimplesNacional;
  const std::string texto = TextoDoPdf(Pdf(extrato, cfe), dir);
  EXPECT_NE(texto.find("EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT"), std::string::npos) << texto;
  EXPECT_NE(texto.find("= T E S T E ="), std::string::npos);
  EXPECT_NE(texto.find(std::string(45, '>')), std::string::npos);
  const size_t simples = texto.find("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
  ASSERT_NE(simples, std::string::npos) << texto;
  EXPECT_LT(simples, texto.find("xCampo1-xTexto1")) << "before the CF-e's own observations";
  EXPECT_NE(texto.find("Mercado Exemplo"), std::string::npos);
  EXPECT_NE(texto.find("Rua das Flores, 7"), std::string::npos);
  EXPECT_NE(texto.find("Centro - São Paulo - 01310-100"), std::string::npos) << texto;
  EXPECT_NE(texto.find("CNPJ:11222333000181 IE:111.111.111.111 IM:123123"), std::string::npos);
}

TEST(TOrvoSATExtratoFortesFr, ProductionSaleNumberBarcodesAndQRCodeBesideTheBuyer) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  extrato.Sistema = "Sistema de Caixa";
  extrato.Site = "www.loja.example";
  const TCFe cfe = VendaProducao();
  const std::string pdf = Pdf(extrato, cfe);
  if (const char* amostra = std::getenv("ORVO_AMOSTRA_EXTRATO")) WriteFileBytes(amostra, pdf);
  const std::string texto = TextoDoPdf(pdf, dir);
  EXPECT_NE(texto.find("EXTRATO N° 000012 do CUPOM FISCAL ELETRÔNICO - SAT"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("T E S T E"), std::string::npos);
  // Lateral: the masked CNPJ and the name beside the QR code, no buyer band above the items.
  EXPECT_NE(texto.find("12.345.678/0001-95 - Comprador Exemplo Ltda"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("CPF/CNPJ Consumidor"), std::string::npos);
  EXPECT_NE(texto.find("N° Série SAT 900.004.019"), std::string::npos) << texto;
  EXPECT_NE(texto.find("03/05/2024 - 14:30:15"), std::string::npos);
  EXPECT_NE(texto.find("3524 0511 2223 3300 0181 5990 0004 0190 0001 2345 6781"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Sistema de Caixa"), std::string::npos);
  EXPECT_NE(texto.find("www.loja.example"), std::string::npos);
  // Two Code 128 halves of the key and the QR content, read back without any byte before the key.
  EXPECT_EQ(Codigos(pdf, dir), "CODE-128:3524051122233300018159\nCODE-128:9000040190000123456781\n" +
                                   QR(kChaveVenda, "20240503143015", "1234.50", "12345678000195", "QRsigABC123"));
}

TEST(TOrvoSATExtratoFortesFr, BuyerBandAboveTheItemsWhenTheQRCodeIsNotLateral) {
  const struct {
    const char* doc;
    const char* nome;
    bool cpfNaoInformado;
    const char* esperado;  // nullptr: no buyer band
  } casos[] = {
      {"12.345.678/0001-95", "Comprador Exemplo Ltda",
       true, "CPF/CNPJ Consumidor: 12.345.678/0001-95 Razão Social/Nome: Comprador Exemplo Ltda"},
      {"12345678909", "", true, "CPF/CNPJ Consumidor: 123.456.789-09 #|COD|DESC"},
      {"", "", true, "CPF/CNPJ Consumidor: CONSUMIDOR NÃO IDENTIFICADO"},
      {"", "", false, nullptr},
  };
  TempDir dir;
  for (const auto& c : casos) {
    TOrvoSATExtratoFortes extrato;
    extrato.ImprimeQRCodeLateral = false;
    extrato.ImprimeCPFNaoInformado = c.cpfNaoInformado;
    TCFe cfe = Venda();
    cfe.Dest.CNPJCPF = c.doc;
    cfe.Dest.xNome = c.nome;
    const std::string texto = TextoDoPdf(Pdf(extrato, cfe), dir);
    if (c.esperado)
      EXPECT_NE(texto.find(c.esperado), std::string::npos) << c.doc << "\n" << texto;
    else
      EXPECT_EQ(texto.find("CPF/CNPJ Consumidor"), std::string::npos) << texto;
    // Serial and time above the key, the app message under the QR code.
    EXPECT_NE(texto.find("SAT N°: 900.004.019"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Consulte o QR Code pelo aplicativo \"De olho na nota\""), std::string::npos);
    EXPECT_EQ(texto.find("N° Série SAT"), std::string::npos);
  }
}

TEST(TOrvoSATExtratoFortesFr, SummarisedReceiptHasNoLegendNorItems) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  const std::string texto = TextoDoPdf(Pdf(extrato, Venda(), TOrvoSATExtratoLayOut::lResumido), dir);
  for (const char* ausente : {"#|COD|DESC", "Arroz", "Gasolina", "desconto sobre item", "Itens * Valor Aproximado"})
    EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente << "\n" << texto;
  for (const char* presente :
       {"Total Bruto de Itens 98,39", "Total de descontos / acréscimos sobre item -1,00", "Desconto sobre subtotal -1,00",
        "TOTAL R$ 196,39", "Cartão de Crédito 150,00", "Cartão de Débito 50,00", "Troco R$ 3,61", "xCampo1-xTexto1",
        "ENDEREÇO DE ENTREGA: Av. Paulista, 1000 Sala 5 Bela Vista Sao Paulo-SP", "OBSERVAÇÕES DO CONTRIBUINTE",
        "Obrigado volte sempre", "Valor aproximado dos Tributos deste Cupom", "12,34", "Projeto Orvo"})
    EXPECT_NE(texto.find(presente), std::string::npos) << presente << "\n" << texto;
}

// The laid-out sale: every text inside its box and within the roll's printable width.
std::string TextosForaDoRolo(TOrvoSATExtratoFortes& extrato, const TCFe& cfe, std::string* linhaItem = nullptr) {
  extrato.ImprimirExtrato(&cfe);  // prepares the documents (the print itself goes to the preview)
  auto form = extrato.CriarFormulario();
  const report::Document documento = form->rlVenda.Prepare();
  if (linhaItem) *linhaItem = form->Texto("mLinhaItem");
  std::string fora = reports::testing::TextosForaDaCaixa(documento, 0);
  const double direita = documento.PageWidth(0) - report::MmToUnits(extrato.MargemDireita);
  for (const report::TextRun& t : documento.TextRuns(0))
    if (t.Ink.Right > direita + 0.5) fora += t.Element + " '" + t.Text + "' past the right margin\n";
  return fora;
}

TEST(TOrvoSATExtratoFortesFr, ItemLinesKeepWithinTheRoll) {
  TempDir dir;
  report::SetPreviewFolder(dir.path());
  const std::string descricao40 = "ACHOCOLATADO EM PO INSTANTANEO LATA 400G";
  ASSERT_EQ(descricao40.size(), 40u);
  for (int largura : {302, 227}) {
    for (bool umaLinha : {true, false}) {
      TOrvoSATExtratoFortes extrato;
      extrato.LarguraBobina = largura;
      extrato.ImprimeEmUmaLinha = umaLinha;
      extrato.ImprimeQRCodeLateral = largura == 302;
      TCFe cfe = Venda();
      cfe.Det.Clear();
      TDetCollectionItem* item = cfe.Det.New();
      item->nItem = 1;
      item->Prod.cProd = "7891000055120";
      item->Prod.xProd = descricao40;
      item->Prod.uCom = "UN";
      item->Prod.qCom = 3;
      item->Prod.vUnCom = 12.99;
      item->Prod.vProd = 38.97;
      item->Imposto.vItem12741 = 4.2;
      item->infAdProd = "Lote 42;Validade 12/2025";
      std::string linha;
      EXPECT_EQ(TextosForaDoRolo(extrato, cfe, &linha), "") << largura << (umaLinha ? " one line" : " two lines");
      if (umaLinha) {
        // Forty characters do not fit beside the values: the description is printed whole on
        // the item's first line (without the additional text), the values on the next.
        EXPECT_EQ(linha.substr(0, linha.find('\n')), "7891000055120 " + descricao40) << linha;
        EXPECT_NE(linha.find("\n3 "), std::string::npos) << linha;
        EXPECT_NE(linha.find("UN X 12,99"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("Lote 42"), std::string::npos) << linha;
      } else {
        EXPECT_EQ(linha.substr(0, linha.find('\n')), "7891000055120 " + descricao40 + "-Lote 42") << linha;
        EXPECT_NE(linha.find("\nValidade 12/2025\n3"), std::string::npos) << linha;
      }
    }
  }
}

TEST(TOrvoSATExtratoFortesFr, ItemTextForms) {
  // The usable width counts "*" in the item font; the description takes what the rest leaves.
  EXPECT_EQ(LinhaItemUmaLinha("001", "  Arroz tipo 1  ", "2 UN X 21,90", 40), "001 Arroz tipo 1   2 UN X 21,90");
  EXPECT_EQ(LinhaItemUmaLinha("001", "Arroz tipo 1 pacote de cinco quilos", "2 UN X 21,90", 30), "001 Arro 2 UN X 21,90");
  EXPECT_EQ(LinhaItemUmaLinha("001", "Arroz", "2 UN X 21,90 (5,00) ", 20), "001  2 UN X 21,90 (5,00) ");
  // A description that the line cannot hold whole goes to the item's own lines instead.
  struct {
    const char* descricao;
    const char* apos;
    int colunas;
    bool cabe;
  } casos[] = {
      {"  Arroz tipo 1  ", "2 UN X 21,90", 40, true},
      {"Arroz tipo 1 pacote de cinco quilos", "2 UN X 21,90", 30, false},
      {"Arroz", "2 UN X 21,90 (5,00) ", 20, false},
      {"Arroz", "2 UN X 21,90", 31, true},
      {"Arroz", "2 UN X 21,90", 30, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(DescricaoCabeEmUmaLinha("001", c.descricao, c.apos, c.colunas), c.cabe) << c.descricao << " " << c.colunas;
  report::Font fonte;
  fonte.Name = "Courier New";
  fonte.Size = 9 * 0.75;
  const int colunas = LarguraEmCaracteres(fonte, 200);
  EXPECT_LT(report::TextWidth(fonte, std::string(colunas, '*')), 200);
  EXPECT_GE(report::TextWidth(fonte, std::string(colunas + 1, '*')), 200);
}

TEST(TOrvoSATExtratoFortesFr, ItemValuesAdjustmentsAndDeduction) {
  TempDir dir;
  TCFe cfe = Venda();
  // The service's only adjustment is its ISSQN deduction.
  cfe.Det[2]->Imposto.ISSQN.vDeducISSQN = 20;
  cfe.Det[2]->Imposto.ISSQN.vBC = 80;
  const struct {
    bool descAcresc, ean;
    std::vector<const char*> presentes, ausentes;
  } casos[] = {
      {true, false,
       {"desconto sobre item -1,00", "rateio de desconto sobre subtotal -0,50", "Dedução para ISSQN -20,00",
        "Base de cálculo ISSQN 80,00", "5,199", "X 21,90 (5,00)", "001 001 "},
       {"7891000100103"}},
      {false, true,
       {"Dedução para ISSQN -20,00", "Base de cálculo ISSQN 80,00", "001 7891000100103 ", "002 GAS "},
       {"desconto sobre item", "rateio de desconto"}},
  };
  for (const auto& c : casos) {
    TOrvoSATExtratoFortes extrato;
    extrato.ImprimeDescAcrescItem = c.descAcresc;
    extrato.ImprimeCodigoEan = c.ean;
    const std::string texto = TextoDoPdf(Pdf(extrato, cfe), dir);
    for (const char* p : c.presentes) EXPECT_NE(texto.find(p), std::string::npos) << p << "\n" << texto;
    for (const char* a : c.ausentes) EXPECT_EQ(texto.find(a), std::string::npos) << a;
  }
}

TEST(TOrvoSATExtratoFortesFr, CancellationReceiptCarriesBothDocuments) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  const TCFe cfe = VendaProducao();
  const canc::TCFeCanc canc = teste::CancelamentoDeTeste(cfe);
  const std::string pdf = Pdf(extrato, cfe, TOrvoSATExtratoLayOut::lCancelamento, &canc);
  const std::string texto = TextoDoPdf(pdf, dir);
  for (const char* presente :
       {"EXTRATO N° 7 do CUPOM FISCAL ELETRÔNICO - SAT", "CANCELAMENTO", "DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO",
        "TOTAL R$ 1.234,50", "DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO",
        "3524 0511 2223 3300 0181 5990 0004 0190 0001 2345 6781", "3524 0611 2223 3300 0181 5990 0004 0190 0000 7345 6782",
        "03/05/2024 - 15:01:02"})
    EXPECT_NE(texto.find(presente), std::string::npos) << presente << "\n" << texto;
  EXPECT_EQ(texto.find("T E S T E"), std::string::npos);
  EXPECT_EQ(Codigos(pdf, dir),
            "CODE-128:3524051122233300018159\nCODE-128:3524061122233300018159\n"
            "CODE-128:9000040190000073456782\nCODE-128:9000040190000123456781\n" +
                QR(kChaveVenda, "20240503143015", "1234.50", "12345678000195", "QRsigABC123") +
                QR(kChaveCanc, "20240503150102", "1234.50", "12345678000195", "CANCsig987"));
  // In the sale's test environment the number reads "000000" and the notice is printed.
  const std::string homologacao = TextoDoPdf(Pdf(extrato, Venda(), TOrvoSATExtratoLayOut::lCancelamento, &canc), dir);
  EXPECT_NE(homologacao.find("EXTRATO N° 000000 do CUPOM"), std::string::npos);
  EXPECT_NE(homologacao.find("= T E S T E ="), std::string::npos);
}

// A logo the settings name is printed; a damaged or oversized one leaves the receipt without it.
TEST(TOrvoSATExtratoFortesFr, LogoFromTheSettingsFileOrNone) {
  TempDir dir;
  WriteFileBytes(dir / "logo.png", reports::testing::PngBytes());
  std::string enorme = report::testing::MakePng(4, 4);
  // The picture's header claims 100000 x 100000 pixels.
  for (int i : {16, 20}) enorme.replace(static_cast<size_t>(i), 4, std::string("\x00\x01\x86\xA0", 4));
  WriteFileBytes(dir / "enorme.png", enorme);
  WriteFileBytes(dir / "danificado.png", reports::testing::PngBytes().substr(0, 60));
  const struct {
    const char* arquivo;
    bool mostrado;
  } casos[] = {{"logo.png", true}, {"danificado.png", false}, {"enorme.png", false}, {"nao_existe.png", false}};
  for (const auto& c : casos) {
    TOrvoSATExtratoFortes extrato;
    extrato.Logo = (dir / c.arquivo).string();
    const TCFe cfe = Venda();
    extrato.ImprimirExtrato(&cfe);
    auto form = extrato.CriarFormulario();
    std::string pagina;
    EXPECT_NO_THROW(pagina = form->rlVenda.Prepare().PageToPng(0, 96)) << c.arquivo;
    EXPECT_EQ(reports::testing::PixelsDoLogo(pagina) > 500, c.mostrado) << c.arquivo << ": the logo on the receipt";
    EXPECT_EQ(form->Controle("pLogo")->Visible, c.mostrado) << c.arquivo;
    EXPECT_EQ(extrato.PictureLogo.empty(), !c.mostrado) << c.arquivo;
  }
}

// ---- Outputs -------------------------------------------------------------------------------------------

TEST(TOrvoSATExtratoFortes, StreamIsAlwaysPdfAndKeepsTheFilter) {
  TOrvoSATExtratoFortes extrato;
  extrato.Filtro = TOrvoSATExtratoFiltro::fiHTML;
  const TCFe cfe = Venda();
  std::string stream = "antes";
  extrato.ImprimirExtrato(stream, &cfe);
  EXPECT_EQ(stream.substr(0, 10), "antes%PDF-");
  EXPECT_EQ(extrato.Filtro, TOrvoSATExtratoFiltro::fiHTML);
  EXPECT_EQ(extrato.Stream(), nullptr) << "no stream between prints";
}

TEST(TOrvoSATExtratoFortes, FilesNamedAfterTheTitleInTheSatFolder) {
  TempDir dir;
  report::RecordingPrintSink impressora;
  impressora.Queues = {"Padrao"};
  report::ScopedPrintSink sink(impressora);
  report::SetPreviewFolder(dir / "preview");
  const TCFe cfe = Venda();
  const canc::TCFeCanc canc = teste::CancelamentoDeTeste(cfe);
  const struct {
    TOrvoSATExtratoFiltro filtro;
    bool cancelamento;
    const char* esperado;  // the file under PathPDF, or nothing
  } casos[] = {
      {TOrvoSATExtratoFiltro::fiPDF, false, "SAT/CFe-3524_0511_2223_3300_0181_5990_0004_0190_0001_2345_6781.pdf"},
      {TOrvoSATExtratoFiltro::fiHTML, false, "SAT/CFe-3524_0511_2223_3300_0181_5990_0004_0190_0001_2345_6781.html"},
      {TOrvoSATExtratoFiltro::fiPDF, true, "SAT/CFeCan-3524_0611_2223_3300_0181_5990_0004_0190_0000_7345_6782.pdf"},
      {TOrvoSATExtratoFiltro::fiPNG, false, nullptr},
      {TOrvoSATExtratoFiltro::fiSVG, false, nullptr},
  };
  for (const auto& c : casos) {
    const auto pasta = dir / "pdf";
    std::filesystem::remove_all(pasta);
    TOrvoSATExtratoFortes extrato;
    extrato.SetPathPDF(pasta.string());
    extrato.UsaSeparadorPathPDF = true;
    extrato.Filtro = c.filtro;
    if (c.cancelamento)
      extrato.ImprimirExtratoCancelamento(&cfe, &canc);
    else
      extrato.ImprimirExtrato(&cfe);
    if (!c.esperado) {
      EXPECT_FALSE(std::filesystem::exists(pasta)) << "nothing written";
      EXPECT_EQ(extrato.ArquivoPDFGerado(), "");
      continue;
    }
    const auto arquivo = pasta / c.esperado;
    ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
    EXPECT_EQ(extrato.ArquivoPDFGerado(), arquivo.string());
    if (c.filtro == TOrvoSATExtratoFiltro::fiPDF) {
      const std::string info = report::testing::PdfInfo(arquivo);
      std::smatch m;
      ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([0-9.]+) x)")));
      EXPECT_NEAR(std::stod(m[1]) / 72 * 25.4, 80, 0.05);
      EXPECT_EQ(report::testing::InfoField(info, "Pages"), "1");
    }
  }
  EXPECT_TRUE(impressora.Jobs.empty()) << "files and nothing printed";
  EXPECT_FALSE(std::filesystem::exists(dir / "preview")) << "no preview either";

  // A name of the settings without a folder goes into the PDF folder, with the filter's extension.
  TOrvoSATExtratoFortes extrato;
  extrato.SetPathPDF((dir / "pdf2").string());
  extrato.SetNomeDocumento("recibo");
  extrato.Filtro = TOrvoSATExtratoFiltro::fiHTML;
  extrato.ImprimirExtrato(&cfe);
  EXPECT_TRUE(std::filesystem::exists(dir / "pdf2" / "recibo.html")) << extrato.ArquivoPDFGerado();
}

// The default name is made of the key's digits only: a key read from a document cannot lead the
// file out of the PDF folder.
TEST(TOrvoSATExtratoFortes, DefaultFileNameStaysInThePdfFolder) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  extrato.SetPathPDF((dir / "pdf").string());
  extrato.Filtro = TOrvoSATExtratoFiltro::fiPDF;
  TCFe cfe = Venda();
  cfe.infCFe.ID = "CFe35/../../../fora";
  extrato.ImprimirExtrato(&cfe);
  EXPECT_EQ(extrato.ArquivoPDFGerado(), (dir / "pdf" / "CFe-35.pdf").string());
  EXPECT_TRUE(std::filesystem::exists(dir / "pdf" / "CFe-35.pdf"));
}

// Without ImprimeQRCode only the barcodes print; the QR code carries its content's own bytes,
// with no byte-order mark before the key.
TEST(TOrvoSATExtratoFortesFr, QRCodeOnlyWhenAskedAndWithoutByteOrderMark) {
  TempDir dir;
  const TCFe cfe = VendaProducao();
  TOrvoSATExtratoFortes extrato;
  extrato.ImprimeQRCode = false;
  EXPECT_EQ(Codigos(Pdf(extrato, cfe), dir), "CODE-128:3524051122233300018159\nCODE-128:9000040190000123456781\n");
  extrato.ImprimeQRCode = true;
  auto form = extrato.CriarFormulario();
  form->rlVenda.Prepare();
  const auto* qr = dynamic_cast<report::Barcode*>(form->Controle("imgQRCode"));
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->Caption, TOrvoSATExtratoClass::CalcularConteudoQRCode(kChaveVenda, cfe.ide.dEmi() + cfe.ide.hEmi(), 1234.5,
                                                                      "12345678000195", "QRsigABC123"));
  EXPECT_EQ(qr->Caption.substr(0, 4), "3524");
}

// A folder that cannot be made fails the print with its reason and leaves no file behind.
TEST(TOrvoSATExtratoFortes, FolderThatCannotBeMadeFailsThePrint) {
  TempDir dir;
  WriteFileBytes(dir / "arquivo", "não é pasta");
  const TCFe cfe = Venda();
  for (TOrvoSATExtratoFiltro filtro : {TOrvoSATExtratoFiltro::fiPDF, TOrvoSATExtratoFiltro::fiHTML}) {
    TOrvoSATExtratoFortes extrato;
    extrato.SetPathPDF((dir / "arquivo" / "pdf").string());
    extrato.Filtro = filtro;
    EXPECT_EQ(ExceptionMessage([&] { extrato.ImprimirExtrato(&cfe); }),
              "Erro ao gerar PDF. Diretório: " + (dir / "arquivo" / "pdf").string() + "/ não pode ser criado");
    EXPECT_EQ(extrato.ArquivoPDFGerado(), "");
  }
}

// The HTML page shows the receipt's picture with its texts; a browser's parser reads it.
TEST(TOrvoSATExtratoFortes, HtmlPageHoldsThePictureAndTheTexts) {
  TempDir dir;
  TOrvoSATExtratoFortes extrato;
  extrato.SetPathPDF(dir.path().string());
  extrato.SetNomeDocumento("extrato.html");
  extrato.Filtro = TOrvoSATExtratoFiltro::fiHTML;
  const TCFe cfe = Venda();
  extrato.ImprimirExtrato(&cfe);
  const auto html = dir / "extrato.html";
  ASSERT_TRUE(std::filesystem::exists(html));
  WriteFileBytes(dir / "ler.py",
                 "import base64, html.parser, sys\n"
                 "class P(html.parser.HTMLParser):\n"
                 "    def __init__(self):\n"
                 "        super().__init__(); self.texts = []; self.images = []; self.title = ''; self.in_title = False\n"
                 "    def handle_starttag(self, tag, attrs):\n"
                 "        a = dict(attrs)\n"
                 "        if tag == 'img': self.images.append(a['src'])\n"
                 "        self.in_title = tag == 'title'\n"
                 "    def handle_endtag(self, tag): self.in_title = False\n"
                 "    def handle_data(self, data):\n"
                 "        if self.in_title: self.title += data\n"
                 "        elif data.strip(): self.texts.append(data)\n"
                 "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                 "png = base64.b64decode(p.images[0].split(',', 1)[1])\n"
                 "print(p.title); print(len(p.images), png[:8] == b'\\x89PNG\\r\\n\\x1a\\n')\n"
                 "print(' '.join(' '.join(t.split()) for t in p.texts))\n");
  const std::string saida = RunCommand("python3 '" + (dir / "ler.py").string() + "' '" + html.string() + "'").output;
  EXPECT_EQ(saida.substr(0, saida.find('\n')), kTituloVenda);
  EXPECT_NE(saida.find("\n1 True\n"), std::string::npos) << "one inline PNG picture";
  EXPECT_NE(saida.find("3524 0511 2223 3300 0181 5990 0004 0190 0001 2345 6781"), std::string::npos) << saida;
  EXPECT_NE(saida.find("EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT"), std::string::npos);
}

TEST(TOrvoSATExtratoFortes, PrinterCopiesAndPreview) {
  TempDir dir;
  report::RecordingPrintSink impressora;
  impressora.Queues = {"Padrao", "Fila2"};
  report::ScopedPrintSink sink(impressora);
  report::SetPreviewFolder(dir.path());
  TOrvoSAT sat;
  sat.CFe() = Venda();
  TOrvoSATExtratoFortes extrato;
  extrato.SetOrvoSAT(&sat);
  extrato.Impressora = "Fila2";
  extrato.SetNumCopias(2);
  extrato.MostraPreview = false;
  sat.ImprimirExtrato();
  ASSERT_EQ(impressora.Jobs.size(), 1u);
  EXPECT_EQ(impressora.Jobs[0].Queue, "Fila2");
  EXPECT_EQ(impressora.Jobs[0].Copies, 2);
  EXPECT_EQ(impressora.Jobs[0].Title, kTituloVenda);
  EXPECT_EQ(impressora.Jobs[0].Pages, 1);

  extrato.MostraPreview = true;
  sat.ImprimirExtratoResumido();
  EXPECT_EQ(impressora.Jobs.size(), 1u) << "the preview prints nothing";
  EXPECT_TRUE(std::filesystem::exists(dir / (std::string(kTituloVenda) + ".pdf")));
}

}  // namespace
}  // namespace orvo::sat
