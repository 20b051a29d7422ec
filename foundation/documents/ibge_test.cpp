#include "foundation/documents/ibge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::foundation {
namespace {

namespace fs = std::filesystem;
using testing::CannedResponse;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;

std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
  std::string text = testing::ReadFileBytes(file);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream fs(line);
    for (std::string f; std::getline(fs, f, ',');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

// The IBGE locality service on loopback HTTPS, answering from the shared IBGE tables in
// the service's own JSON layout.
class IbgeStandIn {
 public:
  IbgeStandIn() {
    const fs::path dir = testing::SharedDataDir() / "ibge";
    const std::map<std::string, std::string> regions = {
        {"Norte", "N"}, {"Nordeste", "NE"}, {"Sudeste", "SE"}, {"Sul", "S"}, {"Centro-Oeste", "CO"}};
    nlohmann::json states = nlohmann::json::array();
    std::map<int, nlohmann::json> stateRef;
    for (const auto& r : ReadCsv(dir / "estados.csv")) {
      int id = std::stoi(r[0]);
      states.push_back({{"id", id}, {"sigla", r[1]}, {"nome", r[2]},
                        {"regiao", {{"id", 1}, {"sigla", regions.at(r[5])}, {"nome", r[5]}}}});
      stateRef[id] = {{"id", id}, {"sigla", r[1]}, {"nome", r[2]}};
    }
    nlohmann::json all = nlohmann::json::array();
    std::map<int, nlohmann::json> byState;
    for (const auto& r : ReadCsv(dir / "municipios.csv")) {
      int uf = std::stoi(r[5]);
      nlohmann::json m = {{"id", std::stoi(r[0])}, {"nome", r[1]}};
      // Newer municipalities come without the older regions, only with the newer ones.
      if (r[0] == "5101837")
        m["microrregiao"] = nullptr, m["regiao-imediata"] = {{"regiao-intermediaria", {{"UF", stateRef[uf]}}}};
      else
        m["microrregiao"] = {{"mesorregiao", {{"UF", stateRef[uf]}}}};
      all.push_back(m);
      byState[uf].push_back(m);
    }
    server.Route("/api/v1/localidades/estados/", Json(states));
    server.Route("/api/v1/localidades/municipios", Json(all));
    for (auto& [uf, list] : byState) {
      char path[64];
      std::snprintf(path, sizeof path, "/api/v1/localidades/estados/%02d/municipios", uf);
      server.Route(path, Json(list));
    }
  }

  static CannedResponse Json(const nlohmann::json& j) {
    CannedResponse r = CannedResponse::Text(j.dump(), "application/json; charset=utf-8");
    r.gzip = true;
    return r;
  }

  void Prepare(TOrvoIBGE& ibge, const fs::path& cache) {
    std::string url = server.Url(LoopbackPort::Https, "/");
    ibge.URLBase = url.substr(0, url.size() - 1);
    ibge.HTTPSend().TLS.ca_file = (testing::TestPkiDir() / "ca.pem").string();
    ibge.SetCacheArquivo(cache.string());
  }

  LoopbackHttpServer server;
};

IbgeStandIn& StandIn() {
  static IbgeStandIn standIn;
  return standIn;
}

TEST(TOrvoIBGE, DownloadsOnDemandAndAnswersFromTheCache) {
  auto& s = StandIn();
  testing::TempDir dir;
  {
    TOrvoIBGE ibge;
    s.Prepare(ibge, dir / "OrvoIBGE.txt");
    s.server.ClearRequests();
    ASSERT_EQ(ibge.BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(ibge.Cidades()[0]->Municipio, "São Paulo");
    EXPECT_EQ(ibge.Cidades()[0]->UF, "SP");
    auto requests = s.server.Requests();
    ASSERT_EQ(requests.size(), 2u);  // the states, then the municipalities of SP
    EXPECT_EQ(requests[1].target, "/api/v1/localidades/estados/35/municipios");
    ASSERT_EQ(ibge.BuscarPorNome("x", "", false), 0);  // loads every state's municipalities
    EXPECT_EQ(ibge.ListaCidades().Count(), 5571);
    // The newer municipality without the older regions still gets its state.
    ASSERT_EQ(ibge.BuscarPorCodigo(5101837), 1);
    EXPECT_EQ(ibge.Cidades()[0]->UF, "MT");
  }
  std::string cache = testing::ReadFileBytes(dir / "OrvoIBGE.txt");
  EXPECT_NE(cache.find("35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3500105|Adamantina|35|SP|0|0\r\n"), std::string::npos);

  // A new component with the full cache answers without any request.
  s.server.ClearRequests();
  TOrvoIBGE ibge;
  s.Prepare(ibge, dir / "OrvoIBGE.txt");
  int events = 0;
  ibge.OnBuscaEfetuada = [&](TOrvoIBGE&) { ++events; };
  for (int code : {1100015, 3550308, 5300108, 4314902}) EXPECT_EQ(ibge.BuscarPorCodigo(code), 1) << code;
  EXPECT_EQ(ibge.BuscarPorUF(" sp "), 645);
  int bomJesus = 0;  // every name that begins so
  for (const auto& r : ReadCsv(testing::SharedDataDir() / "ibge" / "municipios.csv")) bomJesus += r[1].rfind("Bom Jesus", 0) == 0;
  EXPECT_EQ(ibge.BuscarPorNome("Bom Jesus"), bomJesus);
  for (auto* c : ibge.Cidades()) EXPECT_EQ(c->Municipio.rfind("Bom Jesus", 0), 0u) << c->Municipio;
  EXPECT_EQ(events, 6);
  EXPECT_TRUE(s.server.Requests().empty());
}

TEST(TOrvoIBGE, SearchByNameWithAndWithoutCaseAndAccents) {
  auto& s = StandIn();
  testing::TempDir dir;
  TOrvoIBGE ibge;
  s.Prepare(ibge, dir / "c.txt");
  EXPECT_EQ(ibge.BuscarPorNome("sao paulo"), 0);
  EXPECT_EQ(ibge.BuscarPorNome("Abadia"), 2);  // Abadia de Goiás, Abadia dos Dourados
  EXPECT_EQ(ibge.BuscarPorNome("Bom Jesus", "", true), 1);
  EXPECT_EQ(ibge.BuscarPorNome("Bom Jesus", "RS", true), 1);
  EXPECT_EQ(ibge.Cidades()[0]->UF, "RS");
  EXPECT_EQ(ibge.BuscarPorNome("Xyzw"), 0);

  ibge.SetIgnorarCaixaEAcentos(true);
  ASSERT_EQ(ibge.BuscarPorNome("sao paulo", "SP", true), 1);
  EXPECT_EQ(ibge.Cidades()[0]->CodMunicipio, 3550308);
  EXPECT_EQ(ibge.Cidades()[0]->MunicipioIdx, "sao paulo");
  EXPECT_EQ(ibge.BuscarPorNome("abadia"), 3);  // Abadiânia too

  struct {
    const char* nome;
    const char* uf;
    const char* erro;
  } erros[] = {
      {"  ", "", "Nome do Município deve ser informado"},
      {"Campinas", "XX", "UF XX não encontrada"},
  };
  for (const auto& e : erros) {
    try {
      ibge.BuscarPorNome(e.nome, e.uf);
      ADD_FAILURE() << e.erro;
    } catch (const EOrvoIBGEException& ex) {
      EXPECT_STREQ(ex.what(), e.erro);
    }
  }
}

TEST(TOrvoIBGE, CodeErrors) {
  auto& s = StandIn();
  testing::TempDir dir;
  TOrvoIBGE ibge;
  s.Prepare(ibge, dir / "c.txt");
  s.server.ClearRequests();
  try {
    ibge.BuscarPorCodigo(0);
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "Código do Município deve ser informado");
  }
  EXPECT_TRUE(s.server.Requests().empty());
  try {
    ibge.BuscarPorCodigo(9912345);
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "Código da UF: 99 inválido");
  }
  try {
    ibge.ObterCidades(std::string("ZZ"));
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "UF: ZZ inválida");
  }
}

