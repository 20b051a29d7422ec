// ecf/daruma/orvo_ecf_daruma_dll_test.cpp — the files of the fiscal and detail memories through
// the maker's library: the test library (daruma/fake_darumaframework) is copied into the folder
// the driver is given, the printer plays on a pseudo-terminal, and the library's log shows each
// call, its arguments, and whether the driver still held the port while it ran.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ecf/daruma/daruma_test_support.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/biblioteca_de_teste.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDaruma;
using orvo::ecf::testing::FamiliaDaruma;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;

// The printer, the component on its port, and the test library in the driver's PathDLL.
struct BancadaDLLDaruma : BancadaDaruma {
  TempDir pasta;
  orvo::testing::BibliotecaDeTeste biblioteca;

  explicit BancadaDLLDaruma(const char* origem = FAKE_DARUMAFRAMEWORK)
      : BancadaDaruma(FamiliaDaruma::MFD),
        biblioteca(origem, pasta / "libDarumaFrameWork.so", outro_lado.SlavePath()) {
    D().SetPathDLL(pasta.path().string());
    // The pseudo-terminal kit keeps its own end open: the library is told before the driver opens.
    Controlar("{\"fds_do_teste\":true}");
  }
  ~BancadaDLLDaruma() { ecf.Desativar(); }
  void Controlar(const std::string& json) { biblioteca.Controlar(json); }
  std::string Chamadas() const { return biblioteca.Chamadas(); }
  void Ativar() {
    ASSERT_TRUE(biblioteca.Carregada()) << dlerror();
    BancadaDaruma::Ativar();
  }
  // The calls after the configuration.
  std::string Exportacoes() const {
    std::string r, linha;
    std::istringstream in(Chamadas());
    while (std::getline(in, linha))
      if (linha.rfind("eDefinirModoRegistro_Daruma", 0) != 0 && linha.rfind("regAlterarValor_Daruma", 0) != 0)
        r += linha + "\n";
    return r;
  }
};

std::string Ler(const std::filesystem::path& arquivo) {
  std::ifstream in(arquivo);
  std::string s;
  std::getline(in, s);
  return s;
}

TEST(DarumaDLL, ReturnCodesAreDescribed) {
  EXPECT_EQ(DescricaoRetornoDLLDaruma(1), "Operação realizada com sucesso.");
  EXPECT_EQ(DescricaoRetornoDLLDaruma(-6), "Impressora Desligada.");
  EXPECT_EQ(DescricaoRetornoDLLDaruma(-102), "Erro ao LER ou ESCREVER arquivo.");
  EXPECT_EQ(DescricaoRetornoDLLDaruma(-119), "Leitura dos binários abortada");
  EXPECT_EQ(DescricaoRetornoDLLDaruma(-11), "Erro desconhecido.");
}

TEST(DarumaDLL, TheMirrorIsMadeWithThePortLentAndMovedToItsDestination) {
  BancadaDLLDaruma b;
  b.Ativar();
  const auto saida = b.pasta / "saida";
  std::filesystem::create_directories(saida);
  const auto destino = saida / "espelho.txt";
  b.ecf.ECF().EspelhoMFD_DLL(5, 10, destino.string(), {});
  const std::string pastaBarra = saida.string() + "/";
  const std::string esperado = "eDefinirModoRegistro_Daruma(2)\n"
                               "regAlterarValor_Daruma(START\\Produto|ECF)\n"
                               "regAlterarValor_Daruma(ECF\\ControleAutomatico|1)\n"
                               "regAlterarValor_Daruma(ECF\\PortaSerial|" +
                               b.outro_lado.SlavePath() +
                               ")\n"
                               "regAlterarValor_Daruma(ECF\\Velocidade|" +
                               std::to_string(b.D().Device()->Baud()) +
                               ")\n"
                               "regAlterarValor_Daruma(START\\LocalArquivos|" +
                               pastaBarra +
                               ")\n"
                               "regAlterarValor_Daruma(START\\LocalArquivosRelatorios|" +
                               pastaBarra +
                               ")\n"
                               "rGerarEspelhoMFD_ECF_Daruma(2|000005|000010)\n";
  EXPECT_EQ(b.Chamadas(), esperado);
  EXPECT_EQ(Ler(destino), "rGerarEspelhoMFD_ECF_Daruma");
  EXPECT_FALSE(std::filesystem::exists(saida / "Espelho_MFD.txt"));
  EXPECT_TRUE(b.ecf.Ativo());
  // The library's pause after its release goes through the driver's clock.
  EXPECT_NE(std::find(b.pausas.begin(), b.pausas.end(), 300), b.pausas.end());
}

