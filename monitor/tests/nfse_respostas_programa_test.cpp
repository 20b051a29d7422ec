// NFSE.CriarEnviar through the monitor program against cities of the local homologation service
// whose replies the test chooses: one city of each layout family (ABRASF 1.00, ABRASF 2.0x, own
// XML, own JSON over REST, a fixed-width file), in the municipality and the send modes its row of
// the service gives, each answering one operation with what real cities sometimes send — an HTML
// error page, a SOAP fault with status 500, an empty body, bytes that are no XML, a connection
// closed without a reply, a well-formed answer without the note, an answer in a namespace nobody
// uses, a reception without a protocol. Whatever the send mode (asynchronous batch, synchronous
// batch, one note per request), the answer is a failure naming its cause and no note is recorded:
// a point-of-sale program never takes an RPS for an issued NFS-e.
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
#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/giss/cidade_giss_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"
#include "nfse/providers/issbarueri/cidade_issbarueri_test_support.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::monitor::teste {
namespace {

using orvo::nfse::TnfseProvedor;
using orvo::nfse::TVersaoNFSe;
using orvo::nfse::teste::PrefeituraDeTeste;
using orvo::testing::CannedResponse;
using orvo::testing::MonitorProgram;

// The form with CR LF line ends, as a point-of-sale program writes it.
std::string ComCrLf(const std::string& texto) {
  std::string saida;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r')) saida += '\r';
    saida += texto[i];
  }
  return saida;
}

// The note files the program folder holds (any "-nfse.xml" below it).
std::vector<std::string> NotasGravadas(const fs::path& pasta) {
  std::vector<std::string> notas;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && e.path().filename().string().ends_with("-nfse.xml")) notas.push_back(e.path().string());
  return notas;
}

// A reply the test chooses, on the path it breaks, with what the answer must name of it.
struct RespostaRuim {
  std::string nome;
  std::function<CannedResponse()> resposta;
  std::string causa;  // a piece of the answer that names the cause ("a|b": either)
  std::string caminho;  // empty: the family's send operation
};

// The replies that are no answer of the provider at all, whatever the layout.
std::vector<RespostaRuim> RespostasDeTransporte() {
  return {
      {"an HTML error page",
       [] {
         return orvo::testing::RespostaCrua("text/html; charset=utf-8",
                                            "<!DOCTYPE html><html><head><title>503 Service Unavailable</title></head>"
                                            "<body><p>Servidor em manutencao</p></body></html>",
                                            503);
       },
       "página HTML", ""},
      {"a SOAP fault with status 500",
       [] { return orvo::testing::FalhaSoap(11, "soap:Server", "Falha interna do servidor municipal", true); },
       "Falha interna do servidor municipal", ""},
      {"an empty body", [] { return orvo::testing::RespostaCrua("text/xml; charset=utf-8", ""); }, "X201", ""},
      {"bytes that are no XML",
       [] { return orvo::testing::RespostaCrua("text/plain", "Servico indisponivel, tente mais tarde"); },
       // A layout that answers JSON tells it by its parser's words.
       "não é XML|parse error", ""},
      // A document of another kind where the reply should be: a reply that came, told as unreadable
      // with what it is, never as a failure of the connection.
      {"a PDF where the reply should be",
       [] {
         return orvo::testing::RespostaCrua("application/pdf",
                                            std::string("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n%%EOF\n"));
       },
       "Resposta do serviço ilegível", ""},
      {"a connection closed without a reply",
       [] {
         CannedResponse r;
         r.drop = true;
         return r;
       },
       // Closed before the reply or reset under TLS: either is said.
       "sem responder|reiniciada pelo outro lado", ""},
  };
}

// The cities of the five families on one municipality table in the program folder, as the local
// homologation service runs them; the monitor sends to the one of its settings.
struct Cidades {
  orvo::testing::TempDir registros;
  nfse::teste::CidadeGinfes ginfes{registros.path() / "ginfes"};
  nfse::teste::CidadeGissDeTeste giss{registros.path() / "giss"};
  nfse::teste::CidadeGovernaDeTeste governa{"1.00", registros.path() / "governa"};
  nfse::teste::CidadeBauhausDeTeste bauhaus;
  nfse::teste::CidadeBarueriDeTeste barueri;

  std::string Tabela() {
    return ginfes.TabelaDeMunicipios() + nfse::teste::TextoDaTabelaMunicipal(giss.Tabela()) +
           nfse::teste::TextoDaTabelaMunicipal(governa.Tabela()) +
           nfse::teste::TextoDaTabelaMunicipal(bauhaus.Tabela()) +
           nfse::teste::TextoDaTabelaMunicipal(barueri.Tabela());
  }
};

// A Ginfes answer element of an operation, in its SOAP carrier, holding `corpo`.
CannedResponse RespostaGinfes(const std::string& chave, const std::string& corpo) {
  const nfse::teste::OperacaoDaCidade op =
      nfse::teste::ginfes_cidade::DaCidade(chave, nfse::teste::ginfes_cidade::kHostHomologacao);
  return orvo::testing::RespostaCrua(
      "text/xml; charset=utf-8", orvo::testing::RespostaSoap(11, op.elementoResposta, op.declaracaoResposta,
                                                             op.elementoResultado, corpo, orvo::testing::Carga::Escapada));
}

// A Giss answer of an operation in its SOAP carrier: `corpo` inside the answer element
// `elemento` in the city's own namespace, or, with `raiz`, the whole answer as given.
CannedResponse RespostaGiss(const std::string& chave, const std::string& elemento, const std::string& corpo,
                            const std::string& raiz = "") {
  const nfse::teste::LinhaCidadeAbrasf2 linha = nfse::teste::LinhaGiss();
  const nfse::teste::OperacaoDaCidade op =
      linha.carregador(nfse::teste::OperacaoAbrasf2DaChave(chave), linha.caminho + chave, {}, false);
  return orvo::testing::RespostaCrua(
      "text/xml; charset=utf-8",
      orvo::testing::RespostaSoap(op.versaoSoap, op.elementoResposta, op.declaracaoResposta, op.elementoResultado,
                                  raiz.empty() ? linha.respostas.Raiz(elemento, corpo) : raiz, linha.carga));
}

