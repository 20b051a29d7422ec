// How a command handler joins the shell: its part reached by the configuration load, the
// certificate page, the start-up and the contingency resend, and the loaders of its document
// kinds reached by a document parameter.
#include "monitor/core/parte_monitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "monitor/core/carregar_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::WriteFileBytes;

// A part that records every hook that reached it.
class TParteGravada : public TParteMonitor {
 public:
  explicit TParteGravada(std::vector<std::string>& registro) : FRegistro(registro) {}
  void AplicarConfiguracao(TEtapaConfiguracao etapa, const orvo::rtl::TMemIniFile& ini) override {
    const char* nomes[] = {"Geral", "WebService", "Logos", "DANFE", "Margens",
                           "Arquivos", "Certificado", "Schemas", "Impressoras"};
    // The part reads the file being loaded at any step.
    FRegistro.push_back(std::string(nomes[static_cast<int>(etapa)]) +
                        (etapa == TEtapaConfiguracao::Logos ? ":" + ini.ReadString("DANFE", "Logo", "") : ""));
  }
  void AplicarEscolhaBiblioteca(TEscolhaBiblioteca escolha) override {
    FRegistro.push_back("Biblioteca" + std::to_string(static_cast<int>(escolha)));
  }
  void NumeroSerieAlterado() override { FRegistro.push_back("NumeroSerie"); }
  void IniciarMonitoramento() override {
    FRegistro.push_back("Iniciar");
    if (!FalhaAoIniciar.empty()) throw std::runtime_error(FalhaAoIniciar);
  }
  void Finalizar() override { FRegistro.push_back("Finalizar"); }
  bool AguardarContingencia() override { return Aguardar; }
  bool ReenviarContingencia() override {
    FRegistro.push_back("Reenviar");
    if (!FalhaAoReenviar.empty()) throw std::runtime_error(FalhaAoReenviar);
    return true;
  }

  std::string FalhaAoIniciar, FalhaAoReenviar;
  bool Aguardar = false;

 private:
  std::vector<std::string>& FRegistro;
};

class ParteMonitorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0); });
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[DANFE]\r\nLogo=logo.png\r\n");
    monitor.VigiarPasta = false;
    auto nova = std::make_unique<TParteGravada>(registro);
    parte = nova.get();
    monitor.AdicionarParte(std::move(nova));
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }
  void Iniciar() {
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
  }

  orvo::testing::TempDir dir;
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
  std::vector<std::string> registro;  // outlives the window, whose destruction the part records
  TfrmOrvoNfeMonitor monitor{loop};
  TParteGravada* parte = nullptr;
};

// The load reaches the part at each step in its order, each library choice before the next
// one, and the start-up after the load; the window's destruction stops the part.
TEST_F(ParteMonitorFixture, ConfigurationLoadAndStartUpReachThePartInOrder) {
  Iniciar();
  EXPECT_EQ(registro, (std::vector<std::string>{"Geral", "WebService", "Logos:logo.png", "DANFE", "Margens",
                                                "Arquivos", "Certificado", "Schemas", "Biblioteca0", "Biblioteca1",
                                                "Biblioteca2", "Biblioteca3", "Impressoras", "Iniciar"}));
  EXPECT_EQ(monitor.Parte<TParteGravada>(), parte);

  registro.clear();
  monitor.edtNumSerieChange();
  monitor.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLHttpLib);
  monitor.FormDestroy();
  EXPECT_EQ(registro, (std::vector<std::string>{"NumeroSerie", "Biblioteca3", "Finalizar"}));
}

// A part that fails to start is reported with the other start-up errors; the shell starts.
TEST_F(ParteMonitorFixture, PartThatFailsToStartDoesNotStopTheShell) {
  parte->FalhaAoIniciar = "Arquivo fiscal indisponível";
  monitor.FormCreate();
  EXPECT_EQ(ExceptionMessage([&] { monitor.DoOrvoTimer(); }), "\r\nArquivo fiscal indisponível");
  EXPECT_TRUE(monitor.Timer1Ativo());
}

// The resend timer waits while a part says the queue must wait, then runs one pass of every
// part and stays off; a failing pass is reported.
TEST_F(ParteMonitorFixture, ContingencyResendWaitsThenRunsOnePass) {
  Iniciar();
  registro.clear();
  parte->Aguardar = true;
  monitor.tContingenciaTimer();
  EXPECT_TRUE(monitor.tContingenciaAtivo());
  EXPECT_TRUE(registro.empty());

  parte->Aguardar = false;
  parte->FalhaAoReenviar = "Serviço paralisado";
  monitor.tContingenciaTimer();
  EXPECT_FALSE(monitor.tContingenciaAtivo());
  EXPECT_EQ(registro, std::vector<std::string>{"Reenviar"});
  EXPECT_EQ(monitor.StatusBar1(), "Exception");
  EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1], "Serviço paralisado");
}

// A document parameter reaches the loader its family registered: XML text, a file (whose path
// is kept), a missing file; a kind nobody registered, and the GNRe, which has no loader.
TEST_F(ParteMonitorFixture, DocumentParameterReachesTheRegisteredLoader) {
  std::vector<std::string> carregados;
  monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeCTe,
                                 {[&](const std::string& xml) { return carregados.push_back("texto " + xml), true; },
                                  [&](const std::string& arquivo) {
                                    return carregados.push_back("arquivo " + fs::path(arquivo).filename().string()),
                                           true;
                                  },
                                  [&] { return static_cast<int>(carregados.size()); }});
  WriteFileBytes(dir / "a-cte.xml", "<cte/>");
  std::string caminho;
  monitor.CarregarDFe("<cte/>", caminho, TDFeCarregar::tDFeCTe);
  EXPECT_EQ(caminho, "");
  monitor.CarregarDFe((dir / "a-cte.xml").string(), caminho, TDFeCarregar::tDFeCTe);
  EXPECT_EQ(caminho, (dir / "a-cte.xml").string());
  EXPECT_EQ(carregados, (std::vector<std::string>{"texto <cte/>", "arquivo a-cte.xml"}));
  EXPECT_EQ(ExceptionMessage([&] { monitor.CarregarDFe("b-cte.xml", caminho, TDFeCarregar::tDFeCTe); }),
            "Arquivo do CTe b-cte.xml não encontrado.");
  EXPECT_EQ(ExceptionMessage([&] { monitor.CarregarDFe("<nfe/>", caminho, TDFeCarregar::tDFeNFe); }),
            "Carregamento de NFe não disponível");
  EXPECT_EQ(ExceptionMessage([&] { monitor.RegistrarCarregadorDFe(TDFeCarregar::tDFeGNRe, {}); }),
            "Tipo de documento sem carregador a registrar");
}

}  // namespace
}  // namespace orvo::monitor
