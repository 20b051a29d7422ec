// ecf/ecf_class_test.cpp — the driver base's command exchange against a printer on a
// pseudo-terminal and on a loopback TCP connection, its log, and the base answers of the driver
// interface.
#include "ecf/ecf_class.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ecf/ecf_test_support.h"
#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::ecf::testing::ImpressoraTeste;
using orvo::ecf::testing::kModeloECFTeste;
using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;
using orvo::testing::TempDir;

// A component on the test driver, its port the pseudo-terminal, its log in a temporary folder.
struct ImpressoraNoPty {
  explicit ImpressoraNoPty(ScriptedSerialDevice& outro_lado, const TempDir& pasta) {
    testing::RegistrarDriverECFTeste();
    ecf.SetModelo(kModeloECFTeste);
    ecf.Device().MapaPortas["COM1"] = outro_lado.SlavePath();
    ecf.SetPorta("COM1");
    ecf.SetArqLOG((pasta / "ecf.log").string());
  }
  std::string Log(const TempDir& pasta) const { return orvo::testing::ReadFileBytes(pasta / "ecf.log"); }
  TOrvoECF ecf;
};

double Segundos(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

TEST(TrocaDeComandos, AReplyTrickledOneByteASecondCompletesBecauseEachByteMovesTheDeadline) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("LENTO\n");
  for (char c : std::string("1234")) outro_lado.Pause(1000).Reply(std::string(1, c));
  outro_lado.Pause(1000).Reply("\n").Start();
  TempDir pasta;
  ImpressoraNoPty impressora(outro_lado, pasta);
  impressora.ecf.SetTimeOut(3);
  impressora.ecf.Ativar();
  // Five seconds in all, longer than the time-out, but never three without a byte.
  EXPECT_EQ(impressora.ecf.ECF().EnviaComando("LENTO"), "1234");
  EXPECT_EQ(outro_lado.Finish(), "") << outro_lado.Transcript();
}