// A Governa answer of the batch reception in its SOAP carrier.
CannedResponse RespostaGoverna(const std::string& corpo) {
  return orvo::testing::RespostaCrua(
      "text/xml; charset=utf-8",
      orvo::testing::RespostaSoap(11, "RecepcionarLoteRpsResponse",
                                  std::string("xmlns=\"") + nfse::teste::CidadeGovernaDeTeste::kNameSpace + "\"",
                                  "RecepcionarLoteRpsResult", corpo, orvo::testing::Carga::Escapada));
}

// One family: its city of the service (the row), the RPS sent there, the city's stand-in, the
// operation the send mode reaches first, and the layout's own faulty answers for the mode.
struct Familia {
  std::string nome;
  const CidadeNFSeDaHomologacao* cidade;
  std::string formulario;
  std::function<PrefeituraDeTeste&(Cidades&)> prefeitura;
  std::function<std::string(char modo)> caminho;
  std::function<std::vector<RespostaRuim>(char modo)> doLeiaute;
};

std::vector<Familia> Familias() {
  using nfse::teste::CidadeBarueriDeTeste;
  using nfse::teste::CidadeBauhausDeTeste;
  const auto semMais = [](char) { return std::vector<RespostaRuim>{}; };
  return {
      {"ABRASF 1.00 (Ginfes)", CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false),
       nfse::teste::CidadeGinfes::kFormulario,
       [](Cidades& c) -> PrefeituraDeTeste& { return c.ginfes.Prefeitura(); },
       [](char) { return nfse::teste::ginfes_cidade::Caminho("Recepcionar"); },
       // The asynchronous road's own replies are the table of TheAsynchronousRoadAnswersWhatTheCityReturned.
       semMais},
      {"ABRASF 2.04 (Giss)", CidadeNFSeDoProvedor(TnfseProvedor::proGiss, TVersaoNFSe::ve204, false), kFormularioGiss,
       [](Cidades& c) -> PrefeituraDeTeste& { return c.giss.Prefeitura(); },
       [](char modo) { return std::string("/giss/") + (modo == '1' ? "Recepcionar" : "RecepcionarSincrono"); },
       [](char modo) {
         if (modo == '1')
           return std::vector<RespostaRuim>{
               {"a reception without a protocol",
                [] { return RespostaGiss("Recepcionar", "EnviarLoteRpsResposta", "<NumeroLote>1</NumeroLote>"); },
                "X216", ""},
               {"a batch query answered without the list of notes",
                [] { return RespostaGiss("ConsultarLote", "ConsultarLoteRpsResposta", "<Situacao>4</Situacao>"); },
                "X202", "/giss/ConsultarLote"},
               {"a batch query answered in a namespace nobody uses",
                [] {
                  return RespostaGiss("ConsultarLote", "", "",
                                      "<x:ConsultarLoteRpsResposta xmlns:x=\"urn:ninguem\"><x:ListaNfse/>"
                                      "</x:ConsultarLoteRpsResposta>");
                },
                "X202|X203", "/giss/ConsultarLote"},
           };
         return std::vector<RespostaRuim>{
             {"a well-formed answer without the note",
              [] { return RespostaGiss("RecepcionarSincrono", "EnviarLoteRpsSincronoResposta", "<NumeroLote>1</NumeroLote>"); },
              "X202", ""},
             {"an answer in a namespace nobody uses",
              [] {
                return RespostaGiss("RecepcionarSincrono", "", "",
                                    "<x:EnviarLoteRpsSincronoResposta xmlns:x=\"urn:ninguem\"><x:ListaNfse/>"
                                    "</x:EnviarLoteRpsSincronoResposta>");
              },
              "X202|X203", ""},
         };
       }},
      {"own XML (Governa)", CidadeNFSeDoProvedor(TnfseProvedor::proGoverna, TVersaoNFSe::ve100, false),
       kFormularioGoverna, [](Cidades& c) -> PrefeituraDeTeste& { return c.governa.Prefeitura(); },
       [](char) { return nfse::teste::CidadeGovernaDeTeste::Caminho("Recepcionar"); },
       [](char) {
         return std::vector<RespostaRuim>{
             {"a batch received without the note",
              [] {
                return RespostaGoverna("<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt><tsDesOco>Lote "
                                       "recebido.</tsDesOco></tcValidaLoteRps><tcRetRps></tcRetRps></tcRetornoLoteRps>");
              },
              "X203", ""},
         };
       }},
      {"own JSON (Bauhaus)", CidadeNFSeDoProvedor(TnfseProvedor::proBauhaus, TVersaoNFSe::ve100, false),
       kFormularioBauhaus, [](Cidades& c) -> PrefeituraDeTeste& { return c.bauhaus.Prefeitura(); },
       [](char) { return std::string(CidadeBauhausDeTeste::kCaminhoNfse); },
       [](char) {
         return std::vector<RespostaRuim>{
             {"a note validated and not issued",
              [] {
                return orvo::testing::RespostaCrua(
                    "application/json",
                    R"({"DadosNfse":{"Numero":"","Mensagem":"NFS-e validada. AMBIENTE DE TESTE: nenhuma nota emitida."}})");
              },
              "", ""},
         };
       }},
      {"fixed-width file (Barueri)", CidadeNFSeDoProvedor(TnfseProvedor::proISSBarueri, TVersaoNFSe::ve100, false),
       kFormularioBarueri, [](Cidades& c) -> PrefeituraDeTeste& { return c.barueri.Prefeitura(); },
       [](char) { return CidadeBarueriDeTeste::Caminho("Recepcionar"); }, semMais},
  };
}

// The form with its RPS numbered `numero` (the first "Numero=" of section [ide]).
std::string ComRps(std::string formulario, int numero) {
  const size_t ide = formulario.find("[ide]");
  const size_t inicio = formulario.find("Numero=", ide);
  const size_t fim = formulario.find_first_of("\r\n", inicio);
  return formulario.replace(inicio, fim - inicio, "Numero=" + std::to_string(numero));
}

