// The Futurize provider (ABRASF 2.02) against a Futurize city on the loopback service's plain TLS
// port (the city takes no client certificate): the unit send by default with the item code only
// in "cTribNac", signed; the same with an expired certificate configured, which still reaches the
// city; the returned "CTribNac" read back as a standard item code with its description; the
// synchronous batch's message element; the provider's place in the table.
#include "nfse/providers/futurize/nfse_provider_futurize.h"

#include <gtest/gtest.h>

#include <regex>

#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace futurize {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
const RespostasAbrasf2 kRespostas{[](const std::string&) { return kNsAbrasf; }, kNsAbrasf};
const std::string kCnpj = "11222333000181";

std::string Caminho(const std::string& chave) { return "/futurize/" + chave; }

// The city's NFS-e for the RPS, its service item given as Futurize gives it ("CTribNac").
std::string NfseComCTribNac(const std::string& rps, const std::string& cTribNac) {
  const std::string lista = kRespostas.ListaNfse("GerarNfseResposta", {rps}, 901, kCnpj);
  return foundation::TirarPrologoXml(std::regex_replace(
      lista, std::regex("<ns4:ItemListaServico>[^<]*</ns4:ItemListaServico>"),
      "<ns4:CTribNac>" + cTribNac + "</ns4:CTribNac><ns4:cNBS>115021000</ns4:cNBS>"));
}

class FuturizeNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& pfx = "company.pfx") {
    TabelaMunicipal t;
    t.provedor = "Futurize";
    t.versao = "2.02";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
      t.producao[o.chave] = cidade.UrlSemCertificado(Caminho(o.chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / pfx).string());
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    nfse.Configuracoes().Arquivos().SetPathSchemas((pasta.path() / "sem-esquemas").string() + "/");
    // No schema of Futurize's own service group is at hand: the city checks the envelope and the
    // signature, the component sends without validating.
    Provedor().ConfigSchemas().Validar = false;
  }
  TOrvoNFSeProviderFuturize202& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderFuturize202*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no Futurize provider");
    return *p;
  }
  void OferecerGeracao(bool verificarAssinatura) {
    OperacaoDaCidade op = OperacaoAbrasf2DaCidade(OperacaoAbrasf2DaChave("GerarNFSe"), Caminho("GerarNFSe"), {},
                                                  verificarAssinatura);
    cidade.Oferecer(op, {[](const std::string&) { return NfseComCTribNac("42", "1401"); }}, Carga::CDATA);
  }
  void NovaNota() {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = "42";
    n.RpsSubstituido = TIdentificacaoRps{};
    n.Servico.ItemListaServico = "140101";
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The default emission is a unit send: "GerarNfseEnvio", the item code only in "cTribNac" beside
// "cNBS", the RPS signed (verified by the city), no client certificate; the NFS-e returned with
// "CTribNac" 1401 keeps item 14.01 with its description from the service-item table.
TEST_F(FuturizeNaPrefeitura, TheDefaultEmissionIsAUnitSendWithTheItemInCTribNac) {
  Preparar();
  OferecerGeracao(true);
  NovaNota();
  nfse.Emitir("8", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  const auto pedidos = cidade.Pedidos(Caminho("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_TRUE(pedidos[0].sujeitoCertificado.empty());
  EXPECT_EQ(pedidos[0].soapAction, std::optional<std::string>("http://nfse.abrasf.org.br/GerarNfse"));
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<GerarNfseEnvio", 0), 0u) << m;
  EXPECT_EQ(m.find("ItemListaServico"), std::string::npos) << m;
  EXPECT_NE(m.find("<cTribNac>140101</cTribNac><cNBS>115021000</cNBS></Servico>"), std::string::npos) << m;
  EXPECT_NE(m.find("<Signature "), std::string::npos);

  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  const TDadosServico& s = nfse.NotasFiscais().Items(0)->NFSe().Servico;
  EXPECT_EQ(s.ItemListaServico, "14.01");
  EXPECT_FALSE(s.xItemListaServico.empty());
  EXPECT_EQ(s.CodigoNBS, "115021000");
}

// With an expired certificate configured the request still reaches the city (no client
// certificate is asked for) and still carries its signature.
TEST_F(FuturizeNaPrefeitura, AnExpiredCertificateDoesNotStopTheSend) {
  Preparar("expired.pfx");
  OferecerGeracao(false);
  NovaNota();
  nfse.Emitir("8", TmodoEnvio::meAutomatico, false);
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u) << (Erros(nfse.WebService().Emite()).empty()
                                          ? ""
                                          : Erros(nfse.WebService().Emite())[0].second);
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos);
  EXPECT_TRUE(cidade.Pedidos(Caminho("GerarNFSe"))[0].sujeitoCertificado.empty());
}

// A synchronous batch goes as "EnviarLoteRpsEnvio", not the layout's synchronous element.
TEST_F(FuturizeNaPrefeitura, ASynchronousBatchUsesTheBatchElement) {
  Preparar();
  NovaNota();
  TNFSeEmiteResponse& r = nfse.WebService().Emite();
  r.Clear();
  r.NumeroLote = "5";
  r.ModoEnvio = TmodoEnvio::meLoteSincrono;
  r.MaxRps = 50;
  Provedor().MontarPedidoEmissao(r);
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio", 0), 0u) << r.ArquivoEnvio;
}

}  // namespace futurize
}  // namespace
}  // namespace orvo::nfse::teste
