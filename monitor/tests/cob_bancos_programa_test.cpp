// The COB commands of every bank layout through the monitor program: one INI per bank, the CNAB
// remittance file it writes compared byte for byte with the bank's reviewed file in
// monitor/tests/testdata/cob/, and the bar code `COB.boleto` answers for the same title.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "boleto/boleto_conversao.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "monitor/cob/cob_bancos_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::boleto::teste::ErroDoCodigoDeBarras;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The reviewed remittance files. The header's day and hour of writing are kept there as '#':
// such a place must hold a digit in the file written now.
fs::path Golden(const std::string& nome) {
  return orvo::testing::SourceDir() / "monitor" / "tests" / "testdata" / "cob" / (nome + ".rem");
}

// Why the written file differs from the golden one; empty when it does not.
std::string Diferenca(const std::string& golden, const std::string& escrito) {
  const std::vector<std::string> g = orvo::boleto::teste::LinhasCrLf(golden);
  const std::vector<std::string> e = orvo::boleto::teste::LinhasCrLf(escrito);
  if (g.size() != e.size())
    return std::to_string(e.size()) + " linhas, esperadas " + std::to_string(g.size());
  for (size_t l = 0; l < g.size(); ++l) {
    if (g[l].size() != e[l].size()) return "linha " + std::to_string(l + 1) + " com " + std::to_string(e[l].size());
    for (size_t c = 0; c < g[l].size(); ++c) {
      const bool ok = g[l][c] == '#' ? (e[l][c] >= '0' && e[l][c] <= '9') : g[l][c] == e[l][c];
      if (!ok)
        return "linha " + std::to_string(l + 1) + " posição " + std::to_string(c + 1) + ":\n" + e[l] + "\nesperada\n" +
               g[l];
    }
  }
  return golden.size() == escrito.size() ? "" : "fim de arquivo diferente";
}

// The written remittance compared with the reviewed file of that name (ORVO_UPDATE_GOLDEN rewrites it).
void ConfereComGolden(const std::string& nome, const fs::path& arquivo) {
  const std::string escrito = ReadFileBytes(arquivo);
  if (std::getenv("ORVO_UPDATE_GOLDEN") != nullptr) {
    WriteFileBytes(Golden(nome), escrito);
    GTEST_SKIP() << "golden rewritten: mark the moment of writing with '#' and review it";
  }
  ASSERT_TRUE(fs::exists(Golden(nome))) << Golden(nome);
  EXPECT_EQ(Diferenca(ReadFileBytes(Golden(nome)), escrito), "");
}

