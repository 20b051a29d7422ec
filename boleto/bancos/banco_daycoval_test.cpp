// boleto/bancos/banco_daycoval_test.cpp — Banco Daycoval: the nosso-número digit against an
// independent modulo-10 checker, the barcode judged by the interbank checker, the CNAB 400
// remittance laid out by hand, the file name, the refused CNAB 240 remittance, the return read
// from hand-made files and the code tables.
#include "boleto/bancos/banco_daycoval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/bancos/titulo_test_support.h"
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

// The header carries the day of writing: the clock stands at 10/01/2025 10:00 during a test.
class RelogioFixoDaycoval {
 public:
  RelogioFixoDaycoval()
      : anterior_(rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 10) + rtl::EncodeTime(10, 0, 0, 0); })) {}
  ~RelogioFixoDaycoval() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

class Daycoval : public ::testing::Test {
 protected:
  Daycoval() { Preparar(boleto); }
  // Agency 1234-5, account 1234567-8, operação 7654321, company code 12345678.
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobDaycoval, "1234", "5", "1234567", "8");
    c.CodigoCedente = "12345678";
    c.Operacao = "7654321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "112", const std::string& nosso_numero = "777") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "112", const std::string& nosso_numero = "777") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  RelogioFixoDaycoval relogio;
  TOrvoBoleto boleto;
};

TEST_F(Daycoval, NossoNumeroDigitAgainstTheIndependentChecker) {
  // the carteiras of the list leave the agency out of the digit; the others take it
  for (const char* carteira : {"112", "105", "121", "116", "168", "109"}) {
    for (int n : {1, 777, 12345, 9999999}) {
      TOrvoTitulo& t = Titulo(carteira, std::to_string(n));
      const std::string nn = t.NossoNumero();
      const bool sem_agencia = std::string("116 105 168").find(carteira) != std::string::npos;
      const std::string base = (sem_agencia ? std::string() : std::string("1234")) + carteira + nn;
      EXPECT_EQ(Banco().CalcularDigitoVerificador(t), std::string(1, teste::DigitoModulo10Febraban(base)))
          << carteira << "/" << n;
    }
  }
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("112", "777")), "112/0000000777-2");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("105", "777")), "0");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "1234-5/1234567-8");
  // the worked examples: agency 0001, carteira 121 and carteira 116 with 12345
  boleto.Cedente().SetAgencia("0001");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("121", "12345")), "121/0000012345-8");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("116", "12345")), "9");
}

TEST_F(Daycoval, BarcodeKeepsTheInterbankRuleAndFitsItsFields) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "7079");
  EXPECT_EQ(barras.substr(5, 14), teste::FatorFebraban(2025, 3, 5) + "0000015050");
  EXPECT_EQ(barras.substr(19), "1234" "112" "7654321" "0000000777" "2");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  // a short operação is zero-filled; a long one would push the number out of the code
  boleto.Cedente().Operacao = "4321";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(26, 7), "0004321");
  boleto.Cedente().Operacao = "87654321";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "Banco Daycoval: Operacao do título \"DOC777\" (87654321) não cabe em 7 posições");
  boleto.Cedente().Operacao = "7654321";
  t.SetCarteira("SR");
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Campo livre"), std::string::npos);
}

