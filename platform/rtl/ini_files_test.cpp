#include "platform/rtl/ini_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::rtl;
using ::testing::ElementsAre;

namespace {

std::vector<std::string> Lines(const TStringList& list) { return {list.begin(), list.end()}; }

TMemIniFile IniOf(std::string_view text) {
  TStringList lines;
  lines.SetText(text);
  TMemIniFile ini;
  ini.SetStrings(lines);
  return ini;
}

}  // namespace

TEST(TMemIniFile, FirstOfDuplicatedSectionsAndKeysWins) {
  TMemIniFile ini = IniOf(
      "[Geral]\r\nPorta=1\r\nPORTA=2\r\n"
      "[geral]\r\nPorta=3\r\nSo=segunda\r\n");
  EXPECT_EQ(ini.ReadString("GERAL", "porta", "x"), "1");
  EXPECT_EQ(ini.ReadString("Geral", "So", "x"), "x");  // the second section is never read
  ini.WriteString("geral", "porta", "9");
  EXPECT_EQ(ini.ReadString("Geral", "Porta", ""), "9");
  TStringList sections;
  ini.ReadSections(sections);
  EXPECT_THAT(Lines(sections), ElementsAre("Geral", "geral"));

  ini.DeleteKey("Geral", "Porta");  // the key goes, not only its first line
  EXPECT_FALSE(ini.ValueExists("Geral", "Porta"));
  ini.EraseSection("GERAL");  // every section of the name goes
  EXPECT_FALSE(ini.SectionExists("Geral"));
  EXPECT_EQ(ini.ReadString("Geral", "So", "x"), "x");
}

TEST(TMemIniFile, NamesIgnoreCaseAndBlanksAroundNamesAndValuesGo) {
  TMemIniFile ini = IniOf(
      "; cabeçalho\n"
      "  [ Emissão ]  \n"
      "  Razão Social  =  Padaria Ação  \n"
      ";Comentario=1\n"
      "  ; Outro=2\n"
      "Vazio=\n"
      "linha sem igual\n"
      "Url=http://x/?a=b\n");
  EXPECT_EQ(ini.ReadString("EMISSÃO", "razão social", "?"), "Padaria Ação");
  EXPECT_EQ(ini.ReadString("emissão", "RAZÃO SOCIAL", "?"), "Padaria Ação");
  EXPECT_EQ(ini.ReadString("Emissão", ";Comentario", "?"), "?");
  EXPECT_EQ(ini.ReadString("Emissão", "Url", "?"), "http://x/?a=b");
  // A key present with nothing after "=" is empty, not absent.
  EXPECT_EQ(ini.ReadString("Emissão", "Vazio", "padrão"), "");
  EXPECT_TRUE(ini.ValueExists("Emissão", "vazio"));
  EXPECT_FALSE(ini.ValueExists("Emissão", "Ausente"));
  EXPECT_EQ(ini.ReadString("Ausente", "Vazio", "padrão"), "padrão");

  TStringList keys;
  ini.ReadSection("emissão", keys);
  EXPECT_THAT(Lines(keys), ElementsAre("Razão Social", "Vazio", "Url"));
  ini.ReadSectionValues("Emissão", keys);
  EXPECT_THAT(Lines(keys), ElementsAre("Razão Social=Padaria Ação", "Vazio=", "linha sem igual",
                                       "Url=http://x/?a=b"));
}

TEST(TMemIniFile, Integers) {
  struct { const char* text; int32_t value; } cases[] = {
      {"10", 10},          {"-5", -5},          {"+7", 7},          {"$1F", 31},
      {"0x1f", 31},        {"0X10", 16},        {"x10", 16},        {"-$10", -16},
      {"$FFFFFFFF", -1},   {"2147483647", 2147483647},              {"-2147483648", INT32_MIN},
      {"2147483648", 99},  {"$100000000", 99},  {"12abc", 99},      {"1.5", 99},
      {"True", 99},        {"", 99},            {"0x", 99},         {"$", 99},
      {"-", 99},           {"1 2", 99},
  };
  for (const auto& c : cases) {
    TMemIniFile ini;
    ini.WriteString("S", "k", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "k", 99), c.value) << c.text;
  }
  TMemIniFile ini;
  EXPECT_EQ(ini.ReadInteger("S", "missing", 3436), 3436);
  ini.WriteString("S", "big", "9223372036854775807");
  ini.WriteString("S", "hex", "$FFFFFFFFFFFFFFFF");
  ini.WriteString("S", "over", "9223372036854775808");
  EXPECT_EQ(ini.ReadInt64("S", "big", 0), INT64_MAX);
  EXPECT_EQ(ini.ReadInt64("S", "hex", 0), -1);
  EXPECT_EQ(ini.ReadInt64("S", "over", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "big", 5), 5);
  ini.WriteInteger("S", "n", -12);
  EXPECT_EQ(ini.ReadString("S", "n", ""), "-12");
}

TEST(TMemIniFile, BooleansGoThroughIntegers) {
  struct { const char* text; bool when_default_false; bool when_default_true; } cases[] = {
      {"0", false, false}, {"1", true, true},    {"-1", true, true},      {"2", true, true},
      {"$0", false, false}, {"True", false, true}, {"false", false, true}, {"", false, true},
  };
  for (const auto& c : cases) {
    TMemIniFile ini;
    ini.WriteString("S", "b", c.text);
    EXPECT_EQ(ini.ReadBool("S", "b", false), c.when_default_false) << c.text;
    EXPECT_EQ(ini.ReadBool("S", "b", true), c.when_default_true) << c.text;
  }
  TMemIniFile ini;
  ini.WriteBool("S", "sim", true);
  ini.WriteBool("S", "nao", false);
  EXPECT_EQ(ini.ReadString("S", "sim", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "nao", ""), "0");
}

