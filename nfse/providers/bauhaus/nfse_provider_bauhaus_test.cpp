// The Bauhaus provider against a Bauhaus city on the loopback service (plain TLS, no client
// certificate), the component reading the municipality table that names it: the send, the
// queries, the cancellation and the substitution as the city reads them, what the city refuses,
// the request checks that send nothing, and the replies a broken service gives.
#include "nfse/providers/bauhaus/nfse_provider_bauhaus.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/util_xmlhtml.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/bauhaus/nfse_bauhaus_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace bauhaus {

using Cidade = CidadeBauhausDeTeste;
using json = nlohmann::ordered_json;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

class BauhausNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(const std::function<void(TabelaMunicipal&)>& ATabela = {}, const std::string& chave = Cidade::kChaveAutorizacao) {
    TabelaMunicipal t = cidade.Tabela();
    if (ATabela) ATabela(t);
    PrepararComponenteMunicipal(nfse, pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                                std::stoi(Cidade::kCodigoMunicipio), "98.765-4", dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = chave;
  }
  TNFSe& NovaNota(const std::string& rps) {
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    PreencherNotaBauhaus(n, rps);
    return n;
  }
  const TNFSeEmiteResponse& Emitir(const std::string& rps, const std::function<void(TNFSe&)>& ajustar = {}) {
    nfse.NotasFiscais().Clear();
    TNFSe& n = NovaNota(rps);
    if (ajustar) ajustar(n);
    nfse.Emitir("1", TmodoEnvio::meAutomatico, false);
    return nfse.WebService().Emite();
  }
  // Every file under the folder whose name ends with the text.
  std::vector<std::filesystem::path> Arquivos(const std::string& fim) {
    std::vector<std::filesystem::path> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.path()))
      if (e.is_regular_file() && e.path().filename().string().ends_with(fim)) r.push_back(e.path());
    return r;
  }
  TInfCancelamento Cancelamento(const std::string& numero, const std::string& motivo, const std::string& substituta = "") {
    TInfCancelamento inf;
    inf.NumeroNFSe = numero;
    inf.MotCancelamento = motivo;
    inf.CodCancelamento = "1";
    inf.NumeroNFSeSubst = substituta;
    return inf;
  }

  orvo::testing::TempDir pasta;
  Cidade cidade;
  TOrvoNFSeX nfse;
};

TEST_F(BauhausNaPrefeitura, TheProvidersSettings) {
  Preparar();
  auto* p = dynamic_cast<TOrvoNFSeProviderBauhaus*>(nfse.Provider().get());
  ASSERT_NE(p, nullptr);
  const TConfigGeral& g = p->ConfigGeral();
  ConferirConfiguracaoJsonRest(g);
  EXPECT_EQ(g.ModoEnvio, TmodoEnvio::meUnitario);
  EXPECT_TRUE(g.Autenticacao.RequerChaveAutorizacao);
  const TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  EXPECT_TRUE(s.EnviarUnitario && s.ConsultarRps && s.ConsultarNfse && s.CancelarNfse && s.SubstituirNfse);
  EXPECT_FALSE(s.EnviarLoteAssincrono || s.EnviarLoteSincrono || s.GerarToken);
  EXPECT_FALSE(p->ConfigSchemas().Validar);
  EXPECT_EQ(p->ConfigMsgDados().GerarNFSe.xmlns, "");
}

