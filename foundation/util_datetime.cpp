#include <limits>
#include "foundation/util_datetime.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "foundation/base.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

TAjusteDeDataHoraDaUF AjusteDeDataHoraDaUF;

namespace {

// Appends the number zero-filled to `width` digits.
void AppendNumber(std::string& out, unsigned value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<size_t>(width));
}

// The parts of a date-time written in a fixed order with separators (0 for none).
std::string WriteDateTime(TDateTime value, char date_sep, char between, char time_sep, bool seconds,
                          bool milliseconds) {
  uint16_t y, m, d, h, n, s, ms;
  rtl::DecodeDateTime(value, y, m, d, h, n, s, ms);
  std::string out;
  out.reserve(24);
  auto sep = [&](char c) {
    if (c) out += c;
  };
  AppendNumber(out, y, 4);
  sep(date_sep);
  AppendNumber(out, m, 2);
  sep(date_sep);
  AppendNumber(out, d, 2);
  if (!seconds) return out;
  sep(between);
  AppendNumber(out, h, 2);
  sep(time_sep);
  AppendNumber(out, n, 2);
  sep(time_sep);
  AppendNumber(out, s, 2);
  if (milliseconds) {
    out += '.';
    AppendNumber(out, ms, 3);
  }
  return out;
}

// The number written by `text` when it is only (one or more) ASCII digits.
// A run of digits too long for an int is refused like any other text that is not a number.
bool DigitsValue(std::string_view text, int& value) {
  if (text.empty() || !ContemSoDigitos(text)) return false;
  int64_t total = 0;
  for (char c : text) {
    total = total * 10 + (c - '0');
    if (total > std::numeric_limits<int>::max()) return false;
  }
  value = static_cast<int>(total);
  return true;
}

// Characters `from`..`from + count - 1` (1-based) of an ASCII-positioned text.
std::string_view Part(std::string_view text, size_t from, size_t count) {
  if (from - 1 >= text.size()) return {};
  return text.substr(from - 1, count);
}

int StrToIntStrict(std::string_view text) {
  return rtl::StrToIntWith<int>(text, [](std::string_view t, int& value) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
      negative = t[0] == '-';
      t.remove_prefix(1);
    }
    if (!DigitsValue(t, value)) return false;
    if (negative) value = -value;
    return true;
  });
}

// The reason a zone text is refused, or nullptr when it is a valid zone text.
const char* ZoneTextError(std::string_view fuso) {
  if (rtl::Utf8Length(fuso) != 6) return "Tamanho de TimeZone deve ser 6. Ex: -03:00";
  if (fuso[0] != '+' && fuso[0] != '-') return "Primeiro caractere deve ser \"+,-\". Ex: -03:00";
  if (fuso.size() != 6 || fuso[3] != ':') return "Quarto caractere deve ser \":\". Ex: -03:00";
  int hour = 0, minute = 0;
  if (!DigitsValue(fuso.substr(1, 2), hour) || (fuso[0] == '-' ? -hour : hour) < -11 ||
      (fuso[0] == '-' ? -hour : hour) > 14)
    return "Hora deve estar entre -11 a +14. Ex: -03:00";
  if (!DigitsValue(fuso.substr(4, 2), minute) || minute > 59) return "Minuto deve estar entre 0 a 59. Ex: -03:00";
  return nullptr;
}

// Whether the six characters are sign, two digits, ":", two digits.
bool IsZoneText(std::string_view six) {
  return six.size() == 6 && (six[0] == '+' || six[0] == '-') && six[3] == ':' &&
         ContemSoDigitos(six.substr(1, 2)) && ContemSoDigitos(six.substr(4, 2));
}

// ---- Summer time ----

// Day `n` (1-based) of the month on which the first Sunday falls.
TDateTime FirstSunday(int year, int month) {
  for (int day = 1; day <= 7; ++day) {
    TDateTime date = rtl::EncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                                     static_cast<uint16_t>(day));
    if (rtl::DayOfWeek(date) == 1) return date;
  }
  return 0;  // not reached: seven days hold a Sunday
}

TDateTime ThirdSunday(int year, int month) { return FirstSunday(year, month) + 14; }

