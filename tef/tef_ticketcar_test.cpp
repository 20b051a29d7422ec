#include "tef/tef_ticketcar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/util_bytes.h"
#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using TicketCar = monitor::teste::GerenciadorTicketCar;
using T = TOrvoTEFDTipo;
using teste::ECFSimulado;
using teste::kInicio;

// The item a host sells.
struct Item {
  double quantidade = 1, desconto = 0, unitario = 0;
};

// The TicketCar program of the test support on a temporary root: "TCS/tcs.exe" is the test
// program, which records each start's arguments; the stand-in thread answers.
class ManagerTicketCar : public ::testing::Test {
 protected:
  void Montar(TicketCar::Roteiro roteiro = {}) {
    const fs::path raiz = dir.path() / "C";
    ticketcar = std::make_unique<TicketCar>(raiz, std::move(roteiro));
    fs::create_symlink(ORVO_TEF_FAKE_MANAGER, raiz / "TCS" / "tcs.exe");
    tef.Troca.Config.PastaRaiz = raiz.string();
    tef.Troca.Config.Agora = [this] { return kInicio + ticketcar->RelogioMs() / 86400000.0; };
    tef.Troca.Config.Dormir = [this](int ms) { ticketcar->Dormir(ms); };
    tef.SetPathBackup((dir.path() / "backup").string());
    // The program is a real process: the wait leaves it time to start.
    tef.TempoLimiteResposta = 3600;
    tef.OnAguardaResp = [](const std::string&, int, bool&) {};
    ecf.Ligar(tef);
    tef.Inicializar(T::gpTicketCar);
    g = dynamic_cast<TOrvoTEFDTicketCar*>(&tef.TEF());
    ASSERT_NE(g, nullptr);
    g->NumCaixa = 3;
    g->NumLoja = 12;
    g->OnObtemDadosVenda = [this](int32_t& numGNF, int32_t& numCOO, int32_t&, int32_t& codProduto, int32_t&,
                                  int32_t&, int32_t&, std::string& codTCS, std::string& descricao, double& quantidade,
                                  double& desconto, double& unitario) {
      EXPECT_EQ(numCOO, 0);  // passed zeroed
      numGNF = 7;
      numCOO = 4321;
      codProduto = 55;
      codTCS = "G1";
      descricao = "GASOLINA COMUM";
      quantidade = item.quantidade;
      desconto = item.desconto;
      unitario = item.unitario;
    };
  }
  std::map<std::string, std::string> Campos(size_t i) { return monitor::teste::LerCampos(ticketcar->Pedidos().at(i).bytes); }
  bool Mostrou(const std::string& m) const {
    return std::find(ecf.mensagens.begin(), ecf.mensagens.end(), m) != ecf.mensagens.end();
  }
  template <class F>
  std::string Erro(F f) {
    try {
      f();
    } catch (const EOrvoTEFDErro& e) {
      return std::string("EOrvoTEFDErro:") + e.what();
    }
    return "nenhum";
  }
  bool NadaEscrito() const {
    std::error_code erro;
    return fs::is_empty(dir.path() / "C" / "TCS" / "TX", erro) && !fs::exists(dir.path() / "C" / "TCS" / "argv.txt");
  }

  orvo::testing::TempDir dir;
  ECFSimulado ecf;
  std::unique_ptr<TicketCar> ticketcar;
  TOrvoTEFD tef;
  TOrvoTEFDTicketCar* g = nullptr;
  Item item;
};

TEST_F(ManagerTicketCar, SaleRequestLines) {
  struct Caso {
    double valor;
    Item item;
    const char *valorTexto, *quantidade, *desconto, *unitario;
  } casos[] = {
      {2.35, {0.75, 0.10, 1.875}, "235", "75", "10", "1875"},
      {0.99, {1.5, 0, 0.125}, "99", "150", "0", "125"},
  };
  tef.SetAutoFinalizarCupom(false);
  Montar();
  size_t n = 0;
  for (const Caso& c : casos) {
    item = c.item;
    ecf.Venda(c.valor, 'P');
    tef.RespostasPendentes().Clear();
    ASSERT_TRUE(tef.CRT(c.valor, "04"));
    const auto p = Campos(n++);
    EXPECT_EQ(p.at("500-000"), "CRT");
    EXPECT_EQ(p.at("510-000"), c.valorTexto);
    EXPECT_EQ(p.at("507-000"), c.quantidade);
    EXPECT_EQ(p.at("508-000"), c.desconto);
    EXPECT_EQ(p.at("519-000"), c.unitario);
    EXPECT_EQ(p.at("502-000"), "3");
    EXPECT_EQ(p.at("505-000"), "12");
    EXPECT_EQ(p.at("503-000"), "7");
    EXPECT_EQ(p.at("504-000"), "4321");
    EXPECT_EQ(p.at("506-000"), "G1");
    EXPECT_EQ(p.at("509-000"), "55");
    EXPECT_EQ(p.at("509-001"), "GASOLINA COMUM");
    EXPECT_EQ(p.at("999-999"), "0");
    EXPECT_EQ(ticketcar->Pedidos().at(n - 1).argumentos, "");
  }
  // Seconds since midnight of the manager's clock: 12:00:00 at the first request.
  EXPECT_EQ(Campos(0).at("501-000"), "43200");
  EXPECT_TRUE(ticketcar->Recusados().empty());
}

