// monitor/cob/leitor_ini_cob_test.cpp — the values of the COB handler's bank-slip INI as they reach
// the slip component: instructions, message lines, the payer's kind, the remittance layout, the
// title sections and the values kept between reads; and names kept inside the program folder.
#include "monitor/cob/leitor_ini_cob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boleto/reports/boleto_relatorio.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using namespace orvo::boleto;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// Beneficiary, Banco do Brasil with the [Banco] keys given, account.
std::string BB(const std::string& banco = "") {
  return "[Cedente]\nNome=Empresa x\nCNPJCPF=11222333000181\nConvenio=123456\n[Banco]\nNumero=1\n" + banco +
         "[Conta]\nConta=56789\nDigitoConta=0\nAgencia=1234\nDigitoAgencia=5\n";
}
const std::string kBB = BB();
const std::string kNaoNumero = "n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero";
const std::string kForaDaTabela = "n\xC3\xA3o \xC3\xA9 um c\xC3\xB3" "digo da tabela";
// The INI with a line put at the start of a section.
std::string Com(std::string ini, const std::string& secao, const std::string& linha) {
  return ini.insert(ini.find(secao + "\n") + secao.size() + 1, linha + "\n");
}
const std::string kTitulo = "NumeroDocumento=1\nCarteira=17\nNossoNumero=12\nValorDocumento=10,00\nSacadoNome=Cliente\n";

class LeitorIniCob : public ::testing::Test {
 protected:
  LeitorIniCob() { RegistrarBancos(); }
  std::string Ler(const std::string& texto) {
    WriteFileBytes(pasta / "b.ini", texto);
    return LerIniBoleto(destino, "b.ini");
  }
  TempDir pasta;
  TOrvoBoleto boleto;
  TOrvoBoletoFCFortes impresso{&boleto};
  TDestinoIniBoleto destino{boleto, impresso, pasta.path().string()};
};

