// ISSDigital's own DPS interface against an ISSDigital city on the loopback service (the plain TLS
// port): the DPS in CDATA checked against the national schema and its signature verified, the
// checks that send nothing, the status query as the city reads it (escaped, one line, signed), the
// event as a JSON body parsed by an independent parser, and the replies with lower-case messages.
#include "nfse/providers/issdigital/nfse_provider_issdigital_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/util_strings.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issdigital_api {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChave = "35503081211222333000181000000000007726120000000012";

// A city on ISSDigital's own interface (layout 1.01): its SOAP operations and its event route.
struct CidadeISSDigitalAPI {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;

  CidadeISSDigitalAPI() {
    const std::string base = cidade.UrlSemCertificado("/dps");
    const fs::path tabela = pasta.path() / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[ISSDigital]\r\nVersao=1.01\r\nParams=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\n"
           "Provedor=ISSDigital\r\nHomRecepcionar=" << base << "/Recepcionar\r\nHomGerarNFSe=" << base
        << "/Recepcionar\r\nHomConsultarSituacao=" << base << "/ConsultarSituacao\r\nHomConsultarLote=" << base
        << "/ConsultarLote\r\nHomEnviarEvento=" << base << "/evento\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    nfse.Configuracoes().Geral().Emitente.InscMun = "12.345-6";
  }
  TOrvoNFSeProviderISSDigitalAPIPropria& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderISSDigitalAPIPropria*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no ISSDigital own-API provider");
    return *p;
  }
  // The SOAP operation as the city reads it: "ws:<operation>" bound on the envelope, the message in
  // "xml" packed as given, checked against `esquema` and signed when `assinada`; the answer
  // escaped in "return".
  void Oferecer(const std::string& caminho, const std::string& operacao, Embalagem embalagem, const fs::path& esquema,
                bool assinada, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = caminho;
    op.elemento = "ws:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kISSDigitalNameSpaceServico;
    op.carregador = {"xml", embalagem, ""};
    op.esquema = esquema;
    op.assinada = assinada;
    op.elementoResposta = "ns1:" + operacao + "Response";
    op.declaracaoResposta = std::string("xmlns:ns1=\"") + kISSDigitalNameSpaceServico + "\"";
    op.elementoResultado = "return";
    cidade.Oferecer(op, std::move(respostas));
  }
  void OferecerEmissao(std::vector<PrefeituraDeTeste::Resposta> respostas, bool assinada = true) {
    Oferecer("/dps/Recepcionar", "RecepcionarDps", Embalagem::CDATA, PastaSchemasNacional() / "DPS_v1.01.xsd",
             assinada, std::move(respostas));
  }
  void NovaNota(const std::string& numero) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNota(n);
    n.IdentificacaoRps.Numero = numero;
  }
};

std::string RetornoNFSe(const std::string& conteudo) { return "<retornoNFSe>" + conteudo + "</retornoNFSe>"; }

const std::string kEmissaoAceita = RetornoNFSe(
    "<dhRecebimento>2026-12-14T10:31:00-03:00</dhRecebimento><protocolo>PRT-77</protocolo><status>1</status>"
    "<emissao><idDps>DPS355030821122233300018100001000000000000123</idDps><chaveAcesso>" + std::string(kChave) +
    "</chaveAcesso><numeroDps>123</numeroDps><serieDps>1</serieDps><numeroNotaFiscal>77</numeroNotaFiscal>"
    "<linkPdf>https://cidade.test/nfse/77.pdf</linkPdf></emissao>");

TEST(ISSDigitalAPIPropria, TheProvidersSettings) {
  CidadeISSDigitalAPI c;
  auto& p = c.Provedor();
  EXPECT_EQ(p.ConfigGeral().Layout, TLayout::loPadraoNacional);
  EXPECT_EQ(p.ConfigGeral().QuebradeLinha, "|");
  EXPECT_EQ(p.ConfigGeral().Identificador, "Id");
  EXPECT_EQ(p.ConfigSchemas().GerarNFSe, "DPS_v1.01.xsd");
  EXPECT_EQ(p.ConfigSchemas().EnviarEvento, "pedRegEvento_v1.01.xsd");
  EXPECT_EQ(p.ConfigSchemas().CancelarNFSe, "***");
  EXPECT_EQ(p.ConfigMsgDados().ConsultarSituacao.DocElemento, "ConsultarStatusDps");
  EXPECT_EQ(p.ConfigMsgDados().ConsultarLote.InfElemento, "ConsultarDps");
  EXPECT_TRUE(p.ConfigAssinar().ConsultarSituacao);
  EXPECT_TRUE(p.ConfigAssinar().ConsultarLote);
}

