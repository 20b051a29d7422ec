// boleto/bancos/banco_itau_test.cpp — Itaú: the nosso número digit (judged by the independent
// modulo-10 rule), the barcode judged by the interbank checker, the CNAB 400 remittance written to
// a real file and compared byte for byte with records laid out by hand, the second layout ("61"
// and "62"), the CNAB 240 segments and batch totals, the CNAB 400 return reader and the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/banco_itau.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

class Itau : public ::testing::Test {
 protected:
  Itau() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobItau);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.SetConta("56789");
    c.ContaDigito = "0";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  // A title of 150.50 due 05/03/2025, paid by a company in Brasília with an e-mail address.
  TOrvoTitulo& Titulo(const std::string& numero, const std::string& carteira = "109") {
    TOrvoTitulo& t = teste::TituloBB(boleto, numero, carteira);
    t.Sacado().Cidade = "Brasilia";
    return t;
  }
  TOrvoBancoItau& Banco() { return dynamic_cast<TOrvoBancoItau&>(boleto.Banco().BancoClass()); }
  std::vector<std::string> Gerar(std::size_t largura) { return teste::GerarEmArquivo(boleto, 3, largura); }
  TOrvoBoleto boleto;
};

TEST_F(Itau, NossoNumeroDigitWithAndWithoutTheAccount) {
  struct Caso {
    const char* carteira;
    const char* numero;
    const char* base;  // the digits the rule runs over
    const char* digito;
  };
  // The bank's collection manual (Itaú, "Cobrança – CNAB 400", the DAC of the nosso número):
  // agency, account without its digit, carteira and nosso número, modulo 10; only carteiras 126,
  // 131, 146, 150 and 168 take carteira and nosso número alone. Carteiras such as 104 and 112 are
  // not among them.
  const Caso casos[] = {
      {"109", "777", "1234" "56789" "109" "00000777", "5"},
      {"104", "777", "1234" "56789" "104" "00000777", "6"},
      {"112", "12345678", "1234" "56789" "112" "12345678", "8"},
      {"146", "777", "146" "00000777", "4"},
      {"157", "1", "1234" "56789" "157" "00000001", ""},
  };
  for (const Caso& c : casos) {
    TOrvoTitulo& t = Titulo(c.numero, c.carteira);
    const std::string esperado = *c.digito ? c.digito : std::string(1, teste::DigitoModulo10Febraban(c.base));
    EXPECT_EQ(std::string(1, teste::DigitoModulo10Febraban(c.base)), esperado) << c.carteira;
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), esperado) << c.carteira;
  }
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("5", "104")), "104/00000005-2");
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo("5")), "1234/56789-0");
  // The manual's case: agency 0057, account 12345-7, carteira 112, nosso número 36230637 has the
  // digit 7 (over carteira and number alone it would be 8); carteira 146 the other way round.
  boleto.Cedente().SetAgencia("0057");
  boleto.Cedente().SetConta("12345");
  boleto.Cedente().ContaDigito = "7";
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("36230637", "112")), "112/36230637-7");
  EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(Titulo("36230637", "146")), "146/36230637-6");
}

TEST_F(Itau, BarcodeKeepsTheInterbankRule) {
  for (const auto& [numero, carteira] : {std::pair{"777", "109"}, std::pair{"5", "104"}, std::pair{"99999999", "175"}}) {
    TOrvoTitulo& t = Titulo(numero, carteira);
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << numero;
    EXPECT_EQ(barras.substr(0, 3), "341");
    EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
    // carteira, nosso número, its digit, agency, account and its digit, "000"
    EXPECT_EQ(barras.substr(19), std::string(carteira) + t.NossoNumero() + boleto.Banco().CalcularDigitoVerificador(t) +
                                     "1234" "56789" "0" "000");
    std::string digitos;
    for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
      if (c >= '0' && c <= '9') digitos += c;
    EXPECT_EQ(digitos, teste::LinhaDigitavelFebraban(barras));
  }
}

