#include "tef/tef_banese.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using Banese = monitor::teste::GerenciadorBanese;
using T = TOrvoTEFDTipo;
using teste::ECFSimulado;

using teste::kInicio;

TEST(PedidoDeVendaBanese, AmountInCentsTwelveDigits) {
  struct Caso {
    double valor;
    const char* linha;
  } casos[] = {
      {7.05, "SP0001TTTTC000000000705"},
      {12.34, "SP0001TTTTC000000001234"},
      {0.10, "SP0001TTTTC000000000010"},
      {1234567.89, "SP0001TTTTC000123456789"},
      {12345678901.5, "SP0001TTTTC123456789015"},  // twelve digits exactly
      {123456789012.5, "SP0001TTTTC123456789012"},  // longer: cut to its first twelve
  };
  for (const Caso& c : casos) EXPECT_EQ(PedidoDeVendaBanese(c.valor), c.linha) << c.valor;
}

TEST(ComprovanteBanese, FortyCharacterSlicesFromCharacter25) {
  const std::string cabeca(24, 'x');
  struct Caso {
    std::string linha;
    std::vector<std::string> linhas;
  } casos[] = {
      {cabeca, {}},
      {cabeca + "A", {}},  // 25 characters: the start is not below the length
      {cabeca + "AB", {"AB"}},
      {cabeca + std::string(40, 'C') + "DE", {std::string(40, 'C'), "DE"}},
      {"", {}},
  };
  for (const Caso& c : casos) {
    const rtl::TStringList l = ComprovanteBanese(c.linha);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.end()), c.linhas) << c.linha.size();
  }
}

// The Banese program of the test support on a temporary root; each request it takes enters
// the printer's journal as "BANESE <line>", so the order of requests and printing shows.
class ManagerBanese : public ::testing::Test {
 protected:
  void Montar(Banese::Roteiro roteiro = {}) {
    banese = std::make_unique<Banese>(dir.path() / "C", std::move(roteiro));
    tef.Troca.Config.PastaRaiz = (dir.path() / "C").string();
    tef.Troca.Config.Agora = [this] { return kInicio + banese->RelogioMs() / 86400000.0; };
    tef.Troca.Config.Dormir = [this](int ms) {
      banese->Dormir(ms);
      const auto pedidos = banese->Pedidos();
      for (; vistos < pedidos.size(); ++vistos) ecf.diario.push_back("BANESE " + pedidos[vistos]);
    };
    tef.SetPathBackup((dir.path() / "backup").string());
    tef.OnAguardaResp = [this](const std::string&, int, bool& interromper) {
      if (aoAguardar) aoAguardar(interromper);
    };
    tef.OnGravarLog = [this](TOrvoTEFDTipo, const std::string& l, bool& tratado) {
      log.push_back(l);
      tratado = true;
    };
    ecf.Ligar(tef);
    tef.Inicializar(T::gpBanese);
    g = dynamic_cast<TOrvoTEFDBanese*>(&tef.TEF());
    ASSERT_NE(g, nullptr);
  }
  fs::path Arquivo(const std::string& relativo) const { return dir.path() / "C" / "bcard" / relativo; }
  std::vector<std::string> Impressora() const {
    std::vector<std::string> d;
    for (const auto& l : ecf.diario)
      if (!l.starts_with("BANESE")) d.push_back(l);
    return d;
  }
  bool Mostrou(const std::string& m) const {
    return std::find(ecf.mensagens.begin(), ecf.mensagens.end(), m) != ecf.mensagens.end();
  }
  bool Registrou(const std::string& trecho) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
  }

  orvo::testing::TempDir dir;
  ECFSimulado ecf;
  std::unique_ptr<Banese> banese;
  TOrvoTEFD tef;
  TOrvoTEFDBanese* g = nullptr;
  size_t vistos = 0;
  std::function<void(bool&)> aoAguardar;
  std::vector<std::string> log;
};

