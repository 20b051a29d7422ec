// boleto/ws/ws_bradesco_test.cpp — Bradesco's slip API against a stand-in bank over HTTPS: the
// signed way (JWT assertion and request signatures checked with OpenSSL against a key made for
// the run) and the certificate way (mutual TLS), the bodies, the refusals before any request and
// the reading of the replies.
#include "boleto/ws/ws_bradesco.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "boleto/ws/respostas_ws_test_support.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;

// An RSA key made for the run, its PEM text and a verifier of RS256 signatures under it.
struct ChaveBradescoTeste {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave{EVP_RSA_gen(2048), EVP_PKEY_free};
  std::string Pem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* dados = nullptr;
    long n = BIO_get_mem_data(bio.get(), &dados);
    return std::string(dados, static_cast<size_t>(n));
  }
  bool Confere(const std::string& texto, const std::string& assinatura) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, chave.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                            reinterpret_cast<const unsigned char*>(texto.data()), texto.size()) == 1;
  }
};

const ChaveBradescoTeste& ChaveBradesco() {
  static ChaveBradescoTeste chave;
  return chave;
}

std::string DeBase64UrlBradesco(std::string texto) {
  for (char& c : texto) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (texto.size() % 4 != 0) texto.push_back('=');
  return foundation::DecodeBase64(texto);
}

// The digits as the bank sends a barcode: an Interleaved 2 of 5 pattern, each pair a block of
// five letters (the bars of the first digit, upper-case where the second digit's space is wide).
std::string BarrasBradesco(const std::string& digitos) {
  static const std::array<std::string, 10> kElementos = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                         "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};
  std::string barras = "<";
  for (size_t i = 0; i + 1 < digitos.size(); i += 2) {
    const std::string& a = kElementos[static_cast<size_t>(digitos[i] - '0')];
    const std::string& b = kElementos[static_cast<size_t>(digitos[i + 1] - '0')];
    for (size_t k = 0; k < 5; ++k)
      barras += static_cast<char>(b[k] == 'W' ? a[k] : (a[k] == 'W' ? 'w' : 'n'));
  }
  return barras + ">";
}

std::string OrdenadoBradesco(const std::string& json) { return nlohmann::ordered_json::parse(json).dump(); }

std::string LerArquivoBradesco(const std::filesystem::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

CannedResponse JsonBradesco(int status, const std::string& corpo) {
  CannedResponse r = CannedResponse::Text(corpo, "application/json");
  r.status = status;
  r.reason = status == 200 ? "OK" : "Erro";
  return r;
}

// The bank's answer to a detail query: the status, and the bar code of the nosso número the query
// sent (agency 1234, portfolio 09, account 0001234), at the top and under "titulo" as each way
// of the query reads them.
CannedResponse DetalheBradesco(const RecordedRequest& pedido) {
  const nlohmann::json corpo = nlohmann::json::parse(pedido.body, nullptr, false);
  std::string nn = corpo.is_object() && corpo.contains("nossoNumero") && corpo["nossoNumero"].is_string()
                       ? corpo["nossoNumero"].get<std::string>()
                       : std::string();
  nn = std::string(nn.size() < 11 ? 11 - nn.size() : 0, '0') + nn;
  const std::string barras = BarrasBradesco("23791" + std::string(14, '0') + "123409" + nn + "00012340");
  return JsonBradesco(200, nlohmann::json{{"codStatus", "01"}, {"codBarras", barras}, {"titulo", {{"codStatus", "01"}}}}.dump());
}

struct BradescoFixture : ::testing::Test {
  LoopbackHttpServer server;
  TEnderecoBradesco antes = EnderecoBradesco();
  testing::TempDir pasta;
  TOrvoBoleto boleto;

  BradescoFixture() {
    boleto.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobBradesco);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Beneficiario";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "0";
    c.SetConta("0001234");
    c.ContaDigito = "5";
    c.CodigoCedente = "998877";
    c.Modalidade = "09";
    c.CedenteWS().ClientID = "cliente-brad ";
    c.CedenteWS().ClientSecret = "segredo-brad";
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.ArquivoCA = (testing::TestPkiDir() / "ca.pem").string();
    w.Ambiente = tawsProducao;
    w.UseCertificateHTTP = false;
    std::ofstream(pasta / "chave.pem") << ChaveBradesco().Pem();
    w.ArquivoKEY = (pasta / "chave.pem").string();
    TOrvoArquivos& arq = boleto.Configuracoes().Arquivos();
    arq.LogNivel = logParanoico;
    arq.PathGravarRegistro = pasta.path().string();
  }
  ~BradescoFixture() override { EnderecoBradesco() = antes; }

  void Hosts(LoopbackPort porta) {
    std::string base = server.Url(porta, "/");
    base.pop_back();
    EnderecoBradesco().URLProducao = base;
    EnderecoBradesco().URLHomologacao = base;
    EnderecoBradesco().URLSandBox = base;
  }

  void ModoCertificado() {
    TOrvoWebService& w = boleto.Configuracoes().WebService();
    w.UseCertificateHTTP = true;
    w.ArquivoCRT = (testing::TestPkiDir() / "company.pem").string();
    w.ArquivoKEY = (testing::TestPkiDir() / "company.key").string();
    Hosts(LoopbackPort::HttpsClientCert);
  }

  TOrvoTitulo& Titulo(const std::string& documento = "DOC-1") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("09");
    t.SetNossoNumero("123");
    t.NumeroDocumento = documento;
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.SetVencimento(rtl::EncodeDate(2025, 1, 31));
    t.SetValorDocumento(12.34);
    t.Sacado().NomeSacado = "José da Silva";
    t.Sacado().Logradouro = "Rua São João";
    t.Sacado().Numero = "100";
    t.Sacado().CEP = "01310-100";
    t.Sacado().Bairro = "Centro";
    t.Sacado().Cidade = "São Paulo";
    t.Sacado().UF = "SP";
    t.Sacado().CNPJCPF = "123.456.789-09";
    return t;
  }

  // The body the writer builds for the title (certificate way: no token is asked for it).
  std::string Corpo(TOrvoTitulo& t) {
    TBoletoWS ws(boleto);
    ws.SelecionarBanco(TOrvoTipoCobranca::cobBradesco);
    ws.BoletoWSClass().FTitulo = &t;
    return ws.BoletoWSClass().GerarRemessa();
  }

  std::string Log() { return LerArquivoBradesco(pasta / "ArqBoletoWS.log"); }
};

