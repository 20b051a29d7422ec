// The Kalana provider against a Kalana city on the loopback service's plain TLS port (the city takes
// no client certificate): the four operations that carry the access key and the content of their
// message's root (the key escaped, last only in the situation query, the root found whatever its
// prefix), the two that carry header and message escaped, the key masked in the saved request, and
// the NFS-e query through the component validated by the city.
#include "nfse/providers/kalana/nfse_provider_kalana.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "nfse/providers/kalana/cidade_kalana_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace kalana {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using kalana_cidade::kEnvelopesEscapados;
using kalana_cidade::kNsAbrasf1;
using kalana_cidade::kNsServico;

class KalanaNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararKalana(const std::string& chave) {
    Opcoes o;
    o.provedor = "Kalana";
    o.semCertificado = true;
    o.pfx = "expired.pfx";
    o.esquemas = "abrasf-1.00";
    Preparar(o);
    nfse().Configuracoes().Geral().Emitente.WSChaveAcesso = chave;
  }
  // The content of the operation element of the request.
  static std::string ConteudoDaOperacao(const orvo::testing::RecordedRequest& pedido) {
    std::string motivo;
    return orvo::testing::Desempacotar(pedido, {"", Embalagem::SemRaiz, ""}, motivo);
  }
};

TEST_F(KalanaNaPrefeitura, TheKeyOperationsCarryTheKeyAndTheRootsContent) {
  PrepararKalana("K&1<2>");
  struct Caso {
    TMetodo metodo;
    const char* elemento;
    bool chaveNoFim;
  };
  const Caso casos[] = {
      {TMetodo::tmRecepcionar, "wsn:EnviarLoteRpsEnvio", false},
      {TMetodo::tmConsultarLote, "wsn:ConsultarLoteRpsEnvio", false},
      {TMetodo::tmConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsEnvio", true},
      {TMetodo::tmConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsEnvio", false},
  };
  const std::string chave = "<Chave>K&amp;1&lt;2&gt;</Chave>";
  // The root with its namespace and an attribute: none of them travel. (A root whose prefix its
  // children use cannot be left out this way: the children's prefix would be bound to nothing,
  // and such a request is refused before it leaves.)
  const std::string mensagem =
      "<Raiz xmlns=\"" + kNsAbrasf1 + "\" a=\"1\"><Protocolo>A &amp; B</Protocolo></Raiz>";
  const std::string conteudo = "<Protocolo>A &amp; B</Protocolo>";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.elemento);
    const auto pedido = Enviar(c.metodo, kCabecalhoDeTeste, mensagem);
    const auto g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.elemento, c.elemento);
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
    EXPECT_TRUE(g.sujeitoCertificado.empty());
    EXPECT_NE(pedido.body.find("xmlns:wsn=\"" + kNsServico + "\""), std::string::npos);
    EXPECT_EQ(ConteudoDaOperacao(pedido), c.chaveNoFim ? conteudo + chave : chave + conteudo);
    EXPECT_EQ(pedido.body.find("Raiz"), std::string::npos) << pedido.body;
    EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
  }
}

TEST_F(KalanaNaPrefeitura, TheOtherTwoCarryHeaderAndMessageEscaped) {
  PrepararKalana("K1");
  ConferirEnvelopes(kEnvelopesEscapados, "xmlns:wsn=\"" + kNsServico + "\"");
}

// An empty key still sends an empty "Chave".
TEST_F(KalanaNaPrefeitura, AnEmptyKeySendsAnEmptyKeyElement) {
  PrepararKalana("");
  const auto pedido = Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, "<R><P>1</P></R>");
  EXPECT_EQ(ConteudoDaOperacao(pedido), "<Chave></Chave><P>1</P>");
}

// The request saved with "-soap" shows the key masked; the one sent carries it.
TEST_F(KalanaNaPrefeitura, TheSavedRequestMasksTheKey) {
  PrepararKalana("SEGREDO-123");
  nfse().Configuracoes().WebServices().Salvar = true;
  const auto pedido = Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, "<R><P>1</P></R>");
  EXPECT_NE(pedido.body.find("<Chave>SEGREDO-123</Chave>"), std::string::npos);
  int salvos = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(pasta.path())) {
    if (!f.is_regular_file()) continue;
    std::ostringstream texto;
    texto << std::ifstream(f.path(), std::ios::binary).rdbuf();
    EXPECT_EQ(texto.str().find("SEGREDO-123"), std::string::npos) << f.path();
    if (texto.str().find(std::string("<Chave>") + kChaveMascaradaKalana + "</Chave>") != std::string::npos) ++salvos;
  }
  EXPECT_EQ(salvos, 1);
}

// The NFS-e query through the component: escaped in "nfseDadosMsg", valid against the layout's
// schema; the city's messages read from "outputXML".
TEST_F(KalanaNaPrefeitura, TheNFSeQueryReachesTheCityValid) {
  PrepararKalana("K1");
  const OperacaoDaCidade op =
      kalana_cidade::DaCidade(TMetodo::tmConsultarNFSe, Caminho("ConsultarNFSe"), PastaEsquemas() / "nfse.xsd", "K1");
  cidade.Oferecer(op, {[](const std::string&) { return RecusaAbrasf1("ConsultarNfseResposta", "E5", "Nenhuma NFS-e"); }});
  nfse().ConsultarNFSePorNumero("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const Mensagens erros = Erros(nfse().WebService().ConsultaNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E5", "Nenhuma NFS-e"}));
}

// The situation query through the component carries the key the city checks: the city's own key
// is taken and the message, its root put back, is valid; another key is refused.
TEST_F(KalanaNaPrefeitura, TheCityTakesOnlyItsOwnKey) {
  const struct {
    const char* chave;
    bool aceita;
  } casos[] = {{"K&1", true}, {"K&2", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    PrepararKalana(c.chave);
    const OperacaoDaCidade op = kalana_cidade::DaCidade(TMetodo::tmConsultarSituacao, Caminho("ConsultarSituacao"),
                                                        PastaEsquemas() / "nfse.xsd", "K&1");
    cidade.Oferecer(op, {[](const std::string&) {
                      return "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kNsAbrasf1 +
                             "\"><NumeroLote>1</NumeroLote><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>";
                    }});
    nfse().ConsultarSituacao("P1", "1");
    EXPECT_EQ(cidade.Findings(), c.aceita ? std::vector<std::string>{}
                                          : std::vector<std::string>{Caminho("ConsultarSituacao") +
                                                                     ": access key refused"});
    EXPECT_EQ(nfse().WebService().ConsultaSituacao().Situacao, c.aceita ? "4" : "");
  }
}

}  // namespace kalana
}  // namespace
}  // namespace orvo::nfse::teste