TEST_F(Daycoval, Cnab400FileByteForByte) {
  boleto.Banco().SetLayoutVersaoLote(4);
  TOrvoTitulo& t = Titulo();
  t.Sacado().Complemento = "Sala 2";
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista Sa";
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.ValorDesconto = Currency(5.25);
  t.Mensagem().Add("Nao receber apos 30 dias");
  TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
  nfe.NumNFe = "123";
  nfe.ValorNFe = Currency(150.50);
  nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, 1);
  nfe.ChaveNFe = std::string(44, '3');
  TOrvoTitulo& u = Titulo("116", "12345");
  u.NumeroDocumento = "";
  const auto detalhe = [](const std::string& nn8, const std::string& documento, const std::string& seu,
                          const std::string& desconto, const std::string& avalista, const std::string& endereco,
                          const std::string& sequencia) {
    return Linha(400, {{1, "102" "11222333000181" "12345678"}, {38, seu}, {63, nn8 + "00000" + nn8},
                       {108, "401" + documento}, {121, "050325" "0000000015050" "707" "00000" "01" "N" "010225" "0000"},
                       {161, std::string(13, '0') + desconto + std::string(26, '0')},
                       {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, endereco},
                       {315, "CENTRO      " "01310100" "SAO PAULO      " "SP" + avalista}, {392, "000" + sequencia}});
  };
  teste::EsperarLinhas(
      teste::GerarEmArquivo(boleto, 7, 400),
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12345678"}, {47, "EMPRESA X"}, {77, "707BANCO DAYCOVAL"},
                   {95, "100125"}, {395, "000001"}}),
       detalhe("00000777", "DOC777", "S777", "010325" "0000000000525", "AVALISTA SA", "RUA A 10 SALA 2", "000002"),
       Linha(400, {{1, "20" "NAO RECEBER APOS 30 DIAS"}, {395, "000003"}}),
       Linha(400, {{1, "4" "123" + std::string(12, ' ') + "0000000015050" "01022025" + std::string(44, '3') +
                           std::string(15, ' ') + std::string(65, '0') + std::string(15, ' ') + std::string(65, '0')},
                   {395, "000004"}}),
       detalhe("00012345", "S12345", "S12345", "000000" "0000000000000", "", "RUA A 10 ", "000005"),
       Linha(400, {{1, "9"}, {395, "000006"}})});
}

TEST_F(Daycoval, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"versão 3", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Banco().SetLayoutVersaoLote(3); }, 71,
       "             " "                        " "3"},
      {"versão 0", [](TOrvoBoleto&, TOrvoTitulo&) {}, 71, "                                     " "6"},
      {"versão 5", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Banco().SetLayoutVersaoLote(5); }, 108, "6"},
      {"espécie NP", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "NP"; }, 148, "NP"},
      {"espécie dm", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "dm"; }, 148, "01"},
      {"espécie RC", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "RC"; }, 148, "05"},
      {"espécie ds", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "ds"; }, 148, "12"},
      {"sem NumeroDocumento", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.NumeroDocumento = "";
         t.SeuNumero = "ABCDEFGHIJKL";
       }, 111, "ABCDEFGHIJ"},
      {"baixa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02"},
      {"sustar protesto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaSustarProtesto; },
       109, "18"},
      {"dispensar juros", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaDispensarJuros; },
       109, "11"},
      {"pessoa física", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().Pessoa = pFisica;
         t.Sacado().CNPJCPF = "123.456.789-09";
       }, 219, "01" "00012345678909"},
      {"outra pessoa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "03"},
      {"beneficiário pessoa física", [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().TipoInscricao = TOrvoPessoaCedente::pFisica;
       }, 2, "01"},
      // a CEP of fewer digits keeps its own digits on the right (zeros on the left)
      {"CEP curto", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "1310-100"; }, 327, "01310100"},
      {"número do banco", [](TOrvoBoleto&, TOrvoTitulo&) {}, 140, "70700000"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(Daycoval, MessageAndNFeRecords) {
  // five message lines: the first four are written
  TOrvoTitulo& t = Titulo();
  for (const char* m : {"um", "dois", "tres", "quatro", "cinco"}) t.Mensagem().Add(m);
  // four NF-e: two records, the second with the fourth invoice and two empty slots
  for (int i = 1; i <= 4; ++i) {
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = "nf" + std::to_string(i);
    nfe.ValorNFe = Currency(i);
    nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, i);
    nfe.ChaveNFe = std::to_string(i);
  }
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(Pos(l[2], 1, 279), "20" + Linha(69, {{1, "UM"}}) + Linha(69, {{1, "DOIS"}}) + Linha(69, {{1, "TRES"}}) +
                                   Linha(69, {{1, "QUATRO"}}) + " ");
  EXPECT_EQ(Pos(l[2], 279, 122), std::string(116, ' ') + "000003");
  const auto slot = [](int i) {
    return Linha(15, {{1, "nf" + std::to_string(i)}}) + std::string(10, '0') + std::to_string(i) + "00" + "0" +
           std::to_string(i) + "022025" + std::string(43, '0') + std::to_string(i);
  };
  // the NF-e records keep their case
  EXPECT_EQ(l[3], "4" + slot(1) + slot(2) + slot(3) + std::string(153, ' ') + "000004");
  const std::string vazio = std::string(15, ' ') + std::string(65, '0');
  EXPECT_EQ(l[4], "4" + slot(4) + vazio + vazio + std::string(153, ' ') + "000005");
  EXPECT_EQ(Pos(l[5], 395, 6), "000006");
}

