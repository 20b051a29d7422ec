// receipts/ordem_servico_test.cpp — the service order receipts: entry or exit by `tipo`, the
// numbers formatted and the amounts as written, the error naming a number that is none (on entry
// receipts too), the quantity breakdown, the bands that grow with their text, the header settings
// of the sale receipts, and the command through the command file.
#include "receipts/ordem_servico.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/report/document.h"
#include "receipts/formulario_comprovante_test_support.h"
#include "receipts/receipts_test_support.h"

namespace orvo::receipts {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const char* const kOrdem =
    "[empresa]\r\nnome=Assist\xC3\xAAncia Teste\r\nender=Rua A, 1\r\ncidade=Campinas - SP\r\nfone=(19) 3333-4444\r\n"
    "cnpj=12.345.678/0001-95\r\n"
    "[compra]\r\nSerNum=000321\r\nData=05/03/2024\r\nHora=14:07\r\nDataSaida=09/03/2024\r\nHoraSaida=16:30\r\n"
    "Vendedor=Bruno\r\nobs1=Tela trincada\r\nobs2=N\xC3\xA3o carrega\r\nlaudo1=Troca do conector\r\n"
    "laudo4=Testado 24h\r\nSubTotal=1234,5\r\nDesconto=0,5\r\nTotal=1234\r\nAbatimento=0,00\r\nPago=1234,5\r\n"
    "Troco=0,5\r\n"
    "[cliente]\r\nCodigo=5\r\nNome=Carla\r\nCpfCnpj=123.456.789-09\r\nEnder=Rua B, 2\r\nBairro=Centro\r\n"
    "Cidade=Campinas - SP\r\nFone1=(19) 1111-2222\r\nCel1=(19) 99999-0000\r\n"
    "[objeto]\r\ncodigo=CEL-9\r\nnome=Celular Modelo X\r\n"
    "[Prod001]\r\nCodigo=P1\r\nDescricao=Conector de carga\r\nQtd=1\r\nPreco=80,00\r\nTotal=80,00\r\n";

class OrdemServicoFixture : public testing::FormularioFixture {
 protected:
  std::unique_ptr<TfrmOS> Criar() { return FormularioFixture::Criar<TfrmOS>(); }
  // The COMPROVANTE.INI of the service order with `compra` lines added at its start (the first
  // of two keys of one name is read).
  void Ordem(const std::string& compra, const std::string& itens = "") {
    std::string texto = kOrdem;
    texto.insert(texto.find("[compra]\r\n") + 10, compra);
    WriteFileBytes(dir / "COMPROVANTE.INI", rtl::Utf8ToCp1252(texto + itens));
  }
  std::vector<std::string> Imprimir(TfrmOS& form) {
    return testing::ImprimirBandas(form.Modelo40ColA,
                                   {form.rlbLogo.Banda, form.rlbEmpresa.Banda, form.rlbTopo, form.RLBand6, form.rlbObs,
                                    form.rlbLaudo, form.rlbProdutos, form.rlbTotais, form.rlbTermo, form.RlbAss,
                                    form.RLBand5},
                                   texto);
  }
  std::string Linha(const std::string& trecho) const { return testing::LinhaImpressa(texto, trecho); }
  bool Impresso(const std::string& trecho) const { return texto.find(trecho) != std::string::npos; }

