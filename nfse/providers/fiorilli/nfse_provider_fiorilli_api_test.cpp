// Fiorilli's national API (1.00 and 1.01) against a Fiorilli city on the loopback service (client
// certificate): the SOAP operations with the DPS taken out, put back under the national root and
// checked against the national schema and their signatures by xmlsec1; the event as bare JSON,
// unpacked (Base64, gunzip), checked against its schema and signature; the city's answers and
// message lists; the 1.01 Fiorilli queries and the checks that stop a request before it is sent.
#include "nfse/providers/fiorilli/nfse_provider_fiorilli_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace fiorilliapi {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsFio = std::string(kFiorilliBaseNacional) + "/nfse-nacional";
const std::string kChave = "35503082211222333000181000000000000126120000000013";

std::string Caminho(const std::string& chave) { return "/ws/fiorilliapi/" + chave; }

const char* const kChaves[] = {"Recepcionar",      "RecepcionarSincrono",   "GerarNFSe",   "ConsultarLote",
                               "ConsultarNFSeRps", "ConsultarNFSePorChave", "EnviarEvento"};

// Each DPS of a message as the city checks it: its content under the national root (version 1.01,
// the one schema the national layout publishes); `assinados` whether each carries a signature.
std::vector<std::string> DpsNacionais(const std::string& msg, std::vector<bool>* assinados = nullptr) {
  std::vector<std::string> r;
  static const std::regex re("<DPS(\\s[^>]*)?>(.*?)</DPS>");
  for (auto it = std::sregex_iterator(msg.begin(), msg.end(), re); it != std::sregex_iterator(); ++it) {
    r.push_back(std::string("<DPS xmlns=\"") + kNsNacional + "\" versao=\"1.01\">" + (*it)[2].str() + "</DPS>");
    if (assinados) assinados->push_back((*it)[2].str().find("<Signature") != std::string::npos);
  }
  return r;
}

struct ComponenteFiorilliAPI {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::unique_ptr<TServicoNacionalDeTeste> nacional;
  explicit ComponenteFiorilliAPI(const std::string& versao, const std::string& params = "APIPropria:") {
    TabelaMunicipal t;
    t.provedor = "Fiorilli";
    t.versao = versao;
    t.extras["Params"] = params;
    for (const char* chave : kChaves) t.homologacao[chave] = t.producao[chave] = cidade.Url(Caminho(chave));
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nacional = std::make_unique<TServicoNacionalDeTeste>(nfse);
  }
};

// A SOAP operation of the city: "fio:<elemento>" declared on the envelope holding the message; the
// answer is the response element itself.
OperacaoDaCidade OperacaoFio(const std::string& chave, const std::string& elemento, const std::string& resposta) {
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = "fio:" + elemento;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsFio;
  op.carregador = {"", Embalagem::Elementos, ""};
  op.elementoResposta = "ns2:" + resposta;
  op.declaracaoResposta = "xmlns:ns2=\"" + kNsFio + "\"";
  op.elementoResultado = "";
  return op;
}

// A query whose message is the "fio" element itself, declaring its namespace.
OperacaoDaCidade ConsultaFio(const std::string& chave, const std::string& elemento, const std::string& resposta) {
  OperacaoDaCidade op = OperacaoFio(chave, elemento, resposta);
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  return op;
}

// The DPS sends: every DPS signed and verifying when `assinados`, else unsigned; valid against the
// national schema in the 1.01 layout (the 1.00 layout's schema is not published: a 1.00 DPS is
// checked for its signature only).
OperacaoDaCidade EmissaoFio(const std::string& chave, const std::string& elemento, bool assinados,
                            ComponenteFiorilliAPI& c, bool esquema) {
  OperacaoDaCidade op = OperacaoFio(chave, elemento, elemento.substr(0, elemento.size() - 5) + "Resposta");
  op.conferirMensagem = [assinados, esquema, &c](std::string& msg) -> std::string {
    std::vector<bool> comAssinatura;
    const auto dps = DpsNacionais(msg, &comAssinatura);
    if (dps.empty()) return "no DPS";
    for (size_t i = 0; i < dps.size(); ++i) {
      if (comAssinatura[i] != assinados) return assinados ? "DPS not signed" : "DPS signed";
      std::string v;
      if (esquema && assinados) v = c.nacional->Conferir(dps[i], "DPS_v1.01.xsd", "infDPS");
      else if (esquema) v = orvo::testing::ConferirEsquema(dps[i], PastaSchemasNacional() / "DPS_v1.01.xsd");
      else if (assinados) v = orvo::testing::ConferirAssinaturas(dps[i]);
      if (!v.empty()) return "DPS " + std::to_string(i + 1) + ": " + v;
    }
    return "";
  };
  return op;
}

class FiorilliAPINaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::string& versao, const std::string& params = "APIPropria:") {
    c = std::make_unique<ComponenteFiorilliAPI>(versao, params);
  }
  void NovaNota(const std::string& numero) {
    TNFSe& n = c->nfse.NotasFiscais().New()->NFSe();
    PreencherNota(n);
    n.IdentificacaoRps.Numero = numero;
    // Fiorilli's DPS takes its issue time from the note's issue date.
    n.DataEmissao = n.DataEmissaoRps;
  }
  static Mensagens Lista(const TNFSeEventoCollection& l) {
    Mensagens m;
    for (const TNFSeEventoCollectionItem* i : l) m.emplace_back(i->Codigo, i->Descricao);
    return m;
  }
  std::unique_ptr<ComponenteFiorilliAPI> c;
};

// One DPS, each version: "fio:RecepcionarDpsEnvio" holding the signed DPS (no batch), the DPS root
// in Fiorilli's namespace with "infDPS" in the national one (1.00) or in the national namespace
// with "infDPS" declaring none (1.01); the NFS-e of the answer kept in the note.
TEST_F(FiorilliAPINaPrefeitura, OneDpsGoesSignedInsideRecepcionarDpsEnvio) {
  struct Caso {
    const char* versao;
    std::string raiz;
  };
  const Caso casos[] = {
      {"1.00", "<DPS xmlns=\"" + kNsFio + "\" versao=\"1.00\"><infDPS xmlns=\"" + kNsNacional + "\" Id=\"DPS"},
      {"1.01", std::string("<DPS xmlns=\"") + kNsNacional + "\" versao=\"1.01\"><infDPS Id=\"DPS"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.versao);
    Preparar(k.versao);
    c->cidade.Oferecer(EmissaoFio("GerarNFSe", "RecepcionarDpsEnvio", true, *c, std::string(k.versao) == "1.01"),
                       {[](const std::string& msg) {
                         // The issued note: its key, number and time, and the DPS it came from.
                         const std::string nDps = TextosDe(msg, "nDPS").at(0);
                         return "<DataRecebimento>2026-12-14T10:31:00</DataRecebimento><protocolo>PRT-1</protocolo>"
                                "<Status>1</Status><NFSe versao=\"1.01\"><infNFSe Id=\"NFS" + kChave +
                                "\"><nNFSe>55</nNFSe><dhProc>2026-12-14T10:31:05-03:00</dhProc><DPS><infDPS><serie>1"
                                "</serie><nDPS>" + nDps + "</nDPS></infDPS></DPS></infNFSe></NFSe>";
                       }},
                       Carga::Inline);
    NovaNota("123");
    c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = c->nfse.WebService().Emite();
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Lista(r.Erros), Mensagens{});

    const auto pedidos = c->cidade.Pedidos(Caminho("GerarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].contentType, "text/xml; charset=utf-8");
    EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), "recepcionarDPS");
    const std::string msg = c->cidade.Mensagens(Caminho("GerarNFSe")).at(0);
    EXPECT_EQ(msg.rfind(k.raiz, 0), 0u) << msg;
    EXPECT_EQ(msg.find("LoteDps"), std::string::npos);

    EXPECT_EQ(r.Protocolo, "PRT-1");
    EXPECT_EQ(r.NumeroNota, "55");
    EXPECT_EQ(r.CodigoVerificacao, kChave);
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "123");
    EXPECT_NE(c->nfse.NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>55</nNFSe>"), std::string::npos);
  }
}