TEST_F(BradescoFixture, SignedWayAssertionAndEveryRequestSignatureVerify) {
  Hosts(LoopbackPort::Https);
  int tokens = 0;
  server.Route("/auth/server/v1.1/token", [&](const RecordedRequest&) {
    ++tokens;
    return JsonBradesco(200, R"({"access_token":"TK-BRAD-SEGREDO","expires_in":3600})");
  });
  server.Route("/v1/boleto/titulo-consultar", DetalheBradesco);
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  Titulo("DOC-1");
  Titulo("DOC-2");
  // Half past two in the afternoon, three hours behind UTC.
  const rtl::TDateTime local = rtl::EncodeDateTime(2025, 1, 31, 14, 5, 9, 0);
  const int64_t u = rtl::DateTimeToUnix(rtl::EncodeDateTime(2025, 1, 31, 17, 5, 9, 0), true);
  TBoletoWS ws(boleto);
  ws.SetRelogio([local] { return local; }, [](rtl::TDateTime) { return -180; });
  ASSERT_TRUE(ws.Enviar());

  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(tokens, 1);  // one token for the whole send

  // The token request: no certificate, no authorization line, the assertion as form body.
  const RecordedRequest& token = pedidos[0];
  EXPECT_EQ(token.client_certificate_subject, "");
  EXPECT_EQ(token.Header("Authorization"), "");
  EXPECT_EQ(token.Header("Accept"), "*/*");
  EXPECT_EQ(token.Header("Accept-Charset"), "UTF-8");
  EXPECT_EQ(token.Header("Accept-Encoding"), "gzip, deflate, br");
  const std::string prefixo = "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion=";
  ASSERT_EQ(token.body.rfind(prefixo, 0), 0u) << token.body;
  std::string assercao = token.body.substr(prefixo.size());
  size_t p1 = assercao.find('.'), p2 = assercao.rfind('.');
  ASSERT_NE(p1, p2);
  EXPECT_EQ(DeBase64UrlBradesco(assercao.substr(0, p1)), R"({"alg": "RS256","typ": "JWT"})");
  nlohmann::ordered_json claims = nlohmann::ordered_json::parse(DeBase64UrlBradesco(assercao.substr(p1 + 1, p2 - p1 - 1)));
  std::vector<std::string> nomes;
  for (auto it = claims.begin(); it != claims.end(); ++it) nomes.push_back(it.key());
  EXPECT_EQ(nomes, (std::vector<std::string>{"aud", "sub", "iat", "exp", "jti", "ver"}));
  EXPECT_EQ(claims["aud"], EnderecoBradesco().URLProducao + "/auth/server/v1.1/token");
  EXPECT_EQ(claims["sub"], "cliente-brad");
  EXPECT_EQ(claims["iat"].get<int64_t>(), u - 3600);
  EXPECT_EQ(claims["exp"].get<int64_t>() - claims["iat"].get<int64_t>(), 7200);
  EXPECT_EQ(claims["jti"].get<int64_t>(), u * 1000);
  EXPECT_EQ(claims["ver"], "1.1");
  EXPECT_TRUE(ChaveBradesco().Confere(assercao.substr(0, p2), DeBase64UrlBradesco(assercao.substr(p2 + 1))));

  // Each request with a body: the eight signed lines rebuilt from what arrived.
  std::vector<std::string> assinaturas;
  for (size_t i = 1; i < pedidos.size(); ++i) {
    const RecordedRequest& r = pedidos[i];
    SCOPED_TRACE(r.body);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.client_certificate_subject, "");
    EXPECT_EQ(r.Header("Authorization"), "Bearer TK-BRAD-SEGREDO");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("X-Brad-Algorithm"), "SHA256");
    EXPECT_EQ(r.Header("X-Brad-Nonce"), std::to_string(u * 1000));
    EXPECT_EQ(r.Header("X-Brad-Nonce").substr(r.Header("X-Brad-Nonce").size() - 3), "000");
    EXPECT_EQ(r.Header("X-Brad-Timestamp"), "2025-01-31T14:05:09-03:00");
    // The client id's header keeps the spelling sent so far, "acess-token": no manual of the
    // bank at hand settles it otherwise.
    EXPECT_EQ(r.Header("acess-token"), "cliente-brad");
    EXPECT_EQ(r.Header("cpf-cnpj"), "11222333000181");
    std::string texto = r.method + "\n" + r.target + "\n\n" + r.body + "\nTK-BRAD-SEGREDO\n" + r.Header("X-Brad-Nonce") +
                        "\n" + r.Header("X-Brad-Timestamp") + "\nSHA256";
    EXPECT_EQ(r.target, "/v1/boleto/titulo-consultar");
    std::string assinatura = r.Header("X-Brad-Signature");
    EXPECT_EQ(assinatura.find_first_of("+/="), std::string::npos);
    EXPECT_TRUE(ChaveBradesco().Confere(texto, DeBase64UrlBradesco(assinatura)));
    assinaturas.push_back(assinatura);
  }
  EXPECT_EQ(OrdenadoBradesco(pedidos[1].body),
            OrdenadoBradesco(R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"9",)"
                             R"("negociacao":"12340001234","nossoNumero":"00000000123","sequencia":"0","status":0})"));

  // Nothing secret reaches the log: token, assertion, signatures, secret, key.
  std::string log = Log();
  ASSERT_NE(log.find("titulo-consultar"), std::string::npos);
  std::string pem = ChaveBradesco().Pem();
  std::string linhaDaChave = pem.substr(pem.find('\n') + 1, 64);
  for (const std::string& segredo : {std::string("TK-BRAD-SEGREDO"), assercao.substr(p2 + 1), std::string("segredo-brad"),
                                     linhaDaChave, assinaturas[0], assinaturas[1]})
    EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

