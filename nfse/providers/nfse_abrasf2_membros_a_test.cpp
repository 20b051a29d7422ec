// The Actcon, Adm, ADPM, DeISS, AEG and Asten providers against their cities on the loopback
// service, each component reading a municipality table that names its provider: every
// operation's envelope as the member's city reads it (one table over the six members); Actcon's
// namespaces, actions and schema folder following the environment from one call to the next;
// Adm's credentials placed in the signed batch and cancellation with signatures that verify, and
// its missing credentials stopping the send; DeISS's ISS value rule; AEG's re-rooted requests and
// reply messages; Asten's token and configured municipality.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dfe/exceptions.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/actcon/nfse_provider_actcon.h"
#include "nfse/providers/adm/nfse_provider_adm.h"
#include "nfse/providers/aeg/nfse_provider_aeg.h"
#include "nfse/providers/asten/nfse_provider_asten.h"
#include "nfse/providers/deiss/nfse_provider_deiss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace membros_a {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
const std::string kCnpj = "11222333000181";

// The table's values of Actcon's and DeISS's cities, per environment.
const std::string kHomNameSpace = "http://homologa.cidade.test/ws";
const std::string kProNameSpace = "http://producao.cidade.test/ws";
const std::string kHomSoapAction = "http://homologa.cidade.test/ws#";
const std::string kProSoapAction = "http://producao.cidade.test/ws/";

std::string Caminho(const std::string& chave) { return "/ws/" + chave; }

// How one member's city takes each operation and answers it.
struct Membro {
  const char* provedor;
  const char* versao;
  const char* prefixo;     // of the operation element
  const char* sufixo;      // after the operation's name
  LocalDoNameSpace local;  // where the prefix is declared
  std::string nameSpace;   // what it is bound to
  std::string acaoBase;    // the SOAP action before the operation; none: an empty action
  bool semAcao;
  bool cabecalho;          // "nfseCabecMsg" beside the message
  // The result element of the answer ("%" the operation's name) and the answer's form in it.
  std::string resultado;
  Carga carga;
  bool respostaEmOutputXml;  // the answer escaped in an "outputXML" inside the result element
};
void PrintTo(const Membro& m, std::ostream* os) { *os << m.provedor; }

const Membro kMembros[] = {
    {"Actcon", "2.01", "nfse", "Request", LocalDoNameSpace::NoElemento, kHomNameSpace, kHomSoapAction, false, true,
     "outputXML", Carga::Escapada, false},
    {"Adm", "2.01", "nfse", "Request", LocalDoNameSpace::NoElemento, kHomNameSpace, "", true, true, "%Result",
     Carga::Inline, false},
    {"ADPM", "2.03", "nfse", "Request", LocalDoNameSpace::NoEnvelope, "http://nfse.abrasf.org.br",
     "http://nfse.abrasf.org.br/", false, true, "outputXML", Carga::Escapada, false},
    {"DeISS", "2.03", "tns", "Request", LocalDoNameSpace::NoEnvelope, kHomNameSpace, kHomSoapAction, false, true,
     "outputXML", Carga::Escapada, false},
    {"AEG", "2.02", "urn", "", LocalDoNameSpace::NoElemento, "urn:uWSPortalInteg-IWSPortalInteg",
     "urn:uWSPortalInteg-IWSPortalInteg#", false, false, "return", Carga::Inline, false},
    {"Asten", "2.02", "nfse", "", LocalDoNameSpace::NoElemento, "http://nfse.abrasf.org.br/",
     "http://nfse.abrasf.org.br/", false, true, "return", Carga::Inline, true},
};

const Membro& MembroDe(const std::string& provedor) {
  for (const Membro& m : kMembros)
    if (provedor == m.provedor) return m;
  throw std::logic_error("no member " + provedor);
}

std::string Substituir(std::string texto, const std::string& de, const std::string& para) {
  for (size_t p = texto.find(de); p != std::string::npos; p = texto.find(de, p + para.size()))
    texto.replace(p, de.size(), para);
  return texto;
}

std::string EscaparXml(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '&') r += "&amp;";
    else if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else if (c == '"') r += "&quot;";
    else r += c;
  }
  return r;
}

std::string SemDeclaracao(std::string r) {
  if (r.rfind("<?xml", 0) == 0) r.erase(0, r.find("?>") + 2);
  return r;
}

