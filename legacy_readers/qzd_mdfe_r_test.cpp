// Reading MDF-e XML texts tag by tag into the MDF-e model: documents made by other systems and
// by our writer, hand-made fragments for each rule, and cut texts.
#include "legacy_readers/qzd_mdfe_r.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "legacy_readers/internal/campos_leitor.h"
#include "mdfe/xml/mdfe_xml_reader.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/leitura_cortada.h"
#include "tests/support/test_support.h"

namespace orvo::legacy_readers {
namespace {

using namespace orvo::mdfe;
using dfe::TIndicador;

const char* const kAmostras300[] = {
    "24210131626841000132580010000004881636061008-mdfe.xml",
    "24210240783110000191580010000004681217759322.xml",
    "24210240783110000191580010000004701038943887.xml",
    "41200879549135000160580260000004061987672979-mdfe.xml",
    "41200879549135000160580260000004071215501196-mdfe.xml",
    "41211022545265000108580260000004081908511405.xml",
    "43240186933033000100580010000045181240181540-rep.xml",
    "mdfe1.xml",
    "mdfe_2025.xml",
    "mdfe_modelo_nao_valido.xml",
};

// The sample whose protocol names another issuer's key: read as a manifest without protocol.
const char* const kOutraChave = "mdfe_2025.xml";

std::string Amostra(const std::string& arquivo) {
  return testing::ReadFileBytes(testing::SharedDataDir() / "samples" / "mdfe" / "sped-da" / arquivo);
}

void Ler(TMDFe& mdfe, const std::string& texto) {
  TMDFeR leitor(mdfe);
  leitor.Leitor.Arquivo = texto;
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.Leitor.Arquivo, texto);
}

const std::string kChave = "41211022545265000108580260000004081908511405";

// An MDF-e of a version with more identification fields and the groups given.
std::string Documento(const std::string& versao, const std::string& ide, const std::string& corpo) {
  return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe41211022545265000108580260000004081908511405\" versao=\"" +
         versao + "\"><ide><cUF>41</cUF><tpAmb>2</tpAmb><mod>58</mod><cMDF>90851140</cMDF>" + ide + "</ide>" + corpo +
         "</infMDFe></MDFe>";
}

std::string Rodo(const std::string& versao, const std::string& rodo) {
  return Documento(versao, "", "<infModal versaoModal=\"" + versao + "\"><rodo>" + rodo + "</rodo></infModal>");
}

// The text of the first element of that name, as a whole number; nullopt when there is none.
std::optional<int> PrimeiroNumero(const std::string& texto, const std::string& tag) {
  const size_t p = texto.find("<" + tag + ">");
  if (p == std::string::npos) return std::nullopt;
  return std::stoi(texto.substr(p + tag.size() + 2));
}

int Contar(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// The model written again as "path=text" lines, so a difference names the field.
std::string Campos(TMDFe& mdfe) {
  TMDFeXmlWriter w(mdfe);
  w.GerarXml();
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(w.Document().Xml());
  std::string saida;
  testes::Listar(doc.Root(), doc.Root()->LocalName(), saida);
  return saida;
}

// A processed file may join a manifest with another one's protocol: only a protocol naming the
// manifest's own key is taken.
TEST(TMDFeRLerXml, OnlyTheProtocolOfTheManifestsOwnKey) {
  const struct {
    const char* nome;
    std::string chave;
    const char* nProt;
    int cStat;
  } casos[] = {
      {"its own key", kChave, "941210000016541", 100},
      {"another key", "41211022545265000108580260000004091908511400", "", 0},
      {"no key", "", "", 0},
  };
  for (const auto& c : casos) {
    const std::string texto = std::string("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">") +
                              Documento("3.00", "<nMDF>408</nMDF>", "") +
                              "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><chMDFe>" + c.chave +
                              "</chMDFe><dhRecbto>2021-10-09T13:42:31-03:00</dhRecbto><nProt>941210000016541</nProt>"
                              "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe></mdfeProc>";
    TMDFe mdfe;
    Ler(mdfe, texto);
    EXPECT_EQ(mdfe.procMDFe.nProt, c.nProt) << c.nome;
    EXPECT_EQ(mdfe.procMDFe.cStat, c.cStat) << c.nome;
    EXPECT_EQ(mdfe.Ide.nMDF, 408) << c.nome;
  }
}

// ---- Documents made by other systems and by our writer -----------------------------------

TEST(TMDFeRLerXml, Samples300) {
  testes::ZonaDosEstados zona;
  for (const char* arquivo : kAmostras300) {
    const std::string texto = Amostra(arquivo);
    TMDFe mdfe;
    Ler(mdfe, texto);
    EXPECT_EQ(mdfe.infMDFe.versao, 3) << arquivo;
    if (const auto cStat = PrimeiroNumero(texto, "cStat")) {
      EXPECT_EQ(mdfe.procMDFe.cStat, arquivo == std::string(kOutraChave) ? 0 : *cStat) << arquivo;
    }
    EXPECT_EQ(mdfe.infDoc.infMunDescarga.Count(), Contar(texto, "<infMunDescarga>")) << arquivo;
    if (texto.find("<Signature") != std::string::npos) {
      EXPECT_FALSE(mdfe.signature.DigestValue.empty()) << arquivo;
      EXPECT_EQ(mdfe.signature.URI, "#" + mdfe.infMDFe.Id) << arquivo;
    }

    // A second reading into the same document replaces the lists instead of adding to them.
    const std::string primeira = Campos(mdfe);
    Ler(mdfe, texto);
    EXPECT_EQ(Campos(mdfe), primeira) << arquivo;
  }
}

// What the document reader of the MDF-e family finds in a sample, the tag reader finds too. The
// samples are indented, so each is read without the blanks between its tags (a vehicle's UF counts
// only right after its body type, see VehicleState). The tag reader leaves aside the seals of the
// road mode, and keeps the blanks inside the QR code's CDATA section.
TEST(TMDFeRLerXml, SamplesAsTheDocumentReaderReadsThem) {
  testes::ZonaDosEstados zona;
  const std::regex entreTags(">\\s+<");
  for (const char* arquivo : kAmostras300) {
    const std::string texto = std::regex_replace(Amostra(arquivo), entreTags, "><");
    TMDFe antigo;
    Ler(antigo, texto);
    TMDFe novo;
    TMDFeXmlReader leitorNovo(&novo);
    leitorNovo.Arquivo = texto;
    leitorNovo.LerXml();
    novo.rodo.lacRodo.Clear();
    EXPECT_EQ(rtl::Trim(antigo.infMDFeSupl.qrCodMDFe), novo.infMDFeSupl.qrCodMDFe) << arquivo;
    antigo.infMDFeSupl.qrCodMDFe = novo.infMDFeSupl.qrCodMDFe;
    EXPECT_EQ(Campos(antigo), Campos(novo)) << arquivo;
  }
}

TEST(TMDFeRLerXml, Sample100) {
  TMDFe mdfe;
  mdfe.rodo.infANTT.RNTRC = "antes";
  mdfe.prodPred.xProd = "antes";
  Ler(mdfe, Amostra("mdfe.xml"));
  EXPECT_EQ(mdfe.infMDFe.versao, 1);
  EXPECT_EQ(mdfe.Ide.cMDF, 61174316);
  EXPECT_EQ(mdfe.Ide.infMunCarrega.Count(), 1);
  EXPECT_EQ(mdfe.rodo.RNTRC, "01263488");
  // The traction unit has no owner group: its first UF is its own.
  EXPECT_EQ(mdfe.rodo.veicTracao.UF, "PR");
  EXPECT_EQ(mdfe.rodo.veicTracao.placa, "ARU7174");
  ASSERT_EQ(mdfe.rodo.veicTracao.condutor.Count(), 1);
  EXPECT_EQ(mdfe.rodo.veicTracao.condutor.Items(0)->CPF, "79341373972");
  // The trailers' own UF follows a line break, not "</tpCar>" directly: only the owner's is read.
  ASSERT_EQ(mdfe.rodo.veicReboque.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mdfe.rodo.veicReboque.Items(i)->prop.UF, "PR") << i;
    EXPECT_EQ(mdfe.rodo.veicReboque.Items(i)->UF, "") << i;
    EXPECT_EQ(mdfe.rodo.veicReboque.Items(i)->prop.RNTRC, "23132132") << i;
  }
  EXPECT_EQ(mdfe.rodo.infANTT.RNTRC, "antes");
  EXPECT_EQ(mdfe.seg.Count(), 0);
  EXPECT_EQ(mdfe.prodPred.xProd, "antes");
  ASSERT_EQ(mdfe.infDoc.infMunDescarga.Count(), 1);
  EXPECT_EQ(mdfe.infDoc.infMunDescarga.Items(0)->infCTe.Count(), 1);
  EXPECT_DOUBLE_EQ(mdfe.tot.qCarga, 1129.94);
  EXPECT_EQ(mdfe.tot.cUnid, dfe::TUnidMed::uKG);
  EXPECT_EQ(mdfe.procMDFe.cStat, 0);
}

// A road document of layout 1.00: RNTRC, CIOT and the toll vouchers in rodo itself.
void PreencherRodoviario100(TMDFe& m) {
  testes::PreencherRodoviarioCompleto(m);
  m.rodo.RNTRC = "12345678";
  m.rodo.CIOT = "123456789012";
  for (const char* cnpj : {"11222333000181", "22545265000108"}) {
    TdispCollectionItem& d = *m.rodo.valePed.disp.New();
    d.CNPJForn = cnpj;
    d.CNPJPg = "22545265000108";
    d.nCompra = "998877";
  }
  m.rodo.infANTT = TinfANTT();
  m.seg.Clear();
  m.prodPred = TprodPred();
  for (TinfMunDescargaCollectionItem* mun : m.infDoc.infMunDescarga) {
    for (TinfCTeCollectionItem* cte : mun->infCTe) {
      cte->indReentrega.clear();
      cte->peri.Clear();
    }
  }
}

// Documents of every mode written by our writer read back into the same fields, except the road
// seals and the vessel's MMSI, which this reader does not read.
TEST(TMDFeRLerXml, WrittenDocumentsReadBack) {
  testes::ZonaDosEstados zona;
  const struct {
    const char* nome;
    void (*preencher)(TMDFe&);
    double versao;
  } casos[] = {
      {"rodoviario completo", testes::PreencherRodoviarioCompleto, 3},
      {"rodoviario 1.00", PreencherRodoviario100, 1},
      {"carga propria", testes::PreencherCargaPropria, 3},
      {"aereo", testes::PreencherAereo, 3},
      {"aquaviario", testes::PreencherAquaviario, 3},
      {"ferroviario", testes::PreencherFerroviario, 3},
  };
  for (const auto& c : casos) {
    TMDFe original;
    c.preencher(original);
    original.infMDFe.versao = c.versao;
    original.rodo.lacRodo.Clear();
    original.aquav.MMSI.clear();
    const std::string esperado = Campos(original);
    TMDFeXmlWriter w(original);
    w.GerarXml();
    TMDFe lido;
    Ler(lido, w.Document().Xml());
    EXPECT_EQ(Campos(lido), esperado) << c.nome;
  }
}

// ---- Header --------------------------------------------------------------------------------

TEST(TMDFeRLerXml, Failures) {
  // conversao: the run-time conversion error rather than the component's exception; a null
  // message is not compared.
  const struct {
    const char* nome;
    std::string texto;
    bool conversao;
    const char* mensagem;
  } casos[] = {
      {"no infMDFe", "<MDFe><ide/></MDFe>", false, "Não encontrei o atributo: Id"},
      {"Id without digits", "<infMDFe Id=\"MDFe\" versao=\"3.00\"/>", false, "Não encontrei o atributo: Id"},
      {"no versao", "<infMDFe Id='MDFe41'/>", false, "Não encontrei o atributo: versao"},
      {"versao no number", "<infMDFe Id='MDFe41' versao='x'/>", false, "Não encontrei o atributo: versao"},
      {"protocol without tpAmb",
       Documento("3.00", "", "") + "<protMDFe><infProt><chMDFe>" + kChave + "</chMDFe><cStat>100</cStat></infProt></protMDFe>", false,
       "Valor string inválido para TOrvoTipoAmbiente: "},
      {"protocol tpAmb 3", Documento("3.00", "", "") + "<protMDFe><infProt><chMDFe>" + kChave + "</chMDFe><tpAmb>3</tpAmb></infProt></protMDFe>",
       false, "Valor string inválido para TOrvoTipoAmbiente: 3"},
      {"cMDF not a number", "<infMDFe Id='MDFe41' versao='3.00'><ide><cMDF>abc</cMDF></ide></infMDFe>", true,
       "Campo <ide/cMDF> com conteúdo inválido: \"abc\""},
      {"no cMDF", "<infMDFe Id='MDFe41' versao='3.00'><ide><nMDF>1</nMDF></ide></infMDFe>", true,
       "Campo <ide/cMDF> com conteúdo inválido: \"\""},
      {"nNF of a paper invoice",
       Documento("1.00", "", "<infDoc><infMunDescarga><infNF><nNF>12a</nNF></infNF></infMunDescarga></infDoc>"), true,
       "Campo <infNF/nNF> com conteúdo inválido: \"12a\""},
      {"date", Documento("3.00", "<dhEmi>2024-13-01T10:00:00</dhEmi>", ""), true, nullptr},
      {"total that is no amount", Documento("3.00", "", "<tot><qNFe>1</qNFe><vCarga>10,OO</vCarga></tot>"), true,
       "Campo <tot/vCarga> com conteúdo inválido: \"10,OO\""},
      {"count that is no number", Documento("3.00", "", "<tot><qNFe>um</qNFe></tot>"), true,
       "Campo <tot/qNFe> com conteúdo inválido: \"um\""},
  };
  for (const auto& c : casos) {
    TMDFe mdfe;
    TMDFeR leitor(mdfe);
    leitor.Leitor.Arquivo = c.texto;
    try {
      leitor.LerXml();
      ADD_FAILURE() << c.nome << ": no exception";
    } catch (const foundation::EOrvoException& e) {
      EXPECT_FALSE(c.conversao) << c.nome << ": " << e.what();
      if (c.mensagem) {
        EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
      }
    } catch (const rtl::EConvertError& e) {
      EXPECT_TRUE(c.conversao) << c.nome << ": " << e.what();
      if (c.mensagem) {
        EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
      }
    }
  }

  TMDFe mdfe;
  TMDFeR leitor(mdfe);
  leitor.Leitor.Arquivo = "<infMDFe Id=\"MDFe41\"/>";
  EXPECT_THROW(leitor.LerXml(), foundation::EOrvoException);
  EXPECT_EQ(mdfe.infMDFe.Id, "MDFe41");
  EXPECT_EQ(mdfe.infMDFe.versao, -1);
}

// ---- Layouts 1.00 and 3.00 -----------------------------------------------------------------

TEST(TMDFeRLerXml, WhatEachLayoutReads) {
  const std::string ide = "<tpTransp>1</tpTransp><indCanalVerde>1</indCanalVerde><indCarregaPosterior>1</indCarregaPosterior>";
  const std::string rodo100 =
      "<rodo><RNTRC>11111111</RNTRC><CIOT>999</CIOT><valePed><disp><CNPJForn>1</CNPJForn><CNPJPg>2</CNPJPg>"
      "<nCompra>3</nCompra></disp></valePed></rodo>";
  const std::string rodo300 =
      "<rodo><infANTT><RNTRC>22222222</RNTRC><infCIOT><CIOT>777</CIOT><CPF>52998224725</CPF></infCIOT>"
      "<infCIOT><CIOT>888</CIOT></infCIOT><valePed><disp><CNPJForn>4</CNPJForn><CNPJPg>5</CNPJPg></disp>"
      "<categCombVeic>07</categCombVeic></valePed></infANTT><veicTracao><placa>AAA1A11</placa></veicTracao></rodo>";
  const std::string doc =
      "<infDoc><infMunDescarga><cMunDescarga>1</cMunDescarga><infCTe><chCTe>K</chCTe><indReentrega>1</indReentrega>"
      "<peri><nONU>1203</nONU></peri></infCTe><infNFe><chNFe>N</chNFe><indReentrega>1</indReentrega>"
      "<peri><nONU>1</nONU></peri></infNFe></infMunDescarga></infDoc>"
      "<seg><infResp><respSeg>2</respSeg></infResp><nApol>A1</nApol><nAver>V1</nAver><nAver>V2</nAver></seg>"
      "<prodPred><tpCarga>05</tpCarga><xProd>SOJA</xProd></prodPred>";
  const struct {
    const char* versao;
    const std::string& rodo;
    int dispRodo, dispANTT;
    const char* RNTRC;
    const char* RNTRCdaANTT;
    const char* CIOT;
    TTransportadorMDFe tpTransp;
    TIndicador indicadores;
    const char* indReentrega;
    int peri, seg;
    const char* xProd;
  } casos[] = {
      {"1.00", rodo100, 1, 0, "11111111", "", "999", TTransportadorMDFe::ttNenhum, TIndicador::tiNao, "", 0, 0, ""},
      {"1.00", rodo300, 1, 0, "22222222", "", "777", TTransportadorMDFe::ttNenhum, TIndicador::tiNao, "", 0, 0, ""},
      {"3.00", rodo100, 0, 0, "11111111", "", "999", TTransportadorMDFe::ttETC, TIndicador::tiSim, "1", 1, 1, "SOJA"},
      {"3.00", rodo300, 0, 1, "22222222", "22222222", "777", TTransportadorMDFe::ttETC, TIndicador::tiSim, "1", 1, 1,
       "SOJA"},
  };
  for (const auto& c : casos) {
    const std::string nome = std::string(c.versao) + (&c.rodo == &rodo100 ? " rodo100" : " rodo300");
    TMDFe mdfe;
    Ler(mdfe, Documento(c.versao, ide, "<infModal>" + c.rodo + "</infModal>" + doc));
    EXPECT_EQ(mdfe.rodo.valePed.disp.Count(), c.dispRodo) << nome;
    EXPECT_EQ(mdfe.rodo.infANTT.valePed.disp.Count(), c.dispANTT) << nome;
    EXPECT_EQ(mdfe.rodo.RNTRC, c.RNTRC) << nome;
    EXPECT_EQ(mdfe.rodo.infANTT.RNTRC, c.RNTRCdaANTT) << nome;
    EXPECT_EQ(mdfe.rodo.CIOT, c.CIOT) << nome;
    EXPECT_EQ(mdfe.Ide.tpTransp, c.tpTransp) << nome;
    EXPECT_EQ(mdfe.Ide.indCanalVerde, c.indicadores) << nome;
    EXPECT_EQ(mdfe.Ide.indCarregaPosterior, c.indicadores) << nome;
    const TinfMunDescargaCollectionItem& mun = *mdfe.infDoc.infMunDescarga.Items(0);
    EXPECT_EQ(mun.infCTe.Items(0)->indReentrega, c.indReentrega) << nome;
    EXPECT_EQ(mun.infCTe.Items(0)->peri.Count(), c.peri) << nome;
    EXPECT_EQ(mun.infNFe.Items(0)->indReentrega, c.indReentrega) << nome;
    EXPECT_EQ(mun.infNFe.Items(0)->peri.Count(), c.peri) << nome;
    EXPECT_EQ(mdfe.seg.Count(), c.seg) << nome;
    EXPECT_EQ(mdfe.prodPred.xProd, c.xProd) << nome;
  }

  // In 3.00 the first infCIOT gives the road CIOT and the insurance is read whole.
  TMDFe mdfe;
  Ler(mdfe, Documento("3.00", ide, "<infModal>" + rodo300 + "</infModal>" + doc));
  ASSERT_EQ(mdfe.rodo.infANTT.infCIOT.Count(), 2);
  EXPECT_EQ(mdfe.rodo.infANTT.infCIOT.Items(0)->CNPJCPF, "52998224725");
  EXPECT_EQ(mdfe.rodo.infANTT.infCIOT.Items(1)->CIOT, "888");
  EXPECT_EQ(mdfe.rodo.infANTT.valePed.categCombVeic, TcategCombVeic::tcVeicCom5Eixos);
  const TSegCollectionItem& seg = *mdfe.seg.Items(0);
  EXPECT_EQ(seg.respSeg, TRspSegMDFe::rsTomadorServico);
  EXPECT_EQ(seg.nApol, "A1");
  ASSERT_EQ(seg.aver.Count(), 2);
  EXPECT_EQ(seg.aver.Items(1)->nAver, "V2");
  EXPECT_EQ(mdfe.prodPred.tpCarga, TCarga::tcCargaGeral);
}

TEST(TMDFeRLerXml, RoadRNTRCStopsAtTheFirstOwner) {
  TMDFe mdfe;
  mdfe.rodo.RNTRC = "antes";
  Ler(mdfe, Rodo("1.00", "<veicTracao><placa>A</placa><prop><RNTRC>33333333</RNTRC></prop></veicTracao>"));
  EXPECT_EQ(mdfe.rodo.RNTRC, "");
  EXPECT_EQ(mdfe.rodo.veicTracao.prop.RNTRC, "33333333");
}

// ---- Vehicles --------------------------------------------------------------------------------

TEST(TMDFeRLerXml, VehicleState) {
  const struct {
    const char* nome;
    std::string rodo;
    const char* placa;
    const char* UF;
    int reboques;
    const char* UFdoReboque;
  } casos[] = {
      {"own UF right after tpCar", "<veicTracao><placa>A</placa><prop><UF>PR</UF></prop><tpCar>02</tpCar><UF>SP</UF></veicTracao>",
       "A", "SP", 0, ""},
      {"own UF after a blank", "<veicTracao><placa>A</placa><prop><UF>PR</UF></prop><tpCar>02</tpCar> <UF>SP</UF></veicTracao>",
       "A", "antes", 0, ""},
      {"owner's UF after tpCar is taken as written",
       "<veicTracao><placa>A</placa><tpCar>02</tpCar><UF>RS</UF><prop><UF>PR</UF></prop></veicTracao>", "A", "RS", 0, ""},
      {"empty own UF", "<veicTracao><placa>A</placa><prop><UF>PR</UF></prop><tpCar>02</tpCar><UF></UF></veicTracao>",
       "A", "", 0, ""},
      {"no owner: first UF", "<veicTracao><placa>A</placa><UF>SC</UF><tpCar>02</tpCar></veicTracao>", "A", "SC", 0, ""},
      {"veicPrincipal", "<veicPrincipal><placa>P</placa><tpCar>01</tpCar><UF>MG</UF></veicPrincipal>", "P", "MG", 0, ""},
      {"no traction unit", "<veicReboque><placa>R</placa><prop><UF>PR</UF></prop><tpCar>01</tpCar><UF>GO</UF></veicReboque>",
       "antes", "antes", 1, "GO"},
  };
  for (const auto& c : casos) {
    TMDFe mdfe;
    mdfe.rodo.veicTracao.placa = "antes";
    mdfe.rodo.veicTracao.UF = "antes";
    Ler(mdfe, Rodo("3.00", c.rodo));
    EXPECT_EQ(mdfe.rodo.veicTracao.placa, c.placa) << c.nome;
    EXPECT_EQ(mdfe.rodo.veicTracao.UF, c.UF) << c.nome;
    ASSERT_EQ(mdfe.rodo.veicReboque.Count(), c.reboques) << c.nome;
    if (c.reboques) {
      EXPECT_EQ(mdfe.rodo.veicReboque.Items(0)->UF, c.UFdoReboque) << c.nome;
    }
  }
  TMDFe mdfe;
  Ler(mdfe, Rodo("3.00", "<veicTracao><placa>A</placa><prop><UF>PR</UF><tpProp>1</tpProp></prop><tpCar>02</tpCar><UF>SP</UF>"
                         "<condutor><xNome>X</xNome><CPF>1</CPF></condutor><condutor><CPF>2</CPF></condutor></veicTracao>"));
  EXPECT_EQ(mdfe.rodo.veicTracao.prop.UF, "PR");
  EXPECT_EQ(mdfe.rodo.veicTracao.prop.tpProp, dfe::TtpProp::tpTACIndependente);
  EXPECT_EQ(mdfe.rodo.veicTracao.tpCar, dfe::TTipoCarroceria::tcFechada);
  ASSERT_EQ(mdfe.rodo.veicTracao.condutor.Count(), 2);
  EXPECT_EQ(mdfe.rodo.veicTracao.condutor.Items(1)->CPF, "2");
}

// The slice after the body type stays inside the text however it is cut.
TEST(UFAposTipoCarroceria, CutTexts) {
  const struct {
    const char* texto;
    std::optional<std::string> esperado;
  } casos[] = {
      {"", std::nullopt},
      {"<tpCar>01</tpCar>", std::nullopt},
      {"<tpCar>01</tpCar><U", std::nullopt},
      {"<tpCar>01</tpCar><UF>", ""},
      {"<tpCar>01</tpCar><UF>S", "S"},
      {"<tpCar>01</tpCar><UF>SP", "SP"},
      {"<tpCar>01</tpCar><UF>SP</UF>", "SP"},
      {"<tpCar>01</tpCar><UF>X</UF>", "X"},
      {"<UF>PR</UF><tpCar>01", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(internal::UFAposTipoCarroceria(c.texto), c.esperado) << c.texto;
}

// ---- Transport units -----------------------------------------------------------------------

TEST(TMDFeRLerXml, ApportionedQuantities) {
  const std::string cargas =
      "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga><qtdRat>5.00</qtdRat></infUnidCarga>"
      "<infUnidCarga><tpUnidCarga>3</tpUnidCarga><idUnidCarga>C2</idUnidCarga><lacUnidCarga><nLacre>S1</nLacre></lacUnidCarga>"
      "<qtdRat>7.00</qtdRat></infUnidCarga>";
  const struct {
    const char* nome;
    std::string unidade;
    double qtdRat;
    int cargas;
  } casos[] = {
      {"none of its own", cargas, 0, 2},
      {"its own after the cargo units", cargas + "<qtdRat>3.14159</qtdRat>", 3.1416, 2},
      {"its own, no cargo units", "<qtdRat>1.23456</qtdRat>", 1.2346, 0},
      {"an own start tag cut short", cargas + "<qtdRat>3.5", 0, 2},
      {"a start tag after the last end tag", "<qtdRat>2</qtdRat><qtdRat>", 0, 0},
      {"an end tag without start", "</qtdRat>", 0, 0},
  };
  for (const auto& c : casos) {
    TMDFe mdfe;
    Ler(mdfe, Documento("3.00", "",
                        "<infDoc><infMunDescarga><infNFe><chNFe>K</chNFe><infUnidTransp><tpUnidTransp>2</tpUnidTransp>"
                        "<idUnidTransp>T1</idUnidTransp><lacUnidTransp><nLacre>L1</nLacre></lacUnidTransp>" +
                            c.unidade + "</infUnidTransp></infNFe></infMunDescarga></infDoc>"));
    const TinfNFeCollectionItem& nfe = *mdfe.infDoc.infMunDescarga.Items(0)->infNFe.Items(0);
    ASSERT_EQ(nfe.infUnidTransp.Count(), 1) << c.nome;
    const TinfUnidTranspCollectionItem& u = *nfe.infUnidTransp.Items(0);
    EXPECT_DOUBLE_EQ(u.qtdRat, c.qtdRat) << c.nome;
    EXPECT_EQ(u.tpUnidTransp, dfe::TUnidTransp::utRodoReboque) << c.nome;
    EXPECT_EQ(u.lacUnidTransp.Count(), 1) << c.nome;
    ASSERT_EQ(u.infUnidCarga.Count(), c.cargas) << c.nome;
    if (c.cargas) {
      EXPECT_DOUBLE_EQ(u.infUnidCarga.Items(0)->qtdRat, 5.0) << c.nome;
      EXPECT_DOUBLE_EQ(u.infUnidCarga.Items(1)->qtdRat, 7.0) << c.nome;
      EXPECT_EQ(u.infUnidCarga.Items(1)->tpUnidCarga, dfe::TUnidCarga::ucPallet) << c.nome;
      EXPECT_EQ(u.infUnidCarga.Items(1)->lacUnidCarga.Items(0)->nLacre, "S1") << c.nome;
    }
  }

  // A unit's own quantity that is no number is named, never read as 0.
  TMDFe mdfe;
  EXPECT_EQ(testing::ExceptionMessage([&] {
              Ler(mdfe, Documento("3.00", "",
                                  "<infDoc><infMunDescarga><infNFe><chNFe>K</chNFe><infUnidTransp><tpUnidTransp>2"
                                  "</tpUnidTransp><idUnidTransp>T1</idUnidTransp>" + cargas +
                                      "<qtdRat>3,1x</qtdRat></infUnidTransp></infNFe></infMunDescarga></infDoc>"));
            }),
            "Campo <infUnidTransp/qtdRat> com conteúdo inválido: \"3,1x\"");
}

// ---- Payments --------------------------------------------------------------------------------

TEST(TMDFeRLerXml, Payments) {
  const std::string antt =
      "<infANTT><valePed><disp><CNPJForn>1</CNPJForn><CPFPg>52998224725</CPFPg><vValePed>1.50</vValePed>"
      "<tpValePed>02</tpValePed></disp><disp><CNPJPg>3</CNPJPg><CPFPg>4</CPFPg></disp></valePed>"
      "<infContratante><xNome>EXT</xNome><idEstrangeiro>AR1</idEstrangeiro><CNPJ>9</CNPJ>"
      "<infContrato><NroContrato>C1</NroContrato><vContratoGlobal>10.5</vContratoGlobal></infContrato></infContratante>"
      "<infContratante><CPF>52998224725</CPF></infContratante>"
      "<infPag><xNome>A PRAZO</xNome><CNPJ>11222333000181</CNPJ><Comp><tpComp>99</tpComp><vComp>9.00</vComp>"
      "<xComp>OUTRO</xComp></Comp><Comp><tpComp>01</tpComp></Comp><vContrato>9.00</vContrato><indAltoDesemp>1</indAltoDesemp>"
      "<indPag>1</indPag><vAdiant>1.00</vAdiant><indAntecipaAdiant>1</indAntecipaAdiant>"
      "<infPrazo><nParcela>1</nParcela><dVenc>2024-05-06</dVenc><vParcela>4.00</vParcela></infPrazo>"
      "<infPrazo><nParcela>2</nParcela></infPrazo><tpAntecip>2</tpAntecip>"
      "<infBanc><PIX>chave@pix</PIX><CNPJIPEF>5</CNPJIPEF><codBanco>001</codBanco></infBanc></infPag>"
      "<infPag><idEstrangeiro>X9</idEstrangeiro><CNPJ>9</CNPJ><indPag>0</indPag>"
      "<infPrazo><nParcela>1</nParcela></infPrazo><infBanc><CNPJIPEF>66</CNPJIPEF><codBanco>001</codBanco>"
      "<codAgencia>2</codAgencia></infBanc></infPag>"
      "<infPag><infBanc><codBanco>237</codBanco><codAgencia>0001</codAgencia></infBanc></infPag></infANTT>";
  TMDFe mdfe;
  Ler(mdfe, Rodo("3.00", antt));
  const TinfANTT& a = mdfe.rodo.infANTT;

  ASSERT_EQ(a.valePed.disp.Count(), 2);
  EXPECT_EQ(a.valePed.disp.Items(0)->CNPJPg, "52998224725");
  EXPECT_DOUBLE_EQ(a.valePed.disp.Items(0)->vValePed, 1.5);
  EXPECT_EQ(a.valePed.disp.Items(0)->tpValePed, TtpValePed::tvpCupom);
  EXPECT_EQ(a.valePed.disp.Items(1)->CNPJPg, "3");

  ASSERT_EQ(a.infContratante.Count(), 2);
  EXPECT_EQ(a.infContratante.Items(0)->idEstrangeiro, "AR1");
  EXPECT_EQ(a.infContratante.Items(0)->CNPJCPF, "");
  EXPECT_EQ(a.infContratante.Items(0)->infContrato.NroContrato, "C1");
  EXPECT_DOUBLE_EQ(a.infContratante.Items(0)->infContrato.vContratoGlobal, 10.5);
  EXPECT_EQ(a.infContratante.Items(1)->CNPJCPF, "52998224725");

  ASSERT_EQ(a.infPag.Count(), 3);
  const TinfPagCollectionItem& prazo = *a.infPag.Items(0);
  EXPECT_EQ(prazo.CNPJCPF, "11222333000181");
  ASSERT_EQ(prazo.Comp.Count(), 2);
  EXPECT_EQ(prazo.Comp.Items(0)->tpComp, TComp::tcOutros);
  EXPECT_EQ(prazo.Comp.Items(0)->xComp, "OUTRO");
  EXPECT_EQ(prazo.Comp.Items(1)->tpComp, TComp::tcValePedagio);
  EXPECT_EQ(prazo.indAltoDesemp, TIndicador::tiSim);
  EXPECT_EQ(prazo.indPag, TIndPag::ipPrazo);
  EXPECT_EQ(prazo.indAntecipaAdiant, TIndicador::tiSim);
  EXPECT_EQ(prazo.tpAntecip, TtpAntecip::taPermiteAnteciparComConfirmacao);
  ASSERT_EQ(prazo.infPrazo.Count(), 2);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", prazo.infPrazo.Items(0)->dVenc), "2024-05-06");
  EXPECT_EQ(prazo.infPrazo.Items(1)->nParcela, 2);
  EXPECT_EQ(prazo.infBanc.PIX, "chave@pix");
  EXPECT_EQ(prazo.infBanc.CNPJIPEF, "");
  EXPECT_EQ(prazo.infBanc.codBanco, "");

  const TinfPagCollectionItem& vista = *a.infPag.Items(1);
  EXPECT_EQ(vista.CNPJCPF, "");
  EXPECT_EQ(vista.indPag, TIndPag::ipVista);
  EXPECT_EQ(vista.infPrazo.Count(), 0);
  EXPECT_EQ(vista.indAntecipaAdiant, TIndicador::tiNao);
  EXPECT_EQ(vista.infBanc.CNPJIPEF, "66");
  EXPECT_EQ(vista.infBanc.codBanco, "");
  EXPECT_EQ(vista.infBanc.codAgencia, "");

  EXPECT_EQ(a.infPag.Items(2)->infBanc.codBanco, "237");
  EXPECT_EQ(a.infPag.Items(2)->infBanc.codAgencia, "0001");
}

TEST(TMDFeRLerXml, Indicators) {
  const struct {
    const char* ide;
    TIndicador esperado;
  } casos[] = {
      {"<indCanalVerde>1</indCanalVerde>", TIndicador::tiSim},
      {"<indCanalVerde> 1 </indCanalVerde>", TIndicador::tiSim},
      {"<indCanalVerde>0</indCanalVerde>", TIndicador::tiNao},
      {"<indCanalVerde>11</indCanalVerde>", TIndicador::tiNao},
      {"", TIndicador::tiNao},
  };
  for (const auto& c : casos) {
    TMDFe mdfe;
    mdfe.Ide.indCanalVerde = TIndicador::tiSim;
    Ler(mdfe, Documento("3.00", c.ide, ""));
    EXPECT_EQ(mdfe.Ide.indCanalVerde, c.esperado) << c.ide;
  }
}

// ---- Cut texts -------------------------------------------------------------------------------

// A sample cut anywhere is refused, naming the attribute it lacks, or read as far as it goes,
// never with a wrong value.
TEST(TMDFeRLerXml, CutSamplesGiveAResultOrAnError) {
  const std::function<bool(const std::string&, TMDFe&)> ler = [](const std::string& texto, TMDFe& mdfe) {
    TMDFeR leitor(mdfe);
    leitor.Leitor.Arquivo = texto;
    try {
      return leitor.LerXml();
    } catch (const foundation::EOrvoException& e) {
      // Refused, naming the attribute of the document the cut text lacks; a number cut mid-way
      // is no field and never a conversion error.
      EXPECT_TRUE(std::string(e.what()) == "Não encontrei o atributo: Id" ||
                  std::string(e.what()) == "Não encontrei o atributo: versao")
          << e.what();
    }
    return false;
  };
  const std::vector<testing::CampoDaLeituraCortada<TMDFe>> campos = {
      {"key", "<ide>", [](const TMDFe& m) { return m.infMDFe.Id; }},
      {"number", "</ide>", [](const TMDFe& m) { return std::to_string(m.Ide.nMDF); }},
      {"issuer", "</emit>", [](const TMDFe& m) { return m.emit.CNPJCPF + " " + m.emit.xNome; }},
      {"vehicle", "</infModal>", [](const TMDFe& m) { return m.rodo.veicTracao.placa; }},
      {"cargo value", "</tot>", [](const TMDFe& m) { return std::to_string(m.tot.vCarga); }},
      {"protocol", "</protMDFe>", [](const TMDFe& m) { return m.procMDFe.nProt; }},
  };
  std::vector<std::string> arquivos(std::begin(kAmostras300), std::end(kAmostras300));
  arquivos.push_back("mdfe.xml");
  // The protocol of mdfe_2025.xml names another key, which is no protocol of this manifest: the
  // other fields are judged.
  const std::vector<testing::CampoDaLeituraCortada<TMDFe>> semProtocolo(campos.begin(), campos.end() - 1);
  for (const std::string& arquivo : arquivos)
    testing::ConferirLeiturasCortadas(arquivo, Amostra(arquivo), 97, ler,
                                      arquivo == kOutraChave ? semProtocolo : campos);
}

}  // namespace
}  // namespace orvo::legacy_readers
