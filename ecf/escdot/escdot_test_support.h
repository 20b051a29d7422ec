// ecf/escdot/escdot_test_support.h — for tests only: a printer speaking the ESC "." link on the
// pty kit's responder, written from the link's description apart from the drivers' code. It
// cuts the frames ESC "." … "}" out of what it receives (a command split over reads included),
// keeps every command text, and answers each through the dialect the test gives it; replies are
// built by the test with fields at their positions (Posicionar).
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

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

}  // namespace orvo::ecf::testing
