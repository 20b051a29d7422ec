// boleto/boleto_texto.h — position reads in fixed-width bank texts (CNAB records, barcodes,
// PIX payloads), 1-based like the record layouts and never failing on a short line; and the
// whole-day count of a date, on which due dates, factors and schedules are counted; and an amount
// in whole cents, as barcodes and PIX payloads carry it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "boleto/banco_base.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

// The `n` characters (bytes) of `texto` from the 1-based position `pos`, clamped to the text: a
// position before 1 counts from 1 (losing the characters before it), a position past the end or
// a count of 0 or less gives the empty text, and a count past the end stops at the end. A short
// record line therefore gives a short field instead of an exception.
std::string Copiar(std::string_view texto, int pos, int n);
// The same part of `texto`, not copied.
std::string_view Trecho(std::string_view texto, int pos, int n);

// The integer a trimmed text reads as; 0 when it reads as none.
int InteiroOuZero(std::string_view texto);

// A number the title or the beneficiary gives as text (a portfolio, a modality) for a numeric
// field of a remittance: blank is 0; any other text that is not digits alone is refused with
// EOrvoBoleto naming the bank and the field, never written as 0 (another portfolio).
int64_t NumeroDoTextoNoCampo(std::string_view texto, std::string_view banco, std::string_view campo);

// A portfolio (`Carteira`) the bank turns into a code of its own by its number: the number when it
// is one of `aceitas`; a text that is no number, a blank one or a number the bank has no code for
// is refused with EOrvoBoleto naming the bank, the field and the portfolios it takes (such a
// portfolio took the layout's default code, which is another portfolio).
int64_t CarteiraDaLista(std::string_view texto, std::string_view banco, std::initializer_list<int64_t> aceitas);

// The calendar day of a date-time: its whole days, the time of day dropped.
int64_t DiaCivil(rtl::TDateTime data);

// The amount in whole cents, from its exact ten-thousandths, rounded half away from zero (never
// through a binary float).
int64_t EmCentavos(rtl::Currency valor);

// The amount in whole cents as the CNAB records carry it: from its exact ten-thousandths, a half
// cent going to the even neighbour.
int64_t EmCentavosPar(rtl::Currency valor);
// A rate or amount kept as a float (fine percentage, interest) times 100, rounded to the nearest
// integer with halves to the even neighbour; the binary noise of the product is cleared first, so
// 0.015 counts as the half it is written as.
int64_t CentesimosArredondados(double valor);

// A number that does not fit its field of a record: refused, never cut to its first digits (a
// wrong value the bank would accept). It names the bank and the title when the writer knows them;
// the remittance adds those it lacks ("Bradesco: DiasDeProtesto do título "NF27001" (150) não
// cabe em 2 posições").
class EOrvoCampoNaoCabe : public EOrvoBoleto {
 public:
  EOrvoCampoNaoCabe(std::string banco, std::string campo, std::string valor, int largura, std::string titulo = {});
  const std::string& Banco() const { return fBanco; }
  const std::string& Campo() const { return fCampo; }
  const std::string& Valor() const { return fValor; }
  int Largura() const { return fLargura; }
  const std::string& Titulo() const { return fTitulo; }
  // The same refusal with the bank and the title filled where it had none.
  EOrvoCampoNaoCabe Completada(std::string_view banco, std::string_view titulo) const;

 private:
  std::string fBanco, fCampo, fValor, fTitulo;
  int fLargura = 0;
};

// The one writer of a number into a record (days, percentages, amounts in cents, counts, sequence
// numbers, codes): zero-filled to its field; a negative number or one wider than the field raises
// EOrvoCampoNaoCabe naming the field (as the INI names it), the value and the width. Without the
// bank, the remittance names the bank and the title.
std::string NumeroNoCampo(int64_t valor, int largura, std::string_view banco, std::string_view campo);
std::string NumeroNoCampo(int64_t valor, int largura, std::string_view campo);
// A text of digits (agency, account, code) zero-filled to its field; more characters than the
// field holds are refused the same way, never cut to the first ones.
std::string DigitosNoCampo(std::string_view texto, int largura, std::string_view banco, std::string_view campo);
std::string DigitosNoCampo(std::string_view texto, int largura, std::string_view campo);
// The same for a number kept as text (an account, an operation): its leading zeros hold no place,
// so only a value with more significant digits than the field is refused.
std::string SignificativosNoCampo(std::string_view texto, int largura, std::string_view banco, std::string_view campo);

// The amount in Brazilian form for messages: "100.000.000,00", "-10,00".
std::string ValorBrasil(rtl::Currency valor);

// The 10-digit amount field of the bar code and the typed line, in cents. A negative amount, or
// one of 100.000.000,00 or more, has no place there (cut to 10 digits it would be another
// amount): it raises EOrvoBoleto naming the title's document number.
std::string ValorNoCodigoBarras(rtl::Currency valor, std::string_view documento);

}  // namespace orvo::boleto
