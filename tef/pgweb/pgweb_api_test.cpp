// The PayGo Web library client over the test library: start-up, parameters, the transaction loop
// with its data capture, the transaction data, abort, pending transactions, the idle processing
// on the main thread and the PIN-pad services.
#include "tef/pgweb/pgweb_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "foundation/util_filesio.h"
#include "platform/rtl/main_loop.h"
#include "tef/biblioteca_fake_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using orvo::testing::TempDir;
using teste::BibliotecaFake;

const std::string kPGWebCompleta = ORVO_FAKE_PGWEB;
const std::string kSemCommTest = ORVO_FAKE_PGWEB_SEM_COMMTEST;
const std::string kSemSetEnvironment = ORVO_FAKE_PGWEB_SEM_SETENVIRONMENT;
std::string ArquivoPGWeb(const std::string& pasta) { return pasta + "/PGWebLib.dll"; }

// The client over one library variant, its host events answered from queues and recorded.
struct Cliente {
  explicit Cliente(const std::string& pasta = kPGWebCompleta) : fake(ArquivoPGWeb(pasta)) {
    api.SetPathLib(pasta + "/");
    api.SetDiretorioTrabalho(dir.path().string() + "/trabalho");
    api.PastaDeDados = dir.path().string();
    api.Dormir = [this](int32_t ms) { dormido += ms; };
    api.OnGravarLog = [this](const std::string& l, bool&) { log.push_back(l); };
    api.OnExibeMensagem = [this](const std::string& m, TOrvoTEFPGWebAPITerminalMensagem t, int32_t ms) {
      mensagens.push_back({m, t, ms});
    };
    api.OnExibeMenu = [this](const std::string& titulo, const rtl::TStringList& opcoes, int32_t& item, bool& cancelado) {
      menus.push_back({titulo, opcoes.Text()});
      if (respostasMenu.empty()) {
        cancelado = true;
        return;
      }
      item = respostasMenu.front();
      respostasMenu.pop_front();
    };
    api.OnObtemCampo = [this](const TOrvoTEFPGWebAPIDefinicaoCampo& d, std::string& r, bool&, bool& cancelado) {
      campos.push_back(d);
      valoresIniciais.push_back(r);
      if (respostasCampo.empty()) {
        cancelado = true;
        return;
      }
      r = respostasCampo.front();
      respostasCampo.pop_front();
    };
    api.OnAguardaPinPad = [this](TOrvoTEFPGWebAPIOperacaoPinPad op, bool& cancelar) {
      esperas.push_back(op);
      cancelar = cancelarPinPad;
    };
    api.OnExibeQRCode = [this](const std::string& q) { qrcodes.push_back(q); };
  }
  void Roteiro(json r) {
    if (!r.contains("instalada")) r["instalada"] = true;
    fake.Roteiro(r);
  }
  // The (code, value) pairs sent with PW_iAddParam.
  std::vector<std::pair<int, std::string>> Parametros() const {
    std::vector<std::pair<int, std::string>> r;
    for (const auto& a : fake.Chamadas("PW_iAddParam")) r.push_back({a[0].get<int>(), a[1].get<std::string>()});
    return r;
  }
  bool Enviou(int codigo, const std::string& valor) const {
    const auto p = Parametros();
    return std::find(p.begin(), p.end(), std::make_pair(codigo, valor)) != p.end();
  }
  int Linhas(const std::string& trecho) const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; }));
  }

  struct Mensagem {
    std::string texto;
    TOrvoTEFPGWebAPITerminalMensagem terminal;
    int32_t ms;
  };
  TempDir dir;
  BibliotecaFake fake;
  TOrvoTEFPGWebAPI api;
  std::vector<std::string> log;
  std::vector<Mensagem> mensagens;
  std::vector<std::pair<std::string, std::string>> menus;
  std::deque<int32_t> respostasMenu;
  std::vector<TOrvoTEFPGWebAPIDefinicaoCampo> campos;
  std::vector<std::string> valoresIniciais;
  std::deque<std::string> respostasCampo;
  std::vector<TOrvoTEFPGWebAPIOperacaoPinPad> esperas;
  bool cancelarPinPad = false;
  std::vector<std::string> qrcodes;
  int64_t dormido = 0;
};

// ---- Start-up ----

