#include "foundation/util_strings.h"

#include <algorithm>

#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

using rtl::AppendUtf8;
using rtl::NextCodePoint;

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }
bool IsLetterByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAlnumByte(char c) { return IsDigitByte(c) || IsLetterByte(c); }
bool IsHexByte(char c) { return IsDigitByte(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsBase64Byte(char c) { return IsAlnumByte(c) || c == '+' || c == '/'; }

// The bytes of a character kept ready for repeated appends.
struct Utf8Char {
  char bytes[4];
  size_t size = 0;
  explicit Utf8Char(char32_t c) {
    std::string tmp;
    if (c < 0x80) {
      bytes[0] = static_cast<char>(c);
      size = 1;
      return;
    }
    AppendUtf8(tmp, c);
    size = tmp.size();
    std::copy(tmp.begin(), tmp.end(), bytes);
  }
  std::string_view view() const { return {bytes, size}; }
};

void AppendRepeated(std::string& out, const Utf8Char& c, int n) {
  if (n <= 0) return;
  if (c.size == 1) {
    out.append(static_cast<size_t>(n), c.bytes[0]);
    return;
  }
  for (int i = 0; i < n; ++i) out.append(c.bytes, c.size);
}

// The length of a text measured against a width: when it has more than `width` characters,
// `cut` is the byte offset after the first `width` of them and `length` is `width` + 1 (at
// least); otherwise `cut` is its size and `length` its exact length.
struct Measure {
  size_t cut;
  int length;
};

Measure MeasureAgainst(std::string_view text, int width) {
  if (text.size() <= static_cast<size_t>(width)) return {text.size(), rtl::Utf8Length(text)};
  size_t cut = rtl::ByteOffsetOfIndex(text, width + 1);
  if (cut < text.size()) return {cut, width + 1};
  return {text.size(), rtl::Utf8Length(text)};
}

// Fills `text` to `width` with `left` fill characters before it and the rest after it; a text
// as long as the width or longer gives its first `width` characters. `left_share` receives the
// gap and returns how much of it goes on the left.
template <class LeftShare>
std::string Fill(std::string_view text, int width, char32_t fill, LeftShare left_share) {
  if (width <= 0) return {};
  Measure m = MeasureAgainst(text, width);
  if (m.length >= width) return std::string(text.substr(0, m.cut));
  Utf8Char f(fill);
  int gap = width - m.length;
  int left = left_share(gap);
  std::string out;
  out.reserve(text.size() + f.size * static_cast<size_t>(gap));
  AppendRepeated(out, f, left);
  out.append(text);
  AppendRepeated(out, f, gap - left);
  return out;
}

// Keeps the bytes for which `keep` holds; the result is sized once, so a short result stays
// in the string's own buffer. Only for classes of ASCII characters: the bytes of a multi-byte
// character are all 0x80 or above and never kept.
template <class Keep>
std::string KeepBytes(std::string_view text, Keep keep) {
  size_t n = 0;
  for (char c : text) n += keep(c) ? 1 : 0;
  std::string out(n, '\0');
  size_t j = 0;
  for (char c : text)
    if (keep(c)) out[j++] = c;
  return out;
}

template <class Test>
bool AllBytes(std::string_view text, Test test) {
  return std::all_of(text.begin(), text.end(), test);
}

// Latin-1 letters 192-255 without their accents.
constexpr char kWithoutAccent[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
static_assert(sizeof(kWithoutAccent) == 65);

char PlainAsciiOf(char32_t cp) {
  int b = cp < 0x80 ? static_cast<int>(cp) : rtl::CodePointToCp1252(cp);
  if (b < 0) return '?';  // ANSI lacks it
  if (b >= 192) return kWithoutAccent[b - 192];
  if (b == 8 || b == 10 || b == 13 || (b >= 32 && b <= 126)) return static_cast<char>(b);
  return ' ';
}

size_t CountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string_view::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

std::string ReplaceAll(std::string_view text, std::string_view part, std::string_view by) {
  return SubstituirTextoRapido(text, part, by, true, false);
}

// CR LF becomes LF, in place.
void CrLfToLf(std::string& s) {
  size_t j = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    s[j++] = s[i];
  }
  s.resize(j);
}

// Every LF becomes CR LF; the bytes are Windows-1252 and come back as text.
std::string LfToCrLfFromAnsi(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + 16);
  for (char c : ansi) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return rtl::Cp1252ToUtf8(out);
}

}  // namespace