TEST_F(Itau, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("777");
  t.PercentualMulta = 2;
  const std::vector<std::string> linhas = Gerar(400);
  const std::string header =
      Linha(400, {{1, "01REMESSA01" "COBRANCA"}, {27, "1234" "00" "56789" "0"}, {47, "EMPRESA X"},
                  {77, "341" "BANCO ITAU SA"}, {95, "100125"}, {395, "000001"}});
  const std::string registro1 =
      Linha(400, {{1, "1" "02" "11222333000181" "1234" "00" "56789" "0"}, {34, "0000" "SEU777"},
                  {63, "00000777" "0000000000000" "109"}, {108, "I" "01" "DOC777"},
                  {121, "050325" "0000000015050" "341" "00000" "01" "N" "010225" "00" "00" "0000000000000" "000000"
                        "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                  {275, "RUA A 10 SALA 2"}, {315, "CENTRO"}, {327, "70000000" "BRASILIA"}, {350, "DF"},
                  {386, "000000" "00"}, {395, "000002"}});
  const std::string registro2 = Linha(400, {{1, "2" "2" "00000000" "0000000000200"}, {395, "000003"}});
  const std::string registro5 = Linha(400, {{1, "5" "CLIENTE@EXAMPLE.COM"}, {122, "01" "00000000000000"},
                                            {190, "00000000"}, {395, "000004"}});
  const std::string trailer = Linha(400, {{1, "9"}, {395, "000005"}});
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], registro1);
  EXPECT_EQ(linhas[2], registro2);
  EXPECT_EQ(linhas[3], registro5);
  EXPECT_EQ(linhas[4], trailer);
}

TEST_F(Itau, Cnab400RecordsAsTheTitleAsks) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    std::vector<std::string> tipos;  // the first characters of each detail line
  };
  const Caso casos[] = {
      {"nothing extra: one line", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Email.clear(); }, {"1"}},
      {"a PIX key with a transaction id",
       [](TOrvoBoleto& b, TOrvoTitulo& t) {
         t.Sacado().Email.clear();
         b.Cedente().PIX().Chave = "chave@pix.example";
         t.QrCode().emv = "000201";
         t.QrCode().txId = "TX0001";
       },
       {"1", "3"}},
      {"a guarantor document", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().SacadoAvalista().CNPJCPF = "11444777000161"; },
       {"1", "5"}},
      {"carteira 196 with two message lines",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.SetCarteira("196");
         t.PercentualMulta = 2;
         t.Mensagem().Add("Primeira");
         t.Mensagem().Add("Segunda");
       },
       {"61", "62"}},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().PIX().Chave.clear();
    TOrvoTitulo& t = Titulo("777");
    c.preparar(boleto, t);
    const std::vector<std::string> linhas = Gerar(400);
    ASSERT_EQ(linhas.size(), c.tipos.size() + 2) << c.caso;
    for (std::size_t i = 0; i < c.tipos.size(); ++i) {
      EXPECT_EQ(Pos(linhas[i + 1], 1, c.tipos[i].size()), c.tipos[i]) << c.caso;
      EXPECT_EQ(Pos(linhas[i + 1], 395, 6), foundation::InteiroComZeros(static_cast<int64_t>(i) + 2, 6)) << c.caso;
    }
  }
}

