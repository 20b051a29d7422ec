// Coplan's own national-layout API against a Coplan city on the loopback service (client
// certificate): the toolkit's operations and declarations, the DPS taken out of the CDATA carrier
// by the city, put back under its national root and checked against the national schema and (when
// the operation requires it) its signature by xmlsec1; the city's ABRASF-shaped answers holding
// national NFS-e, some with the toolkit's "GX_KB_Tributario_Tributario" names and in CDATA.
#include "nfse/providers/coplan/nfse_provider_coplan_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace coplanapi {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

std::string Caminho(const std::string& chave) { return "/ws/coplanapi/" + chave; }

// The table keys of the toolkit's operations and of the national query by key.
const char* const kChaves[] = {"Recepcionar",  "RecepcionarSincrono",          "GerarNFSe",
                               "ConsultarLote", "ConsultarNFSeRps",            "ConsultarNFSePorFaixa",
                               "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado", "CancelarNFSe",
                               "SubstituirNFSe", "ConsultarNFSePorChave",      "EnviarEvento"};

// The DPS of a message, each put back under its national root with the version, as the city reads
// it; `assinados` whether each carries a signature.
std::vector<std::string> DpsDaMensagem(const std::string& msg, std::vector<bool>* assinados = nullptr) {
  std::vector<std::string> r;
  static const std::regex re("<DPS(\\s[^>]*)?>(.*?)</DPS>");
  for (auto it = std::sregex_iterator(msg.begin(), msg.end(), re); it != std::sregex_iterator(); ++it) {
    r.push_back(std::string("<DPS xmlns=\"") + kNsNacional + "\" versao=\"1.01\">" + (*it)[2].str() + "</DPS>");
    if (assinados) assinados->push_back((*it)[2].str().find("<Signature") != std::string::npos);
  }
  return r;
}

// One component of a shop of São Paulo on Coplan's API in homologation, the city serving every
// operation on its own path, the national stand-in issuing the NFS-e the city answers with.
struct ComponenteCoplanAPI {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  std::unique_ptr<TServicoNacionalDeTeste> nacional;
  ComponenteCoplanAPI() {
    TabelaMunicipal t;
    t.provedor = "Coplan";
    t.versao = "1.01";
    t.extras["Params"] = "APIPropria:";
    for (const char* chave : kChaves) t.homologacao[chave] = t.producao[chave] = cidade.Url(Caminho(chave));
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.DadosEmitente.CodigoMunicipio = "3550308";
    nacional = std::make_unique<TServicoNacionalDeTeste>(nfse);
  }
  TOrvoNFSeProviderCoplanAPIPropria& Provedor() {
    return dynamic_cast<TOrvoNFSeProviderCoplanAPIPropria&>(*nfse.Provider());
  }
};

// The city's operation: the outer element and the request element of the toolkit, the header and
// the message in CDATA, the answer under "<R>response/outputXML".
OperacaoDaCidade OperacaoDaCidadeCoplanAPI(const std::string& chave, const std::string& externo,
                                           const std::string& requisicao) {
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = "trib:" + externo;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = "Tributario";
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::CDATA, ""};
  op.elementoResposta = "trib:" + requisicao + "response";
  op.declaracaoResposta = "xmlns:trib=\"Tributario\"";
  op.elementoResultado = "outputXML";
  return op;
}

// The emission operations: the message in the national namespace, every DPS valid once under its
// root; signed and verifying when `assinados`, else without a signature of its own.
OperacaoDaCidade EmissaoDaCidade(const std::string& chave, const std::string& externo, const std::string& requisicao,
                                 const std::string& raiz, bool assinados, ComponenteCoplanAPI& c) {
  OperacaoDaCidade op = OperacaoDaCidadeCoplanAPI(chave, externo, requisicao);
  op.conferirMensagem = [raiz, assinados, &c](std::string& msg) -> std::string {
    if (msg.rfind("<" + raiz + " xmlns=\"" + kNsNacional + "\"", 0) != 0) return "message root " + msg.substr(0, 80);
    std::vector<bool> assinados_;
    const auto dps = DpsDaMensagem(msg, &assinados_);
    if (dps.empty()) return "no DPS";
    for (size_t i = 0; i < dps.size(); ++i) {
      if (assinados_[i] != assinados) return assinados ? "DPS not signed" : "DPS signed one by one";
      const std::string v = assinados ? c.nacional->Conferir(dps[i], "DPS_v1.01.xsd", "infDPS")
                                      : orvo::testing::ConferirEsquema(dps[i], PastaSchemasNacional() / "DPS_v1.01.xsd");
      if (!v.empty()) return "DPS " + std::to_string(i + 1) + ": " + v;
    }
    return "";
  };
  return op;
}

