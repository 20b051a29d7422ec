// receipts/carne_extrato_test.cpp — the instalment statement: the debit note and its term, the
// instalment boxes (down payment, the 22 places, the interest column), the store's lines, the
// tracking barcode once per product section, and its settings.
#include "receipts/carne_extrato.h"

#include <gtest/gtest.h>

#include "platform/report/document.h"

#include "receipts/arquivo_comprovante.h"
#include "receipts/formulario_comprovante_test_support.h"

namespace orvo::receipts {
namespace {

using testing::Contem;

// Sections Fatura001... with these amounts (nullptr: no `Valor` key) and interest "0,10".
std::string Faturas(const std::vector<const char*>& valores) {
  std::string texto;
  for (size_t i = 0; i < valores.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    texto += "[" + TArquivoComprovante::NomeDaSecao("Fatura", static_cast<int>(i) + 1, TNumeracaoSecao::ZerosCompat) +
             "]\r\nParcela=" + (n.size() < 2 ? "0" : "") + n + "/" + std::to_string(valores.size()) +
             "\r\nVencimento=10/0" + std::to_string(i % 9 + 1) + "/2024\r\n" +
             (valores[i] ? std::string("Valor=") + valores[i] + "\r\n" : "") + "Juros=0,10\r\n";
  }
  return texto;
}

class CarneExtratoFixture : public testing::FormularioFixture {
 protected:
  // The instalment boxes shown: amount and interest ("" when the interest is hidden).
  static std::vector<std::pair<std::string, std::string>> Vagas(const TfrmCarneExtrato& form) {
    std::vector<std::pair<std::string, std::string>> vagas;
    for (const auto& v : form.Parcelas)
      if (v.Moldura->Visible) vagas.emplace_back(v.Valor->Caption, v.Juros->Visible ? v.Juros->Caption : "");
    return vagas;
  }
};

TEST_F(CarneExtratoFixture, DebitNoteOrBooklet) {
  struct {
    const char* caso;
    const char* contrato;  // the `Contrato` line of `compra`
    bool debito;
  } casos[] = {
      {"debt contract", "Contrato=1\r\n", true},
      {"no key", "", false},
      {"another number", "Contrato=2\r\n", false},
  };
  for (const auto& c : casos) {
    Gravar("COMPROVANTE.INI", std::string("[compra]\r\nValorTotal=2.500,00\r\n") + c.contrato +
                                  "[cliente]\r\nCodigo=77\r\nNome=JOSE\r\n" + Faturas({"100,00", "200,00"}));
    auto form = Criar<TfrmCarneExtrato>();
    const std::string texto = Texto(form->Modelo40ColA);
    EXPECT_TRUE(Contem(texto, c.debito ? "Comprovante de Débito" : "CARNÊ DE PAGAMENTO")) << c.caso;
    EXPECT_EQ(form->rlbTermo->Visible, c.debito) << c.caso;
    EXPECT_EQ(form->rlbParcelas->Find("rllJurosTitulo")->Visible, !c.debito) << c.caso;
    // The interest itself is printed either way.
    EXPECT_EQ(Vagas(*form), (std::vector<std::pair<std::string, std::string>>{{"100,00", "0,10"}, {"200,00", "0,10"}}))
        << c.caso;
    EXPECT_EQ(texto.find("Reconheco a divida") != std::string::npos, c.debito) << c.caso;
  }
  // A contract flag that is no number is refused naming it, never a booklet in its place.
  Gravar("COMPROVANTE.INI", "[compra]\r\nValorTotal=2.500,00\r\nContrato=S\r\n" + Faturas({"100,00"}));
  erros.clear();
  auto form = Criar<TfrmCarneExtrato>();
  const std::string erro = orvo::testing::ExceptionMessage([&] { Texto(form->Modelo40ColA); });
  EXPECT_EQ(erros.empty() ? erro : erros.front(), "[compra] Contrato=\"S\": não é um número inteiro");
}

TEST_F(CarneExtratoFixture, TermOfDebt) {
  Gravar("COMPROVANTE.INI", "[compra]\r\nContrato=1\r\nValorTotal= 2.500,00 \r\n[cliente]\r\nNome=JOSE DA SILVA\r\n");
  auto form = Criar<TfrmCarneExtrato>();
  const std::string texto = Texto(form->Modelo40ColA);
  const std::string termo = dynamic_cast<const report::Memo&>(*form->rlbTermo->Find("rlmTermo")).Lines;
  EXPECT_EQ(termo.substr(0, termo.find('\n')),
            "Reconheco a divida acima como titulo executivo no seus vencimentos no valor de R$ 2.500,00.");
  EXPECT_TRUE(Contem(termo, "\nEm caso de nao pagamento havera o vencimento antecipado das demais parcelas, em "
                            "eventual atraso, pagarei multa de 2% e juros de 0,263% a.d. \nAutorizo a cobranca e "
                            "inclusao de meu nome no SCPC e Protesto."));
  EXPECT_TRUE(Contem(texto, "JOSE DA SILVA"));
  // Without the key the term quotes nothing paid.
  Gravar("COMPROVANTE.INI", "[compra]\r\nContrato=1\r\n");
  form = Criar<TfrmCarneExtrato>();
  form->Modelo40ColA.Prepare();
  EXPECT_TRUE(Contem(dynamic_cast<const report::Memo&>(*form->rlbTermo->Find("rlmTermo")).Lines, "R$ 0,00."));
}

TEST_F(CarneExtratoFixture, InstalmentBoxes) {
  using Vaga = std::pair<std::string, std::string>;
  struct {
    const char* caso;
    std::vector<const char*> valores;
    std::vector<Vaga> vagas;
  } casos[] = {
      {"down payment first", {"0,00", "0,00", "50,00"}, {{"ENTRADA", "0,10"}, {"0,00", "0,10"}, {"50,00", "0,10"}}},
      {"no amount in the first", {nullptr, "50,00"}, {{"ENTRADA", "0,10"}, {"50,00", "0,10"}}},
      {"no amount later", {"10,00", nullptr}, {{"10,00", "0,10"}, {"0,00", "0,10"}}},
      {"zero written otherwise", {"0", "0,0"}, {{"0", "0,10"}, {"0,0", "0,10"}}},
      {"none", {}, {}},
  };
  for (const auto& c : casos) {
    Gravar("COMPROVANTE.INI", Faturas(c.valores));
    auto form = Criar<TfrmCarneExtrato>();
    form->Modelo40ColA.Prepare();
    EXPECT_EQ(Vagas(*form), c.vagas) << c.caso;
  }
  // 25 instalments: the first 22 shown.
  Gravar("COMPROVANTE.INI", Faturas(std::vector<const char*>(25, "9,99")));
  auto form = Criar<TfrmCarneExtrato>();
  const std::string texto = Texto(form->Modelo40ColA);
  EXPECT_EQ(Vagas(*form).size(), 22u);
  EXPECT_EQ(form->Parcelas[21].Parcela->Caption, "22/25");
  EXPECT_TRUE(Contem(texto, "22/25"));
  EXPECT_EQ(texto.find("23/25"), std::string::npos);
}

TEST_F(CarneExtratoFixture, InterestLeftOutBySetting) {
  Gravar("COMPROVANTE.INI", "[compra]\r\nContrato=1\r\n" + Faturas({"10,00"}));
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    bool juros, empresa, logo;
  } casos[] = {
      {"no configuration file", nullptr, true, true, false},
      {"interest left out", "bNaoJuros=1\r\n", false, true, false},
      {"the booklet's logo switch", "bLogoCpeCarne=1\r\nbEmpCpe=0\r\nbLogoCpe=0\r\n", true, false, true},
      {"the sale receipts' logo switch is not this one", "bLogoCpe=1\r\n", true, true, false},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) Configurar(c.geral);
    auto form = Criar<TfrmCarneExtrato>();
    form->Modelo40ColA.Prepare();
    EXPECT_EQ(form->Parcelas[0].Juros->Visible, c.juros) << c.caso;
    EXPECT_TRUE(form->Parcelas[0].Valor->Visible) << c.caso;
    EXPECT_EQ(form->rlbEmpresa->Visible, c.empresa) << c.caso;
    EXPECT_EQ(form->rlbLogo.Banda->Visible, c.logo) << c.caso;
  }
  EXPECT_TRUE(erros.empty());
}

