// ecf/ecf_test_support.h — for tests only: a driver of the model registry whose commands are
// their text and a line feed and whose replies are text up to a line feed, the stand-in printer
// that answers it (it keeps its state and refuses what it does not know), and a loopback TCP
// listener that serves one connection with such a stand-in.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf::testing {

// The model slot the test driver takes in the registry (in place of the maker's driver there).
inline constexpr TOrvoECFModelo kModeloECFTeste = ecfSwedaSTX;
inline constexpr const char* kIdentificacaoTeste = "ORVO-TESTE";

class TOrvoECFTeste : public TOrvoECFClass {
 public:
  explicit TOrvoECFTeste(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) { FModeloStr = "Teste"; }

  std::string EnviaComando_ECF(const std::string& cmd) override {
    ComandoEnviado = cmd + "\n";
    while (!TransmitirComando(ComandoEnviado)) {
    }
    LerResposta();
    std::string resposta = RespostaComando;
    if (!resposta.empty() && resposta.back() == '\n') resposta.pop_back();
    // The printer's own refusal.
    if (resposta.rfind("ERRO:", 0) == 0) throw EOrvoECFSemResposta(resposta.substr(5));
    return resposta;
  }

  bool VerificaFimLeitura(std::string& Retorno, TDateTime&) override {
    return !Retorno.empty() && Retorno.back() == '\n';
  }

  // Active only when the stand-in answers with its identification.
  void Ativar() override {
    TOrvoECFClass::Ativar();
    try {
      if (EnviaComando("ID") != kIdentificacaoTeste) throw EOrvoECFSemResposta("Não é a impressora Teste");
    } catch (...) {
      Desativar();
      throw;
    }
  }

  TOrvoECFEstado Estado() override {
    if (!Ativo()) return devices::estNaoInicializada;
    static const std::map<std::string, TOrvoECFEstado> kEstados = {{"LIVRE", devices::estLivre},
                                                                    {"VENDA", devices::estVenda},
                                                                    {"PAGAMENTO", devices::estPagamento},
                                                                    {"RELATORIO", devices::estRelatorio}};
    const auto e = kEstados.find(EnviaComando("ESTADO"));
    FEstado = e == kEstados.end() ? devices::estDesconhecido : e->second;
    return FEstado;
  }

  // Reports, linked receipts and readings: one command each; a block's line breaks travel as
  // "\n" and "\r".
  void AbreCupom() override { EnviaComando("ABRE"); }
  void AbreRelatorioGerencial(int32_t Indice) override { EnviaComando("RG " + std::to_string(Indice)); }
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t) override { EnviaComando("LRG " + Escapar(Linha)); }
  void AbreCupomVinculado(const std::string& COO, const std::string&, const std::string&, double) override {
    EnviaComando("CCD " + COO);
  }
  void LinhaCupomVinculado(const std::string& Linha) override { EnviaComando("LCCD " + Escapar(Linha)); }
  void FechaRelatorio() override { EnviaComando("FRG"); }
  void PulaLinhas(int32_t NumLinhas) override { EnviaComando("PULA " + std::to_string(NumLinhas)); }
  void CortaPapel(bool) override { EnviaComando("CORTA"); }
  void LeituraX() override { EnviaComando("LX"); }
  // The fiscal memory read back as the printer's lines.
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada) override {
    Linhas.Add(EnviaComando("LMF " + std::to_string(ReducaoInicial) + " " + std::to_string(ReducaoFinal) +
                            (Simplificada ? " S" : " C")));
  }
  void ReducaoZ(TDateTime) override { EnviaComando("RZ"); }

  // Bold and the single rule have commands of their own on this printer.
  std::string TraduzirTag(const std::string& ATag) override {
    if (ATag == "<n>") return "[N]";
    if (ATag == "</n>") return "[/N]";
    if (ATag == "</linha_simples>") return "[LS]";
    return "";
  }

  static std::string Escapar(const std::string& texto) {
    std::string r;
    for (char c : texto) r += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return r;
  }
};

// The local clock the printers read, held at 10/03/2026 10:00 until the test moves `agora`.
struct RelogioLocalFixo {
  rtl::TDateTime agora = rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(10, 0, 0, 0);
  rtl::TLocalClock relogioAntigo;
  RelogioLocalFixo() {
    relogioAntigo = rtl::SetLocalClock([this] { return agora; });
  }
  ~RelogioLocalFixo() { rtl::SetLocalClock(relogioAntigo); }
  RelogioLocalFixo(const RelogioLocalFixo&) = delete;
  RelogioLocalFixo& operator=(const RelogioLocalFixo&) = delete;
};

// Puts the test driver under its model, also in place of a maker's driver registered there
// already (a later registration of the makers' drivers keeps it).
inline void RegistrarDriverECFTeste() {
  RegistroModelosECF().Substituir(NomeModeloECF(kModeloECFTeste), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFTeste(&ecf));
  });
}

