// The NFS-e transports against a loopback service that demands the client certificate: the
// exact request each one puts on the wire (body bytes, content type, "SOAPAction" present,
// empty or absent), the JSON wrapper's escaping and the credentials it needs.
#include "nfse/webservice/nfse_webservice_transportes.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "nfse/provider/nfse_cliente_test_support.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ReadFileBytes;

const std::string kMsg = "<Rps><Discriminacao>Serviço de manutenção</Discriminacao></Rps>";
const std::string kSoap11 = "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
const std::string kAcao = "http://nfse.teste/RecepcionarLoteRps";
const std::string kFileA = "20261214101112-env-lot.xml";

std::string Cp1252(const std::string& s) { return rtl::Utf8ToCp1252(s); }

std::string CorpoA(const std::string& bound) {
  return "--" + bound + "\r\nContent-Type: text/xml; charset=Cp1252; name=" + kFileA +
         "\r\nContent-Transfer-Encoding: binary\r\nContent-Disposition: form-data; name=\"" + kFileA +
         "\"; filename=\"" + kFileA + "\"\r\n\r\n" + kMsg + "\r\n--" + bound + "--\r\n";
}

std::string CorpoB(const std::string& bound, const std::string& senha) {
  return "--" + bound + "\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nusuario\r\n--" + bound +
         "\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\n" + senha + "\r\n--" + bound +
         "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"" + kFileA +
         "\"\r\nContent-Type: text/xml\r\n\r\n" + kMsg + "\r\n--" + bound + "--\r\n";
}

enum class Acao { Ausente, Vazia, Valor };

struct Caso {
  const char* nome;
  std::function<std::unique_ptr<TOrvoNFSeXWebservice>(ClienteNFSe&)> criar;
  std::string tipo;   // the content type at the server
  std::string corpo;  // the body bytes at the server
  Acao acao;
};

class Transportes : public ClienteNFSe {
 protected:
  template <class T>
  static std::function<std::unique_ptr<TOrvoNFSeXWebservice>(ClienteNFSe&)> Com(std::string mime,
                                                                             std::string acao = kAcao,
                                                                             std::string cabecalho = "") {
    return [=](ClienteNFSe& f) -> std::unique_ptr<TOrvoNFSeXWebservice> {
      auto c = static_cast<Transportes&>(f).Cliente<T>(mime);
      c->Acao = acao;
      c->Cabecalho = cabecalho;
      c->Namespaces = {"xmlns:nfse=\"http://nfse.teste\""};
      return c;
    };
  }
};

