#include "platform/rtl/date_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cmath>

#include "platform/rtl/date_time_chrono.h"
#include "platform/rtl/exceptions.h"

using namespace orvo::rtl;

namespace {

struct Parts {
  int y, mo, d, h, mi, s, ms;
};

Parts Decoded(TDateTime value) {
  uint16_t y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  return {y, mo, d, h, mi, s, ms};
}

std::string Show(const Parts& p) {
  char text[64];
  snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
  return text;
}

std::string ShowDecoded(TDateTime value) { return Show(Decoded(value)); }

// The message of the EConvertError that `f` raises, or "no error".
template <typename F>
std::string ConvertErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.what();
  }
  return "no error";
}

// Pins the local clock for one test and puts the previous clock back afterwards.
class PinnedClock : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLocalClock([this] { return now_; });
  }
  void TearDown() override { SetLocalClock(previous_); }

  TDateTime now_ = EncodeDateTime(2025, 6, 15, 14, 30, 15, 250);

 private:
  TLocalClock previous_;
};

}  // namespace

TEST(DateTime, EncodeGivesDaysSince18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2024, 1, 1), 45292);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  // Before 1899-12-30 the time of day is subtracted: 29 December 1899 at 06:00.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateTime, DecodeReturnsWhatWasEncoded) {
  const Parts cases[] = {
      {2024, 5, 6, 10, 0, 0, 0},     {2024, 12, 31, 23, 59, 59, 999}, {2024, 2, 29, 0, 0, 0, 1},
      {1899, 12, 30, 0, 0, 0, 0},    {1899, 12, 29, 6, 0, 0, 0},      {1800, 3, 1, 18, 30, 0, 500},
      {1, 1, 1, 0, 0, 0, 0},         {9999, 12, 31, 23, 59, 59, 999}, {2000, 2, 29, 12, 0, 0, 0},
      {1900, 2, 28, 8, 15, 30, 45},  {2100, 3, 1, 0, 0, 1, 0},
  };
  for (const Parts& p : cases) {
    const TDateTime value = EncodeDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    EXPECT_EQ(ShowDecoded(value), Show(p));
  }
  // Every millisecond of a minute survives the round trip (no 09:59:59.999 for 10:00:00).
  for (int ms = 0; ms < 60000; ++ms) {
    const Parts p{2024, 5, 6, 9, 59, ms / 1000, ms % 1000};
    const TDateTime value = EncodeDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    ASSERT_EQ(ShowDecoded(value), Show(p));
  }
}

TEST(DateTime, DecodeRoundsToTheMillisecondBeforeSplitting) {
  const TDateTime ten = EncodeDate(2024, 5, 6) + 10.0 / 24.0;
  EXPECT_EQ(ShowDecoded(ten), "2024-05-06 10:00:00.000");
  EXPECT_EQ(ShowDecoded(std::nextafter(ten, 0.0)), "2024-05-06 10:00:00.000");
  EXPECT_EQ(ShowDecoded(ten - 0.4 / MSecsPerDay), "2024-05-06 10:00:00.000");
  // Half a millisecond before midnight is already the next day, date included.
  EXPECT_EQ(ShowDecoded(EncodeDate(2024, 12, 31) + 1 - 0.4 / MSecsPerDay), "2025-01-01 00:00:00.000");
  EXPECT_EQ(ShowDecoded(-1.25), "1899-12-29 06:00:00.000");
  // No calendar date: zeros instead of garbage.
  EXPECT_EQ(ShowDecoded(std::nan("")), "0000-00-00 00:00:00.000");
  EXPECT_EQ(ShowDecoded(-700000), "0000-00-00 00:00:00.000");
}

