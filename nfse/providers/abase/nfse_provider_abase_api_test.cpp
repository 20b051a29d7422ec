// ABase's own national-layout API through the component, against a stand-in of ABase's REST service
// on the loopback port that demands the client certificate. The stand-in takes only requests
// carrying the bearer key it knows; a DPS or a cancellation request must come as XML on one line,
// valid against the national schema, its signature verified by xmlsec1 and its environment the
// homologation; a DPS already received is refused. It answers in ABase's XML, or with the reply a
// case gives.
#include "nfse/providers/abase/nfse_provider_abase_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "nfse/national/nfse_api_propria_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse::teste {
namespace {
namespace abase_api {


constexpr const char* kChaveDeAcessoABase = "abase-chave-homologacao-41";
constexpr const char* kRecebidoABase = "<DataHoraRecebimento>2026-12-14T10:11:40-03:00</DataHoraRecebimento>";

CannedResponse RespostaXmlABase(const std::string& ACorpo, int AStatus = 200) {
  CannedResponse r = CannedResponse::Text(ACorpo, "application/xml");
  r.status = AStatus;
  if (AStatus != 200) r.reason = AStatus == 401 ? "Unauthorized" : AStatus == 404 ? "Not Found" : "Bad Request";
  return r;
}

// ABase's service under "/abase".
class TServicoABaseDeTeste {
 public:
  explicit TServicoABaseDeTeste(TServicoNacionalDeTeste& ANacional) : FNacional(ANacional) {
    auto& s = FNacional.Servidor;
    s.Route("/abase/recepcionardps", [this](const RecordedRequest& p) { return Guardado(p, [&] { return Dps(p); }); });
    s.Route("/abase/CancelarNfse", [this](const RecordedRequest& p) { return Guardado(p, [&] { return Cancelar(p); }); });
    s.Route("/abase/consultarlotedps/*", [this](const RecordedRequest& p) { return Guardado(p, [&] { return Lote(p); }); });
    s.Route("/abase/consultarnfsedps/*", [this](const RecordedRequest& p) { return Guardado(p, [&] { return Nota(p); }); });
  }

  std::string Base() const { return FNacional.Servidor.Url(LoopbackPort::HttpsClientCert, "/abase"); }
  std::string Achados() const { return FAchados.Texto(); }
  // The answer to the next request whose key the service knows, in place of its own verdict (which
  // it still reaches, with what it finds).
  std::string RespostaSeguinte;

 private:
  void Achado(const std::string& ATexto) { FAchados.Achado(ATexto); }
  static CannedResponse Recusa(const std::string& ARaiz, const std::string& ACodigo, const std::string& ATexto,
                               int AStatus = 400) {
    return RespostaXmlABase("<" + ARaiz + "><Erros><Erro><Codigo>" + ACodigo + "</Codigo><Descricao>" + ATexto +
                                "</Descricao></Erro></Erros></" + ARaiz + ">",
                            AStatus);
  }
  static std::string Elemento(const std::string& AXml, const std::string& ANome) {
    std::smatch m;
    return std::regex_search(AXml, m, std::regex("<" + ANome + "(\\s[^>]*)?>([^<]*)</" + ANome + ">")) ? m.str(2)
                                                                                                     : std::string();
  }

  // The key first: without it ABase answers a bare error.
  CannedResponse Guardado(const RecordedRequest& APedido, const std::function<CannedResponse()>& AAtender) {
    if (APedido.Header("Authorization") != std::string("Bearer ") + kChaveDeAcessoABase) {
      Achado("chave recusada: " + APedido.Header("Authorization"));
      return RespostaXmlABase("<Erro>Chave de acesso invalida</Erro>", 401);
    }
    CannedResponse r = AAtender();
    if (!RespostaSeguinte.empty()) {
      r = RespostaSeguinte.starts_with("{") ? RespostaJson(RespostaSeguinte) : RespostaXmlABase(RespostaSeguinte);
      RespostaSeguinte.clear();
    }
    return r;
  }

