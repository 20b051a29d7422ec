// boleto/bancos/banco_industrial_brasil_test.cpp — Banco Industrial do Brasil: the nosso-número digit
// against an independent modulo-10 checker, the bank's carteira codes, the barcode judged by the
// interbank checker, the CNAB 400 remittance laid out by hand with its guarantor and NF-e records,
// the refused records and CNAB 240 remittance, the return read from hand-made files.
#include "boleto/bancos/banco_industrial_brasil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil_test_support.h"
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

class RelogioFixoIndustrial {
 public:
  RelogioFixoIndustrial()
      : anterior_(rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 10) + rtl::EncodeTime(10, 0, 0, 0); })) {}
  ~RelogioFixoIndustrial() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

// Agency 0001-5, account 1234567-8, operação 7654321, beneficiary code 4567; titles in carteira 110.
class IndustrialBrasil : public ::testing::Test {
 protected:
  IndustrialBrasil() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoIndustrialBrasil, "0001", "5", "1234567", "8");
    c.CodigoCedente = "4567";
    c.Operacao = "7654321";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "110", const std::string& nosso_numero = "456") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.00);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "110", const std::string& nosso_numero = "456") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  RelogioFixoIndustrial relogio;
  TOrvoBoleto boleto;
};

std::string Mod10Industrial(const std::string& base) { return std::string(1, teste::DigitoModulo10Febraban(base)); }

TEST_F(IndustrialBrasil, DigitAndTheBanksCarteiraCodes) {
  for (int n : {1, 456, 12345, 9999999}) {
    TOrvoTitulo& t = Titulo("110", std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), Mod10Industrial("0001" "110" + t.NossoNumero())) << n;
  }
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("110", "456")), "0");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(Titulo("110", "456")), "00015/110/0000000456-0");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(Titulo()), "00015/4567");
  // "D" and 4 are 110, 6 is 121 (the setter stores 4 as "004"): for the digit, the barcode and the print
  const struct {
    const char* carteira;
    const char* banco;
  } casos[] = {{"D", "110"}, {"4", "110"}, {"110", "110"}, {"6", "121"}, {"121", "121"}};
  for (const auto& c : casos) {
    TOrvoTitulo& t = Titulo(c.carteira);
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(23, 3), c.banco) << c.carteira;
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), Mod10Industrial(std::string("0001") + c.banco + t.NossoNumero()))
        << c.carteira;
    EXPECT_EQ(Banco().MontarCampoNossoNumero(t).substr(6, 3), c.banco) << c.carteira;
  }
  // any other carteira is not printed
  EXPECT_EQ(ExceptionMessage([&] { Banco().MontarCampoNossoNumero(Titulo("112")); }),
            "Carteira Inválida.\r\nUtilize \"121 ou 110\"");
  EXPECT_EQ(Banco().CalcularDigitoVerificador(Titulo("112", "456")), Mod10Industrial("0001" "112" "0000000456"));
}

TEST_F(IndustrialBrasil, BarcodeKeepsTheInterbankRule) {
  TOrvoTitulo& t = Titulo();
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "6049");
  EXPECT_EQ(barras.substr(19), "0001" "110" "7654321" "0000000456" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  boleto.Cedente().Operacao = "87654321";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }),
            "BCO INDUSTRIAL: Operacao do título \"DOC456\" (87654321) não cabe em 7 posições");
}

TEST_F(IndustrialBrasil, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
  a.Pessoa = pFisica;
  a.CNPJCPF = "123.456.789-09";
  a.NomeAvalista = "Avalista";
  a.Logradouro = "Rua C";
  a.Numero = "5";
  a.Bairro = "Vila";
  a.CEP = "1234-567";
  a.Cidade = "Campinas";
  a.UF = "SP";
  t.PercentualMulta = 2;
  t.ValorIOF = Currency(0.38);
  for (int i = 1; i <= 4; ++i) {
    TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
    nfe.NumNFe = "nf" + std::to_string(i);
    nfe.ValorNFe = Currency(10);
    nfe.EmissaoNFe = rtl::EncodeDate(2025, 2, 1);
    nfe.ChaveNFe = std::string(44, '0' + static_cast<char>(i));
  }
  const auto slot = [](int i) {
    return Linha(15, {{1, "nf" + std::to_string(i)}}) + "0000000001000" "01022025" + std::string(44, '0' + static_cast<char>(i));
  };
  const std::string vazio = std::string(15, ' ') + std::string(65, '0');
  teste::EsperarLinhas(
      teste::GerarEmArquivo(boleto, 7, 400),
      {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "4567"}, {47, "EMPRESA X"}, {77, "604BCO INDUSTRIAL"}, {95, "100125"},
                   {395, "000001"}}),
       Linha(400, {{1, "103" "00012345678909" "4567"}, {38, "S456"}, {63, "0000000456" "0"},
                   {90, "2" "0000000020000" "01"}, {108, "4" "01" "DOC456"},
                   {121, "050325" "0000000015000" "604" "00000" "01" "N" "010225" "1000"},
                   {161, std::string(13, '0') + "000000" + std::string(13, '0') + "0000000000038" + std::string(13, '0')},
                   {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 "},
                   {315, "CENTRO      " "01310100" "SAO PAULO      " "SP" "                      AVALISTA"},
                   {392, "000" "000002"}}),
       Linha(400, {{1, "5"}, {122, "03" "00012345678909" "RUA C 5 "}, {178, "VILA        " "01234567" "CAMPINAS       " "SP"},
                   {395, "000003"}}),
       "4" + slot(1) + slot(2) + slot(3) + std::string(153, ' ') + "000004",
       "4" + slot(4) + vazio + vazio + std::string(153, ' ') + "000005",
       Linha(400, {{1, "9"}, {395, "000006"}})});
}

