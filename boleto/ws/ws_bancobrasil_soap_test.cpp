// boleto/ws/ws_bancobrasil_soap_test.cpp — Banco do Brasil SOAP registration against stand-in
// token and registration services over HTTPS.
#include "boleto/ws/ws_bancobrasil_soap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/boleto.h"
#include "foundation/util_bytes.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kRespostaBB =
    R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body><ns0:resposta xmlns:ns0="http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd"><ns0:codigoRetornoPrograma>0</ns0:codigoRetornoPrograma><ns0:nomeProgramaErro></ns0:nomeProgramaErro><ns0:textoMensagemErro>OK</ns0:textoMensagemErro><ns0:numeroPosicaoErroPrograma>0</ns0:numeroPosicaoErroPrograma><ns0:codigoCliente>9</ns0:codigoCliente><ns0:numeroContratoCobranca>17</ns0:numeroContratoCobranca><ns0:codigoBarraNumerico>0019000</ns0:codigoBarraNumerico><ns0:linhaDigitavel>00190.00009</ns0:linhaDigitavel><ns0:textoNumeroTITULOCobrancaBb>00012345670000000042</ns0:textoNumeroTITULOCobrancaBb></ns0:resposta></SOAP-ENV:Body></SOAP-ENV:Envelope>)";

struct BancoBrasilFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoBancoBrasilSOAP antes = EnderecoBancoBrasilSOAP();
  TOrvoBoleto boleto;

  BancoBrasilFixture() {
    EnderecoBancoBrasilSOAP().URLOAuthHomologacao = server.Url(LoopbackPort::Https, "/");
    EnderecoBancoBrasilSOAP().URLHomologacao = server.Url(LoopbackPort::Https, "/cobranca/");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBancoDoBrasilWS);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa";
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("12345");
    c.ContaDigito = "6";
    c.Convenio = "1234567";
    c.Modalidade = "19";
    c.CedenteWS().ClientID = "bb-cli";
    c.CedenteWS().ClientSecret = "bb-sec";
    c.CedenteWS().Scope = "cobranca.registro-boletos";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsHomologacao;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    server.Route("/oauth/token", CannedResponse::Text(R"({"access_token":"BBTK","expires_in":600})", "application/json"));
    server.Route("/cobranca/registrarBoleto", CannedResponse::Text(kRespostaBB, "text/xml"));
  }
  ~BancoBrasilFixture() override { EnderecoBancoBrasilSOAP() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("17");
    t.SetNossoNumero("42");
    t.Sacado().NomeSacado = "Pagador";
    t.Sacado().CNPJCPF = "111.444.777-35";
    return t;
  }
  std::string Elemento(const std::string& corpo, const std::string& tag) {
    std::string abre = "<sch:" + tag + ">";
    size_t i = corpo.find(abre);
    if (i == std::string::npos) return corpo.find("<sch:" + tag + "/>") != std::string::npos ? "" : "<ausente>";
    size_t f = corpo.find("</sch:" + tag + ">", i);
    return corpo.substr(i + abre.size(), f - i - abre.size());
  }
};

TEST_F(BancoBrasilFixture, RegistrationWithBearerTokenAndExactlyTwoHeaders) {
  TOrvoTitulo& t = Titulo();
  t.ValorDesconto = 2.5;
  t.TipoDesconto = tdValorFixoAteDataInformada;
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].target, "/oauth/token?grant_type=client_credentials&scope=cobranca.registro-boletos");
  EXPECT_EQ(pedidos[0].Header("Authorization"), "Basic " + foundation::EncodeBase64("bb-cli:bb-sec"));
  const RecordedRequest& p = pedidos[1];
  std::vector<std::string> proprias;
  for (const std::string& l : p.header_lines)
    if (l.rfind("Host:", 0) != 0 && l.rfind("Content-Length:", 0) != 0 && l.rfind("Connection:", 0) != 0)
      proprias.push_back(l);
  EXPECT_EQ(proprias, (std::vector<std::string>{"Authorization: Bearer BBTK", "Content-Type: text/xml; charset=utf-8"}));
  EXPECT_EQ(p.body.rfind("<soapenv:Envelope xmlns:soapenv=", 0), 0u);
  EXPECT_NE(p.body.find("<soapenv:Header/><soapenv:Body><sch:requisicao>"), std::string::npos) << p.body;
  struct Campo {
    const char* tag;
    std::string valor;
  } campos[] = {{"codigoTipoDesconto", "2"},          {"percentualDescontoTitulo", "2.5000"},
                {"valorDescontoTitulo", "<ausente>"}, {"codigoTipoMulta", "0"},
                {"codigoTipoJuroMora", "3"},          {"textoNumeroTituloCliente", "00012345670000000042"},
                {"numeroInscricaoPagador", "11144477735"}, {"codigoChaveUsuario", EnderecoBancoBrasilSOAP().ChaveUsuarioPadrao},
                {"textoNumeroTelefonePagador", "<ausente>"}, {"codigoTipoTitulo", "2"},
                {"codigoTipoCanalSolicitacao", "5"}};
  for (const Campo& c : campos) EXPECT_EQ(Elemento(p.body, c.tag), c.valor) << c.tag;

  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.CodRetorno, "0");
  EXPECT_EQ(r.MsgRetorno, "OK");
  EXPECT_EQ(r.DadosRet().ControleNegocial().CodRetorno, "17");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "00012345670000000042");
}

TEST_F(BancoBrasilFixture, KeyUserAndSpeciesNumbers) {
  boleto.Cedente().CedenteWS().KeyUser = "K7654321";
  Titulo().EspecieDoc = "31";
  ASSERT_TRUE(boleto.Enviar());
  std::string corpo = server.Requests().at(1).body;
  EXPECT_EQ(Elemento(corpo, "codigoChaveUsuario"), "K7654321");
  EXPECT_EQ(Elemento(corpo, "codigoTipoTitulo"), "31");
  EXPECT_EQ(EspecieBancoBrasilSOAP("dm"), 0);
  EXPECT_EQ(EspecieBancoBrasilSOAP("PC"), 22);
}

TEST_F(BancoBrasilFixture, SandboxAndOtherOperationsAreRefusedBeforeAnyRequest) {
  Titulo();
  boleto.Configuracoes().WebService().Ambiente = tawsSandBox;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: A URL SandBox não foi definida para o metodo");
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  boleto.Configuracoes().WebService().Operacao = tpAltera;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TOrvoTituloOperação ALTERA_BOLETO nao Implementado para este Banco");
  EXPECT_TRUE(server.Requests().empty());
}

// No reply without the registered title is a registration: empty, a page or an empty object is
// refused with the bank's text; a cut body or an error status fails the send naming it.
TEST_F(BancoBrasilFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistroSOAP(boleto, [&](const CannedResponse& resposta) {
    server.Route("/cobranca/registrarBoleto", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
