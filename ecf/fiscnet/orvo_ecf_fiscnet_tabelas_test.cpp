// ecf/fiscnet/orvo_ecf_fiscnet_tabelas_test.cpp — the FiscNET printer's tables against the
// stand-in printer: loading position by position with free positions skipped, a table that
// cannot be read left absent, day totals with the base index found once, programming, and the
// tax-rate codes of item sales.
#include <gtest/gtest.h>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::ecf::testing::ComandoFiscNET;
using orvo::testing::ExceptionMessage;

TEST(FiscNETTabelas, RatesLoadUpToTheFreePositions) {
  BancadaFiscNET b;
  b.impressora.Entrada("Aliquota", 0, {{"PercentualAliquota", "18,00"}, {"AliquotaICMS", "t"}});
  b.impressora.Entrada("Aliquota", 1, {{"PercentualAliquota", "18.00"}, {"AliquotaICMS", "T"}});
  b.impressora.Entrada("Aliquota", 2, {{"PercentualAliquota", "5"}, {"AliquotaICMS", "f"}});
  b.impressora.Entrada("Aliquota", 3, {{"PercentualAliquota", "2,5"}, {"AliquotaICMS", "N"}});
  b.Ativar();
  b.D().CarregaAliquotas();
  const auto& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 4);
  const struct {
    const char* indice;
    double aliquota;
    char tipo;
  } esperadas[] = {{"0", 18, 'T'}, {"1", 18, 'T'}, {"2", 5, 'S'}, {"3", 2.5, 'S'}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i]->Indice, esperadas[i].indice);
    EXPECT_DOUBLE_EQ(a[i]->Aliquota, esperadas[i].aliquota);
    EXPECT_EQ(a[i]->Tipo(), esperadas[i].tipo);
  }
  // Positions 0 to 15 were asked, each once.
  EXPECT_EQ(b.impressora.Comandos().size(), 16u);
}

TEST(FiscNETTabelas, ATableNotReadWholeStaysAbsentAndLoadingNeverRaises) {
  const struct {
    const char* nome;
    std::function<void(orvo::ecf::testing::ImpressoraFiscNET&)> prepara;
  } casos[] = {
      {"sem resposta", [](auto& i) { i.Silencio("LeAliquota"); }},
      {"outro erro", [](auto& i) { i.Falha("LeAliquota", 9001, "ErroOutro"); }},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.impressora.Entrada("Aliquota", 0, {{"PercentualAliquota", "18,00"}, {"AliquotaICMS", "T"}});
    b.impressora.Moeda("TotalDiaValorAliquota[0]", "10,00");
    b.Ativar();
    b.ecf.SetTimeOut(1);
    c.prepara(b.impressora);
    EXPECT_NO_THROW(b.D().CarregaAliquotas()) << c.nome;
    // Nothing loaded: the totals read nothing and the next use reads the table again.
    b.impressora.EsquecerComandos();
    EXPECT_NO_THROW(b.D().LerTotaisAliquota());
    const auto cmds = b.impressora.Comandos();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.front().nome, "LeAliquota") << c.nome;
    ASSERT_EQ(b.D().Aliquotas().Count(), 1);
    EXPECT_DOUBLE_EQ(b.D().Aliquotas()[0]->Total, 10);
  }
}

TEST(FiscNETTabelas, PaymentTotalsFindTheirBaseOnce) {
  BancadaFiscNET b;
  b.impressora.Entrada("MeioPagamento", 0, {{"NomeMeioPagamento", "Dinheiro"}, {"PermiteVinculado", "f"}});
  b.impressora.Entrada("MeioPagamento", 1, {{"NomeMeioPagamento", "Cartao"}, {"PermiteVinculado", "t"}});
  b.impressora.Entrada("MeioPagamento", 2, {{"NomeMeioPagamento", "Cheque"}, {"PermiteVinculado", "Y"}});
  b.impressora.Moeda("TotalDiaDinheiro", "100,00");
  b.impressora.Moeda("TotalDiaMeioPagamento[01]", "20,50");
  b.impressora.Moeda("TotalDiaMeioPagamento[02]", "1.000,25");
  b.impressora.CodigoSemRegistrador(11017);
  b.Ativar();
  b.D().LerTotaisFormaPagamento();
  const auto& f = b.D().FormasPagamento();
  ASSERT_EQ(f.Count(), 3);
  EXPECT_DOUBLE_EQ(f[0]->Total, 100);
  EXPECT_DOUBLE_EQ(f[1]->Total, 20.5);
  EXPECT_DOUBLE_EQ(f[2]->Total, 1000.25);
  EXPECT_FALSE(f[0]->PermiteVinculado);
  EXPECT_TRUE(f[1]->PermiteVinculado);
  EXPECT_TRUE(f[2]->PermiteVinculado);
  EXPECT_EQ(f[1]->Descricao, "Cartao");

  b.impressora.EsquecerComandos();
  b.D().LerTotaisFormaPagamento();
  std::vector<std::string> lidos;
  for (const ComandoFiscNET& c : b.impressora.Comandos()) lidos.push_back(c.params.at("NomeDadoMonetario"));
  EXPECT_EQ(lidos, (std::vector<std::string>{"TotalDiaDinheiro", "TotalDiaMeioPagamento[01]",
                                             "TotalDiaMeioPagamento[02]"}));
}

