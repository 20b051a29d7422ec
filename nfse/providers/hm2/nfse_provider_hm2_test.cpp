// HM2: the service's national codes as the writer writes and the reader reads them, and the
// provider against an HM2 city on the loopback service: the signed batch inside {"xml": …}, the
// JSON requests of the queries and the cancellation, the checks that send nothing, and the replies
// read into errors, alerts and the note's identifiers.
#include "nfse/providers/hm2/nfse_provider_hm2.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/hm2/cidade_hm2_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace hm2 {

using Mensagens = std::vector<std::pair<std::string, std::string>>;
using json = nlohmann::ordered_json;

std::string CaminhoHM2(const std::string& chave) { return "/hm2/" + chave; }

void PreencherNotaHM2(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.Servico.CodigoTributacaoNacional = "010701";
  n.Servico.CodigoNBS = "115021000";
}

// ---- The layout ----------------------------------------------------------------------------------

class LeiauteHM2 : public ::testing::Test {
 protected:
  LeiauteHM2() {
    nfse.Configuracoes().Arquivos().Salvar = false;
    nfse.SetProvedor(TnfseProvedor::proHM2, TVersaoNFSe::ve203);
  }
  TOrvoNFSeX nfse;
};

TEST_F(LeiauteHM2, TheNationalCodesCloseTheServiceAndReadBack) {
  struct Caso {
    TtribISSQN tributacao;
    TtpImunidade imunidade;
    std::string fim;
  };
  const Caso casos[] = {
      {TtribISSQN::tiOperacaoTributavel, TtpImunidade::timTemplos,
       "<cTribNac>010701</cTribNac><cNBS>115021000</cNBS><tribISSQN>1</tribISSQN></Servico>"},
      {TtribISSQN::tiImunidade, TtpImunidade::timTemplos,
       "<cTribNac>010701</cTribNac><cNBS>115021000</cNBS><tribISSQN>2</tribISSQN><tpImunidade>2</tpImunidade>"
       "</Servico>"},
      {TtribISSQN::tiExportacao, TtpImunidade::timNenhum,
       "<cTribNac>010701</cTribNac><cNBS>115021000</cNBS><tribISSQN>3</tribISSQN></Servico>"},
  };
  for (const Caso& c : casos) {
    TNFSe n;
    PreencherNotaHM2(n);
    n.Servico.Valores.tribMun.tribISSQN = c.tributacao;
    n.Servico.Valores.tribMun.tpImunidade = c.imunidade;
    const std::string rps = DocumentoDoEscritor(nfse, n);
    EXPECT_NE(rps.find(c.fim), std::string::npos) << rps;
    // The base's NBS element is not written; description and municipality in their second place.
    EXPECT_EQ(rps.find("<CodigoNbs>"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<Discriminacao>"), std::string::npos) << rps;

    const TNFSe lida = NotaLidaPeloProvedor(nfse, rps);
    EXPECT_EQ(lida.Servico.CodigoTributacaoNacional, "010701");
    EXPECT_EQ(lida.Servico.CodigoNBS, "115021000");
    EXPECT_EQ(lida.Servico.Valores.tribMun.tribISSQN, c.tributacao);
    EXPECT_EQ(lida.Servico.Valores.tribMun.tpImunidade,
              c.tributacao == TtribISSQN::tiImunidade ? c.imunidade : TtpImunidade::timNenhum);
  }
}

// ---- The provider and its city -------------------------------------------------------------------

// The JSON object of a request body; a body that is no JSON object is refused.
std::string ObjetoDoCorpoHM2(const RecordedRequest& r, std::string& motivo) {
  const json j = json::parse(r.body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) motivo = "the body is no JSON object";
  return r.body;
}

// The request reaches the address with "?sys=TRB" as JSON.
std::string ConferirPedidoHM2(const RecordedRequest& r) {
  if (r.target.substr(r.target.find('?') == std::string::npos ? r.target.size() : r.target.find('?')) != "?sys=TRB")
    return "target " + r.target + " without ?sys=TRB";
  if (r.Header("Content-Type").rfind("application/json", 0) != 0) return "content type " + r.Header("Content-Type");
  return "";
}

// A national access key of Araripina naming the note ANumero (its characters 24 to 36).
std::string ChaveHM2(const std::string& ANumero) {
  return "2601102211222333000181" + std::string("2") + std::string(13 - ANumero.size(), '0') + ANumero +
         "2612" + "000000012" + "3";
}

class HM2NaPrefeitura : public ::testing::Test {
 protected:
  HM2NaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "HM2";
    t.versao = "2.03";
    for (const char* chave :
         {"Recepcionar", "ConsultarNFSeRps", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
          "CancelarNFSe"}) {
      t.homologacao[chave] = cidade.Url(CaminhoHM2(chave));
      t.producao[chave] = cidade.Url(CaminhoHM2(chave));
    }
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  TOrvoNFSeProviderHM2203& Provedor() {
    auto* p = dynamic_cast<TOrvoNFSeProviderHM2203*>(nfse.Provider().get());
    if (!p) throw std::logic_error("the component has no HM2 provider");
    return *p;
  }
  // The operation as the city reads it: POST to its path with "?sys=TRB", a JSON body; the batch of
  // the emission taken out of "xml" with every RPS signature verified.
  void Oferecer(const std::string& chave, std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoPropria op;
    op.caminho = CaminhoHM2(chave);
    op.conferencias = {ConferirPedidoHM2};
    op.contentType = "application/json; charset=utf-8";
    if (chave == "Recepcionar") {
      op.assinada = true;
      op.desempacotar = [](const RecordedRequest& r, std::string& motivo) -> std::string {
        const json j = json::parse(r.body, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("xml") || !j["xml"].is_string()) {
          motivo = "no JSON object with the member xml";
          return "";
        }
        return j["xml"].get<std::string>();
      };
    } else {
      op.desempacotar = ObjetoDoCorpoHM2;
    }
    cidade.OferecerProprio(op, std::move(respostas));
  }
  void Emitir() {
    nfse.NotasFiscais().Clear();
    PreencherNotaHM2(nfse.NotasFiscais().New()->NFSe());
    nfse.Emitir("7", TmodoEnvio::meLoteAssincrono, false);
  }
  TInfCancelamento Cancelamento() {
    TInfCancelamento inf;
    inf.NumeroNFSe = "901";
    inf.MotCancelamento = "Erro \"grave\" de digitacao\\";
    inf.CodCancelamento = "2";
    return inf;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(HM2NaPrefeitura, TheProvidersSettings) {
  const TConfigGeral& g = Provedor().ConfigGeral();
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meLoteAssincrono);
  // The asynchronous batch is its only send: the city has no other reception.
  EXPECT_TRUE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteSincrono);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarUnitario);
  EXPECT_EQ(g.FormatoArqRetorno, TFormatoArq::tfaJson);
  EXPECT_TRUE(Provedor().ConfigAssinar().Rps);
  EXPECT_FALSE(Provedor().ConfigAssinar().LoteRps);
  EXPECT_FALSE(Provedor().ConfigSchemas().Validar);
  EXPECT_EQ(Provedor().ConfigWebServices().VersaoDados, "2.03");
}

// The batch inside {"xml": …}: the city takes out the batch and verifies the RPS signature; the
// service's identifiers read into the response.
TEST_F(HM2NaPrefeitura, TheSignedBatchTravelsInsideJson) {
  Oferecer("Recepcionar", {[](const std::string&) {
             return "{\"dataHoraProcessamento\":\"2026-12-14T10:31:00\",\"idDps\":\"DPS42\","
                    "\"chaveAcesso\":\"https://hm2.test/nota/42\",\"alertas\":[{\"código\":\"A1\","
                    "\"descrição\":\"Aviso\"}]}";
           }});
  Emitir();
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.idNota, "DPS42");
  EXPECT_EQ(r.Link, "https://hm2.test/nota/42");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 31, 0, 0));
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0)->Codigo, "A1");

  const auto pedidos = cidade.Pedidos(CaminhoHM2("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  const auto mensagens = cidade.Mensagens(CaminhoHM2("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">", 0), 0u)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<LoteRps Id=\"Lote_7\" versao=\"2.03\">"), std::string::npos) << mensagens[0];
  // Each RPS signed, the batch not.
  EXPECT_NE(mensagens[0].find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << mensagens[0];
  EXPECT_EQ(mensagens[0].find("</LoteRps><Signature"), std::string::npos) << mensagens[0];
}

