// foundation/documents/mascaras_test.cpp
#include "foundation/documents/mascaras.h"

#include <gtest/gtest.h>

namespace orvo::foundation {
namespace {

TEST(AplicarMascara, FillsFromTheRight) {
  struct {
    const char* texto;
    const char* mascara;
    const char* esperado;
  } casos[] = {
      {"123", "**.***-*", "00.012-3"},
      {"123456789012", "****-****", "5678-9012"},
      {"  12345678  ", "****-****", "1234-5678"},
      {"", "**-*", "00-0"},
      {"ab", "", ""},
      {"çã1", "(***)", "(çã1)"},
      {"12", "ª**º", "ª12º"},
  };
  for (const auto& c : casos) EXPECT_EQ(AplicarMascara(c.texto, c.mascara), c.esperado) << c.texto << " " << c.mascara;
}

TEST(MascararTelefone, FormsByNumberOfDigits) {
  struct {
    const char* telefone;
    const char* ddd;
    const char* esperado;
  } casos[] = {
      {"1155554444", "", "(11)5555-4444"},
      {"11955554444", "", "(11)95555-4444"},
      {"(011) 95555-4444", "", "(11)95555-4444"},
      {"5555-4444", "", "5555-4444"},
      {"5555-4444", "11", "(11)5555-4444"},
      {"5555-4444", "119", "(11)5555-4444"},
      {"95555-4444", "", "95555-4444"},
      {"95555-4444", "21", "(21)95555-4444"},
      {"0800 123 4567", "", "0800-123-4567"},
      {"0800 123 4567", "11", "0800-123-4567"},
      // Ten digits beginning with 800 but typed without the zero: an ordinary number.
      {"800 123 4567", "", "(80)0123-4567"},
      {"55 11 95555 4444", "", "+55(11)95555-4444"},
      {"55 11 5555 4444", "", "+55(11)5555-4444"},
      {"55 011 95555 4444", "", "+55(11)95555-4444"},
      {"555 4444", "", "0555-4444"},
      {"000", "", ""},
      {"", "11", ""},
      {"(  )", "", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MascararTelefone(c.telefone, c.ddd), c.esperado) << c.telefone << " / " << c.ddd;
}

TEST(MascararCEP, MissingZerosAndShortCodes) {
  struct {
    const char* cep;
    const char* esperado;
  } casos[] = {
      {"12345", "12345-000"}, {"123", "00123-000"},         {"01310100", "01310-100"},
      {"1310100", "01310-100"}, {"01310-100", "01310-100"}, {"", "00000-000"},
      {"123456789", "12345-678"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascararCEP(c.cep), c.esperado) << c.cep;
  EXPECT_EQ(MascararCEPNumerico(1310100), "01310-100");
  EXPECT_EQ(MascararCEPNumerico(69900000), "69900-000");
}

TEST(MascararDocumentos, FixedShapes) {
  struct {
    const char* nome;
    std::string obtido;
    const char* esperado;
  } casos[] = {
      {"CPF", MascararCPF("11144477735"), "111.444.777-35"},
      {"CPF short", MascararCPF("11444777-35"), "011.444.777-35"},
      {"CPF long keeps the first", MascararCPF("111444777351"), "111.444.777-35"},
      {"CNPJ", MascararCNPJ("11222333000181"), "11.222.333/0001-81"},
      {"CNPJ letters keep case", MascararCNPJ("12.abc.345/01DE-35"), "12.abc.345/01DE-35"},
      {"CAEPF", MascararCAEPF("12345678901234"), "123.456.789/012-34"},
      {"CNPJ or CPF, 14", MascararCNPJouCPF("11222333000181"), "11.222.333/0001-81"},
      {"CNPJ or CPF, 11", MascararCNPJouCPF("111.444.777-35"), "111.444.777-35"},
      {"CNPJ or CPF, 12 unchanged", MascararCNPJouCPF("112223330001"), "112223330001"},
      {"CNPJ or CPF, alphanumeric", MascararCNPJouCPF("12ABC34501DE35"), "12.ABC.345/01DE-35"},
      {"plate", MascararPlaca(" abc1d23 "), "ABC-1D23"},
      {"short plate", MascararPlaca("ab"), "AB-"},
      {"cheque", MascararNumeroCheque(" 1234 "), "000123-4"},
      {"cheque long", MascararNumeroCheque("123456789"), "123456-7"},
      {"PIS", MascararPIS("12345678901"), "12.34567.890.1"},
      {"SUFRAMA", MascararSuframa("10.1010.10-1"), "10.1010.10-1"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

TEST(MascararInscricaoEstadual, MasksOfSeveralStates) {
  struct {
    const char* inscricao;
    const char* uf;
    const char* esperado;
  } casos[] = {
      {"P011004243002", "SP", "P-01100424.3/002"},
      {"P-01100424.3/002", "sp", "P-01100424.3/002"},
      {"110042490114", "SP", "110.042.490.114"},
      {"0623079040081", "MG", "062.307.904/0081"},
      {"12345663", "BA", "0123456-63"},
      {"18100100000049", "PE", "18.1.001.0000004-9"},
      {"032141840", "PE", "0321418-40"},
      {"2000000001", "RN", "20.0.000.000-1"},
      {"200000000", "RN", "20.000.000-0"},
      {"29010227836", "TO", "29.01.022783-6"},
      {"0100482300112", "AC", "01.004.823/001-12"},
      {"12345678", "XX", "12345678"},
      {" isento ", "SP", " isento "},
      {"ISENTO", "MG", "ISENTO"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(MascararInscricaoEstadual(c.inscricao, c.uf), c.esperado) << c.uf << " " << c.inscricao;
  // The mask follows the registration as typed, separators included.
  EXPECT_EQ(MascaraDaInscricaoEstadual("0321418-40", "PE"), "**.*.***.*******-*");
  EXPECT_EQ(MascaraDaInscricaoEstadual("abc", "ZZ"), "***");
  EXPECT_EQ(MascaraDaInscricaoEstadual("", "ZZ"), "");
}

}  // namespace
}  // namespace orvo::foundation