TEST_F(Itau, Cnab400FieldRules) {
  {
    TOrvoTitulo& t = Titulo("777");
    boleto.Cedente().PIX().Chave = "chave@pix.example";
    t.QrCode().emv = "000201";
    t.QrCode().txId = "TX0001";
    const std::vector<std::string> linhas = Gerar(400);
    EXPECT_EQ(Pos(linhas[2], 1, 84), "3" + std::string(77, ' ') + "TX0001");
    boleto.Cedente().PIX().Chave.clear();
  }
  {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("777");
    t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    const std::vector<std::string> linhas = Gerar(400);
    EXPECT_EQ(Pos(linhas[1], 2, 16), "04" "11444777000161");
    // no second discount: blanks, not zeros
    EXPECT_EQ(Pos(linhas[2], 354, 38), std::string(38, ' '));
  }
  {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("777");
    t.CodigoNegativacao = cnProtestarUteis;
    t.SetTipoDiasProtesto(diUteis);
    t.SetDataProtesto(t.Vencimento() + 5);
    rtl::TStringList remessa;
    boleto.Banco().GerarRegistroTransacao400(t, remessa);
    EXPECT_EQ(t.Instrucao1, "82");
    EXPECT_EQ(Pos(remessa[0], 157, 2), "82");
    // Wednesday 05/03 to Monday 10/03: three working days
    EXPECT_EQ(Pos(remessa[0], 392, 2), "03");
  }
  {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("777", "196");
    t.Sacado().SacadoAvalista().CNPJCPF = "11144477735";
    rtl::TStringList remessa;
    boleto.Banco().GerarRegistroTransacao400(t, remessa);
    // the guarantor's CPF keeps its value: zeros on the left
    EXPECT_EQ(Pos(remessa[0], 347, 17), "01" "000011144477735");
    EXPECT_EQ(Pos(remessa[0], 15, 12),
              "196" "00000777" + std::string(1, teste::DigitoModulo10Febraban("1234" "56789" "196" "00000777")));
  }
}

TEST_F(Itau, SpeciesAndPayerKindByLayout) {
  struct Caso {
    TOrvoLayoutRemessa layout;
    const char* especie;
    const char* codigo;
  };
  for (const Caso& c : {Caso{c240, "dm", "01"}, Caso{c400, "dm", "99"}, Caso{c400, "CT", "06"}, Caso{c240, "CT", "99"},
                        Caso{c240, "BDP", "18"}, Caso{c400, "PS", "17"}}) {
    boleto.LayoutRemessa = c.layout;
    TOrvoTitulo& t = Titulo("1");
    t.EspecieDoc = c.especie;
    EXPECT_EQ(Banco().DefineEspecieDoc(t), c.codigo) << c.especie;
  }
}

class Itau240 : public Itau {
 protected:
  Itau240() { boleto.LayoutRemessa = c240; }
};

TEST_F(Itau240, BatchTotalsAndSegments) {
  Titulo("1").SetValorDocumento(10.00);
  Titulo("2").SetValorDocumento(20.00);
  TOrvoTitulo& terceiro = Titulo("3");
  terceiro.SetValorDocumento(0.50);
  terceiro.PercentualMulta = 2;
  terceiro.DataMulta = rtl::EncodeDate(2025, 3, 6);
  terceiro.DataBaixa = terceiro.Vencimento() + 30;
  const std::vector<std::string> linhas = Gerar(240);
  ASSERT_EQ(linhas.size(), 2u + 7u + 2u);
  EXPECT_EQ(Pos(linhas[0], 53, 20), "01234" " " "000000056789" " " "0");
  EXPECT_EQ(Pos(linhas[0], 164, 8), "04000000");
  EXPECT_EQ(Pos(linhas[1], 14, 3), "030");
  const std::string p =
      Linha(240, {{1, "34100013" "00001" "P" " " "01" "0" "1234" " " "0000000" "56789" " " "0" "109" "00000001"},
                  {49, std::string(1, teste::DigitoModulo10Febraban("123456789109" "00000001"))},
                  {58, "00000" "DOC1"}, {78, "05032025" "000000000001000" "00000" "0" "01" "N" "01022025" "0"
                                             "00000000" "000000000000000" "0" "00000000" "000000000000000"
                                             "000000000000000" "000000000000000" "SEU1"},
                  {221, "3" "00" "0" "00" "0000000000000"}});
  EXPECT_EQ(linhas[2], p);
  EXPECT_EQ(Pos(linhas[3], 1, 33), "34100013" "00002" "Q" " " "01" "2" "011444777000161");
  EXPECT_EQ(Pos(linhas[3], 129, 8), "70000000");
  EXPECT_EQ(Pos(linhas[6], 224, 3), "130");
  const std::string r =
      Linha(240, {{1, "34100013" "00007" "R" " " "01" "0" "00000000" "000000000000000" "0" "00000000"
                      "000000000000000" "2" "06032025" "000000000000200"},
                  {200, "0000000000000000"}, {217, "000000000000"}, {231, "0"}});
  EXPECT_EQ(linhas[8], r);
  // batch trailer: 7 segments + 2, three titles, 30.50 in 17 digits
  EXPECT_EQ(Pos(linhas[9], 18, 29), "000009" "000003" "00000000000003050");
  EXPECT_EQ(Pos(linhas[10], 18, 12), "000001" "000011");
}

