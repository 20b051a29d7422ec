// ecf/swedastx/orvo_ecf_swedastx_test.cpp — the Sweda STX driver: frames and their sequence bytes,
// run-length pairs, error texts and block helpers written out from the printer's protocol, and the
// driver against a printer on a pseudo-terminal: reply blocks with their ACK/NAK answers, the
// acknowledgement retries, paper status, activation and the register cache.
#include "ecf/swedastx/orvo_ecf_swedastx.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/swedastx_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaSwedaSTX;
using orvo::ecf::testing::HexaECF;
using orvo::ecf::testing::ImpressoraSwedaSTX;
using orvo::ecf::testing::ProximaSequenciaSwedaSTX;
using orvo::ecf::testing::RegistrarDriverDoFabricante;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

const std::string kErroSweda = "Erro retornado pela Impressora: SWEDA\r\n\r\n";

// ---- Frames and helpers ----

TEST(SwedaSTXQuadro, SequenceFrom43AndItsWrap) {
  RegistrarDriverDoFabricante<TOrvoECFSwedaSTX>(ecfSwedaSTX);
  TOrvoECF ecf;
  ecf.SetModelo(ecfSwedaSTX);
  auto& d = dynamic_cast<TOrvoECFSwedaSTX&>(ecf.ECF());
  // STX 2B "34" ETX, then 02+2B+33+34+03 = 0x97.
  EXPECT_EQ(HexaECF(d.PreparaComando("34")), "02 2B 33 34 03 97");
  EXPECT_EQ(d.PreparaComando(""), "");
  for (int i = 44; i <= 254; ++i) EXPECT_EQ(static_cast<uint8_t>(d.PreparaComando("34")[1]), i);
  EXPECT_EQ(static_cast<uint8_t>(d.PreparaComando("34")[1]), 43);
}

TEST(SwedaSTXQuadro, RunLengthPairs) {
  const struct {
    std::string entrada, saida;
  } casos[] = {
      {"\x42\x1B\x25", "BBBBBBB"},
      {"A\x1B\x22", "AAAA"},
      {"xA\x1B\x22y\x1B\x21", "xAAAAyyy"},
      // Count 31: no more repetitions, the pair goes.
      {"A\x1B\x1F" "B", "AB"},
      // Right after ETX an ESC is the check byte.
      {"A\x03\x1B", "A\x03\x1B"},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFSwedaSTX::ExpandeRepeticoes(c.entrada), c.saida) << HexaECF(c.entrada);
}

TEST(SwedaSTXErros, TextsOfTheCodes) {
  const struct {
    int codigo;
    std::string texto;
  } casos[] = {
      {0, ""},
      {-1, "Erro na Interpretação da Resposta do ECF"},
      {-2, "Consulte o manual"},
      {2, "Documento já Cancelado"},
      {41, "Denominação informada no Registro de Operação não fiscal não encontrada "},
      {125, "Sem Papel"},
      {250, "Totalizadores de ICMS desabilitados, CNPJ não programado!"},
      {1, "Consulte o manual"},
      {240, "Consulte o manual"},
      {251, "Consulte o manual"},
      {24, "Chamar Assistência Técnica"},
      {45, "Chamar Assistência Técnica"},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFSwedaSTX::DescricaoErro(c.codigo), c.texto) << c.codigo;
}

