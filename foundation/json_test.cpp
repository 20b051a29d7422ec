#include "foundation/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::foundation;

TEST(TOrvoJSONObject, EmptyValuesAreLeftOutUnlessAsked) {
  TOrvoJSONObject semVazios;
  semVazios.AddPair("texto", "").AddPair("inteiro", 0).AddPair("int64", int64_t{0}).AddPair("real", 0.0);
  EXPECT_EQ(semVazios.ToJSON(), "{}");

  TOrvoJSONObject comVazios;
  comVazios.AddPair("texto", "", true).AddPair("inteiro", 0, true).AddPair("real", 0.0, true);
  EXPECT_EQ(comVazios.ToJSON(), R"({"texto":"","inteiro":0,"real":0.0})");
}

TEST(TOrvoJSONObject, AddersKeepInsertionOrderAndReplaceExistingMembers) {
  TOrvoJSONObject o;
  o.AddPair("z", "último").AddPair("a", true).AddPair("m", 12).AddPair("v", 1.5).AddPair("g", int64_t{1} << 40);
  o.AddPair("lista", std::vector<std::string>{"x", "y"});
  o.AddPair("a", false);
  o.AddPair("z", "");  // empty: the existing value stays
  EXPECT_EQ(o.ToJSON(), R"({"z":"último","a":false,"m":12,"v":1.5,"g":1099511627776,"lista":["x","y"]})");
  EXPECT_EQ(o.Count(), 6);
  EXPECT_EQ(o.GetItemAsJSONValue(2), "12");
  EXPECT_EQ(o.GetItemAsJSONValue(9), "");
}

TEST(TOrvoJSONObject, ReadersNeverFailOnMissingOrNullMembers) {
  auto o = TOrvoJSONObject::Parse(
      R"({"nulo":null,"n":"42","f":"1.25","i":7,"d":2.75,"b":true,"s":"abc","arr":["a",1,null]})");
  for (const char* name : {"ausente", "nulo"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(o->GetAsString(name), "");
    EXPECT_EQ(o->GetAsInteger(name), 0);
    EXPECT_EQ(o->GetAsInt64(name), 0);
    EXPECT_EQ(o->GetAsFloat(name), 0.0);
    EXPECT_FALSE(o->GetAsBoolean(name));
    EXPECT_EQ(o->GetAsCurrency(name), 0);
    EXPECT_TRUE(o->GetAsSplitResult(name).empty());
    EXPECT_FALSE(o->ValueExists(name));
    EXPECT_EQ(o->GetAsJSONObject(name), nullptr);
  }
  EXPECT_EQ(o->GetAsInteger("n"), 42);
  EXPECT_EQ(o->GetAsFloat("f"), 1.25);
  EXPECT_EQ(o->GetAsInteger("d"), 2);
  EXPECT_EQ(o->GetAsString("i"), "7");
  EXPECT_EQ(o->GetAsString("d"), "2.75");
  EXPECT_EQ(o->GetAsString("b"), "true");
  // A member holding what is no number, or no flag, is refused naming it.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsInteger("s"); }), "Campo s com conteúdo inválido: \"abc\"");
  EXPECT_EQ(o->GetAsSplitResult("arr"), (std::vector<std::string>{"a", "1", ""}));
  EXPECT_TRUE(o->IsJSONArray("arr"));
  EXPECT_FALSE(o->IsJSONObject("arr"));

  int32_t i = -1;
  std::string s;
  bool b = false;
  o->Value("i", i).Value("s", s).Value("b", b);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(s, "abc");
  EXPECT_TRUE(b);
}

TEST(TOrvoJSONObject, NumberAndFlagReadersRefuseWhatIsNone) {
  auto o = TOrvoJSONObject::Parse(
      R"({"branco":"  ","n":" 42 ","t":"True","f":"false","um":"1","s":"abc","virgula":"10,5","obj":{"a":1},"arr":[1]})");
  EXPECT_EQ(o->GetAsInteger("branco"), 0);
  EXPECT_EQ(o->GetAsFloat("branco"), 0);
  EXPECT_FALSE(o->GetAsBoolean("branco"));
  EXPECT_EQ(o->GetAsInteger("n"), 42);
  EXPECT_TRUE(o->GetAsBoolean("t"));
  EXPECT_FALSE(o->GetAsBoolean("f"));
  EXPECT_TRUE(o->GetAsBoolean("um"));
  struct {
    const char* membro;
    const char* texto;
  } casos[] = {{"s", "abc"}, {"virgula", "10,5"}, {"obj", "{\"a\":1}"}, {"arr", "[1]"}};
  for (const auto& c : casos) {
    const std::string erro = std::string("Campo ") + c.membro + " com conteúdo inválido: \"" + c.texto + "\"";
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsInteger(c.membro); }), erro);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsInt64(c.membro); }), erro);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsFloat(c.membro); }), erro);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsCurrency(c.membro); }), erro);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { o->GetAsBoolean(c.membro); }), erro);
  }
}