TEST_F(BradescoFixture, SignedWayHomologationPixTokenVersionAndSandboxRefused) {
  Hosts(LoopbackPort::Https);
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  server.Route("/auth/server/v1.2/token", JsonBradesco(200, R"({"access_token":"TK2","expires_in":3600})"));
  server.Route("/v1/boleto-hibrido/registrar-boleto", JsonBradesco(200, R"({"ctitloCobrCdent":"123","codStatus10":"01"})"));
  Titulo();
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(pedidos[1].body);
  EXPECT_EQ(corpo["cformaEmisPplta"], 2);    // a number on the signed way
  EXPECT_EQ(corpo["filler3"], "");
  EXPECT_FALSE(corpo.contains("idLoc"));
  EXPECT_FALSE(corpo.contains("codNegativacao"));
  EXPECT_EQ(pedidos[1].Header("X-Brad-Algorithm"), "SHA256");

  server.ClearRequests();
  boleto.Configuracoes().WebService().Ambiente = tawsSandBox;
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }), "Erro: A URL SandBox não foi definida para o metodo");
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(BradescoFixture, CertificateWayTokenOverMutualTlsAndGoldenPlainRegistration) {
  ModoCertificado();
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  int tokens = 0;
  server.Route("/auth/server-mtls/v2/token", [&](const RecordedRequest&) {
    ++tokens;
    return JsonBradesco(200, R"({"access_token":"TK-CERT","expires_in":3600})");
  });
  std::string barras = BarrasBradesco("23791234567890123456789012345678901234567890");
  server.Route("/boleto/cobranca-registro/v1/cobranca",
               JsonBradesco(200, R"({"ctitloCobrCdent":"00000000123","codBarras10":")" + barras +
                                     R"(","linhaDig10":"23790.12345 60000.000003","codStatus10":"01","snumero10":"DOC-1",)"
                                     R"("dataReg10":"10012025","dataImpressao10":"10.01.2025","dataEmis10":"10012025",)"
                                     R"("valMoeda10":1234,"dataVencto10":"31012025","iconcPgtoSpi":"TX1","wqrcdPdraoMercd":"EMV1"})"));
  TOrvoTitulo& t = Titulo();
  t.CodigoMoraJuros = cjValorDia;
  t.ValorMoraJuros = 0.5;
  t.DataMoraJuros = rtl::EncodeDate(2025, 2, 1);
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 2, 1);
  t.CodigoNegativacao = cnProtestarCorrido;
  t.SetDataProtesto(rtl::EncodeDate(2025, 2, 10));
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 1.5;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 25);
  t.TipoDesconto2 = tdPercentualAteDataInformada;
  t.ValorDesconto2 = 2;
  Titulo("DOC-2");
  ASSERT_TRUE(boleto.Enviar());

  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(tokens, 1);
  const RecordedRequest& token = pedidos[0];
  EXPECT_NE(token.client_certificate_subject, "");
  EXPECT_EQ(token.Header("Authorization"), "Basic " + foundation::EncodeBase64("cliente-brad :segredo-brad"));
  EXPECT_EQ(token.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(token.body, "grant_type=client_credentials&client_id=cliente-brad%20&client_secret=segredo-brad");

  const RecordedRequest& r = pedidos[1];
  EXPECT_NE(r.client_certificate_subject, "");
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.Header("Accept"), "*/*");
  EXPECT_EQ(r.Header("Authorization"), "Bearer TK-CERT");
  EXPECT_EQ(r.Header("Accept-Encoding"), "gzip, deflate, compress");
  EXPECT_EQ(r.Header("Content-Type"), "application/json");
  EXPECT_EQ(r.Header("X-Brad-Signature"), "");
  // The payer's number travels in "nuLogradouroPagador" alone, never twice on the slip.
  EXPECT_EQ(OrdenadoBradesco(r.body),
            OrdenadoBradesco(R"({"nuCPFCNPJ":"11222333","filialCPFCNPJ":"0001","ctrlCPFCNPJ":"81","idProduto":"09",)"
                             R"("nuNegociacao":"123400000000001234","nuTitulo":"00000000123","nuCliente":"DOC-1",)"
                             R"("dtEmissaoTitulo":"10.01.2025","dtVencimentoTitulo":"31.01.2025","tpVencimento":0,)"
                             R"("vlNominalTitulo":1234,"cdEspecieTitulo":2,"controleParticipante":"DOC-1",)"
                             R"("vlJurosc":50,"qtdeDiasJuros":1,"percentualJuros":0,)"
                             R"("percentualMulta":2,"vlMulta":0,"qtdeDiasMulta":1,)"
                             R"("tpProtestoAutomaticoNegativacao":"01","prazoProtestoAutomaticoNegativacao":"10",)"
                             R"("percentualDesconto1":0,"vlDesconto1":1.5,"dataLimiteDesconto1":"25.01.2025",)"
                             R"("percentualDesconto2":2,"vlDesconto2":0,"dataLimiteDesconto2":"31.01.2025",)"
                             R"("percentualDesconto3":0,"vlDesconto3":0,"dataLimiteDesconto3":"",)"
                             R"("vlAbatimento":0,"vlIOF":0,"nomePagador":"Jose da Silva","logradouroPagador":"Rua Sao Joao",)"
                             R"("nuLogradouroPagador":"100","cepPagador":"01310","complementoCepPagador":"100",)"
                             R"("bairroPagador":"Centro","municipioPagador":"Sao Paulo","ufPagador":"SP",)"
                             R"("cdIndCpfcnpjPagador":"1","nuCpfcnpjPagador":"12345678909",)"
                             R"("nomeSacadorAvalista":"","logradouroSacadorAvalista":" ","cepSacadorAvalista":"",)"
                             R"("complementoCepSacadorAvalista":"","bairroSacadorAvalista":"","municipioSacadorAvalista":"",)"
                             R"("ufSacadorAvalista":"","cdIndCpfcnpjSacadorAvalista":"1","nuCpfcnpjSacadorAvalista":"",)"
                             R"("endEletronicoSacadorAvalista":""})"));
  EXPECT_EQ(t.CodigoMora(), "1");

  const TOrvoBoletoTituloRet& ret = t.RetornoWeb().DadosRet().TituloRet();
  EXPECT_EQ(ret.ValorDocumento, rtl::Currency(12.34));
  EXPECT_EQ(ret.EstadoTituloCobranca, "01");
  EXPECT_EQ(ret.CodigoEstadoTituloCobranca, "01");
  EXPECT_EQ(ret.CodBarras, "23791234567890123456789012345678901234567890");
  EXPECT_EQ(ret.LinhaDig, "237901234560000000003");
  EXPECT_EQ(ret.DataProcessamento, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(ret.Vencimento, rtl::EncodeDate(2025, 1, 31));
  EXPECT_EQ(ret.TxId, "TX1");
  EXPECT_EQ(t.QrCode().emv, "EMV1");

  std::string log = Log();
  for (const char* segredo : {"TK-CERT", "segredo-brad"}) EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
}