TEST(DarumaDLL, AMirrorNamedLikeTheLibrarysFileIsLeftWhereTheLibraryWroteIt) {
  BancadaDLLDaruma b;
  b.Ativar();
  const auto destino = b.pasta / "espelho_mfd.txt";
  b.ecf.ECF().EspelhoMFD_DLL(rtl::EncodeDate(2026, 3, 1), rtl::EncodeDate(2026, 3, 3), destino.string(), {});
  EXPECT_EQ(b.Exportacoes(), "rGerarEspelhoMFD_ECF_Daruma(1|010326|030326)\n");
  EXPECT_TRUE(std::filesystem::exists(b.pasta / "Espelho_MFD.txt"));
  EXPECT_FALSE(std::filesystem::exists(destino));
}

TEST(DarumaDLL, ReportFilesByPurposeAndRange) {
  using devices::finMF, devices::finMFD, devices::finNFPTDM, devices::finSintegra, devices::finSPED,
      devices::finTDM, devices::tpcCOO, devices::tpcCRZ;
  const TDateTime ini = rtl::EncodeDate(2026, 3, 1), fim = rtl::EncodeDate(2026, 3, 31);
  const struct {
    std::function<void(TOrvoECFClass&, const std::string&)> exportar;
    std::string chamada;
  } casos[] = {
      {[](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(1, 20, a, {}, finMF, tpcCRZ); },
       "rGerarRelatorio_ECF_Daruma(MF|CRZ|000001|000020)"},
      {[](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(7, 9, a, {}, finTDM, tpcCOO); },
       "rGerarRelatorio_ECF_Daruma(TDM|COO|000007|000009)"},
      {[&](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(ini, fim, a, {}, finMFD); },
       "rGerarRelatorio_ECF_Daruma(MFD|DATAM|01032026|31032026)"},
      {[&](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(ini, fim, a, {}, finSintegra); },
       "rGerarRelatorio_ECF_Daruma(SINTEGRA|DATAM|01032026|31032026)"},
      {[&](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(ini, fim, a, {}, finSPED); },
       "rGerarRelatorio_ECF_Daruma(SPED|DATAM|01032026|31032026)"},
      {[&](TOrvoECFClass& d, const std::string& a) { d.PafMF_GerarCAT52(ini, fim, a); },
       "rGerarRelatorio_ECF_Daruma(NFPTDM|DATAM|01032026|31032026)"},
      {[](TOrvoECFClass& d, const std::string& a) { d.ArquivoMF_Binario_DLL(a); },
       "rEfetuarDownloadMF_ECF_Daruma(saida.txt)"},
      {[](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_Binario_DLL(devices::tdmfdTotal, a, "5", "6"); },
       "rEfetuarDownloadMFD_ECF_Daruma(COO|000001|999999|saida.txt)"},
      {[](TOrvoECFClass& d, const std::string& a) {
         d.ArquivoMFD_Binario_DLL(devices::tdmfdData, a, "01032026", "02032026");
       },
       "rEfetuarDownloadMFD_ECF_Daruma(DATAM|01032026|02032026|saida.txt)"},
  };
  for (const auto& c : casos) {
    BancadaDLLDaruma b;
    b.Ativar();
    const auto destino = b.pasta / "saida.txt";
    std::ofstream(destino) << "velho\n";
    c.exportar(b.ecf.ECF(), destino.string());
    EXPECT_EQ(b.Exportacoes(), c.chamada + "\n");
    EXPECT_EQ(Ler(destino), c.chamada.substr(0, c.chamada.find('('))) << c.chamada;
    EXPECT_TRUE(b.ecf.Ativo()) << c.chamada;
    // Only the destination is left in the folder: the library's own file was moved onto it.
    size_t arquivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(b.pasta.path()))
      if (e.path().extension() != ".so") ++arquivos;
    EXPECT_EQ(arquivos, 1u) << c.chamada;
  }
}

