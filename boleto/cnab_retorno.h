// boleto/cnab_retorno.h — reading the fixed-width fields of CNAB return files. The generic
// readers themselves are operations of the base bank layout (LerRetorno400, LerRetorno240,
// ValidarDadosRetorno); these helpers are shared with the bank layouts that read their own
// positions.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "boleto/banco_base.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

class TOrvoTitulo;
class TOrvoCedente;
class TOrvoBoleto;

// The file must hold a header and something after it; every line the reader takes fields from
// must have the layout's width. Both raise EOrvoBoleto naming the line (counted from 1).
void ExigirLinhasRetorno(const rtl::TStringList& ARetorno);
void ExigirLarguraLinha(const std::string& ALinha, int Indice, std::size_t Largura);

// A field of a return line that does not read (a letter in an amount or a nosso número, a date
// that does not exist, a beneficiary's document that is none). It carries the line, so the file's
// reader can name it by its number: a field read as 0 instead would be a payment of another amount,
// silently. The line is known by where it is kept as well as by its text: the readers hand the
// file's own lines to the field readers, so of two equal lines the one being read is named.
class EOrvoCampoRetorno : public EOrvoBoleto {
 public:
  EOrvoCampoRetorno(std::string_view ALinha, const std::string& AMensagem)
      : EOrvoBoleto(AMensagem), FLinha(ALinha), FOrigem(ALinha.data()) {}
  const std::string& Linha() const { return FLinha; }
  // Where the line's text was when the field was read; only compared, never read through.
  const char* Origem() const { return FOrigem; }

 private:
  std::string FLinha;
  const char* FOrigem;
};

// The whole return file checked before anything of it is read: every line that is not blank has
// the layout's width (`Largura`, 240 or 400), a record type of a digit (at 1 in CNAB 400, at 8 in
// CNAB 240: a line of another type would be skipped as no detail, its payment with it) and the last
// one is the file trailer (record type 9), so a file cut short, by a line or in the middle of one,
// is refused instead of read as fewer payments. Raises EOrvoBoleto naming the line (counted from 1).
void ExigirArquivoRetornoInteiro(const rtl::TStringList& ARetorno, std::size_t Largura);
// The message of a field error named by its line in the file: the file's line the field was read
// from, else the first line equal to the one the error carries (a line the reader copied), else the
// error's own message.
std::string MensagemCampoRetorno(const rtl::TStringList& ARetorno, const EOrvoCampoRetorno& AErro);

