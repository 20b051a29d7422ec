// cte/reports/dacte_rl_test.cpp — the DACTE printer: PDF files and their names, PDF bytes, one
// print job for several CT-e with pages numbered per CT-e and the printer's margins on the first,
// as poppler reads the PDF and a recording print sink receives the job.
#include "cte/reports/dacte_rl_class.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cte/cte_exceptions.h"
#include "cte/reports/dacte_test_support.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using orvo::testing::ExceptionMessage;
using report::testing::InfoField;
using report::testing::PdfInfo;
using report::testing::RunCommand;
using namespace testes;

TEST(DACTeComponente, OnePdfFilePerCTeNamedByItsKey) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo(), 781);
  CTeAutorizado(c.Novo(), 782);
  c.dacte.ImprimirDACTePDF();

  const std::string pasta = c.dacte.PathPDF();
  const std::string primeiro = pasta + ChaveDoNumero(781) + "-cte.pdf";
  const std::string segundo = pasta + ChaveDoNumero(782) + "-cte.pdf";
  EXPECT_EQ(c.cte.Conhecimentos().Items(0)->NomeArqPDF(), primeiro);
  EXPECT_EQ(c.cte.Conhecimentos().Items(1)->NomeArqPDF(), segundo);
  EXPECT_EQ(c.dacte.ArquivoPDF, segundo);
  ASSERT_TRUE(std::filesystem::exists(primeiro));
  ASSERT_TRUE(std::filesystem::exists(segundo));

  const std::string info = PdfInfo(primeiro);
  EXPECT_EQ(InfoField(info, "Title"), "DACTE - Conhecimento nº 000.000.781");
  EXPECT_EQ(InfoField(info, "Keywords"),
            "Número:000.000.781; Data de emissão: 08/02/2021; Destinatário: L T DE SOUSA E CIA LTDA; CNPJ: "
            "01318353000105");
  EXPECT_EQ(InfoField(PdfInfo(segundo), "Title"), "DACTE - Conhecimento nº 000.000.782");
}

TEST(DACTeComponente, NomeDocumentoNamesEveryFileTheLastWinning) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo(), 781);
  CTeAutorizado(c.Novo(), 782);
  c.dacte.SetNomeDocumento("conhecimento");
  c.dacte.ImprimirDACTePDF();

  const std::string arquivo = c.dacte.PathPDF() + "conhecimento.pdf";
  EXPECT_EQ(c.dacte.ArquivoPDF, arquivo);
  EXPECT_EQ(c.cte.Conhecimentos().Items(0)->NomeArqPDF(), arquivo);
  EXPECT_EQ(InfoField(PdfInfo(arquivo), "Title"), "DACTE - Conhecimento nº 000.000.782");
}

TEST(DACTeComponente, OneGivenCTeWritesOnlyItsFile) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo(), 781);
  TCTe avulso;
  CTeAutorizado(avulso, 900);
  c.dacte.ImprimirDACTePDF(&avulso);
  EXPECT_EQ(c.dacte.ArquivoPDF, c.dacte.PathPDF() + ChaveDoNumero(900) + "-cte.pdf");
  EXPECT_TRUE(std::filesystem::exists(c.dacte.ArquivoPDF));
  EXPECT_FALSE(std::filesystem::exists(c.dacte.PathPDF() + ChaveDoNumero(781) + "-cte.pdf"));
  EXPECT_EQ(c.cte.Conhecimentos().Items(0)->NomeArqPDF(), "");
}

// A stream holds the last CT-e's PDF only, on A4 paper whatever paper size the printer names.
TEST(DACTeComponente, StreamHoldsTheLastCTeOnA4) {
  for (TqzdTamanhoPapel papel : {TqzdTamanhoPapel::tpA4, TqzdTamanhoPapel::tpA4_2vias, TqzdTamanhoPapel::tpA5}) {
    ComponenteComDACTE c;
    CTeAutorizado(c.Novo(), 781);
    CTeAutorizado(c.Novo(), 782);
    c.dacte.TamanhoPapel = papel;
    std::string stream = "restos de outro documento";
    c.dacte.ImprimirDACTePDF(&stream);
    ASSERT_EQ(stream.rfind("%PDF", 0), 0u);
    orvo::testing::WriteFileBytes(c.pasta / "s.pdf", stream);
    const std::string info = PdfInfo(c.pasta / "s.pdf");
    EXPECT_EQ(InfoField(info, "Title"), "DACTE - Conhecimento nº 000.000.782") << static_cast<int>(papel);
    EXPECT_EQ(InfoField(info, "Pages"), "1");
    EXPECT_NE(InfoField(info, "Page size").find("595.276 x 841.89"), std::string::npos) << info;
  }
}

