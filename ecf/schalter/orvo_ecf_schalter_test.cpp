// ecf/schalter/orvo_ecf_schalter_test.cpp — the Schalter driver against a Schalter printer on a
// pseudo-terminal: frames, result codes and their texts, state and registers with the traffic
// the printer saw, tables, coupon fields, the recovery of a coupon in payment, and the linked
// receipt-type programming with its confirmation. Expected bytes are written out here from the
// printer's protocol.
#include "ecf/schalter/orvo_ecf_schalter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/ecf_test_support.h"
#include "ecf/schalter/schalter_campos.h"
#include "ecf/schalter/schalter_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaSchalter;
using orvo::ecf::testing::BytesSchalter;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraSchalter;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

const std::string kStatus = BytesSchalter({0xDF, 0x20, 0x20});

// The position of the first command beginning with `prefixo` (the count when there is none).
size_t PosicaoDe(const std::vector<std::string>& comandos, const std::string& prefixo) {
  for (size_t i = 0; i < comandos.size(); ++i)
    if (comandos[i].rfind(prefixo, 0) == 0) return i;
  return comandos.size();
}

int Quantos(const std::vector<std::string>& comandos, const std::string& prefixo) {
  return static_cast<int>(std::count_if(comandos.begin(), comandos.end(),
                                        [&](const std::string& c) { return c.rfind(prefixo, 0) == 0; }));
}

// ---- Frame ----

TEST(SchalterQuadro, FramesSumToZeroAndTextLinesEndWithCarriageReturn) {
  const struct {
    std::string comando, quadro;
  } casos[] = {
      {BytesSchalter({0xC1, 0x30, 0x31}), BytesSchalter({0x1B, 0x66, 0xC1, 0x30, 0x31, 0x5D})},
      {BytesSchalter({0xDF, 0x20, 0x20}), BytesSchalter({0x1B, 0x66, 0xDF, 0x20, 0x20, 0x60})},
      // ESC "f" and 7F already sum to 0 modulo 256: the check byte is 00.
      {BytesSchalter({0x7F}), BytesSchalter({0x1B, 0x66, 0x7F, 0x00})},
      {BytesSchalter({0x6E, 0x31, 0x32}), BytesSchalter({0x1B, 0x6E, 0x31, 0x32, 0x0D})},
      {BytesSchalter({0x6E, 0x41, 0x42, 0x43}), BytesSchalter({0x1B, 0x6E, 0x41, 0x42, 0x43, 0x0D})},
  };
  for (const auto& c : casos)
    EXPECT_EQ(HexaECF(TOrvoECFSchalter::MontaFrame(c.comando)), HexaECF(c.quadro)) << HexaECF(c.comando);
}

// ---- Result codes ----

TEST(SchalterRespostas, ResultCodesRaiseTheirTextsAndTheReplyLengthComesBack) {
  const std::string erro = "Erro retornado pela Impressora: Schalter\n\n";
  const struct {
    const char* nome;
    int codigo;  // 0: the check byte of the data reply is wrong instead
    bool registrador;
    std::string mensagem;
  } casos[] = {
      {"em venda", 65, false, erro + "Comando não permitido com a Impressora EM VENDA."},
      {"pagamentos", 73, false, erro + "Valor Total de Pagamentos\u201A inferior ao Total da Venda  Erro:(73)"},
      {"pagamentos 118", 118, false, erro + "Valor Total de Pagamentos\u201A inferior ao Total da Venda  Erro:(118)"},
      {"aliquota", 112, false, erro + "Aliquota nao programada  Erro:(112)"},
      {"data", 133, false, erro + "Data/Hora Inválida (133)"},
      {"verao", 147, false,
       erro + "Somente é permitida a alteração da hora para mais ou menos uma hora, uma vez por dia e após a Redução "
              "Z. (Horario de verão) Erro: (147)"},
      {"relogio", 138, false, erro + "Relógio fora de operação (138). Será necessária uma Intervenção Técnica."},
      {"total", 80, false, erro + "A palavra \"TOTAL\" não pode ser enviada para a Impressora"},
      {"desconhecido", 200, false, erro + "Erro na impressora Schalter (200)"},
      // A register command answered by one result byte: the read ends at once with its text.
      {"registrador recusado", 107, true, erro + "Comando inexistente"},
      {"check byte", 0, true, erro + "CheckSum do Retorno não é válido."},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    if (c.registrador) {
      if (c.codigo)
        b.impressora.Falha(BytesSchalter({0xE0}), c.codigo);
      else
        b.impressora.CheckErrado();
      EXPECT_EQ(ExceptionMessage([&] { b.D().GrandeTotal(); }), c.mensagem) << c.nome;
    } else {
      b.impressora.Falha(BytesSchalter({0xEC}), c.codigo);
      EXPECT_EQ(ExceptionMessage([&] { b.D().PulaLinhas(3); }), c.mensagem) << c.nome;
    }
    EXPECT_EQ(b.D().BytesResp(), 1) << c.nome;
    EXPECT_THROW(
        {
          b.impressora.Falha(BytesSchalter({0xEC}), 200);
          b.D().PulaLinhas(3);
        },
        EOrvoECFSemResposta)
        << c.nome;
  }
}