TEST(TMemIniFile, FloatsUseTheDecimalSeparatorOfTheSettings) {
  struct { double value; const char* text; } written[] = {
      {1.5, "1,5"},        {-2.25, "-2,25"},     {0, "0"},           {100, "100"},
      {0.1, "0,1"},        {1.0 / 3, "0,333333333333333"},           {0.0001, "0,0001"},
      {0.00001, "1E-5"},   {1.5e-7, "1,5E-7"},   {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
  };
  for (const auto& c : written) {
    TMemIniFile ini;
    ini.WriteFloat("S", "f", c.value);
    EXPECT_EQ(ini.ReadString("S", "f", ""), c.text) << c.text;
    EXPECT_NEAR(ini.ReadFloat("S", "f", -1), c.value, std::fabs(c.value) * 1e-14) << c.text;
  }
  struct { const char* text; double value; } read[] = {
      {"2,5E3", 2500}, {" 3,75 ", 3.75}, {",5", 0.5}, {"7,", 7},
      {"1.5", -1},     {"1.000,5", -1},  {"abc", -1}, {"", -1}, {"1E", -1}, {",", -1},
  };
  for (const auto& c : read) {
    TMemIniFile ini;
    ini.WriteString("S", "f", c.text);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", -1), c.value) << c.text;
  }
}

TEST(TMemIniFile, SectionsAndStrings) {
  TMemIniFile ini = IniOf("[Vazia]\r\n; só comentário\r\n[A]\r\nk=v\r\n");
  EXPECT_FALSE(ini.SectionExists("Vazia"));
  EXPECT_TRUE(ini.SectionExists("a"));
  EXPECT_FALSE(ini.SectionExists("B"));
  ini.WriteString("B", "x", "1");
  ini.WriteString("A", "z", "2");
  TStringList lines;
  lines.Add("antes");
  ini.GetStrings(lines);  // adds to what the list holds
  EXPECT_THAT(Lines(lines), ElementsAre("antes", "[Vazia]", "; só comentário", "", "[A]", "k=v", "z=2",
                                        "", "[B]", "x=1", ""));
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("A"));
}

// Sections and keys are found by name through their hash: every name that compares equal
// without regard to case (ASCII and Latin-1 letters) finds the first section, or the first key
// of a section, of that name, and the index follows sections added, erased and reloaded.
TEST(TMemIniFile, SectionAndKeyLookUpFoldsCaseAsNamesCompare) {
  TMemIniFile ini = IniOf(
      "[Emissão]\r\nk=1\r\n[ÇÃO]\r\nk=2\r\n[\xC5\xB8]\r\nk=3\r\n[São-Ñ 7]\r\nk=4\r\n"
      "[emissÃo]\r\nk=5\r\n[Ω]\r\nk=6\r\n");
  TMemIniFile chaves = IniOf("[S]\r\nEmissão=1\r\nÇÃO=2\r\n\xC5\xB8=3\r\nSão-Ñ 7=4\r\nemissÃo=5\r\nΩ=6\r\n");
  const struct {
    const char* section;
    const char* value;  // "-" when no section answers
  } cases[] = {
      {"EMISSÃO", "1"}, {"emissão", "1"}, {"ção", "2"},    {"\xC3\xBF", "3"},  // ÿ finds Ÿ
      {"SÃO-ñ 7", "4"}, {"Ω", "6"},       {"ω", "-"},      // only Latin-1 letters fold
      {"Emissao", "-"}, {"ÇAO", "-"},     {"Emissão ", "-"}, {"", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, "K", "-"), c.value) << c.section;
    EXPECT_EQ(chaves.ReadString("s", c.section, "-"), c.value) << c.section;
    EXPECT_EQ(chaves.FindSectionKeys("S").FindValue(c.section) != nullptr, std::string(c.value) != "-") << c.section;
  }
}

// The keys written, renamed in another case and deleted are found (or not) at once, by the same
// name rules; names that differ only in signs the hash folds together stay apart.
TEST(TMemIniFile, KeyLookUpFollowsChanges) {
  TMemIniFile ini = IniOf(
      "[S]\r\nEmissão=1\r\nÇÃO=2\r\n\xC5\xB8=3\r\nSão-Ñ 7=4\r\nemissÃo=5\r\nΩ=6\r\n"
      "Grupo@Fim=7\r\nGRUPO`FIM=8\r\nProdutoDetalheImposto=9\r\n");
  EXPECT_EQ(ini.ReadString("S", "grupo@fim", "-"), "7");
  EXPECT_EQ(ini.ReadString("S", "grupo`fim", "-"), "8");
  EXPECT_EQ(ini.ReadString("S", "PRODUTODETALHEIMPOSTO", "-"), "9");
  EXPECT_FALSE(ini.ValueExists("S", "ProdutoDetalheImpost"));
  ini.WriteString("S", "EMISSÃO", "novo");  // the first key of the name, renamed in its place
  ini.WriteString("S", "Novo", "n");
  ini.DeleteKey("S", "ção");
  EXPECT_EQ(ini.ReadString("S", "emissão", "-"), "novo");
  EXPECT_EQ(ini.ReadString("S", "NOVO", "-"), "n");
  EXPECT_EQ(ini.ReadString("S", "ÇÃO", "-"), "-");
  TStringList nomes;
  ini.ReadSection("S", nomes);
  EXPECT_THAT(Lines(nomes), ElementsAre("EMISSÃO", "\xC5\xB8", "São-Ñ 7", "emissÃo", "Ω", "Grupo@Fim", "GRUPO`FIM",
                                        "ProdutoDetalheImposto", "Novo"));
  ini.DeleteKey("S", "Emissão");  // every key of the name goes
  EXPECT_EQ(ini.ReadString("S", "EMISSÃO", "-"), "-");
}

