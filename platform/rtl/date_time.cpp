#include "platform/rtl/date_time.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/rtl/date_time_chrono.h"
#include "platform/rtl/exceptions.h"

namespace orvo::rtl {

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDateDelta = 693594;
// Beyond this many days either way a value is no date of any calendar the program meets; such
// values (and NaN) decode as the empty time stamp instead of overflowing.
constexpr double kMaxDays = 1e7;

constexpr uint16_t kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                        {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// A date-time split into whole days since 0001-01-01 (that day being 1) and milliseconds of
// the day, after rounding to the millisecond.
struct TimeStamp {
  int64_t Date = 0;
  int64_t Time = 0;
};

TimeStamp DateTimeToTimeStamp(TDateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxDays) return {};
  // Round to nearest, ties to even, as the FPU does by default.
  const auto ms = static_cast<int64_t>(std::nearbyint(value * static_cast<double>(MSecsPerDay)));
  return {kDateDelta + ms / MSecsPerDay, std::llabs(ms) % MSecsPerDay};
}

TDateTime TimeStampToDateTime(const TimeStamp& stamp) {
  int64_t ms = (stamp.Date - kDateDelta) * MSecsPerDay;
  ms = ms >= 0 ? ms + stamp.Time : ms - stamp.Time;
  return static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
}

// Milliseconds on one straight line (from 0001-01-01), so that fixed lengths of time can be
// added across 1899-12-30 too.
int64_t TimeStampToMSecs(const TimeStamp& stamp) { return stamp.Date * MSecsPerDay + stamp.Time; }

TimeStamp MSecsToTimeStamp(int64_t ms) {
  if (ms < 0) return {};
  return {ms / MSecsPerDay, ms % MSecsPerDay};
}

const TimeStamp& UnixEpochStamp() {
  static const TimeStamp epoch = DateTimeToTimeStamp(UnixDateDelta);
  return epoch;
}

int64_t DateTimeToUnixMSecs(TDateTime value) {
  return TimeStampToMSecs(DateTimeToTimeStamp(value)) - TimeStampToMSecs(UnixEpochStamp());
}

TDateTime UnixMSecsToDateTime(int64_t ms) {
  return TimeStampToDateTime(MSecsToTimeStamp(TimeStampToMSecs(UnixEpochStamp()) + ms));
}

// Local broken-down time of the host's zone as a TDateTime.
TDateTime TmToDateTime(const struct tm& t, int ms) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint16_t>(t.tm_mon + 1),
                     static_cast<uint16_t>(t.tm_mday), date))
    return 0;
  // A leap second reads as the last second of its minute.
  TryEncodeTime(static_cast<uint16_t>(t.tm_hour), static_cast<uint16_t>(t.tm_min),
                static_cast<uint16_t>(t.tm_sec > 59 ? 59 : t.tm_sec), static_cast<uint16_t>(ms), time);
  return date >= 0 ? date + time : date - time;
}

// Milliseconds since 1970-01-01 00:00 UTC as the host's local time.
TDateTime UnixMSecsToLocal(int64_t ms) {
  int64_t secs = ms / 1000;
  int64_t rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --secs;
  }
  const time_t t = static_cast<time_t>(secs);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return UnixMSecsToDateTime(ms);
  return TmToDateTime(local, static_cast<int>(rest));
}

// The local date-time as the host's broken-down time, normalised by mktime (which also tells
// the zone's offset in force then). Returns the instant in whole seconds.
time_t LocalToTm(TDateTime local, struct tm& t, uint16_t& ms) {
  uint16_t year, month, day, hour, minute, second;
  DecodeDateTime(local, year, month, day, hour, minute, second, ms);
  t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

TDateTime LocalToUniversal(TDateTime local) {
  struct tm t {};
  uint16_t ms = 0;
  const time_t secs = LocalToTm(local, t, ms);
  return UnixMSecsToDateTime(static_cast<int64_t>(secs) * 1000 + ms);
}

TDateTime SystemLocalNow() {
  return TimePointToDateTime(std::chrono::system_clock::now(), false);
}

TLocalClock& LocalClock() {
  static TLocalClock clock;
  return clock;
}

uint16_t CurrentYear() {
  uint16_t year, month, day;
  DecodeDate(Now(), year, month, day);
  return year;
}

}  // namespace