TEST(DarumaDLL, PurposesARangeCannotServeAreRefusedBeforeLoading) {
  const struct {
    std::function<void(TOrvoECFClass&)> exportar;
    std::string erro;
  } casos[] = {
      {[](TOrvoECFClass& d) { d.ArquivoMFD_DLL(1, 2, "/tmp/x", {}, devices::finSPED, devices::tpcCOO); },
       "Finalidades SINTEGRA e SPED somente podem ser utilizadas por DATA DE MOVIMENTO"},
      {[](TOrvoECFClass& d) { d.ArquivoMFD_DLL(1, 2, "/tmp/x", {}, devices::finRZ, devices::tpcCOO); },
       "Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM"},
      {[](TOrvoECFClass& d) { d.ArquivoMFD_DLL(1.0, 2.0, "/tmp/x", {}, devices::finRFD); },
       "Finalidade não reconhecida, finalidades válidas: MF, MFD, TDM, NFP, NFPTDM, SINTEGRA, SPED"},
  };
  for (const auto& c : casos) {
    BancadaDLLDaruma b;
    b.Ativar();
    EXPECT_EQ(ExceptionMessage([&] { c.exportar(b.ecf.ECF()); }), c.erro);
    EXPECT_EQ(b.Chamadas(), "");
    EXPECT_TRUE(b.ecf.Ativo());
  }
}

TEST(DarumaDLL, AnInactiveDriverWorksOnTheMemoryImagesOfTheDestinationFolder) {
  BancadaDLLDaruma b;
  b.Ativar();
  b.ecf.Desativar();
  const auto destino = b.pasta / "ato.txt";
  const std::string p = b.pasta.path().string() + "/";
  const std::string chamada = "rGerarRelatorioOffline_ECF_Daruma(MF|COO|000001|000002|" + p + "Daruma.mf|" + p +
                              "Daruma.mfd|" + p + "Daruma.inf)\n";
  // Without the images the library refuses.
  EXPECT_EQ(ExceptionMessage([&] {
              b.ecf.ECF().ArquivoMFD_DLL(1, 2, destino.string(), {}, devices::finMF, devices::tpcCOO);
            }),
            "Erro ao executar rGerarRelatorioOffline_ECF_Daruma.\r\nCod.: -115 Erro ao abrir arquivos .idx/.dat/.mf");
  EXPECT_EQ(b.Exportacoes(), chamada);
  EXPECT_FALSE(b.ecf.Ativo());
  for (const char* imagem : {"Daruma.mf", "Daruma.mfd", "Daruma.inf"}) std::ofstream(b.pasta / imagem) << "x";
  b.Controlar("{}");
  b.ecf.ECF().ArquivoMFD_DLL(1, 2, destino.string(), {}, devices::finMF, devices::tpcCOO);
  EXPECT_EQ(b.Exportacoes(), chamada);
  EXPECT_EQ(Ler(destino), "rGerarRelatorioOffline_ECF_Daruma");
  EXPECT_FALSE(b.ecf.Ativo());
}

