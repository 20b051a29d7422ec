// PublicSoft against a PublicSoft city on the loopback service (plain TLS port): each operation on
// its own path under "/api/", the ABRASF message as the whole body ("application/xml"), checked
// against the city's schema and its signatures; the city code, the token and the production flag
// as headers, the token issued by the city's token route and demanded on every other route.
#include "nfse/providers/publicsoft/nfse_provider_publicsoft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "tests/support/servico_municipal_rotas.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace publicsoft {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using orvo::testing::CannedResponse;

const fs::path kEsquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "PublicSoft" / "nfse.xsd";
constexpr const char* kBase = "/publicsoft";
constexpr const char* kCodigoCidade = "4314902";
constexpr const char* kChaveAcesso = "chave-de-acesso-7";
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Whether the request carries the header line at all (an empty value counts).
bool TemCabecalho(const RecordedRequest& r, const std::string& nome) {
  for (const auto& linha : r.header_lines)
    if (linha.size() > nome.size() && linha[nome.size()] == ':' &&
        std::equal(nome.begin(), nome.end(), linha.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
      return true;
  return false;
}

std::string Caminho(const std::string& api) { return std::string(kBase) + "/api/" + api; }

// The body of a request posted to the path, in order.
std::vector<std::string> Corpos(const PrefeituraDeTeste& cidade, const std::string& caminho) {
  std::vector<std::string> r;
  for (const auto& p : cidade.Servico.Requests())
    if (p.Path() == caminho) r.push_back(p.body);
  return r;
}

// One PublicSoft city: every operation of the table at the same base address (the provider appends
// the operation's path), the shop's component in the environment asked.
struct CidadePublicSoft {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  orvo::testing::RotasDaPrefeitura rotas{cidade.Servico.server()};
  TOrvoNFSeX nfse;
  const bool producao;
  const RespostasAbrasf2 respostas{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};

  explicit CidadePublicSoft(bool emProducao = false, bool comUrl = true) : producao(emProducao) {
    TabelaMunicipal t;
    t.provedor = "PublicSoft";
    t.versao = "2.03";
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "ConsultarLote", "ConsultarNFSeRps",
                              "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
                              "CancelarNFSe", "SubstituirNFSe", "GerarToken"}) {
      if (!comUrl) continue;
      (producao ? t.producao : t.homologacao)[chave] = cidade.UrlSemCertificado(kBase);
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t,
                               producao ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao);
    auto& e = nfse.Configuracoes().Geral().Emitente;
    e.WSUser = "loja";
    e.WSSenha = kCodigoCidade;
    e.WSChaveAcesso = kChaveAcesso;
    // A registration holding a markup character: it must reach the city escaped.
    e.InscMun = "123&45";
    rotas.Token(Caminho("gerar-token"), [this](const RecordedRequest& r) {
      std::string motivo = CabecalhosDaCidade(r);
      if (motivo.empty() && r.Header("token") != kChaveAcesso) motivo = "token \"" + r.Header("token") + "\" is not the access key";
      return motivo;
    }, orvo::testing::RotasDaPrefeitura::FormaDoToken::Xml, "Mensagem");
  }

  // What the city demands of every request: POST of "application/xml", its code, and the
  // production flag exactly in production.
  std::string CabecalhosDaCidade(const RecordedRequest& r) const {
    if (r.method != "POST") return "method " + r.method;
    if (r.Header("Content-Type").rfind("application/xml", 0) != 0) return "content type " + r.Header("Content-Type");
    if (r.Header("codigoCidade") != kCodigoCidade) return "city code \"" + r.Header("codigoCidade") + "\"";
    const std::string flag = r.Header("producao");
    if (producao && flag != "true") return "production without \"producao: true\"";
    if (!producao && TemCabecalho(r, "producao")) return "\"producao\" in homologation";
    return "";
  }

  // The operation at "/api/<api>": the headers, the latest token, the signatures of a signed
  // message on the bytes received, then the message (the whole body, the XML declaration allowed)
  // against the city's schema. A unit request comes without the namespace on its root: the city
  // reads it in its namespace. The city takes the declaration's "Id" element, which its published
  // schema does not list: it is taken out of the copy checked against the schema.
  void Oferecer(const std::string& api, std::vector<PrefeituraDeTeste::Resposta> lista, bool assinada = false,
                bool raizSemNameSpace = false) {
    OperacaoPropria op;
    op.caminho = Caminho(api);
    op.desempacotar = [raizSemNameSpace](const RecordedRequest& r, std::string& motivo) {
      std::string msg = foundation::TirarPrologoXml(r.body);
      if (msg.empty()) motivo = "empty body";
      return raizSemNameSpace ? ComDeclaracaoPadraoNaRaiz(msg, kNsAbrasf2) : msg;
    };
    op.conferencias = {[this](const RecordedRequest& r) { return CabecalhosDaCidade(r); },
                       [this](const RecordedRequest& r) -> std::string {
                         const auto emitidos = rotas.Tokens();
                         if (emitidos.empty()) return "no token issued";
                         if (r.Header("token") != emitidos.back()) return "token \"" + r.Header("token") + "\" is not the latest";
                         return "";
                       }};
    if (assinada)
      op.conferencias.push_back([](const RecordedRequest& r) {
        return orvo::testing::ConferirAssinaturas(foundation::TirarPrologoXml(r.body));
      });
    op.esquema = kEsquema;
    op.contentType = "application/xml; charset=utf-8";
    cidade.OferecerProprio(op, std::move(lista));
  }

  const TNFSeGerarTokenResponse& Token() {
    nfse.GerarToken();
    return nfse.WebService().GerarToken();
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.CodigoNBS.clear();
    // A service and a taker at home: no country code.
    n.Servico.CodigoPais = 0;
    n.Tomador.Endereco.CodigoPais = 0;
    n.Intermediario = decltype(n.Intermediario){};
    n.Tomador.RazaoSocial = "Joao & Filhos Ltda";
    return n;
  }
  std::vector<std::string> Achados() const {
    auto a = cidade.Findings();
    for (const auto& r : rotas.Findings()) a.push_back(r);
    return a;
  }
};