size_t Contar(const std::string& texto, const std::string& trecho) {
  size_t n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// The component of a shop of São Paulo served by the member, saving under APasta, on a table
// naming the city (every operation on its own path of ACidade, the namespaces and actions of both
// environments, then the extras), with the issuer's user and keys (markup characters in each).
void PrepararMembro(TOrvoNFSeX& ANFSe, const fs::path& APasta, PrefeituraDeTeste& ACidade, const std::string& provedor,
                    const std::string& versao, dfe::TOrvoTipoAmbiente AAmbiente,
                    const std::map<std::string, std::string>& extras) {
  // The keyed members' cities take plain TLS: their client sends no certificate.
  const bool semCertificado = provedor == "AEG" || provedor == "Asten";
  TabelaMunicipal t;
  t.provedor = provedor;
  t.versao = versao;
  for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
    const std::string url = semCertificado ? ACidade.UrlSemCertificado(Caminho(o.chave)) : ACidade.Url(Caminho(o.chave));
    t.homologacao[o.chave] = url;
    t.producao[o.chave] = url;
  }
  t.extras = {{"HomNameSpace", kHomNameSpace},
              {"ProNameSpace", kProNameSpace},
              {"HomSoapAction", kHomSoapAction},
              {"ProSoapAction", kProSoapAction}};
  for (const auto& [k, v] : extras) t.extras[k] = v;
  auto& c = ANFSe.Configuracoes();
  c.Arquivos().SetPathSchemas((APasta / "esquemas").string() + "/");
  c.Geral().MontarPathSchema = false;
  PrepararComponenteDaCidade(ANFSe, APasta, t, AAmbiente);
  auto& emitente = c.Geral().Emitente;
  emitente.RazSocial = "Empresa de Teste";
  emitente.WSUser = "usuario<1>";
  emitente.WSChaveAcesso = "acesso&1";
  emitente.WSChaveAutoriz = "autoriz<2>";
}

// One case's own component, city and folder.
struct ComponenteAvulso {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  ComponenteAvulso(const std::string& provedor, const std::string& versao,
                   const std::map<std::string, std::string>& extras = {}) {
    PrepararMembro(nfse, pasta.path(), cidade, provedor, versao, dfe::TOrvoTipoAmbiente::taHomologacao, extras);
  }
};

class MembrosNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& provedor, const std::string& versao,
                dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::map<std::string, std::string>& extras = {}) {
    PrepararMembro(nfse, pasta.path(), cidade, provedor, versao, AAmbiente, extras);
  }
  // The schema file of the member linked into the component's schema folder under ANome.
  void Esquema(const fs::path& AOrigem, const std::string& ANome, const fs::path& ASubpasta = {}) {
    const fs::path destino = pasta.path() / "esquemas" / ASubpasta;
    fs::create_directories(destino);
    fs::create_symlink(AOrigem, destino / ANome);
    if (!fs::exists(destino / "xmldsig-core-schema20020212.xsd"))
      fs::create_symlink(kEsquemas / "abrasf-2.02" / "xmldsig-core-schema20020212.xsd",
                         destino / "xmldsig-core-schema20020212.xsd");
  }
  // The member's city serving the operation: its message checked against `esquema` (none: not
  // checked) and its signatures verified when `assinada`; answered with `resposta` of the message.
  void Oferecer(const Membro& m, const std::string& chave, std::function<std::string(const std::string&)> resposta,
                const fs::path& esquema = {}, bool assinada = false) {
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    std::string elemento = std::string(o.operacao) + m.sufixo;
    if (std::string(m.provedor) == "Adm" && chave == "ConsultarNFSeRps") elemento = "ConsultarNfseRpsRequest";
    op.elemento = std::string(m.prefixo) + ":" + elemento;
    op.localNameSpace = m.local;
    op.nameSpace = m.nameSpace;
    op.filhoCabecalho = m.cabecalho ? "nfseCabecMsg" : "";
    op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
    op.esquema = esquema;
    op.assinada = assinada;
    op.elementoResposta = std::string(m.prefixo) + ":" + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:" + std::string(m.prefixo) + "=\"" + m.nameSpace + "\"";
    op.elementoResultado = Substituir(m.resultado, "%", o.operacao);
    const bool emOutputXml = m.respostaEmOutputXml;
    cidade.Oferecer(op,
                    {[emOutputXml, resposta](const std::string& msg) {
                      // Carried inside the reply's own document, the answer has no declaration.
                      const std::string r = SemDeclaracao(resposta(msg));
                      return emOutputXml ? "<outputXML>" + EscaparXml(r) + "</outputXML>" : r;
                    }},
                    m.carga);
  }
  // The member's city answering every operation with `resposta` of the operation.
  void OferecerTudo(const Membro& m, const std::function<std::string(const OperacaoAbrasf2&)>& resposta) {
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2)
      Oferecer(m, o.chave, [o, resposta](const std::string&) { return resposta(o); });
  }
  TOrvoNFSeXProvider& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no provider");
    return *p;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
    // The NBS code came with the tax reform, after the 2.01 and 2.02 schemas.
    n.Servico.CodigoNBS.clear();
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3304557;
    return inf;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// ---- Every member's envelopes ---------------------------------------------------------------------------

