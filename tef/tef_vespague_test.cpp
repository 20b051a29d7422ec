#include "tef/tef_vespague.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tef/vespague_simulado_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using T = TOrvoTEFDTipo;
using teste::ECFSimulado;
using teste::kInicio;
using teste::VeSPagueSimulado;
using Quadro = VeSPagueSimulado::Quadro;

TEST(TOrvoTEFDVeSPagueCmd, FramesSentAndRead) {
  TOrvoTEFDVeSPagueCmd c;
  c.SetServico("executar");
  c.AddParamString("transacao", "Cartao Vender");
  c.AddParamDouble("transacao_valor", 10.5);
  c.AddParamInteger("transacao_valor_ajuste", 0);
  c.AddParamString("mensagem", "Linha 1\r\nAção");
  c.AddParamString("transacao", "Cartao Vender");  // set again: in place
  EXPECT_EQ(c.FrameEnvio(),
            "sequencial=\"1\"\r\nretorno=\"1\"\r\nservico=\"executar\"\r\ntransacao=\"Cartao Vender\"\r\n"
            "transacao_valor=\"10.5\"\r\ntransacao_valor_ajuste=\"0\"\r\nmensagem=\"Linha 1\r\nA\xE7\xE3o\"\r\n");
  EXPECT_EQ(c.Params[6], "mensagem=\"Linha 1\\x0D\\x0AA\\xE7\\xE3o\"");
  c.SetServico("finalizar");
  EXPECT_EQ(c.Sequencial(), 2);
  EXPECT_EQ(c.Params.Count(), 3);

  TOrvoTEFDVeSPagueCmd r;
  r.SetFrameEnvio("sequencial=\"5\"\r\nretorno=\"1\"\r\ntransacao_comprovante_1via=\"\r\nLOJA\r\nTOTAL 10,50\"\r\n"
                  "transacao=\"Cartao Vender\";\"Administracao Cancelar\"\r\nmensagem=\"Opera\xE7\xE3o ok\"\r\n");
  EXPECT_EQ(r.Sequencial(), 5);
  EXPECT_EQ(r.Retorno(), 1);
  EXPECT_FALSE(r.IsColeta);
  EXPECT_EQ(r.GetParamString("transacao_comprovante_1via"), "\nLOJA\nTOTAL 10,50");
  EXPECT_EQ(r.GetParamString("mensagem"), "Operação ok");
  rtl::TStringList lista;
  r.GetParamStrings("transacao", lista);
  EXPECT_EQ(lista.Text(), "Cartao Vender\r\nAdministracao Cancelar\r\n");
  r.SetFrameEnvio("automacao_coleta_sequencial=\"3\"\r\nautomacao_coleta_retorno=\"0\"\r\n");
  EXPECT_TRUE(r.IsColeta);
  EXPECT_EQ(r.Sequencial(), 3);
}

TEST(LerDataHoraVeSPague, Forms) {
  struct Caso {
    const char* texto;
    double esperado;
  } casos[] = {
      {"2025-12-09", rtl::EncodeDate(2025, 12, 9)},
      {"09/12/2025", rtl::EncodeDate(2025, 12, 9)},
      {"2025-12-09 14:30:15.250", rtl::EncodeDateTime(2025, 12, 9, 14, 30, 15, 250)},
      {"09/12/2025 08:05", rtl::EncodeDateTime(2025, 12, 9, 8, 5, 0, 0)},
      {"2025-12-09T14:30:15", rtl::EncodeDateTime(2025, 12, 9, 14, 30, 15, 0)},
      {"2025-13-09", 0},
      {"ontem", 0},
      {"", 0},
      // A time that does not read makes the value unreadable, never the date at midnight.
      {"2025-12-09 25:00:00.000", 0},
      {"2025-12-09 1x:30", 0},
      {"2025-12-09 14:30:1", 0},
      {"2025-12-09 14:30:15.2", 0},
      {"09/12/2025 hoje", 0},
  };
  for (const Caso& c : casos) EXPECT_NEAR(LerDataHoraVeSPague(c.texto), c.esperado, 1e-9) << c.texto;
}

