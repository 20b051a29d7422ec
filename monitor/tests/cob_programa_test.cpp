// The COB commands through the monitor program: bank slips of Banco do Brasil read from the
// handler's INI in the program folder, their PDF (each bar code read back from the pages), the
// invoice layout, the CNAB remittance file and a free e-mail to a local SMTP server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_bytes.h"
#include "monitor/tests/descargas_programa_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/smtp_server.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The beneficiary, bank and account of Banco do Brasil, agreement 123456, CNAB 400.
const std::string kCedente =
    "[Cedente]\r\nNome=Empresa x\r\nCNPJCPF=11222333000181\r\nLogradouro=Rua B\r\nNumero=20\r\n"
    "Cidade=Bras\xEDlia\r\nUF=DF\r\nCEP=70000000\r\nConvenio=123456\r\nModalidade=19\r\n";
const std::string kBanco =
    "[Banco]\r\nNumero=1\r\nCNAB=1\r\nNumeroRemessa=7\r\nDirRemessa=remessas\r\n"
    "[Conta]\r\nConta=56789\r\nDigitoConta=0\r\nAgencia=1234\r\nDigitoAgencia=5\r\n";

// A title of 150,50 due 05/03/2025, carteira 17, nosso número `numero`, paid by a company.
std::string Titulo(const std::string& secao, const std::string& numero) {
  return "[" + secao + "]\r\nNumeroDocumento=DOC" + numero + "\r\nSeuNumero=SEU" + numero +
         "\r\nCarteira=17\r\nNossoNumero=" + numero +
         "\r\nVencimento=05/03/2025\r\nDataDocumento=01/02/2025\r\nValorDocumento=150,50\r\nEspecie=DM\r\n"
         "SacadoNome=Cliente Ltda\r\nSacadoCNPJCPF=11.444.777/0001-61\r\nSacadoLogradouro=Rua A\r\n"
         "SacadoNumero=10\r\nSacadoComplemento=Sala 2\r\nSacadoBairro=Centro\r\nSacadoCEP=70000-000\r\n"
         "SacadoCidade=Bras\xEDlia\r\nSacadoUF=DF\r\nMensagem=Linha 1|Linha 2\r\n";
}

struct Secao {
  std::string NossoNumero, CodigoBarras, LinhaDigitavel;
};

// The title sections of an answer, in order; every line must end in CR LF.
std::vector<Secao> Secoes(const std::string& resposta, const std::vector<std::string>& nomes) {
  std::vector<Secao> secoes;
  size_t p = 0;
  for (const std::string& nome : nomes) {
    const std::string cabeca = "[" + nome + "]\r\n";
    EXPECT_EQ(resposta.compare(p, cabeca.size(), cabeca), 0) << resposta;
    p += cabeca.size();
    Secao s;
    for (auto [chave, campo] : {std::pair{"NossoNumero=", &s.NossoNumero}, std::pair{"CodigoBarras=", &s.CodigoBarras},
                                std::pair{"LinhaDigitavel=", &s.LinhaDigitavel}}) {
      const std::string k = chave;
      EXPECT_EQ(resposta.compare(p, k.size(), k), 0) << resposta;
      const size_t fim = resposta.find("\r\n", p);
      if (fim == std::string::npos) return secoes;
      *campo = resposta.substr(p + k.size(), fim - p - k.size());
      p = fim + 2;
    }
    secoes.push_back(s);
  }
  EXPECT_EQ(p + 2, resposta.size()) << "nothing but the title sections: " << resposta;
  return secoes;
}

// The bar codes zbarimg reads on every page of a PDF, one list per page.
std::vector<std::string> CodigosPorPagina(const fs::path& pdf) {
  TempDir dir;
  RunCommand("pdftoppm -r 300 -png '" + pdf.string() + "' '" + (dir / "p").string() + "'");
  std::vector<std::string> paginas;
  std::vector<fs::path> imagens;
  for (const auto& e : fs::directory_iterator(dir.path())) imagens.push_back(e.path());
  std::sort(imagens.begin(), imagens.end());
  for (const fs::path& img : imagens)
    paginas.push_back(RunCommand("zbarimg --quiet '" + img.string() + "' 2>/dev/null").output);
  return paginas;
}

class CobPrograma : public ::testing::Test {
 protected:
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  CommandExchange Executar(const std::string& comando) { return monitor.Command(comando); }
  void Ini(const std::string& nome, const std::string& texto) { WriteFileBytes(monitor / nome, texto); }
  MonitorProgram monitor;
};

// Two titles: one section each with the layout's own values, one PDF holding both slips whose
// bar codes read back as answered, and nothing else in the answer.
TEST_F(CobPrograma, SlipsOfTwoTitlesInOnePdf) {
  Iniciar();
  Ini("dois.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=dois.pdf\r\n" + Titulo("Titulo1", "12") +
                      Titulo("Titulo2", "13"));
  const CommandExchange r = Executar("COB.boleto(dois.ini)");
  const std::vector<Secao> s = Secoes(r.Answer, {"Titulo1", "Titulo2"});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].NossoNumero, "12345600012-2");
  for (const Secao& t : s) {
    EXPECT_EQ(orvo::boleto::teste::ErroDoCodigoDeBarras(t.CodigoBarras), "") << t.CodigoBarras;
    EXPECT_EQ(t.CodigoBarras.size(), 44u);
    std::string digitos;
    for (char c : t.LinhaDigitavel)
      if (c >= '0' && c <= '9') digitos += c;
    EXPECT_EQ(digitos, orvo::boleto::teste::LinhaDigitavelFebraban(t.CodigoBarras)) << t.LinhaDigitavel;
  }
  EXPECT_NE(s[0].CodigoBarras, s[1].CodigoBarras);
  const std::vector<std::string> paginas = CodigosPorPagina(monitor / "dois.pdf");
  ASSERT_EQ(paginas.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NE(paginas[i].find(s[i].CodigoBarras), std::string::npos) << paginas[i];
  EXPECT_EQ(r.Answer.find("dois.pdf"), std::string::npos);
}

