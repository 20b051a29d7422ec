// boleto/bancos/banco_sofisa_santander_test.cpp — Banco Sofisa under bank 33: the nosso-número digit
// against the independent modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400
// detail laid out by hand from the bank's position table (and the instructions it writes into the
// title), the return read from hand-made files of banks 033 and 637, and the code and reason tables.
#include "boleto/bancos/banco_sofisa_santander.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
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

class SofisaSantander : public ::testing::Test {
 protected:
  SofisaSantander() { Preparar(boleto); }
  // Agency 0123-4, account 1234567-8, beneficiary code 1234567, modality 101, transmission code
  // 12345678901234567890.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoSofisaSantander, "123", "4", "1234567", "8");
    c.CodigoCedente = "1234567";
    c.Modalidade = "101";
    c.CodigoTransmissao = "12345678901234567890";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "101", const std::string& nosso_numero = "456") {
    return teste::TituloSimplesDM(b, carteira, nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "101", const std::string& nosso_numero = "456") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBoleto boleto;
};

TEST_F(SofisaSantander, NossoNumeroDigitPrintedFieldsAndBarcode) {
  for (int n = 1; n <= 60; ++n) {
    TOrvoTitulo& t = Titulo("101", std::to_string(n * 7));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), teste::DigitoMod11Zero(t.NossoNumero(), 9)) << n;
  }
  TOrvoTitulo& t = Titulo("101", "456");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "000000000456 1");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("101", "123")), "000000000123 6");
  TOrvoTitulo& quatro = Titulo("4", "456");
  boleto.Banco().MontarCampoNossoNumero(quatro);
  EXPECT_EQ(quatro.Carteira(), "0101");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "0123-4/1234567");
  boleto.Cedente().AgenciaDigito.clear();
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "1234567");
  const std::vector<std::string> barras = teste::ConferirSlips(boleto.Banco().BancoClass(), t,
                                                               {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "0339");
  EXPECT_EQ(barras[0].substr(19), "9" "1234567" "0000000004561" "0" "101");
  EXPECT_EQ(barras[0].substr(27, 13), "0000000004561");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string DetalheSS(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "12345678901234567890" "S456"}, {63, "00000000000" "000000000456" "1"},
                     {90, "0" + std::string(13, '0') + "00"}, {108, "4" "01" "DOC456"},
                     {121, "050325" "0000000015050" "033" "00000" "01" "N" "010225" "0000" + std::string(13, '0') + "000000" +
                               std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO      " "SP" "EMPRESA X"},
                     {392, "00" "0" + sequencia}});
}

TEST_F(SofisaSantander, FileByteForByte) {
  Titulo();
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12345678901234567890" "EMPRESA X"},
                                    {77, "637BANCO SOFISA SA100125"}, {395, "000001"}}),
                        DetalheSS("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(SofisaSantander, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"carteira 102: a agência e seu dígito", [](TOrvoTitulo& t) { t.SetCarteira("102"); }, 140, "033" "01234"},
      {"carteira 102 é o código 5", [](TOrvoTitulo& t) { t.SetCarteira("102"); }, 108, "5"},
      {"carteira 201", [](TOrvoTitulo& t) { t.SetCarteira("201"); }, 108, "6"},
      {"carteira 7: ela mesma", [](TOrvoTitulo& t) { t.SetCarteira("7"); }, 108, "7"},
      {"protesto sem instrução: 06 e 00", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 157, "0600"},
      {"protesto com instrução 05: 05 e 06", [](TOrvoTitulo& t) {
         t.SetDiasDeProtesto(10);
         t.Instrucao1 = "05";
       }, 157, "0506"},
      {"sem protesto: instrução 2 em 00", [](TOrvoTitulo& t) {
         t.Instrucao1 = "02";
         t.Instrucao2 = "07";
       }, 157, "0200"},
      {"dias de protesto", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 392, "10"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "06"},
      {"espécie CH: ela mesma", [](TOrvoTitulo& t) { t.EspecieDoc = "CH"; }, 148, "CH"},
      {"documento: letras e dígitos", [](TOrvoTitulo& t) { t.NumeroDocumento = "nf-12/3"; }, 111, "NF123     "},
      {"desconto de 2025", [](TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(2025, 2, 25); }, 174, "250225"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // the instructions written stay in the title
  TOrvoBoleto b;
  Preparar(b);
  TOrvoTitulo& t = Titulo(b);
  t.SetDiasDeProtesto(10);
  teste::GerarEmArquivo(b, 1, 400);
  EXPECT_EQ(t.Instrucao1, "06");
  // a carteira code of two digits does not fit its place: refused
  TOrvoBoleto longa;
  Preparar(longa);
  Titulo(longa, "99");
  EXPECT_EQ(teste::RecusaDaRemessa(longa), "Banco Sofisa: Carteira do título \"DOC456\" (99) não cabe em 1 posição");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

const std::string kHeaderRetSS =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "033"}, {95, "150325"}, {395, "000001"}});
const std::string kDetalheRetSS =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S456"}, {63, "00000004561"}, {95, "000000000999" " " "4" "06" "140325" "DOC456"},
                {147, "050325" "0000000015050"}, {169, "01234" "01" "0000000000150"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020"},
                {378, "00000000" "170325"}, {395, "000002"}});
