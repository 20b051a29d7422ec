// ecf/sweda/orvo_ecf_sweda_test.cpp — the Sweda driver against a Sweda printer played on the pty
// kit: the ESC "." frames and reply classes with their texts and the DTR pulses, the
// generations found by identification, the minimum print wait on the injected clock, the tables,
// the coupon's commands and the readings.
#include "ecf/sweda/orvo_ecf_sweda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <deque>
#include <map>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/sweda/sweda_test_support.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/format_settings.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::RespostaIlegivelEsperada;
using orvo::ecf::testing::SwedaModelo;
using orvo::ecf::testing::SwedaNoPty;
using orvo::testing::ExceptionMessage;

TEST(SwedaLink, TheFrameIsEscDotTheCommandAndABrace) {
  EXPECT_EQ(QuadroEscPonto("23"), std::string("\x1B\x2E\x32\x33\x7D"));
  EXPECT_EQ(QuadroEscPonto("5604"), std::string("\x1B\x2E\x35\x36\x30\x34\x7D"));
}

TEST(SwedaLink, RepliesAreClassifiedWithThePrinterTextsAndDTRDropsAroundEachCommand) {
  const std::string modelo = "Erro retornado pela Impressora: Sweda 7000-IEE / 9000-II (C)\r\n\r\n";
  const std::string verifique = std::string(kVerifiqueEscPonto);
  struct Caso {
    const char* resposta;
    std::string erro;  // "" when the command succeeds
  } casos[] = {
      {".-P002}", modelo + "Comando não foi enviado a Impressora." + verifique},
      {".-P006}", modelo + "Não foi recebida a resposta da Impressora." + verifique},
      {".-P005}", modelo + verifique},
      {".-P106000000}", modelo + "Impressora fora de linha\r\n" + verifique},
      {".-P020000000}", modelo + "Time-out de Transmissao\r\n" + verifique},
      {".-P006000000}", modelo + "Impressora não está pronta para aceitar novo comando\r\n" + verifique},
      {".-0001ERRO NO COMANDO}", modelo + "ERRO NO COMANDO"},
      {"\r\n .+0042}\r\n", ""},
      {".-P005xx0042}", "FIM DE PAPEL"},
      {".-P005xx0099}", ""},
  };
  SwedaNoPty p;
  p.ecf.Ativar();
  int avisos = 0;
  p.ecf.SetOnMsgPoucoPapel([&] { ++avisos; });
  for (const Caso& c : casos) {
    p.NoModelo([&](SwedaModelo& m) { m.fila["99"].push_back(c.resposta); });
    p.EsquecerLinhas();
    EXPECT_EQ(ExceptionMessage([&] { p.Driver().EnviaComando("99"); }), c.erro) << c.resposta;
    EXPECT_EQ(p.Linhas(), (std::vector<std::string>{"DTR-", "DTR+"})) << c.resposta;
  }
  // The positive reply set the sequence "0042"; the same sequence with paper low is the end of the
  // paper, another one only the notice.
  EXPECT_EQ(p.Driver().OldSeq(), "0042");
  EXPECT_EQ(avisos, 1);
}

TEST(SwedaLink, WithRTSCTSTheRTSLineDropsAroundTheCommand) {
  SwedaNoPty p;
  p.ecf.Device().SetHandShake(devices::hsRTS_CTS);
  p.ecf.Ativar();
  p.EsquecerLinhas();
  p.Driver().EnviaComando("99");
  EXPECT_EQ(p.Linhas(), (std::vector<std::string>{"RTS-", "RTS+"}));
}

TEST(SwedaLink, ModelLetterBIgnoresTheSecondStatusCharacter) {
  SwedaNoPty p('B', "1.1");
  p.ecf.Ativar();
  p.NoModelo([](SwedaModelo& m) { m.fila["99"].push_back(".-P020000000}"); });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().EnviaComando("99"); }), "");
}

TEST(SwedaLink, EndOfReplyNeedsThreeBytesAndABraceAmongTheLastTwoOrBraceCRLF) {
  SwedaNoPty p;
  TDateTime limite = 0;
  struct Caso {
    std::string parcial;
    bool completa;
  } casos[] = {{".}", false}, {".+}", true}, {".+0}\r", true}, {".+0}\r\n", true}, {".+0}\r\nx", false}, {".+00", false}};
  for (auto c : casos) EXPECT_EQ(p.Driver().VerificaFimLeitura(c.parcial, limite), c.completa) << c.parcial;
}

