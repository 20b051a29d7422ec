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

// The parameters of a command's DATA: each one followed by "|" (what follows the last "|" is
// not a parameter).
inline std::vector<std::string> Parametros(const std::string& dados) {
  std::vector<std::string> r;
  size_t inicio = 0;
  for (size_t barra = dados.find('|'); barra != std::string::npos; barra = dados.find('|', inicio)) {
    r.push_back(dados.substr(inicio, barra - inicio));
    inicio = barra + 1;
  }
  return r;
}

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

  // The coupon: documents open (0 none, 1 coupon selling, 2 coupon paying, 3 voucher or
  // report), COO, totals in hundredths, the vouchers printed after the last coupon (their COOs),
  // the operator; registers "1|1", "16|5", "4|2", "99|09" and "99|17" follow them.
  bool cupomDinamico = false;
  int documento = 0, coo = 100, itens = 0, cooUltimoCupom = 0;
  int64_t subtotal = 0, pago = 0, vendaBruta = 0;
  std::vector<int> ccds;
  bool cupomCancelado = false;
  std::string operador;
  std::vector<std::string> textos;  // the report and voucher texts, one per command 9
  bool relogioAtrasado = false;     // a Z with a date earlier than the last document is refused

  RespostaEscECFModelo Executar(const ComandoEscECFRecebido& c) {
    recebidos.push_back(c);
    RespostaEscECFModelo r;
    const bool programacao = c.cmd == 81 || c.cmd == 84 || c.cmd == 85 || c.cmd == 86;
    if (programacao && respostas.find(c.cmd) == respostas.end()) {
      r = Programar(c);
    } else if (cupomDinamico && c.cmd != 26 && respostas.find(c.cmd) == respostas.end()) {
      r = Cupom(c);
    } else if (c.cmd == 26) {
      if (cupomDinamico) AtualizarRegistros();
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
  static RespostaEscECFModelo Erro(uint8_t cat, uint8_t ecf) {
    RespostaEscECFModelo r;
    r.cat = cat;
    r.ecf = ecf;
    return r;
  }
  static bool Numero(const std::string& t, int64_t& v) {
    if (t.empty() || t.size() > 15) return false;
    v = 0;
    for (char ch : t) {
      if (ch < '0' || ch > '9') return false;
      v = v * 10 + (ch - '0');
    }
    return true;
  }
  std::string COO() const {
    std::string t = std::to_string(coo);
    return std::string(t.size() < 6 ? 6 - t.size() : 0, '0') + t;
  }
  std::vector<std::string> Documento() const { return {COO(), "15122026100000", std::to_string(vendaBruta), "SERIE123"}; }
  void AtualizarRegistros() {
    registradores["1|1"] = {"1", COO()};
    registradores["16|5"] = {documento == 1 ? "10" : documento == 2 ? "12" : documento == 3 ? "31" : "0"};
    registradores["4|2"] = {"2", std::to_string(vendaBruta)};
    registradores["99|09"] = {!ccds.empty() && coo == ccds.back() ? "27" : "1"};
    registradores["99|17"] = {operador};
  }
  RespostaEscECFModelo Ok(std::vector<std::string> campos) {
    RespostaEscECFModelo r;
    r.campos = std::move(campos);
    return r;
  }
  RespostaEscECFModelo Cupom(const ComandoEscECFRecebido& c) {
    const auto& p = c.params;
    int64_t v = 0, d = 0, q = 0, dq = 0;
    switch (c.cmd) {
      case 1:  // open: consumer document, name, address
        if (p.size() != 3) return Erro(2, p.size() < 3 ? 2 : 3);
        if (documento != 0) return Erro(5, documento == 3 ? 5 : 1);
        ++coo;
        documento = 1;
        itens = 0;
        subtotal = pago = 0;
        cooUltimoCupom = coo;
        cupomCancelado = false;
        ccds.clear();
        return Ok(Documento());
      case 2:  // item: code, description, rate, unit, quantity, its decimals, price, its decimals, A/T
        if (p.size() != 9) return Erro(2, p.size() < 9 ? 2 : 3);
        if (documento != 1) return Erro(5, 6);
        if (p[0].empty() || p[0].size() > 14 || !Numero(p[4], q) || !Numero(p[5], dq) || !Numero(p[6], v) ||
            !Numero(p[7], d) || dq > 3 || d > 3 || (p[8] != "A" && p[8] != "T"))
          return Erro(2, 1);
        {
          int64_t escala = 1;
          for (int i = 0; i < dq + d - 2; ++i) escala *= 10;
          const int64_t total = q * v / escala;
          ++itens;
          subtotal += total;
          return Ok({std::to_string(itens), std::to_string(total), std::to_string(subtotal)});
        }
      case 27:  // item discount or surcharge: D/A, %/$, value, item
        if (p.size() != 4) return Erro(2, 2);
        if (documento != 1) return Erro(5, 6);
        if (!Numero(p[2], v)) return Erro(2, 1);
        subtotal += p[0] == "0" ? -v : v;
        return Ok({std::to_string(v), std::to_string(subtotal)});
      case 29:  // subtotal discount or surcharge: A=1/D=0, 1, value
        if (p.size() != 3) return Erro(2, 2);
        if (documento != 1) return Erro(5, 6);
        if (!Numero(p[2], v)) return Erro(2, 1);
        subtotal += p[0] == "1" ? v : -v;
        documento = 2;
        return Ok({std::to_string(subtotal)});
      case 4:  // payment: method, value, 1, observation, means 1-7
        if (p.size() != 5) return Erro(2, 2);
        if (documento != 1 && documento != 2) return Erro(5, 6);
        if (!Numero(p[1], v) || !Numero(p[4], d) || d < 1 || d > 7) return Erro(2, 1);
        pago += v;
        documento = 2;
        return Ok({std::to_string(subtotal > pago ? subtotal - pago : 0)});
      case 5:  // close
        if (documento != 2 || pago < subtotal) return Erro(5, 11);
        documento = 0;
        vendaBruta += subtotal;
        return Ok({COO(), "15122026100000", std::to_string(vendaBruta)});
      case 31:  // cancel the open coupon
        if (documento != 1 && documento != 2) return Erro(5, 6);
        documento = 0;
        ++coo;
        return Ok(Documento());
      case 7:  // cancel the last coupon by its COO
        if (p.size() != 1 || !Numero(p[0], v)) return Erro(2, 1);
        if (documento != 0) return Erro(5, 1);
        if (v != cooUltimoCupom || cupomCancelado) return Erro(2, 1);
        if (!ccds.empty()) return Erro(5, 10);
        cupomCancelado = true;
        ++coo;
        return Ok(Documento());
      case 13:  // voucher reversal: its COO, consumer
        if (p.size() != 4 || !Numero(p[0], v)) return Erro(2, 1);
        if (documento != 0) return Erro(5, 1);
        for (size_t i = 0; i < ccds.size(); ++i) {
          if (ccds[i] != v) continue;
          ccds.erase(ccds.begin() + static_cast<long>(i));
          ++coo;
          documento = 3;
          auto campos = Documento();
          campos.insert(campos.end(), {"1", "1"});
          return Ok(campos);
        }
        return Erro(7, 6);
      case 10:  // close the report or voucher
        if (documento != 3) return Erro(7, 14);
        documento = 0;
        return Ok({COO(), "15122026100000", std::to_string(vendaBruta)});
      case 12:  // managerial report: its index
        if (p.size() != 1 || !Numero(p[0], v) || v < 1) return Erro(2, 1);
        if (documento != 0) return Erro(5, 1);
        ++coo;
        documento = 3;
        return Ok(Documento());
      case 8:  // linked receipt: payment sequence, method, 1, 1, consumer
        if (p.size() != 7 || !Numero(p[0], v) || v < 1) return Erro(2, 1);
        if (documento != 0) return Erro(5, 1);
        ++coo;
        documento = 3;
        {
          auto campos = Documento();
          campos.insert(campos.end(), {p[0], "1", "0"});
          return Ok(campos);
        }
      case 9:  // text of a report or voucher
        if (p.size() != 1) return Erro(2, p.empty() ? 2 : 3);
        if (documento != 3) return Erro(7, 14);
        textos.push_back(p[0]);
        return Ok({});
      case 21:  // Z reduction: date, time (both empty: the printer's clock), 0
        if (p.size() != 3) return Erro(2, p.size() < 3 ? 2 : 3);
        if (documento == 1 || documento == 2) return Erro(5, 1);
        if (documento != 0) return Erro(5, 5);
        if (relogioAtrasado && !p[0].empty()) return Erro(13, 3);
        ++coo;
        return Ok({COO(), "15122026100000", std::to_string(vendaBruta)});
      case 149:  // consumer
        return Ok({});
      case 154:  // operator
        if (p.size() != 1) return Erro(2, 2);
        operador = p[0];
        return Ok({});
      default:
        return Erro(1, 1);
    }
  }
  // Programming a table entry: 81 tax rate (position, "T"/"S", rate in 4 digits), 84 payment
  // method (position, description, "1"/"0"), 85 non-fiscal receipt type (position,
  // description, "E"/"S"), 86 managerial report (position, description). A position outside
  // 1-20 or already taken, an empty or over-long description, a description already programmed
  // and any other flag are refused; the entry then shows in its register.
  RespostaEscECFModelo Programar(const ComandoEscECFRecebido& c) {
    const auto& p = c.params;
    const size_t esperados = c.cmd == 86 ? 2 : 3;
    if (p.size() != esperados) return Erro(2, p.size() < esperados ? 2 : 3);
    int64_t posicao = 0;
    if (!Numero(p[0], posicao) || posicao < 1 || posicao > 20) return Erro(2, 1);
    const std::string indice = (posicao < 10 ? "0" : "") + std::to_string(posicao);
    const char* registro = c.cmd == 81 ? "5" : c.cmd == 84 ? "14" : c.cmd == 85 ? "12" : "13";
    const size_t grupo = c.cmd == 81 ? 4 : c.cmd == 84 ? 3 : 2;
    auto& campos = registradores[registro];
    for (size_t i = 0; i + grupo <= campos.size(); i += grupo) {
      int64_t existente = 0;
      if (Numero(campos[i], existente) && existente == posicao) return Erro(2, 1);
      if (c.cmd != 81 && campos[i + 1] == p[1]) return Erro(2, 1);
    }
    int64_t taxa = 0;
    switch (c.cmd) {
      case 81:
        if ((p[1] != "T" && p[1] != "S") || p[2].size() != 4 || !Numero(p[2], taxa)) return Erro(2, 1);
        campos.insert(campos.end(), {indice, p[1], p[2], "0"});
        break;
      case 84:
        if (p[1].empty() || p[1].size() > 15 || (p[2] != "1" && p[2] != "0")) return Erro(2, 1);
        campos.insert(campos.end(), {indice, p[1], p[2]});
        break;
      case 85:
        if (p[1].empty() || p[1].size() > 15 || (p[2] != "E" && p[2] != "S")) return Erro(2, 1);
        campos.insert(campos.end(), {indice, p[1]});
        break;
      default:
        if (p[1].empty() || p[1].size() > 15) return Erro(2, 1);
        campos.insert(campos.end(), {indice, p[1]});
        break;
    }
    return Ok({});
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
    c.params = Parametros(quadro.substr(6, quadro.size() - 7));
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
