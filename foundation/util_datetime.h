// foundation/util_datetime.h — the date and date-time texts of the fiscal layouts (ISO 8601
// with and without the issuing state's offset, compact forms, day/month/year), their tolerant
// readers, each Brazilian state's time zone including the former summer time, the
// process-wide time-zone setting every document writer stamps its date-times with, local
// time and UTC, and working days.
//
// Date-times are rtl::TDateTime (days since 1899-12-30, 0 = no date). A zone text is six
// characters: sign, two digits of hours, ":", two digits of minutes ("-03:00" for Brasília).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rtl/date_time.h"

namespace orvo::foundation {

using rtl::TDateTime;

// ---- Writing -------------------------------------------------------------------------

// "yyyy-mm-ddThh:nn:ss"; milliseconds are dropped, not rounded.
std::string DataHoraIso(TDateTime dataHora);
// DataHoraIso followed by the suffix (normally a zone text).
std::string DataHoraIsoComSufixo(std::string_view sufixo, TDateTime dataHora);
// A date-time of a document written again: DataHoraIso followed by the zone offset it was read
// with ("-02:00", "Z"), or, with none kept (a value made here), TextoDoFusoHorario of the state
// at that date-time.
std::string DataHoraComFusoLidoOuDoEstado(TDateTime dataHora, std::string_view fusoLido, std::string_view uf);
// The state's date-time (AjustarDataHoraDaUF) with the zone it gives:
// "2024-05-06T10:20:30-03:00".
std::string DataHoraComFusoDaUF(std::string_view uf, TDateTime dataHora);
std::string DataHoraComFusoDaUFCodigo(int codigoUF, TDateTime dataHora);
// "yyyy-mm-ddThh:nn:ss[.zzz]Z" as it stands (not converted to UTC); a zone text, when given,
// takes the place of the "Z".
std::string DataHoraIsoComZ(std::string_view fuso, bool milissegundos, TDateTime dataHora);
// The date part through the mask (empty: "DD/MM/YYYY").
std::string DataParaTexto(TDateTime data, std::string_view mascara = "");
// Through the mask (empty: "DD/MM/YYYY hh:nn:ss") with "/" and ":" as separators whatever
// the program's settings say.
std::string DataHoraParaTexto(TDateTime dataHora, std::string_view mascara = "");
std::string DataCompacta(TDateTime data);          // "yyyymmdd"
std::string DataHoraCompacta(TDateTime dataHora);  // "yyyymmddhhnnss"

// ---- Reading -------------------------------------------------------------------------

// "0" and an empty text give 0. With a mask ("DD/MM/YYYY hh:nn") its date part sets the
// order of day, month and year and its separator ("/", "-" or "."); in the text, after any
// zone designator is removed, ".", "-" and "/" all stand for that separator. A text that does
// not read raises rtl::EConvertError.
TDateTime TextoParaDataHora(std::string_view texto, std::string_view mascara = "");
// `padrao` for an empty text or one TextoParaDataHora cannot read.
TDateTime TextoParaDataHoraOuPadrao(std::string_view texto, std::string_view mascara, TDateTime padrao);
// "yyyymmddhhnnss" (trimmed); missing or non-numeric parts count as 0, so eight digits give
// midnight; 0 when the parts form no valid date-time.
TDateTime TextoCompactoParaDataHora(std::string_view texto);
// ISO 8601 by position: year, month and day must be numbers (else rtl::EConvertError); hour,
// minute and second are 0 when missing; a fraction after the seconds ("." or ",", up to three
// digits) gives the milliseconds; any zone designator is ignored. An invalid date-time raises
// rtl::EConvertError.
TDateTime IsoParaDataHora(std::string_view texto);
// Dates written in many ways: month abbreviations in Portuguese or English ("12/JAN/2024"),
// ISO with "T" and a zone, "yyyy-mm-dd", "dd/mm/yy", "mm/yyyy", "yyyy/mm", "yyyymm",
// "yyyymmdd". A year 0000 gives 0. Read by TextoParaDataHora with the mask (empty:
// "YYYY/MM/DD"); non-numeric parts raise rtl::EConvertError.
TDateTime TextoLivreParaData(std::string_view texto, std::string_view mascara = "");
// Six digits DDMMYY forming a valid date in the century of the current year.
bool DataDDMMAAValida(std::string_view texto);
// Four digits MMYY: "01" + text passes DataDDMMAAValida.
bool DataMMAAValida(std::string_view texto);

// ---- Time-zone setting ---------------------------------------------------------------

enum TTimeZoneModoDeteccao {
  tzSistema,  // the host's zone
  tzVUD,      // the zone of the issuing state
  tzManual,   // the fixed zone text
};

// The zone every document is stamped with. A new one has mode tzSistema and an empty text.
class TTimeZoneConf {
 public:
  virtual ~TTimeZoneConf() = default;

  // Copies mode and text as they stand, without checking them.
  virtual void Assign(const TTimeZoneConf& Source);

  TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
  // On a change of mode the text is cleared, except that entering tzManual with an empty text
  // fills it with the host's zone.
  void SetModoDeteccao(TTimeZoneModoDeteccao valor);

