// receipts/comprovantes_test.cpp — the sale-type receipts as they print from
// "COMPROVANTE.INI": the item lines and their quantity breakdown, the document titles, the
// term, signature and delivery blocks, the observations with the store rules, the totals and
// their number rule, the instalment lists of each model, the pre-sale order with and without
// prices and its barcode, the fuel-station receipt with its stamps and the 20-column receipt.
#include "receipts/comprovantes.h"

#include <gtest/gtest.h>

#include "platform/report/graphics.h"

#include <algorithm>
#include <sstream>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "receipts/receipts_test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;
using testing::TextoDoPdf;

// The lines of a printed text, each trimmed with its runs of blanks made one; empty lines dropped.
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) {
    std::string l;
    for (char c : linha) {
      if (c == ' ' || c == '\f' || c == '\t') {
        if (!l.empty() && l.back() != ' ') l += ' ';
      } else {
        l += c;
      }
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    if (!l.empty()) linhas.push_back(l);
  }
  return linhas;
}
std::string Junto(const std::vector<std::string>& linhas) {
  std::string t;
  for (const std::string& l : linhas) t += l + "\n";
  return t;
}
bool Tem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }
// The same, blanks aside: the totals' captions are spaced with runs of blanks that the text
// extraction does not keep.
bool TemSemBrancos(const std::string& texto, const std::string& parte) {
  const auto sem = [](std::string t) {
    std::erase(t, ' ');
    return t;
  };
  return Tem(sem(texto), sem(parte));
}
size_t Vezes(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

const char* kEmpresa =
    "[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
    "cnpj=12.345.678/0001-95\r\n";
const char* kCliente =
    "[cliente]\r\nCodigo=77\r\nNome=João da Silva\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua das Flores, 100\r\n"
    "Bairro=Centro\r\nCidade=Campinas - SP\r\nFone1=(19) 9999-0000\r\nCel1=(19) 98888-7777\r\n";
// Three items; only the first asks for its quantity breakdown.
const char* kItens =
    "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=8,00\r\nPreco=5,00\r\nTotal=40,00\r\nDescQtd=1\r\n"
    "QtdTot=10,00\r\nQtdDesc=2,00\r\n"
    "[Prod002]\r\nCodigo=20\r\nDescricao=Calça\r\nQtd=1\r\nPreco=89,90\r\nTotal=89,90\r\n"
    "[Prod003]\r\nCodigo=30\r\nDescricao=Meia\r\nQtd=3\r\nPreco=9,90\r\nTotal=29,70\r\nDescQtd=0\r\nQtdTot=9\r\n"
    "QtdDesc=9\r\n";

// A sale: `compra` lines first (of two keys with one name the first counts), then defaults.
std::string Venda(const std::string& compra = "", const std::string& resto = "", const char* empresa = kEmpresa) {
  return std::string(empresa) + "[compra]\r\n" + compra +
         "SerNum=000123\r\nNumero=4567\r\nData=05/03/2024\r\nHora=14:07\r\nPlano=A VISTA\r\nVendedor=Ana\r\n"
         "SubTotal=159,60\r\nDesconto=0\r\nTotal=159,60\r\n" +
         kCliente + kItens + resto;
}

// The form made directly over a temporary program folder.
class ComprovantesFixture : public ::testing::Test {
 protected:
  void Configuracao(const std::string& texto) { WriteFileBytes(dir / "Vestrel_DFe.ini", texto); }
  void Comprovante(const std::string& texto) { WriteFileBytes(dir / "COMPROVANTE.INI", rtl::Utf8ToCp1252(texto)); }
  std::unique_ptr<TfrmComprovantes> Criar() {
    TAmbienteComprovante ambiente;
    ambiente.PastaPrograma = dir.path().string() + "/";
    ambiente.TratarExcecao = [this](const std::exception& e) { erros.push_back(e.what()); };
    return CriarFormulario<TfrmComprovantes>(ambiente);
  }
  // The model's text as printed, one entry a line.
  static std::string Texto(reports::TRLReport& modelo) { return Junto(Linhas(TextoDoPdf(modelo.Prepare().ToPdf({})))); }
  static report::Label& Rotulo(reports::TRLReport& modelo, const char* banda, const std::string& nome) {
    return dynamic_cast<report::Label&>(*modelo.FindBand(banda)->Find(nome));
  }

  TempDir dir;
  std::vector<std::string> erros;
};

// Each item prints its code and description, then its quantity, price and total; the
// breakdown only for the item that asks for it; the captions always.
TEST_F(ComprovantesFixture, ItemLinesOfModelAInBothLayouts) {
  Comprovante(Venda());
  for (const char* geral : {"", "MaiorEsp=1\r\n"}) {
    Configuracao(std::string("[Geral]\r\n") + geral);
    auto form = Criar();
    EXPECT_EQ(form->fEOF, 3);
    const std::vector<std::string> linhas = Linhas(TextoDoPdf(form->Modelo40ColA.Prepare().ToPdf({})));
    const std::string texto = Junto(linhas);
    struct {
      const char* primeira;
      const char* segunda;
    } itens[] = {{"10 - Camisa", "10,00 - 2,00 = 8,00 5,00 40,00"}, {"20 - Calça", "1 89,90 89,90"},
                 {"30 - Meia", "3 9,90 29,70"}};
    for (const auto& item : itens) {
      const auto achada = std::find(linhas.begin(), linhas.end(), item.primeira);
      ASSERT_NE(achada, linhas.end()) << item.primeira << " in\n" << texto;
      ASSERT_NE(achada + 1, linhas.end());
      EXPECT_EQ(*(achada + 1), item.segunda) << geral << "\n" << texto;
      EXPECT_EQ(Vezes(texto, item.segunda), 1u) << geral << ": the values print once\n" << texto;
    }
    for (const char* titulo : {"Qtd. Bruta", "Impur.", "PRODUTOS", "Código", "Descrição"})
      EXPECT_TRUE(Tem(texto, titulo)) << titulo << "\n" << texto;
    for (const char* parte : {"Loja Teste", "12.345.678/0001-95", "DADOS DA COMPRA", "000123", "05/03/2024 14:07",
                              "77-João da Silva", "123.456.789-09", "Rua das Flores, 100", "Centro",
                              "(19) 9999-0000 (19) 98888-7777", "A VISTA", "Ana", "suporte@vestrel.com.br"})
      EXPECT_TRUE(Tem(texto, parte)) << parte << "\n" << texto;
  }
  EXPECT_TRUE(erros.empty());
}

// The title, and the blocks the document's flags switch on, in every 40-column model and
// the 20-column one.
TEST_F(ComprovantesFixture, TitleAndBlocksByTheDocumentsFlags) {
  struct {
    const char* compra;
    const char* titulo;
    bool termo, assinatura, entrega;
  } casos[] = {
      {"Orcamento=S\r\nTermo=1\r\n", "VENDA OR", true, false, false},
      {"Orcamento= S \r\n", "VENDA OR", false, false, false},
      {"Orcamento=s\r\nTermo=5\r\nAssinatura=1\r\n", "CONTRATO DE COMPRA", true, true, false},
      {"Termo=0\r\nEntrega=1\r\n", "DADOS DA COMPRA", false, false, true},
      {"", "DADOS DA COMPRA", false, false, false},
  };
  Configuracao("[Geral]\r\n");
  for (const auto& c : casos) {
    Comprovante(Venda(c.compra));
    auto form = Criar();
    for (reports::TRLReport* modelo : {&form->Modelo40ColA, &form->Modelo40ColM, &form->Modelo40ColR, &form->Modelo20Col}) {
      const std::string texto = Texto(*modelo);
      const std::string caso = std::string(c.compra) + " " + modelo->Name;
      EXPECT_TRUE(Tem(texto, c.titulo)) << caso << "\n" << texto;
      if (modelo == &form->Modelo20Col) {
        EXPECT_FALSE(Tem(texto, "Assinatura do Cliente")) << caso;
        continue;
      }
      EXPECT_EQ(Tem(texto, "Reconheço e pagarei"), c.termo) << caso;
      EXPECT_EQ(Tem(texto, "Reconheço que recebi"), c.entrega) << caso;
      EXPECT_EQ(Tem(texto, "Data do Recebimento / /"), c.entrega) << caso;
      EXPECT_EQ(Vezes(texto, "Assinatura do Cliente"), (c.termo ? 1u : 0u) + (c.assinatura ? 1u : 0u) + (c.entrega ? 1u : 0u))
          << caso << "\n" << texto;
    }
  }
  // A flag that is no number is refused naming it, never the block left out in its place.
  Comprovante(Venda("Termo=S\r\n"));
  erros.clear();
  auto form = Criar();
  const std::string erro = orvo::testing::ExceptionMessage([&] { Texto(form->Modelo40ColA); });
  EXPECT_EQ(erros.empty() ? erro : erros.front(), "[compra] Termo=\"S\": não é um número inteiro");
}

// The interest line of the term blocks: the trimmed message, blank when absent.
TEST_F(ComprovantesFixture, InterestLineOfTheTermBlocks) {
  for (const char* juros : {"MsgJuros= Juros de 2% ao mes \r\n", ""}) {
    Comprovante(Venda(std::string("Termo=1\r\n") + juros));
    auto form = Criar();
    const std::string esperado = *juros ? "Juros de 2% ao mes" : "";
    EXPECT_EQ(Rotulo(form->Modelo40ColA, "rlbTermo", "rlTaxaJuros").Caption, esperado);
    EXPECT_EQ(Rotulo(form->Modelo40ColA, "rlbTermo2", "rlTaxaJuros2").Caption, esperado);
    EXPECT_EQ(Rotulo(form->Modelo40ColM, "rlbTermoM", "rlTaxaJurosM").Caption, esperado);
    EXPECT_EQ(Rotulo(form->Modelo40ColR, "rlbTermoR", "rlTaxaJurosR").Caption, esperado);
    EXPECT_EQ(Tem(Texto(form->Modelo40ColA), "Juros de 2% ao mes"), *juros != '\0');
  }
}

// A long interest notice fits the roll's width in every model: its font is lowered, not its text cut.
TEST_F(ComprovantesFixture, LongInterestLineFitsTheRoll) {
  const std::string longo = "Apos o vencimento serao cobrados juros de 0,33% ao dia e multa de 2%";
  Comprovante(Venda("Termo=1\r\nMsgJuros=" + longo + "\r\n"));
  auto form = Criar();
  for (const report::Label* taxa : {&Rotulo(form->Modelo40ColA, "rlbTermo", "rlTaxaJuros"),
                                    &Rotulo(form->Modelo40ColM, "rlbTermoM", "rlTaxaJurosM"),
                                    &Rotulo(form->Modelo40ColR, "rlbTermoR", "rlTaxaJurosR")}) {
    EXPECT_EQ(taxa->Caption, longo);
    EXPECT_LE(report::TextWidth(taxa->Font, taxa->Caption), taxa->Width);
  }
}

// Observations: the block only when a line is set; the store card's plan puts its annuity in
// the fourth line; the exchange-rights note for the store that asked for it (accents count).
TEST_F(ComprovantesFixture, ObservationsAnnuityAndExchangeNote) {
  struct {
    const char* caso;
    const char* compra;
    const char* empresa;
    std::vector<std::string> linhas;  // empty: no observation block
    bool nota;
  } casos[] = {
      {"nothing", "", "[empresa]\r\nnome=Loja Teste\r\n", {}, false},
      {"card plan", "Plano=visa Belvo gold\r\n", "[empresa]\r\nnome=Loja Teste\r\n", {"", "", "", kAnuidadeCartao}, false},
      {"card plan over obs4", "Plano=BELVO\r\nobs1= primeira \r\nobs4=quarta\r\n", "[empresa]\r\nnome=Loja Teste\r\n",
       {"primeira", "", "", kAnuidadeCartao}, false},
      {"note", "obs2=segunda\r\n", "[empresa]\r\nnome=Loja Quendara\r\n", {"", "segunda", "", ""}, true},
      {"accented name", "obs2=segunda\r\n", "[empresa]\r\nnome=Loja QUENDÁRA\r\n", {"", "segunda", "", ""}, false},
  };
  for (const auto& c : casos) {
    Comprovante(Venda(c.compra, "", c.empresa));
    auto form = Criar();
    const struct {
      reports::TRLReport* modelo;
      const char* banda;
      std::string sufixo;
    } modelos[] = {{&form->Modelo40ColA, "rlbObs", ""},
                   {&form->Modelo40ColM, "rlbObsM", "M"},
                   {&form->Modelo40ColR, "rlbObsR", "R"},
                   {&form->Modelo20Col, "rlbObs20Col", "20"}};
    for (const auto& m : modelos) {
      const std::string caso = std::string(c.caso) + " " + m.modelo->Name;
      report::Band& obs = *m.modelo->FindBand(m.banda);
      EXPECT_EQ(obs.Visible, !c.linhas.empty()) << caso;
      for (size_t i = 0; i < c.linhas.size(); ++i)
        EXPECT_EQ(Rotulo(*m.modelo, m.banda, "cpObs" + std::to_string(i + 1) + m.sufixo).Caption, c.linhas[i]) << caso;
      const std::string texto = Texto(*m.modelo);
      const bool nota = c.nota && m.modelo != &form->Modelo20Col;
      EXPECT_EQ(Tem(texto, "Direito de troca"), nota) << caso << "\n" << texto;
      if (obs.Visible) {
        EXPECT_EQ(obs.PrintedHeight(), nota ? 100 : 70) << caso;
      }
    }
  }
}

// The subtotal, discount and total are numbers written again with the receipt mask; the
// exchange credit, the amount paid and the change print as written. Model R prints the
// total alone.
TEST_F(ComprovantesFixture, TotalsOfEachModel) {
  Comprovante(Venda("SubTotal=99999,9\r\nDesconto= 1234,5\r\nTotal=98765,4\r\nAbatimento=10\r\nPago=100000\r\n"
                    "Troco=0,5\r\nRastreio=12345678\r\n"));
  auto form = Criar();
  for (reports::TRLReport* modelo : {&form->Modelo40ColA, &form->Modelo40ColM, &form->Modelo20Col}) {
    const std::string texto = Texto(*modelo);
    const bool vinte = modelo == &form->Modelo20Col;
    for (const char* linha : {vinte ? "SUBTOTAL 99.999,90" : "Subtotal ( = ) 99.999,90",
                              vinte ? "DESCONTO 1.234,50" : "Desconto ( - ) 1.234,50",
                              vinte ? "TROCA 10" : "Troca ( - ) 10", vinte ? "TOTAL 98.765,40" : "TOTAL ( = ) 98.765,40",
                              vinte ? "PAGO 100000" : "Pago ( - ) 100000", vinte ? "TROCO 0,5" : "Troco ( - ) 0,5"})
      EXPECT_TRUE(TemSemBrancos(texto, linha)) << linha << " " << modelo->Name << "\n" << texto;
    EXPECT_FALSE(Tem(texto, "Rastreio")) << modelo->Name;
  }
  const std::string resumo = Texto(form->Modelo40ColR);
  EXPECT_TRUE(TemSemBrancos(resumo, "TOTAL ( = ) 98.765,40")) << resumo;
  for (const char* ausente : {"Subtotal", "Desconto", "Pago", "99.999,90", "1.234,50", "Camisa", "PRODUTOS"})
    EXPECT_FALSE(Tem(resumo, ausente)) << ausente << "\n" << resumo;
}

// An amount that is not a number in the workstation's form stops the receipt with an error
// naming its key, in every model that reads it; an absent one reads 0,00.
TEST_F(ComprovantesFixture, AmountsThatAreNoNumber) {
  struct {
    const char* compra;
    const char* sem;   // a line of the sale left out
    const char* erro;  // nullptr: prints
  } casos[] = {
      {"Desconto=1.000,00\r\n", "", "[compra] Desconto=\"1.000,00\": não é um número"},
      {"SubTotal=\r\n", "", "[compra] SubTotal=\"\": não é um número"},
      {"Total=12,5x\r\n", "", "[compra] Total=\"12,5x\": não é um número"},
      {"Troco=troco\r\nPago=1.000,00\r\n", "", nullptr},
      // The subtotal and total the receipt prints must be written; a sale without a discount
      // has none.
      {"", "SubTotal=159,60\r\n", "[compra] SubTotal não informado"},
      {"", "\r\nTotal=159,60", "[compra] Total não informado"},
      {"", "Desconto=0\r\n", nullptr},
  };
  for (const auto& c : casos) {
    std::string venda = Venda(c.compra);
    if (*c.sem) venda.erase(venda.find(c.sem), std::string_view(c.sem).size());
    Comprovante(venda);
    auto form = Criar();
    for (reports::TRLReport* modelo : {&form->Modelo40ColA, &form->Modelo40ColM, &form->Modelo40ColR, &form->Modelo20Col}) {
      const std::string erro = orvo::testing::ExceptionMessage([&] { modelo->Prepare(); });
      EXPECT_EQ(erro, c.erro ? c.erro : "") << c.compra << c.sem << " " << modelo->Name;
    }
  }
  // Without the file there is no total either: never a receipt of zero amounts.
  std::filesystem::remove(dir / "COMPROVANTE.INI");
  auto vazio = Criar();
  EXPECT_EQ(vazio->fEOF, 0);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { vazio->Modelo40ColA.Prepare(); }), "[compra] SubTotal não informado");
}

