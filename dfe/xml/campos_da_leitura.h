// dfe/xml/campos_da_leitura.h — the strict reading of a document's number, date, time and code
// fields, shared by the readers of the fiscal documents. An empty or missing field reads as the
// empty value of its type; a field holding text that is not a value of its type (or a code its
// table lacks) raises the reader's own exception naming the group, the field and the text:
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
// The services' replies are read the same way (dfe/xml/leitura_de_resposta).
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dfe/xml/xml_document.h"
#include "platform/rtl/exceptions.h"

namespace orvo::dfe {

// The message above; the group is named by its element's name when there is one.
std::string MensagemDeCampoInvalido(const TOrvoXmlNode* AGrupo, std::string_view Nome, const TOrvoXmlNode* ACampo);
// The same message from the group's name (empty: no group), the field's name and its text (trimmed),
// for readers that walk a document as text.
std::string MensagemDeCampoInvalido(std::string_view Grupo, std::string_view Nome, std::string_view Texto);

// A trimmed text as a sign and digits in the range of a 32-bit integer (64-bit with `bits64`):
// 0 for an empty text, nothing for any other text.
std::optional<int64_t> InteiroEstritoDoTexto(std::string_view Texto, bool bits64 = false);
// The same for a number the document must hold (an item's number): nothing for an empty text too.
std::optional<int64_t> InteiroExigidoDoTexto(std::string_view Texto);
// The same over a field's text: 0 for a missing field.
std::optional<int> InteiroEstritoDoCampo(const TOrvoXmlNode* ACampo);

// A postal code: the integer above, or its eight digits written with the dash ("01001-000").
std::optional<int> CepEstritoDoCampo(const TOrvoXmlNode* ACampo);

// Whether `valor`, what the lenient conversion read from the field, is the field's value: a
// text that is no number reads as 0 there, and NaN or an infinity is no amount either.
bool DecimalDoCampoValido(const TOrvoXmlNode* ACampo, double valor);

// A trimmed text in the one form of a decimal of the NF-e's layouts: an optional sign, digits and at most one
// "." ("-12.50", ".5"); no ",", thousands marks or exponent ("238.643,07" and "1e3" are none).
bool TextoDecimalXml(std::string_view Texto);
// The same check over the text of a field and what the lenient conversion read from it: an
// empty text is the empty value.
bool DecimalXmlValido(std::string_view Texto, double valor);

// DecimalDoCampoValido over the field's text.
bool DecimalDoTextoValido(std::string_view Texto, double valor);

// A trimmed text as a finite decimal written with either separator; nothing for an empty text or
// one that is no number.
std::optional<double> DecimalEstritoDoTexto(std::string_view Texto);

// The strict readers over a field already found (which may be null), raising EExcecao.
template <class EExcecao>
struct TCamposEstritos {
  using TNode = const TOrvoXmlNode*;

  [[noreturn]] static void Invalido(TNode AGrupo, std::string_view Nome, TNode ACampo) {
    throw EExcecao(MensagemDeCampoInvalido(AGrupo, Nome, ACampo));
  }

  static int Inteiro(TNode AGrupo, std::string_view Nome, TNode ACampo) {
    const std::optional<int> valor = InteiroEstritoDoCampo(ACampo);
    if (!valor) Invalido(AGrupo, Nome, ACampo);
    return *valor;
  }

  static int Cep(TNode AGrupo, std::string_view Nome, TNode ACampo) {
    const std::optional<int> valor = CepEstritoDoCampo(ACampo);
    if (!valor) Invalido(AGrupo, Nome, ACampo);
    return *valor;
  }

  static double Decimal(TNode AGrupo, std::string_view Nome, TNode ACampo, double valorLido) {
    if (!DecimalDoCampoValido(ACampo, valorLido)) Invalido(AGrupo, Nome, ACampo);
    return valorLido;
  }

  // A decimal of the DF-e layouts, in their one form (TextoDecimalXml): the lenient conversion
  // behind `valorLido` also takes a comma and thousands marks ("238.643,07"), which they never
  // write.
  static double DecimalXml(TNode AGrupo, std::string_view Nome, TNode ACampo, double valorLido) {
    if (!(ACampo ? DecimalXmlValido(ACampo->Content(), valorLido) : std::isfinite(valorLido)))
      Invalido(AGrupo, Nome, ACampo);
    return valorLido;
  }

  // A date or time: `Ler()` converts the field and raises rtl::EConvertError when it does not read.
  template <class FLer>
  static auto DataHora(TNode AGrupo, std::string_view Nome, TNode ACampo, FLer&& Ler) {
    try {
      return Ler();
    } catch (const rtl::EConvertError&) {
      Invalido(AGrupo, Nome, ACampo);
    }
  }

  // A code through its table's converter (`bool& ok, text`): an empty text gives what the
  // converter gives for no text; a text the table lacks raises.
  template <class FConverter>
  static auto Codigo(TNode AGrupo, std::string_view Nome, TNode ACampo, const std::string& texto,
                     FConverter&& Converter) {
    bool ok = false;
    auto valor = Converter(ok, texto);
    if (!ok && !texto.empty()) Invalido(AGrupo, Nome, ACampo);
    return valor;
  }

  // An integer attribute of the element that must hold one (an item's number): an empty text, or
  // one that is no integer, raises naming the element and the attribute.
  static int AtributoInteiro(TNode AElemento, std::string_view Nome, std::string_view Texto) {
    const std::optional<int64_t> valor = InteiroExigidoDoTexto(Texto);
    if (!valor) throw EExcecao(MensagemDeCampoInvalido(AElemento ? AElemento->Name() : std::string(), Nome, Texto));
    return static_cast<int>(*valor);
  }

  // A decimal attribute of the element that must hold one (a layout's version), written with
  // either separator: an empty text, or one that is no number, raises naming the element and
  // the attribute.
  static double AtributoDecimal(TNode AElemento, std::string_view Nome, std::string_view Texto) {
    const std::optional<double> valor = DecimalEstritoDoTexto(Texto);
    if (!valor) throw EExcecao(MensagemDeCampoInvalido(AElemento ? AElemento->Name() : std::string(), Nome, Texto));
    return *valor;
  }
};

}  // namespace orvo::dfe
