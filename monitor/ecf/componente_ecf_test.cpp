// monitor/ecf/componente_ecf_test.cpp — the window's fiscal printer: its port map, the
// configuration choosing the test driver's model and a mapped port on a pseudo-terminal, and the
// virtual printer keeping its fiscal memory in the program folder.
#include "monitor/ecf/componente_ecf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <typeinfo>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/ecf_test_support.h"
#include "ecf/escecf/escecf_test_support.h"
#include "ecf/nomes_modelos_ecf.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"
#include "tools/pasta/pasta_do_programa.h"

namespace orvo::monitor {
namespace {

using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

TEST(MapaPortasECF, OnlyComAndLptNamesMappedToDevicePathsAreTaken) {
  const auto mapa = LerMapaPortasECF(
      " com1 = /dev/pts/7 ;LPT2=/dev/usb/lp1;COM0=/dev/ttyS0;TCP=/dev/x;COM3=/home/user/arquivo;COM4=/dev/../etc/passwd;"
      "COM5;COM12=/dev/ttyUSB0");
  const std::map<std::string, std::string> esperado = {
      {"COM1", "/dev/pts/7"}, {"LPT2", "/dev/usb/lp1"}, {"COM12", "/dev/ttyUSB0"}};
  EXPECT_EQ(mapa, esperado);
}

// A pair of the map that is left out and a mapped device that does not exist are told when the
// printer is installed, so that the port's absence from the choice is explained.
TEST(MapaPortasECF, APairLeftOutAndAMissingDeviceAreTold) {
  std::vector<std::string> recusados;
  LerMapaPortasECF("COM1=/dev/pts/7;TCP=/dev/x; ;COM5", &recusados);
  EXPECT_EQ(recusados, (std::vector<std::string>{"TCP=/dev/x", "COM5"}));

  // Told once, by the first load of the settings (again only when a load changes the map); a map
  // of pairs all left out is told too.
  TempDir pasta;
  DefinirPastaDoPrograma(pasta.path().string());
  const auto avisos_da_partida = [&pasta](const std::string& mapa, int cargas) {
    orvo::testing::WriteFileBytes(pasta / tools::kArquivoDeConfiguracao,
                                  tools::ConfiguracaoInicial() + "[ECF]\r\nMapaPortas=" + mapa + "\r\n");
    TEventLoop laco;
    TfrmOrvoNfeMonitor monitor{laco};
    std::vector<std::string> painel;
    monitor.OnPainel = [&](const std::string& linha) {
      if (linha.find("MapaPortas") != std::string::npos) painel.push_back(linha);
    };
    RegistrarComponenteECF(monitor);
    EXPECT_TRUE(painel.empty());
    monitor.OrvoNFeMonitorINI = (pasta / tools::kArquivoDeConfiguracao).string();
    for (int i = 0; i < cargas; ++i) monitor.LerIni();
    return painel;
  };
  const std::string ignorado = "[ECF] MapaPortas: \"LPT9=/home/x\" ignorado (use COMn=/dev/... ou LPTn=/dev/...)";
  EXPECT_EQ(avisos_da_partida("COM2=/dev/nao-existe-porta-ecf;LPT9=/home/x", 2),
            (std::vector<std::string>{ignorado,
                                      "[ECF] MapaPortas: a porta COM2 está mapeada para /dev/nao-existe-porta-ecf, que "
                                      "não existe; ela não aparece entre as portas"}));
  EXPECT_EQ(avisos_da_partida("LPT9=/home/x", 2), (std::vector<std::string>{ignorado}));
}

// The window with its configuration file in a new program folder, the fiscal printer installed.
class MonitorComECF {
 public:
  // `feita_na_partida`: the printer made as it is installed, as a start once made it.
  explicit MonitorComECF(const std::string& secao_ecf, bool feita_na_partida = false) {
    ecf::testing::RegistrarDriverECFTeste();
    DefinirPastaDoPrograma(FPasta.path().string());
    // The settings a new program folder gets (as `make run` makes it), with the printer's section.
    orvo::testing::WriteFileBytes(FPasta / tools::kArquivoDeConfiguracao,
                                  tools::ConfiguracaoInicial() + "[ECF]\r\n" + secao_ecf);
    RegistrarComponenteECF(FMonitor);
    if (feita_na_partida) FMonitor.OrvoECF1->Construir();
    // (the search for serial ports recorded as it runs)
    FMonitor.AcharPortasSeriais = [this, achar = FMonitor.AcharPortasSeriais] {
      FPortasProcuradas = true;
      return achar();
    };
    FMonitor.FormCreate();
    FMonitor.DoOrvoTimer();  // the first tick completes the start-up (the configuration is loaded)
  }
  ~MonitorComECF() { FMonitor.FormClose(); }
  TfrmOrvoNfeMonitor& Monitor() { return FMonitor; }
  std::filesystem::path Pasta() const { return FPasta.path(); }
  bool PortasProcuradas() const { return FPortasProcuradas; }

