// tests/support/gerenciador_tef_test_support.h — a TEF-dial payment manager for tests: a thread on
// an exchange folder that picks up each "SOL.GLB" (recording its bytes and whether it was whole),
// answers sale requests as scripted in "RESP.GLB", signals the voucher print file and writes the
// voucher response "Tef_dial/Resp/Intpos.001" in Windows-1252. The exchange's pauses go through
// Dormir, which moves the manager's clock on and returns once it has made a whole pass, so a
// test takes no real waiting and does not depend on the machine's speed.
//
// GerenciadorTEFArquivos speaks the field-line dialect of the card-payment component's file
// managers ("000-000 = CRT" ... "999-999 = 0"): it takes each whole request from its request
// file, answers with a status file and, for transactions, a reply file, as scripted. It refuses
// what a manager refuses: a request cut short is left alone, an unknown operation, a missing
// identifier or amount, and a confirmation, undoing or cancellation of a transaction it never
// approved (or already settled) get no status at all. In the dialect of the automation
// managers (PayGo, Scope/Getcard: `versaoInterface` set) a transaction request must also say
// who the point of sale is: 733-000 the manager's interface version and 706-000 a capabilities
// number; the approval carries the scripted 7xx lines.
//
// GerenciadorBanese speaks the Banese program's one-line files and GerenciadorTicketCar the
// TicketCar program's field lines (see each).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// The file of that path below the root, each part found without regard to letter case.
inline std::filesystem::path AcharSemCaixa(const std::filesystem::path& raiz, const std::string& relativo) {
  auto minusculas = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  std::filesystem::path atual = raiz;
  std::error_code erro;
  for (const auto& parte : std::filesystem::path(relativo)) {
    std::filesystem::path achado = atual / parte;
    if (!std::filesystem::exists(achado, erro))
      for (std::filesystem::directory_iterator it(atual, erro), fim; !erro && it != fim; it.increment(erro))
        if (minusculas(it->path().filename().string()) == minusculas(parte.string())) achado = it->path();
    atual = achado;
  }
  return atual;
}

// Written whole under a temporary name, then renamed, as a manager writes its answers.
inline void GravarInteiro(const std::filesystem::path& destino, const std::string& bytes) {
  const std::filesystem::path temporario = destino.parent_path() / ".gerenciador.tmp";
  orvo::testing::WriteFileBytes(temporario, bytes);
  std::filesystem::rename(temporario, destino);
}

// Field lines "key = value" (CR LF ends) as a map.
inline std::map<std::string, std::string> LerCampos(const std::string& bytes) {
  std::map<std::string, std::string> campos;
  size_t inicio = 0;
  while (inicio < bytes.size()) {
    size_t fim = bytes.find("\r\n", inicio);
    if (fim == std::string::npos) fim = bytes.size();
    const std::string linha = bytes.substr(inicio, fim - inicio);
    inicio = fim + 2;
    const size_t igual = linha.find(" = ");
    if (igual != std::string::npos) campos[linha.substr(0, igual)] = linha.substr(igual + 3);
  }
  return campos;
}

// The thread of a payment manager and its clock: each pass of the thread is a round of the
// manager (`Rodada`, which takes the lock itself); Dormir moves the clock on and returns once the
// thread has made a whole pass. A manager starts the thread when it is built and stops it
// before its own members go.
class GerenciadorEmThread {
 public:
  virtual ~GerenciadorEmThread() = default;
  // One pause of the exchange: the manager's clock moves on, then a whole pass runs.
  void Dormir(int ms) {
    std::unique_lock l(m_);
    relogio_ms_ += ms;
    const int64_t alvo = passes_ + 2;
    cv_.wait_for(l, std::chrono::seconds(10), [&] { return passes_ >= alvo; });
  }
  int64_t RelogioMs() {
    std::lock_guard l(m_);
    return relogio_ms_;
  }

