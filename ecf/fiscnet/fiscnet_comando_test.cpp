// ecf/fiscnet/fiscnet_comando_test.cpp — the FiscNET command frame (counter, parameters in
// their wire forms, length) and the reply parser (counter, return code, bare, quoted and
// dated results). Expected frames are written out here from the printer's protocol.
#include "ecf/fiscnet/fiscnet_comando.h"

#include <gtest/gtest.h>

#include <functional>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/ecf_class.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::HexaECF;
using orvo::testing::ExceptionMessage;

// A command object whose counter has reached `cont`, then set to `nome`.
std::string Quadro(int cont, const std::string& nome, const std::function<void(TOrvoECFFiscNETComando&)>& params) {
  TOrvoECFFiscNETComando c;
  for (int i = 0; i < cont; ++i) c.SetNomeComando(nome);
  params(c);
  return c.Comando();
}

TEST(FiscNETComando, FramesWithCounterParametersAndLength) {
  const struct {
    int cont;
    std::string nome;
    std::function<void(TOrvoECFFiscNETComando&)> params;
    std::string quadro;
  } casos[] = {
      {12, "AbreGaveta", [](auto&) {}, "{12;AbreGaveta;;15}"},
      {6, " AbreGaveta ", [](auto&) {}, "{6;AbreGaveta;;14}"},
      {11, "LeInteiro", [](auto& c) { c.AddParamString("NomeInteiro", "CRZ"); }, "{11;LeInteiro;NomeInteiro=\"CRZ\";31}"},
      {5, "LeInteiro", [](auto& c) { c.AddParamString("NomeInteiro", "COO"); }, "{5;LeInteiro;NomeInteiro=\"COO\";30}"},
      {1, "X", [](auto& c) { c.AddParamString("Texto", ""); }, "{1;X;;5}"},
      {1, "X", [](auto& c) { c.AddParamString("Texto", "   "); }, "{1;X;Texto=\"\";13}"},
      {1, "X", [](auto& c) { c.AddParamString("Texto", "ab  "); }, "{1;X;Texto=\"ab\";15}"},
      {1, "X", [](auto& c) { c.AddParamInteger("N", -42); }, "{1;X;N=-42;10}"},
      {1, "X", [](auto& c) { c.AddParamBool("B", true); c.AddParamBool("C", false); }, "{1;X;B=t C=f;12}"},
      {1, "X",
       [](auto& c) {
         c.AddParamDateTime("D", rtl::EncodeDate(2024, 2, 1) + rtl::EncodeTime(9, 5, 7, 0));
         c.AddParamDateTime("H", rtl::EncodeDate(2024, 2, 1) + rtl::EncodeTime(9, 5, 7, 0), 'H');
         c.AddParamDateTime("T", rtl::EncodeTime(23, 59, 58, 0), 'T');
       },
       "{1;X;D=#01/02/2024# H=#09:05:07# T=#23:59:58#;45}"},
  };
  for (const auto& c : casos) EXPECT_EQ(Quadro(c.cont, c.nome, c.params), c.quadro) << c.quadro;
}

TEST(FiscNETComando, TheCounterStartsAtOneAndWrapsAfter250) {
  TOrvoECFFiscNETComando c;
  c.SetNomeComando("A");
  EXPECT_EQ(c.Cont(), 1);
  for (int i = 1; i < 250; ++i) c.SetNomeComando("A");
  EXPECT_EQ(c.Cont(), 250);
  c.AddParamInteger("N", 1);
  c.TimeOut = 900;
  c.SetNomeComando("B");
  EXPECT_EQ(c.Comando(), "{1;B;;5}");
  EXPECT_EQ(c.TimeOut, 0);
  EXPECT_EQ(c.Params().Count(), 0);
}

TEST(FiscNETComando, TextValuesAreEscaped) {
  const struct {
    std::string valor, escapado;
  } casos[] = {
      {"A\\\"\r", "41 5C 5C 5C 22 5C 78 30 44"},
      {"a\"b\\c\n", "61 5C 22 62 5C 5C 63 5C 78 30 41"},
      {"\\x41", "5C 78 34 31"},
      {"\xE7", "5C 78 45 37"},
      {"\xC3\xA7", "5C 78 45 37"},
      {"\x7F", "7F"},
      {" a b ", "20 61 20 62"},
  };
  for (const auto& c : casos) EXPECT_EQ(HexaECF(TOrvoECFFiscNETComando::EscaparTexto(c.valor)), c.escapado) << c.escapado;
}