TEST(DACTeComponente, StreamMustBeGiven) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo());
  EXPECT_EQ(ExceptionMessage([&] { c.dacte.ImprimirDACTePDF(static_cast<std::string*>(nullptr)); }),
            "AStream precisa estar definido");
  EXPECT_THROW(c.dacte.ImprimirDACTePDF(static_cast<std::string*>(nullptr)), EOrvoCTeException);
}

// Destroying either side leaves the other unlinked.
TEST(DACTeComponente, DestroyingEitherSideUnlinks) {
  {
    TOrvoCTe cte;
    {
      TOrvoCTeDACTeRL dacte;
      dacte.SetOrvoCTE(&cte);
      EXPECT_EQ(cte.DACTE(), &dacte);
    }
    EXPECT_EQ(cte.DACTE(), nullptr);
  }
  TOrvoCTeDACTeRL dacte;
  {
    TOrvoCTe cte;
    dacte.SetOrvoCTE(&cte);
  }
  EXPECT_EQ(dacte.OrvoCTE(), nullptr);
  EXPECT_EQ(dacte.CaractereQuebraDeLinha(), "|");
}

TEST(DACTeComponente, PdfFolderTakesTheLiteralOnlyWhenAsked) {
  for (bool literal : {false, true}) {
    ComponenteComDACTE c;
    EXPECT_EQ(c.dacte.MontarPastaPDF("/tmp/x/"), "/tmp/x/");  // no CT-e yet: unchanged
    CTeAutorizado(c.Novo());
    TArquivosConfCTe& arquivos = c.cte.Configuracoes().Arquivos();
    arquivos.AdicionarLiteral = literal;
    const std::string pasta = c.dacte.MontarPastaPDF((c.pasta / "p").string());
    EXPECT_EQ(pasta.find("CTe") != std::string::npos, literal) << pasta;
  }
}

// Several CT-e go to the printer as one job; each CT-e's pages are numbered from 1 and the
// printer's margins shape the first CT-e.
TEST(DACTeComponente, SeveralCTeAreOneJobNumberedPerCTe) {
  ComponenteComDACTE c;
  for (int n : {781, 782, 783}) CTeAutorizado(c.Novo(), n);
  c.dacte.MargemEsquerda = 30;
  report::RecordingPrintSink sink;
  sink.Queues = {"Padrao"};
  report::ScopedPrintSink escopo(sink);
  c.dacte.ImprimirDACTe();

  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Pages, 3);
  orvo::testing::WriteFileBytes(c.pasta / "job.pdf", sink.Jobs[0].Pdf);
  const DACTeLido lido{c.pasta / "job.pdf"};
  double primeiro[4], segundo[4];
  for (int pagina = 1; pagina <= 3; ++pagina) {
    const std::string texto = lido.Texto(pagina);
    EXPECT_NE(texto.find("1/1"), std::string::npos) << pagina;
    EXPECT_NE(texto.find("000.000.78" + std::to_string(pagina)), std::string::npos) << pagina;
  }
  ASSERT_TRUE(lido.Caixa("DACTE", primeiro, 1));
  ASSERT_TRUE(lido.Caixa("DACTE", segundo, 2));
  // 30 mm against the form's own 7 mm: 23 mm (65 points) further right.
  EXPECT_NEAR(primeiro[0] - segundo[0], 23 / 25.4 * 72, 1.5);
}

TEST(DACTeComponente, NothingToPrintIsNoJob) {
  ComponenteComDACTE c;
  report::RecordingPrintSink sink;
  sink.Queues = {"Padrao"};
  report::ScopedPrintSink escopo(sink);
  c.dacte.ImprimirDACTe();
  EXPECT_TRUE(sink.Jobs.empty());
}

}  // namespace
}  // namespace orvo::cte
