// Siat (DSF's layout as Belém's Siat system serves it) of the older NFS-e component through the
// program, at the local homologation service's Belém city: the suite of
// nfse_anterior_leiautes_programa_test_support.h in the asynchronous batch, the one send Siat has.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {

namespace {

using NFSeAnteriorSiatPrograma = NFSeAnteriorLeiautePrograma;

// Siat has no synchronous send: that mode answers so and sends nothing, and the batch then issues
// the city's first note.
TEST_P(NFSeAnteriorSiatPrograma, TheSynchronousModeAnswersSiatHasNoneAndSendsNothing) {
  Iniciar("0");
  ConferirSemNota(CriarEnviar(Exemplo(), "7"), "[Enviar Sincrono]");
  local.Parar();
  Iniciar("1");
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
}

const LeiauteAnterior kSiat{
    "Siat", &CidadeAnteriorSiat::Linha, {"1"}, "640", "1",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<NumeroNota>",
    // The city's verification code, and the taker, service and values sent (Siat's item unit value
    // with four decimals); the DANFSe's ISS is the rate's on the services, Siat's note naming none.
    {"<CodigoVerificacao>DSF", "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>",
     "<CPFCNPJTomador>12345678909</CPFCNPJTomador>", "<DiscriminacaoServico>Suporte tecnico</DiscriminacaoServico>",
     "<ValorUnitario>200.0000</ValorUnitario>", "<ValorTotal>200.00</ValorTotal>"},
    {"DSF1V", "Cliente Teste", "Suporte tecnico", "200,00", "10,00"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-siat-comando", "nfse-anterior-siat-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(Siat, NFSeAnteriorLeiautePrograma, ::testing::Values(kSiat), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(Siat, NFSeAnteriorSiatPrograma, ::testing::Values(kSiat), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
