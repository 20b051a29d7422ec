// The Giss city of the local homologation service, through the component on its table: a
// synchronous batch issued and numbered, the same RPS refused, a unit send issued after it, the
// NFS-e found by its RPS, cancelled once; what it issued kept across a restart.
#include "nfse/providers/giss/cidade_giss_test_support.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

Mensagens ErrosDe(const TNFSeWebserviceResponse& r) {
  Mensagens e;
  for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
  return e;
}

class CidadeGiss : public ::testing::Test {
 protected:
  // The component of a shop of Jundiai on the city's table, its schemas where the component looks.
  void Preparar(TOrvoNFSeX& nfse, CidadeGissDeTeste& cidade) {
    CidadeGissDeTeste::LigarEsquemas(pasta.path() / "schemas");
    nfse.Configuracoes().Arquivos().SetPathSchemas((pasta.path() / "schemas").string() + "/");
    PrepararComponenteDaCidade(nfse, pasta.path() / "componente", cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  void Nota(TOrvoNFSeX& nfse, const std::string& rps) {
    nfse.NotasFiscais().Clear();
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  }

  orvo::testing::TempDir pasta;
};

TEST_F(CidadeGiss, IssuesNumbersRefusesRepeatsQueriesCancelsAndKeeps) {
  std::filesystem::create_directories(pasta.path() / "componente");
  {
    CidadeGissDeTeste cidade(pasta.path() / "registros");
    TOrvoNFSeX nfse;
    Preparar(nfse, cidade);
    ASSERT_TRUE(dynamic_cast<TOrvoNFSeProviderGiss204*>(nfse.Provider().get()));

    Nota(nfse, "42");
    nfse.Emitir("1", TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "1");
    EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});

    Nota(nfse, "42");
    nfse.Emitir("2", TmodoEnvio::meLoteSincrono, false);
    const Mensagens repetida = ErrosDe(nfse.WebService().Emite());
    // The city's refusal first (the reply's missing NFS-e list follows it).
    ASSERT_FALSE(repetida.empty());
    EXPECT_EQ(repetida[0].first, CidadeGissDeTeste::kRpsJaInformado);

    Nota(nfse, "43");
    nfse.Emitir("3", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "2");

    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorRps("42", "B", "1");
    EXPECT_EQ(ErrosDe(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps().NumeroNota, "1");

    TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDe(nfse.WebService().CancelaNFSe()), Mensagens{});
    TInfCancelamento outra = inf;
    nfse.CancelarNFSe(outra);
    const Mensagens cancelada = ErrosDe(nfse.WebService().CancelaNFSe());
    ASSERT_FALSE(cancelada.empty());
    EXPECT_EQ(cancelada[0].first, CidadeGissDeTeste::kNfseJaCancelada);
    EXPECT_EQ(cidade.Prefeitura().Findings(), std::vector<std::string>{});
  }
  // Restarted on its records: the numbering goes on, the issued RPS is still refused.
  CidadeGissDeTeste cidade(pasta.path() / "registros");
  TOrvoNFSeX nfse;
  Preparar(nfse, cidade);
  Nota(nfse, "43");
  nfse.Emitir("4", TmodoEnvio::meLoteSincrono, false);
  ASSERT_FALSE(ErrosDe(nfse.WebService().Emite()).empty());
  EXPECT_EQ(ErrosDe(nfse.WebService().Emite())[0].first, CidadeGissDeTeste::kRpsJaInformado);
  Nota(nfse, "44");
  nfse.Emitir("5", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(ErrosDe(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().NumeroNota, "3");
}

}  // namespace
}  // namespace orvo::nfse::teste