// The bank-slip guide's worked example as a user follows it: its INI saved in the program folder,
// its slips answered as the guide shows them (bar codes and typed lines as the published rule
// makes them), the PDF's two pages read back with the two bar codes, and the remittance of both
// titles written in the folder the INI names.
TEST_F(CobPrograma, TheGuideExampleGivesTheSlipsItShowsAndTheirRemittance) {
  Iniciar();
  Ini("boleto.ini", FormularioDoLeiame("boleto.ini"));
  const CommandExchange r = Executar("COB.boleto(boleto.ini)");
  EXPECT_EQ(r.Answer, FormularioDoLeiame("resposta-boleto.ini"));
  // The guide's description of the answer shows its first title.
  EXPECT_TRUE(r.Answer.starts_with(FormularioDoLeiame("resposta-boleto-titulo1"))) << r.Answer;
  const std::vector<Secao> s = Secoes(r.Answer, {"Titulo1", "Titulo2"});
  ASSERT_EQ(s.size(), 2u);
  for (const Secao& t : s) {
    EXPECT_EQ(orvo::boleto::teste::ErroDoCodigoDeBarras(t.CodigoBarras), "") << t.CodigoBarras;
    std::string digitos;
    for (char c : t.LinhaDigitavel)
      if (c >= '0' && c <= '9') digitos += c;
    EXPECT_EQ(digitos, orvo::boleto::teste::LinhaDigitavelFebraban(t.CodigoBarras)) << t.LinhaDigitavel;
  }
  const std::vector<std::string> paginas = CodigosPorPagina(monitor / "boletos.pdf");
  ASSERT_EQ(paginas.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NE(paginas[i].find(s[i].CodigoBarras), std::string::npos) << paginas[i];

  EXPECT_EQ(Executar("COB.remessa(boleto.ini)").Answer, r.Answer);
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  const std::vector<std::string> linhas = orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0]));
  ASSERT_EQ(linhas.size(), 6u) << "header, detail and type-5 record of each title, trailer";
  for (const std::string& l : linhas) EXPECT_EQ(l.size(), 400u);
  EXPECT_EQ(linhas[1].substr(62, 11), "12345600012");
  EXPECT_EQ(linhas[3].substr(62, 11), "12345600013");
}

// Without a bank the PDF is refused with the error block, written without "OK: ".
TEST_F(CobPrograma, PdfWithoutBankAnswersTheErrorBlock) {
  Iniciar();
  Ini("sembanco.ini", kCedente + Titulo("Titulo1", "12"));
  EXPECT_EQ(Executar("COB.pdf(sembanco.ini)").Answer,
            "[Erro]\r\nMensagem=Banco n\xE3o definido ou n\xE3o implementado!\r\n");
}

// The detailed invoice layout is told from the others by its block of details.
bool FaturaDetalhada(const fs::path& pdf) {
  return TextoDoPdf(ReadFileBytes(pdf)).find("Detalhamento do Boleto:") != std::string::npos;
}

