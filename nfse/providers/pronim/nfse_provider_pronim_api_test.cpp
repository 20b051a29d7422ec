// Pronim's own national-layout API through the component, against a stand-in of Pronim's REST
// service on the loopback port that demands the client certificate. The stand-in unpacks every
// element of the posted batch (Base64, gunzip), validates each DPS and event request against the
// national schemas and checks its signature with xmlsec1, answers an accepted DPS with the NFS-e
// the national environment would issue and keeps what it issued for the queries; the services the
// municipality table routes to the national interface reach the national stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/pronim/nfse_provider_pronim_api.h"

namespace orvo::nfse::teste {
namespace {

using foundation::TOrvoJSONArray;
using foundation::TOrvoJSONObject;
using orvo::testing::TempDir;

// Pronim's service: POST "/pronim/EnviarSincrono" with {"loteXmlGZipB64":[…]}, GET
// "/pronim/ConsultarDPS/<cnpj>/<series>/<number>", "/pronim/ConsultarNFSe/<key>" and
// "/pronim/ConsultarEventos/<key>".
class TServicoPronimDeTeste {
 public:
  explicit TServicoPronimDeTeste(TServicoNacionalDeTeste& ANacional) : FNacional(ANacional) {
    auto& s = FNacional.Servidor;
    s.Route("/pronim/EnviarSincrono", [this](const RecordedRequest& p) { return Lote(p); });
    s.Route("/pronim/ConsultarDPS/*", [this](const RecordedRequest& p) { return PorDps(p); });
    s.Route("/pronim/ConsultarNFSe/*", [this](const RecordedRequest& p) { return PorChave(p); });
    s.Route("/pronim/ConsultarEventos/*", [this](const RecordedRequest& p) { return Eventos(p); });
  }

  std::string Base() const { return FNacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/pronim"); }
  // What the stand-in refused, one line per finding; empty when every request was well formed.
  std::string Achados() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FAchados;
  }
  // The documents of the last batch, unpacked.
  std::vector<std::string> UltimoLote() const {
    std::lock_guard<std::mutex> t(FTrava);
    return FUltimoLote;
  }
  // The answer to the next key query, in place of what was issued.
  std::string RespostaDaChave;

 private:
  struct Emitida {
    std::string chave, serie, numero, nfse;
  };

  static std::string Primeiro(const std::string& AXml, const std::string& ANome) {
    std::smatch m;
    return std::regex_search(AXml, m, std::regex("<" + ANome + "(\\s[^>]*)?>([^<]*)</" + ANome + ">")) ? m.str(2)
                                                                                                     : std::string();
  }
  void Achado(const std::string& ATexto) {
    std::lock_guard<std::mutex> t(FTrava);
    FAchados += ATexto + "\n";
  }
  static CannedResponse Recusa(const std::string& ATexto) {
    return RespostaJson("{\"Erros\":[{\"codigo\":\"E0001\",\"descricao\":\"" + ATexto + "\"}]}", 400);
  }