TEST_F(Transportes, EachPutsItsOwnRequestOnTheWire) {
  const std::string bound3 = "----=_Part_3_001A2B3C";
  const std::string boundSynapse = "001A2B3C_Synapse_boundary";
  const std::string envelope11 = "<soapenv:Envelope " + kSoap11 +
                                 " xmlns:nfse=\"http://nfse.teste\"><soapenv:Header/><soapenv:Body>" + kMsg +
                                 "</soapenv:Body></soapenv:Envelope>";
  const Caso casos[] = {
      {"Soap11", Com<TOrvoNFSeXWebserviceSoap11>("text/xml; charset=utf-8"), "text/xml; charset=utf-8", envelope11,
       Acao::Valor},
      {"Soap11 sem ação", Com<TOrvoNFSeXWebserviceSoap11>("text/xml", ""), "text/xml", envelope11, Acao::Vazia},
      {"Soap12", Com<TOrvoNFSeXWebserviceSoap12>("application/soap+xml", kAcao, "<cabecalho versao=\"2.04\"/>"),
       "application/soap+xml;action=\"" + kAcao + "\"",
       "<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:nfse=\"http://nfse.teste\">"
       "<soapenv:Header><cabecalho versao=\"2.04\"/></soapenv:Header><soapenv:Body>" +
           kMsg + "</soapenv:Body></soapenv:Envelope>",
       Acao::Ausente},
      {"NoSoap", Com<TOrvoNFSeXWebserviceNoSoap>("text/xml"), "text/xml", kMsg, Acao::Valor},
      {"Rest", Com<TOrvoNFSeXWebserviceRest>("application/xml"), "application/xml", kMsg, Acao::Ausente},
      {"Rest2", Com<TOrvoNFSeXWebserviceRest2>("application/json"), "application/json",
       "{\"xml\": \"" + kMsg + "\", \"usuario\": \"usuario\", \"senha\": \"s3nha\"}", Acao::Ausente},
      {"Multi2", Com<TOrvoNFSeXWebserviceMulti2>("text/xml"), "multipart/form-data; boundary=\"" + bound3 + "\"",
       Cp1252(CorpoA(bound3)), Acao::Ausente},
      {"Misto1 JSON", Com<TOrvoNFSeXWebserviceMisto1>("application/json"), "application/json", kMsg,
       Acao::Ausente},
      {"Misto1 SOAP", Com<TOrvoNFSeXWebserviceMisto1>("text/xml"), "text/xml", envelope11, Acao::Valor},
      {"Misto3 JSON", Com<TOrvoNFSeXWebserviceMisto3>("application/json"), "application/json", kMsg,
       Acao::Ausente},
      {"Misto3 multipart", Com<TOrvoNFSeXWebserviceMisto3>("text/xml"),
       "multipart/form-data; boundary=\"" + boundSynapse + "\"", Cp1252(CorpoB(boundSynapse, "s3nha")),
       Acao::Ausente},
      {"Misto4 JSON", Com<TOrvoNFSeXWebserviceMisto4>("application/json"), "application/json", kMsg,
       Acao::Ausente},
      {"Misto4 multipart", Com<TOrvoNFSeXWebserviceMisto4>("text/xml"),
       "multipart/form-data; boundary=\"" + bound3 + "\"", Cp1252(CorpoA(bound3)), Acao::Ausente},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    servidor.ClearRequests();
    auto cliente = caso.criar(*this);
    EXPECT_EQ(cliente->Recepcionar("", kMsg), "<Protocolo>77</Protocolo>");
    const RecordedRequest r = UnicoPedido();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Path(), "/ws");
    EXPECT_FALSE(r.client_certificate_subject.empty());
    EXPECT_EQ(r.body, caso.corpo);
    EXPECT_EQ(r.Header("Content-Type"), caso.tipo);
    const auto acoes = LinhasDoCabecalho(r, "SOAPAction");
    switch (caso.acao) {
      case Acao::Ausente:
        EXPECT_TRUE(acoes.empty());
        break;
      case Acao::Vazia:
        ASSERT_EQ(acoes.size(), 1u);
        EXPECT_EQ(rtl::Trim(acoes[0].substr(11)), "");
        break;
      case Acao::Valor:
        EXPECT_EQ(acoes, (std::vector<std::string>{"SOAPAction: " + kAcao}));
        break;
    }
    // What the client says it sent is the text before any code-page conversion.
    EXPECT_EQ(rtl::Utf8ToCp1252(cliente->Envio()), rtl::Utf8ToCp1252(rtl::InputToUtf8(caso.corpo)));
  }
}