TEST_F(ManagerBanese, SaleIsConfirmedBeforeTheReceiptIsPrinted) {
  tef.SetAutoEfetuarPagamento(true);
  Montar();
  ecf.Venda(7.05, 'P');
  ASSERT_TRUE(tef.CRT(7.05, "01", "55"));

  EXPECT_EQ(banese->Pedidos().at(0), "SP0001TTTTC000000000705");
  EXPECT_EQ(banese->Pedidos().at(1), "CF0000TTTT00");
  const auto diario = ecf.Diario();
  const auto cf = std::find(diario.begin(), diario.end(), "BANESE CF0000TTTT00");
  const auto impressora = std::find_if(diario.begin(), diario.end(), [](const std::string& l) { return !l.starts_with("BANESE"); });
  ASSERT_NE(cf, diario.end());
  ASSERT_NE(impressora, diario.end());
  EXPECT_LT(cf, impressora);
  // The payment registered, the receipt closed and the voucher printed from the response.
  EXPECT_EQ(*impressora, "Pagamento 01 7,05");
  EXPECT_NE(std::find(diario.begin(), diario.end(), "Via trVinculado 1 COMPROVANTE BANESE VENDA APROVADA NSU 00"),
            diario.end());
  EXPECT_TRUE(banese->Recusados().empty());
  EXPECT_EQ(banese->Confirmadas(), 1);
  // The copy for a reprint is kept; the exchange files are gone.
  EXPECT_EQ(orvo::testing::ReadFileBytes(Arquivo("resposta.txt")),
            Banese::PrimeiraLinha("00", "COMPROVANTE BANESE VENDA APROVADA NSU 000123 VIA DO CLIENTE") + "\r\n");
  EXPECT_FALSE(fs::exists(Arquivo("req/pergunta.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resp/resposta.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resp/status.txt")));
}

// The program asked to stop in the pause after the confirmation was written: the exchange ends
// with the stop and the program's reply and status files stay as they are.
TEST_F(ManagerBanese, AStopAfterTheConfirmationLeavesTheReplyAndStatusFiles) {
  tef.SetAutoEfetuarPagamento(true);
  Montar();
  std::optional<orvo::testing::PedidoDeParada> parada;
  tef.Troca.Config.Dormir = [this, &parada](int ms) {
    banese->Dormir(ms);
    const auto pedidos = banese->Pedidos();
    if (parada || pedidos.empty() || pedidos.back() != "CF0000TTTT00") return;
    // What the program wrote after taking the confirmation.
    orvo::testing::WriteFileBytes(Arquivo("resp/status.txt"), "OK\r\n");
    orvo::testing::WriteFileBytes(Arquivo("resp/resposta.txt"), Banese::PrimeiraLinha("00", "CONFIRMADA") + "\r\n");
    parada.emplace();
  };
  ecf.Venda(7.05, 'P');
  const std::string erro = orvo::testing::ExceptionMessage([&] { tef.CRT(7.05, "01", "55"); });
  const bool resposta = fs::exists(Arquivo("resp/resposta.txt")), status = fs::exists(Arquivo("resp/status.txt"));
  const bool parou = parada.has_value();
  parada.reset();
  ASSERT_TRUE(parou);
  EXPECT_EQ(erro, kMsgEsperaTEFInterrompida);
  EXPECT_TRUE(resposta);
  EXPECT_TRUE(status);
}

TEST_F(ManagerBanese, SaleReplyLinesOfThePendingRecord) {
  tef.SetAutoFinalizarCupom(false);
  Montar();
  ecf.Venda(7.05, 'P');
  ASSERT_TRUE(tef.CRT(7.05, "01"));
  ASSERT_EQ(tef.RespostasPendentes().Count(), 1);
  auto& r = dynamic_cast<TOrvoTEFDRespBanese&>(tef.RespostasPendentes().Objects(0));
  EXPECT_EQ(r.TipoGP, T::gpBanese);
  EXPECT_EQ(r.NSU, "120000");  // the time of the sale
  EXPECT_EQ(r.ModalidadePagtoDescrita, "T.E.F.");
  EXPECT_EQ(r.Header, "CRT");
  EXPECT_EQ(r.LeInformacao(899, 103).AsString(), "705");
  EXPECT_EQ(r.LeInformacao(899, 130).AsString(), "IMPRIMINDO...");
  EXPECT_EQ(r.TextoEspecialOperador, "IMPRIMINDO...");
  EXPECT_EQ(r.IndiceFPG_ECF(), "01");
  EXPECT_TRUE(r.TransacaoAprovada());
  const std::vector<std::string> via{"COMPROVANTE BANESE VENDA APROVADA NSU 00", "0123 VIA DO CLIENTE"};
  EXPECT_EQ(std::vector<std::string>(r.ImagemComprovante1aVia.begin(), r.ImagemComprovante1aVia.end()), via);
  EXPECT_EQ(std::vector<std::string>(r.ImagemComprovante2aVia.begin(), r.ImagemComprovante2aVia.end()), via);
}