std::string TextoNativo(std::string_view texto) { return std::string(texto); }

// ---- Filling and cutting -------------------------------------------------------------

std::string CompletarADireita(std::string_view texto, int largura, char32_t preenchimento) {
  return Fill(texto, largura, preenchimento, [](int) { return 0; });
}

std::string CompletarAEsquerda(std::string_view texto, int largura, char32_t preenchimento) {
  return Fill(texto, largura, preenchimento, [](int gap) { return gap; });
}

std::string CompletarAoCentro(std::string_view texto, int largura, char32_t preenchimento) {
  return Fill(texto, largura, preenchimento, [](int gap) { return gap / 2; });
}

std::string PreencherComZeros(std::string_view texto, int largura) {
  return CompletarAEsquerda(rtl::TrimView(texto), largura, U'0');
}

std::string JustificarNosSeparadores(std::string_view texto, int largura, std::string_view separador, bool aparar,
                                     char32_t preenchimento) {
  std::string s = PrimeirosCaracteres(texto, largura);
  Utf8Char fill(preenchimento);
  std::string sep(separador);
  // A separator equal to the fill character is first turned into "ÿ", so that the inserted
  // fill is never taken for a separator.
  if (sep == fill.view()) {
    sep = "\xC3\xBF";
    s = ReplaceAll(s, fill.view(), sep);
  }
  if (CountOccurrences(s, sep) == 0) return CompletarADireita(s, largura, preenchimento);
  if (aparar) s = rtl::Trim(s);
  int b = static_cast<int>(CountOccurrences(s, sep));
  if (b == 0) return CompletarADireita(s, largura, preenchimento);
  int spare = largura + b - rtl::Utf8Length(s);
  int q = spare / b;
  int r = spare - b * q;  // the r rightmost separators get one fill character more
  std::string out;
  out.reserve(s.size() + fill.size * static_cast<size_t>(spare + b));
  size_t from = 0;
  for (int j = 0; j < b; ++j) {
    size_t at = s.find(sep, from);
    out.append(s, from, at - from);
    AppendRepeated(out, fill, q + (j >= b - r ? 1 : 0));
    from = at + sep.size();
  }
  out.append(s, from);
  return out;
}

std::string TextoDeEspacos(int quantidade) {
  return quantidade > 0 ? std::string(static_cast<size_t>(quantidade), ' ') : std::string();
}

std::string PrimeirosCaracteres(std::string_view texto, int quantidade) {
  if (quantidade <= 0) return {};
  return std::string(texto.substr(0, MeasureAgainst(texto, quantidade).cut));
}

std::string UltimosCaracteres(std::string_view texto, int quantidade) {
  if (quantidade <= 0) return {};
  int length = rtl::Utf8Length(texto);
  if (length <= quantidade) return std::string(texto);
  return std::string(texto.substr(rtl::ByteOffsetOfIndex(texto, length - quantidade + 1)));
}

int TamanhoDoTexto(std::string_view texto) { return rtl::Utf8Length(texto); }

char32_t CaractereDoByte(uint8_t valor) { return valor; }

// ---- Character filters ---------------------------------------------------------------

std::string FiltrarDigitos(std::string_view texto) { return KeepBytes(texto, IsDigitByte); }
std::string FiltrarLetras(std::string_view texto) { return KeepBytes(texto, IsLetterByte); }
std::string FiltrarLetrasEDigitos(std::string_view texto) { return KeepBytes(texto, IsAlnumByte); }

