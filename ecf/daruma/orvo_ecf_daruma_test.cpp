// ecf/daruma/orvo_ecf_daruma_test.cpp — the Daruma driver against a Daruma printer of each
// command family on a pseudo-terminal: frames and replies, model detection, errors and busy
// retries, information registers, state and counters. The expected bytes are written out here
// from the printers' protocol.
#include "ecf/daruma/orvo_ecf_daruma.h"

#include <gtest/gtest.h>

#include <optional>

#include "ecf/daruma/daruma_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDaruma;
using orvo::ecf::testing::BytesDaruma;
using orvo::ecf::testing::HexaDaruma;
using orvo::ecf::testing::FamiliaDaruma;
using orvo::ecf::testing::ImpressoraDaruma;
using orvo::testing::ExceptionMessage;

// ---- Frame and reply ----

TEST(DarumaQuadro, FramesAndRepliesFollowTheProtocol) {
  const struct {
    std::string comando, quadro;
  } quadros[] = {
      {BytesDaruma({0x1C, 0x46, 0x31}), BytesDaruma({0x1C, 0x46, 0x31, 0x6B})},
      {BytesDaruma({0x1C, 0x43, 0x20}), BytesDaruma({0x1C, 0x43, 0x20, 0x7F})},
      // The check byte is FS: a NUL follows it.
      {BytesDaruma({0x1C, 0x41, 0x41}), BytesDaruma({0x1C, 0x41, 0x41, 0x1C, 0x00})},
      {BytesDaruma({0x1C, 0x07}), BytesDaruma({0x1C, 0x07, 0x1B, 0x00})},
      // GS 06 gets its check byte, never the NUL.
      {BytesDaruma({0x1D, 0x06}), BytesDaruma({0x1D, 0x06, 0x1B})},
      {BytesDaruma({0x1B, 0xC3}), BytesDaruma({0x1B, 0xC3, 0x0D})},
      {BytesDaruma({0x1D, 0xFF}), BytesDaruma({0x1D, 0xFF, 0x0D})},
      {"", ""},
  };
  for (const auto& q : quadros)
    EXPECT_EQ(HexaDaruma(TOrvoECFDaruma::MontaFrame(q.comando)), HexaDaruma(q.quadro)) << HexaDaruma(q.comando);

  const struct {
    std::string recebido, resposta;
  } respostas[] = {
      {"::E04\r", ":E04\r"},
      {"xx:10043\r", ":10043\r"},
      {":::00000000\r\n", ":00000000\r\n"},
      {":E05", ""},          // no CR yet: still incomplete
      {"\r:E05", ""},        // the only CR comes before the colon
      {"sem resposta\r", ""},
      {"", ""},
  };
  for (const auto& r : respostas)
    EXPECT_EQ(HexaDaruma(TOrvoECFDaruma::ExtraiResposta(r.recebido)), HexaDaruma(r.resposta)) << HexaDaruma(r.recebido);
}

TEST(DarumaQuadro, AReplyWithoutCarriageReturnKeepsTheReadGoing) {
  TOrvoECF ecf;
  RegistrarModelosECF();
  ecf.SetModelo(ecfDaruma);
  TDateTime limite = 0;
  std::string parcial = ":00000000";
  EXPECT_FALSE(ecf.ECF().VerificaFimLeitura(parcial, limite));
  std::string completa = ":00000000\r";
  EXPECT_TRUE(ecf.ECF().VerificaFimLeitura(completa, limite));
}

TEST(DarumaQuadro, PrintControlSequencesAreRemovedFromTextsReadBack) {
  TOrvoECF ecf;
  RegistrarModelosECF();
  ecf.SetModelo(ecfDaruma);
  auto& d = dynamic_cast<TOrvoECFDaruma&>(ecf.ECF());
  // ESC '@' 18 goes before ESC '@', so no 18 is left behind.
  EXPECT_EQ(d.RemoveComandosImpressao(BytesDaruma({0x1B, 0x40, 0x18}) + "A" + BytesDaruma({0x1B, 'W', '1'}) + "B" +
                                      BytesDaruma({0x1B, 'E', 0}) + "C" + BytesDaruma({0x0E, 0x1B, 0x40})),
            "ABC");
  EXPECT_EQ(d.PaginaDeCodigo, 28591);
  EXPECT_EQ(d.RFDID, "DR");
  EXPECT_EQ(d.ModeloStr(), "Daruma");
}

