// ecf/sweda/orvo_ecf_sweda_dll_test.cpp — the Sweda driver's files through the test build of
// Sweda's library in its PathDLL: the port lent to the library and taken back (also when the
// library fails), the files written where they are named (a bare name in the data folder), and
// the messages when the companion library or an export is missing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ecf/sweda/convecf.h"
#include "ecf/sweda/sweda_test_support.h"
#include "tests/support/biblioteca_de_teste.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::SwedaNoPty;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The printer, the component on its port, the test library in the driver's PathDLL (named in
// lower case: the driver finds it all the same) and the data folder.
struct SwedaComBiblioteca : SwedaNoPty {
  TempDir bibliotecas;
  TempDir dados;
  orvo::testing::BibliotecaDeTeste biblioteca;

  explicit SwedaComBiblioteca(const char* origem = FAKE_CONVECF, bool comSwmfd = true)
      : biblioteca(origem, bibliotecas.path() / "convecf.dll", lado.SlavePath()) {
    if (comSwmfd) std::ofstream(bibliotecas.path() / "SWMFD.DLL") << "auxiliar";
    std::ofstream(bibliotecas.path() / "SWC.INI") << "[antigo]";
    Driver().SetPathDLL(bibliotecas.path().string());
    Driver().PastaDados = dados.path().string();
    // The pseudo-terminal kit keeps its own end open: the library is told before the driver opens.
    biblioteca.Controlar("{\"fds_do_teste\":true}");
  }
  ~SwedaComBiblioteca() { ecf.Desativar(); }
  std::string Chamadas() const { return biblioteca.Chamadas(); }
};

TEST(SwedaBiblioteca, AnMFDMirrorGoesToTheDataFolderAndThePortComesBack) {
  SwedaComBiblioteca p;
  ASSERT_TRUE(p.biblioteca.Carregada()) << dlerror();
  p.ecf.Ativar();
  p.Driver().EspelhoMFD_DLL(rtl::EncodeDate(2010, 3, 5), rtl::EncodeDate(2010, 3, 6), "espelho.txt", {});
  const std::string arquivo = (p.dados.path() / "espelho.txt").string();
  EXPECT_TRUE(std::filesystem::exists(arquivo));
  EXPECT_EQ(p.Chamadas(), "ECF_AbrePortaSerial()\nECF_DownloadMFD(" + arquivo +
                              "|1|05/03/10|06/03/10|0)\nECF_FechaPortaSerial()\n");
  // The library's own settings beside it are its own: they are kept.
  EXPECT_EQ(orvo::testing::ReadFileBytes(p.bibliotecas.path() / "SWC.INI"), "[antigo]");
  EXPECT_TRUE(p.ecf.Ativo());
  p.ecf.NumCupom();  // the port is the driver's again
}

TEST(SwedaBiblioteca, TheFilesOfEachOperation) {
  SwedaComBiblioteca p;
  const std::string pasta = p.dados.path().string();
  struct Caso {
    std::function<void(TOrvoECFSweda&)> operacao;
    std::string chamadas;
  } casos[] = {
      {[](TOrvoECFSweda& d) { d.EspelhoMFD_DLL(12, 345, "coo.txt", {}); },
       "ECF_DownloadMFD(" + pasta + "/coo.txt|2|000012|000345|0)"},
      {[](TOrvoECFSweda& d) { d.ArquivoMFD_DLL(3, 7, "crz.txt", {}, devices::finMFD, devices::tpcCRZ); },
       "ECF_DownloadMF(" + pasta + "/MF.BIN)\nECF_ReproduzirMemoriaFiscalMFD(2|0003|0007|" + pasta + "/crz.txt|" + pasta +
           "/MF.BIN)"},
      {[](TOrvoECFSweda& d) { d.ArquivoMFD_DLL(3, 7, "coo7.txt", {}, devices::finMFD, devices::tpcCOO); },
       "ECF_DownloadMF(" + pasta + "/MF.BIN)\nECF_ReproduzirMemoriaFiscalMFD(2|0000003|0000007|" + pasta +
           "/coo7.txt|" + pasta + "/MF.BIN)"},
      {[](TOrvoECFSweda& d) { d.ArquivoMF_Binario_DLL("mf.bin"); }, "ECF_DownloadMF(" + pasta + "/mf.bin)"},
  };
  for (const Caso& c : casos) {
    p.biblioteca.Controlar("{\"fds_do_teste\":true}");
    c.operacao(p.Driver());
    EXPECT_EQ(p.Chamadas(), "ECF_AbrePortaSerial()\n" + c.chamadas + "\nECF_FechaPortaSerial()\n");
    EXPECT_FALSE(p.ecf.Ativo());  // inactive before, inactive after
  }
}

