// ecf/yanco/yanco_test_support.h — for tests only: a Yanco fiscal printer on the other side of a
// pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It takes frames STX,
// four sequence digits, the command, ETX and the 16-bit sum (high byte first): a wrong sum is
// answered NAK (0x15) and nothing else; a right one 0x14, then the reply STX + the frame's
// sequence + "00" + data + ETX + sum. An action's data are its two-digit status code. It keeps
// the status of "25", the registers of "34…", the tables of "2E" and a coupon (items need an open
// coupon: "41"; a payment needs items: "32"; a second "130" in a coupon: "43"). Faults on request:
// silence instead of the ACK, a NAK, another byte, a reply with a foreign header, a given code.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/orvo_ecf.h"
#include "ecf/yanco/orvo_ecf_yanco.h"

namespace orvo::ecf::testing {

class ImpressoraYanco {
 public:
  enum class Falha { Nenhuma, SemAck, Nak, Outro, Cabecalho };

  ImpressoraYanco() : F(std::make_shared<Dados>()) {
    F->registradores["34070"] = "10:30N";
    F->registradores["34071"] = "15/12/26";
    F->registradores["34072"] = "0";
    F->registradores["34077"] = "000321";
    F->registradores["34076"] = "004";
    F->registradores["34073"] = "01  12345678000195  ";
    F->registradores["34001"] = "1234567";
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      const size_t stx = e.find('\x02');
      if (stx == std::string::npos) {
        e.clear();
        break;
      }
      e.erase(0, stx);
      const size_t etx = e.find('\x03');
      if (etx == std::string::npos || e.size() < etx + 3) break;
      const std::string quadro = e.substr(0, etx + 3);
      e.erase(0, etx + 3);
      unsigned soma = 0;
      for (size_t i = 0; i <= etx; ++i) soma += static_cast<unsigned char>(quadro[i]);
      soma &= 0xFFFF;
      if (static_cast<unsigned char>(quadro[etx + 1]) != (soma >> 8) ||
          static_cast<unsigned char>(quadro[etx + 2]) != (soma & 0xFF)) {
        saida += '\x15';
        continue;
      }
      const std::string seq = quadro.substr(1, 4);
      const std::string cmd = quadro.substr(5, etx - 5);
      F->comandos.push_back(cmd);
      F->seqs.push_back(seq);
      if (!F->falhas.empty()) {
        const Falha f = F->falhas.front();
        F->falhas.pop_front();
        if (f == Falha::SemAck) continue;
        if (f == Falha::Nak) {
          saida += '\x15';
          continue;
        }
        if (f == Falha::Outro) {
          saida += '\x06';
          continue;
        }
        saida += '\x14' + Quadro("9999", "00");
        continue;
      }
      saida += '\x14' + Quadro(seq, Responde(cmd));
    }
    return saida;
  }

  void Registrador(const std::string& r, std::string v) { Com([&] { F->registradores[r] = std::move(v); }); }
  void Status25(std::string s) { Com([&] { F->status = std::move(s); }); }
  void Eco(std::string e) { Com([&] { F->eco = std::move(e); }); }
  void Injetar(Falha f) { Com([&] { F->falhas.push_back(f); }); }
  // The next command beginning with `prefixo` answers these data.
  void Resposta(const std::string& prefixo, std::string dados) {
    Com([&] { F->respostas.emplace_back(prefixo, std::move(dados)); });
  }
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  std::vector<std::string> Seqs() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->seqs;
  }
  bool CupomAberto() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->cupom;
  }
  void EsquecerComandos() {
    Com([&] {
      F->comandos.clear();
      F->seqs.clear();
    });
  }

 private:
  struct Dados {
    std::mutex mutex;
    std::string entrada;
    std::vector<std::string> comandos, seqs;
    std::map<std::string, std::string> registradores;
    std::deque<std::pair<std::string, std::string>> respostas;
    std::deque<Falha> falhas;
    std::string status = "002 0 0 0 0" + std::string(33, ' ') + "151226";
    std::string eco = "ORVO";
    bool cupom = false;
    int itens = 0;
    bool pago = false;
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  static std::string Quadro(const std::string& seq, const std::string& dados) {
    std::string r = "\x02" + seq + "00" + dados + "\x03";
    unsigned soma = 0;
    for (unsigned char c : r) soma += c;
    r += static_cast<char>((soma >> 8) & 0xFF);
    r += static_cast<char>(soma & 0xFF);
    return r;
  }

  std::string Responde(const std::string& cmd) {
    for (auto it = F->respostas.begin(); it != F->respostas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        std::string r = it->second;
        F->respostas.erase(it);
        return r;
      }
    const auto comeca = [&](const char* p) { return cmd.rfind(p, 0) == 0; };
    if (comeca("1F")) return F->eco;
    if (cmd == "25") return F->status;
    if (comeca("34")) {
      const auto r = F->registradores.find(cmd);
      return r == F->registradores.end() ? std::string("0000000000") : r->second;
    }
    if (cmd == "2E") {
      std::string d = "01800" "00700" "00000";
      d.resize(97, '0');
      d += "DINHEIRO       CARTAO         ---            ";
      d.resize(800, ' ');
      return d;
    }
    if (cmd == "130") {
      if (F->cupom) return "43";
      F->cupom = true;
      F->itens = 0;
      F->pago = false;
      return "00";
    }
    if (comeca("14")) {
      if (!F->cupom) return "41";
      if (cmd.size() != 2 + 13 + 30 + 9 + 7 + 12 + 2 + 1) return "35";
      ++F->itens;
      return "00";
    }
    if (comeca("18") || comeca("35")) return F->cupom && F->itens > 0 ? "00" : "41";
    if (comeca("1B")) return F->cupom && F->itens > 0 ? "00" : "32";
    if (comeca("15")) {
      if (!F->cupom || F->itens == 0) return "32";
      F->pago = true;
      return "00";
    }
    if (comeca("1600")) {
      if (!F->cupom || !F->pago) return "32";
      F->cupom = false;
      return "00";
    }
    if (cmd == "1D" || cmd == "1E") {
      F->cupom = false;
      return "00";
    }
    for (const char* conhecido : {"26", "080", "081", "11", "120", "240", "2A0", "2C", "121", "241", "221", "28"})
      if (comeca(conhecido)) return "00";
    return "40";
  }
};

using BancadaYanco = BancadaECF<ImpressoraYanco, TOrvoECFYanco, ecfYanco>;

}  // namespace orvo::ecf::testing