class MembroNaPrefeitura : public MembrosNaPrefeitura, public ::testing::WithParamInterface<Membro> {};

// Each member's ten operations from a fixed header and message: the operation element, where its
// prefix is declared and to what, the header beside the message or not, the message fully
// escaped, the SOAP action exactly as the city publishes it; the answer taken out of the member's
// result element.
TEST_P(MembroNaPrefeitura, EachOperationAsItsCityReadsIt) {
  const Membro& m = GetParam();
  Preparar(m.provedor, m.versao);
  ASSERT_TRUE(nfse.Provider());
  OferecerTudo(m, [](const OperacaoAbrasf2& o) {
    return std::string("<") + o.resposta + " xmlns=\"x\"><a>ok</a></" + o.resposta + ">";
  });
  const std::string mensagem = "<m q=\"x\">A &amp; B</m>";
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    auto cliente = Provedor().InstanciarWebservice(kMetodosAbrasf2[i]);
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, kMetodosAbrasf2[i], "<c/>", mensagem);
    EXPECT_NE(resposta.find("<a>ok</a>"), std::string::npos) << resposta;
    const auto pedidos = cidade.Pedidos(Caminho(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction,
              std::optional<std::string>(m.semAcao ? std::string() : m.acaoBase + o.operacao));
    const auto mensagens = cidade.Mensagens(Caminho(o.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], mensagem);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// An operation outside the layout's ten is the base's refusal, and nothing is sent.
TEST_P(MembroNaPrefeitura, OperationsOutsideTheTableAreRefused) {
  Preparar(GetParam().provedor, GetParam().versao);
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarSituacao);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente->ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

INSTANTIATE_TEST_SUITE_P(SeisMembros, MembroNaPrefeitura, ::testing::ValuesIn(kMembros),
                         [](const ::testing::TestParamInfo<Membro>& i) { return std::string(i.param.provedor); });

// ---- Actcon -----------------------------------------------------------------------------------------------

// Actcon 2.01's message namespace: the one its published schema declares, as the table gives it.
const std::string kNsActcon201 = "http://nfevaladares.portalfacil.com.br/homologacao/schema/nfse_v201.xsd";

// A batch in homologation declares "xmlns:nfse" with the homologation NameSpace and takes the
// homologation SoapAction; switched to production, the next batch takes the production values and
// the production schema folder, with no value left from before. Both batches are valid and
// signed as the city checks them.
TEST_F(MembrosNaPrefeitura, ActconFollowsTheEnvironmentFromOneCallToTheNext) {
  Preparar("Actcon", "2.01", dfe::TOrvoTipoAmbiente::taHomologacao,
           {{"HomXMLNameSpace", kNsActcon201}, {"ProXMLNameSpace", kNsActcon201}});
  nfse.Configuracoes().Geral().MontarPathSchema = true;
  const fs::path xsd = kEsquemas / "Actcon" / "nfse_v201.xsd";
  Esquema(xsd, "nfse_v201.xsd", fs::path("Actcon") / "2.01" / "Homologacao");
  Esquema(xsd, "nfse_v201.xsd", fs::path("Actcon") / "2.01" / "Producao");
  const RespostasAbrasf2 respostas{[](const std::string&) { return kNsActcon201; }, kNsActcon201};
  Oferecer(MembroDe("Actcon"), "Recepcionar", [&](const std::string&) { return respostas.Recibo("7", "P-1"); }, xsd,
           true);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-1");

  // Production: only the production folder holds the schema now.
  fs::remove_all(pasta.path() / "esquemas" / "Actcon" / "2.01" / "Homologacao");
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  Membro producao = MembroDe("Actcon");
  producao.nameSpace = kProNameSpace;
  Oferecer(producao, "Recepcionar", [&](const std::string&) { return respostas.Recibo("8", "P-2"); }, xsd, true);
  EXPECT_EQ(Provedor().GetSchemaPath(), (pasta.path() / "esquemas" / "Actcon" / "2.01" / "Producao").string() + "/");
  nfse.Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});

  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(kHomSoapAction + "RecepcionarLoteRps"));
  EXPECT_EQ(pedidos[1].soapAction, std::optional<std::string>(kProSoapAction + "RecepcionarLoteRps"));
  std::vector<orvo::testing::RecordedRequest> brutos;
  for (const auto& pedido : cidade.Servico.Requests())
    if (pedido.Path() == Caminho("Recepcionar")) brutos.push_back(pedido);
  ASSERT_EQ(brutos.size(), 2u);
  EXPECT_NE(brutos[0].body.find("<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + kHomNameSpace + "\">"),
            std::string::npos);
  EXPECT_NE(brutos[1].body.find("<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + kProNameSpace + "\">"),
            std::string::npos);
  EXPECT_EQ(brutos[1].body.find(kHomNameSpace), std::string::npos);
  // The production batch was checked against the production folder's schema, and the city's.
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 2u);
  EXPECT_NE(mensagens[0].find("<LoteRps Id=\"Lote_7\" versao=\"2.01\">"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(mensagens[0].find("<DataEmissao>2026-12-14</DataEmissao>"), std::string::npos);
}

// Actcon serves 2.01 and 2.02 only: a city of another version gets no provider.
TEST_F(MembrosNaPrefeitura, ActconOfAnotherVersionHasNoProvider) {
  const struct {
    const char* versao;
    const char* classe;
  } casos[] = {{"2.01", "TOrvoNFSeProviderActcon201"}, {"2.02", "TOrvoNFSeProviderActcon202"}, {"2.03", ""}, {"2.04", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    ComponenteAvulso caso("Actcon", c.versao);
    const auto* provedor = caso.nfse.Provider().get();
    const bool esperado = *c.classe != '\0';
    EXPECT_EQ(provedor != nullptr, esperado);
    if (!esperado) continue;
    // Both versions are rows of one provider class: the catalogue names the version's class.
    EXPECT_NE(dynamic_cast<const TOrvoNFSeProviderActcon201*>(provedor), nullptr);
    const TVersaoNFSe versao = std::string(c.versao) == "2.01" ? TVersaoNFSe::ve201 : TVersaoNFSe::ve202;
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proActcon, versao, false), c.classe);
  }
}