TEST_F(ManagerTicketCar, ApprovedSaleBecomesAPendingPayment) {
  tef.SetAutoEfetuarPagamento(true);
  tef.SetAutoFinalizarCupom(false);
  Montar({{{0, "", true, {"\"TICKETCAR\"", "xVENDA APROVADAx", "Q"}}}});
  item = {1, 0, 2.35};
  ecf.Venda(2.35, 'P');
  ASSERT_TRUE(tef.CRT(2.35, "04"));

  TOrvoTEFArquivo& c = tef.Resp().Conteudo();
  EXPECT_EQ(c.LeInformacao(134, 0).AsString(), "120000");
  EXPECT_EQ(c.LeInformacao(102, 0).AsString(), "T.E.F.");
  EXPECT_EQ(foundation::DesescaparBytes(c.LeInformacao(121, 0).AsString()), "TICKETCAR\r\nVENDA APROVADA\r\n");
  EXPECT_EQ(c.LeInformacao(100, 0).AsString(), "01");  // the program's own lines are kept
  EXPECT_EQ(c.LeInformacao(899, 100).AsString(), "CRT");
  EXPECT_EQ(c.LeInformacao(899, 103).AsString(), "235");
  EXPECT_EQ(c.LeInformacao(899, 104).AsString(), "CRT");
  EXPECT_GT(c.LeInformacao(899, 101).AsInteger(), 0);  // the request counter
  EXPECT_LT(c.AchaLinha(899, 130), 0);

  ASSERT_EQ(tef.RespostasPendentes().Count(), 1);
  auto& r = dynamic_cast<TOrvoTEFDRespTicketCar&>(tef.RespostasPendentes().Objects(0));
  EXPECT_EQ(r.OrdemPagamento(), 1);
  EXPECT_EQ(r.NSU, "120000");
  EXPECT_EQ(r.ModalidadePagto, "01");
  EXPECT_EQ(r.TipoGP, T::gpTicketCar);
  EXPECT_EQ(std::vector<std::string>(r.ImagemComprovante1aVia.begin(), r.ImagemComprovante1aVia.end()),
            (std::vector<std::string>{"TICKETCAR", "VENDA APROVADA"}));
  EXPECT_EQ(ecf.Diario(), (std::vector<std::string>{"Pagamento 04 2,35"}));
  EXPECT_TRUE(fs::exists(dir.path() / "backup" / "Orvo_TicketCar_001.tef"));
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TCS" / "TX" / "INTTCS.001"));
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TCS" / "RX" / "INTTCS.RET"));
}

TEST_F(ManagerTicketCar, RefusalsRaiseWithAnEmptyMessage) {
  struct Caso {
    const char* nome;
    TicketCar::Passo passo;
    const char* mensagem;  // nullptr: none shown
  } casos[] = {
      {"recusada", {5, "CARTAO BLOQUEADO", true, {}}, "opmOK: CARTAO BLOQUEADO"},
      {"sem resposta", {0, "", false, {}}, nullptr},
  };
  Montar({{casos[0].passo, casos[1].passo}});
  for (const Caso& c : casos) {
    ecf.mensagens.clear();
    ecf.Venda(10, 'P');
    EXPECT_EQ(Erro([&] { tef.CRT(10.00, "04"); }), "EOrvoTEFDErro:") << c.nome;
    if (c.mensagem) {
      EXPECT_TRUE(Mostrou(c.mensagem)) << c.nome;
    } else {
      EXPECT_TRUE(std::none_of(ecf.mensagens.begin(), ecf.mensagens.end(),
                               [](const std::string& m) { return m.starts_with("opmOK"); }))
          << c.nome;
    }
    EXPECT_EQ(tef.RespostasPendentes().Count(), 0) << c.nome;
    EXPECT_FALSE(fs::exists(dir.path() / "C" / "TCS" / "TX" / "INTTCS.001")) << c.nome;
  }
  EXPECT_TRUE(ticketcar->Recusados().empty());
}

