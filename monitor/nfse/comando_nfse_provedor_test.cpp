// The create-and-send of the NFSE handler on providers other than the national standard, through
// the monitor's own loop: a recording provider stands for the municipal providers the program's
// municipality table names (Betha, Pronim, Fiorilli), answering at once. It shows the send mode
// the synchronous path chooses per provider and municipality, and the asynchronous path's
// situation query and batch query with their answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monitor/nfse/comando_nfse_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::nfse::TMetodo;
using orvo::nfse::TmodoEnvio;

// What the recording provider was asked, and what it answers next.
struct TGravacao {
  std::vector<TmodoEnvio> Modos;             // each emission's send mode
  std::vector<std::string> Consultas;        // "situacao <protocol>|<batch>", "lote <protocol>|<batch>"
  std::string Protocolo = "  P-55\t";        // the emission's protocol, as the service writes it
  std::string Situacao = "4";
  bool LoteComNFSe = true;                   // the batch query returns the note's NFS-e
  // A provider without the situation query that asks for the batch by its number
  // (AssessorPublico, eGoverneISS): read when the provider is made.
  bool LotePeloNumero = false;
  // The batch query names the note issued (number, verification code) without its document.
  bool LoteSoComResumo = false;
};
TGravacao& Gravacao() {
  static TGravacao gravacao;
  return gravacao;
}

// A client that answers every call at once, without a network.
class TClienteImediato : public orvo::nfse::TOrvoNFSeXWebservice {
 public:
  using TOrvoNFSeXWebservice::TOrvoNFSeXWebservice;
  std::string Recepcionar(const std::string&, const std::string&) override { return "<Resposta/>"; }
  std::string RecepcionarSincrono(const std::string&, const std::string&) override { return "<Resposta/>"; }
  std::string GerarNFSe(const std::string&, const std::string&) override { return "<Resposta/>"; }
  std::string ConsultarSituacao(const std::string&, const std::string&) override { return "<Resposta/>"; }
  std::string ConsultarLote(const std::string&, const std::string&) override { return "<Resposta/>"; }

 protected:
  std::string MontarEnvelope(const std::string& AMessage, const std::string&, const std::string&,
                             const std::vector<std::string>&) override {
    return AMessage;
  }
};

// The recording provider: no message of its own, no schema, no query of its own after a send
// (only the handler's are seen), its replies from Gravacao().
class TProvedorGravador : public orvo::nfse::teste::TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  void ConfigurarProvedor() override {
    TProvedorDeTeste::ConfigurarProvedor();
    ConfigSchemas().Validar = false;
    ConfigGeral().ConsultaSitLote = false;
    ConfigGeral().ConsultaLote = false;
    // A provider of the asynchronous batch with its situation query, and of the synchronous batch
    // and the unit send, as the providers it stands for.
    ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = true;
    ConfigGeral().ServicosDisponibilizados.EnviarLoteSincrono = true;
    ConfigGeral().ServicosDisponibilizados.EnviarUnitario = true;
    ConfigGeral().ServicosDisponibilizados.ConsultarSituacao = !Gravacao().LotePeloNumero;
    ConfigGeral().ServicosDisponibilizados.ConsultarLote = Gravacao().LotePeloNumero;
    ConfigMsgDados().UsarNumLoteConsLote = Gravacao().LotePeloNumero;
  }
  std::unique_ptr<orvo::nfse::TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return std::make_unique<TClienteImediato>(Owner(), AMetodo, "https://127.0.0.1:1/nfse", "POST");
  }
  void MontarPedidoEmissao(orvo::nfse::TNFSeEmiteResponse& R) override { Gravacao().Modos.push_back(R.ModoEnvio); }
  void LerRespostaEmissao(orvo::nfse::TNFSeEmiteResponse& R) override { R.Protocolo = Gravacao().Protocolo; }
  void MontarPedidoConsultaSituacao(orvo::nfse::TNFSeConsultaSituacaoResponse& R) override {
    Gravacao().Consultas.push_back("situacao " + R.Protocolo + "|" + R.NumeroLote);
  }
  void LerRespostaConsultaSituacao(orvo::nfse::TNFSeConsultaSituacaoResponse& R) override {
    R.Situacao = Gravacao().Situacao;
  }
  void MontarPedidoConsultaLoteRps(orvo::nfse::TNFSeConsultaLoteRpsResponse& R) override {
    Gravacao().Consultas.push_back("lote " + R.Protocolo + "|" + R.NumeroLote);
  }
  // The batch as the service returns it: its number (the one asked by, or its own), the protocol
  // padded, and the NFS-e saved under the program folder; or no NFS-e at all.
  void LerRespostaConsultaLoteRps(orvo::nfse::TNFSeConsultaLoteRpsResponse& R) override {
    if (R.NumeroLote.empty()) R.NumeroLote = "L-9";
    R.Protocolo = " P-55 ";
    orvo::nfse::TNotasFiscais& notas = Owner().NotasFiscais();
    if (Gravacao().LoteSoComResumo) {
      R.NumeroNota = "42";
      R.CodigoVerificacao = "A1B2C3";
      return;
    }
    if (!Gravacao().LoteComNFSe) {
      notas.Clear();
      return;
    }
    // The NFS-e the provider issued: its number and verification code.
    notas.Items(0)->NFSe().Numero = "42";
    notas.Items(0)->NFSe().CodigoVerificacao = "A1B2C3";
    notas.Items(0)->NomeArq = " " + PastaDoPrograma() + "NFs/42-nfse.xml\r\n";
  }
};

