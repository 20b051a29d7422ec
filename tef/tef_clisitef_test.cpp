#include "tef/tef_clisitef.h"

#include <gtest/gtest.h>

#include <deque>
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
using teste::kInicio;

const std::string kPastaSiTef = ORVO_FAKE_CLISITEF;
const std::string kArquivoSiTef = kPastaSiTef + "/CliSiTef32I.dll";

json Passo(int comando, int tipo = 0, const std::string& buffer = "", int sts = 10000) {
  return {{"comando", comando}, {"tipo", tipo}, {"buffer", buffer}, {"sts", sts}};
}
const json kFim = {{"sts", 0}};

// The SiTef manager over the test library, its host answering menus, fields and waits from
// queues.
class ManagerCliSiTef : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = std::make_unique<BibliotecaFake>(kArquivoSiTef);
    fake->Roteiro({{"configurada", false}});
    tef.Troca.Config.Agora = [] { return kInicio; };
    tef.Troca.Config.Dormir = [](int) {};
    tef.SetPathBackup((dir.path() / "backup").string());
    ecf.Ligar(tef);
    tef.OnAguardaResp = [this](const std::string& codigo, int, bool& interromper) {
      esperas.push_back(codigo);
      if (!interrupcoes.empty()) {
        interromper = interrupcoes.front();
        interrupcoes.pop_front();
      }
    };
    tef.OnGravarLog = [this](T, const std::string& l, bool& tratado) {
      log.push_back(l);
      tratado = true;
    };
    g = dynamic_cast<TOrvoTEFDCliSiTef*>(tef.Gerenciador(T::gpCliSiTef));
    ASSERT_NE(g, nullptr);
    g->SetPathDLL(kPastaSiTef);
    g->OnExibeMenu = [this](const std::string& titulo, const rtl::TStringList& opcoes, int32_t& item, bool& voltar) {
      menus.push_back(titulo + "|" + opcoes.Text());
      if (!escolhas.empty()) {
        item = escolhas.front();
        escolhas.pop_front();
      }
      if (item == 99) voltar = true;
    };
    g->OnObtemCampo = [this](const std::string& titulo, int32_t, int32_t, int32_t tipo, TOrvoTEFDCliSiTefOperacaoCampo,
                             std::string& resposta, bool& digitado, bool&) {
      campos.push_back(std::to_string(tipo) + ":" + titulo + "=" + resposta);
      if (!digitacoes.empty()) {
        resposta = digitacoes.front();
        digitacoes.pop_front();
      }
      if (resposta == "<cancela>") digitado = false;
    };
  }
  void TearDown() override {
    fake->Fechar();
    tef.DesInicializar(T::gpCliSiTef);
  }
  // The answer and the continue flag of each dialogue call after the first.
  std::vector<std::string> Continuacoes() const {
    std::vector<std::string> r;
    const json c = fake->Chamadas("ContinuaFuncaoSiTefInterativo");
    for (size_t i = 1; i < c.size(); ++i) r.push_back(c[i][0].get<std::string>() + "/" + std::to_string(c[i][2].get<int>()));
    return r;
  }

  testing::TempDir dir;
  TOrvoTEFD tef;
  ECFSimulado ecf;
  TOrvoTEFDCliSiTef* g = nullptr;
  std::unique_ptr<BibliotecaFake> fake;
  std::deque<int> escolhas;
  std::deque<std::string> digitacoes;
  std::deque<bool> interrupcoes;
  std::vector<std::string> menus, campos, esperas, log;
};

