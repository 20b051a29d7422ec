// The processed-file builder: the frame around a document and its protocol, the protocol
// taken from a batch reply, a situation reply or the fields, the alerts of missing parts, and
// no output left behind by a failed call.
#include "nfe/model/proc_nfe.h"

#include <gtest/gtest.h>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/qzd_gerador.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using testing::ReadFileBytes;
using testing::SharedDataDir;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr const char* kChave = "35240112345678000195550010000001231000001234";
constexpr const char* kOutraChave = "35240112345678000195550010000009991000009998";
const std::string kNFe = std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") + kChave +
                         "\" versao=\"4.00\"><ide/></infNFe></NFe>";

// The alerts, one a line.
std::string Alertas(const TProcNFe& p) {
  std::string s;
  for (const std::string& alerta : p.Gerador().ListaDeAlertas) s += alerta + "\n";
  return s;
}

std::string Protocolo(const std::string& chave, const std::string& nProt, const std::string& abertura = "<infProt>") {
  return "<protNFe versao=\"4.00\">" + abertura + "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
         chave + "</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto><nProt>" + nProt +
         "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
         "</protNFe>";
}

// Whether a processed file passes the layout's schema (msg tells why not).
bool ValidoPeloSchema(const std::string& xml, std::string& msg) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  const auto xsd = SharedDataDir() / "schemas/nfe/PL_010d_NT2026.004_v1.02/procNFe_v4.00.xsd";
  return ssl.Validar(xml, xsd.string(), msg);
}

// Pins the process-wide zone setting to the states' zones for the test's life.
class ZonaDosEstados {
 public:
  ZonaDosEstados() : FAnterior(foundation::ObterTimeZoneConf().ModoDeteccao()) {
    foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzVUD);
  }
  ~ZonaDosEstados() { foundation::ObterTimeZoneConf().SetModoDeteccao(FAnterior); }

 private:
  foundation::TTimeZoneModoDeteccao FAnterior;
};

TEST(ProcNFeTexto, FramesTheFirstNamespacedNFeAndTheProtocol) {
  const std::string prot = Protocolo(kChave, "135240000012345");
  const std::string esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                               kNFe + prot + "</nfeProc>";
  struct {
    const char* caso;
    std::string documento;
  } casos[] = {
      {"bare element", kNFe},
      {"declaration and trailing text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kNFe + "\n<!-- fim -->"},
      {"whole nfeProc already", "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + kNFe +
                                    Protocolo(kChave, "999") + "</nfeProc>"},
  };
  for (const auto& c : casos) {
    TProcNFe p;
    p.Versao = "4.00";
    p.XML_NFe = c.documento;
    p.XML_prot = prot;
    p.PathNFe = "/nao/existe.xml";  // text mode touches no file
    EXPECT_TRUE(p.GerarXML()) << c.caso << Alertas(p);
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML, esperado) << c.caso;
    EXPECT_EQ(p.Gerador().ListaDeAlertas.Count(), 0) << c.caso;
  }
}

// A real authorised document and its protocol, joined again, make a valid processed file.
TEST(ProcNFeTexto, OutputOfACompleteDocumentIsValidAgainstTheSchema) {
  const std::string amostra = ReadFileBytes(SharedDataDir() / "samples/nfe/sped-da/nfe_2025_anonimizada.xml");
  TProcNFe p;
  p.Versao = "4.00";
  p.XML_NFe = amostra;
  p.XML_prot = foundation::TrechoEntreMarcas(amostra, "<protNFe", "</protNFe>", true);
  ASSERT_FALSE(p.XML_prot.empty());
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);
  std::string msg;
  EXPECT_TRUE(ValidoPeloSchema(p.Gerador().ArquivoFormatoXML, msg)) << msg;
}