// One note in unit mode: the DPS in CDATA, valid against the national schema and signed (the city
// verifies both); the reply's fields into the response.
TEST(ISSDigitalAPIPropria, TheDpsGoesSignedInCdataAndTheReplyIsRead) {
  CidadeISSDigitalAPI c;
  c.OferecerEmissao({[](const std::string&) { return kEmissaoAceita; }});
  c.NovaNota("123");
  c.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = c.nfse.WebService().Emite();
  EXPECT_EQ(c.cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "PRT-77");
  EXPECT_EQ(r.Situacao, "1");
  EXPECT_EQ(r.idNota, kChave);
  EXPECT_EQ(r.NumeroRps, "123");
  EXPECT_EQ(r.SerieRps, "1");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_EQ(r.Link, "https://cidade.test/nfse/77.pdf");
  EXPECT_EQ(r.idRps, "DPS355030821122233300018100001000000000000123");
  EXPECT_NE(r.Data, 0);
  const auto pedidos = c.cidade.Pedidos("/dps/Recepcionar");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].sujeitoCertificado, "");
  const std::string corpo = c.cidade.Servico.Requests().at(0).body;
  EXPECT_NE(corpo.find("<ws:RecepcionarDps><xml><![CDATA[<DPS xmlns="), std::string::npos) << corpo;
  const auto mensagens = c.cidade.Mensagens("/dps/Recepcionar");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find('\n'), std::string::npos);
  // The issuer's name in "prest" even though it issues the note itself.
  EXPECT_NE(mensagens[0].find("<IM>12345</IM><xNome>Oficina de Sistemas Ltda</xNome>"), std::string::npos)
      << mensagens[0];
}

// The reply's note answers only for the RPS sent, and its time must read: a note of another RPS
// (number or series) is "X203" naming both, a reception time that is no date-time is unreadable;
// neither is a success nor leaves the other note's number or key.
TEST(ISSDigitalAPIPropria, AReplyAboutAnotherRpsOrWithATimeThatDoesNotReadIsNoNote) {
  const struct {
    const char* caso;
    std::string de, para;
    Mensagens erros;
  } casos[] = {
      {"another number", "<numeroDps>123<", "<numeroDps>999<",
       {{"X203", "Não foi retornado nenhuma NFSe. A resposta traz o RPS 999, série 1, não o RPS 123, série 1, tipo 1 enviado."}}},
      {"another series", "<serieDps>1<", "<serieDps>7<",
       {{"X203", "Não foi retornado nenhuma NFSe. A resposta traz o RPS 123, série 7, não o RPS 123, série 1, tipo 1 enviado."}}},
      {"a time that is no date", "<dhRecebimento>2026-12-14T10:31:00-03:00<", "<dhRecebimento>hoje<",
       {{"X999", "Resposta do serviço ilegível: Campo <retornoNFSe/dhRecebimento> com conteúdo inválido: \"hoje\""}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::string resposta = kEmissaoAceita;
    resposta.replace(resposta.find(c.de), c.de.size(), c.para);
    CidadeISSDigitalAPI cidade;
    cidade.OferecerEmissao({[resposta](const std::string&) { return resposta; }});
    cidade.NovaNota("123");
    cidade.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = cidade.nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, "");
    EXPECT_EQ(r.idNota, "");
  }
}

// Signing follows the sending mode: RpsGerarNFSe signs the unit send only; the automatic mode
// (called as such) and a batch without Rps leave the DPS unsigned.
TEST(ISSDigitalAPIPropria, TheDpsIsSignedOnlyInUnitMode) {
  const struct {
    TmodoEnvio modo;
    bool assinada;
  } casos[] = {{TmodoEnvio::meUnitario, true}, {TmodoEnvio::meAutomatico, false}, {TmodoEnvio::meLoteSincrono, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(static_cast<int>(caso.modo));
    CidadeISSDigitalAPI c;
    c.NovaNota("123");
    TNFSeEmiteResponse r;
    r.ModoEnvio = caso.modo;
    r.MaxRps = 1;
    c.Provedor().MontarPedidoEmissao(r);
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.ArquivoEnvio.find("<Signature") != std::string::npos, caso.assinada) << r.ArquivoEnvio;
    EXPECT_EQ(orvo::testing::ConferirEsquema(r.ArquivoEnvio, PastaSchemasNacional() / "DPS_v1.01.xsd"), "");
    if (caso.assinada) {
      EXPECT_EQ(orvo::testing::ConferirAssinaturas(r.ArquivoEnvio), "");
    }
    EXPECT_EQ(c.Provedor().Path, "");
    EXPECT_EQ(c.Provedor().Method, "POST");
  }
}

// Requests the provider refuses before anything is sent.
TEST(ISSDigitalAPIPropria, RefusedRequestsSendNothing) {
  {
    CidadeISSDigitalAPI c;
    c.OferecerEmissao({[](const std::string&) { return kEmissaoAceita; }});
    for (const char* numero : {"1", "2", "3"}) c.NovaNota(numero);
    c.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(c.nfse.WebService().Emite()),
              (Mensagens{{"X003", "Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 3"}}));
    EXPECT_TRUE(c.cidade.NadaRecebido());
  }
  const struct {
    const char* protocolo;
    const char* chave;
    const char* codigo;
  } casos[] = {{"", kChave, "X101"}, {"", "", "X101"}, {"PRT-77", "", "X126"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    CidadeISSDigitalAPI c;
    c.nfse.ConsultarSituacao(caso.protocolo, caso.chave);
    const Mensagens erros = ErrosDaResposta(c.nfse.WebService().ConsultaSituacao());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, caso.codigo);
    c.nfse.ConsultarLoteRps(caso.protocolo, caso.chave);
    const Mensagens errosDps = ErrosDaResposta(c.nfse.WebService().ConsultaLoteRps());
    ASSERT_EQ(errosDps.size(), 1u);
    EXPECT_EQ(errosDps[0].first, caso.codigo);
    EXPECT_TRUE(c.cidade.NadaRecebido());
  }
}