// The instalment list of each model from one file: the filtered grids drop the credit note
// and, by the setting, "A PRAZO"; model M lists all by number; model R the distinct forms.
TEST_F(ComprovantesFixture, InstalmentListsOfEachModel) {
  const std::string faturas =
      "[Fatura001]\r\nParcela=1/3\r\nVencimento=05/04/2024\r\nValor=10,00\r\nForma=HAVER\r\n"
      "[Fatura002]\r\nParcela=2/3\r\nVencimento=05/05/2024\r\nValor=20,00\r\nForma=DINHEIRO\r\n"
      "[Fatura003]\r\nParcela=3/3\r\nVencimento=05/06/2024\r\nValor=30,00\r\nForma=A PRAZO\r\n";
  Comprovante(Venda("", faturas));
  struct {
    const char* danfe;
    const char* geral;
    std::vector<std::string> a, m, vinte, gas;  // the rows printed
    const char* r;
  } casos[] = {
      {"ListarPrazo=0\r\n", "",
       {"2/3 05/05/2024 20,00 DINHEIRO"},
       {"1/3 05/04/2024 10,00 HAVER", "2/3 05/05/2024 20,00 DINHEIRO", "3/3 05/06/2024 30,00 A PRAZO"},
       {"05/05/2024 20,00 DINHEIRO"},
       {"2/3 05/05/2024 20,00"},
       "HAVER,DINHEIRO,A PRAZO"},
      {"ListarForma=0\r\n", "MaiorEsp=1\r\n",
       {"2/3 05/05/2024 20,00", "3/3 05/06/2024 30,00"},
       {"1/3 05/04/2024 10,00", "2/3 05/05/2024 20,00", "3/3 05/06/2024 30,00"},
       {"05/05/2024 20,00", "05/06/2024 30,00"},
       {"2/3 05/05/2024 20,00", "3/3 05/06/2024 30,00"},
       "HAVER,DINHEIRO,A PRAZO"},
  };
  for (const auto& c : casos) {
    Configuracao(std::string("[Geral]\r\n") + c.geral + "[DANFE]\r\n" + c.danfe);
    auto form = Criar();
    const bool forma = !Tem(c.danfe, "ListarForma=0");
    const struct {
      reports::TRLReport* modelo;
      const std::vector<std::string>* linhas;
      const char* cabecalho;
    } modelos[] = {{&form->Modelo40ColA, &c.a, forma ? "Parcela Vencimento Valor Forma" : "Parcela Vencimento Valor"},
                   {&form->Modelo40ColM, &c.m, forma ? "Parcela Vencimento Valor Forma" : "Parcela Vencimento Valor"},
                   {&form->Modelo20Col, &c.vinte, forma ? "Vencimento Valor Forma" : "Vencimento Valor"},
                   {&form->Modelo40ColGas, &c.gas, "Parcela Vencimento Valor"}};
    for (const auto& m : modelos) {
      const std::vector<std::string> linhas = Linhas(TextoDoPdf(m.modelo->Prepare().ToPdf({})));
      const auto cabecalho = std::find(linhas.begin(), linhas.end(), m.cabecalho);
      ASSERT_NE(cabecalho, linhas.end()) << m.modelo->Name << " " << c.danfe << "\n" << Junto(linhas);
      const std::vector<std::string> impressas(cabecalho + 1, cabecalho + 1 + static_cast<long>(m.linhas->size()));
      EXPECT_EQ(impressas, *m.linhas) << m.modelo->Name << " " << c.danfe << "\n" << Junto(linhas);
      if (cabecalho + 1 + static_cast<long>(m.linhas->size()) != linhas.end()) {
        EXPECT_FALSE(Tem(*(cabecalho + 1 + static_cast<long>(m.linhas->size())), "/2024")) << m.modelo->Name;
      }
    }
    EXPECT_TRUE(Tem(Texto(form->Modelo40ColR), c.r)) << c.danfe;
  }
}

