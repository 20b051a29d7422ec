// ecf/paf_registros_test.cpp — the PAF data records: what their setters keep, the authorised
// printer's text line, and the DAV list's order and total.
#include "ecf/paf_registros.h"

#include <gtest/gtest.h>

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

TEST(RegistrosPAF, SettersKeepTheNormalisedValue) {
  struct Caso {
    const char* nome;
    std::function<std::string(const std::string&)> gravar;
    std::string escrito, guardado;
  };
  TOrvoECFEmpresa empresa;
  TOrvoECFArquivo arquivo;
  TOrvoECFInfoPaf paf;
  const Caso casos[] = {
      {"CNPJ", [&](const std::string& v) { empresa.SetCNPJ(v); return empresa.CNPJ(); }, "11.222.333/0001-81 ",
       "11222333000181"},
      {"CNPJ longo", [&](const std::string& v) { empresa.SetCNPJ(v); return empresa.CNPJ(); }, "112223330001819999",
       "11222333000181"},
      {"IE isento", [&](const std::string& v) { empresa.SetIE(v); return empresa.IE(); }, "ISENTO", "ISENTO"},
      {"IE isento minúsculo", [&](const std::string& v) { empresa.SetIE(v); return empresa.IE(); }, "isento", ""},
      {"IM", [&](const std::string& v) { empresa.SetIM(v); return empresa.IM(); }, "12.345-6", "123456"},
      {"MD5", [&](const std::string& v) { arquivo.SetMD5(v); return arquivo.MD5(); },
       "0123456789abcdef0123456789abcdefXX  ", "0123456789ABCDEF0123456789ABCDEF"},
      {"Nome", [&](const std::string& v) { arquivo.SetNome(v); return arquivo.Nome(); }, std::string(45, 'A'),
       std::string(40, 'A')},
      {"Versao", [&](const std::string& v) { paf.SetVersao(v); return paf.Versao(); }, " 1.2.3       45", "1.2.3"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(caso.gravar(caso.escrito), caso.guardado);
  }
}

TEST(RegistrosPAF, AuthorisedPrinterLineRoundTripsAndItsGrandTotalIsKeptAtCents) {
  TOrvoAACECF ecf;
  struct Caso {
    double escrito, guardado;
  };
  for (const Caso& caso : {Caso{0.125, 0.12}, Caso{0.375, 0.38}, Caso{1234.5, 1234.5}}) {
    ecf.SetValorGT(caso.escrito);
    EXPECT_DOUBLE_EQ(ecf.ValorGT(), caso.guardado);
  }
  ecf.NumeroSerie = "BE0512345";
  ecf.CRO = 3;
  ecf.SetValorGT(1234.5);
  ecf.DtHrAtualizado = rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 0);
  ecf.CNI = 7;
  EXPECT_EQ(ecf.LinhaDados(), "BE0512345|3|1234,5|20260305140709|7");
  TOrvoAACECF lido;
  lido.SetLinhaDados(ecf.LinhaDados());
  EXPECT_EQ(lido.LinhaDados(), ecf.LinhaDados());
  // Four parts: no CNI; the zero date as it is written.
  lido.SetLinhaDados("XY|4|10.125|18991230000000");
  EXPECT_EQ(lido.LinhaDados(), "XY|4|10,12|18991230000000|0");
  // A cut or edited line is an error naming its field, and nothing of it is kept.
  struct Ruim {
    const char* linha;
    const char* erro;
  } ruins[] = {
      {"AB|1|2", "Registro do ECF incompleto: \"AB|1|2\""},
      {"AB|x|10|20260305140709|1", "Campo CRO com conteúdo inválido: \"x\""},
      {"AB||10|20260305140709|1", "Campo CRO com conteúdo inválido: \"\""},
      {"AB|-1|10|20260305140709|1", "Campo CRO com conteúdo inválido: \"-1\""},
      {"AB|1|1O,00|20260305140709|1", "Campo GT com conteúdo inválido: \"1O,00\""},
      {"AB|1||20260305140709|1", "Campo GT com conteúdo inválido: \"\""},
      {"AB|1|10|agora|1", "Campo DtHrAtualizado com conteúdo inválido: \"agora\""},
      {"AB|1|10|20261305140709|1", "Campo DtHrAtualizado com conteúdo inválido: \"20261305140709\""},
      {"AB|1|10|20260305140709|7x", "Campo CNI com conteúdo inválido: \"7x\""},
  };
  for (const Ruim& r : ruins) {
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { lido.SetLinhaDados(r.linha); }), r.erro) << r.linha;
    EXPECT_EQ(lido.LinhaDados(), "XY|4|10,12|18991230000000|0") << r.linha;
  }
}

TEST(RegistrosPAF, DavsSortByDateThenNumberAsTextAndAddTheirValues) {
  TOrvoECFDAVs davs;
  auto novo = [&](const char* numero, int dia, double valor) {
    TOrvoECFDAV* dav = davs.New();
    dav->Numero = numero;
    dav->DtEmissao = rtl::EncodeDate(2026, 3, static_cast<uint16_t>(dia));
    dav->Valor = valor;
  };
  novo("9", 5, 1.5);
  novo("10", 5, 2.25);
  novo("1", 6, 3);
  davs.Ordenar();
  EXPECT_EQ(davs[0]->Numero, "10");
  EXPECT_EQ(davs[1]->Numero, "9");
  EXPECT_EQ(davs[2]->Numero, "1");
  EXPECT_DOUBLE_EQ(davs.ValorTotalAcumulado(), 6.75);
  EXPECT_THROW(davs[3], rtl::EListError);
  TOrvoECFArquivos arquivos;
  EXPECT_EQ(arquivos.Add("  PDV.EXE "), 0);
  EXPECT_EQ(arquivos[0]->Nome(), "PDV.EXE");
}

}  // namespace
}  // namespace orvo::ecf
