#include "dfe/dfe_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util_filesio.h"

using namespace orvo::dfe;

namespace {

// A report whose folder builder marks the folder, to see when PathPDF uses it.
class TRelatorioComSeparador : public TOrvoDFeReport {
 public:
  std::string MontarPastaPDF(const std::string& APasta) override { return APasta + "12345678000195"; }
};

struct CasoQuantidade {
  TDetFormato formato;
  int qCom;
  std::string mascara;
  double valor;
  bool forcar;
  std::string esperado;
};

TEST(TOrvoDFeReport, FormatarQuantidadeUsesTheMaskOnlyForAFractionOrWhenForced) {
  const std::vector<CasoQuantidade> casos = {
      {TDetFormato::tdetInteger, 2, ",0.00", 3, false, "3"},
      {TDetFormato::tdetInteger, 2, ",0.00", 3, true, "3,00"},
      {TDetFormato::tdetInteger, 3, ",0.00", 2.5, false, "2,500"},
      {TDetFormato::tdetInteger, 2, ",0.00", 1234.5, false, "1.234,50"},
      {TDetFormato::tdetInteger, 0, ",0.00", 1234.6, false, "1235"},
      {TDetFormato::tdetMascara, 0, ",0.000", 2.5, false, "2,500"},
      {TDetFormato::tdetMascara, 4, ",0.000", 2.5, false, "2,500"},
      {TDetFormato::tdetMascara, 4, ",0.0", 7, true, "7,0"},
  };
  for (const CasoQuantidade& c : casos) {
    SCOPED_TRACE(c.esperado);
    TOrvoDFeReport r;
    r.CasasDecimais().Formato = c.formato;
    r.CasasDecimais().SetqCom(c.qCom);
    r.CasasDecimais().MaskqCom = c.mascara;
    EXPECT_EQ(r.FormatarQuantidade(c.valor, c.forcar), c.esperado);
  }
}

TEST(TOrvoDFeReport, UnitValuesAndRatesAlwaysGoThroughTheirMask) {
  TOrvoDFeReport r;
  r.CasasDecimais().SetvUnCom(4);
  r.CasasDecimais().SetAliquota(0);
  EXPECT_EQ(r.FormatarValorUnitario(3), "3,0000");
  EXPECT_EQ(r.FormatarAliquota(17.5), "18");
  r.CasasDecimais().Formato = TDetFormato::tdetMascara;
  r.CasasDecimais().MaskvUnCom = ",0.000";
  r.CasasDecimais().MaskAliquota = ",0.0";
  EXPECT_EQ(r.FormatarValorUnitario(1234), "1.234,000");
  EXPECT_EQ(r.FormatarAliquota(18), "18,0");
}

TEST(TOrvoDFeReport, OutOfRangeSettingsAreClampedOrIgnored) {
  struct Caso {
    void (TCasasDecimais::*setter)(int);
    int (TCasasDecimais::*getter)() const;
    int valor;
    int esperado;
  };
  const std::vector<Caso> casos = {
      {&TCasasDecimais::SetqCom, &TCasasDecimais::qCom, 7, 4},
      {&TCasasDecimais::SetqCom, &TCasasDecimais::qCom, -3, 0},
      {&TCasasDecimais::SetvUnCom, &TCasasDecimais::vUnCom, 12, 10},
      {&TCasasDecimais::SetvUnCom, &TCasasDecimais::vUnCom, 10, 10},
      {&TCasasDecimais::SetAliquota, &TCasasDecimais::Aliquota, -1, 0},
      {&TCasasDecimais::SetAliquota, &TCasasDecimais::Aliquota, 5, 4},
  };
  for (const Caso& c : casos) {
    TOrvoDFeReport r;
    (r.CasasDecimais().*c.setter)(c.valor);
    EXPECT_EQ((r.CasasDecimais().*c.getter)(), c.esperado) << c.valor;
  }
  TOrvoDFeReport r;
  r.SetNumCopias(3);
  r.SetNumCopias(-1);
  EXPECT_EQ(r.NumCopias(), 3);
}

TEST(TOrvoDFeReport, PdfFolderAndFileName) {
  const std::string padrao = orvo::foundation::PastaDoPrograma() + "pdf/";
  {
    TOrvoDFeReport r;
    EXPECT_EQ(r.PathPDF(), padrao);
    r.SetPathPDF("   ");
    EXPECT_EQ(r.PathPDF(), padrao);
    // The owner's program folder, with or without its trailing "/", replaces the program
    // file's folder.
    for (const char* pasta : {"/srv/monitor", "/srv/monitor/"}) {
      r.PastaPrograma = pasta;
      EXPECT_EQ(r.PathPDF(), "/srv/monitor/pdf/") << pasta;
      EXPECT_EQ(r.PastaDoProgramaDoRelatorio(), "/srv/monitor/") << pasta;
    }
  }
  {
    TOrvoDFeReport r;
    r.SetPathPDF(" /docs/nota.pdf ");
    EXPECT_EQ(r.PathPDF(), "/docs/");
    EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
    r.SetPathPDF("");
    EXPECT_EQ(r.PathPDF(), "/docs/");
    r.SetPathPDF("/saida");
    EXPECT_EQ(r.PathPDF(), "/saida/");
    EXPECT_EQ(r.NomeDocumento(), "nota.pdf");
  }
  {
    TOrvoDFeReport r;
    r.SetNomeDocumento("/out/danfe");
    EXPECT_EQ(r.PathPDF(), "/out/");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    r.SetNomeDocumento("");
    EXPECT_EQ(r.NomeDocumento(), "danfe.pdf");
    r.SetNomeDocumento("extrato.PDF");
    EXPECT_EQ(r.NomeDocumento(), "extrato.PDF");
    EXPECT_EQ(r.PathPDF(), "/out/");
  }
  {
    TRelatorioComSeparador r;
    r.SetPathPDF("/pdfs");
    EXPECT_EQ(r.PathPDF(), "/pdfs/");
    r.UsaSeparadorPathPDF = true;
    EXPECT_EQ(r.PathPDF(), "/pdfs/12345678000195/");
  }
}

TEST(TOrvoDFeReport, SubObjectsStartWithTheirDefaults) {
  TOrvoDFeReport r;
  EXPECT_EQ(r.CasasDecimais().Name, "CasasDecimais");
  EXPECT_EQ(r.ExpandeLogoMarcaConfig().Name, "ExpandeLogoMarcaConfig");
  EXPECT_EQ(r.CasasDecimais().Owner(), &r);
  EXPECT_EQ(r.CasasDecimais().qCom(), 2);
  EXPECT_EQ(r.CasasDecimais().vUnCom(), 2);
  EXPECT_EQ(r.CasasDecimais().Aliquota(), 2);
  EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
  EXPECT_FALSE(r.ExpandeLogoMarcaConfig().Dimensionar);
  EXPECT_EQ(r.NumCopias(), 1);
  EXPECT_TRUE(r.NomeDocumento().empty());
}

}  // namespace
