// The eISS writer and provider against an eISS city on the loopback service (plain TLS): the token
// and the Base64 batch as the city reads them, the header lines of each call, the token replies,
// the send replies, the batch checks that send nothing, and the missing address.
#include "nfse/providers/eiss/nfse_provider_eiss.h"

#include <gtest/gtest.h>

#include "foundation/util_bytes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/bauhaus/nfse_bauhaus_test_support.h"
#include "nfse/providers/eiss/cidade_eiss_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace eiss {

using Cidade = CidadeeISSDeTeste;
using json = nlohmann::ordered_json;
using Mensagens = std::vector<std::pair<std::string, std::string>>;
using orvo::testing::LinhaDeCabecalho;

class eISSNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::function<void(TabelaMunicipal&)>& ATabela = {}) {
    TabelaMunicipal t = cidade.Tabela();
    if (ATabela) ATabela(t);
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                                std::stoi(Cidade::kCodigoMunicipio), "4455", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = Cidade::kChaveAcesso;
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaBauhaus(n, rps);
    n.Prestador.Endereco.CodigoMunicipio = Cidade::kCodigoMunicipio;
    n.Tomador.Endereco.CodigoMunicipio = Cidade::kCodigoMunicipio;
    n.Tomador.RazaoSocial = "João Araújo";
    n.Servico.Tributacao = TTributacao::ttTributavel;
    return n;
  }
  const TNFSeEmiteResponse& Emitir(const std::vector<std::string>& rps, const std::string& lote = "5") {
    nfse.NotasFiscais().Clear();
    for (const std::string& r : rps) NovaNota(r);
    nfse.Emitir(lote, TmodoEnvio::meAutomatico, false);
    return nfse.WebService().Emite();
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

TEST_F(eISSNaPrefeitura, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProvidereISS*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  const TConfigGeral& g = p->ConfigGeral();
  ConferirConfiguracaoJsonRest(g);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  EXPECT_FALSE(g.ConsultaLote);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono && g.ServicosDisponibilizados.GerarToken);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarUnitario || g.ServicosDisponibilizados.ConsultarLote);
  EXPECT_FALSE(p->ConfigSchemas().Validar);
}

