// ecf/ncr/orvo_ecf_ncr_test.cpp — the NCR driver: command packets and reply parsing written out
// byte by byte from the printer's protocol, the return-code texts, and the driver against an NCR
// printer on a pseudo-terminal: synchronisation, busy printer, error replies, the state, the
// tables, and the fields of items, discounts and observations.
#include "ecf/ncr/orvo_ecf_ncr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ecf/modelos_ecf.h"
#include "ecf/ncr/ncr_test_support.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaNCR;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraNCR;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

const std::string kErroNCR = "Erro retornado pela Impressora: NCR 7167/7197\n\n";

// ---- Packets ----

TEST(NCRPacote, CommandPacketsByteByByte) {
  const struct {
    uint8_t seqAnterior;
    std::string comando;
    std::vector<std::string> params;
    std::string hexa;
  } casos[] = {
      {6, "220", {"12"}, "01 07 DC 03 31 32 5C A5"},
      {1, "3", {"0"}, "01 02 03 02 30 5C 93"},
      // No parameters: length 0 and the check byte right after it.
      {0, "63", {}, "01 01 3F 00 40"},
      // After 255 comes 1, never 0.
      {255, "63", {}, "01 01 3F 00 40"},
      {254, "63", {}, "01 FF 3F 00 3E"},
      // A sum above 255 keeps its low 8 bits: 09+2A+04+'z'+5C+'z'+5C = 0x1E3.
      {8, "42", {"z", "z"}, "01 09 2A 04 7A 5C 7A 5C E3"},
      // An empty parameter is its backslash alone.
      {2, "201", {"01", "", "5"}, "01 03 C9 06 30 31 5C 5C 35 5C 7C"},
  };
  for (const auto& c : casos) {
    TOrvoECFNCRComando cmd;
    cmd.SetSeq(c.seqAnterior);
    cmd.SetTimeOut(9);
    cmd.AddParam("resto");
    cmd.SetComando(c.comando);
    EXPECT_EQ(cmd.TimeOut(), 0);
    for (const auto& p : c.params) cmd.AddParam(p);
    EXPECT_EQ(HexaECF(cmd.PacoteEnvio()), c.hexa) << c.comando;
  }
}

TEST(NCRPacote, RepliesSplitIntoTheFieldsOfTheirCommand) {
  const struct {
    const char* nome;
    std::string resposta;
    std::vector<std::string> campos;
    std::string retorno;
    std::string erro;
  } casos[] = {
      {"date and time", ImpressoraNCR::PacoteResposta(5, 12, "1512261030451"), {"151226", "103045", "1"}, "", ""},
      {"short data", ImpressoraNCR::PacoteResposta(5, 12, "1512261"), {"151226", "1", ""}, "", ""},
      {"no layout", ImpressoraNCR::PacoteResposta(5, 200, "abc"), {}, "", ""},
      {"bytes beyond the layout", ImpressoraNCR::PacoteResposta(5, 63, "0XYZ"), {"0"}, "", ""},
      {"error reply", std::string("\x18\x05\x00\x09\x02", 5), {}, std::string("\x09\x02"), ""},
      {"bad first byte", "\x02" "abc", {}, "", "Resposta inválida. Não inicia com SOH (01) ou CAN (24) "},
      {"bad check", std::string("\x01\x05\x3F\x01\x00" "0" "\x00", 7), {}, "", "CheckSum da Resposta não está correto."},
  };
  for (const auto& c : casos) {
    TOrvoECFNCRResposta r;
    const std::string erro = ExceptionMessage([&] { r.SetResposta(c.resposta); });
    if (c.erro.empty()) {
      EXPECT_EQ(erro, "") << c.nome;
      EXPECT_EQ(r.Params(), c.campos) << c.nome;
      EXPECT_EQ(r.Retorno(), c.retorno) << c.nome;
    } else {
      EXPECT_NE(erro.find(c.erro), std::string::npos) << c.nome << ": " << erro;
    }
  }
  // A 16-bit length: 300 bytes of data are read whole.
  TOrvoECFNCRResposta r;
  r.SetResposta(ImpressoraNCR::PacoteResposta(1, 216, std::string(300, '7')));
  EXPECT_EQ(r.Param(0).size(), 255u);
  EXPECT_THROW(r.Param(1), std::out_of_range);
}

