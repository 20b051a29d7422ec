// boleto/bancos/banco_credisan_test.cpp — Credisan: the nosso-número digit against an independent
// checker, the barcode judged by the interbank checker, the remittance file name and its counter,
// the CNAB 400 remittance laid out by hand, its refusals, and the return read from hand-made files.
#include "boleto/bancos/banco_credisan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 9, 8 ... 2 from the rightmost digit, then 9 again; the remainder is the
// digit, "X" for 10. Written from the bank's rule, sharing nothing with the layout.
std::string DigitoCredisan(const std::string& numero) {
  int soma = 0, peso = 9;
  for (auto c = numero.rbegin(); c != numero.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return resto == 10 ? "X" : std::to_string(resto);
}

class Credisan : public ::testing::Test {
 protected:
  Credisan() { Preparar(boleto); }
  // Agency 1234-5, account 12345-6, agreement 123456, modality 03.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoCredisan, "1234", "5", "12345", "6");
    c.Convenio = "123456";
    c.Modalidade = "03";
  }
  // A plain trade bill the bank takes: monthly interest rate and a percentage fine.
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123") {
    TOrvoTitulo& t = teste::TituloSimplesDM(b, "2", nosso_numero);
    t.CodigoMulta = cmPercentual;
    t.CodigoMoraJuros = cjTaxaMensal;
    return t;
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Credisan, IdentityAndPrintedFields) {
  EXPECT_NE(dynamic_cast<TOrvoBancoCredisan*>(&Banco()), nullptr);
  EXPECT_EQ(boleto.Banco().Numero(), 89);
  EXPECT_EQ(boleto.Banco().Digito(), 2);
  EXPECT_EQ(boleto.Banco().Nome(), "CREDISANCED");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 7);
  TOrvoTitulo& t = Titulo("6");
  EXPECT_EQ(Banco().MontarCampoCarteira(t), "02");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "02 / 0000006-X");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/12345-6");
  boleto.Cedente().SetConta("00x");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/0-6") << "an account that is no number";
}

TEST_F(Credisan, NossoNumeroDigitAgainstTheIndependentChecker) {
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("123")), "6");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("456")), "1");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("6")), "X");
  bool x = false, zero = false;
  for (int n : {1, 7, 10, 99, 1234, 98765, 1000000, 9999999, 5555555, 3141592}) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = DigitoCredisan(t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
  }
  for (int n = 1; n <= 300; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = DigitoCredisan(t.NossoNumero());
    ASSERT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    x = x || esperado == "X";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(x && zero) << "the remainders 10 and 0 are both met";
}

TEST_F(Credisan, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("123");
  t.Parcela = 2;
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0899");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  // carteira, agency, modality, account (7), nosso número (8), parcel (3)
  EXPECT_EQ(barras.substr(19), "2" "1234" "03" "0012345" "00000123" "002");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  for (const char* n : {"1", "6", "9999999"}) {
    const std::string b = boleto.Banco().MontarCodigoBarras(Titulo(n));
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(b), "") << n;
  }
  // A part wider than its place is refused naming it, never cut into another slip's free field.
  const struct {
    const char* campo;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
  } largos[] = {
      {"Modalidade", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().Modalidade = "103"; }},
      {"Parcela", [](TOrvoBoleto&, TOrvoTitulo& x) { x.Parcela = 1000; }},
  };
  for (const auto& c : largos) {
    TOrvoBoleto outro;
    Preparar(outro);
    TOrvoTitulo& x = Titulo(outro, "123");
    c.mudar(outro, x);
    try {
      outro.Banco().MontarCodigoBarras(x);
      ADD_FAILURE() << c.campo << " wider than its place was cut";
    } catch (const EOrvoCampoNaoCabe& e) {
      EXPECT_NE(std::string(e.what()).find(c.campo), std::string::npos) << e.what();
    }
  }
}

