// boleto/ws/ws_caixa_test.cpp — Caixa's SOAP services against a stand-in over HTTPS: the
// request header with its authentication hash recomputed here, refusals, and the replies.
#include "boleto/ws/ws_caixa.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <string>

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

std::string Sha256Base64(const std::string& texto) {
  unsigned char resumo[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(texto.data()), texto.size(), resumo);
  return foundation::EncodeBase64(std::string(reinterpret_cast<char*>(resumo), sizeof resumo));
}

std::string ElementoCaixa(const std::string& corpo, const std::string& tag) {
  std::string abre = "<" + tag + ">";
  size_t i = corpo.find(abre);
  if (i == std::string::npos) return "<ausente>";
  size_t f = corpo.find("</" + tag + ">", i);
  return corpo.substr(i + abre.size(), f - i - abre.size());
}

constexpr const char* kRespostaInclusao =
    R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><manutencaocobrancabancaria:SERVICO_SAIDA xmlns:manutencaocobrancabancaria="x"><sibar_base:HEADER><VERSAO>3.0</VERSAO><OPERACAO>INCLUI_BOLETO</OPERACAO><SISTEMA_ORIGEM>SIGCB</SISTEMA_ORIGEM><UNIDADE>0123</UNIDADE></sibar_base:HEADER><COD_RETORNO>00</COD_RETORNO><MSG_RETORNO>SUCESSO</MSG_RETORNO><DADOS><CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>0</COD_RETORNO><MENSAGENS><RETORNO>(0) OPERACAO EFETUADA</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL><INCLUI_BOLETO><CODIGO_BARRAS>10491</CODIGO_BARRAS><LINHA_DIGITAVEL>10490.1</LINHA_DIGITAVEL><NOSSO_NUMERO>14000000000000042</NOSSO_NUMERO><URL>https://boleto</URL></INCLUI_BOLETO></DADOS></manutencaocobrancabancaria:SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>)";

struct CaixaFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoCaixa antes = EnderecoCaixa();
  TOrvoBoleto boleto;

  CaixaFixture() {
    EnderecoCaixa().URLProducao = server.Url(LoopbackPort::Https, "/");
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobCaixaEconomica);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa";
    c.SetAgencia("0123");
    c.AgenciaDigito = "0";
    c.SetConta("123456");
    c.ContaDigito = "7";
    c.CodigoCedente = "123456";
    c.SetCNPJCPF("11222333000181");
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.Ambiente = tawsProducao;
    w.UseCertificateHTTP = false;
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    server.Route("/sibar/ManutencaoCobrancaBancaria/Boleto/Externo", CannedResponse::Text(kRespostaInclusao, "text/xml"));
  }
  ~CaixaFixture() override { EnderecoCaixa() = antes; }

  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero("42");
    t.NumeroDocumento = "NF1";
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.5);
    t.Sacado().NomeSacado = "Pagador";
    t.Sacado().CNPJCPF = "11144477735";
    return t;
  }
};

TEST_F(CaixaFixture, RegistrationHeaderAndHashAndReply) {
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = server.Requests().at(0);
  EXPECT_NE(p.Header("SOAPAction").find("INCLUI_BOLETO"), std::string::npos);
  EXPECT_EQ(ElementoCaixa(p.body, "VERSAO"), "3.0");
  EXPECT_EQ(ElementoCaixa(p.body, "OPERACAO"), "INCLUI_BOLETO");
  EXPECT_EQ(ElementoCaixa(p.body, "SISTEMA_ORIGEM"), "SIGCB");
  EXPECT_EQ(ElementoCaixa(p.body, "USUARIO_SERVICO"), EnderecoCaixa().UsuarioServicoPadrao);
  std::string nn = t.NossoNumero();
  std::string nn17 = nn.size() == 17 ? nn : "14" + std::string(15 - std::min<size_t>(15, nn.size()), '0') + nn.substr(0, 15);
  EXPECT_EQ(ElementoCaixa(p.body, "AUTENTICACAO"),
            Sha256Base64("0123456" + nn17 + "05032025" + "000000000015050" + "11222333000181"));
  EXPECT_EQ(ElementoCaixa(p.body, "NOSSO_NUMERO"), nn17);
  EXPECT_EQ(ElementoCaixa(p.body, "CODIGO_BENEFICIARIO"), "123456");
  EXPECT_NE(p.body.find("<manutencaocobrancabancaria:SERVICO_ENTRADA xmlns:manutencaocobrancabancaria="), std::string::npos);
  EXPECT_NE(p.body.find("<PAGADOR><CPF>11144477735</CPF><NOME>Pagador</NOME>"), std::string::npos) << p.body;

  TOrvoBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.CodRetorno, "00");
  EXPECT_EQ(r.MsgRetorno, "SUCESSO");
  EXPECT_EQ(r.Header().Versao, "3.0");
  EXPECT_EQ(r.Header().Agencia(), "123");
  EXPECT_EQ(r.DadosRet().ControleNegocial().Retorno, "(0) OPERACAO EFETUADA");
  EXPECT_EQ(r.DadosRet().IDBoleto().NossoNum, "14000000000000042");
  EXPECT_EQ(r.DadosRet().IDBoleto().URL, "https://boleto");
}