TEST_F(BradescoFixture, RefusalsBeforeAnyRequest) {
  Hosts(LoopbackPort::Https);
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    bool certificado;
    std::string mensagem;
  } casos[] = {
      {tpCancelar, toRemessaRegistrar, false, "Erro: TBoletoW_BradescoOperação CANCELAR_BOLETO nao Implementado para este Banco"},
      {tpPIXCriar, toRemessaRegistrar, true, "Erro: TBoletoW_BradescoOperação PIX_CRIAR nao Implementado para este Banco"},
      {tpAltera, toRemessaConcederAbatimento, true, "Erro: Tipo de ocorrência não suportado para alteração."},
      {tpConsulta, toRemessaRegistrar, false,
       "Erro: TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv."},
      {tpConsulta, toRemessaRegistrar, true,
       "Erro: TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv."},
  };
  server.Route("/*", JsonBradesco(200, R"({"access_token":"T","expires_in":3600})"));
  TOrvoTitulo& t = Titulo();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    boleto.Configuracoes().WebService().UseCertificateHTTP = c.certificado;
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    server.ClearRequests();
    std::string erro = testing::ExceptionMessage([&] { boleto.Enviar(); });
    EXPECT_EQ(erro.substr(0, c.mensagem.size()), c.mensagem);
    EXPECT_TRUE(server.Requests().empty());
  }
}

TEST_F(BradescoFixture, AgencyAccountWidthAndSpecies) {
  TBoletoWS ws(boleto);
  ws.SelecionarBanco(TOrvoTipoCobranca::cobBradesco);
  auto& w = dynamic_cast<TBoletoW_Bradesco&>(ws.BoletoWSClass());
  EXPECT_EQ(w.AgenciaContaFormatada(11), "12340001234");
  EXPECT_EQ(w.AgenciaContaFormatada(18), "123400000000001234");
  // An agency typed with a dash stays as typed; the two together are never cut.
  boleto.Cedente().SetAgencia("1234-5");
  EXPECT_EQ(w.AgenciaContaFormatada(11), "1234-501234");
  boleto.Cedente().SetAgencia("12345-6");
  boleto.Cedente().SetConta("1234567");
  EXPECT_EQ(w.AgenciaContaFormatada(11), "12345-61234567");

  TOrvoTitulo& t = Titulo();
  w.FTitulo = &t;
  struct Caso {
    const char* especie;
    int numero;
  } casos[] = {{"dm", 2}, {"DM", 2}, {"CC", 31}, {"bdp", 32}, {"OUT", 99}, {"30", 30}, {"XYZ", 0}, {"", 0}};
  for (const Caso& c : casos) {
    t.EspecieDoc = c.especie;
    EXPECT_EQ(w.EspecieDocumento(), c.numero) << c.especie;
  }
}

