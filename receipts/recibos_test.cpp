// receipts/recibos_test.cpp — the payment receipts: the totals by payment kind and their
// summary places, the list of titles, the caption of the instalment column, the single
// receipt's fields and logo, and the commands that print them or write their PDF.
#include "receipts/recibos.h"

#include <gtest/gtest.h>

#include "platform/report/bitmap.h"
#include "platform/rtl/exceptions.h"
#include "receipts/formulario_comprovante_test_support.h"

namespace orvo::receipts {
namespace {

namespace fs = std::filesystem;
using testing::Contem;

// RECIBO.INI with a store and one section a title (Forma, Pago), numbered from 001.
std::string ReciboComTitulos(const std::vector<std::pair<std::string, std::string>>& titulos,
                             const std::string& loja = "Loja Teste") {
  std::string texto = "[empresa]\r\nnome=" + loja + "\r\n[titulo]\r\nTPago=99,00\r\nOperador=ANA\r\n";
  for (size_t i = 0; i < titulos.size(); ++i) {
    const std::string secao = TArquivoComprovante::NomeDaSecao("Titulo", static_cast<int>(i) + 1, TNumeracaoSecao::CasasFixas);
    texto += "[" + secao + "]\r\nDocto=D" + std::to_string(i + 1) + "\r\nForma=" + titulos[i].first +
             "\r\nPago=" + titulos[i].second + "\r\n";
  }
  return texto;
}

class RecibosFixture : public testing::FormularioFixture {
 protected:
  // The places of the payment summary as the model printed them: kind and total.
  static std::vector<std::pair<std::string, std::string>> Formas(const TfrmRecibosUnico::TModelo& m) {
    std::vector<std::pair<std::string, std::string>> formas;
    for (size_t i = 0; i < m.FormaNome.size(); ++i)
      if (m.FormaNome[i]->Visible) formas.emplace_back(m.FormaNome[i]->Caption, m.FormaValor[i]->Caption);
    return formas;
  }
  // Prepares the model, counting the title bands and whether the payment summary printed.
  struct TImpressao {
    int titulos = 0;
    bool resumo = false;
  };
  static TImpressao Imprimir(TfrmRecibosUnico::TModelo& m) {
    TImpressao impressao;
    auto parcelas = m.rlbParcelas->BeforePrint;
    m.rlbParcelas->BeforePrint = [&](report::Band& b, bool& imprimir) {
      parcelas(b, imprimir);
      impressao.titulos += imprimir ? 1 : 0;
    };
    auto formas = m.RLFormas->BeforePrint;
    m.RLFormas->BeforePrint = [&](report::Band& b, bool& imprimir) {
      formas(b, imprimir);
      impressao.resumo = imprimir;
    };
    m.Relatorio.Prepare();
    return impressao;
  }
};

TEST_F(RecibosFixture, TotalsByPaymentKind) {
  using Titulos = std::vector<std::pair<std::string, std::string>>;
  struct {
    const char* caso;
    Titulos titulos;
    Titulos formas;
  } casos[] = {
      {"one kind added up", {{"DINHEIRO", "100"}, {"DINHEIRO", "50,5"}}, {{"DINHEIRO", "150,5"}}},
      {"two names of PIX", {{"PIX", "10,50"}, {"DEPOSITO / PIX", "5"}}, {{"PIX", "15,5"}}},
      {"meal voucher", {{"VALE ALIMENTACAO", "20"}}, {{"TICKET REFEICAO", "20"}}},
      {"trimmed, exact", {{"  CHEQUE  ", " 7,25 "}, {"cheque", "1"}}, {{"CHEQUE", "7,25"}}},
      {"unknown kinds add nothing and are not read as numbers", {{"BOLETO", "abc"}, {"", ""}}, {}},
      {"a total of nothing", {{"HAVER", "0"}}, {}},
      {"table order, not file order",
       {{"LINK PAGAMENTO", "1"}, {"DINHEIRO", "2"}, {"CARTAO DEBITO", "3"}},
       {{"DINHEIRO", "2"}, {"CARTAO DEBITO", "3"}, {"LINK PAGAMENTO", "1"}}},
      {"nine kinds: the first eight",
       {{"PERMUTA", "9"}, {"TICKET REFEICAO", "8"}, {"PIX", "7"}, {"HAVER", "6"}, {"FINANCEIRA", "5"},
        {"CARTAO DEBITO", "4"}, {"CARTAO CREDITO", "3"}, {"CHEQUE", "2"}, {"DINHEIRO", "1"}},
       {{"DINHEIRO", "1"}, {"CHEQUE", "2"}, {"CARTAO CREDITO", "3"}, {"CARTAO DEBITO", "4"}, {"FINANCEIRA", "5"},
        {"HAVER", "6"}, {"PIX", "7"}, {"TICKET REFEICAO", "8"}}},
  };
  for (const auto& c : casos) {
    Gravar("RECIBO.INI", ReciboComTitulos(c.titulos));
    for (bool vinte : {false, true}) {
      auto form = Criar<TfrmRecibosUnico>();
      auto& m = vinte ? form->Modelo20ColA : form->Modelo40ColA;
      const TImpressao impressao = Imprimir(m);
      EXPECT_EQ(impressao.titulos, static_cast<int>(c.titulos.size())) << c.caso;
      EXPECT_EQ(Formas(m), c.formas) << c.caso << (vinte ? " 20" : " 40");
      EXPECT_EQ(impressao.resumo, !c.formas.empty()) << c.caso << (vinte ? " 20" : " 40");
    }
  }
  EXPECT_TRUE(erros.empty());
}

// A paid amount that is no number under a known kind ends the print naming its title and key.
TEST_F(RecibosFixture, PaidAmountThatIsNoNumber) {
  for (const char* pago : {"abc", "", "1.234,56", "12.5"}) {
    Gravar("RECIBO.INI", ReciboComTitulos({{"DINHEIRO", "1"}, {"PIX", pago}}));
    auto form = Criar<TfrmRecibosUnico>();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { form->Modelo40ColA.Relatorio.Prepare(); }),
              "[Titulo002] Pago=\"" + std::string(pago) + "\": não é um número")
        << pago;
  }
}

