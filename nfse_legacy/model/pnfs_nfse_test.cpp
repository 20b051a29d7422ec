// nfse_legacy/model/pnfs_nfse_test.cpp
#include "nfse_legacy/model/pnfs_nfse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace orvo::nfse_legacy {
namespace {

// A new note: the defaults its readers and writers rely on. The groups without defaults of their
// own start at the first value of each enumeration, so some start at "yes" or "withheld" while
// their neighbours start at "no" or "not withheld".
TEST(PnfsNFSeModelo, ANewNoteHasItsDefaults) {
  const TNFSe nota;
  struct {
    const char* campo;
    int obtido;
    int esperado;
  } enumeracoes[] = {
      {"NaturezaOperacao", nota.NaturezaOperacao, no1},
      {"RegimeEspecialTributacao", nota.RegimeEspecialTributacao, retNenhum},
      {"OptanteSimplesNacional", nota.OptanteSimplesNacional, snNao},
      {"OptanteMEISimei", nota.OptanteMEISimei, snNao},
      {"IncentivadorCultural", nota.IncentivadorCultural, snNao},
      {"Cancelada", nota.Cancelada, snNao},
      {"Status", nota.Status, srNormal},
      {"IdentificacaoRps.Tipo", nota.IdentificacaoRps.Tipo, trRPS},
      {"RpsSubstituido.Tipo", nota.RpsSubstituido.Tipo, trRPS},
      {"TipoEmissao", nota.TipoEmissao, teNormalNFSe},
      {"EmpreitadaGlobal", nota.EmpreitadaGlobal, EgOutros},
      {"Canhoto", nota.Canhoto, tcNenhum},
      {"LogradouLocalPrestacaoServico", nota.LogradouLocalPrestacaoServico, llpTomador},
      {"Producao", nota.Producao, snSim},
      {"DeducaoMateriais", nota.DeducaoMateriais, snSim},
      {"Servico.Valores.IssRetido", nota.Servico.Valores.IssRetido, stNormal},
      {"IntermediarioServico.IssRetido", nota.IntermediarioServico.IssRetido, stRetencao},
      {"Tomador.AtualizaTomador", nota.Tomador.AtualizaTomador, snSim},
      {"Tomador.TomadorExterior", nota.Tomador.TomadorExterior, snSim},
      {"TipoTributacaoRPS", nota.TipoTributacaoRPS, ttTribnoMun},
      {"RegRec", nota.RegRec, regNenhum},
      {"FrmRec", nota.FrmRec, frmNenhum},
      {"CondicaoPagamento.Condicao", nota.CondicaoPagamento.Condicao, cpAVista},
      {"Servico.ResponsavelRetencao", nota.Servico.ResponsavelRetencao, ptTomador},
  };
  for (const auto& e : enumeracoes) EXPECT_EQ(e.obtido, e.esperado) << e.campo;

  EXPECT_EQ(nota.ModeloNFSe, "55");
  EXPECT_EQ(nota.NomeArq, "");
  EXPECT_EQ(nota.Numero, "");
  EXPECT_EQ(nota.InformacoesComplementares, "");
  EXPECT_EQ(nota.DataEmissao, 0);
  EXPECT_EQ(nota.NfseCancelamento.DataHora, 0);
  EXPECT_EQ(nota.id_sis_legado, 0);

  const Currency zero;
  for (Currency valor : {nota.ValorCredito, nota.Servico.Valores.ValorServicos, nota.Servico.Valores.ValorIss,
                         nota.Servico.Valores.ValorLiquidoNfse, nota.Servico.Valores.ValorTotalTributos,
                         nota.ValoresNfse.ValorIss, nota.Servico.ValorCargaTributaria})
    EXPECT_EQ(valor, zero);
  EXPECT_EQ(nota.Servico.Valores.Aliquota, 0);

  EXPECT_EQ(nota.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(nota.Servico.Deducao.Count(), 0);
  EXPECT_EQ(nota.Quartos.Count(), 0);
  EXPECT_EQ(nota.CondicaoPagamento.Parcelas.Count(), 0);
  EXPECT_EQ(nota.email.Count(), 0);
  EXPECT_EQ(nota.Despesa.Count(), 0);
  EXPECT_EQ(nota.AssinaComChaveParams.Count(), 0);

  // A standalone values group starts "withheld"; only the service's starts "not withheld".
  EXPECT_EQ(TValores{}.IssRetido, stRetencao);
}

TEST(PnfsNFSeModelo, ANewServiceItemHasItsDefaults) {
  TNFSe nota;
  const TItemServicoCollectionItem* item = nota.Servico.ItemServico.New();
  EXPECT_EQ(item->Unidade, "UN");
  EXPECT_EQ(item->Quantidade, Currency());
  EXPECT_EQ(item->Tributavel, snSim);
  EXPECT_EQ(item->Codigo, "");
  EXPECT_EQ(item->CodServ, "");
  EXPECT_EQ(item->TipoUnidade, tuHora);
}

// The two addresses of the provider as printed are two objects.
TEST(PnfsNFSeModelo, TheProviderHasTwoDistinctAddresses) {
  TNFSe nota;
  nota.PrestadorServico.Endereco.Endereco = "Rua A";
  nota.PrestadorServico.IdentificacaoPrestador.Endereco.Endereco = "Rua B";
  EXPECT_EQ(nota.PrestadorServico.Endereco.Endereco, "Rua A");
  EXPECT_EQ(nota.PrestadorServico.IdentificacaoPrestador.Endereco.Endereco, "Rua B");
  EXPECT_NE(&nota.PrestadorServico.Endereco, &nota.PrestadorServico.IdentificacaoPrestador.Endereco);
  EXPECT_EQ(nota.Prestador.Endereco.Endereco, "");
}

// ---- The seven lists ---------------------------------------------------------------------

template <class Lista>
class PnfsNFSeListas : public ::testing::Test {};

using ListasDaNotaModelo = ::testing::Types<TItemServicoCollection, TDeducaoCollection, TParcelasCollection, TemailCollection,
                                    TDespesaCollection, TAssinaComChaveParamsCollection, TQuartoCollection>;
TYPED_TEST_SUITE(PnfsNFSeListas, ListasDaNotaModelo);

template <class Lista>
concept ListaModeloTemAdd = requires(Lista lista) { lista.Add(); };

// Appends with Add where the list has one, else with New.
template <class Lista>
auto* AcrescentaNaListaModelo(Lista& lista) {
  if constexpr (ListaModeloTemAdd<Lista>) return lista.Add();
  else return lista.New();
}

TYPED_TEST(PnfsNFSeListas, NewAndAddAppendAndReturnTheItem) {
  TypeParam lista;
  auto* primeiro = lista.New();
  auto* segundo = AcrescentaNaListaModelo(lista);
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.GetItem(0), primeiro);
  EXPECT_EQ(lista.GetItem(1), segundo);
  EXPECT_NE(primeiro, segundo);
}

TYPED_TEST(PnfsNFSeListas, AnIndexOutsideTheListRaises) {
  TypeParam lista;
  using Item = std::remove_pointer_t<decltype(lista.New())>;
  EXPECT_THROW(lista.GetItem(0), rtl::EListError);
  EXPECT_THROW(lista.GetItem(-1), rtl::EListError);
  EXPECT_THROW(lista.SetItem(0, std::make_unique<Item>()), rtl::EListError);
  lista.New();
  EXPECT_THROW(lista.GetItem(lista.Count()), rtl::EListError);
  EXPECT_THROW(lista.GetItem(-1), rtl::EListError);
  EXPECT_THROW(lista.SetItem(-1, std::make_unique<Item>()), rtl::EListError);
  EXPECT_THROW(lista.SetItem(1, std::make_unique<Item>()), rtl::EListError);
  EXPECT_EQ(lista.Count(), 1);
}

// SetItem puts the given item in place and frees the one it drops (the sanitizer build reports a
// dropped item left alive).
TYPED_TEST(PnfsNFSeListas, SetItemReplacesAndFreesTheDroppedItem) {
  TypeParam lista;
  using Item = std::remove_pointer_t<decltype(lista.New())>;
  lista.New();
  lista.New();
  auto novo = std::make_unique<Item>();
  Item* endereco = novo.get();
  lista.SetItem(1, std::move(novo));
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.GetItem(1), endereco);
}