// A printer that sends part of a reply and falls silent did answer: the time-out after its last
// byte is an unreadable reply showing what came (control bytes by name, others outside ASCII as
// "?", a long one cut), kept and logged; nothing at all is a printer not answering.
TEST(TrocaDeComandos, APrinterThatStopsMidReplyIsAnUnreadableReplyWithWhatCameKeptAndLogged) {
  const std::string kPrefixo = "Resposta da impressora ilegível: a impressora Teste enviou \"";
  const std::string kSufixo = "\" e parou sem completar a resposta";
  struct Caso {
    const char* nome;
    std::string parte;  // what the printer sends of its reply; empty: nothing
    std::string erro;
  } casos[] = {
      {"part of a reply", "PARC", kPrefixo + "PARC" + kSufixo},
      {"another protocol", "\x06zz9\x15garb\xFF", kPrefixo + "[ACK]zz9[NAK]garb?" + kSufixo},
      {"a long one", std::string(200, 'A'), kPrefixo + std::string(kTrechoDaRespostaIncompleta, 'A') + "…" + kSufixo},
      {"nothing", "", "Impressora Teste não está respondendo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScriptedSerialDevice outro_lado;
    ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
    outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("X\n");
    if (!c.parte.empty()) outro_lado.Reply(c.parte);
    outro_lado.Start();
    TempDir pasta;
    ImpressoraNoPty impressora(outro_lado, pasta);
    impressora.ecf.SetTimeOut(1);
    impressora.ecf.SetReTentar(false);
    impressora.ecf.Ativar();
    TOrvoECFClass& driver = impressora.ecf.ECF();
    driver.ComandoLOG = "Comando X";
    driver.IgnorarErroSemPapel = true;
    try {
      driver.EnviaComando("X");
      FAIL() << "no time-out";
    } catch (const EOrvoECFTimeOut& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
    EXPECT_EQ(driver.RespostaComando, c.parte);
    EXPECT_FALSE(driver.AguardandoResposta());
    EXPECT_FALSE(driver.IgnorarErroSemPapel);
    EXPECT_EQ(driver.ComandoLOG, "");
    const std::string log = impressora.Log(pasta);
    EXPECT_NE(log.find("Comando X"), std::string::npos) << log;
    EXPECT_NE(log.find("----------------- ERRO -----------------\r\n" + c.erro + "\r\n" + std::string(40, '-')),
              std::string::npos)
        << log;
    if (c.parte == "PARC") {
      EXPECT_NE(log.find("RespostaComando: PARC"), std::string::npos) << log;
      EXPECT_NE(log.find("    RX <- PARC"), std::string::npos) << log;
    }
    outro_lado.Finish();
  }
}

TEST(TrocaDeComandos, WithoutAnAnswerHandlerTheRetryQuestionIsAnsweredNoAndLogged) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("X\n").Start();
  TempDir pasta;
  ImpressoraNoPty impressora(outro_lado, pasta);
  impressora.ecf.SetTimeOut(1);
  impressora.ecf.Ativar();
  ASSERT_TRUE(impressora.ecf.ReTentar());
  EXPECT_EQ(ExceptionMessage([&] { impressora.ecf.ECF().EnviaComando("X"); }),
            "Impressora Teste não está respondendo");
  EXPECT_NE(impressora.Log(pasta).find("A impressora Teste não está repondendo. Deseja tentar novamente ? Não"),
            std::string::npos)
      << impressora.Log(pasta);
  outro_lado.Finish();
}

TEST(TrocaDeComandos, ARetryAnsweredYesGivesAFreshTimeOutAndKeepsWhatCameBefore) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("X\n").Reply("AB").Pause(1800).Reply("C\n").Start();
  TempDir pasta;
  ImpressoraNoPty impressora(outro_lado, pasta);
  impressora.ecf.SetTimeOut(1);
  int perguntas = 0;
  impressora.ecf.SetOnMsgRetentar([&](const std::string& mensagem, const std::string& situacao, bool& resposta) {
    EXPECT_EQ(mensagem, "A impressora Teste não está repondendo.");
    EXPECT_EQ(situacao, "LerResposta");
    resposta = ++perguntas < 3;
  });
  impressora.ecf.Ativar();
  EXPECT_EQ(impressora.ecf.ECF().EnviaComando("X"), "ABC");
  EXPECT_GE(perguntas, 1);
  EXPECT_EQ(outro_lado.Finish(), "") << outro_lado.Transcript();
}

TEST(TrocaDeComandos, ASecondCommandFromAnotherThreadWhileOneWaitsIsRefusedAsBusy) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("LONGO\n").Pause(1500).Reply("FIM\n").Start();
  TempDir pasta;
  ImpressoraNoPty impressora(outro_lado, pasta);
  impressora.ecf.SetTimeOut(3);
  impressora.ecf.Ativar();
  TOrvoECFClass& driver = impressora.ecf.ECF();
  std::string resposta;
  std::thread primeiro([&] { resposta = driver.EnviaComando("LONGO"); });
  while (!driver.AguardandoResposta()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string segundo;
  std::thread outro([&] {
    try {
      driver.EnviaComando("OUTRO");
    } catch (const EOrvoECFOcupado& e) {
      segundo = e.what();
    }
  });
  outro.join();
  EXPECT_EQ(segundo, "Componente OrvoECF ocupado\r\nAguardando resposta do comando anterior");
  // The refused command left the waiting one's guard in place.
  EXPECT_TRUE(driver.AguardandoResposta());
  primeiro.join();
  EXPECT_EQ(resposta, "FIM");
  EXPECT_FALSE(driver.AguardandoResposta());
  EXPECT_EQ(outro_lado.Finish(), "") << outro_lado.Transcript();
}

