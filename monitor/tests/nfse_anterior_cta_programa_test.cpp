// CTA (DSF's layout with the token in every message's header) of the older NFS-e component through
// the program, at the local homologation service's CTA city, in the municipality whose section the
// shop adds to its own city list: the suite of nfse_anterior_leiautes_programa_test_support.h in the
// synchronous send, and what the token changes.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using NFSeAnteriorCTAPrograma = NFSeAnteriorLeiautePrograma;

// The token goes from `[NFSe] WSChaveAcesso` into the header, never into the log; one the city did
// not give is refused and issues nothing; none at all stops before the send, naming the setting.
// The right one then issues the city's first note.
TEST_P(NFSeAnteriorCTAPrograma, TheTokenOfTheSettingsIsTheOneTheCityChecks) {
  Iniciar("0");
  const auto com = [&](const std::string& token, const std::string& modo) {
    EXPECT_EQ(monitor.Stop(), "");
    monitor.Set("NFSe", "WSChaveAcesso", token);
    monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  };
  com("outro0token0que0a0cidade0nao0deu", "0");
  ConferirSemNota(CriarEnviar(Exemplo(), "7"), "Token de envio invalido");
  com("", "0");
  ConferirSemNota(CriarEnviar(Exemplo(), "7"), "WebChaveAcesso");
  com(CidadeAnteriorCTA::kToken, "0");
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
  EXPECT_EQ(monitor.Log().find(CidadeAnteriorCTA::kToken), std::string::npos);
  // The batch in homologation only validates (DSF's test send), as for DSF.
  com(CidadeAnteriorCTA::kToken, "1");
  ConferirSemNota(CriarEnviar(Exemplo(62), "9"), "testeEnviar");
}

const LeiauteAnterior kCTA{
    "CTA", &CidadeAnteriorCTA::Linha, {"0"}, "640", "1",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<NumeroNota>",
    {"<CodigoVerificacao>DSF", "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>",
     "<CPFCNPJTomador>12345678909</CPFCNPJTomador>", "<DiscriminacaoServico>Suporte tecnico</DiscriminacaoServico>",
     "<ValorTotal>150.00</ValorTotal>"},
    {"DSF1V", "Cliente Teste", "Suporte tecnico", "150,00", "4,50"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-cta-comando", "nfse-anterior-cta-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(CTA, NFSeAnteriorLeiautePrograma, ::testing::Values(kCTA), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(CTA, NFSeAnteriorCTAPrograma, ::testing::Values(kCTA), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
