// ecf/daruma/orvo_ecf_daruma_tabelas_test.cpp — the Daruma driver's tables, rate codes,
// configuration string and tags, against a Daruma printer of each family on a pseudo-terminal.
#include <gtest/gtest.h>

#include <functional>

#include "ecf/daruma/daruma_test_support.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/ecf_dados_rz.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDaruma;
using orvo::ecf::testing::BytesDaruma;
using orvo::ecf::testing::FamiliaDaruma;
using orvo::testing::ExceptionMessage;

std::string Descreve(TOrvoECFAliquotas& lista) {
  std::string r;
  for (TOrvoECFAliquota* a : lista) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s=%.2f%c ", a->Indice.c_str(), a->Aliquota, a->Tipo());
    r += buf;
  }
  return r;
}

TEST(DarumaTabelas, TaxRatesOfEachFamily) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE7}), "x" + std::string("A1800b0500"));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "TA=18.00T TB=5.00S ");
    std::string codigo = "Ta";
    EXPECT_NE(b.D().AchaICMSAliquota(codigo), nullptr);
    EXPECT_EQ(codigo, "TA");
  }
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(125, "01800" "01200" "10500" + std::string(65, ' '));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "01=18.00T 02=12.00T 03=5.00S ");
    std::string codigo = "T1";
    TOrvoECFAliquota* a = b.D().AchaICMSAliquota(codigo);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Indice, "01");
    std::string nt = "N1";
    b.D().AchaICMSAliquota(nt);
    EXPECT_EQ(nt, "21");
    // Register 003: sixteen rate totals of 13 digits, then the twelve non-taxed totals.
    std::string totais = "0000000001000" "0000000002050" + std::string(13 * 14, '0');
    totais += std::string(13 * 4, '0') + "0000000000300" + std::string(13 * 7, '0');
    b.impressora.Registrador(3, totais);
    b.D().LerTotaisAliquota();
    EXPECT_DOUBLE_EQ(b.D().AchaICMSIndice("01")->Total, 10.00);
    EXPECT_DOUBLE_EQ(b.D().AchaICMSIndice("02")->Total, 20.50);
    EXPECT_DOUBLE_EQ(b.D().TotalNaoTributado(), 3.00);  // N1 is the fifth totalizer
    // Nothing programmed: all sixteen entries looked at, none listed.
    b.impressora.Registrador(125, std::string(80, ' '));
    b.D().CarregaAliquotas();
    EXPECT_EQ(Descreve(b.D().Aliquotas()), "");
  }
}

TEST(DarumaTabelas, PaymentMethodsAndReceiptTypes) {
  {
    BancadaDaruma b(FamiliaDaruma::FS2000);
    b.Ativar();
    std::string r = "x" + std::string(1500, ' ');  // position 2 onwards of the reply
    auto entrada = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 2, texto.size(), texto); };
    entrada(721, "VDINHEIRO");
    entrada(721 + 22 * 16, "XCARTAO");  // the 17th method
    entrada(33, "SANGRIA");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEA}), r);
    b.D().CarregaFormasPagamento();
    ASSERT_NE(b.D().AchaFPGIndice("01"), nullptr);
    EXPECT_TRUE(b.D().AchaFPGIndice("01")->PermiteVinculado);
    ASSERT_NE(b.D().AchaFPGIndice("51"), nullptr);
    EXPECT_EQ(b.D().AchaFPGIndice("51")->Descricao, "CARTAO");
    ASSERT_NE(b.D().AchaCNFIndice("A"), nullptr);
    EXPECT_EQ(b.D().AchaCNFIndice("A")->Descricao, "SANGRIA");
  }
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    std::string r = "x" + std::string(1000, ' ');
    auto entrada = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 2, texto.size(), texto); };
    entrada(710, "VVISA");
    entrada(710 + 18, "XPAGAMENTO TIPO B");
    entrada(710 + 36, "XDINHEIRO");
    entrada(374, "VISA");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), r);
    b.D().CarregaFormasPagamento();
    EXPECT_EQ(b.D().FormasPagamento().Count(), 2);
    EXPECT_EQ(b.D().AchaFPGIndice("B"), nullptr);
    EXPECT_EQ(b.D().AchaFPGIndice("C")->Descricao, "DINHEIRO");
    ASSERT_NE(b.D().AchaCNFVincDescricao(" visa "), nullptr);
    EXPECT_EQ(b.D().AchaCNFVincDescricao(" visa ")->Indice, "A");
    EXPECT_EQ(b.D().AchaCNFVincIndice("B"), nullptr);
  }
}