// ---- Encoding and decoding -------------------------------------------------------------

bool IsLeapYear(uint16_t Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

uint16_t DaysInAMonth(uint16_t Year, uint16_t Month) {
  if (Month < 1 || Month > 12) return 0;
  return kMonthDays[IsLeapYear(Year)][Month - 1];
}

uint16_t DaysInMonth(TDateTime Value) {
  uint16_t year, month, day;
  DecodeDate(Value, year, month, day);
  return DaysInAMonth(year, month);
}

bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
    return false;
  int64_t days = Day;
  for (int m = 1; m < Month; ++m) days += kMonthDays[IsLeapYear(Year)][m - 1];
  const int64_t y = Year - 1;
  Date = static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + days - kDateDelta);
  return true;
}

bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time) {
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  const int64_t ms = Hour * 3600000LL + Min * 60000LL + Sec * 1000LL + MSec;
  Time = static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day) {
  TDateTime date;
  if (!TryEncodeDate(Year, Month, Day, date)) throw EConvertError("Invalid argument to date encode");
  return date;
}

TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec) {
  TDateTime time;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, time)) throw EConvertError("Invalid argument to time encode");
  return time;
}

bool TryEncodeDateTime(uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour, uint16_t Minute,
                       uint16_t Second, uint16_t MilliSecond, TDateTime& Value) {
  TDateTime date, time;
  if (!TryEncodeDate(Year, Month, Day, date) || !TryEncodeTime(Hour, Minute, Second, MilliSecond, time))
    return false;
  Value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime EncodeDateTime(uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour, uint16_t Minute,
                         uint16_t Second, uint16_t MilliSecond) {
  TDateTime value;
  if (!TryEncodeDateTime(Year, Month, Day, Hour, Minute, Second, MilliSecond, value)) {
    const TFormatSettings& fs = FormatSettings();
    using std::to_string;
    throw EConvertError("'" + to_string(Year) + fs.DateSeparator + to_string(Month) + fs.DateSeparator +
                        to_string(Day) + ' ' + to_string(Hour) + fs.TimeSeparator + to_string(Minute) +
                        fs.TimeSeparator + to_string(Second) + fs.DecimalSeparator +
                        to_string(MilliSecond) + "' is not a valid date and time");
  }
  return value;
}

void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
  int64_t t = DateTimeToTimeStamp(DateTime).Date;
  if (t <= 0) {
    Year = Month = Day = 0;
    return;
  }
  constexpr int64_t d1 = 365, d4 = d1 * 4 + 1, d100 = d4 * 25 - 1, d400 = d100 * 4 + 1;
  --t;
  int64_t y = 1 + 400 * (t / d400);
  t %= d400;
  int64_t i = t / d100;
  int64_t d = t % d100;
  if (i == 4) {  // the last day of a 400-year cycle
    --i;
    d += d100;
  }
  y += i * 100;
  y += (d / d4) * 4;
  d %= d4;
  i = d / d1;
  d %= d1;
  if (i == 4) {  // the last day of a leap year
    --i;
    d += d1;
  }
  y += i;
  const bool leap = IsLeapYear(static_cast<uint16_t>(y));
  int m = 0;
  while (d >= kMonthDays[leap][m]) d -= kMonthDays[leap][m++];
  Year = static_cast<uint16_t>(y);
  Month = static_cast<uint16_t>(m + 1);
  Day = static_cast<uint16_t>(d + 1);
}

void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec) {
  int64_t ms = DateTimeToTimeStamp(DateTime).Time;
  Hour = static_cast<uint16_t>(ms / 3600000);
  ms %= 3600000;
  Min = static_cast<uint16_t>(ms / 60000);
  ms %= 60000;
  Sec = static_cast<uint16_t>(ms / 1000);
  MSec = static_cast<uint16_t>(ms % 1000);
}

void DecodeDateTime(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day, uint16_t& Hour,
                    uint16_t& Minute, uint16_t& Second, uint16_t& MilliSecond) {
  DecodeDate(Value, Year, Month, Day);
  DecodeTime(Value, Hour, Minute, Second, MilliSecond);
}

int DayOfWeek(TDateTime DateTime) {
  // Day 1 (0001-01-01) was a Monday.
  return static_cast<int>((DateTimeToTimeStamp(DateTime).Date % 7 + 7) % 7) + 1;
}