TEST(SwedaIdentification, TheGenerationFollowsTheModelLetterAndVersion) {
  struct Caso {
    char letra;
    const char* versao;
    TOrvoECFSwedaVersao geracao;
    const char* modeloStr;
    bool arredonda;
  } casos[] = {
      {'A', "1.0", swdB, "Sweda 7000-III (B)", true},
      {'A', "1.A", swdB, "Sweda 7000-III (B)", true},
      {'A', "0.9", swdA, "Sweda 7000-III (A)", true},
      {'B', "1.1", swdB, "Sweda 7000-I / 9000-I (B)", false},
      {'E', "1.2", swdC, "Sweda 7000-IEE / 9000-II (C)", false},
      {'F', "1.0", swdD, "Sweda 9000-IIIE (D)", false},
      {'K', "1.0", swdST, "Sweda ??? (ST)", false},
  };
  for (const Caso& c : casos) {
    SwedaNoPty p(c.letra, c.versao);
    p.ecf.Ativar();
    EXPECT_EQ(p.Driver().VersaoSweda(), c.geracao) << c.letra << c.versao;
    EXPECT_EQ(p.ecf.ModeloStr(), c.modeloStr) << c.letra << c.versao;
    EXPECT_EQ(p.Driver().Arredonda(), c.arredonda) << c.letra << c.versao;
    EXPECT_EQ(p.Driver().MFD, c.geracao == swdST) << c.letra << c.versao;
  }
}

TEST(SwedaIdentification, AVersionThatIsNoNumberLeavesThePrinterInactive) {
  SwedaNoPty p('A', "X.Y");
  try {
    p.ecf.Ativar();
    FAIL() << "activated";
  } catch (const EOrvoECFNaoInicializado& e) {
    EXPECT_STREQ(e.what(), "Erro inicializando a impressora Sweda 7000-III");
  }
  EXPECT_FALSE(p.ecf.Ativo());
}

TEST(SwedaIdentification, APortThatIsNotSerialIsRefusedBeforeOpening) {
  SwedaNoPty p;
  p.ecf.SetPorta((p.pasta.path() / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.Ativar(); }),
            "A impressora: Sweda requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(p.ecf.Ativo());
  EXPECT_FALSE(std::filesystem::exists(p.pasta.path() / "impressora.txt"));
}

TEST(SwedaRegisters, CROAndPrinterNumberAreReadOncePerActivation) {
  SwedaNoPty p;
  p.ecf.Ativar();
  EXPECT_EQ(p.ecf.NumCRO(), "0003");
  EXPECT_EQ(p.ecf.NumECF(), "0001");
  p.impressora.Esquecer();
  EXPECT_EQ(p.ecf.NumCRO(), "0003");
  EXPECT_EQ(p.ecf.NumECF(), "0001");
  EXPECT_TRUE(p.Comandos().empty());
  EXPECT_EQ(p.ecf.NumCupom(), "000120");
}

// The end-of-print question waits a fifth of the time-out on a printer without MFD; the
// clock is the test's, moved by the driver's own pauses.
// A "28" reply of a printer from generation B: status letter and document name at 10, the
// subtotal, the amount still to pay and the non-fiscal total around the "!" at 50, the flags.
std::string Resposta28(char status, const std::string& documento, const std::string& subtotal,
                       const std::string& falta, const std::string& naoFiscal, char f1, char f2,
                       const std::string& relogio = "!151226103000N") {
  std::string r = ".+0007";
  orvo::ecf::testing::Posicionar(r, 10, std::string(1, status) + documento + std::string(8 - documento.size(), ' '));
  orvo::ecf::testing::Posicionar(r, 26, subtotal);
  orvo::ecf::testing::Posicionar(r, 50, relogio);
  orvo::ecf::testing::Posicionar(r, 102, falta);
  orvo::ecf::testing::Posicionar(r, 114, naoFiscal);
  orvo::ecf::testing::Posicionar(r, 126, std::string(1, f1) + std::string(1, f2));
  return r + "}";
}

TEST(SwedaState, TheStateComesFromTheDocumentRecord) {
  const std::string zero = "000000000000", mil = "000000001000", quatrocentos = "000000000400";
  struct Caso {
    std::string resposta;
    TOrvoECFEstado estado;
  } casos[] = {
      {Resposta28('E', "VENDAS", zero, zero, zero, ' ', 'S'), devices::estBloqueada},
      {Resposta28('C', "", zero, zero, zero, ' ', 'F'), devices::estRequerZ},
      {Resposta28('C', "", zero, zero, zero, 'F', ' '), devices::estRequerX},
      {Resposta28('C', "VENDAS", mil, zero, zero, ' ', ' '), devices::estLivre},
      {Resposta28('V', "N.FISCAL", zero, zero, "000000000500", ' ', ' '), devices::estNaoFiscal},
      {Resposta28('V', "N.FISCAL", zero, zero, zero, ' ', ' '), devices::estRelatorio},
      {Resposta28('V', "LEIT. X", zero, zero, zero, ' ', ' '), devices::estRelatorio},
      {Resposta28('P', "VENDAS", mil, quatrocentos, zero, ' ', ' '), devices::estPagamento},
      {Resposta28('V', "VENDAS", zero, zero, zero, ' ', ' '), devices::estVenda},
      {Resposta28('V', "OUTRO", zero, zero, zero, ' ', ' '), devices::estDesconhecido},
  };
  SwedaNoPty p;
  p.ecf.Ativar();
  for (const Caso& c : casos) {
    p.NoModelo([&](SwedaModelo& m) { m.fila["28"].push_back(c.resposta); });
    EXPECT_EQ(p.ecf.Estado(), c.estado) << c.resposta;
  }
  // Paid so far: the subtotal less what is still to pay, while paying.
  p.NoModelo([&](SwedaModelo& m) { m.fila["28"].push_back(Resposta28('P', "VENDAS", mil, quatrocentos, zero, ' ', ' ')); });
  EXPECT_DOUBLE_EQ(p.ecf.TotalPago(), 6.0);
  p.ecf.Desativar();
  EXPECT_EQ(p.ecf.Estado(), devices::estNaoInicializada);
}