TEST(PnfsNFSeListas, TheRoomsHaveNoAdd) {
  static_assert(!ListaModeloTemAdd<TQuartoCollection>);
  static_assert(ListaModeloTemAdd<TItemServicoCollection> && ListaModeloTemAdd<TDeducaoCollection> && ListaModeloTemAdd<TParcelasCollection> &&
                ListaModeloTemAdd<TemailCollection> && ListaModeloTemAdd<TDespesaCollection> && ListaModeloTemAdd<TAssinaComChaveParamsCollection>);
}

// ---- Copies ------------------------------------------------------------------------------

// A note with one element in each list the writers assign.
std::unique_ptr<TNFSe> NotaModeloComListas(const std::string& marca) {
  auto nota = std::make_unique<TNFSe>();
  nota->Servico.ItemServico.New()->Descricao = marca;
  nota->CondicaoPagamento.Parcelas.New()->Parcela = 1;
  nota->Servico.Deducao.New()->NumeroNFReferencia = marca;
  nota->email.New()->emailCC = marca + "@exemplo.com.br";
  nota->Despesa.New()->xDesp = marca;
  nota->AssinaComChaveParams.New()->Conteudo = marca;
  return nota;
}

void AtribuiListasDaNotaModelo(TNFSe& destino, const TNFSe& origem) {
  destino.Servico.ItemServico = origem.Servico.ItemServico;
  destino.CondicaoPagamento.Parcelas = origem.CondicaoPagamento.Parcelas;
  destino.Servico.Deducao = origem.Servico.Deducao;
  destino.email = origem.email;
  destino.Despesa = origem.Despesa;
  destino.AssinaComChaveParams = origem.AssinaComChaveParams;
}