// Easter Sunday by Gauss's method for the Gregorian calendar (M = 24, N = 5), without the
// corrections of 26 and 25 April.
TDateTime EasterSunday(int year) {
  const int a = year % 19, b = year % 4, c = year % 7;
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  if (d + e > 9) return rtl::EncodeDate(static_cast<uint16_t>(year), 4, static_cast<uint16_t>(d + e - 9));
  return rtl::EncodeDate(static_cast<uint16_t>(year), 3, static_cast<uint16_t>(22 + d + e));
}

// Carnival Sunday: two days before Carnival Tuesday, which is 47 days before Easter.
TDateTime CarnivalSunday(int year) { return EasterSunday(year) - 49; }

constexpr std::array<std::string_view, 11> kSummerTimeStates = {"MT", "MS", "GO", "MG", "ES", "RJ",
                                                                 "SP", "PR", "SC", "RS", "DF"};

struct State {
  int code;
  std::string_view letters;
  int offset_hours;  // outside summer time
};

constexpr std::array<State, 27> kStates = {{
    {11, "RO", -4}, {12, "AC", -5}, {13, "AM", -4}, {14, "RR", -4}, {15, "PA", -3}, {16, "AP", -3},
    {17, "TO", -3}, {21, "MA", -3}, {22, "PI", -3}, {23, "CE", -3}, {24, "RN", -3}, {25, "PB", -3},
    {26, "PE", -3}, {27, "AL", -3}, {28, "SE", -3}, {29, "BA", -3}, {31, "MG", -3}, {32, "ES", -3},
    {33, "RJ", -3}, {35, "SP", -3}, {41, "PR", -3}, {42, "SC", -3}, {43, "RS", -3}, {50, "MS", -4},
    {51, "MT", -4}, {52, "GO", -3}, {53, "DF", -3},
}};

const State* FindState(std::string_view letters) {
  for (const State& s : kStates)
    if (s.letters == letters) return &s;
  return nullptr;
}

std::string ZoneText(int minutes_east) {
  std::string out(1, minutes_east < 0 ? '-' : '+');
  const unsigned m = static_cast<unsigned>(std::abs(minutes_east));
  AppendNumber(out, m / 60, 2);
  out += ':';
  AppendNumber(out, m % 60, 2);
  return out;
}

int CurrentYear() {
  uint16_t y, m, d;
  rtl::DecodeDate(rtl::Now(), y, m, d);
  return y;
}

}  // namespace

// ---- Writing -------------------------------------------------------------------------

std::string DataHoraIso(TDateTime dataHora) { return WriteDateTime(dataHora, '-', 'T', ':', true, false); }

std::string DataHoraIsoComSufixo(std::string_view sufixo, TDateTime dataHora) {
  return DataHoraIso(dataHora).append(sufixo);
}

std::string DataHoraComFusoLidoOuDoEstado(TDateTime dataHora, std::string_view fusoLido, std::string_view uf) {
  if (!fusoLido.empty()) return DataHoraIsoComSufixo(fusoLido, dataHora);
  return DataHoraIso(dataHora) + TextoDoFusoHorario(uf, dataHora);
}

std::string DataHoraComFusoDaUF(std::string_view uf, TDateTime dataHora) {
  std::string fuso;
  TDateTime local = AjustarDataHoraDaUF(uf, fuso, dataHora);
  return DataHoraIsoComSufixo(fuso, local);
}

std::string DataHoraComFusoDaUFCodigo(int codigoUF, TDateTime dataHora) {
  return DataHoraComFusoDaUF(CodigoParaSiglaUF(codigoUF), dataHora);
}

std::string DataHoraIsoComZ(std::string_view fuso, bool milissegundos, TDateTime dataHora) {
  std::string out = WriteDateTime(dataHora, '-', 'T', ':', true, milissegundos);
  out.append(fuso.empty() ? std::string_view("Z") : fuso);
  return out;
}

std::string DataParaTexto(TDateTime data, std::string_view mascara) {
  return rtl::FormatDateTime(mascara.empty() ? std::string_view("DD/MM/YYYY") : mascara, rtl::DateOf(data));
}