TEST(TOrvoTEFPGWebAPI, StartUpRefusals) {
  struct Caso {
    const char* nome;
    json roteiro;
    std::function<void(Cliente&)> preparar;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"no field event", json::object(), [](Cliente& c) { c.api.OnObtemCampo = nullptr; c.api.OnExibeMenu = nullptr; },
       "Evento OnObtemCampo não atribuido"},
      {"no menu event", json::object(), [](Cliente& c) { c.api.OnExibeMenu = nullptr; },
       "Evento OnExibeMenu não atribuido"},
      {"no PIN-pad event", json::object(), [](Cliente& c) { c.api.OnAguardaPinPad = nullptr; },
       "Evento OnAguardaPinPad não atribuido"},
      {"folder not writable", {{"init", -2485}}, nullptr, ""},
      {"old version", {{"versao", "0004.0000.0081.0000"}}, nullptr, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cliente cli;
    cli.Roteiro(c.roteiro);
    if (c.preparar) c.preparar(cli);
    std::string esperado = c.mensagem;
    if (std::string(c.nome) == "folder not writable")
      esperado = "Falha de gravação no diretório " + cli.dir.path().string() + "/trabalho/";
    if (std::string(c.nome) == "old version")
      esperado = "Biblioteca " + ArquivoPGWeb(kPGWebCompleta) +
                 " tem versão 0004.0000.0081.0000, inferior a 0004.0000.0082.0003";
    try {
      cli.api.Inicializar();
      ADD_FAILURE() << "accepted";
    } catch (const EOrvoTEFPayGoWeb& e) {
      EXPECT_EQ(std::string(e.what()), esperado);
    }
    EXPECT_FALSE(cli.api.Inicializada());
  }
}

TEST(TOrvoTEFPGWebAPI, StartUpAcceptsAnInitialisedLibraryAndRunsOnce) {
  Cliente c;
  c.Roteiro({{"init", -2494}});
  c.api.Inicializar();
  EXPECT_TRUE(c.api.Inicializada());
  c.api.Inicializar();
  EXPECT_EQ(c.fake.Chamadas("PW_iInit").size(), 1u);
  // The version is asked once per initialisation, by one version transaction.
  EXPECT_EQ(c.api.VersaoLib(), "0004.0000.0082.0003");
  EXPECT_EQ(c.fake.Chamadas("PW_iNewTransac"), json::array({json::array({252})}));
  c.api.DesInicializar();
  EXPECT_FALSE(BibliotecaFake::Carregada(ArquivoPGWeb(kPGWebCompleta)) && c.api.Carregada());
  EXPECT_EQ(c.fake.Chamadas("PW_End").size(), 1u);
}

TEST(TOrvoTEFPGWebAPI, DefaultWorkingFolderBelowTheProgramIsCreated) {
  Cliente c;
  c.Roteiro(json::object());
  c.api.SetDiretorioTrabalho("");
  c.api.Inicializar();
  const std::string pasta = foundation::PastaDoPrograma() + "TEF/PGWeb/";
  EXPECT_TRUE(std::filesystem::is_directory(pasta));
  EXPECT_EQ(c.fake.Chamadas("PW_iInit")[0][0], pasta);
}