// ---- Model detection ----

TEST(DarumaDeteccao, TheFamilyAndModelComeFromRegister82OrTheOlderQuery) {
  const struct {
    FamiliaDaruma familia;
    const char* registro82;  // nullptr: the printer stays silent to it
    const char* respostaC3;
    bool mfd;
    const char* versao;
    TOrvoModelosDaruma modelo;
    const char* nome;
  } casos[] = {
      {FamiliaDaruma::MFD, "010063", nullptr, true, "010300", fsMACH1, "MACH1"},
      {FamiliaDaruma::MFD, "010053", nullptr, true, "010300", fs600, "FS-600"},
      // An unknown code leaves the name empty: the model's name is then the printer's register 81.
      {FamiliaDaruma::MFD, "019999", nullptr, true, "010300", fsIndefinido, "ECF DARUMA"},
      {FamiliaDaruma::MFD, nullptr, "10043", false, "345", fs345, "FS-345"},
      {FamiliaDaruma::FS345, nullptr, "10043", false, "345", fs345, "FS-345"},
      {FamiliaDaruma::FS345, nullptr, "10033", false, "315", fs315, "FS-315"},
      {FamiliaDaruma::FS345, nullptr, "10051", false, "1005", fsIndefinido, ""},
      {FamiliaDaruma::FS2000, nullptr, "10004", false, "2000", fs2000, "FS-2000"},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    if (c.registro82)
      b.impressora.Registrador(82, c.registro82);
    else
      b.impressora.SilencioAoRegistrador82(true);
    if (c.respostaC3) b.impressora.Resposta(BytesDaruma({0x1B, 0xC3}), c.respostaC3);
    bool perguntou = false;
    b.ecf.SetOnMsgRetentar([&](const std::string&, const std::string&, bool& r) {
      perguntou = true;
      r = false;
    });
    b.ecf.SetTimeOut(4);
    b.Ativar();
    EXPECT_EQ(b.D().MFD, c.mfd) << c.versao;
    EXPECT_EQ(b.D().Termica, c.mfd) << c.versao;
    EXPECT_EQ(b.D().NumVersao(), c.versao);
    EXPECT_EQ(b.D().ModeloDaruma(), c.modelo) << c.versao;
    EXPECT_EQ(b.D().SubModeloECF(), c.nome) << c.versao;
    EXPECT_FALSE(perguntou) << c.versao;
    EXPECT_TRUE(b.D().Retentar) << c.versao;
    EXPECT_EQ(b.ecf.TimeOut(), 4) << c.versao;
  }
}

TEST(DarumaDeteccao, Register139GivesTheDecimalsWhenItHoldsNumbers) {
  const struct {
    const char* registro;
    int qtd, preco;
  } casos[] = {{"32", 3, 2}, {"23", 2, 3}, {"2 ", 2, 2}, {"  ", 3, 2}};
  for (const auto& c : casos) {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.impressora.Registrador(139, c.registro);
    b.Ativar();
    EXPECT_EQ(b.D().DecimaisQtd(), c.qtd) << c.registro;
    EXPECT_EQ(b.D().DecimaisPreco(), c.preco) << c.registro;
    // The decimals are the printer's: setting them does nothing.
    b.D().SetDecimaisQtd(0);
    EXPECT_EQ(b.D().DecimaisQtd(), c.qtd);
  }
  // A digit that is no digit is no default: quantities would be sent on a guessed scale.
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.impressora.Registrador(139, "X1");
  EXPECT_EQ(ExceptionMessage([&] { b.Ativar(); }),
            "Resposta da impressora ilegível: Campo DecimaisQtd com conteúdo inválido: \"X\"");
  EXPECT_FALSE(b.D().Ativo());
}

TEST(DarumaDeteccao, AFailedIdentificationLeavesThePrinterInactive) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  // The state query passes without the state (the family is not known yet); the older
  // identification query is refused.
  b.impressora.Falhas({{0, 0, 0}, {16, 0, 0}});
  EXPECT_EQ(ExceptionMessage([&] { b.Ativar(); }),
            "Erro retornado pela Impressora: Daruma\r\n\r\nErro de sintaxe no comando");
  EXPECT_FALSE(b.D().Ativo());
}

