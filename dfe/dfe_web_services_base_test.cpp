// The check that ties an event reply's answers to the events a request sent, shared by the NF-e,
// CT-e and MDF-e event services, and the answer each event then takes.
#include "dfe/dfe_web_services_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

const std::string kA = "35250212345678000195550010000000011000000019";
const std::string kB = "35250212345678000195550010000000021000000024";
constexpr TOrvoTipoEvento kCCe = TOrvoTipoEvento::teCCe;
constexpr TOrvoTipoEvento kCanc = TOrvoTipoEvento::teCancelamento;

std::string Falha(const std::vector<TEventoEnviado>& enviados, const std::vector<TRespostaAoEvento>& respostas,
                  bool processado) {
  return orvo::testing::ExceptionMessage([&] { ExigirRespostasAosEventos(enviados, respostas, processado); });
}

// Several events in one request: answers in any order, each about one of them, pass; an answer
// about none, or a processed request that leaves one unanswered, names the answer and every event
// sent.
TEST(RespostasAosEventos, EachAnswerIsAboutAnEventSentAndAProcessedRequestAnswersThemAll) {
  const std::vector<TEventoEnviado> enviados{{kA, kCCe, 1}, {kA, kCCe, 2}, {kB, kCanc, 1}};
  const std::string todos = "enviado evento 110110 nº 1 da chave " + kA + ", evento 110110 nº 2 da chave " + kA +
                            ", evento 110111 nº 1 da chave " + kB;
  const std::string sobre = "Resposta do serviço sobre outro evento: ";
  const struct {
    const char* caso;
    std::vector<TRespostaAoEvento> respostas;
    bool processado;
    std::string erro;  // empty: the answers pass
  } casos[] = {
      {"all answered, in another order", {{kB, kCanc, 1, true}, {kA, kCCe, 2, true}, {kA, kCCe, 1, false}}, true, ""},
      {"a refusal without type or sequence", {{kA, TOrvoTipoEvento::teNaoMapeado, 0, false}}, false, ""},
      {"a refusal that names no key", {{"", kCCe, 1, false}}, false, ""},
      {"not processed, some unanswered", {{kA, kCCe, 2, false}}, false, ""},
      {"a registered answer that names no key", {{"", kCCe, 1, true}}, false, sobre + "evento 110110 nº 1 da chave nenhuma, " + todos},
      {"another key", {{kA, kCCe, 1, true}, {kA.substr(0, 43) + "8", kCCe, 1, true}}, false,
       sobre + "evento 110110 nº 1 da chave " + kA.substr(0, 43) + "8, " + todos},
      {"another sequence", {{kA, kCCe, 3, false}}, false, sobre + "evento 110110 nº 3 da chave " + kA + ", " + todos},
      {"another kind", {{kB, kCCe, 1, true}}, false, sobre + "evento 110110 nº 1 da chave " + kB + ", " + todos},
      {"processed, one unanswered", {{kA, kCCe, 1, true}, {kB, kCanc, 1, true}}, true,
       sobre + "sem resposta ao evento 110110 nº 2 da chave " + kA + ", " + todos},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Falha(enviados, c.respostas, c.processado), c.erro) << c.caso;
}

