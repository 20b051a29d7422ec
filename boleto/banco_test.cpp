// boleto/banco_test.cpp — the bank facade: the layout factory, the bank numbers, the payment
// place, the settings that live in the layout object, and every registered bank through one suite.
#include "boleto/banco.h"

#include <gtest/gtest.h>

#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "tests/support/driver_harness.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

TEST(FabricaDeBancos, ChosenKindReportsItsBank) {
  const struct {
    TOrvoTipoCobranca tipo;
    int numero, digito;
    const char* nome;
    int correspondente;
  } casos[] = {
      {cobNenhum, 0, 0, "Não definido", 0},
      {cobBancoSofisaItau, 341, 7, "BANCO SOFISA SA", 637},
      {cobBancoob, 756, 0, "SICOOB", 0},
      {cobBancoSicoob, 756, 0, "SICOOB", 0},
      {cobBancoPineBradesco, 237, 2, "Bradesco", 643},
      {cobBancoAthenaBradesco, 237, 2, "BRADESCO", 0},
      {cobPenseBankAPI, 1, 9, "Pense Bank", 0},
      {cobBancoAsaas, 461, 8, "ASAAS", 0},
  };
  TOrvoBoleto boleto;
  for (const auto& c : casos) {
    boleto.Banco().SetTipoCobranca(c.tipo);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), c.tipo);
    EXPECT_EQ(boleto.Banco().Numero(), c.numero) << NomeTipoCobranca(c.tipo);
    EXPECT_EQ(boleto.Banco().Digito(), c.digito) << NomeTipoCobranca(c.tipo);
    EXPECT_EQ(boleto.Banco().Nome(), c.nome) << NomeTipoCobranca(c.tipo);
    EXPECT_EQ(boleto.Banco().NumeroCorrespondente(), c.correspondente) << NomeTipoCobranca(c.tipo);
  }
}

TEST(FabricaDeBancos, EveryKindHasItsNameInTheRegistry) {
  RegistrarBancos();
  const auto nomes = RegistroBancos().Nomes();
  ASSERT_EQ(nomes.size(), 66u);
  for (int i = 0; i < kQuantidadeTiposCobranca; ++i) {
    const auto tipo = static_cast<TOrvoTipoCobranca>(i);
    EXPECT_TRUE(RegistroBancos().Contem(NomeTipoCobranca(tipo))) << i;
    EXPECT_EQ(TipoCobrancaDoNome(NomeTipoCobranca(tipo)), tipo) << i;
  }
  EXPECT_EQ(NomeTipoCobranca(cobBancoSofisaItau), "cobBancoSofisaItau");
  EXPECT_THROW(TipoCobrancaDoNome("cobbradesco"), foundation::EOrvoConversaoEnumeradoException);
}

TEST(TipoCobrancaPorNumero, SharedNumbersAreToldApartByPortfolio) {
  TOrvoBoleto boleto;
  const struct {
    int numero;
    const char* carteira;
    TOrvoTipoCobranca tipo;
  } casos[] = {
      {637, "121", cobBancoSofisa}, {637, "109", cobBancoSofisaItau}, {637, "0", cobBancoSofisaSantander},
      {643, "9", cobBancoPineBradesco}, {643, "09", cobBancoPineBradesco}, {643, "1", cobBancoPine},
      {8, "", cobSantander},         {353, "", cobSantander},           {756, "", cobBancoob},
      {1, "", cobBancoDoBrasil},     {461, "", cobBancoAsaas},           {341, "", cobItau},
  };
  for (const auto& c : casos)
    EXPECT_EQ(boleto.GetTipoCobranca(c.numero, c.carteira), c.tipo) << c.numero << "/" << c.carteira;
}

