// ecf/bematech/orvo_ecf_bematech_dll_test.cpp — the files of the fiscal and detail memories
// through the maker's library: the test library (bematech/fake_bemafi32) is copied into the
// folder the driver is given, the printer plays on a pseudo-terminal, and the library's log
// shows each call, its arguments, and whether the driver still held the port while it ran.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ecf/bematech/bematech_test_support.h"
#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/biblioteca_de_teste.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ImpressoraBematech;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

const std::string kChave(256, 'A');

// The printer, the component on its port, and the test library in the driver's PathDLL.
struct BancadaDLL : orvo::ecf::testing::BancadaBematech {
  TempDir pasta;
  orvo::testing::BibliotecaDeTeste biblioteca;

  explicit BancadaDLL(const char* origem = FAKE_BEMAFI32_COMPLETA)
      : biblioteca(origem, pasta / "libbemafi32.so", outro_lado.SlavePath()) {
    D().SetPathDLL(pasta.path().string());
    D().ChaveK1 = kChave;
    D().ChaveK2 = kChave;
    // The pseudo-terminal kit keeps its own end open: the library is told before the driver opens.
    Controlar("{\"fds_do_teste\":true}");
  }
  ~BancadaDLL() { ecf.Desativar(); }
  void Controlar(const std::string& json) { biblioteca.Controlar(json); }
  std::string Chamadas() const { return biblioteca.Chamadas(); }
  // The library's settings file as the maker's library finds it.
  void EscreverIni() {
    std::ofstream(pasta / "bemafi32.ini") << "[Sistema]\r\nPorta=" << outro_lado.SlavePath() << "\r\n";
  }
  void Ativar() {
    ASSERT_TRUE(biblioteca.Carregada()) << dlerror();
    BancadaBematech::Ativar();
  }
  size_t PedidosDeStatus() const {
    size_t n = 0;
    for (const auto& c : impressora.Recebidos())
      if (c.size() == 2 && c[1] == '\x13') ++n;
    return n;
  }
};

int Contar(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

TEST(BematechDLL, ResultCodesAreDescribed) {
  EXPECT_EQ(DescreveErroDLLBematech(-99), "Cod.: -99");
  EXPECT_EQ(DescreveErroDLLBematech(-4), "Cod.: -4 - Arquivo BemaFI32.INI não encontrado. Verifique!");
  EXPECT_EQ(DescreveErroDLLBematech(0), "Cod.: 0 - Erro de Comunicação !");
  EXPECT_EQ(TOrvoECFBematech::CodigoFinalidade(devices::finMF), 0);
  EXPECT_EQ(TOrvoECFBematech::CodigoFinalidade(devices::finRFD), 4);
  EXPECT_EQ(TOrvoECFBematech::CodigoFinalidade(devices::finTDM), 2);
}

TEST(BematechDLL, TheLibraryVersionIsChecked) {
  const struct {
    const char* versao;
    std::string erro;
  } casos[] = {
      {"6,1,1,5", "A versão de Bemafi32.dll é: 6.1.1.5\r\nVocê deve atualizar para no mímimo: 6.1.1.6"},
      {"6,1,1,6", ""},
      {"6.2", ""},
  };
  for (const auto& c : casos) {
    BancadaDLL b;
    b.Ativar();
    b.EscreverIni();
    b.Controlar(std::string("{\"versao\":\"") + c.versao + "\"}");
    EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().ArquivoMF_Binario_DLL((b.pasta / "mf.bin").string()); }), c.erro)
        << c.versao;
    EXPECT_TRUE(b.ecf.Ativo()) << c.versao;
    EXPECT_EQ(Contar(b.Chamadas(), "ATIVO"), 0) << b.Chamadas();
    // An old library is refused before it opens the port.
    EXPECT_EQ(Contar(b.Chamadas(), "Bematech_FI_AbrePortaSerial"), c.erro.empty() ? 1 : 0) << c.versao;
  }
}

