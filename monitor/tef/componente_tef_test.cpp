// The window's card-payment component: the window's choices and answers reach it through ITEF,
// and a payment manager of the test support answers it in the folder the settings name.
#include "monitor/tef/componente_tef.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <memory>
#include <sstream>
#include <thread>

#include "ecf/ecf_test_support.h"
#include "monitor/ecf/componente_ecf.h"
#include "tests/support/scripted_serial_device.h"

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

// The fiscal printer as the window sees it: its state and its totals.
class ImpressoraFiscal : public IECF {
 public:
  void SetModelo(int32_t) override {}
  void SetPorta(const std::string&) override {}
  void SetTimeOut(int32_t) override {}
  void SetIntervaloAposComando(int32_t) override {}
  void SetPaginaDeCodigo(int32_t) override {}
  bool Ativo() const override { return true; }
  void Ativar() override {}
  double Subtotal() override { return subtotal; }
  double TotalPago() override { return pago; }
  TOrvoECFEstado Estado() override { return estado; }

  double subtotal = 0, pago = 0;
  TOrvoECFEstado estado = TOrvoECFEstado::estLivre;
};

class ComponenteTEF : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string() + "/");
    auto e = std::make_unique<ImpressoraFiscal>();
    ecf = e.get();
    monitor.OrvoECF1 = std::move(e);
    RegistrarComponenteTEF(monitor);
    tef = dynamic_cast<TTEFDoMonitor*>(monitor.OrvoTEFD1.get());
    monitor.VigiarPasta = false;
    monitor.FormCreate();
  }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  ImpressoraFiscal* ecf = nullptr;
  TTEFDoMonitor* tef = nullptr;
};

TEST_F(ComponenteTEF, ManagerAndInitialisationThroughTheWindow) {
  ASSERT_NE(tef, nullptr);
  EXPECT_EQ(monitor.OrvoTEFD1->GPAtual(), TOrvoTEFDTipo::gpPayGo);
  EXPECT_FALSE(monitor.OrvoTEFD1->TefClassInicializado());

  // The settings' folder is the managers' root; the window's answers reach the component.
  orvo::testing::WriteFileBytes(dir.path() / "Vestrel_DFe.ini",
                                "[SAT]\r\nTEFPasta=" + (dir.path() / "troca").string() + "\r\nTEFTempoLimite=30\r\n");
  monitor.OrvoNFeMonitorINI = (dir.path() / "Vestrel_DFe.ini").string();
  monitor.LerIni();
  EXPECT_EQ(tef->Componente->TempoLimiteResposta, 30);
  monitor::teste::GerenciadorTEFArquivos gerenciador(dir.path() / "troca", {});
  tef->Componente->Troca.Config.Dormir = [&](int ms) { gerenciador.Dormir(ms); };
  tef->Componente->Troca.Config.Agora = [&] { return 46000.5 + gerenciador.RelogioMs() / 86400000.0; };
  tef->Componente->OnExibeMsg = [](orvo::tef::TOrvoTEFDOperacaoMensagem, const std::string&, int&) {};
  tef->Componente->Inicializar(orvo::tef::TOrvoTEFDTipo::gpTefDial);
  EXPECT_EQ(monitor.OrvoTEFD1->GPAtual(), TOrvoTEFDTipo::gpTefDial);
  EXPECT_TRUE(monitor.OrvoTEFD1->TefClassInicializado());
  EXPECT_EQ(gerenciador.Headers(), std::vector<std::string>{"ATV"});

  struct { TOrvoECFEstado estado; char letra; } estados[] = {
      {TOrvoECFEstado::estVenda, 'V'}, {TOrvoECFEstado::estPagamento, 'P'}, {TOrvoECFEstado::estLivre, 'L'},
      {TOrvoECFEstado::estNaoFiscal, 'N'}, {TOrvoECFEstado::estRelatorio, 'R'},
  };
  for (const auto& c : estados) {
    ecf->estado = c.estado;
    EXPECT_EQ(tef->Componente->EstadoECF(), c.letra);
  }
  ecf->subtotal = 50;
  ecf->pago = 12.5;
  EXPECT_DOUBLE_EQ(tef->Componente->InfoECFAsDouble(orvo::tef::TOrvoTEFDInfoECF::ineSubTotal), 37.5);
}

// Set: the test printer has no card payment method programmed (a printer fresh from its maker).
std::atomic<bool> g_semFormaCartao{false};

