// platform/rtl/trabalhos_adiados.h — work a command hands over to be done after it, off the
// thread that runs the commands: a print job waiting on a print service that takes its time holds
// up only the command that asked for it, never the commands of the other terminals. The command
// collects its jobs while it runs (TTrabalhosAdiados active on its thread); whoever runs the
// commands takes them when the command is over, runs them on a thread of their own and answers the
// command when they end. A job carries copies of everything it needs: nothing of the command's
// components is touched by it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace orvo::rtl {

// One job: its failure's message, empty when it was done.
using TTrabalhoAdiado = std::function<std::string()>;

// What a command left to be done after it, in the order it was handed over.
class TTrabalhosAdiados {
 public:
  // The collector of the thread while alive (the one it replaced is active again after it).
  class TAtivo {
   public:
    explicit TAtivo(TTrabalhosAdiados& trabalhos);
    ~TAtivo();
    TAtivo(const TAtivo&) = delete;
    TAtivo& operator=(const TAtivo&) = delete;

   private:
    TTrabalhosAdiados* FAnterior;
  };

  // The collector active on this thread, or nullptr.
  static TTrabalhosAdiados* DaThread();
  // The collector active on this thread when the code running there takes its jobs deferred: the
  // command said how a failure of its own jobs answers it (Aceitar), or a group is open; nullptr:
  // the job is done at once by its caller, as the command expects.
  static TTrabalhosAdiados* Aceitando();
  // The command takes its jobs deferred; `forma` makes its answer from a failure's message (empty:
  // the caller's usual error answer, as for a failure raised by the command).
  void Aceitar(std::function<std::string(const std::string&)> forma = {});

  // Takes a job. A job of the command itself whose failure ends the command: the jobs after it
  // are not done and the answer is the failure (FormaDaFalha). A job of a group (TGrupo) that
  // the command only reports on: its failure ends the rest of its group, and the group's text of
  // it is added to the answer.
  void Adiar(TTrabalhoAdiado trabalho);
  bool Vazio() const { return FTrabalhos.empty(); }

  // The command's answer when one of its own jobs failed, from the failure's message; empty: the
  // caller's usual error answer.
  std::function<std::string(const std::string&)> FormaDaFalha;
  bool Aceita() const { return FAceita || FGrupoAtual > 0; }
  // Names the command asked for (print queues chosen), for its jobs to check when they run.
  std::vector<std::string> Pedidos;

  // The jobs' outcome: whether one of the command's own failed (and its message), and the text
  // the groups' failures add to the answer.
  struct TResultado {
    bool falhou = false;
    std::string falha;
    std::string acrescimo;
  };
  // Does the jobs in order, on the calling thread (any thread; the collector need not be active).
  TResultado Executar() const;
  // Whether every job belongs to a group: the command's answer stands whatever its jobs do.
  bool SoDeGrupos() const;
  // What the groups add to the answer when none of their jobs could be known done, for `falha`
  // (each group's text once, in their order).
  std::string AcrescimoSemConclusao(const std::string& falha) const;

  // While alive, the jobs handed to the thread's collector belong to one group (and are taken
  // deferred): `texto` makes what a failure of the group adds to the answer. Without an active
  // collector it does nothing.
  class TGrupo {
   public:
    explicit TGrupo(std::function<std::string(const std::string&)> texto);
    ~TGrupo();
    TGrupo(const TGrupo&) = delete;
    TGrupo& operator=(const TGrupo&) = delete;

   private:
    TTrabalhosAdiados* FDono;
    int FAnterior = 0;
  };

 private:
  struct TTrabalho {
    TTrabalhoAdiado executar;
    int grupo = 0;  // 0: the command's own
  };
  std::vector<TTrabalho> FTrabalhos;
  std::vector<std::function<std::string(const std::string&)>> FGrupos;  // the text of group i + 1
  int FGrupoAtual = 0;
  bool FAceita = false;
};

}  // namespace orvo::rtl
