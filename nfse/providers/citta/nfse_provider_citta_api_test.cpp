// Citta's own national-layout API through the component, against a stand-in of Citta's REST service
// on the loopback port that demands the client certificate. The stand-in takes only a JSON body
// whose "LoteXmlGZipB64" elements each unpack (Base64, gunzip) to one document: a note must be a
// national "NFSe" valid against the schema with its signature verified by xmlsec1, an event an
// "evento" the same; it answers what the municipality answers, or a reply a case gives.
#include "nfse/providers/citta/nfse_provider_citta_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "nfse/national/nfse_api_propria_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse::teste {
namespace {
namespace citta_api {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;

constexpr const char* kChaveCitta = "35503081211222333000181000000000007726120000000012";

// Citta's service: POST "/citta" with the notes, POST "/citta/eventos" with an event, GET
// "/citta/<DPS key>".
class TServicoCittaDeTeste {
 public:
  explicit TServicoCittaDeTeste(TServicoNacionalDeTeste& ANacional) : FNacional(ANacional) {
    auto& s = FNacional.Servidor;
    s.Route("/citta", [this](const RecordedRequest& p) { return Lote(p, "NFSe_v1.01.xsd", "infNFSe"); });
    s.Route("/citta/eventos", [this](const RecordedRequest& p) { return Lote(p, "evento_v1.01.xsd", "infEvento"); });
    s.Route("/citta/*", [this](const RecordedRequest& p) { return PorChave(p); });
  }

  std::string Base() const { return FNacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/citta"); }
  std::string Achados() const { return FAchados.Texto(); }
  // The documents of the last batch, unpacked.
  std::vector<std::string> UltimoLote() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FUltimoLote;
  }
  // The answer to the next accepted batch, in place of the municipality's own.
  std::string RespostaDoLote;

 private:
  void Achado(const std::string& ATexto) { FAchados.Achado(ATexto); }
  static CannedResponse Recusa(const std::string& ATexto) {
    return RespostaJson("{\"Erros\":[{\"Codigo\":\"E0001\",\"Descricao\":\"" + ATexto + "\"}]}", 400);
  }
  static std::string Primeiro(const std::string& AXml, const std::string& ANome) {
    std::smatch m;
    return std::regex_search(AXml, m, std::regex("<" + ANome + "(\\s[^>]*)?>([^<]*)</" + ANome + ">")) ? m.str(2)
                                                                                                     : std::string();
  }

