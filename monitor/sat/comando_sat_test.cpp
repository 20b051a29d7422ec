// The SAT commands through the monitor's command file, on the SAT library of the tests, a fake
// TEF-dial payment manager and the print sink: the answers of a sale accepted, refused and
// failed, what reaches the device, the saved CF-e, the receipt's print jobs by print mode, copies
// and card payments, the cancellation, the reprint, the probe and the temporary answer file.
#include "monitor/sat/comando_sat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "platform/report/output.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "sat/sat.h"
#include "sat/sat_dinamico.h"
#include "sat/sat_modelos.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using teste::GerenciadorTEFSimulado;

constexpr const char* kCRLF = "\r\n";

class ComandoSAT : public ::testing::Test {
 protected:
  void SetUp() override {
    orvo::sat::RegistrarModelosSAT();
    DefinirPastaDoPrograma(dir.path().string());
    relogio_anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 1, 15, 10, 0, 0, 0); });
    sink.Queues = {"padrao", "Cupons"};
    monitor.VigiarPasta = false;
    monitor.ListarImpressoras = [this] { return sink.Queues; };
    RegistrarComandoSAT(monitor, teste::ExtratoDoRolo());
    parte = monitor.Parte<TMonitorSAT>();
  }
  void TearDown() override { rtl::SetLocalClock(relogio_anterior); }

  // "Vestrel_DFe.ini" with the stub library, the receipt printer and the given sections' lines,
  // then the start of the monitor.
  // Once started, the settings are read again as a save on the configuration pages does.
  void Iniciar(const std::string& sat = "", const std::string& danfe = "Copias=1\r\n") {
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\nImpressora=Cupons\r\n[DANFE]\r\n" +
                                                danfe + "[SAT]\r\nNomeDLL=" + stub.Caminho() + "\r\nTEFPasta=" +
                                                (dir / "C").string() + "\r\n" + sat);
    if (iniciado) {
      monitor.LerIni();
      return;
    }
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    iniciado = true;
  }
  // The payment manager on the exchange folder, its waits on its own clock.
  void Gerenciador(GerenciadorTEFSimulado::Roteiro roteiro) {
    gerenciador = std::make_unique<GerenciadorTEFSimulado>(dir / "C", std::move(roteiro));
    parte->TEF.Config.Dormir = [g = gerenciador.get()](int ms) { g->Dormir(ms); };
  }
  // Runs one command through the command file; the answer file's content, taken.
  std::string Executar(const std::string& texto) {
    WriteFileBytes(dir / "ENTNFE.TXT", texto);
    monitor.DoOrvoTimer();
    const fs::path saida = dir / "SAINFE.TXT";
    std::string resposta = fs::exists(saida) ? rtl::Cp1252ToUtf8(ReadFileBytes(saida)) : "(sem resposta)";
    fs::remove(saida);
    return resposta;
  }
  // The receipt jobs printed (their titles begin "CFe"), taken with the others.
  std::vector<report::RecordingPrintSink::Job> Extratos() {
    std::vector<report::RecordingPrintSink::Job> extratos;
    for (const auto& job : sink.Jobs)
      if (job.Title.rfind("CFe", 0) == 0) extratos.push_back(job);
    sink.Jobs.clear();
    return extratos;
  }
  // The sale INI "vendas/v1.ini" (teste::IniDeVenda) and its command.
  std::string Venda(const std::string& ide = "", const std::string& pagamentos = teste::kPagamentoEmDinheiro,
                    const std::string& extra = "") {
    fs::create_directories(dir / "vendas");
    WriteFileBytes(dir / "vendas" / "v1.ini", teste::IniDeVenda(ide, pagamentos, extra));
    return "SAT.CriarEnviar(vendas/v1.ini)";
  }
  std::vector<std::string> Chamadas(const std::string& funcao) {
    std::vector<std::string> chamadas;
    for (const std::string& linha : stub.Diario())
      if (linha.rfind(funcao + "|", 0) == 0) chamadas.push_back(linha);
    return chamadas;
  }
  std::string SessaoDa(const std::string& chamada) {
    const size_t a = chamada.find('|') + 1;
    return chamada.substr(a, chamada.find('|', a) - a);
  }

  orvo::testing::SatStub stub;
  orvo::testing::TempDir dir;
  rtl::TLocalClock relogio_anterior;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink trocado{sink};
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  TMonitorSAT* parte = nullptr;
  std::unique_ptr<GerenciadorTEFSimulado> gerenciador;
  bool iniciado = false;
};