 private:
  TempDir FPasta;
  TEventLoop FLaco;
  TfrmOrvoNfeMonitor FMonitor{FLaco};
  bool FPortasProcuradas = false;
};

TEST(ComponenteECFMonitor, TheConfiguredModelAndMappedPortReachTheStandInPrinter) {
  ScriptedSerialDevice impressora;
  ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
  impressora.Responder(ecf::testing::ImpressoraTeste()).Start();
  MonitorComECF janela("Modelo=" + std::to_string(ecf::testing::kModeloECFTeste) + "\r\nPorta=0\r\nTimeout=2\r\n" +
                       "MapaPortas=COM1=" + impressora.SlavePath() + "\r\n");
  TfrmOrvoNfeMonitor& monitor = janela.Monitor();
  EXPECT_TRUE(janela.PortasProcuradas());
  EXPECT_EQ(monitor.Controles.cbxPortaTexto, "COM1");
  ASSERT_FALSE(monitor.PortasSeriais().empty());
  EXPECT_EQ(monitor.PortasSeriais()[0], "COM1");
  ASSERT_TRUE(monitor.OrvoECF1);
  IECF& ecf = *monitor.OrvoECF1;
  ecf.Ativar();
  EXPECT_TRUE(ecf.Ativo());
  EXPECT_EQ(ecf.Estado(), TOrvoECFEstado::estLivre);
  EXPECT_EQ(ecf.Subtotal(), 0);
  auto& componente = static_cast<TComponenteECF&>(ecf).ECF();
  EXPECT_EQ(componente.Porta(), "COM1");
  EXPECT_EQ(componente.TimeOut(), 2);
  EXPECT_NE(impressora.Transcript().find("-> 49 44 0A"), std::string::npos) << impressora.Transcript();
  componente.Desativar();
  impressora.Finish();
}

// Two stand-in printers on the test driver's model; the window starts with COM1 mapped to the
// first, and MapearPara writes the settings file mapping it to another.
class DuasImpressorasMapeadas : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& impressora : impressoras) {
      ASSERT_FALSE(impressora.SlavePath().empty()) << impressora.Error();
      impressora.Responder(ecf::testing::ImpressoraTeste()).Start();
    }
    janela = std::make_unique<MonitorComECF>(Secao(0));
  }
  void TearDown() override {
    for (auto& impressora : impressoras) impressora.Finish();
  }
  std::string Secao(int i) const {
    return "Modelo=" + std::to_string(ecf::testing::kModeloECFTeste) + "\r\nPorta=0\r\nTimeout=2\r\nMapaPortas=COM1=" +
           impressoras[i].SlavePath() + "\r\n";
  }
  void MapearPara(int i) const {
    orvo::testing::WriteFileBytes(janela->Pasta() / tools::kArquivoDeConfiguracao,
                                  tools::ConfiguracaoInicial() + "[ECF]\r\n" + Secao(i));
  }
  bool AbriuEm(int i) const { return impressoras[i].Transcript().find("-> 49 44 0A") != std::string::npos; }
  TfrmOrvoNfeMonitor& Monitor() { return janela->Monitor(); }
  TComponenteECF& Componente() { return static_cast<TComponenteECF&>(*Monitor().OrvoECF1); }

  ScriptedSerialDevice impressoras[2];
  std::unique_ptr<MonitorComECF> janela;
};

