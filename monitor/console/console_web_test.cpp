// monitor/console/console_web_test.cpp — the console against a monitor on a temporary program
// folder, its main loop on a thread of its own, spoken to over HTTP as the page does.
#include "monitor/console/console_web.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>

#include "foundation/base.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// The intake keys as a save writes them, so a save that changes no mode does not end the monitor.
constexpr const char* kIniBase = "[VestrelNFe]\r\nModo_TXT=1\r\nModo_TCP=0\r\nMonitorarPasta=0\r\nIntervalo=50\r\n";

struct Resposta {
  int status = 0;
  std::string body;
  std::string cookie;
};

class ConsoleFixture : public ::testing::Test {
 protected:
  void Iniciar(const std::string& ini = kIniBase) {
    DefinirPastaDoPrograma(dir.path().string());
    fs::create_directories(dir / "NFs");
    WriteFileBytes(dir / "Vestrel_DFe.ini", ini);
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick reads the configuration
    porta = console.Iniciar(0);
    console.PausaPorFalha = [this](std::chrono::milliseconds t) {
      EXPECT_EQ(t, kEsperaPorFalha);
      ++pausas;
      return std::chrono::milliseconds::zero();
    };
    laco = std::thread([this] {
      id_laco = std::this_thread::get_id();
      loop.Run();
    });
    EntrarComSegredo();
    token = Token(Get("/painel/pComandos").body);
  }
  // Signs in as the monitor's owner does: the access code typed into the sign-in form.
  void EntrarComSegredo() {
    auto r = Post("/entrar", {{"segredo", console.Segredo()}}, false);
    ASSERT_EQ(r.status, 303) << r.body;
    cookie = r.cookie.substr(0, r.cookie.find(';'));
  }
  void TearDown() override { Parar(); }
  // As the program ends: the main loop first, then the console.
  void Parar() {
    loop.Terminate();
    if (laco.joinable()) laco.join();
    console.Parar();
  }

  static std::string Token(const std::string& pagina) {
    std::smatch m;
    return std::regex_search(pagina, m, std::regex("name=\"token\" content=\"([0-9a-f]+)\"")) ? m[1].str() : "";
  }
  Resposta Get(const std::string& caminho) {
    httplib::Client cli("127.0.0.1", porta);
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    auto res = cli.Get(caminho, h);
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Set-Cookie")};
  }
  Resposta Post(const std::string& caminho, httplib::Params campos, bool com_token = true) {
    httplib::Client cli("127.0.0.1", porta);
    if (com_token) campos.emplace("_token", token);
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    auto res = cli.Post(caminho, h, campos);
    if (!res) return {};
    return {res->status, res->body, res->get_header_value("Set-Cookie")};
  }
  std::string Chave(const char* secao, const char* chave) {
    orvo::rtl::TMemIniFile ini((dir / "Vestrel_DFe.ini").string());
    return ini.ReadString(secao, chave, "(ausente)");
  }
  // A key the settings file keeps scrambled behind its mark, as the monitor reads it back.
  std::string ChaveEmbaralhada(const char* secao, const char* chave) {
    orvo::rtl::TMemIniFile ini((dir / "Vestrel_DFe.ini").string());
    return LerIniEmbaralhadoComMarca(ini, secao, chave, kChaveEmbaralhamentoPadrao);
  }

  orvo::testing::TempDir dir;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  TConsoleWeb console{monitor, loop};
  std::thread laco;
  std::thread::id id_laco;
  int porta = 0;
  std::string token, cookie;
  std::atomic<int> pausas{0};  // pauses of failed sign-ins
};