TEST(DateTime, InvalidPartsRaiseConvertErrors) {
  EXPECT_EQ(ConvertErrorOf([] { EncodeDate(2023, 2, 29); }), "Invalid argument to date encode");
  EXPECT_EQ(ConvertErrorOf([] { EncodeDate(0, 1, 1); }), "Invalid argument to date encode");
  EXPECT_EQ(ConvertErrorOf([] { EncodeDate(2024, 13, 1); }), "Invalid argument to date encode");
  EXPECT_EQ(ConvertErrorOf([] { EncodeTime(24, 0, 0, 0); }), "Invalid argument to time encode");
  EXPECT_EQ(ConvertErrorOf([] { EncodeTime(10, 0, 0, 1000); }), "Invalid argument to time encode");
  EXPECT_EQ(ConvertErrorOf([] { EncodeDateTime(2024, 2, 31, 0, 0, 0, 0); }),
            "'2024/2/31 0:0:0,0' is not a valid date and time");
  EXPECT_EQ(ConvertErrorOf([] { EncodeDateTime(2024, 2, 1, 10, 60, 5, 7); }),
            "'2024/2/1 10:60:5,7' is not a valid date and time");
  TDateTime untouched = 42;
  EXPECT_FALSE(TryEncodeDate(2024, 4, 31, untouched));
  EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, untouched));
  EXPECT_EQ(untouched, 42);
}

TEST(DateTime, CalendarFacts) {
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 5, 6)), 2);    // Monday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 5, 5)), 1);    // Sunday
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDateTime(1899, 12, 24, 23, 0, 0, 0)), 1);
  for (int y : {1900, 2023, 2100}) EXPECT_FALSE(IsLeapYear(static_cast<uint16_t>(y))) << y;
  for (int y : {2000, 2024, 1600}) EXPECT_TRUE(IsLeapYear(static_cast<uint16_t>(y))) << y;
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(1900, 2), 28);
  EXPECT_EQ(DaysInAMonth(2024, 4), 30);
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
  EXPECT_EQ(DaysInMonth(EncodeDate(2024, 12, 10)), 31);
  EXPECT_EQ(DateOf(EncodeDateTime(2024, 5, 6, 18, 0, 0, 0)), EncodeDate(2024, 5, 6));
  EXPECT_EQ(TimeOf(EncodeDateTime(2024, 5, 6, 18, 0, 0, 0)), 0.75);
  EXPECT_EQ(DateOf(-1.25), -1);
  EXPECT_EQ(TimeOf(-1.25), 0.25);
}

