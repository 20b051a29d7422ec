// ecf/textos_na_pagina_de_codigo_test.cpp — texts reach the printers whole: fixed-width fields
// cut by characters and report lines measured in characters, each sent in the printer's code page,
// whether the text came as UTF-8 (operator, cheque) or already converted by the component (report
// lines).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ecf/dataregis/dataregis_test_support.h"
#include "ecf/icash/icash_test_support.h"
#include "ecf/urano/urano_test_support.h"
#include "ecf/yanco/yanco_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {
namespace {

using testing::HexaECF;

TEST(TextosNaPaginaDeCodigo, FieldsAndReportLinesReachEachPrinterWholeInItsCodePage) {
  // Fifty characters, the last one accented: the cheque's payee field is fifty wide.
  const std::string favorecido = "JOSÉ " + std::string(44, 'A') + "É";
  const struct {
    const char* caso;
    std::function<std::string()> enviar;
    std::string esperado;
  } casos[] = {
      {"ICash: operador cortado em 10",
       [] {
         testing::BancadaICash b;
         b.Ativar();
         b.ecf.SetPaginaDeCodigo(1252);
         b.D().IdentificaOperador("JOSÉ MARIAS");
         return b.impressora.Comandos().back();
       },
       "70JOS\xC9 MARIA"},
      {"ICash: linha de relatório",
       [] {
         testing::BancadaICash b;
         b.Ativar();
         b.ecf.SetPaginaDeCodigo(850);
         b.ecf.AbreRelatorioGerencial();
         b.ecf.LinhaRelatorioGerencial("AÇÃO");
         return b.impressora.Comandos().back();
       },
       "570A\x80\xC7O" + std::string(44, ' ')},
      {"Yanco: operador cortado em 13",
       [] {
         testing::BancadaYanco b;
         b.Ativar();
         b.ecf.SetPaginaDeCodigo(1252);
         b.D().IdentificaOperador("JOSÉ DA CONCEIÇÃO");
         return b.impressora.Comandos().back();
       },
       "11JOS\xC9 DA CONCE"},
      {"DataRegis: favorecido e cidade do cheque",
       [&] {
         testing::BancadaDataRegis b;
         b.impressora.Geracao("05");
         b.Ativar();
         b.ecf.SetPaginaDeCodigo(1252);
         b.D().ImprimeCheque("041", 1, favorecido + "X", "SÃO PAULO", rtl::EncodeDate(2026, 12, 15));
         return b.impressora.Acoes().back();
       },
       "JOS\xC9 " + std::string(44, 'A') + "\xC9" + "S\xC3O PAULO" + std::string(11, ' ') + "151226"},
      {"Urano: linha de relatório",
       [] {
         testing::BancadaUrano b;
         b.Ativar();
         b.ecf.SetPaginaDeCodigo(850);
         b.ecf.AbreRelatorioGerencial();
         b.ecf.LinhaRelatorioGerencial("AÇÃO");
         return b.impressora.Comandos().back();
       },
       "06A\x80\xC7O" + std::string(44, ' ')},
  };
  for (const auto& c : casos) {
    const std::string enviado = c.enviar();
    EXPECT_NE(enviado.find(c.esperado), std::string::npos) << c.caso << ": " << HexaECF(enviado);
  }
}

}  // namespace
}  // namespace orvo::ecf