  std::string texto;
};

TEST_F(OrdemServicoFixture, EntryOrExitReceiptByTipo) {
  const std::vector<std::string> comuns = {
      "Assistência Teste", "OS N#", "000321", "DATA ENTRADA 05/03/2024 14:07", "5-Carla", "CPF/CNPJ 123.456.789-09",
      "ENDEREÇO Rua B, 2", "BAIRRO Centro", "CIDADE Campinas - SP", "TELEFONE (19) 1111-2222 (19) 99999-0000",
      "ATENDENTE Bruno", "Dados do Objeto", "CODIGO CEL-9", "NOME Celular Modelo X", "CAPA", "CARREGADOR",
      "CONTA GOOGLE", "CHIP", "MOLHADO", "LIGA:", "Check List - Funciona / Testado", "Descrição do Problema",
      "Tela trincada", "Não carrega", "P1", "Conector de carga", "Assinatura do Cliente", "Assinatura do Tecnico",
      "suporte@vestrel.com.br"};
  const std::vector<std::string> saida = {"RECIBO DE SAIDA", "DATA SAIDA 09/03/2024 16:30", "Laudo / Serviço realizado",
                                          "Troca do conector", "Testado 24h", "Subtotal", "Garantia de 90 dias",
                                          "Guarde essa OS, ela é sua garantia do serviço."};
  struct {
    const char* caso;
    const char* compra;
    bool e_saida;
  } casos[] = {
      {"S", "tipo=S\r\n", true},
      {"S with blanks", "tipo= S \r\n", true},
      {"lower-case s", "tipo=s\r\n", false},
      {"E", "tipo=E\r\n", false},
      {"absent", "", false},
  };
  for (const auto& c : casos) {
    Ordem(c.compra);
    auto form = Criar();
    const auto bandas = Imprimir(*form);
    const std::vector<std::string> esperadas =
        c.e_saida ? std::vector<std::string>{"rlbEmpresa", "rlbTopo", "RLBand6", "rlbObs", "rlbLaudo", "rlbProdutos",
                                             "rlbTotais", "rlbTermo", "RlbAss", "RLBand5"}
                  : std::vector<std::string>{"rlbEmpresa", "rlbTopo", "RLBand6", "rlbObs", "rlbProdutos", "RlbAss",
                                             "RLBand5"};
    EXPECT_EQ(bandas, esperadas) << c.caso;
    for (const std::string& p : comuns) EXPECT_NE(Linha(p), "") << c.caso << ": " << p << " in\n" << texto;
    for (const std::string& p : saida) EXPECT_EQ(Linha(p) != "", c.e_saida) << c.caso << ": " << p << " in\n" << texto;
    EXPECT_EQ(Impresso("RECIBO DE ENTRADA"), !c.e_saida) << c.caso;
    // The company block has four lines: no tax id.
    EXPECT_FALSE(Impresso("12.345.678/0001-95")) << c.caso;
    // The exit date line leaves no gap on the entry receipt.
    EXPECT_NEAR(form->rlbTopo->PrintedHeight(), c.e_saida ? 228 : 213, 0.01) << c.caso;
  }
  EXPECT_TRUE(erros.empty());
}

TEST_F(OrdemServicoFixture, NumbersFormattedAmountsAsWritten) {
  // Each totals line by its caption's first word, and the value it ends with.
  auto totais = [this] {
    std::vector<std::string> valores;
    for (const char* rotulo : {"Subtotal", "Desconto", "Troca (", "TOTAL", "Pago", "Troco ("}) {
      const std::string linha = Linha(rotulo);
      valores.push_back(linha.substr(linha.rfind(' ') + 1));
    }
    return valores;
  };
  using V = std::vector<std::string>;
  struct {
    const char* compra;  // nullptr: a file with `tipo` alone
    V valores;
  } casos[] = {
      {"tipo=S\r\n", V{"1.234,50", "0,50", "0,00", "1.234,00", "1234,5", "0,5"}},
      {"tipo=S\r\nSubTotal=0,5\r\nPago=0,5\r\nAbatimento= 1,5 \r\nTotal= 7 \r\n",
       V{"0,50", "0,50", "1,5", "7,00", "0,5", "0,5"}},
      // Absent keys read "0,00", the subtotal and total aside (they must be written).
      {nullptr, V{"2,00", "0,00", "0,00", "2,00", "0,00", "0,00"}},
  };
  for (const auto& c : casos) {
    if (c.compra != nullptr)
      Ordem(c.compra);
    else
      WriteFileBytes(dir / "COMPROVANTE.INI", "[compra]\r\ntipo=S\r\nSubTotal=2\r\nTotal=2\r\n");
    Imprimir(*Criar());
    EXPECT_EQ(totais(), c.valores) << (c.compra ? c.compra : "absent") << "\n" << texto;
  }
}

// A number that is not one stops the print before the first frame, on entry receipts too; so
// does an exit receipt without its subtotal or total. An entry receipt has no totals yet.
TEST_F(OrdemServicoFixture, NumberThatIsNotOneStopsThePrint) {
  struct {
    const char* caso;
    const char* compra;
    const char* erro;  // empty: prints
  } casos[] = {
      {"no subtotal, exit", "[compra]\r\ntipo=S\r\nTotal=1\r\n", "[compra] SubTotal não informado"},
      {"no total, exit", "[compra]\r\ntipo=S\r\nSubTotal=1\r\n", "[compra] Total não informado"},
      {"no totals, entry", "[compra]\r\nSerNum=1\r\n", ""},
      {"empty subtotal, exit", "tipo=S\r\nSubTotal=\r\n", "[compra] SubTotal=\"\": não é um número"},
      {"empty subtotal, entry", "SubTotal=\r\n", "[compra] SubTotal=\"\": não é um número"},
      {"thousands point", "Desconto=1.234,56\r\n", "[compra] Desconto=\"1.234,56\": não é um número"},
      {"letters", "tipo=S\r\nTotal=12,5x\r\n", "[compra] Total=\"12,5x\": não é um número"},
  };
  for (const auto& c : casos) {
    if (std::string_view(c.compra).starts_with("[compra]"))
      WriteFileBytes(dir / "COMPROVANTE.INI", c.compra);
    else
      Ordem(c.compra);
    auto form = Criar();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Imprimir(*form); }), c.erro) << c.caso;
  }
}