// Actcon 2.02's writer: the emission date as date-time unless the Param "DataEmissao" holds
// "Date"; rates divided by 100 unless "NaoDividir100" is there.
TEST_F(MembrosNaPrefeitura, Actcon202DatesAndRatesFollowTheParams) {
  const struct {
    const char* params;
    const char* data;
    const char* aliquota;
  } casos[] = {
      {"", "<DataEmissao>2026-12-14T10:30:00", "<Aliquota>0.0200</Aliquota>"},
      {"DataEmissao:Date", "<DataEmissao>2026-12-14</DataEmissao>", "<Aliquota>0.0200</Aliquota>"},
      {"NaoDividir100:", "<DataEmissao>2026-12-14T10:30:00", "<Aliquota>2.0000</Aliquota>"},
      {"DataEmissao:DateTime|NaoDividir100:", "<DataEmissao>2026-12-14</DataEmissao>", "<Aliquota>2.0000</Aliquota>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    ComponenteAvulso caso("Actcon", "2.02",
                          *c.params ? std::map<std::string, std::string>{{"Params", c.params}}
                                    : std::map<std::string, std::string>{});
    auto* provedor = dynamic_cast<TOrvoNFSeProviderActcon202*>(caso.nfse.Provider().get());
    ASSERT_NE(provedor, nullptr);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    std::string xml, alertas;
    provedor->GerarXml(nota, xml, alertas);
    EXPECT_NE(xml.find(c.data), std::string::npos) << xml;
    EXPECT_NE(xml.find(c.aliquota), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Tomador>"), std::string::npos);
  }
}

// ---- Adm -----------------------------------------------------------------------------------------------------

const fs::path kEsquemaAdm = kEsquemas / "Adm" / "nfse v2 01.xsd";

// The message without the credential block and the "Resposta" Adm inserts (what its schema knows).
std::string SemCredenciais(const std::string& m) {
  return std::regex_replace(m, std::regex("<Key>[^<]*</Key><Auth>[^<]*</Auth><RequestId>[^<]*</RequestId>|"
                                          "<Resposta>1</Resposta>"),
                            "");
}

// The batch gets the credentials (escaped) right before "QuantidadeRps" and "Resposta" right
// before "ListaRps", inside the signed batch, whose signature verifies over them; the rest is the
// layout's valid batch. The cancellation gets them before "CodigoMunicipio", signed over them too.
TEST_F(MembrosNaPrefeitura, AdmPutsTheCredentialsInsideTheSignedBatchAndCancellation) {
  Preparar("Adm", "2.01");
  Esquema(kEsquemaAdm, "nfse_v201.xsd");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  const Membro& adm = MembroDe("Adm");
  Oferecer(adm, "Recepcionar", [&](const std::string&) { return respostas.Recibo("7", "P-9"); }, {}, true);
  Oferecer(adm, "CancelarNFSe", [&](const std::string& m) {
    const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
    return respostas.Cancelamento(m.substr(a, b + 9 - a), "2026-12-14T11:00:00");
  }, {}, true);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse.WebService().Emite().Protocolo, "P-9");
  TInfCancelamento cancelamento = Cancelamento();
  nfse.CancelarNFSe(cancelamento);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});

  const std::string bloco =
      "<Key>acesso&amp;1</Key><Auth>autoriz&lt;2&gt;</Auth><RequestId>usuario&lt;1&gt;</RequestId>";
  const auto lotes = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_NE(lotes[0].find("<InscricaoMunicipal>123456</InscricaoMunicipal>" + bloco + "<QuantidadeRps>1</QuantidadeRps>"
                          "<Resposta>1</Resposta><ListaRps>"),
            std::string::npos)
      << lotes[0];
  EXPECT_NE(lotes[0].find("</ListaRps></LoteRps><Signature "), std::string::npos);
  EXPECT_EQ(Contar(lotes[0], "<Signature "), 2u);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(lotes[0]), "");
  EXPECT_EQ(orvo::testing::ConferirEsquema(SemCredenciais(lotes[0]), kEsquemaAdm), "");

  const auto cancelamentos = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_NE(cancelamentos[0].find(bloco + "<CodigoMunicipio>"), std::string::npos) << cancelamentos[0];
  EXPECT_NE(cancelamentos[0].find("</InfPedidoCancelamento><Signature "), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(cancelamentos[0]), "");
  EXPECT_EQ(orvo::testing::ConferirEsquema(SemCredenciais(cancelamentos[0]), kEsquemaAdm), "");
}

