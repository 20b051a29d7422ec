// ecf/dataregis/dataregis_test_support.h — for tests only: a DataRegis fiscal printer on the
// other side of a pseudo-terminal (the responder of tests/support/scripted_serial_device.h).
// It takes frames 0xFE, sequence, letter, N, N parameter bytes and the check byte (a frame whose
// check byte is wrong, or whose sequence number repeats the previous one, is not answered), and
// ignores the EOT bytes between blocks. A query is answered 0x08 with one block whose third
// header byte is the command letter; an action is answered 0x06 0x0D and its result code goes
// into the status reply of "R" (state letter, paper, drawer, code at position 6), once. It keeps its
// firmware generation (which of "PS", "l", "PA" it knows), the clock of "d", the coupon with its
// subtotal and COO, the rates, payment methods and units, and refuses what is out of sequence
// with its own codes ("N" wrong state, "T" unknown rate, "n" unknown payment, "b" item not
// found, "I" unknown command). Given replies answer the next command on request.
#pragma once
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/dataregis/orvo_ecf_dataregis.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf::testing {

class ImpressoraDataRegis {
 public:
  struct Quadro {
    int seq;
    std::string comando;  // letter + parameters
  };

  ImpressoraDataRegis() : F(std::make_shared<Dados>()) {}

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      size_t i = 0;
      while (i < e.size() && static_cast<unsigned char>(e[i]) != 0xFE) {
        if (e[i] == '\x04') ++F->eots;
        ++i;
      }
      e.erase(0, i);
      if (e.size() < 4) break;
      const size_t n = static_cast<unsigned char>(e[3]);
      if (e.size() < 5 + n) break;
      const std::string quadro = e.substr(0, 5 + n);
      e.erase(0, 5 + n);
      unsigned soma = 0;
      for (size_t k = 2; k < 4 + n; ++k) soma += static_cast<unsigned char>(quadro[k]);
      const int seq = static_cast<unsigned char>(quadro[1]);
      if ((soma & 0xFF) != static_cast<unsigned char>(quadro[4 + n]) || seq == F->ultimoSeq) continue;
      F->ultimoSeq = seq;
      const std::string cmd = quadro.substr(2, 1) + quadro.substr(4, n);
      F->quadros.push_back({seq, cmd});
      saida += Responde(cmd);
    }
    return saida;
  }

  // Configuration.
  void Geracao(const std::string& g) { Com([&] { F->geracao = g; }); }
  void Serie(const std::string& s) { Com([&] { F->serie = s; }); }
  void Relogio(const std::string& data, int hora, int minuto, bool verao) {
    Com([&] {
      F->data = data;
      F->hora = hora;
      F->minuto = minuto;
      F->verao = verao;
    });
  }
  void EstadoLetra(char c) { Com([&] { F->estado = c; }); }
  void PoucoPapel(bool sim) { Com([&] { F->poucoPapel = sim; }); }
  void Aliquotas(const std::string& q, const std::string& p) {
    Com([&] {
      F->q = q;
      F->p = p;
    });
  }
  void Unidades(const std::string& m) { Com([&] { F->unidades = m; }); }
  // The next command beginning with `prefixo` is answered with these raw bytes.
  void Resposta(const std::string& prefixo, std::string bruta) {
    Com([&] { F->respostas.emplace_back(prefixo, std::move(bruta)); });
  }
  // The next action beginning with `prefixo` fails with this code.
  void Falha(const std::string& prefixo, char codigo) { Com([&] { F->falhas.emplace_back(prefixo, codigo); }); }

  // What it saw.
  std::vector<Quadro> Quadros() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->quadros;
  }
  std::vector<std::string> Comandos() const {
    std::vector<std::string> r;
    for (const auto& q : Quadros()) r.push_back(q.comando);
    return r;
  }
  // The commands seen other than the status requests.
  std::vector<std::string> Acoes() const {
    std::vector<std::string> r;
    for (const auto& q : Quadros())
      if (q.comando != "R") r.push_back(q.comando);
    return r;
  }
  int Eots() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->eots;
  }
  // The EOTs seen once at least `n` have come (the driver sends the last one as it returns, so
  // the printer may still be reading it), or what came within two seconds.
  int EsperarEots(int n) const {
    for (int i = 0; i < 200 && Eots() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Eots();
  }
  int64_t SubtotalCentavos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->subtotal;
  }
  int Coo() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->coo;
  }
  char Estado() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->estado;
  }
  void EsquecerComandos() {
    Com([&] {
      F->quadros.clear();
      F->eots = 0;
    });
  }

  // A reply block: 0xFE, three header bytes (the third is the command letter), the payload, a
  // check byte, 0x1A when it is the last block, and CR.
  static std::string Bloco(char letra, const std::string& payload, bool ultimo = true) {
    unsigned soma = 0;
    for (unsigned char c : payload) soma += c;
    return std::string("\xFE") + '\x01' + '\x00' + letra + payload + static_cast<char>(soma & 0xFF) +
           (ultimo ? "\x1A\r" : "\r");
  }

 private:
  struct Dados {
    std::mutex mutex;
    std::string entrada;
    std::vector<Quadro> quadros;
    int ultimoSeq = -1;
    int eots = 0;
    std::deque<std::pair<std::string, std::string>> respostas;
    std::deque<std::pair<std::string, char>> falhas;
    std::string geracao = "05";
    std::string ecf = "007";
    std::string serie = "DR12345";
    std::string data = "15/12/26";
    int hora = 10, minuto = 30;
    bool verao = false;
    char estado = 'L';
    bool poucoPapel = false;
    char codigo = 'K';
    int coo = 120;
    int64_t subtotal = 0;  // cents of the open coupon
    int64_t pago = 0;
    std::vector<std::string> itens;  // the item records sold in the open coupon
    // Rates: "Q" (03/04) and "p" (the others) payloads; payments of "f"/"L"; units of "m".
    std::string q = "03T1800T0700S0500";
    std::string p = std::string("T1800") + std::string(14, '0') + "T0700" + std::string(14, '0') + "F0000" +
                    std::string(14, '0') + std::string(14, '0');
    std::vector<std::string> pagamentos = {"DINHEIRO", "CARTAO"};
    std::string unidades = "01UN02KG";
  };
  std::shared_ptr<Dados> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  static std::string Zeros(int64_t v, size_t n) {
    std::string s = std::to_string(v);
    return s.size() >= n ? s : std::string(n - s.size(), '0') + s;
  }
  static std::string Campo(std::string t, size_t n) {
    t.resize(n, ' ');
    return t;
  }

  std::string Dado(char letra, const std::string& payload) { return "\x08" + Bloco(letra, payload); }
  std::string Acao(char codigo) {
    F->codigo = codigo;
    return "\x06\r";
  }
  std::string Status() {
    std::string s;
    s += F->estado;
    s += F->poucoPapel ? 'N' : 'S';
    s += ' ';
    s += 'N';
    s += ' ';
    s += F->codigo;
    F->codigo = 'K';  // a result is reported once
    return "\x06" + Bloco('R', s);
  }

  bool Gen(const char* a, const char* b = nullptr) const { return F->geracao == a || (b && F->geracao == b); }
  bool Venda() const { return F->estado == 'V' || F->estado == 'F'; }

  std::string Responde(const std::string& cmd) {
    for (auto it = F->respostas.begin(); it != F->respostas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        std::string r = it->second;
        F->respostas.erase(it);
        return r;
      }
    for (auto it = F->falhas.begin(); it != F->falhas.end(); ++it)
      if (cmd.rfind(it->first, 0) == 0) {
        const char c = it->second;
        F->falhas.erase(it);
        return Acao(c);
      }
    const char l = cmd[0];
    const std::string par = cmd.substr(1);
    const std::string versao5 = "010" + F->geracao;  // the generation is the version's last two
    if (cmd == "R") return Status();
    if (cmd == "PS")
      return Gen("03") ? Dado('P', Campo(versao5 + " " + F->ecf + "    " + Campo(F->serie, 6), 140) +
                                       Campo("12345678000195", 20) + Campo("110042490114", 20))
                       : Acao('I');
    if (cmd == "PA")
      return Gen("04") ? Dado('P', Campo(versao5 + " " + F->ecf + "    " + Campo(F->serie, 6), 140) +
                                       Campo("12345678000195", 20) + Campo("110042490114", 20))
                       : Acao('I');
    if (cmd == "l") {
      if (!Gen("05", "06")) return Acao('I');
      std::string r = Campo("LOJA 1", 14) + F->ecf + "    " + "0000000042" + Campo(F->serie, 7) + versao5;
      return Dado('l', Campo(r, 194) + Campo("12345678000195", 19) + Campo("110042490114", 20));
    }
    if (cmd == "d") {
      const std::string hm = Zeros(F->hora, 2) + ":" + Zeros(F->minuto, 2);
      if (Gen("03", "04"))
        return Dado('d', F->data + " " + hm + (F->verao ? "V" : "N") + Zeros(F->coo, 6));
      return Dado('d', F->data + (F->verao ? "V" : " ") + hm + Zeros(F->coo, 6) + Zeros(123456, 16));
    }
    if (cmd == "o") {
      if (Gen("03")) return Acao('I');
      return Dado('o', "002" "0015" + Zeros(55, 6) + Campo("", 24) + Zeros(100, 6));
    }
    if (cmd == "C") return Dado('C', std::string(1, F->subtotal >= 0 ? 'S' : 'T') + Zeros(F->subtotal, 14));
    if (cmd == "Q") return Gen("03", "04") ? Dado('Q', F->q) : Acao('I');
    if (cmd == "p") return Gen("03", "04") ? Acao('I') : Dado('p', F->p);
    if (cmd == "m") return Gen("05", "06") ? Dado('m', F->unidades) : Acao('I');
    if (cmd == "L") {
      std::string r;
      for (const auto& f : F->pagamentos) r += Campo(f, 14) + "T" + Zeros(0, 14);
      return Dado('L', r);
    }
    // Items: letter, description field (36 or 76), rate index (2), quantity (6), price (9),
    // discount (4), the three-decimal flag, and the unit index on generations 05 and 06.
    if (l == 'A' || l == 'a' || l == 'v' || l == 'w') {
      const size_t fixo = 2 + 6 + 9 + 4 + ((l == 'a' || l == 'w') ? 1 : 0) + (Gen("05", "06") ? 2 : 0);
      if (par.size() != 36 + fixo && par.size() != 76 + fixo) return Acao('i');
      const size_t d = par.size() - fixo;
      if (F->estado != 'L' && F->estado != 'V') return Acao('N');
      const int indice = std::stoi(par.substr(d, 2));
      if (indice < 0 || indice > 2) return Acao('T');
      const double qtd = std::stod(par.substr(d + 2, 6)) / 1000;
      const double preco = std::stod(par.substr(d + 8, 9)) / ((l == 'a' || l == 'w') ? 1000 : 100);
      if (F->estado == 'L') {
        F->estado = 'V';
        F->subtotal = 0;
        F->pago = 0;
        F->itens.clear();
        ++F->coo;
      }
      F->subtotal += static_cast<int64_t>(std::floor(qtd * preco * 100 + 1e-6));
      std::string registro = par;
      if (l == 'a' || l == 'w') registro.erase(d + 21, 1);
      F->itens.push_back(registro);
      return Acao('K');
    }
    if (l == 'b') {
      if (F->estado != 'V') return Acao('N');
      for (auto& it : F->itens)
        if (it == par) {
          it.clear();
          return Acao('K');
        }
      return Acao('b');
    }
    if (l == 'S') return Venda() ? Acao('K') : Acao('N');
    if (l == 'D' || l == 'c') {
      if (!Venda()) return Acao('N');
      const size_t obs = Gen("03", "04") ? 18 : 0;
      const int forma = std::stoi(par.substr(0, 2));
      if (forma < 0 || forma >= static_cast<int>(F->pagamentos.size())) return Acao('n');
      F->pago += std::stoll(par.substr(2 + obs, 14));
      if (l == 'c') {
        const int64_t ajuste = std::stoll(par.substr(16 + obs, 14));
        F->subtotal += par.substr(30 + obs, 1) == "A" ? ajuste : -ajuste;
      }
      F->estado = F->pago >= F->subtotal ? 'L' : 'F';
      return Acao('K');
    }
    if (cmd == "F") return F->estado == 'L' ? Acao('K') : Acao('N');
    if (cmd == "G" || cmd == "GNS" || cmd == "H" || cmd == "HN") return F->estado == 'L' ? Acao('K') : Acao('N');
    if (l == 'j') {
      if (F->estado != 'L' && F->estado != 'R') return Acao('N');
      F->estado = 'R';
      return Acao('K');
    }
    if (cmd == "k") {
      if (F->estado != 'R') return Acao('N');
      F->estado = 'L';
      return Acao('K');
    }
    if (cmd == "N") return Acao('K');
    if (cmd == "TA") {
      if (F->verao) return Acao('N');
      F->verao = true;
      return Acao('K');
    }
    if (cmd == "TD") {
      if (!F->verao) return Acao('N');
      F->verao = false;
      return Acao('K');
    }
    if (l == 'U' && par[0] == 'A') return par.size() == 1 + 20 + 14 + 50 + 20 + 6 ? Acao('K') : Acao('i');
    return Acao('I');
  }
};

using BancadaDataRegis = BancadaECF<ImpressoraDataRegis, TOrvoECFDataRegis, ecfDataRegis>;

}  // namespace orvo::ecf::testing
