// boleto/bancos/banco_bocom_bbm_test.cpp — Bocom BBM: Bradesco's digit and barcode under the
// interbank checker, the CNAB 400 remittance laid out by hand (header named by the first title's
// guarantor, detail, message and guarantor records), the return read as bank 107 with the name
// and number put back, and the occurrence and reason tables counted.
#include "boleto/bancos/banco_bocom_bbm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

class BocomBBM : public ::testing::Test {
 protected:
  BocomBBM() { Preparar(boleto); }
  // Agency 1234-5, account 56789-0, company code 4567890.
  static void Preparar(TOrvoBoleto& b) {
    teste::CedenteDeTeste(b, cobBancoBocomBBM, "1234", "5", "56789", "0").CodigoCedente = "4567890";
  }
  static TOrvoTitulo& Titulo(TOrvoBoleto& b, const std::string& nosso_numero = "16", double valor = 150.50) {
    return teste::TituloSimplesDM(b, "09", nosso_numero, valor);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero = "16", double valor = 150.50) {
    return Titulo(boleto, nosso_numero, valor);
  }
  // The guarantor ACME (CNPJ 11.222.333/0001-81) at Rua B 20, Vila Nova, 13010-000 Campinas SP.
  static void ComAvalista(TOrvoTitulo& t) {
    TOrvoSacadoAvalista& a = t.Sacado().SacadoAvalista();
    a.Pessoa = pJuridica;
    a.NomeAvalista = "Acme";
    a.CNPJCPF = "11.222.333/0001-81";
    a.Logradouro = "Rua B";
    a.Numero = "20";
    a.Bairro = "Vila Nova";
    a.CEP = "13010-000";
    a.Cidade = "Campinas";
    a.UF = "SP";
  }
  TOrvoBancoClass& Banco() { return boleto.Banco().BancoClass(); }
  TOrvoBoleto boleto;
};

TEST_F(BocomBBM, IdentityDigitAndBarcode) {
  EXPECT_NE(dynamic_cast<TOrvoBancoBocomBBM*>(&Banco()), nullptr);
  EXPECT_EQ(boleto.Banco().Numero(), 237);
  EXPECT_EQ(boleto.Banco().Nome(), "BRADESCO");
  EXPECT_EQ(boleto.Banco().NumeroCorrespondente(), 107);
  ASSERT_EQ(Banco().OrientacoesBanco().Count(), 1);
  EXPECT_EQ(Banco().OrientacoesBanco()[0], "Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.");
  for (int n = 1; n <= 40; ++n) {
    TOrvoTitulo& t = Titulo(std::to_string(n));
    ASSERT_EQ(Banco().CalcularDigitoVerificador(t), teste::DigitoMod11P("09" + t.NossoNumero())) << n;
  }
  TOrvoTitulo& t = Titulo("16");
  EXPECT_EQ(Banco().MontarCampoNossoNumero(t), "09/00000000016-P");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "2379");
  EXPECT_EQ(barras.substr(19), "1234" "09" "00000000016" "0056789" "0");
  std::string linha;
  for (char c : boleto.Banco().MontarLinhaDigitavel(barras, &t))
    if (c >= '0' && c <= '9') linha += c;
  EXPECT_EQ(linha, teste::LinhaDigitavelFebraban(barras));
}

