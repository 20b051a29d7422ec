// The memo roll: the line-mask fill, the markup turned into HTML or plain text, the parameter
// text, and the blocks a coupon and a non-fiscal receipt write through the component on the
// virtual printer.
#include "ecf/memo_bobina.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "ecf/virtual/orvo_ecf_virtual.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::TempDir;

TEST(MascaraECF, EachLetterOfTheMaskTakesItsValue) {
  struct Caso {
    const char* linha;
    const char* mascara;
    char letra;
    const char* valor;
    bool direita;
    const char* esperado;
  };
  const Caso casos[] = {
      {"III xy", "III xy", 'I', "7", false, "7   xy"},
      {"VVVVVV", "VVVVVV", 'V', "12,50", true, " 12,50"},
      {"VVVVVV", "VVVVVV", 'V', "1.234.567,89", true, "567,89"},
      {"DDDD", "DDDD", 'D', "ABCDEFG", false, "ABCD"},
      {"ab-cd", "AA-AA", 'A', "WXYZ", false, "WX-YZ"},
      {"QQQ", "QQQ", 'Q', "", false, "   "},
      {"ab", "XXXX", 'Z', "1", false, "ab  "},
      {"abc", "", 'A', "1", false, ""},
      // Characters, not bytes: an accented description is never split.
      {"DDDD", "DDDD", 'D', "CAFÉ", false, "CAFÉ"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PreencheCampoDaMascara(c.linha, c.mascara, c.letra, c.valor, c.direita), c.esperado)
        << c.mascara << " " << c.valor;
}

struct Gravador : IMemoSink {
  std::vector<std::string> blocos;
  void AdicionarLinhas(const std::string& Linhas) override { blocos.push_back(Linhas); }
};

// The clock the printer reads, set before the printer is made.
struct Relogio {
  rtl::TLocalClock relogioAntigo =
      rtl::SetLocalClock([] { return rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0); });
  ~Relogio() { rtl::SetLocalClock(relogioAntigo); }
};

// The printer, its component and the memo roll's sink and event.
struct CaixaComBobina : Relogio {
  TempDir pasta;
  TOrvoECFVirtual impressora;
  TOrvoECF ecf;
  Gravador sink;
  std::vector<std::pair<std::string, std::string>> eventos;  // operation, block
  explicit CaixaComBobina(bool html) {
    impressora.SetPastaDados(pasta.path().string());
    impressora.SetECF(&ecf);
    ecf.SetModelo(ecfECFVirtual);
    ecf.SetPorta("virtual");
    rtl::TStringList params = ecf.Memo().Params();
    for (int i = 0; i < params.Count(); ++i)
      if (params[i] == "HTML=1") params.SetStrings(i, html ? "HTML=1" : "HTML=0");
    ecf.Memo().SetParams(params);
    ecf.Memo().MemoBobina = &sink;
    ecf.Memo().OnBobinaAdicionaLinhas = [this](const std::string& l, const std::string& o) {
      eventos.emplace_back(o, l);
    };
  }
  ~CaixaComBobina() { ecf.Desativar(); }
  // The blocks written since the last call, as the event got them.
  std::vector<std::pair<std::string, std::string>> Novos() {
    auto r = std::move(eventos);
    eventos.clear();
    return r;
  }
  std::string Texto() {
    std::string t;
    for (const auto& [o, l] : Novos()) t += l + "\n";
    return t;
  }
};

TEST(BobinaECF, PlainTextLinesAreRuledCentredAndJustified) {
  CaixaComBobina c(false);
  c.ecf.Ativar();
  TOrvoECFMemoBobina& m = c.ecf.Memo();
  EXPECT_EQ(m.Colunas, 48);
  m.AdicionaLinhas("<hr>");
  m.AdicionaLinhas("<center>Obrigado Volte Sempre</center>");
  m.AdicionaLinhas("<table width=100%><tr><td align=left>TOTAL</td><td align=right>9,00</td></tr></table>");
  m.AdicionaLinhas("COO <code>NUMCOO</code> <code>Xyz</code> <code>data</code>");
  const auto blocos = c.Novos();
  ASSERT_EQ(blocos.size(), 4u);
  EXPECT_EQ(blocos[0].second, std::string(48, '-'));
  EXPECT_EQ(blocos[1].second, std::string(13, ' ') + "Obrigado Volte Sempre" + std::string(14, ' '));
  EXPECT_EQ(blocos[2].second, "TOTAL" + std::string(39, ' ') + "9,00");
  EXPECT_EQ(blocos[3].second, "COO " + c.ecf.NumCupom() + " xyz 10/03/2026");
  EXPECT_EQ(c.sink.blocos.size(), 4u);
}

