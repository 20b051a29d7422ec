// ecf/ecf_tabelas_test.cpp — the printer tables: text forms, the rate lookup by text and by value,
// description lookups and the non-taxed totalizers' sums.
#include "ecf/ecf_tabelas.h"

#include <gtest/gtest.h>

#include "ecf/ecf_class.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;

TEST(TabelasECF, TextFormsWriteWithTheCommaAndReadBack) {
  TOrvoECFAliquota aliquota;
  aliquota.Sequencia = 2;
  aliquota.Indice = "02";
  aliquota.Aliquota = 7;
  aliquota.SetTipo('s');
  aliquota.Total = 25.25;
  EXPECT_EQ(aliquota.AsString(), "2|02|7|S|25,25|");
  TOrvoECFAliquota lida;
  lida.SetAsString("1|01|18,5|T|100,5|");
  EXPECT_EQ(lida.AsString(), "1|01|18,5|T|100,5|");
  // Fewer parts than the form has leave the entry as it was; a number that is none raises.
  lida.SetAsString("3|03|7|");
  EXPECT_EQ(lida.Indice, "01");
  EXPECT_THROW(lida.SetAsString("1|01|abc|T|0|"), rtl::EConvertError);

  TOrvoECFComprovanteNaoFiscal cnf;
  cnf.SetAsString("01|SANGRIA|true|02|10,125|7|");
  // The total is written at cents, an exact half going to the even cent.
  EXPECT_EQ(cnf.AsString(), "01|SANGRIA|-1|02|10,12|7|");
  TOrvoECFRelatorioGerencial rg;
  rg.SetAsString("01|TEF|3");
  EXPECT_EQ(rg.AsString(), "01|TEF|3");
  TOrvoECFTotalizadorNaoTributado t;
  t.SetAsString("FS1|S|5|");
  EXPECT_EQ(t.AsString(), "FS1|S|5|");
}

TEST(TabelasECF, TypeWritesFoldForRatesButNotForTotalizers) {
  struct Caso {
    char tipo;
    std::string aliquota;  // the rate's type after the write, or the error
    std::string totalizador;
  };
  const Caso casos[] = {{'S', "S", "S"},   {'t', "T", kMsgTipoAliquota}, {' ', "T", kMsgTipoAliquota},
                        {'X', kMsgTipoAliquota, kMsgTipoAliquota}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(1, caso.tipo));
    TOrvoECFAliquota a;
    const std::string erro_a = ExceptionMessage([&] { a.SetTipo(caso.tipo); });
    EXPECT_EQ(erro_a.empty() ? std::string(1, a.Tipo()) : erro_a, caso.aliquota);
    TOrvoECFTotalizadorNaoTributado t;
    const std::string erro_t = ExceptionMessage([&] { t.SetTipo(caso.tipo); });
    EXPECT_EQ(erro_t.empty() ? std::string(1, t.Tipo()) : erro_t, caso.totalizador);
  }
}

// A driver whose printer has these rates programmed, and an MFD (the ISSQN totalizers).
struct DriverComAliquotas : TOrvoECFClass {
  explicit DriverComAliquotas(TOrvoECF* ecf) : TOrvoECFClass(ecf) { MFD = true; }
  // No printer answers it: a model search in the same test program never takes it for one.
  void Ativar() override { throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr()); }
  void CarregaAliquotas() override {
    TOrvoECFClass::CarregaAliquotas();
    auto nova = [this](const char* indice, double valor, char tipo) {
      TOrvoECFAliquota* a = FAliquotas->New();
      a->Indice = indice;
      a->Aliquota = valor;
      a->SetTipo(tipo);
    };
    nova("01", 18, 'T');
    nova("02", 7, 'T');
    nova("03", 5.5, 'S');
    nova("18", 12, 'T');
  }
  // The base's totalizers and, on this printer, more of them.
  void CarregaTotalizadoresNaoTributados() override {
    TOrvoECFClass::CarregaTotalizadoresNaoTributados();
    for (const char* indice : {"F2", "F3", "FS2"}) FTotalizadoresNaoTributados->New()->Indice = indice;
  }
};