TEST_F(BocomBBM, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("16", 100.00);
  t.MultaValorFixo = true;
  t.PercentualMulta = 2.00;
  t.Mensagem().Add("Linha um");
  t.Mensagem().Add("Linha dois");
  t.ValorDesconto2 = Currency(3.00);
  t.DataDesconto2 = rtl::EncodeDate(2025, 2, 28);
  t.ValorDesconto3 = Currency(1.00);
  t.DataDesconto3 = rtl::EncodeDate(2025, 3, 3);
  ComAvalista(t);
  Titulo("17");  // a later title: its beneficiary's name does not matter for the header
  const std::vector<std::string> l = teste::GerarEmArquivo(boleto, 7, 400);
  const std::string fim = "009" "01234" "0056789" "0" "00000000016" "P";
  teste::EsperarLinhas(
      l, {Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00000000000004567890" "ACME"}, {77, "237BRADESCO"},
                      {95, "100125"}, {109, "MX" "0000007"}, {395, "000001"}}),
          Linha(400, {{1, "1" "0000000000000000000" "0" "009" "01234" "0056789" "0" "S16"},
                      {63, "237" "2" "0200" "00000000016" "P" "0000000000" "2" "N"}, {109, "01" "DOC16"},
                      {121, "050325" "0000000010000" "000" "00000" "01" "N" "010225" "0000" "0000000000000" "000000"},
                      {180, "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                      {275, "RUA A 10  CENTRO"}, {327, "01310100" "011222333000181"}, {352, "ACME"}, {395, "000002"}}),
          Linha(400, {{1, "2" "LINHA DOIS"}, {322, "280225" "0000000000300" "030325" "0000000000100"},
                      {367, fim + "000003"}}),
          Linha(400, {{1, "7" "RUA B 20 VILA NOVA"}, {47, "13010000" "CAMPINAS"}, {75, "SP"}, {367, fim + "000004"}}),
          Linha(400, {{1, "1" "0000000000000000000" "0" "009" "01234" "0056789" "0" "S17"},
                      {63, "237" "0" "0000" "00000000017" + teste::DigitoMod11P("0900000000017") + "0000000000" "2" "N"},
                      {109, "01" "DOC17"},
                      {121, "050325" "0000000015050" "000" "00000" "01" "N" "010225" "0000" "0000000000000" "000000"},
                      {180, "0000000000000" "0000000000000" "0000000000000" "02" "11444777000161" "CLIENTE LTDA"},
                      {275, "RUA A 10  CENTRO"}, {327, "01310100" "000000000000000"}, {395, "000005"}}),
          Linha(400, {{1, "9"}, {395, "000006"}})});
}

TEST_F(BocomBBM, Cnab400DetailCases) {
  const struct {
    const char* caso;
    void (*mudar)(TOrvoTitulo&);
    int pos;
    std::string esperado;
    std::size_t linhas;
  } casos[] = {
      {"multa de 2%", [](TOrvoTitulo& t) { t.PercentualMulta = 2; }, 66, "2" "0200", 3},
      {"multa fixa sem valor de face", [](TOrvoTitulo& t) {
         t.SetValorDocumento(0);
         t.MultaValorFixo = true;
         t.PercentualMulta = 2;
       }, 66, "2" "0000", 3},
      {"sem seu número: o documento", [](TOrvoTitulo& t) { t.SeuNumero = ""; }, 38, "DOC16 ", 3},
      {"sem documento: o seu número", [](TOrvoTitulo& t) { t.NumeroDocumento = ""; }, 111, "S16       ", 3},
      {"CEP com hífen", [](TOrvoTitulo& t) { t.Sacado().CEP = "12345-678"; }, 327, "12345678", 3},
      {"CEP curto: zeros à esquerda", [](TOrvoTitulo& t) { t.Sacado().CEP = "1234"; }, 327, "00001234", 3},
      {"avalista sem nome: o documento, sem registro 7", [](TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
       }, 335, "000011144477735", 3},
      {"avalista com nome: registro 7 logo após o detalhe", [](TOrvoTitulo& t) { ComAvalista(t); }, 352, "ACME", 4},
      {"uma linha de mensagem: sem registro 2", [](TOrvoTitulo& t) { t.Mensagem().Add("um"); }, 1, "1", 3},
      {"boletos enviados pelo banco", [](TOrvoTitulo& t) { t.CarteiraEnvio = tceBanco; }, 93, "1", 3},
      {"baixa", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaBaixar; }, 109, "02", 3},
      {"alterar valor", [](TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaAlterarValorTitulo; }, 109, "20", 3},
  };
  for (const auto& c : casos) {
    TOrvoBoleto b;
    Preparar(b);
    c.mudar(Titulo(b));
    const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
    ASSERT_EQ(l.size(), c.linhas) << c.caso;
    EXPECT_EQ(Pos(l[1], c.pos, static_cast<int>(c.esperado.size())), c.esperado) << c.caso;
  }
  // the guarantor's CEP by its digits, zero-filled on the left; the record numbered after the detail
  TOrvoBoleto b;
  Preparar(b);
  TOrvoTitulo& t = Titulo(b);
  ComAvalista(t);
  t.Sacado().SacadoAvalista().CEP = "1301";
  const std::vector<std::string> l = teste::GerarEmArquivo(b, 1, 400);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(Pos(l[2], 1, 1), "7");
  EXPECT_EQ(Pos(l[2], 47, 8), "00001301");
  EXPECT_EQ(Pos(l[2], 395, 6), "000003");
  // an NF-e key after position 400
  TOrvoBoleto n;
  Preparar(n);
  teste::TituloComNFe(n, "09", "16", 1);
  orvo::testing::TempDir pasta;
  n.DirArqRemessa = pasta.path().string();
  const std::vector<std::string> ln = teste::LinhasCrLf(orvo::testing::ReadFileBytes(n.GerarRemessa(1)));
  ASSERT_EQ(ln.size(), 3u);
  EXPECT_EQ(ln[1].size(), 444u);
  EXPECT_EQ(ln[1].substr(400), teste::ChaveNFeDeTeste(1));
}

TEST_F(BocomBBM, Cnab240IsRefusedBothWays) {
  Titulo();
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(teste::RecusaDaRemessa(boleto), "Não permitido para o layout deste banco.");
  rtl::TStringList vazio;
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno240(vazio); }), "Não permitido para o layout deste banco.");
}

// ---- Returns -----------------------------------------------------------------------------------

const std::string kHeaderRetornoBocom =
    Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000004567890" "EMPRESA X"}, {77, "107BOCOM BBM"},
                {95, "150325"}, {109, "00009"}, {395, "000001"}});
