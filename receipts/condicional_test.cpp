// receipts/condicional_test.cpp — the conditional sale receipt and the receipts on its layout
// (settlement, return, stock transfer): the document block, the items and where their list
// ends, the quantity sum, the group headings, the totals, the statement, and the header
// settings with the built-in logo; then the four commands through the command file.
#include "receipts/condicional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/report/bitmap.h"
#include "platform/report/document.h"
#include "platform/rtl/utf8_text.h"
#include "receipts/acerto_condicional.h"
#include "receipts/formulario_comprovante_test_support.h"
#include "receipts/receipts_test_support.h"
#include "receipts/transferencia.h"
#include "resources/resources.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

class CondicionalFixture : public testing::FormularioFixture {
 protected:
  void Comprovante(const std::string& texto) { WriteFileBytes(dir / "COMPROVANTE.INI", rtl::Utf8ToCp1252(texto)); }
  void Geral(const std::string& linhas) { WriteFileBytes(dir / "Vestrel_DFe.ini", "[Geral]\r\n" + linhas); }

  // Prints the form's report: the names of the bands in the order they printed, and its text.
  std::vector<std::string> Imprimir(TfrmBaseCondicional& form) {
    return testing::ImprimirBandas(form.Modelo40ColA,
                                   {form.rlbLogo, form.rlbEmpresa.Banda, form.rlbTopo, form.rlbProdutos,
                                    form.rlbProdutos2, form.rlbTotais, form.rlbObs, form.rlbTermo, form.rlbFinal},
                                   texto);
  }
  std::string Linha(const std::string& trecho) const { return testing::LinhaImpressa(texto, trecho); }
  bool Impresso(const std::string& trecho) const { return texto.find(trecho) != std::string::npos; }

  std::string texto;
};

const char* const kDocumento =
    "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
    "cnpj=12.345.678/0001-95\r\n"
    "[compra]\r\nSerNum=000123\r\nNumero=T-77\r\nData=05/03/2024\r\nHora=14:07\r\nVendedor=Ana\r\n"
    "Prazo=12/03/2024\r\nTotal=59,80\r\nTotDev=10,00\r\nQtDevol=1\r\nQtPecas=2\r\nobs= Devolver com etiqueta \r\n"
    "[cliente]\r\nCodigo=77\r\nNome=João da Silva\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B, 2\r\n"
    "Bairro=Centro\r\nCidade=Campinas - SP\r\nFone1=(19) 1111-2222\r\nCel1=(19) 99999-0000\r\n";

TEST_F(CondicionalFixture, ConditionalSaleReceipt) {
  Comprovante(std::string(kDocumento) +
              "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=2\r\nPreco=29,90\r\nTotal=59,80\r\n"
              "[Prod002]\r\nCodigo=11\r\nDescricao=Meia\r\n");
  auto form = Criar<TfrmCondicional>();
  EXPECT_EQ(Imprimir(*form), (std::vector<std::string>{"rlbEmpresa", "rlbTopo", "rlbProdutos", "rlbProdutos",
                                                       "rlbTotais", "rlbObs", "rlbTermo", "rlbFinal"}));
  for (const char* esperado :
       {"Loja Teste", "Rua A, 1", "(19) 3333-4444", "CONDICIONAL", "000123", "05/03/2024", "14:07", "77-João da Silva",
        "123.456.789-09", "Rua B, 2", "Centro", "(19) 1111-2222", "(19) 99999-0000", "Ana", "PRAZO DEVOLUÇÃO",
        "12/03/2024", "PRODUTOS DO CONDICIONAL", "Devolver com etiqueta", "Fico ciente da total responsabilidade",
        "Assinatura do Cliente", "suporte@vestrel.com.br"})
    EXPECT_TRUE(Impresso(esperado)) << esperado << " in\n" << texto;
  // The company block has no tax-id line here, and the transfer's number is not the control number.
  EXPECT_FALSE(Impresso("12.345.678/0001-95")) << texto;
  EXPECT_FALSE(Impresso("T-77")) << texto;
  EXPECT_EQ(Linha("Camisa"), "001 10 Camisa");
  EXPECT_EQ(Linha("29,90"), "2 x 29,90 = 59,80");
  EXPECT_EQ(Linha("Meia"), "002 11 Meia");
  EXPECT_EQ(Linha("0,00 x"), "0,00 x 0,00 = 0,00");  // absent values
  EXPECT_EQ(Linha("Total Produtos"), "Total Produtos 59,80");
  EXPECT_EQ(Linha("Quantidade"), "Quantidade Peças 2");
  EXPECT_EQ(form->rlmTermo->Lines, kTermoResponsabilidade);
  EXPECT_TRUE(erros.empty());
}