TEST(NCRRetornos, TextsByGroupOrByPair) {
  const struct {
    uint8_t grupo, detalhe;
    std::string texto;
  } casos[] = {
      {5, 0, "Excesso de parâmetros."},
      {5, 255, "Excesso de parâmetros."},
      {1, 77, "Tamanho do parâmetro menor que o mínimo permitido."},
      {6, 1, "Caractere inválido no parâmetro."},
      {7, 1, "Ocorreu erro no envio do pacote de comando."},
      {7, 8, ""},
      {14, 0, ""},
      {9, 2, "Esgotada a quantidade máxima de Reduções Z suportada pelo ECF."},
      {9, 255, "Já foi realizada uma Redução Z na data corrente."},
      {32, 1, "Velocidade da porta serial inválida."},
      {0, 0, ""},
  };
  for (const auto& c : casos) {
    const std::string codigo{static_cast<char>(c.grupo), static_cast<char>(c.detalhe)};
    EXPECT_EQ(DescricaoRetornoNCR(codigo), c.texto) << int(c.grupo) << "/" << int(c.detalhe);
  }
  EXPECT_EQ(DescricaoRetornoNCR(std::string(1, '\x05')), "");
  EXPECT_NE(DescricaoRetornoNCR("\x09\xFD").find("2:00 hs da manhã do dia seguinte"), std::string::npos);
}

// ---- On the printer ----

TEST(NCRTroca, ActivationTakesThePrintersSequenceNumber) {
  for (uint8_t seq : {uint8_t{41}, uint8_t{254}}) {
    BancadaNCR b;
    b.impressora.Sequencia(seq);
    b.Ativar();
    b.impressora.Dados(220, {"02"}, "000321");
    EXPECT_EQ(b.D().NumCupom(), "000321");
    const auto cmds = b.impressora.Comandos();
    ASSERT_EQ(cmds.size(), 1u);
    // "63" and "187" went out with seq + 1 and seq + 2; 255 is followed by 1.
    EXPECT_EQ(cmds[0].seq, seq == 254 ? 2 : seq + 3);
    EXPECT_EQ(cmds[0].params, (std::vector<std::string>{"02"}));
    EXPECT_EQ(b.impressora.PacotesRecusados(), 0);
  }
}

TEST(NCRTroca, ActivationReadsColumnsAndDevicesAndRefusesTechnicalMode) {
  BancadaNCR b;
  b.impressora.Dados(187, "001" "0" "1" "0" "0" "1" "0" "0" "0" "000" "0" "56" "0000");
  b.Ativar();
  EXPECT_EQ(b.ecf.ECF().Colunas, 56);
  EXPECT_TRUE(b.D().ImprimeChequeDisponivel());
  EXPECT_TRUE(b.D().LeituraCMC7Disponivel());

  BancadaNCR t;
  t.impressora.Dados(63, "1");
  EXPECT_EQ(ExceptionMessage([&] { t.Ativar(); }), "Erro inicializando a impressora NCR 7167/7197");
  EXPECT_FALSE(t.ecf.Ativo());
}

TEST(NCRTroca, ErrorRepliesCarryTheCodeAndItsText) {
  const struct {
    uint8_t grupo, detalhe;
    std::string fim;
  } casos[] = {
      {9, 255, "Erro: 009/255 - Já foi realizada uma Redução Z na data corrente."},
      {9, 2, "Erro: 009/002 - Esgotada a quantidade máxima de Reduções Z suportada pelo ECF."},
      {7, 8, "Erro: 007/008 - "},
      {5, 255, "Erro: 005/255 - Excesso de parâmetros."},
      {200, 1, "Erro: 200/001 - "},
  };
  BancadaNCR b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.Erro(7, c.grupo, c.detalhe);
    EXPECT_EQ(ExceptionMessage([&] { b.D().NumECF(); }), kErroNCR + c.fim);
  }
  // The next command goes on with the next number.
  EXPECT_EQ(b.D().NumECF(), "004");
  EXPECT_EQ(b.impressora.PacotesRecusados(), 0);
}

