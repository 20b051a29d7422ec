// boleto/bancos/banco_sofisa_test.cpp — Banco Sofisa: the nosso-número digit against an independent
// modulo-10 checker, the printed fields (and the carteira they rewrite), the barcode judged by the
// interbank checker, the CNAB 400 remittance laid out by hand from the bank's position tables, the
// return read from hand-made files, and the code and reason tables.
#include "boleto/bancos/banco_sofisa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/banco_de_teste_test_support.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulos_grupo3_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

// Modulo 10 with weights 2 and 1 from the rightmost character, a non-digit counting 0 but keeping
// its weight, the digits of a product summed; 10 minus the remainder, 0 for a multiple of 10.
std::string DigitoMod10Sofisa(const std::string& texto) {
  int soma = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[texto.size() - 1 - i];
    const int produto = (c >= '0' && c <= '9' ? c - '0' : 0) * (i % 2 == 0 ? 2 : 1);
    soma += produto / 10 + produto % 10;
  }
  return std::to_string((10 - soma % 10) % 10);
}

class Sofisa : public ::testing::Test {
 protected:
  Sofisa() { Preparar(boleto); }
  // Agency 4321-0, account 1234567-8, beneficiary code 123456, transmission code 12345678901234567890,
  // operation 1234567.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoSofisa, "4321", "0", "1234567", "8");
    c.CodigoCedente = "123456";
    c.CodigoTransmissao = "12345678901234567890";
    c.Operacao = "1234567";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "121", const std::string& nosso_numero = "55") {
    return teste::TituloSimplesDM(b, carteira, nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "121", const std::string& nosso_numero = "55") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBoleto boleto;
};

TEST_F(Sofisa, NossoNumeroDigitPrintedFieldsAndBarcode) {
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo("121", std::to_string(n * 13));
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), DigitoMod10Sofisa("4321" "121" + t.NossoNumero())) << n;
  }
  // a carteira that is not a number keeps its weights
  TOrvoTitulo& letras = Titulo("A1", "55");
  EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(letras), DigitoMod10Sofisa("4321" "A1" "0000000055"));
  // carteira 4 is printed (and kept) as 101
  TOrvoTitulo& t = Titulo("4", "55");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), "43210/101/0000000055-4");
  EXPECT_EQ(t.Carteira(), "101");
  const struct {
    const char* carteira;
    const char* impressa;
  } casos[] = {{"1", "121"}, {"5", "102"}, {"6", "201"}, {"2", "002"}};
  for (const auto& c : casos) {
    TOrvoTitulo& r = Titulo(c.carteira, "55");
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(r).substr(6, 3), c.impressa) << c.carteira;
    EXPECT_EQ(r.Carteira(), c.impressa) << c.carteira;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), "43210/123456");
  const std::vector<std::string> barras = teste::ConferirSlips(boleto.Banco().BancoClass(), t,
                                                               {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "6379");
  EXPECT_EQ(barras[0].substr(19), "4321" "101" "1234567" "0000000055" "4");
  // The bar code carries the bank's portfolio code as the printed nosso número does, whichever is
  // built first: the slip answered and the slip printed are one.
  for (const auto& c : casos) {
    TOrvoTitulo& antes = Titulo(c.carteira, "55");
    const std::string codigo = boleto.Banco().MontarCodigoBarras(antes);
    EXPECT_EQ(codigo.substr(23, 3), c.impressa) << c.carteira;
    boleto.Banco().MontarCampoNossoNumero(antes);
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(antes), codigo) << c.carteira;
  }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeaderSofisa = Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12345678901234567890" "EMPRESA X"},
                                              {77, "637BANCO SOFISA SA100125"}, {395, "000001"}});

