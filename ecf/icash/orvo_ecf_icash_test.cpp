// ecf/icash/orvo_ecf_icash_test.cpp — the ICash driver against an ICash printer on a
// pseudo-terminal: frames and their sum, the acknowledgement with two quiet retries, a reply with
// a wrong sum refused and read again, a report read to its form feed, the state and result
// tables, rates, item and observation fields, the consumer, withdrawal and supply, and the Z
// reduction's clock adjustment. Expected bytes are written out here from the printer's protocol.
#include "ecf/icash/orvo_ecf_icash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ecf/icash/icash_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaICash;
using orvo::ecf::testing::ErroDaParada;
using orvo::ecf::testing::FimDeLeituraNaParada;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraICash;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

TEST(ICashQuadro, FrameAndSum) {
  const struct {
    std::string comando, quadro;
  } casos[] = {
      {"25", std::string("\x02" "25" "\x03" "\x00\x6C", 6)},
      {"10", std::string("\x02" "10" "\x03" "\x00\x66", 6)},
      {"200", std::string("\x02" "200" "\x03" "\x00\x97", 7)},
  };
  for (const auto& c : casos) EXPECT_EQ(HexaECF(TOrvoECFICash::MontaFrame(c.comando)), HexaECF(c.quadro)) << c.comando;
}

TEST(ICashLeitura, AReplyWithAWrongSumIsRefusedAndReadAgain) {
  BancadaICash b;
  b.Ativar();
  b.impressora.Registrador("091", "IC0099887766");
  b.impressora.SomaErrada();
  EXPECT_EQ(b.D().NumSerie(), "IC0099887766");
  EXPECT_EQ(b.impressora.Naks(), 1);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"67091"}));
}