TEST(TOrvoJSONObject, CurrencyRoundsHalvesToEven) {
  auto o = TOrvoJSONObject::Parse(R"({"a":0.00005,"b":0.00025,"c":-2.5,"d":"12.3456"})");
  EXPECT_EQ(o->GetAsCurrency("a"), 0);
  EXPECT_EQ(o->GetAsCurrency("c"), -25000);
  EXPECT_EQ(o->GetAsCurrency("d"), 123456);
  EXPECT_EQ(o->GetAsCurrency("b"), 2);
}

TEST(TOrvoJSONObject, ParseOfEmptyArrayOrInvalidText) {
  EXPECT_EQ(TOrvoJSONObject::Parse("")->ToJSON(), "{}");
  EXPECT_EQ(TOrvoJSONObject::Parse("  \r\n")->ToJSON(), "{}");
  EXPECT_THROW(TOrvoJSONObject::Parse("[1,2]"), nlohmann::json::type_error);
  EXPECT_THROW(TOrvoJSONObject::Parse("{\"a\":"), nlohmann::json::parse_error);
  EXPECT_THROW(TOrvoJSONArray::Parse("{}"), nlohmann::json::type_error);
  EXPECT_EQ(TOrvoJSONArray::Parse("[1,\"a\",null]")->Items(2), "");
}

TEST(TOrvoJSONObject, MissingArrayMemberIsAddedEmpty) {
  TOrvoJSONObject o;
  TOrvoJSONArray* itens = o.GetAsJSONArray("itens");
  ASSERT_NE(itens, nullptr);
  EXPECT_EQ(itens->Count(), 0);
  EXPECT_EQ(o.ToJSON(), R"({"itens":[]})");
  o.AddPair("texto", "x");
  EXPECT_THROW(o.GetAsJSONArray("texto"), nlohmann::json::type_error);
  EXPECT_THROW(o.GetAsJSONObject("texto"), nlohmann::json::type_error);
}

TEST(TOrvoJSONObject, ViewEditsReachTheParentEvenAfterItGrew) {
  auto raiz = TOrvoJSONObject::Parse(R"({"emit":{"CNPJ":"123"},"itens":[]})");
  TOrvoJSONObject* emit = raiz->GetAsJSONObject("emit");
  TOrvoJSONArray* itens = raiz->GetAsJSONArray("itens");
  // Grow the parent a lot so its storage moves.
  for (int i = 0; i < 200; ++i) raiz->AddPair("campo" + std::to_string(i), i + 1);
  emit->AddPair("xNome", "Loja");
  TOrvoJSONObject* ender = emit->GetAsJSONObject("enderEmit");
  EXPECT_EQ(ender, nullptr);
  emit->AddPair("enderEmit", std::make_unique<TOrvoJSONObject>());
  ender = emit->GetAsJSONObject("enderEmit");
  for (int i = 0; i < 50; ++i) emit->AddPair("x" + std::to_string(i), "v");
  ender->AddPair("UF", "SP");
  itens->AddElement("a").AddElement(5);
  EXPECT_EQ(raiz->GetAsString("campo199"), "200");
  auto again = TOrvoJSONObject::Parse(raiz->ToJSON());
  EXPECT_EQ(again->GetAsJSONObject("emit")->GetAsString("xNome"), "Loja");
  EXPECT_EQ(again->GetAsJSONObject("emit")->GetAsJSONObject("enderEmit")->GetAsString("UF"), "SP");
  EXPECT_EQ(again->GetAsJSONArray("itens")->ToJSON(), R"(["a",5])");
}

