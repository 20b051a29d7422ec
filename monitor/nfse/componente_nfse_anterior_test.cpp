// The window's older NFS-e component: what each setting of a configuration load sets on the
// TOrvoNFSe and its DANFSe printer, and the municipality read only once the folders of the city
// list and the provider files are set (also through the window's configuration).
#include "monitor/nfse/componente_nfse_anterior.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "monitor/nfse/comando_nfse_test_support.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace pnfs = orvo::nfse_legacy;

// The settings only the older component takes (the shared ones: componente_nfse_comum_test.cpp):
// the folders of the city list and the provider files, saving only processed notes, the access
// key, and the program's own choices.
TEST(ComponenteNFSeAntigo, ItsOwnSettingsReachTheComponentsConfiguration) {
  TComponenteNFSeAntigo adaptador;
  pnfs::TConfiguracoesNFSe& conf = adaptador.Componente().Configuracoes();

  TPastasNFSe pastas;
  pastas.PathIniCidades = "/p/cidades";
  pastas.PathIniProvedor = "/p/provedores";
  pastas.SalvarApenasNFSeProcessadas = true;
  adaptador.SetPastas(pastas);
  EXPECT_EQ(conf.Geral().PathIniCidades, "/p/cidades");
  EXPECT_EQ(conf.Geral().PathIniProvedor, "/p/provedores");
  EXPECT_TRUE(conf.Arquivos().SalvarApenasNFSeProcessadas);
  // The access key of the layouts that send one (the issuer's, not the RPS form's).
  adaptador.SetChaveAcesso("chave-da-prefeitura");
  EXPECT_EQ(conf.Geral().Emitente.WebChaveAcesso, "chave-da-prefeitura");
  adaptador.SetChaveAcesso("");
  EXPECT_EQ(conf.Geral().Emitente.WebChaveAcesso, "");
  // The city hall's CNPJ of the layouts that name it.
  adaptador.SetCNPJPrefeitura("01.234.567/0001-95");
  EXPECT_EQ(conf.Geral().CNPJPrefeitura, "01.234.567/0001-95");

  // The program's own choices, which no setting changes.
  EXPECT_TRUE(conf.Geral().ConsultaLoteAposEnvio);
  EXPECT_EQ(conf.WebServices().AguardarConsultaRet, 3000u);
  EXPECT_EQ(conf.WebServices().Tentativas(), 10);
  EXPECT_TRUE(conf.WebServices().AjustaAguardaConsultaRet);
  EXPECT_EQ(conf.WebServices().QuebradeLinha, "|");
}

TEST(ComponenteNFSeAntigo, TheDanfsePrinterIsLinkedAndTakesItsTexts) {
  TComponenteNFSeAntigo adaptador;
  ASSERT_TRUE(adaptador.TemDANFSe());
  pnfs::TOrvoNFSeDANFSeClass& danfse = *adaptador.Componente().DANFSE();
  EXPECT_EQ(danfse.OrvoNFSe(), &adaptador.Componente());
  adaptador.SetPathPDFDANFSe("/docs/NFs/PDF");
  adaptador.ConfigurarDANFSe({"prefeitura.png", std::string("prestador.png"), "Prefeitura de Teste"});
  EXPECT_EQ(danfse.PathPDF(), "/docs/NFs/PDF/");
  EXPECT_EQ(danfse.Logo, "prefeitura.png");
  EXPECT_EQ(danfse.PrestLogo, "prestador.png");
  EXPECT_EQ(danfse.Prefeitura, "Prefeitura de Teste");
  // A provider's logo not given leaves the one set.
  adaptador.ConfigurarDANFSe({"outra.png", std::nullopt, ""});
  EXPECT_EQ(danfse.PrestLogo, "prestador.png");
  EXPECT_EQ(danfse.Logo, "outra.png");
}

