// The CIGA provider against a CIGA city on the loopback service's client-certificate port: each
// operation's request as the city reads it, web pages and status-500 replies read as the city's
// answer (never a success without a message), the cancellation's reply under either element, and
// the writer's missing taker country code.
#include "nfse/providers/ciga/nfse_provider_ciga.h"

#include <gtest/gtest.h>

#include "nfse/providers/ciga/cidade_ciga_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace ciga {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

using ciga_cidade::kEnvelopes;
using ciga_cidade::kNsAbrasf2;
using ciga_cidade::kNsServico;

class CIGANaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararCIGA() {
    Opcoes o;
    o.provedor = "CIGA";
    Preparar(o);
  }
  // The SOAP answer of the operation with AConteudo escaped in "outputXML".
  static std::string Envelope(const std::string& AOperacao, const std::string& AConteudo) {
    return orvo::testing::RespostaSoap(11, "nfse:" + AOperacao + "Response", "xmlns:nfse=\"" + kNsServico + "\"",
                                       "outputXML", AConteudo, orvo::testing::Carga::Escapada);
  }
  // The query by RPS answered with the raw reply: its errors.
  Mensagens ConsultarPorRps(orvo::testing::CannedResponse AResposta) {
    cidade.ResponderCru(Caminho("ConsultarNFSeRps"), std::move(AResposta));
    nfse().ConsultarNFSePorRps("15", "A", "1");
    return Erros(nfse().WebService().ConsultaNFSeporRps());
  }
};

TEST_F(CIGANaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararCIGA();
  ConferirEnvelopes(kEnvelopes, "xmlns:nfse=\"" + kNsServico + "\"");
}

// A web page for an answer is one error with an empty code: its error div, else its text; an
// answer that only mentions a "center" is an answer.
TEST_F(CIGANaPrefeitura, AWebPageIsOneError) {
  PrepararCIGA();
  struct Caso {
    const char* nome;
    std::string corpo;
    int status;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"a page with its error div",
       "<!DOCTYPE html><html><body><h1>Erro</h1><div class=\"error\">Servi&ccedil;o indispon&iacute;vel &amp; "
       "fora do ar</div></body></html>",
       200, {{"", "Serviço indisponível & fora do ar"}}},
      {"a page without the div, in capitals",
       "<!DOCTYPE HTML><HTML><HEAD><TITLE>x</TITLE></HEAD><BODY><CENTER>Gateway\r\nTimeout</CENTER></BODY></HTML>", 504,
       {{"", "Gateway Timeout"}}},
      {"a good answer of a taker Datacenter",
       Envelope("ConsultarNfseRps", "<ConsultarNfseRpsResposta xmlns=\"" + kNsAbrasf2 +
                                        "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>"
                                        "Datacenter Ltda sem RPS</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                        "</ConsultarNfseRpsResposta>"),
       200, {{"E4", "Datacenter Ltda sem RPS"}}},
      {"a status 500 without a fault, read as the answer (its declaration too)",
       Envelope("ConsultarNfseRps", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarNfseRpsResposta xmlns=\"" + kNsAbrasf2 +
                                        "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>"
                                        "RPS inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                        "</ConsultarNfseRpsResposta>"),
       500, {{"E9", "RPS inexistente"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ConsultarPorRps(orvo::testing::RespostaCrua("text/html", c.corpo, c.status)), c.erros);
  }
}

// The cancellation's reply: under "Cancelamento" or "RetCancelamento", its "NfseCancelamento" when
// there is one, the date from "DataHoraCancelamento" else "DataHora"; neither element "X209".
TEST_F(CIGANaPrefeitura, TheCancellationReplyUnderEitherElement) {
  PrepararCIGA();
  const std::string pedido =
      "<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>701</Numero><Cnpj>11222333000181</Cnpj>"
      "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
      "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>";
  struct Caso {
    const char* nome;
    std::string grupo;
    Mensagens erros;
    rtl::TDateTime data;
  };
  const Caso casos[] = {
      {"Cancelamento with its own date", "<Cancelamento>" + pedido +
                                             "<DataHoraCancelamento>2026-12-15T10:00:00</DataHoraCancelamento>"
                                             "</Cancelamento>",
       {}, rtl::EncodeDateTime(2026, 12, 15, 10, 0, 0, 0)},
      {"RetCancelamento with NfseCancelamento and DataHora",
       "<RetCancelamento><NfseCancelamento>" + pedido +
           "<DataHora>2026-12-15T11:30:00</DataHora></NfseCancelamento></RetCancelamento>",
       {}, rtl::EncodeDateTime(2026, 12, 15, 11, 30, 0, 0)},
      {"the layout's confirmation inside NfseCancelamento",
       "<RetCancelamento><NfseCancelamento><Confirmacao>" + pedido +
           "<DataHoraCancelamento>2026-12-15T12:00:00</DataHoraCancelamento></Confirmacao></NfseCancelamento>"
           "</RetCancelamento>",
       {}, rtl::EncodeDateTime(2026, 12, 15, 12, 0, 0, 0)},
      // Without its date the confirmation confirms nothing.
      {"no date", "<Cancelamento>" + pedido + "</Cancelamento>",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 701 com a data do "
                 "cancelamento."}},
       0},
      {"neither", "<Outro/>", {{"X209", "Retorno do Cancelamento não encontrado."}}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    cidade.ResponderCru(Caminho("CancelarNFSe"),
                        orvo::testing::RespostaCrua(
                            "text/xml", Envelope("CancelarNfse", "<CancelarNfseResposta xmlns=\"" + kNsAbrasf2 + "\">" +
                                                                     c.grupo + "</CancelarNfseResposta>")));
    Cancelar("701");
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    EXPECT_EQ(Erros(r), c.erros);
    EXPECT_EQ(r.RetCancelamento().DataHora, c.data);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    if (c.erros.empty()) {
      EXPECT_EQ(r.RetCancelamento().Pedido.IdentificacaoNfse.Numero, "701");
      EXPECT_EQ(r.RetCancelamento().Pedido.CodigoCancelamento, "2");
    }
  }
}

// Nothing is signed; the batch carries no version attribute (CIGA's schema allows none on
// "LoteRps"); a taker abroad gets no country code; the component checks the batch against CIGA's
// schema before sending it.
TEST_F(CIGANaPrefeitura, TheBatchIsUnsignedWithoutAVersionAndPassesCIGAsSchema) {
  Opcoes o;
  o.provedor = "CIGA";
  o.esquemas = "CIGA";
  Preparar(o);
  TNFSe& nota = NovaNota();
  nota.Tomador.Endereco.CodigoPais = 6076;
  nfse().Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  // A batch the schema refused would not have been sent.
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_FALSE(pedidos.empty()) << (nfse().WebService().Emite().Erros.Count() ? nfse().WebService().Emite().Erros[0]->Descricao : "");
  std::string motivo;
  const std::string m = orvo::testing::Desempacotar(pedidos[0], {"nfseDadosMsg", Embalagem::CDATA, ""}, motivo);
  EXPECT_EQ(pedidos[0].Path(), Caminho("Recepcionar"));
  EXPECT_NE(m.find("<EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf2 + "\"><LoteRps Id=\"Lote_3\">"),
            std::string::npos)
      << m;
  EXPECT_EQ(m.find("Signature"), std::string::npos) << m;
  EXPECT_EQ(m.find("CodigoPais"), std::string::npos) << m;
}

}  // namespace ciga
}  // namespace
}  // namespace orvo::nfse::teste
