// foundation/registro_drivers_test.cpp — names to factories, duplicates refused, unknown names
// answered with the list of known ones.
#include "foundation/registro_drivers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::foundation {
namespace {

using TFabrica = std::function<int()>;

TEST(TRegistroDeDrivers, RegistersLooksUpAndRefuses) {
  TRegistroDeDrivers<TFabrica> exato("layouts de boleto");
  exato.Registrar("001", [] { return 1; });
  exato.Registrar("237", [] { return 237; });
  exato.Registrar("Itau", [] { return 341; });

  TRegistroDeDrivers<TFabrica> sem_caixa("provedores NFS-e", TNomeDeDriver::ndSemCaixaAscii);
  sem_caixa.Registrar("Betha", [] { return 10; });
  sem_caixa.Registrar("ISSNet", [] { return 20; });

  struct {
    const TRegistroDeDrivers<TFabrica>* registro;
    const char* nome;
    int resultado;  // -1: unknown
  } procuras[] = {
      {&exato, "001", 1},          {&exato, "237", 237},       {&exato, "Itau", 341},
      {&exato, "ITAU", -1},        {&exato, "1", -1},          {&exato, "", -1},
      {&sem_caixa, "betha", 10},   {&sem_caixa, "BETHA", 10},  {&sem_caixa, "issnet", 20},
      {&sem_caixa, "Bethá", -1},   {&sem_caixa, "Betha ", -1},
  };
  for (const auto& p : procuras) {
    const auto fabrica = p.registro->Procurar(p.nome);
    EXPECT_EQ(fabrica.has_value(), p.resultado >= 0) << p.registro->Familia() << " " << p.nome;
    EXPECT_EQ(p.registro->Contem(p.nome), p.resultado >= 0) << p.nome;
    if (fabrica && p.resultado >= 0) {
      EXPECT_EQ((*fabrica)(), p.resultado) << p.nome;
      EXPECT_EQ(p.registro->Obter(p.nome)(), p.resultado) << p.nome;
    }
  }

  EXPECT_EQ(exato.Nomes(), (std::vector<std::string>{"001", "237", "Itau"}));
  EXPECT_EQ(sem_caixa.Nomes(), (std::vector<std::string>{"BETHA", "ISSNET"}));

  TRegistroDeDrivers<TFabrica> vazio("modelos SAT");
  struct {
    std::function<void()> acao;
    const char* mensagem;
  } falhas[] = {
      {[&] { exato.Registrar("237", [] { return 0; }); }, "Nome já registrado em layouts de boleto: 237"},
      {[&] { sem_caixa.Registrar("betha", [] { return 0; }); },
       "Nome já registrado em provedores NFS-e: BETHA"},
      {[&] { exato.Obter("341"); },
       "Nome não registrado em layouts de boleto: 341. Registrados: 001, 237, Itau"},
      {[&] { sem_caixa.Obter("Ginfes"); },
       "Nome não registrado em provedores NFS-e: Ginfes. Registrados: BETHA, ISSNET"},
      {[&] { vazio.Obter("Dimep"); }, "Nome não registrado em modelos SAT: Dimep. Registrados: nenhum"},
  };
  for (const auto& f : falhas) {
    EXPECT_EQ(orvo::testing::ExceptionMessage(f.acao), f.mensagem);
    EXPECT_THROW(f.acao(), EOrvoException) << f.mensagem;
  }

  // A refused registration changes nothing.
  EXPECT_EQ(exato.Obter("237")(), 237);
  EXPECT_EQ(sem_caixa.Obter("Betha")(), 10);
  EXPECT_EQ(exato.Nomes().size(), 3u);
}

TEST(TRegistroDeDrivers, RegisterIfAbsentKeepsTheFirstDriverOfAName) {
  TRegistroDeDrivers<TFabrica> registro("conversores de evento", TNomeDeDriver::ndSemCaixaAscii);
  EXPECT_TRUE(registro.RegistrarSeAusente("NFe", [] { return 1; }));
  EXPECT_FALSE(registro.RegistrarSeAusente("nfe", [] { return 2; }));
  EXPECT_FALSE(registro.RegistrarSeAusente("NFE", [] { return 3; }));
  EXPECT_TRUE(registro.RegistrarSeAusente("CTe", [] { return 4; }));
  EXPECT_EQ(registro.Obter("nFe")(), 1);
  EXPECT_EQ(registro.Nomes(), (std::vector<std::string>{"NFE", "CTE"}));
}

}  // namespace
}  // namespace orvo::foundation
