// ecf/swedastx/orvo_ecf_swedastx_dll_test.cpp — the Sweda STX driver's files through the test
// build of Sweda's library in its PathDLL: "SWC.INI" written beside the library before the
// connection, the port lent to the library and taken back (also when the library fails), the
// arguments of each operation, the files checked, and one load of the library shared with the
// Sweda driver.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/sweda/orvo_ecf_sweda.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/swedastx/swedastx_test_support.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/biblioteca_de_teste.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaSwedaSTX;
using orvo::ecf::testing::RegistrarDriverDoFabricante;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The printer on its pseudo-terminal, the test library in the driver's PathDLL (named in lower
// case, with an old "swc.ini" beside it: the driver finds both all the same) and the data folder.
struct SwedaSTXComBiblioteca : BancadaSwedaSTX {
  TempDir bibliotecas;
  TempDir dados;
  orvo::testing::BibliotecaDeTeste biblioteca;

  explicit SwedaSTXComBiblioteca(const char* origem = FAKE_CONVECF)
      : biblioteca(origem, bibliotecas.path() / "convecf.dll", outro_lado.SlavePath()) {
    std::ofstream(bibliotecas.path() / "swc.ini") << "[antigo]\r\nPORTA=99\r\n";
    impressora.Registrador("I32", "  MFD0001            ");
    D().SetPathDLL(bibliotecas.path().string());
    D().PastaDados = dados.path().string();
    // The pseudo-terminal kit keeps its own end open: the library is told before the driver opens.
    biblioteca.Controlar("{\"fds_do_teste\":true}");
  }
  std::string Chamadas() const { return biblioteca.Chamadas(); }
  // The calls of the operation itself: after the connection and its settings, before the close.
  std::string Operacao() const {
    std::string c = Chamadas();
    const size_t ini = c.find("SWC.INI(");
    if (ini != std::string::npos) c.erase(0, c.find('\n', ini) + 1);
    const size_t fim = c.find("ECF_FechaPortaSerial()");
    return fim == std::string::npos ? c : c.substr(0, fim);
  }
};

TEST(SwedaSTXBiblioteca, SettingsWrittenBesideTheLibraryBeforeTheConnection) {
  SwedaSTXComBiblioteca p;
  ASSERT_TRUE(p.biblioteca.Carregada()) << dlerror();
  p.Ativar();
  p.D().EspelhoMFD_DLL(1, 10, "coo.txt", {});
  std::string programa = foundation::PastaDoPrograma();
  if (programa.back() != '/') programa += '/';
  std::string porta;
  for (char c : p.outro_lado.SlavePath())
    if (c >= '0' && c <= '9') porta += c;
  const std::string ini = "[COMUNICA\xC7\xC3O]|PORTA=" + std::to_string(std::stoi(porta)) + "|VELOCIDADE=" +
                          std::to_string(p.D().Device()->Baud()) + "|LOG=" + programa + "LogDLLSweda.txt||[SWEDA]|DIRETORIO=" +
                          programa + "|";
  const std::string arquivo = (p.dados.path() / "coo.txt").string();
  EXPECT_EQ(p.Chamadas(), "ECF_AbreConnectC(0|" + programa + ")\nSWC.INI(" + ini + ")\nECF_DownloadMFD(" + arquivo +
                              "|2|000001|000010|0)\nECF_FechaPortaSerial()\n");
  EXPECT_TRUE(std::filesystem::exists(arquivo));
  // One settings file, the old one replaced whole, nothing else left beside the library.
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(p.bibliotecas.path())) nomes.push_back(e.path().filename());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"convecf.dll", "swc.ini"}));
  // The port is the driver's again.
  EXPECT_TRUE(p.ecf.Ativo());
  p.impressora.EsquecerComandos();
  EXPECT_EQ(p.D().NumCupom(), "000321");
}