// Each panel shows the file's values; closing it saves the change, which the reload shows.
TEST_F(ConsoleFixture, PanelsShowTheFileAndCloseSavesAndReloads) {
  Iniciar(std::string(kIniBase) +
          "Linhas_Log=40\r\n[WebService]\r\nUF=PR\r\n[DANFE]\r\nMargem=0,7\r\n[Email]\r\nHost=smtp.antigo.com.br\r\n"
          "[Certificado]\r\nNumSerie=ABC123\r\n[SAT]\r\nNumCaixa=7\r\n[Arquivos]\r\nSalvar=1\r\nPastaMensal=0\r\n");
  struct {
    const char *painel, *mostrado, *campo, *novo, *secao, *chave, *gravado, *mostrado_depois;
  } casos[] = {
      {"pConfig", "value=\"40\"", "sedLogLinhas", "55", "VestrelNFe", "Linhas_Log", "55", "value=\"55\""},
      {"pWebservices", "<option value=\"PR\" selected>", "cbUF", "RS", "WebService", "UF", "RS", "<option value=\"RS\" selected>"},
      {"pImpressos", "value=\"0,7\"", "edtMargemInf", "1.5", "DANFE", "Margem", "1,5", "value=\"1,5\""},
      {"pEmail", "value=\"smtp.antigo.com.br\"", "edtSmtpHost", "smtp.novo.com.br", "Email", "Host", "smtp.novo.com.br",
       "value=\"smtp.novo.com.br\""},
      {"pCertificados", "value=\"ABC123\"", "edtNumSerie", "DEF456", "Certificado", "NumSerie", "DEF456", "value=\"DEF456\""},
      {"pSATECF", "value=\"7\"", "seNumeroCaixa", " 12 ", "SAT", "NumCaixa", "12", "value=\"12\""},
      {"pCaminhos", "id=\"cbxPastaMensal\" name=\"cbxPastaMensal\" value=\"1\">", "cbxPastaMensal", "1", "Arquivos",
       "PastaMensal", "1", "id=\"cbxPastaMensal\" name=\"cbxPastaMensal\" value=\"1\" checked>"},
  };
  for (const auto& c : casos) {
    auto antes = Get(std::string("/painel/") + c.painel);
    ASSERT_EQ(antes.status, 200) << c.painel;
    EXPECT_NE(antes.body.find(c.mostrado), std::string::npos) << c.painel << ": " << c.mostrado;
    httplib::Params campos{{c.campo, c.novo}, {"modo", "txt"}, {"cbLog", "1"}, {"cbxSalvarArqs", "1"}};
    auto fechou = Post(std::string("/painel/") + c.painel + "/fechar", campos);
    EXPECT_EQ(fechou.status, 303) << c.painel << " " << fechou.body;
    EXPECT_EQ(Chave(c.secao, c.chave), c.gravado) << c.painel;
    auto depois = Get(std::string("/painel/") + c.painel);
    EXPECT_NE(depois.body.find(c.mostrado_depois), std::string::npos) << c.painel << ": " << c.mostrado_depois;
  }
  EXPECT_FALSE(monitor.Encerrando());
}

// The rules of the pages, as the server applies them to what a page sends.
TEST_F(ConsoleFixture, InputRulesOnSave) {
  Iniciar();
  Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"edEntTXT", ""}, {"edSaiTXT", ""}, {"edPortaTCP", "344"},
                                  {"cbMonitorarPasta", "1"}, {"cbLog", "1"}, {"edLogArq", ""}});
  EXPECT_EQ(Chave("VestrelNFe", "TXT_Entrada"), "COMANDO.TXT");
  EXPECT_EQ(Chave("VestrelNFe", "TXT_Saida"), "RETORNO.TXT");
  EXPECT_EQ(Chave("VestrelNFe", "TCP_Porta"), "344");
  // Folder mode without the user's yes stays off (and the monitor goes on).
  EXPECT_EQ(Chave("VestrelNFe", "MonitorarPasta"), "0");
  EXPECT_EQ(Chave("VestrelNFe", "Arquivo_Log"), "LOG.TXT");
  EXPECT_FALSE(monitor.Encerrando());
  // A port with a letter in it is refused, never cut to its digits.
  Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"edPortaTCP", "34a4"}, {"cbLog", "1"}});
  EXPECT_EQ(Chave("VestrelNFe", "TCP_Porta"), "344");

  Post("/painel/pWebservices/fechar", {{"cbCidades", "Americana/3501608/SP"}, {"edtCodCidade", "9999999"}});
  EXPECT_EQ(Chave("NFSe", "Municipio"), "Americana/3501608/SP");
  EXPECT_EQ(Chave("NFSe", "CodMunicipio"), "3501608");
  auto pagina = Get("/painel/pWebservices").body;
  EXPECT_NE(pagina.find("id=\"edtEmitUF\" name=\"edtEmitUF\" value=\"SP\""), std::string::npos);

  // Controles a box disables keep their values whatever the page sends.
  Post("/painel/pCaminhos/fechar", {{"edtPathNFe", "/tmp/outra"}, {"cbxPastaMensal", "1"}});
  EXPECT_EQ(Chave("Arquivos", "PastaMensal"), "0");
  EXPECT_NE(Chave("Arquivos", "PathNFe"), "/tmp/outra");
}

// A field the settings cannot hold (a time limit outside its range) is not saved: the file and the
// settings in force stay as they were, and the answer pane names the value.
TEST_F(ConsoleFixture, AFieldTheSettingsCannotHoldIsNotSaved) {
  Iniciar();
  const std::string arquivo = ReadFileBytes(dir / "Vestrel_DFe.ini");
  const TControlesConfiguracao em_vigor = monitor.Controles;
  auto r = Post("/painel/pWebservices/fechar", {{"edtTimeoutWS", "500"}, {"edtTentativas", "7"}});
  EXPECT_EQ(r.status, 303) << r.body;
  EXPECT_EQ(ReadFileBytes(dir / "Vestrel_DFe.ini"), arquivo);
  EXPECT_TRUE(monitor.Controles == em_vigor);
  EXPECT_NE(monitor.mResp.Text().find("[WebService] Timeout=\"500\": fora de 1000 a 600000. A configuração em vigor "
                                      "não mudou."),
            std::string::npos)
      << monitor.mResp.Text();
  EXPECT_FALSE(monitor.Encerrando());
}

