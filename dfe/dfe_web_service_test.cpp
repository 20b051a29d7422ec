// The web-service template against the tax-service stand-in: the envelope as sent, the saved
// request and reply files, the log lines, the time-out and the retry handler.
#include "dfe/dfe_web_service.h"
#include "dfe/dfe_integrador.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/xml_writer.h"
#include "foundation/util_datetime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/wait_interrupt.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TestPkiDir;

const char* kNS = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";

class TServicoTeste : public TDFeWebService {
 public:
  using TDFeWebService::TDFeWebService;
  std::string Url;
  std::string Acao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
  bool SemCabecalho = false;

 protected:
  std::string NomeDaClasse() const override { return "TServicoTeste"; }
  void DefinirURL() override {
    FPURL = Url;
    FPArqEnv = "ped-sta";
    FPArqResp = "sta";
  }
  void DefinirServicoEAction() override {
    FPServico = kNS;
    FPSoapAction = Acao;
    if (SemCabecalho) HeaderElement.clear();
  }
  void DefinirDadosMsg() override { FPDadosMsg = "<consStatServ versao=\"4.00\"><tpAmb>2</tpAmb></consStatServ>"; }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
  bool TratarResposta() override {
    FPRetWS = FPRetornoWS.empty() ? "" : "<retConsStatServ/>";
    return !FPRetWS.empty();
  }
  std::string MontarMsgLog() override { return "Resposta: " + FPRetWS; }
  std::string CarimboArquivo() override { return "20240305101112"; }

 public:
  using TDFeWebService::CopiarOpcoesGerador;
  using TDFeWebService::CopiarOpcoesWriter;
};

class WebService : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& c = dfe.Configuracoes();
    c.Arquivos().SetPathSalvar(dir.path().string());
    c.WebServices().Salvar = true;
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    c.Geral().SetSSLHttpLib(httpOpenSSL);
    c.Certificados().SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
    dfe.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    servico.Url = sefaz.Url("/ws/NFeStatusServico4");
  }
  TaxServiceStandIn sefaz;
  orvo::testing::TempDir dir;
  TOrvoDFe dfe;
  TServicoTeste servico{&dfe};
  std::vector<std::string> log;
};

