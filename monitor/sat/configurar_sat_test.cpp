// The SAT component set up from the monitor's configuration file and the sale INI: the month's
// folders by the local clock, the library and its model, the till, environment, software house,
// issuer and regimes, the code page and the data version, and the errors of bad settings.
#include "monitor/sat/configurar_sat.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/date_time.h"
#include "sat/sat.h"
#include "sat/sat_modelos.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::sat::TOrvoSAT;
using orvo::sat::TOrvoSATModelo;
using orvo::testing::ExceptionMessage;
using orvo::testing::WriteFileBytes;

class ConfigurarSATTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::sat::RegistrarModelosSAT();
    relogio_anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 1, 15, 10, 0, 0, 0); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio_anterior); }

  // "Vestrel_DFe.ini" with the stub library and the given keys of section "SAT".
  void Configuracao(const std::string& chaves) {
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[SAT]\r\nNomeDLL=" + stub.Caminho() + "\r\n" + chaves);
  }
  void Configurar(const std::string& venda = "", int32_t tipo = 0) { ConfigurarSAT(sat, Pasta(), venda, tipo); }
  std::string Pasta() const { return dir.path().string() + "/"; }

  orvo::testing::SatStub stub;
  orvo::testing::TempDir dir;
  TOrvoSAT sat;
  rtl::TLocalClock relogio_anterior;
};