// A whole number of the printer's answer that does not read is the named error, never 0: a
// counter, an amount of the document record, a total, a rate.
TEST(SwedaRespostaIlegivel, AGarbledWholeNumberIsTheNamedError) {
  const std::string zero = "000000000000";
  const auto registro = [](const std::string& classe, size_t pos, const std::string& valor) {
    std::string r = classe;
    orvo::ecf::testing::Posicionar(r, pos, valor);
    return r + "}";
  };
  const struct {
    const char* nome;
    const char* cmd;
    std::string resposta;
    std::function<void(TOrvoECF&, TOrvoECFSweda&)> ler;
    std::string erro;
  } casos[] = {
      {"CRO", "27G", registro(".+C000G", 16, "0O03"), [](TOrvoECF& e, TOrvoECFSweda&) { e.NumCRO(); },
       "CRO com conteúdo inválido: \"0O03\""},
      {"ECF number", "27F", ".+C0-1F}", [](TOrvoECF& e, TOrvoECFSweda&) { e.NumECF(); },
       "NumECF com conteúdo inválido: \"0-1\""},
      {"COO", "271", registro(".+C0001", 14, "12 0"), [](TOrvoECF& e, TOrvoECFSweda&) { e.NumCupom(); },
       "COO com conteúdo inválido: \"12 0\""},
      {"grand total", "271", registro(".+C0001", 20, "000000000012,3456"),
       [](TOrvoECF& e, TOrvoECFSweda&) { e.GrandeTotal(); }, "GrandeTotal com conteúdo inválido: \"000000000012,3456\""},
      {"subtotal", "28", Resposta28('V', "VENDAS", "00000000100x", zero, zero, ' ', ' '),
       [](TOrvoECF& e, TOrvoECFSweda&) { e.Subtotal(); }, "Subtotal com conteúdo inválido: \"00000000100x\""},
      {"still to pay", "28", Resposta28('P', "VENDAS", zero, "0000000004.0", zero, ' ', ' '),
       [](TOrvoECF& e, TOrvoECFSweda&) { e.Estado(); }, "Saldo com conteúdo inválido: \"0000000004.0\""},
      // Parts that read but make no day of the calendar.
      {"day in month 13", "271", registro(".+C0001", 8, "151326"),
       [](TOrvoECF& e, TOrvoECFSweda&) { e.DataMovimento(); }, "DataMovimento com conteúdo inválido: \"151326\""},
      {"clock missing", "28", ".+0007}", [](TOrvoECF& e, TOrvoECFSweda&) { e.DataHora(); },
       "DataHora com conteúdo inválido: \".+0007}\""},
      {"movement day in a reply of another register", "271", ".+T0001}",
       [](TOrvoECF& e, TOrvoECFSweda&) { e.DataMovimento(); }, "DataMovimento com conteúdo inválido: \".+T0001}\""},
      {"basic software on 31 February", "29H", registro(".+H", 67, "3102261030"),
       [](TOrvoECF&, TOrvoECFSweda& d) { d.DataHoraSB(); }, "DataHoraSB com conteúdo inválido: \"310226\""},
      // Parts that read but make no time of the day: never the date alone.
      {"clock at 25:30", "28", Resposta28('C', "VENDAS", zero, zero, zero, ' ', ' ', "!151226253000N"),
       [](TOrvoECF& e, TOrvoECFSweda&) { e.DataHora(); }, "DataHora com conteúdo inválido: \"2530\""},
      {"basic software at minute 61", "29H", registro(".+H", 67, "1512261061"),
       [](TOrvoECF&, TOrvoECFSweda& d) { d.DataHoraSB(); }, "DataHoraSB com conteúdo inválido: \"1061\""},
      {"last item", "28", ".+0007#12}", [](TOrvoECF&, TOrvoECFSweda& d) { d.NumUltItem(); },
       "NumUltItem com conteúdo inválido: \"#12\""},
      {"rate", "293", registro(".+T0003", 49, "T0118x0S020500"), [](TOrvoECF&, TOrvoECFSweda& d) { d.CarregaAliquotas(); },
       "AliquotaT01 com conteúdo inválido: \"18x0\""},
  };
  for (const auto& c : casos) {
    SwedaNoPty p;
    p.ecf.Ativar();
    p.NoModelo([&](SwedaModelo& m) { m.fila[c.cmd].push_back(c.resposta); });
    EXPECT_EQ(ExceptionMessage([&] { c.ler(p.ecf, p.Driver()); }), "Resposta da impressora ilegível: Campo " + c.erro)
        << c.nome;
  }
}

