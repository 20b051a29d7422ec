#include "foundation/util_math.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

double Pow10(int n) { return std::pow(10.0, n); }

// Integer part toward zero and fraction, as doubles (no integer overflow).
double IntPart(double v) { return std::trunc(v); }
double FracPart(double v) { return v - std::trunc(v); }

int64_t ToInt64(double v) {
  if (!(v > -9.2e18)) return std::numeric_limits<int64_t>::min();
  if (!(v < 9.2e18)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(v);
}

// A decimal number written with the host decimal separator: optional sign, digits with at
// most one decimal separator (at least one digit in all), optional exponent. Leading and
// trailing blanks and control characters are allowed.
bool ParseHostFloat(std::string_view text, double& value) {
  const char decimal = rtl::FormatSettings().DecimalSeparator;
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  std::string c;  // the number in the C form from_chars reads
  c.reserve(last - first);
  size_t i = first;
  if (i < last && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') c += '-';
    ++i;
  }
  size_t digits = 0;
  bool point = false;
  for (; i < last; ++i) {
    char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      ++digits;
      c += ch;
    } else if (ch == decimal && !point) {
      point = true;
      c += '.';
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < last && (text[i] == 'e' || text[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < last && (text[i] == '+' || text[i] == '-')) c += text[i++];
    size_t exp_digits = 0;
    for (; i < last && text[i] >= '0' && text[i] <= '9'; ++i, ++exp_digits) c += text[i];
    if (exp_digits == 0) return false;
  }
  if (i != last) return false;
  auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
  return ec == std::errc() && end == c.data() + c.size();
}

double StrToFloatHost(std::string_view text) {
  double value = 0;
  if (!ParseHostFloat(text, value))
    throw rtl::EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

// The text in the host's form: its digits and separators read by NumeroComSeparadores, the
// decimal one as the host decimal separator, an exponent after them kept as written. Empty
// when the separators make no number.
std::string NormaliseSeparators(std::string_view texto) {
  const char decimal = rtl::FormatSettings().DecimalSeparator;
  const std::string_view s = rtl::TrimView(texto);
  const size_t expoente = std::min(s.find_first_of("eE"), s.size());
  std::string out;
  if (!NumeroComSeparadores(s.substr(0, expoente), out)) return {};
  for (char& c : out)
    if (c == '.') c = decimal;
  out.append(s.substr(expoente));
  return out;
}

}  // namespace

// (the digits make an integer below 2^53 and the powers of ten up to 10^15 are exact, so the one
// division rounds as reading the whole text does)
bool LerDecimalSimples(std::string_view texto, double& valor) {
  static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const std::string_view s = rtl::TrimView(texto);
  size_t i = 0;
  bool negativo = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
  uint64_t mantissa = 0;
  int digitos = 0, decimais = 0;  // the decimals: the digits after the separator
  bool separador = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (++digitos > 15) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (separador) ++decimais;
    } else if ((c == '.' || c == ',') && !separador) {
      separador = true;
    } else {
      return false;
    }
  }
  if (digitos == 0) return false;
  const double v = static_cast<double>(mantissa) / kPotencias[decimais];
  valor = negativo ? -v : v;
  return true;
}

std::string NumeroComZeros(int64_t valor, int largura) {
  // PreencherComZeros of the number's text, whose characters are each one byte.
  if (largura <= 0) return {};
  std::string texto = std::to_string(valor);
  const auto n = static_cast<size_t>(largura);
  if (texto.size() < n)
    texto.insert(0, n - texto.size(), '0');
  else
    texto.resize(n);
  return texto;
}
std::string InteiroComZeros(int64_t valor, int largura) { return NumeroComZeros(valor, largura); }

std::string FormatarNumeroBrasil(double valor, std::string_view mascara) {
  return rtl::FormatFloat(mascara.empty() ? std::string_view(",0.00") : mascara, valor,
                          rtl::BrazilianFormatSettings());
}

std::string FormatarComMascaraPadrao(int indice, double valor) {
  static constexpr std::string_view kMascaras[] = {
      "#,##0.00",         "#,###,##0.00",         "###,###,##0.00",
      "#,###,###,##0.00", "#,###,###,###,##0.00", "###,###,###,###,##0.00",
      ",0.000",           ",0.0000",              "#00%",
  };
  std::string_view mascara = (indice >= 0 && indice < 9) ? kMascaras[indice] : std::string_view(",0.00");
  return FormatarNumeroBrasil(valor, mascara);
}

