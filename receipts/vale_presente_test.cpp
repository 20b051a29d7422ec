// receipts/vale_presente_test.cpp — the gift voucher: the amount as printed and the amounts that
// are refused, the fixed texts, the barcode, and the command that prints it.
#include "receipts/vale_presente.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "receipts/formulario_comprovante_test_support.h"

namespace orvo::receipts {
namespace {

using testing::Contem;

TEST(ValorDoValePresente, AmountAsPrinted) {
  struct {
    const char* valor;
    const char* impresso;
  } casos[] = {
      {"50", "R$ 50,00"},       {"0,5", "R$ 0,50"},          {"1234,5", "R$ 1.234,50"},
      {"1234,567", "R$ 1.234,57"}, {"99,995", "R$ 100,00"},  {"1000000", "R$ 1.000.000,00"},
      {" 12,30 ", "R$ 12,30"},  {"0,004", "R$ 0,00"},
  };
  for (const auto& c : casos) EXPECT_EQ(ValorDoValePresente(c.valor), c.impresso) << c.valor;
}

TEST(ValorDoValePresente, TextsThatAreNoAmount) {
  for (const char* valor : {"12.5", "", "1.234,56", "R$ 10,00", "abc", "10,00,00"})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ValorDoValePresente(valor); }),
              "'" + std::string(valor) + "' is not a valid floating point value")
        << valor;
}

class ValePresenteFixture : public testing::FormularioFixture {};

TEST_F(ValePresenteFixture, VoucherText) {
  Gravar("VP.INI", "[vp]\r\nValor=1234,5\r\nEmissao=05/03/2024\r\nRastreio=VP000123\r\n[empresa]\r\nnome=Loja Teste\r\n");
  auto form = Criar<TfrmValePresente>();
  const std::string texto = Texto(form->Modelo40ColA);
  for (const char* trecho :
       {"VALE PRESENTES", "R$ 1.234,50", "Parabéns! O vale-presentes é", "Boas compras!",
        "VALOR DIGITAL VÁLIDO EXCLUSIVAMENTE", "TAVRIL. NÃO É POSSÍVEL A DEVOLUÇÃO", "VALIDADE DESTE BENEFÍCIO",
        "INTEGRALMENTE NA COMPRA;", "Emitido Em:", "05/03/2024", "VP000123"})
    EXPECT_TRUE(Contem(texto, trecho));
  EXPECT_EQ(texto.find("Loja Teste"), std::string::npos) << "the company block is never printed";
  EXPECT_EQ(static_cast<const report::Label*>(form->rlbTopo->Find("rllTitulo"))->Caption, "V A L E  P R E S E N T E S");
  form = Criar<TfrmValePresente>();
  EXPECT_EQ(Barras(form->Modelo40ColA), "CODE-128:VP000123\n");
  // The fixed blocks grow with their text and push what is under them down.
  const report::Band& topo = *form->rlbTopo;
  EXPECT_GE(topo.Find("rlmCondicoes")->Top, topo.Find("rlmSaudacao")->Bottom());
  EXPECT_GE(topo.Find("RLBarcode1")->Top, topo.Find("rlmCondicoes")->Bottom());
  EXPECT_GE(topo.Find("rllEmissao")->Top, topo.Find("RLBarcode1")->Bottom());
  EXPECT_TRUE(erros.empty());
}

class ValePresenteComandoFixture : public testing::ComprovanteFixture {};

TEST_F(ValePresenteComandoFixture, PrintedOrRefused) {
  Iniciar();
  GravarIni("VP.INI", "[vp]\r\nValor=50\r\nEmissao=05/03/2024\r\nRastreio=VP1\r\n");
  EXPECT_EQ(Executar("CPE.valepresente"), "OK!\r\n");
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_TRUE(Contem(TextoDoTrabalho(0), "R$ 50,00"));
  sink.Jobs.clear();
  struct {
    const char* caso;
    const char* vp;  // nullptr: no VP.INI
    std::string resposta;
  } casos[] = {
      {"a decimal point", "[vp]\r\nValor=12.5\r\n", "Erro:[vp] Valor=\"12.5\": n\xE3o \xE9 um n\xFAmero\r\n"},
      {"empty", "[vp]\r\nValor=\r\n", "Erro:[vp] Valor=\"\": n\xE3o \xE9 um n\xFAmero\r\n"},
      {"no file", nullptr,
       "Erro:Erro de E/S ao abrir " + (dir / "VP.INI").string() + ": arquivo ou pasta n\xE3o encontrado\r\n"},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "VP.INI");
    if (c.vp != nullptr) GravarIni("VP.INI", c.vp);
    EXPECT_EQ(Executar("CPE.valepresente"), c.resposta) << c.caso;
    EXPECT_TRUE(sink.Jobs.empty()) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::receipts
