// cte/messages/cte_inut_test.cpp — the CT-e voiding request and its answer: the Id, the year,
// the findings, the older signature element against the facade's, and stored requests and
// processed voidings read back.
#include "cte/messages/cte_inut.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/messages/cte_evento_test_support.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace teste;

void Preencher(TinutCTe& i) {
  i.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  i.cUF = 35;
  i.ano = 2025;
  i.CNPJ = "11.222.333/0001-81";
  i.modelo = 57;
  i.serie = 1;
  i.nCTIni = 10;
  i.nCTFin = 20;
  i.xJust = "Numeracao pulada por falha\nno sistema & afins";
  i.Versao = "4.00";
}

TEST(InutCTe, RequestIdYearAndReason) {
  TinutCTe i;
  Preencher(i);
  EXPECT_TRUE(i.GerarXML()) << i.Gerador.ListaDeAlertas.Text();
  EXPECT_EQ(i.ID, "ID351122233300018157001000000010000000020");
  EXPECT_EQ(i.ID.size(), 41u);
  EXPECT_EQ(i.ano, 25);
  const std::string& xml = i.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(xml, "<inutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
                 "<infInut Id=\"ID351122233300018157001000000010000000020\"><tpAmb>2</tpAmb>"
                 "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>25</ano><CNPJ>11222333000181</CNPJ><mod>57</mod>"
                 "<serie>1</serie><nCTIni>10</nCTIni><nCTFin>20</nCTFin>"
                 "<xJust>Numeracao pulada por falha;no sistema &amp; afins</xJust></infInut></inutCTe>");
  i.ano = 24;
  i.GerarXML();
  EXPECT_EQ(i.ano, 24);
}

TEST(InutCTe, FindingsAreAlertsAndTheRequestIsWritten) {
  TinutCTe i;
  Preencher(i);
  i.nCTIni = 10;
  i.nCTFin = 5;
  EXPECT_FALSE(i.GerarXML());
  EXPECT_NE(i.Gerador.ListaDeAlertas.Text().find("O numero final não pode ser menor que o inicial"),
            std::string::npos)
      << i.Gerador.ListaDeAlertas.Text();
  EXPECT_NE(i.Gerador.ArquivoFormatoXML.find("<nCTFin>5</nCTFin>"), std::string::npos);
  Preencher(i);
  i.cUF = 99;
  i.CNPJ = "11222333000180";
  EXPECT_FALSE(i.GerarXML());
  EXPECT_NE(i.Gerador.ListaDeAlertas.Text().find("cUF(Código IBGE da UF) - Conteúdo inválido"), std::string::npos)
      << i.Gerador.ListaDeAlertas.Text();
  EXPECT_NE(i.Gerador.ListaDeAlertas.Text().find("CNPJ(CNPJ(MF)) - Conteúdo inválido"), std::string::npos);
  i.CNPJ = "123";
  EXPECT_FALSE(i.GerarXML());
  EXPECT_NE(i.Gerador.ListaDeAlertas.Text().find("ID de inutilização inválido"), std::string::npos);
}

// Signed by the facade and read back, the request writes the same text with its own older
// signature element; xmlsec1 accepts it.
TEST(InutCTe, OlderSignatureMatchesTheFacades) {
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  TinutCTe i;
  Preencher(i);
  ASSERT_TRUE(i.GerarXML());
  const std::string assinado = ssl.Assinar(i.Gerador.ArquivoFormatoXML, "inutCTe", "infInut");
  TinutCTe lido;
  EXPECT_TRUE(lido.LerXMLFromString(assinado));
  EXPECT_EQ(lido.signature.URI, "#" + i.ID);
  i.signature.Assign(lido.signature);
  EXPECT_TRUE(i.GerarXML()) << i.Gerador.ListaDeAlertas.Text();
  // The same element, whichever way each writes its empty elements.
  const auto elemento = [](const std::string& xml) {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    return doc.Root()->Childrens().FindAnyNs("Signature")->OuterXml();
  };
  EXPECT_EQ(elemento(i.Gerador.ArquivoFormatoXML), elemento(assinado));
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "inut.xml", i.Gerador.ArquivoFormatoXML);
  const auto xmlsec = dfe::teste::VerificarAssinaturaComXmlsec(dir / "inut.xml", kNamespaceCTe, "infInut");
  EXPECT_EQ(xmlsec.status, 0) << xmlsec.output;
}

const char* kRetorno =
    "<retInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infInut Id=\"ID135250000055555\">"
    "<tpAmb>2</tpAmb><verAplic>SP-CTe-2025</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado"
    "</xMotivo><cUF>35</cUF><ano>25</ano><CNPJ>11222333000181</CNPJ><mod>57</mod><serie>1</serie>"
    "<nCTIni>10</nCTIni><nCTFin>20</nCTFin><dhRecbto>2025-03-07T11:00:00-03:00</dhRecbto>"
    "<nProt>135250000055555</nProt></infInut></retInutCTe>";

TEST(InutCTe, ProcessedVoidingFillsRequestAndAnswer) {
  TinutCTe pedido;
  Preencher(pedido);
  pedido.GerarXML();
  const std::string proc = "<procInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" +
                           pedido.Gerador.ArquivoFormatoXML + kRetorno + "</procInutCTe>";
  TinutCTe i;
  ASSERT_TRUE(i.LerXMLFromString(proc));
  EXPECT_EQ(i.ID, "ID351122233300018157001000000010000000020");
  EXPECT_EQ(i.Versao, "");  // carried by inutCTe only
  EXPECT_EQ(i.cUF, 35);
  EXPECT_EQ(i.CNPJ, "11222333000181");
  EXPECT_EQ(i.nCTFin, 20);
  EXPECT_EQ(i.xJust, "Numeracao pulada por falha;no sistema & afins");
  const TRetInutCTe& r = i.RetInutCTe;
  EXPECT_EQ(r.Id, "ID351122233300018157001000000010000000020");
  EXPECT_EQ(r.cStat, 102);
  EXPECT_EQ(r.nProt, "135250000055555");
  EXPECT_EQ(r.dhRecbto, rtl::EncodeDateTime(2025, 3, 7, 11, 0, 0, 0));
  EXPECT_EQ(r.Modelo, 57);
  EXPECT_EQ(r.nCTIni, 10);
  EXPECT_EQ(r.xJust, "Numeracao pulada por falha;no sistema & afins");
}

TEST(InutCTe, ARequestAloneAndARejectedAnswer) {
  TinutCTe pedido;
  Preencher(pedido);
  pedido.GerarXML();
  TinutCTe i;
  ASSERT_TRUE(i.LerXMLFromString(pedido.Gerador.ArquivoFormatoXML));
  EXPECT_EQ(i.RetInutCTe.cStat, 0);
  EXPECT_EQ(i.RetInutCTe.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(i.RetInutCTe.cUF, 35);
  EXPECT_EQ(i.RetInutCTe.xJust, "Numeracao pulada por falha;no sistema & afins");

  std::string rejeitado = kRetorno;
  rejeitado.replace(rejeitado.find("<cStat>102"), 10, "<cStat>241");
  TRetInutCTe r;
  r.Leitor.Arquivo = rejeitado;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.cStat, 241);
  EXPECT_EQ(r.ano, 0);
  EXPECT_EQ(r.nProt, "");
  EXPECT_EQ(r.nCTFin, 0);
  TRetInutCTe nada;
  nada.Leitor.Arquivo = "<outro/>";
  EXPECT_FALSE(nada.LerXml());
}

}  // namespace
}  // namespace orvo::cte
