// boleto/bancos/banco_inter_test.cpp — Inter (bank 77): the nosso-número digit against the
// interbank modulo-10 checker, the barcode by the interbank checker, carteira "112" without digit,
// the CNAB 400 remittance laid out by hand (header, detail, complement record, trailer) under its
// own file name, the detail rules case by case, the CNAB 400 return, CNAB 240 refused, and the
// family's reason and occurrence tables.
#include "boleto/bancos/banco_inter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/tabela_motivos_inter.h"
#include "boleto/bancos/titulo_test_support.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ComCampos;
using teste::DigitoModulo10Febraban;
using teste::Linha;
using teste::Pos;

class Inter : public ::testing::Test {
 protected:
  Inter() { Preparar(boleto); }
  // Agency 0001-9, account 000123456-7, beneficiary code 1234567.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBancoInter, "0001", "9", "123456", "7").CodigoCedente = "1234567";
    b.LayoutRemessa = c400;
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "123", const std::string& carteira = "110") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "123", const std::string& carteira = "110") {
    return Titulo(boleto, nosso_numero, carteira);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

std::string DigitosDaLinhaInter(const std::string& linha) {
  std::string d;
  for (char c : linha)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

TEST_F(Inter, DigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 77);
  EXPECT_EQ(Banco().Nome(), "INTER");
  EXPECT_EQ(Banco().GetLocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
  for (int n = 1; n <= 25; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n * 37));
    const std::string nn = t.NossoNumero();
    ASSERT_EQ(nn.size(), 10u);
    const std::string dv(1, DigitoModulo10Febraban("0001" "110" + nn));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), dv) << nn;
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
    EXPECT_EQ(barras.substr(0, 4), "0779");
    EXPECT_EQ(barras.substr(19), "0001" "110" "1234567" + nn + dv);
    EXPECT_EQ(DigitosDaLinhaInter(boleto.Banco().MontarLinhaDigitavel(barras, &t)), teste::LinhaDigitavelFebraban(barras));
  }
  TOrvoTitulo& t = Titulo("123");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "00019/110/0000000123-6");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "00019/000123456");
  // carteira 112: 11 digits and no check digit
  TOrvoTitulo& u = Titulo("12345678901", "112");
  EXPECT_EQ(u.NossoNumero(), "12345678901");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(u), "00019/112/1234567890-1");
  const std::string barras = boleto.Banco().MontarCodigoBarras(u);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(19), "0001" "112" "1234567" "12345678901");
  // 11 digits are too many outside carteira 112
  EXPECT_EQ(ExceptionMessage([&] { Titulo("12345678901"); }), "Tamanho Máximo do Nosso Número é: 10");
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(Titulo("0")); }),
            "Banco INTER Nosso Número não Informado");
  // a carteira of other width would shift the barcode
  TOrvoTitulo& v = Titulo("5");
  v.SetCarteira("AB");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(v); }).find("3 caracteres"), std::string::npos);
}

TEST_F(Inter, Cnab400FileByteForByte) {
  Titulo("123").Sacado().Email = "cliente@example.com";
  Titulo("124").Mensagem().Add("Nao receber apos 30 dias");
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string nome = boleto.GerarRemessa(7);
  EXPECT_EQ(std::filesystem::path(nome).filename(), "CI400_001_0000007.rem");
  EXPECT_EQ(boleto.NomeArqRemessa, "");  // the name is the call's result, never the component's
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(nome));
  teste::EsperarLargura(l, 400);
  const auto detalhe = [](const std::string& nn_dv, const std::string& doc, const std::string& mensagem,
                          const std::string& seq) {
    return Linha(400, {{1, "1"}, {21, "110" "0001" "0001234567" "S" + doc.substr(3)},
                       {66, "0" + std::string(13, '0') + "0000" "000000" + nn_dv}, {109, "01" + doc},
                       {121, "050325" "0000000015050" "00"}, {148, "01" "N"},
                       {160, "0" + std::string(13, '0') + "0000" "000000" "0" + std::string(13, '0') + "0000" "000000" +
                                 std::string(13, '0') + "02" "11444777000161" "CLIENTE LTDA"},
                       {277, "RUA A 10 CENTRO SAO PAULO SP"}, {317, "01310100" + mensagem}, {395, seq}});
  };
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {47, "EMPRESA X"}, {77, "077INTER"}, {95, "100125"},
                      {111, "0000007"}, {395, "000001"}}),
          detalhe("0000000123" + std::string(1, DigitoModulo10Febraban("0001" "110" "0000000123")), "DOC123", "",
                  "000002"),
          Linha(400, {{1, "3" "CLIENTE@EXAMPLE.COM"}, {395, "000003"}}),
          detalhe("0000000124" + std::string(1, DigitoModulo10Febraban("0001" "110" "0000000124")), "DOC124",
                  "NAO RECEBER APOS 30 DIAS", "000004"),
          Linha(400, {{1, "9000003"}, {395, "000005"}})});
}

