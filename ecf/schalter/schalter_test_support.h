// ecf/schalter/schalter_test_support.h — for tests only: a Schalter fiscal printer on the other
// side of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It knows
// the length of each of its commands, refuses a frame whose bytes do not sum to 0 modulo 256
// (code 79) and a command it does not know (code 107), keeps its registers (register data,
// identification, status, user data, X-reading data, rates, payment methods, receipt types,
// pending linked vouchers) and a coupon that goes from open to paid to closed, refusing what is
// out of sequence with its own codes. Given result codes answer the next commands on request.
#pragma once
#include <cmath>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "ecf/schalter/orvo_ecf_schalter.h"
#include "ecf/bancada_ecf_test_support.h"

namespace orvo::ecf::testing {

inline std::string BytesSchalter(std::initializer_list<int> bytes) {
  std::string r;
  for (int b : bytes) r += static_cast<char>(b);
  return r;
}

// An amount as the printer writes it: thousands with ".", decimals with ",", right-aligned.
inline std::string ValorSchalter(double valor, int largura) {
  const long long centavos = std::llround(std::fabs(valor) * 100);
  std::string inteiro = std::to_string(centavos / 100);
  for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3) inteiro.insert(static_cast<size_t>(i), ".");
  char dec[4];
  std::snprintf(dec, sizeof dec, "%02lld", centavos % 100);
  std::string t = (valor < 0 ? "-" : "") + inteiro + "," + dec;
  return std::string(static_cast<size_t>(largura) - t.size(), ' ') + t;
}

class ImpressoraSchalter {
 public:
  struct Aliquota {
    bool servico = false;
    std::string taxa;  // 5 characters, "18,00"
    double total = 0;
  };
  struct Forma {
    std::string descricao;
    bool vinculado = false;
    double total = 0;
  };
  struct Comprovante {
    std::string descricao;
    bool vinculado = false;
    std::string forma = "  ";
    int contador = 0;
    double total = 0;
  };
  struct Pendente {
    std::string forma;
    double valor = 0, valor2 = 0;
    std::string coo;
  };

  ImpressoraSchalter() : F(std::make_shared<Dados>()) {
    F->aliquotas[0] = {false, "18,00", 150.25};
    F->aliquotas[1] = {true, "05,00", 10};
    F->aliquotas[2] = {false, "00,00", 0};
    F->formas[0] = {"DINHEIRO", false, 300};
    F->formas[1] = {"CARTAO", true, 50};
    F->formas[3] = {"TICKET", false, 0};
    F->comprovantes[0] = {"SANGRIA", false, "  ", 3, 20};
    F->comprovantes[1] = {"VINCULADO CARTAO", true, "01", 7, 0};
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    while (!F->entrada.empty()) {
      std::string& e = F->entrada;
      if (e[0] != '\x1B') {
        e.erase(0, 1);
        continue;
      }
      if (e.size() < 3) break;
      if (e[1] == 'n') {
        const size_t cr = e.find('\r');
        if (cr == std::string::npos) break;
        const std::string cmd = e.substr(1, cr - 1);
        e.erase(0, cr + 1);
        saida += Responde(cmd);
        continue;
      }
      if (e[1] != 'f') {
        e.erase(0, 1);
        continue;
      }
      const int n = Tamanho(static_cast<unsigned char>(e[2]));
      if (n < 0) {
        // A command the printer does not know: its length is unknown too, the rest is dropped.
        F->comandos.push_back(e.substr(2));
        e.clear();
        saida += Codigo(107);
        break;
      }
      if (static_cast<int>(e.size()) < n + 3) break;
      const std::string quadro = e.substr(0, static_cast<size_t>(n) + 3);
      e.erase(0, static_cast<size_t>(n) + 3);
      unsigned soma = 0;
      for (unsigned char c : quadro) soma += c;
      if (soma % 256 != 0) {
        F->comandos.push_back(quadro.substr(2, static_cast<size_t>(n)));
        saida += Codigo(79);
        continue;
      }
      saida += Responde(quadro.substr(2, static_cast<size_t>(n)));
    }
    return saida;
  }