TEST_F(Credisan, Cnab400FileByteForByte) {
  Titulo("123");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRAN\xC7" "A"}, {27, "1234" "5" "00012345" "6" "123456" "CREDISANCED"},
                      {77, "089" "CREDISANCED"}, {95, "100125" "0000007"}, {395, "000001"}}),
          Linha(400, {{1, "1" "02" "11222333000181" "1234" "5" "00012345" "6" "123456" "S123"},
                      {63, "00000000123" "6" "01" "00"}, {83, "109" "0000000000000000"}, {107, "02" "01" "DOC123"},
                      {121, "050325" "0000000015050" "089" "1234" "0" "01" "N" "010225" "00" "00" "000000" "000000"},
                      {174, "000000" "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161"
                            "Cliente Ltda"},
                      {275, "Rua A, 10,"}, {312, "Centro"}, {327, "01310100" "Sao Paulo"}, {350, "SP"},
                      {392, "00"}, {395, "000002"}}),
          Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Credisan, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"o banco emite", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 63,
       "00000000000" " " "01" "00" "   " " " "112"},
      {"juros 2%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 2; }, 161, "020000"},
      // ten-thousandths rounded, never the text of the float cut to the field ("12345,")
      {"juros 1,23456%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 1.23456; }, 161, "012346"},
      {"juros a meio: par", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.00125; }, 161, "000012"},
      {"multa 2,5%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2.5; }, 167, "025000"},
      {"espécie DM", [](TOrvoBoleto&, TOrvoTitulo&) {}, 148, "01"},
      {"espécie dm", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "00"},
      {"espécie DM com branco", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DM "; }, 148, "00"},
      {"espécie OT", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "OT"; }, 148, "99"},
      {"aceite", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"protesto 5 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 392, "05"},
      {"negativação 10, protesto 5", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDiasDeProtesto(5);
         t.SetDiasDeNegativacao(10);
       }, 392, "10"},
      {"CEP com hífen", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"CEP de quatro dígitos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1234"; }, 327, "    1234"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"recusa de alegação", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaRecusaAlegacaoSacado;
       }, 109, "30"},
      {"baixa por pagamento direto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaBaixaporPagtoDiretoCedente;
       }, 109, "34"},
      {"sem código próprio", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; },
       109, "01"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorDesconto = Currency(5.25);
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 174, "010325" "0000000000525"},
      {"desconto sem data", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorDesconto = Currency(5.25); }, 174,
       "000000" "0000000000525"},
      {"IOF e abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.ValorIOF = Currency(0.38);
         t.ValorAbatimento = Currency(1.10);
       }, 193, "0000000000038" "0000000000110"},
      {"pagador de outro tipo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "00"},
      {"beneficiário pessoa física", [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().TipoInscricao = TOrvoPessoaCedente::pFisica;
       }, 2, "01"},
      {"endereço completo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Complemento = " sala 2 "; }, 275,
       "Rua A, 10, sala 2"},
      {"instruções", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "6";
         t.Instrucao2 = "12";
       }, 157, "0612"},
      {"parcela", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Parcela = 3; }, 75, "03"},
      {"mensagem e avalista: a mensagem", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Mensagem().Add("Primeira linha");
         t.Mensagem().Add("Segunda linha");
         t.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
       }, 352, "Primeira linha                          "},
      {"avalista pessoa jurídica", [](TOrvoBoleto&, TOrvoTitulo& t) {
         TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
         a.Pessoa = pJuridica;
         a.NomeAvalista = "Avalista Comercial de Longo Nome";
         a.CNPJCPF = "11222333000181";
       }, 352, "Avalista Comercial de CNPJ11222333000181"},
      {"avalista pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
         a.Pessoa = pFisica;
         a.NomeAvalista = "Maria Avalista";
         a.CNPJCPF = "11144477735";
       }, 352, "Maria Avalista CPF11144477735           "},
      {"avalista: a marca", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().SacadoAvalista().CNPJCPF = "11144477735"; },
       82, "A"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // the rich title: the payer's accented name kept as it is (no upper-casing), its CEP as digits
  TOrvoBoleto b;
  Preparar(b);
  TOrvoTitulo& t = teste::TituloCompleto(b, "2", "123", 150.50, cjTaxaMensal);
  t.CodigoMulta = cmPercentual;
  t.SetDiasDeProtesto(30);
  const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(Pos(l[1], 235, 17), "Jos\xE9 da Concei\xE7\xE3o");
  EXPECT_EQ(Pos(l[1], 327, 8), "12345678");
  EXPECT_EQ(Pos(l[1], 352, 10), "Mensagem 1");
  EXPECT_EQ(Pos(l[1], 82, 1), "A");
}

