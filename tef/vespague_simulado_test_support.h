// tef/vespague_simulado_test_support.h — a V&SPague client stand-in on a loopback port: it reads
// frames to the terminator, keeps the conversation and the service sequence, and answers from a
// script. It refuses what the client refuses: a frame whose lines are not name="value" (status 5),
// a service out of sequence (status 2 with the sequence it expects), a transaction outside a
// conversation (status 5), a collection answer under the wrong collection sequence (status 9), a
// confirmation or undo of a transaction it never ran (status 5). Every frame it took is recorded.
#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/socket_error.h"
#include "platform/net/tcp_socket.h"
#include "platform/rtl/code_pages.h"
#include "tef/tef_vespague.h"

namespace orvo::tef::teste {

class VeSPagueSimulado {
 public:
  using Campos = std::vector<std::pair<std::string, std::string>>;
  // One answer: its fields, and what the client does instead of (or after) answering:
  // "silencio" answers nothing, "reset" answers and then resets the connection.
  struct Quadro {
    Campos campos;
    std::string acao;
  };
  // The answers of one "executar": the first answers the request, the others each collection step.
  using Transacao = std::vector<Quadro>;

  explicit VeSPagueSimulado(int primeiroSequencial = 1) : fEsperado(primeiroSequencial) {
    if (!fServidor.Bind("127.0.0.1", 0)) throw std::runtime_error("stand-in V&SPague sem porta");
    fThread = std::thread([this] { Rodar(); });
  }
  ~VeSPagueSimulado() {
    fParar = true;
    fServidor.Shutdown();
    {
      std::lock_guard<std::mutex> l(fMutex);
      if (fConexao) fConexao->Shutdown();
    }
    fThread.join();
  }
  uint16_t Porta() const { return fServidor.LocalPort(); }

  void Roteiro(std::deque<Transacao> transacoes) {
    std::lock_guard<std::mutex> l(fMutex);
    fTransacoes = std::move(transacoes);
  }
  void Transacoes(std::vector<std::string> lista) {
    std::lock_guard<std::mutex> l(fMutex);
    fLista = std::move(lista);
  }
  // From the next request on, the client reads every request and answers none (it hangs).
  void Emudecer() { fMudo = true; }
  // The status "iniciar" is answered with (1 opens the conversation).
  void RetornoIniciar(int r) {
    std::lock_guard<std::mutex> l(fMutex);
    fRetornoIniciar = r;
  }
  // The answers of the collection steps, in order.
  std::vector<std::string> RespostasColeta() const {
    std::lock_guard<std::mutex> l(fMutex);
    return fRespostasColeta;
  }
  // Every frame received, as it came (without the terminator).
  std::vector<std::string> Recebidos() const {
    std::lock_guard<std::mutex> l(fMutex);
    return fRecebidos;
  }
  // The parameters of each frame received, in order.
  std::vector<std::map<std::string, std::string>> Pedidos() const {
    std::vector<std::map<std::string, std::string>> r;
    for (const auto& f : Recebidos()) r.push_back(Ler(f).second);
    return r;
  }
  // Transactions by their service sequence: "pendente", "confirmada", "desfeita".
  std::map<int, std::string> Estados() const {
    std::lock_guard<std::mutex> l(fMutex);
    return fEstados;
  }
  // Waits until the connection was reset by a "reset" answer.
  void AguardarReset() {
    std::unique_lock<std::mutex> l(fMutex);
    fCond.wait(l, [this] { return fResetado; });
  }

  // The lines of a frame as name and value; false when one is not name="value".
  static std::pair<bool, std::map<std::string, std::string>> Ler(const std::string& frame) {
    static const std::regex linha(R"(^([a-z_0-9]+)="([\s\S]*)\"$)");
    std::map<std::string, std::string> campos;
    size_t inicio = 0;
    while (inicio < frame.size()) {
      size_t p = frame.find("\"\r\n", inicio);
      if (p == std::string::npos) return {false, campos};
      const std::string l = frame.substr(inicio, p + 1 - inicio);
      std::smatch m;
      if (!std::regex_match(l, m, linha)) return {false, campos};
      campos[m[1]] = rtl::Cp1252ToUtf8(m[2].str());
      inicio = p + 3;
    }
    return {!campos.empty(), campos};
  }

