#include "dfe/xml/leitura_de_resposta.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dfe/xml/test_print.h"

using namespace orvo;
using namespace orvo::dfe;
using namespace orvo::dfe::resposta;

namespace {

// A reply with a prefixed child, a child with blanks around its text and a group.
constexpr const char* kResposta =
    "<ret:retConsStatServ xmlns:ret=\"urn:r\" versao=\" 4.00 \">"
    "<ret:tpAmb>2</ret:tpAmb><cStat> 107 </cStat><xMotivo>  Servico em Operacao </xMotivo>"
    "<dhRecbto>2025-03-07T14:05:09-03:00</dhRecbto><dRef>2025-03-07</dRef><vTotal>12.34</vTotal>"
    "<qItem>1.2345</qItem><infRec><nRec>351000000000001</nRec></infRec></ret:retConsStatServ>";

}  // namespace

// Every short form over present, prefixed, missing and null places: a missing parent, child
// or attribute reads as the empty value of its kind, never as a fault.
TEST(LeituraDeResposta, ChildrenOfAParsedReply) {
  TOrvoXmlDocument doc;
  doc.LoadFromXml(kResposta);
  const TOrvoXmlNode* raiz = doc.Root();
  const TOrvoXmlNode* ausente = Filho(raiz, "infProt");
  ASSERT_EQ(ausente, nullptr);

  struct {
    const char* caso;
    const TOrvoXmlNode* pai;
    const char* tag;
    const char* texto;
    int32_t inteiro;
  } casos[] = {
      {"trimmed text and digits", raiz, "cStat", "107", 107},
      {"prefixed child", raiz, "tpAmb", "2", 2},
      {"text without digits", raiz, "xMotivo", "Servico em Operacao", 0},
      {"child of a group, too wide for 32 bits", Filho(raiz, "infRec"), "nRec", "351000000000001", 0},
      {"missing child", raiz, "xObs", "", 0},
      {"null parent", ausente, "cStat", "", 0},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Texto(c.pai, c.tag), c.texto) << c.caso;
    EXPECT_EQ(Inteiro(c.pai, c.tag), c.inteiro) << c.caso;
  }

  EXPECT_EQ(DataHora(raiz, "dhRecbto"), rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(DataHora(raiz, "dRef", TOrvoTipoCampo::tcDat), rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(DataHora(raiz, "dhRetorno"), 0);
  EXPECT_EQ(DataHora(ausente, "dhRecbto"), 0);
  EXPECT_DOUBLE_EQ(Decimal(raiz, "vTotal"), 12.34);
  EXPECT_DOUBLE_EQ(Decimal(raiz, "qItem", TOrvoTipoCampo::tcDe4), 1.2345);
  EXPECT_DOUBLE_EQ(Decimal(ausente, "vTotal"), 0);
  EXPECT_EQ(rtl::VarToInt64(Conteudo(raiz, "nRec", TOrvoTipoCampo::tcInt64)), 0);
  EXPECT_EQ(rtl::VarToInt64(Conteudo(Filho(raiz, "infRec"), "nRec", TOrvoTipoCampo::tcInt64)), 351000000000001);

  EXPECT_EQ(Atributo(raiz, "versao"), "4.00");
  EXPECT_EQ(Atributo(raiz, "Id"), "");
  EXPECT_EQ(Atributo(ausente, "versao"), "");
}

TEST(LeituraDeResposta, EnvironmentCodeIsLenient) {
  struct {
    const char* xml;
    TOrvoTipoAmbiente esperado;
  } casos[] = {
      {"<r><tpAmb>1</tpAmb></r>", TOrvoTipoAmbiente::taProducao},
      {"<r><tpAmb> 2 </tpAmb></r>", TOrvoTipoAmbiente::taHomologacao},
      {"<r><tpAmb>9</tpAmb></r>", TOrvoTipoAmbiente::taProducao},
      {"<r/>", TOrvoTipoAmbiente::taProducao},
  };
  for (const auto& c : casos) {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(c.xml);
    EXPECT_EQ(Ambiente(doc.Root()), c.esperado) << c.xml;
  }
  EXPECT_EQ(Ambiente(static_cast<const TOrvoXmlNode*>(nullptr)), TOrvoTipoAmbiente::taProducao);
}

// The guard every reply reader shares: false for what cannot be read, the reader's own answer
// otherwise, and the fields read before a fault keep their new values.
TEST(LeituraDeResposta, LerRespostaTurnsEveryFaultIntoFalse) {
  struct {
    const char* caso;
    const char* xml;
    bool resposta;  // what the reader answers when it runs
    bool chamado;
    bool esperado;
  } casos[] = {
      {"empty text", "", true, false, false},
      {"not XML", "<retConsStatServ><cStat>100", true, false, false},
      {"only a declaration", "<?xml version=\"1.0\"?>", true, false, false},
      {"reader answers true", "<r><cStat>100</cStat></r>", true, true, true},
      {"reader answers false", "<r><cStat>100</cStat></r>", false, true, false},
  };
  for (const auto& c : casos) {
    bool chamado = false;
    std::string cStat;
    const bool lido = LerResposta(c.xml, [&](const TOrvoXmlNode* raiz) {
      chamado = true;
      cStat = Texto(raiz, "cStat");
      return c.resposta;
    });
    EXPECT_EQ(lido, c.esperado) << c.caso;
    EXPECT_EQ(chamado, c.chamado) << c.caso;
    EXPECT_EQ(cStat, c.chamado ? "100" : "") << c.caso;
  }

  // A date the date reader refuses stops the read; what came before it stays.
  int32_t cStat = 0;
  rtl::TDateTime dhRecbto = 1;
  EXPECT_FALSE(LerResposta("<r><cStat>100</cStat><dhRecbto>ontem</dhRecbto></r>", [&](const TOrvoXmlNode* raiz) {
    cStat = Inteiro(raiz, "cStat");
    dhRecbto = DataHora(raiz, "dhRecbto");
    return true;
  }));
  EXPECT_EQ(cStat, 100);
  EXPECT_EQ(dhRecbto, 1);
}

TEST(LeituraDeResposta, LerSemExcecao) {
  int passos = 0;
  EXPECT_TRUE(LerSemExcecao([&] { return ++passos == 1; }));
  EXPECT_FALSE(LerSemExcecao([&] { return ++passos == 1; }));
  EXPECT_FALSE(LerSemExcecao([&]() -> bool {
    ++passos;
    throw std::runtime_error("falha");
  }));
  EXPECT_EQ(passos, 3);
}

// The same short forms over the older text reader read the fields of its current group.
TEST(LeituraDeResposta, FieldsOfTheOlderReader) {
  TLeitor leitor;
  leitor.Arquivo =
      "<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>104</cStat><xMotivo> Lote processado </xMotivo>"
      "<dhRecbto>2025-03-07T14:05:09-03:00</dhRecbto><vNF>10.50</vNF></retConsReciNFe>";
  ASSERT_FALSE(leitor.rExtrai(1, "retConsReciNFe").empty());
  EXPECT_EQ(Texto(leitor, "xMotivo"), "Lote processado");
  EXPECT_EQ(Texto(leitor, "xMsg"), "");
  EXPECT_EQ(Inteiro(leitor, "cStat"), 104);
  EXPECT_EQ(Inteiro(leitor, "cMsg"), 0);
  EXPECT_DOUBLE_EQ(Decimal(leitor, "vNF"), 10.5);
  EXPECT_EQ(DataHora(leitor, "dhRecbto"), rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(DataHora(leitor, "dhRetorno"), 0);
  EXPECT_EQ(Ambiente(leitor), TOrvoTipoAmbiente::taHomologacao);

  leitor.Arquivo = "<retConsReciNFe><tpAmb>7</tpAmb></retConsReciNFe>";
  ASSERT_FALSE(leitor.rExtrai(1, "retConsReciNFe").empty());
  EXPECT_EQ(Ambiente(leitor), TOrvoTipoAmbiente::taProducao);
}
