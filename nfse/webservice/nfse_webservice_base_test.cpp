// The fixed steps of an NFS-e web-service call against a loopback service that demands the
// client certificate: saved files, the answer's location, SOAP faults, HTTP failures, the
// certificate check and the owner's transmission events.
#include "nfse/webservice/nfse_webservice_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/exceptions.h"
#include "nfse/provider/nfse_cliente_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;

const std::string kMsg = "<EnviarLoteRpsEnvio><LoteRps>Lote de manutenção</LoteRps></EnviarLoteRpsEnvio>";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Fault11(const std::string& codigo, const std::string& texto) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>" +
         (codigo.empty() ? "" : "<faultcode>" + codigo + "</faultcode>") +
         (texto.empty() ? "" : "<faultstring>" + texto + "</faultstring>") + "</soap:Fault></soap:Body></soap:Envelope>";
}

std::vector<std::string> Arquivos(const std::filesystem::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(NFSeWebservice, BaseURLIsTheSiteOfTheEndpoint) {
  struct {
    const char* url;
    const char* base;
  } casos[] = {
      {"https://nfse.cidade.gov.br/ws/nfse.asmx?wsdl", "https://nfse.cidade.gov.br/"},
      {"https://nfse.cidade.gov.br", "https://nfse.cidade.gov.br"},
      {"http://10.0.0.1:8080/", "http://10.0.0.1:8080/"},
      {"nfse.cidade.gov.br/ws", "nfse.cidade.gov.br/"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(BaseURLDe(c.url), c.base) << c.url;
}

TEST(NFSeWebservice, EachOperationKindNamesItsFiles) {
  struct {
    TMetodo metodo;
    const char* env;
    const char* resp;
  } casos[] = {
      {TMetodo::tmRecepcionar, "env-lot", "rec"},
      {TMetodo::tmConsultarLote, "con-lot", "lista-nfse-con-lot"},
      {TMetodo::tmGerarLote, "request", "response"},
      {TMetodo::tmTodos, "request", "response"},
      {TMetodo::tmConsultarEvento, "con-eve", "eve"},
      {TMetodo::tmObterDANFSE, "con-nfse-chv", "lista-nfse-chv"},
      {TMetodo::tmConsultarNFSeServicoTomado, "con-nfse-ser-tom", "lista-nfse-ser-tom"},
  };
  for (const auto& c : casos) {
    EXPECT_STREQ(NomesArquivosDoMetodo(c.metodo).ArqEnv, c.env);
    EXPECT_STREQ(NomesArquivosDoMetodo(c.metodo).ArqResp, c.resp);
  }
}

TEST_F(ClienteNFSe, OperationsTheProviderDoesNotOfferSaySo) {
  TClienteDeTeste<TOrvoNFSeXWebserviceSoap11> c(nfse, TMetodo::tmConsultarSituacao, Url(), "POST", "text/xml");
  using Op = std::string (TOrvoNFSeXWebservice::*)(const std::string&, const std::string&);
  const std::pair<Op, const char*> casos[] = {
      {&TOrvoNFSeXWebservice::ConsultarLote, "Consultar Lote"},
      {&TOrvoNFSeXWebservice::ConsultarSituacao, "Consultar Situação"},
      {&TOrvoNFSeXWebservice::ConsultarNFSePorRps, "Consultar NFSe Por RPS"},
      {&TOrvoNFSeXWebservice::ConsultarNFSe, "Consultar NFSe"},
      {&TOrvoNFSeXWebservice::ConsultarNFSePorChave, "Consultar NFSe Por Chave"},
      {&TOrvoNFSeXWebservice::ConsultarNFSePorFaixa, "Consultar NFSe Por Faixa"},
      {&TOrvoNFSeXWebservice::ConsultarNFSeServicoPrestado, "Consultar Serviço Prestado NFSe"},
      {&TOrvoNFSeXWebservice::ConsultarNFSeServicoTomado, "Consultar Serviço Tomado NFSe"},
      {&TOrvoNFSeXWebservice::ConsultarLinkNFSe, "Consultar Link NFSe"},
      {&TOrvoNFSeXWebservice::Cancelar, "Cancelar"},
      {&TOrvoNFSeXWebservice::GerarNFSe, "Gerar NFSe"},
      {&TOrvoNFSeXWebservice::RecepcionarSincrono, "Recepcionar Síncrono"},
      {&TOrvoNFSeXWebservice::SubstituirNFSe, "Substituir NFSe"},
      {&TOrvoNFSeXWebservice::GerarToken, "Gerar Token"},
      {&TOrvoNFSeXWebservice::AbrirSessao, "Abrir Sessão"},
      {&TOrvoNFSeXWebservice::FecharSessao, "Fechar Sessão"},
      {&TOrvoNFSeXWebservice::TesteEnvio, "Teste Envio"},
      {&TOrvoNFSeXWebservice::EnviarEvento, "Enviar Evento"},
      {&TOrvoNFSeXWebservice::ConsultarEvento, "Consultar Evento"},
      {&TOrvoNFSeXWebservice::ConsultarDFe, "Consultar DFe"},
      {&TOrvoNFSeXWebservice::ConsultarParam, "Consultar Parâmetro"},
      {&TOrvoNFSeXWebservice::ConsultarSeqRps, "Consultar Sequencial RPS"},
      {&TOrvoNFSeXWebservice::ObterDANFSE, "Obter DANFSE"},
  };
  TOrvoNFSeXWebservice& base = c;
  for (const auto& [op, rotulo] : casos)
    EXPECT_EQ(ExceptionMessage([&] { (base.*op)("", kMsg); }),
              std::string("Serviço ") + rotulo + " não implementado para este provedor.");
  // The base's own batch send too.
  EXPECT_EQ(ExceptionMessage([&] { base.TOrvoNFSeXWebservice::Recepcionar("", kMsg); }),
            "Serviço Recepcionar não implementado para este provedor.");
  EXPECT_TRUE(servidor.Requests().empty());
}

// ---- Saved files -------------------------------------------------------------------------------

TEST_F(ClienteNFSe, ABatchSendSavesItsFourFilesUnderOnePrefix) {
  servidor.Route("/ws", CannedResponse::Text(
                            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                            "<EnviarLoteRpsResposta><Protocolo>77</Protocolo></EnviarLoteRpsResposta></s:Body></s:Envelope>",
                            "text/xml"));
  auto c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml");
  c->Prefixo = "Lote 7/B";
  EXPECT_EQ(c->Recepcionar("", kMsg), "<Protocolo>77</Protocolo>");
  EXPECT_EQ(c->Prefixo, "Lote7B");
  EXPECT_EQ(Arquivos(pasta.path()), (std::vector<std::string>{"Lote7B-env-lot-soap.xml", "Lote7B-env-lot.xml",
                                                               "Lote7B-rec-soap.xml", "Lote7B-rec.xml"}));
  EXPECT_EQ(ReadFileBytes(pasta / "Lote7B-env-lot.xml"), kDecl + kMsg);
  EXPECT_EQ(ReadFileBytes(pasta / "Lote7B-env-lot-soap.xml"), kDecl + c->Envio());
  EXPECT_EQ(ReadFileBytes(pasta / "Lote7B-rec-soap.xml"), kDecl + c->Retorno());
  EXPECT_EQ(ReadFileBytes(pasta / "Lote7B-rec.xml"), kDecl + "<Protocolo>77</Protocolo>");

  // The prefix keeps letters and digits of "12.345-6/7 (a,b)".
  c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml");
  c->Prefixo = "12.345-6/7 (a,b)";
  c->Recepcionar("", kMsg);
  EXPECT_TRUE(std::filesystem::exists(pasta / "1234567ab-env-lot.xml"));
}

TEST_F(ClienteNFSe, WithoutPrefixTheFilesTakeTheTimeOfTheFirstSave) {
  auto c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml", TMetodo::tmGerarLote);
  c->Recepcionar("", kMsg);
  EXPECT_EQ(c->Prefixo, "20261214101112");
  EXPECT_EQ(Arquivos(pasta.path()),
            (std::vector<std::string>{"20261214101112-request-soap.xml", "20261214101112-request.xml",
                                      "20261214101112-response-soap.xml", "20261214101112-response.xml"}));
}

TEST_F(ClienteNFSe, SavingFollowsTheTwoSwitches) {
  nfse.Configuracoes().Geral().Salvar = false;
  Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg);
  EXPECT_EQ(Arquivos(pasta.path()), (std::vector<std::string>{"20261214101112-env-lot-soap.xml",
                                                               "20261214101112-rec-soap.xml"}));
  std::filesystem::remove_all(pasta.path());
  nfse.Configuracoes().Geral().Salvar = true;
  nfse.Configuracoes().WebServices().Salvar = false;
  Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg);
  EXPECT_EQ(Arquivos(pasta.path()),
            (std::vector<std::string>{"20261214101112-env-lot.xml", "20261214101112-rec.xml"}));
}

TEST_F(ClienteNFSe, JsonFormatsSavePlainFilesWithTheirOwnBytes) {
  provedor->ConfigGeral().FormatoArqEnvio = TFormatoArq::tfaJson;
  provedor->ConfigGeral().FormatoArqEnvioSoap = TFormatoArq::tfaJson;
  provedor->ConfigGeral().FormatoArqRetorno = TFormatoArq::tfaJson;
  provedor->ConfigGeral().FormatoArqRetornoSoap = TFormatoArq::tfaTxt;
  const std::string resposta = rtl::Utf8ToCp1252("{\"protocolo\": \"77\", \"situacao\": \"Lote recebido, não processado\"}");
  servidor.Route("/ws", CannedResponse::Text(resposta, "application/json"));
  const std::string msg = "{\"rps\": \"Serviço\"}";
  auto c = Cliente<TOrvoNFSeXWebserviceRest>("application/json");
  EXPECT_EQ(c->Recepcionar("", msg), resposta);
  EXPECT_EQ(Arquivos(pasta.path()),
            (std::vector<std::string>{"20261214101112-env-lot-soap.json", "20261214101112-env-lot.json",
                                      "20261214101112-rec-soap.txt", "20261214101112-rec.json"}));
  // The body went in UTF-8 (JSON): the message and envelope files hold those bytes.
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-env-lot.json"), msg);
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-env-lot-soap.json"), msg);
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-rec-soap.txt"), resposta);
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-rec.json"), resposta);

  // An XML body declared in another coding went in Windows-1252: its files hold those bytes.
  const std::string ansi = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rps>Serviço</rps>";
  c = Cliente<TOrvoNFSeXWebserviceRest>("application/xml");
  c->Recepcionar("", ansi);
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-env-lot.json"), rtl::Utf8ToCp1252("<rps>Serviço</rps>"));
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-env-lot-soap.json"), rtl::Utf8ToCp1252(ansi));
}

TEST_F(ClienteNFSe, AReplyInAnotherCodingIsSavedAsUtf8) {
  servidor.Route("/ws", CannedResponse::Text("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsResposta>"
                                             "<Protocolo>" + rtl::Utf8ToCp1252("Não") + "</Protocolo></EnviarLoteRpsResposta>",
                                             "text/xml"));
  EXPECT_EQ(Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg), "<Protocolo>Não</Protocolo>");
  EXPECT_EQ(ReadFileBytes(pasta / "20261214101112-rec-soap.xml"),
            kDecl + "<EnviarLoteRpsResposta><Protocolo>Não</Protocolo></EnviarLoteRpsResposta>");
}

