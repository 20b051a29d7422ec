// ecf/bematech/orvo_ecf_bematech_test.cpp — the Bematech driver against a Bematech printer on
// a pseudo-terminal: tags and barcodes, frames, acknowledge and status bytes of both protocol
// generations, activation, registers and state, tables, the coupon, non-fiscal documents,
// readings and cheques. The expected bytes are written out here from the printer's protocol.
#include "ecf/bematech/orvo_ecf_bematech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "ecf/bematech/bematech_test_support.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/wait_interrupt.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::EmBcd;
using orvo::ecf::testing::ImpressoraBematech;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

std::string B(std::initializer_list<int> bytes) {
  std::string r;
  for (int b : bytes) r += static_cast<char>(b);
  return r;
}

std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : bytes) {
    if (!r.empty()) r += ' ';
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

using Bancada = orvo::ecf::testing::BancadaBematech;

// ---- Tags and barcodes ----

TEST(BematechTags, FormattingTagsGiveTheirEscapeSequences) {
  const struct {
    const char* tag;
    std::string bytes;
  } casos[] = {
      {"<e>", B({0x0E})},         {"</e>", B({0x14})},        {"<n>", B({0x1B, 0x45})},  {"</n>", B({0x1B, 0x46})},
      {"<s>", B({0x1B, 0x2D, 1})}, {"</s>", B({0x1B, 0x2D, 0})}, {"<c>", B({0x1B, 0x0F})}, {"</c>", B({0x12})},
      {"<i>", B({0x1B, 0x34})},   {"</i>", B({0x1B, 0x35})},  {"<ad>", ""},              {"<e >", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Hex(BematechTraduzirTag(c.tag)), Hex(c.bytes)) << c.tag;
}

TEST(BematechTags, BarcodeBlocksFollowTheBarcodeSettings) {
  TOrvoECF ecf;
  ecf.SetModelo(ecfEscECF);
  devices::TOrvoECFConfigBarras& cfg = ecf.ConfigBarras();
  cfg = {};
  cfg.MostrarCodigo = false;
  // Width 2, height 50, margin 0, no text, Code 128 of 3 bytes.
  EXPECT_EQ(Hex(BematechTraduzirTagBloco("<code128>", "ABC", ecf.ECF())),
            "1D 77 02 1D 68 32 1D 6B 84 00 00 1D 48 00 1D 6B 49 03 41 42 43");
  EXPECT_EQ(BematechTraduzirTagBloco("<qrcode>", "ABC", ecf.ECF()), "ABC");

  const struct {
    int largura, altura, margem;
    bool mostrar;
    std::string cabecalho;
  } ajustes[] = {
      {7, 300, 300, true, B({0x1D, 0x77, 4, 0x1D, 0x68, 255, 0x1D, 0x6B, 0x84, 0x2C, 0x01, 0x1D, 0x48, 2})},
      {1, 0, 0, false, B({0x1D, 0x77, 2, 0x1D, 0x68, 50, 0x1D, 0x6B, 0x84, 0, 0, 0x1D, 0x48, 0})},
      {3, 80, 5, true, B({0x1D, 0x77, 3, 0x1D, 0x68, 80, 0x1D, 0x6B, 0x84, 5, 0, 0x1D, 0x48, 2})},
  };
  for (const auto& a : ajustes) {
    cfg.LarguraLinha = a.largura;
    cfg.Altura = a.altura;
    cfg.Margem = a.margem;
    cfg.MostrarCodigo = a.mostrar;
    EXPECT_EQ(Hex(BematechMontaCodBarras(0x49, "X", 0, ecf.ECF())), Hex(a.cabecalho + B({0x1D, 0x6B, 0x49, 1}) + "X"))
        << a.largura << " " << a.altura << " " << a.margem;
  }
  // Fixed-length codes are filled with zeros or cut; the printer adds the check digit.
  cfg = {};
  const std::string ean = BematechTraduzirTagBloco("<ean13>", "123", ecf.ECF());
  EXPECT_EQ(Hex(ean.substr(ean.size() - 14)), Hex(B({0x43, 12}) + "000000000123"));
  const std::string cortado = BematechTraduzirTagBloco("<ean13>", "7891234567895", ecf.ECF());
  EXPECT_EQ(cortado.substr(cortado.size() - 12), "789123456789");
  // The ESC/ECF driver takes Code 39 as it comes: neither dropped nor wrapped.
  const std::string code39 = BematechTraduzirTagBloco("<code39>", "ABC", ecf.ECF());
  EXPECT_EQ(Hex(code39.substr(code39.size() - 5)), Hex(B({0x45, 3}) + "ABC"));
}

TEST(BematechTags, Code39IsDroppedOnOldFirmwareAndWrappedOnNewer) {
  const struct {
    const char* versao;
    const char* codigo;
    std::string fim;
  } casos[] = {
      {"010000", "ABC", ""},
      {"010100", "ABC", B({0x45, 5}) + "*ABC*"},
      {"010100", "*ABC*", B({0x45, 5}) + "*ABC*"},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.impressora.RegistradorBcd(41, c.versao);
    b.Ativar();
    const std::string bloco = b.ecf.ECF().TraduzirTagBloco("<code39>", c.codigo);
    EXPECT_EQ(Hex(bloco.substr(bloco.size() - c.fim.size())), Hex(c.fim)) << c.versao << " " << c.codigo;
    if (c.fim.empty()) {
      EXPECT_EQ(bloco, "");
    }
  }
}

// ---- Frame, acknowledge, status ----

TEST(BematechProtocolo, FramesCarryLengthPrefixAndSum) {
  TOrvoECF ecf;
  RegistrarModelosECF();
  ecf.SetModelo(ecfBematech);
  auto& d = dynamic_cast<TOrvoECFBematech&>(ecf.ECF());
  ASSERT_FALSE(d.Protocolo25MFD());
  EXPECT_EQ(Hex(d.PreparaComando("\x10")), "02 04 00 1B 10 2B 00");
  EXPECT_EQ(Hex(d.PreparaComando("\x13")), "02 04 00 1B 13 2E 00");
  // A command with its prefix already gets none more.
  EXPECT_EQ(Hex(d.PreparaComando("\x1C\x10")), "02 04 00 1C 10 2C 00");
  EXPECT_EQ(d.PreparaComando(""), "");
  const std::string longo = d.PreparaComando(std::string(253, 'A'));
  EXPECT_EQ(Hex(longo.substr(0, 3)), "02 00 01");
  EXPECT_EQ(Hex(d.PreparaComando(std::string(299, 'A')).substr(1, 2)), "2E 01");
  EXPECT_TRUE(TOrvoECFBematech::ACKAceito(6));
  EXPECT_TRUE(TOrvoECFBematech::ACKAceito(255));
  EXPECT_FALSE(TOrvoECFBematech::ACKAceito(21));

  Bancada b;
  b.Ativar();
  EXPECT_TRUE(b.D().Protocolo25MFD());
  EXPECT_EQ(Hex(b.D().PreparaComando("\x10")), "02 04 00 1C 10 2C 00");
}

TEST(BematechProtocolo, RefusedAcknowledgesAreRetriedTwiceThenOfferedToTheUser) {
  const struct {
    int naks;
    int perguntas;
    const char* erro;
  } casos[] = {
      {2, 0, ""},
      {3, 1, "Impressora Bematech não reconheceu o Comando\r\n (ACK = 21)"},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.Ativar();
    int perguntas = 0;
    std::string situacao, mensagem;
    b.D().OnMsgRetentar = [&](const std::string& m, const std::string& s, bool& r) {
      ++perguntas;
      situacao = s;
      mensagem = m;
      r = false;
    };
    b.impressora.NAKs(c.naks);
    EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("\x06"); }), c.erro) << c.naks;
    EXPECT_EQ(perguntas, c.perguntas) << c.naks;
    if (c.perguntas) {
      EXPECT_EQ(situacao, "LerACK");
      EXPECT_EQ(mensagem.rfind(std::string(c.erro) + "\r\n\r\nSe o problema persistir", 0), 0u) << mensagem;
    }
  }
}

