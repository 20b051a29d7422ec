// nfse/abrasf/nfse_r_abrasf_campos.h — a group of an ABRASF document as the reader sees it: an
// ordered list of fields.
//
// Each group the ABRASF readers read ("InfNfse", "Servico", "Rps", the declaration, the
// cancellation's confirmation ...) is a list of fields in the order they are read: the element's
// tag (and the other name some layouts give it), the type its text is read as, the occurrence,
// and where the value lands in the note. One routine reads any list. A provider-version whose
// documents differ from its family's in a field or two edits the family's list with the edits the
// writers' lists take (nfse/xml/nfse_lista_campos.h: insert, drop, move, replace) or changes a
// field (another tag, another type), instead of reading the whole group again.
//
// A field that is more than one element read into one place (a nested group, a code converted by
// the provider's table, a rule that ties several of the note's fields) is a function of the reader
// (Ler), called in its place in the list.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "dfe/exceptions.h"
#include "dfe/xml/xml_reader.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/xml/nfse_lista_campos.h"
#include "nfse/xml/nfse_secoes_ini.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

// When a field's value replaces what the note holds.
enum class TOcorrenciaLida : uint8_t {
  // Always: an absent element reads as empty or zero and empties the note's field.
  Sempre,
  // Only while the note's field is empty or zero: what an outer group read first stands.
  SeVazio,
  // Only when the document's value is not empty or zero: an absent element leaves the note's field.
  SeLido,
};

// What is done to a text once read.
enum class TTratamentoTexto : uint8_t {
  Nenhum,
  // The provider's line-break text made CR LF.
  Quebras,
  // A doubly escaped ampersand ("&amp;" left after parsing) made "&".
  SemAmp,
  // A free text of the declaration: an escaped "<br>" and the provider's line-break text made CR LF.
  Informacoes,
};

// Where a field lands in the note, as the chain of members from the note down
// (&CampoDaNota<&TNFSe::Servico, &TDadosServico::CodigoCnae>).
template <auto... AMembros>
decltype(auto) CampoDaNota(TNFSe& ANota) {
  return (ANota .* ... .* AMembros);
}

// One field of a group read by a reader of class TLeitor.
template <class TLeitor>
struct TCampoLido {
  using TNode = const dfe::TOrvoXmlNode*;

  // The name edits use: the tag, unless the group reads the tag in two places.
  std::string_view Chave = {};
  std::string_view Tag = {};
  // The name some layouts give the element, read when Tag gives an empty value.
  std::string_view TagAlternativa = {};
  // The type the text is read as; for a number or a date left as text, the usual one (two
  // decimals, an integer, a date and time).
  dfe::TOrvoTipoCampo Tipo = dfe::TOrvoTipoCampo::tcStr;
  TOcorrenciaLida Ocorrencia = TOcorrenciaLida::Sempre;
  TTratamentoTexto Tratamento = TTratamentoTexto::Nenhum;
  // Where the value lands in the note: exactly one of these.
  std::string& (*Texto)(TNFSe&) = nullptr;
  double& (*Numero)(TNFSe&) = nullptr;
  int& (*Inteiro)(TNFSe&) = nullptr;
  rtl::TDateTime& (*Data)(TNFSe&) = nullptr;
  // Instead of one element: whatever this function reads from the group.
  void (*Ler)(TLeitor&, TNode) = nullptr;
};

// The ordered fields of one group, the edits a provider-version makes to them, and the reading.
template <class TLeitor>
class TListaDeLeitura : public TListaOrdenada<TCampoLido<TLeitor>> {
 public:
  using TCampo = TCampoLido<TLeitor>;
  using TNode = typename TCampo::TNode;
  TListaDeLeitura() = default;
  // AGrupo is also the element the group is read from among its parent's children (LerGrupo);
  // AGrupoAlternativo the name some layouts give that element.
  TListaDeLeitura(std::string_view AGrupo, std::initializer_list<TCampo> ACampos,
                  std::string_view AGrupoAlternativo = {})
      : TListaOrdenada<TCampo>(AGrupo, ACampos), FTag(AGrupo), FTagAlternativa(AGrupoAlternativo) {}
  TListaDeLeitura(std::string_view AGrupo, std::span<const TCampo> ACampos, std::string_view AGrupoAlternativo = {})
      : TListaOrdenada<TCampo>(AGrupo, ACampos), FTag(AGrupo), FTagAlternativa(AGrupoAlternativo) {}

