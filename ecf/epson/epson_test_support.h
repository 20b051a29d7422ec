// ecf/epson/epson_test_support.h — for tests only: an Epson fiscal printer played from its
// protocol. The model keeps the printer's state (COO and the other counters, the open document
// and its phase, payments, the fiscal day, the tables) and refuses with the printer's return
// codes what the printer refuses; the serial stand-in frames it (STX, sequence, FS fields, ETX and
// the byte sum, ACK/NAK) on the pty kit's responder, with the faults a line shows: no ACK, a bad
// sum, a wrong sequence, an intermediate answer, a reply without ACK, a peer set to another speed.
// The frames here are built from the protocol's description, apart from the driver's code.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::ecf::testing {

// One command as the printer read it: code and extension as 4 hexadecimal digits, the fields.
struct ComandoEpsonRecebido {
  std::string comando, extensao;
  std::vector<std::string> campos;
};

// What the printer answers a command: its status words, the return code and the data fields.
struct RespostaEpsonModelo {
  uint16_t statusImpressora = 0;
  uint16_t statusFiscal = 0;
  uint16_t retorno = 0;
  std::vector<std::string> campos;
};

class ImpressoraEpsonModelo {
 public:
  // The printer's documents, as its fiscal status word gives them (bits 3 to 0).
  enum Documento { kNenhum = 0, kCupom = 1, kRelatorio = 2, kVinculado = 3, kNaoFiscal = 8 };

  // Settings of the printer played.
  int colunas = 48;
  int decimaisQtd = 3, decimaisPreco = 2;
  bool imprimeCheque = true, leituraCMC7 = true;
  std::vector<std::string> camposCMC7 = {"<00100011<0010000015>000000000000:"};  // the fields of 0724
  std::string subModelo = "TM-T81 FBIII";
  std::string data = "10032026", hora = "100000";  // the printer's clock
  std::string dataUltimaZ = "10032026", horaUltimaZ = "070000";
  std::string jornada = "1";                        // field 0 of 0810: 2 blocked, 3 X required, 4 Z required
  uint16_t statusImpressoraExtra = 0;               // paper, cheque and CMC-7 bits
  uint16_t statusFiscalExtra = 0;                   // bits 5 and 6: the cheque still being worked
  // The rates: index (with its T or S), rate with 2 implied decimals, total.
  std::vector<std::vector<std::string>> aliquotas = {{"T01", "1800", "0"}, {"T02", "1200", "0"}, {"S01", "0500", "0"}};
  std::map<int, std::pair<std::string, bool>> formasPagamento = {{1, {"Dinheiro", false}}, {2, {"Cartao", true}}};
  int contagemFormas = -1;  // the count 0901 answers; -1: the methods defined
  std::string contagemFormasTexto;  // when set, the text 0901 answers as its count
  std::vector<std::string> relatorios = {"Geral"};
  std::vector<std::string> naoFiscais = {"FUNDO DE TROCO", "SANGRIA"};
  // The cancel is answered 0A15 while vouchers are pending; `sempre0A15` keeps answering it.
  int ccdPendentes = 0;
  bool sempre0A15 = false;
  // The Z is refused with this code (once, or always).
  uint16_t recusaZ = 0;
  bool recusaZSempre = false;

  // State.
  int coo = 100, crz = 5, cro = 1, gnf = 10, cdc = 0, grg = 3, ccf = 50, cooPrimeiroCCD = 0;
  int documento = kNenhum;
  int fase = 0;  // 1 selling, 2 paying
  int itens = 0;
  int64_t totalCentavos = 0, pagoCentavos = 0;
  int ultimoDocumento = 1;
  bool cupomCancelavel = true;  // the last coupon can still be cancelled
  std::string operador = "CAIXA";
  std::vector<std::string> linhasImpressas;
  std::vector<std::string> consumidor;
  std::vector<ComandoEpsonRecebido> recebidos;