TEST(TOrvoTEFDRespVeSPague, ReplyMapping) {
  TOrvoTEFDRespVeSPague r;
  r.Conteudo().GravaInformacao(27, 0, "Cartao Vender|4");
  const std::pair<const char*, const char*> campos[] = {
      {"transacao_administradora", "\"VISA\""},
      {"transacao_nsu", "\"123456\""},
      {"transacao_valor", "\"30.00\""},
      {"transacao_tipo_cartao", "\"Credito\""},
      {"transacao_parcela", "\"2\""},
      {"transacao_parcela_valor", "\"30.00\";\"15.00\";\"15.00\""},
      {"transacao_parcela_vencimento", "\"2025-12-09\";\"2026-01-09\";\"2026-02-09\""},
      {"transacao_comprovante_1via", "\"VIA CLIENTE\\x0ALINHA 2\""},
      {"transacao_data", "\"2025-12-09 12:00:00.000\""},
  };
  for (const auto& [n, v] : campos) r.GravaInformacao(n, v);
  r.ConteudoToProperty();
  EXPECT_EQ(r.Rede, "VISA");
  EXPECT_EQ(r.NFCeSAT.Bandeira, "VISA");
  EXPECT_EQ(r.NSU, "123456");
  EXPECT_DOUBLE_EQ(r.ValorTotal, 30.00);
  EXPECT_TRUE(r.Credito);
  EXPECT_EQ(r.TipoTransacao, 10);
  EXPECT_EQ(r.Finalizacao, "Cartao Vender|4");
  EXPECT_EQ(r.QtdLinhasComprovante, 2);
  // Three items in each list: two instalments, from the second and third.
  ASSERT_EQ(r.Parcelas.size(), 2u);
  EXPECT_DOUBLE_EQ(r.Parcelas[0].Vencimento, rtl::EncodeDate(2026, 1, 9));
  EXPECT_DOUBLE_EQ(r.Parcelas[1].Valor, 15.00);
  EXPECT_TRUE(r.TransacaoAprovada());
}

// The manager on a stand-in client, its host answering menus, fields and waits from queues.
class ManagerVeSPague : public ::testing::Test {
 protected:
  void Montar(int primeiro = 1) {
    vs = std::make_unique<VeSPagueSimulado>(primeiro);
    tef.Troca.Config.Agora = [] { return kInicio; };
    tef.Troca.Config.Dormir = [](int) {};
    tef.SetPathBackup((dir.path() / "backup").string());
    ecf.Ligar(tef);
    tef.OnAguardaResp = [this](const std::string& c, int, bool& interromper) {
      esperas.push_back(c);
      interromper = interromperNaEspera;
    };
    tef.OnGravarLog = [this](T, const std::string& l, bool& t) {
      log.push_back(l);
      t = true;
    };
    g = dynamic_cast<TOrvoTEFDVeSPague*>(tef.Gerenciador(T::gpVeSPague));
    ASSERT_NE(g, nullptr);
    g->EnderecoIP = "127.0.0.1";
    g->Porta = std::to_string(vs->Porta());
    g->Terminal = "PDV01";
    g->OnExibeMenu = [this](const std::string& titulo, const rtl::TStringList& opcoes, const rtl::TStringList&,
                            int32_t& item) {
      menus.push_back(titulo + "|" + opcoes.Text());
      if (!escolhas.empty()) {
        item = escolhas.front();
        escolhas.pop_front();
      }
    };
    g->OnObtemCampo = [this](const std::string& titulo, const std::string&, char tipo, std::string& r, bool&) {
      campos.push_back(std::string(1, tipo) + ":" + titulo);
      if (!digitacoes.empty()) {
        r = digitacoes.front();
        digitacoes.pop_front();
      }
    };
  }
  int Linhas(const std::string& trecho) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; }));
  }
  static Quadro Resultado(const std::string& nsu, const std::string& valor, const std::string& retorno = "0") {
    return {{{"retorno", retorno},
             {"transacao_nsu", nsu},
             {"transacao_valor", valor},
             {"transacao_administradora", "VISA"},
             {"transacao_comprovante_1via", "VIA CLIENTE " + nsu + "\r\nL2"},
             {"transacao_comprovante_2via", "VIA LOJA " + nsu + "\r\nL2"}},
            ""};
  }

  testing::TempDir dir;
  TOrvoTEFD tef;
  ECFSimulado ecf;
  std::unique_ptr<VeSPagueSimulado> vs;
  TOrvoTEFDVeSPague* g = nullptr;
  bool interromperNaEspera = false;
  std::deque<int> escolhas;
  std::deque<std::string> digitacoes;
  std::vector<std::string> menus, campos, esperas, log;
};

