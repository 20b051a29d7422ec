// ecf/ecf_utils.h — helpers shared by the fiscal printer component and its drivers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::devices {
class TOrvoDevice;
}

namespace orvo::ecf {

// Discards what waits in the port's buffers; a port with nothing to discard is no failure.
void DescartarBuffers(devices::TOrvoDevice* Device);

// The retry question after a command the printer did not acknowledge: the error, then the advice
// to check the cables or switch the printer off and on.
std::string MensagemRetentarAck(const std::string& Erro);

// Fills the positions of one letter of a line mask with a value: the result has the mask's
// length; every position of another letter keeps the line's character (a blank past its end);
// the letter's positions, in mask order and wherever they lie, take the value's characters from
// the first (left-aligned, the value cut on its right) or from the last (right-aligned, cut on
// its left), blanks where the value runs out. Characters, not bytes, are counted, so an accented
// description is never split inside a character.
std::string PreencheCampoDaMascara(const std::string& Linha, const std::string& Mascara, char Letra,
                                   const std::string& Valor, bool AlinharADireita);

// The field of a reply from the 1-based position `Inicio`, `Tamanho` characters long (less when
// the text ends first; empty when it starts past the end or a bound is below 1).
std::string CopiaCampo(const std::string& Texto, int Inicio, int Tamanho);

// A number of the printer's answer (a total, a rate, a counter) written with "," or "." as the
// decimal separator: a blank field reads 0 (the printers fill an empty field with blanks); any
// other text that is no number raises EOrvoECFErro
//   Resposta da impressora ilegível: Campo <Campo> com conteúdo inválido: "<text>"
// (without "Campo <Campo> " when no field is named).
double NumeroDaResposta(std::string_view Texto, std::string_view Campo = {});

// A whole number of the printer's answer (a counter, a count, a code): blank reads `Padrao`, or
// is refused like any other text that is no whole number when no default is given (a field the
// printer always fills); such a text, or one too large for 64 bits, raises EOrvoECFErro as
// NumeroDaResposta does.
int64_t InteiroDaResposta(std::string_view Texto, std::string_view Campo = {},
                          std::optional<int64_t> Padrao = 0);

// Raises the error of a printer's answer that does not read, as NumeroDaResposta does
// (EOrvoECFRespostaIlegivel, an EOrvoECFErro).
[[noreturn]] void RespostaIlegivel(std::string_view Campo, std::string_view Texto);

// A yes/no field of the printer's answer: true for `Sim`, false for `Nao` (blanks around
// aside); anything else, a missing field included, raises EOrvoECFErro as NumeroDaResposta does,
// never "no" in its place.
bool SimNaoDaResposta(std::string_view Texto, std::string_view Sim, std::string_view Nao, std::string_view Campo);

// A field of the printer's answer that holds digits alone, to its last character (a part of a
// date, a count the printer always writes): empty, a blank, a sign or any other character raises
// EOrvoECFErro as NumeroDaResposta does.
int64_t DigitosDaResposta(std::string_view Texto, std::string_view Campo);

// The day of the calendar of a date of the printer's answer, read into its day, month and
// four-digit year; parts that make no such day (31/02, month 13, day 0) raise EOrvoECFErro as
// NumeroDaResposta does, naming `Campo` with the answer's text `Texto`.
double DataDaResposta(int64_t Ano, int64_t Mes, int64_t Dia, std::string_view Campo, std::string_view Texto);

// The same of a date whose year has two digits, its century as the system's short date format
// reads it (the date settings' window around the current year).
double DataCurtaDaResposta(int64_t Ano, int64_t Mes, int64_t Dia, std::string_view Campo, std::string_view Texto);

// The time of the day of a time of the printer's answer, read into its hour, minute and second, as
// a fraction of a day; parts that make no such time (hour 25, minute 61, a negative part) raise
// EOrvoECFErro as NumeroDaResposta does, naming `Campo` with the answer's text `Texto`.
double HoraDaResposta(int64_t Hora, int64_t Minuto, int64_t Segundo, std::string_view Campo, std::string_view Texto);

// A whole number of the printer's answer written in hexadecimal digits (a status byte): blank
// reads 0; any other text that is no such number raises EOrvoECFErro as NumeroDaResposta does.
int64_t HexaDaResposta(std::string_view Texto, std::string_view Campo);

// A value as the printers take it in a fixed-width numeric field: the value times 10^Decimais,
// rounded half away from zero, in `Largura` digits with zeros on the left. A negative value or
// one that does not fit is refused as an invalid command (never cut: a cut amount would print a
// different amount).
std::string NumeroFixo(double Valor, int Largura, int Decimais);

// The checks of an item before it is sent to a printer that takes no surcharge per item: a
// quantity above `Limite` ("Quantidade deve ser inferior a <Limite>.") and a surcharge ("A") of a
// value above 0 ("ECF <Modelo> não permite Acréscimo por Item") raise EOrvoECFCMDInvalido.
void VerificarItemSemAcrescimo(double Qtd, int Limite, double ValorDescontoAcrescimo,
                               const std::string& DescontoAcrescimo, const std::string& Modelo);

}  // namespace orvo::ecf
