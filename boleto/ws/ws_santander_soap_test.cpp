// boleto/ws/ws_santander_soap_test.cpp — Santander's SOAP registration and ticket against a
// stand-in service over HTTPS.
#include "boleto/ws/ws_santander_soap.h"

#include <gtest/gtest.h>

#include <string>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

struct SantanderSoapFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoSantanderSOAP antes = EnderecoSantanderSOAP();
  TOrvoBoleto boleto;

  SantanderSoapFixture() {
    EnderecoSantanderSOAP().URLCobranca = server.Url(LoopbackPort::Https, "/ymbsrv/CobrancaV3EndpointService");
    EnderecoSantanderSOAP().URLTicket = server.Url(LoopbackPort::Https, "/dl-ticket-services/TicketEndpointService");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobSantander);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa";
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.CedenteWS().ClientID = "ESTACAO1";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsProducao;
    w.VersaoDF = "1.2";
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
  }
  ~SantanderSoapFixture() override { EnderecoSantanderSOAP() = antes; }
};

TEST_F(SantanderSoapFixture, RegistrationSendsNsuDateAndTicket) {
  server.Route("/ymbsrv/CobrancaV3EndpointService",
               CannedResponse::Text(
                   R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><ns2:registraTituloResponse xmlns:ns2="x"><return><NSU>1232</NSU><nossoNumero>000000000123</nossoNumero><linDig>0339</linDig><cdBarra>0339X</cdBarra><descricaoErro>00000 - Titulo registrado</descricaoErro></return></ns2:registraTituloResponse></soapenv:Body></soapenv:Envelope>)",
                   "text/xml"));
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.NumeroDocumento = "123";
  t.Parcela = 2;
  t.DataDocumento = rtl::EncodeDate(2025, 3, 5);
  t.Mensagem().Add("TICKET-XYZ");
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = server.Requests().at(0);
  EXPECT_NE(p.Header("SOAPAction").find("INCLUI_BOLETO"), std::string::npos);
  EXPECT_NE(p.body.find("<impl:registraTitulo><dto><dtNsu>05032025</dtNsu><estacao>ESTACAO1</estacao><nsu>1232</nsu>"
                        "<ticket>TICKET-XYZ</ticket><tpAmbiente>P</tpAmbiente></dto></impl:registraTitulo>"),
            std::string::npos)
      << p.body;
  EXPECT_NE(p.body.find("<soapenv:Header/>"), std::string::npos);
  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet().ControleNegocial().NSU, "1232");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "000000000123");
  EXPECT_EQ(r.DadosRet().Excecao, "00000 - Titulo registrado");
}

TEST_F(SantanderSoapFixture, TicketReplyGivesTheTicket) {
  server.Route("/dl-ticket-services/TicketEndpointService",
               CannedResponse::Text(
                   R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><ns2:TicketResponse><retCode>0</retCode><ticket>TK==</ticket></ns2:TicketResponse></soapenv:Body></soapenv:Envelope>)",
                   "text/xml"));
  boleto.Configuracoes().WebService().Operacao = tpTicket;
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = server.Requests().at(0);
  EXPECT_NE(p.Header("SOAPAction").find("GERA_TICKET"), std::string::npos) << p.Header("SOAPAction");
  EXPECT_EQ(t.RetornoWeb().CodRetorno, "0");
  EXPECT_EQ(t.RetornoWeb().DadosRet().ControleNegocial().Retorno, "TK==");
}

// Other operations have no service here: refused before anything is sent (an empty request with
// no action would otherwise go to the bank).
TEST_F(SantanderSoapFixture, OnlyRegistrationAndTicketAndOnlyProduction) {
  boleto.CriarTituloNaLista();
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TBoletoW_SantanderOperação BAIXA_BOLETO nao Implementado para este Banco");
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: A URL Homologação não foi definida para o metodo");
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
}  // namespace orvo::boleto