TEST(TipoCobrancaPorNumero, UnknownNumberAndNonNumericPortfolioAreRefused) {
  TOrvoBoleto boleto;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GetTipoCobranca(999, ""); }),
            "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999");
  EXPECT_THROW(boleto.GetTipoCobranca(999, ""), EOrvoBoleto);
  EXPECT_THROW(boleto.GetTipoCobranca(637, "SR"), rtl::EConvertError);
  EXPECT_THROW(boleto.GetTipoCobranca(643, ""), rtl::EConvertError);
}

TEST(LocalPagamento, DefaultFollowsTheBankAndUserTextSurvives) {
  TOrvoBoleto boleto;
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
  boleto.Banco().SetTipoCobranca(cobBradesco);
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BRADESCO");
  boleto.Banco().SetLocalPagamento("Em qualquer banco até o vencimento   ");
  boleto.Banco().SetTipoCobranca(cobItau);
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Em qualquer banco até o vencimento");
  // a title takes the text when it is created and keeps it
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  boleto.Banco().SetLocalPagamento("");
  EXPECT_EQ(titulo.LocalPagamento, "Em qualquer banco até o vencimento");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagar preferencialmente nas agencias do BANCO ITAU SA");
}

// Settings written through the facade live in the layout object, which every choice of bank
// makes anew, the same bank too: nothing the last command set stays for the next.
TEST(ConfiguracoesDoLayout, LostOnEveryChoiceOfBank) {
  TOrvoBoleto boleto;
  TOrvoBanco& banco = boleto.Banco();
  for (const TOrvoTipoCobranca tipo : {cobBradesco, cobItau}) {
    banco.SetTipoCobranca(cobBradesco);
    banco.SetTamanhoMaximoNossoNum(17);
    banco.SetCasasDecimaisMoraJuros(4);
    banco.SetLayoutVersaoArquivo(84);
    banco.SetDensidadeGravacao("01600");
    rtl::TStringList orientacoes;
    orientacoes.Add("Não receber após 30 dias");
    banco.SetOrientacoesBanco(orientacoes);

    banco.SetTipoCobranca(tipo);
    TOrvoBoleto novo;
    novo.Banco().SetTipoCobranca(tipo);
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), novo.Banco().TamanhoMaximoNossoNum());
    EXPECT_EQ(banco.CasasDecimaisMoraJuros(), 2);
    EXPECT_EQ(banco.LayoutVersaoArquivo(), novo.Banco().LayoutVersaoArquivo());
    EXPECT_EQ(banco.DensidadeGravacao(), novo.Banco().DensidadeGravacao());
    EXPECT_EQ(banco.OrientacoesBanco().Count(), 0);
  }
  EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 8);
  EXPECT_EQ(banco.LayoutVersaoArquivo(), 40);  // Itaú's own values
}

TEST(ConfiguracoesDoLayout, EveryChoiceOfBankIsAnnounced) {
  TOrvoBoleto boleto;
  std::vector<int> avisos;
  boleto.OnQuandoAlterarBanco = [&avisos](TOrvoBanco& banco) { avisos.push_back(banco.Numero()); };
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.Banco().SetTipoCobranca(cobBancoCora);
  EXPECT_EQ(avisos, (std::vector<int>{237, 237, 403}));
}

