// boleto/bancos/banco_brasil_cnab400_test.cpp — the Banco do Brasil CNAB 400 remittance, written to
// a real file by the component and compared byte for byte with records laid out by hand; the
// instruction and protest rules; the fine and negativation records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;
using teste::Pos;

class BancoDoBrasil400 : public ::testing::Test {
 protected:
  void Convenio(const std::string& convenio) { teste::CedenteBB(boleto, cobBancoDoBrasil, convenio); }
  std::vector<std::string> Gerar() { return teste::GerarEmArquivo(boleto, 7, 400); }
  // The detail record of the only title (the second line).
  std::string Detalhe() { return Gerar().at(1); }
  TOrvoBoleto boleto;
};


TEST_F(BancoDoBrasil400, SixCharacterConvenioFileByteForByte) {
  Convenio("123456");
  teste::TituloBB(boleto, "12");
  const std::vector<std::string> linhas = Gerar();
  const std::string header =
      Linha(400, {{1, "01REMESSA01"}, {12, "COBRANCA"}, {27, "1234"}, {31, "5"}, {32, "00056789"}, {40, "0"},
                  {41, "123456"}, {47, "EMPRESA X"}, {77, "001"}, {80, "BANCODOBRASIL"}, {95, "100125"},
                  {101, "0000007"}, {395, "000001"}});
  // nosso número 123456 00012, its digit: 2·9 + 1·8 + 6·4 + 5·3 + 4·2 + 3·9 + 2·8 + 1·7 = 123, 123 mod 11 = 2
  const std::string detalhe =
      Linha(400, {{1, "102"}, {4, "11222333000181"}, {18, "1234"}, {22, "5"}, {23, "00056789"}, {31, "0"},
                  {32, "123456"}, {38, "SEU12"}, {63, "12345600012"}, {74, "2"}, {75, "0000"}, {86, "019"},
                  {89, "0000000000000"}, {107, "17"}, {109, "01"}, {111, "DOC12"}, {121, "050325"},
                  {127, "0000000015050"}, {140, "0010000"}, {148, "01N010225"}, {157, "0000"},
                  {161, "0000000000000000000" "0000000000000000000000000000000000000000000000"},
                  {219, "0211444777000161"}, {235, "CLIENTE LTDA"}, {275, "RUA A, 10, SALA 2"}, {315, "CENTRO"},
                  {327, "70000000BRAS\xEDLIA"}, {350, "DF"}, {395, "000002"}});
  const std::string multa = Linha(400, {{1, "5999000000000000000000"}, {395, "000003"}});
  const std::string trailer = Linha(400, {{1, "9"}, {395, "000004"}});
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], header);
  EXPECT_EQ(linhas[1], detalhe);
  EXPECT_EQ(linhas[2], multa);
  EXPECT_EQ(linhas[3], trailer);
}

TEST_F(BancoDoBrasil400, SevenCharacterConvenioUsesRecordSeven) {
  Convenio("1234567");
  teste::TituloBB(boleto, "1");
  const std::vector<std::string> linhas = Gerar();
  EXPECT_EQ(Pos(linhas[0], 41, 6), "000000");
  EXPECT_EQ(Pos(linhas[0], 108, 287), std::string(22, ' ') + "1234567" + std::string(258, ' '));
  const std::string detalhe =
      Linha(400, {{1, "702"}, {4, "11222333000181"}, {18, "1234"}, {22, "5"}, {23, "00056789"}, {31, "0"},
                  {32, "1234567"}, {39, "SEU1"}, {64, "12345670000000001"}, {81, "0000"}, {92, "019"},
                  {95, "0000000"}, {107, "17"}, {109, "01"}, {111, "DOC1"}, {121, "050325"}, {127, "0000000015050"},
                  {140, "0010000"}, {148, "01N010225"}, {157, "0000"},
                  {161, "0000000000000000000" "0000000000000000000000000000000000000000000000"},
                  {219, "0211444777000161"}, {235, "CLIENTE LTDA"}, {275, "RUA A, 10, SALA 2"}, {315, "CENTRO"},
                  {327, "70000000BRAS\xEDLIA"}, {350, "DF"}, {394, "N000002"}});
  EXPECT_EQ(linhas[1], detalhe);
  boleto.ListadeBoletos().GetObject(0)->TipoPagamento = tpAceita_Qualquer_Valor;
  EXPECT_EQ(Pos(Detalhe(), 394, 1), "S");
}