// ---- The answer -------------------------------------------------------------------------------

TEST_F(ClienteNFSe, TheAnswerIsFoundByTheTags) {
  auto c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml");
  const std::string soap = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<ns2:RecepcionarResponse xmlns:ns2=\"urn:x\"><return><Protocolo>1</Protocolo></return>"
                           "<Outro>2</Outro></ns2:RecepcionarResponse></s:Body></s:Envelope>";
  struct {
    const char* nome;
    std::string resposta;
    std::vector<std::string> tags;
    bool externo;
    std::string esperado;
  } casos[] = {
      {"walk", soap, {"return", "Protocolo"}, true, "<Protocolo>1</Protocolo>"},
      {"content", soap, {"return", "Protocolo"}, false, "1"},
      {"lost walk: first tag", soap, {"return", "Nada"}, true, "<return><Protocolo>1</Protocolo></return>"},
      {"nothing matches: root", "<r><x>1</x></r>", {"y"}, true, "<r><x>1</x></r>"},
      {"root a", "<a><Outro>1</Outro></a>", {"Outro"}, true, "<a><Outro>1</Outro></a>"},
      {"no tags", soap, {}, true,
       "<ns2:RecepcionarResponse xmlns:ns2=\"urn:x\"><return><Protocolo>1</Protocolo></return><Outro>2</Outro>"
       "</ns2:RecepcionarResponse>"},
      {"empty", "", {"Protocolo"}, true, ""},
      {"Windows-1252 without a declaration", "<r><Msg>A\xE7\xE3o</Msg></r>", {"Msg"}, false, "A\u00E7\u00E3o"},
      {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Msg>A\xE7\xE3o</Msg></r>", {"Msg"},
       false, "A\u00E7\u00E3o"},
  };
  for (const auto& caso : casos) {
    c->SemEnvelopeExterno(!caso.externo);
    EXPECT_EQ(c->LocalizarRespostaXml(caso.resposta, caso.tags), caso.esperado) << caso.nome;
  }
  // An operation that answers XML refuses text without a tag, naming what came; a JSON body is left
  // to the reader.
  for (const char* texto : {"Lote 12 recebido", "<Lote 12 recebido"})
    EXPECT_EQ(ExceptionMessage([&] { c->LocalizarRespostaXml(texto, {"Protocolo"}); }),
              std::string("Resposta do serviço ilegível: a resposta não é XML (HTTP 0, Content-Type: não informado): \"") + texto + "\"")
        << texto;
  EXPECT_EQ(c->LocalizarRespostaXml(" {\"a\":1}", {"Protocolo"}), " {\"a\":1}");
}

