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
  EXPECT_EQ(rtl::VarToInt64(Conteudo(Filho(raiz, "infRec"), "nRec", TOrvoTipoCampo::tcInt64)), 351000000000001);

  EXPECT_EQ(Atributo(raiz, "versao"), "4.00");
  EXPECT_EQ(Atributo(raiz, "Id"), "");
  EXPECT_EQ(Atributo(ausente, "versao"), "");
}

TEST(LeituraDeResposta, EnvironmentCode) {
  struct {
    const char* xml;
    TOrvoTipoAmbiente esperado;
  } casos[] = {
      {"<r><tpAmb>1</tpAmb></r>", TOrvoTipoAmbiente::taProducao},
      {"<r><tpAmb> 2 </tpAmb></r>", TOrvoTipoAmbiente::taHomologacao},
      {"<r><tpAmb></tpAmb></r>", TOrvoTipoAmbiente::taProducao},
      {"<r/>", TOrvoTipoAmbiente::taProducao},
  };
  for (const auto& c : casos) {
    TOrvoXmlDocument doc;
    doc.LoadFromXml(c.xml);
    EXPECT_EQ(Ambiente(doc.Root()), c.esperado) << c.xml;
  }
  EXPECT_EQ(Ambiente(static_cast<const TOrvoXmlNode*>(nullptr)), TOrvoTipoAmbiente::taProducao);
}

