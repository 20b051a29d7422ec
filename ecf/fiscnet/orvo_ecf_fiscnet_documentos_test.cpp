// ecf/fiscnet/orvo_ecf_fiscnet_documentos_test.cpp — the FiscNET document operations against the
// stand-in printer, whose fiscal state moves with each command: items with their unit, department
// and discount, the retries on 8031 and on an unknown item command, the subtotal, the close with
// the program's identification, the cancel that reverses linked vouchers, vouchers, reports in
// blocks and the non-fiscal receipt.
#include <gtest/gtest.h>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::ecf::testing::ComandoFiscNET;
using orvo::ecf::testing::Param;
using orvo::testing::ExceptionMessage;

// The bench with a coupon open, the commands of the opening forgotten.
struct BancadaCupom : BancadaFiscNET {
  explicit BancadaCupom(const std::function<void(orvo::ecf::testing::ImpressoraFiscNET&)>& prepara = {}) {
    if (prepara) prepara(impressora);
    Ativar();
    D().AbreCupom();
    impressora.EsquecerComandos();
  }
};

TEST(FiscNETCupom, ItemsWithTheirUnits) {
  const struct {
    std::string unidade, enviada;
  } casos[] = {{"UN", "UN"}, {"PCT", "PC"}, {"U", "U"}, {"", ""}};
  for (const auto& c : casos) {
    BancadaCupom b;
    b.D().VendeItem("789", "CAFÉ", "5", 2, 10.5, 0, c.unidade);
    const auto cmds = b.impressora.Comandos();
    ASSERT_EQ(cmds.size(), 1u) << c.unidade;
    EXPECT_EQ(cmds[0].nome, "VendeItem");
    EXPECT_EQ(Param(cmds[0], "Unidade"), c.enviada);
    EXPECT_EQ(Param(cmds[0], "CodAliquota"), "5");
    EXPECT_EQ(Param(cmds[0], "NomeProduto"), "CAF\\xC9");
    EXPECT_EQ(Param(cmds[0], "PrecoUnitario"), "10,5");
    EXPECT_EQ(Param(cmds[0], "Quantidade"), "2");
    EXPECT_EQ(Param(cmds[0], "CodDepartamento"), "-");
  }
  BancadaCupom b;
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "FF", 1, 1); }), "Aliquota Inválida: FF");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(FiscNETCupom, DepartmentForATruncatingPrinterAndItsRefusal) {
  const struct {
    const char* nome;
    bool arredondaItemMFD;
    const char* arredondamento;
    bool semDepartamento;
    std::vector<std::string> departamentos;
  } casos[] = {
      {"trunca", true, "1", false, {"1"}},
      {"arredonda", true, "0", false, {"-"}},
      {"sem ajuste", false, "1", false, {"-"}},
      {"recusa 8031", true, "1", true, {"1", "-"}},
  };
  for (const auto& c : casos) {
    BancadaCupom b([&](auto& i) {
      i.Inteiro("Arredondamento", c.arredondamento);
      if (c.semDepartamento) i.SemDepartamento();
    });
    b.D().ArredondaItemMFD = c.arredondaItemMFD;
    b.D().VendeItem("1", "ITEM", "0", 1, 3.333);
    std::vector<std::string> departamentos;
    for (const auto& cmd : b.impressora.Comandos())
      if (cmd.nome == "VendeItem") departamentos.push_back(Param(cmd, "CodDepartamento"));
    EXPECT_EQ(departamentos, c.departamentos) << c.nome;
    if (c.semDepartamento) {
      EXPECT_FALSE(b.D().ArredondaItemMFD);
    }
  }
  // A department the caller gave is not dropped: the refusal stands.
  BancadaCupom b([](auto& i) { i.SemDepartamento(); });
  EXPECT_THROW(b.D().VendeItem("1", "ITEM", "0", 1, 1, 0, "UN", "%", "D", 4), EOrvoECFSemResposta);
}

TEST(FiscNETCupom, APrinterWithoutVendeItemSellsWithVendaDeItemUntilReactivation) {
  BancadaCupom b([](auto& i) { i.SemVendeItem(); });
  b.D().VendeItem("1", "A", "0", 1, 1);
  b.D().VendeItem("2", "B", "0", 1, 1);
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"VendeItem", "VendaDeItem", "VendaDeItem"}));
  b.D().CancelaCupom();
  b.ecf.Desativar();
  b.ecf.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().VendeItem("3", "C", "0", 1, 1);
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"VendeItem", "VendaDeItem"}));
}