TEST_F(Daycoval, RefusedRemittances) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    std::string mensagem;
  } recusas[] = {
      {"espécie de três letras", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CHQ"; },
       "Banco Daycoval: EspecieDoc (CHQ) não cabe em 2 posições do título \"DOC777\""},
      {"CEP longo", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CEP = "013101000"; },
       "Banco Daycoval: CEP do título \"DOC777\" (013101000) não cabe em 8 posições"},
      {"chave da NF-e longa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CriarNFeNaLista()->ChaveNFe = std::string(45, '1'); },
       "Banco Daycoval: ChaveNFe do título \"DOC777\" (" + std::string(45, '1') + ") não cabe em 44 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  // no CNAB 240 remittance: refused before a header is written
  Titulo();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 240 não implementado para esse Banco!");
}

TEST_F(Daycoval, RemittanceFileName) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  // without a prefix: "2HQ", day and month, the first free sequence
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(1)).filename(), "2HQ10011.txt");
  EXPECT_EQ(std::filesystem::path(boleto.GerarRemessa(2)).filename(), "2HQ10012.txt");
  boleto.PrefixArqRemessa = "ABC";
  orvo::testing::WriteFileBytes(pasta.path() / "ABC10011.txt", "x");
  orvo::testing::WriteFileBytes(pasta.path() / "ABC10012.txt", "x");
  EXPECT_EQ(std::filesystem::path(boleto.Banco().CalcularNomeArquivoRemessa()).filename(), "ABC10013.txt");
  // a prefix is a name in the folder, never a path out of it
  boleto.PrefixArqRemessa = "../x";
  EXPECT_EQ(std::filesystem::path(boleto.Banco().CalcularNomeArquivoRemessa()).parent_path(), pasta.path());
  boleto.NomeArqRemessa = "remessa.txt";
  EXPECT_EQ(std::filesystem::path(boleto.Banco().CalcularNomeArquivoRemessa()).filename(), "remessa.txt");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoDaycoval =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000012345678" "EMPRESA X"}, {77, "707BANCO DAYCOVAL"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoDaycoval =
    Linha(400, {{1, "102" "11222333000181" "12345678"}, {38, "S777"}, {63, "0000077700"}, {83, "112"},
                {95, "CORRESP000001" "1" "06" "140325" "DOC777"}, {147, "050325" "0000000015050" "237" "1234"},
                {176, "0000000000150"}, {215, "0000000000001" "0000000000002" "0000000000003" "0000000015000" "0000000000004"},
                {395, "000002"}});
