// ecf/urano/orvo_ecf_urano_test.cpp — the Urano driver against an Urano printer on a
// pseudo-terminal: frames and fixed-length replies, status characters and their texts, the state
// and registers with the traffic the printer saw, item, discount, subtotal, payment and report
// fields, and the cancel of an open report. Expected bytes are written out here from the
// printer's protocol.
#include "ecf/urano/orvo_ecf_urano.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/urano/urano_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaUrano;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

TEST(UranoQuadro, CommandsGoBehindEscF) {
  const struct {
    std::string comando, quadro;
  } casos[] = {
      {"2427XXXXX", "\x1B" "f2427XXXXX"},
      {"23XXXXX", "\x1B" "f23XXXXX"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFUrano::MontaFrame(c.comando), c.quadro) << c.comando;

  // A register read waits for its status and 21 data characters.
  BancadaUrano b;
  b.Ativar();
  b.impressora.Registrador("27", "15/12/26 ABCDEFGHIJKLM");
  EXPECT_EQ(b.D().RetornaInfoECF("27"), "15/12/26 ABCDEFGHIJKL");
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"2427XXXXX"}));
  EXPECT_EQ(b.D().BytesResp(), 0);
}

TEST(UranoRespostas, StatusCharactersAndTheirTexts) {
  const std::string erro = "Erro retornado pela Impressora: Urano\n\n";
  const struct {
    const char* nome;
    std::string resposta;
    std::string mensagem;  // empty: success
  } casos[] = {
      {"sucesso", "!", ""},
      {"inexistente", "8", erro + "Comando inexistente"},
      {"fora da tabela", "&", erro + "Erro retornado pelo ECF: 38"},
      {"aspas", "\"", erro + "Cancelamento inválido"},
      {"crase", "`", erro + "Limite de autenticação alcançado"},
      {"desconto", "=", erro + "Desconto Inválido"},
  };
  for (const auto& c : casos) {
    BancadaUrano b;
    b.Ativar();
    b.impressora.Resposta("19", c.resposta);
    if (c.mensagem.empty()) {
      EXPECT_NO_THROW(b.D().AbreGaveta()) << c.nome;
    } else {
      EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), c.mensagem) << c.nome;
    }
    EXPECT_EQ(b.D().BytesResp(), 0) << c.nome;
  }

  BancadaUrano b;
  b.Ativar();
  // The state request is answered without status: its reply comes back unchanged.
  b.impressora.Resposta("23", "8");
  EXPECT_EQ(b.D().EnviaComando("23XXXXX"), "8");
  // Paper out goes to the out-of-paper treatment.
  b.impressora.Resposta("19", "W");
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), "FIM DE PAPEL");
  // A reply of open length that brings nothing.
  b.impressora.Resposta("16", "");
  rtl::TStringList linhas;
  EXPECT_EQ(ExceptionMessage([&] {
              b.D().LeituraMemoriaFiscalSerial(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 15), linhas);
            }),
            erro + "Nenhuma resposta do ECF");
  EXPECT_EQ(b.D().BytesResp(), 0);
}

TEST(UranoAtivacao, RefusesAPortThatIsNotSerial) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfUrano);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "A impressora: Urano requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));

  BancadaUrano b;
  b.impressora.Registrador("97", "");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), "Erro inicializando a impressora Urano");
  EXPECT_FALSE(b.ecf.Ativo());
}

