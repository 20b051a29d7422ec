// boleto/bancos/banco_pefisa_test.cpp — Pefisa: the nosso-número digit against the independent
// modulo-11 checker, the barcode judged by the interbank checker, the CNAB 400 remittance (C6's
// 710-character detail with the bank's rows, its message record) laid out by hand, the return read
// from hand-made files, and the code tables.
#include "boleto/bancos/banco_pefisa.h"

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
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::Linha;
using teste::Pos;

std::vector<std::string> RemessaPefisa(TOrvoBoleto& b, int numero = 7) {
  orvo::testing::TempDir pasta;
  b.DirArqRemessa = pasta.path().string();
  return teste::LinhasCrLf(orvo::testing::ReadFileBytes(b.GerarRemessa(numero)));
}

class Pefisa : public ::testing::Test {
 protected:
  Pefisa() { Preparar(boleto); }
  // Agency 0001 without digit, account 1234567-8, beneficiary code 123456, transmission code
  // 000012345678 (the account and its digit).
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoPefisa, "0001", "", "1234567", "8");
    c.CodigoCedente = "123456";
    c.CodigoTransmissao = "000012345678";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "13") {
    return teste::TituloSimplesDM(b, "20", nosso_numero);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "13") { return Titulo(boleto, nosso_numero); }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(Pefisa, NossoNumeroDigitPrintedFieldsAndBarcode) {
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), teste::DigitoMod11P("20" + t.NossoNumero())) << n;
  }
  TOrvoTitulo& t = Titulo("13");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "0200000000013 P");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "0001/123456");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Pagavel em toda rede bancaria");
  EXPECT_NO_THROW(Banco().EhObrigatorioAgenciaDV());
  const std::vector<std::string> barras =
      teste::ConferirSlips(Banco(), t, {{2025, 3, 5, 150.50, "0000015050"}, {2025, 2, 22, 0.01, "0000000001"}});
  EXPECT_EQ(barras[0].substr(0, 4), "1749");
  EXPECT_EQ(barras[0].substr(19), "000000123456" "0000000013" "20" "4");
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  EXPECT_EQ(Banco().MontarCodigoBarras(t).substr(43), "3");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

const std::string kHeaderPefisa = Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "000000123456"}, {47, "EMPRESA X"},
                                              {77, "174"}, {95, "100125"}, {387, "00000007"}, {395, "000001"}});

std::string DetalhePefisa(const std::string& sequencia) {
  return Linha(710, {{1, "1" "02" "11222333000181" "000012345678"}, {38, "S13"}, {63, "0" "0000000013" "P"},
                     {107, "20" "01" "DOC13"}, {121, "050325" "0000000015050"},
                     {148, "01" "N" "010225" "0000" + std::string(13, '0') + "000000" + std::string(13, '0') + "000000"},
                     {206, std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10"},
                     {315, "CENTRO"}, {327, "01310100" "SAO PAULO"}, {350, "SP"},
                     {382, "0" "00" " " "000000" "00" " " + sequencia}, {401, "02" "11222333000181" "EMPRESA X"},
                     {680, "3"}});
}

TEST_F(Pefisa, FileByteForByte) {
  Titulo();
  teste::EsperarLinhas(RemessaPefisa(boleto),
                       {kHeaderPefisa, DetalhePefisa("000002"), Linha(400, {{1, "9"}, {395, "000003"}})});
}

TEST_F(Pefisa, DetailByTitle) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"pagador acentuado: sem acentos, em maiúsculas", [](TOrvoTitulo& t) { t.Sacado().NomeSacado = "José da Conceição"; },
       235, "JOSE DA CONCEICAO "},
      {"multa de valor fixo: seu percentual", [](TOrvoTitulo& t) {
         t.SetValorDocumento(200.00);
         t.MultaValorFixo = true;
         t.PercentualMulta = 10.00;
       }, 382, "2" "05"},
      {"desconto antes de 2000", [](TOrvoTitulo& t) {
         t.DataDesconto = rtl::EncodeDate(1999, 12, 31);
         t.ValorDesconto = 5.00;
       }, 174, "000000" "0000000000500"},
      {"desconto sem valor: a data", [](TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(2025, 2, 25); }, 174,
       "250225"},
      {"parcial mesmo sem valor divergente", [](TOrvoTitulo& t) { t.QtdePagamentoParcial = 3; }, 709, "03"},
      {"aceite", [](TOrvoTitulo& t) { t.Aceite = atSim; }, 150, "A"},
      {"espécie DS", [](TOrvoTitulo& t) { t.EspecieDoc = "DS"; }, 148, "02"},
      {"espécie CPS", [](TOrvoTitulo& t) { t.EspecieDoc = "cps"; }, 148, "17N"},
      {"espécie de três letras fora da tabela: cabe no campo", [](TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; }, 148, "XYN"},
      {"espécie de uma letra: cabe no campo", [](TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " XN"},
      {"CEP com hífen: seus dígitos", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678"},
      {"mensagem fora do detalhe", [](TOrvoTitulo& t) { t.Mensagem().Add("Primeira linha"); }, 352, std::string(30, ' ')},
      {"outras alterações: instrução 9999", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaOutrasAlteracoes;
       }, 157, "9999"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = RemessaPefisa(b, 1);
    ASSERT_EQ(l[1].size(), 710u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
}

TEST_F(Pefisa, MessageRecordTakesTheLinesTwoToFive) {
  const struct {
    int linhas;
    std::size_t registros;
  } casos[] = {{0, 3}, {1, 3}, {2, 4}, {6, 4}};
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    TOrvoTitulo& t = Titulo(b);
    for (int i = 1; i <= c.linhas; ++i) t.Mensagem().Add("Linha " + std::to_string(i) + " é");
    const std::vector<std::string> l = RemessaPefisa(b);
    ASSERT_EQ(l.size(), c.registros) << c.linhas;
    if (c.registros == 4) {
      const auto bloco = [&](int i) {
        return i <= c.linhas ? foundation::CompletarADireita("LINHA " + std::to_string(i) + " E", 80) : std::string(80, ' ');
      };
      EXPECT_EQ(l[2], Linha(400, {{1, "2" + bloco(2) + bloco(3) + bloco(4) + bloco(5)},
                                  {366, "DOC13     " "050325" "0000000015050" "000003"}}))
          << c.linhas;
    }
  }
}

TEST_F(Pefisa, Cnab240HeaderIsRefused) {
  EXPECT_EQ(ExceptionMessage([&] { Banco().GerarRegistroHeader240(1); }), "Não implementado CNAB240");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

const std::string kHeaderRetPefisa =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00001234567" "8" "000000123456"}, {77, "174"}, {95, "150325"},
                {109, "00042"}, {380, "170325"}, {395, "000001"}});