// RPS 31 of series "2" without items, its observations holding a quote and a backslash, the
// taker's postal code with its hyphen: the city reads series 2, no services, the observations
// whole, the postal code's digits, the key in "Authorization", and issues 701.
TEST_F(BauhausNaPrefeitura, ASendAsTheCityReadsIt) {
  Preparar();
  const auto& r = Emitir("31", [](TNFSe& n) {
    n.IdentificacaoRps.Serie = "2";
    n.Tomador.Endereco.CEP = "68550-000";
    n.Servico.ItemServico.Clear();
    n.OutrasInformacoes = "Obra \"Norte\" \\ bloco 2";
  });
  EXPECT_EQ(cidade.Recusas(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "701");
  const auto pedidos = cidade.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].method, "POST");
  EXPECT_EQ(pedidos[0].target, Cidade::kCaminhoNfse);
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(pedidos[0], "Authorization"), std::optional<std::string>(Cidade::kChaveAutorizacao));
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(pedidos[0].client_certificate_subject, "");
  const auto emitidas = cidade.Emitidas();
  ASSERT_EQ(emitidas.size(), 1u);
  const json& d = emitidas[0].dados;
  EXPECT_EQ(d["Rps"]["Serie"], 2);
  EXPECT_EQ(d["Tomador"]["Endereco"]["Cep"], 68550000);
  EXPECT_EQ(d["Servicos"], json::array());
  EXPECT_EQ(d["Observacoes"], "Obra \"Norte\" \\ bloco 2");
  EXPECT_EQ(d["Valores"]["ValorOutrasDeducoes"], 0);
  EXPECT_EQ(d["Valores"]["ValorTotalNota"], d["Valores"]["ValorLiquidoNota"]);
  // The RPS is saved as JSON.
  EXPECT_EQ(Arquivos("-rps.json").size(), 1u);
}

// Bauhaus takes the RPS's number and series, the municipalities and the activity code as JSON
// integers: a text that is no number stops the send naming the member, and nothing goes (it was
// sent as 0, a series "B" as series 0).
TEST_F(BauhausNaPrefeitura, AMemberThatIsNoNumberStopsTheSend) {
  const struct {
    const char* membro;
    std::function<void(TNFSe&)> ajustar;
  } casos[] = {{"Rps.Numero", [](TNFSe& n) { n.IdentificacaoRps.Numero = "31a"; }},
               {"Rps.Serie", [](TNFSe& n) { n.IdentificacaoRps.Serie = "B"; }},
               {"MunicipioPrestacao", [](TNFSe& n) { n.Servico.CodigoMunicipio = "15x6138"; }},
               {"Tomador.Endereco.Municipio", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "Redencao"; }}};
  Preparar();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.membro);
    std::string erro;
    try {
      const auto& r = Emitir("31", c.ajustar);
      EXPECT_FALSE(r.Sucesso);
      for (const auto& [codigo, mensagem] : ErrosDaResposta(r)) erro += codigo + " " + mensagem + "\n";
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_NE(erro.find(std::string("O campo ") + c.membro + " deve ser um número"), std::string::npos) << erro;
    EXPECT_EQ(cidade.Pedidos().size(), 0u);
  }
}