 protected:
  virtual void Rodada() = 0;
  void Iniciar() { thread_ = std::thread([this] { Rodar(); }); }
  void Parar() {
    parar_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::mutex m_;
  int64_t relogio_ms_ = 0;

 private:
  void Rodar() {
    while (!parar_) {
      Rodada();
      {
        std::lock_guard l(m_);
        ++passes_;
      }
      cv_.notify_all();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::condition_variable cv_;
  int64_t passes_ = 0;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

class GerenciadorTEFSimulado : public GerenciadorEmThread {
 public:
  // The answer to one sale request.
  enum class Resposta {
    Aprovar,              // "APROVADO"
    AprovarMinusculas,    // "aprovado " (lower case, a trailing blank)
    Recusar,              // "NEGADA"
    VazioDepoisAprovar,   // an empty first line, "APROVADO" 2.5 s later (after the first reading)
    VazioSempre,          // an empty first line that stays so
    Silencio,             // no answer at all
  };
  struct Roteiro {
    std::vector<Resposta> respostas{Resposta::Aprovar};  // one per sale request; the last repeats
    std::string imprime = "Imprime.txt";                 // the name of the voucher print signal
    std::string intpos;                                  // the voucher response, cp1252 bytes
  };

  GerenciadorTEFSimulado(std::filesystem::path raiz, Roteiro roteiro)
      : raiz_(std::move(raiz)), roteiro_(std::move(roteiro)) {
    std::filesystem::create_directories(raiz_);
    Iniciar();
  }
  ~GerenciadorTEFSimulado() override { Parar(); }
  GerenciadorTEFSimulado(const GerenciadorTEFSimulado&) = delete;
  GerenciadorTEFSimulado& operator=(const GerenciadorTEFSimulado&) = delete;

  // Each request taken, as bytes.
  std::vector<std::string> Pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }
  // How many requests were seen before their writer had finished them.
  int Parciais() {
    std::lock_guard l(m_);
    return parciais_;
  }

 private:
  void Gravar(const std::filesystem::path& arquivo, const std::string& bytes) {
    const std::filesystem::path temporario = raiz_ / ".gerenciador.tmp";
    orvo::testing::WriteFileBytes(temporario, bytes);
    std::filesystem::rename(temporario, arquivo);
  }

  void Rodada() override {
    std::lock_guard l(m_);
    std::error_code erro;
    if (reescrever_em_ >= 0 && relogio_ms_ >= reescrever_em_) {
      Gravar(raiz_ / "RESP.GLB", "APROVADO\r\n");
      reescrever_em_ = -1;
    }
    const std::filesystem::path sol = raiz_ / "SOL.GLB";
    if (!std::filesystem::exists(sol, erro)) return;
    std::string pedido;
    try {
      pedido = orvo::testing::ReadFileBytes(sol);
    } catch (const std::exception&) {
      return;
    }
    if (!pedido.ends_with("CARTAO\r\n") && pedido != "IMPTEF\r\n") {
      ++parciais_;
      return;
    }
    std::filesystem::remove(sol, erro);
    pedidos_.push_back(pedido);
    if (pedido == "IMPTEF\r\n") return;
    const Resposta r = roteiro_.respostas[std::min(vendas_++, roteiro_.respostas.size() - 1)];
    if (r == Resposta::Silencio) return;
    // The voucher is ready when the sale is answered; the print signal comes with it.
    std::filesystem::create_directories(raiz_ / "Tef_dial" / "Resp");
    if (!roteiro_.intpos.empty()) Gravar(raiz_ / "Tef_dial" / "Resp" / "Intpos.001", roteiro_.intpos);
    Gravar(raiz_ / roteiro_.imprime, "");
    switch (r) {
      case Resposta::Aprovar: Gravar(raiz_ / "RESP.GLB", "APROVADO\r\n000-000 = CRT\r\n"); break;
      case Resposta::AprovarMinusculas: Gravar(raiz_ / "RESP.GLB", "aprovado \r\n"); break;
      case Resposta::Recusar: Gravar(raiz_ / "RESP.GLB", "NEGADA\r\n"); break;
      case Resposta::VazioDepoisAprovar:
        Gravar(raiz_ / "RESP.GLB", "\r\n");
        reescrever_em_ = relogio_ms_ + 2500;
        break;
      case Resposta::VazioSempre: Gravar(raiz_ / "RESP.GLB", ""); break;
      case Resposta::Silencio: break;
    }
  }

  std::filesystem::path raiz_;
  Roteiro roteiro_;
  int64_t reescrever_em_ = -1;
  size_t vendas_ = 0;
  std::vector<std::string> pedidos_;
  int parciais_ = 0;
};


// A file manager of the card-payment component (TEF_DIAL and its kin).
class GerenciadorTEFArquivos : public GerenciadorEmThread {
 public:
  enum class Status { Normal, Nenhum, IDErrado, SemTrailer };
  // Ilegivel: a reply cut short (no trailer), which no manager's reader can take.
  enum class Resposta { Aprovar, Recusar, Silencio, VelhaDepoisCerta, Ilegivel };
  // The answer to one transaction request (not ATV, CNF or NCN, which get their status only).
  struct Passo {
    Status status = Status::Normal;
    Resposta resposta = Resposta::Aprovar;
    int atrasoRespostaMs = 0;  // on the manager's clock
    std::string textoOperador = "Transacao aprovada";
    std::string linhasExtras;  // lines added to an approval ("737-000 = 1\r\n...")
    // Lines of the reply whose text is replaced, or whose key is ("003-000" → "1O0" writes
    // "003-000 = 1O0"; a value starting with "=" renames the key: "=0O3-000").
    std::map<std::string, std::string> camposAlterados = {};
  };
  // The manager's files below the root, "/"-separated, in the letter case the manager uses.
  struct Arquivos {
    std::string req = "TEF_DIAL/req/intpos.001";
    std::string resp = "TEF_DIAL/resp/intpos.001";
    std::string sts = "TEF_DIAL/resp/intpos.sts";
  };
  struct Roteiro {
    Arquivos arquivos;
    std::vector<Passo> passos{Passo{}};  // one per transaction request; the last repeats
    Status statusSemTransacao = Status::Normal;  // of ATV, CNF and NCN
    int linhasComprovante = 3;  // of each copy of an approved voucher
    std::string versaoInterface;  // the automation dialect's 733-000; empty: the plain dialect
  };
  // One transaction the manager approved, by its network and NSU.
  struct Transacao {
    std::string header, rede, nsu, valor;
    std::string estado;  // "pendente", "confirmada", "desfeita", "cancelando", "cancelada"
  };

  GerenciadorTEFArquivos(std::filesystem::path raiz, Roteiro roteiro)
      : raiz_(std::move(raiz)), roteiro_(std::move(roteiro)) {
    std::filesystem::create_directories(raiz_ / std::filesystem::path(roteiro_.arquivos.req).parent_path());
    std::filesystem::create_directories(raiz_ / std::filesystem::path(roteiro_.arquivos.resp).parent_path());
    Iniciar();
  }
  ~GerenciadorTEFArquivos() override { Parar(); }
  GerenciadorTEFArquivos(const GerenciadorTEFArquivos&) = delete;
  GerenciadorTEFArquivos& operator=(const GerenciadorTEFArquivos&) = delete;

  // Each request taken, as its lines "key" → "value".
  std::vector<std::map<std::string, std::string>> Pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }
  std::vector<std::string> Headers() {
    std::lock_guard l(m_);
    std::vector<std::string> h;
    for (const auto& p : pedidos_) h.push_back(p.count("000-000") ? p.at("000-000") : "");
    return h;
  }
  // Requests seen before their writer had finished them.
  int Parciais() {
    std::lock_guard l(m_);
    return parciais_;
  }
  // Requests refused, with the reason.
  std::vector<std::string> Recusados() {
    std::lock_guard l(m_);
    return recusados_;
  }
  std::vector<Transacao> Transacoes() {
    std::lock_guard l(m_);
    return transacoes_;
  }
  // A transaction approved before this manager started (of an earlier run).
  void Conhecer(Transacao t) {
    std::lock_guard l(m_);
    transacoes_.push_back(std::move(t));
  }

 private:
  std::filesystem::path Achar(const std::string& relativo) const { return AcharSemCaixa(raiz_, relativo); }

  void Gravar(const std::string& relativo, const std::string& texto) { GravarInteiro(Achar(relativo), texto); }

  static std::map<std::string, std::string> Ler(const std::string& bytes) { return LerCampos(bytes); }

  std::string Resposta(const std::map<std::string, std::string>& p, const std::string& id, const Passo& passo,
                       bool aprovar) {
    const std::string header = p.at("000-000");
    std::string r = "000-000 = " + header + "\r\n001-000 = " + id + "\r\n";
    if (p.count("002-000")) r += "002-000 = " + p.at("002-000") + "\r\n";
    if (p.count("003-000")) r += "003-000 = " + p.at("003-000") + "\r\n";
    r += std::string("009-000 = ") + (aprovar ? "0" : "5") + "\r\n";
    if (!aprovar) return Alterar(r + "030-000 = Transacao negada\r\n999-999 = 0\r\n", passo);
    const std::string nsu = header == "CNC" ? p.at("012-000") : std::to_string(100000 + ++ultimo_nsu_);
    r += "010-000 = REDECARD\r\n010-004 = 411111\r\n010-005 = 1111\r\n012-000 = " + nsu +
         "\r\n013-000 = 654321\r\n022-000 = 15122026\r\n023-000 = 101500\r\n027-000 = FIN" + nsu +
         "\r\n028-000 = " + std::to_string(roteiro_.linhasComprovante) + "\r\n";
    char seq[16];
    for (int n = 1; n <= 2 * roteiro_.linhasComprovante; ++n) {
      std::snprintf(seq, sizeof seq, "%03d", n);
      r += std::string("029-") + seq + " = \"" + (n <= roteiro_.linhasComprovante ? "VIA CLIENTE " : "VIA LOJA ") +
           header + " " + nsu + " L" + std::to_string(n) + "\"\r\n";
    }
    if (!passo.textoOperador.empty()) r += "030-000 = " + passo.textoOperador + "\r\n";
    r += passo.linhasExtras;
    r += "040-000 = VISA\r\n300-001 = 1229\r\n999-999 = 0\r\n";
    if (header != "CNC")  // every approved transaction with a voucher waits for its settlement
      transacoes_.push_back({header, "REDECARD", nsu, p.count("003-000") ? p.at("003-000") : "", "pendente"});
    return Alterar(r, passo);
  }

  static std::string Alterar(std::string r, const Passo& passo) {
    for (const auto& [chave, texto] : passo.camposAlterados) {
      const size_t inicio = r.find(chave + " = ");
      if (inicio == std::string::npos) continue;
      const size_t fim = r.find("\r\n", inicio);
      const std::string linha = !texto.empty() && texto[0] == '='
                                    ? texto.substr(1) + r.substr(inicio + chave.size(), fim - inicio - chave.size())
                                    : chave + " = " + texto;
      r.replace(inicio, fim - inicio, linha);
    }
    return r;
  }

  // Whether the request names a transaction this manager approved and may still settle so.
  std::string Conferir(const std::map<std::string, std::string>& p, const std::string& header) {
    static const std::set<std::string> conhecidos{"ATV", "ADM", "CRT", "CHQ", "CNC", "CNF", "NCN", "PRE", "CDP", "PIX"};
    if (!conhecidos.count(header)) return "operação desconhecida: " + header;
    if (!p.count("001-000")) return "sem identificação";
    if (!roteiro_.versaoInterface.empty() && header != "ATV" && header != "CNF" && header != "NCN") {
      if (!p.count("733-000") || p.at("733-000") != roteiro_.versaoInterface) return "versão da interface ausente ou errada";
      if (!p.count("706-000") || p.at("706-000").empty() ||
          p.at("706-000").find_first_not_of("0123456789") != std::string::npos)
        return "capacidades da automação ausentes";
    }
    if ((header == "CRT" || header == "CHQ" || header == "PIX") &&
        (!p.count("003-000") || p.at("003-000").find_first_not_of("0123456789") != std::string::npos))
      return "sem valor";
    if (header == "CNF" || header == "NCN" || header == "CNC") {
      const std::string rede = p.count("010-000") ? p.at("010-000") : "";
      const std::string nsu = p.count("012-000") ? p.at("012-000") : "";
      for (Transacao& t : transacoes_)
        if (t.rede == rede && t.nsu == nsu) {
          if (header == "CNF" && t.estado == "pendente") return t.estado = "confirmada", "";
          if (header == "CNF" && t.estado == "confirmada") return "";  // confirming again is harmless
          if (header == "NCN" && (t.estado == "pendente" || t.estado == "desfeita")) return t.estado = "desfeita", "";
          if (header == "CNC" && t.estado == "confirmada") return t.estado = "cancelando", "";
          if (header == "CNF" && t.estado == "cancelando") return t.estado = "cancelada", "";
          if (header == "NCN" && t.estado == "cancelando") return t.estado = "confirmada", "";
          return header + " de transação " + t.estado + ": " + nsu;
        }
      return header + " de transação desconhecida: " + rede + "/" + nsu;
    }
    return "";
  }

  void Rodada() override {
    std::lock_guard l(m_);
    std::error_code erro;
    if (!adiada_.empty() && relogio_ms_ >= adiada_em_ && !(esperar_apagar_ && std::filesystem::exists(Achar(roteiro_.arquivos.resp), erro))) {
      Gravar(roteiro_.arquivos.resp, adiada_);
      adiada_.clear();
      esperar_apagar_ = false;
    }
    const std::filesystem::path req = Achar(roteiro_.arquivos.req);
    if (!std::filesystem::is_regular_file(req, erro)) return;
    std::string bytes;
    try {
      bytes = orvo::testing::ReadFileBytes(req);
    } catch (const std::exception&) {
      return;
    }
    if (!bytes.ends_with("999-999 = 0\r\n")) {
      ++parciais_;
      return;
    }
    std::filesystem::remove(req, erro);
    const auto p = Ler(bytes);
    pedidos_.push_back(p);
    const std::string header = p.count("000-000") ? p.at("000-000") : "";
    const std::string motivo = Conferir(p, header);
    if (!motivo.empty()) {
      recusados_.push_back(motivo);
      return;
    }
    const bool transacao = header != "ATV" && header != "CNF" && header != "NCN";
    const Passo passo =
        transacao ? roteiro_.passos[std::min(transacoes_pedidas_++, roteiro_.passos.size() - 1)] : Passo{};
    const Status status = transacao ? passo.status : roteiro_.statusSemTransacao;
    const std::string id = p.at("001-000");
    if (status != Status::Nenhum) {
      std::string sts = "000-000 = " + header + "\r\n001-000 = " + (status == Status::IDErrado ? id + "9" : id) + "\r\n";
      if (status != Status::SemTrailer) sts += "999-999 = 0\r\n";
      Gravar(roteiro_.arquivos.sts, sts);
    }
    if (!transacao || status != Status::Normal || passo.resposta == Resposta::Silencio) return;
    if (passo.resposta == Resposta::Ilegivel) {
      Gravar(roteiro_.arquivos.resp, "000-000 = " + header + "\r\n001-000 = " + id + "\r\n009-0");
      return;
    }
    const std::string resposta = Resposta(p, id, passo, passo.resposta != Resposta::Recusar);
    if (passo.resposta == Resposta::VelhaDepoisCerta) {
      // A reply left over from an earlier request first; the right one once it has been taken away.
      Gravar(roteiro_.arquivos.resp, "000-000 = " + header + "\r\n001-000 = 1\r\n009-000 = 0\r\n999-999 = 0\r\n");
      esperar_apagar_ = true;
      adiada_ = resposta;
      adiada_em_ = relogio_ms_;
    } else if (passo.atrasoRespostaMs > 0) {
      adiada_ = resposta;
      adiada_em_ = relogio_ms_ + passo.atrasoRespostaMs;
    } else {
      Gravar(roteiro_.arquivos.resp, resposta);
    }
  }

  std::filesystem::path raiz_;
  Roteiro roteiro_;
  size_t transacoes_pedidas_ = 0;
  int ultimo_nsu_ = 0;
  std::string adiada_;
  int64_t adiada_em_ = 0;
  bool esperar_apagar_ = false;
  std::vector<std::map<std::string, std::string>> pedidos_;
  std::vector<std::string> recusados_;
  std::vector<Transacao> transacoes_;
  int parciais_ = 0;
};

// The Banese card program: takes each whole "bcard/req/pergunta.txt" (one line), answers a
// sale ("SP0001TTTTC" and twelve digits, not zero), an L or an M request with
// "bcard/resp/status.txt" and then "bcard/resp/resposta.txt", whose first line holds the
// scripted code at characters 19–20 and the receipt (or the refusal's text) from character 25.
// A confirmation "CF0000TTTT00" settles the approved sales and L requests and gets no answer.
// It refuses (records, answers nothing) any other line, a sale of zero, and a confirmation
// with nothing to confirm.
class GerenciadorBanese : public GerenciadorEmThread {
 public:
  struct Passo {
    std::string codigo = "00";
    std::string texto = "COMPROVANTE BANESE VENDA APROVADA NSU 000123 VIA DO CLIENTE";
    bool silencio = false;  // no status, no response
  };
  struct Roteiro {
    std::vector<Passo> passos{Passo{}};  // one per SP request; the last repeats
  };

  GerenciadorBanese(std::filesystem::path raiz, Roteiro roteiro) : raiz_(std::move(raiz)), roteiro_(std::move(roteiro)) {
    std::filesystem::create_directories(raiz_ / "bcard" / "req");
    std::filesystem::create_directories(raiz_ / "bcard" / "resp");
    Iniciar();
  }
  ~GerenciadorBanese() override { Parar(); }
  GerenciadorBanese(const GerenciadorBanese&) = delete;
  GerenciadorBanese& operator=(const GerenciadorBanese&) = delete;

  // Each request line taken, in order (refused ones too).
  std::vector<std::string> Pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }
  std::vector<std::string> Recusados() {
    std::lock_guard l(m_);
    return recusados_;
  }
  int Confirmadas() {
    std::lock_guard l(m_);
    return confirmadas_;
  }
  // Transactions approved before this program started (of an earlier run), still to confirm.
  void Conhecer(int aprovadas) {
    std::lock_guard l(m_);
    aConfirmar_ += aprovadas;
  }
  // The first response line of a code and text, as this program writes it.
  static std::string PrimeiraLinha(const std::string& codigo, const std::string& texto) {
    return "BANESE000000000001" + codigo + "0000" + texto;
  }

 private:
  void Rodada() override {
    std::lock_guard l(m_);
    std::error_code erro;
    const std::filesystem::path req = AcharSemCaixa(raiz_, "bcard/req/pergunta.txt");
    if (!std::filesystem::is_regular_file(req, erro)) return;
    std::string bytes;
    try {
      bytes = orvo::testing::ReadFileBytes(req);
    } catch (const std::exception&) {
      return;
    }
    if (!bytes.ends_with("\r\n")) return;  // not whole yet
    std::filesystem::remove(req, erro);
    const std::string linha = bytes.substr(0, bytes.size() - 2);
    pedidos_.push_back(linha);
    if (linha == "CF0000TTTT00") {
      // Confirming again is harmless; a confirmation before any approval is not.
      if (aConfirmar_ == 0 && confirmadas_ == 0) return void(recusados_.push_back("confirmação sem transação"));
      if (aConfirmar_ > 0) --aConfirmar_, ++confirmadas_;
      return;
    }
    const bool venda = linha.size() == 23 && linha.starts_with("SP0001TTTTC") &&
                       linha.find_first_not_of("0123456789", 11) == std::string::npos;
    if (venda && linha.substr(11) == std::string(12, '0')) return void(recusados_.push_back("venda de valor zero"));
    if (!venda && linha != "SP0001TTTTL" && linha != "SP0001TTTTM") return void(recusados_.push_back("pedido: " + linha));
    const Passo passo = roteiro_.passos[std::min(pedidas_++, roteiro_.passos.size() - 1)];
    if (passo.silencio) return;
    GravarInteiro(AcharSemCaixa(raiz_, "bcard/resp/status.txt"), "OK\r\n");
    GravarInteiro(AcharSemCaixa(raiz_, "bcard/resp/resposta.txt"), PrimeiraLinha(passo.codigo, passo.texto) + "\r\n");
    if (passo.codigo == "00" && linha != "SP0001TTTTM") ++aConfirmar_;
  }

  std::filesystem::path raiz_;
  Roteiro roteiro_;
  size_t pedidas_ = 0;
  int aConfirmar_ = 0, confirmadas_ = 0;
  std::vector<std::string> pedidos_, recusados_;
};

// The TicketCar program: the point of sale starts "TCS/tcs.exe" for every request (the test
// program records its arguments in "TCS/argv.txt", one line per start); this thread then takes
// the whole "TCS/TX/INTTCS.001" and answers with the status "TCS/RX/INTTCS.RET" (517-000 the
// scripted code, 517-001 its reason) and, unless scripted otherwise, the response
// "TCS/RX/INTTCS.001" (514-000 lines, 515-NNN each quoted). It takes a request only once the
// program has been started for it, and refuses (records, answers nothing) a sale without its
// amount, till, store or time, an administrative request without its time, and a price list
// sent without "/A".
class GerenciadorTicketCar : public GerenciadorEmThread {
 public:
  struct Passo {
    int codigo = 0;
    std::string motivo;
    bool resposta = true;
    std::vector<std::string> comprovante{"\"TICKETCAR\"", "\"VENDA APROVADA\""};
  };
  struct Roteiro {
    std::vector<Passo> passos{Passo{}};
  };