TEST_F(ManagerVeSPague, SaleFrameByteForByteAndConfirmedAfterItsVouchers) {
  Montar();
  tef.SetAutoEfetuarPagamento(true);
  tef.Inicializar(T::gpVeSPague);
  vs->Roteiro({{Resultado("777", "10.5")}});
  ecf.Venda(10.50, 'P');
  ASSERT_TRUE(tef.CRT(10.5, "01", "55"));
  const auto recebidos = vs->Recebidos();
  ASSERT_GE(recebidos.size(), 3u);
  EXPECT_TRUE(recebidos[0].starts_with("sequencial=\"1\"\r\nretorno=\"1\"\r\nservico=\"iniciar\"\r\n"));
  EXPECT_EQ(recebidos[1],
            "sequencial=\"2\"\r\nretorno=\"1\"\r\nservico=\"executar\"\r\ntransacao=\"Cartao Vender\"\r\n"
            "transacao_valor=\"10.5\"\r\ntransacao_valor_ajuste=\"0\"\r\n");
  // The vouchers printed, the transaction is confirmed under its own sequence.
  const auto pedidos = vs->Pedidos();
  const auto cnf = std::find_if(pedidos.begin(), pedidos.end(), [](const auto& p) {
    return p.count("retorno") && p.at("retorno") == "0";
  });
  ASSERT_NE(cnf, pedidos.end());
  EXPECT_EQ(cnf->at("servico"), "executar");
  EXPECT_EQ(cnf->at("transacao"), "Cartao Vender");
  EXPECT_EQ(cnf->at("sequencial"), "2");
  EXPECT_EQ(vs->Estados().at(2), "confirmada");
  const auto d = ecf.Diario();
  EXPECT_NE(std::find(d.begin(), d.end(), "Via trVinculado 1 VIA CLIENTE 777"), d.end());
  EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
}

TEST_F(ManagerVeSPague, SequenceTakenFromTheClient) {
  Montar(7);
  tef.Inicializar(T::gpVeSPague);
  const auto pedidos = vs->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].at("sequencial"), "1");
  EXPECT_EQ(pedidos[1].at("sequencial"), "7");
  EXPECT_EQ(pedidos[1].at("servico"), "iniciar");
  EXPECT_EQ(pedidos[1].at("terminal"), "PDV01");
  EXPECT_TRUE(g->Inicializado());
}

TEST_F(ManagerVeSPague, TimeOutInterruptedByTheHostAbortsTheCollection) {
  Montar();
  g->SetTimeOut(100);
  tef.Inicializar(T::gpVeSPague);
  vs->Roteiro({{Quadro{{}, "silencio"}}});
  interromperNaEspera = true;
  ecf.Venda(20, 'P');
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.CRT(20, "01"); }), "Transacao cancelada");
  EXPECT_EQ(esperas.front(), "23");
  const auto pedidos = vs->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);  // iniciar, executar, the abort
  EXPECT_EQ(pedidos[2], (std::map<std::string, std::string>{{"automacao_coleta_sequencial", "3"},
                                                           {"automacao_coleta_retorno", "9"}}));
  EXPECT_EQ(Linhas("** Interrompido pelo usuário **"), 1);
}

// A client that hangs, silent even to the abort of the collection: the host's next interruption
// ends the wait with the client's failure instead of aborting again at every time-out for ever
// (the monitor interrupts every wait while it is being stopped).
TEST_F(ManagerVeSPague, AClientSilentEvenToTheAbortIsGivenUpAtTheNextInterruption) {
  Montar();
  g->SetTimeOut(100);
  tef.Inicializar(T::gpVeSPague);
  vs->Roteiro({{Quadro{{}, "silencio"}}});
  vs->Emudecer();
  interromperNaEspera = true;
  ecf.Venda(20, 'P');
  const std::string erro = teste::MensagemDeErro([&] { tef.CRT(20, "01"); });
  EXPECT_NE(erro.find("O V&SPague não respondeu à interrupção da coleta"), std::string::npos) << erro;
  EXPECT_EQ(esperas.size(), 2u);
  const auto pedidos = vs->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);  // iniciar, executar, one abort
  EXPECT_EQ(pedidos[2].at("automacao_coleta_retorno"), "9");
}