TEST_F(LeitorIniCob, ValuesReachTheComponent) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(TOrvoBoleto&)> conferir;
  };
  auto titulo = [](TOrvoBoleto& b) -> TOrvoTitulo& { return *b.ListadeBoletos().GetObject(0); };
  const Caso casos[] = {
      {"instruction padded", kBB + "[Titulo1]\n" + kTitulo + "Instrucao1=9\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).Instrucao1, " 9"); }},
      {"instruction cut", kBB + "[Titulo1]\n" + kTitulo + "Instrucao1=123\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).Instrucao1, "12"); }},
      {"message lines", kBB + "[Titulo1]\n" + kTitulo + "Mensagem=Linha 1|Linha 2\n",
       [&](TOrvoBoleto& b) {
         ASSERT_EQ(titulo(b).Mensagem().Count(), 2);
         EXPECT_EQ(titulo(b).Mensagem()[0], "Linha 1");
         EXPECT_EQ(titulo(b).Mensagem()[1], "Linha 2");
       }},
      {"payer company without the key", kBB + "[Titulo1]\n" + kTitulo,
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).Sacado().Pessoa, pJuridica); }},
      {"payer company with 2", kBB + "[Titulo1]\n" + kTitulo + "SacadoPessoa=2\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).Sacado().Pessoa, pJuridica); }},
      {"payer person with 1", kBB + "[Titulo1]\n" + kTitulo + "SacadoPessoa=1\nSacadoCNPJCPF=123.456.789-09\n",
       [&](TOrvoBoleto& b) {
         EXPECT_EQ(titulo(b).Sacado().Pessoa, pFisica);
         EXPECT_EQ(titulo(b).Sacado().CNPJCPF, "12345678909");
       }},
      {"decimal comma and dates", kBB + "[Titulo1]\n" + kTitulo + "Vencimento=05/03/2025\nValorDesconto=1,25\n",
       [&](TOrvoBoleto& b) {
         EXPECT_EQ(titulo(b).ValorDocumento().ToDouble(), 10.0);
         EXPECT_EQ(titulo(b).ValorDesconto.ToDouble(), 1.25);
         EXPECT_EQ(titulo(b).Vencimento(), rtl::EncodeDate(2025, 3, 5));
       }},
      // Thousands marks of either kind before a decimal separator of the other, or two or more
      // of one kind with no decimals; one separator alone is the decimal one.
      {"amounts as people write them", kBB + "[Titulo1]\n" + kTitulo + "ValorAbatimento=1.234.567\nValorDesconto=1.234,56\n"
       "ValorIOF=1,234.56\nValorOutrasDespesas=2.5\n[Titulo2]\n" + kTitulo + "ValorAbatimento=1,234,567.89\n"
       "ValorDesconto=,5\n",
       [&](TOrvoBoleto& b) {
         EXPECT_EQ(titulo(b).ValorAbatimento.ToDouble(), 1234567.0);
         EXPECT_EQ(titulo(b).ValorDesconto.ToDouble(), 1234.56);
         EXPECT_EQ(titulo(b).ValorIOF.ToDouble(), 1234.56);
         EXPECT_EQ(titulo(b).ValorOutrasDespesas.ToDouble(), 2.5);
         EXPECT_EQ(b.ListadeBoletos().GetObject(1)->ValorAbatimento.ToDouble(), 1234567.89);
         EXPECT_EQ(b.ListadeBoletos().GetObject(1)->ValorDesconto.ToDouble(), 0.5);
       }},
      {"CNAB 0 gives 240", BB("CNAB=0\n"), [](TOrvoBoleto& b) { EXPECT_EQ(b.LayoutRemessa, c240); }},
      {"CNAB 1 gives 400", BB("CNAB=1\n"), [](TOrvoBoleto& b) { EXPECT_EQ(b.LayoutRemessa, c400); }},
      {"no CNAB keeps 400", kBB, [](TOrvoBoleto& b) { EXPECT_EQ(b.LayoutRemessa, c400); }},
      {"no instruction stays empty", kBB + "[Titulo1]\n" + kTitulo + "Instrucao1=\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).Instrucao1, ""); }},
      {"no interest kind is none", kBB + "[Titulo1]\n" + kTitulo,
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).CodigoMoraJuros, cjIsento); }},
      {"interest per day", kBB + "[Titulo1]\n" + kTitulo + "CodigoMoraJuros=0\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).CodigoMoraJuros, cjValorDia); }},
      {"fine kind fixed by default, percentage with 1", kBB + "[Titulo1]\n" + kTitulo + "CodigoMulta=1\n",
       [&](TOrvoBoleto& b) { EXPECT_EQ(titulo(b).CodigoMulta, cmPercentual); }},
      {"fixed fine with 1", kBB + "[Titulo1]\n" + kTitulo + "MultaValorFixo=1\n",
       [&](TOrvoBoleto& b) { EXPECT_TRUE(titulo(b).MultaValorFixo); }},
      {"no fixed fine with 0 or blank", kBB + "[Titulo1]\n" + kTitulo + "MultaValorFixo=0\n[Titulo2]\n" + kTitulo +
       "MultaValorFixo= \n",
       [&](TOrvoBoleto& b) {
         EXPECT_FALSE(titulo(b).MultaValorFixo);
         EXPECT_FALSE(b.ListadeBoletos().GetObject(1)->MultaValorFixo);
       }},
      {"software house section", kBB + "[SofwareHouse]\nX=1\n", [&](TOrvoBoleto&) {
         EXPECT_EQ(impresso.SoftwareHouse, "Nome SoftwareHouse");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    boleto.LayoutRemessa = c400;
    const std::string r = Ler(c.ini);
    EXPECT_EQ(r.find("[Erro]"), std::string::npos) << r;
    c.conferir(boleto);
  }
}

TEST_F(LeitorIniCob, TitleSections) {
  struct Caso {
    const char* nome;
    std::string titulos;
    std::string secoes;  // the section lines of the answer
  } casos[] = {
      {"Titulo alone", "[Titulo]\n" + kTitulo, "[Titulo]"},
      {"Titulo1 and Titulo2", "[Titulo1]\n" + kTitulo + "[Titulo2]\n" + kTitulo, "[Titulo1][Titulo2]"},
      {"FIM ends the list", "[Titulo1]\n" + kTitulo + "[Titulo2]\nNumeroDocumento=FIM\n[Titulo3]\n" + kTitulo,
       "[Titulo1]"},
      // (a section after FIM is no title: what is wrong in it fails nothing)
      {"a broken section after FIM",
       "[Titulo1]\n" + kTitulo + "[Titulo2]\nNumeroDocumento=FIM\n[Titulo3]\nNumeroDocumento=3\nVencimento=31/02/2025\n",
       "[Titulo1]"},
      {"no titles", "", ""},
  };
  for (const auto& c : casos) {
    const std::string r = Ler(kBB + c.titulos);
    std::string secoes;
    for (size_t p = r.find('['); p != std::string::npos; p = r.find('[', p + 1)) secoes += r.substr(p, r.find(']', p) - p + 1);
    EXPECT_EQ(secoes, c.secoes) << c.nome << "\n" << r;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), static_cast<int>(std::count(c.secoes.begin(), c.secoes.end(), '[')))
        << c.nome;
    if (!r.empty()) {
      EXPECT_EQ(r.substr(r.size() - 2), "\r\n") << c.nome;
    }
  }
}