// Each command reads its own INI alone: what the command before set (its beneficiary, bank,
// account, folders, print layout) is not there for a section or a key the INI leaves out, so each
// slip and remittance is the one a fresh monitor makes. The invoice layout is that command's.
TEST_F(CobPrograma, EachCommandIsTheOneAFreshMonitorGives) {
  Iniciar();
  const auto com_pdf = [](const std::string& nome) { return "[PDF]\r\nNomeArquivo=" + nome + "\r\n"; };
  Ini("primeiro.ini", kCedente + kBanco + com_pdf("primeiro.pdf") + Titulo("Titulo1", "12"));
  Ini("so_titulos.ini", com_pdf("so_titulos.pdf") + Titulo("Titulo", "14"));
  Ini("fatura.ini", kCedente + kBanco + com_pdf("fatura.pdf") + Titulo("Titulo", "14"));
  Ini("padrao.ini", kCedente + kBanco + com_pdf("padrao.pdf") + Titulo("Titulo", "15"));
  std::string layout0 = kCedente + kBanco + com_pdf("layout0.pdf") + Titulo("Titulo", "16");
  layout0.insert(layout0.find("[Banco]"), "LayoutBol=0\r\n");
  Ini("layout0.ini", layout0);
  std::string sem_nome = kCedente + kBanco + com_pdf("sem_nome.pdf") + Titulo("Titulo", "17");
  sem_nome.erase(sem_nome.find("Nome=Empresa x\r\n"), 16);
  Ini("sem_nome.ini", sem_nome);
  const std::string sem_banco = "[Erro]\r\nMensagem=Banco n\xE3o definido ou n\xE3o implementado!\r\n";

  EXPECT_EQ(Executar("COB.boleto(primeiro.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
  EXPECT_FALSE(FaturaDetalhada(monitor / "primeiro.pdf"));
  EXPECT_EQ(Executar("COB.remessa(primeiro.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
  // Titles alone have no bank: no slip, and no remittance in the folder of the INI before.
  for (const char* comando : {"COB.boletofaturamento(so_titulos.ini)", "COB.boleto(so_titulos.ini)",
                              "COB.remessa(so_titulos.ini)"})
    EXPECT_EQ(Executar(comando).Answer, sem_banco) << comando;
  EXPECT_FALSE(fs::exists(monitor / "so_titulos.pdf"));
  EXPECT_EQ(std::distance(fs::directory_iterator(monitor / "remessas"), fs::directory_iterator()), 1);

  EXPECT_EQ(Executar("COB.boletofaturamento(fatura.ini)").Answer.rfind("[Titulo]\r\nNossoNumero=12345600014-", 0), 0u);
  EXPECT_TRUE(FaturaDetalhada(monitor / "fatura.pdf"));
  const std::string texto = TextoDoPdf(ReadFileBytes(monitor / "fatura.pdf"));
  EXPECT_NE(texto.find("Empresa x"), std::string::npos) << texto;
  EXPECT_NE(texto.find("11.222.333/0001-81"), std::string::npos) << texto;

  EXPECT_EQ(Executar("COB.boleto(padrao.ini)").Answer.rfind("[Titulo]\r\n", 0), 0u);
  EXPECT_FALSE(FaturaDetalhada(monitor / "padrao.pdf"));
  EXPECT_EQ(Executar("COB.boletofaturamento(layout0.ini)").Answer.rfind("[Titulo]\r\n", 0), 0u);
  EXPECT_FALSE(FaturaDetalhada(monitor / "layout0.pdf"));
  // The beneficiary's name the INI leaves out is not the one before.
  EXPECT_EQ(Executar("COB.boleto(sem_nome.ini)").Answer.rfind("[Titulo]\r\n", 0), 0u);
  const std::string sem_nome_texto = TextoDoPdf(ReadFileBytes(monitor / "sem_nome.pdf"));
  EXPECT_EQ(sem_nome_texto.find("Empresa x"), std::string::npos) << sem_nome_texto;
  EXPECT_NE(sem_nome_texto.find("11.222.333/0001-81"), std::string::npos) << sem_nome_texto;

  // A failed invoice command leaves no layout behind either.
  Ini("falha.ini", kCedente + kBanco + com_pdf("falha.pdf") + Titulo("Titulo", "123456789012"));
  const std::string falha = Executar("COB.boletofaturamento(falha.ini)").Answer;
  EXPECT_EQ(falha.rfind("[Erro]\r\nMensagem=", 0), 0u) << falha;
  EXPECT_FALSE(fs::exists(monitor / "falha.pdf"));
  fs::remove(monitor / "padrao.pdf");
  EXPECT_EQ(Executar("COB.boleto(padrao.ini)").Answer.rfind("[Titulo]\r\n", 0), 0u);
  EXPECT_FALSE(FaturaDetalhada(monitor / "padrao.pdf"));
}

// A bar code that carries the beneficiary's code (Caixa's six digits here) refuses a slip without
// one, or with one longer than its field, and writes no PDF: zero-filled or cut, the slip would
// credit no one, or another client of the bank, while it prints the code given.
TEST_F(CobPrograma, ASlipWithoutItsBeneficiaryCodeOrWithALongerOneIsRefused) {
  Iniciar();
  std::string titulo = Titulo("Titulo1", "12");
  titulo.replace(titulo.find("Carteira=17"), 11, "Carteira=RG");
  const std::string caixa = "[Banco]\r\nNumero=104\r\nCNAB=1\r\nDirRemessa=remessas\r\n"
                            "[Conta]\r\nConta=56789\r\nDigitoConta=0\r\nAgencia=1234\r\n";
  for (const auto& [codigo, mensagem] :
       {std::pair{std::string(), std::string("Caixa Economica Federal: o c\xF3" "digo do benefici\xE1rio (CodigoCedente) \xE9 obrigat\xF3rio")},
        std::pair{std::string("CodigoCedente=1234567\r\n"),
                  std::string("Caixa Economica Federal: c\xF3" "digo do benefici\xE1rio (CodigoCedente) \"1234567\" com mais de 6 d\xEDgitos")}}) {
    Ini("caixa.ini", kCedente + codigo + caixa + "[PDF]\r\nNomeArquivo=caixa.pdf\r\n" + titulo);
    const std::string r = Executar("COB.boleto(caixa.ini)").Answer;
    EXPECT_EQ(r.rfind("[Erro]\r\nMensagem=" + mensagem, 0), 0u) << r;
    EXPECT_FALSE(fs::exists(monitor / "caixa.pdf")) << r;
  }
}

// The invoice's detail lines are the title's `Detalhamento` ("|" a line break), never the name of
// the INI's section.
TEST_F(CobPrograma, TheInvoiceDetailsAreTheTitlesOwnLines) {
  Iniciar();
  Ini("detalhe.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=detalhe.pdf\r\n" + Titulo("Titulo1", "14") +
                         "Detalhamento=Manuten\xE7\xE3o mensal|Visita t\xE9" "cnica\r\n");
  EXPECT_EQ(Executar("COB.boletofaturamento(detalhe.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
  const std::string texto = TextoDoPdf(ReadFileBytes(monitor / "detalhe.pdf"));
  EXPECT_NE(texto.find("Detalhamento do Boleto:"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Manuten\xC3\xA7\xC3\xA3o mensal"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Visita t\xC3\xA9" "cnica"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Titulo1"), std::string::npos) << texto;
}

// The remittance file of the configured bank in DirRemessa: Banco do Brasil CNAB 400 records as
// the bank lays them out; the answer holds only the title section.
TEST_F(CobPrograma, RemittanceFileOfTheBankInItsFolder) {
  using orvo::boleto::teste::Linha;
  Iniciar();
  // The web-service credentials an INI may carry are shown nowhere.
  Ini("remessa.ini", kCedente + "ClientSecret=segredo-do-banco\r\nSenha=senha-do-banco\r\n" + kBanco +
                         Titulo("Titulo1", "12"));
  const CommandExchange troca = Executar("COB.remessa(remessa.ini)");
  const std::string& r = troca.Answer;
  for (const char* segredo : {"segredo-do-banco", "senha-do-banco"}) {
    EXPECT_EQ(r.find(segredo), std::string::npos);
    EXPECT_EQ(monitor.Log().find(segredo), std::string::npos);
  }
  ASSERT_EQ(Secoes(r, {"Titulo1"}).size(), 1u);
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(r.find(arquivos[0].filename().string()), std::string::npos);
  const std::vector<std::string> linhas = orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0]));
  ASSERT_EQ(linhas.size(), 4u);
  // The header carries the day the file was made.
  const std::string header =
      Linha(400, {{1, "01REMESSA01"}, {12, "COBRANCA"}, {27, "1234"}, {31, "5"}, {32, "00056789"}, {40, "0"},
                  {41, "123456"}, {47, "EMPRESA X"}, {77, "001"}, {80, "BANCODOBRASIL"}, {95, linhas[0].substr(94, 6)},
                  {101, "0000007"}, {395, "000001"}});
  const std::string detalhe =
      Linha(400, {{1, "102"}, {4, "11222333000181"}, {18, "1234"}, {22, "5"}, {23, "00056789"}, {31, "0"},
                  {32, "123456"}, {38, "SEU12"}, {63, "12345600012"}, {74, "2"}, {75, "0000"}, {86, "019"},
                  {89, "0000000000000"}, {107, "17"}, {109, "01"}, {111, "DOC12"}, {121, "050325"},
                  {127, "0000000015050"}, {140, "0010000"}, {148, "01N010225"}, {157, "0000"},
                  {161, "0000000000000000000" "0000000000000000000000000000000000000000000000"},
                  {219, "0211444777000161"}, {235, "CLIENTE LTDA"}, {275, "RUA A, 10, SALA 2"}, {315, "CENTRO"},
                  {327, "70000000BRAS\xEDLIA"}, {350, "DF"}, {352, "LINHA 1"}, {395, "000002"}});
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], detalhe);
  EXPECT_EQ(linhas[2], Linha(400, {{1, "5999000000000000000000"}, {395, "000003"}}));
  EXPECT_EQ(linhas[3], Linha(400, {{1, "9"}, {395, "000004"}}));
}

// Under a 6-digit agreement and carteira 11, every title keeps its own sequence: two titles give
// two nosso números and two bar codes, never the agreement followed by zeros for both. (The CNAB
// 400 detail of carteiras 11, 31 and 51 leaves the number to the bank: zeros there.)
TEST_F(CobPrograma, SixDigitAgreementKeepsEveryNossoNumero) {
  Iniciar();
  auto carteira11 = [](std::string titulo) { return titulo.replace(titulo.find("Carteira=17"), 11, "Carteira=11"); };
  Ini("convenio6.ini", kCedente + kBanco + carteira11(Titulo("Titulo1", "55643")) + carteira11(Titulo("Titulo2", "7748")));
  const std::vector<Secao> s = Secoes(Executar("COB.remessa(convenio6.ini)").Answer, {"Titulo1", "Titulo2"});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].NossoNumero.substr(0, 12), "12345655643-");
  EXPECT_EQ(s[1].NossoNumero.substr(0, 12), "12345607748-");
  EXPECT_EQ(s[0].CodigoBarras.substr(19, 11), "12345655643");
  EXPECT_EQ(s[1].CodigoBarras.substr(19, 11), "12345607748");
  for (const Secao& t : s) EXPECT_EQ(orvo::boleto::teste::ErroDoCodigoDeBarras(t.CodigoBarras), "") << t.CodigoBarras;
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_GE(orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0])).size(), 4u);
}