TEST(TabelasECF, RateTextsFindTheirRateOrTotalizerOrSayWhy) {
  // A model with a driver of its own lends its name to the test's driver for this test only.
  RegistrarModelosECF();
  auto anterior = RegistroModelosECF().Substituir(NomeModeloECF(ecfQuattro), [](TOrvoECF& e) {
    return std::unique_ptr<TOrvoECFClass>(new DriverComAliquotas(&e));
  });
  rtl::ScopeExit devolve([&]() noexcept {
    if (anterior) RegistroModelosECF().Substituir(NomeModeloECF(ecfQuattro), std::move(*anterior));
  });
  TOrvoECF ecf;
  ecf.SetModelo(ecfQuattro);
  TOrvoECFClass& driver = ecf.ECF();
  struct Caso {
    std::string texto;
    std::string indice;  // the rate found; "-" none
    std::string reescrito;
    std::string erro;
  };
  const Caso casos[] = {
      {"T18", "18", "18", ""},
      {"18", "01", "01", ""},
      {"18T", "01", "01", ""},
      {"5,5S", "03", "03", ""},
      {"7.004", "02", "02", ""},
      {"S03", "03", "03", ""},
      {"T99", "-", "99", ""},
      {"F", "-", "F1", ""},
      {"F7", "-", "F3", ""},
      {"FS", "-", "FS1", ""},
      {"SF2", "-", "FS2", ""},
      {"I2", "-", "I2", "Aliquota inválida: I2"},
      {"abc", "", "", "Aliquota inválida: abc"},
      {"t18", "", "", "Aliquota inválida: t18"},
      {"25", "", "", "Aliquota não encontrada: 25"},
      {"18S", "", "", "Aliquota não encontrada: 18S"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    std::string texto = caso.texto;
    TOrvoECFAliquota* achada = nullptr;
    const std::string erro = ExceptionMessage([&] { achada = driver.AchaICMSAliquota(texto); });
    EXPECT_EQ(erro, caso.erro);
    if (!caso.erro.empty()) continue;
    EXPECT_EQ(achada ? achada->Indice : "-", caso.indice);
    EXPECT_EQ(texto, caso.reescrito);
  }
  // Without an MFD the printer has no ISSQN totalizers.
  driver.MFD = false;
  ecf.CarregaTotalizadoresNaoTributados();
  std::string fs1 = "FS1";
  EXPECT_EQ(ExceptionMessage([&] { driver.AchaICMSAliquota(fs1); }), "Aliquota inválida: FS1");
}

TEST(TabelasECF, NonTaxedTotalsAddByPrefixAndRoundHalvesToEven) {
  TOrvoECF ecf;
  TOrvoECFClass& driver = ecf.ECF();
  driver.CarregaTotalizadoresNaoTributados();
  TOrvoECFTotalizadoresNaoTributados& lista = driver.TotalizadoresNaoTributados();
  lista.Clear();
  auto novo = [&](const char* indice, double total) {
    TOrvoECFTotalizadorNaoTributado* t = lista.New();
    t->Indice = indice;
    t->Total = total;
  };
  novo("F1", 0.375);
  novo("F2", 1.00);
  novo("FS1", 5.00);
  novo("N1", 10.125);
  novo("N2", 2.00);
  struct Caso {
    const char* prefixo;
    double soma;
  };
  for (const Caso& caso : {Caso{"F", 1.38}, Caso{"f", 1.38}, Caso{"FS", 5.00}, Caso{"N", 12.12}, Caso{"I", 0}}) {
    SCOPED_TRACE(caso.prefixo);
    EXPECT_DOUBLE_EQ(driver.SomaTotalizadorNaoTributadoIndice(caso.prefixo), caso.soma);
  }
}

TEST(TabelasECF, DescriptionLookups) {
  struct Caso {
    std::string procurada, descricao;
    bool exata, ignorar_caixa, ignorar_acentos, confere;
  };
  const Caso casos[] = {
      {"Dinheiro", "DINHEIRO A VISTA", false, true, false, true},
      {"Dinheiro", "DINHEIRO A VISTA", true, true, false, false},
      {"dinheiro", "DINHEIRO  ", true, true, false, true},
      {"dinheiro", "DINHEIRO", true, false, false, false},
      {"CARTAO", "CARTÃO", true, true, false, false},
      {"CARTAO", "CARTÃO", true, true, true, true},
      {"", "QUALQUER", false, true, false, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.procurada + " / " + caso.descricao);
    EXPECT_EQ(DescricaoConfere(caso.procurada, caso.descricao, caso.exata, caso.ignorar_caixa, caso.ignorar_acentos),
              caso.confere);
  }
}

TEST(TabelasECF, ListsNumberTheirRatesAndRefuseAnIndexOutOfRange) {
  TOrvoECFAliquotas lista(true);
  lista.New();
  TOrvoECFAliquota* segunda = lista.New();
  EXPECT_EQ(segunda->Sequencia, 2);
  EXPECT_THROW(lista[2], rtl::EListError);
  TOrvoECFFormasPagamento formas(true);
  for (const char* d : {"PIX", "dinheiro", "Cartao"}) formas.New()->Descricao = d;
  formas.Ordenar();
  EXPECT_EQ(formas[0]->Descricao, "Cartao");
  EXPECT_EQ(formas[1]->Descricao, "dinheiro");
  EXPECT_EQ(formas[2]->Descricao, "PIX");
}

}  // namespace
}  // namespace orvo::ecf
