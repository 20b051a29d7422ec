// reports/common/dfe_report_fortes_test.cpp — the settings a printing component carries onto a report:
// printer and copies through a recording print sink, margins, the PDF file, logos from files and
// from bytes, font shrinking and text spreading.
#include "reports/common/dfe_report_fortes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/report/bitmap.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

using testing::PngBytes;

// The smallest JPEG there is: one grey pixel.
const unsigned char kJpeg[] = {
    0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02, 0x02, 0x03, 0x03,
    0x03, 0x03, 0x04, 0x06, 0x04, 0x04, 0x04, 0x04, 0x04, 0x08, 0x06, 0x06, 0x05, 0x06, 0x09, 0x08, 0x0A, 0x0A, 0x09,
    0x08, 0x09, 0x09, 0x0A, 0x0C, 0x0F, 0x0C, 0x0A, 0x0B, 0x0E, 0x0B, 0x09, 0x09, 0x0D, 0x11, 0x0D, 0x0E, 0x0F, 0x10,
    0x10, 0x11, 0x10, 0x0A, 0x0C, 0x12, 0x13, 0x12, 0x10, 0x13, 0x0F, 0x10, 0x10, 0x10, 0xFF, 0xC9, 0x00, 0x0B, 0x08,
    0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xCC, 0x00, 0x06, 0x00, 0x10, 0x10, 0x05, 0xFF, 0xDA, 0x00,
    0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0xD2, 0xCF, 0x20, 0xFF, 0xD9};

// The report's flags come from AjustarReport, which leaves the printer alone (a PDF made from the
// report asks the print service nothing); the printer and copies from AjustarImpressora.
// A recording sink that counts what it is asked about its queues.
struct SinkQueContaPerguntas : report::RecordingPrintSink {
  size_t Perguntas = 0;
  bool QueueExists(const std::string& queue) override {
    ++Perguntas;
    return RecordingPrintSink::QueueExists(queue);
  }
  std::string DefaultQueue() override {
    ++Perguntas;
    return RecordingPrintSink::DefaultQueue();
  }
};

TEST(TDFeReportFortes, AjustarReportSetsTheFlagsAndAjustarImpressoraThePrinterAndCopies) {
  SinkQueContaPerguntas sink;
  sink.Queues = {"padrao", "laser"};
  report::ScopedPrintSink scoped(sink);
  const struct {
    const char* name;
    const char* impressora;
    int copias;
    bool setup, preview;
    const char* fila;
    int copiasDepois;
    bool dialogo;
  } cases[] = {
      {"named queue and copies", "laser", 2, false, true, "laser", 2, false},
      {"zero copies are one copy", "laser", 0, true, false, "laser", 1, true},
      // Each print its own: no name, or one no queue has, is the default queue, never the one the
      // print before chose.
      {"unknown queue is the default one", "nenhuma", 3, true, true, "padrao", 3, false},
      {"empty name is the default queue", "", 0, false, false, "padrao", 1, false},
      {"named queue again", "laser", 2, false, false, "laser", 2, false},
      {"blank name is the default queue", "  ", 1, false, false, "padrao", 1, false},
  };
  for (const auto& c : cases) {
    dfe::TOrvoDFeReport config;
    config.Impressora = c.impressora;
    config.SetNumCopias(c.copias);
    config.MostraSetup = c.setup;
    config.MostraPreview = c.preview;
    config.MostraStatus = true;
    TRLReport r;
    report::SelectPrinter("laser");
    report::SetPrinterCopies(7);
    const size_t perguntas = sink.Perguntas;
    TDFeReportFortes::AjustarReport(r, config);
    EXPECT_EQ(sink.Perguntas, perguntas) << c.name;
    EXPECT_EQ(report::PrinterCopies(), 7) << c.name;
    TDFeReportFortes::AjustarImpressora(config);
    EXPECT_EQ(report::CurrentPrinter(), c.fila) << c.name;
    EXPECT_EQ(report::PrinterCopies(), c.copiasDepois) << c.name;
    EXPECT_EQ(r.PrintDialog, c.dialogo) << c.name;
    EXPECT_TRUE(r.ShowProgress) << c.name;
  }
}

