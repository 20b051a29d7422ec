// nfe/events/nfe_evento_class_test.cpp
#include "nfe/events/nfe_evento_class.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {
namespace {

using enum TOrvoTipoEvento;

TEST(TInfEvento, OrganStoredOrTakenFromTheKey) {
  struct {
    int armazenado;
    const char* chNFe;
    int lido;
  } casos[] = {
      {0, "35250311222333000181550010000001231123456780", 35},
      {0, "", 0},
      {0, "A5250311", 0},
      {91, "35250311222333000181550010000001231123456780", 91},
      {91, "", 91},
  };
  for (const auto& c : casos) {
    TInfEvento e;
    e.SetcOrgao(c.armazenado);
    e.chNFe = c.chNFe;
    EXPECT_EQ(e.cOrgao(), c.lido) << c.armazenado << " " << c.chNFe;
  }
}

TEST(TDetEvento, ConditionsOfUseDefault) {
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), "");  // a new detail leaves it empty until something stores it
  d.SetxCondUso("");
  EXPECT_EQ(d.xCondUso(), kCondicoesDeUsoCCe);
  EXPECT_EQ(rtl::Utf8Length(d.xCondUso()), 525);
  d.SetxCondUso("outras condições");
  EXPECT_EQ(d.xCondUso(), "outras condições");
}

TEST(TInfEvento, TextsOfTheEventTypes) {
  struct {
    TOrvoTipoEvento tipo;
    const char* descricao;
    const char* titulo;
    const char* codigo;
  } casos[] = {
      {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", "110110"},
      {teEPECNFe, "EPEC", "EPEC", "110140"},
      {teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado", ""},
      {teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento", "110001"},
      {teCancConcFinanceira, "Cancelamento Conciliação Financeira", "Cancelamento Conciliação Financeira", "110751"},
      {teNaoMapeado, "", "Não Definido", "-99999"},
      {tePrestDesacordo, "", "Não Definido", ""},
      {teVinculoPgto, "", "Não Definido", ""},
  };
  for (const auto& c : casos) {
    TInfEvento e;
    e.tpEvento = c.tipo;
    EXPECT_EQ(e.DescEvento(), c.descricao) << c.descricao;
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), c.titulo) << c.descricao;
    if (*c.codigo) {
      EXPECT_EQ(e.TipoEvento(), c.codigo) << c.descricao;
    }
  }
  // The title is of the type asked, not of the event's own.
  TInfEvento e;
  e.tpEvento = teCCe;
  EXPECT_EQ(e.DescricaoTipoEvento(teCancelamento), "CANCELAMENTO DE NF-e");
}

TEST(TInfEventoCollection, NewItemsAndDeepCopies) {
  TdetPagCollectionItem pagamento;
  EXPECT_EQ(pagamento.indPag, TqzdIndicadorPagamento::ipVista);

  TInfEventoCollection lista;
  TInfEventoCollectionItem* item = lista.New();
  item->InfEvento.detEvento.gCredPres.New()->gIBS.cCredPres = TcCredPres::cp02;
  item->RetInfEvento.chNFePend.New()->ChavePend = "chave";
  item->signature.URI = "#ID";
  EXPECT_THROW(lista.Items(1), rtl::EListError);

  TInfEventoCollection copia;
  copia.Assign(lista);
  lista.Items(0)->InfEvento.detEvento.gCredPres.Clear();
  ASSERT_EQ(copia.Count(), 1);
  EXPECT_EQ(copia.Items(0)->InfEvento.detEvento.gCredPres.Items(0)->gIBS.cCredPres, TcCredPres::cp02);
  EXPECT_EQ(copia.Items(0)->RetInfEvento.chNFePend.Items(0)->ChavePend, "chave");
  EXPECT_EQ(copia.Items(0)->signature.URI, "#ID");
}

}  // namespace
}  // namespace orvo::nfe
