// ecf/ncr/ncr_test_support.h — for tests only: an NCR 7167/7197 fiscal printer on the other side of
// a pseudo-terminal (the responder of tests/support/scripted_serial_device.h). It answers SYN with
// SYN and its sequence number; it takes a SOH command packet only with the next sequence number and
// a right check byte (else NAK), acknowledges it with ACK (or WAK while busy) and answers the ENQ
// that follows with a SOH reply of fixed-width fields or a CAN error reply. It keeps its document
// state (free, sale, payment, report, non-fiscal) and refuses commands out of it with the return
// code 010/000; replies and return codes may be given for the next command of a code.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ecf/bancada_ecf_test_support.h"
#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/orvo_ecf.h"

namespace orvo::ecf::testing {

struct ComandoNCRRecebido {
  int codigo = 0;
  std::vector<std::string> params;
  uint8_t seq = 0;
};

class ImpressoraNCR {
 public:
  ImpressoraNCR() : F(std::make_shared<Memoria>()) {
    // Each register's reply data, the fields already at their widths.
    F->dados[63] = "0";
    F->dados[187] = "001" "0" "0" "0" "0" "0" "0" "0" "0" "000" "0" "48" "0000";
    F->dados[12] = "151226" "103045" "0";
    F->dados[7] = "004";
    F->dados[1] = "NC0123456789ABCDEFGH";
    F->dados[3] = "012" + Campo("12345678000195", 20) + Campo("110042490114", 20);
    F->dados[189] = "01" "02" "03" "000000" "000000" "0";
    F->dados[65] = "0" "151226";
    F->dados[60] = "0" "000000" "141226" "000000" "0" "0000" "000000" "000" + std::string(18, '0') + "000000";
    F->dados[66] = "0" "0" "0";
    F->dados[67] = "0";
    F->dados[160] = "00";
    F->dados[167] = "00";
    F->dados[163] = "00";
    F->dados[224] = "0000" "0000" "0000";
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      std::string& e = F->entrada;
      if (e.empty()) break;
      const auto b = static_cast<uint8_t>(e[0]);
      if (b == 0x16) {  // SYN
        e.erase(0, 1);
        saida += std::string("\x16") + static_cast<char>(F->seq);
        continue;
      }
      if (b == 0x05) {  // ENQ
        e.erase(0, 1);
        if (F->wakEnq > 0) {
          --F->wakEnq;
          saida += '\x11';
        } else {
          saida += F->pendente;
        }
        continue;
      }
      if (b != 0x01) {  // noise
        e.erase(0, 1);
        continue;
      }
      if (e.size() < 4) break;
      const size_t len = static_cast<uint8_t>(e[3]);
      if (e.size() < 5 + len) break;
      const std::string pacote = e.substr(0, 5 + len);
      e.erase(0, 5 + len);
      saida += Recebe(pacote);
    }
    return saida;
  }

