// ecf/swedastx/orvo_ecf_swedastx_documentos_test.cpp — the Sweda STX driver's documents against a
// printer on a pseudo-terminal: the coupon and its items, non-fiscal receipts, managerial reports
// with embedded barcode commands, readings, the Z reduction with its clock window and its retry
// after a document left open, operator identification, and the tags.
#include <gtest/gtest.h>

#include <algorithm>

#include "ecf/ecf_test_support.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/swedastx/swedastx_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaSwedaSTX;
using orvo::ecf::testing::ImpressoraSwedaSTX;
using orvo::ecf::testing::ProximaSequenciaSwedaSTX;
using orvo::ecf::testing::RelogioLocalFixo;
using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::testing::ExceptionMessage;

const std::string kSTX = "\x02", kETX = "\x03";

// The commands the printer took, without the status inquiries ("34") of the waits for printing.
std::vector<std::string> SemStatus(std::vector<std::string> comandos) {
  comandos.erase(std::remove(comandos.begin(), comandos.end(), "34"), comandos.end());
  return comandos;
}

// I1 with the protocol version letter at position 82.
std::string VersaoSTX(char letra) { return std::string(81, '0') + letra; }

TEST(SwedaSTXCupom, ItemsAndTheirCommands) {
  using Passo = std::function<void(TOrvoECFSwedaSTX&)>;
  const struct {
    const char* nome;
    char versao;
    bool arredonda;
    Passo passo;
    std::vector<std::string> enviados;
    std::string erro;
  } casos[] = {
      {"quantity 9999 is sent", 'E', false,
       [](TOrvoECFSwedaSTX& d) { d.VendeItem("123", "ARROZ", "T01", 9999, 1.5, 0, "UN"); },
       {"02|9999,000|123|1,50|UN|T18,00%|ARROZ|T"}, ""},
      {"above 9999 refused before any exchange", 'E', false,
       [](TOrvoECFSwedaSTX& d) { d.VendeItem("123", "ARROZ", "T01", 9999.001, 1.5); }, {},
       "Quantidade deve ser inferior a 9999."},
      {"rounding asked", 'E', true, [](TOrvoECFSwedaSTX& d) { d.VendeItem("1", "FEIJAO", "S01", 2, 3.25); },
       {"02|2,000|1|3,25||S05,00%|FEIJAO|A"}, ""},
      {"version D: no flag", 'D', true, [](TOrvoECFSwedaSTX& d) { d.VendeItem("1", "X", "F1", 1, 1); },
       {"02|1,000|1|1,00||F1|X"}, ""},
      {"rate not found", 'E', false, [](TOrvoECFSwedaSTX& d) { d.VendeItem("1", "X", "T07", 1, 1); }, {},
       "Aliquota não encontrada: T07"},
      {"code, unit and description cut", 'E', false,
       [](TOrvoECFSwedaSTX& d) {
         d.VendeItem("123456789012345678", std::string(40, 'D'), "N1", 1, 1, 0, "KGX");
       },
       {"02|1,000|12345678901234|1,00|KG|N1|" + std::string(33, 'D') + "|T"}, ""},
      {"item with a discount of 10 %", 'E', false,
       [](TOrvoECFSwedaSTX& d) { d.VendeItem("1", "X", "I1", 1, 12.34, 10, "", "%", "D"); },
       {"02|1,000|1|12,34||I1|X|T", "04|10,00%"}, ""},
      {"surcharge in money on item 2", 'E', false,
       [](TOrvoECFSwedaSTX& d) { d.DescontoAcrescimoItemAnterior(1.5, "A", "$", 2); }, {"03|1,50|2"}, ""},
      {"item cancelled", 'E', false, [](TOrvoECFSwedaSTX& d) { d.CancelaItemVendido(3); }, {"05|3"}, ""},
      {"discount of an item cancelled", 'E', false, [](TOrvoECFSwedaSTX& d) { d.CancelaDescontoAcrescimoItem(3, "D"); },
       {"69|3|2"}, ""},
      {"the last one cancelled", 'E', false, [](TOrvoECFSwedaSTX& d) { d.CancelaDescontoAcrescimoItem(0, "A"); }, {"69"},
       ""},
      {"subtotal alone", 'E', false, [](TOrvoECFSwedaSTX& d) { d.SubtotalizaCupom(0); }, {"64"}, ""},
      {"subtotal with a discount", 'E', false, [](TOrvoECFSwedaSTX& d) { d.SubtotalizaCupom(-1.5); }, {"55|1,50", "64"},
       ""},
      {"subtotal with a surcharge", 'E', false, [](TOrvoECFSwedaSTX& d) { d.SubtotalizaCupom(2); }, {"54|2,00", "64"}, ""},
      {"payment", 'E', false, [](TOrvoECFSwedaSTX& d) { d.EfetuaPagamento("01", 20, std::string(90, 'o')); },
       {"06|01|20,00|" + std::string(84, 'o')}, ""},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("I1", VersaoSTX(c.versao));
    b.impressora.Registrador("D4", "1800");
    b.impressora.Registrador("E4", "0500");
    b.Ativar();
    b.D().CarregaAliquotas();
    b.D().AbreCupom();
    b.impressora.EsquecerComandos();
    b.D().ArredondaItemMFD = c.arredonda;
    EXPECT_EQ(ExceptionMessage([&] { c.passo(b.D()); }), c.erro) << c.nome;
    EXPECT_EQ(SemStatus(b.impressora.Comandos()), c.enviados) << c.nome;
    if (c.versao == 'D') {
      EXPECT_FALSE(b.D().ArredondaItemMFD) << c.nome;
    }
  }
}

