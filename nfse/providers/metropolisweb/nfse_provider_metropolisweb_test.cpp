// The MetropolisWeb provider against a MetropolisWeb city on the loopback service's plain TLS port
// (the city takes no client certificate): each operation's request as the city reads it, the
// service group in MetropolisWeb's order, the rate by the municipality's "NaoDividir100", and the
// RPS, the batch and the cancellation signed.
#include "nfse/providers/metropolisweb/nfse_provider_metropolisweb.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/metropolisweb/cidade_metropolisweb_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace metropolisweb {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
using metropolisweb_cidade::kEnvelopes;
using metropolisweb_cidade::kNsEndpoint;

class MetropolisWebNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararMetropolisWeb(const std::string& params = "", const std::string& pfx = "company.pfx") {
    Opcoes o;
    o.provedor = "MetropolisWeb";
    o.semCertificado = true;
    o.pfx = pfx;
    o.params = params;
    Preparar(o);
  }
  std::string Rps(TNFSe& ANota, std::string* AAlertas = nullptr) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    if (AAlertas) *AAlertas = alertas;
    return xml;
  }
};

TEST_F(MetropolisWebNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararMetropolisWeb("", "expired.pfx");
  ConferirEnvelopes(kEnvelopes, "xmlns:end=\"" + kNsEndpoint + "\"");
  const auto pedido = Enviar(TMetodo::tmConsultarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  // Here the header handed over travels in "nfseCabecMsg".
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:end=\"" +
                kNsEndpoint +
                "\"><soapenv:Header/><soapenv:Body><end:ConsultarNfse><ConsultarNfseRequest><nfseCabecMsg>&lt;"
                "cabecalhoDeTeste/&gt;</nfseCabecMsg><nfseDadosMsg>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; "
                "B&lt;/m&gt;</nfseDadosMsg></ConsultarNfseRequest></end:ConsultarNfse></soapenv:Body>"
                "</soapenv:Envelope>");
  std::string motivo;
  EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedido, "nfseCabecMsg", Embalagem::Escapado, motivo),
            kCabecalhoDeTeste);
}

// A reply without the expected elements: its root is the answer.
TEST_F(MetropolisWebNaPrefeitura, AReplyWithoutTheExpectedElementsIsReadAsItsRoot) {
  PrepararMetropolisWeb();
  std::string resposta;
  Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, kMensagemDeTeste, &resposta,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Outra><x>1</x></Outra>"
         "</soap:Body></soap:Envelope>");
  EXPECT_EQ(resposta, "<Outra><x>1</x></Outra>");
}

