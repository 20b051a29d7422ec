// A TXT document read into the model, written by the NF-e XML writer, signed with the test
// company's certificate and checked against the official 4.00 schema: no alert, no schema
// error, and the values of the TXT in the XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "legacy_readers/qzd_nfe_rtxt.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/xml/nfe_xml_writer.h"
#include "tests/support/test_support.h"

namespace orvo::legacy_readers {
namespace {

using namespace orvo::nfe;
using rtl::Currency;

// A 4.00 sale of the test company to a consumer known by CPF: two items, a volume with two
// seals, two instalments paid by credit card, additional information. `crt` is the issuer's
// tax regime and `icms1`, `icms2` the ICMS records of the two items.
std::string Nota400(const std::string& crt, const std::string& icms1, const std::string& icms2) {
  const std::vector<std::string> linhas = {
      "NOTAFISCAL|1",
      "A|4.00|NFe35240511222333000181550010000001001123456780|",
      "B|35|12345678|VENDA DE MERCADORIA|55|1|100|2024-05-06T10:20:30-03:00|2024-05-06T11:00:00-03:00|1|1|3550308|1|1|0|2|"
      "1|1|1|0|Orvo 1.0|||",
      "C|EMPRESA DE TESTE LTDA|LOJA TESTE|110042490114||||" + crt + "|",
      "C02|11222333000181|",
      "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|",
      "E|CLIENTE DE TESTE|9||||cliente@example.com|",
      "E03|12345678909|",
      "E05|AVENIDA BRASIL|2000||JARDIM|3550308|SAO PAULO|SP|01002000|1058|BRASIL||",
      "H|1||",
      "I|001|SEM GTIN|CAMISETA|61091000||5102|UN|2.0000|10.0000000000|20.00|SEM GTIN|UN|2.0000|10.0000000000|||||1||||||",
      "M|5.45|",
      "N|",
      icms1,
      "Q|",
      "Q02|01|20.00|1.65|0.33|",
      "S|",
      "S02|01|20.00|7.60|1.52|",
      "H|2||",
      "I|002|SEM GTIN|BONE|65050000||5102|UN|1|30,00|30,00|SEM GTIN|UN|1|30,00|||||1|",
      "N|",
      icms2,
      "Q|",
      "Q04|07|",
      "S|",
      "S04|07|",
      "W|",
      "W02|20.00|3.60|0.00|0.00|0.00|0.00|0.00|0.00|50.00|0.00|0.00|0.00|0.00|0.00|0.00|0.33|1.52|0.00|50.00|5.45|",
      "X|9|",
      "X26|1|CAIXA|ORVO|1|1.500|1.750|",
      "X33|L001|",
      "X33|L002|",
      "Y|",
      "Y02|100|50.00|0.00|50.00|",
      "Y07|001|2024-06-06|25.00|",
      "Y07|002|2024-07-06|25.00|",
      "YA|",
      "YA01|1|03|50.00|",
      "YA04|11222333000181|01|123456|",
      "Z||OBRIGADO PELA PREFERENCIA|",
  };
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\r\n";
  return texto;
}

class TXTNoEsquema : public ::testing::Test {
 protected:
  void SetUp() override { teste::PrepararAssinaturaDeTeste(ssl); }

  // Writes, signs over infNFe, writes again with the signature and validates: the final XML.
  std::string Gerar(TNFe& nfe) {
    TNFeXmlWriter writer(nfe);
    writer.GerarXml();
    std::string alertas;
    for (const auto& a : writer.ListaDeAlertas) alertas += a + "\n";
    EXPECT_EQ(alertas, "");
    dfe::TOrvoXmlDocument assinado;
    assinado.LoadFromXml(ssl.Assinar(writer.Document().Xml(), "NFe", "infNFe"));
    dfe::LerAssinaturaXml(assinado.Root()->Childrens().FindAnyNs("Signature"), nfe.signature);
    writer.GerarXml();
    const std::string xml = writer.Document().Xml();
    std::string msg;
    const auto esquema = testing::SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / "nfe_v4.00.xsd";
    EXPECT_TRUE(ssl.Validar(xml, esquema.string(), msg)) << msg << "\n" << xml;
    return xml;
  }