TEST_F(Inter, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"limite 30 dias depois", [](TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento() + 30; }, 140, "30"},
      {"limite 60 dias depois", [](TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento() + 60; }, 140, "60"},
      {"limite 31 dias depois", [](TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento() + 31; }, 140, "00"},
      {"limite antes do vencimento", [](TOrvoTitulo& t) { t.DataLimitePagto = t.Vencimento() - 30; }, 140, "00"},
      {"juros por dia", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.CodigoMoraJuros = cjValorDia;
         t.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
       }, 160, "1" "0000000000150" "0000" "060325"},
      {"juros por mês", [](TOrvoTitulo& t) {
         t.ValorMoraJuros = 1.5;
         t.CodigoMoraJuros = cjTaxaMensal;
       }, 160, "2" "0000000000000" "0150" "000000"},
      {"espécie de duas letras", [](TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 148, "NP"},
      {"espécie de uma letra", [](TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " X"},
      {"multa percentual", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 66, "2" "0000000000000" "0200" "000000"},
      {"multa em valor, com data", [](TOrvoTitulo& t) {
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
         t.DataMulta = rtl::EncodeDate(2025, 3, 6);
       }, 66, "1" "0000000000500" "0000" "060325"},
      {"desconto", [](TOrvoTitulo& t) {
         t.TipoDesconto = tdPercentualAteDataInformada;
         t.ValorDesconto = 2.5;
         t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
       }, 184, "4" "0000000000250" "0000" "010325"},
      {"pessoa física", [](TOrvoTitulo& t) { t.Sacado().Pessoa = pFisica; }, 221, "01"},
      {"carteira 112: onze zeros", [](TOrvoTitulo& t) {
         t.SetCarteira("112");
         t.SetNossoNumero("98765432101");
       }, 90, "00000000000"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // carteira 112: the title's own number is cleared by the remittance
  TOrvoTitulo& t = Titulo("98765432101", "112");
  teste::GerarEmArquivo(boleto, 1, 400);
  EXPECT_EQ(t.NossoNumero(), "00000000000");
}

TEST_F(Inter, ComplementRecordOfAGuarantorAndRefusals) {
  TOrvoTitulo& t = Titulo();
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  a.Pessoa = pJuridica;
  a.CNPJCPF = "11.222.333/0001-81";
  a.NomeAvalista = "Avalista Ltda";
  a.Logradouro = "Rua C";
  a.Numero = "5";
  a.Bairro = "Jardim";
  a.CEP = "01000-000";
  a.Cidade = "Santos";
  a.UF = "SP";
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[2], Linha(400, {{1, "3"}, {62, "02" "11222333000181" + std::string(47, ' ') + "AVALISTA LTDA" "RUA C 5"},
                              {198, "JARDIM"}, {243, "01000000" "SANTOS"}, {281, "SP"}, {395, "000003"}}));
  EXPECT_EQ(Pos(l[3], 1, 7), "9000002");
  // CNAB 240 is refused; nothing is written
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Não permitido para o layout deste banco.");
  // a carteira of other width would shift the detail
  boleto.LayoutRemessa = c400;
  t.SetCarteira("AB");
  EXPECT_NE(teste::RecusaDaRemessa(boleto).find("3 caracteres"), std::string::npos);
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoInter =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA X"}, {77, "077INTER"}, {95, "150325"}, {395, "000001"}});
const std::string kDetalheRetornoInter =
    Linha(400, {{1, "1"}, {24, "0002" "0000654321"}, {38, "S123"}, {71, "0000000123"}, {87, "110" "02" "140325" "DOC123"},
                {119, "050325" "0000000015050"}, {160, "0000000015160" "150325"}, {182, "CLIENTE LTDA"},
                {227, "11444777000161"}, {395, "000002"}});
const std::string kTrailerRetornoInter = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Inter, Return400) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoInter, kDetalheRetornoInter,
               ComCampos(kDetalheRetornoInter, {{71, "0000000124"}, {90, "03"}, {241, "CEP INVALIDO"}}),
               ComCampos(kDetalheRetornoInter, {{90, "09"}}), kTrailerRetornoInter});
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.SeuNumero, "S123" + std::string(21, ' '));
  EXPECT_EQ(t.NumeroDocumento, "DOC123    ");
  EXPECT_EQ(t.Carteira(), "110");
  EXPECT_EQ(t.NossoNumero(), "0000000123");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.60));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 15));
  EXPECT_EQ(rtl::Trim(t.Sacado().NomeSacado), "CLIENTE LTDA");
  EXPECT_EQ(t.Sacado().CNPJCPF, "11444777000161");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(boleto.Cedente().Agencia(), "0001");  // the beneficiary is only read with LeCedenteRetorno
  // a rejected entry: positions 241 to 380 as one description
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "CEP INVALIDO" + std::string(128, ' ') + "\r\n");
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toTipoOcorrenciaNenhum);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(v.OcorrenciaOriginal().Tipo), "02-Entrada Confirmada");

  // header and trailer only: no titles, the file's date still read
  boleto.DataArquivo = 0;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoInter, {{95, "200325"}}), kTrailerRetornoInter});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 20));

  // with LeCedenteRetorno the beneficiary takes the file's name, agency and account
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoInter, kDetalheRetornoInter, kTrailerRetornoInter});
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  EXPECT_EQ(boleto.Cedente().Agencia(), "0002");
  EXPECT_EQ(boleto.Cedente().Conta(), "000654321");
}

