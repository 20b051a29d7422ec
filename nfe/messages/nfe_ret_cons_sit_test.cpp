#include "nfe/messages/nfe_ret_cons_sit.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/nfe_ret_inut.h"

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

// An authorisation (100, 150) is read only with its fifteen-digit protocol number;
// a protocol of another status (a denial) is read as it comes.
TEST(TRetConsSitNFe, AnAuthorisationNeedsItsProtocolNumber) {
  const std::string nProt = "<nProt>135250000000001</nProt>";
  const struct {
    const char* cStat;
    std::string de, para;
    const char* causa;  // empty: read
  } casos[] = {
      {"100", "", "", ""},
      {"150", "", "", ""},
      {"100", nProt, "<nProt></nProt>", R"(Campo <infProt/nProt> com conteúdo inválido: "")"},
      {"150", nProt, "", R"(Campo <infProt/nProt> com conteúdo inválido: "")"},
      {"100", nProt, "<nProt>13525000000001</nProt>", R"(Campo <infProt/nProt> com conteúdo inválido: "13525000000001")"},
      {"100", nProt, "<nProt>1352500000000012</nProt>", R"(Campo <infProt/nProt> com conteúdo inválido: "1352500000000012")"},
      {"100", nProt, "<nProt>13525000000000X</nProt>", R"(Campo <infProt/nProt> com conteúdo inválido: "13525000000000X")"},
      {"110", nProt, "", ""},
  };
  for (const auto& c : casos) {
    std::string protocolo = Protocolo(c.cStat);
    if (!c.de.empty()) protocolo.replace(protocolo.find(c.de), c.de.size(), c.para);
    TRetConsSitNFe ret("4.00");
    ret.XmlRetorno = Resposta("104", protocolo);
    const bool lida = ret.LerXml();
    EXPECT_EQ(lida, std::string(c.causa).empty()) << c.cStat << " " << c.para;
    EXPECT_EQ(dfe::resposta::CausaDaFalha(), c.causa) << c.cStat << " " << c.para;
  }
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

// A processed event of the consult whose field does not read makes the whole reply unreadable,
// naming the field, instead of listing a half-read event.
TEST(TRetConsSitNFe, AnEventWhoseFieldDoesNotReadFailsTheReply) {
  TRetConsSitNFe ret("4.00");
  std::string evento = ProcEvento("110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>X</xCorrecao>",
                                  "135250000000021");
  evento.replace(evento.find("<nSeqEvento>1</nSeqEvento>"), 26, "<nSeqEvento>l</nSeqEvento>");
  ret.XmlRetorno = Resposta("100", Protocolo("100") + evento);
  EXPECT_FALSE(ret.LerXml());
  EXPECT_EQ(dfe::resposta::CausaDaFalha(), R"(Campo <infEvento/nSeqEvento> com conteúdo inválido: "l")");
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

// The reply with the content of its first element `tag` replaced by `texto`.
std::string ComCampo(std::string xml, const std::string& tag, const std::string& texto) {
  const size_t inicio = xml.find("<" + tag + ">");
  const size_t fim = xml.find("</" + tag + ">", inicio);
  if (inicio == std::string::npos || fim == std::string::npos) return "sem <" + tag + ">";
  return xml.replace(inicio + tag.size() + 2, fim - inicio - tag.size() - 2, texto);
}

// Each reply of the NF-e services with one field that is no value of its type: the read fails
// and its cause names the group, the field and the text; the same reply as the service writes
// it reads, with no cause.
TEST(RespostasDaNFe, AFieldThatDoesNotReadFailsTheReadNamingIt) {
  const std::string status =
      "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
      "<dhRecbto>2025-03-07T14:05:09-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>";
  const std::string envio =
      "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
      "<dhRecbto>2025-03-01T10:20:30-03:00</dhRecbto>" + Protocolo("100") + "</retEnviNFe>";
  const std::string recibo =
      "<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado"
      "</xMotivo><cUF>35</cUF><dhRecbto>2025-03-01T10:20:30-03:00</dhRecbto>" + Protocolo("100") + "</retConsReciNFe>";
  const std::string consulta = Resposta("100", Protocolo("100"));
  const std::string evento =
      std::string("<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"
                  "<tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de "
                  "evento processado</xMotivo><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP"
                  "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>") +
      kChave + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
               "<dhRegEvento>2025-03-02T09:00:05-03:00</dhRegEvento><nProt>135250000000002</nProt></infEvento>"
               "</retEvento></retEnvEvento>";
  const std::string inutilizacao =
      "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut><tpAmb>2</tpAmb>"
      "<verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF>"
      "<ano>25</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin>"
      "<dhRecbto>2025-03-02T09:00:05-03:00</dhRecbto><nProt>135250000000003</nProt></infInut></retInutNFe>";

  using FLer = std::function<bool(const std::string&)>;
  const FLer lerStatus = [](const std::string& xml) {
    dfe::TRetConsStatServ r;
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const FLer lerSituacao = [](const std::string& xml) {
    TRetConsSitNFe r("4.00");
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const FLer lerRecibo = [](const std::string& xml) {
    dfe::TRetConsReciDFe r("NFe");
    r.Leitor.Arquivo = xml;
    return r.LerXML();
  };
  const FLer lerEvento = [](const std::string& xml) {
    TRetEventoNFe r;
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const FLer lerInutilizacao = [](const std::string& xml) {
    TRetInutNFe r;
    r.XmlRetorno = xml;
    return r.LerXml();
  };
  const struct {
    const char* servico;
    const std::string& resposta;
    const FLer& ler;
    const char* tag;
    const char* texto;
    const char* causa;
  } casos[] = {
      {"status", status, lerStatus, "cStat", "1O7", R"(Campo <retConsStatServ/cStat> com conteúdo inválido: "1O7")"},
      {"status", status, lerStatus, "dhRecbto", "2025-03-07T14:0",
       R"(Campo <retConsStatServ/dhRecbto> com conteúdo inválido: "2025-03-07T14:0")"},
      {"status", status, lerStatus, "tMed", "1s", R"(Campo <retConsStatServ/tMed> com conteúdo inválido: "1s")"},
      {"send", envio, lerSituacao, "cStat", "1O4", R"(Campo <retEnviNFe/cStat> com conteúdo inválido: "1O4")"},
      {"send", envio, lerSituacao, "dhRecbto", "2025-03-0",
       R"(Campo <retEnviNFe/dhRecbto> com conteúdo inválido: "2025-03-0")"},
      {"receipt", recibo, lerRecibo, "cStat", "1O4", R"(Campo <retConsReciNFe/cStat> com conteúdo inválido: "1O4")"},
      {"receipt", recibo, lerRecibo, "tpAmb", "3", R"(Campo <retConsReciNFe/tpAmb> com conteúdo inválido: "3")"},
      {"query", consulta, lerSituacao, "cStat", "10O", R"(Campo <retConsSitNFe/cStat> com conteúdo inválido: "10O")"},
      {"query", consulta, lerSituacao, "cUF", "SP", R"(Campo <retConsSitNFe/cUF> com conteúdo inválido: "SP")"},
      {"event", evento, lerEvento, "cStat", "12 8", R"(Campo <retEnvEvento/cStat> com conteúdo inválido: "12 8")"},
      {"event", evento, lerEvento, "tpAmb", "0", R"(Campo <retEnvEvento/tpAmb> com conteúdo inválido: "0")"},
      {"event", evento, lerEvento, "tpEvento", "11O199", R"(Campo <infEvento/tpEvento> com conteúdo inválido: "11O199")"},
      {"event", evento, lerEvento, "dhRegEvento", "02/03/2025",
       R"(Campo <infEvento/dhRegEvento> com conteúdo inválido: "02/03/2025")"},
      {"voiding", inutilizacao, lerInutilizacao, "nNFIni", "1O", R"(Campo <infInut/nNFIni> com conteúdo inválido: "1O")"},
  };
  for (const auto& c : casos) {
    EXPECT_TRUE(c.ler(c.resposta)) << c.servico << ": " << dfe::resposta::CausaDaFalha();
    EXPECT_EQ(dfe::resposta::CausaDaFalha(), "") << c.servico;
    const bool lida = c.ler(ComCampo(c.resposta, c.tag, c.texto));
    EXPECT_EQ(lida, *c.causa == 0) << c.servico << " " << c.tag;
    EXPECT_EQ(dfe::resposta::CausaDaFalha(), c.causa) << c.servico << " " << c.tag;
  }
}

}  // namespace
}  // namespace orvo::nfe
