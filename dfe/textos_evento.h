// dfe/textos_evento.h — the texts of the DF-e event types, one table shape for every family: for a
// type, the six-digit code (the shared event-code table's), the text written into descEvento and
// the printed name. The rows the NF-e, CT-e and MDF-e families write alike stand here once; each
// family fills the table with its own rows (its own types, and the printed name of its
// cancellation) and its event model reads every text through it.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"

namespace orvo::dfe {

// One row of a family's event texts: the type, the text written into descEvento and the printed
// name (left empty, the description itself).
struct TTextoEvento {
  TOrvoTipoEvento tipo;
  std::string_view descricao;
  std::string_view titulo{};
};

// A family's event texts: its own rows, then the rows every family shares.
class TTextosEvento {
 public:
  constexpr explicit TTextosEvento(std::span<const TTextoEvento> linhas) : FLinhas(linhas) {}

  // The six-digit code of the type in the shared event-code table, whatever the family; empty
  // when the conversion fails.
  std::string Codigo(TOrvoTipoEvento tipo) const;
  // The text written into descEvento; empty for a type without a row.
  std::string Descricao(TOrvoTipoEvento tipo) const;
  // The printed name; "Não Definido" for a type without a row.
  std::string Titulo(TOrvoTipoEvento tipo) const;

 private:
  // The family's row of the type, else the shared one; nullptr when neither has it.
  const TTextoEvento* Linha(TOrvoTipoEvento tipo) const;

  std::span<const TTextoEvento> FLinhas;
};

}  // namespace orvo::dfe
