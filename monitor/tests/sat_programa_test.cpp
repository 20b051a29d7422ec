// The SAT commands through the monitor program: the point-of-sale program's sale INI and command
// file in; the answer file, the command log, the saved CF-e and the print record's jobs out, with
// the SAT library of the tests named in the settings as a user names the device maker's library
// (scripted through its folder, since the program loads it in its own process).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/util_bytes.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "monitor/tests/console_programa_test_support.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/tests/programa_test_support.h"
#include "sat/sat_dinamico.h"
#include "tests/support/test_support.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::SatStubPasta;
using orvo::testing::WriteFileBytes;

// The month's folder part "YYYYMM" by the local clock, as the program names it.
std::string AnoMes() { return orvo::testing::HoraLocal("%Y%m"); }

// What a command on a cancellation's file answers: it is no sale, and its receipt comes with the
// cancellation.
constexpr const char* kNaoEVenda =
    " é o cancelamento de um CF-e (CFeCanc), não uma venda: o extrato do cancelamento é impresso pelo SAT.cancelar "
    "quando o SAT aceita o cancelamento";

// The monitor with the SAT library of the tests, the receipt printer "Cupons", two copies.
class SATPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(roteiro.path());
    monitor.SetEnvironment(orvo::testing::kVariavelPastaSatStub, roteiro.path().string());
    // The library's end code faults when a call is still inside it, as a real one may: the
    // monitor's end must never run it then.
    monitor.SetEnvironment(orvo::testing::kVariavelFalhaNoFimSatStub, "1");
    monitor.SetQueues({"padrao", "Cupons"});
    monitor.Set("Geral", "Impressora", "Cupons");
    monitor.Set("DANFE", "Copias", "2");
    monitor.Set("SAT", "NomeDLL", orvo::testing::CaminhoDoSatStub());
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  // The sessions of the sales the library received.
  std::vector<std::string> SessoesDeVenda() const {
    std::vector<std::string> sessoes;
    for (const std::string& linha : stub.Diario())
      if (linha.rfind("EnviarDadosVenda|", 0) == 0) sessoes.push_back(linha.substr(17, linha.find('|', 17) - 17));
    return sessoes;
  }

  // Waits up to `limite` for the library to have received a sale; whether it came.
  bool AguardarVenda(std::chrono::seconds limite) const {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (SessoesDeVenda().empty() && std::chrono::steady_clock::now() < fim)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !SessoesDeVenda().empty();
  }

  // SIGTERM: the monitor must end within `prazo` with its normal status 0.
  void EncerrarComSigterm(std::chrono::milliseconds prazo) {
    const auto inicio = std::chrono::steady_clock::now();
    kill(monitor.Pid(), SIGTERM);
    const int status = monitor.WaitForExit(std::chrono::seconds(20));
    const auto demora = std::chrono::steady_clock::now() - inicio;
    if (status < 0) monitor.Kill();
    EXPECT_TRUE(status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << monitor.Output();
    EXPECT_LT(demora, prazo);
  }

  orvo::testing::TempDir roteiro;
  SatStubPasta stub{roteiro.path().string()};
  MonitorProgram monitor;
};

// As a new user tries it: the library named in the settings, a sale INI in the program folder,
// "SAT.CriarEnviar(venda.ini)": the seven-line block, the returned CF-e in the month's sale folder,
// the receipt on the receipt printer with the copies of the settings.
TEST_F(SATPrograma, ASaleAcceptedIsAnsweredSavedAndPrinted) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  const std::vector<std::string> sessoes = SessoesDeVenda();
  ASSERT_EQ(sessoes.size(), 1u);
  const std::string chave = ChaveDoCFeDoAparelho();
  EXPECT_EQ(r.Answer, "[Retorno]\r\nSucesso=1\r\nSessao=" + sessoes[0] +
                          "\r\nCodigo=6000\r\nMensagem=Emitido com sucesso + conteudo notas.\r\nNumeroCFe=12\r\nChaveCFe=" +
                          chave + "\r\n");
  EXPECT_NE(stub.Diario().back().find("<xProd>ARROZ 5KG</xProd>"), std::string::npos) << stub.Diario().back();
  EXPECT_TRUE(fs::exists(monitor / ("NFs/" + AnoMes() + "/SAT/Vendas/AD" + chave + ".xml")));
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Cupons");
  EXPECT_EQ(r.Jobs[0].Copies, 2);
  // The receipt of the CF-e the device returned.
  EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("Mercado Exemplo"), std::string::npos) << TextoDoPdf(r.Jobs[0].Pdf);
  // On the roll, its QR code readable.
  EXPECT_LT(LarguraDaPagina(r.Jobs[0].Pdf), 242);
  const std::string codigos = CodigosDoPdf(r.Jobs[0].Pdf);
  EXPECT_NE(codigos.find("QR-Code:" + chave + "|20240503143015|"), std::string::npos) << codigos;

  EXPECT_NE(Texto(r.Log).find("SAT.CriarEnviar(venda.ini)"), std::string::npos);
}

