// The NFS-e of a city served by SpeedGov on ABRASF 1.00 on one machine, as a user tries it with the
// README: the local homologation service (the program of `make sefaz-teste`, run with --configurar
// on the monitor's program folder), the municipality and the asynchronous send set in the
// monitor's settings, and the monitor program started after it. The README's example RPS goes out
// as a signed batch (header and message in CDATA, plain TLS without a client certificate), its
// situation and the batch are queried and the NFS-e saved; the same RPS again is refused by the
// city; the note is found by its number and cancelled once at the city.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/speedgov/cidade_speedgov_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::nfse::teste::CidadeSpeedGov;
using orvo::testing::ReadFileBytes;

class NFSeSpeedGovHomologacaoPrograma : public LoteAbrasf1NaHomologacao {
 protected:
  void SetUp() override { Iniciar(CidadeSpeedGov::kCodigoIBGE); }
};

TEST_F(NFSeSpeedGovHomologacaoPrograma, TheReadmeExampleIsIssuedRefusedAgainAndCancelledOnce) {
  EXPECT_EQ(ReadFileBytes(servico.Exemplo("nfse-speedgov-exemplo.ini")), FormularioDoLeiame("nfse-speedgov.ini"));

  const std::string resposta = Enviar("nfse-speedgov.ini");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << servico.Saida();
  EXPECT_FALSE(Valor(resposta, "Protocolo").empty()) << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_TRUE(fs::exists(monitor / arquivo)) << resposta;
  // The taker's name came through the CDATA carriers unchanged.
  EXPECT_NE(ReadFileBytes(monitor / arquivo).find("<RazaoSocial>Joana Souza &amp; Irmaos</RazaoSocial>"),
            std::string::npos);
  EXPECT_NE(monitor.Log().find("NFSE.CriarEnviar"), std::string::npos);

  // The same RPS again: the city refuses the batch, with its own code.
  const std::string duplicado = Enviar("nfse-speedgov.ini");
  EXPECT_EQ(Valor(duplicado, "Sucesso"), "0") << duplicado;
  EXPECT_EQ(Valor(duplicado, "Codigo"), nfse::teste::abrasf1_cidade::kRpsJaConvertido) << duplicado;

  // At the city, through the NFS-e component of another program of the shop: the note by its
  // number, its cancellation once.
  nfse::TOrvoNFSeX componente;
  PrepararComponente(componente, CidadeSpeedGov::kCodigoIBGE);
  componente.ConsultarNFSePorNumero("1");
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "61");
  const auto cancelar = [&]() -> const nfse::TNFSeCancelaNFSeResponse& {
    nfse::TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    componente.CancelarNFSe(inf);
    return componente.WebService().CancelaNFSe();
  };
  EXPECT_EQ(cancelar().RetCancelamento().Situacao, "Cancelado");
  std::vector<std::string> codigos;
  for (const nfse::TNFSeEventoCollectionItem* e : cancelar().Erros) codigos.push_back(e->Codigo);
  ASSERT_FALSE(codigos.empty());
  EXPECT_EQ(codigos.front(), nfse::teste::abrasf1_cidade::kNfseJaCancelada);
}

}  // namespace
}  // namespace orvo::monitor::teste