TEST_F(ConsoleFixture, ChangedIntakeModeEndsTheMonitor) {
  Iniciar();
  auto r = Post("/painel/pConfig/fechar", {{"modo", "tcp"}, {"edPortaTCP", ""}, {"sedConexoesTCP", "0"}});
  EXPECT_NE(r.body.find("O Método de Monitoramento do KL-VORN foi modificado"), std::string::npos) << r.body;
  Parar();
  EXPECT_TRUE(monitor.ReiniciarAoEncerrar());
  EXPECT_EQ(Chave("VestrelNFe", "Modo_TCP"), "1");
  EXPECT_EQ(Chave("VestrelNFe", "TCP_Porta"), "3434");
  EXPECT_EQ(Chave("VestrelNFe", "Conexoes_Simultaneas"), "1");
}

// A change without the page's token is refused and changes nothing.
TEST_F(ConsoleFixture, ChangesWithoutThePageTokenAreRefused) {
  Iniciar(std::string(kIniBase) + "[Email]\r\nHost=smtp.antigo.com.br\r\n");
  ASSERT_FALSE(token.empty());
  for (const char* caminho : {"/painel/pEmail/fechar", "/janela/ocultar", "/aplicar", "/comando", "/acao/x", "/entrar",
                              "/certificado"}) {
    EXPECT_EQ(Post(caminho, {{"edtSmtpHost", "smtp.invasor"}}, false).status, 403) << caminho;
    // A token one character off the real one (whatever the real one's first character is).
    const std::string quase = (token[0] == '0' ? "1" : "0") + token.substr(1);
    EXPECT_EQ(Post(caminho, {{"edtSmtpHost", "smtp.invasor"}, {"_token", quase}}, false).status, 403) << caminho;
    // The right token in the address instead of the form.
    EXPECT_EQ(Post(caminho + std::string("?_token=") + token, {{"edtSmtpHost", "smtp.invasor"}}, false).status, 403) << caminho;
  }
  EXPECT_EQ(Chave("Email", "Host"), "smtp.antigo.com.br");
  EXPECT_NE(Get("/").body.find("Janela visível"), std::string::npos);
}