TEST(FiscNETCupom, ItemDiscountsAndSurcharges) {
  const struct {
    double valor;
    const char* tipo;
    const char* descontoAcrescimo;
    std::string parametro, enviado;
  } casos[] = {
      {0, "%", "D", "", ""},
      {1.5, "%", "D", "ValorPercentual", "-1,5"},
      {2, "$", "A", "ValorAcrescimo", "2"},
      {0.25, "$", "d", "ValorAcrescimo", "0,25"},
  };
  for (const auto& c : casos) {
    BancadaCupom b;
    b.D().VendeItem("1", "ITEM", "0", 1, 10, c.valor, "UN", c.tipo, c.descontoAcrescimo);
    const auto cmds = b.impressora.Comandos();
    if (c.parametro.empty()) {
      EXPECT_EQ(cmds.size(), 1u);
      continue;
    }
    ASSERT_EQ(cmds.size(), 2u) << c.valor;
    EXPECT_EQ(cmds[1].nome, "AcresceItemFiscal");
    EXPECT_EQ(Param(cmds[1], "Cancelar"), "f");
    EXPECT_EQ(Param(cmds[1], "NumItem"), "-");
    EXPECT_EQ(Param(cmds[1], c.parametro), c.enviado);
  }
}

TEST(FiscNETCupom, SubtotalPaymentAndCloseWithTheProgramsIdentification) {
  BancadaCupom b;
  b.D().VendeItem("1", "ITEM", "0", 1, 10);
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(0);
  EXPECT_TRUE(b.impressora.Comandos().empty());
  EXPECT_TRUE(b.D().EmPagamento());
  // The printer still says sale: the driver knows payments are being taken.
  EXPECT_EQ(b.D().Estado(), devices::estPagamento);
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(-1.25);
  b.D().EfetuaPagamento("01", 10, "troco");
  EXPECT_THROW(b.D().EfetuaPagamento("xx", 1), std::exception);
  b.D().FechaCupom();
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(Param(cmds[0], "ValorAcrescimo"), "-1,25");
  EXPECT_EQ(Param(cmds[1], "CodMeioPagamento"), "1");
  EXPECT_EQ(Param(cmds[1], "TextoAdicional"), "troco");
  EXPECT_EQ(cmds[2].nome, "ImprimeTexto");
  EXPECT_EQ(Param(cmds[2], "TextoLivre"), "PAF-ECF 1.0\\x0A");
  EXPECT_EQ(cmds[3].nome, "EncerraDocumento");
  EXPECT_FALSE(b.D().EmPagamento());

  // An observation holding the identification goes as it is.
  BancadaCupom c;
  c.D().VendeItem("1", "ITEM", "0", 1, 10);
  c.D().EfetuaPagamento("1", 10);
  c.impressora.EsquecerComandos();
  c.D().FechaCupom("Obrigado PAF-ECF 1.0");
  ASSERT_FALSE(c.impressora.Comandos().empty());
  EXPECT_EQ(Param(c.impressora.Comandos()[0], "TextoLivre"), "Obrigado PAF-ECF 1.0");
}

TEST(FiscNETCupom, CancelReversesLinkedVouchersFirst) {
  BancadaCupom b([](auto& i) {
    i.Inteiro("COO", "120");
    i.Vinculados({120, 119});
  });
  b.D().CancelaCupom();
  std::vector<std::string> vistos;
  for (const auto& c : b.impressora.Comandos())
    vistos.push_back(c.nome + (c.nome == "EstornaCreditoDebito" ? " " + Param(c, "COO") : ""));
  EXPECT_EQ(vistos, (std::vector<std::string>{"CancelaCupom", "LeInteiro", "EstornaCreditoDebito 120",
                                              "EncerraDocumento", "CancelaCupom", "EstornaCreditoDebito 119",
                                              "EncerraDocumento", "CancelaCupom", "LeInteiro", "LeInteiro"}));
  EXPECT_EQ(b.D().Estado(), devices::estLivre);

  // A voucher that never goes: the reversals stop at COO 1 and the printer's error stands.
  BancadaCupom c([](auto& i) {
    i.Inteiro("COO", "2");
    i.Vinculados({2, 1, 500});
  });
  try {
    c.D().CancelaCupom();
    ADD_FAILURE();
  } catch (const EOrvoECFErro& e) {
    EXPECT_NE(std::string(e.what()).find("8086"), std::string::npos);
  }
  int estornos = 0;
  for (const auto& cmd : c.impressora.Comandos()) estornos += cmd.nome == "EstornaCreditoDebito";
  EXPECT_EQ(estornos, 2);
}

TEST(FiscNETVinculado, ReversalsOfLinkedVouchers) {
  const struct {
    bool todos;
    std::vector<int> vinculados;
    int estornados;
  } casos[] = {{false, {120}, 1}, {true, {120, 119, 118}, 3}, {false, {}, 0}};
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.impressora.Inteiro("COO", "120");
    b.impressora.Inteiro("TipoUltimoDocEmitido", "13");
    b.impressora.Vinculados(c.vinculados);
    b.impressora.Inteiro("EstadoFiscal", "1");
    b.Ativar();
    EXPECT_EQ(b.D().EstornaCCD(c.todos), c.estornados) << c.todos;
  }
  BancadaFiscNET b;
  b.impressora.Inteiro("TipoUltimoDocEmitido", "3");
  b.Ativar();
  EXPECT_EQ(b.D().EstornaCCD(true), 0);
  EXPECT_EQ(b.impressora.Nomes(), std::vector<std::string>{"LeInteiro"});
}