TEST(TDFeReportFortes, AjustarMargemCopiesTheMargins) {
  dfe::TOrvoDFeReport config;
  config.MargemSuperior = 1.5, config.MargemInferior = 2.5, config.MargemEsquerda = 3.5, config.MargemDireita = 4.5;
  TRLReport r;
  TDFeReportFortes::AjustarMargem(r, config);
  EXPECT_EQ(r.PageSetup.TopMargin, 1.5);
  EXPECT_EQ(r.PageSetup.BottomMargin, 2.5);
  EXPECT_EQ(r.PageSetup.LeftMargin, 3.5);
  EXPECT_EQ(r.PageSetup.RightMargin, 4.5);
}

TEST(TDFeReportFortes, AjustarFiltroPDF) {
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "arquivo", "x");
  dfe::TOrvoDFeReport config;
  config.PastaPrograma = (dir / "programa").string();
  config.MostraStatus = true;
  const struct {
    const char* name;
    std::string arquivo;
    std::string esperado;  // the file name, or the error
    bool erro;
  } cases[] = {
      {"blanks", " \t ", "Erro ao gerar PDF. Arquivo não informado", true},
      {"bare name", " nota.pdf ", (dir / "programa" / "nota.pdf").string(), false},
      {"new folders", (dir / "a" / "b" / "n.pdf").string(), (dir / "a" / "b" / "n.pdf").string(), false},
      {"folder below a file", (dir / "arquivo" / "sub" / "n.pdf").string(),
       "Erro ao gerar PDF. Diretório: " + (dir / "arquivo" / "sub").string() + "/ não pode ser criado", true},
  };
  for (const auto& c : cases) {
    TRLPDFFilter filtro;
    filtro.FileName = "anterior";
    const std::string erro = ExceptionMessage([&] { TDFeReportFortes::AjustarFiltroPDF(filtro, config, c.arquivo); });
    if (c.erro) {
      EXPECT_EQ(erro, c.esperado) << c.name;
      EXPECT_EQ(filtro.FileName, "anterior") << c.name;
    } else {
      EXPECT_EQ(erro, "") << c.name;
      EXPECT_EQ(filtro.FileName, c.esperado) << c.name;
      EXPECT_TRUE(filtro.ShowProgress) << c.name;
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
}

TEST(TDFeReportFortes, CarregarLogo) {
  TempDir dir;
  const std::string png = PngBytes();
  orvo::testing::WriteFileBytes(dir / "logo.png", png);
  std::string truncado = png.substr(0, png.size() / 2);
  const struct {
    const char* name;
    std::string logo;
    bool carregou;
  } cases[] = {
      {"empty", "", false},
      {"blanks", "   ", false},
      {"PNG file", (dir / "logo.png").string(), true},
      {"JPEG bytes as text", std::string(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg), true},
      {"PNG bytes as text", png, true},
      {"missing file", (dir / "nao-existe.png").string(), false},
      {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xff", 12), false},
      {"truncated PNG", truncado, false},
  };
  for (const auto& c : cases) {
    report::Image imagem;
    imagem.LoadFromBytes(png);  // cleared first whatever follows
    EXPECT_EQ(TDFeReportFortes::CarregarLogo(imagem, c.logo), c.carregou) << c.name;
    EXPECT_EQ(imagem.Picture != nullptr, c.carregou) << c.name;
  }
  // A logo file that is there but cannot be read is the caller's error.
  orvo::testing::WriteFileBytes(dir / "ruim.png", "não é figura");
  report::Image imagem;
  EXPECT_THROW(TDFeReportFortes::CarregarLogo(imagem, (dir / "ruim.png").string()), report::EInvalidGraphic);
}

TEST(TDFeReportFortes, AjustarLogo) {
  const struct {
    const char* name;
    int altura, esquerda, topo, largura;
    double left, top, width, height;
  } cases[] = {
      {"nothing set keeps the form's place", 0, 0, 0, 0, 8, 48, 67, 63},
      {"only the width sets all four", 0, 0, 0, 120, 0, 0, 120, 0},
      {"all four", 50, 3, 4, 200, 3, 4, 200, 50},
  };
  for (const auto& c : cases) {
    dfe::TExpandeLogoMarcaConfig config(nullptr);
    config.Altura = c.altura, config.Esquerda = c.esquerda, config.Topo = c.topo, config.Largura = c.largura;
    config.Dimensionar = true;
    config.Esticar = false;
    report::Image imagem;
    imagem.Left = 8, imagem.Top = 48, imagem.Width = 67, imagem.Height = 63;
    TDFeReportFortes::AjustarLogo(imagem, config);
    EXPECT_TRUE(imagem.Scaled) << c.name;
    EXPECT_FALSE(imagem.Stretch) << c.name;
    EXPECT_EQ(imagem.Left, c.left) << c.name;
    EXPECT_EQ(imagem.Top, c.top) << c.name;
    EXPECT_EQ(imagem.Width, c.width) << c.name;
    EXPECT_EQ(imagem.Height, c.height) << c.name;
  }
}

TEST(TDFeReportFortes, DiminuirFonteSeNecessario) {
  const struct {
    const char* name;
    std::string texto;
    double largura;
    int minimo;
    double esperado;  // 0: shrunk somewhere between the bound and the start
  } cases[] = {
      {"fits", "curto", 400, 4, 10},
      {"floor of 1 point", std::string(200, 'W'), 5, 0, 1},
      {"bound above 1", std::string(200, 'W'), 5, 6, 6},
      {"lines measured as one text", "AAAAAAAAAA\nBBBBBBBBBB", 0, 0, 0},
  };
  for (const auto& c : cases) {
    report::Memo memo;
    memo.Lines = c.texto;
    memo.Font.Size = 10;
    memo.Font.Name = "Courier New";
    memo.Width = c.largura > 0 ? c.largura : report::TextWidth(memo.Font, "AAAAAAAAAA") + 1;
    TDFeReportFortes::DiminuirFonteSeNecessario(memo, c.minimo);
    if (c.esperado > 0) {
      EXPECT_EQ(memo.Font.Size, c.esperado) << c.name;
    } else {
      EXPECT_LT(memo.Font.Size, 10) << c.name << ": both lines and the break do not fit one line's width";
    }
  }
}

TEST(TDFeReportFortes, EspacejarTextoGrafico) {
  report::Font fonte;
  fonte.Name = "Courier New";
  fonte.Size = 10;
  const double largura = report::TextWidth(fonte, std::string(30, 'x'));
  const std::string texto = TDFeReportFortes::EspacejarTextoGrafico("Total|12,50", static_cast<int>(largura), fonte);
  EXPECT_EQ(texto.substr(0, 5), "Total");
  EXPECT_EQ(texto.substr(texto.size() - 5), "12,50");
  EXPECT_EQ(texto.find_first_not_of(' ', 5), texto.size() - 5) << "only blanks between the parts";
  EXPECT_LT(report::TextWidth(fonte, texto), largura) << "the widest text below the width";
  EXPECT_GE(report::TextWidth(fonte, texto + " "), largura);
  // A font that measures nothing ends the search instead of spreading for ever.
  report::Font nula = fonte;
  nula.Size = 0;
  EXPECT_LE(foundation::TamanhoDoTexto(TDFeReportFortes::EspacejarTextoGrafico("a|b", 50, nula)), 3 + 4 * 50 + 1);
}

// The spread text is the one found by adding one blank at a time until the width is reached.
TEST(TDFeReportFortes, EspacejarTextoGraficoAsOneBlankAtATime) {
  auto umAUm = [](const std::string& texto, int largura, const report::Font& fonte) {
    int n = foundation::TamanhoDoTexto(texto);
    const int limite = n + 4 * std::max(largura, 0) + 1;
    double medida = 0;
    while (medida < largura && n < limite) {
      ++n;
      medida = report::TextWidth(fonte, foundation::JustificarNosSeparadores(texto, n, "|", true, U' '));
    }
    return foundation::JustificarNosSeparadores(texto, n - 1, "|", true, U' ');
  };
  report::Font arial;
  arial.Size = 7;
  report::Font mono;
  mono.Name = "Lucida Console";
  mono.Size = 7;
  const struct {
    const char* texto;
    int largura;
  } cases[] = {
      {"#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total", 250}, {"| 2,500|KG X 4,99|", 180}, {"| 1|UN X 10,00|", 31},
      {"Total|12,50", 400},  {"sem separador", 120}, {"a|b", 1}, {"largo demais|para a largura", 20},
      {"a|b", 0},
  };
  for (const auto& c : cases)
    for (const report::Font* fonte : {&arial, &mono})
      EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico(c.texto, c.largura, *fonte), umAUm(c.texto, c.largura, *fonte))
          << c.texto << " " << c.largura << " " << fonte->Name;
}

}  // namespace
}  // namespace orvo::reports