TEST(TrocaDeComandos, ALongerTimeOutForOneCommandIsUsedAndTheConfiguredOneRestored) {
  struct Caso {
    const char* nome;
    bool responde;
  };
  for (const Caso& caso : {Caso{"a reply after 5 s", true}, Caso{"no reply", false}}) {
    SCOPED_TRACE(caso.nome);
    ScriptedSerialDevice outro_lado;
    ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
    outro_lado.Expect("ID\n").Reply("ORVO-TESTE\n").Expect("LEITURA\n");
    if (caso.responde) outro_lado.Pause(5000).Reply("OK\n");
    outro_lado.Start();
    TempDir pasta;
    ImpressoraNoPty impressora(outro_lado, pasta);
    impressora.ecf.SetTimeOut(3);
    impressora.ecf.SetReTentar(false);
    impressora.ecf.Ativar();
    const auto inicio = std::chrono::steady_clock::now();
    const std::string erro = ExceptionMessage([&] { impressora.ecf.ECF().EnviaComando("LEITURA", 10); });
    if (caso.responde) {
      EXPECT_EQ(erro, "");
      EXPECT_EQ(impressora.ecf.ECF().RespostaComando, "OK\n");
    } else {
      EXPECT_EQ(erro, "Impressora Teste não está respondendo");
      EXPECT_GE(Segundos(inicio), 9.5);
    }
    EXPECT_EQ(impressora.ecf.TimeOut(), 3);
    outro_lado.Finish(12000);
  }
}

TEST(TrocaDeComandos, TheSameExchangeRunsOverALoopbackTcpConnection) {
  ImpressoraTeste impressora_tcp;
  testing::ServidorTCPTeste servidor([&](const std::string& recebido) { return impressora_tcp(recebido); });
  ASSERT_FALSE(servidor.Porta().empty());
  testing::RegistrarDriverECFTeste();
  TOrvoECF ecf;
  ecf.SetModelo(kModeloECFTeste);
  ecf.SetPorta(servidor.Porta());
  ecf.SetTimeOut(2);
  ecf.Ativar();
  EXPECT_EQ(ecf.Estado(), devices::estLivre);
  EXPECT_EQ(ecf.EnviaComando("ABRE"), "OK");
  EXPECT_EQ(ecf.Estado(), devices::estVenda);
  // The stand-in refuses a second coupon as the printer does.
  EXPECT_EQ(ExceptionMessage([&] { ecf.EnviaComando("ABRE"); }), "Cupom Fiscal aberto");
  EXPECT_EQ(ecf.EnviaComando("FECHA"), "OK");
  ecf.Desativar();
}

TEST(TrocaDeComandos, ControlePortaClosesTheDeviceAfterEachCommandAndTheNextReopensIt) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  outro_lado.Responder(ImpressoraTeste()).Start();
  TempDir pasta;
  ImpressoraNoPty impressora(outro_lado, pasta);
  impressora.ecf.Ativar();
  impressora.ecf.SetControlePorta(true);
  EXPECT_EQ(impressora.ecf.EnviaComando("ESTADO"), "LIVRE");
  EXPECT_FALSE(impressora.ecf.Device().Ativo());
  EXPECT_EQ(impressora.ecf.EnviaComando("ESTADO"), "LIVRE");
  const std::string log = impressora.Log(pasta);
  EXPECT_NE(log.find("   Desativando a porta: COM1"), std::string::npos) << log;
  EXPECT_NE(log.find("   Ativando a porta: COM1"), std::string::npos) << log;
  outro_lado.Finish();
}

TEST(TrocaDeComandos, ACommandOnAClosedDeviceThatCannotOpenIsRefusedAndLogged) {
  TempDir pasta;
  TOrvoECF ecf;
  TOrvoECFClass& driver = ecf.ECF();
  driver.ArqLOG = (pasta / "ecf.log").string();
  ecf.Device().MapaPortas["COM1"] = (pasta / "nao-existe").string();
  EXPECT_FALSE(ExceptionMessage([&] { driver.EnviaComando("X"); }).empty());
  EXPECT_FALSE(driver.AguardandoResposta());
  EXPECT_NE(orvo::testing::ReadFileBytes(pasta / "ecf.log").find("----------------- ERRO -----------------"),
            std::string::npos);
}

