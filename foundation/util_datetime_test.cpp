#include "foundation/util_datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/base.h"
#include "platform/rtl/exceptions.h"

namespace orvo::foundation {
namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;

TDateTime Dt(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return EncodeDateTime(static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d),
                        static_cast<uint16_t>(h), static_cast<uint16_t>(n), static_cast<uint16_t>(s),
                        static_cast<uint16_t>(ms));
}

// The clock pinned to 2024-05-06 10:20:30 in São Paulo (the host zone is pinned too, as
// CTest does, so the program gives the same results when run by hand), the process-wide zone
// setting back to the host's.
class DataHoraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    previous_ = rtl::SetLocalClock([] { return Dt(2024, 5, 6, 10, 20, 30); });
    ObterTimeZoneConf().SetModoDeteccao(tzSistema);
    AjusteDeDataHoraDaUF = nullptr;
  }
  void TearDown() override {
    rtl::SetLocalClock(previous_);
    ObterTimeZoneConf().SetModoDeteccao(tzSistema);
    AjusteDeDataHoraDaUF = nullptr;
  }
  rtl::TLocalClock previous_;
};

TEST_F(DataHoraTest, WritesTheLayoutForms) {
  const TDateTime dt = Dt(2024, 1, 5, 7, 8, 9, 999);
  EXPECT_EQ(DataHoraIso(dt), "2024-01-05T07:08:09");
  EXPECT_EQ(DataHoraIsoComSufixo("-03:00", dt), "2024-01-05T07:08:09-03:00");
  EXPECT_EQ(DataHoraIsoComZ("", true, dt), "2024-01-05T07:08:09.999Z");
  EXPECT_EQ(DataHoraIsoComZ("", false, dt), "2024-01-05T07:08:09Z");
  EXPECT_EQ(DataHoraIsoComZ("-03:00", false, dt), "2024-01-05T07:08:09-03:00");
  EXPECT_EQ(DataCompacta(dt), "20240105");
  EXPECT_EQ(DataHoraCompacta(dt), "20240105070809");
  EXPECT_EQ(DataParaTexto(dt), "05/01/2024");
  EXPECT_EQ(DataParaTextoCompat(dt, "YYYY-MM-DD hh:nn"), "2024-01-05 00:00");
  EXPECT_EQ(DataHoraParaTexto(dt), "05/01/2024 07:08:09");
  EXPECT_EQ(DataHoraParaTexto(dt, "DD/MM/YY hh:nn"), "05/01/24 07:08");
}

TEST_F(DataHoraTest, StampsWithTheZoneOfTheSetting) {
  const TDateTime dt = Dt(2024, 5, 6, 10, 20, 30);
  EXPECT_EQ(DataHoraComFusoDaUF("SP", dt), "2024-05-06T10:20:30-03:00");  // the host's zone
  ObterTimeZoneConf().SetModoDeteccao(tzVUD);
  EXPECT_EQ(DataHoraComFusoDaUF("SP", dt), "2024-05-06T10:20:30-03:00");
  EXPECT_EQ(DataHoraComFusoDaUF("AM", dt), "2024-05-06T10:20:30-04:00");
  EXPECT_EQ(DataHoraComFusoDaUFCodigo(12, dt), "2024-05-06T10:20:30-05:00");
  ObterTimeZoneConf().SetModoDeteccao(tzManual);
  ObterTimeZoneConf().SetTimeZoneStr("+01:00");
  EXPECT_EQ(DataHoraComFusoDaUF("AM", dt), "2024-05-06T10:20:30+01:00");
  EXPECT_EQ(DataHoraDaUF("AM", dt), dt);

  AjusteDeDataHoraDaUF = [](std::string_view uf, TDateTime d, std::string& fuso) {
    fuso = std::string(uf) == "RR" ? "-04:00" : "Z";
    return d + 1;
  };
  EXPECT_EQ(DataHoraComFusoDaUF("RR", dt), "2024-05-07T10:20:30-04:00");
  EXPECT_EQ(DataHoraDaUFCodigo(14, dt), dt + 1);
}

