// ecf/fiscnet/orvo_ecf_fiscnet_dll_test.cpp — the FiscNET driver's fiscal files through the test
// builds of the makers' libraries in its PathDLL (named in other cases than the driver asks for):
// the library of the maker read at activation, the arguments of each call, the files in the data
// folder, the port free while the library works (the libraries refuse a port still held) and the
// driver active again afterwards, also after a failure; "ELGIN.ini" when Elgin's library asks for
// it; a missing export named before anything is called.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/biblioteca_de_teste.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::testing::BibliotecaDeTeste;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using Operacao = std::function<void(TOrvoECFFiscNET&)>;

std::string LerArquivoFiscNET(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The printer on its pseudo-terminal, the four libraries in the driver's PathDLL and the data folder.
struct FiscNETComBibliotecas : BancadaFiscNET {
  TempDir pastaDLL;
  TempDir dados;
  std::vector<std::unique_ptr<BibliotecaDeTeste>> bibliotecas;

  explicit FiscNETComBibliotecas(const char* dllg2 = FAKE_FISCNET_DLLG2, bool comElgin = true) {
    const std::pair<const char*, const char*> copias[] = {{dllg2, "dllg2_gerador.dll"},
                                                          {comElgin ? FAKE_FISCNET_ELGIN : nullptr, "ELGIN.DLL"},
                                                          {FAKE_FISCNET_LEITURA, "leitura.dll"},
                                                          {FAKE_FISCNET_ATO17, "Ato17.dll"}};
    for (const auto& [origem, nome] : copias)
      if (origem)
        bibliotecas.push_back(
            std::make_unique<BibliotecaDeTeste>(origem, pastaDLL.path() / nome, outro_lado.SlavePath()));
    impressora.Texto("Modelo", "X5");
    impressora.Inteiro("ContadorProprietarios", "3");
    D().SetPathDLL(pastaDLL.path().string());
    D().PastaDados = dados.path().string();
    D().RFDID = "ABC";
  }
  bool Carregadas() const {
    for (const auto& b : bibliotecas)
      if (!b->Carregada()) return false;
    return true;
  }
  // The maker and the libraries' script, told while the driver does not hold the port (what the
  // test itself keeps open on it is not counted as held), then the driver active.
  void Preparar(const std::string& marca, const std::string& script = "") {
    ecf.Desativar();
    impressora.Texto("Marca", marca);
    for (const auto& b : bibliotecas) b->Controlar("{\"fds_do_teste\":true" + (script.empty() ? "" : "," + script) + "}");
    Ativar();
  }
  std::string Chamadas() const {
    std::string r;
    for (const auto& b : bibliotecas) r += b->Chamadas();
    return r;
  }
  std::string D_(const std::string& nome) const { return (dados.path() / nome).string(); }
  std::string Porta() const { return outro_lado.SlavePath(); }
};

const TDateTime kDia1 = rtl::EncodeDate(2026, 12, 1), kDia3 = rtl::EncodeDate(2026, 12, 3);

TEST(FiscNETBibliotecas, EachMakersLibraryWithItsArguments) {
  FiscNETComBibliotecas p;
  ASSERT_TRUE(p.Carregadas()) << dlerror();
  const std::string P = p.Porta(), S = "EL0123456789";
  std::filesystem::create_directories(p.dados.path() / "nfp");
  const std::string cat52 = CompoeNomeArquivoCAT52("ABC", S, kDia1);
  const struct {
    const char* marca;
    Operacao operacao;
    std::string chamadas, arquivo, conteudo;
  } casos[] = {
      {"DataRegis", [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "mfd.txt", {}, devices::finMFD); },
       "Gera_AtoCotepe1704_Periodo_MFD(" + P + "|X5|" + p.D_("mfd.txt") + "|01/12/2026|03/12/2026)\n", "mfd.txt",
       "Gera_AtoCotepe1704_Periodo_MFD\n"},
      {"regis", [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "mf.txt", {}, devices::finMF); },
       "Gera_AtoCotepe1704_Periodo_MF(" + P + "|X5|" + p.D_("mf.txt") + "|01/12/2026|03/12/2026)\n", "mf.txt",
       "Gera_AtoCotepe1704_Periodo_MF\n"},
      {"Termoprinter",
       [](auto& d) { d.ArquivoMFD_DLL(10, 20, "paf.txt", {}, devices::finMFD, devices::tpcCOO); },
       "Gera_PAF(" + P + "|X5|" + p.D_("paf.txt") + "|000010|000020)\n", "paf.txt", "Gera_PAF\n"},
      {"DataRegis", [&](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, p.D_("nfp/"), {}, devices::finNFPTDM); },
       "Gera_AtoCotepe1704_Periodo_MFD(" + P + "|X5|" + p.D_("nfp/" + cat52) + "|01/12/2026|03/12/2026)\n",
       "nfp/" + cat52, "Gera_AtoCotepe1704_Periodo_MFD\n"},
      {"DataRegis", [](auto& d) { d.ArquivoMF_Binario_DLL("mf.bin"); },
       "Gera_PAF(" + P + "|X5|" + p.D_("OrvoMF.MF") + "|000001|999999)\n", "mf.bin", "Gera_PAF\n"},
      {"Elgin", [](auto& d) { d.EspelhoMFD_DLL(10, 20, "coo.txt", {}); },
       "Elgin_AbrePortaSerial()\nElgin_DownloadMFD(" + p.D_(".mfd") + "|2|000010|000020|3)\nElgin_FormatoDadosMFD(" +
           p.D_(".mfd") + "|" + p.D_("coo.txt") + "|0|2|000010|000020|3)\nElgin_FechaPortaSerial()\n",
       "coo.txt", "Elgin_FormatoDadosMFD\n"},
      {"Elgin", [](auto& d) { d.EspelhoMFD_DLL(kDia1, kDia3, "data.txt", {}); },
       "Elgin_AbrePortaSerial()\nElgin_DownloadMFD(" + p.D_(".mfd") + "|1|011226|031226|)\nElgin_FormatoDadosMFD(" +
           p.D_(".mfd") + "|" + p.D_("data.txt") + "|0|1|011226|031226|)\nElgin_FechaPortaSerial()\n",
       "data.txt", "Elgin_FormatoDadosMFD\n"},
      {"Elgin", [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "tdm.txt", {}, devices::finTDM); },
       "Elgin_AbrePortaSerial()\nElgin_LeMemoriasBinario(" + p.D_("Memoria.tdm") + "|" + S +
           "|1)\nElgin_GeraArquivoATO17Binario(" + p.D_("Memoria.tdm") + "|" + p.D_("tdm.txt") +
           "|20261201|20261203|D|3|TDM)\nElgin_FechaPortaSerial()\n",
       "tdm.txt", "Elgin_GeraArquivoATO17Binario\n"},
      {"Elgin", [](auto& d) { d.ArquivoMFD_DLL(4, 8, "crz.txt", {}, devices::finNFPTDM, devices::tpcCRZ); },
       "Elgin_AbrePortaSerial()\nElgin_LeMemoriasBinario(" + p.D_("Memoria.tdm") + "|" + S +
           "|1)\nElgin_GeraArquivoATO17Binario(" + p.D_("Memoria.tdm") + "|" + p.D_("crz.txt") +
           "|000004|000008|C|3|MFD)\nElgin_FechaPortaSerial()\n",
       "crz.txt", "Elgin_GeraArquivoATO17Binario\n"},
      {"Elgin", [](auto& d) { d.ArquivoMFD_Binario_DLL(devices::tdmfdCOO, "mfd.bin", "000001", "000009"); },
       "Elgin_AbrePortaSerial()\nElgin_LeMemoriasBinario(" + p.D_("OrvoMFD.MFD") + "|" + S +
           "|1)\nElgin_FechaPortaSerial()\n",
       "mfd.bin", "Elgin_LeMemoriasBinario\n"},
      {"Urano", [](auto& d) { d.ArquivoMFD_DLL(5, 9, "mf5.txt", {}, devices::finMF, devices::tpcCRZ); },
       "DLLReadLeMemorias(" + P + "|" + p.D_("Orvo.TDM") + "|" + S + "|1)\nDLLATO17GeraArquivo(" + p.D_("Orvo.TDM") +
           "|" + p.D_("mf5.txt") + "|000005|000009|C|1|MF)\n",
       "mf5.txt", "DLLATO17GeraArquivo\n"},
      {"Urano", [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "nfp.txt", {}, devices::finNFPTDM); },
       "DLLReadLeMemorias(" + P + "|" + p.D_("Orvo.TDM") + "|" + S + "|1)\nDLLATO17GeraArquivo(" + p.D_("Orvo.TDM") +
           "|" + p.D_("nfp.txt") + "|20261201|20261203|M|1|TDM)\n",
       "nfp.txt", "DLLATO17GeraArquivo\n"},
      {"Urano", [](auto& d) { d.ArquivoMFD_Binario_DLL(devices::tdmfdTotal, "u.mfd", "", ""); },
       "DLLReadLeMemorias(" + P + "|" + p.D_("OrvoMFD.MFD") + "|" + S + "|1)\n", "u.mfd", "DLLReadLeMemorias\n"},
  };
  for (const auto& c : casos) {
    p.Preparar(c.marca);
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), "") << c.chamadas;
    EXPECT_EQ(p.Chamadas(), c.chamadas);
    EXPECT_EQ(LerArquivoFiscNET(p.dados.path() / c.arquivo), c.conteudo) << c.arquivo;
    // The mirror's temporary file is gone; the driver has its port back and answers.
    EXPECT_FALSE(std::filesystem::exists(p.dados.path() / ".mfd")) << c.chamadas;
    EXPECT_TRUE(p.ecf.Ativo()) << c.chamadas;
    EXPECT_EQ(p.D().NumCupom(), "001234") << c.chamadas;
  }
}

