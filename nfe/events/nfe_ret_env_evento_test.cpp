// nfe/events/nfe_ret_env_evento_test.cpp
#include "nfe/events/nfe_ret_env_evento.h"

#include <gtest/gtest.h>

#include "nfe/events/nfe_evento_grupos.h"

namespace orvo::nfe {
namespace {

using enum TOrvoTipoEvento;

constexpr const char* kChave = "35250311222333000181550010000001231123456780";

std::string RetEvento(const std::string& conteudo) {
  return "<retEvento versao=\"1.00\"><infEvento Id=\"ID135250000000001\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic>"
         "<cOrgao>35</cOrgao>" +
         conteudo + "</infEvento></retEvento>";
}

// A stored event of the type with the detail given.
std::string Evento(const std::string& tpEvento, const std::string& detalhe) {
  return std::string("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID") +
         tpEvento + kChave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CPF>11144477735</CPF><chNFe>" + kChave +
         "</chNFe><dhEvento>2025-03-07T14:05:09-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
         "</detEvento></infEvento></evento>";
}

TEST(TRetEventoNFe, BatchReplyWithThreeEvents) {
  TRetEventoNFe ret;
  ret.XmlRetorno =
      "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>15</idLote><tpAmb>2</tpAmb>"
      "<verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
      "<xMotivo>Lote de Evento Processado</xMotivo>" +
      RetEvento("<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
                std::string(kChave) +
                "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
                "<nSeqEvento>1</nSeqEvento><CNPJDest>88880563000162</CNPJDest><emailDest>a@b.com</emailDest>"
                "<dhRegEvento>2025-03-07T14:05:12-03:00</dhRegEvento><nProt>135250000000001</nProt>") +
      RetEvento("<cStat>135</cStat><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento>"
                "<CPFDest>11144477735</CPFDest><nProt>135250000000002</nProt>") +
      RetEvento("<cStat>136</cStat><tpEvento>110140</tpEvento><cOrgaoAutor>91</cOrgaoAutor>"
                "<chNFePend>35250311222333000181550010000001241123456786</chNFePend>"
                "<chNFePend>35250311222333000181550010000001251123456781</chNFePend>") +
      "</retEnvEvento>";
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "1.00");
  EXPECT_EQ(ret.idLote, 15);
  EXPECT_EQ(ret.tpAmb, TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(ret.cStat, 128);
  EXPECT_EQ(ret.cOrgao, 35);
  EXPECT_EQ(ret.xMotivo, "Lote de Evento Processado");
  ASSERT_EQ(ret.retEvento.Count(), 3);
  const TRetInfEvento& primeiro = ret.retEvento.Items(0)->RetInfEvento;
  EXPECT_EQ(primeiro.Id, "ID135250000000001");
  EXPECT_EQ(primeiro.cStat, 135);
  EXPECT_EQ(primeiro.tpEvento, teCancelamento);
  EXPECT_EQ(primeiro.chNFe, kChave);
  EXPECT_EQ(primeiro.CNPJDest, "88880563000162");
  EXPECT_EQ(primeiro.emailDest, "a@b.com");
  EXPECT_EQ(primeiro.nProt, "135250000000001");
  EXPECT_EQ(primeiro.dhRegEvento, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 12, 0));
  EXPECT_EQ(ret.retEvento.Items(1)->RetInfEvento.CNPJDest, "11144477735");
  EXPECT_EQ(ret.retEvento.Items(1)->RetInfEvento.nSeqEvento, 2);
  const TRetInfEvento& epec = ret.retEvento.Items(2)->RetInfEvento;
  EXPECT_EQ(epec.tpEvento, teEPECNFe);
  EXPECT_EQ(epec.cOrgaoAutor, 91);
  ASSERT_EQ(epec.chNFePend.Count(), 2);
  EXPECT_EQ(epec.chNFePend.Items(1)->ChavePend, "35250311222333000181550010000001251123456781");
  for (int i = 0; i < 3; ++i) {
    const std::string& xml = ret.retEvento.Items(i)->RetInfEvento.XML;
    EXPECT_EQ(xml.rfind("<infEvento", 0), 0u) << xml;
  }
  EXPECT_EQ(ret.signature.URI, "");
}

TEST(TRetEventoNFe, ProcessedEvent) {
  const std::string evento = Evento("110111", "<descEvento>Cancelamento</descEvento><nProt>135250000000001</nProt>"
                                              "<xJust>Pedido cancelado pelo cliente</xJust>");
  TRetEventoNFe ret;
  ret.XmlRetorno = "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" + evento +
                   RetEvento("<cStat>135</cStat><nProt>135250000000009</nProt>") + "</procEventoNFe>";
  ASSERT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.versao, "1.00");
  EXPECT_EQ(ret.cStat, 0);
  EXPECT_EQ(ret.InfEvento.tpEvento, teCancelamento);
  EXPECT_EQ(ret.InfEvento.CNPJ, "11144477735");
  EXPECT_EQ(ret.InfEvento.chNFe, kChave);
  EXPECT_EQ(ret.InfEvento.detEvento.xJust, "Pedido cancelado pelo cliente");
  EXPECT_EQ(ret.InfEvento.versaoEvento, "1.00");
  ASSERT_EQ(ret.retEvento.Count(), 1);
  EXPECT_EQ(ret.retEvento.Items(0)->RetInfEvento.nProt, "135250000000009");
  EXPECT_EQ(ret.signature.SignatureValue, "");