// The tables of an MFD printer are read by position: an empty first entry (blanks) keeps the
// entries after it at their own indexes.
TEST(DarumaTabelas, AnEmptyFirstEntryKeepsTheOthersInTheirPlaces) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(125, std::string(5, ' ') + "01200" + std::string(70, ' '));
  b.impressora.Registrador(126, std::string(15, ' ') + "CARTAO         " + std::string(270, ' '));
  b.impressora.Registrador(127, std::string(15, ' ') + "SUPRIMENTO     " + std::string(270, ' '));
  b.D().CarregaAliquotas();
  ASSERT_EQ(b.D().Aliquotas().Count(), 1);
  EXPECT_EQ(b.D().Aliquotas()[0]->Indice, "02");
  EXPECT_DOUBLE_EQ(b.D().Aliquotas()[0]->Aliquota, 12);
  b.D().CarregaFormasPagamento();
  EXPECT_EQ(b.D().AchaFPGIndice("01"), nullptr);
  ASSERT_NE(b.D().AchaFPGIndice("02"), nullptr);
  EXPECT_EQ(b.D().AchaFPGIndice("02")->Descricao, "CARTAO");
  ASSERT_NE(b.D().AchaCNFIndice("02"), nullptr);
  EXPECT_EQ(b.D().AchaCNFIndice("02")->Descricao, "SUPRIMENTO");
}

TEST(DarumaTabelas, ALinkableFS345PaymentGetsItsLinkedReceiptType) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  std::string r = "x" + std::string(1000, ' ');
  r.replace(710 - 2, 9, "XDINHEIRO");
  b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), r);
  const std::string programa = BytesDaruma({0x1B, 0xDA}) + "PGVB" + "VISA             ";
  const std::string tipo = BytesDaruma({0x1B, 0xE2}) + "V" + "VISA                 ";
  b.impressora.Resposta(programa, "");
  b.impressora.Resposta(tipo, "");
  std::string visa = "VISA";
  b.D().ProgramaFormaPagamento(visa, true);
  EXPECT_EQ(b.impressora.Quantos(programa), 1);
  EXPECT_EQ(b.impressora.Quantos(tipo), 1);
  std::string repetida = "dinheiro";
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaFormaPagamento(repetida); }), "Forma de Pagamento já cadastrada");
  std::string invalido = "TROCO";
  EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaComprovanteNaoFiscal(invalido, "x"); }),
            "Os Tipos válidos para Daruma são:\r\nV  Comprovante Vinculado\r\n+  Entrada de Recursos\r\n"
            "-  Saida de Recursos");
}