// The test printer's driver with the receipt operations of a card payment: each is one line
// ("ABRE", "VENDE 12345 1 33.00", "PAGA 2 33.00", "LINHA text"...), and the state and totals are
// read back ("ESTADO", "SUBTOTAL?", "PAGO?").
class ImpressoraComCupom : public ecf::testing::TOrvoECFTeste {
 public:
  using TOrvoECFTeste::TOrvoECFTeste;
  void AbreCupom() override { EnviaComando("ABRE"); }
  void VendeItem(const std::string& Codigo, const std::string&, const std::string&, double Qtd, double ValorUnitario,
                 double, const std::string&, const std::string&, const std::string&, int32_t) override {
    EnviaComando("VENDE " + Codigo + " " + Valor(Qtd) + " " + Valor(ValorUnitario));
  }
  void SubtotalizaCupom(double DescontoAcrescimo, const std::string&) override {
    EnviaComando("SUBTOTAL " + Valor(DescontoAcrescimo));
  }
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor_, const std::string&, bool, int32_t) override {
    EnviaComando("PAGA " + CodFormaPagto + " " + Valor(Valor_));
  }
  void FechaCupom(const std::string&, int32_t) override { EnviaComando("FECHA"); }
  void CancelaCupom(int32_t) override { EnviaComando("CANCELA"); }
  // The printer's payment methods: "2" is the card, with linked receipts.
  void CarregaFormasPagamento() override {
    TOrvoECFTeste::CarregaFormasPagamento();
    if (!g_semFormaCartao) FFormasPagamento->New()->Indice = "2";
  }
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, const std::string&,
                          double Valor_) override {
    EnviaComando("VINCULADO " + COO + " " + CodFormaPagto + " " + Valor(Valor_));
  }
  void LinhaCupomVinculado(const std::string& Linha) override { EnviaComando("LINHA " + Linha); }
  void AbreRelatorioGerencial(int32_t) override { EnviaComando("GERENCIAL"); }
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t) override { EnviaComando("LINHA " + Linha); }
  void FechaRelatorio() override { EnviaComando("FECHARELATORIO"); }
  void PulaLinhas(int32_t) override { EnviaComando("PULA"); }
  double Subtotal() override { return std::stod(EnviaComando("SUBTOTAL?")); }
  double TotalPago() override { return std::stod(EnviaComando("PAGO?")); }
  devices::TOrvoECFEstado Estado() override {
    const std::string e = EnviaComando("ESTADO");
    FEstado = e == "LIVRE" ? devices::estLivre : e == "VENDA" ? devices::estVenda
            : e == "PAGAMENTO" ? devices::estPagamento : e == "RELATORIO" ? devices::estRelatorio
            : devices::estDesconhecido;
    return FEstado;
  }

 private:
  static std::string Valor(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
  }
};

// The stand-in printer of those lines: it keeps the receipt's state and totals and the journal
// of what it printed, and refuses what a printer refuses (an item outside a sale, a payment
// before the subtotal or above what is due, closing an unpaid receipt, a voucher line with no
// linked receipt or report open).
class ImpressoraComDiario {
 public:
  std::string operator()(const std::string& recebido) {
    entrada_ += recebido;
    std::string saida;
    for (size_t fim; (fim = entrada_.find('\n')) != std::string::npos;) {
      const std::string linha = entrada_.substr(0, fim);
      entrada_.erase(0, fim + 1);
      saida += Responder(linha) + "\n";
    }
    return saida;
  }
  std::shared_ptr<std::vector<std::string>> diario = std::make_shared<std::vector<std::string>>();
  // Set: the printer refuses every payment (its paper jammed once the card was approved).
  std::shared_ptr<std::atomic<bool>> recusarPagamento = std::make_shared<std::atomic<bool>>(false);

 private:
  std::string Responder(const std::string& linha) {
    std::istringstream in(linha);
    std::string cmd;
    in >> cmd;
    if (cmd == "ID") return ecf::testing::kIdentificacaoTeste;
    if (cmd == "ESTADO") return estado_;
    if (cmd == "SUBTOTAL?") return Texto(total_);
    if (cmd == "PAGO?") return Texto(pago_);
    std::string erro;
    if (cmd == "ABRE") {
      if (estado_ != "LIVRE") return "ERRO:Cupom Fiscal aberto";
      estado_ = "VENDA", total_ = pago_ = 0;
    } else if (cmd == "VENDE") {
      std::string codigo;
      double qtd = 0, unitario = 0;
      if (estado_ != "VENDA" || !(in >> codigo >> qtd >> unitario)) return "ERRO:Item fora de venda";
      total_ += qtd * unitario;
    } else if (cmd == "SUBTOTAL") {
      if (estado_ != "VENDA") return "ERRO:Cupom sem itens";
      estado_ = "PAGAMENTO";
    } else if (cmd == "PAGA") {
      std::string indice;
      double valor = 0;
      if (*recusarPagamento || estado_ != "PAGAMENTO" || !(in >> indice >> valor) || pago_ + valor > total_ + 0.001)
        return "ERRO:Pagamento recusado";
      pago_ += valor;
    } else if (cmd == "FECHA") {
      if (estado_ != "PAGAMENTO" || pago_ + 0.001 < total_) return "ERRO:Cupom não pago";
      estado_ = "LIVRE";
      ultimoCupom_ = true;
    } else if (cmd == "CANCELA") {
      // A closed coupon can be cancelled while it (and its linked vouchers) is the last document.
      if (estado_ == "LIVRE" && !ultimoCupom_) return "ERRO:Último Documento não é Cupom";
      estado_ = "LIVRE";
      ultimoCupom_ = false;
    } else if (cmd == "VINCULADO" || cmd == "GERENCIAL") {
      if (estado_ != "LIVRE") return "ERRO:Documento aberto";
      estado_ = "RELATORIO";
      if (cmd == "GERENCIAL") ultimoCupom_ = false;
    } else if (cmd == "LINHA" || cmd == "PULA") {
      if (estado_ != "RELATORIO") return "ERRO:Nenhum relatório aberto";
    } else if (cmd == "FECHARELATORIO") {
      if (estado_ != "RELATORIO") return "ERRO:Nenhum relatório aberto";
      estado_ = "LIVRE";
    } else {
      return "ERRO:Comando desconhecido: " + linha;
    }
    diario->push_back(linha);
    return "OK";
  }
  static std::string Texto(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
  }
  std::string entrada_;
  std::string estado_ = "LIVRE";
  double total_ = 0, pago_ = 0;
  bool ultimoCupom_ = false;
};