// A reply without its register's mark, or with another register's, holds nothing of the register
// asked for: the unreadable-answer error naming the field, never an empty counter, a zero total,
// a drawer, summer time or state read from nothing, a report left open as closed, a header or
// registration without that part, or a table cut short by the part that did not come. The
// counters asked three times fail with the last of three such replies.
TEST(SwedaRespostaIlegivel, AReplyWithoutItsRegistersMarkIsTheNamedError) {
  using Ler = std::function<void(TOrvoECFSweda&)>;
  const struct {
    char letra;  // "E" a printer of the third generation, "G" one with MFD
    const char* cmd;
    std::string resposta;
    int vezes;
    Ler ler;
    const char* campo;
  } casos[] = {
      {'E', "27G", ".+0001}", 1, [](TOrvoECFSweda& d) { d.NumCRO(); }, "CRO"},
      {'E', "27F", ".+T001F}", 1, [](TOrvoECFSweda& d) { d.NumECF(); }, "NumECF"},
      {'E', "271", ".+0001}", 1, [](TOrvoECFSweda& d) { d.NumCRZ(); }, "CRZ"},
      {'E', "27G", ".+T000G}", 1, [](TOrvoECFSweda& d) { d.NumCOOInicial(); }, "COOInicial"},
      {'E', "271", ".+0001}", 3, [](TOrvoECFSweda& d) { d.NumCupom(); }, "COO"},
      {'G', "27H", ".+0001}", 3, [](TOrvoECFSweda& d) { d.NumGRG(); }, "GRG"},
      {'E', "28", ".+T007}", 1, [](TOrvoECFSweda& d) { d.NumUltItem(); }, "NumUltItem"},
      {'E', "273", ".+0001}", 1, [](TOrvoECFSweda& d) { d.NumSerie(); }, "NumSerie"},
      {'E', "29J", ".+0001}", 1, [](TOrvoECFSweda& d) { d.CNPJ(); }, "Usuario"},
      {'E', "292", ".+0001}", 1, [](TOrvoECFSweda& d) { d.Cliche(); }, "Cliche"},
      {'E', "29H", ".+0001}", 1, [](TOrvoECFSweda& d) { d.DataHoraSB(); }, "DataHoraSB"},
      {'E', "271", ".+0001}", 1, [](TOrvoECFSweda& d) { d.Total(totGrandeTotal); }, "GrandeTotal"},
      {'E', "271", ".+0001}", 1, [](TOrvoECFSweda& d) { d.Total(totCancelamentos); }, "TotalCancelamentos"},
      {'E', "277", ".+T0001}", 1, [](TOrvoECFSweda& d) { d.Total(totTroco); }, "TotalTroco"},
      {'E', "28", ".+0007}", 1, [](TOrvoECFSweda& d) { d.Subtotal(); }, "Subtotal"},
      {'E', "28", ".+0007}", 1, [](TOrvoECFSweda& d) { d.HorarioVerao(); }, "HorarioVerao"},
      {'E', "28", ".+0007}", 1, [](TOrvoECFSweda& d) { d.TotalPago(); }, "TotalPago"},
      {'E', "28", ".+0007}", 1, [](TOrvoECFSweda& d) { d.Estado(); }, "Estado"},
      {'E', "28", ".+0007}", 1, [](TOrvoECFSweda& d) { d.FechaRelatorio(); }, "FechaRelatorio"},
      {'E', "43", ".+0001}", 1, [](TOrvoECFSweda& d) { d.GavetaAberta(); }, "GavetaAberta"},
      {'E', "294", ".+0001}", 1, [](TOrvoECFSweda& d) { d.CarregaAliquotas(); }, "Aliquotas"},
      {'E', "274", ".+0001}", 1, [](TOrvoECFSweda& d) { d.LerTotaisAliquota(); }, "TotaisAliquotas"},
      {'E', "296", ".+0001}", 1, [](TOrvoECFSweda& d) { d.CarregaFormasPagamento(); }, "FormasPagamento"},
      {'G', "29Q", ".+0001}", 1, [](TOrvoECFSweda& d) { d.CarregaFormasPagamento(); }, "FormasPagamento"},
      {'E', "277", ".+0001}", 1, [](TOrvoECFSweda& d) { d.LerTotaisFormaPagamento(); }, "TotaisFormasPagamento"},
      {'G', "27L", ".+0001}", 1, [](TOrvoECFSweda& d) { d.LerTotaisFormaPagamento(); }, "TotaisFormasPagamento"},
      {'E', "27B", ".+0001}", 1, [](TOrvoECFSweda& d) { d.LerTotaisComprovanteNaoFiscal(); },
       "TotaisComprovantesNaoFiscais"},
      {'G', "27K", ".+0001}", 1, [](TOrvoECFSweda& d) { d.CarregaRelatoriosGerenciais(); }, "RelatoriosGerenciais"},
  };
  for (const auto& c : casos) {
    SwedaNoPty p(c.letra);
    p.ecf.Ativar();
    p.ecf.Aliquotas();
    p.ecf.FormasPagamento();
    p.ecf.ComprovantesNaoFiscais();
    p.NoModelo([&](SwedaModelo& m) { m.fila[c.cmd].assign(static_cast<size_t>(c.vezes), c.resposta); });
    EXPECT_EQ(ExceptionMessage([&] { c.ler(p.Driver()); }),
              "Resposta da impressora ilegível: Campo " + std::string(c.campo) + " com conteúdo inválido: \"" +
                  c.resposta + "\"")
        << c.cmd << " " << c.campo;
  }

  // A counter that comes right at the third asking reads; blank user slots are slots not in use.
  SwedaNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](SwedaModelo& m) { m.fila["271"].assign(2, ".+0001}"); });
  EXPECT_EQ(p.ecf.NumCupom(), "000120");
  EXPECT_EQ(p.ecf.CNPJ(), "");
}

