// EL's session around a batch, the NFS-e address query and the generic send, each run through
// Executar against the loopback stand-in with the provider files the tests write.
#include "nfse_legacy/servicos/pnfs_servico_sessao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_envio_webservice.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const char* kEnvelopeSessaoEL =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>%DadosMsg%"
    "</soapenv:Body></soapenv:Envelope>";

std::string RespostaSessaoEL(const std::string& conteudo) {
  return "<ns2:autenticarContribuinteResponse xmlns:ns2=\"http://www.el.com.br\">" + conteudo +
         "</ns2:autenticarContribuinteResponse>";
}

class SessaoNFSe : public ServicosNFSeTeste {
 protected:
  // EL's provider file with the two session envelopes; the replies are read from the SOAP body.
  void EL() {
    provedor.VersaoXML = "1.00";
    provedor.GrupoMsg = "Body";
    provedor.SoapActionLinhas = "AbrirSessao=http://www.el.com.br/autenticarContribuinte\n"
                                "FecharSessao=http://www.el.com.br/finalizarSessao\n";
    provedor.Secoes = std::string("[AbrirSessao]\nTexto1=") + kEnvelopeSessaoEL + "\n[FecharSessao]\nTexto1=" +
                      kEnvelopeSessaoEL + "\n";
    Municipio(3201308, "EL");
  }
  const RecordedRequest Pedido() {
    const auto pedidos = sefaz.Requests();
    EXPECT_EQ(pedidos.size(), 1u);
    return pedidos.empty() ? RecordedRequest() : pedidos.back();
  }