TEST(DarumaTabelas, ProgrammingRatesAndManagerialReports) {
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(125, "01800" + std::string(75, ' '));
    b.impressora.RespostaPrefixo(BytesDaruma({0x1B, 0xDC}), "");
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaAliquota(18, 'T'); }), "Aliquota (18,00) já existe.");
    b.D().ProgramaAliquota(18, 'S');  // the same value as an ISSQN rate is another rate
    b.D().ProgramaAliquota(7.5, 'T', "3");
    std::vector<std::string> esperados = {BytesDaruma({0x1B, 0xDC}) + "S1800", BytesDaruma({0x1B, 0xDC}) + "0750"};
    std::vector<std::string> vistos;
    for (const std::string& c : b.impressora.Comandos())
      if (c.rfind(BytesDaruma({0x1B, 0xDC}), 0) == 0) vistos.push_back(c);
    EXPECT_EQ(vistos, esperados);
    // Sixteen rates programmed: no room for another.
    std::string cheia;
    for (int k = 1; k <= 16; ++k) cheia += "0" + std::string(k < 10 ? "010" : "01") + std::to_string(k);
    b.impressora.Registrador(125, cheia);
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaAliquota(25, 'T'); }),
              "Não há espaço para programar novas Aliquotas !");

    // Managerial reports: names (register 128) and counters (register 044).
    b.impressora.Registrador(128, "RELATORIO GERAL" + std::string(15, ' ') + "SANGRIAS       " + std::string(255, ' '));
    b.impressora.Registrador(44, "0007" "0000" "0012" + std::string(68, '0'));
    b.D().LerTotaisRelatoriosGerenciais();
    ASSERT_EQ(b.D().RelatoriosGerenciais().Count(), 2);
    EXPECT_EQ(b.D().AchaRGIndice("01")->Contador, 7);
    EXPECT_EQ(b.D().AchaRGIndice("03")->Descricao, "SANGRIAS");
    EXPECT_EQ(b.D().AchaRGIndice("03")->Contador, 12);
    const std::string programa = BytesDaruma({0x1C, 'C', 0xCD}) + "02" + "FECHAMENTO     ";
    b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'C', 0xCD}), "");
    std::string novo = "  FECHAMENTO ";
    b.D().ProgramaRelatorioGerencial(novo, "25");  // outside 2-20: the first free one
    EXPECT_EQ(b.impressora.Quantos(programa), 1);
    std::string repetido = "sangrias";
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaRelatorioGerencial(repetido); }),
              "Relatório Gerencial (sangrias) já existe.");
  }
  const struct {
    FamiliaDaruma familia;
    std::string aliquota, relatorio;
  } antigas[] = {
      {FamiliaDaruma::FS2000, "ProgramaAliquota ainda não implemenado na FS2000",
       "ProgramaRelatorioGerencial ainda não implemenado na FS2000"},
      {FamiliaDaruma::FS345, "", "ECF FS345 não suporta RelatorioGerencial"},
  };
  for (const auto& c : antigas) {
    BancadaDaruma b(c.familia);
    b.Ativar();
    b.impressora.RespostaPrefixo(BytesDaruma({0x1B, 0xDC}), "");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE7}), "x");
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaAliquota(12, 'T'); }), c.aliquota);
    std::string rg = "GERAL";
    EXPECT_EQ(ExceptionMessage([&] { b.D().ProgramaRelatorioGerencial(rg); }), c.relatorio);
    // A failed load leaves the table unloaded, so the next use asks again.
    EXPECT_EQ(ExceptionMessage([&] { b.D().RelatoriosGerenciais(); }), c.relatorio);
  }
}

// A printer with a detail memory holding two payment methods (01 and 03) and two receipt types,
// their totals and counters; the second receipt type's counter is `contador02`.
void TotaisDeFormasEComprovantes(orvo::ecf::testing::ImpressoraDaruma& i, const std::string& contador02) {
  i.Registrador(126, "DINHEIRO       " + std::string(15, ' ') + "CARTAO         " + std::string(255, ' '));
  i.Registrador(127, "SUPRIMENTO     " "RECARGA        " + std::string(270, ' '));
  i.ConsultaC9("00901", "0000000012345");
  i.ConsultaC9("00903", "0000000000500");
  i.ConsultaC9("01001", "0000000001001");
  i.ConsultaC9("01101", "0003");
  i.ConsultaC9("01002", "0000000000250");
  i.ConsultaC9("01102", contador02);
}

