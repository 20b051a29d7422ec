// dfe/xml/campos_do_leitor.h — the strict typed reads over the older reader (TLeitor), for the
// documents it reads as text. An empty or missing field reads as the empty value of its type (0,
// no date, the converter's value for no text); a field holding text that is no value of its type,
// or a code its table lacks, raises rtl::EConvertError naming the current group, the field and
// the text:
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
// A text the reader's own conversion reads to its value (blanks around it, a date with or
// without its time) reads the same here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/qzd_leitor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

// The local name of the first element of a group text ("InfNfse" of "<ns2:InfNfse Id=...>");
// empty when it holds none.
std::string NomeDoGrupoDoLeitor(std::string_view grupo);

// The message above for a field (or an attribute) of the reader's current group.
[[noreturn]] void CampoInvalidoDoLeitor(const TLeitor& l, std::string_view tag, std::string_view texto);

// A whole number: an optional sign and digits within 32 bits.
int32_t InteiroDoLeitor(TLeitor& l, std::string_view tag);
// A decimal of that type (tcDe2...): what the reader reads, unless the text is no number.
double DecimalDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag);
// The same for a decimal of the DF-e layouts, in their one form (TextoDecimalXml): a comma or
// thousands marks ("238.643,07"), which the reader's conversion takes, raise too.
double DecimalXmlDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag);
// A decimal attribute of the current group (a layout's version): `vazio` when it is missing or
// blank.
double DecimalDoAtributoDoLeitor(TLeitor& l, std::string_view atributo, double vazio);
// A date or time of that type (tcDat, tcDatCFe, tcHorCFe...); 0 for an empty field.
rtl::TDateTime DataDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag);

// A code through its table's converter (`bool& ok, text`), the field read as text: an empty text
// gives what the converter gives for none.
template <class FConverter>
auto CodigoDoLeitor(TLeitor& l, std::string_view tag, FConverter&& Converter) {
  const std::string texto = rtl::VarToStr(l.rCampo(TOrvoTipoCampo::tcStr, tag));
  bool ok = false;
  auto valor = Converter(ok, texto);
  if (!ok && !texto.empty()) CampoInvalidoDoLeitor(l, tag, texto);
  return valor;
}

}  // namespace orvo::dfe
