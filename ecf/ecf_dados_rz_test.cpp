// ecf/ecf_dados_rz_test.cpp — the Z-reduction record: its INI text and the derived totals.
#include "ecf/ecf_dados_rz.h"

#include <gtest/gtest.h>

#include "platform/rtl/date_time.h"

namespace orvo::ecf {
namespace {

TEST(DadosReducaoZ, AClearedRecordRendersOnlyItsSectionHeadersEachFollowedByAnEmptyLine) {
  TOrvoECFDadosRZ rz;
  rz.CalculaValoresVirtuais();
  EXPECT_EQ(rz.MontaDadosReducaoZ(), "[ECF]\r\n\r\n[Totalizadores]\r\n\r\n[OutrasICMS]\r\n\r\n");
}

TEST(DadosReducaoZ, InformedFiguresAreWrittenInTheirPlacesAndNotInformedOnesLeftOut) {
  TOrvoECFDadosRZ rz;
  rz.COO = 0;
  rz.GNFC = 12;
  rz.CRZ = -1;
  rz.NumeroDeSerie = "BE0512345";
  rz.SetDataDoMovimento(rtl::EncodeDateTime(2026, 3, 5, 18, 30, 0, 0));
  rz.DescontoICMS = 10;
  auto aliquota = [&](const char* indice, double valor, char tipo, double total) {
    auto* a = new TOrvoECFAliquota();
    a->Indice = indice;
    a->Aliquota = valor;
    a->SetTipo(tipo);
    a->Total = total;
    rz.AdicionaAliquota(a);
    return a;
  };
  aliquota("01", 18, 'T', 1500);
  aliquota("02", 7, 'T', 100);
  TOrvoECFAliquota* iss = aliquota("03", 5, 'S', 50);
  EXPECT_EQ(iss->Sequencia, 1);
  auto* cnf = new TOrvoECFComprovanteNaoFiscal();
  cnf->Indice = "1";
  cnf->Descricao = "SANGRIA";
  cnf->Total = 20;
  cnf->Contador = 3;
  rz.TotalizadoresNaoFiscais.Add(cnf);
  auto* fpg = new TOrvoECFFormaPagamento();
  fpg->Indice = "012";
  fpg->Descricao = "DINHEIRO";
  fpg->Total = 1660;
  rz.MeiosDePagamento.Add(fpg);
  rz.CalculaValoresVirtuais();
  EXPECT_DOUBLE_EQ(rz.TotalICMS, 1600);
  EXPECT_DOUBLE_EQ(rz.TotalISSQN, 50);
  EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 1660);
  EXPECT_DOUBLE_EQ(rz.VendaLiquida, 1600);
  EXPECT_EQ(rz.MontaDadosReducaoZ(),
            "[ECF]\r\n"
            "DataMovimento = 05/03/26\r\n"
            "NumSerie = BE0512345\r\n"
            "NumCOO = 000000\r\n"
            "NumNFC = 000012\r\n"
            "NumGNFC = 000012\r\n"
            "\r\n[Totalizadores]\r\n"
            "VendaBruta = 1660,00\r\n"
            "VendaLiquida = 1600,00\r\n"
            "TotalDescontos = 10,00\r\n"
            "TotalNaoFiscal = 20,00\r\n"
            "\r\n[Aliquotas]\r\n"
            "01T1800 = 1500,00\r\n"
            "02T0700 = 100,00\r\n"
            "03S0500 = 50,00\r\n"
            "\r\n[OutrasICMS]\r\n"
            "TotalICMS = 1600,00\r\n"
            "TotalISSQN = 50,00\r\n"
            "\r\n[NaoFiscais]\r\n"
            "1 _SANGRIA = 20,00\r\n"
            "CON_SANGRIA = 0003\r\n"
            "\r\n"
            "\r\n[MeiosDePagamento]\r\n"
            "01_DINHEIRO = 1660,00\r\n");
}

TEST(DadosReducaoZ, GrossSalesStayNotInformedWhenEverythingAddsToZero) {
  TOrvoECFDadosRZ rz;
  rz.IsentoICMS = 0;
  rz.CalculaValoresVirtuais();
  EXPECT_EQ(rz.ValorVendaBruta, -1);
  EXPECT_EQ(rz.VendaLiquida, -1);
  EXPECT_EQ(rz.MontaDadosReducaoZ().find("VendaBruta"), std::string::npos);
}

}  // namespace
}  // namespace orvo::ecf
