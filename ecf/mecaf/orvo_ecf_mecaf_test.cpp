// ecf/mecaf/orvo_ecf_mecaf_test.cpp — the Mecaf driver against a Mecaf printer on a
// pseudo-terminal: frames, accepted and refused replies with the printer's texts, the state
// from the status bytes with the traffic the printer saw, registers and columns by firmware,
// item, discount and payment fields, the cancel of an empty coupon and the cheque with its own
// time-out. Expected bytes are written out here from the printer's protocol.
#include "ecf/mecaf/orvo_ecf_mecaf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ecf/mecaf/mecaf_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaMecaf;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraMecaf;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The computer's clock on a fixed day while a test runs.
struct RelogioMecaf {
  rtl::TLocalClock anterior;
  RelogioMecaf() : anterior(rtl::SetLocalClock([] { return rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(9, 0, 0, 0); })) {}
  ~RelogioMecaf() { rtl::SetLocalClock(anterior); }
};

TEST(MecafQuadro, CommandsGoBetweenSTXEscDollarAndETX) {
  const struct {
    std::string comando, quadro;
  } casos[] = {
      {"32", std::string("\x02\x1B\x24\x33\x32\x03")},
      {"34M41", std::string("\x02\x1B$34M41\x03")},
      {"", std::string("\x02\x1B$\x03")},
  };
  for (const auto& c : casos)
    EXPECT_EQ(HexaECF(TOrvoECFMecaf::MontaFrame(c.comando)), HexaECF(c.quadro)) << c.comando;
}

TEST(MecafRespostas, RefusalsRaiseThePrintersTexts) {
  const std::string erro = "Erro retornado pela Impressora: Mecaf\n\n";
  const struct {
    int codigo;
    std::string mensagem;
  } casos[] = {
      {2, erro + "Comando inexistente"},
      {5, erro + "Campo deve iniciar com `@\u00B4, `&\u00B4 ou `%\u00B4"},
      {6, erro + "Campo deve iniciar com `$\u00B4, `#\u00B4 ou `?\u00B4"},
      {14, erro + "A situação tributária deve iniciar com `T\u00B4, `F\u00B4,`I\u00B4 ou \u00B4N\u00B4"},
      {22, erro + "Necessário abrir cupom"},
      {63, erro + "Impressora não está respondendo"},
      {51, erro + "Erro retornado pelo ECF: 51"},
      {0, erro + "Erro retornado pelo ECF: 0"},
  };
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.Ativar();
    b.impressora.Falha("150", c.codigo);
    try {
      b.D().LeituraX();
      ADD_FAILURE() << c.codigo;
    } catch (const EOrvoECFSemResposta& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

TEST(MecafRespostas, PaperNotices) {
  BancadaMecaf b;
  b.Ativar();
  int avisos = 0;
  b.ecf.SetOnMsgPoucoPapel([&] { ++avisos; });
  // Accepted with code 01: near the end of the paper, and no error.
  b.impressora.PoucoPapel("150");
  EXPECT_NO_THROW(b.D().LeituraX());
  EXPECT_EQ(avisos, 1);
  // A register whose data begin with 01 is no notice.
  b.impressora.Registrador(41, "010203");
  EXPECT_EQ(b.D().NumCupom(), "010203");
  EXPECT_EQ(avisos, 1);
  // Out of paper goes to the out-of-paper treatment.
  b.impressora.Falha("150", 33);
  EXPECT_EQ(ExceptionMessage([&] { b.D().LeituraX(); }), "FIM DE PAPEL");
}

TEST(MecafAtivacao, RefusesAPortThatIsNotSerialAndSetsColumnsByFirmware) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfMecaf);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "A impressora: Mecaf requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));

  const struct {
    const char* versao;
    int colunas;
  } casos[] = {{"MP302  ", 40}, {"MP201  ", 48}, {"MP400  ", 48}, {"0200   ", 40}};
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.impressora.Registrador(47, c.versao);
    b.Ativar();
    EXPECT_EQ(b.D().Colunas, c.colunas) << c.versao;
    EXPECT_EQ(b.D().ModeloStr(), "Mecaf");
  }
  BancadaMecaf vazia;
  vazia.impressora.Falha("34M47", 2);
  EXPECT_THROW(vazia.ecf.Ativar(), EOrvoECFSemResposta);
  EXPECT_FALSE(vazia.ecf.Ativo());
}