 private:
  void Rodar() {
    while (!fParar) {
      net::TcpSocket c = fServidor.Accept(200);
      if (!c.IsOpen()) continue;
      {
        std::lock_guard<std::mutex> l(fMutex);
        fConexao = &c;
      }
      Atender(c);
      std::lock_guard<std::mutex> l(fMutex);
      fConexao = nullptr;
    }
  }
  void Enviar(net::TcpSocket& c, const Campos& campos) {
    std::string f;
    for (const auto& [n, v] : campos) f += n + "=\"" + rtl::Utf8ToCp1252(v) + "\"\r\n";
    c.Send(f + kTerminadorVeSPague, 2000);
  }
  void Atender(net::TcpSocket& c) {
    while (!fParar) {
      std::string frame = c.RecvTerminated(kTerminadorVeSPague, 200);
      if (c.LastError() == net::kErrorTimedOut) continue;
      if (c.LastError() != 0) return;
      std::unique_lock<std::mutex> l(fMutex);
      fRecebidos.push_back(frame);
      auto [ok, p] = Ler(frame);
      Campos resposta;
      std::string acao;
      Responder(ok, p, resposta, acao);
      l.unlock();
      if (acao == "silencio" || fMudo) continue;
      Enviar(c, resposta);
      if (acao == "reset") {
        c.SetLinger(true, 0);
        c.Close();
        std::lock_guard<std::mutex> g(fMutex);
        fResetado = true;
        fCond.notify_all();
        return;
      }
    }
  }
  static int Inteiro(const std::map<std::string, std::string>& p, const std::string& n) {
    auto it = p.find(n);
    if (it == p.end()) return -1;
    try {
      return std::stoi(it->second);
    } catch (...) {
      return -1;
    }
  }
  void Responder(bool ok, std::map<std::string, std::string>& p, Campos& r, std::string& acao) {
    if (!ok) return void(r = {{"retorno", "5"}, {"mensagem", "Frame invalido"}});
    const int coleta = Inteiro(p, "automacao_coleta_sequencial");
    if (coleta >= 0) {
      // A collection step: only under the sequence the client asked with.
      if (fQuadros.empty() && Inteiro(p, "automacao_coleta_retorno") != 9)
        return void(r = {{"retorno", "5"}, {"mensagem", "Sem coleta em andamento"}});
      if (Inteiro(p, "automacao_coleta_retorno") == 9) {
        fQuadros.clear();
        fEstados.erase(fSequencialTransacao);
        return void(r = {{"sequencial", std::to_string(fSequencialTransacao)}, {"retorno", "5"},
                         {"servico", "executar"}, {"mensagem", "Transacao cancelada"}});
      }
      if (coleta != fColeta) return void(r = {{"automacao_coleta_sequencial", std::to_string(fColeta)},
                                                {"automacao_coleta_retorno", "9"},
                                                {"automacao_coleta_mensagem", "Sequencial de coleta invalido"}});
      fRespostasColeta.push_back(p["automacao_coleta_informacao"]);
      return ProximoQuadro(r, acao);
    }
    const int seq = Inteiro(p, "sequencial"), retorno = Inteiro(p, "retorno");
    const std::string servico = p["servico"];
    if (retorno == 0 || retorno == 9) {  // settling a transaction run before
      auto it = fEstados.find(seq);
      if (servico != "executar" || it == fEstados.end() || fTransacaoPorSeq[seq] != p["transacao"])
        return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "5"}, {"servico", servico},
                         {"mensagem", "Transacao nao encontrada"}});
      it->second = retorno == 0 ? "confirmada" : "desfeita";
      return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "1"}, {"servico", "executar"}});
    }
    if (retorno != 1 || servico.empty()) return void(r = {{"retorno", "5"}, {"mensagem", "Servico invalido"}});
    if (seq != fEsperado)
      return void(r = {{"sequencial", std::to_string(fEsperado)}, {"retorno", "2"}, {"servico", servico}});
    fEsperado = seq + 1;
    if (servico == "iniciar") {
      fConversa = fRetornoIniciar == 1;
      return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", std::to_string(fRetornoIniciar)},
                       {"servico", "iniciar"}});
    }
    if (servico == "finalizar") {
      fConversa = false;
      return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "1"}, {"servico", "finalizar"}});
    }
    if (!fConversa)
      return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "5"}, {"servico", servico},
                       {"mensagem", "Conversa nao iniciada"}});
    if (servico == "consultar") {
      std::string lista;
      for (const auto& t : fLista) lista += (lista.empty() ? "" : "\";\"") + t;
      return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "1"}, {"servico", "consultar"},
                       {"transacao", lista}});
    }
    if (servico == "executar") {
      if (fTransacoes.empty())
        return void(r = {{"sequencial", std::to_string(seq)}, {"retorno", "5"}, {"servico", servico},
                         {"mensagem", "Transacao nao prevista"}});
      fQuadros.assign(fTransacoes.front().begin(), fTransacoes.front().end());
      fTransacoes.pop_front();
      fSequencialTransacao = seq;
      fTransacaoPorSeq[seq] = p["transacao"];
      fEstados[seq] = "pendente";
      fColeta = 0;
      return ProximoQuadro(r, acao);
    }
    r = {{"sequencial", std::to_string(seq)}, {"retorno", "5"}, {"servico", servico}, {"mensagem", "Servico desconhecido"}};
  }
  // The next scripted answer of the transaction: a collection step (it has a prompt or options)
  // gets its collection sequence and status 0, a result the transaction's sequence.
  void ProximoQuadro(Campos& r, std::string& acao) {
    if (fQuadros.empty()) return void(r = {{"retorno", "5"}, {"mensagem", "Roteiro esgotado"}});
    Quadro q = fQuadros.front();
    fQuadros.pop_front();
    acao = q.acao;
    bool coleta = false;
    for (const auto& [n, v] : q.campos) coleta = coleta || n.starts_with("automacao_coleta_");
    if (coleta) {
      r = {{"automacao_coleta_sequencial", std::to_string(++fColeta)}, {"automacao_coleta_retorno", "0"}};
    } else {
      bool temRetorno = false;
      for (const auto& [n, v] : q.campos) temRetorno = temRetorno || n == "retorno";
      r = {{"sequencial", std::to_string(fSequencialTransacao)}, {"servico", "executar"}};
      if (!temRetorno) r.push_back({"retorno", "0"});
      for (const auto& [n, v] : q.campos)
        if (n == "retorno" && v != "0" && v != "1") fEstados.erase(fSequencialTransacao);  // refused
    }
    // A field the script gives takes the place of the one of the same name.
    for (const auto& campo : q.campos) {
      auto igual = std::find_if(r.begin(), r.end(), [&](const auto& c) { return c.first == campo.first; });
      if (igual != r.end()) *igual = campo;
      else r.push_back(campo);
    }
  }

  net::TcpSocket fServidor;
  std::thread fThread;
  std::atomic<bool> fParar{false};
  std::atomic<bool> fMudo{false};
  mutable std::mutex fMutex;
  std::condition_variable fCond;
  net::TcpSocket* fConexao = nullptr;
  std::vector<std::string> fRecebidos;
  std::deque<Transacao> fTransacoes;
  std::deque<Quadro> fQuadros;
  std::vector<std::string> fLista;
  std::vector<std::string> fRespostasColeta;
  std::map<int, std::string> fEstados;
  std::map<int, std::string> fTransacaoPorSeq;
  int fEsperado;
  int fSequencialTransacao = 0;
  int fColeta = 0;
  bool fConversa = false;
  bool fResetado = false;
  int fRetornoIniciar = 1;
};

}  // namespace orvo::tef::teste