TEST_F(ManagerBanese, RefusedSaleShowsTheProgramsText) {
  Montar({{{"05", "CARTAO INVALIDO"}}});
  ecf.Venda(7.05, 'P');
  EXPECT_FALSE(tef.CRT(7.05, "01"));
  EXPECT_TRUE(Mostrou("opmOK: CARTAO INVALIDO"));
  EXPECT_EQ(banese->Pedidos(), (std::vector<std::string>{"SP0001TTTTC000000000705"}));
  EXPECT_FALSE(fs::exists(Arquivo("req/pergunta.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resp/resposta.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resposta.txt")));
  EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
  EXPECT_TRUE(Impressora().empty());
}

TEST_F(ManagerBanese, AShortFirstLineIsAFailedRequest) {
  Montar();
  // A program that answers with a first line too short to hold its code.
  banese.reset();
  rtl::TDateTime relogio = kInicio;
  tef.Troca.Config.Agora = [&] { return relogio; };
  tef.Troca.Config.Dormir = [&](int ms) {
    relogio += ms / 86400000.0;
    if (fs::exists(Arquivo("req/pergunta.txt")) && !fs::exists(Arquivo("resp/resposta.txt"))) {
      orvo::testing::WriteFileBytes(Arquivo("resp/status.txt"), "OK\r\n");
      orvo::testing::WriteFileBytes(Arquivo("resp/resposta.txt"), "BANESE0000000000010\r\n");  // 19 characters
    }
  };
  ecf.Venda(7.05, 'P');
  EXPECT_FALSE(tef.CRT(7.05, "01"));
  EXPECT_TRUE(Registrou("Resposta sem código de retorno"));
  EXPECT_FALSE(fs::exists(Arquivo("req/pergunta.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resp/resposta.txt")));
}

TEST_F(ManagerBanese, AdministrativeMenu) {
  Montar();
  struct Caso {
    const char* nome;
    int escolha;  // -2: no event
    bool comBackup;
    bool resultado;
    std::vector<std::string> pedidos;
    const char* mensagem;  // nullptr: none
    bool imprime;
  } casos[] = {
      {"sem evento", -2, true, false, {}, nullptr, false},
      {"nada escolhido", -1, true, false, {}, nullptr, false},
      {"reimpressão sem cópia", 1, false, false, {}, "opmOK: Não existe arquivo de resposta para imprimir", false},
      {"reimpressão", 1, true, true, {}, nullptr, true},
      {"L", 2, false, true, {"SP0001TTTTL", "CF0000TTTT00"}, nullptr, true},
      {"outra escolha sem cópia", 5, false, false, {}, "opmOK: Não existe arquivo de resposta para imprimir", false},
      {"M", 3, false, true, {"SP0001TTTTM"}, nullptr, true},
  };
  for (const Caso& c : casos) {
    std::error_code erro;
    fs::remove(Arquivo("resposta.txt"), erro);
    fs::remove(Arquivo("copiamovimento.txt"), erro);
    if (c.comBackup)
      orvo::testing::WriteFileBytes(Arquivo("resposta.txt"), Banese::PrimeiraLinha("00", "SEGUNDA VIA DO CUPOM") + "\r\n");
    if (c.escolha == -2)
      g->OnObtemInformacao = nullptr;
    else
      g->OnObtemInformacao = [&](int& item) {
        EXPECT_EQ(item, -1);
        item = c.escolha;
      };
    const size_t antes = banese->Pedidos().size();
    ecf.diario.clear();
    ecf.mensagens.clear();
    vistos = antes;
    EXPECT_EQ(tef.ADM(), c.resultado) << c.nome;
    const auto pedidos = banese->Pedidos();
    EXPECT_EQ(std::vector<std::string>(pedidos.begin() + static_cast<long>(antes), pedidos.end()), c.pedidos) << c.nome;
    if (c.mensagem) {
      EXPECT_TRUE(Mostrou(c.mensagem)) << c.nome;
    }
    const auto impressora = Impressora();
    if (c.imprime) {
      ASSERT_EQ(impressora.size(), 3u) << c.nome;
      EXPECT_EQ(impressora[0], "opeAbreGerencial");
      EXPECT_TRUE(impressora[1].starts_with("Via trGerencial 1 ")) << impressora[1];
      EXPECT_EQ(impressora[2], "opeFechaGerencial");
      EXPECT_TRUE(Mostrou("opmExibirMsgOperador: IMPRIMINDO...")) << c.nome;
    } else {
      EXPECT_TRUE(impressora.empty()) << c.nome;
    }
  }
  // M keeps a copy of its own, the reprint's untouched.
  EXPECT_TRUE(fs::exists(Arquivo("copiamovimento.txt")));
  EXPECT_FALSE(fs::exists(Arquivo("resposta.txt")));
  EXPECT_TRUE(banese->Recusados().empty());
}