// The beneficiary's code of the bar code of the banks whose free field carries it: none (or only
// zeros), or one longer than the field, is refused; zero-filled or cut, the slip would credit no
// one, or another client of the bank, while it prints the code given. Leading zeros may pad it.
TEST(CodigoDoBeneficiario, TheBarCodeNeverCarriesAMissingOrCutCode) {
  const struct {
    TOrvoTipoCobranca tipo;
    const char *carteira, *nome, *cabe, *longo;
    int largura;
  } casos[] = {
      {cobSantander, "101", "Santander", "0123456-7", "12345678", 7},
      {cobCaixaEconomica, "RG", "Caixa Economica Federal", "0654321", "1234567", 6},
      {cobSicred, "1", "Sicredi", "012345", "123456", 5},
      {cobBancoob, "1", "SICOOB", "1234567", "12345678901", 7},
      // (Banrisul's code of nine carries its two check digits, which the bar code leaves out)
      {cobBanrisul, "1", "Banrisul", "123456789", "1234567890", 7},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOrvoBoleto boleto;
    teste::CedenteBB(boleto, c.tipo, "");
    TOrvoTitulo& t = teste::TituloBB(boleto, "25", c.carteira);
    boleto.Cedente().CodigoCedente = c.cabe;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    for (const char* vazio : {"", "0000"}) {
      boleto.Cedente().CodigoCedente = vazio;
      EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
                std::string(boleto.Banco().Nome()) + ": o c\xC3\xB3" "digo do benefici\xC3\xA1rio (CodigoCedente) \xC3\xA9 obrigat\xC3\xB3rio");
    }
    // (a letter is never dropped: "12a4" is no code 124; Sicoob's own check of the nosso número's
    // digit may refuse it first)
    boleto.Cedente().CodigoCedente = "12a4";
    EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("12a4"), std::string::npos);
    boleto.Cedente().CodigoCedente = c.longo;
    EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
              std::string(boleto.Banco().Nome()) + ": c\xC3\xB3" "digo do benefici\xC3\xA1rio (CodigoCedente) \"" + c.longo +
                  "\" com mais de " + std::to_string(c.largura) + " d\xC3\xADgitos, os que o banco leva");
  }
}