// A title the list would drop without a word is refused: a title's section without its document
// number, or a title's section after a number whose section is missing (a gap). Nothing is read.
TEST_F(LeitorIniCob, ATitleTheListWouldDropIsRefused) {
  const struct {
    const char* nome;
    std::string titulos;
    std::string mensagem;
  } casos[] = {
      {"a gap", "[Titulo1]\n" + kTitulo + "[Titulo3]\n" + kTitulo,
       "[Titulo3]: t\xC3\xADtulo depois do fim da lista (falta a se\xC3\xA7\xC3\xA3o [Titulo2])"},
      {"a gap of two", "[Titulo1]\n" + kTitulo + "[Titulo4]\nNumeroDocumento=4\nValorDocumento=x\n",
       "[Titulo4]: t\xC3\xADtulo depois do fim da lista (falta a se\xC3\xA7\xC3\xA3o [Titulo2])"},
      {"no document number", "[Titulo1]\n" + kTitulo + "[Titulo2]\nValorDocumento=10,00\nSacadoNome=B\n[Titulo3]\n" + kTitulo,
       "[Titulo2] sem NumeroDocumento: o n\xC3\xBAmero do documento do t\xC3\xADtulo \xC3\xA9 obrigat\xC3\xB3rio "
       "(NumeroDocumento=FIM encerra a lista)"},
      {"a far number after a gap", "[Titulo1]\n" + kTitulo + "[Titulo12]\n" + kTitulo,
       "[Titulo12]: t\xC3\xADtulo depois do fim da lista (falta a se\xC3\xA7\xC3\xA3o [Titulo2])"},
      {"a number with a leading zero", "[Titulo1]\n" + kTitulo + "[Titulo02]\n" + kTitulo,
       "[Titulo02]: t\xC3\xADtulo depois do fim da lista (falta a se\xC3\xA7\xC3\xA3o [Titulo2])"},
      {"no first title", "[Titulo2]\n" + kTitulo,
       "[Titulo2]: t\xC3\xADtulo depois do fim da lista (falta a se\xC3\xA7\xC3\xA3o [Titulo1])"},
      {"the first without its number", "[Titulo1]\nValorDocumento=10,00\n[Titulo]\n" + kTitulo,
       "[Titulo1] sem NumeroDocumento: o n\xC3\xBAmero do documento do t\xC3\xADtulo \xC3\xA9 obrigat\xC3\xB3rio "
       "(NumeroDocumento=FIM encerra a lista)"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Ler(kBB + c.titulos), "[Erro]\r\nMensagem=" + c.mensagem) << c.nome;
  }
}

TEST_F(LeitorIniCob, BeneficiaryBankAndAccountKeptBetweenReads) {
  Ler(kBB + "[Titulo1]\n" + kTitulo);
  const std::string r = Ler("[Titulo1]\n" + kTitulo);
  EXPECT_EQ(r.rfind("[Titulo1]\r\nNossoNumero=12345600012-2\r\n", 0), 0u) << r;
  EXPECT_EQ(boleto.Cedente().Nome, "Empresa x");
  EXPECT_EQ(boleto.Cedente().CNPJCPF(), "11.222.333/0001-81");
  EXPECT_EQ(boleto.Banco().Numero(), 1);
  EXPECT_EQ(boleto.Cedente().Agencia(), "1234");
}

// The codes, account and layout of one bank are not another's: after a change of bank a key the
// section lacks takes a fresh component's value; with the same bank it keeps the last one.
TEST_F(LeitorIniCob, CodesAccountAndLayoutOfTheBankBeforeStayWithIt) {
  std::string bb = BB("CNAB=0\n");
  bb.insert(bb.find("[Banco]"), "Modalidade=19\nRespEmis=1\n");
  Ler(bb + "[Titulo1]\n" + kTitulo);
  ASSERT_EQ(boleto.LayoutRemessa, c240);
  Ler("[Cedente]\nNome=Empresa x\n[Banco]\nNumero=1\n[Conta]\nConta=56789\n[Titulo1]\n" + kTitulo);
  EXPECT_EQ(boleto.Cedente().Convenio, "123456") << "same bank";
  EXPECT_EQ(boleto.Cedente().Modalidade, "19");
  EXPECT_EQ(boleto.Cedente().ResponEmissao, tbBancoEmite);
  EXPECT_EQ(boleto.Cedente().Agencia(), "1234");
  EXPECT_EQ(boleto.LayoutRemessa, c240);
  Ler("[Cedente]\nNome=Empresa x\nCodigoCedente=4567890\n[Banco]\nNumero=237\n[Conta]\nConta=56789\n"
      "[Titulo1]\nNumeroDocumento=1\nCarteira=09\nNossoNumero=12\nValorDocumento=10,00\nSacadoNome=Cliente\n");
  EXPECT_EQ(boleto.Cedente().Convenio, "") << "another bank";
  EXPECT_EQ(boleto.Cedente().Modalidade, "");
  EXPECT_EQ(boleto.Cedente().ResponEmissao, tbCliEmite);
  EXPECT_EQ(boleto.Cedente().Agencia(), "");
  EXPECT_EQ(boleto.Cedente().Conta(), "0056789") << "Bradesco's width";
  EXPECT_EQ(boleto.LayoutRemessa, c400);
  EXPECT_EQ(boleto.Cedente().Nome, "Empresa x");
}

