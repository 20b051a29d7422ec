// The SpeedGov road at the city the local homologation service runs (plain TLS, no client
// certificate): the component sends a signed batch of two RPS (CDATA in "parameters"), reads the
// protocol and the batch's NFS-e; the city refuses an RPS it already converted; a note is found by
// its RPS and its number and cancelled once; what the city issued survives a restart.
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"

namespace orvo::nfse::teste {
namespace {

using Erros = std::vector<std::pair<std::string, std::string>>;

class SpeedGovNaCidade : public ::testing::Test {
 protected:
  SpeedGovNaCidade() { Preparar(); }
  void Preparar() {
    cidade = std::make_unique<CidadeSpeedGov>(registros.path());
    nfse = std::make_unique<TOrvoNFSeX>();
    orvo::testing::WriteFileBytes(pasta.path() / "municipios.ini", cidade->TabelaDeMunicipios());
    PrepararComponenteMunicipal(*nfse, pasta.path(), pasta.path() / "municipios.ini",
                                std::stoi(CidadeSpeedGov::kCodigoIBGE), "12345",
                                dfe::TOrvoTipoAmbiente::taHomologacao, orvo::testing::TestPkiDir() / "ca.pem",
                                orvo::testing::TestPkiDir() / "company.pfx");
  }
  const TNFSeEmiteResponse& Enviar(const std::string& lote, const std::vector<std::string>& numeros) {
    nfse->NotasFiscais().Clear();
    for (const std::string& numero : numeros) {
      TNFSe& n = nfse->NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.RpsSubstituido = {};
      n.Servico.CodigoMunicipio = CidadeSpeedGov::kCodigoIBGE;
      n.Tomador.RazaoSocial = "Maria da Silva & Filhos";
      n.IdentificacaoRps.Numero = numero;
    }
    nfse->Emitir(lote, TmodoEnvio::meLoteAssincrono, false);
    return nfse->WebService().Emite();
  }
  static Erros ErrosDe(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }
  const TNFSeCancelaNFSeResponse& Cancelar(const std::string& numero) {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.CodCancelamento = "2";
    nfse->CancelarNFSe(inf);
    return nfse->WebService().CancelaNFSe();
  }

  orvo::testing::TempDir pasta, registros;
  std::unique_ptr<CidadeSpeedGov> cidade;
  std::unique_ptr<TOrvoNFSeX> nfse;
};

TEST_F(SpeedGovNaCidade, ABatchIsIssuedQueriedCancelledOnceAndKept) {
  const TNFSeEmiteResponse& envio = Enviar("7", {"41", "42"});
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
  ASSERT_EQ(ErrosDe(envio), Erros{});
  const std::string protocolo = envio.Protocolo;
  ASSERT_FALSE(protocolo.empty());
  nfse->ConsultarLoteRps(protocolo, "7");
  EXPECT_EQ(ErrosDe(nfse->WebService().ConsultaLoteRps()), Erros{});
  ASSERT_EQ(nfse->NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse->NotasFiscais().Items(1)->NFSe().Numero, "2");
  EXPECT_EQ(nfse->NotasFiscais().Items(1)->NFSe().CodigoVerificacao, "SPG2");
  // The taker's name came through the CDATA carriers unchanged.
  EXPECT_EQ(nfse->NotasFiscais().Items(1)->NFSe().Tomador.RazaoSocial, "Maria da Silva & Filhos");

  // The same RPS again: the batch refused, its message given by the batch query.
  const std::string segundo = Enviar("8", {"41"}).Protocolo;
  nfse->ConsultarLoteRps(segundo, "8");
  const Erros erros = ErrosDe(nfse->WebService().ConsultaLoteRps());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, abrasf1_cidade::kRpsJaConvertido);

  nfse->ConsultarNFSePorRps("42", "B", "1");
  EXPECT_EQ(nfse->WebService().ConsultaNFSeporRps().NumeroNota, "2");
  nfse->ConsultarNFSePorNumero("1");
  ASSERT_EQ(nfse->NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse->NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "41");
  EXPECT_EQ(Cancelar("1").RetCancelamento().Situacao, "Cancelado");
  EXPECT_EQ(ErrosDe(Cancelar("1"))[0].first, abrasf1_cidade::kNfseJaCancelada);

  nfse.reset();
  cidade.reset();
  Preparar();
  EXPECT_TRUE(cidade->Cancelada(1));
  ASSERT_EQ(ErrosDe(Enviar("9", {"43"})), Erros{});
  EXPECT_EQ(cidade->NotasEmitidas().rbegin()->first, 3);
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvo::nfse::teste