class CobBancosPrograma : public ::testing::TestWithParam<CasoDeBanco> {
 protected:
  void SetUp() override { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  MonitorProgram monitor;
};

TEST_P(CobBancosPrograma, RemittanceFileEqualsTheBanksReviewedFile) {
  const CasoDeBanco& caso = GetParam();
  WriteFileBytes(monitor / "remessa.ini", caso.ini + Titulo(caso.titulo));
  const CommandExchange troca = monitor.Command("COB.remessa(remessa.ini)");
  ASSERT_EQ(troca.Answer.rfind("[Titulo1]\r\n", 0), 0u) << troca.Answer;
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  const std::string escrito = ReadFileBytes(arquivos[0]);
  if (std::getenv("ORVO_UPDATE_GOLDEN") != nullptr) {
    fs::create_directories(Golden(caso.nome).parent_path());
    WriteFileBytes(Golden(caso.nome), escrito);
    GTEST_SKIP() << "golden rewritten: mark the moment of writing with '#' and review it";
  }
  ASSERT_TRUE(fs::exists(Golden(caso.nome))) << Golden(caso.nome);
  EXPECT_EQ(Diferenca(ReadFileBytes(Golden(caso.nome)), escrito), "");
}

TEST_P(CobBancosPrograma, SlipAnswersTheLayoutsBarCode) {
  const CasoDeBanco& caso = GetParam();
  WriteFileBytes(monitor / "boleto.ini", caso.ini + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" + Titulo(caso.titulo));
  const CommandExchange troca = monitor.Command("COB.boleto(boleto.ini)");
  const std::string& r = troca.Answer;
  const size_t p = r.find("CodigoBarras=");
  ASSERT_NE(p, std::string::npos) << r;
  const std::string barras = r.substr(p + 13, r.find("\r\n", p) - p - 13);
  EXPECT_EQ(ErroDoCodigoDeBarras(barras), "") << barras;
  if (!caso.barras.empty()) {
    EXPECT_EQ(barras, caso.barras);
  }
  // The slip printed carries the bar code answered.
  ASSERT_TRUE(fs::exists(monitor / "boleto.pdf"));
  EXPECT_EQ(CodigosDoPdf(ReadFileBytes(monitor / "boleto.pdf")), "I2/5:" + barras + "\n");
}

// Sofisa's portfolios typed by their short number (1, 4, 5, 6) are printed as the bank's code
// (121, 101, 102, 201): the bar code answered carries that code too, and is the one printed.
TEST(CobBancosPrograma, SofisaSlipAnswersTheBarCodeItPrints) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  for (const auto& [carteira, codigo] : {std::pair{"1", "121"}, {"4", "101"}, {"5", "102"}, {"6", "201"}}) {
    WriteFileBytes(monitor / "sofisa.ini", kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=12345678901234567890\r\n" +
                                               ComIndice(Banco("637", "1", "4321", "0", "1234567", "8"), "63") +
                                               "[PDF]\r\nNomeArquivo=sofisa.pdf\r\n" +
                                               Titulo(std::string("Carteira=") + carteira + "\r\nNossoNumero=55\r\n" + kDia5));
    const std::string r = monitor.Command("COB.boleto(sofisa.ini)").Answer;
    const size_t p = r.find("CodigoBarras=");
    ASSERT_NE(p, std::string::npos) << r;
    const std::string barras = r.substr(p + 13, r.find("\r\n", p) - p - 13);
    EXPECT_EQ(barras.substr(23, 3), codigo) << carteira;
    EXPECT_NE(r.find("/" + std::string(codigo) + "/0000000055-"), std::string::npos) << r;
    EXPECT_EQ(CodigosDoPdf(ReadFileBytes(monitor / "sofisa.pdf")), "I2/5:" + barras + "\n") << carteira;
  }
}

// Credisan takes only a percentage fine (or none): a title of the form's default kind (a fixed
// amount) stops the remittance whole and no file is written, while the slip itself is made, its bar
// code the layout's (carteira, agency, modality, account (7), nosso número (8) and parcel (3)); the
// same title with CodigoMulta=1 goes into the remittance.
TEST(CobCredisanPrograma, RemittanceRefusedForTheFormsFixedFineSlipMade) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string ini = kCedente + "Convenio=123456\r\nMODALIDADE=03\r\n" + Banco("89", "1", "1234", "5", "12345", "6");
  const std::string titulo = Titulo("Carteira=2\r\nNossoNumero=123\r\nCodigoMora=2\r\n" + kDia5);
  WriteFileBytes(monitor / "remessa.ini", ini + titulo);
  const CommandExchange remessa = monitor.Command("COB.remessa(remessa.ini)");
  EXPECT_EQ(remessa.Answer.rfind("[Erro]\r\nMensagem=Permitido somente Taxa (Percentual) Multa Mensal", 0), 0u)
      << remessa.Answer;
  EXPECT_TRUE(!fs::exists(monitor / "remessas") || fs::is_empty(monitor / "remessas"));
  WriteFileBytes(monitor / "boleto.ini", ini + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" + titulo);
  const CommandExchange boleto = monitor.Command("COB.boleto(boleto.ini)");
  EXPECT_NE(boleto.Answer.find("CodigoBarras=" + Barras("089", "2" "1234" "03" "0012345" "00000123" "001") + "\r\n"),
            std::string::npos)
      << boleto.Answer;

  WriteFileBytes(monitor / "remessa.ini",
                 ini + Titulo("Carteira=2\r\nNossoNumero=123\r\nCodigoMora=2\r\nCodigoMulta=1\r\n" + kDia5));
  const CommandExchange percentual = monitor.Command("COB.remessa(remessa.ini)");
  EXPECT_EQ(percentual.Answer.find("[Erro]"), std::string::npos) << percentual.Answer;
  std::vector<fs::path> arquivos;
  if (fs::exists(monitor / "remessas"))
    for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  const std::vector<std::string> linhas = orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0]));
  ASSERT_EQ(linhas.size(), 3u);
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 400u) << l;
  ConfereComGolden("credisan_cnab400", arquivos[0]);
}

