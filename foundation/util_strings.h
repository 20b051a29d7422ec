// foundation/util_strings.h — the text routines every part of the program calls: filling
// and cutting fixed-width fields, keeping or dropping classes of characters, taking accents
// off, line breaks, wrapping and slicing into printer lines, splitting and searching.
//
// Text is UTF-8 in std::string. Widths, lengths and positions of text count characters
// (code points), 1-based, 0 meaning "not found". Routines that take a "byte string" count
// bytes instead; each says so. Fixed-width fields are filled or cut on the right: cutting
// always keeps the first characters. A width of 0 or below gives an empty field.
//
// ANSI is Windows-1252: where a routine passes text "through ANSI", every character that code
// page lacks becomes "?" (the program's own cp1252 table).
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::rtl {
class TStringList;
}

namespace orvo::foundation {

// The system's literal texts on their way to native text: returned unchanged.
std::string TextoNativo(std::string_view texto);

// ---- Filling and cutting -------------------------------------------------------------

// Shorter than `largura`: the text followed / preceded by `preenchimento` up to the width;
// otherwise the first `largura` characters (a long number is cut on its right, not its left).
std::string CompletarADireita(std::string_view texto, int largura, char32_t preenchimento = U' ');
std::string CompletarAEsquerda(std::string_view texto, int largura, char32_t preenchimento = U' ');
// Centred: trunc((largura - length) / 2) fill characters on the left, the rest on the right
// (an odd gap puts the extra one on the right); a longer text is cut to its first characters.
std::string CompletarAoCentro(std::string_view texto, int largura, char32_t preenchimento = U' ');
// The trimmed text left-filled with "0" to the width (or cut to its first characters).
std::string PreencherComZeros(std::string_view texto, int largura);
// Spreads a line to exactly `largura` characters by replacing each separator by a run of
// fill characters ("Total|12,50" at 20 gives "Total", ten blanks, "12,50"); the rightmost
// separators get the one extra fill character when the spare room does not divide evenly.
// Without a separator the line is filled on the right.
std::string JustificarNosSeparadores(std::string_view texto, int largura, std::string_view separador = "|",
                                     bool aparar = true, char32_t preenchimento = U' ');
// `quantidade` blanks (empty for 0 or below).
std::string TextoDeEspacos(int quantidade);
// The first / last `quantidade` characters (the whole text when shorter; empty for 0 or below).
std::string PrimeirosCaracteres(std::string_view texto, int quantidade);
std::string UltimosCaracteres(std::string_view texto, int quantidade);
// Length in characters.
int TamanhoDoTexto(std::string_view texto);
// The character whose code is the byte (0-255), unchanged.
char32_t CaractereDoByte(uint8_t valor);

// ---- Character filters ---------------------------------------------------------------
// Letters are the ASCII letters only: accented letters are not letters here.

std::string FiltrarDigitos(std::string_view texto);
std::string FiltrarLetras(std::string_view texto);
std::string FiltrarLetrasEDigitos(std::string_view texto);
// ASCII letters and digits, upper-cased.
std::string AlfanumericoMaiusculo(std::string_view texto);
// The set of character codes (0-255) FiltrarPorConjunto keeps.
using TConjuntoDeBytes = std::bitset<256>;
// The characters whose code is in the set; characters above 255 are always dropped.
std::string FiltrarPorConjunto(std::string_view texto, const TConjuntoDeBytes& conjunto);
// The text without blanks and the characters ( ) , - . / (nothing else is removed).
std::string RemoverPontuacao(std::string_view texto);
// The text from its first character that is not "0", but never less than its last
// character: "000" gives "0", "0012" gives "12", "" stays "".
std::string RemoverZerosIniciais(std::string_view texto);

// ---- Character tests -----------------------------------------------------------------

bool EhDigito(char32_t c);
bool EhLetra(char32_t c);  // ASCII letters only
bool EhLetraOuDigito(char32_t c);
bool EhDigitoHexa(char32_t c);
bool EhCaractereBase64(char32_t c);  // "+", "/", digit or ASCII letter ("=" is not one)

// ---- Whole-text tests ----------------------------------------------------------------

bool ContemSoDigitos(std::string_view texto);  // false for an empty text
bool ContemSoLetras(std::string_view texto);   // true for an empty text
bool ContemSoLetrasEDigitos(std::string_view texto);  // true for an empty text
bool ContemSoHexa(std::string_view texto);  // true for an empty text
// Length a multiple of 4, at most two "=" at the end, every other character a base64
// character; false for an empty text.
bool PareceBase64(std::string_view texto);
// Whether the text equals (case-sensitive) one of the texts of the list.
bool TextoEstaEm(std::string_view texto, std::initializer_list<std::string_view> lista);
bool TextoEstaEm(std::string_view texto, const std::vector<std::string>& lista);
// `lista` is "|item|item|...|": whether an item occurs in the text at its very beginning or
// right after a "|" in it. Empty items are skipped.
bool ConstaNaListaDeBarras(std::string_view texto, std::string_view lista);

// ---- Removing and replacing ----------------------------------------------------------

// The text without any occurrence of `parte` (case-sensitive, left to right).
std::string RemoverOcorrencias(std::string_view parte, std::string_view texto);
// Byte string without any occurrence of each listed byte string, the longest first; after
// a removal the search goes on at the same place, so an occurrence that the join forms
// there is removed too.
std::string RemoverVariasOcorrencias(std::string_view bytes, const std::vector<std::string>& partes);
// Trimmed, every run of blanks reduced to one blank.
std::string CompactarEspacos(std::string_view texto);
// The text without `terminador` (CR LF when empty) when it ends with it.
std::string RemoverTerminador(std::string_view texto, std::string_view terminador = "");
// The text itself, or `padrao` when it is empty (with `aparar`, when it is only blanks and
// control characters); the text is returned untrimmed.
std::string ValorOuPadrao(std::string_view texto, std::string_view padrao, bool aparar = true);
// Replaces `padrao` by `substituto`: every occurrence (or only the first), with or without
// regard to case (ASCII and Latin-1 letters). Finds every place first and builds the result
// in one pass, for large documents. An empty pattern is never found.
std::string SubstituirTextoRapido(std::string_view texto, std::string_view padrao, std::string_view substituto,
                                  bool substituirTodas = true, bool ignorarCaixa = false);

// ---- Accents and code page -----------------------------------------------------------

// Accented Latin letters become plain ones (Ç -> C, ß -> B, Ø -> 0, ÷ -> /); characters that
// ANSI lacks become "?"; every other character outside printable ASCII, except backspace,
// LF and CR, becomes a blank (tab, ª, º, the degree sign, the non-breaking space...).
std::string RemoverAcentuacao(std::string_view texto);
// The text through ANSI: every character ANSI lacks becomes "?".
std::string FiltrarPelaPaginaAnsi(std::string_view texto);

// ---- Line breaks, wrapping and slicing -----------------------------------------------

// CR LF, then each remaining CR, become LF, then each LF becomes `novaQuebra`. A text made
// only of blanks and control characters is returned unchanged.
std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view novaQuebra);
// Slices text into printer lines of at most `colunas` characters, each ended by one LF,
// breaking at its own line breaks (CR LF or LF) and at the width; a short receipt tag ("<b>",
// "</b>") is never split. At most `maximoDeLinhas` lines (0: no limit); with `preencher` each
// line is filled with blanks (or cut) to exactly `colunas`. The text goes through ANSI. An
// empty text gives one empty line. Invalid UTF-8 input is read as Windows-1252.
std::string FatiarEmLinhas(std::string_view texto, int colunas, int maximoDeLinhas = 0, bool preencher = false);
// Wraps free text to `colunas` at `quebra` characters (the break that ends a line stays at
// its end), cutting words longer than a line; lines joined by CR LF. The text goes through
// ANSI. A width of 0 or below gives the text unwrapped.
std::string DobrarTextoPorPalavras(std::string_view texto, int colunas, char32_t quebra = U' ');