// ---- Errors and retries ----

using Falha = ImpressoraDaruma::Falha;

TEST(DarumaErros, RepliesWithErrorsRaiseTheirMessagesOrGiveNotices) {
  const std::string comandoMFD = BytesDaruma({0x1C, 0x46, 0x31});
  const struct {
    FamiliaDaruma familia;
    Falha falha;
    const char* mensagem;  // "" : no exception
    bool poucoPapel, semPapel;
  } casos[] = {
      {FamiliaDaruma::FS345, {4, 0, 0}, "Erro retornado pela Impressora: Daruma\r\n\r\nErro no relógio interno", false,
       false},
      {FamiliaDaruma::MFD, {4, 0, 0}, "Erro retornado pela Impressora: Daruma\r\n\r\nErro no relógio interno", false,
       false},
      {FamiliaDaruma::MFD, {10, 78, 0},
       "Erro retornado pela Impressora: Daruma\r\n\r\nDocumento sendo emitido\r\nErro estendido (078 -> CF aberto)",
       false, false},
      {FamiliaDaruma::MFD, {77, 401, 0},
       "Erro retornado pela Impressora: Daruma\r\n\r\nErro retornado pelo ECF: 77\r\nErro estendido (401 -> Chave "
       "inválida)",
       false, false},
      {FamiliaDaruma::MFD, {7, 0, 0}, "Erro retornado pela Impressora: Daruma\r\n\r\nErro retornado pelo ECF: 07",
       false, false},
      {FamiliaDaruma::FS345, {21, 0, 0}, "", true, false},
      {FamiliaDaruma::MFD, {21, 0, 0}, "", true, false},
      {FamiliaDaruma::FS2000, {21, 0, 0}, "", true, false},
      {FamiliaDaruma::MFD, {0, 0, 1}, "", true, false},
      {FamiliaDaruma::MFD, {0, 0, 2}, "", false, false},
      {FamiliaDaruma::FS2000, {8, 0, 0}, "", false, false},
      {FamiliaDaruma::FS345, {50, 0, 0}, "", false, true},
      {FamiliaDaruma::MFD, {50, 0, 0}, "", false, true},
      {FamiliaDaruma::MFD, {16, 72, 0}, "", false, true},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    b.Ativar();
    int avisos = 0, semPapel = 0;
    b.ecf.ECF().OnMsgPoucoPapel = [&] { ++avisos; };
    b.ecf.ECF().OnErrorSemPapel = [&] { ++semPapel; };
    const std::string cmd = c.familia == FamiliaDaruma::MFD ? comandoMFD : BytesDaruma({0x1B, 0xC3});
    b.impressora.Falhas({c.falha});
    const std::string caso = std::to_string(c.falha.erro) + "/" + std::to_string(c.falha.estendido) + "/" +
                             std::to_string(c.falha.aviso);
    EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando(cmd); }), c.mensagem) << caso;
    EXPECT_EQ(avisos, c.poucoPapel ? 1 : 0) << caso;
    EXPECT_EQ(semPapel, c.semPapel ? 1 : 0) << caso;
    EXPECT_EQ(b.impressora.Comandos().size(), 1u) << caso;
  }
}

TEST(DarumaErros, ADoubledColonIsReadFromTheLastOne) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  b.impressora.DoisPontos();
  b.impressora.Falhas({{4, 0, 0}});
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando(BytesDaruma({0x1B, 0xC3})); }),
            "Erro retornado pela Impressora: Daruma\r\n\r\nErro no relógio interno");
  EXPECT_EQ(b.D().Erro(), 4);
}