TEST(TOrvoTEFPGWebAPI, EnvironmentOnlyWhenAskedAndNotInstalled) {
  struct Caso {
    const char* nome;
    std::string pasta;
    int16_t ambiente;
    bool instalada;
    size_t chamadas;
  };
  const Caso casos[] = {
      {"negative leaves it", kPGWebCompleta, -1, false, 0},
      {"installed leaves it", kPGWebCompleta, 1, true, 0},
      {"set when not installed", kPGWebCompleta, 1, false, 1},
      {"library without the call", kSemSetEnvironment, 1, false, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cliente cli(c.pasta);
    cli.Roteiro({{"instalada", c.instalada}});
    cli.api.Ambiente = c.ambiente;
    cli.api.Inicializar();
    EXPECT_EQ(cli.fake.Chamadas("PW_iSetEnvironment").size(), c.chamadas);
    if (c.chamadas) {
      EXPECT_EQ(cli.fake.Chamadas("PW_iSetEnvironment")[0][0], c.ambiente);
    }
  }
}

TEST(TOrvoTEFPGWebAPI, UserEnvironmentFileAndProcessVariable) {
  Cliente c;
  EXPECT_TRUE(c.api.SetPathPGWebLib("/opt/pgweb/PGWebLib.dll"));
  EXPECT_TRUE(c.api.SetPGWebLibPermiteAtualiza(true));
  EXPECT_EQ(c.api.GetPathPGWebLib(), "/opt/pgweb/PGWebLib.dll");
  const std::string texto = foundation::LerArquivoInteiro((c.dir.path() / "AmbienteDoUsuario.txt").string());
  EXPECT_NE(texto.find("PathPGWebLib=/opt/pgweb/PGWebLib.dll\n"), std::string::npos);
  EXPECT_NE(texto.find("PGWebLibPermiteAtualiza=True\n"), std::string::npos);
  // A data folder that cannot be written: the setter says so.
  c.api.PastaDeDados = (c.dir.path() / "nao" / "existe").string();
  EXPECT_FALSE(c.api.SetPathPGWebLib("/outro"));
}

// A variable of the process removed for the test's span, and what it held put back after.
struct VariavelDoProcesso {
  explicit VariavelDoProcesso(const char* nome) : nome(nome) {
    if (const char* v = std::getenv(nome)) antes = v;
    ::unsetenv(nome);
  }
  ~VariavelDoProcesso() {
    if (antes) ::setenv(nome, antes->c_str(), 1);
    else ::unsetenv(nome);
  }
  const char* nome;
  std::optional<std::string> antes;
};

// A process started after an earlier run stored the library's place finds it (the user's
// environment file read back), while a variable the process was given keeps its value.
TEST(TOrvoTEFPGWebAPI, UserEnvironmentFileIsReadBackByTheNextRun) {
  VariavelDoProcesso caminho("PathPGWebLib"), atualiza("PGWebLibAtualiza");
  TempDir dados;
  const std::string biblioteca = ArquivoPGWeb(kPGWebCompleta);
  orvo::testing::WriteFileBytes((dados.path() / "AmbienteDoUsuario.txt").string(),
                                   "PathPGWebLib=" + biblioteca + "\nPGWebLibAtualiza=True\n");
  {
    TOrvoTEFPGWebAPI proxima;
    proxima.PastaDeDados = dados.path().string();
    EXPECT_EQ(proxima.GetPathPGWebLib(), biblioteca);
    EXPECT_TRUE(proxima.GetPGWebLibAtualiza());
    EXPECT_EQ(proxima.LibFullName(), biblioteca);
  }
  ::setenv("PathPGWebLib", "/dado/pelo/processo/PGWebLib.dll", 1);
  TOrvoTEFPGWebAPI outra;
  outra.PastaDeDados = dados.path().string();
  EXPECT_EQ(outra.GetPathPGWebLib(), "/dado/pelo/processo/PGWebLib.dll");
}

// The debug switch moves the stored library path into "PGWebLib/DEBUG/" and back; a debug build
// that is not there is refused and leaves the switch and the path as they were.
TEST(TOrvoTEFPGWebAPI, DebugSwitchMovesTheLibraryPathBetweenItsFolders) {
  VariavelDoProcesso caminho("PathPGWebLib");
  TempDir dados;
  const fs::path normal = dados.path() / "PGWebLib" / "PGWebLib.dll";
  const fs::path depuracao = dados.path() / "PGWebLib" / "DEBUG" / "PGWebLib.dll";
  fs::create_directories(depuracao.parent_path());
  orvo::testing::WriteFileBytes(normal.string(), "x");
  TOrvoTEFPGWebAPI api;
  api.PastaDeDados = dados.path().string();

  // Without a stored path there is nothing to switch.
  api.SetIsDebug(true);
  EXPECT_FALSE(api.IsDebug());

  ASSERT_TRUE(api.SetPathPGWebLib(normal.string()));
  EXPECT_THROW(
      {
        try {
          api.SetIsDebug(true);
        } catch (const EOrvoTEFPayGoWeb& e) {
          EXPECT_STREQ(e.what(), ("Biblioteca não encontrada: " + depuracao.string()).c_str());
          throw;
        }
      },
      EOrvoTEFPayGoWeb);
  EXPECT_FALSE(api.IsDebug());
  EXPECT_EQ(api.GetPathPGWebLib(), normal.string());

  orvo::testing::WriteFileBytes(depuracao.string(), "x");
  api.SetIsDebug(true);
  EXPECT_TRUE(api.IsDebug());
  EXPECT_EQ(api.GetPathPGWebLib(), depuracao.string());
  EXPECT_NE(foundation::LerArquivoInteiro((dados.path() / "AmbienteDoUsuario.txt").string())
                .find("PathPGWebLib=" + depuracao.string() + "\n"),
            std::string::npos);
  api.SetIsDebug(false);
  EXPECT_FALSE(api.IsDebug());
  EXPECT_EQ(api.GetPathPGWebLib(), normal.string());
}

// ---- Parameters ----

TEST(TOrvoTEFPGWebAPI, MandatoryDataAndOneTransactionParameters) {
  Cliente c;
  c.Roteiro(json::object());
  c.api.ExibeMensagemCheckout = false;
  c.api.OnExibeQRCode = nullptr;
  c.api.ExibicaoQRCode = TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoCheckOut;
  c.api.SetNomeAplicacao("  Caixa  ");
  c.api.Inicializar();
  EXPECT_EQ(c.api.ExibicaoQRCode, TOrvoTEFPGWebAPIExibicaoQRCode::qreExibirNoPinPad);
  c.fake.Roteiro({{"instalada", true}});
  c.api.ParametrosAdicionais().Add("39=2");
  c.api.ParametrosAdicionais().Add("  ");
  c.api.IniciarTransacao(PWOPER_SALE);
  const std::vector<std::pair<int, std::string>> esperados = {
      {21, "Caixa"}, {22, ""}, {23, ""}, {36, "268"}, {243, "OrvoTEFPGWebAPI 1.0.1"}, {32592, "1"}, {108, "0"}, {39, "2"}};
  EXPECT_EQ(c.Parametros(), esperados);
  EXPECT_EQ(c.api.ParametrosAdicionais().Count(), 0);
  EXPECT_TRUE(c.api.ExecutarTransacao());
  c.fake.Roteiro({{"instalada", true}});
  c.api.IniciarTransacao(PWOPER_SALE);
  EXPECT_FALSE(c.Enviou(39, "2"));
  EXPECT_EQ(c.api.Capacidades(), 268);
  TOrvoTEFPGWebAPI padrao;
  EXPECT_EQ(padrao.Capacidades(), 396);
}

// A line of the additional parameters that is no "<code>=<value>" is refused naming its code
// (never its value), the transaction undone, instead of being dropped unsent.
TEST(TOrvoTEFPGWebAPI, AnAdditionalParameterThatIsNoCodeAndValueIsRefused) {
  const struct {
    const char* linha;
    const char* mensagem;
  } casos[] = {
      {"sem igual", "ParametrosAdicionais: linha sem \"=\" entre o código de informação e o valor"},
      {"=2", "ParametrosAdicionais: linha sem \"=\" entre o código de informação e o valor"},
      {"senha=s3gr3d0", "ParametrosAdicionais: código de informação \"senha\" inválido"},
      {"-1=2", "ParametrosAdicionais: código de informação \"-1\" inválido"},
      {"70000=2", "ParametrosAdicionais: código de informação \"70000\" inválido"},
      {"$27=2", "ParametrosAdicionais: código de informação \"$27\" inválido"},
  };
  for (const auto& caso : casos) {
    Cliente c;
    c.Roteiro(json::object());
    c.api.Inicializar();
    c.fake.Roteiro({{"instalada", true}});
    c.api.ParametrosAdicionais().Add("39=2");
    c.api.ParametrosAdicionais().Add(caso.linha);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { c.api.IniciarTransacao(PWOPER_SALE); }), caso.mensagem)
        << caso.linha;
    EXPECT_EQ(c.api.ParametrosAdicionais().Count(), 0) << caso.linha;
    for (const auto& l : c.log) EXPECT_EQ(l.find("s3gr3d0"), std::string::npos) << l;
  }
}