// A REST body goes in the encoding its own declaration states: UTF-8 when it declares UTF-8 or no
// encoding (the bytes a signature inside was made over), Windows-1252 only when it names another.
TEST_F(Transportes, ARestBodyGoesInTheEncodingItDeclares) {
  const struct {
    std::string mensagem;
    std::string corpo;
  } casos[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kMsg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kMsg},
      {"<?xml version=\"1.0\"?>" + kMsg, "<?xml version=\"1.0\"?>" + kMsg},
      {"<?xml version='1.0' encoding='ISO-8859-1'?>" + kMsg, Cp1252("<?xml version='1.0' encoding='ISO-8859-1'?>" + kMsg)},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + kMsg,
       Cp1252("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + kMsg)},
      {"{\"x\": \"Serviço <?xml encoding='ISO-8859-1'?>\"}", "{\"x\": \"Serviço <?xml encoding='ISO-8859-1'?>\"}"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    servidor.ClearRequests();
    Cliente<TOrvoNFSeXWebserviceRest>("application/xml")->Recepcionar("", c.mensagem);
    EXPECT_EQ(UnicoPedido().body, c.corpo);
  }
}

// A signed message with accented text reaches the city as it was signed, whether alone or inside
// the JSON object: the city verifies its signature.
TEST_F(Transportes, AnAccentedSignedMessageVerifiesAtTheCity) {
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const std::string assinada = ssl.Assinar(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps xmlns=\"http://nfse.teste\"><InfRps Id=\"R1\">"
      "<Discriminacao>Serviço de manutenção e instalação</Discriminacao></InfRps></Rps>",
      "Rps", "InfRps");
  const struct {
    const char* nome;
    std::function<std::unique_ptr<TOrvoNFSeXWebservice>(ClienteNFSe&)> criar;
    bool json;
  } casos[] = {
      {"Rest", Com<TOrvoNFSeXWebserviceRest>("application/xml"), false},
      {"Rest2", Com<TOrvoNFSeXWebserviceRest2>("application/json"), true},
      {"Misto1 JSON", Com<TOrvoNFSeXWebserviceMisto1>("application/json"), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    servidor.ClearRequests();
    c.criar(*this)->Recepcionar("", assinada);
    const std::string corpo = UnicoPedido().body;
    const std::string recebida = c.json ? nlohmann::json::parse(corpo)["xml"].get<std::string>() : corpo;
    EXPECT_NE(recebida.find("Serviço de manutenção e instalação"), std::string::npos) << recebida;
    EXPECT_EQ(orvo::testing::ConferirAssinaturas(recebida), "") << recebida;
  }
}

TEST_F(Transportes, NoHeaderOfOneCallReachesTheNext) {
  provedor->ConfigGeral().UseAuthorizationHeader = true;
  nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave-1";
  Cliente<TOrvoNFSeXWebserviceSoap11>("text/xml")->Recepcionar("", kMsg);
  provedor->ConfigGeral().UseAuthorizationHeader = false;
  Cliente<TOrvoNFSeXWebserviceRest>("application/xml")->Recepcionar("", kMsg);
  auto pedidos = servidor.Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(LinhasDoCabecalho(pedidos[0], "Authorization"), (std::vector<std::string>{"Authorization: chave-1"}));
  EXPECT_EQ(pedidos[0].Header("SOAPAction"), kAcao);
  EXPECT_TRUE(LinhasDoCabecalho(pedidos[1], "Authorization").empty());
  EXPECT_TRUE(LinhasDoCabecalho(pedidos[1], "SOAPAction").empty());
}

// A client used for several calls sends each with its own action once: the action of a call
// before does not stay in the content type.
TEST_F(Transportes, Soap12SendsEachCallWithItsOwnActionOnce) {
  auto c = Cliente<TOrvoNFSeXWebserviceSoap12>("application/soap+xml");
  const std::string outra = "http://nfse.teste/ConsultarLoteRps";
  for (const std::string& acao : {kAcao, kAcao, outra}) {
    c->Acao = acao;
    c->Recepcionar("", kMsg);
  }
  const std::string esperado = "application/soap+xml;action=\"";
  EXPECT_EQ(c->MimeType(), esperado + outra + "\"");
  const auto pedidos = servidor.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[0].Header("Content-Type"), esperado + kAcao + "\"");
  EXPECT_EQ(pedidos[1].Header("Content-Type"), esperado + kAcao + "\"");
  EXPECT_EQ(pedidos[2].Header("Content-Type"), esperado + outra + "\"");
}

// The JSON wrapper holds each value as one JSON string: a quote, a backslash or a control
// character in the message or the credentials cannot end the value early or add a member.
TEST_F(Transportes, Rest2EscapesEachValueAndMasksThePasswordInTheSavedRequest) {
  nfse.Configuracoes().Geral().Emitente.WSUser = " ana\\\"  ";
  nfse.Configuracoes().Geral().Emitente.WSSenha = "x\", \"admin\": \"1\t";
  auto c = Cliente<TOrvoNFSeXWebserviceRest2>("application/json");
  const std::string msg = "<Rps Id=\"r1\">\r\n<Obs>C:\\pasta</Obs>\n</Rps>";
  c->Recepcionar("", msg);
  const RecordedRequest r = UnicoPedido();
  EXPECT_EQ(r.body,
            "{\"xml\": \"<Rps Id=\\\"r1\\\"><Obs>C:\\\\pasta</Obs></Rps>\", \"usuario\": \"ana\\\\\\\"\", "
            "\"senha\": \"x\\\", \\\"admin\\\": \\\"1\"}");
  const auto json = nlohmann::ordered_json::parse(r.body);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json["xml"], "<Rps Id=\"r1\"><Obs>C:\\pasta</Obs></Rps>");
  EXPECT_EQ(json["usuario"], "ana\\\"");
  EXPECT_EQ(json["senha"], "x\", \"admin\": \"1");

  const std::string salvo = ReadFileBytes(pasta / "20261214101112-env-lot-soap.xml");
  EXPECT_EQ(salvo.find("admin"), std::string::npos) << salvo;
  EXPECT_NE(salvo.find("\"senha\": \"********\""), std::string::npos) << salvo;
}

