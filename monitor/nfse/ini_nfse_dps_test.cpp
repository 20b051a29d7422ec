// A fully filled NFS-e INI form on the national standard, written as a DPS by the national
// writer and signed with the test company's certificate, is valid against the official schema.
#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/ini_nfse.h"
#include "monitor/nfse/ini_nfse_test_support.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfse;
using namespace orvo::monitor::teste;

// The national provider as its writer sees it: the identifier attribute and the namespace.
class TProvedorNacional : public orvo::nfse::teste::TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  void ConfigurarProvedor() override {
    TProvedorDeTeste::ConfigurarProvedor();
    ConfigGeral().Identificador = "Id";
    ConfigMsgDados().LoteRps.xmlns = "http://www.sped.fazenda.gov.br/nfse";
  }
};

TEST_F(ComponenteNFSeXTeste, AFullNationalFormIsWrittenAsASignedDpsValidAgainstTheOfficialSchema) {
  Municipio(kMunicipioNacional);
  // Without the tax-reform groups: the form gives no operation indicator (cIndOp), which the
  // layout's IBS/CBS group requires.
  {
    LerIniNFSeX(nfse, kFormularioNacional, "7", false);
    TNFSe& nota = nfse.NotasFiscais().Items(0)->NFSe();

    auto provedor = TOrvoNFSeXProvider::Criar<TProvedorNacional>(&nfse);
    orvo::rtl::TMemIniFile municipios;
    municipios.SetText("[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n");
    auto escritor = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*provedor);
    escritor->NFSe = &nota;
    escritor->IniParams = &municipios;
    escritor->VersaoNFSe = TVersaoNFSe::ve101;
    escritor->CodMunEmit = kMunicipioNacional;
    escritor->Ambiente = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
    escritor->ParamsTabW.SetText("[010101]\r\nDescricao=Analise e desenvolvimento de sistemas\r\n");
    ASSERT_TRUE(escritor->GerarXml());
    EXPECT_EQ(escritor->ListaDeAlertas.Text(), "");
    const std::string xml = escritor->Document().Xml();

    orvo::dfe::TDFeSSL ssl;
    orvo::dfe::teste::PrepararAssinaturaDeTeste(ssl);
    const std::string assinado = ssl.Assinar(xml, "DPS", "infDPS", "", "", "", "Id");
    std::string erro;
    const std::filesystem::path schema =
        orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2" / "DPS_v1.01.xsd";
    EXPECT_TRUE(ssl.Validar(assinado, schema.string(), erro)) << erro << "\n" << assinado;
  }
}

}  // namespace
}  // namespace orvo::monitor