TEST_F(Credisan, RefusedTitlesAddNothing) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"juros por dia", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjValorDia; }, "Permitido somente Taxa Juros Mensal"},
      {"juros de taxa diária", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaDiaria; },
       "Permitido somente Taxa Juros Mensal"},
      {"multa de valor fixo", [](TOrvoTitulo& t) { t.CodigoMulta = cmValorFixo; },
       "Permitido somente Taxa (Percentual) Multa Mensal"},
      {"multa marcada como valor fixo", [](TOrvoTitulo& t) { t.MultaValorFixo = true; },
       "Permitido somente Taxa Multa Mensal"},
      // a field that does not fit is refused, never cut to another value
      {"protesto em 120 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(120); },
       "CREDISANCED: DiasDeProtesto do título \"DOC123\" (120) não cabe em 2 posições"},
      {"CEP longo", [](TOrvoTitulo& t) { t.Sacado().CEP = "123456789"; },
       "CREDISANCED: CEP (123456789) não cabe em 8 posições do título \"DOC123\""},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(t);
    rtl::TStringList linhas;
    EXPECT_EQ(ExceptionMessage([&] { b.Banco().BancoClass().GerarRegistroTransacao400(t, linhas); }), c.mensagem)
        << c.caso;
    EXPECT_EQ(linhas.Count(), 0) << c.caso;
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  boleto.LayoutRemessa = c240;
  Titulo();
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Não permitido para o layout deste banco.");
  rtl::TStringList vazio;
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno240(vazio); }), "Não permitido para o layout deste banco.");
}

TEST_F(Credisan, RemittanceFileNameAndItsCounter) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const auto criar = [](const std::string& nome) { std::ofstream(nome) << "x"; };
  const std::string primeiro = Banco().CalcularNomeArquivoRemessa();
  EXPECT_EQ(std::filesystem::path(primeiro).filename().string(), "000012345610012025.REM");
  criar(primeiro);
  const std::string segundo = Banco().CalcularNomeArquivoRemessa();
  EXPECT_EQ(std::filesystem::path(segundo).filename().string(), "00001234561001202501.REM");
  criar(segundo);
  EXPECT_EQ(std::filesystem::path(Banco().CalcularNomeArquivoRemessa()).filename().string(),
            "00001234561001202502.REM");
  // every counter of the day taken: refused, never a search without end nor a file replaced
  for (int i = 2; i <= 99; ++i) {
    const std::string n = i < 10 ? "0" + std::to_string(i) : std::to_string(i);
    criar((pasta.path() / ("000012345610012025" + n + ".REM")).string());
  }
  EXPECT_NE(ExceptionMessage([&] { Banco().CalcularNomeArquivoRemessa(); }).find("Não há nome livre"),
            std::string::npos);
  // the name given by the caller wins
  boleto.NomeArqRemessa = "meu.rem";
  EXPECT_EQ(std::filesystem::path(Banco().CalcularNomeArquivoRemessa()).filename().string(), "meu.rem");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoCredisan =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234" "5" "00012345" "6" "123456" "CREDISAN COOP"},
                {77, "089CREDISANCED"}, {95, "150325" "0000009"}, {395, "000001"}});
const std::string kDetalheRetornoCredisan =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S123"}, {63, "00000000123"}, {81, "00"},
                {107, "02" "02" "140325" "DOC123"}, {147, "050325" "0000000015050"},
                {176, "170325" "0000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004" "0000000000005"},
                {395, "000002"}});
const std::string kTrailerRetornoCredisan = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(Credisan, Return400ReadsTheTitles) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoCredisan, kDetalheRetornoCredisan,
               ComCampos(kDetalheRetornoCredisan, {{109, "03"}, {81, "17"}}),
               ComCampos(kDetalheRetornoCredisan, {{1, "7"}, {109, "06"}, {254, "0000000012345"}}),
               ComCampos(kDetalheRetornoCredisan, {{109, "46"}, {176, "000000"}}),
               ComCampos(kDetalheRetornoCredisan, {{1, "0"}}), kTrailerRetornoCredisan});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.Cedente().Nome, "Empresa x") << "the beneficiary is not read unless asked";
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 4) << "lines 1 and 7 are details, a line 0 is not";
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000123");
  EXPECT_EQ(t.Carteira(), "2") << "the carteira keeps its one-character width";
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S123"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC123    ");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(t.CodigoLiquidacao, "");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.20));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoComandoRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "17\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(v.CodigoLiquidacao, "06");
  EXPECT_EQ(v.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  EXPECT_EQ(v.ValorRecebido, Currency(123.45));
  TOrvoTitulo& w = *boleto.ListadeBoletos().GetObject(3);
  EXPECT_EQ(w.OcorrenciaOriginal().Tipo, toTipoOcorrenciaNenhum);
  EXPECT_EQ(w.CodigoLiquidacao, "46");
  EXPECT_EQ(w.CodigoLiquidacaoDescricao, "");
  EXPECT_EQ(w.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(w.DataCredito, 0);
  EXPECT_EQ(Banco().TamanhoMaximoNossoNum(), 7) << "the width of the reading does not outlive it";
}

TEST_F(Credisan, Return400ReadsTheFullNossoNumeroWhenAsked) {
  boleto.LerNossoNumeroCompleto = true;
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCredisan, ComCampos(kDetalheRetornoCredisan, {{63, "0000001234X"}}),
                                      kTrailerRetornoCredisan});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->NossoNumero(), "0000001234");
  EXPECT_EQ(Banco().TamanhoMaximoNossoNum(), 7);
}

