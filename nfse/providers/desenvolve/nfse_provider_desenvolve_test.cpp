// The Desenvolve provider against a Desenvolve city on the loopback service, the component reading
// the municipality table that names it: the batch as the city reads it (its schema, the signatures,
// the escaped "xml" element, an empty SOAP action, no client certificate on the plain TLS port
// though a certificate is configured), the answer escaped in "return", the rate and CNAE elements
// always written, the services Desenvolve does not offer, and which municipalities get it.
#include "nfse/providers/desenvolve/nfse_provider_desenvolve.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace desenvolve {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs = kNsAbrasf2;
const std::string kCnpj = "11222333000181";
const std::string kNsDesenvolve = std::string(kDesenvolveBaseNameSpace) + "/";
const fs::path kEsquema =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Desenvolve" / "nfsev203.xsd";
const RespostasAbrasf2 kRespostasDesenvolve{[](const std::string&) { return kNs; }, kNs};

std::string Caminho(const std::string& chave) { return "/nfsd/IntegracaoNfsd/" + chave; }

class DesenvolveNaPrefeitura : public ::testing::Test {
 protected:
  // The component of a shop of São Paulo served by Desenvolve in homologation, every operation on
  // its own path of the city's plain TLS port.
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "Desenvolve";
    t.versao = "2.03";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    // The city checks each message against Desenvolve's schema.
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
  void Oferecer(const std::string& chave, const std::string& elemento, std::vector<PrefeituraDeTeste::Resposta> r,
                bool assinada = true) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "tns:" + elemento;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsDesenvolve;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.esquema = kEsquema;
    op.assinada = assinada;
    op.elementoResposta = "ns2:" + elemento + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsDesenvolve + "\"";
    op.elementoResultado = "return";
    cidade.Oferecer(op, std::move(r), Carga::Escapada);
  }
  static void PreencherNota(TNFSe& n) {
    PreencherNotaAbrasf2(n);
    n.Tomador.RazaoSocial = "A & B Consultoria";
    n.Servico.CodigoNBS.clear();
  }
  std::string Rps(const std::function<void(TNFSe&)>& ajuste) {
    TNFSe nota;
    PreencherNota(nota);
    ajuste(nota);
    std::string xml, alertas;
    nfse.Provider()->GerarXml(nota, xml, alertas);
    return xml;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The default synchronous batch: "tns:enviarLoteRpsSincronoEnvio" holding "xml" with the signed
// batch escaped (a taker "A & B" arrives whole), valid against Desenvolve's schema, the raw
// SOAPAction header present and empty, no client certificate; the NFS-e of the escaped answer
// reaches the response.
TEST_F(DesenvolveNaPrefeitura, TheSynchronousBatchAsTheCityReadsIt) {
  Oferecer("RecepcionarSincrono", "enviarLoteRpsSincronoEnvio", {[](const std::string&) {
             return kRespostasDesenvolve.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj);
           }});
  PreencherNota(nfse.NotasFiscais().New()->NFSe());
  nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "901");

  const auto brutos = cidade.Servico.Requests();
  ASSERT_EQ(brutos.size(), 1u);
  const auto g = orvo::testing::LerPedido(brutos[0]);
  EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
  EXPECT_TRUE(g.sujeitoCertificado.empty());
  EXPECT_NE(brutos[0].body.find("xmlns:tns=\"" + kNsDesenvolve + "\""), std::string::npos);
  EXPECT_NE(brutos[0].body.find("<soapenv:Body><tns:enviarLoteRpsSincronoEnvio><xml>&lt;EnviarLoteRpsSincronoEnvio"),
            std::string::npos)
      << brutos[0].body;
  EXPECT_EQ(brutos[0].body.find("nfseCabecMsg"), std::string::npos);
  const auto mensagens = cidade.Mensagens(Caminho("RecepcionarSincrono"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<RazaoSocial>A &amp; B Consultoria</RazaoSocial>"), std::string::npos) << mensagens[0];
}

// The rate with two decimals whatever the Params, always written; the CNAE element when the note
// has one.
TEST_F(DesenvolveNaPrefeitura, RateAlwaysWrittenAndCnaeWhenGiven) {
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> ajuste;
    std::string esperado;
  } casos[] = {
      {"rate", [](TNFSe&) {}, "<Aliquota>2.00</Aliquota>"},
      {"rate zero", [](TNFSe& n) { n.Servico.Valores.Aliquota = 0; }, "<Aliquota>0.00</Aliquota>"},
      {"CNAE", [](TNFSe&) {}, "<CodigoCnae>6201501</CodigoCnae>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string xml = Rps(c.ajuste);
    EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
  }
  const std::string semCnae = Rps([](TNFSe& n) { n.Servico.CodigoCnae.clear(); });
  EXPECT_EQ(semCnae.find("CodigoCnae"), std::string::npos) << semCnae;
}

// A note without a CNAE (the monitor's form has no key for it) goes as a batch the city's schema
// takes.
TEST_F(DesenvolveNaPrefeitura, ANoteWithoutCnaeIsValidAgainstTheCitysSchema) {
  Oferecer("RecepcionarSincrono", "enviarLoteRpsSincronoEnvio", {[](const std::string&) {
             return kRespostasDesenvolve.ListaNfse("EnviarLoteRpsSincronoResposta", {"43"}, 902, kCnpj);
           }});
  TNFSe& nota = nfse.NotasFiscais().New()->NFSe();
  PreencherNota(nota);
  nota.Servico.CodigoCnae.clear();
  nfse.Emitir("8", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse.WebService().Emite()), Mensagens{});
}