TEST(SwedaSTXCupom, ConsumerOpeningClosingAndCancelling) {
  BancadaSwedaSTX b;
  b.Ativar();
  b.D().Consumidor().AtribuiConsumidor("12345678909", "FULANO DE TAL", "RUA A, 1");
  b.D().AbreCupom();
  b.D().FechaCupom("OBRIGADO");
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"12|12345678909|FULANO DE TAL|RUA A, 1|0", "01", "07|OBRIGADO"}));

  // Not sent at the opening: sent at the closing, ending in "1".
  b.impressora.EsquecerComandos();
  b.D().Consumidor().Zera();
  b.D().AbreCupom();
  b.D().Consumidor().AtribuiConsumidor("12345678909", "FULANO", "");
  b.D().FechaCupom(std::string(900, 'x'));
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"01", "12|12345678909|FULANO||1", "07|" + std::string(800, 'x')}));

  // Cancelling: the open linked vouchers (L8, characters 3-4) are closed first; a count that
  // does not read cancels nothing.
  const struct {
    std::string l8;
    std::vector<std::string> enviados;
    std::string erro;
  } casos[] = {
      {"  00", {"34|L8", "08"}, ""},
      {"  01", {"34|L8", "07|", "52", "07|", "08"}, ""},
      {"    ", {"34|L8", "08"}, ""},
      {"  xx", {"34|L8"}, "Resposta da impressora ilegível: Campo L8 com conteúdo inválido: \"xx\""},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX v;
    v.impressora.Registrador("L8", c.l8);
    v.Ativar();
    v.D().AbreCupom();
    v.impressora.EsquecerComandos();
    EXPECT_EQ(ExceptionMessage([&] { v.D().CancelaCupom(); }), c.erro) << c.l8;
    EXPECT_EQ(SemStatus(v.impressora.Comandos()), c.enviados) << c.l8;
  }
}

TEST(SwedaSTXNaoFiscal, ReceiptTypesByIndexAndTheWholeReceipt) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("C4", "+SANGRIA            -SUPRIMENTO         ");
  b.impressora.Registrador("B4", "DINHEIRO             ");
  b.impressora.Registrador("B2", "1");
  b.impressora.Registrador("L8", "  00");
  b.Ativar();
  b.D().ComprovantesNaoFiscais();
  b.D().AbreNaoFiscal("123", "X");
  b.D().RegistraItemNaoFiscal("2", 10);
  EXPECT_EQ(ExceptionMessage([&] { b.D().RegistraItemNaoFiscal("09", 10); }), "Indice não encontrado!");
  EXPECT_NE(ExceptionMessage([&] { b.D().RegistraItemNaoFiscal("x", 10); }), "");
  b.D().SubtotalizaNaoFiscal(0);
  b.D().EfetuaPagamentoNaoFiscal("01", 10);
  b.D().FechaNaoFiscal();
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"34|C4", "20", "21|SUPRIMENTO|10,00", "64", "06|01|10,00|", "07|"}));

  // Through the component; an item refused cancels the receipt and is reported.
  b.D().FormasPagamento();
  b.impressora.EsquecerComandos();
  b.ecf.NaoFiscalCompleto("01", 5.5, "01", "OBS");
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"20", "21|SANGRIA|5,50", "64", "06|01|5,50|", "07|OBS"}));
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.NaoFiscalCompleto("07", 5.5, "01"); }), "Comprovante não fiscal: 07 inválido");
  const auto enviados = SemStatus(b.impressora.Comandos());
  ASSERT_FALSE(enviados.empty());
  EXPECT_EQ(enviados.front(), "20");
  EXPECT_EQ(enviados.back(), "08");
}

