// boleto/bancos/banco_sisprime_test.cpp — Sisprime: the nosso-número digit against the independent
// modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400 remittance laid out
// by hand, the instruction field and its refusals, the refused CNAB 240 remittance, and both
// returns read from hand-made files.
#include "boleto/bancos/banco_sisprime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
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

class Sisprime : public ::testing::Test {
 protected:
  Sisprime() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, company code 4567890 (header) and convênio 4567890 (returns).
  static void Preparar(TOrvoBoleto& b, TOrvoTipoCobranca tipo = cobBancoSisprime) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, tipo, "1234", "5", "56789", "0");
    c.CodigoCedente = "4567890";
    c.Convenio = "4567890";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "16") {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "16") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Sisprime, BothCollectionKindsMakeTheLayout) {
  for (TOrvoTipoCobranca tipo : {cobBancoSisprime, cobUniprimeNortePR}) {
    TOrvoBoleto b;
    Preparar(b, tipo);
    EXPECT_NE(dynamic_cast<TOrvoBancoSisprime*>(&b.Banco().BancoClass()), nullptr) << NomeTipoCobranca(tipo);
    EXPECT_EQ(b.Banco().Numero(), 84);
    EXPECT_EQ(b.Banco().Digito(), 1);
    EXPECT_EQ(b.Banco().Nome(), "SISPRIME");
  }
}

TEST_F(Sisprime, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool p = false, zero = false;
  for (int n = 1; n <= 80; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("09" + t.NossoNumero());
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero) << "the remainders 1 and 0 are both met";
  TOrvoTitulo& t = Titulo("12345");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/00000012345-" + teste::DigitoMod11P("0900000012345"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/0056789-0");
}

TEST_F(Sisprime, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("16");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0849");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  // agency, carteira, nosso número, account (7) and a zero
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(Sisprime, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2.5;
  t.ValorMoraJuros = 0.15;
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mes");
  const std::string dv = teste::DigitoMod11P("0900000000016");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "084SISPRIME"},
                      {95, "100125"}, {109, "MX0000007"}, {395, "000001"}}),
          Linha(400, {{1, "1"}, {21, "0" "009" "01234" "0056789" "0" "S16"},
                      {63, "084" "2" "0250" "00000000016" + dv}, {93, "2"}, {109, "01" "DOC16"},
                      {121, "050325" "0000000015050"}, {148, "01" "N" "010225" "0300" "0000000000015" "000000"},
                      {180, std::string(13, '0')}, {206, std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                      {275, "RUA A 10"}, {327, "01310100" "CENTRO"}, {355, "SAO PAULO"}, {393, "SP" "000002"}}),
          Linha(400, {{1, "2" "NAO RECEBER APOS 30 DIAS"}, {82, "JUROS DE 1% AO MES"}, {395, "000003"}}),
          Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(Sisprime, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"sem instrução", [](TOrvoBoleto&, TOrvoTitulo&) {}, 157, "0300"},
      // the field holds a percentage (2 decimals): a fixed fine of 3,01 on 150,50 is 2 %, never 3,01 %
      {"multa de valor fixo: seu percentual", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.MultaValorFixo = true;
         t.PercentualMulta = 3.01;
       }, 66, "2" "0200"},
      {"instrução 06 não aceita", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = "06"; }, 157, "0000"},
      {"instrução 99", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = "99"; }, 157, "9900"},
      {"instrução que não é número", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Instrucao1 = "x"; }, 157, "0300"},
      {"protesto em 10 dias corridos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 157, "0110"},
      {"protesto em 55 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 4, 29)); },
       157, "0155"},
      {"protesto em dias úteis", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetTipoDiasProtesto(diUteis);
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 19));  // Wednesday to Wednesday: 10 working days
       }, 157, "0210"},
      {"negativação em 30 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeNegativacao(30); }, 157, "0730"},
      {"instrução 1 com a data de protesto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "1";
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 12));
       }, 157, "0107"},
      {"recibo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "REC"; }, 148, "05"},
      {"outros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "Outros"; }, 148, "99"},
      {"espécie desconhecida", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "XY"},
      {"espécie em minúsculas não é a sigla", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "DM"},
      {"o banco numera", [](TOrvoBoleto& b, TOrvoTitulo& t) {
         b.Cedente().ResponEmissao = tbBancoEmite;
         t.SetNossoNumero("0");
       }, 71, "000000000000"},
      // a title without its number is written as zeros, the record keeping its 400 places
      {"título sem nosso número", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero(""); }, 71, "000000000000"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"alterar valor", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; },
       109, "20"},
      {"conceder desconto não tem código", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaConcederDesconto;
       }, 109, "01"},
      {"boletos enviados pelo banco", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CarteiraEnvio = tceBanco; }, 93, "1"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = Currency(5.25);
       }, 174, "010325" "0000000000525"},
      {"abatimento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorAbatimento = Currency(1.10); }, 193,
       "             0000000000110"},
      {"pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "123.456.789-09";
       }, 219, "01" "00012345678909"},
      {"pessoa de outro tipo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "99"},
      {"endereço com complemento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Complemento = "sala 2"; }, 275,
       "RUA A 10 SALA 2 "},
      {"CEP com pontos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "88.015-100"; }, 327, "88015100"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso << ": no message record";
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // a message of two lines: lines 3 and 4 blank, numbered one above its detail; a fifth line is not written
  TOrvoTitulo& t = Titulo();
  Titulo("17").Mensagem().Add("um");
  for (const char* m : {"um", "dois", "tres", "quatro", "cinco"}) t.Mensagem().Add(m);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[2], Linha(400, {{1, "2" "UM"}, {82, "DOIS"}, {162, "TRES"}, {242, "QUATRO"}, {395, "000003"}}));
  EXPECT_EQ(Pos(l[3], 395, 6), "000004");
  EXPECT_EQ(l[4], Linha(400, {{1, "2" "UM"}, {395, "000005"}}));
  EXPECT_EQ(l[5], Linha(400, {{1, "9"}, {395, "000006"}}));
}

