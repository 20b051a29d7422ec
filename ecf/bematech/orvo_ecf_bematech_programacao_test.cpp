// ecf/bematech/orvo_ecf_bematech_programacao_test.cpp — programming managerial reports and
// non-fiscal receipt types on a Bematech printer, the passenger ticket, the application's
// identification and the paper cut, against the printer on a pseudo-terminal.
#include <gtest/gtest.h>

#include "ecf/bematech/bematech_test_support.h"
#include "ecf/bematech/orvo_ecf_bematech.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaBematech;
using orvo::ecf::testing::EmBcd;
using orvo::testing::ExceptionMessage;

// Register 51: 30 records of a 2-byte counter and a 17-character description.
std::string RelatoriosProgramados(const std::vector<std::pair<int, std::string>>& relatorios) {
  std::string r(570, ' ');
  for (int i = 0; i < 30; ++i) r.replace(static_cast<size_t>(19 * i), 2, EmBcd("0000"));
  for (const auto& [posicao, descricao] : relatorios) {
    std::string d = descricao;
    d.resize(17, ' ');
    r.replace(static_cast<size_t>(19 * (posicao - 1) + 2), 17, d);
  }
  return r;
}

TEST(BematechProgramacao, ManagerialReportsTakeTheFirstFreePosition) {
  BancadaBematech b;
  b.impressora.Registrador(51, RelatoriosProgramados({{2, "VENDAS"}, {3, "CAIXA"}, {4, "ESTOQUE"}, {5, "TROCAS"}}));
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  std::string descricao = "SANGRIAS";
  d.ProgramaRelatorioGerencial(descricao, "1");
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 3u);  // the reports read, the new one, the reports read again
  EXPECT_EQ(cmds[1], "R06SANGRIAS         ");

  std::string existente = "caixa";
  EXPECT_EQ(ExceptionMessage([&] { d.ProgramaRelatorioGerencial(existente); }),
            "Relatório Gerencial (caixa) já existe.");

  BancadaBematech antigo(false);
  antigo.Ativar();
  std::string outro = "VENDAS";
  EXPECT_EQ(ExceptionMessage([&] { antigo.ecf.ECF().ProgramaRelatorioGerencial(outro); }),
            "Impressoras sem MFD não suportam Programação de Relatórios Gerenciais");
}

TEST(BematechProgramacao, ReceiptTypesFollowTheProgrammedOnes) {
  BancadaBematech b;
  std::string tipos(1550, ' ');
  const char* descricoes[] = {"RECEBIMENTO", "TAXA", "DOACAO"};
  for (int a = 0; a < 3; ++a) {
    // a 2-byte counter, a 10-byte total, the description
    std::string registro = EmBcd("0000") + EmBcd(std::string(20, '0'));
    std::string descricao = descricoes[a];
    descricao.resize(19, ' ');
    tipos.replace(static_cast<size_t>(31 * a), 31, registro + descricao);
  }
  b.impressora.Registrador(33, tipos);
  b.Ativar();
  std::string descricao = "MENSALIDADE";
  b.ecf.ECF().ProgramaComprovanteNaoFiscal(descricao);
  const auto cmds = b.impressora.Comandos();
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back(), "(06MENSALIDADE        ");
  TOrvoECFComprovantesNaoFiscais& lista = b.ecf.ECF().ComprovantesNaoFiscais();
  ASSERT_EQ(lista.Count(), 6);
  EXPECT_EQ(lista[2]->Indice, "01");
  EXPECT_EQ(lista[2]->Descricao, "RECEBIMENTO");
  EXPECT_EQ(lista[5]->Indice, "06");
}

TEST(BematechProgramacao, PassengerTicketIdentificationAndCut) {
  BancadaBematech b;
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.AbreBilhetePassagem("CAMPINAS", "SANTOS", "L1", "AG", rtl::EncodeDateTime(2026, 3, 11, 14, 30, 5, 0), "12", "3",
                        devices::tbRodInterest, "SP", "123", "ANA", "RUA B");
  const std::string bilhete = b.impressora.Comandos()[0];
  const auto campo = [](const std::string& t, size_t n) {
    std::string r = t;
    r.resize(n, ' ');
    return r;
  };
  EXPECT_EQ(bilhete, "%011" + campo("CAMPINAS", 40) + campo("SANTOS", 40) + campo("L1", 40) + std::string(80, ' ') +
                         campo("AG", 40) + "110326" + "143005" + "12" + "3  " + "3" + "SP" + campo("123", 29) +
                         campo("ANA", 30) + campo("RUA B", 80));
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] {
              d.AbreBilhetePassagem("A", "B", "C", "D", 0, "", "", static_cast<devices::TOrvoECFTipoBilhete>(9), "", "",
                                    "", "");
            }),
            "Tipo de Bilhete de passagem desconhecido!");
  EXPECT_TRUE(b.impressora.Comandos().empty());

  d.IdentificaPAF("ORVO PDV 1.0", "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(b.impressora.Comandos().back(),
            ">@" + campo("0123456789ABCDEF0123456789ABCDEF", 42) + campo("ORVO PDV 1.0", 42));
  EXPECT_EQ(d.PAF(), campo("0123456789ABCDEF0123456789ABCDEF", 42) + campo("ORVO PDV 1.0", 42));

  // The cut goes as a report line only while a report is open.
  b.impressora.Registrador(17, std::string(1, '\0'));
  b.impressora.Registrador(65, std::string(1, '\0'));
  b.impressora.EsquecerComandos();
  d.CortaPapel(true);
  // (the state: flags, document flags, fiscal day)
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"#\x11", "#A", "#\x1B"}));
  b.impressora.Registrador(65, std::string(1, '\x02'));
  b.impressora.EsquecerComandos();
  d.CortaPapel(true);
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[2], "\x14\x1Bm\n");
}

}  // namespace
}  // namespace orvo::ecf