std::string AlfanumericoMaiusculo(std::string_view texto) {
  std::string out = KeepBytes(texto, IsAlnumByte);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string FiltrarPorConjunto(std::string_view texto, const TConjuntoDeBytes& conjunto) {
  if (rtl::IsAscii(texto))
    return KeepBytes(texto, [&](char c) { return conjunto.test(static_cast<unsigned char>(c)); });
  std::string out;
  for (size_t pos = 0; pos < texto.size();) {
    char32_t cp = NextCodePoint(texto, pos);
    if (cp < 256 && conjunto.test(cp)) AppendUtf8(out, cp);
  }
  return out;
}

std::string RemoverPontuacao(std::string_view texto) {
  return KeepBytes(texto, [](char c) { return std::string_view(" (),-./").find(c) == std::string_view::npos; });
}

std::string RemoverZerosIniciais(std::string_view texto) {
  size_t first = texto.find_first_not_of('0');
  if (first == std::string_view::npos) return texto.empty() ? std::string() : std::string("0");
  return std::string(texto.substr(first));
}

// ---- Character tests -----------------------------------------------------------------

bool EhDigito(char32_t c) { return c < 0x80 && IsDigitByte(static_cast<char>(c)); }
bool EhLetra(char32_t c) { return c < 0x80 && IsLetterByte(static_cast<char>(c)); }
bool EhLetraOuDigito(char32_t c) { return c < 0x80 && IsAlnumByte(static_cast<char>(c)); }
bool EhDigitoHexa(char32_t c) { return c < 0x80 && IsHexByte(static_cast<char>(c)); }
bool EhCaractereBase64(char32_t c) { return c < 0x80 && IsBase64Byte(static_cast<char>(c)); }

// ---- Whole-text tests ----------------------------------------------------------------
// A byte of a multi-byte character belongs to no class, so testing bytes is testing characters.

bool ContemSoDigitos(std::string_view texto) { return !texto.empty() && AllBytes(texto, IsDigitByte); }
bool ContemSoLetras(std::string_view texto) { return AllBytes(texto, IsLetterByte); }
bool ContemSoLetrasEDigitos(std::string_view texto) { return AllBytes(texto, IsAlnumByte); }
bool ContemSoHexa(std::string_view texto) { return AllBytes(texto, IsHexByte); }

bool PareceBase64(std::string_view texto) {
  if (texto.empty() || texto.size() % 4 != 0) return false;
  size_t end = texto.size();
  for (int pad = 0; pad < 2 && texto[end - 1] == '='; ++pad) --end;
  return AllBytes(texto.substr(0, end), IsBase64Byte);
}

bool TextoEstaEm(std::string_view texto, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), texto) != lista.end();
}

bool TextoEstaEm(std::string_view texto, const std::vector<std::string>& lista) {
  return std::find(lista.begin(), lista.end(), texto) != lista.end();
}

bool ConstaNaListaDeBarras(std::string_view texto, std::string_view lista) {
  size_t from = 0;
  while (from <= lista.size()) {
    size_t bar = lista.find('|', from);
    std::string_view item = lista.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
    if (!item.empty()) {
      // "|" + item found in "|" + text: at the start of the text or right after a "|".
      for (size_t p = texto.find(item); p != std::string_view::npos; p = texto.find(item, p + 1))
        if (p == 0 || texto[p - 1] == '|') return true;
    }
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  return false;
}

// ---- Removing and replacing ----------------------------------------------------------

std::string RemoverOcorrencias(std::string_view parte, std::string_view texto) {
  return ReplaceAll(texto, parte, "");
}

std::string RemoverVariasOcorrencias(std::string_view bytes, const std::vector<std::string>& partes) {
  std::vector<const std::string*> order;
  for (const auto& p : partes)
    if (!p.empty()) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const std::string* a, const std::string* b) {
    return a->size() > b->size();
  });
  std::string s(bytes);
  for (const std::string* p : order)
    for (size_t at = s.find(*p); at != std::string::npos; at = s.find(*p, at)) s.erase(at, p->size());
  return s;
}

std::string CompactarEspacos(std::string_view texto) {
  std::string_view t = rtl::TrimView(texto);
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] != ' ' || i == 0 || t[i - 1] != ' ') out += t[i];
  return out;
}

std::string RemoverTerminador(std::string_view texto, std::string_view terminador) {
  if (terminador.empty()) terminador = "\r\n";
  if (texto.ends_with(terminador)) texto.remove_suffix(terminador.size());
  return std::string(texto);
}

std::string ValorOuPadrao(std::string_view texto, std::string_view padrao, bool aparar) {
  bool vazio = aparar ? rtl::TrimView(texto).empty() : texto.empty();
  return std::string(vazio ? padrao : texto);
}