// Assigning the lists of one note to another copies their items: each note keeps its own, the
// copy does not follow later changes of the source, and the notes may be destroyed in either
// order (the sanitizer build reports an item freed twice or never).
TEST(PnfsNFSeCopias, AssignedListsAreDeepCopiesWithOneOwnerEach) {
  for (bool origemPrimeiro : {true, false}) {
    auto origem = NotaModeloComListas("origem");
    auto destino = NotaModeloComListas("destino");
    destino->Servico.ItemServico.New();  // the target's own items are dropped and freed
    AtribuiListasDaNotaModelo(*destino, *origem);

    ASSERT_EQ(destino->Servico.ItemServico.Count(), 1);
    EXPECT_NE(destino->Servico.ItemServico.GetItem(0), origem->Servico.ItemServico.GetItem(0));
    EXPECT_NE(destino->CondicaoPagamento.Parcelas.GetItem(0), origem->CondicaoPagamento.Parcelas.GetItem(0));

    origem->Servico.ItemServico.GetItem(0)->Descricao = "mudou";
    origem->CondicaoPagamento.Parcelas.GetItem(0)->Parcela = 9;
    origem->Servico.Deducao.GetItem(0)->NumeroNFReferencia = "mudou";
    origem->email.GetItem(0)->emailCC = "mudou";
    origem->Despesa.GetItem(0)->xDesp = "mudou";
    origem->AssinaComChaveParams.GetItem(0)->Conteudo = "mudou";
    origem->Servico.ItemServico.New();

    EXPECT_EQ(destino->Servico.ItemServico.Count(), 1);
    EXPECT_EQ(destino->Servico.ItemServico.GetItem(0)->Descricao, "origem");
    EXPECT_EQ(destino->CondicaoPagamento.Parcelas.GetItem(0)->Parcela, 1);
    EXPECT_EQ(destino->Servico.Deducao.GetItem(0)->NumeroNFReferencia, "origem");
    EXPECT_EQ(destino->email.GetItem(0)->emailCC, "origem@exemplo.com.br");
    EXPECT_EQ(destino->Despesa.GetItem(0)->xDesp, "origem");
    EXPECT_EQ(destino->AssinaComChaveParams.GetItem(0)->Conteudo, "origem");

    if (origemPrimeiro) origem.reset();
    else destino.reset();
    // The survivor's lists are whole.
    const TNFSe& restante = origem ? *origem : *destino;
    EXPECT_FALSE(restante.Servico.ItemServico.GetItem(0)->Descricao.empty());
    EXPECT_FALSE(restante.AssinaComChaveParams.GetItem(0)->Conteudo.empty());
  }
}

// A list assigned to itself, and a whole note copied, keep every item once.
TEST(PnfsNFSeCopias, SelfAssignmentAndWholeNoteCopy) {
  auto nota = NotaModeloComListas("a");
  const auto& itens = nota->Servico.ItemServico;
  nota->Servico.ItemServico = itens;
  ASSERT_EQ(nota->Servico.ItemServico.Count(), 1);
  EXPECT_EQ(nota->Servico.ItemServico.GetItem(0)->Descricao, "a");

  TNFSe copia = *nota;
  nota.reset();
  ASSERT_EQ(copia.Despesa.Count(), 1);
  EXPECT_EQ(copia.Despesa.GetItem(0)->xDesp, "a");
}

}  // namespace
}  // namespace orvo::nfse_legacy