// Without the access code nothing but the sign-in page is served: no page, no token, no
// status, no change; the code signs in once and a session cookie does the rest.
TEST_F(ConsoleFixture, OnlyTheAccessCodeLetsIn) {
  Iniciar(std::string(kIniBase) + "[Email]\r\nHost=smtp.antigo.com.br\r\n");
  const std::string sessao = cookie;
  cookie.clear();
  for (const char* caminho : {"/", "/painel/pComandos", "/painel/pEmail", "/xml", "/api/pasta", "/api/certificados",
                              "/estado", "/pdf/1"}) {
    auto r = Get(caminho);
    EXPECT_EQ(r.status, 401) << caminho;
    EXPECT_EQ(r.body.find(token), std::string::npos) << caminho;
    EXPECT_EQ(r.body.find("smtp.antigo"), std::string::npos) << caminho;
  }
  for (const char* caminho : {"/painel/pEmail/fechar", "/janela/encerrar", "/comando", "/aplicar", "/acao/x", "/certificado"})
    EXPECT_EQ(Post(caminho, {{"edtSmtpHost", "smtp.invasor"}, {"texto", "NFE.EncerrarMonitor"}}).status, 401) << caminho;
  EXPECT_EQ(Chave("Email", "Host"), "smtp.antigo.com.br");
  EXPECT_FALSE(monitor.Encerrando());
  // A made-up session or a wrong code is no way in.
  cookie = "orvo_sessao=" + token;
  EXPECT_EQ(Get("/").status, 401);
  cookie.clear();
  EXPECT_EQ(Post("/entrar", {{"segredo", std::string(64, '0')}}, false).status, 403);
  // The code in an address signs nobody in (a saved address would hand it to whatever holds
  // the port next): the form does, and goes back to the page that asked; the cookie never
  // reaches a script or another site.
  EXPECT_EQ(Get("/?segredo=" + console.Segredo()).status, 401);
  EXPECT_EQ(Get("/?segredo=" + console.Segredo()).cookie, "");
  EXPECT_NE(Get("/painel/pEmail").body.find("name=\"pagina\" value=\"/painel/pEmail\""), std::string::npos);
  struct {
    const char* pagina;
    const char* destino;
  } voltas[] = {{"/painel/pEmail", "/painel/pEmail"}, {"//outro.site/x", "/"}, {"http://outro.site/", "/"}, {"", "/"}};
  for (const auto& v : voltas) {
    httplib::Client cli("127.0.0.1", porta);
    auto res = cli.Post("/entrar", httplib::Params{{"segredo", console.Segredo()}, {"pagina", v.pagina}});
    ASSERT_TRUE(res) << v.pagina;
    EXPECT_EQ(res->status, 303) << v.pagina;
    EXPECT_EQ(res->get_header_value("Location"), v.destino) << v.pagina;
  }
  auto entrou = Post("/entrar", {{"segredo", console.Segredo()}}, false);
  EXPECT_EQ(entrou.status, 303);
  EXPECT_NE(entrou.cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(entrou.cookie.find("SameSite=Strict"), std::string::npos);
  cookie = entrou.cookie.substr(0, entrou.cookie.find(';'));
  EXPECT_EQ(Token(Get("/").body), token);
  cookie = sessao;
  EXPECT_EQ(Get("/painel/pEmail").status, 200);
  // The code is kept owner-only in the program folder and read again at the next start.
  const fs::path arquivo = dir / kArquivoSegredoConsole;
  EXPECT_EQ(fs::status(arquivo).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(orvo::rtl::Trim(ReadFileBytes(arquivo)), console.Segredo());
  EXPECT_EQ(CarregarSegredoConsole(arquivo.string()), console.Segredo());
}

// A code file another account could read or have written is not trusted: a new code replaces it.
TEST(SegredoConsole, FileOthersCouldReadOrPlantIsReplaced) {
  orvo::testing::TempDir dir;
  const fs::path arquivo = dir / kArquivoSegredoConsole;
  const std::string conhecido(64, 'a');
  struct {
    const char* caso;
    fs::perms modo;
    bool link;
  } casos[] = {{"readable by others", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, false},
               {"writable by the group", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write, false},
               {"a link to a planted file", fs::perms::owner_read | fs::perms::owner_write, true}};
  for (const auto& c : casos) {
    fs::remove(arquivo);
    const fs::path alvo = dir / "plantado";
    WriteFileBytes(c.link ? alvo : arquivo, conhecido + "\n");
    fs::permissions(c.link ? alvo : arquivo, c.modo);
    if (c.link) fs::create_symlink(alvo, arquivo);
    const std::string segredo = CarregarSegredoConsole(arquivo.string());
    EXPECT_NE(segredo, conhecido) << c.caso;
    EXPECT_EQ(segredo.size(), 64u) << c.caso;
    EXPECT_FALSE(fs::is_symlink(arquivo)) << c.caso;
    EXPECT_EQ(fs::status(arquivo).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << c.caso;
    EXPECT_EQ(CarregarSegredoConsole(arquivo.string()), segredo) << c.caso;
    fs::remove(alvo);
  }
}

// A burst of wrong codes and passwords (every client of the machine has the same address)
// never refuses the right one: each failure is answered after its pause, the right code or
// password at once.
TEST_F(ConsoleFixture, FailedSignInsArePausedButNeverLockTheOwnerOut) {
  Iniciar();
  Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"cbLog", "1"}, {"cbSenha", "1"}, {"edSenha", "abc"}});
  cookie.clear();
  EntrarComSegredo();
  const std::string sessao = cookie;
  struct {
    const char* caso;
    httplib::Params errado, certo;
    bool na_sessao;
  } casos[] = {{"the lock's password", {{"senha", "errada"}}, {{"senha", "abc"}}, true},
               {"the access code", {{"segredo", std::string(64, '0')}}, {{"segredo", console.Segredo()}}, false}};
  for (const auto& c : casos) {
    cookie = c.na_sessao ? sessao : "";
    pausas = 0;
    for (int tentativa = 0; tentativa < 50; ++tentativa) EXPECT_EQ(Post("/entrar", c.errado, c.na_sessao).status, 403) << c.caso;
    EXPECT_EQ(pausas, 50) << c.caso;
    EXPECT_EQ(Post("/entrar", c.certo, c.na_sessao).status, 303) << c.caso;
    EXPECT_EQ(pausas, 50) << c.caso;
  }
  cookie = sessao;
  EXPECT_EQ(Get("/painel/pConfig").status, 200);
}

// A command pasted into the console is heard up to 1 MiB; past it the page is told why.
TEST_F(ConsoleFixture, LargeRequestsAreHeardUpToTheLimitAndRefusedWithTheirReason) {
  Iniciar();
  auto grande = Post("/comando", {{"texto", "NFE.Ativo(\"" + std::string(200 * 1024, 'x') + "\")"}});
  EXPECT_EQ(grande.status, 200);
  EXPECT_NE(grande.body.find("OK: Ativo"), std::string::npos) << grande.body.substr(0, 200);
  auto demais = Post("/comando", {{"texto", std::string(1100 * 1024, 'x')}});
  EXPECT_EQ(demais.status, 413);
  EXPECT_EQ(demais.body, "Requisição maior que o limite de 1 MiB");
}

