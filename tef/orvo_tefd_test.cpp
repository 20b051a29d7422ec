#include "tef/orvo_tefd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tef/tef_txt.h"
#include "tests/support/driver_harness.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"
#include "tef/ecf_simulado_test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using Gerenciador = monitor::teste::GerenciadorTEFArquivos;
using teste::ECFSimulado;

// A TEF_DIAL manager on a temporary root, its clock driving the component's waits.
class TEFDial : public ::testing::Test {
 protected:
  void Montar(Gerenciador::Roteiro roteiro = {}) {
    gerenciador = std::make_unique<Gerenciador>(dir.path() / "C", std::move(roteiro));
    tef = std::make_unique<TOrvoTEFD>();
    Configurar(*tef);
  }
  void Configurar(TOrvoTEFD& t) {
    t.Troca.Config.PastaRaiz = (dir.path() / "C").string();
    t.Troca.Config.Agora = [this] { return kInicio + gerenciador->RelogioMs() / 86400000.0; };
    t.Troca.Config.Dormir = [this](int ms) { gerenciador->Dormir(ms); };
    t.SetPathBackup((dir.path() / "backup").string());
    ecf.Ligar(t);
    t.OnAguardaResp = [this](const std::string& arq, int s, bool&) { esperas.emplace_back(arq, s); };
  }
  std::string Backup(int n) const {
    char nome[40];
    std::snprintf(nome, sizeof nome, "Orvo_TEF_DIAL_%03d.tef", n);
    return (dir.path() / "backup" / nome).string();
  }
  template <class F>
  std::string Erro(F f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  static constexpr double kInicio = 46000.5;
  testing::TempDir dir;
  ECFSimulado ecf;
  std::unique_ptr<Gerenciador> gerenciador;
  std::unique_ptr<TOrvoTEFD> tef;
  std::vector<std::pair<std::string, int>> esperas;
};

TEST_F(TEFDial, CardPaymentRequestIsWrittenWholeAndTheApprovalBackedUp) {
  Montar();
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef->CRT(10.50, "03", "123"));

  const auto pedidos = gerenciador->Pedidos();
  const auto crt = std::find_if(pedidos.begin(), pedidos.end(), [](const auto& p) { return p.at("000-000") == "CRT"; });
  ASSERT_NE(crt, pedidos.end());
  EXPECT_EQ(crt->at("003-000"), "1050");
  EXPECT_EQ(crt->at("004-000"), "0");
  EXPECT_EQ(crt->at("002-000"), "123");
  EXPECT_EQ(crt->at("999-999"), "0");
  EXPECT_FALSE(crt->at("001-000").empty());
  EXPECT_EQ(gerenciador->Parciais(), 0);
  EXPECT_TRUE(gerenciador->Recusados().empty());

