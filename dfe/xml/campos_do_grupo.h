// dfe/xml/campos_do_grupo.h — the strict field readers of campos_da_leitura.h over a group and
// the local name of its child (any namespace prefix), for the readers that find their fields as
// the replies' readers do (the stored events). An empty or missing field reads as the empty
// value of its type; any other text that is no value of its type, or a code its table lacks,
// raises EExcecao with
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
#pragma once
#include <charconv>
#include <cstdint>
#include <exception>
#include <system_error>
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
      return Campos::Decimal(AGrupo, tag, resposta::Filho(AGrupo, tag), resposta::Decimal(AGrupo, tag, tipo));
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
    std::string_view digitos = texto;
    const bool negativo = digitos.front() == '-';
    if (negativo || digitos.front() == '+') digitos.remove_prefix(1);
    int32_t valor = 0;
    const auto [fim, erro] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
    if (digitos.empty() || digitos.front() < '0' || digitos.front() > '9' || erro != std::errc() ||
        fim != digitos.data() + digitos.size())
      throw EExcecao(MensagemDeTextoInvalido(AElemento, nome, texto));
    return negativo ? -valor : valor;
  }
};

}  // namespace orvo::dfe