// The counters are asked of commands 220 (the day's) and 221 (the first COO) by their two-digit
// numbers; the printer's number and serial number of commands 7 and 1, without parameters.
TEST(NCRRegistradores, CountersAndIdentificationComeFromTheirCommands) {
  const struct {
    std::string (TOrvoECFClass::*ler)();
    const char* nome;
    int comando;
    std::vector<std::string> params;
    const char* esperado;
  } casos[] = {
      {&TOrvoECFClass::NumCRO, "NumCRO", 220, {"01"}, "0002"},
      {&TOrvoECFClass::NumCupom, "NumCupom", 220, {"02"}, "000321"},
      {&TOrvoECFClass::NumCRZ, "NumCRZ", 220, {"03"}, "0045"},
      {&TOrvoECFClass::NumCCF, "NumCCF", 220, {"05"}, "000077"},
      {&TOrvoECFClass::NumCOOInicial, "NumCOOInicial", 221, {"02"}, "000300"},
      {&TOrvoECFClass::NumECF, "NumECF", 7, {}, "004"},
      {&TOrvoECFClass::NumSerie, "NumSerie", 1, {}, "NC0123456789ABCDEFGH"},
  };
  BancadaNCR b;
  b.Ativar();
  for (const auto& c : casos)
    if (!c.params.empty()) b.impressora.Dados(c.comando, c.params, c.esperado);
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    TOrvoECFClass& driver = b.D();
    EXPECT_EQ((driver.*c.ler)(), c.esperado) << c.nome;
    const auto cmds = b.impressora.Comandos();
    ASSERT_EQ(cmds.size(), 1u) << c.nome;
    EXPECT_EQ(cmds[0].codigo, c.comando) << c.nome;
    EXPECT_EQ(cmds[0].params, c.params) << c.nome;
  }
}

TEST(NCRTroca, ABusyPrinterIsAskedAgainUntilTheTimeOut) {
  BancadaNCR b;
  b.Ativar();
  b.ecf.SetTimeOut(4);
  b.impressora.Ocupada(3);
  EXPECT_EQ(b.D().NumECF(), "004");
  b.impressora.OcupadaNaResposta(2);
  EXPECT_EQ(b.D().NumECF(), "004");
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{7, 7}));

  // Busy for ever: the wait ends, and with nobody to answer the retry question, so does the command.
  b.impressora.Ocupada(-1);
  EXPECT_EQ(ExceptionMessage([&] { b.D().NumECF(); }).rfind("Impressora NCR 7167/7197 ocupada (WAK)", 0), 0u);
  b.impressora.Ocupada(0);
  b.impressora.OcupadaNaResposta(1000);
  EXPECT_EQ(ExceptionMessage([&] { b.D().NumECF(); }), kErroNCR + "Impressora NCR 7167/7197 ocupada (WAK)");
}

// A stop of the program while a printer busy with its reply is waited for ends the command at once
// with the stop's own error: never folded into the printer's error reply, nor waited out to the
// time-out.
TEST(NCRTroca, AStopWhileABusyPrinterIsWaitedForEndsTheCommandWithTheStop) {
  BancadaNCR b;
  b.Ativar();
  b.ecf.SetTimeOut(10);
  b.impressora.OcupadaNaResposta(1000);
  const auto inicio = std::chrono::steady_clock::now();
  std::string erro;
  {
    orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(300));
    erro = ExceptionMessage([&] { b.D().NumECF(); });
  }
  EXPECT_EQ(erro, "Espera pela impressora NCR 7167/7197 interrompida: o monitor está sendo encerrado");
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
  b.impressora.OcupadaNaResposta(0);
}

TEST(NCRAtivacao, RefusesAPortThatIsNotSerialBeforeOpeningIt) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfNCR);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "A impressora: NCR 7167/7197 requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));
  EXPECT_FALSE(ecf.Ativo());
}

// ---- Registers and state ----

