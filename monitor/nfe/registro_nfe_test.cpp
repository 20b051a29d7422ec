// The in-flight register and the contingency store against the monitor's real database file
// in a temporary program folder.
#include "monitor/nfe/registro_nfe.h"

#include <gtest/gtest.h>

#include <string>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/descargas_pendentes.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

class RegistroFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0); });
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  std::string Linhas(const std::string& sql) {
    std::string texto;
    for (const TLinhaBD& linha : monitor.AbrirBD().Consultar(sql)) {
      for (size_t i = 0; i < linha.size(); ++i) texto += (i ? "|" : "") + orvo::rtl::VarToStr(linha[i]);
      texto += "\n";
    }
    monitor.ConexaoDB.Fechar();
    return texto;
  }

  TempDir dir;
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

const char* kId1 = "NFe35240311222333000181650020000005011000000011";
const char* kId2 = "NFe35240311222333000181650020000005011000000029";

// Two attempts of one number: the query finds one of them, the deletion by key leaves the
// other, the deletion by number leaves none; other numbers, series, models and issuers are
// never touched. A series holding a quote is only ever a value.
TEST_F(RegistroFixture, AttemptsOfOneNumberAreFoundAndDeletedByNumberOrByKey) {
  const struct {
    const char* cnpj;
    const char* serie;
  } casos[] = {{"11222333000181", "2"}, {"11222333000181", "2' OR '1'='1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.serie);
    RegistrarNFeEmEnvio(monitor, c.cnpj, c.serie, 501, 65, kId1);
    RegistrarNFeEmEnvio(monitor, c.cnpj, c.serie, 501, 65, kId2);
    RegistrarNFeEmEnvio(monitor, c.cnpj, c.serie, 502, 65, "NFeOutroNumero");
    RegistrarNFeEmEnvio(monitor, c.cnpj, c.serie, 501, 55, "NFeOutroModelo");
    RegistrarNFeEmEnvio(monitor, c.cnpj, "9", 501, 65, "NFeOutraSerie");
    RegistrarNFeEmEnvio(monitor, "99999999000191", c.serie, 501, 65, "NFeOutroEmitente");
    EXPECT_TRUE(monitor.ConexaoDB.Conectado()) << "kept for the next command";

    const std::string achada = ConsultarChaveEmEnvio(monitor, c.cnpj, c.serie, 501, 65);
    EXPECT_TRUE(achada == kId1 || achada == kId2) << achada;
    ExcluirNFeEmEnvioPorChave(monitor, c.cnpj, c.serie, 501, kId1, 65);
    EXPECT_EQ(ConsultarChaveEmEnvio(monitor, c.cnpj, c.serie, 501, 65), kId2);
    ExcluirNFeEmEnvio(monitor, c.cnpj, c.serie, 501, 65);
    EXPECT_EQ(ConsultarChaveEmEnvio(monitor, c.cnpj, c.serie, 501, 65), "");
    EXPECT_TRUE(monitor.ConexaoDB.Conectado());

    // The series is stored as the text it is (a number where it is one, as the archive's rows
    // hold it), and the other rows stay.
    EXPECT_EQ(Linhas("SELECT DEST_CNPJ, SERIE, NNF, MOD, CHNFE, REFER FROM NFE ORDER BY rowid"),
              std::string(c.cnpj) + "|" + c.serie + "|502|65|NFeOutroNumero|ENVIO\n" + c.cnpj + "|" + c.serie +
                  "|501|55|NFeOutroModelo|ENVIO\n" + c.cnpj + "|9|501|65|NFeOutraSerie|ENVIO\n99999999000191|" +
                  c.serie + "|501|65|NFeOutroEmitente|ENVIO\n");
    monitor.AbrirBD().Executar("DELETE FROM NFE");
    monitor.ConexaoDB.Fechar();
  }
}

// A document recorded in contingency: today's date and time, the path its XML file has when
// working files are saved (empty otherwise), not yet sent. Recording the same key again keeps
// the first row and raises nothing: the document was already sent.
TEST_F(RegistroFixture, ContingencyRecordKeepsTheFirstRowOfAKey) {
  const std::string chave = "35240311222333000181650020000005011000000011";
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      monitor.AbrirBD().Executar("DELETE FROM NFE_CONTINGENCIA");
      ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar = true;
      GravarNFeContingencia(monitor, chave);
      ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar = false;
      GravarNFeContingencia(monitor, chave);
      GravarNFeContingencia(monitor, "35240311222333000181650020000005021000000027");
      EXPECT_TRUE(monitor.ConexaoDB.Conectado());
      EXPECT_EQ(Linhas("SELECT * FROM NFE_CONTINGENCIA ORDER BY rowid"),
                chave + "|05/03/2024|14:07:09|" + PastaDoPrograma() + "NFs/202403/NFe/" + chave +
                    "-nfe.xml|N\n35240311222333000181650020000005021000000027|05/03/2024|14:07:09||N\n")
          << zona;
      EXPECT_NE(monitor.mResp.IndexOf("NF-e " + chave + " já está na fila de contingência; registro mantido."), -1);
    });
  }
}

// Without a database the operations raise the database's error and leave no connection open.
TEST_F(RegistroFixture, DatabaseThatCannotBeOpenedRaises) {
  WriteFileBytes(dir / "DB", "");
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { RegistrarNFeEmEnvio(monitor, "1", "1", 1, 55, "NFe1"); }), "");
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { ConsultarChaveEmEnvio(monitor, "1", "1", 1, 55); }), "");
  EXPECT_FALSE(monitor.ConexaoDB.Conectado());
}

// Inside a command the in-flight record's commit waits in the command's flushes (which come
// before the document leaves): the database's log is among them and reaches the disk there;
// outside a command the commit is flushed on its own.
TEST_F(RegistroFixture, TheInFlightRecordReachesTheDiskWithTheCommandsFlush) {
  const std::string log = dir.path().string() + "/" + std::string(kArquivoBD) + "-wal";
  {
    orvo::rtl::TDescargasPendentes descargas;
    RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 501, 65, kId1);
    EXPECT_TRUE(descargas.Pendente(log));
    EXPECT_EQ(descargas.Descarregar(), "");
  }
  RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 502, 65, kId2);
  EXPECT_EQ(Linhas("SELECT NNF FROM NFE ORDER BY NNF"), "501\n502\n");
}

// The connection stays open between commands; a database file removed or put back from a copy
// meanwhile is opened again, so a document recorded in flight lands in the file that is there
// (never in one nobody can read any more).
TEST_F(RegistroFixture, ARemovedOrReplacedDatabaseIsOpenedAgainBeforeTheNextRow) {
  const std::string banco = dir.path().string() + "/" + std::string(kArquivoBD);
  RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 501, 65, kId1);
  ASSERT_TRUE(monitor.ConexaoDB.Conectado()) << "kept for the next command";
  for (const char* arquivo : {"", "-wal", "-shm"}) std::filesystem::remove(banco + arquivo);
  RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 502, 65, kId2);
  EXPECT_EQ(Linhas("SELECT NNF FROM NFE ORDER BY NNF"), "502\n");
  // Moved away while open (a backup taken by moving the files): the next row makes a new file.
  RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 503, 65, kId1);
  for (const char* arquivo : {"", "-wal", "-shm"}) std::filesystem::rename(banco + arquivo, banco + ".copia" + arquivo);
  RegistrarNFeEmEnvio(monitor, "11222333000181", "2", 504, 65, kId2);
  EXPECT_EQ(Linhas("SELECT NNF FROM NFE ORDER BY NNF"), "504\n");
}

}  // namespace
}  // namespace orvo::monitor