// One title with protest in 100 days through "COB.remessa": the slip prints "Protestar em 100 dias";
// each of these banks' fields has two places: the remittance is refused naming DiasDeProtesto, the
// title and the width, with no file written, never sent as 10; 99 days are written.
TEST(CobBancosPrograma, ProtestOfAHundredDaysReachesTheBankWholeOrIsRefused) {
  std::map<std::string, CasoDeBanco> casos;
  for (CasoDeBanco& c : Casos()) casos[c.nome] = c;
  const struct {
    const char* caso;
    const char* mensagem;
  } esperados[] = {
      {"brasil_cnab400", "Banco do Brasil: DiasDeProtesto do t\xEDtulo \"DOC1\" (100) n\xE3o cabe em 2 posi\xE7\xF5" "es"},
      {"bradesco_cnab400", "BRADESCO: DiasDeProtesto do t\xEDtulo \"DOC1\" (100) n\xE3o cabe em 2 posi\xE7\xF5" "es"},
      {"sicredi_cnab400", "Sicredi: DiasDeProtesto do t\xEDtulo \"DOC1\" (100) n\xE3o cabe em 2 posi\xE7\xF5" "es"},
      {"c6_cnab400", "C6BANK: DiasDeProtesto do t\xEDtulo \"DOC1\" (100) n\xE3o cabe em 2 posi\xE7\xF5" "es"},
      {"btg_pactual_cnab240", "BTG Pactual: DiasDeProtesto do t\xEDtulo \"DOC1\" (100) n\xE3o cabe em 2 posi\xE7\xF5" "es"},
  };
  for (const auto& e : esperados) {
    ASSERT_EQ(casos.count(e.caso), 1u) << e.caso;
    const CasoDeBanco& c = casos[e.caso];
    MonitorProgram monitor;
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    WriteFileBytes(monitor / "remessa.ini", c.ini + Titulo(c.titulo + "DiasDeProtesto=100\r\n"));
    const CommandExchange remessa = monitor.Command("COB.remessa(remessa.ini)");
    EXPECT_EQ(remessa.Answer, "[Erro]\r\nMensagem=" + std::string(e.mensagem) + "\r\n") << e.caso;
    EXPECT_TRUE(!fs::exists(monitor / "remessas") || fs::is_empty(monitor / "remessas")) << e.caso;
    // 99 days fit the two places and are written whole
    WriteFileBytes(monitor / "remessa.ini", c.ini + Titulo(c.titulo + "DiasDeProtesto=99\r\n"));
    const CommandExchange noventa = monitor.Command("COB.remessa(remessa.ini)");
    EXPECT_EQ(noventa.Answer.find("[Erro]"), std::string::npos) << e.caso << ": " << noventa.Answer;
  }
}

