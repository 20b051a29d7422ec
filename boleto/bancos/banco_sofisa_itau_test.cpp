// boleto/bancos/banco_sofisa_itau_test.cpp — Sofisa through Itaú: Itaú's digit and barcode kept
// (judged by the independent checkers), the 444-character CNAB 400 detail and the message record
// laid out by hand, the protest instruction written into the title, the refused carteira and CNAB
// 240 remittance, the return read under 637 with the layout's number restored, and the tables.
#include "boleto/bancos/banco_sofisa_itau.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

class RelogioFixoSofisaItau {
 public:
  RelogioFixoSofisaItau()
      : anterior_(rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 10) + rtl::EncodeTime(10, 0, 0, 0); })) {}
  ~RelogioFixoSofisaItau() { rtl::SetLocalClock(anterior_); }

 private:
  rtl::TLocalClock anterior_;
};

// Agency 1234, account 56789-0, transmission code 12345678901234567890; titles in carteira 109.
class SofisaItau : public ::testing::Test {
 protected:
  SofisaItau() { Preparar(boleto); }
  static void Preparar(TOrvoBoleto& b) {
    TOrvoCedente& c = teste::CedenteDeTeste(b, cobBancoSofisaItau, "1234", "", "56789", "0");
    c.CodigoTransmissao = "12345678901234567890";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& carteira = "109", const std::string& nosso_numero = "777") {
    return teste::TituloPaulista(b, carteira, rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, 150.50);
  }
  TOrvoTitulo& Titulo(const std::string& carteira = "109", const std::string& nosso_numero = "777") {
    return Titulo(boleto, carteira, nosso_numero);
  }
  TOrvoBancoSofisaItau& Banco() { return dynamic_cast<TOrvoBancoSofisaItau&>(boleto.Banco().BancoClass()); }
  // The remittance the component writes, as its lines (the detail has 444 characters).
  static std::vector<std::string> Remessa(TOrvoBoleto& b) {
    orvo::testing::TempDir pasta;
    b.DirArqRemessa = pasta.path().string();
    return teste::LinhasCrLf(orvo::testing::ReadFileBytes(b.GerarRemessa(1)));
  }
  RelogioFixoSofisaItau relogio;
  TOrvoBoleto boleto;
};

TEST_F(SofisaItau, ItausDigitAndBarcode) {
  TOrvoTitulo& t = Titulo();
  const std::string dv = std::string(1, teste::DigitoModulo10Febraban("1234" "56789" "109" "00000777"));
  EXPECT_EQ(dv, "5");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "109/00000777-5");
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234/56789-0");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "3419");
  // carteira, nosso número (8) and its digit, agency, account and its digit, "000"
  EXPECT_EQ(barras.substr(19), "109" "00000777" "5" "1234" "56789" "0" "000");
}

TEST_F(SofisaItau, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo();
  t.Instrucao1 = "09";
  t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
  t.PercentualMulta = 2;
  t.DataMulta = rtl::EncodeDate(2025, 3, 7);
  t.Mensagem().Add("Linha um");
  t.Mensagem().Add("Linha dois");
  TOrvoDadosNFe& nfe = *t.CriarNFeNaLista();
  nfe.ChaveNFe = std::string(44, '7');
  const std::vector<std::string> l = Remessa(boleto);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "12345678901234567890" "EMPRESA X"},
                              {77, "637BANCO SOFISA SA"}, {95, "100125"}, {395, "000001"}}));
  EXPECT_EQ(l[1], Linha(444, {{1, "102" "11222333000181" "12345678901234567890" "S777"},
                              {63, "00000000000" "0000000000777"}, {90, "2" "0000000020000" "02"},
                              {108, "4" "01" "DOC777"},
                              {121, "050325" "0000000015050" "341" "00000" "01" "N" "010225" "0906"},
                              {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                              {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10"},
                              {315, "CENTRO      " "01310100" "SAO PAULO      " "SP" "CLIENTE LTDA"},
                              {392, "10" "0" "000002" + std::string(44, '7')}}));
  EXPECT_EQ(l[2], Linha(400, {{1, "20" "LINHA UM"}, {72, "LINHA DOIS"}, {395, "000003"}}));
  EXPECT_EQ(l[3], Linha(400, {{1, "9"}, {395, "000004"}}));
  // the protest went into the title as instruction 06
  EXPECT_EQ(t.Instrucao1, "09");
  EXPECT_EQ(t.Instrucao2, "06");
}

TEST_F(SofisaItau, DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos;
    const char* esperado;
  } casos[] = {
      {"sem NF-e", [](TOrvoBoleto&, TOrvoTitulo&) {}, 401, "00000000000000000000000000000000000000000000"},
      {"protesto sem instrução", [](TOrvoBoleto&, TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15)); }, 157,
       "0600"},
      {"protesto com 09 e 10", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "09";
         t.Instrucao2 = "10";
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
       }, 157, "0906"},
      {"protesto com 06", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "09";
         t.Instrucao2 = "06";
         t.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
       }, 157, "0906"},
      {"multa fixa", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.PercentualMulta = 2.5;
         t.MultaValorFixo = true;
       }, 90, "2" "0000000000250" "00"},
      {"espécie com brancos", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = " DM "; }, 148, "01"},
      {"espécie X", [](TOrvoBoleto&, TOrvoTitulo& t) { t.EspecieDoc = "X"; }, 148, " X"},
      {"desconto antes de 2000", [](TOrvoBoleto&, TOrvoTitulo& t) { t.DataDesconto = rtl::EncodeDate(1999, 12, 31); }, 174,
       "000000"},
      {"outra pessoa", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pOutras; }, 219, "99"},
      {"CPF inválido", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().CNPJCPF = "123.456.789-00"; }, 221,
       "00000000000000"},
      {"sustar protesto", [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto;
       }, 109, "18"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(b, Titulo(b));
    const std::vector<std::string> l = Remessa(b);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    ASSERT_EQ(l[1].size(), 444u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(std::string(c.esperado).size())), c.esperado) << c.caso;
  }
}

