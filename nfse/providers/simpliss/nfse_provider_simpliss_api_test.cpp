// SimplISS's own national-standard API through the component, against a stand-in of SimplISS's
// event route on the client-certificate port that checks the event taken out of the JSON against
// the national schema and verifies its signature with xmlsec1: the event request (Id, reasons
// escaped, "infRej" for a rejection, "X004" without the key), the JSON reply, the DPS series with
// five digits and the reply clean-up (plain text, XML, PDF).
#include "nfse/providers/simpliss/nfse_provider_simpliss_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace simpliss_api {

using orvo::testing::TempDir;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kChave = "35503081211222333000181000000000007726120000000012";

// The client's clean-up, reachable by the tests.
class LimpezaSimplISS : public TOrvoNFSeXWebserviceSimplISSAPIPropria {
 public:
  using TOrvoNFSeXWebserviceSimplISSAPIPropria::TOrvoNFSeXWebserviceSimplISSAPIPropria;
  using TOrvoNFSeXWebserviceSimplISSAPIPropria::TratarXmlRetornado;
};

class ProvedorSimplISSAPIPropria : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path tabela = pasta / "municipios.ini";
    const std::string url = nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/simpliss");
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base() << "\r\n[SimplISS]\r\n"
        << "Versao=1.01\r\nParams=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=SimplISS\r\n"
        << "HomRecepcionar=" << url << "\r\nHomEnviarEvento=" << url << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    // The city takes an event valid against the national schema, signed by a certificate of the
    // test CA, at the path of the note's events; anything else is refused.
    nacional.Servidor.Route("/simpliss/nfse/*", [this](const RecordedRequest& p) {
      if (p.Path() != std::string("/simpliss/nfse/") + kChave + "/eventos" || p.method != "POST")
        return RespostaJson("{\"erros\":[{\"Codigo\":\"E404\",\"Descricao\":\"caminho\"}]}", 404);
      const std::string evento = TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64");
      const std::string veredito = nacional.Conferir(evento, "pedRegEvento_v1.01.xsd", "infPedReg");
      if (!veredito.empty())
        return RespostaJson("{\"erros\":[{\"Codigo\":\"E1\",\"Descricao\":\"" + std::string("recusado") + "\"}]}", 400);
      return RespostaJson(EventoRegistradoDoPedidoJson(evento));
    });
  }
  TOrvoNFSeProviderSimplISSAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderSimplISSAPIPropria&>(*nfse.Provider());
  }
  TInfEvento Evento(TtpEvento tipo = TtpEvento::teCancelamento) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = kChave;
    ev.pedRegEvento.tpEvento = tipo;
    ev.pedRegEvento.nPedRegEvento = 3;
    ev.pedRegEvento.cMotivo = 2;
    ev.pedRegEvento.xMotivo = "Erro & <correcao>";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000013";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }
  std::vector<RecordedRequest> Pedidos() {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with("/simpliss")) r.push_back(p);
    return r;
  }
  const TNFSeEnviarEventoResponse& Resposta() { return nfse.WebService().EnviarEvento(); }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
};

TEST_F(ProvedorSimplISSAPIPropria, TheOwnApiIsChosenWithoutSchemaChecks) {
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
}

// A cancellation: the national event signed and valid, Id "PRE" + key + the event code, posted to
// the note's events; the reply cancels the note.
TEST_F(ProvedorSimplISSAPIPropria, ACancellationIsTakenByTheCity) {
  nfse.EnviarEvento(Evento());
  EXPECT_EQ(ErrosDaResposta(Resposta()), Mensagens{});
  EXPECT_TRUE(Resposta().SucessoCanc);
  EXPECT_EQ(Resposta().DescSituacao, "Nota Cancelada");
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string evento = TServicoNacionalDeTeste::Desempacotar(pedidos[0], "pedidoRegistroEventoXmlGZipB64");
  EXPECT_NE(evento.find(std::string("<infPedReg Id=\"PRE") + kChave + "101101001\">"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<cMotivo>2</cMotivo><xMotivo>Erro &amp; &lt;correcao&gt;</xMotivo>"), std::string::npos)
      << evento;
}

// The payload by event type: a substitution's reason with two digits and the substitute key; a
// rejection's reason inside "infRej".
TEST_F(ProvedorSimplISSAPIPropria, ThePayloadByEventType) {
  const struct {
    TtpEvento tipo;
    const char* carga;
  } casos[] = {
      {TtpEvento::teCancelamentoSubstituicao,
       "<cMotivo>02</cMotivo><xMotivo>Erro &amp; &lt;correcao&gt;</xMotivo><chSubstituta>"},
      {TtpEvento::teRejeicaoTomador, "<infRej><cMotivo>2</cMotivo><xMotivo>Erro &amp; &lt;correcao&gt;</xMotivo></infRej>"},
  };
  for (const auto& c : casos) {
    TNFSeEnviarEventoResponse r;
    r.InfEvento = Evento(c.tipo);
    Provedor().MontarPedidoEvento(r);
    EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
    EXPECT_NE(r.ArquivoEnvio.find(c.carga), std::string::npos) << r.ArquivoEnvio;
    EXPECT_EQ(r.InfEvento.pedRegEvento.nPedRegEvento, 1);
  }
}

// Without the note's key: "X004" and nothing sent.
TEST_F(ProvedorSimplISSAPIPropria, AnEventWithoutTheKeyIsNotSent) {
  TInfEvento ev = Evento();
  ev.pedRegEvento.chNFSe.clear();
  nfse.EnviarEvento(ev);
  EXPECT_EQ(ErrosDaResposta(Resposta()), (Mensagens{{"X004", "Nenhum Evento adicionado ao componente"}}));
  EXPECT_TRUE(Pedidos().empty());
}

// The DPS series with five digits.
TEST_F(ProvedorSimplISSAPIPropria, TheSeriesHasFiveDigits) {
  TNFSe& nota = nfse.NotasFiscais().New()->NFSe();
  PreencherNota(nota);
  nota.IdentificacaoRps.Serie = "12";
  std::string xml, alertas;
  Provedor().GerarXml(nota, xml, alertas);
  EXPECT_NE(xml.find("<serie>00012</serie>"), std::string::npos) << xml;
}

// The clean-up: a plain text becomes the national error "E9999"; XML stays XML; a PDF untouched.
TEST_F(ProvedorSimplISSAPIPropria, TheRepliesCleanedUp) {
  LimpezaSimplISS cliente(nfse, TMetodo::tmEnviarEvento, "https://x", "POST", "application/json");
  const std::string texto = cliente.TratarXmlRetornado("Servico indisponivel");
  EXPECT_NE(texto.find("\"codigo\":\"E9999\""), std::string::npos) << texto;
  EXPECT_NE(texto.find("Servico indisponivel"), std::string::npos) << texto;
  EXPECT_EQ(cliente.TratarXmlRetornado("<?xml version=\"1.0\"?><ns2:r xmlns:ns2=\"x\"><a>1</a></ns2:r>"),
            "<r xmlns:ns2=\"x\"><a>1</a></r>");
  const std::string pdf = "%PDF-1.4\n&lt;binario\n";
  EXPECT_EQ(cliente.TratarXmlRetornado(pdf), pdf);
}

}  // namespace simpliss_api
}  // namespace
}  // namespace orvo::nfse::teste