TEST_F(ClienteNFSe, SoapFaultsBecomeTheirCodeAndText) {
  auto c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml");
  struct {
    std::string resposta;
    std::string mensagem;
  } casos[] = {
      {Fault11("soap:Server", "Falha no lote"), "soap:Server - Falha no lote"},
      {Fault11("", "Falha no lote"), "999 - Falha no lote"},
      {Fault11("soap:Client", ""), "soap:Client - Erro Desconhecido."},
      {"<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault><env:Code>"
       "<env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text xml:lang=\"pt\">Rejeitado</env:Text>"
       "</env:Reason><env:Detail>Lote duplicado</env:Detail></env:Fault></env:Body></env:Envelope>",
       "env:Receiver - Rejeitado - Lote duplicado"},
      {"<Fault><faultcode>E1</faultcode><faultstring>Na raiz</faultstring></Fault>", "E1 - Na raiz"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(ExceptionMessage([&] { c->LocalizarRespostaXml(caso.resposta, {"Protocolo"}); }), caso.mensagem)
        << caso.resposta;
  // A reply that is no XML is never taken for a fault: it is refused as what it is.
  EXPECT_EQ(ExceptionMessage([&] { c->LocalizarRespostaXml("faultcode faultstring Fault", {"x"}); }),
            "Resposta do serviço ilegível: a resposta não é XML (HTTP 0, Content-Type: não informado): \"faultcode faultstring Fault\"");
}

TEST_F(ClienteNFSe, AFaultInTheReplyRaisesItsCodeAndText) {
  servidor.Route("/ws", CannedResponse::Text(Fault11("soap:Server", "Falha no lote"), "text/xml"));
  EXPECT_EQ(ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); }),
            "soap:Server - Falha no lote");
  // The reply was saved before it was examined.
  EXPECT_TRUE(std::filesystem::exists(pasta / "20261214101112-rec-soap.xml"));
}