  CannedResponse Lote(const RecordedRequest& p) {
    if (p.method != "POST") return Recusa("metodo");
    std::unique_ptr<TOrvoJSONObject> corpo;
    try {
      corpo = TOrvoJSONObject::Parse(p.body);
    } catch (const std::exception&) {
      Achado("corpo nao e JSON: " + p.body);
      return Recusa("corpo");
    }
    if (corpo->Count() != 1 || !corpo->IsJSONArray("loteXmlGZipB64")) {
      Achado("corpo sem o lote: " + p.body);
      return Recusa("lote");
    }
    TOrvoJSONArray* lote = corpo->GetAsJSONArray("loteXmlGZipB64");
    std::vector<std::string> documentos;
    for (int i = 0; i < lote->Count(); ++i) {
      const std::string b64 = lote->Items(i);
      if (b64.empty() || b64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
                             std::string::npos || b64.size() % 4 != 0) {
        Achado("elemento " + std::to_string(i) + " nao e Base64");
        return Recusa("Base64");
      }
      try {
        documentos.push_back(foundation::DescomprimirTexto(foundation::DecodeBase64(b64)));
      } catch (const std::exception& e) {
        Achado("elemento " + std::to_string(i) + " nao descomprime: " + e.what());
        return Recusa("gzip");
      }
    }
    {
      std::lock_guard<std::mutex> t(FTrava);
      FUltimoLote = documentos;
    }
    TOrvoJSONObject resposta;
    resposta.AddPair("dataHoraProcessamento", "2026-12-14T10:11:40-03:00");
    TOrvoJSONArray itens;
    for (const std::string& doc : documentos) {
      auto item = std::make_unique<TOrvoJSONObject>();
      const bool evento = doc.find("<pedRegEvento") != std::string::npos;
      const std::string veredito = evento ? FNacional.Conferir(doc, "pedRegEvento_v1.01.xsd", "infPedReg")
                                          : FNacional.Conferir(doc, "DPS_v1.01.xsd", "infDPS");
      if (!veredito.empty()) {
        Achado(veredito);
        auto erro = std::make_unique<TOrvoJSONObject>();
        erro->AddPair("codigo", "E0002");
        erro->AddPair("descricao", veredito);
        TOrvoJSONArray erros;
        erros.AddElementJSON(std::move(erro));
        item->AddPairJSONArray("Erros", erros.ToJSON());
      } else if (evento) {
        const std::string chave = Primeiro(doc, "chNFSe");
        const std::string registrado =
            std::string("<evento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infEvento Id=\"EVT" + chave +
            "101101001\"><verAplic>Pronim_1.0</verAplic><ambGer>2</ambGer><nSeqEvento>1</nSeqEvento><dhProc>"
            "2026-12-14T10:11:40-03:00</dhProc><nDFSe>1</nDFSe>" +
            std::regex_replace(doc, std::regex("^<\\?xml[^>]*>"), "") + "</infEvento></evento>";
        item->AddPair("id", "EVT" + chave + "101101001");
        item->AddPair("chaveAcesso", chave);
        item->AddPair("xmlGZipB64", EmpacotarNacional(registrado));
      } else {
        std::lock_guard<std::mutex> t(FTrava);
        const std::string numero = std::to_string(FEmitidas.size() + 1);
        const std::string nfse = FNacional.NfseDoDps(doc, numero);
        std::smatch m;
        std::regex_search(nfse, m, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""));
        Emitida e{m.str(1), Primeiro(doc, "serie"), Primeiro(doc, "nDPS"), nfse};
        FEmitidas.push_back(e);
        item->AddPair("id", "DPS" + Primeiro(doc, "nDPS"));
        item->AddPair("chaveAcesso", e.chave);
        item->AddPair("xmlGZipB64", EmpacotarNacional(nfse));
      }
      itens.AddElementJSON(std::move(item));
    }
    resposta.AddPairJSONArray("lote", itens.ToJSON());
    return RespostaJson(resposta.ToJSON());
  }

  CannedResponse PorDps(const RecordedRequest& p) {
    std::smatch m;
    const std::string caminho = p.Path();
    if (p.method != "GET" || !std::regex_match(caminho, m, std::regex("/pronim/ConsultarDPS/([0-9]{14})/([^/]+)/([^/]+)"))) {
      Achado("consulta por DPS fora do padrao: " + p.request_line);
      return Recusa("caminho");
    }
    std::lock_guard<std::mutex> t(FTrava);
    TOrvoJSONArray notas;
    for (const Emitida& e : FEmitidas)
      if (e.serie == m.str(2) && e.numero == m.str(3)) {
        auto item = std::make_unique<TOrvoJSONObject>();
        item->AddPair("chave", e.chave);
        item->AddPair("xmlGZipB64", EmpacotarNacional(e.nfse));
        notas.AddElementJSON(std::move(item));
      }
    TOrvoJSONObject r;
    r.AddPairJSONArray("notas", notas.ToJSON());
    return RespostaJson(r.ToJSON());
  }

  CannedResponse PorChave(const RecordedRequest& p) {
    if (!RespostaDaChave.empty()) return RespostaJson(RespostaDaChave);
    const std::string chave = p.Path().substr(std::string("/pronim/ConsultarNFSe/").size());
    std::lock_guard<std::mutex> t(FTrava);
    TOrvoJSONArray notas;
    for (const Emitida& e : FEmitidas)
      if (e.chave == chave) {
        auto item = std::make_unique<TOrvoJSONObject>();
        item->AddPair("situacao", "EMITIDA");
        item->AddPair("xmlGZipB64", EmpacotarNacional(e.nfse));
        notas.AddElementJSON(std::move(item));
      }
    TOrvoJSONObject r;
    r.AddPair("total", static_cast<int32_t>(notas.Count()));
    r.AddPairJSONArray("notas", notas.ToJSON());
    return RespostaJson(r.ToJSON());
  }

  CannedResponse Eventos(const RecordedRequest&) { return RespostaJson("[]"); }