// A bar-code part wider than its place, a Sicredi post with a letter, a SICOB number with digits of
// its own where its form's prefix goes and a Cresol agency typed with its digit (refused as the
// settings are read) draw no slip: "COB.boleto" answers the bank's error naming the field, the
// title and the value, and no PDF is written (they were cut, written as post "00", replaced by the
// prefix or written as agency 0000: another beneficiary's or title's slip).
TEST(CobBancosPrograma, ABarCodePartThatDoesNotFitDrawsNoSlip) {
  std::map<std::string, CasoDeBanco> casos;
  for (CasoDeBanco& c : Casos()) casos[c.nome] = c;
  const struct {
    const char* caso;
    const char *de, *para;  // the INI line changed
    const char* mensagem;
  } esperados[] = {
      {"caixa_sicob_cnab400", "NossoNumero=12345678\r\n", "NossoNumero=1212345678\r\n",
       "Caixa Economica Federal: NossoNumero do título \"DOC1\" depois do prefixo 82 (1212345678) não cabe em 8 posições"},
      {"caixa_sicob_cnab400", "Agencia=1234\r\n", "Agencia=12345\r\n",
       "Caixa Economica Federal: Agencia do título \"DOC1\" (12345) não cabe em 4 posições"},
      {"pefisa_cnab400", "CodigoCedente=123456\r\n", "CodigoCedente=1234567890123\r\n",
       "PEFISA: CodigoCedente do título \"DOC1\" (1234567890123) não cabe em 12 posições"},
      {"sulcredi_cnab240", "Convenio=765\r\n", "Convenio=12345678\r\n",
       "SULCREDI: Convenio do título \"DOC1\" (12345678) não cabe em 7 posições"},
      {"unicred_rs_cnab400", "Agencia=1234\r\n", "Agencia=12345\r\n",
       "UNICRED (091): Agencia do título \"DOC1\" (12345) não cabe em 4 posições"},
      {"cresol_scrs_cnab400", "Agencia=1234\r\n", "Agencia=1234-5\r\n", "[Conta] Agencia=\"1234-5\": não é um número"},
      {"santander_cnab240", "MODALIDADE=101\r\n", "MODALIDADE=1011\r\n",
       "BANCO SANTANDER: Modalidade do título \"DOC1\" (1011) não cabe em 3 posições"},
      {"sicredi_cnab400", "DigitoAgencia=02\r\n", "DigitoAgencia=123\r\n",
       "Sicredi: AgenciaDigito do título \"DOC1\" (123) não cabe em 2 posições"},
      {"sicredi_cnab400", "DigitoAgencia=02\r\n", "DigitoAgencia=1X\r\n",
       "Sicredi: posto (AgenciaDigito) \"1X\" do título \"DOC1\" não é um número"},
      {"hsbc_cnab400", "Convenio=67890\r\n", "Convenio=678901\r\n",
       "HSBC: Convenio do título \"DOC1\" (678901) não cabe em 5 posições"},
  };
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  for (const auto& e : esperados) {
    ASSERT_EQ(casos.count(e.caso), 1u) << e.caso;
    std::string ini = casos[e.caso].ini + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" + Titulo(casos[e.caso].titulo);
    const size_t p = ini.find(e.de);
    ASSERT_NE(p, std::string::npos) << e.caso << ": " << e.de;
    ini.replace(p, std::string(e.de).size(), e.para);
    fs::remove(monitor / "boleto.pdf");
    WriteFileBytes(monitor / "boleto.ini", ini);
    const std::string resposta = rtl::Cp1252ToUtf8(monitor.Command("COB.boleto(boleto.ini)").Answer);
    EXPECT_EQ(resposta, "[Erro]\r\nMensagem=" + std::string(e.mensagem) + "\r\n") << e.caso;
    EXPECT_FALSE(fs::exists(monitor / "boleto.pdf")) << e.caso;
  }
}