// Model M leaves its instalment list out when the saved sale model is the simplified one.
TEST_F(ComprovantesFixture, ModelMWithoutInstalmentsWhenSimplified) {
  Comprovante(Venda("", "[Fatura001]\r\nParcela=1/1\r\nVencimento=05/04/2024\r\nValor=10,00\r\nForma=PIX\r\n"));
  for (const auto& [modelo, lista] : {std::pair{"Simplificado", false}, std::pair{"Resumido", true}, std::pair{"", true}}) {
    Configuracao(std::string("[Geral]\r\nModeloImp40Col=") + modelo + "\r\n");
    auto form = Criar();
    EXPECT_EQ(form->rlbParcelasM.Banda->Visible, lista) << modelo;
    EXPECT_EQ(Tem(Texto(form->Modelo40ColM), "1/1 05/04/2024 10,00 PIX"), lista) << modelo;
  }
}

// Items the file lost after they were counted end the list there, in every model with items.
TEST_F(ComprovantesFixture, FileShortenedWhilePrinting) {
  Comprovante(Venda());
  auto form = Criar();
  ASSERT_EQ(form->fEOF, 3);
  std::string curto = Venda();
  curto = curto.substr(0, curto.find("[Prod002]"));
  Comprovante(curto + "[Empty]\r\n");
  for (reports::TRLReport* modelo : {&form->Modelo40ColA, &form->Modelo40ColM, &form->Modelo40ColB,
                                     &form->Modelo40ColGas, &form->Modelo20Col}) {
    const std::string texto = Texto(*modelo);
    EXPECT_TRUE(Tem(texto, "Camisa")) << modelo->Name;
    EXPECT_FALSE(Tem(texto, "Calça")) << modelo->Name;
  }
}

