// boleto/cnab_remessa.h — the record builder of the CNAB remittance files and the generic records
// of the base bank layout (CNAB 400 header, trailer and message record, the instruction field,
// CNAB 240 file and batch headers and trailers, the remittance file name).
//
// A record is described as a list of fields, each with its 1-based position, its width, the side
// it is filled on with its fill character, and its value. The builder checks that the fields
// follow one another without gap or overlap and that the finished line has exactly the width of
// the layout (400 or 240 characters): a wrong table is an error, never a short or long line in a
// file the bank would refuse.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

enum class TLadoPreenchimento { Esquerda, Direita };

struct TCampoCnab {
  int Posicao = 1;  // first character, counted from 1
  int Largura = 0;
  TLadoPreenchimento Lado = TLadoPreenchimento::Direita;
  char32_t Preenchimento = U' ';
  std::string Valor;  // UTF-8; a longer text keeps its leftmost characters
  // A number's field (filled with zeros on the left) as the INI names it: a value wider than the
  // field is refused naming it, never cut.
  std::string Nome = {};
};

// Shorthands for the usual fields: text filled with blanks on the right (a longer text is cut);
// number filled with zeros on the left (a number wider than its field is refused with
// EOrvoCampoNaoCabe naming it); a constant (its width is its length).
TCampoCnab CampoTexto(int Posicao, int Largura, std::string Valor);
TCampoCnab CampoNumero(int Posicao, int Largura, std::string Digitos, std::string Nome);
TCampoCnab CampoNumero(int Posicao, int Largura, int64_t Valor, std::string Nome);
TCampoCnab CampoFixo(int Posicao, std::string Valor);
TCampoCnab CampoBrancos(int Posicao, int Largura);

// The line of the fields; raises EOrvoBoleto when a field is not where the previous one ended or
// the line is not `LarguraRegistro` characters, and EOrvoCampoNaoCabe when a field filled with
// zeros on the left (a number) holds more characters than its width.
std::string MontarRegistroCnab(const std::vector<TCampoCnab>& Campos, int LarguraRegistro);

// A CPF or CNPJ as the records carry it: its letters and digits upper-cased, zeros on the left.
std::string DocumentoCnab(std::string_view Texto, int Largura);
// An amount in cents (a half cent to the even neighbour), zeros on the left; one wider than the
// field is refused naming `Campo`.
std::string CentavosCnab(rtl::Currency Valor, int Largura, std::string_view Campo);

// A date as the records carry it ("ddmmyy" or "ddmmyyyy"), zeros of the same width for a date
// that is not set (never the 30/12/1899 of a zero date).
std::string DataCnab(rtl::TDateTime Data, const std::string& Formato);

// ASCII letters a to z upper-cased; every other character (accents included) unchanged.
std::string MaiusculasAscii(std::string_view Texto);

}  // namespace orvo::boleto