// The answer element with the national NFS-e of the DPS of the message, numbered from `primeira`;
// with `segundaSemNfse` the items after the first carry no "NFSe".
std::string NfseDasDps(ComponenteCoplanAPI& c, const std::string& raiz, const std::string& msg, int primeira,
                       bool segundaSemNfse = false) {
  std::string lista;
  int n = primeira;
  for (const std::string& dps : DpsDaMensagem(msg)) {
    const bool sem = segundaSemNfse && n > primeira;
    lista += "<CompNfse>" + (sem ? std::string() : c.nacional->NfseDoDps(dps, std::to_string(n))) + "</CompNfse>";
    ++n;
  }
  return "<" + raiz + "><DataRecebimento>2026-12-14T10:31:00</DataRecebimento><ListaNfse>" + lista +
         "</ListaNfse></" + raiz + ">";
}

class CoplanAPINaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override { c = std::make_unique<ComponenteCoplanAPI>(); }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) { return ErrosDaResposta(r); }
  static Mensagens Alertas(const TNFSeWebserviceResponse& r) {
    Mensagens a;
    for (const TNFSeEventoCollectionItem* i : r.Alertas) a.emplace_back(i->Codigo, i->Descricao);
    return a;
  }
  void NovaNota(const std::string& numero) {
    TNFSe& n = c->nfse.NotasFiscais().New()->NFSe();
    PreencherNota(n);
    n.IdentificacaoRps.Numero = numero;
  }
  std::unique_ptr<ComponenteCoplanAPI> c;
};

// One DPS: "GerarNfseEnvio" in the national namespace holding the signed DPS without a version of
// its own, through the toolkit's action, homologation declarations and CDATA; the national NFS-e
// of the answer (as elements, or in CDATA with the toolkit's names) kept in the note.
TEST_F(CoplanAPINaPrefeitura, OneDpsIsGeneratedAndItsNationalNfseKept) {
  for (const Carga carga : {Carga::Inline, Carga::CDATA}) {
    SCOPED_TRACE(carga == Carga::Inline ? "elements" : "CDATA");
    SetUp();
    const std::string raiz = carga == Carga::Inline ? "GerarNfseResposta" : "GX_KB_Tributario_TributarioGerarNfseResposta";
    ComponenteCoplanAPI& comp = *c;
    c->cidade.Oferecer(EmissaoDaCidade("GerarNFSe", "nfse_web.GERARNFSE", "Gerarnfserequest", "GerarNfseEnvio", true, *c),
                       {[&comp, raiz](const std::string& msg) { return NfseDasDps(comp, raiz, msg, 77); }}, carga);
    NovaNota("123");
    // A description holding the toolkit's name keeps it: the name goes from the answer's tags alone.
    const std::string descricao = "Suporte GX_KB_Tributario_Tributario";
    c->nfse.NotasFiscais().Items(0)->NFSe().Servico.Discriminacao = descricao;
    c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = c->nfse.WebService().Emite();
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});

    const auto pedidos = c->cidade.Pedidos(Caminho("GerarNFSe"));
    ASSERT_EQ(pedidos.size(), 1u);
    const RecordedRequest bruto = c->cidade.Servico.Requests().back();
    EXPECT_EQ(bruto.method, "POST");
    EXPECT_EQ(bruto.Header("SOAPAction"), "Tributarioaction/ANFSE_WEB.GERARNFSE") << bruto.Header("SOAPAction");
    EXPECT_EQ(bruto.Header("Content-Type").rfind("text/xml", 0), 0u);
    EXPECT_NE(bruto.body.find("xmlns:trib=\"Tributario\" xmlns:trib1=\"Tributario_HOMOLOGACAO_FULL\""), std::string::npos)
        << bruto.body;
    EXPECT_NE(bruto.body.find("<trib:Gerarnfserequest><trib1:nfseCabecMsg><![CDATA["), std::string::npos);
    const std::string msg = c->cidade.Mensagens(Caminho("GerarNFSe")).at(0);
    EXPECT_EQ(msg.rfind(std::string("<GerarNfseEnvio xmlns=\"") + kNsNacional + "\"><DPS><infDPS Id=\"DPS", 0), 0u) << msg;

    EXPECT_EQ(r.NumeroNota, "77");
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos.Items(0)->NumeroRps, "123");
    EXPECT_EQ(r.Resumos.Items(0)->NumeroNota, "77");
    EXPECT_FALSE(r.Resumos.Items(0)->CodigoVerificacao.empty());
    EXPECT_EQ(r.Resumos.Items(0)->CodigoVerificacao.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_FALSE(r.Resumos.Items(0)->NomeArq.empty());
    EXPECT_NE(c->nfse.NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>77</nNFSe>"), std::string::npos);
    EXPECT_NE(c->nfse.NotasFiscais().Items(0)->XmlNfse().find(">" + descricao + "<"), std::string::npos);
  }
}

