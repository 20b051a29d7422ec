// The ISSCuritiba provider against an ISSCuritiba city on the loopback service's client-certificate
// port: SOAP 1.2 requests (the action in the content type, no "SOAPAction" line), each operation
// element declaring the service namespace and holding the message as elements; the signed batch
// valid against ISSCuritiba's schema with its "id" attributes; the item digits and the rate as a
// fraction whatever the municipality's parameters say.
#include "nfse/providers/isscuritiba/nfse_provider_isscuritiba.h"

#include <gtest/gtest.h>

#include "nfse/providers/isscuritiba/cidade_isscuritiba_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace isscuritiba {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string& kNsServico = isscuritiba_cidade::kNsServico;
const std::string& kNsEsquema = isscuritiba_cidade::kNsEsquema;

class ISSCuritibaNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararCuritiba(const std::string& params = "") {
    Opcoes o;
    o.provedor = "ISSCuritiba";
    o.params = params;
    o.esquemas = "ISSCuritiba";
    Preparar(o);
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

// Each operation: SOAP 1.2, the element named after the operation with the service namespace as
// its default, the message inside as elements, the action in the content type, no header.
TEST_F(ISSCuritibaNaPrefeitura, EachOperationIsASoap12ElementHoldingTheMessage) {
  PrepararCuritiba();
  struct Caso {
    TMetodo metodo;
    const char* elemento;
  };
  const Caso casos[] = {
      {TMetodo::tmRecepcionar, "RecepcionarLoteRps"},       {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps"},
      {TMetodo::tmConsultarLote, "ConsultarLoteRps"},       {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps"},
      {TMetodo::tmConsultarNFSe, "ConsultarNfse"},          {TMetodo::tmCancelarNFSe, "CancelarNfse"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.elemento);
    const auto pedido = Enviar(c.metodo, kCabecalhoDeTeste, kMensagemDeTeste);
    const auto g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.versaoSoap, 12);
    EXPECT_EQ(g.elemento, c.elemento);
    EXPECT_EQ(g.soapAction, std::nullopt);
    EXPECT_EQ(g.contentType, "application/soap+xml;action=\"" + kNsServico + c.elemento + "\"");
    EXPECT_NE(pedido.body.find("<" + std::string(c.elemento) + " xmlns=\"" + kNsServico + "\"><m "), std::string::npos)
        << pedido.body;
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"", Embalagem::Elementos, ""}, motivo), kMensagemDeTeste);
    EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
  }
}

// The batch through the component: signed at its "id", valid against ISSCuritiba's schema; the
// protocol read from the result element.
TEST_F(ISSCuritibaNaPrefeitura, TheSignedBatchReachesTheCityValid) {
  PrepararCuritiba();
  const OperacaoDaCidade op = isscuritiba_cidade::DaCidade(Caminho("Recepcionar"), "RecepcionarLoteRps", true);
  cidade.Oferecer(op,
                  {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsEsquema +
                           "\"><NumeroLote>4</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>C-4</Protocolo></EnviarLoteRpsResposta>";
                  }},
                  orvo::testing::Carga::Inline);
  TNFSe& nota = NovaNota();
  nota.Servico.CodigoNBS.clear();
  nota.Intermediario.CodigoMunicipio.clear();
  nfse().Emitir("4", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "C-4") << nfse().WebService().Emite().ArquivoRetorno;
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<EnviarLoteRpsEnvio xmlns=\"" + kNsEsquema + "\"><LoteRps id=\"Lote_4\">"),
            std::string::npos)
      << mensagens[0];
  // The construction work under the schema's spelling of the group, "ContrucaoCivil".
  EXPECT_NE(mensagens[0].find("<ContrucaoCivil><CodigoObra>"), std::string::npos) << mensagens[0];
}

// The item as its digits and the rate as a fraction, whatever the parameters say.
TEST_F(ISSCuritibaNaPrefeitura, TheItemDigitsAndTheRateAsAFraction) {
  for (const char* params : {"", "NaoDividir100:|FormatarItemServico:1"}) {
    SCOPED_TRACE(params);
    PrepararCuritiba(params);
    TNFSe& nota = NovaNota();
    nota.Servico.ItemListaServico = "01.05";
    nota.Servico.Valores.Aliquota = 5;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find("<ItemListaServico>0105</ItemListaServico>"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << rps;
  }
}

}  // namespace isscuritiba
}  // namespace
}  // namespace orvo::nfse::teste