// The protocol built from the fields of a real authorised document makes a valid file too.
TEST(ProcNFeCampos, OutputFromTheFieldsIsValidAgainstTheSchema) {
  ZonaDosEstados zona;
  const auto amostra = SharedDataDir() / "samples/nfe/sped-da/nfe_2025_anonimizada.xml";
  for (const char* xMsg : {"", "Mensagem da SEFAZ"}) {
    TProcNFe p;
    p.PathNFe = amostra.string();
    p.Versao = "4.00";
    p.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
    p.verAplic = "SP_NFE_PL009_V4";
    p.dhRecbto = rtl::EncodeDateTime(2025, 5, 12, 10, 0, 0, 0);
    p.nProt = "135250000000001";
    p.digVal = "Hwr3X8T6PR7EUzdSHZYeHpn14e4=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
    p.xMsg = xMsg;
    ASSERT_TRUE(p.GerarXML()) << Alertas(p);
    std::string msg;
    EXPECT_TRUE(ValidoPeloSchema(p.Gerador().ArquivoFormatoXML, msg)) << xMsg << msg;
  }
}

// A failed call leaves no earlier file in the output and does not report success.
TEST(ProcNFeTexto, AMissingPartNeverLeavesOldOutputNorSucceeds) {
  struct {
    const char* caso;
    std::string documento, protocolo;
  } casos[] = {
      {"no protocol", kNFe, ""},
      {"no document", "", Protocolo(kChave, "1")},
      {"document without a namespaced NFe", "<NFe><infNFe/></NFe>", Protocolo(kChave, "1")},
  };
  for (const auto& c : casos) {
    TProcNFe p;
    p.Versao = "4.00";
    p.XML_NFe = kNFe;
    p.XML_prot = Protocolo(kChave, "1");
    ASSERT_TRUE(p.GerarXML());
    p.XML_NFe = c.documento;
    p.XML_prot = c.protocolo;
    p.PathNFe = "/nao/existe.xml";
    EXPECT_FALSE(p.GerarXML()) << c.caso;
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "") << c.caso;
  }
}

TEST(ProcNFeTexto, IndentedFrameHasTheDeclarationAndRootOnTheirOwnLines) {
  TProcNFe p;
  p.Versao = "4.00";
  p.Gerador().Opcoes.IdentarXML = true;
  p.XML_NFe = kNFe;
  p.XML_prot = "<protNFe/>";
  ASSERT_TRUE(p.GerarXML());
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc versao=\"4.00\" "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n" +
                kNFe + "<protNFe/></nfeProc>\r\n");
}

class ProcNFeArquivos : public ::testing::Test {
 protected:
  void SetUp() override {
    nfe = (dir / "nfe.xml").string();
    WriteFileBytes(nfe, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + kNFe + "\r\n");
    p.Versao = "4.00";
    p.PathNFe = nfe;
  }
  std::string Arquivo(const std::string& nome, const std::string& conteudo) {
    WriteFileBytes(dir / nome, conteudo);
    return (dir / nome).string();
  }
  TempDir dir;
  std::string nfe;
  TProcNFe p;
};

TEST_F(ProcNFeArquivos, EachMissingFileGivesItsAlert) {
  const std::string falta = (dir / "falta.xml").string();
  struct {
    const char* caso;
    std::string nfe, recibo, situacao;
    const char* alertas;
  } casos[] = {
      {"document and no reply", falta, "", "",
       "TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado.\n"
       "TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado.\n"
       "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado.\n"},
      {"batch reply", nfe, falta, "", "TAG: ID:XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado.\n"},
      {"situation reply", nfe, "", falta, "TAG: ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado.\n"},
  };
  for (const auto& c : casos) {
    TProcNFe proc;
    proc.Versao = "4.00";
    proc.PathNFe = c.nfe;
    proc.PathRetConsReciNFe = c.recibo;
    proc.PathRetConsSitNFe = c.situacao;
    proc.Gerador().ArquivoFormatoXML = "antigo";
    EXPECT_FALSE(proc.GerarXML()) << c.caso;
    EXPECT_EQ(Alertas(proc), c.alertas) << c.caso;
    EXPECT_EQ(proc.Gerador().ArquivoFormatoXML, "") << c.caso;
  }
}