// The stand-in printer: lines in, lines out. "ID" gives its identification, "ESTADO" its state,
// "ABRE" opens a coupon (refused while one is open), "FECHA" closes it (refused when none is);
// "RG n" opens a managerial report and "CCD coo" a linked receipt (refused unless free), "LRG" and
// "LCCD" print a block (refused outside the document), "FRG" closes it; "LX" and "RZ" are the
// readings (refused with a document open), "PULA n" and "CORTA" the paper; anything else is
// refused. Copies share what was received: the transcript and the report blocks.
class ImpressoraTeste {
 public:
  std::string operator()(const std::string& recebido) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->entrada += recebido;
    std::string saida;
    for (size_t fim; (fim = F->entrada.find('\n')) != std::string::npos;) {
      std::string linha = F->entrada.substr(0, fim);
      F->entrada.erase(0, fim + 1);
      // What another protocol's probe left in the line (control bytes of its frames) is dropped:
      // the printer reads from the last of them on.
      const size_t lixo = linha.find_last_of(std::string("\x00\x01\x02\x03\x1B\x1C", 6));
      if (lixo != std::string::npos) linha.erase(0, lixo + 1);
      F->transcricao.push_back(linha);
      saida += Responder(linha) + "\n";
    }
    return saida;
  }
  // The n-th report block (from 1) is refused, the printer leaving the report as if it had closed
  // it by itself.
  void FalharBloco(int n) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->falhar_blocos.push_back(n);
  }
  // Every report block is refused (the printer stays in the report).
  void RecusarBlocos() {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->recusar_blocos = true;
  }
  // The Z reduction refused with this message.
  void RecusarReducaoZ(const std::string& mensagem) {
    std::lock_guard<std::mutex> trava(F->mutex);
    F->recusa_z = mensagem;
  }
  // The commands received, in order.
  std::vector<std::string> Transcricao() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->transcricao;
  }
  // The printed blocks ("LRG …" or "LCCD …" without the command), in order.
  std::vector<std::string> Blocos() const {
    std::lock_guard<std::mutex> trava(F->mutex);
    return F->blocos;
  }

 private:
  std::string Responder(const std::string& linha) {
    std::string& estado = F->estado;
    const std::string comando = linha.substr(0, linha.find(' '));
    const std::string resto = linha.size() > comando.size() ? linha.substr(comando.size() + 1) : "";
    if (linha == "ID") return kIdentificacaoTeste;
    if (linha == "ESTADO") return estado;
    if (linha == "ABRE") {
      if (estado != "LIVRE") return "ERRO:Cupom Fiscal aberto";
      estado = "VENDA";
      return "OK";
    }
    if (linha == "FECHA") {
      if (estado != "VENDA") return "ERRO:Nenhum cupom aberto";
      estado = "LIVRE";
      return "OK";
    }
    if (comando == "RG" || comando == "CCD") {
      if (estado != "LIVRE") return "ERRO:Documento aberto";
      estado = "RELATORIO";
      return "OK";
    }
    if (comando == "LRG" || comando == "LCCD") {
      if (estado != "RELATORIO") return "ERRO:Relatorio nao aberto";
      if (F->recusar_blocos) return "ERRO:Falha na impressao do bloco";
      ++F->blocos_recebidos;
      if (std::find(F->falhar_blocos.begin(), F->falhar_blocos.end(), F->blocos_recebidos) != F->falhar_blocos.end()) {
        estado = "LIVRE";
        return "ERRO:Relatorio encerrado pela impressora";
      }
      F->blocos.push_back(resto);
      return "OK";
    }
    if (linha == "FRG") {
      if (estado != "RELATORIO") return "ERRO:Relatorio nao aberto";
      estado = "LIVRE";
      return "OK";
    }
    if (comando == "PULA" || linha == "CORTA") return "OK";
    if (comando == "LMF") return "MEMORIA FISCAL " + resto;
    if (linha == "LX" || linha == "RZ") {
      if (estado != "LIVRE") return "ERRO:Documento aberto";
      if (linha == "RZ" && !F->recusa_z.empty()) return "ERRO:" + F->recusa_z;
      return "OK";
    }
    return "ERRO:Comando desconhecido: " + linha;
  }
  struct Estado {
    mutable std::mutex mutex;
    std::string entrada;
    std::string estado = "LIVRE";
    std::vector<std::string> transcricao, blocos;
    std::vector<int> falhar_blocos;
    int blocos_recebidos = 0;
    bool recusar_blocos = false;
    std::string recusa_z;
  };
  std::shared_ptr<Estado> F = std::make_shared<Estado>();
};

// Listens on 127.0.0.1 and serves one connection with the responder until it closes.
class ServidorTCPTeste {
 public:
  explicit ServidorTCPTeste(std::function<std::string(const std::string&)> responder)
      : FResponder(std::move(responder)) {
    FEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (FEscuta < 0 || ::bind(FEscuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(FEscuta, 1) != 0 || ::getsockname(FEscuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
      return;
    FPorta = ntohs(endereco.sin_port);
    FThread = std::thread([this] { Servir(); });
  }
  ~ServidorTCPTeste() {
    FParar = true;
    if (FThread.joinable()) FThread.join();
    if (FEscuta >= 0) ::close(FEscuta);
  }
  // "TCP:127.0.0.1:<port>"; empty when the listener could not be opened.
  std::string Porta() const { return FPorta ? "TCP:127.0.0.1:" + std::to_string(FPorta) : ""; }

 private:
  void Servir() {
    int conexao = -1;
    while (!FParar && conexao < 0) {
      pollfd p{FEscuta, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) conexao = ::accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
    }
    while (!FParar && conexao >= 0) {
      pollfd p{conexao, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(conexao, buf, sizeof buf);
      if (n <= 0) break;
      const std::string resposta = FResponder(std::string(buf, static_cast<size_t>(n)));
      if (!resposta.empty() && ::write(conexao, resposta.data(), resposta.size()) < 0) break;
    }
    if (conexao >= 0) ::close(conexao);
  }
  std::function<std::string(const std::string&)> FResponder;
  int FEscuta = -1;
  uint16_t FPorta = 0;
  std::atomic<bool> FParar{false};
  std::thread FThread;
};

}  // namespace orvo::ecf::testing