TEST_F(WebService, ExecutarSendsTheEnvelopeAndSavesRequestAndReply) {
  sefaz.ReplySoap("/ws/NFeStatusServico4", "<nfeResultMsg><retConsStatServ/></nfeResultMsg>");
  EXPECT_TRUE(servico.Executar());
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap12:Header><nfeCabecMsg xmlns=\"" + std::string(kNS) + "\"><cUF>35</cUF><versaoDados>4.00</versaoDados>"
      "</nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"" + kNS + "\">"
      "<consStatServ versao=\"4.00\"><tpAmb>2</tpAmb></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>";
  auto pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].body, envelope);
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), "\"" + servico.Acao + "\"");
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_FALSE(pedidos[0].client_certificate_subject.empty());

  EXPECT_EQ(ReadFileBytes(dir / "20240305101112-ped-sta.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><consStatServ versao=\"4.00\"><tpAmb>2</tpAmb></consStatServ>");
  EXPECT_EQ(ReadFileBytes(dir / "20240305101112-ped-sta-soap.xml"), envelope);
  EXPECT_EQ(ReadFileBytes(dir / "20240305101112-sta.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsStatServ/>");
  EXPECT_EQ(ReadFileBytes(dir / "20240305101112-sta-soap.xml"), servico.RetornoWS());
  EXPECT_EQ(log, (std::vector<std::string>{"Inicio TServicoTeste", "Resposta: <retConsStatServ/>"}));
}

TEST_F(WebService, WithoutHeaderElementTheEnvelopeHasNoHeader) {
  sefaz.ReplySoap("/ws/NFeStatusServico4", "<r/>");
  servico.SemCabecalho = true;
  servico.Acao = "*";
  servico.Executar();
  auto p = sefaz.Requests().at(0);
  EXPECT_EQ(p.body.find("Header"), std::string::npos);
  EXPECT_EQ(p.Header("SOAPAction"), "");
}

TEST_F(WebService, ASilentServerIsAConnectionTimeOut) {
  sefaz.ReplySilence("/ws/NFeStatusServico4");
  dfe.Configuracoes().WebServices().SetTimeOut(1000);
  try {
    servico.Executar();
    FAIL() << "sem erro";
  } catch (const EOrvoDFeExceptionTimeOut& e) {
    EXPECT_EQ(std::string(e.what()), "Connection Time Out: " + sefaz.Url("/ws/NFeStatusServico4") + " não respondeu em 1000 ms");
  }
  EXPECT_EQ(log.back(), "ERRO: Connection Time Out: " + sefaz.Url("/ws/NFeStatusServico4") + " não respondeu em 1000 ms");
}

// A stop of the program while the service holds its reply: the request ends at once, saying that
// whether the authority took it is unknown (not the transport's "Erro Interno: 10004"), and is
// not tried again however the error handler answers.
TEST_F(WebService, AStopDuringTheRequestSaysWhetherTheAuthorityTookItIsUnknown) {
  sefaz.ReplySilence("/ws/NFeStatusServico4");
  dfe.Configuracoes().WebServices().SetTimeOut(20000);
  int falhas = 0;
  dfe.OnTransmitError = [&](int32_t, int32_t, const std::string&, const std::string&, const std::string&,
                            bool& retentar, bool& tratado) {
    ++falhas;
    retentar = true;
    tratado = true;
  };
  // (the stop once the service holds the request, however long a loaded machine takes to send it)
  orvo::testing::PedidoDeParada parada([&] { return !sefaz.Requests().empty(); }, std::chrono::seconds(15));
  ASSERT_TRUE(parada.Valido());
  const auto inicio = std::chrono::steady_clock::now();
  try {
    servico.Executar();
    FAIL() << "sem erro";
  } catch (const EOrvoDFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Pedido à SEFAZ interrompido: o monitor está sendo encerrado. Não se sabe se a SEFAZ o recebeu; "
              "consulte o documento depois");
  }
  // (well within the request's own 20 s)
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(16));
  EXPECT_EQ(falhas, 1);
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(log.back(), "ERRO: " + MensagemDoPedidoASefazInterrompido());
}

TEST_F(WebService, AFaultIsLoggedAndRaisedWithTheReply) {
  sefaz.ReplyFault("/ws/NFeStatusServico4", "soap:Receiver", "Rejeicao");
  try {
    servico.Executar();
    FAIL() << "sem erro";
  } catch (const EOrvoDFeException& e) {
    std::string m = e.what();
    EXPECT_EQ(m.rfind("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + servico.Url, 0), 0u) << m;
    EXPECT_EQ(log.back(), "ERRO: " + m);
  }
}

TEST_F(WebService, TheRetryHandlerDecides) {
  int tentativas = 0;
  dfe.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                       int32_t& http, int32_t& interno) {
    ++tentativas;
    http = 503;
    interno = 1;
  };
  dfe.OnTransmitError = [&](int32_t http, int32_t interno, const std::string&, const std::string&,
                            const std::string&, bool& retentar, bool& tratado) {
    EXPECT_EQ(http, 503);
    EXPECT_EQ(interno, 1);
    retentar = tentativas < 4;
    tratado = !retentar;
  };
  EXPECT_FALSE(servico.Executar());
  EXPECT_EQ(tentativas, 4);
  EXPECT_EQ(servico.RetornoWS(), "");

  // 10060 is a time-out even when another attempt was asked for.
  dfe.OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                       int32_t&, int32_t& interno) { interno = 10060; };
  dfe.OnTransmitError = [&](int32_t, int32_t, const std::string&, const std::string&, const std::string&,
                            bool& retentar, bool&) { retentar = true; };
  EXPECT_THROW(servico.Executar(), EOrvoDFeExceptionTimeOut);
}

