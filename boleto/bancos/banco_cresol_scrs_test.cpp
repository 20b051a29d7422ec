// boleto/bancos/banco_cresol_scrs_test.cpp — Cresol SC/RS: Uniprime's files under Bradesco's number.
// The nosso-número digit against the independent modulo-11 checker, the barcode judged by the
// interbank checker, the CNAB 400 remittance laid out by hand (a fixed fine as its percentage,
// Cresol's species and blanks where Uniprime writes), the refused CNAB 240 remittance, the CNAB 400
// return with text reasons, the CNAB 240 return through the general reader, and the code tables.
#include "boleto/bancos/banco_cresol_scrs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

class CresolSCRS : public ::testing::Test {
 protected:
  CresolSCRS() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, convênio 4567890.
  static void Preparar(TOrvoBoleto& b) {
    RegistrarBancos();
    b.Banco().SetTipoCobranca(cobBancoCresolSCRS);
    TOrvoCedente& c = b.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("1234");
    c.AgenciaDigito = "5";
    c.SetConta("56789");
    c.ContaDigito = "0";
    c.Convenio = "4567890";
    c.CodigoCedente = "777";
    b.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "16", double valor = 150.50) {
    return teste::TituloPaulista(b, "09", rtl::EncodeDate(2025, 2, 1), "DM", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "16", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(CresolSCRS, DigitBarcodeAndPrintedFields) {
  EXPECT_EQ(Banco().Numero(), 237);
  EXPECT_EQ(Banco().NumeroCorrespondente(), 133);
  for (int n = 1; n <= 30; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    EXPECT_EQ(Banco().CalcularDigitoVerificador(t), teste::DigitoMod11P("09" + t.NossoNumero())) << n;
  }
  TOrvoTitulo& t = Titulo("16");
  std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2379");
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/00000000016-" + teste::DigitoMod11P("0900000000016"));
  EXPECT_EQ(Banco().MontarCampoCodigoCedente(t), "1234-5/0056789-0");
  // the agency's leading zeros hold no place
  boleto.Cedente().SetAgencia("01234");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), barras);
  // an agency typed with its digit is no agency number, and one of five digits has no place: the
  // slip is refused naming it, never given agency 0000 or another agency's four digits
  const struct {
    const char* agencia;
    const char* erro;
  } recusadas[] = {
      {"1234-5", "Agencia (1234-5) não é um número"},
      {"12A4", "Agencia (12A4) não é um número"},
      {"12345", "Agencia (12345) não cabe em 4 posições"},
  };
  for (const auto& r : recusadas) {
    boleto.Cedente().SetAgencia(r.agencia);
    EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }).find(r.erro), std::string::npos)
        << r.agencia << ": " << ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); });
    EXPECT_NE(ExceptionMessage([&] { Banco().MontarCampoCodigoCedente(t); }).find(r.erro), std::string::npos) << r.agencia;
  }
  boleto.Cedente().SetAgencia("1234-5");
  EXPECT_EQ(Pos(teste::GerarEmArquivo(boleto, 1, 400)[1], 25, 5), "12345");
}

TEST_F(CresolSCRS, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("16", 200.00);
  t.PercentualMulta = 5.00;
  t.MultaValorFixo = true;
  t.Mensagem().Add("Nao receber apos 30 dias");
  t.Mensagem().Add("Juros de 1% ao mes");
  const std::string dv = teste::DigitoMod11P("0900000000016");
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890"}, {68, "EMPRESA X" "237BRADESCO"},
                      {95, "100125"}, {111, "0000007"}, {395, "000001"}}),
          Linha(400, {{1, "1"}, {21, "0" "009" "01234" "0056789" "0" "S16"}, {66, "2" "0250" "00000000016" + dv},
                      {93, "2"}, {106, "2"}, {109, "01" "DOC16"}, {121, "050325" "0000000020000"}, {148, "02"},
                      {151, "010225"}, {161, std::string(13, '0') + "000000" + std::string(39, '0')},
                      {219, "02" "11444777000161" "CLIENTE LTDA"}, {275, "RUA A 10 CENTRO SAO PAULO SP"},
                      {327, "01310100"}, {395, "000002"}}),
          Linha(400, {{1, "2" "JUROS DE 1% AO MES"}, {322, std::string(38, '0')},
                      {367, "009" "01234" "0056789" "0" "00000000016" + dv + "000003"}}),
          Linha(400, {{1, "9"}, {395, "000004"}})});
}

