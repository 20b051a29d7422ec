#include "tef/tef_paygo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/date_time.h"
#include "tef/ecf_simulado_test_support.h"
#include "tef/orvo_tefd.h"
#include "tef/paygo_redes.h"
#include "tef/tef_scope_getcard.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using Gerenciador = monitor::teste::GerenciadorTEFArquivos;
using T = TOrvoTEFDTipo;
using teste::ECFSimulado;

using teste::kInicio;

// ---- Capabilities ---------------------------------------------------------------------------------

// The capabilities line of both automation managers, from the component's options and the
// manager's own.
class Capacidades : public ::testing::TestWithParam<T> {};

TEST_P(Capacidades, FollowTheOptionsOfComponentAndManager) {
  struct Caso {
    const char* nome;
    bool automatico, saque, desconto, reduzida, vias, reajuste, nsuEstendido;
    int paygo, scope;
  } casos[] = {
      {"o que o componente traz", false, true, true, false, true, false, true, 143, 15},
      {"nada", false, false, false, false, true, false, true, 140, 12},
      {"saque e via reduzida", false, true, false, true, true, false, true, 157, 29},
      {"saque e via reduzida sem vias diferenciadas", false, true, false, true, false, false, true, 133, 5},
      {"só desconto", false, false, true, false, true, false, true, 142, 14},
      {"tudo", false, true, true, true, true, false, true, 159, 31},
      {"valor reajustado", false, false, false, false, true, true, true, 236, 12},
      {"sem NSU estendido", false, false, false, false, true, false, false, 12, 12},
      {"automático, só saque", true, true, false, false, true, false, true, 5, 1},
      {"automático, só desconto", true, false, true, false, true, false, true, 6, 2},
      {"automático, os dois", true, true, true, true, true, true, true, 4, 0},
      {"automático, nenhum", true, false, false, false, true, false, true, 4, 0},
  };
  for (const Caso& c : casos) {
    TOrvoTEFD tef;
    tef.SetAutoEfetuarPagamento(c.automatico);
    tef.SuportaSaque = c.saque;
    tef.SuportaDesconto = c.desconto;
    tef.ImprimirViaClienteReduzida = c.reduzida;
    TOrvoTEFDClass& g = *tef.Gerenciador(GetParam());
    if (auto* p = dynamic_cast<TOrvoTEFDPayGo*>(&g)) {
      p->SuportaViasDiferenciadas = c.vias;
      p->SuportaReajusteValor = c.reajuste;
      p->SuportaNSUEstendido = c.nsuEstendido;
    } else {
      dynamic_cast<TOrvoTEFDDialScopeGetcard&>(g).SuportaViasDiferenciadas = c.vias;
    }
    g.Req().Clear();
    g.IncluirDadosAutomacao();
    EXPECT_EQ(g.Req().Conteudo().LeInformacao(706, 0).AsInteger(), GetParam() == T::gpPayGo ? c.paygo : c.scope)
        << c.nome;
  }
}

INSTANTIATE_TEST_SUITE_P(Automacao, Capacidades, ::testing::Values(T::gpPayGo, T::gpTefDialScopeGetcard),
                         [](const auto& info) { return NomeDoTipo(info.param); });

TEST(IdentificacaoDaAutomacao, CompanyLineAndApplicationLines) {
  struct Caso {
    const char* razao;
    const char* softwareHouse;
    const char* esperado;  // nullptr: no 716 line
  } casos[] = {{"LOJA EXEMPLO LTDA", "CASA DO SOFTWARE", "LOJA EXEMPLO LTDA"},
               {"", "CASA DO SOFTWARE", "CASA DO SOFTWARE"},
               {"", "", nullptr}};
  for (const Caso& c : casos) {
    TOrvoTEFD tef;
    tef.Identificacao.RazaoSocial = c.razao;
    tef.Identificacao.SoftwareHouse = c.softwareHouse;
    tef.Identificacao.NomeAplicacao = "PDV";
    TOrvoTEFDClass& g = *tef.Gerenciador(T::gpPayGo);
    g.Req().Clear();
    g.IncluirDadosAutomacao();
    TOrvoTEFArquivo& r = g.Req().Conteudo();
    if (c.esperado)
      EXPECT_EQ(r.LeInformacao(716, 0).AsString(), c.esperado) << c.razao;
    else
      EXPECT_LT(r.AchaLinha(716, 0), 0);
    EXPECT_EQ(r.LeInformacao(735, 0).AsString(), "PDV");
    EXPECT_LT(r.AchaLinha(736, 0), 0);  // an empty version is not sent
    EXPECT_LT(r.AchaLinha(738, 0), 0);
  }
}

