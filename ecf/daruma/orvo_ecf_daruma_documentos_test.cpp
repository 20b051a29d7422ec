// ecf/daruma/orvo_ecf_daruma_documentos_test.cpp — the Daruma driver's documents against a
// Daruma printer of each family on a pseudo-terminal: the item fields, closing and cancelling a
// coupon, the drawer and paper cut, report pieces, Z reduction and serial readings. The printer
// answers only the commands a test expects, so a command built differently is refused.
#include <gtest/gtest.h>

#include "ecf/daruma/daruma_test_support.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaDaruma;
using orvo::ecf::testing::BytesDaruma;
using orvo::ecf::testing::FamiliaDaruma;
using orvo::testing::ExceptionMessage;

const std::string kFF = "\xFF";

// ---- Items ----

TEST(DarumaCupom, ItemFieldsOfEachFamily) {
  const struct {
    FamiliaDaruma familia;
    const char* modelo;  // register 82 of a printer with a detail memory
    double qtd, preco, desconto;
    const char* tipo;         // "%" or "$"
    const char* descOuAcres;  // "D" or "A"
    std::string comando;
  } casos[] = {
      {FamiliaDaruma::FS345, "", 1.5, 2.25, 0, "%", "D",
       BytesDaruma({0x1B, 0xE1}) + "TA" + "123          000" + "00000" + "000002250" + "0001,5" + "UN" + "ARROZ" + kFF},
      {FamiliaDaruma::FS345, "", 1.234, 2.25, 0, "%", "D",
       BytesDaruma({0x1B, 0xDF}) + "TA" + "123          " + "00000" + "0000002250" + "00001234" + "UN" + "ARROZ" + kFF},
      // A value of 1.00 off an item of 10.00: 10 % as the discount field.
      {FamiliaDaruma::FS345, "", 10, 1.00, 1.00, "$", "D",
       BytesDaruma({0x1B, 0xE1}) + "TA" + "123          000" + "01000" + "000001000" + "000010" + "UN" + "ARROZ" + kFF},
      {FamiliaDaruma::FS345, "", 99999, 1.00, 0, "%", "D",
       BytesDaruma({0x1B, 0xE1}) + "TA" + "123          000" + "00000" + "000001000" + "099999" + "UN" + "ARROZ" + kFF},
      {FamiliaDaruma::FS2000, "", 1, 2.25, 5, "%", "A",
       BytesDaruma({0x1B, 0xCA}) + "TA" + "123               " + "2000000500" + "0000002250" + "00001000" + "UN" + "ARROZ" +
           kFF},
      {FamiliaDaruma::FS2000, "", 1, 2.25, 0.5, "$", "D",
       BytesDaruma({0x1B, 0xCA}) + "TA" + "123               " + "1000000050" + "0000002250" + "00001000" + "UN" + "ARROZ" +
           kFF},
      {FamiliaDaruma::MFD, "010060", 1.5, 2.25, 0, "%", "D",
       BytesDaruma({0x1C, 'F', 0xCF}) + "T01" + "0001500" + "00000225" + "000000000000" + "18" + "123           " + "UN " +
           "T" + "ARROZ" + kFF},
      {FamiliaDaruma::MFD, "010053", 1.5, 2.25, 0, "%", "D",
       BytesDaruma({0x1C, 'F', 0xC9}) + "T01" + "0001500" + "00000225" + "000000000000" + "18" + "123           " + "UN " +
           "ARROZ" + kFF},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(c.familia);
    if (c.familia == FamiliaDaruma::MFD) b.impressora.Registrador(82, c.modelo);
    b.Ativar();
    b.impressora.Resposta(c.comando, c.familia == FamiliaDaruma::FS2000 ? "R00" : " 001 00000000225");
    const std::string aliquota = c.familia == FamiliaDaruma::MFD ? "T01" : "TA";
    b.D().VendeItem("123", "ARROZ   ", aliquota, c.qtd, c.preco, c.desconto, "UN", c.tipo, c.descOuAcres);
    ASSERT_EQ(b.impressora.Comandos().size(), 1u) << c.qtd;
    EXPECT_EQ(b.impressora.Comandos()[0], c.comando) << c.qtd;
    // No payment phase after an item: nothing paid, and nothing asked of the printer for it.
    if (c.familia != FamiliaDaruma::MFD) {
      EXPECT_DOUBLE_EQ(b.D().TotalPago(), 0.0);
    }
  }
}

