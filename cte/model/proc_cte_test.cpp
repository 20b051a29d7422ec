// The processed CT-e: the root chosen by the model in the key around the document element and
// its protocol, the protocol taken from a receipt reply, a status reply or the fields, the
// alerts of missing parts, and no output left behind by a failed call.
#include "cte/model/proc_cte.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/qzd_gerador.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using testing::ReadFileBytes;
using testing::SharedDataDir;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr const char* kNs = "http://www.portalfiscal.inf.br/cte";
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// An access key of the model: state, year and month, CNPJ, model, series, number, emission
// type, numeric code and check digit.
std::string Chave(const char* modelo, const char* numero = "000000123") {
  return std::string("3524051234567800019") + "5" + modelo + "001" + numero + "1" + "00001234" + "5";
}

// A document element of the root name with the key.
std::string Documento(const std::string& raiz, const std::string& chave) {
  return "<" + raiz + " xmlns=\"" + kNs + "\"><infCte Id=\"CTe" + chave + "\" versao=\"4.00\"><ide/></infCte></" +
         raiz + ">";
}

std::string Protocolo(const std::string& chave, const std::string& nProt) {
  return "<protCTe versao=\"4.00\"><infProt Id=\"CTe" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP-CTe-01</verAplic><chCTe>" +
         chave + "</chCTe><dhRecbto>2024-05-06T07:08:09-03:00</dhRecbto><nProt>" + nProt +
         "</nProt><digVal>Hwr3X8T6PR7EUzdSHZYeHpn14e4=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do "
         "CT-e</xMotivo></infProt></protCTe>";
}

std::string Alertas(const TProcCTe& p) {
  std::string s;
  for (const std::string& alerta : p.Gerador().ListaDeAlertas) s += alerta + "\n";
  return s;
}

TEST(ProcCTeMemoria, TheKeysModelChoosesTheRootAndTheDocumentElement) {
  struct {
    const char* caso;
    std::string documento;  // XML_CTe
    std::string elemento;   // the element expected inside the root
    const char* raiz;
  } casos[] = {
      {"CT-e", Documento("CTe", Chave("57")), Documento("CTe", Chave("57")), "cteProc"},
      {"CT-e with declaration, line breaks and trailing text",
       std::string(kDeclaracao) + "\r\n" + Documento("CTe", Chave("57")) + "\r\n<!-- fim -->",
       Documento("CTe", Chave("57")), "cteProc"},
      {"CT-e already processed",
       "<cteProc versao=\"4.00\" xmlns=\"" + std::string(kNs) + "\">" + Documento("CTe", Chave("57")) +
           Protocolo(Chave("57"), "999") + "</cteProc>",
       Documento("CTe", Chave("57")), "cteProc"},
      {"GTV-e", Documento("GTVe", Chave("64")), Documento("GTVe", Chave("64")), "GTVeProc"},
      {"CT-e OS", Documento("CTeOS", Chave("67")), Documento("CTeOS", Chave("67")), "cteOSProc"},
      {"simplified CT-e", Documento("CTeSimp", Chave("57")), Documento("CTeSimp", Chave("57")), "cteSimpProc"},
      {"key without a model number", Documento("CTe", Chave("5X")), Documento("CTe", Chave("5X")), "cteProc"},
  };
  for (const auto& c : casos) {
    const std::string chave = foundation::TrechoEntreMarcas(c.documento, "Id=\"CTe", "\"");
    const std::string prot = Protocolo(chave, "135240000012345");
    TProcCTe p;
    p.Versao = "4.00";
    p.XML_CTe = c.documento;
    p.XML_prot = prot;
    p.PathCTe = "/nao/existe.xml";  // memory mode touches no file
    ASSERT_TRUE(p.GerarXML()) << c.caso << Alertas(p);
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML, std::string(kDeclaracao) + "<" + c.raiz + " versao=\"4.00\" xmlns=\"" +
                                                 kNs + "\">" + c.elemento + prot + "</" + c.raiz + ">")
        << c.caso;
    EXPECT_EQ(p.chCTe, chave) << c.caso;
    EXPECT_EQ(p.Gerador().ListaDeAlertas.Count(), 0) << c.caso;
  }
}