const std::string kTrailerRetSS = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(SofisaSantander, ReturnOfBanks033And637) {
  for (const char* banco : {"033", "637"}) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {ComCampos(kHeaderRetSS, {{77, banco}}), kDetalheRetSS, kTrailerRetSS});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << banco;
    TOrvoTitulo& t = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero, "S456" + std::string(21, ' '));
    EXPECT_EQ(t.NossoNumero(), "000000004561");
    EXPECT_EQ(t.NossoNumeroCorrespondente, "000000000999");
    EXPECT_EQ(t.ValorRecebido, Currency(148.50));
    EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
    EXPECT_EQ(b.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  }
  TOrvoBoleto outro;
  Preparar(outro);
  outro.NomeArqRetorno = "x.ret";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetSS, {{77, "341"}}));
  linhas.Add(kTrailerRetSS);
  EXPECT_EQ(ExceptionMessage([&] { outro.Banco().BancoClass().LerRetorno400(linhas); }),
            "x.retnão é um arquivo de retorno do Banco Sofisa");
}

TEST_F(SofisaSantander, ReturnReasons) {
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* descricoes;
  } casos[] = {
      {"entrada rejeitada: o texto do banco", ComCampos(kDetalheRetSS, {{109, "03"}, {378, "03"}}), toRetornoRemessaRejeitada,
       "03 CEP inválido – Não temos cobrador – Cobrador não Localizado\r\n"},
      {"entrada rejeitada: o texto da Sofisa", ComCampos(kDetalheRetSS, {{109, "03"}, {378, "04"}}),
       toRetornoRemessaRejeitada, "04 Sigla do Estado inválida\r\n"},
      {"motivo desconhecido", ComCampos(kDetalheRetSS, {{109, "16"}, {378, "ZZ"}}), toRetornoInstrucaoRejeitada,
       "?? Código de motivo não reconhecido!\r\n"},
      {"código 01", ComCampos(kDetalheRetSS, {{109, "01"}}), toRetornoOutrasOcorrencias, ""},
      {"código 00", ComCampos(kDetalheRetSS, {{109, "00"}}), toRetornoOutrasOcorrencias, ""},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeaderRetSS, c.detalhe, kTrailerRetSS});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
    EXPECT_NO_THROW(r.OcorrenciaOriginal().Descricao()) << c.caso;
  }
}

TEST_F(SofisaSantander, CodeTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 2, toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
                                       {c400, 3, toRetornoRemessaRejeitada, "03", "Entrada Rejeitada - ver motivo"},
                                       {c400, 15, toRetornoBaixaRejeitada, "15", "Baixa Rejeitada - ver motivo"},
                                       {c400, 16, toRetornoInstrucaoRejeitada, "16", "Instrução Rejeitada - ver motivo"},
                                       {c400, 40, toRetornoDebitoTarifas, "28", "Débito de Tarifas/Custas – Correspondentes"},
                                       {c400, 1, toRetornoOutrasOcorrencias, "", ""}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(98), toRemessaNaoProtestar);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().GerarRegistroHeader240(1); }), "Não permitido para o layout deste banco.");
}

}  // namespace
}  // namespace orvo::boleto