// ---- The log ----

TEST(LogDoDriver, LinesCarryTheTimeStampControlBytesByNameAndAHandledLineStaysOutOfTheFile) {
  TempDir pasta;
  TOrvoECF ecf;
  TOrvoECFClass& driver = ecf.ECF();
  driver.ArqLOG = (pasta / "ecf.log").string();
  const rtl::TLocalClock anterior =
      rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 3, 5, 14, 7, 9, 42); });
  std::vector<std::string> entregues;
  driver.OnGravarLog = [&](const std::string& linha, bool& tratado) {
    entregues.push_back(linha);
    tratado = linha.find("SEGREDO") != std::string::npos;
  };
  struct Caso {
    std::string texto;
    bool traduz;
    std::string no_arquivo;  // empty: not in the file
  };
  const Caso casos[] = {
      {"                TX -> \x02" "ABC\x03", true, "-- 05/03 14:07:09:042                 TX -> [STX]ABC[ETX]"},
      {"Estado", false, "-- 05/03 14:07:09:042 Estado"},
      {"linha SEGREDO", false, ""},
      {"\x02sem traducao", false, "-- 05/03 14:07:09:042 \x02sem traducao"},
  };
  for (const Caso& caso : casos) driver.GravaLog(caso.texto, caso.traduz);
  rtl::SetLocalClock(anterior);
  const std::string log = orvo::testing::ReadFileBytes(pasta / "ecf.log");
  std::string esperado;
  for (const Caso& caso : casos)
    if (!caso.no_arquivo.empty()) esperado += caso.no_arquivo + "\r\n";
  EXPECT_EQ(log, esperado);
  ASSERT_EQ(entregues.size(), std::size(casos));
  EXPECT_EQ(entregues[0], "                TX -> [STX]ABC[ETX]");
}

// ---- Base answers ----

TEST(DriverBase, AnOperationNoDriverOverridesNamesItselfAndTheModel) {
  TOrvoECF ecf;
  ASSERT_EQ(ecf.Modelo(), ecfNenhum);
  try {
    ecf.VendeItem("1", "ITEM", "T18", 1, 10);
    FAIL() << "no error";
  } catch (const EOrvoECFCMDInvalido& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Procedure: VendeItem \r\n não implementada para a Impressora: Não Definido",
                                          0),
              0u)
        << e.what();
  }
  struct Caso {
    const char* operacao;
    std::function<void()> chamada;
    std::string inicio;
  };
  TOrvoECFClass& d = ecf.ECF();
  const Caso casos[] = {
      {"CancelaNaoFiscal reaches CancelaCupom", [&] { d.CancelaNaoFiscal(); }, "Procedure: CancelaCupom "},
      {"ProgramaRelatorioGerencial", [&] { std::string s; d.ProgramaRelatorioGerencial(s); },
       "Procedure: ProgramaRelatóriosGerenciais "},
      {"DadosUltimaReducaoZ", [&] { d.DadosUltimaReducaoZ(); }, "Procedure: DadosUltimaReducaoZ "},
      {"AbreGaveta", [&] { d.AbreGaveta(); }, "A Impressora Não Definido não manipula Gavetas"},
      {"LeituraCMC7", [&] { d.LeituraCMC7(); },
       "Rotina de Leitura de CMC7 de Cheques não implementada para Impressora Não Definido "},
      {"DataHoraSB", [&] { d.DataHoraSB(); }, "Procedure: LeituraMemoriaFiscalSerial "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.operacao);
    EXPECT_EQ(ExceptionMessage(caso.chamada).rfind(caso.inicio, 0), 0u) << ExceptionMessage(caso.chamada);
  }
}