TEST(NCREstado, TheFirstRuleThatAppliesWins) {
  const struct {
    const char* nome;
    std::string r65, r60campo1, documento, fase;
    TOrvoECFEstado estado;
  } casos[] = {
      {"Z due before anything", "9151226", "000000", "04", "00", devices::estRequerZ},
      {"day not opened, no movement", "1000000", "000000", "15", "00", devices::estRequerX},
      {"day closed until 02:00", "1000000", "151226", "15", "00", devices::estBloqueada},
      {"day closed, past 02:00", "1000000", "141226", "15", "00", devices::estRequerX},
      {"free", "0151226", "", "15", "00", devices::estLivre},
      {"paying, not selling", "0151226", "", "04", "05", devices::estPagamento},
      {"selling", "0151226", "", "04", "02", devices::estVenda},
      {"report", "0151226", "", "14", "00", devices::estRelatorio},
      {"non-fiscal", "0151226", "", "07", "00", devices::estNaoFiscal},
      {"nothing known", "0151226", "", "99", "00", devices::estDesconhecido},
  };
  BancadaNCR b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.Dados(65, c.r65);
    if (!c.r60campo1.empty()) b.impressora.Dados(60, "0" + c.r60campo1 + std::string(45, '0'));
    b.impressora.Documento(c.documento, c.fase);
    EXPECT_EQ(b.D().Estado(), c.estado) << c.nome;
  }
}

TEST(NCRRegistradores, MoneyDatesAndCachedIdentification) {
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(69, {"10"}, "000000000000012345");
  b.impressora.Dados(71, {"10"}, "000000000000020000");
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 123.45);
  EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 76.55);
  b.impressora.Dados(71, {"10"}, "000000000000000045");
  EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 123.00);

  EXPECT_EQ(b.D().DataHora(), rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(10, 30, 45, 0));
  EXPECT_FALSE(b.D().HorarioVerao());
  b.impressora.Dados(65, "1000000");
  EXPECT_EQ(b.D().DataMovimento(), TDateTime(0));
  // Idle printer: no subtotal, no error.
  EXPECT_DOUBLE_EQ(b.D().Subtotal(), 0);

  b.impressora.EsquecerComandos();
  EXPECT_EQ(b.D().NumLoja(), "012");
  EXPECT_EQ(rtl::Trim(b.D().CNPJ()), "12345678000195");
  EXPECT_EQ(rtl::Trim(b.D().IE()), "110042490114");
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{3}));
  EXPECT_EQ(b.D().NumVersao(), "01.02.03");
}

// ---- Tables ----

// The sensors read "1" or "0" alone: another character, or a reply too short to hold the flag,
// is the unreadable-answer error naming it, never "off".
TEST(NCRRegistradores, TheSensorsReadOnlyTheirFlags) {
  using Ler = bool (TOrvoECFNCR::*)();
  const struct {
    int codigo;
    const char* dados;
    Ler ler;
    const char* campo;
    const char* ilegivel;  // the text shown when the flag does not read; nullptr: it reads
    bool ligado;
  } casos[] = {
      {67, "1", &TOrvoECFNCR::GavetaAberta, "GavetaAberta", nullptr, true},
      {67, "0", &TOrvoECFNCR::GavetaAberta, "GavetaAberta", nullptr, false},
      {67, "x", &TOrvoECFNCR::GavetaAberta, "GavetaAberta", "x", false},
      {67, "", &TOrvoECFNCR::GavetaAberta, "GavetaAberta", "", false},
      {66, "100", &TOrvoECFNCR::PoucoPapel, "PoucoPapel", nullptr, true},
      {66, "?00", &TOrvoECFNCR::PoucoPapel, "PoucoPapel", "?", false},
      {66, "001", &TOrvoECFNCR::ChequePronto, "ChequePronto", nullptr, true},
      {66, "00", &TOrvoECFNCR::ChequePronto, "ChequePronto", "", false},
  };
  for (const auto& c : casos) {
    BancadaNCR b;
    b.Ativar();
    b.impressora.Dados(c.codigo, c.dados);
    bool ligado = false;
    const std::string erro = ExceptionMessage([&] { ligado = (b.D().*c.ler)(); });
    EXPECT_EQ(erro, c.ilegivel ? RespostaIlegivelEsperada(c.campo, c.ilegivel) : std::string()) << c.campo << " " << c.dados;
    EXPECT_EQ(ligado, c.ligado) << c.campo << " " << c.dados;
  }
}

