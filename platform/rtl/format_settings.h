// platform/rtl/format_settings.h — the separators, masks and names that number and date
// formatting use. The program formats for Brazil whatever the host locale says: one
// settings object with "," for decimals, "." for thousands and day/month/year dates.
#pragma once
#include <array>
#include <string>

namespace orvo::rtl {

struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = '.';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ';';
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongDateFormat = "dddd, d 'de' mmmm 'de' yyyy";
  std::string ShortTimeFormat = "hh:nn";
  std::string LongTimeFormat = "hh:nn:ss";
  std::string TimeAMString = "";
  std::string TimePMString = "";
  std::string CurrencyString = "R$";
  int CurrencyFormat = 2;  // "R$ 1"
  int NegCurrFormat = 9;   // "-R$ 1"
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 50;
  std::array<std::string, 12> ShortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
  std::array<std::string, 12> LongMonthNames = {
      "janeiro", "fevereiro", "março", "abril", "maio", "junho",
      "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
  std::array<std::string, 7> ShortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  std::array<std::string, 7> LongDayNames = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                             "quinta-feira", "sexta-feira", "sábado"};
};

// The Brazilian settings, never changed.
const TFormatSettings& BrazilianFormatSettings();

// The program's settings, read by the routines that take no settings argument. They start as
// the Brazilian settings; the program may change them while it starts and not afterwards.
TFormatSettings& FormatSettings();

}  // namespace orvo::rtl