TDateTime DateOf(TDateTime Value) { return std::trunc(Value); }

TDateTime TimeOf(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

// ---- Arithmetic ------------------------------------------------------------------------

TDateTime IncDay(TDateTime Value, int NumberOfDays) {
  const TDateTime sum = Value + NumberOfDays;
  // Both on the same side of 1899-12-30 the day count simply adds; across it the time of day
  // would turn around, so count on the millisecond instead.
  if ((Value >= 0) == (sum >= 0)) return sum;
  return IncMilliSecond(Value, static_cast<int64_t>(NumberOfDays) * MSecsPerDay);
}

TDateTime IncMonth(TDateTime DateTime, int NumberOfMonths) {
  uint16_t year, month, day;
  DecodeDate(DateTime, year, month, day);
  int y = year + NumberOfMonths / 12;
  int m = month + NumberOfMonths % 12;
  if (m < 1) {
    m += 12;
    --y;
  } else if (m > 12) {
    m -= 12;
    ++y;
  }
  const uint16_t last = DaysInAMonth(static_cast<uint16_t>(y), static_cast<uint16_t>(m));
  TDateTime result = EncodeDate(static_cast<uint16_t>(y), static_cast<uint16_t>(m), day > last ? last : day);
  const TDateTime time = TimeOf(DateTime);
  return result >= 0 ? result + time : result - time;
}

TDateTime IncMilliSecond(TDateTime Value, int64_t NumberOfMilliSeconds) {
  const int64_t ms = TimeStampToMSecs(DateTimeToTimeStamp(Value)) + NumberOfMilliSeconds;
  return TimeStampToDateTime(MSecsToTimeStamp(ms));
}

TDateTime IncSecond(TDateTime Value, int64_t NumberOfSeconds) {
  return IncMilliSecond(Value, NumberOfSeconds * 1000);
}

TDateTime IncMinute(TDateTime Value, int64_t NumberOfMinutes) {
  return IncMilliSecond(Value, NumberOfMinutes * 60000);
}

TDateTime IncHour(TDateTime Value, int64_t NumberOfHours) {
  return IncMilliSecond(Value, NumberOfHours * 3600000);
}

// ---- Clock -----------------------------------------------------------------------------

TLocalClock SetLocalClock(TLocalClock Clock) { return std::exchange(LocalClock(), std::move(Clock)); }

TDateTime Now() {
  const TLocalClock& clock = LocalClock();
  return clock ? clock() : SystemLocalNow();
}

TDateTime Date() { return DateOf(Now()); }

TDateTime Time() { return TimeOf(Now()); }

// ---- Unix time, std::chrono and the host's zone ----------------------------------------

int64_t DateTimeToUnix(TDateTime Value, bool InputIsUTC) {
  // Whole seconds, cut toward 1970 as the integer division does.
  return DateTimeToUnixMSecs(InputIsUTC ? Value : LocalToUniversal(Value)) / 1000;
}

TDateTime UnixToDateTime(int64_t Value, bool ReturnUTC) {
  return ReturnUTC ? UnixMSecsToDateTime(Value * 1000) : UnixMSecsToLocal(Value * 1000);
}

int LocalUtcOffsetMinutes(TDateTime LocalDateTime) {
  struct tm t {};
  uint16_t ms = 0;
  if (LocalToTm(LocalDateTime, t, ms) == static_cast<time_t>(-1)) return 0;
  return static_cast<int>(t.tm_gmtoff / 60);
}

TDateTime TimePointToDateTime(std::chrono::system_clock::time_point Instant, bool ReturnUTC) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(Instant.time_since_epoch()).count();
  return ReturnUTC ? UnixMSecsToDateTime(ms) : UnixMSecsToLocal(ms);
}

std::chrono::system_clock::time_point DateTimeToTimePoint(TDateTime Value, bool InputIsUTC) {
  const int64_t ms = DateTimeToUnixMSecs(InputIsUTC ? Value : LocalToUniversal(Value));
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::milliseconds(ms)));
}

// ---- Texts -----------------------------------------------------------------------------

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Whether `text` at `pos` starts with `word`, ASCII letters compared without regard to case.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (AsciiUpper(text[pos + i]) != AsciiUpper(word[i])) return false;
  return true;
}