  TNFSeAbrirSessao abrir{&nfse, nfse.NotasFiscais()};
  TNFSeFecharSessao fechar{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(SessaoNFSe, ElOpensASessionAndKeepsItsHash) {
  nfse.Configuracoes().Geral().Salvar = true;
  EL();
  Responder(EnvelopeResposta(RespostaSessaoEL("<return>HASH123</return>")));
  ASSERT_EQ(ExceptionMessage([&] { resultado = abrir.Executar(); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(abrir.HashIdent(), "HASH123");
  EXPECT_EQ(abrir.Msg(), "");
  const RecordedRequest pedido = Pedido();
  EXPECT_NE(pedido.body.find("<autenticarContribuinte><identificacaoPrestador>11222333000181</identificacaoPrestador>"
                             "<senha>segredo</senha></autenticarContribuinte>"),
            std::string::npos)
      << pedido.body;
  EXPECT_NE(pedido.Header("SOAPAction").find("autenticarContribuinte"), std::string::npos);
  // The saved request shows the password masked.
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.path().filename().string().find("abr-ses") != std::string::npos) {
      EXPECT_EQ(foundation::LerArquivoInteiro(e.path().string()).find("segredo"), std::string::npos);
    }

  // A warning: the hash is kept, the run fails with the warning's text.
  sefaz.ClearRequests();
  Responder(EnvelopeResposta(RespostaSessaoEL("<return>HASH456</return><mensagens>A001 - Senha vence amanha"
                                              "</mensagens>")));
  ASSERT_EQ(ExceptionMessage([&] { resultado = abrir.Executar(); }), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(abrir.HashIdent(), "HASH456");
  EXPECT_EQ(abrir.Msg(), "Senha vence amanha\r\n\r\n");
  EXPECT_NE(abrir.aMsg().find("Método..... : Abrir Sessão\r\nCódigo Erro : A001\r\n"), std::string::npos);

  // No hash, no session: a reply without one is no success. EL answers a CNPJ or password it does
  // not know so, with no message of its own: the failure says why.
  for (const char* retorno : {"<return></return>", "<return/>"}) {
    SCOPED_TRACE(retorno);
    sefaz.ClearRequests();
    Responder(EnvelopeResposta(RespostaSessaoEL(retorno)));
    ASSERT_EQ(ExceptionMessage([&] { resultado = abrir.Executar(); }), "");
    EXPECT_FALSE(resultado);
    EXPECT_EQ(abrir.HashIdent(), "");
    EXPECT_NE(abrir.Msg().find("A prefeitura não abriu a sessão"), std::string::npos) << abrir.Msg();
    EXPECT_NE(abrir.aMsg().find("Método..... : Abrir Sessão\r\n"), std::string::npos) << abrir.aMsg();
  }
  // A reply that is no answer of the service at all keeps the general cause.
  Responder("<html><body>502</body></html>");
  ASSERT_EQ(ExceptionMessage([&] { resultado = abrir.Executar(); }), "");
  EXPECT_FALSE(resultado);
  EXPECT_NE(abrir.Msg().find("Nenhum retorno reconhecido"), std::string::npos) << abrir.Msg();
}

TEST_F(SessaoNFSe, ClosingSendsTheHashTheCallerSet) {
  EL();
  Responder(EnvelopeResposta("<ns2:finalizarSessaoResponse xmlns:ns2=\"http://www.el.com.br\"><return>ok</return>"
                             "</ns2:finalizarSessaoResponse>"));
  fechar.SetHashIdent("HASH123");
  ASSERT_EQ(ExceptionMessage([&] { resultado = fechar.Executar(); }), "");
  EXPECT_TRUE(resultado);
  EXPECT_NE(Pedido().body.find("<finalizarSessao><hashIdentificador>HASH123</hashIdentificador></finalizarSessao>"),
            std::string::npos);
  EXPECT_EQ(fechar.HashIdent(), "HASH123");

  // Without a hash the request carries none and the close still succeeds.
  sefaz.ClearRequests();
  fechar.SetHashIdent("");
  ASSERT_EQ(ExceptionMessage([&] { resultado = fechar.Executar(); }), "");
  EXPECT_TRUE(resultado);
  const std::string corpo = Pedido().body;
  EXPECT_NE(corpo.find("<finalizarSessao>"), std::string::npos);
  EXPECT_EQ(corpo.find("HASH"), std::string::npos);

  // Only the city's own answer closes the session: a reply without it, or saying false, does not.
  for (const std::string& resposta :
       {EnvelopeResposta("<ok/>"), EnvelopeResposta("<ns2:finalizarSessaoResponse xmlns:ns2=\"http://www.el.com.br\">"
                                                    "<return>false</return></ns2:finalizarSessaoResponse>"),
        std::string("<html><body>502</body></html>")}) {
    SCOPED_TRACE(resposta);
    Responder(resposta);
    ASSERT_EQ(ExceptionMessage([&] { resultado = fechar.Executar(); }), "");
    EXPECT_FALSE(resultado);
    EXPECT_FALSE(fechar.Msg().empty());
  }
}

TEST_F(SessaoNFSe, ProvidersWithoutSessionsRefuseBeforeAnyRequest) {
  provedor.Secoes = std::string("[AbrirSessao]\nTexto1=") + kEnvelopeSessaoEL + "\n[FecharSessao]\nTexto1=" +
                    kEnvelopeSessaoEL + "\n";
  provedor.SoapActionLinhas = "AbrirSessao=urn:abrir\nFecharSessao=urn:fechar\n";
  Municipio(5103403, "Abacov2");
  Responder(EnvelopeResposta("<return>x</return>"));
  EXPECT_EQ(ExceptionMessage([&] { abrir.Executar(); }),
            "A funcionalidade [Abrir Sessão] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_EQ(ExceptionMessage([&] { fechar.Executar(); }),
            "A funcionalidade [Fechar Sessão] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

class ConsultaURLNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    provedor.SoapActionLinhas = "ConsURL=http://nfse.abrasf.org.br/ConsultarUrlVisualizacaoNfse\n";
    provedor.Secoes = std::string("[ConsURL]\nTexto1=") + kEnvelopeSoap11Servicos + "\n";
    provedor.SchemasLinhas = "Validar=0\n";
    Municipio(5103403, "Abacov2");
    consulta.CNPJPrestador = "00112233000144";
    consulta.NumeroNFSe = "88";
  }
  TNFSeConsultarURL consulta{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(ConsultaURLNFSe, TheAddressComesBackDecoded) {
  nfse.Configuracoes().Geral().Salvar = true;
  for (const char* raiz : {"ConsultarUrlVisualizacaoNfseResposta", "ConsultarUrlVisualizacaoNfseResult"}) {
    SCOPED_TRACE(raiz);
    sefaz.ClearRequests();
    Responder(EnvelopeResposta(std::string("<") + raiz + "><UrlVisualizacao>https://nfse.example/ver?n=88&amp;c=X"
                               "</UrlVisualizacao></" + raiz + ">"));
    ASSERT_EQ(ExceptionMessage([&] { resultado = consulta.Executar(); }), "");
    EXPECT_TRUE(resultado);
    ASSERT_NE(consulta.RetURL(), nullptr);
    EXPECT_EQ(consulta.RetURL()->InfURL.URL, "https://nfse.example/ver?n=88&c=X");
    EXPECT_EQ(consulta.Msg(), "");
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    EXPECT_NE(sefaz.Requests()[0].body.find("<Numero>88</Numero>"), std::string::npos);
  }
  const fs::path salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  EXPECT_TRUE(fs::exists(salvos / "00112233000144_88-cons-url-nfse.xml"));
  EXPECT_TRUE(fs::exists(salvos / "00112233000144_88-url.xml"));
}

// A reply without the address and without a message of its own fails with its cause and start.
TEST_F(ConsultaURLNFSe, NoAddressIsAFailureWithItsCause) {
  Responder(EnvelopeResposta("<ConsultarUrlVisualizacaoNfseResposta><ListaMensagemRetorno/>"
                             "</ConsultarUrlVisualizacaoNfseResposta>"));
  ASSERT_EQ(ExceptionMessage([&] { resultado = consulta.Executar(); }), "");
  EXPECT_FALSE(resultado);
  EXPECT_TRUE(consulta.Msg().starts_with("Nenhum retorno reconhecido na resposta do webservice (nenhum recibo, "
                                         "situação ou nota na resposta):\r\n<"))
      << consulta.Msg();
}

// The caller's CNPJ and number name the saved files: they stay in the save folder.
TEST_F(ConsultaURLNFSe, TheCallersTextCannotLeaveTheSaveFolder) {
  nfse.Configuracoes().Geral().Salvar = true;
  consulta.CNPJPrestador = "../../fora";
  consulta.NumeroNFSe = "/88";
  Responder(EnvelopeResposta("<ConsultarUrlVisualizacaoNfseResposta><UrlVisualizacao>https://x</UrlVisualizacao>"
                             "</ConsultarUrlVisualizacaoNfseResposta>"));
  ASSERT_EQ(ExceptionMessage([&] { consulta.Executar(); }), "");
  const fs::path salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  int dentro = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
    if (!e.is_regular_file() || e.path().filename().string().find("url") == std::string::npos) continue;
    EXPECT_TRUE(fs::equivalent(e.path().parent_path(), salvos)) << e.path();
    ++dentro;
  }
  EXPECT_EQ(dentro, 2);
}

class EnvioWebServiceNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    provedor.CabecalhoMsg = "<cabecalho versao=\"2.02\"><versaoDados>%VersaoDados%</versaoDados></cabecalho>";
    envio.XMLEnvio = "<ConsultarNfseEnvio versao=\"2.02\"><Numero>5</Numero></ConsultarNfseEnvio>";
    envio.URLEnvio = sefaz.Url("/nfse");
    envio.SoapActionEnvio = "http://nfse.example/ConsultarNfse";
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = envio.Executar(); });
  }
  TNFSeEnvioWebService envio{&nfse};
  bool resultado = false;
};

// The caller's XML reaches the service in the envelope of the provider's SOAP version, the
// version it declares in the header.
TEST_F(EnvioWebServiceNFSe, TheCallersXmlArrivesInTheProvidersEnvelope) {
  struct Caso {
    std::string versao_soap, envelope, tipo;
  };
  const std::vector<Caso> casos = {{"1.1", kNsSoap11Servicos, "text/xml"},
                                   {"1.2", kNsSoap12Servicos, "application/soap+xml"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.versao_soap);
    sefaz.ClearRequests();
    provedor.VersaoSoap = c.versao_soap;
    Municipio(4106902, "ABRASFv2");
    Responder(EnvelopeResposta("<ConsultarNfseResposta><x>1</x></ConsultarNfseResposta>", c.versao_soap == "1.2"));
    ASSERT_EQ(Executar(), "");
    EXPECT_TRUE(resultado);
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const RecordedRequest pedido = sefaz.Requests()[0];
    EXPECT_NE(pedido.body.find("xmlns:soap" + std::string(c.versao_soap == "1.2" ? "12" : "") + "=\"" + c.envelope),
              std::string::npos)
        << pedido.body;
    EXPECT_NE(pedido.body.find("Body>" + envio.XMLEnvio + "</"), std::string::npos) << pedido.body;
    EXPECT_NE(pedido.body.find("<versaoDados>2.02</versaoDados>"), std::string::npos) << pedido.body;
    EXPECT_EQ(pedido.Header("Content-Type").substr(0, c.tipo.size()), c.tipo);
    EXPECT_NE(pedido.Header("SOAPAction").find("http://nfse.example/ConsultarNfse"), std::string::npos);
    EXPECT_EQ(envio.RetWS(), "<ConsultarNfseResposta><x>1</x></ConsultarNfseResposta>");
  }
  // The inputs stay for the next run.
  EXPECT_FALSE(envio.XMLEnvio.empty());
  EXPECT_FALSE(envio.URLEnvio.empty());
}

TEST_F(EnvioWebServiceNFSe, InputsAndFailures) {
  Municipio(4106902, "ABRASFv2");
  Responder(EnvelopeResposta("<r/>"));

  envio.URLEnvio = "";
  EXPECT_EQ(Executar(), "URL não definida para: TNFSeEnvioWebService");
  EXPECT_TRUE(sefaz.Requests().empty());

  // No SOAP action; an XML without a version; a reply without a SOAP body is no success, with
  // its cause.
  envio.URLEnvio = sefaz.Url("/nfse");
  envio.SoapActionEnvio = "*";
  envio.XMLEnvio = "<Consulta/>";
  Responder("<resposta>sem envelope</resposta>");
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(envio.RetWS(), "");
  EXPECT_TRUE(envio.Msg().starts_with("Nenhum retorno reconhecido na resposta do webservice")) << envio.Msg();
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(sefaz.Requests()[0].Header("SOAPAction"), "");
  // Without a version of its own the header keeps the provider's.
  EXPECT_NE(sefaz.Requests()[0].body.find("<versaoDados>2.04</versaoDados>"), std::string::npos);
  // A reply with its body is the success, its body the caller's reply.
  Responder(EnvelopeResposta("<r>1</r>"));
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(envio.RetWS(), "<r>1</r>");

  // Nobody listening.
  envio.URLEnvio = "https://127.0.0.1:1/nfse";
  envio.SoapActionEnvio = "http://nfse.example/ConsultarNfse";
  const std::string erro = Executar();
  EXPECT_EQ(erro.rfind("WebService: http://nfse.example/ConsultarNfse\r\n- Inativo ou Inoperante tente novamente.", 0),
            0u)
      << erro;
}

}  // namespace
}  // namespace orvo::nfse_legacy
