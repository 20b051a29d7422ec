// A fully filled NFS-e INI form on the national standard, written as a DPS by the national
// writer and signed with the test company's certificate, is valid against the official schema.
#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "monitor/nfse/ini_nfse.h"
#include "monitor/nfse/ini_nfse_test_support.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/nfse_notas_fiscais.h"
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

constexpr const char* kFormularioNacional =
    "[ide]\r\nNumero=321\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 55\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\nCEP=01.001-000\r\n"
    "Fone=(11) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria da Silva\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Se\r\nCodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\nCEP=01002000\r\nFone=11988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=010101\r\nCodTribMun=001\r\n"
    "CodNBS=115021000\r\nCodMun=3550308\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=50\r\n"
    "Aliquota=5\r\nAliquotaPis=0,65\r\nValorPis=6,5\r\nAliquotaCofins=3\r\nValorCofins=30\r\nValorIr=15\r\n"
    "ValorCsll=10\r\nCSTPISCOFINS=01\r\n";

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