std::string SubstituirTextoRapido(std::string_view texto, std::string_view padrao, std::string_view substituto,
                                  bool substituirTodas, bool ignorarCaixa) {
  if (texto.empty()) return {};
  std::string_view hay = texto, pattern = padrao;
  std::string upper_text, upper_pattern;
  if (ignorarCaixa) {
    upper_pattern = rtl::Utf8UpperCase(padrao);
    // A pattern without letters is searched as it stands. Case mapping keeps the byte length
    // of every character, so positions in the upper-case copy are positions in the text.
    if (upper_pattern != rtl::Utf8LowerCase(padrao)) {
      upper_text = rtl::Utf8UpperCase(texto);
      hay = upper_text;
      pattern = upper_pattern;
    }
  }
  if (pattern.empty()) return std::string(texto);
  std::vector<size_t> matches;
  for (size_t p = hay.find(pattern); p != std::string_view::npos; p = hay.find(pattern, p + pattern.size())) {
    matches.push_back(p);
    if (!substituirTodas) break;
  }
  if (matches.empty()) return std::string(texto);
  std::string out;
  if (substituto.size() == pattern.size()) {
    out.assign(texto);
    for (size_t p : matches) out.replace(p, substituto.size(), substituto);
    return out;
  }
  out.reserve(texto.size() + matches.size() * substituto.size() - matches.size() * pattern.size());
  size_t from = 0;
  for (size_t p : matches) {
    out.append(texto.substr(from, p - from));
    out.append(substituto);
    from = p + pattern.size();
  }
  out.append(texto.substr(from));
  return out;
}

// ---- Accents and code page -----------------------------------------------------------

std::string RemoverAcentuacao(std::string_view texto) {
  if (rtl::IsAscii(texto)) {
    std::string out(texto);
    for (char& c : out) c = PlainAsciiOf(static_cast<unsigned char>(c));
    return out;
  }
  std::string out;
  out.reserve(texto.size());
  for (size_t pos = 0; pos < texto.size();) out += PlainAsciiOf(NextCodePoint(texto, pos));
  return out;
}

std::string FiltrarPelaPaginaAnsi(std::string_view texto) {
  if (rtl::IsAscii(texto)) return std::string(texto);
  std::string out;
  out.reserve(texto.size());
  for (size_t pos = 0; pos < texto.size();) {
    // A run of ASCII (a whole remittance but for its few accented names) goes through as it
    // stands; only the other characters are decoded.
    const auto alto = std::find_if(texto.begin() + static_cast<std::ptrdiff_t>(pos), texto.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const size_t ascii = static_cast<size_t>(alto - texto.begin()) - pos;
    out.append(texto.substr(pos, ascii));
    pos += ascii;
    if (pos == texto.size()) break;
    size_t start = pos;
    char32_t cp = NextCodePoint(texto, pos);
    if (cp < 0x80 || rtl::CodePointToCp1252(cp) >= 0)
      out.append(texto.substr(start, pos - start));
    else
      out += '?';
  }
  return out;
}

// ---- Line breaks, wrapping and slicing -----------------------------------------------

std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view novaQuebra) {
  if (rtl::TrimView(texto).empty()) return std::string(texto);
  // The text between breaks is copied in runs (a document has few breaks and long lines);
  // each kind of break is looked for again only once the one found has been passed.
  constexpr size_t npos = std::string_view::npos;
  size_t proximoCR = texto.find('\r');
  size_t proximoLF = texto.find('\n');
  if (proximoCR == npos && proximoLF == npos) return std::string(texto);
  std::string out;
  out.reserve(texto.size());
  size_t i = 0;
  while (i < texto.size()) {
    if (proximoCR < i) proximoCR = texto.find('\r', i);
    if (proximoLF < i) proximoLF = texto.find('\n', i);
    const size_t quebra = std::min(proximoCR, proximoLF);
    if (quebra == npos) {
      out.append(texto.substr(i));
      break;
    }
    out.append(texto.substr(i, quebra - i));
    out.append(novaQuebra);
    i = quebra + 1;
    if (texto[quebra] == '\r' && i < texto.size() && texto[i] == '\n') ++i;
  }
  return out;
}

