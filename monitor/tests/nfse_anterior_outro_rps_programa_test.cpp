// The older NFS-e component through the program when a city answers with a well-formed reply about
// another RPS than the one sent: the city's own reply, its RPS identification changed to 9999 and
// its NFS-e to the number of a note the shop holds already. The program runs from the folder the
// local homologation service set up for the city (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`),
// the shop's city list naming, for the municipality, a loopback city hall in front of the
// service's city: every request goes on to that city as it came, with the test company's
// certificate, and its answer comes back as it was, but for the operation the test changes.
//
// Whatever the road (ABRASF's synchronous batch and its batch query, EL's and Equiplano's batch
// queries), the answer is a failure naming the RPS the reply was about; no note file and no DANFSe
// is written, and the note the shop held keeps its files byte for byte. With another RPS's note
// before its own, the note sent is issued and saved, the other never. A note under the number of
// a note held goes beside it, and the answer says so, whether the send or a later NFSE.Consultar
// brought it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "dfe/dfe_web_service.h"
#include "monitor/nfse/cidade_anterior_el_test_support.h"
#include "monitor/nfse/cidade_anterior_equiplano_test_support.h"
#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;

// A road of a layout's city: the send mode and the request text of the operation whose answer
// names the note.
struct RoadOutroRps {
  const char* nome;
  LinhaCidadeAnterior (*linha)();
  const char* modo;
  const char* operacao;
  const char* nota;  // the element of a note in that answer
};

void PrintTo(const RoadOutroRps& e, std::ostream* os) { *os << e.nome; }

// The note files and DANFSe under the program's NFs folder, with their bytes.
std::map<std::string, std::string> NotasEDanfses(const fs::path& pasta) {
  std::map<std::string, std::string> arquivos;
  if (!fs::exists(pasta / "NFs")) return arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta / "NFs")) {
    const std::string nome = e.path().filename().string();
    if (e.is_regular_file() && (nome.ends_with("-nfse.xml") || e.path().extension() == ".pdf"))
      arquivos[e.path().string()] = orvo::testing::ReadFileBytes(e.path());
  }
  return arquivos;
}

