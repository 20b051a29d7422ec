// boleto/cnab_remessa_test.cpp — the record builder and the generic remittance records: CNAB 400
// header, trailer, message record and instruction field, CNAB 240 headers and trailers, and the
// name of the remittance file.
#include "boleto/cnab_remessa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boleto/banco.h"
#include "boleto/banco_de_teste_test_support.h"
#include "boleto/boleto.h"
#include "boleto/cnab_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Pos;
using teste::TBancoComCampoLivre;

TEST(RegistroCnab, FieldsFollowOneAnotherAndTheLineHasTheLayoutWidth) {
  // fills on both sides, a text cut to its leftmost characters, accents count as one character
  const std::string linha = MontarRegistroCnab({CampoFixo(1, "01"), CampoNumero(3, 5, "42", "Conta"), CampoTexto(8, 4, "Ação"),
                                                CampoTexto(12, 3, "ABCDEF"), CampoNumero(15, 3, 987, "DiasDeProtesto"),
                                                {18, 3, TLadoPreenchimento::Esquerda, U'*', "x"}},
                                               20);
  EXPECT_EQ(linha, "0100042AçãoABC987**x");

  const struct {
    const char* caso;
    std::vector<TCampoCnab> campos;
    int largura;
    const char* mensagem;
  } erros[] = {
      {"gap", {CampoFixo(1, "AB"), CampoFixo(4, "C")}, 4, "Registro CNAB mal definido: campo na posição 4, esperado na posição 3"},
      {"overlap", {CampoFixo(1, "AB"), CampoFixo(2, "C")}, 3, "Registro CNAB mal definido: campo na posição 2, esperado na posição 3"},
      {"short", {CampoFixo(1, "AB")}, 400, "Registro CNAB com 2 caracteres, esperados 400"},
      {"long", {CampoBrancos(1, 241)}, 240, "Registro CNAB com 241 caracteres, esperados 240"},
      // a number is refused whole, never cut to its first digits (another number the bank accepts)
      {"number", {CampoNumero(1, 2, 150, "DiasDeProtesto")}, 2, "DiasDeProtesto (150) não cabe em 2 posições"},
      {"digits", {CampoNumero(1, 4, "12345", "Agencia")}, 4, "Agencia (12345) não cabe em 4 posições"},
      {"unnamed", {CampoFixo(1, "A"), {2, 1, TLadoPreenchimento::Esquerda, U'0', "12"}}, 2,
       "campo na posição 2 (12) não cabe em 1 posição"},
      {"negative", {CampoNumero(1, 3, -1, "ValorDocumento")}, 3, "ValorDocumento (-1) não cabe em 3 posições"},
  };
  for (const auto& e : erros)
    EXPECT_EQ(ExceptionMessage([&] { MontarRegistroCnab(e.campos, e.largura); }), e.mensagem) << e.caso;
}

class RegistrosGenericos : public ::testing::Test {
 protected:
  RegistrosGenericos() : banco(boleto.Banco()) {
    boleto.Cedente().CodigoCedente = "12345";
    boleto.Cedente().Nome = "Empresa x";
    boleto.Cedente().SetAgencia("1234");
    boleto.Cedente().AgenciaDigito = "5";
    boleto.Cedente().SetConta("98765");
    boleto.Cedente().ContaDigito = "4";
  }
  TOrvoBoleto boleto;
  TBancoComCampoLivre banco;
};

TEST_F(RegistrosGenericos, Header400AndTrailer) {
  boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  rtl::TStringList remessa;
  banco.GerarRegistroHeader400(7, remessa);
  ASSERT_EQ(remessa.Count(), 1);
  const std::string& h = remessa[0];
  EXPECT_EQ(h.size(), 400u);
  EXPECT_EQ(h.substr(0, 76), "01REMESSA01COBRANCA" + std::string(7, ' ') + "00000000000000012345EMPRESA X" +
                                 std::string(21, ' '));
  EXPECT_EQ(Pos(h, 77, 3), "999");
  EXPECT_EQ(Pos(h, 80, 15), "BANCO DE TESTE ");
  EXPECT_EQ(Pos(h, 95, 6), "100125");
  EXPECT_EQ(Pos(h, 101, 10), std::string(10, ' '));
  EXPECT_EQ(Pos(h, 111, 7), "0000007");
  EXPECT_EQ(Pos(h, 118, 277), std::string(277, ' '));
  EXPECT_EQ(Pos(h, 395, 6), "000001");

  // a 25-character code is refused: its first 20 would be another beneficiary's
  boleto.Cedente().CodigoCedente = "1234567890123456789012345";
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroHeader400(7, remessa); }),
            "CodigoCedente (1234567890123456789012345) não cabe em 20 posições");
  boleto.Cedente().CodigoCedente = "12345678901234567890";
  banco.GerarRegistroHeader400(7, remessa);
  EXPECT_EQ(Pos(remessa[1], 27, 20), "12345678901234567890");

  remessa.Add("x");  // three lines before the trailer
  banco.GerarRegistroTrailler400(remessa);
  const std::string& t = remessa[3];
  EXPECT_EQ(t, "9" + std::string(393, ' ') + "000004");
}