TEST(SwedaSTXRelatorio, OpeningReportsAndLinkedVouchers) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("F1", "GERAL                    XRELATORIO DE CAIXA       Y");
  b.impressora.Registrador("F2", "00000000");
  b.Ativar();
  b.D().RelatoriosGerenciais();
  for (int indice : {0, 1, 2}) {
    b.impressora.EsquecerComandos();
    b.impressora.Status('A', 'A', 0, 0);
    b.D().AbreRelatorioGerencial(indice);
    EXPECT_EQ(SemStatus(b.impressora.Comandos()), (std::vector<std::string>{"43|RELATORIO DE CA"})) << indice;
    b.D().FechaRelatorio();
  }
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreRelatorioGerencial(5); }), "Relatório Gerencial: 05 não foi cadastrado.");
  b.impressora.EsquecerComandos();
  b.D().AbreCupomVinculado("000123", "02", "", 12.5);
  b.D().LinhaCupomVinculado("VIA DO CLIENTE");
  b.D().FechaRelatorio();
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"50|02|12,50", "25|VIA DO CLIENTE\n", "07|"}));
}

TEST(SwedaSTXRelatorio, ReportTextInChunksAroundEmbeddedCommands) {
  BancadaSwedaSTX b;
  b.Ativar();
  const int colunas = b.ecf.ECF().Colunas;
  b.D().ConfigBarras()->MostrarCodigo = false;
  const std::string barras = b.D().TraduzirTagBloco("<ean8>", "123");
  b.D().LinhaRelatorioGerencial("ANTES\n" + barras + "\nDEPOIS");
  EXPECT_EQ(SemStatus(b.impressora.Comandos()),
            (std::vector<std::string>{"25|ANTES\n", "10|D|0000123|1|16|2|0|A|0", "25|\nDEPOIS\n"}));

  // A long text without line breaks is sliced to the columns, then sent in pieces that end at a
  // line break within 1190 characters.
  b.impressora.EsquecerComandos();
  b.D().LinhaRelatorioGerencial(std::string(2000, 'x'));
  const auto enviados = SemStatus(b.impressora.Comandos());
  std::string linha(static_cast<size_t>(colunas), 'x');
  linha += '\n';
  std::string primeiro;
  while (primeiro.size() + linha.size() <= 1190) primeiro += linha;
  ASSERT_EQ(enviados.size(), 2u);
  EXPECT_EQ(enviados[0], "25|" + primeiro);
  std::string todo;
  for (const auto& e : enviados) todo += e.substr(3);
  EXPECT_EQ(std::count(todo.begin(), todo.end(), 'x'), 2000);
  EXPECT_LE(enviados[1].size() - 3, 1190u);
}