TEST_F(SofisaItau, RefusedRemittances) {
  TOrvoTitulo& t = Titulo("112");
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }),
            "Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
  t.SetCarteira("109");
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Não permitido para o layout deste banco.");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoSofisaItau =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234" "00" "56789" "0"}, {47, "EMPRESA X"}, {77, "637BANCO SOFISA SA"},
                {95, "150325"}, {109, "00009" "170325"}, {395, "000001"}});
const std::string kDetalheRetornoSofisaItau =
    Linha(400, {{1, "102" "11222333000181" "12345678901234567890"}, {38, "S777"}, {83, "109" "00000777"},
                {109, "02" "140325" "DOC777"}, {147, "050325" "0000000015050"}, {395, "000002"}});
const std::string kTrailerRetornoSofisaItau = Linha(400, {{1, "9"}, {395, "000003"}});

TEST_F(SofisaItau, ReturnReadUnderSofisasNumber) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoSofisaItau, kDetalheRetornoSofisaItau,
                                      ComCampos(kDetalheRetornoSofisaItau, {{109, "22"}}), kTrailerRetornoSofisaItau});
  EXPECT_EQ(boleto.Banco().Numero(), 341);
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "12345678901234567890");
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000777");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->OcorrenciaOriginal().Tipo, toRetornoDadosAlterados);
  // the barcode after a read is still Itaú's
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(0, 3), "341");
  // an Itaú file is not Sofisa's; the number is 341 again after the refusal
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoSofisaItau, {{77, "341"}}));
  linhas.Add(kDetalheRetornoSofisaItau);
  linhas.Add(kTrailerRetornoSofisaItau);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do BANCO SOFISA SA");
  EXPECT_EQ(boleto.Banco().Numero(), 341);
  // a file refused by Itaú's reader half-way leaves 341 too
  linhas.Clear();
  linhas.Add(kHeaderRetornoSofisaItau);
  linhas.Add(ComCampos(kDetalheRetornoSofisaItau, {{4, "11444777000161"}}));
  linhas.Add(kTrailerRetornoSofisaItau);
  EXPECT_NE(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }), "");
  EXPECT_EQ(boleto.Banco().Numero(), 341);
}

TEST_F(SofisaItau, CodeTables) {
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
    const char* descricao;
  } ocorrencias[] = {
      {1, toRetornoEntradaConfirmadaNaCip, "01-Confirma Entrada Título na CIP"},
      {5, toRetornoDadosAlterados, "05-Campo Livre Alterado"},
      {22, toRetornoDadosAlterados, "05-Campo Livre Alterado"},
      {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas – Correspondentes"},
      {40, toRetornoTarifaDeRelacaoDasLiquidacoes, "40-Tarifa de Entrada (debitada na Liquidação)"},
      {98, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "98-Tarifa Sobre Entradas – Mês Anterior"},
      {99, toRetornoDebitoMensalTarifasSustacaoProtestos,
       "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
      {7, toRetornoOutrasOcorrencias, ""}};
  for (const auto& o : ocorrencias) {
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(o.tipo), o.descricao) << o.codigo;
  }
  const struct {
    TOrvoTipoOcorrencia tipo;
    const char* codigo;
    const char* texto;
  } motivos[] = {
      {toRetornoInstrucaoRejeitada, "99", "Ocorrência desconhecida na remessa"},
      {toRetornoInstrucaoRejeitada, "04", "Data de vencimento não numérica ou inválida"},
      {toRetornoInstrucaoRejeitada, "57",
       "Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
      {toRetornoInstrucaoRejeitada, "AA", "Serviço de cobrança inválido"},
      {toRetornoRegistroRecusado, "29", "CEP é igual a espaço ou zeros ou não numérico"},
      {toRetornoRegistroRecusado, "36", "Valor de permanência (mora) não numérico"},
      {toRetornoComandoRecusado, "46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
      {toRetornoComandoRecusado, "AB", "Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
      {toRetornoBaixaRejeitada, "05", "Solicitação de baixa para título já baixado ou liquidado"},
      {toRetornoBaixaRejeitada, "5", ""},
      {toRetornoBaixaRejeitada, "07", ""},
      {toRetornoLiquidado, "12", "12 - Outros Motivos"}};
  for (const auto& m : motivos)
    EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricaoSofisa(m.tipo, m.codigo), m.texto) << m.codigo;
}

}  // namespace
}  // namespace orvo::boleto
