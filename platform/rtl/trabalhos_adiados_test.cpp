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
// that raises fails with its message.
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
  } casos[] = {
      {"all done", {{0, ""}, {0, ""}}, "01", false, "", ""},
      {"own failure ends the rest", {{0, ""}, {0, "sem papel"}, {0, ""}, {1, ""}}, "01", true, "sem papel", ""},
      {"raised message", {{0, "!"}, {0, ""}}, "0", true, "tampa aberta", ""},
      {"group failure ends its group only", {{1, "fila parada"}, {1, ""}, {0, ""}, {2, ""}}, "023", false, "",
       "[1: fila parada]"},
      {"two groups fail", {{1, "a"}, {2, "!"}, {0, ""}}, "012", false, "", "[1: a][2: tampa aberta]"},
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