TEST(SwedaRegisters, DetailMemoryCountersAreEmptyWithoutMFD) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  EXPECT_EQ(p.ecf.NumGRG(), "");
  EXPECT_EQ(p.ecf.NumCDC(), "");
  EXPECT_TRUE(p.Comandos().empty());
}

TEST(SwedaPrintWait, ANonMFDPrinterIsAskedOnlyAfterTheMinimumWait) {
  for (const bool mfd : {false, true}) {
    SwedaNoPty p(mfd ? 'G' : 'E', mfd ? "1.0" : "1.2", 6);
    std::mutex relogio;
    TDateTime agora = 46000;
    p.Driver().Relogio = [&] {
      std::lock_guard<std::mutex> t(relogio);
      return agora;
    };
    p.Driver().Dormir = [&](int32_t ms) {
      std::lock_guard<std::mutex> t(relogio);
      agora += ms / 86400000.0;
    };
    p.ecf.Ativar();
    std::vector<TDateTime> perguntas;
    p.NoModelo([&](SwedaModelo& m) {
      m.aoReceber = [&](const std::string& c) {
        std::lock_guard<std::mutex> t(relogio);
        if (c == "23") perguntas.push_back(agora);
      };
    });
    const TDateTime inicio = p.Driver().Relogio();
    p.Driver().AguardaImpressao = true;
    p.Driver().EnviaComando("13N");
    ASSERT_FALSE(perguntas.empty()) << mfd;
    const double segundos = (perguntas.front() - inicio) * 86400;
    if (mfd) {
      EXPECT_LT(segundos, 0.05);
    } else {
      EXPECT_GE(segundos, 1.0);  // 6 s of time-out: a fifth, 1 s
      EXPECT_LT(segundos, 1.2);
    }
    EXPECT_EQ(p.Driver().EsperaMinima(), 0);
  }
}

// The first generation's end of print is its COO counted again: one that does not read ends the
// wait at once with its error, never "not yet" until the time-out.
TEST(SwedaPrint, AGarbledCountEndsTheWaitForThePrintWithItsError) {
  SwedaNoPty p('A', "0.9", 3);
  p.ecf.Ativar();
  int perguntas = 0;
  p.NoModelo([&](SwedaModelo& m) {
    m.aoReceber = [&](const std::string& c) { perguntas += c == "271" ? 1 : 0; };
    std::string r = ".+C0001";
    orvo::ecf::testing::Posicionar(r, 14, "01x3");
    for (int i = 0; i < 5; ++i) m.fila["271"].push_back(r + "}\r\n");
  });
  p.Driver().AguardaImpressao = true;
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().EnviaComando("13N"); }),
            "Resposta da impressora ilegível: Campo COO com conteúdo inválido: \"01x3\"");
  EXPECT_EQ(perguntas, 1);
}

TEST(SwedaTables, TaxCodesBecomeThePrinterCodes) {
  SwedaNoPty p;
  p.ecf.Ativar();
  struct Caso {
    const char* entrada;
    const char* codigo;
    bool achada;
  } casos[] = {{"SS02", "S02", true}, {"T01", "T01", true}, {"F", "F  ", false}, {"I", "I  ", false},
               {"SN", "NS1", false},  {"SF", "FS1", false}};
  for (const Caso& c : casos) {
    std::string codigo = c.entrada;
    const TOrvoECFAliquota* a = p.Driver().AchaICMSAliquota(codigo);
    EXPECT_EQ(codigo, c.codigo) << c.entrada;
    EXPECT_EQ(a != nullptr, c.achada) << c.entrada;
  }
  EXPECT_EQ(p.ecf.Aliquotas().Count(), 2);
}

