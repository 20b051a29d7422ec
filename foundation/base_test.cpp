#include "foundation/base.h"
#include "platform/rtl/utf8_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/rtl/main_loop.h"
#include "tests/support/test_support.h"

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

// ---- TOrvoInformacao / TOrvoInformacoes ------------------------------------------------

namespace {

// Pins the clock to a day of 2024 for the readers that take the current year.
struct PinnedClock {
  PinnedClock() {
    old_ = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDate(2024, 6, 15) + 0.5; });
  }
  ~PinnedClock() { orvo::rtl::SetLocalClock(old_); }
  orvo::rtl::TLocalClock old_;
};

}  // namespace

TEST(TOrvoInformacao, TypedWritersAndNeverFailingReaders) {
  PinnedClock clock;
  using orvo::rtl::EncodeDate;
  using orvo::rtl::EncodeTime;
  TOrvoInformacao i;
  EXPECT_EQ(i.Tipo, tiString);
  EXPECT_EQ(i.FloatDecimalDigits(), 2);
  i.SetFloatDecimalDigits(-3);
  EXPECT_EQ(i.FloatDecimalDigits(), 3);
  i.SetFloatDecimalDigits(2);

  i.SetAsInteger(0);
  EXPECT_EQ(i.AsString(), "");
  EXPECT_EQ(i.Tipo, tiInteger);
  i.SetAsInt64(-1234567890123);
  EXPECT_EQ(i.AsInt64(), -1234567890123);
  EXPECT_EQ(i.Tipo, tiInt64);
  i.SetAsString(" 42 ");
  EXPECT_EQ(i.AsInteger(), 42);
  i.SetAsString("4x");
  EXPECT_EQ(i.AsInteger(), 0);

  struct {
    double valor;
    int digitos;
    const char* texto;
  } floats[] = {
      {1.5, 2, "150"}, {0.05, 2, "005"}, {-0.05, 2, "-005"}, {0, 2, ""},
      {2.675, 2, "268"}, {12.3456, 3, "12346"}, {7, 0, "007"}, {-1234.5, 1, "-12345"},
  };
  for (const auto& f : floats) {
    i.SetFloatDecimalDigits(f.digitos);
    i.SetAsFloat(f.valor);
    EXPECT_EQ(i.AsString(), f.texto) << f.valor;
    EXPECT_EQ(i.Tipo, tiFloat);
  }
  i.SetFloatDecimalDigits(2);
  i.SetAsString("1.234,56");
  EXPECT_DOUBLE_EQ(i.AsFloat(), 1234.56);
  i.SetAsString("abc");
  EXPECT_EQ(i.AsFloat(), 0.0);

  i.SetAsBoolean(true);
  EXPECT_EQ(i.AsString(), "1");
  i.SetAsString("true");
  EXPECT_FALSE(i.AsBoolean());

  i.SetAsBinary(std::string("\x02" "A\xFF", 3));
  EXPECT_EQ(i.AsString(), "\\x02A\\xFF");
  EXPECT_EQ(i.Tipo, tiAnsiString);
  EXPECT_EQ(i.AsBinary(), std::string("\x02" "A\xFF", 3));

  struct {
    const char* texto;
    double esperado;
  } datas[] = {
      {"31/12/24", EncodeDate(2024, 12, 31)}, {"31122024", EncodeDate(2024, 12, 31)},
      {" 01-02-99 ", EncodeDate(2099, 2, 1)}, {"31022024", 0}, {"", 0}, {"abc", 0}, {"3112202", 0},
  };
  for (const auto& d : datas) {
    i.SetAsString(d.texto);
    EXPECT_EQ(i.AsDate(), d.esperado) << d.texto;
  }
  i.SetAsDate(EncodeDate(2024, 3, 5));
  EXPECT_EQ(i.AsString(), "05032024");
  EXPECT_EQ(i.Tipo, tiDate);
  i.SetAsDate(0);
  EXPECT_EQ(i.AsString(), "");

  i.SetAsTime(EncodeTime(13, 4, 5, 0));
  EXPECT_EQ(i.AsString(), "130405");
  EXPECT_EQ(i.AsTime(), EncodeTime(13, 4, 5, 0));
  i.SetAsString("25:00:00");
  EXPECT_EQ(i.AsTime(), 0);

  i.SetAsString("3112235959");
  EXPECT_EQ(i.AsTimeStamp(), EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 0));
  i.SetAsTimeStamp(EncodeDate(2023, 7, 8) + EncodeTime(9, 10, 11, 0));
  EXPECT_EQ(i.AsString(), "0807091011");
  EXPECT_EQ(i.Tipo, tiDateTime);

  i.SetAsTimeStampSQL(EncodeDate(2023, 7, 8) + EncodeTime(9, 10, 11, 0));
  EXPECT_EQ(i.AsString(), "20230708091011");
  EXPECT_EQ(i.AsTimeStampSQL(), EncodeDate(2023, 7, 8) + EncodeTime(9, 10, 11, 0));
  i.SetAsString("20231332000000");
  EXPECT_EQ(i.AsTimeStampSQL(), 0);
}