// A copies setting that is no number: the start is refused, so no sale reaches the device; read
// again in a running monitor it is refused, and the sale prints with the copies in force.
TEST_F(SATPrograma, AnUnreadableCopiesSettingStopsTheSaleBeforeTheDevice) {
  monitor.Set("DANFE", "Copias", "abc");
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  WriteFileBytes(monitor / "ENTNFE.TXT", "SAT.CriarEnviar(venda.ini)\r\n");
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  ASSERT_TRUE(monitor.Launch());
  const int status = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
  EXPECT_NE(monitor.Output().find("[DANFE] Copias=\"abc\": não é um número inteiro"), std::string::npos)
      << monitor.Output();
  EXPECT_TRUE(SessoesDeVenda().empty());
  std::filesystem::remove(monitor / "ENTNFE.TXT");

  monitor.Set("DANFE", "Copias", "1");
  Iniciar();
  monitor.Set("DANFE", "Copias", "abc");
  monitor.WriteSettings();
  EXPECT_NE(Texto(monitor.Command("NFE.LerIni").Answer).find("[DANFE] Copias=\"abc\": não é um número inteiro"),
            std::string::npos);
  const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  EXPECT_EQ(SessoesDeVenda().size(), 1u);
  ASSERT_EQ(r.Jobs.size(), 1u) << Texto(r.Answer);
  EXPECT_EQ(r.Jobs[0].Copies, 1);
}

TEST_F(SATPrograma, ARefusedSaleAndAMissingLibrary) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", "06001|1001|Código de ativação inválido|0|");
  CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  const std::vector<std::string> sessoes = SessoesDeVenda();
  ASSERT_EQ(sessoes.size(), 1u);
  EXPECT_EQ(Texto(r.Answer),
            "[Retorno]\r\nSucesso=0\r\nSessao=" + sessoes[0] + "\r\nCodigo=6001\r\nMensagem=Código de ativação inválido");
  EXPECT_TRUE(r.Jobs.empty());

  // The library's file gone: the sale fails before reaching a device.
  EXPECT_EQ(monitor.Stop(), "");
  const std::string ausente = (monitor / "DLL/libsat.so").string();
  monitor.Set("SAT", "NomeDLL", ausente);
  Iniciar();
  r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  EXPECT_NE(Texto(r.Answer).find("\r\nCodigo=99999\r\nMensagem=Arquivo não encontrado: " + ausente), std::string::npos)
      << r.Answer;
  // The probe answers all the same.
  EXPECT_EQ(monitor.Command("SAT.aberto").Answer, "OK CFe\r\n");
}

TEST_F(SATPrograma, CancelAndReprint) {
  Iniciar();
  WriteFileBytes(monitor / "cfe.xml", CFeDoAparelho());
  stub.Responder("CancelarUltimaVenda", RespostaCancelamentoAceito());
  CommandExchange r = monitor.Command("SAT.cancelar(" + (monitor / "cfe.xml").string() + ")");
  EXPECT_EQ(r.Answer, "OK CFe: 35240511222333000181590009000040190000135\r\n");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Title.rfind("CFeCan-", 0), 0u) << r.Jobs[0].Title;
  EXPECT_TRUE(fs::exists(monitor / "mRecebido-temp.xml"));

  r = monitor.Command("SAT.imprimir(" + (monitor / "cfe.xml").string() + ")");
  EXPECT_EQ(r.Answer, "OK CFe\r\n");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Cupons");

  // The cancellation the program saved is no sale to print again.
  const std::string cancelamento =
      (monitor / ("NFs/" + AnoMes() + "/SAT/Cancelamentos/ADC35240511222333000181590009000040190000135.xml")).string();
  ASSERT_TRUE(fs::exists(cancelamento));
  r = monitor.Command("SAT.imprimir(" + cancelamento + ")");
  EXPECT_EQ(Texto(r.Answer), "Erro:Arquivo " + cancelamento + kNaoEVenda);
  EXPECT_TRUE(r.Jobs.empty());
}