// With the lock on, every page asks the password; unticking the lock opens the pages again.
TEST_F(ConsoleFixture, LockAsksThePasswordOnEveryPage) {
  Iniciar();
  // Whoever sets the password keeps the page open.
  auto travou = Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"cbLog", "1"}, {"cbSenha", "1"}, {"edSenha", "abc"}});
  EXPECT_EQ(monitor.Controles.fsHashSenha, HashDaSenha("abc"));
  EXPECT_NE(travou.cookie, "");
  // A new session (the access code given, the password not yet) is asked the password.
  cookie.clear();
  EntrarComSegredo();
  for (const char* caminho : {"/", "/painel/pConfig", "/painel/pCertificados", "/xml", "/api/pasta", "/api/certificados",
                              "/estado"}) {
    auto r = Get(caminho);
    EXPECT_EQ(r.status, 401) << caminho;
    EXPECT_EQ(r.body.find("edtSmtpHost"), std::string::npos) << caminho;
  }
  EXPECT_EQ(Post("/painel/pEmail/fechar", {{"edtSmtpHost", "x"}}).status, 401);
  EXPECT_EQ(Post("/entrar", {{"senha", "abd"}}).status, 403);
  auto entrou = Post("/entrar", {{"senha", "abc"}});
  EXPECT_EQ(entrou.status, 303);
  EXPECT_EQ(Get("/painel/pConfig").status, 200);
  EXPECT_EQ(Get("/estado").status, 200);
  // The password in force is never on the page, and an untouched field keeps it.
  EXPECT_EQ(Get("/painel/pConfig").body.find(kSenhaOculta), std::string::npos);
  Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"cbLog", "1"}, {"cbSenha", "1"}});
  EXPECT_EQ(monitor.Controles.fsHashSenha, HashDaSenha("abc"));

  Post("/painel/pConfig/fechar", {{"modo", "txt"}, {"cbLog", "1"}});  // the lock box unticked
  EXPECT_EQ(monitor.Controles.fsHashSenha, -1);
  cookie.clear();
  EntrarComSegredo();
  EXPECT_EQ(Get("/painel/pConfig").status, 200);
}

// Secrets reach no page: a placeholder says one is set, and an empty field keeps it.
TEST_F(ConsoleFixture, SecretsNeverReachThePage) {
  Iniciar(std::string(kIniBase) + "[Certificado]\r\nSenha=senhaDoPFX\r\n[NFCe]\r\nToken=CSCsecreto\r\n[SAT]\r\nCodAtivacao=ativa123\r\n");
  std::string todas;
  for (const char* p : {"pComandos", "pConfig", "pWebservices", "pCertificados", "pSATECF", "pImpressos", "pEmail", "pCaminhos"})
    todas += Get(std::string("/painel/") + p).body;
  for (const char* segredo : {"senhaDoPFX", "CSCsecreto", "ativa123"}) EXPECT_EQ(todas.find(segredo), std::string::npos) << segredo;
  EXPECT_NE(todas.find("id=\"edtSenha\" name=\"edtSenha\" value=\"\" placeholder=\"********\""), std::string::npos);
  Post("/painel/pCertificados/fechar", {{"edtSenha", ""}, {"edtNumSerie", "1"}});
  EXPECT_EQ(ChaveEmbaralhada("Certificado", "Senha"), "senhaDoPFX");
  EXPECT_EQ(Chave("Certificado", "Senha").find("senhaDoPFX"), std::string::npos);  // never in clear
  Post("/painel/pCertificados/fechar", {{"edtSenha", "nova"}});
  EXPECT_EQ(ChaveEmbaralhada("Certificado", "Senha"), "nova");
  Post("/painel/pCertificados/fechar", {{"edtSenha__apagar", "1"}});
  EXPECT_EQ(Chave("Certificado", "Senha"), "");
}

// The issuer's NFS-e keys on the NFS-e page: a key typed into the file by hand reaches no page,
// is kept by an empty field and is saved scrambled; a new one typed on the page replaces it.
TEST_F(ConsoleFixture, TheIssuersNFSeKeysAreSecretsOfTheNFSePage) {
  Iniciar(std::string(kIniBase) + "[NFSe]\r\nWSChaveAcesso=chaveDeAcesso9\r\nWSChaveAutoriz=chaveAutoriz8\r\n");
  const std::string pagina = Get("/painel/pWebservices").body;
  for (const char* segredo : {"chaveDeAcesso9", "chaveAutoriz8"}) EXPECT_EQ(pagina.find(segredo), std::string::npos) << segredo;
  for (const char* campo : {"edtNFSeWSChaveAcesso", "edtNFSeWSChaveAutoriz"})
    EXPECT_NE(pagina.find("id=\"" + std::string(campo) + "\" name=\"" + campo + "\" value=\"\" placeholder=\"********\""),
              std::string::npos)
        << campo;
  Post("/painel/pWebservices/fechar", {{"edtNFSeWSChaveAcesso", ""}, {"edtNFSeWSFraseSecr", "frase nova"}});
  EXPECT_EQ(monitor.Controles.edtNFSeWSChaveAcesso, "chaveDeAcesso9");
  EXPECT_EQ(monitor.Controles.edtNFSeWSFraseSecr, "frase nova");
  const std::string arquivo = ReadFileBytes(dir / "Vestrel_DFe.ini");
  for (const char* segredo : {"chaveDeAcesso9", "chaveAutoriz8", "frase nova"})
    EXPECT_EQ(arquivo.find(segredo), std::string::npos) << segredo;
  EXPECT_TRUE(Chave("NFSe", "WSChaveAcesso").starts_with("crypt:"));
}

// The pickers list the program folder and the configured folders only.
TEST_F(ConsoleFixture, PickersStayInsideTheAllowedFolders) {
  Iniciar();
  WriteFileBytes(dir / "NFs" / "35-nfe.xml", "<a/>");
  auto dentro = Get("/api/pasta?caminho=" + orvo::web::EscapeUrl((dir / "NFs").string()) + "&mascara=*-nfe.XML");
  EXPECT_EQ(dentro.status, 200);
  EXPECT_NE(dentro.body.find("\"35-nfe.xml\""), std::string::npos) << dentro.body;
  for (const std::string& fora : {(dir / "..").string(), (dir / "NFs" / ".." / "..").string(), std::string("/etc")}) {
    auto r = Get("/api/pasta?caminho=" + orvo::web::EscapeUrl(fora));
    EXPECT_EQ(r.status, 403) << fora;
    EXPECT_NE(r.body.find("Pasta fora das pastas permitidas"), std::string::npos) << fora;
  }
}

