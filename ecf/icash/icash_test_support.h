// ecf/icash/icash_test_support.h — for tests only: an ICash fiscal printer on the other side of a
// pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It takes frames STX,
// command, ETX and the 16-bit sum: a wrong sum is answered NAK; a right one ACK, then the reply
// ST1 ST2 STX "00" data ETX sum (ST1 ST2 alone without data), repeated when the computer answers
// NAK; a report comes as
// ST1 ST2 STX "00" text FF ST1 ST2. ST1 is its state (48 idle, 50 selling, 52 paying, 53 paid,
// 66 managerial report), ST2 the result (blank on success, "," out of sequence, "'" coupon already
// open, "$" unknown command). It keeps the "67" registers and a coupon. Faults on request: silence
// instead of the ACK, a reply with a wrong sum once, a given result byte.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/icash/orvo_ecf_icash.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf::testing {

class ImpressoraICash {
 public:
  ImpressoraICash() : F(std::make_shared<Dados>()) {
    F->registradores["089"] = "01.00.05";
    F->registradores["086"] = "003";
    F->registradores["081"] = "15122026103000";
    F->registradores["082"] = "010";
    F->registradores["090"] = "CAIXA";
    F->registradores["019"] = "T18,00 0000000012345";
    F->registradores["020"] = "S05,00 0000000000500";
    F->registradores["021"] = "X00,00 0000000000000";
    F->registradores["045"] = "0000000000000 0001FUNDO DE CAIXA ";
    F->registradores["046"] = "0000000000000 0000SANGRIA        ";
    F->registradores["065"] = "00000000001000 DINHEIRO       1";
    F->registradores["066"] = "00000000000000 CARTAO         0";
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      // Between frames: ACK of a reply taken, NAK of a reply refused (sent again).
      while (!e.empty() && e[0] != '\x02') {
        if (e[0] == '\x15') {
          ++F->naks;
          saida += F->ultima;
        } else if (e[0] == '\x06') {
          ++F->acks;
        }
        e.erase(0, 1);
      }
      const size_t etx = e.find('\x03');
      if (etx == std::string::npos || e.size() < etx + 3) break;
      const std::string quadro = e.substr(0, etx + 3);
      e.erase(0, etx + 3);
      if (quadro != ICashQuadro(quadro.substr(1, etx - 1))) {
        saida += '\x15';
        continue;
      }
      const std::string cmd = quadro.substr(1, etx - 1);
      F->comandos.push_back(cmd);
      if (F->semAck > 0) {
        --F->semAck;
        continue;
      }
      saida += '\x06';
      saida += Responde(cmd);
    }
    return saida;
  }

  void Registrador(const std::string& r, std::string v) { Com([&] { F->registradores[r] = std::move(v); }); }
  void Estado(int st1) { Com([&] { F->st1 = st1; }); }
  void SemAck(int vezes) { Com([&] { F->semAck = vezes; }); }
  void SomaErrada() { Com([&] { F->somaErrada = true; }); }
  void Resultado(char st2) { Com([&] { F->st2 = st2; }); }
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  int Naks() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->naks;
  }
  int Acks() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->acks;
  }
  int St1() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->st1;
  }
  void EsquecerComandos() { Com([&] { F->comandos.clear(); }); }

  static std::string ICashQuadro(const std::string& conteudo) {
    std::string q = "\x02" + conteudo + "\x03";
    unsigned soma = 0;
    for (unsigned char c : q) soma += c;
    q += static_cast<char>((soma >> 8) & 0xFF);
    q += static_cast<char>(soma & 0xFF);
    return q;
  }

 private:
  struct Dados {
    std::mutex mutex;
    std::string entrada;
    std::vector<std::string> comandos;
    std::map<std::string, std::string> registradores;
    std::string ultima;
    int st1 = 48;
    char st2 = ' ';
    int semAck = 0;
    bool somaErrada = false;
    int naks = 0, acks = 0;
    int itens = 0;
    int64_t subtotal = 0, pago = 0;
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  std::string Resposta(const std::string& dados, char st2 = ' ') {
    if (F->st2 != ' ') {
      st2 = F->st2;
      F->st2 = ' ';
    }
    // A command without data is answered with the two status bytes alone.
    std::string r = std::string(1, static_cast<char>(F->st1)) + st2 + (dados.empty() ? "" : ICashQuadro("00" + dados));
    F->ultima = r;
    if (F->somaErrada && !dados.empty()) {
      F->somaErrada = false;
      r.back() = static_cast<char>(r.back() ^ 0x5A);
    }
    return r;
  }
  std::string Recusa(char st2) { return Resposta("", st2); }
  static std::string Zeros(int64_t v, size_t n) {
    std::string t = std::to_string(v);
    return t.size() >= n ? t : std::string(n - t.size(), '0') + t;
  }

  std::string Responde(const std::string& cmd) {
    const auto comeca = [&](const char* p) { return cmd.rfind(p, 0) == 0; };
    int& st = F->st1;
    if (cmd == "10") return Resposta("");
    if (comeca("67") && cmd.size() == 5) {
      const auto r = F->registradores.find(cmd.substr(2));
      return Resposta(r == F->registradores.end() ? std::string() : r->second);
    }
    if (cmd == "2E") return Resposta(Zeros(F->subtotal, 14) + std::string(14, '0') + Zeros(F->pago, 14));
    if (cmd == "200") {
      if (st != 48) return Recusa('\'');
      st = 50;
      F->itens = 0;
      F->subtotal = F->pago = 0;
      return Resposta("");
    }
    if (comeca("21")) {
      if (st != 50) return Recusa(',');
      // code 14, description 28, quantity 7, unit 3, price 8, decimals 1, then the rate text.
      if (cmd.size() < 2 + 14 + 28 + 7 + 3 + 8 + 1 + 3) return Recusa('#');
      const int64_t qtd = std::stoll(cmd.substr(44, 7));
      const int64_t preco = std::stoll(cmd.substr(54, 8));
      const int dec = cmd[62] - '0';
      F->subtotal += qtd * preco / 1000 / (dec == 3 ? 10 : 1);
      ++F->itens;
      std::string n = std::to_string(F->itens);
      return Resposta(std::string(3 - n.size(), '0') + n);
    }
    if (comeca("26") || comeca("25") || comeca("27")) return st == 50 || st == 52 ? Resposta("") : Recusa(',');
    if (comeca("22")) {
      if (st != 50 && st != 52) return Recusa(',');
      F->pago += std::stoll(cmd.substr(4));
      st = F->pago >= F->subtotal ? 53 : 52;
      return Resposta("");
    }
    if (comeca("23") || comeca("2C")) return Resposta("");
    if (cmd == "17") {
      if (st != 53) return Recusa(',');
      st = 48;
      return Resposta("");
    }
    if (cmd == "29") {
      if (st < 49 || st > 53) return Recusa(',');
      st = 48;
      return Resposta("");
    }
    if (comeca("72")) {
      st = 48;
      return Resposta("");
    }
    if (cmd == "650" || cmd == "660") {
      std::string r = std::string(1, static_cast<char>(st)) + ' ' + "\x02" "00" "LEITURA X\r\nLINHA" + std::string(1, '\0') +
                      "2\r\n" "\x0C" + std::string(1, static_cast<char>(st)) + ' ';
      F->ultima = r;
      return r;
    }
    for (const char* conhecido : {"44", "45", "41", "70", "71", "510", "2A", "5601", "570"})
      if (comeca(conhecido)) return Resposta("");
    return Recusa('$');
  }
};

using BancadaICash = BancadaECF<ImpressoraICash, TOrvoECFICash, ecfICash>;

}  // namespace orvo::ecf::testing