TEST(DarumaCupom, AQuantityAbove99999IsRefusedBeforeAnyCommand) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.D().VendeItem("1", "X", "TA", 99999.001, 1); }),
            "Quantidade deve ser inferior a 99999.");
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(DarumaCupom, ADiscountOnAnMFDItemFollowsTheItem) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.impressora.Registrador(82, "010053");
  b.Ativar();
  b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xC9}), " 007 00000000225");
  b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xCA}), "");
  b.D().VendeItem("1", "X", "T01", 1, 2.25, 0.25, "UN", "$", "D");
  ASSERT_EQ(b.impressora.Comandos().size(), 2u);
  EXPECT_EQ(b.impressora.Comandos()[1], BytesDaruma({0x1C, 'F', 0xCA}) + "007" + "1" + "00000000025");
  EXPECT_EQ(b.D().NumUltItem(), 7);
}

// ---- Closing and cancelling ----

TEST(DarumaCupom, TheConsumerGoesOnceWithTheMFDCoupon) {
  for (bool identificadoAoAbrir : {true, false}) {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    const std::string bloco = std::string("12345678909") + kFF + "JOSE" + kFF + "RUA A" + kFF;
    b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xC8}), " 000123000045");
    b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xF0}) + bloco, "");
    b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xD2, '0'}) + "OBRIGADO\r\nVOLTE" + kFF, " 000123000000001000");
    if (identificadoAoAbrir) b.D().Consumidor().AtribuiConsumidor("12345678909", "JOSE", "RUA A");
    b.D().AbreCupom();
    EXPECT_EQ(b.D().NumCupom(), "000123");
    EXPECT_EQ(b.D().NumCCF(), "000045");
    if (!identificadoAoAbrir) b.D().Consumidor().AtribuiConsumidor("12345678909", "JOSE", "RUA A");
    b.D().FechaCupom("OBRIGADO\nVOLTE");
    const auto cmds = b.impressora.Comandos();
    EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xF0}) + bloco), identificadoAoAbrir ? 0 : 1);
    EXPECT_EQ(cmds.back(), BytesDaruma({0x1C, 'F', 0xD2, '0'}) + "OBRIGADO\r\nVOLTE" + kFF);
    EXPECT_EQ(b.D().RespostasComando().Values("TotalLiquido"), "000000001000");
  }
}

TEST(DarumaCupom, CancellingOnMFDWithNothingOpenRaisesBeforeAnyCancelCommand) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(46, "0");
  EXPECT_EQ(ExceptionMessage([&] { b.D().CancelaCupom(); }), "Não existe documento para cancelar.");
  ASSERT_EQ(b.impressora.ComandosSemStatus().size(), 1u);
  EXPECT_EQ(b.impressora.ComandosSemStatus()[0], BytesDaruma({0x1C, 'R', 0xC8, '0', '4', '6'}));
}

TEST(DarumaCupom, CancellingOnMFDReversesTheLinkedReceiptsThenTheCoupon) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(46, "1");
  b.impressora.Registrador(50, "000100");
  b.impressora.Registrador(26, "000102");
  b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xD6}), "");
  b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xDA}), "");
  b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xD3}), " 000100000040000000001000");
  b.D().CancelaCupom();
  const std::string d6 = BytesDaruma({0x1C, 'F', 0xD6});
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xDA}) + "000102" + kFF + kFF + kFF), 1);
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xDA}) + "000101" + kFF + kFF + kFF), 1);
  EXPECT_EQ(b.impressora.Quantos(d6), 4);
  EXPECT_EQ(b.D().RespostasComando().Values("ValorCancelado"), "000000001000");
  // The report closing at the end asks what is open (nothing: register 56 is 0).
  EXPECT_EQ(b.impressora.ComandosSemStatus().back(), BytesDaruma({0x1C, 'R', 0xC8, '0', '5', '6'}));
}