// A free-field part wider than its place in the bar code is refused naming the bank, the field and
// the value, never cut into another agency's, account's or title's slip; the same slip with the
// part that fits keeps the interbank rule.
TEST(CampoLivre, APartWiderThanItsPlaceIsRefusedNamingIt) {
  const struct {
    TOrvoTipoCobranca tipo;
    const char *carteira, *campo, *valor;
    int largura;
    void (*base)(TOrvoBoleto&);
    void (*largo)(TOrvoBoleto&, TOrvoTitulo&);
  } casos[] = {
      {cobBancoABCBrasil, "110", "Operacao", "12345678", 7, [](TOrvoBoleto& b) { b.Cedente().Operacao = "1234567"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Operacao = "12345678"; }},
      {cobBancoAlfa, "21", "Conta", "123456780", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBancoDaAmazonia, "002", "Convenio", "12345", 4,
       [](TOrvoBoleto& b) {
         b.Cedente().SetAgencia("123");
         b.Cedente().Convenio = "1234";
       },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "12345"; }},
      {cobBradesco, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBradescoSICOOB, "09", "Conta", "12345678", 7, [](TOrvoBoleto& b) { b.Cedente().Convenio = "7"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBS2, "1", "CodigoCedente", "12345678901", 10, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "1234567"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "12345678901"; }},
      {cobCitiBank, "100", "Carteira", "1234", 3, nullptr, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("1234"); }},
      {cobBancoInter, "110", "CodigoCedente", "12345678", 7, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "1234567"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "12345678"; }},
      {cobMoneyPlus, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBancoPineBradesco, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBancoRendimento, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobSafraBradesco, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBancoSisprime, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobUniprime, "09", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobUnicredSC, "21", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobCaixaSicob, "SR", "Agencia", "12345", 4, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "12345678901"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetAgencia("12345"); }},
      {cobCaixaSicob, "SR", "CodigoCedente", "123456789012", 11,
       [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "12345678901"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "123456789012"; }},
      {cobBancoPefisa, "20", "CodigoCedente", "1234567890123", 12,
       [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "123456789012"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().CodigoCedente = "1234567890123"; }},
      {cobBancoPefisa, "20", "Carteira", "123", 2, nullptr, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("123"); }},
      {cobBancoSulcredi, "1", "Convenio", "12345678", 7, [](TOrvoBoleto& b) { b.Cedente().Convenio = "1234567"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "12345678"; }},
      {cobUnicredRS, "109", "Agencia", "12345", 4, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetAgencia("12345"); }},
      {cobBancoCresolSCRS, "09", "Agencia", "12345", 4, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetAgencia("12345"); }},
      {cobSantander, "101", "NossoNumero", "1234567890123", 12,
       [](TOrvoBoleto& b) {
         b.Cedente().CodigoCedente = "1234567";
         b.Cedente().Modalidade = "101";
       },
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         // a number the bank gave back with its digit
         t.SetNossoNumero("");
         t.RetornoWeb().DadosRet().TituloRet().NossoNumero = "1234567890123";
       }},
      {cobSantander, "101", "Modalidade", "1011", 3,
       [](TOrvoBoleto& b) {
         b.Cedente().CodigoCedente = "1234567";
         b.Cedente().Modalidade = "101";
       },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "1011"; }},
      {cobSicred, "1", "Agencia", "12345", 4, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "12345"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetAgencia("12345"); }},
      {cobSicred, "1", "AgenciaDigito", "123", 2, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "12345"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().AgenciaDigito = "123"; }},
      {cobHSBC, "CSB", "Convenio", "123456", 5, [](TOrvoBoleto& b) { b.Cedente().Convenio = "12345"; },
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "123456"; }},
      {cobHSBC, "CSB", "NossoNumero", "12345678901", 10, [](TOrvoBoleto& b) { b.Cedente().Convenio = "12345"; },
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         // a CNR number kept when the title moves to CSB
         t.SetCarteira("CNR");
         t.SetNossoNumero("12345678901");
         t.SetCarteira("CSB");
       }},
      {cobHSBC, "CNR", "NossoNumero", "12345678901234", 13, [](TOrvoBoleto& b) { b.Cedente().CodigoCedente = "1234567"; },
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetNossoNumero("");
         t.RetornoWeb().DadosRet().TituloRet().NossoNumero = "12345678901234";
       }},
      {cobBTGPactual, "1", "Conta", "12345678", 7, nullptr,
       [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().SetConta("12345678"); }},
      {cobBTGPactual, "1", "Carteira", "123", 2, nullptr, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("123"); }},
      {cobUnicredRS, "109", "Carteira", "1109", 3, nullptr, [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("1109"); }},
      {cobBancoAsaas, "1", "NossoNumero", "12345678901", 9, nullptr,
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         // a number the service gave back wider than the layout's places
         t.SetNossoNumero("");
         t.RetornoWeb().DadosRet().TituloRet().NossoNumero = "12345678901";
       }},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto;
    teste::CedenteBB(boleto, c.tipo, "");
    SCOPED_TRACE(boleto.Banco().Nome());
    if (c.base) c.base(boleto);
    TOrvoTitulo& t = teste::TituloBB(boleto, "25", c.carteira);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    c.largo(boleto, t);
    try {
      boleto.Banco().MontarCodigoBarras(t);
      ADD_FAILURE() << c.campo << " " << c.valor << " wider than its place was cut";
    } catch (const EOrvoCampoNaoCabe& e) {
      EXPECT_EQ(e.Banco().substr(0, boleto.Banco().Nome().size()), boleto.Banco().Nome());
      EXPECT_EQ(e.Campo().substr(0, std::string(c.campo).size()), c.campo) << e.what();
      EXPECT_EQ(e.Valor(), c.valor);
      EXPECT_EQ(e.Largura(), c.largura);
    }
  }
}

// Banco do Brasil's bar code of a convênio of up to six digits carries the branch and the account:
// without either it names no beneficiary.
TEST(CodigoDoBeneficiario, BancoDoBrasilNeedsTheBranchAndTheAccountOfItsShortConvenio) {
  TOrvoBoleto boleto;
  teste::CedenteBB(boleto, cobBancoDoBrasil, "123456");
  TOrvoTitulo& t = teste::TituloBB(boleto, "25", "18");
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(boleto.Banco().MontarCodigoBarras(t)), "");
  boleto.Cedente().SetConta("");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Banco do Brasil: a conta do benefici"),
            std::string::npos);
  boleto.Cedente().SetConta("56789");
  boleto.Cedente().SetAgencia("");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Banco do Brasil: a ag\xC3\xAAncia do benefici"),
            std::string::npos);
}