  // The approval is kept until the receipt is closed: the backup with its internal lines, the
  // pending list, the manager's reply file.
  ASSERT_TRUE(fs::exists(Backup(1)));
  TOrvoTEFDRespTXT copia;
  copia.LeArquivo(Backup(1));
  EXPECT_EQ(copia.Header, "CRT");
  EXPECT_EQ(copia.IndiceFPG_ECF(), "03");
  EXPECT_TRUE(copia.TransacaoAprovada());
  ASSERT_EQ(tef->RespostasPendentes().Count(), 1);
  EXPECT_DOUBLE_EQ(tef->RespostasPendentes().SaldoRestante(), 39.50);
  EXPECT_TRUE(fs::exists(dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001"));
  EXPECT_EQ(gerenciador->Transacoes().at(0).estado, "pendente");
}

// The program asked to stop in the pause during which the manager answered the card payment: the
// wait ends with the stop, the reply and the request stay where the manager and the point of
// sale left them, and nothing more (no confirmation, no cancellation) goes to the manager.
TEST_F(TEFDial, AStopDuringTheReplyWaitLeavesTheExchangeFilesAndSendsNothingMore) {
  Montar();
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(50.00, 'P');
  const fs::path resposta = dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001";
  std::optional<orvo::testing::PedidoDeParada> parada;
  size_t pedidos = 0;
  tef->Troca.Config.Dormir = [&](int ms) {
    gerenciador->Dormir(ms);
    if (parada || !fs::exists(resposta)) return;
    const auto vistos = gerenciador->Pedidos();
    if (std::none_of(vistos.begin(), vistos.end(), [](const auto& p) { return p.at("000-000") == "CRT"; })) return;
    pedidos = vistos.size();
    parada.emplace();
  };
  const std::string erro = Erro([&] { tef->CRT(10.50, "03", "123"); });
  const bool respostaFicou = fs::exists(resposta);
  const size_t depois = gerenciador->Pedidos().size();
  parada.reset();
  ASSERT_GT(pedidos, 0u);
  EXPECT_EQ(erro, kMsgEsperaTEFInterrompida);
  EXPECT_TRUE(respostaFicou);
  EXPECT_EQ(depois, pedidos);
  EXPECT_EQ(gerenciador->Transacoes().at(0).estado, "pendente");
}

// A file of the exchange is left at a stop, and the stop is raised, by either delete: the caller
// never goes on as if it were deleted (a confirmed payment's reply and backup, the status file of a
// request whose reply is read next).
TEST_F(TEFDial, AFileToDeleteIsLeftAtAStopAndTheStopRaised) {
  Montar();
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  const fs::path arquivo = dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001";
  fs::create_directories(arquivo.parent_path());
  const struct {
    const char* nome;
    std::function<void()> apagar;
  } casos[] = {
      {"ApagarEConferir", [&] { tef->TEF().ApagarEConferir(arquivo.string()); }},
      {"Apagar", [&] { tef->TEF().Apagar(arquivo.string()); }},
  };
  for (const auto& c : casos) {
    std::ofstream(arquivo) << "000-000 = CRT\n";
    {
      orvo::testing::PedidoDeParada parada;
      EXPECT_EQ(Erro(c.apagar), kMsgEsperaTEFInterrompida) << c.nome;
    }
    EXPECT_TRUE(fs::exists(arquivo)) << c.nome;
    EXPECT_EQ(Erro(c.apagar), "") << c.nome;
    EXPECT_FALSE(fs::exists(arquivo)) << c.nome;
    // A file that is not there holds nothing to keep: the stop is not raised for it.
    orvo::testing::PedidoDeParada parada;
    EXPECT_EQ(Erro(c.apagar), "") << c.nome;
  }
}

TEST_F(TEFDial, ValueChecksBeforeTheRequest) {
  Montar();
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  struct Caso { const char* nome; char estado; double troco; double valor; const char* erro; } casos[] = {
      {"zero depois de arredondar", 'P', 0, 0.004, "Valor inválido"},
      {"acima do saldo sem troco", 'P', 0, 50.01, "Operação TEF deve ser limitada ao Saldo restante a Pagar"},
      {"troco de 10,02", 'P', 10, 60.02, "Operação TEF permite Troco Máximo de R$ 10,00"},
      {"impressora livre", 'L', 0, 10, "ECF deve estar em Estado de \"Venda\", \"Pagamento\" ou \"Não Fiscal\""},
  };
  for (const auto& c : casos) {
    ecf.Venda(50.00, c.estado);
    tef->TrocoMaximo = c.troco;
    EXPECT_EQ(Erro([&] { tef->CRT(c.valor, "01"); }), c.erro) << c.nome;
  }
  const std::vector<std::string> pedidos = gerenciador->Headers();
  EXPECT_TRUE(std::none_of(pedidos.begin(), pedidos.end(), [](const std::string& h) { return h == "CRT"; }));
  // Change up to the limit passes.
  ecf.Venda(50.00, 'P');
  tef->TrocoMaximo = 10;
  tef->SetAutoFinalizarCupom(false);
  EXPECT_TRUE(tef->CRT(60.00, "01"));

  EXPECT_EQ(Erro([&] { tef->SetEsperaSleep(5); }), "Valor mínimo de EsperaSleep deve ser: 10");
  EXPECT_EQ(Erro([&] { tef->SetEsperaSleep(501); }), "Valor máximo de EsperaSleep deve ser: 500");
  EXPECT_EQ(Erro([&] { tef->SetEsperaSleep(10); }), "");
  EXPECT_EQ(Erro([&] { tef->SetMultiplosCartoes(true); }),
            "Existem Respostas Pendentes. Não é possível alterar \"MultiplosCartoes\"");
}

TEST_F(TEFDial, SilentManagerIsReportedAfterTheStatusWait) {
  Gerenciador::Roteiro r;
  r.statusSemTransacao = Gerenciador::Status::Nenhum;
  Montar(r);
  tef->SetAutoAtivarGP(false);
  tef->SetEsperaSTS(2);
  EXPECT_EQ(Erro([&] { tef->Inicializar(TOrvoTEFDTipo::gpTefDial); }),
            "O gerenciador padrão TEF_DIAL não está ativo !");
  EXPECT_FALSE(tef->Inicializado(TOrvoTEFDTipo::gpTefDial));
  // Seconds left while waiting for the status, counting down, then one final -1.
  ASSERT_GE(esperas.size(), 3u);
  EXPECT_EQ(esperas.back(), std::make_pair(std::string("C:\\TEF_DIAL\\resp\\intpos.sts"), -1));
  EXPECT_EQ(esperas.front().second, 1);
  EXPECT_EQ(std::count_if(esperas.begin(), esperas.end(), [](const auto& e) { return e.second == -1; }), 1);
  for (size_t i = 1; i + 1 < esperas.size(); ++i) EXPECT_LE(esperas[i].second, esperas[i - 1].second);
}

TEST_F(TEFDial, StatusOfAnotherRequestIsRefused) {
  struct Caso { Gerenciador::Status status; } casos[] = {{Gerenciador::Status::SemTrailer}, {Gerenciador::Status::IDErrado}};
  for (const auto& c : casos) {
    Gerenciador::Roteiro r;
    r.statusSemTransacao = c.status;
    Montar(r);
    tef->SetAutoAtivarGP(false);
    EXPECT_EQ(Erro([&] { tef->Inicializar(TOrvoTEFDTipo::gpTefDial); }),
              "Falha na comunicação com o Gereciador Padrão: TEF_DIAL");
  }
}

TEST_F(TEFDial, StaleReplyIsDroppedAndTheRightOneAccepted) {
  Gerenciador::Roteiro r;
  r.passos = {{Gerenciador::Status::Normal, Gerenciador::Resposta::VelhaDepoisCerta, 0, "", ""}};
  Montar(r);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(20, 'P');
  tef->SetAutoFinalizarCupom(false);
  esperas.clear();
  ASSERT_TRUE(tef->CRT(20, "01"));
  EXPECT_EQ(tef->RespostasPendentes().Objects(0).NSU, "100001");
  // Seconds elapsed while waiting for the reply, each wait ending with -1.
  const auto resp = std::count_if(esperas.begin(), esperas.end(), [](const auto& e) {
    return e.first == "C:\\TEF_DIAL\\resp\\intpos.001" && e.second == -1;
  });
  EXPECT_EQ(resp, 2);
}

TEST_F(TEFDial, ReplyWaitIsBoundedAndTakenAsRefused) {
  Gerenciador::Roteiro r;
  r.passos = {{Gerenciador::Status::Normal, Gerenciador::Resposta::Silencio, 0, "", ""}};
  Montar(r);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  tef->TempoLimiteResposta = 3;
  ecf.Venda(20, 'P');
  EXPECT_FALSE(tef->CRT(20, "01"));
  EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
  EXPECT_FALSE(fs::exists(Backup(1)));
}

// A reply to the card payment with a field that does not read: the payment fails naming the
// field and its text, the transaction is undone at the manager, nothing is kept pending or
// backed up, and the next payment goes through as on a fresh component.
TEST_F(TEFDial, AReplyWhoseFieldDoesNotReadUndoesThePayment) {
  struct Caso {
    const char* chave;
    const char* texto;
    const char* erro;
  } casos[] = {
      {"003-000", "2O00", "Campo 003-000 com conteúdo inválido: \"2O00\""},
      {"003-000", "20,0O", "Campo 003-000 com conteúdo inválido: \"20,0O\""},
      {"022-000", "15l22026", "Campo 022-000 com conteúdo inválido: \"15l22026\""},
      {"022-000", "31022026", "Campo 022-000 com conteúdo inválido: \"31022026\""},
      {"023-000", "1015", "Campo 023-000 com conteúdo inválido: \"1015\""},
      {"028-000", "3x", "Campo 028-000 com conteúdo inválido: \"3x\""},
      {"003-000", "=0O3-000", "Campo chave da linha com conteúdo inválido: \"0O3-000 = 2000\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.chave) + " " + c.texto);
    Gerenciador::Roteiro r;
    Gerenciador::Passo ruim;
    ruim.camposAlterados = {{c.chave, c.texto}};
    r.passos = {ruim, Gerenciador::Passo{}};
    tef.reset();
    gerenciador.reset();
    fs::remove_all(dir.path() / "C");
    fs::remove_all(dir.path() / "backup");
    Montar(r);
    tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
    tef->SetAutoFinalizarCupom(false);
    ecf.Venda(50.00, 'P');
    EXPECT_EQ(Erro([&] { tef->CRT(20.00, "03", "9"); }), std::string("Resposta do Gerenciador Padrão TEF_DIAL ilegível: ") + c.erro);
    EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
    EXPECT_FALSE(fs::exists(Backup(1)));
    EXPECT_FALSE(fs::exists(dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001"));
    ASSERT_EQ(gerenciador->Transacoes().size(), 1u);
    EXPECT_EQ(gerenciador->Transacoes()[0].estado, "desfeita");
    const std::vector<std::string> h = gerenciador->Headers();
    EXPECT_EQ(std::count(h.begin(), h.end(), "CNF"), 0);
    EXPECT_TRUE(gerenciador->Recusados().empty());

    ASSERT_TRUE(tef->CRT(20.00, "03", "9"));
    ASSERT_EQ(tef->RespostasPendentes().Count(), 1);
    EXPECT_DOUBLE_EQ(tef->RespostasPendentes().Objects(0).ValorTotal, 20.00);
    EXPECT_DOUBLE_EQ(tef->RespostasPendentes().SaldoRestante(), 30.00);
  }
}

// Blank or absent typed fields keep their meaning: no date, no count, no amount.
TEST_F(TEFDial, BlankTypedFieldsOfAReplyReadAsAbsent) {
  Gerenciador::Roteiro r;
  Gerenciador::Passo passo;
  passo.camposAlterados = {{"022-000", " "}, {"023-000", ""}, {"013-000", "A1B2"}};
  r.passos = {passo};
  Montar(r);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  tef->SetAutoFinalizarCupom(false);
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef->CRT(20.00, "03", "9"));
  const TOrvoTEFResp& p = tef->RespostasPendentes().Objects(0);
  EXPECT_EQ(p.DataHoraTransacaoComprovante, 0);
  EXPECT_EQ(p.CodigoAutorizacaoTransacao, "A1B2");
  EXPECT_DOUBLE_EQ(p.ValorTotal, 20.00);
}

// A reply left by an earlier run whose fields do not read is undone at the next start by the
// texts that name it, and its file removed.
TEST_F(TEFDial, AnUnreadableReplyLeftByAnEarlierRunIsUndoneAtStart) {
  Montar();
  gerenciador->Conhecer({"CRT", "REDECARD", "777", "2000", "pendente"});
  fs::create_directories(dir.path() / "C" / "TEF_DIAL" / "resp");
  testing::WriteFileBytes(dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001",
                          "000-000 = CRT\r\n001-000 = 5\r\n003-000 = 2O00\r\n009-000 = 0\r\n010-000 = REDECARD\r\n"
                          "012-000 = 777\r\n027-000 = FIN777\r\n028-000 = 1\r\n029-001 = \"X\"\r\n999-999 = 0\r\n");
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  EXPECT_EQ(gerenciador->Transacoes().at(0).estado, "desfeita");
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001"));
}

TEST_F(TEFDial, TwoCardSaleClosesTheReceiptAndPrintsEachVoucherInItsLinkedReceipt) {
  Montar();
  tef->SetMultiplosCartoes(true);
  tef->SetAutoEfetuarPagamento(true);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef->CRT(30.00, "03", "77"));
  ASSERT_TRUE(tef->CRT(20.00, "04", "77"));

  const std::vector<std::string> esperado{
      "REQ CRT",
      "Pagamento 03 30,00",
      "REQ CNF",
      "REQ CRT",
      "Pagamento 04 20,00",
      "opeFechaCupom",
      "AbreVinculado 77 03 30,00",
      "Via trVinculado 1 VIA CLIENTE CRT 100001 L1",
      "opePulaLinhas",
      "Destaque a 1ª Via",
      "Via trVinculado 2 VIA LOJA CRT 100001 L4",
      "opePulaLinhas",
      "Destaque a 2ª Via",
      "opeFechaVinculado",
      "AbreVinculado 77 04 20,00",
      "Via trVinculado 1 VIA CLIENTE CRT 100002 L1",
      "opePulaLinhas",
      "Destaque a 1ª Via",
      "Via trVinculado 2 VIA LOJA CRT 100002 L4",
      "opeFechaVinculado",
      "REQ CNF",
  };
  EXPECT_EQ(ecf.Diario(), esperado);
  EXPECT_EQ(ecf.estado, 'L');
  EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
  EXPECT_FALSE(fs::exists(Backup(1)));
  EXPECT_FALSE(fs::exists(Backup(2)));
  for (const auto& t : gerenciador->Transacoes()) EXPECT_EQ(t.estado, "confirmada") << t.nsu;
  EXPECT_TRUE(gerenciador->Recusados().empty());
}

TEST_F(TEFDial, PrintingFailureEitherCancelsOrGoesToOneManagerialReport) {
  struct Caso { int resposta; const char* estadoTransacao; int gerenciais; } casos[] = {
      {7, "desfeita", 0},
      {6, "confirmada", 1},
  };
  for (const auto& c : casos) {
    Montar();
    tef->SetAutoEfetuarPagamento(true);
    tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
    ecf.Venda(25.00, 'P');
    ecf.diario.clear();
    ecf.falhas = {"Via"};
    ecf.respostas = {c.resposta};
    tef->CRT(25.00, "03", "9");
    const auto d = ecf.Diario();
    EXPECT_EQ(std::count(d.begin(), d.end(), "opeAbreGerencial"), c.gerenciais) << c.resposta;
    ASSERT_EQ(gerenciador->Transacoes().size(), 1u);
    EXPECT_EQ(gerenciador->Transacoes()[0].estado, c.estadoTransacao) << c.resposta;
    EXPECT_FALSE(fs::exists(Backup(1))) << c.resposta;
    EXPECT_EQ(tef->RespostasPendentes().Count(), 0);
    EXPECT_TRUE(gerenciador->Recusados().empty());
    ecf = ECFSimulado();
  }
}

// A card the printer refuses to record (its payment method missing, its paper jammed): the card is
// undone once, by its own transaction, and the reply to that undo is no transaction to undo again.
TEST_F(TEFDial, APaymentThePrinterRefusesIsUndoneOnceByItsOwnTransaction) {
  Montar();
  tef->SetAutoEfetuarPagamento(true);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(25.00, 'P');
  ecf.diario.clear();
  ecf.falhas = {"Pagamento", "Pagamento", "Pagamento"};
  ecf.respostas = {7, 7, 7};
  std::vector<std::string> desfeitas;  // the NSU of each payment told undone
  tef->OnDepoisCancelarTransacoes = [&](TOrvoTEFDRespostasPendentes& canceladas) {
    for (int i = 0; i < canceladas.Count(); ++i) desfeitas.push_back(canceladas.Objects(i).NSU);
  };
  try {
    tef->CRT(25.00, "03", "9");
  } catch (const std::exception&) {
    // The printer's refusal is the caller's to tell.
  }
  const auto d = ecf.Diario({"Via", "opePulaLinhas", "Destaque", "ope"});
  EXPECT_EQ(std::count(d.begin(), d.end(), "REQ NCN"), 1) << ::testing::PrintToString(d);
  ASSERT_EQ(gerenciador->Transacoes().size(), 1u);
  EXPECT_EQ(gerenciador->Transacoes()[0].estado, "desfeita");
  EXPECT_EQ(desfeitas.size(), 1u);
  for (const std::string& nsu : desfeitas) EXPECT_FALSE(nsu.empty()) << ::testing::PrintToString(desfeitas);
  EXPECT_TRUE(gerenciador->Recusados().empty()) << ::testing::PrintToString(gerenciador->Recusados());
}

TEST_F(TEFDial, StartUpUndoesUnconfirmedAndCancelsConfirmedBackups) {
  Montar();
  tef->SetMultiplosCartoes(true);
  tef->SetAutoFinalizarCupom(false);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(50.00, 'V');
  ASSERT_TRUE(tef->CRT(10.00, "03"));
  ASSERT_TRUE(tef->CRT(15.00, "04"));  // confirms the first card
  ASSERT_TRUE(fs::exists(Backup(1)));
  ASSERT_TRUE(fs::exists(Backup(2)));
  tef.reset();  // the point of sale stops here

  ecf.diario.clear();
  tef = std::make_unique<TOrvoTEFD>();
  Configurar(*tef);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  const auto d = ecf.Diario({"Via", "opePulaLinhas", "Destaque", "ope"});
  EXPECT_EQ(d, (std::vector<std::string>{"REQ NCN", "REQ CNC", "REQ CNF"}));
  const auto t = gerenciador->Transacoes();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].estado, "cancelada");
  EXPECT_EQ(t[1].estado, "desfeita");
  EXPECT_FALSE(fs::exists(Backup(1)));
  EXPECT_FALSE(fs::exists(Backup(2)));
  EXPECT_TRUE(gerenciador->Recusados().empty());
}

TEST_F(TEFDial, ConfirmedBeforeTheVouchersAPrintingFailureDeletesInsteadOfCancelling) {
  Montar();
  tef->ConfirmarAntesDosComprovantes = true;
  tef->SetAutoEfetuarPagamento(true);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(10.00, 'P');
  ecf.falhas = {"Via"};
  ecf.respostas = {7};
  tef->CRT(10.00, "03");
  const auto d = ecf.Diario({"Via", "Destaque", "ope", "Abre", "Pagamento"});
  EXPECT_EQ(d, (std::vector<std::string>{"REQ CRT", "REQ CNF"}));
  EXPECT_EQ(gerenciador->Transacoes().at(0).estado, "confirmada");
  EXPECT_FALSE(fs::exists(Backup(1)));
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TEF_DIAL" / "resp" / "intpos.001"));
}

TEST_F(TEFDial, AuttarMarksACardWhilePaymentsArePending) {
  Gerenciador::Roteiro r;
  r.arquivos = {"Auttar_TefIP/req/intpos.001", "Auttar_TefIP/resp/intpos.001", "Auttar_TefIP/resp/intpos.sts"};
  Montar(r);
  tef->SetMultiplosCartoes(true);
  tef->SetAutoFinalizarCupom(false);
  tef->Inicializar(TOrvoTEFDTipo::gpTefAuttar);
  ecf.Venda(30, 'P');
  ASSERT_TRUE(tef->CRT(10, "01"));
  ASSERT_TRUE(tef->CRT(10, "01"));
  std::vector<std::string> marcas;
  for (const auto& p : gerenciador->Pedidos())
    if (p.at("000-000") == "CRT" || p.at("000-000") == "CNF")
      marcas.push_back(p.at("000-000") + (p.count("099-000") ? "=" + p.at("099-000") : ""));
  EXPECT_EQ(marcas, (std::vector<std::string>{"CRT", "CNF=1", "CRT=1"}));
}

TEST_F(TEFDial, ManagersThatFailToStartAreReportedTogether) {
  Gerenciador::Roteiro r;
  r.statusSemTransacao = Gerenciador::Status::Nenhum;
  Montar(r);
  tef->SetAutoAtivarGP(false);
  tef->SetEsperaSTS(1);
  tef->Gerenciador(TOrvoTEFDTipo::gpTefDial)->Habilitado = true;
  tef->Gerenciador(TOrvoTEFDTipo::gpTefGpu)->Habilitado = true;
  EXPECT_EQ(Erro([&] { tef->Inicializar(); }),
            "O gerenciador padrão TEF_DIAL não está ativo !\r\nO gerenciador padrão TEF_GPU não está ativo !\r\n");
}

TEST_F(TEFDial, ChequeInAManagerialReportSendsTheRestOfTheVouchersThere) {
  Montar();
  tef->SetMultiplosCartoes(true);
  tef->SetAutoEfetuarPagamento(true);
  tef->CHQEmGerencial = true;
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef->CRT(30.00, "03", "5"));
  ASSERT_TRUE(tef->CHQ(20.00, "01", "5", "12345678901234567890", 'F', "12345678909"));
  const auto d = ecf.Diario({"Via", "Destaque", "opePula", "REQ", "Pagamento"});
  EXPECT_EQ(d, (std::vector<std::string>{"opeFechaCupom", "AbreVinculado 5 03 30,00", "opeFechaVinculado",
                                         "opeAbreGerencial", "opeFechaGerencial"}));
  for (const auto& t : gerenciador->Transacoes()) EXPECT_EQ(t.estado, "confirmada") << t.header;
}