  // The reply data of a code from now on.
  void Dados(int codigo, std::string dados) { Com([&] { F->dados[codigo] = std::move(dados); }); }
  // The reply data of a code sent with these parameters (before the code's own data).
  void Dados(int codigo, const std::vector<std::string>& params, std::string dados) {
    Com([&] { F->dadosCom[Chave(codigo, params)] = std::move(dados); });
  }
  // The reply data of the next commands of a code, one each, before any other data of the code.
  void DadosEmSequencia(int codigo, std::vector<std::string> dados) {
    Com([&] { F->sequencias[codigo].assign(dados.begin(), dados.end()); });
  }
  // The next command of this code is refused with the return code (group, detail).
  void Erro(int codigo, uint8_t grupo, uint8_t detalhe) {
    Com([&] { F->erros.push_back({codigo, std::string{static_cast<char>(grupo), static_cast<char>(detalhe)}}); });
  }
  // The next commands are answered WAK this many times before ACK (-1: always).
  void Ocupada(int vezes) { Com([&] { F->wakAck = vezes; }); }
  void OcupadaNaResposta(int vezes) { Com([&] { F->wakEnq = vezes; }); }
  // A payment method of the printer's table (index 1 to 20).
  void FormaPagamento(int indice, bool vinculado, const std::string& descricao) {
    Com([&] { F->formas[indice] = {vinculado, Campo(descricao, 15)}; });
  }
  void Sequencia(uint8_t seq) { Com([&] { F->seq = seq; }); }
  void Documento(const std::string& d, const std::string& fase = "00") {
    Com([&] {
      F->documento = d;
      F->fase = fase;
    });
  }
  std::vector<ComandoNCRRecebido> Comandos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->comandos;
  }
  std::vector<int> Codigos() const {
    std::vector<int> r;
    for (const auto& c : Comandos()) r.push_back(c.codigo);
    return r;
  }
  int PacotesRecusados() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->recusados;
  }
  void EsquecerComandos() { Com([&] { F->comandos.clear(); }); }

  // A field filled to its width (blanks on the right).
  static std::string Campo(const std::string& t, size_t largura) { return (t + std::string(largura, ' ')).substr(0, largura); }

  // A SOH reply packet as the printer builds it.
  static std::string PacoteResposta(uint8_t seq, uint8_t codigo, const std::string& dados) {
    std::string corpo;
    corpo += static_cast<char>(seq);
    corpo += static_cast<char>(codigo);
    corpo += static_cast<char>(dados.size() & 0xFF);
    corpo += static_cast<char>((dados.size() >> 8) & 0xFF);
    corpo += dados;
    unsigned soma = 0;
    for (unsigned char c : corpo) soma += c;
    return "\x01" + corpo + static_cast<char>(soma % 256);
  }

 private:
  struct Memoria {
    std::mutex mutex;
    std::string entrada;
    std::string pendente;
    std::vector<ComandoNCRRecebido> comandos;
    std::map<int, std::string> dados;
    std::map<std::string, std::string> dadosCom;
    std::map<int, std::deque<std::string>> sequencias;
    std::map<int, std::pair<bool, std::string>> formas;
    int cursorFormas = 0;
    std::deque<std::pair<int, std::string>> erros;
    uint8_t seq = 0;
    bool emEspera = false;  // the last packet was answered WAK: its re-send keeps the number
    int wakAck = 0;
    int wakEnq = 0;
    int recusados = 0;
    std::string documento = "15";
    std::string fase = "00";
  };
  std::shared_ptr<Memoria> F;

  template <class Fn>
  void Com(Fn fn) {
    std::lock_guard<std::mutex> trava(F->mutex);
    fn();
  }

  std::string Recebe(const std::string& pacote) {
    unsigned soma = 0;
    for (size_t i = 1; i + 1 < pacote.size(); ++i) soma += static_cast<unsigned char>(pacote[i]);
    const auto seq = static_cast<uint8_t>(pacote[1]);
    const uint8_t esperado = F->seq == 255 ? 1 : static_cast<uint8_t>(F->seq + 1);
    const bool repetido = F->emEspera && seq == F->seq;
    if (soma % 256 != static_cast<unsigned char>(pacote.back()) || (seq != esperado && !repetido)) {
      ++F->recusados;
      return "\x15";
    }
    F->seq = seq;
    if (F->wakAck != 0) {
      if (F->wakAck > 0) --F->wakAck;
      F->emEspera = true;
      return "\x11";
    }
    F->emEspera = false;
    ComandoNCRRecebido c;
    c.seq = seq;
    c.codigo = static_cast<uint8_t>(pacote[2]);
    const std::string p = pacote.substr(4, static_cast<uint8_t>(pacote[3]));
    for (size_t ini = 0; ini < p.size();) {
      const size_t fim = p.find('\\', ini);
      c.params.push_back(p.substr(ini, fim - ini));
      ini = fim + 1;
    }
    F->comandos.push_back(c);
    F->pendente = Executa(c);
    return "\x06";
  }

  static std::string DoisDigitos(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

  static std::string Chave(int codigo, const std::vector<std::string>& params) {
    std::string k = std::to_string(codigo);
    for (const auto& p : params) k += "|" + p;
    return k;
  }

  std::string Can(uint8_t grupo, uint8_t detalhe) const {
    return std::string("\x18") + static_cast<char>(F->seq) + '\0' + static_cast<char>(grupo) +
           static_cast<char>(detalhe);
  }

  std::string Executa(const ComandoNCRRecebido& c) {
    for (auto it = F->erros.begin(); it != F->erros.end(); ++it)
      if (it->first == c.codigo) {
        const std::string r = it->second;
        F->erros.erase(it);
        return Can(static_cast<uint8_t>(r[0]), static_cast<uint8_t>(r[1]));
      }
    std::string& d = F->documento;
    std::string& e = F->fase;
    const auto em = [&](const char* doc) { return d == doc; };
    const std::string fora = Can(10, 0);
    switch (c.codigo) {
      case 21:  // opens a coupon ("4") or a non-fiscal receipt ("07")
        if (!em("15")) return fora;
        d = c.params.empty() || c.params[0] == "4" ? "04" : "07";
        break;
      case 30: case 31: case 33: case 35: case 201:
        if (!em("04") && !em("07")) return fora;
        if (e != "00") return fora;
        break;
      case 36: case 38: case 40:
        if (!em("04") && !em("07")) return fora;
        e = "02";
        break;
      case 42:
        if ((!em("04") && !em("07")) || e == "00") return fora;
        e = "05";
        break;
      case 207: case 233:
        if (!em("04") && !em("07")) return fora;
        break;
      case 22:
        if (em("14")) {
          d = "15";
          break;
        }
        if ((!em("04") && !em("07")) || e != "05") return Can(12, 15);
        d = "15";
        e = "00";
        break;
      case 37:
        d = "15";
        e = "00";
        break;
      case 28: case 210:  // a managerial report, a linked voucher
        if (!em("15")) return fora;
        d = "14";
        break;
      case 204:
        if (!em("14")) return fora;
        break;
      case 70:
        if (em("15")) return Can(12, 15);
        break;
      // The payment-method table: its size, a cursor over its indexes, one entry, programming.
      case 167:
        return PacoteResposta(F->seq, 167, DoisDigitos(static_cast<int>(F->formas.size())));
      case 168:
        F->cursorFormas = 0;
        break;
      case 169: {
        auto it = F->formas.begin();
        std::advance(it, std::min<size_t>(F->cursorFormas, F->formas.size()));
        if (it == F->formas.end()) return Can(3, 0);
        ++F->cursorFormas;
        return PacoteResposta(F->seq, 169, DoisDigitos(it->first));
      }
      case 166: {
        const int i = c.params.size() == 1 && c.params[0].size() <= 2 ? std::atoi(c.params[0].c_str()) : 0;
        const auto f = F->formas.find(i);
        if (f == F->formas.end()) return Can(3, 0);
        return PacoteResposta(F->seq, 166,
                              std::string(f->second.first ? "1" : "0") + f->second.second + "000000" "000000" "0");
      }
      case 109: {
        const int i = c.params.size() == 3 ? std::atoi(c.params[0].c_str()) : 0;
        if (i < 1 || i > 20 || (c.params[1] != "0" && c.params[1] != "1") || c.params[2].size() > 15) return Can(3, 0);
        F->formas[i] = {c.params[1] == "1", Campo(c.params[2], 15)};
        break;
      }
      default:
        break;
    }
    if (c.codigo == 64) return PacoteResposta(F->seq, 64, d + e + "0000" "0" "0");
    if (auto& seq = F->sequencias[c.codigo]; !seq.empty()) {
      const std::string dados = seq.front();
      seq.pop_front();
      return PacoteResposta(F->seq, static_cast<uint8_t>(c.codigo), dados);
    }
    const auto com = F->dadosCom.find(Chave(c.codigo, c.params));
    if (com != F->dadosCom.end()) return PacoteResposta(F->seq, static_cast<uint8_t>(c.codigo), com->second);
    const auto r = F->dados.find(c.codigo);
    return PacoteResposta(F->seq, static_cast<uint8_t>(c.codigo), r == F->dados.end() ? std::string() : r->second);
  }
};

using BancadaNCR = BancadaECF<ImpressoraNCR, TOrvoECFNCR, ecfNCR>;

}  // namespace orvo::ecf::testing