// What the city refuses is reported as the failure it is: another key, an RPS already issued; a
// test-environment answer is no note.
TEST_F(BauhausNaPrefeitura, TheCitysRefusalsAreFailures) {
  Preparar({}, "outra-chave");
  const auto& r1 = Emitir("31");
  EXPECT_FALSE(r1.Sucesso);
  EXPECT_EQ(ErrosDaResposta(r1), (Mensagens{{"401", "Chave de autorização inválida."}}));

  Preparar();
  ASSERT_TRUE(Emitir("31").Sucesso);
  const auto& r2 = Emitir("31");
  EXPECT_FALSE(r2.Sucesso);
  EXPECT_EQ(ErrosDaResposta(r2), (Mensagens{{"042", "RPS 31 já convertido em NFS-e."}}));
  EXPECT_EQ(r2.Erros.Items(0)->Correcao, "\r\rRps.Numero");
  EXPECT_EQ(cidade.Emitidas().size(), 1u);

  cidade.AmbienteDeTeste(true);
  const auto& r3 = Emitir("32");
  EXPECT_FALSE(r3.Sucesso);
  EXPECT_EQ(r3.NumeroNota, "");
  EXPECT_EQ(r3.DescSituacao, "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.");
  ASSERT_EQ(r3.Erros.Count(), 1);
  EXPECT_EQ(r3.Erros.Items(0)->Codigo, "X999");
  EXPECT_EQ(r3.Erros.Items(0)->Descricao, "NFS-e validada. AMBIENTE DE TESTE: nenhuma nota emitida.");
  EXPECT_EQ(r3.Erros.Items(0)->Correcao,
            "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
}

// A cancellation reply without a refusal confirms only the note asked for, with its date.
TEST_F(BauhausNaPrefeitura, OnlyTheNoteAskedForWithItsDateConfirmsTheCancellation) {
  Preparar();
  auto& p = dynamic_cast<TOrvoNFSeProviderBauhaus&>(*nfse.Provider());
  const Mensagens naoConfirmada{{"X204", "Confirmação do Cancelamento não encontrada. A resposta não traz a NFS-e "
                                         "701 com a sua data de cancelamento (DadosNfse.DataCancelamento)."}};
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
  } casos[] = {
      {"the note asked for", R"({"DadosNfse":{"Numero":"701","DataCancelamento":"2026-12-15"}})", {}},
      {"an empty object", "{}", naoConfirmada},
      {"another note", R"({"DadosNfse":{"Numero":"702","DataCancelamento":"2026-12-15"}})", naoConfirmada},
      {"the note asked for, without a date", R"({"DadosNfse":{"Numero":"701"}})", naoConfirmada},
  };
  for (const auto& c : casos) {
    TNFSeCancelaNFSeResponse r;
    r.InfCancelamento.NumeroNFSe = "701";
    r.ArquivoRetorno = c.resposta;
    p.LerRespostaCancelaNFSe(r);
    EXPECT_EQ(ErrosDaResposta(r), c.erros) << c.caso;
    EXPECT_EQ(r.SucessoCanc, c.erros.empty()) << c.caso;
  }
}

// The city itself refuses a body that is not JSON (sent here by hand: the provider never writes one).
TEST_F(BauhausNaPrefeitura, TheCityRefusesABodyThatIsNotJson) {
  CURL* c = curl_easy_init();
  ASSERT_NE(c, nullptr);
  curl_slist* cab = curl_slist_append(nullptr, "Content-Type: application/json");
  cab = curl_slist_append(cab, (std::string("Authorization: ") + Cidade::kChaveAutorizacao).c_str());
  const std::string url = cidade.Url(Cidade::kCaminhoNfse);
  std::string resposta;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, "{\"DadosNota\":{");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* u) {
    static_cast<std::string*>(u)->append(p, s * n);
    return s * n;
  });
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &resposta);
  ASSERT_EQ(curl_easy_perform(c), CURLE_OK);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(cab);
  curl_easy_cleanup(c);
  EXPECT_EQ(status, 400);
  EXPECT_EQ(json::parse(resposta)["Message"]["Code"], "NFSE0400");
  EXPECT_TRUE(cidade.Emitidas().empty());
}