// ---- Drawer and paper ----

TEST(DarumaCupom, TheDrawerOpensEvenWhenThePrinterAnswersAnError) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  std::vector<std::string> log;
  b.D().OnGravarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
  b.impressora.Resposta(BytesDaruma({0x1B, 0xE6}), "151226103045");
  b.impressora.FalhaNoComando(BytesDaruma({0x1B, 'p'}), {12, 0, 0}, 1);
  EXPECT_NO_THROW(b.D().AbreGaveta());
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1B, 'p', '0', '0', '0'})), 1);
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1B, 0xE6})), 1);
  bool logado = false;
  for (const std::string& l : log) logado = logado || l.find("Não existe documento a cancelar") != std::string::npos;
  EXPECT_TRUE(logado);
  EXPECT_TRUE(b.D().Retentar);
}

TEST(DarumaCupom, ThePaperIsCutOrFedByModel) {
  const struct {
    const char* modelo;
    const char* guilhotina;
    bool parcial;
    std::string corte;  // "" : line feeds instead
  } casos[] = {
      {"010059", "1", false, ""},  // FS-700L: feeds
      {"010053", "0", false, ""},  // no cutter
      {"010053", "1", false, BytesDaruma({0x1C, 'N', 0xCA})},
      {"010060", "1", false, BytesDaruma({0x1C, 'N', 0xCA, 0x01})},
      {"010060", "1", true, BytesDaruma({0x1C, 'N', 0xCA, 0x00})},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.impressora.Registrador(82, c.modelo);
    b.Ativar();
    b.impressora.Registrador(113, c.guilhotina);
    b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'N', 0xCA}), "");
    b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xE7}), "");
    b.D().CortaPapel(c.parcial);
    const std::string ultimo = b.impressora.Comandos().back();
    if (c.corte.empty())
      EXPECT_EQ(ultimo, BytesDaruma({0x1C, 'F', 0xE7}) + "\n\n\n" + kFF) << c.modelo;
    else
      EXPECT_EQ(ultimo, c.corte) << c.modelo;
  }
}

// ---- Reports and readings ----

TEST(DarumaCupom, AChequeIsFilledThenPrintedWhenTheHandlerLetsItGoOn) {
  const std::string esc = BytesDaruma({0x1B});
  const std::string ff = BytesDaruma({0xFF});
  const std::vector<std::string> campos = {
      BytesDaruma({0x1B, 0xBE}) + "20", esc + "b" + "001", esc + "c" + "SAO PAULO" + ff, esc + "d" + "05032026",
      esc + "f" + "FULANO DE TAL" + ff};
  const struct {
    bool posiciona, autentica;
    std::string observacao;
    std::vector<std::string> finais;
    std::vector<devices::TOrvoECFCHQEstado> estados;
  } casos[] = {
      {true, true, " PAGO ", {esc + "v" + "000000012345", esc + "t" + "PAGO" + ff},
       {devices::chqIdle, devices::chqPosicione, devices::chqImprimindo, devices::chqRetire, devices::chqAutenticacao}},
      {true, false, "PAGO", {esc + "v" + "000000012345", esc + "mE"},
       {devices::chqIdle, devices::chqPosicione, devices::chqImprimindo, devices::chqRetire, devices::chqAutenticacao}},
      {true, true, "", {esc + "v" + "000000012345"},
       {devices::chqIdle, devices::chqPosicione, devices::chqImprimindo, devices::chqRetire}},
      {false, true, "PAGO", {esc + "mE"}, {devices::chqIdle, devices::chqPosicione}},
  };
  for (const auto& c : casos) {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    for (const std::string& prefixo : {esc + "b", esc + "c", esc + "d", esc + "f", esc + "v", esc + "t", esc + "mE",
                                       BytesDaruma({0x1B, 0xBE})})
      b.impressora.RespostaPrefixo(prefixo, "");
    std::vector<devices::TOrvoECFCHQEstado> estados;
    b.D().OnChequeEstado = [&](devices::TOrvoECFCHQEstado e, bool& continuar) {
      estados.push_back(e);
      if (e == devices::chqPosicione) continuar = c.posiciona;
      if (e == devices::chqAutenticacao) continuar = c.autentica;
    };
    b.D().ImprimeCheque(" 1", -123.45, "  FULANO DE TAL ", "SAO PAULO", rtl::EncodeDate(2026, 3, 5), c.observacao);
    std::vector<std::string> esperados = campos;
    esperados.insert(esperados.end(), c.finais.begin(), c.finais.end());
    EXPECT_EQ(b.impressora.ComandosSemStatus(), esperados) << c.observacao;
    EXPECT_EQ(estados, c.estados);
  }
}

