// CONAM's own layout (2.00) of the older NFS-e component through the program, at the local
// homologation service's Bebedouro city: the suite of nfse_anterior_leiautes_programa_test_support.h
// in the asynchronous batch, the layout's only send, and the login every CONAM message carries.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorConam;
using NFSeAnteriorConamPrograma = NFSeAnteriorLeiautePrograma;

// The login is the RPS's own ([ide] UsuarioWeb and SenhaWeb): one the city does not know is refused
// by the city and issues nothing, a missing one stops the send before anything goes out, naming what
// is missing; the password never reaches the log. The right login then gets the city's first note.
TEST_P(NFSeAnteriorConamPrograma, TheLoginOfTheRpsIsCheckedAndNeverLogged) {
  Iniciar("1");
  const struct {
    const char* caso;
    std::string formulario;
    const char* resposta;
  } casos[] = {
      {"a password the city does not know",
       std::regex_replace(Exemplo(), std::regex("SenhaWeb=[^\r]*"), "SenhaWeb=outra-senha-0000"), "Codigo    = E1\r\n"},
      {"no user", std::regex_replace(Exemplo(), std::regex("UsuarioWeb=[^\r]*\r\n"), ""), "WebUser"},
      {"no password", std::regex_replace(Exemplo(), std::regex("SenhaWeb=[^\r]*\r\n"), ""), "WebSenha"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string recusa = CriarEnviar(c.formulario, "7");
    EXPECT_FALSE(recusa.starts_with("Sucesso   = 1\r\n")) << recusa;
    EXPECT_NE(recusa.find(c.resposta), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  }
  EXPECT_EQ(monitor.Log().find(Cidade::kSenha), std::string::npos);
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
}

const LeiauteAnterior kCONAM{
    "CONAM", &Cidade::Linha, {"1"}, Cidade::kRpsJaInformado, "5001",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n[ide]\r\nUsuarioWeb=bebedouro-loja-teste\r\n"
    "SenhaWeb=conam-contribuinte-4471\r\n",
    "<NumNf>",
    // The city's verification code, and the taker, service and values sent.
    {"<CodVernf>CNM5", "<RazSocTom>Cliente Teste</RazSocTom>", "<CpfCnpjTom>12345678909</CpfCnpjTom>",
     "<DiscrSrv>Suporte tecnico</DiscrSrv>", "<VlNFS>100,00</VlNFS>", "<VlIss>2,00</VlIss>"},
    {"5001", "CNM5001V", "EMPRESA TESTE LTDA", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-conam-comando", "nfse-anterior-conam-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(CONAM, NFSeAnteriorLeiautePrograma, ::testing::Values(kCONAM), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(CONAM, NFSeAnteriorConamPrograma, ::testing::Values(kCONAM), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