// Test actions are rendered on their panel, ask their questions, run on the main loop and
// show the answer pane, a table and a PDF; a cancelled or failing action behaves as the window's.
TEST_F(ConsoleFixture, TestActionsRunOnTheMainLoop) {
  std::vector<std::string> recebidas;
  std::thread::id executou_em;
  TAcaoTeste eco;
  eco.Id = "btnEco";
  eco.Painel = "pComandos";
  eco.Legenda = "Eco de Teste";
  TPerguntaAcao lote, nfe, confirmar;
  lote.Titulo = "WebServices Enviar";
  lote.Prompt = "Numero do Lote";
  lote.Padrao = "1";
  nfe.Tipo = TPerguntaAcao::TTipo::Arquivo;
  nfe.Titulo = "Selecione a NFE";
  nfe.Padrao = "*-nfe.XML";
  nfe.Filtro = "Arquivos NFE (*-nfe.XML)|*-nfe.XML";
  nfe.PastaInicial = [this](TfrmOrvoNfeMonitor&) { return (dir / "NFs").string(); };
  confirmar.Tipo = TPerguntaAcao::TTipo::SimNao;
  confirmar.Titulo = "Confirmar";
  confirmar.Prompt = "Enviar?";
  eco.Perguntas = {lote, nfe, confirmar};
  eco.Executar = [&](TfrmOrvoNfeMonitor& m, const std::vector<std::string>& r) {
    recebidas = r;
    executou_em = std::this_thread::get_id();
    m.ExibirResposta("eco " + r[0] + " " + r[2]);
    TResultadoAcao res;
    res.Colunas = {"Data", "Situação"};
    res.Linhas = {{"01/02/2026", "Enviado"}};
    res.ArquivoPDF = (dir / "relatorio.pdf").string();
    return res;
  };
  TAcaoTeste falha{"btnFalha", "pWebservices", "Status Serviço", {}, [](TfrmOrvoNfeMonitor&, const std::vector<std::string>&) -> TResultadoAcao {
                     throw orvo::foundation::EOrvoException("Serviço indisponível");
                   }};
  TAcaoTeste outra{"btnOutra", "pOutraFamilia", "Outra Família", {}, [](TfrmOrvoNfeMonitor&, const std::vector<std::string>&) {
                     return TResultadoAcao{};
                   }};
  monitor.Acoes = {eco, falha, outra};
  WriteFileBytes(dir / "relatorio.pdf", "%PDF-1.4 teste");
  fs::create_directories(dir / "NFs");
  WriteFileBytes(dir / "NFs" / "35-nfe.xml", "<a/>");
  Iniciar();

  const std::string comandos = Get("/painel/pComandos").body;
  EXPECT_NE(comandos.find(">Eco de Teste</button>"), std::string::npos);
  EXPECT_NE(comandos.find(">Outra Família</button>"), std::string::npos);  // a panel not built yet
  EXPECT_EQ(comandos.find(">Status Serviço</button>"), std::string::npos);
  EXPECT_NE(comandos.find("\"titulo\":\"WebServices Enviar\",\"prompt\":\"Numero do Lote\",\"padrao\":\"1\""), std::string::npos);
  EXPECT_NE(Get("/painel/pWebservices").body.find(">Status Serviço</button>"), std::string::npos);

  const std::string arquivo = (dir / "NFs" / "35-nfe.xml").string();
  // A cancel at any question: fewer answers, nothing runs.
  EXPECT_EQ(Post("/acao/btnEco", {{"r", "5"}, {"r", arquivo}}).status, 400);
  // A file outside the allowed folders: nothing runs.
  EXPECT_EQ(Post("/acao/btnEco", {{"r", "5"}, {"r", "/etc/passwd"}, {"r", "S"}}).status, 403);
  EXPECT_TRUE(recebidas.empty());

  httplib::Params respostas;
  respostas.emplace("r", "5");
  auto ok = Post("/acao/btnEco", {{"r", "5"}, {"r", arquivo}, {"r", "S"}});
  ASSERT_EQ(ok.status, 200) << ok.body;
  EXPECT_EQ(recebidas, (std::vector<std::string>{"5", arquivo, "S"}));
  EXPECT_EQ(executou_em, id_laco);
  EXPECT_NE(ok.body.find("eco 5 S\\r\\n\",\"status\":\"\""), std::string::npos) << ok.body;
  EXPECT_NE(ok.body.find("\"colunas\":[\"Data\",\"Situação\"],\"linhas\":[[\"01/02/2026\",\"Enviado\"]]"), std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(ok.body, m, std::regex("\"pdf\":\"(/pdf/[0-9]+)\"")));
  auto pdf = Get(m[1].str());
  EXPECT_EQ(pdf.body, "%PDF-1.4 teste");
  EXPECT_NE(Get("/xml").body.find("eco 5 S"), std::string::npos);

  auto erro = Post("/acao/btnFalha", {});
  EXPECT_NE(erro.body.find("Serviço indisponível\\r\\n\",\"status\":\"Exception\""), std::string::npos) << erro.body;
  EXPECT_NE(erro.body.find("\"status\":\"Exception\""), std::string::npos);
  EXPECT_NE(Get("/estado").body.find("\"status\":\"Exception\""), std::string::npos);
}