TEST_F(ManagerBanese, AdministrativeReceiptWithoutLinesIsNotPrintedNorAsked) {
  Montar();
  orvo::testing::WriteFileBytes(Arquivo("resposta.txt"), std::string(25, 'x') + "\r\n");
  g->OnObtemInformacao = [](int& item) { item = 1; };
  EXPECT_TRUE(tef.ADM());
  EXPECT_TRUE(Impressora().empty());
  EXPECT_TRUE(std::none_of(ecf.mensagens.begin(), ecf.mensagens.end(),
                           [](const std::string& m) { return m.starts_with("opmYesNo"); }));
}

TEST_F(ManagerBanese, PrintingIsRetriedABoundedNumberOfTimes) {
  Montar();
  orvo::testing::WriteFileBytes(Arquivo("resposta.txt"), Banese::PrimeiraLinha("00", "SEGUNDA VIA") + "\r\n");
  g->OnObtemInformacao = [](int& item) { item = 1; };
  for (int i = 0; i < 10; ++i) ecf.falhas.insert("Via");
  ecf.respostas.assign(10, kMrYes);  // the operator always wants to try again
  EXPECT_THROW(tef.ADM(), EOrvoTEFDECF);
  EXPECT_EQ(std::count(ecf.diario.begin(), ecf.diario.end(), "opeAbreGerencial"), kTentativasDeImpressao);
  // A "no" ends at once.
  ecf.falhas.clear();
  ecf.falhas.insert("Via");
  ecf.estado = 'L';
  ecf.respostas.clear();
  ecf.diario.clear();
  EXPECT_TRUE(tef.ADM());
  EXPECT_EQ(std::count(ecf.diario.begin(), ecf.diario.end(), "opeAbreGerencial"), 1);
  EXPECT_TRUE(Mostrou("opmYesNo: Impressora não responde\r\nDeseja imprimir novamente ?"));
}

TEST_F(ManagerBanese, ChequeCancellationAndStartingDoNothing) {
  Montar();
  ecf.Venda(10, 'P');
  EXPECT_FALSE(tef.CHQ(10.00, "01"));
  EXPECT_TRUE(tef.CNC("REDE", "123", kInicio, 10.00));
  tef.NCN("REDE", "123", "", 10.00);
  EXPECT_TRUE(fs::is_empty(Arquivo("req")));
  EXPECT_TRUE(banese->Pedidos().empty());
  try {
    g->AtivarGP();
    FAIL();
  } catch (const EOrvoTEFDErro& e) {
    EXPECT_EQ(std::string(e.what()), "CliBanese não pode ser ativado localmente");
  }
}