TEST(FiscNETBibliotecas, FailuresNameTheCallAndGiveThePortBack) {
  FiscNETComBibliotecas p;
  const struct {
    const char* marca;
    std::string script;
    Operacao operacao;
    std::string erro;
  } casos[] = {
      {"DataRegis", "\"codigos\":{\"Gera_AtoCotepe1704_Periodo_MFD\":-8}",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "a.txt", {}, devices::finMFD); },
       "Erro ao executar Gera_AtoCotepe1704_Periodo_MFD.\r\nCod.: -8 - Não existe redução executada na data "
       "informada."},
      {"DataRegis", "\"codigos\":{\"Gera_AtoCotepe1704_Periodo_MF\":3}",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "a.txt", {}, devices::finMF); },
       "Erro ao executar Gera_AtoCotepe1704_Periodo_MFD.\r\nCod.: 3 - "},
      {"DataRegis", "\"gerar_arquivo\":false",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "b.txt", {}, devices::finMFD); },
       "Erro na execução de Gera_AtoCotepe1704_Periodo_MFD.\r\nArquivo: \"" + p.D_("b.txt") + "\" não gerado"},
      {"DataRegis", "\"gerar_arquivo\":false",
       [](auto& d) { d.ArquivoMFD_DLL(1, 2, "c.txt", {}, devices::finMFD, devices::tpcCOO); },
       "Erro na execução de Gera_PAF.\r\n: \"" + p.D_("c.txt") + "\" não gerado"},
      {"Termoprinter", "\"codigos\":{\"Gera_PAF\":-12}", [](auto& d) { d.ArquivoMF_Binario_DLL("d.bin"); },
       "Erro ao executar Gera_PAF.\r\nCod.: -12 - Sem Sinal de CTS."},
      {"Elgin", "\"abre\":[2]", [](auto& d) { d.EspelhoMFD_DLL(1, 2, "e.txt", {}); },
       "Erro: 2 ao abrir a Porta com:\r\nElgin_AbrePortaSerial()"},
      {"Elgin", "\"codigos\":{\"Elgin_DownloadMFD\":0}", [](auto& d) { d.EspelhoMFD_DLL(1, 2, "f.txt", {}); },
       "Erro ao executar Elgin_DownloadMFD.\r\nCod.: 0"},
      {"Elgin", "\"gerar_arquivo\":false", [](auto& d) { d.EspelhoMFD_DLL(1, 2, "g.txt", {}); },
       "Erro na execução de Elgin_DownloadMFD.\r\nArquivo: \"" + p.D_(".mfd") + "\" não gerado"},
      {"Elgin", "\"codigos\":{\"Elgin_FormatoDadosMFD\":-3}", [](auto& d) { d.EspelhoMFD_DLL(1, 2, "h.txt", {}); },
       "Erro ao executar Elgin_FormatoDadosMFD.\r\nCod.: -3"},
      {"Elgin", "\"gerar_arquivo\":false", [](auto& d) { d.ArquivoMF_Binario_DLL("i.bin"); },
       "Erro na execução de Elgin_LeMemoriasBinario.\r\nArquivo binário não gerado!"},
      {"Elgin", "\"codigos\":{\"Elgin_GeraArquivoATO17Binario\":-1}",
       [](auto& d) { d.ArquivoMFD_DLL(1, 2, "j.txt", {}, devices::finMF, devices::tpcCRZ); },
       "Erro ao executar Elgin_GeraArquivoATO17Binario.\r\nCod.: -1"},
      {"Urano", "\"codigos\":{\"DLLReadLeMemorias\":-12}",
       [](auto& d) { d.ArquivoMFD_DLL(1, 2, "k.txt", {}, devices::finMFD, devices::tpcCOO); },
       "Erro ao executar DLLReadLeMemorias.\r\nCod.: -12 - Sem Sinal de CTS."},
      {"Urano", "\"codigos\":{\"DLLATO17GeraArquivo\":-6}",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "l.txt", {}, devices::finMFD); },
       "Erro ao executar DLLATO17GeraArquivo.\r\nCod.: -6 - Erro ao acessar o arquivo."},
      {"Urano", "\"gerar_arquivo\":false",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "m.txt", {}, devices::finMFD); },
       "Erro ao executar DLLATO17GeraArquivo.\r\nCod.: -6 - Erro ao acessar o arquivo."},
  };
  for (const auto& c : casos) {
    p.Preparar(c.marca, c.script);
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), c.erro);
    const std::string chamadas = p.Chamadas();
    EXPECT_EQ(chamadas.find("OCUPADA"), std::string::npos) << c.erro;
    // Elgin's port, once opened, is closed again before the driver takes its own back.
    if (chamadas.find("Elgin_AbrePortaSerial") != std::string::npos && c.script != "\"abre\":[2]") {
      EXPECT_NE(chamadas.find("Elgin_FechaPortaSerial()"), std::string::npos) << c.erro;
    }
    EXPECT_TRUE(p.ecf.Ativo()) << c.erro;
    EXPECT_EQ(p.D().NumCupom(), "001234") << c.erro;
  }
}