TEST(TMemIniFile, SectionIndexFollowsChanges) {
  TMemIniFile ini = IniOf("[A]\r\nk=a\r\n[B]\r\nk=b\r\n[a]\r\nk=a2\r\n[C]\r\nk=c\r\n");
  ini.EraseSection("a");  // both sections named A go; B and C move up
  EXPECT_EQ(ini.ReadString("B", "k", "-"), "b");
  EXPECT_EQ(ini.ReadString("C", "k", "-"), "c");
  EXPECT_EQ(ini.ReadString("A", "k", "-"), "-");
  ini.WriteString("a", "k", "new");  // a new section at the end
  ini.WriteString("C", "j", "c2");
  EXPECT_EQ(ini.ReadString("A", "k", "-"), "new");
  EXPECT_EQ(ini.ReadString("c", "J", "-"), "c2");
  TStringList lines;
  ini.GetStrings(lines);
  EXPECT_THAT(Lines(lines), ElementsAre("[B]", "k=b", "", "[C]", "k=c", "j=c2", "", "[a]", "k=new", ""));

  ini.SetText("[Z]\r\nk=z\r\n");  // reloading forgets every former section
  EXPECT_EQ(ini.ReadString("B", "k", "-"), "-");
  EXPECT_EQ(ini.ReadString("z", "k", "-"), "z");
  ini.Clear();
  EXPECT_EQ(ini.ReadString("Z", "k", "-"), "-");
  ini.WriteString("Z", "k", "again");
  EXPECT_EQ(ini.ReadString("Z", "k", "-"), "again");
}

// The value where it is held: a missing section or key gives nothing, an empty value the
// empty text, by the same name rules as ReadString; a section found once for its keys
// gives the same values.
TEST(TMemIniFile, FindValueTellsMissingFromEmpty) {
  TMemIniFile ini;
  ini.SetText(
      "[Item]\r\nVazio=\r\nCodigo = 7 \r\ncodigo=segundo\r\n;Nota=comentario\r\nsem igual\r\n"
      "Lista=[a][b]\r\n  [ Ação ]\r\nk=1\r\n[item]\r\nSo=segunda\r\n");
  const struct {
    const char* section;
    const char* ident;
    const char* value;  // nullptr: nothing found
  } cases[] = {
      {"Item", "Vazio", ""},        {"ITEM", "CODIGO", "7"},     {"item", "Lista", "[a][b]"},
      {"AÇÃO", "K", "1"},           {"Item", "Ausente", nullptr}, {"Falta", "Vazio", nullptr},
      {"Item", ";Nota", nullptr},   {"Item", "sem igual", nullptr}, {"Item", "So", nullptr},
  };
  for (const auto& c : cases) {
    const std::string* found = ini.FindValue(c.section, c.ident);
    EXPECT_EQ(ini.FindSectionKeys(c.section).FindValue(c.ident), found) << c.section << "/" << c.ident;
    if (c.value == nullptr) {
      EXPECT_EQ(found, nullptr) << c.section << "/" << c.ident;
    } else {
      ASSERT_NE(found, nullptr) << c.section << "/" << c.ident;
      EXPECT_EQ(*found, c.value) << c.section << "/" << c.ident;
      EXPECT_EQ(*found, ini.ReadString(c.section, c.ident, "-"));
    }
  }
}

// A section's key lines one by one, in the text's order: repeated names too, comments and
// lines without "=" not; nothing for a missing section.
TEST(TMemIniFile, ForEachKeyVisitsTheKeyLinesInOrder) {
  TMemIniFile ini;
  ini.SetText("[Item]\r\nB=2\r\n;A=comentario\r\nsem igual\r\na=1\r\nb=de novo\r\nVazio=\r\n[item]\r\nC=3\r\n");
  std::string visto;
  ini.FindSectionKeys("ITEM").ForEachKey(
      [&](std::string_view nome, const std::string& valor) { visto += std::string(nome) + "=" + valor + ";"; });
  EXPECT_EQ(visto, "B=2;a=1;b=de novo;Vazio=;");
  int chamadas = 0;
  ini.FindSectionKeys("Falta").ForEachKey([&](std::string_view, const std::string&) { ++chamadas; });
  EXPECT_EQ(chamadas, 0);
}

// A form of many sections: each one is found, the first of a repeated name wins, and the
// copy of the object finds its own sections.
TEST(TMemIniFile, ManySectionsEachFound) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "[Produto" + std::to_string(i) + "]\nvProd=" + std::to_string(i) + "\n";
  text += "[PRODUTO17]\nvProd=repetida\n";
  TMemIniFile ini;
  ini.SetText(text);
  const TMemIniFile copy = ini;
  ini.EraseSection("Produto0");
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "produto" + std::to_string(i);
    ASSERT_EQ(copy.ReadInteger(name, "VPROD", -1), i) << name;
    ASSERT_EQ(ini.ReadInteger(name, "VPROD", -1), i == 0 ? -1 : i) << name;
  }
}

