// The Horus provider against a Horus city on the loopback service's client-certificate port: each
// operation's request as the city reads it, the city's host named by "teste" in homologation and by
// the municipality's alias in production (refused before sending without one), the ABRASF 1.00
// batch in the ABRASF 2.0x namespace with its version attribute, nothing signed.
#include "nfse/providers/horus/nfse_provider_horus.h"

#include <gtest/gtest.h>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace horus {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

// The rows of the city's service; the SOAP action is the city's address + "#" + the element.
struct OperacaoHorus {
  TMetodo metodo;
  const char* elemento;
};
const OperacaoHorus kOperacoes[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
};

class HorusNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararHorus(dfe::TOrvoTipoAmbiente ambiente, const std::string& params) {
    Opcoes o;
    o.provedor = "Horus";
    o.ambiente = ambiente;
    o.params = params;
    Preparar(o);
  }
  static std::string Endereco(const std::string& alias) { return "http://" + alias + ".horusdm.com.br/service?wsdl"; }
  std::vector<EnvelopeEsperado> Esperados(const std::string& alias) {
    FAcoes.clear();
    for (const OperacaoHorus& o : kOperacoes) FAcoes.push_back(Endereco(alias) + "#" + o.elemento);
    FElementos.clear();
    for (const OperacaoHorus& o : kOperacoes) FElementos.push_back(std::string("ser:") + o.elemento);
    std::vector<EnvelopeEsperado> r;
    for (size_t i = 0; i < std::size(kOperacoes); ++i)
      r.push_back({kOperacoes[i].metodo, FElementos[i].c_str(), LocalDoNameSpace::NoEnvelope, FAcoes[i].c_str(),
                   {"xml", Embalagem::Escapado, ""}});
    return r;
  }
  std::vector<std::string> FAcoes, FElementos;
};

// Homologation is "teste", whatever the municipality's alias.
TEST_F(HorusNaPrefeitura, HomologationUsesTheTestHost) {
  PrepararHorus(dfe::TOrvoTipoAmbiente::taHomologacao, "AliasCidade:delfinopolis");
  ConferirEnvelopes(Esperados("teste"), "xmlns:ser=\"" + Endereco("teste") + "\"");
  const auto pedido = Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:ser=\"http://teste.horusdm.com.br/service?wsdl\"><soapenv:Header/><soapenv:Body>"
            "<ser:ConsultarLoteRpsEnvio><xml>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</xml>"
            "</ser:ConsultarLoteRpsEnvio></soapenv:Body></soapenv:Envelope>");
}

// Production takes the municipality's alias for the namespace and the actions.
TEST_F(HorusNaPrefeitura, ProductionUsesTheCitysAlias) {
  PrepararHorus(dfe::TOrvoTipoAmbiente::taProducao, "AliasCidade:delfinopolis");
  ConferirEnvelopes(Esperados("delfinopolis"), "xmlns:ser=\"" + Endereco("delfinopolis") + "\"");
}

// Without the alias production reaches no city: refused before anything is sent.
TEST_F(HorusNaPrefeitura, ProductionWithoutAliasIsRefusedBeforeSending) {
  PrepararHorus(dfe::TOrvoTipoAmbiente::taProducao, "");
  nfse().ConsultarSituacao("P1", "1");
  const Mensagens erros = Erros(nfse().WebService().ConsultaSituacao());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_NE(erros[0].second.find(kSemAliasCidadeHorus), std::string::npos) << erros[0].second;
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The batch: "LoteRps versao="1.00"" in the ABRASF 2.0x namespace, not signed; the protocol read
// from the answer escaped in "return".
TEST_F(HorusNaPrefeitura, TheBatchCarriesTheVersionInTheNewerNamespaceUnsigned) {
  PrepararHorus(dfe::TOrvoTipoAmbiente::taHomologacao, "AliasCidade:campinaverde");
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "ser:EnviarLoteRpsEnvio";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = Endereco("teste");
  op.carregador = {"xml", Embalagem::Escapado, ""};
  op.elementoResposta = "ser:EnviarLoteRpsEnvioResponse";
  op.declaracaoResposta = "xmlns:ser=\"" + Endereco("teste") + "\"";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<?xml version=\"1.0\"?>\n<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf2 +
                           "\">\n  <NumeroLote>9</NumeroLote>\n  <Protocolo>H-9</Protocolo>\n</EnviarLoteRpsResposta>";
                  }});
  NovaNota();
  nfse().Emitir("9", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "H-9");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf2 + "\">", 0), 0u) << m;
  EXPECT_NE(m.find("<LoteRps Id=\"Lote_9\" versao=\"1.00\">"), std::string::npos) << m;
  EXPECT_EQ(m.find("Signature"), std::string::npos) << m;
}

}  // namespace horus
}  // namespace
}  // namespace orvo::nfse::teste