// The synchronous batch: "EnviarLoteDpsSincronoEnvio" declaring "ns2", the issuer in "Prestador",
// the DPS unsigned; a second item without "NFSe" ends the reading without an error.
TEST_F(CoplanAPINaPrefeitura, TheSynchronousBatchCarriesUnsignedDps) {
  ComponenteCoplanAPI& comp = *c;
  c->cidade.Oferecer(EmissaoDaCidade("RecepcionarSincrono", "nfse_web.RECEPCIONARLOTEDPSSINCRONO",
                                     "Recepcionarlotedpssincronorequest", "EnviarLoteDpsSincronoEnvio", false, *c),
                     {[&comp](const std::string& msg) {
                       return NfseDasDps(comp, "EnviarLoteDpsSincronoResposta", msg, 501, true);
                     }},
                     Carga::Inline);
  NovaNota("123");
  NovaNota("124");
  c->nfse.Emitir("9", TmodoEnvio::meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c->nfse.WebService().Emite();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  const std::string msg = c->cidade.Mensagens(Caminho("RecepcionarSincrono")).at(0);
  EXPECT_EQ(msg.rfind(std::string("<EnviarLoteDpsSincronoEnvio xmlns=\"") + kNsNacional +
                          "\" xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\"><LoteDps Id=\"Lote_9\" versao=\"1.01\"><NumeroLote>9"
                          "</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                          "<InscricaoMunicipal>123456</InscricaoMunicipal></Prestador><QuantidadeDps>2</QuantidadeDps>"
                          "<ListaDps><DPS><infDPS",
                      0),
            0u)
      << msg;
  EXPECT_EQ(c->cidade.Servico.Requests().back().Header("SOAPAction"),
            "Tributarioaction/ANFSE_WEB.RECEPCIONARLOTEDPSSINCRONO");
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.NumeroNota, "501");
}

// An asynchronous batch reads only the receipt's date (without its time) and protocol, whatever
// list of NFS-e the answer holds.
TEST_F(CoplanAPINaPrefeitura, TheAsynchronousReceiptGivesOnlyDateAndProtocol) {
  ComponenteCoplanAPI& comp = *c;
  c->cidade.Oferecer(EmissaoDaCidade("Recepcionar", "nfse_web.RECEPCIONARLOTEDPS", "Recepcionarlotedpsrequest",
                                     "EnviarLoteRpsEnvio", false, *c),
                     {[&comp](const std::string& msg) {
                       std::string r = NfseDasDps(comp, "EnviarLoteDpsResposta", msg, 601);
                       return r.insert(r.find("<ListaNfse>"), "<Protocolo>PRT-7</Protocolo>");
                     }},
                     Carga::CDATA);
  NovaNota("123");
  c->nfse.Emitir("10", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c->nfse.WebService().Emite();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PRT-7") << r.ArquivoRetorno;
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 14));
  EXPECT_EQ(r.NumeroNota, "");
  EXPECT_EQ(r.Resumos.Count(), 0);
}