// What the window's card-payment component holds, one "name=value" a line (made now when it was
// not yet); paths under `pasta` shown from it.
std::vector<std::string> RetratoTEF(TTEFDoMonitor& tef, const std::filesystem::path& pasta) {
  const orvo::tef::TOrvoTEFD& c = *tef.Componente;
  auto relativo = [&](const std::string& caminho) {
    return std::filesystem::path(caminho).lexically_relative(pasta).string();
  };
  return {"PastaRaiz=" + relativo(c.Troca.Config.PastaRaiz),
          "TempoLimiteResposta=" + std::to_string(c.TempoLimiteResposta),
          "PathBackup=" + relativo(c.PathBackup()),
          "ArqLOG=" + relativo(c.ArqLOG()),
          "AutoAtivarGP=" + std::to_string(c.AutoAtivarGP()),
          "AutoFinalizarCupom=" + std::to_string(c.AutoFinalizarCupom()),
          "EsperaSTS=" + std::to_string(c.EsperaSTS()),
          "Eventos=" + std::to_string(c.OnInfoECF && c.OnExibeMsg && c.OnComandaECF && c.OnComandaECFSubtotaliza &&
                                      c.OnComandaECFPagamento && c.OnComandaECFAbreVinculado &&
                                      c.OnComandaECFImprimeVia && c.OnAguardaResp && c.OnDepoisConfirmarTransacoes &&
                                      c.OnDepoisCancelarTransacoes)};
}