// The pauses of the drivers hear the stop: a stop asked for while the pause after a command runs
// ends it at once, and the command keeps its answer. (In a child process: the stop is for good.)
TEST(BematechProtocoloDeathTest, ThePauseAfterACommandEndsAtAStop) {
  EXPECT_EXIT(
      {
        Bancada b;
        b.Ativar();
        b.ecf.SetIntervaloAposComando(20000);
        std::thread parar([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          rtl::InterruptWaits();
        });
        const auto inicio = std::chrono::steady_clock::now();
        const std::string erro = ExceptionMessage([&] { b.D().EnviaComando("\x06"); });
        const auto passou = std::chrono::steady_clock::now() - inicio;
        parar.join();
        std::_Exit(!erro.empty() ? 2 : passou > std::chrono::seconds(10) ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(BematechProtocolo, TheAcknowledgeByteFFIsAccepted) {
  Bancada b;
  b.Ativar();
  b.impressora.ByteDeACK('\xFF');
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("\x06"); }), "");
  EXPECT_EQ(b.D().ACK(), 255);
  b.impressora.ByteDeACK('\x07');
  EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando("\x06"); }),
            "Erro. Resposta da Impressora Bematech inválida\r\n (ACK = 7)");
}

TEST(BematechProtocolo, StatusBytesBecomeThePrintersMessages) {
  const std::string prefixo = "Erro retornado pela Impressora: Bematech\r\n\r\n";
  const struct {
    bool novo;
    std::string cmd;
    int st1, st2, st3;
    std::string erro;
  } casos[] = {
      {false, "\x06", 0x02, 0, 0, prefixo + "Cupom aberto\r\n"},
      {false, "\x13", 0x02, 0, 0, ""},
      {false, "\x06", 0x40, 0, 0, ""},  // low paper only warns
      {false, "\x06", 0x05, 0x10, 0, prefixo + "Número de parâmetros de CMD inválido\r\nComando inexistente\r\n"
                                               "Alíquota não programada\r\n"},
      {false, "\x06", 0x80, 0, 0, "FIM DE PAPEL"},
      {true, "\x06", 0, 0, 14, ""},
      {true, "\x06", 0, 0x01, 14, prefixo + "Alíquota não programada\r\n"},
      {true, "\x06", 0x01, 0, 219, ""},
      {true, "\x06", 0x01, 0, 11, "FIM DE PAPEL"},
      {true, "\x06", 0, 0x02, 11, "FIM DE PAPEL"},
  };
  for (const auto& c : casos) {
    Bancada b(c.novo);
    b.Ativar();
    b.impressora.Status(c.cmd, c.st1, c.st2, c.st3);
    EXPECT_EQ(ExceptionMessage([&] { b.D().EnviaComando(c.cmd); }), c.erro)
        << c.novo << " " << Hex(c.cmd) << " " << c.st1 << " " << c.st2 << " " << c.st3;
  }
}