const std::string kTrailerRetornoDaycoval = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(Daycoval, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(
      boleto, {kHeaderRetornoDaycoval, kDetalheRetornoDaycoval,
               ComCampos(kDetalheRetornoDaycoval, {{108, "3" "03"}, {378, "AA77  00"}}),
               ComCampos(kDetalheRetornoDaycoval, {{108, "x" "22"}, {147, "000000"}}),
               ComCampos(kDetalheRetornoDaycoval, {{1, "2"}}), kTrailerRetornoDaycoval});
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 3, 15));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S777"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC777    ");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 14));
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorIOF, Currency(0.01));
  EXPECT_EQ(t.ValorAbatimento, Currency(0.02));
  EXPECT_EQ(t.ValorDesconto, Currency(0.03));
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.04);
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(1.50));
  // version 0 reads as version 6: ten digits from 63
  EXPECT_EQ(t.NossoNumero(), "0000077700");
  EXPECT_EQ(t.Carteira(), "112");
  EXPECT_EQ(t.NossoNumeroCorrespondente, "CORRESP000001");
  EXPECT_EQ(t.CaracTitulo, tcSimples);
  EXPECT_EQ(t.Liquidacao().Banco, 237);
  EXPECT_EQ(t.Liquidacao().Agencia, "1234");
  EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
  // a refused entry: "AA" and "77" described, blanks and "00" no reason
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.CaracTitulo, tcCaucionada);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "AA\r\n77\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "AA-Serviço de Cobrança inválido\r\n77-Motivo desconhecido\r\n");
  // code 22 is the changed free field; a due date of zeros leaves the title's own
  TOrvoTitulo& v = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(v.OcorrenciaOriginal().Tipo, toRetornoAlteracaoSeuNumero);
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(v.OcorrenciaOriginal().Tipo), "05 Campo Livre Alterado");
  EXPECT_EQ(v.Vencimento(), 0);
  EXPECT_EQ(v.CaracTitulo, tcSimples);
}

TEST_F(Daycoval, ReturnNossoNumeroByVersion) {
  const std::string detalhe = ComCampos(kDetalheRetornoDaycoval, {{63, "12345678901"}, {84, "4444444444"}, {86, "3333333333"}});
  const struct {
    int versao;
    bool completo;
    const char* esperado;
  } casos[] = {
      {3, false, "0012345678"}, {4, false, "0012345678"}, {6, false, "1234567890"}, {0, false, "1234567890"},
      {3, true, "3333333333"},  {4, true, "4433333333"},  {6, true, "12345678901"}, {0, true, "12345678901"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    b.Banco().SetLayoutVersaoArquivo(c.versao);
    b.LerNossoNumeroCompleto = c.completo;
    teste::LerRetornoDasLinhas(b, {kHeaderRetornoDaycoval, detalhe, kTrailerRetornoDaycoval});
    ASSERT_EQ(b.ListadeBoletos().Count(), 1);
    EXPECT_EQ(b.ListadeBoletos().GetObject(0)->NossoNumero(), c.esperado) << c.versao << " " << c.completo;
    EXPECT_EQ(b.Banco().TamanhoMaximoNossoNum(), 10) << c.versao << " " << c.completo;
  }
  // a read that fails after the eleven digits were stored leaves the maximum at 10
  boleto.Banco().SetLayoutVersaoArquivo(6);
  boleto.LerNossoNumeroCompleto = true;
  rtl::TStringList linhas;
  linhas.Add(kHeaderRetornoDaycoval);
  linhas.Add(detalhe);
  linhas.Add(ComCampos(detalhe, {{153, "00000000x5050"}}));
  linhas.Add(kTrailerRetornoDaycoval);
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "");
  EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

TEST_F(Daycoval, ReturnOfAnotherBankOrBeneficiary) {
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoDaycoval, {{77, "237"}}));
  linhas.Add(kTrailerRetornoDaycoval);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txt não é um arquivo de retorno do Banco Daycoval");
  // another company code: refused after the header's number and date, the list untouched
  Titulo();
  linhas.Clear();
  linhas.Add(ComCampos(kHeaderRetornoDaycoval, {{27, "00000000000087654321"}}));
  linhas.Add(kDetalheRetornoDaycoval);
  linhas.Add(kTrailerRetornoDaycoval);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "Código da Empresa do arquivo inválido.");
  EXPECT_EQ(boleto.NumeroArquivo, 9);
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // the code as typed and zero-filled are the same code
  boleto.Cedente().CodigoCedente = "000012345678";
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoDaycoval, kDetalheRetornoDaycoval, kTrailerRetornoDaycoval});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // a file of header and trailer only: no title
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoDaycoval, kTrailerRetornoDaycoval});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  // with LeCedenteRetorno the file's beneficiary is taken
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, {ComCampos(kHeaderRetornoDaycoval, {{27, "00000000000087654321" "OUTRA EMPRESA"}}),
                                      ComCampos(kDetalheRetornoDaycoval, {{2, "01" "00012345678909"}}),
                                      kTrailerRetornoDaycoval});
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "00000000000087654321");
  EXPECT_EQ(boleto.Cedente().Nome, "OUTRA EMPRESA");
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(foundation::FiltrarDigitos(boleto.Cedente().CNPJCPF()), "12345678909");
}