TEST_F(ManagerCliSiTef, ConfigurationText) {
  struct Caso {
    std::vector<std::string> linhas;
    int porta;
    std::string cnpj1, cnpj2;
    std::string software;
    bool subtotaliza;
    std::string esperado;
  } casos[] = {
      {{"a=1", "b=2"}, 3, "", "", "", false, "[a=1;b=2;PortaPinPad=3]"},
      {{"a=1", "b=2"}, 3, "c1", "c2", "", false, "[a=1;b=2;PortaPinPad=3];[ParmsClient=1=c1;2=c2]"},
      {{}, 0, "c1", "c2", "", false, "[ParmsClient=1=c1;2=c2]"},
      {{}, 0, "c1", "", "", false, ""},
      {{"PortaPinPad=1"}, 4, "", "", "", false, "[PortaPinPad=4]"},
      {{}, 0, "", "", "ORVO", true, "[VersaoAutomacaoCielo=ORVO    10]"},
      {{}, 0, "", "", "SOFTWARE HOUSE", true, "[VersaoAutomacaoCielo=SOFTWARE10]"},
      {{}, 0, "", "", "ORVO", false, ""},
  };
  for (const Caso& c : casos) {
    g->ParametrosAdicionais.Clear();
    for (const auto& l : c.linhas) g->ParametrosAdicionais.Add(l);
    g->PortaPinPad = c.porta;
    g->CNPJEstabelecimento = c.cnpj1;
    g->CNPJSoftwareHouse = c.cnpj2;
    tef.Identificacao.SoftwareHouse = c.software;
    if (c.subtotaliza) tef.OnComandaECFSubtotaliza = [](double, int& r) { r = 1; };
    else tef.OnComandaECFSubtotaliza = nullptr;
    g->EnderecoIP = "10.0.0.1";
    g->CodigoLoja = "00000000";
    g->NumeroTerminal = "SE000001";
    tef.Inicializar(T::gpCliSiTef);
    const json conf = fake->Chamadas("ConfiguraIntSiTefInterativoEx");
    ASSERT_EQ(conf.size(), 1u) << c.esperado;
    EXPECT_EQ(conf[0], json({"10.0.0.1", "00000000", "SE000001", 0, c.esperado}));
    tef.DesInicializar(T::gpCliSiTef);
    fake->Roteiro({{"configurada", false}});
  }
}

TEST_F(ManagerCliSiTef, StartRefusals) {
  fake->Roteiro({{"configura", 2}});
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpCliSiTef); }), "Código da loja inválido");
  EXPECT_FALSE(g->Inicializado());
  const auto semMenu = g->OnExibeMenu;
  g->OnExibeMenu = nullptr;
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpCliSiTef); }), "Evento \"OnExibeMenu\" não programado");
  g->OnExibeMenu = semMenu;
  g->OnObtemCampo = nullptr;
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpCliSiTef); }), "Evento \"OnObtemCampo\" não programado");
  tef.OnAguardaResp = nullptr;
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.Inicializar(T::gpCliSiTef); }), "Evento \"OnAguardaResp\" não programado");
  EXPECT_EQ(teste::MensagemDeErro([&] { g->AtivarGP(); }), "CliSiTef não pode ser ativado localmente");
  // An operation before the library is loaded.
  EXPECT_EQ(teste::MensagemDeErro([&] { g->ADM(); }), "CliSiTEF não inicializado");
}

