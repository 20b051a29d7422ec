// monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h — a loopback city hall the
// NFS-e program tests put in front of the local homologation service's city: every request goes on
// to that city as it came, with the test company's certificate, and its answer comes back as it
// was, but for the operation a test changes (its body's text, its status, a reply of the city's
// given back for a later request); the shop's city list (older component) or municipality table
// (multi-provider component) names it for the municipality.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// A city hall in front of others: each request is posted on to the same path at its city's
// `destino` (its scheme, host and port) with the test company's certificate, and the answer comes
// back with its status, type and body; the answer of a request holding the text `Trocar` names
// (in its body or its path and query) is answered changed.
class PrefeituraNaFrente {
 public:
  using Troca = std::function<std::string(const std::string& resposta)>;
  using TrocaCompleta = std::function<orvo::testing::CannedResponse(const orvo::testing::CannedResponse& resposta)>;

  // In front of the city at `destino`; others are added by Url.
  explicit PrefeituraNaFrente(std::string destino = "") {
    if (!destino.empty()) FDestinos.push_back(std::move(destino));
    FServidor.Route("/*", [this](const orvo::testing::RecordedRequest& r) { return Encaminhar(r); });
  }
  ~PrefeituraNaFrente() { FServidor.Stop(); }

  // The address of the front for that of the city behind it: the same path on the front's port
  // (a city at another scheme, host or port than the first one's, behind a path prefix of its own
  // the front takes off). Empty for no address.
  std::string Url(const std::string& da_cidade) {
    std::smatch m;
    if (!std::regex_match(da_cidade, m, std::regex("((https?)://[^/]+)(/.*)?"))) return "";
    const std::lock_guard<std::mutex> trava(FTrava);
    size_t destino = 0;
    while (destino < FDestinos.size() && FDestinos[destino] != m.str(1)) ++destino;
    if (destino == FDestinos.size()) FDestinos.push_back(m.str(1));
    using orvo::testing::LoopbackPort;
    const std::string prefixo = destino == 0 ? std::string() : "/frente-" + std::to_string(destino);
    return FServidor.Url(m.str(2) == "https" ? LoopbackPort::Https : LoopbackPort::Http, prefixo + m.str(3));
  }
  // From now on the answers of requests holding `operacao` are changed by `troca`.
  void Trocar(const std::string& operacao, Troca troca) {
    TrocarResposta(operacao, [troca = std::move(troca)](const orvo::testing::CannedResponse& r) {
      orvo::testing::CannedResponse trocada = r;
      trocada.body = troca(r.body);
      return trocada;
    });
  }
  // The same with the whole answer (status, type, body) changed.
  void TrocarResposta(const std::string& operacao, TrocaCompleta troca) {
    const std::lock_guard<std::mutex> trava(FTrava);
    FOperacao = operacao;
    FTroca = std::move(troca);
  }
  // From now on every answer is kept, in the order of the requests.
  void Guardar() {
    const std::lock_guard<std::mutex> trava(FTrava);
    FGuardadas.clear();
    FGuardando = true;
    FRepetindo = false;
  }
  // From now on the requests are no longer sent on: the n-th one is answered with the n-th answer
  // kept since Guardar (the last one once they are all given), as a city that replays what it
  // answered before.
  void Repetir() {
    const std::lock_guard<std::mutex> trava(FTrava);
    FGuardando = false;
    FRepetindo = true;
    FRepetidas = 0;
  }
  // The answers kept since Guardar, in order.
  std::vector<orvo::testing::CannedResponse> Guardadas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FGuardadas;
  }
  // The requests that came so far, in order.
  std::vector<orvo::testing::RecordedRequest> Pedidos() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecebidos;
  }
  // The answers changed so far.
  int Trocadas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FTrocadas;
  }

 private:
  orvo::testing::CannedResponse Encaminhar(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
    FRecebidos.push_back(r);
    if (FRepetindo && !FGuardadas.empty())
      return FGuardadas[std::min(FRepetidas++, FGuardadas.size() - 1)];
    // The city of the request's path prefix, the first one's without one.
    size_t destino = 0;
    std::string alvo = r.target;
    std::smatch prefixo;
    if (std::regex_search(alvo, prefixo, std::regex("^/frente-([0-9]+)(/|$)"))) {
      destino = std::stoul(prefixo.str(1));
      alvo = alvo.substr(static_cast<size_t>(prefixo.length(0) - prefixo.length(2)));
      if (alvo.empty()) alvo = "/";
    }
    if (destino >= FDestinos.size()) {
      orvo::testing::CannedResponse falha = orvo::testing::CannedResponse::Text("front: no city behind " + r.target);
      falha.status = 502;
      falha.reason = "Bad Gateway";
      return falha;
    }
    const std::string n = std::to_string(++FPedidos);
    const std::filesystem::path& pasta = FPasta.path();
    const std::filesystem::path corpo = pasta / ("pedido-" + n), cabecalhos = pasta / ("cabecalhos-" + n);
    const std::filesystem::path resposta = pasta / ("resposta-" + n), cabecalhos_resposta = pasta / ("recebidos-" + n);
    orvo::testing::WriteFileBytes(corpo, r.body);
    std::string linhas;
    for (const std::string& linha : r.header_lines) {
      std::string nome = linha.substr(0, linha.find(':'));
      for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      bool passa = true;
      for (const char* fora : {"host", "content-length", "connection", "expect", "transfer-encoding", "accept-encoding"})
        passa = passa && nome != fora;
      // A header of no value goes as curl sends one, "Name;" (a bare "Name:" would remove it).
      const size_t dois = linha.find(':');
      const bool vazio = dois != std::string::npos && linha.find_first_not_of(" \t", dois + 1) == std::string::npos;
      if (passa) linhas += (vazio ? linha.substr(0, dois) + ";" : linha) + "\n";
    }
    orvo::testing::WriteFileBytes(cabecalhos, linhas);
    const std::filesystem::path pki = orvo::testing::TestPkiDir();
    const auto envio = orvo::testing::RunCommand(
        "curl -s -S --max-time 60 --cacert '" + (pki / "ca.pem").string() + "' --cert '" + (pki / "company.pem").string() +
            "' --key '" + (pki / "company.key").string() + "' -X " + r.method + " -H @'" + cabecalhos.string() + "'" +
            (r.body.empty() ? std::string() : " --data-binary @'" + corpo.string() + "'") + " -D '" +
            cabecalhos_resposta.string() + "' -o '" + resposta.string() + "' '" + FDestinos[destino] + alvo + "'",
        true);
    if (envio.status != 0) {
      orvo::testing::CannedResponse falha = orvo::testing::CannedResponse::Text("front: " + envio.output);
      falha.status = 502;
      falha.reason = "Bad Gateway";
      return falha;
    }
    // The last block of headers (after any "100 Continue"): its status and type.
    const std::string recebidos = orvo::testing::ReadFileBytes(cabecalhos_resposta);
    const size_t bloco = recebidos.rfind("HTTP/");
    std::smatch m;
    orvo::testing::CannedResponse volta;
    const std::string cabeca = recebidos.substr(bloco == std::string::npos ? 0 : bloco);
    if (std::regex_search(cabeca, m, std::regex("^HTTP/[0-9.]+ ([0-9]+) ?([^\r\n]*)"))) {
      volta.status = std::stoi(m.str(1));
      volta.reason = m.str(2);
    }
    if (std::regex_search(cabeca, m, std::regex("\r\n[Cc]ontent-[Tt]ype: *([^\r\n]*)")))
      volta.headers.push_back("Content-Type: " + m.str(1));
    volta.body = orvo::testing::ReadFileBytes(resposta);
    if (FTroca && !FOperacao.empty() &&
        (r.body.find(FOperacao) != std::string::npos || alvo.find(FOperacao) != std::string::npos)) {
      volta = FTroca(volta);
      ++FTrocadas;
    }
    if (FGuardando) FGuardadas.push_back(volta);
    return volta;
  }

  std::vector<std::string> FDestinos;
  orvo::testing::TempDir FPasta;
  mutable std::mutex FTrava;
  std::string FOperacao;
  TrocaCompleta FTroca;
  int FPedidos = 0, FTrocadas = 0;
  std::vector<orvo::testing::RecordedRequest> FRecebidos;
  std::vector<orvo::testing::CannedResponse> FGuardadas;
  bool FGuardando = false, FRepetindo = false;
  size_t FRepetidas = 0;
  // Last, so it stops answering before what its answers use goes.
  orvo::testing::LoopbackHttpServer FServidor;
};

