// ecf/escdot/escdot_test_support.h — for tests only: a printer speaking the ESC "." link on the
// pty kit's responder, written from the link's description apart from the drivers' code. It
// cuts the frames ESC "." … "}" out of what it receives (a command split over reads included),
// keeps every command text, and answers each through the dialect the test gives it; replies are
// built by the test with fields at their positions (Posicionar).
#pragma once
#include <sys/ioctl.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf::testing {

// Writes `valor` into `texto` from the 1-based position `pos`, growing the text with blanks.
inline void Posicionar(std::string& texto, size_t pos, const std::string& valor) {
  if (texto.size() < pos - 1 + valor.size()) texto.resize(pos - 1 + valor.size(), ' ');
  texto.replace(pos - 1, valor.size(), valor);
}

class ImpressoraEscPonto {
 public:
  // The dialect: the reply bytes to one command text (nothing: a silent printer).
  std::function<std::string(const std::string& comando)> Dialeto;
  // Frames that came without the ESC "." start or the "}" end: a printer refuses them.
  int quadrosRuins = 0;

  std::string Receber(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(mutex_);
    buffer_ += recebido;
    std::string saida;
    for (;;) {
      const size_t inicio = buffer_.find("\x1B.");
      if (inicio == std::string::npos) {
        if (!buffer_.empty() && buffer_.back() != '\x1B') ++quadrosRuins, buffer_.clear();
        break;
      }
      if (inicio > 0) ++quadrosRuins;
      const size_t fim = buffer_.find('}', inicio + 2);
      if (fim == std::string::npos) {
        buffer_.erase(0, inicio);
        break;
      }
      const std::string comando = buffer_.substr(inicio + 2, fim - inicio - 2);
      buffer_.erase(0, fim + 1);
      comandos_.push_back(comando);
      if (Dialeto) saida += Dialeto(comando);
    }
    return saida;
  }
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return comandos_;
  }
  void Esquecer() {
    std::lock_guard<std::mutex> trava(mutex_);
    comandos_.clear();
  }
  // The responder for ScriptedSerialDevice::Responder.
  std::function<std::string(const std::string&)> Responder() {
    return [this](const std::string& r) { return Receber(r); };
  }

 private:
  mutable std::mutex mutex_;
  std::string buffer_;
  std::vector<std::string> comandos_;
};

// A component on the model `ModeloECF` whose COM1 is the stand-in printer (its dialect the
// `Modelo`'s Responder, called under the fixture's lock), with the DTR and RTS writes of the port
// kept in `linhas`.
template <class Modelo, class Driver>
struct EscPontoNoPty {
  EscPontoNoPty(TOrvoECFModelo ModeloECF, int timeOut) {
    RegistrarModelosECF();
    impressora.Dialeto = [this](const std::string& c) {
      std::lock_guard<std::mutex> trava(mutex);
      return modelo.Responder(c);
    };
    lado.Responder(impressora.Responder()).Start();
    ecf.SetModelo(ModeloECF);
    ecf.Device().MapaPortas["COM1"] = lado.SlavePath();
    ecf.SetPorta("COM1");
    ecf.SetTimeOut(timeOut);
    ecf.SetIntervaloAposComando(0);
    ecf.SetArqLOG((pasta.path() / "ecf.log").string());
    ecf.Device().Serial().ModemLineWriteHook = [this](int linha, bool ligada) {
      std::lock_guard<std::mutex> trava(mutex);
      linhas.push_back(std::string(linha == TIOCM_DTR ? "DTR" : "RTS") + (ligada ? "+" : "-"));
    };
  }
  Driver& D() { return dynamic_cast<Driver&>(ecf.ECF()); }
  template <class F>
  void NoModelo(F f) {
    std::lock_guard<std::mutex> trava(mutex);
    f(modelo);
  }
  std::vector<std::string> Linhas() {
    std::lock_guard<std::mutex> trava(mutex);
    return linhas;
  }
  void EsquecerLinhas() {
    std::lock_guard<std::mutex> trava(mutex);
    linhas.clear();
  }
  // The commands since the last Esquecer, without the end-of-print questions ("23").
  std::vector<std::string> Comandos() {
    auto c = impressora.Comandos();
    c.erase(std::remove(c.begin(), c.end(), "23"), c.end());
    return c;
  }

  std::mutex mutex;
  Modelo modelo;
  std::vector<std::string> linhas;
  ImpressoraEscPonto impressora;
  orvo::testing::ScriptedSerialDevice lado;
  orvo::testing::TempDir pasta;
  TOrvoECF ecf;
};

}  // namespace orvo::ecf::testing
