// dfe/xml/campos_do_grupo.h — the strict field readers of campos_da_leitura.h over a group and
// the local name of its child (any namespace prefix), for the readers that find their fields as
// the replies' readers do (the stored events). An empty or missing field reads as the empty
// value of its type; any other text that is no value of its type, or a code its table lacks,
// raises EExcecao with
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
#pragma once
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "dfe/exceptions.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

// The message of campos_da_leitura.h for a value given as text (an attribute's).
inline std::string MensagemDeTextoInvalido(const TOrvoXmlNode* AGrupo, std::string_view Nome, std::string_view texto) {
  return MensagemDeCampoInvalido(AGrupo ? std::string_view(AGrupo->Name()) : std::string_view(), Nome, texto);
}

// The infEvento of a stored event of a family whose event element is `evento` or `elementoEvento`,
// bare or inside the family's processed file `elementoProc`; null for any other document.
inline const TOrvoXmlNode* InfEventoDoDocumento(const TOrvoXmlNode* raiz, std::string_view elementoEvento,
                                                std::string_view elementoProc) {
  if (!raiz) return nullptr;
  const std::string_view nome = raiz->LocalNameView();
  if (nome == elementoEvento || nome == "evento") return resposta::Filho(raiz, "infEvento");
  if (nome != elementoProc) return nullptr;
  const TOrvoXmlNode* evento = resposta::Filho(raiz, elementoEvento);
  if (!evento) evento = resposta::Filho(raiz, "evento");
  return resposta::Filho(evento, "infEvento");
}

// `ler(root)` over the text parsed, so that a reader's field error is raised: for a text that did
// not read, to say why when one of its fields is the cause; nothing for a text that does not parse.
template <class FLer>
void LerTextoAnalisavel(const std::string& xml, FLer&& ler) {
  TOrvoXmlDocument documento;
  try {
    documento.LoadFromXml(xml);
  } catch (const std::exception&) {
    return;
  }
  ler(documento.Root());
}

template <class EExcecao>
struct TCamposDoGrupo {
  using TNode = const TOrvoXmlNode*;
  using Campos = TCamposEstritos<EExcecao>;

  // The reply helpers raise the DF-e exception for a field they cannot read; a reader of a
  // stored document raises its own, with the same message.
  template <class F>
  static auto NaExcecaoDoLeitor(F&& ler) {
    try {
      return ler();
    } catch (const EExcecao&) {
      throw;
    } catch (const EOrvoDFeException& e) {
      throw EExcecao(e.what());
    }
  }

  static std::string Texto(TNode AGrupo, std::string_view tag) { return resposta::Texto(AGrupo, tag); }

  static int32_t Inteiro(TNode AGrupo, std::string_view tag) {
    return Campos::Inteiro(AGrupo, tag, resposta::Filho(AGrupo, tag));
  }

  static double Decimal(TNode AGrupo, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDe2) {
    return NaExcecaoDoLeitor([&] {
      return Campos::DecimalXml(AGrupo, tag, resposta::Filho(AGrupo, tag), resposta::Decimal(AGrupo, tag, tipo));
    });
  }

  static rtl::TDateTime DataHora(TNode AGrupo, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor) {
    return NaExcecaoDoLeitor([&] {
      return Campos::DataHora(AGrupo, tag, resposta::Filho(AGrupo, tag),
                              [&] { return resposta::DataHora(AGrupo, tag, tipo); });
    });
  }

  // A code through its table's lenient converter (`bool& ok, text`): the converter's value for
  // no text when the field is empty or missing.
  template <class FConverter>
  static auto Codigo(TNode AGrupo, std::string_view tag, FConverter&& Converter) {
    const std::string texto = Texto(AGrupo, tag);
    return Campos::Codigo(AGrupo, tag, resposta::Filho(AGrupo, tag), texto,
                          [&](bool& ok, const std::string& t) { return Converter(ok, t); });
  }

  // An event type through its family's converter: a code of the shape of one (digits) that the
  // family's table lacks is an event type newer than the table and reads as `naoMapeado`, as
  // the services add types the readers have not met; only a text that is no code raises.
  template <class T, class FConverter>
  static T CodigoDeEvento(TNode AGrupo, std::string_view tag, T naoMapeado, FConverter&& Converter) {
    return NaExcecaoDoLeitor([&] { return resposta::CodigoDeEvento(AGrupo, tag, naoMapeado, Converter); });
  }

  // A code through a converter that raises on a text its table lacks (called only for a
  // non-empty text); `vazio` for an empty or missing field.
  template <class T, class FConverter>
  static T CodigoEstrito(TNode AGrupo, std::string_view tag, T vazio, FConverter&& Converter) {
    const std::string texto = Texto(AGrupo, tag);
    if (texto.empty()) return vazio;
    try {
      return Converter(texto);
    } catch (const std::exception&) {
      Campos::Invalido(AGrupo, tag, resposta::Filho(AGrupo, tag));
    }
  }

  // An integer attribute of the element (a sign and digits, blanks around allowed): `ausente`
  // when it is missing or empty.
  static int32_t AtributoInteiro(TNode AElemento, std::string_view nome, int32_t ausente) {
    const std::string texto = resposta::Atributo(AElemento, nome);
    if (texto.empty()) return ausente;
    const std::optional<int64_t> valor = InteiroEstritoDoTexto(texto);
    if (!valor) throw EExcecao(MensagemDeTextoInvalido(AElemento, nome, texto));
    return static_cast<int32_t>(*valor);
  }
};

}  // namespace orvo::dfe