// The front of the city the shop's city list (`lista`, as the service wrote it) names for
// `municipio`: its section's addresses now name the front, the rest of the list as it was. None
// when the list has no such section or the section no address.
inline std::unique_ptr<PrefeituraNaFrente> FrenteDaCidadeNaLista(const std::filesystem::path& lista,
                                                                 const std::string& municipio) {
  std::string cidades = orvo::testing::ReadFileBytes(lista);
  std::smatch m;
  if (!std::regex_search(cidades, m, std::regex("\r\n\\[" + municipio + "\\]\r\n([^\\[]*)"))) return nullptr;
  const std::string secao = m.str(1);
  const size_t inicio = static_cast<size_t>(m.position(1));
  std::smatch url;
  if (!std::regex_search(secao, url, std::regex("NomeURL_H=((https?://[^/\r]+)[^\r]*)"))) return nullptr;
  auto frente = std::make_unique<PrefeituraNaFrente>(url.str(2));
  std::string nova = secao;
  for (const char* chave : {"NomeURL_H=", "NomeURL_P="}) {
    std::smatch e;
    if (std::regex_search(nova, e, std::regex(std::string(chave) + "([^\r]*)")))
      nova = std::regex_replace(nova, std::regex(std::string(chave) + "[^\r]*"), chave + frente->Url(e.str(1)),
                                std::regex_constants::format_first_only);
  }
  cidades.replace(inicio, secao.size(), nova);
  orvo::testing::WriteFileBytes(lista, cidades);
  return frente;
}

