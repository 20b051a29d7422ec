// platform/rtl/date_time.h — TDateTime, the date-time number of the Windows programs whose
// files and habits the monitor shares: a double counting days since 30 December 1899, the
// time of day as its fraction, 0 meaning "no date". Dates before 1899-12-30 are negative and
// keep their time of day as the absolute value of the fraction (-1.25 is 29 December 1899,
// 06:00).
//
// Reading a value back (decode, masks) first rounds it to the millisecond and only then splits
// it into day and time, so 10:00:00 never reads as 09:59:59.999.
//
// The current time comes from a replaceable clock so that tests can pin it; conversions to
// and from Unix time and std::chrono (date_time_chrono.h) live here and nowhere else.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/format_settings.h"

namespace orvo::rtl {

using TDateTime = double;

inline constexpr int64_t MSecsPerDay = 86400000;
// 1970-01-01 as a TDateTime.
inline constexpr TDateTime UnixDateDelta = 25569;

// ---- Encoding and decoding -------------------------------------------------------------

// Years 1 to 9999; raise EConvertError "Invalid argument to date encode" /
// "Invalid argument to time encode" on a part out of range.
TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day);
TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec);
bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date);
bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time);

// Date and time together (the time is subtracted for a date before 1899-12-30). An invalid
// part raises EConvertError "'2024/2/31 0:0:0,0' is not a valid date and time", the parts
// joined with the program settings' separators.
TDateTime EncodeDateTime(uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour, uint16_t Minute,
                         uint16_t Second, uint16_t MilliSecond);
bool TryEncodeDateTime(uint16_t Year, uint16_t Month, uint16_t Day, uint16_t Hour, uint16_t Minute,
                       uint16_t Second, uint16_t MilliSecond, TDateTime& Value);

// A value before 0001-01-01 (or not a number) decodes as the date 0/0/0 and the time 00:00.
void DecodeDate(TDateTime DateTime, uint16_t& Year, uint16_t& Month, uint16_t& Day);
void DecodeTime(TDateTime DateTime, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);
void DecodeDateTime(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day, uint16_t& Hour,
                    uint16_t& Minute, uint16_t& Second, uint16_t& MilliSecond);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime DateTime);
bool IsLeapYear(uint16_t Year);
uint16_t DaysInAMonth(uint16_t Year, uint16_t Month);
uint16_t DaysInMonth(TDateTime Value);

// The day (truncated toward 1899-12-30) and the time of day (always 0 <= t < 1).
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);

// ---- Arithmetic ------------------------------------------------------------------------

// Whole days, the time of day kept.
TDateTime IncDay(TDateTime Value, int NumberOfDays = 1);
// Calendar months, the day cut to the length of the target month (31 January + 1 = 29 February
// in a leap year), the time of day kept.
TDateTime IncMonth(TDateTime DateTime, int NumberOfMonths = 1);
// Fixed lengths of time, counted on the millisecond (the result is rounded to the millisecond).
TDateTime IncHour(TDateTime Value, int64_t NumberOfHours = 1);
TDateTime IncMinute(TDateTime Value, int64_t NumberOfMinutes = 1);
TDateTime IncSecond(TDateTime Value, int64_t NumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime Value, int64_t NumberOfMilliSeconds = 1);

// ---- Clock -----------------------------------------------------------------------------

// The source of the local wall-clock time. Empty means the host's clock read through its time
// zone. Set it while the program starts or in tests; it is read without a lock.
using TLocalClock = std::function<TDateTime()>;
// Installs a clock and returns the one it replaces, so a test can put it back.
TLocalClock SetLocalClock(TLocalClock Clock);

TDateTime Now();
TDateTime Date();  // today, 00:00
TDateTime Time();  // the time of day of Now()

// ---- Unix time and the host's zone -----------------------------------------------------

// Whole seconds since 1970-01-01 00:00 UTC (cut toward 1970). A local value is first moved
// to UTC through the host's zone.
int64_t DateTimeToUnix(TDateTime Value, bool InputIsUTC = true);
TDateTime UnixToDateTime(int64_t Value, bool ReturnUTC = true);
// The host zone's offset from UTC in minutes (east positive: -180 for Brasília) in force at
// a local date-time, its daylight saving included.
int LocalUtcOffsetMinutes(TDateTime LocalDateTime);

// ---- Texts -----------------------------------------------------------------------------

// Mask letters (any case): y yy yyyy, m mm mmm mmmm (minutes right after h/hh), d dd ddd dddd,
// ddddd (short date), dddddd (long date), h hh, n nn, s ss, z zzz, t (short time), tt (long
// time), c (short date and, unless 00:00:00, long time), am/pm a/p ampm (12-hour clock),
// "/" the date separator, ":" the time separator, '...' and "..." literals. An empty mask is "c".
std::string FormatDateTime(std::string_view Format, TDateTime DateTime,
                           const TFormatSettings& Settings = FormatSettings());

// "dd/mm/yyyy", "hh:nn:ss", and both with the time left out at exactly 00:00:00.
std::string DateToStr(TDateTime Date, const TFormatSettings& Settings = FormatSettings());
std::string TimeToStr(TDateTime Time, const TFormatSettings& Settings = FormatSettings());
std::string DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings = FormatSettings());

// Readers of day, month and year in the order of the short date format, separated by the date
// separator; a year of one or two digits falls in the hundred years that end
// TwoDigitYearCenturyWindow years after the current year; without a year, the current year.
// Time: hours[:minutes[:seconds[<decimal separator>milliseconds]]], optionally with AM/PM.
// A text that does not read raises EConvertError "'31/02/2024' is not a valid date"
// ("... is not a valid time", "... is not a valid date and time").
TDateTime StrToDate(std::string_view S, const TFormatSettings& Settings = FormatSettings());
TDateTime StrToTime(std::string_view S, const TFormatSettings& Settings = FormatSettings());
TDateTime StrToDateTime(std::string_view S, const TFormatSettings& Settings = FormatSettings());
bool TryStrToDate(std::string_view S, TDateTime& Value, const TFormatSettings& Settings = FormatSettings());
bool TryStrToTime(std::string_view S, TDateTime& Value, const TFormatSettings& Settings = FormatSettings());
bool TryStrToDateTime(std::string_view S, TDateTime& Value,
                      const TFormatSettings& Settings = FormatSettings());
TDateTime StrToDateDef(std::string_view S, TDateTime Default,
                       const TFormatSettings& Settings = FormatSettings());
TDateTime StrToTimeDef(std::string_view S, TDateTime Default,
                       const TFormatSettings& Settings = FormatSettings());
TDateTime StrToDateTimeDef(std::string_view S, TDateTime Default,
                           const TFormatSettings& Settings = FormatSettings());

}  // namespace orvo::rtl