TEST(SwedaBiblioteca, FailuresGiveThePortBackAndTheDriverActiveAgain) {
  struct Caso {
    std::string script;
    std::function<void(TOrvoECFSweda&)> operacao;
    std::string erro;
  } casos[] = {
      {"{\"fds_do_teste\":true,\"codigos\":{\"ECF_DownloadMFD\":-5}}",
       [](TOrvoECFSweda& d) { d.EspelhoMFD_DLL(1, 2, "a.txt", {}); }, "Erro ao executar ECF_DownloadMFD.\r\nCod.: -5"},
      {"{\"fds_do_teste\":true,\"gerar_arquivo\":false}", [](TOrvoECFSweda& d) { d.EspelhoMFD_DLL(1, 2, "b.txt", {}); },
       "Erro na execução de ECF_DownloadMFD.\r\nArquivo: \"{dados}/b.txt\" não gerado"},
      {"{\"fds_do_teste\":true,\"codigos\":{\"ECF_DownloadMF\":0}}",
       [](TOrvoECFSweda& d) { d.ArquivoMF_Binario_DLL("c.bin"); }, "Erro ao executar ECF_DownloadMF.\r\nCod.: 0"},
      {"{\"fds_do_teste\":true,\"codigos\":{\"ECF_AbrePortaSerial\":3}}",
       [](TOrvoECFSweda& d) { d.ArquivoMF_Binario_DLL("d.bin"); },
       "Erro: 3 ao abrir a Porta com:\r\nECF_AbrePortaSerial"},
      {"{\"fds_do_teste\":true}",
       [](TOrvoECFSweda& d) {
         d.ArquivoMFD_DLL(1, 2, "e.txt", {}, devices::finMFD, static_cast<devices::TOrvoECFTipoContador>(9));
       },
       "Tipo de contador desconhecido, tipos válidos: CRZ, COO"},
  };
  SwedaComBiblioteca p;
  p.ecf.Ativar();
  for (Caso& c : casos) {
    const size_t marca = c.erro.find("{dados}");
    if (marca != std::string::npos) c.erro.replace(marca, 7, p.dados.path().string());
    p.biblioteca.Controlar(c.script);
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.Driver()); }), c.erro);
    EXPECT_NE(p.Chamadas().find("ECF_FechaPortaSerial()"), std::string::npos) << c.erro;
    EXPECT_TRUE(p.ecf.Ativo()) << c.erro;
  }
}

TEST(SwedaBiblioteca, WithoutTheCompanionLibraryNothingIsTouched) {
  SwedaComBiblioteca p(FAKE_CONVECF, false);
  p.ecf.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ArquivoMF_Binario_DLL("x.bin"); }),
            "Não foi encontrada a dll auxiliar Swmfd.dll.");
  EXPECT_EQ(p.Chamadas(), "");
  EXPECT_TRUE(p.ecf.Ativo());
  EXPECT_TRUE(std::filesystem::exists(p.bibliotecas.path() / "SWC.INI"));
}

TEST(SwedaBiblioteca, AMissingExportIsNamedAndTheEarlierOnesStayBound) {
  SwedaComBiblioteca p(FAKE_CONVECF_SEM_DOWNLOADMF);
  ASSERT_TRUE(p.biblioteca.Carregada()) << dlerror();
  p.ecf.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().EspelhoMFD_DLL(1, 2, "f.txt", {}); }),
            "Erro ao carregar a função:ECF_DownloadMF de: CONVECF.DLL");
  EXPECT_EQ(p.Chamadas(), "");
  EXPECT_TRUE(p.ecf.Ativo());
}

TEST(SwedaBiblioteca, OneLoadIsSharedWhileAnyoneHoldsIt) {
  TempDir pasta;
  std::filesystem::copy_file(FAKE_CONVECF, pasta.path() / "CONVECF.DLL");
  std::ofstream(pasta.path() / "Swmfd.dll") << "auxiliar";
  auto a = TOrvoBibliotecaCONVECF::Obter(pasta.path().string());
  auto b = TOrvoBibliotecaCONVECF::Obter(pasta.path().string() + "/");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a->Funcao("ECF_DownloadMF"), nullptr);
  const std::string caminho = a->Caminho();
  a.reset();
  void* ainda = dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(ainda, nullptr);  // still held by b
  if (ainda) dlclose(ainda);
  b.reset();
  EXPECT_EQ(dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
}  // namespace orvo::ecf