// The recording provider in place of the municipal providers the table names, while a case runs.
std::shared_ptr<orvo::nfse::IOrvoNFSeXProvider> CriarProvedorGravador(orvo::nfse::TOrvoNFSeX& AOwner) {
  return orvo::nfse::TOrvoNFSeXProvider::Criar<TProvedorGravador>(&AOwner);
}

// The municipality table of the program folder: Paranaguá and (for these tests) São Paulo on
// Betha, a Pronim city, and a Fiorilli city outside the municipalities that send one by one.
constexpr const char* kTabela =
    "[Betha]\r\nVersao=2.02\r\n[Pronim]\r\nVersao=2.02\r\n[Fiorilli]\r\nVersao=2.00\r\n"
    "[4118402]\r\nNome=Paranagua\r\nUF=PR\r\nProvedor=Betha\r\n"
    "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Betha\r\n"
    "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Pronim\r\n"
    "[3509502]\r\nNome=Campinas\r\nUF=SP\r\nProvedor=Fiorilli\r\n";

// A DANFSe printer that counts what it is asked to print.
class TDANFSeContador : public orvo::nfse::TOrvoNFSeXDANFSeClass {
 public:
  void ImprimirDANFSe(const orvo::nfse::TNFSe*) override { ++Impressoes; }
  void ImprimirDANFSePDF(const orvo::nfse::TNFSe*) override { ++Impressoes; }
  int Impressoes = 0;
};

class ComandoNFSeProvedor : public ::testing::Test {
 protected:
  void SetUp() override { Gravacao() = TGravacao{}; }
  // The monitor of municipality `municipio`, sending as `metodo` ("0" synchronous), printing
  // every note's PDF after a send.
  std::unique_ptr<teste::MonitorNFSeDeTeste> Monitor(const std::string& municipio, const std::string& metodo) {
    auto programa = std::make_unique<teste::MonitorNFSeDeTeste>(
        teste::AjustesDoMonitor{
            {"NFSe", {{"CodMunicipio", municipio}, {"UsarPadraoNac", "1"}, {"Ambiente", "1"}, {"MetodoEnvio", metodo}}},
            {"DANFE", {{"MostraPreview", "1"}, {"Modelo", "1"}}}},
        kTabela);
    orvo::testing::WriteFileBytes(programa->Pasta() / "rps.ini", teste::kFormularioNacional);
    ComponenteNFSeX(programa->Monitor()).SetDANFSE(&danfse);
    return programa;
  }
  std::string CriarEnviar(teste::MonitorNFSeDeTeste& programa) {
    const std::string resposta =
        programa.Executar("NFSE.CriarEnviar(\"" + (programa.Pasta() / "rps.ini").string() + "\",12)");
    ComponenteNFSeX(programa.Monitor()).SetDANFSE(nullptr);
    return resposta;
  }
  orvo::nfse::teste::TCatalogoComSubstitutos catalogo{
      {"TOrvoNFSeProviderBetha202", "TOrvoNFSeProviderPronim202", "TOrvoNFSeProviderFiorilli200"},
      CriarProvedorGravador};
  TDANFSeContador danfse;
};

// Synchronous: the provider's row first (Pronim, Fiorilli), then the municipality's (Paranaguá
// one by one); anything else a synchronous batch.
TEST_F(ComandoNFSeProvedor, TheSynchronousSendModeFollowsTheProviderThenTheMunicipality) {
  struct Caso {
    std::string municipio;
    TmodoEnvio modo;
  };
  for (const Caso& caso : {Caso{"3106200", TmodoEnvio::meUnitario}, Caso{"4118402", TmodoEnvio::meUnitario},
                           Caso{"3550308", TmodoEnvio::meLoteSincrono}, Caso{"3509502", TmodoEnvio::meUnitario}}) {
    SCOPED_TRACE(caso.municipio);
    Gravacao() = TGravacao{};
    auto programa = Monitor(caso.municipio, "0");
    const std::string resposta = CriarEnviar(*programa);
    EXPECT_TRUE(resposta.starts_with("Requisição") || resposta.starts_with("Requisi\xe7\xe3o")) << resposta;
    EXPECT_EQ(Gravacao().Modos, std::vector<TmodoEnvio>{caso.modo});
    EXPECT_TRUE(Gravacao().Consultas.empty());
  }
}