TEST_F(BradescoFixture, HybridBodyTermsProtestAndDiscountSlots) {
  ModoCertificado();
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  TOrvoTitulo& t = Titulo();
  t.TipoDesconto = tdValorFixoAteDataInformada;
  t.ValorDesconto = 3;
  t.DataDesconto = rtl::EncodeDate(2025, 1, 20);
  t.TipoDesconto2 = tdPercentualAteDataInformada;
  t.ValorDesconto2 = 0;  // a slot with a type and no value sends nothing
  t.TipoDesconto3 = tdPercentualAteDataInformada;
  t.ValorDesconto3 = 1.25;
  t.DataDesconto3 = rtl::EncodeDate(2025, 1, 28);
  t.Sacado().Fone = "(11) 98765-4321";

  // Without a payment limit there is no term; a limit before the due date still counts forward.
  nlohmann::ordered_json corpo = nlohmann::ordered_json::parse(Corpo(t));
  EXPECT_EQ(corpo["qtdDecurPrz"], 0);
  EXPECT_EQ(corpo["cformaEmisPplta"], "02");
  EXPECT_EQ(corpo["filler3"], 0);
  EXPECT_EQ(corpo["idLoc"], "");
  EXPECT_EQ(corpo["ctpoProteTitlo"], 0);
  EXPECT_EQ(corpo["codNegativacao"], 0);
  EXPECT_EQ(corpo["vnmnalTitloCobr"], 1234);
  EXPECT_EQ(corpo["cidtfdProdCobr"], "9");
  EXPECT_EQ(corpo["cdddFoneSacdo"], "119");
  EXPECT_EQ(corpo["cfoneSacdoTitlo"], "11987654321");
  // Each discount slot with its own value and date.
  EXPECT_EQ(corpo["pdescBonifPgto01"], 0);
  EXPECT_EQ(corpo["vdescBonifPgto01"], 3);
  EXPECT_EQ(corpo["dlimDescBonif1"], "20.01.2025");
  EXPECT_EQ(corpo["pdescBonifPgto02"], 0);
  EXPECT_EQ(corpo["vdescBonifPgto02"], 0);
  EXPECT_EQ(corpo["dlimDescBonif2"], "");
  EXPECT_EQ(corpo["pdescBonifPgto03"], 1.25);
  EXPECT_EQ(corpo["vdescBonifPgto03"], 0);
  EXPECT_EQ(corpo["dlimDescBonif3"], "28.01.2025");
  // An empty guarantor: the certificate way fills the numeric texts with "0".
  EXPECT_EQ(corpo["nroCpfCnpjSacdr"], "0");
  EXPECT_EQ(corpo["enroLogdrSacdr"], "0");
  EXPECT_EQ(corpo["isacdrAvalsTitlo"], "");
  EXPECT_EQ(corpo["indCpfCnpjSacdr"], "1");
  // The protest code and term replace the zeros where they stand.
  std::vector<std::string> nomes;
  for (auto it = corpo.begin(); it != corpo.end(); ++it) nomes.push_back(it.key());
  auto posicao = [&](const std::string& n) { return std::find(nomes.begin(), nomes.end(), n) - nomes.begin(); };
  EXPECT_EQ(posicao("ctpoProteTitlo") + 1, posicao("ctpoPrzProte"));
  EXPECT_LT(posicao("cespceTitloCobr"), posicao("ctpoProteTitlo"));
  EXPECT_EQ(posicao("filler1") + 1, posicao("codNegativacao"));
  EXPECT_EQ(posicao("diasNegativacao") + 1, posicao("ptxJuroVcto"));

  t.DataLimitePagto = rtl::EncodeDate(2025, 1, 21);
  EXPECT_EQ(nlohmann::ordered_json::parse(Corpo(t))["qtdDecurPrz"], 10);

  struct Caso {
    int dias;
    TOrvoTipoDiasIntrucao tipo;
    std::string erro;
    int codigo;
  } casos[] = {{3, diCorridos, "Erro quantidade de dias para protesto. (mínimo de 5 dias).", 0},
               {0, diCorridos, "", 1},
               {5, diCorridos, "", 1},
               {7, diUteis, "", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dias);
    t.SetTipoDiasProtesto(c.tipo);
    t.SetDataProtesto(rtl::IncDay(t.Vencimento(), c.dias));
    std::string corpoTexto;
    EXPECT_EQ(testing::ExceptionMessage([&] { corpoTexto = Corpo(t); }), c.erro);
    if (!c.erro.empty()) continue;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(corpoTexto);
    EXPECT_EQ(j["ctpoProteTitlo"], c.codigo);
    EXPECT_EQ(j["ctpoPrzProte"], c.dias);
  }
}