TEST(SwedaSTXLeituras, ReadingCommands) {
  const TDateTime d1 = rtl::EncodeDate(2026, 12, 1), d2 = rtl::EncodeDate(2026, 12, 11);
  using Passo = std::function<void(TOrvoECFSwedaSTX&, rtl::TStringList&)>;
  const struct {
    Passo passo;
    std::string enviado;
  } casos[] = {
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.LeituraX(); }, "15"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.LeituraMemoriaFiscal(1, 10, true); }, "17|1|10|S"},
      {[&](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.LeituraMemoriaFiscal(d1, d2, false); }, "18|01/12/2026|11/12/2026|C"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList& l) { d.LeituraMemoriaFiscalSerial(1, 10, l, false); },
       "17|1|10|C|TXT|CPWIN"},
      {[&](TOrvoECFSwedaSTX& d, rtl::TStringList& l) { d.LeituraMemoriaFiscalSerial(d1, d2, l, true); },
       "18|01/12/2026|11/12/2026|S|TXT||CPWIN"},
      {[&](TOrvoECFSwedaSTX& d, rtl::TStringList& l) { d.LeituraMFDSerial(d1, d2, l, {}); },
       "45|01/12/2026|11/12/2026|TXT|CPWIN"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList& l) { d.LeituraMFDSerial(5, 9, l, {}); }, "44|5|9||TXT|CPWIN"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.AbreGaveta(); }, "11"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.CancelaImpressaoCheque(); }, "47"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.MudaHorarioVerao(true); }, "35|S"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.IdentificaOperador("OPERADORA DE CAIXA NUMERO 1"); },
       "56|OPERADORA DE CAIXA N"},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) { d.IdentificaPAF("PAF 1.0", "ABC"); },
       "39|D|ABC" + std::string(45, ' ') + "PAF 1.0" + std::string(41, ' ')},
      {[](TOrvoECFSwedaSTX& d, rtl::TStringList&) {
         d.ImprimeCheque(" ", 10, "FULANO", "RECIFE", rtl::EncodeDate(2026, 12, 15), "OBS");
       },
       "14|001|10,00|Real" + std::string(16, ' ') + "|Reais" + std::string(15, ' ') + "|FULANO" + std::string(74, ' ') +
           "|RECIFE" + std::string(24, ' ') + "|15/12/2026|N|N|OBS"},
  };
  BancadaSwedaSTX b;
  b.Ativar();
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    rtl::TStringList linhas;
    c.passo(b.D(), linhas);
    EXPECT_EQ(SemStatus(b.impressora.Comandos()), std::vector<std::string>{c.enviado}) << c.enviado;
  }

  // A bank that is no number prints no cheque (on another bank's layout).
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().ImprimeCheque("23a", 10, "FULANO", "RECIFE", rtl::EncodeDate(2026, 12, 15), ""); }),
            "Parâmetro Banco=\"23a\": não é um número inteiro");
  EXPECT_EQ(SemStatus(b.impressora.Comandos()), std::vector<std::string>{});

  // The text of a reading comes in '>' blocks before the final one.
  const uint8_t s = ProximaSequenciaSwedaSTX(b.D().SEQ());
  b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(s, "15", '>', " ", "LEITURA X\n"),
                       ImpressoraSwedaSTX::Bloco(s, "15", '>', " ", "TOTAL 10,00\n"),
                       ImpressoraSwedaSTX::Bloco(s, "15", '+', "0000", "")});
  rtl::TStringList linhas;
  b.D().LeituraXSerial(linhas);
  ASSERT_EQ(linhas.Count(), 2);
  EXPECT_EQ(linhas[0], "LEITURA X");
  EXPECT_EQ(linhas[1], "TOTAL 10,00");

  // Summer time switched to the opposite of the clock's flag.
  b.impressora.Registrador("I8", "15/12/2026 10:30:45V");
  b.impressora.EsquecerComandos();
  b.D().MudaHorarioVerao();
  EXPECT_EQ(b.impressora.Comandos(), (std::vector<std::string>{"34|I8", "35|N"}));
}

TEST(SwedaSTXLeituras, CutterByProtocolVersion) {
  const struct {
    char versao;
    bool parcial;
    std::string enviado;
  } casos[] = {{'D', true, "62"}, {'E', true, "62|1"}, {'E', false, "62|2"}};
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("I1", VersaoSTX(c.versao));
    b.Ativar();
    b.D().CortaPapel(c.parcial);
    EXPECT_EQ(b.impressora.Comandos(), std::vector<std::string>{c.enviado}) << c.versao;
  }
}

TEST(SwedaSTXReducaoZ, DateKeptWithinFiveMinutesOfThePrinterClock) {
  const TDateTime dia = rtl::EncodeDate(2026, 12, 15);
  const struct {
    TDateTime pedido;
    std::string enviado;
  } casos[] = {
      {0, "16"},
      {dia + rtl::EncodeTime(10, 50, 45, 0), "16|15/12/2026|10:35:45"},
      {dia + rtl::EncodeTime(10, 32, 0, 0), "16|15/12/2026|10:32:00"},
      {dia + rtl::EncodeTime(10, 0, 0, 0), "16|15/12/2026|10:25:45"},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.impressora.Registrador("I8", "15/12/2026 10:30:45 ");
    b.Ativar();
    b.D().ReducaoZ(c.pedido);
    auto enviados = SemStatus(b.impressora.Comandos());
    enviados.erase(std::remove(enviados.begin(), enviados.end(), "34|I8"), enviados.end());
    EXPECT_EQ(enviados, std::vector<std::string>{c.enviado}) << c.enviado;
  }
}