TEST_F(ClienteNFSe, TheHtmlPartOfTheReplyIsKept) {
  servidor.Route("/ws", CannedResponse::Text("<retorno><codigo_html>&lt;b&gt;Nota &quot;1&quot;&lt;/b&gt;"
                                             "</codigo_html></retorno>",
                                             "text/xml"));
  auto c = Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml");
  c->Tags = {"codigo_html"};
  c->Recepcionar("", kMsg);
  EXPECT_EQ(c->HtmlRetorno(), "<codigo_html><b>Nota \"1\"</b></codigo_html>");
}

// ---- HTTP failures ------------------------------------------------------------------------------

TEST_F(ClienteNFSe, HttpFailuresSayWhereAndWhy) {
  const std::string cabeca = "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + Url() + "\r\n\r\n";
  struct {
    const char* nome;
    CannedResponse resposta;
    std::string mensagem;
  } casos[] = {
      // A fault is the city's refusal, at any status, declared or not: its code and text alone,
      // never the transport's lines.
      {"500 with a UTF-8 fault", CannedResponse{500, "Internal Server Error", {}, kDecl + Fault11("soap:Server", "Falha")},
       "soap:Server - Falha"},
      {"500 with an undeclared fault", CannedResponse{500, "Internal Server Error", {}, Fault11("soap:Server", "Falha")},
       "soap:Server - Falha"},
      {"200 with a fault", CannedResponse{200, "OK", {}, kDecl + Fault11("soap:Client", "Recusado")},
       "soap:Client - Recusado"},
      // An empty body, a web page and bytes that are no XML are no answer: each told as such, with
      // the status and the content type that came.
      {"empty body", CannedResponse{200, "OK", {"Content-Type: text/xml"}, ""},
       "WebService retornou um XML vazio. (HTTP 200, Content-Type: text/xml)"},
      {"an HTML error page",
       CannedResponse{503, "Service Unavailable", {"Content-Type: text/html"},
                      "\r\n<!DOCTYPE HTML><html><head><title> Manutencao </title></head><body>x</body></html>"},
       "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor (HTTP 503, Content-Type: text/html, "
           "título \"Manutencao\")"},
      {"a 500 page that is no fault", CannedResponse{500, "Internal Server Error", {}, "Servidor em manutencao"},
       "Resposta do serviço ilegível: a resposta não é XML (HTTP 500, Content-Type: não informado): \"Servidor em manutencao\""},
      {"markup that is no XML", CannedResponse{200, "OK", {"Content-Type: text/xml"}, "<a><b></a>"},
       "Resposta do serviço ilegível: a resposta não é um XML válido (HTTP 200, Content-Type: text/xml): "},
  };
  for (auto& caso : casos) {
    servidor.Route("/ws", caso.resposta);
    const std::string m =
        ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); });
    // The parser's own words follow the cause of XML that does not parse.
    EXPECT_EQ(m.substr(0, caso.mensagem.size()), caso.mensagem) << caso.nome;
    EXPECT_EQ(m.size() > caso.mensagem.size(), caso.mensagem.ends_with(": ")) << caso.nome << ": " << m;
  }
}