TEST(FiscNETComando, RealsHaveFourDecimalsAndADecimalComma) {
  const struct {
    double valor;
    std::string texto;
  } casos[] = {{2.5, "2,5"}, {0, "0"}, {-3.25, "-3,25"}, {10, "10"}, {0.03125, "0,0312"}, {0.09375, "0,0938"}, {0.00005, "0"},
               {-0.0000001, "0"}, {123456789.1234, "123456789,1234"}};
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFFiscNETComando::FormatarReal(c.valor), c.texto) << c.valor;
}

TEST(FiscNETResposta, RepliesSplitIntoFieldsAndResults) {
  const struct {
    std::string resposta;
    int cont, codigo, tamanho;
    std::vector<std::string> resultados;
  } casos[] = {
      {"{4;0;ValorData=#01/02/2024#;27}", 4, 0, 27, {"ValorData=01/02/2024"}},
      {"{7;0;;5}", 7, 0, 5, {}},
      {"{9;8031;NomeErro=\"X\" Circunstancia=\"Y Z\";40}", 9, 8031, 40, {"NomeErro=X", "Circunstancia=Y Z"}},
      {"{1;0;ValorTexto=\"ab\\\"c\" ValorInteiro=7;33}", 1, 0, 33, {"ValorTexto=ab\"c", "ValorInteiro=7"}},
      {"{1;0;ValorTexto=\"\\x41\\x42\";20}", 1, 0, 20, {"ValorTexto=AB"}},
      {"{1;0;ValorTexto=\\x41\\x42;20}", 1, 0, 20, {"ValorTexto=\\x41\\x42"}},
      {"{1;0;ValorTexto=\"sem fim;20}", 1, 0, 20, {"ValorTexto=\"sem fim"}},
      {"{1;0;A=;9}", 1, 0, 9, {"A="}},
      {"{1;0;ValorTexto=\"\";9}", 1, 0, 9, {"ValorTexto="}},
  };
  for (const auto& c : casos) {
    TOrvoECFFiscNETResposta r;
    r.SetResposta(c.resposta);
    EXPECT_EQ(r.Cont(), c.cont) << c.resposta;
    EXPECT_EQ(r.CodRetorno(), c.codigo) << c.resposta;
    EXPECT_EQ(r.Tamanho(), c.tamanho) << c.resposta;
    ASSERT_EQ(r.Params().Count(), static_cast<int>(c.resultados.size())) << c.resposta;
    for (size_t i = 0; i < c.resultados.size(); ++i) EXPECT_EQ(r.Params()[static_cast<int>(i)], c.resultados[i]);
  }
  TOrvoECFFiscNETResposta r;
  r.SetResposta("{4;0;ValorInteiro=12;16}");
  EXPECT_EQ(r.Params().Values("valorinteiro"), "12");
  EXPECT_EQ(r.Params().Values("Outro"), "");
  r.SetResposta("");
  EXPECT_EQ(r.Cont(), 0);
  EXPECT_EQ(r.Params().Count(), 0);
}

TEST(FiscNETResposta, ACounterCodeOrLengthThatIsNoNumberIsRefused) {
  const struct {
    std::string resposta, mensagem;
  } casos[] = {
      {"{x;0;;5}", "Num.Identificação inválido"},
      {"{4;;A=1;8}", "Cod.Retorno inválido"},
      {"{4;z;A=1;8}", "Cod.Retorno inválido"},
      // The length the printer counted: never 0 for one that does not read.
      {"{7;0;;x}", "Resposta da impressora ilegível: Campo Tamanho com conteúdo inválido: \"x\""},
      {"{7;0;;}", "Resposta da impressora ilegível: Campo Tamanho com conteúdo inválido: \"\""},
      {"{7;0;;-5}", "Resposta da impressora ilegível: Campo Tamanho com conteúdo inválido: \"-5\""},
      {"{7;0;;0x1A}", "Resposta da impressora ilegível: Campo Tamanho com conteúdo inválido: \"0x1A\""},
      {"{7;0;;99999999999}", "Resposta da impressora ilegível: Campo Tamanho com conteúdo inválido: \"99999999999\""},
  };
  for (const auto& c : casos) {
    TOrvoECFFiscNETResposta r;
    EXPECT_EQ(ExceptionMessage([&] { r.SetResposta(c.resposta); }), c.mensagem) << c.resposta;
    EXPECT_EQ(r.Params().Count(), 0);
  }
}

}  // namespace
}  // namespace orvo::ecf