TEST(BematechProtocolo, VariableRepliesEndAtETXThenSilenceOrAtOnceOnAnError) {
  Bancada b;
  b.Ativar();
  b.impressora.RespostaVariavel("E", "LEITURA X\r\nTOTAL 10,00\r\n");
  rtl::TStringList linhas;
  b.ecf.ECF().LeituraXSerial(linhas);
  ASSERT_EQ(linhas.Count(), 2);
  EXPECT_EQ(linhas[0], "LEITURA X");
  EXPECT_EQ(linhas[1], "TOTAL 10,00");
  b.impressora.Status("E", 0, 0x01, 43);
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().LeituraXSerial(linhas); }),
            "Erro retornado pela Impressora: Bematech\r\n\r\nMfd não inicializada\r\n");
}

// ---- Activation ----

TEST(BematechAtivacao, RefusesAPortThatIsNotSerialBeforeOpeningIt) {
  TempDir pasta;
  RegistrarModelosECF();
  TOrvoECF ecf;
  ecf.SetModelo(ecfBematech);
  ecf.SetPorta((pasta / "impressora.txt").string());
  EXPECT_EQ(ExceptionMessage([&] { ecf.Ativar(); }),
            "A impressora: Bematech requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  EXPECT_FALSE(std::filesystem::exists(pasta / "impressora.txt"));
  EXPECT_FALSE(ecf.Ativo());
}

TEST(BematechAtivacao, APrinterOfTheOlderProtocolIsFoundAndRetentarRestored) {
  for (bool retentar : {true, false}) {
    Bancada b(false);
    b.impressora.SilencioAoFS(true);
    b.impressora.Registrador(0, "5708123456     ");
    std::vector<std::string> situacoes;
    b.D().OnMsgRetentar = [&](const std::string&, const std::string& s, bool& r) {
      situacoes.push_back(s);
      r = false;
    };
    b.D().Retentar = retentar;
    b.ecf.Ativar();
    EXPECT_TRUE(b.ecf.Ativo());
    EXPECT_FALSE(b.D().Protocolo25MFD());
    EXPECT_EQ(b.D().Retentar, retentar);
    // Asked once, with retrying off: the handler answers for the user.
    EXPECT_EQ(situacoes, std::vector<std::string>{"LerACK"});
    EXPECT_EQ(b.D().Colunas, 40);
    const auto recebidos = b.impressora.Recebidos();
    ASSERT_FALSE(recebidos.empty());
    EXPECT_EQ(Hex(recebidos[0]), "1B 13");
  }
}

TEST(BematechAtivacao, ANewerPrinterKeepsItsColumnsAndReadsItsIdentification) {
  Bancada b;
  b.Ativar();
  EXPECT_TRUE(b.D().Protocolo25MFD());
  EXPECT_EQ(b.D().Colunas, 48);
  EXPECT_EQ(b.D().NumSerie(), "BE091010100011234567");
  EXPECT_EQ(b.D().Prop(), "1");
}

// ---- Registers and state ----

TEST(BematechRegistradores, RegistersStateAndCounters) {
  Bancada b;
  b.Ativar();
  TOrvoECFBematech& d = b.D();
  // Only the low byte of the register number is sent.
  b.impressora.RegistradorBcd(44, "");
  d.RetornaInfoECF("300");
  ASSERT_FALSE(b.impressora.Comandos().empty());
  EXPECT_EQ(Hex(b.impressora.Comandos().back()), "23 2C");

  const struct {
    const char* digitos;
    TDateTime data;
  } movimentos[] = {{"000000", 0}, {"311224", rtl::EncodeDate(2024, 12, 31)}};
  for (const auto& m : movimentos) {
    b.impressora.RegistradorBcd(27, m.digitos);
    EXPECT_EQ(d.DataMovimento(), m.data) << m.digitos;
  }

  const struct {
    int flags;
    devices::TOrvoECFEstado estado;
  } estados[] = {{0x03, devices::estPagamento},
                 {0x01, devices::estVenda},
                 {0x08, devices::estBloqueada}};
  for (const auto& e : estados) {
    b.impressora.Registrador(17, std::string(1, static_cast<char>(e.flags)));
    EXPECT_EQ(d.Estado(), e.estado) << e.flags;
  }
  EXPECT_EQ(d.NumCCDC(), "0000");
}

TEST(BematechRegistradores, TheDayAfterTheFiscalDayRequiresZFromTwoOClock) {
  Bancada b;
  b.Ativar();
  b.impressora.Registrador(17, std::string(1, '\0'));
  b.impressora.RegistradorBcd(27, "100326");
  const struct {
    TDateTime agora;
    devices::TOrvoECFEstado estado;
  } casos[] = {
      {rtl::EncodeDateTime(2026, 3, 10, 23, 0, 0, 0), devices::estLivre},
      {rtl::EncodeDateTime(2026, 3, 11, 1, 59, 0, 0), devices::estLivre},
      {rtl::EncodeDateTime(2026, 3, 11, 2, 0, 0, 0), devices::estRequerZ},
      {rtl::EncodeDateTime(2026, 3, 12, 0, 30, 0, 0), devices::estLivre},
      {rtl::EncodeDateTime(2026, 3, 12, 2, 30, 0, 0), devices::estRequerZ},
  };
  for (const auto& c : casos) {
    // The printer's clock (register 23) follows the local clock of the test.
    const rtl::TLocalClock antigo = rtl::SetLocalClock([&] { return c.agora; });
    EXPECT_EQ(b.D().Estado(), c.estado) << rtl::FormatDateTime("dd/mm hh:nn", c.agora);
    rtl::SetLocalClock(antigo);
  }
}

TEST(BematechRegistradores, FirstCOOOfTheDayAndTheVersionFlags) {
  const struct {
    const char* coo;
    const char* esperado;
  } casos[] = {{"001501", "001501"}, {"001600", "001502"}};
  for (const auto& c : casos) {
    Bancada b;
    b.impressora.RegistradorBcd(72, "000000001500");
    b.impressora.Resposta("\x1E", EmBcd(c.coo));
    b.Ativar();
    EXPECT_TRUE(b.D().MFD);
    EXPECT_TRUE(b.D().Termica);
    EXPECT_EQ(b.D().NumCOOInicial(), c.esperado) << c.coo;
  }
  // A newer printer without "TH " in its model text has no detail memory.
  Bancada b;
  b.impressora.Registrador(60, std::string("BEMATECH       MP-2100 FI      ") + std::string(11, ' '));
  b.Ativar();
  EXPECT_TRUE(b.D().Protocolo25MFD());
  EXPECT_FALSE(b.D().MFD);
  EXPECT_FALSE(b.D().Termica);
  EXPECT_EQ(b.D().NumVersao(), "010100");
}

// The day's gross sales are the grand total less the one of the last reduction: a failing or
// unreadable read of that one passes on, never the whole grand total as the day's sales.
TEST(BematechTotais, GrossSalesNeedTheGrandTotalOfTheLastReduction) {
  std::string d(616, '0');
  d.replace(2, 18, "000000000001000000");  // 10000.00 at the last reduction
  d.replace(568, 6, "000321");
  {
    Bancada b;
    b.impressora.RegistradorBcd(3, "000000000001234567");
    b.impressora.Resposta(">7", EmBcd(d));
    b.Ativar();
    EXPECT_DOUBLE_EQ(b.D().Total(totVendaBruta), 2345.67);
  }
  {
    Bancada b;
    b.impressora.RegistradorBcd(3, "000000000001234567");
    b.impressora.Status(">7", 0, 0x01, 43);
    b.Ativar();
    EXPECT_THROW(b.D().Total(totVendaBruta), EOrvoECFErro);
  }
}

TEST(BematechRegistradores, TheLastZReductionOfAnOlderPrinter) {
  Bancada b(false);
  b.impressora.Registrador(29, B({0, 0}));
  b.impressora.Resposta("\x1A", B({0}) + EmBcd("1800" "0700" + std::string(56, '0')));
  b.impressora.RegistradorBcd(9, "0042");
  b.impressora.RegistradorBcd(10, "0003");
  // The reply of ">7": 616 digits, each field at its place.
  std::string d(616, '0');
  const auto por = [&d](int posicao, const std::string& valor) { d.replace(posicao - 1, valor.size(), valor); };
  por(3, "000000000001234567");   // grand total 12345.67
  por(21, "00000000000250");      // ICMS cancellations 2.50
  por(35, "00000000000100");      // ICMS discounts 1.00
  por(113, "00000000010000");     // rate 01: 100.00
  por(127, "00000000005000");     // rate 02: 50.00
  por(337, "00000000000300");     // exempt 3.00
  por(569, "000321");             // COO
  por(583, "100326");             // fiscal day
  por(589, "00000000000075");     // ICMS surcharges 0.75
  b.impressora.Resposta(">7", EmBcd(d));
  b.Ativar();
  b.D().DadosUltimaReducaoZ();
  const TOrvoECFDadosRZ& rz = b.D().DadosReducaoZClass();
  EXPECT_EQ(rz.CRZ, 42);
  EXPECT_EQ(rz.CRO, 3);
  EXPECT_EQ(rz.COO, 321);
  EXPECT_DOUBLE_EQ(rz.ValorGrandeTotal, 12345.67);
  EXPECT_DOUBLE_EQ(rz.CancelamentoICMS, 2.50);
  EXPECT_DOUBLE_EQ(rz.DescontoICMS, 1.00);
  EXPECT_DOUBLE_EQ(rz.IsentoICMS, 3.00);
  EXPECT_DOUBLE_EQ(rz.AcrescimoICMS, 0.75);
  EXPECT_EQ(rz.DataDoMovimento(), rtl::EncodeDate(2026, 3, 10));
  ASSERT_EQ(rz.TodasAliquotas.Count(), 2);
  EXPECT_DOUBLE_EQ(rz.TodasAliquotas[0]->Total, 100.00);
  EXPECT_DOUBLE_EQ(rz.TodasAliquotas[1]->Total, 50.00);
  EXPECT_EQ(Hex(b.impressora.Comandos().back()), "3E 37");
}

// ---- Tables ----

TEST(BematechTabelas, RatesPaymentMethodsAndReceiptTypes) {
  Bancada b;
  b.impressora.Registrador(29, B({0x40, 0x00}));
  b.impressora.Resposta("\x1A", B({0}) + EmBcd("180000001200" + std::string(52, '0')));
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.CarregaAliquotas();
  TOrvoECFAliquotas& a = d.Aliquotas();
  ASSERT_EQ(a.Count(), 3);
  const struct {
    const char* indice;
    double valor;
    char tipo;
  } esperadas[] = {{"01", 18, 'T'}, {"02", 0, 'S'}, {"03", 12, 'T'}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a[i]->Indice, esperadas[i].indice);
    EXPECT_DOUBLE_EQ(a[i]->Aliquota, esperadas[i].valor);
    EXPECT_EQ(a[i]->Tipo(), esperadas[i].tipo) << i;
  }

  b.impressora.EsquecerComandos();
  d.ProgramaAliquota(7.5, 's');
  ASSERT_FALSE(b.impressora.Comandos().empty());
  EXPECT_EQ(b.impressora.Comandos()[0], "\x07" "07501");

  const struct {
    const char* texto;
    const char* codigo;
  } textos[] = {{"T1", "01"}, {"t3", "03"}, {"I", "II"}, {"F1", "FF"}, {"NS", "SN"}, {"FS", "SF"}};
  for (const auto& t : textos) {
    std::string texto = t.texto;
    d.AchaICMSAliquota(texto);
    EXPECT_EQ(texto, t.codigo) << t.texto;
  }

  std::string descricao = "CARTAO";
  b.impressora.Resposta("GCARTAO          1", EmBcd("0105"));
  d.CarregaFormasPagamento();
  d.ProgramaFormaPagamento(descricao, true);
  ASSERT_NE(d.AchaFPGIndice("15"), nullptr);
  EXPECT_EQ(d.AchaFPGIndice("15")->Descricao, "CARTAO");

  d.CarregaComprovantesNaoFiscais();
  TOrvoECFComprovantesNaoFiscais& cnf = d.ComprovantesNaoFiscais();
  ASSERT_EQ(cnf.Count(), 2);
  EXPECT_EQ(cnf[0]->Indice, "SA");
  EXPECT_EQ(cnf[0]->Descricao, "Sangria");
  EXPECT_EQ(cnf[1]->Indice, "SU");
}

