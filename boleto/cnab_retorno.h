// boleto/cnab_retorno.h — reading the fixed-width fields of CNAB return files. The generic
// readers themselves are operations of the base bank layout (LerRetorno400, LerRetorno240,
// ValidarDadosRetorno); these helpers are shared with the bank layouts that read their own
// positions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

class TOrvoTitulo;
class TOrvoCedente;

// The file must hold a header and something after it; every line the reader takes fields from
// must have the layout's width. Both raise EOrvoBoleto naming the line (counted from 1).
void ExigirLinhasRetorno(const rtl::TStringList& ARetorno);
void ExigirLarguraLinha(const std::string& ALinha, int Indice, std::size_t Largura);

// An amount of `n` digits from `pos`, in cents: a text that is no number counts as 0.
rtl::Currency ValorRetorno(std::string_view ALinha, int pos, int n);
// A date of 6 (ddmmyy) or 8 (ddmmyyyy) digits from `pos`; 0 when it is zero or does not read.
rtl::TDateTime DataRetorno(std::string_view ALinha, int pos, int n);
// The amounts every CNAB 240 segment U carries at the same places (interest, discount, rebate,
// IOF, other expenses, other credits) and the credit date; the paid and received amounts and the
// occurrence date differ by bank.
void LerValoresSegmentoU(std::string_view ALinha, TOrvoTitulo& ATitulo);
// The amounts of a CNAB 400 detail at the places most banks keep (title value, IOF, rebate,
// discount, interest, other credits, amount received).
void LerValoresDetalhe400(std::string_view ALinha, TOrvoTitulo& ATitulo);
// The dynamic PIX charge a return line gives a title: its location URL and transaction id, and
// the BR Code payload of the beneficiary pointing to that location.
void PreencherPIXDinamicoRetorno(const TOrvoCedente& ACedente, TOrvoTitulo& ATitulo, const std::string& AURL,
                                 const std::string& ATxId);
// The integer of `n` characters from `pos` (trimmed), or `padrao` when it is not a number.
int InteiroRetorno(std::string_view ALinha, int pos, int n, int padrao);

}  // namespace orvo::boleto