// A stop of the program asked while a reply came in: the reply read whole (good or with a wrong
// sum) gets neither its ACK nor a NAK; the read ends with the stop's error.
TEST(ICashLeitura, AStopWhileTheReplyCameInSendsNoAckOrNak) {
  BancadaICash b;
  b.Ativar();
  // What the activation sent has reached the printer.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string boa = std::string("0 ") + ImpressoraICash::ICashQuadro("00IC0099887766");
  std::string ruim = boa;
  ruim.back() ^= 1;
  for (const std::string& quadro : {boa, ruim}) {
    const int acks = b.impressora.Acks(), naks = b.impressora.Naks();
    EXPECT_EQ(FimDeLeituraNaParada(b.D(), quadro), ErroDaParada(b.D().ModeloStr()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(b.impressora.Acks(), acks);
    EXPECT_EQ(b.impressora.Naks(), naks);
  }
}

// The counters and the identification, each read from its "67" register: the whole answer, or a
// field of it (register 002 holds the first COO, then the current one).
TEST(ICashRegistradores, CountersAndIdentificationComeFromTheirRegisters) {
  const struct {
    std::string (TOrvoECFClass::*ler)();
    const char* nome;
    const char* registrador;
    const char* esperado;
  } casos[] = {
      {&TOrvoECFClass::NumCupom, "NumCupom", "002", "000345"},
      {&TOrvoECFClass::NumCOOInicial, "NumCOOInicial", "002", "000120"},
      {&TOrvoECFClass::NumCRZ, "NumCRZ", "001", "0042"},
      {&TOrvoECFClass::NumGNF, "NumGNF", "003", "000007"},
      {&TOrvoECFClass::NumCCF, "NumCCF", "004", "000088"},
      {&TOrvoECFClass::NumGRG, "NumGRG", "005", "000011"},
      {&TOrvoECFClass::NumCDC, "NumCDC", "008", "0003"},
      {&TOrvoECFClass::NumSerie, "NumSerie", "091", "IC0099887766"},
      {&TOrvoECFClass::CNPJ, "CNPJ", "094", "12345678000195"},
      {&TOrvoECFClass::IE, "IE", "095", "110042490114"},
  };
  BancadaICash b;
  b.Ativar();
  b.impressora.Registrador("002", "000120000345");
  for (const auto& c : casos)
    if (std::string(c.registrador) != "002") b.impressora.Registrador(c.registrador, c.esperado);
  for (const auto& c : casos) {
    TOrvoECFClass& driver = b.D();
    EXPECT_EQ((driver.*c.ler)(), c.esperado) << c.nome;
    ASSERT_FALSE(b.impressora.Comandos().empty()) << c.nome;
    EXPECT_EQ(b.impressora.Comandos().back(), std::string("67") + c.registrador) << c.nome;
  }
}

// A part of the printer's clock or of the day's date that is no number is the named error.
TEST(ICashRespostaIlegivel, AGarbledDatePartIsTheNamedError) {
  const struct {
    const char* registrador;
    const char* valor;
    bool movimento;
    std::string erro;
  } casos[] = {
      {"081", "1512202610O000", false, "Minuto com conteúdo inválido: \"O0\""},
      {"081", "15 22026103000", false, "Mes com conteúdo inválido: \" 2\""},
      {"083", "1512+026", true, "AnoMovimento com conteúdo inválido: \"+026\""},
  };
  for (const auto& c : casos) {
    BancadaICash b;
    b.Ativar();
    b.impressora.Registrador(c.registrador, c.valor);
    EXPECT_EQ(ExceptionMessage([&] { c.movimento ? b.D().DataMovimento() : b.D().DataHora(); }),
              "Resposta da impressora ilegível: Campo " + c.erro)
        << c.valor;
  }
}

// The flags of register 082 (drawer, paper, summer time) are "1" or "0": another character, or a
// register too short to hold the flag, is the unreadable-answer error naming it, never "off".
TEST(ICashRespostaIlegivel, AFlagThatIsNeitherOneNorZeroIsTheNamedError) {
  const struct {
    const char* valor;
    bool gaveta, papel, verao;  // as read, when the register reads
    const char* campo;          // the flag that does not read; nullptr: all read
    const char* texto;
  } casos[] = {
      {"010", false, false, false, nullptr, ""},
      {"101", true, true, true, nullptr, ""},
      {"x10", false, false, false, "GavetaAberta", "x"},
      {"0N0", false, false, false, "PoucoPapel", "N"},
      {"01", false, false, false, "HorarioVerao", ""},
  };
  for (const auto& c : casos) {
    BancadaICash b;
    b.Ativar();
    b.impressora.Registrador("082", c.valor);
    bool gaveta = false, papel = false, verao = false;
    const std::string erro = ExceptionMessage([&] {
      gaveta = b.D().GavetaAberta();
      papel = b.D().PoucoPapel();
      verao = b.D().HorarioVerao();
    });
    EXPECT_EQ(erro, c.campo ? RespostaIlegivelEsperada(c.campo, c.texto) : std::string()) << c.valor;
    if (!c.campo) {
      EXPECT_EQ(gaveta, c.gaveta) << c.valor;
      EXPECT_EQ(papel, c.papel) << c.valor;
      EXPECT_EQ(verao, c.verao) << c.valor;
    }
  }
}

TEST(ICashAck, TwoQuietRetriesThenTheOperatorIsAsked) {
  for (int falhas : {2, 3}) {
    BancadaICash b;
    b.Ativar();
    int perguntas = 0;
    std::string situacao;
    b.D().OnMsgRetentar = [&](const std::string&, const std::string& s, bool& r) {
      ++perguntas;
      situacao = s;
      r = false;
    };
    b.impressora.SemAck(falhas);
    const std::string erro = ExceptionMessage([&] { b.D().AbreGaveta(); });
    EXPECT_EQ(b.impressora.Comandos().size(), 3u) << falhas;
    if (falhas == 2) {
      EXPECT_EQ(erro, "") << falhas;
      EXPECT_EQ(perguntas, 0);
    } else {
      EXPECT_EQ(erro, "Impressora ICash não responde (ACK = 0)");
      EXPECT_EQ(perguntas, 1);
      EXPECT_EQ(situacao, "LerACK");
    }
  }
}

TEST(ICashLeitura, AReportIsReadToItsFormFeed) {
  BancadaICash b;
  b.Ativar();
  rtl::TStringList linhas;
  b.D().LeituraXSerial(linhas);
  ASSERT_EQ(linhas.Count(), 2);
  EXPECT_EQ(linhas[0], "LEITURA X");
  EXPECT_EQ(linhas[1], "LINHA 2");
  EXPECT_EQ(b.D().ST1(), 48);
  EXPECT_EQ(b.D().ST2(), 32);
}

TEST(ICashRespostas, StateAndResultRows) {
  const std::string base = "Erro retornado pela Impressora: ICash\r\n\r\nErro..: ";
  const struct {
    int st1;
    char st2;
    std::string mensagem;
  } casos[] = {
      {48, ' ', ""},
      {48, '$', base + "Comando Inválido\r\nStatus: Em período de vendas"},
      {69, 'D', base + "Efetuar Redução Z\r\nStatus: Obrigatório Fechar Dia"},
      {48, '\0', base + "Erro retornado pelo ECF ICash: 0\r\nStatus: Em período de vendas"},
      {99, ',', base + "Erro de Sequencia de Operação\r\nStatus: Status retornado pelo ECF ICash: 99"},
      {48, '\'', base + "Erro de Cupom Aberto\r\nStatus: Em período de vendas"},
  };
  for (const auto& c : casos) {
    BancadaICash b;
    b.Ativar();
    b.impressora.Estado(c.st1);
    b.impressora.Resultado(c.st2);
    EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), c.mensagem) << c.st1 << " " << int(c.st2);
  }
  const struct {
    int st1;
    TOrvoECFEstado estado;
  } estados[] = {{48, devices::estLivre},     {72, devices::estLivre},     {50, devices::estVenda},
                 {52, devices::estPagamento}, {57, devices::estNaoFiscal}, {66, devices::estRelatorio},
                 {68, devices::estBloqueada}, {69, devices::estRequerZ},   {67, devices::estDesconhecido}};
  BancadaICash b;
  b.Ativar();
  for (const auto& e : estados) {
    b.impressora.Estado(e.st1);
    EXPECT_EQ(b.D().Estado(), e.estado) << e.st1;
  }
}

