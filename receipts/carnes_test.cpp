// receipts/carnes_test.cpp — the instalment booklet's coupon: the client line, the fields of
// the instalment, the late interest left out by setting, and the logo the booklet file names.
#include "receipts/carnes.h"

#include <gtest/gtest.h>

#include "receipts/formulario_comprovante_test_support.h"

namespace orvo::receipts {
namespace {

using testing::Contem;

class CarnesFixture : public testing::FormularioFixture {};

TEST_F(CarnesFixture, CouponFields) {
  Gravar("CARNE.INI",
         "[empresa]\r\nnome=Loja Teste\r\nfone=(19) 3333-4444\r\n"
         "[cliente]\r\nNome= JOSE \r\nCodigo=77\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B\r\nBairro=Centro\r\n"
         "Cidade=Sumaré/SP\r\n"
         "[titulo]\r\nDocto=C-4711\r\nParcela=03/10\r\nEmissao=05/03/2024\r\nVencimento=05/06/2024\r\nMora=0,33\r\n"
         "Valor=150,00\r\nMulta=2,00\r\n");
  auto form = Criar<TfrmCarnesBelvo>();
  const std::string texto = Texto(form->Modelo40ColA);
  for (const char* trecho : {"Loja Teste", "(19) 3333-4444", "CARNÊ DE PAGAMENTO", "JOSE (77)", "CPF/CNPJ",
                             "123.456.789-09", "Rua B", "Centro", "Sumaré/SP", "CONTRATO", "C-4711", "PARCELA", "03/10",
                             "EMISSÃO", "05/03/2024", "VENCIMENTO", "05/06/2024", "MORA", "0,33", "VALOR", "150,00"})
    EXPECT_TRUE(Contem(texto, trecho));
  EXPECT_EQ(texto.find("2,00"), std::string::npos) << "the fine is not printed";
  EXPECT_TRUE(erros.empty());
  // Without the file: the captions and a client line of parentheses.
  std::filesystem::remove(dir / "CARNE.INI");
  form = Criar<TfrmCarnesBelvo>();
  EXPECT_TRUE(Contem(Texto(form->Modelo40ColA), "VENCIMENTO"));
  EXPECT_EQ(static_cast<report::Label*>(form->rlbTopo->Find("rllCliente"))->Caption, " ()");
}

TEST_F(CarnesFixture, SettingsOfTheBooklet) {
  Gravar("CARNE.INI", "[titulo]\r\nVencimento=05/06/2024\r\nMora=0,33\r\nValor=150,00\r\n");
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool mora, empresa, logo;
  } casos[] = {
      {"no configuration file", nullptr, true, true, false},
      {"late interest left out", "bNaoJuros=1\r\n", false, true, false},
      {"blocks switched", "bEmpCpe=0\r\nbLogoCpeCarne=1\r\n", true, false, true},
      {"the sale receipts' logo switch is not this one", "bLogoCpe=1\r\n", true, true, false},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) Configurar(c.geral);
    auto form = Criar<TfrmCarnesBelvo>();
    const std::string texto = Texto(form->Modelo40ColA);
    EXPECT_EQ(texto.find("MORA") != std::string::npos, c.mora) << c.caso;
    EXPECT_EQ(texto.find("0,33") != std::string::npos, c.mora) << c.caso;
    EXPECT_TRUE(Contem(texto, "VENCIMENTO")) << c.caso;
    EXPECT_TRUE(Contem(texto, "150,00")) << c.caso;
    EXPECT_EQ(form->rlbEmpresa.Banda->Visible, c.empresa) << c.caso;
    EXPECT_EQ(form->rlbLogo.Banda->Visible, c.logo) << c.caso;
  }
}

// What prints is the logo CARNE.INI names; the configured one is only loaded.
TEST_F(CarnesFixture, LogoFromTheBookletFile) {
  orvo::testing::WriteFileBytes(dir / "configurado.png", testing::Png(8, 8, 1, 0, 0));
  orvo::testing::WriteFileBytes(dir / "loja.png", testing::Png(8, 8, 0, 0, 1));
  Configurar("bLogoCpeCarne=1\r\nLogoCpeCarne=configurado.png\r\n");
  Gravar("CARNE.INI", "[empresa]\r\nLogo=\r\n");
  auto form = Criar<TfrmCarnesBelvo>();
  ASSERT_NE(form->rlbLogo.Imagem->Picture, nullptr);
  form->Modelo40ColA.Prepare();
  EXPECT_EQ(form->rlbLogo.Imagem->Picture, nullptr) << "an empty key prints an empty image";
  Gravar("CARNE.INI", "[empresa]\r\nLogo=loja.png\r\n");
  form = Criar<TfrmCarnesBelvo>();
  form->Modelo40ColA.Prepare();
  ASSERT_NE(form->rlbLogo.Imagem->Picture, nullptr);
  EXPECT_EQ(report::testing::PixelAt(*form->rlbLogo.Imagem->Picture, 4, 4), 0xFF0000u);
  // A picture that cannot be read ends the print, even with the logo block switched off.
  orvo::testing::WriteFileBytes(dir / "loja.png", "no picture");
  for (const char* mostrar : {"1", "0"}) {
    Configurar(std::string("bLogoCpeCarne=") + mostrar + "\r\n");
    form = Criar<TfrmCarnesBelvo>();
    EXPECT_THROW(form->Modelo40ColA.Prepare(), report::EInvalidGraphic) << mostrar;
  }
  EXPECT_TRUE(erros.empty());
}

}  // namespace
}  // namespace orvo::receipts