// The basic software's date is read from the fiscal memory of the current reduction: a count of
// reductions or a date there that does not read is the named error, never the first reduction's
// memory nor a date of 0.
TEST(DriverBase, TheBasicSoftwareDateIsReadFromTheFiscalMemoryOrIsTheNamedError) {
  struct DriverComMemoria : TOrvoECFClass {
    using TOrvoECFClass::TOrvoECFClass;
    using TOrvoECFClass::LeituraMemoriaFiscalSerial;
    std::string crz = "0003", versao = "01.00.01 15/12/2026 10:30:45";
    int32_t lida = -1;
    std::string NumCRZ() override { return crz; }
    void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t, rtl::TStringList& Linhas, bool) override {
      lida = ReducaoInicial;
      Linhas.Add("SOFTWARE BASICO");
      Linhas.Add(versao);
    }
  };
  TOrvoECF ecf;
  {
    DriverComMemoria d(&ecf);
    EXPECT_EQ(d.DataHoraSB(), rtl::EncodeDateTime(2026, 12, 15, 10, 30, 45, 0));
    EXPECT_EQ(d.lida, 3);
  }
  const struct {
    const char* crz;
    const char* versao;
    std::string erro;
  } casos[] = {
      {"00x3", "01.00.01 15/12/2026 10:30:45", "Campo NumCRZ com conteúdo inválido: \"00x3\""},
      {"0003", "01.00.01 31/02/2026 10:30:45",
       "Campo DataHoraSB com conteúdo inválido: \"01.00.01 31/02/2026 10:30:45\""},
  };
  for (const auto& c : casos) {
    DriverComMemoria d(&ecf);
    d.crz = c.crz;
    d.versao = c.versao;
    EXPECT_EQ(ExceptionMessage([&] { d.DataHoraSB(); }), "Resposta da impressora ilegível: " + c.erro) << c.crz;
  }
}

TEST(DriverBase, TestaPodeAbrirCupomAnswersTrueOnlyWhenFreeAndSaysWhyOtherwise) {
  struct DriverNoEstado : TOrvoECFClass {
    using TOrvoECFClass::TOrvoECFClass;
    TOrvoECFEstado estado = devices::estLivre;
    TOrvoECFEstado Estado() override { return estado; }
  };
  TOrvoECF ecf;
  DriverNoEstado driver(&ecf);
  struct Caso {
    TOrvoECFEstado estado;
    std::string mensagem;
  };
  const Caso casos[] = {
      {devices::estLivre, ""},
      {devices::estNaoInicializada, "Impressora nao foi Inicializada (Ativo = false)"},
      {devices::estVenda, "Cupom Fiscal aberto"},
      {devices::estBloqueada, "Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00"},
      {devices::estRequerZ, "Redução Z de dia anterior não emitida.\n Imprima uma Redução Z para poder vender"},
      {devices::estRequerX,
       "A impressora Não Definido requer Leitura X todo inicio de dia.\n Imprima uma Leitura X para poder vender"},
      {devices::estPagamento, "Estado da impressora Não Definido  é \r\n estPagamento (não é Livre) "},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(NomeEstadoECF(caso.estado));
    driver.estado = caso.estado;
    EXPECT_EQ(ExceptionMessage([&] { EXPECT_TRUE(driver.TestaPodeAbrirCupom()); }), caso.mensagem);
  }
}

TEST(DriverBase, TagsAndCodePage) {
  TOrvoECF ecf;
  TOrvoECFClass& d = ecf.ECF();
  EXPECT_EQ(d.TraduzirTagBloco("<N>", "abc"), "abc");
  EXPECT_TRUE(d.PossuiTagCodBarra("x<ean13>789</ean13>"));
  EXPECT_FALSE(d.PossuiTagCodBarra("x<EAN13>789</EAN13>"));
  EXPECT_EQ(d.CodificarPaginaDeCodigoECF("Ação"), "Acao");
  d.PaginaDeCodigo = 850;
  EXPECT_EQ(d.CodificarPaginaDeCodigoECF("Ç"), "\x80");
  EXPECT_EQ(d.DecodificarPaginaDeCodigoECF("\x80"), "Ç");
}