// Names of every length, found in any case and only by an equal name: one letter changed,
// one more or one less, or a sign that differs from a letter's other case by the same bit
// finds another section or none. Names with non-ASCII letters past their first bytes fold too.
TEST(TMemIniFile, SectionNamesOfEveryLengthFoundOnlyByEqualNames) {
  const std::string letras = "ProdutoDetalheImpostoIcmsCofinsSt";
  std::string text;
  for (size_t n = 1; n <= 26; ++n) text += "[" + letras.substr(0, n) + "]\nk=" + std::to_string(n) + "\n";
  text += "[Produto0Ação]\nk=acao\n[Grupo@Fim]\nk=arroba\n[GRUPO`FIM]\nk=crase\n";
  TMemIniFile ini;
  ini.SetText(text);
  for (size_t n = 1; n <= 26; ++n) {
    const std::string nome = letras.substr(0, n);
    std::string maiusculas = nome, trocada = nome;
    for (char& c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    trocada[n / 2] = trocada[n / 2] == 'x' ? 'y' : 'x';
    EXPECT_EQ(ini.ReadString(maiusculas, "k", "-"), std::to_string(n)) << maiusculas;
    EXPECT_EQ(ini.ReadString(trocada, "k", "-"), "-") << trocada;
    EXPECT_EQ(ini.ReadString(nome + "o", "k", "-"), n < 26 && letras[n] == 'o' ? std::to_string(n + 1) : "-") << nome;
  }
  EXPECT_EQ(ini.ReadString("PRODUTO0AÇÃO", "k", "-"), "acao");
  EXPECT_EQ(ini.ReadString("produto0ação", "k", "-"), "acao");
  EXPECT_EQ(ini.ReadString("Produto0Acao", "k", "-"), "-");
  EXPECT_EQ(ini.ReadString("grupo@fim", "k", "-"), "arroba");
  EXPECT_EQ(ini.ReadString("grupo`fim", "k", "-"), "crase");
}

// A section of a few keys is looked through, one of many keys has an index of its own: both
// answer alike, for the first line of a name in any case (ASCII and Latin-1 letters), for a key
// written in the code (TIniKey, hashed when compiled) as for one named at run time, and after
// keys are added past the size of the index, renamed in another case, deleted and found again.
// The lines keep the order they were written in.
TEST(TMemIniFile, KeysOfSmallAndLargeSectionsFoundAlike) {
  for (const int extra : {0, 5, 6, 7, 40, 300}) {  // 3 + extra keys of their own
    std::string text = "[Titulo]\r\nNumeroDocumento=DOC1\r\n;Vencimento=comentario\r\nlinha sem igual\r\n"
                       "Ação=1\r\nNUMERODOCUMENTO=repetida\r\nVazio=\r\n";
    for (int i = 0; i < extra; ++i) text += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    text += "[Outra]\r\nVencimento=fora\r\n";
    TMemIniFile ini;
    ini.SetText(text);
    const TMemIniFile::TSectionKeys keys = ini.FindSectionKeys("TITULO");
    const struct {
      const char* ident;
      const char* value;  // nullptr: no such key
    } cases[] = {
        {"numerodocumento", "DOC1"}, {"AÇÃO", "1"},         {"ação", "1"},          {"Acao", nullptr},
        {"Vazio", ""},               {"Vencimento", nullptr}, {"linha sem igual", nullptr},
        {"Chave", nullptr},          {"Chave0 ", nullptr},    {"", nullptr},
    };
    for (const auto& c : cases) {
      const std::string* found = ini.FindValue("Titulo", c.ident);
      EXPECT_EQ(keys.FindValue(c.ident), found) << extra << " " << c.ident;
      EXPECT_EQ(keys.ValueOf(TIniKey(std::string_view(c.ident))), found) << extra << " " << c.ident;
      if (c.value == nullptr) {
        EXPECT_EQ(found, nullptr) << extra << " " << c.ident;
      } else {
        EXPECT_TRUE(found != nullptr && *found == c.value) << extra << " " << c.ident;
      }
    }
    EXPECT_EQ(keys.ValueOf("NumeroDocumento"), ini.FindValue("Titulo", "NumeroDocumento"));
    EXPECT_EQ(keys.ValueOf("CHAVE0"), ini.FindValue("Titulo", "chave0")) << extra;
    for (int i = 0; i < extra; ++i)
      ASSERT_EQ(ini.ReadInteger("titulo", "CHAVE" + std::to_string(i), -1), i) << extra;

    // Added past any size the index had, renamed in another case, deleted.
    for (int i = 0; i < 20; ++i) ini.WriteString("Titulo", "Nova" + std::to_string(i), std::to_string(i));
    ini.WriteString("Titulo", "numeroDOCUMENTO", "DOC2");
    ini.DeleteKey("Titulo", "AÇÃO");
    if (extra > 0) ini.DeleteKey("Titulo", "chave0");
    EXPECT_FALSE(ini.ValueExists("Titulo", "Ação"));
    EXPECT_FALSE(ini.ValueExists("Titulo", "Chave0"));
    EXPECT_EQ(ini.ReadString("Titulo", "NumeroDocumento", "-"), "DOC2");
    for (int i = 1; i < extra; ++i) ASSERT_EQ(ini.ReadInteger("Titulo", "Chave" + std::to_string(i), -1), i) << extra;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ini.ReadInteger("Titulo", "NOVA" + std::to_string(i), -1), i) << extra;
    EXPECT_EQ(ini.ReadString("Outra", "Vencimento", "-"), "fora");
    ini.WriteString("Titulo", "Ação", "de volta");  // a deleted key written again goes at the end
    EXPECT_EQ(ini.ReadString("Titulo", "AÇÃO", "-"), "de volta");

    TStringList names, values;
    ini.ReadSection("Titulo", names);
    ini.ReadSectionValues("Titulo", values);
    std::vector<std::string> expected_names = {"numeroDOCUMENTO", "NUMERODOCUMENTO", "Vazio"};
    std::vector<std::string> expected_values = {"numeroDOCUMENTO=DOC2", "linha sem igual", "NUMERODOCUMENTO=repetida",
                                                "Vazio="};
    for (int i = 1; i < extra; ++i) {
      expected_names.push_back("Chave" + std::to_string(i));
      expected_values.push_back("Chave" + std::to_string(i) + "=" + std::to_string(i));
    }
    for (int i = 0; i < 20; ++i) {
      expected_names.push_back("Nova" + std::to_string(i));
      expected_values.push_back("Nova" + std::to_string(i) + "=" + std::to_string(i));
    }
    expected_names.push_back("Ação");
    expected_values.push_back("Ação=de volta");
    EXPECT_EQ(Lines(names), expected_names) << extra;
    EXPECT_EQ(Lines(values), expected_values) << extra;

    // Erasing a section moves the ones after it; their keys are still found.
    ini.SetText("[A]\r\nk=1\r\n" + text);
    ini.EraseSection("a");
    EXPECT_EQ(ini.FindSectionKeys("Titulo").ValueOf(TIniKey(std::string_view("Ação"))),
              ini.FindValue("titulo", "AÇÃO"));
    EXPECT_EQ(ini.ReadString("Titulo", "NumeroDocumento", "-"), "DOC1") << extra;
    if (extra > 0) {
      EXPECT_EQ(ini.ReadInteger("Titulo", "Chave" + std::to_string(extra - 1), -1), extra - 1);
    }
  }
}

