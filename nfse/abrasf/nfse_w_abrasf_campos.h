// nfse/abrasf/nfse_w_abrasf_campos.h — a group of the ABRASF RPS as an ordered list of fields.
//
// Each group of the RPS ("Servico", "Valores", "Prestador", ...) is a list of fields in the
// layout's order: the element's tag, the id the alerts name, the type, the sizes, the occurrence
// and the function that reads the value from the note. One routine writes any list. A
// provider-version whose group differs from its family's in a field or two edits the family's list
// (insert a field after or before another, drop one, move one, give one another value) in its
// writer's set-up, instead of writing the whole group again.
//
// Every edit names the field it works on, or the one it places a field against, by its key; a key
// the list lacks is a fault of the provider's code and is refused at once (the writer's set-up
// throws), never found only when a note is written.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/xml/xml_writer.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

// One field of a group written by a writer of class TEscritor.
template <class TEscritor>
struct TCampoDoGrupo {
  // The name edits use: the tag, unless the group holds the tag in two places.
  std::string_view Chave = {};
  std::string_view Tag = {};
  std::string_view Id = {};
  dfe::TOrvoTipoCampo Tipo = dfe::TOrvoTipoCampo::tcStr;
  int16_t Min = 1;
  int16_t Max = 1;
  // The occurrence: the writer's option when given, else OcorrenciaDe's answer when given, else
  // Ocorrencia (-1 never written, 0 only when not empty, 1 always).
  int16_t Ocorrencia = 0;
  int32_t TEscritor::* OcorrenciaDaOpcao = nullptr;
  int16_t (*OcorrenciaDe)(const TEscritor&) = nullptr;
  rtl::Variant (*Valor)(TEscritor&) = nullptr;
  std::string_view Descricao = {};
  // The type and the sizes from the writer's options, when given (the rate's format, the ranges a
  // city sets for a code).
  dfe::TOrvoTipoCampo TEscritor::* TipoDaOpcao = nullptr;
  int32_t TEscritor::* MinDaOpcao = nullptr;
  int32_t TEscritor::* MaxDaOpcao = nullptr;
  // Instead of one element: whatever this function appends to the group (a nested group, a hook
  // of the writer, a choice the layout makes on the note's data).
  void (*Escrever)(TEscritor&, dfe::TOrvoXmlNode&) = nullptr;
};

// The ordered fields of one group, and the edits a provider-version makes to them.
template <class TEscritor>
class TListaDeCampos {
 public:
  using TCampo = TCampoDoGrupo<TEscritor>;

  TListaDeCampos() = default;
  // AGrupo names the group in the faults of the edits. Two fields of one key are refused.
  TListaDeCampos(std::string_view AGrupo, std::initializer_list<TCampo> ACampos) : FGrupo(AGrupo) {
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
  void TrocarValor(std::string_view AChave, rtl::Variant (*AValor)(TEscritor&)) { Campo(AChave).Valor = AValor; }
  void Substituir(std::string_view AChave, const TCampo& ACampo) {
    TCampo& atual = Campo(AChave);
    if (ACampo.Chave != AChave) RecusarRepetida(ACampo.Chave);
    atual = ACampo;
  }
  // The field of the key, for a change the edits above do not name (an occurrence, a size).
  TCampo& Campo(std::string_view AChave) { return FCampos[Posicao(AChave)]; }

  // ---- Writing ---------------------------------------------------------------------------------
  // Every field of the list, in its order, appended to AGrupo (a field left out appends nothing).
  void Gravar(TEscritor& AEscritor, dfe::TOrvoXmlNode& AGrupo) const {
    for (const TCampo& c : FCampos) {
      if (c.Escrever) {
        c.Escrever(AEscritor, AGrupo);
        continue;
      }
      const int16_t ocorrencia = c.OcorrenciaDaOpcao ? static_cast<int16_t>(AEscritor.*c.OcorrenciaDaOpcao)
                                 : c.OcorrenciaDe    ? c.OcorrenciaDe(AEscritor)
                                                     : c.Ocorrencia;
      // A field never written: its value is not even read.
      if (ocorrencia < 0) continue;
      const dfe::TOrvoTipoCampo tipo = c.TipoDaOpcao ? AEscritor.*c.TipoDaOpcao : c.Tipo;
      const int16_t minimo = c.MinDaOpcao ? static_cast<int16_t>(AEscritor.*c.MinDaOpcao) : c.Min;
      const int16_t maximo = c.MaxDaOpcao ? static_cast<int16_t>(AEscritor.*c.MaxDaOpcao) : c.Max;
      AGrupo.AppendChild(AEscritor.GerarCampo(tipo, c.Id, c.Tag, minimo, maximo, ocorrencia,
                                              c.Valor ? c.Valor(AEscritor) : rtl::Variant(), c.Descricao));
    }
  }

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