// The header settings reach every model that has the blocks; the fuel-station company block
// always prints, its name first and its phone second.
TEST_F(ComprovantesFixture, HeaderBlocksOfEachModel) {
  Comprovante(Venda());
  WriteFileBytes(dir / "logo.png", testing::Png(30, 60, 0, 0, 1));
  for (const char* geral : {"bEmpCpe=0\r\nbLogoCpe=1\r\nLogoCpe=logo.png\r\n", "bEmpCpe=1\r\n"}) {
    Configuracao(std::string("[Geral]\r\n") + geral);
    auto form = Criar();
    const bool empresa = Tem(geral, "bEmpCpe=1"), logo = !empresa;
    for (auto [modelo, banda] : {std::pair{&form->Modelo40ColA, "rlbEmpresa"}, std::pair{&form->Modelo40ColM, "rlbEmpresaM"},
                                 std::pair{&form->Modelo40ColR, "rlbEmpresaR"}, std::pair{&form->Modelo20Col, "rlbEmpresa20Col"}})
      EXPECT_EQ(modelo->FindBand(banda)->Visible, empresa) << banda;
    for (auto [modelo, banda] : {std::pair{&form->Modelo40ColA, "rlbLogo"}, std::pair{&form->Modelo40ColM, "rlbLogoM"},
                                 std::pair{&form->Modelo40ColR, "rlbLogoR"}, std::pair{&form->Modelo40ColB, "rlbLogo2"}})
      EXPECT_EQ(modelo->FindBand(banda)->Visible, logo) << banda;
    const std::vector<std::string> gas = Linhas(TextoDoPdf(form->Modelo40ColGas.Prepare().ToPdf({})));
    ASSERT_GE(gas.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(gas.begin(), gas.begin() + 5),
              (std::vector<std::string>{"Loja Teste", "(19) 3333-4444", "Rua A, 1", "Campinas - SP", "12.345.678/0001-95"}));
    if (logo) {
      // The pre-sale logo takes the picture's own size (30 by 60), the others are stretched.
      form->Modelo40ColB.Prepare();
      EXPECT_NEAR(form->Modelo40ColB.FindBand("rlbLogo2")->PrintedHeight(), 106, 0.5);
      const auto& imagem = dynamic_cast<const report::Image&>(*form->Modelo40ColB.FindBand("rlbLogo2")->Controls().front());
      EXPECT_NEAR(imagem.Height, 60, 0.5);
    }
  }
  EXPECT_TRUE(erros.empty());
}