TEST_F(BancoDoBrasil400, InstructionsAndProtestDays) {
  Convenio("123456");
  const TDateTime vencimento = rtl::EncodeDate(2025, 3, 5);  // a Wednesday
  const struct {
    const char* caso;
    const char *i1, *i2;
    int dias_protesto;
    TOrvoTipoDiasIntrucao tipo;
    const char *instrucoes, *dias, *i1_depois, *i2_depois;
  } casos[] = {
      {"no instructions", "", "", 0, diCorridos, "0000", "  ", "", ""},
      {"zeros become empty", "00", "00", 0, diCorridos, "0000", "  ", "", ""},
      {"calendar protest after 10 days", "", "", 10, diCorridos, "0006", "10", "", ""},
      {"calendar protest after 4 days", "", "", 4, diCorridos, "0400", "  ", "", ""},
      // Thursday, Friday and Monday: three working days
      {"working-day protest after 3 days", "", "", 3, diUteis, "0300", "  ", "", ""},
      {"a delay code replaces the protest instruction", "10", "06", 10, diCorridos, "1000", "  ", "10", "00"},
      {"kept instructions", "07", "", 0, diCorridos, "0700", "  ", "07", ""},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = teste::TituloBB(boleto, "12");
    t.Instrucao1 = c.i1;
    t.Instrucao2 = c.i2;
    t.SetTipoDiasProtesto(c.tipo);
    if (c.dias_protesto > 0) t.SetDiasDeProtesto(c.dias_protesto);
    ASSERT_EQ(t.Vencimento(), vencimento);
    const std::string d = Detalhe();
    EXPECT_EQ(Pos(d, 157, 4), c.instrucoes) << c.caso;
    EXPECT_EQ(Pos(d, 392, 2), c.dias) << c.caso;
    EXPECT_EQ(t.Instrucao1, c.i1_depois) << c.caso;
    EXPECT_EQ(t.Instrucao2, c.i2_depois) << c.caso;
  }
}

TEST_F(BancoDoBrasil400, EqualInstructionsAreRefusedAndNothingIsWritten) {
  Convenio("123456");
  TOrvoTitulo& t = teste::TituloBB(boleto, "12");
  t.Instrucao1 = "07";
  t.Instrucao2 = " 07 ";
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().GerarRegistroTransacao400(t, remessa); }),
            "A Instrução1 não pode ser igual a Instrução2.");
  EXPECT_EQ(remessa.Count(), 0);
}

TEST_F(BancoDoBrasil400, FineAndNegativationRecords) {
  Convenio("123456");
  TOrvoTitulo& t = teste::TituloBB(boleto, "12");
  t.Instrucao1 = "88";
  t.Instrucao2 = "06";
  t.OrgaoNegativador = "1";
  t.PercentualMulta = 2.5;
  t.DataMulta = rtl::EncodeDate(2025, 3, 6);
  t.DataBaixa = rtl::EncodeDate(2025, 4, 4);
  const std::vector<std::string> linhas = Gerar();
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(Pos(linhas[1], 157, 4), "8800") << "negativation drops the protest instruction";
  EXPECT_EQ(t.Instrucao2, "00");
  EXPECT_EQ(linhas[2], Linha(400, {{1, "5992060325000000000250030"}, {395, "000003"}}));
  EXPECT_EQ(linhas[3], Linha(400, {{1, "50801"}}));
  EXPECT_EQ(Pos(linhas[4], 395, 6), "000005");

  // a fixed fine; a write-off instruction has no fine record
  t.MultaValorFixo = true;
  t.Instrucao1 = "";
  EXPECT_EQ(Pos(Gerar()[2], 1, 4), "5991");
  t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
  const std::vector<std::string> baixa = Gerar();
  ASSERT_EQ(baixa.size(), 3u);
  EXPECT_EQ(Pos(baixa[1], 109, 2), "02");
  EXPECT_EQ(Pos(baixa[1], 392, 2), "00") << "a write-off leaves the protest days empty";
}