// A port that is none is refused naming it before any connection, never cut to its digits.
TEST_F(ManagerVeSPague, APortThatIsNoneIsRefused) {
  Montar();
  for (const char* porta : {"6090x", "", "0", "70000", "-1"}) {
    g->Porta = porta;
    EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpVeSPague); }),
              std::string("Porta do V&SPague inválida: \"") + porta + "\"")
        << porta;
  }
}

TEST_F(ManagerVeSPague, RefusedConnectionStartsTheClientProgram) {
  Montar();
  // Refused for the whole test: a port merely freed may be taken by another test's stand-in.
  const testing::RefusingPort recusada;
  const std::string porta = std::to_string(recusada.port());
  g->Porta = porta;
  const fs::path marca = dir.path() / "cliente ativado; rm -rf x";
  g->SetGPExeName("/usr/bin/touch");
  g->GPExeParams = "\"" + marca.string() + "\"";
  const std::string erro = teste::MensagemDeErro([&] { tef.Inicializar(T::gpVeSPague); });
  EXPECT_TRUE(erro.starts_with("Erro ao conectar no V&SPague\r\nEndereço: 127.0.0.1\r\nPorta: " + porta +
                               "\r\nErro: 10061-"))
      << erro;
  EXPECT_EQ(Linhas("Tentativa de conexão "), 10);
  EXPECT_EQ(Linhas("Tentativa de conexão 9"), 1);
  // The program ran with the parameter as one argument, no shell reading it.
  for (int i = 0; i < 500 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marca));

  log.clear();
  g->AutoAtivarGP = false;
  EXPECT_TRUE(teste::MensagemDeErro([&] { tef.Inicializar(T::gpVeSPague); }).starts_with("Erro ao conectar no V&SPague"));
  EXPECT_EQ(Linhas("Tentativa de conexão "), 0);
}

TEST_F(ManagerVeSPague, ResetConnectionIsMadeAgainOnce) {
  Montar();
  tef.Inicializar(T::gpVeSPague);
  Quadro primeiro = Resultado("1", "5.00", "1");
  primeiro.campos.erase(primeiro.campos.begin() + 4, primeiro.campos.end());  // no vouchers
  primeiro.acao = "reset";
  Quadro segundo = primeiro;
  segundo.acao.clear();
  vs->Roteiro({{primeiro}, {segundo}});
  ecf.Venda(50, 'P');
  tef.SetAutoFinalizarCupom(false);
  ASSERT_TRUE(tef.CRT(5, "01"));
  vs->AguardarReset();
  ASSERT_TRUE(tef.CRT(5, "01"));
  EXPECT_EQ(Linhas("** Tentando Re-conexao"), 1);
}

TEST_F(ManagerVeSPague, AdministrativeMenuOffersOnlyAdministrativeTransactions) {
  Montar();
  tef.Inicializar(T::gpVeSPague);
  vs->Transacoes({"Cartao Vender", "Digital Pagar", "Cheque Consultar", "Administracao Reimprimir",
                  "Administracao Cancelar"});
  escolhas = {-1};
  EXPECT_TRUE(tef.ADM());
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], "Escolha a Transação|Administracao Cancelar\r\nAdministracao Reimprimir\r\nDigital Pagar\r\n");
}

TEST_F(ManagerVeSPague, CollectionDialogue) {
  Montar();
  tef.Inicializar(T::gpVeSPague);
  g->TransacaoADM = "Administracao Teste";
  vs->Roteiro({{
      Quadro{{{"automacao_coleta_mensagem", "Confirma?"}, {"automacao_coleta_opcao", "Sim\";\"Não"}}, ""},
      Quadro{{{"automacao_coleta_mensagem", "Rede"}, {"automacao_coleta_opcao", "REDE"}}, ""},
      Quadro{{{"automacao_coleta_mensagem", "Valor"}, {"automacao_coleta_tipo", "N"}}, ""},
      Quadro{{{"automacao_coleta_mensagem", "Produto"}, {"automacao_coleta_opcao", "A\";\"B\";\"C"}}, ""},
      Quadro{{{"retorno", "1"}, {"mensagem", "Concluido"}}, ""},
  }});
  ecf.respostas = {6};
  digitacoes = {"12,5"};
  escolhas = {2};
  EXPECT_TRUE(tef.ADM());
  EXPECT_EQ(vs->RespostasColeta(), (std::vector<std::string>{"Sim", "REDE", "12.5", "C"}));
  EXPECT_EQ(campos, std::vector<std::string>{"N:Valor"});
  EXPECT_EQ(ecf.mensagens.back(), "opmOK: Concluido");
}