TEST_F(WebService, AMissingUrlIsLoggedAndRaisedUnlessHandled) {
  servico.Url.clear();
  EXPECT_THROW(servico.Executar(), EOrvoDFeException);
  EXPECT_EQ(log.back(), "ERRO: URL não definida para: TServicoTeste");
}

TEST_F(WebService, AnExpiredCertificateStopsTheRequestAfterSavingItAndNoReplyIsSaved) {
  dfe.Configuracoes().Certificados().SetArquivoPFX((TestPkiDir() / "expired.pfx").string());
  sefaz.ReplySoap("/ws/NFeStatusServico4", "<r/>");
  const std::string vencimento = rtl::FormatDateTime("dd/mm/yyyy", dfe.SSL().CertDataVenc());
  try {
    servico.Executar();
    FAIL() << "sem erro";
  } catch (const EOrvoDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Data de Validade do Certificado já expirou: " + vencimento);
  }
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "20240305101112-ped-sta-soap.xml"));
  // No reply came: no reply file, not even a declaration alone.
  EXPECT_FALSE(std::filesystem::exists(dir / "20240305101112-sta.xml"));
  EXPECT_FALSE(std::filesystem::exists(dir / "20240305101112-sta-soap.xml"));
}

TEST(TDFeWebServiceOpcoes, CopiesTheWritingOptionsAndTheTimeZone) {
  TOrvoDFe dfe;
  auto& c = dfe.Configuracoes();
  c.Geral().SetFormatoAlerta("%TAG% - %MSG%");
  c.Geral().RetirarAcentos = false;
  c.Geral().RetirarEspacos = false;
  c.Geral().IdentarXML = true;
  c.WebServices().QuebradeLinha = "#";
  c.WebServices().TimeZoneConf.SetModoDeteccao(orvo::foundation::tzManual);
  c.WebServices().TimeZoneConf.SetTimeZoneStr("-04:00");
  TServicoTeste servico{&dfe};
  TGeradorOpcoes gerador;
  TOrvoXmlWriterOptions writer;
  const orvo::foundation::TTimeZoneConf antes = orvo::foundation::ObterTimeZoneConf();
  servico.CopiarOpcoesGerador(gerador);
  servico.CopiarOpcoesWriter(writer);
  EXPECT_EQ(orvo::foundation::ObterTimeZoneConf().TimeZoneStr(), "-04:00");
  orvo::foundation::ObterTimeZoneConf().Assign(antes);
  EXPECT_EQ(gerador.FormatoAlerta, "%TAG% - %MSG%");
  EXPECT_EQ(writer.FormatoAlerta, "%TAG% - %MSG%");
  EXPECT_FALSE(gerador.RetirarAcentos || gerador.RetirarEspacos || writer.RetirarAcentos || writer.RetirarEspacos);
  EXPECT_TRUE(gerador.IdentarXML && writer.IdentarXML);
  EXPECT_EQ(gerador.QuebraLinha, "#");
  EXPECT_EQ(writer.QuebraLinha, "#");
}

// The pauses of a receipt query, on the host's clock, end at a stop of the program: the first
// wait and the retries are left at once, however long the settings make them, no query is asked
// after the pause the stop cut, and the polling says it was cut short.
TEST(ConsultaDoRecibo, AStopEndsThePausesBetweenQueriesAndNoQueryFollows) {
  struct {
    uint32_t aguardar;
    uint32_t intervalo;
    int consultas;  // asked before the stop
  } casos[] = {{20000, 1000, 0}, {0, 20000, 1}};
  for (const auto& c : casos) {
    TOrvoDFe dfe;
    TWebServicesConf& ws = dfe.Configuracoes().WebServices();
    ws.AguardarConsultaRet = c.aguardar;
    ws.SetIntervaloTentativas(c.intervalo);
    ws.SetTentativas(3);
    int consultas = 0;
    orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(200));
    ASSERT_TRUE(parada.Valido());
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConsultarEnquantoEmProcessamento(ws, TEsperaIntegrador{}, [&] { return ++consultas < 10; }));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2)) << c.aguardar << " " << c.intervalo;
    EXPECT_EQ(consultas, c.consultas) << c.aguardar << " " << c.intervalo;
  }
}

