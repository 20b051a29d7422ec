// ModernizacaoPublica's own REST interface through the component, against a stand-in on the plain
// TLS port (no client certificate): the DPS posted as plain XML on one line to the bare operation
// address, checked against the national schema and its signature, with Basic credentials; the
// replies the service gives (its JSON, its refusals, a gateway's plain text, a PDF).
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "foundation/util_strings.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse::teste {
namespace {
namespace modernizacaopublica_api {

using orvo::testing::TempDir;

constexpr const char* kCaminhoEmissao = "/modernizacao/nfse/emitir";

class ProvedorModernizacaoPublicaApi : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[ModernizacaoPublica]\r\nVersao=1.01\r\nParams=APIPropria:\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=ModernizacaoPublica\r\nHomRecepcionar="
        << nacional.Servidor.Url(LoopbackPort::Https, kCaminhoEmissao) << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    auto& e = nfse.Configuracoes().Geral().Emitente;
    e.WSUser = "loja.ç";
    e.WSSenha = "s3nha:1";
    nacional.Servidor.Route(kCaminhoEmissao, [this](const RecordedRequest& p) {
      std::lock_guard<std::mutex> t(trava);
      veredito = nacional.Conferir(p.body, "DPS_v1.01.xsd", "infDPS");
      CannedResponse r = respostas.empty() ? RespostaJson("{}") : respostas.front();
      if (!respostas.empty()) respostas.pop_front();
      return r;
    });
  }
  void Responder(CannedResponse r) {
    std::lock_guard<std::mutex> t(trava);
    respostas.push_back(std::move(r));
  }
  const TNFSeEmiteResponse& Emitir() {
    PreencherNota(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    return nfse.WebService().Emite();
  }
  static std::string Itens(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  std::mutex trava;
  std::deque<CannedResponse> respostas;
  std::string veredito = "nada recebido";
};

TEST_F(ProvedorModernizacaoPublicaApi, TheOwnApiFlagChoosesTheOwnApiClass) {
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderModernizacaoPublicaAPIPropria*>(nfse.Provider().get()), nullptr);
  EXPECT_TRUE(nfse.Provider()->ConfigGeral().Autenticacao.RequerLogin);
}

// The signed DPS alone, on one line, posted to the operation's address with nothing appended, as
// JSON MIME, with the user and password as Basic credentials over their Windows-1252 bytes.
TEST_F(ProvedorModernizacaoPublicaApi, TheDpsGoesPlainToTheBareAddressWithBasicCredentials) {
  Responder(RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\","
                         "\"chave_acesso\":\"35503081211222333000181000000000007726120000000012\"}"));
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_EQ(Itens(r.Erros), "");
  EXPECT_EQ(veredito, "");
  const auto pedidos = nacional.Servidor.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, kCaminhoEmissao);
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u) << pedidos[0].Header("Content-Type");
  EXPECT_EQ(pedidos[0].body.find('\n'), std::string::npos);
  EXPECT_NE(pedidos[0].body.find("<DPS"), std::string::npos) << pedidos[0].body;
  const std::string autorizacao = pedidos[0].Header("Authorization");
  ASSERT_EQ(autorizacao.rfind("Basic ", 0), 0u) << autorizacao;
  EXPECT_EQ(foundation::DecodeBase64(autorizacao.substr(6)), rtl::Utf8ToCp1252("loja.ç:s3nha:1"));
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Link, "35503081211222333000181000000000007726120000000012");
  EXPECT_EQ(r.CodigoVerificacao, r.Link);
}