TEST(TOrvoIBGE, CacheLines) {
  TOrvoIBGEUF uf;
  uf.SetAsString("35|SP|São Paulo|SE|Sudeste|248219,485|46649132");
  EXPECT_DOUBLE_EQ(uf.Area.value(), 248219.485);
  EXPECT_EQ(uf.AsString(), "35|SP|São Paulo|SE|Sudeste|248219.485|46649132");
  try {
    uf.SetAsString("35|SP|São Paulo|SE|Sudeste|1");
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "Linha de UF inválida: 35|SP|São Paulo|SE|Sudeste|1");
  }
  TOrvoIBGECidade cidade;
  EXPECT_THROW(cidade.SetAsString("1|2|3"), EOrvoIBGEException);
  EXPECT_ANY_THROW(cidade.SetAsString("x|Nome|35|SP|0|0"));

  // Lines that cannot be read are skipped when the cache loads.
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "c.txt",
                          "35|SP|S\xE3o Paulo|SE|Sudeste|0\r\n"          // a state line with 6 fields
                          "33|RJ|Rio de Janeiro|SE|Sudeste|0|0\r\n"
                          "3304557|Rio de Janeiro|33|RJ|1200.3|6211423\r\n"
                          "33045xx|Ruim|33|RJ|0|0\r\n"
                          "3550308|S\xE3o Paulo|35|SP|0|0\r\n");
  TOrvoIBGE ibge;
  ibge.SetCacheArquivo((dir / "c.txt").string());
  ibge.CarregarCache();
  EXPECT_EQ(ibge.ListaUFs().Count(), 1);
  ASSERT_EQ(ibge.ListaCidades().Count(), 2);
  EXPECT_EQ(ibge.ListaCidades()[1]->Municipio, "São Paulo");
  EXPECT_EQ(ibge.ListaCidades()[0]->Populacao, 6211423);

  std::string stream;
  ibge.SalvarCidades(stream);
  EXPECT_EQ(stream, "33|RJ|Rio de Janeiro|SE|Sudeste|0|0\r\n3304557|Rio de Janeiro|33|RJ|1200.3|6211423\r\n"
                    "3550308|S\xE3o Paulo|35|SP|0|0\r\n");
  EXPECT_THROW(ibge.SalvarCidades((dir / "c.txt").string(), false), EOrvoIBGEException);
  try {
    ibge.SalvarCidades("  ", true);
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "Nome do Arquivo não informado");
  }
  TOrvoIBGE empty;
  empty.SetCacheArquivo("");
  try {
    rtl::TStringList lines;
    empty.SalvarCidades(lines);
    FAIL();
  } catch (const EOrvoIBGEException& e) {
    EXPECT_STREQ(e.what(), "Tabelas de UF não está na memória");
  }
  TOrvoIBGE defaults;
  EXPECT_EQ(defaults.CacheArquivo().substr(defaults.CacheArquivo().size() - 12), "OrvoIBGE.txt");
  EXPECT_EQ(defaults.CacheArquivo().front(), '/');
}