std::string DataHoraParaTexto(TDateTime dataHora, std::string_view mascara) {
  // The Brazilian settings write "/" and ":" whatever the program's settings are.
  return rtl::FormatDateTime(mascara.empty() ? std::string_view("DD/MM/YYYY hh:nn:ss") : mascara, dataHora,
                             rtl::BrazilianFormatSettings());
}

std::string DataCompacta(TDateTime data) { return WriteDateTime(data, 0, 0, 0, false, false); }

std::string DataHoraCompacta(TDateTime dataHora) { return WriteDateTime(dataHora, 0, 0, 0, true, false); }

// ---- Reading -------------------------------------------------------------------------

TDateTime TextoParaDataHora(std::string_view texto, std::string_view mascara) {
  if (texto.empty() || texto == "0") return 0;
  const rtl::TFormatSettings& atual = ConfiguracaoDeFormatoAtual();
  std::optional<rtl::TFormatSettings> daMascara;  // copied only when a mask changes them
  if (!mascara.empty()) {
    daMascara.emplace(atual);
    size_t blank = mascara.find(' ');
    std::string data = rtl::Trim(mascara.substr(0, blank));
    std::string hora = blank == std::string_view::npos ? std::string() : rtl::Trim(mascara.substr(blank + 1));
    daMascara->ShortDateFormat = data;
    if (!hora.empty()) daMascara->ShortTimeFormat = hora;
    if (mascara.find('/') != std::string_view::npos)
      daMascara->DateSeparator = '/';
    else if (mascara.find('-') != std::string_view::npos)
      daMascara->DateSeparator = '-';
    else if (mascara.find('.') != std::string_view::npos)
      daMascara->DateSeparator = '.';
  }
  const rtl::TFormatSettings& fs = daMascara ? *daMascara : atual;
  std::string s = RemoverFusoHorario(texto);
  const char time_sep = atual.TimeSeparator;
  for (char& c : s) {
    if (c == '.' || c == '-' || c == '/')
      c = fs.DateSeparator;
    else if (c == ':')
      c = time_sep;
  }
  return rtl::StrToDateTime(s, fs);
}

TDateTime TextoParaDataHoraOuPadrao(std::string_view texto, std::string_view mascara, TDateTime padrao) {
  if (texto.empty()) return padrao;
  try {
    return TextoParaDataHora(texto, mascara);
  } catch (const rtl::EConvertError&) {
    return padrao;
  }
}

TDateTime TextoCompactoParaDataHora(std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  auto part = [&](size_t from, size_t count) {
    int value = 0;
    return DigitsValue(Part(t, from, count), value) ? value : 0;
  };
  TDateTime result = 0;
  if (!rtl::TryEncodeDateTime(static_cast<uint16_t>(part(1, 4)), static_cast<uint16_t>(part(5, 2)),
                              static_cast<uint16_t>(part(7, 2)), static_cast<uint16_t>(part(9, 2)),
                              static_cast<uint16_t>(part(11, 2)), static_cast<uint16_t>(part(13, 2)), 0, result))
    return 0;
  return result;
}

TDateTime IsoParaDataHora(std::string_view texto) {
  const int year = StrToIntStrict(Part(texto, 1, 4));
  const int month = StrToIntStrict(Part(texto, 6, 2));
  const int day = StrToIntStrict(Part(texto, 9, 2));
  auto optional = [&](size_t from) {
    int value = 0;
    return DigitsValue(Part(texto, from, 2), value) ? value : 0;
  };
  // Milliseconds only from a fraction: a zone right after the seconds ("-03:00") is not one.
  int msec = 0;
  std::string_view mark = Part(texto, 20, 1);
  if (mark == "." || mark == ",") {
    std::string_view fraction = Part(texto, 21, 3);
    size_t n = 0;
    while (n < fraction.size() && fraction[n] >= '0' && fraction[n] <= '9') ++n;
    for (size_t i = 0; i < 3; ++i) msec = msec * 10 + (i < n ? fraction[i] - '0' : 0);
  }
  if (year < 0 || month < 0 || day < 0)
    throw rtl::EConvertError("'" + std::string(texto) + "' is not a valid date and time");
  return rtl::EncodeDateTime(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                             static_cast<uint16_t>(optional(12)), static_cast<uint16_t>(optional(15)),
                             static_cast<uint16_t>(optional(18)), static_cast<uint16_t>(msec));
}