// A printer left open (a failed action leaves it so) on a path its port no longer stands for
// after a load of the settings is closed by that load; a map given while a device action works
// the printer is taken at its next opening, which closes it first. No frame goes to the old path.
TEST_F(DuasImpressorasMapeadas, APrinterOpenOnAPathTheNewMapNoLongerNamesIsOpenedOnTheNewOne) {
  TfrmOrvoNfeMonitor& monitor = Monitor();
  TComponenteECF& componente = Componente();
  componente.Ativar();
  ASSERT_TRUE(componente.Ativo());
  ASSERT_TRUE(AbriuEm(0));

  // The same map read again leaves the open printer as it is.
  monitor.LerIni();
  EXPECT_TRUE(componente.Ativo());

  MapearPara(1);
  monitor.LerIni();
  EXPECT_FALSE(componente.Ativo());
  const size_t tamanho_antigo = impressoras[0].Transcript().size();
  componente.Ativar();
  EXPECT_TRUE(AbriuEm(1)) << impressoras[1].Transcript();

  // Given while a device action works it: the open printer is not touched, the next opening moves it.
  componente.SetMapaPortas({{"COM1", impressoras[0].SlavePath()}}, false);
  EXPECT_TRUE(componente.Ativo());
  EXPECT_EQ(componente.ECF().Device().MapaPortas.at("COM1"), impressoras[1].SlavePath());
  componente.Ativar();
  EXPECT_TRUE(componente.Ativo());
  EXPECT_EQ(componente.ECF().Device().MapaPortas.at("COM1"), impressoras[0].SlavePath());
  EXPECT_GT(impressoras[0].Transcript().size(), tamanho_antigo);
  componente.ECF().Desativar();
}

// A map read while a device action works the printer (the console's actions let commands run
// meanwhile) leaves the action the printer it opened; the moment the action is over, before the
// loop serves anything else, a printer it left open on the old path is closed, so the next use
// (a card-payment receipt opens the printer only when it is closed) goes to the new path.
TEST_F(DuasImpressorasMapeadas, AMapReadWhileADeviceActionRunsIsTakenWhenTheActionEnds) {
  TfrmOrvoNfeMonitor& monitor = Monitor();
  TComponenteECF& componente = Componente();
  TEventLoop& laco = monitor.Loop();
  std::atomic<bool> lido{false};
  bool aberta_durante = false, aberta_depois = true;
  std::string mapa_durante, mapa_depois;
  size_t antigo_depois = 0;
  laco.Post([&] {
    monitor.EsperaDispositivo.Executar(laco, [&] {
      componente.Ativar();
      laco.Post([&] {
        MapearPara(1);
        monitor.LerIni();
        lido = true;
      });
      while (!lido) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      aberta_durante = componente.Ativo();
      mapa_durante = componente.ECF().Device().MapaPortas.at("COM1");
      // Ends leaving the printer open, as a failed action does.
    });
    aberta_depois = componente.Ativo();
    mapa_depois = componente.ECF().Device().MapaPortas.at("COM1");
    antigo_depois = impressoras[0].Transcript().size();
    if (!componente.Ativo()) componente.Ativar();
    componente.Subtotal();
    laco.Terminate();
  });
  const auto fim = laco.AddTimer([&] { laco.Terminate(); });
  laco.ArmTimer(fim, std::chrono::milliseconds(3000));
  laco.Run();
  ASSERT_TRUE(lido);
  EXPECT_TRUE(aberta_durante);
  EXPECT_EQ(mapa_durante, impressoras[0].SlavePath());
  EXPECT_FALSE(aberta_depois) << "left open on the old path";
  EXPECT_EQ(mapa_depois, impressoras[1].SlavePath());
  EXPECT_TRUE(AbriuEm(1)) << impressoras[1].Transcript();
  EXPECT_EQ(impressoras[0].Transcript().size(), antigo_depois) << impressoras[0].Transcript();
  componente.ECF().Desativar();
}