// Text read in place gives what the same text split into lines gives, whatever ends the
// lines, and tells a change as loading lines does.
TEST(TMemIniFile, SetTextReadsAsSetStrings) {
  const char* texts[] = {
      "[A]\r\nk=1\r\n\r\n[B]\r\nj = 2 \r\n",
      "; topo\n[A]\nk=1\n;c\nlinha\n[B]\nj=2",
      "[A]\rk=1\r\r[B]\rj=2\r",
      "[A]\r\n\nk=1\n\r[B]\n\rj=2\r\n",
      "sem secao\r\n[A]\r\n",
      "",
  };
  for (const char* text : texts) {
    TMemIniFile in_place;
    in_place.SetText(text);
    TStringList from_text, from_lines;
    in_place.GetStrings(from_text);
    IniOf(text).GetStrings(from_lines);
    EXPECT_EQ(Lines(from_text), Lines(from_lines)) << text;
  }

  struct Counting : TMemIniFile {
    int changes = 0;
    void Changed() override { ++changes; }
  } counting;
  counting.SetText("[A]\r\nk=1\r\n");
  EXPECT_EQ(counting.changes, 1);
}

class IniFileOnDisk : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  orvo::testing::TempDir dir_;
};

TEST_F(IniFileOnDisk, RoundTripKeepsOrderCommentsAndCp1252Bytes) {
  std::string file = Path("Vestrel_DFe.ini");
  orvo::testing::WriteFileBytes(file,
                                "; configura\xE7\xE3o\r\n"
                                "[VestrelNFe]\r\n"
                                "Intervalo=50\r\n"
                                "Arquivo_Log=LOG.TXT\r\n"
                                "\r\n"
                                "[Empresa]\r\n"
                                "Raz\xE3o=Padaria A\xE7\xE3o\r\n");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("empresa", "RAZÃO", ""), "Padaria Ação");
  ini.WriteString("VestrelNFe", "Intervalo", "100");
  ini.WriteString("Email", "Assunto", "Nota fiscal eletrônica €");
  ini.WriteString("VestrelNFe", "TCP_Porta", "3434");
  EXPECT_EQ(ini.Encoding, TTextEncoding::Cp1252);
  EXPECT_EQ(orvo::testing::ReadFileBytes(file),
            "; configura\xE7\xE3o\r\n"
            "[VestrelNFe]\r\n"
            "Intervalo=100\r\n"
            "Arquivo_Log=LOG.TXT\r\n"
            "TCP_Porta=3434\r\n"
            "\r\n"
            "[Empresa]\r\n"
            "Raz\xE3o=Padaria A\xE7\xE3o\r\n"
            "\r\n"
            "[Email]\r\n"
            "Assunto=Nota fiscal eletr\xF4nica \x80\r\n"
            "\r\n");
  TIniFile again(file);
  EXPECT_EQ(again.ReadString("Email", "Assunto", ""), "Nota fiscal eletrônica €");
}