namespace {

// "yyyy/mm/dd" or "dd/mm/yyyy" (a two-digit year in the 2000s) from a date with "/" whose
// parts may have fewer digits; a 7-character "yyyy/mm" or "mm/yyyy" gets its day 1 first.
std::string NormaliseSlashedDate(std::string date) {
  if (date.size() == 7) date = date[4] == '/' ? date + "/01" : "01/" + date;
  std::array<std::string_view, 3> parts{};
  std::string_view rest = date;
  for (size_t i = 0; i < 3; ++i) {
    size_t slash = rest.find('/');
    parts[i] = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (slash == std::string_view::npos) break;
  }
  std::string out;
  if (date.find('/') == 4) {
    AppendNumber(out, static_cast<unsigned>(StrToIntStrict(parts[0])), 4);
    out += '/';
    AppendNumber(out, static_cast<unsigned>(StrToIntStrict(parts[1])), 2);
    out += '/';
    AppendNumber(out, static_cast<unsigned>(parts[2].empty() ? 1 : StrToIntStrict(parts[2])), 2);
  } else {
    int year = StrToIntStrict(parts[2]);
    if (year < 100) year += 2000;
    AppendNumber(out, static_cast<unsigned>(StrToIntStrict(parts[0])), 2);
    out += '/';
    AppendNumber(out, static_cast<unsigned>(StrToIntStrict(parts[1])), 2);
    out += '/';
    AppendNumber(out, static_cast<unsigned>(year), 4);
  }
  return out;
}

}  // namespace

TDateTime TextoLivreParaData(std::string_view texto, std::string_view mascara) {
  std::string s = rtl::Utf8UpperCase(rtl::Trim(texto));
  if (!FiltrarLetras(s).empty()) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kMonths = {{
        {"JAN", "01"}, {"FEV", "02"}, {"MAR", "03"}, {"ABR", "04"}, {"MAI", "05"}, {"JUN", "06"}, {"JUL", "07"},
        {"AGO", "08"}, {"SET", "09"}, {"OUT", "10"}, {"NOV", "11"}, {"DEZ", "12"}, {"FEB", "02"}, {"APR", "04"},
        {"MAY", "05"}, {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"DEC", "12"},
    }};
    // A month's name is three letters in a row; the letters of a date-time ("T", "Z") stand alone.
    bool tresLetras = false;
    for (size_t i = 0, seguidas = 0; !tresLetras && i < s.size(); ++i) {
      seguidas = (s[i] >= 'A' && s[i] <= 'Z') ? seguidas + 1 : 0;
      tresLetras = seguidas >= 3;
    }
    if (tresLetras)
      for (const auto& [name, number] : kMonths) s = SubstituirTextoRapido(s, name, number);
    s = RemoverOcorrencias("Z", s);
  }
  size_t split = s.find('T');
  if (split == std::string::npos) split = s.find(' ');
  std::string date = s.substr(0, split).substr(0, 10);
  std::string time = split == std::string::npos ? std::string() : s.substr(split + 1);
  for (char& c : date)
    if (c == '-') c = '/';
  if (date.find('/') != std::string::npos) date = NormaliseSlashedDate(date);
  time = time.substr(0, time.find_first_of("-+ "));
  time = time.substr(0, time.find('.'));

  s = rtl::Trim(date + " " + time);
  if (s.empty()) return 0;
  if (s.size() == 6)
    s = s.substr(0, 4) + "/" + s.substr(4, 2) + "/01";
  else if (s.size() == 8)
    s = s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2);
  else if (s.size() == 7)
    s = s[4] == '/' ? s + "/01" : "01/" + s;
  if (s.find("0000/") != std::string::npos || s.find("/0000") != std::string::npos) return 0;
  return TextoParaDataHora(s, mascara.empty() ? std::string_view("YYYY/MM/DD") : mascara);
}