TEST_F(BancoDoBrasil400, NumbersTheBankGivesAndPaymentLimit) {
  Convenio("123456");
  TOrvoTitulo& t = teste::TituloBB(boleto, "12", "11");
  // Banco do Brasil's CNAB 400 layout (convênios of 6 digits, record 1, Nosso-Número 63-73 and its
  // digit at 74): zeros where the bank gives the number, on the slips it prints; the number of a
  // slip the beneficiary prints reaches the bank, which could not tell the title paid otherwise.
  boleto.Cedente().ResponEmissao = tbBancoEmite;
  std::string d = Detalhe();
  EXPECT_EQ(Pos(d, 63, 12), "00000000000 ") << "carteira 11, slip of the bank: the bank numbers the title";
  for (const char* carteira : {"11", "31", "51"}) {
    boleto.Cedente().ResponEmissao = tbCliEmite;
    t.SetCarteira(carteira);
    EXPECT_EQ(Pos(Detalhe(), 63, 12), "123456" "00012" + boleto.Banco().CalcularDigitoVerificador(t))
        << "carteira " << carteira << ", slip of the beneficiary";
  }

  t.SetCarteira("17");
  t.SetNossoNumero("12");
  t.OcorrenciaOriginal().Tipo = toRemessaAlterarPrazoLimiteRecebimento;
  t.Instrucao1 = "07";
  t.DataLimitePagto = rtl::EncodeDate(2025, 4, 4);
  t.ValorDesconto = 5;
  d = Detalhe();
  EXPECT_EQ(Pos(d, 109, 2), "39");
  EXPECT_EQ(Pos(d, 157, 4), "0000");
  EXPECT_EQ(Pos(d, 174, 6), "030000");
  EXPECT_EQ(t.Instrucao1, "00");

  // a discount: its date, or 777777 without a usable one; the guarantor in the message
  t.OcorrenciaOriginal().Tipo = toRemessaRegistrar;
  EXPECT_EQ(Pos(Detalhe(), 174, 6), "777777");
  t.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  t.Sacado().SacadoAvalista().Pessoa = pJuridica;
  t.Sacado().SacadoAvalista().NomeAvalista = "Avalista Comercial de Tecidos";
  t.Sacado().SacadoAvalista().CNPJCPF = "11444777000161";
  d = Detalhe();
  EXPECT_EQ(Pos(d, 174, 6), "010325");
  EXPECT_EQ(Pos(d, 180, 13), "0000000000500");
  EXPECT_EQ(Pos(d, 82, 1), "A");
  EXPECT_EQ(Pos(d, 352, 40), "AVALISTA COMERCIAL DE CNPJ11444777000161");
  t.Mensagem().Add("Nao receber apos o vencimento");
  EXPECT_EQ(Pos(Detalhe(), 352, 40), "NAO RECEBER APOS O VENCIMENTO           ");
}