// The console's SAT buttons on a CF-e file of the program folder: "Imprimir SAT" shows its receipt
// as a preview and switches the preview off again; "Cancelamento SAT" cancels the sale on the device,
// shows the cancellation and previews its receipt; a refusal by the device is shown with its code.
TEST_F(SATPrograma, TheConsolesButtonsPrintAndCancelTheChosenCFe) {
  Iniciar();
  WriteFileBytes(monitor / "cfe.xml", CFeDoAparelho());
  SessaoNoConsole console(monitor);
  ASSERT_TRUE(console.Aberta()) << monitor.Output();
  const auto painel = [](const std::optional<std::string>& json) {
    const nlohmann::json lido = nlohmann::json::parse(json.value_or(""), nullptr, false);
    return lido.is_discarded() ? json.value_or("(sem resposta)") : lido.value("resposta", std::string());
  };

  const std::string impresso = painel(console.Pressionar("btnValidarXML", {(monitor / "cfe.xml").string()}, "pComandos"));
  EXPECT_EQ(impresso, "") << impresso;
  const std::vector<orvo::testing::PreviewFile> previas = monitor.TakePreviews();
  ASSERT_EQ(previas.size(), 1u);
  EXPECT_TRUE(previas[0].Pdf.starts_with("%PDF"));
  EXPECT_TRUE(monitor.TakeJobs().empty());
  // The preview was for the button only: the command's reprint goes to the printer again.
  CommandExchange r = monitor.Command("SAT.imprimir(" + (monitor / "cfe.xml").string() + ")");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Cupons");

  stub.Responder("CancelarUltimaVenda", RespostaCancelamentoAceito());
  const std::string cancelado = painel(console.Pressionar("btnCancelarSAT", {(monitor / "cfe.xml").string()}, "pComandos"));
  EXPECT_NE(cancelado.find("<CFeCanc"), std::string::npos) << cancelado;
  EXPECT_NE(cancelado.find("35240511222333000181590009000040190000135"), std::string::npos) << cancelado;
  EXPECT_EQ(monitor.TakePreviews().size(), 1u);

  stub.Responder("CancelarUltimaVenda", "07007|1024|Cupom já cancelado|0|");
  const std::string recusado = painel(console.Pressionar("btnCancelarSAT", {(monitor / "cfe.xml").string()}, "pComandos"));
  EXPECT_NE(recusado.find("Cancelamento não realizado: 7007"), std::string::npos) << recusado;
  EXPECT_TRUE(monitor.TakePreviews().empty());
}

// A device reply whose CF-e cannot be read is no sale the point-of-sale program may take: every
// damaged reply answers Sucesso=0 with the reason, nothing is saved under a made-up name and no
// receipt is printed. A cancellation from a file without a CF-e key never reaches the device.
TEST_F(SATPrograma, DamagedRepliesAreNoSuccess) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  const std::string resto = "|20240503143015|CFe35240511222333000181590009000040190000127|196,39||" + std::string(344, 'Q');
  const struct {
    const char* caso;
    std::string campo;  // the reply's CF-e field
    const char* motivo;
  } casos[] = {
      {"not Base64", "isto-nao-e-base64!", "não está em Base64"},
      {"Base64 of no XML", orvo::foundation::EncodeBase64("venda registrada"), "não tem chave de acesso"},
      {"a CF-e without its key",
       orvo::foundation::EncodeBase64("<CFe><infCFe versao=\"0.08\"><ide><nCFe>12</nCFe></ide></infCFe></CFe>"),
       "não tem chave de acesso"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    stub.Responder("EnviarDadosVenda", "06000|0000|Emitido com sucesso + conteudo notas.|0||" + c.campo + resto);
    const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
    const std::string resposta = Texto(r.Answer);
    EXPECT_TRUE(resposta.starts_with("[Retorno]\r\nSucesso=0\r\n")) << resposta;
    EXPECT_NE(resposta.find("\r\nCodigo=99999\r\nMensagem=Resposta do SAT ilegível: "), std::string::npos) << resposta;
    EXPECT_NE(resposta.find(c.motivo), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("NumeroCFe="), std::string::npos) << resposta;
    EXPECT_TRUE(r.Jobs.empty());
    const fs::path vendas = monitor / ("NFs/" + AnoMes() + "/SAT/Vendas");
    EXPECT_TRUE(!fs::exists(vendas) || fs::is_empty(vendas)) << vendas;
  }

  // A reply whose own fields do not read, or whose CF-e holds an amount or a date that is none: the
  // field is named, and nothing is taken as issued or printed.
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    const size_t p = texto.find(de);
    return p == std::string::npos ? texto : texto.replace(p, de.size(), para);
  };
  const std::string cfe = CFeDoAparelho();
  const struct {
    const char* caso;
    std::string resposta;
    const char* motivo;
  } danificadas[] = {
      {"return code that is no number", trocar(RespostaVendaAceita(), "06000|", "O6000|"),
       "o campo 2 (codigoDeRetorno) \"O6000\" não é um número inteiro"},
      {"tax code that is no number", trocar(RespostaVendaAceita(), "|0||", "|1a||"),
       "o campo 5 (codigoSEFAZ) \"1a\" não é um número inteiro"},
      {"CF-e total that is no amount",
       "06000|0000|Emitido|0||" + orvo::foundation::EncodeBase64(trocar(cfe, "<vCFe>", "<vCFe>1x")) + resto,
       "com conteúdo inválido: \"1x"},
      {"CF-e date that is no day", "06000|0000|Emitido|0||" + orvo::foundation::EncodeBase64(trocar(cfe, "<dEmi>2024", "<dEmi>2O24")) + resto,
       "Campo <ide/dEmi> com conteúdo inválido: \"2O24"},
      {"CF-e item whose number is none", "06000|0000|Emitido|0||" + orvo::foundation::EncodeBase64(trocar(cfe, "nItem=\"1\"", "nItem=\"1x\"")) + resto,
       "Campo <det/nItem> com conteúdo inválido: \"1x\""},
  };
  for (const auto& c : danificadas) {
    SCOPED_TRACE(c.caso);
    stub.Responder("EnviarDadosVenda", c.resposta);
    const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
    const std::string resposta = Texto(r.Answer);
    EXPECT_TRUE(resposta.starts_with("[Retorno]\r\nSucesso=0\r\n")) << resposta;
    EXPECT_NE(resposta.find("\r\nCodigo=99999\r\nMensagem=Resposta do SAT ilegível: "), std::string::npos) << resposta;
    EXPECT_NE(resposta.find(c.motivo), std::string::npos) << resposta;
    EXPECT_TRUE(r.Jobs.empty());
    const fs::path vendas = monitor / ("NFs/" + AnoMes() + "/SAT/Vendas");
    EXPECT_TRUE(!fs::exists(vendas) || fs::is_empty(vendas)) << vendas;
  }

  // A damaged CF-e file: the cancellation is refused before the device is called.
  WriteFileBytes(monitor / "danificado.xml", "<CFe><infCFe versao=\"0.08\"><ide>");
  const size_t chamadas = stub.Diario().size();
  const std::string cancelamento = Texto(monitor.Command("SAT.cancelar(" + (monitor / "danificado.xml").string() + ")").Answer);
  EXPECT_TRUE(cancelamento.starts_with("Erro:")) << cancelamento;
  EXPECT_NE(cancelamento.find("incompleto: o CF-e não termina em </CFe>"), std::string::npos) << cancelamento;
  for (size_t i = chamadas; i < stub.Diario().size(); ++i)
    EXPECT_NE(stub.Diario()[i].rfind("CancelarUltimaVenda|", 0), 0u) << stub.Diario()[i];
}