TEST_F(Inter, Return400NossoNumeroWidthAndRefusals) {
  // carteira 112 and LerNossoNumeroCompleto read 11 digits
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoInter, ComCampos(kDetalheRetornoInter, {{71, "12345678901"}, {87, "112"}}),
                                      kTrailerRetornoInter});
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->NossoNumero(), "12345678901");
  boleto.NomeArqRetorno = "ret.txt";
  boleto.LerNossoNumeroCompleto = true;
  rtl::TStringList linhas;
  for (const std::string& l : {kHeaderRetornoInter, ComCampos(kDetalheRetornoInter, {{71, "12345678901"}}), kTrailerRetornoInter})
    linhas.Add(l);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "Arquivo de retorno ret.txt, linha 2, coluna 71: Tamanho Máximo do Nosso Número é: 10");
  // another bank: the list stays as it was
  Titulo();
  const int antes = boleto.ListadeBoletos().Count();
  rtl::TStringList outro;
  outro.Add(ComCampos(kHeaderRetornoInter, {{77, "341"}}));
  outro.Add(kTrailerRetornoInter);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(outro); }), "ret.txtnão é um arquivo de retorno do INTER");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), antes);
  rtl::TStringList c240;
  c240.Add(Linha(240, {{1, "077"}}));
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno240(c240); }), "Não permitido para o layout deste banco.");
}

// ---- Code tables -------------------------------------------------------------------------------

TEST_F(Inter, OccurrenceTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c400, 3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
                                       {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
                                       {c400, 7, toRetornoBaixaSimples, "07", "07-Baixa Simples"},
                                       {c400, 9, toTipoOcorrenciaNenhum, "02", "02-Entrada Confirmada"},
                                       {c400, 25, toTipoOcorrenciaNenhum, "02", "02-Entrada Confirmada"}});
  const struct {
    TOrvoTipoOcorrencia tipo;
    const char* codigo;
    const char* descricao;
  } voltas[] = {{toRetornoLiquidadoParcialmente, "07", "07-Baixa Simples"},
                {toRetornoAlegacaoDoSacado, "25", ""},
                {toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa, "91", ""},
                {toRetornoEntradaRejeitadaCarne, "60", ""},
                {toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}};
  for (const auto& v : voltas) {
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(v.tipo), v.codigo) << v.codigo;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(v.tipo), v.descricao) << v.codigo;
  }
  for (int codigo : {1, 3, 48, -1}) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(codigo), toRemessaRegistrar);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(2), toRemessaBaixar);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(47), toRemessaCedenteSolicitaDispensaJuros);
}

TEST(MotivosInter, TheFamilysReasonTable) {
  const struct {
    TOrvoTipoOcorrencia tipo;
    int codigo;
    std::string texto;
  } casos[] = {
      {toRetornoAlegacaoDoSacado, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
      {toRetornoAlegacaoDoSacado, 1314, "13 - Outros Motivos"},
      {toRetornoAlegacaoDoSacado, 1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
      {toRetornoRegistroRecusado, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
      {toRetornoEntradaRejeitadaCarne, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
      {toRetornoRegistroRecusado, 1, "01 - Outros Motivos"},
      {toRetornoLiquidado, 5, "05 - Outros Motivos"},
      {toRetornoChequeDevolvido, 12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO "},
      {toRetornoChequeDevolvido, 22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURAb - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
      {toRetornoChequeDevolvido, 35,
       "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO BANCÁRIO (\"CHEQUE "
       "UNIVERSAL\"), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
      {toRetornoCobrancaContratual, 42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO \u2013 PENDENTE DE ANÁLISE"},
      {toRetornoInstrucaoCancelada, 2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
      {toRetornoRegistroConfirmado, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
      {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, 3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
  };
  for (const auto& c : casos) EXPECT_EQ(MotivoRejeicaoInter(c.tipo, c.codigo), c.texto) << c.codigo;
  EXPECT_EQ(MotivoRejeicaoInter(toRetornoCobrancaContratual, 42, TFormaMotivosInter::Vortx),
            "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE");
  EXPECT_EQ(MotivoRejeicaoInter(toRetornoCobrancaContratual, 41, TFormaMotivosInter::Vortx), "AUTOMATICAMENTE REJEITADA");
  // the layout answers from the table
  TOrvoBoleto boleto;
  RegistrarBancos();
  boleto.Banco().SetTipoCobranca(cobBancoInter);
  EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(toRetornoAlegacaoDoSacado, 1999), "19 - Outros Motivos");
}

}  // namespace
}  // namespace orvo::boleto