TEST(DarumaDLL, FailuresStillReleaseTheLibraryAndActivateTheDriver) {
  const struct {
    const char* controle;
    std::function<void(TOrvoECFClass&, const std::string&)> exportar;
    std::string erro;
  } casos[] = {
      {R"({"codigos":{"rGerarEspelhoMFD_ECF_Daruma":-6}})",
       [](TOrvoECFClass& d, const std::string& a) { d.EspelhoMFD_DLL(1, 2, a, {}); },
       "Erro ao executar rGerarEspelhoMFD_ECF_Daruma.\r\nCod.: -6 Impressora Desligada."},
      {R"({"codigos":{"rGerarRelatorio_ECF_Daruma":0}})",
       [](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(1, 2, a, {}, devices::finMF, devices::tpcCOO); },
       "Erro ao executar xrGerarRelatorio_ECF_Daruma.\r\nCod.: 0 Erro durante a execução."},
      {R"({"gerar_arquivo":false})",
       [](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(1, 2, a, {}, devices::finMF, devices::tpcCOO); },
       "Erro na execução de xrGerarRelatorio_ECF_Daruma.\r\nCod: 1 Operação realizada com sucesso.\r\nModo: "
       "On-Line\r\nArquivo: \"ATO_MF_COO.TXT\" não gerado"},
      {R"({"gerar_arquivo":false})", [](TOrvoECFClass& d, const std::string& a) { d.EspelhoMFD_DLL(1, 2, a, {}); },
       "Erro na execução de rGerarEspelhoMFD_ECF_Daruma.\r\nArquivo: \"Espelho_MFD.txt\" não gerado"},
      {R"({"codigos":{"regAlterarValor_Daruma":-4}})",
       [](TOrvoECFClass& d, const std::string& a) { d.EspelhoMFD_DLL(1, 2, a, {}); },
       "Erro: -4 Chave do Registry não encontrada.\r\nao chamar: \r\nxregAlterarValor_Daruma( \"START\\Produto\", "
       "\"ECF\" ) "},
      {R"({"codigos":{"eDefinirModoRegistro_Daruma":-1}})",
       [](TOrvoECFClass& d, const std::string& a) { d.ArquivoMF_Binario_DLL(a); },
       "Erro: -1 Erro do Método.\r\nao chamar: \r\nxeDefinirModoRegistro_Daruma( \"2\" )"},
      {R"({"codigos":{"rEfetuarDownloadMFD_ECF_Daruma":-118}})",
       [](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_Binario_DLL(devices::tdmfdCOO, a, "1", "2"); },
       "Erro ao executar rEfetuarDownloadMFD_ECF_Daruma.\r\nCod.: -118 Erro ao abrir porta serial"},
  };
  for (const auto& c : casos) {
    BancadaDLLDaruma b;
    b.Ativar();
    b.Controlar(c.controle);
    EXPECT_EQ(ExceptionMessage([&] { c.exportar(b.ecf.ECF(), (b.pasta / "saida.txt").string()); }), c.erro)
        << c.controle;
    EXPECT_TRUE(b.ecf.Ativo()) << c.controle;
    EXPECT_EQ(b.Chamadas().find("ATIVO"), std::string::npos) << b.Chamadas();
  }
}

// A file of the library's name left by an earlier export is no proof of this one: a library that
// writes nothing is an error, and the old file never reaches the destination.
TEST(DarumaDLL, AFileLeftByAnEarlierExportIsNotTakenForTheNewOne) {
  const struct {
    const char* antigo;
    std::function<void(TOrvoECFClass&, const std::string&)> exportar;
    std::string erro;
  } casos[] = {
      {"Espelho_MFD.txt", [](TOrvoECFClass& d, const std::string& a) { d.EspelhoMFD_DLL(1, 2, a, {}); },
       "Erro na execução de rGerarEspelhoMFD_ECF_Daruma.\r\nArquivo: \"Espelho_MFD.txt\" não gerado"},
      {"ATO_MF_COO.TXT",
       [](TOrvoECFClass& d, const std::string& a) { d.ArquivoMFD_DLL(1, 2, a, {}, devices::finMF, devices::tpcCOO); },
       "Erro na execução de xrGerarRelatorio_ECF_Daruma.\r\nCod: 1 Operação realizada com sucesso.\r\nModo: "
       "On-Line\r\nArquivo: \"ATO_MF_COO.TXT\" não gerado"},
  };
  for (const auto& c : casos) {
    BancadaDLLDaruma b;
    b.Ativar();
    std::ofstream(b.pasta / c.antigo) << "de ontem";
    b.Controlar(R"({"gerar_arquivo":false})");
    const std::string destino = (b.pasta / "saida.txt").string();
    EXPECT_EQ(ExceptionMessage([&] { c.exportar(b.ecf.ECF(), destino); }), c.erro) << c.antigo;
    EXPECT_FALSE(std::filesystem::exists(destino)) << c.antigo;
  }
}

