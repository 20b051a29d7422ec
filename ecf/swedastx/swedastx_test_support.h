// ecf/swedastx/swedastx_test_support.h — for tests only: a Sweda printer of the STX block protocol
// on the other side of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h).
// It takes a frame STX, sequence, command, ETX, check byte only with a right check byte (else NAK)
// and a sequence byte from 43 to 254; it acknowledges with ACK and sends its reply one block at a
// time, the next only after the computer's ACK; a NAK has the block sent again. Register reads
// "34|name" are answered from its registers, the status "34" from its mode, state and status bytes;
// blocks, and answers to the frame (NAK), may be given for the next commands. Documents move its
// state letter as the printer's do: "01" opens a coupon (C), "20" a non-fiscal receipt (D), "43"
// a managerial report (G), "50" a linked voucher (I); "07" and "08" end them (A). An item ("02")
// outside a coupon and a Z reduction ("16") with a document open are refused with "0058"; a Z
// reduction dated more than 5 minutes away from its clock (register "I8", "dd/mm/yyyy hh:nn:ss")
// with "0028".
// The sequence byte after `seq`, as the computer numbers its frames (254 is followed by 43).
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"

namespace orvo::ecf::testing {

inline uint8_t ProximaSequenciaSwedaSTX(uint8_t seq) { return seq + 1 >= 255 ? 43 : static_cast<uint8_t>(seq + 1); }

class ImpressoraSwedaSTX {
 public:
  ImpressoraSwedaSTX() : F(std::make_shared<Memoria>()) {
    // I1: the protocol version letter at position 82.
    F->registradores["I1"] = std::string(81, '0') + "E";
    F->registradores["H2"] = "00001    SN";
    F->registradores["U2"] = "3";
    F->registradores["R2"] = std::string(35, ' ') + "A01" + std::string(6, ' ') + "0048";
    F->registradores["A4"] = "0001" "0010" "000001" "000002" "000003" "000004" "000321";
  }

  // A block as the printer builds it: STX, sequence byte, task, type, code, data, ETX, check byte.
  static std::string Bloco(uint8_t seq, const std::string& tarefa, char tipo, const std::string& codigo,
                           const std::string& dados) {
    std::string b = std::string("\x02") + static_cast<char>(seq) + tarefa + tipo + codigo + dados + "\x03";
    unsigned soma = 0;
    for (unsigned char c : b) soma += c;
    return b + static_cast<char>(soma % 256);
  }
  // The same block with its check byte spoiled.
  static std::string Estragado(std::string bloco) {
    bloco.back() = static_cast<char>(bloco.back() + 1);
    return bloco;
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      if (e.empty()) break;
      const auto b = static_cast<uint8_t>(e[0]);
      if (b == 0x06 || b == 0x15) {  // the computer's answer to a block
        e.erase(0, 1);
        F->respostas.push_back(b);
        if (F->enviando.empty()) continue;
        // A NAK has the block sent again; a script of several blocks carries its own resend.
        if (b == 0x06 || F->enviando.size() > 1) F->enviando.pop_front();
        if (!F->enviando.empty()) saida += F->enviando.front();
        continue;
      }
      if (b != 0x02) {
        e.erase(0, 1);
        continue;
      }
      const size_t etx = e.find('\x03');
      if (etx == std::string::npos || etx + 1 >= e.size()) break;
      const std::string quadro = e.substr(0, etx + 2);
      e.erase(0, etx + 2);
      saida += Recebe(quadro);
    }
    return saida;
  }

