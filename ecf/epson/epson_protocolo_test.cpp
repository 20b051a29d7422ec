// ecf/epson/epson_protocolo_test.cpp — the Epson frames, checksums, escaping, the reply's two
// decodings and the return-code table, against bytes worked out by hand.
#include "ecf/epson/epson_protocolo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ecf/ecf_class.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;

std::string B(std::initializer_list<int> bytes) {
  std::string r;
  for (int b : bytes) r += static_cast<char>(b);
  return r;
}

TEST(QuadroEpson, TheCommandFramesAndSumsWorkedOutByHand) {
  EXPECT_EQ(ChecksumEpson(B({0x02, 0x81, 0x03})), "0086");
  EXPECT_EQ(ChecksumEpson(B({0x02, 0x80, 0x03})), "0085");
  // The sum keeps its low 16 bits, zero-padded.
  EXPECT_EQ(ChecksumEpson(std::string(300, '\xFF')), "2AD4");  // 300 × 255 = 76500 = 12AD4h

  TOrvoECFEpsonComando c;
  c.SetComando("0802");  // first command: seq 130; the code's 02h is escaped like any field byte
  EXPECT_EQ(c.Seq(), 130);
  EXPECT_EQ(c.FrameEnvio(), B({0x02, 0x82, 0x08, 0x1B, 0x02, 0x1C, 0x00, 0x00, 0x03}) + "00C8");
  EXPECT_EQ(c.FrameEnvioDLL(), "0802|0000");
  c.SetComando("0906");
  EXPECT_EQ(c.FrameEnvio(), B({0x02, 0x83, 0x09, 0x06, 0x1C, 0x00, 0x00, 0x03}) + "00B3");
}

TEST(QuadroEpson, TheSequenceRunsTo255ThenBackTo129AndOnlyANewCodeAdvancesIt) {
  TOrvoECFEpsonComando c;
  for (int i = 0; i < 126; ++i) c.SetComando("0001");
  EXPECT_EQ(c.Seq(), 255);
  c.SetExtensao("0001");
  c.AddParamString("x");
  EXPECT_EQ(c.Seq(), 255);
  c.SetComando("0001");
  EXPECT_EQ(c.Seq(), 129);
  c.SetComando("0001");
  EXPECT_EQ(c.Seq(), 130);
}

TEST(QuadroEpson, EveryControlByteOfAFieldIsEscapedAndTheSequenceByteNever) {
  for (int b : {0x02, 0x03, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}) {
    SCOPED_TRACE(b);
    TOrvoECFEpsonComando c;
    c.SetComando("0E10");
    c.AddParamString(B({'A', b, 'Z'}));
    const std::string corpo = B({0x02, 0x82, 0x0E, 0x10, 0x1C, 0x00, 0x00, 0x1C, 'A', 0x1B, b, 'Z', 0x03});
    EXPECT_EQ(c.FrameEnvio(), corpo + ChecksumEpson(corpo));
    EXPECT_EQ(DesescaparEpson(EscaparEpson(B({'A', b, 'Z'}))), B({'A', b, 'Z'}));
  }
  // Code bytes that are control bytes are escaped too; the sequence byte 82h stays alone.
  TOrvoECFEpsonComando c;
  c.SetComando("1C02");
  EXPECT_EQ(c.FrameEnvio().substr(0, 6), B({0x02, 0x82, 0x1B, 0x1C, 0x1B, 0x02}));
  // Other bytes pass unchanged; an ESC before an ordinary byte is data.
  EXPECT_EQ(EscaparEpson("ab\x04\x19"), "ab\x04\x19");
  EXPECT_EQ(DesescaparEpson("\x1B" "A\x1B"), "\x1B" "A\x1B");
}

TEST(QuadroEpson, FieldsOfEachKindAndTheLibraryLine) {
  TOrvoECFEpsonComando c;
  c.SetComando("0A02");
  c.SetExtensao("0001");
  c.AddParamInteger(-12);
  c.AddParamDouble(2, 10.125);   // 1012.5 → 1012 (half to even)
  c.AddParamDouble(3, 1.5);
  c.AddParamBool(true);
  c.AddParamDateTime('D', rtl::EncodeDate(2026, 3, 9) + rtl::EncodeTime(7, 5, 4, 0));
  c.AddParamDateTime('H', rtl::EncodeDate(2026, 3, 9) + rtl::EncodeTime(7, 5, 4, 0));
  c.AddParamString("a|b");
  EXPECT_EQ(c.FrameEnvioDLL(), "0A02|0001|-12|1012|1500|S|09032026|070504|a/b");
  EXPECT_EQ(ExceptionMessage([&] { c.SetComando("802"); }), "Comando Epson deve ter 4 Caracteres em Hexadecimal");
  EXPECT_EQ(ExceptionMessage([&] { c.SetExtensao("00001"); }),
            "Extensao de Comando Epson deve ter 4 Caracteres em Hexadecimal");
  // A new code clears the fields and the extension.
  c.SetComando("0001");
  EXPECT_EQ(c.FrameEnvioDLL(), "0001|0000");
}

// A reply frame built by hand: status C0 01 / 00 05, return code, data fields.
std::string Resposta(uint8_t seq, const std::string& retorno, const std::string& dados) {
  std::string q = B({0x02, seq, 0x00, 0x05, 0x1C, 0xC0, 0x01, 0x1C, 0x00, 0x00, 0x1C}) + retorno + dados + "\x03";
  return q + ChecksumEpson(q);
}

