// receipts/parcelas_comprovante_test.cpp — the instalment lists of the sale receipts: which
// instalments the filtered grids list and in which rows, the grid by instalment number, the
// 24-row limit, the payment-form column switch and the line of distinct payment forms.
#include "receipts/parcelas_comprovante.h"

#include <gtest/gtest.h>

#include "foundation/base.h"
#include "platform/report/graphics.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The sections Fatura001... of the given forms, instalment n labelled "0n/NN" with the value n,00.
std::string Faturas(const std::vector<std::string>& formas) {
  std::string texto;
  for (size_t i = 0; i < formas.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    texto += "[Fatura" + std::to_string(1001 + i).substr(1) + "]\r\nParcela=" + n + "/" +
             std::to_string(formas.size()) + "\r\nVencimento=" + n + "/01/2025\r\nValor= " + n + ",00 \r\nForma=" +
             formas[i] + "\r\n";
  }
  return texto;
}

class ParcelasFixture : public ::testing::Test {
 protected:
  TArquivoComprovante Arquivo(const std::string& texto) {
    WriteFileBytes(dir / "COMPROVANTE.INI", rtl::Utf8ToCp1252(texto));
    return TArquivoComprovante((dir / "COMPROVANTE.INI").string());
  }
  // The rows a grid shows, each as its visible cells joined by "|".
  static std::vector<std::string> Linhas(const TGradeParcelas& grade) {
    std::vector<std::string> linhas;
    for (const auto& linha : grade.Linhas) {
      std::string texto;
      bool alguma = false;
      for (const report::Label* celula : linha) {
        if (celula == nullptr) continue;
        if (alguma) texto += "|";
        texto += celula->Visible ? celula->Caption : "-";
        alguma = true;
      }
      if (texto.find_first_not_of("-|") != std::string::npos) linhas.push_back(texto);
    }
    return linhas;
  }

  TempDir dir;
  reports::TRLReport relatorio;
  const std::vector<TColunaParcela> todas = {TColunaParcela::Parcela, TColunaParcela::Vencimento,
                                             TColunaParcela::Valor, TColunaParcela::Forma};
};

TEST(ParcelaListada, CreditNotesNeverAPrazoBySetting) {
  struct {
    const char* forma;
    bool listar_prazo, listada;
  } casos[] = {
      {"HAVER", true, false}, {"haver", true, true},       {"A PRAZO", false, false}, {"A PRAZO", true, true},
      {"a prazo", false, true}, {"DINHEIRO", false, true}, {"", false, true},
  };
  for (const auto& c : casos) EXPECT_EQ(ParcelaListada(c.forma, c.listar_prazo), c.listada) << c.forma << c.listar_prazo;
}

TEST_F(ParcelasFixture, FilteredFromTheTopOrByNumber) {
  struct {
    const char* caso;
    std::vector<std::string> formas;
    TConfiguracaoParcelas configuracao;
    bool filtrar;
    std::vector<std::string> linhas;
  } casos[] = {
      {"credit note and A PRAZO dropped", {"HAVER", "DINHEIRO", "A PRAZO"}, {true, false}, true,
       {"2/3|2/01/2025|2,00|DINHEIRO"}},
      {"A PRAZO listed by the setting", {"HAVER", "DINHEIRO", "A PRAZO"}, {true, true}, true,
       {"2/3|2/01/2025|2,00|DINHEIRO", "3/3|3/01/2025|3,00|A PRAZO"}},
      {"by number, nothing dropped", {"HAVER", "DINHEIRO", "A PRAZO"}, {true, false}, false,
       {"1/3|1/01/2025|1,00|HAVER", "2/3|2/01/2025|2,00|DINHEIRO", "3/3|3/01/2025|3,00|A PRAZO"}},
      {"lower-case haver is listed", {"haver"}, {true, true}, true, {"1/1|1/01/2025|1,00|haver"}},
      {"no form column", {"PIX", "CARTAO"}, {false, true}, true, {"1/2|1/01/2025|1,00|-", "2/2|2/01/2025|2,00|-"}},
      {"no instalments", {}, {true, true}, true, {}},
  };
  for (const auto& c : casos) {
    const TArquivoComprovante ini = Arquivo(Faturas(c.formas));
    TGradeParcelas grade = CriarGradeParcelas(relatorio, "g", 280, todas, 8);
    PreencherGradeParcelas(grade, ini, c.configuracao, c.filtrar);
    EXPECT_EQ(Linhas(grade), c.linhas) << c.caso;
    EXPECT_EQ(grade.Titulos[3]->Visible, c.configuracao.ListarForma) << c.caso;
    EXPECT_TRUE(grade.Titulos[0]->Visible) << c.caso;
  }
}