TEST(DarumaTabelas, PaymentAndReceiptTotals) {
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    TotaisDeFormasEComprovantes(b.impressora, "0011");
    EXPECT_DOUBLE_EQ(b.D().TotalNaoFiscal(), 12.51);
    EXPECT_DOUBLE_EQ(b.D().AchaFPGIndice("01")->Total, 123.45);
    EXPECT_DOUBLE_EQ(b.D().AchaFPGIndice("03")->Total, 5.00);
    EXPECT_EQ(b.D().AchaCNFIndice("01")->Contador, 3);
    EXPECT_EQ(b.D().AchaCNFIndice("02")->Contador, 11);
  }
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.impressora.Resposta(BytesDaruma({0x1B, 0xC3}), "10045");  // firmware above 344
    b.Ativar();
    std::string tabela = "x" + std::string(1000, ' ');
    auto entrada = [&](size_t posicao, const std::string& texto) { tabela.replace(posicao - 2, texto.size(), texto); };
    entrada(710, "XDINHEIRO");
    entrada(710 + 18, "VCARTAO");
    entrada(22, "XSUPRIMENTO");
    entrada(374, "CARTAO");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), tabela);
    // The counters block: payments from position 50, non-fiscal from 288, linked from 618.
    std::string bloco = std::string{'\x1B', '\xF4'} + std::string(900, '0');
    auto campo = [&](size_t posicao, const std::string& texto) { bloco.replace(posicao - 2, texto.size(), texto); };
    campo(50, "00000000010000");
    campo(64, "00000000002000");
    campo(288, "00000000000300" "0002");
    campo(618, "00000000000199" "0004");
    b.impressora.Resposta(BytesDaruma({0x1B, 0xF4}), bloco);
    EXPECT_DOUBLE_EQ(b.D().TotalNaoFiscal(), 4.99);
    EXPECT_DOUBLE_EQ(b.D().AchaFPGIndice("B")->Total, 20.00);
    EXPECT_EQ(b.D().AchaCNFVincIndice("A")->Contador, 4);
    EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1B, 0xF4})), 1);
  }
}