// ---- The exchange -----------------------------------------------------------------------------------

// A PayGo or Scope/Getcard manager program of the test support on a temporary root, its clock
// driving the component's waits.
class Automacao : public ::testing::Test {
 protected:
  void Montar(Gerenciador::Roteiro roteiro) {
    gerenciador = std::make_unique<Gerenciador>(dir.path() / "C", std::move(roteiro));
    tef.Troca.Config.PastaRaiz = (dir.path() / "C").string();
    tef.Troca.Config.Agora = [this] { return Agora(); };
    tef.Troca.Config.Dormir = [this](int ms) { gerenciador->Dormir(ms); };
    tef.SetPathBackup((dir.path() / "backup").string());
    tef.OnAguardaResp = [](const std::string&, int, bool&) {};
    tef.Identificacao.RazaoSocial = "LOJA EXEMPLO LTDA";
    ecf.Ligar(tef);
  }
  static Gerenciador::Roteiro PayGo() {
    Gerenciador::Roteiro r;
    r.arquivos = {"PAYGO/REQ/intpos.001", "PAYGO/RESP/intpos.001", "PAYGO/RESP/intpos.sts"};
    r.versaoInterface = "225";
    return r;
  }
  static Gerenciador::Roteiro Scope() {
    Gerenciador::Roteiro r;
    r.versaoInterface = "210";
    return r;
  }
  rtl::TDateTime Agora() const { return kInicio + gerenciador->RelogioMs() / 86400000.0; }
  std::map<std::string, std::string> Ultimo(const std::string& header) {
    std::map<std::string, std::string> achado;
    for (const auto& p : gerenciador->Pedidos())
      if (p.at("000-000") == header) achado = p;
    return achado;
  }
  std::vector<std::string> Backups() const {
    std::vector<std::string> nomes;
    std::error_code erro;
    for (fs::directory_iterator it(dir.path() / "backup", erro), fim; !erro && it != fim; it.increment(erro))
      nomes.push_back(it->path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

  orvo::testing::TempDir dir;
  ECFSimulado ecf;
  std::unique_ptr<Gerenciador> gerenciador;
  TOrvoTEFD tef;
};

TEST_F(Automacao, PayGoCardRequestCarriesTheAutomationLinesAndTheReceiptTimeStamp) {
  Montar(PayGo());
  tef.Inicializar(T::gpPayGo);
  TOrvoTEFDClass& g = tef.TEF();
  EXPECT_EQ(g.Name(), "PagGo");

  // A card request with a date: its time stamp from the date it carries.
  g.IniciarRequisicao("CRT");
  const rtl::TDateTime quando = Agora();
  g.Req().SetDataHoraTransacaoComprovante(quando);
  g.Req().SetValorTotal(10.00);
  g.IncluirDadosAutomacao();
  g.FinalizarRequisicao();
  const auto crt = Ultimo("CRT");
  ASSERT_FALSE(crt.empty());
  EXPECT_EQ(crt.at("733-000"), "225");
  EXPECT_EQ(crt.at("706-000"), "143");
  EXPECT_EQ(crt.at("716-000"), "LOJA EXEMPLO LTDA");
  EXPECT_EQ(crt.at("717-000"), rtl::FormatDateTime("yymmddhhnnss", quando));
  EXPECT_EQ(crt.at("717-000").size(), 12u);
  EXPECT_EQ(crt.at("725-000"), "OrvoTEFDPayGo 1.0.2");
  EXPECT_TRUE(gerenciador->Recusados().empty());
  g.LerRespostaRequisicao();
  g.FinalizarResposta(true);

  // A status check never gets the time stamp or the version, even with a date.
  g.IniciarRequisicao("ATV");
  g.Req().SetDataHoraTransacaoComprovante(quando);
  g.FinalizarRequisicao();
  const auto atv = Ultimo("ATV");
  EXPECT_EQ(atv.count("717-000"), 0u);
  EXPECT_EQ(atv.count("725-000"), 0u);
  EXPECT_EQ(atv.count("733-000"), 0u);
}

TEST_F(Automacao, PayGoCardPaymentWithoutDateHasNoTimeStampAndIsBackedUpUnderItsName) {
  Montar(PayGo());
  tef.Inicializar(T::gpPayGo);
  ecf.Venda(50.00, 'P');
  ASSERT_TRUE(tef.CRT(20.00, "02", "7"));
  const auto crt = Ultimo("CRT");
  EXPECT_EQ(crt.count("717-000"), 0u);
  EXPECT_EQ(crt.at("725-000"), "OrvoTEFDPayGo 1.0.2");
  EXPECT_EQ(Backups(), (std::vector<std::string>{"Orvo_PagGo_001.tef"}));
  EXPECT_TRUE(gerenciador->Recusados().empty());
}

TEST_F(Automacao, ManagerRefusesARequestWithoutItsInterfaceVersion) {
  // The stand-in holds the dialect: a plain TEF-dial request (no 733) gets no status at all.
  Gerenciador::Roteiro r = Scope();
  Montar(r);
  tef.Inicializar(T::gpTefDial);
  ecf.Venda(50.00, 'P');
  EXPECT_THROW(tef.CRT(20.00, "02"), EOrvoTEFDGPNaoResponde);
  ASSERT_FALSE(gerenciador->Recusados().empty());
  EXPECT_EQ(gerenciador->Recusados().back(), "versão da interface ausente ou errada");
}

TEST_F(Automacao, ScopeCancellationCarriesTheTimeStampAndItsVersion) {
  Montar(Scope());
  gerenciador->Conhecer({"CRT", "REDECARD", "100077", "1000", "confirmada"});
  tef.Inicializar(T::gpTefDialScopeGetcard);
  EXPECT_EQ(tef.TEF().Name(), "Dial_ScopeGetcard");
  const rtl::TDateTime venda = kInicio - 1;
  ASSERT_TRUE(tef.CNC("REDECARD", "100077", venda, 10.00));
  const auto cnc = Ultimo("CNC");
  ASSERT_FALSE(cnc.empty());
  EXPECT_EQ(cnc.at("733-000"), "210");
  EXPECT_EQ(cnc.at("717-000"), rtl::FormatDateTime("yymmddhhnnss", venda));
  EXPECT_EQ(cnc.count("725-000"), 0u);  // PayGo's alone
  EXPECT_EQ(cnc.at("706-000"), "15");
  EXPECT_TRUE(gerenciador->Recusados().empty());
}

TEST_F(Automacao, ReplyThatNeedsNoConfirmationIsNeitherBackedUpNorConfirmed) {
  Gerenciador::Roteiro r = PayGo();
  r.passos[0].linhasExtras = "729-000 = 1\r\n";
  Montar(r);
  tef.Inicializar(T::gpPayGo);
  ASSERT_TRUE(tef.ADM());
  EXPECT_EQ(gerenciador->Headers(), (std::vector<std::string>{"ATV", "ATV", "ADM"}));
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(gerenciador->Transacoes().at(0).estado, "pendente");
  // Printed all the same.
  const auto d = ecf.Diario();
  EXPECT_NE(std::find(d.begin(), d.end(), "Via trGerencial 1 VIA CLIENTE ADM 100001 L1"), d.end());
}

TEST_F(Automacao, PayGoFallsBackToTheTefDialInstallation) {
  struct Caso {
    const char* nome;
    const char* pastaReq;     // the folder that exists below the root
    const char* arqReqDaApp;  // set by the application, or nullptr
    const char* arqReq;       // the request file after the start
    const char* exe;
    const char* pedido;  // where the first request lands below the root, or nullptr
  } casos[] = {
      {"só TEF_DIAL", "tef_dial/REQ", nullptr, "C:\\TEF_DIAL\\req\\intpos.001", "C:\\TEF_DIAL\\tef_dial.exe",
       "tef_dial/REQ/intpos.001"},
      {"PAYGO presente", "paygo/req", nullptr, "C:\\PAYGO\\REQ\\intpos.001", "", "paygo/req/intpos.001"},
      {"escolhido pela aplicação", "tef_dial/req", "C:\\PAYGO\\REQ\\INTPOS.001", "C:\\PAYGO\\REQ\\INTPOS.001", "",
       nullptr},
  };
  for (const Caso& c : casos) {
    orvo::testing::TempDir raiz;
    fs::create_directories(raiz.path() / c.pastaReq);
    TOrvoTEFD t;
    t.Troca.Config.PastaRaiz = raiz.path().string();
    t.SetPathBackup((raiz.path() / "backup").string());
    TOrvoTEFDClass& g = *t.Gerenciador(T::gpPayGo);
    if (c.arqReqDaApp) g.SetArqReq(c.arqReqDaApp);
    // Nobody answers here: the start ends in the status wait, after the choice of folders.
    rtl::TDateTime relogio = kInicio;
    t.Troca.Config.Agora = [&] { return relogio; };
    t.Troca.Config.Dormir = [&](int ms) { relogio += ms / 86400000.0; };
    t.SetAutoAtivarGP(false);
    t.OnAguardaResp = [](const std::string&, int, bool&) {};
    ecf.Ligar(t);
    EXPECT_ANY_THROW(t.Inicializar(T::gpPayGo)) << c.nome;
    EXPECT_EQ(g.ArqReq(), c.arqReq) << c.nome;
    EXPECT_EQ(g.GPExeName(), c.exe) << c.nome;
    if (c.pedido) {
      EXPECT_TRUE(fs::exists(raiz.path() / c.pedido)) << c.nome;
    }
    EXPECT_EQ(g.Local(g.GPExeName()), c.exe[0] ? (raiz.path() / "tef_dial" / "tef_dial.exe").string() : "") << c.nome;
  }
}

TEST(ProgramaAutomacao, SilentManagerProgramIsStartedInItsDialect) {
  // Real time here: the program started is a process of its own.
  struct Caso {
    T tipo;
    const char* dialeto;
    const char* pedido;  // the first request of the program's folder
  } casos[] = {{T::gpPayGo, "paygo", "PAYGO/REQ"}, {T::gpTefDialScopeGetcard, "scope", "TEF_DIAL/req"}};
  for (const Caso& c : casos) {
    orvo::testing::TempDir dir;
    const fs::path raiz = dir.path() / "C";
    fs::create_directories(raiz / c.pedido);
    TOrvoTEFD t;
    t.Troca.Config.PastaRaiz = raiz.string();
    t.SetPathBackup((dir.path() / "backup").string());
    ECFSimulado ecf;
    ecf.Ligar(t);
    t.OnAguardaResp = [](const std::string&, int, bool&) {};
    t.SetEsperaSTS(1);
    t.SetEsperaSleep(50);
    t.EsperaMinimaMensagemFinal = 0;
    TOrvoTEFDClass& g = *t.Gerenciador(c.tipo);
    g.SetGPExeName(ORVO_TEF_FAKE_MANAGER);
    g.SetGPParametros("\"" + raiz.string() + "\" " + c.dialeto);
    t.Inicializar(c.tipo);
    EXPECT_TRUE(t.Inicializado()) << c.dialeto;
    // The program speaks the dialect: an administrative request with the automation lines passes.
    EXPECT_TRUE(t.ADM()) << c.dialeto;
    orvo::testing::WriteFileBytes(raiz / "parar", "");
  }
}

// ---- Reply mapping ------------------------------------------------------------------------------------

class RespostaAutomacao : public ::testing::TestWithParam<T> {
 protected:
  std::unique_ptr<TOrvoTEFDResp> Ler(const std::string& linhas, bool reduzida = false) {
    TOrvoTEFD tef;
    auto r = tef.Gerenciador(GetParam())->CriarResposta(GetParam());
    r->ViaClienteReduzida = reduzida;
    rtl::TStringList l;
    l.SetText(linhas);
    for (const std::string& x : l) {
      TOrvoTEFLinha linha;
      linha.SetLinha(x);
      r->Conteudo().GravaInformacao(linha.Chave(), linha.Informacao().AsString());
    }
    r->ConteudoToProperty();
    return r;
  }
  static std::vector<std::string> Via(const rtl::TStringList& l) { return {l.begin(), l.end()}; }
};

TEST_P(RespostaAutomacao, CopiesToPrint) {
  const std::string comum = "028-000 = 2\r\n029-001 = \"COMUM 1\"\r\n029-002 = \"COMUM 2\"\r\n";
  const std::string completa = "712-000 = 3\r\n713-001 = \"CLIENTE 1\"\r\n713-002 = CLIENTE 2\r\n713-003 = \"CLIENTE 3\"\r\n";
  const std::string loja = "714-000 = 1\r\n715-001 = \"LOJA 1\"\r\n";
  using V = std::vector<std::string>;
  struct Caso {
    const char* nome;
    std::string linhas;
    bool reduzida;
    V via1, via2;
    int qtd;
  } casos[] = {
      {"sem 737: as duas", comum + completa + loja, false, {"CLIENTE 1", "CLIENTE 2", "CLIENTE 3"}, {"LOJA 1"}, 3},
      {"737 = 1: só o cliente", "737-000 = 1\r\n" + comum + completa + loja, false,
       {"CLIENTE 1", "CLIENTE 2", "CLIENTE 3"}, {}, 3},
      {"737 = 2: só a loja", "737-000 = 2\r\n" + comum + completa + loja, false, {}, {"LOJA 1"}, 1},
      {"737 = 2 sem 714: a loja repete o comum", "737-000 = 2\r\n" + comum + completa, false, {},
       {"COMUM 1", "COMUM 2"}, 2},
      {"sem 714: a loja repete o comum", comum + completa, false, {"CLIENTE 1", "CLIENTE 2", "CLIENTE 3"},
       {"COMUM 1", "COMUM 2"}, 3},
      {"reduzida pedida, 710 = 0: a completa",
       "710-000 = 0\r\n712-000 = 5\r\n713-001 = A\r\n713-002 = B\r\n713-003 = C\r\n713-004 = D\r\n713-005 = E\r\n", true,
       {"A", "B", "C", "D", "E"}, {}, 5},
      {"reduzida pedida e presente", "710-000 = 1\r\n711-001 = \"REDUZIDA\"\r\n" + completa, true, {"REDUZIDA"}, {}, 1},
      {"completa pedida sem 712: a reduzida", "710-000 = 1\r\n711-001 = \"REDUZIDA\"\r\n", false, {"REDUZIDA"}, {}, 1},
      {"sem linhas próprias: o comum", comum, false, {"COMUM 1", "COMUM 2"}, {"COMUM 1", "COMUM 2"}, 2},
  };
  for (const Caso& c : casos) {
    const auto r = Ler(c.linhas, c.reduzida);
    EXPECT_EQ(Via(r->ImagemComprovante1aVia), c.via1) << c.nome;
    EXPECT_EQ(Via(r->ImagemComprovante2aVia), c.via2) << c.nome;
    EXPECT_EQ(r->QtdLinhasComprovante, c.qtd) << c.nome;
  }
}

TEST_P(RespostaAutomacao, CardKindFinancingConfirmationAndAmounts) {
  using Op = TOrvoTEFRespTipoOperacao;
  using Parc = TOrvoTEFRespParceladoPor;
  struct Caso {
    const char* linhas;
    bool credito, debito;
    Op operacao;
    Parc parcelado;
  } casos[] = {
      {"731-000 = 1\r\n732-000 = 1\r\n", true, false, Op::opAvista, Parc::parcNenhum},
      {"731-000 = 2\r\n732-000 = 2\r\n", false, true, Op::opParcelado, Parc::parcADM},
      {"731-000 = 1\r\n732-000 = 3\r\n", true, false, Op::opParcelado, Parc::parcLoja},
      {"732-000 = 4\r\n", false, false, Op::opPreDatado, Parc::parcNenhum},
      {"732-000 = 5\r\n017-000 = 0\r\n", false, false, Op::opPreDatado, Parc::parcLoja},
      {"732-000 = 9\r\n", false, false, Op::opOutras, Parc::parcNenhum},
  };
  for (const Caso& c : casos) {
    const auto r = Ler(c.linhas);
    EXPECT_EQ(r->Credito, c.credito) << c.linhas;
    EXPECT_EQ(r->Debito, c.debito) << c.linhas;
    EXPECT_EQ(r->TipoOperacao, c.operacao) << c.linhas;
    EXPECT_EQ(r->ParceladoPor, c.parcelado) << c.linhas;
  }

  const std::string comprovante = "028-000 = 1\r\n029-001 = \"X\"\r\n012-000 = 123456\r\n";
  EXPECT_TRUE(Ler(comprovante)->Confirmar);
  EXPECT_FALSE(Ler(comprovante + "729-000 = 1\r\n")->Confirmar);
  EXPECT_TRUE(Ler("729-000 = 2\r\n")->Confirmar);
  EXPECT_EQ(Ler(comprovante)->NFCeSAT.Autorizacao, "123456");

  const auto v = Ler("707-000 = 1050\r\n708-000 = 2000\r\n709-000 = 150\r\n727-000 = 99\r\n");
  EXPECT_DOUBLE_EQ(v->ValorOriginal, 10.50);
  EXPECT_DOUBLE_EQ(v->Saque, 20.00);
  EXPECT_DOUBLE_EQ(v->Desconto, 1.50);
  EXPECT_DOUBLE_EQ(v->TaxaServico, 0.99);
}

INSTANTIATE_TEST_SUITE_P(Automacao, RespostaAutomacao, ::testing::Values(T::gpPayGo, T::gpTefDialScopeGetcard),
                         [](const auto& info) { return NomeDoTipo(info.param); });

// The process-wide network table read from a file of the test, the built-in rows again after.
class TabelaDoTeste {
 public:
  explicit TabelaDoTeste(const std::string& linhas) {
    orvo::testing::WriteFileBytes(dir_.path() / "RedesPayGo.txt", linhas);
    TabelaRedesPayGo().SetFileName((dir_.path() / "RedesPayGo.txt").string());
  }
  ~TabelaDoTeste() { TabelaRedesPayGo().SetFileName(""); }

 private:
  orvo::testing::TempDir dir_;
};

TEST(RespostaPayGo, NetworkNamedFromTheTable) {
  TabelaDoTeste tabela("#Cod|Nome|Web|SAT|CNPJ\r\n044|VISANET|CIELO|12|01.027.058/0001-91 \r\n");
  struct Caso {
    const char* linhas;
    const char* bandeira;
    const char* cnpj;
    const char* credenciadora;
    const char* administradora;
  } casos[] = {
      {"739-000 = 044\r\n", "VISANET", "01.027.058/0001-91 ", "012", ""},
      {"739-000 = 044\r\n748-000 = MASTERCARD\r\n", "MASTERCARD", "01.027.058/0001-91 ", "012", "MASTERCARD"},
      {"739-000 = 0\r\n", "", "", "0", ""},
      {"739-000 = 4X\r\n", "", "", "4X", ""},
      {"739-000 = 999\r\n", "", "", "999", ""},  // a code the table lacks
  };
  for (const Caso& c : casos) {
    TOrvoTEFDRespPayGo r;
    rtl::TStringList l;
    l.SetText(c.linhas);
    for (const std::string& x : l) r.Conteudo().GravaInformacao(x.substr(0, 7), x.substr(10));
    r.ConteudoToProperty();
    EXPECT_EQ(r.NFCeSAT.Bandeira, c.bandeira) << c.linhas;
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, c.cnpj) << c.linhas;
    EXPECT_EQ(r.NFCeSAT.CodCredenciadora, c.credenciadora) << c.linhas;
    EXPECT_EQ(r.NomeAdministradora, c.administradora) << c.linhas;
    EXPECT_EQ(r.CodigoRedeAutorizada, std::string(c.linhas).substr(10, std::string(c.linhas).find('\r') - 10));
  }
}

// A reply whose counts of receipt lines and installments are far beyond what the file holds
// (a damaged or hostile file) is read at once: the lines it has, no more than it can hold.
TEST(RespostaPayGo, CountsBeyondTheFileAreBoundedByIt) {
  TOrvoTEFDRespPayGo r;
  r.Conteudo().GravaInformacao(11, 0, "11");
  r.Conteudo().GravaInformacao(18, 0, "2000000000");
  r.Conteudo().GravaInformacao(19, 1, "05042025");
  r.Conteudo().GravaInformacao(28, 0, "2000000000");
  r.Conteudo().GravaInformacao(29, 1, "\"LINHA 1\"");
  r.ConteudoToProperty();
  EXPECT_EQ(r.QtdParcelas, 2000000000);
  ASSERT_GE(r.Parcelas.size(), 1u);
  EXPECT_LE(r.Parcelas.size(), 99u);
  ASSERT_GE(r.ImagemComprovante1aVia.Count(), 1);
  EXPECT_LE(r.ImagemComprovante1aVia.Count(), 99);
  EXPECT_EQ(r.ImagemComprovante1aVia[0], "LINHA 1");
}

TEST(RespostaPayGo, CardLines) {
  TOrvoTEFDRespPayGo r;
  r.Conteudo().GravaInformacao(740, 0, "411111******1234");
  r.Conteudo().GravaInformacao(741, 0, "FULANO DE TAL");
  r.Conteudo().GravaInformacao(747, 0, "1229");
  r.ConteudoToProperty();
  EXPECT_EQ(r.BIN, "411111******1234");
  EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, "1234");
  EXPECT_EQ(r.NFCeSAT.DonoCartao, "FULANO DE TAL");
  EXPECT_EQ(r.NFCeSAT.DataExpiracao, "1229");
  // Scope/Getcard has no network lines.
  TOrvoTEFDRespScopeGetcard s;
  s.Conteudo().GravaInformacao(748, 0, "MASTERCARD");
  s.ConteudoToProperty();
  EXPECT_EQ(s.NFCeSAT.Bandeira, "");
}

}  // namespace
}  // namespace orvo::tef