TEST(PublicSoftNoGerenciador, EveryVersionGivesThePublicSoftClass) {
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProviderPublicSoft203>(TnfseProvedor::proPublicSoft);
  TOrvoNFSeX nfse;
  nfse.SetProvedor(TnfseProvedor::proPublicSoft, TVersaoNFSe::ve203);
  const auto& g = nfse.Provider()->ConfigGeral();
  EXPECT_TRUE(g.Autenticacao.RequerLogin);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAcesso);
  EXPECT_TRUE(g.ServicosDisponibilizados.GerarToken);
}

// Each emission mode to its own path, the whole message as the body: the asynchronous batch after
// the XML declaration, the synchronous batch and the unit request without; a batch's "LoteRps"
// with only its version, the root's namespace after one blank; the unit root without a namespace;
// every RPS and the batch signed over the UTF-8 bytes sent (an accented taker verifies).
TEST(PublicSoftNaPrefeitura, EachEmissionModeGoesToItsPath) {
  const struct {
    const char* nome;
    TmodoEnvio modo;
    const char* api;
    bool comDeclaracao;
    const char* inicio;
  } casos[] = {
      {"asynchronous batch", TmodoEnvio::meLoteAssincrono, "enviar-lote-rps-envio", true,
       "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps versao=\"2.00\"><NumeroLote>"},
      {"synchronous batch", TmodoEnvio::meLoteSincrono, "enviar-lote-rps-sincrono-envio", false,
       "<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps versao=\"2.00\"><NumeroLote>"},
      {"unit", TmodoEnvio::meUnitario, "gerar-nfse-envio", false, "<GerarNfseEnvio><Rps>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadePublicSoft s;
    ASSERT_TRUE(s.Token().Sucesso);
    const bool unitario = c.modo == TmodoEnvio::meUnitario;
    const std::string resposta = c.modo == TmodoEnvio::meLoteAssincrono
                                     ? s.respostas.Recibo("7", "P-1")
                                     : s.respostas.ListaNfse(unitario ? "GerarNfseResposta" : "EnviarLoteRpsSincronoResposta",
                                                             {"42"}, 900, "11222333000181");
    s.Oferecer(c.api, {[resposta](const std::string&) { return resposta; }}, true, unitario);
    s.NovaNota("42");
    s.nfse.Emitir("7", c.modo, false);
    const TNFSeEmiteResponse& r = s.nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(s.Achados(), std::vector<std::string>{});
    if (c.modo == TmodoEnvio::meLoteAssincrono) {
      EXPECT_EQ(r.Protocolo, "P-1");
    } else {
      EXPECT_EQ(r.NumeroNota, "900");
    }
    const auto corpos = Corpos(s.cidade, Caminho(c.api));
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].rfind(kDeclaracao, 0) == 0, c.comDeclaracao) << corpos[0];
    const std::string mensagem = c.comDeclaracao ? corpos[0].substr(std::string(kDeclaracao).size()) : corpos[0];
    EXPECT_EQ(mensagem.rfind(c.inicio, 0), 0u) << mensagem;
    EXPECT_NE(mensagem.find("<RazaoSocial>Joao &amp; Filhos Ltda</RazaoSocial>"), std::string::npos) << mensagem;
    EXPECT_EQ(mensagem.find("<InscricaoMunicipal>123&amp;45</InscricaoMunicipal>") != std::string::npos, !unitario)
        << mensagem;
  }
}