  // ---- Setting the printer up ----
  void Versao(std::string v) { Com([&] { F->versao = std::move(v); }); }
  void Serie(std::string s) { Com([&] { F->serie = std::move(s); }); }
  void EstadoChar(char c) { Com([&] { F->estado = c; }); }
  void Flags(unsigned char f) { Com([&] { F->flags = f; }); }
  void DocumentoFlag(char c) { Com([&] { F->flagDocumento = c; }); }
  void Subtotal(double v) { Com([&] { F->subtotal = v; }); }
  void COO(int c) { Com([&] { F->coo = c; }); }
  void ContadorZ(std::string c) { Com([&] { F->contadorZ = std::move(c); }); }
  void DataMovimento(std::string d) { Com([&] { F->dataMovimento = std::move(d); }); }
  // hhnnss of the clock.
  void Hora(std::string h) { Com([&] { F->hora = std::move(h); }); }
  void CRO(std::string c) { Com([&] { F->cro = std::move(c); }); }
  void Aliquotas(std::map<int, Aliquota> a) { Com([&] { F->aliquotas = std::move(a); }); }
  void Pendentes(std::map<int, Pendente> p) { Com([&] { F->pendentes = std::move(p); }); }
  void UltimoItem(int n) { Com([&] { F->ultimoItem = n; }); }
  void LeituraSerial(std::string t) { Com([&] { F->leituraSerial = std::move(t); }); }
  // The next `vezes` commands beginning with `prefixo` are answered with this result code.
  void Falha(const std::string& prefixo, int codigo, int vezes = 1) {
    Com([&] {
      for (int i = 0; i < vezes; ++i) F->falhas.emplace_back(prefixo, codigo);
    });
  }
  // Every command beginning with `prefixo` is answered with this result code from now on.
  void FalhaSempre(const std::string& prefixo, int codigo) { Com([&] { F->falhasSempre[prefixo] = codigo; }); }
  // The next data reply has a wrong check byte.
  void CheckErrado() { Com([&] { F->checkErrado = true; }); }