TEST(SwedaSTXBlocos, StatusBlocksAndReportText) {
  const std::string aviso = ImpressoraSwedaSTX::Bloco(50, "34", '!', "0098", "");
  const std::string cmc7 = ImpressoraSwedaSTX::Bloco(50, "34", '!', "0110", "<123<");
  const std::string texto1 = ImpressoraSwedaSTX::Bloco(50, "16", '>', " ", "LINHA \xE2\x80\x94 1\n");
  const std::string texto2 = ImpressoraSwedaSTX::Bloco(50, "16", '>', " ", "LINHA 2\n");
  const std::string fim = ImpressoraSwedaSTX::Bloco(50, "16", '+', "0000", "");
  EXPECT_EQ(TOrvoECFSwedaSTX::RemoveBlocosDeEstado("ruido" + aviso + texto1 + cmc7 + fim), texto1 + cmc7 + fim);
  EXPECT_EQ(TOrvoECFSwedaSTX::RemoveBlocosDeEstado("\x02" "ab"), "\x02" "ab");
  EXPECT_EQ(TOrvoECFSwedaSTX::RemoveBlocosDeEstado("sem inicio"), "");
  EXPECT_EQ(TOrvoECFSwedaSTX::ExtraiTextoDosBlocos(texto1 + aviso + texto2 + fim), "LINHA - 1\nLINHA 2\n");
  EXPECT_EQ(TOrvoECFSwedaSTX::FormataValor(2, 1.5), "1,50");
  EXPECT_EQ(TOrvoECFSwedaSTX::FormataValor(0, 12), "12");
  EXPECT_EQ(TOrvoECFSwedaSTX::LimpaRegistro(std::string("A\0B\x03" "C", 5)), "A B");
  EXPECT_EQ(TOrvoECFSwedaSTX::LimpaRegistro("ABC"), "");
}

// ---- On the printer ----

TEST(SwedaSTXTroca, ReplyBlocksAndTheirAnswers) {
  const uint8_t ACK = 0x06, NAK = 0x15;
  using Roteiro = std::function<std::vector<std::string>(uint8_t)>;
  const struct {
    const char* nome;
    Roteiro blocos;
    std::vector<uint8_t> respostas;
    std::string dados;  // the register text read, when no error
    std::string erro;
  } casos[] = {
      {"one block", [](uint8_t s) { return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "DADOS")}; },
       {ACK}, "DADOS", ""},
      {"noise before STX",
       [](uint8_t s) { return std::vector<std::string>{"\xFF\x11" + ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "DADOS")}; },
       {ACK}, "DADOS", ""},
      {"wrong sequence dropped",
       [](uint8_t s) {
         return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(static_cast<uint8_t>(s - 1), "34", '+', "0000", "VELHO"),
                                         ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "DADOS")};
       },
       {ACK, ACK}, "DADOS", ""},
      {"progress notice dropped",
       [](uint8_t s) {
         return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(7, "34", '!', "0098", ""),
                                         ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "DADOS")};
       },
       {ACK, ACK}, "DADOS", ""},
      {"notice that ends the reply",
       [](uint8_t) { return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(7, "34", '!', "0060", "")}; },
       {ACK}, "", kErroSweda + "Erro (0060) É necessária a emissão do documento de Redução Z!"},
      {"bad check, sent again",
       [](uint8_t s) {
         const std::string b = ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "DADOS");
         return std::vector<std::string>{ImpressoraSwedaSTX::Estragado(b), b};
       },
       {NAK, ACK}, "DADOS", ""},
      {"bad check to the limit",
       [](uint8_t s) {
         return std::vector<std::string>(6, ImpressoraSwedaSTX::Estragado(ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "X")));
       },
       {NAK, NAK, NAK, NAK}, "", "Erro no digito Verificador da Resposta.\r\nFalha: 4"},
      {"run-length", [](uint8_t s) { return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(s, "34", '+', "0000", "\x42\x1B\x25.")}; },
       {ACK}, "BBBBBBB.", ""},
      {"printer error",
       [](uint8_t s) { return std::vector<std::string>{ImpressoraSwedaSTX::Bloco(s, "34", '+', "0029", "")}; },
       {ACK}, "", kErroSweda + "Erro (0029) Comando não reconhecido"},
  };
  BancadaSwedaSTX b;
  b.Ativar();
  int n = 0;
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    const std::string nome = "X" + std::to_string(++n);
    b.impressora.Blocos(c.blocos(ProximaSequenciaSwedaSTX(b.D().SEQ())));
    std::string dados;
    EXPECT_EQ(ExceptionMessage([&] { dados = b.D().RetornaInfoECF(nome); }), c.erro) << c.nome;
    if (c.erro.empty()) {
      EXPECT_EQ(dados, c.dados) << c.nome;
    }
    EXPECT_EQ(b.impressora.RespostasRecebidas(c.respostas.size()), c.respostas) << c.nome;
  }
}