// A value from the INI that is not what its key holds (no number, no date of the calendar, an
// amount the bar code cannot carry, a payer without name or with a broken document) is answered
// with the section and the key, and neither the remittance nor the PDF is written: a default in
// its place would issue a slip of another amount or due date.
TEST_F(CobPrograma, InvalidValuesAreRefusedNamingTheKeyAndNothingIsWritten) {
  Iniciar();
  // The title of `Titulo` with one key's line replaced.
  const auto com = [](const std::string& chave, const std::string& valor) {
    std::string t = Titulo("Titulo1", "12");
    const size_t p = t.find("\r\n" + chave + "=");
    if (p == std::string::npos) return t + chave + "=" + valor + "\r\n";
    return t.replace(p + 2, t.find("\r\n", p + 2) - p - 2, chave + "=" + valor);
  };
  // The same without the key's line.
  const auto sem = [](const std::string& chave) {
    std::string t = Titulo("Titulo1", "12");
    const size_t p = t.find("\r\n" + chave + "=");
    return t.erase(p + 2, t.find("\r\n", p + 2) - p);
  };
  std::string sem_numero = Titulo("Titulo2", "13");
  sem_numero.erase(sem_numero.find("NumeroDocumento="), sem_numero.find("\r\n", sem_numero.find("NumeroDocumento=")) -
                                                             sem_numero.find("NumeroDocumento=") + 2);
  std::string conta_com_letras = kBanco, agencia_com_letra = kBanco;
  conta_com_letras.replace(conta_com_letras.find("Conta=56789"), 11, "Conta=abc");
  agencia_com_letra.replace(agencia_com_letra.find("Agencia=1234"), 12, "Agencia=12a4");
  const struct {
    std::string titulo, mensagem, banco = kBanco;
  } casos[] = {
      // (a letter dropped from a number would issue the slip of another title or account)
      {com("NossoNumero", "1a2"), "[Titulo1] NossoNumero=\"1a2\": n\xE3o \xE9 um n\xFAmero"},
      {Titulo("Titulo1", "12"), "[Conta] Conta=\"abc\": n\xE3o \xE9 um n\xFAmero", conta_com_letras},
      {Titulo("Titulo1", "12"), "[Conta] Agencia=\"12a4\": n\xE3o \xE9 um n\xFAmero", agencia_com_letra},
      {com("SacadoCEP", "70000-0"), "[Titulo1] SacadoCEP=\"70000-0\": o CEP deve ter 8 d\xEDgitos"},
      // (a title cut short, or one the list would drop, is never issued for 0,00 nor left out)
      {sem("ValorDocumento"),
       "[Titulo1] ValorDocumento=\"\": o valor do documento \xE9 obrigat\xF3rio (0 para um boleto sem valor)"},
      {Titulo("Titulo1", "12") + Titulo("Titulo3", "13"),
       "[Titulo3]: t\xEDtulo depois do fim da lista (falta a se\xE7\xE3o [Titulo2])"},
      {Titulo("Titulo1", "12") + sem_numero,
       "[Titulo2] sem NumeroDocumento: o n\xFAmero do documento do t\xEDtulo \xE9 obrigat\xF3rio (NumeroDocumento=FIM "
       "encerra a lista)"},
      {com("ValorDocumento", "100.000.000,00"),
       "[Titulo1] ValorDocumento=\"100.000.000,00\": acima de 99.999.999,99, o maior valor que o c\xF3" "digo de "
       "barras de um boleto leva"},
      {com("ValorDocumento", "-10,00"), "[Titulo1] ValorDocumento=\"-10,00\": valor negativo"},
      {com("ValorDocumento", "abc"), "[Titulo1] ValorDocumento=\"abc\": n\xE3o \xE9 um n\xFAmero"},
      {com("ValorDocumento", "1.50.50"), "[Titulo1] ValorDocumento=\"1.50.50\": n\xE3o \xE9 um n\xFAmero"},
      {com("Vencimento", "31/02/2027"), "[Titulo1] Vencimento=\"31/02/2027\": n\xE3o \xE9 uma data v\xE1lida"},
      {com("Vencimento", "31/01/2025"), "[Titulo1] Vencimento=\"31/01/2025\": anterior a DataDocumento (01/02/2025)"},
      {com("ValorDesconto", "1,2x"), "[Titulo1] ValorDesconto=\"1,2x\": n\xE3o \xE9 um n\xFAmero"},
      {com("DiasDeProtesto", "abc"), "[Titulo1] DiasDeProtesto=\"abc\": n\xE3o \xE9 um n\xFAmero inteiro"},
      {com("SacadoCNPJCPF", "123"), "[Titulo1] SacadoCNPJCPF=\"123\": "},
      {com("SacadoNome", ""), "[Titulo1] SacadoNome=\"\": o nome do pagador \xE9 obrigat\xF3rio"},
      {com("Aceite", "7"), "[Titulo1] Aceite=\"7\": n\xE3o \xE9 um c\xF3" "digo da tabela"},
      {com("TipoDesconto", "9"), "[Titulo1] TipoDesconto=\"9\": n\xE3o \xE9 um c\xF3" "digo da tabela"},
      {com("DiasDeProtesto", "-5"), "[Titulo1] DiasDeProtesto=\"-5\": valor negativo"},
  };
  for (const auto& c : casos) {
    Ini("invalido.ini", kCedente + c.banco + "[PDF]\r\nNomeArquivo=invalido.pdf\r\n" + c.titulo);
    for (const char* comando : {"COB.remessa(invalido.ini)", "COB.boleto(invalido.ini)"}) {
      const std::string r = Executar(comando).Answer;
      EXPECT_EQ(r.rfind("[Erro]\r\nMensagem=" + c.mensagem, 0), 0u) << comando << ": " << r;
    }
    EXPECT_FALSE(fs::exists(monitor / "remessas") && !fs::is_empty(monitor / "remessas")) << c.mensagem;
    EXPECT_FALSE(fs::exists(monitor / "invalido.pdf")) << c.mensagem;
  }
  // A print layout or a CNAB out of its table is refused, never printed in another layout or
  // written as another file.
  for (const auto& [linha, mensagem] :
       {std::pair{std::string("LayoutBol=99"), std::string("[Cedente] LayoutBol=\"99\"")},
        std::pair{std::string("CNAB=2"), std::string("[Banco] CNAB=\"2\"")}}) {
    std::string ini = kCedente + kBanco;
    ini.insert(ini.find(linha.rfind("CNAB", 0) == 0 ? "CNAB=1\r\n" : "[Banco]"), linha + "\r\n");
    if (linha.rfind("CNAB", 0) == 0) ini.erase(ini.find("CNAB=1\r\n"), 8);
    Ini("invalido.ini", ini + "[PDF]\r\nNomeArquivo=invalido.pdf\r\n" + Titulo("Titulo1", "12"));
    for (const char* comando : {"COB.remessa(invalido.ini)", "COB.boleto(invalido.ini)"})
      EXPECT_EQ(Executar(comando).Answer,
                "[Erro]\r\nMensagem=" + mensagem + ": n\xE3o \xE9 um c\xF3" "digo da tabela\r\n")
          << comando;
    EXPECT_FALSE(fs::exists(monitor / "invalido.pdf")) << linha;
    EXPECT_FALSE(fs::exists(monitor / "remessas") && !fs::is_empty(monitor / "remessas")) << linha;
  }
  // A bank number several layouts share (Sofisa's, Pine's), without the index that picks one: the
  // refusal says what to give, never the portfolio's conversion text.
  for (const char* numero : {"637", "643"}) {
    std::string banco = kBanco;
    banco.replace(banco.find("Numero=1\r\n"), 10, std::string("Numero=") + numero + "\r\n");
    Ini("invalido.ini", kCedente + banco + "[PDF]\r\nNomeArquivo=invalido.pdf\r\n" + Titulo("Titulo1", "12"));
    EXPECT_EQ(Executar("COB.boleto(invalido.ini)").Answer,
              std::string("[Erro]\r\nMensagem=[Banco] Numero=\"") + numero +
                  "\": o n\xFAmero \xE9 de mais de um leiaute, que a carteira escolhe: informe o Indice\r\n");
    EXPECT_FALSE(fs::exists(monitor / "invalido.pdf")) << numero;
  }
}