// A portfolio that is no number goes into no remittance: the command answers the bank's error naming
// the field and writes no file (it was written as portfolio 000, a file the bank refuses or misreads).
// Sicoob's is refused before its nosso número is given a width (it was read as portfolio 0 there).
TEST(CobBancosPrograma, APortfolioThatIsNoNumberWritesNoRemittance) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  struct Caso {
    const char* banco;
    std::string cedente;
    const char* carteira;
  };
  const Caso casos[] = {
      {"21", kCedente + Banco("21", "1", "123", "", "1234567", "8"), "9A"},
      {"756 (400)", kCedente + "CodigoCedente=12345\r\nMODALIDADE=01\r\n" + Banco("756", "1", "4321", "5", "123456", "7"),
       "1A"},
      {"756 (240)", kCedente + "CodigoCedente=12345\r\nMODALIDADE=01\r\n" + Banco("756", "0", "4321", "5", "123456", "7"),
       "X"},
  };
  for (const Caso& c : casos) {
    WriteFileBytes(monitor / "remessa.ini",
                   c.cedente + Titulo(std::string("Carteira=") + c.carteira + "\r\nNossoNumero=16\r\n" + kDia5));
    const std::string resposta = rtl::Cp1252ToUtf8(monitor.Command("COB.remessa(remessa.ini)").Answer);
    EXPECT_EQ(resposta.rfind("[Erro]\r\nMensagem=", 0), 0u) << c.banco << "\n" << resposta;
    EXPECT_NE(resposta.find(std::string("Carteira (") + c.carteira + ") não é um número"), std::string::npos)
        << c.banco << "\n" << resposta;
    EXPECT_TRUE(!fs::exists(monitor / "remessas") || fs::is_empty(monitor / "remessas")) << c.banco;
  }
  // the slip of such a Sicoob title answers the same, not the bar code's later refusal
  WriteFileBytes(monitor / "boleto.ini", casos[1].cedente + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" +
                                             Titulo("Carteira=1A\r\nNossoNumero=16\r\n" + kDia5));
  const std::string boleto = rtl::Cp1252ToUtf8(monitor.Command("COB.boleto(boleto.ini)").Answer);
  EXPECT_NE(boleto.find("SICOOB: Carteira (1A) não é um número"), std::string::npos) << boleto;
  EXPECT_FALSE(fs::exists(monitor / "boleto.pdf"));
}

// A portfolio the bank has no code for goes into no remittance either (ABC wrote it as code 0), and
// a letter where Sofisa's portfolios are numbers draws no slip (it was printed as typed): each
// command answers the bank's error naming the field, and no file is written.
TEST(CobBancosPrograma, APortfolioTheBankDoesNotHaveWritesNoRemittanceAndDrawsNoSlip) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  WriteFileBytes(monitor / "abc.ini", kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=00011101234567\r\n" +
                                          Banco("246", "1", "1", "5", "12345678", "9") +
                                          Titulo("Carteira=999\r\nNossoNumero=1\r\n" + kDia5));
  const std::string remessa = rtl::Cp1252ToUtf8(monitor.Command("COB.remessa(abc.ini)").Answer);
  EXPECT_EQ(remessa.rfind("[Erro]\r\nMensagem=", 0), 0u) << remessa;
  EXPECT_NE(remessa.find("Carteira (999) não é uma carteira do banco; aceitas: 4, 6, 110, 121"), std::string::npos)
      << remessa;
  EXPECT_TRUE(!fs::exists(monitor / "remessas") || fs::is_empty(monitor / "remessas"));

  WriteFileBytes(monitor / "sofisa.ini", kCedente + "CodigoCedente=123456\r\nCODTRANSMISSAO=12345678901234567890\r\n" +
                                             ComIndice(Banco("637", "1", "4321", "0", "1234567", "8"), "63") +
                                             "[PDF]\r\nNomeArquivo=sofisa.pdf\r\n" +
                                             Titulo("Carteira=1B\r\nNossoNumero=55\r\n" + kDia5));
  const std::string pdf = rtl::Cp1252ToUtf8(monitor.Command("COB.pdf(sofisa.ini)").Answer);
  EXPECT_EQ(pdf.rfind("[Erro]\r\nMensagem=", 0), 0u) << pdf;
  EXPECT_NE(pdf.find("Carteira (1B) não é um número"), std::string::npos) << pdf;
  EXPECT_FALSE(fs::exists(monitor / "sofisa.pdf"));
  EXPECT_FALSE(fs::exists(monitor / "sofisa.pdf.tmp"));
}