// ---- Coupon ----

TEST(BematechCupom, ItemsSubtotalAndCloseOnTheOlderProtocol) {
  Bancada b(false);
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.AbreCupom();
  const std::string codigo = std::string("7891") + std::string(9, ' ');
  const std::string descricao = std::string("ARROZ") + std::string(24, ' ');
  const struct {
    double qtd, preco, desconto;
    const char* tipo;
    const char* da;
    std::string comando;
  } casos[] = {
      {2, 1.50, 0, "$", "D", "\x09" + codigo + descricao + "FF" + "0002" + "00000150" + "00000000"},
      {2, 1.505, 0, "$", "D", "\x38" + codigo + descricao + "FF" + "0002" + "00001505" + "00000000"},
      {1.5, 1.50, 0, "$", "D", "\x09" + codigo + descricao + "FF" + "0001500" + "00000150" + "00000000"},
      {9999, 1.00, 10, "%", "D", "\x09" + codigo + descricao + "FF" + "9999" + "00000100" + "1000"},
  };
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    d.VendeItem("7891", "ARROZ", "FF", c.qtd, c.preco, c.desconto, "", c.tipo, c.da);
    ASSERT_EQ(b.impressora.Comandos().size(), 1u) << c.qtd << " " << c.preco;
    EXPECT_EQ(Hex(b.impressora.Comandos()[0]), Hex(c.comando)) << c.qtd << " " << c.preco;
  }
  // A surcharge takes the form with both fields.
  b.impressora.EsquecerComandos();
  d.VendeItem("7891", "ARROZ", "FF", 1, 10.00, 5, "", "%", "A");
  // (after the rounding flag, register 28, read once)
  ASSERT_EQ(b.impressora.Comandos().size(), 2u);
  EXPECT_EQ(Hex(b.impressora.Comandos()[0]), "23 1C");
  EXPECT_EQ(b.impressora.Comandos()[1].substr(0, 1), "?");
  EXPECT_EQ(b.impressora.Comandos()[1].substr(1, 2 + 9 + 7 + 20), "FF" "000010000" "0001000" "0000000000" "0000000050");

  b.impressora.EsquecerComandos();
  EXPECT_EQ(ExceptionMessage([&] { d.VendeItem("1", "X", "FF", 9999.001, 1); }), "Quantidade deve ser inferior a 9999.");
  // A price that does not fit its field is refused, never sent cut.
  EXPECT_NE(ExceptionMessage([&] { d.VendeItem("1", "X", "FF", 1, 100000.005); }), "");
  EXPECT_TRUE(b.impressora.Comandos().empty());
  // The older printers have no item discount: nothing is sent and nothing fails.
  EXPECT_EQ(ExceptionMessage([&] { d.DescontoAcrescimoItemAnterior(1, "D", "$", 1); }), "");
  EXPECT_TRUE(b.impressora.Comandos().empty());

  const struct {
    double valor;
    std::string comando;
  } subtotais[] = {{-1.50, " d00000000000150"}, {0, " a00000000000000"}, {2.25, " a00000000000225"}};
  for (const auto& s : subtotais) {
    b.impressora.EsquecerComandos();
    d.SubtotalizaCupom(s.valor);
    ASSERT_EQ(b.impressora.Comandos().size(), 1u);
    EXPECT_EQ(b.impressora.Comandos()[0], s.comando) << s.valor;
  }
  b.impressora.EsquecerComandos();
  d.EfetuaPagamento("01", 20.00);
  d.FechaCupom();
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0], "H01" "00000000002000");
  EXPECT_EQ(cmds[1], "\"\n");
}