TEST_F(LeitorIniCob, FailuresAnswerTheErrorBlockInPlaceOfTitles) {
  struct Caso {
    const char* nome;
    std::string ini;
    std::string mensagem;
  } casos[] = {
      {"no bank", "[Titulo1]\n" + kTitulo, "Banco n\xC3\xA3o definido ou n\xC3\xA3o implementado!"},
      {"bank 0", "[Banco]\nNumero=0\n", "Banco n\xC3\xA3o definido ou n\xC3\xA3o implementado!"},
      {"a number of several layouts without its index", "[Banco]\nNumero=637\n",
       "[Banco] Numero=\"637\": o n\xC3\xBAmero \xC3\xA9 de mais de um leiaute, que a carteira escolhe: informe o Indice"},
      {"the other such number", "[Banco]\nNumero=643\n",
       "[Banco] Numero=\"643\": o n\xC3\xBAmero \xC3\xA9 de mais de um leiaute, que a carteira escolhe: informe o Indice"},
      {"second title refused", kBB + "[Titulo1]\n" + kTitulo + "[Titulo2]\nNumeroDocumento=2\nCarteira=17\nNossoNumero=123456789012\n",
       "Tamanho M\xC3\xA1ximo do Nosso N\xC3\xBAmero \xC3\xA9: 5"},
      {"INI outside the folder", "", "Caminho fora da pasta do programa: ../b.ini"},
      {"no such interest kind", kBB + "[Titulo1]\n" + kTitulo + "CodigoMoraJuros=7\n",
       "[Titulo1] CodigoMoraJuros=\"7\": tipo de juros inexistente (0 a 4)"},
      {"no such fine kind", kBB + "[Titulo1]\n" + kTitulo + "CodigoMulta=3\n",
       "[Titulo1] CodigoMulta=\"3\": tipo de multa inexistente (0 a 2)"},
      {"a yes or no that is no number", kBB + "[Titulo1]\n" + kTitulo + "MultaValorFixo=Sim\n",
       "[Titulo1] MultaValorFixo=\"Sim\": n\xC3\xA3o \xC3\xA9 0 nem 1"},
      {"an amount that is no number",
       kBB + "[Titulo1]\nNumeroDocumento=1\nCarteira=17\nNossoNumero=12\nValorDocumento=15O,00\nSacadoNome=Cliente\n",
       "[Titulo1] ValorDocumento=\"15O,00\": n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero"},
      // Separators that make no amount: a thousands group that is not of three digits, a mark of
      // one kind among those of the other, an exponent, a currency sign.
      {"thousands groups of other sizes", kBB + "[Titulo1]\n" + kTitulo + "ValorDesconto=12,3,4\n",
       "[Titulo1] ValorDesconto=\"12,3,4\": " + kNaoNumero},
      {"a long first group", kBB + "[Titulo1]\n" + kTitulo + "ValorDesconto=1234.567,00\n",
       "[Titulo1] ValorDesconto=\"1234.567,00\": " + kNaoNumero},
      {"two decimal commas after a point", kBB + "[Titulo1]\n" + kTitulo + "ValorIOF=1.234,56,7\n",
       "[Titulo1] ValorIOF=\"1.234,56,7\": " + kNaoNumero},
      {"marks of both kinds in the thousands", kBB + "[Titulo1]\n" + kTitulo + "ValorAbatimento=1,234.567.890\n",
       "[Titulo1] ValorAbatimento=\"1,234.567.890\": " + kNaoNumero},
      {"an exponent", kBB + "[Titulo1]\n" + kTitulo + "PercentualMulta=1e1\n",
       "[Titulo1] PercentualMulta=\"1e1\": " + kNaoNumero},
      {"a currency sign", kBB + "[Titulo1]\n" + kTitulo + "ValorMoraJuros=R$ 1,00\n",
       "[Titulo1] ValorMoraJuros=\"R$ 1,00\": " + kNaoNumero},
      {"a count that is no integer", kBB + "[Titulo1]\n" + kTitulo + "TotalParcelas=2a\n",
       "[Titulo1] TotalParcelas=\"2a\": n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero inteiro"},
      // A number out of its key's table, or a count below zero, is no code or count at all: it
      // would print another layout, register another kind of title, or go as the default.
      {"a print layout out of the table", Com(kBB, "[Cedente]", "LayoutBol=99") + "[Titulo1]\n" + kTitulo,
       "[Cedente] LayoutBol=\"99\": " + kForaDaTabela},
      {"a beneficiary's kind out of the table", Com(kBB, "[Cedente]", "TipoPessoa=5") + "[Titulo1]\n" + kTitulo,
       "[Cedente] TipoPessoa=\"5\": " + kForaDaTabela},
      {"an issuer out of the table", Com(kBB, "[Cedente]", "RespEmis=9") + "[Titulo1]\n" + kTitulo,
       "[Cedente] RespEmis=\"9\": " + kForaDaTabela},
      {"a portfolio kind out of the table", Com(kBB, "[Cedente]", "CaracTitulo=-1") + "[Titulo1]\n" + kTitulo,
       "[Cedente] CaracTitulo=\"-1\": " + kForaDaTabela},
      {"a wallet kind out of the table", Com(kBB, "[Cedente]", "TipoCarteira=3") + "[Titulo1]\n" + kTitulo,
       "[Cedente] TipoCarteira=\"3\": " + kForaDaTabela},
      {"a CNAB that is neither 240 nor 400", BB("CNAB=2\n") + "[Titulo1]\n" + kTitulo,
       "[Banco] CNAB=\"2\": " + kForaDaTabela},
      {"a remittance number below zero", BB("NumeroRemessa=-1\n") + "[Titulo1]\n" + kTitulo,
       "[Banco] NumeroRemessa=\"-1\": valor negativo"},
      {"an acceptance out of the table", kBB + "[Titulo1]\n" + kTitulo + "Aceite=7\n",
       "[Titulo1] Aceite=\"7\": " + kForaDaTabela},
      {"a print kind out of the table", kBB + "[Titulo1]\n" + kTitulo + "TipoImpressao=2\n",
       "[Titulo1] TipoImpressao=\"2\": " + kForaDaTabela},
      {"a discount kind out of the table", kBB + "[Titulo1]\n" + kTitulo + "TipoDesconto2=8\n",
       "[Titulo1] TipoDesconto2=\"8\": " + kForaDaTabela},
      {"a kind of protest days out of the table", kBB + "[Titulo1]\n" + kTitulo + "TipoDiasProtesto=2\n",
       "[Titulo1] TipoDiasProtesto=\"2\": " + kForaDaTabela},
      {"an occurrence out of the table", kBB + "[Titulo1]\n" + kTitulo + "OcorrenciaOriginal.TipoOcorrencia=346\n",
       "[Titulo1] OcorrenciaOriginal.TipoOcorrencia=\"346\": " + kForaDaTabela},
      {"a payer's kind out of the table", kBB + "[Titulo1]\n" + kTitulo + "SacadoPessoa=9\n",
       "[Titulo1] SacadoPessoa=\"9\": " + kForaDaTabela},
      {"protest days below zero", kBB + "[Titulo1]\n" + kTitulo + "DiasDeProtesto=-5\n",
       "[Titulo1] DiasDeProtesto=\"-5\": valor negativo"},
      {"an instalment below zero", kBB + "[Titulo1]\n" + kTitulo + "Parcela=-3\n",
       "[Titulo1] Parcela=\"-3\": valor negativo"},
      {"a yes or no in hexadecimal", kBB + "[Titulo1]\n" + kTitulo + "MultaValorFixo=0x1\n",
       "[Titulo1] MultaValorFixo=\"0x1\": n\xC3\xA3o \xC3\xA9 0 nem 1"},
      // A file cut inside its last title: the title is refused, never sent short.
      {"cut inside the last title", kBB + "[Titulo1]\n" + kTitulo + "[Titulo2]\nNumeroDocumento=2\nCarteira=17\nNossoNum",
       "b.ini, linha 21: \"NossoNum\" em [Titulo2] n\xC3\xA3o \xC3\xA9 chave=valor"},
      {"cut after the last title's number", kBB + "[Titulo1]\n" + kTitulo + "[Titulo2]\nNumeroDocumento=2\nCarteira=17\n",
       "[Titulo2] ValorDocumento=\"\": o valor do documento \xC3\xA9 obrigat\xC3\xB3rio (0 para um boleto sem valor)"},
  };
  for (const auto& c : casos) {
    std::string r;
    if (std::string(c.nome) == "INI outside the folder")
      r = LerIniBoleto(destino, "../b.ini");
    else
      r = Ler(c.ini);
    EXPECT_EQ(r, "[Erro]\r\nMensagem=" + c.mensagem) << c.nome;
  }
}