TEST(DarumaErros, ABusyPrinterIsAskedAgainAndItsLastErrorRaisedAfterTenTries) {
  const std::string cmd = BytesDaruma({0x1C, 0x46, 0x31});
  const struct {
    std::vector<Falha> falhas;
    size_t comandos;
    bool erro;
  } casos[] = {
      {{{35, 0, 0}}, 2, false},
      {{{99, 0, 0}, {35, 0, 0}}, 3, false},
      {{{16, 0, 40}}, 2, false},
      {std::vector<Falha>(9, Falha{35, 0, 0}), 10, false},
      // The tenth busy answer: the command was never carried out.
      {std::vector<Falha>(10, Falha{35, 0, 0}), 10, true},
      // Any other error is not asked again.
      {{{16, 0, 0}}, 1, true},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Resposta(cmd, "");
    b.impressora.Falhas(c.falhas);
    const std::string erro = ExceptionMessage([&] { b.D().EnviaComando(cmd); });
    EXPECT_EQ(!erro.empty(), c.erro) << c.falhas.size() << " " << erro;
    EXPECT_EQ(b.impressora.Comandos().size(), c.comandos) << c.falhas.size();
    EXPECT_EQ(std::count(b.pausas.begin(), b.pausas.end(), 100), static_cast<long>(c.comandos - 1))
        << c.falhas.size();
  }
}

// A stop of the program in the pause before a busy printer is asked again: the command is not
// sent again and ends with the stop's error.
TEST(DarumaErros, AStopInThePauseBeforeAskingABusyPrinterAgainSendsNothingMore) {
  const std::string cmd = BytesDaruma({0x1C, 0x46, 0x31});
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Resposta(cmd, "");
  b.impressora.Falhas(std::vector<Falha>(3, Falha{35, 0, 0}));
  std::optional<orvo::testing::PedidoDeParada> parada;
  b.ecf.ECF().Dormir = [&](int32_t ms) {
    b.pausas.push_back(ms);
    if (ms == 100 && !parada) parada.emplace();
  };
  const std::string erro = ExceptionMessage([&] { b.D().EnviaComando(cmd); });
  parada.reset();
  EXPECT_EQ(erro, "Espera pela impressora Daruma interrompida: o monitor está sendo encerrado");
  EXPECT_EQ(b.impressora.Comandos().size(), 1u);
  EXPECT_EQ(std::count(b.pausas.begin(), b.pausas.end(), 100), 1);
}

TEST(DarumaErros, EveryTableGivesItsPrintersTexts) {
  const struct {
    std::string (*tabela)(int32_t);
    int32_t codigo;
    const char* texto;
  } casos[] = {
      {DescricaoErroDaruma, 4, "Erro no relógio interno"},
      {DescricaoErroDaruma, 38, "Forma de pagamento selecionada não é\u201A válida"},
      {DescricaoErroDaruma, 84, "Impressora não está respondendo"},
      {DescricaoErroDaruma, 20, ""},
      {DescricaoErroEstendidoDaruma, 1, "ECF com falha mecânica"},
      {DescricaoErroEstendidoDaruma, 72, "Fim do papel"},
      {DescricaoErroEstendidoDaruma, 184, "Parâmetro só pode ser \"A\" ou \"T\""},
      {DescricaoErroEstendidoDaruma, 305, "Comando disponível apenas em CF genérico"},
      {DescricaoErroEstendidoDaruma, 401, "Chave inválida"},
      {DescricaoErroEstendidoDaruma, 403, "Erro na codificação"},
      {DescricaoErroEstendidoDaruma, 0, "Erro não documentado"},
      {DescricaoErroEstendidoDaruma, 181, "Erro não documentado"},
      {DescricaoErroEstendidoDaruma, 250, "Erro não documentado"},
      {DescricaoErroEstendidoDaruma, 350, "Erro não documentado"},
      {DescricaoErroEstendidoDaruma, 404, "Erro não documentado"},
      {DescricaoErroEspecificoDaruma, 1, "Falha mecânica reportada pela bios"},
      {DescricaoErroEspecificoDaruma, 13, "Faltam parâmetros obrigató ios na MF"},
      {DescricaoErroEspecificoDaruma, 94, "Ítem ainda nã   foi registrado"},
      {DescricaoErroEspecificoDaruma, 206, "Inibido por comando"},
      {DescricaoErroEspecificoDaruma, 2, "Erro não catalogado!"},
      {DescricaoErroEspecificoDaruma, 207, "Erro não catalogado!"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.tabela(c.codigo), c.texto) << c.codigo;
  // Every extended code outside the unused ranges has a text of its own.
  for (int32_t i = 1; i <= 403; ++i) {
    const bool semUso = (i >= 180 && i <= 183) || (i >= 200 && i <= 300) || (i >= 306 && i <= 399);
    EXPECT_EQ(DescricaoErroEstendidoDaruma(i) == "Erro não documentado", semUso) << i;
  }
}

// ---- Information registers ----

TEST(DarumaRegistradores, RegistersAreReadWithThreeDigitsAndOutOfRangeOnesRefused) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(1, "000000012345");
  EXPECT_EQ(b.D().RetornaInfoECF("1"), "000000012345");
  EXPECT_EQ(HexaDaruma(b.impressora.Comandos().back()), HexaDaruma(BytesDaruma({0x1C, 'R', 0xC8, '0', '0', '1'})));
  b.impressora.Registrador(81, std::string("  MACH") + '\0' + "1" + '\0' + " ");
  EXPECT_EQ(b.D().RetornaInfoECF("81"), "MACH 1");
  for (const char* r : {"0", "579", "abc"}) {
    b.impressora.EsquecerComandos();
    const std::string esperado = std::string("Não existe nenhum Informação com o Registrador: ") + r + "(" +
                                 (std::string(r) == "579" ? "579" : "0") + ")";
    EXPECT_EQ(ExceptionMessage([&] { b.D().RetornaInfoECF(r); }), esperado);
    EXPECT_TRUE(b.impressora.Comandos().empty()) << r;
  }
}