TEST_F(CaixaFixture, RefusedBeforeAnyRequest) {
  Titulo();
  boleto.Configuracoes().WebService().Operacao = tpConsulta;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Metodo tpConsulta nao Implementado utilizar tpConsultaDetalhe.");
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  boleto.Cedente().CodigoCedente = "12A456";
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: TBoletoW_Caixa: CodigoCedente deve conter somente dígitos");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CaixaFixture, DetailQueryReadsTheTitle) {
  server.Route(
      "/sibar/ConsultaCobrancaBancaria/Boleto",
      CannedResponse::Text(
          R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body><consultacobrancabancaria:SERVICO_SAIDA xmlns:consultacobrancabancaria="x"><COD_RETORNO>00</COD_RETORNO><DADOS><CONSULTA_BOLETO><TITULO><SITUACAO>LIQUIDADO NO CARTORIO</SITUACAO><NUMERO_DOCUMENTO>NF1</NUMERO_DOCUMENTO><DATA_VENCIMENTO>2025-03-05</DATA_VENCIMENTO><VALOR>150.50</VALOR><TIPO_ESPECIE>02</TIPO_ESPECIE><JUROS_MORA><TIPO>ISENTO</TIPO><VALOR>0</VALOR></JUROS_MORA><PAGADOR><CPF>11144477735</CPF><RAZAO_SOCIAL>Pagadora SA</RAZAO_SOCIAL><ENDERECO><CIDADE>Recife</CIDADE><UF>PE</UF></ENDERECO></PAGADOR><MULTA><DATA>2025-03-06</DATA><VALOR>0</VALOR><PERCENTUAL>2.0000</PERCENTUAL></MULTA><FICHA_COMPENSACAO><MENSAGENS><MENSAGEM>linha 1</MENSAGEM><MENSAGEM>linha 2</MENSAGEM></MENSAGENS></FICHA_COMPENSACAO><PAGAMENTO><QUANTIDADE_PERMITIDA>1</QUANTIDADE_PERMITIDA><TIPO>NAO_ACEITA_VALOR_DIVERGENTE</TIPO></PAGAMENTO></TITULO></CONSULTA_BOLETO></DADOS></consultacobrancabancaria:SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>)",
          "text/xml"));
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  TOrvoTitulo& t = Titulo();
  ASSERT_TRUE(boleto.Enviar());
  RecordedRequest p = server.Requests().at(0);
  EXPECT_EQ(ElementoCaixa(p.body, "VERSAO"), "5.4");
  EXPECT_NE(p.body.find("<CONSULTA_BOLETO><CODIGO_BENEFICIARIO>123456</CODIGO_BENEFICIARIO><NOSSO_NUMERO>"),
            std::string::npos)
      << p.body;
  const TOrvoBoletoTituloRet& r = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "10");
  EXPECT_EQ(r.NumeroDocumento, "NF1");
  EXPECT_EQ(r.Vencimento, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(r.ValorDocumento.ToDouble(), 150.5);
  EXPECT_EQ(r.Sacado().NomeSacado, "Pagadora SA");
  EXPECT_EQ(r.Sacado().UF, "PE");
  EXPECT_EQ(r.CodigoMulta, cmPercentual);
  EXPECT_EQ(r.PercentualMulta, 2.0);
  EXPECT_EQ(r.Mensagem().Count(), 2);
  EXPECT_EQ(r.TipoPagamento, tpNao_Aceita_Valor_Divergente);
}

TEST(CaixaTabelas, SituationCodesInOrderAndSpecies) {
  struct {
    const char* situacao;
    const char* codigo;
  } casos[] = {{"EM ABERTO", "01"},           {"BAIXA POR ESTORNO", "07"}, {"BAIXA POR PROTESTO", "13"},
               {"ENVIADO AO CARTORIO", "02"}, {"LIQUIDADO NO CARTORIO", "10"}, {"liquidado", "06"},
               {"TITULO JA PAGO NO DIA", "06"}, {"OUTRA", ""}};
  for (const auto& c : casos) EXPECT_EQ(CodigoSituacaoCaixa(c.situacao), c.codigo) << c.situacao;
  EXPECT_EQ(EspecieCaixa("dm"), "02");
  EXPECT_EQ(EspecieCaixa("XX"), "99");
}