TEST(SwedaSTXBiblioteca, ArgumentsOfEachOperation) {
  SwedaSTXComBiblioteca p;
  const std::string d = p.dados.path().string();
  const TDateTime d1 = rtl::EncodeDate(2010, 3, 5), d2 = rtl::EncodeDate(2010, 3, 6);
  const struct {
    const char* nome;
    std::function<void(TOrvoECFSwedaSTX&)> operacao;
    std::string chamadas;
  } casos[] = {
      {"mirror by dates", [&](TOrvoECFSwedaSTX& x) { x.EspelhoMFD_DLL(d1, d2, "data.txt", {}); },
       "ECF_DownloadMFD(" + d + "/data.txt|1|05/03/10|06/03/10|0)\n"},
      {"MFD by CRZ", [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(1, 10, "crz.txt", {}, devices::finMFD, devices::tpcCRZ); },
       "ECF_ReproduzirMemoriaFiscalMFD(2|0001|0010|" + d + "/crz.txt|)\n"},
      {"MF by COO", [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(1, 10, "coo.txt", {}, devices::finMF, devices::tpcCOO); },
       "ECF_DownloadMF(" + d + "/MF.BIN)\nECF_ReproduzirMemoriaFiscalMFD(2|0000001|0000010|" + d + "/coo.txt|" + d +
           "/MF.BIN)\n"},
      {"TDM by CRZ", [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(2, 3, "tdm.txt", {}, devices::finTDM, devices::tpcCRZ); },
       "ECF_ReproduzirMemoriaFiscalMFD(3|0002|0003|" + d + "/tdm.txt|)\n"},
      {"MFD by dates", [&](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(d1, d2, "mfd.txt", {}, devices::finMFD); },
       "ECF_ReproduzirMemoriaFiscalMFD(2|05/03/10|06/03/10|" + d + "/mfd.txt|)\n"},
      {"TDM by dates: one download, reproduced from", [&](TOrvoECFSwedaSTX& x) {
         x.ArquivoMFD_DLL(d1, d2, "tdmd.txt", {}, devices::finTDM);
       },
       "ECF_DownloadMF(" + d + "/Orvo.MF)\nECF_ReproduzirMemoriaFiscalMFD(3|05/03/10|06/03/10|" + d + "/tdmd.txt|" + d +
           "/Orvo.MF)\n"},
      {"MF binary", [](TOrvoECFSwedaSTX& x) { x.ArquivoMF_Binario_DLL("mf.bin"); }, "ECF_DownloadMF(" + d + "/mf.bin)\n"},
      {"MFD binary by COO", [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_Binario_DLL(devices::tdmfdCOO, "mfd.bin", "1", "10"); },
       "ECF_DownloadMFD(" + d + "/mfd.bin|2|1|10|0)\n"},
      {"CAT52 over three days", [](TOrvoECFSwedaSTX& x) {
         x.PafMF_GerarCAT52(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 3), "", "");
       },
       "ECF_DownloadMF(" + d + "/Orvo.MF)\nECF_GeraRegistrosCAT52MFD(" + d + "/Orvo.MF|01/12/2026)\n" +
           "ECF_GeraRegistrosCAT52MFD(" + d + "/Orvo.MF|02/12/2026)\nECF_GeraRegistrosCAT52MFD(" + d +
           "/Orvo.MF|03/12/2026)\n"},
      {"CAT52 with the first day after the last", [](TOrvoECFSwedaSTX& x) {
         x.PafMF_GerarCAT52(rtl::EncodeDate(2026, 12, 5), rtl::EncodeDate(2026, 12, 3), "", "");
       },
       "ECF_DownloadMF(" + d + "/Orvo.MF)\nECF_GeraRegistrosCAT52MFD(" + d + "/Orvo.MF|05/12/2026)\n"},
  };
  p.Ativar();
  for (const auto& c : casos) {
    p.biblioteca.Controlar("{\"fds_do_teste\":true}");
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), "") << c.nome;
    EXPECT_EQ(p.Operacao(), c.chamadas) << c.nome;
    EXPECT_NE(p.Chamadas().find("ECF_FechaPortaSerial()"), std::string::npos) << c.nome;
    EXPECT_TRUE(p.ecf.Ativo()) << c.nome;
  }
}