TEST_F(ManagerCliSiTef, RestrictionsAndValueOfEachFunction) {
  struct Caso {
    std::string operacao, restricoes, software;
    int funcao;
    std::string valor, esperado;
  } casos[] = {
      {"CRT", "", "", 0, "10,50", "[10]"},
      {"CRT", "[27]", "", 0, "10,50", "[27]"},
      {"CRT", "", "ORVO", 0, "10,50", "[10]{TipoTratamento=4}"},
      {"CRT", "{TipoTratamento=4}", "ORVO", 0, "10,50", "{TipoTratamento=4}"},
      {"CHQ", "", "", 1, "10,50", "[15;25]"},
      {"ADM", "", "ORVO", 110, "0,00", ""},
      {"ADM", "[3]", "", 110, "0,00", "[3]"},
      {"PRE", "", "", 115, "10,50", ""},
  };
  for (const Caso& c : casos) {
    tef.Identificacao.SoftwareHouse = c.software;
    tef.OnComandaECFSubtotaliza = [](double, int& r) { r = 1; };
    g->Restricoes = c.restricoes;
    g->SetDocumentoFiscal("123");
    tef.Inicializar(T::gpCliSiTef);
    fake->Roteiro({{"passos", json::array({Passo(0, 0, "", -2)})}});
    ecf.Venda(50, 'P');
    if (c.operacao == "CRT") EXPECT_FALSE(tef.CRT(10.50, "01"));
    else if (c.operacao == "CHQ") EXPECT_FALSE(tef.CHQ(10.50, "01"));
    else if (c.operacao == "ADM") EXPECT_FALSE(tef.ADM());
    else EXPECT_FALSE(tef.PRE(10.50));
    const json inicia = fake->Chamadas("IniciaFuncaoSiTefInterativo");
    ASSERT_EQ(inicia.size(), 1u) << c.operacao;
    EXPECT_EQ(inicia[0], json({c.funcao, c.valor, "123", "20251209", "120000", "", c.esperado})) << c.operacao;
    EXPECT_EQ(g->UltimoSTS(), -2);
    tef.DesInicializar(T::gpCliSiTef);
  }
}

TEST_F(ManagerCliSiTef, DialogueAnswers) {
  struct Caso {
    const char* nome;
    std::vector<json> passos;
    std::deque<int> escolhas;
    std::deque<int> simNao;
    std::deque<std::string> digitacoes;
    std::deque<bool> interrupcoes;
    std::vector<std::string> continuacoes;
  } casos[] = {
      {"menu", {Passo(21, 0, "1:Credito;2:Debito"), kFim}, {1}, {}, {}, {}, {"2/0"}},
      {"menu cancelado", {Passo(21, 0, "1:Credito;2:Debito"), kFim}, {-1}, {}, {}, {}, {"/-1"}},
      {"menu fora", {Passo(21, 0, "1:Credito;2:Debito"), kFim}, {2}, {}, {}, {}, {"/-1"}},
      {"opção sem código", {Passo(21, 0, "Credito;Debito"), kFim}, {0}, {}, {}, {}, {"/0"}},
      {"voltar", {Passo(21, 0, "1:A;2:B"), kFim}, {99}, {}, {}, {}, {"/1"}},
      {"sim", {Passo(20), kFim}, {}, {6}, {}, {}, {"0/0"}},
      {"não", {Passo(20, 0, "CONFIRMA VALOR?"), kFim}, {}, {7}, {}, {}, {"1/0"}},
      {"valor", {Passo(34, 504, "Taxa"), kFim}, {}, {}, {"12,5"}, {}, {"12,50/0"}},
      {"valor grande", {Passo(34, 504, "Taxa"), kFim}, {}, {}, {"1234,5"}, {}, {"1.234,50/0"}},
      {"campo cancelado", {Passo(30, 500, "Senha"), kFim}, {}, {}, {"<cancela>"}, {}, {"<cancela>/-1"}},
      {"interrupção",
       {Passo(23), Passo(1, 0, "AGUARDE"), Passo(20, 5013, "CANCELA?"), Passo(1, 0, "X"), kFim},
       {}, {7}, {}, {true}, {"/-1", "/-1", "1/0", "/0"}},
      {"interrupção mantida",
       {Passo(23), Passo(20, 5013, "CANCELA?"), kFim}, {}, {6}, {}, {true}, {"/-1", "0/-1"}},
  };
  for (const Caso& c : casos) {
    tef.Inicializar(T::gpCliSiTef);
    fake->Roteiro({{"passos", c.passos}});
    escolhas = c.escolhas;
    ecf.respostas = c.simNao;
    digitacoes = c.digitacoes;
    interrupcoes = c.interrupcoes;
    tef.ADM();
    EXPECT_EQ(Continuacoes(), c.continuacoes) << c.nome;
    tef.DesInicializar(T::gpCliSiTef);
  }
  EXPECT_NE(std::find(ecf.mensagens.begin(), ecf.mensagens.end(), "opmYesNo: CONFIRMA ?"), ecf.mensagens.end());
  EXPECT_EQ(menus.front(), "|1:Credito\r\n2:Debito\r\n");
}