// The text with the value of every match's group 2 made `valor` (group 1 before it, 3 after it).
std::string TrocarValor(const std::string& texto, const std::string& padrao, const std::string& valor) {
  std::string r = std::regex_replace(texto, std::regex(padrao), "$1\x01$3");
  for (size_t p = r.find('\x01'); p != std::string::npos; p = r.find('\x01', p + valor.size())) r.replace(p, 1, valor);
  return r;
}

// Every file below the folder whose name ends so, with its bytes.
std::map<std::string, std::string> ArquivosTerminadosEm(const fs::path& pasta, const std::string& fim) {
  std::map<std::string, std::string> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && e.path().filename().string().ends_with(fim))
      arquivos[e.path().string()] = orvo::testing::ReadFileBytes(e.path());
  return arquivos;
}

class NFSeRespostasPrograma : public ::testing::Test {
 protected:
  // Fresh cities and a fresh monitor of the city's municipality on their table, in the send mode,
  // with the settings the service gives the city and `extras`; started.
  void Iniciar(const CidadeNFSeDaHomologacao& cidade, char modo, const AjustesDoMonitor& extras = {}) {
    cidades = std::make_unique<Cidades>();
    monitor = std::make_unique<MonitorProgram>();
    for (const auto& [secao, chaves] : extras)
      for (const auto& [chave, valor] : chaves) monitor->Set(secao, chave, valor);
    for (const auto& [secao, chaves] : ServicoNacionalNFSe::AjustesDeAcesso())
      for (const auto& [chave, valor] : chaves) monitor->Set(secao, chave, valor);
    for (const auto& [chave, valor] : AjustesNFSeDaCidade(cidade)) monitor->Set("NFSe", chave, valor);
    monitor->Set("NFSe", "MetodoEnvio", std::string(1, modo));
    monitor->Set("NFSe", "Schemas", (*monitor / "schemas").string());
    nfse::teste::CidadeGissDeTeste::LigarEsquemas(*monitor / "schemas");
    orvo::testing::WriteFileBytes(*monitor / ServicoNacionalNFSe::kTabelaDeMunicipios, cidades->Tabela());
    ASSERT_TRUE(monitor->Start()) << monitor->Output();
  }
  // A fresh monitor with the national service's settings and its table, started.
  void IniciarNacional(ServicoNacionalNFSe& nacional) {
    monitor = std::make_unique<MonitorProgram>();
    for (const auto& [secao, chaves] : ServicoNacionalNFSe::AjustesDeAcesso())
      for (const auto& [chave, valor] : chaves) monitor->Set(secao, chave, valor);
    for (const auto& [secao, chaves] : ServicoNacionalNFSe::AjustesNFSe(*monitor / "schemas"))
      for (const auto& [chave, valor] : chaves) monitor->Set(secao, chave, valor);
    ServicoNacionalNFSe::LigarEsquemas(*monitor / "schemas");
    nacional.GravarTabela(monitor->Folder());
    ASSERT_TRUE(monitor->Start()) << monitor->Output();
  }
  void Parar() {
    if (monitor && monitor->Running()) {
      EXPECT_EQ(monitor->Stop(), "");
    }
  }
  void TearDown() override { Parar(); }
  std::string Enviar(const std::string& formulario) {
    orvo::testing::WriteFileBytes(*monitor / "rps.ini", ComCrLf(formulario));
    return Texto(monitor->Command("NFSE.CriarEnviar(" + Aspas((*monitor / "rps.ini").string()) + ",1)").Answer);
  }
  // The answer is a failure naming the cause, and no note was recorded.
  void ConferirFalha(const std::string& resposta, const std::string& causa) {
    // A reply that came is never told as a failure of the connection.
    if (causa.starts_with("Resposta do serviço ilegível")) {
      EXPECT_EQ(resposta.find("Erro de Conexão"), std::string::npos) << resposta;
    }
    EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("OK:"), std::string::npos) << resposta;
    bool nomeada = false;
    for (size_t inicio = 0;;) {
      const size_t fim = causa.find('|', inicio);
      nomeada = nomeada || resposta.find(causa.substr(inicio, fim - inicio)) != std::string::npos;
      if (fim == std::string::npos) break;
      inicio = fim + 1;
    }
    EXPECT_TRUE(nomeada) << causa << "\n" << resposta;
    EXPECT_EQ(NotasGravadas(monitor->Folder()), std::vector<std::string>{}) << resposta;
  }

  std::unique_ptr<Cidades> cidades;
  std::unique_ptr<MonitorProgram> monitor;
};

// Every family, in each send mode its city is tried with, answered on its send with each reply
// that is no answer of the provider and with the layout's own faulty answers: each a failure
// with its cause, no note recorded.
TEST_F(NFSeRespostasPrograma, FaultyRepliesOfEveryFamilyAnswerTheirCause) {
  for (const Familia& f : Familias()) {
    SCOPED_TRACE(f.nome);
    ASSERT_NE(f.cidade, nullptr) << "the local homologation service has no city of the family";
    for (const char modo : std::string(f.cidade->metodosEnvio)) {
      SCOPED_TRACE(std::string("MetodoEnvio=") + modo);
      // The replies on the send itself, then (the cities fresh, their send answered again) those
      // on a later step of the road.
      std::vector<RespostaRuim> noEnvio = RespostasDeTransporte(), depois;
      for (RespostaRuim& r : f.doLeiaute(modo)) (r.caminho.empty() ? noEnvio : depois).push_back(std::move(r));
      for (const std::vector<RespostaRuim>* respostas : {&noEnvio, &depois}) {
        if (respostas->empty()) continue;
        Iniciar(*f.cidade, modo);
        if (HasFatalFailure()) return;
        for (const RespostaRuim& r : *respostas) {
          SCOPED_TRACE(r.nome);
          // A later step is reached only by an RPS the city took: each such case on fresh cities.
          if (respostas == &depois && &r != &depois.front()) {
            Parar();
            Iniciar(*f.cidade, modo);
            if (HasFatalFailure()) return;
          }
          f.prefeitura(*cidades).ResponderCru(r.caminho.empty() ? f.caminho(modo) : r.caminho, r.resposta());
          ConferirFalha(Enviar(f.formulario), r.causa);
        }
        Parar();
      }
    }
  }
}

