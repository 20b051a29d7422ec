// receipts/avulso_test.cpp — the free-text receipt: how each line prints (rules, heading,
// centred and bold lines, the font that stays), where the list ends, and which header blocks
// each model shows.
#include "receipts/avulso.h"

#include <gtest/gtest.h>

#include "platform/rtl/code_pages.h"
#include "receipts/receipts_test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// What the line band showed each time it printed.
struct TLinhaImpressa {
  std::string texto;  // the text line's caption, "" when the text was hidden
  bool regua = false;
  report::Alignment alinhamento = report::Alignment::Left;
  std::string fonte;
  bool negrito = false;
  bool operator==(const TLinhaImpressa&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TLinhaImpressa& l) {
  return os << "[" << l.texto << "|" << l.regua << "|" << static_cast<int>(l.alinhamento) << "|" << l.fonte << "|"
            << l.negrito << "]";
}

class AvulsoFixture : public ::testing::Test {
 protected:
  std::unique_ptr<TfrmAvulsos> Criar() {
    TAmbienteComprovante ambiente;
    ambiente.PastaPrograma = dir.path().string() + "/";
    ambiente.TratarExcecao = [this](const std::exception& e) { erros.push_back(e.what()); };
    return CriarFormulario<TfrmAvulsos>(ambiente);
  }
  // Prepares the model and gives each line band as it printed.
  std::vector<TLinhaImpressa> Imprimir(TfrmAvulsos::TModelo& m) {
    std::vector<TLinhaImpressa> linhas;
    auto original = m.Linha->BeforePrint;
    m.Linha->BeforePrint = [&](report::Band& b, bool& imprimir) {
      original(b, imprimir);
      if (imprimir)
        linhas.push_back({m.Texto->Visible ? m.Texto->Caption : "", m.Separador->Visible, m.Texto->Alignment,
                          m.Texto->Font.Name, m.Texto->Font.Bold});
    };
    documento = m.Relatorio.Prepare();
    return linhas;
  }
  void Avulso(const std::string& texto) { WriteFileBytes(dir / "AVULSO.INI", rtl::Utf8ToCp1252(texto)); }

  TempDir dir;
  std::vector<std::string> erros;
  report::Document documento;
};

TEST_F(AvulsoFixture, EachLineByItsFirstCharacters) {
  Avulso("[empresa]\r\nnome=Loja\r\n"
         "[Linha001]\r\nLinha=-----\r\n"
         "[Linha002]\r\nLinha=Texto simples\r\n"
         "[Linha003]\r\nLinha======\r\n"
         "[Linha004]\r\nLinha=| qualquer coisa\r\n"
         "[Linha005]\r\nLinha=*CTotal*c\r\n"
         "[Linha006]\r\nLinha=depois\r\n"
         "[Linha007]\r\nLinha=*Bnegrito *b\r\n"
         "[Linha008]\r\nLinha=  com brancos  \r\n"
         "[Linha009]\r\nLinha=*b min\xC3\xBAscula\r\n"
         "[Linha011]\r\nLinha=nunca lida\r\n");
  using A = report::Alignment;
  for (bool vinte : {false, true}) {
    auto form = Criar();
    EXPECT_EQ(form->fEOF, 9);
    const std::vector<TLinhaImpressa> esperadas = {
        {"", false, A::Left, "Courier", true},  // the first line's rule: an empty band
        {"Texto simples", false, A::Left, "Courier", true},
        {"", true, A::Left, "Courier", true},
        {"# EXTRATO #", false, A::Center, "Courier", true},
        {"Total", false, A::Center, "Courier New", true},
        {"depois", false, A::Left, "Courier New", true},  // the font stays
        {"negrito", false, A::Left, "Courier New", true},
        {"  com brancos  ", false, A::Left, "Courier New", true},
        {"*b minúscula", false, A::Left, "Courier New", true},  // the prefixes are case-sensitive
    };
    EXPECT_EQ(Imprimir(vinte ? form->Modelo20ColA : form->Modelo40ColA), esperadas) << (vinte ? "20" : "40");
    EXPECT_EQ(form->Modelo40ColA.Texto->Font.Size, 7);
    EXPECT_EQ(form->Modelo20ColA.Texto->Font.Size, 4);
  }
  EXPECT_TRUE(erros.empty());
}

TEST_F(AvulsoFixture, ListEndsAtFim) {
  struct {
    const char* caso;
    const char* texto;
    int linhas;
  } casos[] = {
      {"FIM", "[Linha001]\nLinha=a\n[Linha002]\nLinha=FIM\n[Linha003]\nLinha=b\n", 1},
      {"a blank before FIM", "[Linha001]\nLinha= FIM\n", 1},
      {"an empty line", "[Linha001]\nLinha=\n[Linha002]\nLinha=b\n", 2},
      {"no key", "[Linha001]\nTexto=a\n", 0},
  };
  for (const auto& c : casos) {
    Avulso(c.texto);
    auto form = Criar();
    EXPECT_EQ(form->fEOF, c.linhas) << c.caso;
    EXPECT_EQ(Imprimir(form->Modelo40ColA).size(), static_cast<size_t>(c.linhas)) << c.caso;
  }
}

// Lines the file lost after they were counted end the receipt there.
TEST_F(AvulsoFixture, FileShortenedWhilePrinting) {
  Avulso("[Linha001]\nLinha=a\n[Linha002]\nLinha=b\n[Linha003]\nLinha=c\n");
  auto form = Criar();
  Avulso("[Linha001]\nLinha=a\n");
  EXPECT_EQ(Imprimir(form->Modelo40ColA).size(), 1u);
}

// Without AVULSO.INI the header blocks print alone; the 20-column model always shows its
// company block and logo space, the 40-column model as the configuration says.
TEST_F(AvulsoFixture, HeaderBlocksOfEachModel) {
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool empresa40, logo40;
  } casos[] = {
      {"no configuration file", nullptr, true, false},
      {"both on", "bEmpCpe=1\r\nbLogoCpe=1\r\n", true, true},
      {"both off", "bEmpCpe=0\r\nbLogoCpe=0\r\n", false, false},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", std::string("[Geral]\r\n") + c.geral);
    auto form = Criar();
    EXPECT_EQ(form->Modelo40ColA.Empresa->Visible, c.empresa40) << c.caso;
    EXPECT_EQ(form->Modelo40ColA.Logo->Visible, c.logo40) << c.caso;
    EXPECT_TRUE(form->Modelo20ColA.Empresa->Visible) << c.caso;
    EXPECT_TRUE(form->Modelo20ColA.Logo->Visible) << c.caso;
    for (bool vinte : {false, true}) {
      auto& m = vinte ? form->Modelo20ColA : form->Modelo40ColA;
      EXPECT_TRUE(Imprimir(m).empty()) << c.caso;
      // Top and bottom margins of 5 mm, then the blocks shown and the heading rule.
      const double blocos = (m.Logo->Visible ? 38 : 0) + (m.Empresa->Visible ? m.Empresa->Height : 0) + 3;
      EXPECT_NEAR(documento.PageHeight(0), report::MmToUnits(10) + blocos, 0.5) << c.caso << (vinte ? " 20" : " 40");
    }
  }
  EXPECT_TRUE(erros.empty());
}

}  // namespace
}  // namespace orvo::receipts