TEST(ICashAtivacao, RefusesAPortThatIsNotSerialAndAnEmptyVersion) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfICash);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "A impressora: ICash requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));
  BancadaICash b;
  b.impressora.Registrador("089", "");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), "Erro inicializando a impressora ICash");
  EXPECT_FALSE(b.ecf.Ativo());
}

TEST(ICashTabelas, RatesAndTheirTaxCodes) {
  BancadaICash b;
  b.Ativar();
  auto& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0]->Indice, "T01");
  EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18.00);
  EXPECT_DOUBLE_EQ(a[0]->Total, 123.45);
  EXPECT_EQ(a[1]->Indice, "S02");
  EXPECT_EQ(a[1]->Tipo(), 'S');
  const struct {
    std::string entrada, saida;
    bool achada;
  } taxas[] = {{"F", "F1     ", false}, {"I", "I1     ", false}, {"N", "N1     ", false},
               {"T1", "T18,00%", true},  {"TT01", "T18,00%", true}, {"S2", "S05,00%", true}};
  for (const auto& t : taxas) {
    std::string s = t.entrada;
    EXPECT_EQ(b.D().AchaICMSAliquota(s) != nullptr, t.achada) << t.entrada;
    EXPECT_EQ(s, t.saida) << t.entrada;
  }
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaAliquota(18); }),
            "ECF ICash só permite programação de Aliquotas em Estado de Intervenção técnica.");
}