TEST_F(RecibosFixture, ListOfTitles) {
  struct {
    const char* caso;
    const char* texto;
    int titulos;
  } casos[] = {
      {"a gap", "[Titulo001]\nDocto=A\n[Titulo002]\nDocto=B\n[Titulo004]\nDocto=D\n", 2},
      {"FIM", "[Titulo001]\nDocto=A\n[Titulo002]\nDocto=FIM\n[Titulo003]\nDocto=C\n", 1},
      {"an empty document", "[titulo001]\ndocto=\n", 1},
      {"no document key", "[Titulo001]\nParcela=1/2\n", 0},
      // Counted as a title, read as the end when it prints: the list ends there.
      {"FIM with blanks", "[Titulo001]\nDocto=A\n[Titulo002]\nDocto= FIM \n[Titulo003]\nDocto=C\n", 1},
  };
  for (const auto& c : casos) {
    Gravar("RECIBO.INI", c.texto);
    auto form = Criar<TfrmRecibosUnico>();
    EXPECT_EQ(Imprimir(form->Modelo40ColA).titulos, c.titulos) << c.caso;
  }
}

// The instalment column is headed "Data" for stores whose name holds "VKD" in any case.
TEST_F(RecibosFixture, InstalmentCaptionByStoreName) {
  struct {
    const char* loja;
    const char* legenda;
  } casos[] = {{"Lojas vKd", "Data"}, {"VKD MODAS", "Data"}, {"Loja Teste", "Parcela"}, {"V K D", "Parcela"}};
  for (const auto& c : casos) {
    Gravar("RECIBO.INI", ReciboComTitulos({{"DINHEIRO", "1"}}, c.loja) + "[Titulo001]\r\nParcela=01/03\r\n");
    for (bool vinte : {false, true}) {
      auto form = Criar<TfrmRecibosUnico>();
      auto& m = vinte ? form->Modelo20ColA : form->Modelo40ColA;
      const std::string texto = Texto(m.Relatorio);
      EXPECT_EQ(static_cast<report::Label*>(m.rlbParcelas->Find("rllParcelaTitulo"))->Caption, c.legenda)
          << c.loja << (vinte ? " 20" : " 40");
      EXPECT_TRUE(Contem(texto, c.legenda)) << c.loja;
    }
  }
}