// The service's reply to a change or write-off: its return code and message, its business
// control's code and text, and the group of the operation naming the slip (when `grupo` is set).
std::string RespostaComandoCaixa(const std::string& codigo, const std::string& mensagem, const std::string& controle,
                                 const std::string& retorno, const std::string& grupo, const std::string& nossoNumero) {
  std::string dados = "<DADOS><CONTROLE_NEGOCIAL><ORIGEM_RETORNO>SIGCB</ORIGEM_RETORNO><COD_RETORNO>" + controle +
                      "</COD_RETORNO><MENSAGENS><RETORNO>" + retorno + "</RETORNO></MENSAGENS></CONTROLE_NEGOCIAL>";
  if (!grupo.empty())
    dados += "<" + grupo + "><CODIGO_BARRAS>10491</CODIGO_BARRAS><LINHA_DIGITAVEL>10490.1</LINHA_DIGITAVEL><NOSSO_NUMERO>" +
             nossoNumero + "</NOSSO_NUMERO></" + grupo + ">";
  dados += "</DADOS>";
  return R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>)"
         R"(<manutencaocobrancabancaria:SERVICO_SAIDA xmlns:manutencaocobrancabancaria="x">)" +
         (codigo.empty() ? std::string() : "<COD_RETORNO>" + codigo + "</COD_RETORNO><MSG_RETORNO>" + mensagem + "</MSG_RETORNO>") +
         dados + "</manutencaocobrancabancaria:SERVICO_SAIDA></soapenv:Body></soapenv:Envelope>";
}

// A change or write-off is done when the service answers with the return code zero, in its reply
// and its business control, and names the slip sent where it names one. The bank's refusal (a
// code other than zero, either of them), another slip, a reply without the return code or a page
// are refusals.
TEST_F(CaixaFixture, AChangeOrWriteOffIsDoneOnlyByTheServicesReturnCodeZero) {
  const auto xml = [](const std::string& corpo) { return teste::RespostaWS(200, "OK", corpo, "text/xml"); };
  for (const TOperacao operacao : {tpAltera, tpBaixa}) {
    SCOPED_TRACE(OperacaoBoletoToTexto(operacao));
    const std::string grupo = operacao == tpAltera ? "ALTERA_BOLETO" : "BAIXA_BOLETO";
    boleto.ListadeBoletos().Clear();
    boleto.Configuracoes().WebService().Operacao = operacao;
    Titulo();
    teste::ConferirRespostasComando(
        boleto, [&](const CannedResponse& r) { server.Route("/sibar/ManutencaoCobrancaBancaria/Boleto/Externo", r); },
        {{"feito com o boleto",
          xml(RespostaComandoCaixa("00", "SUCESSO", "0", "(0) OPERACAO EFETUADA", grupo, "14000000000000042")), ""},
         {"feito sem o grupo", xml(RespostaComandoCaixa("00", "SUCESSO", "0", "(0) OPERACAO EFETUADA", "", "")), ""},
         {"recusa do servico", xml(RespostaComandoCaixa("X5", "ERRO NO SERVICO", "0", "", "", "")), "X5|ERRO NO SERVICO"},
         {"recusa do controle",
          xml(RespostaComandoCaixa("00", "SUCESSO", "1", "(54) OPERACAO NAO PERMITIDA - TITULO JA BAIXADO", "", "")),
          "1|(54) OPERACAO NAO PERMITIDA - TITULO JA BAIXADO"},
         {"outro boleto", xml(RespostaComandoCaixa("00", "SUCESSO", "0", "", grupo, "14000000000000099")),
          "Retorno de outro título (NOSSO_NUMERO 14000000000000099, enviado 14000000000000042), HTTP 200"},
         {"sem o codigo de retorno", xml(RespostaComandoCaixa("", "", "", "", grupo, "14000000000000042")),
          "Retorno inválido do banco (sem COD_RETORNO), HTTP 200"},
         {"pagina", teste::RespostaWS(200, "OK", "<html><body><h1>Portal do banco</h1></body></html>", "text/html"),
          "Retorno inválido do banco (não é uma mensagem SOAP), HTTP 200: Portal do banco"}});
  }
}

// No reply without the registered title is a registration: empty, a page or an empty object is
// refused with the bank's text; a cut body or an error status fails the send naming it.
TEST_F(CaixaFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Titulo();
  teste::ConferirRespostasSemRegistroSOAP(boleto, [&](const CannedResponse& resposta) {
    server.Route("/sibar/ManutencaoCobrancaBancaria/Boleto/Externo", resposta);
  });
}

}  // namespace
}  // namespace orvo::boleto
