// boleto/boleto_test.cpp — the slip component: the default messages of a slip, the due date of a
// barcode factor, and the occurrence lists.
#include "boleto/boleto.h"

#include <gtest/gtest.h>

#include "platform/rtl/date_time.h"

namespace orvo::boleto {
namespace {

TDateTime Dia(int ano, int mes, int dia) { return rtl::EncodeDate(ano, mes, dia); }

TEST(MensagensPadroes, OneLinePerConditionInOrder) {
  const struct {
    const char* caso;
    std::function<void(TOrvoTitulo&)> preparar;
    std::vector<std::string> linhas;
  } casos[] = {
      {"percentage discount until a date",
       [](TOrvoTitulo& t) {
         t.SetValorDocumento(80);
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.ValorDesconto = 5;
         t.DataDesconto = Dia(2025, 3, 10);
       },
       {"Conceder desconto de R$ 4,00 para pagamento até 10/03/2025"}},
      {"percentage of a larger amount",
       [](TOrvoTitulo& t) {
         t.SetValorDocumento(25000);
         t.TipoDesconto2 = tdPercentualAteDataInformada;
         t.ValorDesconto2 = 10;
         t.DataDesconto2 = Dia(2025, 1, 5);
       },
       {"Conceder desconto de R$ 2.500,00 para pagamento até 05/01/2025"}},
      {"discounts per day of early payment and a cancelled one",
       [](TOrvoTitulo& t) {
         t.TipoDesconto = tdValorAntecipacaoDiaUtil;
         t.ValorDesconto = 0.5;
         t.TipoDesconto2 = tdValorAntecipacaoDiaCorrido;
         t.ValorDesconto2 = 0.25;
         t.TipoDesconto3 = tdCancelamentoDesconto;
         t.ValorDesconto3 = 1;
       },
       {"Conceder desconto de R$ 0,50 por dia de antecipaçao útil.",
        "Conceder desconto de R$ 0,25 por dia de antecipaçao corrido.", ""}},
      {"interest per day from the bank's code, no start date",
       [](TOrvoTitulo& t) {
         t.SetCodigoMora("1");
         t.ValorMoraJuros = 1.25;
       },
       {"Cobrar juros de R$ 1,25 por dia de atraso para pagamento ."}},
      {"monthly interest from the due date",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 3, 10));
         t.CodigoMoraJuros = cjTaxaMensal;
         t.ValorMoraJuros = 1.5;
         t.DataMoraJuros = Dia(2025, 3, 10);
       },
       {"Cobrar juros de 1,5% ao mês de atraso para pagamento após o vencimento."}},
      {"interest per month from a later date",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 3, 10));
         t.CodigoMoraJuros = cjValorMensal;
         t.ValorMoraJuros = 3;
         t.DataMoraJuros = Dia(2025, 3, 11);
       },
       {"Cobrar juros de R$ 3,00 por mês de atraso para pagamento a partir de 11/03/2025."}},
      {"fine in percent",
       [](TOrvoTitulo& t) { t.PercentualMulta = 2; },
       {"Cobrar multa de 2,00%  para pagamento após o vencimento."}},
      {"fixed fine from a later date",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 3, 10));
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.DataMulta = Dia(2025, 3, 12);
       },
       {"Cobrar multa de R$ 5,00 para pagamento a partir de 12/03/2025."}},
      {"protest on working days, negativation on calendar days",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 1, 10));
         t.SetTipoDiasProtesto(diUteis);
         t.SetDiasDeProtesto(3);
         t.SetDiasDeNegativacao(30);
       },
       {"Protestar no 3º dia útil após o vencimento", "Negativar em 30 dias corridos após o vencimento"}},
      {"rebate with a date and payment limit",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 1, 10));
         t.ValorAbatimento = 12.5;
         t.DataAbatimento = Dia(2025, 1, 5);
         t.DataLimitePagto = Dia(2025, 1, 20);
       },
       {"Conceder abatimento de R$ 12,50 para pagamento ate 05/01/2025", "Não Receber após 10 dias do vencimento."}},
      {"no payment after the due date",
       [](TOrvoTitulo& t) {
         t.SetVencimento(Dia(2025, 1, 10));
         t.DataLimitePagto = Dia(2025, 1, 10);
       },
       {"Não Receber após o Vencimento."}},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto;
    TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
    c.preparar(titulo);
    rtl::TStringList linhas;
    boleto.AdicionarMensagensPadroes(titulo, linhas);
    std::vector<std::string> obtidas;
    for (int i = 0; i < linhas.Count(); ++i) obtidas.push_back(linhas[i]);
    EXPECT_EQ(obtidas, c.linhas) << c.caso;
  }
}