// The Bematech library's settings of section ECF reach the Bematech driver the model chooses: its
// file, its two keys and the shop's data; they come back when the model is chosen again, and a
// save writes the keys scrambled, never as typed.
TEST(ComponenteECFMonitor, TheBematechLibrarySettingsReachItsDriverAndTheKeysAreScrambledOnSave) {
  const std::string k1(256, 'A'), k2(256, 'b');
  MonitorComECF janela("Modelo=" + std::to_string(static_cast<int>(ecf::ecfBematech)) +
                       "\r\nPorta=-1\r\nTimeout=2\r\nArquivoBemafi32=/opt/bematech/libbemafi32.so\r\nChaveK1=" + k1 +
                       "\r\nChaveK2=" + k2 + "\r\nEmpresaRazaoSocial=LOJA DE TESTE LTDA\r\nEmpresaCodigoMunicipio=3550308\r\n");
  TfrmOrvoNfeMonitor& monitor = janela.Monitor();
  ASSERT_TRUE(monitor.OrvoECF1);
  auto& componente = static_cast<TComponenteECF&>(*monitor.OrvoECF1).ECF();
  const auto conferir = [&](const char* quando) {
    SCOPED_TRACE(quando);
    auto* bematech = dynamic_cast<ecf::TOrvoECFBematech*>(&componente.ECF());
    ASSERT_NE(bematech, nullptr);
    EXPECT_EQ(bematech->ArquivoBemafi32, "/opt/bematech/libbemafi32.so");
    EXPECT_EQ(bematech->ChaveK1, k1);
    EXPECT_EQ(bematech->ChaveK2, k2);
    EXPECT_EQ(bematech->Empresa.RazaoSocial, "LOJA DE TESTE LTDA");
    EXPECT_EQ(bematech->Empresa.CodigoMunicipio, "3550308");
    EXPECT_EQ(bematech->Empresa.Cidade, "");
  };
  conferir("at start");
  monitor.OrvoECF1->SetModelo(0);
  monitor.OrvoECF1->SetModelo(static_cast<int>(ecf::ecfBematech));
  conferir("the model chosen again");

  monitor.SalvarIni();
  const std::string salvo = orvo::testing::ReadFileBytes(janela.Pasta() / tools::kArquivoDeConfiguracao);
  EXPECT_EQ(salvo.find(k1), std::string::npos);
  EXPECT_EQ(salvo.find(k2), std::string::npos);
  EXPECT_NE(salvo.find("ChaveK1=crypt:"), std::string::npos);
  EXPECT_NE(salvo.find("ArquivoBemafi32=/opt/bematech/libbemafi32.so"), std::string::npos);
  monitor.LerIni();
  conferir("read back");
}

// A monitor started without a fiscal printer builds no maker's driver; a model its settings name
// later (the file changed and read again, or the console's choice) gets its maker's driver all the
// same, as it would have at start.
TEST(ComponenteECFMonitor, AModelNamedAfterAStartWithoutAPrinterGetsItsMakersDriver) {
  struct Caso {
    const char* nome;
    ecf::TOrvoECFModelo modelo;
    bool pela_leitura;  // the settings file read again; else the model chosen on the component
  };
  for (const Caso& caso : {Caso{"Bematech read from the settings", ecf::ecfBematech, true},
                           Caso{"Daruma chosen on the component", ecf::ecfDaruma, false}}) {
    SCOPED_TRACE(caso.nome);
    MonitorComECF janela("Modelo=0\r\nPorta=-1\r\n");
    TfrmOrvoNfeMonitor& monitor = janela.Monitor();
    auto& componente = static_cast<TComponenteECF&>(*monitor.OrvoECF1).ECF();
    ASSERT_EQ(componente.Modelo(), ecf::ecfNenhum);
    if (caso.pela_leitura) {
      orvo::testing::WriteFileBytes(janela.Pasta() / tools::kArquivoDeConfiguracao,
                                    tools::ConfiguracaoInicial() + "[ECF]\r\nModelo=" +
                                        std::to_string(static_cast<int>(caso.modelo)) + "\r\nPorta=-1\r\n");
      monitor.LerIni();
    } else {
      monitor.OrvoECF1->SetModelo(static_cast<int>(caso.modelo));
    }
    EXPECT_EQ(componente.Modelo(), caso.modelo);
    EXPECT_TRUE(ecf::ModeloTemDriver(caso.modelo));
    EXPECT_NE(componente.ModeloStr(), "Não Definido");
    if (caso.modelo == ecf::ecfBematech) {
      EXPECT_NE(dynamic_cast<ecf::TOrvoECFBematech*>(&componente.ECF()), nullptr);
    }
    EXPECT_NE(typeid(componente.ECF()), typeid(ecf::TOrvoECFClass));
  }
}