TEST(DarumaRegistradores, ThreeInvalidAnswersRaiseInsteadOfPassingForTheValue) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  // A register the printer does not know: refused three times.
  EXPECT_EQ(ExceptionMessage([&] { b.D().RetornaInfoECF("300"); }),
            "Erro retornado pela Impressora: Daruma\r\n\r\nResposta inválida ao ler o Registrador: 300");
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'R', 0xC8, '3', '0', '0'})), 3);
  EXPECT_EQ(std::count(b.pausas.begin(), b.pausas.end(), 200), 2);
}

TEST(DarumaRegistradores, OtherFamiliesHaveNoRegisters) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  EXPECT_EQ(b.D().RetornaInfoECF("26"), "");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

// ---- State and counters ----

TEST(DarumaEstado, TheStateOfEachFamily) {
  const struct {
    FamiliaDaruma familia;
    std::string comando, resposta;
    int registro56, registro57;
    char status;
    TOrvoECFEstado estado;
  } casos[] = {
      {FamiliaDaruma::MFD, "", "", 0, 0, '8', devices::estBloqueada},
      {FamiliaDaruma::MFD, "", "", 0, 0, '4', devices::estRequerZ},
      {FamiliaDaruma::MFD, "", "", 0, 0, '0', devices::estLivre},
      {FamiliaDaruma::MFD, "", "", 1, 1, '0', devices::estVenda},
      {FamiliaDaruma::MFD, "", "", 1, 3, '0', devices::estPagamento},
      {FamiliaDaruma::MFD, "", "", 2, 0, '0', devices::estNaoFiscal},
      {FamiliaDaruma::MFD, "", "", 4, 0, '0', devices::estRelatorio},
      {FamiliaDaruma::FS2000, BytesDaruma({0x1B, 0xEB}), "R0000" + std::string("9") + "000100", 0, 0, '0',
       devices::estPagamento},
      {FamiliaDaruma::FS2000, BytesDaruma({0x1B, 0xEB}), "R0000" + std::string("6") + "000100", 0, 0, '0',
       devices::estDesconhecido},
      {FamiliaDaruma::FS2000, BytesDaruma({0x1B, 0xEB}), "R0000" + std::string("1") + "000100", 0, 0, '0',
       devices::estVenda},
      {FamiliaDaruma::FS345, BytesDaruma({0x1B, 0xEF}), BytesDaruma({0x1B, 0xEF}) + "0001" + "1" + "000100", 0, 0, '0',
       devices::estVenda},
      {FamiliaDaruma::FS345, BytesDaruma({0x1B, 0xEF}), BytesDaruma({0x1B, 0xEF}) + "0001" + "3" + "000100", 0, 0, '0',
       devices::estRelatorio},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    b.Ativar();
    b.impressora.Registrador(56, std::to_string(c.registro56));
    b.impressora.Registrador(57, std::to_string(c.registro57));
    b.impressora.StatusMFD(c.status);
    if (!c.comando.empty()) b.impressora.Resposta(c.comando, c.resposta);
    EXPECT_EQ(b.D().Estado(), c.estado) << c.registro56 << " " << c.status << " " << HexaDaruma(c.resposta);
  }
}

