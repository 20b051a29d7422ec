// monitor/bal/comandos_balanca_test.cpp — the BAL and ETQ handlers on the monitor's own loop in a
// temporary program folder, with the removal of the temporary answer file injected.
#include "monitor/bal/comandos_balanca.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "foundation/base.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ScriptedSerialDevice;

class ComandosBalancaEtiqueta : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    monitor.VigiarPasta = false;
    comandos = RegistrarComandosBalancaEtiqueta(monitor);
  }
  void Iniciar(const std::string& geral) {
    orvo::testing::WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\n" + geral);
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
  }
  std::string Executar(const std::string& texto) {
    orvo::testing::WriteFileBytes(dir / "ENTNFE.TXT", texto);
    monitor.DoOrvoTimer();
    const fs::path saida = dir / "SAINFE.TXT";
    std::string resposta = fs::exists(saida) ? orvo::testing::ReadFileBytes(saida) : "(sem resposta)";
    fs::remove(saida);
    return resposta;
  }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  std::shared_ptr<TComandosBalancaEtiqueta> comandos;
};

// The temporary answer file is removed first, waiting up to a second; when it stays, the message
// leaves the handler: the scale is not asked and no label is sent. The label file is opened before
// that, so a missing one fails first.
TEST_F(ComandosBalancaEtiqueta, ArquivoTemporarioQueNaoSaiFalhaOComando) {
  ScriptedSerialDevice balanca;  // a scale that must not be asked
  ASSERT_FALSE(balanca.SlavePath().empty()) << balanca.Error();
  balanca.Start();
  Iniciar("PortaBalanca=" + balanca.SlavePath() + "\r\nImpressoraETQ=nenhuma\r\n");
  ASSERT_TRUE(monitor.Balanca && monitor.Balanca->Ativo()) << "the settings activate the scale";
  std::vector<std::pair<std::string, int>> pedidos;
  comandos->ApagarArquivoComEspera = [&pedidos](std::string_view arquivo, int limite) {
    pedidos.emplace_back(std::string(arquivo), limite);
    throw foundation::EOrvoException("Erro ao apagar: " + std::string(arquivo));
  };
  const std::string tmp = (dir / "SAINFE.tmp").string();
  for (const char* comando : {"BAL.LerPeso", "BAL.tara"}) {
    pedidos.clear();
    EXPECT_EQ(Executar(comando), "ERRO: Erro ao apagar: " + tmp + "\r\n") << comando;
    EXPECT_EQ(pedidos, (std::vector<std::pair<std::string, int>>{{tmp, 1000}})) << comando;
  }
  pedidos.clear();
  const std::string sem_etiqueta = Executar("ETQ.imprime");
  EXPECT_TRUE(sem_etiqueta.starts_with("ERRO: Erro de E/S ao abrir ")) << sem_etiqueta;
  EXPECT_TRUE(pedidos.empty());
  orvo::testing::WriteFileBytes(dir / "ETIQUETA.TXT", "L");
  EXPECT_EQ(Executar("ETQ.imprime"), "ERRO: Erro ao apagar: " + tmp + "\r\n");
  EXPECT_EQ(pedidos, (std::vector<std::pair<std::string, int>>{{tmp, 1000}}));
  EXPECT_EQ(balanca.Finish(100), "") << balanca.Transcript();
  EXPECT_EQ(balanca.Transcript(), "") << "the scale was asked";
}

}  // namespace
}  // namespace orvo::monitor