// The notification-area menu: "Ocultar", "Restaurar" and "Encerrar Monitor" (no command is
// read any more, the monitor and its pages stay).
TEST_F(ConsoleFixture, WindowMenu) {
  Iniciar();
  EXPECT_EQ(Post("/janela/ocultar", {}).status, 303);
  EXPECT_NE(Get("/").body.find("Janela oculta"), std::string::npos);
  Post("/janela/restaurar", {});
  EXPECT_NE(Get("/").body.find("Janela visível"), std::string::npos);
  Post("/janela/encerrar", {});
  EXPECT_EQ(Get("/").status, 200);
  WriteFileBytes(dir / "ENTNFE.TXT", "NFE.Ativo");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Parar();
  EXPECT_FALSE(monitor.Timer1Ativo());
  EXPECT_TRUE(fs::exists(dir / "ENTNFE.TXT"));
}

// The command pane runs what is typed into it, as a command file would.
TEST_F(ConsoleFixture, CommandPane) {
  Iniciar();
  monitor.RegistrarExecutor("NFE", [](TOrvoNFeCTeCmd& cmd) { cmd.SetResposta("visto " + cmd.Metodo()); });
  auto r = Post("/comando", {{"texto", "NFE.Ativo"}});
  EXPECT_NE(r.body.find("OK: visto ativo"), std::string::npos) << r.body;
}

// An NFS-e component that keeps what the monitor gives it at once.
template <class Base>
class TNFSeDeTeste : public Base {
 public:
  void SetCertificados(const TCertificadoNFSe& c) override { certificado = c; }
  void SetSSLLib(orvo::dfe::TSSLLib) override {}
  void SetSSLCryptLib(orvo::dfe::TSSLCryptLib) override {}
  void SetSSLHttpLib(orvo::dfe::TSSLHttpLib v) override { http = v; }
  void SetSSLXmlSignLib(orvo::dfe::TSSLXmlSignLib) override {}
  void SetAmbiente(orvo::dfe::TOrvoTipoAmbiente) override {}
  void SetPastas(const TPastasNFSe&) override {}
  void SetCodigoMunicipio(int32_t) override {}
  void SetPathPDFDANFSe(const std::string&) override {}
  bool TemDANFSe() const override { return false; }
  void ConfigurarDANFSe(const TAjustesDANFSe&) override {}
  TCertificadoNFSe certificado;
  orvo::dfe::TSSLHttpLib http = orvo::dfe::httpNone;
};
class TNFSeXDeTeste : public TNFSeDeTeste<IComponenteNFSeX> {
 public:
  void DescarregarCertificado() override {}
  void SetEmitenteWS(const TCredenciaisNFSe&) override {}
  void SetLayoutProvedor() override {}
  std::string ProvedorIndisponivel() const override { return {}; }
};
class TNFSeAntigoDeTeste : public TNFSeDeTeste<IComponenteNFSeAntigo> {
 public:
  void SetConfigMunicipio() override {}
};