// The front of the city the shop's municipality table (`tabela`, "OrvoNFSeXServicos.ini" as the
// service wrote it) names for `municipio`: every address of the municipality's section and of the
// sections of its provider ("[<Provedor>]") now names the front (its namespaces, written as
// addresses, left as they are), the rest of the table as it was.
// None when the table has no such section or those sections no address.
inline std::unique_ptr<PrefeituraNaFrente> FrenteDaCidadeNaTabela(const std::filesystem::path& tabela,
                                                                  const std::string& municipio) {
  const std::string texto = orvo::testing::ReadFileBytes(tabela);
  const std::string fim = texto.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::vector<std::string> linhas;
  for (size_t inicio = 0; inicio < texto.size();) {
    const size_t quebra = texto.find(fim, inicio);
    linhas.push_back(texto.substr(inicio, quebra == std::string::npos ? std::string::npos : quebra - inicio));
    if (quebra == std::string::npos) break;
    inicio = quebra + fim.size();
  }
  // The provider the municipality's section names.
  std::string provedor, secao;
  for (const std::string& linha : linhas) {
    if (linha.starts_with("[")) secao = linha;
    else if (secao == "[" + municipio + "]" && linha.starts_with("Provedor=")) provedor = linha.substr(9);
  }
  if (provedor.empty()) return nullptr;
  auto frente = std::make_unique<PrefeituraNaFrente>();
  int trocadas = 0;
  secao.clear();
  for (std::string& linha : linhas) {
    if (linha.starts_with("[")) {
      secao = linha;
      continue;
    }
    std::smatch m;
    // (A namespace of the layout may be written as an address too: it is no address to reach.)
    if ((secao == "[" + municipio + "]" || secao == "[" + provedor + "]") &&
        std::regex_match(linha, m, std::regex("((Hom|Pro)[A-Za-z0-9]*=)(https?://.*)")) &&
        m.str(1).find("NameSpace") == std::string::npos) {
      linha = m.str(1) + frente->Url(m.str(3));
      ++trocadas;
    }
  }
  if (trocadas == 0) return nullptr;
  std::string nova;
  for (size_t i = 0; i < linhas.size(); ++i) nova += linhas[i] + (i + 1 < linhas.size() ? fim : "");
  orvo::testing::WriteFileBytes(tabela, nova);
  return frente;
}

}  // namespace orvo::monitor::teste
