// boleto/bancos/banco_unicred_es_test.cpp — Unicred do Brasil (136) on the Unicred RS layout: the
// nosso-número digit against an independent checker, the barcode judged by the interbank checker,
// the CNAB 400 and CNAB 240 remittances laid out by hand, both returns read from hand-made files
// with the nosso-número width put back, and the tables of occurrences, complements and channels.
#include "boleto/bancos/banco_unicred_es.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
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

class UnicredES : public ::testing::Test {
 protected:
  UnicredES() { Preparar(boleto); }
  // Agency 1234-5, account 1234567-8, beneficiary code 987654.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobUnicredES, "1234", "5", "1234567", "8");
    c.CodigoCedente = "987654";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "1234", double valor = 150.50) {
    return teste::TituloPaulista(b, "11", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "1234", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoUnicredES& Banco() { return dynamic_cast<TOrvoBancoUnicredES&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(UnicredES, NossoNumeroDigitOverTheNumberAlone) {
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), teste::DigitoMod11Zero(t.NossoNumero(), 9)) << n;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("1234")), "0000001234-3");
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "1369");
  // agency, the last ten of account and digit, nosso número and its digit
  EXPECT_EQ(barras.substr(19), "1234" "0012345678" "0000001234" "3");
  teste::ConferirSlips(boleto.Banco().BancoClass(), t, {{2025, 3, 5, 150.50, "0000015050"}});
}

std::string DetalheUnicredES() {
  return Linha(400, {{1, "1" "01234" "5" "000001234567" "8" "0" "011" "0000000000000" "S1234"},
                     {63, "136" "00"}, {93, "0" "3" "0000000000" "5" "N" "N" " " "01" "S1234"},
                     {121, "050325" "0000000015050" "0000000000" "0" "010225" "0" "3" "00"},
                     {161, std::string(13, '0') + "000000" + std::string(13, '0') + "00000012343" "00" +
                               std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {355, "SP"}, {395, "000002"}});
}

TEST_F(UnicredES, Cnab400FileByteForByte) {
  Titulo();
  boleto.LayoutRemessa = c400;
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000000987654" "EMPRESA X"},
                                    {77, "136UNICRED DO BRAS"}, {95, "100125"}, {108, "000" "0000007"}, {395, "000001"}}),
                        DetalheUnicredES(), Linha(400, {{1, "9"}, {395, "000003"}})});
  // under batch version 944 the bank is named UNICRED, and its name is back afterwards
  boleto.Banco().SetLayoutVersaoLote(944);
  EXPECT_EQ(Pos(teste::GerarEmArquivo(boleto, 7, 400)[0], 77, 18), "136UNICRED        ");
  EXPECT_EQ(boleto.Banco().Nome(), "UNICRED DO BRASIL");
}

TEST_F(UnicredES, Cnab400DetailCodesByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"2% de 100,00 em valor fixo", [](TOrvoTitulo& t) {
         t.SetValorDocumento(100.00);
         t.CodigoMulta = cmValorFixo;
         t.PercentualMulta = 2;
       }, 94, "1" "0000000200"},
      {"percentual cortado, não arredondado", [](TOrvoTitulo& t) {
         t.SetValorDocumento(100.99);
         t.CodigoMulta = cmValorFixo;
         t.PercentualMulta = 2;
       }, 94, "1" "0000000201"},
      {"multa de valor fixo", [](TOrvoTitulo& t) {
         t.CodigoMulta = cmPercentual;
         t.MultaValorFixo = true;
         t.PercentualMulta = 5;
       }, 94, "1" "0000000500"},
      {"juros zero com taxa mensal", [](TOrvoTitulo& t) { t.CodigoMoraJuros = cjTaxaMensal; }, 105, "5"},
      {"juros mensais", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorMensal;
         t.ValorMoraJuros = 0.5;
       }, 105, "3"},
      {"caucionada", [](TOrvoTitulo& t) { t.CaracTitulo = tcCaucionada; }, 107, "S"},
      {"caucionada de espécie CC", [](TOrvoTitulo& t) {
         t.CaracTitulo = tcCaucionada;
         t.EspecieDoc = "CC";
       }, 107, "N"},
      {"abatimento sem movimento 04", [](TOrvoTitulo& t) { t.ValorAbatimento = 5.00; }, 206, "0000000000000"},
      {"abatimento concedido", [](TOrvoTitulo& t) {
         t.ValorAbatimento = 5.00;
         t.OcorrenciaOriginal().Tipo = toRemessaConcederAbatimento;
       }, 206, "0000000000500"},
      {"protesto em 5 dias", [](TOrvoTitulo& t) {
         t.CodigoNegativacao = cnProtestarCorrido;
         t.SetDiasDeProtesto(5);
       }, 158, "105"},
      {"CEP com hífen", [](TOrvoTitulo& t) { t.Sacado().CEP = "88015-100"; }, 327, "88015100"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c400;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  // another version of the layout leaves the pledge flag blank
  TOrvoBoleto b;
  Preparar(b);
  b.LayoutRemessa = c400;
  b.Banco().SetLayoutVersaoArquivo(84);
  Titulo(b).CaracTitulo = tcCaucionada;
  EXPECT_EQ(Pos(teste::GerarEmArquivo(b, 1, 400)[1], 107, 1), " ");
}