TEST_F(IndustrialBrasil, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"carteira 121", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("121"); }, 108, "6"},
      {"carteira D", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetCarteira("D"); }, 108, "4"},
      {"sem avalista", [](TOrvoBoleto&, TOrvoTitulo&) {}, 2, "02" "11222333000181"},
      {"avalista empresa", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
       }, 2, "04" "11444777000161"},
      {"multa fixa", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2;
         t.MultaValorFixo = true;
       }, 90, "1" "0000000000200" "01"},
      {"espécie CH", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CH"; }, 148, "CH"},
      {"espécie CHQ", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "CHQ"; }, 148, "03"},
      {"espécie OUT", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "OUT"; }, 148, "99"},
      {"alterar valor", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; },
       109, "47"},
      {"protesto em 5 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 10)); }, 392,
       "05"},
      {"protesto: instrução", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 10)); }, 157,
       "0000"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_GE(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(IndustrialBrasil, RefusedRemittances) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    std::string mensagem;
  } recusas[] = {
      {"espécie de três letras fora da lista", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "XYZ"; },
       "BCO INDUSTRIAL: EspecieDoc (XYZ) não cabe em 2 posições do título \"DOC456\""},
      {"protesto em 120 dias", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDiasDeProtesto(120); },
       "BCO INDUSTRIAL: DiasDeProtesto do título \"DOC456\" (120) não cabe em 2 posições"},
  };
  for (const auto& c : recusas) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem) << c.caso;
  }
  Titulo();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "CNAB 240 não implementado para esse Banco!");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoIndustrial =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "4567"}, {47, "EMPRESA X"}, {77, "604BCO INDUSTRIAL"},
                {95, "150325"}, {395, "000001"}});
const std::string kDetalheRetornoIndustrial =
    Linha(400, {{1, "102" "11222333000181" "4567"}, {38, "S456"}, {63, "0000000456"}, {83, "110"},
                {108, "1" "06" "140325" "DOC456"}, {147, "050325" "0000000015000"}, {174, "99" "0000000000150"},
                {215, "0000000000038" "0000000000002" "0000000000003" "0000000014900" "0000000000004"},
                {386, "170325"}, {395, "000002"}});
const std::string kTrailerRetornoIndustrial = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(IndustrialBrasil, Return400ReadsTheTitlesAndTheirReasons) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoIndustrial, kDetalheRetornoIndustrial,
                                      ComCampos(kDetalheRetornoIndustrial, {{108, "2" "03"}, {378, "0400AA"}}),
                                      kTrailerRetornoIndustrial});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.SeuNumero, Linha(25, {{1, "S456"}}));
  EXPECT_EQ(t.NumeroDocumento, "DOC456    ");
  EXPECT_EQ(t.NossoNumero(), "0000000456");
  EXPECT_EQ(t.EspecieDoc, "OUT");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.ValorIOF, Currency(0.38));
  EXPECT_EQ(t.ValorRecebido, Currency(149.00));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 17));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.CaracTitulo, tcVinculada);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(),
            "04 - Sigla do Estado inválida\r\nAA - Serviço de cobrança inválido\r\n");
}

TEST_F(IndustrialBrasil, ReturnOfAnotherBankOrBeneficiary) {
  boleto.NomeArqRetorno = "ret.txt";
  Titulo();
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoIndustrial, {{77, "212"}}));
  linhas.Add(kTrailerRetornoIndustrial);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do BCO INDUSTRIAL");
  // another beneficiary code: refused, no title read, the list untouched
  linhas.Clear();
  linhas.Add(kHeaderRetornoIndustrial);
  linhas.Add(ComCampos(kDetalheRetornoIndustrial, {{18, "9999"}}));
  linhas.Add(kTrailerRetornoIndustrial);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "O Código de cedente do arquivo 9999                 não é o mesmo do componente 4567.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // with LeCedenteRetorno the file's code is taken
  boleto.LeCedenteRetorno = true;
  boleto.Banco().LerRetorno400(linhas);
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "9999");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
  // a characteristic that is no digit stops the reading, naming the line
  const std::string mensagem = ExceptionMessage([&] {
    teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoIndustrial, ComCampos(kDetalheRetornoIndustrial, {{18, "9999"}, {108, "X"}}),
                                        kTrailerRetornoIndustrial});
  });
  EXPECT_NE(mensagem.find("108"), std::string::npos) << mensagem;
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  // the tables are Original's
  EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(toRetornoRegistroRecusado), "03–Entrada Rejeitada");
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(7), toTipoOcorrenciaNenhum);
}

}  // namespace
}  // namespace orvo::boleto