// ---- Through the CPE commands --------------------------------------------------------------

class ComandosComprovantesFixture : public testing::ComprovanteFixture {
 protected:
  // Runs the command, expects "OK!", and gives the text of each printout.
  std::vector<std::string> Imprimir(const std::string& comando) {
    EXPECT_EQ(Executar(comando), "OK!\r\n") << comando;
    std::vector<std::string> textos;
    for (size_t i = 0; i < sink.Jobs.size(); ++i) textos.push_back(Junto(Linhas(TextoDoTrabalho(i))));
    return textos;
  }
};

TEST_F(ComandosComprovantesFixture, SaleContractAndQuoteCommands) {
  Iniciar();
  GravarIni("COMPROVANTE.INI", Venda("Termo=1\r\n"));
  for (const char* comando : {"CPE.venda", "CPE.vendacompleta", "CPE.contrato", "CPE.orcamento"}) {
    const std::vector<std::string> impressos = Imprimir(comando);
    ASSERT_EQ(impressos.size(), 1u) << comando;
    for (const char* parte : {"CONTRATO DE COMPRA", "10 - Camisa", "10,00 - 2,00 = 8,00 5,00 40,00",
                              "TOTAL ( = ) 159,60", "Reconheço e pagarei"})
      EXPECT_TRUE(TemSemBrancos(impressos[0], parte)) << comando << " " << parte << "\n" << impressos[0];
    sink.Jobs.clear();
  }
  GravarIni("COMPROVANTE.INI", Venda("Desconto=1.000,00\r\n"));
  EXPECT_EQ(Executar("CPE.venda"), "Erro:[compra] Desconto=\"1.000,00\": n\xE3o \xE9 um n\xFAmero\r\n");
  EXPECT_TRUE(sink.Jobs.empty());
}