// A register answered by a bare result code that is no refusal (done, paper near its end) holds
// none of its fields: the reading is the unreadable-answer error naming the register, never a
// free printer, a closed drawer or plenty of paper.
TEST(SchalterRespostas, ARegisterAnsweredWithoutItsDataIsTheNamedError) {
  using Ler = std::function<void(TOrvoECFSchalter&)>;
  const struct {
    const char* nome;
    int codigo;
    Ler ler;
  } casos[] = {
      {"state", 0, [](TOrvoECFSchalter& d) { d.Estado(); }},
      {"drawer", 0, [](TOrvoECFSchalter& d) { d.GavetaAberta(); }},
      {"paper", 81, [](TOrvoECFSchalter& d) { d.PoucoPapel(); }},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    b.impressora.Falha(BytesSchalter({0xDF}), c.codigo);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }),
              RespostaIlegivelEsperada("Registrador DF", c.codigo ? "Q" : "[NUL]"))
        << c.nome;
    EXPECT_EQ(b.D().BytesResp(), 1) << c.nome;
    EXPECT_NO_THROW(c.ler(b.D())) << c.nome << ": the next reading reads";
  }
}

TEST(SchalterRespostas, PaperNearItsEndIsANoticeAndTheCommandSucceeds) {
  BancadaSchalter b;
  b.Ativar();
  bool avisado = false;
  b.ecf.SetOnMsgPoucoPapel([&] { avisado = true; });
  b.impressora.Falha(BytesSchalter({0xEC}), 81);
  EXPECT_NO_THROW(b.D().PulaLinhas(2));
  EXPECT_TRUE(avisado);
  EXPECT_EQ(b.D().BytesResp(), 1);
}

// ---- Activation ----

TEST(SchalterAtivacao, RefusesAPortThatIsNotSerialBeforeOpeningIt) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfSchalter);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "A impressora: Schalter requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));
  EXPECT_FALSE(ecf.Ativo());
}

TEST(SchalterAtivacao, APrinterWithoutSerialNumberIsNotInitialised) {
  BancadaSchalter b;
  b.impressora.Serie("          ");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), "Erro inicializando a impressora Schalter");
  EXPECT_FALSE(b.ecf.Ativo());
  EXPECT_EQ(b.D().ModeloStr(), "Schalter");
  EXPECT_EQ(b.D().RFDID, "SC");
  EXPECT_EQ(b.D().Colunas, 48);
}

// ---- State ----

TEST(SchalterEstado, TheStateCharacterDecidesAndThePaymentPhaseAsksNothing) {
  const std::string dados = BytesSchalter({0xE0, 0x20, 0x20});
  const struct {
    char estado;
    char documento;
    TOrvoECFEstado esperado;
    std::vector<std::string> trafego;
  } casos[] = {
      {'A', '1', devices::estVenda, {kStatus, dados}},
      {'Z', '1', devices::estVenda, {kStatus, dados}},
      {'A', '0', devices::estNaoFiscal, {kStatus, dados}},
      {'c', '1', devices::estDesconhecido, {kStatus}},
      {'q', '1', devices::estRequerZ, {kStatus}},
      {'s', '1', devices::estBloqueada, {kStatus}},
      {'z', '1', devices::estRelatorio, {kStatus}},
      {'{', '1', devices::estPagamento, {kStatus}},
      {'|', '1', devices::estPagamento, {kStatus}},
      {' ', '1', devices::estLivre, {kStatus}},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    b.impressora.EstadoChar(c.estado);
    b.impressora.DocumentoFlag(c.documento);
    EXPECT_EQ(b.D().Estado(), c.esperado) << c.estado;
    EXPECT_EQ(b.impressora.Comandos(), c.trafego) << c.estado;
  }

  BancadaSchalter inativa;
  EXPECT_EQ(inativa.D().Estado(), devices::estNaoInicializada);
  EXPECT_TRUE(inativa.impressora.Comandos().empty());

  BancadaSchalter b;
  b.Ativar();
  b.D().AbreCupom();
  b.D().VendeItem("1", "ARROZ", "00", 1, 10);
  b.D().EfetuaPagamento("00", 5);
  b.impressora.EsquecerComandos();
  EXPECT_EQ(b.D().Estado(), devices::estPagamento);
  EXPECT_TRUE(b.impressora.Comandos().empty());
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 5);
}