TEST_F(Itau240, WriteOffHasNoSegmentR) {
  TOrvoTitulo& t = Titulo("1");
  t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
  t.ValorDesconto2 = 5;
  t.PercentualMulta = 2;
  const std::vector<std::string> linhas = Gerar(240);
  ASSERT_EQ(linhas.size(), 6u);
  EXPECT_EQ(Pos(linhas[2], 14, 4), "P 02");
  EXPECT_EQ(Pos(linhas[3], 14, 4), "Q 02");
}

// ---- return ----------------------------------------------------------------------------------

class RetornoItau : public Itau {
 protected:
  void Ler(const std::vector<std::string>& linhas) { teste::LerRetornoDasLinhas(boleto, linhas); }
  TOrvoTitulo& Lido(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  const std::string header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234" "00" "56789" "0"}, {47, "EMPRESA X"},
                                         {77, "341BANCO ITAU SA"}, {95, "100125"}, {109, "00007" "110125"}});
  static std::string Detalhe(std::initializer_list<std::pair<int, std::string>> campos) {
    std::string linha = Linha(400, {{1, "102" "11222333000181" "1234" "00" "56789" "0"}, {38, "SEU777"},
                                    {83, "109" "00000777" "5"}, {109, "06" "060325" "DOC777"},
                                    {147, "050325" "0000000015050" "341" "0123"}, {174, "01"},
                                    {254, "0000000015050"}, {325, "CLIENTE LTDA"}, {393, "b1"}});
    for (const auto& [pos, texto] : campos) linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
    return linha;
  }
  const std::string trailer = Linha(400, {{1, "9"}});
};

