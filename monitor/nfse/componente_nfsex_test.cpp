// The window's multi-provider NFS-e component: what each setting of a configuration load sets
// on the TOrvoNFSeX, the municipality choosing its provider, and the DANFSe printer's settings
// kept for a printer linked later.
#include "monitor/nfse/componente_nfsex.h"

#include <gtest/gtest.h>

#include "monitor/core/util_unit.h"
#include "monitor/nfse/ini_nfse_test_support.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfse;

// The settings only the multi-provider component takes (the shared ones:
// componente_nfse_comum_test.cpp): the issuer's login and keys, and the provider's own layout.
TEST(ComponenteNFSeX, ItsOwnSettingsReachTheComponentsConfiguration) {
  TComponenteNFSeX adaptador;
  TOrvoNFSeX& nfse = adaptador.Componente();
  TConfiguracoesNFSe& conf = nfse.Configuracoes();

  adaptador.SetEmitenteWS({"loja", "segredo", "chave-de-acesso", "chave-de-autorizacao", "frase"});
  EXPECT_EQ(conf.Geral().Emitente.WSUser, "loja");
  EXPECT_EQ(conf.Geral().Emitente.WSSenha, "segredo");
  EXPECT_EQ(conf.Geral().Emitente.WSChaveAcesso, "chave-de-acesso");
  EXPECT_EQ(conf.Geral().Emitente.WSChaveAutoriz, "chave-de-autorizacao");
  EXPECT_EQ(conf.Geral().Emitente.WSFraseSecr, "frase");
  conf.Geral().LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv1;
  adaptador.SetLayoutProvedor();
  EXPECT_EQ(conf.Geral().LayoutNFSe, TLayoutNFSe::lnfsProvedor);
  adaptador.DescarregarCertificado();
}

TEST(ComponenteNFSeX, TheMunicipalityChoosesTheProviderOrIsRefused) {
  orvo::testing::TempDir pasta;
  TComponenteNFSeX adaptador;
  TOrvoNFSeX& nfse = adaptador.Componente();
  std::ofstream(pasta.path() / "municipios.ini", std::ios::binary)
      << "[Betha]\r\nVersao=2.02\r\n[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\nProvedor=Betha\r\n";
  nfse.Configuracoes().Arquivos().SetIniServicos((pasta.path() / "municipios.ini").string());
  adaptador.SetCodigoMunicipio(4205407);
  EXPECT_EQ(nfse.Configuracoes().Geral().CodigoMunicipio(), 4205407);
  EXPECT_EQ(nfse.Configuracoes().Geral().Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(nfse.Configuracoes().Geral().xMunicipio(), "Florianopolis");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { adaptador.SetCodigoMunicipio(9999999); }),
            "Código do Município [9999999] não Encontrado.");
}

// A municipality table in the program folder replaces the built-in one; none there, the
// built-in table answers (a file beside the executable is never read).
TEST(ComponenteNFSeX, AMunicipalityTableInTheProgramFolderReplacesTheBuiltInOne) {
  orvo::testing::TempDir pasta;
  DefinirPastaDoPrograma(pasta.path().string());
  TComponenteNFSeX adaptador;
  TOrvoNFSeX& nfse = adaptador.Componente();
  adaptador.SetPastas(TPastasNFSe{});
  EXPECT_EQ(nfse.Configuracoes().Arquivos().IniServicos(), (pasta.path() / "OrvoNFSeXServicos.ini").string());
  adaptador.SetCodigoMunicipio(3550308);
  EXPECT_EQ(nfse.Configuracoes().Geral().xMunicipio(), "São Paulo");

  std::ofstream(pasta.path() / "OrvoNFSeXServicos.ini", std::ios::binary)
      << "[Betha]\r\nVersao=2.02\r\n[4205407]\r\nNome=Florianopolis da Loja\r\nUF=SC\r\nProvedor=Betha\r\n";
  TComponenteNFSeX outro;
  outro.SetPastas(TPastasNFSe{});
  outro.SetCodigoMunicipio(4205407);
  EXPECT_EQ(outro.Componente().Configuracoes().Geral().xMunicipio(), "Florianopolis da Loja");
  EXPECT_EQ(outro.Componente().Configuracoes().Geral().Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { outro.SetCodigoMunicipio(3550308); }),
            "Código do Município [3550308] não Encontrado.");
}

TEST(ComponenteNFSeX, TheDanfseSettingsGoToTheLinkedPrinter) {
  TComponenteNFSeX adaptador;
  // Without a printer the PDF folder is kept and nothing else happens.
  EXPECT_FALSE(adaptador.TemDANFSe());
  adaptador.SetPathPDFDANFSe("/docs/PDF");
  adaptador.ConfigurarDANFSe({"logo.png", std::nullopt, "Prefeitura de Teste"});

  TOrvoNFSeXDANFSeClass danfse;
  adaptador.Componente().SetDANFSE(&danfse);
  EXPECT_TRUE(adaptador.TemDANFSe());
  adaptador.ConfigurarDANFSe({"logo.png", std::nullopt, "Prefeitura de Teste"});
  EXPECT_EQ(danfse.Logo, "logo.png");
  EXPECT_EQ(danfse.Prefeitura, "Prefeitura de Teste");
  EXPECT_EQ(danfse.PathPDF(), "/docs/PDF/");
  adaptador.SetPathPDFDANFSe("/outra/PDF");
  EXPECT_EQ(danfse.PathPDF(), "/outra/PDF/");
  adaptador.Componente().SetDANFSE(nullptr);
}

}  // namespace
}  // namespace orvo::monitor