// A start without a payment left to settle (no backup folder) does not make the card-payment
// component, nor do settings reads; made at its first use, it holds what one made at the start
// holds after the same reads.
TEST(ComponenteTEFAdiado, MadeAtItsFirstUseItHoldsWhatOneMadeAtTheStartHolds) {
  std::vector<std::string> retratos[2];
  for (const bool feito_na_partida : {true, false}) {
    SCOPED_TRACE(feito_na_partida ? "made at the start" : "made at its first use");
    orvo::testing::TempDir dir;
    DefinirPastaDoPrograma(dir.path().string() + "/");
    orvo::testing::WriteFileBytes(dir.path() / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[SAT]\r\nTEFTempoLimite=20\r\n");
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor{loop};
    RegistrarComponenteTEF(monitor);
    auto* tef = dynamic_cast<TTEFDoMonitor*>(monitor.OrvoTEFD1.get());
    ASSERT_NE(tef, nullptr);
    if (feito_na_partida) tef->Componente.Obter();
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    orvo::testing::WriteFileBytes(dir.path() / "Vestrel_DFe.ini",
                                  "[VestrelNFe]\r\nIntervalo=50\r\n[SAT]\r\nTEFPasta=" + (dir.path() / "troca").string() +
                                      "\r\nTEFTempoLimite=30\r\n");
    monitor.LerIni();
    EXPECT_EQ(tef->Componente.Criado(), feito_na_partida);
    // No card of this run to cancel with the last coupon: nothing is made for the question.
    EXPECT_EQ(tef->CancelarCartaoDoUltimoCupom(), "");
    EXPECT_EQ(tef->Componente.Criado(), feito_na_partida);
    retratos[feito_na_partida ? 0 : 1] = RetratoTEF(*tef, dir.path());
    monitor.FormClose();
  }
  EXPECT_EQ(retratos[1], retratos[0]);
  EXPECT_EQ(retratos[1].at(0), "PastaRaiz=troca/");
  EXPECT_EQ(retratos[1].at(1), "TempoLimiteResposta=30");
  EXPECT_EQ(retratos[1].at(2), "PathBackup=TEF");
  EXPECT_EQ(retratos[1].at(3), "ArqLOG=LOGTEF.TXT");
}

// The window as the settings make it: the fiscal printer of the test driver on a
// pseudo-terminal (its journal kept) and the card-payment component with its exchange folder.
struct JanelaComImpressora {
  JanelaComImpressora() {
    ecf::RegistroModelosECF().RegistrarSeAusente(ecf::NomeModeloECF(ecf::testing::kModeloECFTeste),
                                                [](ecf::TOrvoECF& e) {
                                                  return std::unique_ptr<ecf::TOrvoECFClass>(new ImpressoraComCupom(&e));
                                                });
    EXPECT_FALSE(porta.SlavePath().empty()) << porta.Error();
    porta.Responder(impressora).Start();
    DefinirPastaDoPrograma(dir.path().string() + "/");
    orvo::testing::WriteFileBytes(
        dir.path() / "Vestrel_DFe.ini",
        "[VestrelNFe]\r\nIntervalo=50\r\n[ECF]\r\nModelo=" + std::to_string(ecf::testing::kModeloECFTeste) +
            "\r\nPorta=0\r\nTimeout=2\r\nMapaPortas=COM1=" + porta.SlavePath() + "\r\n[SAT]\r\nTEFPasta=" +
            (dir.path() / "troca").string() + "\r\n");
    RegistrarComponenteECF(monitor);
    RegistrarComponenteTEF(monitor);
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    tef = dynamic_cast<TTEFDoMonitor*>(monitor.OrvoTEFD1.get());
  }
  ~JanelaComImpressora() { porta.Finish(); }
  // The manager's clock drives the component's waits.
  void Ligar(monitor::teste::GerenciadorEmThread& gerenciador) {
    tef->Componente->Troca.Config.Dormir = [&](int ms) { gerenciador.Dormir(ms); };
    tef->Componente->Troca.Config.Agora = [&] { return 46000.5 + gerenciador.RelogioMs() / 86400000.0; };
  }

  orvo::testing::ScriptedSerialDevice porta;
  ImpressoraComDiario impressora;
  const std::shared_ptr<std::vector<std::string>> diario = impressora.diario;
  const std::shared_ptr<std::atomic<bool>> recusarPagamento = impressora.recusarPagamento;
  orvo::testing::TempDir dir;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  TTEFDoMonitor* tef = nullptr;
};

// The test's receipt on the window's printer, subtotalled and waiting for its payment of 33,00.
void AbrirCupomDe33(IECF& ecf) {
  if (!ecf.Ativo()) ecf.Ativar();
  ecf.AbreCupom();
  ecf.VendeItem("12345", "PRODUTO TESTE", "NN", 1, 33.00, 0, "UN", "%", "D", -1);
  ecf.SubtotalizaCupom(0);
}

// The requests the manager took, status checks left out.
std::vector<std::map<std::string, std::string>> Transacoes(monitor::teste::GerenciadorTEFArquivos& gerenciador) {
  std::vector<std::map<std::string, std::string>> transacoes;
  for (const auto& p : gerenciador.Pedidos())
    if (p.at("000-000") != "ATV") transacoes.push_back(p);
  return transacoes;
}

// The manager's journal: the header of each request it took, status checks left out. Every
// settlement names the transaction it settles (its network and NSU): never an empty undo or
// confirmation.
std::vector<std::string> DiarioDoGerenciador(monitor::teste::GerenciadorTEFArquivos& gerenciador) {
  std::vector<std::string> pedidos;
  for (const auto& t : Transacoes(gerenciador)) {
    pedidos.push_back(t.at("000-000"));
    if (t.at("000-000") == "CRT") continue;
    EXPECT_FALSE(t.count("010-000") == 0 || t.at("010-000").empty()) << ::testing::PrintToString(t);
    EXPECT_FALSE(t.count("012-000") == 0 || t.at("012-000").empty()) << ::testing::PrintToString(t);
  }
  return pedidos;
}

// The console's "TEF" action on the window as the settings make it, paid through the TEF-dial
// manager of the test support in the exchange folder the settings name.
TEST(AcaoTesteTEF, SellsTheTestItemAndPaysItByCardThroughTheWindowsPrinter) {
  JanelaComImpressora janela;
  auto& monitor = janela.monitor;
  auto* tef = janela.tef;
  const auto& diario = janela.diario;
  ASSERT_NE(tef, nullptr);
  monitor::teste::GerenciadorTEFArquivos gerenciador(janela.dir.path() / "troca", {});
  janela.Ligar(gerenciador);

  const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
  ASSERT_NE(acao, monitor.Acoes.end());
  EXPECT_EQ(acao->Legenda, "TEF");
  acao->Executar(monitor, {});

  // The manager was started, asked for 33,00 on the receipt's document and the payment settled.
  const auto transacoes = Transacoes(gerenciador);
  ASSERT_EQ(transacoes.size(), 2u);
  EXPECT_EQ(transacoes[0].at("000-000"), "CRT");
  EXPECT_EQ(transacoes[0].at("003-000"), "3300");
  EXPECT_EQ(transacoes[0].at("002-000"), "33");
  EXPECT_EQ(transacoes[1].at("000-000"), "CNF");
  EXPECT_TRUE(gerenciador.Recusados().empty());
  ASSERT_EQ(gerenciador.Transacoes().size(), 1u);
  EXPECT_EQ(gerenciador.Transacoes()[0].estado, "confirmada");

  // The journal: the coupon, the item, the subtotal, the card payment on index "2", the coupon
  // closed, then the voucher in a linked receipt, its two copies apart (the last voucher has no
  // separation after it).
  ASSERT_GE(diario->size(), 7u);
  const std::vector<std::string> inicio(diario->begin(), diario->begin() + 7);
  EXPECT_EQ(inicio, (std::vector<std::string>{"ABRE", "VENDE 12345 1.00 33.00", "SUBTOTAL 0.00", "PAGA 2 33.00",
                                              "FECHA", "VINCULADO 33 2 33.00", "LINHA VIA CLIENTE CRT 100001 L1"}))
      << ::testing::PrintToString(*diario);
  EXPECT_EQ(diario->back(), "FECHARELATORIO");
  EXPECT_EQ(std::count(diario->begin(), diario->end(), "PULA"), 1);  // between the two copies
}

// The console's "TEF" action over every outcome of the card: its answer (or error) names it, the
// component's messages reach the answer pane and the log, the receipt of a card not taken is
// cancelled, and the manager ends with the transaction settled as the outcome says.
TEST(AcaoTesteTEF, EveryOutcomeOfTheCardIsAnsweredShownAndLogged) {
  using G = monitor::teste::GerenciadorTEFArquivos;
  using R = decltype(G::Passo::resposta);
  struct Caso {
    const char* nome;
    std::optional<R> gerenciador;  // none: no manager running
    bool impressoraRecusaPagamento;
    std::string resposta;                   // the answer pane's last line on success
    std::string erro;                       // the error otherwise (its start)
    std::string noLog;                      // a line the log must hold
    const char* estado;                     // the manager's transaction at the end; nullptr: none
    bool cupomCancelado;
    std::vector<std::string> pedidos;       // the manager's journal (status checks left out)
  };
  const Caso casos[] = {
      {"approved", R::Aprovar, false, "OK: TEF aprovado - Rede: REDECARD NSU: 100001", "",
       "TEF: Transação TEF confirmada - Rede: REDECARD NSU: 100001 Valor: 33,00", "confirmada", false, {"CRT", "CNF"}},
      {"declined", R::Recusar, false, "", "TEF não aprovado: Transacao negada. Cupom cancelado.",
       "TEF: Transacao negada", nullptr, true, {"CRT"}},
      {"no reply", R::Silencio, false, "",
       "TEF não aprovado: o gerenciador não respondeu em 180 segundos. Cupom cancelado.", "", nullptr, true, {"CRT"}},
      {"unreadable reply", R::Ilegivel, false, "",
       "TEF não aprovado: resposta ilegível do gerenciador, desprezada. Cupom cancelado.", "", nullptr, true, {"CRT"}},
      {"manager not running", std::nullopt, false, "", "O gerenciador padrão TEF_DIAL não está ativo !", "", nullptr,
       false, {}},
      {"undone", R::Aprovar, true, "",
       "Transação TEF desfeita (Rede: REDECARD NSU: 100001): o cartão não foi cobrado",
       "TEF: Transação TEF desfeita - Rede: REDECARD NSU: 100001 Valor: 33,00", "desfeita", true, {"CRT", "NCN"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    JanelaComImpressora janela;
    auto& monitor = janela.monitor;
    ASSERT_NE(janela.tef, nullptr);
    monitor.Controles.cbLog = true;
    monitor.ArqLogTXT = (janela.dir.path() / "LOG.TXT").string();
    *janela.recusarPagamento = c.impressoraRecusaPagamento;
    std::unique_ptr<G> gerenciador;
    double relogio_ms = 0;
    if (c.gerenciador) {
      G::Roteiro roteiro;
      roteiro.passos[0].resposta = *c.gerenciador;
      if (*c.gerenciador == R::Recusar) roteiro.passos[0].textoOperador.clear();
      gerenciador = std::make_unique<G>(janela.dir.path() / "troca", roteiro);
      janela.Ligar(*gerenciador);
    } else {
      janela.tef->Componente->Troca.Config.Dormir = [&](int ms) { relogio_ms += ms; };
      janela.tef->Componente->Troca.Config.Agora = [&] { return 46000.5 + relogio_ms / 86400000.0; };
    }
    const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
    ASSERT_NE(acao, monitor.Acoes.end());
    monitor.SetStatusBar1("Exception");
    const std::string erro = orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); });
    if (c.erro.empty()) {
      EXPECT_EQ(erro, "");
      ASSERT_GT(monitor.mResp.Count(), 0);
      EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1], c.resposta);
      EXPECT_EQ(monitor.StatusBar1(), "");
    } else {
      EXPECT_TRUE(erro.starts_with(c.erro)) << erro;
    }
    const std::string log =
        std::filesystem::exists(monitor.ArqLogTXT) ? orvo::testing::ReadFileBytes(monitor.ArqLogTXT) : std::string();
    // Each card-payment line of the log carries the time it happened, as the commands' entries do.
    {
      std::istringstream linhas(orvo::rtl::Cp1252ToUtf8(log));
      for (std::string linha; std::getline(linhas, linha);) {
        if (linha.find("TEF: ") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_search(linha, std::regex("^[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} - TEF: ")))
            << linha;
      }
    }
    if (!c.noLog.empty()) {
      EXPECT_NE(orvo::rtl::Cp1252ToUtf8(log).find(c.noLog), std::string::npos) << log;
      EXPECT_NE(monitor.mResp.Text().find(c.noLog), std::string::npos) << monitor.mResp.Text();
    }
    EXPECT_EQ(std::count(janela.diario->begin(), janela.diario->end(), "CANCELA"), c.cupomCancelado ? 1 : 0)
        << ::testing::PrintToString(*janela.diario);
    if (gerenciador) {
      const auto transacoes = gerenciador->Transacoes();
      if (c.estado) {
        ASSERT_EQ(transacoes.size(), 1u);
        EXPECT_EQ(transacoes[0].estado, c.estado);
      } else {
        EXPECT_TRUE(transacoes.empty());
      }
      EXPECT_TRUE(gerenciador->Recusados().empty()) << ::testing::PrintToString(gerenciador->Recusados());
      EXPECT_EQ(DiarioDoGerenciador(*gerenciador), c.pedidos);
    }
  }
}