TEST(BematechCupom, ConsumerOperatorAndItemWithFiscalDetails) {
  Bancada b;
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.Consumidor().AtribuiConsumidor("12345678909", "MARIA", "");
  d.AbreCupom();
  EXPECT_EQ(b.impressora.Comandos()[0], std::string(1, '\0') + "12345678909" + std::string(18, ' ') + "MARIA" +
                                            std::string(25, ' '));
  b.impressora.EsquecerComandos();
  TOrvoECFVendeItemEx item;
  item.Codigo = "1";
  item.Descricao = "CAFE";
  item.AliquotaICMS = "01";
  item.Qtd = 1;
  item.ValorUnitario = 5;
  item.TipoDescontoAcrescimo = "%";
  item.DescontoAcrescimo = "D";
  d.VendeItemEx(item);
  ASSERT_EQ(b.impressora.Comandos().size(), 1u);
  EXPECT_EQ(b.impressora.Comandos()[0][0], '\x0A');
  b.impressora.EsquecerComandos();
  b.impressora.RegistradorBcd(12, "0001");
  item.CEST = "01.001.00";
  d.VendeItemEx(item);
  const auto cmds = b.impressora.Comandos();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[2], ">_C0010100100");
  b.impressora.EsquecerComandos();
  d.Operador = "JOAO";
  d.FechaCupom("OBRIGADO");
  EXPECT_EQ(b.impressora.Comandos()[0], "\"OBRIGADO\nOperador: JOAO\n");
}