// A call that cannot build the document fails and leaves no earlier output behind.
TEST(ProcCTeMemoria, AMissingPartOrElementGivesFalseAndNoOutput) {
  const std::string cte = Documento("CTe", Chave("57"));
  const std::string prot = Protocolo(Chave("57"), "135240000012345");
  struct {
    const char* caso;
    std::string documento, protocolo;
  } casos[] = {
      {"no protocol", cte, ""},
      {"no document", "", prot},
      {"GTV-e key on a CT-e element", Documento("CTe", Chave("64")), prot},
      {"CT-e OS key on a CT-e element", Documento("CTe", Chave("67")), prot},
      {"element with a namespace prefix",
       "<cte:CTe xmlns:cte=\"" + std::string(kNs) + "\"><cte:infCte Id=\"CTe" + Chave("57") + "\"/></cte:CTe>", prot},
      {"another attribute before xmlns",
       "<CTe versao=\"4.00\" xmlns=\"" + std::string(kNs) + "\"><infCte Id=\"CTe" + Chave("57") + "\"/></CTe>", prot},
      {"document cut before its end tag", cte.substr(0, cte.size() - 6), prot},
  };
  for (const auto& c : casos) {
    TProcCTe p;
    p.Versao = "4.00";
    p.XML_CTe = c.documento;
    p.XML_prot = c.protocolo;
    p.Gerador().ArquivoFormatoXML = "antigo";
    p.Gerador().wAlerta("X", "Y", "Z", "alerta antigo");
    EXPECT_FALSE(p.GerarXML()) << c.caso;
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "") << c.caso;
    EXPECT_EQ(Alertas(p), "") << c.caso;
  }
}

class ProcCTeArquivos : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file keeps its bytes: line breaks and accented text of the signed document.
    documento = "<CTe xmlns=\"" + std::string(kNs) + "\">\r\n<infCte Id=\"CTe" + chave +
                "\" versao=\"4.00\"><ide><natOp>PRESTAÇÃO DE SERVIÇO</natOp></ide></infCte></CTe>";
    cte = Arquivo("cte.xml", std::string(kDeclaracao) + "\r\n" + documento + "\r\n");
    p.Versao = "4.00";
    p.PathCTe = cte;
  }
  std::string Arquivo(const std::string& nome, const std::string& conteudo) {
    WriteFileBytes(dir / nome, conteudo);
    return (dir / nome).string();
  }
  std::string Processado(const std::string& protocolo) const {
    return std::string(kDeclaracao) + "<cteProc versao=\"4.00\" xmlns=\"" + kNs + "\">" + documento + protocolo +
           "</cteProc>";
  }
  TempDir dir;
  const std::string chave = Chave("57");
  std::string documento;
  std::string cte;
  TProcCTe p;
};

TEST_F(ProcCTeArquivos, WithoutAReplyTheProtocolComesFromTheFields) {
  const std::string abertura = "<protCTe versao=\"4.00\"><infProt Id=\"CTe135240000012345\"><tpAmb>2</tpAmb>"
                               "<verAplic>RS20240101</verAplic><chCTe>" + chave +
                               "</chCTe><dhRecbto>2024-05-06T07:08:09</dhRecbto><nProt>135240000012345</nProt>"
                               "<digVal>Hwr3X8T6PR7EUzdSHZYeHpn14e4=</digVal><cStat>100</cStat>";
  struct {
    const char* caso;
    const char* xMotivo;
    int cMsg;
    const char* xMsg;
    std::string resto;  // the protocol after cStat
  } casos[] = {
      {"no message", "Autorizado o uso do CT-e", 0, "",
       "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"},
      {"message code without text", "Autorizado o uso do CT-e", 7, "",
       "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"},
      {"message", "Autorizado o uso do CT-e", 0, "Ver portal",
       "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt><infFisco><cMsg>0</cMsg><xMsg>Ver portal</xMsg>"
       "</infFisco></protCTe>"},
      {"markup characters in the texts", "Uso & \"arquivo\" <ok>", 12, "a<b & c>d",
       "<xMotivo>Uso &amp; &quot;arquivo&quot; &lt;ok&gt;</xMotivo></infProt><infFisco><cMsg>12</cMsg>"
       "<xMsg>a&lt;b &amp; c&gt;d</xMsg></infFisco></protCTe>"},
  };
  for (const auto& c : casos) {
    TProcCTe proc;
    proc.Versao = "4.00";
    proc.PathCTe = cte;
    proc.Id = "CTe135240000012345";
    proc.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
    proc.verAplic = "RS20240101";
    proc.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
    proc.nProt = "135240000012345";
    proc.digVal = "Hwr3X8T6PR7EUzdSHZYeHpn14e4=";
    proc.cStat = 100;
    proc.xMotivo = c.xMotivo;
    proc.cMsg = c.cMsg;
    proc.xMsg = c.xMsg;
    ASSERT_TRUE(proc.GerarXML()) << c.caso << Alertas(proc);
    EXPECT_EQ(proc.chCTe, chave) << c.caso;
    EXPECT_EQ(proc.XML_prot, abertura + c.resto) << c.caso;
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML, Processado(abertura + c.resto)) << c.caso;
  }
}