bool DataDDMMAAValida(std::string_view texto) {
  if (texto.size() != 6 || !ContemSoDigitos(texto)) return false;
  int day = 0, month = 0, year = 0;
  DigitsValue(texto.substr(0, 2), day);
  DigitsValue(texto.substr(2, 2), month);
  DigitsValue(texto.substr(4, 2), year);
  TDateTime date;
  return rtl::TryEncodeDate(static_cast<uint16_t>(CurrentYear() / 100 * 100 + year), static_cast<uint16_t>(month),
                            static_cast<uint16_t>(day), date);
}

bool DataMMAAValida(std::string_view texto) {
  return texto.size() == 4 && DataDDMMAAValida("01" + std::string(texto));
}

// ---- Time-zone setting ---------------------------------------------------------------

void TTimeZoneConf::Assign(const TTimeZoneConf& Source) {
  FModoDeteccao = Source.FModoDeteccao;
  FTimeZoneStr = Source.FTimeZoneStr;
}

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao valor) {
  if (valor == FModoDeteccao) return;
  FModoDeteccao = valor;
  if (valor != tzManual)
    FTimeZoneStr.clear();
  else if (FTimeZoneStr.empty())
    FTimeZoneStr = FusoHorarioDoSistema();
}

void TTimeZoneConf::SetTimeZoneStr(std::string_view valor) {
  if (valor == FTimeZoneStr) return;
  if (FModoDeteccao != tzManual) {
    FTimeZoneStr.clear();
    return;
  }
  if (rtl::Trim(valor).empty()) {
    FTimeZoneStr = FusoHorarioDoSistema();
    return;
  }
  if (const char* erro = ZoneTextError(valor)) throw EOrvoException(erro);
  FTimeZoneStr = valor;
}

TTimeZoneConf& ObterTimeZoneConf() {
  static TTimeZoneConf conf;
  return conf;
}

// ---- Zones ---------------------------------------------------------------------------

std::string FusoHorarioDoSistema() { return FusoHorarioDoSistema(rtl::Now()); }

std::string FusoHorarioDoSistema(TDateTime dataHora) {
  // A zero date is an absent one: it takes the offset of now (the zone database would give the
  // local mean time of 1899, such as "-03:06", which no layout accepts).
  return ZoneText(rtl::LocalUtcOffsetMinutes(dataHora <= 0 ? rtl::Now() : dataHora));
}

std::string FusoHorarioDoEstado(std::string_view uf, TDateTime dataHora) {
  if (uf.empty() || uf == "90" || uf == "91") uf = "DF";
  const bool verao = EmHorarioDeVerao(uf, dataHora);
  const State* state = FindState(uf);
  if (state == nullptr) return "-03:00";
  int hours = state->offset_hours;
  if (verao && hours != -5) ++hours;
  return ZoneText(hours * 60);
}

std::string TextoDoFusoHorario(std::string_view uf, TDateTime dataHora) {
  const TTimeZoneConf& conf = ObterTimeZoneConf();
  switch (conf.ModoDeteccao()) {
    case tzVUD:
      return FusoHorarioDoEstado(uf, dataHora);
    case tzManual:
      return conf.TimeZoneStr();
    default:
      return FusoHorarioDoSistema(dataHora);
  }
}

TDateTime AjustarDataHoraDaUF(std::string_view uf, std::string& fuso, TDateTime dataHora) {
  if (AjusteDeDataHoraDaUF) return AjusteDeDataHoraDaUF(uf, dataHora, fuso);
  fuso = TextoDoFusoHorario(uf, dataHora);
  return dataHora;
}

TDateTime DataHoraDaUF(std::string_view uf, TDateTime dataHora) {
  std::string fuso;
  return AjustarDataHoraDaUF(uf, fuso, dataHora);
}

TDateTime DataHoraDaUFCodigo(int codigoUF, TDateTime dataHora) {
  return DataHoraDaUF(CodigoParaSiglaUF(codigoUF), dataHora);
}

bool EmHorarioDeVerao(std::string_view uf, TDateTime dataHora) {
  bool kept = false;
  for (std::string_view s : kSummerTimeStates) kept = kept || s == uf;
  if (!kept) return false;
  uint16_t year, month, day;
  rtl::DecodeDate(dataHora, year, month, day);
  const int y = month < 10 ? year - 1 : year;  // January to September: the summer begun the October before
  if (y > 2018 || y < 1) return false;          // no summer time from 2019 on
  const TDateTime start = y < 2018 ? ThirdSunday(y, 10) : FirstSunday(2018, 11);
  TDateTime end = ThirdSunday(y + 1, 2);
  if (end == CarnivalSunday(y + 1)) end += 7;
  return dataHora >= start && dataHora <= end;
}