  // A posted document: POST, XML declared as UTF-8, one line, valid and signed, homologation.
  std::string Conferir(const RecordedRequest& APedido, const char* AEsquema, const char* AElemento) {
    std::string v;
    if (APedido.method != "POST") v = "metodo " + APedido.method;
    else if (APedido.Header("Content-Type") != "application/xml; charset=utf-8")
      v = "tipo do corpo: " + APedido.Header("Content-Type");
    else if (APedido.body.find_first_of("\r\n") != std::string::npos) v = "quebra de linha no corpo";
    else if (const std::string e = FNacional.Conferir(APedido.body, AEsquema, AElemento); !e.empty()) v = e;
    else if (Elemento(APedido.body, "tpAmb") != "2") v = "ambiente de producao";
    if (!v.empty()) Achado(v);
    return v;
  }

  CannedResponse Dps(const RecordedRequest& APedido) {
    if (const std::string v = Conferir(APedido, "DPS_v1.01.xsd", "infDPS"); !v.empty())
      return Recusa("RecepcionarDpsResposta", "E0002", v);
    const std::string dps = APedido.body, numero = Elemento(dps, "nDPS");
    std::lock_guard<std::mutex> t(FTrava);
    if (FPorDps.contains(numero)) return Recusa("RecepcionarDpsResposta", "E0014", "DPS ja recebida");
    const std::string nfse = FNacional.NfseDoDps(dps, std::to_string(FPorDps.size() + 501));
    std::smatch m;
    std::regex_search(nfse, m, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""));
    FPorDps[numero] = {m.str(1), nfse};
    const std::string protocolo = "PRT" + std::to_string(FPorDps.size());
    FProtocolos[protocolo] = numero;
    return RespostaXmlABase(std::string("<RecepcionarDpsResposta>") + kRecebidoABase + "<Protocolo>" + protocolo +
                            "</Protocolo></RecepcionarDpsResposta>");
  }

  CannedResponse Lote(const RecordedRequest& APedido) {
    const std::string protocolo = APedido.Path().substr(std::string("/abase/consultarlotedps/").size());
    std::lock_guard<std::mutex> t(FTrava);
    if (APedido.method != "GET" || !FProtocolos.contains(protocolo))
      return Recusa("ConsultarLoteDpsResposta", "E0101", "Protocolo nao encontrado", 404);
    return RespostaXmlABase(std::string("<ConsultarLoteDpsResposta>") + kRecebidoABase +
                            "<Situacao>4</Situacao></ConsultarLoteDpsResposta>");
  }

  CannedResponse Nota(const RecordedRequest& APedido) {
    const std::string numero = APedido.Path().substr(std::string("/abase/consultarnfsedps/").size());
    std::lock_guard<std::mutex> t(FTrava);
    const auto it = FPorDps.find(numero);
    if (APedido.method != "GET" || it == FPorDps.end())
      return Recusa("ConsultarNfseDpsResposta", "E0102", "DPS nao encontrada", 404);
    return RespostaXmlABase(std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><ConsultarNfseDpsResposta>") +
                            kRecebidoABase + "<StatusProcessamento>Autorizada</StatusProcessamento><ChaveAcesso>" +
                            it->second.first + "</ChaveAcesso>" + it->second.second + "</ConsultarNfseDpsResposta>");
  }

  CannedResponse Cancelar(const RecordedRequest& APedido) {
    if (const std::string v = Conferir(APedido, "pedRegEvento_v1.01.xsd", "infPedReg"); !v.empty())
      return Recusa("CancelarNfseResponse", "E0002", v);
    const std::string chave = Elemento(APedido.body, "chNFSe");
    std::lock_guard<std::mutex> t(FTrava);
    bool emitida = false;
    for (const auto& [numero, nota] : FPorDps) emitida = emitida || nota.first == chave;
    if (!emitida) return Recusa("CancelarNfseResponse", "E0006", "NFS-e nao encontrada");
    if (!FCanceladas.insert(chave).second) return Recusa("CancelarNfseResponse", "E0009", "NFS-e ja cancelada");
    return RespostaXmlABase(std::string("<CancelarNfseResponse>") + kRecebidoABase + "</CancelarNfseResponse>");
  }

