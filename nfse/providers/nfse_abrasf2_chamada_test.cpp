// A client whose envelope declares the namespace the municipality table gives: a table without that
// key is refused when the client is made, naming the key and the municipality, so nothing goes out
// in an envelope the city could not read (an undeclared prefix, a prefix bound to nothing).
#include "nfse/providers/nfse_abrasf2_chamada.h"

#include <gtest/gtest.h>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

TEST(NameSpaceExigidoDaTabela, AClientWithoutItsNamespaceKeyIsRefusedNamingTheKey) {
  const struct {
    const char* provedor;
    const char* versao;
    dfe::TOrvoTipoAmbiente ambiente;
    const char* chave;
  } casos[] = {
      {"Libre", "2.04", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"Adm", "2.01", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"Actcon", "2.01", dfe::TOrvoTipoAmbiente::taProducao, "ProNameSpace"},
      {"DeISS", "2.03", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"eReceita", "2.02", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"Etherium", "2.04", dfe::TOrvoTipoAmbiente::taProducao, "ProNameSpace"},
      {"DBSeller", "2.04", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"ISSCampinas", "1.00", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"ISSDSF", "1.00", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"ISSIntel", "1.00", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"ISSJoinville", "2.04", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
      {"SigCorp", "2.04", dfe::TOrvoTipoAmbiente::taHomologacao, "HomNameSpace"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.provedor) + " " + c.versao);
    orvo::testing::TempDir pasta;
    TabelaMunicipal t;
    t.provedor = c.provedor;
    t.versao = c.versao;
    for (const char* chave : {"Recepcionar", "ConsultarLote", "ConsultarSituacao", "CancelarNFSe", "GerarNFSe"}) {
      t.homologacao[chave] = "https://127.0.0.1:9/" + std::string(chave);
      t.producao[chave] = "https://127.0.0.1:9/" + std::string(chave);
    }
    TOrvoNFSeX nfse;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, c.ambiente);
    auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    ASSERT_NE(provedor, nullptr);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { provedor->InstanciarWebservice(TMetodo::tmRecepcionar); }),
              std::string("Namespace do serviço não informado: a tabela de municípios não tem a chave \"") + c.chave +
                  "\" do município 3550308");
    // With the key, the client is made.
    t.extras[c.chave] = "http://servico.exemplo/ws";
    TOrvoNFSeX comChave;
    orvo::testing::TempDir outra;
    PrepararComponenteDaCidade(comChave, outra.path(), t, c.ambiente);
    auto* completo = dynamic_cast<TOrvoNFSeXProvider*>(comChave.Provider().get());
    ASSERT_NE(completo, nullptr);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { completo->InstanciarWebservice(TMetodo::tmRecepcionar); }), "");
  }
}

}  // namespace
}  // namespace orvo::nfse::teste