TEST_F(CondicionalFixture, ItemsAndTheirQuantitySum) {
  struct {
    const char* caso;
    const char* itens;
    int bandas;
    const char* soma;
  } casos[] = {
      {"2 and 0,5", "[Prod001]\nCodigo=1\nQtd=2\n[Prod002]\nCodigo=2\nQtd=0,5\n", 2, "2,5"},
      {"a blank quantity is 0", "[Prod001]\nCodigo=1\nQtd=3\n[Prod002]\nCodigo=2\nQtd=\n", 2, "3"},
      {"comma and point", "[Prod001]\nCodigo=1\nQtd=1,5\n[Prod002]\nCodigo=2\nQtd=2.5\n", 2, "4"},
      {"no item 1", "[Prod002]\nCodigo=2\nQtd=5\n", 0, "0"},
      {"items 1 and 3 without 2", "[Prod001]\nCodigo=1\nQtd=1\n[Prod003]\nCodigo=3\nQtd=7\n", 1, "1"},
      {"FIM ends the list", "[Prod001]\nCodigo=1\n[Prod002]\nCodigo=FIM\n[Prod003]\nCodigo=3\n", 1, "0"},
      {"an empty code is an item", "[Prod001]\nCodigo=\nQtd=1\n[Prod002]\nCodigo= FIM\nQtd=1\n", 2, "2"},
      {"no file", nullptr, 0, "0"},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "COMPROVANTE.INI");
    if (c.itens != nullptr) Comprovante(c.itens);
    auto form = Criar<TfrmCondicional>();
    const auto bandas = Imprimir(*form);
    EXPECT_EQ(std::count(bandas.begin(), bandas.end(), "rlbProdutos"), c.bandas) << c.caso;
    EXPECT_EQ(Linha("Quantidade"), std::string("Quantidade Peças ") + c.soma) << c.caso;
  }
  // A quantity that is no number stops the receipt naming the item: the pieces' total would
  // leave it out.
  Comprovante("[Prod001]\nCodigo=1\nQtd=3\n[Prod002]\nCodigo=2\nQtd=abc\nPreco=1,00\nTotal=1,00\n");
  erros.clear();
  Criar<TfrmCondicional>();
  EXPECT_EQ(erros, std::vector<std::string>{"[Prod002] Qtd=\"abc\": não é um número"});
}

TEST_F(CondicionalFixture, CustomerWithoutCode) {
  Comprovante("[cliente]\r\nNome=Maria\r\n");
  Imprimir(*Criar<TfrmCondicional>());
  EXPECT_EQ(Linha("Maria"), "-Maria");
  EXPECT_EQ(Linha("Total Produtos"), "Total Produtos 0,00");
}

// Items the file lost after they were counted end the list there, in one band or two.
TEST_F(CondicionalFixture, FileShortenedWhilePrinting) {
  const std::string tres = "[Prod001]\nCodigo=1\n[Prod002]\nCodigo=2\n[Prod003]\nCodigo=3\n";
  for (bool transferencia : {false, true}) {
    Comprovante(tres);
    std::unique_ptr<TfrmBaseCondicional> form;
    if (transferencia)
      form = Criar<TfrmTransferencia>();
    else
      form = Criar<TfrmCondicional>();
    EXPECT_EQ(form->fEOF, 3);
    Comprovante("[Prod001]\nCodigo=1\n");
    const auto bandas = Imprimir(*form);
    EXPECT_EQ(std::count(bandas.begin(), bandas.end(), "rlbProdutos"), 1) << transferencia;
  }
}

