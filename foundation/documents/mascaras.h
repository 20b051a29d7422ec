// foundation/documents/mascaras.h — document numbers, postal codes, plates, state
// registrations and phone numbers formatted for display. These never validate: whatever the
// text holds is filled or cut to the shape of the mask. "Filled or cut to n" means left-filled
// to n characters, a longer text being cut to its first n.
#pragma once
#include <string>
#include <string_view>

namespace orvo::foundation {

// Places the trimmed text into the mask, from the right: each "*" takes the next character of
// the text counted from its right end ("0" once the text is used up), every other mask
// character is copied. Characters left over at the text's left end are dropped.
// AplicarMascara("123", "**.***-*") is "00.012-3".
std::string AplicarMascara(std::string_view texto, std::string_view mascara);

// The digits, filled or cut to 11 with "0", as 999.999.999-99.
std::string MascararCPF(std::string_view documento);
// The ASCII letters and digits (letters keep their case), filled or cut to 14, as 99.999.999/9999-99.
std::string MascararCNPJ(std::string_view documento);
// The digits, filled or cut to 14, as 999.999.999/999-99.
std::string MascararCAEPF(std::string_view documento);
// MascararCPF with exactly 11 ASCII letters and digits, MascararCNPJ with exactly 14 (of those
// letters and digits); any other document unchanged.
std::string MascararCNPJouCPF(std::string_view documento);
// Trimmed and upper-cased: characters 1 to 3, "-", characters 4 to 7.
std::string MascararPlaca(std::string_view placa);
// Trimmed, filled or cut to 7 with "0": characters 1 to 6, "-", character 7.
std::string MascararNumeroCheque(std::string_view numero);
// Trimmed, filled or cut to 11 with "0", as 99.99999.999.9.
std::string MascararPIS(std::string_view numero);
// The digits as 99999-999: fewer than 5 digits are left-filled to 5, 5 digits are taken as
// the region and right-filled with "000", any other count is filled or cut to 8.
std::string MascararCEP(std::string_view cep);
// A postal code kept as a number (its leading zero lost): MascararCEP of its decimal text.
std::string MascararCEPNumerico(int cep);
// The same for a printed form: a party with no postal code (0) prints none rather than "00000-000".
std::string MascararCEPSeHouver(int cep);
// The SUFRAMA registration unchanged.
std::string MascararSuframa(std::string_view inscricao);
// The display mask ("*" for each character) of the state's registration; it may depend on
// the number of characters of the registration as typed. A state without its own mask gets
// one "*" per character.
std::string MascaraDaInscricaoEstadual(std::string_view inscricao, std::string_view uf);
// The registration's ASCII letters and digits in the state's mask; "ISENTO" (in any case,
// between blanks) is returned as it came.
std::string MascararInscricaoEstadual(std::string_view inscricao, std::string_view uf);
// The phone number by its count of digits (leading zeros dropped): (11)5555-4444,
// (11)95555-4444, 5555-4444, 0800-123-4567, +55(11)95555-4444. A number of 9 digits or fewer
// gets the first two characters of `dddPadrao` (the default area code) in front. Empty when
// the number holds no digit other than zeros.
std::string MascararTelefone(std::string_view telefone, std::string_view dddPadrao = "");

}  // namespace orvo::foundation
