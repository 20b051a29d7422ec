// dfe/valores_do_ini.h — the typed values of a document's or an event's INI text, read strictly:
// an absent or blank key gives the caller's default, and a value that is no value of its type
// (or a code its table lacks) raises the form's error naming the section, the key and the text
// ("[ide] dhEmi="ontem": não é uma data válida"), never a 0 or a default in its place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"

namespace orvo::dfe {

// Nothing but blanks.
bool ValorEmBranco(std::string_view valor);

// Decimals: foundation::DecimalDoTextoDoIni and DecimalDoFormularioIni.
int64_t Inteiro64DoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, int64_t padrao);
// A date with an optional time (foundation::TextoParaDataHora, no mask): 0 for a blank value or "0".
rtl::TDateTime DataHoraDoTextoIni(std::string_view secao, std::string_view chave, std::string_view valor);
rtl::TDateTime DataHoraDoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave);

// A code through a layout table's conversion, either one that says whether the table holds it
// (`conversao(ok, texto)`) or one that raises foundation::EOrvoConversaoEnumeradoException. A
// blank value goes through the conversion as it stands (a conversion that reports it missing
// gives the table's first value, as it always has); any other code the table lacks is the
// form's error.
template <class F>
auto CodigoDoTextoIni(F conversao, std::string_view secao, std::string_view chave, std::string_view valor) {
  if constexpr (std::is_invocable_v<F, bool&, std::string_view>) {
    bool ok = false;
    auto lido = conversao(ok, valor);
    if (!ok && !ValorEmBranco(valor)) foundation::ErroCodigoDoIni(secao, chave, valor);
    return lido;
  } else {
    try {
      return conversao(valor);
    } catch (const foundation::EOrvoConversaoEnumeradoException&) {
      foundation::ErroCodigoDoIni(secao, chave, valor);
    }
  }
}

// The caller's own default code of an absent key, through the conversion as it always went: a
// default the table lacks gives the table's first value, or, where the conversion raises, the
// form's error naming the key (a code the form must give).
template <class F>
auto CodigoPadraoDoIni(F conversao, std::string_view secao, std::string_view chave, std::string_view padrao) {
  if constexpr (std::is_invocable_v<F, bool&, std::string_view>) {
    bool ok = false;
    return conversao(ok, padrao);
  } else {
    return CodigoDoTextoIni(conversao, secao, chave, padrao);
  }
}

// The same over the INI object: `padrao` is the code read for an absent key.
template <class F>
auto CodigoDoIni(F conversao, const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                 std::string_view padrao) {
  if (!ini.ValueExists(secao, chave)) return CodigoPadraoDoIni(conversao, secao, chave, padrao);
  return CodigoDoTextoIni(conversao, secao, chave, ini.ReadString(secao, chave, ""));
}

}  // namespace orvo::dfe
