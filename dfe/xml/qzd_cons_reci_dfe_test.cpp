#include "dfe/xml/qzd_cons_reci_dfe.h"

#include <gtest/gtest.h>
#include "dfe/xml/leitura_de_resposta.h"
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
std::string retorno(int cStat, const std::string& protocolos) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><nRec>351000123456789</nRec><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><cMsg>7</cMsg>"
         "<xMsg>aviso</xMsg>" + protocolos + "</retConsReciNFe>";
}
}  // namespace

TEST(TRetConsReciDFe, ReadsOneProtocolPerDocumentInOrder) {
  const std::string a = protocolo("35240511222333000181550010000000011000000010", "135240000000001", 100);
  const std::string b = protocolo("35240511222333000181550010000000021000000020", "135240000000002", 110);
  TRetConsReciDFe ret("NFe");
  ret.Leitor.Arquivo = retorno(104, a + b);
  ASSERT_TRUE(ret.LerXML());
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.nRec, "351000123456789");
  EXPECT_EQ(ret.cStat, 104);
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(ret.cMsg, 7);
  EXPECT_EQ(ret.xMsg, "aviso");
  ASSERT_EQ(ret.ProtDFe().Count(), 2);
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
}

// A protocol names the document it decides by its key: one without its infProt group, or whose key
// is no key (short, long, not all digits, empty), makes the reply one that does not read, naming
// the field, never a protocol of no document.
TEST(TRetConsReciDFe, AProtocolWithoutAKeyIsAReplyThatDoesNotRead) {
  const std::string bom = protocolo("35240511222333000181550010000000011000000010", "135240000000001", 100);
  const struct {
    std::string protocolo;
    const char* causa;
  } casos[] = {
      {"<protNFe versao=\"4.00\"><semInfProt/></protNFe>", "Campo <protNFe/infProt> com conteúdo inválido: \"\""},
      {protocolo("3524051122233300018155001000000001100000001", "1", 100),
       "Campo <infProt/chNFe> com conteúdo inválido: \"3524051122233300018155001000000001100000001\""},
      {protocolo("352405112223330001815500100000000110000000100", "1", 100),
       "Campo <infProt/chNFe> com conteúdo inválido: \"352405112223330001815500100000000110000000100\""},
      {protocolo("3524051122233300018155001000000001100000001X", "1", 100),
       "Campo <infProt/chNFe> com conteúdo inválido: \"3524051122233300018155001000000001100000001X\""},
      {protocolo("", "1", 100), "Campo <infProt/chNFe> com conteúdo inválido: \"\""},
  };
  for (const auto& c : casos) {
    TRetConsReciDFe ret("NFe");
    ret.Leitor.Arquivo = retorno(104, bom + c.protocolo);
    EXPECT_FALSE(ret.LerXML()) << c.protocolo;
    EXPECT_EQ(orvo::dfe::resposta::CausaDaFalha(), c.causa) << c.protocolo;
  }
}

TEST(TRetConsReciDFe, BatchInProcessingAndMissingGroup) {
  TRetConsReciDFe emProcesso("NFe");
  emProcesso.Leitor.Arquivo = retorno(105, protocolo("1", "2", 100));
  ASSERT_TRUE(emProcesso.LerXML());
  EXPECT_EQ(emProcesso.cStat, 105);
  EXPECT_EQ(emProcesso.ProtDFe().Count(), 0);

  TRetConsReciDFe outro("CTe");
  outro.Leitor.Arquivo = retorno(104, "");
  EXPECT_FALSE(outro.LerXML());
  EXPECT_EQ(outro.cStat, 0);
}