// An INI cut or broken at a title's section name ("[Titulo2" without its "]") is refused naming
// the file and the line, and neither the remittance nor the PDF is written: read as it stands,
// the second title's keys would count as the first's and the second slip would be missing.
TEST_F(CobPrograma, ASectionNameCutIsRefusedNamingTheLineAndNothingIsWritten) {
  Iniciar();
  const std::string antes = kCedente + kBanco + "[PDF]\r\nNomeArquivo=cortado.pdf\r\n" + Titulo("Titulo1", "12");
  const std::string linha = std::to_string(std::count(antes.begin(), antes.end(), '\n') + 1);
  const std::string segundo = Titulo("Titulo2", "13");
  const struct {
    const char* nome;
    std::string corte;
  } casos[] = {
      {"the file ends there", "[Titulo2"},
      {"the title's keys after it", "[Titulo2" + segundo.substr(segundo.find("\r\n"))},
  };
  for (const auto& c : casos) {
    Ini("cortado.ini", antes + c.corte);
    for (const char* comando : {"COB.remessa(cortado.ini)", "COB.pdf(cortado.ini)", "COB.boleto(cortado.ini)"}) {
      const std::string r = Executar(comando).Answer;
      EXPECT_EQ(r, "[Erro]\r\nMensagem=cortado.ini, linha " + linha +
                       ": \"[Titulo2\" n\xE3o \xE9 um nome de se\xE7\xE3o (falta o \"]\" no fim)\r\n")
          << c.nome << ", " << comando;
    }
    EXPECT_FALSE(fs::exists(monitor / "remessas") && !fs::is_empty(monitor / "remessas")) << c.nome;
    EXPECT_FALSE(fs::exists(monitor / "cortado.pdf")) << c.nome;
  }
  // The same file whole gives both titles.
  Ini("cortado.ini", antes + segundo);
  EXPECT_EQ(Secoes(Executar("COB.remessa(cortado.ini)").Answer, {"Titulo1", "Titulo2"}).size(), 2u);
}

// An INI that is not there, or holds no section, is refused naming the file, never answered as an
// empty list of titles; nothing is written.
TEST_F(CobPrograma, AMissingOrEmptyIniIsRefusedNamingTheFile) {
  Iniciar();
  Ini("vazio.ini", "");
  Ini("embranco.ini", "\r\n  \r\n; nada\r\n");
  const struct {
    const char* nome;
    std::string mensagem;
  } casos[] = {
      {"naoexiste.ini", "Arquivo naoexiste.ini n\xE3o encontrado."},
      {"vazio.ini", "Arquivo vazio.ini: o arquivo est\xE1 vazio (nenhuma se\xE7\xE3o)"},
      {"embranco.ini", "Arquivo embranco.ini: o arquivo est\xE1 vazio (nenhuma se\xE7\xE3o)"},
  };
  for (const auto& c : casos)
    for (const char* metodo : {"remessa", "pdf", "boleto", "boletofaturamento"}) {
      const std::string comando = std::string("COB.") + metodo + "(" + c.nome + ")";
      EXPECT_EQ(Executar(comando).Answer, "[Erro]\r\nMensagem=" + c.mensagem + "\r\n") << comando;
    }
  EXPECT_FALSE(fs::exists(monitor / "remessas") && !fs::is_empty(monitor / "remessas"));
}

// A beneficiary who is a person (TipoPessoa=0, a CPF) is one in the CNAB 240 header (inscription
// kind 1 at position 18, as the Febraban CNAB 240 layout codes a CPF) and on the slip.
TEST_F(CobPrograma, PersonBeneficiaryKeepsItsCpf) {
  Iniciar();
  std::string cedente = kCedente;
  cedente.replace(cedente.find("CNPJCPF=11222333000181"), 22, "CNPJCPF=12345678909\r\nTipoPessoa=0");
  std::string banco = kBanco;
  banco.replace(banco.find("CNAB=1"), 6, "CNAB=0");
  Ini("pessoa.ini", cedente + banco + "[PDF]\r\nNomeArquivo=pessoa.pdf\r\n" + Titulo("Titulo1", "12"));
  ASSERT_EQ(Secoes(Executar("COB.remessa(pessoa.ini)").Answer, {"Titulo1"}).size(), 1u);
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u);
  const std::vector<std::string> linhas = orvo::boleto::teste::LinhasCrLf(ReadFileBytes(arquivos[0]));
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].substr(17, 15), "1" "00012345678909");
  ASSERT_EQ(Secoes(Executar("COB.boleto(pessoa.ini)").Answer, {"Titulo1"}).size(), 1u);
  const std::string texto = TextoDoPdf(ReadFileBytes(monitor / "pessoa.pdf"));
  EXPECT_NE(texto.find("CPF: 123.456.789-09"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("CNPJ: 123.456.789-09"), std::string::npos) << texto;
}

