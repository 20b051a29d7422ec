// The ISSSJP provider against an ISSSJP city on the loopback service's client-certificate port:
// each operation's request as the city reads it (CDATA for the batch and the NFS-e query, escaped
// for the other four, the fixed header in "arg0"); the batch query and the NFS-e query with their
// Id attributes, valid against the v03 schemas and with verified signatures; a request the schema
// refuses, and a message kind ISSSJP does not take, never sent.
#include "nfse/providers/isssjp/nfse_provider_isssjp.h"

#include <gtest/gtest.h>

#include "nfse/providers/isssjp/cidade_isssjp_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace isssjp {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using isssjp_cidade::kBase;
using isssjp_cidade::kEnvelopes;

class ISSSJPNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararISSSJP() {
    Opcoes o;
    o.provedor = "ISSSJP";
    o.esquemas = "ISSSJP";
    Preparar(o);
  }
  // The query as the city takes it: validated against its v03 schema, its signature verified; the
  // answer escaped in "return".
  void Oferecer(const EnvelopeEsperado& e, const std::string& esquema, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(e.metodo));
    op.elemento = e.elemento;
    op.localNameSpace = e.local;
    op.nameSpace = kBase;
    op.filhoCabecalho = e.filhoCabecalho;
    op.carregador = e.carregador;
    op.esquema = PastaEsquemas() / esquema;
    op.assinada = true;
    op.elementoResposta = std::string(e.elemento) + "Response";
    op.declaracaoResposta = "xmlns:nfse=\"" + kBase + "\"";
    cidade.Oferecer(op, {std::move(resposta)});
  }
};

TEST_F(ISSSJPNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararISSSJP();
  ConferirEnvelopes(kEnvelopes, "xmlns:nfse=\"" + kBase + "\"");
  const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:nfse=\"http://nfe.sjp.pr.gov.br\"><soapenv:Header/><soapenv:Body><nfse:nfse_RecepcionarLoteRpsV3>"
            "<arg0><![CDATA[<cabecalhoDeTeste/>]]></arg0><arg1><![CDATA[<m q=\"]]]]><![CDATA[>\">A &amp; B</m>]]>"
            "</arg1></nfse:nfse_RecepcionarLoteRpsV3></soapenv:Body></soapenv:Envelope>");
}

// The batch query of batch 15: "Id" between the element's name and its namespace, the "tipos"
// prefix, the fixed header; valid and signed.
TEST_F(ISSSJPNaPrefeitura, TheBatchQueryCarriesTheBatchNumberAsItsId) {
  PrepararISSSJP();
  Oferecer(kEnvelopes[2], "servico_consultar_lote_rps_envio_v03.xsd", [](const std::string&) {
    return RecusaAbrasf1("ConsultarLoteRpsResposta", "E4", "Lote em processamento",
                         kBase + "/servico_consultar_lote_rps_resposta_v03.xsd");
  });
  nfse().ConsultarLoteRps("998877", "15");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarLote"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("Id=\"15\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Reference URI=\"#15\">"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<tipos:Cnpj>11222333000181</tipos:Cnpj>"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos);
  const auto pedidos = cidade.Pedidos(Caminho("ConsultarLote"));
  ASSERT_EQ(pedidos.size(), 1u);
  const Mensagens erros = Erros(nfse().WebService().ConsultaLoteRps());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E4", "Lote em processamento"}));
}