TEST(DateTime, IncMonthCutsTheDayAndKeepsTheTime) {
  struct {
    Parts from;
    int months;
    const char* expected;
  } cases[] = {
      {{2024, 1, 31, 10, 20, 30, 400}, 1, "2024-02-29 10:20:30.400"},
      {{2023, 1, 31, 0, 0, 0, 0}, 1, "2023-02-28 00:00:00.000"},
      {{2024, 3, 31, 0, 0, 0, 0}, -1, "2024-02-29 00:00:00.000"},
      {{2024, 1, 15, 8, 0, 0, 0}, -1, "2023-12-15 08:00:00.000"},
      {{2024, 12, 15, 0, 0, 0, 0}, 1, "2025-01-15 00:00:00.000"},
      {{2024, 5, 6, 0, 0, 0, 0}, 12, "2025-05-06 00:00:00.000"},
      {{2024, 5, 6, 0, 0, 0, 0}, -13, "2023-04-06 00:00:00.000"},
      {{2024, 5, 31, 0, 0, 0, 0}, 25, "2026-06-30 00:00:00.000"},
      {{2024, 5, 6, 0, 0, 0, 0}, -5, "2023-12-06 00:00:00.000"},
      {{1899, 12, 29, 6, 0, 0, 0}, 1, "1900-01-29 06:00:00.000"},
  };
  for (const auto& c : cases) {
    const Parts& p = c.from;
    const TDateTime from = EncodeDateTime(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    EXPECT_EQ(ShowDecoded(IncMonth(from, c.months)), c.expected) << Show(p) << " + " << c.months;
  }
}

TEST(DateTime, IncrementsOfFixedLengthCrossDaysAndTheZeroDate) {
  const TDateTime eleven_pm = EncodeDateTime(2024, 12, 31, 23, 0, 0, 0);
  const TDateTime new_year = EncodeDate(2025, 1, 1);
  struct {
    TDateTime got;
    const char* expected;
  } cases[] = {
      {IncHour(eleven_pm), "2025-01-01 00:00:00.000"},
      {IncMinute(eleven_pm, 61), "2025-01-01 00:01:00.000"},
      {IncSecond(new_year, -1), "2024-12-31 23:59:59.000"},
      {IncMilliSecond(new_year, -1), "2024-12-31 23:59:59.999"},
      {IncDay(eleven_pm, 2), "2025-01-02 23:00:00.000"},
      {IncDay(eleven_pm, -366), "2023-12-31 23:00:00.000"},
      {IncHour(0, -6), "1899-12-29 18:00:00.000"},
      {IncDay(-1.25, 2), "1899-12-31 06:00:00.000"},
      {IncDay(-1.25, 1), "1899-12-30 06:00:00.000"},
      {IncDay(1.25, -2), "1899-12-29 06:00:00.000"},
      {IncMinute(-1.25, 90), "1899-12-29 07:30:00.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowDecoded(c.got), c.expected);
  EXPECT_EQ(IncHour(0, -6), -1.75);
}

TEST(FormatDateTime, MaskTable) {
  const TDateTime morning = EncodeDateTime(2024, 5, 6, 9, 5, 3, 7);  // a Monday
  const TDateTime afternoon = EncodeDateTime(2024, 12, 25, 14, 30, 0, 0);
  const TDateTime midnight = EncodeDate(2024, 5, 6);
  struct {
    const char* mask;
    TDateTime value;
    const char* expected;
  } cases[] = {
      {"yyyy-mm-dd", morning, "2024-05-06"},
      {"yy/m/d", morning, "24/5/6"},
      {"y", morning, "24"},
      {"dd/mm/yyyy hh:nn:ss", morning, "06/05/2024 09:05:03"},
      {"DD/MM/YYYY HH:NN:SS", morning, "06/05/2024 09:05:03"},
      {"yyyymmddhhnnss", morning, "20240506090503"},
      {"h:n:s", morning, "9:5:3"},
      {"hh:mm", morning, "09:05"},                // m right after the hour is minutes
      {"hh'h'mm", morning, "09h05"},              // also across a literal
      {"hh:nn dd/mm", morning, "09:05 06/05"},    // but not after a day
      {"zzz", morning, "007"},
      {"z", morning, "7"},
      {"ss.zzz", afternoon, "00.000"},
      {"ddd dddd", morning, "seg segunda-feira"},
      {"mmm mmmm", morning, "mai maio"},
      {"mmmm", EncodeDate(2024, 3, 1), "março"},
      {"dddd", EncodeDate(2024, 5, 4), "sábado"},
      {"ddddd", morning, "06/05/2024"},
      {"dddddd", morning, "segunda-feira, 6 de maio de 2024"},
      {"t", morning, "09:05"},
      {"tt", morning, "09:05:03"},
      {"c", morning, "06/05/2024 09:05:03"},
      {"c", midnight, "06/05/2024"},
      {"", afternoon, "25/12/2024 14:30:00"},
      {"yyyy'-'mm'-'dd'T'hh':'nn':'ss", morning, "2024-05-06T09:05:03"},
      {"\"dia\" d", morning, "dia 6"},
      {"'sem fim", morning, "sem fim"},
      {"hh:nn am/pm", afternoon, "02:30 pm"},
      {"hh:nn AM/PM", morning, "09:05 AM"},
      {"h A/P", afternoon, "2 P"},
      {"h am/pm", midnight, "12 am"},
      {"hh 'am/pm'", afternoon, "14 am/pm"},  // a quoted marker is only text
      {"aaaa", morning, "segunda-feira"},
      {"dd/mm/yyyy hh:nn:ss.zzz", EncodeDate(2024, 12, 31) + 1 - 0.4 / MSecsPerDay,
       "01/01/2025 00:00:00.000"},
      {"dd/mm/yyyy hh:nn", -1.25, "29/12/1899 06:00"},
      {"dd/mm/yyyy", 0, "30/12/1899"},
      {"yyyy", EncodeDate(24, 1, 1), "0024"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDateTime(c.mask, c.value, BrazilianFormatSettings()), c.expected) << c.mask;
}

TEST(FormatDateTime, SeparatorsAndMarkersComeFromTheSettings) {
  TFormatSettings fs = BrazilianFormatSettings();
  fs.DateSeparator = '-';
  fs.TimeSeparator = '.';
  fs.TimeAMString = "manhã";
  fs.TimePMString = "tarde";
  const TDateTime value = EncodeDateTime(2024, 5, 6, 15, 5, 0, 0);
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", value, fs), "06-05-2024 15.05");
  EXPECT_EQ(FormatDateTime("dd'/'mm", value, fs), "06/05");
  EXPECT_EQ(FormatDateTime("h:nn ampm", value, fs), "3.05 tarde");
  EXPECT_EQ(DateToStr(value, fs), "06-05-2024");
}

TEST(FormatDateTime, StrRoutinesLeaveOutMidnight) {
  const TFormatSettings& fs = BrazilianFormatSettings();
  EXPECT_EQ(DateToStr(EncodeDateTime(2024, 5, 6, 10, 0, 0, 0), fs), "06/05/2024");
  EXPECT_EQ(TimeToStr(EncodeDateTime(2024, 5, 6, 10, 0, 0, 0), fs), "10:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 5, 6, 10, 0, 0, 0), fs), "06/05/2024 10:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 5, 6), fs), "06/05/2024");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime(2024, 5, 6, 0, 0, 0, 1), fs), "06/05/2024 00:00:00");
}

