// tests/support/servico_municipal_rotas.h — the routes of a city's service that keep state or
// serve documents, over one loopback server: a login route that issues a fresh hash per login,
// routes that demand the latest hash, a logout route that ends it; a token route (plain text or
// XML) whose token later requests must carry in a named header; a GET route serving PDF bytes by
// the key in its path (the JSON not-found object for an unknown key); and, when asked, a
// refusal of every path without a route.
//
// The state belongs to the object and the routes it installed (each test makes its own, so nothing
// leaks into the next test; Limpar forgets it at once). What a route refuses is a finding, "<path>: <reason>", and is
// answered with the route's refusal, never as if it were well-formed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/loopback_http.h"

namespace orvo::testing {

// Takes a value out of a request (a header, an element of the body...): nothing, with `motivo`
// saying why, when the request does not carry it.
using LeitorDoPedido = std::function<std::optional<std::string>(const RecordedRequest&, std::string& motivo)>;
// The value of a header line (blanks after the colon taken off), after an expected prefix
// ("Bearer "): a missing line or prefix is said.
LeitorDoPedido DoCabecalho(const std::string& nome, const std::string& prefixo = "");
// The text of the first element of that local name (any prefix) in the body, XML-decoded; the
// body as sent, or, with `escapado`, the body XML-decoded once first (a message escaped inside
// its carrier).
LeitorDoPedido DoElemento(const std::string& local, bool escapado = false);

// What the city checks of a request before it serves it: empty when accepted, else the reason.
using ConferenciaDoPedido = std::function<std::string(const RecordedRequest&)>;
// The value `leitor` reads must be `esperado` (a login, a key the city gave the issuer): a missing
// value is refused with the reader's reason, another one as "<nome> refused".
ConferenciaDoPedido ExigirValor(LeitorDoPedido leitor, std::string esperado, std::string nome);

class RotasDaPrefeitura {
 public:
  explicit RotasDaPrefeitura(LoopbackHttpServer& servidor);
  RotasDaPrefeitura(const RotasDaPrefeitura&) = delete;
  RotasDaPrefeitura& operator=(const RotasDaPrefeitura&) = delete;

  // The login route: a request the check accepts gets a fresh hash (the older ones stop being
  // valid) in the answer `resposta` makes of it; a refused one gets `recusa` (the reason given)
  // and no hash, and is no finding: refusing a bad password is the service's own answer.
  void Login(const std::string& caminho, ConferenciaDoPedido conferir,
             std::function<CannedResponse(const std::string& hash)> resposta,
             std::function<CannedResponse(const std::string& motivo)> recusa);
  // A route that demands the latest hash, read by `hash`: a missing, stale or ended hash is a
  // finding answered with status 401; else `resposta` answers.
  void ComHash(const std::string& caminho, LeitorDoPedido hash, RequestHandler resposta);
  // The logout route: demands the latest hash as ComHash does, then ends it.
  void Logout(const std::string& caminho, LeitorDoPedido hash, CannedResponse resposta);

  enum class FormaDoToken { Texto, Xml };
  // The token route: an accepted request gets a fresh token, as plain text or inside the XML
  // element `elemento` (content type text/plain or text/xml); a refused one a finding and 401.
  void Token(const std::string& caminho, ConferenciaDoPedido conferir, FormaDoToken forma,
             const std::string& elemento = "token");
  // A route whose requests must carry the latest token in the header `cabecalho` after `prefixo`
  // ("Authorization", "Bearer "): a missing or stale token is a finding answered with 401.
  void ComToken(const std::string& caminho, const std::string& cabecalho, const std::string& prefixo,
                RequestHandler resposta);

  // GET <prefixo>/<key>: the PDF bytes of the key (application/pdf); an unknown key gets status
  // 404 with the JSON object {"title":"Not Found","status":404}; another method is a finding.
  void Documentos(const std::string& prefixo, std::map<std::string, std::string> pdfs);

  // From now on a path without a route of its own is a finding, answered with 404.
  void RecusarSemRota();

  // The hashes and tokens issued, in order.
  std::vector<std::string> Hashes() const;
  std::vector<std::string> Tokens() const;
  // What the routes refused, each "<path>: <reason>".
  std::vector<std::string> Findings() const;
  // Forgets hashes, tokens and findings.
  void Limpar();

 private:
  struct Estado;
  LoopbackHttpServer& FServidor;
  std::shared_ptr<Estado> FEstado;
};

}  // namespace orvo::testing