TEST(SwedaTables, ATaxEntryWithSlotZeroOrAnotherTypeIsLeftOut) {
  SwedaNoPty p;
  p.NoModelo([](SwedaModelo& m) { m.aliquotas = {"T001800", "X031200", "S040500"}; });
  p.ecf.Ativar();
  ASSERT_EQ(p.ecf.Aliquotas().Count(), 1);
  EXPECT_EQ(p.ecf.Aliquotas()[0]->Indice, "S04");
  EXPECT_DOUBLE_EQ(p.ecf.Aliquotas()[0]->Aliquota, 5.0);
}

TEST(SwedaTables, PaymentMethodsEndAtTheFirstBlankDescription) {
  SwedaNoPty p;
  p.NoModelo([](SwedaModelo& m) {
    std::string r295 = ".+T0003";
    orvo::ecf::testing::Posicionar(r295, 36, "DINHEIRO       CHEQUE                        ");
    orvo::ecf::testing::Posicionar(r295, 81, "SNS");
    m.fila["295"].push_back(r295 + "}");
    std::string r296 = ".+T0003";
    orvo::ecf::testing::Posicionar(r296, 8, "CARTAO         ");
    orvo::ecf::testing::Posicionar(r296, 113, "SSSSSSS");
    m.fila["296"].push_back(r296 + "}");
  });
  p.ecf.Ativar();
  TOrvoECFFormasPagamento& formas = p.ecf.FormasPagamento();
  ASSERT_EQ(formas.Count(), 2);
  EXPECT_EQ(formas[0]->Indice, "01");
  EXPECT_EQ(formas[0]->Descricao, "DINHEIRO");
  EXPECT_TRUE(formas[0]->PermiteVinculado);
  EXPECT_EQ(formas[1]->Descricao, "CHEQUE");
  EXPECT_FALSE(formas[1]->PermiteVinculado);
}

TEST(SwedaTables, ARateWithNoFreeSlotIsRefusedAndARateIsProgrammedInTheFirstFreeSlot) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  p.Driver().ProgramaAliquota(18, 't');
  const auto cmds = p.Comandos();
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.back(), "33T031800");
  p.NoModelo([](SwedaModelo& m) {
    m.aliquotas.clear();
    for (int i = 1; i <= 15; ++i) m.aliquotas.push_back("T" + orvo::ecf::testing::ZerosSweda(i, 2) + "1800");
  });
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaAliquota(12); }), "Não há espaço para programar novas Aliquotas");
}

TEST(SwedaTables, ANonFiscalTypeOtherThanTheThreeSignsIsRefused) {
  SwedaNoPty p;
  p.ecf.Ativar();
  std::string descricao = "SANGRIA";
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().ProgramaComprovanteNaoFiscal(descricao, "+-"); }),
            "Os Tipos válidos para Sweda são:\r\n&  Criaçao de um novo Grupo (Titulo)\r\n+  Entrada de Recursos\r\n-  "
            "Saida de Recursos\r\n\r\nDentro de um Grupo (titulo) deve ter\r\napenas legendas de mesmo sinal");
}

TEST(SwedaCoupon, ItemTotalsTruncateOrRoundByGeneration) {
  const std::string sep(1, static_cast<char>(rtl::FormatSettings().DecimalSeparator));
  struct Caso {
    char letra;
    const char* versao;
    const char* total;
    std::string desconto;
  } casos[] = {
      {'E', "1.2", "000000000449", "0210" + sep + "00     000000000045"},
      {'A', "1.0", "000000000450", "0210" + sep + "00     000000000045"},
      {'F', "1.0", "000000000449", "020000000000000045"},
  };
  for (const Caso& c : casos) {
    SwedaNoPty p(c.letra, c.versao);
    p.ecf.Ativar();
    p.ecf.Aliquotas();
    p.impressora.Esquecer();
    p.Driver().VendeItem("123", "PARAFUSO", "T01", 1.5, 2.999, 10, "", "%", "D");
    const auto cmds = p.Comandos();
    ASSERT_EQ(cmds.size(), 2u) << c.letra;
    EXPECT_EQ(cmds[0], std::string("01123          0001500000002999") + c.total + "~PARAFUSO               T01")
        << c.letra;
    EXPECT_EQ(cmds[1], c.desconto) << c.letra;
  }
}

TEST(SwedaCoupon, RefusedItemsSendNothing) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().VendeItem("1", "X", "T01", 10000, 1); }),
            "Quantidade deve ser inferior a 9999.");
  EXPECT_EQ(ExceptionMessage([&] { p.Driver().VendeItem("1", "X", "T01", 1, 1, 1, "", "%", "A"); }),
            "ECF Sweda 7000-IEE / 9000-II (C) não permite Acréscimo por Item");
  EXPECT_TRUE(p.Comandos().empty());
}

TEST(SwedaCoupon, ALongDescriptionSendsItsFirst23AndTheRestFilledTo40) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.Driver().DescricaoGrande = true;
  p.ecf.Aliquotas();
  p.impressora.Esquecer();
  p.Driver().VendeItem("1", "ABCDEFGHIJKLMNOPQRSTUVW1234567", "T01", 1, 1);
  const auto cmds = p.Comandos();
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds[0].substr(43), "~ABCDEFGHIJKLMNOPQRSTUVWT011234567" + std::string(33, ' '));
}

