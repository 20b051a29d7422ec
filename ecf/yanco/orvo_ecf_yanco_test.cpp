// ecf/yanco/orvo_ecf_yanco_test.cpp — the Yanco driver against a Yanco printer on a
// pseudo-terminal: frames and their sum, the acknowledgement with the retry prompt, status codes
// and their texts, activation by echo, registers, item, discount and payment fields, and the
// amount paid kept across a restart. Expected bytes are written out here from the printer's
// protocol.
#include "ecf/yanco/orvo_ecf_yanco.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/yanco/yanco_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaYanco;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraYanco;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

struct BancadaY : BancadaYanco {
  TempDir pasta;
  BancadaY() { D().PastaDados = pasta.path().string(); }
};

TEST(YancoQuadro, FrameSumAndSequence) {
  const struct {
    std::string comando;
    int seqAntes;
    std::string quadro;
    int seqDepois;
  } casos[] = {
      {"31", 11, std::string("\x02" "0012" "31" "\x03\x01\x2C"), 12},
      {"25", 0, std::string("\x02" "0001" "25" "\x03\x01\x2D"), 1},
      {"25", 9999, std::string("\x02" "0001" "25" "\x03\x01\x2D"), 1},
      {"", 40, "", 40},
  };
  for (const auto& c : casos) {
    int seq = c.seqAntes;
    EXPECT_EQ(HexaECF(TOrvoECFYanco::EmoldurarComando(c.comando, seq)), HexaECF(c.quadro)) << c.comando;
    EXPECT_EQ(seq, c.seqDepois);
  }
}

TEST(YancoAck, NoAckNakOrAnotherByteAskTheOperator) {
  const struct {
    ImpressoraYanco::Falha falha;
    std::string mensagem;
  } casos[] = {
      {ImpressoraYanco::Falha::SemAck, "Impressora Yanco não responde (ACK = 0)"},
      {ImpressoraYanco::Falha::Nak, "Impressora Yanco não reconheceu o Comando"},
      {ImpressoraYanco::Falha::Outro, "Erro. Resposta da Impressora Yanco inválida"},
  };
  for (const auto& c : casos) {
    for (bool repetir : {false, true}) {
      BancadaY b;
      b.Ativar();
      std::vector<std::string> perguntas;
      b.D().OnMsgRetentar = [&](const std::string& m, const std::string& s, bool& r) {
        perguntas.push_back(s + "|" + m);
        r = repetir;
      };
      b.impressora.Injetar(c.falha);
      if (repetir) {
        EXPECT_NO_THROW(b.D().AbreGaveta()) << c.mensagem;
        EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"26", "26"}));
      } else {
        EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), c.mensagem);
      }
      ASSERT_EQ(perguntas.size(), 1u) << c.mensagem;
      EXPECT_EQ(perguntas[0], "LerACK|" + c.mensagem +
                                  "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\n"
                                  "experimente desligar a impressora durante 5 seg,\r\n"
                                  "liga-la novamente, e repetir a operação...");
    }
  }
}

TEST(YancoRespostas, StatusCodesAndTheirTexts) {
  const std::string erro = "Erro retornado pela Impressora: Yanco\n\n";
  const struct {
    const char* nome;
    std::string dados;
    std::string mensagem;
  } casos[] = {
      {"sem erro", "00", ""},
      {"reducao", "50", erro + "Necessita Redução Z"},
      {"fora da tabela", "99", erro + "Erro Código (99)"},
      {"papel", "10", "FIM DE PAPEL"},
      {"dados longos", "500", ""},
  };
  for (const auto& c : casos) {
    BancadaY b;
    b.Ativar();
    b.impressora.Resposta("26", c.dados);
    EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), c.mensagem) << c.nome;
  }
  BancadaY b;
  b.Ativar();
  b.impressora.Injetar(ImpressoraYanco::Falha::Cabecalho);
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreGaveta(); }), erro + "Retorno da Impressora inválido.");
}

TEST(YancoAtivacao, TheEchoAndTheSerialPort) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfYanco);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "Esse modelo de impressora requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));

  BancadaY b;
  b.impressora.Eco("ORV0");
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.Ativar(); }), "Erro inicializando a impressora Yanco");
  EXPECT_FALSE(b.ecf.Ativo());
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"1FORVO"}));
}

