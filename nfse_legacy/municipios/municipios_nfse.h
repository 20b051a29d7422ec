// nfse_legacy/municipios/municipios_nfse.h — the older NFS-e component's municipality tables: an
// IBGE municipality code to the municipality's "Name/UF" text and to its TOM code (the four-digit
// code of the federal revenue's table of bodies and municipalities, which the ISSDSF and Siat
// layouts and IPM's cancellation carry), and a TOM code back to the IBGE code.
//
// The codes are the built-in IBGE <-> TOM table that the multi-provider component reads too
// ("nfse/MunicipiosTOM.txt"), with the older table's own changes ("nfse_legacy/
// MunicipiosTOM-delta.txt"); the names are "nfse_legacy/MunicipiosNomes.txt" (written by
// tools/gerar_municipios_nfse_legacy.py) and four special rows. Everything is read once per
// process, on the first call from any thread; afterwards any thread may call at any time.
//
// An IBGE code is looked up in exactly one table, chosen by the first of these ranges that holds
// it: 0 to 1100014 the four special codes, then the 27 fixed ranges of the states (each from the
// state's lowest to its highest code), and every other code, negative ones included, the
// Distrito Federal's table (5300108 alone). Check digits are never tested.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::nfse_legacy {

// "Name/UF" (UTF-8): the name without accents, every word and every part of a hyphenated word
// capitalised ("Rio De Janeiro/RJ", "Ji-Parana/RO"); the special codes 25300, 28800, 33800 and
// 530020 keep their accents ("Goiânia/GO"). "" for a code without a row. Raises nothing.
std::string CodigoIBGEParaCidadeNFSe(int32_t ACodigo);

// The TOM code, four digits with leading zeros ("0031"). Without one (the special codes
// included), a code of at most 9999 gives itself in decimal, zero and negative codes too ("33",
// "0", "-7"); a larger code gives "". Raises nothing.
std::string CodigoIBGEParaTOMNFSe(int32_t ACodigo);

// The IBGE code (seven digits) of a TOM code text, read as a whole 64-bit integer: leading
// blanks, an optional sign, decimal digits or hexadecimal ones after "$", "x" or "0x", nothing
// after the digits. A number outside 1 to 9997 or without a municipality gives "-1"; so do six
// TOM codes that CodigoIBGEParaTOMNFSe writes (1060, 1178, 1184, 1186, 1188, 3001). A text that
// is no integer raises rtl::EConvertError "'<text>' is not a valid integer value": the older
// readers let it reach their caller, which turns it into its error answer.
std::string CodigoTOMParaIBGENFSe(std::string_view ACodigo);

// The IBGE code of a municipality named by its name and state ("BEBEDOURO" and "SP", "Carapicuíba/SP"
// with the state after a slash, the state given apart then ignored), compared without accents,
// case and repeated blanks; without a state, only a name no other state's municipality has. 0 when
// no row (or more than one, without a state) has that name. Raises nothing.
int32_t CidadeNFSeParaCodigoIBGE(std::string_view ANome, std::string_view AUF);

}  // namespace orvo::nfse_legacy