TEST(SchalterEstado, DrawerAndPaperComeFromTheFlagsByte) {
  const struct {
    unsigned char flags;
    bool gaveta, papel;
  } casos[] = {{0x00, false, false}, {0x08, true, false}, {0x02, false, true}, {0x0A, true, true}};
  BancadaSchalter b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.Flags(c.flags);
    EXPECT_EQ(b.D().GavetaAberta(), c.gaveta) << int{c.flags};
    EXPECT_EQ(b.D().PoucoPapel(), c.papel) << int{c.flags};
  }
}

// ---- Registers ----

TEST(SchalterRegistradores, CountersTotalsAndIdentification) {
  BancadaSchalter b;
  b.Ativar();
  EXPECT_EQ(b.D().NumVersao(), "3,10");
  EXPECT_EQ(b.D().NumSerie(), "SC00012345");
  EXPECT_EQ(b.D().NumECF(), "0001");
  EXPECT_EQ(b.D().NumCupom(), "000120");
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 123456.78);
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHora()), "15/12/2026 10:30:45");
  b.impressora.EsquecerComandos();
  EXPECT_EQ(b.D().CNPJ(), "12.345.678/0001-95");
  EXPECT_EQ(b.D().IE(), "123.456.789.11 ");
  EXPECT_EQ(b.D().NumLoja(), "0007");
  // The status gives the user record; the user data are read once.
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{kStatus, "\xE5" "05"}));

  // Outside a sale, flag "2" means the counter already moved on.
  b.impressora.DocumentoFlag('2');
  EXPECT_EQ(b.D().NumCupom(), "000119");
  // No item outside a sale, and nothing asked for it.
  b.impressora.EsquecerComandos();
  EXPECT_EQ(b.D().NumUltItem(), 0);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{kStatus}));
  b.impressora.EstadoChar('A');
  b.impressora.UltimoItem(7);
  EXPECT_EQ(b.D().NumUltItem(), 7);
}

TEST(SchalterRegistradores, TheXReadingDataAreReadOnceUntilAnOperationEmptiesThem) {
  BancadaSchalter b;
  b.Ativar();
  EXPECT_EQ(b.D().NumCRZ(), "0041");
  EXPECT_EQ(b.D().NumCRO(), "0003");
  EXPECT_EQ(b.D().NumCOOInicial(), "000100");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", b.D().DataMovimento()), "14/12/2026");
  EXPECT_DOUBLE_EQ(b.D().TotalCancelamentos(), 12.5);
  EXPECT_DOUBLE_EQ(b.D().TotalDescontos(), 3.25);
  EXPECT_DOUBLE_EQ(b.D().TotalAcrescimos(), 1.1);
  EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 1234.56);
  EXPECT_DOUBLE_EQ(b.D().TotalSubstituicaoTributaria(), 7);
  EXPECT_DOUBLE_EQ(b.D().TotalIsencao(), 8);
  EXPECT_DOUBLE_EQ(b.D().TotalNaoTributado(), 9);
  const std::string leituraX = BytesSchalter({0x12, 0x20});
  EXPECT_EQ(Quantos(b.impressora.Comandos(), leituraX), 1);
  b.D().AbreRelatorioGerencial();
  b.impressora.ContadorZ("0043");
  EXPECT_EQ(b.D().NumCRZ(), "0042");
  EXPECT_EQ(Quantos(b.impressora.Comandos(), leituraX), 2);
  // A new printer, its counter at 0: no reduction yet, never "00-1".
  BancadaSchalter nova;
  nova.impressora.ContadorZ("0000");
  nova.Ativar();
  EXPECT_EQ(nova.D().NumCRZ(), "0000");

  // A failing read passes on: "0000" would pass for a new printer.
  BancadaSchalter f;
  f.Ativar();
  f.impressora.Falha(leituraX, 107);
  EXPECT_THROW(f.D().NumCRZ(), std::exception);
}

// The Z record: a figure the printer gives in a text that does not read is the named error, not
// a 0 or a figure left out.
TEST(SchalterDadosRZ, AFigureThatDoesNotReadIsTheNamedError) {
  {
    BancadaSchalter b;
    b.Ativar();
    EXPECT_NE(b.D().DadosReducaoZ().find("NumCRO = 000003"), std::string::npos);
  }
  const struct {
    const char* nome;
    std::function<void(ImpressoraSchalter&)> preparar;
    std::string erro;
  } casos[] = {
      {"CRO", [](ImpressoraSchalter& i) { i.CRO("00x3"); }, "Campo NumCRO com conteúdo inválido: \"00x3\""},
      {"day of the movement", [](ImpressoraSchalter& i) { i.DataMovimento("31/02/26"); },
       "Campo DataMovimento com conteúdo inválido: \"31/02/26\""},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    c.preparar(b.impressora);
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { b.D().DadosReducaoZ(); }), "Resposta da impressora ilegível: " + c.erro) << c.nome;
  }
}