TEST(YancoRegistradores, RegistersStateAndTables) {
  BancadaY b;
  b.Ativar();
  EXPECT_EQ(b.D().DataHora(), rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(10, 30, 0, 0));
  EXPECT_FALSE(b.D().HorarioVerao());
  EXPECT_EQ(b.D().NumCupom(), "000321");
  EXPECT_EQ(b.D().CNPJ(), "12345678000195");
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 12345.67);
  EXPECT_EQ(b.D().DataMovimento(), rtl::EncodeDate(2026, 12, 15));
  EXPECT_EQ(b.D().Estado(), devices::estLivre);
  b.impressora.Status25("003 0 0 0 4");
  EXPECT_EQ(b.D().Estado(), devices::estPagamento);
  auto& a = b.D().Aliquotas();
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(a[0]->Indice, "01");
  EXPECT_DOUBLE_EQ(a[0]->Aliquota, 18.00);
  EXPECT_EQ(a[1]->Indice, "02");
  auto& f = b.D().FormasPagamento();
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f[1]->Descricao, "CARTAO");
  // The tax-code translation of this printer.
  const struct {
    std::string entrada, saida;
  } taxas[] = {{"F", "14"}, {"I", "15"}, {"N", "16"}, {"T5", "05"}, {"T18", "18"}};
  for (const auto& t : taxas) {
    std::string s = t.entrada;
    EXPECT_EQ(b.D().AchaICMSAliquota(s), nullptr);
    EXPECT_EQ(s, t.saida);
  }
}

// A part of the clock or of the day's date that is no number is the named error, never 0 (a
// garbled year read as 0 would date the day in 2000); an impossible time is no time either.
TEST(YancoRespostaIlegivel, AGarbledDateOrTimePartIsTheNamedError) {
  const std::string kIlegivel = "Resposta da impressora ilegível: Campo ";
  const struct {
    const char* nome;
    const char* registrador;
    const char* valor;
    bool movimento;
    std::string erro;
  } casos[] = {
      {"year", "34071", "15/12/2x", false, kIlegivel + "Ano com conteúdo inválido: \"2x\""},
      {"blank month", "34071", "15/  /26", false, kIlegivel + "Mes com conteúdo inválido: \"\""},
      {"hour", "34070", "1O:30N", false, kIlegivel + "Hora com conteúdo inválido: \"1O\""},
      {"minute", "34070", "10:-3N", false, kIlegivel + "Minuto com conteúdo inválido: \"-3\""},
      {"impossible time", "34070", "25:30N", false, "'25:30N' is not a valid time"},
      {"day of the movement", "", "002 0 0 0 0" "                                 " "1X1226", true,
       kIlegivel + "DiaMovimento com conteúdo inválido: \"1X\""},
  };
  for (const auto& c : casos) {
    BancadaY b;
    b.Ativar();
    if (c.movimento)
      b.impressora.Status25(c.valor);
    else
      b.impressora.Registrador(c.registrador, c.valor);
    EXPECT_EQ(ExceptionMessage([&] { c.movimento ? b.D().DataMovimento() : b.D().DataHora(); }), c.erro) << c.nome;
  }
}

// The drawer ("0" open) and paper ("1" low) flags of the status read "0" or "1" alone: another
// character, or a status too short to hold the flag, is the unreadable-answer error naming it.
TEST(YancoRespostaIlegivel, AStatusFlagThatIsNeitherIsTheNamedError) {
  const std::string resto = std::string(33, ' ') + "151226";
  const struct {
    std::string status;
    bool gaveta, papel;
    const char* campo;  // the flag that does not read; nullptr: both read
    const char* texto;
  } casos[] = {
      {"002 0 1 0 0" + resto, false, false, nullptr, ""},
      {"002 0 1 1 0" + resto, false, true, nullptr, ""},
      {"002 0 0 0 0" + resto, true, false, nullptr, ""},
      {"002 0 x 0 0" + resto, false, false, "GavetaAberta", "x"},
      {"002 0 1 ? 0" + resto, false, false, "PoucoPapel", "?"},
      {"002 0", false, false, "GavetaAberta", ""},
  };
  for (const auto& c : casos) {
    BancadaYanco b;
    b.Ativar();
    b.impressora.Status25(c.status);
    bool gaveta = false, papel = false;
    const std::string erro = ExceptionMessage([&] {
      gaveta = b.D().GavetaAberta();
      papel = b.D().PoucoPapel();
    });
    EXPECT_EQ(erro, c.campo ? RespostaIlegivelEsperada(c.campo, c.texto) : std::string()) << c.status;
    if (!c.campo) {
      EXPECT_EQ(gaveta, c.gaveta) << c.status;
      EXPECT_EQ(papel, c.papel) << c.status;
    }
  }
}