TEST_F(RecibosFixture, UniqueReceiptText) {
  Gravar("RECIBO.INI",
         "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas/SP\r\nfone=(19) 3333-4444\r\n"
         "[cliente]\r\nCodigo=123\r\nNome=MARIA\r\nCpfCnpj=123.456.789-09\r\n"
         "[titulo]\r\nTAcres=1,00\r\nTDesc=2,00\r\nTHaver=3,00\r\nTPago=45,60\r\nOperador=ANA\r\nData=05/03/2024\r\n"
         "Hora=10:11\r\nTerminal=CX1\r\nOrdem=789\r\n"
         "[Titulo001]\r\nDocto=4711\r\nParcela=01/03\r\nTdc=DP\r\nVencimento=10/04/2024\r\nValor=45,60\r\n"
         "Acresc=0,50\r\nDesc=0,40\r\nPago=45,70\r\nForma=DINHEIRO\r\n");
  for (bool vinte : {false, true}) {
    auto form = Criar<TfrmRecibosUnico>();
    const std::string texto = Texto(vinte ? form->Modelo20ColA.Relatorio : form->Modelo40ColA.Relatorio);
    for (const char* trecho :
         {"Loja Teste", "Rua A, 1", "(19) 3333-4444", "COMPROVANTE DE PAGAMENTO", "123-MARIA", "123.456.789-09", "4711",
          "01/03", "DP", "10/04/2024", "45,60", "0,50", "0,40", "45,70", "Acréscimos", "1,00", "Descontos",
          "Haver (crédito)", "3,00", "Total Pago", "ANA", "05/03/2024 10:11", "CX1", "789", "DINHEIRO", "45,7"})
      EXPECT_TRUE(Contem(texto, trecho)) << (vinte ? "20" : "40");
    EXPECT_EQ(texto.find("Ordem Pagamento") != std::string::npos, !vinte);
  }
}

TEST_F(RecibosFixture, SingleReceiptText) {
  Gravar("RECIBO.INI",
         "[empresa]\r\nnome=Loja Teste\r\nfone=(19) 3333-4444\r\n"
         "[cliente]\r\nCodigo=123\r\nNome=MARIA\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B, 2\r\nBairro=Centro\r\n"
         "Cidade=Campinas/SP\r\n"
         "[titulo]\r\nDocto=4711\r\nParcela=01/03\r\nTdc=DP\r\nVencimento=10/04/2024\r\nValor=45,60\r\n"
         "Acresc=0,50\r\nDesc=0,40\r\nPago=45,70\r\nForma=CARTAO CREDITO\r\nOperador=ANA\r\nData=05/03/2024\r\n"
         "Hora=10:11\r\nTerminal=CX1\r\nOrdem=789\r\n");
  auto form = Criar<TfrmRecibos>();
  const std::string texto = Texto(form->Modelo40ColA);
  for (const char* trecho :
       {"Loja Teste", "(19) 3333-4444", "COMPROVANTE DE PAGAMENTO", "123-MARIA", "123.456.789-09", "Rua B, 2",
        "Centro", "Campinas/SP", "Documento", "4711", "Tdc.", "DP", "10/04/2024", "Acrésc.", "45,60", "0,50", "0,40",
        "45,70", "Forma de Pagamento", "CARTAO CREDITO", "Operador", "ANA", "05/03/2024 10:11", "CX1",
        "Ordem Pagamento", "789"})
    EXPECT_TRUE(Contem(texto, trecho));
  EXPECT_TRUE(erros.empty());
}

// The single receipt's logo is the picture RECIBO.INI names; the configured one never prints.
TEST_F(RecibosFixture, SingleReceiptLogoFromTheReceiptFile) {
  orvo::testing::WriteFileBytes(dir / "configurado.png", testing::Png(8, 8, 1, 0, 0));
  orvo::testing::WriteFileBytes(dir / "loja.png", testing::Png(8, 8, 0, 0, 1));
  Configurar("bLogoCpeRecibo=1\r\nLogoCpe=configurado.png\r\n");
  struct {
    const char* caso;
    const char* logo;  // the line in `empresa`
    bool figura;
  } casos[] = {{"named", "Logo=loja.png\r\n", true}, {"empty", "Logo=\r\n", false}, {"absent", "", false}};
  for (const auto& c : casos) {
    Gravar("RECIBO.INI", std::string("[empresa]\r\nnome=Loja\r\n") + c.logo);
    auto form = Criar<TfrmRecibos>();
    ASSERT_TRUE(form->rlbLogo.Banda->Visible) << c.caso;
    form->Modelo40ColA.Prepare();
    const auto& figura = form->rlbLogo.Imagem->Picture;
    ASSERT_EQ(figura != nullptr, c.figura) << c.caso;
    if (figura) {
      EXPECT_EQ(report::testing::PixelAt(*figura, 4, 4), 0xFF0000u) << c.caso << ": blue, from loja.png";
    }
  }
  // A picture that cannot be read ends the print, even with the logo block switched off.
  orvo::testing::WriteFileBytes(dir / "loja.png", testing::Png(8, 8, 0, 0, 1).substr(0, 60));
  for (const char* mostrar : {"1", "0"}) {
    Configurar(std::string("bLogoCpeRecibo=") + mostrar + "\r\n");
    Gravar("RECIBO.INI", "[empresa]\r\nLogo=loja.png\r\n");
    auto form = Criar<TfrmRecibos>();
    EXPECT_THROW(form->Modelo40ColA.Prepare(), report::EInvalidGraphic) << mostrar;
  }
}