// An answer that leaves out type and sequence (a refusal may) answers one event of its key, the
// first still without an answer: the check and the answers the events then take agree.
TEST(RespostasAosEventos, AnAnswerWithoutTypeOrSequenceAnswersOneEvent) {
  const std::vector<TEventoEnviado> enviados{{kA, kCCe, 1}, {kA, kCCe, 2}};
  const std::string todos = "enviado evento 110110 nº 1 da chave " + kA + ", evento 110110 nº 2 da chave " + kA;
  const std::string sem = "Resposta do serviço sobre outro evento: sem resposta ao evento 110110 nº ";
  const TRespostaAoEvento semTipo{kA, TOrvoTipoEvento::teNaoMapeado, 0, true};
  const TRespostaAoEvento semSequencia{kA, kCCe, 0, true};
  const struct {
    const char* caso;
    std::vector<TRespostaAoEvento> respostas;
    std::vector<int> indices;
    std::string erro;  // of a processed request; empty: the answers pass
  } casos[] = {
      {"one answer without type or sequence", {semTipo}, {0, -1}, sem + "2 da chave " + kA + ", " + todos},
      {"one answer without sequence", {semSequencia}, {0, -1}, sem + "2 da chave " + kA + ", " + todos},
      {"the exact one for the second and one without", {semSequencia, {kA, kCCe, 2, true}}, {0, 1}, ""},
      {"the exact one for the first and one without", {{kA, kCCe, 1, true}, semTipo}, {0, 1}, ""},
      {"two without", {semTipo, semSequencia}, {0, 1}, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(RespostasDosEventos(enviados, c.respostas), c.indices) << c.caso;
    EXPECT_EQ(Falha(enviados, c.respostas, true), c.erro) << c.caso;
    EXPECT_EQ(Falha(enviados, c.respostas, false), "") << c.caso;
  }
}

// Each event takes the answer about itself, an answer going to one event only; one that leaves its
// type and sequence out goes to the first event of its key still without an answer.
TEST(RespostasAosEventos, EachEventTakesItsOwnAnswer) {
  const std::vector<TEventoEnviado> enviados{{kA, kCCe, 1}, {kA, kCCe, 2}, {kB, kCanc, 1}};
  const struct {
    const char* caso;
    std::vector<TRespostaAoEvento> respostas;
    std::vector<int> indices;
  } casos[] = {
      {"in another order", {{kB, kCanc, 1, true}, {kA, kCCe, 2, true}, {kA, kCCe, 1, true}}, {2, 1, 0}},
      {"one without sequence after the exact one",
       {{kA, kCCe, 0, false}, {kA, kCCe, 1, true}}, {1, 0, -1}},
      {"none for the other key", {{kA, kCCe, 1, true}, {kA, kCCe, 2, true}}, {0, 1, -1}},
      {"none", {}, {-1, -1, -1}},
  };
  for (const auto& c : casos) EXPECT_EQ(RespostasDosEventos(enviados, c.respostas), c.indices) << c.caso;
}

// The digest of an authorisation against the document's: a sent document without a digest does not
// match a digVal (nothing ties it to what the service authorised); one read for a status query may
// have none. A protocol without digVal is compared with nothing, but an authorisation must carry it
// once the document's digest is known.
TEST(DigestDaAutorizacao, AgainstTheSentOrTheQueriedDocument) {
  using O = TDigestDoDocumento;
  const struct {
    int32_t cStat;
    const char *digVal, *digest;
    O origem;
    bool semCaixa;
    const char* resultado;  // "sim", "não" or the error
  } casos[] = {
      {100, "QUJD", "QUJD", O::DoEnvio, false, "sim"},
      {100, "QUJD", "qujd", O::DoEnvio, false, "não"},
      {100, "QUJD", "qujd", O::DoEnvio, true, "sim"},
      {100, "QUJD", "", O::DoEnvio, false, "não"},
      {100, "QUJD", "", O::DoEnvio, true, "não"},
      {100, "QUJD", "", O::PodeFaltar, false, "sim"},
      {100, "", "", O::DoEnvio, false, "sim"},
      {204, "", "QUJD", O::DoEnvio, false, "sim"},
      {100, "", "QUJD", O::DoEnvio, false,
       "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: \"\""},
      {150, "", "QUJD", O::PodeFaltar, false,
       "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: \"\""},
  };
  for (const auto& c : casos) {
    std::string obtido;
    const std::string erro = orvo::testing::ExceptionMessage(
        [&] { obtido = DigestDaAutorizacaoConfere(c.cStat, c.digVal, c.digest, c.origem, c.semCaixa) ? "sim" : "não"; });
    EXPECT_EQ(erro.empty() ? obtido : erro, c.resultado)
        << c.cStat << " " << c.digVal << " / " << c.digest << " " << static_cast<int>(c.origem) << c.semCaixa;
  }
}

}  // namespace
}  // namespace orvo::dfe
