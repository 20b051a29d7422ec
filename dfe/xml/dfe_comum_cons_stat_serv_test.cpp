#include "dfe/xml/dfe_comum_cons_stat_serv.h"

#include <gtest/gtest.h>
#include "dfe/xml/dfe_comum_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_cad.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/dfe_comum_ret_envio.h"
#include "platform/rtl/date_time.h"

using namespace orvo::dfe;
namespace rtl = orvo::rtl;

namespace {
constexpr const char* kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
}

TEST(TConsStatServ, WritesTheRequestText) {
  TConsStatServ nfe("4.00", kNs, "", true);
  nfe.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  nfe.cUF = 35;
  EXPECT_EQ(nfe.GerarXML(),
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");

  TConsStatServ cte("3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "Cte", false);
  cte.cUF = 35;
  EXPECT_EQ(cte.GerarXML(),
            "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><tpAmb>1</tpAmb>"
            "<xServ>STATUS</xServ></consStatServCte>");
  const std::string nome = nfe.ObterNomeArquivo();
  EXPECT_EQ(nome.size(), 14 + std::string("-ped-sta.xml").size());
  EXPECT_EQ(nome.substr(14), "-ped-sta.xml");
}

TEST(TRetConsStatServ, ReadsTheReplyAndFailsSoftly) {
  TRetConsStatServ ret;
  ret.XmlRetorno =
      "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo>"
      "<cUF>35</cUF><dhRecbto>2024-03-05T10:20:30-03:00</dhRecbto><tMed>1</tMed>"
      "<dhRetorno>2024-03-06T08:00:00-03:00</dhRetorno><xObs>obs</xObs></retConsStatServ>";
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(ret.cStat, 107);
  EXPECT_EQ(ret.xMotivo, "Serviço em Operação");
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", ret.dhRecbto), "2024-03-05 10:20:30");
  EXPECT_EQ(ret.tMed, 1);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", ret.dhRetorno), "2024-03-06");
  EXPECT_EQ(ret.xObs, "obs");

  // Without tpAmb the read fails, though the version before it is already taken.
  TRetConsStatServ sem;
  sem.XmlRetorno = "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>";
  EXPECT_FALSE(sem.LerXml());
  EXPECT_EQ(sem.versao, "4.00");
  EXPECT_EQ(sem.cStat, 0);

  for (const char* ruim : {"", "<retConsStatServ><tpAmb>1</tpAmb>", "não é xml"}) {
    TRetConsStatServ r;
    r.XmlRetorno = ruim;
    EXPECT_FALSE(r.LerXml()) << ruim;
  }
}

TEST(TConsCad, WritesOneIdentifier) {
  struct {
    const char *ie, *cnpj, *cpf, *esperado;
  } casos[] = {
      {"123", "11222333000181", "", "<IE>123</IE>"},
      {"", "11222333000181", "12345678909", "<CNPJ>11222333000181</CNPJ>"},
      {"", "", "12345678909", "<CPF>12345678909</CPF>"},
      {"", "", "", "<CPF></CPF>"},
  };
  for (const auto& c : casos) {
    TConsCad cad;
    cad.UF = "SP";
    cad.Versao = "2.00";
    cad.IE = c.ie;
    cad.CNPJ = c.cnpj;
    cad.CPF = c.cpf;
    EXPECT_EQ(cad.GerarXML(),
              std::string("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                          "<xServ>CONS-CAD</xServ><UF>SP</UF>") +
                  c.esperado + "</infCons></ConsCad>")
        << c.esperado;
  }
}

TEST(TRetConsCad, ReadsHeaderAndRecordsWithTheirZeros) {
  TRetConsCad ret;
  ret.InfCad().New()->xNome = "antigo";
  ret.XmlRetorno =
      "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
      "<verAplic>SP-2</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>"
      "<UF>SP</UF><CNPJ>1222333000181</CNPJ><dhCons>2024-01-02T03:04:05-03:00</dhCons><cUF>35</cUF>"
      "<infCad><IE>111222333444</IE><CNPJ>1222333000181</CNPJ><UF>SP</UF><cSit>1</cSit>"
      "<indCredNFe>3</indCredNFe><indCredCTe>4</indCredCTe><xNome>LOJA &amp; CIA</xNome><CNAE>4711302</CNAE>"
      "<dIniAtiv>2001-02-03</dIniAtiv><ender><xLgr>RUA A</xLgr><nro>10</nro><cMun>3550308</cMun>"
      "<xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender></infCad>"
      "<infCad><CPF>12345678909</CPF><xNome>PRODUTOR</xNome></infCad>"
      "<infCad><CPF>345678909</CPF></infCad></infCons></retConsCad>";
  ASSERT_TRUE(ret.LerXML());
  EXPECT_EQ(ret.versao, "2.00");
  EXPECT_EQ(ret.cStat, 111);
  EXPECT_EQ(ret.CNPJ, "01222333000181");
  EXPECT_EQ(ret.CPF, "");
  EXPECT_EQ(ret.cUF, 35);
  ASSERT_EQ(ret.InfCad().Count(), 3);
  const TInfCadCollectionItem& a = *ret.InfCad().GetItem(0);
  EXPECT_EQ(a.CNPJ, "01222333000181");
  EXPECT_EQ(a.xNome, "LOJA & CIA");
  EXPECT_EQ(a.indCredCTe, 4);
  EXPECT_EQ(a.CNAE, 4711302);
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", a.dIniAtiv), "03/02/2001");
  EXPECT_EQ(a.cMun, 3550308);
  EXPECT_EQ(a.CEP, "01001000");
  EXPECT_EQ(ret.InfCad().GetItem(1)->CPF, "12345678909");
  EXPECT_EQ(ret.InfCad().GetItem(2)->CPF, "00345678909");
  EXPECT_ANY_THROW(ret.InfCad().GetItem(3));

  TRetConsCad copia;
  copia.SetInfCad(ret.InfCad());
  ASSERT_EQ(copia.InfCad().Count(), 3);
  EXPECT_NE(copia.InfCad().GetItem(0), ret.InfCad().GetItem(0));
  EXPECT_EQ(copia.InfCad().GetItem(1)->xNome, "PRODUTOR");
}

TEST(TretEnvDFe, ReadsTheReceiptWhenThereIsOne) {
  TretEnvDFe ret;
  ret.XmlRetorno =
      "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
      "<infRec><nRec>351000000012345</nRec><dhRecbto>2024-01-02T03:04:05-03:00</dhRecbto><tMed>2</tMed>"
      "</infRec></retEnviNFe>";
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 103);
  EXPECT_EQ(ret.infRec.nRec, "351000000012345");
  EXPECT_EQ(ret.infRec.tMed, 2);

  // The NF-e layout puts the reception time beside infRec.
  TretEnvDFe nfe;
  nfe.XmlRetorno =
      "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
      "<dhRecbto>2024-01-02T03:04:05-03:00</dhRecbto><infRec><nRec>351000000012345</nRec><tMed>2</tMed>"
      "</infRec></retEnviNFe>";
  ASSERT_TRUE(nfe.LerXml());
  EXPECT_EQ(nfe.infRec.dhRecbto, ret.infRec.dhRecbto);
  EXPECT_NE(nfe.infRec.dhRecbto, 0);

  TretEnvDFe sem;
  sem.infRec.nRec = "anterior";
  sem.XmlRetorno = "<retEnviNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>225</cStat></retEnviNFe>";
  ASSERT_TRUE(sem.LerXml());
  EXPECT_EQ(sem.cStat, 225);
  EXPECT_EQ(sem.infRec.nRec, "anterior");

  TretEnvDFe ruim;
  ruim.XmlRetorno = "<retEnviNFe versao=\"4.00\"><tpAmb>3</tpAmb></retEnviNFe>";
  EXPECT_FALSE(ruim.LerXml());
  EXPECT_EQ(ruim.versao, "4.00");
}