namespace {

// What reading the field raises; empty when it reads.
template <class FLer>
std::string ErroDe(FLer&& ler) {
  try {
    ler();
  } catch (const EOrvoDFeException& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// A present field whose text is no value of its type stops the read naming its group, its
// name and its text; it never reads as 0, the zero date or production.
TEST(LeituraDeResposta, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  using enum TOrvoTipoCampo;
  struct {
    const char* campo;  // the child of <ns:retConsSitNFe>
    const char* texto;
    TOrvoTipoCampo tipo;
    const char* erro;  // empty: reads
  } casos[] = {
      {"cStat", "1O0", tcInt, R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "1O0")"},
      {"cStat", "10 0", tcInt, R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "10 0")"},
      {"cStat", "1.00", tcInt, R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "1.00")"},
      {"cStat", "-", tcInt, R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "-")"},
      {"nRec", "351000000000001", tcInt, R"(Campo <retConsSitNFe/nRec> com conteúdo inválido: "351000000000001")"},
      {"nRec", "99999999999999999999", tcInt64,
       R"(Campo <retConsSitNFe/nRec> com conteúdo inválido: "99999999999999999999")"},
      {"nRec", "351000000000001", tcInt64, ""},
      {"cStat", "-2147483648", tcInt, ""},
      {"cStat", "+7", tcInt, ""},
      {"vNF", "12,5O", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "12,5O")"},
      {"vNF", "R$ 10,00", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "R$ 10,00")"},
      {"vNF", "nan", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "nan")"},
      {"vNF", "0.00", tcDe2, ""},
      {"vNF", "-.5", tcDe2, ""},
      // A decimal of the services has one form: digits and one point.
      {"vNF", "10,50", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "10,50")"},
      {"vNF", "238.643,07", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "238.643,07")"},
      {"vNF", "1.000.00", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "1.000.00")"},
      {"vNF", "1e3", tcDe2, R"(Campo <retConsSitNFe/vNF> com conteúdo inválido: "1e3")"},
      {"dhRecbto", "2026-12-3", tcDatHor, R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "2026-12-3")"},
      {"dhRecbto", "2026-12", tcDatHor, R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "2026-12")"},
      {"dhRecbto", "2026-12-31T10:1", tcDatHor,
       R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "2026-12-31T10:1")"},
      {"dhRecbto", "2026-13-31T10:00:00", tcDatHor,
       R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "2026-13-31T10:00:00")"},
      {"dhRecbto", "ontem", tcDatHor, R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "ontem")"},
      {"dhRecbto", "2026-12-31T10:00:00-0x:00", tcDatHor,
       R"(Campo <retConsSitNFe/dhRecbto> com conteúdo inválido: "2026-12-31T10:00:00-0x:00")"},
      {"dhRecbto", "2026-12-31T10:00:00.123-03:00", tcDatHor, ""},
      {"dhRecbto", "2026-12-31T10:00:00Z", tcDatHor, ""},
      {"dCompet", "2026-12", tcDat, ""},
      {"dCompet", "2026-12-32", tcDat, R"(Campo <retConsSitNFe/dCompet> com conteúdo inválido: "2026-12-32")"},
      {"hEmi", "10:3", tcHor, R"(Campo <retConsSitNFe/hEmi> com conteúdo inválido: "10:3")"},
      {"hEmi", "1O:30", tcHor, R"(Campo <retConsSitNFe/hEmi> com conteúdo inválido: "1O:30")"},
      {"hEmi", "00:00:00", tcHor, ""},
      {"Sucesso", "sim", tcBool, R"(Campo <retConsSitNFe/Sucesso> com conteúdo inválido: "sim")"},
      {"Sucesso", "TRUE", tcBool, ""},
  };
  for (const auto& c : casos) {
    const std::string xml = std::string("<ns:retConsSitNFe xmlns:ns=\"urn:r\"><ns:") + c.campo + "> " + c.texto +
                            " </ns:" + c.campo + "></ns:retConsSitNFe>";
    TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    EXPECT_EQ(ErroDe([&] { Conteudo(doc.Root(), c.campo, c.tipo); }), c.erro) << c.campo << " " << c.texto;
  }

  TOrvoXmlDocument doc;
  doc.LoadFromXml("<retConsStatServ><tpAmb>9</tpAmb></retConsStatServ>");
  EXPECT_EQ(ErroDe([&] { Ambiente(doc.Root()); }), R"(Campo <retConsStatServ/tpAmb> com conteúdo inválido: "9")");
}

// Texts the reading always took keep their values: blanks around, a decimal's point,
// the zero date of a year of zeros, the date forms the services write.
TEST(LeituraDeResposta, TextsReadBeforeReadTheSame) {
  using enum TOrvoTipoCampo;
  TOrvoXmlDocument doc;
  doc.LoadFromXml(
      "<r><a> 12.50 </a><b>-1.5</b><c>0000-00-00</c><d>31/12/2026</d><e>20261231</e><f> 0042 </f>"
      "<g>2026-12-31 10:20:30</g><h></h></r>");
  const TOrvoXmlNode* r = doc.Root();
  EXPECT_DOUBLE_EQ(Decimal(r, "a"), 12.5);
  EXPECT_DOUBLE_EQ(Decimal(r, "b"), -1.5);
  EXPECT_EQ(DataHora(r, "c", tcDat), 0);
  EXPECT_EQ(DataHora(r, "d", tcDatVcto), rtl::EncodeDate(2026, 12, 31));
  EXPECT_EQ(DataHora(r, "e", tcDat), rtl::EncodeDate(2026, 12, 31));
  EXPECT_EQ(Inteiro(r, "f"), 42);
  EXPECT_EQ(DataHora(r, "g"), rtl::EncodeDateTime(2026, 12, 31, 10, 20, 30, 0));
  EXPECT_EQ(Inteiro(r, "h"), 0);
  EXPECT_EQ(DataHora(r, "h"), 0);
  EXPECT_DOUBLE_EQ(Decimal(r, "h"), 0);
  EXPECT_EQ(Texto(r, "b"), "-1.5");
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
    EXPECT_EQ(CausaDaFalha().empty(), c.esperado) << c.caso;
  }
  LerResposta("", [](const TOrvoXmlNode*) { return true; });
  EXPECT_EQ(CausaDaFalha(), "resposta vazia");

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
  EXPECT_EQ(CausaDaFalha(), R"(Campo <r/dhRecbto> com conteúdo inválido: "ontem")");
  EXPECT_EQ(ErroDe([] { ExigirLeitura(false); }),
            R"(Resposta do serviço ilegível: Campo <r/dhRecbto> com conteúdo inválido: "ontem")");
  EXPECT_EQ(ErroDe([] { ExigirLeitura(true); }), "");

  // A read nested in another leaves the outer read's own cause.
  EXPECT_FALSE(LerResposta("<r><cStat>1O0</cStat></r>", [](const TOrvoXmlNode* raiz) {
    LerResposta("<e/>", [](const TOrvoXmlNode*) { return true; });
    return Inteiro(raiz, "cStat") == 100;
  }));
  EXPECT_EQ(CausaDaFalha(), R"(Campo <r/cStat> com conteúdo inválido: "1O0")");
}

// A reply that does not parse (cut, or with broken markup) is unreadable in our words: what is
// wrong and where the parser stopped, with the parser's detail, which names the element, after it.
TEST(LeituraDeResposta, AReplyThatDoesNotParseSaysWhereInOurWords) {
  const struct {
    const char* caso;
    const char* xml;
    std::string causa;
  } casos[] = {
      {"cut in an element", "<retEnvEvento><Signature><DigestValue>abc",
       "documento XML truncado: elemento não fechado na linha 1, coluna 42 "
       "(Premature end of data in tag DigestValue line 1)"},
      {"cut on a later line", "<r>\n<cStat>100</cStat>\n<xMotivo>",
       "documento XML truncado: elemento não fechado na linha 3, coluna 10 (Premature end of data in tag xMotivo line 3)"},
      {"another end tag", "<r><cStat>100</xMotivo></r>",
       "a marca de fechamento não corresponde à de abertura na linha 1, coluna 24 "
       "(Opening and ending tag mismatch: cStat line 1 and xMotivo)"},
      {"content after the end", "<r/><r/>",
       "conteúdo após o fim do documento XML na linha 1, coluna 5 (Extra content at the end of the document)"},
  };
  for (const auto& c : casos) {
    EXPECT_FALSE(LerResposta(c.xml, [](const TOrvoXmlNode*) { return true; })) << c.caso;
    EXPECT_EQ(CausaDaFalha(), c.causa) << c.caso;
    EXPECT_EQ(ErroDe([] { ExigirLeitura(false); }), "Resposta do serviço ilegível: " + c.causa) << c.caso;
  }
}

TEST(LeituraDeResposta, LerSemExcecao) {
  int passos = 0;
  EXPECT_TRUE(LerSemExcecao([&] { return ++passos == 1; }));
  EXPECT_FALSE(LerSemExcecao([&] { return ++passos == 1; }));
  EXPECT_FALSE(LerSemExcecao([&]() -> bool {
    ++passos;
    throw std::runtime_error("falha");
  }));
  EXPECT_EQ(CausaDaFalha(), "falha");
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

  // The same refusals, the group named by its element.
  leitor.Arquivo =
      "<ns2:retConsReciNFe xmlns:ns2=\"urn:r\"><tpAmb>7</tpAmb><cStat>1O4</cStat><vNF>1O,50</vNF>"
      "<dhRecbto>2025-03-0</dhRecbto></ns2:retConsReciNFe>";
  ASSERT_FALSE(leitor.rExtrai(1, "ns2:retConsReciNFe").empty());
  EXPECT_EQ(ErroDe([&] { Ambiente(leitor); }), R"(Campo <retConsReciNFe/tpAmb> com conteúdo inválido: "7")");
  EXPECT_EQ(ErroDe([&] { Inteiro(leitor, "cStat"); }), R"(Campo <retConsReciNFe/cStat> com conteúdo inválido: "1O4")");
  EXPECT_EQ(ErroDe([&] { Decimal(leitor, "vNF"); }), R"(Campo <retConsReciNFe/vNF> com conteúdo inválido: "1O,50")");
  EXPECT_EQ(ErroDe([&] { DataHora(leitor, "dhRecbto"); }),
            R"(Campo <retConsReciNFe/dhRecbto> com conteúdo inválido: "2025-03-0")");
}