TEST_F(Credisan, Return400HeaderOnlyAnotherBankAndTheBeneficiary) {
  // a file of a header and a trailer only: the file's data, no title
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCredisan, kTrailerRetornoCredisan});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  // another bank's file, also one whose header has no number there: refused, the width restored
  for (const char* marca : {"237", "ABC"}) {
    rtl::TStringList linhas;
    linhas.Add(ComCampos(kHeaderRetornoCredisan, {{77, marca}}));
    linhas.Add(kTrailerRetornoCredisan);
    boleto.NomeArqRetorno = "ret.txt";
    EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(linhas); }),
              "ret.txtnão é um arquivo de retorno do CREDISANCED")
        << marca;
    EXPECT_EQ(Banco().TamanhoMaximoNossoNum(), 7) << marca;
  }
  // another beneficiary's file: refused unless the beneficiary is to be read from it
  const std::string outro = ComCampos(kHeaderRetornoCredisan, {{27, "9999" "1" "00077777" "2" "654321"}});
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {outro, kDetalheRetornoCredisan, kTrailerRetornoCredisan});
            }),
            "Agencia: 9999 \\ Conta: 00077777 do arquivo não correspondem aos dados do Cedente!");
  EXPECT_EQ(Banco().TamanhoMaximoNossoNum(), 7) << "restored after a failing read";
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {outro, kDetalheRetornoCredisan, kTrailerRetornoCredisan});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.Nome, "CREDISAN COOP");
  EXPECT_EQ(c.Agencia(), "9999");
  EXPECT_EQ(c.AgenciaDigito, "1");
  EXPECT_EQ(c.Conta(), "0077777");
  EXPECT_EQ(c.ContaDigito, "2");
  EXPECT_EQ(c.Convenio, "654321");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // an amount that is no number is refused, naming its line
  boleto.LeCedenteRetorno = false;
  Preparar(boleto);
  EXPECT_NE(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCredisan,
                                                  ComCampos(kDetalheRetornoCredisan, {{153, "00000000150X0"}}),
                                                  kTrailerRetornoCredisan});
            }).find("Linha 2"),
            std::string::npos);
  EXPECT_EQ(Banco().TamanhoMaximoNossoNum(), 7);
}

TEST_F(Credisan, OccurrenceTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
               {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
               {c400, 14, toRetornoVencimentoAlterado, "14", "14-Alteração de Vencimento do Titulo"},
               {c400, 30, toRetornoAlteracaoDadosRejeitados, "30", "30-Alteração de Dados Rejeitada"},
               {c400, 98, toRetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
               {c400, 46, toTipoOcorrenciaNenhum, "", ""},
               {c400, 7, toTipoOcorrenciaNenhum, "", ""}});
  // every code of the bank's list, and only those, reads as an occurrence
  int lidos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo)
    if (Banco().CodOcorrenciaToTipo(codigo) != toTipoOcorrenciaNenhum) {
      ++lidos;
      EXPECT_EQ(std::stoi(Banco().TipoOcorrenciaToCod(Banco().CodOcorrenciaToTipo(codigo))), codigo);
    }
  EXPECT_EQ(lidos, 25);
  int movimentos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo)
    if (Banco().CodOcorrenciaToTipoRemessa(codigo) != toRemessaRegistrar) ++movimentos;
  EXPECT_EQ(movimentos, 14);
  EXPECT_EQ(Banco().CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
  EXPECT_EQ(Banco().CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
}

}  // namespace
}  // namespace orvo::boleto