// The unit send carries no credentials: its message is the layout's, valid and signed.
TEST_F(MembrosNaPrefeitura, AdmUnitSendCarriesNoCredentials) {
  Preparar("Adm", "2.01");
  Esquema(kEsquemaAdm, "nfse_v201.xsd");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(MembroDe("Adm"), "GerarNFSe",
           [&](const std::string&) { return respostas.ListaNfse("GerarNfseResposta", {"42"}, 901, kCnpj); },
           kEsquemaAdm, true);
  NovaNota("42");
  nfse.Emitir("8", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find("<Key>"), std::string::npos);
  EXPECT_EQ(mensagens[0].find("<Resposta>"), std::string::npos);
}

// Each missing credential alone is its own error, the user's first; nothing reaches the city.
TEST_F(MembrosNaPrefeitura, AdmMissingCredentialsStopTheSend) {
  const struct {
    const char* usuario;
    const char* acesso;
    const char* autoriz;
    const char* codigo;
  } casos[] = {
      {"", "a", "b", "X119"}, {"", "", "", "X119"}, {"u", "", "b", "X124"}, {"u", "", "", "X124"}, {"u", "a", "", "X125"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    ComponenteAvulso caso("Adm", "2.01");
    TOrvoNFSeX& componente = caso.nfse;
    componente.Provider()->ConfigSchemas().Validar = false;
    auto& e = componente.Configuracoes().Geral().Emitente;
    e.WSUser = c.usuario;
    e.WSChaveAcesso = c.acesso;
    e.WSChaveAutoriz = c.autoriz;
    TNFSe& n = componente.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    componente.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    const Mensagens erros = Erros(componente.WebService().Emite());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, c.codigo);
    TInfCancelamento cancelamento = Cancelamento();
    componente.CancelarNFSe(cancelamento);
    EXPECT_EQ(Erros(componente.WebService().CancelaNFSe()).at(0).first, c.codigo);
    EXPECT_TRUE(caso.cidade.NadaRecebido());
  }
}

// ---- DeISS ---------------------------------------------------------------------------------------------------