TEST(NCRTabelas, RatesAndPaymentMethodPositions) {
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(160, "02");
  b.impressora.Dados(161, {"1", "01"}, "1800" "000000" "000000" "0");
  b.impressora.Dados(161, {"1", "02"}, "0700" "000000" "000000" "0");
  b.impressora.Dados(72, {"1", "18"}, std::string(18, '0') + "000000000000001234");
  auto& aliquotas = b.ecf.ECF().Aliquotas();
  ASSERT_EQ(aliquotas.Count(), 2);
  EXPECT_EQ(aliquotas[0]->Indice, "01");
  EXPECT_DOUBLE_EQ(aliquotas[0]->Aliquota, 18.00);
  EXPECT_DOUBLE_EQ(aliquotas[0]->Total, 1234);
  EXPECT_DOUBLE_EQ(aliquotas[1]->Aliquota, 7.00);

  // A table holding 02 to 20: no free place without a position; position 5 is used as given.
  for (int i = 2; i <= 20; ++i) b.impressora.FormaPagamento(i, i % 2 == 0, "FORMA " + std::to_string(i));
  b.ecf.ECF().CarregaFormasPagamento();
  auto& formas = b.ecf.ECF().FormasPagamento();
  ASSERT_EQ(formas.Count(), 19);
  EXPECT_EQ(formas[18]->Indice, "20");
  EXPECT_EQ(rtl::Trim(formas[18]->Descricao), "FORMA 20");
  EXPECT_TRUE(formas[18]->PermiteVinculado);
  EXPECT_FALSE(formas[1]->PermiteVinculado);
  std::string descricao = "CARTAO DE CREDITO VISA";
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaFormaPagamento(descricao); }),
            "Não há espaço para programar novas Formas de Pagamento");
  b.D().ProgramaFormaPagamento(descricao, false, "5");
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].codigo, 109);
  EXPECT_EQ(cmds[0].params, (std::vector<std::string>{"5", "0", "CARTAO DE CREDI"}));
}

