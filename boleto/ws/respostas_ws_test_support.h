// boleto/ws/respostas_ws_test_support.h — the replies a bank API gives when it did not register a
// title (empty, a page, an empty object, a cut body, error statuses with and without a body), as
// the stand-in bank sends them, and the check that the component's send of one title takes
// none of them for a registration and keeps, for each, a rejection with the status and the
// bank's text.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "tests/support/loopback_http.h"

namespace orvo::boleto::teste {

struct RespostaSemRegistro {
  const char* nome;
  testing::CannedResponse resposta;
  // What a rejection must quote: the bank's text (empty: any text).
  std::string citado;
  // The code of that rejection: the status; empty for a reply cut short (the socket's error,
  // never the status of the head that came).
  std::string codigo = std::to_string(resposta.status);
};

inline testing::CannedResponse RespostaWS(int status, const char* razao, std::string corpo,
                                          const char* tipo = "application/json") {
  testing::CannedResponse r = testing::CannedResponse::Text(std::move(corpo), tipo);
  r.status = status;
  r.reason = razao;
  return r;
}

inline std::vector<RespostaSemRegistro> RespostasSemRegistro() {
  testing::CannedResponse cortada = RespostaWS(200, "OK", R"({"nossoNumero":"123","linhaDigitavel":"2379)");
  cortada.send_only = 20;
  return {
      {"200 vazio", RespostaWS(200, "OK", ""), ""},
      {"200 pagina", RespostaWS(200, "OK", "<html><body><h1>Portal do banco</h1></body></html>", "text/html"),
       "Portal do banco"},
      {"200 objeto vazio", RespostaWS(200, "OK", "{}"), "{}"},
      {"200 cortado", cortada, "Sem resposta completa do banco", ""},
      {"401 sem corpo", RespostaWS(401, "Unauthorized", ""), ""},
      {"401 com corpo", RespostaWS(401, "Unauthorized", R"({"message":"token expirado"})"), "token expirado"},
      {"403 sem corpo", RespostaWS(403, "Forbidden", ""), ""},
      {"403 com corpo", RespostaWS(403, "Forbidden", R"({"error":"acesso negado ao convenio"})"),
       "acesso negado ao convenio"},
      {"500 sem corpo", RespostaWS(500, "Internal Server Error", ""), ""},
      {"500 com corpo", RespostaWS(500, "Internal Server Error", "<html><body>Falha interna</body></html>", "text/html"),
       "Falha interna"},
      {"503 sem corpo", RespostaWS(503, "Service Unavailable", ""), ""},
      {"503 com corpo", RespostaWS(503, "Service Unavailable", R"({"mensagem":"Sistema em manutencao"})"),
       "Sistema em manutencao"},
  };
}

// A success in the bank's own shape about another title: its nosso número is not the one sent.
inline RespostaSemRegistro RespostaDeOutroTitulo(std::string corpo) {
  return {"200 de outro titulo", RespostaWS(200, "OK", std::move(corpo)), "Retorno de outro título"};
}
// A list where the bank answers an object: a reply out of the bank's shape, told in the component's
// words, never the JSON library's.
inline RespostaSemRegistro RespostaListaVazia() {
  return {"200 lista vazia", RespostaWS(200, "OK", "[]"), "Retorno inválido do banco (fora da forma esperada), HTTP 200 OK: []"};
}
// A success whose nosso número is of another kind (an object, a list, a flag): no title named.
inline RespostaSemRegistro RespostaComNossoNumeroDeOutroTipo(std::string corpo) {
  return {"200 nosso numero de outro tipo", RespostaWS(200, "OK", std::move(corpo)), "não é um texto nem um número"};
}

// The send of the component's titles: whether the bank did them, and the text of what was raised
// instead (empty when nothing was).
inline std::pair<bool, std::string> Enviado(TOrvoBoleto& boleto) {
  try {
    return {boleto.Enviar(), ""};
  } catch (const std::exception& e) {
    return {true, e.what()};
  }
}

// For every reply (the shared ones and the bank's `proprias`): `responder` makes the stand-in
// answer the business call with it, the send of the component's one title is false, and the
// title's reply holds a rejection whose code is the status and whose text is the bank's.
inline void ConferirRespostas(TOrvoBoleto& boleto, const std::function<void(const testing::CannedResponse&)>& responder,
                              const std::vector<RespostaSemRegistro>& respostas) {
  for (const RespostaSemRegistro& r : respostas) {
    SCOPED_TRACE(r.nome);
    responder(r.resposta);
    const auto [aceito, erro] = Enviado(boleto);
    EXPECT_EQ(erro, "");
    EXPECT_FALSE(aceito);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TOrvoBoletoRetornoWS& ret = boleto.ListadeBoletos().GetObject(0)->RetornoWeb();
    std::string rejeicoes;
    bool comCodigoETexto = false;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i) {
      const TOrvoBoletoRejeicao& j = *ret.ListaRejeicao().GetObject(i);
      rejeicoes += "[" + j.Codigo + "|" + j.Mensagem + "|" + j.Ocorrencia + "]";
      bool codigo = r.codigo.empty() ? !j.Codigo.empty() && j.Codigo != "0" && j.Codigo != "200" : j.Codigo == r.codigo;
      if (codigo && !j.Mensagem.empty()) comCodigoETexto = true;
    }
    EXPECT_TRUE(comCodigoETexto) << rejeicoes;
    EXPECT_NE(rejeicoes.find(r.citado), std::string::npos) << rejeicoes;
    // The texts read as words: the status line never runs into what follows it.
    EXPECT_EQ(rejeicoes.find(std::string(r.resposta.reason) + "LastError"), std::string::npos) << rejeicoes;
  }
}

inline void ConferirRespostasSemRegistro(TOrvoBoleto& boleto,
                                         const std::function<void(const testing::CannedResponse&)>& responder,
                                         const std::vector<RespostaSemRegistro>& proprias = {}) {
  std::vector<RespostaSemRegistro> respostas = RespostasSemRegistro();
  respostas.insert(respostas.end(), proprias.begin(), proprias.end());
  ConferirRespostas(boleto, responder, respostas);
}

// For the services that raise a failed exchange instead of answering it (the SOAP ones): the
// successes that hold no title are refused as the other banks refuse them, and every other reply
// (cut, an error status) fails the send with its cause: an exception that names the status (or the
// broken exchange), or a rejection with it. Never a registration.
inline void ConferirRespostasSemRegistroSOAP(TOrvoBoleto& boleto,
                                             const std::function<void(const testing::CannedResponse&)>& responder) {
  std::vector<RespostaSemRegistro> sucessos, falhas;
  for (const RespostaSemRegistro& r : RespostasSemRegistro())
    (r.resposta.status == 200 && r.resposta.send_only == 0 ? sucessos : falhas).push_back(r);
  ConferirRespostas(boleto, responder, sucessos);
  for (const RespostaSemRegistro& r : falhas) {
    SCOPED_TRACE(r.nome);
    responder(r.resposta);
    const auto [aceito, erro] = Enviado(boleto);
    EXPECT_FALSE(erro.empty() && aceito);
    const TOrvoBoletoRetornoWS& ret = boleto.ListadeBoletos().GetObject(0)->RetornoWeb();
    std::string causa = erro;
    for (int i = 0; i < ret.ListaRejeicao().Count(); ++i) causa += "|" + ret.ListaRejeicao().GetObject(i)->Mensagem;
    const std::string status = r.codigo.empty() ? std::string("10054") : r.codigo;
    EXPECT_NE(causa.find(status), std::string::npos) << causa;
  }
}

}  // namespace orvo::boleto::teste