TEST_F(ProcNFeArquivos, BatchReplyGivesOnlyTheGroupOfTheDocumentsKey) {
  const std::string terceiro = Protocolo(kChave, "135240000000003");
  p.PathRetConsReciNFe = Arquivo("recibo.xml", "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>" +
                                                   Protocolo(kOutraChave, "135240000000001") +
                                                   Protocolo(kOutraChave, "135240000000002") + terceiro +
                                                   "</retConsReciNFe>");
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);
  EXPECT_EQ(p.chNFe, kChave);
  EXPECT_EQ(p.nProt, "135240000000003");
  // The group gets the Id it lacked.
  EXPECT_EQ(p.XML_prot, Protocolo(kChave, "135240000000003", "<infProt Id=\"ID135240000000003\">"));
  EXPECT_NE(p.Gerador().ArquivoFormatoXML.find(p.XML_prot + "</nfeProc>"), std::string::npos);
}

// A protocol number set before the call does not take the first group of another document.
TEST_F(ProcNFeArquivos, APresetProtocolNumberNeverAttachesAnotherDocumentsProtocol) {
  p.nProt = "135240000000001";
  p.PathRetConsReciNFe = Arquivo("recibo.xml", "<retConsReciNFe>" + Protocolo(kOutraChave, "135240000000001") +
                                                   Protocolo(kOutraChave, "135240000000002") + "</retConsReciNFe>");
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(p.XML_prot, "");
  EXPECT_EQ(Alertas(p), "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.\n"
                        "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.\n");
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "");
}

TEST_F(ProcNFeArquivos, BatchGroupWithItsIdIsTakenAsItIs) {
  const std::string comId = Protocolo(kChave, "135240000000003", "<infProt Id=\"ID135240000000003\">");
  p.PathRetConsReciNFe = Arquivo("recibo.xml", "<retConsReciNFe>" + comId + "</retConsReciNFe>");
  ASSERT_TRUE(p.GerarXML()) << Alertas(p);
  EXPECT_EQ(p.XML_prot, comId);
}