TEST(SwedaSTXBiblioteca, FailuresGiveThePortBackAndTheDriverActiveAgain) {
  SwedaSTXComBiblioteca p;
  const std::string d = p.dados.path().string();
  const struct {
    std::string script;
    std::function<void(TOrvoECFSwedaSTX&)> operacao;
    std::string erro;
  } casos[] = {
      {"\"codigos\":{\"ECF_DownloadMFD\":-3}", [](TOrvoECFSwedaSTX& x) { x.EspelhoMFD_DLL(1, 2, "a.txt", {}); },
       "Erro ao executar ECF_DownloadMFD.\r\nCod.: -3 - Não existe movimento"},
      {"\"codigos\":{\"ECF_DownloadMFD\":-9}", [](TOrvoECFSwedaSTX& x) { x.EspelhoMFD_DLL(1, 2, "a.txt", {}); },
       "Erro ao executar ECF_DownloadMFD.\r\nCod.: -9"},
      {"\"gerar_arquivo\":false", [](TOrvoECFSwedaSTX& x) { x.EspelhoMFD_DLL(1, 2, "b.txt", {}); },
       "Erro na execução de ECF_DownloadMFD.\r\nArquivo: \"" + d + "/b.txt\" não gerado"},
      {"\"gerar_arquivo\":false", [](TOrvoECFSwedaSTX& x) { x.ArquivoMF_Binario_DLL("c.bin"); },
       "Erro na execução de ECF_DownloadMF.\r\nArquivo: \"" + d + "/c.bin\" não gerado"},
      {"\"codigos\":{\"ECF_AbreConnectC\":3}", [](TOrvoECFSwedaSTX& x) { x.ArquivoMF_Binario_DLL("d.bin"); },
       "Erro: 3 ao abrir a Porta com:\r\nECF_AbrePortaSerial"},
      {"\"codigos\":{\"ECF_DownloadMF\":0}",
       [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(1, 2, "e.txt", {}, devices::finMF, devices::tpcCRZ); },
       "Erro ao executar xECFDownloadMF\r\nCod.: 0"},
      {"\"codigos\":{\"ECF_ReproduzirMemoriaFiscalMFD\":-30}",
       [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_DLL(1, 2, "f.txt", {}, devices::finMFD, devices::tpcCOO); },
       "Erro ao executar xECF_ReproduzirMemoriaFiscalMFD.\r\nCod.: -30 - Não implementado no modelo conectado."},
      {"\"codigos\":{\"ECF_ReproduzirMemoriaFiscalMFD\":-1}",
       [](TOrvoECFSwedaSTX& x) {
         x.ArquivoMFD_DLL(rtl::EncodeDate(2026, 1, 1), rtl::EncodeDate(2026, 1, 2), "g.txt", {}, devices::finMFD);
       },
       "Erro ao executar ECF_ReproduzirMemoriaFiscalMFD.\r\nCod.: -1 - Falta movimento em um dos arquivos binários."},
      {"\"codigos\":{\"ECF_GeraRegistrosCAT52MFD\":-2}",
       [](TOrvoECFSwedaSTX& x) { x.PafMF_GerarCAT52(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 3), "", ""); },
       "Erro ao executar ECF_DownloadMF.\r\nCod.: -2 - Parâmetro inválido na função.\r\nPara a data de: \"01/12/2026\""},
  };
  p.Ativar();
  for (const auto& c : casos) {
    p.biblioteca.Controlar("{\"fds_do_teste\":true," + c.script + "}");
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), c.erro);
    EXPECT_NE(p.Chamadas().find("ECF_FechaPortaSerial()"), std::string::npos) << c.erro;
    EXPECT_TRUE(p.ecf.Ativo()) << c.erro;
  }
}

