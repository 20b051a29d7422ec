// nfe/events/nfe_evento_grupos.h — the item groups of the tax-reform events that share one
// shape (item number, IBS and CBS amounts, a stock-control quantity and unit), described once
// for the writer and for every reader of the XML, INI and JSON forms: the element name (also
// the INI section stem and the JSON array), the list of the details it fills, the names of its
// quantity and unit and the layout IDs the writer carries into its alerts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "nfe/events/nfe_evento_class.h"

namespace orvo::nfe::detail {

template <class Item>
struct TGrupoReforma {
  using TItem = Item;
  using TEstoque = typename Item::TEstoque;
  std::string_view tag;
  TNFeCollection<Item> TDetEvento::*lista;
  double TEstoque::*quantidade;
  std::string_view nomeQuantidade;
  std::string TEstoque::*unidade;
  std::string_view nomeUnidade;
  std::string_view idVIBS, idVCBS, idQuantidade, idUnidade;
  int16_t maxQuantidade;
};

// The supplier's perishing carries the taxes of the lost quantity in its stock control too.
template <class Item>
inline constexpr bool kEstoqueComValores = std::is_same_v<typename Item::TEstoque, TgControleEstoquePerecimentoForn>;
// The personal consumption names the document each item came in.
template <class Item>
inline constexpr bool kComDFeReferenciado = std::is_same_v<Item, TgConsumoCollectionItem>;

inline constexpr TGrupoReforma<TgConsumoZFMCollectionItem> kGrupoConsumoZFM{
    "gConsumo", &TDetEvento::gConsumoZFM, &TgControleEstoqueZFM::qtde, "qtde", &TgControleEstoqueZFM::unidade,
    "unidade", "P25", "P26", "P28", "P29", 15};
inline constexpr TGrupoReforma<TgPerecimentoFornCollectionItem> kGrupoPerecimentoForn{
    "gPerecimento", &TDetEvento::gPerecimentoForn, &TgControleEstoquePerecimentoForn::qPerecimento,
    "qPerecimento", &TgControleEstoquePerecimentoForn::uPerecimento, "uPerecimento", "P25", "P26", "P28", "P29",
    15};
inline constexpr TGrupoReforma<TgItemNaoFornecidoCollectionItem> kGrupoItemNaoFornecido{
    "gItemNaoFornecido", &TDetEvento::gItemNaoFornecido, &TgControleEstoqueItemNaoFornecido::qNaoFornecida,
    "qNaoFornecida", &TgControleEstoqueItemNaoFornecido::uNaoFornecida, "uNaoFornecida", "P24", "P25", "P28",
    "P29", 14};
inline constexpr TGrupoReforma<TgConsumoCollectionItem> kGrupoConsumo{
    "gConsumo", &TDetEvento::gConsumo, &TgControleEstoque::qConsumo, "qConsumo", &TgControleEstoque::uConsumo,
    "uConsumo", "HP25", "HP26", "HP28", "HP29", 15};
inline constexpr TGrupoReforma<TgPerecimentoCollectionItem> kGrupoPerecimento{
    "gPerecimento", &TDetEvento::gPerecimento, &TgControleEstoquePerecimento::qPerecimento, "qPerecimento",
    &TgControleEstoquePerecimento::uPerecimento, "uPerecimento", "HP25", "HP26", "HP28", "HP29", 15};
inline constexpr TGrupoReforma<TgImobilizacaoCollectionItem> kGrupoImobilizacao{
    "gImobilizacao", &TDetEvento::gImobilizacao, &TgControleEstoqueImobilizacao::qImobilizado, "qImobilizado",
    &TgControleEstoqueImobilizacao::uImobilizado, "uImobilizado", "HP25", "HP26", "HP28", "HP29", 15};
inline constexpr TGrupoReforma<TgConsumoCombCollectionItem> kGrupoConsumoComb{
    "gConsumoComb", &TDetEvento::gConsumoComb, &TgControleEstoqueComb::qComb, "qComb", &TgControleEstoqueComb::uComb,
    "uComb", "HP25", "HP26", "HP28", "HP29", 15};

// Calls f with the group description of the event type; false when the type has none.
template <class F>
bool ComGrupoReforma(TOrvoTipoEvento tipo, F&& f) {
  using enum TOrvoTipoEvento;
  switch (tipo) {
    case teImporALCZFM: f(kGrupoConsumoZFM); return true;
    case tePerecPerdaRouboFurtoTranspContratFornec: f(kGrupoPerecimentoForn); return true;
    case teFornecNaoRealizPagAntec: f(kGrupoItemNaoFornecido); return true;
    case teDestItemConsPessoal: f(kGrupoConsumo); return true;
    case tePerecPerdaRouboFurtoTranspContratAqu: f(kGrupoPerecimento); return true;
    case teImobilizacaoItem: f(kGrupoImobilizacao); return true;
    case teSolicApropCredCombustivel: f(kGrupoConsumoComb); return true;
    default: return false;
  }
}

// Fills an item's amounts, stock control and (personal consumption) referenced document from
// readers of named values of the item, of its stock control and of its referenced document
// (null: left empty). A reader has Decimal, Texto and Inteiro of a name.
template <class Item, class Fonte>
void PreencherItemReforma(const TGrupoReforma<Item>& grupo, Item& item, const Fonte& valores, const Fonte& estoque,
                          const Fonte* referencia) {
  item.vIBS = valores.Decimal("vIBS");
  item.vCBS = valores.Decimal("vCBS");
  auto& controle = item.gControleEstoque;
  controle.*grupo.quantidade = estoque.Decimal(grupo.nomeQuantidade);
  controle.*grupo.unidade = estoque.Texto(grupo.nomeUnidade);
  if constexpr (kEstoqueComValores<Item>) {
    controle.vIBS = estoque.Decimal("vIBS");
    controle.vCBS = estoque.Decimal("vCBS");
  }
  if constexpr (kComDFeReferenciado<Item>) {
    if (referencia) {
      item.DFeReferenciado.nItem = referencia->Inteiro("nItem");
      item.DFeReferenciado.chaveAcesso = referencia->Texto("chaveAcesso");
    }
  }
}

// The presumed-credit code of a reply or stored event: a whole number from 1 to 13 ("01" or "1"
// give cp01). Anything else raises "Valor string inválido para TcCredPres: <text>", so no value
// outside the enumeration is ever stored.
TcCredPres CCredPresDoNumero(const std::string& texto);

// The three event types whose only own field is the acceptance indicator.
inline bool EventoDeAceitacao(TOrvoTipoEvento tipo) {
  using enum TOrvoTipoEvento;
  return tipo == teAceiteDebitoApuracaoNotaCredito || tipo == teManifPedTransfCredIBSSucessao ||
         tipo == teManifPedTransfCredCBSSucessao;
}

}  // namespace orvo::nfe::detail
