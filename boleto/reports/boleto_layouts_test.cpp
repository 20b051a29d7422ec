// boleto/reports/boleto_layouts_test.cpp — what the layouts other than the standard slip print:
// the booklet's instalments, the carteira of the receipt on top, the back page of the detailed
// invoice, the paper of the thermal and A5 slips, the instructions of the service slip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/reports/boleto_test_support.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using teste::BoletoImpresso;

// The PDF of the titles in the layout, with its text and pdfinfo's report.
struct PdfDoLayout {
  orvo::testing::TempDir pasta;
  std::string arquivo;
  PdfDoLayout(BoletoImpresso& b, TOrvoBolLayOut layout) {
    b.fc.LayOut = layout;
    b.fc.SetNomeArquivo((pasta / "boletos.pdf").string());
    arquivo = b.fc.GerarPDF();
  }
  int Paginas() const { return std::stoi(report::testing::InfoField(report::testing::PdfInfo(arquivo), "Pages")); }
  std::string Tamanho() const { return report::testing::InfoField(report::testing::PdfInfo(arquivo), "Page size"); }
  std::string Texto(int pagina) const { return report::testing::PageText(arquivo, pagina); }
  std::string Tudo() const {
    std::string t;
    for (int p = 1; p <= Paginas(); ++p) t += Texto(p);
    return t;
  }
};

size_t Vezes(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

TEST(BoletoCarne, ThreeInstalmentsPrintTheirNumbersAndTheTotal) {
  BoletoImpresso b(3);
  PdfDoLayout pdf(b, lCarne);
  const std::string texto = pdf.Tudo();
  for (const char* parcela : {"001 /", "002 /", "003 /"}) EXPECT_EQ(Vezes(texto, parcela), 1u) << parcela << texto;
  EXPECT_EQ(Vezes(texto, "003 /"), 1u);
  EXPECT_GE(Vezes(texto, "003"), 4u);  // the third instalment and the total of every leaf
  EXPECT_EQ(Vezes(texto, "Recibo do Pagador"), 3u);
}

TEST(BoletoReciboTopo, BancoDoBrasilCarteiraCarriesTheModality) {
  BoletoImpresso b;
  b.boleto.Cedente().Modalidade = "019";
  b.Titulo().DataProcessamento = 0;
  PdfDoLayout pdf(b, lReciboTopo);
  const std::string texto = pdf.Texto(1);
  EXPECT_NE(texto.find("17/19"), std::string::npos) << texto;
  // This form prints the processing date as it stands.
  EXPECT_NE(texto.find("30/12/1899"), std::string::npos) << texto;
}

TEST(BoletoFaturaDetalhada, BackPageOnlyForTitlesThatAskForIt) {
  struct Caso {
    bool verso1, verso2;
    int paginas;
  };
  for (const Caso& c : {Caso{false, false, 2}, Caso{true, false, 3}, Caso{true, true, 4}}) {
    BoletoImpresso b(2);
    b.boleto.Cedente().FantasiaCedente = "Empresa X Serviços";
    b.Titulo(0).Verso = c.verso1;
    b.Titulo(1).Verso = c.verso2;
    b.Titulo(0).Detalhamento().Add("Mensalidade de fevereiro");
    PdfDoLayout pdf(b, lFaturaDetal);
    EXPECT_EQ(pdf.Paginas(), c.paginas) << c.verso1 << c.verso2;
    EXPECT_EQ(Vezes(pdf.Tudo(), "Para uso dos Correios"), static_cast<size_t>(c.verso1 + c.verso2));
  }
}

TEST(BoletoPapel, ThermalAndA5PagesAreAcross) {
  struct Caso {
    TOrvoBolLayOut layout;
    const char* tamanho;
  };
  for (const Caso& c : {Caso{lTermica80mm, "765.354 x 226.772 pts"}, Caso{lCarneA5, "595.276 x 419.528 pts"},
                        Caso{lPadrao, "595.276 x 841.89 pts (A4)"}}) {
    BoletoImpresso b;
    PdfDoLayout pdf(b, c.layout);
    EXPECT_EQ(pdf.Tamanho().substr(0, std::string(c.tamanho).size()), c.tamanho) << static_cast<int>(c.layout);
  }
}

TEST(BoletoServicos, InstructionsFollowTheLinesSkippingEmptyOnes) {
  BoletoImpresso b;
  b.Titulo().Instrucao1 = "Primeira instrução";
  b.Titulo().Instrucao2 = "";
  b.Titulo().Instrucao3 = "Terceira instrução";
  b.Titulo().Detalhamento().Add("Serviço de manutenção");
  PdfDoLayout pdf(b, lPrestaServicos);
  const std::string texto = pdf.Texto(1);
  const size_t linha = texto.find("Não receber após 30 dias");
  const size_t i1 = texto.find("Primeira instrução"), i3 = texto.find("Terceira instrução");
  ASSERT_NE(linha, std::string::npos) << texto;
  ASSERT_NE(i1, std::string::npos) << texto;
  ASSERT_NE(i3, std::string::npos) << texto;
  EXPECT_LT(linha, i1);
  EXPECT_LT(i1, i3);
  EXPECT_NE(texto.find("Serviço de manutenção"), std::string::npos);
}

// The beneficiary's address line of the receipt: a blank after the comma, the CEP as it is
// written, and no "Fone:" without a telephone.
TEST(BoletoEndereco, BeneficiaryAddressAsItIsWritten) {
  for (const char* telefone : {"", "(61) 3333-4444"}) {
    BoletoImpresso b;
    b.boleto.Cedente().CEP = "70300000";
    b.boleto.Cedente().Telefone = telefone;
    const std::string texto = PdfDoLayout(b, lPadrao).Texto(1);
    EXPECT_NE(texto.find("Avenida Central, 100 Asa Sul, Brasília/DF 70300-000"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Fone:") != std::string::npos, *telefone != '\0') << texto;
  }
}

TEST(BoletoCip, OnlyBradescoSlipsShowTheCipBox) {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("bancos com e sem CIP");
  for (const char* nome : {"cobBradesco", "cobBancoDoBrasil"})
    registro.RegistrarSeAusente(nome, [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
      return std::make_unique<teste::TBancoComCampoLivre>(owner);
    });
  for (const TOrvoTipoCobranca tipo : {cobBradesco, cobBancoDoBrasil}) {
    for (const TOrvoBolLayOut layout : {lPadrao, lCarne, lReciboTopo, lFaturaDetal}) {
      TOrvoBoleto boleto(&registro);
      boleto.Banco().SetTipoCobranca(tipo);
      boleto.Banco().CIP = "865";
      boleto.Cedente().Nome = "Empresa x";
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      t.NumeroDocumento = "1";
      t.SetNossoNumero("1");
      t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
      t.SetValorDocumento(10);
      TOrvoBoletoFCFortes fc(&boleto);
      fc.LayOut = layout;
      orvo::testing::TempDir pasta;
      fc.SetNomeArquivo((pasta / "cip.pdf").string());
      const std::string texto = report::testing::PageText(fc.GerarPDF(), 1);
      EXPECT_EQ(texto.find("865") != std::string::npos, tipo == cobBradesco) << static_cast<int>(layout) << texto;
    }
  }
}

}  // namespace
}  // namespace orvo::boleto