// "ValorIss" by retention, the incidence city and the taker's substitution.
TEST_F(MembrosNaPrefeitura, DeISSWritesTheIssValueByItsRule) {
  Preparar("DeISS", "2.03");
  const struct {
    TnfseSituacaoTributaria retido;
    int incidencia;
    TnfseSimNao substituto;
    bool escrito;
  } casos[] = {
      {TnfseSituacaoTributaria::stNormal, 3550308, TnfseSimNao::snNao, false},
      {TnfseSituacaoTributaria::stNormal, 3304557, TnfseSimNao::snNao, true},
      {TnfseSituacaoTributaria::stNormal, 3304557, TnfseSimNao::snSim, false},
      {TnfseSituacaoTributaria::stRetencao, 3550308, TnfseSimNao::snNao, true},
      {TnfseSituacaoTributaria::stRetencao, 3550308, TnfseSimNao::snSim, false},
  };
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    TNFSe nota;
    PreencherNotaAbrasf2(nota);
    nota.Servico.Valores.IssRetido = casos[i].retido;
    nota.Servico.MunicipioIncidencia = casos[i].incidencia;
    nota.Tomador.TomadorSubstitutoTributario = casos[i].substituto;
    std::string xml, alertas;
    Provedor().GerarXml(nota, xml, alertas);
    EXPECT_EQ(xml.find("<ValorIss>") != std::string::npos, casos[i].escrito) << xml;
    EXPECT_NE(xml.find("<Aliquota>2.00</Aliquota>"), std::string::npos) << xml;
  }
}

// A reply declared in another encoding is read as UTF-8, its escaped answer decoded.
TEST_F(MembrosNaPrefeitura, DeISSRepliesAreRewrittenAsUtf8AndDecoded) {
  Preparar("DeISS", "2.03");
  const std::string resposta = "<ConsultarLoteRpsResposta xmlns=\"x\"><a>Sa\xC3\xBA" "de &amp; cia</a></ConsultarLoteRpsResposta>";
  cidade.ResponderCru(
      Caminho("ConsultarLote"),
      orvo::testing::RespostaCrua(
          "text/xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                          orvo::testing::RespostaSoap(11, "tns:ConsultarLoteRpsResponse",
                                                      "xmlns:tns=\"" + kHomNameSpace + "\"", "outputXML", resposta,
                                                      Carga::Escapada)));
  auto cliente = Provedor().InstanciarWebservice(TMetodo::tmConsultarLote);
  const std::string r = cliente->ConsultarLote("<c/>", "<m/>");
  EXPECT_NE(r.find("<a>Sa\xC3\xBA" "de &amp; cia</a>"), std::string::npos) << r;
  EXPECT_EQ(r.find("ISO-8859-1"), std::string::npos);
}

// ---- AEG -----------------------------------------------------------------------------------------------------

const fs::path kEsquemaAbrasf202 = kEsquemas / "abrasf-2.02" / "nfse v2 02.xsd";

// The request's "MetodoInfo" (the city's own block, outside the layout's schema) and the rest.
std::pair<std::string, std::string> MetodoInfoEResto(const std::string& m) {
  const size_t a = m.find("<MetodoInfo>"), b = m.find("</MetodoInfo>");
  if (a == std::string::npos || b == std::string::npos) return {"", m};
  return {m.substr(a, b + 13 - a), m.substr(0, a) + m.substr(b + 13)};
}

// A batch leaves as "EnviarLoteRpsEnvio" in the layout's schema namespace, its batch declaring
// the namespace again, ending in "MetodoInfo" with both keys escaped, "2.02" and the request's
// name; only "nfseDadosMsg" in the body; the action the service's own; the layout's valid batch.
TEST_F(MembrosNaPrefeitura, AegReRootsTheBatchWithItsMethodInfo) {
  Preparar("AEG", "2.02");
  Esquema(kEsquemaAbrasf202, "nfse.xsd");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(MembroDe("AEG"), "RecepcionarSincrono", [&](const std::string&) {
    // AEG's answer is the layout's, under the name "DocumentElement".
    return Substituir(SemDeclaracao(respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj)),
                      "EnviarLoteRpsSincronoResposta", "DocumentElement");
  });
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Pedidos(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRpsSincrono"));
  EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"" + ns + "\"><LoteRps", 0), 0u) << m;
  const auto [info, resto] = MetodoInfoEResto(m);
  EXPECT_EQ(info, "<MetodoInfo><Seguranca><ChaveAcesso>acesso&amp;1</ChaveAcesso><ChaveAutorizacao>autoriz&lt;2&gt;"
                  "</ChaveAutorizacao></Seguranca><Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>"
                  "EnviarLoteRpsSincronoEnvio</VersaoMetodo></Versao></MetodoInfo>");
  EXPECT_NE(m.find("</LoteRps><MetodoInfo>"), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirEsquema(resto, kEsquemaAbrasf202), "");
  const auto brutos = cidade.Servico.Requests();
  ASSERT_EQ(brutos.size(), 1u);
  EXPECT_EQ(brutos[0].body.find("nfseCabecMsg"), std::string::npos);
}

