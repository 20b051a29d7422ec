// ecf/escecf/escecf_test_support.h — for tests only: a fiscal printer speaking ESC/ECF, played
// from the protocol's description apart from the driver's code. The model keeps the brand (its
// register 15), the registers the tests read and the answer categories; the serial stand-in on
// the pty kit's responder answers SYN with its sequence byte, takes SOH frames (checking their
// sum and sequence), acknowledges them with ACK and gives the reply's blocks on ENQ, with the
// faults a line shows: silence to SYN, DC1 before or after the ACK, a reply split over ENQ, a
// block of the wrong sequence, a bad sum, a protocol error on every try.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::ecf::testing {

struct ComandoEscECFRecebido {
  uint8_t seq = 0, cmd = 0, ext = 0;
  std::vector<std::string> params;
  std::string quadro;
};

struct RespostaEscECFModelo {
  uint8_t cat = 0;
  uint8_t ecf = 0, fisco = 0, spr = 0, fabricante = 0;
  std::vector<std::string> campos;
};

class ImpressoraEscECFModelo {
 public:
  // Register 15 of a printer: brand, model, printer number, price and quantity decimals,
  // firmware version (fields 1, 2, 5, 12, 13, 14).
  static std::vector<std::string> Registro15(const std::string& marca, const std::string& numero = "1",
                                             const std::string& versao = "01.00.01") {
    std::vector<std::string> r(20);
    r[0] = marca;
    r[1] = "MODELO " + marca;
    r[3] = "SERIE123";
    r[4] = numero;
    r[11] = "2";
    r[12] = "3";
    r[13] = versao;
    r[19] = "01.00.00";
    return r;
  }

  std::map<std::string, std::vector<std::string>> registradores = {
      {"15|0", Registro15("EPSON")}, {"4|2", {"2", "0"}}, {"1|1", {"1", "000100"}}, {"16|5", {"0"}},
      {"16|4", {"0"}},               {"8", {"15122026", "0", "000001"}}};
  // The fourth RET byte of every reply (Daruma: bit 4 blocked, bit 5 Z pending).
  uint8_t fabricante = 0;
  // Answers of commands other than the register read, by command code.
  std::map<int, RespostaEscECFModelo> respostas;
  std::vector<ComandoEscECFRecebido> recebidos;

  RespostaEscECFModelo Executar(const ComandoEscECFRecebido& c) {
    recebidos.push_back(c);
    RespostaEscECFModelo r;
    if (c.cmd == 26) {
      // The register text is a number, "|" and an index: two pieces of DATA.
      const std::string registro = Registro(c);
      auto reg = registradores.find(registro);
      if (reg == registradores.end() && c.params.size() == 2 && c.params[1] == "0") reg = registradores.find(c.params[0]);
      if (c.params.size() != 2) {
        r.cat = 2;
        r.ecf = c.params.size() < 2 ? 2 : 3;
      } else if (reg == registradores.end()) {
        r.cat = 2;
        r.ecf = 1;
      } else {
        r.campos = reg->second;
      }
    } else {
      const auto p = respostas.find(c.cmd);
      if (p != respostas.end()) {
        r = p->second;
      } else {
        r.cat = 1;
        r.ecf = 1;
      }
    }
    r.fabricante = static_cast<uint8_t>(r.fabricante | fabricante);
    return r;
  }
  // How many register reads of `registro` came ("9|0" for "9"; "15|0"...).
  int Leituras(const std::string& registro) const {
    int n = 0;
    for (const auto& c : recebidos)
      if (c.cmd == 26 && (Registro(c) == registro || Registro(c) == registro + "|0")) ++n;
    return n;
  }
  static std::string Registro(const ComandoEscECFRecebido& c) {
    if (c.params.size() != 2) return {};
    return c.params[0] + "|" + c.params[1];
  }
};