// The asynchronous road of ABRASF 1.00: the batch received under a protocol and processed ("4"),
// then the batch query broken in each way, or answered without the note, in the city's namespace
// or in one nobody uses; the situation query broken, answering a code the provider does not
// define or about another batch than the one sent; the reception answered without a protocol. Never "Sucesso = 1" nor "OK:", always the
// cause, and the protocol whenever the city gave one (so the caller can query the batch again).
TEST_F(NFSeRespostasPrograma, TheAsynchronousRoadAnswersWhatTheCityReturned) {
  const std::string nsLote = nfse::teste::ginfes_cidade::NsResposta("ConsultarLote");
  std::vector<RespostaRuim> lote = RespostasDeTransporte();
  lote.push_back({"an answer without the list of notes",
                  [&] {
                    return RespostaGinfes("ConsultarLote", "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"" + nsLote +
                                                               "\"></ns3:ConsultarLoteRpsResposta>");
                  },
                  "X202", ""});
  lote.push_back({"an answer with an empty list",
                  [&] {
                    return RespostaGinfes("ConsultarLote", "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"" + nsLote +
                                                               "\"><ns3:ListaNfse></ns3:ListaNfse>"
                                                               "</ns3:ConsultarLoteRpsResposta>");
                  },
                  "X203", ""});
  lote.push_back({"an answer in a namespace nobody uses",
                  [&] {
                    return RespostaGinfes("ConsultarLote",
                                          "<x:ConsultarLoteRpsResposta xmlns:x=\"urn:ninguem\"></x:ConsultarLoteRpsResposta>");
                  },
                  "X202", ""});
  const CidadeNFSeDaHomologacao* ginfes = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(ginfes, nullptr);
  Iniciar(*ginfes, '1');
  const std::string formulario = nfse::teste::CidadeGinfes::kFormulario;
  // Each batch is a new one at the city (its RPS numbered anew): the protocols go up by 1000.
  int protocolo = 1000;
  const auto enviarNovo = [&] {
    return Enviar(std::regex_replace(formulario, std::regex("\nNumero=41\n"),
                                     "\nNumero=" + std::to_string(protocolo / 1000 + 40) + "\n"));
  };
  const std::string caminhoLote = nfse::teste::ginfes_cidade::Caminho("ConsultarLote");
  for (const RespostaRuim& r : lote) {
    SCOPED_TRACE("batch query: " + r.nome);
    cidades->ginfes.Prefeitura().ResponderCru(caminhoLote, r.resposta());
    const std::string resposta = enviarNovo();
    ConferirFalha(resposta, r.causa);
    EXPECT_NE(resposta.find("Protocolo = " + std::to_string(protocolo + 1)), std::string::npos) << resposta;
    protocolo += 1000;
  }

  const std::string caminhoSituacao = nfse::teste::ginfes_cidade::Caminho("ConsultarSituacao");
  const std::string nsSituacao = nfse::teste::ginfes_cidade::NsResposta("ConsultarSituacao");
  const std::vector<RespostaRuim> situacao = {
      RespostasDeTransporte().front(),
      {"a situation the provider does not define",
       [&] {
         return RespostaGinfes("ConsultarSituacao", "<ns3:ConsultarSituacaoLoteRpsResposta xmlns:ns3=\"" + nsSituacao +
                                                        "\"><ns3:NumeroLote>1</ns3:NumeroLote><ns3:Situacao>9"
                                                        "</ns3:Situacao></ns3:ConsultarSituacaoLoteRpsResposta>");
       },
       "Situação do lote desconhecida (\"9\")", ""},
      {"the situation of another batch",
       [&] {
         return RespostaGinfes("ConsultarSituacao", "<ns3:ConsultarSituacaoLoteRpsResposta xmlns:ns3=\"" + nsSituacao +
                                                        "\"><ns3:NumeroLote>999</ns3:NumeroLote><ns3:Situacao>4"
                                                        "</ns3:Situacao></ns3:ConsultarSituacaoLoteRpsResposta>");
       },
       "X217 - Resposta de outro lote. A resposta traz o lote 999, não o 1 pedido.", ""},
  };
  for (const RespostaRuim& r : situacao) {
    SCOPED_TRACE("situation query: " + r.nome);
    cidades->ginfes.Prefeitura().ResponderCru(caminhoSituacao, r.resposta());
    const std::string resposta = enviarNovo();
    ConferirFalha(resposta, r.causa);
    EXPECT_NE(resposta.find("Protocolo = " + std::to_string(protocolo + 1)), std::string::npos) << resposta;
    protocolo += 1000;
  }

  // A reception answered with the answer element but no protocol: nothing says the city took the
  // batch, and it could never be queried.
  const std::string nsEnvio = nfse::teste::ginfes_cidade::NsResposta("Recepcionar");
  cidades->ginfes.Prefeitura().ResponderCru(
      nfse::teste::ginfes_cidade::Caminho("Recepcionar"),
      RespostaGinfes("Recepcionar", "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"" + nsEnvio +
                                        "\"><ns3:NumeroLote>1</ns3:NumeroLote></ns3:EnviarLoteRpsResposta>"));
  const std::string semProtocolo = enviarNovo();
  ConferirFalha(semProtocolo, "X216 - Protocolo do lote não retornado.");
  EXPECT_NE(semProtocolo.find("Protocolo = \r\n"), std::string::npos) << semProtocolo;
}