// ---- Splitting -----------------------------------------------------------------------

// Splits at `delimitador` only (blanks are ordinary characters); an item that begins with
// `aspas` runs to the closing quote, a doubled quote inside standing for one; a delimiter at
// the very end adds an empty item. The items are appended to `lista` (not cleared); returns
// how many were added (0 for an empty text).
int DividirTextoDelimitado(std::string_view texto, char32_t delimitador, rtl::TStringList& lista,
                           char32_t aspas = U'"');
// The items of DividirTextoDelimitado with the double quote.
std::vector<std::string> SepararEmVetor(std::string_view texto, char32_t delimitador);
// Clears `lista` and splits like DividirTextoDelimitado, except that the blanks and control
// characters (codes 1 to 32) that follow each separator are skipped.
void DividirComAspas(std::string_view texto, rtl::TStringList& lista, char32_t aspas = U'"',
                     char32_t separador = U',');
// The first candidate, in the order given, that occurs in the text; a blank when none does.
// Empty candidates mean ";,|".
char32_t DetectarSeparador(std::string_view texto, std::string_view candidatos = "");

// ---- Searching -----------------------------------------------------------------------

// The text between the first `inicio` and the first `fim` after it; with `manterMarcas`
// both markers are kept. Empty when either marker is missing.
std::string TrechoEntreMarcas(std::string_view texto, std::string_view inicio, std::string_view fim,
                              bool manterMarcas = false);
// 1-based byte position of the n-th occurrence (n of 0 or 1: the first) of `parte` in a
// byte string; overlapping occurrences count; 0 when there are fewer.
int PosicaoDaOcorrencia(std::string_view parte, std::string_view bytes, int n);
// Character position of the last occurrence; 0 when absent.
int UltimaPosicao(std::string_view parte, std::string_view texto);
// Number of occurrences, overlapping ones included ("aa" is twice in "aaa"); 0 for an empty part.
int ContarOcorrencias(std::string_view texto, std::string_view parte);
// 1-based byte position of `parte` in a byte string at or after byte `inicio`; 0 when absent.
int PosicaoAnsiDesde(std::string_view parte, std::string_view bytes, int inicio);

// ---- Older names, kept for the callers of the legacy utility unit ---------------------

std::string CompletarAEsquerdaCompat(std::string_view texto, int largura, char32_t preenchimento = U' ');
std::string PreencherComZerosCompat(std::string_view texto, int largura);
std::string FiltrarDigitosCompat(std::string_view texto);
std::string RemoverAcentuacaoCompat(std::string_view texto);

}  // namespace orvo::foundation
