// DSF's own layout of the older NFS-e component through the program, at the local homologation
// service's Sorocaba city: the suite of nfse_anterior_leiautes_programa_test_support.h in the
// synchronous send, which issues, and the asynchronous batch, which DSF's homologation only
// validates.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using NFSeAnteriorDSFPrograma = NFSeAnteriorLeiautePrograma;

// DSF has no homologation server: in homologation the asynchronous batch goes to its validation
// service, which checks it as the send does and issues nothing. The answer is no note (nothing
// saved, no number), and the city's numbering is untouched: the synchronous send of the same RPS
// then issues the city's first note.
TEST_P(NFSeAnteriorDSFPrograma, TheBatchInHomologationIsValidatedOnlyAndIssuesNothing) {
  Iniciar("1");
  const std::string teste = CriarEnviar(Exemplo(), "7");
  ConferirSemNota(teste, "testeEnviar");
  EXPECT_EQ(Campo(teste, "Lote"), "7") << teste;
  EXPECT_FALSE(std::filesystem::exists(monitor / "NFs" / "PDF"));
  local.Parar();
  Iniciar("0");
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
}

const LeiauteAnterior kDSF{
    "DSF", &CidadeAnteriorDSF::Linha, {"0"}, "640", "1",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<NumeroNota>",
    // The city's verification code, and the taker, service and values sent.
    {"<CodigoVerificacao>DSF", "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>",
     "<CPFCNPJTomador>12345678909</CPFCNPJTomador>", "<DiscriminacaoServico>Suporte tecnico</DiscriminacaoServico>",
     "<ValorTotal>100.00</ValorTotal>"},
    {"DSF1V", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-dsf-comando", "nfse-anterior-dsf-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(DSF, NFSeAnteriorLeiautePrograma, ::testing::Values(kDSF), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(DSF, NFSeAnteriorDSFPrograma, ::testing::Values(kDSF), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