std::string DetalheSofisa(const std::string& sequencia) {
  return Linha(400, {{1, "1" "02" "11222333000181" "12345678901234567890" "S55"}, {63, "0000000055" "2"},
                     {90, "0" + std::string(13, '0') + "00"}, {108, "6" "01" "DOC55"},
                     {121, "050325" "0000000015050" "637" "00000" "01" "N" "010225" "0000" + std::string(13, '0') + "000000" +
                               std::string(39, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                     {275, "RUA A 10"}, {315, "CENTRO"}, {327, "01310100" "SAO PAULO      " "SP" "EMPRESA X"},
                     {392, "00" "0" + sequencia}});
}

TEST_F(Sofisa, FileByteForByte) {
  Titulo();
  teste::EsperarLinhas(teste::GerarEmArquivo(boleto, 7, 400),
                       {kHeaderSofisa, DetalheSofisa("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Sofisa, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"carteira 101", [](TOrvoTitulo& t) { t.SetCarteira("101"); }, 108, "4"},
      {"carteira 102", [](TOrvoTitulo& t) { t.SetCarteira("102"); }, 108, "5"},
      {"carteira 201", [](TOrvoTitulo& t) { t.SetCarteira("201"); }, 108, "6"},
      {"carteira 999", [](TOrvoTitulo& t) { t.SetCarteira("999"); }, 108, "1"},
      {"espécie DM com brancos", [](TOrvoTitulo& t) { t.EspecieDoc = " DM "; }, 148, "01"},
      {"espécie dm: ela mesma, em maiúsculas", [](TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "DM"},
      {"espécie DMI: suas duas primeiras letras", [](TOrvoTitulo& t) { t.EspecieDoc = "DMI"; }, 148, "DMN"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "12"},
      {"multa percentual, quatro casas", [](TOrvoTitulo& t) { t.PercentualMulta = 2.5; }, 90, "2" "0000000025000" "00"},
      {"multa de valor fixo, em centavos", [](TOrvoTitulo& t) {
         t.MultaValorFixo = true;
         t.PercentualMulta = 5;
         t.DataMulta = rtl::EncodeDate(2025, 3, 15);
       }, 90, "2" "0000000000500" "10"},
      {"protesto em 99 dias, o mais que duas posições levam", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(99); }, 392, "99"},
      {"protesto em 10 dias", [](TOrvoTitulo& t) { t.SetDiasDeProtesto(10); }, 392, "10"},
      {"avalista", [](TOrvoTitulo& t) { t.Sacado().SacadoAvalista().NomeAvalista = "Maria"; }, 352, "MARIA "},
      {"CEP pelos seus dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"não protestar", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaNaoProtestar; }, 109, "10"},
      {"desconto", [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(2025, 2, 25);
         t.ValorDesconto = 5.00;
       }, 174, "250225" "0000000000500"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(Sofisa, MessageRecordAndNFeKey) {
  TOrvoTitulo& t = teste::TituloCompleto(boleto, "121", "55");
  // (two places for the protest days: the rich title's 120 would be refused)
  t.SetDiasDeProtesto(12);
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(1)));
  ASSERT_EQ(l.size(), 4u);
  const auto mensagem = [](int i) { return foundation::CompletarADireita("MENSAGEM " + std::to_string(i), 69); };
  EXPECT_EQ(l[2], Linha(400, {{1, "20" + mensagem(1) + mensagem(2) + mensagem(3) + mensagem(4) + mensagem(5)},
                              {395, "000003"}}));
  EXPECT_EQ(l[3], Linha(400, {{1, "9"}, {395, "000004"}}));
  EXPECT_EQ(t.Mensagem().Count(), 7);

  TOrvoBoleto n;
  Preparar(n);
  teste::TituloComNFe(n, "121", "55", 2);
  n.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> c = teste::LinhasCrLf(orvo::testing::ReadFileBytes(n.GerarRemessa(2)));
  ASSERT_EQ(c.size(), 3u);
  ASSERT_EQ(c[1].size(), 444u);
  EXPECT_EQ(c[1].substr(400), teste::ChaveNFeDeTeste(1));
  EXPECT_EQ(c[1].substr(0, 400), DetalheSofisa("000002"));
}

TEST_F(Sofisa, Cnab240IsRefused) {
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().GerarRegistroHeader240(1); }), "Não permitido para o layout deste banco.");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

const std::string kHeaderRetSofisa =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "637"}, {95, "150325"}, {109, "00042"}, {395, "000001"}});
const std::string kDetalheRetSofisa =
    Linha(400, {{1, "102" "11222333000181"}, {38, "S55"}, {63, "0000000055" "4"}, {95, "0000000000999" "6" "06" "140325" "DOC55"},
                {147, "050325" "0000000015050"}, {169, "43210" "01" "0000000000150"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020"},
                {378, "00000000" "170325"}, {395, "000002"}});
const std::string kTrailerRetSofisa = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Sofisa, ReturnOfASettlement) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetSofisa, kDetalheRetSofisa, kTrailerRetSofisa});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.SeuNumero, "S55");
  EXPECT_EQ(t.NossoNumero(), "0000000055");
  EXPECT_EQ(t.NossoNumeroCorrespondente, "0000000000999");
  EXPECT_EQ(t.Carteira(), "006");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  // the beneficiary takes the file's name and agency, and its account is emptied
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  EXPECT_EQ(boleto.Cedente().Agencia(), "4321");
  EXPECT_EQ(boleto.Cedente().AgenciaDigito, "0");
  EXPECT_EQ(boleto.Cedente().Conta(), "");
}