  // The next command is refused with this code, whatever it is (paper out, a hardware fault).
  uint16_t proximoRetorno = 0;
  // The answer to the yes/no questions: the drawer (0708), summer time (0511), ISS discounts (0513).
  std::string simNao = "N";

  RespostaEpsonModelo Executar(const ComandoEpsonRecebido& c) {
    recebidos.push_back(c);
    RespostaEpsonModelo r = proximoRetorno ? Erro(proximoRetorno) : Responder(c);
    proximoRetorno = 0;
    r.statusFiscal = static_cast<uint16_t>(0xC000 | statusFiscalExtra | documento);
    r.statusImpressora = statusImpressoraExtra;
    return r;
  }

  // The commands received, as "CCCC/EEEE".
  std::vector<std::string> Comandos() const {
    std::vector<std::string> r;
    for (const auto& c : recebidos) r.push_back(c.comando + "/" + c.extensao);
    return r;
  }

 private:
  static RespostaEpsonModelo Erro(uint16_t codigo) {
    RespostaEpsonModelo r;
    r.retorno = codigo;
    return r;
  }
  static RespostaEpsonModelo Ok(std::vector<std::string> campos = {}) {
    RespostaEpsonModelo r;
    r.campos = std::move(campos);
    return r;
  }
  static std::string Campo(const ComandoEpsonRecebido& c, size_t i) {
    return i < c.campos.size() ? c.campos[i] : std::string();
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
  int64_t Escala(int decimais) const {
    int64_t e = 1;
    for (int i = 0; i < decimais; ++i) e *= 10;
    return e;
  }
  bool AliquotaExiste(const std::string& codigo) const {
    if (codigo == "F" || codigo == "I" || codigo == "N" || codigo == "FS" || codigo == "IS" || codigo == "NS")
      return true;
    for (const auto& a : aliquotas)
      if (a[0] == codigo) return true;
    return false;
  }
  static std::string Centavos(int64_t v) { return std::to_string(v); }

  RespostaEpsonModelo Responder(const ComandoEpsonRecebido& c) {
    const std::string& k = c.comando;
    const std::string& e = c.extensao;
    int64_t n = 0;
    if (k == "0001") return Ok();
    if (k == "0905") return Ok({std::to_string(colunas)});
    if (k == "0585") return Ok({std::to_string(decimaisQtd), std::to_string(decimaisPreco)});
    if (k == "090A") {
      std::vector<std::string> f(15, "N");
      f[4] = imprimeCheque ? "S" : "N";
      f[14] = leituraCMC7 ? "S" : "N";
      return Ok(f);
    }
    if (k == "0402") return Ok({"EP01234567890123", "MFD0123", "EPSON", subModelo, "", "01.00.02", "", "", "01012010"});
    if (k == "0502") return Ok({data, hora});
    if (k == "0507")
      return Ok({"LOJA TESTE", "", "", "", "", "11222333000181", "123456789", "98765", "001", " 0 1 ", "", operador});
    if (k == "0810") return Ok({jornada});
    if (k == "0906") {
      std::vector<std::string> f(21, "0");
      f[0] = "123456";
      return Ok(f);
    }
    if (k == "0907")
      return Ok({std::to_string(coo), std::to_string(crz), std::to_string(cro), std::to_string(gnf),
                 std::to_string(cdc), "0", std::to_string(grg), std::to_string(ccf), "0", "0", "0", "0",
                 std::to_string(cooPrimeiroCCD)});
    if (k == "080A") return Ok({data, "080000", "09032026", "230000", "90", "", "", "1500"});
    if (k == "0908") return Ok({std::to_string(ultimoDocumento)});
    if (k == "0A20") {
      if (c.campos.size() != 4) return Erro(c.campos.size() < 4 ? 0x0204 : 0x0203);
      if (e == "0001" && documento != kNenhum) return Erro(0x0A2A);
      if (e == "0002" && documento != kCupom) return Erro(0x0102);
      consumidor = c.campos;
      return Ok();
    }
    if (k == "0A01") {
      if (documento != kNenhum) return Erro(0x0101);
      if (jornada != "1") return Erro(0x0101);
      documento = kCupom;
      fase = 1;
      itens = 0;
      totalCentavos = pagoCentavos = 0;
      ++coo;
      ++ccf;
      return Ok();
    }
    if (k == "0A02" || k == "0A12") {
      if (documento != kCupom) return Erro(0x0102);
      if (fase != 1) return Erro(0x0A02);
      int64_t qtd = 0, preco = 0;
      if (!Numero(Campo(c, 2), qtd) || !Numero(Campo(c, 4), preco)) return Erro(0x0208);
      if (!AliquotaExiste(Campo(c, 5))) return Erro(0x090F);
      if (Campo(c, 1).empty()) return Erro(0x0A04);
      totalCentavos += qtd * preco * 100 / (Escala(decimaisQtd) * Escala(decimaisPreco));
      ++itens;
      return Ok({std::to_string(itens)});
    }
    if (k == "0A03") {
      if (documento != kCupom) return Erro(0x0102);
      return Ok({Centavos(totalCentavos)});
    }
    if (k == "0A04" || k == "0A07") {
      if (documento != kCupom || itens == 0) return Erro(0x0102);
      if (!Numero(Campo(c, k == "0A07" ? 1 : 0), n)) return Erro(0x0208);
      // 0006/0007 on the subtotal, the others on the item: percentages (0000/0001) in hundredths.
      const bool acrescimo = e == "0001" || e == "0005" || e == "0007" || e == "0011";
      const int64_t valor = (e == "0000" || e == "0001") ? totalCentavos * n / 10000 : n;
      totalCentavos += acrescimo ? valor : -valor;
      return Ok({Centavos(totalCentavos)});
    }
    if (k == "0A05") {
      if (documento != kCupom || itens == 0) return Erro(0x0102);
      if (!formasPagamento.count(static_cast<int>(Numero(Campo(c, 0), n) ? n : -1))) return Erro(0x0908);
      if (!Numero(Campo(c, 1), n)) return Erro(0x0208);
      fase = 2;
      pagoCentavos += n;
      const int64_t falta = totalCentavos - pagoCentavos;
      return Ok({Centavos(falta > 0 ? falta : 0), Centavos(falta < 0 ? -falta : 0)});
    }
    if (k == "0A0A") {
      if (documento != kCupom) return Erro(0x0102);
      std::vector<std::string> f(11, "");
      f[2] = Centavos(pagoCentavos);
      f[10] = std::to_string(fase);
      return Ok(f);
    }
    if (k == "0A22") {
      if (documento != kCupom && documento != kNaoFiscal) return Erro(0x0102);
      if (c.campos.size() != 8) return Erro(c.campos.size() < 8 ? 0x0204 : 0x0203);
      for (const auto& l : c.campos) linhasImpressas.push_back(l);
      return Ok();
    }
    if (k == "0A23") return Ok();
    if (k == "0A06") {
      if (documento != kCupom) return Erro(0x0102);
      if (itens == 0 || pagoCentavos < totalCentavos) return Erro(0x0A09);
      documento = kNenhum;
      ultimoDocumento = 1;
      cupomCancelavel = true;
      return Ok({std::to_string(ccf), Centavos(pagoCentavos), Centavos(pagoCentavos - totalCentavos)});
    }
    if (k == "0A18") {
      if (e == "0008") {
        if (ccdPendentes > 0 || sempre0A15) return Erro(0x0A15);
        if (documento == kCupom) {
          documento = kNenhum;
        } else if (documento == kNenhum && cupomCancelavel) {
          ++coo;
        } else {
          return Erro(documento == kNenhum ? 0x0A13 : 0x0102);
        }
        ultimoDocumento = 23;
        cupomCancelavel = false;
        return Ok({"0", Centavos(totalCentavos)});
      }
      if (documento != kCupom) return Erro(0x0102);
      return Ok({Centavos(totalCentavos), "0"});
    }
    if (k == "0E30") {
      if (documento != kNenhum) return Erro(0x0101);
      if (e == "0001") {
        if (ccdPendentes <= 0) return Erro(0x0E1C);
        --ccdPendentes;
        ++coo;
        documento = kVinculado;
        ultimoDocumento = 28;
        return Ok();
      }
      if (!formasPagamento.count(static_cast<int>(Numero(Campo(c, 0), n) ? n : -1))) return Erro(0x0908);
      // The counters' field 12: the COO before the first voucher still to be reversed.
      if (ccdPendentes == 0) cooPrimeiroCCD = coo;
      ++coo;
      ++cdc;
      ++ccdPendentes;
      documento = kVinculado;
      ultimoDocumento = 27;
      return Ok();
    }
    if (k == "0E01") {
      if (documento != kNenhum) return Erro(0x0101);
      ++coo;
      if (e == "0004") {
        ++grg;
        documento = kRelatorio;
        ultimoDocumento = 29;
      } else {
        ++gnf;
        documento = kNaoFiscal;
        fase = 1;
        totalCentavos = pagoCentavos = 0;
        itens = 0;
        ultimoDocumento = 24;
      }
      return Ok();
    }
    if (k == "0E02") {
      if (documento != kRelatorio && documento != kVinculado) return Erro(0x0102);
      linhasImpressas.push_back(Campo(c, 0));
      return Ok();
    }
    if (k == "0E15") {
      if (documento != kNaoFiscal) return Erro(0x0102);
      if (!Numero(Campo(c, 1), n)) return Erro(0x0208);
      totalCentavos += n;
      ++itens;
      return Ok({std::to_string(itens)});
    }
    if (k == "0E16" || k == "0E03") {
      if (documento != kNaoFiscal) return Erro(0x0102);
      return Ok({Centavos(totalCentavos)});
    }
    if (k == "0E1A") {
      if (documento != kNaoFiscal || itens == 0) return Erro(0x0102);
      if (!Numero(Campo(c, 1), n)) return Erro(0x0208);
      pagoCentavos += n;
      fase = 2;
      const int64_t falta = totalCentavos - pagoCentavos;
      return Ok({Centavos(falta > 0 ? falta : 0), Centavos(falta < 0 ? -falta : 0)});
    }
    if (k == "0E0B") {
      if (documento != kNaoFiscal) return Erro(0x0102);
      return Ok({"", "", Centavos(pagoCentavos)});
    }
    if (k == "0E18") {
      if (documento != kNaoFiscal) return Erro(0x0102);
      if (e == "0008") {
        documento = kNenhum;
        ultimoDocumento = 25;
      }
      return Ok({Centavos(totalCentavos), "0"});
    }
    if (k == "0E06") {
      if (documento != kRelatorio && documento != kVinculado && documento != kNaoFiscal) return Erro(0x0102);
      if (documento == kNaoFiscal && pagoCentavos < totalCentavos) return Erro(0x0A09);
      documento = kNenhum;
      return Ok();
    }
    if (k == "0802" || k == "0805") {
      if (documento != kNenhum) return Erro(0x0101);
      if (e == "0000") {
        ++coo;
        ultimoDocumento = 3;
        return Ok();
      }
      if (e == "0001") return Ok({"", "S", "LEITURA X", "LINHA 1"});
      if (e == "0003") return Ok({"", "N", "LINHA 2"});
      return Erro(0x0211);
    }
    if (k == "0801") {
      if (documento != kNenhum) return Erro(0x0102);
      if (recusaZ != 0) {
        const uint16_t codigo = recusaZ;
        if (!recusaZSempre) recusaZ = 0;
        return Erro(codigo);
      }
      if (e == "0001" && (Campo(c, 0) != data || Minutos(Campo(c, 1)) - Minutos(hora) > 5 ||
                          Minutos(hora) - Minutos(Campo(c, 1)) > 5))
        return Erro(0x0503);
      ++crz;
      ++coo;
      ultimoDocumento = 2;
      return Ok();
    }
    if (k == "0910") {
      if (documento != kNenhum) return Erro(0x0101);
      if (e == "0008" || e == "0009") return Ok({"MEMORIA FISCAL", "CRZ 1", "S"});
      if (e == "000C" || e == "000D") return Ok({"CRZ 2", "N"});
      ++coo;
      return Ok();
    }
    if (k == "0542") {
      std::vector<std::string> f;
      for (const auto& a : aliquotas) f.insert(f.end(), a.begin(), a.end());
      return Ok(f);
    }
    if (k == "0540") {
      if (!Numero(Campo(c, 0), n)) return Erro(0x0208);
      const std::string prefixo = e == "0001" ? "S" : "T";
      char indice[8];
      std::snprintf(indice, sizeof indice, "%s%02d", prefixo.c_str(), static_cast<int>(aliquotas.size() + 1) % 100);
      char valor[8];
      std::snprintf(valor, sizeof valor, "%04d", static_cast<int>(n));
      aliquotas.push_back({indice, valor, "0"});
      return Ok();
    }
    if (k == "0901") {
      if (e == "0002") return Ok({std::to_string(relatorios.size())});
      if (!contagemFormasTexto.empty()) return Ok({contagemFormasTexto});
      return Ok({std::to_string(contagemFormas >= 0 ? static_cast<size_t>(contagemFormas) : formasPagamento.size())});
    }
    if (k == "050D") {
      if (!Numero(Campo(c, 0), n) || !formasPagamento.count(static_cast<int>(n))) return Erro(0x090C);
      const auto& f = formasPagamento[static_cast<int>(n)];
      return Ok({f.first, f.second ? "S" : "N"});
    }
    if (k == "050C") {
      if (!Numero(Campo(c, 0), n) || n < 1 || n > 20) return Erro(0x050E);
      if (formasPagamento.count(static_cast<int>(n))) return Erro(0x050D);
      formasPagamento[static_cast<int>(n)] = {Campo(c, 1), e == "0001"};
      return Ok();
    }
    if (k == "0902") {
      if (!Numero(Campo(c, 0), n) || n < 1) return Erro(0x0701);
      if (e == "0000") {
        if (!formasPagamento.count(static_cast<int>(n))) return Erro(0x090C);
        return Ok({formasPagamento[static_cast<int>(n)].first, "0"});
      }
      if (e == "0001") {
        if (n > static_cast<int64_t>(naoFiscais.size())) return Erro(0x0701);
        return Ok({naoFiscais[static_cast<size_t>(n - 1)], "0", "0"});
      }
      if (e == "0002") {
        if (n > static_cast<int64_t>(relatorios.size())) return Erro(0x0701);
        return Ok({relatorios[static_cast<size_t>(n - 1)], "0"});
      }
      return Erro(0x0211);
    }
    if (k == "0570") {
      relatorios.push_back(Campo(c, 0));
      return Ok();
    }
    if (k == "0572") {
      naoFiscais.push_back(Campo(c, 0));
      return Ok();
    }
    if (k == "0903") {
      if (documento != kCupom) return Erro(0x0102);
      return Ok({std::to_string(itens)});
    }
    if (k == "090D") {
      // The data of the Z whose CRZ is asked: counters, totals, date and time, grand total, then
      // the pairs of rate and total (ICMS with 0000, ISSQN with 0001).
      if (Campo(c, 0) != std::to_string(crz)) return Erro(0x0701);
      std::vector<std::string> f(25, "0");
      f[0] = std::to_string(crz);
      f[1] = std::to_string(coo);
      f[2] = std::to_string(cro);
      f[3] = "10000";
      f[10] = "150";
      f[22] = dataUltimaZ;
      f[23] = horaUltimaZ;
      f[24] = "123456";
      if (e == "0000") f.insert(f.end(), {"1800", "5000", "0700", "100"});
      if (e == "0001") f.insert(f.end(), {"0500", "2000"});
      return Ok(f);
    }
    if (k == "0707" || k == "0702" || k == "0701" || k == "0510" || k == "0210") return Ok();
    if (k == "0708" || k == "0511" || k == "0513") return Ok({simNao});
    if (k == "0551") return Ok({operador});
    if (k == "0550") {
      if (documento != kNenhum) return Erro(0x0101);
      operador = Campo(c, 0);
      return Ok();
    }
    if (k == "EE18" || k == "EE1A" || k == "EE10" || k == "EE12") {
      if (!imprimeCheque) return Erro(0x0307);
      return Ok();
    }
    if (k == "0721" || k == "0722") return leituraCMC7 ? Ok() : Erro(0x0307);
    if (k == "0724") return leituraCMC7 ? Ok(camposCMC7) : Erro(0x0307);
    return Erro(0x0202);
  }
  static int Minutos(const std::string& hhnnss) {
    if (hhnnss.size() < 4) return -10000;
    return std::stoi(hhnnss.substr(0, 2)) * 60 + std::stoi(hhnnss.substr(2, 2));
  }
};

// The stand-in on the serial line: frames in, ACK and framed replies out.
class ImpressoraEpson {
 public:
  // kSomaSempreErrada: the reply and every resending of it come with a bad sum.
  enum Falha { kNenhuma, kSemACK, kSomaErrada, kSequenciaErrada, kIntermediaria, kRespostaSemACK, kSomaSempreErrada };