TEST_F(IniFileOnDisk, CodingOfTheFileIsKept) {
  struct { const char* name; std::string bytes; TTextEncoding encoding; std::string written; } cases[] = {
      {"bom.ini", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA7\r\n", TTextEncoding::Utf8Bom,
       "\xEF\xBB\xBF[S]\r\nk=\xC3\xA7\r\nn=\xC3\xA3\r\n\r\n"},
      {"utf8.ini", "[S]\r\nk=\xC3\xA7\r\n", TTextEncoding::Utf8, "[S]\r\nk=\xC3\xA7\r\nn=\xC3\xA3\r\n\r\n"},
      {"ansi.ini", "[S]\r\nk=\xE7\r\n", TTextEncoding::Cp1252, "[S]\r\nk=\xE7\r\nn=\xE3\r\n\r\n"},
      {"ascii.ini", "[S]\r\nk=c\r\n", TTextEncoding::Cp1252, "[S]\r\nk=c\r\nn=\xE3\r\n\r\n"},
      {"utf16.ini", std::string("\xFF\xFE[\0S\0]\0\n\0", 10), TTextEncoding::Utf16LE,
       std::string("\xFF\xFE[\0S\0]\0\r\0\n\0n\0=\0\xE3\0\r\0\n\0\r\0\n\0", 26)},
  };
  for (const auto& c : cases) {
    std::string file = Path(c.name);
    orvo::testing::WriteFileBytes(file, c.bytes);
    TIniFile ini(file);
    EXPECT_EQ(ini.Encoding, c.encoding) << c.name;
    ini.WriteString("s", "n", "ã");
    EXPECT_EQ(orvo::testing::ReadFileBytes(file), c.written) << c.name;
  }
}

TEST_F(IniFileOnDisk, TIniFileWritesAtOnceAndTMemIniFileOnUpdate) {
  std::string file = Path("conf.ini");
  {
    TIniFile ini(file);
    EXPECT_FALSE(std::filesystem::exists(file));  // reading alone creates nothing
    EXPECT_EQ(ini.ReadInteger("VestrelNFe", "TCP_Porta", 3436), 3436);
    ini.WriteBool("VestrelNFe", "Modo_TXT", true);
    EXPECT_EQ(orvo::testing::ReadFileBytes(file), "[VestrelNFe]\r\nModo_TXT=1\r\n\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ini.DeleteKey("VestrelNFe", "Modo_TXT");
    EXPECT_EQ(orvo::testing::ReadFileBytes(file), "[VestrelNFe]\r\n\r\n");
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  TMemIniFile mem(file);
  mem.WriteString("A", "k", "v");
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "[VestrelNFe]\r\n\r\n");
  mem.UpdateFile();
  EXPECT_EQ(orvo::testing::ReadFileBytes(file), "[VestrelNFe]\r\n\r\n[A]\r\nk=v\r\n\r\n");

  TMemIniFile nameless;
  EXPECT_THROW(nameless.UpdateFile(), EFCreateError);
}

namespace {

// The differences between what the read-only view and TMemIniFile find in the same text: every
// section TMemIniFile holds and every key of it, each asked in the case written and in capitals,
// and names that are not there. Empty when they agree.
std::string DiferencasDaVista(const TMemIniFile& ini, const TIniView& view) {
  std::string erros;
  const auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const auto value_of = [](const auto& v) { return !v ? std::string("<none>") : "\"" + std::string(*v) + "\""; };
  TStringList sections;
  ini.ReadSections(sections);
  std::vector<std::string> section_names(sections.begin(), sections.end());
  section_names.insert(section_names.end(), {"", "Nenhuma", "Titulo", "Titulo1", "Titulo2", "Titulo3"});
  for (const std::string& section : section_names) {
    for (const std::string& s : {section, upper(section)}) {
      if (ini.SectionExists(s) != view.SectionExists(s)) erros += "SectionExists [" + s + "]\n";
      TStringList keys;
      ini.ReadSection(s, keys);
      std::vector<std::string> key_names(keys.begin(), keys.end());
      key_names.insert(key_names.end(), {"", "Nenhuma", "NumeroDocumento", "ValorDocumento", "SacadoNome"});
      const TIniView::TSectionKeys found = view.FindSectionKeys(s);
      for (const std::string& key : key_names) {
        for (const std::string& k : {key, upper(key)}) {
          const std::string expected = value_of(ini.FindValue(s, k));
          for (const std::string& got : {value_of(view.FindValue(s, k)), value_of(found.FindValue(k)),
                                         value_of(found.ValueOf(TIniKey(std::string_view(k))))})
            if (got != expected) erros += "[" + s + "] " + k + ": " + got + " instead of " + expected + "\n";
          if (view.ReadString(s, k, "-") != ini.ReadString(s, k, "-")) erros += "ReadString [" + s + "] " + k + "\n";
        }
      }
      // The same names (all of them, then every other one, so that keys of the section that the
      // set lacks are passed over) found in one pass over the section. The bits of `present`
      // start set: the pass must clear those of names the section lacks.
      for (const bool capitals : {false, true}) {
        for (const size_t step : {1, 2}) {
          std::vector<std::string> asked;
          for (size_t i = 0; i < key_names.size(); i += step) asked.push_back(capitals ? upper(key_names[i]) : key_names[i]);
          const std::vector<std::string_view> names(asked.begin(), asked.end());
          const TIniKeySet set(names);
          std::vector<std::string_view> values(set.Size());
          std::vector<uint64_t> present((set.Size() + 63) / 64, ~uint64_t{0});
          found.ValuesOf(set, values.data(), present);
          for (const std::string& k : asked) {
            // (a name given twice has the place of its first)
            const int p = set.Position(k, HashIniName(k));
            if (p < 0) {
              erros += "not in its set: " + k + "\n";
              continue;
            }
            const bool there = (present[static_cast<size_t>(p) / 64] >> (p % 64) & 1) != 0;
            const std::string got = there ? "\"" + std::string(values[static_cast<size_t>(p)]) + "\"" : "<none>";
            const std::string expected = value_of(ini.FindValue(s, k));
            if (got != expected) erros += "ValuesOf [" + s + "] " + k + ": " + got + " instead of " + expected + "\n";
          }
        }
      }
    }
  }
  return erros;
}

// A slip INI of three titles, as a point-of-sale program writes one.
const std::string kIniDeBoletos =
    "[Cedente]\r\nNome=Empresa x\r\nCNPJCPF=11222333000181\r\n[Banco]\r\nNumero=1\r\nCNAB=1\r\n"
    "[Titulo1]\r\nNumeroDocumento=DOC1\r\nCarteira=17\r\nNossoNumero=1\r\nVencimento=05/03/2025\r\n"
    "ValorDocumento=150,50\r\nSacadoNome=Cliente Ltda\r\nSacadoCNPJCPF=11.444.777/0001-61\r\nSacadoCidade=Bras\xC3\xADlia\r\n"
    "Mensagem=Linha 1|Linha 2\r\nSacadoUF=DF\r\n"
    "[Titulo2]\r\nNumeroDocumento=DOC2\r\nValorDocumento=10,00\r\nSacadoNome=Outro\r\n"
    "[Titulo3]\r\nNumeroDocumento=DOC3\r\nValorDocumento=1,00\r\nSacadoNome=Mais um\r\n";

}  // namespace

// The view finds what TMemIniFile finds, by the same rules of names, blanks, comments, repeated
// sections and keys and line ends, in sections of few keys and of many.
TEST(TIniView, FindsWhatTMemIniFileFinds) {
  std::string many = "[Muitas]\r\n";
  for (int i = 0; i < 40; ++i) many += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  many += "chave7=repetida\r\nCHAVE39 = tambem\r\n; Chave40=comentario\r\nChave41=\r\n";
  const struct {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"repeated sections and keys", "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nj=4\r\n[B]\r\nk=5\r\n"},
      {"blanks and case", "  [ Se\xC3\xA7\xC3\xA3o ]  \r\n  Ac\xC3\xA7\xC3\xA3o  =  valor com espa\xC3\xA7o  \r\n"
                          "[SE\xC3\x87\xC3\x83O]\r\nAC\xC3\x87\xC3\x83O=segunda\r\n"},
      {"comments, text lines, empty values", "; topo\r\n[A]\r\n;k=comentario\r\nlinha sem igual\r\nk=\r\n=sem nome\r\n"},
      {"a section of comments only", "[A]\r\n; so isto\r\n[B]\r\n\r\n[C]\r\nlinha\r\n"},
      {"keys before any section", "k=fora\r\n[A]\r\nk=dentro\r\n"},
      {"line ends LF, CR, mixed", "[A]\nk=1\n[B]\rk=2\r[C]\r\n\nk=3\n\r"},
      {"brackets and equal signs", "[]\r\nk=vazia\r\n[[A]]\r\nk=a=b\r\n[B\r\nk=2\r\n"},
      {"a section of many keys", many + kIniDeBoletos},
      {"no section", "k=1\r\nlinha\r\n"},
      {"empty", ""},
  };
  for (const auto& c : casos) {
    TMemIniFile ini;
    ini.SetText(c.texto);
    TIniView view;
    view.SetText(c.texto);
    EXPECT_EQ(DiferencasDaVista(ini, view), "") << c.nome;
  }
}