// A pause of the caller's own (a test's clock, a component's pause) ends the polling the same way
// when the stop comes during it, or came before it: no query follows.
TEST(ConsultaDoRecibo, AStopDuringTheCallersOwnPauseEndsThePollingToo) {
  TOrvoDFe dfe;
  TWebServicesConf& ws = dfe.Configuracoes().WebServices();
  ws.AguardarConsultaRet = 3000;
  ws.SetTentativas(5);
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  rtl::InterruptWaitsWhileReadable(parada[0]);
  struct {
    int pausaCortada;  // the pause (from 1) during which the stop comes; 0: asked before the polling
    int consultas, pausas;
  } const casos[] = {{1, 0, 1}, {3, 2, 3}, {0, 0, 0}};
  for (const auto& c : casos) {
    int consultas = 0, pausas = 0;
    if (c.pausaCortada == 0) [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
    TEsperaIntegrador espera;
    espera.Dormir = [&](int) {
      if (++pausas == c.pausaCortada) [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
    };
    EXPECT_FALSE(ConsultarEnquantoEmProcessamento(ws, espera, [&] { return ++consultas < 10; })) << c.pausaCortada;
    EXPECT_EQ(consultas, c.consultas) << c.pausaCortada;
    EXPECT_EQ(pausas, c.pausas) << c.pausaCortada;
    char lido;
    ASSERT_EQ(read(parada[0], &lido, 1), 1);
  }
  rtl::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
}

// Without a stop the polling ends by itself: when the batch is done, or after the tries.
TEST(ConsultaDoRecibo, ThePollingEndsByItselfWithoutAStop) {
  TOrvoDFe dfe;
  TWebServicesConf& ws = dfe.Configuracoes().WebServices();
  ws.SetTentativas(3);
  int pausas = 0;
  TEsperaIntegrador espera;
  espera.Dormir = [&pausas](int) { ++pausas; };
  for (const int ate : {2, 10}) {
    int consultas = 0;
    pausas = 0;
    EXPECT_TRUE(ConsultarEnquantoEmProcessamento(ws, espera, [&] { return ++consultas < ate; }));
    EXPECT_EQ(consultas, std::min(ate, 4)) << ate;
    EXPECT_EQ(pausas, std::min(ate, 4) - 1) << ate;
  }
}

// A query the stop cut short ends the polling as cut, whatever it raised; without a stop its
// failure is the polling's.
TEST(ConsultaDoRecibo, AQueryTheStopCutEndsThePollingAndAnyOtherFailureGoesOn) {
  TOrvoDFe dfe;
  TWebServicesConf& ws = dfe.Configuracoes().WebServices();
  ws.SetTentativas(3);
  TEsperaIntegrador espera;
  espera.Dormir = [](int) {};
  int consultas = 0;
  {
    std::optional<orvo::testing::PedidoDeParada> parada;
    EXPECT_FALSE(ConsultarEnquantoEmProcessamento(ws, espera, [&]() -> bool {
      ++consultas;
      parada.emplace();
      throw std::runtime_error("Falha de conexão");
    }));
  }
  EXPECT_EQ(consultas, 1);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] {
              ConsultarEnquantoEmProcessamento(ws, espera, []() -> bool { throw std::runtime_error("Falha de conexão"); });
            }),
            "Falha de conexão");
}

}  // namespace
}  // namespace orvo::dfe