TEST_F(UnicredES, Cnab240HeadersAndSegments) {
  Titulo("1").PercentualMulta = 2;
  Titulo("2", 10.00);
  boleto.LayoutRemessa = c240;
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], Linha(240, {{1, "13600000         2" "11222333000181"}, {53, "01234" "5" "00000000987654" "Empresa x"},
                              {103, "UNICRED DO BRASIL"},
                              {143, "1" "10012025" "000000" "000007" "085" "00000" "000" "REMESSA-PRODUCAO "}}));
  EXPECT_EQ(l[1], Linha(240, {{1, "13600011R01  044 2" "011222333000181"},
                              {54, "01234" "5" "0000001234567" "8" "Empresa x"},
                              {184, "00000007" "10012025" "00000000" "00"}}));
  EXPECT_EQ(l[2], Linha(240, {{1, "1360001300001P 01" "01234" "5" "000001234567" "8" "0" "00000000019"},
                              {57, "11"}, {63, "DOC1"}, {78, "05032025" "000000000015050"},
                              {107, "N" "N" "N" "01022025" "5"},
                              {127, std::string(15, '0') + "0" "00000000" + std::string(15, '0')},
                              {181, std::string(15, '0') + "S1"}, {221, "300"}, {228, "09" + std::string(10, '0')}}));
  // Q and R as Unicred RS writes them; the sequence runs on over the title without R
  EXPECT_EQ(Pos(l[3], 1, 18), "1360001300002Q 012");
  EXPECT_EQ(Pos(l[4], 1, 17) + Pos(l[4], 66, 24), "1360001300003R 01" "1" "        " "000000000000301");
  EXPECT_EQ(Pos(l[5], 1, 17), "1360001300004P 01");
  EXPECT_EQ(Pos(l[6], 1, 17), "1360001300005Q 01");
  EXPECT_EQ(Pos(l[7], 1, 35), "13600015         000007000002000000");
  EXPECT_EQ(Pos(l[8], 1, 29), "13699999         000001000009");
  // batch version 944 names the bank UNICRED and writes version 044
  boleto.Banco().SetLayoutVersaoLote(944);
  const std::vector<std::string> m = teste::GerarEmArquivo(boleto, 7, 240);
  EXPECT_EQ(Pos(m[0], 103, 30), "UNICRED                       ");
  EXPECT_EQ(Pos(m[1], 14, 3), "044");
}