// Many titles, their records made many at once: the file a title after the other gives (each
// record numbered by its place in the file, the negativation record, which carries no number,
// counted), and the first failure in the titles' order refuses it with no file made.
class BancoDoBrasil400MuitosTitulos : public BancoDoBrasil400 {
 protected:
  static constexpr int kTitulos = 1500;
  // Registrations with their fine record, some with a negativation record, some write-offs (one
  // record); `mudar(i, titulo)` applied to each.
  void Titulos(TOrvoBoleto& b, const std::function<void(int, TOrvoTitulo&)>& mudar = nullptr) {
    teste::CedenteBB(b, cobBancoDoBrasil, "123456");
    for (int i = 1; i <= kTitulos; ++i) {
      TOrvoTitulo& t = teste::TituloBB(b, std::to_string(i % 99999 + 1));
      t.NumeroDocumento = "D" + std::to_string(i);
      t.Sacado().Cidade = i % 5 == 0 ? "Brasília" : "Recife";
      t.SetValorDocumento(10 + i);
      if (i % 7 == 0) {
        t.Instrucao1 = "88";
        t.OrgaoNegativador = "1";
      }
      if (i % 11 == 0) t.OcorrenciaOriginal().Tipo = toRemessaBaixar;
      if (i % 3 == 0) t.PercentualMulta = 2;
      if (mudar) mudar(i, t);
    }
  }
};

TEST_F(BancoDoBrasil400MuitosTitulos, TheFileATitleAfterTheOtherGives) {
  Titulos(boleto);
  const std::vector<std::string> linhas = Gerar();
  // the same titles written by the layout one after the other, into one list
  TOrvoBoleto outro;
  Titulos(outro);
  rtl::TStringList um_a_um;
  outro.Banco().GerarRegistroHeader400(7, um_a_um);
  for (int i = 0; i < outro.ListadeBoletos().Count(); ++i)
    outro.Banco().GerarRegistroTransacao400(*outro.ListadeBoletos().GetObject(i), um_a_um);
  outro.Banco().GerarRegistroTrailler400(um_a_um);
  ASSERT_EQ(linhas.size(), static_cast<size_t>(um_a_um.Count()));
  int sem_numero = 0;
  for (size_t k = 0; k < linhas.size(); ++k) {
    ASSERT_EQ(linhas[k], rtl::Utf8ToCp1252(um_a_um[static_cast<int>(k)])) << "record " << k + 1;
    if (Pos(linhas[k], 1, 3) == "508")
      ++sem_numero;
    else
      ASSERT_EQ(Pos(linhas[k], 395, 6), foundation::InteiroComZeros(static_cast<int64_t>(k) + 1, 6)) << "record " << k + 1;
  }
  EXPECT_GT(sem_numero, 100);
}

TEST_F(BancoDoBrasil400MuitosTitulos, TheFirstFailureInTheTitlesOrder) {
  const std::string iguais = "A Instrução1 não pode ser igual a Instrução2.";
  const std::string numero = "Banco do Brasil: nosso número \"00099912345\" não cabe nos 5 dígitos que seguem o convênio 123456.";
  const auto instrucoes_iguais = [](TOrvoTitulo& t) {
    t.Instrucao1 = "07";
    t.Instrucao2 = "07";
  };
  const auto numero_que_nao_cabe = [](TOrvoTitulo& t) {
    t.SetCarteira("19");
    t.SetNossoNumero("99912345");
  };
  const struct {
    const char* nome;
    int primeiro, segundo;
    std::function<void(TOrvoTitulo&)> falha_do_primeiro, falha_do_segundo;
    std::string mensagem;
  } casos[] = {
      {"equal instructions before a number that does not fit", 700, 1200, instrucoes_iguais, numero_que_nao_cabe, iguais},
      {"a number that does not fit before equal instructions", 700, 1200, numero_que_nao_cabe, instrucoes_iguais, numero},
      {"the last title", kTitulos, 0, numero_que_nao_cabe, nullptr, numero},
      {"the first title", 1, kTitulos - 1, instrucoes_iguais, numero_que_nao_cabe, iguais},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TOrvoBoleto b;
    Titulos(b, [&](int i, TOrvoTitulo& t) {
      if (i == c.primeiro) c.falha_do_primeiro(t);
      if (i == c.segundo) c.falha_do_segundo(t);
    });
    EXPECT_EQ(teste::RecusaDaRemessa(b), c.mensagem);
  }
}

}  // namespace
}  // namespace orvo::boleto