// A status answer without its digit, three times over, leaves the state unknown: an error, never
// a printer taken for blocked.
TEST(DarumaEstado, AStatusWithoutItsDigitIsAnErrorNotABlockedPrinter) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(56, "0");
  b.impressora.StatusMFD('X');
  EXPECT_EQ(ExceptionMessage([&] { b.D().Estado(); }),
            "Erro retornado pela Impressora: Daruma\r\n\r\nResposta inválida ao ler o Status da impressora");
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1D, 0x06})), 3);
}

TEST(DarumaEstado, CouponNumbersOfEachFamily) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    // A coupon in progress ('2'): the counter names the next document.
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEF}), BytesDaruma({0x1B, 0xEF}) + "0007" + "2" + "000123");
    EXPECT_EQ(b.D().NumCupom(), "000122");
    EXPECT_EQ(b.D().NumECF(), "0007");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEF}), BytesDaruma({0x1B, 0xEF}) + "0007" + "4" + "000123");
    EXPECT_EQ(b.D().NumCupom(), "000123");
  }
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(26, "004567");
    b.impressora.Registrador(27, "004560");
    EXPECT_EQ(b.D().NumCupom(), "004567");
    EXPECT_EQ(b.D().NumCOOInicial(), "004561");
  }
}

TEST(DarumaEstado, TheFS345CountersBlockIsReadOncePerDocument) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  std::string bloco = BytesDaruma({0x1B, 0xF4}) + "000101" + "000000" + "000042" + std::string(16, '0') + "0012" + "0034";
  bloco.resize(400, '0');
  bloco.replace(273 - 1, 14, "00000000001250");
  b.impressora.Resposta(BytesDaruma({0x1B, 0xF4}), bloco);
  EXPECT_EQ(b.D().NumCOOInicial(), "000101");
  EXPECT_EQ(b.D().NumGNF(), "000042");
  EXPECT_EQ(b.D().NumCRO(), "0012");
  EXPECT_EQ(b.D().NumCRZ(), "0034");
  EXPECT_DOUBLE_EQ(b.D().TotalTroco(), 12.50);
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1B, 0xF4})), 1);
}

