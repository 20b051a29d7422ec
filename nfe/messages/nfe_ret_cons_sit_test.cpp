#include "nfe/messages/nfe_ret_cons_sit.h"

#include <gtest/gtest.h>

namespace orvo::nfe {
namespace {

using enum TOrvoTipoEvento;

constexpr const char* kChave = "35250311222333000181550010000001231123456786";

std::string Protocolo(const std::string& cStat) {
  return std::string("<protNFe versao=\"4.00\"><infProt Id=\"ID135250000000001\"><tpAmb>2</tpAmb>"
                     "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>") +
         kChave +
         "</chNFe><dhRecbto>2025-03-01T10:20:30-03:00</dhRecbto><nProt>135250000000001</nProt>"
         "<digVal>aGFzaGRvZG9jdW1lbnRvMTIzNDU2Nzg=</digVal><cStat>" +
         cStat + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>7</cMsg><xMsg>Aviso</xMsg></infProt></protNFe>";
}

std::string ProcEvento(const std::string& tpEvento, const std::string& detalhe, const std::string& nProt) {
  return std::string("<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID") + tpEvento +
         kChave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + kChave +
         "</chNFe><dhEvento>2025-03-02T09:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
         "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
         kChave + "</chNFe><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>" + nProt +
         "</nProt></infEvento></retEvento></procEventoNFe>";
}

std::string Resposta(const std::string& cStat, const std::string& grupos) {
  return "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>" +
         cStat + "</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF><dhRecbto>2025-03-07T14:05:09-03:00</dhRecbto>"
                 "<chNFe>" +
         kChave + "</chNFe>" + grupos + "</retConsSitNFe>";
}

TEST(TRetConsSitNFe, AuthorisedWithTwoEvents) {
  TRetConsSitNFe ret("4.00");
  EXPECT_EQ(ret.protNFe.Versao, "4.00");
  ret.retCancNFe.cStat = 101;
  ret.XmlRetorno = Resposta("100", Protocolo("100") +
                                        ProcEvento("110110", "<descEvento>Carta de Correcao</descEvento>"
                                                             "<xCorrecao>Endereco de entrega corrigido</xCorrecao>",
                                                   "135250000000010") +
                                        ProcEvento("110111", "<descEvento>Cancelamento</descEvento>"
                                                             "<nProt>135250000000001</nProt>"
                                                             "<xJust>Pedido cancelado pelo cliente</xJust>",
                                                   "135250000000011"));
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(ret.cStat, 100);
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(ret.chNfe, kChave);
  EXPECT_EQ(ret.dhRecbto, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));

  EXPECT_EQ(ret.XMLprotNFe.rfind("<protNFe", 0), 0u) << ret.XMLprotNFe;
  EXPECT_NE(ret.XMLprotNFe.find("</protNFe>"), std::string::npos);
  EXPECT_EQ(ret.protNFe.chNFe, kChave);
  EXPECT_EQ(ret.protNFe.tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.protNFe.nProt, "135250000000001");
  EXPECT_EQ(ret.protNFe.digVal, "aGFzaGRvZG9jdW1lbnRvMTIzNDU2Nzg=");
  EXPECT_EQ(ret.protNFe.cStat, 100);
  EXPECT_EQ(ret.protNFe.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(ret.protNFe.cMsg, 7);
  EXPECT_EQ(ret.protNFe.xMsg, "Aviso");
  EXPECT_EQ(ret.protNFe.dhRecbto, rtl::EncodeDateTime(2025, 3, 1, 10, 20, 30, 0));
  EXPECT_EQ(ret.retCancNFe.cStat, 0);

  ASSERT_TRUE(ret.procEventoNFe);
  ASSERT_EQ(ret.procEventoNFe->Count(), 2);
  const TRetEventoNFe& cce = ret.procEventoNFe->Items(0)->RetEventoNFe;
  EXPECT_EQ(cce.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, "Endereco de entrega corrigido");
  ASSERT_EQ(cce.retEvento.Count(), 1);
  EXPECT_EQ(cce.retEvento.Items(0)->RetInfEvento.nProt, "135250000000010");
  EXPECT_EQ(cce.XmlRetorno.rfind("<procEventoNFe", 0), 0u);
  EXPECT_EQ(cce.XML, cce.XmlRetorno);
  const TRetEventoNFe& canc = ret.procEventoNFe->Items(1)->RetEventoNFe;
  EXPECT_EQ(canc.InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(canc.InfEvento.detEvento.xJust, "Pedido cancelado pelo cliente");
  EXPECT_EQ(canc.retEvento.Items(0)->RetInfEvento.nProt, "135250000000011");
}

// The service lists every event of the note, types newer than our table among them: such an
// event is kept, read as an event of no known type with its reply, and the others read as usual.
TEST(TRetConsSitNFe, AnEventOfATypeNewerThanTheTableIsKept) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Resposta("100", Protocolo("100") + ProcEvento("110199", "<descEvento>Evento novo</descEvento>",
                                                                 "135250000000020") +
                                        ProcEvento("110110", "<descEvento>Carta de Correcao</descEvento>"
                                                             "<xCorrecao>Endereco corrigido</xCorrecao>",
                                                   "135250000000021"));
  ASSERT_TRUE(ret.LerXml());
  ASSERT_TRUE(ret.procEventoNFe);
  ASSERT_EQ(ret.procEventoNFe->Count(), 2);
  const TRetEventoNFe& novo = ret.procEventoNFe->Items(0)->RetEventoNFe;
  EXPECT_EQ(novo.InfEvento.tpEvento, teNaoMapeado);
  EXPECT_EQ(novo.InfEvento.chNFe, kChave);
  EXPECT_EQ(novo.InfEvento.nSeqEvento, 1);
  ASSERT_EQ(novo.retEvento.Count(), 1);
  EXPECT_EQ(novo.retEvento.Items(0)->RetInfEvento.cStat, 135);
  EXPECT_EQ(novo.retEvento.Items(0)->RetInfEvento.nProt, "135250000000020");
  EXPECT_NE(novo.XmlRetorno.find("<tpEvento>110199</tpEvento>"), std::string::npos);
  const TRetEventoNFe& cce = ret.procEventoNFe->Items(1)->RetEventoNFe;
  EXPECT_EQ(cce.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, "Endereco corrigido");
  EXPECT_EQ(cce.retEvento.Items(0)->RetInfEvento.nProt, "135250000000021");
}

TEST(TRetConsSitNFe, CancelledFillsProtocolAndCancellation) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Resposta("101", Protocolo("101") +
                                        "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_CANC</verAplic>"
                                        "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF>"
                                        "<chNFe>" +
                                        kChave +
                                        "</chNFe><dhRecbto>2025-03-02T08:00:00-03:00</dhRecbto>"
                                        "<nProt>135250000000077</nProt></infCanc></retCancNFe>");
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.protNFe.cStat, 101);
  EXPECT_EQ(ret.protNFe.nProt, "135250000000001");
  EXPECT_EQ(ret.retCancNFe.cStat, 101);
  EXPECT_EQ(ret.retCancNFe.tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.retCancNFe.verAplic, "SP_CANC");
  EXPECT_EQ(ret.retCancNFe.xMotivo, "Cancelamento homologado");
  EXPECT_EQ(ret.retCancNFe.cUF, 35);
  EXPECT_EQ(ret.retCancNFe.chNFE, kChave);
  EXPECT_EQ(ret.retCancNFe.nProt, "135250000000077");
  EXPECT_EQ(ret.retCancNFe.dhRecbto, rtl::EncodeDateTime(2025, 3, 2, 8, 0, 0, 0));
  EXPECT_EQ(ret.retCancNFe.versao, "");
  ASSERT_TRUE(ret.procEventoNFe);
  EXPECT_EQ(ret.procEventoNFe->Count(), 0);
}