TEST_F(UnicredES, Cnab240ProtestNegativationAndDocumentNumber) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"protesto em 5 dias úteis", [](TOrvoTitulo& t) {
         t.CodigoNegativacao = cnProtestarUteis;
         t.SetDiasDeProtesto(5);
       }, 221, "205"},
      {"negativação em dias úteis", [](TOrvoTitulo& t) {
         t.CodigoNegativacao = cnNegativarUteis;
         t.SetDiasDeNegativacao(30);
       }, 221, "530"},
      {"não negativar", [](TOrvoTitulo& t) { t.CodigoNegativacao = cnNaoNegativar; }, 221, "600"},
      {"não protestar, com dias de protesto", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(5); }, 221, "300"},
      {"sem código", [](TOrvoTitulo& t) {
         t.CodigoNegativacao = cnNenhum;
         t.SetDiasDeProtesto(5);
       }, 221, "000"},
      {"isento com juros", [](TOrvoTitulo& t) { t.ValorMoraJuros = 1.50; }, 118, "5        " "000000000000000"},
      {"juros por dia", [](TOrvoTitulo& t) {
         t.CodigoMoraJuros = cjValorDia;
         t.ValorMoraJuros = 1.50;
       }, 118, "1        " "000000000000150"},
      {"caucionada", [](TOrvoTitulo& t) { t.CaracTitulo = tcCaucionada; }, 108, "S"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.LayoutRemessa = c240;
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 240);
    EXPECT_EQ(Pos(l[2], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
  TOrvoBoleto b;
  Preparar(b);
  b.LayoutRemessa = c240;
  Titulo(b).CodigoNegativacao = cnProtestarUteis;
  EXPECT_EQ(teste::RecusaDaRemessa(b), "Informar a propriedade DiasDeProtesto !");
  b.ListadeBoletos().GetObject(0)->CodigoNegativacao = cnNegativar;
  EXPECT_EQ(teste::RecusaDaRemessa(b), "Informar a propriedade DiasDeNegativacao !");

  // a beneficiary in Santa Catarina: the first ten characters right-aligned, the title unchanged,
  // the same file on every run
  TOrvoBoleto sc;
  Preparar(sc);
  sc.LayoutRemessa = c240;
  sc.Cedente().UF = "SC";
  Titulo(sc).NumeroDocumento = "NF-1234567890";
  const std::vector<std::string> primeiro = teste::GerarEmArquivo(sc, 1, 240);
  EXPECT_EQ(Pos(primeiro[2], 63, 15), "     NF-1234567");
  EXPECT_EQ(sc.ListadeBoletos().GetObject(0)->NumeroDocumento, "NF-1234567890");
  EXPECT_EQ(teste::GerarEmArquivo(sc, 1, 240), primeiro);
}

// ---- Return ------------------------------------------------------------------------------------

const std::string kHeader400UnicredES =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "136UNICRED DO BRAS"},
                {95, "150325" "0000009" "00000000987654"}, {395, "000001"}});
const std::string kDetalhe400UnicredES =
    Linha(400, {{1, "102" "11222333000181" "1234" "5" "01234567" "8"}, {46, "0000000000001234"},
                {109, "06" "140325" "DOC1234"}, {147, "050325" "0000000015050" "237" "0001"},
                {176, "170325" "0000150"}, {254, "0000000015000"}, {280, "S1234"},
                {306, "0000000015000" "00" "  " "A5" "99" "00"}, {395, "000002"}});
const std::string kTrailer400UnicredES = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(UnicredES, Return400ReadsByTheOriginatingInstruction) {
  teste::LerRetornoDasLinhas(boleto, {kHeader400UnicredES, kDetalhe400UnicredES,
                                      ComCampos(kDetalhe400UnicredES, {{327, "02"}}), kTrailer400UnicredES});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "00000000000001234");
  EXPECT_EQ(t.SeuNumero, "S1234                     ");
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // every complement with its text, blanks read as "00"
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n00\r\nA5\r\n99\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(),
            "00 - Sem Complemento a informar\r\n00 - Sem Complemento a informar\r\nA5 - Título Liquidado\r\n\r\n");
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->OcorrenciaOriginal().Tipo, toRemessaBaixar);
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);

  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outro código da empresa",
       {ComCampos(kHeader400UnicredES, {{108, "00000000111111"}}), kDetalhe400UnicredES, kTrailer400UnicredES},
       "Código da Empresa do arquivo inválido"},
      {"outra agência", {kHeader400UnicredES, ComCampos(kDetalhe400UnicredES, {{18, "4321"}}), kTrailer400UnicredES},
       "Agencia: 4321 \\ Conta: 01234567 do arquivo não correspondem aos dados do Cedente!"},
      {"valor que não é número",
       {kHeader400UnicredES, ComCampos(kDetalhe400UnicredES, {{153, "00000000150X0"}}), kTrailer400UnicredES},
       "Linha 2 do arquivo de retorno: valor \"00000000150X0\" nas posições 153 a 165 não é um número."},
      {"instrução de origem que não é número",
       {kHeader400UnicredES, ComCampos(kDetalhe400UnicredES, {{327, "0X"}}), kTrailer400UnicredES},
       "Linha 2 do arquivo de retorno: código \"0X\" nas posições 327 a 328 não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(b.ListadeBoletos().Count(), 0) << c.caso;
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 10) << c.caso;
  }
  TOrvoBoleto b;
  Preparar(b);
  b.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(b, {ComCampos(kHeader400UnicredES, {{108, "00000000111111"}}), kDetalhe400UnicredES,
                                 kTrailer400UnicredES});
  EXPECT_EQ(b.Cedente().CodigoCedente, "00000000111111");
}

const std::string kHeader240UnicredES =
    Linha(240, {{1, "13600000         2" "11222333000181"}, {53, "01234" "5" "00000000987654" "EMPRESA X"},
                {143, "2" "15032025"}, {158, "000009"}});
