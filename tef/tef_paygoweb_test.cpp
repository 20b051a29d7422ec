// The PayGo Web manager inside the card component over the test library: request parameters,
// the reply built from the transaction data, confirmation and reversal, cancellation of the
// held transaction, documents typed on the PIN-pad, the settlement of backups and a sale paid
// with two cards up to the closing of the receipt.
#include "tef/tef_paygoweb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tef/biblioteca_fake_test_support.h"
#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using T = TOrvoTEFDTipo;
using teste::BibliotecaFake;
using teste::ECFSimulado;

const std::string kPastaPGWeb = ORVO_FAKE_PGWEB;

// An approved sale as the library reports it.
json Aprovada(const std::string& nsu, const std::string& valor) {
  return {{"passos", json::array({json{{"ret", 0}}})},
          {"resultado",
           {{"37", valor}, {"38", "986"}, {"41", "1"}, {"49", "20251209120000"}, {"50", nsu + "0"},
            {"53", "CIELO"}, {"54", "LOJA1"}, {"56", "M1"}, {"59", "1"}, {"67", "1"}, {"68", "LOC" + nsu},
            {"69", nsu}, {"70", "AUT" + nsu}, {"82", "VIA UNICA " + nsu}, {"84", "VIA CLIENTE " + nsu},
            {"83", "VIA LOJA " + nsu}, {"66", "APROVADA"}}}};
}

class ManagerPayGoWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = std::make_unique<BibliotecaFake>(kPastaPGWeb + "/PGWebLib.dll");
    fake->Roteiro({{"instalada", true}});
    tef.SetPathBackup((dir.path() / "backup").string());
    ecf.Ligar(tef);
    tef.OnAguardaResp = [](const std::string&, int, bool&) {};
    tef.OnGravarLog = [this](T, const std::string& l, bool& tratado) {
      log.push_back(l);
      tratado = true;
    };
    g = dynamic_cast<TOrvoTEFDPayGoWeb*>(tef.Gerenciador(T::gpPayGoWeb));
    ASSERT_NE(g, nullptr);
    g->SetPathDLL(kPastaPGWeb + "/");
    auto& api = g->PGWebAPI();
    api.SetDiretorioTrabalho((dir.path() / "pgweb").string());
    api.PastaDeDados = dir.path().string();
    api.Dormir = [](int32_t) {};
    api.OnExibeMenu = [](const std::string&, const rtl::TStringList&, int32_t& item, bool&) { item = 0; };
    api.OnObtemCampo = [this](const TOrvoTEFPGWebAPIDefinicaoCampo&, std::string& r, bool&, bool& cancelado) {
      if (respostas.empty()) {
        cancelado = true;
        return;
      }
      r = respostas.front();
      respostas.pop_front();
    };
    api.OnExibeMensagem = [](const std::string&, TOrvoTEFPGWebAPITerminalMensagem, int32_t) {};
    api.OnAguardaPinPad = [](TOrvoTEFPGWebAPIOperacaoPinPad, bool&) {};
  }
  void TearDown() override {
    tef.DesInicializar(T::gpPayGoWeb);
    fake->Fechar();
  }
  // The parameters of the last transaction started, after the mandatory ones.
  std::vector<std::pair<int, std::string>> ParametrosDaTransacao() const {
    const json c = fake->Chamadas();
    std::vector<std::pair<int, std::string>> r;
    for (const auto& x : c) {
      if (x["f"] == "PW_iNewTransac") r.clear();
      if (x["f"] == "PW_iAddParam") r.push_back({x["args"][0].get<int>(), x["args"][1].get<std::string>()});
    }
    const std::set<int> obrigatorios = {21, 22, 23, 36, 243, 32592, 108};
    std::erase_if(r, [&](const auto& p) { return obrigatorios.count(p.first) > 0; });
    return r;
  }
  void Roteiro(json transacoes) { fake->Roteiro({{"instalada", true}, {"transacoes", std::move(transacoes)}}); }

  testing::TempDir dir;
  TOrvoTEFD tef;
  ECFSimulado ecf;
  TOrvoTEFDPayGoWeb* g = nullptr;
  std::unique_ptr<BibliotecaFake> fake;
  std::deque<std::string> respostas;
  std::vector<std::string> log;
};

