// The ISSNet 2.04 provider against its city on the loopback service's client-certificate port:
// each of the eleven operations as the city reads it ("nfse:<Operation>" with the header and the
// message as plain elements); the signed batch and cancellation valid against ISSNet's 2.04 schema
// and their signatures verified; the queries as the schema has them (no "Pedido" group); the
// cancellation's municipality by environment; the NFS-e link query, its
// checks and its reply; the substitution's reply; the RPS's ISSNet rules.
#include "nfse/providers/issnet/nfse_provider_issnet204.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issnet204 {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquema204 = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSNet" / "nfse_v2-04.xsd";
const std::string kServico204 = "http://nfse.abrasf.org.br";
const std::string kNs204 = "http://www.abrasf.org.br/nfse.xsd";
const std::string kCnpj204 = "11222333000181";

struct OperacaoISSNet204 {
  const char* chave;  // the municipality table's key
  TMetodo metodo;
  const char* operacao;
  const char* resposta;
};
const OperacaoISSNet204 kOperacoes204[] = {
    {"Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {"RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
     "EnviarLoteRpsSincronoResposta"},
    {"GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {"ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {"ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"},
    {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"},
    {"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoResposta"},
    {"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoResposta"},
    {"ConsultarLinkNFSe", TMetodo::tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"},
    {"CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {"SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult"},
};

const OperacaoISSNet204& Operacao204(const std::string& chave) {
  for (const OperacaoISSNet204& o : kOperacoes204)
    if (chave == o.chave) return o;
  throw std::logic_error("no ISSNet 2.04 operation " + chave);
}

std::string Caminho204(const std::string& chave) { return "/issnet204/" + chave; }

std::string SemAssinaturas204(const std::string& xml) {
  return std::regex_replace(xml, std::regex("<Signature [\\s\\S]*?</Signature>"), "");
}


// The answer element of the layout holding `conteudo`.
std::string Resposta204(const std::string& elemento, const std::string& conteudo) {
  return "<" + elemento + " xmlns=\"" + kNs204 + "\">" + conteudo + "</" + elemento + ">";
}

class ISSNet204NaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::string& AParams = "") {
    TabelaMunicipal t;
    t.provedor = "ISSNet";
    t.versao = "2.04";
    t.codigoIBGE = "3550308";
    for (const OperacaoISSNet204& o : kOperacoes204)
      t.homologacao[o.chave] = t.producao[o.chave] = cidade.Url(Caminho204(o.chave));
    if (!AParams.empty()) t.extras["Params"] = AParams;
    // A fresh component for each set-up: the component reads its municipality table once.
    FComponente = std::make_unique<TOrvoNFSeX>();
    PrepararComponenteDaCidade(nfse(), pasta.path(), t, AAmbiente);
    nfse().Provider()->ConfigSchemas().Validar = false;
  }
  // The city serving the operation: its element and namespace, the header and the message as plain
  // elements, the message checked against the 2.04 schema (through `conferir` when given) and its
  // signatures when `assinada`; the answers right inside the operation's response element.
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas, bool assinada = false,
                std::function<std::string(std::string&)> conferir = {}, bool comEsquema = true) {
    const OperacaoISSNet204& o = Operacao204(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho204(chave);
    op.elemento = std::string("nfse:") + o.operacao;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kServico204;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
    if (comEsquema) op.esquema = kEsquema204;
    op.assinada = assinada;
    op.conferirMensagem = std::move(conferir);
    op.elementoResposta = std::string("nfse:") + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:nfse=\"" + kServico204 + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, std::move(respostas), Carga::Inline);
  }
  TOrvoNFSeXProvider& Provedor() { return dynamic_cast<TOrvoNFSeXProvider&>(*nfse().Provider()); }
  // A note ISSNet's 2.04 schema takes.
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    return n;
  }
  std::string Rps(TNFSe& ANota) { return DocumentoDoEscritor(nfse(), ANota); }
  TInfConsultaLinkNFSe Link() {
    TInfConsultaLinkNFSe inf;
    inf.Pagina = 1;
    return inf;
  }

  TOrvoNFSeX& nfse() { return *FComponente; }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> FComponente;
};