// A file that holds no whole CF-e prints and cancels nothing: never the CF-e of the command before
// (the sale just made), which the component still holds.
TEST_F(SATPrograma, AFileWithoutAWholeCFeNeitherPrintsNorCancelsTheSaleBefore) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  ASSERT_TRUE(Texto(monitor.Command("SAT.CriarEnviar(venda.ini)").Answer).starts_with("[Retorno]\r\nSucesso=1"));
  const std::string cfe = CFeDoAparelho();
  const struct {
    const char* arquivo;
    std::string conteudo;
    const char* motivo;
  } casos[] = {
      {"nada.xml", "<nada/>", "CF-e sem chave de acesso no arquivo "},
      {"vazio.xml", "", "vazio: não traz CF-e"},
      {"brancos.xml", " \r\n", "vazio: não traz CF-e"},
      {"venda-de-novo.ini", IniDeVenda(), "CF-e sem chave de acesso no arquivo "},
      {"chave-cortada.xml", "<CFe><infCFe Id=\"CFe3524", "incompleto: o CF-e não termina em </CFe>"},
      {"cortado.xml", cfe.substr(0, cfe.find("<total")), "incompleto: o CF-e não termina em </CFe>"},
      // A cancellation's file, whole or cut, is no sale.
      {"cancelamento.xml", CFeCancDoAparelho(), kNaoEVenda},
      {"cancelamento-cortado.xml", CFeCancDoAparelho().substr(0, 60), kNaoEVenda},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    WriteFileBytes(monitor / c.arquivo, c.conteudo);
    const std::string caminho = (monitor / c.arquivo).string();
    const size_t chamadas = stub.Diario().size();
    for (const char* metodo : {"SAT.imprimir", "SAT.cancelar"}) {
      const CommandExchange r = monitor.Command(std::string(metodo) + "(" + caminho + ")");
      const std::string resposta = Texto(r.Answer);
      EXPECT_TRUE(resposta.starts_with("Erro:")) << metodo << ": " << resposta;
      EXPECT_NE(resposta.find(c.motivo), std::string::npos) << metodo << ": " << resposta;
      EXPECT_TRUE(r.Jobs.empty()) << metodo;
    }
    EXPECT_EQ(stub.Diario().size(), chamadas) << "no cancellation reached the device";
  }
  // The sale's own file still prints.
  const std::string venda = (monitor / ("NFs/" + AnoMes() + "/SAT/Vendas/AD" + ChaveDoCFeDoAparelho() + ".xml")).string();
  const CommandExchange r = monitor.Command("SAT.imprimir(" + venda + ")");
  EXPECT_EQ(Texto(r.Answer), "OK CFe");
  EXPECT_EQ(r.Jobs.size(), 1u);
}

