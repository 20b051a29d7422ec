// The monitor's local database in a temporary program folder, inspected with the sqlite3
// program, and its contingency queue.
#include "monitor/core/banco_dados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "monitor/core/banco_dados_test_support.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::monitor::testing;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// A new program folder has nothing queued: the start makes no database (and writes nothing to
// disk for one); the first command that needs it makes the folder, the file and the tables.
TEST_F(BancoFixture, FirstNeedCreatesTheDatabaseAndLaterStartsChangeNothing) {
  ASSERT_FALSE(fs::exists(dir / "DB"));
  {
    TfrmOrvoNfeMonitor monitor{loop};
    Iniciar(monitor);
    EXPECT_FALSE(monitor.ConexaoDB.Conectado());
    EXPECT_FALSE(fs::exists(dir / "DB"));
    EXPECT_FALSE(monitor.tContingenciaAtivo());
    monitor.AbrirBD();
    ASSERT_TRUE(monitor.ConexaoDB.Conectado());
    // Every change reaches the disk before its statement returns (2 = FULL).
    EXPECT_EQ(orvo::rtl::VarToStr(monitor.ConexaoDB.Consultar("PRAGMA synchronous")[0][0]), "2");
  }
  ASSERT_TRUE(fs::is_regular_file(Banco()));
  EXPECT_EQ(Sql("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), "log\nnfe\nnfe_contingencia");
  EXPECT_EQ(Sql(".schema nfe_contingencia"), kEsquemaContingencia);

  // The statements of the NF-e handler's in-flight rows and of the monthly archive run
  // against the tables as they were created (column names in either letter case).
  Sql("INSERT INTO nfe (DEST_CNPJ, SERIE, NNF, MOD, CHNFE, REFER) VALUES ('11222333000181', 1, 321, 55, "
      "'35250311222333000181550010000003211246813579', 'ENVIO')");
  Sql("INSERT INTO \"main\".\"nfe\" (\"Refer\", \"cUF\", \"natOp\", \"indPag\", \"mod\", \"serie\", \"nNF\", "
      "\"dEmi\", \"tpNF\", \"tpEmis\", \"dest_cnpj\", \"dest_nome\", \"dest_cid\", \"dest_uf\", \"vBC\", \"vICMS\", "
      "\"vST\", \"vIPI\", \"vPIS\", \"vCOFINS\", \"vProd\", \"vDesc\", \"vNF\", \"chNfe\", \"caminho_arquivo\", "
      "\"cStatus\", \"xStatus\", \"caminho_cancelado\") VALUES ('03/2024', 35, 'VENDA', 0, 55, 1, 322, "
      "'05/03/2024', 1, 1, '11222333000181', 'CLIENTE', 'SAO PAULO', 'SP', 20, 3.6, 0, 0, 0.33, 1.52, 20, 0, "
      "20.5, 'chave', '/nfs/chave-nfe.xml', '1', 'Autorizado', '')");
  Sql("INSERT INTO \"main\".\"log\" (\"mesano\", \"transacao\", \"datahora\", \"descricao\", \"status\") "
      "VALUES ('03/2024', 'NFP', '05/03/2024 14:07:09', 'Enviado', 'SUCESSO')");
  EXPECT_EQ(Sql("SELECT CHNFE FROM nfe WHERE refer = 'ENVIO' AND mod = '55' AND serie = '1' AND nNF = '321'"),
            "35250311222333000181550010000003211246813579");
  EXPECT_EQ(Sql("SELECT SUM(CASE WHEN cStatus = 1 THEN CAST(vNF AS FLOAT) ELSE 0 END) FROM nfe "
                "WHERE Refer = '03/2024' AND mod = 55"),
            "20.5");
  EXPECT_EQ(Sql("select id,  CAST(mesano as VARCHAR(6)), CAST(datahora as VARCHAR(30)), CAST(descricao as "
                "VARCHAR(255)), CAST(status as VARCHAR(20)) from log order by datahora desc"),
            "1|03/2024|05/03/2024 14:07:09|Enviado|SUCESSO");

  const std::string antes = Sql(".dump");
  {
    TfrmOrvoNfeMonitor monitor{loop};
    Iniciar(monitor);
    // A database there is opened by the start, which looks at its contingency queue.
    EXPECT_TRUE(monitor.ConexaoDB.Conectado());
  }
  EXPECT_EQ(Sql(".dump"), antes);
}

TEST_F(BancoFixture, ExistingDatabaseKeepsItsRowsAndGainsTheContingencyTable) {
  fs::create_directories(dir / "DB");
  Sql("CREATE TABLE nfe (REFER TEXT, CHNFE TEXT); INSERT INTO nfe VALUES ('ENVIO', 'antiga');"
      "CREATE TABLE log (id INTEGER PRIMARY KEY, mesano TEXT); INSERT INTO log (mesano) VALUES ('02/2024');");
  TfrmOrvoNfeMonitor monitor{loop};
  Iniciar(monitor);
  EXPECT_EQ(Sql("SELECT REFER || '|' || CHNFE FROM nfe"), "ENVIO|antiga");
  EXPECT_EQ(Sql("SELECT mesano FROM log"), "02/2024");
  EXPECT_EQ(Sql(".schema nfe_contingencia"), kEsquemaContingencia);
}

// The database cannot be made (a file stands where its folder should be) or stands behind a
// link planted in the program folder: the monitor starts all the same and says why, and the
// link's target is never touched.
TEST_F(BancoFixture, DatabaseThatCannotBeOpenedDoesNotStopTheStart) {
  TempDir fora;
  const fs::path alvo = fora / "alvo.db";
  const std::vector<std::function<void()>> preparos = {
      [&] { WriteFileBytes(dir / "DB", ""); },
      [&] {
        fs::create_directories(dir / "DB");
        WriteFileBytes(alvo, "");
        fs::create_symlink(alvo, dir / "DB" / "Vestrel.db");
      },
  };
  for (size_t caso = 0; caso < preparos.size(); ++caso) {
    fs::remove_all(dir / "DB");
    preparos[caso]();
    TfrmOrvoNfeMonitor monitor{loop};
    std::vector<std::string> painel;
    monitor.OnPainel = [&painel](const std::string& linha) { painel.push_back(linha); };
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    const std::string erro = "Erro ao abrir o banco de dados " + Banco() + ": unable to open database file";
    EXPECT_EQ(painel, std::vector<std::string>{erro}) << caso;
    // The start-up's steps all run; the one that needed the database raises its error at the
    // end, for the main loop to report.
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { monitor.DoOrvoTimer(); }), "\r\n" + erro) << caso;
    EXPECT_FALSE(monitor.ConexaoDB.Conectado()) << caso;
    EXPECT_TRUE(monitor.Timer1Ativo()) << caso;
  }
  EXPECT_EQ(fs::file_size(alvo), 0u);
}

// Documents an earlier run left queued are resent after the next start; a queue holding
// only sent documents leaves the timer off.
TEST_F(BancoFixture, StartEnablesTheResendOnlyWithPendingDocuments) {
  struct {
    const char* enviada;
    bool ativo;
  } casos[] = {{"N", true}, {"S", false}};
  for (const auto& c : casos) {
    fs::remove_all(dir / "DB");
    fs::create_directories(dir / "DB");
    Sql(std::string(kEsquemaContingencia) + "INSERT INTO nfe_contingencia VALUES ('chave', '05/03/2024', " +
        "'14:07:09', '/nfs/chave-nfe.xml', '" + c.enviada + "');");
    TfrmOrvoNfeMonitor monitor{loop};
    Iniciar(monitor);
    EXPECT_EQ(monitor.tContingenciaAtivo(), c.ativo) << c.enviada;
  }
}

}  // namespace
}  // namespace orvo::monitor