TEST(FiscNETTabelas, TheBaseSearchEndsWithThePrintersError) {
  BancadaFiscNET b;
  b.impressora.Entrada("NaoFiscal", 0, {{"NomeNaoFiscal", "Sangria"}});
  b.impressora.CodigoSemRegistrador(11017);
  b.Ativar();
  EXPECT_NE(ExceptionMessage([&] { b.D().LerTotaisComprovanteNaoFiscal(); }).find("11017"), std::string::npos);
  // Every index from 00 to 98 was tried once.
  int tentativas = 0;
  for (const ComandoFiscNET& c : b.impressora.Comandos())
    if (c.nome == "LeMoeda") ++tentativas;
  EXPECT_EQ(tentativas, 99);
}

TEST(FiscNETTabelas, NonFiscalTotalsAndCountersAndReportCounters) {
  BancadaFiscNET b;
  b.impressora.Entrada("NaoFiscal", 0, {{"NomeNaoFiscal", "Sangria"}});
  b.impressora.Entrada("NaoFiscal", 1, {{"NomeNaoFiscal", "Suprimento"}});
  b.impressora.Moeda("TotalDiaNaoFiscal[00]", "5,00");
  b.impressora.Moeda("TotalDiaNaoFiscal[01]", "7,00");
  b.impressora.Inteiro("CON[00]", "2");
  b.impressora.Inteiro("CON[01]", "3");
  b.impressora.Entrada("Gerencial", 0, {{"NomeGerencial", "Relatorio Gerencial"}});
  b.impressora.Inteiro("CER[0]", "9");
  b.Ativar();
  b.D().LerTotaisComprovanteNaoFiscal();
  const auto& c = b.D().ComprovantesNaoFiscais();
  ASSERT_EQ(c.Count(), 2);
  EXPECT_DOUBLE_EQ(c[1]->Total, 7);
  EXPECT_EQ(c[0]->Contador, 2);
  EXPECT_EQ(c[1]->Contador, 3);
  b.D().LerTotaisRelatoriosGerenciais();
  ASSERT_EQ(b.D().RelatoriosGerenciais().Count(), 1);
  EXPECT_EQ(b.D().RelatoriosGerenciais()[0]->Contador, 9);
}