TEST_F(ConfigurarSATTeste, SetsTheComponentFromTheSettingsAndTheSaleIni) {
  Configuracao("NumCaixa=12\r\nAmbiente=1\r\nCnpjSw= 16716114000172 \r\nPagCod=1252\r\nVersaoEnt=0.07\r\n");
  WriteFileBytes(dir / "v1.ini", "[ide]\r\nCNPJ=11222333000181\r\nIE=111111111111\r\nRegTrib=3\r\n");
  Configurar("v1.ini", 1);
  EXPECT_TRUE(sat.Inicializado());
  EXPECT_EQ(sat.Modelo(), TOrvoSATModelo::satDinamico_cdecl);
  EXPECT_EQ(sat.NomeDLL(), stub.Caminho());
  EXPECT_EQ(sat.ArqLOG, Pasta() + "sat.log");
  const auto& c = sat.Config();
  EXPECT_EQ(c.ide_numeroCaixa, 12);
  EXPECT_EQ(c.ide_tpAmb, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(c.ide_CNPJ, "16716114000172");
  EXPECT_EQ(c.emit_CNPJ, "11222333000181");
  EXPECT_EQ(c.emit_IE, "111111111111");
  EXPECT_EQ(c.emit_IM, "");
  EXPECT_EQ(c.emit_cRegTrib, dfe::TRegTrib::RTRegimeNormal);
  EXPECT_EQ(c.emit_cRegTribISSQN, dfe::TRegTribISSQN::RTISSNenhum);
  EXPECT_EQ(c.emit_indRatISSQN, dfe::TindRatISSQN::irNao);
  EXPECT_EQ(c.PaginaDeCodigo, 1252);
  EXPECT_DOUBLE_EQ(c.infCFe_versaoDadosEnt, 0.07);
  auto& a = sat.ConfigArquivos();
  EXPECT_TRUE(a.SalvarCFe && a.SalvarCFeCanc && a.SalvarEnvio);
  // January by the local clock.
  EXPECT_EQ(a.PastaCFeVenda(), Pasta() + "NFs/202601/SAT/Vendas");
  EXPECT_EQ(a.PastaCFeCancelamento(), Pasta() + "NFs/202601/SAT/Cancelamentos");
  EXPECT_EQ(a.PastaEnvio(), Pasta() + "NFs/202601/SAT/Temporario");
}

// Without the keys: till 1, production, the placeholder software house, data version 0.08, stdcall;
// without a sale INI the issuer is empty and the regime Simples Nacional.
TEST_F(ConfigurarSATTeste, DefaultsWithoutKeysAndWithoutASaleIni) {
  Configuracao("");
  Configurar();
  const auto& c = sat.Config();
  EXPECT_EQ(sat.Modelo(), TOrvoSATModelo::satDinamico_stdcall);
  EXPECT_EQ(c.ide_numeroCaixa, 1);
  EXPECT_EQ(c.ide_tpAmb, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(c.ide_CNPJ, "00000000000000");
  EXPECT_EQ(c.emit_CNPJ, "");
  EXPECT_EQ(c.emit_IE, "");
  EXPECT_EQ(c.emit_cRegTrib, dfe::TRegTrib::RTSimplesNacional);
  EXPECT_DOUBLE_EQ(c.infCFe_versaoDadosEnt, 0.08);
}

TEST_F(ConfigurarSATTeste, TheEmulatorIssuesAsTheTestIssuer) {
  Configuracao("Emulador=1\r\n");
  WriteFileBytes(dir / "v1.ini", "[ide]\r\nCNPJ=11222333000181\r\nIE=123\r\n");
  Configurar("v1.ini");
  EXPECT_EQ(sat.Config().emit_CNPJ, "11111111111111");
  EXPECT_EQ(sat.Config().emit_IE, "111111111111");
}

TEST_F(ConfigurarSATTeste, CodePageUtf8BecomesTheAnsiPage) {
  struct {
    const char* pagina;
    int esperada;
  } casos[] = {{"65001", 0}, {"1252", 1252}, {"850", 850}, {"0", 0}};
  for (const auto& c : casos) {
    Configuracao(std::string("PagCod=") + c.pagina + "\r\n");
    Configurar();
    EXPECT_EQ(sat.Config().PaginaDeCodigo, c.esperada) << c.pagina;
  }
}

TEST_F(ConfigurarSATTeste, BadSettingsRaise) {
  struct {
    const char* chaves;
    std::string mensagem;
  } casos[] = {
      {"NumCaixa=abc\r\n", "[SAT] NumCaixa=\"abc\": não é um número inteiro"},
      {"Ambiente=um\r\n", "[SAT] Ambiente=\"um\": não é um número inteiro"},
      {"Emulador=sim\r\n", "[SAT] Emulador=\"sim\": não é 0 (desligado) nem 1 (ligado)"},
      {"VersaoEnt=x\r\n", "[SAT] VersaoEnt=\"x\": não é um número"},
  };
  for (const auto& c : casos) {
    Configuracao(c.chaves);
    EXPECT_EQ(ExceptionMessage([&] { Configurar(); }), c.mensagem) << c.chaves;
  }
  WriteFileBytes(dir / "Vestrel_DFe.ini", "[SAT]\r\nNomeDLL=" + Pasta() + "nao_existe.so\r\n");
  EXPECT_EQ(ExceptionMessage([&] { Configurar(); }), "Arquivo não encontrado: " + Pasta() + "nao_existe.so");
}

// A change of the library's calling convention or file between sales reaches the next sale: the
// component starts again on the new one instead of refusing the new model.
TEST_F(ConfigurarSATTeste, AnotherLibraryOrModelStartsTheComponentAgain) {
  Configuracao("");
  Configurar("", 0);
  Configurar("", 1);
  EXPECT_TRUE(sat.Inicializado());
  EXPECT_EQ(sat.Modelo(), TOrvoSATModelo::satDinamico_cdecl);
  orvo::testing::SatStub outra(orvo::testing::VarianteSatStub::SemConsultarUltimaSessaoFiscal);
  WriteFileBytes(dir / "Vestrel_DFe.ini", "[SAT]\r\nNomeDLL=" + outra.Caminho() + "\r\n");
  Configurar("", 1);
  EXPECT_EQ(sat.NomeDLL(), outra.Caminho());
  EXPECT_TRUE(sat.Inicializado());
}

}  // namespace
}  // namespace orvo::monitor