// "Cancela Ultimo Cupom" after the TEF test's receipt was paid by a confirmed card: the coupon is
// cancelled first (the card's cancellation voucher would make it no longer the last document),
// then the card at its manager, and the answer says so; a card cancellation the manager refuses
// says the coupon is cancelled and what to do about the card; a coupon the printer does not cancel
// leaves the card alone. The manager's journal holds only requests with their transaction.
TEST(AcaoTesteTEF, CancellingTheLastReceiptCancelsTheCouponThenItsCard) {
  using G = monitor::teste::GerenciadorTEFArquivos;
  using R = decltype(G::Passo::resposta);
  enum class Caso { CartaoCancelado, CancelamentoRecusado, CupomNaoCancelado };
  for (const Caso caso : {Caso::CartaoCancelado, Caso::CancelamentoRecusado, Caso::CupomNaoCancelado}) {
    SCOPED_TRACE(static_cast<int>(caso));
    JanelaComImpressora janela;
    auto& monitor = janela.monitor;
    G::Roteiro roteiro;
    roteiro.passos = {G::Passo{}, G::Passo{}};
    if (caso == Caso::CancelamentoRecusado) roteiro.passos[1].resposta = R::Recusar;
    G gerenciador(janela.dir.path() / "troca", roteiro);
    janela.Ligar(gerenciador);
    auto acao = [&](const char* id) {
      return std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [&](const TAcaoTeste& a) { return a.Id == id; });
    };
    ASSERT_EQ(orvo::testing::ExceptionMessage([&] { acao("btnTef")->Executar(monitor, {}); }), "");
    ASSERT_EQ(gerenciador.Transacoes().at(0).estado, "confirmada");
    // A report after the coupon: it is no longer the last document.
    if (caso == Caso::CupomNaoCancelado) {
      ASSERT_EQ(orvo::testing::ExceptionMessage([&] {
                  monitor.OrvoECF1->AbreRelatorioGerencial();
                  monitor.OrvoECF1->FechaRelatorio();
                }),
                "");
    }
    const std::string erro = orvo::testing::ExceptionMessage([&] { acao("Button3")->Executar(monitor, {}); });
    const auto& diario = *janela.diario;
    const auto cancela = std::find(diario.begin(), diario.end(), "CANCELA");
    std::vector<std::string> pedidos;
    for (const auto& t : Transacoes(gerenciador)) {
      pedidos.push_back(t.at("000-000"));
      if (t.at("000-000") != "CRT") {
        EXPECT_EQ(t.at("010-000"), "REDECARD") << t.at("000-000");
        EXPECT_EQ(t.at("012-000"), "100001") << t.at("000-000");
      }
    }
    switch (caso) {
      case Caso::CartaoCancelado:
        EXPECT_EQ(erro, "");
        EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1],
                  "OK: Cupom Cancelado (transação TEF cancelada - Rede: REDECARD NSU: 100001)");
        EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "cancelada");
        ASSERT_NE(cancela, diario.end()) << ::testing::PrintToString(diario);
        EXPECT_NE(std::find(cancela, diario.end(), "GERENCIAL"), diario.end()) << "the card's voucher after the coupon";
        // The sale and its confirmation, the cancellation and its own.
        EXPECT_EQ(pedidos, (std::vector<std::string>{"CRT", "CNF", "CNC", "CNF"}));
        break;
      case Caso::CancelamentoRecusado:
        EXPECT_EQ(erro,
                  "O cupom foi cancelado, mas o cancelamento do cartão (Rede: REDECARD NSU: 100001) não foi aprovado: "
                  "cancele a transação no gerenciador de pagamento antes de devolver o valor ao cliente.");
        EXPECT_NE(cancela, diario.end()) << ::testing::PrintToString(diario);
        EXPECT_NE(gerenciador.Transacoes().at(0).estado, "cancelada");
        EXPECT_EQ(pedidos, (std::vector<std::string>{"CRT", "CNF", "CNC"}));
        break;
      case Caso::CupomNaoCancelado:
        EXPECT_NE(erro.find("Último Documento não é Cupom"), std::string::npos) << erro;
        EXPECT_EQ(cancela, diario.end()) << ::testing::PrintToString(diario);
        EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "confirmada");
        EXPECT_EQ(pedidos, (std::vector<std::string>{"CRT", "CNF"}));
        break;
    }
  }
}

