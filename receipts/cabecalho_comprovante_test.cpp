// receipts/cabecalho_comprovante_test.cpp — the header blocks of the receipts as a form with
// the logo block, the company block and the vendor footer prints them: the switches of the
// configuration file, the logo pictures (good, missing, damaged, absurdly large) and the
// company lines.
#include "receipts/cabecalho_comprovante.h"

#include <gtest/gtest.h>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/receipts_test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;
using testing::Png;
using testing::TextoDoPdf;

// A form built as the sale receipt builds its header: logo block, company block, one line of
// its own and the vendor footer, with the creation steps of the blocks.
class TfrmCabecalhoTeste : public TfrmComprovante {
 public:
  explicit TfrmCabecalhoTeste(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
    Modelo40ColA.Name = "Modelo40ColA";
    Modelo40ColA.PageSetup.PaperSize = report::PaperSize::Custom;
    Modelo40ColA.PageSetup.PaperWidth = 80;
    Modelo40ColA.PageSetup.UnlimitedHeight = true;
    Modelo40ColA.PageSetup.LeftMargin = Modelo40ColA.PageSetup.RightMargin = 1;
    Modelo40ColA.PageSetup.TopMargin = Modelo40ColA.PageSetup.BottomMargin = 5;
    Logo = CriarBlocoLogo(Modelo40ColA, "rlbLogo");
    Empresa = CriarBlocoEmpresa(Modelo40ColA, "rlbEmpresa", FAmbiente.Arquivo(kArquivoComprovante), EstiloEmpresaPadrao());
    auto& corpo = Modelo40ColA.AddBand(report::BandType::Detail, "corpo", 20).Add<report::Label>();
    corpo.Caption = "CORPO DO COMPROVANTE";
    corpo.Width = 200;
    corpo.Height = 20;
    CriarRodapeFornecedor(Modelo40ColA, "rodape");
    RegistrarModelo(Modelo40ColA);
  }
  std::string ClassName() const override { return "TfrmCabecalhoTeste"; }
  reports::TRLReport Modelo40ColA;
  TBlocoLogo Logo;
  TBlocoEmpresa Empresa;

 protected:
  void FormCreate() override {
    AplicarCabecalho(TConfiguracaoCabecalho::Ler(Configuracao()), FAmbiente, {Empresa.Banda}, {Logo});
  }
};

class CabecalhoFixture : public ::testing::Test {
 protected:
  // Prints the test form with the configuration's `Geral` lines (no file when nullptr).
  report::Document Imprimir(const char* geral) {
    if (geral != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", std::string("[Geral]\r\n") + geral);
    TAmbienteComprovante ambiente;
    ambiente.PastaPrograma = dir.path().string() + "/";
    ambiente.TratarExcecao = [this](const std::exception& e) { erros.push_back(e.what()); };
    auto form = CriarFormulario<TfrmCabecalhoTeste>(ambiente);
    return form->Modelo40ColA.Prepare();
  }
  TempDir dir;
  std::vector<std::string> erros;
};

TEST_F(CabecalhoFixture, SwitchesAndLogoPictures) {
  WriteFileBytes(dir / "COMPROVANTE.INI",
                 "[EMPRESA]\r\nNome= Loja Teste \r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
                 "cnpj=12.345.678/0001-95\r\n");
  WriteFileBytes(dir / "logo.png", Png(40, 10, 1, 0, 0));  // wide: stretched to the image
  WriteFileBytes(dir / "logo.jpg", report::testing::MakeJpeg(16, 16, 0, 0, 255));
  WriteFileBytes(dir / "danificado.png", Png(40, 10, 1, 0, 0).substr(0, 60));
  WriteFileBytes(dir / "enorme.bmp", testing::BmpDeclarado(100000, 100000));
  const std::string jpeg_caminho_completo = "bLogoCpe=1\r\nLogoCpe=" + dir.path().string() + "/logo.jpg\r\n";
  const double sem_logo = Imprimir(nullptr).PageHeight(0);
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool empresa;       // company lines printed
    bool espaco_logo;   // the logo block's 125 units printed
    report::TColor cor_logo;  // colour in the logo image's corners; clNone: blank
    bool erro;          // reported to the monitor's error handler
  } casos[] = {
      {"no configuration file", nullptr, true, false, report::clNone, false},
      {"bEmpCpe absent", "bLogoCpe=0\r\n", true, false, report::clNone, false},
      {"bEmpCpe off", "bEmpCpe=0\r\n", false, false, report::clNone, false},
      {"missing logo file", "bLogoCpe=1\r\nLogoCpe=nao_existe.png\r\n", true, true, report::clWhite, false},
      {"no logo file named", "bLogoCpe=1\r\n", true, true, report::clWhite, false},
      {"PNG by a bare name", "bLogoCpe=1\r\nLogoCpe=logo.png\r\n", true, true, report::clRed, false},
      {"JPEG by its full path", jpeg_caminho_completo.c_str(), true, true, 0xFF0000,
       false},
      {"logo off", "bLogoCpe=0\r\nLogoCpe=logo.png\r\n", true, false, report::clNone, false},
      {"damaged picture", "bLogoCpe=1\r\nLogoCpe=danificado.png\r\n", true, false, report::clNone, true},
      {"absurd picture size", "bLogoCpe=1\r\nLogoCpe=enorme.bmp\r\n", true, false, report::clNone, true},
  };
  for (const auto& c : casos) {
    erros.clear();
    const report::Document doc = Imprimir(c.geral);
    const std::string texto = TextoDoPdf(doc.ToPdf({}));
    EXPECT_EQ(texto.find("Loja Teste") != std::string::npos, c.empresa) << c.caso;
    EXPECT_EQ(texto.find("12.345.678/0001-95") != std::string::npos, c.empresa) << c.caso;
    EXPECT_NE(texto.find("CORPO DO COMPROVANTE"), std::string::npos) << c.caso << ": the receipt prints";
    EXPECT_NE(texto.find("suporte@vestrel.com.br"), std::string::npos) << c.caso << ": the vendor footer";
    EXPECT_EQ(erros.size(), c.erro ? 1u : 0u) << c.caso;
    const double blocos = (c.empresa ? 85 : 0) + (c.espaco_logo ? 125 : 0);
    EXPECT_NEAR(doc.PageHeight(0) - sem_logo, blocos - 85, 0.5) << c.caso;
    if (c.cor_logo != report::clNone) {
      // The picture fills the image's rectangle whatever its own proportions.
      const auto png = report::Bitmap::FromBytes(doc.PageToPng(0, 96));
      const int x0 = static_cast<int>(report::MmToUnits(1) + (report::MmToUnits(78) - 244) / 2);
      const int y0 = static_cast<int>(report::MmToUnits(5) + 6);
      for (auto [x, y] : {std::pair{x0 + 3, y0 + 3}, std::pair{x0 + 240, y0 + 3}, std::pair{x0 + 3, y0 + 109},
                          std::pair{x0 + 240, y0 + 109}}) {
        const report::TColor cor = report::testing::PixelAt(*png, x, y);
        for (int deslocamento : {0, 8, 16})
          EXPECT_NEAR(static_cast<int>((cor >> deslocamento) & 0xFF),
                      static_cast<int>((c.cor_logo >> deslocamento) & 0xFF), 8)
              << c.caso << " at " << x << "," << y;
      }
    }
  }
}