// A sale the device accepts: the "[Retorno]" block of seven lines without a line of its own at
// the end, the INI's items sent, the CF-e saved in the month's folder, the receipt printed on the
// receipt printer with the copies of the settings, as one job.
TEST_F(ComandoSAT, AnAcceptedSaleAnswersTheBlockSavesAndPrints) {
  Iniciar("", "Copias=2\r\n");
  stub.Responder("EnviarDadosVenda", teste::RespostaVendaAceita());
  const std::string resposta = Executar(Venda());
  const auto vendas = Chamadas("EnviarDadosVenda");
  ASSERT_EQ(vendas.size(), 1u);
  const std::string chave = teste::ChaveDoCFeDoAparelho();
  EXPECT_EQ(resposta, std::string("[Retorno]") + kCRLF + "Sucesso=1" + kCRLF + "Sessao=" + SessaoDa(vendas[0]) + kCRLF +
                          "Codigo=6000" + kCRLF + "Mensagem=Emitido com sucesso + conteudo notas." + kCRLF +
                          "NumeroCFe=12" + kCRLF + "ChaveCFe=" + chave + kCRLF);
  // The sale data as the writer makes them (UTF-8, declared), with the items of the INI.
  EXPECT_NE(vendas[0].find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos) << vendas[0];
  EXPECT_NE(vendas[0].find("<cProd>789001</cProd>"), std::string::npos);
  EXPECT_NE(vendas[0].find("<cProd>789002</cProd>"), std::string::npos);
  EXPECT_NE(vendas[0].find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "NFs" / "202601" / "SAT" / "Vendas" / ("AD" + chave + ".xml")));
  const auto extratos = Extratos();
  ASSERT_EQ(extratos.size(), 1u);
  EXPECT_EQ(extratos[0].Queue, "Cupons");
  EXPECT_EQ(extratos[0].Copies, 2);
}

TEST_F(ComandoSAT, ARefusedSaleAnswersFiveLinesAndPrintsNothing) {
  Iniciar();
  stub.Responder("EnviarDadosVenda", "06001|1001|Código de ativação inválido|0|");
  const std::string resposta = Executar(Venda());
  const auto vendas = Chamadas("EnviarDadosVenda");
  ASSERT_EQ(vendas.size(), 1u);
  EXPECT_EQ(resposta, std::string("[Retorno]") + kCRLF + "Sucesso=0" + kCRLF + "Sessao=" + SessaoDa(vendas[0]) + kCRLF +
                          "Codigo=6001" + kCRLF + "Mensagem=Código de ativação inválido" + kCRLF);
  EXPECT_TRUE(sink.Jobs.empty());
}