// What another program sent: blank is the absent field, a value reads as the lenient reader
// reads it, anything else is an error naming the field and its text.
TEST(TOrvoInformacao, CheckedReadersRefuseWhatIsNoValue) {
  PinnedClock clock;
  using orvo::rtl::EncodeDate;
  using orvo::rtl::EncodeTime;
  enum Tipo { inteiro, int64, valor, data, hora, dataHora, dataHoraSQL };
  struct {
    Tipo tipo;
    const char* texto;
    double esperado;  // ignored when the text is refused
    bool valido;
  } casos[] = {
      {inteiro, "", 0, true},          {inteiro, "   ", 0, true},       {inteiro, " 42 ", 42, true},
      {inteiro, "+7", 7, true},        {inteiro, "-3", -3, true},       {inteiro, "4x", 0, false},
      {inteiro, "l0", 0, false},       {inteiro, "1.0", 0, false},      {inteiro, "+", 0, false},
      {inteiro, "2147483648", 0, false}, {int64, "2147483648", 2147483648.0, true},
      {int64, "99999999999999999999", 0, false},
      {valor, "", 0, true},            {valor, "1250", 12.5, true},     {valor, "1,50", 1.5, true},
      {valor, "1.234,56", 1234.56, true}, {valor, "-005", -0.05, true}, {valor, "1O0", 0, false},
      {valor, "1e5", 0, false},        {valor, "inf", 0, false},        {valor, "nan", 0, false},
      {valor, ",", 0, false},          {valor, "10-", 0, false},        {valor, "R$ 10", 0, false},
      {data, "", 0, true},             {data, "31122024", EncodeDate(2024, 12, 31), true},
      {data, "31/12/24", EncodeDate(2024, 12, 31), true}, {data, "00000000", 0, true},
      {data, "31022024", 0, false},    {data, "3112202", 0, false},     {data, "3l122024", 0, false},
      {hora, "130405", EncodeTime(13, 4, 5, 0), true}, {hora, "13:04:05", EncodeTime(13, 4, 5, 0), true},
      {hora, "000000", 0, true},       {hora, "250000", 0, false},      {hora, "1304", 0, false},
      {dataHora, "3112235959", EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 0), true},
      {dataHora, "3113235959", 0, false}, {dataHora, "31122359", 0, false},
      {dataHoraSQL, "20230708091011", EncodeDate(2023, 7, 8) + EncodeTime(9, 10, 11, 0), true},
      {dataHoraSQL, "20231332000000", 0, false}, {dataHoraSQL, "2023O708091011", 0, false},
  };
  for (const auto& c : casos) {
    TOrvoInformacao i;
    i.Nome = "ValorTotal";
    i.SetAsString(c.texto);
    auto ler = [&]() -> double {
      switch (c.tipo) {
        case inteiro: return i.LerInteiro("003-000");
        case int64: return static_cast<double>(i.LerInt64("003-000"));
        case valor: return i.LerValor("003-000");
        case data: return i.LerData("003-000");
        case hora: return i.LerHora("003-000");
        case dataHora: return i.LerDataHora("003-000");
        case dataHoraSQL: return i.LerDataHoraSQL("003-000");
      }
      return 0;
    };
    if (c.valido) {
      EXPECT_DOUBLE_EQ(ler(), c.esperado) << c.texto;
      continue;
    }
    try {
      ler();
      ADD_FAILURE() << "read: " << c.texto;
    } catch (const EOrvoInformacaoInvalida& e) {
      EXPECT_EQ(e.Campo(), "003-000");
      EXPECT_EQ(std::string(e.what()),
                std::string("Campo 003-000 com conteúdo inválido: \"") + orvo::rtl::Trim(c.texto) + "\"")
          << c.texto;
    }
  }
  // Without a field name the holder's own name is given.
  TOrvoInformacao i;
  i.Nome = "NSU";
  i.SetAsString("12a");
  try {
    i.LerInteiro();
    ADD_FAILURE();
  } catch (const EOrvoInformacaoInvalida& e) {
    EXPECT_STREQ(e.what(), "Campo NSU com conteúdo inválido: \"12a\"");
  }
}