// ---- Every registered bank through one suite ------------------------------------------------

foundation::TRegistroDeDrivers<FabricaBanco>& RegistroDeTeste() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("bancos de teste");
  return registro;
}

// A bank with its own free field, registered only here: the suite's barcode checks run on it.
void RegistrarBancoDeTeste() {
  RegistroDeTeste().RegistrarSeAusente(
      "bancoDeTeste", [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> { return std::make_unique<teste::TBancoComCampoLivre>(owner); });
}

// What every bank must do: identify itself, and either build a barcode that keeps the interbank
// rule (with its typed line) or, while it has no free field of its own, refuse to build one.
void VerificarBanco(const FabricaBanco& fabrica, bool semBanco, const std::string& carteira = "17",
                    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&) = nullptr) {
  TOrvoBoleto boleto;
  std::unique_ptr<TOrvoBancoClass> banco = fabrica(boleto.Banco());
  ASSERT_NE(banco, nullptr);
  EXPECT_FALSE(banco->Nome().empty());
  if (!semBanco) {
    EXPECT_GT(banco->Numero(), 0);
    EXPECT_LT(banco->Numero(), 1000);
    EXPECT_GE(banco->Digito(), 0);
  }
  EXPECT_FALSE(banco->GetLocalPagamento().empty());

  // the data a real bank needs before its barcode: a convênio and a carteira
  boleto.Cedente().Convenio = "1234567";
  TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
  titulo.SetCarteira(carteira);
  titulo.NumeroDocumento = "000123";
  titulo.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  titulo.SetValorDocumento(150.00);
  if (preparar) preparar(boleto, titulo);
  std::string barras;
  try {
    barras = banco->MontarCodigoBarras(titulo);
  } catch (const EOrvoBoleto& e) {
    // (a bank whose bar code carries the beneficiary's code refuses the slip without one)
    const std::string erro = e.what();
    EXPECT_TRUE(erro.find("Campo livre") != std::string::npos || erro.find("(CodigoCedente)") != std::string::npos) << erro;
    return;
  }
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(0, 3), foundation::InteiroComZeros(banco->Numero(), 3));
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 10));
  std::string linha;
  for (char c : banco->MontarLinhaDigitavel(barras, &titulo))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));

  // Every slip of the bank judged by the independent checker, at the edges of the amount field
  // and of the due-date factor's cycles (the restarts of 22/02/2025 and 14/10/2049).
  teste::ConferirSlips(*banco, titulo,
                       {{2025, 2, 21, 0.01, "0000000001"},
                        {2025, 2, 22, 99999999.99, "9999999999"},
                        {2049, 10, 13, 1234.56, "0000123456"},
                        {2049, 10, 14, 12.345, "0000001234"},
                        {2000, 7, 3, 10.00, "0000001000"}});
  // No slip for an amount the field cannot carry or a due date before the first factor.
  titulo.SetVencimento(rtl::EncodeDate(2025, 3, 10));
  titulo.SetValorDocumento(100000000.00);
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { banco->MontarCodigoBarras(titulo); }).find("não cabe no código de barras"),
            std::string::npos);
  titulo.SetValorDocumento(150.00);
  titulo.SetVencimento(rtl::EncodeDate(2000, 7, 2));
  EXPECT_NE(orvo::testing::ExceptionMessage([&] { banco->MontarCodigoBarras(titulo); }).find("anterior a 03/07/2000"),
            std::string::npos);
}

class BancoRegistrado : public orvo::testing::TesteDeDriver {};