const std::string kDetalheRetPefisa =
    Linha(400, {{1, "102" "11222333000181"}, {22, "020"}, {38, "S13"}, {71, "0000000013"}, {109, "06" "140325"},
                {117, "DOC13"}, {147, "050325" "0000000015050" "341" "1234"}, {176, "0000000000150" "0000000000070"},
                {215, "0000000000050" "0000000000040" "0000000000030" "0000000014850" "0000000000020" "0000000000010"},
                {296, "170325"}, {319, "0000000000"}, {395, "000002"}});
const std::string kTrailerRetPefisa = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Pefisa, ReturnOfASettlement) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetPefisa, kDetalheRetPefisa, kTrailerRetPefisa});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, rtl::EncodeDate(2025, 3, 17));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.NossoNumero(), "0000000013");
  EXPECT_EQ(t.Carteira(), "20");
  EXPECT_EQ(t.NumeroDocumento, "DOC13     ");
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.70));
  EXPECT_EQ(t.ValorIOF, Currency(0.50));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.40));
  EXPECT_EQ(t.ValorDesconto, Currency(0.30));
  EXPECT_EQ(t.ValorRecebido, Currency(148.50));
  EXPECT_EQ(t.ValorPago, Currency(148.50));
  EXPECT_EQ(t.ValorMoraJuros, 0.20);
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.10));
  EXPECT_EQ(t.Liquidacao().Banco, 341);
  EXPECT_EQ(t.Liquidacao().Agencia, "1234");
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  // a settlement keeps its first reason even when it is 00: its text for code 0 (none here)
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "00\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "\r\n");
}

TEST_F(Pefisa, ReturnReasons) {
  const struct {
    const char* caso;
    std::string detalhe;
    TOrvoTipoOcorrencia tipo;
    const char* motivos;
    const char* descricoes;
  } casos[] = {
      {"protesto aceito", ComCampos(kDetalheRetPefisa, {{109, "19"}, {295, "A"}}), toRetornoRecebimentoInstrucaoProtestar,
       "A\r\n", "A - Aceito\r\n"},
      {"protesto desprezado", ComCampos(kDetalheRetPefisa, {{109, "19"}, {295, "X"}}),
       toRetornoRecebimentoInstrucaoProtestar, "X\r\n", "D - Desprezado\r\n"},
      {"entrada rejeitada sem motivo", ComCampos(kDetalheRetPefisa, {{109, "03"}}), toRetornoRegistroRecusado, "00\r\n",
       "Sem Motivo\r\n"},
      {"entrada rejeitada: motivos em nenhuma lista, sem texto; brancos são 00",
       ComCampos(kDetalheRetPefisa, {{109, "03"}, {319, "14  00  21"}}), toRetornoRegistroRecusado, "14\r\n21\r\n",
       "\r\n\r\n"},
      {"baixa por arquivo: o texto do código 0", ComCampos(kDetalheRetPefisa, {{109, "10"}}), toRetornoBaixadoViaArquivo,
       "00\r\n", "0000-Baixa comandada cliente arquivo\r\n"},
      {"código 72 da Pefisa", ComCampos(kDetalheRetPefisa, {{109, "72"}, {319, "05"}}), toRetornoBaixaAutomatica,
       "05\r\n", "\r\n"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    teste::LerRetornoDasLinhas(b, {kHeaderRetPefisa, c.detalhe, kTrailerRetPefisa});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& r = *b.ListadeBoletos().GetObject(0);
    EXPECT_EQ(r.OcorrenciaOriginal().Tipo, c.tipo) << c.caso;
    EXPECT_EQ(r.MotivoRejeicaoComando().Text(), c.motivos) << c.caso;
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando().Text(), c.descricoes) << c.caso;
  }
}