TEST_F(Daycoval, CodeTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 1, toRetornoEntradaConfirmadaNaCip, "01", "01 Entrada Confirmada na CIP"},
               {c400, 2, toRetornoRegistroConfirmado, "02", "02 Entrada Confirmada"},
               {c400, 5, toRetornoAlteracaoSeuNumero, "05", "05 Campo Livre Alterado"},
               {c400, 22, toRetornoAlteracaoSeuNumero, "05", "05 Campo Livre Alterado"},
               {c400, 6, toRetornoLiquidado, "06", "06 Liquidação Normal"},
               {c400, 10, toRetornoBaixaPorTerSidoLiquidado, "10", "10 Baixa pôr ter sido liquidado"},
               {c400, 24, toRetornoRecebimentoInstrucaoNaoProtestar, "24", "24 Confirma recebimento de ordem de não protestar"},
               {c400, 28, toRetornoDebitoTarifas, "28", "28 Débito de tarifas/custas – Correspondentes"},
               {c400, 40, toRetornoDebitoTarifas, "28", "28 Débito de tarifas/custas – Correspondentes"},
               {c400, 99, toRetornoDebitoTarifas, "28", "28 Débito de tarifas/custas – Correspondentes"},
               {c400, 43, toRetornoProtestado, "43", "43 Baixado por ter sido protestado"},
               {c400, 77, toRetornoOutrasOcorrencias, "02", "02 Entrada Confirmada"}});
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(toRetornoBaixadoViaArquivo), "02");
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  } remessa[] = {{2, toRemessaBaixar},
                 {10, toRemessaCancelarInstrucaoProtesto},
                 {11, toRemessaProtestoFinsFalimentares},
                 {18, toRemessaCancelarInstrucaoProtestoBaixa},
                 {47, toRemessaCedenteSolicitaDispensaJuros},
                 {1, toRemessaRegistrar},
                 {99, toRemessaRegistrar}};
  for (const auto& r : remessa) EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(r.codigo), r.tipo) << r.codigo;
  // the reasons by their text keys: the first and last of each list, the odd keys kept as the bank gives them
  teste::VerificarMotivos(
      Banco(),
      {{toRetornoRegistroRecusado, "03", "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
       {toRetornoRegistroRecusado, "37",
        "37-Valor de permanência inconsistente, pois, dentro de um  mês, será maior que o valor do título"},
       {toRetornoRegistroRecusado, "15", "15-37"},
       {toRetornoRegistroRecusado, "Va",
        "Valor -or de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
       {toRetornoRegistroRecusado, "EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
       {toRetornoRegistroRecusado, "aa", "aa-Motivo desconhecido"},
       {toRetornoBaixaRejeitada, "05", "05-Solicitação de baixa para título já baixado ou liquidado"},
       {toRetornoBaixaRejeitada, "08", "08-Solicitação de baixa para título em float"},
       {toRetornoBaixaRejeitada, "AA", "AA-Motivo desconhecido"},
       {toRetornoInstrucaoRejeitada, "04", "04-Data de Vencimento não numérica ou inválida"},
       {toRetornoInstrucaoRejeitada, "37", "37-Título Descontado Instrução não permitida para a carteira"},
       {toRetornoInstrucaoRejeitada, "99", "99-Ocorrência desconhecida na remessa"},
       {toRetornoLiquidado, "03", ""}});
}

}  // namespace
}  // namespace orvo::boleto