TEST_F(Sisprime, RefusedTitlesAndTheCnab240Remittance) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"protesto em 3 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 8)); },
       "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"},
      {"protesto em 100 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(100); },
       "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"},
      {"negativação em 56 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeNegativacao(56); },
       "O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias"},
      {"dígito da conta de dois caracteres", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ContaDigito = "12"; },
       "SISPRIME: ContaDigito (12) não cabe em 1 posição do título \"DOC16\""},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "SISPRIME: CEP (013101000) não cabe em 8 posições do título \"DOC16\""},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  // the days are checked before anything of the title is added
  TOrvoTitulo& t = Titulo();
  t.SetDataProtesto(rtl::EncodeDate(2025, 3, 8));
  rtl::TStringList linhas;
  EXPECT_THROW(Banco().GerarRegistroTransacao400(t, linhas), foundation::EOrvoException);
  EXPECT_EQ(linhas.Count(), 0);
  // the bank takes no CNAB 240 remittance: no file of a header and a trailer alone
  t.SetDataProtesto(0);
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 240 não implementado para esse Banco!");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoSisprime =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "084SISPRIME"},
                {95, "150325"}, {109, "00009"}, {380, "170325"}, {395, "000001"}});
const std::string kDetalheRetornoSisprime =
    Linha(400, {{1, "102" "11222333000181"}, {21, "0" "009" "01234" "0056789" "0" "S16"}, {71, "00000000016"},
                {109, "02" "140325" "DOC16"}, {147, "050325" "0000000015050"},
                {176, "0000000000150" "0000000000020"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004" "0000000000005"},
                {296, "170325"}, {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoSisprime = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(Sisprime, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoSisprime, kDetalheRetornoSisprime,
               ComCampos(kDetalheRetornoSisprime, {{109, "03"}, {319, "00  48"}}),
               ComCampos(kDetalheRetornoSisprime, {{109, "19"}, {295, "A"}, {319, "  "}}),
               ComCampos(kDetalheRetornoSisprime, {{109, "06"}, {147, "000000"}, {296, "000000"}}),
               ComCampos(kDetalheRetornoSisprime, {{109, "28"}, {319, "1399"}}),
               ComCampos(kDetalheRetornoSisprime, {{109, "15"}}), kTrailerRetornoSisprime});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 6);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.Carteira(), "09");
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S16"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC16     ");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "00-Ocorrencia aceita\r\n");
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
  // a rejected entry: "00" is no reason but is kept as "Sem Motivo", a blank pair is skipped, 48 is
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "00\r\n48\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "Sem Motivo\r\nCEP invalido\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.MotivoRejeicaoComando().Text(), "A\r\n");
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(), "A - Aceito\r\n");
  // settled with "00": one reason, described; no due date nor credit date in the file, none read
  TOrvoTitulo& w = *boleto.ListadeBoletos().GetObject(3);
  EXPECT_EQ(w.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(w.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(w.DescricaoMotivoRejeicaoComando().Text(), "00-Titulo pago com dinheiro\r\n");
  EXPECT_EQ(w.Vencimento(), 0);
  EXPECT_EQ(w.DataCredito, 0);
  // tariffs: Sisprime's own wording of 13, and a reason it does not list
  TOrvoTitulo& x = *boleto.ListadeBoletos().GetObject(4);
  EXPECT_EQ(x.DescricaoMotivoRejeicaoComando().Text(), "13-Tarifa titulo pago no banco cedente\r\n99-TR Tít. Baixado por decurso prazo\r\n");
  // 15 read from a CNAB 400 file is the settlement at the notary's
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(5)->OcorrenciaOriginal().Tipo, toRetornoLiquidadoEmCartorio);
}