// A number of the printer's answer that does not read is the named error, never 0: an error's
// code (a reply without its codes is no success), an amount, a counter, a part of a date, a rate.
TEST(DarumaRespostaIlegivel, AGarbledNumberIsTheNamedError) {
  const std::string kIlegivel = "Resposta da impressora ilegível: Campo ";
  const std::string fs = BytesDaruma({0x1C, 0x46, 0x31});
  const struct {
    const char* nome;
    FamiliaDaruma familia;
    std::function<void(orvo::ecf::testing::ImpressoraDaruma&)> preparar;
    std::function<void(TOrvoECFDaruma&)> ler;
    std::string erro;
  } casos[] = {
      {"FS error code", FamiliaDaruma::MFD, [&](auto& i) { i.RespostaBruta(fs, "0X00000"); },
       [&](TOrvoECFDaruma& d) { d.EnviaComando(fs); }, "CodigoErro com conteúdo inválido: \"0X\""},
      {"FS reply without its codes", FamiliaDaruma::MFD, [&](auto& i) { i.RespostaBruta(fs, ""); },
       [&](TOrvoECFDaruma& d) { d.EnviaComando(fs); }, "CodigoErro com conteúdo inválido: \"\""},
      {"FS warning code", FamiliaDaruma::MFD, [&](auto& i) { i.RespostaBruta(fs, "000000?"); },
       [&](TOrvoECFDaruma& d) { d.EnviaComando(fs); }, "CodigoAviso com conteúdo inválido: \"0?\""},
      {"ESC error code", FamiliaDaruma::FS345, [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xC3}), "E4?"); },
       [](TOrvoECFDaruma& d) { d.EnviaComando(BytesDaruma({0x1B, 0xC3})); },
       "CodigoErro com conteúdo inválido: \"4?\""},
      // The FS-2000's refusal and its answer with status carry the code: it must read.
      {"FS-2000 refusal code", FamiliaDaruma::FS2000, [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xEB}), "?1x"); },
       [](TOrvoECFDaruma& d) { d.EnviaComando(BytesDaruma({0x1B, 0xEB})); }, "CodigoErro com conteúdo inválido: \"1x\""},
      {"FS-2000 refusal without its code", FamiliaDaruma::FS2000,
       [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xEB}), "?"); },
       [](TOrvoECFDaruma& d) { d.EnviaComando(BytesDaruma({0x1B, 0xEB})); }, "CodigoErro com conteúdo inválido: \"\""},
      {"FS-2000 status code", FamiliaDaruma::FS2000,
       [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xEB}), "R0O001000100"); },
       [](TOrvoECFDaruma& d) { d.Estado(); }, "CodigoErro com conteúdo inválido: \"0O\""},
      {"subtotal", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(47, "00000000012,5x"); },
       [](TOrvoECFDaruma& d) { d.Subtotal(); }, "Subtotal com conteúdo inválido: \"00000000012,5x\""},
      {"last item", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(58, "0a3"); },
       [](TOrvoECFDaruma& d) { d.NumUltItem(); }, "NumUltItem com conteúdo inválido: \"0a3\""},
      {"year of the last Z", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(154, "15122O26103000"); },
       [](TOrvoECFDaruma& d) { d.DataHoraUltimaReducaoZ(); }, "Ano com conteúdo inválido: \"2O26\""},
      // Parts that read but make no day of the calendar: never "no date".
      {"last Z on 31 February", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(154, "31022026103000"); },
       [](TOrvoECFDaruma& d) { d.DataHoraUltimaReducaoZ(); },
       "DataHoraUltimaReducaoZ com conteúdo inválido: \"31022026\""},
      // Nor a time of the day: never the date alone.
      {"clock at 25:30", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(66, "15122026253045"); },
       [](TOrvoECFDaruma& d) { d.DataHora(); }, "DataHora com conteúdo inválido: \"253045\""},
      {"last Z at minute 61", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(154, "15122026106100"); },
       [](TOrvoECFDaruma& d) { d.DataHoraUltimaReducaoZ(); }, "DataHoraUltimaReducaoZ com conteúdo inválido: \"106100\""},
      {"clock at second 60, no detail memory", FamiliaDaruma::FS345,
       [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xE6}), "151226103060"); },
       [](TOrvoECFDaruma& d) { d.DataHora(); }, "DataHora com conteúdo inválido: \"103060\""},
      {"day in month 13", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(70, "15132026"); },
       [](TOrvoECFDaruma& d) { d.DataMovimento(); }, "DataMovimento com conteúdo inválido: \"15132026\""},
      {"day in month 13, no detail memory", FamiliaDaruma::FS345,
       [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xFA}), "151326"); },
       [](TOrvoECFDaruma& d) { d.DataMovimento(); }, "DataMovimento com conteúdo inválido: \"151326\""},
      // A reply without its date is no "no date".
      {"day cut, no detail memory", FamiliaDaruma::FS345, [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xFA}), "1512"); },
       [](TOrvoECFDaruma& d) { d.DataMovimento(); }, "DataMovimento com conteúdo inválido: \":1512\""},
      {"no day at all, no detail memory", FamiliaDaruma::FS345, [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xFA}), ""); },
       [](TOrvoECFDaruma& d) { d.DataMovimento(); }, "DataMovimento com conteúdo inválido: \":\""},
      {"basic software on 31 February, no detail memory", FamiliaDaruma::FS345,
       [](auto& i) { i.Resposta(BytesDaruma({0x1B, 0xDD}), "310226103000"); },
       [](TOrvoECFDaruma& d) { d.DataHoraSB(); }, "DataHoraSB com conteúdo inválido: \"310226\""},
      {"rate", FamiliaDaruma::MFD, [](auto& i) { i.Registrador(125, "01800" "0x200" + std::string(70, ' ')); },
       [](TOrvoECFDaruma& d) { d.CarregaAliquotas(); }, "Aliquota02 com conteúdo inválido: \"x200\""},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    b.Ativar();
    c.preparar(b.impressora);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }), kIlegivel + c.erro) << c.nome;
  }

  // The payment and receipt totals: one that does not read leaves every total as it was.
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  TotaisDeFormasEComprovantes(b.impressora, "00l1");
  EXPECT_EQ(ExceptionMessage([&] { b.D().LerTotaisFormaPagamento(); }),
            kIlegivel + "Contador02 com conteúdo inválido: \"00l1\"");
  EXPECT_DOUBLE_EQ(b.D().AchaFPGIndice("01")->Total, 0);
  EXPECT_EQ(b.D().AchaCNFIndice("01")->Contador, 0);
  b.impressora.ConsultaC9("01102", "0011");
  b.D().LerTotaisFormaPagamento();
  EXPECT_DOUBLE_EQ(b.D().AchaFPGIndice("01")->Total, 123.45);
  EXPECT_EQ(b.D().AchaCNFIndice("02")->Contador, 11);
}