TEST(FiscNETBibliotecas, ElginAskingForItsSettingsGetsThemOnce) {
  FiscNETComBibliotecas p;
  const std::filesystem::path ini = std::filesystem::path(foundation::PastaDoPrograma()) / "ELGIN.ini";
  rtl::ScopeExit limpar([&]() noexcept {
    std::error_code erro;
    std::filesystem::remove(ini, erro);
  });
  const std::string pasta = p.dados.path().string() + "/";
  const struct {
    const char* abre;
    std::string erro;
    size_t aberturas;
  } casos[] = {
      {"[-5]", "", 2},
      {"[-4]", "", 2},
      {"[-4,-5]", "Erro: -5 ao abrir a Porta com:\r\nElgin_AbrePortaSerial()", 2},
  };
  for (const auto& c : casos) {
    std::error_code erro;
    std::filesystem::remove(ini, erro);
    p.Preparar("Elgin", std::string("\"abre\":") + c.abre);
    EXPECT_EQ(ExceptionMessage([&] { p.D().EspelhoMFD_DLL(1, 2, "ini.txt", {}); }), c.erro) << c.abre;
    const std::string chamadas = p.Chamadas();
    size_t aberturas = 0;
    for (size_t i = 0; (i = chamadas.find("Elgin_AbrePortaSerial()", i)) != std::string::npos; ++i) ++aberturas;
    EXPECT_EQ(aberturas, c.aberturas) << chamadas;
    std::string linhas;
    for (char ch : LerArquivoFiscNET(ini))
      if (ch != '\r') linhas += ch == '\n' ? '|' : ch;
    EXPECT_EQ(linhas, "[Sistema]|Porta=" + p.Porta() + "|Path=" + pasta + "|PathRFD=" + pasta + "|Gera_RFD_REDZ=1||")
        << c.abre;
    // The library read the settings on its second try (and refuses them unless they name the port).
    EXPECT_EQ(chamadas.find("ELGIN.ini(") != std::string::npos, c.erro.empty()) << chamadas;
    EXPECT_EQ(chamadas.find("OCUPADA"), std::string::npos);
    EXPECT_TRUE(p.ecf.Ativo());
  }
}

