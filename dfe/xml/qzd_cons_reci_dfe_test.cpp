#include "dfe/xml/qzd_cons_reci_dfe.h"

#include <gtest/gtest.h>
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "platform/rtl/date_time.h"

using namespace orvo::dfe;
namespace rtl = orvo::rtl;

TEST(TConsReciDFe, WritesTheQueryAndFlagsABadReceipt) {
  TConsReciDFe cons("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "NFe");
  cons.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  cons.nRec = "351000123456789";
  EXPECT_TRUE(cons.GerarXML());
  EXPECT_EQ(cons.Gerador.ArquivoFormatoXML,
            "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<nRec>351000123456789</nRec></consReciNFe>");
  EXPECT_EQ(cons.ObterNomeArquivo(), "351000123456789-ped-rec.xml");

  for (const char* recibo : {"35100012345678", "35100012345678X"}) {
    TConsReciDFe ruim("4.00", "xmlns=\"x\"", "NFe");
    ruim.nRec = recibo;
    EXPECT_FALSE(ruim.GerarXML()) << recibo;
  }
}

namespace {
std::string protocolo(const std::string& chave, const std::string& nProt, int cStat) {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
         "<chNFe>" + chave + "</chNFe><dhRecbto>2024-05-06T07:08:09-03:00</dhRecbto><nProt>" + nProt +
         "</nProt><digVal>abc=</digVal><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}
std::string resposta(int cStat, const std::string& protocolos) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><nRec>351000123456789</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><cMsg>7</cMsg>"
         "<xMsg>aviso</xMsg>" + protocolos + "</retConsReciNFe>";
}
}  // namespace

TEST(TRetConsReciDFe, ReadsOneProtocolPerDocumentInOrder) {
  const std::string a = protocolo("35240511222333000181550010000000011000000010", "135240000000001", 100);
  const std::string b = protocolo("35240511222333000181550010000000021000000020", "135240000000002", 110);
  const std::string c = "<protNFe versao=\"4.00\"><semInfProt/></protNFe>";
  TRetConsReciDFe ret("NFe");
  ret.Leitor.Arquivo = resposta(104, a + b + c);
  ASSERT_TRUE(ret.LerXML());
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.nRec, "351000123456789");
  EXPECT_EQ(ret.cStat, 104);
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(ret.cMsg, 7);
  EXPECT_EQ(ret.xMsg, "aviso");
  ASSERT_EQ(ret.ProtDFe().Count(), 3);
  const TProtDFeCollectionItem& p1 = *ret.ProtDFe().Items(0);
  EXPECT_EQ(p1.Id, "ID135240000000001");
  EXPECT_EQ(p1.chDFe, "35240511222333000181550010000000011000000010");
  EXPECT_EQ(p1.nProt, "135240000000001");
  EXPECT_EQ(p1.cStat, 100);
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", p1.dhRecbto), "06/05/2024 07:08:09");
  EXPECT_NE(p1.XMLprotDFe.find("135240000000001"), std::string::npos);
  EXPECT_EQ(p1.XMLprotDFe.find("135240000000002"), std::string::npos);
  EXPECT_EQ(ret.ProtDFe().Items(1)->cStat, 110);
  EXPECT_EQ(ret.ProtDFe().Items(1)->chDFe, "35240511222333000181550010000000021000000020");
  EXPECT_FALSE(ret.ProtDFe().Items(2)->XMLprotDFe.empty());
  EXPECT_EQ(ret.ProtDFe().Items(2)->chDFe, "");
}

TEST(TRetConsReciDFe, BatchInProcessingAndMissingGroup) {
  TRetConsReciDFe emProcesso("NFe");
  emProcesso.Leitor.Arquivo = resposta(105, protocolo("1", "2", 100));
  ASSERT_TRUE(emProcesso.LerXML());
  EXPECT_EQ(emProcesso.cStat, 105);
  EXPECT_EQ(emProcesso.ProtDFe().Count(), 0);

  TRetConsReciDFe outro("CTe");
  outro.Leitor.Arquivo = resposta(104, "");
  EXPECT_FALSE(outro.LerXML());
  EXPECT_EQ(outro.cStat, 0);
}
