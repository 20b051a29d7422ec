// boleto/reports/boleto_relatorio_test.cpp — the standard slip: its picture, its bar code read
// back, its texts in the PDF, the output names and the errors of the print routine.
#include "boleto/reports/boleto_relatorio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/reports/boleto_test_support.h"
#include "foundation/util_filesio.h"
#include "platform/report/bitmap.h"
#include "platform/report/elements.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using reports::testing::ConferirFormulario;
using teste::BoletoImpresso;

std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string Golden(const std::string& nome) { return "boleto/reports/testdata/" + nome + ".png"; }

TEST(BoletoPadrao, MatchesGoldenImage) {
  BoletoImpresso b;
  orvo::testing::TempDir logos;
  orvo::testing::WriteFileBytes(logos / "001.png", teste::LogoDeTeste());
  b.fc.SetDirLogo(logos.path().string());
  b.fc.SoftwareHouse = "Sistema de Teste";
  const std::string barras = b.Barras();
  const auto impresso = b.Imprimir();
  EXPECT_EQ(impresso.Titulo, "boleto Banco do Brasil");
  ConferirFormulario(impresso, Golden("boleto_padrao"), "I2/5:" + barras + "\n");
}

// Messages that need more lines than the instruction box shows at its own size print whole in
// their box, in a smaller font (past the seventh they were cut off); the next slip is back at the
// box's size, and messages that do not fit even at the smallest size draw no slip.
TEST(BoletoPadrao, LongInstructionsPrintWholeInTheirBox) {
  BoletoImpresso b(2);
  b.fc.SoftwareHouse = "Sistema de Teste";
  for (int i = 2; i <= 13; ++i) b.Titulo(0).Mensagem().Add("Instrução " + std::to_string(i) + " do boleto");
  const std::string barras = b.Barras();
  const auto impresso = b.Imprimir();
  ASSERT_EQ(impresso.Paginas, 2);
  ConferirFormulario(impresso, Golden("boleto_instrucoes_longas"), "I2/5:" + barras + "\n");

  for (int i = 2; i <= 40; ++i) b.Titulo(1).Mensagem().Add("Instrução " + std::to_string(i));
  EXPECT_EQ(Mensagem([&] { b.Imprimir(); }),
            "Instruções demais para o boleto DOC2: 40 linhas impressas, e cabem 15 na caixa de instruções.");
}