TEST_F(BradescoFixture, PlainBodyInterestFineAndAutomaticProtestForms) {
  ModoCertificado();
  struct Caso {
    const char* nome;
    TOrvoCodigoJuros juros;
    double mora;
    double multa;
    bool multaFixa;
    TOrvoCodigoNegativacao negativacao;
    std::string esperado;  // the members between "controleParticipante" and "percentualDesconto1", or the error
    bool semDatas = false;  // no interest nor fine date: no term, not the days since the zero date
  } casos[] = {
      {"taxa mensal", cjTaxaMensal, 1.5, 0, false, cnNaoProtestar,
       R"("percentualJuros":150,"qtdeDiasJuros":2,"vlJurosc":0,"percentualMulta":0,"vlMulta":0,"qtdeDiasMulta":0)"},
      {"isento", cjIsento, 0, 2.5, true, cnNaoProtestar,
       R"("percentualJuros":0,"vlJurosc":0,"qtdeDiasJuros":0,"percentualMulta":0,"vlMulta":250,"qtdeDiasMulta":2)"},
      {"dias uteis", cjIsento, 0, 0, false, cnProtestarUteis,
       R"("percentualJuros":0,"vlJurosc":0,"qtdeDiasJuros":0,"percentualMulta":0,"vlMulta":0,"qtdeDiasMulta":0,)"
       R"("tpProtestoAutomaticoNegativacao":"02","prazoProtestoAutomaticoNegativacao":"5")"},
      {"sem datas", cjValorDia, 0.5, 2, false, cnNaoProtestar,
       R"("vlJurosc":50,"qtdeDiasJuros":0,"percentualJuros":0,"percentualMulta":2,"vlMulta":0,"qtdeDiasMulta":0)", true},
      {"negativar uteis", cjIsento, 0, 0, false, cnNegativarUteis, "Negativar não permite dias uteis"},
      {"negativar sem data", cjIsento, 0, 0, false, cnNegativar, "Data de negativação não foi informada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo();
    t.CodigoMoraJuros = c.juros;
    t.ValorMoraJuros = c.mora;
    t.DataMoraJuros = c.semDatas ? 0 : rtl::EncodeDate(2025, 2, 2);
    t.PercentualMulta = c.multa;
    t.MultaValorFixo = c.multaFixa;
    t.CodigoNegativacao = c.negativacao;
    t.SetDataProtesto(rtl::EncodeDate(2025, 2, 7));  // a Friday: five working days after the due Friday
    std::string corpo;
    std::string erro = testing::ExceptionMessage([&] { corpo = Corpo(t); });
    if (c.esperado.find('"') == std::string::npos) {
      EXPECT_EQ(erro, c.esperado);
      continue;
    }
    ASSERT_EQ(erro, "");
    size_t inicio = corpo.find("\"controleParticipante\":\"DOC-1\",") + 31;
    size_t fim = corpo.find(",\"percentualDesconto1\"");
    EXPECT_EQ(corpo.substr(inicio, fim - inicio), c.esperado);
  }
}

TEST_F(BradescoFixture, WriteOffAlterationAndQueryBodies) {
  ModoCertificado();
  boleto.Configuracoes().WebService().Ambiente = tawsHomologacao;
  server.Route("/auth/server-mtls/v2/token", JsonBradesco(200, R"({"access_token":"TK","expires_in":3600})"));
  server.Route("/*", DetalheBradesco);
  TOrvoTitulo& t = Titulo();
  t.SeuNumero = "SEU-9";
  struct Caso {
    TOperacao operacao;
    TOrvoTipoOcorrencia ocorrencia;
    bool pix;
    std::string metodo, caminho, corpo;
  } casos[] = {
      {tpBaixa, toRemessaRegistrar, false, "POST", "/boleto/cobranca-baixa/v1/baixar",
       R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"9","negociacao":"12340001234",)"
       R"("nossoNumero":"00000000123","sequencia":"0","codigoBaixa":"57"})"},
      {tpAltera, toRemessaBaixar, false, "PATCH", "/boleto/cobranca-baixa/v1/baixar",
       R"([{"numeroContrato":"998877","modalidade":"09","nossoNumero":"{NN}","seuNumero":"SEU-9"}])"},
      {tpAltera, toRemessaAlterarVencimento, true, "PATCH", "/boleto/cobranca-altera/v1/alterar",
       R"([{"numeroContrato":"998877","modalidade":"09","nossoNumero":"{NN}","dataVencimento":"31.01.2025"}])"},
      {tpConsultaDetalhe, toRemessaRegistrar, true, "POST", "/boleto-hibrido/cobranca-consulta-titulo/v1/consultar",
       R"({"contaProduto":"12340001234","controleCpfCnpjUsuario":"81","cpfCnpjUsuario":"11222333",)"
       R"("filialCnpjUsuario":"0001","idProduto":"9","nomePersonalizado":"","nossoNumero":"00000000123",)"
       R"("seqTitulo":"0","status":0})"},
      {tpConsultaDetalhe, toRemessaRegistrar, false, "POST", "/boleto/cobranca-consulta/v1/consultar",
       R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"9","negociacao":"12340001234",)"
       R"("nossoNumero":"00000000123","sequencia":"0","status":0})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    boleto.Configuracoes().WebService().Operacao = c.operacao;
    boleto.Cedente().CedenteWS().IndicadorPix = c.pix;
    t.OcorrenciaOriginal().Tipo = c.ocorrencia;
    server.ClearRequests();
    ASSERT_TRUE(boleto.Enviar());
    std::vector<RecordedRequest> pedidos = server.Requests();
    ASSERT_FALSE(pedidos.empty());
    const RecordedRequest& r = pedidos.back();
    EXPECT_EQ(r.method, c.metodo);
    EXPECT_EQ(r.target, c.caminho);
    // The nosso número of the alteration is the layout's field with its check digit.
    std::string esperado = c.corpo;
    if (size_t nn = esperado.find("{NN}"); nn != std::string::npos)
      esperado.replace(nn, 4, foundation::FiltrarDigitos(boleto.Banco().MontarCampoNossoNumero(t)));
    EXPECT_EQ(OrdenadoBradesco(r.body), OrdenadoBradesco(esperado));
  }
}