TEST_F(CondicionalFixture, HeaderSettings) {
  Comprovante(kDocumento);
  WriteFileBytes(dir / "logo_loja.png", testing::Png(40, 30, 1, 0, 0));
  WriteFileBytes(dir / "danificado.png", testing::Png(40, 10, 1, 0, 0).substr(0, 60));
  const auto embutido = resources::FindResource(kLogoCondicional);
  ASSERT_TRUE(embutido.has_value());
  const auto figura_embutida = report::Bitmap::FromBytes(*embutido);
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    std::vector<std::string> bandas;
    int largura_logo;  // of the picture printed when the logo band prints; 0: none
  } casos[] = {
      {"no configuration", nullptr, {"rlbEmpresa", "rlbTopo"}, 0},
      {"built-in picture", "bLogoCpeCond=1\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, figura_embutida->Width()},
      // The sale receipts' switch is not this receipt's.
      {"sale logo switch", "bLogoCpe=1\r\n", {"rlbEmpresa", "rlbTopo"}, 0},
      {"picture of the store", "bLogoCpeCond=1\r\nLogoCpe=logo_loja.png\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, 40},
      {"a mask that matches", "bLogoCpeCond=1\r\nLogoCpe=LOGO_*.PNG\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, 40},
      {"no file matches", "bLogoCpeCond=1\r\nLogoCpe=nenhum.png\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, 0},
      {"no company block", "bEmpCpe=0\r\nbLogoCpeCond=1\r\n", {"rlbLogo", "rlbTopo"}, figura_embutida->Width()},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) Geral(c.geral);
    auto form = Criar<TfrmCondicional>();
    auto bandas = Imprimir(*form);
    ASSERT_GE(bandas.size(), c.bandas.size()) << c.caso;
    EXPECT_EQ(std::vector<std::string>(bandas.begin(), bandas.begin() + static_cast<long>(c.bandas.size())), c.bandas)
        << c.caso;
    EXPECT_EQ(bandas.back(), "rlbFinal") << c.caso;
    if (bandas.front() != "rlbLogo") continue;
    const int largura = form->imgLogo->Picture ? form->imgLogo->Picture->Width() : 0;
    EXPECT_EQ(largura, c.largura_logo) << c.caso;
    // The image takes the picture's own size and the band its height; without a picture the
    // band is blank space of the image's designed height.
    EXPECT_EQ(form->rlbLogo->PrintedHeight(), form->imgLogo->Picture ? form->imgLogo->Picture->Height() : 100)
        << c.caso;
  }
  EXPECT_TRUE(erros.empty());

  // A file that matches but is no picture: the creation reports it, the print ends with it.
  Geral("bLogoCpeCond=0\r\nLogoCpe=danificado.png\r\n");
  auto form = Criar<TfrmCondicional>();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_TRUE(form->rlbLogo->Visible);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { form->Modelo40ColA.Prepare(); }), erros[0]);
}

// The settings are read again as the logo band prints: a picture saved after the command arrived is the one printed.
TEST_F(CondicionalFixture, LogoSettingsReadAgainWhenTheLogoPrints) {
  Geral("bLogoCpeCond=1\r\n");
  auto form = Criar<TfrmCondicional>();
  WriteFileBytes(dir / "logo_loja.png", testing::Png(40, 30, 1, 0, 0));
  Geral("bLogoCpeCond=1\r\nLogoCpe=logo_loja.png\r\n");
  Imprimir(*form);
  ASSERT_TRUE(form->imgLogo->Picture);
  EXPECT_EQ(form->imgLogo->Picture->Width(), 40);
}

TEST_F(CondicionalFixture, SettlementHeadingsAboveTheFirstOfEachGroup) {
  struct {
    const char* caso;
    std::vector<const char*> tipos;
    // The printed lines in order: the headings and the items' descriptions.
    std::vector<std::string> linhas;
  } casos[] = {
      {"D, F, D", {"D", "F", "D"}, {"PRODUTOS DEVOLVIDOS", "item1", "PRODUTOS A FATURAR", "item2", "item3"}},
      {"F, D, F, D", {"F", "D", "F", "D"},
       {"PRODUTOS A FATURAR", "item1", "PRODUTOS DEVOLVIDOS", "item2", "item3", "item4"}},
      {"only to invoice", {"", "d", "X"}, {"PRODUTOS A FATURAR", "item1", "item2", "item3"}},
      {"trimmed", {" D "}, {"PRODUTOS DEVOLVIDOS", "item1"}},
  };
  for (bool devolucao : {false, true})
    for (const auto& c : casos) {
      std::string itens;
      for (size_t i = 0; i < c.tipos.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        itens += "[Prod00" + n + "]\nCodigo=" + n + "\nDescricao=item" + n + "\ntipo=" + c.tipos[i] + "\n";
      }
      Comprovante(itens);
      std::unique_ptr<TfrmBaseCondicional> form;
      if (devolucao)
        form = Criar<TfrmAcertoDev>();
      else
        form = Criar<TfrmAcertoCond>();
      Imprimir(*form);
      std::vector<std::string> linhas;
      std::istringstream in(texto);
      for (std::string l; std::getline(in, l);) {
        const std::string t = rtl::Trim(l);
        if (t.starts_with("PRODUTOS ")) linhas.push_back(t);
        if (const size_t p = t.find("item"); p != std::string::npos) linhas.push_back(t.substr(p));
      }
      EXPECT_EQ(linhas, c.linhas) << c.caso << (devolucao ? " return" : " settlement");
    }
}