// The pre-sale order prints once, a job of two copies, each with every item; prices and totals only for
// the stores that asked for them; the title from the file; the tracking barcode always.
TEST_F(ComandosComprovantesFixture, PreSaleOrder) {
  Iniciar();
  struct {
    const char* empresa;
    bool precos;
    const char* titulo;
  } casos[] = {
      {"[empresa]\r\nnome=zube materiais\r\n", true, "PRÉ-VENDA"},
      {"[empresa]\r\nnome=Casa Tolvex\r\ntitulo=ORÇAMENTO\r\n", true, "ORÇAMENTO"},
      {"[empresa]\r\nnome=Loja Teste\r\n", false, "PRÉ-VENDA"},
  };
  for (const auto& c : casos) {
    GravarIni("COMPROVANTE.INI", Venda("Rastreio=12345678\r\n", "", c.empresa));
    const std::vector<std::string> copias = Imprimir("CPE.prevenda");
    ASSERT_EQ(copias.size(), 1u) << c.empresa;
    EXPECT_EQ(sink.Jobs[0].Copies, 2) << c.empresa;
    const std::string& texto = copias[0];
    for (const char* parte : {c.titulo, "Controle 4567 05/03/2024 14:07", "Ana", "João da Silva (77)"})
      EXPECT_TRUE(Tem(texto, parte)) << parte << "\n" << texto;
    if (c.precos) {
      for (const char* parte : {"Código Descrição Qtd. Preço Total", "10 Camisa", "8,00 x 5,00 = 40,00", "20 Calça",
                                "1 x 89,90 = 89,90", "30 Meia", "3 x 9,90 = 29,70", "Total do Pedido: 159,60"})
        EXPECT_TRUE(TemSemBrancos(texto, parte)) << parte << "\n" << texto;
    } else {
      for (const char* parte : {"Código Descrição Qtd.\n", "10 Camisa 8,00\n", "20 Calça 1\n", "30 Meia 3\n"})
        EXPECT_TRUE(Tem(texto, parte)) << parte << "\n" << texto;
      for (const char* parte : {"Total do Pedido", "Preço", "89,90", "159,60"})
        EXPECT_FALSE(Tem(texto, parte)) << parte << "\n" << texto;
    }
    // The Interleaved 2 of 5 barcode of the tracking code, under the items (the top of the
    // long page is enough).
    TempDir pdf;
    WriteFileBytes(pdf / "p.pdf", sink.Jobs[0].Pdf);
    report::testing::RunCommand("pdftoppm -r 300 -x 0 -y 0 -W 1000 -H 2500 -png '" + (pdf / "p.pdf").string() + "' '" +
                                (pdf / "p").string() + "'");
    EXPECT_EQ(report::testing::RunCommand("zbarimg --quiet '" + (pdf / "p-1.png").string() + "' 2>/dev/null").output,
              "I2/5:12345678\n")
        << c.empresa;
    sink.Jobs.clear();
  }
  // A tracking code of an odd count of digits: the barcode carries it with a leading zero, as
  // the symbology's digit pairs require, and the digits print under it.
  GravarIni("COMPROVANTE.INI", Venda("Rastreio=1234567\r\n"));
  ASSERT_EQ(Imprimir("CPE.prevenda").size(), 1u);
  TempDir pdf;
  WriteFileBytes(pdf / "p.pdf", sink.Jobs[0].Pdf);
  report::testing::RunCommand("pdftoppm -r 300 -x 0 -y 0 -W 1000 -H 2500 -png '" + (pdf / "p.pdf").string() + "' '" +
                              (pdf / "p").string() + "'");
  EXPECT_EQ(report::testing::RunCommand("zbarimg --quiet '" + (pdf / "p-1.png").string() + "' 2>/dev/null").output,
            "I2/5:01234567\n");
  EXPECT_TRUE(Tem(TextoDoTrabalho(0), "01234567")) << TextoDoTrabalho(0);
}