TEST_F(RegistrosGenericos, InstructionField) {
  const TDateTime vencimento = rtl::EncodeDate(2025, 3, 5);
  const struct {
    const char* caso;
    int dias_protesto, dias_baixa;
    const char *instrucao1, *instrucao2, *esperado;
  } casos[] = {
      {"protest, no instruction", 5, 0, "", "", "0605"},
      {"protest with its own code", 5, 0, "9", "", "0905"},
      {"protest 10 days", 10, 0, "", "", "0610"},
      {"protest of 99 days, the most two places hold", 99, 0, "", "", "0699"},
      {"write-off", 0, 30, "", "7", "0730"},
      {"plain instructions", 0, 0, "1", "2", "0102"},
      {"none", 0, 0, "", "", "0000"},
  };
  for (const auto& c : casos) {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetVencimento(vencimento);
    if (c.dias_protesto) t.SetDataProtesto(vencimento + c.dias_protesto);
    if (c.dias_baixa) t.DataBaixa = vencimento + c.dias_baixa;
    t.Instrucao1 = c.instrucao1;
    t.Instrucao2 = c.instrucao2;
    EXPECT_EQ(banco.MontarCampoInstrucoes400(t), c.esperado) << c.caso;
  }
  // 120 days are refused, never sent as 12
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.SetVencimento(vencimento);
  t.SetDataProtesto(vencimento + 120);
  EXPECT_EQ(ExceptionMessage([&] { banco.MontarCampoInstrucoes400(t); }), "DiasDeProtesto (120) não cabe em 2 posições");
}

TEST_F(RegistrosGenericos, MessageRecordCarriesLinesTwoToFive) {
  TOrvoTitulo& t = *boleto.CriarTituloNaLista();
  t.SetCarteira("17");
  t.SetNossoNumero("123");
  t.Mensagem().Add("primeira linha, não usada");
  EXPECT_EQ(banco.MontaInstrucoesCNAB400(t, 4), "") << "one line: no record";
  t.Mensagem().Add("Não receber após 30 dias");
  t.Mensagem().Add(std::string(90, 'x'));
  const std::string r = banco.MontaInstrucoesCNAB400(t, 4);
  ASSERT_EQ(r.size(), 400u);
  EXPECT_EQ(Pos(r, 1, 1), "2");
  EXPECT_EQ(Pos(r, 2, 80), "Nao receber apos 30 dias" + std::string(56, ' '));
  EXPECT_EQ(Pos(r, 82, 80), std::string(80, 'x'));
  EXPECT_EQ(Pos(r, 162, 160), std::string(160, ' '));
  EXPECT_EQ(Pos(r, 322, 38), std::string(38, '0'));
  EXPECT_EQ(Pos(r, 360, 7), std::string(7, ' '));
  EXPECT_EQ(Pos(r, 367, 3), "017");
  EXPECT_EQ(Pos(r, 370, 5), "01234");
  EXPECT_EQ(Pos(r, 375, 7), "0098765");
  EXPECT_EQ(Pos(r, 382, 1), "4");
  EXPECT_EQ(Pos(r, 383, 11), "00000000123");
  EXPECT_EQ(Pos(r, 395, 6), "000005");
}