// The print mode, the copy count and the card payments decide the receipt's print.
TEST_F(ComandoSAT, PrintModeCopiesAndCardPaymentsDecideThePrint) {
  const std::string cartao = "[Pagto001]\r\ncMP=01\r\nvMP=42,29\r\n[Pagto002]\r\ncMP=03\r\nvMP=10\r\n";
  const std::string dinheiro = teste::kPagamentoEmDinheiro;
  struct {
    const char* caso;
    std::string sat;         // keys of section "SAT"
    std::string danfe;       // keys of section "DANFE"
    std::string ide;         // keys added to section "ide" of the sale INI
    std::string pagamentos;  // its payment sections
    std::string extra;       // its other sections
    int copias;              // copies of the receipt job; 0: no receipt job
  } casos[] = {
      {"print mode V", "", "Copias=3\r\n", "ModoImp= V \r\n", dinheiro, "", 0},
      {"print mode I", "", "Copias=3\r\n", "ModoImp=I\r\n", dinheiro, "", 3},
      {"no print mode", "", "Copias=3\r\n", "", dinheiro, "", 3},
      {"copies 0 print once", "", "Copias=0\r\n", "", dinheiro, "", 1},
      {"card payment on the receipt", "TEF=1\r\n", "Copias=3\r\n", "", cartao, "", 2},
      {"separate card voucher", "TEF=1\r\nTEFSeparado=1\r\n", "Copias=3\r\n", "", dinheiro,
       "[TEF001]\r\ncMP=03\r\nvMP=10\r\n", 1},
      {"card payment without TEF enabled", "", "Copias=3\r\n", "", cartao, "", 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Iniciar(c.sat, c.danfe);
    Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", "029-001 = \"COMPROVANTE\"\r\n"});
    stub.Responder("EnviarDadosVenda", teste::RespostaVendaAceita());
    const std::string resposta = Executar(Venda(c.ide, c.pagamentos, c.extra));
    EXPECT_NE(resposta.find("Sucesso=1"), std::string::npos) << resposta;
    const auto extratos = Extratos();
    if (c.copias == 0) {
      EXPECT_TRUE(extratos.empty());
    } else {
      ASSERT_EQ(extratos.size(), 1u);
      EXPECT_EQ(extratos[0].Copies, c.copias);
    }
    gerenciador.reset();
    stub.Limpar();
  }
}

TEST_F(ComandoSAT, ACopyCountOfZeroBecomesOne) {
  Iniciar("", "Copias=0\r\n");
  stub.Responder("EnviarDadosVenda", teste::RespostaVendaAceita());
  Executar(Venda());
  EXPECT_EQ(monitor.Controles.edtNumCopia, "1");
}

// With the voucher printed on its own, the manager's response file is gone after the sale.
TEST_F(ComandoSAT, TheSeparateVoucherResponseIsDeletedAfterTheSale) {
  Iniciar("TEF=1\r\nTEFSeparado=1\r\n");
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", "029-001 = \"COMPROVANTE\"\r\n"});
  stub.Responder("EnviarDadosVenda", teste::RespostaVendaAceita());
  Executar(Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=10\r\n"));
  EXPECT_TRUE(parte->TEFImpresso());
  EXPECT_FALSE(fs::exists(dir / "C" / "Tef_dial" / "Resp" / "Intpos.001"));
  // The card voucher's two jobs and the receipt's one.
  EXPECT_EQ(sink.Jobs.size(), 3u);
}

// A card voucher that cannot be printed never stops the sale whose card is charged: the CF-e is
// sent, and the voucher's and the receipt's failures follow the sale's success.
TEST_F(ComandoSAT, AVoucherThatCannotBePrintedNeverStopsTheSale) {
  Iniciar("TEF=1\r\nTEFSeparado=1\r\n");
  sink.Queues.clear();  // no printer at all
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", "029-001 = \"COMPROVANTE\"\r\n"});
  stub.Responder("EnviarDadosVenda", teste::RespostaVendaAceita());
  const std::string resposta = Executar(Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=10\r\n"));
  ASSERT_EQ(Chamadas("EnviarDadosVenda").size(), 1u);
  EXPECT_TRUE(resposta.starts_with("[Retorno]\r\nSucesso=1\r\n")) << resposta;
  EXPECT_TRUE(resposta.ends_with("\r\nChaveCFe=" + parte->OrvoSAT1->CFe().infCFe.ID +
                                 "\r\nErro ao imprimir o comprovante do TEF: Nenhuma impressora padrão definida"
                                 "\r\nErro ao imprimir o extrato do CF-e: Nenhuma impressora padrão definida\r\n"))
      << resposta;
  EXPECT_TRUE(sink.Jobs.empty());
}