// A typed answer is refused when it breaks the record's rules, with the record's message or, when
// the record brings none, one of ours: an empty message would let the answer through.
TEST(TOrvoTEFPGWebAPI, TypedAnswersAreCheckedAgainstTheRecord) {
  TOrvoTEFPGWebAPI api;
  TOrvoTEFPGWebAPIDefinicaoCampo numerico;
  numerico.TiposEntradaPermitidos = PWTYP_Numerico;
  TOrvoTEFPGWebAPIDefinicaoCampo limitado = numerico;
  limitado.ValorMinimo = 10;
  limitado.ValorMaximo = 100;
  TOrvoTEFPGWebAPIDefinicaoCampo comMensagens = limitado;
  comMensagens.MsgDadoMaior = " VALOR ALTO ";
  comMensagens.MsgDadoMenor = "VALOR BAIXO";
  TOrvoTEFPGWebAPIDefinicaoCampo oculto = numerico;
  oculto.OcultarDadosDigitados = true;
  TOrvoTEFPGWebAPIDefinicaoCampo obrigatorio;
  obrigatorio.ValidacaoDado = PWVAL_NaoVazio;
  TOrvoTEFPGWebAPIDefinicaoCampo cpf;
  cpf.ValidacaoDado = PWVAL_CPF_CNPJ;
  cpf.MsgValidacao = "CPF INVALIDO";
  const struct {
    const char* caso;
    const TOrvoTEFPGWebAPIDefinicaoCampo& definicao;
    const char* resposta;
    const char* erro;  // empty: accepted
  } casos[] = {
      {"number", numerico, "150", ""},
      {"blank number", numerico, "", ""},
      {"letters in a number", numerico, "15O", "Valor digitado não é um número: \"15O\""},
      {"sign", numerico, "-5", "Valor digitado não é um número: \"-5\""},
      {"hexadecimal", numerico, "$1F", "Valor digitado não é um número: \"$1F\""},
      {"hidden letters", oculto, "12a4", "Valor digitado não é um número"},
      {"within the limits", limitado, "50", ""},
      {"above, no message", limitado, "150", "Valor digitado inválido"},
      {"below, no message", limitado, "5", "Valor digitado inválido"},
      {"blank below the minimum", limitado, "", "Valor digitado inválido"},
      {"letters, limits", limitado, "abc", "Valor digitado não é um número: \"abc\""},
      {"above", comMensagens, "150", "VALOR ALTO"},
      {"below", comMensagens, "5", "VALOR BAIXO"},
      {"required, blank, no message", obrigatorio, "", "Valor digitado inválido"},
      {"required", obrigatorio, "x", ""},
      {"document", cpf, "111.444.777-35", ""},
      {"wrong document", cpf, "111.444.777-36", "CPF INVALIDO"},
  };
  for (const auto& c : casos) {
    std::string resposta = c.resposta;
    EXPECT_EQ(api.ValidarRespostaCampo(resposta, c.definicao), c.erro) << c.caso;
  }
}