TEST(FiscNETBibliotecas, AMissingFunctionIsNamedBeforeAnythingIsCalled) {
  const struct {
    const char* dllg2;
    bool comElgin;
    const char* marca;
    Operacao operacao;
    const char* erro;
  } casos[] = {
      // The memory file by dates does not call Gera_PAF: it is bound all the same, first.
      {FAKE_FISCNET_DLLG2_SEM_PAF, true, "DataRegis",
       [](auto& d) { d.ArquivoMFD_DLL(kDia1, kDia3, "a.txt", {}, devices::finMFD); },
       "Erro ao carregar a função:Gera_PAF de: DLLG2_Gerador.dll"},
      {FAKE_FISCNET_DLLG2, false, "Elgin", [](auto& d) { d.ArquivoMF_Binario_DLL("b.bin"); },
       "Erro ao carregar a função:Elgin_AbrePortaSerial de: Elgin.dll"},
  };
  for (const auto& c : casos) {
    FiscNETComBibliotecas p(c.dllg2, c.comElgin);
    p.Preparar(c.marca);
    EXPECT_EQ(ExceptionMessage([&] { c.operacao(p.D()); }), c.erro);
    EXPECT_EQ(p.Chamadas(), "");
    EXPECT_TRUE(p.ecf.Ativo());
  }
}