bool TemFusoHorario(std::string_view texto) {
  if (texto.empty()) return false;
  if (texto.back() == 'Z' || texto.back() == 'z') return true;
  return texto.size() >= 6 && IsZoneText(texto.substr(texto.size() - 6));
}

std::string FusoHorarioDoTexto(std::string_view texto) {
  const std::string s = rtl::Trim(texto);
  if (!TemFusoHorario(s)) return {};
  if (s.back() == 'Z' || s.back() == 'z') return s.substr(s.size() - 1);
  return s.substr(s.size() - 6);
}

std::string RemoverFusoHorario(std::string_view texto) {
  std::string s = rtl::Trim(texto);
  if (!TemFusoHorario(s)) return s;
  if (s.back() == 'Z' || s.back() == 'z') {
    s.pop_back();
    return s;
  }
  return RemoverOcorrencias(s.substr(s.size() - 6), s);
}

int MinutosDoFuso(std::string_view texto) {
  if (!TemFusoHorario(texto)) return -1;
  if (texto.back() == 'Z' || texto.back() == 'z') return 0;
  std::string_view zone = texto.substr(texto.size() - 6);
  const int minutes = ((zone[1] - '0') * 10 + (zone[2] - '0')) * 60 + (zone[4] - '0') * 10 + (zone[5] - '0');
  return zone[0] == '-' ? minutes : -minutes;
}

TDateTime ConverterFusoHorario(std::string_view fuso, bool paraLocal, TDateTime dataHora) {
  if (dataHora == 0) dataHora = rtl::Now();
  std::string zone = fuso.empty() ? FusoHorarioDoSistema() : std::string(fuso);
  if (ZoneTextError(zone) != nullptr) return 0;
  const int m = MinutosDoFuso(zone);
  return rtl::IncMinute(dataHora, paraLocal ? -m : m);
}

TDateTime DataHoraLocalParaUtc(std::string_view fuso, TDateTime dataHora) {
  return ConverterFusoHorario(fuso, false, dataHora);
}

TDateTime DataHoraUtcParaLocal(std::string_view fuso, TDateTime dataHora) {
  return ConverterFusoHorario(fuso, true, dataHora);
}

// ---- States --------------------------------------------------------------------------

std::string CodigoParaSiglaUF(int codigo) {
  if (codigo == 90 || codigo == 91) return "DF";
  for (const State& s : kStates)
    if (s.code == codigo) return std::string(s.letters);
  return {};
}

int SiglaUFParaCodigo(std::string_view uf) {
  const State* state = FindState(uf);
  return state == nullptr ? 0 : state->code;
}

// ---- Working days --------------------------------------------------------------------

bool EhDiaUtil(TDateTime data) {
  const int dow = rtl::DayOfWeek(data);
  return dow >= 2 && dow <= 6;
}

int ContarDiasUteis(TDateTime inicio, TDateTime fim) {
  if (inicio <= 0) return 0;
  int count = 0;
  for (int k = 1; inicio + k <= fim; ++k)
    if (EhDiaUtil(inicio + k)) ++count;
  return count;
}

TDateTime ProximoDiaUtil(TDateTime data, int passo) {
  const int step = passo < 0 ? -1 : 1;
  while (!EhDiaUtil(data)) data += step;
  return data;
}

TDateTime SomarDiasUteis(TDateTime data, int n) {
  if (n == 0) return ProximoDiaUtil(data, 1);
  const int step = n < 0 ? -1 : 1;
  for (int i = 0; i < std::abs(n); ++i) data = ProximoDiaUtil(data + step, step);
  return data;
}

std::string DataParaTextoCompat(TDateTime data, std::string_view mascara) { return DataParaTexto(data, mascara); }
TDateTime TextoParaDataHoraCompat(std::string_view texto, std::string_view mascara) {
  return TextoParaDataHora(texto, mascara);
}

}  // namespace orvo::foundation
