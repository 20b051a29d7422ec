// ecf/bematech/bematech_test_support.h — for tests only: a Bematech fiscal printer on the other
// side of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It reads
// framed commands (STX, length, command, check sum), refuses a frame whose length or sum is
// wrong with NAK, acknowledges the others and answers with the data of the command and the
// status bytes of its protocol generation: ST1 ST2 on the older one (commands prefixed by ESC),
// ST1 ST2 ST3 on the newer one (FS). It keeps the information registers, a little document
// state (coupon, report, non-fiscal receipt) and refuses what a printer refuses: an unknown
// command, a sale without an open coupon, a second coupon. Faults on request: NAKs, silence to
// the newer protocol, status bytes for a command, variable replies ending at ETX.
#pragma once
#include <map>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/bematech/orvo_ecf_bematech.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/scripted_serial_device.h"

namespace orvo::ecf::testing {

// Digits as packed decimal (two per byte); an odd count gets a zero in front.
inline std::string EmBcd(std::string digitos) {
  if (digitos.size() % 2) digitos.insert(digitos.begin(), '0');
  std::string r;
  for (size_t i = 0; i < digitos.size(); i += 2)
    r += static_cast<char>(((digitos[i] - '0') << 4) | (digitos[i + 1] - '0'));
  return r;
}

// The frame of one command as the printer expects it (the command with its ESC or FS).
inline std::string QuadroBematech(const std::string& comandoComPrefixo) {
  const size_t n = comandoComPrefixo.size() + 2;
  unsigned soma = 0;
  for (unsigned char c : comandoComPrefixo) soma += c;
  std::string q = "\x02";
  q += static_cast<char>(n & 0xFF);
  q += static_cast<char>(n >> 8);
  q += comandoComPrefixo;
  q += static_cast<char>(soma & 0xFF);
  q += static_cast<char>((soma >> 8) & 0xFF);
  return q;
}

class ImpressoraBematech {
 public:
  // `protocoloNovo`: a printer with a detail memory, which takes FS commands and answers with
  // ST3; an older one takes only ESC commands.
  explicit ImpressoraBematech(bool protocoloNovo = true) : F(std::make_shared<Dados>()) {
    F->novo = protocoloNovo;
    if (protocoloNovo) {
      Registrador(40, Preenchido("BE091010100011234567", 20));
      RegistradorBcd(41, "010100");
      Registrador(60, Preenchido("BEMATECH       MP-4000 TH FI ECF-IF", 42));
    } else {
      Registrador(0, Preenchido("4708001234", 15));
      RegistradorBcd(1, "0310");
    }
    RegistradorBcd(11, "0001");
    RegistradorBcd(14, "0001");
    RegistradorBcd(15, "0001");
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    while (!F->entrada.empty()) {
      if (F->entrada[0] != '\x02') {
        F->entrada.erase(0, 1);
        continue;
      }
      if (F->entrada.size() < 3) break;
      const size_t n = static_cast<unsigned char>(F->entrada[1]) | (static_cast<unsigned char>(F->entrada[2]) << 8);
      if (F->entrada.size() < 3 + n) break;
      const std::string corpo = F->entrada.substr(3, n);
      F->entrada.erase(0, 3 + n);
      saida += Quadro(corpo);
    }
    return saida;
  }