// The batches: "nfse:LoteDps" with the configured issuer, the DPS signed one by one, in the
// asynchronous and synchronous operations; in the test mode or with "NaoAssinar" nothing is
// signed (the test mode is only built, not sent).
TEST_F(FiorilliAPINaPrefeitura, BatchesAndWhenTheDpsAreSigned) {
  struct Caso {
    const char* nome;
    TmodoEnvio modo;
    std::string params;
    const char* chave;
    const char* elemento;
    const char* acao;
    bool assinados;
  };
  const Caso casos[] = {
      {"asynchronous", TmodoEnvio::meLoteAssincrono, "APIPropria:", "Recepcionar", "RecepcionarLoteDpsEnvio",
       "recepcionarLoteDps", true},
      {"synchronous", TmodoEnvio::meLoteSincrono, "APIPropria:", "RecepcionarSincrono",
       "RecepcionarLoteDpsSincronoEnvio", "recepcionarLoteDpsSincrono", true},
      {"NaoAssinar", TmodoEnvio::meLoteSincrono, "APIPropria:|Assinar:NaoAssinar", "RecepcionarSincrono",
       "RecepcionarLoteDpsSincronoEnvio", "recepcionarLoteDpsSincrono", false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Preparar("1.00", k.params);
    c->cidade.Oferecer(EmissaoFio(k.chave, k.elemento, k.assinados, *c, false),
                       {[](const std::string&) { return std::string("<protocolo>PRT-9</protocolo>"); }},
                       Carga::Inline);
    NovaNota("123");
    NovaNota("124");
    c->nfse.Emitir("7", k.modo, false);
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    const auto pedidos = c->cidade.Pedidos(Caminho(k.chave));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), k.acao);
    const std::string msg = c->cidade.Mensagens(Caminho(k.chave)).at(0);
    EXPECT_EQ(msg.rfind("<nfse:LoteDps xmlns:nfse=\"" + kNsFio +
                            "\"><nfse:NumeroLote>7</nfse:NumeroLote><nfse:CNPJ>11.222.333/0001-81</nfse:CNPJ>"
                            "<nfse:IM>123456</nfse:IM><nfse:QuantidadeDps>2</nfse:QuantidadeDps><nfse:ListaDps><DPS",
                        0),
              0u)
        << msg;
    EXPECT_EQ(c->nfse.WebService().Emite().Protocolo, "PRT-9");
  }

  Preparar("1.00");
  NovaNota("123");
  c->nfse.GerarLote("8", 0, TmodoEnvio::meTeste);
  const std::string lote = c->nfse.WebService().Gerar().ArquivoEnvio;
  EXPECT_NE(lote.find("<nfse:ListaDps><DPS"), std::string::npos) << lote;
  EXPECT_EQ(lote.find("Signature"), std::string::npos);
}

// Requests stopped before anything is sent.
TEST_F(FiorilliAPINaPrefeitura, RequestsThatStopBeforeSending) {
  Preparar("1.00");
  NovaNota("1");
  NovaNota("2");
  c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Lista(c->nfse.WebService().Emite().Erros),
            (Mensagens{{"X003", "Conjunto de DPS transmitidos (máximo de 1 DPS) excedido. Quantidade atual: 2"}}));
  c->nfse.NotasFiscais().Clear();
  c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Lista(c->nfse.WebService().Emite().Erros), (Mensagens{{"X002", "Nenhum RPS adicionado ao componente."}}));
  c->nfse.ConsultarLoteRps("");
  EXPECT_EQ(Lista(c->nfse.WebService().ConsultaLoteRps().Erros),
            (Mensagens{{"X101", "Número do Protocolo não informado."}}));
  // A DPS with no issue date at all would carry 30/12/1899 in "dhEmi".
  NovaNota("4");
  c->nfse.NotasFiscais().Items(0)->NFSe().DataEmissao = 0;
  c->nfse.NotasFiscais().Items(0)->NFSe().DataEmissaoRps = 0;
  c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(Lista(c->nfse.WebService().Emite().Erros),
            (Mensagens{{"X122", "Data de emissão do RPS 4 não informada (dhEmi)."}}));
  c->nfse.NotasFiscais().Clear();

  Preparar("1.01");
  // By its Id alone (the DPS key) the query still needs the number or the series.
  TNFSeConsultaNFSeporRpsResponse& porId = c->nfse.WebService().ConsultaNFSeporRps();
  porId.Clear();
  porId.idRps = "DPS355030821122233300018100001000000000000123";
  c->nfse.Provider()->ConsultaNFSeporRps();
  EXPECT_EQ(Lista(c->nfse.WebService().ConsultaNFSeporRps().Erros),
            (Mensagens{{"X102", "Número do RPS/DPS não informado."}, {"X103", "Série do Rps não informada."}}));
  c->nfse.ConsultarNFSePorRps("", "1", "1");
  EXPECT_EQ(Lista(c->nfse.WebService().ConsultaNFSeporRps().Erros), (Mensagens{{"X126", "Chave da DPS não informada."}}));
  c->nfse.ConsultarNFSePorChave("");
  EXPECT_EQ(Lista(c->nfse.WebService().ConsultaNFSe().Erros), (Mensagens{{"X118", "Chave da NFSe não informada."}}));
  EXPECT_TRUE(c->cidade.NadaRecebido());
}