// A card refused at the status step (the manager's status file unreadable or not of this request):
// the receipt waiting in payment is cancelled, so the printer is free for the next sale, and the
// answer says so.
TEST(AcaoTesteTEF, ACardRefusedAtItsStatusLeavesThePrinterFree) {
  using G = monitor::teste::GerenciadorTEFArquivos;
  for (const auto status : {G::Status::SemTrailer, G::Status::IDErrado}) {
    SCOPED_TRACE(static_cast<int>(status));
    JanelaComImpressora janela;
    G::Roteiro roteiro;
    roteiro.passos[0].status = status;
    G gerenciador(janela.dir.path() / "troca", roteiro);
    janela.Ligar(gerenciador);
    auto& monitor = janela.monitor;
    const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
    ASSERT_NE(acao, monitor.Acoes.end());
    const std::string erro = orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); });
    EXPECT_TRUE(erro.starts_with("TEF não aprovado: ")) << erro;
    EXPECT_TRUE(erro.ends_with(" Cupom cancelado.")) << erro;
    EXPECT_EQ(janela.diario->back(), "CANCELA") << ::testing::PrintToString(*janela.diario);
    EXPECT_EQ(monitor.OrvoECF1->Estado(), TOrvoECFEstado::estLivre);
    for (const auto& t : Transacoes(gerenciador)) EXPECT_EQ(t.at("000-000"), "CRT");
  }
}

