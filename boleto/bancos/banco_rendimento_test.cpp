// boleto/bancos/banco_rendimento_test.cpp — Rendimento: the nosso-número digit against the
// independent modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400
// remittance laid out by hand with its message record, and the return read from hand-made files.
#include "boleto/bancos/banco_rendimento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/modulo11_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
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

class Rendimento : public ::testing::Test {
 protected:
  Rendimento() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, company code 4567890.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoRendimento, "1234", "5", "56789", "0");
    c.CodigoCedente = "4567890";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123") {
    return teste::TituloSimplesDM(b, "09", nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Rendimento, IdentityAndPrintedFields) {
  EXPECT_NE(dynamic_cast<TOrvoBancoRendimento*>(&Banco()), nullptr);
  EXPECT_EQ(boleto.Banco().Numero(), 633);
  EXPECT_EQ(boleto.Banco().Digito(), 2);
  EXPECT_EQ(boleto.Banco().Nome(), "RENDIMENTO");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("123")), "09/00000000123-9");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("2")), "09/00000000002-P");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("7")), "0");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "1234-5/0056789-0");
}

TEST_F(Rendimento, NossoNumeroDigitAgainstTheIndependentChecker) {
  bool p = false, zero = false;
  for (int n = 1; n <= 120; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string esperado = teste::DigitoMod11P("09" + t.NossoNumero());
    ASSERT_EQ(Banco().CalcularDigitoVerificador(t), esperado) << n;
    p = p || esperado == "P";
    zero = zero || esperado == "0";
  }
  EXPECT_TRUE(p && zero) << "the remainders 1 and 0 are both met";
}

TEST_F(Rendimento, BarcodeAndTypedLineKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("123");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "6339");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  // agency, carteira, nosso número, account (7) and a zero
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000123" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(Rendimento, Cnab400FileByteForByte) {
  Titulo("123");
  TOrvoTitulo& t = Titulo("124");
  for (const char* m : {"um", "dois", "tres", "quatro", "cinco", "seis", "sete"}) t.Mensagem().Add(m);
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  const std::string detalhe =
      Linha(400, {{1, "1" "02" "11222333000181" "00000004567890"}, {63, "00000000000"},
                  {90, "0" "0000000000000" "01"}, {108, "1" "01" "DOC123"}, {121, "050325" "0000000015050" "633" "00000"
                                                                             "01" "N" "010225" "0000" "0000000000000"
                                                                             "000000"},
                  {180, "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                  {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {350, "SP"},
                  {392, "00" "0000002"}});
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000004567890"}, {47, "EMPRESA X"}, {77, "633RENDIMENTO"},
                      {95, "100125"}, {395, "000001"}}),
          detalhe, ComCampos(detalhe, {{111, "DOC124"}, {392, "00" "0000003"}}),
          Linha(400, {{1, "20" "DOIS"}, {83, "TRES"}, {163, "QUATRO"}, {243, "CINCO"}, {395, "000004"}}),
          Linha(400, {{1, "9"}, {395, "000005"}})});
}

TEST_F(Rendimento, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"multa fixa de 5 em 100", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetValorDocumento(100);
         t.MultaValorFixo = true;
         t.PercentualMulta = 5;
       }, 90, "2" "0000000050000"},
      {"multa fixa sem valor de face", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetValorDocumento(0);
         t.MultaValorFixo = true;
         t.PercentualMulta = 5;
       }, 90, "2" "0000000000000"},
      {"multa de 2,5%", [](TOrvoBoleto&, TOrvoTitulo& t) { t.PercentualMulta = 2.5; }, 90, "2" "0000000025000"},
      {"pagador pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "529.982.247-25";
       }, 219, "01" "00052998224725"},
      {"pagador pessoa física, também em 2", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 2, "01"},
      {"pagador de outro tipo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 2, "04"},
      {"espécie DMI", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "DMI"; }, 148, "DM"},
      {"espécie X", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, "X "},
      {"espécie NP com brancos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = " NP "; }, 148, "02"},
      {"espécie OU", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "OU"; }, 148, "99"},
      {"vinculada", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CaracTitulo = tcVinculada; }, 108, "2"},
      {"protesto em 10 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); },
       392, "10"},
      {"protesto antes do vencimento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 1));
       }, 392, "00"},
      {"CEP com hífen", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"CEP curto: zeros à esquerda", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1234"; }, 327, "00001234"},
      {"nosso número nunca escrito", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetNossoNumero("98765"); }, 63,
       "00000000000"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"alterar valor", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; },
       109, "20"},
      {"juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.ValorMoraJuros = 0.15; }, 161, "0000000000015"},
      {"desconto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
         t.ValorDesconto = Currency(5.25);
       }, 174, "010325" "0000000000525"},
      {"avalista", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().SacadoAvalista().NomeAvalista = "Maria Avalista"; },
       352, "MARIA AVALISTA"},
      {"endereço com complemento", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Complemento = "sala 2"; }, 275,
       "RUA A 10 SALA 2 "},
      {"uma linha de mensagem: sem registro 20", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Mensagem().Add("um"); }, 1,
       "1"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // the rich title: its accented payer upper-cased in ASCII only, the rest of its message lines
  TOrvoBoleto b;
  Preparar(b);
  teste::TituloCompleto(b, "09", "123").SetDiasDeProtesto(30);
  const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Pos(l[1], 90, 14), "2" "0000000020000");
  EXPECT_EQ(Pos(l[1], 392, 2), "30");
  EXPECT_EQ(Pos(l[1], 235, 17), "JOS\xE9 DA CONCEI\xE7\xE3O");
  EXPECT_EQ(Pos(l[1], 327, 8), "12345678");
  EXPECT_EQ(Pos(l[2], 1, 12), "20MENSAGEM 2");
  EXPECT_EQ(Pos(l[2], 243, 10), "MENSAGEM 5");
}