// A card amount that is no number, is missing or is not above zero ends the sale before any card
// is charged, naming its key; the amounts of every card section are read first, so a later one
// that is none charges no earlier card.
TEST_F(ComandoSAT, ACardAmountThatIsNoNumberChargesNoCard) {
  Iniciar("TEF=1\r\nTEFSeparado=1\r\n");
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", ""});
  const struct {
    const char* linha;  // the second card's amount line
    const char* mensagem;
  } casos[] = {
      {"vMP=dez\r\n", "[TEF002] vMP=\"dez\": não é um número"},
      {"vMP=0\r\n", "[TEF002] vMP=\"0\": o valor do pagamento com cartão deve ser maior que zero"},
      {"vMP=-5\r\n", "[TEF002] vMP=\"-5\": o valor do pagamento com cartão deve ser maior que zero"},
      {"vMP=\r\n", "[TEF002] vMP=\"\": "},
      {"", "[TEF002] vMP=\"\": "},
  };
  for (const auto& c : casos) {
    const std::string resposta = Executar(Venda("", teste::kPagamentoEmDinheiro,
                                                std::string("[TEF001]\r\ncMP=03\r\nvMP=10\r\n[TEF002]\r\ncMP=03\r\n") + c.linha));
    EXPECT_NE(resposta.find(std::string("\r\nCodigo=99999\r\nMensagem=") + c.mensagem), std::string::npos)
        << c.linha << resposta;
    EXPECT_TRUE(gerenciador->Pedidos().empty()) << c.linha;
    EXPECT_TRUE(Chamadas("EnviarDadosVenda").empty()) << c.linha;
  }
}

