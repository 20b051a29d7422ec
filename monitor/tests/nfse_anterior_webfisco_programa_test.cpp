// WebFisco's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Guariba tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3518602`, then `make run` on the
// settings it wrote (the shop's city list with Guariba's section naming the service's city, the
// shipped "WEBFISCO.ini"). The one RPS of a command goes by WebFisco's send (MetodoEnvio=0) and is
// in no batch: the suites of nfse_anterior_leiautes_programa_test_support.h with the note saved
// under NFs carrying what the city answered and what was sent, never the login; what the city
// checks of the login refused, a login that is no number stopped before the send; a saved note
// whose amount or date was made unreadable printing nothing.
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorWebFisco;

LeiauteAnterior WebFisco() {
  const std::string usuario = std::string("UsuarioWeb=") + Cidade::kUsuario;
  const std::string senha = std::string("SenhaWeb=") + Cidade::kSenha;
  LeiauteAnterior l{
      "WebFisco", &Cidade::Linha, {"0"}, "", "1201",
      "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
      "<nfenumero>",
      // What the city answered and the RPS sent.
      {"<Nfse><nfenumero>{numero}</nfenumero><nfenumerorps>{rps}</nfenumerorps>",
       "<nfeautenticacao>GU{numero}WF</nfeautenticacao>", "<ctr>{rps}</ctr>", "<usr>11222333000181</usr>",
       "<cnpj>12345678909</cnpj>", "<cnpjn>Cliente Teste</cnpjn>", "<txt>Suporte tecnico</txt>", "<val>100.00</val>"},
      // The city's number and code, and the taker, service and values sent.
      {"1201", "GU1201WF", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
      // The guide's worked example, read with FormularioDoLeiame(<name>).
      "nfse-anterior-webfisco-comando", "nfse-anterior-webfisco-resposta"};
  l.rpsDoExemplo = 77;
  l.comProtocolo = false;
  l.motivoRepetido = Cidade::kRpsJaEnviado;
  l.senha = Cidade::kSenha;
  l.foraDoLog = {"440023", "44x022"};
  l.semLote = true;
  l.protocoloDaConsulta = "1";
  l.ilegiveis = {{"<val>100.00</val>", "<val>abc</val>", "<val>"},
                 {"<nfedata>[^<]*</nfedata>", "<nfedata></nfedata>", "<nfedata>"}};
  // What the city checks of the login: another password, or none (the provider file's test access
  // data then go, which the city does not know); a password that is no number stops before the send.
  l.recusas = {{"another password", {{senha, "SenhaWeb=440023"}}, "Usuario ou senha invalidos"},
               {"no login: the test environment's", {{usuario, "UsuarioWeb="}, {senha, "SenhaWeb="}},
                "Usuario ou senha invalidos"},
               {"a password that is no number", {{senha, "SenhaWeb=44x022"}},
                "O acesso do WebFisco (pass) deve ser um número"}};
  l.modoQueFalta = "1";
  return l;
}

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(WebFisco, NFSeAnteriorLeiautePrograma, ::testing::Values(WebFisco()), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(WebFisco, NFSeAnteriorLeiauteRecusas, ::testing::Values(WebFisco()), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
