// The CF-e sale INI file read into the CF-e: the truncation of the item totals on the fixed
// Brazilian decimal text, the numbers people type, the tax codes taken from their positions, the
// lists that end at a missing or "FIM" code, the defaults of an empty file.
#include "monitor/sat/venda_ini.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "dfe/qzd_conversao.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_settings.h"
#include "sat/qzd_cfe.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::dfe::TCodigoMP;
using orvo::dfe::TCSOSNIcms;
using orvo::dfe::TCSTCofins;
using orvo::dfe::TCSTIcms;
using orvo::dfe::TCSTPis;
using orvo::dfe::TindRegra;

// The CF-e an INI text gives.
orvo::sat::TCFe Ler(const std::string& texto, bool arredondar = true) {
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  orvo::sat::TCFe cfe;
  LerCFeDoIni(ini, cfe, arredondar);
  return cfe;
}

TEST(TruncarCasasDecimais, CutsTheDecimalTextWithoutRounding) {
  struct {
    int n;
    double x;
    double esperado;
  } casos[] = {
      {2, 0.999, 0.99},        {2, 0.129, 0.12},      {2, 3 * 0.333, 0.99},  {2, 12.0, 12.0},
      {2, 1234.5, 1234.5},     {2, -1.239, -1.23},    {0, 7.9, 7.0},         {3, 2.71828, 2.718},
      // A product whose binary value lies just below the decimal one keeps the decimal digits:
      // 1.1 × 3 is 3.3000000000000003 and stays 3.3.
      {2, 1.1 * 3, 3.3},       {2, 0.7 * 3, 2.1},
      // Values written in exponent form by the general format: tiny ones truncate to 0, huge ones
      // have no decimals to cut.
      {2, 0.000015, 0.0},      {6, 0.000015, 0.000015}, {2, 1.5e20, 1.5e20},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(TruncarCasasDecimais(c.n, c.x), c.esperado) << c.n << " " << c.x;
}

// The host's locale (a point as decimal mark) changes nothing: the text is the Brazilian one.
TEST(TruncarCasasDecimais, DoesNotDependOnTheHostLocale) {
  const char* anterior = std::setlocale(LC_NUMERIC, nullptr);
  const std::string guardado = anterior ? anterior : "C";
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_DOUBLE_EQ(TruncarCasasDecimais(2, 0.999), 0.99);
  std::setlocale(LC_NUMERIC, guardado.c_str());
}

TEST(LerCFeDoIni, ReadsEveryFieldOfTheSale) {
  const orvo::sat::TCFe cfe = Ler(
      "[ide]\nModoImp=I\n"
      "[des]\nCNPJCPF=12345678909\nxNome=Maria\nxLgr=Rua A\nnro=10\nxCpl=Casa\nxBairro=Centro\nxMun=Campinas\nUF=SP\n"
      "[prod001]\ncProd=10\ncEAN=7891234567895\nxProd=Arroz\nNCM=10063021\nCFOP=5405\nuCom=KG\nqCom=2,5\n"
      "vUnCom=4,99\nCST=000\nCSOSN=500\nPIcms=18\nCST_PIS=01\nvPIS_BC=12,47\nvPIS_P=1,65\nCST_COF=01\n"
      "vCOFINS_BC=12,47\nvCOFINS_P=7,6\nvItem12741=3,21\ninfAdProd=safra nova\n"
      "[prod002]\ncProd=11\n"
      "[tot]\nvDescSubtot=0,5\nvAcresSubtot=0,25\nvCFeLei12741=4\n"
      "[InfAdic]\ninfCpl=Volte sempre\n"
      "[Pagto001]\ncMP=01\nvMP=10\n[Pagto002]\ncMP=03\nvMP=2,47\n");
  EXPECT_EQ(cfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(cfe.Dest.xNome, "Maria");
  EXPECT_EQ(cfe.Entrega.xLgr + "|" + cfe.Entrega.nro + "|" + cfe.Entrega.xCpl + "|" + cfe.Entrega.xBairro + "|" +
                cfe.Entrega.xMun + "|" + cfe.Entrega.UF,
            "Rua A|10|Casa|Centro|Campinas|SP");
  ASSERT_EQ(cfe.Det.Count(), 2);
  const auto& d = *cfe.Det.Items(0);
  EXPECT_EQ(d.nItem, 1);
  EXPECT_EQ(d.Prod.cProd + "|" + d.Prod.cEAN + "|" + d.Prod.xProd + "|" + d.Prod.NCM + "|" + d.Prod.CFOP + "|" +
                d.Prod.uCom,
            "10|7891234567895|Arroz|10063021|5405|KG");
  EXPECT_DOUBLE_EQ(d.Prod.qCom, 2.5);
  EXPECT_DOUBLE_EQ(d.Prod.vUnCom, 4.99);
  EXPECT_EQ(d.Prod.indRegra, TindRegra::irArredondamento);
  EXPECT_EQ(d.Imposto.ICMS.orig, orvo::dfe::TOrigemMercadoria::oeNacional);
  EXPECT_EQ(d.Imposto.ICMS.CST, TCSTIcms::cst00);
  EXPECT_EQ(d.Imposto.ICMS.CSOSN, TCSOSNIcms::csosn500);
  EXPECT_DOUBLE_EQ(d.Imposto.ICMS.pICMS.ToDouble(), 18);
  EXPECT_EQ(d.Imposto.PIS.CST, TCSTPis::pis01);
  EXPECT_DOUBLE_EQ(d.Imposto.PIS.vBC.ToDouble(), 12.47);
  EXPECT_DOUBLE_EQ(d.Imposto.PIS.pPIS.ToDouble(), 1.65);
  EXPECT_EQ(d.Imposto.COFINS.CST, TCSTCofins::cof01);
  EXPECT_DOUBLE_EQ(d.Imposto.COFINS.vBC.ToDouble(), 12.47);
  EXPECT_DOUBLE_EQ(d.Imposto.COFINS.pCOFINS.ToDouble(), 7.6);
  EXPECT_DOUBLE_EQ(d.Imposto.vItem12741.ToDouble(), 3.21);
  EXPECT_EQ(d.infAdProd, "safra nova");
  // 2.5 × 4.99 = 12.475 cut to 12.47; the second item has no quantity.
  EXPECT_DOUBLE_EQ(cfe.Total.vCFe.ToDouble(), 12.47);
  EXPECT_DOUBLE_EQ(cfe.Total.DescAcrEntr.vDescSubtot.ToDouble(), 0.5);
  EXPECT_DOUBLE_EQ(cfe.Total.DescAcrEntr.vAcresSubtot.ToDouble(), 0.25);
  EXPECT_DOUBLE_EQ(cfe.Total.vCFeLei12741.ToDouble(), 4);
  EXPECT_EQ(cfe.InfAdic.infCpl, "Volte sempre");
  ASSERT_EQ(cfe.Pagto.Count(), 2);
  EXPECT_EQ(cfe.Pagto.Items(0)->cMP, TCodigoMP::mpDinheiro);
  EXPECT_EQ(cfe.Pagto.Items(1)->cMP, TCodigoMP::mpCartaodeCredito);
  EXPECT_DOUBLE_EQ(cfe.Pagto.Items(1)->vMP.ToDouble(), 2.47);
}

// An item without keys takes every default; "Arredondar os valores" off truncates.
TEST(LerCFeDoIni, AnItemWithoutKeysTakesTheDefaults) {
  const orvo::sat::TCFe cfe = Ler("[prod001]\ncProd=1\n", false);
  ASSERT_EQ(cfe.Det.Count(), 1);
  const auto& d = *cfe.Det.Items(0);
  EXPECT_EQ(d.Prod.NCM + "|" + d.Prod.CFOP + "|" + d.Prod.uCom, "99|5102|UN");
  EXPECT_EQ(d.Prod.indRegra, TindRegra::irTruncamento);
  EXPECT_EQ(d.Imposto.ICMS.CST, TCSTIcms::cst41);
  EXPECT_EQ(d.Imposto.ICMS.CSOSN, TCSOSNIcms::csosn102);
  EXPECT_EQ(d.Imposto.PIS.CST, TCSTPis::pis49);
  EXPECT_EQ(d.Imposto.COFINS.CST, TCSTCofins::cof49);
  EXPECT_DOUBLE_EQ(d.Prod.qCom, 0);
  EXPECT_EQ(cfe.Pagto.Count(), 0);
}

TEST(LerCFeDoIni, NumbersAndCodesAsTyped) {
  struct {
    const char* chave;
    const char* valor;
    double qCom;         // the quantity read (qCom cases)
    TCSTIcms cst;        // the ICMS situation read (CST cases)
  } casos[] = {
      {"qCom", "1,234.5", 1234.5, TCSTIcms::cst41},
      {"qCom", "1.234,5", 1234.5, TCSTIcms::cst41},
      {"qCom", "3", 3, TCSTIcms::cst41},
      {"qCom", "", 0, TCSTIcms::cst41},
      // The situation is the 2nd and 3rd characters: "41" gives "1".
      {"CST", " 041 ", 0, TCSTIcms::cst41},
      {"CST", "000", 0, TCSTIcms::cst00},
      {"CST", "060", 0, TCSTIcms::cst60},
  };
  for (const auto& c : casos) {
    const orvo::sat::TCFe cfe = Ler(std::string("[prod001]\ncProd=1\n") + c.chave + "=" + c.valor + "\n");
    ASSERT_EQ(cfe.Det.Count(), 1) << c.valor;
    EXPECT_DOUBLE_EQ(cfe.Det.Items(0)->Prod.qCom, c.qCom) << c.chave << "=" << c.valor;
    EXPECT_EQ(cfe.Det.Items(0)->Imposto.ICMS.CST, c.cst) << c.chave << "=" << c.valor;
  }
  // A blank code keeps its default.
  const orvo::sat::TCFe brancos = Ler("[prod001]\ncProd=1\nCST=\nCSOSN=\nCST_PIS= \nCST_COF=\n");
  EXPECT_EQ(brancos.Det.Items(0)->Imposto.ICMS.CST, TCSTIcms::cst41);
  EXPECT_EQ(brancos.Det.Items(0)->Imposto.ICMS.CSOSN, TCSOSNIcms::csosn102);
  EXPECT_EQ(brancos.Det.Items(0)->Imposto.PIS.CST, TCSTPis::pis49);
  EXPECT_EQ(brancos.Det.Items(0)->Imposto.COFINS.CST, TCSTCofins::cof49);
}

// A tax or payment code the tables lack is refused naming its section and key as written, never
// sent as the table's first value: "41" is the situation "1", which is none.
TEST(LerCFeDoIni, ACodeOutsideItsTableIsRefusedNamingItsKey) {
  struct {
    const char* texto;
    const char* erro;
  } casos[] = {
      {"[prod001]\ncProd=1\nCST=41\n",
       "[prod001] CST=\"41\": não é uma situação tributária do ICMS (3 dígitos, como 041)"},
      {"[prod001]\ncProd=1\nCST=0x1\n",
       "[prod001] CST=\"0x1\": não é uma situação tributária do ICMS (3 dígitos, como 041)"},
      {"[prod001]\ncProd=1\nCSOSN=104\n", "[prod001] CSOSN=\"104\": não é um CSOSN"},
      {"[prod001]\ncProd=1\nCST_PIS=x9\n", "[prod001] CST_PIS=\"x9\": não é uma situação tributária do PIS"},
      {"[prod001]\ncProd=1\nCST_COF=48\n", "[prod001] CST_COF=\"48\": não é uma situação tributária da COFINS"},
      {"[prod001]\ncProd=1\n[prod002]\ncProd=2\nCST=0\n",
       "[prod002] CST=\"0\": não é uma situação tributária do ICMS (3 dígitos, como 041)"},
      {"[Pagto001]\ncMP=77\nvMP=5\n", "[Pagto001] cMP=\"77\": não é um código de meio de pagamento"},
      {"[Pagto001]\ncMP=\nvMP=5\n", "[Pagto001] cMP=\"\": não é um código de meio de pagamento"},
  };
  for (const auto& c : casos) {
    std::string erro;
    try {
      Ler(c.texto);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.erro) << c.texto;
  }
}

// A number that does not parse is refused naming its section and key, never sold as 0.
TEST(LerCFeDoIni, ANumberThatDoesNotParseIsRefusedNamingItsKey) {
  struct {
    const char* texto;
    const char* erro;
  } casos[] = {
      {"[prod001]\ncProd=1\nqCom=abc\n", "[prod001] qCom=\"abc\": não é um número"},
      {"[prod001]\ncProd=1\nqCom=1\nvUnCom=12x\n",
       "[prod001] vUnCom=\"12x\": não é um número"},
      {"[prod001]\ncProd=1\nPIcms=dezoito\n",
       "[prod001] PIcms=\"dezoito\": não é um número"},
      {"[tot]\nvDescSubtot=1;5\n", "[tot] vDescSubtot=\"1;5\": não é um número"},
      {"[Pagto001]\ncMP=01\nvMP=R$ 10\n", "[Pagto001] vMP=\"R$ 10\": não é um número"},
  };
  for (const auto& c : casos) {
    std::string erro;
    try {
      Ler(c.texto);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.erro) << c.texto;
  }
}

// vCFe sums each item's quantity × unit price cut to two decimals.
TEST(LerCFeDoIni, TheTotalSumsTheTruncatedItemValues) {
  struct {
    const char* itens;
    double vCFe;
  } casos[] = {
      {"[prod001]\ncProd=1\nqCom=1\nvUnCom=0,129\n", 0.12},
      {"[prod001]\ncProd=1\nqCom=3\nvUnCom=0,333\n", 0.99},
      {"[prod001]\ncProd=1\nqCom=3\nvUnCom=0,333\n[prod002]\ncProd=2\nqCom=1\nvUnCom=0,129\n", 1.11},
      {"[prod001]\ncProd=1\nqCom=1,5\nvUnCom=1,1\n", 1.65},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(Ler(c.itens).Total.vCFe.ToDouble(), c.vCFe) << c.itens;
}

TEST(LerCFeDoIni, ListsEndAtAMissingOrFimCode) {
  struct {
    const char* texto;
    int itens;
    int pagamentos;
  } casos[] = {
      {"[prod001]\nxProd=sem codigo\n[prod002]\ncProd=2\n", 0, 0},
      {"[prod002]\ncProd=2\n", 0, 0},
      {"[prod001]\ncProd=1\n[prod002]\ncProd=FIM\n[prod003]\ncProd=3\n", 1, 0},
      {"[PROD001]\nCPROD=1\n[Prod002]\ncprod=2\n", 2, 0},
      {"[Pagto001]\nvMP=1\n[Pagto002]\ncMP=01\n", 0, 0},
      {"[Pagto001]\ncMP=01\n[Pagto002]\ncMP=FIM\n[Pagto003]\ncMP=03\n", 0, 1},
  };
  for (const auto& c : casos) {
    const orvo::sat::TCFe cfe = Ler(c.texto);
    EXPECT_EQ(cfe.Det.Count(), c.itens) << c.texto;
    EXPECT_EQ(cfe.Pagto.Count(), c.pagamentos) << c.texto;
  }
}

TEST(LerCFeDoIni, APaymentCodeOfTheTableReadsAsItsMethod) {
  EXPECT_EQ(Ler("[Pagto001]\ncMP=04\nvMP=5\n").Pagto.Items(0)->cMP, TCodigoMP::mpCartaodeDebito);
}

TEST(AbrirIniDaVenda, FilesInTheFolderAreReadAndTextIsUtf8) {
  orvo::testing::TempDir dir;
  const std::string pasta = dir.path().string() + "/";
  std::filesystem::create_directories(dir / "vendas");
  orvo::testing::WriteFileBytes(dir / "vendas" / "v1.ini", rtl::Utf8ToCp1252("[des]\nxNome=João\n"));
  orvo::testing::WriteFileBytes(dir / "v2.ini", "[des]\nxNome=Jo\xC3\xA3o\n");
  EXPECT_EQ(AbrirIniDaVenda(pasta, "vendas/v1.ini")->ReadString("des", "xNome", ""), "João");
  EXPECT_EQ(AbrirIniDaVenda(pasta, "v2.ini")->ReadString("des", "xNome", ""), "João");
  // The full path of a file inside the folder is the same file.
  EXPECT_EQ(AbrirIniDaVenda(pasta, (dir / "vendas" / "v1.ini").string())->ReadString("des", "xNome", ""), "João");
  EXPECT_EQ(AbrirIniDaVenda(pasta, "vendas/../v2.ini")->ReadString("des", "xNome", ""), "João");
  // A cancellation's set-up has no sale.
  EXPECT_FALSE(AbrirIniDaVenda(pasta, "")->SectionExists("des"));
}

// A sale file the monitor cannot read as a sale is refused naming it, before anything is sent.
TEST(AbrirIniDaVenda, FilesMissingEmptyOrOutsideTheFolderAreRefused) {
  orvo::testing::TempDir dir;
  std::filesystem::create_directories(dir / "programa" / "vendas");
  const std::string pasta = (dir / "programa").string() + "/";
  orvo::testing::WriteFileBytes(dir / "fora.ini", "[des]\nxNome=Maria\n");
  orvo::testing::WriteFileBytes(dir / "programa" / "vazia.ini", "");
  orvo::testing::WriteFileBytes(dir / "programa" / "binaria.ini", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10));
  std::filesystem::create_symlink(dir / "fora.ini", dir / "programa" / "atalho.ini");
  const std::string fora = "Arquivo de venda fora da pasta do programa (" + (dir / "programa").string() + "): ";
  struct {
    std::string nome;
    std::string erro;
  } casos[] = {
      {"nao_existe.ini", "Arquivo de venda não encontrado: nao_existe.ini"},
      {"vendas", "Arquivo de venda não é um arquivo comum: vendas"},
      {"vazia.ini", "Arquivo de venda vazio ou sem seções: vazia.ini"},
      {"binaria.ini", "Arquivo de venda vazio ou sem seções: binaria.ini"},
      {(dir / "fora.ini").string(), fora + (dir / "fora.ini").string()},
      {"../fora.ini", fora + "../fora.ini"},
      {"vendas/../../fora.ini", fora + "vendas/../../fora.ini"},
      {"atalho.ini", fora + "atalho.ini"},
  };
  for (const auto& c : casos) {
    std::string erro;
    try {
      AbrirIniDaVenda(pasta, c.nome);
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.erro) << c.nome;
  }
  std::string erro;
  try {
    CaminhoDaVenda(pasta, "  ");
  } catch (const std::exception& e) {
    erro = e.what();
  }
  EXPECT_EQ(erro, "Arquivo de venda não informado");
}

}  // namespace
}  // namespace orvo::monitor