TEST_F(CondicionalFixture, SettlementAndReturnBlocks) {
  Comprovante(std::string(kDocumento) + "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\ntipo=D\r\n");
  struct {
    bool devolucao;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {false,
       {"# ACERTO DO CONDICIONAL #", "PRAZO: 12/03/2024", "# EXTRATO #", "Total Devolvido 10,00", "Quant.Devolvido 1",
        "Total Faturar 59,80", "Quant. Faturar 2", "Assinatura do Cliente", "77-João da Silva", "Vendedor Ana"},
       {"Fico ciente", "Devolver com etiqueta", "Quantidade Peças"}},
      {true,
       {"# DEVOLUÇÃO DA CONDICIONAL #", "DEVOLVIDO EM: 12/03/2024", "# EXTRATO #", "Total Devolvido 10,00",
        "Quant.Devolvido 1", "Assinatura do Cliente"},
       {"Total Faturar", "Quant. Faturar", "Fico ciente", "Devolver com etiqueta"}},
  };
  for (const auto& c : casos) {
    std::unique_ptr<TfrmBaseCondicional> form;
    if (c.devolucao)
      form = Criar<TfrmAcertoDev>();
    else
      form = Criar<TfrmAcertoCond>();
    EXPECT_EQ(Imprimir(*form), (std::vector<std::string>{"rlbEmpresa", "rlbTopo", "rlbProdutos", "rlbTotais",
                                                         "rlbTermo", "rlbFinal"}));
    for (const std::string& p : c.presentes) EXPECT_NE(Linha(p), "") << p << " in\n" << texto;
    for (const std::string& a : c.ausentes) EXPECT_FALSE(Impresso(a)) << a << " in\n" << texto;
  }
  // Without the file the totals read their defaults.
  std::filesystem::remove(dir / "COMPROVANTE.INI");
  Imprimir(*Criar<TfrmAcertoCond>());
  for (const char* p : {"Total Devolvido 0,00", "Quant.Devolvido 0", "Total Faturar 0,00", "Quant. Faturar 0"})
    EXPECT_NE(Linha(p), "") << p << " in\n" << texto;
}

// The settlement receipts stretch the picture into a fixed box.
TEST_F(CondicionalFixture, SettlementLogoIsStretched) {
  WriteFileBytes(dir / "logo_loja.png", testing::Png(40, 30, 1, 0, 0));
  Geral("bLogoCpeCond=1\r\nLogoCpe=logo_loja.png\r\n");
  auto form = Criar<TfrmAcertoCond>();
  Imprimir(*form);
  EXPECT_TRUE(form->imgLogo->Stretch);
  EXPECT_EQ(form->imgLogo->Width, 219);
  EXPECT_EQ(form->imgLogo->Height, 146);
  EXPECT_EQ(form->imgLogo->Left, 24);
  EXPECT_EQ(form->rlbLogo->PrintedHeight(), 146);
}

TEST_F(CondicionalFixture, StockTransfer) {
  Comprovante(std::string(kDocumento) +
              "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=2\r\nPreco=29,90\r\nTotal=59,80\r\n"
              "[Prod002]\r\nCodigo=11\r\nDescricao=Meia\r\nQtd=1,5\r\n");
  auto form = Criar<TfrmTransferencia>();
  EXPECT_EQ(Imprimir(*form),
            (std::vector<std::string>{"rlbEmpresa", "rlbTopo", "rlbProdutos", "rlbProdutos2", "rlbProdutos",
                                      "rlbProdutos2", "rlbTotais", "rlbTermo", "rlbFinal"}));
  for (const char* p : {"TRANSFERENCIA", "T-77", "77-João da Silva", "PRODUTOS DA TRANSFERENCIA", "10 Camisa",
                        "2 x 29,90 = 59,80", "11 Meia", "1,5 x 0,00 = 0,00", "Total Produtos 59,80",
                        "Quantidade Peças 3,5", "Fico ciente da total responsabilidade"})
    EXPECT_NE(Linha(p), "") << p << " in\n" << texto;
  // No customer details, deadline, salesperson or item number; the signature is "Assinatura".
  for (const char* a : {"000123", "123.456.789-09", "Rua B", "Vendedor", "Prazo", "PRAZO", "12/03/2024", "Sq.",
                        "001", "Assinatura do Cliente"})
    EXPECT_FALSE(Impresso(a)) << a << " in\n" << texto;
  EXPECT_TRUE(Impresso("Assinatura"));
  EXPECT_EQ(form->rlmTermo->Lines, kTermoResponsabilidade);

  // The control number comes from `Numero` alone.
  Comprovante("[compra]\r\nSerNum=000123\r\nData=05/03/2024\r\n");
  Imprimir(*Criar<TfrmTransferencia>());
  EXPECT_EQ(Linha("Controle"), "Controle Data 05/03/2024");
}