// The query by RPS is a GET with the number in the query and no body, read back with the link,
// the situation and the compressed document saved as its own XML file; the next send goes to the
// address without that query.
TEST_F(BauhausNaPrefeitura, QueryByRpsThenASendWithoutTheStalePath) {
  Preparar();
  ASSERT_TRUE(Emitir("31").Sucesso);
  nfse.ConsultarNFSePorRps("31", "1", "1");
  const auto& c = nfse.WebService().ConsultaNFSeporRps();
  EXPECT_EQ(ErrosDaResposta(c), Mensagens{});
  EXPECT_TRUE(c.Sucesso);
  EXPECT_EQ(c.NumeroNota, "701");
  EXPECT_EQ(c.SerieNota, "1");
  EXPECT_EQ(c.NumeroLote, "31");
  EXPECT_EQ(c.Protocolo, "BH701");
  EXPECT_EQ(c.Link, "https://bauhaus.test/nfse?n=701&c=BH701");
  EXPECT_EQ(c.Situacao, "1");
  EXPECT_EQ(c.DescSituacao, "Normal");
  auto pedidos = cidade.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].method, "GET");
  EXPECT_EQ(pedidos[1].target, std::string(Cidade::kCaminhoNfse) + "?NumeroRps=31");
  EXPECT_EQ(pedidos[1].body, "");
  EXPECT_EQ(pedidos[1].Header("Authorization"), Cidade::kChaveAutorizacao);

  // Beside the note's own file, under its name (issuer, municipality, number).
  const auto xml = Arquivos("-701-nfse.xml");
  ASSERT_EQ(xml.size(), 1u);
  EXPECT_EQ(foundation::TirarPrologoXml(orvo::testing::ReadFileBytes(xml[0])),
            "<ComplNfse xmlns=\"http://www.bauhaus.test/nfse\"><Nfse><Numero>701</Numero>"
            "<CodigoVerificacao>BH701</CodigoVerificacao></Nfse></ComplNfse>");
  // The JSON reply is the note's NFS-e, saved under the JSON extension.
  const auto nota = Arquivos("-701-nfse.json");
  ASSERT_EQ(nota.size(), 1u);
  EXPECT_EQ(json::parse(orvo::testing::ReadFileBytes(nota[0]))["DadosNfse"]["NumeroNfse"], "701");
  // The note of RPS 31 holds the reply.
  ASSERT_NE(nfse.NotasFiscais().FindByRps("31"), nullptr);
  EXPECT_NE(nfse.NotasFiscais().FindByRps("31")->XmlNfse().find("\"NumeroNfse\":\"701\""), std::string::npos);

  ASSERT_TRUE(Emitir("32").Sucesso);
  pedidos = cidade.Pedidos();
  EXPECT_EQ(pedidos.back().method, "POST");
  EXPECT_EQ(pedidos.back().target, Cidade::kCaminhoNfse);
}

// The number of a query by NFS-e number is percent-encoded: "1&x=2" reaches the city as one value.
TEST_F(BauhausNaPrefeitura, QueryByNumberEncodesTheValue) {
  Preparar();
  nfse.ConsultarNFSePorNumero("1&x=2");
  const auto& c = nfse.WebService().ConsultaNFSe();
  ASSERT_EQ(cidade.Pedidos().size(), 1u);
  EXPECT_EQ(cidade.Pedidos()[0].target, std::string(Cidade::kCaminhoNfse) + "?NumeroNfse=1%26x%3D2");
  EXPECT_FALSE(c.Sucesso);
  EXPECT_EQ(ErrosDaResposta(c), (Mensagens{{"404", "NFS-e não encontrada: 1&x=2"}}));

  ASSERT_TRUE(Emitir("31").Sucesso);
  nfse.ConsultarNFSePorNumero("701");
  EXPECT_TRUE(nfse.WebService().ConsultaNFSe().Sucesso);
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().NumeroNota, "701");
  // A query asking for the PDF reads nothing of the reply.
  TInfConsultaNFSe pdf;
  pdf.NumeroIniNFSe = "701";
  pdf.tpRetorno = TtpRetorno::trPDF;
  nfse.ConsultarNFSeGenerico(pdf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()), Mensagens{});
  EXPECT_EQ(nfse.WebService().ConsultaNFSe().NumeroNota, "");
}

// Cancellation and substitution as the city reads them; a second cancellation is refused.
TEST_F(BauhausNaPrefeitura, CancellationAndSubstitution) {
  Preparar();
  for (const char* rps : {"31", "32", "33"}) ASSERT_TRUE(Emitir(rps).Sucesso);
  TInfCancelamento inf = Cancelamento("701", "Erro de digitação");
  nfse.CancelarNFSe(inf);
  const auto& c = nfse.WebService().CancelaNFSe();
  EXPECT_EQ(ErrosDaResposta(c), Mensagens{});
  EXPECT_TRUE(c.Sucesso);
  EXPECT_EQ(c.NumeroNota, "701");
  EXPECT_EQ(c.DataCanc, rtl::EncodeDate(2026, 12, 15));
  const auto corpo = json::parse(rtl::Cp1252ToUtf8(cidade.Pedidos().back().body));
  EXPECT_EQ(corpo, (json{{"DadosNota", {{"Numero", 701}, {"Cancelamento", {{"Motivo", "Erro de digitacao"}}},
                                        {"Prestador", {{"InscricaoMunicipal", 987654}}}}}}));
  inf = Cancelamento("701", "De novo");
  nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().CancelaNFSe()), (Mensagens{{"043", "NFS-e 701 já cancelada."}}));

  nfse.NotasFiscais().Clear();
  NovaNota("34");
  inf = Cancelamento("702", "Substituída", "703");
  nfse.SubstituirNFSe(inf);
  const auto& s = nfse.WebService().SubstituiNFSe();
  EXPECT_EQ(ErrosDaResposta(s), Mensagens{});
  EXPECT_EQ(s.NumeroNota, "702");
  const auto sub = json::parse(rtl::Cp1252ToUtf8(cidade.Pedidos().back().body));
  EXPECT_EQ(sub["DadosNota"]["Substituta"], 703);
  EXPECT_EQ(cidade.Pedidos().back().target, Cidade::kCaminhoSubstituir);
  EXPECT_EQ(cidade.Emitidas()[1].substituta, "703");
}