// Vortx takes only interest per day: a title of the form's default kind (none) stops the remittance
// with the bank's message and no file is written; the same title with CodigoMoraJuros=0 (and a
// document number of digits, as the bank asks) goes into the remittance.
TEST(CobVortxPrograma, RemittanceNeedsInterestPerDay) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string ini = kCedente + "CodigoCedente=1234567\r\n" + Banco("310", "1", "0001", "0", "12345", "6");
  std::string titulo = Titulo("Carteira=110\r\nNossoNumero=7\r\n" + kDia5);
  titulo.replace(titulo.find("NumeroDocumento=DOC1"), 20, "NumeroDocumento=1");
  WriteFileBytes(monitor / "remessa.ini", ini + titulo);
  const CommandExchange isento = monitor.Command("COB.remessa(remessa.ini)");
  EXPECT_EQ(isento.Answer.rfind("[Erro]\r\nMensagem=", 0), 0u) << isento.Answer;
  EXPECT_NE(isento.Answer.find("CodigoMoraJuros"), std::string::npos) << isento.Answer;
  EXPECT_TRUE(!fs::exists(monitor / "remessas") || fs::is_empty(monitor / "remessas"));

  WriteFileBytes(monitor / "remessa.ini", ini + titulo + "CodigoMoraJuros=0\r\n");
  const CommandExchange por_dia = monitor.Command("COB.remessa(remessa.ini)");
  EXPECT_EQ(por_dia.Answer.find("[Erro]"), std::string::npos) << por_dia.Answer;
  std::vector<fs::path> arquivos;
  if (fs::exists(monitor / "remessas"))
    for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  const std::vector<std::string> linhas = orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0]));
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(linhas.front().substr(0, 9), "01REMESSA");
  EXPECT_EQ(linhas.back().substr(0, 1), "9");
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 400u) << l;
  ConfereComGolden("vortx_cnab400", arquivos[0]);
}

CasoDeBanco CasoDe(const std::string& nome) {
  for (const CasoDeBanco& caso : Casos())
    if (caso.nome == nome) return caso;
  ADD_FAILURE() << "no case " << nome;
  return {};
}

// The files of the remittance folder, each with its bytes.
std::map<std::string, std::string> Remessas(const MonitorProgram& monitor) {
  std::map<std::string, std::string> arquivos;
  if (fs::exists(monitor / "remessas"))
    for (const auto& e : fs::directory_iterator(monitor / "remessas"))
      arquivos[e.path().filename().string()] = ReadFileBytes(e.path());
  return arquivos;
}

// One monitor run, one remittance folder, the same remittance number 7 for every bank: each
// remittance is a file of its own with its bank's content and none replaces another, whatever
// bank wrote before it (a name Inter gives its file never becomes the next bank's, and Inter's
// second file of number 7 takes a new name). Then a Sulcredi CNAB 400 is refused (the bank has
// none) and a Unicred SC CNAB 240 is written.
TEST(CobRemessasPrograma, EachRemittanceAFileOfItsOwnWhateverBankCameBefore) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  CasoDeBanco sicoob = CasoDe("sicoob_cnab400");
  sicoob.nome = "";  // Sicoob by its own index: no reviewed file of this form
  sicoob.ini = kCedente + "CodigoCedente=12345\r\nMODALIDADE=01\r\n" +
               ComIndice(Banco("756", "1", "4321", "5", "123456", "7"), "57");
  struct Passo {
    CasoDeBanco caso;
    const char* arquivo;  // the new file's name; nullptr: "cb" and the day's sequence
    const char* banco;    // the bank number of its header
  };
  const Passo passos[] = {{CasoDe("bradesco_cnab400"), nullptr, "237"},
                          {CasoDe("inter_cnab400"), "CI400_001_0000007.rem", "077"},
                          {CasoDe("bradesco_cnab400"), nullptr, "237"},
                          {sicoob, nullptr, "756"},
                          {CasoDe("inter_cnab400"), "CI400_001_0000007_2.rem", "077"},
                          {CasoDe("unicred_sc_cnab240"), nullptr, "237"}};
  std::map<std::string, std::string> antes;
  for (const Passo& passo : passos) {
    WriteFileBytes(monitor / "remessa.ini", passo.caso.ini + Titulo(passo.caso.titulo));
    const CommandExchange troca = monitor.Command("COB.remessa(remessa.ini)");
    ASSERT_EQ(troca.Answer.rfind("[Titulo1]\r\n", 0), 0u) << troca.Answer;
    const std::map<std::string, std::string> agora = Remessas(monitor);
    ASSERT_EQ(agora.size(), antes.size() + 1) << passo.caso.nome;
    std::string novo;
    for (const auto& [nome, bytes] : agora) {
      if (antes.count(nome) == 0) {
        novo = nome;
        continue;
      }
      EXPECT_EQ(bytes, antes[nome]) << nome << " changed by the remittance of " << passo.caso.nome;
    }
    if (passo.arquivo != nullptr) {
      EXPECT_EQ(novo, passo.arquivo);
    } else {
      EXPECT_EQ(novo.substr(0, 2), "cb") << novo;
    }
    const std::string& escrito = agora.at(novo);
    const bool cnab240 = escrito.find("\r\n") == 240;
    EXPECT_EQ(escrito.substr(cnab240 ? 0 : 76, 3), passo.banco) << novo;
    if (*passo.caso.nome != '\0') {
      EXPECT_EQ(Diferenca(ReadFileBytes(Golden(passo.caso.nome)), escrito), "") << novo;
    }
    antes = agora;
  }

  CasoDeBanco sulcredi = CasoDe("sulcredi_cnab240");
  sulcredi.ini.replace(sulcredi.ini.find("CNAB=0"), 6, "CNAB=1");
  WriteFileBytes(monitor / "remessa.ini", sulcredi.ini + Titulo(sulcredi.titulo));
  const CommandExchange recusa = monitor.Command("COB.remessa(remessa.ini)");
  EXPECT_EQ(recusa.Answer.rfind("[Erro]\r\nMensagem=N\xE3o permitido para o layout CNAB400 deste banco.", 0), 0u)
      << recusa.Answer;
  EXPECT_EQ(Remessas(monitor), antes);
}