TEST(TOrvoIBGE, ExpiredCacheAndCacheEvents) {
  auto& s = StandIn();
  testing::TempDir dir;
  fs::path cache = dir / "c.txt";
  testing::WriteFileBytes(cache, "35|SP|S\xE3o Paulo|SE|Sudeste|0|0\r\n3550308|Velho|35|SP|0|0\r\n");
  fs::last_write_time(cache, fs::file_time_type::clock::now() - std::chrono::hours(72));
  {
    TOrvoIBGE ibge;
    s.Prepare(ibge, cache);
    ibge.CacheDiasValidade = 2;
    s.server.ClearRequests();
    ASSERT_EQ(ibge.BuscarPorCodigo(3550308), 1);
    EXPECT_EQ(ibge.Cidades()[0]->Municipio, "São Paulo");  // downloaded again
    EXPECT_EQ(s.server.Requests().size(), 2u);
  }

  // The host may keep the cache itself: a handled read replaces the file, a handled write
  // leaves it alone.
  TOrvoIBGE ibge;
  s.Prepare(ibge, cache);
  std::string before = testing::ReadFileBytes(cache);
  ibge.OnLerCache = [](rtl::TStringList& lines, bool& tratado) {
    lines.Add("35|SP|São Paulo|SE|Sudeste|0|0");
    lines.Add("3550308|Da Memória|35|SP|0|0");
    tratado = true;
  };
  int writes = 0;
  ibge.OnGravarCache = [&](rtl::TStringList&, bool& tratado) {
    ++writes;
    tratado = true;
  };
  ASSERT_EQ(ibge.BuscarPorCodigo(3550308), 1);
  EXPECT_EQ(ibge.Cidades()[0]->Municipio, "Da Memória");
  ASSERT_EQ(ibge.BuscarPorcUF(33), 92);  // downloaded and "saved" through the event
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(testing::ReadFileBytes(cache), before);
}

TEST(TOrvoIBGE, Statistics) {
  auto& s = StandIn();
  s.server.Route("/api/v1/pesquisas/indicadores/29167|29171/resultados/3550308",
                 CannedResponse::Text(R"([{"id":29167,"res":[{"localidade":"355030","res":{"2010":"1500.1","2022":"1521.11"}}]},)"
                                      R"({"id":29171,"res":[{"localidade":"355030","res":{"2022":"11451999"}},)"
                                      R"({"localidade":"999999","res":{"2022":"5"}}]}])",
                                      "application/json"));
  testing::TempDir dir;
  TOrvoIBGE ibge;
  s.Prepare(ibge, dir / "c.txt");
  ASSERT_EQ(ibge.BuscarPorCodigo(3550308), 1);
  ibge.ObterEstatisticasCidade(3550308);
  int i = ibge.ListaCidades().Find(3550308);
  ASSERT_GE(i, 0);
  EXPECT_DOUBLE_EQ(ibge.ListaCidades()[i]->Area.value(), 1521.11);
  EXPECT_EQ(ibge.ListaCidades()[i]->Populacao, 11451999);
  EXPECT_NE(testing::ReadFileBytes(dir / "c.txt").find("3550308|S\xE3o Paulo|35|SP|1521.11|11451999"),
            std::string::npos);
}

