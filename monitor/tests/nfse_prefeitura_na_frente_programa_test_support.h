// monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h — a loopback city hall the
// program tests of the older NFS-e component put in front of the local homologation service's
// city: every request goes on to that city as it came, with the test company's certificate, and its
// answer comes back as it was, but for the operation a test changes; the shop's city list names it
// for the municipality.
#pragma once

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <string>

#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// A city hall in front of another: each request is posted on to the same path at `destino` (its
// scheme, host and port) with the test company's certificate, and the answer comes back with its
// status, type and body; the body of a request holding the text `Trocar` names is answered changed.
class PrefeituraNaFrente {
 public:
  using Troca = std::function<std::string(const std::string& resposta)>;

  explicit PrefeituraNaFrente(std::string destino) : FDestino(std::move(destino)) {
    FServidor.Route("/*", [this](const orvo::testing::RecordedRequest& r) { return Encaminhar(r); });
  }
  ~PrefeituraNaFrente() { FServidor.Stop(); }

  // The address of the front for that of the city behind it: the same path on the front's port.
  std::string Url(const std::string& da_cidade) const {
    std::smatch m;
    if (!std::regex_match(da_cidade, m, std::regex("(https?)://[^/]+(/.*)?"))) return "";
    using orvo::testing::LoopbackPort;
    return FServidor.Url(m.str(1) == "https" ? LoopbackPort::Https : LoopbackPort::Http, m.str(2));
  }
  // From now on the answers of requests holding `operacao` are changed by `troca`.
  void Trocar(const std::string& operacao, Troca troca) {
    const std::lock_guard<std::mutex> trava(FTrava);
    FOperacao = operacao;
    FTroca = std::move(troca);
  }
  // The answers changed so far.
  int Trocadas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FTrocadas;
  }

 private:
  orvo::testing::CannedResponse Encaminhar(const orvo::testing::RecordedRequest& r) {
    const std::lock_guard<std::mutex> trava(FTrava);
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
      if (passa) linhas += linha + "\n";
    }
    orvo::testing::WriteFileBytes(cabecalhos, linhas);
    const std::filesystem::path pki = orvo::testing::TestPkiDir();
    const auto envio = orvo::testing::RunCommand(
        "curl -s -S --max-time 60 --cacert '" + (pki / "ca.pem").string() + "' --cert '" + (pki / "company.pem").string() +
            "' --key '" + (pki / "company.key").string() + "' -X " + r.method + " -H @'" + cabecalhos.string() + "'" +
            (r.body.empty() ? std::string() : " --data-binary @'" + corpo.string() + "'") + " -D '" +
            cabecalhos_resposta.string() + "' -o '" + resposta.string() + "' '" + FDestino + r.target + "'",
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
    if (FTroca && !FOperacao.empty() && r.body.find(FOperacao) != std::string::npos) {
      volta.body = FTroca(volta.body);
      ++FTrocadas;
    }
    return volta;
  }

  const std::string FDestino;
  orvo::testing::TempDir FPasta;
  mutable std::mutex FTrava;
  std::string FOperacao;
  Troca FTroca;
  int FPedidos = 0, FTrocadas = 0;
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

}  // namespace orvo::monitor::teste