TEST(BematechDLL, AMissingSettingsFileIsWrittenAndThePortOpenedAgain) {
  BancadaDLL b;
  b.Ativar();
  const auto arquivo = b.pasta / "saida" / "espelho.txt";
  std::filesystem::create_directories(arquivo.parent_path());
  b.ecf.ECF().EspelhoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 3), arquivo.string(), {});
  const std::string log = b.Chamadas();
  EXPECT_EQ(Contar(log, "Bematech_FI_AbrePortaSerial()"), 2) << log;
  EXPECT_NE(log.find("Bematech_FI_EspelhoMFD(" + arquivo.string() + "|01/03/2026|03/03/2026|D|1|256|256)"),
            std::string::npos)
      << log;
  EXPECT_EQ(Contar(log, "ATIVO"), 0) << log;
  rtl::TMemIniFile ini((b.pasta / "BemaFI32.INI").string());
  EXPECT_EQ(ini.ReadString("Sistema", "Porta", ""), b.outro_lado.SlavePath());
  EXPECT_EQ(ini.ReadString("Sistema", "ControlePorta", ""), "1");
  EXPECT_EQ(ini.ReadString("Sistema", "Path", ""), arquivo.parent_path().string());
  EXPECT_EQ(ini.ReadString("Sistema", "ProtocoloUnico", ""), "0");
  EXPECT_TRUE(b.ecf.Ativo());
  EXPECT_TRUE(std::filesystem::exists(arquivo));
}

TEST(BematechDLL, FailuresStillGiveThePortBackAndActivateTheDriver) {
  const struct {
    const char* nome;
    const char* controle;
    std::function<void(TOrvoECFClass&, const std::string&)> operacao;
    std::string erro;  // with %s for the file
    const char* chamada;
    int vezes;
  } casos[] = {
      {"sintegra de dois meses", "{}",
       [](TOrvoECFClass& d, const std::string& f) {
         d.ArquivoMFD_DLL(rtl::EncodeDate(2026, 1, 25), rtl::EncodeDate(2026, 2, 5), f, {}, devices::finSintegra);
       },
       "Permitido somente o período de um mês.", "Bematech_FI_RelatorioSintegraMFD", 0},
      {"arquivo não gerado", "{\"gerar_arquivo\":false}",
       [](TOrvoECFClass& d, const std::string& f) {
         d.ArquivoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 2), f, {}, devices::finMFD);
       },
       "Erro na execução de xBematech_FI_ArquivoMFDPath.\r\nArquivo: \"%s\" não gerado", "Bematech_FI_ArquivoMFDPath",
       1},
      {"código de erro", "{\"codigos\":{\"Bematech_FI_DownloadMF\":-6}}",
       [](TOrvoECFClass& d, const std::string& f) { d.ArquivoMF_Binario_DLL(f); },
       "Erro ao executar xBematech_FI_ArquivoMF.\r\nCod.: -6 - Impressora Desligada ou Desconectada",
       "Bematech_FI_DownloadMF", 1},
      {"porta não aberta", "{\"codigos\":{\"Bematech_FI_AbrePortaSerial\":-5}}",
       [](TOrvoECFClass& d, const std::string& f) { d.ArquivoMF_Binario_DLL(f); },
       "Erro em Bematech_FI_AbrePortaSerial\r\nCod.: -5 - Erro ao Abrir a Porta de Comunicação",
       "Bematech_FI_DownloadMF", 0},
      {"NFP", "{}",
       [](TOrvoECFClass& d, const std::string& f) {
         d.ArquivoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 2), f, {}, devices::finNFP);
       },
       "", "Bematech_FI_", 0},
  };
  for (const auto& c : casos) {
    BancadaDLL b;
    b.Ativar();
    b.EscreverIni();
    b.Controlar(c.controle);
    const std::string arquivo = (b.pasta / "arquivo.txt").string();
    const size_t status = b.PedidosDeStatus();
    std::string erro = c.erro;
    if (const auto p = erro.find("%s"); p != std::string::npos) erro.replace(p, 2, arquivo);
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(b.ecf.ECF(), arquivo); }), erro) << c.nome;
    EXPECT_EQ(Contar(b.Chamadas(), c.chamada), c.vezes) << c.nome << "\n" << b.Chamadas();
    EXPECT_EQ(Contar(b.Chamadas(), "ATIVO"), 0) << c.nome;
    EXPECT_TRUE(b.ecf.Ativo()) << c.nome;
    // The driver's port is closed and reactivated only when the library was used at all.
    if (std::string(c.nome) != "NFP") {
      EXPECT_GT(b.PedidosDeStatus(), status) << c.nome;
      EXPECT_EQ(Contar(b.Chamadas(), "Bematech_FI_FechaPortaSerial()"), 1) << c.nome;
    } else {
      EXPECT_EQ(b.Chamadas(), "");
    }
  }
}