  // ---- Setting the printer up ----
  void Registrador(int n, std::string bytes) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->registradores[n] = std::move(bytes);
  }
  void RegistradorBcd(int n, const std::string& digitos) { Registrador(n, EmBcd(digitos)); }
  // The data of a command's reply (the command without its prefix, exactly).
  void Resposta(const std::string& comando, std::string dados) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->respostas[comando] = std::move(dados);
  }
  // The text of a variable reply to the commands starting with `prefixo`, ended by ETX.
  void RespostaVariavel(const std::string& prefixo, std::string texto) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->variaveis[prefixo] = std::move(texto);
  }
  // The status bytes the printer answers to the commands starting with `prefixo` (the command
  // is not carried out).
  void Status(const std::string& prefixo, int st1, int st2, int st3 = 0) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->status[prefixo] = {st1, st2, st3};
  }
  // The next `n` frames are answered with NAK.
  void NAKs(int n) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->naks = n;
  }
  // The byte the printer acknowledges a command with (ACK, 0x06, by default).
  void ByteDeACK(char byte) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->ack = byte;
  }
  // An older printer stays silent to FS commands (instead of refusing them with NAK).
  void SilencioAoFS(bool silencio) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->silencioAoFS = silencio;
  }
  // Low paper on every reply from now on.
  void PoucoPapel(bool sim) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->poucoPapel = sim;
  }

  // ---- What the printer saw ----
  // The commands it carried out, without their prefix, status requests left out.
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    std::vector<std::string> r;
    for (const std::string& c : F->comandos)
      if (c.substr(1) != "\x13") r.push_back(c.substr(1));
    return r;
  }
  // Every command received, with its prefix, status requests included.
  std::vector<std::string> Recebidos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  void EsquecerComandos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->comandos.clear();
  }

 private:
  struct Status3 {
    int st1, st2, st3;
  };
  struct Dados {
    std::mutex mutex;
    bool novo = true;
    bool silencioAoFS = false;
    bool poucoPapel = false;
    int naks = 0;
    char ack = '\x06';
    std::string entrada;
    std::map<int, std::string> registradores;
    std::map<std::string, std::string> respostas;
    std::map<std::string, std::string> variaveis;
    std::map<std::string, Status3> status;
    std::vector<std::string> comandos;
    bool cupom = false, relatorio = false, naoFiscal = false;
  };
  std::shared_ptr<Dados> F;

  static std::string Preenchido(std::string texto, size_t tamanho) {
    texto.resize(tamanho, ' ');
    return texto;
  }

  // Reply data lengths of the information registers of the protocol (2 for the others).
  static size_t TamanhoRegistrador(int n) {
    static const std::map<int, size_t> kTamanhos = {
        {0, 15},  {1, 2},    {2, 33},    {3, 9},    {4, 7},   {5, 7},   {6, 3},   {7, 3},   {13, 186}, {16, 2},
        {17, 1},  {20, 1},   {21, 1},    {22, 7},   {23, 6},  {24, 18}, {25, 171}, {26, 6}, {27, 3},   {28, 1},
        {29, 2},  {30, 7},   {31, 3},    {32, 1925}, {33, 1550}, {34, 600}, {40, 20}, {41, 3}, {42, 20}, {43, 20},
        {44, 20}, {47, 60},  {48, 570},  {49, 620}, {50, 780}, {51, 570}, {54, 3},  {55, 3},  {56, 3},   {58, 20},
        {60, 42}, {61, 6},   {62, 10},   {63, 10},  {64, 6},  {65, 1},  {66, 7},  {67, 3},  {68, 9},   {70, 2},
        {72, 6},  {73, 18},  {74, 1},    {75, 1},   {76, 1},  {77, 7},  {78, 7},  {79, 7},  {80, 7},   {81, 7},
        {82, 7},  {253, 3},  {254, 1}};
    const auto i = kTamanhos.find(n);
    return i == kTamanhos.end() ? 2 : i->second;
  }

  // Reply data lengths of the other commands that answer data.
  static size_t TamanhoResposta(const std::string& c) {
    if (c == "\x1E") return 3;
    if (c == "\x1A") return 33;
    if (c[0] == 'G') return 2;
    if (c == "\x1D") return 7;
    if (c == "\x17") return 1;
    if (c == ">0") return 1;
    if (c == "W") return 436;
    if (c == "\x1B") return 219;
    if (c == ">7") return 308;
    if (c == "X") return 621;
    return 0;
  }

  static bool Variavel(const std::string& c) {
    return c == "E" || c.rfind(">EC", 0) == 0 || c.rfind(">ED", 0) == 0 ||
           (c[0] == '\x08' && (c.back() == 'r' || c.back() == 'R'));
  }

  std::string Estado(int st1, int st2, int st3) const {
    if (F->poucoPapel) st1 |= 0x40;
    std::string s;
    s += static_cast<char>(st1);
    s += static_cast<char>(st2);
    if (F->novo) {
      s += static_cast<char>(st3 & 0xFF);
      s += static_cast<char>(st3 >> 8);
    }
    return s;
  }

  // A refusal in the printer's own terms: ST1/ST2 bits on the older protocol, ST1 bit and the
  // ST3 number on the newer one.
  std::string Recusa(size_t dados, int st1, int st2, int st3) const {
    return std::string(dados, '\0') + Estado(st1, st2, st3);
  }

  std::string Quadro(const std::string& corpo) {
    if (F->naks > 0) {
      --F->naks;
      return "\x15";
    }
    if (corpo.size() < 3) return "\x15";
    const std::string c = corpo.substr(0, corpo.size() - 2);
    unsigned soma = 0;
    for (unsigned char b : c) soma += b;
    const unsigned somaRecebida =
        static_cast<unsigned char>(corpo[corpo.size() - 2]) | (static_cast<unsigned char>(corpo.back()) << 8);
    if ((soma & 0xFFFF) != somaRecebida) return "\x15";
    if (c[0] == '\x1C' && !F->novo) return F->silencioAoFS ? "" : "\x15";
    if (c[0] != '\x1B' && c[0] != '\x1C') return "\x15";
    if (c[0] == '\x1B' && F->novo && c.size() > 1 && c != "\x1B") {
      // The newer printers still take the older prefix; nothing to refuse here.
    }
    F->comandos.push_back(c);
    const std::string cmd = c.size() > 1 ? c.substr(1) : c;
    return std::string(1, F->ack) + Executar(cmd);
  }

  std::string Executar(const std::string& cmd) {
    for (const auto& [prefixo, st] : F->status)
      if (cmd.rfind(prefixo, 0) == 0)
        return Variavel(cmd) ? Estado(st.st1, st.st2, st.st3) : Recusa(Tamanho(cmd), st.st1, st.st2, st.st3);
    if (cmd == "\x13") return Estado(0, 0, 0);
    if (Variavel(cmd)) {
      for (const auto& [prefixo, texto] : F->variaveis)
        if (cmd.rfind(prefixo, 0) == 0) return Estado(0, 0, 0) + texto + "\x03";
      return Estado(0, 0, 0) + "\x03";
    }
    if (cmd[0] == '#') {
      const int n = static_cast<unsigned char>(cmd[1]);
      const size_t tamanho = TamanhoRegistrador(n);
      if (!F->novo && n >= 35 && n != 253 && n != 254) return Recusa(tamanho, 0x04, 0, 0);
      std::string valor;
      const auto r = F->registradores.find(n);
      if (n == 17 && r == F->registradores.end()) {
        valor = std::string(1, static_cast<char>((F->cupom ? 0x01 : 0)));
      } else if (n == 23 && r == F->registradores.end()) {
        valor = EmBcd(rtl::FormatDateTime("ddmmyyhhnnss", rtl::Now()));
      } else if (r != F->registradores.end()) {
        valor = r->second;
      }
      valor.resize(tamanho, '\0');
      return valor + Estado(0, 0, 0);
    }
    const auto resposta = F->respostas.find(cmd);
    const size_t tamanho = Tamanho(cmd);
    if (resposta != F->respostas.end()) {
      std::string valor = resposta->second;
      valor.resize(tamanho, '\0');
      return valor + Estado(0, 0, 0);
    }
    // The document state.
    const unsigned char op = static_cast<unsigned char>(cmd[0]);
    if (op == 0x00 || op == '%') {
      if (F->cupom) return Recusa(0, 0x02, 0x01, 7);
      F->cupom = true;
    } else if (op == 0x09 || op == 0x38 || op == '?' || op == 0x0A || cmd.rfind(">I", 0) == 0) {
      if (!F->cupom) return Recusa(0, 0, 0x01, 8);
    } else if (op == '"' || op == 0x0E) {
      if (op == '"' && !F->cupom && !F->naoFiscal) return Recusa(0, 0, 0x01, 8);
      F->cupom = false;
      F->naoFiscal = false;
    } else if (op == 0x14 && cmd.size() == 1) {
      F->relatorio = true;
    } else if (op == 'S' || op == 'B') {
      F->relatorio = true;
    } else if (op == 0x15) {
      F->relatorio = false;
    } else if (op == 'M') {
      F->naoFiscal = true;
    } else if (op == 'Q') {
      F->naoFiscal = false;
    } else if (KnownCommand(cmd)) {
      // Carried out without a state change.
    } else {
      return Recusa(tamanho, 0x04, 0, 1);
    }
    return std::string(tamanho, '\0') + Estado(0, 0, 0);
  }

  static size_t Tamanho(const std::string& cmd) {
    if (cmd[0] == '#') return TamanhoRegistrador(static_cast<unsigned char>(cmd[1]));
    return TamanhoResposta(cmd);
  }

  static bool KnownCommand(const std::string& cmd) {
    static const std::string kSimples = std::string("\x05\x06\x07\x08\x0E\x12\x14\x16\x17\x19\x1A\x1B\x1D\x1E\x1F ", 16) +
                                        "'(9>BCEFGHMNOQRSW]X|rf";
    return kSimples.find(cmd[0]) != std::string::npos;
  }
};