// Each line is the value alone, centred; no caption is added and an empty value leaves the
// line blank.
TEST_F(CabecalhoFixture, CompanyLinesAreTheValuesAlone) {
  WriteFileBytes(dir / "COMPROVANTE.INI", "[empresa]\r\nnome=X\r\ncnpj=99\r\nfone=\r\n");
  TAmbienteComprovante ambiente;
  ambiente.PastaPrograma = dir.path().string() + "/";
  auto form = CriarFormulario<TfrmCabecalhoTeste>(ambiente);
  form->Modelo40ColA.Prepare();
  const char* esperados[] = {"X", "", "", "", "99"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(form->Empresa.Linhas[i]->Caption, esperados[i]) << i;
    EXPECT_EQ(form->Empresa.Linhas[i]->Alignment, report::Alignment::Center) << i;
  }
}

// A store name longer than the roll is wide prints whole: its font is lowered until the name
// fits; a short name keeps the style's size.
TEST_F(CabecalhoFixture, LongStoreNameFitsTheRoll) {
  const std::string longo = "COMERCIO DE MATERIAIS DE CONSTRUCAO E FERRAGENS SAO JOAO BATISTA LTDA";
  for (const std::string& nome : {longo, std::string("Loja Teste")}) {
    WriteFileBytes(dir / "COMPROVANTE.INI", "[empresa]\r\nnome=" + nome + "\r\n");
    TAmbienteComprovante ambiente;
    ambiente.PastaPrograma = dir.path().string() + "/";
    auto form = CriarFormulario<TfrmCabecalhoTeste>(ambiente);
    const report::Document doc = form->Modelo40ColA.Prepare();
    const report::Label& linha = *form->Empresa.Linhas[0];
    EXPECT_EQ(linha.Caption, nome);
    EXPECT_LE(report::TextWidth(linha.Font, linha.Caption), linha.Width) << nome;
    if (nome == longo)
      EXPECT_LT(linha.Font.Size, EstiloEmpresaPadrao().Fontes[0].Size);
    else
      EXPECT_EQ(linha.Font.Size, EstiloEmpresaPadrao().Fontes[0].Size);
    for (const report::TextRun& t : doc.TextRuns(0)) EXPECT_TRUE(t.Inside(0.5)) << t.Text;
  }
}

}  // namespace
}  // namespace orvo::receipts