// A status that carries no protocol leaves the protocol of an earlier read as it was, even
// when the reply holds a protNFe.
TEST(TRetConsSitNFe, StatusWithoutProtocolLeavesItUntouched) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Resposta("100", Protocolo("100"));
  ASSERT_TRUE(ret.LerXml());
  const std::string protocoloAnterior = ret.XMLprotNFe;

  std::string outro = Protocolo("110");
  outro.replace(outro.find("135250000000001</nProt>"), 15, "999999999999999");
  ret.XmlRetorno = Resposta("110", outro);
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 110);
  EXPECT_EQ(ret.protNFe.cStat, 100);
  EXPECT_EQ(ret.protNFe.nProt, "135250000000001");
  EXPECT_EQ(ret.XMLprotNFe, protocoloAnterior);
}

TEST(TRetConsSitNFe, RootOnlyReply) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = "<retConsSitNFe versao=\"4.00\"><tpAmb>1</tpAmb><verAplic>SVRS</verAplic><cStat>217</cStat>"
                   "<xMotivo>Rejeicao: NF-e nao consta na base de dados da SEFAZ</xMotivo><cUF>43</cUF>"
                   "<dhRecbto>2025-03-07T14:05:09-03:00</dhRecbto><chNFe>" +
                   std::string(kChave) + "</chNFe></retConsSitNFe>";
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 217);
  EXPECT_EQ(ret.cUF, 43);
  EXPECT_EQ(ret.tpAmb, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(ret.xMotivo, "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
  EXPECT_EQ(ret.XMLprotNFe, "");
  EXPECT_EQ(ret.protNFe.nProt, "");
  ASSERT_TRUE(ret.procEventoNFe);
  EXPECT_EQ(ret.procEventoNFe->Count(), 0);
}

TEST(TRetConsSitNFe, UnreadableRepliesGiveFalse) {
  struct {
    const char* caso;
    const char* xml;
  } casos[] = {{"empty", ""}, {"not XML", "<retConsSitNFe><cStat>100"}, {"no root", "<?xml version=\"1.0\"?>"}};
  for (const auto& c : casos) {
    TRetConsSitNFe ret("4.00");
    ret.XmlRetorno = c.xml;
    EXPECT_FALSE(ret.LerXml()) << c.caso;
    EXPECT_FALSE(ret.procEventoNFe) << c.caso;
  }
  // A typed conversion that fails stops the read; what came before it stays.
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = "<retConsSitNFe versao=\"4.00\"><cStat>100</cStat><dhRecbto>ontem</dhRecbto></retConsSitNFe>";
  EXPECT_FALSE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 100);
}

}  // namespace
}  // namespace orvo::nfe