// A file cut or broken inside a section's name, or a title's line that is no key, is refused naming
// the file and the line before anything of it is read: such a title would otherwise drop out of
// the answer, the remittance and the PDF, its keys taken as the title's before.
TEST_F(LeitorIniCob, LinesNoRuleReadsRefuseTheFile) {
  const std::string secao = "\" n\xC3\xA3o \xC3\xA9 um nome de se\xC3\xA7\xC3\xA3o (falta o \"]\" no fim)";
  const std::string t1 = kBB + "[Titulo1]\n" + kTitulo;  // 17 lines
  const struct {
    const char* nome;
    std::string ini;
    std::string mensagem;  // empty: read, titles in `secoes`
    std::string secoes = "";
  } casos[] = {
      {"cut at the next title's name", t1 + "[Titulo2", "b.ini, linha 18: \"[Titulo2" + secao},
      {"the next title's name cut, its keys after it", t1 + "[Titulo2\n" + kTitulo, "b.ini, linha 18: \"[Titulo2" + secao},
      {"a name cut and joined to the next key", t1 + "[Titulo2NumeroDocumento=2\n" + kTitulo,
       "b.ini, linha 18: \"[Titulo2NumeroDocumento=2" + secao},
      {"text after the bracket", t1 + "[Titulo2] segundo\n" + kTitulo, "b.ini, linha 18: \"[Titulo2] segundo" + secao},
      {"the account's name cut", "[Cedente]\nNome=Outra\n[Banco]\nNumero=1\n[Conta\nConta=1\n[Titulo1]\n" + kTitulo,
       "b.ini, linha 5: \"[Conta" + secao},
      {"lines ended by CR LF", "[Cedente]\r\nNome=Outra\r\n\r\n[Banco\r\n", "b.ini, linha 4: \"[Banco" + secao},
      {"a title's line without =", t1 + "Vencimento 10/01/2030\n",
       "b.ini, linha 18: \"Vencimento 10/01/2030\" em [Titulo1] n\xC3\xA3o \xC3\xA9 chave=valor"},
      {"in a title named in another case", kBB + "[TITULO]\n" + kTitulo + "SacadoNome\n",
       "b.ini, linha 18: \"SacadoNome\" em [TITULO] n\xC3\xA3o \xC3\xA9 chave=valor"},
      {"well formed, with comments and blank lines", kBB + "; titulos\n\n[Titulo1]\n" + kTitulo + "\n[Titulo2]\n" + kTitulo, "",
       "[Titulo1][Titulo2]"},
      {"a line without = outside the titles", kBB + "linha solta\n[Titulo1]\n" + kTitulo,
       "b.ini, linha 12: \"linha solta\" em [Conta] n\xC3\xA3o \xC3\xA9 chave=valor"},
  };
  for (const auto& c : casos) {
    boleto.Cedente().Nome = "Antes";
    const std::string r = Ler(c.ini);
    if (!c.mensagem.empty()) {
      EXPECT_EQ(r, "[Erro]\r\nMensagem=" + c.mensagem) << c.nome;
      EXPECT_EQ(boleto.Cedente().Nome, "Antes") << c.nome << ": nothing of the file read";
      continue;
    }
    std::string secoes;
    for (size_t p = r.find('['); p != std::string::npos; p = r.find('[', p + 1)) secoes += r.substr(p, r.find(']', p) - p + 1);
    EXPECT_EQ(secoes, c.secoes) << c.nome << "\n" << r;
  }
  // A line too long to show whole is cut at a character's end.
  const std::string longa = "[" + std::string(78, 'a') + "\xC3\xA7" + std::string(30, 'b');
  EXPECT_EQ(Ler(t1 + longa + "\n"), "[Erro]\r\nMensagem=b.ini, linha 18: \"[" + std::string(78, 'a') + "..." + secao);
}