TEST(SwedaSTXTroca, TwoRefusedFramesAreSentAgainTheThirdAsks) {
  BancadaSwedaSTX b;
  b.Ativar();
  b.impressora.RecusarQuadros(2);
  EXPECT_EQ(b.D().RetornaInfoECF("A4").substr(32, 6), "000321");
  EXPECT_EQ(b.impressora.Quadros(), 3);
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"34|A4"}));

  b.impressora.EsquecerComandos();
  b.impressora.RecusarQuadros(-1);
  EXPECT_EQ(ExceptionMessage([&] { b.D().RetornaInfoECF("B1"); }),
            "Impressora SWEDA não reconheceu o Comando\r\n (ACK = 21). Falha: 2");
  EXPECT_EQ(b.impressora.Quadros(), 3);
}

// A stop of the program that comes while a frame is on its way ends the command with the stop's own
// error at the next send the stop refuses: that send is not tried again as a frame the printer did
// not acknowledge (each try clears the line before and after it).
TEST(SwedaSTXTroca, AStopIsNotTriedAgain) {
  TempDir pasta;
  BancadaSwedaSTX b;
  b.Ativar();
  const std::string log = (pasta.path() / "porta.log").string();
  b.D().Device()->ArqLOG = log;
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  rtl::InterruptWaitsWhileReadable(parada[0]);
  b.impressora.RecusarQuadros(-1);
  b.impressora.AoReceberQuadro([&] { [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1); });
  const std::string erro = ExceptionMessage([&] { b.D().EnviaComando("34"); });
  rtl::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
  b.impressora.AoReceberQuadro(nullptr);
  EXPECT_TRUE(erro.ends_with(" interrompida: o monitor está sendo encerrado")) << erro;
  EXPECT_EQ(b.impressora.Quadros(), 1);
  std::ifstream arquivo(log);
  std::stringstream linhas;
  linhas << arquivo.rdbuf();
  const std::string texto = linhas.str();
  size_t limpezas = 0;
  for (size_t p = texto.find(" Limpar"); p != std::string::npos; p = texto.find(" Limpar", p + 1)) ++limpezas;
  // The refused frame's try and the refused send's first half.
  EXPECT_EQ(limpezas, 3u) << texto;
}

TEST(SwedaSTXTroca, PaperStatusAndPaperOut) {
  BancadaSwedaSTX b;
  b.Ativar();
  bool poucoPapel = false;
  b.D().OnMsgPoucoPapel = [&] { poucoPapel = true; };
  b.impressora.Status('A', 'A', 0x20, 0);
  b.D().EnviaComando("34");
  EXPECT_TRUE(b.D().PoucoPapelVisto());
  EXPECT_TRUE(poucoPapel);

  b.impressora.Status('A', 'A', 0x40, 0);
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("34"); }), kMsgFimDePapel);
  // "0125" in the final block is the paper-out handling too.
  b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(ProximaSequenciaSwedaSTX(b.D().SEQ()), "01", '+', "0125", "")});
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("01"); }), kMsgFimDePapel);
  b.D().IgnorarErroSemPapel = true;
  b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(ProximaSequenciaSwedaSTX(b.D().SEQ()), "01", '+', "0125", "")});
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("01"); }), "");
}