TEST_F(Sisprime, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"outra agência",
       {kHeaderRetornoSisprime, ComCampos(kDetalheRetornoSisprime, {{25, "09999"}}), kTrailerRetornoSisprime},
       "Agencia: 9999 \\ Conta: 0056789 do arquivo não correspondem aos dados do Cedente!"},
      {"outro código da empresa",
       {ComCampos(kHeaderRetornoSisprime, {{40, "1111111"}}), kDetalheRetornoSisprime, kTrailerRetornoSisprime},
       "Código da Empresa do arquivo inválido"},
      {"motivo que não é número",
       {kHeaderRetornoSisprime, ComCampos(kDetalheRetornoSisprime, {{321, "X1"}}), kTrailerRetornoSisprime},
       "Linha 2 do arquivo de retorno: código \"X1\" nas posições 321 a 322 não é um número."},
      {"ocorrência que não é número",
       {kHeaderRetornoSisprime, kDetalheRetornoSisprime, ComCampos(kDetalheRetornoSisprime, {{109, "0A"}}),
        kTrailerRetornoSisprime},
       "Linha 3 do arquivo de retorno: ocorrência \"0A\" nas posições 109 a 110 não é um número."},
      {"linha curta", {kHeaderRetornoSisprime, kDetalheRetornoSisprime.substr(0, 300), kTrailerRetornoSisprime},
       "Linha 2 do arquivo de retorno com 300 caracteres, esperados 400."},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
  }
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoSisprime, {{77, "237"}}));
  linhas.Add(kTrailerRetornoSisprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do SISPRIME");
  // a file of a header and a trailer only: the file's data, no title
  boleto.ListadeBoletos().Clear();
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoSisprime, kTrailerRetornoSisprime});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  // a file of one line is refused as incomplete, not read past its end
  linhas.Clear();
  linhas.Add(kHeaderRetornoSisprime);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "Arquivo de retorno incompleto: 1 linha(s), esperados o header e ao menos o trailer.");
}

TEST_F(Sisprime, Return400TakesTheBeneficiaryWhenAsked) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoSisprime, {{40, "1111111"}}),
                                      ComCampos(kDetalheRetornoSisprime, {{2, "11" "000" "12345678909"}, {25, "09999"}}),
                                      kTrailerRetornoSisprime});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.CodigoCedente, "00000000000001111111");
  EXPECT_EQ(c.Nome, "EMPRESA X");
  EXPECT_EQ(c.Agencia(), "9999");
  EXPECT_EQ(c.AgenciaDigito, "0");
  EXPECT_EQ(c.Conta(), "0056789");
  EXPECT_EQ(c.ContaDigito, "0");
  EXPECT_EQ(c.TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(c.CNPJCPF(), "123.456.789-09");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(Sisprime, Return240IsTheGenericReaderWithTheCnab240Column) {
  const std::string header = Linha(240, {{1, "08400000"}, {18, "2" "11222333000181"}, {73, "EMPRESA X"},
                                         {143, "2" "15032025"}, {158, "000009"}});
  const std::string t = Linha(240, {{1, "0840001300001T 15"}, {38, "00000000016"}, {58, "1" "DOC16"},
                                    {74, "05032025" "000000000015050"}, {214, "00"}});
  const std::string u = Linha(240, {{1, "0840001300002U 15"}, {78, "000000000015050"}, {138, "14032025"}});
  teste::LerRetornoDasLinhas(boleto, {header, Linha(240, {{1, "08400011"}}), t, u, Linha(240, {{1, "08499999"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& titulo = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(titulo.OcorrenciaOriginal().Tipo, toRetornoBaixadoFrancoPagamento);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(titulo.OcorrenciaOriginal().Tipo), "15-Franco de Pagamento");
  EXPECT_EQ(titulo.ValorRecebido, Currency(150.50));
}

TEST_F(Sisprime, CodeTablesThroughTheLayout) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 15, toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
               {c240, 15, toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
               {c240, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "46",
                "46-Instrução para Cancelar Protesto Confirmada"}});
  teste::VerificarMotivosNumericos(boleto, {{c400, toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no banco cedente"},
                                            {c400, toRetornoLiquidado, 123, "12 - Outros Motivos"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(9), toRemessaProtestar);
  // the base's remittance code: the detail maps the occurrence itself
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(toRemessaBaixar), "01");
}

}  // namespace
}  // namespace orvo::boleto