TEST_F(ProcNFeArquivos, SituationReplyTakesNumberAndTimeFromTheGroupOfTheStatus) {
  const std::string cabeca = std::string("<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic>");
  const std::string prot = std::string("<protNFe versao=\"4.00\"><infProt Id=\"ID111\"><tpAmb>2</tpAmb>"
                                       "<verAplic>SP_2</verAplic><chNFe>") +
                           kChave +
                           "</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto><nProt>111</nProt>"
                           "<digVal>dig=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protNFe>";
  const std::string canc = "<retCancNFe><infCanc Id=\"ID222\"><nProt>222</nProt>"
                           "<dhRecbto>2024-01-16T08:00:00-03:00</dhRecbto></infCanc></retCancNFe>";
  struct {
    const char* caso;
    std::string resposta;
    const char* esperado;
  } casos[] = {
      {"authorised", cabeca + "<cStat>100</cStat><xMotivo>Autorizado o uso</xMotivo><chNFe>" + kChave + "</chNFe>" +
                         prot + "</retConsSitNFe>",
       "<protNFe versao=\"4.00\"><infProt Id=\"ID111\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>"
       "35240112345678000195550010000001231000001234</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto>"
       "<nProt>111</nProt><digVal>dig=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso</xMotivo>"
       "</infProt></protNFe>"},
      {"cancelled with infCanc", cabeca + "<cStat>101</cStat><xMotivo>Cancelada</xMotivo><chNFe>" + kChave +
                                     "</chNFe>" + prot + canc + "</retConsSitNFe>",
       "<protNFe versao=\"4.00\"><infProt Id=\"ID222\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>"
       "35240112345678000195550010000001231000001234</chNFe><dhRecbto>2024-01-16T08:00:00-03:00</dhRecbto>"
       "<nProt>222</nProt><digVal>dig=</digVal><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
       "</infProt></protNFe>"},
      // The later layouts carry the cancellation as an event: the authorisation gives the number.
      {"cancelled by event", cabeca + "<cStat>101</cStat><xMotivo>Cancelada</xMotivo><chNFe>" + kChave +
                                 "</chNFe>" + prot + "<procEventoNFe/></retConsSitNFe>",
       "<protNFe versao=\"4.00\"><infProt Id=\"ID111\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>"
       "35240112345678000195550010000001231000001234</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto>"
       "<nProt>111</nProt><digVal>dig=</digVal><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
       "</infProt></protNFe>"},
      {"with a message", cabeca + "<cStat>100</cStat><xMotivo>Autorizado o uso</xMotivo><chNFe>" + kChave +
                             "</chNFe><cMsg>12</cMsg><xMsg>Aviso</xMsg>" + prot + "</retConsSitNFe>",
       "<protNFe versao=\"4.00\"><infProt Id=\"ID111\"><tpAmb>2</tpAmb><verAplic>SP_1</verAplic><chNFe>"
       "35240112345678000195550010000001231000001234</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto>"
       "<nProt>111</nProt><digVal>dig=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso</xMotivo>"
       "<cMsg>12</cMsg><xMsg>Aviso</xMsg></infProt></protNFe>"},
  };
  for (const auto& c : casos) {
    TProcNFe proc;
    proc.Versao = "4.00";
    proc.PathNFe = nfe;
    proc.PathRetConsSitNFe = Arquivo("sit.xml", c.resposta);
    EXPECT_TRUE(proc.GerarXML()) << c.caso << Alertas(proc);
    EXPECT_EQ(proc.XML_prot, c.esperado) << c.caso;
  }
}

TEST_F(ProcNFeArquivos, SituationReplyOfAnotherDocumentGivesNoProtocol) {
  p.PathRetConsSitNFe = Arquivo("sit.xml", std::string("<retConsSitNFe><cStat>100</cStat><chNFe>") + kOutraChave +
                                               "</chNFe>" + Protocolo(kOutraChave, "1") + "</retConsSitNFe>");
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(p.XML_prot, "");
  EXPECT_EQ(Alertas(p), "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.\n");
}

TEST_F(ProcNFeArquivos, BothReplyPathsReadNeitherAndFail) {
  p.PathRetConsReciNFe = Arquivo("recibo.xml", "<retConsReciNFe>" + Protocolo(kChave, "1") + "</retConsReciNFe>");
  p.PathRetConsSitNFe = p.PathRetConsReciNFe;
  EXPECT_FALSE(p.GerarXML());
  EXPECT_EQ(p.XML_prot, "");
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML, "");
}