// The service's country as the shop's form gives it (Brazil, 1058) reaches the city in the five
// digits PublicSoft's published schema takes, and the city's schema check accepts the batch.
TEST(PublicSoftNaPrefeitura, TheCountryCodeGoesInFiveDigits) {
  CidadePublicSoft s;
  ASSERT_TRUE(s.Token().Sucesso);
  s.Oferecer("enviar-lote-rps-envio", {[&](const std::string&) { return s.respostas.Recibo("7", "P-1"); }}, true);
  s.NovaNota("42").Servico.CodigoPais = 1058;
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.Achados(), std::vector<std::string>{});
  const auto corpos = Corpos(s.cidade, Caminho("enviar-lote-rps-envio"));
  ASSERT_EQ(corpos.size(), 1u);
  EXPECT_NE(corpos[0].find("<CodigoPais>01058</CodigoPais>"), std::string::npos) << corpos[0];
}

// An intermediary goes as PublicSoft's published schema takes it, its identification and name
// without a municipality, and the city's schema check accepts the batch.
TEST(PublicSoftNaPrefeitura, AnIntermediaryGoesAsItsSchemaTakesIt) {
  CidadePublicSoft s;
  ASSERT_TRUE(s.Token().Sucesso);
  s.Oferecer("enviar-lote-rps-envio", {[&](const std::string&) { return s.respostas.Recibo("7", "P-1"); }}, true);
  TNFSe& n = s.NovaNota("42");
  n.Intermediario.Identificacao.CpfCnpj = "11444777000161";
  n.Intermediario.RazaoSocial = "Intermediaria Ltda";
  n.Intermediario.Identificacao.InscricaoMunicipal = "998877";
  n.Intermediario.CodigoMunicipio = "2200103";
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(s.Achados(), std::vector<std::string>{});
  const auto corpos = Corpos(s.cidade, Caminho("enviar-lote-rps-envio"));
  ASSERT_EQ(corpos.size(), 1u);
  EXPECT_NE(corpos[0].find("<RazaoSocial>Intermediaria Ltda</RazaoSocial></Intermediario>"), std::string::npos)
      << corpos[0];
}

// The headers by environment: the city code, the token, "producao: true" only in production (the
// city refuses the flag in homologation and its absence in production).
TEST(PublicSoftNaPrefeitura, TheProductionFlagOnlyInProduction) {
  for (const bool producao : {false, true}) {
    SCOPED_TRACE(producao ? "production" : "homologation");
    CidadePublicSoft s(producao);
    ASSERT_TRUE(s.Token().Sucesso);
    s.Oferecer("enviar-lote-rps-envio", {[&](const std::string&) { return s.respostas.Recibo("7", "P-1"); }}, true);
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(s.Achados(), std::vector<std::string>{});
    const auto pedidos = s.cidade.Servico.Requests();
    ASSERT_GE(pedidos.size(), 2u);
    for (const auto& p : pedidos) {
      EXPECT_EQ(p.Header("codigoCidade"), kCodigoCidade);
      EXPECT_EQ(TemCabecalho(p, "producao"), producao);
      if (producao) {
        EXPECT_EQ(p.Header("producao"), "true");
      }
    }
    // In the order the city reads them.
    std::vector<std::string> nomes;
    for (const auto& linha : pedidos.back().header_lines) {
      const std::string nome = linha.substr(0, linha.find(':'));
      if (nome == "codigoCidade" || nome == "token" || nome == "producao") nomes.push_back(nome);
    }
    const std::vector<std::string> esperados =
        producao ? std::vector<std::string>{"codigoCidade", "token", "producao"}
                 : std::vector<std::string>{"codigoCidade", "token"};
    EXPECT_EQ(nomes, esperados);
  }
}

// The token call sends the access key; the next operation the token returned; a batch query after
// it goes to its own path, never to the token's.
TEST(PublicSoftNaPrefeitura, TheTokenObtainedGoesOnTheNextCalls) {
  CidadePublicSoft s;
  const TNFSeGerarTokenResponse& t = s.Token();
  EXPECT_EQ(ErrosDaResposta(t), Mensagens{});
  ASSERT_EQ(s.rotas.Tokens().size(), 1u);
  EXPECT_EQ(t.Token, s.rotas.Tokens()[0]);
  const auto tokenPedidos = Corpos(s.cidade, Caminho("gerar-token"));
  ASSERT_EQ(tokenPedidos.size(), 1u);
  EXPECT_EQ(tokenPedidos[0], "");

  s.Oferecer("consultar-lote-rps-envio", {[&](const std::string&) {
               return s.respostas.ListaNfse("ConsultarLoteRpsResposta", {"42"}, 900, "11222333000181");
             }});
  s.nfse.ConsultarLoteRps("P-1", "7");
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaLoteRps()), Mensagens{});
  EXPECT_EQ(s.Achados(), std::vector<std::string>{});
  ASSERT_EQ(Corpos(s.cidade, Caminho("consultar-lote-rps-envio")).size(), 1u);
  EXPECT_EQ(Corpos(s.cidade, Caminho("gerar-token")).size(), 1u);
}