// A number typed at a numeric step that is no number is told to the operator and asked again;
// one never typed as a number sends no answer. It never goes to the client as 0.
TEST_F(ManagerVeSPague, ANumberThatIsNoNumberIsAskedAgain) {
  struct Caso {
    const char* nome;
    std::deque<std::string> digitacoes;
    size_t perguntas;
    std::string enviado;
    long avisos;
  } casos[] = {
      {"corrigido", {"doze", "12,5"}, 2, "12.5", 1},
      {"milhar", {"1.234,50"}, 1, "1234.5", 0},
      {"nunca um número", {"doze", "12,x", "1e999"}, 3, "", 3},
      {"em branco", {""}, 1, "", 0},
  };
  Montar();
  tef.Inicializar(T::gpVeSPague);
  g->TransacaoADM = "Administracao Teste";
  size_t enviados = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    vs->Roteiro({{
        Quadro{{{"automacao_coleta_mensagem", "Valor"}, {"automacao_coleta_tipo", "N"}}, ""},
        Quadro{{{"retorno", "1"}, {"mensagem", "Concluido"}}, ""},
    }});
    digitacoes = c.digitacoes;
    campos.clear();
    ecf.mensagens.clear();
    EXPECT_TRUE(tef.ADM());
    EXPECT_EQ(campos.size(), c.perguntas);
    const auto respostas = vs->RespostasColeta();
    ASSERT_EQ(respostas.size(), ++enviados);
    EXPECT_EQ(respostas.back(), c.enviado);
    EXPECT_EQ(std::count_if(ecf.mensagens.begin(), ecf.mensagens.end(),
                            [](const std::string& m) { return m.starts_with("opmOK: Valor digitado não é um número: "); }),
              c.avisos);
  }
}

TEST_F(ManagerVeSPague, CancellationAsksTheOperatorAndPrintsItsReceipt) {
  Montar();
  tef.Inicializar(T::gpVeSPague);
  Quadro resultado = Resultado("CANC1", "10.00", "1");
  vs->Roteiro({{
      Quadro{{{"automacao_coleta_mensagem", "SOLICITANDO CANCELAMENTO"}, {"automacao_coleta_opcao", "OK"}}, ""},
      resultado,
  }});
  ecf.respostas = {6};
  ASSERT_TRUE(tef.CNC("", " 123456 ", rtl::EncodeDate(2025, 12, 9), 10, ""));
  const auto pedidos = vs->Pedidos();
  const auto executar = std::find_if(pedidos.begin(), pedidos.end(), [](const auto& p) {
    return p.count("servico") && p.at("servico") == "executar";
  });
  ASSERT_NE(executar, pedidos.end());
  EXPECT_EQ(executar->at("transacao"), "Administracao Cancelar");
  EXPECT_EQ(executar->at("transacao_valor"), "10");
  EXPECT_EQ(executar->at("transacao_nsu"), "123456");
  EXPECT_EQ(executar->at("transacao_data"), "09/12/2025");
  EXPECT_EQ(executar->count("transacao_valor_ajuste"), 0u);
  // The operator confirmed the cancellation; its receipt went to a managerial report and the
  // conversation was closed.
  EXPECT_NE(std::find_if(ecf.mensagens.begin(), ecf.mensagens.end(),
                         [](const std::string& m) { return m.find("Confirma o cancelamento desta transação?") != std::string::npos; }),
            ecf.mensagens.end());
  const auto d = ecf.Diario();
  EXPECT_NE(std::find(d.begin(), d.end(), "Via trGerencial 1 VIA CLIENTE CANC1"), d.end());
  EXPECT_EQ(pedidos.back().at("servico"), "finalizar");
}