  CannedResponse Lote(const RecordedRequest& p, const char* AEsquema, const char* AElemento) {
    if (p.method != "POST") return Recusa("metodo");
    if (p.Header("Content-Type").rfind("application/json", 0) != 0) {
      Achado("tipo do corpo: " + p.Header("Content-Type"));
      return Recusa("tipo");
    }
    std::unique_ptr<TOrvoJSONObject> corpo;
    try {
      corpo = TOrvoJSONObject::Parse(p.body);
    } catch (const std::exception&) {
      Achado("corpo nao e JSON: " + p.body);
      return Recusa("corpo");
    }
    if (corpo->Count() != 1 || !corpo->IsJSONArray("LoteXmlGZipB64")) {
      Achado("corpo sem o lote: " + p.body);
      return Recusa("lote");
    }
    TOrvoJSONArray* lote = corpo->GetAsJSONArray("LoteXmlGZipB64");
    std::vector<std::string> documentos;
    TOrvoJSONArray itens;
    for (int i = 0; i < lote->Count(); ++i) {
      const std::string b64 = lote->Items(i);
      std::string doc;
      try {
        if (b64.empty() || b64.size() % 4 != 0) throw std::runtime_error("tamanho");
        doc = foundation::DescomprimirTexto(foundation::DecodeBase64(b64));
      } catch (const std::exception& e) {
        Achado("elemento " + std::to_string(i) + " nao desempacota: " + e.what());
        return Recusa("Base64");
      }
      documentos.push_back(doc);
      const std::string conferido = doc;
      const std::string veredito = FNacional.Conferir(conferido, AEsquema, AElemento);
      auto item = std::make_unique<TOrvoJSONObject>();
      if (!veredito.empty()) {
        Achado(veredito);
        auto erro = std::make_unique<TOrvoJSONObject>();
        erro->AddPair("Codigo", "E0002");
        erro->AddPair("Descricao", veredito);
        TOrvoJSONArray erros;
        erros.AddElementJSON(std::move(erro));
        item->AddPairJSONArray("Erros", erros.ToJSON());
      } else if (std::string(AElemento) == "infNFSe") {
        const std::string numero = std::to_string(documentos.size() + 76);
        item->AddPair("id", "NFS" + std::string(kChaveCitta));
        item->AddPair("ChaveAcesso", kChaveCitta);
        // The municipality numbers the note it keeps.
        item->AddPair("xmlGZipB64", EmpacotarNacional(std::regex_replace(
                                        doc, std::regex("<nNFSe>[0-9]*</nNFSe>"), "<nNFSe>" + numero + "</nNFSe>")));
      } else {
        item->AddPair("id", "EVT" + Primeiro(doc, "chNFSe"));
      }
      itens.AddElementJSON(std::move(item));
    }
    {
      std::lock_guard<std::mutex> t(FTrava);
      FUltimoLote = documentos;
    }
    if (!RespostaDoLote.empty()) return RespostaJson(RespostaDoLote);
    TOrvoJSONObject resposta;
    resposta.AddPair("DataHoraProcessamento", "2026-12-14T10:11:40-03:00");
    resposta.AddPairJSONArray("Lote", itens.ToJSON());
    return RespostaJson(resposta.ToJSON());
  }

  CannedResponse PorChave(const RecordedRequest& p) {
    const std::string chave = p.Path().substr(std::string("/citta/").size());
    if (p.method != "GET" || !p.body.empty() || !std::regex_match(chave, std::regex("[0-9]{50}"))) {
      Achado("consulta fora do padrao: " + p.request_line);
      return Recusa("caminho");
    }
    return RespostaJson("{\"url\":\"https://citta.example/nfse/" + chave + "\",\"status\":\"Autorizada\"}");
  }

  TServicoNacionalDeTeste& FNacional;
  mutable std::mutex FTrava;
  TAchadosDoServico FAchados;
  std::vector<std::string> FUltimoLote;
};

class ProvedorCittaAPIPropria : public TesteDeApiPropria {
 protected:
  void SetUp() override {
    TesteDeApiPropria::SetUp();
    PrepararApiPropria("Citta", citta.Base());
    // The description of the national tax code comes from the service table the shop gives.
    const fs::path tabServicos = pasta / "tabservicos.ini";
    std::ofstream(tabServicos, std::ios::binary) << "[010101]\r\nDescricao=Analise e desenvolvimento de sistemas\r\n";
    nfse.Configuracoes().Arquivos().SetIniTabServicos(tabServicos.string());
    nfse.Provider()->ConfigGeral().IniTabServicos = tabServicos.string();
  }

  TNotaFiscal& NovaNota(const std::string& numero) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    return nota;
  }
  const TNFSeEmiteResponse& Emitir() {
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    return nfse.WebService().Emite();
  }
  std::vector<RecordedRequest> Pedidos() { return PedidosSob("/citta"); }
  static TInfEvento Evento(TtpEvento tipo) { return EventoDeTeste(kChaveCitta, tipo); }

  TServicoCittaDeTeste citta{nacional};
};

TEST_F(ProvedorCittaAPIPropria, TheOwnApiFlagChoosesCittasClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderCittaAPIPropria*>(nfse.Provider().get()), nullptr);
}