// Without a receipt printer in the settings, or with one no queue has, the CF-e receipt goes to
// the service's default printer, never to the queue an earlier command named for its own print (a
// DANFE's printer parameter).
TEST_F(SATPrograma, AnotherCommandsPrinterIsNotTheReceiptsPrinter) {
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  for (const char* impressora : {"", "NaoExiste"}) {
    SCOPED_TRACE(impressora);
    monitor.Set("Geral", "Impressora", impressora);
    Iniciar();
    CommandExchange r =
        monitor.Command("NFE.ImprimirDANFe(\"" + AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml") + "\",\"Cupons\")");
    ASSERT_EQ(r.Jobs.size(), 1u) << r.Answer;
    EXPECT_EQ(r.Jobs[0].Queue, "Cupons");
    stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
    r = monitor.Command("SAT.CriarEnviar(venda.ini)");
    ASSERT_EQ(r.Jobs.size(), 1u) << r.Answer;
    EXPECT_EQ(r.Jobs[0].Queue, "padrao");
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The copies of the CF-e receipt are the sale's: a store receipt printed after it is one copy.
TEST_F(SATPrograma, AStoreReceiptAfterASaleIsOneCopy) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Copies, 2);
  WriteFileBytes(monitor / "COMPROVANTE.INI",
                 "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nSubTotal=10,00\r\nTotal=10,00\r\n[Prod001]\r\nCodigo=10\r\n"
                 "Descricao=Camisa\r\nQtd=1\r\nPreco=10,00\r\nTotal=10,00\r\n[Prod002]\r\nCodigo=FIM\r\n");
  WriteFileBytes(monitor / "RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\n[titulo]\r\nDocto=4711\r\n");
  for (const char* metodo : {"CPE.venda", "CPE.recibo"}) {
    r = monitor.Command(metodo);
    EXPECT_EQ(Texto(r.Answer), "OK!") << metodo;
    ASSERT_EQ(r.Jobs.size(), 1u) << metodo;
    EXPECT_EQ(r.Jobs[0].Copies, 1) << metodo;
  }
}

// The received CF-e the program folder shows ("mRecebido-temp.xml") is the one the device returned:
// a sale built after an accepted one and refused by the device is never shown as received.
TEST_F(SATPrograma, OnlyTheCFeTheDeviceReturnedIsShownAsReceived) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  ASSERT_TRUE(Texto(monitor.Command("SAT.CriarEnviar(venda.ini)").Answer).starts_with("[Retorno]\r\nSucesso=1"));
  const fs::path recebido = monitor / "mRecebido-temp.xml";
  EXPECT_NE(orvo::testing::ReadFileBytes(recebido).find(ChaveDoCFeDoAparelho()), std::string::npos);

  std::string outra = IniDeVenda();
  outra.replace(outra.find("ARROZ 5KG"), 9, "CAFE 500G");
  WriteFileBytes(monitor / "outra.ini", outra);
  stub.Responder("EnviarDadosVenda", "06001|1999|Rejeitado|0|");
  const std::string resposta = Texto(monitor.Command("SAT.CriarEnviar(outra.ini)").Answer);
  ASSERT_TRUE(resposta.starts_with("[Retorno]\r\nSucesso=0")) << resposta;
  EXPECT_NE(stub.Diario().back().find("CAFE 500G"), std::string::npos);
  EXPECT_EQ(orvo::testing::ReadFileBytes(recebido).find("CAFE 500G"), std::string::npos);
}