TEST_F(PinnedClock, NowDateAndTimeReadThePinnedClock) {
  EXPECT_EQ(Now(), now_);
  EXPECT_EQ(Date(), EncodeDate(2025, 6, 15));
  EXPECT_EQ(ShowDecoded(Time()), "1899-12-30 14:30:15.250");
  now_ = EncodeDate(2030, 1, 2);
  EXPECT_EQ(Date(), EncodeDate(2030, 1, 2));
}

TEST(Clock, TheHostClockIsLocalTime) {
  const TLocalClock previous = SetLocalClock({});
  const TDateTime before = TimePointToDateTime(std::chrono::system_clock::now(), false);
  const TDateTime now = Now();
  const TDateTime after = TimePointToDateTime(std::chrono::system_clock::now(), false);
  SetLocalClock(previous);
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST_F(PinnedClock, ReadsDatesInTheOrderOfTheShortDateFormat) {
  const TFormatSettings& br = BrazilianFormatSettings();
  TFormatSettings iso = br;
  iso.ShortDateFormat = "yyyy-mm-dd";
  iso.DateSeparator = '-';
  TFormatSettings us = br;
  us.ShortDateFormat = "m/d/yyyy";
  struct {
    const char* text;
    const TFormatSettings* fs;
    const char* expected;
  } cases[] = {
      {"06/05/2024", &br, "2024-05-06 00:00:00.000"},
      {" 6 / 5 / 2024 ", &br, "2024-05-06 00:00:00.000"},
      {"06/05/2024/", &br, "2024-05-06 00:00:00.000"},
      {"06/05", &br, "2025-05-06 00:00:00.000"},  // the current year
      {"29/02/2024", &br, "2024-02-29 00:00:00.000"},
      {"2024-05-06", &iso, "2024-05-06 00:00:00.000"},
      {"05-06", &iso, "2025-05-06 00:00:00.000"},
      {"5/6/2024", &us, "2024-05-06 00:00:00.000"},
      // Two-digit years: the hundred years from 1975 (the pinned 2025 less the window of 50).
      {"01/01/24", &br, "2024-01-01 00:00:00.000"},
      {"01/01/74", &br, "2074-01-01 00:00:00.000"},
      {"01/01/75", &br, "1975-01-01 00:00:00.000"},
      {"01/01/99", &br, "1999-01-01 00:00:00.000"},
      {"01/01/0", &br, "2000-01-01 00:00:00.000"},
      {"01/01/024", &br, "0024-01-01 00:00:00.000"},  // three digits are a year as written
  };
  for (const auto& c : cases) {
    TDateTime value = -1;
    EXPECT_TRUE(TryStrToDate(c.text, value, *c.fs)) << c.text;
    EXPECT_EQ(ShowDecoded(value), c.expected) << c.text;
  }
}

TEST_F(PinnedClock, CenturyWindowFollowsTheSettingsAndTheClock) {
  TFormatSettings fs = BrazilianFormatSettings();
  fs.TwoDigitYearCenturyWindow = 0;  // no window: the current century
  EXPECT_EQ(ShowDecoded(StrToDate("01/01/99", fs)), "2099-01-01 00:00:00.000");
  fs.TwoDigitYearCenturyWindow = 50;
  now_ = EncodeDate(2080, 1, 1);  // window from 2030
  EXPECT_EQ(ShowDecoded(StrToDate("01/01/29", fs)), "2129-01-01 00:00:00.000");
  EXPECT_EQ(ShowDecoded(StrToDate("01/01/30", fs)), "2030-01-01 00:00:00.000");
}

TEST_F(PinnedClock, ReadsTimesAndDateTimes) {
  const TFormatSettings& fs = BrazilianFormatSettings();
  struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"06/05/2024 10:20", "2024-05-06 10:20:00.000"},
      {"06/05/2024 10:20:30", "2024-05-06 10:20:30.000"},
      {"06/05/2024 10:20:30,250", "2024-05-06 10:20:30.250"},
      {"06/05/2024 10", "2024-05-06 10:00:00.000"},
      {"06/05/2024 2:30 PM", "2024-05-06 14:30:00.000"},
      {"06/05/2024 12:00 am", "2024-05-06 00:00:00.000"},
      {"06/05/2024 AM 11:59", "2024-05-06 11:59:00.000"},
      {"06/05/2024", "2024-05-06 00:00:00.000"},
      {"10:20:30", "1899-12-30 10:20:30.000"},  // a time alone
      {"29/12/1899 06:00", "1899-12-29 06:00:00.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowDecoded(StrToDateTime(c.text, fs)), c.expected) << c.text;
  EXPECT_EQ(StrToDateTime("29/12/1899 06:00", fs), -1.25);
  EXPECT_EQ(ShowDecoded(StrToTime("23:59:59,999", fs)), "1899-12-30 23:59:59.999");
  EXPECT_EQ(StrToTime(" 6 : 00 ", fs), 0.25);
}

TEST_F(PinnedClock, UnreadableTextsRaiseWithTheTextQuoted) {
  struct {
    const char* text;
    const char* date;
    const char* time;
    const char* date_time;
  } cases[] = {
      {"31/02/2024", "'31/02/2024' is not a valid date", "'31/02/2024' is not a valid time",
       "'31/02/2024' is not a valid date and time"},
      {"", "'' is not a valid date", "'' is not a valid time", "'' is not a valid date and time"},
      {"25:00", "'25:00' is not a valid date", "'25:00' is not a valid time",
       "'25:00' is not a valid date and time"},
      {"06-05-2024", "'06-05-2024' is not a valid date", "'06-05-2024' is not a valid time",
       "'06-05-2024' is not a valid date and time"},
      {"06/05/2024 lixo", "'06/05/2024 lixo' is not a valid date", "'06/05/2024 lixo' is not a valid time",
       "'06/05/2024 lixo' is not a valid date and time"},
      {"06/05/2024 13:00 PM", "'06/05/2024 13:00 PM' is not a valid date",
       "'06/05/2024 13:00 PM' is not a valid time", "'06/05/2024 13:00 PM' is not a valid date and time"},
      {"10:20 x", "'10:20 x' is not a valid date", "'10:20 x' is not a valid time",
       "'10:20 x' is not a valid date and time"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { StrToDate(c.text); }), c.date);
    EXPECT_EQ(ConvertErrorOf([&] { StrToTime(c.text); }), c.time);
    EXPECT_EQ(ConvertErrorOf([&] { StrToDateTime(c.text); }), c.date_time);
    EXPECT_EQ(StrToDateDef(c.text, 7), 7) << c.text;
    EXPECT_EQ(StrToTimeDef(c.text, 7), 7) << c.text;
    EXPECT_EQ(StrToDateTimeDef(c.text, 7), 7) << c.text;
  }
  EXPECT_EQ(StrToDateDef("06/05/2024", 7), EncodeDate(2024, 5, 6));
  EXPECT_EQ(StrToTimeDef("06:00", 7), 0.25);
  EXPECT_EQ(StrToDateTimeDef("06/05/2024 06:00", 7), EncodeDate(2024, 5, 6) + 0.25);
}