TEST(DarumaDLL, ALibraryLackingOneFunctionIsRefusedByItsName) {
  BancadaDLLDaruma b(FAKE_DARUMAFRAMEWORK_SEM_PRODUTO);
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().EspelhoMFD_DLL(1, 2, (b.pasta / "e.txt").string(), {}); }),
            "Erro ao carregar a função: eDefinirProduto de: DarumaFrameWork.dll");
  EXPECT_EQ(b.Chamadas(), "");
  EXPECT_TRUE(b.ecf.Ativo());
}

TEST(DarumaDLL, TheProgramIsIdentifiedToThePrinterAndToTheLibrary) {
  BancadaDLLDaruma b;
  b.Ativar();
  const std::string d6 = orvo::ecf::testing::BytesDaruma({0x1C, 'C', 0xD6});
  b.impressora.RespostaPrefixo(d6, "");
  b.D().IdentificaPAF("ORVO 1.0", "ABC123");
  EXPECT_EQ(b.impressora.Quantos(d6 + "ABC123" + std::string(36, ' ') + "ORVO 1.0" + std::string(34, ' ')), 1);
  const std::string log = b.Chamadas();
  EXPECT_NE(log.find("regAlterarValor_Daruma(ECF\\MensagemApl1|ABC123)\nregAlterarValor_Daruma(ECF\\MensagemApl2|ORVO "
                     "1.0)\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(b.ecf.Ativo());
  // The library's refusal is only logged; the printer's own refusal is passed on.
  b.Controlar(R"({"codigos":{"regAlterarValor_Daruma":-4}})");
  EXPECT_EQ(ExceptionMessage([&] { b.D().IdentificaPAF("ORVO 1.0", "ABC123"); }), "");
  b.impressora.FalhaNoComando(d6, {1, 0, 0}, 1);
  EXPECT_NE(ExceptionMessage([&] { b.D().IdentificaPAF("ORVO 1.0", "ABC123"); }), "");
}

TEST(DarumaDLL, APromotionalBitmapIsCheckedBeforeTheLibraryGetsIt) {
  BancadaDLLDaruma b;
  b.Ativar();
  const auto bmp = b.pasta / "logo.BmP";
  const auto png = b.pasta / "logo.png";
  std::ofstream(bmp) << "BM";
  std::ofstream(png) << "PNG";
  const struct {
    int indice;
    std::string caminho, erro;
  } casos[] = {
      {6, bmp.string(), "Posição do Bitmap dever ser um número entre 1 e 5."},
      {1, "   ", "Caminho para o arquivo de imagem não foi informado."},
      {1, (b.pasta / "falta.bmp").string(), "Arquivo \"" + (b.pasta / "falta.bmp").string() + "\", não foi encontrado."},
      {1, png.string(), "Arquivo \"" + png.string() + "\", deve ser um arquivo do tipo bitmap."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramarBitmapPromocional(c.indice, c.caminho, devices::alCentro); }),
              c.erro);
  EXPECT_EQ(b.Chamadas(), "");
  b.D().ProgramarBitmapPromocional(2, bmp.string(), devices::alCentro);
  b.D().ProgramarBitmapPromocional(3, bmp.string(), devices::alEsquerda);
  EXPECT_EQ(b.Exportacoes(), "eCarregarBitmapPromocional_ECF_Daruma(" + bmp.string() +
                                 "|02|000)\neCarregarBitmapPromocional_ECF_Daruma(" + bmp.string() + "|03|001)\n");
  EXPECT_TRUE(b.ecf.Ativo());
}

}  // namespace
}  // namespace orvo::ecf