// Asynchronous: the batch goes out, its situation is asked with the trimmed protocol and no
// batch number. Situation 2 (not processed yet) answers so with the protocol (never an empty
// answer, which a caller takes for a success) and prints nothing; 4 asks for the batch and answers
// its block (Chave repeating Arquivo, the program folder taken off), then prints; 4 with a batch
// that holds no NFS-e answers the failure with the list's index error.
TEST_F(ComandoNFSeProvedor, TheAsynchronousSendAnswersAPendingBatchWithItsProtocol) {
  struct Caso {
    std::string situacao;
    bool com_nfse;
    std::string resposta;
    std::vector<std::string> consultas;
    int impressoes;
  };
  const std::vector<std::string> ambas{"situacao P-55|12", "lote P-55|"};
  for (const Caso& caso : {
           // The answer file is ANSI.
           Caso{"2", true, "OK: NFS-e: lote n\xe3o processado (situa\xe7\xe3o 2), protocolo P-55\r\n", {"situacao P-55|12"}, 0},
           Caso{"4", true,
                "Sucesso   = 1\r\nLote      = L-9\r\nProtocolo = P-55\r\nNumero    = 42\r\n"
                "Chave     = NFs/42-nfse.xml\r\nArquivo   = NFs/42-nfse.xml\r\n",
                ambas, 1},
           // Processed, but the batch query brought no NFS-e: nothing was issued, and the caller
           // keeps the protocol to query the batch again.
           Caso{"4", false, "Sucesso   = 0\r\nLote      = L-9\r\nProtocolo = P-55\r\nCodigo    = 999\r\n"
                "Mensagem  = A consulta do lote (protocolo P-55) n\xe3o devolveu nenhuma NFS-e emitida: nenhuma "
                "nota foi registrada\r\n",
                ambas, 0},
           // A situation the provider does not define (or none at all) is no batch in process.
           Caso{"", true, "Sucesso   = 0\r\nLote      = \r\nProtocolo = P-55\r\nCodigo    = 999\r\n"
                "Mensagem  = Situa\xe7\xe3o do lote desconhecida (\"\")\r\n",
                {"situacao P-55|12"}, 0},
           Caso{"7", true, "Sucesso   = 0\r\nLote      = \r\nProtocolo = P-55\r\nCodigo    = 999\r\n"
                "Mensagem  = Situa\xe7\xe3o do lote desconhecida (\"7\")\r\n",
                {"situacao P-55|12"}, 0},
       }) {
    SCOPED_TRACE("situacao " + caso.situacao + (caso.com_nfse ? "" : " sem NFS-e"));
    Gravacao() = TGravacao{};
    Gravacao().Situacao = caso.situacao;
    Gravacao().LoteComNFSe = caso.com_nfse;
    danfse.Impressoes = 0;
    auto programa = Monitor("3550308", "1");
    const std::string resposta = CriarEnviar(*programa);
    // The answer file ends with the shell's line break; the block itself has none.
    EXPECT_EQ(resposta, caso.resposta);
    EXPECT_EQ(Gravacao().Modos, std::vector<TmodoEnvio>{TmodoEnvio::meLoteAssincrono});
    EXPECT_EQ(Gravacao().Consultas, caso.consultas);
    EXPECT_EQ(danfse.Impressoes, caso.impressoes);
    // A batch not processed leaves its protocol in the command log, to be queried later.
    const std::string log = orvo::testing::ReadFileBytes(programa->Pasta() / "LOG.TXT");
    EXPECT_EQ(log.find("lote n\xe3o processado (situa\xe7\xe3o 2), protocolo P-55") != std::string::npos,
              caso.situacao == "2")
        << log;
  }
}

// Asynchronous, on a provider that asks for the batch by its number and has no situation query:
// the batch query carries the number of the batch just sent beside the protocol (without it the
// provider refuses the query before sending it, and the note the city issued never comes back).
TEST_F(ComandoNFSeProvedor, TheAsynchronousSendAsksForTheBatchByItsNumberWhereTheProviderDoes) {
  Gravacao().LotePeloNumero = true;
  auto programa = Monitor("3550308", "1");
  const std::string resposta = CriarEnviar(*programa);
  EXPECT_EQ(Gravacao().Consultas, std::vector<std::string>{"lote P-55|12"});
  EXPECT_NE(resposta.find("Numero    = 42"), std::string::npos) << resposta;
}

// Asynchronous, on a provider whose batch query names the note it issued (number, verification
// code) without the NFS-e document: that note is the answer, with no file to name, never "no NFS-e
// issued" for a note the city issued.
TEST_F(ComandoNFSeProvedor, TheAsynchronousSendAnswersTheNoteTheBatchQueryNames) {
  Gravacao().LoteSoComResumo = true;
  auto programa = Monitor("3550308", "1");
  const std::string resposta = CriarEnviar(*programa);
  EXPECT_EQ(resposta,
            "Sucesso   = 1\r\nLote      = L-9\r\nProtocolo = P-55\r\nNumero    = 42\r\nCodigoVerificacao= A1B2C3\r\n"
            "Chave     = \r\nArquivo   = \r\n");
  EXPECT_EQ(danfse.Impressoes, 0);
}

}  // namespace
}  // namespace orvo::monitor