  GerenciadorTicketCar(std::filesystem::path raiz, Roteiro roteiro)
      : raiz_(std::move(raiz)), roteiro_(std::move(roteiro)) {
    std::filesystem::create_directories(raiz_ / "TCS" / "TX");
    std::filesystem::create_directories(raiz_ / "TCS" / "RX");
    Iniciar();
  }
  ~GerenciadorTicketCar() override { Parar(); }
  GerenciadorTicketCar(const GerenciadorTicketCar&) = delete;
  GerenciadorTicketCar& operator=(const GerenciadorTicketCar&) = delete;

  // Each request taken, as its bytes, and the program's arguments at its start.
  struct Pedido {
    std::string bytes;
    std::string argumentos;
  };
  std::vector<Pedido> Pedidos() {
    std::lock_guard l(m_);
    return pedidos_;
  }
  std::vector<std::string> Recusados() {
    std::lock_guard l(m_);
    return recusados_;
  }

 private:
  std::vector<std::string> Partidas() {
    std::vector<std::string> linhas;
    std::string bytes;
    try {
      bytes = orvo::testing::ReadFileBytes(raiz_ / "TCS" / "argv.txt");
    } catch (const std::exception&) {
      return linhas;
    }
    for (size_t inicio = 0, fim; (fim = bytes.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
      linhas.push_back(bytes.substr(inicio, fim - inicio));
    return linhas;
  }

  static bool Numero(const std::map<std::string, std::string>& p, const std::string& chave) {
    return p.count(chave) && !p.at(chave).empty() && p.at(chave).find_first_not_of("0123456789") == std::string::npos;
  }

  void Rodada() override {
    std::lock_guard l(m_);
    std::error_code erro;
    const std::filesystem::path req = AcharSemCaixa(raiz_, "TCS/TX/INTTCS.001");
    if (!std::filesystem::is_regular_file(req, erro)) return;
    const std::vector<std::string> partidas = Partidas();
    if (partidas.size() <= pedidos_.size()) return;  // the program has not started for it yet
    std::string bytes;
    try {
      bytes = orvo::testing::ReadFileBytes(req);
    } catch (const std::exception&) {
      return;
    }
    std::filesystem::remove(req, erro);
    const std::string argumentos = partidas[pedidos_.size()];
    pedidos_.push_back({bytes, argumentos});
    const auto p = LerCampos(bytes);
    const std::string header = p.count("500-000") ? p.at("500-000") : "";
    std::string motivo;
    if (header == "CRT") {
      if (!Numero(p, "501-000") || std::stol(p.at("501-000")) >= 86400) motivo = "hora";
      else if (!Numero(p, "510-000") || std::stol(p.at("510-000")) == 0) motivo = "valor";
      else if (!Numero(p, "502-000") || !Numero(p, "505-000")) motivo = "caixa ou loja";
      else if (!p.count("999-999")) motivo = "sem fim";
    } else if (header == "ADM") {
      if (!Numero(p, "501-000")) motivo = "hora";
    } else if (argumentos != "/A") {
      motivo = "lista de preços sem /A";
    }
    if (!motivo.empty()) return void(recusados_.push_back(motivo));
    const Passo passo = roteiro_.passos[std::min(pedidas_++, roteiro_.passos.size() - 1)];
    std::string ret = "517-000 = " + std::to_string(passo.codigo) + "\r\n";
    if (!passo.motivo.empty()) ret += "517-001 = " + passo.motivo + "\r\n";
    if (passo.resposta && passo.codigo == 0) {
      std::string resp = "100-000 = 01\r\n514-000 = " + std::to_string(passo.comprovante.size()) + "\r\n";
      for (size_t i = 0; i < passo.comprovante.size(); ++i) {
        const std::string seq = std::to_string(1000 + i + 1).substr(1);
        resp += "515-" + seq + " = " + passo.comprovante[i] + "\r\n";
      }
      GravarInteiro(AcharSemCaixa(raiz_, "TCS/RX/INTTCS.001"), resp);
    }
    GravarInteiro(AcharSemCaixa(raiz_, "TCS/RX/INTTCS.RET"), ret);
  }

  std::filesystem::path raiz_;
  Roteiro roteiro_;
  size_t pedidas_ = 0;
  std::vector<Pedido> pedidos_;
  std::vector<std::string> recusados_;
};

}  // namespace orvo::monitor::teste