TEST_P(BancoRegistrado, IdentifiesItselfAndKeepsTheBarcodeRule) {
  // Caixa knows only its carteiras "RG" and "SR", Sicoob only "1", "3" and "9", HSBC only its
  // products CSB and CNR; BRB's key needs the beneficiary's modality and the title's nosso número;
  // Sicoob through Bradesco has a convênio of three digits; Ailos one of six, and an account; CrediSIS a convênio of six and a nosso número
  const std::string& nome = GetParam();
  const bool sicoob = nome == "cobBancoob" || nome == "cobBancoSicoob";
  void (*preparar)(TOrvoBoleto&, TOrvoTitulo&) = nullptr;
  if (nome == "cobBRB")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Cedente().Modalidade = "2";
      t.SetNossoNumero("123");
    };
  if (nome == "cobBradescoSICOOB") preparar = [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "7"; };
  if (nome == "cobBancoCECRED" || nome == "cobBancoAilos")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Cedente().Convenio = "123456";
      b.Cedente().SetConta("7654321");
      t.SetNossoNumero("9");
    };
  if (nome == "cobCrediSIS")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Cedente().Convenio = "654321";
      t.SetNossoNumero("321");
    };
  // Banese's key needs an agency of two digits and an account of eight with its digit
  if (nome == "cobBanese")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Banco().SetTipoCobranca(cobBanese);
      b.Cedente().SetAgencia("12");
      b.Cedente().SetConta("12345678");
      b.Cedente().ContaDigito = "9";
      t.SetNossoNumero("678");
    };
  // Inter needs a nosso número and a carteira of three characters, Vortx a nosso número, an agency
  // and an account that are numbers
  if (nome == "cobBancoInter")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Banco().SetTipoCobranca(cobBancoInter);
      t.SetCarteira("110");
      t.SetNossoNumero("123");
    };
  if (nome == "cobBancoVortx")
    preparar = [](TOrvoBoleto& b, TOrvoTitulo& t) {
      b.Banco().SetTipoCobranca(cobBancoVortx);
      b.Cedente().SetAgencia("1");
      b.Cedente().SetConta("12345");
      t.SetNossoNumero("7");
    };
  // Amazônia's key has a convênio of four digits
  if (nome == "cobBancoDaAmazonia") preparar = [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "1234"; };
  // HSBC's CSB number carries a convênio of five digits
  if (nome == "cobHSBC") preparar = [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Convenio = "12345"; };
  // Credisan's key has a carteira of one digit
  if (nome == "cobBancoCredisan") preparar = [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("2"); };
  // Original's slip needs a nosso número
  if (nome == "cobBancoOriginal") preparar = [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero("123"); };
  VerificarBanco(RegistroBancos().Obter(nome), nome == "cobNenhum",
                 nome == "cobCaixaEconomica" ? "RG" : sicoob ? "1" : nome == "cobHSBC" ? "CSB" : "17", preparar);
  // the facade makes the same layout for the kind
  TOrvoBoleto boleto;
  boleto.Banco().SetTipoCobranca(TipoCobrancaDoNome(GetParam()));
  std::unique_ptr<TOrvoBancoClass> direto = RegistroBancos().Obter(GetParam())(boleto.Banco());
  EXPECT_EQ(boleto.Banco().Numero(), direto->Numero());
  EXPECT_EQ(boleto.Banco().Nome(), direto->Nome());
}

ORVO_TESTAR_CADA_DRIVER(BancoRegistrado, RegistrarBancos, RegistroBancos());

class BancoDeTeste : public orvo::testing::TesteDeDriver {};

TEST_P(BancoDeTeste, IdentifiesItselfAndKeepsTheBarcodeRule) {
  VerificarBanco(RegistroDeTeste().Obter(GetParam()), false);
}

ORVO_TESTAR_CADA_DRIVER(BancoDeTeste, RegistrarBancoDeTeste, RegistroDeTeste());

}  // namespace
}  // namespace orvo::boleto