TEST_F(TEFDial, LogHidesCardData) {
  Montar();
  const std::string log = (dir.path() / "tef.log").string();
  tef->SetArqLOG(log);
  tef->Gerenciador(TOrvoTEFDTipo::gpTefDial)->LogDebug = true;
  tef->SetAutoFinalizarCupom(false);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(10, 'P');
  ASSERT_TRUE(tef->CRT(10, "01"));
  std::string texto = testing::ReadFileBytes(log);
  EXPECT_TRUE(texto.starts_with("-- ")) << texto.substr(0, 40);
  EXPECT_NE(texto.find(" - TEF_DIAL IniciarRequisicao: CRT"), std::string::npos);
  EXPECT_NE(texto.find("300-001 = ****"), std::string::npos);
  // The card's digits appear nowhere; the folder's name, which the log names and whose digits
  // are random, is taken out first.
  const std::string pasta = dir.path().string();
  for (size_t p = texto.find(pasta); p != std::string::npos; p = texto.find(pasta, p)) texto.erase(p, pasta.size());
  EXPECT_EQ(texto.find("1229"), std::string::npos);
}

TEST_F(TEFDial, BackupNumbersFillTheFirstGapAndStopAt999) {
  Montar();
  tef->SetAutoFinalizarCupom(false);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  fs::create_directories(dir.path() / "backup");
  testing::WriteFileBytes(Backup(1), "000-000 = ADM\r\n");
  testing::WriteFileBytes(Backup(3), "000-000 = ADM\r\n");
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef->CRT(5.00, "01"));
  EXPECT_TRUE(fs::exists(Backup(2)));

  for (int n = 1; n <= 999; ++n)
    if (!fs::exists(Backup(n))) testing::WriteFileBytes(Backup(n), "000-000 = ADM\r\n");
  EXPECT_EQ(Erro([&] { tef->CRT(5.00, "01"); }),
            "Não há número livre para a cópia de segurança da transação TEF em: " + (dir.path() / "backup").string());
}

