// NFSE.CriarEnviar through the monitor program against cities whose replies the test chooses:
// one city of each layout family (ABRASF 1.00, ABRASF 2.0x, own XML, own JSON over REST, a
// fixed-width file), each answering one operation with what real cities sometimes send — an HTML
// error page, a SOAP fault with status 500, an empty body, bytes that are no XML, a connection
// closed without a reply, a well-formed answer without the note. Whatever the send mode
// (asynchronous batch, synchronous batch, one note per request), the answer is a failure naming
// its cause and no note is recorded: a point-of-sale program never takes an RPS for an issued
// NFS-e.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/bauhaus/cidade_bauhaus_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/giss/cidade_giss_test_support.h"
#include "nfse/providers/governa/cidade_governa_test_support.h"
#include "nfse/providers/issbarueri/cidade_issbarueri_test_support.h"

namespace orvo::monitor::teste {
namespace {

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

// A reply the test chooses, with what the answer must name of it.
struct RespostaRuim {
  std::string nome;
  std::function<CannedResponse()> resposta;
  std::string causa;  // a piece of the answer that names the cause
};

std::vector<RespostaRuim> RespostasDeTransporte() {
  return {
      {"an HTML error page",
       [] {
         return orvo::testing::RespostaCrua("text/html; charset=utf-8",
                                            "<!DOCTYPE html><html><head><title>503 Service Unavailable</title></head>"
                                            "<body><p>Servidor em manutencao</p></body></html>",
                                            503);
       },
       "página HTML"},
      {"a SOAP fault with status 500",
       [] { return orvo::testing::FalhaSoap(11, "soap:Server", "Falha interna do servidor municipal", true); },
       "Falha interna do servidor municipal"},
      {"an empty body", [] { return orvo::testing::RespostaCrua("text/xml; charset=utf-8", ""); }, "X201"},
      {"bytes that are no XML",
       [] { return orvo::testing::RespostaCrua("text/plain", "Servico indisponivel, tente mais tarde"); },
       "não é XML"},
      {"a connection closed without a reply",
       [] {
         CannedResponse r;
         r.drop = true;
         return r;
       },
       "sem responder"},
  };
}

// The five cities on one municipality table in the program folder; the monitor sends to the one
// of its settings.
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

// One family: its city, how the monitor sends there, and the operation whose reply the test
// chooses.
struct Familia {
  std::string nome, municipio, metodoEnvio, formulario;
  std::function<PrefeituraDeTeste&(Cidades&)> prefeitura;
  std::string caminho;  // the operation answered as the test chooses
};

class NFSeRespostasPrograma : public ::testing::Test {
 protected:
  // Fresh cities and a fresh monitor of the family's municipality on their table, started.
  void Iniciar(const Familia& f) {
    cidades = std::make_unique<Cidades>();
    monitor = std::make_unique<MonitorProgram>();
    for (const auto& [secao, chaves] : ServicoNacionalNFSe::AjustesDeAcesso())
      for (const auto& [chave, valor] : chaves) monitor->Set(secao, chave, valor);
    monitor->Set("NFSe", "CodMunicipio", f.municipio);
    monitor->Set("NFSe", "UsarPadraoNac", "1");
    monitor->Set("NFSe", "Ambiente", "1");
    monitor->Set("NFSe", "MetodoEnvio", f.metodoEnvio);
    monitor->Set("NFSe", "Schemas", (*monitor / "schemas").string());
    nfse::teste::CidadeGissDeTeste::LigarEsquemas(*monitor / "schemas");
    orvo::testing::WriteFileBytes(*monitor / ServicoNacionalNFSe::kTabelaDeMunicipios, cidades->Tabela());
    orvo::testing::WriteFileBytes(*monitor / "rps.ini", ComCrLf(f.formulario));
    ASSERT_TRUE(monitor->Start()) << monitor->Output();
  }
  void Parar() {
    if (monitor && monitor->Running()) EXPECT_EQ(monitor->Stop(), "");
  }
  void TearDown() override { Parar(); }
  std::string Enviar() {
    return Texto(monitor->Command("NFSE.CriarEnviar(" + Aspas((*monitor / "rps.ini").string()) + ",1)").Answer);
  }
  // The answer is a failure naming the cause, and no note was recorded.
  void ConferirFalha(const std::string& resposta, const std::string& causa) {
    EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
    EXPECT_EQ(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    EXPECT_NE(resposta.find(causa), std::string::npos) << resposta;
    EXPECT_EQ(NotasGravadas(monitor->Folder()), std::vector<std::string>{}) << resposta;
  }

  std::unique_ptr<Cidades> cidades;
  std::unique_ptr<MonitorProgram> monitor;
};

Familia Ginfes() {
  return {"ABRASF 1.00 (Ginfes), asynchronous", nfse::teste::CidadeGinfes::kCodigoIBGE, "1",
          nfse::teste::CidadeGinfes::kFormulario, [](Cidades& c) -> PrefeituraDeTeste& { return c.ginfes.Prefeitura(); },
          nfse::teste::ginfes_cidade::Caminho("Recepcionar")};
}

// Synchronous, one-note and asynchronous sends whose reply is broken at the transport: each
// family answers the failure with the cause, whatever its layout.
TEST_F(NFSeRespostasPrograma, BrokenRepliesOfEveryFamilyAnswerTheirCause) {
  const std::vector<Familia> familias = {
      {"ABRASF 2.04 (Giss), synchronous batch", nfse::teste::CidadeGissDeTeste::kCodigoMunicipio, "0",
       kFormularioGiss, [](Cidades& c) -> PrefeituraDeTeste& { return c.giss.Prefeitura(); },
       nfse::teste::CidadeGissDeTeste::Caminho("RecepcionarSincrono")},
      {"own JSON (Bauhaus), one note per request", nfse::teste::CidadeBauhausDeTeste::kCodigoMunicipio, "0",
       kFormularioBauhaus, [](Cidades& c) -> PrefeituraDeTeste& { return c.bauhaus.Prefeitura(); },
       nfse::teste::CidadeBauhausDeTeste::kCaminhoNfse},
      {"own XML (Governa), asynchronous", nfse::teste::CidadeGovernaDeTeste::kCodigoMunicipio, "1", kFormularioGoverna,
       [](Cidades& c) -> PrefeituraDeTeste& { return c.governa.Prefeitura(); },
       nfse::teste::CidadeGovernaDeTeste::Caminho("Recepcionar")},
      {"fixed-width file (Barueri), asynchronous", nfse::teste::CidadeBarueriDeTeste::kCodigoMunicipio, "1",
       kFormularioBarueri, [](Cidades& c) -> PrefeituraDeTeste& { return c.barueri.Prefeitura(); },
       nfse::teste::CidadeBarueriDeTeste::Caminho("Recepcionar")},
      Ginfes(),
  };
  for (const Familia& f : familias) {
    SCOPED_TRACE(f.nome);
    Iniciar(f);
    for (const RespostaRuim& r : RespostasDeTransporte()) {
      SCOPED_TRACE(r.nome);
      f.prefeitura(*cidades).ResponderCru(f.caminho, r.resposta());
      ConferirFalha(Enviar(), r.causa);
    }
    Parar();
  }
}

// The Ginfes answer element of an operation, in its SOAP carrier, holding `corpo`.
CannedResponse RespostaGinfes(const std::string& chave, const std::string& corpo) {
  const nfse::teste::OperacaoDaCidade op =
      nfse::teste::ginfes_cidade::DaCidade(chave, nfse::teste::ginfes_cidade::kHostHomologacao);
  return orvo::testing::RespostaCrua(
      "text/xml; charset=utf-8", orvo::testing::RespostaSoap(11, op.elementoResposta, op.declaracaoResposta,
                                                             op.elementoResultado, corpo, orvo::testing::Carga::Escapada));
}

// The asynchronous road: the batch received under a protocol and processed ("4"), then the batch
// query broken in each way, or answered without the note, in the city's namespace or in one
// nobody uses; the situation query broken or answering a code the provider does not define; the
// reception answered without a protocol. Never "Sucesso = 1" nor "OK:", always the cause, and the
// protocol whenever the city gave one (so the caller can query the batch again).
TEST_F(NFSeRespostasPrograma, TheAsynchronousRoadAnswersWhatTheCityReturned) {
  const std::string nsLote = nfse::teste::ginfes_cidade::NsResposta("ConsultarLote");
  std::vector<RespostaRuim> lote = RespostasDeTransporte();
  lote.push_back({"an answer without the list of notes",
                  [&] {
                    return RespostaGinfes("ConsultarLote", "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"" + nsLote +
                                                               "\"></ns3:ConsultarLoteRpsResposta>");
                  },
                  "X202"});
  lote.push_back({"an answer with an empty list",
                  [&] {
                    return RespostaGinfes("ConsultarLote", "<ns3:ConsultarLoteRpsResposta xmlns:ns3=\"" + nsLote +
                                                               "\"><ns3:ListaNfse></ns3:ListaNfse>"
                                                               "</ns3:ConsultarLoteRpsResposta>");
                  },
                  "X203"});
  lote.push_back({"an answer in a namespace nobody uses",
                  [&] {
                    return RespostaGinfes("ConsultarLote",
                                          "<x:ConsultarLoteRpsResposta xmlns:x=\"urn:ninguem\"></x:ConsultarLoteRpsResposta>");
                  },
                  "X202"});
  const Familia ginfes = Ginfes();
  Iniciar(ginfes);
  const std::string caminhoLote = nfse::teste::ginfes_cidade::Caminho("ConsultarLote");
  int protocolo = 1000;
  for (const RespostaRuim& r : lote) {
    SCOPED_TRACE("batch query: " + r.nome);
    cidades->ginfes.Prefeitura().ResponderCru(caminhoLote, r.resposta());
    // Each batch is a new one at the city (its RPS numbered anew): the protocols go up by 1000.
    orvo::testing::WriteFileBytes(*monitor / "rps.ini",
                                  ComCrLf(std::regex_replace(std::string(ginfes.formulario), std::regex("\nNumero=41\n"),
                                                             "\nNumero=" + std::to_string(protocolo / 1000 + 40) + "\n")));
    const std::string resposta = Enviar();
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
       "Situação do lote desconhecida (\"9\")"},
  };
  for (const RespostaRuim& r : situacao) {
    SCOPED_TRACE("situation query: " + r.nome);
    cidades->ginfes.Prefeitura().ResponderCru(caminhoSituacao, r.resposta());
    orvo::testing::WriteFileBytes(*monitor / "rps.ini",
                                  ComCrLf(std::regex_replace(std::string(ginfes.formulario), std::regex("\nNumero=41\n"),
                                                             "\nNumero=" + std::to_string(protocolo / 1000 + 40) + "\n")));
    const std::string resposta = Enviar();
    ConferirFalha(resposta, r.causa);
    EXPECT_NE(resposta.find("Protocolo = " + std::to_string(protocolo + 1)), std::string::npos) << resposta;
    protocolo += 1000;
  }

  // A reception answered with the answer element but no protocol: nothing says the city took the
  // batch, and it could never be queried.
  const std::string nsEnvio = nfse::teste::ginfes_cidade::NsResposta("Recepcionar");
  cidades->ginfes.Prefeitura().ResponderCru(
      ginfes.caminho, RespostaGinfes("Recepcionar", "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"" + nsEnvio +
                                                        "\"><ns3:NumeroLote>1</ns3:NumeroLote></ns3:EnviarLoteRpsResposta>"));
  const std::string semProtocolo = Enviar();
  ConferirFalha(semProtocolo, "X216 - Protocolo do lote não retornado.");
  EXPECT_NE(semProtocolo.find("Protocolo = \r\n"), std::string::npos) << semProtocolo;
}

}  // namespace
}  // namespace orvo::monitor::teste
