// ecf/sweda/sweda_test_support.h — for tests only: a Sweda printer on the pty kit (the ESC "."
// stand-in with the Sweda dialect: model letter and version, registers, the open document, the
// rates) and a component on the Sweda model whose port is that printer, with the DTR/RTS writes
// of the port and a test clock moved by the driver's own pauses.
#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/escdot/escdot_test_support.h"
#include "ecf/orvo_ecf.h"
#include "ecf/sweda/orvo_ecf_sweda.h"

namespace orvo::ecf::testing {

inline std::string ZerosSweda(int64_t v, size_t n) {
  std::string t = std::to_string(v);
  return std::string(t.size() < n ? n - t.size() : 0, '0') + t;
}

// A Sweda printer: its model letter and firmware version, its registers, the open document and
// the rates it keeps; `fila` holds replies scripted for the next uses of a command.
struct SwedaModelo {
  char letra = 'E';
  std::string versao = "1.2";
  std::map<std::string, std::deque<std::string>> fila;
  std::vector<std::string> aliquotas = {"T011800", "S020500"};
  char status = 'C';
  std::string documento = "VENDAS";
  int64_t subtotal = 0, falta = 0;
  bool cheque = false;
  // The CMC-7 line of the cheque in the reader; none refuses the reading, as the printer does.
  std::string cmc7;
  int coo = 120, seq = 0;
  std::function<void(const std::string&)> aoReceber;

  bool GeracaoA() const { return letra < 'F' && versao < "1.0"; }
  std::string Ok() { return ".+" + ZerosSweda(++seq, 4) + "}\r\n"; }

  std::string Responder(const std::string& c) {
    if (aoReceber) aoReceber(c);
    auto f = fila.find(c);
    if (f != fila.end() && !f->second.empty()) {
      std::string r = f->second.front();
      f->second.pop_front();
      return r;
    }
    std::string r;
    if (c == "271") {
      r = ".+C0001";
      Posicionar(r, 8, "151226");
      Posicionar(r, 14, ZerosSweda(coo, 4));
      Posicionar(r, 41, "0012");
      Posicionar(r, 125, std::string(1, letra));
      return r + "}\r\n";
    }
    if (c == "27G") {
      r = ".+C000G";
      Posicionar(r, 8, "0100");
      Posicionar(r, 16, "0003");
      Posicionar(r, 28, versao);
      return r + "}";
    }
    if (c == "27H") {
      r = ".+C000H";
      Posicionar(r, 28, versao + "        ");
      Posicionar(r, 73, ZerosSweda(coo, 6));
      return r + "}";
    }
    if (c == "27F") return ".+C001F}";
    if (c == "23") return std::string(".+P0") + (cheque ? "0" : "1") + "0}";
    if (c == "492") return cmc7.empty() ? ".-0001DOCUMENTO AUSENTE}" : ".{" + cmc7 + "}";
    if (c == "28") {
      r = ".+0007";
      const size_t s = GeracaoA() ? 7 : 10;
      Posicionar(r, s, std::string(1, status) + documento);
      Posicionar(r, 26, ZerosSweda(subtotal, 12));
      Posicionar(r, 50, "!151226103000N");
      Posicionar(r, 102, ZerosSweda(falta, 12));
      Posicionar(r, 114, ZerosSweda(0, 12) + "  ");
      return r + "}";
    }
    if (c == "293" || c == "294" || c == "295") {
      std::string tabela;
      for (const auto& a : aliquotas) tabela += a;
      tabela.resize(105, ' ');
      r = ".+T0003";
      if (c == "293") Posicionar(r, 49, tabela.substr(0, 28));
      if (c == "294") Posicionar(r, 8, tabela.substr(28, 49));
      if (c == "295") Posicionar(r, 8, tabela.substr(77, 28));
      return r + "}";
    }
    // The other registers of the day (counters and totals at zero) and of the tables (blank).
    if (c.size() == 3 && c.rfind("27", 0) == 0) {
      r = ".+C000" + c.substr(2);
      r.resize(127, '0');
      return r + "}";
    }
    if (c.size() == 3 && c.rfind("29", 0) == 0) return ".+T000" + c.substr(2) + std::string(120, ' ') + "}";
    if (c == "22" || c == "43") return ".+G001}";
    if (c.rfind("17", 0) == 0) {
      status = 'V';
      documento = "VENDAS  ";
      subtotal = falta = 0;
      return Ok();
    }
    if (c.rfind("01", 0) == 0 && c.size() > 43) {
      subtotal += std::stoll(c.substr(31, 12));
      return Ok();
    }
    if (c == "10") {
      status = 'P';
      falta = subtotal;
      return Ok();
    }
    if (c.rfind("10", 0) == 0 && c.size() >= 16) {
      falta -= std::stoll(c.substr(4, 12));
      return Ok();
    }
    if (c.rfind("12", 0) == 0 || c == "05") {
      status = 'C';
      subtotal = falta = 0;
      ++coo;
      return Ok();
    }
    return Ok();
  }
};

// A component on the Sweda model whose COM1 is the stand-in's pseudo-terminal; the DTR and RTS
// writes of the port are kept in `linhas`.
struct SwedaNoPty : EscPontoNoPty<SwedaModelo, TOrvoECFSweda> {
  explicit SwedaNoPty(char letra = 'E', const std::string& versao = "1.2", int timeOut = 1)
      : EscPontoNoPty(ecfSweda, timeOut) {
    NoModelo([&](SwedaModelo& m) {
      m.letra = letra;
      m.versao = versao;
    });
    // The driver's pauses move the test's clock instead of waiting.
    Driver().Relogio = [this] {
      std::lock_guard<std::mutex> trava(mutex);
      return agora;
    };
    Driver().Dormir = [this](int32_t ms) {
      std::lock_guard<std::mutex> trava(mutex);
      agora += ms * escala / 86400000.0;
    };
  }
  TOrvoECFSweda& Driver() { return D(); }

  TDateTime agora = 46000;
  // Test-clock milliseconds per millisecond the driver pauses: a long print wait passes in a few
  // turns of the read loop.
  int escala = 50;
};

}  // namespace orvo::ecf::testing