TEST(DarumaTabelas, TheLastZReductionIsCutFromItsRegister) {
  {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(125, "01800" "10500" + std::string(70, ' '));
    b.impressora.Registrador(126, "DINHEIRO       " + std::string(285, ' '));
    b.impressora.Registrador(127, "SANGRIA        SUPRIMENTO     " + std::string(270, ' '));
    b.impressora.Registrador(128, "GERAL          " + std::string(285, ' '));
    b.impressora.Registrador(44, std::string(80, '0'));
    b.impressora.Registrador(154, "15032026221500");
    std::string r(1164, '0');
    auto campo = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 1, texto.size(), texto); };
    campo(1, "14");
    campo(3, "03");
    campo(7, "26");
    campo(9, "000000000000150000");     // grand total 1500.00
    campo(27, "000000000000100000");    // at the start of the day 1000.00
    campo(45, "00000000000150");        // ICMS discounts 1.50
    campo(129, "00000000030000");       // first rate 300.00
    campo(129 + 14, "00000000005000");  // second rate 50.00
    campo(353, "00000000001000");       // F1 10.00
    campo(367, "00000000000500");       // F2 5.00
    campo(521 + 14, "00000000002500");  // second receipt type 25.00
    campo(923, "0002");
    campo(927, "0031");
    campo(935, "000456");
    campo(1005 + 4, "0003");
    campo(1085, "0009");
    b.impressora.Registrador(140, r);
    const std::string texto = b.D().DadosUltimaReducaoZ();
    TOrvoECFDadosRZ& rz = b.D().DadosReducaoZClass();
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", rz.DataDoMovimento()), "14/03/2026");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn", rz.DataHoraEmissao), "15/03/2026 22:15");
    EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 1500.00);
    EXPECT_DOUBLE_EQ(rz.ValorVendaBruta, 500.00);
    EXPECT_DOUBLE_EQ(rz.DescontoICMS, 1.50);
    EXPECT_DOUBLE_EQ(rz.SubstituicaoTributariaICMS, 15.00);
    ASSERT_EQ(rz.ICMS.Count(), 1);
    EXPECT_DOUBLE_EQ(rz.ICMS[0]->Total, 300.00);
    ASSERT_EQ(rz.ISSQN.Count(), 1);
    EXPECT_DOUBLE_EQ(rz.ISSQN[0]->Total, 50.00);
    EXPECT_EQ(rz.CRO, 2);
    EXPECT_EQ(rz.CRZ, 31);
    EXPECT_EQ(rz.COO, 456);
    ASSERT_EQ(rz.TotalizadoresNaoFiscais.Count(), 2);
    EXPECT_EQ(rz.TotalizadoresNaoFiscais[1]->Indice, "02");
    EXPECT_DOUBLE_EQ(rz.TotalizadoresNaoFiscais[1]->Total, 25.00);
    EXPECT_EQ(rz.TotalizadoresNaoFiscais[1]->Contador, 3);
    ASSERT_EQ(rz.RelatorioGerencial.Count(), 1);
    EXPECT_EQ(rz.RelatorioGerencial[0]->Contador, 9);
    EXPECT_NE(texto.find("NumCRZ = 000031"), std::string::npos) << texto;
    EXPECT_NE(texto.find("TotalNaoFiscal = 25,00"), std::string::npos) << texto;
  }
  for (FamiliaDaruma familia : {FamiliaDaruma::FS345, FamiliaDaruma::FS2000}) {
    BancadaDaruma b(familia);
    b.Ativar();
    EXPECT_EQ(b.D().DadosUltimaReducaoZ(), "");
    EXPECT_TRUE(b.impressora.Comandos().empty());
  }
}