TEST_F(CresolSCRS, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
  } casos[] = {
      {"outras espécies", [](TOrvoTitulo& t) { t.EspecieDoc = "OU"; }, 148, "99"},
      {"multa percentual", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 66, "20200"},
      {"multa fixa num título sem valor", [](TOrvoTitulo& t) {
         t.SetValorDocumento(0);
         t.PercentualMulta = 5;
         t.MultaValorFixo = true;
       }, 66, "20000"},
      {"cancelar protesto e baixar", [](TOrvoTitulo& t) {
         t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtestoBaixa;
       }, 109, "10"},
      {"sustar protesto", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaCancelarInstrucaoProtesto; }, 109,
       "11"},
      {"protesto: nenhuma instrução", [](TOrvoTitulo& t) { t.SetDataProtesto(rtl::EncodeDate(2025, 7, 3)); }, 157, "    "},
      {"uma linha de mensagem não vai a lugar algum", [](TOrvoTitulo& t) { t.Mensagem().Add("linha um"); }, 335,
       std::string(60, ' ')},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), 3u) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // the bank takes no CNAB 240 remittance
  Titulo();
  boleto.LayoutRemessa = c240;
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "CNAB 240 não implementado para esse Banco!");
  EXPECT_TRUE(std::filesystem::is_empty(pasta.path()));
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoCresol =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "237BRADESCO"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoCresol =
    Linha(400, {{1, "102" "11222333000181"}, {21, "0" "009" "01234" "0056789" "0" "S16"}, {71, "00000000016"},
                {109, "02" "140325" "DOC16"}, {147, "050325" "0000000015050"}, {254, "0000000015050"},
                {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoCresol = Linha(400, {{1, "9"}, {395, "000004"}});

TEST_F(CresolSCRS, Return400ReadsTextReasons) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoCresol, kDetalheRetornoCresol,
                                      ComCampos(kDetalheRetornoCresol, {{109, "03"}, {319, "A4a4  00"}}),
                                      kTrailerRetornoCresol});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "00-Ocorrência aceita, entrada confirmada\r\n");
  EXPECT_EQ(t.ValorRecebido, Currency(150.50));
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(u.MotivoRejeicaoComando().Text(), "A4\r\na4\r\n");
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando().Text(), "A4-Sacado DDA\r\na4 - Outros Motivos\r\n");

  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoCresol, {{77, "099"}}));
  linhas.Add(kTrailerRetornoCresol);
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(linhas); }),
            "ret.txtnão é um arquivo de retorno do Bradesco");
  const std::vector<std::string> outra_empresa = {ComCampos(kHeaderRetornoCresol, {{40, "1111111"}}),
                                                  kDetalheRetornoCresol, kTrailerRetornoCresol};
  EXPECT_EQ(ExceptionMessage([&] { teste::LerRetornoDasLinhas(boleto, outra_empresa); }),
            "Código da Empresa do arquivo inválido");
  // with LeCedenteRetorno the company code is not taken: the beneficiary keeps its codes
  boleto.LeCedenteRetorno = true;
  teste::LerRetornoDasLinhas(boleto, outra_empresa);
  EXPECT_EQ(boleto.Cedente().Convenio, "4567890");
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "777");
}

TEST_F(CresolSCRS, Return240ThroughTheGeneralReader) {
  boleto.LayoutRemessa = c240;
  teste::LerRetornoDasLinhas(
      boleto, {Linha(240, {{1, "23700000"}, {18, "2" "11222333000181"}, {73, "EMPRESA X"}, {143, "2" "15032025"}}),
               Linha(240, {{1, "23700011"}}),
               Linha(240, {{1, "2370001300001T 03"}, {39, "09" "     " "00000000016" " " "1" "DOC16"},
                           {74, "05032025" "000000000015050"}, {214, "48"}}),
               Linha(240, {{1, "2370001300002U 03"}}), Linha(240, {{1, "23799999"}})});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroRecusado);
  EXPECT_EQ(t.MotivoRejeicaoComando().Text(), "48\r\n");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando().Text(), "\r\n");
}

TEST_F(CresolSCRS, CodeTables) {
  // Uniprime's occurrence tables
  teste::VerificarOcorrencias(
      boleto, {{c400, 34, toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
               {c240, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "46",
                "46-Instrução para Cancelar Protesto Confirmada"}});
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(10), toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(11), toRemessaCancelarInstrucaoProtesto);
  EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipoRemessa(18), toRemessaRegistrar);
  teste::VerificarMotivos(
      Banco(), {{toRetornoRegistroRecusado, "A4", "A4-Sacado DDA"},
                {toRetornoRegistroRecusado, "5", "05 - Outros Motivos"},
                {toRetornoComandoRecusado, "9", "09-Nosso Número Duplicado"},
                {toRetornoLiquidado, "33", "33-Liquidação na Internet (Home banking)"},
                {toRetornoBaixaRejeitada, "77", "70-Transferencia para desconto nao permitido para a carteira"},
                {toRetornoOcorrenciasDoSacado, "116", "116-Sacado aceita/reconhece o faturamento"},
                {toRetornoEntradaNegativacaoRejeitada, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
                {toRetornoEntradaNegativacaoRejeitada, "S2", "S2 - Motivos não identificados"},
                {toRetornoRecebimentoInstrucaoProtestar, "A", "A-Aceito"},
                {toRetornoTituloEmSer, "7", "07 - Motivos não identificados"}});
  EXPECT_EQ(Banco().CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 48), "");
}

}  // namespace
}  // namespace orvo::boleto