// A whole number of a reply that does not read is the named error, never 0; the table it was
// being read into is loaded again afterwards, as if the failed read never happened.
TEST(NCRRespostaIlegivel, AGarbledWholeNumberIsTheNamedError) {
  const std::string kIlegivel = "Resposta da impressora ilegível: Campo ";
  const struct {
    const char* nome;
    std::function<void(ImpressoraNCR&)> preparar;
    std::function<void(BancadaNCR&)> ler;
    std::string erro;
  } casos[] = {
      {"rate count", [](ImpressoraNCR& i) { i.Dados(160, "0x"); },
       [](BancadaNCR& b) { b.ecf.ECF().CarregaAliquotas(); }, "QuantidadeAliquotas com conteúdo inválido: \"0x\""},
      {"rate", [](ImpressoraNCR& i) {
         i.Dados(160, "01");
         i.Dados(161, {"1", "01"}, "18,0" "000000" "000000" "0");
       },
       [](BancadaNCR& b) { b.ecf.ECF().CarregaAliquotas(); }, "Aliquota01 com conteúdo inválido: \"18,0\""},
      {"receipt count", [](ImpressoraNCR& i) { i.Dados(163, "1O"); },
       [](BancadaNCR& b) { b.ecf.ECF().CarregaComprovantesNaoFiscais(); },
       "QuantidadeComprovantesNaoFiscais com conteúdo inválido: \"1O\""},
      {"receipt index", [](ImpressoraNCR& i) {
         i.Dados(163, "01");
         i.Dados(165, "?1");
       },
       [](BancadaNCR& b) { b.ecf.ECF().CarregaComprovantesNaoFiscais(); }, "Indice com conteúdo inválido: \"?1\""},
      {"payment count", [](ImpressoraNCR& i) { i.Dados(224, "00-2" "0000" "0000"); },
       [](BancadaNCR& b) { b.D().AbreCupomVinculado("", "", "", 10); },
       "QuantidadePagamentos com conteúdo inválido: \"00-2\""},
  };
  for (const auto& c : casos) {
    BancadaNCR b;
    b.Ativar();
    c.preparar(b.impressora);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b); }), kIlegivel + c.erro) << c.nome;
  }

  // Rates: the failed read leaves no half table behind; the next read takes the printer's whole.
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(160, "02");
  b.impressora.Dados(161, {"1", "01"}, "1800" "000000" "000000" "0");
  b.impressora.Dados(161, {"1", "02"}, "07.0" "000000" "000000" "0");
  EXPECT_NE(ExceptionMessage([&] { b.ecf.ECF().CarregaAliquotas(); }), "");
  b.impressora.Dados(161, {"1", "02"}, "0700" "000000" "000000" "0");
  ASSERT_EQ(b.ecf.ECF().Aliquotas().Count(), 2);
  EXPECT_DOUBLE_EQ(b.ecf.ECF().Aliquotas()[1]->Aliquota, 7.00);

  // Receipt counters: one that does not read leaves every counter and total as it was.
  b.impressora.Dados(163, "02");
  b.impressora.DadosEmSequencia(165, {"01", "02"});
  b.impressora.Dados(162, {"01"}, ImpressoraNCR::Campo("SUPRIMENTO", 15) + "000000" "000000" "0");
  b.impressora.Dados(162, {"02"}, ImpressoraNCR::Campo("SANGRIA", 15) + "000000" "000000" "0");
  auto& comprovantes = b.ecf.ECF().ComprovantesNaoFiscais();
  ASSERT_EQ(comprovantes.Count(), 2);
  b.impressora.Dados(76, {"01"}, "000003" "000000000000001500");
  b.impressora.Dados(76, {"02"}, "0000 4" "000000000000000700");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().LerTotaisComprovanteNaoFiscal(); }),
            kIlegivel + "Contador02 com conteúdo inválido: \"0000 4\"");
  EXPECT_EQ(comprovantes[0]->Contador, 0);
  EXPECT_DOUBLE_EQ(comprovantes[0]->Total, 0);
  b.impressora.Dados(76, {"02"}, "000004" "000000000000000700");
  b.ecf.ECF().LerTotaisComprovanteNaoFiscal();
  EXPECT_EQ(comprovantes[0]->Contador, 3);
  EXPECT_EQ(comprovantes[1]->Contador, 4);
  EXPECT_DOUBLE_EQ(comprovantes[1]->Total, 7.00);

  // The column count: activation fails instead of printing on a guessed width.
  BancadaNCR t;
  t.impressora.Dados(187, "001" "0" "0" "0" "0" "0" "0" "0" "0" "000" "0" "4B" "0000");
  EXPECT_EQ(ExceptionMessage([&] { t.Ativar(); }), "Erro inicializando a impressora NCR 7167/7197");
  EXPECT_FALSE(t.ecf.Ativo());
}

// ---- Documents ----

TEST(NCRDocumentos, ItemTaxAndDiscountFields) {
  const struct {
    const char* nome;
    std::string aliquota;
    double qtd, preco, desconto;
    std::string tipo;
    std::vector<std::string> fim30;
    std::vector<std::string> desconto31;
  } casos[] = {
      {"total truncated", "II", 3, 0.335, 0, "%", {"3", "0,335", "1", "2", "0,00"}, {}},
      {"substitution", "F", 1, 2, 0, "%", {"1", "2", "2", "3", "0,00"}, {}},
      {"not taxed", "N", 1, 2, 0, "%", {"1", "2", "2", "4", "0,00"}, {}},
      {"second rate", "2", 1, 2, 0, "%", {"1", "2", "2", "1", "7,00"}, {}},
      {"10 % off", "II", 1, 12.34, 10, "%", {"1", "12,34", "12,34", "2", "0,00"}, {"0", "1,23"}},
      {"value off", "II", 1, 12.34, 0.5, "$", {"1", "12,34", "12,34", "2", "0,00"}, {"0", "0,5"}},
  };
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(160, "02");
  b.impressora.Dados(161, {"1", "01"}, "1800");
  b.impressora.Dados(161, {"1", "02"}, "0700");
  b.D().AbreCupom();
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    b.D().VendeItem("7891234567890123", "PRODUTO", c.aliquota, c.qtd, c.preco, c.desconto, "UNID", c.tipo, "D");
    const auto cmds = b.impressora.Comandos();
    const auto itens = std::count_if(cmds.begin(), cmds.end(), [](const auto& x) { return x.codigo == 30; });
    ASSERT_EQ(itens, 1) << c.nome;
    const auto& item = *std::find_if(cmds.begin(), cmds.end(), [](const auto& x) { return x.codigo == 30; });
    ASSERT_EQ(item.params.size(), 8u) << c.nome;
    EXPECT_EQ(item.params[0], "78912345678901") << c.nome;
    EXPECT_EQ(item.params[3], "UNI") << c.nome;
    const std::vector<std::string> fim = {item.params[2], item.params[4], item.params[5], item.params[6],
                                          item.params[7]};
    EXPECT_EQ(fim, c.fim30) << c.nome;
    if (c.desconto31.empty()) {
      EXPECT_EQ(cmds.back().codigo, 30) << c.nome;
    } else {
      EXPECT_EQ(cmds.back().codigo, 31) << c.nome;
      EXPECT_EQ(cmds.back().params, c.desconto31) << c.nome;
    }
  }
}