TEST(MensagensPadroes, BankInterestCodeNamesTheKindAndSwitchOffPrintsNothing) {
  TOrvoBoleto boleto;
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetCodigoMora("1");
  titulo.ValorMoraJuros = 0.33;
  rtl::TStringList linhas;
  boleto.AdicionarMensagensPadroes(titulo, linhas);
  EXPECT_EQ(titulo.CodigoMoraJuros, cjValorDia);
  ASSERT_EQ(linhas.Count(), 1);
  EXPECT_EQ(linhas[0], "Cobrar juros de R$ 0,33 por dia de atraso para pagamento .");

  TOrvoTitulo& mensal = *boleto.CriarTituloNaLista();
  mensal.SetCodigoMora("2");
  mensal.ValorMoraJuros = 2;
  rtl::TStringList outras;
  boleto.AdicionarMensagensPadroes(mensal, outras);
  EXPECT_EQ(mensal.CodigoMoraJuros, cjTaxaMensal);

  boleto.ImprimirMensagemPadrao = false;
  rtl::TStringList nenhuma;
  titulo.PercentualMulta = 2;
  boleto.AdicionarMensagensPadroes(titulo, nenhuma);
  EXPECT_EQ(nenhuma.Count(), 0);
}

TEST(VencimentoPorFator, BothCountsAndNoDate) {
  TOrvoBoleto boleto;
  const struct {
    uint32_t fator;
    bool reinicio;
    TDateTime data;
  } casos[] = {
      {1016, true, Dia(2025, 3, 10)},  {1016, false, Dia(2000, 7, 19)}, {1000, true, Dia(2025, 2, 22)},
      {1000, false, Dia(2000, 7, 3)},  {9999, false, Dia(2025, 2, 21)}, {4605, false, Dia(2010, 5, 17)},
      {0, true, 0},                    {0, false, 0},
  };
  for (const auto& c : casos)
    EXPECT_EQ(boleto.CalcularVencimentoBoletoFatorParaData(c.fator, c.reinicio), c.data)
        << c.fator << (c.reinicio ? " after the restart" : "");
  // the way back: the factor of the date the factor gives
  for (const uint32_t fator : {1000u, 1016u, 4605u, 9999u})
    EXPECT_EQ(boleto.Banco().BancoClass().CalcularFatorDataVencimento(
                  boleto.CalcularVencimentoBoletoFatorParaData(fator, fator < 2000)),
              std::to_string(fator));
}

TEST(RetornosWeb, RepliesOfTitlesAndOfQueries) {
  TOrvoBoleto boleto;
  boleto.CriarTituloNaLista()->RetornoWeb().CodRetorno = "A";
  boleto.CriarTituloNaLista()->RetornoWeb().CodRetorno = "B";
  EXPECT_EQ(boleto.TotalListaRetornoWeb(), 2);
  EXPECT_EQ(boleto.GetListaRetornoWeb(1).CodRetorno, "B");
  EXPECT_THROW(boleto.GetListaRetornoWeb(2), std::out_of_range);
  TOrvoBoletoRetornoWS* consulta = boleto.CriarRetornoWebNaLista();
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().Count(), 1);
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb().GetObject(0), consulta);
}

}  // namespace
}  // namespace orvo::boleto