// A protocol without an Id has an infProt without the attribute.
TEST_F(ProcCTeArquivos, FieldsWithoutAnIdWriteInfProtWithoutIt) {
  p.nProt = "1";
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);
  EXPECT_EQ(p.XML_prot.rfind("<protCTe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>", 0), 0u) << p.XML_prot;
}

TEST_F(ProcCTeArquivos, ReceiptReplyGivesTheWholeGroupOfTheDocumentsKey) {
  // Its text reaches the processed file byte for byte, accents included.
  std::string segundo = Protocolo(chave, "135240000000002");
  segundo.replace(segundo.find("Autorizado o uso"), 16, "Autorização de uso");
  p.PathRetConsReciCTe = Arquivo("recibo.xml", "<retConsReciCTe versao=\"4.00\"><cStat>104</cStat>" +
                                                   Protocolo(Chave("57", "000000777"), "135240000000001") + segundo +
                                                   Protocolo(Chave("57", "000000888"), "135240000000003") +
                                                   "</retConsReciCTe>");
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);
  EXPECT_EQ(Alertas(p), "");
  EXPECT_EQ(p.nProt, "135240000000002");
  EXPECT_EQ(p.XML_prot, segundo);
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML, Processado(segundo));
}

// No group of the document: one alert per group, and a protocol number given before the call
// never takes another document's group.
TEST_F(ProcCTeArquivos, ReceiptReplyWithoutTheDocumentsKeyGivesNoProtocol) {
  p.nProt = "135240000000001";
  p.PathRetConsReciCTe = Arquivo("recibo.xml", "<retConsReciCTe>" +
                                                   Protocolo(Chave("57", "000000777"), "135240000000001") +
                                                   Protocolo(Chave("57", "000000888"), "135240000000002") +
                                                   "<protCTe versao=\"4.00\"><infProt><chCTe>" + chave +
                                                   "</chCTe><nProt></nProt></infProt></protCTe></retConsReciCTe>");
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(Alertas(p), "TAG: ID:XR01/PROTOCOLO/CTe(Numero do protocolo) - Nenhum valor informado.\n"
                            "TAG: ID:XR01/PROTOCOLO/CTe(Numero do protocolo) - Nenhum valor informado.\n"
                            "TAG: ID:XR01/PROTOCOLO/CTe(Numero do protocolo) - Nenhum valor informado.\n");
  EXPECT_EQ(p.XML_prot, "");
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "");
}

// A receipt reply cut inside its group holds no whole group: no protocol, no read past its end.
TEST_F(ProcCTeArquivos, ReceiptReplyCutShortGivesNoProtocol) {
  const std::string inicio = "<retConsReciCTe><protCTe versao=\"4.00\"><infProt><chCTe>" + chave;
  const std::string cortes[] = {
      inicio + "</ch",
      inicio + "</chCTe><nProt>1",
      inicio + "</chCTe><nProt>1</nProt></infProt></prot",
  };
  for (const std::string& corte : cortes) {
    TProcCTe proc;
    proc.Versao = "4.00";
    proc.PathCTe = cte;
    proc.PathRetConsReciCTe = Arquivo("recibo.xml", corte);
    EXPECT_FALSE(proc.GerarXML()) << corte;
    EXPECT_EQ(proc.XML_prot, "") << corte;
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML, "") << corte;
  }
}