TEST(DarumaRelatorios, ReportTextGoesInPiecesCutAtTheLastLineBreak) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(56, "4");
  b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xE7}), "");
  std::string texto;
  for (int i = 0; i < 17; ++i) texto += std::string(39, 'A' + i) + "\n";
  texto += std::string(20, 'Z');
  ASSERT_EQ(texto.size(), 700u);
  b.D().LinhaRelatorioGerencial(texto);
  std::vector<std::string> pedacos;
  for (const std::string& c : b.impressora.Comandos())
    if (c.rfind(BytesDaruma({0x1C, 'F', 0xE7}), 0) == 0) pedacos.push_back(c.substr(3, c.size() - 4));
  ASSERT_EQ(pedacos.size(), 2u);
  EXPECT_EQ(pedacos[0], texto.substr(0, 600));
  EXPECT_EQ(pedacos[1].substr(0, 100), texto.substr(600));
}

TEST(DarumaRelatorios, DetailMemoryFiltersNameTheDocumentKinds) {
  using devices::docCCD;
  using devices::docCF;
  using devices::docLMF;
  using devices::docLX;
  using devices::docRG;
  using devices::docTodos;
  const struct {
    TOrvoECFTipoDocumentoSet documentos;
    const char* filtro;
  } casos[] = {
      {TOrvoECFTipoDocumentoSet{docLX, docCCD, docLMF}, "0100001000000000011111111111111"},
      {TOrvoECFTipoDocumentoSet{docTodos}, "1111111111111111111111111111111"},
      {TOrvoECFTipoDocumentoSet{}, "1111111111111111111111111111111"},
      {TOrvoECFTipoDocumentoSet{docCF, docRG}, "0010000000000000101111111111111"},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFDaruma::MontaFiltroDocumentos(c.documentos), c.filtro);
}

TEST(DarumaRelatorios, SerialReadingsOfEachFamily) {
  {
    BancadaDaruma b(FamiliaDaruma::FS345);
    b.Ativar();
    rtl::TStringList linhas;
    linhas.Add("velha");
    b.D().LeituraXSerial(linhas);
    EXPECT_EQ(linhas.Count(), 0);
    EXPECT_TRUE(b.impressora.Comandos().empty());
  }
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xEB, '1'}),
                        "\r\nLEITURA X\r\n" + BytesDaruma({0x1B, 'W', '1'}) + "TOTAL 10,00" + BytesDaruma({0x1B, 'W', '0'}) + "\r\n" + kFF);
  rtl::TStringList linhas;
  b.D().LeituraXSerial(linhas);
  ASSERT_GE(linhas.Count(), 3);
  EXPECT_EQ(linhas[1], "LEITURA X");
  EXPECT_EQ(linhas[2], "TOTAL 10,00");
}