// The DPS id of the query by DPS: kind "1" for a CPF issuer, else "2"; each piece zero-filled or cut
// to its width.
TEST_F(CoplanAPINaPrefeitura, TheDpsIdOfTheQuery) {
  struct Caso {
    const char* documento;
    const char* municipio;
    const char* serie;
    const char* numero;
    const char* id;
  };
  const Caso casos[] = {
      {"11.222.333/0001-81", "3550308", "1", "123", "DPS355030821122233300018100001000000000000123"},
      {"123.456.789-09", "3550308", "1", "123", "DPS355030810001234567890900001000000000000123"},
      {"11222333000181", "355030", "123456", "1234567890123456789", "DPS035503021122233300018112345123456789012345"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.documento);
    auto& emitente = c->nfse.Configuracoes().Geral().Emitente;
    emitente.CNPJ = k.documento;
    emitente.DadosEmitente.CodigoMunicipio = k.municipio;
    const std::string id = c->Provedor().IdentificacaoDps(k.serie, k.numero);
    EXPECT_EQ(id, k.id);
    EXPECT_EQ(id.size(), 45u);
  }
}

// The query by DPS: "ConsultarNfseDpsEnvio" with the DPS id and the issuer; the answers read.
TEST_F(CoplanAPINaPrefeitura, TheQueryByDpsAndItsAnswers) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    Mensagens alertas;
  };
  const std::string semInf = "<ConsultarNfseRpsResposta><CompNfse><NFSe versao=\"1.01\"><x/></NFSe></CompNfse>"
                             "</ConsultarNfseRpsResposta>";
  const Caso casos[] = {
      {"no CompNfse", "<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
                      "<Mensagem>Consulta sem nota</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                      "</ConsultarNfseRpsResposta>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, {{"L000", "Consulta sem nota"}}},
      {"CompNfse without infNFSe", semInf,
       {{"X999", "Resposta do serviço ilegível: Grupo infNFSe não encontrado na NFSe retornada."}}, {}},
      {"error message", "<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                        "<Mensagem>DPS inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                        "</ConsultarNfseRpsResposta>",
       {{"E10", "DPS inexistente"}, {"X203", "Não foi retornado nenhuma NFSe."}}, {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    SetUp();
    c->cidade.Oferecer(OperacaoDaCidadeCoplanAPI("ConsultarNFSeRps", "nfse_ws.CONSULTARNFSEPORDPS",
                                                 "Consultarnfsepordpsrequest"),
                       {[&k](const std::string&) { return k.resposta; }}, Carga::Inline);
    c->nfse.ConsultarNFSePorRps("123", "1", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = c->nfse.WebService().ConsultaNFSeporRps();
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), k.erros);
    EXPECT_EQ(Alertas(r), k.alertas);
    const std::string msg = c->cidade.Mensagens(Caminho("ConsultarNFSeRps")).at(0);
    EXPECT_EQ(msg, std::string("<ConsultarNfseDpsEnvio xmlns=\"") + kNsNacional +
                       "\"><IdentificacaoDPS>DPS355030821122233300018100001000000000000123</IdentificacaoDPS>"
                       "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
                       "</InscricaoMunicipal></Prestador></ConsultarNfseDpsEnvio>");
    EXPECT_EQ(c->cidade.Servico.Requests().back().Header("SOAPAction"),
              "Tributarioaction/ANFSE_WS.CONSULTARNFSEPORDPS");
  }
}