// Settings that name no fiscal printer model open no serial port at start: the port's index is
// kept as read (saved back unchanged), and the ports are looked for when the console's port
// choice asks for them.
TEST(ComponenteECFMonitor, NoSerialPortIsLookedForAtAStartWithoutAFiscalPrinter) {
  struct Caso {
    const char* secao_ecf;
    int32_t porta;
  };
  for (const Caso& caso : {Caso{"", 0}, Caso{"Modelo=0\r\nPorta=2\r\n", 2}, Caso{"Modelo=-1\r\nPorta=0\r\n", 0}}) {
    SCOPED_TRACE(caso.secao_ecf);
    MonitorComECF janela(caso.secao_ecf);
    TfrmOrvoNfeMonitor& monitor = janela.Monitor();
    EXPECT_FALSE(janela.PortasProcuradas());
    EXPECT_EQ(monitor.Controles.cbxPorta, caso.porta);
    EXPECT_EQ(monitor.Controles.cbxPortaTexto, "");
    monitor.PortasSeriais();
    EXPECT_TRUE(janela.PortasProcuradas());
  }
}

// What the window's printer holds, one "name=value" a line (made now when it was not yet).
std::vector<std::string> Retrato(TComponenteECF& componente) {
  ecf::TOrvoECF& e = componente.ECF();
  std::vector<std::string> linhas = {
      "Modelo=" + std::to_string(static_cast<int>(e.Modelo())), "Porta=" + e.Porta(),
      "TimeOut=" + std::to_string(e.TimeOut()), "IntervaloAposComando=" + std::to_string(e.IntervaloAposComando()),
      "PaginaDeCodigo=" + std::to_string(e.PaginaDeCodigo()), "Ativo=" + std::to_string(e.Ativo()),
      std::string("PastaDados=") + (componente.ECFVirtual().PastaDados() == PastaDoPrograma() ? "(program folder)"
                                                                                            : componente.ECFVirtual().PastaDados())};
  for (const auto& [nome, caminho] : e.Device().MapaPortas) linhas.push_back("Mapa " + nome + "=" + caminho);
  return linhas;
}

// A monitor whose settings name no fiscal printer does not make it at start, nor at a settings
// read; made at its first use, it holds what one made at the start holds after the same reads and
// console changes, its low-paper notice reaching the window's handler; a model the settings name
// makes it at that read.
TEST(ComponenteECFMonitor, APrinterMadeAtItsFirstUseHoldsWhatOneMadeAtTheStartHolds) {
  const std::string inicial = "Modelo=0\r\nPorta=2\r\nTimeout=4\r\nMapaPortas=COM1=/dev/null;LPT2=/dev/zero\r\n";
  std::vector<std::string> retratos[2];
  for (const bool feita_na_partida : {true, false}) {
    SCOPED_TRACE(feita_na_partida ? "made at the start" : "made at its first use");
    MonitorComECF janela(inicial, feita_na_partida);
    TfrmOrvoNfeMonitor& monitor = janela.Monitor();
    auto& componente = static_cast<TComponenteECF&>(*monitor.OrvoECF1);
    // The settings read again with another time-out, and a console change of the port.
    orvo::testing::WriteFileBytes(janela.Pasta() / tools::kArquivoDeConfiguracao,
                                  tools::ConfiguracaoInicial() + "[ECF]\r\nModelo=0\r\nTimeout=9\r\n");
    monitor.LerIni();
    componente.SetPorta("COM7");
    componente.SetPaginaDeCodigo(850);
    EXPECT_EQ(componente.Criado(), feita_na_partida);
    EXPECT_FALSE(componente.Ativo());
    EXPECT_EQ(componente.Criado(), feita_na_partida) << "asking whether it is active makes no printer";
    int avisos = 0;
    componente.OnMsgPoucoPapel = [&] { ++avisos; };
    retratos[feita_na_partida ? 0 : 1] = Retrato(componente);
    struct Aviso : ecf::TOrvoECFClass {
      using ecf::TOrvoECFClass::AvisarPoucoPapel;
    };
    static_cast<Aviso&>(componente.ECF().ECF()).AvisarPoucoPapel("");
    EXPECT_EQ(avisos, 1);
  }
  EXPECT_EQ(retratos[1], retratos[0]);
  EXPECT_NE(std::find(retratos[1].begin(), retratos[1].end(), "TimeOut=9"), retratos[1].end());
  EXPECT_NE(std::find(retratos[1].begin(), retratos[1].end(), "Porta=COM7"), retratos[1].end());
  EXPECT_NE(std::find(retratos[1].begin(), retratos[1].end(), "PastaDados=(program folder)"), retratos[1].end());

  MonitorComECF janela(inicial);
  ASSERT_FALSE(static_cast<TComponenteECF&>(*janela.Monitor().OrvoECF1).Criado());
  orvo::testing::WriteFileBytes(janela.Pasta() / tools::kArquivoDeConfiguracao,
                                tools::ConfiguracaoInicial() + "[ECF]\r\nModelo=" +
                                    std::to_string(ecf::testing::kModeloECFTeste) + "\r\nPorta=0\r\n");
  janela.Monitor().LerIni();
  EXPECT_TRUE(static_cast<TComponenteECF&>(*janela.Monitor().OrvoECF1).Criado());
}