TEST_F(ManagerPayGoWeb, RequestParametersAndReply) {
  tef.Inicializar(T::gpPayGoWeb);
  // The component's flags reach the capabilities: saque and desconto on by default.
  struct Caso {
    const char* nome;
    double valor;
    std::string documento;
    std::vector<std::pair<int, std::string>> esperados;
  };
  const Caso casos[] = {
      {"amount and document", 10.50, "77", {{39, "2"}, {37, "1050"}, {38, "986"}, {40, "77"}}},
      {"no amount, no document", 0, "", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ecf.Venda(10.50, 'P');
    Roteiro(json::array({Aprovada("5001", "1050")}));
    ASSERT_TRUE(g->CRT(c.valor, "01", c.documento, 0));
    EXPECT_EQ(ParametrosDaTransacao(), c.esperados);
    for (const auto& a : fake->Chamadas("PW_iAddParam")) {
      if (a[0] == 36) {
        EXPECT_EQ(a[1], "399");
      }
    }
    const std::string doc = g->Resp().LeInformacao(899, 102).AsString();
    const std::string esperado = c.documento.empty() ? g->Resp().LeInformacao(899, 101).AsString() : c.documento;
    EXPECT_EQ(doc, esperado);
  }
  const TOrvoTEFDResp& r = g->Resp();
  EXPECT_EQ(r.NSU, "5001");
  EXPECT_EQ(r.Rede, "CIELO");
  EXPECT_EQ(r.NFCeSAT.CodCredenciadora, "012");
  EXPECT_EQ(r.Finalizacao, "LOC5001");
  EXPECT_TRUE(r.Confirmar);
  EXPECT_DOUBLE_EQ(r.ValorTotal, 10.50);
  EXPECT_EQ(r.ImagemComprovante1aVia[0], "VIA CLIENTE 5001");
  EXPECT_EQ(r.ImagemComprovante2aVia[0], "VIA LOJA 5001");
  EXPECT_EQ(r.TipoGP, T::gpPayGoWeb);
}

TEST_F(ManagerPayGoWeb, ConfirmationAndReversalStatuses) {
  tef.Inicializar(T::gpPayGoWeb);
  struct Caso {
    const char* nome;
    std::function<void()> operacao;
    uint32_t status;
  };
  const Caso casos[] = {
      {"CNF", [this] { g->CNF("CIELO", "6001", "LOC6001", "77"); }, 289},
      {"NCN", [this] { g->NCN("CIELO", "6001", "LOC6001", 10.5, "77"); }, 602417},
  };
  // The reply held: its batch number and merchant go with the references given.
  g->Resp().NumeroLoteTransacao = 60010;
  g->Resp().Estabelecimento = "LOJA1";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fake->Roteiro({{"instalada", true}, {"aguardando", {{"60010", "LOC6001", "6001", "LOJA1", "CIELO"}}}});
    c.operacao();
    EXPECT_EQ(fake->Chamadas("PW_iConfirmation").back(),
              json::array({c.status, "60010", "LOC6001", "6001", "LOJA1", "CIELO"}));
  }
  // Nothing held for confirmation any more: the library refuses it.
  EXPECT_THROW(g->CNF("CIELO", "6001", "LOC6001", "77"), EOrvoTEFPayGoWeb);
}