TEST(UranoEstado, TheStateCharacterAndThePaperSensor) {
  const struct {
    char c;
    TOrvoECFEstado esperado;
  } casos[] = {{'2', devices::estRequerZ},     {'v', devices::estLivre},     {'w', devices::estVenda},
               {'x', devices::estPagamento},   {'y', devices::estPagamento}, {'|', devices::estBloqueada},
               {'}', devices::estRelatorio},   {'~', devices::estRelatorio}, {'\x7F', devices::estRelatorio},
               {'1', devices::estDesconhecido}};
  BancadaUrano b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.EstadoChar(c.c);
    b.impressora.EsquecerComandos();
    EXPECT_EQ(b.D().Estado(), c.esperado) << c.c;
    EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"23XXXXX"})) << c.c;
  }
  for (char papel : {'0', '1'}) {
    b.impressora.Papel(papel);
    EXPECT_EQ(b.D().PoucoPapel(), papel == '1');
  }
  // Another answer of the paper sensor is no answer: never plenty of paper.
  b.impressora.Papel('?');
  EXPECT_EQ(ExceptionMessage([&] { b.D().PoucoPapel(); }), RespostaIlegivelEsperada("PoucoPapel", "?"));
  BancadaUrano inativa;
  EXPECT_EQ(inativa.D().Estado(), devices::estNaoInicializada);
  EXPECT_TRUE(inativa.impressora.Comandos().empty());
}

TEST(UranoRegistradores, RegistersTablesAndRateCodes) {
  BancadaUrano b;
  b.Ativar();
  EXPECT_EQ(b.D().NumVersao(), "URANO 1.05");
  EXPECT_EQ(b.D().NumCupom(), "000321");
  EXPECT_EQ(b.D().NumECF(), "0003");
  EXPECT_EQ(b.D().NumCRZ(), "0011");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHora()), "15/12/2026 10:30:45");
  EXPECT_DOUBLE_EQ(b.D().Subtotal(), 25.5);
  // The gross sales may be negative.
  EXPECT_DOUBLE_EQ(b.D().VendaBruta(), -50);

  b.impressora.EsquecerComandos();
  b.D().CarregaAliquotas();
  EXPECT_EQ(b.impressora.Comandos().size(), 7u);
  TOrvoECFAliquotas& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0]->Indice, "00");
  EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18);
  // The service rate carries its type letter in the register: read once, rate and type both.
  EXPECT_EQ(a[1]->Indice, "02");
  EXPECT_DOUBLE_EQ(a[1]->Aliquota, 5);
  EXPECT_EQ(a[0]->Tipo(), 'T');
  EXPECT_EQ(a[1]->Tipo(), 'S');

  const struct {
    const char* texto;
    const char* reescrito;
    bool achada;
  } casos[] = {{"F", "16", false}, {"I", "17", false}, {"N", "18", false}, {"T2", "02", true}};
  for (const auto& c : casos) {
    std::string t = c.texto;
    EXPECT_EQ(b.D().AchaICMSAliquota(t) != nullptr, c.achada) << c.texto;
    EXPECT_EQ(t, c.reescrito) << c.texto;
  }

  b.D().CarregaFormasPagamento();
  ASSERT_EQ(b.D().FormasPagamento().Count(), 2);
  EXPECT_EQ(b.D().FormasPagamento()[1]->Descricao, "CARTAO");
  b.D().CarregaComprovantesNaoFiscais();
  ASSERT_EQ(b.D().ComprovantesNaoFiscais().Count(), 1);

  // The printer's tables are not programmed: nothing is sent.
  b.impressora.EsquecerComandos();
  std::string descricao = "VALE";
  b.D().ProgramaFormaPagamento(descricao);
  b.D().ProgramaComprovanteNaoFiscal(descricao);
  b.D().MudaHorarioVerao();
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

// A part of the printer's clock that is no number is the named error.
TEST(UranoRespostaIlegivel, AGarbledClockPartIsTheNamedError) {
  const struct {
    const char* registrador;
    const char* valor;
    std::string erro;
  } casos[] = {
      {"27", "15/1a/26", "Mes com conteúdo inválido: \"1a\""},
      {"27", "15/12/-6", "Ano com conteúdo inválido: \"-6\""},
      {"28", "10:3 :45", "Minuto com conteúdo inválido: \"3 \""},
  };
  for (const auto& c : casos) {
    BancadaUrano b;
    b.Ativar();
    b.impressora.Registrador(c.registrador, c.valor);
    EXPECT_EQ(ExceptionMessage([&] { b.D().DataHora(); }), "Resposta da impressora ilegível: Campo " + c.erro)
        << c.valor;
  }
}