// A file refused before its titles are read leaves none of the titles the command before read:
// the PDF or remittance step of a later caller must never take them for this file's.
TEST_F(LeitorIniCob, ARefusedFileLeavesNoTitleOfTheReadBefore) {
  const std::string dois = kBB + "[Titulo1]\n" + kTitulo + "[Titulo2]\n" + kTitulo;
  const struct {
    const char* nome;
    std::string arquivo, ini;
  } casos[] = {
      {"a title's section name cut", "b.ini", kBB + "[Titulo1]\n" + kTitulo + "[Titulo2"},
      {"a title's line that is no key", "b.ini", kBB + "[Titulo1]\n" + kTitulo + "NossoNum\n"},
      {"a name outside the folder", "../b.ini", dois},
      {"a section name cut before the titles", "b.ini", "[Banco\nNumero=1\n[Titulo1]\n" + kTitulo},
  };
  for (const auto& c : casos) {
    ASSERT_EQ(Ler(dois).find("[Erro]"), std::string::npos) << c.nome;
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2) << c.nome;
    WriteFileBytes(pasta / "b.ini", c.ini);
    const std::string r = LerIniBoleto(destino, c.arquivo);
    EXPECT_EQ(r.rfind("[Erro]\r\nMensagem=", 0), 0u) << c.nome << ": " << r;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.nome;
  }
}