// The instruction box of a print in another scale keeps the scaled size: a box that comes back to
// its size for each slip comes back to the print's, not the form's.
TEST(BoletoPadrao, InstructionsOfAScaledPrintKeepTheScaledSize) {
  const auto altura_da_mensagem = [](bool escalado) {
    BoletoImpresso b;
    b.fc.AlterarEscalaPadrao = escalado;
    b.fc.NovaEscala = 120;
    orvo::testing::TempDir pasta;
    b.fc.SetNomeArquivo((pasta / "slip.pdf").string());
    const std::string caixas = report::testing::RunCommand("pdftotext -bbox '" + b.fc.GerarPDF() + "' -").output;
    // the first word of the message: "Não receber após 30 dias do vencimento"
    const std::smatch m = [&] {
      std::smatch r;
      std::regex_search(caixas, r, std::regex("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">receber<"));
      return r;
    }();
    return m.empty() ? 0.0 : std::stod(m[2].str()) - std::stod(m[1].str());
  };
  const double normal = altura_da_mensagem(false);
  ASSERT_GT(normal, 0);
  EXPECT_NEAR(altura_da_mensagem(true) / normal, 120.0 / 96, 0.05);
}

// The slip's PDF as a PDF reader shows it: a sound file whose page poppler draws as it draws
// the same page through cairo's PDF output, no further from the page's own picture than that,
// and whose bar code reads back from the drawing.
class PdfsDoTrabalho : public report::PrintSink {
 public:
  std::string Nosso, DoCairo, Pagina;
  bool QueueExists(const std::string& fila) override { return fila == "Padrao"; }
  std::string DefaultQueue() override { return "Padrao"; }
  void Print(const report::Document& documento, const std::string&, int, const report::DocumentInfo& info) override {
    Nosso = documento.ToPdf(info);
    DoCairo = documento.ToPdfThroughCairo(info);
    Pagina = documento.PageToPng(0, reports::testing::kResolucaoDasImagens);
  }
};

TEST(BoletoPadrao, PdfShowsThePrintedPageAndItsBarCodeReadsBack) {
  BoletoImpresso b;
  orvo::testing::TempDir logos, pasta;
  orvo::testing::WriteFileBytes(logos / "001.png", teste::LogoDeTeste());
  b.fc.SetDirLogo(logos.path().string());
  PdfsDoTrabalho pdfs;
  {
    report::ScopedPrintSink sink(pdfs);
    b.fc.Imprimir();
  }
  ASSERT_FALSE(pdfs.Nosso.empty());
  auto desenho = [&](const std::string& nome, const std::string& pdf) {
    orvo::testing::WriteFileBytes(pasta / (nome + ".pdf"), pdf);
    const auto r = report::testing::RunCommand("pdftoppm -r 150 -singlefile -png '" + (pasta / nome).string() +
                                               ".pdf' '" + (pasta / nome).string() + "' 2>&1");
    EXPECT_EQ(r.output, "") << nome;
    return orvo::testing::ReadFileBytes(pasta / (nome + ".png"));
  };
  const std::string nosso = desenho("nosso", pdfs.Nosso), do_cairo = desenho("cairo", pdfs.DoCairo);
  const auto check = report::testing::RunCommand("qpdf --check '" + (pasta / "nosso.pdf").string() + "' 2>&1");
  EXPECT_EQ(check.status, 0) << check.output;
  const auto a = report::Bitmap::FromBytes(nosso), c = report::Bitmap::FromBytes(do_cairo),
             pagina = report::Bitmap::FromBytes(pdfs.Pagina);
  ASSERT_EQ(a->Width(), c->Width());
  ASSERT_EQ(a->Width(), pagina->Width());
  EXPECT_LE(report::testing::DifferingPixels(*a, *c), a->Pixels().size() / 100);
  EXPECT_LE(report::testing::DifferingPixels(*a, *pagina), report::testing::DifferingPixels(*c, *pagina) * 21 / 20 + 10);
  EXPECT_EQ(reports::testing::CodigosDeBarras(nosso), "I2/5:" + b.Barras() + "\n");
}

// The bank's logo is decoded once and the same picture shown on every slip (so a PDF of many
// slips embeds it once); a file changed under the same name is read again.
TEST(BoletoPadrao, TheLogoIsReadOnceAndAgainOnceItsFileChanges) {
  BoletoImpresso b;
  orvo::testing::TempDir logos;
  orvo::testing::WriteFileBytes(logos / "001.png", teste::LogoDeTeste());
  b.fc.SetDirLogo(logos.path().string());
  report::Image primeira, segunda, depois;
  b.fc.CarregaLogo(primeira, 1);
  b.fc.CarregaLogo(segunda, 1);
  ASSERT_NE(primeira.Picture, nullptr);
  EXPECT_EQ(segunda.Picture, primeira.Picture);
  orvo::testing::WriteFileBytes(logos / "001.png",
                                report::Bitmap(20, 10, std::vector<uint32_t>(200, 0xFF0000FF)).ToJpeg(90));
  b.fc.CarregaLogo(depois, 1);
  ASSERT_NE(depois.Picture, nullptr);
  EXPECT_EQ(depois.Picture->Width(), 20);
  EXPECT_NE(depois.Picture, primeira.Picture);
}

// The slip of each bank layout on the standard layout: its own nosso número, beneficiary field,
// payment place and logo, against the reviewed picture, its bar code read back as the layout built
// it (and kept by the interbank rule).
struct CasoDeBanco {
  const char* golden;
  TOrvoTipoCobranca banco;
  const char* logo;  // the logo file the layout looks for
  const char* agencia;
  const char* agencia_digito;
  const char* conta;
  const char* conta_digito;
  const char* codigo_cedente;
  const char* modalidade;
  const char* convenio;
  const char* carteira;
  const char* nosso_numero;
  bool beneficiario_emite;  // the beneficiary, not the bank, issues the slip
  bool local_do_banco;      // the payment place the layout gives
};

// A text of the case; a null one keeps the fixture's value.
void Trocar(std::string& campo, const char* valor) {
  if (valor != nullptr) campo = valor;
}

void PrintTo(const CasoDeBanco& caso, std::ostream* os) { *os << caso.golden; }

class BancosDoBoleto : public ::testing::TestWithParam<CasoDeBanco> {};

TEST_P(BancosDoBoleto, MatchesGoldenImage) {
  const CasoDeBanco& caso = GetParam();
  BoletoImpresso b;
  b.boleto.Banco().SetTipoCobranca(caso.banco);
  TOrvoCedente& c = b.boleto.Cedente();
  c.SetAgencia(caso.agencia);
  c.SetConta(caso.conta);
  Trocar(c.AgenciaDigito, caso.agencia_digito);
  Trocar(c.ContaDigito, caso.conta_digito);
  Trocar(c.CodigoCedente, caso.codigo_cedente);
  Trocar(c.Modalidade, caso.modalidade);
  Trocar(c.Convenio, caso.convenio);
  if (caso.beneficiario_emite) c.ResponEmissao = tbCliEmite;
  TOrvoTitulo& t = b.Titulo();
  t.SetCarteira(caso.carteira);
  t.SetNossoNumero(caso.nosso_numero);
  if (caso.local_do_banco) t.LocalPagamento = b.boleto.Banco().BancoClass().GetLocalPagamento();
  orvo::testing::TempDir logos;
  orvo::testing::WriteFileBytes(logos / caso.logo, teste::LogoDeTeste());
  b.fc.SetDirLogo(logos.path().string());
  b.fc.SoftwareHouse = "Sistema de Teste";
  const std::string barras = b.Barras();
  ConferirFormulario(b.Imprimir(), Golden(caso.golden), "I2/5:" + barras + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Boleto, BancosDoBoleto,
    ::testing::Values(
        // agency, its digit, account, its digit, beneficiary code, modality, agreement, carteira, nosso número
        CasoDeBanco{"boleto_sicredi", cobSicred, "748.png", "0100", "02", "54321", nullptr, "12345", nullptr, nullptr,
                    "1", "123", false, true},
        CasoDeBanco{"boleto_banestes", cobBanestes, "021.png", "123", nullptr, "1234567", nullptr, nullptr, "", nullptr,
                    "11", "1", false, false},
        CasoDeBanco{"boleto_bradesco", cobBradesco, "237.png", "1234", "5", "56789", "0", "4567890", "", nullptr, "09",
                    "16", false, true},
        CasoDeBanco{"boleto_itau", cobItau, "341.png", "1234", "", "56789", "7", "", "", nullptr, "109", "777", false,
                    true},
        CasoDeBanco{"boleto_caixa", cobCaixaEconomica, "104.png", "04321", "", "123456", "0", "654321", "", nullptr,
                    "RG", "25", true, true},
        CasoDeBanco{"boleto_banrisul", cobBanrisul, "041.png", "1234", "", "123456789", "0", "123456789", "", nullptr,
                    "1", "456", true, true},
        CasoDeBanco{"boleto_amazonia", cobBancoDaAmazonia, "003.png", "123", "4", "1234567", "8", "987654", "", "1234",
                    "001", "123", false, true},
        CasoDeBanco{"boleto_santander", cobSantander, "033.png", "1234", "5", "123456789", "0", "1234567", "101",
                    nullptr, "101", "789", false, true},
        CasoDeBanco{"boleto_sicoob", cobBancoob, "756.png", "4321", "5", "123456", "7", "12345", "01", nullptr, "1",
                    "28", false, true},
        CasoDeBanco{"boleto_uniprime", cobUniprime, "099.png", "1234", "5", "56789", "0", "4567890", "", nullptr, "09",
                    "16", false, false},
        CasoDeBanco{"boleto_cresol_scrs", cobBancoCresolSCRS, "237.png", "1234", "5", "56789", "0", "", "", "4567890",
                    "09", "16", false, false},
        CasoDeBanco{"boleto_credisis", cobCrediSIS, "097.png", "0202", "5", "12345", "6", "", "", "654321", "01",
                    "321", false, false},
        CasoDeBanco{"boleto_unicred_rs", cobUnicredRS, "091.png", "1234", "5", "1234567", "8", "987654", "", nullptr,
                    "109", "1234", false, true},
        CasoDeBanco{"boleto_unicred_es", cobUnicredES, "136.png", "1234", "5", "1234567", "8", "987654", "", nullptr,
                    "11", "1234", false, true},
        CasoDeBanco{"boleto_banese", cobBanese, "047.png", "12", nullptr, "12345678", "9", nullptr, "", nullptr, "12",
                    "678", false, true},
        CasoDeBanco{"boleto_citibank", cobCitiBank, "745.png", "123", "", "12345", "6", "1234567890", "", nullptr, "1",
                    "12345", false, true},
        CasoDeBanco{"boleto_abc_brasil", cobBancoABCBrasil, "246.png", "1", "", "12345678", "9", "123456", "", nullptr,
                    "110", "1", false, true},
        CasoDeBanco{"boleto_cora", cobBancoCora, "403.png", "1", "0", "12345", "6", nullptr, "", nullptr, "1", "1", false,
                    true},
        CasoDeBanco{"boleto_asaas", cobBancoAsaas, "461.png", "1", "", "1234", "5", nullptr, "", nullptr, "9", "123",
                    false, true},
        CasoDeBanco{"boleto_sisprime", cobBancoSisprime, "084.png", "1234", "5", "56789", "0", "4567890", "",
                    "4567890", "09", "16", false, false},
        CasoDeBanco{"boleto_cresol", cobBancoCresol, "133.png", "1234", "5", "56789", "0", "", "", "4567890", "09", "16",
                    false, false},
        CasoDeBanco{"boleto_inter", cobBancoInter, "077.png", "0001", "9", "123456", "7", "1234567", "", nullptr, "110",
                    "123", false, true},
        CasoDeBanco{"boleto_bs2", cobBS2, "218.png", "1234", "0", "12345678", "9", "1234567", "", nullptr, "11", "123",
                    false, true},
        CasoDeBanco{"boleto_vortx", cobBancoVortx, "310.png", "0001", "0", "12345", "6", "1234567", "", nullptr, "110",
                    "7", false, false},
        CasoDeBanco{"boleto_btg_pactual", cobBTGPactual, "208.png", "1234", "", "1234567", "", "9876543", "", nullptr,
                    "09", "45", false, false},
        CasoDeBanco{"boleto_daycoval", cobDaycoval, "707.png", "1234", "5", "1234567", "8", "12345678", "", nullptr,
                    "112", "777", false, true},
        CasoDeBanco{"boleto_pine", cobBancoPine, "643.png", "0002", "5", "123456", "7", "12345678", "", nullptr, "110",
                    "555", false, true},
        CasoDeBanco{"boleto_pine_bradesco", cobBancoPineBradesco, "237.png", "0002", "5", "123456", "7", "12345678", "",
                    nullptr, "09", "16", false, true},
        CasoDeBanco{"boleto_alfa", cobBancoAlfa, "025.png", "1234", "5", "56789", "0", "4567890", "", nullptr, "21",
                    "777", false, true},
        CasoDeBanco{"boleto_original", cobBancoOriginal, "212.png", "4321", "5", "1234567", "8", "12345", "", nullptr,
                    "112", "123", false, true},
        CasoDeBanco{"boleto_industrial_brasil", cobBancoIndustrialBrasil, "604.png", "0001", "5", "1234567", "8", "4567",
                    "", nullptr, "110", "456", false, true},
        CasoDeBanco{"boleto_sofisa_itau", cobBancoSofisaItau, "341.png", "1234", "", "56789", "0", "", "", nullptr,
                    "109", "777", false, true},
        CasoDeBanco{"boleto_credisan", cobBancoCredisan, "089.png", "1234", "5", "12345", "6", nullptr, "03", "123456",
                    "2", "123", false, true},
        CasoDeBanco{"boleto_rendimento", cobBancoRendimento, "633.png", "1234", "5", "56789", "0", "4567890", "",
                    nullptr, "09", "16", false, true},
        CasoDeBanco{"boleto_unicred_sc", cobUnicredSC, "237.png", "1234", "5", "1234567", "8", "987654", "", nullptr,
                    "109", "1234", false, true},
        CasoDeBanco{"boleto_athena", cobBancoAthenaBradesco, "237.png", "1234", "5", "56789", "0", "4567890", "",
                    nullptr, "09", "16", false, true},
        CasoDeBanco{"boleto_qitech", cobBancoQITechSCD, "329.png", "1234", "5", "56789", "0", "4567890", "", nullptr,
                    "09", "16", false, true},
        CasoDeBanco{"boleto_uy3", cobBancoUY3, "457.png", "1234", "5", "56789", "0", "4567890", "", nullptr, "09", "16",
                    false, true},
        CasoDeBanco{"boleto_bocom_bbm", cobBancoBocomBBM, "237.png", "1234", "5", "56789", "0", "4567890", "", nullptr,
                    "09", "16", false, true},
        CasoDeBanco{"boleto_sulcredi", cobBancoSulcredi, "322.png", "1234", "5", "12345", "6", nullptr, "", "765", "1",
                    "42", false, true},
        CasoDeBanco{"boleto_c6", cobBancoC6, "336.png", "0001", "0", "1234567", "8", "123456", "", nullptr, "20", "13",
                    true, true},
        CasoDeBanco{"boleto_pefisa", cobBancoPefisa, "174.png", "0001", "", "1234567", "8", "123456", "", nullptr, "20",
                    "13", true, true},
        CasoDeBanco{"boleto_fibra", cobBancoFibra, "224.png", "0001", "", "123456789", "", "123456", "", nullptr, "110",
                    "123", false, true},
        CasoDeBanco{"boleto_votorantim", cobBancoVotorantim, "655.png", "1234", "0", "1234567", "8", "123456", "",
                    "9876543210", "1", "6", false, true},
        CasoDeBanco{"boleto_sofisa", cobBancoSofisa, "637.png", "4321", "0", "1234567", "8", "123456", "", nullptr,
                    "121", "55", false, true},
        CasoDeBanco{"boleto_sofisa_santander", cobBancoSofisaSantander, "033.png", "123", "4", "1234567", "8", "1234567",
                    "101", nullptr, "101", "456", false, true}),
    [](const ::testing::TestParamInfo<CasoDeBanco>& i) { return std::string(i.param.golden); });

// Every layout at the settings the slip command prints with: its page against the reviewed
// picture, every text inside its box, its bar code (and PIX QR code) read back.
struct CasoDeLayout {
  TOrvoBolLayOut layout;
  const char* golden;
  bool pix;
  int titulos;
};

class LayoutsDoBoleto : public ::testing::TestWithParam<CasoDeLayout> {};

TEST_P(LayoutsDoBoleto, MatchesGoldenImage) {
  const CasoDeLayout& caso = GetParam();
  BoletoImpresso b(caso.titulos);
  if (caso.pix) b.ComPix();
  orvo::testing::TempDir logos;
  orvo::testing::WriteFileBytes(logos / "001.png", teste::LogoDeTeste());
  b.fc.SetDirLogo(logos.path().string());
  b.fc.SoftwareHouse = "Sistema de Teste";
  b.fc.LayOut = caso.layout;
  std::string codigos = "I2/5:" + b.Barras() + "\n";
  if (caso.pix) codigos += "QR-Code:" + b.Titulo().QrCode().emv + "\n";
  ConferirFormulario(b.Imprimir(), Golden(caso.golden), codigos);
}

INSTANTIATE_TEST_SUITE_P(Boleto, LayoutsDoBoleto,
                         ::testing::Values(CasoDeLayout{lPadraoPIX, "boleto_pix", true, 1},
                                           CasoDeLayout{lPadrao, "boleto_padrao_com_pix", true, 1},
                                           CasoDeLayout{lPadraoEntrega, "boleto_entrega", false, 1},
                                           CasoDeLayout{lPadraoEntrega2, "boleto_entrega2", false, 1},
                                           CasoDeLayout{lCarne, "boleto_carne", false, 1},
                                           CasoDeLayout{lReciboTopo, "boleto_recibo_topo", false, 1},
                                           CasoDeLayout{lFaturaDetal, "boleto_fatura_detalhada", false, 1},
                                           CasoDeLayout{lTermica80mm, "boleto_termica_80mm", false, 1},
                                           CasoDeLayout{lPrestaServicos, "boleto_servicos", false, 1},
                                           CasoDeLayout{lCarneA5, "boleto_carne_a5", false, 1}),
                         [](const ::testing::TestParamInfo<CasoDeLayout>& i) { return std::string(i.param.golden); });

TEST(BoletoPadrao, PdfHoldsReceiptFormAndTypedLine) {
  BoletoImpresso b;
  orvo::testing::TempDir pasta;
  b.fc.SetNomeArquivo((pasta / "slip.txt").string());
  const std::string pdf = b.fc.GerarPDF();
  EXPECT_EQ(pdf, (pasta / "slip.pdf").string());
  const std::string texto = report::testing::PageText(pdf, 1);
  EXPECT_NE(texto.find("Recibo do Pagador"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Ficha de Compensação"), std::string::npos) << texto;
  const std::string linha = b.boleto.Banco().MontarLinhaDigitavel(b.Barras(), &b.Titulo());
  EXPECT_EQ(linha.size(), 54u) << linha;
  EXPECT_NE(texto.find(linha), std::string::npos) << texto;
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(pdf), "Pages"), "1");
}

TEST(BoletoPadrao, ZeroDueDateIsBlankButTheCourierReceiptPrintsItAsItStands) {
  BoletoImpresso b;
  b.Titulo().SetVencimento(0);
  b.fc.LayOut = lPadraoEntrega;
  orvo::testing::TempDir pasta;
  b.fc.SetNomeArquivo((pasta / "entrega.pdf").string());
  const std::string texto = report::testing::PageText(b.fc.GerarPDF(), 1);
  size_t vezes = 0;
  for (size_t p = texto.find("30/12/1899"); p != std::string::npos; p = texto.find("30/12/1899", p + 1)) ++vezes;
  EXPECT_EQ(vezes, 1u) << texto;
}

TEST(BoletoPadrao, IndividualPdfTakesTheDigitsOfTheDocumentNumber) {
  BoletoImpresso b(3);
  b.Titulo(2).NumeroDocumento = "NF-123/4";
  orvo::testing::TempDir pasta;
  const std::string base = (pasta / "x.txt").string();
  b.fc.SetNomeArquivo(base);
  EXPECT_EQ(b.fc.GerarPDF(2), (pasta / "x_1234.pdf").string());
  EXPECT_TRUE(std::filesystem::exists(pasta / "x_1234.pdf"));
  EXPECT_EQ(b.fc.NomeArquivo(), base);
  EXPECT_EQ(b.fc.IndiceImprimirIndividual, -1);
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(pasta / "x_1234.pdf"), "Pages"), "1");
  EXPECT_NE(report::testing::PageText(pasta / "x_1234.pdf", 1).find("NF-123/4"), std::string::npos);
}

TEST(BoletoPadrao, JpegOfEveryPageUnderNumberedNames) {
  BoletoImpresso b(2);
  orvo::testing::TempDir pasta;
  b.fc.SetNomeArquivo((pasta / "slip.txt").string());
  b.fc.GerarJPG();
  EXPECT_EQ(b.fc.NomeArquivo(), (pasta / "slip.jpg").string());
  EXPECT_EQ(b.fc.Filtro, fiNenhum);
  for (const char* nome : {"slip001.jpeg", "slip002.jpeg"}) {
    ASSERT_TRUE(std::filesystem::exists(pasta / nome)) << nome;
    const auto figura = report::Bitmap::FromFile(pasta / nome);
    EXPECT_EQ(figura->Width(), 794) << nome;  // an A4 page at 96 dpi
  }
  EXPECT_FALSE(std::filesystem::exists(pasta / "slip003.jpeg"));
}

TEST(BoletoPadrao, HtmlPageHoldsEverySlipAndItsTexts) {
  BoletoImpresso b(2);
  b.Titulo(1).Sacado().NomeSacado = "Cliente <B> & Filhos";
  orvo::testing::TempDir pasta;
  b.fc.SetNomeArquivo((pasta / "slip.txt").string());
  b.fc.GerarHTML();
  EXPECT_EQ(b.fc.NomeArquivo(), (pasta / "slip.html").string());
  EXPECT_EQ(b.fc.Filtro, fiNenhum);
  const std::string html = orvo::testing::ReadFileBytes(pasta / "slip.html");
  size_t paginas = 0;
  for (size_t p = html.find("data:image/png;base64,"); p != std::string::npos; p = html.find("data:image/png;base64,", p + 1))
    ++paginas;
  EXPECT_EQ(paginas, 2u);
  EXPECT_NE(html.find("Recibo do Pagador"), std::string::npos);
  EXPECT_NE(html.find("Autenticação Mecânica - Ficha de Compensação"), std::string::npos);
  EXPECT_NE(html.find(b.boleto.Banco().MontarLinhaDigitavel(b.Barras(), &b.Titulo())), std::string::npos);
  // Title data is text, never markup.
  EXPECT_NE(html.find("Cliente &lt;B&gt; &amp; Filhos"), std::string::npos);
  EXPECT_EQ(html.find("Cliente <B>"), std::string::npos);
}

TEST(BoletoPadrao, DocumentNumberNeverLeavesTheOutputFolder) {
  BoletoImpresso b;
  b.Titulo().NumeroDocumento = "../../etc/9";
  EXPECT_EQ(b.fc.NomeArquivoPDFIndividual("/tmp/saida/x.pdf", 0), "/tmp/saida/x_9.pdf");
}

TEST(BoletoPadrao, SeveralTitlesPrintOnePageEach) {
  BoletoImpresso b(3);
  orvo::testing::TempDir pasta;
  b.fc.SetNomeArquivo((pasta / "todos").string());
  const std::string pdf = b.fc.GerarPDF();
  EXPECT_EQ(report::testing::InfoField(report::testing::PdfInfo(pdf), "Pages"), "3");
}

TEST(BoletoPadrao, ErrorsOfThePrintRoutine) {
  {
    BoletoImpresso b(0);
    b.fc.Filtro = fiHTML;
    b.fc.SetNomeArquivo("/tmp/x");
    try {
      b.fc.GerarPDF();
      FAIL();
    } catch (const EOrvoBoleto& e) {
      EXPECT_STREQ(e.what(), "Lista de Boletos está vazia");
    }
    EXPECT_EQ(b.fc.Filtro, fiHTML);
  }
  {
    BoletoImpresso b;
    b.fc.Filtro = fiHTML;
    std::string stream;
    try {
      b.fc.Imprimir(&stream);
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Impressão por Stream apenas para o Filtro PDF.");
    }
    EXPECT_TRUE(stream.empty());
  }
  {
    TOrvoBoletoFCFortes solto;
    try {
      solto.Imprimir();
      FAIL();
    } catch (const EOrvoBoleto& e) {
      EXPECT_STREQ(e.what(), "Componente não está associado a OrvoBoleto");
    }
  }
}

TEST(BoletoPadrao, StreamGetsThePdfBytes) {
  BoletoImpresso b;
  std::string stream;
  b.fc.GerarPDF(stream);
  EXPECT_EQ(stream.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(b.fc.Filtro, fiNenhum);
}

TEST(BoletoPadrao, BarcodeTheSymbologyRefusesIsAnError) {
  // A bank whose barcode comes out one digit short: no Interleaved 2 of 5 symbol carries an odd
  // count of digits, and a slip without bars cannot be paid.
  struct BancoCurto : teste::TBancoComCampoLivre {
    using TBancoComCampoLivre::TBancoComCampoLivre;
    std::string MontarCodigoBarras(TOrvoTitulo& t) override {
      return TBancoComCampoLivre::MontarCodigoBarras(t).substr(1);
    }
  };
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("banco de código curto");
  registro.RegistrarSeAusente("cobBancoDoBrasil", [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
    return std::make_unique<BancoCurto>(owner);
  });
  TOrvoBoleto boleto(&registro);
  boleto.Banco().SetTipoCobranca(cobBancoDoBrasil);
  boleto.Cedente().Nome = "Empresa x";
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.NumeroDocumento = "77";
  t.SetNossoNumero("77");
  t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
  t.SetValorDocumento(10);
  TOrvoBoletoFCFortes fc(&boleto);
  std::string stream;
  try {
    fc.GerarPDF(stream);
    FAIL() << "printed a slip without bars";
  } catch (const EOrvoBoleto& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Código de barras inválido para o boleto 77", 0), 0u) << e.what();
  }
  EXPECT_TRUE(stream.empty());
}

TEST(BoletoImpressao, ComponentPrintsThroughItsLinkedPrinter) {
  TOrvoBoleto solto;
  EXPECT_EQ(Mensagem([&] { solto.GerarPDF(); }), "Nenhum componente \"OrvoBoletoFC\" associado");
  {
    TOrvoBoletoFCFortes fc(&solto);
    EXPECT_EQ(solto.OrvoBoletoFC(), &fc);
    EXPECT_EQ(Mensagem([&] { solto.Imprimir(); }), "Banco não definido, impossivel listar boleto");
  }
  EXPECT_EQ(solto.OrvoBoletoFC(), nullptr);  // the printer went: the link with it too

  BoletoImpresso b(3);
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink sink(impressora);
  b.boleto.Imprimir(1);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);  // the second title alone
  EXPECT_EQ(b.fc.IndiceImprimirIndividual, -1);
  b.boleto.Cedente().Nome.clear();
  EXPECT_THROW(b.boleto.GerarPDF(), EOrvoBoleto);  // the beneficiary's mandatory data
  // Another printer takes the component over; the first lets it go.
  TOrvoBoletoFCFortes outro(&b.boleto);
  EXPECT_EQ(b.boleto.OrvoBoletoFC(), &outro);
  EXPECT_EQ(b.fc.OrvoBoleto(), nullptr);
}

// Each slip prints on its own printer with its own copies: no printer named, or one no queue has,
// is the service's default one and a count of 0 is one copy, whatever the print before chose; the
// count a later print gets is not the slip's.
TEST(BoletoImpressao, EachPrintTakesItsOwnPrinterAndCopies) {
  BoletoImpresso b;
  report::RecordingPrintSink impressora;
  impressora.Queues = {"Padrao", "Fila2"};
  report::ScopedPrintSink sink(impressora);
  const struct {
    const char* nome;
    int copias;
    const char* fila;
    int impressas;
  } casos[] = {
      {"Fila2", 2, "Fila2", 2},
      {"", 0, "Padrao", 1},
      {"Fila2", 3, "Fila2", 3},
      {" ", 1, "Padrao", 1},
      {"Fila2", 1, "Fila2", 1},
      {"NaoExiste", 1, "Padrao", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.nome) + " x" + std::to_string(c.copias));
    b.fc.PrinterName = c.nome;
    b.fc.SetNumCopias(c.copias);
    impressora.Jobs.clear();
    b.fc.Imprimir();
    ASSERT_EQ(impressora.Jobs.size(), 1u);
    EXPECT_EQ(impressora.Jobs[0].Queue, c.fila);
    EXPECT_EQ(impressora.Jobs[0].Copies, c.impressas);
    EXPECT_EQ(report::PrinterCopies(), 1);
  }
}