TEST_F(ManagerBanese, StartUpSettlesBackupsWithoutAnyRequest) {
  // A confirmed and an unconfirmed payment of a run that ended with the receipt open.
  fs::create_directories(dir.path() / "backup");
  orvo::testing::WriteFileBytes(dir.path() / "backup" / "Orvo_Banese_001.tef",
                                "134-000 = 101010\r\n899-001 = S\r\n899-100 = CRT\r\n899-102 = 55\r\n");
  orvo::testing::WriteFileBytes(dir.path() / "backup" / "Orvo_Banese_002.tef",
                                "134-000 = 202020\r\n899-100 = CRT\r\n899-102 = 66\r\n");
  Montar();
  EXPECT_TRUE(fs::is_empty(dir.path() / "backup"));
  EXPECT_TRUE(fs::is_empty(Arquivo("req")));
  EXPECT_TRUE(banese->Pedidos().empty());
}

TEST_F(ManagerBanese, BusyManagerRefusesAnotherTransaction) {
  Montar();
  ecf.Venda(20, 'P');
  std::string erro;
  aoAguardar = [&](bool&) {
    if (!erro.empty()) return;
    try {
      tef.CRT(5.00, "01");
      erro = "aceita";
    } catch (const EOrvoTEFDErro& e) {
      erro = e.what();
    }
  };
  EXPECT_TRUE(tef.CRT(7.05, "01"));
  EXPECT_EQ(erro, "Requisição anterior não concluida");
  EXPECT_EQ(banese->Pedidos().at(0), "SP0001TTTTC000000000705");
}

TEST_F(ManagerBanese, CancelledOrUnansweredWaitIsARefusalNotAFileError) {
  struct Caso {
    const char* nome;
    bool cancelar;
    const char* registro;
  } casos[] = {
      {"cancelada", true, "espera interrompida"},
      {"sem resposta", false, "tempo limite de resposta esgotado (2 s)"},
  };
  Montar({{{"00", "X", true}}});
  tef.TempoLimiteResposta = 2;
  for (const Caso& c : casos) {
    log.clear();
    aoAguardar = [&](bool& interromper) { interromper = c.cancelar; };
    ecf.Venda(7.05, 'P');
    EXPECT_FALSE(tef.CRT(7.05, "01")) << c.nome;
    EXPECT_TRUE(Registrou(c.registro)) << c.nome;
    EXPECT_FALSE(g->AguardandoResposta());
    EXPECT_FALSE(fs::exists(Arquivo("req/pergunta.txt"))) << c.nome;
  }
}

TEST_F(ManagerBanese, PendingBackupsAreConfirmedAndTheLastReceiptAskedAgain) {
  Montar();
  banese->Conhecer(2);  // approved in an earlier run
  fs::create_directories(dir.path() / "backup");
  orvo::testing::WriteFileBytes(dir.path() / "backup" / "Orvo_Banese_001.tef", "134-000 = 101010\r\n899-100 = CRT\r\n");
  orvo::testing::WriteFileBytes(dir.path() / "backup" / "Orvo_Banese_002.tef", "134-000 = 202020\r\n");
  g->ConfirmarEReimprimirTransacoesPendentes();
  EXPECT_TRUE(fs::is_empty(dir.path() / "backup"));
  const auto pedidos = banese->Pedidos();
  EXPECT_EQ(std::count(pedidos.begin(), pedidos.end(), "CF0000TTTT00"), 2);
  EXPECT_TRUE(Mostrou("opmOK: Transação TEF efetuada.\r\nFavor Re-Imprimir Ultimo Cupom \r\nNSU: 101010\r\nNSU: 202020"));

  // One that cannot be confirmed (the request folder is gone) is kept, logged, and not tried for
  // ever.
  orvo::testing::WriteFileBytes(dir.path() / "backup" / "Orvo_Banese_003.tef", "134-000 = 303030\r\n");
  fs::remove_all(Arquivo("req"));
  log.clear();
  g->ConfirmarEReimprimirTransacoesPendentes();
  EXPECT_TRUE(fs::exists(dir.path() / "backup" / "Orvo_Banese_003.tef"));
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("Transação pendente não resolvida") != std::string::npos; }),
            tef.TentativasPendentes);
}

}  // namespace
}  // namespace orvo::tef