// A library call that is refused and has no other outcome fails naming the return code when the
// library gives no message, never passes as done.
TEST(TOrvoTEFPGWebAPI, ARefusalWithoutAMessageIsStillARefusal) {
  Cliente c;
  c.Roteiro(json::object());
  c.api.Inicializar();
  // A transaction whose result holds no message: the library's last message is then empty.
  c.fake.Roteiro({{"instalada", true}, {"display_ret", -2490},
                  {"transacoes", {{{"passos", {{{"ret", 0}}}}, {"resultado", {{"66", ""}}}}}}});
  c.api.IniciarTransacao(PWOPER_SALE);
  EXPECT_TRUE(c.api.ExecutarTransacao());
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { c.api.ExibirMensagemPinPad("OLA"); }), PWRETToString(-2490));
}

TEST(TOrvoTEFPGWebAPI, OperationsBeforeLoadingAreRefused) {
  TOrvoTEFPGWebAPI api;
  EXPECT_FALSE(api.EstaInstalado());
  try {
    api.ObterInfo(PWINFO_RESULTMSG);
    ADD_FAILURE();
  } catch (const EOrvoTEFPayGoWeb& e) {
    EXPECT_STREQ(e.what(), "Biblioteca PGWebLib ainda NÃO foi carregada");
  }
}

// ---- Transactions and capture ----