TEST(MecafEstado, TheStatusBytesDecideWithTheTrafficTheyNeed) {
  RelogioMecaf relogio;
  const struct {
    const char* nome;
    int s1, s4, s5;
    const char* movimento;
    const char* status84;
    TOrvoECFEstado esperado;
    std::vector<std::string> trafego;
  } casos[] = {
      {"bloqueada hoje", 0x04, 0, 0, "151226", "00", devices::estBloqueada, {"32", "34M83"}},
      {"z de outro dia", 0x04, 0, 0, "141226", "00", devices::estLivre, {"32", "34M83", "34M84"}},
      {"requer z", 0x24, 0, 0, "151226", "00", devices::estRequerZ, {"32", "34M83"}},
      {"requer x", 0x04, 0x80, 0, "151226", "00", devices::estRequerX, {"32", "34M83"}},
      {"pagamento", 0x01, 0, 0x10, "", "00", devices::estPagamento, {"32"}},
      {"venda", 0x01, 0, 0, "", "00", devices::estVenda, {"32"}},
      {"relatorio", 0, 0, 0, "", "02", devices::estRelatorio, {"32", "34M84"}},
      {"livre", 0, 0, 0, "", "40", devices::estLivre, {"32", "34M84"}},
  };
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.Ativar();
    b.impressora.Status(c.s1, 0, c.s4, c.s5);
    b.impressora.Registrador(83, c.movimento);
    b.impressora.Registrador(84, c.status84);
    EXPECT_EQ(b.D().Estado(), c.esperado) << c.nome;
    EXPECT_EQ(b.impressora.Comandos(), c.trafego) << c.nome;
  }
  BancadaMecaf inativa;
  EXPECT_EQ(inativa.D().Estado(), devices::estNaoInicializada);
  EXPECT_TRUE(inativa.impressora.Comandos().empty());
}

TEST(MecafRegistradores, PaidTotalFollowsTheSignAndCountersAreRead) {
  const struct {
    const char* pago;
    double esperado;
  } casos[] = {{"000000000000350-", 6.5}, {"000000000000350", 13.5}};
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.Ativar();
    b.impressora.Registrador(97, c.pago);
    EXPECT_DOUBLE_EQ(b.D().TotalPago(), c.esperado) << c.pago;
  }
  BancadaMecaf b;
  b.Ativar();
  EXPECT_EQ(b.D().NumCupom(), "000123");
  EXPECT_EQ(b.D().NumCRZ(), "0017");
  EXPECT_EQ(b.D().NumCRO(), "0002");
  EXPECT_EQ(b.D().NumECF(), "0005");
  EXPECT_EQ(b.D().NumSerie(), "MC00112233");
  EXPECT_EQ(b.D().NumCCF(), "000045");
  EXPECT_EQ(b.D().NumCOOInicial(), "000100");
  EXPECT_EQ(b.D().CNPJ(), "12.345.678/0001-95");
  EXPECT_EQ(b.D().IE(), "123.456.789.11 ");
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 123456.78);
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHora()), "15/12/2026 10:30:45");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.D().DataMovimento()), "14/12/2026");
  // Kept once read.
  b.impressora.EsquecerComandos();
  b.D().NumCRO();
  b.D().NumECF();
  b.D().IE();
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