TEST_F(TEFDial, RepliesAreFoundInFoldersOfAnotherCase) {
  Gerenciador::Roteiro r;
  r.arquivos = {"Tef_dial/Req/Intpos.001", "Tef_dial/Resp/Intpos.001", "Tef_dial/Resp/Intpos.sts"};
  Montar(r);
  tef->Inicializar(TOrvoTEFDTipo::gpTefDial);
  ecf.Venda(10, 'P');
  tef->SetAutoFinalizarCupom(false);
  ASSERT_TRUE(tef->CRT(10, "01"));
  EXPECT_EQ(tef->RespostasPendentes().Objects(0).NSU, "100001");
  EXPECT_FALSE(fs::exists(dir.path() / "C" / "TEF_DIAL"));
}

TEST_F(TEFDial, ManagerProgramIsStartedWhenSilent) {
  // Real time here: the program started is a process of its own.
  const fs::path raiz = dir.path() / "C";
  TOrvoTEFD t;
  t.Troca.Config.PastaRaiz = raiz.string();
  t.SetPathBackup((dir.path() / "backup").string());
  ecf.Ligar(t);
  t.SetEsperaSTS(1);
  t.SetEsperaSleep(50);
  TOrvoTEFDClass& dial = *t.Gerenciador(TOrvoTEFDTipo::gpTefDial);
  dial.SetGPExeName(ORVO_TEF_FAKE_MANAGER);
  dial.SetGPParametros("\"" + raiz.string() + "\"");
  t.Inicializar(TOrvoTEFDTipo::gpTefDial);
  EXPECT_TRUE(t.Inicializado());
  EXPECT_NE(std::find(ecf.mensagens.begin(), ecf.mensagens.end(),
                      "opmOK: O Gerenciador Padrão não está ativo e será ativado automaticamente!"),
            ecf.mensagens.end());
  testing::WriteFileBytes(raiz / "parar", "");
}