// Both slicers work on the Windows-1252 bytes of the text: going through ANSI is part of
// their rule, and there every character is one byte, so positions are byte offsets.
std::string FatiarEmLinhas(std::string_view texto, int colunas, int maximoDeLinhas, bool preencher) {
  std::string s = rtl::Utf8ToCp1252(rtl::InputToUtf8(texto));
  CrLfToLf(s);
  const long long cols = colunas;
  std::string out;
  int lines = 0;
  size_t pos = 0;
  while (pos < s.size() && (maximoDeLinhas == 0 || lines < maximoDeLinhas)) {
    std::string_view rest = std::string_view(s).substr(pos);
    const long long len = static_cast<long long>(rest.size());
    size_t lf = rest.find('\n');
    long long p;  // 1-based position where the line ends (exclusive)
    if (lf != std::string_view::npos)
      p = std::min(static_cast<long long>(lf) + 1, cols + 1);
    else
      p = std::min(len, cols) + 1;
    if (p < 1) p = 1;
    // A short receipt tag ("<b>", "</b>") is never split.
    if (p >= 2 && rest[p - 2] == '<')
      p += 2;
    else if (p >= 3 && rest[p - 3] == '<' && rest[p - 2] == '/')
      p += 2;
    // A width of 0 or below still moves on by one character per line, so slicing ends.
    if (p == 1 && rest[0] != '\n') p = 2;
    std::string_view line = rest.substr(0, static_cast<size_t>(std::min(p - 1, len)));
    if (preencher) {
      size_t width = cols > 0 ? static_cast<size_t>(cols) : 0;
      out.append(line.substr(0, width));
      if (line.size() < width) out.append(width - line.size(), ' ');
    } else {
      out.append(line);
    }
    out += '\n';
    ++lines;
    long long next = p - 1;
    if (next < len && rest[next] == '\n') ++next;
    pos += static_cast<size_t>(std::min(next, len));
  }
  if (lines == 0) {
    if (preencher && colunas > 0) out.append(static_cast<size_t>(colunas), ' ');
    out += '\n';
  }
  return rtl::Cp1252ToUtf8(out);
}

std::string DobrarTextoPorPalavras(std::string_view texto, int colunas, char32_t quebra) {
  std::string a = rtl::Utf8ToCp1252(texto);
  CrLfToLf(a);
  if (colunas <= 0) return LfToCrLfFromAnsi(a);
  const int brk = quebra < 0x80 ? static_cast<int>(quebra) : rtl::CodePointToCp1252(quebra);
  const long long n = static_cast<long long>(a.size());
  // 1-based access, as the rule is written.
  auto at = [&](long long i) { return a[static_cast<size_t>(i - 1)]; };
  auto is_break = [&](long long i) { return at(i) == '\n' || static_cast<unsigned char>(at(i)) == brk; };
  std::string out;
  out.reserve(a.size() + a.size() / static_cast<size_t>(colunas) + 8);
  long long s = 1;
  while (s <= n) {
    if (s > 1 && at(s - 1) != '\n') out += '\n';
    long long f = s + colunas - 1;
    if (f < n) {
      if (is_break(f + 1))
        ++f;  // the break stays at the end of this line
      else
        while (!is_break(f) && f > s) --f;
    }
    if (f == s) f = s + colunas - 1;  // no break in reach: a hard cut
    for (long long i = s + 1; i < f && i <= n; ++i)
      if (at(i) == '\n') {
        f = i;
        break;
      }
    f = std::min(f, n);
    out.append(a, static_cast<size_t>(s - 1), static_cast<size_t>(f - s + 1));
    s = f + 1;
    while (s <= n && is_break(s)) {
      if (at(s) == '\n') out += '\n';
      ++s;
    }
  }
  return LfToCrLfFromAnsi(out);
}

// ---- Splitting -----------------------------------------------------------------------

int DividirTextoDelimitado(std::string_view texto, char32_t delimitador, rtl::TStringList& lista, char32_t aspas) {
  rtl::TStringList parts;
  parts.Delimiter = delimitador;
  parts.QuoteChar = aspas;
  parts.StrictDelimiter = true;
  parts.SetDelimitedText(texto);
  for (const std::string& item : parts) lista.Add(item);
  return parts.Count();
}