// Each query, the cancellation and the substitution on its own path; the range query is not
// offered: refused before anything is sent.
TEST(PublicSoftNaPrefeitura, QueriesAndCancellationOnTheirPaths) {
  CidadePublicSoft s;
  ASSERT_TRUE(s.Token().Sucesso);
  s.Oferecer("consultar-nfse-rps-envio", {[&](const std::string&) {
               return s.respostas.Raiz("ConsultarNfseRpsResposta", s.respostas.CompNfse("900", "42", "11222333000181"));
             }});
  s.nfse.ConsultarNFSePorRps("42", "B", "1");
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  EXPECT_EQ(s.nfse.WebService().ConsultaNFSeporRps().NumeroNota, "900");

  s.Oferecer("cancelar-nfse-envio", {[&](const std::string& m) {
               const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
               return s.respostas.Cancelamento(m.substr(a, b + 9 - a), "2026-12-14T11:00:00");
             }},
             true);
  TInfCancelamento inf;
  inf.NumeroNFSe = "900";
  inf.CodCancelamento = "1";
  inf.MotCancelamento = "Erro <de> digitação";
  s.nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(s.Achados(), std::vector<std::string>{});

  const size_t antes = s.cidade.Servico.Requests().size();
  s.nfse.ConsultarNFSePorFaixa("1", "2");
  EXPECT_FALSE(s.nfse.WebService().ConsultaNFSe().Sucesso);
  EXPECT_EQ(s.cidade.Servico.Requests().size(), antes);
}

// Replies: text without tags is one message with an empty code; the token is the first "Mensagem"
// of a reply that gives no code (a message with its code is a refusal, then the messages are read)
// unless it is empty (no token is an error, never an empty token).
TEST(PublicSoftNaPrefeitura, TokenReplies) {
  const auto lista = [](const std::string& codigo, const std::string& texto) {
    return "<GerarTokenResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>" +
           texto + "</Mensagem></MensagemRetorno></ListaMensagemRetorno></GerarTokenResposta>";
  };
  const struct {
    const char* nome;
    std::string corpo;
    std::string token;
    Mensagens erros;
  } casos[] = {
      {"a token", lista("", "eyJhbGciOi.abc"), "eyJhbGciOi.abc", {}},
      // The token is told by the reply's structure (a message without a code), whatever its letters.
      {"a token holding the letters of an error", lista("", "eyJerroR.xYz"), "eyJerroR.xYz", {}},
      {"an error in the message", lista("E1", "Erro: chave inválida"), "", {{"E1", "Erro: chave inválida"}}},
      {"an error in capitals as plain text", "ERRO AO GERAR TOKEN", "", {{"", "ERRO AO GERAR TOKEN"}}},
      {"an empty message", lista("", ""), "", {{"X213", "Não foi retornado nenhum Token."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    CidadePublicSoft s;
    const std::string corpo = c.corpo;
    s.cidade.ResponderCru(Caminho("gerar-token"), orvo::testing::RespostaCrua("application/xml", corpo));
    const TNFSeGerarTokenResponse& r = s.Token();
    EXPECT_EQ(r.Token, c.token);
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// A gateway's text on an operation reaches the caller as the city's message, with an empty code.
TEST(PublicSoftNaPrefeitura, PlainTextIsOneMessage) {
  CidadePublicSoft s;
  ASSERT_TRUE(s.Token().Sucesso);
  s.cidade.ResponderCru(Caminho("enviar-lote-rps-envio"),
                        orvo::testing::RespostaCrua("text/plain", "Bad Gateway & proxy", 200));
  s.NovaNota("42");
  s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), (Mensagens{{"", "Bad Gateway & proxy"}}));
}

// Without the address of the environment: its text, nothing sent.
TEST(PublicSoftNaPrefeitura, WithoutTheAddressNothingIsSent) {
  for (const bool producao : {false, true}) {
    CidadePublicSoft s(producao, false);
    const TNFSeGerarTokenResponse& r = s.Token();
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_NE(r.Erros.Items(0)->Descricao.find(producao ? "URL de Produção" : "URL de Homologação"), std::string::npos)
        << r.Erros.Items(0)->Descricao;
    EXPECT_TRUE(s.cidade.NadaRecebido());
  }
}

}  // namespace publicsoft
}  // namespace
}  // namespace orvo::nfse::teste