  TServicoNacionalDeTeste& FNacional;
  mutable std::mutex FTrava;
  TAchadosDoServico FAchados;
  std::map<std::string, std::pair<std::string, std::string>> FPorDps;  // DPS number -> key, NFS-e
  std::map<std::string, std::string> FProtocolos;                        // protocol -> DPS number
  std::set<std::string> FCanceladas;
};

class ProvedorABaseAPIPropria : public TesteDeApiPropria {
 protected:
  void SetUp() override {
    TesteDeApiPropria::SetUp();
    PrepararApiPropria("ABase", abase.Base());
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveDeAcessoABase;
  }

  TNotaFiscal& NovaNota(const std::string& numero) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    PreencherNota(nota.NFSe());
    nota.NFSe().IdentificacaoRps.Numero = numero;
    return nota;
  }
  const TNFSeEmiteResponse& Emitir(const std::string& numero) {
    nfse.NotasFiscais().Clear();
    NovaNota(numero);
    nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    return nfse.WebService().Emite();
  }
  // "<code> <description>[ / <correction>]\n" of each message.
  static std::string Mensagens(const TNFSeEventoCollection& lista) {
    std::string texto;
    for (int i = 0; i < lista.Count(); ++i)
      texto += lista.Items(i)->Codigo + " " + lista.Items(i)->Descricao +
               (lista.Items(i)->Correcao.empty() ? "" : " / " + lista.Items(i)->Correcao) + "\n";
    return texto;
  }
  std::vector<RecordedRequest> Pedidos() { return PedidosSob("/abase"); }
  const TNFSeEnviarEventoResponse& Cancelar(const std::string& chave) {
    nfse.EnviarEvento(EventoDeTeste(chave, TtpEvento::teCancelamento));
    return nfse.WebService().EnviarEvento();
  }

  TServicoABaseDeTeste abase{nacional};
};

TEST_F(ProvedorABaseAPIPropria, TheOwnApiFlagChoosesTheApiClass) {
  ASSERT_TRUE(nfse.Provider());
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderABaseAPIPropria*>(nfse.Provider().get()), nullptr);
}