  dfe::TDFeSSL ssl;
};

TEST_F(TXTNoEsquema, NotesOfBothRegimesValidateAndCarryTheTXTValues) {
  const struct {
    const char* nome;
    std::string crt, icms1, icms2;
    std::vector<std::string> trechos;
  } casos[] = {
      {"regime normal: ICMS00 and a non-taxed item", "3", "N02|0|00|3|20.00|18.00|3.60||", "N06|0|41||",
       {"<CRT>3</CRT>", "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>20.00</vBC><pICMS>18.0000</pICMS>"
        "<vICMS>3.60</vICMS></ICMS00>",
        "<ICMS40><orig>0</orig><CST>41</CST></ICMS40>"}},
      {"Simples Nacional: CSOSN 101 and 102", "1", "N10c|0|101|1,50|0,30|", "N10d|0|102|",
       {"<CRT>1</CRT>", "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>1.5000</pCredSN>"
        "<vCredICMSSN>0.30</vCredICMSSN></ICMSSN101>",
        "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"}},
  };
  const std::vector<std::string> comuns = {
      "<natOp>VENDA DE MERCADORIA</natOp>", "<nNF>100</nNF>", "<dhEmi>2024-05-06T10:20:30",
      "<CNPJ>11222333000181</CNPJ><xNome>EMPRESA DE TESTE LTDA</xNome><xFant>LOJA TESTE</xFant>",
      "<CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone>",
      "<dest><CPF>12345678909</CPF>", "<email>cliente@example.com</email>",
      "<det nItem=\"2\"><prod><cProd>002</cProd>", "<vUnCom>30.0000000000</vUnCom>", "<vTotTrib>5.45</vTotTrib>",
      "<PISAliq><CST>01</CST><vBC>20.00</vBC><pPIS>1.6500</pPIS><vPIS>0.33</vPIS></PISAliq>",
      "<COFINSNT><CST>07</CST></COFINSNT>", "<vProd>50.00</vProd>", "<vNF>50.00</vNF>",
      "<modFrete>9</modFrete>", "<vol><qVol>1</qVol><esp>CAIXA</esp><marca>ORVO</marca><nVol>1</nVol>"
      "<pesoL>1.500</pesoL><pesoB>1.750</pesoB><lacres><nLacre>L001</nLacre></lacres><lacres><nLacre>L002</nLacre>",
      "<fat><nFat>100</nFat><vOrig>50.00</vOrig><vDesc>0.00</vDesc><vLiq>50.00</vLiq></fat>",
      "<dup><nDup>002</nDup><dVenc>2024-07-06</dVenc><vDup>25.00</vDup></dup>",
      "<detPag><indPag>1</indPag><tPag>03</tPag><vPag>50.00</vPag><card><tpIntegra>1</tpIntegra>"
      "<CNPJ>11222333000181</CNPJ><tBand>01</tBand><cAut>123456</cAut></card></detPag>",
      "<infCpl>OBRIGADO PELA PREFERENCIA</infCpl>",
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe;
    TNFeRTXT leitor(nfe);
    leitor.ConteudoArquivo.SetText(Nota400(c.crt, c.icms1, c.icms2));
    ASSERT_TRUE(leitor.LerTxt());
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Transp.Vol[0]->Lacres.Count(), 2);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 2);
    const std::string xml = Gerar(nfe);
    for (const std::string& trecho : comuns) EXPECT_NE(xml.find(trecho), std::string::npos) << trecho;
    for (const std::string& trecho : c.trechos) EXPECT_NE(xml.find(trecho), std::string::npos) << trecho << "\n" << xml;
  }
}

}  // namespace
}  // namespace orvo::legacy_readers
