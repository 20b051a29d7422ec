// ecf/ecf_totalizadores_test.cpp — the totalisers of the day read through a driver's table.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf {
namespace {

// A printer that keeps every totaliser in a register named as the component names it, with
// exemptions in two registers; each register read is noted.
struct DriverDeRegistros : TOrvoECFClass {
  using TOrvoECFClass::TOrvoECFClass;
  std::vector<TRegistroTotalizador> tabela;
  std::map<std::string, double> registros;
  std::vector<std::string> lidos;
  TTabelaTotalizadores Totalizadores() override { return tabela; }
  double LerTotalizador(const TRegistroTotalizador& linha) override {
    lidos.emplace_back(linha.Registro);
    return registros.at(linha.Registro);
  }
};

TEST(TotalizadoresDoDia, EachNameReadsTheRegisterOfItsOwnTotaliser) {
  TOrvoECF ecf;
  DriverDeRegistros d(&ecf);
  struct Caso {
    const char* nome;
    std::function<double()> ler;
  };
  const Caso casos[] = {
      {"GrandeTotal", [&] { return d.GrandeTotal(); }},
      {"VendaBruta", [&] { return d.VendaBruta(); }},
      {"TotalTroco", [&] { return d.TotalTroco(); }},
      {"TotalAcrescimos", [&] { return d.TotalAcrescimos(); }},
      {"TotalCancelamentos", [&] { return d.TotalCancelamentos(); }},
      {"TotalCancelamentosEmAberto", [&] { return d.TotalCancelamentosEmAberto(); }},
      {"TotalDescontos", [&] { return d.TotalDescontos(); }},
      {"TotalSubstituicaoTributaria", [&] { return d.TotalSubstituicaoTributaria(); }},
      {"TotalNaoTributado", [&] { return d.TotalNaoTributado(); }},
      {"TotalIsencao", [&] { return d.TotalIsencao(); }},
      {"TotalNaoFiscal", [&] { return d.TotalNaoFiscal(); }},
      {"TotalAcrescimosISSQN", [&] { return d.TotalAcrescimosISSQN(); }},
      {"TotalCancelamentosISSQN", [&] { return d.TotalCancelamentosISSQN(); }},
      {"TotalCancelamentosEmAbertoISSQN", [&] { return d.TotalCancelamentosEmAbertoISSQN(); }},
      {"TotalDescontosISSQN", [&] { return d.TotalDescontosISSQN(); }},
      {"TotalIsencaoISSQN", [&] { return d.TotalIsencaoISSQN(); }},
      {"TotalNaoTributadoISSQN", [&] { return d.TotalNaoTributadoISSQN(); }},
      {"TotalSubstituicaoTributariaISSQN", [&] { return d.TotalSubstituicaoTributariaISSQN(); }},
      {"TotalAcrescimosOPNF", [&] { return d.TotalAcrescimosOPNF(); }},
      {"TotalCancelamentosOPNF", [&] { return d.TotalCancelamentosOPNF(); }},
      {"TotalDescontosOPNF", [&] { return d.TotalDescontosOPNF(); }},
  };
  ASSERT_EQ(std::size(casos), static_cast<size_t>(totDescontosOPNF) + 1);
  for (int t = totGrandeTotal; t <= totDescontosOPNF; ++t) {
    const auto totalizador = static_cast<TTotalizador>(t);
    d.tabela.push_back({totalizador, NomeTotalizador(totalizador)});
    d.registros[NomeTotalizador(totalizador)] = 100 + t;
  }
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    d.lidos.clear();
    const double valor = caso.ler();
    ASSERT_EQ(d.lidos, std::vector<std::string>{caso.nome});
    EXPECT_DOUBLE_EQ(valor, d.registros[caso.nome]);
  }
}

TEST(TotalizadoresDoDia, TwoRegistersAreSummedAndATotaliserWithoutOneIsZero) {
  TOrvoECF ecf;
  DriverDeRegistros d(&ecf);
  d.tabela = {{totIsencao, "038"}, {totGrandeTotal, "009"}, {totIsencao, "039"}};
  d.registros = {{"038", 10.25}, {"039", 4.75}, {"009", 1234.56}};
  EXPECT_DOUBLE_EQ(d.TotalIsencao(), 15.00);
  EXPECT_EQ(d.lidos, (std::vector<std::string>{"038", "039"}));
  d.lidos.clear();
  EXPECT_DOUBLE_EQ(d.TotalDescontos(), 0);
  EXPECT_DOUBLE_EQ(d.TotalCancelamentosOPNF(), 0);
  EXPECT_TRUE(d.lidos.empty());
}

}  // namespace
}  // namespace orvo::ecf