// The certificate picker lists the certificates with a CNPJ (or CPF) of the certificate folder;
// the one chosen becomes the serial number of the settings, the NF-e component and both NFS-e
// components at once. A library choice reaches the three components at once too.
TEST_F(ConsoleFixture, CertificatePickerAndImmediateChoices) {
  fs::create_directories(dir / "certs");
  fs::copy_file(TestPkiDir() / "person.pem", dir / "certs" / "person.pem");
  fs::copy_file(TestPkiDir() / "ca.pem", dir / "certs" / "ca.pem");
  auto antigo = std::make_unique<TNFSeAntigoDeTeste>();
  auto novo = std::make_unique<TNFSeXDeTeste>();
  auto* nfse = antigo.get();
  auto* nfsex = novo.get();
  monitor.OrvoNFSe1 = std::move(antigo);
  monitor.OrvoNFSeX1 = std::move(novo);
  Iniciar(std::string(kIniBase) + "[Certificado]\r\nCryptLib=3\r\nXmlSignLib=4\r\nPastaCertificados=" +
          (dir / "certs").string() + "\r\n");
  auto lista = Get("/api/certificados");
  EXPECT_NE(lista.body.find("\"colunas\":[\"Num.Série\",\"Razão Social\",\"CNPJ\",\"Validade\",\"Certificadora\"]"),
            std::string::npos) << lista.body;
  EXPECT_NE(lista.body.find("\"11144477735\""), std::string::npos) << lista.body;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(lista.body, m, std::regex("\"linhas\":\\[\\[\"([0-9A-F]+)\",[^\\]]*\"([0-9]{2}/[0-9]{2}/[0-9]{4})\"")))
      << lista.body;
  EXPECT_EQ(lista.body.find("],["), std::string::npos);  // one row: the CA has no CNPJ
  const std::string serie = m[1].str();
  EXPECT_EQ(Post("/certificado", {{"serie", serie}}).status, 200);
  EXPECT_EQ(Post("/aplicar", {{"campo", "cbHttpLib"}, {"valor", "3"}}).status, 200);
  // A choice the list has no item for is refused naming it, and the library in force stays.
  const struct {
    const char* valor;
    const char* erro;
  } recusados[] = {{"9", "[Certificado] XmlSignLib=\\\"9\\\": não é um item da lista"},
                   {"-2", "[Certificado] XmlSignLib=\\\"-2\\\": não é um item da lista"},
                   {"x", "[Certificado] XmlSignLib=\\\"x\\\": não é um número inteiro"}};
  for (const auto& caso : recusados) {
    const auto r = Post("/aplicar", {{"campo", "cbXmlSignLib"}, {"valor", caso.valor}});
    EXPECT_EQ(r.status, 400) << caso.valor;
    EXPECT_NE(r.body.find(caso.erro), std::string::npos) << r.body;
  }
  Parar();
  EXPECT_EQ(monitor.Controles.cbXmlSignLib, 4);
  EXPECT_EQ(monitor.Controles.edtNumSerie, serie);
  EXPECT_EQ(ParteNFe(monitor).ConfiguracoesNFe().Certificados().NumeroSerie(), serie);
  EXPECT_EQ(ParteNFe(monitor).ConfiguracoesNFe().Geral().SSLHttpLib(), orvo::dfe::httpOpenSSL);
  EXPECT_EQ(nfse->certificado.NumeroSerie, serie);
  EXPECT_EQ(nfse->http, orvo::dfe::httpOpenSSL);
  EXPECT_EQ(nfsex->certificado.NumeroSerie, serie);
  EXPECT_EQ(nfsex->http, orvo::dfe::httpOpenSSL);
}

// A real browser signs in through the form and renders a panel with its script (allowed by
// the page's content policy): the script marks the page ready and applies the enabling rules.
// The form is sent by a page of the same machine (another port of 127.0.0.1 is the same site,
// so the session cookie goes with the pages that follow), as the owner's typing would.
TEST_F(ConsoleFixture, RendersInChromium) {
  Iniciar();
  orvo::web::WebServer formulario;
  formulario.Handle("GET", "/", [this](const orvo::web::WebRequest&) {
    return orvo::web::WebResponse{200, "text/html; charset=utf-8",
                                  "<!DOCTYPE html><html><body><form method=\"post\" action=\"" + console.Endereco() +
                                      "entrar\"><input name=\"segredo\" value=\"" + console.Segredo() +
                                      "\"><input name=\"pagina\" value=\"/painel/pConfig\"></form><script>"
                                      "document.forms[0].submit()</script></body></html>",
                                  {}};
  });
  formulario.Start(0);
  orvo::testing::TempDir perfil;
  const std::string comando = "timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions "
                              "--disable-background-networking --disable-component-update --disable-sync "
                              "--user-data-dir=" + perfil.path().string() + " --dump-dom '" + formulario.Address() +
                              "' 2>/dev/null";
  std::string dom;
  FILE* saida = popen(comando.c_str(), "r");
  ASSERT_NE(saida, nullptr);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, saida)) > 0) dom.append(buf, n);
  EXPECT_EQ(pclose(saida), 0);
  EXPECT_NE(dom.find("data-pronto=\"1\""), std::string::npos) << dom.substr(0, 2000);
  EXPECT_NE(dom.find("<h2>Modos de Comando</h2>"), std::string::npos);
  EXPECT_NE(dom.find("id=\"edSenha\" name=\"edSenha\" value=\"\" disabled"), std::string::npos);
}

// Opening the web-service page shows the archive's log grid, and the archive's actions sit on it.
TEST_F(ConsoleFixture, WebServicePageShowsTheArchiveLogAndActions) {
  Iniciar();
  std::promise<void> gravado;
  loop.Post([&] {
    ParteNFe(monitor).DoNFP->GravarLog("11/2026", "Envio", "Envio automatico p/ contador@exemplo.com.br", "SUCESSO");
    gravado.set_value();
  });
  gravado.get_future().wait();
  const std::string pagina = Get("/painel/pWebservices").body;
  EXPECT_NE(pagina.find("id=\"gradeLog\""), std::string::npos);
  EXPECT_NE(pagina.find("<td>11/2026</td>"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("<td>Envio automatico p/ contador@exemplo.com.br</td>"), std::string::npos);
  for (const char* legenda : {">Recarregar LOG</button>", ">Relatorio - NFe</button>", ">Enviar NFP</button>"})
    EXPECT_NE(pagina.find(legenda), std::string::npos) << legenda;
  EXPECT_EQ(Get("/painel/pComandos").body.find(">Recarregar LOG</button>"), std::string::npos);
}

}  // namespace
}  // namespace orvo::monitor
