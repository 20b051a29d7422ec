// nfse_legacy/leitura/pnfs_nfse_r_campos.h — the strict typed reads of the older component's
// readers of notes and replies. An empty or missing field reads as the empty value of its type
// (0, no date, the converter's value for no text); a field holding text that is no value of its
// type, or a code its table lacks, raises rtl::EConvertError naming the current group, the field
// and the text:
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
// A text the lenient conversion reads to its value (a comma decimal, blanks around it, a date
// with or without its time) reads the same here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy::leitura {

// The local name of the first element of a group text ("InfNfse" of "<ns2:InfNfse Id=...>");
// empty when it holds none.
std::string NomeDoGrupoDaLeitura(std::string_view grupo);

// The message above for a field of the reader's current group.
std::string MensagemDoCampoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto);
[[noreturn]] void CampoInvalidoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto);

// The field's text as the reader holds it (trimmed, entities kept).
std::string TextoDoCampoDaLeitura(dfe::TLeitor& l, std::string_view tag);

// A whole number: an optional sign and digits within 32 bits.
int32_t InteiroDaLeitura(dfe::TLeitor& l, std::string_view tag);
// A decimal of that type (tcDe2...): what the reader reads, unless the text is no number.
double DecimalDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag);
// A date or time of that type (tcDat, tcDatHor...); 0 for an empty field.
rtl::TDateTime DataDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag);
// A number kept as text (a note's number): digits only, as written; empty for an empty field.
std::string NumeroDaLeitura(dfe::TLeitor& l, std::string_view tag);

// A code through its table's converter (`bool& ok, std::string_view text`), the field read as
// text (entities decoded): an empty text gives what the converter gives for none.
template <class FConverter>
auto CodigoDaLeitura(dfe::TLeitor& l, std::string_view tag, FConverter&& Converter) {
  const std::string texto = rtl::VarToStr(l.rCampo(dfe::TOrvoTipoCampo::tcStr, tag));
  bool ok = false;
  auto valor = Converter(ok, std::string_view(texto));
  if (!ok && !texto.empty()) CampoInvalidoDaLeitura(l, tag, texto);
  return valor;
}

// A field's text converted by the reader's own rule (`Ler()` raising rtl::EConvertError when it
// does not read): that failure names the field.
template <class FLer>
auto ConversaoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto, FLer&& Ler) {
  try {
    return Ler();
  } catch (const rtl::EConvertError&) {
    CampoInvalidoDaLeitura(l, tag, texto);
  }
}

// The typed reads above over the reader's current group, for a layout's reader to name only
// its fields.
struct TCamposDaLeitura {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::VarToStr(l.rCampo(dfe::TOrvoTipoCampo::tcStr, tag)); }
  Currency De(const char* tag) const { return DecimalDaLeitura(l, dfe::TOrvoTipoCampo::tcDe2, tag); }
  double Aliq(const char* tag) const { return DecimalDaLeitura(l, dfe::TOrvoTipoCampo::tcDe3, tag); }
  int32_t Int(const char* tag) const { return InteiroDaLeitura(l, tag); }
  rtl::TDateTime Data(dfe::TOrvoTipoCampo tipo, const char* tag) const { return DataDaLeitura(l, tipo, tag); }
  // The municipality code of an address: the text of the first of `tags` that has one (the
  // layout's element, then the names other layouts give it), digits only as every ABRASF schema
  // types it, a text that is none raising; empty when none has a text.
  std::string Municipio(std::initializer_list<const char*> tags) const {
    for (const char* tag : tags)
      if (std::string codigo = NumeroDaLeitura(l, tag); !codigo.empty()) return codigo;
    return {};
  }
  // A code of its table; a text the table lacks raises.
  template <class FConverter>
  auto Cod(const char* tag, FConverter&& converter) const { return CodigoDaLeitura(l, tag, converter); }
  // The same into ACampo only when the field has a text: an absent or empty code keeps the
  // note's value (a table's first code, "yes", is no default for a field not given).
  template <class T, class FConverter>
  void CodSePresente(T& ACampo, const char* tag, FConverter&& converter) const {
    if (!Str(tag).empty()) ACampo = CodigoDaLeitura(l, tag, converter);
  }
};

}  // namespace orvo::nfse_legacy::leitura