TEST(ComponenteECFMonitor, TheDrawerPortOfTheSettingsReachesTheDrawer) {
  MonitorComECF janela("Modelo=-1\r\nPorta=0\r\n[Geral]\r\nPortaGaveta= COM3 \r\n");
  ASSERT_TRUE(janela.Monitor().OrvoGAV1);
  EXPECT_EQ(static_cast<TComponenteGaveta&>(*janela.Monitor().OrvoGAV1).Gaveta().Porta(), "COM3");
}

TEST(ComponenteECFMonitor, NoModelLeavesTheBaseDriverWithoutAnError) {
  MonitorComECF janela("Modelo=-1\r\nPorta=0\r\n");
  ASSERT_TRUE(janela.Monitor().OrvoECF1);
  auto& componente = static_cast<TComponenteECF&>(*janela.Monitor().OrvoECF1).ECF();
  EXPECT_EQ(componente.Modelo(), ecf::ecfNenhum);
  EXPECT_EQ(componente.ModeloStr(), "Não Definido");
  EXPECT_FALSE(componente.Ativo());
}

TEST(ComponenteECFMonitor, TheLowPaperNoticeReachesTheWindowsHandler) {
  MonitorComECF janela("Modelo=0\r\n");
  IECF& ecf = *janela.Monitor().OrvoECF1;
  int avisos = 0;
  ecf.OnMsgPoucoPapel = [&] { ++avisos; };
  auto& componente = static_cast<TComponenteECF&>(ecf).ECF();
  // Carried over to the driver of a new model.
  componente.SetModelo(ecf::testing::kModeloECFTeste);
  struct Aviso : ecf::TOrvoECFClass {
    using ecf::TOrvoECFClass::AvisarPoucoPapel;
  };
  static_cast<Aviso&>(componente.ECF()).AvisarPoucoPapel("");
  EXPECT_EQ(avisos, 1);
}

