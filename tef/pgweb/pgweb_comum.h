// tef/pgweb/pgweb_comum.h — what the PayGo Web parts share: the library's numeric codes
// (information, operations, return codes, confirmation statuses, capture kinds, validations,
// character classes and PIN-pad prompts) with the functions that name them for log lines and
// messages, the currency code conversion to and from ISO 4217, the splitting of "code=value"
// parameter lines, and the mapping of a finished transaction's data onto a reply record.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tef/tef_resp.h"

namespace orvo::tef {

// The codes as constants of their width: information codes are unsigned 16-bit (some are above
// 32767), return codes signed 16-bit, operations and capture kinds 8-bit.
#define PGW_INFO(nome, valor) inline constexpr uint16_t nome = valor;
#define PGW_OPER(nome, valor) inline constexpr uint8_t nome = valor;
#define PGW_RET(nome, valor) inline constexpr int16_t nome = valor;
#define PGW_CNF(nome, valor) inline constexpr uint32_t nome = valor;
#define PGW_DAT(nome, valor) inline constexpr uint8_t nome = valor;
#define PGW_VAL(nome, valor) inline constexpr uint8_t nome = valor;
#define PGW_TYP(nome, valor) inline constexpr uint8_t nome = valor;
#define PGW_DPIN(nome, valor) inline constexpr uint16_t nome = valor;
#include "tef/pgweb/pgweb_codigos.inc"
#undef PGW_INFO
#undef PGW_OPER
#undef PGW_RET
#undef PGW_CNF
#undef PGW_DAT
#undef PGW_VAL
#undef PGW_TYP
#undef PGW_DPIN

// One row of a code table.
struct TPWCodigoNome {
  int64_t Codigo;
  const char* Nome;
};

// The rows of each table, in the library's order.
std::span<const TPWCodigoNome> TabelaPWINFO();
std::span<const TPWCodigoNome> TabelaPWOPER();
std::span<const TPWCodigoNome> TabelaPWCNF();
std::span<const TPWCodigoNome> TabelaPWRET();
std::span<const TPWCodigoNome> TabelaPWDAT();
std::span<const TPWCodigoNome> TabelaPWVAL();
std::span<const TPWCodigoNome> TabelaPWTYP();
std::span<const TPWCodigoNome> TabelaPWDPIN();

// The name of a code; a code without a row gives the family's prefix and the code in decimal
// (return codes keep their sign: "PWRET_-7").
std::string PWINFOToString(uint16_t iINFO);
std::string PWOPERToString(uint8_t iOPER);
std::string PWCNFToString(uint32_t iCNF);
std::string PWRETToString(int16_t iRET);
std::string PWDATToString(uint8_t bTipoDeDado);
std::string PWVALToString(uint8_t bValidacaoDado);
std::string PWTYPToString(uint8_t bTiposEntradaPermitidos);
std::string PWDPINToString(uint16_t iMessageId);
// True when the information code has a name of its own.
bool PWINFOTemNome(uint16_t iINFO);

// The component's currency (0 real, 1 US dollar, 2 euro) as its ISO 4217 numeric code; any other
// value is taken as a code already.
uint16_t MoedaToISO4217(uint8_t Moeda);
// An ISO 4217 numeric code as the component's currency; an unknown code gives its low 8 bits.
uint8_t ISO4217ToMoeda(int32_t Codigo);

// Splits "key=value" at the first "=": false when there is no "=" or the key is empty; the value
// may be empty and may hold further "=". The key is not trimmed.
bool ParseKeyValue(std::string_view AKeyValueStr, std::string& TheKey, std::string& TheValue);

// Fills the reply's properties from its lines (identifier = information code, sequence 0): the
// amounts, dates, card and network data, the receipt copies and the instalments.
void ConteudoToPropertyPayGoWeb(TOrvoTEFResp& AResp);

}  // namespace orvo::tef