  // ---- What the printer saw ----
  std::vector<std::string> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  // The commands without the status requests of the printing waits.
  std::vector<std::string> ComandosSemStatus() const {
    std::vector<std::string> r;
    for (const std::string& c : Comandos())
      if (c != BytesSchalter({0xDF, 0x20, 0x20})) r.push_back(c);
    return r;
  }
  void EsquecerComandos() { Com([&] { F->comandos.clear(); }); }
  double Pago() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->pago;
  }

 private:
  struct Dados {
    std::mutex mutex;
    std::string entrada;
    std::vector<std::string> comandos;
    std::deque<std::pair<std::string, int>> falhas;
    std::map<std::string, int> falhasSempre;
    std::string versao = "3.10";
    std::string serie = "SC00012345";
    std::string numECF = "0001";
    char estado = ' ';
    unsigned char flags = 0;
    unsigned char registroUsuario = 5;
    char flagDocumento = '1';
    int coo = 120;
    double subtotal = 0, pago = 0, gt = 123456.78;
    int itens = 0;
    int ultimoItem = 0;
    std::string contadorZ = "0042", dataMovimento = "14/12/26", cro = "0003", cooInicial = "000100", hora = "103045";
    std::map<int, Aliquota> aliquotas;
    std::map<int, Forma> formas;
    std::map<int, Comprovante> comprovantes;
    std::map<int, Pendente> pendentes;
    std::string leituraSerial = "LEITURA\nDA MEMORIA\n";
    bool checkErrado = false;
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  static std::string Codigo(int c) { return std::string(1, static_cast<char>(c)); }

  // The length of each command after ESC "f", its check byte not counted.
  static int Tamanho(unsigned char c) {
    switch (c) {
      case 0x01: case 0x12: case 0xD1: case 0xDD: return 2;
      case 0x05: return 32;
      case 0x06: case 0xC7: return 11;
      case 0x07: return 15;
      case 0x10: case 0x13: case 0x14: return 9;
      case 0x15: return 22;
      case 0x16: return 14;
      case 0x22: return 8;
      case 0x23: return 50;
      case 0x24: return 23;
      case 0xD0: return 112;
      case 0xD3: return 78;
      case 0xD4: return 35;
      case 0xD5: return 26;
      case 0xD6: return 90;
      case 0xD9: return 38;
      case 0xDE: return 18;
      case 0xEC: return 4;
      case 0xDF: case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5: case 0xE7: case 0xE8: case 0xFA:
        return 3;
      default: return -1;
    }
  }

  // A data reply of `tamanho` bytes: ESC "f" + code, blanks, the fields, and the check byte.
  struct Registro {
    std::string r;
    Registro(unsigned char codigo, int tamanho) : r(static_cast<size_t>(tamanho) - 1, ' ') {
      r[0] = '\x1B';
      r[1] = 'f';
      r[2] = static_cast<char>(codigo);
    }
    Registro& Em(int pos, const std::string& texto) {
      r.replace(static_cast<size_t>(pos) - 1, texto.size(), texto);
      return *this;
    }
  };
  std::string Fecha(Registro reg) {
    unsigned soma = 0;
    for (unsigned char c : reg.r) soma += c;
    char chk = static_cast<char>((256 - soma % 256) % 256);
    if (F->checkErrado) {
      chk = static_cast<char>(chk + 1);
      F->checkErrado = false;
    }
    return reg.r + chk;
  }
  static std::string Texto(const std::string& t, size_t n) { return (t + std::string(n, ' ')).substr(0, n); }
  static std::string Zeros(long long v, int n) {
    std::string d = std::to_string(v);
    return std::string(static_cast<size_t>(n) - d.size(), '0') + d;
  }
  static double Numero(const std::string& digitos) { return std::stod(digitos); }

  bool EmCupom() const { return F->estado == 'A' || F->estado == '{'; }

  std::string Responde(const std::string& cmd) {
    F->comandos.push_back(cmd);
    for (auto it = F->falhas.begin(); it != F->falhas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        const int c = it->second;
        F->falhas.erase(it);
        return Codigo(c);
      }
    for (const auto& [prefixo, codigo] : F->falhasSempre)
      if (cmd.rfind(prefixo, 0) == 0) return Codigo(codigo);
    if (cmd[0] == 'n') return Codigo(0);
    const auto c0 = static_cast<unsigned char>(cmd[0]);
    const auto nn = [&] { return std::stoi(cmd.substr(1, 2)); };
    switch (c0) {
      case 0xDF: {
        Registro reg(0xDF, 8);
        reg.r[3] = static_cast<char>(F->registroUsuario);
        reg.r[5] = F->estado;
        reg.r[6] = static_cast<char>(F->flags);
        return Fecha(reg);
      }
      case 0xE0: {
        Registro reg(0xE0, 73);
        reg.Em(4, F->numECF).Em(8, std::string(1, F->flagDocumento)).Em(9, Zeros(F->coo, 6));
        reg.Em(17, F->hora).Em(23, "15/12/26").Em(31, ValorSchalter(F->subtotal, 21)).Em(55, ValorSchalter(F->gt, 18));
        return Fecha(reg);
      }
      case 0xE4: {
        Registro reg(0xE4, 53);
        reg.Em(4, "SCHALTER SCFI").Em(31, F->versao).Em(36, F->serie);
        return Fecha(reg);
      }
      case 0xE5: {
        if (nn() != F->registroUsuario) return Codigo(126);
        Registro reg(0xE5, 268);
        reg.Em(151, "0007").Em(161, "12.345.678/0001-95").Em(180, "123.456.789.11 ");
        return Fecha(reg);
      }
      case 0x12: {
        Registro reg(0x12, 748);
        reg.Em(4, F->contadorZ).Em(8, F->dataMovimento).Em(16, F->cro).Em(20, F->cooInicial);
        reg.Em(38, ValorSchalter(12.5, 21)).Em(59, ValorSchalter(3.25, 21)).Em(80, ValorSchalter(1.1, 21));
        reg.Em(101, ValorSchalter(1234.56, 21)).Em(122, ValorSchalter(7, 18)).Em(140, ValorSchalter(8, 18));
        reg.Em(158, ValorSchalter(9, 18));
        return Fecha(reg);
      }
      case 0xE8: {
        Registro reg(0xE8, 9);
        reg.Em(6, Zeros(F->ultimoItem, 3));
        return Fecha(reg);
      }
      case 0xE1: {
        Registro reg(0xE1, 42);
        const auto a = F->aliquotas.find(nn());
        if (a != F->aliquotas.end())
          reg.Em(4, a->second.servico ? "S" : " ").Em(5, a->second.taxa).Em(11, ValorSchalter(a->second.total, 16));
        else
          reg.Em(5, "00,00").Em(11, ValorSchalter(0, 16));
        return Fecha(reg);
      }
      case 0xE2: {
        Registro reg(0xE2, 48);
        const auto f = F->formas.find(nn());
        if (f != F->formas.end())
          reg.Em(4, "S").Em(5, f->second.vinculado ? "S" : "N").Em(6, Texto(f->second.descricao, 20))
              .Em(27, ValorSchalter(f->second.total, 20));
        else
          reg.Em(4, "N");
        return Fecha(reg);
      }
      case 0xE3: {
        Registro reg(0xE3, 124);
        const auto c = F->comprovantes.find(nn());
        if (c != F->comprovantes.end())
          reg.Em(4, "S").Em(5, Texto(c->second.descricao, 20)).Em(30, c->second.vinculado ? "S" : "N")
              .Em(31, c->second.forma).Em(34, Zeros(c->second.contador, 6)).Em(48, ValorSchalter(c->second.total, 18));
        else
          reg.Em(4, "N");
        return Fecha(reg);
      }
      case 0xE7: {
        Registro reg(0xE7, 67);
        const auto p = F->pendentes.find(nn());
        if (p != F->pendentes.end())
          reg.Em(4, "S").Em(5, p->second.forma).Em(8, ValorSchalter(p->second.valor, 20))
              .Em(29, ValorSchalter(p->second.valor2, 20)).Em(50, p->second.coo);
        else
          reg.Em(4, "N");
        return Fecha(reg);
      }
      case 0x01:
        if (EmCupom()) return Codigo(68);
        F->estado = 'A';
        F->flagDocumento = '1';
        F->subtotal = F->pago = 0;
        F->itens = 0;
        return Codigo(0);
      case 0xDD:
        if (F->estado != 'A') return Codigo(69);
        F->flagDocumento = '0';
        return Codigo(0);
      case 0x05:
        return Codigo(F->estado == 'A' ? 0 : 126);
      case 0xD0: {
        if (F->estado != 'A') return Codigo(69);
        if (!AliquotaValida(cmd.substr(110, 2))) return Codigo(92);
        std::string q = cmd.substr(81, 7);
        for (char& ch : q)
          if (ch == ',') ch = '.';
        const int d = cmd[100] - '0';
        F->subtotal += std::round(Numero(q) * Numero(cmd.substr(101, 9)) / std::pow(10.0, d) * 100) / 100;
        ++F->itens;
        return Codigo(0);
      }
      case 0xD6:
        if (F->estado != 'A') return Codigo(69);
        if (F->flagDocumento == '0') {
          F->subtotal += Numero(cmd.substr(79, 9)) / 100;
        } else {
          if (!AliquotaValida(cmd.substr(88, 2))) return Codigo(92);
          F->subtotal += Numero(cmd.substr(78, 10)) / 100;
        }
        ++F->itens;
        return Codigo(0);
      case 0xD3:
        if (F->estado != 'A' || F->itens == 0) return Codigo(126);
        F->subtotal -= Numero(cmd.substr(69, 9)) / 100;
        return Codigo(0);
      case 0xD4:
        return Codigo(F->estado == 'A' ? 0 : 126);
      case 0xD1:
        if (!EmCupom()) return Codigo(69);
        F->estado = '{';
        return Codigo(0);
      case 0xD9:
        if (F->estado != '{') return Codigo(126);
        F->subtotal += (cmd[1] == '\x01' ? 1 : -1) * Numero(cmd.substr(28, 10)) / 100;
        return Codigo(0);
      case 0xD5:
        if (!EmCupom()) return Codigo(69);
        F->estado = '{';
        F->pago += Numero(cmd.substr(16, 10)) / 100;
        return Codigo(0);
      case 0x06:
        if (EmCupom()) {
          if (F->pago == 0) return Codigo(86);
          if (F->pago + 0.005 < F->subtotal) return Codigo(73);
        } else if (F->estado != 'z' && F->estado != '|' && F->estado != 'Z') {
          return Codigo(126);
        }
        F->estado = ' ';
        ++F->coo;
        return Codigo(0);
      case 0x07:
        if (F->estado != 'A') return Codigo(88);
        F->estado = ' ';
        ++F->coo;
        return Codigo(0);
      case 0xC7:
        if (F->estado != ' ') return Codigo(90);
        ++F->coo;
        return Codigo(0);
      case 0x10:
        if (F->estado != ' ') return Codigo(65);
        F->estado = 'z';
        return Codigo(0);
      case 0xDE:
        if (F->estado != 'A') return Codigo(126);
        F->estado = '|';
        return Codigo(0);
      case 0x13:
      case 0x14:
        if (F->estado != ' ' && F->estado != 'q') return Codigo(65);
        if (c0 == 0x13) F->estado = ' ';
        ++F->coo;
        return Codigo(0);
      case 0x15:
        if (cmd[1] == '\x03' || cmd[1] == '\x04') return F->leituraSerial + "\x04";
        return Codigo(0);
      case 0x22: {
        const int i = nn();
        F->aliquotas[i] = {cmd[3] == 'S', cmd.substr(4, 2) + "," + cmd.substr(6, 2), 0};
        return Codigo(0);
      }
      case 0x24:
        F->formas[nn()] = {cmd.substr(3, 20), false, 0};
        return Codigo(0);
      case 0x23:
        F->comprovantes[nn()] = {cmd.substr(3, 20), cmd[47] == 'S', cmd.substr(48, 2), 0, 0};
        return Codigo(0);
      default:
        return Codigo(0);
    }
  }

  bool AliquotaValida(const std::string& indice) const {
    if (indice == "16" || indice == "17" || indice == "18") return true;
    try {
      const auto a = F->aliquotas.find(std::stoi(indice));
      return a != F->aliquotas.end() && a->second.taxa != "00,00";
    } catch (const std::exception&) {
      return false;
    }
  }
};

// The Schalter bench reads the firmware version once after activating, as operations compare it.
struct BancadaSchalter : BancadaECF<ImpressoraSchalter, TOrvoECFSchalter, ecfSchalter> {
  void Ativar() {
    BancadaECF::Ativar();
    D().NumVersao();
    impressora.EsquecerComandos();
  }
};

}  // namespace orvo::ecf::testing