// The answer pane of the "TEF" action holds the action's own lines only: a command answered from
// the command file while the card is waited for writes its lines there, and they are gone when the
// action ends; what the component showed and the outcome stay.
TEST(AcaoTesteTEF, TheAnswerPaneShowsTheActionsOwnOutcomeOnly) {
  JanelaComImpressora janela;
  monitor::teste::GerenciadorTEFArquivos gerenciador(janela.dir.path() / "troca", {});
  janela.Ligar(gerenciador);
  auto& monitor = janela.monitor;
  std::atomic<bool> respondido{false};
  auto dormir = janela.tef->Componente->Troca.Config.Dormir;
  janela.tef->Componente->Troca.Config.Dormir = [&](int ms) {
    // A command of a terminal answered meanwhile, as the intake answers it on the loop.
    if (!respondido.exchange(true))
      monitor.Loop().Post([&] {
        monitor.mResp.Clear();
        monitor.mResp.Add("NFE.Ativo");
        monitor.mResp.Add("OK: Ativo");
      });
    dormir(ms);
  };
  const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
  ASSERT_NE(acao, monitor.Acoes.end());
  ASSERT_EQ(orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); }), "");
  ASSERT_TRUE(respondido);
  const std::string painel = monitor.mResp.Text();
  EXPECT_EQ(painel.find("OK: Ativo"), std::string::npos) << painel;
  EXPECT_NE(painel.find("TEF: Transacao aprovada"), std::string::npos) << painel;
  EXPECT_EQ(monitor.mResp[monitor.mResp.Count() - 1], "OK: TEF aprovado - Rede: REDECARD NSU: 100001") << painel;
}

// A printer without the card's payment method (the virtual printer's defaults have none): the
// "TEF" action refuses at once naming the method, before any card is charged or any coupon opened.
TEST(AcaoTesteTEF, APrinterWithoutTheCardsPaymentMethodIsRefusedBeforeAnyCharge) {
  using G = monitor::teste::GerenciadorTEFArquivos;
  g_semFormaCartao = true;
  struct Volta {
    ~Volta() { g_semFormaCartao = false; }
  } volta;
  JanelaComImpressora janela;
  G gerenciador(janela.dir.path() / "troca", {});
  janela.Ligar(gerenciador);
  auto& monitor = janela.monitor;
  const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
  ASSERT_NE(acao, monitor.Acoes.end());
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); }),
            "A impressora fiscal não tem a forma de pagamento 2 (cartão), que o teste de TEF usa: programe-a na "
            "impressora e tente de novo. Nenhum cartão foi cobrado.");
  EXPECT_TRUE(Transacoes(gerenciador).empty());
  EXPECT_TRUE(janela.diario->empty()) << ::testing::PrintToString(*janela.diario);
}

// The window never starts a payment manager program: with no manager answering, a program put
// where the TEF-dial manager's would be (in the program folder's "C" and in the exchange folder
// the settings name) is not run, and the action says the manager is not running.
TEST(AcaoTesteTEF, TheManagersProgramInTheProgramFolderIsNeverRun) {
  JanelaComImpressora janela;
  auto& componente = *janela.tef->Componente;
  EXPECT_FALSE(componente.AutoAtivarGP());
  EXPECT_FALSE(componente.AutoFinalizarCupom());
  const std::filesystem::path marca = janela.dir.path() / "executado.txt";
  for (const std::filesystem::path& raiz : {janela.dir.path() / "C", janela.dir.path() / "troca"}) {
    std::filesystem::create_directories(raiz / "TEF_DIAL");
    orvo::testing::WriteFileBytes(raiz / "TEF_DIAL" / "tef_dial.exe", "#!/bin/sh\necho x >> '" + marca.string() + "'\n");
    std::filesystem::permissions(raiz / "TEF_DIAL" / "tef_dial.exe", std::filesystem::perms::owner_all);
  }
  double relogio_ms = 0;
  componente.Troca.Config.Dormir = [&](int ms) { relogio_ms += ms; };
  componente.Troca.Config.Agora = [&] { return 46000.5 + relogio_ms / 86400000.0; };
  auto& monitor = janela.monitor;
  const auto acao = std::find_if(monitor.Acoes.begin(), monitor.Acoes.end(), [](const TAcaoTeste& a) { return a.Id == "btnTef"; });
  ASSERT_NE(acao, monitor.Acoes.end());
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { acao->Executar(monitor, {}); }),
            "O gerenciador padrão TEF_DIAL não está ativo !");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a program started would have written by now
  EXPECT_FALSE(std::filesystem::exists(marca));
}

