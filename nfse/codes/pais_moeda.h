// nfse/codes/pais_moeda.h — countries and currencies between the codes of the Central Bank
// (BACEN), which the Brazilian layouts write, and the ISO codes some municipal layouts want:
// ISO 3166 two-letter and numeric country codes, ISO 4217 numeric currency codes.
//
// Each look-up answers from the first row of its built-in table whose key equals the argument
// exactly (no zero-filling, no case folding, no trimming); a key no row holds gives the empty
// text or 0.
#pragma once
#include <string>
#include <string_view>

namespace orvo::nfse {

// BACEN country code to the two-letter code; empty when the table lacks it.
std::string CodigoBacenParaSiglaPais(int codigoBacen);
// Two-letter code (exact letter case) to the BACEN country code; 0 when the table lacks it.
int SiglaPaisParaCodigoBacen(std::string_view sigla);
// BACEN country code to the ISO 3166 numeric code; 0 when the table lacks it.
int CodigoBacenParaCodigoISOPais(int codigoBacen);
// ISO 3166 numeric code to the BACEN country code; 0 when the table lacks it.
int CodigoISOPaisParaCodigoBacen(int codigoISO);
// BACEN currency code to the ISO 4217 numeric code; 0 when the table lacks it.
int CodigoMoedaBacenParaISO(int codigoMoedaBacen);

}  // namespace orvo::nfse