TEST_F(OrdemServicoFixture, QuantityBreakdown) {
  struct {
    const char* caso;
    const char* item;
    const char* linha;  // the quantities line
  } casos[] = {
      {"DescQtd 1", "DescQtd=1\r\nQtdTot=10,00\r\nQtdDesc=2,00\r\nQtd=8,00\r\n", "10,00 - 2,00 = 8,00"},
      {"DescQtd 1, defaults", "DescQtd=1\r\n", "0,00 - 0,00 = 0,00"},
      {"DescQtd 0", "DescQtd=0\r\nQtdTot=10,00\r\nQtdDesc=2,00\r\nQtd=8,00\r\n", "8,00"},
      // The switch is compared as written.
      {"DescQtd with a blank", "DescQtd= 1\r\nQtdTot=10,00\r\nQtdDesc=2,00\r\nQtd=8,00\r\n", "8,00"},
      {"absent", "QtdTot=10,00\r\nQtdDesc=2,00\r\nQtd=8,00\r\n", "8,00"},
  };
  for (const auto& c : casos) {
    WriteFileBytes(dir / "COMPROVANTE.INI",
                   std::string("[Prod001]\r\nCodigo=P1\r\nDescricao=Areia\r\nPreco=3,00\r\nTotal=24,00\r\n") + c.item);
    Imprimir(*Criar());
    const std::string linha = Linha("24,00");
    EXPECT_EQ(linha, std::string(c.linha) + " 3,00 24,00") << c.caso << "\n" << texto;
  }
}

// A long description and a long address wrap and grow their bands; what follows moves down.
TEST_F(OrdemServicoFixture, LongTextsGrowTheirBands) {
  std::string longo;
  for (int i = 0; i < 8; ++i) longo += "palavra" + std::to_string(i) + " comprida ";
  const std::string item = "[Prod001]\r\nCodigo=P1\r\nDescricao=" + longo + "\r\nQtd=1\r\n";
  WriteFileBytes(dir / "COMPROVANTE.INI", "[compra]\r\ntipo=S\r\nSubTotal=1\r\nTotal=1\r\n" + item);
  auto curto = Criar();
  Imprimir(*curto);
  WriteFileBytes(dir / "COMPROVANTE.INI", "[compra]\r\ntipo=S\r\nSubTotal=1\r\nTotal=1\r\n[cliente]\r\nEnder=" + longo + "\r\n" + item);
  auto form = Criar();
  Imprimir(*form);
  EXPECT_GT(form->rlbProdutos->PrintedHeight(), 2 * 13.0 + 2);
  EXPECT_GT(form->rlbTopo->PrintedHeight(), curto->rlbTopo->PrintedHeight());
  // Everything of the block is printed: the address's last word and the lines after it.
  for (const char* p : {"palavra7", "BAIRRO", "ATENDENTE", "NOME"}) EXPECT_TRUE(Impresso(p)) << p << " in\n" << texto;
  // The quantities line comes after the whole description.
  EXPECT_LT(texto.rfind("palavra7"), texto.find("1 0,00 0,00")) << texto;
}