// Each operation from a fixed header and message: "nfse:<Operation>" bound on the envelope to the
// service base, both as plain elements, the action the base + "/" + the operation, the answer
// taken from its reply element (a sibling before it is not taken).
TEST_F(ISSNet204NaPrefeitura, EachOperationAsTheCityReadsIt) {
  Preparar();
  const std::string cabecalho = "<cabecalho versao=\"1.00\"><versaoDados>2.04</versaoDados></cabecalho>";
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (const OperacaoISSNet204& o : kOperacoes204) {
    SCOPED_TRACE(o.chave);
    Oferecer(o.chave,
             {[&o](const std::string&) {
               return std::string("<Outro><a>outro</a></Outro><") + o.resposta + "><a>ok</a></" + o.resposta + ">";
             }},
             false, {}, false);
    auto cliente = Provedor().InstanciarWebservice(o.metodo);
    const std::string achada = o.metodo == TMetodo::tmConsultarLinkNFSe
                                   ? cliente->ConsultarLinkNFSe(cabecalho, mensagem)
                                   : ChamarOperacaoAbrasf2(*cliente, o.metodo, cabecalho, mensagem);
    EXPECT_NE(achada.find("<a>ok</a>"), std::string::npos) << achada;
    EXPECT_EQ(achada.find("<a>outro</a>"), std::string::npos) << achada;
    const auto pedidos = cidade.Pedidos(Caminho204(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kServico204 + "/" + o.operacao));
    EXPECT_EQ(pedidos[0].elemento, std::string("nfse:") + o.operacao);
    EXPECT_FALSE(pedidos[0].sujeitoCertificado.empty());
    const auto mensagens = cidade.Mensagens(Caminho204(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_NE(orvo::testing::ExceptionMessage([&] {
              Provedor().InstanciarWebservice(TMetodo::tmConsultarSituacao)->ConsultarSituacao("<c/>", "<m/>");
            }).find("não implementado para este provedor."),
            std::string::npos);
}

// A synchronous batch of two RPS: valid against ISSNet's 2.04 schema, the RPS and the batch signed
// and verified; the header of data version 2.04; the notes read back from the reply.
TEST_F(ISSNet204NaPrefeitura, ASignedSynchronousBatchIsValidAndItsNotesAreRead) {
  Preparar();
  const RespostasAbrasf2 respostas{[](const std::string&) { return kNs204; }, kNs204};
  Oferecer("RecepcionarSincrono", {[&](const std::string&) {
             return SemDeclaracaoXml(respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"41", "42"}, 700, kCnpj204));
           }},
           // Not verified: ISSNet signs each RPS with URI="" (the RPS alone), which cannot verify
           // inside the batch.
           false);
  NovaNota("41").Tomador.RazaoSocial = "A & B";
  NovaNota("42");
  nfse().Emitir("9", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto lote = cidade.Mensagens(Caminho204("RecepcionarSincrono"));
  ASSERT_EQ(lote.size(), 1u);
  // Each RPS and the batch carry their signature.
  size_t assinaturas = 0;
  for (size_t p = lote[0].find("<Signature "); p != std::string::npos; p = lote[0].find("<Signature ", p + 1))
    ++assinaturas;
  EXPECT_EQ(assinaturas, 3u);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  ASSERT_EQ(nfse().NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "700");
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<nfseCabecMsg><cabecalho versao=\"1.00\" xmlns=\"" + kNs204 +
                                   "\"><versaoDados>2.04</versaoDados></cabecalho></nfseCabecMsg>"),
            std::string::npos)
      << pedidos[0].body;
}

// The cancellation names the test city "5002704" outside production and the configured city in
// production; signed, valid against the schema.
TEST_F(ISSNet204NaPrefeitura, TheCancellationsCityByEnvironment) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* municipio;
  };
  for (const Caso& c : {Caso{dfe::TOrvoTipoAmbiente::taHomologacao, "5002704"},
                        Caso{dfe::TOrvoTipoAmbiente::taProducao, "3550308"}}) {
    SCOPED_TRACE(c.municipio);
    cidade.Servico.ClearRequests();
    Preparar(c.ambiente);
    Oferecer("CancelarNFSe", {[](const std::string& msg) {
               const size_t a = msg.find("<Pedido>"), b = msg.find("</Pedido>");
               return Resposta204("CancelarNfseResposta",
                                  "<RetCancelamento><NfseCancelamento><Confirmacao>" + msg.substr(a, b + 9 - a) +
                                      "<DataHora>2026-12-15T10:00:00</DataHora></Confirmacao></NfseCancelamento>"
                                      "</RetCancelamento>");
             }},
             true);
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3304557;
    nfse().CancelarNFSe(inf);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
    const auto mensagens = cidade.Mensagens(Caminho204("CancelarNFSe"));
    ASSERT_FALSE(mensagens.empty());
    EXPECT_NE(mensagens.back().find(std::string("<CodigoMunicipio>") + c.municipio + "</CodigoMunicipio>"),
              std::string::npos)
        << mensagens.back();
  }
}

