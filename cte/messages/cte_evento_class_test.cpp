// cte/messages/cte_evento_class_test.cpp — the CT-e event model: the receiving authority taken
// from the key, the fixed conditions of use, the texts of the event types and the lists.
#include "cte/messages/cte_evento_class.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace orvo::cte {
namespace {

using enum TOrvoTipoEvento;

TEST(InfEventoCTe, AuthorityFromTheStoredCodeOrTheKey) {
  const struct {
    int armazenado;
    const char* chCTe;
    int cOrgao;
  } casos[] = {
      {0, "35250311222333000181570010000001231123456785", 35},
      {0, "", 0},
      {0, "AB250311222333000181570010000001231123456785", 0},
      {91, "35250311222333000181570010000001231123456785", 91},
  };
  for (const auto& c : casos) {
    TInfEvento e;
    e.SetcOrgao(c.armazenado);
    e.chCTe = c.chCTe;
    EXPECT_EQ(e.cOrgao(), c.cOrgao) << c.armazenado << " " << c.chCTe;
  }
}

// The conditions of use read empty until set; any set, empty included, stores the fixed text.
TEST(InfEventoCTe, ConditionsOfUseAreTheFixedText) {
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), "");
  for (const char* dado : {"outro texto", ""}) {
    d.SetxCondUso(dado);
    EXPECT_EQ(d.xCondUso(), kCondicaoDeUsoCCeCTe) << dado;
  }
  EXPECT_TRUE(std::string(kCondicaoDeUsoCCeCTe).starts_with("A Carta de Correcao e disciplinada pelo Art. 58-B"));
  EXPECT_TRUE(std::string(kCondicaoDeUsoCCeCTe).ends_with("III - a data de emissao ou de saida."));
}

TEST(InfEventoCTe, TextsOfTheEventTypes) {
  const struct {
    TOrvoTipoEvento tipo;
    const char* codigo;
    const char* descricao;
    const char* nome;
  } casos[] = {
      {teCCe, "110110", "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
      {teCancelamento, "110111", "Cancelamento", "CANCELAMENTO DO CT-e"},
      {teEncerramento, "110112", "Encerramento", "ENCERRAMENTO"},
      {teEPEC, "110113", "EPEC", "EPEC"},
      {tePrestDesacordo, "610110", "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
      {teGTV, "110170", "Informacoes da GTV", "Informações da GTV"},
      {teAutCteComplementar, nullptr, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
      {teComprEntrega, "110180", "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
      {teInsucessoEntregaCTe, "110190", "Insucesso na Entrega do CT-e", "Insucesso na Entrega do CT-e"},
      {teVinculoPgto, "110300", "Vinculacao do Pagamento", "Vinculacao do Pagamento"},
      {teCancVinculoPgto, "110301", "Cancelamento da vinculacao do pagamento",
       "Cancelamento da vinculacao do pagamento"},
      {teNaoMapeado, nullptr, "", "Não Definido"},
      {teInclusaoDFe, nullptr, "", "Não Definido"},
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
}

TEST(InfEventoCTe, ListsKeepTheOrderAndRefuseAnIndexPastTheEnd) {
  TInfEventoCollection lista;
  TInfEventoCollectionItem* primeiro = lista.New();
  TInfEventoCollectionItem* segundo = lista.Add();
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.Items(0), primeiro);
  EXPECT_EQ(lista.Items(1), segundo);
  EXPECT_EQ(primeiro->InfEvento.nSeqEvento, 0);
  EXPECT_THROW(lista.Items(2), rtl::EListError);
  TInfCorrecaoCollection correcoes;
  EXPECT_THROW(correcoes.Items(0), rtl::EListError);
}

}  // namespace
}  // namespace orvo::cte
