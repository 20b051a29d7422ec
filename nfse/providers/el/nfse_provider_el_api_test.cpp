// EL's own national-style API through the component, against a stand-in of EL's event route on the
// loopback port that demands the client certificate: the token in the query percent-encoded and
// masked in error texts, EL's event document (numbers, reasons, the signature verified with xmlsec1
// on the bytes received, the saved file), the replies (JSON, errors, plain text, XML, PDF), and the
// missing address.
#include "nfse/providers/el/nfse_provider_el_api.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "foundation/util_xmlhtml.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {
namespace el_api {

using orvo::testing::TempDir;

const fs::path kEsquemaEvento =
    orvo::testing::SharedDataDir() / "schemas" / "nfse-nacional" / "v1.01-libxml2" / "evento_v1.01.xsd";
constexpr const char* kChaveNota = "35503081211222333000181000000000007726120000000012";

// The client's clean-up, reachable by the tests.
class LimpezaEL : public TOrvoNFSeXWebserviceELAPIPropria {
 public:
  using TOrvoNFSeXWebserviceELAPIPropria::TOrvoNFSeXWebserviceELAPIPropria;
  using TOrvoNFSeXWebserviceELAPIPropria::TratarXmlRetornado;
};

class ProvedorELAPIPropria : public ::testing::Test {
 protected:
  void Preparar(bool comEndereco = true) {
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base() << "\r\n[EL]\r\nVersao=1.01\r\n"
        << "Params=APIPropria:\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=EL\r\n"
        << (comEndereco ? "HomRecepcionar=" + nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/elapi") +
                              "\r\nHomEnviarEvento=" + nacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/elapi") +
                              "\r\n"
                        : std::string());
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = "a b&c";
    nacional.Servidor.Route("/elapi/nfse/*", [this](const RecordedRequest& p) {
      std::lock_guard<std::mutex> t(trava);
      // The registered event, as the national API answers it, unless the test chose the reply.
      if (respostas.empty())
        return RespostaJson(EventoRegistradoDoPedidoJson(
            TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64")));
      CannedResponse r = respostas.front();
      respostas.pop_front();
      return r;
    });
  }
  void Responder(CannedResponse r) {
    std::lock_guard<std::mutex> t(trava);
    respostas.push_back(std::move(r));
  }
  std::vector<RecordedRequest> Pedidos() {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with("/elapi")) r.push_back(p);
    return r;
  }
  TInfEvento Evento(TtpEvento tipo = TtpEvento::teCancelamento, int numero = 1) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = kChaveNota;
    ev.pedRegEvento.tpEvento = tipo;
    ev.pedRegEvento.nPedRegEvento = numero;
    ev.pedRegEvento.cMotivo = 4;
    ev.pedRegEvento.xMotivo = "Erro & correcao";
    ev.pedRegEvento.chSubstituta = "35503081211222333000181000000000007826120000000013";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Orvo-1.0";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }
  // The event document the stand-in received last.
  std::string EventoRecebido() {
    const auto p = Pedidos();
    return p.empty() ? "" : TServicoNacionalDeTeste::Desempacotar(p.back(), "pedidoRegistroEventoXmlGZipB64");
  }
  const TNFSeEnviarEventoResponse& Resposta() { return nfse.WebService().EnviarEvento(); }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  std::mutex trava;
  std::deque<CannedResponse> respostas;
};

// The selection and settings of the own API.
TEST_F(ProvedorELAPIPropria, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProviderELAPIPropria*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->ConfigGeral().Autenticacao.RequerChaveAcesso);
  EXPECT_EQ(p->ConfigMsgDados().EnviarEvento.InfElemento, "infEvento");
  EXPECT_EQ(p->ConfigMsgDados().EnviarEvento.DocElemento, "evento");
  EXPECT_FALSE(p->ConfigSchemas().Validar);
}

// A cancellation: posted to the path of the note's events, the token percent-encoded in the query;
// EL's document signed (verified on the bytes received) and saved as those bytes; the reply
// cancels the note.
TEST_F(ProvedorELAPIPropria, ACancellationGoesSignedWithTheTokenEncoded) {
  // The event's times carry the offset of Brasília, whatever zone the machine keeps.
  orvo::testing::WithTimeZone("America/Sao_Paulo", [&] {
    Preparar();
    nfse.EnviarEvento(Evento());
    EXPECT_EQ(ErrosDaResposta(Resposta()), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_TRUE(Resposta().Sucesso);
    EXPECT_TRUE(Resposta().SucessoCanc);
    EXPECT_EQ(Resposta().DescSituacao, "Nota Cancelada");
    EXPECT_NE(Resposta().Data, 0);
    const auto pedidos = Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "POST");
    EXPECT_EQ(pedidos[0].target, std::string("/elapi/nfse/") + kChaveNota + "/eventos?token=a%20b%26c");

    const std::string evento = EventoRecebido();
    EXPECT_EQ(orvo::testing::ConferirAssinaturas(evento), "");
    const std::string id = std::string(kChaveNota) + "101101";
    EXPECT_NE(evento.find("<evento xmlns=\""), std::string::npos) << evento;
    EXPECT_NE(evento.find("<infEvento Id=\"EVT" + id + "001\"><verAplic>Orvo-1.0</verAplic><ambGer>1</ambGer>"
                          "<nSeqEvento>001</nSeqEvento><dhProc>2026-12-14T10:11:30-03:00</dhProc><nDFe>1</nDFe>"
                          "<pedRegEvento "),
              std::string::npos)
        << evento;
    EXPECT_NE(evento.find("<infPedReg Id=\"PRE" + id + "001\"><tpAmb>2</tpAmb>"), std::string::npos);
    EXPECT_NE(evento.find("<CNPJAutor>11222333000181</CNPJAutor><chNFSe>"), std::string::npos);
    EXPECT_NE(evento.find("<cMotivo>4</cMotivo><xMotivo>Erro &amp; correcao</xMotivo>"), std::string::npos);
    EXPECT_NE(evento.find("<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"), std::string::npos)
        << evento;
    EXPECT_EQ(evento.find('\n'), std::string::npos);

    ASSERT_FALSE(Resposta().PathNome.empty());
    EXPECT_EQ(foundation::TirarPrologoXml(orvo::testing::ReadFileBytes(Resposta().PathNome)),
              foundation::TirarPrologoXml(evento));
  });
}

// The event's numbers and reasons by kind.
TEST_F(ProvedorELAPIPropria, TheEventsNumbersAndReasons) {
  Preparar();
  // The national schema checks the document where EL keeps the national shape; the descriptions of
  // the substitution and of the rejection ("xDesc", the component's event descriptions) are not the
  // national schema's fixed texts, so those two are checked by shape only.
  struct Caso {
    const char* nome;
    TtpEvento tipo;
    int numero;
    int motivo;
    const char* esperado;
    const char* ausente;
    bool esquemaNacional;
  };
  const Caso casos[] = {
      {"request number 0", TtpEvento::teCancelamento, 0, 1, "<nPedRegEvento>001</nPedRegEvento>", "", true},
      {"request number 5", TtpEvento::teCancelamento, 5, 2, "001\"><tpAmb>", "005", true},
      {"substitution", TtpEvento::teCancelamentoSubstituicao, 1, 4,
       "<cMotivo>04</cMotivo><xMotivo>Erro &amp; correcao</xMotivo><chSubstituta>"
       "35503081211222333000181000000000007826120000000013</chSubstituta>",
       "infRej", false},
      {"taker rejection", TtpEvento::teRejeicaoTomador, 1, 1,
       "<infRej><cMotivo>1</cMotivo><xMotivo>Erro &amp; correcao</xMotivo></infRej>", "chSubstituta", false},
  };
  for (const Caso& c : casos) {
    TInfEvento ev = Evento(c.tipo, c.numero);
    ev.pedRegEvento.cMotivo = c.motivo;
    nfse.EnviarEvento(ev);
    const std::string evento = EventoRecebido();
    EXPECT_NE(evento.find(c.esperado), std::string::npos) << c.nome << "\n" << evento;
    if (*c.ausente) {
      // Looked for in the event's own fields: the signature's values and certificate are Base64 of
      // keys made for each test run, where any short run of digits may stand.
      std::string campos = evento;
      const size_t assinatura = campos.find("<Signature");
      if (assinatura != std::string::npos) {
        const size_t fim = campos.find("</Signature>", assinatura);
        campos.erase(assinatura, fim == std::string::npos ? std::string::npos : fim + 12 - assinatura);
      }
      EXPECT_EQ(campos.find(c.ausente), std::string::npos) << c.nome;
    }
    EXPECT_EQ(orvo::testing::ConferirAssinaturas(evento), "") << c.nome;
    if (c.esquemaNacional) {
      EXPECT_EQ(orvo::testing::ConferirEsquema(evento, kEsquemaEvento), "") << c.nome;
    }
  }
}

// Without the note's key: "X004" and nothing sent.
TEST_F(ProvedorELAPIPropria, WithoutTheKeyNothingIsSent) {
  Preparar();
  TInfEvento ev = Evento();
  ev.pedRegEvento.chNFSe.clear();
  nfse.EnviarEvento(ev);
  EXPECT_EQ(ErrosDaResposta(Resposta()), (std::vector<std::pair<std::string, std::string>>{
                                             {"X004", "Nenhum Evento adicionado ao componente"}}));
  EXPECT_TRUE(Pedidos().empty());
}

// The replies: errors, plain text, and a failed call whose text shows the token masked.
TEST_F(ProvedorELAPIPropria, Replies) {
  Preparar();
  Responder(RespostaJson("{\"Erros\":[{\"Codigo\":\"E1\",\"Descricao\":\"um\"},{\"Codigo\":\"E2\",\"Descricao\":\"dois\"}]}"));
  nfse.EnviarEvento(Evento());
  EXPECT_EQ(Resposta().Erros.Count(), 2);
  EXPECT_FALSE(Resposta().SucessoCanc);

  Responder(orvo::testing::RespostaCrua("text/plain; charset=utf-8", "Serviço indisponível"));
  nfse.EnviarEvento(Evento());
  ASSERT_EQ(Resposta().Erros.Count(), 1);
  EXPECT_EQ(Resposta().Erros.Items(0)->Codigo, "E9999");
  EXPECT_EQ(Resposta().Erros.Items(0)->Descricao, "Serviço indisponível");

  // A call whose connection drops: its error text names the address with the key masked, and no
  // log line shows the key.
  std::vector<std::string> linhas;
  nfse.OnGerarLog = [&linhas](const std::string& linha, bool&) { linhas.push_back(linha); };
  CannedResponse cai;
  cai.drop = true;
  Responder(cai);
  nfse.EnviarEvento(Evento());
  for (const std::string& l : linhas) {
    EXPECT_EQ(l.find("a%20b%26c"), std::string::npos) << l;
    EXPECT_EQ(l.find("a b&c"), std::string::npos) << l;
  }
  ASSERT_GE(Resposta().Erros.Count(), 1);
  EXPECT_NE(Resposta().Erros.Items(0)->Descricao.find(std::string("token=") + kTokenMascaradoEL), std::string::npos)
      << Resposta().Erros.Items(0)->Descricao;
  for (const TNFSeEventoCollectionItem* e : Resposta().Erros) {
    EXPECT_EQ(e->Descricao.find("a%20b%26c"), std::string::npos) << e->Descricao;
    EXPECT_EQ(e->Descricao.find("a b&c"), std::string::npos) << e->Descricao;
  }
}

// A reply confirms the event only with the registered event of the note and kind asked for; one
// without a refusal and without it (or about another note or event) confirms nothing.
TEST_F(ProvedorELAPIPropria, OnlyTheRegisteredEventAskedForConfirmsTheCancellation) {
  Preparar();
  const std::string outraNota = "35503081211222333000181000000000009926120000000019";
  const std::string semEvento = "X211 Não foi retornado nenhum Evento.";
  const struct {
    const char* nome;
    std::string corpo;
    std::string erro;  // "<code> <text>" of the first error; empty for a confirmation
  } casos[] = {
      {"the registered event", EventoRegistradoJson(kChaveNota, "101101"), ""},
      {"no event, no refusal", "{\"dataHoraProcessamento\":\"2026-12-14T10:12:00-03:00\"}", semEvento},
      {"an empty object", "{}", semEvento},
      {"another note's event", EventoRegistradoJson(outraNota, "101101"),
       semEvento + " A resposta traz o evento 101101 da NFS-e " + outraNota + ", não o evento 101101 pedido da NFS-e " +
           kChaveNota + "."},
      {"another kind of event", EventoRegistradoJson(kChaveNota, "105102"),
       semEvento + " A resposta traz o evento 105102 da NFS-e " + std::string(kChaveNota) +
           ", não o evento 101101 pedido da NFS-e " + kChaveNota + "."},
      {"an event packed wrong", "{\"eventoXmlGZipB64\":\"bm90IGd6aXA=\"}", "X999 Resposta do serviço ilegível: incorrect header check"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Responder(RespostaJson(c.corpo));
    nfse.EnviarEvento(Evento());
    const std::string primeiro =
        Resposta().Erros.Count() > 0 ? Resposta().Erros.Items(0)->Codigo + " " + Resposta().Erros.Items(0)->Descricao : "";
    EXPECT_EQ(primeiro, c.erro);
    EXPECT_EQ(Resposta().Sucesso, c.erro.empty());
    EXPECT_EQ(Resposta().SucessoCanc, c.erro.empty());
    EXPECT_EQ(Resposta().DescSituacao, c.erro.empty() ? "Nota Cancelada" : "");
  }
}

// The clean-up keeps an XML reply XML and a PDF reply untouched.
TEST_F(ProvedorELAPIPropria, TheCleanUpKeepsXmlAndPdf) {
  Preparar();
  LimpezaEL cliente(nfse, TMetodo::tmEnviarEvento, "https://x.test/", "POST", "application/json", "tk");
  EXPECT_EQ(cliente.TratarXmlRetornado("<?xml version=\"1.0\"?>\n<ns2:a xmlns:ns2=\"u\">\n  <ns2:b>1</ns2:b></ns2:a>")
                .find("<b>1</b>") != std::string::npos,
            true);
  const std::string pdf = "%PDF-1.4\n\x01\x02 binario\n%%EOF";
  EXPECT_EQ(cliente.TratarXmlRetornado(pdf), pdf);
  EXPECT_EQ(cliente.TratarXmlRetornado("{\"a\":1}"), "{\"a\":1}");
  EXPECT_EQ(cliente.SemToken("URL: https://x.test/?token=tk"), std::string("URL: https://x.test/?token=") + kTokenMascaradoEL);
}

// Without the homologation address: the environment's text, nothing sent.
TEST_F(ProvedorELAPIPropria, WithoutTheAddressNothingIsSent) {
  Preparar(false);
  nfse.EnviarEvento(Evento());
  EXPECT_EQ(ErrosDaResposta(Resposta()),
            (std::vector<std::pair<std::string, std::string>>{
                {"X999", "Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato com a "
                         "Prefeitura ou Provedor."}}));
  EXPECT_TRUE(Pedidos().empty());
}

}  // namespace el_api
}  // namespace
}  // namespace orvo::nfse::teste