// Killed after the card was approved and before it was confirmed: at the next card payment the
// component undoes it at its manager, and the undo is shown and logged.
TEST(AcaoTesteTEF, ACardLeftUnconfirmedByACrashIsUndoneAndTold) {
  JanelaComImpressora janela;
  auto& monitor = janela.monitor;
  monitor.Controles.cbLog = true;
  monitor.ArqLogTXT = (janela.dir.path() / "LOG.TXT").string();
  monitor::teste::GerenciadorTEFArquivos gerenciador(janela.dir.path() / "troca", {});
  janela.Ligar(gerenciador);
  // The sale as far as the approval, and no further (the program ended there).
  auto& componente = *janela.tef->Componente;
  AbrirCupomDe33(*monitor.OrvoECF1);
  componente.Inicializar(orvo::tef::TOrvoTEFDTipo::gpTefDial);
  ASSERT_TRUE(componente.CRT(33.00, "2", "33"));
  ASSERT_EQ(gerenciador.Transacoes().at(0).estado, "pendente");

  // A new window on the same folders, as the next start makes it.
  TEventLoop laco;
  TfrmOrvoNfeMonitor outra{laco};
  outra.Controles.cbLog = true;
  outra.ArqLogTXT = monitor.ArqLogTXT;
  RegistrarComponenteTEF(outra);
  auto* tef = dynamic_cast<TTEFDoMonitor*>(outra.OrvoTEFD1.get());
  // The start tells the payment left behind and what it means for its coupon, before any "TEF"
  // (the component made for it).
  EXPECT_FALSE(tef->Componente.Criado());
  outra.IniciarMonitoramento();
  tef->Componente->Troca.Config = componente.Troca.Config;
  tef->Componente->OnInfoECF = [](orvo::tef::TOrvoTEFDInfoECF, std::string& r) { r = "L"; };
  tef->Componente->OnComandaECF = [](orvo::tef::TOrvoTEFDOperacaoECF, orvo::tef::TOrvoTEFDResp&, int& r) { r = 1; };
  tef->Componente->OnComandaECFAbreVinculado = [](const std::string&, const std::string&, double, int& r) { r = 1; };
  tef->Componente->OnComandaECFImprimeVia = [](orvo::tef::TOrvoTEFDTipoRelatorio, int, const orvo::rtl::TStringList&,
                                              int& r) { r = 1; };
  const std::string aviso =
      "TEF: Transação TEF não confirmada por uma execução interrompida (Rede: REDECARD NSU: 100001 Valor: 33,00): "
      "será desfeita no próximo \"TEF\" e o cartão não será cobrado; o cupom que ela pagava não está pago: "
      "cancele-o com \"Cancela Ultimo Cupom\".";
  EXPECT_NE(outra.mResp.Text().find(aviso), std::string::npos) << outra.mResp.Text();
  EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "pendente");
  tef->Componente->Inicializar(orvo::tef::TOrvoTEFDTipo::gpTefDial);
  EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "desfeita");
  EXPECT_EQ(DiarioDoGerenciador(gerenciador), (std::vector<std::string>{"CRT", "NCN"}));
  const std::string linha = "TEF: Transação TEF desfeita - Rede: REDECARD NSU: 100001 Valor: 33,00";
  EXPECT_NE(outra.mResp.Text().find(linha), std::string::npos) << outra.mResp.Text();
  EXPECT_NE(orvo::rtl::Cp1252ToUtf8(orvo::testing::ReadFileBytes(outra.ArqLogTXT)).find(linha), std::string::npos);
}

// The PayGo manager on the window's component: the point of sale's identification and
// capabilities reach the manager, and the merchant copy of its reply is the one printed.
TEST(ComponenteTEFPayGo, PaysTheReceiptThroughTheWindowsPrinter) {
  JanelaComImpressora janela;
  ASSERT_NE(janela.tef, nullptr);
  auto& componente = *janela.tef->Componente;
  componente.Identificacao.RazaoSocial = "LOJA EXEMPLO LTDA";
  monitor::teste::GerenciadorTEFArquivos::Roteiro roteiro;
  roteiro.arquivos = {"PAYGO/REQ/intpos.001", "PAYGO/RESP/intpos.001", "PAYGO/RESP/intpos.sts"};
  roteiro.versaoInterface = "225";
  roteiro.passos[0].linhasExtras = "714-000 = 1\r\n715-001 = \"VIA DO ESTABELECIMENTO\"\r\n739-000 = 044\r\n";
  monitor::teste::GerenciadorTEFArquivos gerenciador(janela.dir.path() / "troca", roteiro);
  janela.Ligar(gerenciador);

  AbrirCupomDe33(*janela.monitor.OrvoECF1);
  componente.Inicializar(orvo::tef::TOrvoTEFDTipo::gpPayGo);
  ASSERT_TRUE(componente.CRT(33.00, "2", "33"));
  // The window finishes the receipt itself once the card covers it.
  componente.FinalizarCupom();
  componente.ImprimirTransacoesPendentes();

  const auto transacoes = Transacoes(gerenciador);
  ASSERT_EQ(transacoes.size(), 2u);
  EXPECT_EQ(transacoes[0].at("000-000"), "CRT");
  EXPECT_EQ(transacoes[0].at("733-000"), "225");
  EXPECT_EQ(transacoes[0].at("706-000"), "143");
  EXPECT_EQ(transacoes[0].at("716-000"), "LOJA EXEMPLO LTDA");
  EXPECT_EQ(transacoes[0].at("725-000"), "OrvoTEFDPayGo 1.0.2");
  EXPECT_EQ(transacoes[1].at("000-000"), "CNF");
  EXPECT_TRUE(gerenciador.Recusados().empty());
  EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "confirmada");

  const auto& diario = *janela.diario;
  ASSERT_GE(diario.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(diario.begin(), diario.begin() + 7),
            (std::vector<std::string>{"ABRE", "VENDE 12345 1.00 33.00", "SUBTOTAL 0.00", "PAGA 2 33.00", "FECHA",
                                      "VINCULADO 33 2 33.00", "LINHA VIA CLIENTE CRT 100001 L1"}))
      << ::testing::PrintToString(diario);
  EXPECT_NE(std::find(diario.begin(), diario.end(), "LINHA VIA DO ESTABELECIMENTO"), diario.end());
  EXPECT_EQ(diario.back(), "FECHARELATORIO");
}

}  // namespace
}  // namespace orvo::monitor