TEST_F(Sofisa, ReturnReasonsAndTheNossoNumeroWidth) {
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
    const char* descricoes;
  } casos[] = {
      {"entrada rejeitada: até o primeiro 00", ComCampos(kDetalheRetSofisa, {{109, "03"}, {378, "050014"}}),
       toRetornoRemessaRejeitada, "05\r\n", "05 Data de Vencimento inválida ou fora do prazo mínimo\r\n"},
      {"entrada rejeitada: um código desconhecido", ComCampos(kDetalheRetSofisa, {{109, "03"}, {378, "ZZAB00"}}),
       toRetornoRemessaRejeitada, "ZZ\r\nAB\r\n",
       "Código de motivo não reconhecido!\r\nAB Serviço de \"0\" ou \"5\" e banco cobrador <> zeros\r\n"},
      {"baixa rejeitada", ComCampos(kDetalheRetSofisa, {{109, "15"}, {378, "06"}}), toRetornoBaixaRejeitada, "06\r\n",
       "06 Solicitação de baixa para título não registrado no sistema\r\n"},
      {"instrução rejeitada", ComCampos(kDetalheRetSofisa, {{109, "16"}, {378, "05"}}), toRetornoInstrucaoRejeitada,
       "05\r\n", "05 Data de Vencimento inválida ou fora do prazo mínimo\r\n"},
      {"liquidação: motivo sem texto", ComCampos(kDetalheRetSofisa, {{378, "14"}}), toRetornoLiquidado, "14\r\n", "\r\n"},
      {"ocorrência 00: nenhum motivo", ComCampos(kDetalheRetSofisa, {{109, "00"}, {378, "14"}}), toTipoOcorrenciaNenhum, "",
       ""},
      {"ocorrência 07", ComCampos(kDetalheRetSofisa, {{109, "07"}}), toRetornoOutrasOcorrencias, "", ""},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeaderRetSofisa, c.detalhe, kTrailerRetSofisa});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
    // the reader's types are described without raising: 07's description is empty
    EXPECT_NO_THROW(r.OcorrenciaOriginal().Descricao()) << c.caso;
  }
  // 11 digits of nosso número with LerNossoNumeroCompleto; the bank's maximum is 10 again after
  boleto.LerNossoNumeroCompleto = true;
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetSofisa, kDetalheRetSofisa, kTrailerRetSofisa});
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->NossoNumero(), "00000000554");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(Sofisa, ReturnRefusals) {
  TOrvoBoleto b;
  Preparar(b);
  EXPECT_NE(ExceptionMessage([&] {
              teste::LerRetornoDasLinhas(b, {kHeaderRetSofisa, ComCampos(kDetalheRetSofisa, {{4, "11444777000161"}}),
                                             kTrailerRetSofisa});
            }),
            "");
  TOrvoBoleto vazio;
  Preparar(vazio);
  teste::LerRetornoDasLinhas(vazio, {kHeaderRetSofisa, kTrailerRetSofisa});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetSofisa, {{77, "341"}}));
  outro_banco.Add(kTrailerRetSofisa);
  vazio.NomeArqRetorno = "s.ret";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "s.retnão é um arquivo de retorno do Banco Sofisa");
  // a CNAB 240 return of the bank: the generic reader reads it, then the layout refuses it
  TOrvoBoleto r240;
  Preparar(r240);
  r240.LayoutRemessa = c240;
  rtl::TStringList cnab240;
  cnab240.Add(Linha(240, {{1, "63700000"}, {18, "2" "11222333000181"}, {144, "15032025"}}));
  cnab240.Add(Linha(240, {{1, "63700011"}, {18, "2" "011222333000181"}}));
  cnab240.Add(Linha(240, {{1, "63799999"}}));
  EXPECT_EQ(ExceptionMessage([&] { r240.Banco().BancoClass().LerRetorno240(cnab240); }),
            "Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!");
}

TEST_F(Sofisa, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 1, toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
               {c400, 2, toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
               {c400, 10, toRetornoLiquidado, "06", "Liquidação Normal"},
               {c400, 40, toRetornoDebitoTarifas, "28", "Débito de Tarifas/Custas - Correspondentes"},
               {c400, 43, toRetornoBaixaPorProtesto, "43", "Baixado por ter sido protestado"},
               {c400, 7, toRetornoOutrasOcorrencias, "", ""},
               {c400, 0, toTipoOcorrenciaNenhum, "", ""}});
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  } remessas[] = {{2, toRemessaBaixar}, {7, toRemessaAlterarControleParticipante}, {8, toRemessaAlterarNumeroControle},
                  {18, toRemessaCancelarInstrucaoProtesto}, {98, toRemessaNaoProtestar}, {10, toRemessaRegistrar}};
  for (const auto& r : remessas) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(r.codigo), r.tipo) << r.codigo;
  teste::VerificarMotivos(boleto.Banco().BancoClass(),
                          {{toRetornoRemessaRejeitada, "JI", "JI Espécie de Documento incompatível para produto de Cartão de Crédito"},
                           {toRetornoInstrucaoRejeitada, "99", "99 Ocorrência desconhecida na remessa"},
                           {toRetornoBaixaRejeitada, "08", "08 Solicitação de baixa para título em float"},
                           {toRetornoBaixaRejeitada, "ZZ", "Código de motivo não reconhecido!"},
                           {toRetornoLiquidado, "05", ""}});
  // the lists as the bank publishes them, counted
  EXPECT_EQ(MotivosEntradaSofisa().size(), 102u);
  EXPECT_EQ(MotivosBaixaSofisa().size(), 3u);
  EXPECT_EQ(MotivosInstrucaoSofisa().size(), 38u);
  for (std::span<const char* const> lista : {MotivosEntradaSofisa(), MotivosBaixaSofisa(), MotivosInstrucaoSofisa()})
    for (const char* texto : lista) EXPECT_EQ(std::string(texto).substr(2, 1), " ") << texto;
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().BancoClass().CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, std::string("05")); }),
            "Cnab 240 não implementado!");
}

}  // namespace
}  // namespace orvo::boleto