TEST(SwedaSTXReducaoZ, DocumentLeftOpenIsCancelledAndTheReductionAskedOnceMore) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("L8", "  00");
  b.Ativar();
  b.D().AbreCupom();
  b.impressora.EsquecerComandos();
  b.D().ReducaoZ();
  EXPECT_EQ(SemStatus(b.impressora.Comandos()), (std::vector<std::string>{"16", "34|L8", "08", "16"}));

  // A printer that keeps refusing: asked twice, then its answer is reported.
  b.impressora.Recusar("16", "0058");
  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { b.D().ReducaoZ(); }),
            "Erro retornado pela Impressora: SWEDA\r\n\r\nErro (0058) Comando ou operação inválida!");
  const auto enviados = b.impressora.Comandos();
  EXPECT_EQ(std::count(enviados.begin(), enviados.end(), "16"), 2);

  // Another refusal is reported at once.
  b.impressora.Recusar("16", "0059");
  b.impressora.EsquecerComandos();
  EXPECT_NE(ExceptionMessage([&] { b.D().ReducaoZ(); }), "");
  EXPECT_EQ(SemStatus(b.impressora.Comandos()), std::vector<std::string>{"16"});
}

TEST(SwedaSTXCorrecao, AClockFarAheadIsSetAndTheRecoveryRunsAgain) {
  RelogioLocalFixo relogio;  // put back however the test ends
  relogio.agora = rtl::EncodeDateTime(2026, 12, 15, 9, 8, 7, 0);
  const struct {
    std::string recusaX;
    std::vector<std::string> depoisDaLeitura;  // what follows the X reading
  } casos[] = {
      {"0216", {"23|15/12/2026|09:08:07"}},
      {"0029", {}},  // another refusal of the reading is dropped
      {"", {}},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.Ativar();
    b.impressora.Status('Z', 'A', 0, 0);  // a state the driver does not know
    b.impressora.Recusar("15", c.recusaX);
    EXPECT_EQ(ExceptionMessage([&] { b.D().CorrigeEstadoErro(); }), "") << c.recusaX;
    auto enviados = SemStatus(b.impressora.Comandos());
    const auto leitura = std::find(enviados.begin(), enviados.end(), "15");
    ASSERT_NE(leitura, enviados.end()) << c.recusaX;
    const std::vector<std::string> depois(leitura + 1, enviados.end());
    ASSERT_GE(depois.size(), c.depoisDaLeitura.size()) << c.recusaX;
    EXPECT_EQ(std::vector<std::string>(depois.begin(), depois.begin() + static_cast<long>(c.depoisDaLeitura.size())),
              c.depoisDaLeitura)
        << c.recusaX;
    if (c.depoisDaLeitura.empty()) {
      EXPECT_TRUE(depois.empty()) << c.recusaX;
    }
  }
}

// The reading comes in the notice 110 after the command's acknowledgement. A notice of a reading
// that failed and a refusal are the printer's error; a reply without the notice, or a notice too
// short to hold a line, is the reading's error: never an empty line read as "no cheque".
TEST(SwedaSTXCMC7, TheReadingComesInANoticeAfterTheCommand) {
  const std::string modelo = "Erro retornado pela Impressora: SWEDA\r\n\r\n";
  const struct {
    const char* nome;
    char tipo;
    std::string codigo, dados;  // of the block after the acknowledgement
    std::string leitura, erro;
  } casos[] = {
      {"a reading", '!', "0110", "1234567<00100100<0010000000<100000000000:Z", "<00100100<0010000000<100000000000:", ""},
      {"an empty line", '!', "0110", "1234567Z", "", ""},
      {"no character detected", '!', "0112", "", "", modelo + "Erro (0112) Não foi detectado nenhum caracter!"},
      {"the cover opened", '!', "0116", "", "", modelo + "Erro (0116) A tampa foi aberta durante a leitura!"},
      {"a refusal", '-', "0156", "", "", modelo + "Erro (0156) Função MICR não disponível!"},
      {"an acknowledgement", '+', "0000", "", "", RespostaIlegivelEsperada("CMC7", "24+0000")},
      {"a notice cut short", '!', "0110", "123", "", RespostaIlegivelEsperada("CMC7", "24!0110123")},
  };
  for (const auto& c : casos) {
    BancadaSwedaSTX b;
    b.Ativar();
    const uint8_t s = ProximaSequenciaSwedaSTX(b.D().SEQ());
    b.impressora.Blocos({ImpressoraSwedaSTX::Bloco(s, "24", '+', "0000", ""),
                         ImpressoraSwedaSTX::Bloco(s, "24", c.tipo, c.codigo, c.dados)});
    std::string lido;
    EXPECT_EQ(ExceptionMessage([&] { lido = b.D().LeituraCMC7(); }), c.erro) << c.nome;
    EXPECT_EQ(lido, c.leitura) << c.nome;
    EXPECT_EQ(b.impressora.Comandos(), std::vector<std::string>{"24|1|0|1000"}) << c.nome;
    EXPECT_EQ(b.ecf.TimeOut(), 2) << c.nome;  // the longer wait was for the reading only
  }
}

