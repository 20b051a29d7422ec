// SpeedGov's own REST interface through the component, against a stand-in of SpeedGov's service on
// the loopback port that demands the client certificate: the DPS posted as plain XML on one line
// and checked against the national schema and its signature (xmlsec1), the event posted to the
// event address, the situation query by protocol, SpeedGov's error objects and the web server's
// error page.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/speedgov/nfse_provider_speedgov_api.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::TempDir;

class ProvedorSpeedGov : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base() << "\r\nHomConsultarDFe="
        << nacional.Base() << "\r\n[SpeedGov]\r\nVersao=1.01\r\n"
        << "Params=APIPropria:|ServicosPadraoNacional:ConsultarDFe\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=SpeedGov\r\nHomRecepcionar=" << Url("/speedgov") << "\r\n"
        << "HomEnviarEvento=" << Url("/speedgov-eventos") << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
    for (const char* rota : {"/speedgov/v101", "/speedgov-eventos", "/speedgov/v101/protocolo/*"})
      nacional.Servidor.Route(rota, [this](const RecordedRequest& p) { return Atender(p); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  std::string Url(const std::string& caminho) { return nacional.Servidor.Url(LoopbackPort::HttpsClientCert, caminho); }

  // The DPS posted is checked as the service checks it (schema, signature); the answers are queued
  // by the test.
  CannedResponse Atender(const RecordedRequest& p) {
    std::lock_guard<std::mutex> t(trava);
    if (p.Path() == "/speedgov/v101") veredito = nacional.Conferir(p.body, "DPS_v1.01.xsd", "infDPS");
    if (p.Path() == "/speedgov-eventos") veredito = nacional.Conferir(p.body, "pedRegEvento_v1.01.xsd", "infPedReg");
    CannedResponse r = respostas.empty() ? RespostaJson("{}") : respostas.front();
    if (!respostas.empty()) respostas.pop_front();
    return r;
  }
  void Responder(CannedResponse r) {
    std::lock_guard<std::mutex> t(trava);
    respostas.push_back(std::move(r));
  }
  std::vector<RecordedRequest> Pedidos(const std::string& prefixo) {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with(prefixo)) r.push_back(p);
    return r;
  }
  static std::string Descricoes(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  std::mutex trava;
  std::deque<CannedResponse> respostas;
  std::string veredito = "nada recebido";
  rtl::TLocalClock relogio;
};

TEST_F(ProvedorSpeedGov, TheOwnApiFlagChoosesSpeedGovsClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderSpeedGovAPIPropria*>(nfse.Provider().get()), nullptr);
}

TEST_F(ProvedorSpeedGov, TheDpsGoesAsPlainXmlOnOneLineAndTheReplyIsRead) {
  Responder(RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\","
                         "\"idDps\":\"DPS355030821122233300018100001000000000000123\","
                         "\"chaveAcesso\":\"35503081211222333000181000000000007726120000000012\"}"));
  TNotaFiscal& nota = *nfse.NotasFiscais().New();
  PreencherNota(nota.NFSe());
  nota.NFSe().Servico.Discriminacao = "Linha 1\r\nLinha 2";
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(veredito, "");
  const auto pedidos = Pedidos("/speedgov");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Path(), "/speedgov/v101");
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/xml; charset=utf-8");
  EXPECT_EQ(pedidos[0].body.find('\n'), std::string::npos);
  EXPECT_EQ(pedidos[0].body.find('\r'), std::string::npos);
  EXPECT_EQ(pedidos[0].body.rfind("<?xml", 0), 0u) << pedidos[0].body;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Link, "35503081211222333000181000000000007726120000000012");
}

// SpeedGov's error objects alone or in an array, the national items, and the web server's page.
TEST_F(ProvedorSpeedGov, ErrorRepliesBecomeErrorItems) {
  struct Caso {
    CannedResponse resposta;
    const char* erros;
  };
  const Caso casos[] = {
      {RespostaJson("{\"codigo_erro\":\"E10\",\"mensagem\":\"DPS duplicada\",\"detalhes\":\"ja emitida\"}", 400),
       "E10 DPS duplicada\n"},
      {RespostaJson("[{\"codigo_erro\":\"E11\",\"mensagem\":\"Um\"},{\"codigo_erro\":\"E12\",\"mensagem\":\"Dois\"}]",
                    400),
       "E11 Um\nE12 Dois\n"},
      {RespostaJson("{\"erros\":[{\"codigo\":\"E0014\",\"descricao\":\"Nacional\",\"complemento\":\"c\"}]}", 400),
       "E0014 Nacional\n"},
      {RespostaJson("{\"Message\":\"Falha \\\"interna\\\" {x}\"}", 500), "E9999 Falha \"interna\" {x}\n"},
  };
  for (const Caso& c : casos) {
    Responder(c.resposta);
    nfse.NotasFiscais().Clear();
    PreencherNota(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    EXPECT_EQ(Descricoes(r.Erros), c.erros) << c.resposta.body;
    EXPECT_FALSE(r.Sucesso) << c.resposta.body;
  }
}

TEST_F(ProvedorSpeedGov, TheSituationIsAskedByItsProtocolAsOnePathSegment) {
  Responder(RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:12:00-03:00\",\"chaveAcesso\":\"K1\"}"));
  nfse.ConsultarSituacao("88");
  const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.idNota, "K1");
  EXPECT_NE(r.Data, 0);
  auto pedidos = Pedidos("/speedgov");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target, "/speedgov/v101/protocolo/88");
  EXPECT_EQ(pedidos[0].body, "");
  EXPECT_EQ(r.ArquivoEnvio, "/v101/protocolo/88");

  Responder(RespostaJson("[{\"codigo_erro\":\"E1\",\"mensagem\":\"a\"},{\"codigo_erro\":\"E2\",\"mensagem\":\"b\"}]"));
  nfse.ConsultarSituacao("12/../x");
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaSituacao().Erros), "E1 a\nE2 b\n");
  pedidos = Pedidos("/speedgov");
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].target, "/speedgov/v101/protocolo/12%2F%2E%2E%2Fx");

  nfse.ConsultarSituacao("");
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaSituacao().Erros), "X101 Número do Protocolo não informado.\n");
  EXPECT_EQ(Pedidos("/speedgov").size(), 2u);
}

TEST_F(ProvedorSpeedGov, TheEventGoesSignedToTheEventAddressAsJsonTypedXml) {
  Responder(RespostaJson(EventoRegistradoJson("35503081211222333000181000000000007726120000000012", "101101")));
  TInfEvento ev;
  ev.pedRegEvento.chNFSe = "35503081211222333000181000000000007726120000000012";
  ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  ev.pedRegEvento.cMotivo = 1;
  ev.pedRegEvento.xMotivo = "Erro na emissao";
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Orvo-1.0";
  ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
  nfse.EnviarEvento(ev);
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros), "");
  EXPECT_EQ(veredito, "");
  const auto pedidos = Pedidos("/speedgov-eventos");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, "/speedgov-eventos");
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[0].body.find('\n'), std::string::npos);
  EXPECT_NE(pedidos[0].body.find("<pedRegEvento"), std::string::npos);
}

TEST_F(ProvedorSpeedGov, ANationalServiceOfTheSameProviderStaysJson) {
  nfse.ConsultarDFe(0);
  const auto pedidos = Pedidos("/SefinNacional");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_TRUE(Pedidos("/speedgov").empty());
}

}  // namespace
}  // namespace orvo::nfse::teste