// A whole number of the printer's answer that does not read is the named error, never 0: a
// counter, a status byte, a part of the clock, a rate or a refusal's code.
TEST(MecafRespostaIlegivel, AGarbledWholeNumberIsTheNamedError) {
  const struct {
    const char* nome;
    std::function<void(ImpressoraMecaf&)> preparar;
    std::function<void(TOrvoECFMecaf&)> ler;
    std::string erro;
  } casos[] = {
      {"COO", [](ImpressoraMecaf& i) { i.Registrador(41, "0001Z3"); },
       [](TOrvoECFMecaf& d) { d.NumCupom(); }, "Campo Registrador41 com conteúdo inválido: \"0001Z3\""},
      {"CRO", [](ImpressoraMecaf& i) { i.Registrador(43, "00-2"); },
       [](TOrvoECFMecaf& d) { d.NumCRO(); }, "Campo CRO com conteúdo inválido: \"00-2\""},
      {"ECF number", [](ImpressoraMecaf& i) { i.Registrador(48, "0000 5"); },
       [](TOrvoECFMecaf& d) { d.NumECF(); }, "Campo NumECF com conteúdo inválido: \"0000 5\""},
      {"GNF", [](ImpressoraMecaf& i) { i.Resposta("31", std::string(346, '0') + "00x7"); },
       [](TOrvoECFMecaf& d) { d.NumGNF(); }, "Campo GNF com conteúdo inválido: \"00x7\""},
      {"status byte", [](ImpressoraMecaf& i) { i.Resposta("32", "00" "00" "0G" "00" "00"); },
       [](TOrvoECFMecaf& d) { d.GavetaAberta(); }, "Campo S3 com conteúdo inválido: \"0G\""},
      {"status 84", [](ImpressoraMecaf& i) { i.Registrador(84, "?0"); },
       [](TOrvoECFMecaf& d) { d.Arredonda(); }, "Campo Status84 com conteúdo inválido: \"?0\""},
      {"month of the clock", [](ImpressoraMecaf& i) { i.Resposta("33", "15/1 /26 10:30:45"); },
       [](TOrvoECFMecaf& d) { d.DataHora(); }, "Campo Mes com conteúdo inválido: \"1 \""},
      {"year of the day", [](ImpressoraMecaf& i) { i.Registrador(83, "14122X"); },
       [](TOrvoECFMecaf& d) { d.DataMovimento(); }, "Campo Ano com conteúdo inválido: \"2X\""},
      // Parts that read but make no day of the calendar.
      {"clock on 31 February", [](ImpressoraMecaf& i) { i.Resposta("33", "31/02/26 10:30:45"); },
       [](TOrvoECFMecaf& d) { d.DataHora(); }, "Campo DataHora com conteúdo inválido: \"31/02/26\""},
      {"day in month 13", [](ImpressoraMecaf& i) { i.Registrador(83, "141326"); },
       [](TOrvoECFMecaf& d) { d.DataMovimento(); }, "Campo DataMovimento com conteúdo inválido: \"14/13/26\""},
      // A clock whose parts make no time of the day: never the date alone.
      {"clock at 25:30", [](ImpressoraMecaf& i) { i.Resposta("33", "15/12/26 25:30:45"); },
       [](TOrvoECFMecaf& d) { d.DataHora(); }, "Campo DataHora com conteúdo inválido: \"25:30:45\""},
      {"clock at minute 61", [](ImpressoraMecaf& i) { i.Resposta("33", "15/12/26 10:61:45"); },
       [](TOrvoECFMecaf& d) { d.DataHora(); }, "Campo DataHora com conteúdo inválido: \"10:61:45\""},
      {"hour", [](ImpressoraMecaf& i) { i.Resposta("33", "15/12/26 1O:30:45"); },
       [](TOrvoECFMecaf& d) { d.DataHora(); }, "Campo Hora com conteúdo inválido: \"1O\""},
      {"rate", [](ImpressoraMecaf& i) { i.Resposta("30", "1800" "05,0"); },
       [](TOrvoECFMecaf& d) { d.CarregaAliquotas(); }, "Campo Aliquota01 com conteúdo inválido: \"05,0\""},
      {"service rates", [](ImpressoraMecaf& i) { i.Registrador(86, "  0X02"); },
       [](TOrvoECFMecaf& d) { d.CarregaAliquotas(); }, "Campo ServicosAltas com conteúdo inválido: \"0X\""},
      {"refusal code", [](ImpressoraMecaf& i) { i.Resposta("150", "2?", '-'); },
       [](TOrvoECFMecaf& d) { d.LeituraX(); }, "Campo CodigoErro com conteúdo inválido: \"2?\""},
  };
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.Ativar();
    c.preparar(b.impressora);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }), "Resposta da impressora ilegível: " + c.erro) << c.nome;
  }

  // The rates: one that does not read leaves the table as it was read before.
  BancadaMecaf b;
  b.Ativar();
  ASSERT_EQ(b.D().Aliquotas().Count(), 3);
  b.impressora.Resposta("30", "1800" "0500" "00 0" "1200");
  EXPECT_NE(ExceptionMessage([&] { b.D().CarregaAliquotas(); }), "");
  ASSERT_EQ(b.D().Aliquotas().Count(), 3);
  EXPECT_DOUBLE_EQ(b.D().Aliquotas()[1]->Aliquota, 5.00);
}