// The batch query and the query by RPS go unsigned, as Desenvolve's schema has them (no signature
// in either): each reaches the city valid by that schema, and the component's own check of it
// lets each go.
TEST_F(DesenvolveNaPrefeitura, TheQueriesPassDesenvolvesSchemaUnsigned) {
  const std::string nada = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Nada</Mensagem>"
                           "</MensagemRetorno></ListaMensagemRetorno>";
  const struct {
    const char* chave;
    const char* elemento;
    const char* resposta;
    std::function<void()> consultar;
    std::function<const TNFSeWebserviceResponse&()> resultado;
  } casos[] = {
      {"ConsultarLote", "consultarLoteRpsEnvio", "ConsultarLoteRpsResposta",
       [this] { nfse.ConsultarLoteRps("P-8", "8"); }, [this]() -> const TNFSeWebserviceResponse& {
         return nfse.WebService().ConsultaLoteRps();
       }},
      {"ConsultarNFSeRps", "consultarNfseRpsEnvio", "ConsultarNfseRpsResposta",
       [this] { nfse.ConsultarNFSePorRps("15", "A", "1"); }, [this]() -> const TNFSeWebserviceResponse& {
         return nfse.WebService().ConsultaNFSeporRps();
       }},
  };
  nfse.Configuracoes().Arquivos().SetPathSchemas(kEsquema.parent_path().string() + "/");
  nfse.Configuracoes().Geral().MontarPathSchema = false;
  nfse.Provider()->ConfigSchemas().Validar = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    nfse.Provider()->ConfigSchemas().ConsultarLote = nfse.Provider()->ConfigSchemas().ConsultarNFSeRps =
        kEsquema.filename().string();
    Oferecer(c.chave, c.elemento, {[&](const std::string&) {
               return "<" + std::string(c.resposta) + " xmlns=\"" + kNs + "\">" + nada + "</" + c.resposta + ">";
             }},
             false);
    c.consultar();
    for (const TNFSeEventoCollectionItem* e : c.resultado().Erros) EXPECT_NE(e->Codigo, "X800") << e->Descricao;
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    const auto mensagens = cidade.Mensagens(Caminho(c.chave));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].find("Signature"), std::string::npos) << mensagens[0];
  }
}

// The services Desenvolve does not offer are the client's refusals, recorded "X999"; nothing is
// sent.
TEST_F(DesenvolveNaPrefeitura, TheRangeQueryIsNotOffered) {
  nfse.ConsultarNFSePorFaixa("601", "605");
  EXPECT_EQ(Erros(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Consultar NFSe Por Faixa não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

TEST(DesenvolveNoGerenciador, EveryVersionAndFlagGiveTheDesenvolveProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    for (const bool propria : {false, true})
      EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proDesenvolve, versao, propria), "TOrvoNFSeProviderDesenvolve203")
          << v;
    nfse.SetProvedor(TnfseProvedor::proDesenvolve, versao);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProviderDesenvolve203>(nfse.Provider())) << v;
  }
}

}  // namespace desenvolve
}  // namespace
}  // namespace orvo::nfse::teste