class NFSeAnteriorOutroRpsPrograma : public ::testing::TestWithParam<RoadOutroRps> {
 protected:
  // The service set up for the row's city; the shop's city list naming the front for its
  // municipality; the monitor in the road's send mode, writing the DANFSe of each note it issues.
  void SetUp() override {
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    frente = FrenteDaCidadeNaLista(monitor / "Cidades.ini", linha.municipio);
    ASSERT_NE(frente, nullptr) << ReadFileBytes(monitor / "Cidades.ini");
    monitor.Set("NFSe", "MetodoEnvio", GetParam().modo);
    monitor.Set("DANFE", "MostraPreview", "1");
    monitor.Set("DANFE", "Modelo", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void TearDown() override { local.Parar(); }

  std::string CriarEnviar(int rps, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", RpsNumero(ReadFileBytes(local.servico.Exemplo(linha.exemplo)), rps));
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The note the city issues for RPS 5041 (batch 21): its answer in `primeira`, its number in
  // `numero`, its file and DANFSe, the only two in the folder, in `guardados`.
  void EmitirAPrimeira() {
    primeira = CriarEnviar(5041, "21");
    ASSERT_TRUE(primeira.starts_with("Sucesso   = 1\r\n")) << primeira << monitor.Log();
    numero = Campo(primeira, "Numero");
    ASSERT_FALSE(numero.empty()) << primeira;
    guardados = NotasEDanfses(monitor.Folder());
    ASSERT_EQ(guardados.size(), 2u) << ::testing::PrintToString(guardados);
  }

  const LinhaCidadeAnterior linha = GetParam().linha();
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  std::unique_ptr<PrefeituraNaFrente> frente;
  std::string primeira, numero;
  std::map<std::string, std::string> guardados;
};

// A number as the city's reply writes it, as an element's whole text (plain or escaped).
std::string TrocarNumero(const std::string& texto, const std::string& de, const std::string& para) {
  return std::regex_replace(texto, std::regex("(>|&gt;)" + de + "(<|&lt;)"), "$01" + para + "$02");
}

TEST_P(NFSeAnteriorOutroRpsPrograma, AReplyAboutAnotherRpsIsAFailureThatKeepsTheNotesTheShopHolds) {
  // A note the city issued for RPS 5041, with its file and its DANFSe.
  EmitirAPrimeira();
  if (HasFatalFailure()) return;

  // The next RPS, 5042: the city's reply names RPS 9999 and the number of the note held.
  const std::string seguinte = std::to_string(std::stoll(numero) + 1);
  frente->Trocar(GetParam().operacao, [&](const std::string& resposta) {
    return TrocarNumero(TrocarNumero(resposta, "5042", "9999"), seguinte, numero);
  });
  const std::string resposta = CriarEnviar(5042, "22");
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
  EXPECT_NE(Campo(resposta, "Mensagem").find("RPS '9999'"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("Numero    = "), std::string::npos) << resposta;
  EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
  // No note file, no DANFSe; the note held as it was.
  EXPECT_EQ(NotasEDanfses(monitor.Folder()), guardados);
}

// The reply with a copy of its first `elemento` (plain or escaped, its end found by counting the
// elements of that name inside it) changed by `troca` and put before it; the reply as it was when
// it holds no such element.
std::string OutraNotaAntes(const std::string& resposta, const std::string& elemento,
                           const std::function<std::string(const std::string&)>& troca) {
  for (const auto& [abre, fecha] : {std::pair<std::string, std::string>{"<", ">"}, {"&lt;", "&gt;"}}) {
    const std::string abertura = abre + elemento, fechamento = abre + "/" + elemento + fecha;
    const auto inicio_de = [&](size_t de) {
      for (size_t p = resposta.find(abertura, de); p != std::string::npos; p = resposta.find(abertura, p + 1)) {
        const size_t depois = p + abertura.size();
        if (resposta.compare(depois, fecha.size(), fecha) == 0 || resposta.compare(depois, 1, " ") == 0) return p;
      }
      return std::string::npos;
    };
    const size_t inicio = inicio_de(0);
    if (inicio == std::string::npos) continue;
    int profundidade = 1;
    size_t p = inicio + abertura.size();
    while (profundidade > 0) {
      const size_t proxima = inicio_de(p), fim = resposta.find(fechamento, p);
      if (fim == std::string::npos) return resposta;
      if (proxima != std::string::npos && proxima < fim) {
        ++profundidade;
        p = proxima + abertura.size();
      } else {
        --profundidade;
        p = fim + fechamento.size();
      }
    }
    const std::string nota = resposta.substr(inicio, p - inicio);
    return resposta.substr(0, inicio) + troca(nota) + resposta.substr(inicio);
  }
  return resposta;
}

// A reply holding another RPS's note before the note of the RPS sent: the note sent is issued
// and saved, the other reported and never saved.
TEST_P(NFSeAnteriorOutroRpsPrograma, AnotherRpsNoteBeforeItsOwnLeavesItsOwnIssued) {
  EmitirAPrimeira();
  if (HasFatalFailure()) return;

  const std::string seguinte = std::to_string(std::stoll(numero) + 1);
  const std::string outra = std::to_string(std::stoll(numero) + 500);
  std::string trocada;  // the last answer changed
  frente->Trocar(GetParam().operacao, [&](const std::string& resposta) {
    return trocada = OutraNotaAntes(resposta, GetParam().nota, [&](const std::string& nota) {
             return TrocarNumero(TrocarNumero(nota, "5042", "9999"), seguinte, outra);
           });
  });
  const std::string resposta = CriarEnviar(5042, "22");
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  EXPECT_NE(TrocarNumero(trocada, "9999", "").size(), trocada.size()) << trocada;
  ASSERT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta << monitor.Log();
  EXPECT_EQ(Campo(resposta, "Numero"), seguinte) << resposta;
  const auto depois = NotasEDanfses(monitor.Folder());
  EXPECT_EQ(depois.size(), 4u) << ::testing::PrintToString(depois);
  for (const auto& [nome, bytes] : depois) {
    EXPECT_EQ(fs::path(nome).filename().string().find(outra), std::string::npos) << nome;
    if (guardados.count(nome) == 1) {
      EXPECT_TRUE(bytes == guardados.at(nome)) << nome;
    }
  }
}

// The city's note of the RPS sent under the number of a note the shop holds (another RPS, another
// verification code): a note, saved beside the one held under a name of its own RPS, its DANFSe
// beside that one's; the note held keeps its files byte for byte.
TEST_P(NFSeAnteriorOutroRpsPrograma, ANoteUnderTheNumberOfANoteHeldIsSavedBesideIt) {
  EmitirAPrimeira();
  if (HasFatalFailure()) return;

  const std::string seguinte = std::to_string(std::stoll(numero) + 1);
  frente->Trocar(GetParam().operacao,
                 [&](const std::string& resposta) { return TrocarNumero(resposta, seguinte, numero); });
  const std::string resposta = CriarEnviar(5042, "22");
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  ASSERT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
  EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
  const std::string arquivo = ArquivoDaNota(resposta);
  EXPECT_NE(arquivo.find("-rps-5042-"), std::string::npos) << resposta;
  // The answer says the note went beside the held one, naming both files.
  EXPECT_EQ(Campo(primeira, "Aviso"), "") << primeira;
  EXPECT_EQ(Campo(resposta, "Aviso"), "O arquivo " + ArquivoDaNota(primeira) +
                                          " guarda outra nota com o mesmo nome: esta foi gravada ao lado, em " + arquivo)
      << resposta;
  const auto depois = NotasEDanfses(monitor.Folder());
  EXPECT_EQ(depois.size(), 4u) << ::testing::PrintToString(depois);
  for (const auto& [nome, bytes] : guardados) {
    SCOPED_TRACE(nome);
    ASSERT_EQ(depois.count(nome), 1u);
    EXPECT_TRUE(depois.at(nome) == bytes);
  }
  EXPECT_NE(orvo::testing::ReadFileBytes(monitor / arquivo).find("5042"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, NFSeAnteriorOutroRpsPrograma,
    ::testing::Values(RoadOutroRps{"WebISS 2.02, synchronous batch", &CidadeAnteriorDeTeste::Linha, "0",
                                   "RecepcionarLoteRpsSincronoRequest", "CompNfse"},
                      RoadOutroRps{"WebISS 2.02, batch query", &CidadeAnteriorDeTeste::Linha, "1",
                                   "ConsultarLoteRpsRequest", "CompNfse"},
                      RoadOutroRps{"EL, batch query", &CidadeAnteriorEL::Linha, "1", "ConsultarLoteRpsEnvio", "nfeRpsNotaFiscal"},
                      RoadOutroRps{"Equiplano, batch query", &CidadeAnteriorEquiplano::Linha, "1",
                                   "esConsultarLoteRpsEnvio", "nfse"}),
    [](const ::testing::TestParamInfo<RoadOutroRps>& i) {
      return std::string(i.index == 0 ? "WebIssSincrono" : i.index == 1 ? "WebIssLote" : i.index == 2 ? "EL" : "Equiplano");
    });

// A batch send whose receipt (also the synchronous reply that carries the notes), or whose batch's
// situation, the city answers naming another batch than the one sent (2277): a failure naming the
// batch the reply was about; a receipt's protocol is not answered as this batch's, no note file or
// DANFSe is written and the note held keeps its files byte for byte.
class NFSeAnteriorOutroLotePrograma : public NFSeAnteriorOutroRpsPrograma {};

std::string NomeDoCasoOutroLote(size_t i) {
  static const char* const nomes[] = {"WebIssRecibo", "EquiplanoRecibo", "EquiplanoSituacao", "ELSituacao",
                                      "WebIssSincrono"};
  return nomes[i];
}

TEST_P(NFSeAnteriorOutroLotePrograma, AReplyAboutAnotherBatchIsAFailureThatStoresNoNote) {
  EmitirAPrimeira();
  if (HasFatalFailure()) return;

  frente->Trocar(GetParam().operacao, [](const std::string& resposta) { return TrocarNumero(resposta, "2277", "9977"); });
  const std::string resposta = CriarEnviar(5042, "2277");
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
  const bool situacao = std::string(GetParam().operacao).find("Situacao") != std::string::npos;
  EXPECT_NE(Campo(resposta, "Mensagem")
                .find(std::string("A resposta é sobre o lote 9977, não o lote 2277 ") + (situacao ? "consultado" : "enviado")),
            std::string::npos)
      << resposta;
  // The situation's batch was received under its protocol; a receipt of another batch has none.
  EXPECT_EQ(Campo(resposta, "Protocolo").empty(), !situacao) << resposta;
  EXPECT_EQ(resposta.find("Numero    = "), std::string::npos) << resposta;
  EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
  EXPECT_EQ(NotasEDanfses(monitor.Folder()), guardados);
}

INSTANTIATE_TEST_SUITE_P(
    Leiautes, NFSeAnteriorOutroLotePrograma,
    ::testing::Values(RoadOutroRps{"WebISS 2.02, batch receipt", &CidadeAnteriorDeTeste::Linha, "1",
                                   "RecepcionarLoteRpsRequest", ""},
                      RoadOutroRps{"Equiplano, batch receipt", &CidadeAnteriorEquiplano::Linha, "1",
                                   "esRecepcionarLoteRps", ""},
                      RoadOutroRps{"Equiplano, batch situation", &CidadeAnteriorEquiplano::Linha, "1",
                                   "esConsultarSituacaoLoteRps", ""},
                      RoadOutroRps{"EL, batch situation", &CidadeAnteriorEL::Linha, "1",
                                   "ConsultarSituacaoLoteRpsEnvio", ""},
                      // The synchronous reply names its batch beside the notes it carries.
                      RoadOutroRps{"WebISS 2.02, synchronous batch", &CidadeAnteriorDeTeste::Linha, "0",
                                   "RecepcionarLoteRpsSincronoRequest", ""}),
    [](const ::testing::TestParamInfo<RoadOutroRps>& i) { return NomeDoCasoOutroLote(i.index); });

// A SIGTERM while the send waits between two situation queries (EL's city answering "in process",
// the interval a minute): the monitor ends at once and asks nothing more (the next query used to meet
// the stop, "Erro Interno: 10004"); the send answers that the batch was sent and not confirmed, with
// its protocol, and no note is taken as issued.
TEST(NFSeAnteriorParadaPrograma, AStopDuringTheWaitForTheBatchEndsItWithoutTakingTheNote) {
  const LinhaCidadeAnterior linha = CidadeAnteriorEL::Linha();
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  local.servico.Municipio(linha.municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  const std::unique_ptr<PrefeituraNaFrente> frente = FrenteDaCidadeNaLista(monitor / "Cidades.ini", linha.municipio);
  ASSERT_NE(frente, nullptr);
  monitor.Set("NFSe", "MetodoEnvio", "1");
  for (const auto& [chave, valor] : {std::pair{"Aguardar", "0"}, {"Intervalo", "60000"}, {"Tentativas", "5"}})
    monitor.Set("WebService", chave, valor);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  // EL's "1": received, not processed yet.
  frente->Trocar("ConsultarSituacaoLoteRpsEnvio", [](const std::string& resposta) {
    return std::regex_replace(resposta, std::regex("(situacaoLoteRps(>|&gt;))[0-9]+"), "$011");
  });
  orvo::testing::WriteFileBytes(monitor / "rps.ini", RpsNumero(ReadFileBytes(local.servico.Exemplo(linha.exemplo)), 5043));
  monitor.Send("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",31)");
  for (int i = 0; i < 18000 && frente->Trocadas() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(frente->Trocadas(), 1) << monitor.Log();
  // Now in the minute's pause before the next situation query.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EncerrarComSigterm(monitor);
  EXPECT_EQ(frente->Trocadas(), 1);

  const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(1)));
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
  const std::string protocolo = Campo(resposta, "Protocolo");
  ASSERT_FALSE(protocolo.empty()) << resposta;
  EXPECT_EQ(Campo(resposta, "Mensagem"),
            "Espera pela confirmação do lote 31 interrompida: o monitor está sendo encerrado. O lote foi enviado "
            "(protocolo " + protocolo + ") e não foi confirmado: nenhuma nota foi registrada; consulte-o depois")
      << resposta;
  EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
  EXPECT_TRUE(NotasEDanfses(monitor.Folder()).empty());
}

// A SIGTERM while a request of the send waits for the city's reply (the front holds it back): the
// monitor ends at once and asks nothing more (the request used to fail with "Erro Interno: 10004");
// the send's own request answers that whether the city took it is unknown, to query it later; a
// situation query cut so answers that the batch was sent and not confirmed, with its protocol. No
// note is taken as issued.
TEST(NFSeAnteriorParadaPrograma, AStopDuringARequestOfTheSendSaysWhatIsKnownOfTheBatch) {
  const struct {
    const char* caso;
    const char* operacao;  // the request held back
    bool protocolo;        // the batch's receipt came before the stop
  } casos[] = {{"the batch send", "EnviarLoteRpsEnvio", false}, {"a situation query", "ConsultarSituacaoLoteRpsEnvio", true}};
  const LinhaCidadeAnterior linha = CidadeAnteriorEL::Linha();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ServicoEMonitor local;
    MonitorProgram& monitor = local.monitor;
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    std::atomic<bool> chegou{false}, soltar{false};
    const std::unique_ptr<PrefeituraNaFrente> frente = FrenteDaCidadeNaLista(monitor / "Cidades.ini", linha.municipio);
    ASSERT_NE(frente, nullptr);
    const orvo::rtl::ScopeExit liberar([&soltar]() noexcept { soltar = true; });
    monitor.Set("NFSe", "MetodoEnvio", "1");
    for (const auto& [chave, valor] : {std::pair{"Aguardar", "0"}, {"Intervalo", "1000"}, {"Tentativas", "5"}})
      monitor.Set("WebService", chave, valor);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    frente->Trocar(c.operacao, [&](const std::string& resposta) {
      chegou = true;
      for (int i = 0; i < 3000 && !soltar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return resposta;
    });
    orvo::testing::WriteFileBytes(monitor / "rps.ini", RpsNumero(ReadFileBytes(local.servico.Exemplo(linha.exemplo)), 5043));
    monitor.Send("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + ",31)");
    for (int i = 0; i < 18000 && !chegou; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(chegou) << monitor.Log();
    EncerrarComSigterm(monitor);
    soltar = true;

    const std::string resposta = Texto(monitor.TakeAnswer("", std::chrono::seconds(1)));
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
    const std::string protocolo = Campo(resposta, "Protocolo");
    EXPECT_EQ(protocolo.empty(), !c.protocolo) << resposta;
    EXPECT_EQ(Campo(resposta, "Mensagem"),
              c.protocolo ? "Espera pela confirmação do lote 31 interrompida: o monitor está sendo encerrado. O lote foi "
                            "enviado (protocolo " + protocolo + ") e não foi confirmado: nenhuma nota foi registrada; "
                            "consulte-o depois"
                          : orvo::dfe::MensagemDoPedidoAoProvedorInterrompido())
        << resposta;
    EXPECT_EQ(resposta.find("Erro Interno"), std::string::npos) << resposta;
    EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
    EXPECT_TRUE(NotasEDanfses(monitor.Folder()).empty());
  }
}

// The queries after a send: NFSE.Consultar of a batch asked by its protocol.
class NFSeAnteriorConsultaOutroRpsPrograma : public NFSeAnteriorOutroRpsPrograma {
 protected:
  std::string Consultar(const std::string& protocolo, const std::string& lote) {
    return Texto(monitor
                     .Command("NFSE.Consultar(" + Aspas((monitor / "rps.ini").string()) + "," + protocolo + "," + lote +
                              ")")
                     .Answer);
  }
};

// A send answered with another RPS's note leaves its RPS without a note; its batch asked after
// later brings the city's note of that RPS under the number of a note the shop holds: the note is
// saved beside the one held, whose files stay byte for byte, and the answer says so, naming both
// files. The next query, of the held note's own batch, says nothing of the other.
TEST_P(NFSeAnteriorConsultaOutroRpsPrograma, AQueriedNoteUnderTheNumberOfANoteHeldIsSavedBesideItAndTheAnswerSaysSo) {
  EmitirAPrimeira();
  if (HasFatalFailure()) return;

  frente->Trocar(GetParam().operacao,
                 [&](const std::string& resposta) { return TrocarNumero(resposta, "5042", "9999"); });
  const std::string envio = CriarEnviar(5042, "22");
  ASSERT_TRUE(envio.starts_with("Sucesso   = 0\r\n")) << envio;
  const std::string protocolo = Campo(envio, "Protocolo");
  ASSERT_FALSE(protocolo.empty()) << envio;
  ASSERT_EQ(NotasEDanfses(monitor.Folder()), guardados);

  const std::string seguinte = std::to_string(std::stoll(numero) + 1);
  frente->Trocar(GetParam().operacao,
                 [&](const std::string& resposta) { return TrocarNumero(resposta, seguinte, numero); });
  const int trocadas = frente->Trocadas();
  const std::string consulta = Consultar(protocolo, "22");
  EXPECT_GT(frente->Trocadas(), trocadas) << monitor.Log();
  ASSERT_TRUE(consulta.starts_with("Sucesso   = 1\r\n")) << consulta << monitor.Log();
  EXPECT_EQ(Campo(consulta, "Numero"), numero) << consulta;
  const std::string arquivo = ArquivoDaNota(consulta);
  EXPECT_NE(arquivo.find("-rps-5042-"), std::string::npos) << consulta;
  EXPECT_EQ(Campo(consulta, "Aviso"), "O arquivo " + ArquivoDaNota(primeira) +
                                          " guarda outra nota com o mesmo nome: esta foi gravada ao lado, em " + arquivo)
      << consulta;
  EXPECT_NE(orvo::testing::ReadFileBytes(monitor / arquivo).find("5042"), std::string::npos);
  const auto depois = NotasEDanfses(monitor.Folder());
  EXPECT_EQ(depois.size(), 4u) << ::testing::PrintToString(depois);
  for (const auto& [nome, bytes] : guardados) {
    SCOPED_TRACE(nome);
    ASSERT_EQ(depois.count(nome), 1u);
    EXPECT_TRUE(depois.at(nome) == bytes);
  }

  // The held note's own batch, as the city answers it: its note, and no word of the other.
  frente->Trocar("", nullptr);
  const std::string propria = Consultar(Campo(primeira, "Protocolo"), "21");
  ASSERT_TRUE(propria.starts_with("Sucesso   = 1\r\n")) << propria << monitor.Log();
  EXPECT_EQ(ArquivoDaNota(propria), ArquivoDaNota(primeira)) << propria;
  EXPECT_EQ(Campo(propria, "Aviso"), "") << propria;
}

INSTANTIATE_TEST_SUITE_P(Leiautes, NFSeAnteriorConsultaOutroRpsPrograma,
                         ::testing::Values(RoadOutroRps{"WebISS 2.02, batch query", &CidadeAnteriorDeTeste::Linha, "1",
                                                        "ConsultarLoteRpsRequest", "CompNfse"}),
                         [](const ::testing::TestParamInfo<RoadOutroRps>&) { return std::string("WebIssLote"); });

}  // namespace
}  // namespace orvo::monitor::teste