// Each note is its own array element holding the signed national NFS-e as UTF-8: a taker named
// "João" arrives intact; the returned notes are stored in their own notes.
TEST_F(ProvedorCittaAPIPropria, EachNoteGoesSignedAndPackedInItsOwnElement) {
  nfse.Configuracoes().Geral().RetirarAcentos = false;
  TNotaFiscal& a = NovaNota("15");
  a.NFSe().Tomador.RazaoSocial = "João Conceição";
  TNotaFiscal& b = NovaNota("16");
  const TNFSeEmiteResponse& r = Emitir();
  EXPECT_EQ(citta.Achados(), "");
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_TRUE(r.Sucesso);
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Path(), "/citta");
  const auto lote = citta.UltimoLote();
  ASSERT_EQ(lote.size(), 2u);
  EXPECT_EQ(lote[0].find("<NFSe "), lote[0].find("<NFSe"));
  EXPECT_NE(lote[0].find("<infNFSe "), std::string::npos);
  EXPECT_NE(lote[0].find("<xNome>João Conceição</xNome>"), std::string::npos) << lote[0];
  EXPECT_NE(lote[1].find("<nDPS>16</nDPS>"), std::string::npos);
  EXPECT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0)->Link, kChaveCitta);
  EXPECT_NE(a.XmlNfse().find("<nNFSe>77</nNFSe>"), std::string::npos) << a.XmlNfse();
  EXPECT_NE(b.XmlNfse().find("<nNFSe>78</nNFSe>"), std::string::npos) << b.XmlNfse();
  EXPECT_EQ(r.NumeroNota, "78");
}

// Requests refused before anything is sent.
TEST_F(ProvedorCittaAPIPropria, MissingOrTooManyNotesAndAQueryWithoutKeyStopBeforeSending) {
  const std::vector<std::pair<std::function<std::string()>, std::string>> casos = {
      {[&] { return Descricoes(Emitir().Erros); }, "X002 Nenhum RPS adicionado ao componente.\n"},
      {[&] {
         for (int i = 1; i <= 51; ++i) NovaNota(std::to_string(i));
         return Descricoes(Emitir().Erros);
       },
       "X003 Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51\n"},
      {[&] {
         nfse.ConsultarNFSePorRps("", "", "");
         return Descricoes(nfse.WebService().ConsultaNFSeporRps().Erros);
       },
       "X126 Chave da DPS não informada.\n"},
      {[&] {
         TInfEvento ev = Evento(TtpEvento::teCancelamento);
         ev.pedRegEvento.chNFSe.clear();
         nfse.EnviarEvento(ev);
         return Descricoes(nfse.WebService().EnviarEvento().Erros);
       },
       "X004 Nenhum Evento adicionado ao componente\n"},
  };
  for (const auto& [fazer, erros] : casos) {
    SCOPED_TRACE(erros);
    EXPECT_EQ(fazer(), erros);
    EXPECT_TRUE(Pedidos().empty());
    nfse.NotasFiscais().Clear();
  }
}

// The query by DPS key reaches "/" + key with GET and no body; a later emission goes to the bare
// address again.
TEST_F(ProvedorCittaAPIPropria, TheQueryByKeyReachesItsPathAndALaterEmissionDoesNot) {
  nfse.ConsultarNFSePorRps(kChaveCitta, "", "");
  const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(Descricoes(c.Erros), "");
  EXPECT_EQ(c.Link, std::string("https://citta.example/nfse/") + kChaveCitta);
  EXPECT_EQ(c.Situacao, "Autorizada");
  NovaNota("15");
  EXPECT_EQ(Descricoes(Emitir().Erros), "");
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].Path(), std::string("/citta/") + kChaveCitta);
  EXPECT_EQ(pedidos[1].Path(), "/citta");
  EXPECT_EQ(citta.Achados(), "");
}