// Replies about another command's document are no success: a sale or a cancellation answered
// behind another session is of unknown state, naming the session sent, and a cancellation of
// another CF-e is refused; nothing of them is saved or printed. A cancellation without a CF-e file
// says so, never the device's message of the sale before.
TEST_F(SATPrograma, RepliesAboutAnotherDocumentAreNoSuccess) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.ResponderComSessao("EnviarDadosVenda", 77, RespostaVendaAceita());
  CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  ASSERT_EQ(SessoesDeVenda().size(), 1u);
  std::string resposta = Texto(r.Answer);
  EXPECT_TRUE(resposta.starts_with("[Retorno]\r\nSucesso=0\r\nSessao=0\r\n")) << resposta;
  EXPECT_NE(resposta.find("\r\nCodigo=99999\r\nMensagem=ERRO: Sessao retornada pelo SAT [77], diferente da enviada [" +
                          SessoesDeVenda()[0] + "]. Estado do CF-e desconhecido: a venda pode ter sido registrada pelo "
                          "SAT; ConsultarNumeroSessao(" + SessoesDeVenda()[0] + ")"),
            std::string::npos)
      << resposta;
  EXPECT_EQ(resposta.find("ChaveCFe="), std::string::npos) << resposta;
  EXPECT_TRUE(r.Jobs.empty());
  const fs::path vendas = monitor / ("NFs/" + AnoMes() + "/SAT/Vendas");
  EXPECT_TRUE(!fs::exists(vendas) || fs::is_empty(vendas)) << vendas;

  // The device's last message was a sale's: a cancellation without a file never answers with it.
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  ASSERT_TRUE(Texto(r.Answer).starts_with("[Retorno]\r\nSucesso=1\r\n")) << Texto(r.Answer);
  const size_t chamadas = stub.Diario().size();
  EXPECT_EQ(Texto(monitor.Command("SAT.cancelar()").Answer), "Erro:Arquivo do CF-e não informado");
  EXPECT_EQ(stub.Diario().size(), chamadas);

  WriteFileBytes(monitor / "cfe.xml", CFeDoAparelho());
  const std::string cfe = (monitor / "cfe.xml").string();
  std::string outra = CFeCancDoAparelho();
  const std::string chave = "CFe35240511222333000181590009000040190000127";
  outra.replace(outra.find(chave), chave.size(), "CFe35240511222333000181590009000040190000999");
  const struct {
    const char* caso;
    bool outraSessao;
    std::string resto;
    std::string erro;
  } casos[] = {
      {"another session", true, RespostaCancelamentoAceito(),
       "Erro:ERRO: Sessao retornada pelo SAT [77], diferente da enviada ["},
      {"another CF-e cancelled", false,
       "07000|0000|Cupom cancelado com sucesso|0||" + orvo::foundation::EncodeBase64(outra) + "|20240503150102|",
       "Erro:Resposta do SAT sobre outro CF-e: o cancelamento retornado cancela o CF-e "
       "\"CFe35240511222333000181590009000040190000999\", não o \"" + chave + "\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.outraSessao)
      stub.ResponderComSessao("CancelarUltimaVenda", 77, c.resto);
    else
      stub.Responder("CancelarUltimaVenda", c.resto);
    r = monitor.Command("SAT.cancelar(" + cfe + ")");
    resposta = Texto(r.Answer);
    EXPECT_TRUE(resposta.starts_with(c.erro)) << resposta;
    EXPECT_EQ(resposta.find("OK CFe"), std::string::npos) << resposta;
    EXPECT_TRUE(r.Jobs.empty());
    const fs::path cancelamentos = monitor / ("NFs/" + AnoMes() + "/SAT/Cancelamentos");
    EXPECT_TRUE(!fs::exists(cancelamentos) || fs::is_empty(cancelamentos)) << cancelamentos;
  }
}

// A device that hangs inside its library: the sale is answered at the limit with its CF-e's state
// unknown (never as a sale refused), nothing saved or printed; while the call has not returned the
// next sale is refused at once without reaching the library; once it returned, its late reply is
// logged (on the console, the SAT's log) and the next sale gets its own reply.
TEST_F(SATPrograma, ALibraryCallThatHangsEndsItsSaleAtTheLimitAndHoldsTheDeviceUntilItReturns) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  const int limite = orvo::sat::kTempoLimiteDaBibliotecaMs;
  stub.ResponderDepoisDe("EnviarDadosVenda", limite + 5000, RespostaVendaAceita());
  const auto inicio = steady_clock::now();
  CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  const auto demora = steady_clock::now() - inicio;
  std::vector<std::string> sessoes = SessoesDeVenda();
  ASSERT_EQ(sessoes.size(), 1u);
  const std::string s = sessoes[0];
  EXPECT_EQ(Texto(r.Answer),
            "[Retorno]\r\nSucesso=0\r\nSessao=0\r\nCodigo=99999\r\nMensagem=EnviarDadosVenda da sessão " + s +
                ": a biblioteca do SAT não respondeu em " + std::to_string(limite) +
                " ms. Estado do CF-e desconhecido: a venda pode ter sido registrada pelo SAT; ConsultarNumeroSessao(" +
                s + ") ou ConsultarUltimaSessaoFiscal informa se o CF-e foi emitido");
  EXPECT_GE(demora, milliseconds(limite));
  EXPECT_LT(demora, milliseconds(limite + 3000));
  EXPECT_TRUE(r.Jobs.empty());
  const fs::path vendas = monitor / ("NFs/" + AnoMes() + "/SAT/Vendas");
  EXPECT_TRUE(!fs::exists(vendas) || fs::is_empty(vendas)) << vendas;

  const auto depois = steady_clock::now();
  r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  EXPECT_LT(steady_clock::now() - depois, milliseconds(3000));
  EXPECT_NE(Texto(r.Answer).find("\r\nCodigo=99999\r\nMensagem=SAT ocupado: a chamada EnviarDadosVenda da sessão " +
                                 s + " à biblioteca do SAT ainda não voltou"),
            std::string::npos)
      << Texto(r.Answer);
  EXPECT_EQ(SessoesDeVenda().size(), 1u);

  // The late call returns: what it answered is no reply of the next sale.
  std::this_thread::sleep_until(inicio + milliseconds(limite + 5500));
  stub.Responder("EnviarDadosVenda", "06001|1001|Código de ativação inválido|0|");
  r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  sessoes = SessoesDeVenda();
  ASSERT_EQ(sessoes.size(), 2u);
  EXPECT_EQ(Texto(r.Answer),
            "[Retorno]\r\nSucesso=0\r\nSessao=" + sessoes[1] + "\r\nCodigo=6001\r\nMensagem=Código de ativação inválido");
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(!fs::exists(vendas) || fs::is_empty(vendas)) << vendas;
  // The SAT's log lines go to the answer pane, the monitor's console.
  EXPECT_NE(monitor.Output().find("Resposta tardia da chamada EnviarDadosVenda da sessão " + s + " descartada: " + s +
                                  "|06000|"),
            std::string::npos)
      << monitor.Output();
}