// Every file manager of the registry that exchanges the common text files (the others write
// files of their own format, tested in their own suites): its request lands in its own folder
// below the root, its reply is read and its voucher printed.
class GerenciadorDeArquivos : public orvo::testing::TesteDeDriver {};

bool TrocaArquivosDeTexto(const std::string& nome) {
  TOrvoTEFD tef;
  for (const auto& m : tef.Gerenciadores())
    if (NomeDoTipo(m->Tipo()) == nome) return dynamic_cast<TOrvoTEFDClassTXT*>(m) != nullptr;
  return false;
}

// A manager's Windows name below the root, as the manager itself names it.
std::string AbaixoDaRaiz(const std::string& nome) {
  std::string r = nome.substr(3);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

TEST_P(GerenciadorDeArquivos, RequestLandsInItsFolderAndTheReplyIsRead) {
  testing::TempDir dir;
  TOrvoTEFD tef;
  TOrvoTEFDClass* g = nullptr;
  for (const auto& m : tef.Gerenciadores())
    if (NomeDoTipo(m->Tipo()) == GetParam()) g = m;
  ASSERT_NE(g, nullptr);
  Gerenciador::Roteiro r;
  r.arquivos = {AbaixoDaRaiz(g->ArqReq()), AbaixoDaRaiz(g->ArqResp()), AbaixoDaRaiz(g->ArqSTS())};
  Gerenciador gerenciador(dir.path() / "C", r);
  tef.Troca.Config.PastaRaiz = (dir.path() / "C").string();
  tef.Troca.Config.Agora = [&] { return 46000.5 + gerenciador.RelogioMs() / 86400000.0; };
  tef.Troca.Config.Dormir = [&](int ms) { gerenciador.Dormir(ms); };
  tef.SetPathBackup((dir.path() / "backup").string());
  ECFSimulado ecf;
  ecf.Ligar(tef);
  tef.Inicializar(g->Tipo());
  ASSERT_TRUE(tef.ADM());
  EXPECT_EQ(gerenciador.Headers(), (std::vector<std::string>{"ATV", "ATV", "ADM", "ATV", "CNF"}));
  EXPECT_TRUE(gerenciador.Recusados().empty());
  const auto d = ecf.Diario();
  EXPECT_NE(std::find(d.begin(), d.end(), "Via trGerencial 1 VIA CLIENTE ADM 100001 L1"), d.end());
  EXPECT_EQ(gerenciador.Transacoes().at(0).estado, "confirmada");
  EXPECT_EQ(gerenciador.Parciais(), 0);
}
ORVO_TESTAR_CADA_DRIVER_QUE(GerenciadorDeArquivos, RegistrarGerenciadoresTEF, RegistroGerenciadoresTEF(),
                            TrocaArquivosDeTexto);

TEST(TOrvoTEFD, ManagersRefuseToStartWithoutTheirEvents) {
  TOrvoTEFD tef;
  ECFSimulado ecf;
  ecf.Ligar(tef);
  testing::TempDir dir;
  tef.SetPathBackup(dir.path().string());
  EXPECT_EQ(tef.GPAtual(), TOrvoTEFDTipo::gpPayGo);
  EXPECT_FALSE(tef.Inicializado());
  try {
    tef.Inicializar(TOrvoTEFDTipo::gpCliSiTef);
    FAIL();
  } catch (const EOrvoTEFDErro& e) {
    EXPECT_EQ(std::string(e.what()), "Evento \"OnAguardaResp\" não programado");
  }
  tef.OnAguardaResp = [](const std::string&, int, bool&) {};
  // The PayGo Web manager's dialogue events belong to its library client.
  try {
    tef.Inicializar(TOrvoTEFDTipo::gpPayGoWeb);
    FAIL();
  } catch (const EOrvoTEFErro& e) {
    EXPECT_EQ(std::string(e.what()), "Evento OnObtemCampo não atribuido");
  }
}

// The managers are made when first asked for. One made after the component's settings changed
// holds what a manager made with the component holds after the same changes; and one made in the
// middle of a request leaves the component's states, and their events, alone.
TEST(TOrvoTEFD, AManagerMadeAtItsFirstUseHoldsWhatOneMadeWithTheComponentWould) {
  struct Ajuste {
    const char* nome;
    std::function<void(TOrvoTEFD&)> aplicar;
  };
  const Ajuste ajustes[] = {
      {"no setting changed", [](TOrvoTEFD&) {}},
      {"three copies, then four", [](TOrvoTEFD& t) { t.SetNumVias(3); t.SetNumVias(4); }},
      {"one copy, then back to two", [](TOrvoTEFD& t) { t.SetNumVias(1); t.SetNumVias(2); }},
      {"status wait of 9 s", [](TOrvoTEFD& t) { t.SetEsperaSTS(9); }},
      {"a log, then another", [](TOrvoTEFD& t) { t.SetArqLOG("/tmp/a.log"); t.SetArqLOG("/tmp/b.log"); }},
      {"the manager never started by the component", [](TOrvoTEFD& t) { t.SetAutoAtivarGP(false); }},
      {"all of them", [](TOrvoTEFD& t) {
         t.SetNumVias(3);
         t.SetEsperaSTS(12);
         t.SetArqLOG("/tmp/c.log");
         t.SetAutoAtivarGP(false);
       }},
  };
  for (const Ajuste& ajuste : ajustes) {
    SCOPED_TRACE(ajuste.nome);
    // Every manager made before the settings change, as a component that made them all at once.
    TOrvoTEFD antes;
    const std::vector<TOrvoTEFDClass*> feitos = antes.Gerenciadores();
    ajuste.aplicar(antes);
    TOrvoTEFD depois;
    ajuste.aplicar(depois);
    ASSERT_EQ(feitos.size(), TOrvoTEFD::kQuantidadeGerenciadores);
    for (TOrvoTEFDClass* feito : feitos) {
      SCOPED_TRACE(NomeDoTipo(feito->Tipo()));
      TOrvoTEFDClass* novo = depois.Gerenciador(feito->Tipo());
      ASSERT_NE(novo, nullptr);
      EXPECT_EQ(novo->NumVias(), feito->NumVias());
      EXPECT_EQ(novo->EsperaSTS, feito->EsperaSTS);
      EXPECT_EQ(novo->ArqLOG, feito->ArqLOG);
      EXPECT_EQ(novo->AutoAtivarGP, feito->AutoAtivarGP);
      EXPECT_EQ(novo->Habilitado, feito->Habilitado);
      EXPECT_EQ(novo->Inicializado(), feito->Inicializado());
    }
    // The same managers, in the same order.
    const std::vector<TOrvoTEFDClass*> todos = depois.Gerenciadores();
    ASSERT_EQ(todos.size(), feitos.size());
    for (std::size_t i = 0; i < todos.size(); ++i) EXPECT_EQ(todos[i]->Tipo(), feitos[i]->Tipo());
  }

  TOrvoTEFD tef;
  int avisos = 0;
  tef.OnMudaEstadoReq = [&](TOrvoTEFDReqEstado) { ++avisos; };
  tef.OnMudaEstadoResp = [&](TOrvoTEFDRespEstado) { ++avisos; };
  tef.SetEstadoReq(TOrvoTEFDReqEstado::reqAguardandoResposta);
  tef.SetEstadoResp(TOrvoTEFDRespEstado::respAguardandoResposta);
  ASSERT_EQ(avisos, 2);
  ASSERT_NE(tef.Gerenciador(TOrvoTEFDTipo::gpCliSiTef), nullptr);
  EXPECT_EQ(tef.EstadoReq(), TOrvoTEFDReqEstado::reqAguardandoResposta);
  EXPECT_EQ(tef.EstadoResp(), TOrvoTEFDRespEstado::respAguardandoResposta);
  EXPECT_EQ(avisos, 2);
  tef.SetEstadoReq(TOrvoTEFDReqEstado::reqFinalizada);
  EXPECT_EQ(avisos, 3);
}

TEST(TOrvoTEFD, PrinterStateAndAnswers) {
  TOrvoTEFD tef;
  std::string resposta;
  tef.OnInfoECF = [&](TOrvoTEFDInfoECF, std::string& r) { r = resposta; };
  tef.OnExibeMsg = [](TOrvoTEFDOperacaoMensagem, const std::string&, int&) {};
  tef.SetGPAtual(TOrvoTEFDTipo::gpTefDial);
  struct { const char* r; char estado; } estados[] = {{"p", 'P'}, {"L", 'L'}, {"v", 'V'}, {"R", 'R'}};
  for (const auto& c : estados) {
    resposta = c.r;
    EXPECT_EQ(tef.EstadoECF(), c.estado) << c.r;
  }
  resposta = "X";
  EXPECT_THROW(tef.EstadoECF(), EOrvoTEFDECF);
  resposta = "abc";
  EXPECT_THROW(tef.InfoECFAsDouble(TOrvoTEFDInfoECF::ineSubTotal), EOrvoTEFDErro);
  // A default stands for an empty answer only, never for one that does not read.
  EXPECT_THROW(tef.InfoECFAsDouble(TOrvoTEFDInfoECF::ineTotalAPagar, 0), EOrvoTEFDErro);
  resposta = " ";
  EXPECT_EQ(tef.InfoECFAsDouble(TOrvoTEFDInfoECF::ineTotalAPagar, 0), 0);
  EXPECT_THROW(tef.InfoECFAsDouble(TOrvoTEFDInfoECF::ineSubTotal), EOrvoTEFDErro);
  resposta = "12,345";
  EXPECT_DOUBLE_EQ(tef.InfoECFAsDouble(TOrvoTEFDInfoECF::ineSubTotal), 12.34);

  // A printer event that leaves the preset answer or answers 0.
  struct { int ret; const char* msg; } retornos[] = {
      {-1, "Operação [opeFechaCupom] não tratada em \"OnComandaECF\""},
      {0, "Erro ao executar Operação: [opeFechaCupom]"},
  };
  for (const auto& c : retornos) {
    tef.OnComandaECF = [&](TOrvoTEFDOperacaoECF, TOrvoTEFDResp&, int& r) { if (c.ret >= 0) r = c.ret; };
    try {
      tef.ComandarECF(TOrvoTEFDOperacaoECF::opeFechaCupom);
      FAIL();
    } catch (const EOrvoTEFDECF& e) {
      EXPECT_EQ(std::string(e.what()), c.msg);
    }
  }
  tef.SetPathBackup("  /tmp/tef/ ");
  EXPECT_EQ(tef.PathBackup(), "/tmp/tef");
}

TEST(TOrvoTEFD, PrinterQuestionsAndSubtotal) {
  TOrvoTEFD tef;
  tef.SetGPAtual(TOrvoTEFDTipo::gpTefDial);
  std::vector<std::string> feito;
  int falhas = 1;
  tef.OnInfoECF = [&](TOrvoTEFDInfoECF, std::string& r) {
    if (falhas-- > 0) throw std::runtime_error("porta fechada");
    r = "V";
  };
  std::deque<int> respostas{6};
  tef.OnExibeMsg = [&](TOrvoTEFDOperacaoMensagem op, const std::string& m, int& modal) {
    feito.push_back(NomeDaOperacao(op) + ": " + m);
    if (!respostas.empty()) modal = respostas.front(), respostas.pop_front();
  };
  // A printer that fails and an operator who answers yes: asked again.
  EXPECT_EQ(tef.EstadoECF(), 'V');
  EXPECT_EQ(feito, (std::vector<std::string>{"opmYesNo: Impressora não responde.\r\nDeseja continuar ?"}));
  // ... and No: the printer's error.
  falhas = 1;
  EXPECT_THROW(tef.EstadoECF(), EOrvoTEFDECF);

  // The subtotal without its own event is the printer command; with it, the event and then the
  // payments.
  tef.OnComandaECF = [&](TOrvoTEFDOperacaoECF op, TOrvoTEFDResp&, int& r) {
    feito.push_back(NomeDaOperacao(op));
    r = 1;
  };
  feito.clear();
  tef.ECFSubtotaliza(-1.25);
  tef.OnComandaECFSubtotaliza = [&](double d, int& r) {
    feito.push_back("Subtotaliza " + FormatarValorTEF(d));
    r = 1;
  };
  tef.ECFSubtotaliza(-1.25);
  EXPECT_EQ(feito, (std::vector<std::string>{"opeSubTotalizaCupom", "Subtotaliza -1,25", "opeImprimePagamentos"}));
  // A payment without its event is not handled.
  try {
    tef.ECFPagamento("01", 1);
    FAIL();
  } catch (const EOrvoTEFDECF& e) {
    EXPECT_EQ(std::string(e.what()), "\"OnComandaECFPagamento\" não tratada");
  }
}

TEST(TOrvoTEFD, KeptMessageDelaysTheNextOfItsKind) {
  TOrvoTEFD tef;
  tef.SetGPAtual(TOrvoTEFDTipo::gpTefDial);
  double agora = 46000.5;
  int dormido = 0;
  tef.Troca.Config.Agora = [&] { return agora; };
  tef.Troca.Config.Dormir = [&](int ms) {
    dormido += ms;
    agora += ms / 86400000.0;
  };
  tef.OnExibeMsg = [](TOrvoTEFDOperacaoMensagem, const std::string&, int&) {};
  tef.DoExibeMsg(TOrvoTEFDOperacaoMensagem::opmExibirMsgCliente, "Retire o cartao", true);
  tef.DoExibeMsg(TOrvoTEFDOperacaoMensagem::opmExibirMsgOperador, "outro");
  EXPECT_EQ(dormido, 0);  // a message of the other kind is not delayed
  tef.DoExibeMsg(TOrvoTEFDOperacaoMensagem::opmExibirMsgCliente, "proxima");
  EXPECT_GE(dormido, 5000);
  EXPECT_LE(dormido, 5000 + 250);
}

TEST(TOrvoTEFD, PendingRepliesGroupByMethodAndOrder) {
  TOrvoTEFD tef;
  auto add = [&](const char* idx, int ordem, double v) {
    auto r = std::make_unique<TOrvoTEFDRespTXT>();
    r->SetIndiceFPG_ECF(idx);
    r->SetOrdemPagamento(ordem);
    r->ValorTotal = v;
    tef.RespostasPendentes().Add(std::move(r));
  };
  add("02", 3, 1);
  add("01", 1, 2);
  add("01", 1, 3);
  add("05", 2, 4);
  add("06", 999, 5);
  add("07", 999, 6);
  TOrvoTEFDArrayGrupoRespostasPendentes g;
  tef.AgruparRespostasPendentes(g);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0].IndiceFPG_ECF, "01");
  EXPECT_DOUBLE_EQ(g[0].Total, 5);
  EXPECT_EQ(g[1].OrdemPagamento, 2);
  EXPECT_EQ(g[2].OrdemPagamento, 3);
  EXPECT_EQ(g[3].IndiceFPG_ECF, "06");
  EXPECT_EQ(g[4].IndiceFPG_ECF, "07");
}