TEST(SwedaCoupon, SubtotalDiscountAndClosingNote) {
  SwedaNoPty a('A', "0.9");
  a.ecf.Ativar();
  a.impressora.Esquecer();
  a.Driver().SubtotalizaCupom(-1.5);
  EXPECT_EQ(a.Comandos(), (std::vector<std::string>{"03        R$000000000150"}));
  EXPECT_EQ(a.Driver().TotalPago(), 0);  // known after the subtotal: nothing asked
  EXPECT_EQ(a.Comandos().size(), 1u);

  SwedaNoPty c;
  c.ecf.Ativar();
  c.impressora.Esquecer();
  std::string nota;
  for (int i = 1; i <= 10; ++i) nota += "LINHA " + std::to_string(i) + "\n";
  c.Driver().FechaCupom(nota);
  const auto cmds = c.Comandos();
  auto fecha = std::find_if(cmds.begin(), cmds.end(), [](const std::string& s) { return s.rfind("12", 0) == 0; });
  ASSERT_NE(fecha, cmds.end());
  EXPECT_EQ(fecha->substr(0, 4), "12NN");
  EXPECT_EQ(fecha->size(), 4u + 8 * 41);
  EXPECT_EQ(fecha->substr(4, 41), "0" + std::string("LINHA 1") + std::string(33, ' '));
}

TEST(SwedaCoupon, ASecondLinkedVoucherIsRefusedUpToGenerationC) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.Driver().EfetuaPagamento("01", 1, "", true);
  EXPECT_NE(ExceptionMessage([&] { p.Driver().EfetuaPagamento("01", 1, "", true); })
                .find("aceita apenas 1 Compr.NAO Fiscal Viculado por Cupom."),
            std::string::npos);
}

TEST(SwedaCoupon, ACancellationAskingForVoucherReversalsEndsWithTheLastRefusal) {
  SwedaNoPty p('G', "1.0");
  p.ecf.Ativar();
  p.NoModelo([](SwedaModelo& m) {
    for (int i = 0; i < 50; ++i) m.fila["05"].push_back(".-0001ESTORNAR CCD}");
  });
  p.impressora.Esquecer();
  EXPECT_NE(ExceptionMessage([&] { p.Driver().CancelaCupom(); }).find("ESTORNAR CCD"), std::string::npos);
  const auto cmds = p.Comandos();
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "53"), TOrvoECFSweda::kTentativasCancelamento);
}

TEST(SwedaReadings, CommandsByGeneration) {
  struct Caso {
    char letra;
    const char* versao;
    const char* pula15;
    const char* reducao;
  } casos[] = {{'A', "0.9", "089D9", "14"}, {'E', "1.2", "0899", "14N"}};
  for (const Caso& c : casos) {
    SwedaNoPty p(c.letra, c.versao);
    p.ecf.Ativar();
    p.impressora.Esquecer();
    p.Driver().PulaLinhas(15);
    p.Driver().ReducaoZ(0);
    const auto cmds = p.Comandos();
    ASSERT_GE(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], c.pula15) << c.letra;
    EXPECT_EQ(cmds[1], c.reducao) << c.letra;
  }
}

TEST(SwedaReadings, MFDReadingBeforeSTGivesNothingAndAMissingChequeIsRefused) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.impressora.Esquecer();
  rtl::TStringList linhas;
  linhas.Add("anterior");
  p.Driver().LeituraMFDSerial(1, 2, linhas, {});
  EXPECT_EQ(linhas.Count(), 1);
  EXPECT_TRUE(p.Comandos().empty());
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.ImprimeCheque("001", 10, "FULANO", "CIDADE", 46000, ""); }),
            "Cheque não está posicionado");
}

// The CMC-7 line comes only in its own mark: an answer without it is the reading's error, never
// an empty line read as "no cheque"; a printer before the ST generation reads nothing.
TEST(SwedaReadings, TheCMC7LineComesOnlyInItsMark) {
  const std::string linha = "<34191234<0010000095>123456789012:";
  const struct {
    const char* resposta;  // "" the stand-in's own answer to the cheque in its reader
    std::string lido;
    std::string erro;
  } casos[] = {
      {"", linha, ""},
      {".{<001<002>3:}\r\n", "<001<002>3:", ""},
      {".+0001}", "", RespostaIlegivelEsperada("CMC7", ".+0001}")},
      {"xx.{<001<002>3:}", "", RespostaIlegivelEsperada("CMC7", "xx.{<001<002>3:}")},
      {".-0001DOCUMENTO AUSENTE}", "", "Erro retornado pela Impressora: Sweda ??? (ST)\r\n\r\nDOCUMENTO AUSENTE"},
  };
  for (const auto& c : casos) {
    SwedaNoPty p('K', "1.0");
    p.ecf.Ativar();
    p.NoModelo([&](SwedaModelo& m) {
      m.cmc7 = linha;
      if (*c.resposta) m.fila["492"].push_back(c.resposta);
    });
    std::string lido;
    EXPECT_EQ(ExceptionMessage([&] { lido = p.ecf.LeituraCMC7(); }), c.erro) << c.resposta;
    EXPECT_EQ(lido, c.lido) << c.resposta;
  }

  SwedaNoPty antiga;
  antiga.ecf.Ativar();
  antiga.impressora.Esquecer();
  EXPECT_EQ(antiga.ecf.LeituraCMC7(), "");
  EXPECT_TRUE(antiga.Comandos().empty());
}

