#include "foundation/collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace orvo::foundation;

namespace {

// A repeated group with a default and a nested list, as the document models have.
struct TGrupo {
  std::string nome = "padrão";
  TOrvoCollection<TGrupo> filhos;
};

std::vector<std::string> Nomes(const TOrvoCollection<TGrupo>& lista) {
  std::vector<std::string> nomes;
  for (const TGrupo* item : lista) nomes.push_back(item->nome);
  return nomes;
}

TOrvoCollection<TGrupo> Lista(const std::vector<std::string>& nomes) {
  TOrvoCollection<TGrupo> lista;
  for (const auto& nome : nomes) lista.New()->nome = nome;
  return lista;
}

}  // namespace

TEST(TOrvoCollection, NewItemsKeepTheirDefaultsAndOrder) {
  TOrvoCollection<TGrupo> lista;
  TGrupo* primeiro = lista.New();
  TGrupo* segundo = lista.Add();
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.Items(0), primeiro);
  EXPECT_EQ(lista[1], segundo);
  EXPECT_EQ(segundo->nome, "padrão");
  EXPECT_EQ(segundo->filhos.Count(), 0);
}

// The copy, the assignment and Assign give lists of their own: changing one never changes
// the other, down to the nested lists.
TEST(TOrvoCollection, CopiesAreDeep) {
  TOrvoCollection<TGrupo> origem = Lista({"a", "b"});
  origem.Items(1)->filhos.New()->nome = "b1";

  TOrvoCollection<TGrupo> copia(origem);
  TOrvoCollection<TGrupo> atribuida = Lista({"x", "y", "z"});
  atribuida = origem;
  TOrvoCollection<TGrupo> por_assign;
  por_assign.Assign(origem);
  for (TOrvoCollection<TGrupo>* destino : {&copia, &atribuida, &por_assign}) {
    EXPECT_EQ(Nomes(*destino), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(destino->Items(0), origem.Items(0));
    destino->Items(1)->filhos.Items(0)->nome = "mudado";
    destino->Items(0)->nome = "mudado";
  }
  EXPECT_EQ(Nomes(origem), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(origem.Items(1)->filhos.Items(0)->nome, "b1");
}

// A list assigned from itself, or from a list inside one of its own items, ends as a copy of
// what the source held before.
TEST(TOrvoCollection, AssignFromItselfOrItsOwnItems) {
  TOrvoCollection<TGrupo> lista = Lista({"a", "b"});
  lista.Assign(lista);
  lista = lista;
  EXPECT_EQ(Nomes(lista), (std::vector<std::string>{"a", "b"}));

  lista.Items(0)->filhos = Lista({"a1", "a2"});
  lista.Assign(lista.Items(0)->filhos);
  EXPECT_EQ(Nomes(lista), (std::vector<std::string>{"a1", "a2"}));
}

TEST(TOrvoCollection, IndexOutsideTheListAndEmptyItemsAreRefused) {
  TOrvoCollection<TGrupo> lista = Lista({"a"});
  for (int index : {-1, 1, 5}) {
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { lista.Items(index); }),
              "List index out of bounds (" + std::to_string(index) + ")");
    EXPECT_THROW(lista.SetItem(index, std::make_unique<TGrupo>()), orvo::rtl::EListError) << index;
  }
  EXPECT_THROW(lista.SetItem(0, nullptr), std::invalid_argument);
  EXPECT_EQ(Nomes(lista), (std::vector<std::string>{"a"}));

  auto novo = std::make_unique<TGrupo>();
  novo->nome = "trocado";
  lista.SetItem(0, std::move(novo));
  EXPECT_EQ(Nomes(lista), (std::vector<std::string>{"trocado"}));
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
}
