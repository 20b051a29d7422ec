// dfe/valores_do_ini.cpp — the strict reading of the typed values of an INI text.
#include "dfe/valores_do_ini.h"

#include <cmath>
#include <limits>

#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"

namespace orvo::dfe {

bool ValorEmBranco(std::string_view valor) { return valor.find_first_not_of(" \t\r\n") == std::string_view::npos; }

int64_t Inteiro64DoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, int64_t padrao) {
  const std::string valor = ini.ReadString(secao, chave, "");
  if (ValorEmBranco(valor)) return padrao;
  int64_t lido = 0;
  if (!rtl::TryStrToInt64Decimal(valor, lido)) foundation::ErroInteiroDoIni(secao, chave, valor);
  return lido;
}

rtl::TDateTime DataHoraDoTextoIni(std::string_view secao, std::string_view chave, std::string_view valor) {
  if (ValorEmBranco(valor)) return 0;
  try {
    return foundation::TextoParaDataHora(valor);
  } catch (const rtl::EConvertError&) {
    foundation::ErroDataDoIni(secao, chave, valor);
  }
}

rtl::TDateTime DataHoraDoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  return DataHoraDoTextoIni(secao, chave, ini.ReadString(secao, chave, ""));
}

}  // namespace orvo::dfe