TEST(TOrvoTEFPGWebAPI, CaptureByRecordKind) {
  struct Caso {
    const char* nome;
    json capturas;                       // the records of one data request
    std::deque<int32_t> menus;           // answers of the menus
    std::deque<std::string> campos;      // answers of the fields
    std::vector<std::pair<int, std::string>> enviados;  // parameters sent after the mandatory ones
    size_t pedidosDeCampo;
    bool aprovada;
  };
  const json menu = {{"id", 59}, {"tipo", 1}, {"prompt", "FINANCIAMENTO"}, {"atalho", 1},
                     {"menu", json::array({json::array({"A VISTA", "1"}), json::array({"PARCELADO LOJA", "4"})})}};
  const json valor = {{"id", 37}, {"tipo", 2}, {"prompt", "VALOR"}, {"tipos", 1}, {"vmax", 100},
                      {"msgMaior", "VALOR ALTO"}, {"mascara", "@@@,@@"}};
  const json dupla = {{"id", 17}, {"tipo", 2}, {"prompt", "PDC"}, {"validacao", 6}, {"msgConfirmacao", "CONFIRME"},
                      {"msgValidacao", "DIFERENTES"}};
  const json digitado = {{"id", 193}, {"tipo", 3}, {"entradaCartao", 1}, {"prompt", "CARTAO"}, {"vencimento", 0}};
  const json barras = {{"id", 234}, {"tipo", 12}, {"prompt", "CODIGO"}, {"barras", 2}};
  const Caso casos[] = {
      {"menu", json::array({menu}), {1}, {}, {{59, "4"}}, 0, true},
      {"menu answered past its options", json::array({menu}), {2}, {}, {}, 0, false},
      {"typed field with a maximum", json::array({valor}), {}, {"150", "90"}, {{37, "90"}}, 2, true},
      {"double entry", json::array({dupla}), {}, {"123", "124", "123"}, {{17, "123"}}, 3, true},
      {"typed card asks the expiry", json::array({digitado}), {}, {"4111111111111111", "1230"},
       {{193, "4111111111111111"}, {194, "1230"}}, 2, true},
      {"barcode", json::array({barras}), {}, {"8469"}, {{234, "8469"}, {233, "2"}}, 1, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cliente cli;
    cli.Roteiro({{"transacoes", {{{"passos", {{{"ret", -2497}, {"capturas", c.capturas}}, {{"ret", 0}}}},
                                  {"resultado", {{"66", "APROVADA"}}}}}}});
    cli.api.Inicializar();
    cli.respostasMenu = c.menus;
    cli.respostasCampo = c.campos;
    cli.fake.Roteiro({{"instalada", true},
                      {"transacoes", {{{"passos", {{{"ret", -2497}, {"capturas", c.capturas}}, {{"ret", 0}}}},
                                       {"resultado", {{"66", "APROVADA"}}}}}}});
    cli.api.IniciarTransacao(PWOPER_SALE);
    const size_t obrigatorios = cli.Parametros().size();
    EXPECT_EQ(cli.api.ExecutarTransacao(), c.aprovada);
    auto p = cli.Parametros();
    p.erase(p.begin(), p.begin() + static_cast<long>(obrigatorios));
    EXPECT_EQ(p, c.enviados);
    EXPECT_EQ(cli.campos.size(), c.pedidosDeCampo);
    if (!c.aprovada) {
      EXPECT_EQ(cli.api.DadosDaTransacao().ValueInfo(0), "-2491");
    }
  }
}

TEST(TOrvoTEFPGWebAPI, FieldDetailsReachTheHost) {
  Cliente c;
  const json valor = {{"id", 37}, {"tipo", 2}, {"prompt", "VALOR"}, {"tipos", 1}, {"vmax", 100},
                      {"msgMaior", "VALOR ALTO"}, {"mascara", "@@@,@@"}};
  const json digitado = {{"id", 193}, {"tipo", 3}, {"entradaCartao", 1}, {"prompt", "CARTAO"}, {"vencimento", 0}};
  c.Roteiro({{"transacoes", {{{"passos", {{{"ret", -2497}, {"capturas", {valor}}},
                                          {{"ret", -2497}, {"capturas", {digitado}}}, {{"ret", 0}}}}}}}});
  c.api.Inicializar();
  c.respostasCampo = {"150", "90", "4111111111111111", "1230"};
  c.fake.Roteiro({{"instalada", true},
                  {"transacoes", {{{"passos", {{{"ret", -2497}, {"capturas", {valor}}},
                                               {{"ret", -2497}, {"capturas", {digitado}}}, {{"ret", 0}}}}}}}});
  c.api.IniciarTransacao(PWOPER_SALE);
  EXPECT_TRUE(c.api.ExecutarTransacao());
  ASSERT_EQ(c.campos.size(), 4u);
  EXPECT_EQ(c.campos[0].MascaraDeCaptura, "@@@,@@");
  EXPECT_EQ(c.campos[0].ValorMaximo, 100u);
  // Asked again with the refused value kept, after the message for a value too high.
  EXPECT_EQ(c.valoresIniciais[1], "150");
  EXPECT_TRUE(std::any_of(c.mensagens.begin(), c.mensagens.end(), [](const Cliente::Mensagem& m) {
    return m.texto == "VALOR ALTO" && m.terminal == TOrvoTEFPGWebAPITerminalMensagem::tmOperador && m.ms == 5000;
  }));
  EXPECT_EQ(c.campos[2].TiposEntradaPermitidos, PWTYP_Numerico);
  EXPECT_EQ(c.campos[3].Titulo, "VENCIMENTO CARTAO");
  EXPECT_EQ(c.campos[3].MascaraDeCaptura, "@@/@@");
  // The card number and its expiry never reach the log whole.
  for (const auto& l : c.log) {
    EXPECT_EQ(l.find("4111111111111111"), std::string::npos) << l;
    EXPECT_EQ(l.find("PWINFO_CARDEXPDATE, 1230"), std::string::npos) << l;
  }
  EXPECT_GT(c.Linhas("PW_iAddParam( PWINFO_CARDFULLPAN, 411111******1111 )"), 0);
}

TEST(TOrvoTEFPGWebAPI, PresetAnswerOutsideTheMenuIsRefusedAndNothingSent) {
  Cliente c;
  const json menu = {{"id", 59}, {"tipo", 1}, {"menu", json::array({json::array({"A VISTA", "1"}), json::array({"PARCELADO LOJA", "4"})})}};
  c.Roteiro(json::object());
  c.api.Inicializar();
  c.fake.Roteiro({{"instalada", true}, {"transacoes", {{{"passos", {{{"ret", -2497}, {"capturas", {menu}}}}}}}}});
  c.api.IniciarTransacao(PWOPER_SALE);
  c.api.ParametrosAdicionais().Add("59=9");
  const size_t antes = c.Parametros().size();
  EXPECT_FALSE(c.api.ExecutarTransacao());
  EXPECT_EQ(c.Parametros().size(), antes);
  EXPECT_TRUE(std::any_of(c.mensagens.begin(), c.mensagens.end(), [](const Cliente::Mensagem& m) {
    return m.texto == "ParametrosAdicionais: Valor 9 é inválido para PWINFO_FINTYPE";
  }));
  // The transaction finished with OK from no step: the failed capture reads as an invalid call.
  EXPECT_NE(c.api.DadosDaTransacao().ValueInfo(0), "0");
}

TEST(TOrvoTEFPGWebAPI, CardReadOnThePinPadAndQRCodeShownOnce) {
  Cliente c;
  const json leitura = {{"id", 193}, {"tipo", 3}, {"entradaCartao", 0}};
  const json qr = {{"id", 32592}, {"tipo", 20}, {"prompt", "LEIA O QR"}};
  const json roteiro = {
      {"instalada", true},
      {"eventloop", {-2495, -2493, 0}},
      {"display", "APROXIME O CARTAO"},
      {"transacoes",
       {{{"passos",
          {{{"ret", -2497}, {"capturas", {leitura}}},
           {{"ret", -2497}, {"capturas", {qr}}, {"resultado", {{"8055", "QRDADOS"}}}},
           {{"ret", -2497}, {"capturas", {qr}}},
           {{"ret", 0}}}},
         {"resultado", {{"8055", "QRDADOS"}}}}}}};
  c.Roteiro(roteiro);
  c.api.Inicializar();
  c.fake.Roteiro(roteiro);
  c.api.IniciarTransacao(PWOPER_SALE);
  c.api.ParametrosAdicionais().Clear();
  c.api.AdicionarParametro(PWINFO_AUTHPOSQRCODE, "QRDADOS");
  EXPECT_TRUE(c.api.ExecutarTransacao());
  EXPECT_EQ(c.fake.Chamadas("PW_iPPGetCard"), json::array({json::array({0})}));
  EXPECT_EQ(c.fake.Chamadas("PW_iPPEventLoop").size(), 3u);
  EXPECT_EQ(c.dormido, 300);
  EXPECT_TRUE(std::any_of(c.mensagens.begin(), c.mensagens.end(),
                          [](const Cliente::Mensagem& m) { return m.texto == "APROXIME O CARTAO"; }));
  // Raised once for the same text, removed at the end.
  EXPECT_EQ(c.qrcodes, (std::vector<std::string>{"QRDADOS", ""}));
}

TEST(TOrvoTEFPGWebAPI, ApprovalDataCancelAndPending) {
  {  // approval: data read in ascending order, line 0 the result
    Cliente c;
    const json r = {{"instalada", true},
                    {"transacoes", {{{"passos", {{{"ret", 0}}}},
                                     {"resultado", {{"37", "1050"}, {"50", "7"}, {"66", "APROVADA\u00e7"}}}}}}};
    c.Roteiro(r);
    c.api.Inicializar();
    c.fake.Roteiro(r);
    c.api.IniciarTransacao(PWOPER_SALE);
    EXPECT_TRUE(c.api.ExecutarTransacao());
    EXPECT_EQ(c.api.DadosDaTransacao().ValueInfo(37), "1050");
    EXPECT_EQ(c.api.DadosDaTransacao().ValueInfo(66), "APROVADA\\xE7");
    EXPECT_EQ(c.api.DadosDaTransacao().ValueInfo(0), "0");
    std::vector<int> lidos;
    for (const auto& a : c.fake.Chamadas("PW_iGetResult")) lidos.push_back(a[0].get<int>());
    const auto ini = std::find(lidos.begin(), lidos.end(), 2);
    ASSERT_NE(ini, lidos.end());
    EXPECT_TRUE(std::is_sorted(ini, ini + 150));
    EXPECT_EQ(std::count(lidos.begin(), lidos.end(), 32533), 0);
    EXPECT_EQ(c.fake.Chamadas("PW_iGetResult")[0][1], 10240);
  }
  {  // cancelled with no cancel text: false, nothing shown, no reversal
    Cliente c;
    const json r = {{"instalada", true}, {"transacoes", {{{"passos", {{{"ret", -2491}}}}}}}};
    c.Roteiro(r);
    c.api.Inicializar();
    c.fake.Roteiro(r);
    c.api.IniciarTransacao(PWOPER_SALE);
    c.mensagens.clear();
    EXPECT_FALSE(c.api.ExecutarTransacao());
    EXPECT_EQ(c.api.DadosDaTransacao().ValueInfo(0), "-2491");
    EXPECT_TRUE(c.fake.Chamadas("PW_iConfirmation").empty());
    EXPECT_FALSE(std::any_of(c.mensagens.begin(), c.mensagens.end(), [](const Cliente::Mensagem& m) {
      return m.terminal == TOrvoTEFPGWebAPITerminalMensagem::tmOperador;
    }));
  }
  {  // pending with no handler and reversal chosen
    Cliente c;
    const json r = {{"instalada", true},
                    {"transacoes", {{{"passos", {{{"ret", -2599}}}},
                                     {"resultado", {{"32517", "REDE"}, {"32518", "LOJA"}, {"32519", "11"},
                                                    {"32520", "L1"}, {"32521", "E1"}}}}}}};
    c.Roteiro(r);
    c.api.ConfirmarTransacoesPendentesNoHost = false;
    c.api.Inicializar();
    c.fake.Roteiro(r);
    c.api.IniciarTransacao(PWOPER_SALE);
    EXPECT_FALSE(c.api.ExecutarTransacao());
    EXPECT_EQ(c.fake.Chamadas("PW_iConfirmation"),
              json::array({json::array({12849, "11", "L1", "E1", "LOJA", "REDE"})}));
  }
}

TEST(TOrvoTEFPGWebAPI, AbortAnswersCancelAndPinPadFailures) {
  Cliente c;
  c.Roteiro(json::object());
  c.api.Inicializar();
  EXPECT_EQ(c.api.AbortarTransacao(), -2491);
  c.fake.Roteiro({{"abort", -2484}});
  try {
    c.api.AbortarTransacao();
    ADD_FAILURE();
  } catch (const EOrvoTEFPayGoWeb& e) {
    EXPECT_STREQ(e.what(), "Falha na comunicação com o PIN-pad.");
  }
}

TEST(TOrvoTEFPGWebAPI, IdleProcessingRunsOnTheMainThreadOutsideTransactions) {
  Cliente c;
  // The library asks to be called back in a moment of its clock.
  const rtl::TDateTime agora = rtl::EncodeDateTime(2026, 12, 15, 10, 0, 0, 0);
  c.api.Agora = [agora] { return agora; };
  const json r = {{"instalada", true}, {"idle", "261215100000"}, {"transacoes", {{{"passos", {{{"ret", 0}}}}}}}};
  c.Roteiro(json{{"instalada", true}});
  c.api.Inicializar();
  c.fake.Roteiro(r);
  c.api.Agora = [agora] { return agora - 0.05 / 86400.0; };  // 50 ms before the moment
  c.api.IniciarTransacao(PWOPER_SALE);
  EXPECT_TRUE(c.api.ExecutarTransacao());
  const auto principal = std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  for (int i = 0; i < 200 && c.fake.Chamadas("PW_iIdleProc").empty(); ++i) {
    rtl::WaitForMainThreadCalls(std::chrono::milliseconds(50));
    rtl::ProcessMainThreadCalls();
  }
  const json idle = c.fake.Chamadas("PW_iIdleProc");
  ASSERT_FALSE(idle.empty());
  for (const auto& a : idle) {
    EXPECT_EQ(a[0], principal);
    EXPECT_EQ(a[1], false);  // no transaction open
  }
}

// ---- PIN-pad services ----

TEST(TOrvoTEFPGWebAPI, PinPadServices) {
  Cliente c;
  c.Roteiro({{"getuserdata", {{"ret", 0}, {"texto", "12345678909"}}}, {"commtest", {{"porta", 3}}},
             {"showmenu", {{"sel", 1}}}, {"imagens", "LOGO    PROMO   "}});
  c.api.Inicializar();
  c.api.ExibirMensagemPinPad("a|b");
  EXPECT_EQ(c.fake.Chamadas("PW_iPPDisplay").back()[0], "a\rb");
  EXPECT_EQ(c.api.ObterDadoPinPad(PWDPIN_DIGITE_O_CPF, 11, 11, 30), "12345678909");
  EXPECT_EQ(c.fake.Chamadas("PW_iPPGetUserData")[0], json::array({7, 11, 11, 30}));
  EXPECT_EQ(c.api.VerificarPresencaPinPad(), 3);
  rtl::TStringList vazia;
  EXPECT_EQ(c.api.MenuPinPad("MENU", vazia, 30000), -1);
  EXPECT_TRUE(c.fake.Chamadas("PW_iPPStartMenu").empty());
  rtl::TStringList opcoes;
  opcoes.Add(" UM ");
  opcoes.Add("DOIS");
  EXPECT_EQ(c.api.MenuPinPad(" MENU ", opcoes, 30500), 1);
  EXPECT_EQ(c.fake.Chamadas("PW_iPPStartMenu")[0], json::array({"MENU", 30}));
  EXPECT_EQ(c.fake.Chamadas("PW_iPPAddMenuOption")[0][0], "UM");
  c.api.DefinirMensagemPinPad("BEM VINDO", "LOGO");
  EXPECT_EQ(c.fake.Chamadas("PW_iPPSetIdleImage").back(), json::array({"BEM VINDO", "LOGO    "}));
  rtl::TStringList imagens;
  c.api.ObterListaImagensPinPad(imagens);
  ASSERT_EQ(imagens.Count(), 2);
  EXPECT_EQ(imagens[1], "PROMO   ");
  c.fake.Roteiro({{"getuserdata", {{"ret", -2491}}}, {"endmenu", -2490}});
  EXPECT_EQ(c.api.ObterDadoPinPad(PWDPIN_DIGITE_O_CPF, 11, 11, 30), "");
  EXPECT_EQ(c.api.MenuPinPad("MENU", opcoes, 1000), -1);
}

TEST(TOrvoTEFPGWebAPI, MissingOptionalEntryPointIsNamed) {
  Cliente c(kSemCommTest);
  c.Roteiro(json::object());
  c.api.Inicializar();
  EXPECT_GT(c.Linhas("Método não obrigatório: PW_iPPCommTest não encontrado"), 0);
  try {
    c.api.VerificarPresencaPinPad();
    ADD_FAILURE();
  } catch (const EOrvoTEFPayGoWeb& e) {
    EXPECT_STREQ(e.what(), "Essa versão da biblioteca não possui o método PW_iPPCommTest");
  }
}

}  // namespace
}  // namespace orvo::tef