TEST_F(CondicionalFixture, LongTransferDescriptionPushesTheQuantitiesDown) {
  std::string descricao;
  for (int i = 0; i < 8; ++i) descricao += "palavra" + std::to_string(i) + " comprida ";
  Comprovante("[Prod001]\r\nCodigo=1\r\nDescricao=" + descricao + "\r\nQtd=1\r\n");
  auto form = Criar<TfrmTransferencia>();
  Imprimir(*form);
  EXPECT_GT(form->rlbProdutos->PrintedHeight(), 2 * 11.0);
  EXPECT_GE(form->rlbProdutos2->PrintedTop(), form->rlbProdutos->PrintedTop() + form->rlbProdutos->PrintedHeight());
  EXPECT_TRUE(Impresso("palavra7")) << texto;
}

// On the conditional and settlement receipts a long description wraps in its column and the
// quantities line follows its last line: nothing of it is cut.
TEST_F(CondicionalFixture, LongDescriptionWrapsOnConditionalAndSettlement) {
  std::string descricao;
  for (int i = 0; i < 8; ++i) descricao += "palavra" + std::to_string(i) + " comprida ";
  Comprovante("[Prod001]\r\nCodigo=1\r\nDescricao=" + descricao + "\r\nQtd=7\r\nPreco=2,00\r\nTotal=14,00\r\n");
  auto conferir = [&](TfrmBaseCondicional& form, const char* modelo) {
    Imprimir(form);
    EXPECT_TRUE(Impresso("palavra7")) << modelo << "\n" << texto;
    EXPECT_TRUE(Impresso("14,00")) << modelo << "\n" << texto;
    EXPECT_GT(form.rlbProdutos->PrintedHeight(), 2 * 11.0 + 2) << modelo;
  };
  conferir(*Criar<TfrmCondicional>(), "conditional");
  conferir(*Criar<TfrmAcertoCond>(), "settlement");
}

// A long customer address wraps on the conditional and settlement receipts: printed whole, the
// header band and its frame grown by the lines it adds.
TEST_F(CondicionalFixture, LongAddressWrapsOnConditionalAndSettlement) {
  const std::string endereco =
      "Avenida Doutor Professor Engenheiro Joaquim Francisco de Almeida Prado Filho, 12345 - Bloco B Apto 1201";
  for (int modelo = 0; modelo < 2; ++modelo) {
    auto criar = [&]() -> std::unique_ptr<TfrmBaseCondicional> {
      if (modelo == 0) return Criar<TfrmCondicional>();
      return Criar<TfrmAcertoCond>();
    };
    Comprovante("[cliente]\r\nEnder=Rua B\r\n");
    auto curto = criar();
    Imprimir(*curto);
    const double altura = curto->rlbTopo->PrintedHeight();
    Comprovante("[cliente]\r\nEnder=" + endereco + "\r\n");
    auto longo = criar();
    Imprimir(*longo);
    EXPECT_TRUE(Impresso("Apto 1201")) << modelo << "\n" << texto;
    EXPECT_GE(longo->rlbTopo->PrintedHeight(), altura + 2 * 8) << modelo;
  }
}

// The four commands through the command file print their receipts on the receipt printer.
class CondicionalComandosFixture : public testing::ComprovanteFixture {};

TEST_F(CondicionalComandosFixture, CommandsPrintTheirReceipts) {
  Iniciar("bEmpCpe=1\r\n");
  monitor.Controles.cbxImpressora = "Recibos";
  GravarIni("COMPROVANTE.INI", std::string(kDocumento) + "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\n");
  struct {
    const char* comando;
    const char* titulo;
  } casos[] = {
      {"CPE.condicional", "CONDICIONAL"},
      {"CPE.acerto", "# ACERTO DO CONDICIONAL #"},
      {"CPE.devolucao", "# DEVOLUÇÃO DA CONDICIONAL #"},
      {"CPE.transf", "TRANSFERENCIA"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando), "OK!\r\n") << c.comando;
    ASSERT_EQ(sink.Jobs.size(), 1u) << c.comando;
    EXPECT_EQ(sink.Jobs[0].Queue, "Recibos") << c.comando;
    const std::string impresso = TextoDoTrabalho(0);
    for (const char* esperado : {c.titulo, "Loja Teste", "Camisa"})
      EXPECT_NE(impresso.find(esperado), std::string::npos) << c.comando << ": " << esperado << " in\n" << impresso;
    sink.Jobs.clear();
  }
}

}  // namespace
}  // namespace orvo::receipts