TEST_F(BradescoFixture, ListQueryOfPaidHybridSlipsWithoutATitle) {
  ModoCertificado();
  boleto.Cedente().CedenteWS().IndicadorPix = true;
  TOrvoWebService& w = boleto.Configuracoes().WebService();
  w.Operacao = tpConsulta;
  w.Filtro().dataMovimento().DataInicio = rtl::EncodeDate(2025, 1, 1);
  w.Filtro().dataMovimento().DataFinal = rtl::EncodeDate(2025, 1, 31);
  server.Route("/auth/server-mtls/v2/token", JsonBradesco(200, R"({"access_token":"TK","expires_in":3600})"));
  server.Route("/boleto-hibrido/cobranca-lista/v1/listar",
               JsonBradesco(200, R"({"indMaisPagina":"S","titulos":[)"
                                 R"({"nossoNumero":"111","seuNumero":"A","dataVencimento":"31012025","dataMovimento":"10012025",)"
                                 R"("valorTitulo":1234,"valorPagamento":1300,"dataPagamento":"05022025","nomePagador":"P1",)"
                                 R"("codigoFormaCredito":3,"descricaoOrigemPagamento":"PIX"},)"
                                 R"({"nossoNumero":"222","valorTitulo":500,"valorPagamento":0,"dataPagamento":"06022025"}]})"));
  ASSERT_TRUE(boleto.Enviar());
  std::vector<RecordedRequest> pedidos = server.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(OrdenadoBradesco(pedidos[1].body),
            OrdenadoBradesco(R"({"cpfCnpj":{"cpfCnpj":"11222333","filial":"0001","controle":"81"},"produto":"",)"
                             R"("negociacao":"12340001234","dataMovimentoDe":0,"dataMovimentoAte":0,)"
                             R"("dataPagamentoDe":"01012025","dataPagamentoAte":"31012025","origemPagamento":0,)"
                             R"("valorTituloDe":0,"valorTituloAte":0,"paginaAnterior":0})"));
  TListaOrvoBoletoRetornoWS& lista = boleto.ListaConsultaRetornoWeb();
  ASSERT_EQ(lista.Count(), 2);
  const TOrvoBoletoTituloRet& a = lista.GetObject(0)->DadosRet().TituloRet();
  EXPECT_TRUE(lista.GetObject(0)->indicadorContinuidade);
  EXPECT_TRUE(lista.GetObject(1)->indicadorContinuidade);
  EXPECT_EQ(lista.GetObject(0)->DadosRet().IDBoleto().NossoNum, "111");
  EXPECT_EQ(a.ValorDocumento, rtl::Currency(12.34));
  EXPECT_EQ(a.ValorPago, rtl::Currency(13.0));
  EXPECT_EQ(a.DataBaixa, rtl::EncodeDate(2025, 2, 5));
  EXPECT_EQ(a.DataRegistro, rtl::EncodeDate(2025, 1, 10));
  EXPECT_EQ(a.CodigoEstadoTituloCobranca, "3");
  EXPECT_EQ(a.EstadoTituloCobranca, "DISP MEIO ELETRONICO - PIX");
  const TOrvoBoletoTituloRet& b = lista.GetObject(1)->DadosRet().TituloRet();
  EXPECT_EQ(b.DataCredito, rtl::EncodeDate(2025, 2, 6));
  EXPECT_EQ(b.DataBaixa, 0);
  EXPECT_EQ(b.CodigoEstadoTituloCobranca, "");
  EXPECT_EQ(b.EstadoTituloCobranca, "");
}

// ---- The reader alone ----------------------------------------------------------------------

struct BradescoLeituraFixture : BradescoFixture {
  TRetornoEnvio_Bradesco leitor{boleto};
  bool Ler(TOrvoBoletoRetornoWS& ret, int status, const std::string& corpo) {
    leitor.FHTTPResultCode = status;
    leitor.FRetWS = corpo;
    leitor.FEnvWS = "{}";
    return leitor.LerRetorno(ret);
  }
};

TEST_F(BradescoLeituraFixture, RejectionsAndUnreadableReplies) {
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  struct Caso {
    int status;
    std::string corpo;
    bool resultado;
    std::vector<std::string> rejeicoes;  // code|message
  } casos[] = {
      {400, R"({"code":"","message":"","details":[]})", true, {"|"}},
      {400, R"({"code":"E1","message":"inválido","details":[]})", true, {"E1|inválido"}},
      {406, R"({"code":"E1","details":[{"name":"cep","value":"errado"},{"name":"uf","value":"vazia"}]})", true,
       {"cep|errado", "uf|vazia"}},
      {500, R"({"code":"500","message":"erro interno"})", true, {"500|erro interno"}},
      {200, "", true, {}},
      {200, "<html>erro</html>", false, {}},
      {200, R"({"codBarras10":"<NNWWX>"})", false, {}},
  };
  // A list where the bank answers an object goes on to the judge of the reply, which tells it as a
  // reply out of the bank's shape (NoReplyWithoutTheRegisteredTitleIsARegistration).
  {
    TOrvoBoletoRetornoWS ret;
    EXPECT_ANY_THROW(Ler(ret, 200, "[1,2]"));
  }
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    TOrvoBoletoRetornoWS ret;
    EXPECT_EQ(Ler(ret, c.status, c.corpo), c.resultado);
    std::vector<std::string> vistas;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i)
      vistas.push_back(ret.ListaRejeicao().GetObject(i)->Codigo + "|" + ret.ListaRejeicao().GetObject(i)->Mensagem);
    EXPECT_EQ(vistas, c.rejeicoes);
    EXPECT_EQ(ret.HTTPResultCode, c.status);
    EXPECT_EQ(ret.JSONEnvio, "{}");
  }
}

TEST_F(BradescoLeituraFixture, FaceValueAndDatesByWayIn) {
  boleto.Configuracoes().WebService().Operacao = tpInclui;
  struct Caso {
    bool certificado;
    std::string data;
    rtl::Currency valor;
  } casos[] = {{true, "31012025", 12.34}, {true, "31.01.2025", 12.34}, {false, "2025-01-31", 1234.0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.data);
    boleto.Configuracoes().WebService().UseCertificateHTTP = c.certificado;
    TOrvoBoletoRetornoWS ret;
    ASSERT_TRUE(Ler(ret, 200, R"({"valMoeda10":1234,"codStatus10":"01","dataVencto10":")" + c.data +
                                   R"(","dataReg10":"nada"})"));
    const TOrvoBoletoTituloRet& t = ret.DadosRet().TituloRet();
    EXPECT_EQ(t.ValorDocumento, c.valor);
    EXPECT_EQ(t.Vencimento, rtl::EncodeDate(2025, 1, 31));
    EXPECT_EQ(t.DataRegistro, 0);
    EXPECT_EQ(t.EstadoTituloCobranca, "01");
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, "01");
  }
}

