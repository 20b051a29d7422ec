// The Fiorilli provider (ABRASF 2.00) against a Fiorilli city on the loopback service, the
// component reading the municipality table that names it: the envelopes of its ten operations
// (the message inline, the login beside it, the bare action), the batch as the city checks it
// (schema, signatures, login), the batch number, when the requests are signed, the clean-up of
// the replies, the login escaped on the wire and masked in the saved request, the replies a broken
// service gives, the missing addresses; the writer's options; the provider's place in the table.
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "dfe/exceptions.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/fiorilli/nfse_w_fiorilli.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace fiorilli {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Fiorilli offers.
const std::string kNsServico = "http://ws.issweb.fiorilli.com.br/";
const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const fs::path kEsquemasFiorilli = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Fiorilli";
const std::string kCnpj = "11222333000181";
const std::string kUsuario = "01001001000113";
const std::string kSenha = "s&nha<1>";

struct OperacaoFiorilliCidade {
  const char* chave;
  const char* operacao;
  const char* resposta;
  bool assinada;
};
const OperacaoFiorilliCidade kOperacoes[] = {
    {"Recepcionar", "recepcionarLoteRps", "EnviarLoteRpsResposta", true},
    {"RecepcionarSincrono", "recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta", true},
    {"GerarNFSe", "gerarNfse", "GerarNfseResposta", true},
    {"ConsultarLote", "consultarLoteRps", "ConsultarLoteRpsResposta", false},
    {"ConsultarNFSePorFaixa", "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta", false},
    {"ConsultarNFSeRps", "consultarNfsePorRps", "ConsultarNfseRpsResposta", false},
    {"ConsultarNFSeServicoPrestado", "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta", false},
    {"ConsultarNFSeServicoTomado", "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta", false},
    {"CancelarNFSe", "cancelarNfse", "CancelarNfseResposta", true},
    {"SubstituirNFSe", "substituirNfse", "SubstituirNfseResposta", true},
};
const OperacaoFiorilliCidade& OperacaoDaChave(const std::string& chave) {
  for (const auto& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error("no Fiorilli operation " + chave);
}

const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNsAbrasf; }, kNsAbrasf};

// An answer as it travels inline: without its own declaration.
std::string Inline(const std::string& resposta) { return foundation::TirarPrologoXml(resposta); }

std::string Caminho(const std::string& chave) { return "/IssWeb-ejb/IssWebWS/" + chave; }

size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

class FiorilliNaPrefeitura : public ::testing::Test {
 protected:
  FiorilliNaPrefeitura() { LigarEsquemaUnico(esquemas, kEsquemasFiorilli, "nfse_v201.xsd"); }
  // The component of a shop of São Paulo served by Fiorilli, in homologation, with its login.
  void Preparar(bool comEnderecos = true, TAssinaturas assinaturas = TAssinaturas::taConfigProvedor,
                const std::string& params = "", const std::string& versao = "2.00") {
    TabelaMunicipal t;
    t.provedor = "Fiorilli";
    t.versao = versao;
    if (!params.empty()) t.extras["Params"] = params;
    if (comEnderecos)
      for (const auto& o : kOperacoes) {
        t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
        t.producao[o.chave] = cidade.Url(Caminho(o.chave));
      }
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    c.Geral().Assinaturas = assinaturas;
    c.Geral().Emitente.WSUser = kUsuario;
    c.Geral().Emitente.WSSenha = kSenha;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  TOrvoNFSeProviderFiorilli200& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderFiorilli200*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Fiorilli provider");
    return *p;
  }
  // The operation as the city reads it: "ws:<op>" declared on the envelope, the message inline,
  // the login after it, the answer inline in "ns2:<op>Response".
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    const OperacaoFiorilliCidade& o = OperacaoDaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = std::string("ws:") + o.operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsServico;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.esquema = esquemas / "nfse.xsd";
    op.assinada = o.assinada;
    op.elementoResposta = std::string("ns2:") + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsServico + "\"";
    op.elementoResultado = "";
    op.login = std::make_pair(kUsuario, kSenha);
    cidade.Oferecer(op, std::move(respostas), Carga::Inline);
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }
  // Every saved copy of a request's envelope ("-soap" files), with its text.
  std::vector<std::string> EnvelopesSalvos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file() && e.path().filename().string().find("-soap") != std::string::npos)
        r.push_back(orvo::testing::ReadFileBytes(e.path()));
    return r;
  }

  orvo::testing::TempDir pasta;
  fs::path esquemas = pasta.path() / "esquemas";
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- The envelopes --------------------------------------------------------------------------------------