TEST_F(Rendimento, RefusedTitlesAddNothing) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    const char* mensagem;
  } recusas[] = {
      {"característica sem código", [](TOrvoTitulo& t) { t.CaracTitulo = tcCaucionada; },
       "RENDIMENTO: característica do título (CaracTitulo) sem código no layout do banco do título \"DOC123\""},
      {"CEP longo", [](TOrvoTitulo& t) { t.Sacado().CEP = "123456789"; },
       "RENDIMENTO: CEP (123456789) não cabe em 8 posições do título \"DOC123\""},
      {"protesto em 120 dias", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); },
       "RENDIMENTO: DiasDeProtesto do título \"DOC123\" (120) não cabe em 2 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    c.mudar(t);
    t.Mensagem().Add("um");
    t.Mensagem().Add("dois");
    rtl::TStringList linhas;
    EXPECT_EQ(ExceptionMessage([&] { b.Banco().BancoClass().GerarRegistroTransacao400(t, linhas); }), c.mensagem)
        << c.caso;
    EXPECT_EQ(linhas.Count(), 0) << c.caso;
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoRendimento =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000004567890"}, {47, "EMPRESA X"}, {77, "633RENDIMENTO"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoRendimento =
    Linha(400, {{1, "102" "11222333000181" "00000004567890"}, {38, "S123"}, {63, "000000123"}, {108, "1"},
                {109, "02" "140325" "DOC123"}, {147, "050325" "0000000015050"}, {176, "0000000000150"},
                {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004" "0000000000005"},
                {296, "170325"}, {378, "00000000"}, {394, "0000002"}});
const std::string kTrailerRetornoRendimento = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(Rendimento, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoRendimento, kDetalheRetornoRendimento,
               ComCampos(kDetalheRetornoRendimento, {{109, "03"}, {378, "00000048"}}),
               ComCampos(kDetalheRetornoRendimento, {{109, "15"}, {378, "00000006"}}),
               ComCampos(kDetalheRetornoRendimento, {{109, "15"}, {378, "00000009"}}),
               ComCampos(kDetalheRetornoRendimento, {{109, "06"}, {147, "000000"}, {296, "000000"},
                                                     {254, "0000000012345"}}),
               ComCampos(kDetalheRetornoRendimento, {{109, "16"}, {378, "00000010"}}),
               kTrailerRetornoRendimento});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 6);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000123");
  EXPECT_EQ(t.Carteira(), "01");
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S123"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC123");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0) << "a reason of zeros is none";
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.05));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "00000048\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "048 - Outros Motivos\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toRetornoLiquidadoEmCartorio);
  EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Text(),
            "06-Solicitação de baixa para título não registrado no sistema\r\n");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(3)->DescricaoMotivoRejeicaoComando().Text(), "009 - Outros Motivos\r\n");
  TOrvoTitulo& w = *boleto.ListadeBoletos().GetObject(4);
  EXPECT_EQ(w.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(w.Vencimento(), 0) << "no due date in the file, none read";
  EXPECT_EQ(w.DataCredito, 0);
  EXPECT_EQ(w.ValorRecebido, Currency(123.45));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(5)->DescricaoMotivoRejeicaoComando().Text(),
            "010 - Outros Motivos\r\n");
}