TEST_F(ProcCTeArquivos, StatusReplyCopiesTheGroupOfItsStatusIntoInfProt) {
  const std::string infProt = "<infProt Id=\"CTe135240000000001\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><chCTe>" +
                              chave + "</chCTe><dhRecbto>2024-05-06T07:08:09-03:00</dhRecbto><nProt>135240000000001"
                              "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e"
                              "</xMotivo></infProt>";
  const std::string infCanc = "<infCanc Id=\"ID135240000000009\"><tpAmb>2</tpAmb><verAplic>SP-2</verAplic><chCTe>" +
                              chave + "</chCTe><dhRecbto>2024-05-07T10:00:00-03:00</dhRecbto><nProt>135240000000009"
                              "</nProt><cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo></infCanc>";
  const auto resposta = [&](const char* cStat, const std::string& grupos) {
    return std::string("<retConsSitCTe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>") + cStat +
           "</cStat><xMotivo>x</xMotivo><protCTe versao=\"4.00\">" + infProt + "</protCTe>" + grupos +
           "</retConsSitCTe>";
  };
  const std::string deInfProt =
      "<protCTe versao=\"4.00\"><infProt Id=\"CTe135240000000001\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic><chCTe>" +
      chave + "</chCTe><dhRecbto>2024-05-06T07:08:09-03:00</dhRecbto><nProt>135240000000001</nProt>"
      "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
  struct {
    const char* caso;
    std::string resposta;
    std::string protocolo;
  } casos[] = {
      {"authorised", resposta("100", ""), deInfProt},
      {"cancelled with its cancellation group", resposta("101", "<retCancCTe>" + infCanc + "</retCancCTe>"),
       "<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000009\"><tpAmb>2</tpAmb><verAplic>SP-2</verAplic><chCTe>" +
           chave + "</chCTe><dhRecbto>2024-05-07T10:00:00-03:00</dhRecbto><nProt>135240000000009</nProt>"
           "<digVal></digVal><cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo></infProt>"
           "</protCTe>"},
      {"cancelled without a cancellation group", resposta("101", ""), deInfProt},
      // A reply cut inside its groups gives empty fields, never a read past its end.
      {"reply cut short", "<retConsSitCTe><cStat>101</cStat><infCanc Id=\"ID1\"><tpAmb>2</tp",
       "<protCTe versao=\"4.00\"><infProt><tpAmb></tpAmb><verAplic></verAplic><chCTe></chCTe><dhRecbto></dhRecbto>"
       "<nProt></nProt><digVal></digVal><cStat></cStat><xMotivo></xMotivo></infProt></protCTe>"},
  };
  for (const auto& c : casos) {
    TProcCTe proc;
    proc.Versao = "4.00";
    proc.PathCTe = cte;
    proc.PathRetConsSitCTe = Arquivo("situacao.xml", c.resposta);
    ASSERT_TRUE(proc.GerarXML()) << c.caso << Alertas(proc);
    EXPECT_EQ(proc.XML_prot, c.protocolo) << c.caso;
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML, Processado(c.protocolo)) << c.caso;
  }
}

TEST_F(ProcCTeArquivos, EachMissingFileGivesItsAlert) {
  const std::string falta = (dir / "falta.xml").string();
  struct {
    const char* caso;
    std::string cte, recibo, situacao;
    const char* alertas;
  } casos[] = {
      {"document and no reply", falta, "", "",
       "TAG: ID:XR04/CTe(CTe) - Arquivo não encontrado.\n"
       "TAG: ID:XR01/ID/CTe(Numero da chave do CTe) - Nenhum valor informado.\n"
       "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado.\n"},
      {"document without a key", Arquivo("semchave.xml", "<CTe xmlns=\"" + std::string(kNs) + "\"/>"), "", "",
       "TAG: ID:XR01/ID/CTe(Numero da chave do CTe) - Nenhum valor informado.\n"
       "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado.\n"},
      {"receipt reply", cte, falta, "", "TAG: ID:XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado.\n"},
      {"status reply", cte, "", falta, "TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado.\n"},
  };
  for (const auto& c : casos) {
    TProcCTe proc;
    proc.Versao = "4.00";
    proc.PathCTe = c.cte;
    proc.PathRetConsReciCTe = c.recibo;
    proc.PathRetConsSitCTe = c.situacao;
    proc.Gerador().ArquivoFormatoXML = "antigo";
    EXPECT_FALSE(proc.GerarXML()) << c.caso;
    EXPECT_EQ(Alertas(proc), c.alertas) << c.caso;
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML, "") << c.caso;
  }
}

// With both replies named, neither is read: no protocol, no document.
TEST_F(ProcCTeArquivos, BothReplyPathsGiveNoProtocol) {
  p.PathRetConsReciCTe = Arquivo("recibo.xml", "<retConsReciCTe>" + Protocolo(chave, "1") + "</retConsReciCTe>");
  p.PathRetConsSitCTe = Arquivo("situacao.xml", "<retConsSitCTe><cStat>100</cStat></retConsSitCTe>");
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "");
}

// Whitespace between elements is no part of the comparison: the samples were indented after
// they were made.
std::string SemEspacosEntreElementos(const std::string& xml) {
  return std::regex_replace(xml, std::regex(">\\s+<"), "><");
}