  const std::string& TimeZoneStr() const { return FTimeZoneStr; }
  // Outside tzManual the text stays empty. In tzManual an empty value stores the host's zone;
  // any other value must be a zone text with hours from -11 to +14 and minutes from 0 to 59,
  // else EOrvoException with the reason ("Tamanho de TimeZone deve ser 6. Ex: -03:00" ...).
  void SetTimeZoneStr(std::string_view valor);

 private:
  TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
  std::string FTimeZoneStr;
};

// The process-wide setting, created on first use. Configure it before documents are made;
// it is read without a lock.
TTimeZoneConf& ObterTimeZoneConf();

// A replaceable hook that gives a state's date-time and zone: it receives the state, the
// date-time and the zone text to fill, and returns the state's date-time. Empty unless a
// host installs one; nothing in the program does.
using TAjusteDeDataHoraDaUF = std::function<TDateTime(std::string_view uf, TDateTime dataHora, std::string& fuso)>;
extern TAjusteDeDataHoraDaUF AjusteDeDataHoraDaUF;

// ---- Zones ---------------------------------------------------------------------------

// The host's offset from UTC now (its summer time included) as a zone text.
std::string FusoHorarioDoSistema();
// The host's offset from UTC in force at that local date-time (a date of the former summer
// time keeps the summer offset, whatever the offset is today).
std::string FusoHorarioDoSistema(TDateTime dataHora);
// The zone of a state on a date: -04:00 (AM, RR, RO, MT, MS), -05:00 (AC), -03:00 for the
// others and for any other text; one hour more in the states that kept the former summer
// time while it was in force. "90", "91" and an empty state count as DF.
std::string FusoHorarioDoEstado(std::string_view uf, TDateTime dataHora);
// By the mode of the process-wide setting: the host's zone at that date-time, the state's zone
// or the fixed text.
std::string TextoDoFusoHorario(std::string_view uf, TDateTime dataHora);
// With AjusteDeDataHoraDaUF installed, what it returns and sets; otherwise the date-time
// unchanged and the zone of TextoDoFusoHorario.
TDateTime AjustarDataHoraDaUF(std::string_view uf, std::string& fuso, TDateTime dataHora);
TDateTime DataHoraDaUF(std::string_view uf, TDateTime dataHora);
TDateTime DataHoraDaUFCodigo(int codigoUF, TDateTime dataHora);
// Whether the state kept the former summer time (MT, MS, GO, MG, ES, RJ, SP, PR, SC, RS, DF)
// and the date-time falls in it: from 00:00 of its start Sunday (third Sunday of October; the
// first Sunday of November in 2018) to 00:00 of its end Sunday (third Sunday of February, one
// week later when that is Carnival Sunday). There has been none since February 2019.
bool EmHorarioDeVerao(std::string_view uf, TDateTime dataHora);
// Whether the text ends in "Z"/"z" or in a zone text.
bool TemFusoHorario(std::string_view texto);
// The zone that closes the trimmed text ("-03:00", or "Z"/"z" as written); empty without one.
std::string FusoHorarioDoTexto(std::string_view texto);
// The trimmed text without its final "Z" or zone text (every occurrence of that zone text).
std::string RemoverFusoHorario(std::string_view texto);
// The minutes to add to the local time to obtain UTC: "-03:00" gives 180, "+05:30" -330,
// "Z" 0; -1 for a text without a zone.
int MinutosDoFuso(std::string_view texto);
// Between a zone (empty: the host's) and UTC; a date-time of 0 means now. A zone outside
// -11:00..+14:59 or not a zone text gives 0.
TDateTime ConverterFusoHorario(std::string_view fuso, bool paraLocal, TDateTime dataHora);
TDateTime DataHoraLocalParaUtc(std::string_view fuso, TDateTime dataHora);
TDateTime DataHoraUtcParaLocal(std::string_view fuso, TDateTime dataHora);

// ---- States --------------------------------------------------------------------------

// The letters of the state with that IBGE code (90 and 91 also give DF); empty for others.
std::string CodigoParaSiglaUF(int codigo);
// The IBGE code of the state's letters (case-sensitive); 0 for any other text.
int SiglaUFParaCodigo(std::string_view uf);

// ---- Working days --------------------------------------------------------------------

// Monday to Friday.
bool EhDiaUtil(TDateTime data);
// Working days after the start up to and including the end; 0 when the start is 0 or less.
int ContarDiasUteis(TDateTime inicio, TDateTime fim);
// The date moved a day at a time in the direction of `passo` until it is a working day
// (unchanged when it is one).
TDateTime ProximoDiaUtil(TDateTime data, int passo);
// n working days later (or earlier); with 0 a Saturday or Sunday moves to the Monday after.
TDateTime SomarDiasUteis(TDateTime data, int n);

// Older names kept for the callers of the legacy utility unit.
std::string DataParaTextoCompat(TDateTime data, std::string_view mascara = "");
TDateTime TextoParaDataHoraCompat(std::string_view texto, std::string_view mascara = "");

}  // namespace orvo::foundation