std::vector<std::string> SepararEmVetor(std::string_view texto, char32_t delimitador) {
  rtl::TStringList parts;
  DividirTextoDelimitado(texto, delimitador, parts, U'"');
  return std::vector<std::string>(parts.begin(), parts.end());
}

void DividirComAspas(std::string_view texto, rtl::TStringList& lista, char32_t aspas, char32_t separador) {
  lista.Clear();
  const Utf8Char quote(aspas), sep(separador);
  auto at = [&](size_t p, const Utf8Char& c) { return texto.compare(p, c.size, c.view()) == 0; };
  size_t p = 0;
  while (p < texto.size()) {
    std::string item;
    if (at(p, quote)) {
      // A doubled quote stands for one; a missing closing quote takes the rest.
      p += quote.size;
      while (p < texto.size()) {
        if (at(p, quote)) {
          p += quote.size;
          if (!at(p, quote)) break;
          item.append(quote.view());
          p += quote.size;
        } else {
          item += texto[p++];
        }
      }
    } else {
      size_t start = p;
      while (p < texto.size() && !at(p, sep)) ++p;
      item.assign(texto.substr(start, p - start));
    }
    lista.Add(std::move(item));
    if (p < texto.size() && at(p, sep)) {
      p += sep.size;
      if (p >= texto.size()) lista.Add(std::string());
      while (p < texto.size() && texto[p] >= 1 && texto[p] <= 32) ++p;
    }
  }
}

char32_t DetectarSeparador(std::string_view texto, std::string_view candidatos) {
  if (candidatos.empty()) candidatos = ";,|";
  for (size_t pos = 0; pos < candidatos.size();) {
    size_t start = pos;
    char32_t cp = NextCodePoint(candidatos, pos);
    if (texto.find(candidatos.substr(start, pos - start)) != std::string_view::npos) return cp;
  }
  return U' ';
}

// ---- Searching -----------------------------------------------------------------------

std::string TrechoEntreMarcas(std::string_view texto, std::string_view inicio, std::string_view fim,
                              bool manterMarcas) {
  if (inicio.empty() || fim.empty()) return {};
  size_t start = texto.find(inicio);
  if (start == std::string_view::npos) return {};
  std::string_view rest = texto.substr(manterMarcas ? start : start + inicio.size());
  size_t end = rest.find(fim);
  if (end == std::string_view::npos) return {};
  return std::string(rest.substr(0, manterMarcas ? end + fim.size() : end));
}

int PosicaoDaOcorrencia(std::string_view parte, std::string_view bytes, int n) {
  if (parte.empty()) return 0;
  size_t p = bytes.find(parte);
  for (int k = 1; k < n && p != std::string_view::npos; ++k) p = bytes.find(parte, p + 1);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int UltimaPosicao(std::string_view parte, std::string_view texto) {
  if (parte.empty()) return 0;
  size_t p = texto.rfind(parte);
  return p == std::string_view::npos ? 0 : rtl::IndexOfByteOffset(texto, p);
}

int ContarOcorrencias(std::string_view texto, std::string_view parte) {
  if (parte.empty()) return 0;
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string_view::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

int PosicaoAnsiDesde(std::string_view parte, std::string_view bytes, int inicio) {
  if (parte.empty() || inicio < 1 || static_cast<size_t>(inicio) > bytes.size()) return 0;
  size_t p = bytes.find(parte, static_cast<size_t>(inicio) - 1);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// ---- Older names ---------------------------------------------------------------------

std::string CompletarAEsquerdaCompat(std::string_view texto, int largura, char32_t preenchimento) {
  return CompletarAEsquerda(texto, largura, preenchimento);
}
std::string PreencherComZerosCompat(std::string_view texto, int largura) { return PreencherComZeros(texto, largura); }
std::string FiltrarDigitosCompat(std::string_view texto) { return FiltrarDigitos(texto); }
std::string RemoverAcentuacaoCompat(std::string_view texto) { return RemoverAcentuacao(texto); }

}  // namespace orvo::foundation