// Writes a date-time by a mask. One instance per call; a mask may call in the short or long
// date or time format of the settings, one level deep.
class DateTimeWriter {
 public:
  DateTimeWriter(TDateTime value, const TFormatSettings& settings) : value_(value), fs_(settings) {}

  void Append(std::string_view format, int level);
  std::string Text() && { return std::move(out_); }

 private:
  void AppendNumber(int number, int digits) {
    const std::string n = std::to_string(number);
    if (static_cast<int>(n.size()) < digits) out_.append(static_cast<size_t>(digits) - n.size(), '0');
    out_ += n;
  }
  void AppendSeparator(char separator) {
    if (separator != '\0') out_ += separator;
  }
  void GetDate() {
    if (!date_decoded_) DecodeDate(value_, year_, month_, day_);
    date_decoded_ = true;
  }
  void GetTime() {
    if (!time_decoded_) DecodeTime(value_, hour_, min_, sec_, msec_);
    time_decoded_ = true;
  }
  const std::string& DayName(const std::array<std::string, 7>& names) const {
    return names[static_cast<size_t>(DayOfWeek(value_) - 1)];
  }
  // Whether the hours about to be written are on the 12-hour clock: an am/pm marker follows
  // before the next hour letter, outside quotes.
  static bool AmPmFollows(std::string_view format, size_t pos);

  TDateTime value_;
  const TFormatSettings& fs_;
  std::string out_;
  bool date_decoded_ = false, time_decoded_ = false;
  uint16_t year_ = 0, month_ = 0, day_ = 0, hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
};

bool DateTimeWriter::AmPmFollows(std::string_view format, size_t pos) {
  bool quoted = false;
  for (; pos < format.size(); ++pos) {
    const char c = format[pos];
    if ((c == 'a' || c == 'A') && !quoted)
      return StartsWithNoCase(format, pos, "AM/PM") || StartsWithNoCase(format, pos, "A/P") ||
             StartsWithNoCase(format, pos, "AMPM");
    if (c == 'h' || c == 'H') return false;
    if (c == '\'' || c == '"') quoted = !quoted;
  }
  return false;
}

