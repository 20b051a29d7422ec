// The Betha provider on ABRASF 2.02 against a Betha city on the loopback service's plain TLS port
// (no client certificate asked, an expired one configured), the component reading the municipality
// table that names it: each operation's envelope with its bare SOAP action, the signed batch
// checked against Betha's schema, the identifiers of batch and declaration, the answers under
// "return" (the substitution's through its fall-back), the writer's conditional groups and the
// provider table's choice by version.
#include "nfse/providers/betha/nfse_provider_betha202.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace betha202 {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Betha offers.
const std::string kNsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";
const fs::path kEsquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Betha";
const std::string kCnpj = "11222333000181";

struct OperacaoBetha {
  const char* chave;
  TMetodo metodo;
  const char* operacao;
  const char* acao;
};
const OperacaoBetha kOperacoes[] = {
    {"Recepcionar", TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsEnvio"},
    {"RecepcionarSincrono", TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono",
     "RecepcionarLoteRpsSincronoEnvio"},
    {"GerarNFSe", TMetodo::tmGerar, "GerarNfse", "GerarNfseEnvio"},
    {"ConsultarLote", TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsEnvio"},
    {"ConsultarNFSePorFaixa", TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio"},
    {"ConsultarNFSeRps", TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"},
    {"ConsultarNFSeServicoPrestado", TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
     "ConsultarNfseServicoPrestadoEnvio"},
    {"ConsultarNFSeServicoTomado", TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
     "ConsultarNfseServicoTomadoEnvio"},
    {"CancelarNFSe", TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseEnvio"},
    {"SubstituirNFSe", TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseEnvio"},
};

const OperacaoBetha& DaChave(const std::string& chave) {
  for (const OperacaoBetha& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error("no Betha operation " + chave);
}

std::string Caminho(const std::string& chave) { return "/betha/" + chave; }

// Betha's answers: in its namespace, the types unprefixed.
const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNsBetha; }, kNsBetha};

class Betha202NaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& versao = "2.02", const std::string& params = "") {
    TabelaMunicipal t;
    t.provedor = "Betha";
    t.versao = versao;
    if (!params.empty()) t.extras["Params"] = params;
    for (const OperacaoBetha& o : kOperacoes) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    FComponente = std::make_unique<TOrvoNFSeX>();
    auto& c = nfse().Configuracoes();
    c.Arquivos().SetPathSchemas(kEsquemas.string() + "/");
    c.Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse(), pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  TOrvoNFSeX& nfse() { return *FComponente; }
  // The operation as the city reads it: "tns:<Operation>" declared on the envelope, header and
  // message escaped, the answer escaped in "return".
  void Oferecer(const std::string& chave, bool assinada, std::vector<PrefeituraDeTeste::Resposta> respostas,
                bool validada = true) {
    const OperacaoBetha& o = DaChave(chave);
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = std::string("tns:") + o.operacao;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsBetha;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
    if (validada) op.esquema = kEsquemas / "nfse_v202.xsd";
    op.assinada = assinada;
    op.elementoResposta = std::string("ns2:") + o.operacao + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsBetha + "\"";
    op.elementoResultado = "return";
    cidade.Oferecer(op, std::move(respostas));
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Tomador.RazaoSocial = "A & B Consultoria";
    n.Servico.CodigoNBS = "";  // Betha's 2.02 schema has no NBS code
    return n;
  }
  // The RPS of the note as the provider writes it.
  std::string Rps(TNFSe& nota) {
    std::string xml, alertas;
    dynamic_cast<TOrvoNFSeXProvider&>(*nfse().Provider()).GerarXml(nota, xml, alertas);
    return xml;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> FComponente;
};

// Each operation: "tns:<Operation>" with "tns" on the envelope, the bare action, the header and a
// message with "&" and "]]>" escaped whole, no client certificate though an expired one is set.
TEST_F(Betha202NaPrefeitura, EachOperationsEnvelopeAsTheCityReadsIt) {
  Preparar();
  nfse().Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "expired.pfx").string());
  const std::string cabecalho = "<cabecalho versao=\"2.02\"/>";
  const std::string mensagem = "<m q=\"]]>\">A &amp; B</m>";
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse().Provider().get());
  ASSERT_NE(provedor, nullptr);
  for (const OperacaoBetha& o : kOperacoes) {
    SCOPED_TRACE(o.chave);
    cidade.Servico.ClearRequests();
    Oferecer(o.chave, false, {[](const std::string&) { return std::string("<Resposta>ok</Resposta>"); }}, false);
    auto cliente = provedor->InstanciarWebservice(o.metodo);
    const std::string resposta = ChamarOperacaoAbrasf2(*cliente, o.metodo, cabecalho, mensagem);
    ASSERT_EQ(cidade.Findings(), std::vector<std::string>{});
    const auto pedidos = cidade.Pedidos(Caminho(o.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(o.acao));
    EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
    EXPECT_EQ(cidade.Mensagens(Caminho(o.chave)).back(), mensagem);
    EXPECT_NE(resposta.find("ok"), std::string::npos) << resposta;
  }
}

// The batch: "lote" + its number, each declaration "rps" + its RPS number's digits, every RPS and
// the batch signed and valid against Betha's schema; the protocol read under "return".
TEST_F(Betha202NaPrefeitura, TheSignedBatchAndItsIdentifiers) {
  Preparar();
  Oferecer("Recepcionar", true, {[](const std::string&) { return kRespostas.Recibo("15", "PRT-15"); }});
  NovaNota("A-7/b");
  nfse().Emitir("15", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PRT-15");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<LoteRps Id=\"lote15\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<InfDeclaracaoPrestacaoServico Id=\"rps7\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("A &amp; B Consultoria"), std::string::npos) << mensagens[0];
}

// A schema refusal stops the send: Betha's 2.02 schema has no place for an NBS code.
TEST_F(Betha202NaPrefeitura, ASchemaRefusalIsNotSent) {
  Preparar();
  Oferecer("Recepcionar", true, {[](const std::string&) { return kRespostas.Recibo("16", "P"); }});
  NovaNota("16").Servico.CodigoNBS = "115021000";
  nfse().Emitir("16", TmodoEnvio::meLoteAssincrono, false);
  const Mensagens erros = ErrosDaResposta(nfse().WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The substitution's answer under "return", spelt either way by the service: the replaced and the
// replacing NFS-e are read, a description holding the misspelt name kept as it came.
TEST_F(Betha202NaPrefeitura, TheSubstitutionIsReadUnderEitherSpelling) {
  for (const char* nome : {"SubstituirNfseResposta", "SubstutuirNfseResposta"}) {
    SCOPED_TRACE(nome);
    Preparar();
    const std::string elemento = nome;
    Oferecer("SubstituirNFSe", true, {[elemento](const std::string&) {
               const std::string r = kRespostas.Substituicao("601", "602", "42", kCnpj, "B");
               return std::regex_replace(std::regex_replace(r, std::regex("SubstituirNfseResposta"), elemento),
                                         std::regex("Suporte A &amp; B"), "Suporte SubstutuirNfseResposta");
             }},
             false);
    NovaNota("42");
    TInfCancelamento inf;
    inf.NumeroNFSe = "601";
    inf.CodCancelamento = "2";
    nfse().SubstituirNFSe(inf);
    const TNFSeSubstituiNFSeResponse& r = nfse().WebService().SubstituiNFSe();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_EQ(r.NumNotaSubstituida, "601");
    EXPECT_EQ(r.NumNotaSubstituidora, "602");
    const TNotaFiscal* substituidora = nfse().NotasFiscais().FindByNFSe("602");
    ASSERT_NE(substituidora, nullptr);
    EXPECT_NE(substituidora->XmlNfse().find(">Suporte SubstutuirNfseResposta<"), std::string::npos)
        << substituidora->XmlNfse();
  }
}

// The withholding's responsible only with a withheld ISS; the taker's country only for a foreign
// taker; the service's country never.
TEST_F(Betha202NaPrefeitura, TheWritersConditionalElements) {
  Preparar();
  struct Caso {
    TnfseSituacaoTributaria iss;
    const char* municipioTomador;
    bool responsavel, paisTomador;
  };
  const Caso casos[] = {
      {TnfseSituacaoTributaria::stNormal, "3550308", false, false},
      {TnfseSituacaoTributaria::stRetencao, "3550308", true, false},
      {TnfseSituacaoTributaria::stNormal, "9999999", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.municipioTomador);
    nfse().NotasFiscais().Clear();
    TNFSe& n = NovaNota("20");
    n.Servico.Valores.IssRetido = c.iss;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    n.Servico.CodigoPais = 1058;
    n.Tomador.Endereco.CodigoMunicipio = c.municipioTomador;
    n.Tomador.Endereco.CodigoPais = 1058;
    const std::string xml = Rps(n);
    EXPECT_EQ(xml.find("<ResponsavelRetencao>") != std::string::npos, c.responsavel) << xml;
    const size_t tomador = xml.find("<Tomador>");
    ASSERT_NE(tomador, std::string::npos) << xml;
    EXPECT_EQ(xml.find("<CodigoPais>", tomador) != std::string::npos, c.paisTomador) << xml;
    EXPECT_EQ(xml.substr(0, tomador).find("<CodigoPais>"), std::string::npos) << xml;
  }
}

// The provider table: 2.02 this class, a version Betha does not serve none.
TEST_F(Betha202NaPrefeitura, TheProviderClassFollowsVersionAndFlag) {
  struct Caso {
    const char* versao;
    const char* params;
    const char* classe;  // "" none
  };
  const Caso casos[] = {
      {"2.02", "", "TOrvoNFSeProviderBetha202"},
      {"2.04", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.versao) + " " + c.params);
    Preparar(c.versao, c.params);
    const auto* p = nfse().Provider().get();
    if (std::string(c.classe) == "TOrvoNFSeProviderBetha202")
      EXPECT_NE(dynamic_cast<const TOrvoNFSeProviderBetha202*>(p), nullptr);
    else
      EXPECT_EQ(p, nullptr);
  }
}

}  // namespace betha202
}  // namespace
}  // namespace orvo::nfse::teste