TEST(FiscNETBibliotecas, RawDumpsTouchOnlyTheirOwnFiles) {
  FiscNETComBibliotecas p;
  p.Preparar("DataRegis");
  // Asked for the temporary file itself: written there, not copied onto itself.
  EXPECT_EQ(ExceptionMessage([&] { p.D().ArquivoMF_Binario_DLL(p.D_("OrvoMF.MF")); }), "");
  EXPECT_EQ(LerArquivoFiscNET(p.dados.path() / "OrvoMF.MF"), "Gera_PAF\n");
  // A name with a wildcard is one name: the files it would match stay.
  std::ofstream(p.dados.path() / "xa.bin") << "outro";
  std::ofstream(p.dados.path() / "xb.bin") << "outro";
  EXPECT_EQ(ExceptionMessage([&] { p.D().ArquivoMF_Binario_DLL("x*.bin"); }), "");
  EXPECT_EQ(LerArquivoFiscNET(p.dados.path() / "x*.bin"), "Gera_PAF\n");
  EXPECT_EQ(LerArquivoFiscNET(p.dados.path() / "xa.bin"), "outro");
  EXPECT_EQ(LerArquivoFiscNET(p.dados.path() / "xb.bin"), "outro");
  // A failed dump that wrote nothing leaves nothing under the requested name.
  p.Preparar("DataRegis", "\"codigos\":{\"Gera_PAF\":-17}");
  EXPECT_EQ(ExceptionMessage([&] { p.D().ArquivoMFD_Binario_DLL(devices::tdmfdCOO, "z.bin", "000001", "000002"); }),
            "Erro ao executar Gera_PAF.\r\nCod.: -17 - Erro Desconhecido.");
  EXPECT_FALSE(std::filesystem::exists(p.dados.path() / "z.bin"));
}

TEST(FiscNETBibliotecas, OtherMakersMirrorTheDetailTapeOverTheSerialPort) {
  FiscNETComBibliotecas p;
  p.Preparar("DataRegis");
  p.impressora.Impressao({"LINHA DA FITA\n"});
  EXPECT_EQ(ExceptionMessage([&] { p.D().EspelhoMFD_DLL(1, 2, "serial.txt", {}); }), "");
  EXPECT_EQ(p.Chamadas(), "");
  EXPECT_EQ(p.impressora.Nomes().front(), "EmiteLeituraFitaDetalhe");
  EXPECT_NE(LerArquivoFiscNET(p.dados.path() / "serial.txt").find("LINHA DA FITA"), std::string::npos);
}

}  // namespace
}  // namespace orvo::ecf