// SIGTERM while the library holds a sale that never returns: the sale is answered as stopped, its
// CF-e's state unknown, and the monitor ends at once, not waiting for the library.
TEST_F(SATPrograma, ASigtermDuringALibraryCallThatNeverReturnsEndsTheMonitorAtOnce) {
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  stub.ResponderDepoisDe("EnviarDadosVenda", orvo::testing::kNuncaResponde, RespostaVendaAceita());
  monitor.Send("SAT.CriarEnviar(venda.ini)");
  ASSERT_TRUE(AguardarVenda(std::chrono::seconds(60))) << monitor.Output();
  const std::string s = SessoesDeVenda()[0];
  EncerrarComSigterm(std::chrono::milliseconds(1000));
  EXPECT_EQ(Texto(monitor.TakeAnswer("", std::chrono::seconds(1))),
            "[Retorno]\r\nSucesso=0\r\nSessao=0\r\nCodigo=99999\r\nMensagem=Espera pela biblioteca do SAT "
            "interrompida (EnviarDadosVenda da sessão " + s +
                "): o monitor está sendo encerrado. Estado do CF-e desconhecido: a venda pode ter sido registrada "
                "pelo SAT; ConsultarNumeroSessao(" + s + ") ou ConsultarUltimaSessaoFiscal informa se o CF-e foi emitido");
}

// A library whose start-up code never returns: the sale is answered at the limit naming the load,
// the next SAT command is refused at once while that load is inside the loader, and SIGTERM still
// ends the monitor at once with its normal status (its end never waits for the loader).
TEST_F(SATPrograma, ALibraryWhoseLoadHangsEndsItsCommandAtTheLimitAndHoldsTheDeviceTillTheEnd) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  monitor.SetEnvironment(orvo::testing::kVariavelEsperaNaCargaSatStub, std::to_string(orvo::testing::kNuncaResponde));
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  const int limite = orvo::sat::kTempoLimiteDaBibliotecaMs;
  const std::string biblioteca = orvo::testing::CaminhoDoSatStub();
  auto inicio = steady_clock::now();
  CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
  const auto demora = steady_clock::now() - inicio;
  EXPECT_EQ(Texto(r.Answer), "[Retorno]\r\nSucesso=0\r\nSessao=0\r\nCodigo=99999\r\nMensagem=Carga da biblioteca "
                             "do SAT " + biblioteca + ": a biblioteca do SAT não respondeu em " +
                                 std::to_string(limite) + " ms");
  EXPECT_GE(demora, milliseconds(limite));
  EXPECT_LT(demora, milliseconds(limite + 3000));
  EXPECT_TRUE(r.Jobs.empty());

  const std::vector<std::string> seguintes = {"SAT.CriarEnviar(venda.ini)",
                                              "SAT.cancelar(" + (monitor / "venda.xml").string() + ")"};
  for (const std::string& comando : seguintes) {
    inicio = steady_clock::now();
    r = monitor.Command(comando);
    EXPECT_LT(steady_clock::now() - inicio, milliseconds(3000)) << comando;
    EXPECT_NE(Texto(r.Answer).find("SAT ocupado: a carga da biblioteca do SAT " + biblioteca + " ainda não voltou"),
              std::string::npos)
        << comando << ": " << Texto(r.Answer);
  }
  EXPECT_TRUE(stub.Diario().empty());

  EncerrarComSigterm(milliseconds(2000));
  EXPECT_NE(monitor.Output().find("Monitor encerrado."), std::string::npos) << monitor.Output();
}