TEST(TOrvoInformacoes, FieldsByNameWithoutRegardToCaseAndFiles) {
  TOrvoInformacoes l;
  TOrvoInformacao* nsu = l.AddField("NSU", "123");
  nsu->SetAsInteger(5);
  EXPECT_EQ(l.AddField("nsu", "999"), nsu);
  EXPECT_EQ(nsu->AsString(), "999");
  EXPECT_EQ(nsu->Tipo, tiString);
  EXPECT_EQ(l.Count(), 1);
  EXPECT_TRUE(l.FieldExists("Nsu"));
  EXPECT_EQ(l["NSU"], nsu);
  EXPECT_EQ(l[0], nsu);
  try {
    l.FieldByName("Bandeira");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Campo \"Bandeira\" não encontrado.");
  }
  EXPECT_THROW(l.Items(3), orvo::rtl::EListError);

  l.AddField("Vazio");
  l.AddField("Texto", "a=b ção");
  orvo::testing::TempDir dir;
  const std::string f = (dir / "resp.txt").string();
  l.SaveToFile(f);
  EXPECT_EQ(orvo::testing::ReadFileBytes(f), "NSU=999\r\nTexto=a=b ção\r\n");
  orvo::testing::WriteFileBytes(f, "A=1\r\nB=2\r\na=3\r\n");
  l.LoadFromFile(f);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l["A"]->AsString(), "3");
  EXPECT_EQ(l["b"]->AsInteger(), 2);
}

// ---- THttpHeader -----------------------------------------------------------------------

TEST(THttpHeader, PrefixLookupAndReplacement) {
  THttpHeader h;
  h.Add("Host: exemplo.gov.br");
  h.Add("Content-Type: application/soap+xml");
  EXPECT_EQ(h.AddHeader("Content-Type", "text/xml"), 1);
  EXPECT_EQ(h.Strings(1), "Content-Type: text/xml");
  EXPECT_EQ(h.GetHeaderValue("Content"), "text/xml");
  EXPECT_EQ(h.GetHeaderIndex("content"), -1);
  EXPECT_EQ(h.AddHeader("SOAPAction", "\"urn:x\""), 2);
  EXPECT_EQ(h.GetHeaderValue(2), "\"urn:x\"");
  EXPECT_EQ(h.GetHeaderValue(7), "");
  h.Add("SemDoisPontos");
  EXPECT_EQ(h.GetHeaderValue(3), "");
  EXPECT_EQ(h.GetHeaderValue("Ausente"), "");
}