  // The group read from an element of another name (and without the other name).
  void RenomearGrupo(std::string_view ATag) {
    FTag = ATag;
    FTagAlternativa = {};
  }
  // The field read from another element (and without the other name).
  void Renomear(std::string_view AChave, std::string_view ATag) {
    TCampo& campo = this->Campo(AChave);
    campo.Tag = ATag;
    campo.TagAlternativa = {};
  }
  void TrocarTipo(std::string_view AChave, dfe::TOrvoTipoCampo ATipo) { this->Campo(AChave).Tipo = ATipo; }
  void TrocarLeitura(std::string_view AChave, void (*ALer)(TLeitor&, TNode)) {
    TCampo& campo = this->Campo(AChave);
    campo = TCampo{.Chave = campo.Chave, .Ler = ALer};
  }

  // ---- Reading ---------------------------------------------------------------------------------
  // The group's element among the children of APai (its other name when it lacks the first) read;
  // without it nothing changes.
  void LerGrupo(TLeitor& ALeitor, TNode APai) const {
    TNode grupo = ALeitor.Filho(APai, FTag);
    if (!grupo && !FTagAlternativa.empty()) grupo = ALeitor.Filho(APai, FTagAlternativa);
    if (grupo) Ler(ALeitor, grupo);
  }
  // Every field of the list, in its order, read among the children of AGrupo (by local name,
  // whatever the prefix) into ALeitor's note.
  void Ler(TLeitor& ALeitor, TNode AGrupo) const {
    for (const TCampo& c : this->Campos()) {
      if (c.Ler) {
        c.Ler(ALeitor, AGrupo);
        continue;
      }
      TNFSe& n = *ALeitor.NFSe;
      if (c.Texto) {
        LerValor(c, c.Texto(n), [&](std::string_view ATag) {
          return ALeitor.TextoTratado(rtl::VarToStr(ALeitor.ConteudoDe(AGrupo, ATag, c.Tipo)), c.Tratamento);
        });
      } else if (c.Numero) {
        LerValor(c, c.Numero(n), [&](std::string_view ATag) {
          return rtl::VarToDouble(ALeitor.ConteudoDe(AGrupo, ATag, Tipo(c, dfe::TOrvoTipoCampo::tcDe2)));
        });
      } else if (c.Inteiro) {
        LerValor(c, c.Inteiro(n), [&](std::string_view ATag) {
          return static_cast<int>(
              rtl::VarToInt64(ALeitor.ConteudoDe(AGrupo, ATag, Tipo(c, dfe::TOrvoTipoCampo::tcInt))));
        });
      } else if (c.Data) {
        LerValor(c, c.Data(n), [&](std::string_view ATag) {
          return rtl::VarToDateTime(ALeitor.ConteudoDe(AGrupo, ATag, Tipo(c, dfe::TOrvoTipoCampo::tcDatHor)));
        });
      } else {
        throw dfe::EOrvoDFeException("O grupo " + std::string(this->Grupo()) + " não diz onde fica o campo " +
                                     std::string(c.Chave));
      }
    }
  }

 private:
  static dfe::TOrvoTipoCampo Tipo(const TCampo& ACampo, dfe::TOrvoTipoCampo AUsual) {
    return ACampo.Tipo == dfe::TOrvoTipoCampo::tcStr ? AUsual : ACampo.Tipo;
  }
  template <class T, class F>
  static void LerValor(const TCampo& ACampo, T& ADestino, F ALerTag) {
    if (ACampo.Ocorrencia == TOcorrenciaLida::SeVazio && ADestino != T{}) return;
    T valor = ALerTag(ACampo.Tag);
    if (valor == T{} && !ACampo.TagAlternativa.empty()) valor = ALerTag(ACampo.TagAlternativa);
    if (ACampo.Ocorrencia == TOcorrenciaLida::SeLido && valor == T{}) return;
    ADestino = std::move(valor);
  }

  std::string_view FTag;
  std::string_view FTagAlternativa;
};

}  // namespace orvo::nfse