// Each operation's envelope from a fixed message: "xmlns:ws" on the envelope, the operation element
// holding the message as it is and then the login, escaped; the SOAP action the bare operation
// name; the answer found inline in the reply.
TEST_F(FiorilliNaPrefeitura, EachOperationsEnvelopeCarriesTheMessageInlineAndTheLoginBesideIt) {
  Preparar();
  static_assert(std::size(kMetodosAbrasf2) == std::size(kOperacoes));
  for (size_t i = 0; i < std::size(kOperacoes); ++i) {
    const OperacaoFiorilliCidade& o = kOperacoes[i];
    SCOPED_TRACE(o.chave);
    cidade.Servico.ClearRequests();
    const std::string resposta = std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" + o.resposta + ">";
    cidade.ResponderCru(Caminho(o.chave),
                        orvo::testing::RespostaCrua(
                            "text/xml", orvo::testing::RespostaSoap(11, std::string("ns2:") + o.operacao + "Response",
                                                                    "xmlns:ns2=\"" + kNsServico + "\"", "", resposta,
                                                                    Carga::Inline)));
    TOrvoNFSeXWebserviceFiorilli200 cliente(nfse, kMetodosAbrasf2[i], cidade.Url(Caminho(o.chave)), "POST", "text/xml");
    const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
    const std::string cabecalho = "<c/>";
    const std::string obtida = ChamarOperacaoAbrasf2(cliente, kMetodosAbrasf2[i], cabecalho, mensagem);
    EXPECT_EQ(obtida, resposta);
    const std::string esperado =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"" + kNsServico +
        "\"><soapenv:Header/><soapenv:Body><ws:" + o.operacao + ">" + mensagem + "<username>" + kUsuario +
        "</username><password>s&amp;nha&lt;1&gt;</password></ws:" + o.operacao + "></soapenv:Body></soapenv:Envelope>";
    const auto pedidos = cidade.Servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, esperado);
    const auto g = orvo::testing::LerPedido(pedidos[0]);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(o.operacao));
    EXPECT_EQ(g.contentType, "text/xml");
    EXPECT_FALSE(g.sujeitoCertificado.empty());
  }
}