TEST(NCRDocumentos, SubtotalPaymentAndObservationOfACoupon) {
  BancadaNCR b;
  b.Ativar();
  b.D().AbreCupom();
  b.D().VendeItem("1", "PRODUTO", "II", 1, 10, 0, "UN", "%", "D");
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(0);
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{36}));
  b.D().EfetuaPagamento("01", 10, "OBS");
  b.impressora.EsquecerComandos();
  const std::string obs = std::string(42, 'A') + std::string(42, 'B') + std::string(10, 'C');
  b.D().FechaCupom(obs);
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].codigo, 233);
  EXPECT_EQ(cmds[0].params, (std::vector<std::string>{std::string(42, 'A'), std::string(42, 'B')}));
  EXPECT_EQ(cmds[1].codigo, 22);
  EXPECT_EQ(b.D().Estado(), devices::estLivre);

  // A discount on the subtotal, then out of sequence: the printer's refusal comes through.
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(-1.5);
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{38, 36}));
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "II", 1, 1); }),
            kErroNCR + "Erro: 010/000 - Comando inválido recebido pelo firmware.");
}

TEST(NCRDocumentos, CancelAndChequeWithoutAChequePrinter) {
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(68, "0");
  EXPECT_EQ(ExceptionMessage([&] { b.D().CancelaCupom(); }), "Não existe documento para ser cancelado.");
  b.impressora.Dados(68, "1");
  b.impressora.EsquecerComandos();
  b.D().CancelaCupom();
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{68, 224, 37}));

  // No cheque printer: nothing is sent and the caller is told.
  b.impressora.EsquecerComandos();
  EXPECT_NE(ExceptionMessage([&] { b.D().ImprimeCheque("001", 10, "FULANO", "CIDADE", 0); })
                .find("ImprimeCheque"),
            std::string::npos);
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(NCRDocumentos, LinkedVoucherFollowsThePaymentOfItsMethod) {
  BancadaNCR b;
  b.Ativar();
  // Two payments of the coupon: "03" (sequence 01) and "01" (sequence 02).
  b.impressora.Dados(224, "0002" "0000" "0002");
  b.impressora.Dados(225, {"1"}, "01" "03" "1" "03" + std::string(18, '0'));
  b.impressora.Dados(225, {"2"}, "02" "01" "1" "01" + std::string(18, '0'));
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("", "02", "", 10); }),
            "Não registrado nenhum pagamento para comprovante vinculado.");
  b.impressora.EsquecerComandos();
  b.D().AbreCupomVinculado("", "01", "", 10);
  auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[3].codigo, 210);
  EXPECT_EQ(cmds[3].params, (std::vector<std::string>{"02", "1", "0"}));

  // Lines longer than the printer's columns are cut; one "204" per line.
  b.impressora.EsquecerComandos();
  b.D().LinhaCupomVinculado(std::string(48, 'X') + std::string(48, 'Y') + "Z\nFIM");
  cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].params, (std::vector<std::string>{std::string(48, 'X')}));
  EXPECT_EQ(cmds[2].params, (std::vector<std::string>{"Z"}));
  b.D().FechaRelatorio();
  // Closing again: the idle printer's refusal (012/015) is no failure.
  EXPECT_EQ(ExceptionMessage([&] { b.D().FechaRelatorio(); }), "");
}

