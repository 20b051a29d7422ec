// SiapSistemas against a SiapSistemas city on the loopback service, with and without the city's
// alias: the prefix "nfse" bound to the alias + "RPS", the action the alias + "RPSaction/" + the
// action's name, the fixed header and the message as elements inside "nfse:<Operation>.Execute",
// the batch with its elements of its own, the test send shaped like the unit send, and an alias
// that would break the envelope refused before anything is sent.
#include "nfse/providers/siapsistemas/nfse_provider_siapsistemas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace siapsistemas {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

std::string Caminho(const std::string& chave) { return "/siap/" + chave; }

const std::string kCabecalho = std::string("<nfse:Cabecalho xmlns=\"") + kNsAbrasf2 +
                               "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>";

// One SiapSistemas city with its own folder, the component of a shop served by it; the table
// gives the Params when told.
struct CidadeSiap {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;

  explicit CidadeSiap(const std::string& params) {
    TabelaMunicipal t;
    t.provedor = "SiapSistemas";
    t.versao = "2.03";
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "GerarNfse", "ConsultarLote", "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.Url(Caminho(chave));
      t.producao[chave] = cidade.Url(Caminho(chave));
    }
    if (!params.empty()) t.extras["Params"] = params;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city's batch reception under the namespace given: the header and the message as elements
  // of "nfse:RecepcionarLoteRps.Execute", the receipt right inside the response element.
  void OferecerLote(const std::string& nameSpace, const std::string& protocolo) {
    OperacaoDaCidade op;
    op.caminho = Caminho("Recepcionar");
    op.elemento = "nfse:RecepcionarLoteRps.Execute";
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = nameSpace;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.elementoResposta = "nfse:RecepcionarLoteRps.ExecuteResponse";
    op.declaracaoResposta = "xmlns:nfse=\"" + nameSpace + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, {[protocolo](const std::string&) {
                      return std::string("<Enviarloterpsresposta xmlns=\"") + kNsAbrasf2 +
                             "\"><NumeroLote>7</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
                             "<Protocolo>" + protocolo + "</Protocolo></Enviarloterpsresposta>";
                    }},
                    Carga::Inline);
  }
  void NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    n.RpsSubstituido = TIdentificacaoRps{};
  }
};

// A batch of three notes, with and without the city's alias: the namespace and the action follow
// the alias; the header then the batch as elements; the batch's own elements in order, the
// quantity 3, "Id" "Lote_7", "Versao"; the receipt read.
TEST(SiapSistemasNaPrefeitura, TheBatchUnderTheCitysAlias) {
  const struct {
    const char* params;
    const char* nameSpace;
    const char* acao;
  } casos[] = {{"AliasCidade:sjc", "sjcRPS", "sjcRPSaction/ARECEPCIONARLOTERPS.Execute"},
               {"", "RPS", "RPSaction/ARECEPCIONARLOTERPS.Execute"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    CidadeSiap s(c.params);
    s.OferecerLote(c.nameSpace, "P-3");
    for (const char* rps : {"41", "42", "43"}) s.NovaNota(rps);
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDaResposta(s.nfse.WebService().Emite()), Mensagens{});
    EXPECT_EQ(s.nfse.WebService().Emite().Protocolo, "P-3");
    EXPECT_EQ(s.cidade.Findings(), std::vector<std::string>{});
    const auto pedidos = s.cidade.Pedidos(Caminho("Recepcionar"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>(c.acao));
    const auto mensagens = s.cidade.Mensagens(Caminho("Recepcionar"));
    ASSERT_EQ(mensagens.size(), 1u);
    const std::string& m = mensagens[0];
    EXPECT_TRUE(m.starts_with(kCabecalho + "<nfse:Enviarloterpsenvio xmlns=\"" + kNsAbrasf2 +
                              "\"><LoteRps><NumeroLote>7</NumeroLote><Cnpj><Cnpj>11222333000181</Cnpj></Cnpj>"
                              "<InscricaoMunicipal>123456</InscricaoMunicipal><QuantidadeRps>3</QuantidadeRps>"
                              "<ListaRps>"))
        << m;
    EXPECT_TRUE(m.ends_with("</ListaRps><Id>Lote_7</Id><Versao>" + s.nfse.Provider()->ConfigWebServices().VersaoDados +
                            "</Versao></LoteRps></nfse:Enviarloterpsenvio>"))
        << m;
    EXPECT_NE(m.find("<DataEmissao>2026-12-14</DataEmissao>"), std::string::npos) << m;
    EXPECT_NE(m.find("<TomadorServico>"), std::string::npos) << m;
    EXPECT_EQ(m.find("RegimeEspecialTributacao"), std::string::npos) << m;
  }
}

// A test send is wrapped like a unit send: the message element holding the RPS, no "LoteRps".
TEST(SiapSistemasNaPrefeitura, ATestSendIsWrappedLikeAUnitSend) {
  CidadeSiap s("AliasCidade:sjc");
  s.NovaNota("42");
  s.nfse.Emitir("8", TmodoEnvio::meTeste, false);
  const std::string& pedido = s.nfse.WebService().Emite().ArquivoEnvio;
  EXPECT_TRUE(pedido.starts_with("<nfse:Enviarloterpsenvio xmlns=\"" + std::string(kNsAbrasf2) + "\"><Rps>"))
      << pedido;
  EXPECT_EQ(pedido.find("LoteRps"), std::string::npos) << pedido;
}

// An alias that would break the envelope is refused with "X999" before anything is sent.
TEST(SiapSistemasNaPrefeitura, AnAliasThatWouldBreakTheEnvelopeIsRefused) {
  for (const char* alias : {"sj\"c", "sj<c", "sj'c", "sj&c"}) {
    SCOPED_TRACE(alias);
    CidadeSiap s(std::string("AliasCidade:") + alias);
    s.OferecerLote("sjcRPS", "P-3");
    s.NovaNota("42");
    s.nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
    const auto erros = ErrosDaResposta(s.nfse.WebService().Emite());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].first, "X999");
    EXPECT_TRUE(erros[0].second.starts_with("Erro de Conexão: ")) << erros[0].second;
    EXPECT_TRUE(s.cidade.NadaRecebido());
  }
}

}  // namespace siapsistemas
}  // namespace
}  // namespace orvo::nfse::teste