// Processed CT-e made by other systems: the document and protocol taken from them and joined
// again give the same processed document.
TEST(ProcCTeAmostras, ProcessedSamplesOfOtherSystemsAreRebuiltAlike) {
  const char* amostras[] = {
      "24210231626841000132570010000007811746401259.xml",
      "41200679549135000160570260000000141828508111-procCancCTe.xml",
      "cte_hom_com_prot.xml",
      "cte_hom_prot_canc.xml",
  };
  for (const char* nome : amostras) {
    const std::string amostra = ReadFileBytes(SharedDataDir() / "samples/cte/sped-da" / nome);
    const std::string abertura = foundation::TrechoEntreMarcas(amostra, "<cteProc", ">");
    const std::string versao = foundation::TrechoEntreMarcas(abertura, "versao=\"", "\"");
    ASSERT_FALSE(versao.empty()) << nome;
    TProcCTe p;
    p.Versao = versao;
    p.XML_CTe = amostra;
    p.XML_prot = foundation::TrechoEntreMarcas(amostra, "<protCTe", "</protCTe>", true);
    ASSERT_TRUE(p.GerarXML()) << nome << Alertas(p);
    const std::string& saida = p.Gerador().ArquivoFormatoXML;
    EXPECT_EQ(saida.rfind(std::string(kDeclaracao) + "<cteProc versao=\"" + versao + "\" xmlns=\"" + kNs + "\"><CTe ", 0),
              0u)
        << nome;
    // Everything inside the root is the sample's, byte for byte but for the indentation.
    const std::string interior = foundation::TrechoEntreMarcas(amostra, "<CTe xmlns", "</protCTe>", true);
    EXPECT_EQ(SemEspacosEntreElementos(saida),
              SemEspacosEntreElementos(std::string(kDeclaracao) + "<cteProc versao=\"" + versao + "\" xmlns=\"" + kNs +
                                       "\">" + interior + "</cteProc>"))
        << nome;
    EXPECT_EQ(p.chCTe, foundation::TrechoEntreMarcas(interior, "Id=\"CTe", "\"")) << nome;
    EXPECT_EQ(p.chCTe.size(), 44u) << nome;
  }
}

// The processed file against the layout's schema of the protocol: a schema that takes the
// document element as it is and checks the protocol by the published protCTe type.
TEST(ProcCTeEsquema, TheProtocolOfAStatusReplyIsValidAgainstTheLayout) {
  TempDir dir;
  const auto tipos = SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00/cteTiposBasico_v4.00.xsd";
  const std::string xsd =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns=\"" + std::string(kNs) + "\" targetNamespace=\"" + kNs + "\" elementFormDefault=\"qualified\">"
      "<xs:include schemaLocation=\"" + tipos.string() + "\"/>"
      "<xs:element name=\"cteProc\"><xs:complexType><xs:sequence>"
      "<xs:any namespace=\"##targetNamespace\" processContents=\"skip\"/>"
      "<xs:element name=\"protCTe\" type=\"TProtCTe\"/></xs:sequence>"
      "<xs:attribute name=\"versao\" type=\"TVerCTe\" use=\"required\"/></xs:complexType></xs:element></xs:schema>";
  WriteFileBytes(dir / "proc.xsd", xsd);

  const std::string chave = "41181028796029000140570260000000081486169211";
  WriteFileBytes(dir / "cte.xml", Documento("CTe", chave));
  WriteFileBytes(dir / "situacao.xml",
                 "<retConsSitCTe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>100</cStat><protCTe versao=\"4.00\">"
                 "<infProt Id=\"CTe141180000186463\"><tpAmb>2</tpAmb><verAplic>PR-v3_1_25</verAplic><chCTe>" +
                     chave + "</chCTe><dhRecbto>2018-10-31T10:56:34-03:00</dhRecbto><nProt>141180000186463</nProt>"
                     "<digVal>Hwr3X8T6PR7EUzdSHZYeHpn14e4=</digVal><cStat>100</cStat>"
                     "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></retConsSitCTe>");
  TProcCTe p;
  p.Versao = "4.00";
  p.PathCTe = (dir / "cte.xml").string();
  p.PathRetConsSitCTe = (dir / "situacao.xml").string();
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);

  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  EXPECT_TRUE(ssl.Validar(p.Gerador().ArquivoFormatoXML, (dir / "proc.xsd").string(), msg)) << msg;
}

}  // namespace
}  // namespace orvo::cte
