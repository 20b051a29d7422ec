// ecf/urano/urano_test_support.h — for tests only: an Urano fiscal printer on the other side of a
// pseudo-terminal (the responder of tests/support/scripted_serial_device.h). Commands come behind
// ESC "f" and end with "XXXXX"; the printer answers one status character, and 21 data characters
// after it to a register read "24" + rr; the state request "23XXXXX" and the paper request "27…"
// are answered without status. It keeps its registers, its state character and a coupon, refusing
// what is out of sequence with its own status characters ("5" no sale, "4" out of sequence, "I"
// header already printed, "8" unknown command). Given status characters, or silence, answer the
// next commands on request.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "ecf/urano/orvo_ecf_urano.h"
#include "ecf/bancada_ecf_test_support.h"

namespace orvo::ecf::testing {

class ImpressoraUrano {
 public:
  ImpressoraUrano() : F(std::make_shared<Dados>()) {
    F->registradores["97"] = "URANO 1.05";
    F->registradores["18"] = "000321";
    F->registradores["23"] = "0004";
    F->registradores["24"] = "0011";
    F->registradores["25"] = "UR99887766";
    F->registradores["26"] = "0003";
    F->registradores["27"] = "15/12/26";
    F->registradores["28"] = "10:30:45";
    F->registradores["00"] = "25.50";
    F->registradores["01"] = "100.00";
    F->registradores["32"] = "150.00";
    F->registradores["34"] = "18,00";
    F->registradores["35"] = "0";
    F->registradores["36"] = "05,S00";
    F->registradores["42"] = "DINHEIRO";
    F->registradores["43"] = "CARTAO";
    F->registradores["62"] = "SANGRIA";
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      const size_t inicio = e.find("\x1B" "f");
      if (inicio == std::string::npos) {
        e.clear();
        break;
      }
      const size_t fim = e.find("XXXXX", inicio + 2);
      if (fim == std::string::npos) break;
      const std::string cmd = e.substr(inicio + 2, fim + 5 - inicio - 2);
      e.erase(0, fim + 5);
      F->comandos.push_back(cmd);
      saida += Responde(cmd);
    }
    return saida;
  }

  void Registrador(const std::string& rr, std::string valor) { Com([&] { F->registradores[rr] = std::move(valor); }); }
  void EstadoChar(char c) { Com([&] { F->estado = c; }); }
  void Papel(char c) { Com([&] { F->papel = c; }); }
  // The next command beginning with `prefixo` is answered with this reply (empty: silence).
  void Resposta(const std::string& prefixo, std::string resposta) {
    Com([&] { F->respostas.emplace_back(prefixo, std::move(resposta)); });
  }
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
    std::map<std::string, std::string> registradores;
    std::deque<std::pair<std::string, std::string>> respostas;
    char estado = 'v';
    char papel = '0';
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  std::string Responde(const std::string& cmd) {
    for (auto it = F->respostas.begin(); it != F->respostas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        std::string r = it->second;
        F->respostas.erase(it);
        return r;
      }
    if (cmd == "23XXXXX") return std::string(1, F->estado);
    if (cmd.rfind("27", 0) == 0) return std::string(1, F->papel);
    if (cmd.rfind("24", 0) == 0 && cmd.size() == 9) {
      const auto r = F->registradores.find(cmd.substr(2, 2));
      const std::string valor = r == F->registradores.end() ? std::string() : r->second;
      return "!" + (valor + std::string(21, ' ')).substr(0, 21);
    }
    const auto comeca = [&](const char* p) { return cmd.rfind(p, 0) == 0; };
    const bool emCupom = F->estado == 'w' || F->estado == 'x';
    if (comeca("00")) {
      if (emCupom) return "I";
      F->estado = 'w';
      return "!";
    }
    if (comeca("01") || comeca("030") || comeca("02")) return F->estado == 'w' ? "!" : "5";
    if (comeca("090") || comeca("100") || comeca("04") || comeca("34") || comeca("170")) {
      if (!emCupom) return "5";
      if (!comeca("34") && !comeca("170")) F->estado = 'x';
      return "!";
    }
    if (comeca("050")) {
      if (F->estado != 'x') return "6";
      F->estado = 'v';
      return "!";
    }
    if (comeca("07")) {
      if (!emCupom) return "?";
      F->estado = 'v';
      return "!";
    }
    if (comeca("081")) return F->estado == 'v' ? "!" : "?";
    if (comeca("06")) {
      if (emCupom) return "4";
      F->estado = '~';
      return "!";
    }
    if (comeca("12")) {
      if (F->estado != '~' && F->estado != '}') return "4";
      F->estado = 'v';
      return "!";
    }
    if (comeca("110") || comeca("111")) return F->estado == 'v' || F->estado == '2' ? "!" : "4";
    if (comeca("16")) return "!LEITURA\r\nDA MEMORIA\r\n";
    for (const char* conhecido : {"19", "200", "41", "44"})
      if (comeca(conhecido)) return "!";
    return "8";
  }
};

using BancadaUrano = BancadaECF<ImpressoraUrano, TOrvoECFUrano, ecfUrano>;

}  // namespace orvo::ecf::testing