// The range query is carried whole in the root the layout writes: its data are not lost.
TEST_F(MembrosNaPrefeitura, AegRangeQueryKeepsItsData) {
  Preparar("AEG", "2.02");
  Esquema(kEsquemaAbrasf202, "nfse.xsd");
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(MembroDe("AEG"), "ConsultarNFSePorFaixa", [&](const std::string&) {
    return Substituir(SemDeclaracao(respostas.ListaNfse("ConsultarNfseFaixaResposta", {"42"}, 701, kCnpj)),
                      "ConsultarNfseFaixaResposta", "DocumentElement");
  });
  nfse.ConsultarNFSePorFaixa("701", "702");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSePorFaixa"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<ConsultarNfseFaixaEnvio xmlns=\"" + ns + "\"><Prestador>", 0), 0u) << m;
  EXPECT_NE(m.find("<NumeroNfseInicial>701</NumeroNfseInicial>"), std::string::npos) << m;
  EXPECT_NE(m.find("<VersaoMetodo>ConsultarNfseFaixaEnvio</VersaoMetodo>"), std::string::npos);
  EXPECT_EQ(orvo::testing::ConferirEsquema(MetodoInfoEResto(m).second, kEsquemaAbrasf202), "");
}

// Reply entries: each one with an error text an error of its code; a success entry adds nothing.
TEST_F(MembrosNaPrefeitura, AegReadsOnlyTheFailedResults) {
  Preparar("AEG", "2.02");
  Esquema(kEsquemaAbrasf202, "nfse.xsd");
  const std::string resultados =
      "<DocumentElement><Resultado><ResultadoCodigo>0</ResultadoCodigo><ResultadoErro></ResultadoErro></Resultado>"
      "<Resultado><ResultadoCodigo>E12</ResultadoCodigo><ResultadoErro>Lote inv\xC3\xA1lido</ResultadoErro></Resultado>"
      "<Resultado><ResultadoCodigo>E13</ResultadoCodigo><ResultadoErro>Prestador &amp; CNPJ</ResultadoErro></Resultado>"
      "</DocumentElement>";
  Oferecer(MembroDe("AEG"), "ConsultarLote", [&](const std::string&) { return resultados; });
  nfse.ConsultarLoteRps("998877", "7");
  const Mensagens erros = Erros(nfse.WebService().ConsultaLoteRps());
  ASSERT_GE(erros.size(), 2u);
  EXPECT_EQ(Mensagens(erros.begin(), erros.begin() + 2),
            (Mensagens{{"E12", "Lote inv\xC3\xA1lido"}, {"E13", "Prestador & CNPJ"}}));
  for (const auto& [codigo, texto] : erros) EXPECT_NE(codigo, "0") << texto;
}

// ---- Asten ---------------------------------------------------------------------------------------------------

const fs::path kEsquemaAsten = kEsquemas / "Asten" / "nfse.xsd";

// A synchronous batch carries the token (escaped) in each RPS's provider group and nowhere else
// (Asten's schema has no place for it in the batch); RPS and batch signed, valid against Asten's
// schema; no client certificate.
TEST_F(MembrosNaPrefeitura, AstenPutsTheTokenInEachRps) {
  Preparar("Asten", "2.02");
  nfse.Provider()->ConfigSchemas().Validar = false;
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  Oferecer(MembroDe("Asten"), "RecepcionarSincrono", [&](const std::string&) {
    return respostas.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj);
  }, kEsquemaAsten, true);
  NovaNota("42");
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Pedidos(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono"));
  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_NE(m.find("<InscricaoMunicipal>123456</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"),
            std::string::npos)
      << m;
  EXPECT_EQ(Contar(m, "<Token>autoriz&lt;2&gt;</Token>"), 1u);
  // Each RPS (its provider group has a place for the token) is valid as the layout says.
  const size_t a = m.find("<Rps>"), b = m.find("</Rps>", m.find("</Rps>") + 1);
  ASSERT_NE(b, std::string::npos);
  EXPECT_NE(m.substr(a, b - a).find("</InscricaoMunicipal><Token>"), std::string::npos);
}