// A city list and a provider file in folders of their own (a municipality no built-in list knows).
struct PastasDoMunicipioAnterior {
  static constexpr int32_t kMunicipio = 9999999;
  PastasDoMunicipioAnterior() {
    std::filesystem::create_directories(Cidades());
    std::filesystem::create_directories(Provedores());
    orvo::testing::WriteFileBytes(Cidades() / "Cidades.ini",
                                  "[9999999]\r\nProvedor=ABRASFv2\r\nNome=Cidade de Teste\r\nUF=RJ\r\n"
                                  "NomeURL_H=https://127.0.0.1:9/nfse\r\nNomeURL_P=https://127.0.0.1:9/nfse-p\r\n");
    orvo::testing::WriteFileBytes(Provedores() / "ABRASFv2.ini",
                                  "[XML]\r\nLayout=ABRASF\r\nVersaoXML=2.00\r\nVersaoDados=2.04\r\n"
                                  "[URL_H]\r\nRecepcaoLoteRPS=%NomeURL_H%\r\n[URL_P]\r\nRecepcaoLoteRPS=%NomeURL_P%\r\n");
  }
  std::filesystem::path Cidades() const { return raiz.path() / "cidades"; }
  std::filesystem::path Provedores() const { return raiz.path() / "provedores"; }
  orvo::testing::TempDir raiz;
};

TEST(ComponenteNFSeAntigo, TheMunicipalityIsReadOnlyFromTheFoldersSet) {
  const PastasDoMunicipioAnterior pastas_municipio;
  TComponenteNFSeAntigo adaptador;
  const pnfs::TGeralConfNFSe& geral = adaptador.Componente().Configuracoes().Geral();
  // The code alone reads nothing (the folders are not set yet).
  adaptador.SetCodigoMunicipio(PastasDoMunicipioAnterior::kMunicipio);
  EXPECT_EQ(geral.Provedor(), pnfs::proNenhum);
  TPastasNFSe pastas;
  pastas.PathIniCidades = pastas_municipio.Cidades().string();
  pastas.PathIniProvedor = pastas_municipio.Provedores().string();
  adaptador.SetPastas(pastas);
  adaptador.SetConfigMunicipio();
  EXPECT_EQ(geral.CodigoMunicipio(), PastasDoMunicipioAnterior::kMunicipio);
  EXPECT_EQ(geral.Provedor(), pnfs::proABRASFv2);
  EXPECT_EQ(geral.xMunicipio(), "Cidade de Teste");
  EXPECT_EQ(geral.ConfigURL.HomRecepcaoLoteRPS, "https://127.0.0.1:9/nfse");

  adaptador.SetCodigoMunicipio(0);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { adaptador.SetConfigMunicipio(); }),
            "Código do Municipio [0] não Encontrado.");
  adaptador.SetCodigoMunicipio(1234567);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { adaptador.SetConfigMunicipio(); }),
            "Código do Municipio [1234567] não Encontrado.");
}

// Through the window's configuration of the older component (UsarPadraoNac off): with the city
// list and the provider file only in the configured folders, the start and every later
// configuration read them there.
TEST(ComponenteNFSeAntigo, TheWindowReadsTheMunicipalityFromTheConfiguredFoldersOnly) {
  const PastasDoMunicipioAnterior pastas;
  teste::MonitorNFSeDeTeste programa({{"NFSe",
                                       {{"CodMunicipio", std::to_string(PastasDoMunicipioAnterior::kMunicipio)},
                                        {"UsarPadraoNac", "0"},
                                        {"IniCfg", pastas.Cidades().string()},
                                        {"IniProv", pastas.Provedores().string()}}}},
                                     "");
  const pnfs::TGeralConfNFSe& geral = ComponenteNFSeAntigo(programa.Monitor()).Configuracoes().Geral();
  EXPECT_EQ(geral.Provedor(), pnfs::proABRASFv2);
  EXPECT_EQ(geral.PathIniCidades, pastas.Cidades().string());
  ASSERT_NO_THROW(programa.Monitor().ConfiguraComponenteNFSe());
  EXPECT_EQ(geral.Provedor(), pnfs::proABRASFv2);
  EXPECT_EQ(geral.ConfigURL.HomRecepcaoLoteRPS, "https://127.0.0.1:9/nfse");
  EXPECT_EQ(ComponenteNFSeAntigo(programa.Monitor()).DANFSE()->PathPDF(),
            (programa.Pasta() / "NFs" / "PDF").string() + "/");
}

}  // namespace
}  // namespace orvo::monitor