// "dhEmi" is the note's issue date, else the RPS's own date with the offset it was read with (a
// form may give only that one): never the 30/12/1899 of an unset date.
TEST_F(FiorilliAPINaPrefeitura, TheIssueTimeComesFromTheNoteOrElseTheRps) {
  struct Caso {
    const char* nome;
    rtl::TDateTime emissao;
    std::string fusoRps;
    const char* dhEmi;
  } casos[] = {
      {"the note's date", rtl::EncodeDateTime(2026, 12, 15, 8, 5, 0, 0), "", "2026-12-15T08:05:00"},
      {"only the RPS's", 0, "", "2026-12-14T09:30:00"},
      {"only the RPS's, with its offset", 0, "-04:00", "2026-12-14T09:30:00-04:00"},
  };
  for (const Caso& k : casos) {
    Preparar("1.01");
    NovaNota("9");
    TNotaFiscal& nota = *c->nfse.NotasFiscais().Items(0);
    nota.NFSe().DataEmissao = k.emissao;
    nota.NFSe().DataEmissaoRpsFuso = k.fusoRps;
    // Without an offset of its own the text ends with the provider's state's, as in every DPS.
    const std::vector<std::string> dhEmi = TextosDe(nota.GerarXML(), "dhEmi");
    ASSERT_EQ(dhEmi.size(), 1u) << k.nome;
    EXPECT_EQ(dhEmi[0].substr(0, std::string(k.dhEmi).size()), k.dhEmi) << k.nome;
    EXPECT_EQ(dhEmi[0].size(), 25u) << k.nome;
  }
}

// The 1.01 query by DPS: with an Id only the registration and the Id; with a number only the
// document, registration and number; the answer's list must be spelled "ListaNFSe".
TEST_F(FiorilliAPINaPrefeitura, TheQueryByDpsOf101) {
  Preparar("1.01");
  c->cidade.Oferecer(ConsultaFio("ConsultarNFSeRps", "ConsultarNfseEnvio", "ConsultarNfseResposta"),
                     {[](const std::string&) {
                       return std::string("<ListaNfse><NFSe><infNFSe Id=\"NFS1\"><nNFSe>5</nNFSe></infNFSe></NFSe>"
                                          "</ListaNfse>");
                     }},
                     Carga::Inline);
  c->nfse.ConsultarNFSePorRps("42", "", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c->nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarNFSeRps")).at(0),
            "<fio:CNPJ>11222333000181</fio:CNPJ><fio:IM>123456</fio:IM><fio:NumeroDPS>42</fio:NumeroDPS>");
  const auto pedidos = c->cidade.Pedidos(Caminho("ConsultarNFSeRps"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), "consultarNfse");
  EXPECT_EQ(Lista(r.Erros), (Mensagens{{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}));

  // With the DPS key (which also fills the number) only the registration and the key go.
  c->nfse.ConsultarDPSPorChave("DPS355030821122233300018100001000000000000123");
  EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarNFSeRps")).at(1),
            "<fio:IM>123456</fio:IM><fio:IdDPS>DPS355030821122233300018100001000000000000123</fio:IdDPS>");
}

