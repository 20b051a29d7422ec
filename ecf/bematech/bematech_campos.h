// ecf/bematech/bematech_campos.h — the fields of Bematech commands and replies, shared by the
// driver's files: checked fixed-width numbers, packed-decimal replies, dates.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "ecf/ecf_class.h"

namespace orvo::ecf::bematech {

void Pausa(int ms);
// A whole decimal number the caller gives (blanks around allowed); anything else gives the default.
int64_t Inteiro(const std::string& texto, int64_t padrao);
// A whole number of the printer's answer: `padrao` when blank; any other text that is no whole
// number (a packed-decimal byte that holds no digits among it) raises the printer's
// unreadable-answer error naming `campo`.
int64_t InteiroLido(const std::string& texto, std::string_view campo, int64_t padrao = 0);
// The number in exactly `largura` digits, zeros on the left. A negative number or one with more
// digits is refused (EOrvoECFCMDInvalido): a field cut to its width would be another amount.
std::string Digitos(int64_t valor, int largura);
// valor × fator, rounded to the nearest integer (halves to the even one), as Digitos.
std::string Campo(double valor, double fator, int largura);
// A packed-decimal reply as its digits.
std::string Bcd(const std::string& bytes);
// The printer's digits of an amount over `divisor`, read as InteiroLido reads them.
double Dinheiro(const std::string& digitos, double divisor, std::string_view campo);
double Quatro(double valor);
// "ddmmyy" (and "hhnnss") digits of the date `campo` as a date-time; "000000" (no date written
// yet) gives 0; a part that is no number, a cut field or digits that make no day of the calendar
// are the named error.
TDateTime DataDDMMYY(const std::string& digitos, const std::string& hora, std::string_view campo);
// The time as "hh:nn:ss:zzz", for the driver's own log lines.
std::string Hora();
// The class name of a fiscal printer exception, for the log.
inline std::string NomeDaExcecao(const std::exception& e) {
  if (dynamic_cast<const EOrvoECFTimeOut*>(&e)) return "EOrvoECFTimeOut";
  if (dynamic_cast<const EOrvoECFSemResposta*>(&e)) return "EOrvoECFSemResposta";
  if (dynamic_cast<const EOrvoECFCMDInvalido*>(&e)) return "EOrvoECFCMDInvalido";
  if (dynamic_cast<const EOrvoECFErro*>(&e)) return "EOrvoECFErro";
  return "Exception";
}

}  // namespace orvo::ecf::bematech