TEST(BobinaECF, HtmlLinesGetBreaksSpacesAndTheFontTag) {
  CaixaComBobina c(true);
  c.ecf.Ativar();
  TOrvoECFMemoBobina& m = c.ecf.Memo();
  m.AdicionaLinhas("LEITURA\r\n<center>X</center>\r\n  dois  brancos\r\n");
  const auto blocos = c.Novos();
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(blocos[0].second,
            "<font size=\"2\" face=\"Lucida Console\">LEITURA<br><center>X</center>"
            "&nbsp;&nbsp;dois&nbsp;&nbsp;brancos<br></font>");
}

TEST(BobinaECF, TheHeaderStopsAtTheFirstMissingLine) {
  CaixaComBobina c(false);
  rtl::TStringList params;
  params.SetText("[Cabecalho]\nLIN000=PRIMEIRA\nLIN002=TERCEIRA\n[Formato]\nColunas=20\nHTML=0\n");
  c.ecf.Memo().SetParams(params);
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  const auto blocos = c.Novos();
  ASSERT_FALSE(blocos.empty());
  EXPECT_EQ(blocos[0], (std::pair<std::string, std::string>{"abrecupom", "PRIMEIRA"}));
  EXPECT_EQ(c.ecf.Memo().Colunas, 20);
  c.ecf.CancelaCupom();
}

TEST(BobinaECF, NothingIsWrittenOrReadWithoutASinkOrEvent) {
  CaixaComBobina c(false);
  c.ecf.Memo().MemoBobina = nullptr;
  c.ecf.Memo().OnBobinaAdicionaLinhas = nullptr;
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  c.ecf.VendeItem("1", "A", "FF", 1, 1.00);
  c.ecf.CancelaCupom();
  EXPECT_TRUE(c.sink.blocos.empty());
  EXPECT_EQ(c.ecf.MemoItens(), 0);
}