TEST(ICashDocumentos, ItemObservationConsumerAndCashFields) {
  BancadaICash b;
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().VendeItem("1", "ARROZ", "T18,00%", 1, 2.50);
  b.D().VendeItem("2", "FEIJAO", "T18,00%", 1, 1.234);
  b.D().VendeItem("3", "CAFE", "T18,00%", 2, 10.00, 10, "UN", "%", "D");
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], "21" "1             " "ARROZ" + std::string(23, ' ') + "0001000" "   " "00000250" "2" "T18,00%");
  EXPECT_EQ(c[1].substr(54, 9), "000012343");
  EXPECT_EQ(c[3], "26" "1" "1000" "000000000000" "003");
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "T18,00%", 9999.5, 1); }),
            "Quantidade deve ser inferior a 9999.");

  // Six lines of observation go in two blocks of four lines.
  b.D().Colunas = 10;
  const std::string obs = "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEEEEEEEEFFFFFFFFFF";
  const std::string l = std::string(38, ' ');
  EXPECT_EQ(b.D().BlocoObservacao(obs, false),
            "0AAAAAAAAAA" + l + "0BBBBBBBBBB" + l + "0CCCCCCCCCC" + l + "0DDDDDDDDDD" + l);
  EXPECT_EQ(b.D().BlocoObservacao(obs, true),
            "0EEEEEEEEEE" + l + "0FFFFFFFFFF" + l + "0" + std::string(48, ' ') + "0" + std::string(48, ' '));
  EXPECT_EQ(b.D().BlocoObservacao("", false), "");

  b.impressora.EsquecerComandos();
  b.D().PulaLinhas(150);
  EXPECT_EQ(b.impressora.Comandos().back(), "4499");

  // A CPF in the consumer identification; a discount at subtotal in cents.
  b.D().Consumidor().AtribuiConsumidor("123.456.789-01", "JOSE", "RUA A");
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom();
  EXPECT_TRUE(b.impressora.Comandos().empty());
  b.D().SubtotalizaCupom(-1.5);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"27" "2" "0000" "000000000150"}));
  b.D().EfetuaPagamento("01", 100);
  b.impressora.EsquecerComandos();
  b.D().FechaCupom();
  const auto f = b.impressora.Comandos();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], "2C" "JOSE" + std::string(26, ' ') + "RUA A" + std::string(74, ' ') + std::string(18, ' ') +
                      "123.456.789-01");
  EXPECT_EQ(f[1], "17");

  // The supply described as "suprimento " uses the receipt type "FUNDO DE CAIXA".
  b.impressora.EsquecerComandos();
  b.D().Suprimento(50, "", " suprimento ", "DINHEIRO");
  EXPECT_EQ(b.impressora.Comandos().back(), "41" "01" "01" "0000000005000");
  EXPECT_EQ(ExceptionMessage([&] { b.D().Sangria(5, "", "RETIRADA", "DINHEIRO"); }),
            "Não existe nenhum Comprovante Não Fiscal cadastrado como: \"RETIRADA\"");
}

TEST(ICashReducaoZ, TheClockAdjustment) {
  const TDateTime relogio = rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(10, 30, 0, 0);
  const double s = 1.0 / 86400;
  const struct {
    TDateTime pedido;
    std::string comando;
  } casos[] = {{0, "7200"}, {relogio + 8 * s, "7205"}, {relogio + 3 * s, "7203"}, {relogio - 2 * s, "7212"},
               {relogio, "7200"}};
  for (const auto& c : casos) {
    BancadaICash b;
    b.Ativar();
    b.D().ReducaoZ(c.pedido);
    EXPECT_EQ(b.impressora.Comandos().back(), c.comando);
  }
}

TEST(ICashComponente, ACouponThroughTheComponent) {
  BancadaICash b;
  b.Ativar();
  b.ecf.AbreCupom();
  b.ecf.VendeItem("7891234", "CAFE", "18", 1, 12.50);
  EXPECT_EQ(b.impressora.St1(), 50);
  b.ecf.SubtotalizaCupom();
  b.ecf.EfetuaPagamento("01", 12.50);
  b.ecf.FechaCupom();
  EXPECT_EQ(b.impressora.St1(), 48);
  b.ecf.Desativar();
  EXPECT_FALSE(b.D().Device()->Ativo());
}

}  // namespace
}  // namespace orvo::ecf