TEST(SwedaSTXOperador, IdentificationGoesThroughTheCommandPath) {
  BancadaSwedaSTX b;
  b.Ativar();
  std::vector<std::string> log;
  b.D().OnGravarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
  b.ecf.IdentificaOperador("MARIA");
  EXPECT_EQ(b.impressora.Comandos(), std::vector<std::string>{"56|MARIA"});
  // The command path logs the operation and the printer's answer.
  EXPECT_NE(std::find(log.begin(), log.end(), "IdentificaOperador(MARIA)"), log.end());
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("    RX <- ", 0) == 0; }));
}

TEST(SwedaSTXTags, FormattingAndBarcodeTags) {
  BancadaSwedaSTX b;
  b.impressora.Registrador("I1", VersaoSTX('E'));
  b.Ativar();
  const struct {
    const char* tag;
    std::string bytes;
  } formatos[] = {{"<e>", "\x16\xAB"}, {"<n>", "\x16\xA7"}, {"<s>", "\x16\xA3"}, {"<c>", "\x16\x41"},
                  {"</e>", "\x16\xAF"}, {"</c>", "\x16\xAF"}, {"<i>", ""}, {"<b>", ""}};
  for (const auto& f : formatos) EXPECT_EQ(b.D().TraduzirTag(f.tag), f.bytes) << f.tag;

  devices::TOrvoECFConfigBarras& cfg = *b.D().ConfigBarras();
  const struct {
    const char* tag;
    std::string conteudo;
    int altura, largura;
    bool mostrar;
    std::string bloco;
  } barras[] = {
      {"<ean8>", "123", 0, 0, false, kSTX + "10|D|0000123|1|16|2|0|A|0" + kETX},
      {"<upca>", "4567", 40, 9, true, kSTX + "10|A|00000004567|1|32|5|2|A|0" + kETX},
      {"<ean13>", " 12345678901234 ", 1, 1, true, kSTX + "10|C|123456789012|1|3|1|2|A|0" + kETX},
      {"<code39>", "ABC", 0, 0, false, kSTX + "10|E|ABC|1|16|2|0|A|0" + kETX},
      {"<inter>", "12", 0, 0, false, kSTX + "10|F|12|1|16|2|0|A|0" + kETX},
      {"<codabar>", "A1B", 0, 0, false, kSTX + "10|G|A1B|1|16|2|0|A|0" + kETX},
      {"<code93>", "X", 0, 0, false, ""},
      {"<code128>", "X", 0, 0, false, ""},
      {"<qrcode>", "texto", 0, 0, false, "texto"},
  };
  for (const auto& c : barras) {
    cfg.Altura = c.altura;
    cfg.LarguraLinha = c.largura;
    cfg.MostrarCodigo = c.mostrar;
    EXPECT_EQ(b.D().TraduzirTagBloco(c.tag, c.conteudo), c.bloco) << c.tag;
  }

  // Above version "E" the printer takes code 93 and code 128.
  BancadaSwedaSTX f;
  f.impressora.Registrador("I1", VersaoSTX('F'));
  f.Ativar();
  f.D().ConfigBarras()->MostrarCodigo = false;
  EXPECT_EQ(f.D().TraduzirTagBloco("<code93>", "X"), kSTX + "10|I|X|1|16|2|0|A|0" + kETX);
  EXPECT_EQ(f.D().TraduzirTagBloco("<code128>", "X"), kSTX + "10|J|X|1|16|2|0|A|0" + kETX);
}

}  // namespace
}  // namespace orvo::ecf