// The events: posted packed to "/eventos", signed and valid; their ids, the reason's code plain for
// a cancellation and of two digits for a substitution, the reason escaped.
TEST_F(ProvedorCittaAPIPropria, EventsGoToTheirPathWithTheirIdsAndReasons) {
  const struct {
    TtpEvento tipo;
    const char* codigo;
    const char* carga;
  } casos[] = {
      {TtpEvento::teCancelamento, "101101", "<cMotivo>2</cMotivo><xMotivo>Erro &amp; correcao &lt;valor&gt;</xMotivo>"},
      {TtpEvento::teCancelamentoSubstituicao, "105102",
       "<cMotivo>02</cMotivo><xMotivo>Erro &amp; correcao &lt;valor&gt;</xMotivo><chSubstituta>"
       "35503081211222333000181000000000007826120000000013</chSubstituta>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    nacional.Servidor.ClearRequests();
    nfse.EnviarEvento(Evento(c.tipo));
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), "");
    EXPECT_EQ(citta.Achados(), "");
    const auto pedidos = Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, "POST");
    EXPECT_EQ(pedidos[0].Path(), "/citta/eventos");
    const auto lote = citta.UltimoLote();
    ASSERT_EQ(lote.size(), 1u);
    EXPECT_NE(lote[0].find(std::string("<infEvento Id=\"EVT") + kChaveCitta + c.codigo + "001\""), std::string::npos)
        << lote[0];
    EXPECT_NE(lote[0].find(std::string("<infPedReg Id=\"PRE") + kChaveCitta + c.codigo + "001\""), std::string::npos);
    EXPECT_NE(lote[0].find(c.carga), std::string::npos) << lote[0];
    EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 40, 0));
  }
}

// An event is registered only by the lot's item of the note asked for: an item of another note,
// or a lot without any, is "X211".
TEST_F(ProvedorCittaAPIPropria, AnEventReplyWithoutTheNoteAskedForIsNoRegistration) {
  const std::string outra = "EVT35503081211222333000181000000000009926120000000012";
  const struct {
    const char* caso;
    std::string resposta, erro;
  } casos[] = {
      {"another note", "{\"Lote\":[{\"id\":\"" + outra + "\"}]}",
       "X211 Não foi retornado nenhum Evento. A resposta traz o evento " + outra + ", não o da NFS-e " +
           kChaveCitta + " pedida.\n"},
      {"an empty lot", "{\"Lote\":[]}", "X211 Não foi retornado nenhum Evento.\n"},
      {"no lot", "{\"DataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\"}", "X211 Não foi retornado nenhum Evento.\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    citta.RespostaDoLote = c.resposta;
    nfse.EnviarEvento(Evento(TtpEvento::teCancelamento));
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
  }
}

// The municipality's replies to an emission as each is read.
TEST_F(ProvedorCittaAPIPropria, EmissionRepliesAreRead) {
  const struct {
    const char* nome;
    std::string resposta;
    std::string erros;
    bool sucesso;
    std::string idNota, link;
  } casos[] = {
      {"summary without the document",
       "{\"DataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"Lote\":[{\"id\":\"N-1\",\"ChaveAcesso\":\"K-1\"}]}", "",
       true, "N-1", "K-1"},
      {"errors of the item",
       "{\"Lote\":[{\"id\":\"N-2\",\"Erros\":[{\"Codigo\":\"E160\",\"Descricao\":\"Tomador invalido\"}]}]}",
       "E160 Tomador invalido\n", false, "N-2", ""},
      {"document that does not unpack", "{\"Lote\":[{\"id\":\"N-3\",\"xmlGZipB64\":\"!!\"}]}", "X999", false, "N-3", ""},
      {"reply that is a web page", "<html>erro</html>",
       "X999 Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor "
       "(HTTP 200, Content-Type: application/json): \"erro\"\n", false, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NovaNota("15");
    citta.RespostaDoLote = c.resposta;
    const TNFSeEmiteResponse& r = Emitir();
    const std::string erros = Descricoes(r.Erros);
    if (c.erros == "X999")
      EXPECT_EQ(erros.rfind("X999 ", 0), 0u) << erros;
    else
      EXPECT_EQ(erros, c.erros);
    EXPECT_EQ(r.Sucesso, c.sucesso);
    if (c.idNota.empty()) continue;
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos.Items(0)->idNota, c.idNota);
    EXPECT_EQ(r.Resumos.Items(0)->Link, c.link);
    EXPECT_EQ(r.Resumos.Items(0)->XmlRetorno, "");
  }
}

}  // namespace citta_api
}  // namespace
}  // namespace orvo::nfse::teste