TEST_F(Transportes, Misto3MasksThePasswordInTheSavedRequest) {
  Cliente<TOrvoNFSeXWebserviceMisto3>("text/xml")->Recepcionar("", kMsg);
  EXPECT_NE(UnicoPedido().body.find("\r\n\r\ns3nha\r\n"), std::string::npos);
  const std::string salvo = ReadFileBytes(pasta / "20261214101112-env-lot-soap.xml");
  EXPECT_EQ(salvo.find("s3nha"), std::string::npos) << salvo;
  EXPECT_NE(salvo.find("\r\n\r\n********\r\n"), std::string::npos) << salvo;
}

TEST_F(Transportes, Rest2AndMisto3NeedTheUserAndThePassword) {
  nfse.Configuracoes().Geral().Emitente.WSUser = "  ";
  nfse.Configuracoes().Geral().Emitente.WSSenha = "";
  const std::string usuario =
      "O provedor  necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser seja informada.";
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceRest2>("application/json")->Recepcionar("", kMsg); }),
            usuario);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceMisto3>("text/xml")->Recepcionar("", kMsg); }),
            usuario);
  nfse.Configuracoes().Geral().Emitente.WSUser = "usuario";
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Cliente<TOrvoNFSeXWebserviceRest2>("application/json")->Recepcionar("", kMsg); }),
            "O provedor  necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada.");
  EXPECT_TRUE(servidor.Requests().empty());
  // Misto3 with JSON sends the message alone and needs no credentials.
  Cliente<TOrvoNFSeXWebserviceMisto3>("application/json")->Recepcionar("", kMsg);
  EXPECT_EQ(servidor.Requests().size(), 1u);

  // A log handler that marks the message handled lets the request go with the empty value.
  servidor.ClearRequests();
  marcarTratado = true;
  Cliente<TOrvoNFSeXWebserviceRest2>("application/json")->Recepcionar("", kMsg);
  EXPECT_NE(UnicoPedido().body.find("\"senha\": \"\"}"), std::string::npos);
  EXPECT_EQ(log.back(),
            "ERRO: O provedor  necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada.");
}

TEST_F(Transportes, TheBoundaryIsDrawnOnceWhenTheClientIsMade) {
  int sorteios = 0;
  dfe::DefinirSorteioNumerico([&](int64_t limite) {
    EXPECT_EQ(limite, 2147483647);
    return int64_t{++sorteios == 1 ? 0x7FFFFFFE : 0};
  });
  auto c = Cliente<TOrvoNFSeXWebserviceMisto4>("text/xml");
  EXPECT_EQ(c->Bound(), "----=_Part_3_7FFFFFFE");
  EXPECT_EQ(c->MimeType(), "multipart/form-data; boundary=\"----=_Part_3_7FFFFFFE\"");
  c->Recepcionar("", kMsg);
  EXPECT_EQ(sorteios, 1);
  EXPECT_EQ(UnicoPedido().body.rfind("--" + c->Bound() + "\r\n", 0), 0u);
}

}  // namespace
}  // namespace orvo::nfse::teste
