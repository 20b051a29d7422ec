// Every NFS-e file named for its own document, and every answer about a send the note the city
// issued for the RPS sent, through the program a shop runs: the local homologation service set up
// for a city (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`), the monitor on the settings it
// wrote (`make run`), one program folder for every city a test goes through. Where a test changes
// one thing in the city's own reply (another RPS, another issuer, a situation, a download, a reply
// given again for a repeat), a loopback city hall stands in front of the city and passes every
// other exchange on as it came.
//
// The RPS files and the note files are named by issuer, municipality, number and series: two
// cities' RPS of one number, or the older component's cities one after another, are each a first
// send of their own, never a resend; two municipalities' notes of one number keep a file each. A
// reply naming another RPS or issuer (in its fields, its key or its DPS id) is a failure naming
// both, on every road, with no note file; a download that is no note is a failure naming it. A
// repeat answered with the note already saved leaves its file byte for byte. A batch whose query
// brought the note is answered with that note, whatever situation the polling last read.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "foundation/util_filesio.h"
#include "tests/support/servico_municipal.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CannedResponse;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// The files the program saved under the folder (the local service's own files and the schemas
// aside) whose names end so ("-rps.xml", "-nfse.xml"...), with their bytes.
std::map<std::string, std::string> ArquivosTerminadosEm(const fs::path& pasta, const std::regex& fim) {
  std::map<std::string, std::string> arquivos;
  if (!fs::exists(pasta)) return arquivos;
  for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
    const std::string nome = it->path().filename().string();
    if (it->is_directory() && (nome == "sefaz-teste" || nome == "schemas")) it.disable_recursion_pending();
    if (it->is_regular_file() && std::regex_search(nome, fim)) arquivos[it->path().string()] = ReadFileBytes(it->path());
  }
  return arquivos;
}
// The RPS files: "<issuer>-<municipality>-<number>[-<series>]-rps.xml" (the exchanges of a query
// by RPS, "...-con-nfse-rps.xml", are none).
std::map<std::string, std::string> ArquivosRps(const fs::path& pasta) {
  return ArquivosTerminadosEm(pasta, std::regex("^[0-9]{11,14}-[0-9]{7}-.*-rps\\.(xml|json|txt)$"));
}
std::map<std::string, std::string> NotasGravadas(const fs::path& pasta) {
  return ArquivosTerminadosEm(pasta, std::regex("-nfse\\.(xml|json|txt)$"));
}

// A key's value in an answer ("Sucesso   = 1" gives "1"); empty when the answer has none.
std::string ValorDe(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + " *= ([^\r\n]*)")) ? m.str(2) : std::string();
}

// The form with that RPS number (and series, where given) in its [ide].
std::string ComRps(std::string formulario, const std::string& numero, const std::string& serie = "") {
  formulario = std::regex_replace(formulario, std::regex("(\\[ide\\]\r?\n(?:[^\\[]*\r?\n)?)Numero=[^\r\n]*"),
                                  "$1Numero=" + numero, std::regex_constants::format_first_only);
  if (!serie.empty())
    formulario = std::regex_replace(formulario, std::regex("(\\[ide\\]\r?\n(?:[^\\[]*\r?\n)?)Serie=[^\r\n]*"),
                                    "$1Serie=" + serie, std::regex_constants::format_first_only);
  return formulario;
}

// Both programs on one program folder: the service set up for a city in turn (restarted with its
// municipality, as a shop that moves its settings does), the monitor on what it wrote.
class NFSeDoRpsPrograma : public ::testing::Test {
 protected:
  void TearDown() override { local.Parar(); }

