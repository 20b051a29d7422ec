// The console's save through the real program, as a user's browser closes a settings page: the
// settings file is written whole or not at all. A field that does not convert, wherever it sits in
// the file, leaves the file as it was byte for byte and the settings in force as they were, and the
// answer pane names it; the next save, of any page, is whole.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <string>

#include "monitor/tests/console_programa_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;

// The text as the console's pages show it (quotes as HTML entities).
std::string NaPagina(std::string texto) {
  for (size_t i = 0; (i = texto.find('"', i)) != std::string::npos; i += 6) texto.replace(i, 1, "&quot;");
  return texto;
}

class ConsoleGravacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.Set("ECF", "Timeout", "10");
    monitor.Set("ECF", "Modelo", "0");
    monitor.Set("ECF", "Porta", "0");
    monitor.Set("Email", "Host", "smtp.antigo.com.br");
    monitor.Set("SAT", "NomeDLL", "/opt/sat/libsat.so");
    monitor.Set("VestrelNFe", "Conexoes_Simultaneas", "3");
    monitor.Set("VestrelNFe", "Intervalo", "50");
    monitor.Set("WebService", "UF", "SP");
    monitor.Set("Geral", "FormaEmissao", "0");
    monitor.Set("Arquivos", "Salvar", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    console = std::make_unique<SessaoNoConsole>(monitor);
    ASSERT_TRUE(console->Aberta()) << monitor.Output();
  }

  // The page closed with those fields, as the page's form sends them: the answer's status.
  int Fechar(const std::string& painel, const std::string& campos) {
    auto r = console->Fechar(painel, campos);
    return r ? r->status : 0;
  }
  std::string Pagina(const std::string& painel) {
    auto r = console->cli->Get("/painel/" + painel, console->sessao);
    return r ? r->body : std::string();
  }
  std::string Arquivo() const { return ReadFileBytes(monitor / "Vestrel_DFe.ini"); }
  std::string Chave(const char* secao, const char* chave) const {
    return orvo::rtl::TMemIniFile((monitor / "Vestrel_DFe.ini").string()).ReadString(secao, chave, "?");
  }

  MonitorProgram monitor;
  std::unique_ptr<SessaoNoConsole> console;
};

// The fiscal printer's time-out left blank beside a new model and a new SAT
// library: the model's key sits before the time-out in the file, the library's after it, and neither
// reaches the file; the page shows the settings in force again, and a later save of another page
// keeps the time-out in force instead of failing on the one typed before.
TEST_F(ConsoleGravacaoPrograma, AFieldThatDoesNotConvertLeavesTheFileAndTheSettingsInForce) {
  const std::string antes = Arquivo();
  EXPECT_EQ(Fechar("pSATECF", "cbxModelo=2&seTimeOut=&edNomeDLL=%2Fopt%2Fsat%2Flibnova.so"), 303);
  EXPECT_EQ(Arquivo(), antes);
  EXPECT_NE(Pagina("pComandos")
                .find(NaPagina("Configuração não gravada (Vestrel_DFe.ini): [ECF] Timeout=\"\": não é um número "
                               "inteiro. A configuração em vigor não mudou.")),
            std::string::npos)
      << Pagina("pComandos");
  const std::string satecf = Pagina("pSATECF");
  EXPECT_NE(satecf.find("id=\"seTimeOut\" name=\"seTimeOut\" value=\"10\""), std::string::npos) << satecf;
  EXPECT_NE(satecf.find("value=\"/opt/sat/libsat.so\""), std::string::npos) << satecf;
  EXPECT_TRUE(std::regex_search(satecf, std::regex("<select id=\"cbxModelo\"[^>]*><option value=\"0\" selected>")))
      << satecf;

  EXPECT_EQ(Fechar("pEmail", "edtSmtpHost=smtp.novo.com.br"), 303);
  EXPECT_EQ(Chave("Email", "Host"), "smtp.novo.com.br");
  EXPECT_EQ(Chave("ECF", "Modelo"), "0");
  EXPECT_EQ(Chave("ECF", "Timeout"), "10");
  EXPECT_EQ(Chave("SAT", "NomeDLL"), "/opt/sat/libsat.so");
  EXPECT_EQ(monitor.Stop(), "");
}