TEST_F(ClienteNFSe, AReplyCutShortOrNeverSentIsAFailure) {
  CannedResponse cortada = CannedResponse::Text("<EnviarLoteRpsResposta><Protocolo>77</Protocolo></EnviarLoteRpsResposta>");
  cortada.send_only = 20;
  CannedResponse silencio;
  silencio.silent = true;
  nfse.Configuracoes().WebServices().SetTimeOut(1000);
  for (const CannedResponse& r : {cortada, silencio}) {
    servidor.Route("/ws", r);
    const std::string m =
        ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); });
    EXPECT_EQ(m.rfind("Erro Interno: ", 0), 0u) << m;
    EXPECT_EQ(m.find("Erro Interno: 0\r\n"), std::string::npos) << m;
    EXPECT_NE(m.find("\r\nURL: " + Url() + "\r\n"), std::string::npos) << m;
  }
}

// ---- Certificate ---------------------------------------------------------------------------------

TEST_F(ClienteNFSe, AnExpiredCertificateStopsTheCallBeforeTheServer) {
  UsarCertificado("expired.pfx");
  const std::string vencimento = rtl::FormatDateTime("dd/mm/yyyy", nfse.SSL().CertDataVenc());
  EXPECT_LT(nfse.SSL().CertDataVenc(), rtl::Now());
  EXPECT_EQ(ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); }),
            "Data de Validade do Certificado já expirou: " + vencimento);
  EXPECT_TRUE(servidor.Requests().empty());
  // The request files were already saved.
  EXPECT_TRUE(std::filesystem::exists(pasta / "20261214101112-env-lot.xml"));
}