// The fuel-station sale: customer block, items without codes, the reformatted total, the
// payment condition, the customer's position and the stamps of sale and printing (one
// reading of the clock).
TEST_F(ComandosComprovantesFixture, FuelStationSale) {
  Iniciar();
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 3, 5, 23, 59, 58, 0); });
  const rtl::ScopeExit restaurar([&anterior]() noexcept { rtl::SetLocalClock(anterior); });
  GravarIni("COMPROVANTE.INI",
            Venda("Total=1234,5\r\nPlano=30/60 DIAS\r\nUsuemi=CAIXA2\r\nAcumulado=1.500,00\r\nCredito=20,00\r\n", ""));
  const std::vector<std::string> impressos = Imprimir("CPE.vendagas");
  ASSERT_EQ(impressos.size(), 1u);
  const std::string& texto = impressos[0];
  for (const char* parte : {"000123", "77-João da Silva", "Rua das Flores, 100", "BAIRRO: Centro CIDADE: Campinas - SP",
                            "CPF/CNPJ: 123.456.789-09 FONE: (19) 9999-0000", "ITENS DA VENDA",
                            "Descrição Qtd. Preço Total", "Camisa 8,00 5,00 40,00", "TOTAL ( = ) 1.234,50", "FINANCEIRO",
                            "Condição: 30/60 DIAS", "ACUMULADO: 1.500,00", "CRÉDITOS: 20,00", "Posição em 05/03/2024",
                            "Venda Usu/Dt/Hr 05/03/2024 14:07\n", "Emissão Usu/Dt/Hr CAIXA2 05/03/2024 23:59:58",
                            "suporte@vestrel.com.br"})
    EXPECT_TRUE(TemSemBrancos(texto, parte)) << parte << "\n" << texto;
  for (const char* ausente : {"10 - Camisa", "(19) 98888-7777", "Loja Teste\nRua A"})
    EXPECT_FALSE(Tem(texto, ausente)) << ausente << "\n" << texto;
}