// ---- Non-fiscal documents, reports, readings ----

// Register 32 of a printer with one payment method: the descriptions, then every method's total
// in packed decimal, all of them zero.
std::string RegistradorFormasPagamento(const std::string& descricao) {
  std::string r = " " + descricao + std::string(16 - descricao.size(), ' ');
  r.resize(800, ' ');
  r.resize(1925, '\0');
  return r;
}

// A number of the printer's answer whose packed-decimal bytes hold no digits is the named error,
// never 0; a payment table whose totals do not read is read again at its next use.
TEST(BematechRespostaIlegivel, PackedDecimalsThatAreNoDigitsAreTheNamedError) {
  const std::string kIlegivel = "Resposta da impressora ilegível: Campo ";
  const struct {
    const char* nome;
    int registrador;
    std::string bytes;
    std::function<void(TOrvoECFBematech&)> ler;
    std::string erro;
  } casos[] = {
      {"last item", 12, std::string("\x01\x2A", 2), [](TOrvoECFBematech& d) { d.NumUltItem(); },
       "NumUltItem com conteúdo inválido: \"012A\""},
      {"minute of the clock", 23, std::string("\x15\x12\x26\x10\x3A\x45", 6), [](TOrvoECFBematech& d) { d.DataHora(); },
       "Minuto com conteúdo inválido: \"3A\""},
      {"day of the movement", 27, std::string("\x3F\x12\x26", 3), [](TOrvoECFBematech& d) { d.DataMovimento(); },
       "Dia com conteúdo inválido: \"3F\""},
      // Digits that make no day of the calendar: never "no day".
      {"clock on 31 February", 23, std::string("\x31\x02\x26\x10\x30\x45", 6), [](TOrvoECFBematech& d) { d.DataHora(); },
       "DataHora com conteúdo inválido: \"310226\""},
      {"day in month 13", 27, std::string("\x99\x13\x99", 3), [](TOrvoECFBematech& d) { d.DataMovimento(); },
       "DataMovimento com conteúdo inválido: \"991399\""},
      // Digits that make no time of the day: never the date alone.
      {"clock at 25:30", 23, std::string("\x15\x12\x26\x25\x30\x45", 6), [](TOrvoECFBematech& d) { d.DataHora(); },
       "DataHora com conteúdo inválido: \"253045\""},
      {"last Z at second 60", 26, std::string("\x14\x12\x26\x23\x59\x60", 6),
       [](TOrvoECFBematech& d) { d.DataHoraUltimaReducaoZ(); }, "DataHoraUltimaReducaoZ com conteúdo inválido: \"235960\""},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.Ativar();
    b.impressora.Registrador(c.registrador, c.bytes);
    EXPECT_EQ(ExceptionMessage([&] { c.ler(b.D()); }), kIlegivel + c.erro) << c.nome;
  }

  Bancada b(false);
  std::string formas = RegistradorFormasPagamento("DINHEIRO");
  formas.replace(833, 10, std::string(9, '\0') + "\x2A");
  b.impressora.Registrador(32, formas);
  b.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().CarregaFormasPagamento(); }),
            kIlegivel + "Total01 com conteúdo inválido: \"0000000000000000002A\"");
  b.impressora.Registrador(32, RegistradorFormasPagamento("DINHEIRO"));
  ASSERT_EQ(b.ecf.ECF().FormasPagamento().Count(), 1);
  EXPECT_EQ(b.ecf.ECF().FormasPagamento()[0]->Descricao.substr(0, 8), "DINHEIRO");
}