// A DPS goes signed as XML with the bearer key to "/recepcionardps"; its protocol queries the batch
// (the path being the request text),
// its number the note, which is stored; a later emission goes to "/recepcionardps" again and the
// cancellation of the note to "/CancelarNfse".
TEST_F(ProvedorABaseAPIPropria, ADpsIsSentQueriedAndItsNoteCancelled) {
  const TNFSeEmiteResponse& e = Emitir("15");
  EXPECT_EQ(abase.Achados(), "");
  EXPECT_EQ(Mensagens(e.Erros), "");
  EXPECT_TRUE(e.Sucesso);
  EXPECT_EQ(e.Protocolo, "PRT1");
  EXPECT_EQ(e.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 40, 0));

  nfse.ConsultarLoteRps("PRT1");
  const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(Mensagens(l.Erros), "");
  EXPECT_EQ(l.Situacao, "4");
  EXPECT_EQ(l.ArquivoEnvio, "/consultarlotedps/PRT1");

  nfse.NotasFiscais().Clear();
  TNotaFiscal& nota = NovaNota("15");
  nfse.ConsultarNFSePorRps("15", "1", "1");
  const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(Mensagens(c.Erros), "");
  EXPECT_EQ(c.ArquivoEnvio, "/consultarnfsedps/15");
  EXPECT_EQ(c.Situacao, "Autorizada");
  EXPECT_EQ(c.NumeroNota, "501");
  ASSERT_EQ(c.idNota.size(), 50u);
  EXPECT_NE(nota.XmlNfse().find("<nNFSe>501</nNFSe>"), std::string::npos) << nota.XmlNfse();
  EXPECT_NE(c.XmlRetorno().find("<infNFSe Id=\"NFS" + c.idNota + "\""), std::string::npos);
  const std::string chave = c.idNota;

  EXPECT_EQ(Mensagens(Emitir("16").Erros), "");
  const TNFSeEnviarEventoResponse& ev = Cancelar(chave);
  EXPECT_EQ(abase.Achados(), "");
  EXPECT_EQ(Mensagens(ev.Erros), "");
  EXPECT_TRUE(ev.Sucesso);
  EXPECT_EQ(ev.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 11, 40, 0));

  const auto pedidos = Pedidos();
  std::string caminhos;
  for (const auto& p : pedidos) caminhos += p.method + " " + p.Path() + "\n";
  // Each emission queries its batch by the protocol received (the batch query is on).
  ASSERT_EQ(pedidos.size(), 7u) << caminhos;
  const std::pair<const char*, const char*> esperados[] = {
      {"POST", "/abase/recepcionardps"},     {"GET", "/abase/consultarlotedps/PRT1"},
      {"GET", "/abase/consultarlotedps/PRT1"}, {"GET", "/abase/consultarnfsedps/15"},
      {"POST", "/abase/recepcionardps"},     {"GET", "/abase/consultarlotedps/PRT2"},
      {"POST", "/abase/CancelarNfse"}};
  for (size_t i = 0; i < pedidos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pedidos[i].method, esperados[i].first);
    EXPECT_EQ(pedidos[i].Path(), esperados[i].second);
    EXPECT_EQ(pedidos[i].Header("Authorization"), std::string("Bearer ") + kChaveDeAcessoABase);
  }
  EXPECT_EQ(pedidos[0].body.find("<DPS "), pedidos[0].body.find("<DPS"));
  // The key travels in the header only: no file the component saved holds it.
  for (const auto& arquivo : fs::recursive_directory_iterator(pasta.path())) {
    if (!arquivo.is_regular_file()) continue;
    EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo.path()).find(kChaveDeAcessoABase), std::string::npos)
        << arquivo.path();
  }
  EXPECT_NE(pedidos[6].body.find("<xMotivo>Erro &amp; correcao &lt;valor&gt;</xMotivo>"), std::string::npos);
}

// What ABase refuses arrives as its errors: the same DPS twice, a wrong key (a bare error), a note
// it never issued.
TEST_F(ProvedorABaseAPIPropria, RefusalsOfTheServiceArriveAsItsErrors) {
  EXPECT_EQ(Mensagens(Emitir("15").Erros), "");
  const TNFSeEmiteResponse& repetida = Emitir("15");
  EXPECT_EQ(Mensagens(repetida.Erros), "E0014 DPS ja recebida\n");
  EXPECT_FALSE(repetida.Sucesso);

  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = "outra-chave";
  const TNFSeEmiteResponse& semChave = Emitir("17");
  EXPECT_EQ(Mensagens(semChave.Erros), " Chave de acesso invalida\n");
  EXPECT_FALSE(semChave.Sucesso);

  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = kChaveDeAcessoABase;
  const TNFSeEnviarEventoResponse& ev = Cancelar("35503081211222333000181000000000099926120000000012");
  EXPECT_EQ(Mensagens(ev.Erros), "E0006 NFS-e nao encontrada\n");
  EXPECT_FALSE(ev.Sucesso);
}

// Requests without what they need stop before anything is sent.
TEST_F(ProvedorABaseAPIPropria, MissingRequestDataStopsBeforeSending) {
  const std::vector<std::pair<std::function<std::string()>, std::string>> casos = {
      {[&] {
         nfse.Emitir("1", TmodoEnvio::meUnitario, false);
         return Mensagens(nfse.WebService().Emite().Erros);
       },
       "X002 Nenhum RPS adicionado ao componente.\n"},
      {[&] {
         nfse.ConsultarLoteRps("");
         return Mensagens(nfse.WebService().ConsultaLoteRps().Erros);
       },
       "X101 Número do Protocolo não informado.\n"},
      {[&] {
         nfse.ConsultarNFSePorRps("", "", "");
         return Mensagens(nfse.WebService().ConsultaNFSeporRps().Erros);
       },
       "X102 Número do RPS/DPS não informado.\n"},
  };
  for (const auto& [fazer, erros] : casos) {
    SCOPED_TRACE(erros);
    EXPECT_EQ(fazer(), erros);
    EXPECT_TRUE(Pedidos().empty());
  }
}

