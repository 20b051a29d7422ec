// ecf/fiscnet/orvo_ecf_fiscnet_leituras_test.cpp — the FiscNET readings against the stand-in
// printer: the reduction Z retried without its time, the readings' own time-outs, document
// kinds of the detail tape, texts read back and cleaned, and the cheque the driver does not print.
#include <gtest/gtest.h>

#include "ecf/fiscnet/fiscnet_test_support.h"
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::BancadaFiscNET;
using orvo::ecf::testing::ComandoFiscNET;
using orvo::ecf::testing::Param;
using devices::TOrvoECFTipoDocumentoSet;

TEST(FiscNETLeituras, ReductionZWithoutItsTimeWhenRefused) {
  const TDateTime agora = rtl::EncodeDate(2026, 12, 15) + rtl::EncodeTime(23, 55, 10, 0);
  const struct {
    TDateTime hora;
    bool falha8092;
    std::vector<std::string> horas;
    bool lanca;
  } casos[] = {
      {agora, false, {"23:55:10"}, false},
      {agora, true, {"23:55:10", "-"}, false},
      {0, true, {"-"}, true},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    if (c.falha8092) b.impressora.Falha("EmiteReducaoZ", 8092, "ErroCMDHoraInvalida");
    if (c.lanca)
      EXPECT_THROW(b.D().ReducaoZ(c.hora), EOrvoECFSemResposta);
    else
      EXPECT_NO_THROW(b.D().ReducaoZ(c.hora));
    std::vector<std::string> horas;
    for (const auto& cmd : b.impressora.Comandos()) horas.push_back(Param(cmd, "Hora"));
    EXPECT_EQ(horas, c.horas);
  }
}

TEST(FiscNETLeituras, EachReadingHasItsOwnTimeOut) {
  const TDateTime dia = rtl::EncodeDate(2026, 12, 1);
  const struct {
    const char* nome;
    std::function<void(TOrvoECFFiscNET&, rtl::TStringList&)> leitura;
    int timeOut;
  } casos[] = {
      {"X", [](auto& d, auto&) { d.LeituraX(); }, 30},
      {"X serial", [](auto& d, auto& l) { d.LeituraXSerial(l); }, 10},
      {"Z", [](auto& d, auto&) { d.ReducaoZ(0); }, 900},
      {"MF reducoes", [](auto& d, auto&) { d.LeituraMemoriaFiscal(10, 25); }, 45},
      {"MF datas", [&](auto& d, auto&) { d.LeituraMemoriaFiscal(dia, dia + 40.5); }, 70},
      {"MF serial", [](auto& d, auto& l) { d.LeituraMemoriaFiscalSerial(10, 25, l); }, 45},
      {"MFD datas", [&](auto& d, auto& l) { d.LeituraMFDSerial(dia + 20, dia, l, {}); }, 25},
      {"MFD COO", [](auto& d, auto& l) { d.LeituraMFDSerial(100, 160, l, {}); }, 65},
  };
  for (const auto& c : casos) {
    BancadaFiscNET b;
    b.Ativar();
    int durante = 0;
    b.impressora.Observador([&](const ComandoFiscNET& cmd) {
      if (cmd.nome.rfind("Emite", 0) == 0) durante = b.ecf.TimeOut();
    });
    rtl::TStringList linhas;
    c.leitura(b.D(), linhas);
    EXPECT_EQ(durante, c.timeOut) << c.nome;
    EXPECT_EQ(b.ecf.TimeOut(), 2) << c.nome;
  }
}

TEST(FiscNETLeituras, ParametersOfTheMemoryReadings) {
  BancadaFiscNET b;
  b.Ativar();
  b.D().Operador = "ANA";
  rtl::TStringList linhas;
  b.D().LeituraMemoriaFiscal(rtl::EncodeDate(2026, 1, 2), rtl::EncodeDate(2026, 2, 3), true);
  b.D().LeituraMemoriaFiscalSerial(3, 7, linhas);
  const auto c = b.impressora.Comandos();
  ASSERT_GE(c.size(), 2u);
  auto corpo = [](const std::string& q) { return q.substr(q.find(';') + 1, q.rfind(';') - q.find(';') - 1); };
  EXPECT_EQ(corpo(c[0].quadro),
            "EmiteLeituraMF;DataFinal=#03/02/2026# DataInicial=#02/01/2026# Destino=\"I\" LeituraSimplificada=t "
            "Operador=\"ANA\"");
  EXPECT_EQ(corpo(c[1].quadro),
            "EmiteLeituraMF;Destino=\"S\" LeituraSimplificada=f Operador=\"ANA\" ReducaoFinal=7 ReducaoInicial=3");
}

