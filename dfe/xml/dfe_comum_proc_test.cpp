#include "dfe/xml/dfe_comum_proc.h"

#include <gtest/gtest.h>
#include "foundation/util_datetime.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

using namespace orvo::dfe;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

namespace {
constexpr const char* kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kChave = "35240511222333000181550010000000011000000010";
const std::string kOutraChave = "35240511222333000181550010000000021000000020";
const std::string kNFe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + kChave +
                         "\" versao=\"4.00\"><ide/></infNFe></NFe>";

TProcDFe NovoProc() { return TProcDFe("4.00", kNs, "nfeProc", "NFe"); }

std::string prot(const std::string& chave, const std::string& nProt) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave + "</chNFe><nProt>" + nProt +
         "</nProt><cStat>100</cStat></infProt></protNFe>";
}
}  // namespace

TEST(TProcDFe, JoinsDocumentAndProtocolWithoutTheDeclaration) {
  TProcDFe proc = NovoProc();
  proc.XML_DFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><envio>" + kNFe + "</envio>";
  proc.XML_prot = prot(kChave, "135240000000001");
  EXPECT_EQ(proc.GerarXML(), "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + kNFe +
                                 prot(kChave, "135240000000001") + "</nfeProc>");

  TProcDFe semProt = NovoProc();
  semProt.XML_DFe = kNFe;
  semProt.PathDFe = "/nao/existe.xml";  // not read: the document text is there
  EXPECT_EQ(semProt.GerarXML(), "");

  // A document element without its namespace right after the name gives an empty document part.
  TProcDFe semNs = NovoProc();
  semNs.XML_DFe = "<NFe><infNFe/></NFe>";
  semNs.XML_prot = "<protNFe/>";
  EXPECT_EQ(semNs.GerarXML(), "<nfeProc " + std::string(kNs) + " versao=\"4.00\"><NFe xmlns</NFe><protNFe/></nfeProc>");
}

TEST(TProcDFe, ProtocolFromOwnFields) {
  TempDir dir;
  WriteFileBytes(dir / "nfe.xml", kNFe);
  TProcDFe proc = NovoProc();
  proc.PathDFe = (dir / "nfe.xml").string();
  proc.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  proc.verAplic = "SP_NFE";
  proc.dhRecbto = orvo::rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
  proc.nProt = "1352-4000.0000001";
  proc.digVal = "abc=";
  proc.cStat = 100;
  proc.xMotivo = "Autorizado";
  const std::string xml = proc.GerarXML();
  EXPECT_EQ(proc.chDFe, kChave);
  EXPECT_EQ(proc.XML_prot,
            "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic>"
            "<chNFe>" + kChave + "</chNFe><dhRecbto>2024-05-06T07:08:09" + orvo::foundation::TextoDoFusoHorario("SP", proc.dhRecbto) +
            "</dhRecbto><nProt>135240000000001</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo><cMsg>0</cMsg><xMsg></xMsg>"
            "</infProt></protNFe>");
  EXPECT_NE(xml.find(proc.XML_prot + "</nfeProc>"), std::string::npos);
}

TEST(TProcDFe, BatchReceiptAttachesOnlyTheDocumentsOwnProtocol) {
  TempDir dir;
  WriteFileBytes(dir / "nfe.xml", kNFe);
  // The other document's protocol comes first in the reply.
  WriteFileBytes(dir / "rec.xml", "<retConsReciNFe " + std::string(kNs) + " versao=\"4.00\"><cStat>104</cStat>" +
                                      prot(kOutraChave, "135240000000002") + prot(kChave, "135240000000001") +
                                      "</retConsReciNFe>");
  TProcDFe proc = NovoProc();
  proc.PathDFe = (dir / "nfe.xml").string();
  proc.PathRetConsReciDFe = (dir / "rec.xml").string();
  const std::string xml = proc.GerarXML();
  EXPECT_EQ(proc.nProt, "135240000000001");
  EXPECT_NE(proc.XML_prot.find("<infProt Id=\"ID135240000000001\">"), std::string::npos);
  EXPECT_NE(proc.XML_prot.find(kChave), std::string::npos);
  EXPECT_EQ(xml.find("135240000000002"), std::string::npos);

  // A reply without this document's protocol attaches nothing.
  WriteFileBytes(dir / "outro.xml", "<retConsReciNFe><cStat>104</cStat>" + prot(kOutraChave, "135240000000002") +
                                        "</retConsReciNFe>");
  TProcDFe semProt = NovoProc();
  semProt.PathDFe = (dir / "nfe.xml").string();
  semProt.PathRetConsReciDFe = (dir / "outro.xml").string();
  EXPECT_EQ(semProt.GerarXML(), "");
}

TEST(TProcDFe, StatusQueryReplyTakesTheCancellationSection) {
  TempDir dir;
  WriteFileBytes(dir / "nfe.xml", kNFe);
  WriteFileBytes(dir / "sit.xml",
                 "<retConsSitNFe><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
                 "<chNFe>" + kChave + "</chNFe><protNFe><infProt><dhRecbto>2024-01-01T00:00:00-03:00</dhRecbto>"
                 "<nProt>111</nProt></infProt></protNFe><retCancNFe><infCanc><dhRecbto>2024-02-02T10:00:00-03:00"
                 "</dhRecbto><nProt>222</nProt></infCanc></retCancNFe></retConsSitNFe>");
  TProcDFe proc = NovoProc();
  proc.PathDFe = (dir / "nfe.xml").string();
  proc.PathRetConsSitDFe = (dir / "sit.xml").string();
  proc.GerarXML();
  EXPECT_EQ(proc.nProt, "222");
  EXPECT_EQ(proc.XML_prot,
            "<protNFe versao=\"4.00\"><infProt Id=\"ID222\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + kChave +
            "</chNFe><dhRecbto>2024-02-02T10:00:00-03:00</dhRecbto><nProt>222</nProt><digVal></digVal>"
            "<cStat>101</cStat><xMotivo>Cancelada</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt></protNFe>");
}

TEST(TProcDFe, MissingFilesAndKey) {
  TempDir dir;
  WriteFileBytes(dir / "semchave.xml", "<NFe xmlns=\"x\"><infNFe versao=\"4.00\"/></NFe>");
  WriteFileBytes(dir / "nfe.xml", kNFe);
  struct {
    std::string dfe, recibo, esperado;
  } casos[] = {
      {(dir / "nada.xml").string(), "", "Arquivo não encontrado"},
      {(dir / "semchave.xml").string(), "", "Numero da chave da DFe:Nenhum valor informado"},
      {(dir / "nfe.xml").string(), (dir / "nada.xml").string(), "Arquivo não encontrado"},
  };
  for (const auto& c : casos) {
    TProcDFe proc = NovoProc();
    proc.PathDFe = c.dfe;
    proc.PathRetConsReciDFe = c.recibo;
    EXPECT_EQ(ExceptionMessage([&] { proc.GerarXML(); }), c.esperado) << c.dfe;
  }
}