  // The speed the line is set to (0: the stand-in does not look); the kit gives it.
  std::function<int()> velocidadeDaLinha;
  int velocidadeDaImpressora = 0;

  // The next reply comes with this fault (once).
  void Falhar(Falha f) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->falha = f;
  }
  // The printer's model, changed or read under its lock.
  template <class Funcao>
  auto ComModelo(Funcao f) {
    std::lock_guard<std::mutex> trava(F->mutex);
    return f(F->modelo);
  }
  std::vector<std::string> Comandos() {
    return ComModelo([](ImpressoraEpsonModelo& m) { return m.Comandos(); });
  }
  // How many frames came with a sum that did not check, and how many NAKs the driver sent.
  int NAKsRecebidos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->naks;
  }
  int ACKsRecebidos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->acks;
  }

  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    if (velocidadeDaImpressora != 0 && velocidadeDaLinha && velocidadeDaLinha() != velocidadeDaImpressora) {
      F->entrada.clear();
      return "";  // garbage at the wrong speed: the printer stays silent
    }
    F->entrada += recebido;
    std::string saida;
    for (;;) {
      // Between frames only the driver's ACK or NAK.
      while (!F->entrada.empty() && F->entrada[0] != '\x02') {
        if (F->entrada[0] == '\x15') {
          ++F->naks;
          saida += F->ultimaResposta;
        } else if (F->entrada[0] == '\x06') {
          ++F->acks;
          // The block before was taken: the real reply follows.
          saida += F->pendente;
          F->pendente.clear();
        }
        F->entrada.erase(0, 1);
      }
      const size_t etx = FimDoQuadro(F->entrada);
      if (etx == std::string::npos || F->entrada.size() < etx + 5) break;
      const std::string quadro = F->entrada.substr(0, etx + 5);
      F->entrada.erase(0, etx + 5);
      if (Soma(quadro.substr(0, etx + 1)) != quadro.substr(etx + 1)) {
        saida += '\x15';
        continue;
      }
      saida += Atender(quadro, etx);
    }
    return saida;
  }

  // The byte sum of a frame as 4 upper-case hexadecimal digits.
  static std::string Soma(const std::string& bytes) {
    unsigned soma = 0;
    for (unsigned char c : bytes) soma += c;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", soma & 0xFFFF);
    return buf;
  }
  static bool Especial(unsigned char c) { return c == 0x02 || c == 0x03 || (c >= 0x1A && c <= 0x1F); }
  static std::string Escapar(const std::string& campo) {
    std::string r;
    for (unsigned char c : campo) {
      if (Especial(c)) r += '\x1B';
      r += static_cast<char>(c);
    }
    return r;
  }
  // A reply frame: STX, seq, printer status, fiscal status, an unused field, the return code, an
  // empty field before the data, the data, ETX, sum.
  static std::string Quadro(uint8_t seq, const RespostaEpsonModelo& r) {
    auto palavra = [](uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };
    std::string q = "\x02";
    q += static_cast<char>(seq);
    q += Escapar(palavra(r.statusImpressora)) + '\x1C' + Escapar(palavra(r.statusFiscal)) + '\x1C' +
         Escapar(std::string(2, '\0')) + '\x1C' + Escapar(palavra(r.retorno));
    if (!r.campos.empty()) {
      q += '\x1C';
      for (const auto& c : r.campos) q += '\x1C' + Escapar(c);
    }
    q += '\x03';
    return q + Soma(q);
  }

 private:
  // The position of the ETX that ends the frame (an escaped 03 is data).
  static size_t FimDoQuadro(const std::string& e) {
    for (size_t i = 2; i < e.size(); ++i) {
      if (e[i] == '\x1B') {
        ++i;
        continue;
      }
      if (e[i] == '\x03') return i;
    }
    return std::string::npos;
  }

  std::string Atender(const std::string& quadro, size_t etx) {
    const uint8_t seq = static_cast<uint8_t>(quadro[1]);
    // A frame resent whole (same sequence, same bytes) is answered again, not executed again.
    if (quadro == F->ultimoQuadro && !F->ultimaResposta.empty()) return "\x06" + F->ultimaResposta;
    std::vector<std::string> campos(1);
    for (size_t i = 2; i < etx; ++i) {
      if (quadro[i] == '\x1B' && i + 1 < etx && Especial(static_cast<unsigned char>(quadro[i + 1]))) {
        campos.back() += quadro[++i];
      } else if (quadro[i] == '\x1C') {
        campos.emplace_back();
      } else {
        campos.back() += quadro[i];
      }
    }
    if (campos.size() < 2 || campos[0].size() != 2 || campos[1].size() != 2) {
      return "\x06" + Quadro(seq, RespostaEpsonModelo{0, 0, 0x0201, {}});
    }
    ComandoEpsonRecebido c;
    c.comando = Hex(campos[0]);
    c.extensao = Hex(campos[1]);
    c.campos.assign(campos.begin() + 2, campos.end());
    const Falha falha = F->falha;
    F->falha = kNenhuma;
    if (falha == kSemACK) {
      F->modelo.recebidos.push_back(c);
      return "";
    }
    const std::string resposta = Quadro(seq, F->modelo.Executar(c));
    F->ultimoQuadro = quadro;
    F->ultimaResposta = resposta;
    switch (falha) {
      case kSomaErrada:
      case kSomaSempreErrada: {
        std::string ruim = resposta;
        ruim[ruim.size() - 1] = ruim[ruim.size() - 1] == '0' ? '1' : '0';
        if (falha == kSomaSempreErrada) F->ultimaResposta = ruim;
        return "\x06" + ruim;
      }
      case kSequenciaErrada: {
        RespostaEpsonModelo outra;
        outra.retorno = 0x0101;
        F->pendente = resposta;
        return "\x06" + Quadro(static_cast<uint8_t>(seq == 200 ? 201 : 200), outra);
      }
      case kIntermediaria:
        return std::string("\x06\x02\x80\x03", 4) + "0085" + resposta;
      case kRespostaSemACK:
        return resposta;
      default:
        return "\x06" + resposta;
    }
  }
  static std::string Hex(const std::string& bytes) {
    std::string r;
    char buf[4];
    for (unsigned char c : bytes) {
      std::snprintf(buf, sizeof buf, "%02X", c);
      r += buf;
    }
    return r;
  }

  struct Estado {
    std::mutex mutex;
    ImpressoraEpsonModelo modelo;
    std::string entrada, ultimoQuadro, ultimaResposta, pendente;
    Falha falha = kNenhuma;
    int naks = 0, acks = 0;
  };
  std::shared_ptr<Estado> F = std::make_shared<Estado>();
};

}  // namespace orvo::ecf::testing
