// boleto/bancos/banco_mercantil_test.cpp — Banco Mercantil: nosso número and its digit, the
// barcode judged by the independent interbank checker, the CNAB 400 remittance byte for byte, the
// refused CNAB 240 remittance, the occurrence tables and a return read by the generic reader.
#include "boleto/bancos/banco_mercantil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 2 to 9 from the right; 0 for remainders 0 and 1.
std::string DigitoMod11(const std::string& numero) {
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i)
    soma += (numero[numero.size() - 1 - i] - '0') * (2 + static_cast<int>(i % 8));
  const int r = soma % 11;
  return r < 2 ? "0" : std::to_string(11 - r);
}

class Mercantil : public ::testing::Test {
 protected:
  Mercantil() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoMercantil);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("4321");
    c.ContaDigito = "6";
    c.CodigoCedente = "987654";
    c.Modalidade = "5";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  TOrvoTitulo& Titulo() {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("17");
    t.SetNossoNumero("123");
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.50);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "77";
    t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
    TOrvoSacado& s = t.Sacado();
    s.Pessoa = pFisica;
    s.CNPJCPF = "123.456.789-09";
    s.NomeSacado = "João";
    s.Logradouro = "Rua B ";
    s.Numero = "5";
    s.Bairro = "Centro";
    s.CEP = "70000000";
    s.Cidade = "Brasília";
    s.UF = "DF";
    return t;
  }
  TOrvoBancoMercantil& Banco() { return dynamic_cast<TOrvoBancoMercantil&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Mercantil, NossoNumeroModalityAndBarcode) {
  TOrvoTitulo& t = Titulo();
  // agency, modality "22" for a one-character modality, carteira, number, digit
  const std::string base = "1234" "22" "17" "000123";
  EXPECT_EQ(Banco().FormatarNossoNumero(t), base + DigitoMod11(base));
  EXPECT_EQ(DigitoMod11(base), "2") << "141 mod 11 = 9, 11 - 9";
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "22170001232");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/987654");
  boleto.Cedente().Modalidade = "07";
  EXPECT_EQ(Banco().FormatarNossoNumero(t).substr(4, 2), "07");
  boleto.Cedente().Modalidade = "5";

  const std::string barras = Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "");
  EXPECT_EQ(barras.substr(0, 4), "3899");
  EXPECT_EQ(barras.substr(5, 4), teste::FatorFebraban(2025, 3, 5));
  EXPECT_EQ(barras.substr(9, 10), "0000015050");
  EXPECT_EQ(barras.substr(19), "123422170001232" "987654000" "2") << "no discount ends in 2";
  t.ValorDesconto = 5;
  const std::string com_desconto = Banco().MontarCodigoBarras(t);
  EXPECT_EQ(com_desconto.back(), '0') << "a discount ends in 0";
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(com_desconto), "");
}

TEST_F(Mercantil, Cnab400FileByteForByte) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> l = teste::LinhasCrLf(orvo::testing::ReadFileBytes(boleto.GerarRemessa(3)));
  teste::EsperarLargura(l, 400);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "1234011222333000181"}, {47, "EMPRESA X"},
                              {77, "389BANCO MERCANTIL100125"}, {382, "01600   00003000001"}}));
  // no fine: code 000 and zeros, yet the fine date is the day after the due date
  EXPECT_EQ(l[1], Linha(400, {{1, "1000" "0000000000000" "060325"}, {29, "000987654" "0000000000000000000000077"
                                                                          "123422170001232"},
                              {83, "011222333000181" "0000015050" "101DOC1"}, {121, "0503250000000015050389000000"
                                                                                     "1N0102250000"},
                              {161, std::string(58, '0') + "0100012345678909JO\xE3O"}, {275, "RUA B 5"},
                              {315, "CENTRO"}, {327, "70000000BRAS\xEDLIA"}, {350, "DF"}, {394, "1000002"}}));
  EXPECT_EQ(l[2], Linha(400, {{1, "9"}, {395, "000003"}}));
}

TEST_F(Mercantil, FineDiscountAndOccurrence) {
  TOrvoTitulo& t = Titulo();
  t.PercentualMulta = 2.5;
  t.ValorDesconto = 1.25;
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.Instrucao1 = "7";
  t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtestoBaixa;
  rtl::TStringList remessa;
  boleto.Banco().GerarRegistroTransacao400(t, remessa);
  const std::string& d = remessa[0];
  EXPECT_EQ(Pos(d, 2, 22), "092" "0000000000250" "060325");
  EXPECT_EQ(Pos(d, 109, 2), "18");
  EXPECT_EQ(Pos(d, 157, 4), "7000");
  EXPECT_EQ(Pos(d, 174, 19), "010325" "0000000000125");
}

TEST_F(Mercantil, Cnab240IsRefusedAndNoFileIsWritten) {
  Titulo();
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado.");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

TEST_F(Mercantil, OccurrenceTables) {
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
    const char* descricao;
  } casos[] = {{2, toRetornoRegistroConfirmado, "02-Entrada confirmada"},
               {6, toRetornoLiquidado, "06-Liquidado"},
               {24, toRetornoLiquidadoPorConta, "24-Liquidado pelo Banco Correspondente"},
               {85, toRetornoBaixaPorProtesto, "85-Baixa de título protestado"}};
  TOrvoBanco& banco = boleto.Banco();
  for (const auto& c : casos) {
    EXPECT_EQ(banco.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    EXPECT_EQ(banco.TipoOcorrenciaToCod(c.tipo), teste::Pos(c.descricao, 1, 2)) << c.codigo;
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(c.tipo), c.descricao) << c.codigo;
  }
  EXPECT_EQ(banco.CodOcorrenciaToTipo(99), toTipoOcorrenciaNenhum);
  EXPECT_EQ(banco.TipoOcorrenciaToCod(toRetornoTituloEmSer), "");
  EXPECT_EQ(banco.TipoOcorrenciaToDescricao(toRetornoTituloEmSer), "00-");
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
  EXPECT_EQ(banco.CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
}

TEST_F(Mercantil, ReturnReadByTheGenericReader) {
  const std::string header = Linha(400, {{1, "02RETORNO"}, {27, "00000000000000987654"}, {47, "EMPRESA X"},
                                         {77, "389"}, {95, "100125"}});
  const std::string detalhe =
      Linha(400, {{1, "102"}, {4, "11222333000181"}, {22, "017"}, {26, "1234"}, {30, "0000004321"}, {40, "6"},
                  {71, "000123"}, {109, "06"}, {111, "060325"}, {147, "050325"}, {153, "0000000015050"},
                  {254, "0000000015050"}});
  const std::string bytes = header + "\r\n" + detalhe + "\r\n" + Linha(400, {{1, "9"}}) + "\r\n";
  boleto.LerRetorno(&bytes);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "000123");
  EXPECT_EQ(t.Carteira(), "17");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  EXPECT_EQ(t.ValorRecebido, Currency(150.50));
}

}  // namespace
}  // namespace orvo::boleto
