// cte/config/cte_configuracoes_test.cpp — the CT-e configuration: the model and its code, the
// INI keys read back (missing ones keep their values), the folders of CT-e and events, and the
// technical contact's CSRT kept out of the file in clear.
#include "cte/config/cte_configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/orvo_cte.h"
#include "dfe/dfe_pastas_sem_criar.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

TEST(ConfiguracoesCTe, ModelCodeFollowsTheModel) {
  TConfiguracoesCTe conf;
  EXPECT_EQ(conf.SessaoIni(), "CTe");
  EXPECT_EQ(conf.WebServices().ResourceName, "OrvoCTeServicos");
  EXPECT_EQ(conf.Geral().ModeloDFCodigo(), 57);
  EXPECT_EQ(conf.Geral().VersaoDF(), TVersaoCTe::ve400);
  const struct {
    TModeloCTe modelo;
    int codigo;
  } casos[] = {{TModeloCTe::moCTeOS, 67}, {TModeloCTe::moGTVe, 64}, {TModeloCTe::moCTeSimp, 57}, {TModeloCTe::moCTe, 57}};
  for (const auto& c : casos) {
    conf.Geral().SetModeloDF(c.modelo);
    EXPECT_EQ(conf.Geral().ModeloDFCodigo(), c.codigo);
  }
}

TEST(ConfiguracoesCTe, KeysAreReadBackAndMissingOnesKeepTheirValues) {
  TConfiguracoesCTe a;
  a.Geral().SetModeloDF(TModeloCTe::moCTeOS);
  a.Geral().SetVersaoDF(TVersaoCTe::ve300);
  auto& r = a.Arquivos();
  r.EmissaoPathCTe = r.SalvarEvento = r.SalvarApenasCTeProcessados = r.NormatizarMunicipios = true;
  r.PathCTe = "/srv/cte";
  r.PathInu = "/srv/inu";
  r.PathEvento = "/srv/evento";
  r.PathArquivoMunicipios = "/srv/municipios.xml";
  a.RespTec().IdCSRT = 1;
  a.RespTec().CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  rtl::TMemIniFile ini;
  a.GravarIni(ini);
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  // The CSRT is a secret: never in clear in the file.
  EXPECT_EQ(linhas.Text().find("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), std::string::npos);
  EXPECT_EQ(ini.ReadString("CTe", "CSRT", "").rfind("crypt:", 0), 0u);

  TConfiguracoesCTe b;
  b.LerIni(ini);
  EXPECT_EQ(b.Geral().ModeloDF(), TModeloCTe::moCTeOS);
  EXPECT_EQ(b.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(b.Geral().VersaoDF(), TVersaoCTe::ve300);
  const auto& s = b.Arquivos();
  EXPECT_TRUE(s.EmissaoPathCTe && s.SalvarEvento && s.SalvarApenasCTeProcessados && s.NormatizarMunicipios);
  EXPECT_EQ(s.PathCTe, "/srv/cte");
  EXPECT_EQ(s.PathInu, "/srv/inu");
  EXPECT_EQ(s.PathEvento, "/srv/evento");
  EXPECT_EQ(s.PathArquivoMunicipios, "/srv/municipios.xml");
  EXPECT_EQ(b.RespTec().CSRT, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");

  // A model out of range is refused naming it; a file without the CT-e keys leaves every value as
  // it was; an older file's CSRT in clear still reads.
  rtl::TMemIniFile fora;
  fora.WriteString("CTe", "ModeloDF", "9");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { b.LerIni(fora); }), "[CTe] ModeloDF=\"9\": fora de 0 a 3");
  EXPECT_EQ(b.Geral().ModeloDF(), TModeloCTe::moCTeOS);
  rtl::TMemIniFile antigo;
  antigo.WriteString("CTe", "CSRT", "CLARO123");
  b.LerIni(antigo);
  EXPECT_EQ(b.Geral().ModeloDF(), TModeloCTe::moCTeOS);
  EXPECT_EQ(b.Arquivos().PathCTe, "/srv/cte");
  EXPECT_TRUE(b.Arquivos().SalvarEvento);
  EXPECT_EQ(b.RespTec().CSRT, "CLARO123");

  TConfiguracoesCTe c;
  c.Assign(a);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(c.Arquivos().PathEvento, "/srv/evento");
}

TEST(ConfiguracoesCTe, FoldersOfDocumentsAndEvents) {
  testing::TempDir dir;
  TOrvoCTe cte;
  TConfiguracoesCTe& conf = cte.Configuracoes();
  conf.Arquivos().PathCTe = dir.path().string();
  conf.Arquivos().PathEvento = (dir / "eventos").string();
  conf.Arquivos().SepararPorModelo = true;
  conf.Geral().SetModeloDF(TModeloCTe::moGTVe);
  // Model 0 names the component's model.
  EXPECT_NE(conf.Arquivos().GetPathCTe(0, "", "", 0).find("GTVe"), std::string::npos);
  EXPECT_NE(conf.Arquivos().GetPathCTe(0, "", "", 67).find("CTeOS"), std::string::npos);
  conf.Arquivos().AdicionarLiteral = true;
  const std::string pasta = conf.Arquivos().GetPathEvento(dfe::TOrvoTipoEvento::teCCe);
  EXPECT_TRUE(std::filesystem::is_directory(pasta)) << pasta;
  EXPECT_TRUE(pasta.ends_with("CCe")) << pasta;
  EXPECT_EQ(pasta.find('\\'), std::string::npos) << pasta;
  // Looked for without making it: a folder a look names is not left behind empty.
  {
    const dfe::TPastasSemCriar semCriar;
    const std::string cancelamentos = conf.Arquivos().GetPathEvento(dfe::TOrvoTipoEvento::teCancelamento);
    EXPECT_TRUE(cancelamentos.ends_with("Cancelamento")) << cancelamentos;
    EXPECT_FALSE(std::filesystem::exists(cancelamentos)) << cancelamentos;
  }
}

}  // namespace
}  // namespace orvo::cte
