// The Lexsom provider against a Lexsom city on the loopback service's plain TLS port (the city takes
// no client certificate): each operation's request as the city reads it (the message's elements in
// "xml"), the signed batch valid against Lexsom's schema, the service item without its leading zero,
// and a reply without the expected elements read as its root.
#include "nfse/providers/lexsom/nfse_provider_lexsom.h"

#include <gtest/gtest.h>

#include "nfse/providers/lexsom/cidade_lexsom_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace lexsom {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kNsServico = "http://tempuri.org/";

using lexsom_cidade::kEnvelopes;

class LexsomNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararLexsom(const std::string& pfx = "company.pfx") {
    Opcoes o;
    o.provedor = "Lexsom";
    o.semCertificado = true;
    o.pfx = pfx;
    o.esquemas = "Lexsom";
    Preparar(o);
  }
};

TEST_F(LexsomNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararLexsom("expired.pfx");
  ConferirEnvelopes(kEnvelopes, "xmlns=\"" + kNsServico + "\"");
  const auto pedido = Enviar(TMetodo::tmCancelarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><CancelamentoNFSE xmlns=\"http://tempuri.org/\"><xml><m q=\"]]>\">A &amp; B</m></xml>"
            "</CancelamentoNFSE></soapenv:Body></soapenv:Envelope>");
}

// A reply whose elements are not the expected ones: its root is the answer.
TEST_F(LexsomNaPrefeitura, AReplyWithoutTheExpectedElementsIsReadAsItsRoot) {
  PrepararLexsom();
  std::string resposta;
  Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, kMensagemDeTeste, &resposta,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><Outra><x>1</x></Outra>"
         "</soap:Body></soap:Envelope>");
  EXPECT_EQ(resposta, "<Outra><x>1</x></Outra>");
}

// The batch: signed (verified by the city) and valid against Lexsom's schema, the item "1.07".
TEST_F(LexsomNaPrefeitura, TheBatchIsSignedWithTheItemWithoutItsLeadingZero) {
  PrepararLexsom();
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "RecebeLoteRPS";
  op.localNameSpace = LocalDoNameSpace::NoElemento;
  op.carregador = {"xml", Embalagem::Elementos, ""};
  op.esquema = PastaEsquemas() / "NFSE.xsd";
  op.assinada = true;
  op.elementoResposta = "RecebeLoteRPSResponse";
  op.declaracaoResposta = "xmlns=\"" + kNsServico + "\"";
  op.elementoResultado = "RecebeLoteRPSResult";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 +
                           "\"><NumeroLote>8</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>L-8</Protocolo></EnviarLoteRpsResposta>";
                  }},
                  Carga::Inline);
  nfse().Configuracoes().Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
  LigarEsquemaUnico(pasta.path() / "esquemas", PastaEsquemas(), "NFSE.xsd");
  TNFSe& nota = NovaNota();
  nota.Intermediario = {};
  nota.ConstrucaoCivil = {};
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "L-8");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<ItemListaServico>1.07</ItemListaServico>"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<Signature "), std::string::npos);
}

}  // namespace lexsom
}  // namespace
}  // namespace orvo::nfse::teste