TEST(FiscNETVinculado, OpensOnlyForARegisteredPaymentMethod) {
  BancadaFiscNET b;
  b.impressora.Entrada("MeioPagamento", 2, {{"NomeMeioPagamento", "Cartao"}, {"PermiteVinculado", "t"}});
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("120", "5", "", 10); }),
            "Forma de Pagamento: 5 não foi cadastrada.");
  b.impressora.EsquecerComandos();
  b.D().AbreCupomVinculado("120", "2", "", 10);
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].quadro.substr(cmds[0].quadro.find(';') + 1),
            "AbreCreditoDebito;CodMeioPagamento=2 COO=120 Valor=10;57}");
  // A COO the caller gives that is no number opens no voucher on another coupon.
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("12O", "2", "", 10); }),
            "Parâmetro COO=\"12O\": não é um número inteiro");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(FiscNETRelatorio, ReportLinesGoInBlocksEndedAtALine) {
  BancadaFiscNET b;
  b.Ativar();
  b.ecf.SetTimeOut(1);
  b.D().AbreRelatorioGerencial(1);
  b.impressora.EsquecerComandos();
  std::vector<int> timeOuts;
  b.impressora.Observador([&](const ComandoFiscNET&) { timeOuts.push_back(b.ecf.TimeOut()); });
  std::string linhas;
  for (int i = 0; i < 20; ++i) linhas += std::string(48, static_cast<char>('A' + i)) + "\n";
  b.D().LinhaRelatorioGerencial(linhas);
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 2u);
  std::string primeiro, segundo;
  for (int i = 0; i < 10; ++i) primeiro += std::string(48, static_cast<char>('A' + i)) + "\\x0A";
  for (int i = 10; i < 20; ++i) segundo += std::string(48, static_cast<char>('A' + i)) + "\\x0A";
  EXPECT_EQ(Param(cmds[0], "TextoLivre"), primeiro);
  EXPECT_EQ(Param(cmds[1], "TextoLivre"), segundo);
  EXPECT_EQ(timeOuts, (std::vector<int>{2, 2}));
  EXPECT_EQ(b.ecf.TimeOut(), 1);
}

TEST(FiscNETRelatorio, ReportZeroIsProgrammedWhenMissingAndTheCloseOnlyInAReport) {
  BancadaFiscNET b;
  b.Ativar();
  b.D().AbreRelatorioGerencial(0);
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"LeGerencial", "DefineGerencial", "AbreGerencial"}));
  const auto definicao = b.impressora.Tabela("Gerencial").at(0);
  EXPECT_EQ(definicao.at("NomeGerencial"), "Relatorio Gerencial");
  EXPECT_EQ(definicao.at("DescricaoGerencial"), "Relatorio Gerencial");
  b.impressora.EsquecerComandos();
  b.D().FechaRelatorio();
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"LeInteiro", "EncerraDocumento"}));
  b.impressora.EsquecerComandos();
  b.D().FechaRelatorio();
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"LeInteiro", "LeInteiro"}));
}

TEST(FiscNETPAF, TheIdentificationIsWrittenAndReadBack) {
  BancadaFiscNET b;
  b.Ativar();
  b.D().IdentificaPAF("MEUPAF 2.0", "0123456789ABCDEF");
  EXPECT_EQ(b.D().PAF(), "0123456789ABCDEF\nMEUPAF 2.0");
}

TEST(FiscNETNaoFiscal, TheWholeReceiptThroughTheComponent) {
  BancadaFiscNET b;
  b.impressora.Entrada("NaoFiscal", 3, {{"NomeNaoFiscal", "Sangria"}});
  b.impressora.Entrada("NaoFiscal", 4, {{"NomeNaoFiscal", "Suprimento"}});
  b.impressora.Entrada("MeioPagamento", 1, {{"NomeMeioPagamento", "Dinheiro"}, {"PermiteVinculado", "f"}});
  b.Ativar();
  b.D().CarregaComprovantesNaoFiscais();
  b.D().CarregaFormasPagamento();
  b.impressora.EsquecerComandos();
  b.ecf.NaoFiscalCompleto("3", 50, "1", "Sangria do caixa");
  EXPECT_EQ(b.impressora.Nomes(), (std::vector<std::string>{"AbreCupomNaoFiscal", "EmiteItemNaoFiscal", "PagaCupom",
                                                           "ImprimeTexto", "EncerraDocumento"}));
  EXPECT_EQ(b.D().Estado(), devices::estLivre);
  // A refused item cancels the receipt and the refusal reaches the caller.
  b.impressora.EsquecerComandos();
  b.impressora.Falha("EmiteItemNaoFiscal", 8002, "ErroCMDNaoFiscalIndefinido");
  EXPECT_THROW(b.ecf.NaoFiscalCompleto("4", 50, "1"), EOrvoECFErro);
  const auto nomes = b.impressora.Nomes();
  EXPECT_EQ(nomes.back(), "LeInteiro");
  EXPECT_NE(std::find(nomes.begin(), nomes.end(), "CancelaCupom"), nomes.end());
}

}  // namespace
}  // namespace orvo::ecf