TEST(BobinaECF, ACouponsItemsPaymentsAndClose) {
  CaixaComBobina c(false);
  c.ecf.Ativar();
  c.ecf.AbreCupom("12345678909");
  std::string texto = c.Texto();
  EXPECT_NE(texto.find("CPF/CNPJ Consumidor: 12345678909\n" + std::string(48, '-')), std::string::npos) << texto;
  EXPECT_NE(texto.find("CUPOM FISCAL"), std::string::npos);
  EXPECT_NE(texto.find("ITEM   CODIGO      DESCRICAO"), std::string::npos);

  // Quantity and price as the decimals ask.
  c.ecf.VendeItem("7891", "CAFE", "FF", 2, 1.5);
  auto blocos = c.Novos();
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(blocos[0].first, "vendeitem");
  // The item line cut at the 48 columns.
  EXPECT_EQ(blocos[0].second, "001 7891           CAFE                         \r\n"
                              "       2 UN x 1,50          FF              3,00");
  c.ecf.VendeItem("7892", "ACUCAR", "FF", 0.5, 1.234, 10, "KG", "%", "D");
  blocos = c.Novos();
  ASSERT_EQ(blocos.size(), 2u);
  EXPECT_NE(blocos[0].second.find("0,500 KG"), std::string::npos) << blocos[0].second;
  EXPECT_NE(blocos[0].second.find("1,234"), std::string::npos) << blocos[0].second;
  // The printer truncates: 0,617 is 0,61, its 10 % 0,06.
  EXPECT_EQ(blocos[1].second, "DESCONTO -10,00%           -0,06            0,55");
  EXPECT_EQ(c.ecf.MemoItens(), 2);

  c.ecf.SubtotalizaCupom();
  texto = c.Texto();
  EXPECT_NE(texto.find("TOTAL  R$" + std::string(35, ' ') + "3,55"), std::string::npos) << texto;
  // Two payments: the sum after the second, then the change.
  c.ecf.EfetuaPagamento("01", 2.00);
  texto = c.Texto();
  EXPECT_EQ(texto.find("S O M A"), std::string::npos) << texto;
  c.ecf.EfetuaPagamento("01", 5.00);
  texto = c.Texto();
  EXPECT_NE(texto.find("S O M A  R$" + std::string(33, ' ') + "7,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("TROCO  R$" + std::string(35, ' ') + "3,45"), std::string::npos) << texto;
  c.ecf.FechaCupom("VOLTE SEMPRE");
  blocos = c.Novos();
  // This printer prints the consumer in its own footer: the memo roll shows it first.
  ASSERT_EQ(blocos.size(), 2u) << ::testing::PrintToString(blocos);
  EXPECT_EQ(blocos[0].second, "CPF/CNPJ consumidor: 12345678909");
  EXPECT_EQ(blocos[1].first, "fechacupom");
  EXPECT_EQ(blocos[1].second.rfind("VOLTE SEMPRE\r\n", 0), 0u) << blocos[1].second;
  EXPECT_NE(blocos[1].second.find("Obrigado Volte Sempre"), std::string::npos);

  // The last coupon cancelled after it was closed.
  const std::string coo = c.ecf.NumCupom();
  c.ecf.CancelaCupom();
  texto = c.Texto();
  EXPECT_NE(texto.find("*** CUPOM CANCELADO ***"), std::string::npos) << texto;
  EXPECT_NE(texto.find("COO do Cupom Cancelado:"), std::string::npos) << texto;
  EXPECT_NE(texto.find(coo), std::string::npos) << texto;
}

// Activated again with a coupon open, the memo roll goes on from the printer's counters.
TEST(BobinaECF, AnOpenCouponFoundAtActivationKeepsItsCounters) {
  CaixaComBobina c(false);
  c.ecf.Ativar();
  c.ecf.AbreCupom();
  c.ecf.VendeItem("1", "A", "FF", 1, 1.00);
  c.ecf.VendeItem("2", "B", "FF", 1, 2.00);
  c.ecf.Desativar();
  c.ecf.Memo().Itens = 0;
  c.ecf.Ativar();
  EXPECT_EQ(c.ecf.MemoItens(), 2);
  EXPECT_DOUBLE_EQ(c.ecf.Memo().SubTotalPagto, 3.00);
  c.Novos();
  c.ecf.VendeItem("3", "C", "FF", 1, 1.00);
  const auto blocos = c.Novos();
  ASSERT_EQ(blocos.size(), 1u);
  EXPECT_EQ(blocos[0].second.rfind("003 3", 0), 0u) << blocos[0].second;
  c.ecf.CancelaCupom();
  // The coupon was open: its cancellation block shows its total.
  EXPECT_NE(c.Texto().find("TOTAL R$" + std::string(36, ' ') + "4,00"), std::string::npos);
}

TEST(BobinaECF, ANonFiscalReceiptWithDiscountAndChange) {
  CaixaComBobina c(false);
  c.ecf.Ativar();
  c.ecf.AbreNaoFiscal();
  c.ecf.RegistraItemNaoFiscal("01", 10.00, "   ");
  c.ecf.SubtotalizaNaoFiscal(-1.00);
  c.ecf.EfetuaPagamentoNaoFiscal("01", 20.00);
  c.ecf.FechaNaoFiscal();
  const std::string texto = c.Texto();
  EXPECT_NE(texto.find("CUPOM NAO FISCAL"), std::string::npos) << texto;
  EXPECT_NE(texto.find("001" + std::string(8, ' ')), std::string::npos) << texto;
  EXPECT_NE(texto.find("SUBTOTAL   R$" + std::string(30, ' ') + "10,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Desconto   R$" + std::string(30, ' ') + "-1,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("TOTAL  R$" + std::string(35, ' ') + "9,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("DINHEIRO" + std::string(35, ' ') + "20,00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("TROCO  R$" + std::string(34, ' ') + "11,00"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("S O M A"), std::string::npos) << texto;
}

// The same receipt in the HTML mirror: the font tag around each block, the lines broken with
// "<br>", the title in its heading size, and still no "S O M A" line.
TEST(BobinaECF, ANonFiscalReceiptInTheHtmlMirror) {
  CaixaComBobina c(true);
  c.ecf.Ativar();
  c.ecf.AbreNaoFiscal();
  c.ecf.RegistraItemNaoFiscal("01", 10.00, "   ");
  c.ecf.SubtotalizaNaoFiscal(-1.00);
  c.ecf.EfetuaPagamentoNaoFiscal("01", 20.00);
  c.ecf.FechaNaoFiscal();
  const std::string texto = c.Texto();
  const std::string fonte = "<font size=\"2\" face=\"Lucida Console\">";
  for (const std::string& bloco :
       {fonte + "<h2><center>CUPOM NAO FISCAL</center></h2><br></font>\n",
        fonte + "<table width=100%><tr><td align=left><b>SUBTOTAL&nbsp;&nbsp; R$</b></td><td align=right>10,00</td>"
                "</tr></table></font>\n",
        fonte + "<h2><center><table width=100%><tr><td align=left>TOTAL&nbsp;&nbsp;R$</td><td align=right>9,00</td>"
                "</tr></table></center></h2><br></font>\n",
        fonte + "<h2><center><table width=100%><tr><td align=left>TROCO&nbsp;&nbsp;R$</td><td align=right>11,00</td>"
                "</tr></table></center></h2><br></font>\n"})
    EXPECT_NE(texto.find(bloco), std::string::npos) << bloco << "\n" << texto;
  EXPECT_EQ(texto.find("S O M A"), std::string::npos) << texto;
}

}  // namespace
}  // namespace orvo::ecf