  // The service set up for the municipality (the older component's city of that code with
  // `anterior`), the monitor stopped meanwhile and started on its settings in the send mode given.
  // With `frente`, a city hall in front of the city first (the multi-provider component's table,
  // or the older component's city list).
  void Iniciar(const std::string& municipio, const std::string& metodo, bool anterior = false, bool comFrente = false) {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    local.servico.Parar();
    frente.reset();
    if (anterior)
      local.servico.MunicipioDaCidadeAnterior(municipio);
    else
      local.servico.Municipio(municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    if (comFrente) {
      frente = anterior ? FrenteDaCidadeNaLista(monitor / "Cidades.ini", municipio)
                        : FrenteDaCidadeNaTabela(monitor / "OrvoNFSeXServicos.ini", municipio);
      ASSERT_NE(frente, nullptr) << municipio;
    }
    monitor.Set("NFSe", "MetodoEnvio", metodo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The form written into the program folder and sent as batch `lote`: the answer.
  std::string Enviar(const std::string& formulario, const std::string& lote = "1") {
    WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The example RPS the service wrote for the city of that municipality.
  std::string Exemplo(const std::string& arquivo) {
    const std::string exemplo = ReadFileBytes(local.servico.Exemplo(arquivo));
    EXPECT_FALSE(exemplo.empty()) << arquivo;
    return exemplo;
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  std::unique_ptr<PrefeituraNaFrente> frente;
};

// ---- Names ---------------------------------------------------------------------------------------

// WebFisco's RPS 426 series 1 issued, then Conam's RPS 426 series A, never sent before: a first send
// of its own, issued with no word of a resend, each RPS in a file of its own named by issuer, city,
// number and series, both kept as the issued notes' records; Conam's RPS sent again goes beside its
// own file, never WebFisco's.
TEST_F(NFSeDoRpsPrograma, TwoCitiesRpsOfOneNumberAreEachAFirstSendWithAFileOfItsOwn) {
  const CidadeNFSeDaHomologacao* webfisco = CidadeNFSeDoMunicipio("3505302");
  const CidadeNFSeDaHomologacao* conam = CidadeNFSeDoMunicipio("3523602");
  ASSERT_TRUE(webfisco != nullptr && conam != nullptr);

  Iniciar(webfisco->codigoIBGE, std::string(1, webfisco->metodosEnvio[0]));
  const std::string primeira = Enviar(ComRps(Exemplo(webfisco->exemplo), "426", "1"));
  EXPECT_EQ(ValorDe(primeira, "Sucesso"), "1") << primeira << monitor.Log();
  EXPECT_EQ(ValorDe(primeira, "Aviso"), "") << primeira;

  Iniciar(conam->codigoIBGE, "1");
  const std::string segunda = Enviar(ComRps(Exemplo(conam->exemplo), "426", "A"));
  EXPECT_EQ(ValorDe(segunda, "Sucesso"), "1") << segunda << monitor.Log();
  EXPECT_EQ(ValorDe(segunda, "Aviso"), "") << segunda;

  const auto rps = ArquivosRps(monitor.Folder());
  ASSERT_EQ(rps.size(), 2u) << ::testing::PrintToString(rps);
  std::set<std::string> nomes;
  for (const auto& [arquivo, bytes] : rps) nomes.insert(fs::path(arquivo).filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"11222333000181-3505302-426-1-rps.xml", "11222333000181-3523602-426-A-rps.xml"}));
  for (const auto& [arquivo, bytes] : rps) EXPECT_TRUE(orvo::foundation::ArquivoDeDocumentoEmitido(arquivo)) << arquivo;

  // Conam's RPS again: refused by its city, saved beside Conam's own record.
  const std::string repetida = Enviar(ComRps(Exemplo(conam->exemplo), "426", "A"));
  EXPECT_EQ(ValorDe(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(ValorDe(repetida, "Aviso").find("11222333000181-3523602-426-A-rps.xml guarda o RPS da nota já emitida"),
            std::string::npos)
      << repetida;
  EXPECT_NE(ValorDe(repetida, "Aviso").find("11222333000181-3523602-426-A-reenvio-2-rps.xml"), std::string::npos)
      << repetida;
  for (const auto& [arquivo, bytes] : rps) EXPECT_EQ(ReadFileBytes(arquivo), bytes) << arquivo;
}

// The older component's cities one after another in one folder, each its example sent as the
// service wrote it (most are RPS 41 series 1): each a first send, issued with no word of a resend;
// each RPS and each note in a file of its own, and every file saved a document that parses.
TEST_F(NFSeDoRpsPrograma, TheOlderComponentsCitiesInARowAreEachAFirstSend) {
  const std::vector<LinhaCidadeAnterior>& linhas = LinhasCidadesAnteriores();
  ASSERT_GE(linhas.size(), 20u);
  monitor.Set("NFSe", "PathLogsNfse", (monitor / "LogsNfse").string());
  for (const LinhaCidadeAnterior& l : linhas) {
    SCOPED_TRACE(l.nome + " (" + l.municipio + ", " + l.leiaute + ")");
    Iniciar(l.municipio, l.metodoEnvio, true);
    if (HasFatalFailure()) return;
    const std::string resposta = Texto(
        monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(l.exemplo).string()) + ",1)").Answer);
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta << monitor.Log();
    EXPECT_EQ(ValorDe(resposta, "Aviso"), "") << resposta;
  }
  EXPECT_EQ(ArquivosRps(monitor.Folder()).size(), linhas.size()) << ::testing::PrintToString(ArquivosRps(monitor.Folder()));
  EXPECT_EQ(NotasGravadas(monitor / "NFs").size(), linhas.size());
  // Every exchange, RPS and note they saved (in Docs, NFs and the logs folder) is an XML document
  // other software reads, never a declaration alone.
  for (const std::string& ilegivel : XmlsIlegiveis(monitor.Folder())) ADD_FAILURE() << ilegivel;
}

// Canoas's note (Infisc 1.00), then Garibaldi's (Infisc 1.1) of the same RPS number, both with a key
// that holds no municipality: each municipality's note in its own file, Canoas's left byte for byte.
TEST_F(NFSeDoRpsPrograma, TwoMunicipalitiesNotesOfOneNumberKeepAFileEach) {
  const LinhaCidadeAnterior* canoas = CidadeAnteriorDoMunicipio("4304606");
  const LinhaCidadeAnterior* garibaldi = CidadeAnteriorDoMunicipio("4308607");
  ASSERT_TRUE(canoas != nullptr && garibaldi != nullptr);
  const auto enviar = [&](const LinhaCidadeAnterior& l) {
    Iniciar(l.municipio, l.metodoEnvio, true);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas(local.servico.Exemplo(l.exemplo).string()) + ",1)").Answer);
  };
  const std::string deCanoas = enviar(*canoas);
  ASSERT_TRUE(deCanoas.starts_with("Sucesso   = 1\r\n")) << deCanoas << monitor.Log();
  const fs::path arquivoDeCanoas = monitor / ValorDe(deCanoas, "Arquivo");
  ASSERT_TRUE(fs::is_regular_file(arquivoDeCanoas)) << deCanoas;
  const std::string notaDeCanoas = ReadFileBytes(arquivoDeCanoas);

  const std::string deGaribaldi = enviar(*garibaldi);
  ASSERT_TRUE(deGaribaldi.starts_with("Sucesso   = 1\r\n")) << deGaribaldi << monitor.Log();
  EXPECT_EQ(ValorDe(deGaribaldi, "Numero"), ValorDe(deCanoas, "Numero"));
  const fs::path arquivoDeGaribaldi = monitor / ValorDe(deGaribaldi, "Arquivo");
  EXPECT_NE(arquivoDeGaribaldi, arquivoDeCanoas);
  EXPECT_NE(arquivoDeCanoas.filename().string().find("-4304606-"), std::string::npos) << arquivoDeCanoas;
  EXPECT_NE(arquivoDeGaribaldi.filename().string().find("-4308607-"), std::string::npos) << arquivoDeGaribaldi;
  EXPECT_TRUE(fs::is_regular_file(arquivoDeGaribaldi)) << deGaribaldi;
  EXPECT_EQ(ReadFileBytes(arquivoDeCanoas), notaDeCanoas);
  EXPECT_EQ(NotasGravadas(monitor / "NFs").size(), 2u);
}

// ---- Replies about another RPS or issuer -----------------------------------------------------------

// The RPS number and series of the [ide] of a form.
std::pair<std::string, std::string> RpsDoFormulario(const std::string& formulario) {
  std::smatch numero, serie;
  std::regex_search(formulario, numero, std::regex("\\[ide\\][^\\[]*?\r?\nNumero=([^\r\n]*)"));
  std::regex_search(formulario, serie, std::regex("\\[ide\\][^\\[]*?\r?\nSerie=([^\r\n]*)"));
  return {numero.str(1), serie.str(1)};
}

// The reply's element `elemento` holding the RPS `rps` (leading zeros aside) made to hold `outro`,
// plain or escaped in the reply's carrier.
std::string TrocarElemento(const std::string& resposta, const std::string& elemento, const std::string& rps,
                           const std::string& outro) {
  return std::regex_replace(
      resposta, std::regex("((?:<|&lt;)(?:[A-Za-z0-9]+:)?" + elemento + "(?:>|&gt;))0*" + rps + "((?:<|&lt;)/)"),
      "$01" + outro + "$02");
}

// The issuer's CNPJ (the test company's) made another inside every key and DPS id of the reply:
// fourteen digits after eight digits (a DPS id's municipality and kind; a key's environment) and
// before twenty more. The issuer's own elements are left as they are.
std::string OutroEmissorNasChaves(const std::string& resposta) {
  return std::regex_replace(resposta, std::regex("([0-9]{8})11222333000181([0-9]{20})"), "$0111444777000161$02");
}

// A row: a city, its send mode, the text of the request whose reply is changed and the change
// (given the RPS number and series of the form sent), and what the failure must name.
struct RespostaTrocada {
  const char* nome;
  const char* municipio;
  const char* metodo;
  const char* operacao;
  std::function<CannedResponse(const CannedResponse&, const std::string& rps, const std::string& serie)> troca;
  std::vector<std::string> nomeados;
};

void PrintTo(const RespostaTrocada& r, std::ostream* os) { *os << r.nome; }

// The body of the reply changed by `troca`.
std::function<CannedResponse(const CannedResponse&, const std::string&, const std::string&)> NoCorpo(
    std::function<std::string(const std::string&, const std::string&, const std::string&)> troca) {
  return [troca](const CannedResponse& r, const std::string& rps, const std::string& serie) {
    CannedResponse trocada = r;
    trocada.body = troca(r.body, rps, serie);
    return trocada;
  };
}

// A reply, as the city answered it, made another of that status, type and body.
std::function<CannedResponse(const CannedResponse&, const std::string&, const std::string&)> Resposta(
    int status, const std::string& tipo, const std::string& corpo) {
  return [=](const CannedResponse&, const std::string&, const std::string&) {
    return orvo::testing::RespostaCrua(tipo, corpo, status);
  };
}

// The number `mais` after that RPS number.
std::string Somado(const std::string& numero, int mais) { return std::to_string(std::stoll(numero) + mais); }

class NFSeRespostaTrocadaPrograma : public NFSeDoRpsPrograma, public ::testing::WithParamInterface<RespostaTrocada> {};

// The city's own reply, one thing in it changed: a failure naming what the reply named and the RPS
// sent, no note file, no DANFSe.
TEST_P(NFSeRespostaTrocadaPrograma, IsAFailureNamingItWithNoNoteFile) {
  const RespostaTrocada& linha = GetParam();
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoMunicipio(linha.municipio);
  ASSERT_NE(cidade, nullptr) << linha.municipio;
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  Iniciar(linha.municipio, linha.metodo, false, true);
  if (HasFatalFailure()) return;
  const std::string formulario = Exemplo(cidade->exemplo);
  const auto [rps, serie] = RpsDoFormulario(formulario);
  ASSERT_FALSE(rps.empty()) << formulario;
  frente->TrocarResposta(linha.operacao, [&, rps = rps, serie = serie](const CannedResponse& r) {
    return linha.troca(r, rps, serie);
  });
  const std::string resposta = Enviar(formulario);
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  EXPECT_EQ(ValorDe(resposta, "Sucesso"), "0") << resposta << monitor.Log();
  const std::string mensagem = ValorDe(resposta, "Mensagem");
  for (std::string nomeado : linha.nomeados) {
    nomeado = std::regex_replace(nomeado, std::regex("\\{rps\\+50\\}"), Somado(rps, 50));
    nomeado = std::regex_replace(nomeado, std::regex("\\{rps\\}"), rps);
    EXPECT_NE(mensagem.find(nomeado), std::string::npos) << nomeado << "\n" << resposta;
  }
  EXPECT_EQ(ValorDe(resposta, "Mensagem").find("Erro de Conex"), std::string::npos) << resposta;
  EXPECT_EQ(NotasGravadas(monitor.Folder() / "NFs"), (std::map<std::string, std::string>{}));
  EXPECT_EQ(ArquivosTerminadosEm(monitor.Folder() / "NFs", std::regex("\\.pdf$")).size(), 0u);
}

const char* const kHtml = "<!DOCTYPE html><html><head><title>Erro</title></head><body><p>Servidor ocupado</p></body></html>";

INSTANTIATE_TEST_SUITE_P(
    Cidades, NFSeRespostaTrocadaPrograma,
    ::testing::Values(
        // IPM's send answers with the note and the RPS it is of.
        RespostaTrocada{"IPM_101_another_rps_number", "4101507", "0", "nro_recibo_provisorio",
                        NoCorpo([](const std::string& r, const std::string& rps, const std::string&) {
                          return TrocarElemento(r, "nro_recibo_provisorio", rps, Somado(rps, 50));
                        }),
                        {"RPS {rps+50}", "não a do RPS {rps}"}},
        RespostaTrocada{"IPM_101_another_rps_series", "4101507", "0", "nro_recibo_provisorio",
                        NoCorpo([](const std::string& r, const std::string&, const std::string& serie) {
                          return TrocarElemento(r, "serie_recibo_provisorio", serie, "7");
                        }),
                        {"série 7", "não a do RPS {rps}"}},
        // ISSDSF's and ISSCampinas's synchronous batch answer with the note's number and the RPS's key.
        RespostaTrocada{"ISSDSF_100_another_rps_number", "2211001", "0", "ReqEnvioLoteRPS",
                        NoCorpo([](const std::string& r, const std::string& rps, const std::string&) {
                          return TrocarElemento(r, "NumeroRPS", rps, Somado(rps, 50));
                        }),
                        {"RPS {rps+50}", "não a do RPS {rps}"}},
        RespostaTrocada{"ISSDSF_100_another_rps_series", "2211001", "0", "ReqEnvioLoteRPS",
                        NoCorpo([](const std::string& r, const std::string&, const std::string& serie) {
                          return TrocarElemento(r, "SerieRPS", serie, "ZZ");
                        }),
                        {"série ZZ", "não a do RPS {rps}"}},
        RespostaTrocada{"ISSCampinas_100_another_rps_number", "3509502", "0", "ReqEnvioLoteRPS",
                        NoCorpo([](const std::string& r, const std::string& rps, const std::string&) {
                          return TrocarElemento(r, "NumeroRPS", rps, Somado(rps, 50));
                        }),
                        {"RPS {rps+50}", "não a do RPS {rps}"}},
        RespostaTrocada{"ISSCampinas_100_another_rps_series", "3509502", "0", "ReqEnvioLoteRPS",
                        NoCorpo([](const std::string& r, const std::string&, const std::string& serie) {
                          return TrocarElemento(r, "SerieRPS", serie, "ZZ");
                        }),
                        {"série ZZ", "não a do RPS {rps}"}},
        // The own APIs of the national DPS: another issuer inside the note's key and DPS id alone.
        RespostaTrocada{"Betha_100_API_another_issuer_in_the_key", "3139607", "0", "ConsultarStatusDpsEnvio",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return OutroEmissorNasChaves(r);
                        }),
                        {"11444777000161"}},
        RespostaTrocada{"SilTecnologia_100_API_another_issuer_in_the_key", "1200054", "0", "infDPS",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return OutroEmissorNasChaves(r);
                        }),
                        {"11444777000161"}},
        RespostaTrocada{"ISSDigital_100_API_another_issuer_in_the_key", "3546801", "0", "infDPS",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return OutroEmissorNasChaves(r);
                        }),
                        {"11444777000161"}},
        // The WebFisco family's query by RPS after the send, naming another issuer.
        RespostaTrocada{"WebFisco_100_query_of_another_issuer", "3505302", "0", "ConsultaNfe",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return std::regex_replace(r, std::regex("11222333000181"), "11444777000161");
                        }),
                        {"11444777000161"}},
        RespostaTrocada{"Facundo_100_query_of_another_issuer", "3500105", "0", "ConsultaNfe",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return std::regex_replace(r, std::regex("11222333000181"), "11444777000161");
                        }),
                        {"11444777000161"}},
        RespostaTrocada{"FGMaiss_100_query_of_another_issuer", "3500709", "0", "ConsultaNfe",
                        NoCorpo([](const std::string& r, const std::string&, const std::string&) {
                          return std::regex_replace(r, std::regex("11222333000181"), "11444777000161");
                        }),
                        {"11444777000161"}},
        // ISSBarueri's download of the note it issued, answered with no note.
        RespostaTrocada{"ISSBarueri_empty_download", "3505708", "1", "xmlNFe.ashx",
                        Resposta(200, "text/xml; charset=utf-8", ""), {"download da NFS-e", "veio vazio"}},
        RespostaTrocada{"ISSBarueri_HTML_download", "3505708", "1", "xmlNFe.ashx",
                        Resposta(200, "text/html; charset=utf-8", kHtml), {"download da NFS-e", "página HTML"}},
        RespostaTrocada{"ISSBarueri_HTML_download_at_500", "3505708", "1", "xmlNFe.ashx",
                        Resposta(500, "text/html; charset=utf-8", kHtml), {"download da NFS-e", "página HTML"}}),
    [](const ::testing::TestParamInfo<RespostaTrocada>& i) { return std::string(i.param.nome); });