TEST_F(CarneExtratoFixture, StoreAndClientLines) {
  for (const char* cnpj : {"12.345.678/0001-95", "", " "}) {
    Gravar("COMPROVANTE.INI", std::string("[empresa]\r\nnome=Loja Teste\r\nender=Rua A, 1\r\ncidade=Campinas/SP\r\n"
                                          "fone=(19) 3333-4444\r\ncnpj=") +
                                  cnpj +
                                  "\r\n[compra]\r\nSerNum=000123\r\nData=05/03/2024\r\nHora=14:07\r\n"
                                  "[cliente]\r\nCodigo=77\r\nNome=JOSE\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B\r\n"
                                  "Bairro=Centro\r\nCidade=Sumaré/SP\r\n");
    auto form = Criar<TfrmCarneExtrato>();
    const std::string texto = Texto(form->Modelo40ColA);
    for (const char* trecho : {"Loja Teste", "Rua A, 1", "Campinas/SP", "(19) 3333-4444", "CONTROLE", "000123",
                               "05/03/2024 14:07", "77-JOSE", "123.456.789-09", "ENDEREÇO", "Rua B", "Centro",
                               "Sumaré/SP"})
      EXPECT_TRUE(Contem(texto, trecho)) << cnpj;
    const bool com_cnpj = std::string(cnpj).find('.') != std::string::npos;
    EXPECT_EQ(texto.find("CNPJ:") != std::string::npos, com_cnpj) << cnpj;
    if (com_cnpj) {
      EXPECT_TRUE(Contem(texto, "CNPJ: 12.345.678/0001-95"));
    }
  }
}

