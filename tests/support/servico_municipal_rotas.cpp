// tests/support/servico_municipal_rotas.cpp — login, token and document routes of a city's
// service (see the header).
#include "tests/support/servico_municipal_rotas.h"

#include <openssl/rand.h>

#include <cctype>

#include <mutex>
#include <regex>
#include <stdexcept>

#include "tests/support/servico_municipal.h"

namespace orvo::testing {

LeitorDoPedido DoCabecalho(const std::string& nome, const std::string& prefixo) {
  return [nome, prefixo](const RecordedRequest& pedido, std::string& motivo) -> std::optional<std::string> {
    for (const std::string& linha : pedido.header_lines) {
      const size_t dois = linha.find(':');
      if (dois == std::string::npos || dois != nome.size()) continue;
      bool igual = true;
      for (size_t i = 0; i < dois; ++i)
        igual = igual && std::tolower(static_cast<unsigned char>(linha[i])) ==
                             std::tolower(static_cast<unsigned char>(nome[i]));
      if (!igual) continue;
      std::string valor = linha.substr(dois + 1);
      while (!valor.empty() && valor.front() == ' ') valor.erase(0, 1);
      if (!valor.starts_with(prefixo)) {
        motivo = "header " + nome + " without \"" + prefixo + "\"";
        return std::nullopt;
      }
      return valor.substr(prefixo.size());
    }
    motivo = "no header " + nome;
    return std::nullopt;
  };
}

ConferenciaDoPedido ExigirValor(LeitorDoPedido leitor, std::string esperado, std::string nome) {
  return [leitor = std::move(leitor), esperado = std::move(esperado), nome = std::move(nome)](const RecordedRequest& r) {
    std::string motivo;
    const std::optional<std::string> valor = leitor(r, motivo);
    if (!valor) return nome + ": " + motivo;
    return *valor == esperado ? std::string() : nome + " refused";
  };
}

LeitorDoPedido DoElemento(const std::string& local, bool escapado) {
  return [local, escapado](const RecordedRequest& pedido, std::string& motivo) -> std::optional<std::string> {
    std::string corpo = pedido.body;
    if (escapado) {
      // The markup of the carrier stays; only character data is decoded, so the escaped message
      // inside it becomes elements.
      std::string decodificado;
      for (size_t pos = 0; pos < corpo.size();) {
        const size_t abre = corpo.find('<', pos);
        const std::string texto = corpo.substr(pos, abre == std::string::npos ? std::string::npos : abre - pos);
        decodificado += DecodificarTextoXml(texto, motivo);
        if (!motivo.empty()) return std::nullopt;
        if (abre == std::string::npos) break;
        const size_t fecha = corpo.find('>', abre);
        if (fecha == std::string::npos) {
          motivo = "unclosed tag in the body";
          return std::nullopt;
        }
        decodificado += corpo.substr(abre, fecha + 1 - abre);
        pos = fecha + 1;
      }
      corpo = decodificado;
    }
    const std::regex re("<(?:[A-Za-z0-9_.-]+:)?" + local + "(?:\\s[^>]*)?>([^<]*)</(?:[A-Za-z0-9_.-]+:)?" + local + ">");
    std::smatch m;
    if (!std::regex_search(corpo, m, re)) {
      motivo = "no " + local + " in the body";
      return std::nullopt;
    }
    std::string valor = DecodificarTextoXml(m[1].str(), motivo);
    if (!motivo.empty()) return std::nullopt;
    return valor;
  };
}

// What the routes share, owned together by the object and by the routes it installed, so a route
// the server still calls after the object is gone finds it alive.
struct RotasDaPrefeitura::Estado {
  std::mutex trava;
  std::vector<std::string> hashes, tokens, achados;
  bool hashValido = false;

  void Achado(const std::string& caminho, const std::string& motivo) {
    std::lock_guard<std::mutex> t(trava);
    achados.push_back(caminho + ": " + motivo);
  }
  // Empty when the request carries the latest hash of a session not ended.
  std::string ConferirHash(const RecordedRequest& pedido, const LeitorDoPedido& hash) {
    std::string motivo;
    const auto valor = hash(pedido, motivo);
    if (!valor) return motivo.empty() ? "no hash" : motivo;
    std::lock_guard<std::mutex> t(trava);
    if (hashes.empty()) return "hash \"" + *valor + "\" before any login";
    if (*valor != hashes.back()) {
      for (const std::string& h : hashes)
        if (h == *valor) return "stale hash \"" + *valor + "\" (a later login issued another)";
      return "unknown hash \"" + *valor + "\"";
    }
    if (!hashValido) return "hash \"" + *valor + "\" of a session already ended";
    return "";
  }
};

namespace {

// A fresh random value: 16 bytes from the cryptographic source, in hexadecimal.
std::string Novo() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  static const char* kHex = "0123456789abcdef";
  std::string r;
  for (const unsigned char b : bytes) {
    r += kHex[b >> 4];
    r += kHex[b & 15];
  }
  return r;
}

CannedResponse ComStatus(int status, const char* razao, CannedResponse r) {
  r.status = status;
  r.reason = razao;
  return r;
}

CannedResponse NaoAutorizado(const std::string& motivo) {
  return ComStatus(401, "Unauthorized", CannedResponse::Text(motivo));
}

}  // namespace

RotasDaPrefeitura::RotasDaPrefeitura(LoopbackHttpServer& servidor)
    : FServidor(servidor), FEstado(std::make_shared<Estado>()) {}

