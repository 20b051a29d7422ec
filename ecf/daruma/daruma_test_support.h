// ecf/daruma/daruma_test_support.h — for tests only: a Daruma fiscal printer on the other side
// of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h), speaking one
// of the three command families. Frames are split on CR, and FS commands (and GS 06) on their
// XOR check byte, followed by NUL when that byte is ESC, FS or GS; a wrong check byte or a
// missing NUL is refused as the printer refuses it. The printer keeps its information
// registers (printers with a detail memory), the replies of its queries, and refuses a command
// it does not know. Faults on request: silence to register 82 or to every FS command, busy
// answers, a doubled colon before a reply, and a given error for the next commands.
#pragma once
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecf/daruma/orvo_ecf_daruma.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/scripted_serial_device.h"

namespace orvo::ecf::testing {

enum class FamiliaDaruma { MFD, FS2000, FS345 };

// The bytes given by their values.
inline std::string BytesDaruma(std::initializer_list<int> bytes) {
  std::string r;
  for (int b : bytes) r += static_cast<char>(b);
  return r;
}

// Bytes as hexadecimal pairs, for messages that show control bytes.
inline std::string HexaDaruma(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : bytes) {
    if (!r.empty()) r += ' ';
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

class ImpressoraDaruma {
 public:
  explicit ImpressoraDaruma(FamiliaDaruma familia) : F(std::make_shared<Dados>()) {
    F->familia = familia;
    if (familia == FamiliaDaruma::MFD) {
      F->registradores[82] = "010063";
      F->registradores[81] = "ECF DARUMA";
      F->registradores[83] = "010300";
      F->registradores[139] = "32";
      F->registradores[56] = "0";
      F->status = '0';
      // The older query of the state, sent before the family is known, is also understood.
      F->respostas[std::string{'\x1B', '\xEF'}] = std::string{'\x1B', '\xEF'} + "0001" + "4" + "000100";
      F->respostas[std::string{'\x1D', '\xFF'}] = "00004040";
      F->respostas[std::string{'\x1D', '\x08'}] = "";
    } else if (familia == FamiliaDaruma::FS345) {
      F->silencioAoFS = true;
      F->respostas[std::string{'\x1B', '\xC3'}] = "10043";
      F->respostas[std::string{'\x1B', '\xEF'}] = std::string{'\x1B', '\xEF'} + "0001" + "4" + "000100";
      F->respostas[std::string{'\x1D', '\xFF'}] = "00004040";
    } else {
      F->silencioAoFS = true;
      F->respostas[std::string{'\x1B', '\xC3'}] = "10004";
      // Positions 3-4 of every reply are the error code.
      F->respostas[std::string{'\x1B', '\xEB'}] = "R00" + std::string("0") + "0" + "000100";
      F->respostas[std::string{'\x1D', '\x05'}] = "000020";
    }
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    while (!F->entrada.empty()) {
      const std::string& e = F->entrada;
      const char c0 = e[0];
      if (c0 == '\x1C' || (c0 == '\x1D' && e.size() >= 2 && e[1] == '\x06')) {
        unsigned char x = 0;
        size_t fim = std::string::npos;
        for (size_t i = 0; i < e.size(); ++i) {
          x ^= static_cast<unsigned char>(e[i]);
          if (i >= 2 && x == 0) {
            fim = i;
            break;
          }
        }
        if (fim == std::string::npos) break;
        const auto chk = static_cast<unsigned char>(e[fim]);
        size_t tamanho = fim + 1;
        bool quadroErrado = false;
        if (c0 == '\x1C' && (chk == 0x1B || chk == 0x1C || chk == 0x1D)) {
          if (e.size() < tamanho + 1) break;
          quadroErrado = e[tamanho] != '\0';
          ++tamanho;
        }
        const std::string cmd = e.substr(0, fim);
        F->entrada.erase(0, tamanho);
        saida += quadroErrado ? ErroDaFamilia(cmd, 16, 24) : Responde(cmd);
      } else if (c0 == '\x1B' || c0 == '\x1D') {
        const size_t cr = e.find('\r');
        if (cr == std::string::npos) break;
        const std::string cmd = e.substr(0, cr);
        F->entrada.erase(0, cr + 1);
        saida += Responde(cmd);
      } else {
        F->entrada.erase(0, 1);
      }
    }
    return saida;
  }

  // ---- Setting the printer up ----
  void Registrador(int n, std::string valor) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->registradores[n] = std::move(valor);
  }
  // The reply (after the colon, before the CR) to a command, given without its frame.
  void Resposta(const std::string& comando, std::string texto) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->respostas[comando] = std::move(texto);
  }
  // The reply (after the colon, before the CR) to a command as it stands, an FS command's error
  // fields included.
  void RespostaBruta(const std::string& comando, std::string texto) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->brutas[comando] = std::move(texto);
  }
  // The answer to FS 'R' C9 + `consulta` (a total or counter by its three-digit query and the
  // entry's index), echoed like a register: C9 + the query + the value.
  void ConsultaC9(const std::string& consulta, std::string valor) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->consultasC9[consulta] = std::move(valor);
  }
  // The status digit of GS 06 (printers with a detail memory).
  void StatusMFD(char digito) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->status = digito;
  }
  // The next commands (status requests included) are answered with these error codes, one
  // each, in the family's form: main code, and for FS commands extended and warning codes.
  struct Falha {
    int erro = 0;
    int estendido = 0;
    int aviso = 0;
  };
  void Falhas(std::vector<Falha> falhas) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->falhas.assign(falhas.begin(), falhas.end());
  }
  // The next `vezes` commands beginning with `prefixo` are answered with this error.
  void FalhaNoComando(const std::string& prefixo, Falha falha, int vezes) {
    std::lock_guard<std::mutex> trava(F->mutex);
    for (int i = 0; i < vezes; ++i) F->falhasPorComando.emplace_back(prefixo, falha);
  }
  // The reply to every command beginning with `prefixo` that has no reply of its own.
  void RespostaPrefixo(const std::string& prefixo, std::string texto) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->prefixos[prefixo] = std::move(texto);
  }
  void SilencioAoRegistrador82(bool sim) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->silencio82 = sim;
  }
  // The next reply comes after two colons.
  void DoisPontos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->doisPontos = true;
  }

  // ---- What the printer saw ----
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  // The commands without the status requests (GS 05, GS 06, GS FF) of the printing waits.
  std::vector<std::string> ComandosSemStatus() const {
    std::vector<std::string> r;
    for (const std::string& c : Comandos())
      if (c != std::string{'\x1D', '\x05'} && c != std::string{'\x1D', '\x06'} && c != std::string{'\x1D', '\xFF'})
        r.push_back(c);
    return r;
  }
  int Quantos(const std::string& comando) const {
    std::lock_guard<std::mutex> trava(F->mutex);
    int n = 0;
    for (const std::string& c : F->comandos) n += c == comando ? 1 : 0;
    return n;
  }
  void EsquecerComandos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->comandos.clear();
  }

 private:
  struct Dados {
    std::mutex mutex;
    FamiliaDaruma familia = FamiliaDaruma::MFD;
    std::string entrada;
    std::map<int, std::string> registradores;
    std::map<std::string, std::string> respostas;
    std::map<std::string, std::string> brutas;
    std::deque<Falha> falhas;
    std::deque<std::pair<std::string, Falha>> falhasPorComando;
    std::map<std::string, std::string> prefixos;
    std::map<std::string, std::string> consultasC9;
    std::vector<std::string> comandos;
    char status = '0';
    bool silencioAoFS = false;
    bool silencio82 = false;
    bool doisPontos = false;
  };
  std::shared_ptr<Dados> F;

  static std::string Dois(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  static std::string Tres(int n) { return std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n); }

  std::string Quadro(std::string texto) {
    std::string r = ":" + texto + "\r";
    if (F->doisPontos) r.insert(0, ":");
    F->doisPontos = false;
    return r;
  }

  std::string ErroDaFamilia(const std::string& cmd, int erro, int estendido, int aviso = 0) {
    if (!cmd.empty() && cmd[0] == '\x1C') return Quadro(Dois(erro) + Tres(estendido) + Dois(aviso));
    if (F->familia == FamiliaDaruma::FS2000) return Quadro("?" + Dois(erro));
    return Quadro("E" + Dois(erro));
  }

  std::string Responde(const std::string& cmd) {
    const bool fs = cmd[0] == '\x1C';
    if (fs && F->silencioAoFS) return "";
    F->comandos.push_back(cmd);
    if (!F->falhas.empty()) {
      const Falha f = F->falhas.front();
      F->falhas.pop_front();
      return ErroDaFamilia(cmd, f.erro, f.estendido, f.aviso);
    }
    for (auto it = F->falhasPorComando.begin(); it != F->falhasPorComando.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        const Falha f = it->second;
        F->falhasPorComando.erase(it);
        return ErroDaFamilia(cmd, f.erro, f.estendido, f.aviso);
      }
    if (fs && cmd.size() == 6 && cmd[1] == 'R' && cmd[2] == '\xC8') {
      const int n = std::stoi(cmd.substr(3));
      if (n == 82 && F->silencio82) return "";
      const auto r = F->registradores.find(n);
      // An unknown register: the command is refused as not supported.
      if (r == F->registradores.end()) return ErroDaFamilia(cmd, 16, 14);
      return Quadro(std::string{'\xC8'} + cmd.substr(3) + r->second);
    }
    if (fs && cmd.size() > 6 && cmd[1] == 'R' && cmd[2] == '\xC9') {
      const auto c = F->consultasC9.find(cmd.substr(3));
      if (c != F->consultasC9.end()) return Quadro(std::string{'\xC9'} + cmd.substr(3, 3) + c->second);
    }
    if (cmd == std::string{'\x1D', '\x06'}) return Quadro(std::string("000") + F->status + "00");
    if (const auto b = F->brutas.find(cmd); b != F->brutas.end()) return Quadro(b->second);
    const auto r = F->respostas.find(cmd);
    if (r != F->respostas.end()) return Quadro(fs ? "00000" "00" + r->second : r->second);
    std::string achado;
    bool temPrefixo = false;
    for (const auto& [prefixo, texto] : F->prefixos)
      if (cmd.rfind(prefixo, 0) == 0) {
        achado = texto;
        temPrefixo = true;
      }
    if (temPrefixo) return Quadro(fs ? "00000" "00" + achado : achado);
    return ErroDaFamilia(cmd, 16, 14);
  }
};