TEST(FiscNETTabelas, ProgrammingSendsTheTablesParameters) {
  const struct {
    const char* nome;
    std::function<void(TOrvoECFFiscNET&)> programa;
    std::string quadro;
  } casos[] = {
      {"iss", [](auto& d) { d.ProgramaAliquota(18, 's'); },
       "DefineAliquota;AliquotaICMS=f CodAliquotaProgramavel=-1 DescricaoAliquota=\"ISS: 18%\" PercentualAliquota=18"},
      {"icms", [](auto& d) { d.ProgramaAliquota(7.5, 'x', "3"); },
       "DefineAliquota;AliquotaICMS=t CodAliquotaProgramavel=3 DescricaoAliquota=\"ICMS: 7,5%\" PercentualAliquota=7,5"},
      {"pagamento",
       [](auto& d) {
         std::string desc = "Cartao de Credito 12";
         d.ProgramaFormaPagamento(desc, true, "-1");
       },
       "DefineMeioPagamento;DescricaoMeioPagamento=\"Cartao de Credito 12\" NomeMeioPagamento=\"Cartao de Credit\" "
       "PermiteVinculado=t"},
      {"pagamento na posicao",
       [](auto& d) {
         std::string desc = "Vale";
         d.ProgramaFormaPagamento(desc, false, "4");
       },
       "DefineMeioPagamento;CodMeioPagamentoProgram=4 DescricaoMeioPagamento=\"Vale\" NomeMeioPagamento=\"Vale\" "
       "PermiteVinculado=f"},
      {"sangria",
       [](auto& d) {
         std::string desc = "Sangria";
         d.ProgramaComprovanteNaoFiscal(desc, "-");
       },
       "DefineNaoFiscal;CodNaoFiscal=-1 DescricaoNaoFiscal=\"Sangria\" NomeNaoFiscal=\"Sangria\" TipoNaoFiscal=f"},
      {"suprimento",
       [](auto& d) {
         std::string desc = "Suprimento";
         d.ProgramaComprovanteNaoFiscal(desc, "+");
       },
       "DefineNaoFiscal;CodNaoFiscal=-1 DescricaoNaoFiscal=\"Suprimento\" NomeNaoFiscal=\"Suprimento\" "
       "TipoNaoFiscal=t"},
      {"gerencial",
       [](auto& d) {
         std::string desc = "Conferencia";
         d.ProgramaRelatorioGerencial(desc, "");
       },
       "DefineGerencial;DescricaoGerencial=\"Conferencia\" NomeGerencial=\"Conferencia\""},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    c.programa(b.D());
    const auto cmds = b.impressora.Comandos();
    ASSERT_EQ(cmds.size(), 1u) << c.nome;
    const std::string& q = cmds[0].quadro;
    // The frame without its counter and length.
    EXPECT_EQ(q.substr(q.find(';') + 1, q.rfind(';') - q.find(';') - 1), c.quadro) << c.nome;
  }
}

TEST(FiscNETTabelas, APositionThatIsNoNumberProgramsNothing) {
  const std::function<void(TOrvoECFFiscNET&)> programas[] = {
      [](auto& d) { d.ProgramaAliquota(18, 'T', "3a"); },
      [](auto& d) {
        std::string desc = "Vale";
        d.ProgramaFormaPagamento(desc, false, "3a");
      },
      [](auto& d) {
        std::string desc = "Sangria";
        d.ProgramaComprovanteNaoFiscal(desc, "-", "3a");
      },
      [](auto& d) {
        std::string desc = "Conferencia";
        d.ProgramaRelatorioGerencial(desc, "3a");
      },
  };
  for (const auto& programa : programas) {
    BancadaFiscNET b;
    b.Ativar();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { programa(b.D()); }),
              "Parâmetro Posicao=\"3a\": não é um número inteiro");
    EXPECT_TRUE(b.impressora.Comandos().empty());
  }
}

TEST(FiscNETTabelas, ALoadedTableGetsTheProgrammedEntry) {
  BancadaFiscNET b;
  b.impressora.Entrada("MeioPagamento", 0, {{"NomeMeioPagamento", "Dinheiro"}, {"PermiteVinculado", "f"}});
  b.Ativar();
  b.D().CarregaFormasPagamento();
  std::string desc = "Cartao de Credito 12";
  b.D().ProgramaFormaPagamento(desc);
  const auto& f = b.D().FormasPagamento();
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f[1]->Indice, "1");
  EXPECT_EQ(f[1]->Descricao, "Cartao de Credito 12");
  // A refused definition leaves the table as it was.
  b.impressora.Falha("DefineMeioPagamento", 8011, "ErroCMDTabelaCheia");
  EXPECT_THROW(b.D().ProgramaFormaPagamento(desc), EOrvoECFSemResposta);
  EXPECT_EQ(f.Count(), 2);
}

TEST(FiscNETTabelas, TaxCodesOfItemSales) {
  BancadaFiscNET b;
  b.impressora.Entrada("Aliquota", 5, {{"PercentualAliquota", "12,00"}, {"AliquotaICMS", "T"}});
  b.Ativar();
  const struct {
    std::string codigo, enviado;
  } casos[] = {{"FS1", "-11"}, {"NS1", "-13"}, {"IS1", "-12"}, {"F1", "-2"}, {"I1", "-3"},
               {"N1", "-4"},   {"T05", "5"},   {"t5", "5"}};
  for (const auto& c : casos) {
    std::string codigo = c.codigo;
    b.D().AchaICMSAliquota(codigo);
    EXPECT_EQ(codigo, c.enviado) << c.codigo;
  }
  std::string semNumero = "Txx";
  EXPECT_EQ(ExceptionMessage([&] { b.D().AchaICMSAliquota(semNumero); }), "Aliquota inválida: Txx");
}

}  // namespace
}  // namespace orvo::ecf