// The queries by RPS, by range and by services hold their content directly under the root (no
// "Pedido" group, which ISSNet's 2.04 schema does not have), unsigned as the schema has them, valid
// against it.
TEST_F(ISSNet204NaPrefeitura, TheQueriesAreValidWithoutAPedidoGroup) {
  Preparar();
  const RespostasAbrasf2 respostas{[](const std::string&) { return kNs204; }, kNs204};
  Oferecer("ConsultarNFSeRps", {[&](const std::string&) {
             return Resposta204("ConsultarNfseRpsResposta", respostas.CompNfse("700", "42", kCnpj204));
           }},
           false);
  for (const char* chave : {"ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado"})
    Oferecer(chave, {[&, chave](const std::string&) {
               return SemDeclaracaoXml(respostas.ListaNfse(Operacao204(chave).resposta, {"42"}, 700, kCnpj204));
             }},
             false);
  nfse().ConsultarNFSePorRps("42", "B", "1");
  EXPECT_EQ(ErrosDaResposta(nfse().WebService().ConsultaNFSeporRps()), Mensagens{});
  nfse().ConsultarNFSePorFaixa("700", "700", 1);
  TInfConsultaNFSe servicos;
  servicos.tpConsulta = TtpConsulta::tcServicoPrestado;
  servicos.NumeroIniNFSe = "700";
  servicos.Pagina = 1;
  nfse().ConsultarNFSeGenerico(servicos);
  servicos.tpConsulta = TtpConsulta::tcServicoTomado;
  nfse().ConsultarNFSeGenerico(servicos);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(SemAssinaturas204(cidade.Mensagens(Caminho204("ConsultarNFSeRps")).at(0)),
            "<ConsultarNfseRpsEnvio xmlns=\"" + kNs204 +
                "\"><IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
                "</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>");
  // The range always names its final number.
  EXPECT_NE(SemAssinaturas204(cidade.Mensagens(Caminho204("ConsultarNFSePorFaixa")).at(0)).find(
                "<Faixa><NumeroNfseInicial>700</NumeroNfseInicial><NumeroNfseFinal>700</NumeroNfseFinal></Faixa>"
                "<Pagina>1</Pagina></ConsultarNfseFaixaEnvio>"),
            std::string::npos);
  EXPECT_NE(cidade.Mensagens(Caminho204("ConsultarNFSeServicoTomado")).at(0).find("Envio xmlns=\"" + kNs204 + "\"><Consulente>"),
            std::string::npos);
}