TEST(SwedaSTXBiblioteca, TheMemoryImagesTheLibraryKeepsAreCopiedOverTheRequestedFile) {
  SwedaSTXComBiblioteca p;
  p.Ativar();
  // The library keeps them under the program folder, in "SWEDA/<serial>/"; the serial is I1's.
  const std::string serie(22, '0');
  const std::filesystem::path raiz = std::filesystem::path(foundation::PastaDoPrograma()) / "SWEDA";
  rtl::ScopeExit limpar([&]() noexcept {
    std::error_code erro;
    std::filesystem::remove_all(raiz, erro);
  });
  std::filesystem::create_directories(raiz / serie);
  std::ofstream(raiz / serie / (serie + ".MF")) << "IMAGEM MF";
  std::ofstream(raiz / serie / "MFD0001.MFD") << "IMAGEM MFD";
  const struct {
    const char* nome;
    std::function<void(TOrvoECFSwedaSTX&)> operacao;
    std::string arquivo, conteudo;
  } casos[] = {
      {"MF", [](TOrvoECFSwedaSTX& x) { x.ArquivoMF_Binario_DLL("mf.bin"); }, "mf.bin", "IMAGEM MF"},
      {"MFD", [](TOrvoECFSwedaSTX& x) { x.ArquivoMFD_Binario_DLL(devices::tdmfdTotal, "mfd.bin", "", ""); }, "mfd.bin",
       "IMAGEM MFD"},
  };
  for (const auto& c : casos) {
    // The library writes nothing where it is asked: the image is what the file gets.
    p.biblioteca.Controlar("{\"fds_do_teste\":true,\"gerar_arquivo\":false}");
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), "") << c.nome;
    std::ifstream f(p.dados.path() / c.arquivo);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()), c.conteudo) << c.nome;
  }
}

TEST(SwedaSTXBiblioteca, AMissingExportIsNamedBeforeThePortIsTouched) {
  SwedaSTXComBiblioteca p(FAKE_CONVECF_SEM_DOWNLOADMF);
  ASSERT_TRUE(p.biblioteca.Carregada()) << dlerror();
  p.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { p.D().EspelhoMFD_DLL(1, 2, "h.txt", {}); }),
            "Erro ao carregar a função:ECF_DownloadMF de: CONVECF.DLL");
  EXPECT_EQ(p.Chamadas(), "");
  EXPECT_TRUE(p.ecf.Ativo());
}

TEST(SwedaSTXBiblioteca, OneLoadSharedWithTheSwedaDriver) {
  TempDir pasta, dados;
  std::filesystem::copy_file(FAKE_CONVECF, pasta.path() / "CONVECF.DLL");
  std::ofstream(pasta.path() / "Swmfd.dll") << "auxiliar";
  const std::string caminho = (pasta.path() / "CONVECF.DLL").string();
  const auto carregada = [&] {
    void* h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  };
  RegistrarDriverDoFabricante<TOrvoECFSwedaSTX>(ecfSwedaSTX);
  {
    TOrvoECF stx;
    stx.SetModelo(ecfSwedaSTX);
    auto& ds = dynamic_cast<TOrvoECFSwedaSTX&>(stx.ECF());
    ds.SetPathDLL(pasta.path().string());
    ds.PastaDados = dados.path().string();
    {
      TOrvoECF sweda;
      sweda.SetModelo(ecfSweda);
      auto& dw = dynamic_cast<TOrvoECFSweda&>(sweda.ECF());
      dw.SetPathDLL(pasta.path().string());
      dw.PastaDados = dados.path().string();
      dw.ArquivoMF_Binario_DLL("sweda.bin");
      // The library is told the STX driver's port (its settings name it), then let go by the test.
      void* h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD);
      ASSERT_NE(h, nullptr);
      const std::string script = "{\"porta\":\"" + stx.Device().Porta() + "\"}";
      reinterpret_cast<void (*)(const char*)>(dlsym(h, "fake_control"))(script.c_str());
      dlclose(h);
      ds.EspelhoMFD_DLL(1, 2, "stx.txt", {});
      EXPECT_TRUE(std::filesystem::exists(dados.path() / "sweda.bin"));
      EXPECT_TRUE(std::filesystem::exists(dados.path() / "stx.txt"));
    }
    EXPECT_TRUE(carregada());  // still held by the STX driver
  }
  EXPECT_FALSE(carregada());
}

}  // namespace
}  // namespace orvo::ecf