// A Bematech printer on a pseudo-terminal and the component on the other side, the model set,
// a time-out of 1 s and no pause after each command.
struct BancadaBematech {
  orvo::testing::ScriptedSerialDevice outro_lado;
  ImpressoraBematech impressora;
  TOrvoECF ecf;

  explicit BancadaBematech(bool protocoloNovo = true) : impressora(protocoloNovo) {
    RegistrarModelosECF();
    outro_lado.Responder(impressora).Start();
    ecf.SetModelo(ecfBematech);
    ecf.SetPorta(outro_lado.SlavePath());
    ecf.SetTimeOut(1);
    ecf.SetIntervaloAposComando(0);
  }
  ~BancadaBematech() {
    ecf.Desativar();
    outro_lado.Finish();
  }
  BancadaBematech(const BancadaBematech&) = delete;
  BancadaBematech& operator=(const BancadaBematech&) = delete;
  TOrvoECFBematech& D() { return dynamic_cast<TOrvoECFBematech&>(ecf.ECF()); }
  // Activates the driver and forgets the commands of the activation.
  void Ativar() {
    if (outro_lado.SlavePath().empty()) throw std::runtime_error(outro_lado.Error());
    ecf.Ativar();
    impressora.EsquecerComandos();
  }
};

}  // namespace orvo::ecf::testing