// A fixed-width field is cut by characters and sent in the printer's code page, whether the text
// comes as UTF-8 (codes, units, operator, cheque) or already in the code page (what the component
// converted): an accented letter at the cut is kept whole or left out whole.
TEST(DriverBase, AFixedWidthFieldIsCutByCharactersInThePrintersCodePage) {
  const struct {
    uint16_t pagina;
    const char* texto;
    int largura;
    std::string esperado;
  } casos[] = {
      {1252, "AÇÃO", 3, "A\xC7\xC3"},
      {1252, "AÇÃO", 6, "A\xC7\xC3O  "},
      {1252, "A\xC7\xC3O", 3, "A\xC7\xC3"},
      {850, "AÇÃO", 2, "A\x80"},
      {850, "A\x80\xC7O", 3, "A\x80\xC7"},
      {850, "A\x80\xC7O", 5, "A\x80\xC7O "},
      {0, "AÇÃO", 3, "ACA"},
      {1252, "", 2, "  "},
      {1252, "AÇÃO", 0, ""},
  };
  for (const auto& c : casos) {
    TOrvoECF ecf;
    ecf.SetPaginaDeCodigo(c.pagina);
    EXPECT_EQ(ecf.ECF().TextoFixoECF(c.texto, c.largura), c.esperado) << c.pagina << " " << c.texto << " " << c.largura;
  }
}

TEST(DriverBase, TheWaitingProcedureRunsOneAtATimeMovesItsStatesAndRaisesItsErrorsAfterwards) {
  TOrvoECF ecf;
  TOrvoECFClass& d = ecf.ECF();
  std::vector<std::string> mensagens;
  d.OnMsgAguarde = [&](const std::string& m) { mensagens.push_back(m); };
  EXPECT_EQ(d.FormMsgEstado(), fmsNenhum);
  // Nested: refused; the outer one ends normally.
  std::string aninhada;
  EXPECT_TRUE(d.FormMsgDoProcedure(
      [&] {
        EXPECT_EQ(d.FormMsgEstado(), fmsProcessando);
        d.FormMsgPinta("trabalhando");
        aninhada = ExceptionMessage([&] { d.FormMsgDoProcedure([] {}, 0); });
      },
      0));
  EXPECT_EQ(aninhada, "Erro. Chamada recurssiva de FormMsgDoProcedure");
  EXPECT_EQ(d.FormMsgEstado(), fmsConcluido);
  EXPECT_EQ(mensagens, (std::vector<std::string>{"trabalhando", ""}));
  // Without a closing key nothing aborts; with one, the key ends it as aborted.
  d.FormMsgDoProcedure([&] { d.Abortar(); }, 0);
  EXPECT_EQ(d.FormMsgEstado(), fmsConcluido);
  d.FormMsgDoProcedure([&] { d.Abortar(); }, 'C');
  EXPECT_EQ(d.FormMsgEstado(), fmsAbortado);
  // An error inside comes out afterwards as the fiscal printer's error, and the next call runs.
  try {
    d.FormMsgDoProcedure([] { throw std::runtime_error("falha dentro"); }, 0);
    FAIL() << "no error";
  } catch (const EOrvoECFErro& e) {
    EXPECT_STREQ(e.what(), "falha dentro");
  }
  EXPECT_TRUE(d.FormMsgDoProcedure([] {}, 0));
}

TEST(DriverBase, PathDLLReadsBackWithATrailingBackslash) {
  TOrvoECF ecf;
  TOrvoECFClass& d = ecf.ECF();
  EXPECT_EQ(d.PathDLL(), "");
  d.SetPathDLL(" C:\\ECF ");
  EXPECT_EQ(d.PathDLL(), "C:\\ECF\\");
}