void DateTimeWriter::Append(std::string_view f, int level) {
  if (level >= 2) return;
  char last_token = ' ';
  bool twelve_hour = false;
  size_t i = 0;
  while (i < f.size()) {
    const char starter = f[i++];
    // The run of the same letter that starts here.
    const auto count = [&] {
      int n = 1;
      while (i < f.size() && f[i] == starter) ++i, ++n;
      return n;
    };
    char token = AsciiUpper(starter);
    if (token >= 'A' && token <= 'Z') {
      if (token == 'M' && last_token == 'H') token = 'N';  // "m" right after the hour is minutes
      last_token = token;
    }
    switch (token) {
      case 'Y': {
        const int n = count();
        GetDate();
        if (n <= 2)
          AppendNumber(year_ % 100, 2);
        else
          AppendNumber(year_, 4);
        break;
      }
      case 'M': {
        const int n = count();
        GetDate();
        if (month_ < 1) {  // no calendar date: numbers only
          AppendNumber(month_, n > 2 ? 2 : n);
        } else if (n <= 2) {
          AppendNumber(month_, n);
        } else {
          out_ += n == 3 ? fs_.ShortMonthNames[month_ - 1u] : fs_.LongMonthNames[month_ - 1u];
        }
        break;
      }
      case 'D': {
        const int n = count();
        if (n <= 2) {
          GetDate();
          AppendNumber(day_, n);
        } else if (n == 3) {
          out_ += DayName(fs_.ShortDayNames);
        } else if (n == 4) {
          out_ += DayName(fs_.LongDayNames);
        } else {
          Append(n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
        }
        break;
      }
      case 'H': {
        int n = count();
        GetTime();
        if (AmPmFollows(f, i)) twelve_hour = true;
        int h = hour_;
        if (twelve_hour) h = h == 0 ? 12 : h > 12 ? h - 12 : h;
        AppendNumber(h, n > 2 ? 2 : n);
        break;
      }
      case 'N':
      case 'S': {
        const int n = count();
        GetTime();
        AppendNumber(token == 'N' ? min_ : sec_, n > 2 ? 2 : n);
        break;
      }
      case 'Z': {
        const int n = count();
        GetTime();
        AppendNumber(msec_, n > 3 ? 3 : n);
        break;
      }
      case 'T':
        Append(count() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
        break;
      case 'C':
        count();
        Append(fs_.ShortDateFormat, level + 1);
        GetTime();
        if (hour_ != 0 || min_ != 0 || sec_ != 0 || msec_ != 0) {
          out_ += ' ';
          Append(fs_.LongTimeFormat, level + 1);
        }
        break;
      case 'A': {
        GetTime();
        const size_t p = i - 1;
        if (StartsWithNoCase(f, p, "AM/PM")) {
          // The marker as the mask writes it: "am"/"pm", "AM"/"PM"...
          out_ += f.substr(hour_ >= 12 ? p + 3 : p, 2);
          i += 4;
          twelve_hour = true;
        } else if (StartsWithNoCase(f, p, "A/P")) {
          out_ += f[hour_ >= 12 ? p + 2 : p];
          i += 2;
          twelve_hour = true;
        } else if (StartsWithNoCase(f, p, "AMPM")) {
          out_ += hour_ < 12 ? fs_.TimeAMString : fs_.TimePMString;
          i += 3;
          twelve_hour = true;
        } else if (StartsWithNoCase(f, p, "AAAA")) {
          out_ += DayName(fs_.LongDayNames);
          i += 3;
        } else if (StartsWithNoCase(f, p, "AAA")) {
          out_ += DayName(fs_.ShortDayNames);
          i += 2;
        } else {
          out_ += starter;
        }
        break;
      }
      case '/':
        AppendSeparator(fs_.DateSeparator);
        break;
      case ':':
        AppendSeparator(fs_.TimeSeparator);
        break;
      case '\'':
      case '"': {
        const size_t end = f.find(starter, i);
        out_ += f.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i = end == std::string_view::npos ? f.size() : end + 1;
        break;
      }
      default:
        out_ += starter;
    }
  }
}

// ---- Reading ---------------------------------------------------------------------------

// A cursor over the text being read; every step but the blank skip itself first skips blanks.
struct Scanner {
  std::string_view s;
  size_t pos = 0;

  bool AtEnd() const { return pos >= s.size(); }
  void Blanks() {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  }
  // Up to the digits that make 1000 or more, so "20245" reads as 2024 and leaves "5".
  bool Number(uint16_t& number, int& digits) {
    Blanks();
    size_t i = pos;
    unsigned n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000) n = n * 10 + static_cast<unsigned>(s[i++] - '0');
    if (i == pos) return false;
    digits = static_cast<int>(i - pos);
    pos = i;
    number = static_cast<uint16_t>(n);
    return true;
  }
  bool Char(char c) {
    Blanks();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    if (word.empty()) return false;
    Blanks();
    if (!StartsWithNoCase(s, pos, word)) return false;
    pos += word.size();
    return true;
  }
};

enum class DateOrder { MDY, DMY, YMD };

// The order of day, month and year: that of the first of those letters in the short date format.
DateOrder DateOrderOf(std::string_view format) {
  for (char c : format) {
    switch (AsciiUpper(c)) {
      case 'E':
      case 'Y':
        return DateOrder::YMD;
      case 'M':
        return DateOrder::MDY;
      case 'D':
        return DateOrder::DMY;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

bool ScanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
  const DateOrder order = DateOrderOf(fs.ShortDateFormat);
  uint16_t n1 = 0, n2 = 0, n3 = 0, y = 0, m = 0, d = 0;
  int l1 = 0, l2 = 0, l3 = 0;
  if (!(sc.Number(n1, l1) && sc.Char(fs.DateSeparator) && sc.Number(n2, l2))) return false;
  if (sc.Char(fs.DateSeparator)) {
    if (!sc.Number(n3, l3)) return false;
    int year_digits;
    switch (order) {
      case DateOrder::MDY:
        y = n3, year_digits = l3, m = n1, d = n2;
        break;
      case DateOrder::DMY:
        y = n3, year_digits = l3, m = n2, d = n1;
        break;
      default:
        y = n1, year_digits = l1, m = n2, d = n3;
        break;
    }
    if (year_digits <= 2) {
      // Two-digit years fall in the hundred years that start TwoDigitYearCenturyWindow years
      // before the current year.
      const int window = fs.TwoDigitYearCenturyWindow;
      const int base = CurrentYear() - window;
      int year = y + base / 100 * 100;
      if (window > 0 && year < base) year += 100;
      y = static_cast<uint16_t>(year);
    }
  } else {
    y = CurrentYear();
    if (order == DateOrder::DMY)
      d = n1, m = n2;
    else
      m = n1, d = n2;
  }
  sc.Char(fs.DateSeparator);  // a closing separator is allowed
  sc.Blanks();
  return TryEncodeDate(y, m, d, date);
}

bool ScanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
  int base_hour = -1;
  const auto am_pm = [&] {
    if (sc.Word(fs.TimeAMString) || sc.Word("AM"))
      base_hour = 0;
    else if (sc.Word(fs.TimePMString) || sc.Word("PM"))
      base_hour = 12;
  };
  am_pm();
  if (base_hour >= 0) sc.Blanks();
  uint16_t hour, min = 0, sec = 0, msec = 0;
  int digits;
  if (!sc.Number(hour, digits)) return false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(min, digits)) return false;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(sec, digits)) return false;
      if (sc.Char(fs.DecimalSeparator) && !sc.Number(msec, digits)) return false;
    }
  }
  if (base_hour < 0) am_pm();
  if (base_hour >= 0) {
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour = static_cast<uint16_t>(hour + base_hour);
  }
  sc.Blanks();
  return TryEncodeTime(hour, min, sec, msec, time);
}