// An amount typed that is no number is told to the operator and asked again; one never typed
// as a number cancels the capture as a cancelled one does. It never goes to the library as 0.
TEST_F(ManagerCliSiTef, AnAmountThatIsNoNumberIsAskedAgain) {
  struct Caso {
    const char* nome;
    std::deque<std::string> digitacoes;
    size_t perguntas;
    std::vector<std::string> continuacoes;
    size_t avisos;
  } casos[] = {
      {"corrigido", {"12,x", "12,5"}, 2, {"12,50/0"}, 1},
      {"em branco", {"", "7"}, 2, {"7,00/0"}, 1},
      {"nunca um número", {"abc", "1e999", "doze"}, 3, {"doze/-1"}, 3},
      {"cancelado depois", {"abc", "<cancela>"}, 2, {"<cancela>/-1"}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    tef.Inicializar(T::gpCliSiTef);
    fake->Roteiro({{"passos", json::array({Passo(34, 504, "Taxa"), kFim})}});
    digitacoes = c.digitacoes;
    campos.clear();
    ecf.mensagens.clear();
    tef.ADM();
    EXPECT_EQ(campos.size(), c.perguntas);
    EXPECT_EQ(Continuacoes(), c.continuacoes);
    EXPECT_EQ(std::count_if(ecf.mensagens.begin(), ecf.mensagens.end(),
                            [](const std::string& m) { return m.starts_with("opmOK: Valor digitado não é um número: "); }),
              static_cast<long>(c.avisos));
    tef.DesInicializar(T::gpCliSiTef);
  }
  EXPECT_EQ(campos.back(), "504:Taxa=abc");
}

TEST_F(ManagerCliSiTef, PresetAnswersAndChequeData) {
  struct Caso {
    std::string banco, agencia, conta, cheque, esperado;
  } casos[] = {
      {"237", "45", "12-3", "678", "0:00023700450000000012300006780"},
      {"1", "123", "4567-8", "", "0:00000101230000004567800000000"},
      {"12345", "", "", "", "0:00012300000000000000000000000"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RespostaChequeSiTef("", "", c.banco, c.agencia, "", c.conta, "", c.cheque, ""), c.esperado) << c.banco;
  EXPECT_EQ(RespostaChequeSiTef("12345678", "", "1", "", "", "", "", "", ""), "1:12345678");

  tef.Inicializar(T::gpCliSiTef);
  fake->Roteiro({{"passos", json::array({Passo(30, 517, "Dados do cheque"), Passo(30, 501, "Pessoa"),
                                         Passo(30, 502, "Documento"), kFim})}});
  ecf.Venda(100, 'P');
  tef.CHQ(10, "02", "55", "", 'J', "12.345.678/0001-95", 0, "237", "45", "", "12-3", "", "678");
  EXPECT_EQ(Continuacoes(), (std::vector<std::string>{"0:00023700450000000012300006780/0", "1/0", "12345678000195/0"}));
  // The host saw each pre-set answer as the field's initial value.
  EXPECT_EQ(campos.front(), "517:Dados do cheque=0:00023700450000000012300006780");
}

TEST_F(ManagerCliSiTef, CardSaleSettledOncePerDocument) {
  tef.SetAutoEfetuarPagamento(true);
  tef.SetMultiplosCartoes(true);
  tef.Inicializar(T::gpCliSiTef);
  auto venda = [](const std::string& nsu, const std::string& cartao) {
    return json::array({Passo(0, 100, "0200"), Passo(0, 133, nsu), Passo(0, 134, nsu), Passo(0, 2021, cartao),
                        Passo(0, 121, "VIA CLIENTE " + nsu + "\nL2"), Passo(0, 122, "VIA LOJA " + nsu + "\nL2"),
                        kFim});
  };
  fake->Roteiro({{"funcoes", json::array({venda("100001", "4111111111111111"), venda("100002", "5500000000000004")})}});
  // Each voucher printed notes how often the library was settled by then.
  auto imprime = tef.OnComandaECFImprimeVia;
  tef.OnComandaECFImprimeVia = [&](TOrvoTEFDTipoRelatorio t, int via, const rtl::TStringList& l, int& r) {
    imprime(t, via, l, r);
    ecf.diario.push_back("finalizadas " + std::to_string(fake->Chamadas("FinalizaFuncaoSiTefInterativo").size()));
  };
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef.CRT(30.00, "03", "77"));
  ASSERT_TRUE(tef.CRT(20.00, "04", "77"));

  const std::vector<std::string> esperado{
      "Pagamento 03 30,00",
      "Pagamento 04 20,00",
      "opeFechaCupom",
      "AbreVinculado 77 03 30,00",
      "Via trVinculado 1 VIA CLIENTE 100001",
      "finalizadas 0",
      "opePulaLinhas",
      "Destaque a 1ª Via",
      "Via trVinculado 2 VIA LOJA 100001",
      "finalizadas 0",
      "opePulaLinhas",
      "Destaque a 2ª Via",
      "opeFechaVinculado",
      "AbreVinculado 77 04 20,00",
      "Via trVinculado 1 VIA CLIENTE 100002",
      "finalizadas 0",
      "opePulaLinhas",
      "Destaque a 1ª Via",
      "Via trVinculado 2 VIA LOJA 100002",
      "finalizadas 0",
      "opeFechaVinculado",
  };
  EXPECT_EQ(ecf.Diario(), esperado);
  const json fin = fake->Chamadas("FinalizaFuncaoSiTefInterativo");
  ASSERT_EQ(fin.size(), 1u);
  EXPECT_EQ(fin[0], json({1, "77", "20251209", "120000", "0200", "aceita"}));
  EXPECT_EQ(tef.RespostasPendentes().Count(), 0);
  EXPECT_TRUE(fs::is_empty(dir.path() / "backup"));
  // The card number never reaches the log whole.
  for (const auto& l : log) EXPECT_EQ(l.find("4111111111111111"), std::string::npos) << l;
}

TEST_F(ManagerCliSiTef, SettlingMessagesAndReprints) {
  tef.Inicializar(T::gpCliSiTef);
  struct Caso {
    const char* nome;
    std::vector<json> passos;
    bool confirma;
    int chamadas, confirmaEnviado;
    std::string mensagem;
  } casos[] = {
      {"desfeita", {Passo(0, 134, "9001"), kFim}, false, 1, 0, "opmOK: Transação T.E.F. não efetuada.\r\nFavor reter o Cupom"},
      {"cancelamento", {Passo(0, 110, "1"), Passo(0, 134, "9002"), kFim}, false, 1, 1,
       "opmOK: Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor solicitar o último cupom.\r\n9002"
       "\r\nNo caso da Cielo, utilize apenas os 6 últimos dígitos"},
      {"reimpressão", {Passo(0, 56, "1"), kFim}, true, 0, 0, ""},
      {"confirmada", {Passo(0, 134, "9003"), kFim}, true, 1, 1, ""},
  };
  for (const Caso& c : casos) {
    fake->Roteiro({{"passos", c.passos}});
    ecf.mensagens.clear();
    ecf.estado = 'V';
    g->SetDocumentoFiscal("321");
    tef.ADM();
    if (c.confirma) {
      tef.CNF("", "", "", "321");
      tef.CNF("", "", "", "321");
    } else {
      tef.NCN("", "", "", 0, "321");
    }
    const json fin = fake->Chamadas("FinalizaFuncaoSiTefInterativo");
    ASSERT_EQ(static_cast<int>(fin.size()), c.chamadas) << c.nome;
    if (c.chamadas) {
      EXPECT_EQ(fin[0][0], c.confirmaEnviado) << c.nome;
    }
    const std::string ultima = ecf.mensagens.empty() ? "" : ecf.mensagens.back();
    EXPECT_EQ(ultima, c.mensagem) << c.nome;
  }
}

TEST_F(ManagerCliSiTef, InterruptedDialogueIsUndone) {
  tef.Inicializar(T::gpCliSiTef);
  // The host interrupts while the library waits; the library then ends the function as cancelled.
  fake->Roteiro({{"passos", json::array({Passo(52), Passo(0, 0, "", -15)})}});
  interrupcoes = {true};
  g->SetDocumentoFiscal("88");
  EXPECT_FALSE(tef.ADM());
  EXPECT_EQ(esperas, std::vector<std::string>{"52"});
  EXPECT_EQ(Continuacoes(), (std::vector<std::string>{"/-1"}));
  const json fin = fake->Chamadas("FinalizaFuncaoSiTefInterativo");
  ASSERT_EQ(fin.size(), 1u);
  EXPECT_EQ(fin[0][0], 0);
  EXPECT_EQ(fin[0][1], "88");
}

TEST_F(ManagerCliSiTef, PinPadDocumentAndMessage) {
  tef.Inicializar(T::gpCliSiTef);
  fake->Roteiro({{"pinpad", "00021234567806000195   "}});
  std::string resposta;
  EXPECT_TRUE(tef.CDP("J", resposta));
  EXPECT_EQ(resposta, "12345678000195");
  EXPECT_EQ(fake->Chamadas("ObtemDadoPinPadDiretoEx")[0][2], TOrvoTEFCliSiTefAPI::FormatoDeEntradaPinPad(2));
  fake->Roteiro({{"pinpad_sts", -1}});
  EXPECT_FALSE(tef.CDP("F", resposta));
  fake->Roteiro({{"mensagem", -43}});
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.ExibirMensagemPinPad("OLA"); }), "Problema na execução de alguma das rotinas no pinpad");
}