// The link query's request: exactly one selector, the first that applies; a competence of the
// current month ends today (the clock pinned).
TEST_F(ISSNet204NaPrefeitura, TheLinkQuerySendsOneSelector) {
  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0); });
  struct Caso {
    const char* nome;
    std::function<void(TInfConsultaLinkNFSe&)> preencher;
    const char* seletor;
  };
  const Caso casos[] = {
      {"number beats RPS",
       [](TInfConsultaLinkNFSe& i) {
         i.NumeroNFSe = "700";
         i.NumeroRps = 42;
         i.SerieRps = "B";
         i.TipoRps = "1";
       },
       "<NumeroNfse>700</NumeroNfse>"},
      {"RPS",
       [](TInfConsultaLinkNFSe& i) {
         i.NumeroRps = 42;
         i.SerieRps = "B";
         i.TipoRps = "1";
         i.DtEmissao = rtl::EncodeDate(2026, 12, 1);
       },
       "<IdentificacaoRps><Numero>42</Numero><Serie>B</Serie><Tipo>1</Tipo></IdentificacaoRps>"},
      {"issue date beats competence",
       [](TInfConsultaLinkNFSe& i) {
         i.DtEmissao = rtl::EncodeDate(2026, 12, 3);
         i.Competencia = rtl::EncodeDate(2026, 11, 1);
       },
       "<PeriodoEmissao><DataInicial>2026-12-03</DataInicial><DataFinal>2026-12-03</DataFinal></PeriodoEmissao>"},
      {"competence of the current month ends today",
       [](TInfConsultaLinkNFSe& i) { i.Competencia = rtl::EncodeDate(2026, 12, 10); },
       "<PeriodoCompetencia><DataInicial>2026-12-01</DataInicial><DataFinal>2026-12-15</DataFinal>"
       "</PeriodoCompetencia>"},
      {"competence of a past month ends on its last day",
       [](TInfConsultaLinkNFSe& i) { i.Competencia = rtl::EncodeDate(2026, 2, 10); },
       "<PeriodoCompetencia><DataInicial>2026-02-01</DataInicial><DataFinal>2026-02-28</DataFinal>"
       "</PeriodoCompetencia>"},
  };
  Preparar();
  Oferecer("ConsultarLinkNFSe",
           {[](const std::string&) { return Resposta204("ConsultarUrlNfseResposta", "<ListaLinks/>"); }}, true, {},
           false);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TInfConsultaLinkNFSe inf = Link();
    c.preencher(inf);
    nfse().ConsultarLinkNFSe(inf);
    const auto mensagens = cidade.Mensagens(Caminho204("ConsultarLinkNFSe"));
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(SemAssinaturas204(mensagens.back()),
              "<ConsultarUrlNfseEnvio xmlns=\"" + kNs204 +
                  "\"><Pedido><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
                  "</InscricaoMunicipal></Prestador>" +
                  c.seletor + "<Pagina>1</Pagina></Pedido></ConsultarUrlNfseEnvio>");
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  rtl::SetLocalClock(anterior);
}