// Requests missing what they need are refused before anything is sent; only the first failing
// check is reported.
TEST_F(BauhausNaPrefeitura, RequestChecksSendNothing) {
  Preparar();
  const struct {
    const char* caso;
    std::function<const TNFSeWebserviceResponse&()> chamar;
    Mensagens esperado;
  } casos[] = {
      {"query by RPS without the number",
       [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarNFSePorRps("", "1", "1");
         return nfse.WebService().ConsultaNFSeporRps();
       },
       {{"X102", "Número do RPS/DPS não informado."}}},
      {"query by number without the number",
       [&]() -> const TNFSeWebserviceResponse& {
         nfse.ConsultarNFSePorNumero("");
         return nfse.WebService().ConsultaNFSe();
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"cancellation without number nor reason",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf = Cancelamento("", "");
         nfse.CancelarNFSe(inf);
         return nfse.WebService().CancelaNFSe();
       },
       {{"X108", "Número da NFSe não informado."}}},
      {"cancellation without the reason",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf = Cancelamento("701", "");
         nfse.CancelarNFSe(inf);
         return nfse.WebService().CancelaNFSe();
       },
       {{"X110", "Motivo do Cancelamento não informado."}}},
      {"substitution without the substituting number",
       [&]() -> const TNFSeWebserviceResponse& {
         nfse.NotasFiscais().Clear();
         NovaNota("40");
         TInfCancelamento inf = Cancelamento("701", "Substituída");
         nfse.SubstituirNFSe(inf);
         return nfse.WebService().SubstituiNFSe();
       },
       {{"X135", "Número da NFSe Substituta não informado."}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TNFSeWebserviceResponse& r = c.chamar();
    EXPECT_EQ(ErrosDaResposta(r), c.esperado);
    EXPECT_FALSE(r.Sucesso);
  }
  EXPECT_TRUE(cidade.Pedidos().empty());
}

// The file name of the unpacked NFS-e comes from the reply: it stays a plain name in the NFS-e
// folder, whatever the numbers hold.
TEST_F(BauhausNaPrefeitura, TheUnpackedNfseKeepsToItsFolder) {
  constexpr const char* kCaminho = "/bauhaus/hostil";
  Preparar([&](TabelaMunicipal& t) {
    t.homologacao.clear();
    t.homologacao["Recepcionar"] = cidade.Url(kCaminho);
  });
  const std::string documento = "<ComplNfse><Nfse><Numero>1</Numero></Nfse></ComplNfse>";
  cidade.Prefeitura().ResponderCru(
      kCaminho, orvo::testing::RespostaCrua(
                    "application/json",
                    json{{"DadosNfse", {{"NumeroNfse", "../../fora"}, {"Rps", {{"Numero", ""}, {"Serie", "/x"}}},
                                        {"XmlCompactado", orvo::testing::Base64(orvo::testing::Gzip(documento))}}}}
                        .dump()));
  nfse.ConsultarNFSePorRps("31", "1", "1");
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSeporRps()), Mensagens{});
  const auto salvos = Arquivos(".xml");
  ASSERT_EQ(salvos.size(), 1u);
  EXPECT_EQ(salvos[0].filename(), "11222333000181-1506138-fora-nfse.xml");
  EXPECT_EQ(salvos[0].parent_path(), pasta.path() / "notas");
}

