// receipts/troca_test.cpp — the exchange voucher, the production ticket and the prize-draw
// coupon: their texts and captions, the barcodes as a reader decodes them, the ticket's message
// band, and which header blocks each one has.
#include "receipts/troca.h"

#include <gtest/gtest.h>

#include "receipts/formulario_comprovante_test_support.h"
#include "receipts/sorteio.h"

namespace orvo::receipts {
namespace {

using testing::Contem;

class TrocaFixture : public testing::FormularioFixture {};

TEST_F(TrocaFixture, ExchangeVoucher) {
  Gravar("TROCA.INI",
         "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas/SP\r\nfone=(19) 3333-4444\r\n"
         "[troca]\r\nSerie=1\r\nNumero=004711\r\nEmissao=05/03/2024\r\nMensagem=Troca em até 30 dias\r\n"
         "Rastreio=123456789012\r\n");
  auto form = Criar<TfrmTroca>();
  const std::string texto = Texto(form->Modelo40ColA);
  for (const char* trecho : {"Loja Teste", "Rua A, 1", "Campinas/SP", "(19) 3333-4444", "VALE TROCA", "SÉRIE",
                             "NºVENDA", "EMISSÃO", "004711", "05/03/2024", "Troca em até 30 dias", "123456789012"})
    EXPECT_TRUE(Contem(texto, trecho));
  form = Criar<TfrmTroca>();
  EXPECT_EQ(Barras(form->Modelo40ColA), "CODE-128:123456789012\n");
  // A code with letters is read back as written.
  Gravar("TROCA.INI", "[troca]\r\nRastreio=VT-2024/0042\r\n");
  form = Criar<TfrmTroca>();
  EXPECT_EQ(Barras(form->Modelo40ColA), "CODE-128:VT-2024/0042\n");
  EXPECT_TRUE(erros.empty());
}

TEST_F(TrocaFixture, ExchangeVoucherHeaderBlocks) {
  orvo::testing::WriteFileBytes(dir / "logo.png", testing::Png(8, 8, 1, 0, 0));
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool empresa, logo, figura;
  } casos[] = {
      {"no configuration file", nullptr, true, false, false},
      {"the voucher's logo", "bLogoCpeTroca=1\r\nLogoCpe=logo.png\r\n", true, true, true},
      {"a logo that is not there", "bLogoCpeTroca=1\r\nLogoCpe=outro.png\r\n", true, true, false},
      {"the sale receipts' logo switch is not this one", "bLogoCpe=1\r\nbEmpCpe=0\r\n", false, false, false},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) Configurar(c.geral);
    auto form = Criar<TfrmTroca>();
    EXPECT_EQ(form->rlbEmpresa.Banda->Visible, c.empresa) << c.caso;
    EXPECT_EQ(form->rlbLogo.Banda->Visible, c.logo) << c.caso;
    EXPECT_EQ(form->rlbLogo.Imagem->Picture != nullptr, c.figura) << c.caso;
  }
  EXPECT_TRUE(erros.empty());
}

TEST_F(TrocaFixture, ProductionTicket) {
  struct {
    const char* caso;
    const char* mensagem;  // the line of `ticket`; nullptr: none
    bool banda;
  } casos[] = {
      {"with a message", "Mensagem=Retire no balcão 2\r\n", true},
      {"blank message", "Mensagem=   \r\n", false},
      {"no message", nullptr, false},
  };
  for (const auto& c : casos) {
    Gravar("TICKET.INI", std::string("[ticket]\r\nEvento=Festa Junina\r\nSerie=A\r\nNumero=42\r\nData=24/06/2024\r\n"
                                     "Hora=19:30\r\nProducao=Pastel de queijo com bastante recheio e borda dourada\r\n"
                                     "Codigo=7890001\r\n") +
                             (c.mensagem ? c.mensagem : ""));
    auto form = Criar<TfrmTroca>();
    int mensagens = 0;
    form->rlbTicket2->AfterPrint = [&mensagens](report::Band&) { ++mensagens; };
    const std::string texto = Texto(form->ModeloTicket);
    for (const char* trecho : {"Festa Junina", "PO#", "A 42", "24/06/2024 19:30", "Pastel de queijo", "7890001",
                               "Vestrel DFe Monitor - comprovantes da loja"})
      EXPECT_TRUE(Contem(texto, trecho)) << c.caso;
    EXPECT_EQ(mensagens, c.banda ? 1 : 0) << c.caso;
    EXPECT_EQ(texto.find("Retire no balcão 2") != std::string::npos, c.banda) << c.caso;
    EXPECT_EQ(texto.find("suporte@vestrel.com.br"), std::string::npos) << c.caso << ": one vendor line";
    EXPECT_EQ(texto.find("VALE TROCA"), std::string::npos) << c.caso;
  }
  auto form = Criar<TfrmTroca>();
  EXPECT_EQ(Barras(form->ModeloTicket), "CODE-128:7890001\n");
  // The product's text may take several lines: the barcode stays under it, inside the frame.
  const report::Element& barras = *form->rlbTicket->Find("RLBarcode2");
  const report::Element& producao = *form->rlbTicket->Find("rlmProducao");
  EXPECT_GT(producao.Height, 30) << "two lines of 12 points";
  EXPECT_GE(barras.Top, producao.Bottom());
  EXPECT_GE(form->rlbTicket->Find("rlsMoldura")->Bottom(), barras.Bottom());
}

TEST_F(TrocaFixture, PrizeDrawCoupon) {
  Gravar("SORTEIO.INI", "[sorteio]\r\nSerie=2\r\nNumero=000815\r\nEmissao=01/12/2024\r\n");
  Gravar("TROCA.INI", "[empresa]\r\nnome=Loja Teste\r\n");
  Configurar("bLogoCpe=1\r\nbLogoCpeTroca=1\r\n");
  auto form = Criar<TfrmSorteio>();
  const std::string texto = Texto(form->Modelo40ColA);
  for (const char* trecho : {"CUPOM DE SORTEIO", "SÉRIE", "NºVENDA", "EMISSÃO", "2", "000815", "01/12/2024",
                             "NOME COMPLETO", "TELEFONE"})
    EXPECT_TRUE(Contem(texto, trecho));
  EXPECT_EQ(texto.find("Loja Teste"), std::string::npos) << "no company block";
  const report::Band& topo = *form->rlbTopo;
  EXPECT_EQ(static_cast<const report::Label*>(topo.Find("rllNome"))->Caption, "   NOME COMPLETO");
  EXPECT_EQ(static_cast<const report::Label*>(topo.Find("rllTelefone"))->Caption, "  TELEFONE");
  // One band only: no logo or company block whatever the settings.
  const report::Document documento = form->Modelo40ColA.Prepare();
  EXPECT_NEAR(documento.PageHeight(0), report::MmToUnits(3) + topo.Height, 0.5);
}

// Without their files the vouchers print their captions with empty values.
TEST_F(TrocaFixture, MissingFiles) {
  auto troca = Criar<TfrmTroca>();
  EXPECT_TRUE(Contem(Texto(troca->Modelo40ColA), "VALE TROCA"));
  EXPECT_TRUE(Contem(Texto(troca->ModeloTicket), "PO#"));
  auto sorteio = Criar<TfrmSorteio>();
  EXPECT_TRUE(Contem(Texto(sorteio->Modelo40ColA), "CUPOM DE SORTEIO"));
  EXPECT_TRUE(erros.empty());
}

}  // namespace
}  // namespace orvo::receipts