// "Servico" in MetropolisWeb's order: the NBS code, the operation indicator and the tax
// classification before the description; no empty municipal tax code, indicator or
// classification (the city's schema refuses them empty).
TEST_F(MetropolisWebNaPrefeitura, TheServiceGroupInMetropolisWebsOrder) {
  PrepararMetropolisWeb();
  TNFSe& nota = NovaNota();
  nota.IBSCBS.cIndOp = "030101";
  nota.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  nota.Servico.Discriminacao = "Linha 1|Linha 2";  // "|": the component's line-break text
  std::string rps = Rps(nota);
  EXPECT_NE(rps.find("<ItemListaServico>01.07</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"
                     "<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio><CodigoNbs>115021000</CodigoNbs>"
                     "<IndOp>030101</IndOp><CclassTrib>000001</CclassTrib><Discriminacao>Linha 1&amp;#xd;Linha 2"
                     "</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"),
            std::string::npos)
      << rps;

  TNFSe& vazia = NovaNota("16");
  vazia.Servico.CodigoTributacaoMunicipio = "";
  vazia.IBSCBS.cIndOp = "";
  rps = Rps(vazia);
  EXPECT_EQ(rps.find("CodigoTributacaoMunicipio"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CodigoNbs>115021000</CodigoNbs><Discriminacao>"), std::string::npos) << rps;
}

// A note without the tax-reform codes and the NBS code (the example a shop sends): its batch is
// valid against MetropolisWeb's published schema, which has none of those elements.
TEST_F(MetropolisWebNaPrefeitura, ABatchWithoutTaxReformCodesIsValidAgainstTheCitysSchema) {
  Opcoes o;
  o.provedor = "MetropolisWeb";
  o.semCertificado = true;
  o.esquemas = "MetropolisWeb";
  Preparar(o);
  TNFSe& nota = NovaNota();
  nota.IBSCBS = {};
  nota.Servico.CodigoNBS.clear();
  nfse().GerarLote("9", 0, TmodoEnvio::meLoteAssincrono);
  EXPECT_EQ(Erros(nfse().WebService().Gerar()), Mensagens{}) << nfse().WebService().Gerar().ArquivoEnvio;
  // The works group under the schema's spelling, "ContrucaoCivil".
  EXPECT_NE(nfse().WebService().Gerar().ArquivoEnvio.find("<ContrucaoCivil>"), std::string::npos);
}

// The rate: divided by 100 unless the municipality says "NaoDividir100", whether given as 5 or
// as 0.05.
TEST_F(MetropolisWebNaPrefeitura, TheRateFollowsNaoDividir100) {
  struct Caso {
    const char* params;
    double aliquota;
    const char* esperado;
  };
  const Caso casos[] = {
      {"", 5, "<Aliquota>0.0500</Aliquota>"},
      {"", 0.05, "<Aliquota>0.0500</Aliquota>"},
      {"NaoDividir100:", 5, "<Aliquota>5.0000</Aliquota>"},
      {"NaoDividir100:", 0.05, "<Aliquota>5.0000</Aliquota>"},
      {"", 0, "<Aliquota>0.0000</Aliquota>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.params) + " " + std::to_string(c.aliquota));
    PrepararMetropolisWeb(c.params);
    TNFSe& nota = NovaNota();
    nota.Servico.Valores.Aliquota = c.aliquota;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find(c.esperado), std::string::npos) << rps;
  }
}

// The RPS and the batch are signed (two signatures, both verified by the city); the protocol is
// read through "RecepcionarLoteRpsResponse"/"outputXML".
TEST_F(MetropolisWebNaPrefeitura, TheRpsAndTheBatchAreSigned) {
  PrepararMetropolisWeb();
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "end:RecepcionarLoteRps";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsEndpoint;
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
  op.assinada = true;
  // The answer mirrors the request: "end:<Operation>Response" holding the unprefixed
  // "<Operation>Response", which holds the answer escaped in "outputXML".
  op.elementoResposta = "end:RecepcionarLoteRpsResponse";
  op.declaracaoResposta = "xmlns:end=\"" + kNsEndpoint + "\"";
  op.elementoResultado = "RecepcionarLoteRpsResponse";
  cidade.Oferecer(op,
                  {[](const std::string&) {
                    return "<outputXML>&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&lt;EnviarLoteRpsResposta "
                           "xmlns=\"" +
                           kNsAbrasf1 +
                           "\"&gt;&lt;NumeroLote&gt;6&lt;/NumeroLote&gt;&lt;DataRecebimento&gt;2026-12-15T09:00:00&lt;/"
                           "DataRecebimento&gt;&lt;Protocolo&gt;M-6&lt;/Protocolo&gt;&lt;/EnviarLoteRpsResposta&gt;"
                           "</outputXML>";
                  }},
                  Carga::Inline);
  NovaNota();
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "M-6") << nfse().WebService().Emite().ArquivoRetorno;
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const std::regex assinatura("<Signature ");
  EXPECT_EQ(std::distance(std::sregex_iterator(m.begin(), m.end(), assinatura), std::sregex_iterator()), 2) << m;
  EXPECT_NE(m.find("<LoteRps id=\"Lote_6\""), std::string::npos) << m;
}

}  // namespace metropolisweb
}  // namespace
}  // namespace orvo::nfse::teste
