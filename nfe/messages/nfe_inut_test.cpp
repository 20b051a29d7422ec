#include "nfe/messages/nfe_inut.h"

#include <gtest/gtest.h>

#include "nfe/messages/mensagens_test_support.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfe {
namespace {

constexpr const char* kCNPJ = "11222333000181";  // the test PKI's company

void Preencher(TinutNFe& inut, int cUF = 35, int ano = 2024, const std::string& documento = "11.222.333/0001-81") {
  inut.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  inut.cUF = cUF;
  inut.ano = ano;
  inut.CNPJ = documento;
  inut.modelo = 55;
  inut.serie = 1;
  inut.nNFIni = 10;
  inut.nNFFin = 20;
  inut.xJust = "Numeracao pulada por falha no sistema";
  inut.Versao = "4.00";
}

TEST(TinutNFe, IdentifierYearAndDocumentElement) {
  struct {
    const char* caso;
    int cUF;
    int ano;
    const char* documento;
    const char* id;
    const char* elemento;
    int anoFinal;
  } casos[] = {
      {"CNPJ, four-digit year", 35, 2024, "11.222.333/0001-81", "ID35241122233300018155001000000010000000020",
       "<CNPJ>11222333000181</CNPJ>", 24},
      {"CNPJ, two-digit year", 35, 24, kCNPJ, "ID35241122233300018155001000000010000000020",
       "<CNPJ>11222333000181</CNPJ>", 24},
      {"CPF in Mato Grosso", 51, 2024, "111.444.777-35", "ID51240001114447773555001000000010000000020",
       "<CPF>11144477735</CPF>", 24},
      {"CPF elsewhere", 35, 2024, "11144477735", "ID35241114447773555001000000010000000020",
       "<CNPJ>11144477735</CNPJ>", 24},
  };
  for (const auto& c : casos) {
    TinutNFe inut;
    Preencher(inut, c.cUF, c.ano, c.documento);
    const std::string xml = inut.GerarXML();
    EXPECT_EQ(inut.ID, c.id) << c.caso;
    EXPECT_EQ(inut.ano, c.anoFinal) << c.caso;
    EXPECT_NE(xml.find(std::string("<ano>") + std::to_string(c.anoFinal) + "</ano>" + c.elemento), std::string::npos)
        << c.caso << "\n" << xml;
    // A second call gives the same identifier and message.
    EXPECT_EQ(inut.GerarXML(), xml) << c.caso;
    EXPECT_EQ(inut.ID, c.id) << c.caso;
  }
}

TEST(TinutNFe, RequestBytesAndFileName) {
  TinutNFe inut;
  Preencher(inut);
  EXPECT_EQ(inut.GerarXML(),
            "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<infInut Id=\"ID35241122233300018155001000000010000000020\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
            "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
            "<nNFIni>10</nNFIni><nNFFin>20</nNFFin><xJust>Numeracao pulada por falha no sistema</xJust>"
            "</infInut></inutNFe>");
  EXPECT_EQ(inut.ObterNomeArquivo(), "35241122233300018155001000000010000000020-ped-inu.xml");
}

class InutilizacaoAssinada : public ::testing::Test {
 protected:
  void SetUp() override {
    teste::PrepararAssinaturaDeTeste(ssl);
  }
  std::string Assinar(TinutNFe& inut) { return ssl.Assinar(inut.GerarXML(), "inutNFe", "infInut"); }
  std::string VerificarComXmlsec(const std::string& xml) {
    testing::WriteFileBytes(dir.path() / "inut.xml", xml);
    const auto r = teste::VerificarAssinaturaComXmlsec(dir.path() / "inut.xml", "infInut");
    return r.status == 0 ? "" : r.output;
  }

  dfe::TDFeSSL ssl;
  testing::TempDir dir;
};

// The signed request passes the layout's schema and both signature checks, also when the
// justification carries the characters that mark up XML.
TEST_F(InutilizacaoAssinada, SignedRequestIsValid) {
  for (const char* xJust : {"Numeracao pulada por falha no sistema", "Falha & perda de notas <serie 1> \"A\" 'B'"}) {
    TinutNFe inut;
    Preencher(inut);
    inut.xJust = xJust;
    const std::string assinado = Assinar(inut);
    EXPECT_EQ(teste::ErrosDoSchema(assinado, "inutNFe_v4.00.xsd"), "") << assinado;
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infInut")) << msg;
    EXPECT_EQ(VerificarComXmlsec(assinado), "") << assinado;
    // Read back, the justification is the text given.
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXMLFromString(assinado));
    EXPECT_EQ(lido.xJust, xJust);
  }
}

TEST_F(InutilizacaoAssinada, CpfOfMatoGrossoIsValidForItsLayout) {
  TinutNFe inut;
  Preencher(inut, 51, 2025, "11144477735");
  const std::string assinado = Assinar(inut);
  EXPECT_EQ(teste::ErrosDoSchema(assinado, "MT_inutNFe_v4.00.xsd"), "") << assinado;
}

// A stored request written again with its signature values gives the signed text back.
TEST_F(InutilizacaoAssinada, StoredSignatureIsWrittenBack) {
  TinutNFe inut;
  Preencher(inut);
  const std::string assinado = Assinar(inut);
  TinutNFe lido;
  ASSERT_TRUE(lido.LerXMLFromString(assinado));
  EXPECT_EQ(lido.signature.URI, "#ID35241122233300018155001000000010000000020");
  lido.Versao = "4.00";  // a bare request does not carry it into the object
  const std::string reescrito = lido.GerarXML();
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(reescrito, msg, "infInut")) << msg << "\n" << reescrito;
  EXPECT_EQ(teste::ErrosDoSchema(reescrito, "inutNFe_v4.00.xsd"), "") << reescrito;
}