// A file cut anywhere (a key without its value, a value cut short, a section's name without its
// bracket) reads in the view as it reads in TMemIniFile: what is there, no more.
TEST(TIniView, CutTextReadsAsTMemIniFile) {
  for (size_t tamanho = 0; tamanho <= kIniDeBoletos.size(); ++tamanho) {
    const std::string texto = kIniDeBoletos.substr(0, tamanho);
    TMemIniFile ini;
    ini.SetText(texto);
    TIniView view;
    view.SetText(texto);
    ASSERT_EQ(DiferencasDaVista(ini, view), "") << tamanho << ": " << texto;
  }
}

// The lines no rule reads as a name or a key, and the keys that start like a section's name, are
// listed with their numbers (CR LF, LF and CR each end one) and the section they stand in.
TEST(TIniView, LooseLinesNamedWithTheirNumberAndSection) {
  const struct {
    const char* nome;
    std::string texto;
    std::string soltas;  // "number|text|section;" for each
  } casos[] = {
      {"a well-formed file", "; c\n[A]\nx=1\n\n[B]\ny=\n", ""},
      {"a name cut at the end", "[A]\nx=1\n[B", "3|[B|A;"},
      {"a name cut with keys after it", "[A]\r\nx=1\r\n  [B  \r\ny=2\r\n", "3|[B|A;"},
      {"text after the bracket", "[A]\rx=1\r[B] velho\ry=2", "3|[B] velho|A;"},
      {"a name joined to the next key", "[A]\nx=1\n[By=2\n", "3|[By=2|A;"},
      {"a line without =", "[A]\nx=1\nvalor solto\n", "3|valor solto|A;"},
      {"before the first section", "solto\n[A]\n", "1|solto|;"},
  };
  for (const auto& c : casos) {
    TIniView view;
    view.SetText(c.texto);
    std::string soltas;
    for (const auto& l : view.LooseLines())
      soltas += std::to_string(l.number) + "|" + std::string(l.text) + "|" + std::string(l.section) + ";";
    EXPECT_EQ(soltas, c.soltas) << c.nome;
  }
  TIniView view;
  view.SetText("[A]\n[B\n");
  view.SetText("[A]\n");
  EXPECT_TRUE(view.LooseLines().empty()) << "new text, new list";
}