// The status query on one line in the national namespace, escaped inside its operation, signed on
// its root (the city verifies it); the reply's status and messages read.
TEST(ISSDigitalAPIPropria, TheStatusAndDpsQueriesAsTheCityReadsThem) {
  const struct {
    const char* caminho;
    const char* operacao;
    std::function<void(TOrvoNFSeX&)> chamar;
    std::function<const TNFSeWebserviceResponse&(TOrvoNFSeX&)> resultado;
  } casos[] = {
      {"/dps/ConsultarSituacao", "ConsultarStatusDps",
       [](TOrvoNFSeX& n) { n.ConsultarSituacao("PRT-77", kChave); },
       [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaSituacao(); }},
      {"/dps/ConsultarLote", "ConsultarDps", [](TOrvoNFSeX& n) { n.ConsultarLoteRps("PRT-77", kChave); },
       [](TOrvoNFSeX& n) -> const TNFSeWebserviceResponse& { return n.WebService().ConsultaLoteRps(); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.operacao);
    CidadeISSDigitalAPI c;
    c.Oferecer(caso.caminho, caso.operacao, Embalagem::Escapado, {}, true,
               {[](const std::string&) {
                 return std::string("<retornoRTC><infRetorno><status>100</status></infRetorno></retornoRTC>");
               }});
    caso.chamar(c.nfse);
    const TNFSeWebserviceResponse& r = caso.resultado(c.nfse);
    EXPECT_EQ(c.cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Situacao, "100");
    const auto mensagens = c.cidade.Mensagens(caso.caminho);
    ASSERT_EQ(mensagens.size(), 1u);
    const std::string& m = mensagens[0];
    const std::string raiz = caso.operacao;
    EXPECT_EQ(m.rfind("<" + raiz + " xmlns=\"http://www.sped.fazenda.gov.br/nfse\" Id=\"" + kChave +
                          "\"><CNPJ>11222333000181</CNPJ><IM>123456</IM><Protocolo>PRT-77</Protocolo><Signature ",
                      0),
              0u)
        << m;
    EXPECT_TRUE(m.ends_with("</Signature></" + raiz + ">")) << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
    EXPECT_EQ(orvo::testing::ConferirAssinaturas(m), "");
  }
}

// The event as a JSON body: an independent parser finds the signed event XML in its member byte
// for byte (its quotes and backslashes included), valid against its schema, posted to the note's
// events path.
TEST(ISSDigitalAPIPropria, TheEventGoesAsAJsonBodyHoldingTheSignedXml) {
  CidadeISSDigitalAPI c;
  const std::string caminho = std::string("/dps/evento/nfse/") + kChave + "/eventos";
  OperacaoPropria op;
  op.caminho = caminho;
  op.desempacotar = [](const RecordedRequest& r, std::string& motivo) -> std::string {
    try {
      return nlohmann::json::parse(r.body).at("pedidoRegistroEventoXmlGZipB64").get<std::string>();
    } catch (const std::exception& e) {
      motivo = e.what();
      return "";
    }
  };
  op.esquema = PastaSchemasNacional() / "pedRegEvento_v1.01.xsd";
  op.assinada = true;
  op.contentType = "application/json";
  c.cidade.OferecerProprio(op, {[](const std::string&) {
                             return std::string("{\"dataHoraProcessamento\":\"2026-12-14T10:12:00-03:00\"}");
                           }});
  TInfEvento ev;
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  ev.pedRegEvento.nPedRegEvento = 1;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = "Erro \"digitado\" em C:\\notas & outros";
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Orvo-1.0";
  ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
  c.nfse.EnviarEvento(ev);
  EXPECT_EQ(c.cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = c.cidade.Pedidos(caminho);
  ASSERT_EQ(pedidos.size(), 1u);
  const RecordedRequest pedido = c.cidade.Servico.Requests().at(0);
  EXPECT_EQ(pedido.method, "POST");
  EXPECT_NE(pedido.Header("Content-Type").find("application/json"), std::string::npos);
  const auto mensagens = c.cidade.Mensagens(caminho);
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& evento = mensagens[0];
  EXPECT_NE(evento.find("<xMotivo>Erro \"digitado\" em C:\\notas &amp; outros</xMotivo>"), std::string::npos)
      << evento;
  EXPECT_NE(evento.find("</infPedReg><Signature "), std::string::npos) << evento;
  EXPECT_NE(evento.find("<pedRegEvento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"),
            std::string::npos)
      << evento;
  // The body carries the quotes and the backslash escaped as JSON wants them.
  EXPECT_NE(pedido.body.find("xmlns=\\\"http://www.sped.fazenda.gov.br/nfse\\\""), std::string::npos) << pedido.body;
  EXPECT_NE(pedido.body.find("C:\\\\notas"), std::string::npos) << pedido.body;
}

// The emission replies, one case each: messages by their codes, an empty reply, garbage.
TEST(ISSDigitalAPIPropria, TheRepliesAreReadByTheirCodes) {
  const struct {
    const char* nome;
    std::string resposta;
    Mensagens erros, alertas;
  } casos[] = {
      {"an L000 message with a text is an alert",
       RetornoNFSe("<erros><erro><codigo>L000</codigo><descricao>Recebido com ressalva</descricao></erro></erros>"),
       {}, {{"L000", "Recebido com ressalva"}}},
      {"another code with a text is an error",
       RetornoNFSe("<erros><erro><codigo>E160</codigo><descricao>DPS recusada</descricao>"
                   "<correcao>Revise</correcao></erro></erros>"),
       {{"E160", "DPS recusada"}}, {}},
      {"a code alone is dropped", RetornoNFSe("<erros><erro><codigo>E161</codigo></erro></erros>"), {}, {}},
      {"the list itself with its detail", RetornoNFSe("<erros><codigo>E162</codigo><detalhe>Falhou</detalhe></erros>"),
       {{"E162", "Falhou"}}, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    CidadeISSDigitalAPI c;
    const std::string resposta = caso.resposta;
    c.OferecerEmissao({[resposta](const std::string&) { return resposta; }});
    c.NovaNota("123");
    c.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = c.nfse.WebService().Emite();
    EXPECT_EQ(ErrosDaResposta(r), caso.erros);
    Mensagens alertas;
    for (const TNFSeEventoCollectionItem* i : r.Alertas) alertas.emplace_back(i->Codigo, i->Descricao);
    EXPECT_EQ(alertas, caso.alertas);
  }
  // An empty answer is "X201" for each reader (an empty HTTP body already stops in the transport).
  CidadeISSDigitalAPI vazia;
  TNFSeEmiteResponse emissao;
  vazia.Provedor().LerRespostaEmissao(emissao);
  EXPECT_EQ(ErrosDaResposta(emissao), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));
  TNFSeConsultaSituacaoResponse situacao;
  vazia.Provedor().LerRespostaConsultaSituacao(situacao);
  EXPECT_EQ(ErrosDaResposta(situacao), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));

  // Garbage is a connection error.
  CidadeISSDigitalAPI c;
  c.cidade.ResponderCru("/dps/Recepcionar", orvo::testing::CannedResponse::Text("<retornoNFSe><erros>", "text/xml"));
  c.NovaNota("123");
  c.nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const Mensagens erros = ErrosDaResposta(c.nfse.WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_FALSE(c.nfse.WebService().Emite().Sucesso);
}

}  // namespace issdigital_api
}  // namespace
}  // namespace orvo::nfse::teste