TEST_F(ProcNFeArquivos, FieldsMakeTheProtocolWhenNoReplyIsNamed) {
  ZonaDosEstados zona;
  const rtl::TDateTime recebido = rtl::EncodeDateTime(2024, 1, 15, 10, 20, 30, 0);
  struct {
    const char* caso;
    const char* versao;
    const char* nProt;
    const char* verAplic;
    const char* id;
    const char* dhRecbto;
    const char* xMsg;
    const char* mensagem;
  } casos[] = {
      {"digits only", "4.00", "135240000012345", "SP_NFE", "ID135240000012345", "2024-01-15T10:20:30-03:00", "", ""},
      {"already an Id", "4.00", "ID135240000012345", "SP_NFE", "ID135240000012345", "2024-01-15T10:20:30-03:00", "",
       ""},
      {"empty number", "3.10", "", "SP_NFE", "ID", "2024-01-15T10:20:30-03:00", "", ""},
      {"version without zone", "3.00", "1", "SP_NFE", "ID1", "2024-01-15T10:20:30", "", ""},
      {"with a message", "4.00", "1", "SP_NFE", "ID1", "2024-01-15T10:20:30-03:00", "Aviso <1>",
       "<cMsg>0</cMsg><xMsg>Aviso &lt;1&gt;</xMsg>"},
  };
  for (const auto& c : casos) {
    TProcNFe proc;
    proc.PathNFe = nfe;
    proc.Versao = c.versao;
    proc.nProt = c.nProt;
    proc.verAplic = c.verAplic;
    proc.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
    proc.dhRecbto = recebido;
    proc.digVal = "dig=";
    proc.cStat = 100;
    proc.xMotivo = "Autorizado & arquivado";
    proc.xMsg = c.xMsg;
    EXPECT_TRUE(proc.GerarXML()) << c.caso << Alertas(proc);
    EXPECT_EQ(proc.XML_prot, std::string("<protNFe versao=\"") + c.versao + "\"><infProt Id=\"" + c.id +
                                 "\"><tpAmb>1</tpAmb><verAplic>" + c.verAplic + "</verAplic><chNFe>" + kChave +
                                 "</chNFe><dhRecbto>" + c.dhRecbto + "</dhRecbto><nProt>" + c.nProt +
                                 "</nProt><digVal>dig=</digVal><cStat>100</cStat><xMotivo>Autorizado &amp; "
                                 "arquivado</xMotivo>" + c.mensagem + "</infProt></protNFe>")
        << c.caso;
  }
}

TEST(ProcNFeCampos, ZoneOfTheReceiptFollowsTheKeysState) {
  ZonaDosEstados zona;
  const rtl::TDateTime recebido = rtl::EncodeDateTime(2024, 1, 15, 10, 20, 30, 0);
  struct {
    std::string chave;
    const char* verAplic;
    const char* zona;
  } casos[] = {
      {std::string("13") + (kChave + 2), "AM_1", "-04:00"},  // Amazonas
      {std::string("12") + (kChave + 2), "AC_1", "-05:00"},  // Acre
      {std::string("12") + (kChave + 2), "SVRS_1", "-03:00"},  // a shared authoriser
  };
  TempDir dir;
  for (const auto& c : casos) {
    WriteFileBytes(dir / "nfe.xml", "<NFe xmlns=\"x\"><infNFe Id=\"NFe" + c.chave + "\"/></NFe>");
    TProcNFe proc;
    proc.PathNFe = (dir / "nfe.xml").string();
    proc.Versao = "4.00";
    proc.verAplic = c.verAplic;
    proc.dhRecbto = recebido;
    ASSERT_TRUE(proc.GerarXML()) << c.verAplic << Alertas(proc);
    EXPECT_NE(proc.XML_prot.find(std::string("<dhRecbto>2024-01-15T10:20:30") + c.zona + "</dhRecbto>"),
              std::string::npos)
        << c.verAplic << " " << proc.XML_prot;
  }
}

// Copying a document copies the protocol data, never the builder's output or alerts.
TEST(ProcNFeCopia, CopiesTheDataAndKeepsItsOwnGenerator) {
  TNFe a;
  a.procNFe.nProt = "135";
  a.procNFe.Versao = "4.00";
  a.procNFe.Gerador().ArquivoFormatoXML = "saida de a";
  a.procNFe.Gerador().ListaDeAlertas.Add("alerta de a");
  TNFe b(a);
  EXPECT_EQ(b.procNFe.nProt, "135");
  EXPECT_EQ(b.procNFe.Gerador().ArquivoFormatoXML, "");
  EXPECT_NE(&b.procNFe.Gerador(), &a.procNFe.Gerador());
  TNFe c;
  c.procNFe.Gerador().ArquivoFormatoXML = "saida de c";
  c.Assign(a);
  EXPECT_EQ(c.procNFe.Versao, "4.00");
  EXPECT_EQ(c.procNFe.Gerador().ArquivoFormatoXML, "saida de c");
  EXPECT_EQ(c.procNFe.Gerador().ListaDeAlertas.Count(), 0);
}

}  // namespace
}  // namespace orvo::nfe
