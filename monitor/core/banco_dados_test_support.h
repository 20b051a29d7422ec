// monitor/core/banco_dados_test_support.h — what the tests of the local database share: a
// program folder, the shell over it with a pinned clock, and the sqlite3 program over its
// database.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::testing {

namespace fs = std::filesystem;
using orvo::testing::CommandOutput;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The creation statement of the contingency table as the database must keep it.
inline const char* kEsquemaContingencia =
    "CREATE TABLE IF NOT EXISTS \"nfe_contingencia\" (\t\"CH_NFE\"\tTEXT,\t\"DATA\"\tTEXT,\t\"HORA\"\tTEXT,"
    "\t\"XML\"\tTEXT,\t\"ENVIADA\"\tTEXT,\tPRIMARY KEY(\"CH_NFE\"));";

inline std::string Trecho(const std::string& texto, const char* expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

// A program folder, the shell over it with a pinned clock, and the sqlite3 program over its
// database.
class BancoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0); });
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  void Iniciar(TfrmOrvoNfeMonitor& monitor) {
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
  }
  std::string Banco() const { return (dir / "DB" / "Vestrel.db").string(); }
  // The sqlite3 program's output for commands or statements on the database (given on its
  // standard input, so the text needs no quoting).
  std::string Sql(const std::string& comando) const {
    WriteFileBytes(aux / "comando.sql", comando + "\n");
    return CommandOutput("sqlite3 -batch '" + Banco() + "' < '" + (aux / "comando.sql").string() + "'");
  }
  std::string Enviadas() const { return Sql("SELECT CH_NFE || ':' || ENVIADA FROM nfe_contingencia ORDER BY rowid"); }

  TempDir dir, aux;
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
};

}  // namespace orvo::monitor::testing