// Whatever fails before or while sending answers code 99999 with the component's session and
// the error's message; nothing then reaches the device.
TEST_F(ComandoSAT, FailuresAnswerCode99999) {
  struct {
    const char* caso;
    std::string sat;
    std::string mensagem;
  } casos[] = {
      {"card payment refused", "TEF=1\r\n", "Transacao NAO APROVADA ou CANCELADA PELO USUARIO."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Iniciar(c.sat);
    Gerenciador({{GerenciadorTEFSimulado::Resposta::Recusar}, "Imprime.txt", ""});
    const std::string resposta =
        Executar(Venda("", "[Pagto001]\r\ncMP=01\r\nvMP=42,29\r\n[Pagto002]\r\ncMP=03\r\nvMP=10\r\n"));
    // Nothing reached the device: no session, whatever an earlier command's reply held.
    EXPECT_EQ(resposta, std::string("[Retorno]") + kCRLF + "Sucesso=0" + kCRLF + "Sessao=0" + kCRLF + "Codigo=99999" +
                            kCRLF + "Mensagem=" + c.mensagem + kCRLF);
    EXPECT_TRUE(Chamadas("EnviarDadosVenda").empty());
    gerenciador.reset();
  }
}

// A till or data version of the settings that does not read: the sale is refused naming the key,
// and nothing reaches the device.
TEST_F(ComandoSAT, SettingsThatDoNotReadRefuseTheSaleNamingTheKey) {
  Iniciar();
  for (const char* linha : {"NumCaixa=abc\r\n", "VersaoEnt=x\r\n"}) {
    SCOPED_TRACE(linha);
    // The reading again is refused; the sale reads the SAT's keys from the file itself, and fails
    // naming the one that does not read.
    EXPECT_THROW(Iniciar(linha), EConfiguracaoIlegivel);
    const std::string resposta = Executar(Venda("", "[Pagto001]\r\ncMP=01\r\nvMP=52,29\r\n"));
    const std::string chave = std::string("[SAT] ") + std::string(linha).substr(0, std::string(linha).find('=')) + "=\"";
    EXPECT_NE(resposta.find("Sucesso=0"), std::string::npos) << resposta;
    EXPECT_NE(resposta.find(chave), std::string::npos) << resposta;
    EXPECT_TRUE(Chamadas("EnviarDadosVenda").empty());
  }
}

TEST_F(ComandoSAT, AMissingLibraryAnswersCode99999) {
  Iniciar();
  WriteFileBytes(dir / "Vestrel_DFe.ini", "[SAT]\r\nNomeDLL=" + (dir / "sat" / "libsat.so").string() + "\r\n");
  const std::string resposta = Executar(Venda());
  EXPECT_NE(resposta.find("Codigo=99999" + std::string(kCRLF) + "Mensagem=Arquivo não encontrado: " +
                          (dir / "sat" / "libsat.so").string()),
            std::string::npos)
      << resposta;
}

// A card approved before a payment refused (or a sale the device refuses) leaves the customer
// charged without a CF-e: the answer names what was approved.
TEST_F(ComandoSAT, ApprovedCardPaymentsOfAFailedSaleAreNamed) {
  Iniciar("TEF=1\r\nTEFSeparado=1\r\n");
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar, GerenciadorTEFSimulado::Resposta::Recusar}, "Imprime.txt", ""});
  std::string resposta = Executar(
      Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=10,5\r\n[TEF002]\r\ncMP=03\r\nvMP=5\r\n"));
  EXPECT_NE(resposta.find("Codigo=99999\r\nMensagem=Transacao NAO APROVADA ou CANCELADA PELO USUARIO. - Pagamento com "
                          "cartao aprovado pelo TEF sem CF-e emitido: 10,5 (forma 03, documento 1)\r\n"),
            std::string::npos)
      << resposta;
  EXPECT_TRUE(Chamadas("EnviarDadosVenda").empty());

  gerenciador.reset();
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", ""});
  stub.Responder("EnviarDadosVenda", "06010|1999|Erro de validação do conteúdo|0|");
  resposta = Executar(Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=7\r\n"));
  EXPECT_NE(resposta.find("Codigo=6010\r\nMensagem=Erro de validação do conteúdo - Pagamento com cartao aprovado pelo "
                          "TEF sem CF-e emitido: 7 (forma 03, documento 1)\r\n"),
            std::string::npos)
      << resposta;

  // The next sale failing before its own payments names none of the last sale's.
  // (an amount that is no number ends it before any card is charged).
  resposta = Executar(Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=abc\r\n"));
  EXPECT_NE(resposta.find("vMP"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("aprovado pelo TEF"), std::string::npos) << resposta;
}

// A sale the library did not answer in time may have its CF-e: the cards it charged are named as
// of a CF-e whose state is unknown, never as charged without one.
TEST_F(ComandoSAT, ApprovedCardPaymentsOfASaleTheLibraryDidNotAnswerAreOfACFeOfUnknownState) {
  Iniciar("TEF=1\r\nTEFSeparado=1\r\n");
  // A first sale binds the library; its driver then waits a short time for each call.
  stub.Responder("EnviarDadosVenda", "06010|1999|Erro de validação do conteúdo|0|");
  Executar(Venda());
  dynamic_cast<orvo::sat::TOrvoSATDinamico&>((*parte->OrvoSAT1).SAT()).TempoLimiteMs = 200;
  Gerenciador({{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", ""});
  stub.ResponderDepoisDe("EnviarDadosVenda", 800, "06010|1999|Erro de validação do conteúdo|0|");
  const std::string resposta = Executar(Venda("", teste::kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=7\r\n"));
  EXPECT_NE(resposta.find("não respondeu em 200 ms. Estado do CF-e desconhecido"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find(" - Pagamento com cartao aprovado pelo TEF, CF-e em estado desconhecido: 7 (forma 03, "
                          "documento 1)\r\n"),
            std::string::npos)
      << resposta;
  EXPECT_EQ(resposta.find("sem CF-e emitido"), std::string::npos) << resposta;
}

TEST_F(ComandoSAT, CancellationOfASale) {
  Iniciar();
  WriteFileBytes(dir / "cfe.xml", teste::CFeDoAparelho());
  stub.Responder("CancelarUltimaVenda", teste::RespostaCancelamentoAceito());
  EXPECT_EQ(Executar("SAT.cancelar(" + (dir / "cfe.xml").string() + ")"),
            "OK CFe: 35240511222333000181590009000040190000135\r\n");
  const auto cancelamentos = Chamadas("CancelarUltimaVenda");
  ASSERT_EQ(cancelamentos.size(), 1u);
  EXPECT_NE(cancelamentos[0].find("|CFe35240511222333000181590009000040190000127|"), std::string::npos);
  EXPECT_NE(cancelamentos[0].find("<infCFe chCanc=\"CFe35240511222333000181590009000040190000127\">"), std::string::npos)
      << cancelamentos[0];
  // The cancellation received is shown, and its receipt printed.
  EXPECT_NE(ReadFileBytes(dir / "mRecebido-temp.xml").find("CFe35240511222333000181590009000040190000135"),
            std::string::npos);
  const auto extratos = Extratos();
  ASSERT_EQ(extratos.size(), 1u);
  EXPECT_EQ(extratos[0].Title.rfind("CFeCan-", 0), 0u) << extratos[0].Title;

  // Without a file nothing is cancelled, also after a cancellation that succeeded: the answer says
  // so, never the device's last message (here a success's).
  EXPECT_EQ(Executar("SAT.cancelar()"), "Erro:Arquivo do CF-e não informado\r\n");
  EXPECT_EQ(Chamadas("CancelarUltimaVenda").size(), 1u);
  // A cancellation the device refuses.
  stub.Responder("CancelarUltimaVenda", "07007|1007|Cupom já cancelado|0|");
  EXPECT_EQ(Executar("SAT.cancelar(" + (dir / "cfe.xml").string() + ")"), "Erro: Cupom já cancelado\r\n");
  // A file that does not exist.
  EXPECT_EQ(Executar("SAT.cancelar(" + (dir / "nao.xml").string() + ")").rfind("Erro:", 0), 0u);
}

TEST_F(ComandoSAT, ReprintProbeAndUnknownMethods) {
  Iniciar();
  WriteFileBytes(dir / "cfe.xml", teste::CFeDoAparelho());
  EXPECT_EQ(Executar("SAT.imprimir(" + (dir / "cfe.xml").string() + ")"), "OK CFe\r\n");
  EXPECT_EQ(Extratos().size(), 1u);
  // Without a file there is no receipt, and no success either.
  for (const char* sem_arquivo : {"SAT.imprimir()", "SAT.imprimir", "SAT.imprimir(  )"}) {
    EXPECT_EQ(Executar(sem_arquivo), "Erro:Arquivo do CF-e não informado\r\n") << sem_arquivo;
    EXPECT_TRUE(Extratos().empty()) << sem_arquivo;
  }
  EXPECT_EQ(Executar("SAT.imprimir(" + (dir / "nao.xml").string() + ")").rfind("Erro:", 0), 0u);
  EXPECT_EQ(Executar("SAT.naoexiste"), "ERRO: Comando inválido (SAT.naoexiste)\r\n");
  EXPECT_TRUE(stub.Diario().empty());
}

// The probe answers with no library anywhere.
TEST_F(ComandoSAT, TheProbeNeedsNoLibrary) {
  WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[SAT]\r\nNomeDLL=/nao/existe.so\r\n");
  monitor.FormCreate();
  monitor.DoOrvoTimer();
  EXPECT_EQ(Executar("SAT.aberto"), "OK CFe\r\n");
}

// The temporary answer file is removed before every command; one that stays ends the command
// with the shell's error answer.
TEST_F(ComandoSAT, ATemporaryAnswerFileThatStaysIsAnError) {
  Iniciar();
  std::vector<std::string> apagados;
  parte->ApagarArquivoComEspera = [&](std::string_view arquivo, int limite) {
    apagados.push_back(std::string(arquivo) + " " + std::to_string(limite));
  };
  EXPECT_EQ(Executar("SAT.aberto"), "OK CFe\r\n");
  EXPECT_EQ(apagados, std::vector<std::string>{monitor.ArqSaiTMP + " 1000"});
  parte->ApagarArquivoComEspera = [](std::string_view arquivo, int) {
    throw orvo::foundation::EOrvoException("Erro ao apagar: " + std::string(arquivo));
  };
  EXPECT_EQ(Executar("SAT.aberto"), "ERRO: Erro ao apagar: " + monitor.ArqSaiTMP + "\r\n");
}

}  // namespace
}  // namespace orvo::monitor