namespace orvo::reports {
namespace {

// Widths that grow with the length, in steps of every shape: the length found is the first the
// length-by-length search finds, or the bound.
TEST(PrimeiroComprimentoQueAlcanca, SameLengthAsMeasuringEveryLength) {
  auto umAUm = [](int menor, int limite, double alvo, const std::function<double(int)>& medir) {
    int n = menor;
    while (n < limite && medir(n) < alvo) ++n;
    return n;
  };
  const struct {
    const char* name;
    std::function<double(int)> largura;
  } formas[] = {
      {"even steps", [](int n) { return 5.0 * n; }},
      {"narrow then wide", [](int n) { return n < 30 ? 2.0 * n : 60 + 9.0 * (n - 30); }},
      {"wide then narrow", [](int n) { return n < 12 ? 9.0 * n : 108 + 1.5 * (n - 12); }},
      {"uneven characters", [](int n) { return 4.0 * n + (n % 3 == 0 ? 2.5 : 0) + (n > 20 ? 0.5 * (n - 20) : 0); }},
      {"flat", [](int) { return 10.0; }},
      {"flat after a while", [](int n) { return std::min(6.0 * n, 90.0); }},
  };
  for (const auto& f : formas)
    for (int menor : {1, 10, 18})
      for (int limite : {menor, menor + 1, 25, 400})
        for (double alvo : {0.0, 11.0, 60.0, 89.0, 90.0, 150.0, 700.0, 5000.0})
          for (int alem : {0, 7})
            EXPECT_EQ(PrimeiroComprimentoQueAlcanca(menor, limite, alvo, f.largura, alem),
                      umAUm(menor, std::max(menor, limite), alvo, f.largura))
                << f.name << " from " << menor << " to " << limite << " reaching " << alvo << " with " << alem;
}

// The texts a form builds of parts that may be missing: an address without its complement, a
// footer without its user, an event without a reply.
TEST(TextosDeFormulario, MissingPartsLeaveNoStraySeparatorOrZeroDate) {
  struct {
    std::initializer_list<std::string_view> partes;
    const char* esperado;
  } enderecos[] = {
      {{"AVENIDA CAPITAO CASTRO, 3000", "", "CENTRO"}, "AVENIDA CAPITAO CASTRO, 3000 - CENTRO"},
      {{"RUA E, 9", "SALA 2", "CENTRO"}, "RUA E, 9 - SALA 2 - CENTRO"},
      {{"", " ", "CENTRO"}, "CENTRO"},
      {{"Projeto Orvo", ""}, "Projeto Orvo"},
      {{"", ""}, ""},
  };
  for (const auto& c : enderecos) EXPECT_EQ(JuntarPartesPreenchidas(c.partes, " - "), c.esperado);

  EXPECT_EQ(StatusDaResposta(135, "Evento registrado e vinculado a CT-e"), "135 - Evento registrado e vinculado a CT-e");
  EXPECT_EQ(StatusDaResposta(0, ""), "");
  EXPECT_EQ(ProtocoloDaResposta("135170004447087", rtl::EncodeDateTime(2017, 1, 15, 10, 57, 21, 0)),
            "135170004447087 15/01/2017 10:57:21");
  EXPECT_EQ(ProtocoloDaResposta("", 0), "");
}

}  // namespace
}  // namespace orvo::reports
