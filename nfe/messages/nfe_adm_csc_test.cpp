#include "nfe/messages/nfe_adm_csc.h"

#include <gtest/gtest.h>

#include "nfe/messages/nfe_ret_adm_csc.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfe {
namespace {

using enum TqzdIndOperacao;

TEST(TAdmCSCNFCe, RequestOfEachOperation) {
  const std::string abertura =
      "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>";
  struct {
    const char* caso;
    TqzdIndOperacao indOP;
    int idCsc;
    const char* codigoCsc;
    std::string esperado;
  } casos[] = {
      {"query", ioConsultaCSC, 0, "", abertura + "<indOp>1</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>"},
      {"new code, revocation data ignored", ioNovoCSC, 2, "ABC",
       abertura + "<indOp>2</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>"},
      {"revocation", ioRevogaCSC, 2, "0123456789ABCDEF0123456789ABCDEF0123",
       abertura + "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
                  "<codigoCsc>0123456789ABCDEF0123456789ABCDEF0123</codigoCsc></dadosCsc></admCscNFCe>"},
      {"revocation, seven-digit id", ioRevogaCSC, 1234567, "X",
       abertura + "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>1234567</idCsc>"
                  "<codigoCsc>X</codigoCsc></dadosCsc></admCscNFCe>"},
      {"markup in the code", ioRevogaCSC, 1, "A&B<C",
       abertura + "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
                  "<codigoCsc>A&amp;B&lt;C</codigoCsc></dadosCsc></admCscNFCe>"},
  };
  for (const auto& c : casos) {
    TAdmCSCNFCe adm;
    adm.Versao = "1.00";
    adm.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
    adm.indOP = c.indOP;
    adm.raizCNPJ = "11222333";
    adm.idCsc = c.idCsc;
    adm.codigoCsc = c.codigoCsc;
    EXPECT_EQ(adm.GerarXML(), c.esperado) << c.caso;
  }
}

TEST(TAdmCSCNFCe, FileNameFromTheClock) {
  TAdmCSCNFCe adm;
  adm.Relogio = [] { return rtl::EncodeDateTime(2025, 3, 7, 14, 3, 5, 0); };
  EXPECT_EQ(adm.ObterNomeArquivo(), "20250307140305-ped-csc.xml");
  // Without a clock of its own it takes the program's.
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 12, 31, 23, 59, 58, 0); });
  adm.Relogio = nullptr;
  EXPECT_EQ(adm.ObterNomeArquivo(), "20241231235958-ped-csc.xml");
  rtl::SetLocalClock(anterior);
}

std::string Resposta(const std::string& codigos) {
  return "<retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
         "<indOp>1</indOp><cStat>150</cStat><xMotivo>Consulta realizada</xMotivo>" +
         codigos + "</retAdmCscNFCe>";
}

TEST(TRetAdmCSCNFCe, CodesOfTheReply) {
  TRetAdmCSCNFCe ret;
  ret.XmlRetorno = Resposta(
      "<dadosCsc><idCsc>000001</idCsc><codigoCsc>AAAA1111</codigoCsc></dadosCsc>"
      "<dadosCsc><idCsc>000002</idCsc><codigoCsc>BBBB2222</codigoCsc></dadosCsc>");
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "1.00");
  EXPECT_EQ(ret.tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.indOP, ioConsultaCSC);
  EXPECT_EQ(ret.cStat, 150);
  EXPECT_EQ(ret.xMotivo, "Consulta realizada");
  ASSERT_EQ(ret.dadosCsc.Count(), 2);
  EXPECT_EQ(ret.dadosCsc.Items(0)->idCsc, 1);
  EXPECT_EQ(ret.dadosCsc.Items(0)->codigoCsc, "AAAA1111");
  EXPECT_EQ(ret.dadosCsc.Items(1)->idCsc, 2);
  EXPECT_EQ(ret.dadosCsc.Items(1)->codigoCsc, "BBBB2222");
  EXPECT_THROW(ret.dadosCsc.Items(2), rtl::EListError);

  // A second reply replaces the codes; an empty text leaves them.
  ret.XmlRetorno = Resposta("<dadosCsc><idCsc>000003</idCsc><codigoCsc>CCCC3333</codigoCsc></dadosCsc>");
  ASSERT_TRUE(ret.LerXml());
  ASSERT_EQ(ret.dadosCsc.Count(), 1);
  EXPECT_EQ(ret.dadosCsc.Items(0)->idCsc, 3);
  ret.XmlRetorno = "";
  EXPECT_FALSE(ret.LerXml());
  EXPECT_EQ(ret.dadosCsc.Count(), 1);
  ret.XmlRetorno = "<retAdmCscNFCe><cStat>";
  EXPECT_FALSE(ret.LerXml());
}

}  // namespace
}  // namespace orvo::nfe