TEST(NCRDocumentos, ReadingsAndSmallCommands) {
  const struct {
    const char* nome;
    std::function<void(TOrvoECFNCR&)> operacao;
    int codigo;
    std::vector<std::string> params;
  } casos[] = {
      {"X", [](TOrvoECFNCR& d) { d.LeituraX(); }, 19, {}},
      {"Z", [](TOrvoECFNCR& d) { d.ReducaoZ(); }, 17, {"0", "0"}},
      {"memory by Z", [](TOrvoECFNCR& d) { d.LeituraMemoriaFiscal(1, 10, true); }, 24, {"1", "10"}},
      {"memory by date",
       [](TOrvoECFNCR& d) { d.LeituraMemoriaFiscal(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 15)); },
       25,
       {"011226", "151226"}},
      {"line feed", [](TOrvoECFNCR& d) { d.PulaLinhas(0); }, 205, {"7"}},
      {"summer time", [](TOrvoECFNCR& d) { d.MudaHorarioVerao(); }, 11, {"1"}},
      {"drawer", [](TOrvoECFNCR& d) { d.AbreGaveta(); }, 206, {}},
      {"cancel item", [](TOrvoECFNCR& d) { d.CancelaItemVendido(3); }, 35, {"3"}},
  };
  BancadaNCR b;
  b.Ativar();
  b.impressora.Documento("04");
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    c.operacao(b.D());
    const auto cmds = b.impressora.Comandos();
    ASSERT_FALSE(cmds.empty()) << c.nome;
    EXPECT_EQ(cmds.back().codigo, c.codigo) << c.nome;
    EXPECT_EQ(cmds.back().params, c.params) << c.nome;
  }
  // The X reading that opens the day follows the last state read.
  b.impressora.Dados(65, "1000000");
  ASSERT_EQ(b.D().Estado(), devices::estRequerX);
  b.impressora.EsquecerComandos();
  b.D().LeituraX();
  EXPECT_EQ(b.impressora.Codigos(), (std::vector<int>{18}));
}

TEST(NCRDocumentos, NonFiscalReceiptWhole) {
  BancadaNCR b;
  b.Ativar();
  b.impressora.Dados(163, "01");
  b.impressora.Dados(165, "01");
  b.impressora.Dados(162, {"01"}, ImpressoraNCR::Campo("SUPRIMENTO", 15) + "000000" "000000" "0");
  b.impressora.FormaPagamento(2, false, "CARTAO");
  b.ecf.NaoFiscalCompleto("01", 5, "02", "OBS");
  std::vector<int> documento;
  for (const auto& c : b.impressora.Comandos())
    if (c.codigo == 21 || c.codigo == 201 || c.codigo == 36 || c.codigo == 42 || c.codigo == 233 || c.codigo == 22)
      documento.push_back(c.codigo);
  EXPECT_EQ(documento, (std::vector<int>{21, 201, 36, 42, 233, 22}));
  const auto cmds = b.impressora.Comandos();
  const auto item = std::find_if(cmds.begin(), cmds.end(), [](const auto& c) { return c.codigo == 201; });
  ASSERT_NE(item, cmds.end());
  EXPECT_EQ(item->params, (std::vector<std::string>{"01", "", "5"}));

  // A refused item cancels the receipt.
  b.impressora.Erro(201, 3, 0);
  b.impressora.Dados(68, "1");
  b.impressora.EsquecerComandos();
  EXPECT_NE(ExceptionMessage([&] { b.ecf.NaoFiscalCompleto("01", 5, "02"); }).find("Erro: 003/000"),
            std::string::npos);
  EXPECT_EQ(b.impressora.Comandos().back().codigo, 37);
}

}  // namespace
}  // namespace orvo::ecf