TEST_F(RegistrosGenericos, Header240) {
  boleto.Cedente().SetCNPJCPF("11.222.333/0001-81");
  boleto.Cedente().Convenio = "4321";
  boleto.Cedente().ContaDigito = "12";
  boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10) + 0.5;
  const std::string registros = banco.GerarRegistroHeader240(15);
  const auto quebra = registros.find("\r\n");
  ASSERT_NE(quebra, std::string::npos);
  const std::string arquivo = registros.substr(0, quebra), lote = registros.substr(quebra + 2);
  EXPECT_EQ(registros.find("\r\n", quebra + 2), std::string::npos) << "two lines, no final CR LF";
  ASSERT_EQ(arquivo.size(), 240u);
  ASSERT_EQ(lote.size(), 240u);
  EXPECT_EQ(boleto.Cedente().DigitoVerificadorAgenciaConta, "2");
  EXPECT_EQ(Pos(arquivo, 1, 8), "99900000");
  EXPECT_EQ(Pos(arquivo, 18, 15), "211222333000181");
  EXPECT_EQ(Pos(arquivo, 33, 20), "00000000000000004321");
  EXPECT_EQ(Pos(arquivo, 53, 6), "012345");
  EXPECT_EQ(Pos(arquivo, 59, 14), "00000009876512");
  EXPECT_EQ(Pos(arquivo, 73, 30), "Empresa x" + std::string(21, ' '));
  EXPECT_EQ(Pos(arquivo, 103, 30), "BANCO DE TESTE" + std::string(16, ' '));
  EXPECT_EQ(Pos(arquivo, 143, 1), "1");
  EXPECT_EQ(Pos(arquivo, 144, 14), "10012025120000") << "the file's date, not the clock";
  EXPECT_EQ(Pos(arquivo, 158, 14), "00001500000000");
  EXPECT_EQ(Pos(arquivo, 172, 69), std::string(20, ' ') + "REMESSA-PRODUCAO" + std::string(33, ' '));
  EXPECT_EQ(Pos(lote, 1, 16), "99900011R01  000");
  EXPECT_EQ(Pos(lote, 18, 16), "2011222333000181");
  EXPECT_EQ(Pos(lote, 34, 20), "00000000000000004321");
  EXPECT_EQ(Pos(lote, 54, 6), "012345");
  EXPECT_EQ(Pos(lote, 60, 14), "00000009876512");
  EXPECT_EQ(Pos(lote, 104, 80), std::string(80, ' '));
  EXPECT_EQ(Pos(lote, 184, 8), "00000015");
  EXPECT_EQ(Pos(lote, 192, 8), "10012025");
  EXPECT_EQ(Pos(lote, 200, 41), "00000000" + std::string(33, ' '));
}

TEST_F(RegistrosGenericos, Trailers240CountEveryRecordAndResetTheCounters) {
  // The records as the remittance holds them, one per line: file header, lot header, and the
  // segments of two titles (P, Q, R of the first, P and Q of the second).
  rtl::TStringList remessa;
  for (const char* registro : {"header do arquivo", "header do lote", "P1", "Q1", "R1", "P2", "Q2"}) remessa.Add(registro);
  const std::string registros = banco.GerarRegistroTrailler240(remessa);
  ASSERT_EQ(registros.size(), 482u);
  const std::string lote = registros.substr(0, 240), arquivo = registros.substr(242);
  EXPECT_EQ(registros.substr(240, 2), "\r\n");
  EXPECT_EQ(Pos(lote, 1, 8), "99900015");
  EXPECT_EQ(Pos(lote, 18, 6), "000007") << "lot header, five segments, lot trailer";
  EXPECT_EQ(Pos(arquivo, 1, 8), "99999999");
  EXPECT_EQ(Pos(arquivo, 18, 6), "000001");
  EXPECT_EQ(Pos(arquivo, 24, 6), "000009") << "every record of the file";
  EXPECT_EQ(banco.QtdRegsLote, 0);

  // counts and amounts kept by a bank's details, then cleared for the next file
  banco.QtdRegsLote = 5;
  banco.QtdRegsCobranca = 2;
  banco.VlrRegsCobranca = 301.005;
  const std::string segundo = banco.GerarRegistroTrailler240(remessa);
  EXPECT_EQ(Pos(segundo, 18, 29), "000007000002" + std::string("00000000000030100"));
  EXPECT_EQ(Pos(segundo.substr(242), 24, 6), "000009");
  EXPECT_EQ(banco.QtdRegsLote, 0);
  EXPECT_EQ(banco.QtdRegsCobranca, 0);
  EXPECT_EQ(banco.VlrRegsCobranca, 0);
}

TEST_F(RegistrosGenericos, FileNameTakesTheFirstFreeSequenceAndNeverReplacesAFile) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  const std::string prefixo = (pasta / ("cb" + rtl::FormatDateTime("ddmm", rtl::Now()))).string();
  EXPECT_EQ(banco.CalcularNomeArquivoRemessa(), prefixo + "01.rem");
  std::ofstream(prefixo + "01.rem") << "x";
  EXPECT_EQ(banco.CalcularNomeArquivoRemessa(), prefixo + "02.rem");
  for (int i = 2; i <= 99; ++i) std::ofstream(prefixo + (i < 10 ? "0" : "") + std::to_string(i) + ".rem") << "x";
  EXPECT_EQ(ExceptionMessage([&] { banco.CalcularNomeArquivoRemessa(); }),
            "Não há nome livre para o arquivo de remessa: de " + prefixo + "01.rem a " + prefixo + "99.rem já existem.");
  boleto.NomeArqRemessa = "../fora.rem";
  EXPECT_EQ(banco.CalcularNomeArquivoRemessa().rfind((pasta.path() / "").string(), 0), 0u) << "kept in the folder";
}

}  // namespace
}  // namespace orvo::boleto