TEST_F(ManagerPayGoWeb, CancellationOfTheHeldTransactionCarriesItsReferences) {
  tef.Inicializar(T::gpPayGoWeb);
  Roteiro(json::array({Aprovada("7001", "2500")}));
  g->ADM();
  g->Resp().Conteudo().GravaInformacao(PWINFO_CARDTYPE, 0, "1");
  g->Resp().Conteudo().GravaInformacao(PWINFO_FINTYPE, 0, "   ");
  const std::string rede = g->Resp().Rede, nsu = g->Resp().NSU;
  const rtl::TDateTime quando = g->Resp().DataHoraTransacaoLocal;
  Roteiro(json::array({json{{"passos", json::array({json{{"ret", 0}}})}}}));
  ASSERT_TRUE(g->CNC(rede, nsu, quando, 25.00, "AUT7001"));
  const std::vector<std::pair<int, std::string>> esperados = {
      {39, "2"},  {37, "2500"}, {38, "986"}, {53, "CIELO"},  {88, "7001"},          {87, "091225"}, {115, "120000"},
      {96, "2500"}, {98, "AUT7001"}, {254, "AUT7001"}, {120, "LOC7001"}, {114, "70010"}, {41, "1"},   {54, "LOJA1"},
      {56, "M1"}};
  EXPECT_EQ(ParametrosDaTransacao(), esperados);
  // Another transaction: only its own references.
  Roteiro(json::array({json{{"passos", json::array({json{{"ret", 0}}})}}}));
  ASSERT_TRUE(g->CNC("REDE", "999", quando, 1.00, ""));
  const std::vector<std::pair<int, std::string>> outra = {{39, "2"},      {37, "100"},     {38, "986"},
                                                          {53, "REDE"},   {88, "999"},     {87, "091225"},
                                                          {115, "120000"}, {96, "100"}};
  EXPECT_EQ(ParametrosDaTransacao(), outra);
}

TEST_F(ManagerPayGoWeb, DocumentTypedOnThePinPad) {
  tef.Inicializar(T::gpPayGoWeb);
  struct Caso {
    std::string entidade;
    json chamada;
  };
  // The library refuses a text outside the limits: each answer is as long as its minimum.
  const Caso casos[] = {
      {"F", {7, 11, 11, 30}}, {"X", {3, 8, 9, 30}}, {"J", {13, 14, 14, 30}}, {"12", {12, 3, 5, 30}},
      {"9", {9, 5, 11, 30}},  {"1", {1, 2, 2, 30}},
  };
  for (const auto& c : casos) {
    const std::string digitado(c.chamada[1].get<size_t>(), '1');
    fake->Roteiro({{"instalada", true}, {"getuserdata", {{"ret", 0}, {"texto", digitado}}}});
    std::string resposta = "velha";
    EXPECT_TRUE(g->CDP(c.entidade, resposta));
    EXPECT_EQ(resposta, digitado);
    EXPECT_EQ(fake->Chamadas("PW_iPPGetUserData").back(), c.chamada) << c.entidade;
  }
  std::string resposta;
  fake->Roteiro({{"instalada", true}, {"getuserdata", {{"ret", -2491}}}});
  EXPECT_FALSE(g->CDP("F", resposta));
  EXPECT_EQ(resposta, "");
  for (const std::string e : {"0", "15", "Z"}) {
    try {
      g->CDP(e, resposta);
      ADD_FAILURE() << e;
    } catch (const EOrvoTEFDErro& x) {
      EXPECT_EQ(std::string(x.what()), "Captura Tipo: " + e + " não suportada por: TOrvoTEFDPayGoWeb");
    }
  }
  EXPECT_THROW(g->AtivarGP(), EOrvoTEFDErro);
}

// A backup file the manager left: a reply of the library with the component's own lines.
void GravarBackup(const fs::path& arquivo, const std::string& nsu, bool confirmar, bool cnfEnviado) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream f(arquivo, std::ios::binary);
  f << "000-000 = 0\r\n037-000 = 1000\r\n049-000 = 20251209120000\r\n050-000 = " << nsu << "0\r\n"
    << "053-000 = CIELO\r\n054-000 = LOJA1\r\n067-000 = " << (confirmar ? "1" : "0") << "\r\n068-000 = LOC" << nsu
    << "\r\n069-000 = " << nsu << "\r\n899-001 = " << (cnfEnviado ? "S" : "N") << "\r\n899-100 = CRT\r\n";
}