  // The same event inside the distribution wrapper.
  TRetEventoNFe dist;
  dist.XmlRetorno = "<NFeDFe><procEventoNFe><procEventoNFe versao=\"1.00\">" + evento +
                    "</procEventoNFe></procEventoNFe></NFeDFe>";
  ASSERT_TRUE(dist.LerXml());
  EXPECT_EQ(dist.InfEvento.detEvento.nProt, "135250000000001");
  TRetEventoNFe semEvento;
  semEvento.XmlRetorno = "<envEvento versao=\"1.00\"><idLote>1</idLote></envEvento>";
  EXPECT_FALSE(semEvento.LerXml());
}

TEST(TRetEventoNFe, StoredEventDetails) {
  struct {
    const char* caso;
    std::string xml;
    bool resultado;
  } casos[] = {
      {"vazio", "", false},
      {"mal formado", "<evento><infEvento>", false},
      {"outra raiz", "<consSitNFe versao=\"4.00\"/>", true},
      {"sem condições de uso", Evento("110110", "<descEvento>Carta de Correcao</descEvento>"), true},
      {"aceite sem indicador", Evento("211128", "<tpAutor>2</tpAutor>"), false},
      {"aceite", Evento("211128", "<tpAutor>2</tpAutor><indAceitacao>1</indAceitacao>"), true},
      {"tipo desconhecido", Evento("999999", "<xCorrecao>qualquer</xCorrecao>"), true},
      {"crédito fora da tabela", Evento("211110", "<gCredPres nItem=\"1\"><gIBS><cCredPres>14</cCredPres></gIBS>"
                                                  "</gCredPres>"),
       false},
  };
  for (const auto& c : casos) {
    TRetEventoNFe ret;
    ret.XmlRetorno = c.xml;
    EXPECT_EQ(ret.LerXml(), c.resultado) << c.caso;
  }

  TRetEventoNFe cce;
  cce.XmlRetorno = casos[3].xml;
  ASSERT_TRUE(cce.LerXml());
  EXPECT_EQ(cce.InfEvento.detEvento.xCondUso(), kCondicoesDeUsoCCe);

  TRetEventoNFe aceite;
  aceite.XmlRetorno = casos[5].xml;
  ASSERT_TRUE(aceite.LerXml());
  EXPECT_EQ(aceite.InfEvento.detEvento.indAceitacao, dfe::TIndAceitacao::iaAceite);
  EXPECT_EQ(aceite.InfEvento.detEvento.tpAutor, TqzdTipoAutor::taEmpresaDestinataria);

  TRetEventoNFe desconhecido;
  desconhecido.XmlRetorno = casos[6].xml;
  ASSERT_TRUE(desconhecido.LerXml());
  EXPECT_EQ(desconhecido.InfEvento.tpEvento, teNaoMapeado);

  // A failed read keeps what came before the failure.
  TRetEventoNFe credito;
  credito.XmlRetorno = casos[7].xml;
  EXPECT_FALSE(credito.LerXml());
  EXPECT_EQ(credito.InfEvento.tpEvento, teSolicApropCredPres);
  ASSERT_EQ(credito.InfEvento.detEvento.gCredPres.Count(), 1);
  EXPECT_EQ(credito.InfEvento.detEvento.gCredPres.Items(0)->gIBS.cCredPres, TcCredPres::cpNenhum);
}