// A command's number that is no decimal integer (a rate's or a receipt type's position, a linked
// receipt's COO, a cheque's bank) is the command's error naming it, and nothing of that command is
// sent: never a position the printer chooses, the current coupon or bank 001 in its place.
TEST(SwedaParametros, ANumberParameterThatIsNoneIsRefusedBeforeItsCommandIsSent) {
  const struct {
    const char* nome;
    std::function<void(TOrvoECFSweda&)> comando;
    const char* prefixo;
    std::string erro;
  } casos[] = {
      {"rate position", [](TOrvoECFSweda& d) { d.ProgramaAliquota(12, 'T', "+3"); }, "33",
       "Parâmetro Posicao=\"+3\": não é um número inteiro"},
      {"linked receipt's COO", [](TOrvoECFSweda& d) { d.AbreCupomVinculado("1e3", "01", "", 10); }, "19",
       "Parâmetro COO=\"1e3\": não é um número inteiro"},
      {"cheque's bank", [](TOrvoECFSweda& d) { d.ImprimeCheque("BANCO", 1, "F", "C", 46000, ""); }, "44",
       "Parâmetro Banco=\"BANCO\": não é um número inteiro"},
  };
  for (const auto& c : casos) {
    SwedaNoPty p;
    p.NoModelo([](SwedaModelo& m) { m.cheque = true; });
    p.ecf.Ativar();
    p.impressora.Esquecer();
    EXPECT_EQ(ExceptionMessage([&] { c.comando(p.Driver()); }), c.erro) << c.nome;
    const auto cmds = p.Comandos();
    EXPECT_TRUE(std::none_of(cmds.begin(), cmds.end(), [&](const std::string& s) { return s.rfind(c.prefixo, 0) == 0; }))
        << c.nome;
  }
}

// A part of the receipt types' table that does not come is the named error: never a table of the
// parts that came (programming over it would lose the others), nor a load that calls itself again
// until the stack runs out.
TEST(SwedaTables, AReceiptTypesTableCutShortIsTheNamedError) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](SwedaModelo& m) {
    std::string r = ".+T0003";
    orvo::ecf::testing::Posicionar(r, 8, "SANGRIA");
    m.fila["297"].push_back(r + "}");
    m.fila["298"].push_back(".+0001}");
  });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.CarregaComprovantesNaoFiscais(); }),
            "Resposta da impressora ilegível: Campo ComprovantesNaoFiscais com conteúdo inválido: \".+0001}\"");
  std::string descricao = "TROCO";
  p.NoModelo([](SwedaModelo& m) { m.fila["297"].push_back(".+0001}"); });
  EXPECT_EQ(ExceptionMessage([&] { p.ecf.ProgramaComprovanteNaoFiscal(descricao, "+"); }),
            "Resposta da impressora ilegível: Campo ComprovantesNaoFiscais com conteúdo inválido: \".+0001}\"");
  const auto cmds = p.Comandos();
  EXPECT_TRUE(std::none_of(cmds.begin(), cmds.end(), [](const std::string& s) { return s.rfind("38", 0) == 0; }));
}

TEST(SwedaReadings, AChequeIsPreparedPrintedAndWaitedFor) {
  SwedaNoPty p;
  p.ecf.Ativar();
  p.NoModelo([](SwedaModelo& m) {
    m.cheque = true;
    m.fila["24001000000001234 OBS" + std::string(117, ' ') + "415122026"].push_back(".+0001}");
  });
  p.impressora.Esquecer();
  p.NoModelo([](SwedaModelo& m) {
    m.aoReceber = [&m](const std::string& c) {
      if (c.rfind("24", 0) == 0) m.cheque = false;
    };
  });
  p.Driver().ImprimeCheque("1", 12.34, "FULANO", "CIDADE", rtl::EncodeDate(2026, 12, 15), "OBS");
  const auto cmds = p.Comandos();
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[0], "44FULANO" + std::string(74, ' ') + "CIDADE" + std::string(24, ' ') + "Real" +
                         std::string(16, ' ') + "Reais" + std::string(15, ' '));
  EXPECT_EQ(cmds[1], "24001000000001234 OBS" + std::string(117, ' ') + "415122026");
}

}  // namespace
}  // namespace orvo::ecf