// A value a field of the page cannot hold is never taken for another (the digits of "12a" or of a
// time-out's "1O", a mail port "abc" left empty or "58a7" cut to 587, 5 for "-5", no box for "sim", file mode for "arquivo", a port or state the list lacks, an emission form
// left as it was): the save is refused naming the field as the page shows it, and nothing of the
// page reaches the file, the field beside it included.
TEST_F(ConsoleGravacaoPrograma, AValueTheFieldCannotHoldIsRefusedNamingTheField) {
  const struct {
    const char* painel;
    const char* campos;
    const char* erro;
  } casos[] = {
      {"pConfig", "modo=txt&cbLog=1&sedConexoesTCP=12a&sedIntervalo=70",
       "[Método de Monitoramento] Conexões Simultâneas=\"12a\": não é um número inteiro"},
      {"pConfig", "modo=txt&cbLog=1&sedIntervalo=-5x&sedConexoesTCP=4",
       "[Método de Monitoramento] Intervalo (ms)=\"-5x\": não é um número inteiro"},
      {"pConfig", "modo=arquivo&cbLog=1&sedConexoesTCP=4", "[Método de Monitoramento] Modo=\"arquivo\": não é txt nem tcp"},
      {"pCaminhos", "cbxSalvarArqs=1&cbxPastaMensal=sim&edtPathNFe=%2Ftmp%2Fnfe",
       "[Pastas] Criar Pastas Mensalmente=\"sim\": não é 1 (marcado) nem vazio (desmarcado)"},
      {"pSATECF", "seTimeOut=20&cbxPorta=9", "[ECF] Porta=\"9\": não é um item da lista"},
      {"pSATECF", "seTimeOut=1O&cbxModelo=2", "[ECF] TimeOut=\"1O\": não é um número inteiro"},
      {"pWebservices", "cbUF=XX&edtTentativas=9", "[WebService] UF=\"XX\": não é um item da lista"},
      {"pWebservices", "rgFormaEmissao=normal&edtTentativas=9", "[Geral] Forma de Emissão=\"normal\": não é um número inteiro"},
      {"pEmail", "edtSmtpHost=127.0.0.1&edtSmtpPort=abc&edtSmtpUser=loja%40teste.com.br",
       "[E-mail] Porta=\"abc\": não é um número inteiro"},
      {"pEmail", "edtSmtpHost=127.0.0.1&edtSmtpPort=58a7", "[E-mail] Porta=\"58a7\": não é um número inteiro"},
      {"pImpressos", "edtNumCopia=1a2&edtProdPag=3", "[DANFE] Núm. Cópias=\"1a2\": não é um número inteiro"},
      {"pWebservices", "edtTentativas=3x&cbUF=SP", "[WebService] Tentativas=\"3x\": não é um número inteiro"},
  };
  const std::string antes = Arquivo();
  for (const auto& caso : casos) {
    EXPECT_EQ(Fechar(caso.painel, caso.campos), 303) << caso.campos;
    EXPECT_EQ(Arquivo(), antes) << caso.campos;
    EXPECT_NE(Pagina("pComandos").find(NaPagina(std::string("Configuração não gravada (Vestrel_DFe.ini): ") + caso.erro)),
              std::string::npos)
        << caso.campos;
  }
  // The same pages with values they hold are saved.
  EXPECT_EQ(Fechar("pConfig", "modo=txt&cbLog=1&sedConexoesTCP=4&sedIntervalo=70"), 303);
  EXPECT_EQ(Chave("VestrelNFe", "Conexoes_Simultaneas"), "4");
  EXPECT_EQ(Chave("VestrelNFe", "Intervalo"), "70");
  EXPECT_EQ(Fechar("pEmail", "edtSmtpHost=127.0.0.1&edtSmtpPort=587"), 303);
  EXPECT_EQ(Chave("Email", "Port"), "587");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