TEST_F(OrdemServicoFixture, HeaderFollowsTheSaleReceiptSettings) {
  Ordem("");
  WriteFileBytes(dir / "logo.png", testing::Png(40, 10, 1, 0, 0));
  struct {
    const char* caso;
    const char* geral;  // nullptr: no configuration file
    std::vector<std::string> inicio;
    bool figura;
  } casos[] = {
      {"no configuration", nullptr, {"rlbEmpresa", "rlbTopo"}, false},
      {"logo of the sale receipts", "bLogoCpe=1\r\nLogoCpe=logo.png\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, true},
      {"the conditional's switch is not this one's", "bLogoCpeCond=1\r\n", {"rlbEmpresa", "rlbTopo"}, false},
      {"no built-in picture", "bLogoCpe=1\r\n", {"rlbLogo", "rlbEmpresa", "rlbTopo"}, false},
      {"no company block", "bEmpCpe=0\r\n", {"rlbTopo", "RLBand6"}, false},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "Vestrel_DFe.ini");
    if (c.geral != nullptr) WriteFileBytes(dir / "Vestrel_DFe.ini", std::string("[Geral]\r\n") + c.geral);
    auto form = Criar();
    const auto bandas = Imprimir(*form);
    ASSERT_GE(bandas.size(), c.inicio.size()) << c.caso;
    EXPECT_EQ(std::vector<std::string>(bandas.begin(), bandas.begin() + static_cast<long>(c.inicio.size())), c.inicio)
        << c.caso;
    EXPECT_EQ(form->rlbLogo.Imagem->Picture != nullptr, c.figura) << c.caso;
  }
  EXPECT_TRUE(erros.empty());
}

class OrdemServicoComandoFixture : public testing::ComprovanteFixture {};

TEST_F(OrdemServicoComandoFixture, CommandAnswersAndPrints) {
  Iniciar();
  struct {
    const char* compra;
    const char* resposta;
    const char* titulo;  // nullptr: nothing printed
  } casos[] = {
      {"[compra]\r\ntipo=S\r\nSubTotal=0,5\r\nTotal=0,5\r\n", "OK!\r\n", "RECIBO DE SAIDA"},
      {"[compra]\r\ntipo=S\r\nSubTotal=0,5\r\n", "Erro:[compra] Total n\xE3o informado\r\n", nullptr},
      {"[compra]\r\n", "OK!\r\n", "RECIBO DE ENTRADA"},
      {"[compra]\r\nSubTotal=\r\n", "Erro:[compra] SubTotal=\"\": n\xE3o \xE9 um n\xFAmero\r\n", nullptr},
  };
  for (const auto& c : casos) {
    GravarIni("COMPROVANTE.INI", c.compra);
    EXPECT_EQ(Executar("CPE.os"), c.resposta) << c.compra;
    if (c.titulo == nullptr) {
      EXPECT_TRUE(sink.Jobs.empty()) << c.compra;
      continue;
    }
    ASSERT_EQ(sink.Jobs.size(), 1u) << c.compra;
    EXPECT_NE(TextoDoTrabalho(0).find(c.titulo), std::string::npos) << c.compra;
    sink.Jobs.clear();
  }
}

}  // namespace
}  // namespace orvo::receipts