// The NFS-e query carries the issuer's CNPJ digits as its Id; valid and signed.
TEST_F(ISSSJPNaPrefeitura, TheNFSeQueryCarriesTheIssuersCnpjAsItsId) {
  PrepararISSSJP();
  Oferecer(kEnvelopes[4], "servico_consultar_nfse_envio_v03.xsd", [](const std::string&) {
    return RecusaAbrasf1("ConsultarNfseResposta", "E5", "Nenhuma", kBase + "/servico_consultar_nfse_resposta_v03.xsd");
  });
  nfse().ConsultarNFSePorNumero("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("Id=\"11222333000181\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos);
}

// The cancellation as ISSSJP's schema declares it (its "Pedido" in no namespace), valid at the
// city.
TEST_F(ISSSJPNaPrefeitura, TheCancellationIsValidAgainstTheSchema) {
  PrepararISSSJP();
  OperacaoDaCidade op;
  const EnvelopeEsperado& e = kEnvelopes[5];
  op.caminho = Caminho(ChaveAbrasf1(e.metodo));
  op.elemento = e.elemento;
  op.localNameSpace = e.local;
  op.nameSpace = kBase;
  op.filhoCabecalho = e.filhoCabecalho;
  op.carregador = e.carregador;
  op.esquema = PastaEsquemas() / "servico_cancelar_nfse_envio_v03.xsd";
  op.elementoResposta = std::string(e.elemento) + "Response";
  op.declaracaoResposta = "xmlns:nfse=\"" + kBase + "\"";
  cidade.Oferecer(op, {[](const std::string&) {
                    return RecusaAbrasf1("CancelarNfseResposta", "E79", "Nota ja cancelada",
                                         kBase + "/servico_cancelar_nfse_resposta_v03.xsd");
                  }});
  const auto mensagens = Cancelar("701");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Pedido xmlns=\"\"><"), std::string::npos) << mensagens[0];
}

// Both messages as the layout's steps write them, the Id written between the root's name and its
// namespace declaration (the signature then covers the element by that Id).
TEST_F(ISSSJPNaPrefeitura, TheIdStandsBetweenTheRootsNameAndItsNamespace) {
  PrepararISSSJP();
  TNFSeConsultaLoteRpsResponse lote;
  lote.Protocolo = "998877";
  lote.NumeroLote = "15";
  Provedor().MontarPedidoConsultaLoteRps(lote);
  EXPECT_EQ(lote.ArquivoEnvio.rfind("<ConsultarLoteRpsEnvio Id=\"15\"  xmlns=\"" + kBase +
                                        "/servico_consultar_lote_rps_envio_v03.xsd\"",
                                    0),
            0u)
      << lote.ArquivoEnvio;
  TNFSeConsultaNFSeResponse nfse_;
  nfse_.InfConsultaNFSe.NumeroIniNFSe = "701";
  Provedor().MontarPedidoConsultaNFSe(nfse_);
  EXPECT_EQ(nfse_.ArquivoEnvio.rfind("<ConsultarNfseEnvio Id=\"11222333000181\"  xmlns=\"" + kBase +
                                         "/servico_consultar_nfse_envio_v03.xsd\"",
                                     0),
            0u)
      << nfse_.ArquivoEnvio;
  // A message that does not begin with the element is left as it is.
  EXPECT_EQ(ComIdNaRaiz("<ConsultarLoteRpsEnvioX/>", "", "ConsultarLoteRpsEnvio", "1"), "<ConsultarLoteRpsEnvioX/>");
}

// The schema's refusal is "X800" and nothing is sent; a message kind ISSSJP does not take is
// "X001".
TEST_F(ISSSJPNaPrefeitura, RefusedRequestsAreNotSent) {
  PrepararISSSJP();
  nfse().ConsultarLoteRps(std::string(60, '9'), "15");
  const Mensagens erros = Erros(nfse().WebService().ConsultaLoteRps());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_EQ(erros[0].second.rfind("Erro de Validação: ", 0), 0u) << erros[0].second;
  EXPECT_TRUE(cidade.NadaRecebido());

  TNFSeEmiteResponse gerar;
  gerar.ArquivoEnvio = "<GerarNfseEnvio/>";
  Provedor().ConferirSchema(gerar, TMetodo::tmGerar);
  EXPECT_EQ(Erros(gerar), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
}

}  // namespace isssjp
}  // namespace
}  // namespace orvo::nfse::teste