// Reform items keep the number their nItem attribute gives; only an item without one is
// numbered by its position.
TEST(TRetEventoNFe, ReformItemsKeepTheirNumbers) {
  TRetEventoNFe ret;
  ret.XmlRetorno = Evento(
      "211110",
      "<gCredPres nItem=\"5\"><vBC>100.00</vBC><gCBS><cCredPres>01</cCredPres><pCredPres>1.50</pCredPres>"
      "<vCredPres>1.50</vCredPres></gCBS></gCredPres>"
      "<gCredPres nItem=\"9\"><vBC>50.00</vBC><gIBS><cCredPres>13</cCredPres><pCredPres>2.00</pCredPres>"
      "<vCredPres>1.00</vCredPres></gIBS></gCredPres>"
      "<gCredPres><vBC>1.00</vBC></gCredPres>");
  ASSERT_TRUE(ret.LerXml());
  const TgCredPresCollection& itens = ret.InfEvento.detEvento.gCredPres;
  ASSERT_EQ(itens.Count(), 3);
  EXPECT_EQ(itens.Items(0)->nItem, 5);
  EXPECT_EQ(itens.Items(1)->nItem, 9);
  EXPECT_EQ(itens.Items(2)->nItem, 3);
  EXPECT_EQ(itens.Items(0)->gCBS.cCredPres, TcCredPres::cp01);
  EXPECT_EQ(itens.Items(0)->gIBS.cCredPres, TcCredPres::cpNenhum);
  EXPECT_EQ(itens.Items(1)->gIBS.cCredPres, TcCredPres::cp13);
  EXPECT_DOUBLE_EQ(itens.Items(1)->vBC, 50);

  TRetEventoNFe zfm;
  zfm.XmlRetorno = Evento("112120",
                          "<gConsumo nItem=\"4\"><vIBS>10.50</vIBS><vCBS>20.25</vCBS><gControleEstoque>"
                          "<qtde>3.1250</qtde><unidade>UN</unidade></gControleEstoque></gConsumo>");
  ASSERT_TRUE(zfm.LerXml());
  ASSERT_EQ(zfm.InfEvento.detEvento.gConsumoZFM.Count(), 1);
  const TgConsumoZFMCollectionItem& item = *zfm.InfEvento.detEvento.gConsumoZFM.Items(0);
  EXPECT_EQ(item.nItem, 4);
  EXPECT_DOUBLE_EQ(item.vCBS, 20.25);
  EXPECT_DOUBLE_EQ(item.gControleEstoque.qtde, 3.125);
  EXPECT_EQ(item.gControleEstoque.unidade, "UN");
  EXPECT_EQ(zfm.InfEvento.detEvento.gConsumo.Count(), 0);
}

TEST(TRetEventoNFe, PresumedCreditCodeOutsideItsTableFailsTheRead) {
  struct {
    const char* texto;
    TcCredPres esperado;
  } validos[] = {{"01", TcCredPres::cp01}, {"1", TcCredPres::cp01}, {"13", TcCredPres::cp13}};
  for (const auto& c : validos) EXPECT_EQ(detail::CCredPresDoNumero(c.texto), c.esperado) << c.texto;
  for (const char* texto : {"00", "14", "99", "", "1a"}) {
    try {
      detail::CCredPresDoNumero(texto);
      ADD_FAILURE() << texto;
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Valor string inválido para TcCredPres: ") + texto);
    }
  }
}

}  // namespace
}  // namespace orvo::nfe