TEST(SwedaSTXAtivacao, VersionDecimalsAndColumns) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("R2", std::string(35, ' ') + "A02" + std::string(6, ' ') + "0112");
  b.Ativar();
  EXPECT_EQ(b.D().VerProtocolo(), "E");
  EXPECT_EQ(b.D().DecimaisPreco(), 2);
  EXPECT_EQ(b.D().DecimaisQtd(), 3);
  EXPECT_EQ(b.ecf.ECF().Colunas, 56);

  BancadaSwedaSTX c;
  c.impressora.Registrador("H2", "00001    SS");
  c.impressora.Registrador("R2", "curto");
  c.Ativar();
  EXPECT_EQ(c.D().DecimaisPreco(), 3);
  EXPECT_EQ(c.ecf.ECF().Colunas, 56);

  BancadaSwedaSTX d;
  d.impressora.Registrador("R2", std::string(35, ' ') + "B" + "    " + "02" + "  " + "0096");
  d.Ativar();
  EXPECT_EQ(d.ecf.ECF().Colunas, 48);

  // Decimals or a width that do not read are the activation's error, not a default.
  const struct {
    const char* registro;
    std::string texto, erro;
  } ilegiveis[] = {
      {"U2", "x", "Campo U2 com conteúdo inválido: \"x\""},
      {"R2", std::string(35, ' ') + "A0?" + std::string(6, ' ') + "0112", "Campo R2 divisor com conteúdo inválido: \"0?\""},
      {"R2", std::string(35, ' ') + "A02" + std::string(6, ' ') + "01l2", "Campo R2 largura com conteúdo inválido: \"01l2\""},
  };
  for (const auto& c : ilegiveis) {
    BancadaSwedaSTX e;
    e.impressora.Registrador(c.registro, c.texto);
    EXPECT_EQ(ExceptionMessage([&] { e.Ativar(); }), "Resposta da impressora ilegível: " + c.erro) << c.texto;
    EXPECT_FALSE(e.ecf.Ativo()) << c.texto;
  }
  BancadaSwedaSTX branco;
  branco.impressora.Registrador("U2", " ");
  branco.Ativar();
  EXPECT_EQ(branco.D().DecimaisQtd(), 3) << "a blank leaves the decimals as they are";

  BancadaSwedaSTX semVersao;
  semVersao.impressora.Registrador("I1", std::string(81, '0'));
  EXPECT_EQ(ExceptionMessage([&] { semVersao.Ativar(); }), "Erro inicializando a impressora SWEDA");
  EXPECT_FALSE(semVersao.ecf.Ativo());
}

TEST(SwedaSTXAtivacao, RefusesAPortThatIsNotSerialBeforeOpeningIt) {
  TempDir pasta;
  RegistrarDriverDoFabricante<TOrvoECFSwedaSTX>(ecfSwedaSTX);
  TOrvoECF ecf;
  ecf.SetModelo(ecfSwedaSTX);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }), "A impressora: SWEDA requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));
}

TEST(SwedaSTXCache, RegistersReadOnceUntilACommandMayChangeThem) {
  const struct {
    const char* nome;
    std::vector<std::string> leituras;  // "!cmd" sends a command in between
    std::vector<std::string> enviados;
  } casos[] = {
      {"two reads of A4", {"A4", "A4"}, {"34|A4"}},
      {"a sale between", {"A4", "!09|1", "A4"}, {"34|A4", "09|1", "34|A4"}},
      {"the status keeps it", {"A4", "!34", "A4"}, {"34|A4", "34"}},
      {"the clock never cached", {"I8", "I8"}, {"34|I8", "34|I8"}},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.Ativar();
    b.impressora.Registrador("I8", "151226103045");
    for (const auto& l : c.leituras) {
      if (l[0] == '!')
        b.D().EnviaComando(l.substr(1));
      else
        b.D().RetornaInfoECF(l);
    }
    EXPECT_EQ(b.impressora.Comandos(), c.enviados) << c.nome;
  }
  // A register reply of another task is an empty text, cached all the same.
  BancadaSwedaSTX b;
  b.Ativar();
  for (int i = 0; i < 2; ++i) {
    if (i == 0)
      b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(ProximaSequenciaSwedaSTX(b.D().SEQ()), "09", '+', "0000", "XYZ")});
    EXPECT_EQ(b.D().RetornaInfoECF("E1"), "");
  }
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"34|E1"}));
}