std::string MontarMascaraDecimal(int decimais, bool agrupar) {
  if (decimais < 1) return "0";
  return std::string(agrupar ? ",0." : "0.") + std::string(static_cast<size_t>(decimais), '0');
}

std::string FloatParaTextoComSeparador(double valor, char32_t separador, std::string_view mascara) {
  // The plain decimal masks of the document fields ("0", "0.00", ...) need no mask reading.
  if (mascara.size() >= 1 && mascara[0] == '0' &&
      (mascara.size() == 1 || (mascara[1] == '.' && mascara.size() > 2 &&
                               mascara.find_first_not_of('0', 2) == std::string_view::npos))) {
    std::string separadorUtf8;
    rtl::AppendUtf8(separadorUtf8, separador);
    return rtl::FormatFloatDecimals(valor, mascara.size() > 2 ? static_cast<int>(mascara.size() - 2) : 0,
                                    separadorUtf8);
  }
  const rtl::TFormatSettings& host = rtl::FormatSettings();
  std::string s = mascara.empty() ? rtl::FloatToStr(valor, host) : rtl::FormatFloat(mascara, valor, host);
  std::string wanted;
  rtl::AppendUtf8(wanted, separador);
  std::string out;
  out.reserve(s.size() + wanted.size());
  for (char c : s) {
    if (c == host.ThousandSeparator && c != host.DecimalSeparator) continue;
    if (c == host.DecimalSeparator)
      out += wanted;
    else
      out += c;
  }
  return out;
}

