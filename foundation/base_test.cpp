#include "foundation/base.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/rtl/main_loop.h"

using namespace orvo::foundation;

TEST(EOrvoException, ConversionErrorIsCaughtAsTheBaseWithItsText) {
  try {
    throw EOrvoConversaoEnumeradoException("Valor string inválido para TpcnTipoAmbiente: 7");
  } catch (const EOrvoException& e) {
    EXPECT_STREQ(e.what(), "Valor string inválido para TpcnTipoAmbiente: 7");
  }
}

// ---- TOrvoObjectList -------------------------------------------------------------------

namespace {

struct Valor {
  int v;
  explicit Valor(int x, int* freed = nullptr) : v(x), freed_(freed) {}
  ~Valor() {
    if (freed_) ++*freed_;
  }
  int* freed_;
};

int Compara(const Valor* a, const Valor* b) { return a->v < b->v ? -1 : a->v > b->v ? 1 : 0; }

TOrvoObjectList<Valor>& Fill(TOrvoObjectList<Valor>& l, std::initializer_list<int> values) {
  for (int v : values) l.Add(std::make_unique<Valor>(v));
  return l;
}

}  // namespace

TEST(TOrvoObjectList, FindObjectOverSortedListWithDuplicates) {
  TOrvoObjectList<Valor> l;
  Fill(l, {30, 20, 10, 20});
  l.Sort(Compara);
  struct {
    int chave;
    bool nearest;
    int esperado;
  } cases[] = {
      {20, false, 1}, {20, true, 1},  {10, false, 0}, {30, false, 3}, {25, false, -1},
      {25, true, 3},  {5, true, 0},   {40, true, 4},  {5, false, -1}, {40, false, -1},
  };
  for (const auto& c : cases) {
    Valor chave(c.chave);
    EXPECT_EQ(l.FindObject(&chave, Compara, c.nearest), c.esperado) << c.chave << " nearest " << c.nearest;
  }
  TOrvoObjectList<Valor> vazia;
  vazia.Sort(Compara);
  Valor chave(1);
  EXPECT_EQ(vazia.FindObject(&chave, Compara, true), 0);
  EXPECT_EQ(vazia.FindObject(&chave, Compara), -1);
}

TEST(TOrvoObjectList, FindObjectAfterAddOrInsertRaisesUntilSortedAgain) {
  TOrvoObjectList<Valor> l;
  Fill(l, {2, 1});
  Valor chave(1);
  auto raisesSortMessage = [&] {
    try {
      l.FindObject(&chave, Compara);
    } catch (const std::runtime_error& e) {
      return std::string(e.what()) == "Lista de Objetos não foi ordenada por chamada ao método \"Sort\"";
    }
    return false;
  };
  EXPECT_TRUE(raisesSortMessage());
  l.Sort(Compara);
  EXPECT_EQ(l.FindObject(&chave, Compara), 0);
  l.Exchange(0, 1);  // other changes keep the flag
  l.Delete(0);
  EXPECT_TRUE(l.IsSorted());
  l.Add(std::make_unique<Valor>(0));
  EXPECT_TRUE(raisesSortMessage());
  l.Sort(Compara);
  l.Insert(0, std::make_unique<Valor>(9));
  EXPECT_TRUE(raisesSortMessage());
}

TEST(TOrvoObjectList, OwnedObjectsAreFreedAndAssignSharesReferences) {
  int freed = 0;
  {
    TOrvoObjectList<Valor> origem;
    for (int v : {1, 2, 3}) origem.Add(std::make_unique<Valor>(v, &freed));
    TOrvoObjectList<Valor> destino;
    for (int v : {8, 9}) destino.Add(std::make_unique<Valor>(v, &freed));
    destino.Assign(origem);
    EXPECT_EQ(freed, 2);  // the two owned objects went
    ASSERT_EQ(destino.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(destino[i], origem[i]);
    destino.Clear();  // references only: nothing freed
    EXPECT_EQ(freed, 2);

    std::unique_ptr<Valor> tirado = origem.Extract(origem[0]);
    ASSERT_TRUE(tirado);
    EXPECT_EQ(origem.Count(), 2);
    origem.SetItem(0, std::make_unique<Valor>(7, &freed));  // replaces and frees 2
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(origem.Remove(origem[1]), 1);  // frees 3
    EXPECT_EQ(freed, 4);
    EXPECT_THROW(origem.Items(5), orvo::rtl::EListError);
  }
  EXPECT_EQ(freed, 6);  // 7 with the list, 1 with `tirado`
}

TEST(TOrvoObjectList, MoveAndIteration) {
  TOrvoObjectList<Valor> l;
  Fill(l, {1, 2, 3, 4});
  l.Move(0, 3);
  std::vector<int> vs;
  for (Valor* v : l) vs.push_back(v->v);
  EXPECT_EQ(vs, (std::vector<int>{2, 3, 4, 1}));
}

// ---- TOrvoThreadTimer ------------------------------------------------------------------

namespace {

// Runs the main thread's posted calls until `done` or the time runs out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    orvo::rtl::WaitForMainThreadCalls(std::chrono::milliseconds(5));
    orvo::rtl::ProcessMainThreadCalls();
  }
  return true;
}

}  // namespace

TEST(TOrvoThreadTimer, TicksOnTheMainThreadWhileEnabled) {
  TOrvoThreadTimer t;
  EXPECT_EQ(t.Interval(), 100);
  EXPECT_FALSE(t.Enabled());
  int ticks = 0;
  bool allOnMain = true;
  t.OnTimer = [&](TOrvoThreadTimer& sender) {
    allOnMain = allOnMain && orvo::rtl::IsMainThread() && &sender == &t;
    ++ticks;
  };
  t.SetInterval(5);
  t.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  EXPECT_TRUE(allOnMain);
  t.SetInterval(0);  // disables
  EXPECT_FALSE(t.Enabled());
  int after = ticks;
  PumpUntil([] { return false; }, std::chrono::milliseconds(60));
  EXPECT_EQ(ticks, after);
}

TEST(TOrvoThreadTimer, DestroyedWhileATickWaitsForTheMainThread) {
  int ticks = 0;
  {
    TOrvoThreadTimer t;
    t.OnTimer = [&](TOrvoThreadTimer&) { ++ticks; };
    t.SetInterval(1);
    t.SetEnabled(true);
    // Do not pump: the tick is left waiting for the main thread when the timer goes.
    while (!orvo::rtl::WaitForMainThreadCalls(std::chrono::milliseconds(5))) {
    }
  }
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(orvo::rtl::ProcessMainThreadCalls(), 0);
}

TEST(TOrvoThreadTimer, AFailingHandlerDoesNotStopTheTimer) {
  TOrvoThreadTimer t;
  int ticks = 0;
  t.OnTimer = [&](TOrvoThreadTimer&) {
    ++ticks;
    throw std::runtime_error("falha no tratador");
  };
  t.SetInterval(2);
  t.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
}