TEST(BoletoImpressao, Settings) {
  TOrvoBoleto boleto;
  TOrvoBoletoFCFortes fc(&boleto);
  fc.SetNumCopias(-3);
  EXPECT_EQ(fc.NumCopias(), 0);
  fc.SetDirLogo("  /opt/logos/ ");
  EXPECT_EQ(fc.DirLogo(), "/opt/logos");
  fc.SetDirLogo("");
  EXPECT_EQ(fc.DirLogo(), foundation::PastaComBarra(foundation::PastaDoPrograma()) + "Logos");
  fc.SetNomeArquivo("");
  EXPECT_EQ(fc.NomeArquivo(), foundation::PastaComBarra(foundation::PastaDoPrograma()) + "boleto");
}

TEST(BoletoImpressao, LogoPngThenBmpAndMissingLogoPrintsWithout) {
  BoletoImpresso b;
  orvo::testing::TempDir pasta;
  b.fc.SetDirLogo(pasta.path().string());
  EXPECT_EQ(b.fc.ArquivoLogo(), (pasta / "001.bmp").string());
  orvo::testing::WriteFileBytes(pasta / "001.png", reports::testing::PngBytes());
  EXPECT_EQ(b.fc.ArquivoLogo(), (pasta / "001.png").string());
  report::Image logo;
  b.fc.CarregaLogo(logo, 1);
  EXPECT_TRUE(logo.Picture != nullptr);
  std::filesystem::remove(pasta / "001.png");
  std::string stream;
  b.fc.GerarPDF(stream);
  EXPECT_FALSE(stream.empty());
  // With its own event no file is looked up.
  int chamado = 0;
  b.fc.OnObterLogo = [&](report::Image&, int banco) { chamado = banco; };
  report::Image outro;
  b.fc.CarregaLogo(outro, 1);
  EXPECT_EQ(chamado, 1);
  EXPECT_TRUE(outro.Picture == nullptr);
}

}  // namespace
}  // namespace orvo::boleto
