// boleto/ws/ws_credisis_test.cpp — CrediSIS registration against a stand-in service over HTTPS.
#include "boleto/ws/ws_credisis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "boleto/banco.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "boleto/boleto.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

constexpr const char* kRespostaCredisis =
    R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:ns1="urn:CredisisBoletoInterface-CredisisWebService"><SOAP-ENV:Body><ns1:gerarBoletosResponse><return><item><idWeb>77</idWeb><numeroSequencial>5</numeroSequencial><nossonumero>0973123400055500001</nossonumero><linhaDigitavel>09790.00000 1</linhaDigitavel><codigoBarras>0979000</codigoBarras><dataLimitePagamento>2025-04-30</dataLimitePagamento><code>00</code><message>Boleto gerado</message></item></return></ns1:gerarBoletosResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>)";

struct CredisisFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoCredisis antes = EnderecoCredisis();
  TOrvoBoleto boleto;

  CredisisFixture() {
    EnderecoCredisis().URLProducao = server.Url(LoopbackPort::Https, "/");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobCrediSIS);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Cooperado";
    c.SetAgencia("3123");
    c.AgenciaDigito = "0";
    c.SetConta("12345");
    c.ContaDigito = "1";
    c.Convenio = "555";
    c.CedenteWS().ClientSecret = "segredo-credisis";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsProducao;
    w.Operacao = tpInclui;
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
  }
  ~CredisisFixture() override { EnderecoCredisis() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.NumeroDocumento = "DOC1";
    t.SetNossoNumero("1");
    t.Sacado().NomeSacado = "Pagador";
    t.Sacado().CNPJCPF = "11144477735";
    return t;
  }
};

TEST_F(CredisisFixture, RegistrationCarriesTheSecretAsTokenAndReadsTheReply) {
  server.Route("/v2/ws", CannedResponse::Text(kRespostaCredisis, "text/xml"));
  TOrvoTitulo& t = Titulo();
  t.ValorDesconto = 1;
  t.ValorDesconto2 = 2;
  t.ValorDesconto3 = 3;
  t.CodigoDesconto = cdValorFixo;
  t.CodigoNegativacao = cnProtestarUteis;
  testing::TempDir pasta;
  boleto.Configuracoes().Arquivos().LogNivel = logParanoico;
  boleto.Configuracoes().Arquivos().PathGravarRegistro = pasta.path().string();
  ASSERT_TRUE(boleto.Enviar());
  std::ifstream arq(pasta.path() / "ArqBoletoWS.log", std::ios::binary);
  std::stringstream log;
  log << arq.rdbuf();
  EXPECT_NE(log.str().find("<token>***</token>"), std::string::npos) << log.str();
  EXPECT_EQ(log.str().find("segredo-credisis"), std::string::npos);
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 1u);  // no token request
  const RecordedRequest& p = pedidos[0];
  EXPECT_EQ(p.target, "/v2/ws?wsdl");
  EXPECT_NE(p.Header("SOAPAction").find("INCLUSAO"), std::string::npos);
  EXPECT_NE(p.body.find("<urn:Chave>      <token>segredo-credisis</token>      <convenio>555</convenio>    </urn:Chave>"),
            std::string::npos)
      << p.body;
  EXPECT_NE(p.body.find("<urn1:gerarBoletos>     <layout>default</layout><boletos><boleto>"), std::string::npos) << p.body;
  EXPECT_NE(p.body.find("<nossonumero>" + NossoNumeroCredisis("3123", "555", "1") + "</nossonumero>"), std::string::npos);
  EXPECT_NE(p.body.find("<protesto><tipo>1</tipo>"), std::string::npos) << p.body;
  EXPECT_NE(p.body.find("<instrucao/>"), std::string::npos) << p.body;
  for (const char* grupo : {"<desconto1>", "<desconto2>", "<desconto3>"})
    EXPECT_NE(p.body.find(grupo), std::string::npos) << grupo;
  EXPECT_EQ(p.body.find("<?xml"), std::string::npos);

  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.CodRetorno, "00");
  EXPECT_EQ(r.DadosRet().Excecao, "Boleto gerado");
  EXPECT_EQ(r.DadosRet().ControleNegocial().OriRetorno, "77");
  EXPECT_EQ(r.DadosRet().ControleNegocial().NSU, "5");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "0973123400055500001");
  EXPECT_EQ(r.DadosRet().TituloRet().DataLimitePagto, rtl::EncodeDate(2025, 4, 30));
}

TEST_F(CredisisFixture, NossoNumeroCutsAndCheckDigit) {
  // Digits of "1234567" weighted 2..8 from the right: 7*2+6*3+5*4+4*5+3*6+2*7+1*8 = 112, r = 2.
  EXPECT_EQ(NossoNumeroCredisis("3123", "555", "1234567").substr(0, 4), "0979");  // 11 - 2 = 9
  EXPECT_EQ(NossoNumeroCredisis("3123", "555", "1234567").substr(4), "3123000555123456");
  EXPECT_EQ(NossoNumeroCredisis("12345", "1234567", "1"), "0979" "1234" "123456" "000001");
  // Remainder 0 gives 1 ("0" sums 0); remainder 1 gives 0 ("6" sums 12).
  EXPECT_EQ(NossoNumeroCredisis("1", "1", "0").substr(3, 1), "1");
  EXPECT_EQ(NossoNumeroCredisis("1", "1", "6").substr(3, 1), "0");
}

TEST_F(CredisisFixture, OnlyRegistrationAndOnlyProduction) {
  Titulo();
  boleto.Configuracoes().WebService().Operacao = tpBaixa;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TOrvoTituloOperação BAIXA_BOLETO nao Implementado para este Banco");
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: A URL Homologação não foi definida para o metodo");
  EXPECT_TRUE(server.Requests().empty());
}

// No reply without the registered title is a registration: empty, a page or an empty object is
// refused with the bank's text; a cut body or an error status fails the send naming it.
TEST_F(CredisisFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistroSOAP(boleto, [&](const CannedResponse& resposta) {
    server.Route("/v2/ws", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