TEST_F(RetornoItau, ReadsTitlesReasonsSpeciesAndChannel) {
  const std::string pix = Linha(400, {{1, "3" "00020101021226900014br.gov.bcb.pix"}});
  Ler({header, Detalhe({{109, "03"}, {378, "00050012"}}), pix,
       Detalhe({{109, "25"}, {302, "1339"}, {174, "99"}}), Detalhe({{109, "25"}, {302, "0000"}, {174, "00"}}), trailer});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& recusado = Lido(0);
  EXPECT_EQ(recusado.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  ASSERT_EQ(recusado.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(recusado.MotivoRejeicaoComando()[0], "05");
  EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando()[0],
            "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO");
  EXPECT_EQ(recusado.MotivoRejeicaoComando()[1], "12");
  EXPECT_EQ(recusado.NossoNumero(), "00000777");
  EXPECT_EQ(recusado.Carteira(), "109");
  EXPECT_EQ(recusado.EspecieDoc, "DM");
  EXPECT_EQ(recusado.CodigoLiquidacaoDescricao, "OUTROS BANCOS – PELO CÓDIGO DE BARRAS");
  EXPECT_EQ(recusado.Liquidacao().Banco, 341);
  EXPECT_EQ(recusado.QrCode().emv, "00020101021226900014br.gov.bcb.pix");
  EXPECT_EQ(recusado.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(recusado.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));

  ASSERT_EQ(Lido(1).DescricaoMotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(Lido(1).MotivoRejeicaoComando()[0], "1339");
  EXPECT_EQ(Lido(1).DescricaoMotivoRejeicaoComando()[0], "NÃO RECEBEU A MERCADORIA");
  EXPECT_EQ(Lido(1).EspecieDoc, "DV");
  EXPECT_EQ(Lido(2).MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(Lido(2).EspecieDoc, "99");
  EXPECT_EQ(boleto.NumeroArquivo, 7);
}

TEST_F(RetornoItau, WholeNossoNumeroAndTheMaximumComesBack) {
  boleto.LerNossoNumeroCompleto = true;
  Ler({header, Detalhe({}), trailer});
  EXPECT_EQ(Lido(0).NossoNumero(), "000007775");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 8);
  // a refused file leaves the maximum as it was too, and later barcodes keep the rule
  const std::string curta = Detalhe({}).substr(0, 200);
  EXPECT_EQ(ExceptionMessage([&] { Ler({header, Detalhe({}), curta, trailer}); }),
            "Linha 3 do arquivo de retorno com 200 caracteres, esperados 400.");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 8);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(boleto.Banco().MontarCodigoBarras(Titulo("777"))), "");
  boleto.NomeArqRetorno = "RET.TXT ";
  rtl::TStringList outro;
  outro.Add(header.substr(0, 76) + "237" + header.substr(79));
  outro.Add(Detalhe({}));
  outro.Add(trailer);
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(outro); }),
            "RET.TXT não é um arquivo de retorno do BANCO ITAU SA");
}

// ---- tables ----------------------------------------------------------------------------------

TEST_F(Itau, OccurrenceCodesDifferBetweenLayouts) {
  teste::VerificarOcorrencias(boleto, {
      {c400, 7, toRetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial – Cobrança Inteligente"},
      {c240, 7, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c400, 74, toRetornoConfRecPedidoNegativacao, "74", "74-Instrução de Negativação Expressa Rejeitada"},
      {c240, 74, toRetornoInstrucaoNegativacaoExpressaRejeitada, "74", "74-Instrução de Negativação Expressa Rejeitada"},
      {c400, 49, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c240, 94, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar, "94",
       "94-Confirma Recebimento de Instrução de não Negativar"},
      {c400, 25, toRetornoAlegacaoDoSacado, "25", "25-Alegações do Pagador"},
      {c400, 93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao, "93",
       "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
  });
}

TEST_F(Itau, RemittanceCodesAndReasons) {
  teste::VerificarCodigosRemessa(boleto, {{toRemessaProtestar, "01", "09"},
                                          {toRemessaCancelarInstrucaoProtesto, "10", "01"},
                                          {toRemessaSustarProtesto, "18", "18"},
                                          {toRemessaHibrido, "01", "71"},
                                          {toRemessaRegistrar, "01", "01"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(49), toRemessaAlterarOutrosDados);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(99), toRemessaRegistrar);

  struct Motivo {
    TOrvoTipoOcorrencia tipo;
    int codigo;
    const char* texto;
  };
  for (const Motivo& m : {Motivo{toRetornoBaixaRejeitada, 9, "09 - Outros Motivos"},
                          Motivo{toRetornoLiquidado, 5, "05 - Outros Motivos"},
                          Motivo{toRetornoRegistroRecusado, 14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
                          Motivo{toRetornoEntradaRejeitadaCarne, 14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
                          Motivo{toRetornoInstrucaoCancelada, 1156, "NÃO PROTESTAR"},
                          Motivo{toRetornoBaixaRejeitada, 5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"}})
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
  EXPECT_EQ(Banco().CodigoLiquidacao_Descricao("ZZ"), "");
}

}  // namespace
}  // namespace orvo::boleto