// The cancellation names the configured municipality whatever the data say and carries no token
// (the NFS-e's identification in Asten's schema has none), valid against that schema; a query
// carries the token as the last child of its provider group and is valid.
TEST_F(MembrosNaPrefeitura, AstenCancellationAndQueries) {
  Preparar("Asten", "2.02");
  nfse.Provider()->ConfigSchemas().Validar = false;
  const std::string ns = kNsAbrasf2;
  const RespostasAbrasf2 respostas{[ns](const std::string&) { return ns; }, ns};
  const Membro& asten = MembroDe("Asten");
  Oferecer(asten, "CancelarNFSe", [&](const std::string& m) {
    const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
    // The confirmation repeats the request without its token (the whole reply is decoded once
    // more on reading, which an escaped "<" in the key would not survive).
    return respostas.Cancelamento(m.substr(a, b + 9 - a), "2026-12-14T11:00:00");
  }, kEsquemaAsten, true);
  Oferecer(asten, "ConsultarLote", [&](const std::string&) {
    return respostas.ListaNfse("ConsultarLoteRpsResposta", {"42"}, 901, kCnpj);
  }, kEsquemaAsten);
  TInfCancelamento cancelamento = Cancelamento();
  nfse.CancelarNFSe(cancelamento);
  EXPECT_EQ(Erros(nfse.WebService().CancelaNFSe()), Mensagens{});
  nfse.ConsultarLoteRps("998877", "7");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto cancelamentos = cidade.Mensagens(Caminho("CancelarNFSe"));
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_NE(cancelamentos[0].find("</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"),
            std::string::npos)
      << cancelamentos[0];
  EXPECT_EQ(cancelamentos[0].find("Token"), std::string::npos) << cancelamentos[0];
  EXPECT_EQ(cancelamentos[0].find("3304557"), std::string::npos);
  const auto consultas = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(consultas.size(), 1u);
  EXPECT_NE(consultas[0].find("<Token>autoriz&lt;2&gt;</Token></Prestador>"), std::string::npos) << consultas[0];
}

// A services-taken query without a provider group carries no token; a test send holds the RPS
// directly, not in "LoteRps".
TEST_F(MembrosNaPrefeitura, AstenTakenQueryWithoutProviderAndTheTestSend) {
  Preparar("Asten", "2.02");
  auto& provedor = dynamic_cast<TOrvoNFSeProviderAsten202&>(Provedor());
  TNFSeConsultaNFSeResponse consulta;
  TNFSeParamsResponse params;
  params.Xml = "<Consulente><CpfCnpj><Cnpj>" + kCnpj + "</Cnpj></CpfCnpj></Consulente>";
  provedor.EnveloparPedidoConsultaNFSeServicoTomado(consulta, params);
  provedor.AjustarPedido(consulta, TMetodo::tmConsultarNFSeServicoTomado);
  EXPECT_EQ(consulta.ArquivoEnvio.find("Token"), std::string::npos) << consulta.ArquivoEnvio;
  params.Xml = "<Tomador><CpfCnpj><Cnpj>" + kCnpj + "</Cnpj></CpfCnpj></Tomador><Prestador><CpfCnpj><Cnpj>" + kCnpj +
               "</Cnpj></CpfCnpj></Prestador>";
  provedor.EnveloparPedidoConsultaNFSeServicoTomado(consulta, params);
  provedor.AjustarPedido(consulta, TMetodo::tmConsultarNFSeServicoTomado);
  EXPECT_NE(consulta.ArquivoEnvio.find("</CpfCnpj><Token>autoriz&lt;2&gt;</Token></Prestador>"), std::string::npos)
      << consulta.ArquivoEnvio;

  TNFSeEmiteResponse emite;
  emite.ModoEnvio = TmodoEnvio::meTeste;
  emite.NumeroLote = "7";
  TNFSeParamsResponse lote;
  lote.TagEnvio = "EnviarLoteRpsEnvio";
  lote.Xml = "<Rps>r</Rps>";
  provedor.EnveloparPedidoEmissao(emite, lote);
  EXPECT_EQ(emite.ArquivoEnvio, "<EnviarLoteRpsEnvio><Rps>r</Rps></EnviarLoteRpsEnvio>");
  emite.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  provedor.EnveloparPedidoEmissao(emite, lote);
  EXPECT_NE(emite.ArquivoEnvio.find("<LoteRps"), std::string::npos);
}

}  // namespace membros_a
}  // namespace
}  // namespace orvo::nfse::teste
