// mdfe/messages/mdfe_evento_class_test.cpp — the event model: the receiving authority taken
// from the key, the descriptions and printed names of the event types, and new objects.
#include "mdfe/messages/mdfe_evento_class.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace orvo::mdfe {
namespace {

using enum TOrvoTipoEvento;

TEST(InfEventoMDFe, AuthorityFromTheStoredCodeOrTheKey) {
  const struct {
    int armazenado;
    const char* chMDFe;
    int cOrgao;
  } casos[] = {
      {0, "41250311222333000181580010000001231123456785", 41},
      {0, "", 0},
      {0, "4", 4},
      {0, "AB250311222333000181580010000001231123456785", 0},
      {91, "41250311222333000181580010000001231123456785", 91},
      {91, "", 91},
  };
  for (const auto& c : casos) {
    TInfEvento e;
    e.SetcOrgao(c.armazenado);
    e.chMDFe = c.chMDFe;
    EXPECT_EQ(e.cOrgao(), c.cOrgao) << c.armazenado << " " << c.chMDFe;
  }
}

TEST(InfEventoMDFe, TextsOfTheEventTypes) {
  const struct {
    TOrvoTipoEvento tipo;
    const char* codigo;
    const char* descricao;
    const char* nome;
  } casos[] = {
      {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DO MDF-e"},
      {teEncerramento, "110112", "Encerramento", "ENCERRAMENTO"},
      {teInclusaoCondutor, "110114", "Inclusao Condutor", "INCLUSAO CONDUTOR"},
      {teInclusaoDFe, "110115", "Inclusao DF-e", "INCLUSAO DF-e"},
      {tePagamentoOperacao, "110116", "Pagamento Operacao MDF-e", "Pagamento Operacao MDF-e"},
      {teConfirmaServMDFe, "110117", "Confirmacao Servico Transporte", "Confirmacao Servico Transporte"},
      {teAlteracaoPagtoServMDFe, "110118", "Alteracao Pagamento Servico MDFe", "Alteracao Pagamento Servico MDFe"},
      {teEncerramentoFisco, "310112", "Encerramento Fisco", "ENCERRAMENTO FISCO"},
      {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
      {teManifDestDesconhecimento, "210220", "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
      {teEPECNFe, "110140", "EPEC", "EPEC"},
      {teMDFeCancelado2, nullptr, "MDF-e Cancelado", "MDF-e Cancelado"},
      {teConfInternalizacao, nullptr, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
       "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
      {teNaoMapeado, nullptr, "", "Não Definido"},
      {tePedProrrog1, nullptr, "", "Não Definido"},
  };
  for (const auto& c : casos) {
    TInfEvento e;
    e.tpEvento = c.tipo;
    const std::string caso = std::string(c.descricao) + "/" + c.nome;
    if (c.codigo) {
      EXPECT_EQ(e.TipoEvento(), c.codigo) << caso;
    }
    EXPECT_EQ(e.DescEvento(), c.descricao) << caso;
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), c.nome) << caso;
  }
  // The printed name is the given type's, not the event's own.
  TInfEvento e;
  e.tpEvento = teCancelamento;
  EXPECT_EQ(e.DescricaoTipoEvento(teEncerramento), "ENCERRAMENTO");
}

TEST(InfEventoMDFe, NewObjects) {
  const TDetEvento d;
  EXPECT_EQ(d.indEncPorTerceiro, TIndicador::tiNao);
  EXPECT_EQ(d.infDoc.Count(), 0);
  EXPECT_EQ(d.infPag.Count(), 0);
  EXPECT_EQ(d.infViagens.qtdViagens, 0);
  TInfEventoCollection lista;
  TInfEventoCollectionItem* item = lista.New();
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista.Items(0), item);
  EXPECT_EQ(item->InfEvento.nSeqEvento, 0);
  EXPECT_EQ(item->InfEvento.chMDFe, "");
  EXPECT_EQ(item->signature.URI, "");
  EXPECT_EQ(item->RetInfEvento.cStat, 0);
  TInfEventoCollectionItem* outro = lista.Add();
  EXPECT_EQ(outro, lista.Items(1));
  EXPECT_THROW(lista.Items(2), rtl::EListError);
}

}  // namespace
}  // namespace orvo::mdfe