// The stamp is the host's local time when no clock is set, whatever the host's zone.
TEST_F(ComandosComprovantesFixture, FuelStationStampInTheHostsZone) {
  Iniciar();
  GravarIni("COMPROVANTE.INI", Venda());
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      const rtl::TDateTime antes = rtl::Now();
      const std::vector<std::string> impressos = Imprimir("CPE.vendagas");
      const rtl::TDateTime depois = rtl::Now();
      ASSERT_EQ(impressos.size(), 1u);
      // Printing may take seconds on a loaded host: any stamp from the second before printing
      // to the second after it is the host's time; another zone's time is hours off.
      const std::string& texto = impressos[0];
      const std::string rotulo = "Emissão Usu/Dt/Hr";
      size_t p = texto.find(rotulo);
      ASSERT_NE(p, std::string::npos) << zona << "\n" << texto;
      p = texto.find_first_not_of(" \t", p + rotulo.size());
      const std::string carimbo = texto.substr(std::min(p, texto.size()), 19);  // dd/mm/yyyy hh:nn:ss
      ASSERT_EQ(carimbo.size(), 19u) << zona << "\n" << texto;
      const auto segundo = [](rtl::TDateTime t) { return rtl::FormatDateTime("yyyymmddhhnnss", t); };
      const std::string impresso = segundo(rtl::StrToDateTime(carimbo));
      EXPECT_LE(segundo(antes), impresso) << zona << "\n" << texto;
      EXPECT_GE(segundo(depois), impresso) << zona << "\n" << texto;
      sink.Jobs.clear();
    });
  }
}

// The 20-column sale: no customer line anywhere, the observations only when one is set.
TEST_F(ComandosComprovantesFixture, TwentyColumnSale) {
  Iniciar();
  for (const char* obs : {"", "obs1=Entrega sabado\r\n"}) {
    GravarIni("COMPROVANTE.INI", Venda(obs, "[Fatura001]\r\nParcela=1/1\r\nVencimento=05/04/2024\r\nValor=159,60\r\nForma=PIX\r\n"));
    const std::vector<std::string> impressos = Imprimir("CPE.venda20col");
    ASSERT_EQ(impressos.size(), 1u);
    const std::string& texto = impressos[0];
    for (const char* parte : {"Loja Teste", "DADOS DA COMPRA", "CONTROLE 000123", "DATA - HORA 05/03/2024 14:07",
                              "10 - Camisa", "8,00 5,00 = 40,00", "TOTAL 159,60", "05/04/2024 159,60 PIX"})
      EXPECT_TRUE(Tem(texto, parte)) << parte << "\n" << texto;
    for (const char* ausente : {"João", "77-", "123.456.789-09", "Rua das Flores", "Assinatura"})
      EXPECT_FALSE(Tem(texto, ausente)) << ausente << "\n" << texto;
    EXPECT_EQ(Tem(texto, "Entrega sabado"), *obs != '\0') << texto;
    sink.Jobs.clear();
  }
}

}  // namespace
}  // namespace orvo::receipts