// Replies of a broken service, each served at the city's address in place of the city.
TEST_F(BauhausNaPrefeitura, RepliesOfABrokenService) {
  constexpr const char* kCaminho = "/bauhaus/quebrado";
  Preparar([&](TabelaMunicipal& t) {
    t.homologacao.clear();
    t.homologacao["Recepcionar"] = cidade.Url(kCaminho);
  });
  const auto mensagem = [](const std::string& code, const json& detalhes) {
    return json{{"Message",
                 {{"Code", code}, {"Message", "Falhou"}, {"MessageDev", "dev"}, {"Detail", "d"}, {"DetailDev", "dd"},
                  {"DetailError", detalhes}}}}
        .dump();
  };
  const std::string semComplNfse =
      json{{"DadosNfse", {{"NumeroNfse", "9"}, {"Rps", {{"Numero", ""}, {"Serie", "1"}}},
                          {"XmlCompactado", orvo::testing::Base64(orvo::testing::Gzip("<Outro>x</Outro>"))}}}}
          .dump();
  const struct {
    const char* caso;
    std::string corpo;
    bool consulta;
    std::vector<std::tuple<std::string, std::string, std::string>> esperado;  // code, text, correction
  } casos[] = {
      {"a Code with its characters 6 to 8, DetailError last first", mensagem("NFSE0042", json::array({"p", "q"})), false,
       {{"042", "Falhou\rdev", "d\rdd\rq\rp"}}},
      {"a Code shorter than 6 characters", mensagem("ERR", json::array()), false, {{"", "Falhou\rdev", "d\rdd"}}},
      {"a compressed document without the NFS-e", semComplNfse, true,
       {{"X203", "Não foi retornado nenhuma NFSe.", ""}}},
      {"an empty compressed document",
       json{{"DadosNfse", {{"NumeroNfse", "9"}, {"XmlCompactado", orvo::testing::Base64(orvo::testing::Gzip(""))}}}}.dump(),
       true, {{"X203", "Não foi retornado nenhuma NFSe.", ""}}},
      {"a reply that is not JSON", "Service Unavailable", false, {}},
      {"a compressed document past the size limit", 
       json{{"DadosNfse", {{"NumeroNfse", "9"}, {"XmlCompactado", orvo::testing::Base64(orvo::testing::Gzip(
                                                   "<ComplNfse>" + std::string(17u << 20, ' ') + "</ComplNfse>"))}}}}
           .dump(),
       true, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cidade.Prefeitura().ResponderCru(kCaminho, orvo::testing::RespostaCrua("application/json", c.corpo));
    const TNFSeWebserviceResponse* r = nullptr;
    if (c.consulta) {
      nfse.ConsultarNFSePorRps("31", "1", "1");
      r = &nfse.WebService().ConsultaNFSeporRps();
    } else {
      r = &Emitir("31");
    }
    EXPECT_FALSE(r->Sucesso);
    if (c.esperado.empty()) {
      ASSERT_EQ(r->Erros.Count(), 1);
      EXPECT_EQ(r->Erros.Items(0)->Codigo, "X999");
      EXPECT_EQ(r->Erros.Items(0)->Descricao.rfind("Resposta do serviço ilegível: ", 0), 0u) << r->Erros.Items(0)->Descricao;
      EXPECT_GT(r->Erros.Items(0)->Descricao.size(), std::string("Resposta do serviço ilegível: ").size());
      continue;
    }
    std::vector<std::tuple<std::string, std::string, std::string>> erros;
    for (const TNFSeEventoCollectionItem* e : r->Erros) erros.emplace_back(e->Codigo, e->Descricao, e->Correcao);
    EXPECT_EQ(erros, c.esperado);
  }
}

}  // namespace bauhaus
}  // namespace
}  // namespace orvo::nfse::teste