// ABase's replies as each is read: the message list (codes holding "L000" are alerts, listed once),
// a list without message elements read as one message, a bare error, a page that is no XML.
TEST_F(ProvedorABaseAPIPropria, SendRepliesAreRead) {
  const struct {
    const char* nome;
    std::string resposta;
    std::string erros, alertas;
    std::string protocolo;
  } casos[] = {
      {"errors and an alert",
       std::string("<RecepcionarDpsResposta>") + kRecebidoABase +
           "<Erros><Erro><Codigo>E160</Codigo><Descricao>Tomador invalido</Descricao><Correcao>Informe o CPF"
           "</Correcao></Erro><Erro><Codigo>L0001</Codigo><Descricao>Recebido com ressalva</Descricao></Erro>"
           "<Erro><Codigo></Codigo><Descricao></Descricao></Erro></Erros></RecepcionarDpsResposta>",
       "E160 Tomador invalido / Informe o CPF\n", "L0001 Recebido com ressalva\n", ""},
      {"the list as the message",
       "<RecepcionarDpsResposta><Erros><Codigo>E7</Codigo><Descricao>Juros &amp; multa</Descricao></Erros>"
       "</RecepcionarDpsResposta>",
       "E7 Juros & multa\n", "", ""},
      {"a bare error", "<Erro>Servico indisponivel</Erro>", " Servico indisponivel\n", "", ""},
      {"accepted", std::string("<ns2:RecepcionarDpsResposta xmlns:ns2=\"urn:abase\">\n  <ns2:Protocolo>P-9</ns2:Protocolo>\n"
                               "</ns2:RecepcionarDpsResposta>"),
       "", "", "P-9"},
      {"a page that is no XML", "Bad Gateway", "X999", "", ""},
  };
  int numero = 30;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    abase.RespostaSeguinte = c.resposta;
    const TNFSeEmiteResponse& r = Emitir(std::to_string(++numero));
    const std::string erros = Mensagens(r.Erros);
    if (c.erros == "X999")
      EXPECT_EQ(erros.rfind("X999 Resposta do serviço ilegível: ", 0), 0u) << erros;
    else
      EXPECT_EQ(erros, c.erros);
    EXPECT_EQ(Mensagens(r.Alertas), c.alertas);
    EXPECT_EQ(r.Protocolo, c.protocolo);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
  }
}

// The cancellation's replies: ABase's XML with its errors, or the national JSON answer.
TEST_F(ProvedorABaseAPIPropria, CancellationRepliesAreRead) {
  EXPECT_EQ(Mensagens(Emitir("15").Erros), "");
  nfse.ConsultarNFSePorRps("15", "1", "1");
  const std::string chave = nfse.WebService().ConsultaNFSeporRps().idNota;
  ASSERT_EQ(chave.size(), 50u);
  const struct {
    const char* nome;
    std::string resposta;
    std::string erros;
  } casos[] = {
      {"two errors",
       "<CancelarNfseResponse><Erros><Erro><Codigo>E1</Codigo><Descricao>Prazo expirado</Descricao></Erro>"
       "<Erro><Codigo>E2</Codigo><Descricao>Nota com guia paga</Descricao><Correcao>Estorne a guia</Correcao>"
       "</Erro></Erros></CancelarNfseResponse>",
       "E1 Prazo expirado\nE2 Nota com guia paga / Estorne a guia\n"},
      {"national JSON", "{\"dataHoraProcessamento\":\"2026-12-14T10:11:40-03:00\",\"erros\":[{\"codigo\":\"E0840\","
                        "\"descricao\":\"Evento nao permitido\"}]}",
       "E0840 Evento nao permitido\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    abase.RespostaSeguinte = c.resposta;
    const TNFSeEnviarEventoResponse& r = Cancelar(chave);
    EXPECT_EQ(abase.Achados(), "");
    EXPECT_EQ(Mensagens(r.Erros), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

}  // namespace abase_api
}  // namespace
}  // namespace orvo::nfse::teste