// ---- Tables ----

// The printer's two-digit years take their century as the short date format reads them: the
// hundred years around the clock's year, not a fixed 1950-2049.
TEST(SchalterDatas, TwoDigitYearsAreReadAsTheShortDateFormatReadsThem) {
  testing::RelogioLocalFixo relogio;  // 10/03/2026
  const struct {
    const char* ano;
    rtl::TDateTime data;
  } casos[] = {{"26", rtl::EncodeDate(2026, 12, 15)},
               {"75", rtl::EncodeDate(2075, 12, 15)},
               {"76", rtl::EncodeDate(1976, 12, 15)}};
  for (const auto& c : casos) EXPECT_EQ(schalter::DataDMA("15", "12", c.ano, "DataMovimento"), c.data) << c.ano;
  // A blank or zero date is none written yet; a date without its year is no date.
  EXPECT_EQ(schalter::DataDMA("  ", "  ", "  ", "DataMovimento"), 0);
  EXPECT_EQ(schalter::DataDMA("00", "00", "00", "DataMovimento"), 0);
  EXPECT_EQ(ExceptionMessage([] { schalter::DataDMA("15", "12", "  ", "DataMovimento"); }),
            "Resposta da impressora ilegível: Campo DataMovimento com conteúdo inválido: \"15/12/  \"");
  EXPECT_EQ(ExceptionMessage([] { schalter::DataDMA("15", "12", "xx", "DataMovimento"); }),
            "Resposta da impressora ilegível: Campo Ano com conteúdo inválido: \"xx\"");
}

TEST(SchalterTabelas, RatesAreReadFromAllSixteenRegistersAndZeroRatesSkipped) {
  BancadaSchalter b;
  b.Ativar();
  b.D().CarregaAliquotas();
  EXPECT_EQ(Quantos(b.impressora.Comandos(), "\xE1"), 16);
  TOrvoECFAliquotas& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0]->Indice, "00");
  EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18);
  EXPECT_EQ(a[0]->Tipo(), 'T');
  EXPECT_DOUBLE_EQ(a[0]->Total, 150.25);
  EXPECT_EQ(a[1]->Indice, "01");
  EXPECT_EQ(a[1]->Tipo(), 'S');

  // A failing read leaves the table unloaded and raises.
  b.impressora.Falha("\xE1" "03", 107);
  EXPECT_THROW(b.D().CarregaAliquotas(), EOrvoECFSemResposta);
}

// A number of the printer's answer that does not read is the named error: a count of reductions
// read as 0 would say no reduction was made; a rate read as 0 would leave the rate out.
TEST(SchalterRespostaIlegivel, AGarbledNumberIsTheNamedError) {
  {
    BancadaSchalter b;
    b.Ativar();
    b.impressora.ContadorZ("00x2");
    EXPECT_EQ(ExceptionMessage([&] { b.D().NumCRZ(); }),
              "Resposta da impressora ilegível: Campo CRZ com conteúdo inválido: \"00x2\"");
  }
  {
    // Not the day of the clock either: the printer's own day does not read.
    BancadaSchalter b;
    b.impressora.DataMovimento("14/1x/26");
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { b.D().DataMovimento(); }),
              "Resposta da impressora ilegível: Campo Mes com conteúdo inválido: \"1x\"");
  }
  // Parts that read but make no day of the calendar: never "no day", nor the day of the clock.
  for (const char* data : {"31/02/26", "14/13/26", "00/12/26"}) {
    BancadaSchalter b;
    b.impressora.DataMovimento(data);
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { b.D().DataMovimento(); }),
              "Resposta da impressora ilegível: Campo DataMovimento com conteúdo inválido: \"" + std::string(data) + "\"");
  }
  // Nor a clock whose parts make no time of the day: never the date alone.
  for (const char* hora : {"253045", "106145", "103060"}) {
    BancadaSchalter b;
    b.impressora.Hora(hora);
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { b.D().DataHora(); }),
              "Resposta da impressora ilegível: Campo DataHora com conteúdo inválido: \"" + std::string(hora) + "\"");
  }
  BancadaSchalter b;
  b.impressora.Aliquotas({{0, {false, "18,00", 150.25}}, {1, {true, "O5,00", 10}}});
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().CarregaAliquotas(); }),
            "Resposta da impressora ilegível: Campo Aliquota01 com conteúdo inválido: \"O5,00\"");
}