TEST(UranoCupom, ItemFields) {
  const std::string descricao = "CAFE" + std::string(62, ' ');
  const struct {
    double qtd, preco, desconto;
    std::vector<std::string> esperados;
  } casos[] = {
      {2, 1.5, 0, {"01" "7891000100103" + descricao + "0000002" "000000150" "00" "UN" "0" "XXXXX"}},
      {1.5, 2.345, 0, {"01" "7891000100103" + descricao + "001,500" "000002345" "00" "UN" "2" "XXXXX"}},
      {2, 10, 10,
       {"01" "7891000100103" + descricao + "0000002" "000001000" "00" "UN" "0" "XXXXX",
        "030" "Desconto Aplicado" + std::string(9, ' ') + "00000000200" "XXXXX"}},
  };
  for (const auto& c : casos) {
    BancadaUrano b;
    b.Ativar();
    b.D().AbreCupom();
    b.impressora.EsquecerComandos();
    b.D().VendeItem("7891000100103", "CAFE", "00", c.qtd, c.preco, c.desconto, "UN");
    EXPECT_EQ(b.impressora.Comandos(), c.esperados) << c.qtd;
  }
  BancadaUrano b;
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  // A fractional quantity of a thousand or more does not fit its field: refused, nothing sent.
  EXPECT_THROW(b.D().VendeItem("1", "X", "00", 1000.5, 1), EOrvoECFCMDInvalido);
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "00", 10000, 1); }), "Quantidade deve ser inferior a 9999.");
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "00", 1, 1, 1, "", "%", "A"); }),
            "ECF Urano não permite Acréscimo por Item");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(UranoCupom, SubtotalPaymentsAndTheirTotal) {
  BancadaUrano b;
  b.Ativar();
  b.D().AbreCupom();
  b.D().VendeItem("1", "CAFE", "00", 1, 20);
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(0);
  EXPECT_TRUE(b.impressora.Comandos().empty());
  b.D().SubtotalizaCupom(-1.23);
  b.D().EfetuaPagamento("00", 10);
  b.D().EfetuaPagamento("01", 5.5, "CARTAO", true);
  EXPECT_EQ(b.impressora.Comandos(),
            (std::vector<std::string>{"100" + std::string(10, ' ') + "0000000123XXXXX",
                                      "0400" + std::string(17, ' ') + "00000001000" "0" "XXXXX",
                                      "0401" "CARTAO" + std::string(11, ' ') + "00000000550" "1" "XXXXX"}));
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 15.5);
  b.D().Operador = "ANA";
  b.D().FechaCupom();
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0);
  EXPECT_EQ(b.impressora.Comandos().back(), "050ANA     XXXXX");
}

TEST(UranoRelatorio, LinesGoInBlocksOfTenFilledWithNul) {
  BancadaUrano b;
  b.Ativar();
  std::string texto;
  for (int i = 1; i <= 12; ++i) texto += (i > 1 ? "\n" : "") + ("LINHA " + std::to_string(i));
  b.D().LinhaRelatorioGerencial(texto);
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 2u);
  const int colunas = b.D().Colunas;
  EXPECT_EQ(c[0].size(), 2u + 480 + 5);
  EXPECT_EQ(c[0].substr(2, static_cast<size_t>(colunas)), "LINHA 1" + std::string(static_cast<size_t>(colunas) - 7, ' '));
  const std::string segundo =
      "LINHA 11" + std::string(static_cast<size_t>(colunas) - 8, ' ') + "LINHA 12" +
      std::string(static_cast<size_t>(colunas) - 8, ' ');
  EXPECT_EQ(c[1], "06" + segundo + std::string(480 - segundo.size(), '\0') + "XXXXX");

  // With the report open, cancelling only closes the report.
  b.impressora.EsquecerComandos();
  b.D().Operador = "ANA";
  b.D().CancelaCupom();
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"23XXXXX", "23XXXXX", "12ANA     XXXXX"}));
}

}  // namespace
}  // namespace orvo::ecf