TEST(MecafTabelas, RatesPaymentMethodsAndReceiptTypes) {
  BancadaMecaf b;
  b.Ativar();
  b.D().CarregaAliquotas();
  TOrvoECFAliquotas& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a[0]->Indice, "T00");
  EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18);
  EXPECT_EQ(a[1]->Indice, "T01");
  EXPECT_EQ(a[1]->Tipo(), 'S');
  EXPECT_EQ(a[2]->Indice, "T03");
  const struct {
    const char* texto;
    const char* reescrito;
    bool achada;
  } casos[] = {{"F", "F00", false}, {"I1", "I00", false}, {"N", "N00", false}, {"T1", "T01", true}, {"TT3", "T03", true}};
  for (const auto& c : casos) {
    std::string t = c.texto;
    EXPECT_EQ(b.D().AchaICMSAliquota(t) != nullptr, c.achada) << c.texto;
    EXPECT_EQ(t, c.reescrito) << c.texto;
  }
  b.D().CarregaFormasPagamento();
  ASSERT_EQ(b.D().FormasPagamento().Count(), 2);
  EXPECT_EQ(b.D().FormasPagamento()[1]->Indice, "01");
  EXPECT_EQ(b.D().FormasPagamento()[1]->Descricao, "Cartao");
  EXPECT_DOUBLE_EQ(b.D().FormasPagamento()[1]->Total, 25);
  b.impressora.EsquecerComandos();
  std::string descricao = "Vale";
  b.D().ProgramaFormaPagamento(descricao);
  EXPECT_EQ(b.impressora.Comandos().back(), "2902Vale            ");
  b.D().ProgramaAliquota(7, 'T');
  EXPECT_EQ(b.impressora.Comandos().back(), "46020700000");
  b.D().CarregaComprovantesNaoFiscais();
  ASSERT_EQ(b.D().ComprovantesNaoFiscais().Count(), 1);
  EXPECT_EQ(b.D().ComprovantesNaoFiscais()[0]->Indice, "16");
}

TEST(MecafCupom, ItemFields) {
  const std::string longa = "ARROZ INTEGRAL TIPO 1 PACOTE DE CINCO QUILOS.";  // 45 characters
  const struct {
    const char* nome;
    double qtd, preco, desconto;
    const char* tipo;
    bool grande;
    std::string descricao;
    std::string esperado;
  } casos[] = {
      {"preco 2 casas", 1, 1.5, 0, "%", false, "CAFE",
       "11G0001000" "00000000150" "T00" "%0000" "UN" "7891000100103" "0" "CAFE                "},
      {"preco 3 casas", 2, 1.505, 10, "%", false, "CAFE",
       "11H0002000" "00000001505" "T00" "%1000" "UN" "7891000100103" "0" "CAFE                "},
      {"desconto em valor", 1, 10, 2.5, "$", false, "CAFE",
       "11G0001000" "00000001000" "T00" "&000000000000250" "UN" "7891000100103" "0" "CAFE                "},
      {"descricao grande", 1, 1.5, 0, "%", true, longa,
       "11G0001000" "00000000150" "T00" "%0000" "UN" "7891000100103" "2" + longa + std::string(31, ' ')},
      {"descricao cortada", 1, 1.5, 0, "%", false, longa,
       "11G0001000" "00000000150" "T00" "%0000" "UN" "7891000100103" "0" "ARROZ INTEGRAL TIPO "},
  };
  for (const auto& c : casos) {
    BancadaMecaf b;
    b.Ativar();
    b.D().AbreCupom();
    b.D().DescricaoGrande = c.grande;
    b.impressora.EsquecerComandos();
    b.D().VendeItem("7891000100103", c.descricao, "T00", c.qtd, c.preco, c.desconto, "UN", c.tipo, "D");
    EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{c.esperado})) << c.nome;
  }
  BancadaMecaf b;
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "T00", 10000, 1); }), "Quantidade deve ser inferior a 9999.");
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "T00", 1, 1, 1, "", "%", "A"); }),
            "ECF Mecaf não permite Acréscimo por Item");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(MecafCupom, OneLinkedVoucherPaymentPerCoupon) {
  BancadaMecaf b;
  b.Ativar();
  b.impressora.Registrador(97, "000000000000500-");
  b.D().AbreCupom();
  b.D().VendeItem("1", "CAFE", "T00", 1, 10);
  b.impressora.EsquecerComandos();
  b.D().EfetuaPagamento("01", 5, "", true);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"0701000000000000500", "34M97", "34M96", "34M96"}));
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().EfetuaPagamento("01", 5, "", true); }),
            "Já existe Forma de Pagamento com \ncomprovante NAO fiscal vinculado pendente. \nImpressora: Mecaf aceita "
            "apenas um \nComprovante não Fiscal Viculado por Cupom.");
  EXPECT_TRUE(b.impressora.Comandos().empty());
  // The observation goes with its mode.
  b.D().EfetuaPagamento("00", 5, "TROCO EM DINHEIRO");
  EXPECT_EQ(b.impressora.Comandos()[0], "0700000000000000500" "2" "TROCO EM DINHEIRO" + std::string(23, ' '));
}