TEST(SchalterTabelas, RateTextsAreRewrittenByFirmware) {
  const struct {
    const char* versao;
    const char* texto;
    const char* reescrito;
    bool achada;
  } casos[] = {
      {"3.10", "F", "16", false}, {"3.10", "I", "17", false}, {"3.10", "N", "18", false},
      {"2.04", "F", "12", false}, {"2.04", "I", "13", false}, {"2.04", "N", "14", false},
      {"3.10", "T1", "01", true},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.impressora.Versao(c.versao);
    b.Ativar();
    std::string texto = c.texto;
    b.impressora.EsquecerComandos();
    TOrvoECFAliquota* a = b.D().AchaICMSAliquota(texto);
    EXPECT_EQ(texto, c.reescrito) << c.versao << c.texto;
    EXPECT_EQ(a != nullptr, c.achada) << c.versao << c.texto;
    if (!c.achada) {
      EXPECT_TRUE(b.impressora.Comandos().empty()) << c.texto;
    }
  }
}

TEST(SchalterTabelas, PaymentMethodsOfOldFirmwareAreCashOnlyWithoutAsking) {
  BancadaSchalter b;
  b.impressora.Versao("2.04");
  b.Ativar();
  b.D().CarregaFormasPagamento();
  EXPECT_TRUE(b.impressora.Comandos().empty());
  ASSERT_EQ(b.D().FormasPagamento().Count(), 1);
  EXPECT_EQ(b.D().FormasPagamento()[0]->Indice, "00");
  EXPECT_EQ(b.D().FormasPagamento()[0]->Descricao, "Dinheiro");

  BancadaSchalter n;
  n.Ativar();
  n.D().CarregaFormasPagamento();
  EXPECT_EQ(Quantos(n.impressora.Comandos(), "\xE2"), 20);
  ASSERT_EQ(n.D().FormasPagamento().Count(), 3);
  EXPECT_EQ(n.D().FormasPagamento()[1]->Descricao, "CARTAO");
  EXPECT_TRUE(n.D().FormasPagamento()[1]->PermiteVinculado);
  EXPECT_DOUBLE_EQ(n.D().FormasPagamento()[0]->Total, 300);
}

TEST(SchalterTabelas, ProgrammingARateAndAPaymentMethod) {
  BancadaSchalter b;
  b.Ativar();
  b.D().ProgramaAliquota(12, 's');
  EXPECT_EQ(b.impressora.Comandos().back(), "\"02S1200");
  std::string descricao = "VALE";
  b.D().ProgramaFormaPagamento(descricao, false);
  EXPECT_EQ(descricao, "VALE                ");
  EXPECT_EQ(b.impressora.Comandos().back(), "$02VALE                ");
}

TEST(SchalterTabelas, ALinkedReceiptTypeIsProgrammedOnlyAfterTheOperatorSaysYes) {
  const std::string vinculado = "#02VINCULO TICKET" + std::string(6 + 20, ' ') + "NNNNS03";
  const struct {
    const char* nome;
    bool comHandler;
    TOrvoRespostaAviso resposta;
    bool programado;
  } casos[] = {
      {"sim", true, TOrvoRespostaAviso::Sim, true},
      {"nao", true, TOrvoRespostaAviso::Nao, false},
      {"cancelar", true, TOrvoRespostaAviso::Cancelar, false},
      {"sem ninguem", false, TOrvoRespostaAviso::Sim, false},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    std::string pergunta;
    if (c.comHandler)
      b.D().OnPergunta = [&](const std::string& texto) {
        pergunta = texto;
        return c.resposta;
      };
    std::string descricao = "VINCULO TICKET";
    if (c.programado) {
      b.D().ProgramaComprovanteNaoFiscal(descricao, "V03");
      EXPECT_EQ(b.impressora.Comandos().back(), vinculado);
      TOrvoECFComprovanteNaoFiscal* cnf = b.D().AchaCNFIndice("02");
      ASSERT_NE(cnf, nullptr);
      EXPECT_TRUE(cnf->PermiteVinculado);
      EXPECT_EQ(cnf->FormaPagamento, "03");
    } else {
      EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaComprovanteNaoFiscal(descricao, "V03"); }),
                "Programaçao de Comprovante não Fiscal cancelada")
          << c.nome;
      EXPECT_EQ(Quantos(b.impressora.Comandos(), "#"), 0) << c.nome;
    }
    if (c.comHandler) {
      EXPECT_NE(pergunta.find("Forma de Pagamento: TICKET e o \r\nComprovante não Fiscal: VINCULO TICKET      "),
                std::string::npos)
          << c.nome;
      EXPECT_NE(pergunta.find("(Consulte o manual da Schalter)\r\n\r\nContinua com a operação ?"), std::string::npos);
    }
  }
}