// The token call (its body parsed by the city, the key's quote and backslash whole, none of the
// send's header lines), then a batch of two notes with the token as bearer: the body decodes to
// {"Notas":[{…},{…}]} without a trailing comma or line breaks, accents gone.
TEST_F(eISSNaPrefeitura, TheTokenThenABatchOfTwoNotes) {
  Preparar();
  nfse.GerarToken();
  const auto& t = nfse.WebService().GerarToken();
  EXPECT_EQ(ErrosDaResposta(t), Mensagens{});
  EXPECT_TRUE(t.Sucesso);
  EXPECT_EQ(t.Token, "tk-1");
  auto pedidos = cidade.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].target, std::string(Cidade::kBase) + "/Api/Integracao/Token");
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(LinhaDeCabecalho(pedidos[0], "Authorization"), std::nullopt);
  EXPECT_NE(LinhaDeCabecalho(pedidos[0], "Connection"), std::optional<std::string>("Connection: keep-alive"));
  EXPECT_EQ(LinhaDeCabecalho(pedidos[0], "Accept"), std::nullopt);
  const json corpo = json::parse(rtl::Cp1252ToUtf8(pedidos[0].body));
  EXPECT_EQ(corpo, (json{{"AccessKey", Cidade::kChaveAcesso}, {"Documento", Cidade::kCNPJ},
                         {"CodigoCidade", Cidade::kCodigoMunicipio}}));

  const auto& r = Emitir({"31", "32"});
  EXPECT_EQ(cidade.Recusas(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  pedidos = cidade.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  const auto& envio = pedidos[1];
  EXPECT_EQ(envio.target, std::string(Cidade::kBase) + "/Api/Importacao/NotaFiscal/Prestador");
  EXPECT_EQ(LinhaDeCabecalho(envio, "Authorization"), std::optional<std::string>("Authorization: Bearer tk-1"));
  EXPECT_EQ(LinhaDeCabecalho(envio, "Connection"), std::optional<std::string>("Connection: keep-alive"));
  EXPECT_EQ(LinhaDeCabecalho(envio, "Accept"), std::optional<std::string>("Accept: */*"));
  const std::string texto = rtl::Cp1252ToUtf8(foundation::DecodeBase64(envio.body));
  EXPECT_EQ(texto.rfind("{\"Notas\":[{\"NotaFiscal\":{", 0), 0u) << texto;
  EXPECT_EQ(texto.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(texto.find(",]"), std::string::npos);
  EXPECT_EQ(texto.find("João"), std::string::npos);
  const auto importadas = cidade.Importadas();
  ASSERT_EQ(importadas.size(), 2u);
  const json& nota = importadas[0]["NotaFiscal"];
  EXPECT_EQ(nota["Correlacao"], "31");
  EXPECT_EQ(importadas[1]["NotaFiscal"]["Correlacao"], "32");
  EXPECT_EQ(nota["ForaDoMunicipio"], false);
  EXPECT_EQ(nota["Tomador"]["Nome"], "Joao Araujo");
  EXPECT_EQ(nota["Tomador"]["Documento"], (json{{"Tipo", "2"}, {"Valor", "12345678000195"}}));
  EXPECT_EQ(nota["Tributacao"], "T");
  EXPECT_EQ(nota["MesPrestacao"], 12);
  EXPECT_EQ(nota["AnoPrestacao"], 2026);
  EXPECT_EQ(nota["Vencimento"], "14/12/2026");
  EXPECT_EQ(nota["CodigoIbgeMunicipioPrestacao"], 3541406);
  EXPECT_EQ(nota["PercentualIbpt"], 0);
  EXPECT_EQ(nota["Itens"], (json::array({{{"Quantidade", 1}, {"ValorUnitario", 1500}, {"Descricao", "Suporte tecnico"}}})));

  // The same notes again: the city's refusal is the send's failure.
  const auto& r2 = Emitir({"31"});
  EXPECT_FALSE(r2.Sucesso);
  EXPECT_EQ(ErrosDaResposta(r2), (Mensagens{{"X999", "Nota 31 já importada."}}));
}

// A taker elsewhere is outside the municipality; a send with a stale token is refused by the city.
TEST_F(eISSNaPrefeitura, OutsideTheMunicipalityAndAStaleToken) {
  Preparar();
  nfse.GerarToken();
  nfse.GerarToken();
  ASSERT_EQ(cidade.Tokens().size(), 2u);
  nfse.NotasFiscais().Clear();
  NovaNota("40").Tomador.Endereco.CodigoMunicipio = "3550308";
  nfse.Emitir("5", TmodoEnvio::meAutomatico, false);
  ASSERT_TRUE(nfse.WebService().Emite().Sucesso) << ErrosDaResposta(nfse.WebService().Emite()).size();
  EXPECT_EQ(cidade.Importadas().at(0)["NotaFiscal"]["ForaDoMunicipio"], true);

  nfse.WebService().GerarToken().Token = "tk-1";
  const auto& r = Emitir({"41"});
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(ErrosDaResposta(r), (Mensagens{{"X999", "Token inválido ou expirado."}}));
}

// The token replies, each served in place of the city.
TEST_F(eISSNaPrefeitura, TheTokenReplies) {
  constexpr const char* kQuebrado = "/eiss-quebrado";
  Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Prefeitura().UrlSemCertificado(kQuebrado); });
  const struct {
    const char* caso;
    std::string corpo;
    Mensagens erros;
    std::string token;
  } casos[] = {
      {"plain text is the token", "abc.def", {}, "abc.def"},
      {"a JSON message is an error", R"({"message":"Chave inválida"})", {{"X999", "Chave inválida"}}, ""},
      {"a reply of line breaks only gives no token", "\r\n", {{"X213", "Não foi retornado nenhum Token."}}, ""},
      {"a broken JSON object", R"({"message":)", {}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cidade.Prefeitura().ResponderCru(std::string(kQuebrado) + "/Api/Integracao/Token",
                                     orvo::testing::RespostaCrua("text/plain", c.corpo));
    nfse.GerarToken();
    const auto& t = nfse.WebService().GerarToken();
    EXPECT_EQ(t.Token, c.token);
    EXPECT_EQ(t.Sucesso, c.token.empty() ? false : true);
    if (!c.erros.empty()) {
      EXPECT_EQ(ErrosDaResposta(t), c.erros);
    } else if (c.token.empty()) {
      ASSERT_EQ(t.Erros.Count(), 1);
      EXPECT_EQ(t.Erros.Items(0)->Descricao.rfind("Erro de Conexão: ", 0), 0u);
    }
  }
  // An empty reply is an error too, never an empty token taken as success.
  cidade.Prefeitura().ResponderCru(std::string(kQuebrado) + "/Api/Integracao/Token",
                                   orvo::testing::RespostaCrua("text/plain", ""));
  nfse.GerarToken();
  EXPECT_FALSE(nfse.WebService().GerarToken().Sucesso);
  EXPECT_EQ(nfse.WebService().GerarToken().Token, "");
  EXPECT_EQ(nfse.WebService().GerarToken().Erros.Count(), 1);
}

// The send replies, each served in place of the city; a send before any token goes with "Bearer "
// and nothing after it.
TEST_F(eISSNaPrefeitura, TheSendReplies) {
  constexpr const char* kQuebrado = "/eiss-quebrado";
  Preparar([&](TabelaMunicipal& t) { t.homologacao["Recepcionar"] = cidade.Prefeitura().UrlSemCertificado(kQuebrado); });
  const std::string caminho = std::string(kQuebrado) + "/Api/Importacao/NotaFiscal/Prestador";
  const std::string html = "<html><body>Erro 500</body></html>";
  const struct {
    const char* caso;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"{} is success", "{}", {}},
      {"a JSON message", R"({"message":"Lote inválido"})", {{"X999", "Lote inválido"}}},
      {"an error page is a failure", html,
       {{"X999", "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor "
                 "(HTTP 200, Content-Type: application/json): \"Erro 500\""}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cidade.Prefeitura().ResponderCru(caminho, orvo::testing::RespostaCrua("application/json", c.corpo));
    const auto& r = Emitir({"31"});
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
  const auto pedidos = cidade.Pedidos();
  ASSERT_FALSE(pedidos.empty());
  EXPECT_EQ(LinhaDeCabecalho(pedidos[0], "Authorization").value_or("").rfind("Authorization: Bearer", 0), 0u);
  EXPECT_EQ(orvo::rtl::Trim(LinhaDeCabecalho(pedidos[0], "Authorization").value_or("")), "Authorization: Bearer");
}

// The base batch checks refuse before anything is sent.
TEST_F(eISSNaPrefeitura, TheBatchChecksSendNothing) {
  Preparar();
  std::vector<std::string> muitas;
  for (int i = 1; i <= 51; ++i) muitas.push_back(std::to_string(i));
  const auto& r = Emitir(muitas);
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X003");
  const auto& semLote = Emitir({"31"}, "");
  EXPECT_EQ(semLote.Erros.Items(0)->Codigo, "X111");
  nfse.NotasFiscais().Clear();
  nfse.Emitir("5", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(nfse.WebService().Emite().Erros.Items(0)->Codigo, "X002");
  EXPECT_TRUE(cidade.Pedidos().empty());
}

// Without the addresses in homologation: the URL text for the token and the send, nothing sent.
TEST_F(eISSNaPrefeitura, WithoutTheAddressNothingIsSent) {
  Preparar([](TabelaMunicipal& t) { t.homologacao.clear(); });
  nfse.GerarToken();
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().GerarToken()),
            (Mensagens{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
  EXPECT_EQ(ErrosDaResposta(Emitir({"31"})), (Mensagens{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
  EXPECT_TRUE(cidade.Pedidos().empty());
}

}  // namespace eiss
}  // namespace
}  // namespace orvo::nfse::teste