// An address part left out (the payer's number, complement and district, the beneficiary's
// complement and district) leaves no separator of its own behind: every print layout's slip joins
// only the parts there are, never ",  ," or " - ," between them.
TEST_F(CobPrograma, AddressesJoinOnlyThePartsTheyHave) {
  Iniciar();
  std::string titulo = Titulo("Titulo1", "12");
  for (const char* chave : {"SacadoNumero=10\r\n", "SacadoComplemento=Sala 2\r\n", "SacadoBairro=Centro\r\n"})
    titulo.erase(titulo.find(chave), std::string(chave).size());
  // A separator after nothing, or next to another one, or a blank before a comma.
  const std::regex sobra("[,/-] *[,/-]|[:,/-] *$| ,");
  for (int layout = 0; layout <= 10; ++layout) {
    const std::string nome = "endereco" + std::to_string(layout);
    Ini(nome + ".ini", kCedente + "LayoutBol=" + std::to_string(layout) + "\r\n" + kBanco + "[PDF]\r\nNomeArquivo=" +
                           nome + ".pdf\r\n" + titulo);
    const CommandExchange r = Executar("COB.pdf(" + nome + ".ini)");
    ASSERT_EQ(r.Answer.find("[Erro]"), std::string::npos) << layout << ": " << r.Answer;
    const std::string texto = TextoDoPdf(ReadFileBytes(monitor / (nome + ".pdf")));
    ASSERT_NE(texto.find("Rua A"), std::string::npos) << layout << ": " << texto;
    std::size_t inicio = 0;
    for (std::size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = texto.substr(inicio, fim - inicio);
      if (linha.find("Rua A") == std::string::npos && linha.find("Rua B") == std::string::npos) continue;
      // (the text of the column beside an address on the same line is cut off)
      const std::size_t rua = std::min(linha.find("Rua A"), linha.find("Rua B"));
      std::string endereco = linha.substr(rua);
      if (const std::size_t coluna = endereco.find("    "); coluna != std::string::npos) endereco.resize(coluna);
      EXPECT_FALSE(std::regex_search(endereco, sobra)) << "layout " << layout << ": \"" << endereco << "\"";
    }
  }
}

// The words of a PDF's pages as pdftotext places them: the page (from 1), the word, its top and bottom.
struct PalavraNoPdf {
  int pagina;
  std::string texto;
  double topo, base;
};
std::vector<PalavraNoPdf> PalavrasDoPdf(const fs::path& pdf) {
  const std::string html = RunCommand("pdftotext -bbox '" + pdf.string() + "' -").output;
  std::vector<PalavraNoPdf> palavras;
  int pagina = 0;
  const std::regex elemento("<page |<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (std::sregex_iterator i(html.begin(), html.end(), elemento), fim; i != fim; ++i) {
    if ((*i)[0].str() == "<page ") {
      ++pagina;
      continue;
    }
    palavras.push_back({pagina, (*i)[3].str(), std::stod((*i)[1].str()), std::stod((*i)[2].str())});
  }
  return palavras;
}

// A title's messages that need more lines than its slip's instruction box shows at its own size
// print whole, the box's font lowered (the next title's slip is back at the box's size); those
// that do not fit even then draw no slip and the answer says for which title and how many lines
// the box holds: lines past the seventh were left off the slip without a word.
TEST_F(CobPrograma, EveryInstructionLineIsOnTheSlipOrTheSlipIsRefused) {
  Iniciar();
  const auto com_mensagem = [](std::string titulo, int linhas) {
    std::string mensagem = "Mensagem=";
    for (int i = 1; i <= linhas; ++i) mensagem += (i > 1 ? "|Aviso" : "Aviso") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return titulo.replace(titulo.find("Mensagem=Linha 1|Linha 2"), 24, mensagem);
  };
  Ini("longas.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=longas.pdf\r\n" + com_mensagem(Titulo("Titulo1", "12"), 13) +
                        com_mensagem(Titulo("Titulo2", "13"), 2));
  const CommandExchange r = Executar("COB.pdf(longas.ini)");
  ASSERT_EQ(r.Answer.find("[Erro]"), std::string::npos) << r.Answer;
  const std::vector<PalavraNoPdf> palavras = PalavrasDoPdf(monitor / "longas.pdf");
  // Each slip part's instruction box ends above that part's payer box: every line lies above the
  // first payer caption under the part's first line.
  const auto caixas = [&](int pagina) {
    std::vector<std::pair<double, double>> r;  // first line's top, the payer caption's top
    for (const PalavraNoPdf& p : palavras) {
      if (p.pagina != pagina) continue;
      if (p.texto == "Aviso01") r.push_back({p.topo, 0});
      if ((p.texto == "Pagador" || p.texto == "Pagador:") && !r.empty() && r.back().second == 0 && p.topo > r.back().first)
        r.back().second = p.topo;
    }
    return r;
  };
  const std::vector<std::pair<double, double>> partes = caixas(1);
  ASSERT_EQ(partes.size(), 2u) << "the receipt's instructions and the form's";
  for (int n = 1; n <= 13; ++n) {
    const std::string aviso = "Aviso" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    std::size_t vista = 0;
    for (const PalavraNoPdf& p : palavras) {
      if (p.pagina != 1 || p.texto != aviso || vista >= partes.size()) continue;
      EXPECT_LT(p.base, partes[vista].second) << aviso << " of part " << vista << " is past its box";
      ++vista;
    }
    EXPECT_EQ(vista, 2u) << aviso;
  }
  const auto altura = [&](int pagina) {
    for (const PalavraNoPdf& p : palavras)
      if (p.pagina == pagina && p.texto == "Aviso01") return p.base - p.topo;
    return 0.0;
  };
  EXPECT_GT(altura(2), altura(1) + 0.5) << "the second slip's two lines at the box's own size";

  Ini("demais.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=demais.pdf\r\n" + com_mensagem(Titulo("Titulo1", "12"), 30));
  const std::string demais = Executar("COB.pdf(demais.ini)").Answer;
  EXPECT_EQ(demais.rfind("[Erro]\r\nMensagem=Instru\xE7\xF5" "es demais para o boleto DOC12: 30 linhas impressas, e cabem ", 0), 0u)
      << demais;
  EXPECT_NE(demais.find(" na caixa de instru\xE7\xF5" "es."), std::string::npos) << demais;
  EXPECT_FALSE(fs::exists(monitor / "demais.pdf"));
}

// An answer the caller has not taken yet stays ahead of the next COB answer, each written once.
TEST_F(CobPrograma, UntakenAnswerStaysAheadOfTheNext) {
  Iniciar();
  Ini("sembanco.ini", Titulo("Titulo1", "12"));
  monitor.Send("COB.naoexiste");
  EsperarRespostaEscrita(monitor);
  monitor.Send("COB.pdf(sembanco.ini)");
  EsperarFimDoComando(monitor);
  EXPECT_EQ(monitor.TakeAnswer(), "ERRO: Comando inv\xE1lido (COB.naoexiste)\r\n[Erro]\r\nMensagem=Banco n\xE3o definido ou "
                                 "n\xE3o implementado!\r\n");
  EXPECT_EQ(monitor.StrayAnswers(), "");
}

