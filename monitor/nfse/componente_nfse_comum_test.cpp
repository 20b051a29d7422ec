// What both NFS-e components of the main window take the same way, checked on each adapter: the
// certificate with the CA file of the city halls' servers, the security libraries, the environment
// and the folder and saving settings both name alike.
#include "monitor/nfse/componente_nfse_comum.h"

#include <gtest/gtest.h>

#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/componente_nfsex.h"
#include "nfse/orvo_nfsex.h"
#include "nfse_legacy/componente/pnfs_componente.h"

namespace orvo::monitor {
namespace {

template <class TAdaptador>
class ComponenteNFSeComum : public ::testing::Test {};

using Adaptadores = ::testing::Types<TComponenteNFSeAntigo, TComponenteNFSeX>;
TYPED_TEST_SUITE(ComponenteNFSeComum, Adaptadores);

TYPED_TEST(ComponenteNFSeComum, EachSharedSettingReachesTheComponentsConfiguration) {
  TypeParam adaptador;
  auto& conf = adaptador.Componente().Configuracoes();

  adaptador.SetCertificados({"/c/empresa.pfx", "s3nha", "0A1B", "/c/raizes.pem"});
  EXPECT_EQ(conf.Certificados().ArquivoPFX(), "/c/empresa.pfx");
  EXPECT_EQ(conf.Certificados().Senha(), "s3nha");
  EXPECT_EQ(conf.Certificados().NumeroSerie(), "0A1B");
  // The city halls' servers are checked against the configured roots, not the system's.
  EXPECT_EQ(conf.WebServices().ArquivoCA(), "/c/raizes.pem");

  adaptador.SetSSLCryptLib(orvo::dfe::cryOpenSSL);
  adaptador.SetSSLHttpLib(orvo::dfe::httpOpenSSL);
  adaptador.SetSSLXmlSignLib(orvo::dfe::xsLibXml2);
  EXPECT_EQ(conf.Geral().SSLCryptLib(), orvo::dfe::cryOpenSSL);
  EXPECT_EQ(conf.Geral().SSLHttpLib(), orvo::dfe::httpOpenSSL);
  EXPECT_EQ(conf.Geral().SSLXmlSignLib(), orvo::dfe::xsLibXml2);
  for (auto ambiente : {orvo::dfe::TOrvoTipoAmbiente::taProducao, orvo::dfe::TOrvoTipoAmbiente::taHomologacao}) {
    adaptador.SetAmbiente(ambiente);
    EXPECT_EQ(conf.WebServices().Ambiente, ambiente);
  }

  TPastasNFSe pastas;
  pastas.PathSchemas = "/p/Schemas";
  pastas.Salvar = false;
  pastas.PathSalvar = "/p/Logs";
  pastas.AdicionarLiteral = false;
  pastas.EmissaoPathNFSe = false;
  pastas.SepararPorCNPJ = true;
  pastas.SepararPorMes = false;
  pastas.SepararPorModelo = true;
  pastas.PathCan = "/p/Can";
  pastas.PathGer = "/p/Ger";
  pastas.PathNFSe = "/p/NFSe";
  adaptador.SetPastas(pastas);
  EXPECT_EQ(conf.Arquivos().PathSchemas(), "/p/Schemas/");
  EXPECT_FALSE(conf.Geral().Salvar);
  EXPECT_EQ(conf.Arquivos().PathSalvar(), "/p/Logs/");
  EXPECT_FALSE(conf.Arquivos().AdicionarLiteral);
  EXPECT_FALSE(conf.Arquivos().EmissaoPathNFSe);
  EXPECT_TRUE(conf.Arquivos().SepararPorCNPJ);
  EXPECT_FALSE(conf.Arquivos().SepararPorMes());
  EXPECT_TRUE(conf.Arquivos().SepararPorModelo);
  EXPECT_EQ(conf.Arquivos().PathCan, "/p/Can");
  EXPECT_EQ(conf.Arquivos().PathGer, "/p/Ger");
  EXPECT_EQ(conf.Arquivos().PathNFSe, "/p/NFSe");
}

}  // namespace
}  // namespace orvo::monitor