  // A register, or with the name "65|nnnn" the data of the reply to that reading of the Z record.
  void Registrador(const std::string& nome, std::string valor) { Com([&] { F->registradores[nome] = std::move(valor); }); }
  // The status reply: mode letter, state letter and the two status bytes.
  void Status(char modo, char estado, uint8_t s1, uint8_t s2) {
    Com([&] { F->status = std::string{modo, estado, static_cast<char>(s1), static_cast<char>(s2)}; });
  }
  // The next command is answered with these blocks, given whole, one after each answer.
  void Blocos(std::vector<std::string> blocos) { Com([&] { F->roteiros.push_back(std::move(blocos)); }); }
  // Every command of the task (its first two characters) is refused with this code (empty: taken
  // as usual again).
  void Recusar(const std::string& tarefa, std::string codigo) { Com([&] { F->recusas[tarefa] = std::move(codigo); }); }
  // The next frames are answered NAK this many times (-1: always).
  void RecusarQuadros(int vezes) { Com([&] { F->naks = vezes; }); }
  // Run as each frame arrives, before it is answered (on the line's thread).
  void AoReceberQuadro(std::function<void()> f) { Com([&] { F->aoReceber = std::move(f); }); }
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  std::vector<uint8_t> Sequencias() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->sequencias;
  }
  std::vector<uint8_t> Respostas() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->respostas;
  }
  // The computer's answers to the blocks of the last command, once `n` have come (the computer's last answer travels after its call returned);
  // what came when they do not come within a few seconds.
  std::vector<uint8_t> RespostasRecebidas(size_t n) const {
    for (int espera = 0; espera < 300 && Respostas().size() < n; ++espera)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Respostas();
  }
  int Quadros() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->quadros;
  }
  void EsquecerComandos() {
    Com([&] {
      F->comandos.clear();
      F->respostas.clear();
      F->sequencias.clear();
      F->quadros = 0;
    });
  }
  uint8_t UltimaSequencia() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->seq;
  }

 private:
  struct Memoria {
    std::mutex mutex;
    std::string entrada;
    std::deque<std::string> enviando;
    std::vector<std::string> comandos;
    std::vector<uint8_t> sequencias;
    std::vector<uint8_t> respostas;
    std::map<std::string, std::string> registradores;
    std::deque<std::vector<std::string>> roteiros;
    std::string status = std::string("AA") + '\0' + '\0';
    int naks = 0;
    std::map<std::string, std::string> recusas;
    int quadros = 0;
    uint8_t seq = 0;
    std::function<void()> aoReceber;
  };
  std::shared_ptr<Memoria> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  std::string Recebe(const std::string& quadro) {
    ++F->quadros;
    if (F->aoReceber) F->aoReceber();
    unsigned soma = 0;
    for (size_t i = 0; i + 1 < quadro.size(); ++i) soma += static_cast<unsigned char>(quadro[i]);
    const auto seq = static_cast<uint8_t>(quadro[1]);
    if (soma % 256 != static_cast<unsigned char>(quadro.back()) || seq < 43 || seq > 254) return "\x15";
    if (F->naks != 0) {
      if (F->naks > 0) --F->naks;
      return "\x15";
    }
    F->seq = seq;
    // The answers kept are those to the blocks of the last command (on the line the answer to the
    // last block of a command always comes before the next frame).
    F->respostas.clear();
    const std::string cmd = quadro.substr(2, quadro.size() - 4);
    F->comandos.push_back(cmd);
    F->sequencias.push_back(seq);
    std::vector<std::string> blocos;
    if (!F->roteiros.empty()) {
      blocos = std::move(F->roteiros.front());
      F->roteiros.pop_front();
    } else {
      blocos.push_back(Resposta(seq, cmd));
    }
    F->enviando.assign(blocos.begin(), blocos.end());
    return "\x06" + F->enviando.front();
  }

  static long Segundos(const std::string& data, const std::string& hora) {
    const auto n = [](const std::string& t, size_t p, size_t k) { return std::stol(t.substr(p, k)); };
    // Days counted from a fixed origin by month lengths are enough to compare two nearby moments.
    const long dias = n(data, 6, 4) * 372 + n(data, 3, 2) * 31 + n(data, 0, 2);
    return dias * 86400 + n(hora, 0, 2) * 3600 + n(hora, 3, 2) * 60 + n(hora, 6, 2);
  }

  // The code a document command is refused with; "0000" when taken (and the state moved).
  std::string Documento(const std::string& cmd) {
    const std::string tarefa = cmd.substr(0, 2);
    char& estado = F->status[1];
    if (tarefa == "02" && estado != 'C') return "0058";
    const auto recusa = F->recusas.find(tarefa);
    if (recusa != F->recusas.end() && !recusa->second.empty()) return recusa->second;
    if (tarefa == "16") {
      if (estado != 'A') return "0058";
      if (cmd.size() > 2) {
        const auto relogio = F->registradores.find("I8");
        if (relogio == F->registradores.end() || cmd.size() < 22) return "0028";
        const long diferenca = Segundos(cmd.substr(3, 10), cmd.substr(14, 8)) -
                               Segundos(relogio->second.substr(0, 10), relogio->second.substr(11, 8));
        if (diferenca > 300 || diferenca < -300) return "0028";
      }
    }
    if (tarefa == "01") estado = 'C';
    if (tarefa == "20") estado = 'D';
    if (tarefa == "43") estado = 'G';
    if (tarefa == "50") estado = 'I';
    if (tarefa == "07" || tarefa == "08") estado = 'A';
    return "0000";
  }

  std::string Resposta(uint8_t seq, const std::string& cmd) {
    const std::string tarefa = cmd.substr(0, 2);
    if (cmd == "34") return Bloco(seq, "34", '+', "0000", F->status + "00000000");
    if (cmd.rfind("65|", 0) == 0) {
      const auto r = F->registradores.find(cmd);
      if (r == F->registradores.end()) return Bloco(seq, "65", '+', "0029", "");
      return Bloco(seq, "65", '+', "0000", r->second);
    }
    if (cmd.rfind("34|", 0) == 0) {
      const auto r = F->registradores.find(cmd.substr(3));
      if (r == F->registradores.end()) return Bloco(seq, "34", '+', "0029", "");
      return Bloco(seq, "34", '+', "0000", r->second);
    }
    return Bloco(seq, tarefa, '+', Documento(cmd), "");
  }
};

using BancadaSwedaSTX = BancadaECF<ImpressoraSwedaSTX, TOrvoECFSwedaSTX, ecfSwedaSTX>;

}  // namespace orvo::ecf::testing
