// platform/rtl/trabalhos_adiados_test.cpp
#include "platform/rtl/trabalhos_adiados.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvo::rtl {
namespace {

// Jobs of the command and of groups it reports on, run in order: the command's own failure ends
// every job after it; a group's failure ends the rest of that group only and adds its text; a job
// that raises fails with its message. Jobs of groups only leave the command's answer standing,
// and should none be known done each group adds its text once.
TEST(TrabalhosAdiados, FailuresEndWhatTheyBelongTo) {
  struct Passo {
    int grupo;  // 0: the command's own; n: inside the n-th group opened
    const char* falha;  // "!": raises; empty: done
  };
  struct {
    const char* nome;
    std::vector<Passo> passos;
    std::string feitos;  // the jobs that ran, by index
    bool falhou;
    std::string falha, acrescimo;
    bool so_de_grupos = false;
    std::string sem_conclusao;  // AcrescimoSemConclusao("parou")
  } casos[] = {
      {"all done", {{0, ""}, {0, ""}}, "01", false, "", "", false, ""},
      {"own failure ends the rest", {{0, ""}, {0, "sem papel"}, {0, ""}, {1, ""}}, "01", true, "sem papel", "", false,
       "[1: parou]"},
      {"raised message", {{0, "!"}, {0, ""}}, "0", true, "tampa aberta", "", false, ""},
      {"group failure ends its group only", {{1, "fila parada"}, {1, ""}, {0, ""}, {2, ""}}, "023", false, "",
       "[1: fila parada]", false, "[1: parou][2: parou]"},
      {"two groups fail", {{1, "a"}, {2, "!"}, {0, ""}}, "012", false, "", "[1: a][2: tampa aberta]", false,
       "[1: parou][2: parou]"},
      {"groups only", {{1, ""}, {1, ""}, {2, "b"}}, "012", false, "", "[2: b]", true, "[1: parou][2: parou]"},
  };
  for (const auto& c : casos) {
    TTrabalhosAdiados trabalhos;
    std::string feitos;
    {
      const TTrabalhosAdiados::TAtivo ativo(trabalhos);
      ASSERT_EQ(TTrabalhosAdiados::DaThread(), &trabalhos);
      trabalhos.Aceitar();
      std::vector<std::unique_ptr<TTrabalhosAdiados::TGrupo>> grupos;
      int aberto = 0;
      for (size_t i = 0; i < c.passos.size(); ++i) {
        const Passo p = c.passos[i];
        // A group open while its jobs are handed over; the command's own jobs outside any.
        if (p.grupo != aberto) {
          grupos.clear();
          if (p.grupo != 0)
            grupos.push_back(std::make_unique<TTrabalhosAdiados::TGrupo>(
                [n = p.grupo](const std::string& f) { return "[" + std::to_string(n) + ": " + f + "]"; }));
          aberto = p.grupo;
        }
        TTrabalhosAdiados::DaThread()->Adiar([&feitos, i, p]() -> std::string {
          feitos += std::to_string(i);
          if (std::string(p.falha) == "!") throw std::runtime_error("tampa aberta");
          return p.falha;
        });
      }
    }
    EXPECT_EQ(TTrabalhosAdiados::DaThread(), nullptr) << c.nome;
    // Run where the command is not: on a thread of their own.
    TTrabalhosAdiados::TResultado r;
    std::thread([&] { r = trabalhos.Executar(); }).join();
    EXPECT_EQ(feitos, c.feitos) << c.nome;
    EXPECT_EQ(r.falhou, c.falhou) << c.nome;
    EXPECT_EQ(r.falha, c.falha) << c.nome;
    EXPECT_EQ(r.acrescimo, c.acrescimo) << c.nome;
    EXPECT_EQ(trabalhos.SoDeGrupos(), c.so_de_grupos) << c.nome;
    EXPECT_EQ(trabalhos.AcrescimoSemConclusao("parou"), c.sem_conclusao) << c.nome;
  }
}

// Jobs are taken deferred only on the thread that collects, once the command said it takes them
// so (or inside a group): a command that did not expects its print done at once.
TEST(TrabalhosAdiados, OnlyACommandThatTakesThemDefersItsJobs) {
  { const TTrabalhosAdiados::TGrupo grupo([](const std::string& f) { return f; }); }
  EXPECT_EQ(TTrabalhosAdiados::Aceitando(), nullptr);
  TTrabalhosAdiados trabalhos;
  const TTrabalhosAdiados::TAtivo ativo(trabalhos);
  EXPECT_EQ(TTrabalhosAdiados::Aceitando(), nullptr);
  {
    const TTrabalhosAdiados::TGrupo grupo([](const std::string& f) { return f; });
    EXPECT_EQ(TTrabalhosAdiados::Aceitando(), &trabalhos);
  }
  EXPECT_EQ(TTrabalhosAdiados::Aceitando(), nullptr);
  trabalhos.Aceitar();
  EXPECT_EQ(TTrabalhosAdiados::Aceitando(), &trabalhos);
  TTrabalhosAdiados* visto = &trabalhos;
  std::thread([&] { visto = TTrabalhosAdiados::DaThread(); }).join();
  EXPECT_EQ(visto, nullptr);
}

}  // namespace
}  // namespace orvo::rtl