// A result whose amount, count or date does not read: the sale fails naming the field, the
// transaction is undone at the client (never confirmed) and nothing is kept pending. A status
// that does not read fails the exchange before any transaction is taken as run.
TEST_F(ManagerVeSPague, AResultWhoseFieldDoesNotReadIsUndone) {
  struct Caso {
    const char* campo;
    const char* texto;
    bool transacao;  // the client ran a transaction, which must be undone
  } casos[] = {
      {"transacao_valor", "10.O", true},
      {"transacao_parcela", "2x", true},
      {"transacao_data", "2025-13-09 12:00:00.000", true},
      {"transacao_codigo_vespague", "A7", true},
      {"retorno", "O", false},
      {"retorno", "", false},
      {"sequencial", "", true},
  };
  Montar();
  tef.Inicializar(T::gpVeSPague);
  size_t feitas = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    Quadro q = Resultado("777", "10.5");
    bool trocado = false;
    for (auto& [n, v] : q.campos)
      if (n == c.campo) v = c.texto, trocado = true;
    if (!trocado) q.campos.emplace_back(c.campo, c.texto);
    vs->Roteiro({{q}});
    ecf.Venda(10.50, 'P');
    const std::string campo = std::string("Campo ") + c.campo + " com conteúdo inválido: \"" + c.texto + "\"";
    EXPECT_EQ(teste::MensagemDeErro([&] { tef.CRT(10.5, "01", "55"); }),
              c.transacao ? "Resposta do V&SPague ilegível: " + campo : campo);
    const auto estados = vs->Estados();
    if (c.transacao) ++feitas;
    EXPECT_EQ(estados.size(), feitas);
    for (const auto& [seq, estado] : estados) EXPECT_EQ(estado, "desfeita") << seq;
    EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
    const auto pedidos = vs->Pedidos();
    EXPECT_TRUE(std::none_of(pedidos.begin(), pedidos.end(), [](const auto& p) {
      return p.count("retorno") && p.at("retorno") == "0";
    }));
  }
}

TEST_F(ManagerVeSPague, SettlementOfATransactionTheClientNeverRanIsRefused) {
  Montar();
  tef.Inicializar(T::gpVeSPague);
  EXPECT_EQ(teste::MensagemDeErro([&] { g->CNF("", "", "Cartao Vender|2", ""); }), "Transacao nao encontrada");
  const auto pedidos = vs->Pedidos();
  EXPECT_EQ(pedidos.back().at("retorno"), "0");
  EXPECT_EQ(pedidos.back().at("sequencial"), "2");
  // A finalisation without the sequence of its transaction settles nothing: the field is named,
  // nothing goes to the client, and an undo is not taken for a pending transaction.
  for (const char* fin : {"Cartao Vender|x", "Cartao Vender", "Cartao Vender|0"}) {
    const size_t antes = vs->Recebidos().size();
    const std::string erro = std::string("Campo 027-000 com conteúdo inválido: \"") + fin + "\"";
    EXPECT_EQ(teste::MensagemDeErro([&] { g->CNF("", "", fin, ""); }), erro);
    EXPECT_EQ(teste::MensagemDeErro([&] { g->NCN("", "", fin, 10, ""); }), erro);
    EXPECT_EQ(vs->Recebidos().size(), antes) << fin;
  }
}

// A client that answers every sequence with "sequence expected" (status 2) is followed a few
// times, then the exchange fails.
TEST_F(ManagerVeSPague, ClientThatRefusesEverySequenceIsGivenUp) {
  Montar();
  vs->RetornoIniciar(2);
  g->TentativasConversa = 3;
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpVeSPague); }),
            "O V&SPague recusou o sequencial após 3 tentativas");
  EXPECT_EQ(vs->Recebidos().size(), 4u);
}

TEST_F(ManagerVeSPague, ConversationThatNeverOpensIsGivenUp) {
  Montar();
  vs->RetornoIniciar(3);
  g->TentativasConversa = 4;
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpVeSPague); }), "O V&SPague não abriu a conversa após 4 tentativas");
  EXPECT_EQ(vs->Recebidos().size(), 4u);
}

TEST_F(ManagerVeSPague, Settings) {
  Montar();
  EXPECT_EQ(teste::MensagemDeErro([&] { g->SetTimeOut(50); }), "Valor mínimo deve ser 100");
  g->SetNumVias(1);
  EXPECT_EQ(g->NumVias(), 2);
  EXPECT_EQ(g->EnderecoIP, "127.0.0.1");
  TOrvoTEFD outro;
  auto* novo = dynamic_cast<TOrvoTEFDVeSPague*>(outro.Gerenciador(T::gpVeSPague));
  ASSERT_NE(novo, nullptr);
  EXPECT_EQ(novo->EnderecoIP, "localhost");
  EXPECT_EQ(novo->Porta, "60906");
  EXPECT_EQ(teste::MensagemDeErro([&] { novo->AtivarGP(); }), "Linha de comando de execuçao do V&SPague Cliente não definida");
}

}  // namespace
}  // namespace orvo::tef