TEST(YancoDocumentos, ItemDiscountAndPaymentFields) {
  const struct {
    const char* nome;
    std::string descricao;
    double qtd, preco, valor;
    std::string tipo, da;
    std::vector<std::string> esperado;
  } casos[] = {
      {"sem desconto", "ARROZ", 1.5, 2.00, 0, "%", "D",
       {"14" "0000000000001" "001 ARROZ                     " "000002000" "0001500" "000000003000" "01" "0"}},
      {"desconto percentual", "ARROZ", 1, 2.00, 10, "%", "D",
       {"14" "0000000000001" "001 ARROZ                     " "000002000" "0001000" "000000002000" "01" "0",
        "18" "000000000000" "1000" "1"}},
      {"acrescimo em valor", "ARROZ", 1, 2.00, 2.5, "$", "A",
       {"14" "0000000000001" "001 ARROZ                     " "000002000" "0001000" "000000002000" "01" "0",
        "18" "000000002500" "0000" "2"}},
  };
  for (const auto& c : casos) {
    BancadaY b;
    b.Ativar();
    b.D().AbreCupom();
    b.impressora.EsquecerComandos();
    b.D().VendeItem("0000000000001", c.descricao, "01", c.qtd, c.preco, c.valor, "UN", c.tipo, c.da);
    EXPECT_EQ(b.impressora.Comandos(), c.esperado) << c.nome;
  }
  BancadaY b;
  b.Ativar();
  b.D().AbreCupom();
  for (int i = 1; i <= 11; ++i) b.D().VendeItem("1", "X", "01", 1, 1);
  b.impressora.EsquecerComandos();
  b.D().VendeItem("1", std::string(40, 'D'), "01", 9999, 0.01);
  EXPECT_EQ(b.impressora.Comandos()[0].substr(15, 30), "012 " + std::string(26, 'D'));
  EXPECT_EQ(b.impressora.Comandos()[0].substr(54, 7), "9999000");
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "01", 9999.001, 1); }),
            "Quantidade deve ser inferior a 9999.");
  b.impressora.EsquecerComandos();
  b.D().SubtotalizaCupom(-1.00);
  b.D().SubtotalizaCupom(-5.00);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"1B" "0000000001000" "0000" "0"}));
  b.D().EfetuaPagamento("01", 30.00);
  EXPECT_EQ(b.impressora.Comandos().back(), "1501" "0000000030000");
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 30.00);
  // The amount paid survives a restart of the driver, in the data folder.
  b.ecf.Desativar();
  b.D().AcumularTotalPago(0);
  {
    rtl::TMemIniFile ini((b.pasta / "OrvoECFYanco.ini").string());
    ini.WriteFloat("Variaveis", "TotalPago", 12.5);
    ini.UpdateFile();
  }
  b.ecf.Ativar();
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 12.5);
  EXPECT_FALSE(ExceptionMessage([&] { b.D().CancelaImpressaoCheque(); }).empty());
}

TEST(YancoComponente, ACouponThroughTheComponent) {
  BancadaY b;
  b.Ativar();
  b.ecf.AbreCupom();
  b.ecf.VendeItem("7891234", "CAFE", "18", 1, 12.50);
  EXPECT_TRUE(b.impressora.CupomAberto());
  b.ecf.SubtotalizaCupom();
  b.ecf.EfetuaPagamento("01", 12.50);
  b.ecf.FechaCupom();
  EXPECT_FALSE(b.impressora.CupomAberto());
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0);
  b.ecf.Desativar();
  EXPECT_FALSE(b.D().Device()->Ativo());
}

}  // namespace
}  // namespace orvo::ecf