// The company and logo blocks by bEmpCpe and bLogoCpeRecibo, in both forms and every model.
TEST_F(RecibosFixture, HeaderBlocksBySettings) {
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool empresa, logo;
  } casos[] = {
      {"no configuration file", nullptr, true, false},
      {"the sale receipts' logo switch is not this one", "bLogoCpe=1\r\n", true, false},
      {"both switched", "bEmpCpe=0\r\nbLogoCpeRecibo=1\r\n", false, true},
  };
  for (const auto& c : casos) {
    fs::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) Configurar(c.geral);
    auto recibo = Criar<TfrmRecibos>();
    auto unico = Criar<TfrmRecibosUnico>();
    for (const report::Band* b :
         {recibo->rlbEmpresa.Banda, unico->Modelo40ColA.rlbEmpresa.Banda, unico->Modelo20ColA.rlbEmpresa.Banda})
      EXPECT_EQ(b->Visible, c.empresa) << c.caso << " " << b->Name;
    for (const report::Band* b :
         {recibo->rlbLogo.Banda, unico->Modelo40ColA.rlbLogo.Banda, unico->Modelo20ColA.rlbLogo.Banda})
      EXPECT_EQ(b->Visible, c.logo) << c.caso << " " << b->Name;
  }
  EXPECT_TRUE(erros.empty());
}

class RecibosComandoFixture : public testing::ComprovanteFixture {};

TEST_F(RecibosComandoFixture, PdfOfTheSingleReceipt) {
  Iniciar("bLogoCpeRecibo=1\r\n");
  GravarIni("RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\n[titulo]\r\nDocto=4711\r\n");
  const fs::path pdf = dir / "saida" / "recibo 1.pdf";
  fs::create_directories(pdf.parent_path());
  EXPECT_EQ(Executar("CPE.recibopdf(\"" + pdf.string() + "\")"), "OK!\r\n");
  const std::string texto = testing::TextoDoPdf(orvo::testing::ReadFileBytes(pdf));
  EXPECT_TRUE(Contem(texto, "COMPROVANTE DE PAGAMENTO"));
  EXPECT_TRUE(Contem(texto, "4711"));
  EXPECT_TRUE(sink.Jobs.empty());

  // A logo the receipt file names that cannot be read: the error, and no file.
  fs::remove(pdf);
  orvo::testing::WriteFileBytes(dir / "logo.png", testing::Png(8, 8, 1, 0, 0).substr(0, 60));
  GravarIni("RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\nLogo=logo.png\r\n");
  const std::string erro = orvo::testing::ExceptionMessage([&] { report::Bitmap::FromFile(dir / "logo.png"); });
  EXPECT_EQ(Executar("CPE.recibopdf(\"" + pdf.string() + "\")"), "Erro:" + rtl::Utf8ToCp1252(erro) + "\r\n");
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(sink.Jobs.empty());
}

TEST_F(RecibosComandoFixture, UniqueReceiptByCommand) {
  Iniciar();
  GravarIni("RECIBO.INI", ReciboComTitulos({{"DINHEIRO", "10"}}));
  for (bool vinte : {false, true}) {
    monitor.Controles.ckbReceb20Col = vinte;
    ASSERT_EQ(Executar("CPE.recibounico"), "OK!\r\n") << vinte;
    ASSERT_EQ(sink.Jobs.size(), 1u);
    const std::string texto = TextoDoTrabalho(0);
    EXPECT_TRUE(Contem(texto, "COMPROVANTE DE PAGAMENTO"));
    // Only the 40-column model names the payment order in full.
    EXPECT_EQ(texto.find("Ordem Pagamento") != std::string::npos, !vinte) << texto;
    sink.Jobs.clear();
  }
  // The PDF is always the 40-column model.
  const fs::path pdf = dir / "unico.pdf";
  EXPECT_EQ(Executar("CPE.recibounicopdf(\"" + pdf.string() + "\")"), "OK!\r\n");
  EXPECT_TRUE(Contem(testing::TextoDoPdf(orvo::testing::ReadFileBytes(pdf)), "Ordem Pagamento"));
  EXPECT_TRUE(sink.Jobs.empty());

  // An amount that is no number: the error naming it, nothing printed.
  GravarIni("RECIBO.INI", ReciboComTitulos({{"DINHEIRO", "10"}, {"PIX", "abc"}}));
  EXPECT_EQ(Executar("CPE.recibounico"), "Erro:[Titulo002] Pago=\"abc\": n\xE3o \xE9 um n\xFAmero\r\n");
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_EQ(Executar("CPE.recibo"), "OK!\r\n");
  EXPECT_EQ(sink.Jobs.size(), 1u);
}

}  // namespace
}  // namespace orvo::receipts