// The replies of the service and of a broken one, read by the one reader of every reply.
TEST_F(HM2NaPrefeitura, TheRepliesAsTheReaderReadsThem) {
  struct Caso {
    const char* nome;
    std::string resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"an error list", "{\"erros\":[{\"código\":\"E1\",\"descrição\":\"x\"}]}", {{"E1", "x"}}},
      {"the capitalised list", "{\"Erros\":[{\"código\":\"E2\",\"descrição\":\"y\",\"complemento\":\"z\"}]}",
       {{"E2", "y"}}},
      {"one error object", "{\"erro\":{\"código\":\"E3\"}}", {{"E3", ""}}},
      {"an empty message is no message", "{\"erros\":[{\"código\":\"\",\"descrição\":\"\"}]}", {}},
      // A web page is no reply of the service: told as such (an unreadable reply).
      {"an HTML page", "<html><body>Servico indisponivel</body></html>", {{"X999", ""}}},
      {"a text that only looks like JSON", "{quebrado}",
       {{"X999", ""}}},
  };
  for (const Caso& c : casos) {
    const std::string resposta = c.resposta;
    Oferecer("Recepcionar", {[resposta](const std::string&) { return resposta; }});
    Emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite();
    Mensagens erros = ErrosDaResposta(r);
    // A parse failure's text is the parser's: only its start is ours.
    if (!erros.empty() && erros[0].first == "X999") {
      EXPECT_EQ(erros[0].second.rfind("Resposta do serviço ilegível: ", 0), 0u) << c.nome << ": " << erros[0].second;
      erros[0].second.clear();
    }
    EXPECT_EQ(erros, c.erros) << c.nome;
    EXPECT_EQ(r.Sucesso, c.erros.empty()) << c.nome;
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The NFS-e the service issued comes packed in "nfseXmlGZipB64" (the national NFS-e, as the
// national API packs it), in the send's reply and in the query by RPS alike: its number read, the
// note of its RPS filled and saved; a member that unpacks to nothing is no note, and a failure.
TEST_F(HM2NaPrefeitura, TheNoteTheServiceReturnsIsStoredAndSaved) {
  const std::string nota = std::string("<NFSe xmlns=\"") + kNsNacional +
                           "\" versao=\"1.00\"><infNFSe Id=\"NFS26011021211222333000181000000000001526120000000015\">"
                           "<nNFSe>15</nNFSe><dhProc>2026-12-14T10:31:00-03:00</dhProc><DPS versao=\"1.00\">"
                           "<infDPS Id=\"DPS260110211122233300018100001000000000000042\"><serie>B</serie>"
                           "<nDPS>42</nDPS></infDPS></DPS></infNFSe></NFSe>";
  const std::string comNota = "{\"dataHoraProcessamento\":\"2026-12-14T10:31:00\",\"idDps\":\"DPS42\","
                              "\"chaveAcesso\":\"26011021211222333000181000000000001526120000000015\","
                              "\"nfseXmlGZipB64\":\"" + EmpacotarNacional(nota) + "\"}";
  struct Caso {
    const char* nome;
    const char* operacao;
    std::string resposta;
    Mensagens erros;
    const char* numero;  // the note's number, empty: none stored
  };
  const Caso casos[] = {
      {"the send", "Recepcionar", comNota, {}, "15"},
      {"the query by RPS", "ConsultarNFSeRps", comNota, {}, "15"},
      {"a member that unpacks to nothing", "Recepcionar",
       "{\"idDps\":\"DPS42\",\"nfseXmlGZipB64\":\"" + EmpacotarNacional("") + "\"}",
       {{"X203", "Não foi retornado nenhuma NFSe."}}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string resposta = c.resposta;
    Oferecer(c.operacao, {[resposta](const std::string&) { return resposta; }});
    const TNFSeWebserviceResponse* r = nullptr;
    if (std::string_view(c.operacao) == "Recepcionar") {
      Emitir();
      r = &nfse.WebService().Emite();
    } else {
      nfse.NotasFiscais().Clear();
      PreencherNotaHM2(nfse.NotasFiscais().New()->NFSe());
      nfse.ConsultarNFSePorRps("42", "B", "1");
      r = &nfse.WebService().ConsultaNFSeporRps();
    }
    EXPECT_EQ(ErrosDaResposta(*r), c.erros);
    EXPECT_EQ(r->NumeroNota, c.numero);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
    EXPECT_EQ(n.Numero.empty() ? n.infNFSe.nNFSe : n.Numero, c.numero);
    // The note saved as the service returned it (and nothing saved of a reply without one).
    std::vector<fs::path> notas;
    for (const auto& e : fs::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file() && e.path().filename().string().find("-nfse") != std::string::npos)
        notas.push_back(e.path());
    size_t salvas = 0;
    for (const fs::path& a : notas) {
      salvas += orvo::testing::ReadFileBytes(a).find("<nNFSe>15</nNFSe>") != std::string::npos;
      fs::remove(a);
    }
    EXPECT_EQ(salvas, *c.numero ? 1u : 0u);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// The JSON requests as the city decodes them: every value whole, a quote and a backslash too.
TEST_F(HM2NaPrefeitura, TheJsonRequestsCarryEveryValueWhole) {
  const std::string ok = "{\"dataHoraProcessamento\":\"\"}";
  for (const char* chave : {"ConsultarNFSeRps", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado"})
    Oferecer(chave, {[ok](const std::string&) { return ok; }});
  const std::string cancelada = "{\"chaveAcesso\":\"" + ChaveHM2("901") + "\"}";
  Oferecer("CancelarNFSe", {[cancelada](const std::string&) { return cancelada; }});

  nfse.ConsultarNFSePorRps("42", "B", "1");
  EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps().Sucesso);
  for (TtpConsulta tipo : {TtpConsulta::tcServicoPrestado, TtpConsulta::tcServicoTomado}) {
    TInfConsultaNFSe inf;
    inf.tpConsulta = tipo;
    inf.CodServ = "01.07";
    inf.DataInicial = rtl::EncodeDate(2026, 12, 1);
    inf.DataFinal = rtl::EncodeDate(2026, 12, 31);
    nfse.ConsultarNFSeGenerico(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  }
  TInfCancelamento inf = Cancelamento();
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), Mensagens{});
  EXPECT_TRUE(nfse.WebService().CancelaNFSe().Sucesso);

  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto objetos = [&](const std::string& chave) {
    std::vector<json> r;
    for (const std::string& m : cidade.Mensagens(CaminhoHM2(chave))) r.push_back(json::parse(m));
    return r;
  };
  EXPECT_EQ(objetos("ConsultarNFSeRps"), std::vector<json>{json({{"numeroRPS", "42"}})});
  const json servicos = {{"itemlistaservico", "01.07"}, {"datainicial", "2026-12-01"}, {"datafinal", "2026-12-31"}};
  EXPECT_EQ(objetos("ConsultarNFSeServicoPrestado"), std::vector<json>{servicos});
  EXPECT_EQ(objetos("ConsultarNFSeServicoTomado"), std::vector<json>{servicos});
  EXPECT_EQ(objetos("CancelarNFSe"), std::vector<json>{json({{"numeronotacancelamento", "901"},
                                           {"motivocancelamento", "Erro \"grave\" de digitacao\\"},
                                           {"descricaocancelamento", "2"}})});
}

// The switch for a service that wants the values pasted into the template as they are.
TEST_F(HM2NaPrefeitura, TheTemplateFormWhenTheSwitchAsksForIt) {
  Oferecer("ConsultarNFSeRps", {[](const std::string&) { return std::string("{}"); }});
  Provedor().JsonPorModelo = true;
  nfse.ConsultarNFSePorRps("42", "B", "1");
  const auto m = cidade.Mensagens(CaminhoHM2("ConsultarNFSeRps"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "{\"numeroRPS\": \"42\"}");
}

// A cancellation is confirmed only by a reply naming the note asked for (its access key, or the
// NFS-e it returns); one without a refusal that names no note, or another, confirms nothing.
TEST_F(HM2NaPrefeitura, OnlyAReplyNamingTheNoteAskedForConfirmsTheCancellation) {
  const std::string semChave = "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 901 com a sua "
                               "chave de acesso (chaveAcesso).";
  const struct {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  } casos[] = {
      {"the note's key", "{\"dataHoraProcessamento\":\"2026-12-14T10:00:00-03:00\",\"chaveAcesso\":\"" +
                             ChaveHM2("901") + "\"}",
       {}},
      {"no note named", "{\"dataHoraProcessamento\":\"2026-12-14T10:00:00-03:00\"}", {{"X204", semChave}}},
      {"an empty object", "{}", {{"X204", semChave}}},
      {"a key that is no key", "{\"chaveAcesso\":\"901\"}", {{"X204", semChave}}},
      {"another note's key", "{\"chaveAcesso\":\"" + ChaveHM2("777") + "\"}",
       {{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e 901 com a sua chave de "
                 "acesso: a resposta é da NFS-e 0000000000777."}}},
      {"a page of the server", "<html><body>503</body></html>",
       {{"X999", "Resposta do serviço ilegível: o serviço respondeu uma página HTML em vez da resposta do provedor (HTTP 200, "
                 "Content-Type: application/json; charset=utf-8): \"503\""}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string corpo = c.corpo;
    Oferecer("CancelarNFSe", {[corpo](const std::string&) { return corpo; }});
    TInfCancelamento inf = Cancelamento();
    nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe();
    EXPECT_EQ(ErrosDaResposta(r), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.SucessoCanc, c.erros.empty());
  }
}

// The first missing value is reported and nothing reaches the city.
TEST_F(HM2NaPrefeitura, IncompleteRequestsSendNothing) {
  nfse.ConsultarNFSePorRps("", "B", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()),
            (Mensagens{{"X102", "Número do RPS/DPS não informado."}}));

  TInfConsultaNFSe consulta;
  consulta.tpConsulta = TtpConsulta::tcServicoPrestado;
  nfse.ConsultarNFSeGenerico(consulta);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"X123", "Código do Serviço não informado."}}));

  struct Caso {
    std::function<void(TInfCancelamento&)> ajustar;
    Mensagens erros;
  };
  const Caso casos[] = {
      {[](TInfCancelamento& i) { i.NumeroNFSe.clear(); }, {{"X108", "Número da NFSe não informado."}}},
      {[](TInfCancelamento& i) {
         i.MotCancelamento.clear();
         i.CodCancelamento.clear();
       },
       {{"X110", "Motivo do Cancelamento não informado."}}},
      {[](TInfCancelamento& i) { i.CodCancelamento.clear(); }, {{"X109", "Código de Cancelamento não informado."}}},
  };
  for (const Caso& c : casos) {
    TInfCancelamento inf = Cancelamento();
    c.ajustar(inf);
    nfse.CancelarNFSe(inf);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), c.erros);
  }
  EXPECT_TRUE(cidade.NadaRecebido());
}

// ---- The city of the local homologation service --------------------------------------------------

// The component against the HM2 city the local homologation service runs, its records in a folder:
// the RPS issued with its national NFS-e, the same RPS refused with the city's code, an RPS without
// the national tax code and one beyond the model refused without a number spent; the city restarted
// on its folder answers the query of the note issued before and numbers the next one after it.
TEST(HM2NaCidadeDaHomologacao, IssuesOnceRefusesWhatTheModelRefusesAndKeepsItAcrossRestarts) {
  orvo::testing::TempDir registros;
  orvo::testing::TempDir pasta;
  const auto emitir = [&](CidadeHM2DeTeste& cidade, const std::string& rps, const std::function<void(TNFSe&)>& ajuste) {
    TOrvoNFSeX nfse;
    PrepararComponenteDaCidade(nfse, pasta.path(), cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaHM2(n);
    n.IdentificacaoRps.Numero = rps;
    ajuste(n);
    nfse.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    const TNFSe& emitida = nfse.NotasFiscais().Items(0)->NFSe();
    return std::make_pair(ErrosDaResposta(nfse.WebService().Emite()),
                          emitida.Numero.empty() ? emitida.infNFSe.nNFSe : emitida.Numero);
  };
  const auto nada = [](TNFSe&) {};
  {
    CidadeHM2DeTeste cidade(registros.path());
    EXPECT_EQ(emitir(cidade, "701", nada), std::make_pair(Mensagens{}, std::string("1")));
    const auto repetido = emitir(cidade, "701", nada);
    ASSERT_EQ(repetido.first.size(), 1u);
    EXPECT_EQ(repetido.first[0].first, CidadeHM2DeTeste::kRpsJaInformado);
    EXPECT_EQ(repetido.second, "");
    const struct {
      const char* caso;
      std::function<void(TNFSe&)> ajuste;
    } recusados[] = {
        {"no national tax code", [](TNFSe& n) { n.Servico.CodigoTributacaoNacional.clear(); }},
        {"a description beyond the model", [](TNFSe& n) { n.Servico.Discriminacao = std::string(2001, 'x'); }},
    };
    for (const auto& r : recusados) {
      const auto recusa = emitir(cidade, "702", r.ajuste);
      ASSERT_EQ(recusa.first.size(), 1u) << r.caso;
      EXPECT_EQ(recusa.first[0].first, CidadeHM2DeTeste::kForaDoEsquema) << r.caso << ": " << recusa.first[0].second;
    }
  }
  CidadeHM2DeTeste cidade(registros.path());
  TOrvoNFSeX nfse;
  PrepararComponenteDaCidade(nfse, pasta.path(), cidade.Tabela(), dfe::TOrvoTipoAmbiente::taHomologacao);
  nfse.ConsultarNFSePorRps("701", "B", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps().NumeroNota, "1");
  EXPECT_EQ(emitir(cidade, "702", nada), std::make_pair(Mensagens{}, std::string("2")));
}

}  // namespace hm2
}  // namespace
}  // namespace orvo::nfse::teste