// Model 17 of the settings is the virtual printer: a coupon sold, paid and closed through the
// window's fiscal printer (the interface the card-payment flow and the console use) is kept in
// "orvoecf001.ini" of the program folder, and the next start reads it back.
TEST(ComponenteECFMonitor, TheVirtualPrinterKeepsItsFiscalMemoryInTheProgramFolder) {
  // A port for the settings to name; the virtual printer never opens it.
  ScriptedSerialDevice porta;
  ASSERT_FALSE(porta.SlavePath().empty()) << porta.Error();
  const std::string secao = "Modelo=" + std::to_string(ecf::ecfECFVirtual) + "\r\nPorta=0\r\nTimeout=2\r\n" +
                            "MapaPortas=COM1=" + porta.SlavePath() + "\r\n";
  MonitorComECF janela(secao);
  ASSERT_TRUE(janela.Monitor().OrvoECF1);
  IECF& ecf = *janela.Monitor().OrvoECF1;
  auto& componente = static_cast<TComponenteECF&>(ecf).ECF();
  EXPECT_EQ(componente.Modelo(), ecf::ecfECFVirtual);
  ecf.Ativar();
  const std::filesystem::path memoria = janela.Pasta() / "orvoecf001.ini";
  EXPECT_TRUE(std::filesystem::exists(memoria));
  EXPECT_EQ(ecf.Estado(), TOrvoECFEstado::estLivre);
  const std::string coo = componente.NumCupom();

  ecf.AbreCupom();
  EXPECT_EQ(ecf.Estado(), TOrvoECFEstado::estVenda);
  ecf.VendeItem("12345", "PRODUTO TESTE", "NN", 2, 16.50, 0, "UN", "%", "D", -1);
  ecf.SubtotalizaCupom(0);
  EXPECT_EQ(ecf.Estado(), TOrvoECFEstado::estPagamento);
  EXPECT_DOUBLE_EQ(ecf.Subtotal(), 33.00);
  ecf.EfetuaPagamento("01", 40.00);
  EXPECT_DOUBLE_EQ(ecf.TotalPago(), 40.00);
  // A refusal of the printer reaches the caller with the printer's text.
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ecf.EfetuaPagamento("01", 1.00); }),
            "Total pago já foi atingido Cupom deve ser encerrado");
  ecf.FechaCupom();
  EXPECT_EQ(ecf.Estado(), TOrvoECFEstado::estLivre);
  EXPECT_EQ(std::stoi(componente.NumCupom()), std::stoi(coo) + 1);
  EXPECT_DOUBLE_EQ(componente.GrandeTotal(), 33.00);
  // The change went to the "TROCO" entry.
  EXPECT_DOUBLE_EQ(static_cast<TComponenteECF&>(ecf).ECFVirtual().ECFVirtualClass().FormasPagamento()[0]->Total, 7.00);
  const std::string cooFinal = componente.NumCupom();
  componente.Desativar();

  // A printer started again on the same folder finds the same memory.
  TComponenteECF outra({}, janela.Pasta().string());
  outra.SetModelo(ecf::ecfECFVirtual);
  outra.SetPorta("COM1");
  outra.Ativar();
  EXPECT_EQ(outra.ECF().NumCupom(), cooFinal);
  EXPECT_DOUBLE_EQ(outra.ECF().GrandeTotal(), 33.00);
  outra.ECF().Desativar();
}

// A payment method named by its number reaches the printer in the printer's own index format:
// the virtual printer numbers its methods with two digits, and "1" pays on its "01".
TEST(ComponenteECFMonitor, APaymentMethodIsFoundByTheNumberInThePrintersOwnFormat) {
  ScriptedSerialDevice porta;
  ASSERT_FALSE(porta.SlavePath().empty()) << porta.Error();
  MonitorComECF janela("Modelo=" + std::to_string(ecf::ecfECFVirtual) + "\r\nPorta=0\r\nTimeout=2\r\n" +
                       "MapaPortas=COM1=" + porta.SlavePath() + "\r\n");
  IECF& ecf = *janela.Monitor().OrvoECF1;
  auto& componente = static_cast<TComponenteECF&>(ecf);
  ecf.Ativar();
  for (const char* indice : {"1", "01", " 1"}) {
    SCOPED_TRACE(indice);
    ecf.AbreCupom();
    ecf.VendeItem("12345", "PRODUTO TESTE", "NN", 1, 10.00, 0, "UN", "%", "D", -1);
    ecf.SubtotalizaCupom(0);
    EXPECT_NO_THROW(ecf.EfetuaPagamento(indice, 10.00));
    EXPECT_DOUBLE_EQ(ecf.TotalPago(), 10.00);
    ecf.FechaCupom();
  }
  // A method the printer does not have stays as given, for the printer to refuse by its name.
  EXPECT_EQ(componente.IndiceDaImpressora("77"), "77");
  EXPECT_EQ(componente.IndiceDaImpressora("X"), "X");
  componente.ECF().Desativar();
}