TEST(BematechNaoFiscal, TheOlderProtocolSendsTheReceiptAsOneCommand) {
  Bancada b(false);
  b.impressora.Registrador(32, RegistradorFormasPagamento("DINHEIRO"));
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.CarregaFormasPagamento();
  d.AbreNaoFiscal();
  d.RegistraItemNaoFiscal("01", 10.00);
  EXPECT_EQ(ExceptionMessage([&] { d.RegistraItemNaoFiscal("01", 1.00); }),
            "Essa versão de ECF apenas permite o registro de 1 Item não Fiscal");
  d.SubtotalizaNaoFiscal(-2.00);
  d.EfetuaPagamentoNaoFiscal("01", 8.00);
  EXPECT_TRUE(b.impressora.Comandos().size() == 1u && b.impressora.Comandos()[0][0] == '#');
  b.impressora.EsquecerComandos();
  d.FechaNaoFiscal();
  ASSERT_EQ(b.impressora.Comandos().size(), 1u);
  EXPECT_EQ(b.impressora.Comandos()[0], "\x19" "01" "00000000000800" "DINHEIRO        ");

  // A discount larger than the value leaves nothing to print.
  b.impressora.EsquecerComandos();
  d.AbreNaoFiscal();
  d.RegistraItemNaoFiscal("01", 1.00);
  d.SubtotalizaNaoFiscal(-2.00);
  d.EfetuaPagamentoNaoFiscal("01", 0);
  d.FechaNaoFiscal();
  EXPECT_TRUE(b.impressora.Comandos().empty());
}

TEST(BematechNaoFiscal, CommandsOfReportsReadingsAndSettings) {
  Bancada novo;
  novo.Ativar();
  Bancada antigo(false);
  antigo.Ativar();
  const struct {
    Bancada* b;
    std::function<void(TOrvoECFClass&)> acao;
    std::vector<std::string> comandos;
  } casos[] = {
      {&novo, [](TOrvoECFClass& d) { d.RegistraItemNaoFiscal("SA", 5.00); }, {"N29" "00000000000500"}},
      {&novo, [](TOrvoECFClass& d) { d.ReducaoZ(0); }, {"\x05"}},
      {&novo, [](TOrvoECFClass& d) { d.ReducaoZ(rtl::EncodeDateTime(2026, 3, 11, 8, 5, 0, 0)); },
       {"\x05" "110326080500"}},
      {&antigo, [](TOrvoECFClass& d) { d.ImpactoAgulhas(0); }, {"|1"}},
      {&antigo, [](TOrvoECFClass& d) { d.ImpactoAgulhas(2); }, {"|2"}},
      {&antigo, [](TOrvoECFClass& d) { d.ImpactoAgulhas(9); }, {"|3"}},
      {&antigo, [](TOrvoECFClass& d) { d.AbreGaveta(); }, {"\x16" "d"}},
      {&antigo, [](TOrvoECFClass& d) { d.MudaArredondamento(true); }, {std::string("'\x01")}},
  };
  for (const auto& c : casos) {
    c.b->impressora.EsquecerComandos();
    c.acao(c.b->ecf.ECF());
    EXPECT_EQ(c.b->impressora.Comandos(), c.comandos) << Hex(c.comandos[0]);
  }
  EXPECT_EQ(ExceptionMessage([&] { novo.ecf.ECF().ImpactoAgulhas(2); }),
            "Comando para aumentar o impacto das agulhas não disponível neste modelo de ECF.");
}

TEST(BematechNaoFiscal, LinkedVoucherAndThermalReportBlocks) {
  Bancada b;
  b.impressora.Registrador(49, "DINHEIRO        CARTAO          " + std::string(620 - 32, ' '));
  b.Ativar();
  TOrvoECFClass& d = b.ecf.ECF();
  d.CarregaFormasPagamento();
  b.impressora.EsquecerComandos();
  d.AbreCupomVinculado("123", "02", "", 10.00);
  ASSERT_EQ(b.impressora.Comandos().size(), 1u);
  EXPECT_EQ(b.impressora.Comandos()[0], "BCARTAO          00000000001000000123");

  // An older printer before version 310 opens the voucher by the method alone.
  Bancada antigo(false);
  antigo.impressora.RegistradorBcd(1, "0309");
  antigo.impressora.Registrador(32, RegistradorFormasPagamento("DINHEIRO"));
  antigo.Ativar();
  antigo.ecf.ECF().CarregaFormasPagamento();
  antigo.impressora.EsquecerComandos();
  antigo.ecf.ECF().AbreCupomVinculado("123", "01", "", 10.00);
  EXPECT_EQ(antigo.impressora.Comandos(), std::vector<std::string>{"BDINHEIRO        "});

  // 25 lines of 39 characters and a line feed: blocks end at the last line feed within 620.
  std::string texto;
  for (int i = 0; i < 25; ++i) texto += std::string(39, static_cast<char>('A' + i)) + "\n";
  b.impressora.EsquecerComandos();
  d.LinhaRelatorioGerencial(texto);
  const auto blocos = b.impressora.Comandos();
  ASSERT_EQ(blocos.size(), 2u);
  EXPECT_EQ(blocos[0], "\x14" + texto.substr(0, 600));
  EXPECT_EQ(blocos[1], "\x14" + texto.substr(600));
}

