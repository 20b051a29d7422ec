// monitor/sat/gerenciador_tef_test_support.h — a TEF-dial payment manager for tests: a thread on
// an exchange folder that picks up each "SOL.GLB" (recording its bytes and whether it was whole),
// answers sale requests as scripted in "RESP.GLB", signals the voucher print file and writes the
// voucher response "Tef_dial/Resp/Intpos.001" in Windows-1252. The exchange's pauses go through
// Dormir, which moves the manager's clock on and returns once it has made a whole pass, so a
// test takes no real waiting and does not depend on the machine's speed.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

class GerenciadorTEFSimulado {
 public:
  // The answer to one sale request.
  enum class Resposta {
    Aprovar,              // "APROVADO"
    AprovarMinusculas,    // "aprovado " (lower case, a trailing blank)
    Recusar,              // "NEGADA"
    VazioDepoisAprovar,   // an empty first line, "APROVADO" 2.5 s later (after the first reading)
    VazioSempre,          // an empty first line that stays so
    Silencio,             // no answer at all
  };
  struct Roteiro {
    std::vector<Resposta> respostas{Resposta::Aprovar};  // one per sale request; the last repeats
    std::string imprime = "Imprime.txt";                 // the name of the voucher print signal
    std::string intpos;                                  // the voucher response, cp1252 bytes
  };

  GerenciadorTEFSimulado(std::filesystem::path raiz, Roteiro roteiro)
      : raiz_(std::move(raiz)), roteiro_(std::move(roteiro)) {
    std::filesystem::create_directories(raiz_);
    thread_ = std::thread([this] { Rodar(); });
  }
  ~GerenciadorTEFSimulado() {
    parar_ = true;
    thread_.join();
  }
  GerenciadorTEFSimulado(const GerenciadorTEFSimulado&) = delete;
  GerenciadorTEFSimulado& operator=(const GerenciadorTEFSimulado&) = delete;

  // One pause of the exchange: the manager's clock moves on, then a whole pass runs.
  void Dormir(int ms) {
    std::unique_lock l(m_);
    relogio_ms_ += ms;
    const int64_t alvo = passes_ + 2;
    cv_.wait_for(l, std::chrono::seconds(10), [&] { return passes_ >= alvo; });
  }
  // Each request taken, as bytes.
  std::vector<std::string> Pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }
  // How many requests were seen before their writer had finished them.
  int Parciais() {
    std::lock_guard l(m_);
    return parciais_;
  }

 private:
  void Rodar() {
    while (!parar_) {
      Passo();
      {
        std::lock_guard l(m_);
        ++passes_;
      }
      cv_.notify_all();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  void Gravar(const std::filesystem::path& arquivo, const std::string& bytes) {
    const std::filesystem::path temporario = raiz_ / ".gerenciador.tmp";
    orvo::testing::WriteFileBytes(temporario, bytes);
    std::filesystem::rename(temporario, arquivo);
  }

  void Passo() {
    std::lock_guard l(m_);
    std::error_code erro;
    if (reescrever_em_ >= 0 && relogio_ms_ >= reescrever_em_) {
      Gravar(raiz_ / "RESP.GLB", "APROVADO\r\n");
      reescrever_em_ = -1;
    }
    const std::filesystem::path sol = raiz_ / "SOL.GLB";
    if (!std::filesystem::exists(sol, erro)) return;
    std::string pedido;
    try {
      pedido = orvo::testing::ReadFileBytes(sol);
    } catch (const std::exception&) {
      return;
    }
    if (!pedido.ends_with("CARTAO\r\n") && pedido != "IMPTEF\r\n") {
      ++parciais_;
      return;
    }
    std::filesystem::remove(sol, erro);
    pedidos_.push_back(pedido);
    if (pedido == "IMPTEF\r\n") return;
    const Resposta r = roteiro_.respostas[std::min(vendas_++, roteiro_.respostas.size() - 1)];
    if (r == Resposta::Silencio) return;
    // The voucher is ready when the sale is answered; the print signal comes with it.
    std::filesystem::create_directories(raiz_ / "Tef_dial" / "Resp");
    if (!roteiro_.intpos.empty()) Gravar(raiz_ / "Tef_dial" / "Resp" / "Intpos.001", roteiro_.intpos);
    Gravar(raiz_ / roteiro_.imprime, "");
    switch (r) {
      case Resposta::Aprovar: Gravar(raiz_ / "RESP.GLB", "APROVADO\r\n000-000 = CRT\r\n"); break;
      case Resposta::AprovarMinusculas: Gravar(raiz_ / "RESP.GLB", "aprovado \r\n"); break;
      case Resposta::Recusar: Gravar(raiz_ / "RESP.GLB", "NEGADA\r\n"); break;
      case Resposta::VazioDepoisAprovar:
        Gravar(raiz_ / "RESP.GLB", "\r\n");
        reescrever_em_ = relogio_ms_ + 2500;
        break;
      case Resposta::VazioSempre: Gravar(raiz_ / "RESP.GLB", ""); break;
      case Resposta::Silencio: break;
    }
  }

  std::filesystem::path raiz_;
  Roteiro roteiro_;
  std::mutex m_;
  std::condition_variable cv_;
  int64_t passes_ = 0;
  int64_t relogio_ms_ = 0;
  int64_t reescrever_em_ = -1;
  size_t vendas_ = 0;
  std::vector<std::string> pedidos_;
  int parciais_ = 0;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

}  // namespace orvo::monitor::teste