// Operations outside the table are the base's refusals, nothing sent.
TEST_F(FiorilliNaPrefeitura, OperationsOutsideTheTableAreRefused) {
  Preparar();
  TOrvoNFSeXWebserviceFiorilli200 cliente(nfse, TMetodo::tmConsultarSituacao, cidade.Url("/x"), "POST", "text/xml");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente.ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- Emission -----------------------------------------------------------------------------------------

// An asynchronous batch of two RPS: the raw action, the signed batch inline (valid against
// Fiorilli's schema, both RPS and the batch signed), then the login the city accepts; the copy of
// the request saved to disk has the password masked; the protocol reaches the response.
TEST_F(FiorilliNaPrefeitura, AnAsynchronousBatchGoesInlineSignedWithTheLoginAfterIt) {
  Preparar();
  nfse.Configuracoes().WebServices().Salvar = true;
  Oferecer("Recepcionar", {[](const std::string&) { return Inline(kRespostas.Recibo("7", "PROT-9911")); }});
  NovaNota("42");
  NovaNota("43");
  nfse.Emitir("0007", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PROT-9911");

  std::vector<orvo::testing::RecordedRequest> brutos;
  for (const auto& pedido : cidade.Servico.Requests())
    if (pedido.Path() == Caminho("Recepcionar")) brutos.push_back(pedido);
  ASSERT_EQ(brutos.size(), 1u);
  EXPECT_EQ(orvo::testing::LerPedido(brutos[0]).soapAction, std::optional<std::string>("recepcionarLoteRps"));
  const std::string& corpo = brutos[0].body;
  EXPECT_NE(corpo.find("<soapenv:Body><ws:recepcionarLoteRps><EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf +
                       "\"><LoteRps Id=\"Lote_7\" versao=\"2.00\"><NumeroLote>7</NumeroLote>"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("</EnviarLoteRpsEnvio><username>" + kUsuario +
                       "</username><password>s&amp;nha&lt;1&gt;</password></ws:recepcionarLoteRps></soapenv:Body>"),
            std::string::npos)
      << corpo;

  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(Contar(mensagens[0], "<Signature "), 3u);
  EXPECT_NE(mensagens[0].find("<RazaoSocial>A &amp; B Consultoria</RazaoSocial>"), std::string::npos);

  const auto salvos = EnvelopesSalvos();
  ASSERT_FALSE(salvos.empty());
  for (const std::string& s : salvos) {
    // The password itself, escaped or not (a bare "nha" may turn up in a signature's Base64).
    EXPECT_EQ(s.find("s&amp;nha"), std::string::npos) << s.substr(0, 200);
    EXPECT_EQ(s.find("s&nha"), std::string::npos) << s.substr(0, 200);
    if (s.find("<username>") != std::string::npos) {
      EXPECT_NE(s.find("<password>********</password>"), std::string::npos);
    }
  }
}

// The batch number as a plain integer; a blank one is refused as missing before anything is built.
TEST_F(FiorilliNaPrefeitura, TheBatchNumberIsSentAsAPlainInteger) {
  Preparar();
  NovaNota("42");
  const struct {
    const char* dado;
    const char* enviado;  // nullptr: refused as missing ("X111")
  } casos[] = {{"0012", "12"}, {" 0007 ", "7"}, {"7", "7"}, {"A1", "0"}, {"1A", "0"}, {"", nullptr}, {"   ", nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("'") + c.dado + "'");
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.Clear();
    r.NumeroLote = c.dado;
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MaxRps = 50;
    Provedor().MontarPedidoEmissao(r);
    if (!c.enviado) {
      ASSERT_FALSE(Erros(r).empty());
      EXPECT_EQ(Erros(r)[0].first, "X111");
      EXPECT_EQ(r.ArquivoEnvio, "");
      continue;
    }
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_NE(r.ArquivoEnvio.find(std::string("<NumeroLote>") + c.enviado + "</NumeroLote>"), std::string::npos)
        << r.ArquivoEnvio;
  }
}

// The provider signs the RPS and the batch only when the component leaves signing to it and the
// municipality does not say "Assinar:NaoAssinar"; otherwise the layout's flags hold (nothing signed).
TEST(FiorilliAssinatura, SignsOnlyWhenTheProviderDecides) {
  const struct {
    const char* nome;
    TAssinaturas assinaturas;
    const char* params;
    bool assinado;
  } casos[] = {
      {"provider decides", TAssinaturas::taConfigProvedor, "", true},
      {"provider decides, other parameter", TAssinaturas::taConfigProvedor, "Assinar:Lote", true},
      {"never sign", TAssinaturas::taNaoAssinar, "", false},
      {"sign by the component", TAssinaturas::taAssinar, "", false},
      {"municipality does not sign", TAssinaturas::taConfigProvedor, "Assinar:NaoAssinar", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    orvo::testing::TempDir pasta;
    TOrvoNFSeX nfse;
    TabelaMunicipal t;
    t.provedor = "Fiorilli";
    t.versao = "2.00";
    if (*c.params) t.extras["Params"] = c.params;
    nfse.Configuracoes().Geral().Assinaturas = c.assinaturas;
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    auto* p = dynamic_cast<TOrvoNFSeProviderFiorilli200*>(nfse.Provider().get());
    ASSERT_NE(p, nullptr);
    const TConfigAssinar& a = p->ConfigAssinar();
    for (const bool flag : {a.Rps, a.LoteRps, a.CancelarNFSe, a.RpsGerarNFSe, a.RpsSubstituirNFSe, a.SubstituirNFSe})
      EXPECT_EQ(flag, c.assinado);
    EXPECT_FALSE(a.ConsultarLote);

    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    TNFSeEmiteResponse& r = nfse.WebService().Emite();
    r.Clear();
    r.NumeroLote = "3";
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.MaxRps = 50;
    p->MontarPedidoEmissao(r);
    p->AssinarPedidoEmissao(r);
    EXPECT_EQ(r.Erros.Count(), 0);
    EXPECT_EQ(Contar(r.ArquivoEnvio, "<Signature "), c.assinado ? 2u : 0u) << r.ArquivoEnvio.substr(0, 300);
  }
}

// ---- Replies -----------------------------------------------------------------------------------------

// A carriage-return reference before the line-break text counts once; references and line feeds
// become the line-break text before the entities are decoded; an ampersand the decoding gives back
// is escaped again, so the answer still parses and its text reaches the response whole.
TEST_F(FiorilliNaPrefeitura, RepliesKeepOneLineBreakTextAndStillParseAfterDecoding) {
  Preparar();
  const std::string lista =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>linha 1&#xd;\\s\\nlinha 2&#xd;linha 3\n"
      "linha 4 A &amp; B</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
  const std::string resposta = "<ConsultarLoteRpsResposta xmlns=\"" + kNsAbrasf + "\">" + lista +
                               "</ConsultarLoteRpsResposta>";
  cidade.ResponderCru(Caminho("ConsultarLote"),
                      orvo::testing::RespostaCrua(
                          "text/xml", orvo::testing::RespostaSoap(11, "ns2:consultarLoteRpsResponse",
                                                                  "xmlns:ns2=\"" + kNsServico + "\"", "", resposta,
                                                                  Carga::Inline)));
  {
    TOrvoNFSeXWebserviceFiorilli200 cliente(nfse, TMetodo::tmConsultarLote, cidade.Url(Caminho("ConsultarLote")), "POST",
                                            "text/xml");
    const std::string obtida = cliente.ConsultarLote("", "<m/>");
    EXPECT_NE(obtida.find("<Mensagem>linha 1\\s\\nlinha 2\\s\\nlinha 3\\s\\nlinha 4 A &amp; B</Mensagem>"),
              std::string::npos)
        << obtida;
  }
  nfse.ConsultarLoteRps("998877", "7");
  const auto erros = Erros(nfse.WebService().ConsultaLoteRps());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "E10");
  EXPECT_NE(erros[0].second.find("linha 4 A & B"), std::string::npos) << erros[0].second;
  EXPECT_EQ(Contar(erros[0].second, "linha"), 4u) << erros[0].second;
}

// Replies that are no answer of the service are "X999", whatever the operation; a SOAP fault is
// the city's refusal, with its own code.
TEST_F(FiorilliNaPrefeitura, AnUnreadableReplyIsX999) {
  Preparar();
  const struct {
    const char* nome;
    orvo::testing::CannedResponse resposta;
    const char* codigo = "X999";
  } casos[] = {
      // An empty body is told as such, not as a connection failure.
      {"empty body", orvo::testing::RespostaCrua("text/xml", ""), "X201"},
      {"SOAP 1.1 fault", orvo::testing::FalhaSoap(11, "soap:Server", "Usuario invalido", true), "soap:Server"},
      {"text that is no XML", orvo::testing::RespostaCrua("text/html", "<html><body>Erro 502</b")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.ResponderCru(Caminho("ConsultarLote"), c.resposta);
    EXPECT_NO_THROW(nfse.ConsultarLoteRps("998877", "7"));
    const auto erros = Erros(nfse.WebService().ConsultaLoteRps());
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0].first, c.codigo) << erros[0].second;
  }
}

TEST_F(FiorilliNaPrefeitura, AnOperationWithoutAddressIsRefusedBeforeAnythingIsSent) {
  Preparar(false);
  for (const TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmGerar, TMetodo::tmConsultarLote, TMetodo::tmCancelarNFSe,
                          TMetodo::tmSubstituirNFSe})
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { Provedor().InstanciarWebservice(m); }), kSemURLHomologacao);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), (Mensagens{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- The writer --------------------------------------------------------------------------------------

// The description and the municipality at their second places, after the service's item code; the
// competence as a date; no NBS code even when the note has one.
TEST_F(FiorilliNaPrefeitura, TheWriterPutsDescriptionAndMunicipalityAtTheirSecondPlaces) {
  Preparar();
  NovaNota("42");
  TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
  n.Servico.CodigoNBS = "123456789";
  const std::string xml = nfse.NotasFiscais().Items(0)->GerarXML();
  const std::regex servico("<Servico>[\\s\\S]*</Servico>");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, servico)) << xml;
  const std::string s = m.str();
  EXPECT_EQ(Contar(s, "<Discriminacao>"), 1u);
  EXPECT_EQ(Contar(s, "<CodigoMunicipio>"), 1u);
  EXPECT_LT(s.find("<ItemListaServico>"), s.find("<Discriminacao>"));
  EXPECT_LT(s.find("<Discriminacao>"), s.find("<CodigoMunicipio>"));
  EXPECT_EQ(s.find("CodigoNbs"), std::string::npos);
  EXPECT_NE(xml.find("<Competencia>2026-12-01</Competencia>"), std::string::npos) << xml;
}

}  // namespace fiorilli
}  // namespace
}  // namespace orvo::nfse::teste