// Names from the command and the INI stay inside the program folder.
TEST_F(CobPrograma, NamesOutsideTheProgramFolderAreRefused) {
  Iniciar();
  TempDir fora;
  Ini("fora.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=" + (fora / "x.pdf").string() + "\r\n" +
                      Titulo("Titulo1", "12"));
  Ini("volta.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=../x.pdf\r\n" + Titulo("Titulo1", "12"));
  Ini("remessafora.ini", kCedente + "[Banco]\r\nNumero=1\r\nDirRemessa=" + fora.path().string() + "\r\n" +
                             Titulo("Titulo1", "12"));
  WriteFileBytes(fora / "lido.ini", kCedente + kBanco + Titulo("Titulo1", "12"));
  struct {
    const char* comando;
    std::string nome;
  } casos[] = {
      {"COB.boleto(fora.ini)", (fora / "x.pdf").string()},
      {"COB.boleto(volta.ini)", "../x.pdf"},
      {"COB.remessa(remessafora.ini)", fora.path().string()},
      {"COB.pdf(../lido.ini)", "../lido.ini"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando).Answer, "[Erro]\r\nMensagem=Caminho fora da pasta do programa: " + c.nome + "\r\n")
        << c.comando;
  }
  EXPECT_TRUE(fs::is_empty(fora.path()) || !fs::exists(fora / "x.pdf"));
  EXPECT_EQ(Executar("COB.naoexiste(fora.ini)").Answer, "ERRO: Comando inv\xE1lido (COB.naoexiste(fora.ini))\r\n");
}

