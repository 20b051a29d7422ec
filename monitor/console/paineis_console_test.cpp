// monitor/console/paineis_console_test.cpp
#include "monitor/console/paineis_console.h"

#include <gtest/gtest.h>

namespace orvo::monitor {
namespace {

// The model choice stores the item's index, which the fiscal printer component reads as its
// model: each index shows that model's name, and no model at all offers the search.
TEST(PaineisConsole, FiscalPrinterModelsShowTheComponentsNamesAtTheirIndex) {
  struct {
    size_t indice;
    const char* texto;
  } casos[] = {
      {0, "Procurar"}, {1, "ecfNaoFiscal"}, {2, "ecfBematech"}, {6, "ecfMecaf"},  {10, "ecfICash"},
      {13, "ecfEpson"}, {14, "ecfNCR"},     {15, "ecfSwedaSTX"}, {16, "ecfEscECF"}, {17, "ecfECFVirtual"},
  };
  ASSERT_EQ(kNomesModeloECF.size(), 18u);
  for (const auto& c : casos) EXPECT_EQ(kNomesModeloECF[c.indice], c.texto) << c.indice;

  const TPainelConsole* painel = PainelConsole("pSATECF");
  ASSERT_NE(painel, nullptr);
  const TCampoConsole* modelo = nullptr;
  for (const auto& grupo : painel->Grupos)
    for (const auto& campo : grupo.Campos)
      if (std::string(campo.Nome) == "cbxModelo") modelo = &campo;
  ASSERT_NE(modelo, nullptr);
  EXPECT_EQ(modelo->Itens, kNomesModeloECF);
}

}  // namespace
}  // namespace orvo::monitor
