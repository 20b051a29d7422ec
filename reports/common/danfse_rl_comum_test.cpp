// reports/common/danfse_rl_comum_test.cpp — what both DANFSe forms write the same way.
#include "reports/common/danfse_rl_comum.h"

#include <gtest/gtest.h>

#include "platform/rtl/date_time.h"

namespace orvo::reports {
namespace {

TEST(DANFSeComum, NumberAddressAndStubTexts) {
  const struct {
    std::string obtido;
    const char* esperado;
  } casos[] = {
      {NumeroOnzeDigitos("123"), "00000000123"},
      {NumeroOnzeDigitos(" 42 "), "00000000042"},
      {NumeroOnzeDigitos("12A"), "00000000000"},
      {NumeroOnzeDigitos(""), "00000000000"},
      {EnderecoComCEP(" Rua A ", "10 ", " Centro", "89201000"), "Rua A, 10 - Centro - CEP: 89201-000"},
      {EnderecoAlternativoComCEP(" Rua B, 5 ", "89204100"), "Rua B, 5 - CEP: 89204-100"},
      {ResumoDoCanhoto("30/11/23", "Padaria", "1.440,25"), "Emissão:30/11/23-Tomador:Padaria-Total:1.440,25"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

TEST(DANFSeComum, PdfInformationOfANote) {
  const report::DocumentInfo info =
      InfoPDFDaNFSe("88", rtl::EncodeDate(2023, 11, 30), "Padaria", "11222333000181", 1234567.891);
  EXPECT_EQ(info.Title, "NFSe - 88");
  EXPECT_EQ(info.Keywords,
            "Número:88; Data de emissão: 30/11/2023; Tomador: Padaria; CNPJ: 11222333000181; Valor total: 1.234.567,89");
  EXPECT_EQ(info.Creator, kCriadorPDFNFSe);
}

}  // namespace
}  // namespace orvo::reports