TEST(RespostaEpson, ASerialReplyGivesStatusWordsReturnCodeAndUnescapedFields) {
  bool verificar = true;
  TOrvoECFEpsonResposta r(&verificar);
  r.SetResposta(Resposta(0x82, B({0x01, 0x02}), B({0x1C, 0x1C}) + "12" + B({0x1B, 0x1C}) + "3" + B({0x1C}) + "ok"));
  EXPECT_EQ(r.Seq(), 0x82);
  EXPECT_EQ(r.StatusPrinter(), 0x0005);
  EXPECT_EQ(r.StatusFiscal(), 0xC001);
  EXPECT_EQ(r.Retorno(), "0102");
  EXPECT_EQ(r.DescRetorno(), "Comando inválido para documento atual.");
  ASSERT_EQ(r.Params().Count(), 2);
  EXPECT_EQ(r.Params()[0], "12\x1C" "3");
  EXPECT_EQ(r.Params()[1], "ok");

  // The library's text: status part of 20 characters, "|:|", fields without escaping.
  r.SetResposta("00000000000DC0080304|:|a|b||c");
  EXPECT_EQ(r.StatusPrinter(), 0x000D);
  EXPECT_EQ(r.StatusFiscal(), 0xC008);
  EXPECT_EQ(r.Retorno(), "0304");
  EXPECT_EQ(r.Params().Count(), 4);
  EXPECT_EQ(r.Params()[2], "");
  r.SetResposta("");
  EXPECT_EQ(r.Retorno(), "");
  EXPECT_EQ(r.Params().Count(), 0);
}

TEST(RespostaEpson, BrokenRepliesAreRefusedWithTheirMessages) {
  bool verificar = true;
  TOrvoECFEpsonResposta r(&verificar);
  const std::string boa = Resposta(0x82, B({0x00, 0x00}), "");
  std::string soma_errada = boa;
  soma_errada.back() = soma_errada.back() == '0' ? '1' : '0';
  const std::string sem_campos = B({0x02, 0x82, 0x00, 0x00, 0x1C, 0xC0, 0x00, 0x03});
  const struct {
    std::string resposta, mensagem;
  } casos[] = {
      {"X" + boa.substr(1), "Resposta inválida. Não inicia com STX (02)"},
      {boa.substr(0, boa.size() - 5) + "X" + boa.substr(boa.size() - 4), "Resposta inválida. Não finaliza com ETX (03)"},
      {soma_errada, "Resposta inválida. CheckSum da Resposta não está correto."},
      {sem_campos + ChecksumEpson(sem_campos), "Resposta Incompleta"},
      {"00000000XXXX00000000|:|", "'$XXXX' is not a valid integer value"},
  };
  for (const auto& caso : casos) EXPECT_EQ(ExceptionMessage([&] { r.SetResposta(caso.resposta); }), caso.mensagem);
  verificar = false;
  r.SetResposta(soma_errada);
  EXPECT_EQ(r.Retorno(), "0000");

  // A status field longer than a whole number holds is refused, not wrapped round.
  const std::string longo = B({0x02, 0x81, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x1C, 0x00, 0x00, 0x1C, 0x1C}) + "0001" +
                            B({0x03}) + "0000";
  EXPECT_EQ(ExceptionMessage([&] { r.SetResposta(longo); }),
            "Resposta Inválida. Erro ao calcular Status da Impressora\r\n'$7F7F7F7F7F' is not a valid integer value");
  r.SetResposta(B({0x02, 0x81, 0x7F, 0xFF, 0xFF, 0xFF, 0x1C, 0x00, 0x00, 0x1C, 0x1C}) + "0001" + B({0x03}) + "0000");
  EXPECT_EQ(r.StatusPrinter(), 0x7FFFFFFF);
}

TEST(ErrosEpson, EveryKeyHasItsTextAndCodesOutsideTheTableAreNoError) {
  EXPECT_EQ(QuantidadeErrosEpson(), 194);
  std::set<uint16_t> chaves;
  std::map<int, int> porGrupo;
  for (int i = 0; i < QuantidadeErrosEpson(); ++i) {
    const uint16_t k = ChaveErroEpson(i);
    EXPECT_TRUE(chaves.insert(k).second) << k;
    ++porGrupo[k >> 8];
    std::string texto;
    DescricaoErroEpson(static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k & 0xFF), texto);
    EXPECT_FALSE(texto.empty()) << k;
  }
  const std::map<int, int> esperado = {{0x00, 3},  {0x01, 6},  {0x02, 22}, {0x03, 13}, {0x04, 2},
                                       {0x05, 27}, {0x06, 6},  {0x07, 4},  {0x08, 15}, {0x09, 17},
                                       {0x0A, 41}, {0x0E, 30}, {0x12, 7},  {0xFF, 1}};
  EXPECT_EQ(porGrupo, esperado);
  const struct {
    uint8_t grupo, codigo;
    const char* texto;
  } quotes[] = {{0x00, 0x01, "Erro interno."},
                {0x01, 0x01, "Comando inválido para estado atual."},
                {0x03, 0x04, "Falta de papel."},
                {0x09, 0x14, "Leitura da Memória Fiscal – intervalo CRZ inválido."},
                {0x0A, 0x15, "Cancelamento de CDC necessária."},
                {0x0E, 0x07, "Operação somente permitida após subtotalização."},
                {0x0E, 0x0B, "Meio de pagamento não encontrado."},
                {0xFF, 0xFF, "Erro desconhecido."}};
  for (const auto& q : quotes) {
    std::string texto;
    DescricaoErroEpson(q.grupo, q.codigo, texto);
    EXPECT_EQ(texto, q.texto);
  }
  std::string texto = "antes";
  DescricaoErroEpson(0x0A, 0x10, texto);  // not in the table
  EXPECT_EQ(texto, "antes");
  DescricaoErroEpson(0, 0, texto);
  EXPECT_EQ(texto, "");
}

}  // namespace
}  // namespace orvo::ecf