// The replies of the emission as the service gives them.
TEST_F(ProvedorModernizacaoPublicaApi, EmissionRepliesAsTheServiceGivesThem) {
  CannedResponse texto;
  texto.headers = {"Content-Type: text/plain"};
  texto.body = "Bad Gateway";
  const struct {
    const char* caso;
    CannedResponse resposta;
    const char* erros;
    const char* alertas;
    const char* link;
  } casos[] = {
      {"a gateway's plain text", texto, "E9999 Bad Gateway\n", "", ""},
      {"a refusal", RespostaJson("{\"sucesso\":\"false\",\"mensagem\":\"CNPJ inválido\"}"), "E9999 CNPJ inválido\n",
       "", ""},
      {"the key under its second name", RespostaJson("{\"chave_acesso\":\"\",\"chaveAcesso\":\"K2\"}"), "", "", "K2"},
      {"error and alert lists of either form",
       RespostaJson("{\"Erros\":[{\"Codigo\":\"E1\",\"Descricao\":\"Um\"}],\"erro\":{\"codigo\":\"E2\","
                    "\"descricao\":\"Dois\"},\"alertas\":{\"codigo\":\"A1\",\"descricao\":\"Aviso\"}}"),
       "E1 Um\nE2 Dois\n", "A1 Aviso\n", ""},
      {"an error given as a text", RespostaJson("{\"erro\":\"E77\",\"mensagem\":\"Servico indisponivel\"}"),
       "E77 Servico indisponivel\n", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Responder(c.resposta);
    const TNFSeEmiteResponse& r = Emitir();
    EXPECT_EQ(Itens(r.Erros), c.erros);
    EXPECT_EQ(Itens(r.Alertas).rfind(c.alertas, 0), 0u) << Itens(r.Alertas);
    EXPECT_EQ(*c.alertas == '\0', r.Alertas.Count() == 0);
    EXPECT_EQ(r.Sucesso, *c.erros == '\0');
    EXPECT_EQ(r.Link, c.link);
    EXPECT_TRUE(nfse.NotasFiscais().Items(0)->XmlNfse().empty());
  }
  // A note that came and does not read (no XML, a processing time that is no date) is no note
  // issued: a failure with why, nothing stored.
  const struct {
    const char* caso;
    std::string corpo;
  } ilegiveis[] = {
      {"an xml member that does not parse", "{\"chaveAcesso\":\"K3\",\"xml\":\"&lt;NFSe&gt;&lt;inf\"}"},
      {"a note whose processing time is no date",
       "{\"chaveAcesso\":\"K3\",\"xml\":\"<NFSe><infNFSe Id=\\\"NFSK3\\\"><nNFSe>9</nNFSe><dhProc>ontem</dhProc>"
       "</infNFSe></NFSe>\"}"},
  };
  for (const auto& c : ilegiveis) {
    SCOPED_TRACE(c.caso);
    nfse.NotasFiscais().Clear();
    Responder(RespostaJson(c.corpo));
    const TNFSeEmiteResponse& r = Emitir();
    EXPECT_EQ(Itens(r.Erros).rfind("X203 Não foi retornado nenhuma NFSe. O XML retornado não pôde ser lido: ", 0), 0u)
        << Itens(r.Erros);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_TRUE(nfse.NotasFiscais().Items(0)->XmlNfse().empty());
  }
  nfse.NotasFiscais().Clear();
  Responder(RespostaJson("{\"dataHoraProcessamento\":\"14/12\",\"chaveAcesso\":\"K4\"}"));
  EXPECT_EQ(Itens(Emitir().Erros),
            "X999 Resposta do serviço ilegível: Campo dataHoraProcessamento com conteúdo inválido: \"14/12\"\n");
}

// The reply clean-up: a PDF untouched, a refusal taken for its message, anything not JSON made the
// national error object.
TEST_F(ProvedorModernizacaoPublicaApi, RepliesAreCleanedBeforeReading) {
  struct Cliente : TOrvoNFSeXWebserviceModernizacaoPublicaAPIPropria {
    using TOrvoNFSeXWebserviceModernizacaoPublicaAPIPropria::TOrvoNFSeXWebserviceModernizacaoPublicaAPIPropria;
    using TOrvoNFSeXWebserviceModernizacaoPublicaAPIPropria::TratarXmlRetornado;
  };
  Cliente cliente(nfse, TMetodo::tmObterDANFSE, "https://127.0.0.1/x", "GET", "application/json");
  const std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\nstream\x01\x02";
  EXPECT_EQ(cliente.TratarXmlRetornado(pdf), pdf);
  const std::string json = "{\"chaveAcesso\":\"K\"}";
  EXPECT_EQ(cliente.TratarXmlRetornado(json), json);
  for (const std::string& resposta :
       {std::string("Bad Gateway"), std::string("{\"sucesso\":\"false\",\"mensagem\":\"Bad Gateway\"}")}) {
    SCOPED_TRACE(resposta);
    const std::string limpa = cliente.TratarXmlRetornado(resposta);
    EXPECT_NE(limpa.find("\"codigo\":\"E9999\""), std::string::npos) << limpa;
    EXPECT_NE(limpa.find("\"descricao\":\"Bad Gateway\""), std::string::npos) << limpa;
  }
}

}  // namespace modernizacaopublica_api
}  // namespace
}  // namespace orvo::nfse::teste