// The console's fiscal printer buttons on the stand-in printer of a pseudo-terminal mapped to
// COM1: the answer pane, the command the stand-in received and whether the printer was left active.
TEST(ComponenteECFMonitor, TheConsoleReadingButtonsRunOnThePagesPrinter) {
  struct Caso {
    const char* botao;
    int32_t modelo;
    std::string recusa_z;
    std::string resposta;   // the answer pane, when it succeeds
    std::string erro;       // the message, when it fails
    std::string comando;    // the command the stand-in must have received
    bool ativo_depois;
  };
  const Caso casos[] = {
      {"btnLeituraX", ecf::testing::kModeloECFTeste, "", "OK: Leitura X", "", "LX", false},
      {"btnReducaoZ", ecf::testing::kModeloECFTeste, "", "OK: Redução Z", "", "RZ", false},
      {"btnReducaoZ", ecf::testing::kModeloECFTeste, "Reducao Z do dia ja emitida", "", "Reducao Z do dia ja emitida",
       "RZ", true},
      {"btnLeituraX", ecf::ecfNenhum, "", "", "Modelo não definido", "", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.botao) + " " + std::to_string(caso.modelo) + " " + caso.recusa_z);
    ScriptedSerialDevice porta;
    ASSERT_FALSE(porta.SlavePath().empty()) << porta.Error();
    ecf::testing::ImpressoraTeste impressora;
    if (!caso.recusa_z.empty()) impressora.RecusarReducaoZ(caso.recusa_z);
    porta.Responder(impressora).Start();
    MonitorComECF janela("Modelo=" + std::to_string(caso.modelo) + "\r\nPorta=0\r\nTimeout=2\r\n" +
                         "MapaPortas=COM1=" + porta.SlavePath() + "\r\n");
    TfrmOrvoNfeMonitor& monitor = janela.Monitor();
    const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(),
                                   [&](const TAcaoTeste& a) { return a.Id == caso.botao; });
    ASSERT_NE(acao, monitor.Acoes.end());
    EXPECT_EQ(acao->Painel, "pSATECF");
    monitor.mResp.Add("resposta anterior");
    const std::string erro = orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); });
    EXPECT_EQ(erro, caso.erro);
    EXPECT_EQ(monitor.mResp.Text(), caso.resposta.empty() ? "" : caso.resposta + "\r\n");
    const std::vector<std::string> recebidos = impressora.Transcricao();
    if (!caso.comando.empty()) {
      EXPECT_NE(std::find(recebidos.begin(), recebidos.end(), caso.comando), recebidos.end());
    }
    auto& componente = static_cast<TComponenteECF&>(*monitor.OrvoECF1).ECF();
    EXPECT_EQ(componente.Ativo(), caso.ativo_depois);
    componente.Desativar();
    porta.Finish();
  }
}

TEST(ComponenteECFMonitor, TheConsoleCancelsNoCouponWhenThePrintersCOODoesNotRead) {
  ScriptedSerialDevice porta;
  ASSERT_FALSE(porta.SlavePath().empty()) << porta.Error();
  ecf::testing::ImpressoraEscECF impressora;
  impressora.ComModelo([](ecf::testing::ImpressoraEscECFModelo& m) {
    m.registradores["1|1"] = {"1", "00O100"};
    return 0;
  });
  porta.Responder(impressora).Start();
  MonitorComECF janela("Modelo=" + std::to_string(ecf::ecfEscECF) + "\r\nPorta=0\r\nTimeout=2\r\n" +
                       "MapaPortas=COM1=" + porta.SlavePath() + "\r\n");
  TfrmOrvoNfeMonitor& monitor = janela.Monitor();
  const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(),
                                 [](const TAcaoTeste& a) { return a.Id == "Button3"; });
  ASSERT_NE(acao, monitor.Acoes.end());
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); }),
            "Resposta da impressora ilegível: Campo COO com conteúdo inválido: \"00O100\"");
  EXPECT_EQ(monitor.mResp.Text(), "");
  // The printer was asked for its COO and given no cancellation.
  bool leuCOO = false;
  for (const auto& c : impressora.Recebidos()) {
    EXPECT_NE(c.cmd, 7);
    leuCOO = leuCOO || (c.cmd == 26 && c.params == std::vector<std::string>{"1", "1"});
  }
  EXPECT_TRUE(leuCOO);
  static_cast<TComponenteECF&>(*monitor.OrvoECF1).ECF().Desativar();
  porta.Finish();
}

TEST(ComponenteECFMonitor, TheConsoleButtonsAreOnThePrinterPage) {
  MonitorComECF janela("Modelo=0\r\n");
  std::vector<std::string> legendas;
  for (const TAcaoTeste& a : janela.Monitor().Acoes)
    if (a.Painel == "pSATECF" && a.Id != "btnTef") legendas.push_back(a.Legenda);
  EXPECT_EQ(legendas, (std::vector<std::string>{"Leitura X", "Redução Z", "Cancela Ultimo Cupom"}));
}

}  // namespace
}  // namespace orvo::monitor