// SIGTERM while the command waits for a load that never returns: the command is answered as
// stopped, naming the load, and the monitor ends at once with its normal status.
TEST_F(SATPrograma, ASigtermDuringALoadThatNeverReturnsEndsTheMonitorAtOnce) {
  monitor.SetEnvironment(orvo::testing::kVariavelEsperaNaCargaSatStub, std::to_string(orvo::testing::kNuncaResponde));
  Iniciar();
  WriteFileBytes(monitor / "venda.ini", IniDeVenda());
  monitor.Send("SAT.CriarEnviar(venda.ini)");
  // The command is read and the load begun well within this.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EncerrarComSigterm(std::chrono::milliseconds(2000));
  EXPECT_EQ(Texto(monitor.TakeAnswer("", std::chrono::seconds(1))),
            "[Retorno]\r\nSucesso=0\r\nSessao=0\r\nCodigo=99999\r\nMensagem=Espera pela biblioteca do SAT "
            "interrompida (carga da biblioteca do SAT " + orvo::testing::CaminhoDoSatStub() +
                "): o monitor está sendo encerrado");
}

// Card payments through a payment manager beside the program (its real waits): with the voucher
// printed on its own, the voucher's two jobs, then the receipt once and the manager's response
// file gone; a refused card answers 99999 with the refusal and the sale never reaches the device.
TEST_F(SATPrograma, CardPaymentsThroughThePaymentManager) {
  monitor.Set("SAT", "TEF", "1");
  monitor.Set("SAT", "TEFSeparado", "1");
  monitor.Set("SAT", "TEFPasta", (monitor / "C").string());
  Iniciar();
  // A cash sale first: its receipt's two copies of the settings are its own.
  WriteFileBytes(monitor / "dinheiro.ini", IniDeVenda());
  stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
  const CommandExchange dinheiro = monitor.Command("SAT.CriarEnviar(dinheiro.ini)");
  ASSERT_EQ(dinheiro.Jobs.size(), 1u) << dinheiro.Answer;
  EXPECT_EQ(dinheiro.Jobs[0].Copies, 2);
  WriteFileBytes(monitor / "venda.ini", IniDeVenda("", kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=52,29\r\n"));
  {
    GerenciadorTEFSimulado gerenciador(monitor / "C", {{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt",
                                                       "029-001 = \"COMPROVANTE DE CARTAO\"\r\n"});
    stub.Responder("EnviarDadosVenda", RespostaVendaAceita());
    const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
    EXPECT_NE(r.Answer.find("Sucesso=1"), std::string::npos) << r.Answer;
    EXPECT_EQ(gerenciador.Pedidos(), (std::vector<std::string>{"VENDA\r\n1\r\n52,29\r\n03\r\nCARTAO\r\n", "IMPTEF\r\n"}));
    ASSERT_EQ(r.Jobs.size(), 3u);
    EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("COMPROVANTE DE CARTAO"), std::string::npos);
    // The voucher's two vias are two jobs of one copy each.
    EXPECT_EQ(r.Jobs[0].Copies, 1);
    EXPECT_EQ(r.Jobs[1].Copies, 1);
    EXPECT_EQ(r.Jobs[2].Title.rfind("CFe-", 0), 0u) << r.Jobs[2].Title;
    EXPECT_EQ(r.Jobs[2].Copies, 1);
    EXPECT_FALSE(fs::exists(monitor / "C/Tef_dial/Resp/Intpos.001"));
  }
  {
    GerenciadorTEFSimulado gerenciador(monitor / "C", {{GerenciadorTEFSimulado::Resposta::Recusar}, "Imprime.txt", ""});
    const size_t chamadas = stub.Diario().size();
    const CommandExchange r = monitor.Command("SAT.CriarEnviar(venda.ini)");
    // No sale was sent: no session, never the sale's before.
    EXPECT_NE(Texto(r.Answer).find("\r\nSessao=0\r\nCodigo=99999\r\nMensagem=Transacao NAO APROVADA ou CANCELADA PELO USUARIO."),
              std::string::npos)
        << r.Answer;
    EXPECT_EQ(stub.Diario().size(), chamadas);
    EXPECT_TRUE(r.Jobs.empty());
  }
  {
    // A card amount missing from the sale charges no card and sends no sale.
    GerenciadorTEFSimulado gerenciador(monitor / "C", {{GerenciadorTEFSimulado::Resposta::Aprovar}, "Imprime.txt", ""});
    WriteFileBytes(monitor / "sem-valor.ini", IniDeVenda("", kPagamentoEmDinheiro, "[TEF001]\r\ncMP=03\r\nvMP=0\r\n"));
    const size_t chamadas = stub.Diario().size();
    const CommandExchange r = monitor.Command("SAT.CriarEnviar(sem-valor.ini)");
    EXPECT_NE(Texto(r.Answer).find("\r\nCodigo=99999\r\nMensagem=[TEF001] vMP=\"0\": o valor do pagamento com cartão "
                                   "deve ser maior que zero"),
              std::string::npos)
        << r.Answer;
    EXPECT_TRUE(gerenciador.Pedidos().empty());
    EXPECT_EQ(stub.Diario().size(), chamadas);
    EXPECT_TRUE(r.Jobs.empty());
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