// An amount of `n` digits from `pos`, in cents. Blanks count as 0; any other text that is not
// digits raises EOrvoCampoRetorno.
rtl::Currency ValorRetorno(std::string_view ALinha, int pos, int n);
// A date of 6 (ddmmyy) or 8 (ddmmyyyy) digits from `pos`; 0 when it is blank or zeros. Anything
// else that is not a date of the calendar raises EOrvoCampoRetorno.
rtl::TDateTime DataRetorno(std::string_view ALinha, int pos, int n);
// A date of the line's positions pos to pos + n - 1 written in another order, read from `ADiaMesAno`,
// its digits put back as day, month and year (2 or 4 digits); a date that does not read is refused
// naming the line's own field and positions, never the text put together from it.
rtl::TDateTime DataRetornoReordenada(std::string_view ALinha, int pos, int n, const std::string& ADiaMesAno);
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
// An occurrence or reason code of `n` characters from `pos`: blanks read as 0; any other text that
// is not digits raises EOrvoCampoRetorno naming the positions (a code read as another would
// describe another event).
int CodigoRetorno(std::string_view ALinha, int pos, int n);
// The two-digit occurrence code of a return line at `pos`: blanks read as 0; any other text that is
// not digits raises EOrvoCampoRetorno, never a default occurrence.
int OcorrenciaRetorno(std::string_view ALinha, int pos);
// The layout's text for a reason code of a return line: a code of digits through the bank's
// numeric table, any other through its table of letter codes, never as the reason 0.
std::string DescricaoMotivoRetorno(TOrvoBancoClass& ABanco, TOrvoTipoOcorrencia ATipo, const std::string& AMotivo);
// A reason code of `n` characters from `pos` as the number the bank's tables list it by: 0 when
// it is blank or is one of the letter codes some banks send (those are no number of the tables
// and never read as another reason's number; DescricaoMotivoRetorno gives their text).
int MotivoNumericoRetorno(std::string_view ALinha, int pos, int n);
// The five two-character reason codes of a segment T from `pos`: each that is not blank is added to
// the title's reasons with the layout's text for the title's occurrence.
void LerMotivosSegmentoT(std::string_view ALinha, int pos, TOrvoTitulo& ATitulo, TOrvoBancoClass& ABanco);
// A CNAB 240 detail line (of index `Indice`) whose segment letter (position 14) is none of the
// letters `ALidos` the reader reads raises EOrvoBoleto naming the line: read as another segment its
// fields would be another payment's, and skipped its title would lose what it says.
void ExigirSegmentoRetorno240(const std::string& ALinha, int Indice, std::string_view ALidos);
// Every segment T of a CNAB 240 return (a title) has its segment U next (the line after it, blank
// lines aside) and only that one, and every U is a title's: a title without it would be read as
// paid nothing, a second U would put another payment's amounts in its place, and a U with no T
// before it in its lot would be lost without a word. A file where that is not so raises
// EOrvoBoleto naming the line; TOrvoBoleto::LerRetorno checks it once the bank's reader has read
// the file, after the reader's own refusals of its lines. The segments after a title's U (Y, W)
// are the readers' own.
void ExigirSegmentoUDosTitulos240(const rtl::TStringList& ARetorno);
// The index of the first line after `Indice` that is not blank (the list's count when there is
// none): a title's next segment, blank lines aside, as ExigirSegmentoUDosTitulos240 reads it.
int LinhaSeguinteRetorno(const rtl::TStringList& ARetorno, int Indice);
// Whether a CNAB 240 detail line (of index `Indice`) of a reader of the segments T and U is read:
// false for a segment Y (the return's optional one, PIX data no reader here takes), which is
// skipped; a letter other than T, U or Y is refused naming its line (ExigirSegmentoRetorno240).
bool SegmentoTURetorno240(const std::string& ALinha, int Indice);
// The titles of the detail segments of a CNAB 240 return (lines 2 to the last but one with "3" at
// 008, each 240 wide): a segment T creates a title that `ASegmentoT` fills; a later segment whose
// letter is in `AOutros` fills the latest title through `AOutro`. A segment before the first T is
// skipped; one of another letter is skipped where the bank's layout ignores other segments
// (`AOutrosIgnorados`), and refused naming its line where it does not. A title without its U, or
// with two, and a U of no title refuse the file where it is read (ExigirSegmentoUDosTitulos240).
using TLeitorSegmento240 = std::function<void(const std::string& ALinha, TOrvoTitulo& ATitulo)>;
void LerSegmentosRetorno240(const rtl::TStringList& ARetorno, TOrvoBoleto& ABoleto, std::string_view AOutros,
                            bool AOutrosIgnorados, const TLeitorSegmento240& ASegmentoT,
                            const TLeitorSegmento240& AOutro);
// A segment T at the usual places: occurrence (16, a number), own number (106), document number
// (59), carteira (58), due date (74), value (82), the bank's expenses (199) and the five reasons
// (214), with the nosso número of `ALarguraNossoNumero` characters from `APosicaoNossoNumero`.
void LerSegmentoTRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo, TOrvoBancoClass& ABanco,
                            int APosicaoNossoNumero, int ALarguraNossoNumero);
// A segment U at the usual places: the amounts and credit date of LerValoresSegmentoU, the amount
// received (78) and the occurrence date (138).
void LerSegmentoURetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo);
// The digits of `n` characters from `pos` (an account, an agency, a contract number), trimmed;
// empty when the field is blank. Any other character raises EOrvoCampoRetorno naming the field as
// `nome` and its positions: the digits left once a letter is dropped would be another account's.
std::string DigitosRetorno(std::string_view ALinha, int pos, int n, const char* nome);
// The nosso número a line of a return file gives (`ANossoNumero`, as the reader took it from
// `ALinha`), for the title's setter: digits, the check digit at the end a letter where the bank's
// rule gives one ("P", "X"). Any other character raises EOrvoCampoRetorno: the setter would drop it
// and make another title's number of the digits around it.
std::string NossoNumeroRetorno(std::string_view ALinha, const std::string& ANossoNumero);
// The beneficiary's document a line of a return file gives, written to the beneficiary; a document
// the beneficiary refuses raises EOrvoCampoRetorno naming it, with the refusal.
void CNPJCPFRetorno(TOrvoCedente& ACedente, std::string_view ALinha, const std::string& ADocumento);
// The same, but a field blank or of zeros gives none, and the beneficiary keeps its own.
void DocumentoDoBeneficiarioRetorno(TOrvoCedente& ACedente, std::string_view ALinha, const std::string& ADocumento);
// The bank number of a header, 3 characters from `pos`; -1 when they are no number (the file is
// then no return of the bank asking, never a field to refuse).
int NumeroBancoRetorno(std::string_view ALinha, int pos);
// The integer of `n` characters from `pos` (trimmed); `padrao` when the field is blank. Any other
// text that is not decimal digits raises EOrvoCampoRetorno naming the positions: a code, a count
// or a date's guard read as the default would describe another event.
int InteiroRetorno(std::string_view ALinha, int pos, int n, int padrao);

}  // namespace orvo::boleto