// The 1.01 query by key: the registration and the key, as SOAP; a note of the list is read only
// through its declaration or its DPS.
TEST_F(FiorilliAPINaPrefeitura, TheQueryByKeyOf101) {
  Preparar("1.01");
  c->cidade.Oferecer(ConsultaFio("ConsultarNFSePorChave", "ConsultarNfseEnvio", "ConsultarNfseResposta"),
                     {[](const std::string&) {
                       return "<ListaNFSe><NFSe><infNFSe Id=\"NFS" + kChave + "\"><nNFSe>5</nNFSe></infNFSe></NFSe>"
                              "</ListaNFSe>";
                     }},
                     Carga::Inline);
  c->nfse.ConsultarNFSePorChave(kChave);
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarNFSePorChave")).at(0),
            "<fio:IM>123456</fio:IM><fio:ChaveNFSe>" + kChave + "</fio:ChaveNFSe>");
  const auto pedidos = c->cidade.Pedidos(Caminho("ConsultarNFSePorChave"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), "consultarNfse");
  EXPECT_EQ(Lista(c->nfse.WebService().ConsultaNFSe().Erros), (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
}

// An emission reply without the note: a failure where the note was due (one DPS, a synchronous
// batch); an asynchronous batch is answered with its protocol alone, its notes coming with the
// batch query, and only a reply without the protocol is a failure there.
TEST_F(FiorilliAPINaPrefeitura, EmissionRepliesWithoutANote) {
  struct Caso {
    const char* nome;
    TmodoEnvio modo;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"no NFSe", TmodoEnvio::meUnitario, "<protocolo>PRT-1</protocolo>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"NFSe without infNFSe", TmodoEnvio::meUnitario, "<protocolo>PRT-1</protocolo><NFSe versao=\"1.01\"><x/></NFSe>",
       {{"X999", "Resposta do serviço ilegível: NFSe retornada sem os grupos infNFSe, DPS e infDPS."}}},
      {"synchronous batch, no NFSe", TmodoEnvio::meLoteSincrono, "<protocolo>PRT-1</protocolo>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"asynchronous batch, its protocol", TmodoEnvio::meLoteAssincrono, "<Protocolo>PRT-1</Protocolo>", {}},
      {"asynchronous batch, no protocol", TmodoEnvio::meLoteAssincrono, "<Status>1</Status>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Preparar("1.00");
    const bool unitario = k.modo == TmodoEnvio::meUnitario;
    const bool assincrono = k.modo == TmodoEnvio::meLoteAssincrono;
    const char* chave = unitario ? "GerarNFSe" : assincrono ? "Recepcionar" : "RecepcionarSincrono";
    const char* elemento = unitario     ? "RecepcionarDpsEnvio"
                           : assincrono ? "RecepcionarLoteDpsEnvio"
                                        : "RecepcionarLoteDpsSincronoEnvio";
    c->cidade.Oferecer(EmissaoFio(chave, elemento, true, *c, false), {[&k](const std::string&) { return k.resposta; }},
                       Carga::Inline);
    NovaNota("123");
    c->nfse.Emitir("1", k.modo, false);
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Lista(c->nfse.WebService().Emite().Erros), k.erros);
    if (k.erros.empty()) {
      EXPECT_EQ(c->nfse.WebService().Emite().Protocolo, "PRT-1");
    }
  }
}

// The messages of a reply: "L000" an alert whose correction is the correction, a blank and the
// DPS id (a single blank when both are empty); any other code an error; no code and no text
// nothing; a reply with an error is not searched for notes.
TEST_F(FiorilliAPINaPrefeitura, ReplyMessages) {
  Preparar("1.00");
  c->cidade.Oferecer(ConsultaFio("ConsultarLote", "ConsultarLoteDpsEnvio", "ConsultarLoteDpsResposta"),
                     {[](const std::string&) {
                       return std::string(
                           "<ListaMensagens><Mensagem><Codigo>L000</Codigo><Mensagem></Mensagem></Mensagem>"
                           "<Mensagem><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem><Correcao>Ver</Correcao>"
                           "<IdDPS>DPS9</IdDPS></Mensagem><Mensagem><Codigo>E12</Codigo><Mensagem>Falha</Mensagem>"
                           "</Mensagem><Mensagem><Codigo></Codigo><Mensagem></Mensagem></Mensagem></ListaMensagens>"
                           "<Situacao>3</Situacao><ListaNfse><NFSe/></ListaNfse>");
                     }},
                     Carga::Inline);
  c->nfse.Configuracoes().Geral().Emitente.CNPJ = "12345678909";
  c->nfse.ConsultarLoteRps("PRT-3");
  const TNFSeConsultaLoteRpsResponse& r = c->nfse.WebService().ConsultaLoteRps();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarLote")).at(0),
            "<fio:CPF>12345678909</fio:CPF><fio:IM>123456</fio:IM><fio:Protocolo>PRT-3</fio:Protocolo>");
  EXPECT_EQ(Lista(r.Alertas), (Mensagens{{"L000", ""}, {"L000", "Aviso"}}));
  ASSERT_EQ(r.Alertas.Count(), 2);
  EXPECT_EQ(r.Alertas.Items(0)->Correcao, " ");
  EXPECT_EQ(r.Alertas.Items(1)->Correcao, "Ver DPS9");
  EXPECT_EQ(Lista(r.Erros), (Mensagens{{"E12", "Falha"}}));
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.Situacao, "3");
}