struct BancadaDaruma {
  orvo::testing::ScriptedSerialDevice outro_lado;
  ImpressoraDaruma impressora;
  TOrvoECF ecf;
  std::vector<int32_t> pausas;

  explicit BancadaDaruma(FamiliaDaruma familia) : impressora(familia) {
    RegistrarModelosECF();
    outro_lado.Responder(impressora).Start();
    ecf.SetModelo(ecfDaruma);
    ecf.SetPorta(outro_lado.SlavePath());
    ecf.SetTimeOut(2);
    ecf.SetIntervaloAposComando(0);
    ecf.ECF().Dormir = [this](int32_t ms) { pausas.push_back(ms); };
  }
  ~BancadaDaruma() {
    ecf.Desativar();
    outro_lado.Finish();
  }
  BancadaDaruma(const BancadaDaruma&) = delete;
  BancadaDaruma& operator=(const BancadaDaruma&) = delete;
  TOrvoECFDaruma& D() { return dynamic_cast<TOrvoECFDaruma&>(ecf.ECF()); }
  // Activates the driver and forgets the commands and pauses of the activation.
  void Ativar() {
    if (outro_lado.SlavePath().empty()) throw std::runtime_error(outro_lado.Error());
    ecf.Ativar();
    impressora.EsquecerComandos();
    pausas.clear();
  }
};

}  // namespace orvo::ecf::testing