// ---- Cheques ----

TEST(BematechCheque, TheLayoutOfTheBankOrOfBank000) {
  Bancada b;
  b.Ativar();
  const std::string favorecido = std::string("JOSE") + std::string(41, ' ');
  const struct {
    const char* banco;
    std::string layout;
  } casos[] = {
      {"1", B({51, 10, 1, 6, 18, 50, 54, 71, 2, 5, 8, 10, 12})},
      {"999", B({51, 4, 1, 5, 6, 60, 65, 81, 1, 6, 8, 11, 14})},
  };
  for (const auto& c : casos) {
    b.impressora.EsquecerComandos();
    b.ecf.ECF().ImprimeCheque(c.banco, -123.45, "JOSE", "SAO PAULO", rtl::EncodeDate(2026, 3, 11), "OBS");
    ASSERT_EQ(b.impressora.Comandos().size(), 1u) << c.banco;
    EXPECT_EQ(Hex(b.impressora.Comandos()[0]),
              Hex("9" "00000000012345" + favorecido + std::string(18, ' ') + "SAO PAULO" + "11032026" + c.layout + "OBS"))
        << c.banco;
  }

  TempDir pasta;
  const auto arquivo = pasta / "BemaFi32.ini";
  std::ofstream(arquivo) << "[Formato]\n237=50,01,01,04,18,50,54,71,02,06,09,11,14\n";
  b.D().ModelosCheque().SetArquivoBemaFiINI(arquivo.string());
  EXPECT_EQ(ExceptionMessage([&] { b.ecf.ECF().ImprimeCheque("1", 1, "X", "Y", rtl::EncodeDate(2026, 3, 11)); }),
            "Modelo de cheque do Banco: 001 não encontrado");
}

// ---- Readings and their time-outs ----

// The driver with a record of the time-out each command ran with.
class BematechComEspiao : public TOrvoECFBematech {
 public:
  using TOrvoECFBematech::TOrvoECFBematech;
  std::vector<int32_t> timeouts;
  std::string EnviaComando_ECF(const std::string& cmd) override {
    timeouts.push_back(TimeOut());
    return TOrvoECFBematech::EnviaComando_ECF(cmd);
  }
};

TEST(BematechLeituras, LongReadingsRunWithTheirLeastTimeOutAndRestoreIt) {
  ScriptedSerialDevice outro_lado;
  ImpressoraBematech impressora;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Responder(impressora).Start();
  TOrvoECF ecf;
  ecf.SetPorta(outro_lado.SlavePath());
  BematechComEspiao d(&ecf);
  d.IntervaloAposComando = 0;
  d.SetTimeOut(2);
  d.Ativar();
  impressora.RespostaVariavel("\x08", "MEMORIA FISCAL\r\n");
  impressora.RespostaVariavel(">EC", "MFD\r\n");
  rtl::TStringList linhas;
  const struct {
    std::function<void()> leitura;
    int32_t minimo;
    std::string comando;
  } casos[] = {
      {[&] { d.LeituraMemoriaFiscal(10, 20); }, 90, "\x08" "000010000020I"},
      {[&] { d.LeituraMemoriaFiscal(10, 20, true); }, 90, "\x08" "000010000020i"},
      {[&] { d.LeituraMemoriaFiscalSerial(1, 100, linhas); }, 79, "\x08" "000001000100R"},
      {[&] { d.LeituraMFDSerial(1, 10, linhas, {}); }, 48, ">EC0000010000101"},
  };
  for (const auto& c : casos) {
    impressora.EsquecerComandos();
    d.timeouts.clear();
    c.leitura();
    ASSERT_FALSE(d.timeouts.empty());
    EXPECT_GE(d.timeouts.back(), c.minimo) << Hex(c.comando);
    EXPECT_EQ(impressora.Comandos().back(), c.comando);
    EXPECT_EQ(d.TimeOut(), 2);
  }
  // Restored also when the printer refuses the reading.
  impressora.Status(">EC", 0, 0x01, 160);
  d.timeouts.clear();
  EXPECT_NE(ExceptionMessage([&] { d.LeituraMFDSerial(1, 10, linhas, {}); }), "");
  EXPECT_GE(d.timeouts.back(), 48);
  EXPECT_EQ(d.TimeOut(), 2);
  d.Desativar();
  outro_lado.Finish();
}

}  // namespace
}  // namespace orvo::ecf