// A date is a day of the calendar written dd/mm/yyyy: every other text is refused naming its key,
// never read as another day nor as today.
TEST_F(LeitorIniCob, DatesAreDaysOfTheCalendar) {
  const struct {
    const char* texto;
    int ano, mes, dia;  // 0: refused
  } casos[] = {
      {"05/03/2025", 2025, 3, 5}, {"29/02/2024", 2024, 2, 29}, {"31/12/2030", 2030, 12, 31},
      {"05-03-2025", 2025, 3, 5},  // other separators read as slashes
      {"29/02/2025", 0, 0, 0},     {"31/04/2025", 0, 0, 0},    {"00/03/2025", 0, 0, 0},
      {"05/13/2025", 0, 0, 0},     {"05/00/2025", 0, 0, 0},    {"O5/03/2025", 0, 0, 0},
      {"05/03/2O25", 0, 0, 0},     {"amanh\xC3\xA3", 0, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::string r = Ler(kBB + "[Titulo1]\n" + kTitulo + "DataDocumento=01/01/1990\nVencimento=" + c.texto + "\n");
    if (c.ano == 0) {
      EXPECT_EQ(r, "[Erro]\r\nMensagem=[Titulo1] Vencimento=\"" + std::string(c.texto) +
                       "\": n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida");
    } else {
      ASSERT_EQ(r.find("[Erro]"), std::string::npos) << r;
      EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->Vencimento(), rtl::EncodeDate(c.ano, c.mes, c.dia));
    }
  }
}

// A file of many titles, read many at once, gives each title what a file of that title alone
// gives it: its answer and its remittance record, the sections written in any order, a section or
// a key repeated (the first one read), and the first failure in the titles' order, naming its
// title and key, with no title after it left in the list.
class LeitorIniCobMuitosTitulos : public LeitorIniCob {
 protected:
  static constexpr int kTitulos = 1500;
  // Title `i`'s keys, each title's values its own.
  static std::string Chaves(int i) {
    const std::string n = std::to_string(i);
    return "NumeroDocumento=D" + n + "\nSeuNumero=S" + n + "\nCarteira=17\nNossoNumero=" + n +
           "\nVencimento=" + std::to_string(1 + i % 28) + "/0" + std::to_string(1 + i % 9) +
           "/2030\nDataDocumento=01/01/2025\nValorDocumento=" + std::to_string(10 + i) + "," +
           std::to_string(10 + i % 90) + "\nSacadoNome=Cliente " + n + "\nSacadoCNPJCPF=11.444.777/0001-61\n" +
           "SacadoCidade=" + (i % 3 == 0 ? "Bras\xC3\xADlia" : "Recife") + "\nSacadoLogradouro=Rua " + n +
           "\nMensagem=Linha " + n + "|fim\nPercentualMulta=" + std::to_string(i % 4) + "\n";
  }
  // The sections of titles 1..kTitulos, last first, with `mudar(i, keys)` applied to each.
  static std::string Ini(const std::function<void(int, std::string&)>& mudar = nullptr) {
    std::string ini = kBB;
    for (int i = kTitulos; i >= 1; --i) {
      std::string chaves = Chaves(i);
      if (mudar) mudar(i, chaves);
      ini += "[Titulo" + std::to_string(i) + "]\n" + chaves;
    }
    return ini;
  }
  // The remittance's records of the list, the sequence number (columns 395-400) left out.
  std::vector<std::string> Registros() {
    std::string bytes;
    boleto.GerarRemessaStream(1, bytes);
    std::vector<std::string> linhas;
    for (size_t p = 0, fim; (fim = bytes.find("\r\n", p)) != std::string::npos; p = fim + 2)
      linhas.push_back(bytes.substr(p, std::min<size_t>(fim - p, 394)));
    return linhas;
  }
};

TEST_F(LeitorIniCobMuitosTitulos, EachTitleAsReadAlone) {
  // A section repeated after its first one and a key repeated inside one: the first is read.
  std::string ini = Ini([](int i, std::string& chaves) {
    if (i == 700) chaves = "ValorDocumento=1,23\n" + chaves;
  });
  ini += "[Titulo9]\n" + Chaves(9999);
  const std::string resposta = Ler(ini);
  ASSERT_EQ(resposta.find("[Erro]"), std::string::npos) << resposta.substr(0, 300);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), kTitulos);
  const std::vector<std::string> registros = Registros();
  std::string esperada;
  std::vector<std::string> esperados;
  for (int i = 1; i <= kTitulos; ++i) {
    std::string chaves = Chaves(i);
    if (i == 700) chaves = "ValorDocumento=1,23\n" + chaves;
    std::string so = Ler(kBB + "[Titulo1]\n" + chaves);
    ASSERT_EQ(so.rfind("[Titulo1]\r\n", 0), 0u) << so;
    esperada += "[Titulo" + std::to_string(i) + "]" + so.substr(9);
    std::vector<std::string> dele = Registros();
    ASSERT_GE(dele.size(), 3u);
    if (i == 1) esperados.push_back(dele.front());
    esperados.insert(esperados.end(), dele.begin() + 1, dele.end() - 1);
    if (i == kTitulos) esperados.push_back(dele.back());
  }
  EXPECT_EQ(resposta, esperada);
  ASSERT_EQ(registros.size(), esperados.size());
  for (size_t i = 0; i < registros.size(); ++i) ASSERT_EQ(registros[i], esperados[i]) << "record " << i + 1;
}