TEST(SchalterTabelas, ReceiptTypeFlagsAndPaymentMethodFromTheType) {
  const struct {
    const char* tipo;
    std::string enviado;  // after the index and the description with its 20 blanks
    std::string erro;
  } casos[] = {
      {"", "SSSNN-1", ""},
      {"dp", "SNNSN-1", ""},
      {"0", "NNNNS00", ""},
      {"V99", "NNNNS99", ""},
      {"V07", "", "Forma de Pagamento: 07 não encontrada."},
      {"VX", "",
       "A impressora Schalter necessita como \r\nparâmetro o Indice de uma Forma de Pagamento para permitir \r\no "
       "Vinculado.\r\n\r\nExperimente passar para o parametro Tipo \r\no valor \"V01\" onde 01 é o indice da Forma "
       "de Pagamento a \r\nser usada para o Vinculo."},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    std::string descricao = "RECEBIMENTO";
    if (c.erro.empty()) {
      b.D().ProgramaComprovanteNaoFiscal(descricao, c.tipo);
      EXPECT_EQ(b.impressora.Comandos().back(), "#02RECEBIMENTO" + std::string(9 + 20, ' ') + c.enviado) << c.tipo;
    } else {
      EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaComprovanteNaoFiscal(descricao, c.tipo); }), c.erro) << c.tipo;
      EXPECT_EQ(Quantos(b.impressora.Comandos(), "#"), 0) << c.tipo;
    }
  }
}

// ---- Coupon fields ----

TEST(SchalterCupom, ItemFieldsOfTheNewerFirmware) {
  const std::string d0 = BytesSchalter({0xD0, 0x20, 0x20, 0x20, 0x20});
  const std::string codigo = "7891000100103 ";
  const std::string descricao = "ARROZ" + std::string(57, ' ');
  const struct {
    double qtd, preco;
    std::string campos;  // quantity, "x", unit, blanks, decimals, price, rate
  } casos[] = {
      {2, 1.5, "0000002xUN         2000000150" "00"},
      {1, 1.234, "0000001xUN         3000001234" "00"},
      {99999, 0.01, "0099999xUN         2000000001" "00"},
      {1000.5, 2, "01000,5xUN         2000000200" "00"},
      {1.2345678, 10, "1,23457xUN         2000001000" "00"},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    b.D().AbreCupom();
    b.impressora.EsquecerComandos();
    b.D().VendeItem("7891000100103", "ARROZ", "00", c.qtd, c.preco, 0, "UN");
    EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{d0 + codigo + descricao + c.campos})) << c.qtd;
  }
}

TEST(SchalterCupom, RefusedItemsSendNothing) {
  const struct {
    double qtd, preco, desconto;
    const char* indicador;
    std::string mensagem;
  } casos[] = {
      {99999.001, 1, 0, "D", "Quantidade deve ser inferior a 99999."},
      {1, 1, 1, "A", "ECF Schalter não permite Acréscimo por Item"},
      {1, 10000000, 0, "D", ""},  // a price that does not fit its field
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    b.D().AbreCupom();
    b.impressora.EsquecerComandos();
    try {
      b.D().VendeItem("1", "ITEM", "00", c.qtd, c.preco, c.desconto, "UN", "%", c.indicador);
      ADD_FAILURE() << c.qtd;
    } catch (const EOrvoECFCMDInvalido& e) {
      if (!c.mensagem.empty()) {
        EXPECT_EQ(std::string(e.what()), c.mensagem);
      }
    }
    EXPECT_TRUE(b.impressora.Comandos().empty()) << c.qtd;
  }
}

TEST(SchalterCupom, DiscountsSubtotalAndPayments) {
  BancadaSchalter b;
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().VendeItem("1", "CAFE", "00", 2, 25, 10, "UN", "%", "D");
  b.D().VendeItem("2", "ACUCAR", "00", 1, 10, 1.5, "UN", "$", "D");
  auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[1], BytesSchalter({0xD3, 0x03, 0x20, 0x00}) + std::string(65, ' ') + "000000500");
  EXPECT_EQ(c[3], BytesSchalter({0xD3, 0x03, 0x20, 0x00}) + std::string(65, ' ') + "000000150");

  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(-1.23);
  b.D().EfetuaPagamento("00", 20);
  b.D().EfetuaPagamento("01", 32.27, "CARTAO 1234");
  c = b.impressora.ComandosSemStatus();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], BytesSchalter({0xD1, 0x20}));
  EXPECT_EQ(c[1], BytesSchalter({0xD9, 0x00, 0x00}) + "Desconto:                " + "0000000123");
  EXPECT_EQ(c[2], BytesSchalter({0xD5, 0x00, 0x00, 0x00}) + std::string(10, ' ') + "00" + "0000002000");
  EXPECT_EQ(c[3], BytesSchalter({0xD5, 0x00, 0x01, 0x00}) + std::string(10, ' ') + "01" + "0000003227");
  EXPECT_EQ(c[4], "nCARTAO 1234" + std::string(37, ' '));
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 52.27);
  b.D().Operador = "MARIA";
  b.impressora.EsquecerComandos();
  b.D().FechaCupom();
  c = b.impressora.ComandosSemStatus();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[0], BytesSchalter({0x06, 0x20, 0x20}) + "MARIA   ");
  EXPECT_EQ(c[1], BytesSchalter({0xEC, 0x31}) + "07");
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0);
}