TEST_F(ManagerPayGoWeb, BackupSettlementAtStartUp) {
  const fs::path pasta = dir.path() / "backup";
  GravarBackup(pasta / "Orvo_PayGoWeb_001.tef", "8001", true, false);   // to confirm
  GravarBackup(pasta / "Orvo_PayGoWeb_002.tef", "8002", false, false);  // nothing to settle
  fake->Roteiro({{"instalada", true}, {"aguardando", {{"80010", "LOC8001", "8001", "LOJA1", "CIELO"}}}});
  std::vector<std::string> confirmadas;
  tef.OnDepoisConfirmarTransacoes = [&](TOrvoTEFDRespostasPendentes& p) {
    for (int i = 0; i < p.Count(); ++i) confirmadas.push_back(p.Objects(i).NSU);
  };
  tef.Inicializar(T::gpPayGoWeb);
  EXPECT_EQ(fake->Chamadas("PW_iConfirmation"),
            json::array({json::array({12833, "80010", "LOC8001", "8001", "LOJA1", "CIELO"})}));
  EXPECT_EQ(confirmadas, std::vector<std::string>{"8001"});
  EXPECT_TRUE(fs::is_empty(pasta));
}

TEST_F(ManagerPayGoWeb, BackupAlreadyConfirmedButRefusedIsCancelledAndAFailedCancellationCountsAsConfirmed) {
  const fs::path pasta = dir.path() / "backup";
  GravarBackup(pasta / "Orvo_PayGoWeb_001.tef", "9001", true, true);
  // The host decides to undo it; the cancellation transaction is refused by the host.
  g->OnAvaliarTransacaoPendente = [](uint32_t& status, const std::string& mensagem, TOrvoTEFDResp&) {
    EXPECT_NE(mensagem.find("NSU: 9001"), std::string::npos);
    status = PWCNF_REV_PWR_AUT;
  };
  fake->Roteiro({{"instalada", true}, {"transacoes", json::array({json{{"passos", json::array({json{{"ret", -2491}}})}}})}});
  std::vector<std::string> confirmadas, canceladas;
  tef.OnDepoisConfirmarTransacoes = [&](TOrvoTEFDRespostasPendentes& p) {
    for (int i = 0; i < p.Count(); ++i) confirmadas.push_back(p.Objects(i).NSU);
  };
  tef.OnDepoisCancelarTransacoes = [&](TOrvoTEFDRespostasPendentes& p) {
    for (int i = 0; i < p.Count(); ++i) canceladas.push_back(p.Objects(i).NSU);
  };
  tef.Inicializar(T::gpPayGoWeb);
  EXPECT_TRUE(fake->Chamadas("PW_iConfirmation").empty());
  EXPECT_EQ(fake->Chamadas("PW_iNewTransac").back(), json::array({PWOPER_SALEVOID}));
  EXPECT_EQ(confirmadas, std::vector<std::string>{"9001"});
  EXPECT_TRUE(canceladas.empty());
}

TEST_F(ManagerPayGoWeb, TwoCardSaleThroughReceiptClosing) {
  tef.SetAutoEfetuarPagamento(true);
  tef.SetMultiplosCartoes(true);
  tef.Inicializar(T::gpPayGoWeb);
  Roteiro(json::array({Aprovada("1001", "3000"), Aprovada("1002", "2000")}));
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef.CRT(30.00, "03", "77"));
  ASSERT_TRUE(tef.CRT(20.00, "04", "77"));
  const std::vector<std::string> diario = ecf.Diario();
  EXPECT_NE(std::find(diario.begin(), diario.end(), "opeFechaCupom"), diario.end());
  EXPECT_NE(std::find(diario.begin(), diario.end(), "Via trVinculado 1 VIA CLIENTE 1001"), diario.end());
  EXPECT_NE(std::find(diario.begin(), diario.end(), "Via trVinculado 2 VIA LOJA 1002"), diario.end());
  // Both transactions confirmed in the library, each by its own references.
  const json cnf = fake->Chamadas("PW_iConfirmation");
  ASSERT_EQ(cnf.size(), 2u);
  std::set<std::string> nsus;
  for (const auto& c : cnf) {
    EXPECT_EQ(c[0], 289);
    nsus.insert(c[3].get<std::string>());
  }
  EXPECT_EQ(nsus, (std::set<std::string>{"1001", "1002"}));
  EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
  EXPECT_TRUE(fs::is_empty(dir.path() / "backup"));
}

}  // namespace
}  // namespace orvo::tef