// The service's table marks: "-" is the figure 0; "..", "...", "X", a blank, null or no period is
// no figure, and the place keeps none (it read as 0, a population of nobody); a figure that is
// none of these, or a place that is no number, refuses the answer naming the indicator and place.
TEST(TOrvoIBGE, StatisticsMarksAreNoFigureAndOtherTextsAreRefused) {
  TOrvoIBGECidades cidades(nullptr);
  for (int32_t code : {3550308, 3304557, 5300108, 1100015}) cidades.New()->CodMunicipio = code;
  cidades.ParseJSonStat(
      R"([{"id":29167,"res":[{"localidade":"355030","res":{"2010":"1500","2022":"1521.11"}},)"
      R"({"localidade":"330455","res":{"2022":"X"}},{"localidade":"530010","res":{"2022":null}},)"
      R"({"localidade":"110001","res":{}}]},)"
      R"({"id":29171,"res":[{"localidade":"355030","res":{"2022":"..."}},{"localidade":"330455","res":{"2022":"-"}},)"
      R"({"localidade":"530010","res":{"2010":"5","2022":" "}},{"localidade":"110001","res":{"2022":".."}}]}])");
  const auto cidade = [&](int32_t code) { return cidades[cidades.Find(code)]; };
  EXPECT_DOUBLE_EQ(cidade(3550308)->Area.value(), 1521.11);
  EXPECT_EQ(cidade(3550308)->Populacao, std::nullopt);
  EXPECT_EQ(cidade(3304557)->Area, std::nullopt);
  EXPECT_EQ(cidade(3304557)->Populacao, 0);
  for (int32_t code : {5300108, 1100015}) {
    EXPECT_EQ(cidade(code)->Area, std::nullopt) << code;
    EXPECT_EQ(cidade(code)->Populacao, std::nullopt) << code;
  }
  // No figure is an empty cache field, read back as none.
  EXPECT_EQ(cidade(3550308)->AsString(), "3550308||0||1521.11|");
  TOrvoIBGECidade lida;
  lida.SetAsString("3550308|S\xE3o Paulo|35|SP||");
  EXPECT_EQ(lida.Area, std::nullopt);
  EXPECT_EQ(lida.Populacao, std::nullopt);

  const struct {
    const char* resultado;
    const char* erro;
  } ruins[] = {
      {R"({"localidade":"355030","res":{"2022":"12,5x"}})", R"(indicador 29171, localidade 355030: "12,5x" não é um número)"},
      {R"({"localidade":"355030","res":{"2022":"1e3"}})", R"(indicador 29171, localidade 355030: "1e3" não é um número)"},
      {R"({"localidade":"355030","res":{"2022":"1.2.3"}})", R"(indicador 29171, localidade 355030: "1.2.3" não é um número)"},
      {R"({"localidade":"355030","res":{"2022":"-5"}})", R"(indicador 29171, localidade 355030: "-5" não é um número)"},
      {R"({"localidade":"355030","res":{"2022":"3000000000"}})", "indicador 29171, localidade 355030: população 3000000000 fora da faixa"},
      {R"({"localidade":"35503x","res":{"2022":"5"}})", R"(indicador 29171: localidade "35503x" não é um número)"},
      {R"({"res":{"2022":"5"}})", R"(indicador 29171: localidade "" não é um número)"},
  };
  for (const auto& r : ruins) {
    EXPECT_EQ(testing::ExceptionMessage(
                  [&] { cidades.ParseJSonStat(std::string(R"([{"id":29171,"res":[)") + r.resultado + "]}]"); }),
              std::string("Resposta do serviço ilegível: ") + r.erro)
        << r.resultado;
  }

  // The states' answer is read the same way.
  TOrvoIBGEUFs ufs(nullptr);
  ufs.New()->CodUF = 35;
  ufs.ParseJSonStat(R"([{"id":48980,"res":[{"localidade":"35","res":{"2022":"248219.485"}}]},)"
                    R"({"id":48985,"res":[{"localidade":"35","res":{"2022":"..."}}]}])");
  EXPECT_DOUBLE_EQ(ufs[0]->Area.value(), 248219.485);
  EXPECT_EQ(ufs[0]->Populacao, std::nullopt);
  EXPECT_EQ(testing::ExceptionMessage([&] { ufs.ParseJSonStat(R"([{"id":48980,"res":[{"localidade":"35","res":{"2022":"abc"}}]}])"); }),
            R"(Resposta do serviço ilegível: indicador 48980, localidade 35: "abc" não é um número)");
}

}  // namespace
}  // namespace orvo::foundation