TEST_F(Rendimento, Return400Refusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } casos[] = {
      {"outro código da empresa",
       {ComCampos(kHeaderRetornoRendimento, {{27, "00000001111111"}}), kDetalheRetornoRendimento,
        kTrailerRetornoRendimento},
       "Código da Empresa do arquivo inválido."},
      {"motivo que não é número",
       {kHeaderRetornoRendimento, ComCampos(kDetalheRetornoRendimento, {{378, "0000X006"}}), kTrailerRetornoRendimento},
       "Linha 2 do arquivo de retorno: código \"0000X006\" nas posições 378 a 385 não é um número."},
      {"linha curta",
       {kHeaderRetornoRendimento, kDetalheRetornoRendimento.substr(0, 300), kTrailerRetornoRendimento},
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
  linhas.Add(ComCampos(kHeaderRetornoRendimento, {{77, "237"}}));
  linhas.Add(kTrailerRetornoRendimento);
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(linhas); }),
            "ret.txt não é um arquivo de retorno do RENDIMENTO");
  // a file of a header and a trailer only: the file's data, no title, the beneficiary as it was
  Titulo();
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoRendimento, kTrailerRetornoRendimento});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.Cedente().CNPJCPF(), "11.222.333/0001-81");
}

TEST_F(Rendimento, Return400TakesTheBeneficiaryWhenAsked) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(
      boleto, {ComCampos(kHeaderRetornoRendimento, {{27, "00000001111111"}, {47, "OUTRA EMPRESA"}}),
               ComCampos(kDetalheRetornoRendimento, {{2, "01" "000" "52998224725"}}), kTrailerRetornoRendimento});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.CodigoCedente, "00000001111111");
  EXPECT_EQ(c.Nome, "OUTRA EMPRESA");
  EXPECT_EQ(c.TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(c.CNPJCPF(), "529.982.247-25");
  EXPECT_EQ(c.Agencia(), "0000");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

TEST_F(Rendimento, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 6, toRetornoLiquidado, "06", "06-Liquidacao Normal"},
               {c400, 7, toRetornoLiquidadoParcialmente, "07", ""},
               {c400, 15, toRetornoLiquidadoEmCartorio, "15", "15-Baixa Rejeitada"},
               {c400, 40, toRetornoBaixaPorProtesto, "40", "40-Tarifa de Entrada (debitada na Liquidação) "},
               {c400, 43, toRetornoDespesasProtesto, "43", "43-Baixado por ter sido protestado"},
               {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  EXPECT_EQ(Banco().TipoOcorrenciaToCod(toRetornoConfirmacaoProtesto), "02");
  EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(toRetornoConfirmacaoProtesto), "02-Entrada Confirmada");
  int lidos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo)
    if (Banco().CodOcorrenciaToTipo(codigo) != toRetornoOutrasOcorrencias) ++lidos;
  EXPECT_EQ(lidos, 19);
  int movimentos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo)
    if (Banco().CodOcorrenciaToTipoRemessa(codigo) != toRemessaRegistrar) ++movimentos;
  EXPECT_EQ(movimentos, 10);
  EXPECT_EQ(Banco().CodOcorrenciaToTipoRemessa(10), toRemessaNaoProtestar);
  EXPECT_EQ(Banco().CodOcorrenciaToTipoRemessa(47), toRemessaAlterarValorTitulo);
  // the reasons of each of the three lists, counted, with the texts that end in a blank kept
  const auto contar = [this](TOrvoTipoOcorrencia tipo) {
    int n = 0;
    for (int codigo = 0; codigo <= 999; ++codigo)
      if (Banco().CodMotivoRejeicaoToDescricao(tipo, codigo).find("Outros Motivos") == std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(contar(toRetornoRegistroRecusado), 35);
  EXPECT_EQ(contar(toRetornoLiquidadoEmCartorio), 3);
  EXPECT_EQ(contar(toRetornoBaixadoFrancoPagamento), 22);
  teste::VerificarMotivosNumericos(
      boleto, {{c400, toRetornoRegistroRecusado, 10, "10-Logradouro não informado "},
               {c400, toRetornoRegistroRecusado, 87, "87-Excede Prazo máximo entre emissão e vencimento"},
               {c400, toRetornoBaixadoFrancoPagamento, 26, "26-Espécie de documento inválida "},
               {c400, toRetornoBaixadoFrancoPagamento, 44, "44-Título zerado ou em branco; ou não numérico na remessa "},
               {c400, toRetornoBaixadoFrancoPagamento, 38,
                "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
               {c400, toRetornoBaixadoFrancoPagamento, 12345, "123 - Outros Motivos"},
               {c400, toRetornoLiquidadoEmCartorio, 8, "08-Solicitação de baixa para título em float"},
               {c400, toRetornoLiquidado, 6, ""}});
}

}  // namespace
}  // namespace orvo::boleto
