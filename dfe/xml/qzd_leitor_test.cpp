#include "dfe/xml/qzd_leitor.h"

#include <gtest/gtest.h>

#include "dfe/xml/test_print.h"

#include <sstream>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;
using orvo::rtl::EncodeDate;
using orvo::rtl::EncodeDateTime;
using orvo::rtl::EncodeTime;
using orvo::rtl::Variant;
using orvo::rtl::VarFromDateTime;
using enum TOrvoTipoCampo;

namespace {

const char* kRetorno =
    "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>"
    "<protNFe versao=\"4.00\"><infProt Id=\"ID1\"><chNFe>1</chNFe><cStat>100</cStat></infProt></protNFe>"
    "<protNFe versao=\"4.00\"><infProt Id='ID2'><chNFe>2</chNFe><cStat>110</cStat></infProt></protNFe>"
    "<protNFe versao=\"4.00\"><infProt Id=\"ID3\"><chNFe>3</chNFe><cStat>301</cStat></infProt></protNFe>"
    "</retConsReciNFe>";

TLeitor LeitorDe(const std::string& xml) {
  TLeitor l;
  l.Arquivo = xml;
  l.Grupo = xml;
  return l;
}

}  // namespace

TEST(TLeitor, NestedAndRepeatedGroups) {
  TLeitor l = LeitorDe(kRetorno);
  EXPECT_EQ(l.rExtrai(1, "protNFe", "", 2),
            "<protNFe versao=\"4.00\"><infProt Id='ID2'><chNFe>2</chNFe><cStat>110</cStat></infProt></protNFe>");
  EXPECT_EQ(l.rExtrai(2, "infProt"), "<infProt Id='ID2'><chNFe>2</chNFe><cStat>110</cStat></infProt>");
  EXPECT_EQ(l.rCampo(tcInt, "cStat"), Variant(110));
  EXPECT_EQ(l.rAtributo("Id"), Variant("ID2"));  // single quotes

  std::vector<std::string> chaves;
  for (int i = 1; !l.rExtrai(1, "protNFe", "", i).empty(); ++i) {
    l.GroupStore();
    l.rExtrai(2, "infProt");
    chaves.push_back(orvo::rtl::VarToStr(l.rCampo(tcStr, "chNFe")));
    l.GroupRestore();
  }
  EXPECT_EQ(chaves, (std::vector<std::string>{"1", "2", "3"}));

  EXPECT_EQ(l.rExtrai(1, "protNFe", "", 4), "");
  EXPECT_EQ(l.Grupo, "");
  EXPECT_EQ(l.rExtrai(1, "nada"), "");
  l.GroupRestore();  // nothing stored: the whole document
  EXPECT_EQ(l.Grupo, kRetorno);
  EXPECT_EQ(l.rCampo(tcInt, "cStat"), Variant(104));
}

TEST(TLeitor, FieldsStopTagsAndAttributes) {
  TLeitor l = LeitorDe(
      "<g><a>1</a><det><b>2</b></det><c moeda=\"BRL\"> 3,50 </c><n>-17</n>"
      "<x>&lt;&#65;&#x42;&amp;</x><vazio></vazio></g>");
  EXPECT_EQ(l.rCampo(tcStr, "b", "det"), Variant(""));  // stands after the stop tag
  EXPECT_EQ(l.rCampo(tcStr, "b"), Variant("2"));
  EXPECT_EQ(l.rCampo(tcStr, "a", "det"), Variant("1"));
  EXPECT_EQ(l.rCampo(tcDe2, "c"), Variant(3.5));  // start tag with an attribute
  EXPECT_EQ(l.rCampo(tcStr, "C"), Variant("3,50"));  // tag names in any case
  EXPECT_EQ(l.rCampo(tcInt, "n"), Variant(-17));    // the sign is kept
  EXPECT_EQ(l.rCampo(tcInt64, "n"), Variant(int64_t{-17}));
  EXPECT_EQ(l.rCampo(tcStr, "x"), Variant("<AB&"));
  EXPECT_EQ(l.rCampo(tcEsp, "x"), Variant("&lt;&#65;&#x42;&amp;"));
  EXPECT_EQ(l.rCampo(tcInt, "vazio"), Variant(0));
  EXPECT_EQ(l.rCampo(tcDat, "ausente"), Variant(0));
  EXPECT_EQ(l.rCampo(tcStr, "ausente"), Variant(""));
  EXPECT_EQ(l.rAtributo("moeda"), Variant("BRL"));
  EXPECT_EQ(l.rAtributo("moeda", "<c"), Variant("BRL"));
  EXPECT_EQ(l.rAtributo(""), Variant(""));
  EXPECT_EQ(l.rAtributo("falta"), Variant(""));
  try {
    l.rCampo(tcBool, "a");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Tag <A> com conteúdo inválido. 1");
  }

  l.FloatIsIntString = true;
  TLeitor inteiros = LeitorDe("<v>12345</v>");
  inteiros.FloatIsIntString = true;
  EXPECT_EQ(inteiros.rCampo(tcDe2, "v"), Variant(123.45));
}

TEST(TLeitor, AttributeOfTheNamedTag) {
  TLeitor l = LeitorDe("<a Id=\"primeiro\"><infNFe versao=\"4.00\" Id=\"NFe35\"/></a>");
  EXPECT_EQ(l.rAtributo("Id"), Variant("primeiro"));
  EXPECT_EQ(l.rAtributo("Id", "infNFe"), Variant("NFe35"));
  EXPECT_EQ(l.rAtributo("Id=", "infNFe"), Variant("NFe35"));
  TLeitor entidade = LeitorDe("<a obs=\"x &amp; y\"/>");
  EXPECT_EQ(entidade.rAtributo("obs"), Variant("x & y"));
}