void RotasDaPrefeitura::Login(const std::string& caminho, ConferenciaDoPedido conferir,
                              std::function<CannedResponse(const std::string& hash)> resposta,
                              std::function<CannedResponse(const std::string& motivo)> recusa) {
  const auto estado = FEstado;
  FServidor.Route(caminho, [estado, conferir, resposta, recusa](const RecordedRequest& pedido) {
    const std::string motivo = conferir ? conferir(pedido) : "";
    if (!motivo.empty()) return recusa(motivo);
    const std::string hash = Novo();
    {
      std::lock_guard<std::mutex> t(estado->trava);
      estado->hashes.push_back(hash);
      estado->hashValido = true;
    }
    return resposta(hash);
  });
}

void RotasDaPrefeitura::ComHash(const std::string& caminho, LeitorDoPedido hash, RequestHandler resposta) {
  const auto estado = FEstado;
  FServidor.Route(caminho, [estado, caminho, hash, resposta](const RecordedRequest& pedido) {
    const std::string motivo = estado->ConferirHash(pedido, hash);
    if (!motivo.empty()) {
      estado->Achado(caminho, motivo);
      return NaoAutorizado(motivo);
    }
    return resposta(pedido);
  });
}

void RotasDaPrefeitura::Logout(const std::string& caminho, LeitorDoPedido hash, CannedResponse resposta) {
  const auto estado = FEstado;
  ComHash(caminho, std::move(hash), [estado, resposta](const RecordedRequest&) {
    std::lock_guard<std::mutex> t(estado->trava);
    estado->hashValido = false;
    return resposta;
  });
}

void RotasDaPrefeitura::Token(const std::string& caminho, ConferenciaDoPedido conferir, FormaDoToken forma,
                              const std::string& elemento) {
  const auto estado = FEstado;
  FServidor.Route(caminho, [estado, caminho, conferir, forma, elemento](const RecordedRequest& pedido) {
    const std::string motivo = conferir ? conferir(pedido) : "";
    if (!motivo.empty()) {
      estado->Achado(caminho, motivo);
      return NaoAutorizado(motivo);
    }
    const std::string token = Novo();
    {
      std::lock_guard<std::mutex> t(estado->trava);
      estado->tokens.push_back(token);
    }
    return forma == FormaDoToken::Texto
               ? CannedResponse::Text(token)
               : CannedResponse::Text("<" + elemento + ">" + token + "</" + elemento + ">", "text/xml; charset=utf-8");
  });
}

void RotasDaPrefeitura::ComToken(const std::string& caminho, const std::string& cabecalho, const std::string& prefixo,
                                 RequestHandler resposta) {
  const auto estado = FEstado;
  const LeitorDoPedido ler = DoCabecalho(cabecalho, prefixo);
  FServidor.Route(caminho, [estado, caminho, ler, resposta](const RecordedRequest& pedido) {
    std::string motivo;
    if (const auto token = ler(pedido, motivo)) {
      std::lock_guard<std::mutex> t(estado->trava);
      if (estado->tokens.empty()) motivo = "token \"" + *token + "\" before any token was issued";
      else if (*token != estado->tokens.back()) motivo = "token \"" + *token + "\" is not the latest";
    }
    if (!motivo.empty()) {
      estado->Achado(caminho, motivo);
      return NaoAutorizado(motivo);
    }
    return resposta(pedido);
  });
}

void RotasDaPrefeitura::Documentos(const std::string& prefixo, std::map<std::string, std::string> pdfs) {
  const auto estado = FEstado;
  const std::string base = prefixo.ends_with('/') ? prefixo : prefixo + "/";
  FServidor.Route(base + "*", [estado, base, pdfs](const RecordedRequest& pedido) {
    if (pedido.method != "GET") {
      estado->Achado(pedido.Path(), "method " + pedido.method + " where GET is due");
      return ComStatus(405, "Method Not Allowed", CannedResponse::Text("method not allowed"));
    }
    if (const auto it = pdfs.find(pedido.Path().substr(base.size())); it != pdfs.end()) {
      CannedResponse r;
      r.headers = {"Content-Type: application/pdf"};
      r.body = it->second;
      return r;
    }
    return ComStatus(404, "Not Found",
                     CannedResponse::Text("{\"title\":\"Not Found\",\"status\":404}", "application/json"));
  });
}

void RotasDaPrefeitura::RecusarSemRota() {
  const auto estado = FEstado;
  FServidor.Route("/*", [estado](const RecordedRequest& pedido) {
    estado->Achado(pedido.Path(), "no route");
    return ComStatus(404, "Not Found", CannedResponse::Text("no route for " + pedido.Path()));
  });
}

std::vector<std::string> RotasDaPrefeitura::Hashes() const {
  std::lock_guard<std::mutex> t(FEstado->trava);
  return FEstado->hashes;
}

std::vector<std::string> RotasDaPrefeitura::Tokens() const {
  std::lock_guard<std::mutex> t(FEstado->trava);
  return FEstado->tokens;
}

std::vector<std::string> RotasDaPrefeitura::Findings() const {
  std::lock_guard<std::mutex> t(FEstado->trava);
  return FEstado->achados;
}

void RotasDaPrefeitura::Limpar() {
  std::lock_guard<std::mutex> t(FEstado->trava);
  FEstado->hashes.clear();
  FEstado->tokens.clear();
  FEstado->achados.clear();
  FEstado->hashValido = false;
}

}  // namespace orvo::testing