// A grid shows at most 24 rows; the instalments past them are not printed. A band that prints
// again starts from hidden rows.
TEST_F(ParcelasFixture, TwentyFourRowsAndRebuiltEachTime) {
  std::vector<std::string> formas(26, "BOLETO");
  formas.insert(formas.begin() + 3, "HAVER");  // dropped, so 26 are still listed
  TGradeParcelas grade = CriarGradeParcelas(relatorio, "g", 280, todas, 8);
  PreencherGradeParcelas(grade, Arquivo(Faturas(formas)), {}, true);
  const std::vector<std::string> linhas = Linhas(grade);
  ASSERT_EQ(linhas.size(), 24u);
  EXPECT_EQ(linhas[2], "3/27|3/01/2025|3,00|BOLETO");
  EXPECT_EQ(linhas[3], "5/27|5/01/2025|5,00|BOLETO");
  EXPECT_EQ(linhas[23], "25/27|25/01/2025|25,00|BOLETO");

  PreencherGradeParcelas(grade, Arquivo(Faturas({"PIX"})), {}, true);
  EXPECT_EQ(Linhas(grade), std::vector<std::string>{"1/1|1/01/2025|1,00|PIX"});
}

// A payment form wider than its column ("CARTAO CREDITO" on the narrow roll) has its font lowered
// until it fits; a refilled grid starts again from the grid's own size.
TEST_F(ParcelasFixture, LongPaymentFormFitsItsColumn) {
  TGradeParcelas grade = CriarGradeParcelas(relatorio, "g", 240, todas, 8);
  PreencherGradeParcelas(grade, Arquivo(Faturas({"CARTAO CREDITO", "PIX"})), {}, false);
  const report::Label& longa = *grade.Linhas[0][3];
  EXPECT_EQ(longa.Caption, "CARTAO CREDITO");
  EXPECT_LE(report::TextWidth(longa.Font, longa.Caption), longa.Width);
  EXPECT_LT(longa.Font.Size, 8);
  EXPECT_EQ(grade.Linhas[1][3]->Font.Size, 8);
  PreencherGradeParcelas(grade, Arquivo(Faturas({"PIX"})), {}, false);
  EXPECT_EQ(grade.Linhas[0][3]->Font.Size, 8);
}

// The list ends at the first instalment whose raw label reads "FIM" or is absent; " FIM" is a
// label; a grid without a column leaves it out.
TEST_F(ParcelasFixture, ListEndsAtTheSentinelAndColumnsMayBeMissing) {
  const TArquivoComprovante ini = Arquivo(
      "[Fatura001]\r\nParcela= FIM\r\nForma=PIX\r\n[Fatura002]\r\nParcela=\r\n[Fatura003]\r\nParcela=FIM\r\n"
      "[Fatura004]\r\nParcela=4\r\n");
  TGradeParcelas grade =
      CriarGradeParcelas(relatorio, "g", 200, {TColunaParcela::Vencimento, TColunaParcela::Valor}, 7);
  PreencherGradeParcelas(grade, ini, {}, true);
  EXPECT_EQ(Linhas(grade), (std::vector<std::string>{"|0,00", "|0,00"}));
  EXPECT_EQ(grade.Titulos[0], nullptr);
  EXPECT_EQ(grade.Titulos[3], nullptr);
}

TEST_F(ParcelasFixture, DistinctPaymentForms) {
  struct {
    std::vector<std::string> formas;
    const char* linha;
  } casos[] = {
      {{"CARTAO CREDITO", "CARTAO"}, "CARTAO CREDITO"},
      {{"CARTAO", "CARTAO CREDITO"}, "CARTAO,CARTAO CREDITO"},
      {{"PIX", "", "PIX"}, "PIX,"},
      {{"", "PIX"}, "PIX"},
      {{"pix", "PIX"}, "pix,PIX"},
      {{}, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(FormasDasParcelas(Arquivo(Faturas(c.formas))), c.linha) << c.linha;
}

TEST_F(ParcelasFixture, SettingsFromTheConfigurationFile) {
  TAmbienteComprovante ambiente;
  ambiente.PastaPrograma = dir.path().string() + "/";
  struct {
    const char* texto;  // nullptr: no file
    bool forma, prazo;
    const char* erro;  // the settings refused, naming every key that does not read
  } casos[] = {
      {nullptr, true, true, nullptr},
      {"[DANFE]\r\nListarForma=0\r\nListarPrazo=0\r\n", false, false, nullptr},
      {"[danfe]\r\nlistarforma= 0 \r\nListarPrazo=\r\n", false, true, nullptr},
      {"[danfe]\r\nlistarforma=S\r\nListarPrazo=2\r\n", true, true,
       "Configuração não lida (Vestrel_DFe.ini): [DANFE] ListarForma=\"S\": não é 0 (desligado) nem 1 (ligado); "
       "[DANFE] ListarPrazo=\"2\": não é 0 (desligado) nem 1 (ligado). O comprovante não foi impresso."},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.texto != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", c.texto);
    const char* caso = c.texto ? c.texto : "none";
    if (c.erro != nullptr) {
      try {
        TConfiguracaoComprovante::Ler(ambiente);
        ADD_FAILURE() << caso << ": read with a default in place of the value";
      } catch (const foundation::EOrvoException& e) {
        EXPECT_STREQ(e.what(), c.erro) << caso;
      }
      continue;
    }
    const TConfiguracaoParcelas cfg = TConfiguracaoParcelas::Ler(TConfiguracaoComprovante::Ler(ambiente));
    EXPECT_EQ(cfg.ListarForma, c.forma) << caso;
    EXPECT_EQ(cfg.ListarPrazo, c.prazo) << caso;
  }
}

}  // namespace
}  // namespace orvo::receipts