// ---- A repeat answered with the note saved ----------------------------------------------------------

// The moment the clock shows a second after the one it shows now (a repeat made in the same second
// as its send would leave a rewritten note alike).
void NoProximoSegundo() {
  const std::time_t agora = std::time(nullptr);
  while (std::time(nullptr) == agora) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

class NFSeRepeticaoPrograma : public NFSeDoRpsPrograma, public ::testing::WithParamInterface<const char*> {};

// The RPS issued, then sent again, the city's replies to the first send given back as they were: the
// same note, whose file (made of the RPS sent and the reply, in these layouts) is left byte for byte.
TEST_P(NFSeRepeticaoPrograma, LeavesTheNoteFileAsItWas) {
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoMunicipio(GetParam());
  ASSERT_NE(cidade, nullptr) << GetParam();
  Iniciar(cidade->codigoIBGE, std::string(1, cidade->metodosEnvio[0]), false, true);
  if (HasFatalFailure()) return;
  const std::string formulario = Exemplo(cidade->exemplo);
  frente->Guardar();
  const std::string primeira = Enviar(formulario);
  ASSERT_EQ(ValorDe(primeira, "Sucesso"), "1") << primeira << monitor.Log();
  const fs::path arquivo = monitor / ValorDe(primeira, "Arquivo");
  ASSERT_TRUE(fs::is_regular_file(arquivo)) << primeira;
  const std::string nota = ReadFileBytes(arquivo);
  const auto notas = NotasGravadas(monitor / "NFs");

  NoProximoSegundo();
  frente->Repetir();
  const std::string repetida = Enviar(formulario);
  EXPECT_EQ(ValorDe(repetida, "Sucesso"), "1") << repetida << monitor.Log();
  EXPECT_EQ(ValorDe(repetida, "Numero"), ValorDe(primeira, "Numero")) << repetida;
  EXPECT_EQ(ValorDe(repetida, "Arquivo"), ValorDe(primeira, "Arquivo")) << repetida;
  EXPECT_EQ(ReadFileBytes(arquivo), nota) << arquivo;
  EXPECT_EQ(NotasGravadas(monitor / "NFs"), notas);
}

// IPM 1.01, EL 1.00 and Equiplano 1.00: layouts whose note is the RPS sent completed by the reply.
INSTANTIATE_TEST_SUITE_P(Cidades, NFSeRepeticaoPrograma, ::testing::Values("4101507", "1100205", "4100806"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string("IBGE_") + i.param; });

// ---- A batch whose query brought the note ------------------------------------------------------

class NFSeSituacaoEmProcessoPrograma : public NFSeDoRpsPrograma, public ::testing::WithParamInterface<const char*> {};

// Every situation query answered "2" (not processed) while the batch query holds the note: the
// answer is that note, its number and its file.
TEST_P(NFSeSituacaoEmProcessoPrograma, IsAnsweredWithTheNoteTheBatchQueryBrought) {
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoMunicipio(GetParam());
  ASSERT_NE(cidade, nullptr) << GetParam();
  Iniciar(cidade->codigoIBGE, "1", false, true);
  if (HasFatalFailure()) return;
  frente->Trocar("ConsultarSituacaoLoteRps", [](const std::string& r) {
    return std::regex_replace(r, std::regex("(Situacao(?:>|&gt;))4((?:<|&lt;)/)"), "$012$02");
  });
  const std::string resposta = Enviar(Exemplo(cidade->exemplo));
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  ASSERT_EQ(ValorDe(resposta, "Sucesso"), "1") << resposta << monitor.Log();
  EXPECT_FALSE(ValorDe(resposta, "Numero").empty()) << resposta;
  const fs::path arquivo = monitor / ValorDe(resposta, "Arquivo");
  EXPECT_TRUE(fs::is_regular_file(arquivo)) << resposta;
  EXPECT_NE(arquivo.filename().string().find("-" + ValorDe(resposta, "Numero") + "-nfse.xml"), std::string::npos)
      << arquivo;
}

// Ginfes (Amparo) and Betha 1.00 (Xambioá).
INSTANTIATE_TEST_SUITE_P(Cidades, NFSeSituacaoEmProcessoPrograma, ::testing::Values("3501905", "1722107"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string("IBGE_") + i.param; });

}  // namespace
}  // namespace orvo::monitor::teste