class ImpressoraEscECF {
 public:
  struct Falhas {
    int silencioSYN = 0;       // SYNs left unanswered (-1: all)
    int dc1AntesACK = 0;       // frames answered DC1 instead of ACK, not taken (-1: all)
    int ocupado = 0;           // busy answers to ENQ before the reply (-1: always busy)
    int camposPorBloco = 0;    // the reply split in blocks of this many fields (0: one block)
    bool sequenciaErrada = false;  // the first block sent once with another sequence byte
    bool somaErrada = false;       // the next block sent once with a bad sum
    bool protocoloSempre = false;  // every frame answered CAT 15 reason 1
  };

  template <class Funcao>
  auto ComModelo(Funcao f) {
    std::lock_guard<std::mutex> trava(F->mutex);
    return f(F->modelo);
  }
  void Falhar(const Falhas& f) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->falhas = f;
  }
  std::vector<ComandoEscECFRecebido> Recebidos() {
    return ComModelo([](ImpressoraEscECFModelo& m) { return m.recebidos; });
  }
  // Frames seen on the line (taken or not), ENQs and SYNs.
  std::vector<std::string> Quadros() {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->quadros;
  }
  int ENQs() {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->enqs;
  }
  int SYNs() {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->syns;
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    Estado& e = *F;
    e.entrada += recebido;
    std::string saida;
    for (;;) {
      if (e.entrada.empty()) break;
      const char b = e.entrada[0];
      if (b == '\x16') {
        e.entrada.erase(0, 1);
        ++e.syns;
        if (e.falhas.silencioSYN != 0) {
          if (e.falhas.silencioSYN > 0) --e.falhas.silencioSYN;
          continue;
        }
        e.sincronizado = true;
        saida += '\x16';
        saida += static_cast<char>(e.seq);
      } else if (b == '\x05') {
        if (e.entrada.size() < 2) break;
        const auto bloco = static_cast<uint8_t>(e.entrada[1]);
        e.entrada.erase(0, 2);
        ++e.enqs;
        saida += Status(bloco);
      } else if (b == '\x01') {
        if (e.entrada.size() < 6) break;
        const size_t len = static_cast<uint8_t>(e.entrada[4]) | (static_cast<uint8_t>(e.entrada[5]) << 8);
        if (e.entrada.size() < len + 7) break;
        const std::string quadro = e.entrada.substr(0, len + 7);
        e.entrada.erase(0, len + 7);
        saida += Quadro(quadro);
      } else {
        e.entrada.erase(0, 1);
      }
    }
    return saida;
  }

  static uint8_t Soma(const std::string& bytes, size_t de, size_t ate) {
    unsigned s = 0;
    for (size_t i = de; i < ate; ++i) s += static_cast<uint8_t>(bytes[i]);
    return static_cast<uint8_t>(s & 0xFF);
  }
  // A data block: SOH, SEQ, CMD, EXT, CAT, RET (4), TBR (LSB first), BRS, CHK.
  static std::string Bloco(uint8_t seq, uint8_t cmd, uint8_t ext, uint8_t cat, const std::string& ret,
                           const std::string& brs) {
    std::string q = "\x01";
    q += static_cast<char>(seq);
    q += static_cast<char>(cmd);
    q += static_cast<char>(ext);
    q += static_cast<char>(cat);
    q += ret;
    q += static_cast<char>(brs.size() & 0xFF);
    q += static_cast<char>((brs.size() >> 8) & 0xFF);
    q += brs;
    q += static_cast<char>(Soma(q, 1, q.size()));
    return q;
  }
  static std::string Curta(char primeiro, uint8_t cat, uint8_t ecf) {
    return std::string{primeiro, static_cast<char>(cat), static_cast<char>(ecf), '\0', '\0', '\0'};
  }

 private:
  struct Estado {
    std::mutex mutex;
    ImpressoraEscECFModelo modelo;
    Falhas falhas;
    std::string entrada, ultimoQuadro;
    std::vector<std::string> blocos, quadros;
    uint8_t seq = 40;  // the last sequence taken
    bool sincronizado = false;
    int enqs = 0, syns = 0;
  };

  std::string Status(uint8_t bloco) {
    Estado& e = *F;
    if (e.blocos.empty()) return Curta('\x15', 15, 1);
    if (e.falhas.ocupado != 0) {
      if (e.falhas.ocupado > 0) --e.falhas.ocupado;
      return Curta('\x11', 0, 0);
    }
    if (bloco >= e.blocos.size()) return Curta('\x15', 2, 1);
    std::string b = e.blocos[bloco];
    if (e.falhas.sequenciaErrada) {
      e.falhas.sequenciaErrada = false;
      b[1] = static_cast<char>(static_cast<uint8_t>(b[1]) + 7);
      b.back() = static_cast<char>(Soma(b, 1, b.size() - 1));
    } else if (e.falhas.somaErrada) {
      e.falhas.somaErrada = false;
      b.back() = static_cast<char>(static_cast<uint8_t>(b.back()) + 1);
    }
    return b;
  }

  std::string Quadro(const std::string& quadro) {
    Estado& e = *F;
    e.quadros.push_back(quadro);
    if (Soma(quadro, 1, quadro.size() - 1) != static_cast<uint8_t>(quadro.back())) return Curta('\x15', 15, 2);
    if (e.falhas.dc1AntesACK != 0) {
      if (e.falhas.dc1AntesACK > 0) --e.falhas.dc1AntesACK;
      return Curta('\x11', 0, 0);
    }
    const auto seq = static_cast<uint8_t>(quadro[1]);
    const auto cmd = static_cast<uint8_t>(quadro[2]);
    const auto ext = static_cast<uint8_t>(quadro[3]);
    // A frame resent whole is answered again, not executed again.
    if (quadro == e.ultimoQuadro && !e.blocos.empty()) return "\x06";
    std::string ret4(4, '\0');
    if (e.falhas.protocoloSempre || !e.sincronizado || seq != static_cast<uint8_t>(e.seq + 1) ||
        (cmd == 255 && ext == 0) || (cmd != 255 && ext != 0)) {
      // Out of step (or an extension where none belongs): refused as a protocol error.
      ret4[0] = '\x01';
      e.blocos = {Bloco(seq, cmd, ext, 15, ret4, "")};
      e.ultimoQuadro.clear();
      return "\x06";
    }
    ComandoEscECFRecebido c;
    c.seq = seq;
    c.cmd = cmd;
    c.ext = ext;
    c.quadro = quadro;
    const std::string dados = quadro.substr(6, quadro.size() - 7);
    size_t inicio = 0;
    for (;;) {
      const size_t barra = dados.find('|', inicio);
      if (barra == std::string::npos) break;
      c.params.push_back(dados.substr(inicio, barra - inicio));
      inicio = barra + 1;
    }
    const RespostaEscECFModelo r = e.modelo.Executar(c);
    e.seq = seq;
    e.ultimoQuadro = quadro;
    e.blocos.clear();
    auto ret = [&](uint8_t ecf) {
      return std::string{static_cast<char>(ecf), static_cast<char>(r.fisco), static_cast<char>(r.spr),
                         static_cast<char>(r.fabricante)};
    };
    if (r.cat != 0) {
      e.blocos.push_back(Bloco(seq, cmd, ext, r.cat, ret(r.ecf), ""));
      return "\x06";
    }
    const size_t porBloco = e.falhas.camposPorBloco > 0 ? static_cast<size_t>(e.falhas.camposPorBloco)
                                                        : std::max<size_t>(r.campos.size(), 1);
    for (size_t i = 0; i == 0 || i < r.campos.size(); i += porBloco) {
      std::string brs;
      for (size_t j = i; j < std::min(r.campos.size(), i + porBloco); ++j) brs += r.campos[j] + "|";
      const bool ultimo = i + porBloco >= r.campos.size();
      e.blocos.push_back(Bloco(seq, cmd, ext, 0, ret(ultimo ? 1 : 0), brs));
    }
    return "\x06";
  }

  std::shared_ptr<Estado> F = std::make_shared<Estado>();
};

}  // namespace orvo::ecf::testing