  TServicoNacionalDeTeste& FNacional;
  mutable std::mutex FTrava;
  std::string FAchados;
  std::vector<std::string> FUltimoLote;
  std::vector<Emitida> FEmitidas;
};

class ProvedorPronim : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 11, 12, 0); });
    const fs::path tabela = pasta / "municipios.ini";
    std::ofstream(tabela, std::ios::binary)
        << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" << nacional.Base()
        << "\r\nHomConsultarDFe=" << nacional.Base() << "\r\nHomLinkURL="
        << nacional.ModeloDoLink() << "\r\n[Pronim]\r\nVersao=1.01\r\n"
        << "Params=APIPropria:|ServicosPadraoNacional:ConsultarDFe,ConsultarParam,ObterDANFSE\r\n"
        << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Pronim\r\nHomRecepcionar=" << pronim.Base() << "\r\n";
    PrepararComponenteNacional(nfse, pasta.path(), tabela);
  }
  void TearDown() override { rtl::SetLocalClock(relogio); }

  TNotaFiscal& NovaNota(const std::string& numero) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    return nota;
  }
  static std::string Descricoes(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i) texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao + "\n";
    return texto;
  }
  std::vector<RecordedRequest> Pedidos(const std::string& prefixo = "/pronim") {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : nacional.Servidor.Requests())
      if (p.Path().starts_with(prefixo)) r.push_back(p);
    return r;
  }
  // The cancellation of the note of that key.
  static TInfEvento Cancelamento(const std::string& chave) {
    TInfEvento ev;
    ev.pedRegEvento.chNFSe = chave;
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.xMotivo = "Erro na emissao & <valor>";
    ev.pedRegEvento.tpAmb = 2;
    ev.pedRegEvento.verAplic = "Teste";
    ev.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 11, 30, 0);
    return ev;
  }
  std::string EmitirUma(const std::string& numero = "15") {
    NovaNota(numero);
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    return r.Resumos.Count() > 0 ? r.Resumos.Items(0)->Link : std::string();
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
  TServicoNacionalDeTeste nacional{nfse};
  TServicoPronimDeTeste pronim{nacional};
  rtl::TLocalClock relogio;
};

TEST_F(ProvedorPronim, TheOwnApiFlagChoosesPronimsClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderPronimAPIPropria*>(nfse.Provider().get()), nullptr);
}

TEST_F(ProvedorPronim, TwoDpsGoAsTwoBatchElementsAndBothNfseAreStored) {
  TNotaFiscal& a = NovaNota("15");
  TNotaFiscal& b = NovaNota("16");
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(pronim.Achados(), "");
  EXPECT_TRUE(r.Sucesso);

  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].Path(), "/pronim/EnviarSincrono");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u);
  const auto lote = pronim.UltimoLote();
  ASSERT_EQ(lote.size(), 2u);
  // The signed DPS as it was saved plain.
  EXPECT_EQ(lote[0], a.XmlRps);
  EXPECT_EQ(lote[1], b.XmlRps);
  EXPECT_NE(lote[0].find("<nDPS>15</nDPS>"), std::string::npos);

  EXPECT_EQ(r.Resumos.Count(), 2);
  EXPECT_NE(a.XmlNfse().find("<nNFSe>1</nNFSe>"), std::string::npos) << a.XmlNfse();
  EXPECT_NE(b.XmlNfse().find("<nNFSe>2</nNFSe>"), std::string::npos) << b.XmlNfse();
  EXPECT_EQ(r.NumeroNota, "2");
  ASSERT_EQ(r.idNota.rfind("NFS", 0), 0u) << r.idNota;
  EXPECT_EQ(r.CodigoVerificacao, r.idNota.substr(3));
  int salvas = 0;
  for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
    if (e.path().filename().string().ends_with("-nfse.xml")) ++salvas;
  EXPECT_EQ(salvas, 2);
}

TEST_F(ProvedorPronim, MoreThanFiftyDpsAreRefusedBeforeAnythingIsSent) {
  for (int i = 1; i <= 51; ++i) NovaNota(std::to_string(i));
  nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(Descricoes(r.Erros), "X003 Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51\n");
  EXPECT_TRUE(Pedidos().empty());
}