// A text of some MiB (a remittance's thousands of titles), read in pieces on several threads, reads
// as TMemIniFile reads it wherever a piece ends: sections whose keys run over a piece's end, keys
// before the first section, a name given again further on, every line end; its loose lines keep
// their numbers and sections. The same text from disk in Windows-1252, converted in pieces too.
TEST_F(IniFileOnDisk, LargeTextReadInPiecesAsTMemIniFile) {
  const char* const fins[] = {"\r\n", "\n", "\r"};
  std::string texto = "k=fora\r\nsolto\n";
  std::string soltas = "2|solto|;";
  uint32_t linha = 2;
  for (int i = 0; texto.size() < 2'500'000; ++i) {
    const std::string fim = fins[i % 3];
    const std::string nome = "S" + std::to_string(i % 6000);
    texto += "[" + nome + "]" + fim;
    ++linha;
    for (int k = 0; k < i % 23; ++k) {
      if (k == 3) ++linha;
      texto += "Chave" + std::to_string(k) + "=v" + std::to_string(i) + " a\xC3\xA7\xC3\xA3o" + fim;
      // (and signs of three bytes in UTF-8, one byte in Windows-1252: the euro, the per mille)
      if (k == 3) texto += "Preco=\xE2\x82\xAC 1\xE2\x80\xB0 \xC3\xBF" + fim;
      ++linha;
    }
    if (i % 1009 == 7) {
      texto += "linha solta " + std::to_string(i) + fim;
      soltas += std::to_string(++linha) + "|linha solta " + std::to_string(i) + "|" + nome + ";";
    }
  }
  const auto soltas_da_vista = [](const TIniView& view) {
    std::string lista;
    for (const auto& l : view.LooseLines())
      lista += std::to_string(l.number) + "|" + std::string(l.text) + "|" + std::string(l.section) + ";";
    return lista;
  };
  TMemIniFile ini;
  ini.SetText(texto);
  TIniView view;
  view.SetText(texto);
  EXPECT_EQ(DiferencasDaVista(ini, view), "");
  EXPECT_EQ(soltas_da_vista(view), soltas);
  EXPECT_EQ(view.ReadString("S3001", "Chave10", "-"), "v3001 a\xC3\xA7\xC3\xA3o");
  EXPECT_EQ(view.ReadString("S5", "Chave1", "-"), "v5 a\xC3\xA7\xC3\xA3o") << "the first section of a name";

  // (and the same text from disk in UTF-8, with and without its mark, and in UTF-16)
  const struct {
    const char* nome;
    std::string bytes;
  } arquivos[] = {{"grande.ini", Utf8ToCp1252(texto)}, {"grande_utf8.ini", texto}, {"grande_bom.ini", "\xEF\xBB\xBF" + texto},
                 {"grande_utf16.ini", EncodeTextFile(texto, TTextEncoding::Utf16LE)}};
  for (const auto& a : arquivos) {
    orvo::testing::WriteFileBytes(Path(a.nome), a.bytes);
    const TIniView do_disco(Path(a.nome));
    EXPECT_EQ(DiferencasDaVista(ini, do_disco), "") << a.nome;
    EXPECT_EQ(soltas_da_vista(do_disco), soltas) << a.nome;
  }
}

// The files of the program's folder and the other systems' samples, and slip INIs in each coding
// a file may come in, read from disk alike by both.
TEST_F(IniFileOnDisk, TIniViewReadsFilesAsTMemIniFile) {
  std::vector<std::filesystem::path> arquivos;
  for (const auto& raiz : {orvo::testing::SourceDir() / "resources", orvo::testing::SourceDir() / ".." / "shared" / "data"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(raiz, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::string ext = it->path().extension().string();
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (it->is_regular_file() && ext == ".ini") arquivos.push_back(it->path());
    }
  }
  ASSERT_FALSE(arquivos.empty());
  const struct {
    const char* nome;
    std::string bytes;
  } codificados[] = {
      {"cp1252.ini", "[Cedente]\r\nCidade=Bras\xEDlia\r\n[Titulo1]\r\nSacadoNome=Jo\xE3o\r\n"},
      {"utf8.ini", "[Cedente]\r\nCidade=Bras\xC3\xADlia\r\n"},
      {"utf8bom.ini", "\xEF\xBB\xBF[Cedente]\r\nCidade=Bras\xC3\xADlia\r\n"},
      {"utf16.ini", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xED\0\r\0\n\0", 22)},
      {"boletos.ini", kIniDeBoletos},
  };
  for (const auto& c : codificados) {
    orvo::testing::WriteFileBytes(Path(c.nome), c.bytes);
    arquivos.emplace_back(Path(c.nome));
  }
  for (const auto& arquivo : arquivos) {
    const TMemIniFile ini(arquivo.string());
    const TIniView view(arquivo.string());
    EXPECT_EQ(DiferencasDaVista(ini, view), "") << arquivo;
  }
  EXPECT_EQ(TIniView(Path("utf16.ini")).ReadString("A", "k", "-"), "\xC3\xAD");
  EXPECT_EQ(TIniView(Path("cp1252.ini")).ReadString("Titulo1", "SacadoNome", "-"), "Jo\xC3\xA3o");
  // No file: nothing in it, as TMemIniFile; a file that cannot be read raises.
  EXPECT_FALSE(TIniView(Path("nenhum.ini")).SectionExists("Cedente"));
  std::filesystem::create_directory(Path("pasta.ini"));
  EXPECT_THROW(TIniView(Path("pasta.ini")), EFOpenError);
  EXPECT_THROW(TMemIniFile(Path("pasta.ini")), EFOpenError);
}