TEST_F(ManagerCliSiTef, StartUpSettlesWhatTheLastRunLeft) {
  // A payment the last run approved and backed up: confirmed when its receipt was closed,
  // undone while the receipt is still open.
  struct Caso {
    char estado;
    int confirma;
    std::string documento;
  } casos[] = {{'L', 1, "91"}, {'V', 0, "92"}};
  for (const Caso& c : casos) {
    fs::create_directories(dir.path() / "backup");
    const fs::path backup = dir.path() / "backup" / "Orvo_CliSiTef_001.tef";
    {
      std::ofstream f(backup, std::ios::binary);
      f << "134-000 = 445566\r\n899-100 = CRT\r\n899-102 = " << c.documento << "\r\n899-103 = 1000\r\n";
    }
    ecf.estado = c.estado;
    fake->Roteiro({{"configurada", false}});
    tef.Inicializar(T::gpCliSiTef);
    const json fin = fake->Chamadas("FinalizaFuncaoSiTefInterativo");
    ASSERT_EQ(fin.size(), 1u) << c.estado;
    EXPECT_EQ(fin[0][0], c.confirma) << c.estado;
    EXPECT_EQ(fin[0][1], c.documento);
    EXPECT_FALSE(fs::exists(backup)) << c.estado;
    tef.DesInicializar(T::gpCliSiTef);
  }
}

TEST_F(ManagerCliSiTef, UnloadedOnStop) {
  tef.Inicializar(T::gpCliSiTef);
  fake->Fechar();
  EXPECT_TRUE(BibliotecaFake::Carregada(kArquivoSiTef));
  tef.DesInicializar(T::gpCliSiTef);
  EXPECT_FALSE(BibliotecaFake::Carregada(kArquivoSiTef));
  fake = std::make_unique<BibliotecaFake>(kArquivoSiTef);
}

}  // namespace
}  // namespace orvo::tef