// A bank that keeps the account short (Sicredi and Sulcredi: 5 digits) leaves nothing for the next
// bank: in one run the slips of Banestes, Citibank and BTG Pactual after a Sicredi slip answer their
// layouts' bar codes, and a Banco do Brasil CNAB 400 after a Sulcredi remittance is the bank's
// reviewed file, its account zero-filled.
TEST(CobBancosPrograma, ShortAccountOfTheBankBeforeReachesNoOtherBank) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const auto boleto = [&](const CasoDeBanco& caso) {
    WriteFileBytes(monitor / "boleto.ini", caso.ini + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" + Titulo(caso.titulo));
    const std::string r = monitor.Command("COB.boleto(boleto.ini)").Answer;
    const size_t p = r.find("CodigoBarras=");
    if (p == std::string::npos) return "no bar code: " + r;
    return r.substr(p + 13, r.find("\r\n", p) - p - 13);
  };
  for (const char* nome : {"banestes_cnab400", "citibank_cnab240", "btg_pactual_cnab240"}) {
    const CasoDeBanco caso = CasoDe(nome);
    boleto(CasoDe("sicredi_cnab400"));
    const std::string barras = boleto(caso);
    EXPECT_EQ(ErroDoCodigoDeBarras(barras), "") << nome << ": " << barras;
    if (!caso.barras.empty()) {
      EXPECT_EQ(barras, caso.barras) << nome;
    }
  }
  for (const char* nome : {"sulcredi_cnab240", "brasil_cnab400"}) {
    const CasoDeBanco caso = CasoDe(nome);
    const std::map<std::string, std::string> antes = Remessas(monitor);
    WriteFileBytes(monitor / "remessa.ini", caso.ini + Titulo(caso.titulo));
    ASSERT_EQ(monitor.Command("COB.remessa(remessa.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u) << nome;
    for (const auto& [arquivo, bytes] : Remessas(monitor)) {
      if (antes.count(arquivo) == 0) {
        EXPECT_EQ(Diferenca(ReadFileBytes(Golden(nome)), bytes), "") << nome;
      }
    }
  }
}

// A bank kept out of the product's table, added as a bank on a layout the house has is added (its
// class and its one row, monitor/tests/banco_exemplo.cpp: EXEMPLO, number 999, on Bradesco's
// layout): the program built with it issues its slip and its remittance under the row's number and
// name, reached by its number and by its index (the one after the table's last kind), and the
// remittance is Bradesco's reviewed file with the bank's number and name in the header.
TEST(CobBancoAcrescentadoPrograma, AMadeUpBanksRowIssuesItsSlipAndRemittance) {
  const std::string programa = orvo::testing::MonitorProgramPath("orvo_monitor_banco_exemplo");
  ASSERT_FALSE(programa.empty()) << "no orvo_monitor_banco_exemplo beside the test program";
  MonitorProgram monitor{programa};
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const CasoDeBanco bradesco = CasoDe("bradesco_cnab400");
  const std::string banco = Banco("999", "1", "1234", "5", "56789", "0");
  std::string golden = ReadFileBytes(Golden("bradesco_cnab400"));
  golden.replace(76, 18, "999EXEMPLO        ");
  for (const std::string& secao : {banco, ComIndice(banco, std::to_string(orvo::boleto::kQuantidadeTiposCobranca))}) {
    SCOPED_TRACE(secao.substr(0, secao.find("\r\nCNAB")));
    const std::string ini = kCedente + "CodigoCedente=4567890\r\n" + secao;
    fs::remove_all(monitor / "remessas");
    WriteFileBytes(monitor / "remessa.ini", ini + Titulo(bradesco.titulo));
    const CommandExchange remessa = monitor.Command("COB.remessa(remessa.ini)");
    ASSERT_EQ(remessa.Answer.rfind("[Titulo1]\r\nNossoNumero=09/00000000016-", 0), 0u) << remessa.Answer;
    const std::map<std::string, std::string> arquivos = Remessas(monitor);
    ASSERT_EQ(arquivos.size(), 1u);
    EXPECT_EQ(Diferenca(golden, arquivos.begin()->second), "");

    WriteFileBytes(monitor / "boleto.ini", ini + "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" + Titulo(bradesco.titulo));
    fs::remove(monitor / "boleto.pdf");
    const std::string r = monitor.Command("COB.boleto(boleto.ini)").Answer;
    const std::string barras = Barras("999", "1234" "09" "00000000016" "0056789" "0");
    EXPECT_EQ(ErroDoCodigoDeBarras(barras), "");
    EXPECT_NE(r.find("CodigoBarras=" + barras + "\r\n"), std::string::npos) << r;
    EXPECT_TRUE(fs::exists(monitor / "boleto.pdf"));
  }
  EXPECT_EQ(monitor.Stop(), "");
}

// The shipped program knows no such bank, by number or by index, and an index past the last kind
// is refused, never read by its low byte as another bank (261 would be Bradesco's 5).
TEST(CobBancoAcrescentadoPrograma, TheShippedProgramRefusesABankOutsideItsTable) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string banco = Banco("999", "1", "1234", "5", "56789", "0");
  const std::string fora = std::to_string(orvo::boleto::kQuantidadeTiposCobranca);
  const struct {
    std::string secao;
    std::string erro;
  } casos[] = {
      {banco, "N\xFAmero do Banco inv\xE1lido: 999"},
      {ComIndice(banco, fora), "[Banco] Indice=\"" + fora + "\": nenhum banco tem este \xEDndice"},
      {ComIndice(banco, "261"), "[Banco] Indice=\"261\": nenhum banco tem este \xEDndice"},
      {ComIndice(banco, "-5"), "[Banco] Indice=\"-5\": nenhum banco tem este \xEDndice"},
  };
  for (const auto& caso : casos) {
    for (const char* comando : {"COB.remessa(cob.ini)", "COB.boleto(cob.ini)"}) {
      WriteFileBytes(monitor / "cob.ini", kCedente + "CodigoCedente=4567890\r\n" + caso.secao +
                                              "[PDF]\r\nNomeArquivo=boleto.pdf\r\n" +
                                              Titulo(CasoDe("bradesco_cnab400").titulo));
      const std::string r = monitor.Command(comando).Answer;
      EXPECT_EQ(r.rfind("[Erro]\r\nMensagem=", 0), 0u) << comando << ": " << r;
      EXPECT_NE(r.find(caso.erro), std::string::npos) << comando << ": " << r;
    }
  }
  EXPECT_TRUE(Remessas(monitor).empty());
  EXPECT_FALSE(fs::exists(monitor / "boleto.pdf"));
  EXPECT_EQ(monitor.Stop(), "");
}

INSTANTIATE_TEST_SUITE_P(Bancos, CobBancosPrograma, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<CasoDeBanco>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