// A long client address wraps on the statement, whole, and the district and city rows follow it.
TEST_F(CarneExtratoFixture, LongAddressWraps) {
  const std::string endereco =
      "Avenida Doutor Professor Engenheiro Joaquim Francisco de Almeida Prado Filho, 12345 - Bloco B Apto 1201";
  Gravar("COMPROVANTE.INI", "[cliente]\r\nNome=JOSE\r\nEnder=" + endereco + "\r\nBairro=Centro\r\n");
  auto form = Criar<TfrmCarneExtrato>();
  const report::Document doc = form->Modelo40ColA.Prepare();
  double fimDoEndereco = 0, bairro = 0;
  for (const report::TextRun& t : doc.TextRuns(0)) {
    EXPECT_TRUE(t.Inside(0.5)) << t.Element << " '" << t.Text << "'";
    if (t.Text.find("Apto 1201") != std::string::npos) fimDoEndereco = t.Ink.Bottom;
    if (t.Text == "Centro") bairro = t.Ink.Top;
  }
  EXPECT_GT(fimDoEndereco, 0) << "the address's end is printed";
  EXPECT_GT(bairro, fimDoEndereco);
}

// One record a product section: the tracking barcode prints once for each, and the print ends.
TEST_F(CarneExtratoFixture, BarcodeOncePerProductSection) {
  for (int produtos : {0, 1, 3}) {
    std::string texto = "[compra]\r\nRastreio=789012345678\r\n";
    for (int i = 1; i <= produtos; ++i)
      texto += "[" + TArquivoComprovante::NomeDaSecao("Prod", i, TNumeracaoSecao::ZerosCompat) + "]\r\nCodigo=" +
               std::to_string(i) + "\r\n";
    Gravar("COMPROVANTE.INI", texto + Faturas({"10,00"}));
    auto form = Criar<TfrmCarneExtrato>();
    EXPECT_EQ(form->fEOF, produtos);
    int barras = 0;
    form->RLBand4->AfterPrint = [&barras](report::Band&) { ++barras; };
    const std::string lidos = Barras(form->Modelo40ColA);
    EXPECT_EQ(barras, produtos);
    // The reader gives each distinct code once, however often it is printed.
    EXPECT_EQ(lidos, produtos > 0 ? "CODE-128:789012345678\n" : "") << produtos;
  }
}

}  // namespace
}  // namespace orvo::receipts