TEST(FiscNETLeituras, DocumentKindsOfTheDetailTape) {
  using devices::docCCD;
  using devices::docCF;
  const struct {
    TOrvoECFTipoDocumentoSet documentos;
    std::string codigos;
  } casos[] = {
      {TOrvoECFTipoDocumentoSet{docCF, devices::docLX, docCCD}, "1,3,12,13,14"},
      {TOrvoECFTipoDocumentoSet{devices::docTodos, docCF}, ""},
      {TOrvoECFTipoDocumentoSet{devices::docSangria, devices::docSuprimento}, "5,6"},
      {TOrvoECFTipoDocumentoSet{devices::docCNF, devices::docSangria}, "4,5,6"},
      {TOrvoECFTipoDocumentoSet{devices::docCFBP, devices::docNenhum}, ""},
      {TOrvoECFTipoDocumentoSet{devices::docRZ, devices::docCFCancelamento, devices::docEstornoCCD}, "2,7,8,17"},
  };
  for (const auto& c : casos) EXPECT_EQ(TOrvoECFFiscNET::CodigosDocumentos(c.documentos), c.codigos) << c.codigos;

  BancadaFiscNET b;
  b.Ativar();
  rtl::TStringList linhas;
  b.D().LeituraMFDSerial(100, 160, linhas, TOrvoECFTipoDocumentoSet{devices::docTodos});
  b.D().LeituraMFDSerial(100, 160, linhas, TOrvoECFTipoDocumentoSet{docCF});
  std::vector<std::string> tipos;
  for (const auto& cmd : b.impressora.Comandos())
    if (cmd.nome == "EmiteLeituraFitaDetalhe") tipos.push_back(Param(cmd, "TipoDocumento"));
  EXPECT_EQ(tipos, (std::vector<std::string>{"-", "3"}));
}

TEST(FiscNETLeituras, TextReadBackIsCleanedAndCutAtItsOwnWidth) {
  BancadaFiscNET b;
  b.Ativar();  // model X5: 48 columns
  const std::string traco(48, '-');
  b.impressora.Impressao({"\x1B" "E1" "LEITURA X\n\x1B" "E" + traco + "\n",
                          std::string(60, 'A') + "\n\x1B" "F" "FIM\x0C\n"});
  rtl::TStringList linhas;
  linhas.Add("antiga");
  b.D().LeituraXSerial(linhas);
  std::vector<std::string> lidas;
  for (int i = 0; i < linhas.Count(); ++i) lidas.push_back(linhas[i]);
  EXPECT_EQ(lidas, (std::vector<std::string>{"LEITURA X", traco, std::string(48, 'A'), std::string(12, 'A'), "FIM"}));
  const auto nomes = b.impressora.Nomes();
  EXPECT_EQ(nomes, (std::vector<std::string>{"EmiteLeituraX", "LeImpressao", "LeImpressao", "LeImpressao"}));

  // Without a separator line the width is the printer's columns.
  const struct {
    int colunas;
    std::string texto;
    size_t primeira;
  } casos[] = {{40, std::string(45, 'B'), 40}, {48, std::string(45, 'B'), 45},
               {48, std::string(40, '-') + "\n" + std::string(45, 'B'), 40}};
  for (const auto& c : casos) {
    b.D().Colunas = c.colunas;
    rtl::TStringList l;
    l.SetText(b.D().LimparTextoLido(c.texto));
    ASSERT_GT(l.Count(), 0);
    EXPECT_EQ(l[c.texto[0] == '-' ? 1 : 0].size(), c.primeira) << c.colunas;
  }
}

// A printer that keeps giving text back never ends its reading: the read-back stops with an
// error past the longest reading a printer keeps, and the lines asked for stay as they were.
TEST(FiscNETLeituras, AReadBackThatNeverEndsStopsWithAnError) {
  BancadaFiscNET b;
  b.Ativar();
  b.impressora.ImpressaoSemFim(std::string(512 * 1024, 'A'));
  rtl::TStringList linhas;
  linhas.Add("antiga");
  EXPECT_EQ(ExceptionMessage([&] { b.D().LeituraXSerial(linhas); }),
            "A leitura da impressora não terminou: mais de 4194304 bytes de texto recebidos");
  EXPECT_EQ(linhas.Count(), 1);
  size_t lidos = 0;
  for (const auto& nome : b.impressora.Nomes()) lidos += nome == "LeImpressao" ? 1 : 0;
  EXPECT_EQ(lidos, 9u);
}

TEST(FiscNETDispositivo, ChequesAreNotPrintedAndSummerTimeToggles) {
  BancadaFiscNET b;
  b.Ativar();
  EXPECT_THROW(b.D().ImprimeCheque("001", 10, "JOSE", "SAO PAULO", rtl::EncodeDate(2026, 12, 15)), EOrvoECFCMDInvalido);
  EXPECT_TRUE(b.impressora.Comandos().empty());
  b.impressora.Indicador("HorarioVerao", "1");
  b.D().MudaHorarioVerao();
  const auto c = b.impressora.Comandos();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(Param(c[1], "EntradaHV"), "0");
  b.D().CancelaImpressaoCheque();
  EXPECT_EQ(b.impressora.Nomes().back(), "ChancelaCheque");
}

}  // namespace
}  // namespace orvo::ecf