// The free e-mail: one message to every recipient of the list, the copies only in the envelope,
// the HTML body from the file; a refused recipient and a missing body file are the shell's errors.
TEST_F(CobPrograma, FreeEmailToEveryRecipient) {
  orvo::testing::SmtpServerOptions opcoes;
  opcoes.starttls = true;
  opcoes.user = "loja@orvo.test";
  opcoes.password = "s3nh@-da-loja";
  opcoes.refuse_rcpt = {{"recusado@orvo.test", "550 5.1.1 <recusado@orvo.test>: Recipient address rejected"}};
  orvo::testing::SmtpTestServer smtp(opcoes);
  UsarServidorDeEmail(monitor, smtp.port(), "loja@orvo.test", "s3nh@-da-loja");
  monitor.Set("Email", "Copia1", "c1@orvo.test");
  monitor.Set("Email", "Copia2", "c2@orvo.test");
  Iniciar();
  Ini("corpo.html", "<p>Segue o boleto de [EmitNome]</p>\r\n");
  // The document the NF-e component holds fills the placeholders: NFeToTxt loads it (and answers
  // that it writes no text).
  EXPECT_EQ(Executar("NFE.NFeToTxt(" + Aspas(AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml")) + ")").Answer.rfind("ERRO: Nenhum arquivo TXT", 0), 0u);
  const std::string r =
      Executar("COB.emailavulso(\"a@orvo.test;b@orvo.test\",\"Boletos da nota [NumeroNF]\",corpo.html,\"\",\"\")").Answer;
  EXPECT_EQ(r, "\r\n");
  const auto mails = smtp.WaitForMessages(1);
  ASSERT_EQ(mails.size(), 1u);
  const std::string& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"rcpt_tos\": [\"a@orvo.test\", \"b@orvo.test\", \"c1@orvo.test\", \"c2@orvo.test\"]"),
            std::string::npos)
      << env;
  const std::string& data = mails[0].data;
  const std::string cabecalho = data.substr(0, data.find("\r\n\r\n"));
  EXPECT_NE(cabecalho.find("a@orvo.test"), std::string::npos) << cabecalho;
  EXPECT_NE(cabecalho.find("b@orvo.test"), std::string::npos) << cabecalho;
  // (the copies named by no header: the Message-ID, random hex "@orvo.test", may end in "c1")
  std::string enderecos;
  for (size_t i = 0; i < cabecalho.size();) {
    size_t fim = cabecalho.find("\r\n", i);
    if (fim == std::string::npos) fim = cabecalho.size();
    if (cabecalho.compare(i, 11, "Message-ID:") != 0) enderecos += cabecalho.substr(i, fim - i) + "\n";
    i = fim + 2;
  }
  EXPECT_EQ(enderecos.find("c1@orvo.test"), std::string::npos) << cabecalho;
  const size_t html = data.find("text/html");
  ASSERT_NE(html, std::string::npos) << data;
  const size_t inicio = data.find("\r\n\r\n", html) + 4;
  const std::string corpo = orvo::foundation::DecodeBase64(data.substr(inicio, data.find("\r\n--", inicio) - inicio));
  EXPECT_EQ(corpo.find("[EmitNome]"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.rfind("<p>Segue o boleto de ", 0), 0u) << corpo;
  EXPECT_NE(cabecalho.find("Subject: Boletos da nota 000000026"), std::string::npos) << cabecalho;

  const std::string recusa = Executar("COB.emailavulso(\"recusado@orvo.test\",\"x\",corpo.html)").Answer;
  EXPECT_EQ(recusa.rfind("ERRO: SMTP ERROR: MailTo:", 0), 0u) << recusa;
  const std::string semcorpo = Executar("COB.emailavulso(\"a@orvo.test\",\"x\",naoexiste.html)").Answer;
  EXPECT_EQ(semcorpo.rfind("ERRO: ", 0), 0u) << semcorpo;
  EXPECT_EQ(smtp.Messages().size(), 1u);
}

// The slip PDF reaches the disk before the answer that reports it is put in place: made new, it
// is flushed with the answer; made again over the last one, its new content is flushed before
// it takes the old one's name. (A power cut after the answer never leaves an empty PDF.)
TEST_F(CobPrograma, TheSlipPdfReachesTheDiskBeforeItsAnswer) {
  Iniciar();
  Ini("um.ini", kCedente + kBanco + "[PDF]\r\nNomeArquivo=um.pdf\r\n" + Titulo("Titulo1", "12"));
  const std::string pdf = (monitor / "um.pdf").string();
  const std::string resposta = monitor.Folder().string() + "/SAINFE.TXT";
  for (const bool substitui : {false, true}) {
    SCOPED_TRACE(substitui ? "over the last PDF" : "a new PDF");
    FlushesDoPrograma flushes(monitor.Pid());
    ASSERT_TRUE(flushes.Ativo()) << "strace (packages.txt) could not attach: " << flushes.Erros();
    const std::string r = Executar("COB.pdf(um.ini)").Answer;
    flushes.Parar();
    ASSERT_EQ(r.rfind("[Titulo1]\r\n", 0), 0u) << r;
    ASSERT_TRUE(fs::exists(pdf));
    const std::vector<std::string>& ordem = flushes.Ordem();
    std::string passos;
    for (const std::string& o : ordem) passos += "\n  " + o;
    const auto onde = [&](auto condicao) {
      return static_cast<size_t>(std::find_if(ordem.begin(), ordem.end(), condicao) - ordem.begin());
    };
    const size_t posta =
        onde([&](const std::string& o) { return o.starts_with("rename ") && o.ends_with(" " + resposta); });
    const size_t descarregado = onde([&](const std::string& o) { return o.starts_with("fim " + pdf); });
    ASSERT_LT(posta, ordem.size()) << passos;
    ASSERT_LT(descarregado, posta) << passos;
    if (substitui) {
      // Flushed under its temporary name, then renamed over the old one.
      const size_t renomeado = onde([&](const std::string& o) { return o.starts_with("rename " + pdf + ".tmp"); });
      EXPECT_TRUE(ordem[descarregado].starts_with("fim " + pdf + ".tmp")) << passos;
      EXPECT_LT(descarregado, renomeado) << passos;
      EXPECT_LT(renomeado, posta) << passos;
    }
    // The PDF's name, in the answer's folder, reaches the disk with the answer's: the folder is
    // flushed once, after the answer took its name (and the PDF its name before it).
    const std::string pasta = fs::canonical(monitor.Folder()).string();
    std::vector<size_t> da_pasta;
    for (size_t i = 0; i < ordem.size(); ++i)
      if (ordem[i] == "inicio " + pasta || ordem[i] == "inicio " + pasta + "/") da_pasta.push_back(i);
    ASSERT_EQ(da_pasta.size(), 1u) << passos;
    EXPECT_GT(da_pasta[0], posta) << passos;
  }
}

// A remittance is made under a temporary name and takes its name only once its content is on the
// disk, flushed with the answer; its name reaches the disk (its folder flushed) before the answer
// that reports it is put in place. (A power cut never leaves a half-written file under a
// remittance's name, nor an answer whose remittance is not there.)
TEST_F(CobPrograma, TheRemittanceIsNamedOnTheDiskBeforeItsAnswer) {
  Iniciar();
  Ini("remessa.ini", kCedente + kBanco + Titulo("Titulo1", "12") + Titulo("Titulo2", "13"));
  const std::string resposta = monitor.Folder().string() + "/SAINFE.TXT";
  FlushesDoPrograma flushes(monitor.Pid());
  ASSERT_TRUE(flushes.Ativo()) << "strace (packages.txt) could not attach: " << flushes.Erros();
  const std::string r = Executar("COB.remessa(remessa.ini)").Answer;
  flushes.Parar();
  ASSERT_EQ(r.rfind("[Titulo1]\r\n", 0), 0u) << r;
  std::vector<fs::path> arquivos;
  for (const auto& e : fs::directory_iterator(monitor / "remessas")) arquivos.push_back(e.path());
  ASSERT_EQ(arquivos.size(), 1u) << "the remittance alone, no temporary file";
  const std::string remessa = fs::canonical(arquivos[0]).string(), pasta = fs::canonical(monitor / "remessas").string();
  const std::vector<std::string>& ordem = flushes.Ordem();
  std::string passos;
  for (const std::string& o : ordem) passos += "\n  " + o;
  const auto onde = [&](auto condicao) {
    return static_cast<size_t>(std::find_if(ordem.begin(), ordem.end(), condicao) - ordem.begin());
  };
  const std::string nome = "/" + arquivos[0].filename().string();
  const size_t nomeada = onde([&](const std::string& o) { return o.starts_with("link ") && o.ends_with(nome); });
  ASSERT_LT(nomeada, ordem.size()) << passos;
  // ("link <temporary> <name>", neither with a blank)
  const std::string temporario = ordem[nomeada].substr(5, ordem[nomeada].find(' ', 5) - 5);
  EXPECT_NE(temporario.find("/.remessa-em-escrita-"), std::string::npos) << passos;
  const size_t descarregada = onde([&](const std::string& o) { return o == "fim " + fs::weakly_canonical(temporario).string(); });
  const size_t pasta_descarregada = onde([&](const std::string& o) { return o == "fim " + pasta || o == "fim " + pasta + "/"; });
  const size_t posta = onde([&](const std::string& o) { return o.starts_with("rename ") && o.ends_with(" " + resposta); });
  ASSERT_LT(posta, ordem.size()) << passos;
  EXPECT_LT(descarregada, nomeada) << passos;
  EXPECT_LT(nomeada, pasta_descarregada) << passos;
  EXPECT_LT(pasta_descarregada, posta) << passos;
  EXPECT_EQ(ReadFileBytes(remessa).substr(0, 9), "01REMESSA");
}

// What the monitor keeps from one slip for the next (the fonts' subsets among them) never shows
// in the next: each slip's PDF in a run of different slips is the file a fresh monitor makes of
// it alone. The payers' names differ in letters and accents, so the fonts show other glyphs.
TEST_F(CobPrograma, ASlipAfterAnotherIsThePdfItIsAlone) {
  const auto ini = [](const std::string& pdf, const std::string& sacado) {
    std::string titulo = Titulo("Titulo1", "12") + "DataProcessamento=01/02/2025\r\n";
    titulo.replace(titulo.find("Cliente Ltda"), 12, sacado);
    return kCedente + kBanco + "[PDF]\r\nNomeArquivo=" + pdf + "\r\n" + titulo;
  };
  const std::string a = ini("a.pdf", "Cliente Ltda"), b = ini("b.pdf", "Jo\xE3o Qu\xE9zia & Filhos");
  MonitorProgram sozinho;
  ASSERT_TRUE(sozinho.Start()) << sozinho.Output();
  WriteFileBytes(sozinho / "b.ini", b);
  ASSERT_EQ(sozinho.Command("COB.pdf(b.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
  const std::string so_b = ReadFileBytes(sozinho / "b.pdf");
  Iniciar();
  Ini("a.ini", a);
  Ini("b.ini", b);
  ASSERT_EQ(Executar("COB.pdf(a.ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
  const std::string so_a = ReadFileBytes(monitor / "a.pdf");
  ASSERT_NE(so_a, so_b);
  for (const std::string nome : {"b", "a", "b", "a"}) {
    SCOPED_TRACE(nome + ".ini after the others");
    ASSERT_EQ(Executar("COB.pdf(" + nome + ".ini)").Answer.rfind("[Titulo1]\r\n", 0), 0u);
    EXPECT_TRUE(ReadFileBytes(monitor / (nome + ".pdf")) == (nome == "a" ? so_a : so_b));
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