TEST(SchalterCupom, OldFirmwarePaysWithoutMethodAndSellsWithTheItemTotal) {
  BancadaSchalter b;
  b.impressora.Versao("2.50");
  b.Ativar();
  b.D().AbreCupom();
  auto c = b.impressora.ComandosSemStatus();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[1], "nItem  Codigo      Descricao" + std::string(21, ' '));
  b.impressora.EsquecerComandos();
  b.D().VendeItem("12", "FEIJAO", "00", 1.5, 1234.5, 0, "KG");
  b.D().EfetuaPagamento("00", 2000, "ignorada aqui");
  c = b.impressora.ComandosSemStatus();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0], "\xD6" "12        FEIJAO" + std::string(42, ' ') + "     1,50  1.234,50" + "0000185175" + "00");
  EXPECT_EQ(c[1], BytesSchalter({0xD5, 0x00, 0x00, 0x00}) + std::string(12, ' ') + "0000200000");
}

TEST(SchalterCupom, CancellingInThePaymentPhasePaysClosesAndThenCancels) {
  BancadaSchalter b;
  b.Ativar();
  b.D().AbreCupom();
  b.D().VendeItem("1", "ARROZ", "00", 1, 10);
  b.D().SubtotalizaCupom(0);
  b.impressora.EsquecerComandos();
  b.D().CancelaCupom();
  const auto c = b.impressora.ComandosSemStatus();
  const size_t pagamento = PosicaoDe(c, BytesSchalter({0xD5}));
  const size_t fecha = PosicaoDe(c, BytesSchalter({0x06, 0x20, 0x20}));
  const size_t cancela = PosicaoDe(c, BytesSchalter({0xC7, 0x20, 0x20}));
  ASSERT_LT(pagamento, c.size());
  EXPECT_EQ(c[pagamento], BytesSchalter({0xD5, 0x00, 0x01, 0x00}) + std::string(10, ' ') + "00" + "0000001000");
  EXPECT_LT(pagamento, fecha);
  EXPECT_LT(fecha, cancela);
  EXPECT_LT(cancela, c.size());
  EXPECT_DOUBLE_EQ(b.impressora.Pago(), 10);
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0);
  EXPECT_EQ(b.D().Estado(), devices::estLivre);

  // In a sale the coupon is cancelled with its own command.
  BancadaSchalter v;
  v.Ativar();
  v.D().AbreCupom();
  v.impressora.EsquecerComandos();
  v.D().CancelaCupom();
  const auto cv = v.impressora.ComandosSemStatus();
  EXPECT_EQ(Quantos(cv, BytesSchalter({0x07, 0x20, 0x20})), 1);
  EXPECT_EQ(Quantos(cv, BytesSchalter({0xC7})), 0);
}

TEST(SchalterCupom, TheConsumerDocumentGoesWithTheCouponAndALateAnswerIsBounded) {
  BancadaSchalter b;
  b.Ativar();
  b.D().Consumidor().AtribuiConsumidor("12345678909", "", "");
  b.D().AbreCupom();
  auto c = b.impressora.ComandosSemStatus();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1], BytesSchalter({0x05, 0x20, 0x20}) + std::string(18, ' ') + "12345678909");
  EXPECT_TRUE(b.D().Consumidor().Enviado());
  EXPECT_EQ(b.ecf.TimeOut(), 2);

  // The document refused once: the printer is asked again and the coupon goes on.
  BancadaSchalter r;
  r.Ativar();
  r.D().Consumidor().AtribuiConsumidor("12345678000195", "JOSE", "");
  r.impressora.Falha(BytesSchalter({0x05}), 126);
  EXPECT_NO_THROW(r.D().AbreCupom());
  EXPECT_FALSE(r.D().Consumidor().Enviado());
  EXPECT_EQ(r.impressora.ComandosSemStatus()[1],
            BytesSchalter({0x05, 0x20, 0x20}) + "12345678000195    " + std::string(11, ' '));

  // A printer that never answers again: the wait ends with the time-out and the last error.
  BancadaSchalter s;
  s.Ativar();
  s.D().Consumidor().AtribuiConsumidor("12345678909", "", "");
  s.impressora.Falha(BytesSchalter({0x05}), 126);
  s.impressora.FalhaSempre(BytesSchalter({0xE0}), 2);
  EXPECT_EQ(ExceptionMessage([&] { s.D().AbreCupom(); }),
            "Erro retornado pela Impressora: Schalter\n\nImpressora não responde.");
  EXPECT_EQ(s.ecf.TimeOut(), 2);
}