TEST_F(Pefisa, ReturnRefusals) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    const char* mensagem;
  } recusas[] = {
      {"outra conta", {ComCampos(kHeaderRetPefisa, {{27, "00007654321"}}), kDetalheRetPefisa, kTrailerRetPefisa},
       "Código da Empresa do arquivo inválido"},
      {"motivo que não é número", {kHeaderRetPefisa, ComCampos(kDetalheRetPefisa, {{109, "03"}, {321, "A1"}}),
                                   kTrailerRetPefisa},
       "Linha 2, coluna 321: motivo \"A1\" não é um número."},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(b, c.linhas); }), c.mensagem) << c.caso;
  }
  // a transmission code other than the account and digit: no file is read without LeCedenteRetorno
  TOrvoBoleto outro;
  Preparar(outro);
  outro.Cedente().CodigoTransmissao = "999";
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(outro, {kHeaderRetPefisa, kDetalheRetPefisa, kTrailerRetPefisa}); }),
            "Código da Empresa do arquivo inválido");
  // header and trailer only
  TOrvoBoleto vazio;
  Preparar(vazio);
  teste::LerRetornoDasLinhas(vazio, {kHeaderRetPefisa, kTrailerRetPefisa});
  EXPECT_EQ(vazio.ListadeBoletos().Count(), 0);
  // another bank's file
  rtl::TStringList outro_banco;
  outro_banco.Add(ComCampos(kHeaderRetPefisa, {{77, "336"}}));
  outro_banco.Add(kTrailerRetPefisa);
  vazio.NomeArqRetorno = "p.ret";
  EXPECT_EQ(ExceptionMessage([&] { vazio.Banco().BancoClass().LerRetorno400(outro_banco); }),
            "p.retnão é um arquivo de retorno do PEFISA");
}

TEST_F(Pefisa, ReturnWithTheBeneficiaryReadFromTheFile) {
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetPefisa, {{27, "00007654321" "3"}}),
                                      ComCampos(kDetalheRetPefisa, {{2, "11" "000" "52998224725"}}), kTrailerRetPefisa});
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.CodigoCedente, "000000123456");
  EXPECT_EQ(c.Nome, "");
  EXPECT_EQ(c.Agencia(), "");
  EXPECT_EQ(c.Conta(), "000007654321");
  EXPECT_EQ(c.ContaDigito, "3");
  EXPECT_EQ(c.CodigoTransmissao, "000076543213");
  EXPECT_EQ(foundation::AlfanumericoMaiusculo(c.CNPJCPF()), "52998224725");
  EXPECT_EQ(c.TipoInscricao, TOrvoPessoaCedente::pFisica);
}

TEST_F(Pefisa, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 21, toRetornoConfInstrucaoNaoProtestar, "21", "21-Confirma instrução de não protestar"},
               {c400, 38, toRetornoSustadoJudicial, "38", "38-Título sustado judicialmente"},
               {c400, 71, toRetornoEstornoProtesto, "71", "71-Protesto cancelado pelo Cartório"},
               {c400, 72, toRetornoBaixaAutomatica, "72", ""},
               {c400, 74, toRetornoConfirmacaoCancelamentoBaixaAutomatica, "74", ""},
               {c400, 97, toRetornoCustasSustacao, "97", "97-Tarifa de sustação de protesto"},
               {c400, 98, toRetornoTarifaInstrucao, "98", "98-Tarifa de protesto"},
               {c400, 99, toRetornoCustasProtesto, "99", "99-Custas de protesto"},
               {c400, 44, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  // C6's values the bank gives other codes to are written back as 02
  for (TOrvoTipoOcorrencia tipo : {toRetornoRecebimentoInstrucaoNaoProtestar, toRetornoTituloSustadoJudicialmente,
                                   toRetornoDevolvidoPeloCartorio, toRetornoDespesasSustacaoProtesto,
                                   toRetornoDespesasProtesto})
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(tipo), "02");
  teste::VerificarCodigosRemessa(boleto, {{toRemessaRegistrar, "01", "01"},
                                          {toRemessaCancelarInstrucaoProtesto, "19", "19"},
                                          {toRemessaOutrasAlteracoes, "31", "31"},
                                          {toRemessaNaoProtestar, "01", "01"},
                                          {toRemessaOutrasOcorrencias, "01", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(31), toRemessaOutrasAlteracoes);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(90), toRemessaRegistrar);
  teste::VerificarMotivosNumericos(boleto, {{c400, toRetornoRegistroRecusado, 9024, "9024-Identificação do título inválida"},
                                            {c400, toRetornoLiquidado, 9210, "9210-Liquidação em cheque"},
                                            {c400, toRetornoRegistroRecusado, 9998, ""},
                                            {c400, toRetornoLiquidado, 0, ""}});
}

}  // namespace
}  // namespace orvo::boleto