// A reduction counter that does not read is an error, never "every reduction still left".
TEST(SwedaSTXRegistradores, AReductionCounterThatDoesNotReadIsAnError) {
  BancadaSwedaSTX b;
  b.Ativar();
  b.impressora.Registrador("A4", "0001" "01O0" "000001" "000002" "000003" "000004" "000321");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.D().NumReducoesZRestantes(); }),
            "Resposta da impressora ilegível: Campo CRZ com conteúdo inválido: \"01O0\"");
}

TEST(SwedaSTXRegistradores, FieldsOfTheRegistersReadOncePerRegister) {
  BancadaSwedaSTX b;
  b.Ativar();
  b.impressora.Registrador("A4", "0001" "0100" "000001" "000002" "000003" "000004" "000321");
  b.impressora.Registrador("I8", "15/12/2026 10:30:45V");
  b.impressora.Registrador("A1", "000000000000012345" + std::string(14, ' ') + "00000000020000");
  // G64: CNPJ at 3-23, IE at 21-41, IM at 42-62; a NUL reads as a blank.
  b.impressora.Registrador("G64", std::string("  12345678000195") + '\0' + "   " + "   110042490114      " +
                                      "ISENTO" + std::string(15, ' '));
  EXPECT_EQ(b.D().NumCupom(), "000321");
  EXPECT_EQ(b.D().NumCRZ(), "0100");
  EXPECT_EQ(b.D().NumReducoesZRestantes(), "3593");
  EXPECT_EQ(b.D().NumCCF(), "000003");
  EXPECT_EQ(b.D().DataHora(), rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(10, 30, 45, 0));
  EXPECT_TRUE(b.D().HorarioVerao());
  EXPECT_DOUBLE_EQ(b.D().GrandeTotal(), 123.45);
  EXPECT_DOUBLE_EQ(b.D().VendaBruta(), 200);
  EXPECT_EQ(rtl::Trim(b.D().CNPJ()), "12345678000195");
  EXPECT_EQ(rtl::Trim(b.D().IE()), "110042490114");
  EXPECT_EQ(rtl::Trim(b.D().IM()), "ISENTO");
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"34|A4", "34|I8", "34|I8", "34|A1", "34|G64"}));

  // A sale in between: A4 is read again. Without the detailed memory no serial is asked for.
  b.impressora.EsquecerComandos();
  b.D().EnviaComando("09|1");
  b.D().NumCupom();
  b.ecf.ECF().MFD = false;
  EXPECT_EQ(b.D().NumSerieMFD(), "");
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"09|1", "34|A4"}));
}

TEST(SwedaSTXEstado, ModeStateAndSaleBits) {
  const struct {
    char modo, estado;
    uint8_t s2;
    TOrvoECFEstado esperado;
  } casos[] = {
      {'A', 'A', 0, devices::estLivre},
      {'A', 'C', 0x30, devices::estPagamento},
      {'A', 'C', 0x10, devices::estVenda},
      {'A', 'C', 0x00, devices::estDesconhecido},
      {'A', 'D', 0, devices::estNaoFiscal},
      {'A', 'G', 0, devices::estRelatorio},
      {'A', 'X', 0, devices::estDesconhecido},
      {'B', 'A', 0, devices::estBloqueada},
      {'C', 'C', 0x30, devices::estRequerZ},
      {'Z', 'A', 0, devices::estDesconhecido},
  };
  BancadaSwedaSTX b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.Status(c.modo, c.estado, 0, c.s2);
    EXPECT_EQ(b.D().Estado(), c.esperado) << c.modo << c.estado << int(c.s2);
  }
  // A short status is no state known.
  b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(ProximaSequenciaSwedaSTX(b.D().SEQ()), "34", '+', "0000", "AA")});
  EXPECT_EQ(b.D().Estado(), devices::estDesconhecido);
}

}  // namespace
}  // namespace orvo::ecf