[[noreturn]] void RaiseInvalid(std::string_view text, const char* what) {
  throw EConvertError("'" + std::string(text) + "' is not a valid " + what);
}

}  // namespace

std::string FormatDateTime(std::string_view Format, TDateTime DateTime, const TFormatSettings& Settings) {
  DateTimeWriter writer(DateTime, Settings);
  writer.Append(Format.empty() ? std::string_view("C") : Format, 0);
  return std::move(writer).Text();
}

std::string DateToStr(TDateTime Date, const TFormatSettings& Settings) {
  return FormatDateTime("ddddd", Date, Settings);
}

std::string TimeToStr(TDateTime Time, const TFormatSettings& Settings) {
  return FormatDateTime("tt", Time, Settings);
}

std::string DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  return FormatDateTime("", DateTime, Settings);
}

bool TryStrToDate(std::string_view S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner sc{S};
  return ScanDate(sc, Value, Settings) && sc.AtEnd();
}

bool TryStrToTime(std::string_view S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner sc{S};
  return ScanTime(sc, Value, Settings) && sc.AtEnd();
}

bool TryStrToDateTime(std::string_view S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner sc{S};
  TDateTime date, time = 0;
  if (!ScanDate(sc, date, Settings) || !(sc.AtEnd() || ScanTime(sc, time, Settings)))
    return TryStrToTime(S, Value, Settings);  // a time alone
  Value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime StrToDate(std::string_view S, const TFormatSettings& Settings) {
  TDateTime value;
  if (!TryStrToDate(S, value, Settings)) RaiseInvalid(S, "date");
  return value;
}

TDateTime StrToTime(std::string_view S, const TFormatSettings& Settings) {
  TDateTime value;
  if (!TryStrToTime(S, value, Settings)) RaiseInvalid(S, "time");
  return value;
}

TDateTime StrToDateTime(std::string_view S, const TFormatSettings& Settings) {
  TDateTime value;
  if (!TryStrToDateTime(S, value, Settings)) RaiseInvalid(S, "date and time");
  return value;
}

TDateTime StrToDateDef(std::string_view S, TDateTime Default, const TFormatSettings& Settings) {
  TDateTime value;
  return TryStrToDate(S, value, Settings) ? value : Default;
}

TDateTime StrToTimeDef(std::string_view S, TDateTime Default, const TFormatSettings& Settings) {
  TDateTime value;
  return TryStrToTime(S, value, Settings) ? value : Default;
}

TDateTime StrToDateTimeDef(std::string_view S, TDateTime Default, const TFormatSettings& Settings) {
  TDateTime value;
  return TryStrToDateTime(S, value, Settings) ? value : Default;
}

}  // namespace orvo::rtl