TEST(BematechDLL, CAT52MakesOneCallPerDay) {
  BancadaDLL b;
  b.Ativar();
  b.EscreverIni();
  b.ecf.ECF().PafMF_GerarCAT52(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 3), b.pasta.path().string());
  const std::string log = b.Chamadas();
  const std::string download = (b.pasta / "download.mfd").string();
  EXPECT_NE(log.find("Bematech_FI_DownloadMFD(" + download + "|1|01/03/2026|03/03/2026|1)"), std::string::npos) << log;
  for (const char* dia : {"01/03/2026", "02/03/2026", "03/03/2026"})
    EXPECT_NE(log.find("Bematech_FI_GeraRegistrosCAT52MFD(" + download + "|" + dia + ")"), std::string::npos) << log;
  EXPECT_EQ(Contar(log, "Bematech_FI_GeraRegistrosCAT52MFD"), 3);
  EXPECT_EQ(Contar(log, "ATIVO"), 0);
  EXPECT_TRUE(b.ecf.Ativo());
}

TEST(BematechDLL, SintegraAndSpedCarryTheCompanyData) {
  BancadaDLL b;
  b.Ativar();
  b.EscreverIni();
  std::vector<std::string> log;
  b.D().OnGravarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
  const std::string arquivo = (b.pasta / "sintegra.txt").string();
  const auto mes = [&] {
    b.ecf.ECF().ArquivoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 31), arquivo, {},
                               devices::finSintegra);
  };
  // Without company data the library's placeholders go, and the log says so.
  mes();
  EXPECT_NE(b.Chamadas().find("|03|2026|RAZAOSOCIAL|ENDERECO|12345|COMP|BAIRRO|CIDADE|12345678|12345678|12345678|CONTATO)"),
            std::string::npos)
      << b.Chamadas();
  EXPECT_NE(std::find_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.find("sem RazaoSocial") != std::string::npos; }),
            log.end());
  b.Controlar("{}");
  b.D().Empresa = {"LOJA SÃO JOSÉ", "RUA A", "10", "SALA 1", "CENTRO", "CAMPINAS", "13010000", "1932320000",
                   "1932320001", "ANA", "3509502"};
  mes();
  // Texts go to the library in Windows-1252.
  EXPECT_NE(b.Chamadas().find("|LOJA S\xC3O JOS\xC9|RUA A|10|SALA 1|CENTRO|CAMPINAS|13010000|1932320000|1932320001|ANA)"),
            std::string::npos)
      << b.Chamadas();
  b.Controlar("{}");
  const std::string sped = (b.pasta / "sped.txt").string();
  b.ecf.ECF().ArquivoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 31), sped, {}, devices::finSPED);
  EXPECT_NE(b.Chamadas().find("Bematech_FI_GeraRegistrosSpedCompleto(" + sped +
                              "|01/03/2026|31/03/2026|T|5102| |00,00|00,00|LOJA S\xC3O JOS\xC9|3509502)"),
            std::string::npos)
      << b.Chamadas();
  // The keys never reach the log.
  for (const auto& l : log) EXPECT_EQ(l.find(kChave.substr(0, 32)), std::string::npos) << l;
}

TEST(BematechDLL, SignedFilesNeedTheKeysFromTheSettings) {
  BancadaDLL b;
  b.Ativar();
  b.EscreverIni();
  b.D().ChaveK2 = "1234";
  EXPECT_EQ(ExceptionMessage([&] {
              b.ecf.ECF().EspelhoMFD_DLL(1, 10, (b.pasta / "e.txt").string(), {});
            }),
            "Chaves K1 e K2 de Bemafi32.dll não configuradas (256 dígitos hexadecimais cada)");
  EXPECT_EQ(b.Chamadas(), "");
  EXPECT_TRUE(b.ecf.Ativo());
}

TEST(BematechDLL, ALibraryWithoutAFunctionIsNamedInTheError) {
  BancadaDLL b(FAKE_BEMAFI32_SEM_SPED);
  b.Ativar();
  b.EscreverIni();
  EXPECT_EQ(ExceptionMessage([&] {
              b.ecf.ECF().ArquivoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 2),
                                         (b.pasta / "s.txt").string(), {}, devices::finSPED);
            }),
            "Erro ao carregar a função:Bematech_FI_GeraRegistrosSpedCompleto de: Bemafi32.dll");
  EXPECT_EQ(Contar(b.Chamadas(), "Bematech_FI_AbrePortaSerial"), 0);
  EXPECT_TRUE(b.ecf.Ativo());
}

}  // namespace
}  // namespace orvo::ecf