TEST_F(ManagerTicketCar, PriceUpdateSendsTheHostsListAndStartsTheProgramWithA) {
  Montar({{{0, "", true, {"\"PRECOS ATUALIZADOS\""}}}});
  g->AtualizaPrecos = true;
  g->OnObtemListaProdutos = [](rtl::TStringList& lista) {
    lista.Add("600-000 = 55");
    lista.Add("601-000 = 599");
  };
  EXPECT_TRUE(tef.ADM());
  ASSERT_EQ(ticketcar->Pedidos().size(), 1u);
  EXPECT_EQ(ticketcar->Pedidos()[0].bytes, "600-000 = 55\r\n601-000 = 599\r\n");
  EXPECT_EQ(ticketcar->Pedidos()[0].argumentos, "/A");
  EXPECT_EQ(ecf.Diario(), (std::vector<std::string>{"opeAbreGerencial", "Via trGerencial 1 PRECOS ATUALIZADOS",
                                                    "opeFechaGerencial"}));
  EXPECT_TRUE(ticketcar->Recusados().empty());

  // A plain administrative request: its header and time, the program without "/A".
  g->AtualizaPrecos = false;
  EXPECT_TRUE(tef.ADM());
  const auto p = Campos(1);
  EXPECT_EQ(p.at("500-000"), "ADM");
  EXPECT_EQ(p.count("501-000"), 1u);
  EXPECT_EQ(p.count("510-000"), 0u);
  EXPECT_EQ(ticketcar->Pedidos()[1].argumentos, "");
}

TEST_F(ManagerTicketCar, EventsTheHostLeftOutAreNamedBeforeAnyFile) {
  Montar();
  g->OnObtemDadosVenda = nullptr;
  ecf.Venda(10, 'P');
  EXPECT_EQ(Erro([&] { tef.CRT(10.00, "04"); }), "EOrvoTEFDErro:Evento \"OnObtemDadosVenda\" não programado");
  g->AtualizaPrecos = true;
  EXPECT_EQ(Erro([&] { tef.ADM(); }), "EOrvoTEFDErro:Evento \"OnObtemListaProdutos\" não programado");
  EXPECT_TRUE(NadaEscrito());
}

TEST_F(ManagerTicketCar, ChequeCancellationConfirmationAndStartingDoNothing) {
  Montar();
  ecf.Venda(10, 'P');
  EXPECT_FALSE(tef.CHQ(10.00, "01"));
  EXPECT_TRUE(tef.CNC("REDE", "123", kInicio, 10.00));
  tef.CNF("REDE", "123", "");
  tef.NCN("REDE", "123", "", 10.00);
  EXPECT_TRUE(NadaEscrito());
  EXPECT_EQ(Erro([&] { g->AtivarGP(); }), "EOrvoTEFDErro:TicketCar não pode ser ativado localmente");
}

TEST_F(ManagerTicketCar, ProgramThatCannotStartLeavesNoRequest) {
  Montar();
  g->SetGPExeName((dir.path() / "nao_existe").string());
  ecf.Venda(10, 'P');
  EXPECT_NE(Erro([&] { tef.CRT(10.00, "04"); }).find("Não foi possível iniciar"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TCS" / "TX" / "INTTCS.001"));
  EXPECT_FALSE(g->AguardandoResposta());
}

// The exchange of one request, open to the test.
class TicketCarAberto : public TOrvoTEFDTicketCar {
 public:
  using TOrvoTEFDTicketCar::TOrvoTEFDTicketCar;
  using TOrvoTEFDClassFormatoProprio::TrocarPedido;
};

// A stop that comes once the exchange has ended (the reply read and deleted) leaves its outcome as
// it is: an approved sale is not answered as the stop, and the request file still there is kept.
TEST_F(ManagerTicketCar, AStopAfterTheExchangeEndedKeepsItsOutcome) {
  Montar();
  TicketCarAberto aberto(tef);
  const fs::path pedido = tef.Troca.Caminho(aberto.ArqReq());
  const struct {
    const char* nome;
    bool pedidoFica, resultado;
  } casos[] = {
      {"pedido já apagado, aprovada", false, true},
      {"pedido ainda lá, aprovada", true, true},
      {"pedido ainda lá, recusada", true, false},
  };
  for (const auto& c : casos) {
    fs::create_directories(pedido.parent_path());
    if (c.pedidoFica) std::ofstream(pedido) << "000-000 = CRT\n";
    std::optional<orvo::testing::PedidoDeParada> parada;
    bool resultado = !c.resultado;
    const std::string erro = Erro([&] {
      resultado = aberto.TrocarPedido([&] {
        parada.emplace();
        return c.resultado;
      });
    });
    parada.reset();
    EXPECT_EQ(erro, "nenhum") << c.nome;
    EXPECT_EQ(resultado, c.resultado) << c.nome;
    EXPECT_EQ(fs::exists(pedido), c.pedidoFica) << c.nome;
    fs::remove(pedido);
  }
}

}  // namespace
}  // namespace orvo::tef
