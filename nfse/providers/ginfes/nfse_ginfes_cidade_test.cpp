// The Ginfes road at the city the local homologation service runs: the component sends a batch of
// two RPS (escaped in "arg1", the batch signed, valid against the v03 schema, at the city), reads
// the protocol, the situation and the batch's NFS-e and saves them; the city refuses an RPS it
// already converted and a second cancellation; what it issued survives a restart.
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"

namespace orvo::nfse::teste {
namespace {

class GinfesNaCidade : public ::testing::Test {
 protected:
  GinfesNaCidade() { Preparar(); }
  void Preparar() {
    cidade = std::make_unique<CidadeGinfes>(registros.path());
    nfse = std::make_unique<TOrvoNFSeX>();
    orvo::testing::WriteFileBytes(pasta.path() / "municipios.ini", cidade->TabelaDeMunicipios());
    ginfes_cidade::PrepararComponenteGinfes(*nfse, pasta.path(), pasta.path() / "municipios.ini",
                                            std::stoi(CidadeGinfes::kCodigoIBGE));
  }
  // The batch of the RPS numbers given, sent asynchronously.
  const TNFSeEmiteResponse& Enviar(const std::string& lote, const std::vector<std::string>& numeros) {
    nfse->NotasFiscais().Clear();
    for (const std::string& numero : numeros) {
      TNFSe& n = nfse->NotasFiscais().New()->NFSe();
      PreencherNotaAbrasf2(n);
      n.Intermediario.CodigoMunicipio.clear();
      n.RpsSubstituido = {};
      // The city's v03 schema predates the NBS code.
      n.Servico.CodigoNBS.clear();
      n.Servico.CodigoMunicipio = CidadeGinfes::kCodigoIBGE;
      n.Tomador.RazaoSocial = "Maria da Silva & Filhos";
      n.IdentificacaoRps.Numero = numero;
    }
    nfse->Emitir(lote, TmodoEnvio::meLoteAssincrono, false);
    return nfse->WebService().Emite();
  }
  static std::vector<std::pair<std::string, std::string>> Erros(const TNFSeWebserviceResponse& r) {
    std::vector<std::pair<std::string, std::string>> e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }

  orvo::testing::TempDir pasta, registros;
  std::unique_ptr<CidadeGinfes> cidade;
  std::unique_ptr<TOrvoNFSeX> nfse;
};

TEST_F(GinfesNaCidade, ABatchIsSentProcessedQueriedAndItsNotesSaved) {
  const TNFSeEmiteResponse& envio = Enviar("7", {"41", "42"});
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
  ASSERT_EQ(Erros(envio), (std::vector<std::pair<std::string, std::string>>{}));
  const std::string protocolo = envio.Protocolo;
  ASSERT_FALSE(protocolo.empty());
  // The batch the city took out of "arg1" is the one the component kept as sent.
  const auto lotes = cidade->Prefeitura().Mensagens(ginfes_cidade::Caminho("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_EQ(lotes[0], envio.ArquivoEnvio);

  nfse->ConsultarSituacao(protocolo, "7");
  EXPECT_EQ(nfse->WebService().ConsultaSituacao().Situacao, "4");
  nfse->NotasFiscais().Clear();
  nfse->ConsultarLoteRps(protocolo, "7");
  EXPECT_EQ(Erros(nfse->WebService().ConsultaLoteRps()), (std::vector<std::pair<std::string, std::string>>{}));
  ASSERT_EQ(nfse->NotasFiscais().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TNotaFiscal& nota = *nfse->NotasFiscais().Items(i);
    EXPECT_EQ(nota.NFSe().Numero, std::to_string(i + 1));
    EXPECT_EQ(nota.NFSe().IdentificacaoRps.Numero, std::to_string(41 + i));
    EXPECT_EQ(nota.NFSe().Tomador.RazaoSocial, "Maria da Silva & Filhos");
    EXPECT_TRUE(fs::exists(nota.NomeArq)) << nota.NomeArq;
    EXPECT_EQ(fs::path(nota.NomeArq).filename().string(), "11222333000181-3501905-" + std::to_string(i + 1) + "-nfse.xml");
  }
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
}

// Ginfes takes asynchronous batches only: a synchronous one is refused before anything is sent.
TEST_F(GinfesNaCidade, ASynchronousBatchIsRefusedBeforeAnythingIsSent) {
  nfse->NotasFiscais().Clear();
  PreencherNotaAbrasf2(nfse->NotasFiscais().New()->NFSe());
  nfse->Emitir("5", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse->WebService().Emite()),
            (std::vector<std::pair<std::string, std::string>>{{"X001", "Serviço não implementado pelo Provedor."}}));
  EXPECT_TRUE(cidade->Prefeitura().NadaRecebido());
}

// An RPS already converted refuses the whole batch: situation 3, its message in the batch query.
TEST_F(GinfesNaCidade, ABatchWithAnRpsAlreadyConvertedIsRefusedWhole) {
  // (as the local homologation program runs it: only the last message of each path is kept)
  cidade->Prefeitura().GuardarUltimas(1);
  ASSERT_EQ(Erros(Enviar("7", {"41"})), (std::vector<std::pair<std::string, std::string>>{}));
  const TNFSeEmiteResponse& segundo = Enviar("8", {"43", "41"});
  EXPECT_EQ(cidade->Prefeitura().Mensagens(ginfes_cidade::Caminho("Recepcionar")),
            std::vector<std::string>{segundo.ArquivoEnvio});
  const std::string protocolo = segundo.Protocolo;
  nfse->ConsultarSituacao(protocolo, "8");
  EXPECT_EQ(nfse->WebService().ConsultaSituacao().Situacao, "3");
  nfse->ConsultarLoteRps(protocolo, "8");
  const auto erros = Erros(nfse->WebService().ConsultaLoteRps());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, ginfes_cidade::kRpsJaConvertido);
  // Nothing of the refused batch was issued: RPS 43 is not found.
  nfse->ConsultarNFSePorRps("43", "B", "1");
  EXPECT_EQ(Erros(nfse->WebService().ConsultaNFSeporRps())[0].first, ginfes_cidade::kRpsNaoEncontrado);
  EXPECT_EQ(cidade->NotasEmitidas().size(), 1u);
}

// A note is cancelled once; the city keeps its notes, batches and cancellations across a restart.
TEST_F(GinfesNaCidade, ACancellationIsTakenOnceAndKeptAcrossARestart) {
  const std::string protocolo = Enviar("7", {"41"}).Protocolo;
  const auto cancelar = [&](const std::string& numero) -> const TNFSeCancelaNFSeResponse& {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.CodCancelamento = "2";
    nfse->CancelarNFSe(inf);
    return nfse->WebService().CancelaNFSe();
  };
  EXPECT_EQ(cancelar("1").RetCancelamento().Situacao, "Cancelado");
  EXPECT_EQ(Erros(cancelar("1"))[0].first, ginfes_cidade::kNfseJaCancelada);
  EXPECT_EQ(Erros(cancelar("9"))[0].first, ginfes_cidade::kNfseInexistente);
  EXPECT_TRUE(cidade->Cancelada(1));

  nfse.reset();
  cidade.reset();
  Preparar();
  EXPECT_TRUE(cidade->Cancelada(1));
  nfse->ConsultarSituacao(protocolo, "7");
  EXPECT_EQ(nfse->WebService().ConsultaSituacao().Situacao, "4");
  EXPECT_EQ(Erros(cancelar("1"))[0].first, ginfes_cidade::kNfseJaCancelada);
  ASSERT_EQ(Erros(Enviar("9", {"44"})), (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(cidade->NotasEmitidas().rbegin()->first, 2);
  EXPECT_EQ(cidade->Prefeitura().Findings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvo::nfse::teste