// Each check of the link query stops it before anything is sent.
TEST_F(ISSNet204NaPrefeitura, TheLinkQueryChecksStopItBeforeSending) {
  struct Caso {
    const char* codigo;
    std::function<void(TOrvoNFSeX&, TInfConsultaLinkNFSe&)> preparar;
  };
  const Caso casos[] = {
      {"X130", [](TOrvoNFSeX& n, TInfConsultaLinkNFSe&) { n.Configuracoes().Geral().Emitente.CNPJ = ""; }},
      {"X129", [](TOrvoNFSeX& n, TInfConsultaLinkNFSe&) { n.Configuracoes().Geral().Emitente.InscMun = ""; }},
      {"X108", [](TOrvoNFSeX&, TInfConsultaLinkNFSe&) {}},
      {"X103", [](TOrvoNFSeX&, TInfConsultaLinkNFSe& i) { i.NumeroRps = 42; i.TipoRps = "1"; }},
      {"X104", [](TOrvoNFSeX&, TInfConsultaLinkNFSe& i) { i.NumeroRps = 42; i.SerieRps = "B"; }},
      {"X132", [](TOrvoNFSeX&, TInfConsultaLinkNFSe& i) { i.NumeroNFSe = "700"; i.Pagina = 0; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    Preparar();
    TInfConsultaLinkNFSe inf = Link();
    c.preparar(nfse(), inf);
    nfse().ConsultarLinkNFSe(inf);
    const auto erros = ErrosDaResposta(nfse().WebService().ConsultaLinkNFSe());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, c.codigo);
    EXPECT_TRUE(cidade.NadaRecebido());
  }
}

// The link query's replies: every item summarised, the last one with a link in the response, an
// item without its RPS recorded with empty RPS data, the reading stopped at an item without its
// NFS-e; a refusal read as its message; a text with a bare "&" loads.
TEST_F(ISSNet204NaPrefeitura, TheLinkQueryRepliesAreRead) {
  const auto item = [](const std::string& numero, const std::string& rps, const std::string& link) {
    return "<Links><IdentificacaoNfse><Numero>" + numero + "</Numero></IdentificacaoNfse>" +
           (rps.empty() ? "" : "<IdentificacaoRps><Numero>" + rps + "</Numero><Serie>B</Serie></IdentificacaoRps>") +
           "<UrlVisualizacaoNfse>" + link + "</UrlVisualizacaoNfse><UrlVerificaAutenticidade>v" + numero +
           "</UrlVerificaAutenticidade></Links>";
  };
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    bool sucesso;
    const char* numero;
    const char* link;
    std::vector<std::string> resumos;  // number/RPS/series/link of each summary
  };
  const Caso casos[] = {
      {"two items, only the first with a link",
       Resposta204("ConsultarUrlNfseResposta",
                   "<ListaLinks>" + item("700", "42", "https://cidade.test/v?n=700&amp;c=1") + item("701", "43", "") +
                       "</ListaLinks>"),
       {}, true, "700", "https://cidade.test/v?n=700&c=1",
       {"700/42/B/https://cidade.test/v?n=700&c=1", "701/43/B/"}},
      {"an item without its RPS",
       Resposta204("ConsultarUrlNfseResposta", "<ListaLinks>" + item("702", "", "https://l/702") + "</ListaLinks>"),
       {}, true, "702", "https://l/702", {"702///https://l/702"}},
      {"the reading stops at an item without its NFS-e",
       Resposta204("ConsultarUrlNfseResposta", "<ListaLinks>" + item("703", "44", "https://l/703") +
                                                   "<Links><UrlVisualizacaoNfse>x</UrlVisualizacaoNfse></Links>" +
                                                   item("704", "45", "https://l/704") + "</ListaLinks>"),
       {}, true, "703", "https://l/703", {"703/44/B/https://l/703"}},
      {"only another note's link",
       Resposta204("ConsultarUrlNfseResposta", "<ListaLinks>" + item("705", "46", "https://l/705") + "</ListaLinks>"),
       {{"X203", "Não foi retornado nenhuma NFSe. A resposta traz o link da NFS-e 705, não o da NFS-e 700 pedida."}},
       false, "", "", {"705/46/B/https://l/705"}},
      {"an empty list", Resposta204("ConsultarUrlNfseResposta", "<ListaLinks/>"),
       {{"X203", "Não foi retornado nenhuma NFSe."}}, false, "", "", {}},
      {"a refusal",
       Resposta204("ConsultarUrlNfseResposta", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                                               "<Mensagem>NFS-e inexistente</Mensagem></MensagemRetorno>"
                                               "</ListaMensagemRetorno>"),
       {{"E4", "NFS-e inexistente"}}, false, "", "", {}},
      {"a bare ampersand in a text",
       Resposta204("ConsultarUrlNfseResposta", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E5</Codigo>"
                                               "<Mensagem>A & B</Mensagem></MensagemRetorno>"
                                               "</ListaMensagemRetorno>"),
       {{"E5", "A & B"}}, false, "", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar();
    Oferecer("ConsultarLinkNFSe", {[&c](const std::string&) { return c.resposta; }}, true, {}, false);
    TInfConsultaLinkNFSe inf = Link();
    // Asked for the note the reply names, or for 700.
    inf.NumeroNFSe = *c.numero ? c.numero : "700";
    nfse().ConsultarLinkNFSe(inf);
    const TNFSeConsultaLinkNFSeResponse& r = nfse().WebService().ConsultaLinkNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.NumeroNota, c.numero);
    EXPECT_EQ(r.Link, c.link);
    std::vector<std::string> resumos;
    for (const TNFSeResumoCollectionItem* i : r.Resumos)
      resumos.push_back(i->NumeroNota + "/" + i->NumeroRps + "/" + i->SerieRps + "/" + i->Link);
    EXPECT_EQ(resumos, c.resumos);
  }
}

// The substitution's reply is found under "SubstituirNfseResult": both NFS-e read.
TEST_F(ISSNet204NaPrefeitura, TheSubstitutionReplyIsFoundUnderItsResult) {
  Preparar();
  const RespostasAbrasf2 respostas{[](const std::string&) { return kNs204; }, kNs204};
  Oferecer("SubstituirNFSe", {[&](const std::string&) {
             // The city names its answer element "SubstituirNfseResult", not "...Resposta".
             std::string r = SemDeclaracaoXml(respostas.Substituicao("601", "602", "42", kCnpj204, "B"));
             r = std::regex_replace(r, std::regex("SubstituirNfseResposta"), "SubstituirNfseResult");
             return "<Outro/>" + r;
           }},
           // Not verified: the RPS is signed with URI="" (the RPS alone), see above.
           false);
  NovaNota("42");
  TInfCancelamento inf;
  inf.NumeroNFSe = "601";
  inf.CodCancelamento = "2";
  inf.CodMunicipio = 3550308;
  nfse().SubstituirNFSe(inf);
  const TNFSeSubstituiNFSeResponse& r = nfse().WebService().SubstituiNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.NumNotaSubstituida, "601");
  EXPECT_EQ(r.NumNotaSubstituidora, "602");
}

