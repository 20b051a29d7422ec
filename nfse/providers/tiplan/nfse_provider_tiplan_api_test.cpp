// Tiplan's own national-layout API through the component, against a stand-in of Tiplan's REST
// service on the loopback port that demands the client certificate. The stand-in takes at its
// address itself only a JSON body of one packed member: "dpsXmlGZipB64" (a DPS) or
// "pedidoRegistroEventoXmlGZipB64" (an event request), unpacked with zlib, valid against the
// national schema, its signature verified by xmlsec1, in homologation; a DPS it already converted
// is refused. It finds a note by its RPS number (GET address + "/" + number). It refuses as Tiplan
// does, with {"Message":"…"}.
#include "nfse/providers/tiplan/nfse_provider_tiplan_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "nfse/national/nfse_api_propria_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse::teste {
namespace {
namespace tiplan_api {

using foundation::TOrvoJSONObject;

class TServicoTiplanDeTeste {
 public:
  explicit TServicoTiplanDeTeste(TServicoNacionalDeTeste& ANacional) : FNacional(ANacional) {
    FNacional.Servidor.Route("/tiplan", [this](const RecordedRequest& p) { return Responder(Receber(p)); });
    FNacional.Servidor.Route("/tiplan/*", [this](const RecordedRequest& p) { return Responder(PorRps(p)); });
  }

  std::string Base() const { return FNacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/tiplan"); }
  std::string Achados() const { return FAchados.Texto(); }
  // The documents received, unpacked.
  std::vector<std::string> Recebidos() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FRecebidos;
  }
  // The answer to the next request, in place of the service's own (which it still reaches).
  std::string RespostaSeguinte;

 private:
  CannedResponse Responder(CannedResponse AResposta) {
    if (RespostaSeguinte.empty()) return AResposta;
    CannedResponse r = RespostaJson(RespostaSeguinte, 400);
    RespostaSeguinte.clear();
    return r;
  }
  void Achado(const std::string& ATexto) { FAchados.Achado(ATexto); }
  CannedResponse Recusa(const std::string& ATexto, int AStatus = 400) {
    Achado(ATexto);
    TOrvoJSONObject corpo;
    corpo.AddPair("Message", ATexto);
    return RespostaJson(corpo.ToJSON(), AStatus);
  }
  static std::string Elemento(const std::string& AXml, const std::string& ANome) {
    std::smatch m;
    return std::regex_search(AXml, m, std::regex("<" + ANome + "(\\s[^>]*)?>([^<]*)</" + ANome + ">")) ? m.str(2)
                                                                                                     : std::string();
  }

  CannedResponse Receber(const RecordedRequest& APedido) {
    if (APedido.method != "POST") return Recusa("metodo " + APedido.method, 405);
    if (APedido.Header("Content-Type").rfind("application/json", 0) != 0)
      return Recusa("tipo do corpo: " + APedido.Header("Content-Type"));
    std::unique_ptr<TOrvoJSONObject> corpo;
    try {
      corpo = TOrvoJSONObject::Parse(APedido.body);
    } catch (const std::exception&) {
      return Recusa("corpo nao e JSON");
    }
    const bool dps = corpo->Count() == 1 && !corpo->GetAsString("dpsXmlGZipB64").empty();
    const bool evento = corpo->Count() == 1 && !corpo->GetAsString("pedidoRegistroEventoXmlGZipB64").empty();
    if (!dps && !evento) return Recusa("corpo sem o documento: " + APedido.body);
    std::string xml;
    try {
      xml = foundation::DescomprimirTexto(foundation::DecodeBase64(
          corpo->GetAsString(dps ? "dpsXmlGZipB64" : "pedidoRegistroEventoXmlGZipB64")));
    } catch (const std::exception& e) {
      return Recusa(std::string("documento nao desempacota: ") + e.what());
    }
    {
      std::lock_guard<std::mutex> t(FTrava);
      FRecebidos.push_back(xml);
    }
    const std::string veredito = dps ? FNacional.Conferir(xml, "DPS_v1.01.xsd", "infDPS")
                                     : FNacional.Conferir(xml, "pedRegEvento_v1.01.xsd", "infPedReg");
    if (!veredito.empty()) return Recusa(veredito);
    if (Elemento(xml, "tpAmb") != "2") return Recusa("ambiente de producao");
    if (evento) {
      // The registered event, as the national API answers it.
      const std::string registrado = EventoRegistradoDoPedidoJson(xml);
      if (registrado.empty()) return Recusa("pedido sem o Id de infPedReg");
      return RespostaJson(registrado, 201);
    }
    const std::string numero = Elemento(xml, "nDPS");
    std::lock_guard<std::mutex> t(FTrava);
    if (FPorRps.contains(numero)) return Recusa("DPS ja convertida em NFS-e");
    const std::string nfse = FNacional.NfseDoDps(xml, std::to_string(FPorRps.size() + 301));
    std::smatch m;
    std::regex_search(nfse, m, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""));
    FPorRps[numero] = m.str(1);
    return RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"chaveAcesso\":\"" + m.str(1) +
                            "\",\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nfse) + "\"}",
                        201);
  }

  CannedResponse PorRps(const RecordedRequest& APedido) {
    const std::string numero = APedido.Path().substr(std::string("/tiplan/").size());
    if (APedido.method != "GET" || !APedido.body.empty()) return Recusa("consulta fora do padrao", 405);
    std::lock_guard<std::mutex> t(FTrava);
    const auto it = FPorRps.find(numero);
    if (it == FPorRps.end()) {
      TOrvoJSONObject corpo;
      corpo.AddPair("Message", "RPS nao encontrado");
      return RespostaJson(corpo.ToJSON(), 404);
    }
    return RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"chaveAcesso\":\"" + it->second +
                        "\"}");
  }

  TServicoNacionalDeTeste& FNacional;
  mutable std::mutex FTrava;
  TAchadosDoServico FAchados;
  std::vector<std::string> FRecebidos;
  std::map<std::string, std::string> FPorRps;  // RPS number -> access key
};