TEST_F(LeitorIniCobMuitosTitulos, TheFirstFailureInTheTitlesOrder) {
  const std::string tamanho = "Tamanho M\xC3\xA1ximo do Nosso N\xC3\xBAmero \xC3\xA9: 5";
  const struct {
    const char* nome;
    std::function<void(int, std::string&)> mudar;
    std::string mensagem;
    int lidos;  // the titles in the list after it: those before the failing one and itself
  } casos[] = {
      {"a late title's CNPJ", [](int i, std::string& c) {
         if (i == 1400) c += "SacadoCNPJCPF=1\n";
         if (i == 1499) c = "ValorDocumento=x\n" + c;
       }, "", 0},
      {"an earlier title fails after a later one", [](int i, std::string& c) {
         if (i == 1499) c = "ValorDocumento=x\n" + c;
         if (i == 1200) c = "Vencimento=32/01/2030\n" + c;
       }, "[Titulo1200] Vencimento=\"32/01/2030\": n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", 1200},
      {"the nosso número's check before a key read after it", [](int i, std::string& c) {
         if (i == 900) c = "NossoNumero=123456\nSacadoNome=\n" + c;
       }, tamanho, 900},
      {"a key read before the nosso número before its check", [](int i, std::string& c) {
         if (i == 900) c = "NossoNumero=123456\nDataDocumento=31/02/2025\n" + c;
       }, "[Titulo900] DataDocumento=\"31/02/2025\": n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida", 900},
      {"a title's answer before a later title's key", [](int i, std::string& c) {
         if (i == 1000) c = "NossoNumero=\n" + c;
         if (i == 1300) c = "ValorDocumento=x\n" + c;
       }, "T\xC3\xADtulo \"D1000\" sem nosso n\xC3\xBAmero: n\xC3\xA3o h\xC3\xA1 c\xC3\xB3" "digo de barras.", 1000},
      {"an earlier title's key before a later title's answer", [](int i, std::string& c) {
         if (i == 1300) c = "NossoNumero=\n" + c;
         if (i == 1000) c = "ValorDocumento=x\n" + c;
       }, "[Titulo1000] ValorDocumento=\"x\": n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero", 1000},
      {"the last title", [](int i, std::string& c) {
         if (i == kTitulos) c = "CodigoMulta=9\n" + c;
       }, "[Titulo1500] CodigoMulta=\"9\": tipo de multa inexistente (0 a 2)", kTitulos},
      {"the first title", [](int i, std::string& c) {
         if (i == 1) c = "SacadoNome= \n" + c;
         if (i == 2) c = "TotalParcelas=x\n" + c;
       }, "[Titulo1] SacadoNome=\"\": o nome do pagador \xC3\xA9 obrigat\xC3\xB3rio", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.mensagem.empty()) {
      // (the CNPJ of title 1400 repeats a key: the first, valid one is read; title 1499 fails)
      EXPECT_EQ(Ler(Ini(c.mudar)), "[Erro]\r\nMensagem=[Titulo1499] ValorDocumento=\"x\": n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero");
      EXPECT_EQ(boleto.ListadeBoletos().Count(), 1499);
      continue;
    }
    EXPECT_EQ(Ler(Ini(c.mudar)), "[Erro]\r\nMensagem=" + c.mensagem);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), c.lidos);
  }
}

TEST(CaminhoNaPasta, NamesStayInsideTheFolder) {
  struct {
    const char* nome;
    const char* esperado;  // nullptr: refused
  } casos[] = {
      {"a.ini", "/p/a.ini"},   {"sub/a.pdf", "/p/sub/a.pdf"}, {"/p/sub/x", "/p/sub/x"}, {"", ""}, {"/p", "/p"},
      {"../a.ini", nullptr},   {"sub/../../a", nullptr},      {"/etc/passwd", nullptr}, {"/pasta/a", nullptr},
      {"sub/../a.ini", nullptr},
  };
  for (const auto& c : casos) {
    if (c.esperado == nullptr)
      EXPECT_ANY_THROW(CaminhoNaPasta("/p", c.nome)) << c.nome;
    else
      EXPECT_EQ(CaminhoNaPasta("/p", c.nome), c.esperado) << c.nome;
  }
  // A bare name joins the folder as a path through it does, in every form a folder comes in.
  for (const char* pasta : {"/p", "/p/", "/p//q/./", "/p/q/..", ".", "./", "", "rel/x", "rel/../y/"})
    for (const char* nome : {"a.ini", "a b.pdf", ".oculto", "...", "a..b"})
      EXPECT_EQ(CaminhoNaPasta(pasta, nome), CaminhoNaPasta(pasta, std::string("./") + nome)) << pasta << " " << nome;
  EXPECT_ANY_THROW(CaminhoNaPasta("/p", ".."));
}

}  // namespace
}  // namespace orvo::monitor
