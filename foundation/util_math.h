// foundation/util_math.h — numbers into the texts that fiscal layouts, printers and bank files
// expect and back: zero-filled integers, Brazilian decimal texts, implied decimals, tolerant
// reading of decimal texts written with either separator, and the rounding rules applied to
// money (ABNT NBR 5891 for item totals and bank-slip amounts, halves away from zero and the
// corrected truncation wherever a float becomes a scaled integer).
//
// Rounding works on the exact values the double arithmetic produces; masks are written by
// the run-time library's FormatFloat, never by printf, so the host locale and printf's ties
// to even play no part.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/format_settings.h"

namespace orvo::foundation {

// The decimal digits of the integer left-filled with "0" to the width, or cut to its first
// `largura` characters (-5 at width 3 gives "0-5": the sign stays where the digits put it).
std::string NumeroComZeros(int64_t valor, int largura);
std::string InteiroComZeros(int64_t valor, int largura);

// The float through the mask with "," as decimal and "." as thousands separator, whatever
// the program's settings; an empty mask means ",0.00" (1234567.891 gives "1.234.567,89").
std::string FormatarNumeroBrasil(double valor, std::string_view mascara = "");
// FormatarNumeroBrasil with one of the standard masks: 0 "#,##0.00", 1 "#,###,##0.00",
// 2 "###,###,##0.00", 3 "#,###,###,##0.00", 4 "#,###,###,###,##0.00",
// 5 "###,###,###,###,##0.00", 6 ",0.000", 7 ",0.0000", 8 "#00%"; any other index ",0.00".
std::string FormatarComMascaraPadrao(int indice, double valor);
// "0" for fewer than 1 decimal; otherwise "," (with grouping), "0." and the decimals' zeros:
// (2, true) gives ",0.00", (3, false) "0.000".
std::string MontarMascaraDecimal(int decimais, bool agrupar);
// The float in the shortest general form (no mask) or through the mask, without thousands
// separators and with `separador` as decimal separator: 1234.5 with "." gives "1234.5";
// with the mask "0.00" and "," it gives "1234,50".
std::string FloatParaTextoComSeparador(double valor, char32_t separador = U'.', std::string_view mascara = "");

// A number as people write it, with either separator: an optional sign, digits, at most one
// decimal separator ("," or "."; one separator alone is the decimal one, so "1.234" is 1.234),
// and thousands marks of the other kind each before a group of three digits ("1.234,56",
// "1,234.56"), or two or more marks of one kind with no decimals ("1.234.567"). `numero` is the
// number with its thousands marks taken out and a "." as decimal point ("1234.56"). False for
// anything else ("2,5,1", "1.200,5,3", "1,500,00", "1234.567,00", "1e3", "R$ 10"): read by its
// last separator alone, such a text would be another number.
bool NumeroComSeparadores(std::string_view texto, std::string& numero);
// The usual number of a form, read at once: blanks around it, an optional sign, then only
// digits and at most one "." or "," (the decimal separator), at most 15 digits; the value
// ConverterTextoEmFloat gives it. False for anything else (thousands marks, an exponent, more
// digits: the general path reads them).
bool LerDecimalSimples(std::string_view texto, double& valor);
// A decimal text written with either separator, read by NumeroComSeparadores after trimming,
// with an optional exponent after it ("1e3", "0,5E-1"). A text that is not a number, the empty
// text included, raises rtl::EConvertError.
double ConverterTextoEmFloat(std::string_view texto);
// A decimal text written with the program's decimal separator and no thousands marks
// (blanks and control characters around it allowed): "199,90" gives 199.9 under the
// Brazilian settings, while "1.234,56" and the empty text are no number and raise
// rtl::EConvertError "'<text>' is not a valid floating point value".
double ConverterTextoEmFloatEstrito(std::string_view texto);
// ConverterTextoEmFloat, or `padrao` when the text is empty or not a number.
double TextoParaFloatOuPadrao(std::string_view texto, double padrao = 0);
// Implied decimals: the float times 10^|decimais|, rounded half away from zero, as a decimal
// integer (12.3 with 2 gives "1230").
std::string FloatParaTextoEscalado(double valor, int decimais);
// The inverse: the digits left-filled with "0" to at least `decimais` characters, the last
// `decimais` of them taken as decimals (5 with 2 gives 0.05, 12345 with 2 gives 123.45).
// Raises rtl::EConvertError on a text that is not a number.
double TextoEscaladoParaFloat(std::string_view digitos, int decimais);

// Rounds to |decimais| decimals by ABNT NBR 5891: a dropped part above one half rounds up,
// exactly one half rounds to the even digit, and digits other than zero after the five (more
// than `tolerancia`) round up; floating-point noise below 10^-9 is cleaned first, so 0.125
// gives 0.12, 0.135 gives 0.14 and 0.1250001 gives 0.13. Symmetric for negative values.
double ArredondarNBR5891(double valor, int decimais, double tolerancia = 0.00001);
// The multiple of 10^n nearest to the float, halves away from zero (n may be negative).
double ArredondarSimples(double valor, int n);
// The float rounded to 9 decimals, then truncated toward zero (2.9999999999 gives 3).
int64_t TruncarCorrigido(double valor);
// The float cut toward zero after |decimais| decimals (-1.239 with 2 gives -1.23).
double TruncarCasas(double valor, int decimais);
// 0 when the difference, rounded to 9 decimals, is at most the tolerance; otherwise -1 when
// the first is smaller, 1 when it is greater.
int CompararComTolerancia(double a, double b, double tolerancia);

// No trimming: a blank is not empty.
bool TextoVazio(std::string_view texto);
bool TextoPreenchido(std::string_view texto);
bool InteiroZerado(int64_t valor);
bool InteiroNaoZerado(int64_t valor);
// Exactly zero, no tolerance.
bool FloatZerado(double valor);
bool FloatNaoZerado(double valor);
// The text has exactly that many characters.
bool TamanhoIgualA(std::string_view texto, int tamanho);

// A copy of the program's format settings as they were when first asked for (while the
// program starts); later changes do not reach it.
const rtl::TFormatSettings& ConfiguracaoDeFormatoAtual();

// Older names kept for the callers of the legacy utility unit.
std::string InteiroComZerosCompat(int64_t valor, int largura);
double TextoParaFloatOuPadraoCompat(std::string_view texto, double padrao = 0);
std::string FormatarNumeroBrasilCompat(double valor, std::string_view mascara = "");
double ConverterTextoEmFloatCompat(std::string_view texto);
bool TextoPreenchidoCompat(std::string_view texto);

}  // namespace orvo::foundation
