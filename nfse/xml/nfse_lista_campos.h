// nfse/xml/nfse_lista_campos.h — an ordered list of a group's fields and the edits a
// provider-version makes to it.
//
// A group of the ABRASF RPS or NFS-e is, for its writer and for its reader alike, a list of fields
// in the layout's order. A provider-version whose group differs from its family's in a field or two
// edits the family's list (insert a field after or before another, drop one, move one, replace
// one, keep only some) instead of writing or reading the whole group again. What a field holds is
// the writer's or the reader's (TCampo); the list only needs its key (Chave).
//
// Every edit names the field it works on, or the one it places a field against, by its key; a key
// the list lacks is a fault of the provider's code and is refused at once (the set-up throws),
// never found only when a note is written or read.
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/exceptions.h"

namespace orvo::nfse {

template <class TCampoDaLista>
class TListaOrdenada {
 public:
  using TCampo = TCampoDaLista;

  TListaOrdenada() = default;
  // AGrupo names the group in the faults of the edits. Two fields of one key are refused.
  TListaOrdenada(std::string_view AGrupo, std::initializer_list<TCampo> ACampos)
      : TListaOrdenada(AGrupo, std::span<const TCampo>(ACampos.begin(), ACampos.size())) {}
  // The fields of a table several lists share (one group read into several places of a note).
  TListaOrdenada(std::string_view AGrupo, std::span<const TCampo> ACampos) : FGrupo(AGrupo) {
    FCampos.reserve(ACampos.size() + 4);
    for (const TCampo& c : ACampos) Acrescentar(c);
  }

  std::string_view Grupo() const { return FGrupo; }
  std::span<const TCampo> Campos() const { return FCampos; }
  bool Contem(std::string_view AChave) const { return Procurar(AChave) != FCampos.end(); }

  // ---- Edits -----------------------------------------------------------------------------------
  void Acrescentar(const TCampo& ACampo) {
    RecusarRepetida(ACampo.Chave);
    FCampos.push_back(ACampo);
  }
  void InserirApos(std::string_view AAncora, const TCampo& ACampo) {
    RecusarRepetida(ACampo.Chave);
    FCampos.insert(FCampos.begin() + static_cast<std::ptrdiff_t>(Posicao(AAncora) + 1), ACampo);
  }
  void InserirAntes(std::string_view AAncora, const TCampo& ACampo) {
    RecusarRepetida(ACampo.Chave);
    FCampos.insert(FCampos.begin() + static_cast<std::ptrdiff_t>(Posicao(AAncora)), ACampo);
  }
  void Remover(std::string_view AChave) { FCampos.erase(FCampos.begin() + static_cast<std::ptrdiff_t>(Posicao(AChave))); }
  // Every field of the keys dropped; a missing one refused before the list changes.
  void Remover(std::initializer_list<std::string_view> AChaves) {
    for (std::string_view chave : AChaves) Posicao(chave);
    for (std::string_view chave : AChaves) Remover(chave);
  }
  // Only the fields of the keys kept, in the order given (a city whose group is a few of the
  // family's fields, reordered); a missing or repeated key refused before the list changes.
  void Manter(std::initializer_list<std::string_view> AChaves) {
    std::vector<TCampo> campos;
    campos.reserve(AChaves.size() + 4);
    for (std::string_view chave : AChaves) {
      if (std::any_of(campos.begin(), campos.end(), [chave](const TCampo& c) { return c.Chave == chave; }))
        throw dfe::EOrvoDFeException("O grupo " + std::string(FGrupo) + " já tem o campo " + std::string(chave));
      campos.push_back(FCampos[Posicao(chave)]);
    }
    FCampos = std::move(campos);
  }
  // The field AChave taken out and placed right after (before) AAncora.
  void MoverApos(std::string_view AChave, std::string_view AAncora) { Mover(AChave, AAncora, 1); }
  void MoverAntes(std::string_view AChave, std::string_view AAncora) { Mover(AChave, AAncora, 0); }
  void Substituir(std::string_view AChave, const TCampo& ACampo) {
    TCampo& atual = Campo(AChave);
    if (ACampo.Chave != AChave) RecusarRepetida(ACampo.Chave);
    atual = ACampo;
  }
  // The field of the key, for a change the edits above do not name (an occurrence, a size).
  TCampo& Campo(std::string_view AChave) { return FCampos[Posicao(AChave)]; }

 private:
  using TIterador = typename std::vector<TCampo>::const_iterator;

  TIterador Procurar(std::string_view AChave) const {
    return std::find_if(FCampos.begin(), FCampos.end(), [AChave](const TCampo& c) { return c.Chave == AChave; });
  }
  std::size_t Posicao(std::string_view AChave) const {
    const TIterador campo = Procurar(AChave);
    if (campo == FCampos.end())
      throw dfe::EOrvoDFeException("O grupo " + std::string(FGrupo) + " não tem o campo " + std::string(AChave));
    return static_cast<std::size_t>(campo - FCampos.begin());
  }
  void RecusarRepetida(std::string_view AChave) const {
    if (AChave.empty() || Contem(AChave))
      throw dfe::EOrvoDFeException("O grupo " + std::string(FGrupo) + " já tem o campo " + std::string(AChave));
  }
  void Mover(std::string_view AChave, std::string_view AAncora, std::size_t ADepois) {
    const TCampo campo = Campo(AChave);
    Posicao(AAncora);  // a missing anchor is refused before the list changes
    Remover(AChave);
    FCampos.insert(FCampos.begin() + static_cast<std::ptrdiff_t>(Posicao(AAncora) + ADepois), campo);
  }

  std::string_view FGrupo;
  std::vector<TCampo> FCampos;
};

}  // namespace orvo::nfse