TEST(DarumaRelatorios, TheZReductionCancelsAnOpenCouponOnceThenGivesUp) {
  const struct {
    int falhas;
    bool erro;
  } casos[] = {{1, false}, {2, true}};
  for (const auto& c : casos) {
    BancadaDaruma b(FamiliaDaruma::MFD);
    b.Ativar();
    b.impressora.Registrador(46, "1");
    b.impressora.Registrador(50, "000100");
    b.impressora.Registrador(26, "000100");
    b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xD3}), " 000100000040000000001000");
    b.impressora.RespostaPrefixo(BytesDaruma({0x1C, 'F', 0xEA}), "");
    b.impressora.FalhaNoComando(BytesDaruma({0x1C, 'F', 0xEA}), {10, 78, 0}, c.falhas);
    const std::string erro =
        ExceptionMessage([&] { b.D().ReducaoZ(rtl::EncodeDateTime(2026, 12, 15, 23, 0, 0, 0)); });
    EXPECT_EQ(erro.find("078") != std::string::npos, c.erro) << erro;
    EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xEA}) + "151226230000"), 2) << c.falhas;
    EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xD3})), 1) << c.falhas;
  }
}

}  // namespace
}  // namespace orvo::ecf

namespace orvo::ecf {
namespace {

TEST(DarumaRelatorios, AnFS345LinkedReceiptNeedsATypeNamedLikeThePayment) {
  BancadaDaruma b(FamiliaDaruma::FS345);
  b.Ativar();
  std::string r = "x" + std::string(1000, ' ');
  auto entrada = [&](size_t posicao, const std::string& texto) { r.replace(posicao - 2, texto.size(), texto); };
  entrada(710, "VVISA");
  entrada(710 + 18, "VMASTER");
  entrada(374, "VISA");
  b.impressora.Resposta(BytesDaruma({0x1B, 0xEE}), r);
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("123", "B", "", 10); }),
            "Não existe nenhum Comprovante NÃO Fiscal Vinculado com a Descrição: MASTER");
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("123", "Z", "", 10); }),
            "Forma de Pagamento: Z não foi cadastrada.");
  EXPECT_EQ(ExceptionMessage([&] { b.D().AbreCupomVinculado("123", "A", "C", 10); }),
            "Comprovante NÃO Fiscal Vinculado: C não cadastrado.");
  EXPECT_EQ(b.impressora.ComandosSemStatus().size(), 1u);  // the table, read once
  const std::string abre = BytesDaruma({0x1B, 0xDB}) + "AA" + "000123" + "000000001000";
  b.impressora.Resposta(abre, "");
  b.D().AbreCupomVinculado("123", "A", "", 10);
  EXPECT_EQ(b.impressora.Quantos(abre), 1);
}

TEST(DarumaCupom, ACompleteNonFiscalReceiptIsCancelledWhenItsItemIsRefused) {
  BancadaDaruma b(FamiliaDaruma::MFD);
  b.Ativar();
  b.impressora.Registrador(126, "DINHEIRO       " + std::string(285, ' '));
  b.impressora.Registrador(127, "RECEBIMENTO    " + std::string(285, ' '));
  b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xDB}) + kFF + kFF + kFF, "");
  b.impressora.FalhaNoComando(BytesDaruma({0x1C, 'F', 0xDC}), {30, 130, 0}, 1);
  b.impressora.Resposta(BytesDaruma({0x1C, 'F', 0xE5}), "");
  const std::string erro = ExceptionMessage([&] { b.D().NaoFiscalCompleto("01", 5, "01"); });
  EXPECT_NE(erro.find("Comprovante NÃO Fiscal inválido ou não programado"), std::string::npos) << erro;
  EXPECT_EQ(b.impressora.ComandosSemStatus().back(), BytesDaruma({0x1C, 'F', 0xE5}));
  EXPECT_EQ(b.impressora.Quantos(BytesDaruma({0x1C, 'F', 0xDC}) + "01" + "00000000500" + std::string(12, '0')), 1);
}

}  // namespace
}  // namespace orvo::ecf