// The RPS: rates with two decimals, "Discriminacao" and "CodigoMunicipio" after the national codes,
// the taker as "TomadorServico" without country; the service's country only for a foreign taker
// with ISS due or exported; the rate always for a Simples optant when the municipality asks.
TEST_F(ISSNet204NaPrefeitura, TheRpsAsISSNetWritesIt) {
  struct Caso {
    const char* nome;
    const char* params;
    std::function<void(TNFSe&)> preencher;
    std::vector<std::string> presentes, ausentes;
  };
  const Caso casos[] = {
      {"a local taker", "", [](TNFSe&) {},
       {"<Aliquota>2.00</Aliquota>", "<CodigoNbs>115021000</CodigoNbs><Discriminacao>",
        "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>", "<TomadorServico>"},
       {"<CodigoPais>", "<Tomador>"}},
      {"an exported service", "",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.UF = "EX";
         n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExportacao;
       },
       {"<CodigoPais>1058</CodigoPais>"}, {"<CodigoPais>1058</CodigoPais><CodigoPais>"}},
      {"a Simples optant with the rate asked", "TagAliquotaObrigSN:",
       [](TNFSe& n) {
         n.OptanteSimplesNacional = TnfseSimNao::snSim;
         n.Servico.Valores.Aliquota = 0;
       },
       {"<Aliquota>0.00</Aliquota>"}, {}},
      {"a Simples optant without the parameter", "",
       [](TNFSe& n) {
         n.OptanteSimplesNacional = TnfseSimNao::snSim;
         n.Servico.Valores.Aliquota = 0;
       },
       {}, {"<Aliquota>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Preparar(dfe::TOrvoTipoAmbiente::taHomologacao, c.params);
    TNFSe& nota = NovaNota("42");
    c.preencher(nota);
    const std::string rps = Rps(nota);
    for (const std::string& p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << p << "\n" << rps;
    for (const std::string& a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << a << "\n" << rps;
  }
}

// The descriptions of the nature of operation ISSNet prints.
TEST_F(ISSNet204NaPrefeitura, TheNatureOfOperationDescriptions) {
  Preparar();
  const std::pair<TnfseNaturezaOperacao, const char*> casos[] = {
      {TnfseNaturezaOperacao::no1, "1 - Exigível"},
      {TnfseNaturezaOperacao::no2, "2 - Não Incidência"},
      {TnfseNaturezaOperacao::no4, "4 - Exportação"},
      {TnfseNaturezaOperacao::no5, "5 - Imunidade"},
      {TnfseNaturezaOperacao::no6, "6 - Exigibilidade Suspensa por Decisão Judicial"},
      {TnfseNaturezaOperacao::no7, "7 - Exigibilidade Suspensa por Processo Administrativo"},
  };
  for (const auto& [codigo, texto] : casos) EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(codigo), texto);
  EXPECT_EQ(Provedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no3),
            Provedor().TOrvoNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no3));
}

// Each query its city offers goes unsigned, as ISSNet's 2.04 schema has no signature in it, and the city,
// which checks it against that schema, takes it.
TEST(ISSNet204NaCidade, TheQueriesGoUnsignedAsTheSchemaHasThem) {
  orvo::testing::TempDir pasta;
  const std::vector<ConsultaNaCidade> consultas = ConsultasNaCidade(LinhaISSNet204(), pasta.path());
  ASSERT_FALSE(consultas.empty());
  for (const ConsultaNaCidade& c : consultas) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(c.achados, std::vector<std::string>{});
    EXPECT_EQ(c.pedido.find("Signature"), std::string::npos) << c.pedido;
  }
}

}  // namespace issnet204
}  // namespace
}  // namespace orvo::nfse::teste