// Each query's request: its path and method, or the error that stops it before anything is sent.
TEST_F(ProvedorPronim, QueriesGoAsGetPathsOrStopOnMissingData) {
  const std::string chave = EmitirUma("15");
  ASSERT_EQ(chave.size(), 50u);
  struct Caso {
    const char* nome;
    std::function<std::string()> consultar;  // the errors of the query
    std::string caminho;                     // the path sent, empty when nothing may be sent
    std::string erros;
  };
  const std::vector<Caso> casos = {
      {"by DPS",
       [&] {
         nfse.ConsultarNFSePorRps("15", "A1", "");
         return Descricoes(nfse.WebService().ConsultaNFSeporRps().Erros);
       },
       "/pronim/ConsultarDPS/11222333000181/A1/15", ""},
      {"by DPS without series",
       [&] {
         nfse.ConsultarNFSePorRps("15", "", "");
         return Descricoes(nfse.WebService().ConsultaNFSeporRps().Erros);
       },
       "", "X103 Série do Rps não informada.\n"},
      {"by DPS without number",
       [&] {
         nfse.ConsultarNFSePorRps("", "A1", "");
         return Descricoes(nfse.WebService().ConsultaNFSeporRps().Erros);
       },
       "", "X102 Número do RPS/DPS não informado.\n"},
      {"by key",
       [&] {
         nfse.ConsultarNFSePorChave(chave);
         return Descricoes(nfse.WebService().ConsultaNFSe().Erros);
       },
       "/pronim/ConsultarNFSe/" + chave, ""},
      {"by key without key",
       [&] {
         nfse.ConsultarNFSePorChave("");
         return Descricoes(nfse.WebService().ConsultaNFSe().Erros);
       },
       "", "X118 Chave da NFSe não informada.\n"},
      {"events answered with an empty list",
       [&] {
         nfse.ConsultarEvento(chave);
         return Descricoes(nfse.WebService().ConsultarEvento().Erros);
       },
       "/pronim/ConsultarEventos/" + chave, "X201 WebService retornou um XML vazio.\n"},
      {"events without key",
       [&] {
         nfse.ConsultarEvento("");
         return Descricoes(nfse.WebService().ConsultarEvento().Erros);
       },
       "", "X118 Chave da NFSe não informada.\n"},
  };
  for (const Caso& c : casos) {
    const size_t antes = Pedidos().size();
    EXPECT_EQ(c.consultar(), c.erros) << c.nome;
    const auto pedidos = Pedidos();
    if (c.caminho.empty()) {
      EXPECT_EQ(pedidos.size(), antes) << c.nome;
      continue;
    }
    ASSERT_EQ(pedidos.size(), antes + 1) << c.nome;
    EXPECT_EQ(pedidos.back().method, "GET") << c.nome;
    EXPECT_EQ(pedidos.back().target, c.caminho) << c.nome;
    EXPECT_EQ(pedidos.back().body, "") << c.nome;
  }
  EXPECT_EQ(pronim.Achados(), "");
}

TEST_F(ProvedorPronim, AKeyQueryReadsTheNotesTheReplyHoldsWhateverItsTotalSays) {
  const std::string chave = EmitirUma("15");
  nfse.ConsultarNFSePorChave(chave);
  const std::string nfseXml = nfse.WebService().ConsultaNFSe().ArquivoRetorno;
  ASSERT_NE(nfseXml.find("<nNFSe>1</nNFSe>"), std::string::npos) << nfseXml;
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().Situacao, "EMITIDA");
  pronim.RespostaDaChave = "{\"total\":3,\"notas\":[{\"situacao\":\"EMITIDA\",\"xmlGZipB64\":\"" +
                           EmpacotarNacional(nfseXml) + "\"}]}";
  nfse.ConsultarNFSePorChave(chave);
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaNFSe().Erros), "");
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().Resumos.Count(), 1);
  pronim.RespostaDaChave = "{\"total\":1,\"notas\":{}}";
  nfse.ConsultarNFSePorChave(chave);
  EXPECT_EQ(Descricoes(nfse.WebService().ConsultaNFSe().Erros), "X202 Lista de NFSe não encontrada! (ListaNfse)\n");
}

TEST_F(ProvedorPronim, ACancellationIsPackedIntoTheBatchAndItsRegistrationRead) {
  const std::string chave = EmitirUma("15");
  TInfEvento ev = Cancelamento(chave);
  nfse.EnviarEvento(ev);
  const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
  EXPECT_EQ(Descricoes(r.Erros), "");
  EXPECT_EQ(pronim.Achados(), "");
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].Path(), "/pronim/EnviarSincrono");
  const auto lote = pronim.UltimoLote();
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_NE(lote[0].find("<xMotivo>Erro na emissao &amp; &lt;valor&gt;</xMotivo>"), std::string::npos) << lote[0];
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.idNota, chave);
  EXPECT_TRUE(r.PathNome.ends_with("-procEveNFSe.xml")) << r.PathNome;

  ev.pedRegEvento.chNFSe.clear();
  nfse.EnviarEvento(ev);
  EXPECT_EQ(Descricoes(nfse.WebService().EnviarEvento().Erros), "X004 Nenhum Evento adicionado ao componente\n");
  EXPECT_EQ(Pedidos().size(), 2u);
}