std::string RespostaInut(bool comId) {
  return std::string("<retInutNFe versao=\"4.00\"><infInut") +
         (comId ? " Id=\"ID352500000000000000\"" : "") +
         "><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>102</cStat>"
         "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
         "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin>"
         "<dhRecbto>2025-02-10T14:31:01-03:00</dhRecbto><nProt>135250000000099</nProt></infInut></retInutNFe>";
}

TEST_F(InutilizacaoAssinada, ProcessedVoidingIsReadWhole) {
  TinutNFe inut;
  Preencher(inut);
  std::string assinado = Assinar(inut);
  if (assinado.rfind("<?xml", 0) == 0) assinado.erase(0, assinado.find("?>") + 2);
  // The layout's schema names the root with a capital letter; both names are read.
  for (const std::string raiz : {"procInutNFe", "ProcInutNFe"}) {
    const std::string proc = "<" + raiz + " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + assinado +
                             RespostaInut(false) + "</" + raiz + ">";
    if (raiz == "ProcInutNFe") {
      EXPECT_EQ(teste::ErrosDoSchema(proc, "procInutNFe_v4.00.xsd"), "") << proc;
    }

    TinutNFe lido;
    ASSERT_TRUE(lido.LerXMLFromString(proc)) << raiz;
    EXPECT_EQ(lido.XML, proc);
    EXPECT_EQ(lido.Versao, "4.00") << raiz;
    EXPECT_EQ(lido.ID, "ID35241122233300018155001000000010000000020") << raiz;
    EXPECT_EQ(lido.tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
    EXPECT_EQ(lido.cUF, 35);
    EXPECT_EQ(lido.ano, 24);
    EXPECT_EQ(lido.CNPJ, kCNPJ);
    EXPECT_EQ(lido.modelo, 55);
    EXPECT_EQ(lido.serie, 1);
    EXPECT_EQ(lido.nNFIni, 10);
    EXPECT_EQ(lido.nNFFin, 20);
    EXPECT_FALSE(lido.signature.SignatureValue.empty()) << raiz;
    EXPECT_FALSE(lido.signature.X509Certificate.empty());
    EXPECT_EQ(lido.RetInutNFe.cStat, 102) << raiz;
    EXPECT_EQ(lido.RetInutNFe.nProt, "135250000000099");
    EXPECT_EQ(lido.RetInutNFe.verAplic, "SP_NFE_PL009_V4");
    EXPECT_EQ(lido.RetInutNFe.dhRecbto, rtl::EncodeDateTime(2025, 2, 10, 14, 31, 1, 0));
    EXPECT_EQ(lido.RetInutNFe.nNFFin, 20);
    // The answer carries no justification: the request's stands.
    EXPECT_EQ(lido.RetInutNFe.xJust, "Numeracao pulada por falha no sistema");
    EXPECT_EQ(lido.RetInutNFe.versao, "");
  }
}

TEST(TinutNFeLeitura, BareRequestAndFile) {
  TinutNFe inut;
  Preencher(inut);
  const std::string xml = inut.GerarXML();

  TinutNFe lido;
  lido.Versao = "antes";
  ASSERT_TRUE(lido.LerXMLFromString(xml));
  EXPECT_EQ(lido.Versao, "antes");  // only a processed voiding carries it
  EXPECT_EQ(lido.ID, inut.ID);
  EXPECT_EQ(lido.RetInutNFe.Id, inut.ID);
  EXPECT_EQ(lido.RetInutNFe.cStat, 0);
  EXPECT_EQ(lido.RetInutNFe.nProt, "");
  EXPECT_EQ(lido.RetInutNFe.CNPJ, kCNPJ);
  EXPECT_EQ(lido.RetInutNFe.xJust, inut.xJust);
  EXPECT_EQ(lido.signature.URI, "");

  testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "inu.xml", xml);
  TinutNFe doArquivo;
  ASSERT_TRUE(doArquivo.LerXML((dir.path() / "inu.xml").string()));
  EXPECT_EQ(doArquivo.nNFFin, 20);
  EXPECT_THROW(doArquivo.LerXML((dir.path() / "nao-existe.xml").string()), rtl::EFOpenError);

  TinutNFe invalido;
  EXPECT_FALSE(invalido.LerXMLFromString("<inutNFe><infInut>"));
  EXPECT_FALSE(invalido.LerXMLFromString(""));
}

TEST(TRetInutNFe, Reply) {
  TRetInutNFe ret;
  ret.XmlRetorno = RespostaInut(true);
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.Id, "ID352500000000000000");
  EXPECT_EQ(ret.cStat, 102);
  EXPECT_EQ(ret.xMotivo, "Inutilizacao de numero homologado");
  EXPECT_EQ(ret.ano, 24);
  EXPECT_EQ(ret.Modelo, 55);
  EXPECT_EQ(ret.Serie, 1);
  EXPECT_EQ(ret.nNFIni, 10);
  EXPECT_EQ(ret.nProt, "135250000000099");

  TRetInutNFe soVersao;
  soVersao.XmlRetorno = "<retInutNFe versao=\"4.00\"><outro/></retInutNFe>";
  EXPECT_TRUE(soVersao.LerXml());
  EXPECT_EQ(soVersao.versao, "4.00");
  EXPECT_EQ(soVersao.cStat, 0);

  TRetInutNFe vazio;
  EXPECT_FALSE(vazio.LerXml());
}

}  // namespace
}  // namespace orvo::nfe