const std::string kLote240UnicredES = Linha(240, {{1, "13600011T01  044 2" "011222333000181"}});
const std::string kT240UnicredES =
    Linha(240, {{1, "1360001300001T 06"}, {39, "0000000000000001234" "1" "DOC1234"},
                {74, "05032025" "000000000015050"}, {199, "000000000000150" "E10"}});
const std::string kU240UnicredES =
    Linha(240, {{1, "1360001300002U 06"}, {78, "000000000015000"}, {108, "333" + std::string(12, '0')},
                {138, "14032025" "17032025"}});
const std::string kTrailer240UnicredES = Linha(240, {{1, "13699999"}});

TEST_F(UnicredES, Return240ComplementAndLiquidationChannel) {
  teste::LerRetornoDasLinhas(boleto, {kHeader240UnicredES, kLote240UnicredES, kT240UnicredES, kU240UnicredES,
                                      Linha(240, {{1, "13600015"}}), kTrailer240UnicredES});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "0000000000000001234");
  EXPECT_EQ(t.NumeroDocumento, "DOC1234        ");
  EXPECT_EQ(t.SeuNumero, "DOC1234        ");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "E10\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], TOrvoBancoUnicredES::CodComplementoMovimento("E10"));
  EXPECT_EQ(t.CodigoLiquidacao, "333");
  EXPECT_EQ(t.CodigoLiquidacaoDescricao, "333 Pix");
  EXPECT_EQ(t.ValorOutrasDespesas, Currency());
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  // the layout's nosso-número width is back
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
  EXPECT_EQ(Titulo("1234").NossoNumero(), "0000001234");
  // a blank complement is kept, with no text; another CNPJ is refused and the width still put back
  TOrvoBoleto b;
  Preparar(b);
  teste::LerRetornoDasLinhas(b, {kHeader240UnicredES, kLote240UnicredES, ComCampos(kT240UnicredES, {{214, "   "}}),
                                 kU240UnicredES, kTrailer240UnicredES});
  EXPECT_EQ(b.ListadeBoletos().GetObject(0)->MotivoRejeicaoComando().Text(), "\r\n");
  EXPECT_EQ(b.ListadeBoletos().GetObject(0)->DescricaoMotivoRejeicaoComando().Text(), "\r\n");
  EXPECT_EQ(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(b, {ComCampos(kHeader240UnicredES, {{19, "11444777000161"}}), kLote240UnicredES,
                                             kTrailer240UnicredES});
            }),
            "CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!");
  EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(UnicredES, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 1, toRetornoLiquidadoEmCartorio, "01", "01-Título Protestado Pago em Cartório"},
                                       {c240, 14, toRetornoTituloDescontavel, "14",
                                        "14-Título Com Desistência de Garantia em Operação de Desconto"},
                                       {c400, 50, toRetornoOutrasOcorrencias, "02", "02-Instrução Confirmada"}});
  teste::VerificarCodigosRemessa(boleto, {{toRemessaCancelarInstrucaoProtestoBaixa, "25", "01"},
                                          {toRemessaAlterarSeuNumero, "01", "22"},
                                          {toRemessaSustarProtestoManterCarteira, "01", "11"},
                                          {toRemessaAlterarDadosPagador, "23", "23"}});
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRemessaProtestoAutomatico), "26-Protesto automático");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(25), toRemessaSustarProtestoBaixarTitulo);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9), "09 – Protestar");
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 77), "XX – Evento Não Mapeado");
  const struct {
    const char* codigo;
    const char* texto;
  } complementos[] = {{"00", "00 - Sem Complemento a informar"},
                      {"48", "48 - CEP Inválido"},
                      {"130", "130 - Aguardar um dia útil após o vencimento para protestar"},
                      {"E11", "E11 - Instrução \"26 – Protesto Automático\", usada erroneamente para título vencido"},
                      {"ZZ", ""},
                      {"99", ""},
                      {"-1", ""},
                      {"", ""}};
  for (const auto& c : complementos) EXPECT_EQ(TOrvoBancoUnicredES::CodComplementoMovimento(c.codigo), c.texto) << c.codigo;
  EXPECT_EQ(TOrvoBancoUnicredES::CodComplementoMovimento("E10").rfind("E10 – Instrução \"09 – Protestar\", usada", 0), 0u);
  EXPECT_EQ(TOrvoBancoUnicredES::CodigoLiquidacaoDescricao(168), "168 Banco Correspondente");
  EXPECT_EQ(TOrvoBancoUnicredES::CodigoLiquidacaoDescricao(999), "");
}

}  // namespace
}  // namespace orvo::boleto