TEST_F(DataHoraTest, StateZonesWithTheFormerSummerTime) {
  struct {
    const char* uf;
    TDateTime quando;
    const char* esperado;
  } casos[] = {
      {"SP", Dt(2019, 1, 1), "-02:00"}, {"SP", Dt(2020, 1, 1), "-03:00"}, {"MT", Dt(2018, 1, 20), "-03:00"},
      {"MT", Dt(2018, 6, 20), "-04:00"}, {"AM", Dt(2018, 1, 20), "-04:00"}, {"AM", Dt(2024, 6, 1), "-04:00"},
      {"AC", Dt(2018, 1, 20), "-05:00"}, {"BA", Dt(2018, 1, 20), "-03:00"}, {"sp", Dt(2019, 1, 1), "-03:00"},
      {"", Dt(2019, 1, 1), "-02:00"},   {"91", Dt(2019, 1, 1), "-02:00"},  {"XX", Dt(2019, 1, 1), "-03:00"},
      {"RO", Dt(2024, 1, 1), "-04:00"}, {"MS", Dt(2017, 12, 25), "-03:00"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(FusoHorarioDoEstado(c.uf, c.quando), c.esperado) << c.uf << " " << DataHoraIso(c.quando);
}

TEST_F(DataHoraTest, SummerTimeBoundaries) {
  struct {
    const char* nome;
    TDateTime quando;
    bool esperado;
  } casos[] = {
      // 2018: began on the first Sunday of November.
      {"início 2018", Dt(2018, 11, 4), true},
      {"véspera 2018", Dt(2018, 11, 3, 23, 59), false},
      {"fim 2019", Dt(2019, 2, 17), true},
      {"fim 2019 + 1 min", Dt(2019, 2, 17, 0, 1), false},
      // 2016/2017: the usual rule, third Sunday of October to third Sunday of February.
      {"início 2016", Dt(2016, 10, 16), true},
      {"véspera 2016", Dt(2016, 10, 15, 23, 59), false},
      {"fim 2017", Dt(2017, 2, 19), true},
      {"fim 2017 + 1 min", Dt(2017, 2, 19, 0, 1), false},
      // 2011/2012: Carnival Sunday fell on the third Sunday of February, so one week more.
      {"domingo de carnaval 2012", Dt(2012, 2, 19, 12), true},
      {"fim 2012", Dt(2012, 2, 26), true},
      {"fim 2012 + 1 min", Dt(2012, 2, 26, 0, 1), false},
      {"verão 2019/2020 não houve", Dt(2019, 12, 1), false},
      {"outubro 2019", Dt(2019, 10, 20), false},
  };
  for (const auto& c : casos) EXPECT_EQ(EmHorarioDeVerao("SP", c.quando), c.esperado) << c.nome;
  EXPECT_FALSE(EmHorarioDeVerao("BA", Dt(2019, 1, 1)));
  EXPECT_FALSE(EmHorarioDeVerao("sp", Dt(2019, 1, 1)));
  EXPECT_FALSE(EmHorarioDeVerao("S", Dt(2019, 1, 1)));
  EXPECT_TRUE(EmHorarioDeVerao("DF", Dt(2019, 1, 1)));
}

TEST_F(DataHoraTest, ManualZoneIsChecked) {
  TTimeZoneConf conf;
  EXPECT_EQ(conf.ModoDeteccao(), tzSistema);
  EXPECT_EQ(conf.TimeZoneStr(), "");
  conf.SetTimeZoneStr("-02:00");  // ignored outside the manual mode
  EXPECT_EQ(conf.TimeZoneStr(), "");
  conf.SetModoDeteccao(tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");  // the host's zone

  struct {
    const char* valor;
    const char* mensagem;
  } recusados[] = {
      {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"03:00x", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-0a:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
  };
  for (const auto& c : recusados) {
    try {
      conf.SetTimeZoneStr(c.valor);
      ADD_FAILURE() << c.valor << " was accepted";
    } catch (const EOrvoException& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.valor;
    }
    EXPECT_EQ(conf.TimeZoneStr(), "-03:00") << c.valor;
  }
  for (const char* aceito : {"+14:00", "-11:00", "+05:30"}) {
    conf.SetTimeZoneStr(aceito);
    EXPECT_EQ(conf.TimeZoneStr(), aceito);
  }
  conf.SetTimeZoneStr(" ");
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");

  TTimeZoneConf copia;
  conf.SetTimeZoneStr("+02:00");
  copia.Assign(conf);
  EXPECT_EQ(copia.ModoDeteccao(), tzManual);
  EXPECT_EQ(copia.TimeZoneStr(), "+02:00");
  copia.SetModoDeteccao(tzVUD);
  EXPECT_EQ(copia.TimeZoneStr(), "");
}

TEST_F(DataHoraTest, ZoneDesignators) {
  struct {
    const char* texto;
    bool tem;
    const char* sem;
    int minutos;
  } casos[] = {
      {"2024-01-05T10:00:00-03:00", true, "2024-01-05T10:00:00", 180},
      {"2024-01-05T10:00:00+05:30", true, "2024-01-05T10:00:00", -330},
      {"2024-01-05T10:00:00Z", true, "2024-01-05T10:00:00", 0},
      {"2024-01-05T10:00:00z", true, "2024-01-05T10:00:00", 0},
      {"2024-01-05T10:00:00", false, "2024-01-05T10:00:00", -1},
      {"2024-01-05", false, "2024-01-05", -1},
      {"-03:0x", false, "-03:0x", -1},
      {"", false, "", -1},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TemFusoHorario(c.texto), c.tem) << c.texto;
    EXPECT_EQ(RemoverFusoHorario(c.texto), c.sem) << c.texto;
    EXPECT_EQ(MinutosDoFuso(c.texto), c.minutos) << c.texto;
    // the zone is what the text keeps beyond its date-time
    EXPECT_EQ(FusoHorarioDoTexto(c.texto), c.tem ? std::string(c.texto).substr(std::string(c.sem).size()) : "")
        << c.texto;
  }
  EXPECT_EQ(RemoverFusoHorario(" 10:00-03:00 "), "10:00");
  EXPECT_EQ(FusoHorarioDoTexto(" 10:00-03:00 "), "-03:00");
}

TEST_F(DataHoraTest, ConvertsBetweenZoneAndUtc) {
  EXPECT_EQ(DataHoraLocalParaUtc("-03:00", Dt(2024, 5, 6, 10)), Dt(2024, 5, 6, 13));
  EXPECT_EQ(DataHoraUtcParaLocal("-03:00", Dt(2024, 5, 6, 1)), Dt(2024, 5, 5, 22));
  EXPECT_EQ(DataHoraUtcParaLocal("+05:30", Dt(2024, 5, 6, 1)), Dt(2024, 5, 6, 6, 30));
  EXPECT_EQ(DataHoraLocalParaUtc("", Dt(2024, 5, 6, 10)), Dt(2024, 5, 6, 13));  // the host's zone
  EXPECT_EQ(DataHoraLocalParaUtc("-03:00", 0), Dt(2024, 5, 6, 13, 20, 30));     // now
  for (const char* invalida : {"-3:00", "+15:00", "-03:61", "Z", "x03:00"})
    EXPECT_EQ(DataHoraLocalParaUtc(invalida, Dt(2024, 5, 6, 10)), 0) << invalida;
  EXPECT_EQ(FusoHorarioDoSistema(), "-03:00");
}

// The host's zone of a date is the offset in force on that date: a São Paulo date of the former
// summer time keeps -02:00 although today's offset is -03:00, in whichever zone the host runs.
TEST_F(DataHoraTest, HostZoneOfADateIsTheOffsetOfThatDate) {
  struct {
    const char* zona;
    TDateTime dataHora;
    const char* esperado;
  } casos[] = {
      {"America/Sao_Paulo", Dt(2012, 1, 6, 10), "-02:00"},  // summer time then
      {"America/Sao_Paulo", Dt(2012, 6, 6, 10), "-03:00"},
      {"America/Sao_Paulo", Dt(2024, 5, 6, 10), "-03:00"},
      {"UTC", Dt(2012, 1, 6, 10), "+00:00"},
      {"America/Manaus", Dt(2012, 1, 6, 10), "-04:00"},
      {"Europe/Lisbon", Dt(2012, 7, 6, 10), "+01:00"},
      {"Europe/Lisbon", Dt(2012, 1, 6, 10), "+00:00"},
  };
  for (const auto& c : casos) {
    setenv("TZ", c.zona, 1);
    tzset();
    EXPECT_EQ(FusoHorarioDoSistema(c.dataHora), c.esperado) << c.zona;
    EXPECT_EQ(TextoDoFusoHorario("SP", c.dataHora), c.esperado) << c.zona;
  }
}

TEST_F(DataHoraTest, ReadsIsoTexts) {
  struct {
    const char* texto;
    TDateTime esperado;
  } casos[] = {
      {"2024-01-05T07:08:09", Dt(2024, 1, 5, 7, 8, 9)},
      {"2024-01-05T07:08:09.123", Dt(2024, 1, 5, 7, 8, 9, 123)},
      {"2024-01-05T07:08:09.123-03:00", Dt(2024, 1, 5, 7, 8, 9, 123)},
      // The zone's hour is never read as milliseconds.
      {"2024-01-05T07:08:09-03:00", Dt(2024, 1, 5, 7, 8, 9)},
      {"2024-01-05T07:08:09+05:30", Dt(2024, 1, 5, 7, 8, 9)},
      {"2024-01-05T07:08:09.5Z", Dt(2024, 1, 5, 7, 8, 9, 500)},
      {"2024-01-05T07:08:09Z", Dt(2024, 1, 5, 7, 8, 9)},
      {"2024-01-05", Dt(2024, 1, 5)},
      {"2024-01-05T07:08", Dt(2024, 1, 5, 7, 8)},
  };
  for (const auto& c : casos) EXPECT_EQ(IsoParaDataHora(c.texto), c.esperado) << c.texto;
  for (const char* invalido : {"2024-13-05", "abcd-01-05", "2024-01", "", "2024-02-30T00:00:00"})
    EXPECT_THROW(IsoParaDataHora(invalido), rtl::EConvertError) << invalido;
}

TEST_F(DataHoraTest, ReadsMaskedAndCompactTexts) {
  EXPECT_EQ(TextoParaDataHora("31-12-2024 10:20", "DD/MM/YYYY hh:nn"), Dt(2024, 12, 31, 10, 20));
  EXPECT_EQ(TextoParaDataHora("0"), 0);
  EXPECT_EQ(TextoParaDataHora(""), 0);
  EXPECT_EQ(TextoParaDataHora("31/12/2024"), Dt(2024, 12, 31));
  EXPECT_EQ(TextoParaDataHora("31.12.2024 10:20:30"), Dt(2024, 12, 31, 10, 20, 30));
  EXPECT_EQ(TextoParaDataHora("2024-12-31", "YYYY-MM-DD"), Dt(2024, 12, 31));
  EXPECT_EQ(TextoParaDataHora("2024/12/31 10:20:30-03:00", "YYYY/MM/DD"), Dt(2024, 12, 31, 10, 20, 30));
  EXPECT_EQ(TextoParaDataHoraCompat("12/31/2024", "MM/DD/YYYY"), Dt(2024, 12, 31));
  EXPECT_THROW(TextoParaDataHora("31/02/2024"), rtl::EConvertError);
  EXPECT_THROW(TextoParaDataHora("ontem"), rtl::EConvertError);
  EXPECT_EQ(TextoParaDataHoraOuPadrao("ontem", "", 5), 5);
  EXPECT_EQ(TextoParaDataHoraOuPadrao("", "", 5), 5);
  EXPECT_EQ(TextoParaDataHoraOuPadrao("01/02/2024", "", 5), Dt(2024, 2, 1));

  struct {
    const char* texto;
    TDateTime esperado;
  } compactos[] = {
      {"20240131", Dt(2024, 1, 31)},       {"20240131102030", Dt(2024, 1, 31, 10, 20, 30)},
      {" 20240131 ", Dt(2024, 1, 31)},     {"2024013110", Dt(2024, 1, 31, 10)},
      {"20241301", 0},                     {"", 0},
      {"2024ab31", 0},                     {"20240131xx2030", Dt(2024, 1, 31, 0, 20, 30)},
  };
  for (const auto& c : compactos) EXPECT_EQ(TextoCompactoParaDataHora(c.texto), c.esperado) << c.texto;
}

TEST_F(DataHoraTest, ReadsFreeDates) {
  struct {
    const char* texto;
    const char* mascara;
    TDateTime esperado;
  } casos[] = {
      {"12/JAN/2024", "DD/MM/YYYY", Dt(2024, 1, 12)},
      {"12/dez/2024", "DD/MM/YYYY", Dt(2024, 12, 12)},
      {"05-OCT-2024", "DD/MM/YYYY", Dt(2024, 10, 5)},
      {"202401", "", Dt(2024, 1, 1)},
      {"20240131", "", Dt(2024, 1, 31)},
      {"2024-01-31T10:00:00Z", "", Dt(2024, 1, 31, 10)},
      {"2024-01-31T10:00:00.123-03:00", "", Dt(2024, 1, 31, 10)},
      {"2024-01-31t10:20:30z", "", Dt(2024, 1, 31, 10, 20, 30)},
      {"2024-1-5 08:15", "", Dt(2024, 1, 5, 8, 15)},
      {"2024/01", "", Dt(2024, 1, 1)},
      {"01/2024", "DD/MM/YYYY", Dt(2024, 1, 1)},
      {"5/1/24", "DD/MM/YYYY", Dt(2024, 1, 5)},
      {"0000/00/00", "", 0},
      {"", "", 0},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoLivreParaData(c.texto, c.mascara), c.esperado) << c.texto;
  EXPECT_THROW(TextoLivreParaData("aa/bb/cccc", "DD/MM/YYYY"), rtl::EConvertError);
  // A part with more digits than an integer holds is not a number, not a wrapped-around date.
  for (const char* longo : {"99999999999/01/2024", "2024/01/99999999999", "01/99999999999/2024"})
    EXPECT_THROW(TextoLivreParaData(longo, "DD/MM/YYYY"), rtl::EConvertError) << longo;
}

TEST_F(DataHoraTest, ShortDateChecks) {
  EXPECT_TRUE(DataDDMMAAValida("310124"));
  EXPECT_TRUE(DataDDMMAAValida("290224"));
  EXPECT_FALSE(DataDDMMAAValida("290223"));
  EXPECT_FALSE(DataDDMMAAValida("31012"));
  EXPECT_FALSE(DataDDMMAAValida("3101a4"));
  EXPECT_TRUE(DataMMAAValida("0224"));
  EXPECT_FALSE(DataMMAAValida("1324"));
  EXPECT_FALSE(DataMMAAValida("024"));
}

TEST(Estados, IbgeCodes) {
  EXPECT_EQ(CodigoParaSiglaUF(35), "SP");
  EXPECT_EQ(CodigoParaSiglaUF(53), "DF");
  EXPECT_EQ(CodigoParaSiglaUF(90), "DF");
  EXPECT_EQ(CodigoParaSiglaUF(91), "DF");
  EXPECT_EQ(CodigoParaSiglaUF(99), "");
  EXPECT_EQ(SiglaUFParaCodigo("SP"), 35);
  EXPECT_EQ(SiglaUFParaCodigo("sp"), 0);
  EXPECT_EQ(SiglaUFParaCodigo("AC"), 12);
  for (int codigo : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 41, 42, 43, 50,
                     51, 52, 53})
    EXPECT_EQ(SiglaUFParaCodigo(CodigoParaSiglaUF(codigo)), codigo) << codigo;
}

TEST(DiasUteis, CountAndMove) {
  const TDateTime sexta = EncodeDate(2024, 5, 10), sabado = EncodeDate(2024, 5, 11),
                  segunda = EncodeDate(2024, 5, 13);
  EXPECT_TRUE(EhDiaUtil(sexta));
  EXPECT_FALSE(EhDiaUtil(sabado));
  EXPECT_EQ(SomarDiasUteis(sexta, 1), segunda);
  EXPECT_EQ(SomarDiasUteis(sabado, 0), segunda);
  EXPECT_EQ(SomarDiasUteis(sexta, 0), sexta);
  EXPECT_EQ(SomarDiasUteis(segunda, -1), sexta);
  EXPECT_EQ(SomarDiasUteis(sexta, 6), EncodeDate(2024, 5, 20));
  EXPECT_EQ(SomarDiasUteis(sexta + 0.5, 1), segunda + 0.5);
  EXPECT_EQ(ProximoDiaUtil(sabado, -1), sexta);
  EXPECT_EQ(ProximoDiaUtil(sabado, 1), segunda);
  EXPECT_EQ(ProximoDiaUtil(sexta, -1), sexta);
  EXPECT_EQ(ContarDiasUteis(sexta, segunda), 1);
  EXPECT_EQ(ContarDiasUteis(sexta, sexta), 0);
  EXPECT_EQ(ContarDiasUteis(segunda, EncodeDate(2024, 5, 20)), 5);
  EXPECT_EQ(ContarDiasUteis(0, segunda), 0);
}

}  // namespace
}  // namespace orvo::foundation