bool NumeroComSeparadores(std::string_view texto, std::string& numero) {
  numero.clear();
  size_t i = 0;
  if (!texto.empty() && (texto[0] == '-' || texto[0] == '+')) numero.push_back(texto[i++]);
  const std::string_view corpo = texto.substr(i);
  if (corpo.empty() || corpo.find_first_not_of("0123456789.,") != std::string_view::npos) return false;
  const size_t ultimo = corpo.find_last_of(".,");
  if (ultimo == std::string_view::npos) {
    numero.append(corpo);
    return true;
  }
  const char separador = corpo[ultimo];
  const char outro = separador == '.' ? ',' : '.';
  // The last separator is the decimal one when it is there once; a kind seen more than once,
  // without the other after it, marks thousands only.
  const bool decimal = corpo.find(separador) == ultimo;
  const std::string_view inteira = decimal ? corpo.substr(0, ultimo) : corpo;
  const char milhar = decimal ? outro : separador;
  // The integer part: groups split by the thousands mark, the first of one to three digits and
  // every other of three.
  size_t inicio = 0;
  for (bool primeiro = true;; primeiro = false) {
    const size_t fim = std::min(inteira.find(milhar, inicio), inteira.size());
    const std::string_view grupo = inteira.substr(inicio, fim - inicio);
    if (grupo.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const bool so_um = primeiro && fim == inteira.size();
    if (!so_um && (primeiro ? grupo.empty() || grupo.size() > 3 : grupo.size() != 3)) return false;
    numero.append(grupo);
    if (fim == inteira.size()) break;
    inicio = fim + 1;
  }
  if (decimal) {
    numero.push_back('.');
    numero.append(corpo.substr(ultimo + 1));
  }
  return numero.find_first_of("0123456789") != std::string::npos;
}

double ConverterTextoEmFloat(std::string_view texto) {
  double value = 0;
  if (LerDecimalSimples(texto, value)) return value;
  if (!ParseHostFloat(NormaliseSeparators(texto), value))
    throw rtl::EConvertError("'" + std::string(texto) + "' is not a valid floating point value");
  return value;
}
double ConverterTextoEmFloatEstrito(std::string_view texto) { return StrToFloatHost(texto); }

double TextoParaFloatOuPadrao(std::string_view texto, double padrao) {
  double value = 0;
  if (texto.empty()) return padrao;
  if (LerDecimalSimples(texto, value)) return value;
  if (!ParseHostFloat(NormaliseSeparators(texto), value)) return padrao;
  return value;
}

std::string FloatParaTextoEscalado(double valor, int decimais) {
  double scaled = std::round(valor * Pow10(std::abs(decimais)));  // halves away from zero
  if (std::fabs(scaled) < 9e18) return std::to_string(static_cast<int64_t>(scaled));
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", scaled);  // an integer: nothing to round
  return buffer;
}

double TextoEscaladoParaFloat(std::string_view digitos, int decimais) {
  std::string s(digitos);
  if (decimais > 0) {
    size_t d = static_cast<size_t>(decimais);
    if (s.size() < d) s.insert(0, d - s.size(), '0');
    s.insert(s.size() - d, 1, rtl::FormatSettings().DecimalSeparator);
  }
  return StrToFloatHost(s);
}

double ArredondarNBR5891(double valor, int decimais, double tolerancia) {
  if (!std::isfinite(valor)) return valor;
  const bool negativo = valor < 0;
  const double absoluto = std::fabs(valor);
  // The whole tens are kept aside as a 64-bit integer; a value beyond that has no decimals.
  if (absoluto / 10 >= 9e18) return valor;
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double p = Pow10(std::abs(decimais));
  const double v = absoluto / 10;
  const int64_t dezenas = static_cast<int64_t>(v);
  // The units and the wanted decimals as a scaled number, cleaned of noise below 10^-9.
  const double w = ArredondarSimples(FracPart(v) * 10 * p, -9);
  int64_t k = static_cast<int64_t>(w);
  const int r = static_cast<int>(IntPart(FracPart(w) * 100));  // the next two digits
  if (r > 50) {
    ++k;
  } else if (r == 50) {
    const int64_t ultimo = std::llround(FracPart(static_cast<double>(k) / 10) * 10);
    if (ultimo % 2 == 1 || FracPart(w * 10) > tolerancia) ++k;
  }
  const double resultado = static_cast<double>(dezenas) * 10 + static_cast<double>(k) / p;
  std::fesetround(modo);
  return negativo ? -resultado : resultado;
}

double ArredondarSimples(double valor, int n) {
  const double q = Pow10(n);
  return valor >= 0 ? q * IntPart(valor / q + 0.5) : q * IntPart(valor / q - 0.5);
}

int64_t TruncarCorrigido(double valor) { return ToInt64(IntPart(ArredondarSimples(valor, -9))); }

double TruncarCasas(double valor, int decimais) {
  if (FracPart(valor) == 0) return valor;
  const double p = Pow10(std::abs(decimais));
  return IntPart(valor) + static_cast<double>(TruncarCorrigido(FracPart(valor) * p)) / p;
}

int CompararComTolerancia(double a, double b, double tolerancia) {
  if (std::fabs(ArredondarSimples(a - b, -9)) <= tolerancia) return 0;
  return a < b ? -1 : 1;
}

bool TextoVazio(std::string_view texto) { return texto.empty(); }
bool TextoPreenchido(std::string_view texto) { return !texto.empty(); }
bool InteiroZerado(int64_t valor) { return valor == 0; }
bool InteiroNaoZerado(int64_t valor) { return valor != 0; }
bool FloatZerado(double valor) { return valor == 0; }
bool FloatNaoZerado(double valor) { return valor != 0; }
bool TamanhoIgualA(std::string_view texto, int tamanho) { return rtl::Utf8Length(texto) == tamanho; }

const rtl::TFormatSettings& ConfiguracaoDeFormatoAtual() {
  static const rtl::TFormatSettings capturada = rtl::FormatSettings();
  return capturada;
}

std::string InteiroComZerosCompat(int64_t valor, int largura) { return InteiroComZeros(valor, largura); }
double TextoParaFloatOuPadraoCompat(std::string_view texto, double padrao) {
  return TextoParaFloatOuPadrao(texto, padrao);
}
std::string FormatarNumeroBrasilCompat(double valor, std::string_view mascara) {
  return FormatarNumeroBrasil(valor, mascara);
}
double ConverterTextoEmFloatCompat(std::string_view texto) { return ConverterTextoEmFloat(texto); }
bool TextoPreenchidoCompat(std::string_view texto) { return TextoPreenchido(texto); }

}  // namespace orvo::foundation
