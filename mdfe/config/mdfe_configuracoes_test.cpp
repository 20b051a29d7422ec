// mdfe/config/mdfe_configuracoes_test.cpp — the MDF-e settings: their defaults, their round trip
// through the "MDFe" section of the monitor's INI, the copy between configurations and the
// folders of manifests and events.
#include "mdfe/config/mdfe_configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/dfe_pastas_sem_criar.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

namespace fs = std::filesystem;

void Preencher(TConfiguracoesMDFe& c) {
  c.Geral().SetVersaoDF(TVersaoMDFe::ve100);
  TArquivosConfMDFe& a = c.Arquivos();
  a.EmissaoPathMDFe = true;
  a.SalvarEvento = true;
  a.SalvarApenasMDFeProcessados = true;
  a.NormatizarMunicipios = true;
  a.PathMDFe = "/dados/mdfe";
  a.PathEvento = "/dados/eventos";
  a.PathArquivoMunicipios = "/dados/municipios.json";
}

void ExpectIguais(const TConfiguracoesMDFe& a, const TConfiguracoesMDFe& b) {
  EXPECT_EQ(a.Geral().VersaoDF(), b.Geral().VersaoDF());
  EXPECT_EQ(a.Arquivos().EmissaoPathMDFe, b.Arquivos().EmissaoPathMDFe);
  EXPECT_EQ(a.Arquivos().SalvarEvento, b.Arquivos().SalvarEvento);
  EXPECT_EQ(a.Arquivos().SalvarApenasMDFeProcessados, b.Arquivos().SalvarApenasMDFeProcessados);
  EXPECT_EQ(a.Arquivos().NormatizarMunicipios, b.Arquivos().NormatizarMunicipios);
  EXPECT_EQ(a.Arquivos().PathMDFe, b.Arquivos().PathMDFe);
  EXPECT_EQ(a.Arquivos().PathEvento, b.Arquivos().PathEvento);
  EXPECT_EQ(a.Arquivos().PathArquivoMunicipios, b.Arquivos().PathArquivoMunicipios);
}

TEST(TConfiguracoesMDFe, Defaults) {
  TConfiguracoesMDFe c;
  EXPECT_EQ(c.SessaoIni(), "MDFe");
  EXPECT_EQ(c.WebServices().ResourceName, "OrvoMDFeServicos");
  EXPECT_EQ(c.Geral().VersaoDF(), TVersaoMDFe::ve300);
  EXPECT_FALSE(c.Arquivos().EmissaoPathMDFe);
  EXPECT_FALSE(c.Arquivos().SalvarEvento);
  EXPECT_FALSE(c.Arquivos().SalvarApenasMDFeProcessados);
  EXPECT_FALSE(c.Arquivos().NormatizarMunicipios);
  EXPECT_EQ(c.Arquivos().PathMDFe, "");
  EXPECT_EQ(c.Arquivos().PathEvento, "");
  EXPECT_EQ(c.Arquivos().PathArquivoMunicipios, "");
}

TEST(TConfiguracoesMDFe, TheMDFeSectionRoundTripsAndCopies) {
  TConfiguracoesMDFe origem;
  Preencher(origem);
  rtl::TMemIniFile ini("");
  origem.GravarIni(ini);
  EXPECT_EQ(ini.ReadInteger("MDFe", "VersaoDF", -1), 0);
  EXPECT_EQ(ini.ReadString("MDFe", "PathEvento", ""), "/dados/eventos");
  EXPECT_TRUE(ini.ReadBool("MDFe", "SalvarApenasMDFeProcessados", false));

  TConfiguracoesMDFe lida;
  lida.LerIni(ini);
  ExpectIguais(origem, lida);

  TConfiguracoesMDFe copia;
  copia.Assign(origem);
  ExpectIguais(origem, copia);

  // A version outside the two layouts, as a hand-edited file may hold, is refused naming it.
  ini.WriteInteger("MDFe", "VersaoDF", 7);
  TConfiguracoesMDFe outra;
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { outra.LerIni(ini); }), "[MDFe] VersaoDF=\"7\": fora de 0 a 1");
  EXPECT_EQ(outra.Geral().VersaoDF(), TVersaoMDFe::ve300);
}

TEST(TConfiguracoesMDFe, FoldersOfManifestsAndEvents) {
  orvo::testing::TempDir dir;
  TConfiguracoesMDFe c;
  c.Arquivos().SetPathSalvar(dir.path().string());
  c.Arquivos().SepararPorModelo = true;
  c.Arquivos().PathMDFe = (dir / "docs").string();
  EXPECT_EQ(foundation::PastaComBarra(c.Arquivos().GetPathMDFe(rtl::EncodeDate(2025, 3, 1))),
            foundation::PastaComBarra((dir / "docs" / "MDFe").string()));

  c.Arquivos().AdicionarLiteral = true;
  const fs::path evento = c.Arquivos().GetPathEvento(TOrvoTipoEvento::teCancelamento);
  EXPECT_EQ(evento.filename(), "Cancelamento");
  EXPECT_TRUE(fs::is_directory(evento));
  EXPECT_EQ(fs::path(c.Arquivos().GetPathEvento(TOrvoTipoEvento::teEncerramento)).filename(), "Encerramento");
  // Looked for without making it: a folder a look names is not left behind empty.
  const dfe::TPastasSemCriar semCriar;
  const fs::path inclusao = c.Arquivos().GetPathEvento(TOrvoTipoEvento::teInclusaoCondutor);
  EXPECT_FALSE(inclusao.empty());
  EXPECT_FALSE(fs::exists(inclusao)) << inclusao;
}

}  // namespace
}  // namespace orvo::mdfe