TEST(TOrvoJSONArray, ItemCopiesAndTakenOverWrappersDoNotReachTheReceiver) {
  auto arr = TOrvoJSONArray::Parse(R"([{"a":1},[1,2]])");
  TOrvoJSONObject* item = arr->GetItemAsJSONObject(0);
  item->AddPair("b", 2);
  arr->GetItemAsJSONArray(1)->AddElement(3);
  EXPECT_EQ(arr->ToJSON(), R"([{"a":1},[1,2]])");
  EXPECT_THROW(arr->GetItemAsJSONObject(1), nlohmann::json::type_error);
  EXPECT_THROW(arr->GetItemAsJSONObject(2), nlohmann::json::out_of_range);
  EXPECT_THROW(arr->Items(-1), nlohmann::json::out_of_range);

  auto dado = std::make_unique<TOrvoJSONObject>();
  dado->AddPair("x", 1);
  TOrvoJSONObject* dadoRaw = dado.get();
  arr->AddElementJSON(std::move(dado));
  dadoRaw->AddPair("y", 2);  // still alive (kept by the array), but a separate copy
  arr->AddElementJSONString("").AddElementJSONString(R"({"k":"v"})");
  EXPECT_EQ(arr->ToJSON(), R"([{"a":1},[1,2],{"x":1},{},{"k":"v"}])");
  EXPECT_EQ(arr->Count(), 5);
  arr->Clear();
  EXPECT_EQ(arr->ToJSON(), "[]");
}

TEST(TOrvoJSONObject, TakingOverObjectsAndArrays) {
  TOrvoJSONObject o;
  o.AddPair("vazio", std::make_unique<TOrvoJSONArray>());
  o.AddPair("vazioSim", std::make_unique<TOrvoJSONArray>(), true);
  auto pag = std::make_unique<TOrvoJSONArray>();
  pag->AddElement("dinheiro");
  o.AddPair("pag", std::move(pag));
  o.AddPairJSONArray("lista", "[1, 2]");
  o.AddPairJSONObject("det", R"({"det":{"n":1},"outro":2})");
  EXPECT_EQ(o.ToJSON(), R"({"vazioSim":[],"pag":["dinheiro"],"lista":[1,2],"det":{"n":1}})");
  EXPECT_THROW(o.AddPairJSONArray("x", "{}"), nlohmann::json::type_error);
}

// A three-level tree of wrappers, freed through the outermost one only (run under the
// address sanitizer, any wrapper left behind or freed twice shows up).
TEST(TOrvoJSONObject, ThreeLevelTreeFreedFromTheOutermost) {
  auto raiz = std::make_unique<TOrvoJSONObject>();
  auto meio = std::make_unique<TOrvoJSONArray>();
  auto folha = std::make_unique<TOrvoJSONObject>();
  folha->AddPair("c", "3");
  folha->GetAsJSONArray("vazio");
  meio->AddElementJSON(std::move(folha));
  meio->GetItemAsJSONObject(0)->AddPair("d", 4);
  raiz->AddPair("meio", std::move(meio));
  raiz->GetAsJSONArray("meio")->GetItemAsJSONObject(0);
  EXPECT_EQ(raiz->ToJSON(), R"({"meio":[{"c":"3","vazio":[]}]})");
  raiz.reset();
}

TEST(TOrvoJSONObject, MemberNamesWithPointerCharactersStillResolve) {
  TOrvoJSONObject o;
  o.AddPair("a/b~c", std::make_unique<TOrvoJSONObject>());
  o.GetAsJSONObject("a/b~c")->AddPair("x", 1);
  EXPECT_EQ(o.ToJSON(), R"({"a/b~c":{"x":1}})");
}

