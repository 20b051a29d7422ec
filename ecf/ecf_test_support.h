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

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "ecf/orvo_ecf.h"

namespace orvo::ecf::testing {

// The model slot the test driver takes in the registry (a maker's driver not built here).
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
    static const std::map<std::string, TOrvoECFEstado> kEstados = {
        {"LIVRE", devices::estLivre}, {"VENDA", devices::estVenda}, {"PAGAMENTO", devices::estPagamento}};
    const auto e = kEstados.find(EnviaComando("ESTADO"));
    FEstado = e == kEstados.end() ? devices::estDesconhecido : e->second;
    return FEstado;
  }
};

// Registers the test driver under its model (once; later calls keep the first).
inline void RegistrarDriverECFTeste() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(kModeloECFTeste), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFTeste(&ecf));
  });
}

// The stand-in printer: lines in, lines out. "ID" gives its identification, "ESTADO" its state,
// "ABRE" opens a coupon (refused while one is open), "FECHA" closes it (refused when none is);
// anything else is refused.
class ImpressoraTeste {
 public:
  std::string operator()(const std::string& recebido) {
    FEntrada += recebido;
    std::string saida;
    for (size_t fim; (fim = FEntrada.find('\n')) != std::string::npos;) {
      const std::string linha = FEntrada.substr(0, fim);
      FEntrada.erase(0, fim + 1);
      saida += Responder(linha) + "\n";
    }
    return saida;
  }

 private:
  std::string Responder(const std::string& linha) {
    if (linha == "ID") return kIdentificacaoTeste;
    if (linha == "ESTADO") return FEstado;
    if (linha == "ABRE") {
      if (FEstado != "LIVRE") return "ERRO:Cupom Fiscal aberto";
      FEstado = "VENDA";
      return "OK";
    }
    if (linha == "FECHA") {
      if (FEstado != "VENDA") return "ERRO:Nenhum cupom aberto";
      FEstado = "LIVRE";
      return "OK";
    }
    return "ERRO:Comando desconhecido: " + linha;
  }
  std::string FEntrada;
  std::string FEstado = "LIVRE";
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
