// nfse/abrasf/nfse_w_abrasf_campos.h — a group of the ABRASF RPS as an ordered list of fields.
//
// Each group of the RPS ("Servico", "Valores", "Prestador", ...) is a list of fields in the
// layout's order: the element's tag, the id the alerts name, the type, the sizes, the occurrence
// and the function that reads the value from the note. One routine writes any list. A
// provider-version whose group differs from its family's in a field or two edits the family's list
// (insert a field after or before another, drop one, move one, give one another value) in its
// writer's set-up, instead of writing the whole group again.
//
// The list and its edits are the ones the readers' groups use too (nfse/xml/nfse_lista_campos.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "dfe/xml/xml_writer.h"
#include "nfse/xml/nfse_lista_campos.h"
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

// The ordered fields of one group, the edits a provider-version makes to them (the list's), and
// the writing of the group.
template <class TEscritor>
class TListaDeCampos : public TListaOrdenada<TCampoDoGrupo<TEscritor>> {
 public:
  using TCampo = TCampoDoGrupo<TEscritor>;
  using TListaOrdenada<TCampo>::TListaOrdenada;

  void TrocarValor(std::string_view AChave, rtl::Variant (*AValor)(TEscritor&)) { this->Campo(AChave).Valor = AValor; }

  // ---- Writing ---------------------------------------------------------------------------------
  // Every field of the list, in its order, appended to AGrupo (a field left out appends nothing).
  void Gravar(TEscritor& AEscritor, dfe::TOrvoXmlNode& AGrupo) const {
    for (const TCampo& c : this->Campos()) {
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
      AEscritor.AnexarCampo(AGrupo, tipo, c.Id, c.Tag, minimo, maximo, ocorrencia,
                            c.Valor ? c.Valor(AEscritor) : rtl::Variant(), c.Descricao);
    }
  }
};

}  // namespace orvo::nfse