TEST(TOrvoJSONObject, DatesAsIsoTexts) {
  using orvo::rtl::EncodeDate;
  using orvo::rtl::EncodeTime;
  const double dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  TOrvoJSONObject o;
  o.AddPairISODateTime("dhEmi", dt).AddPairISODate("dVenc", dt).AddPairISOTime("hSaida", dt);
  o.AddPairISODate("vazio", 0).AddPairISODate("vazioSim", 0, true).AddPairISOTime("meiaNoite", 0);
  EXPECT_EQ(o.ToJSON(),
            R"({"dhEmi":"2024-03-05T14:07:09.045Z","dVenc":"2024-03-05","hSaida":"14:07:09","vazioSim":""})");

  auto r = TOrvoJSONObject::Parse(
      R"({"dh":"2024-03-05T14:07:09.045-03:00","d":"2024-03-05","br":"05-03-2024","h":"14:07:09.123","x":"nada"})");
  EXPECT_EQ(r->GetAsISODateTime("dh"), dt);
  EXPECT_EQ(r->GetAsISODate("d"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(r->GetAsDateTimeBr("br"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(r->GetAsISOTime("h"), EncodeTime(14, 7, 9, 0));
  EXPECT_EQ(r->GetAsISODateTime("ausente"), 0);
  EXPECT_EQ(r->GetAsISODate("ausente"), 0);
  EXPECT_THROW(r->GetAsISODateTime("x"), orvo::rtl::EConvertError);
  double d = -1;
  r->ValueISODate("d", d);
  EXPECT_EQ(d, EncodeDate(2024, 3, 5));
}

TEST(TOrvoJSONObject, GeneralNumbersAreWrittenInTheFormsOwnNotation) {
  struct Caso {
    double valor;
    const char* texto;
  } casos[] = {
      {10.5, "10.5"},
      {3, "3"},
      {0, "0"},
      {-2.25, "-2.25"},
      {0.0001, "0.0001"},
      {0.00005, "0.00005"},  // still plain down to 0.00001
      {0.00001, "0.00001"},
      {-0.000012345, "-0.000012345"},
      {0.000001, "1E-6"},
      {-0.0000025, "-2.5E-6"},
      {1.2345678901, "1.2345678901"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits, not the library's 17
      {123456789012345.0, "123456789012345"},
      {1e20, "1E20"},
  };
  for (const auto& c : casos) {
    TOrvoJSONObject o;
    o.AddPairGeneralNumber("v", c.valor);
    EXPECT_EQ(o.ToJSON(), std::string(R"({"v":)") + c.texto + "}") << c.texto;
    EXPECT_EQ(JSONGeneralNumberText(c.valor), c.texto);
    // The text is valid JSON holding the same number, and the wrapper reads it back.
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(o.ToJSON())["v"].get<double>(), std::stod(c.texto)) << c.texto;
    EXPECT_DOUBLE_EQ(o.GetAsFloat("v"), std::stod(c.texto)) << c.texto;
    EXPECT_EQ(o.GetAsString("v"), c.texto);
  }
}

TEST(TOrvoJSONObject, GeneralNumbersKeepTheirFormInsideTakenOverGroupsAndBesideOtherValues) {
  auto item = std::make_unique<TOrvoJSONObject>();
  item->AddPair("t", "a\"b\\c/é\n", true).AddPairGeneralNumber("q", 2).AddPair("r", 3.0, true);
  auto lista = std::make_unique<TOrvoJSONArray>();
  lista->AddElementJSON(std::move(item));
  TOrvoJSONObject raiz;
  raiz.AddPair("itens", std::move(lista)).AddPair("n", 7, true);
  EXPECT_EQ(raiz.ToJSON(), R"({"itens":[{"t":"a\"b\\c/é\n","q":2,"r":3.0}],"n":7})");

  TOrvoJSONObject naoFinito;
  naoFinito.AddPairGeneralNumber("v", std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(naoFinito.ToJSON(), R"({"v":null})");
}