// ---- Linked vouchers ----

TEST(SchalterVinculado, TheMethodAndReceiptTypeAreCheckedBeforeAnythingIsSent) {
  const struct {
    const char* forma;
    const char* cnf;
    std::string erro;
  } casos[] = {
      {"09", "", "Forma de Pagamento: 09 não foi cadastrada."},
      {"01", "05", "Comprovante NÃO Fiscal: 05 não cadastrado."},
      {"03", "", "Não existe nenhum Comprovante NÃO Fiscal  associado a Forma de Pagamento: 03"},
      {"01", "00", "O Comprovante não Fiscal: SANGRIA não permite Cupom NÃO Fiscal Vinculado"},
      {"01", "", ""},
  };
  for (const auto& c : casos) {
    BancadaSchalter b;
    b.Ativar();
    b.D().FormasPagamento();
    b.D().ComprovantesNaoFiscais();
    b.impressora.EsquecerComandos();
    if (c.erro.empty()) {
      b.D().AbreCupomVinculado(" 123", c.forma, c.cnf, 12.34);
      EXPECT_EQ(b.impressora.ComandosSemStatus(),
                (std::vector<std::string>{BytesSchalter({0x01, 0x92}), "\xDE" "000123" "01" "000001234"}));
    } else {
      EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("123", c.forma, c.cnf, 12.34); }), c.erro) << c.forma;
      EXPECT_TRUE(b.impressora.Comandos().empty()) << c.forma;
    }
  }
}

// ---- Readings and clock ----

TEST(SchalterLeituras, ZReductionReadsPendingVouchersOnlyOnNewerFirmware) {
  for (const char* versao : {"3.00", "3.10"}) {
    BancadaSchalter b;
    b.impressora.Versao(versao);
    b.Ativar();
    b.D().ReducaoZ();
    const int pendentes = Quantos(b.impressora.Comandos(), "\xE7");
    EXPECT_EQ(pendentes, std::string(versao) == "3.00" ? 0 : 30) << versao;
    EXPECT_EQ(b.impressora.ComandosSemStatus()[0], "\x13" + std::string(8, ' ')) << versao;
  }
}

TEST(SchalterLeituras, APendingLinkedVoucherIsPrintedAndCancelledAfterTheZ) {
  BancadaSchalter b;
  b.Ativar();
  b.impressora.Pendentes({{2, {"01", 0, 12.34, "000123"}}});
  b.D().ReducaoZ();
  const auto c = b.impressora.ComandosSemStatus();
  const size_t abre = PosicaoDe(c, "\xDE");
  ASSERT_LT(abre, c.size());
  // The amount comes from the second field when the first is zero.
  EXPECT_EQ(c[abre], "\xDE" "000123" "01" "000001234");
  const size_t linha = PosicaoDe(c, "n** CANCELANDO VINCULO PENDENTE **");
  const size_t fecha = PosicaoDe(c, BytesSchalter({0x06, 0x20, 0x20}));
  const size_t cancela = PosicaoDe(c, BytesSchalter({0xC7, 0x20, 0x20}));
  EXPECT_LT(abre, linha);
  EXPECT_LT(linha, fecha);
  EXPECT_LT(fecha, cancela);
  EXPECT_LT(cancela, c.size());
  EXPECT_EQ(Quantos(c, "\xE7"), 30);
}

TEST(SchalterLeituras, TheClockChangeSendsTheComputersTimeWhateverIsAsked) {
  auto anterior =
      rtl::SetLocalClock([] { return rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(10, 30, 45, 0); });
  for (bool verao : {true, false}) {
    BancadaSchalter b;
    b.Ativar();
    b.D().MudaHorarioVerao(verao);
    EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"\x16" "453010 151226"})) << verao;
  }
  rtl::SetLocalClock(anterior);
}

TEST(SchalterLeituras, TheFiscalMemorySentToTheComputerEndsWithEOT) {
  BancadaSchalter b;
  b.Ativar();
  rtl::TStringList linhas;
  b.D().LeituraMemoriaFiscalSerial(1, 3, linhas);
  EXPECT_EQ(b.impressora.Comandos().back(), BytesSchalter({0x15, 0x04}) + std::string(12, '0') + "00010003");
  ASSERT_EQ(linhas.Count(), 2);
  EXPECT_EQ(linhas[1], "DA MEMORIA");
  EXPECT_EQ(b.D().BytesResp(), 1);
}

}  // namespace
}  // namespace orvo::ecf