TEST(TLeitor, DatesAndTimes) {
  TLeitor l = LeitorDe(
      "<g><d>2024-01-15</d><dh>2024-01-15T10:20:30-03:00</dh><br>15/01/2024 10:20:30</br>"
      "<bt>15/01/2024T10:20:30</bt><b2>15/01/202410:20:30</b2><h>10:20:30</h><dc>20240115</dc>"
      "<hc>102030</hc><v>15/01/2024</v><dhc>20240115102030</dhc><bol>15012024</bol><ruim>2024-13-01</ruim></g>");
  const auto data = VarFromDateTime(EncodeDate(2024, 1, 15));
  const auto momento = VarFromDateTime(EncodeDateTime(2024, 1, 15, 10, 20, 30, 0));
  EXPECT_EQ(l.rCampo(tcDat, "d"), data);
  EXPECT_EQ(l.rCampo(tcDatHor, "dh"), momento);  // the zone is ignored
  EXPECT_EQ(l.rCampo(tcDatHor, "br"), momento);
  EXPECT_EQ(l.rCampo(tcDatHor, "bt"), momento);
  EXPECT_EQ(l.rCampo(tcDatHor, "b2"), momento);
  EXPECT_EQ(l.rCampo(tcHor, "h"), VarFromDateTime(EncodeTime(10, 20, 30, 0)));
  EXPECT_EQ(l.rCampo(tcDatCFe, "dc"), data);
  EXPECT_EQ(l.rCampo(tcHorCFe, "hc"), VarFromDateTime(EncodeTime(10, 20, 30, 0)));
  EXPECT_EQ(l.rCampo(tcDatVcto, "v"), data);
  EXPECT_EQ(l.rCampo(tcDatHorCFe, "dhc"), momento);
  EXPECT_EQ(l.rCampo(tcDatBol, "bol"), data);
  EXPECT_THROW(l.rCampo(tcDat, "ruim"), orvo::rtl::EConvertError);
}

TEST(TLeitor, ConversionHookAndHelpers) {
  TLeitor l = LeitorDe("<g><CNPJ> </CNPJ><CPF>12345678909</CPF><x>7</x></g>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "12345678909");
  ConversaoDeCampoLeitor() = [](TOrvoTipoCampo, std::string_view tag, std::string_view conteudo, Variant& valor) {
    if (tag != "X") return false;
    valor = std::string("hook:") + std::string(conteudo);
    return true;
  };
  EXPECT_EQ(l.rCampo(tcInt, "x"), Variant("hook:7"));
  ConversaoDeCampoLeitor() = nullptr;
  EXPECT_EQ(l.rCampo(tcInt, "x"), Variant(7));
  EXPECT_EQ(TLeitor::PosLast("aa", "aaaa"), 3);
  EXPECT_EQ(TLeitor::PosLast("b", "aaaa"), 0);
}

TEST(TLeitor, LoadsFilesAndStreams) {
  orvo::testing::TempDir dir;
  const auto nome = dir / "r.xml";
  orvo::testing::WriteFileBytes(nome, "<a>\xC3\xA7</a>\n<b/>");
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(nome.string()));
  EXPECT_EQ(l.Arquivo, "<a>ç</a>\r\n<b/>\r\n");
  std::istringstream s("<a>\xE7</a>");  // Windows-1252
  EXPECT_TRUE(l.CarregarArquivo(s));
  EXPECT_EQ(l.Arquivo, "<a>ç</a>");
}

// Fields are found by name without regard to case, whatever stands around them: a name
// that begins another one, the first and the last element of the group, repeated letters
// that make a partial match, a name longer than the skip table.
TEST(TLeitor, FieldNamesFoundWithoutRegardToCase) {
  const std::string longo(300, 'a');
  const std::string grupo = "<vPISST>2</vPISST><VPIS>1</VPIS><aab>x</aab><aaab>y</aaab><" + longo + ">L</" + longo +
                            "><Fim>z</Fim>";
  struct Caso {
    std::string tag;
    const char* esperado;
  } casos[] = {
      {"vPIS", "1"}, {"vpisst", "2"}, {"VPISST", "2"}, {"aab", "x"}, {"AAAB", "y"},
      {"fim", "z"},  {longo, "L"},    {"vPI", ""},     {"b", ""},    {"", ""},
  };
  TLeitor l = LeitorDe(grupo);
  for (const Caso& c : casos) {
    l.Grupo = grupo;
    EXPECT_EQ(orvo::rtl::VarToStr(l.rCampo(tcStr, c.tag)), c.esperado) << c.tag.substr(0, 10);
  }
}

// Groups are cut by their own start and end tags, never by a longer name that begins with
// the same letters, and the n-th group counts from the start of the level above.
TEST(TLeitor, GroupsCutByTheirOwnTags) {
  TLeitor l = LeitorDe("<a><PISST><v>9</v></PISST><PIS><v>1</v></PIS><PIS><v>2</v></PIS></a>");
  struct Caso {
    const char* tag;
    int item;
    const char* esperado;
  } casos[] = {{"PIS", 1, "<PIS><v>1</v></PIS>"}, {"PIS", 2, "<PIS><v>2</v></PIS>"}, {"PIS", 3, ""},
               {"PISST", 1, "<PISST><v>9</v></PISST>"}, {"PISS", 1, ""}};
  for (const Caso& c : casos) {
    ASSERT_FALSE(l.rExtrai(1, "a").empty());
    EXPECT_EQ(l.rExtrai(2, c.tag, "", c.item), c.esperado) << c.tag << " " << c.item;
  }
}