class ProvedorTiplanAPIPropria : public TesteDeApiPropria {
 protected:
  void SetUp() override {
    TesteDeApiPropria::SetUp();
    PrepararApiPropria("Tiplan", tiplan.Base());
    nfse.Configuracoes().Geral().RetirarAcentos = false;
  }

  const TNFSeEmiteResponse& Emitir(const std::string& numero, const std::string& tomador = "Maria da Silva") {
    nfse.NotasFiscais().Clear();
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    nota.NFSe().Tomador.RazaoSocial = tomador;
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    return nfse.WebService().Emite();
  }
  const TNFSeConsultaNFSeporRpsResponse& ConsultarPorRps(const std::string& numero) {
    nfse.ConsultarNFSePorRps(numero, "1", "1");
    return nfse.WebService().ConsultaNFSeporRps();
  }
  std::vector<RecordedRequest> Pedidos() { return PedidosSob("/tiplan"); }

  TServicoTiplanDeTeste tiplan{nacional};
};

TEST_F(ProvedorTiplanAPIPropria, TheOwnApiFlagChoosesTiplansClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderTiplanAPIPropria*>(nfse.Provider().get()), nullptr);
}

// The DPS goes packed to the address itself, as UTF-8: a taker named "João" arrives intact; the
// NFS-e returned is kept in its note. The query by RPS number reaches address + "/" + number, and
// the emission after it the bare address again; the cancellation goes packed to the bare address.
TEST_F(ProvedorTiplanAPIPropria, TheDpsTheQueryByRpsAndTheEventReachTheirAddresses) {
  const TNFSeEmiteResponse& e = Emitir("88", "João Conceição");
  EXPECT_EQ(tiplan.Achados(), "");
  EXPECT_EQ(Descricoes(e.Erros), "");
  EXPECT_TRUE(e.Sucesso);
  EXPECT_EQ(e.NumeroNota, "301");
  ASSERT_EQ(tiplan.Recebidos().size(), 1u);
  EXPECT_NE(tiplan.Recebidos()[0].find("<xNome>João Conceição</xNome>"), std::string::npos) << tiplan.Recebidos()[0];
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>301</nNFSe>"), std::string::npos);

  const TNFSeConsultaNFSeporRpsResponse& c = ConsultarPorRps("88");
  EXPECT_EQ(Descricoes(c.Erros), "");
  EXPECT_EQ(c.ArquivoEnvio, "/88");
  const std::string chave = c.idNota;
  ASSERT_EQ(chave.size(), 50u);

  EXPECT_EQ(Descricoes(Emitir("89").Erros), "");

  nfse.EnviarEvento(EventoDeTeste(chave, TtpEvento::teCancelamento));
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros), "");
  EXPECT_EQ(tiplan.Achados(), "");

  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 4u);
  const std::pair<const char*, const char*> esperados[] = {
      {"POST", "/tiplan"}, {"GET", "/tiplan/88"}, {"POST", "/tiplan"}, {"POST", "/tiplan"}};
  for (size_t i = 0; i < pedidos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pedidos[i].method, esperados[i].first);
    EXPECT_EQ(pedidos[i].Path(), esperados[i].second);
  }
  EXPECT_EQ(pedidos[0].body.rfind("{\"dpsXmlGZipB64\":\"", 0), 0u);
  EXPECT_EQ(pedidos[3].body.rfind("{\"pedidoRegistroEventoXmlGZipB64\":\"", 0), 0u);
}

// Requests without what they need stop before anything is sent.
TEST_F(ProvedorTiplanAPIPropria, MissingRequestDataStopsBeforeSending) {
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Descricoes(nfse.WebService().Emite().Erros), "X002 Nenhum RPS adicionado ao componente.\n");
  EXPECT_EQ(Descricoes(ConsultarPorRps("").Erros), "X102 Número do RPS/DPS não informado.\n");
  EXPECT_TRUE(Pedidos().empty());
}

// Tiplan's refusals ({"Message":"…"}) and a reply that is no JSON arrive as one "E9999".
TEST_F(ProvedorTiplanAPIPropria, RefusalsArriveAsOneError) {
  const struct {
    const char* nome;
    std::function<const TNFSeWebserviceResponse&()> fazer;
    std::string resposta, erros;
  } casos[] = {
      {"a refused emission", [&]() -> const TNFSeWebserviceResponse& { return Emitir("90"); },
       "{\"Message\":\"Falha\"}", "E9999 Falha\n"},
      {"a message with an escaped quote", [&]() -> const TNFSeWebserviceResponse& { return Emitir("91"); },
       "{\"Message\":\"Campo \\\"cTribNac\\\" invalido\"}", "E9999 Campo \"cTribNac\" invalido\n"},
      {"an unknown RPS", [&]() -> const TNFSeWebserviceResponse& { return ConsultarPorRps("404"); }, "",
       "E9999 RPS nao encontrado\n"},
      {"a page that is no JSON", [&]() -> const TNFSeWebserviceResponse& { return Emitir("92"); }, "Bad Gateway",
       "E9999 Bad Gateway\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    tiplan.RespostaSeguinte = c.resposta;
    const TNFSeWebserviceResponse& r = c.fazer();
    EXPECT_EQ(tiplan.Achados(), "");
    EXPECT_EQ(Descricoes(r.Erros), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

}  // namespace tiplan_api
}  // namespace
}  // namespace orvo::nfse::teste