TEST(UnixTime, ConvertsUtcAndLocalTime) {
  setenv("TZ", "America/Sao_Paulo", 1);
  tzset();
  const TDateTime utc = EncodeDateTime(2024, 5, 6, 13, 20, 30, 0);
  EXPECT_EQ(UnixToDateTime(0), UnixDateDelta);
  EXPECT_EQ(DateTimeToUnix(UnixDateDelta), 0);
  EXPECT_EQ(DateTimeToUnix(utc), 1715001630);
  EXPECT_EQ(UnixToDateTime(1715001630), utc);
  EXPECT_EQ(ShowDecoded(UnixToDateTime(1715001630, false)), "2024-05-06 10:20:30.000");
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2024, 5, 6, 10, 20, 30, 0), false), 1715001630);
  EXPECT_EQ(DateTimeToUnix(EncodeDateTime(1969, 12, 31, 12, 0, 0, 0)), -43200);
  EXPECT_EQ(ShowDecoded(UnixToDateTime(-43200)), "1969-12-31 12:00:00.000");
  // Brasília time, and the daylight saving Brazil kept until February 2019.
  EXPECT_EQ(LocalUtcOffsetMinutes(EncodeDate(2024, 5, 6)), -180);
  EXPECT_EQ(LocalUtcOffsetMinutes(EncodeDate(2019, 1, 1)), -120);
  EXPECT_EQ(ShowDecoded(UnixToDateTime(DateTimeToUnix(EncodeDate(2019, 1, 1) + 0.5, false), false)),
            "2019-01-01 12:00:00.000");
}

TEST(UnixTime, ChronoTimePointsKeepTheMillisecond) {
  using namespace std::chrono;
  const system_clock::time_point instant{milliseconds(1715001630123)};
  EXPECT_EQ(ShowDecoded(TimePointToDateTime(instant)), "2024-05-06 13:20:30.123");
  EXPECT_EQ(DateTimeToTimePoint(TimePointToDateTime(instant)), instant);
  EXPECT_EQ(DateTimeToTimePoint(TimePointToDateTime(instant, false), false), instant);
  // Finer parts are cut toward the past, before 1970 too.
  EXPECT_EQ(ShowDecoded(TimePointToDateTime(system_clock::time_point{microseconds(-1)})),
            "1969-12-31 23:59:59.999");
}