// A stop request (SIGTERM) while the asynchronous send waits between its situation queries, the
// city still processing the batch: the monitor ends at once though the pause is a minute, asks the
// city nothing more, and answers once that the batch was sent and not confirmed, with its protocol;
// no note is recorded and the RPS is not marked issued. The city did issue the note: the batch
// queried later by its protocol (another program of the shop, after a new monitor started on the
// folder) brings it.
TEST_F(NFSeRespostasPrograma, AStopDuringTheWaitForTheBatchEndsItWithoutTakingTheNote) {
  const CidadeNFSeDaHomologacao* ginfes = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(ginfes, nullptr);
  Iniciar(*ginfes, '1', {{"WebService", {{"Aguardar", "0"}, {"Intervalo", "60000"}, {"Tentativas", "5"}}}});
  const std::string caminhoSituacao = nfse::teste::ginfes_cidade::Caminho("ConsultarSituacao");
  const std::string caminhoLote = nfse::teste::ginfes_cidade::Caminho("ConsultarLote");
  std::atomic<int> situacoes{0}, lotes{0};
  PrefeituraDeTeste& prefeitura = cidades->ginfes.Prefeitura();
  // The city answers "not processed yet" (2) to every situation query.
  prefeitura.AlterarRespostas(caminhoSituacao, [&situacoes](std::string corpo) {
    ++situacoes;
    return std::regex_replace(corpo, std::regex("(<(?:\\w+:)?Situacao>)[0-9]+(</)"), "$012$2");
  });
  prefeitura.AlterarRespostas(caminhoLote, [&lotes](std::string corpo) {
    ++lotes;
    return corpo;
  });
  orvo::testing::WriteFileBytes(*monitor / "rps.ini", ComCrLf(nfse::teste::CidadeGinfes::kFormulario));
  monitor->Send("NFSE.CriarEnviar(" + Aspas((*monitor / "rps.ini").string()) + ",1)");
  for (int i = 0; i < 18000 && situacoes == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(situacoes, 1) << monitor->Log();
  // Now in the minute's pause before the next situation query.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EncerrarComSigterm(*monitor);
  EXPECT_EQ(situacoes, 1);
  EXPECT_EQ(lotes, 0);

  const std::string resposta = Texto(monitor->TakeAnswer("", std::chrono::seconds(1)));
  EXPECT_EQ(monitor->StrayAnswers(), "");
  EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
  std::smatch protocolo;
  ASSERT_TRUE(std::regex_search(resposta, protocolo, std::regex("Protocolo = ([0-9]+)"))) << resposta;
  EXPECT_NE(resposta.find("Lote      = 1\r\n"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("Espera pela confirmação do lote 1 interrompida: o monitor está sendo encerrado. O lote "
                          "foi enviado (protocolo " + protocolo.str(1) + ") e não foi confirmado: nenhuma nota foi "
                          "registrada; consulte-o depois"),
            std::string::npos)
      << resposta;
  EXPECT_EQ(NotasGravadas(monitor->Folder()), std::vector<std::string>{});
  // The RPS saved for the send is still writable: not the record of an issued note.
  int rps = 0;
  for (const auto& e : fs::recursive_directory_iterator(monitor->Folder())) {
    if (!e.is_regular_file() || !e.path().filename().string().ends_with("-rps.xml")) continue;
    ++rps;
    EXPECT_NE(fs::status(e.path()).permissions() & fs::perms::owner_write, fs::perms::none) << e.path();
  }
  EXPECT_EQ(rps, 1);

  // A new monitor on the folder, the city done processing; the batch queried by its protocol.
  prefeitura.AlterarRespostas(caminhoSituacao, [](std::string corpo) { return corpo; });
  ASSERT_TRUE(monitor->Start()) << monitor->Output();
  orvo::testing::TempDir pasta;
  nfse::TOrvoNFSeX componente;
  nfse::teste::ginfes_cidade::PrepararComponenteGinfes(componente, pasta.path(),
                                                       *monitor / ServicoNacionalNFSe::kTabelaDeMunicipios,
                                                       std::stoi(nfse::teste::CidadeGinfes::kCodigoIBGE));
  componente.ConsultarLoteRps(protocolo.str(1));
  EXPECT_EQ(componente.WebService().ConsultaLoteRps().Erros.Count(), 0);
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "41");
  EXPECT_FALSE(componente.NotasFiscais().Items(0)->NFSe().Numero.empty());
}

// The city answers the situation of the batch sent with one that does not read (text, nothing, a
// number cut), or with the situation of another batch, in its own reply: the send ends at that
// first query, neither polling on until its tries run out nor asking for the batch on the strength
// of it, and answers why (the field and what it held, or the batch the reply is about), and that
// the batch was sent and not confirmed, with its protocol; no note is recorded.
TEST_F(NFSeRespostasPrograma, AnUnreadableSituationEndsTheSendWithTheBatchNotConfirmed) {
  const CidadeNFSeDaHomologacao* ginfes = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(ginfes, nullptr);
  const std::string caminhoSituacao = nfse::teste::ginfes_cidade::Caminho("ConsultarSituacao");
  const std::string caminhoLote = nfse::teste::ginfes_cidade::Caminho("ConsultarLote");
  const auto ilegivel = [](const std::string& situacao) {
    return "Resposta do serviço ilegível: Campo <ConsultarSituacaoLoteRpsResposta/Situacao> com conteúdo inválido: \"" +
           situacao + "\"";
  };
  const struct {
    std::string caso;
    std::string campo, valor;  // what the city's reply holds instead
    std::string causa;
  } casos[] = {
      {"situation PROCESSADO", "Situacao", "PROCESSADO", ilegivel("PROCESSADO")},
      {"no situation", "Situacao", "", ilegivel("")},
      {"situation 4a", "Situacao", "4a", ilegivel("4a")},
      {"another batch", "NumeroLote", "999", "X217 - Resposta de outro lote. A resposta traz o lote 999, não o 1 pedido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Iniciar(*ginfes, '1', {{"WebService", {{"Aguardar", "0"}, {"Intervalo", "1000"}, {"Tentativas", "5"}}}});
    std::atomic<int> situacoes{0}, lotes{0};
    PrefeituraDeTeste& prefeitura = cidades->ginfes.Prefeitura();
    prefeitura.AlterarRespostas(caminhoSituacao, [&situacoes, &c](std::string corpo) {
      ++situacoes;
      return TrocarValor(corpo, "(<(?:\\w+:)?" + c.campo + ">)([^<]*)(</)", c.valor);
    });
    prefeitura.AlterarRespostas(caminhoLote, [&lotes](std::string corpo) {
      ++lotes;
      return corpo;
    });
    const std::string resposta = Enviar(nfse::teste::CidadeGinfes::kFormulario);
    ConferirFalha(resposta, c.causa);
    std::smatch protocolo;
    ASSERT_TRUE(std::regex_search(resposta, protocolo, std::regex("Protocolo = ([0-9]+)"))) << resposta;
    EXPECT_NE(resposta.find(c.causa + ". O lote 1 (protocolo " + protocolo.str(1) +
                            ") foi enviado e não foi confirmado: consulte-o depois."),
              std::string::npos)
        << resposta;
    EXPECT_EQ(situacoes, 1);
    EXPECT_EQ(lotes, 0);
    Parar();
  }
}

// A SIGTERM while a request of the asynchronous send waits for the city's reply (held back): the
// monitor ends at once (the request used to answer "Erro Interno: 10004"); the send's own request
// answers that whether the city took it is unknown, to query it later, and a situation query cut so
// that the batch was sent and not confirmed, with its protocol, as the older component answers.
TEST_F(NFSeRespostasPrograma, AStopDuringARequestOfTheSendSaysWhatIsKnownOfTheBatch) {
  const CidadeNFSeDaHomologacao* ginfes = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(ginfes, nullptr);
  const struct {
    const char* caso;
    const char* servico;  // the request held back
    bool protocolo;       // the batch's receipt came before the stop
  } casos[] = {{"the batch send", "Recepcionar", false}, {"a situation query", "ConsultarSituacao", true}};
  PrefeituraDeTeste* prefeitura = nullptr;
  std::string caminho;
  std::atomic<bool> chegou{false}, soltar{false};
  const orvo::rtl::ScopeExit liberar([&]() noexcept {
    soltar = true;
    if (prefeitura != nullptr) prefeitura->AlterarRespostas(caminho, [](std::string corpo) { return corpo; });
  });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Iniciar(*ginfes, '1', {{"WebService", {{"Aguardar", "0"}, {"Intervalo", "1000"}, {"Tentativas", "5"}}}});
    prefeitura = &cidades->ginfes.Prefeitura();
    caminho = nfse::teste::ginfes_cidade::Caminho(c.servico);
    chegou = false;
    soltar = false;
    prefeitura->AlterarRespostas(caminho, [&](std::string corpo) {
      chegou = true;
      for (int i = 0; i < 3000 && !soltar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return corpo;
    });
    orvo::testing::WriteFileBytes(*monitor / "rps.ini", ComCrLf(nfse::teste::CidadeGinfes::kFormulario));
    monitor->Send("NFSE.CriarEnviar(" + Aspas((*monitor / "rps.ini").string()) + ",1)");
    for (int i = 0; i < 18000 && !chegou; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(chegou) << monitor->Log();
    EncerrarComSigterm(*monitor);
    soltar = true;
    prefeitura->AlterarRespostas(caminho, [](std::string corpo) { return corpo; });

    const std::string resposta = Texto(monitor->TakeAnswer("", std::chrono::seconds(1)));
    EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("Erro Interno"), std::string::npos) << resposta;
    std::smatch protocolo;
    ASSERT_EQ(std::regex_search(resposta, protocolo, std::regex("Protocolo = ([0-9]+)")), c.protocolo) << resposta;
    EXPECT_NE(resposta.find(c.protocolo ? "Espera pela confirmação do lote 1 interrompida: o monitor está sendo "
                                          "encerrado. O lote foi enviado (protocolo " + protocolo.str(1) +
                                              ") e não foi confirmado: nenhuma nota foi registrada; consulte-o depois"
                                        : orvo::dfe::MensagemDoPedidoAoProvedorInterrompido()),
              std::string::npos)
        << resposta;
    EXPECT_EQ(NotasGravadas(monitor->Folder()), std::vector<std::string>{});
  }
}

// A city whose reply carries the NFS-e of another RPS, well formed and in the city's own shape: on
// the asynchronous road (the batch query of ABRASF 1.00), on the synchronous batch (ABRASF 2.04),
// first with the RPS number changed, then with the number and verification code of the note the
// city issued before as well. Never "Sucesso = 1": the failure names the RPS the reply was about,
// no note file nor DANFSe is written, and the note issued before keeps its files byte for byte.
TEST_F(NFSeRespostasPrograma, ARepliesNoteOfAnotherRpsIsNeverTaken) {
  struct Caso {
    std::string nome;
    const CidadeNFSeDaHomologacao* cidade;
    char modo;
    std::string formulario;
    std::function<PrefeituraDeTeste&(Cidades&)> prefeitura;
    std::string caminho;  // the operation whose answer carries the note
  };
  const Caso casos[] = {
      {"ABRASF 1.00 (Ginfes), batch query", CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false),
       '1', nfse::teste::CidadeGinfes::kFormulario, [](Cidades& c) -> PrefeituraDeTeste& { return c.ginfes.Prefeitura(); },
       nfse::teste::ginfes_cidade::Caminho("ConsultarLote")},
      {"ABRASF 2.04 (Giss), synchronous batch", CidadeNFSeDoProvedor(TnfseProvedor::proGiss, TVersaoNFSe::ve204, false),
       '0', kFormularioGiss, [](Cidades& c) -> PrefeituraDeTeste& { return c.giss.Prefeitura(); },
       "/giss/RecepcionarSincrono"},
  };
  const std::string rpsDoRetorno = "(<(?:\\w+:)?IdentificacaoRps>\\s*<(?:\\w+:)?Numero>)([^<]*)(<)";
  const std::string numeroDaNota = "(<(?:\\w+:)?InfNfse[^>]*>\\s*<(?:\\w+:)?Numero>)([^<]*)(<)";
  const std::string codigoDaNota = "(<(?:\\w+:)?CodigoVerificacao>)([^<]*)(<)";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_NE(c.cidade, nullptr);
    Iniciar(*c.cidade, c.modo, {{"DANFE", {{"MostraPreview", "1"}, {"Modelo", "1"}}}});
    if (HasFatalFailure()) return;
    const std::string primeira = Enviar(ComRps(c.formulario, 5001));
    ASSERT_NE(primeira.find("Sucesso   = 1"), std::string::npos) << primeira;
    const auto notas = ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml");
    const auto pdfs = ArquivosTerminadosEm(monitor->Folder(), ".pdf");
    ASSERT_EQ(notas.size(), 1u) << primeira;
    ASSERT_EQ(pdfs.size(), 1u) << primeira;
    const std::string nota = notas.begin()->second;
    std::smatch numero, codigo;
    ASSERT_TRUE(std::regex_search(nota, numero, std::regex(numeroDaNota))) << nota;
    ASSERT_TRUE(std::regex_search(nota, codigo, std::regex(codigoDaNota))) << nota;
    int rps = 5018;
    for (const bool comNumeroDaPrimeira : {false, true}) {
      SCOPED_TRACE(comNumeroDaPrimeira ? "with the first note's number and code" : "with the RPS changed");
      c.prefeitura(*cidades).AlterarRespostas(c.caminho, [&](std::string corpo) {
        corpo = TrocarValor(corpo, rpsDoRetorno, "9999");
        if (!comNumeroDaPrimeira) return corpo;
        return TrocarValor(TrocarValor(corpo, numeroDaNota, numero[2].str()), codigoDaNota, codigo[2].str());
      });
      const std::string resposta = Enviar(ComRps(c.formulario, rps++));
      EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
      EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
      EXPECT_NE(resposta.find("RPS 9999"), std::string::npos) << resposta;
      EXPECT_EQ(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml"), notas) << resposta;
      EXPECT_EQ(ArquivosTerminadosEm(monitor->Folder(), ".pdf"), pdfs) << resposta;
    }
    Parar();
  }
}

// A note the city returns with a code its provider's table lacks (Ginfes' foreign-trade bond "7")
// is no note: the send answers the failure naming the field, no note is recorded, and the next
// send, with the city's note as it writes it, is issued.
TEST_F(NFSeRespostasPrograma, AReturnedNoteWithACodeOutsideItsProvidersTableIsNoNote) {
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(cidade, nullptr);
  Iniciar(*cidade, '1');
  if (HasFatalFailure()) return;
  const std::string caminho = nfse::teste::ginfes_cidade::Caminho("ConsultarLote");
  cidades->ginfes.Prefeitura().AlterarRespostas(caminho, [](std::string corpo) {
    // The note travels escaped in the SOAP result: the group goes in written as the note is.
    const bool escapada = corpo.find("&lt;") != std::string::npos;
    const std::string a = escapada ? "&lt;" : "<", f = escapada ? "&gt;" : ">";
    std::smatch fim;
    if (std::regex_search(corpo, fim, std::regex(a + "/(?:\\w+:)?Servico" + f)))
      corpo.insert(fim.position(0), a + "comExt" + f + a + "vincPrest" + f + "7" + a + "/vincPrest" + f + a +
                                        "/comExt" + f);
    return corpo;
  });
  const std::string recusada = Enviar(ComRps(nfse::teste::CidadeGinfes::kFormulario, 5031));
  EXPECT_NE(recusada.find("Sucesso   = 0"), std::string::npos) << recusada;
  EXPECT_EQ(recusada.find("Sucesso   = 1"), std::string::npos) << recusada;
  EXPECT_NE(recusada.find("Campo <comExt/vincPrest> com conteúdo inválido: \"7\""), std::string::npos) << recusada;
  EXPECT_TRUE(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml").empty()) << recusada;

  cidades->ginfes.Prefeitura().AlterarRespostas(caminho, [](std::string corpo) { return corpo; });
  const std::string emitida = Enviar(ComRps(nfse::teste::CidadeGinfes::kFormulario, 5032));
  EXPECT_NE(emitida.find("Sucesso   = 1"), std::string::npos) << emitida;
  EXPECT_EQ(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml").size(), 1u) << emitida;
  Parar();
}

// A returned ABRASF 2.0x note whose service municipality is no number (a city's name where the
// schema has the code) is no note: the send answers the failure naming the element and the text,
// no note is recorded, and the next send, with the city's note as it writes it, is issued.
TEST_F(NFSeRespostasPrograma, AReturnedNoteWhoseServiceMunicipalityIsNoNumberIsNoNote) {
  const CidadeNFSeDaHomologacao* cidade = CidadeNFSeDoProvedor(TnfseProvedor::proGiss, TVersaoNFSe::ve204, false);
  ASSERT_NE(cidade, nullptr);
  Iniciar(*cidade, '0');
  if (HasFatalFailure()) return;
  const std::string caminho = "/giss/RecepcionarSincrono";
  cidades->giss.Prefeitura().AlterarRespostas(caminho, [](const std::string& corpo) {
    return TrocarValor(corpo,
                       "(<(?:\\w+:)?Discriminacao>[^<]*</(?:\\w+:)?Discriminacao>\\s*<(?:\\w+:)?CodigoMunicipio>)([^<]*)(<)",
                       "Sao Paulo");
  });
  const std::string recusada = Enviar(ComRps(kFormularioGiss, 5041));
  EXPECT_NE(recusada.find("Sucesso   = 0"), std::string::npos) << recusada;
  EXPECT_EQ(recusada.find("Sucesso   = 1"), std::string::npos) << recusada;
  EXPECT_NE(recusada.find("Campo <Servico/CodigoMunicipio> com conteúdo inválido: \"Sao Paulo\""), std::string::npos)
      << recusada;
  EXPECT_TRUE(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml").empty()) << recusada;

  cidades->giss.Prefeitura().AlterarRespostas(caminho, [](std::string corpo) { return corpo; });
  const std::string emitida = Enviar(ComRps(kFormularioGiss, 5042));
  EXPECT_NE(emitida.find("Sucesso   = 1"), std::string::npos) << emitida;
  EXPECT_EQ(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml").size(), 1u) << emitida;
  Parar();
}

// A city whose numbering started again (its homologation environment reset) issues note 1 again,
// with the same verification code, for another RPS: the first note 1's file keeps its bytes, the
// new note goes beside it under a name no note's own file has, and the answer says so.
TEST_F(NFSeRespostasPrograma, AnotherNoteUnderAnAuthorisedNotesNameGoesBesideIt) {
  const CidadeNFSeDaHomologacao* ginfes = CidadeNFSeDoProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false);
  ASSERT_NE(ginfes, nullptr);
  const std::string formulario = nfse::teste::CidadeGinfes::kFormulario;
  Iniciar(*ginfes, '1');
  if (HasFatalFailure()) return;
  const std::string primeira = Enviar(ComRps(formulario, 5001));
  ASSERT_NE(primeira.find("Sucesso   = 1"), std::string::npos) << primeira;
  ASSERT_NE(primeira.find("Numero    = 1\r\n"), std::string::npos) << primeira;
  const auto notas = ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml");
  ASSERT_EQ(notas.size(), 1u) << primeira;
  // The city anew, the same program folder.
  Parar();
  cidades = std::make_unique<Cidades>();
  orvo::testing::WriteFileBytes(*monitor / ServicoNacionalNFSe::kTabelaDeMunicipios, cidades->Tabela());
  ASSERT_TRUE(monitor->Start()) << monitor->Output();
  const std::string segunda = Enviar(ComRps(formulario, 5002));
  ASSERT_NE(segunda.find("Sucesso   = 1"), std::string::npos) << segunda;
  EXPECT_NE(segunda.find("Numero    = 1\r\n"), std::string::npos) << segunda;
  const fs::path primeiro = fs::relative(notas.begin()->first, monitor->Folder());
  std::smatch arquivo;
  ASSERT_TRUE(std::regex_search(segunda, arquivo, std::regex("Arquivo   = ([^\r\n]*)"))) << segunda;
  EXPECT_TRUE(arquivo[1].str().ends_with("-outra-nota-2-nfse.xml")) << segunda;
  EXPECT_NE(segunda.find("Aviso     = O arquivo " + primeiro.string() +
                         " guarda outra nota com o mesmo nome: esta foi gravada ao lado, em " + arquivo[1].str()),
            std::string::npos)
      << segunda;
  const auto depois = ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml");
  ASSERT_EQ(depois.size(), 2u) << segunda;
  EXPECT_EQ(depois.at(notas.begin()->first), notas.begin()->second);
}

// The national API answering a DPS with an NFS-e whose DPS inside is another's: a failure naming
// that DPS, no file, and the note issued before untouched.
TEST_F(NFSeRespostasPrograma, ANationalNoteOfAnotherDpsIsNeverTaken) {
  ServicoNacionalNFSe nacional;
  ASSERT_NO_FATAL_FAILURE(IniciarNacional(nacional));
  const std::string primeira = Enviar(ComRps(kFormularioNacional, 5001));
  ASSERT_NE(primeira.find("Sucesso   = 1"), std::string::npos) << primeira;
  const auto notas = ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml");
  ASSERT_EQ(notas.size(), 1u) << primeira;
  nfse::teste::TServicoNacionalDeTeste& servico = nacional.Servico();
  servico.Servidor.Route("/SefinNacional/nfse", [&servico](const orvo::testing::RecordedRequest& pedido) {
    const std::string dps = nfse::teste::TServicoNacionalDeTeste::Desempacotar(pedido, "dpsXmlGZipB64");
    const std::string nfse =
        std::regex_replace(servico.NfseDoDps(dps, "555"), std::regex("<nDPS>[^<]*</nDPS>"), "<nDPS>9999</nDPS>");
    return nfse::teste::RespostaJson("{\"nfseXmlGZipB64\":\"" + nfse::teste::EmpacotarNacional(nfse) + "\"}", 201);
  });
  const std::string resposta = Enviar(ComRps(kFormularioNacional, 5018));
  EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
  EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
  EXPECT_NE(resposta.find("RPS 9999"), std::string::npos) << resposta;
  EXPECT_EQ(ArquivosTerminadosEm(monitor->Folder(), "-nfse.xml"), notas) << resposta;
}

// The national API answering a DPS with what does not read or names another DPS: a failure
// naming the field or the DPS, told as the reply it is (never a connection failure), no file.
TEST_F(NFSeRespostasPrograma, ANationalReplyThatDoesNotReadOrNamesAnotherDpsIsNoNote) {
  ServicoNacionalNFSe nacional;
  ASSERT_NO_FATAL_FAILURE(IniciarNacional(nacional));
  nfse::teste::TServicoNacionalDeTeste& servico = nacional.Servico();
  const struct {
    const char* caso;
    // The reply's members around the issued NFS-e (its text given).
    std::function<std::string(const std::string& dps, const std::string& nfse)> corpo;
    std::string causa;
  } casos[] = {
      {"a processing time that is no date",
       [](const std::string&, const std::string& nota) {
         return "{\"nfseXmlGZipB64\":\"" +
                nfse::teste::EmpacotarNacional(
                    std::regex_replace(nota, std::regex("<dhProc>[^<]*</dhProc>"), "<dhProc>ontem</dhProc>")) +
                "\"}";
       },
       "Resposta do serviço ilegível: Campo <infNFSe/dhProc> com conteúdo inválido: \"ontem\""},
      {"the reply's time that is no date",
       [](const std::string&, const std::string& nota) {
         return "{\"dataHoraProcessamento\":\"14/12/2026 10h\",\"nfseXmlGZipB64\":\"" +
                nfse::teste::EmpacotarNacional(nota) + "\"}";
       },
       "Resposta do serviço ilegível: Campo dataHoraProcessamento com conteúdo inválido: \"14/12/2026 10h\""},
      {"a reply about another DPS",
       [](const std::string&, const std::string&) {
         return std::string("{\"idDps\":\"DPS355030821122233300018100001000000000009999\","
                            "\"chaveAcesso\":\"35503081211222333000181000000000000126120000000012\"}");
       },
       "A resposta traz a DPS355030821122233300018100001000000000009999"},
  };
  int numero = 6001;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    servico.Servidor.Route("/SefinNacional/nfse", [&servico, &c](const orvo::testing::RecordedRequest& pedido) {
      const std::string dps = nfse::teste::TServicoNacionalDeTeste::Desempacotar(pedido, "dpsXmlGZipB64");
      return nfse::teste::RespostaJson(c.corpo(dps, servico.NfseDoDps(dps, "555")), 201);
    });
    const std::string resposta = Enviar(ComRps(kFormularioNacional, numero++));
    ConferirFalha(resposta, c.causa);
    EXPECT_EQ(resposta.find("Erro de Conexão"), std::string::npos) << resposta;
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
