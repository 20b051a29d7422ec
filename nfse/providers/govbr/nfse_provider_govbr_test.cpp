// The GovBr provider against a GovBr city on the loopback service's plain TLS port (the city takes
// no client certificate): each operation's request as the city reads it; each RPS of a batch and
// the cancellation signed with "id", the batch element itself not; the values group with
// "Aliquota" always and the withheld ISS after "ValorLiquidoNfse".
#include "nfse/providers/govbr/nfse_provider_govbr.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/govbr/cidade_govbr_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace govbr {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
using govbr_cidade::kEnvelopes;
using govbr_cidade::kNsServico;

class GovBrNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararGovBr(const std::string& pfx = "company.pfx") {
    Opcoes o;
    o.provedor = "GovBr";
    o.semCertificado = true;
    o.pfx = pfx;
    o.esquemas = "GovBR";
    Preparar(o);
  }
  void Oferecer(const EnvelopeEsperado& e, bool assinada, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(e.metodo));
    op.elemento = e.elemento;
    op.localNameSpace = e.local;
    op.nameSpace = kNsServico;
    op.carregador = e.carregador;
    op.esquema = PastaEsquemas() / govbr_cidade::EsquemaDoPedido(e.metodo);
    op.assinada = assinada;
    op.elementoResposta = std::string(e.elemento) + "Response";
    op.declaracaoResposta = "xmlns:tem=\"" + kNsServico + "\"";
    op.elementoResultado = "outputXML";
    // The base clean-up decodes nothing: the city answers with elements inside "outputXML".
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Inline);
  }
  // The RPS the provider writes for the note.
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

TEST_F(GovBrNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararGovBr("expired.pfx");
  ConferirEnvelopes(kEnvelopes, "xmlns:tem=\"" + kNsServico + "\"");
  const auto pedido = Enviar(TMetodo::tmConsultarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:tem=\"http://tempuri.org/\"><soapenv:Header/><soapenv:Body><tem:ConsultarNfse><tem:xmlEnvio>"
            "<![CDATA[<m q=\"]]]]><![CDATA[>\">A &amp; B</m>]]></tem:xmlEnvio></tem:ConsultarNfse></soapenv:Body>"
            "</soapenv:Envelope>");
}

// "Aliquota" also at rate 0; a withheld ISS only after "ValorLiquidoNfse", never after "ValorIss".
TEST_F(GovBrNaPrefeitura, TheValuesGroupInGovBrsOrder) {
  PrepararGovBr();
  struct Caso {
    double aliquota, issRetido;
    const char* esperado;  // the tail of "Valores" from "ValorIss", in GovBr's complex types' namespace
  };
  const Caso casos[] = {
      {0, 0,
       "<tc:ValorIss>20.00</tc:ValorIss><tc:OutrasRetencoes>1.00</tc:OutrasRetencoes><tc:Aliquota>0.0000</tc:Aliquota>"
       "<tc:ValorLiquidoNfse>950.00</tc:ValorLiquidoNfse><tc:DescontoIncondicionado>"},
      {5, 12.5,
       "<tc:ValorIss>20.00</tc:ValorIss><tc:OutrasRetencoes>1.00</tc:OutrasRetencoes><tc:Aliquota>5.0000</tc:Aliquota>"
       "<tc:ValorLiquidoNfse>950.00</tc:ValorLiquidoNfse><tc:ValorIssRetido>12.50</tc:ValorIssRetido><tc:DescontoIncondicionado>"},
  };
  for (const Caso& c : casos) {
    TNFSe& nota = NovaNota();
    TValores& v = nota.Servico.Valores;
    v.Aliquota = c.aliquota;
    v.ValorIssRetido = c.issRetido;
    v.ValorLiquidoNfse = 950;
    v.BaseCalculo = 0;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find(c.esperado), std::string::npos) << rps;
    EXPECT_EQ(rps.find("</tc:ValorIss><tc:ValorIssRetido>"), std::string::npos) << rps;
  }
}

// Each RPS is signed at its "InfRps id", the batch element is not; the batch, in the namespace of
// GovBr's published batch schema with its groups in that of its complex types, is valid.
TEST_F(GovBrNaPrefeitura, EachRpsIsSignedAndTheBatchIsNot) {
  PrepararGovBr();
  Oferecer(kEnvelopes[0], true, [](const std::string&) {
    return "<EnviarLoteRpsResposta xmlns=\"" + govbr_cidade::NameSpaceDaResposta(TMetodo::tmRecepcionar) +
           "\"><NumeroLote>5</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
           "<Protocolo>GB-5</Protocolo></EnviarLoteRpsResposta>";
  });
  NovaNota("15").ConstrucaoCivil = {};
  NovaNota("16").ConstrucaoCivil = {};
  nfse().Emitir("5", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "GB-5");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const std::regex assinatura("<Signature ");
  const auto assinaturas = std::distance(std::sregex_iterator(m.begin(), m.end(), assinatura), std::sregex_iterator());
  EXPECT_EQ(assinaturas, 2) << m;
  EXPECT_NE(m.find("</tc:Rps></tc:ListaRps></LoteRps></EnviarLoteRpsEnvio>"), std::string::npos) << m;
  EXPECT_NE(m.find("<tc:InfRps id=\""), std::string::npos) << m;
}

// The cancellation is signed.
TEST_F(GovBrNaPrefeitura, TheCancellationIsSigned) {
  PrepararGovBr();
  Oferecer(kEnvelopes[5], true,
           [](const std::string&) { return RecusaAbrasf1("CancelarNfseResposta", "E1", "Nota inexistente"); });
  const auto mensagens = Cancelar("601");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ASSERT_EQ(mensagens.size(), 1u) << ::testing::PrintToString(Erros(nfse().WebService().CancelaNFSe()));
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos) << mensagens[0];
  const Mensagens erros = Erros(nfse().WebService().CancelaNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0].first, "E1");
}

}  // namespace govbr
}  // namespace
}  // namespace orvo::nfse::teste
