// nfe/events/nfe_evento_leitura_test.cpp
#include "nfe/events/nfe_evento_leitura.h"

#include <gtest/gtest.h>

#include <string>

#include "nfe/events/nfe_env_evento.h"

namespace orvo::nfe {
namespace {

using enum TOrvoTipoEvento;

constexpr const char* kChaveDoEvento = "35250311222333000181550010000001231123456780";

// A processed event as a stored file holds it: the event of the type, with `infEvento` fields
// after the identification and `detalhe` inside detEvento, and the authority's reply.
std::string EventoProcessado(const std::string& tpEvento, const std::string& detalhe,
                             const std::string& cOrgao = "35", const std::string& dhEvento = "2025-03-07T14:05:09-03:00",
                             const std::string& tpAmb = "2", const std::string& nSeqEvento = "1") {
  return std::string("<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                     "<evento versao=\"1.00\"><infEvento Id=\"ID") +
         tpEvento + kChaveDoEvento + "01\"><cOrgao>" + cOrgao + "</cOrgao><tpAmb>" + tpAmb +
         "</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + kChaveDoEvento + "</chNFe><dhEvento>" + dhEvento +
         "</dhEvento><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>" + nSeqEvento +
         "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
         "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
         "<verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
         "<chNFe>" +
         kChaveDoEvento + "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2025-03-07T14:05:10-03:00</dhRegEvento>"
         "<nProt>135250000000001</nProt></infEvento></retEvento></procEventoNFe>";
}

std::string CartaDeCorrecao(const std::string& cOrgao = "35", const std::string& dhEvento = "2025-03-07T14:05:09-03:00",
                            const std::string& tpAmb = "2", const std::string& nSeqEvento = "1") {
  return EventoProcessado("110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>Texto</xCorrecao>", cOrgao,
                          dhEvento, tpAmb, nSeqEvento);
}

TEST(LeituraDoEventoNFe, AFieldThatIsNoValueOfItsTypeRaisesNamingIt) {
  struct {
    const char* caso;
    std::string xml;
    std::string mensagem;
  } casos[] = {
      {"cOrgao", CartaDeCorrecao("3S"), "Campo <infEvento/cOrgao> com conteúdo inválido: \"3S\""},
      {"tpAmb fora da tabela", CartaDeCorrecao("35", "2025-03-07T14:05:09-03:00", "3"),
       "Campo <infEvento/tpAmb> com conteúdo inválido: \"3\""},
      {"dhEvento mês 13", CartaDeCorrecao("35", "2025-13-07T14:05:09-03:00"),
       "Campo <infEvento/dhEvento> com conteúdo inválido: \"2025-13-07T14:05:09-03:00\""},
      {"dhEvento palavras", CartaDeCorrecao("35", "ontem"), "Campo <infEvento/dhEvento> com conteúdo inválido: \"ontem\""},
      {"nSeqEvento", CartaDeCorrecao("35", "2025-03-07T14:05:09-03:00", "2", "1a"),
       "Campo <infEvento/nSeqEvento> com conteúdo inválido: \"1a\""},
      {"tpEvento que não é código", EventoProcessado("11O111", "<xCorrecao>qualquer</xCorrecao>"),
       "Campo <infEvento/tpEvento> com conteúdo inválido: \"11O111\""},
      {"cOrgaoAutor", EventoProcessado("210200", "<cOrgaoAutor>9O</cOrgaoAutor>"),
       "Campo <detEvento/cOrgaoAutor> com conteúdo inválido: \"9O\""},
      {"tpAutor fora da tabela", EventoProcessado("110130", "<tpAutor>7</tpAutor>"),
       "Campo <detEvento/tpAutor> com conteúdo inválido: \"7\""},
      {"dhEntrega dia 32", EventoProcessado("110130", "<dhEntrega>2025-03-32T10:00:00-03:00</dhEntrega>"),
       "Campo <detEvento/dhEntrega> com conteúdo inválido: \"2025-03-32T10:00:00-03:00\""},
      {"latGPS", EventoProcessado("110130", "<latGPS>-23.5x</latGPS>"),
       "Campo <detEvento/latGPS> com conteúdo inválido: \"-23.5x\""},
      {"tpNF fora da tabela", EventoProcessado("110140", "<tpNF>5</tpNF>"),
       "Campo <detEvento/tpNF> com conteúdo inválido: \"5\""},
      {"vNF do destinatário", EventoProcessado("110140", "<dest><UF>SP</UF><vNF>1,2,x</vNF></dest>"),
       "Campo <dest/vNF> com conteúdo inválido: \"1,2,x\""},
      {"nTentativa decimal", EventoProcessado("110192", "<nTentativa>2.5</nTentativa>"),
       "Campo <detEvento/nTentativa> com conteúdo inválido: \"2.5\""},
      {"tpMotivo fora da tabela", EventoProcessado("110192", "<tpMotivo>9</tpMotivo>"),
       "Campo <detEvento/tpMotivo> com conteúdo inválido: \"9\""},
      {"numItem do pedido", EventoProcessado("111500", "<itemPedido numItem=\"x1\"><qtdeItem>1</qtdeItem></itemPedido>"),
       "Campo <itemPedido/numItem> com conteúdo inválido: \"x1\""},
      {"qtdeItem", EventoProcessado("111500", "<itemPedido numItem=\"1\"><qtdeItem>nan</qtdeItem></itemPedido>"),
       "Campo <itemPedido/qtdeItem> com conteúdo inválido: \"nan\""},
      {"qtdeItem com vírgula",
       EventoProcessado("111500", "<itemPedido numItem=\"1\"><qtdeItem>1.000,5</qtdeItem></itemPedido>"),
       "Campo <itemPedido/qtdeItem> com conteúdo inválido: \"1.000,5\""},
      {"tPag fora da tabela", EventoProcessado("110750", "<detPag><tPag>77</tPag><vPag>10.00</vPag></detPag>"),
       "Campo <detPag/tPag> com conteúdo inválido: \"77\""},
      {"vPag", EventoProcessado("110750", "<detPag><tPag>01</tPag><vPag>R$ 10,00</vPag></detPag>"),
       "Campo <detPag/vPag> com conteúdo inválido: \"R$ 10,00\""},
      {"dPag", EventoProcessado("110750", "<detPag><tPag>01</tPag><dPag>2025-02-30</dPag></detPag>"),
       "Campo <detPag/dPag> com conteúdo inválido: \"2025-02-30\""},
      {"cCredPres fora da tabela",
       EventoProcessado("211110", "<gCredPres nItem=\"1\"><gIBS><cCredPres>14</cCredPres></gIBS></gCredPres>"),
       "Campo <gIBS/cCredPres> com conteúdo inválido: \"14\""},
      {"nItem do crédito",
       EventoProcessado("211110", "<gCredPres nItem=\"1.5\"><vBC>1.00</vBC></gCredPres>"),
       "Campo <gCredPres/nItem> com conteúdo inválido: \"1.5\""},
      {"vIBS do consumo", EventoProcessado("112120", "<gConsumo nItem=\"1\"><vIBS>inf</vIBS></gConsumo>"),
       "Campo <gConsumo/vIBS> com conteúdo inválido: \"inf\""},
      {"quantidade do controle de estoque",
       EventoProcessado("112120", "<gConsumo nItem=\"1\"><gControleEstoque><qtde>três</qtde></gControleEstoque></gConsumo>"),
       "Campo <gControleEstoque/qtde> com conteúdo inválido: \"três\""},
      {"dPrevEntrega", EventoProcessado("112150", "<dPrevEntrega>amanhã</dPrevEntrega>"),
       "Campo <detEvento/dPrevEntrega> com conteúdo inválido: \"amanhã\""},
  };
  for (const auto& c : casos) {
    TEventoNFe lote;
    try {
      lote.LerXMLFromString(c.xml);
      ADD_FAILURE() << c.caso << ": lido sem erro";
    } catch (const EventoException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.caso;
    }
    // A refused event is not kept half read.
    EXPECT_EQ(lote.Evento.Count(), 0) << c.caso;
  }
}

TEST(LeituraDoEventoNFe, EmptyFieldsAndValuesWrittenLooselyReadAsBefore) {
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerXMLFromString(EventoProcessado(
      "110130", "<cOrgaoAutor> 35 </cOrgaoAutor><tpAutor></tpAutor><dhEntrega></dhEntrega><latGPS> -23.5 </latGPS>"
                "<longGPS>-46.633308</longGPS><nTentativa/>",
      "", "2025-03-07T14:05:09-03:00", "", " 2 ")));
  ASSERT_EQ(lote.Evento.Count(), 1);
  const TInfEvento& e = lote.Evento.Items(0)->InfEvento;
  EXPECT_EQ(e.tpEvento, teComprEntregaNFe);
  // No cOrgao of its own: the key's state.
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.detEvento.cOrgaoAutor, 35);
  EXPECT_EQ(e.detEvento.dhEntrega, 0);
  EXPECT_DOUBLE_EQ(e.detEvento.latGPS, -23.5);
  EXPECT_DOUBLE_EQ(e.detEvento.longGPS, -46.633308);
  EXPECT_EQ(e.detEvento.nTentativa, 0);
  EXPECT_EQ(lote.Evento.Items(0)->RetInfEvento.cStat, 135);

  // "-99999" is the table's own code of an event of no known type.
  TEventoNFe semTipo;
  ASSERT_TRUE(semTipo.LerXMLFromString(EventoProcessado("-99999", "")));
  EXPECT_EQ(semTipo.Evento.Items(0)->InfEvento.tpEvento, teNaoMapeado);

  // A text that does not parse is no field error: false, as before.
  TEventoNFe cortado;
  EXPECT_FALSE(cortado.LerXMLFromString(CartaDeCorrecao().substr(0, 200)));
}

}  // namespace
}  // namespace orvo::nfe
