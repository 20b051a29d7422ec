// How long the monitor waits for a tax service, through both programs as a user runs them (the
// local homologation service and the monitor on the settings it writes): a service that trickles
// its reply a byte at a time is left at `[WebService] Timeout`, and a stop request (SIGTERM)
// during the exchange ends the monitor at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "dfe/dfe_web_service.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// Both programs, the monitor's time limit for a tax service set to `limite` milliseconds.
class EsperaDoServico : public ::testing::Test {
 protected:
  void Iniciar(const std::string& limite) {
    monitor.Set("WebService", "Timeout", limite);
    ASSERT_TRUE(local.Iniciar());
  }
  void TearDown() override {
    if (monitor.Running()) local.Parar();
    else servico.Parar();
  }
  // From now on the service sends the answers of `caminho` one byte every `pausa_ms`.
  void Gotejar(const std::string& caminho, int pausa_ms) {
    WriteFileBytes(Lentas(), caminho + " " + std::to_string(pausa_ms) + "\n");
  }
  fs::path Lentas() const { return servico.Registros().parent_path() / "respostas-lentas.txt"; }
  // The NF-e of the guide's form created and signed: its file.
  std::string NFeCriada() {
    WriteFileBytes(monitor / "nfe.ini", FormularioDoLeiame("nfe.ini"));
    const std::string criada = Executar("NFE.CriarNFe(" + Aspas((monitor / "nfe.ini").string()) + ")");
    EXPECT_TRUE(criada.starts_with("OK: ")) << criada;
    return criada.substr(4, criada.find("\r\n") == std::string::npos ? std::string::npos : criada.find("\r\n") - 4);
  }
  // The first file of the program folder whose name ends with `fim`, waited for as long as a
  // command may take on a loaded machine (three minutes at least); none when it does not come.
  fs::path Esperar(const std::string& fim) {
    for (int i = 0; i < 18000; ++i) {
      for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
        if (e.path().filename().string().ends_with(fim)) return e.path();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  // The receipt a receipt's file is named by ("<receipt>-pro-rec.xml").
  static std::string Recibo(const fs::path& arquivo) {
    const std::string nome = arquivo.filename().string();
    return nome.substr(0, nome.find('-'));
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ServicoDeHomologacao& servico = local.servico;
};

// Never silent for more than half a second, the status reply would take minutes: the monitor
// answers the time-out once its limit has passed (a limit a loaded machine connects well within),
// and the service answers whole again afterwards.
TEST_F(EsperaDoServico, ATricklingReplyIsLeftAtTheTimeLimit) {
  Iniciar("8000");
  Gotejar("/NfeStatusServico", 500);
  const auto inicio = std::chrono::steady_clock::now();
  const std::string resposta = Executar("NFE.StatusServico");
  const auto levou = std::chrono::steady_clock::now() - inicio;
  EXPECT_LT(levou, std::chrono::seconds(30)) << resposta;
  EXPECT_TRUE(resposta.starts_with("ERRO: Connection Time Out: ")) << resposta;
  EXPECT_NE(resposta.find("não respondeu em 8000 ms"), std::string::npos) << resposta;

  fs::remove(Lentas());
  EXPECT_EQ(Valor(Executar("NFE.StatusServico"), "CStat"), "107");
}

// An NFC-e whose authorisation reply trickles is not reported authorised; the authority did
// authorise it, and a query finds that out once the service answers again.
TEST_F(EsperaDoServico, ADocumentWhoseReplyTricklesIsNotReportedAuthorised) {
  Iniciar("8000");
  Gotejar("/NfeAutorizacao", 500);
  WriteFileBytes(monitor / "nfce.ini", FormularioDoLeiame("nfce.ini"));
  const std::string nfce = Executar("NFE.CriarEnviarNFe(" + Aspas((monitor / "nfce.ini").string()) + ",1)");
  EXPECT_TRUE(nfce.starts_with("ERRO: Connection Time Out: ")) << nfce;
  EXPECT_EQ(Valor(nfce, "NProt"), "") << nfce;
  // The signed document kept for the send carries no protocol.
  fs::path assinado;
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
    if (e.path().filename().string().ends_with("-nfe.xml")) assinado = e.path();
  ASSERT_FALSE(assinado.empty());
  EXPECT_EQ(ReadFileBytes(assinado).find("<protNFe"), std::string::npos);
  const std::string chave = assinado.filename().string().substr(0, 44);

  fs::remove(Lentas());
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");
}

// A stop request while the monitor waits for a trickling reply ends the monitor within seconds,
// though its time limit is a minute; the command is answered with the failure.
TEST_F(EsperaDoServico, AStopRequestEndsTheWaitForAService) {
  Iniciar("60000");
  Gotejar("/NfeStatusServico", 500);
  monitor.Send("NFE.StatusServico");
  EsperarPeloMonitor(monitor, [&] { return !fs::exists(monitor / "ENTNFE.TXT"); }, "take the command");
  // The exchange under way: the request has reached the service.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EncerrarComSigterm(monitor);
  const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(1)));
  EXPECT_EQ(resposta, "ERRO: " + orvo::dfe::MensagemDoPedidoASefazInterrompido());
}

// A stop request while the authority holds the reply to an NF-e's send: the monitor ends at once
// and answers that whether the authority took the document is unknown, not the transport's code.
// The document stays as it was signed, without a protocol, and nothing is kept as authorised; the
// authority did take it, and a query finds that out once the monitor is back.
TEST_F(EsperaDoServico, AStopDuringAnNFeSendLeavesItSentAndNotConfirmed) {
  Iniciar("60000");
  Gotejar("/NfeAutorizacao", 500);
  WriteFileBytes(monitor / "nfe.ini", FormularioDoLeiame("nfe.ini"));
  monitor.Send("NFE.CriarEnviarNFe(" + Aspas((monitor / "nfe.ini").string()) + ",1)");
  // The signed document is written before the send goes out.
  fs::path assinado;
  for (int i = 0; i < 18000 && assinado.empty(); ++i) {
    for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
      if (e.path().filename().string().ends_with("-nfe.xml")) assinado = e.path();
    if (assinado.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(assinado.empty());
  // The exchange under way: the request has reached the service, which has recorded the document
  // it authorised and trickles its reply.
  const std::string chave = assinado.filename().string().substr(0, 44);
  bool autorizada = false;
  for (const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(3);
       !autorizada && std::chrono::steady_clock::now() < limite;) {
    for (const auto& e : fs::directory_iterator(servico.Registros()))
      autorizada = autorizada || (e.path().filename().string().ends_with("-procNFe.xml") &&
                                  ReadFileBytes(e.path()).find(chave) != std::string::npos);
    if (!autorizada) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(autorizada) << "the service did not record the NF-e " << chave << " within 3 minutes of its signing";
  EncerrarComSigterm(monitor);
  const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(1)));
  EXPECT_EQ(resposta, "ERRO: " + orvo::dfe::MensagemDoPedidoASefazInterrompido());
  EXPECT_EQ(ReadFileBytes(assinado).find("<protNFe"), std::string::npos);
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
    if (e.path().filename().string().ends_with("-nfe.xml")) {
      EXPECT_EQ(ReadFileBytes(e.path()).find("<protNFe"), std::string::npos) << e.path();
    }

  fs::remove(Lentas());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(Valor(Executar("NFE.ConsultarNFe(" + chave + ")"), "CStat"), "100");
}

// A stop request while the monitor waits between the queries of an NF-e's receipt (the service
// answers "in process" and the settings wait a minute between tries) ends the monitor within
// seconds and asks nothing more: the command is answered with the receipt to query, and the
// document stays as it was signed, without a protocol. Once the monitor is back, the receipt
// queried gives the document's protocol.
TEST_F(EsperaDoServico, AStopBetweenTheReceiptQueriesAnswersTheReceiptAndAsksNoMore) {
  monitor.Set("WebService", "Intervalo", "60");
  monitor.Set("WebService", "Tentativas", "5");
  Iniciar("8000");
  const std::string arquivo = NFeCriada();
  const std::string assinado = ReadFileBytes(arquivo);
  ASSERT_FALSE(assinado.empty()) << arquivo;

  const fs::path alteradas = servico.Registros().parent_path() / "respostas-alteradas.txt";
  WriteFileBytes(alteradas, "/NfeRetAutorizacao cStat 105\n/NfeRetAutorizacao xMotivo Lote em processamento\n");
  monitor.Send("NFE.EnviarNFe(" + Aspas(arquivo) + ",5)");
  // The first query answered: its reply saved under the receipt ("<receipt>-pro-rec.xml").
  const fs::path resposta_recibo = Esperar("-pro-rec.xml");
  ASSERT_FALSE(resposta_recibo.empty());
  const std::string recibo = Recibo(resposta_recibo);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_NE(ReadFileBytes(resposta_recibo).find("<cStat>105</cStat>"), std::string::npos);
  const auto modificada = fs::last_write_time(resposta_recibo);

  const auto inicio = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(monitor.Pid(), SIGTERM), 0);
  const int estado = monitor.WaitForExit(std::chrono::seconds(15));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
  EXPECT_TRUE(estado >= 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado << monitor.Output();
  if (estado < 0) monitor.Kill();
  EXPECT_EQ(Texto(monitor.TakeAnswer("", std::chrono::seconds(1))),
            "ERRO: Espera pela confirmação do recibo " + recibo + " interrompida: o monitor está sendo encerrado");
  EXPECT_EQ(fs::last_write_time(resposta_recibo), modificada) << "no query after the stop";
  EXPECT_EQ(ReadFileBytes(arquivo), assinado);

  fs::remove(alteradas);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string consulta = Executar("NFE.ReciboNFe(" + recibo + ")");
  EXPECT_NE(consulta.find("\r\nCStat=100\r\n"), std::string::npos) << consulta;
}

// A stop request while the authority holds the reply to a receipt's query: the batch was sent, so
// the command is answered with the receipt to query, as a stop between the queries is, not with the
// general cut request. The document stays as it was signed, without a protocol, and the receipt
// queried once the monitor is back gives the document's protocol.
TEST_F(EsperaDoServico, AStopDuringAReceiptQueryAnswersTheReceipt) {
  Iniciar("60000");
  const std::string arquivo = NFeCriada();
  const std::string assinado = ReadFileBytes(arquivo);
  ASSERT_FALSE(assinado.empty()) << arquivo;

  Gotejar("/NfeRetAutorizacao", 500);
  monitor.Send("NFE.EnviarNFe(" + Aspas(arquivo) + ",5)");
  // The query's request is written under the receipt ("<receipt>-ped-rec.xml") before it goes out.
  const fs::path pedido_recibo = Esperar("-ped-rec.xml");
  ASSERT_FALSE(pedido_recibo.empty());
  const std::string recibo = Recibo(pedido_recibo);
  // The exchange under way: the request has reached the service.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EncerrarComSigterm(monitor);
  EXPECT_EQ(Texto(monitor.TakeAnswer("", std::chrono::seconds(1))),
            "ERRO: Espera pela confirmação do recibo " + recibo + " interrompida: o monitor está sendo encerrado");
  EXPECT_EQ(ReadFileBytes(arquivo), assinado);

  fs::remove(Lentas());
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string consulta = Executar("NFE.ReciboNFe(" + recibo + ")");
  EXPECT_NE(consulta.find("\r\nCStat=100\r\n"), std::string::npos) << consulta;
}

}  // namespace
}  // namespace orvo::monitor::teste