// The batch query's notes name their RPS by the ABRASF declaration or, as the national NFS-e the
// emission returns does, by its DPS: either way the note is read and the batch processed.
TEST_F(FiorilliAPINaPrefeitura, TheBatchQueryReadsTheRpsOfEitherDocument) {
  const struct {
    const char* nome;
    std::string rps;
  } casos[] = {
      {"declaration", "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>123"
                      "</Numero><Serie>1</Serie></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
                      "</DeclaracaoPrestacaoServico>"},
      {"national DPS", "<DPS><infDPS Id=\"DPS1\"><serie>1</serie><nDPS>123</nDPS></infDPS></DPS>"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    Preparar("1.01");
    const std::string rps = k.rps;
    c->cidade.Oferecer(ConsultaFio("ConsultarLote", "ConsultarLoteDpsEnvio", "ConsultarLoteDpsResposta"),
                       {[rps](const std::string&) {
                         return "<Situacao>4</Situacao><ListaNfse><NFSe><infNFSe Id=\"NFS" + kChave +
                                "\"><nNFSe>5</nNFSe>" + rps + "</infNFSe></NFSe></ListaNfse>";
                       }},
                       Carga::Inline);
    c->nfse.ConsultarLoteRps("PRT-3");
    const TNFSeConsultaLoteRpsResponse& r = c->nfse.WebService().ConsultaLoteRps();
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Lista(r.Erros), Mensagens{});
    EXPECT_EQ(r.Situacao, "4");
    EXPECT_EQ(r.NumeroNota, "5");
    EXPECT_EQ(r.NumeroRps, "123");
    EXPECT_EQ(r.CodigoVerificacao, kChave);
  }
}

// The event: bare JSON with the packed request to the address + "/nfse/<key>/eventos", the request
// valid and signed; the SOAP call after it goes to its own address alone.
TEST_F(FiorilliAPINaPrefeitura, TheEventGoesAsBareJson) {
  Preparar("1.00");
  OperacaoPropria evento;
  evento.caminho = Caminho("EnviarEvento") + "/nfse/" + kChave + "/eventos";
  evento.desempacotar = [](const RecordedRequest& p, std::string& motivo) -> std::string {
    if (p.Header("Content-Type").rfind("application/json", 0) != 0) motivo = "content type " + p.Header("Content-Type");
    return TServicoNacionalDeTeste::Desempacotar(p, "pedidoRegistroEventoXmlGZipB64");
  };
  evento.esquema = PastaSchemasNacional() / "pedRegEvento_v1.01.xsd";
  evento.assinada = true;
  evento.contentType = "application/json";
  c->cidade.OferecerProprio(evento, {[](const std::string&) {
                              return std::string("{\"erros\":[{\"codigo\":\"E840\",\"descricao\":\"Evento recusado\"}]}");
                            }});
  TInfEvento e;
  e.pedRegEvento.tpAmb = 2;
  e.pedRegEvento.verAplic = "Orvo-1.0";
  e.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0);
  e.pedRegEvento.chNFSe = kChave;
  e.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  e.pedRegEvento.nPedRegEvento = 1;
  e.pedRegEvento.cMotivo = 1;
  e.pedRegEvento.xMotivo = "Erro & omissão <na> emissão";
  c->nfse.EnviarEvento(e);
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Lista(c->nfse.WebService().EnviarEvento().Erros), (Mensagens{{"E840", "Evento recusado"}}));
  EXPECT_EQ(c->nfse.Provider()->ConfigGeral().FormatoArqEnvio, TFormatoArq::tfaXml);

  c->cidade.Oferecer(ConsultaFio("ConsultarLote", "ConsultarLoteDpsEnvio", "ConsultarLoteDpsResposta"),
                     {[](const std::string&) { return std::string("<Situacao>1</Situacao><ListaNfse/>"); }},
                     Carga::Inline);
  c->nfse.ConsultarLoteRps("PRT-3");
  EXPECT_EQ(c->cidade.Pedidos(Caminho("ConsultarLote")).size(), 1u);
}

}  // namespace fiorilliapi
}  // namespace
}  // namespace orvo::nfse::teste