TEST(TOrvoTEFDRespTXT, MapsTheReplyLines) {
  struct Caso { const char* nome; std::string linhas; const char* status; bool aprovada; int via1; int via2; } casos[] = {
      {"tres linhas por via", "028-000 = 3\r\n029-001 = \"A\"\r\n029-002 = B\r\n029-003 = C\r\n029-004 = D\r\n029-005 = E\r\n029-006 = F\r\n", "00", true, 3, 3},
      {"so uma via", "028-000 = 3\r\n029-001 = \"A\"\r\n029-002 = B\r\n029-003 = C\r\n", "p1", true, 3, 3},
      {"recusada", "", "5", false, 0, 0},
      {"sem status", "", "", false, 0, 0},
  };
  for (const auto& c : casos) {
    testing::TempDir dir;
    testing::WriteFileBytes(dir.path() / "r.001", "000-000 = CRT\r\n001-000 = 7\r\n009-000 = " + std::string(c.status) +
                                                      "\r\n" + c.linhas + "999-999 = 0\r\n");
    TOrvoTEFDRespTXT r;
    r.LeArquivo((dir.path() / "r.001").string());
    EXPECT_EQ(r.TransacaoAprovada(), c.aprovada) << c.nome;
    EXPECT_EQ(r.ImagemComprovante1aVia.Count(), c.via1) << c.nome;
    EXPECT_EQ(r.ImagemComprovante2aVia.Count(), c.via2) << c.nome;
    EXPECT_EQ(r.Confirmar, c.via1 > 0) << c.nome;
    EXPECT_TRUE(r.TrailerOk());
    if (c.via1 > 0) {
      EXPECT_EQ(r.ImagemComprovante1aVia[0], "A") << c.nome;
    }
  }
  TOrvoTEFDRespTXT r;
  r.Conteudo().GravaInformacao(11, 0, "21");
  r.Conteudo().GravaInformacao(24, 0, "01022027");
  r.Conteudo().GravaInformacao(715, 18, "411111X1234");
  r.Conteudo().GravaInformacao(565, 10, "XX0312345");
  r.ConteudoToProperty();
  EXPECT_EQ(r.TipoOperacao, TOrvoTEFRespTipoOperacao::opPreDatado);
  EXPECT_TRUE(r.Debito);
  EXPECT_EQ(r.DataPreDatado, rtl::EncodeDate(2027, 2, 1));
  EXPECT_EQ(r.BIN, "411111");
  EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, "1234");
  EXPECT_EQ(r.DocumentoPessoa, "123");

  // The document's size is two digits: another size is refused, the document not shown.
  for (const char* documento : {"XXab12345", "XX3", "XX-112345"}) {
    TOrvoTEFDRespTXT outra;
    outra.Conteudo().GravaInformacao(565, 10, documento);
    const std::string erro = orvo::testing::ExceptionMessage([&] { outra.ConteudoToProperty(); });
    EXPECT_EQ(erro.rfind("Campo 565-010 (tamanho do documento) com conteúdo inválido: \"", 0), 0u) << erro;
    EXPECT_EQ(erro.find("12345"), std::string::npos) << erro;
  }
}

TEST(MascararDadosDoCartao, HidesCardNumbersExpiryAndHolder) {
  EXPECT_EQ(MascararDadosDoCartao("000-000 = CRT\r\n300-001 = 1229\r\n300-002 = FULANO\r\n740-000 = 4111111111111111\r\n"
                                  "003-000 = 1050\r\n"),
            "000-000 = CRT\r\n300-001 = ****\r\n300-002 = ******\r\n740-000 = 411111******1111\r\n003-000 = 1050\r\n");
  // PayGo's card lines: the masked number as it comes, the holder and the expiry hidden.
  EXPECT_EQ(MascararDadosDoCartao("740-000 = 41111122\r\n741-000 = FULANO\r\n747-000 = 1229\r\n748-000 = VISA\r\n"),
            "740-000 = ********\r\n741-000 = ******\r\n747-000 = ****\r\n748-000 = VISA\r\n");
}

}  // namespace
}  // namespace orvo::tef