// Only the registered event of the note and type asked for confirms it: an event of another note
// or type, or a batch without any event, is "X211" and no cancellation; a query of events answered
// with another note's event reads none of it.
TEST_F(ProvedorPronim, AnEventReplyAboutAnotherNoteOrWithoutTheEventIsNoRegistration) {
  const std::string chave = EmitirUma("15");
  ASSERT_EQ(chave.size(), 50u);
  const std::string outra = chave.substr(0, 30) + "999999" + chave.substr(36);
  const auto registrado = [](const std::string& dochave, const std::string& codigo) {
    return std::string("<evento xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infEvento Id=\"EVT" + dochave +
           codigo + "001\"><nSeqEvento>1</nSeqEvento><dhProc>2026-12-14T10:11:40-03:00</dhProc><pedRegEvento>"
           "<infPedReg><chNFSe>" + dochave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
  };
  const auto lote = [](const std::string& xml) {
    return RespostaJson("{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"lote\":[{\"id\":\"1\"" +
                        (xml.empty() ? std::string() : ",\"xmlGZipB64\":\"" + EmpacotarNacional(xml) + "\"") + "}]}");
  };
  const std::string x211 = "X211 Não foi retornado nenhum Evento.";
  const struct {
    const char* caso;
    std::string evento;
    std::string erro;
  } casos[] = {
      {"another note", registrado(outra, "101101"),
       x211 + " A resposta traz o evento 101101 da NFS-e " + outra + ", não o evento 101101 pedido da NFS-e " + chave +
           ".\n"},
      {"another type", registrado(chave, "202205"),
       x211 + " A resposta traz o evento 202205 da NFS-e " + chave + ", não o evento 101101 pedido da NFS-e " + chave +
           ".\n"},
      {"no event", "", x211 + "\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    nacional.Servidor.Route("/pronim/EnviarSincrono", lote(c.evento));
    nfse.EnviarEvento(Cancelamento(chave));
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Descricoes(r.Erros), c.erro);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_FALSE(r.SucessoCanc);
    EXPECT_FALSE(r.PathNome.ends_with("-procEveNFSe.xml")) << r.PathNome;
  }

  nacional.Servidor.Route("/pronim/ConsultarEventos/*",
                          RespostaJson("[{\"tipo\":\"101101\",\"xmlGZipB64\":\"" +
                                       EmpacotarNacional(registrado(outra, "101101")) + "\"}]"));
  nfse.ConsultarEvento(chave);
  const TNFSeConsultarEventoResponse& r = nfse.WebService().ConsultarEvento();
  EXPECT_EQ(Descricoes(r.Erros), x211 + " A resposta traz o evento 101101 da NFS-e " + outra +
                                     ", não um evento pedido da NFS-e " + chave + ".\n");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_FALSE(r.SucessoCanc);
}

TEST_F(ProvedorPronim, ServicesTheTableRoutesNationallyReachTheNationalInterface) {
  nfse.ConsultarDFe(0);
  const auto pedidos = Pedidos("/SefinNacional");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].Path(), "/SefinNacional/DFe/0");
  EXPECT_TRUE(Pedidos().empty());
}

// A city of a provider on an ABRASF layout keeps its own addresses even when the provider's
// section lists services for the national interface: only the own-API flag routes them there.
TEST(RotaNacionalDeServicos, OnlyAnOwnApiProviderSendsListedServicesToTheNationalInterface) {
  TempDir pasta;
  const fs::path tabela = pasta / "municipios.ini";
  std::ofstream(tabela, std::ios::binary)
      << "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=https://nacional.example/SefinNacional\r\n"
      << "[Giss]\r\nVersao=2.04\r\nParams=ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarNFSeRps\r\n"
      << "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Giss\r\nHomRecepcionar=https://giss.example/ws\r\n";
  TOrvoNFSeX nfse;
  PrepararComponenteNacional(nfse, pasta.path(), tabela);
  ASSERT_TRUE(nfse.Provider());
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderGiss204*>(nfse.Provider().get()), nullptr);
  const TWebserviceInfo& hom = nfse.Provider()->ConfigWebServices().Homologacao;
  EXPECT_EQ(hom.ConsultarNFSePorChave, "https://giss.example/ws");
  EXPECT_EQ(hom.ConsultarNFSeRps, "https://giss.example/ws");
}

}  // namespace
}  // namespace orvo::nfse::teste