// The drivers' reads of a printer's numbers: blank is 0 (the printers pad), what read before
// reads the same, and a text that is no number is an error naming the field and the text.
TEST(RespostaDaImpressora, NumbersThatDoNotReadAreErrorsNamingTheField) {
  struct Caso {
    const char* texto;
    double valor;
    bool valido;
  } decimais[] = {
      {"", 0, true},        {"   ", 0, true},    {"0012345", 12345, true}, {" 17,00 ", 17, true},
      {"1.234,56", 1234.56, true}, {"-3", -3, true}, {"12O45", 0, false}, {"1,2,x", 0, false},
      {"nan", 0, false},    {"??", 0, false},
  };
  for (const Caso& c : decimais) {
    const std::string erro = orvo::testing::ExceptionMessage([&] {
      EXPECT_DOUBLE_EQ(NumeroDaResposta(c.texto, "GT"), c.valor) << c.texto;
    });
    EXPECT_EQ(erro, c.valido ? "" : std::string("Resposta da impressora ilegível: Campo GT com conteúdo inválido: \"") +
                                        c.texto + "\"")
        << c.texto;
  }
  // The whole numbers: blank is the default where the printers pad a field, digits alone where
  // they always write them, hexadecimal digits for a status byte.
  using Leitura = int64_t (*)(std::string_view);
  const Leitura inteiro = [](std::string_view t) { return InteiroDaResposta(t, "CRZ", 7); };
  const Leitura digitos = [](std::string_view t) { return DigitosDaResposta(t, "CRZ"); };
  const Leitura hexa = [](std::string_view t) { return HexaDaResposta(t, "CRZ"); };
  const struct {
    Leitura ler;
    const char* texto;
    int64_t valor;
    bool valido;
  } inteiros[] = {
      {inteiro, "", 7, true}, {inteiro, " 0042", 42, true}, {inteiro, "-1", -1, true}, {inteiro, "+5", 5, true},
      {inteiro, "4 2", 0, false}, {inteiro, "12a", 0, false}, {inteiro, "+", 0, false}, {inteiro, "+-5", 0, false},
      {inteiro, "9223372036854775807", INT64_MAX, true},
      // Beyond 64 bits: the same named error, not an unnamed range error.
      {inteiro, "9999999999999999999", 0, false}, {inteiro, "99999999999999999999", 0, false}, {inteiro, "00000000000000000000123", 123, true},
      {digitos, "0042", 42, true}, {digitos, "", 0, false}, {digitos, " 4", 0, false}, {digitos, "4 ", 0, false},
      {digitos, "+4", 0, false}, {digitos, "-4", 0, false},
      {hexa, "", 0, true}, {hexa, " 8A", 0x8A, true}, {hexa, "ff", 0xFF, true}, {hexa, "0G", 0, false},
      {hexa, "-1", 0, false}, {hexa, "0x1", 0, false}, {hexa, "A 1", 0, false},
  };
  for (const auto& c : inteiros) {
    const std::string erro = orvo::testing::ExceptionMessage([&] { EXPECT_EQ(c.ler(c.texto), c.valor) << c.texto; });
    EXPECT_EQ(erro, c.valido ? "" : std::string("Resposta da impressora ilegível: Campo CRZ com conteúdo inválido: \"") +
                                        c.texto + "\"")
        << c.texto;
  }
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { NumeroDaResposta("x"); }),
            "Resposta da impressora ilegível: conteúdo inválido: \"x\"");
  EXPECT_THROW(InteiroDaResposta("9x"), EOrvoECFErro);
  // A field the printer always fills: blank is no number either.
  EXPECT_EQ(orvo::testing::ExceptionMessage([] { InteiroDaResposta("  ", "COO", std::nullopt); }),
            "Resposta da impressora ilegível: Campo COO com conteúdo inválido: \"\"");
}

}  // namespace
}  // namespace orvo::ecf