// An FS-345 reply that is not the one of the query asked (without the query's echo after its
// colon), or one cut before its date ends, holds nothing of that query: the unreadable-answer
// error naming the field, never an empty counter, a zero total, a "free" printer, a counters
// block read from another reply's places, or no date.
TEST(DarumaRespostaIlegivel, AnFS345ReplyWithoutItsQuerysMarkIsTheNamedError) {
  using Ler = std::function<void(TOrvoECFDaruma&)>;
  const struct {
    int consulta;  // the ESC query's byte
    std::string resposta;
    Ler ler;
    const char* campo;
  } casos[] = {
      {0xEF, "X0001400010", [](TOrvoECFDaruma& d) { d.NumECF(); }, "NumECF"},
      {0xEF, "X0001400010", [](TOrvoECFDaruma& d) { d.NumCupom(); }, "COO"},
      {0xEF, "X0001400010", [](TOrvoECFDaruma& d) { d.Subtotal(); }, "Subtotal"},
      {0xEF, "X0001400010", [](TOrvoECFDaruma& d) { d.Total(totGrandeTotal); }, "GrandeTotal"},
      {0xEF, "X0001400010", [](TOrvoECFDaruma& d) { d.Estado(); }, "Estado"},
      {0xEC, "X12345678", [](TOrvoECFDaruma& d) { d.NumSerie(); }, "NumSerie"},
      {0xF4, std::string(300, '0'), [](TOrvoECFDaruma& d) { d.NumCRO(); }, "CRO"},
      {0xF4, std::string(300, '0'), [](TOrvoECFDaruma& d) { d.Total(totTroco); }, "TotalTroco"},
      {0xF0, std::string(330, '0'), [](TOrvoECFDaruma& d) { d.Total(totVendaBruta); }, "GrandeTotalInicial"},
      {0xF0, std::string(330, '0'), [](TOrvoECFDaruma& d) { d.Total(totDescontos); }, "TotalDescontos"},
      {0xE6, "1512261030", [](TOrvoECFDaruma& d) { d.DataHora(); }, "DataHora"},
      {0xDD, "15122610", [](TOrvoECFDaruma& d) { d.DataHoraSB(); }, "DataHoraSB"},
      {0xF0, std::string(330, '0'), [](TOrvoECFDaruma& d) { d.LerTotaisAliquota(); }, "TotaisAliquotas"},
  };
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  b.impressora.Resposta(BytesDaruma({0x1B, 0xE7}), BytesDaruma({0xE7}) + "A1800b0500");
  const std::string ef = BytesDaruma({0x1B, 0xEF}) + "0001" + "4" + "000100";
  for (const auto& c : casos) {
    b.impressora.Resposta(BytesDaruma({0x1B, c.consulta}), c.resposta);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }),
              "Resposta da impressora ilegível: Campo " + std::string(c.campo) + " com conteúdo inválido: \":" +
                  c.resposta + "\"")
        << c.campo;
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEF}), ef);
  }
  // The counters block that is no block is not kept: the next value asks again.
  b.impressora.Resposta(BytesDaruma({0x1B, 0xF4}), std::string(300, '0'));
  EXPECT_NE(ExceptionMessage([&] { b.D().NumCRZ(); }), "");
  std::string bloco = BytesDaruma({0x1B, 0xF4}) + std::string(300, '0');
  bloco.replace(42 - 2, 4, "0034");  // position 42 of the reply, whose colon is the first
  b.impressora.Resposta(BytesDaruma({0x1B, 0xF4}), bloco);
  EXPECT_EQ(b.D().NumCRZ(), "0034");
}

TEST(DarumaEstado, NothingIsPaidOutsideAPaymentPhase) {
  for (FamiliaDaruma f : {FamiliaDaruma::FS345, FamiliaDaruma::FS2000}) {
    BancadaDaruma b(f);
    b.Ativar();
    EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0.0);
    EXPECT_TRUE(b.impressora.Comandos().empty());
  }
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(48, "0000000001999");
  EXPECT_DOUBLE_EQ(b.D().TotalPago(), 19.99);
  b.impressora.Registrador(70, "01012000");
  EXPECT_EQ(b.D().DataMovimento(), 0);
}

}  // namespace
}  // namespace orvo::ecf

namespace orvo::ecf {
namespace {

TEST(DarumaEstado, IdentificationDatesAndTotalsOfEachFamily) {
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(66, "15122026103045");
    b.impressora.Registrador(1, "000000123456");
    b.impressora.Registrador(2, "000000100000");
    b.impressora.Registrador(90, " 12345678000195 ");
    b.impressora.Registrador(92, "IM:  123456789      ");
    b.impressora.Registrador(108, "1");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", b.D().DataHora()), "15/12/2026 10:30:45");
    EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 1234.56);
    EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 234.56);
    EXPECT_EQ(b.D().CNPJ(), "12345678000195");
    EXPECT_EQ(b.D().IM(), "123456789");
    EXPECT_TRUE(b.D().HorarioVerao());
    // A register this printer does not know is refused, not read as empty.
    EXPECT_THROW(b.D().NumGRG(), EOrvoECFSemResposta);
  }
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    // The twelve characters before the closing CR: ddmmyyhhnnss.
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE6}), "151226103045");
    std::string ef = BytesDaruma({0x1B, 0xEF}) + "0001" + "4" + "000100";
    ef.resize(41, '0');
    ef += "000000000000150000";  // grand total at positions 43-60
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEF}), ef);
    b.impressora.Resposta(BytesDaruma({0x1B, 0xF0}), BytesDaruma({0x1B, 0xF0}) + "000000000000100000");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yy hh:nn:ss", b.D().DataHora()), "15/12/26 10:30:45");
    EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 1500.00);
    EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 500.00);
    EXPECT_EQ(b.D().NumGRG(), "0");
    EXPECT_EQ(b.D().NumSerieMFD(), "");
  }
}

}  // namespace
}  // namespace orvo::ecf