const std::string kDetalheRetornoBocom =
    Linha(400, {{1, "102" "11222333000181"}, {21, "0" "009" "01234" "0056789" "0" "S16"}, {71, "00000000016"},
                {109, "02" "140325" "DOC16"}, {147, "050325" "0000000015050"},
                {254, "0000000015000"}, {319, "00"}, {395, "000002"}});
const std::string kTrailerRetornoBocom = Linha(400, {{1, "9"}, {395, "000005"}});

TEST_F(BocomBBM, Return400ReadAsBank107) {
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoBocom, kDetalheRetornoBocom,
                                      ComCampos(kDetalheRetornoBocom, {{109, "06"}}),
                                      ComCampos(kDetalheRetornoBocom, {{109, "30"}, {319, "05"}}),
                                      kTrailerRetornoBocom});
  EXPECT_EQ(boleto.Banco().Numero(), 237);
  EXPECT_EQ(boleto.Banco().Nome(), "BRADESCO");
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "00000000016");
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(t.ValorRecebido, Currency(150.00));
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(1)->OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  TOrvoTitulo& u = *boleto.ListadeBoletos().GetObject(2);
  EXPECT_EQ(u.OcorrenciaOriginal().Tipo, toRetornoAlteracaoOutrosDadosRejeitada);
  EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[0], "05-Código da ocorrência não numérico");
  // a Bradesco file is not this bank's: refused, the number and name put back
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas;
  linhas.Add(ComCampos(kHeaderRetornoBocom, {{77, "237"}}));
  linhas.Add(kDetalheRetornoBocom);
  linhas.Add(kTrailerRetornoBocom);
  EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno400(linhas); }), "ret.txtnão é um arquivo de retorno do BoComBBM");
  EXPECT_EQ(boleto.Banco().Numero(), 237);
  EXPECT_EQ(boleto.Banco().Nome(), "BRADESCO");
  // a file of a header and a trailer only
  teste::LerRetornoDasLinhas(boleto, {kHeaderRetornoBocom, kTrailerRetornoBocom});
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
  EXPECT_EQ(boleto.Banco().Numero(), 237);
}

TEST_F(BocomBBM, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(
      boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
               {c400, 6, toRetornoLiquidado, "06", "06-Liquidação Normal"},
               {c400, 32, toRetornoInstrucaoRejeitada, "32", "32-Instrução Rejeitada"},
               {c400, 35, toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
               {c400, 11, toRetornoOutrasOcorrencias, "", ""}});
  EXPECT_EQ(Banco().TipoOcorrenciaToDescricao(toRetornoTituloEmSer), "");
  int lidos = 0;
  for (int codigo = 0; codigo <= 99; ++codigo)
    if (Banco().CodOcorrenciaToTipo(codigo) != toRetornoOutrasOcorrencias) ++lidos;
  EXPECT_EQ(lidos, 14);
  EXPECT_EQ(Banco().CodOcorrenciaToTipoRemessa(2), toRemessaBaixar);
  teste::VerificarMotivos(
      Banco(), {{toRetornoAlteracaoOutrosDadosRejeitada, "05", "05-Código da ocorrência não numérico"},
                {toRetornoAlteracaoOutrosDadosRejeitada, "AB", "AB - Outros Motivos"},
                {toRetornoRegistroConfirmado, "99", "99 - Outros Motivos"},
                {toRetornoRegistroConfirmado, "46", "46-Tipo/num. de inscrição do Pagador inválidos"},
                {toRetornoBaixaRejeitada, "77", "70-Transferencia para desconto nao permitido para a carteira"},
                {toRetornoDebitoTarifas, "13", "13-Tarifa titulo pago no Bradesco"},
                {toRetornoDebitoTarifas, "107", "107-Extrato de protesto"},
                {toRetornoRegistroRecusado, "45", "Nome cedente nao informado"},
                {toRetornoLiquidado, "42", "42-Rateio não efetuado"},
                {toRetornoTituloEmSer, "01", "01 - Outros Motivos"}});
  // each of the bank's lists, counted: the codes it describes, and no other
  const struct {
    TOrvoTipoOcorrencia tipo;
    int quantos;
  } listas[] = {{toRetornoAlteracaoOutrosDadosRejeitada, 34}, {toRetornoBaixadoViaArquivo, 2},
                {toRetornoBaixaRejeitada, 10},                 {toRetornoComandoRecusado, 40},
                {toRetornoDebitoTarifas, 102},                 {toRetornoDesagendamentoDebitoAutomatico, 4},
                {toRetornoLiquidado, 3},                       {toRetornoOcorrenciasDoSacado, 2},
                {toRetornoRegistroConfirmado, 29},             {toRetornoRegistroRecusado, 34}};
  for (const auto& lista : listas) {
    int n = 0;
    for (int codigo = 0; codigo <= 200; ++codigo) {
      const std::string texto = Banco().CodMotivoRejeicaoToDescricao(lista.tipo, std::to_string(codigo));
      if (texto.find("Outros Motivos") == std::string::npos) ++n;
    }
    EXPECT_EQ(n, lista.quantos) << static_cast<int>(lista.tipo);
  }
}

}  // namespace
}  // namespace orvo::boleto