// A found NFS-e: the national document of the answer into the response and the note of its DPS.
TEST_F(CoplanAPINaPrefeitura, TheQueryByDpsKeepsTheNationalNfse) {
  ComponenteCoplanAPI& comp = *c;
  c->cidade.Oferecer(EmissaoDaCidade("GerarNFSe", "nfse_web.GERARNFSE", "Gerarnfserequest", "GerarNfseEnvio", true, *c),
                     {[&comp](const std::string& msg) { return NfseDasDps(comp, "GerarNfseResposta", msg, 88); }},
                     Carga::Inline);
  NovaNota("123");
  c->nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const std::string nfse = c->nfse.NotasFiscais().Items(0)->XmlNfse();
  ASSERT_NE(nfse.find("<nNFSe>88</nNFSe>"), std::string::npos);
  c->cidade.Oferecer(OperacaoDaCidadeCoplanAPI("ConsultarNFSeRps", "nfse_ws.CONSULTARNFSEPORDPS",
                                               "Consultarnfsepordpsrequest"),
                     {[nfse](const std::string&) {
                       return "<ConsultarNfseRpsResposta><CompNfse>" + nfse + "</CompNfse></ConsultarNfseRpsResposta>";
                     }},
                     Carga::CDATA);
  c->nfse.ConsultarNFSePorRps("123", "1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c->nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.NumeroRps, "123");
  EXPECT_FALSE(r.CodigoVerificacao.empty());
  EXPECT_GT(r.Data, 0);
}

// The NFS-e queries: by verification code nothing is sent ("X001"); by key a GET of "/nfse/<key>"
// as JSON through the same client, the next SOAP operation at its own address alone; a range of one
// number with only its first number, in "ConsultarNfseEnvio".
TEST_F(CoplanAPINaPrefeitura, TheNfseQueries) {
  TInfConsultaNFSe porCodigo;
  porCodigo.tpConsulta = TtpConsulta::tcPorCodigoVerificacao;
  porCodigo.CodVerificacao = "ABC";
  c->nfse.ConsultarNFSeGenerico(porCodigo);
  EXPECT_EQ(Erros(c->nfse.WebService().ConsultaNFSe()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  EXPECT_TRUE(c->cidade.NadaRecebido());

  const std::string chave = "35503082211222333000181000000000000126120000000013";
  c->cidade.Servico.server().Route(Caminho("ConsultarNFSePorChave") + "/nfse/*", [](const RecordedRequest&) {
    return RespostaJson("{\"erros\":[{\"codigo\":\"E404\",\"descricao\":\"NFS-e nao encontrada\"}]}", 404);
  });
  c->nfse.ConsultarNFSePorChave(chave);
  const RecordedRequest porChave = c->cidade.Servico.Requests().back();
  EXPECT_EQ(porChave.method, "GET");
  EXPECT_EQ(porChave.Path(), Caminho("ConsultarNFSePorChave") + "/nfse/" + chave);
  EXPECT_EQ(porChave.Header("Content-Type").rfind("application/json", 0), 0u) << porChave.Header("Content-Type");

  c->cidade.Oferecer(OperacaoDaCidadeCoplanAPI("ConsultarNFSePorFaixa", "nfse_ws.CONSULTARNFSEFAIXA",
                                               "Consultarnfseporfaixarequest"),
                     {[](const std::string&) {
                       return std::string("<ConsultarNfseProFaixaResposta><ListaMensagemRetorno><MensagemRetorno>"
                                          "<Codigo>E5</Codigo><Mensagem>Nenhuma NFS-e</Mensagem></MensagemRetorno>"
                                          "</ListaMensagemRetorno></ConsultarNfseProFaixaResposta>");
                     }},
                     Carga::Inline);
  c->nfse.ConsultarNFSePorFaixa("15", "15");
  const TNFSeConsultaNFSeResponse& r = c->nfse.WebService().ConsultaNFSe();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = c->cidade.Pedidos(Caminho("ConsultarNFSePorFaixa"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarNFSePorFaixa")).at(0),
            std::string("<ConsultarNfseEnvio xmlns=\"") + kNsNacional +
                "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
                "</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>15</NumeroNfseInicial></Faixa>"
                "<Pagina>1</Pagina></ConsultarNfseEnvio>");
  EXPECT_EQ(c->cidade.Servico.Requests().back().method, "POST");
  EXPECT_EQ(Erros(r), (Mensagens{{"E5", "Nenhuma NFS-e"}}));
}

// The batch query: "ConsultarLoteDpsEnvio"; an NFS-e is read only through its declaration, so one
// whose RPS identification sits right under "InfNfse" is "X203".
TEST_F(CoplanAPINaPrefeitura, TheBatchQueryReadsNfseOnlyThroughTheirDeclaration) {
  const RespostasAbrasf2 abrasf{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  const std::string boa = abrasf.ListaNfse("ConsultarLoteDpsResposta", {"123"}, 41, "11222333000181");
  const std::string direta =
      "<ConsultarLoteDpsResposta><Situacao>4</Situacao><ListaNfse><CompNfse><Nfse><InfNfse><Numero>42</Numero>"
      "<CodigoVerificacao>CV</CodigoVerificacao><IdentificacaoRps><Numero>123</Numero><Serie>A</Serie>"
      "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteDpsResposta>";
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
    std::string numero;
  };
  const Caso casos[] = {
      {"through the declaration", boa, {}, "41"},
      {"identification under InfNfse", direta, {{"X203", "Não foi retornado nenhuma NFSe."}}, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    SetUp();
    c->cidade.Oferecer(OperacaoDaCidadeCoplanAPI("ConsultarLote", "nfse_ws.CONSULTARLOTEDPS", "Consultarlotedpsrequest"),
                       {[&k](const std::string&) { return k.resposta; }}, Carga::CDATA);
    c->nfse.ConsultarLoteRps("PRT-7");
    const TNFSeConsultaLoteRpsResponse& r = c->nfse.WebService().ConsultaLoteRps();
    EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), k.erros);
    EXPECT_EQ(r.NumeroNota, k.numero);
    // The note read from the ABRASF item the city returned, never an empty one.
    if (!k.numero.empty()) {
      ASSERT_EQ(c->nfse.NotasFiscais().Count(), 1);
      EXPECT_EQ(c->nfse.NotasFiscais().Items(0)->NFSe().Numero, k.numero);
    }
    EXPECT_EQ(c->cidade.Mensagens(Caminho("ConsultarLote")).at(0),
              std::string("<ConsultarLoteDpsEnvio xmlns=\"") + kNsNacional +
                  "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456"
                  "</InscricaoMunicipal></Prestador><Protocolo>PRT-7</Protocolo></ConsultarLoteDpsEnvio>");
  }
}

// The cancellation goes signed without the reason even when the reason is asked for; without the
// reason asked for it still stops with "X110", nothing sent.
TEST_F(CoplanAPINaPrefeitura, TheCancellationLeavesTheReasonOut) {
  OperacaoDaCidade op = OperacaoDaCidadeCoplanAPI("CancelarNFSe", "nfse_ws.CANCELARNFSE", "Cancelarnfserequest");
  op.assinada = true;
  const RespostasAbrasf2 abrasf{[](const std::string&) { return std::string(kNsAbrasf2); }, kNsAbrasf2};
  // The confirmation echoes the request's "Pedido".
  c->cidade.Oferecer(op,
                     {[&abrasf](const std::string& msg) {
                       const size_t de = msg.find("<Pedido>"), ate = msg.find("</Pedido>");
                       return abrasf.Cancelamento(msg.substr(de, ate + 9 - de), "2026-12-14T11:00:00");
                     }},
                     Carga::Inline);
  c->nfse.Configuracoes().Geral().ConsultaAposCancelar = false;
  c->nfse.Provider()->ConfigGeral().CancPreencherMotivo = true;

  TInfCancelamento semMotivo;
  semMotivo.NumeroNFSe = "77";
  semMotivo.CodCancelamento = "1";
  c->nfse.CancelarNFSe(semMotivo);
  EXPECT_EQ(Erros(c->nfse.WebService().CancelaNFSe()), (Mensagens{{"X110", "Motivo do Cancelamento não informado."}}));
  EXPECT_TRUE(c->cidade.NadaRecebido());

  TInfCancelamento comMotivo = semMotivo;
  comMotivo.MotCancelamento = "Erro de digitação";
  comMotivo.CodMunicipio = 3550308;
  c->nfse.CancelarNFSe(comMotivo);
  const TNFSeCancelaNFSeResponse& r = c->nfse.WebService().CancelaNFSe();
  EXPECT_EQ(c->cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  const std::string msg = c->cidade.Mensagens(Caminho("CancelarNFSe")).at(0);
  EXPECT_EQ(msg.find("MotivoCancelamento"), std::string::npos) << msg;
  EXPECT_NE(msg.find("<IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                     "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio>"
                     "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"),
            std::string::npos)
      << msg;
  EXPECT_EQ(c->cidade.Servico.Requests().back().Header("SOAPAction"), "Tributarioaction/ANFSE_WEB.CANCELARNFSE");
  EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
}

// The toolkit has no event operation: the send fails without reaching the city.
TEST_F(CoplanAPINaPrefeitura, NoEventIsSent) {
  TInfEvento evento;
  evento.pedRegEvento.chNFSe = "35503082211222333000181000000000000126120000000013";
  evento.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  evento.pedRegEvento.nPedRegEvento = 1;
  evento.pedRegEvento.cMotivo = 1;
  evento.pedRegEvento.xMotivo = "Erro na emissao";
  c->nfse.EnviarEvento(evento);
  const Mensagens erros = Erros(c->nfse.WebService().EnviarEvento());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_NE(erros[0].second.find("Serviço Enviar Evento não implementado para este provedor."), std::string::npos);
  EXPECT_TRUE(c->cidade.NadaRecebido());
}

}  // namespace coplanapi
}  // namespace
}  // namespace orvo::nfse::teste