TEST(DarumaTabelas, TextValidationNeedsAModelAndFirmwareThatKnowIt) {
  const struct {
    FamiliaDaruma familia;
    std::string modelo, versao, erro;
  } casos[] = {
      {FamiliaDaruma::FS345, "", "", "A Impressora não suporta este comando ! "},
      {FamiliaDaruma::MFD, "010053", "010400", "Versão do Firmeware da Impressora não suporta este comando ! "},
      {FamiliaDaruma::MFD, "010063", "020000", "Versão do Firmeware da Impressora não suporta este comando ! "},
      {FamiliaDaruma::MFD, "010053", "010401", ""},
      {FamiliaDaruma::MFD, "010059", "010001", ""},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    if (!c.modelo.empty()) {
      b.impressora.Registrador(82, c.modelo);
      b.impressora.Registrador(83, c.versao);
    }
    b.Ativar();
    const std::string f4 = BytesDaruma({0x1C, 'F', 0xF4});
    // The answer: after the codes and the operation, one character and two more before the CR.
    b.impressora.RespostaPrefixo(f4, "V" "0" "00");
    std::string resposta = "x";
    EXPECT_EQ(ExceptionMessage([&] { b.D().DecodificaTexto('V', "ABC", resposta); }), c.erro) << c.modelo;
    if (!c.erro.empty()) continue;
    EXPECT_EQ(b.impressora.Quantos(f4 + "VABC" + BytesDaruma({0xFF})), 1);
    EXPECT_EQ(resposta, "0");
    EXPECT_FALSE(b.D().DecodificaTexto('V', "ABC", resposta));
    EXPECT_TRUE(b.D().DecodificaTexto('C', "ABC", resposta));
  }
}

TEST(DarumaTabelas, TheConfigurationStringChangesOneSetting) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    b.impressora.Resposta(BytesDaruma({0x1B, 0xE5}), "xxxxx1");  // daylight saving on (position 7)
    const std::string desliga = BytesDaruma({0x1B, 0xE4}) + "XXXXX0" + std::string(34, 'X');
    b.impressora.Resposta(desliga, "");
    b.D().MudaHorarioVerao();
    EXPECT_EQ(b.impressora.Comandos().back(), desliga);
    const std::string arredonda = BytesDaruma({0x1B, 0xE4}) + "XXXX1" + std::string(35, 'X');
    b.impressora.Resposta(arredonda, "");
    b.D().MudaArredondamento(true);
    EXPECT_EQ(b.impressora.Comandos().back(), arredonda);
  }
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Resposta(BytesDaruma({0x1C, 'C', 0xC8, '1'}), "");
  b.D().MudaHorarioVerao(true);
  EXPECT_EQ(b.impressora.Comandos().back(), BytesDaruma({0x1C, 'C', 0xC8, '1'}));
}

TEST(DarumaTags, FormattingAndBarcodeTags) {
  const struct {
    const char* tag;
    std::string bytes;
  } tags[] = {{"<e>", BytesDaruma({0x1B, 'W', 1})}, {"</n>", BytesDaruma({0x1B, 'G', 0})}, {"<s>", BytesDaruma({0x1B, '-', 1})},
              {"<c>", BytesDaruma({0x1B, 0x0F})},   {"</c>", BytesDaruma({0x12})},         {"<i>", ""}};
  for (const auto& t : tags) EXPECT_EQ(TraduzirTagDaruma(t.tag), t.bytes) << t.tag;

  TOrvoECF ecf;
  RegistrarModelosECF();
  ecf.SetModelo(ecfDaruma);
  devices::TOrvoECFConfigBarras& cfg = ecf.ConfigBarras();
  const struct {
    const char* tag;
    const char* conteudo;
    int largura, altura;
    bool mostrar;
    std::string bloco;
  } barras[] = {
      {"<code39>", "AB", 7, 0, false, BytesDaruma({0x1B, 0x62, 0x30, 0x36, 0x35, 0x30, 0x35, 0x30, 0x30, 0x41, 0x42, 0x00})},
      {"<ean13>", "789", 3, 0, true, BytesDaruma({0x1B, 'b', '0', '1', '3', '0', '5', '0', '1', '7', '8', '9', 0})},
      {"<code128>", "1", 1, 120, true, BytesDaruma({0x1B, 'b', '0', '5', '2', '9', '9', '0', '1', '1', 0})},
      {"<qrcode>", "ABC", 3, 0, true, "ABC"},
  };
  for (const auto& c : barras) {
    cfg.LarguraLinha = c.largura;
    cfg.Altura = c.altura;
    cfg.MostrarCodigo = c.mostrar;
    EXPECT_EQ(TraduzirTagBlocoDaruma(c.tag, c.conteudo, ecf.ECF()), c.bloco) << c.tag;
  }
}

}  // namespace
}  // namespace orvo::ecf