TEST(MecafCupom, PayingBeyondTheTotalGivesTheChangeInCash) {
  BancadaMecaf b;
  b.Ativar();
  b.impressora.Registrador(97, "000000000000500");
  b.D().AbreCupom();
  b.D().VendeItem("1", "CAFE", "T00", 1, 10);
  b.impressora.EsquecerComandos();
  b.D().EfetuaPagamento("01", 15);
  const auto c = b.impressora.Comandos();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c.front(), "0701000000000001500");
  EXPECT_EQ(c.back(), "0700" + std::string(15, '0'));
}

TEST(MecafRelatorio, ReportLinesGoWithoutAccentsFilledToTheColumns) {
  BancadaMecaf b;
  b.Ativar();
  b.D().LinhaRelatorioGerencial("AÇÃO Nº 1");
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 1u);
  // Accents removed; signs outside ASCII become blanks.
  EXPECT_EQ(c[0], "260ACAO N  1" + std::string(31, ' '));
}

TEST(MecafCupom, CancellingAnEmptyCouponSellsOneCentFirst) {
  BancadaMecaf b;
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().CancelaCupom();
  const auto c = b.impressora.Comandos();
  ASSERT_GE(c.size(), 3u);
  EXPECT_EQ(c[0], "14");
  EXPECT_EQ(c[1], "11G0001000" "00000000001" "NN" "%0000" "  " "00000        " "0" "CUPOM SERA CANCELADO");
  EXPECT_EQ(c[2], "14");
  EXPECT_EQ(c.back(), "34M84");
}

TEST(MecafCheque, TheChequeUsesItsOwnTimeOutAndTheFixedLayout) {
  BancadaMecaf b;
  b.Ativar();
  int timeOutDoCheque = 0;
  b.impressora.Observador([&](const std::string& cmd) {
    if (cmd.rfind("02", 0) == 0) timeOutDoCheque = b.ecf.TimeOut();
  });
  b.D().ImprimeCheque("001", 123.45, "JOSÉ DA SILVA", "SÃO PAULO", rtl::EncodeDate(2026, 12, 15), "PAGAMENTO");
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0], "011");
  const std::string layout = "\x24\x4B\x48\x0A\x24\x0A\x24\x24\x28\x24\x24\x4B";
  EXPECT_EQ(c[1], "02" + layout + "000000000012345" + "JOS\xC9 DA SILVA" + std::string(67, ' ') + "S\xC3O PAULO" +
                      std::string(11, ' ') + "1" + "151226" + "PAGAMENTO");
  EXPECT_EQ(timeOutDoCheque, 10);
  EXPECT_EQ(b.ecf.TimeOut(), 2);
}

}  // namespace
}  // namespace orvo::ecf
