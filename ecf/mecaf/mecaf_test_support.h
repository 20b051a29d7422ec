// ecf/mecaf/mecaf_test_support.h — for tests only: a Mecaf fiscal printer on the other side of a
// pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It takes only
// frames STX ESC "$" … ETX (anything else is refused with code 12), answers STX "+" … ETX or
// STX "-" with its error code … ETX, keeps its "34M" registers, the status bytes of "32", the
// clock of "33" and the rates of "30", and keeps a coupon: items and payments need an open
// coupon (code 22), an empty coupon cannot be cancelled (code 51). Given codes answer the next
// commands on request, and a watcher sees each command as it arrives.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecf/mecaf/orvo_ecf_mecaf.h"
#include "ecf/orvo_ecf.h"
#include "ecf/bancada_ecf_test_support.h"

namespace orvo::ecf::testing {

class ImpressoraMecaf {
 public:
  ImpressoraMecaf() : F(std::make_shared<Dados>()) {
    F->registradores[47] = "0100   ";
    F->registradores[41] = "000123";
    F->registradores[42] = "0017";
    F->registradores[43] = "0002";
    F->registradores[48] = "000005";
    F->registradores[49] = "MC00112233";
    F->registradores[82] = "000045000100";
    F->registradores[83] = "141226";
    F->registradores[84] = "00";
    F->registradores[86] = "  0002";
    F->registradores[88] = "12.345.678/0001-95123.456.789.11 ";
    F->registradores[96] = "000000000001000";
    F->registradores[97] = "000000000000350";
    F->registradores[39] = "0000000000012345678";
    F->registradores[50] = "Dinheiro        000000000010000";
    F->registradores[51] = "Cartao          000000000002500";
    F->registradores[66] = "Sangria         000000000000500";
    F->taxas = "1800" "0500" "0000" "1200";
  }

  std::string operator()(const std::string& recebido) {
    std::function<void(const std::string&)> observador;
    std::vector<std::string> vistos;
    std::string saida;
    {
      std::lock_guard<std::mutex> trava(F->mutex);
      F->entrada += recebido;
      while (!F->entrada.empty()) {
        std::string& e = F->entrada;
        const size_t etx = e.find('\x03');
        if (etx == std::string::npos) break;
        const std::string quadro = e.substr(0, etx + 1);
        e.erase(0, etx + 1);
        if (quadro.size() < 4 || quadro[0] != '\x02' || quadro[1] != '\x1B' || quadro[2] != '$') {
          saida += Recusa(12);
          continue;
        }
        const std::string cmd = quadro.substr(3, quadro.size() - 4);
        F->comandos.push_back(cmd);
        vistos.push_back(cmd);
        saida += Responde(cmd);
      }
      observador = F->observador;
    }
    if (observador)
      for (const std::string& c : vistos) observador(c);
    return saida;
  }

  // ---- Setting the printer up ----
  void Registrador(int n, std::string valor) { Com([&] { F->registradores[n] = std::move(valor); }); }
  // The five status bytes of "32", as two hexadecimal digits each.
  void Status(int s1, int s3, int s4, int s5) { Com([&] { F->s1 = s1, F->s3 = s3, F->s4 = s4, F->s5 = s5; }); }
  // The next `vezes` commands beginning with `prefixo` are refused with this code.
  void Falha(const std::string& prefixo, int codigo, int vezes = 1) {
    Com([&] {
      for (int i = 0; i < vezes; ++i) F->falhas.emplace_back(prefixo, codigo);
    });
  }
  // The next command beginning with `prefixo` is accepted with code 01 (paper near its end).
  // The command `cmd` is answered from now on with these data in place of its own, accepted ('+')
  // or refused ('-', the data then being the refusal's code).
  void Resposta(const std::string& cmd, const std::string& dados, char sinal = '+') {
    Com([&] { F->respostas[cmd] = std::string("\x02") + sinal + "0000" + dados + "\x03"; });
  }
  void PoucoPapel(const std::string& prefixo) { Com([&] { F->poucoPapel = prefixo; }); }
  // Sees every command as it arrives (outside the printer's lock).
  void Observador(std::function<void(const std::string&)> o) { Com([&] { F->observador = std::move(o); }); }

  // ---- What the printer saw ----
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  void EsquecerComandos() { Com([&] { F->comandos.clear(); }); }

 private:
  struct Dados {
    std::mutex mutex;
    std::string entrada;
    std::vector<std::string> comandos;
    std::deque<std::pair<std::string, int>> falhas;
    std::map<int, std::string> registradores;
    std::string taxas;
    std::map<std::string, std::string> respostas;
    std::string poucoPapel;
    int s1 = 0, s3 = 0, s4 = 0, s5 = 0;
    bool aberto = false;
    int itens = 0;
    std::function<void(const std::string&)> observador;
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  static std::string Hexa2(int v) {
    static const char* d = "0123456789ABCDEF";
    return std::string{d[(v >> 4) & 15], d[v & 15]};
  }
  static std::string Aceita(const std::string& dados = "00") { return "\x02+0000" + dados + "\x03"; }
  static std::string Recusa(int codigo) {
    return std::string("\x02-0000") + static_cast<char>('0' + codigo / 10) + static_cast<char>('0' + codigo % 10) +
           "\x03";
  }

  std::string Responde(const std::string& cmd) {
    for (auto it = F->falhas.begin(); it != F->falhas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        const int c = it->second;
        F->falhas.erase(it);
        return Recusa(c);
      }
    if (!F->poucoPapel.empty() && cmd.rfind(F->poucoPapel, 0) == 0) {
      F->poucoPapel.clear();
      return Aceita("01");
    }
    if (cmd.rfind("34M", 0) == 0 && cmd.size() == 5) {
      const auto r = F->registradores.find(std::stoi(cmd.substr(3)));
      // A register never written holds blanks.
      return r == F->registradores.end() ? Aceita(std::string(31, ' ')) : Aceita(r->second);
    }
    if (const auto r = F->respostas.find(cmd); r != F->respostas.end()) return r->second;
    const std::string c2 = cmd.substr(0, 2);
    if (cmd == "32") return Aceita(Hexa2(F->s1) + "00" + Hexa2(F->s3) + Hexa2(F->s4) + Hexa2(F->s5));
    if (cmd == "33") return Aceita("15/12/26 10:30:45");
    if (cmd == "30") return Aceita(F->taxas);
    if (c2 == "10") {
      if (F->aberto) return Recusa(23);
      F->aberto = true;
      F->itens = 0;
      return Aceita();
    }
    if (c2 == "11" || c2 == "06" || c2 == "07" || c2 == "12") {
      if (!F->aberto) return Recusa(22);
      if (c2 == "11") ++F->itens;
      return Aceita();
    }
    if (c2 == "08") {
      if (!F->aberto) return Recusa(22);
      F->aberto = false;
      return Aceita();
    }
    if (c2 == "14") {
      if (!F->aberto) return Recusa(32);
      if (F->itens == 0) return Recusa(51);
      F->aberto = false;
      return Aceita();
    }
    for (const char* conhecido : {"01", "02", "04", "15", "16", "17", "18", "20", "21", "22", "23", "24", "25",
                                  "26", "27", "29", "36", "37", "46", "50"})
      if (c2 == conhecido) return Aceita();
    return Recusa(2);
  }
};

using BancadaMecaf = BancadaECF<ImpressoraMecaf, TOrvoECFMecaf, ecfMecaf>;

}  // namespace orvo::ecf::testing
