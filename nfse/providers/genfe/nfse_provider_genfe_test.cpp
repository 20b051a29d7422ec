// The geNFe provider against a geNFe city on the loopback service's plain TLS port (the city takes
// no client certificate), an expired certificate configured: each operation's request as the city
// reads it; the batch, the situation, batch and by-RPS queries and the cancellation signed with
// "id" and valid against the ABRASF 1.00 schema, the NFS-e query unsigned.
#include "nfse/providers/genfe/nfse_provider_genfe.h"

#include <gtest/gtest.h>

#include "nfse/providers/genfe/cidade_genfe_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace genfe {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

using genfe_cidade::kEnvelopes;

class GeNFeNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararGeNFe(const std::string& pfx = "company.pfx") {
    Opcoes o;
    o.provedor = "geNFe";
    o.semCertificado = true;
    o.pfx = pfx;
    o.esquemas = "abrasf-1.00";
    Preparar(o);
  }
  // The city's operation: the message escaped in "inputXML", validated and (where geNFe signs it)
  // verified; the answer escaped in "outputXML".
  void Oferecer(const EnvelopeEsperado& e, bool assinada, PrefeituraDeTeste::Resposta resposta,
                bool validada = true) {
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(e.metodo));
    op.elemento = e.elemento;
    op.localNameSpace = e.local;
    op.nameSpace = "urn:NFSE";
    op.carregador = e.carregador;
    if (validada) op.esquema = PastaEsquemas() / "nfse.xsd";
    op.assinada = assinada;
    op.elementoResposta = "ns1:" + std::string(e.elemento).substr(4, std::string(e.elemento).size() - 11) + "Response";
    op.declaracaoResposta = "xmlns:ns1=\"urn:NFSE\"";
    op.elementoResultado = "outputXML";
    // The base clean-up decodes nothing: the city answers with elements inside "outputXML".
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
};

// Each operation: "ns1:<Operation>Request" declaring "ns1" itself, the action "urn:NFSE#...", the
// message escaped in "inputXML", no header, no client certificate (an expired one configured).
TEST_F(GeNFeNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararGeNFe("expired.pfx");
  ConferirEnvelopes(kEnvelopes, "xmlns:ns1=\"urn:NFSE\"");
  const auto pedido = Enviar(TMetodo::tmCancelarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><ns1:CancelarNfseRequest xmlns:ns1=\"urn:NFSE\"><inputXML>&lt;m q=&quot;]]&gt;&quot;&gt;A "
            "&amp;amp; B&lt;/m&gt;</inputXML></ns1:CancelarNfseRequest></soapenv:Body></soapenv:Envelope>");
}

// The batch reaches the city without a client certificate, signed and valid; the protocol is read
// from "outputXML".
TEST_F(GeNFeNaPrefeitura, TheBatchIsSignedAndSentWithoutClientCertificate) {
  PrepararGeNFe();
  Oferecer(kEnvelopes[0], true, [](const std::string&) {
    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 +
           "\"><NumeroLote>3</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
           "<Protocolo>G-3</Protocolo></EnviarLoteRpsResposta>";
  });
  TNFSe& nota = NovaNota();
  nota.Tomador.RazaoSocial = "A & B";
  nfse().Emitir("3", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "G-3");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<LoteRps id=\"Lote_3\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("A &amp; B"), std::string::npos) << mensagens[0];
  // The construction work under the spelling of the layout's schema.
  EXPECT_NE(mensagens[0].find("<ContrucaoCivil><CodigoObra>"), std::string::npos) << mensagens[0];
  EXPECT_TRUE(cidade.Pedidos(Caminho("Recepcionar"))[0].sujeitoCertificado.empty());
}

// With an expired certificate configured the batch still reaches the city, signed with it (the
// city would refuse that signature; the point is that the connection does not ask for it).
TEST_F(GeNFeNaPrefeitura, AnExpiredCertificateDoesNotStopTheSend) {
  PrepararGeNFe("expired.pfx");
  Oferecer(kEnvelopes[0], false, [](const std::string&) { return std::string("<EnviarLoteRpsResposta/>"); }, false);
  NovaNota().ConstrucaoCivil = {};
  nfse().Emitir("4", TmodoEnvio::meAutomatico, false);
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos);
}

// The queries by protocol and by RPS are signed, the NFS-e query is not. The layout's schema has no
// place for a signature in a query, so the signed ones are checked by their signatures only.
TEST_F(GeNFeNaPrefeitura, EveryQueryButTheNFSeQueryIsSigned) {
  PrepararGeNFe();
  Provedor().ConfigSchemas().Validar = false;
  const auto vazia = [](const char* elemento) {
    return [elemento](const std::string&) { return RecusaAbrasf1(elemento, "E9", "Nada"); };
  };
  Oferecer(kEnvelopes[1], true, vazia("ConsultarSituacaoLoteRpsResposta"), false);
  Oferecer(kEnvelopes[2], true, vazia("ConsultarLoteRpsResposta"), false);
  Oferecer(kEnvelopes[3], true, vazia("ConsultarNfseRpsResposta"), false);
  Oferecer(kEnvelopes[4], false, vazia("ConsultarNfseResposta"));
  nfse().ConsultarSituacao("P1", "1");
  nfse().ConsultarLoteRps("P1", "1");
  nfse().ConsultarNFSePorRps("15", "A", "1");
  nfse().ConsultarNFSePorNumero("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().ConsultaSituacao()), (Mensagens{{"E9", "Nada"}}));
  for (const char* chave : {"ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps"}) {
    const auto m = cidade.Mensagens(Caminho(chave));
    ASSERT_EQ(m.size(), 1u) << chave;
    EXPECT_NE(m[0].find("<Signature "), std::string::npos) << chave;
  }
  const auto consulta = cidade.Mensagens(Caminho("ConsultarNFSe"));
  ASSERT_EQ(consulta.size(), 1u);
  EXPECT_EQ(consulta[0].find("Signature"), std::string::npos) << consulta[0];
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"E9", "Nada"}}));
}

}  // namespace genfe
}  // namespace
}  // namespace orvo::nfse::teste