TEST_F(ClienteNFSe, WithoutTheCertificateForHttpNoneIsCheckedOrSent) {
  UsarCertificado("expired.pfx");
  provedor->ConfigGeral().UseCertificateHTTP = false;
  EXPECT_EQ(Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml", TMetodo::tmRecepcionar, LoopbackPort::Https)
                ->Recepcionar("", kMsg),
            "<Protocolo>77</Protocolo>");
  EXPECT_FALSE(nfse.SSL().UseCertificateHTTP);
  // The service that demands one refuses the handshake.
  const std::string m = ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); });
  EXPECT_EQ(m.rfind("Erro Interno: ", 0), 0u) << m;
  for (const RecordedRequest& r : servidor.Requests()) EXPECT_EQ(r.port, LoopbackPort::Https);
}

// ---- The owner's transmission events ---------------------------------------------------------------

TEST_F(ClienteNFSe, TheErrorHandlerMayAskForAnotherAttempt) {
  int pedidos = 0;
  servidor.Route("/ws", [&](const RecordedRequest&) {
    return ++pedidos == 1 ? CannedResponse{200, "OK", {}, ""}
                          : CannedResponse::Text("<r><Protocolo>78</Protocolo></r>", "text/xml");
  });
  std::vector<std::string> chamadas;
  nfse.OnTransmitError = [&](int32_t http, int32_t interno, const std::string& url, const std::string& dados,
                             const std::string& acao, bool& retentar, bool&) {
    chamadas.push_back(std::to_string(http) + "/" + std::to_string(interno) + " " + url + " " + acao);
    EXPECT_NE(dados.find(kMsg), std::string::npos);
    retentar = chamadas.size() == 1;
  };
  EXPECT_EQ(Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg), "<Protocolo>78</Protocolo>");
  EXPECT_EQ(servidor.Requests().size(), 2u);
  EXPECT_EQ(chamadas, (std::vector<std::string>{"200/0 " + Url() + " http://nfse.teste/RecepcionarLoteRps"}));
}

TEST_F(ClienteNFSe, AFailureTheHandlerTakesEndsQuietlyWithAnEmptyAnswer) {
  servidor.Route("/ws", CannedResponse{200, "OK", {}, ""});
  nfse.OnTransmitError = [](int32_t, int32_t, const std::string&, const std::string&, const std::string&, bool&,
                            bool& tratado) { tratado = true; };
  EXPECT_EQ(Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg), "");
  EXPECT_EQ(servidor.Requests().size(), 1u);
}

TEST_F(ClienteNFSe, OnTransmitReplacesTheExchange) {
  std::string recebido, tipo;
  nfse.OnTransmit = [&](const std::string& dados, const std::string&, const std::string&, const std::string& mime,
                        std::string& resposta, int32_t& http, int32_t& interno) {
    recebido = dados;
    tipo = mime;
    resposta = "<r><Protocolo>90</Protocolo></r>";
    http = 200;
    interno = 0;
  };
  auto c = Cliente<TOrvoNFSeXWebserviceSoap12>("application/soap+xml");
  EXPECT_EQ(c->Recepcionar("", kMsg), "<Protocolo>90</Protocolo>");
  EXPECT_EQ(recebido, c->Envio());
  EXPECT_EQ(tipo, "application/soap+xml;action=\"http://nfse.teste/RecepcionarLoteRps\"");
  EXPECT_TRUE(servidor.Requests().empty());

  nfse.OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                       int32_t&, int32_t& interno) { interno = 12; };
  EXPECT_EQ(ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg); }),
            "Erro ao Transmitir");
}

}  // namespace
}  // namespace orvo::nfse::teste