TEST_F(BradescoLeituraFixture, DetailStatusAndWriteOff) {
  boleto.Configuracoes().WebService().Operacao = tpConsultaDetalhe;
  std::string barras = BarrasBradesco("2379");
  auto resposta = [&](int codigoBaixa) {
    return R"({"codBarras":")" + barras +
           R"(","titulo":{"codStatus":"13","snumero":"S1","dataVencto":"2025-01-31","dtPagto":"2025-02-01",)"
           R"("valMoeda":1234,"vlrPagto":12.5,"valPerm":25,"dataDesc2":"2025-01-20","valDesc2":100,)"
           R"("linhaDig":"2379.0","sacado":{"nome":"N","cep":"01310","cepc":"100"},)"
           R"("baixa":{"codigo":)" + std::to_string(codigoBaixa) + R"(,"data":"2025-02-03"}}})";
  };
  TOrvoBoletoRetornoWS mantem;
  ASSERT_TRUE(Ler(mantem, 200, resposta(50)));
  const TOrvoBoletoTituloRet& a = mantem.DadosRet().TituloRet();
  EXPECT_EQ(a.EstadoTituloCobranca, "PAGO NO DIA");
  EXPECT_EQ(a.CodigoEstadoTituloCobranca, "13");
  EXPECT_EQ(a.DataBaixa, rtl::EncodeDate(2025, 2, 1));
  EXPECT_EQ(a.CodBarras, "2379");
  EXPECT_EQ(a.LinhaDig, "23790");
  EXPECT_EQ(a.ValorDocumento, rtl::Currency(12.34));
  EXPECT_EQ(a.ValorPago, rtl::Currency(12.5));
  EXPECT_EQ(a.ValorMoraJuros, rtl::Currency(0.25));
  EXPECT_EQ(a.ValorDesconto2, rtl::Currency(1.0));
  EXPECT_EQ(a.DataDesconto2, rtl::EncodeDate(2025, 1, 20));
  EXPECT_EQ(a.Sacado().CEP, "01310100");

  TOrvoBoletoRetornoWS pago;
  ASSERT_TRUE(Ler(pago, 200, resposta(61)));
  const TOrvoBoletoTituloRet& b = pago.DadosRet().TituloRet();
  EXPECT_EQ(b.EstadoTituloCobranca, "PAGO");
  EXPECT_EQ(b.CodigoEstadoTituloCobranca, "61");
  EXPECT_EQ(b.DataMovimento, rtl::EncodeDate(2025, 2, 3));
  EXPECT_EQ(b.DataBaixa, rtl::EncodeDate(2025, 2, 3));

  // A reply without the title object is no success.
  TOrvoBoletoRetornoWS vazio;
  EXPECT_FALSE(Ler(vazio, 200, R"({"codBarras":""})"));
}

TEST(CodigosBradesco, StatusWriteOffAndCreditTexts) {
  EXPECT_EQ(DescricaoCodigoStatusBradesco(1), "A VENCER / VENCIDO");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(35), "EXCL NEG C/BAIXA");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(36), "CÓDIGO DESCONHECIDO");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(69), "COBRADO-POR BAIXA MANUAL-PAGO EM CARTORIO");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(73), "DEV. FUNDOS RECEB./COBRANCA");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(98), "POR REGISTRO DUPLICADO");
  EXPECT_EQ(DescricaoCodigoStatusBradesco(99), "COM REATIVACAO SOLICITADA");
  EXPECT_EQ(DescricaoCodigoBaixaBradesco(69), "COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO");
  EXPECT_EQ(DescricaoCodigoBaixaBradesco(65), "CÓDIGO DESCONHECIDO");
  EXPECT_EQ(DescricaoCodigoBaixaBradesco(70), "CÓDIGO DESCONHECIDO");
  EXPECT_EQ(DescricaoCodigoBaixaBradesco(61), "PAGO");
  EXPECT_EQ(DescricaoFormaCreditoBradesco(10), "INDISP OUTRO BANCO");
  EXPECT_EQ(DescricaoFormaCreditoBradesco(0), "CÓDIGO INVÁLIDO");
}

TEST_F(BradescoFixture, NoReplyWithoutTheRegisteredTitleIsARegistration) {
  Hosts(LoopbackPort::Https);
  server.Route("/auth/server/v1.1/token", JsonBradesco(200, R"({"access_token":"TK","expires_in":3600})"));
  Titulo();
  teste::ConferirRespostasSemRegistro(boleto, [&](const CannedResponse& r) { server.Route("/*", r); },
                                      {teste::RespostaComNossoNumeroDeOutroTipo(R"({"ctitloCobrCdent":[1],"linhaDig10":"23790"})"),
                                       teste::RespostaListaVazia()});
  // The token refused in the bank's words.
  server.Route("/auth/server/v1.1/token", JsonBradesco(403, R"({"error":"client certificate required"})"));
  EXPECT_EQ(testing::ExceptionMessage([&] { boleto.Enviar(); }),
            "Erro: Falha na Autenticação: HTTP_Code=403 Erro=client certificate required");
}

}  // namespace
}  // namespace orvo::boleto
