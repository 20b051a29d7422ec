// nfse/codes/nfse_codigo_tom.h — the municipality's IBGE code and its TOM code (the four-digit
// code of the federal revenue's municipality table), which some municipal NFS-e systems use
// instead of the IBGE code in their messages.
//
// The table relates the two codes one-to-one for every municipality; it is built into the
// program ("nfse/MunicipiosTOM.txt" among the resources) and cannot be configured.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::nfse {

// The TOM code of a municipality, four digits with leading zeros. A code without a row gives
// itself in decimal when it lies from 1 to 9999 (a TOM code passed through), else "".
std::string CodigoIBGEParaTOMNFSeX(int32_t ACodigo);

// The IBGE code (seven digits) of a TOM code written as an integer text: leading blanks, an
// optional sign, decimal digits or hexadecimal ones after "$", "x" or "0x", nothing after the
// digits, 64-bit range. A text that is no such number (the empty text included), a number
// outside 0 to 9997 and a number without a row give "-1".
std::string CodigoTOMParaIBGENFSeX(std::string_view ACodigo);

}  // namespace orvo::nfse
