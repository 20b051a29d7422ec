// platform/print/raw_job.cpp
#include "platform/print/raw_job.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/net/name_resolution.h"
#include "platform/net/socket_error.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/erros_do_sistema.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

namespace orvo::print {
namespace {

using Relogio = std::chrono::steady_clock;

std::atomic<long long> g_tempo_limite_ms{std::chrono::milliseconds(kTempoLimiteDaImpressaoPadrao).count()};

// How often a wait on the service looks at its deadline and at a stop of the program.
constexpr double kPassoDaEsperaSegundos = 0.1;
// The cancelling of a job the service could not complete gets this long of its own.
constexpr std::chrono::seconds kTempoDoCancelamento{3};
// The most the service may send on one connection: its answers to a print are a few hundred bytes,
// a list of its queues a few kilobytes.
constexpr uint64_t kTamanhoMaximoDasRespostas = 1024 * 1024;

// Why the watch ended a connection's socket.
enum class Corte { Nenhum, Prazo, Parada, Tamanho };

// Watches the socket of one connection to the service from a thread of its own, and shuts it down
// the moment the deadline passes, the program is asked to stop or the service has sent more than
// kTamanhoMaximoDasRespostas: every wait of the print library on it then ends, whatever the library
// does meanwhile (a TLS handshake it drives itself, an answer that trickles in and so never lets
// its own time-out run). The socket is watched through a duplicate descriptor of the watch's own,
// so the shutdown can never reach another connection that took a number the library closed.
class Vigia {
 public:
  explicit Vigia(Relogio::time_point prazo) : prazo_(prazo) {
    thread_ = std::thread([this] { Vigiar(); });
  }
  ~Vigia() {
    {
      std::lock_guard trava(mutex_);
      fim_ = true;
    }
    cv_.notify_all();
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  Vigia(const Vigia&) = delete;
  Vigia& operator=(const Vigia&) = delete;

  // The socket the library works on now (it may connect again between two requests).
  void Socket(int fd) {
    std::lock_guard trava(mutex_);
    struct stat novo {}, atual {};
    if (fd < 0 || ::fstat(fd, &novo) != 0) return;
    if (fd_ >= 0 && ::fstat(fd_, &atual) == 0 && atual.st_ino == novo.st_ino && atual.st_dev == novo.st_dev) return;
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    recebidos_antes_ = Recebidos(fd_);
    if (corte_ != Corte::Nenhum && fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  }
  // A new deadline (the cancelling of a job after a failure): the watch is armed again.
  void Prorrogar(Relogio::time_point prazo) {
    {
      std::lock_guard trava(mutex_);
      prazo_ = prazo;
      if (corte_ == Corte::Prazo) corte_ = Corte::Nenhum;
    }
    cv_.notify_all();
  }
  Corte Cortado() const {
    std::lock_guard trava(mutex_);
    return corte_;
  }

 private:
  // The bytes the socket has received so far (0 where the system does not say: the local socket).
  // The kernel's TCP_INFO goes on past the C library's struct with these counters (Linux 4.1 on);
  // the length it fills says whether they are there.
  static uint64_t Recebidos(int fd) {
    struct {
      tcp_info base;
      uint64_t pacing_rate, max_pacing_rate, bytes_acked, bytes_received;
    } info{};
    socklen_t tamanho = sizeof info;
    if (fd < 0 || ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &tamanho) != 0 || tamanho < sizeof info) return 0;
    return info.bytes_received;
  }
  void Vigiar() {
    std::unique_lock trava(mutex_);
    while (!fim_) {
      cv_.wait_for(trava, std::chrono::milliseconds(static_cast<int>(kPassoDaEsperaSegundos * 1000)));
      if (fim_ || corte_ != Corte::Nenhum) continue;
      if (net::WaitsInterrupted())
        corte_ = Corte::Parada;
      else if (Relogio::now() >= prazo_)
        corte_ = Corte::Prazo;
      else if (fd_ >= 0 && Recebidos(fd_) - recebidos_antes_ > kTamanhoMaximoDasRespostas)
        corte_ = Corte::Tamanho;
      if (corte_ != Corte::Nenhum && fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  Relogio::time_point prazo_;
  int fd_ = -1;
  uint64_t recebidos_antes_ = 0;
  Corte corte_ = Corte::Nenhum;
  bool fim_ = false;
  std::thread thread_;
};

struct ListaDeEnderecosDeleter {
  void operator()(http_addrlist_t* a) const { httpAddrFreeList(a); }
};
using ListaDeEnderecos = std::unique_ptr<http_addrlist_t, ListaDeEnderecosDeleter>;

// Why no connection to the service could be made, as the system says it (the client library
// leaves no reliable error number of its own): one plain attempt at the service's first address
// (`enderecos`, looked up already; the local socket's is made here).
int CausaDaFalhaDeConexao(const http_addrlist_t* enderecos) {
  const std::string servidor = cupsServer();
  ListaDeEnderecos local;
  if (!enderecos && servidor.starts_with("/")) {
    local.reset(httpAddrGetList(servidor.c_str(), AF_UNSPEC, std::to_string(ippPort()).c_str()));
    enderecos = local.get();
  }
  if (!enderecos) return servidor.starts_with("/") ? ENOENT : EHOSTUNREACH;
  const http_addr_t& a = enderecos->addr;
  int erro = 0;
  const int fd = ::socket(a.addr.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    erro = errno;
  } else {
    if (::connect(fd, &a.addr, static_cast<socklen_t>(httpAddrLength(&a))) != 0) {
      erro = errno;
      if (erro == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        socklen_t n = sizeof erro;
        if (::poll(&p, 1, 1000) <= 0) erro = ETIMEDOUT;
        else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &n) != 0) erro = errno;
      }
    }
    ::close(fd);
  }
  return erro;
}

// The service's addresses in the client library's form (its nodes are freed by it, with free()).
// A name is looked up here, within the deadline and ended by a stop: the library's own look-up
// waits for as long as the system's resolver does. The local socket has no address to look up.
// 0 with the list (empty for the local socket), or the socket number of the failure.
int EnderecosDoServico(Relogio::time_point prazo, ListaDeEnderecos& lista) {
  lista.reset();
  const std::string servidor = cupsServer();
  if (servidor.empty() || servidor[0] == '/') return 0;
  addrinfo dicas{};
  dicas.ai_family = AF_UNSPEC;
  dicas.ai_socktype = SOCK_STREAM;
  const auto restante = std::chrono::ceil<std::chrono::milliseconds>(prazo - Relogio::now()).count();
  net::AddressList achados;
  const int erro = net::ResolveAddresses(servidor, std::to_string(ippPort()), dicas,
                                         static_cast<int>(std::clamp<long long>(restante, 0, 600000)), true, achados);
  if (erro != 0) return erro;
  http_addrlist_t* primeiro = nullptr;
  http_addrlist_t** fim = &primeiro;
  for (const addrinfo* a = achados.get(); a; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(http_addr_t)) continue;
    auto* no = static_cast<http_addrlist_t*>(std::calloc(1, sizeof(http_addrlist_t)));
    if (!no) break;
    std::memcpy(&no->addr, a->ai_addr, a->ai_addrlen);
    *fim = no;
    fim = &no->next;
  }
  lista.reset(primeiro);
  return 0;
}

std::string SegundosDoPrazo() {
  const long long ms = g_tempo_limite_ms.load();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The print library asks this for a password when the service demands one: none is given (no
// setting names a user or a password for the print service), so the request ends refused as not
// authorised. Its own default asks on the program's terminal and waits for an answer typed
// there, which neither the deadline nor a stop ends.
const char* SemSenha(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The library keeps its password callback per thread, and prints run on threads of their own.
void RecusarPedidosDeSenha() {
  thread_local bool instalado = false;
  if (instalado) return;
  cupsSetPasswordCB2(&SemSenha, nullptr);
  instalado = true;
}

// One connection to the service whose every wait ends at the deadline or at a stop.
class Conexao {
 public:
  explicit Conexao(Relogio::time_point prazo) : prazo_(prazo) {
    RecusarPedidosDeSenha();
    if (PedidaParada()) {
      interrompida_ = true;
      return;
    }
    ListaDeEnderecos enderecos;
    switch (EnderecosDoServico(prazo_, enderecos)) {
      case 0:
        break;
      case net::kErrorInterrupted:
        interrompida_ = true;
        return;
      case net::kErrorTimedOut:
        expirou_ = true;
        return;
      default:  // a name the resolver does not know
        erro_conexao_ = EHOSTUNREACH;
        return;
    }
    const auto restante = std::chrono::duration_cast<std::chrono::milliseconds>(prazo_ - Relogio::now()).count();
    // The encryption the service asks for is taken only once every wait has the deadline and the
    // stop: negotiated inside the connect, its upgrade would wait on the library's own time-out.
    http_ = httpConnect2(cupsServer(), ippPort(), enderecos.get(), AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         static_cast<int>(std::clamp<long long>(restante, 1, 600000)), nullptr);
    if (!http_) {
      erro_conexao_ = CausaDaFalhaDeConexao(enderecos.get());
      return;
    }
    conectado_ = true;
    vigia_ = std::make_unique<Vigia>(prazo_);
    vigia_->Socket(httpGetFd(http_));
    httpSetTimeout(http_, kPassoDaEsperaSegundos, &Conexao::AindaEspera, this);
    const http_encryption_t cifra = cupsEncryption();
    // The upgrade's handshake is driven by the library with waits of its own: the watch ends it at
    // the deadline or the stop.
    if (cifra != HTTP_ENCRYPTION_IF_REQUESTED && httpEncryption(http_, cifra) != 0) {
      // No request goes in the clear where encryption is required: the connection is given up.
      const int erro = httpError(http_);
      httpClose(http_);
      http_ = nullptr;
      if (!Interrompida() && !Expirou()) erro_conexao_ = erro != 0 ? erro : EPROTO;
    }
  }
  ~Conexao() {
    if (http_) httpClose(http_);
  }
  // Whether a stop ended the exchange, or its deadline did (a wait of the library's, or the watch).
  bool Interrompida() const { return interrompida_ || (vigia_ && vigia_->Cortado() == Corte::Parada); }
  bool Expirou() const { return expirou_ || (vigia_ && vigia_->Cortado() == Corte::Prazo); }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  http_t* http() const { return http_; }
  void Prorrogar(Relogio::time_point prazo) {
    prazo_ = prazo;
    expirou_ = false;
    if (vigia_) vigia_->Prorrogar(prazo);
  }

  // Sends the request (freed) and returns the answer (the caller frees it), or nullptr with
  // the failure kept for Motivo.
  ipp_t* Pedir(ipp_t* pedido, const char* recurso) {
    if (!http_) {
      ippDelete(pedido);
      return nullptr;
    }
    vigia_->Socket(httpGetFd(http_));
    return Aceita(cupsDoRequest(http_, pedido, recurso));
  }
  // The answer to the request whose document was just sent (the caller frees it), or nullptr
  // with the failure kept for Motivo.
  ipp_t* Resposta(const char* recurso) { return Aceita(cupsGetResponse(http_, recurso)); }
  // The failure of the last step, kept while the next steps run. With no answer at all and no
  // refusal by HTTP, the library's last status is an earlier answer's: the failure is the
  // connection's.
  void Guardar(int erro_do_sistema, bool sem_resposta = false) {
    if (guardada_) return;
    guardada_ = true;
    status_ipp_ = cupsLastError();
    status_http_ = http_ ? httpGetStatus(http_) : HTTP_STATUS_ERROR;
    erro_do_sistema_ = http_ && httpError(http_) ? httpError(http_) : erro_do_sistema;
    // The library's own mark of a body that did not read, never an errno left by another call. A
    // body that ended before the length its head announced was cut by the connection's end: the
    // service closed it without its whole answer, whatever the bytes that came.
    corpo_ilegivel_ = http_ && httpError(http_) == EINVAL && httpGetRemaining(http_) == 0;
    // (the kind of body the service answered, empty when no answer came)
    if (const char* tipo = http_ ? httpGetField(http_, HTTP_FIELD_CONTENT_TYPE) : nullptr) tipo_da_resposta_ = tipo;
    if (sem_resposta && status_http_ < HTTP_STATUS_BAD_REQUEST) {
      status_http_ = HTTP_STATUS_ERROR;
      status_ipp_ = IPP_STATUS_OK;
    }
  }
  // Whether the service answered, and with this status.
  bool Respondeu(ipp_status_t status) const {
    return http_ && !Interrompida() && !Expirou() && guardada_ && status_http_ != HTTP_STATUS_ERROR && status_ipp_ == status;
  }

  // No service at the address: nothing took the connection (one that did and then did not answer,
  // in the clear or in its encryption's handshake, is a service that did not answer).
  bool SemServico() const { return !conectado_ && !Interrompida(); }

  // The reason of the failure, in Portuguese: the service's own answer, never a guess.
  std::string Motivo() const {
    if (Interrompida()) return "a impressão foi interrompida: o monitor está sendo encerrado";
    if (vigia_ && vigia_->Cortado() == Corte::Tamanho)
      return "o serviço de impressão em " + EnderecoDoServicoDeImpressao() + " enviou mais de " +
             std::to_string(kTamanhoMaximoDasRespostas) + " bytes sem terminar a resposta";
    if (Expirou()) return "o serviço de impressão em " + EnderecoDoServicoDeImpressao() + " não respondeu em " + SegundosDoPrazo();
    if (!http_) {
      const std::string causa = rtl::DescricaoErroDoSistema(erro_conexao_);
      return "o serviço de impressão não respondeu em " + EnderecoDoServicoDeImpressao() +
             (causa.empty() ? std::string() : " (" + causa + ")");
    }
    switch (status_ipp_) {
      case IPP_STATUS_ERROR_NOT_FOUND:
        return "a fila não existe no serviço de impressão";
      case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
        return "a fila não está aceitando trabalhos";
      case IPP_STATUS_ERROR_FORBIDDEN:
      case IPP_STATUS_ERROR_NOT_AUTHORIZED:
      case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
      case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return "o serviço de impressão recusou o trabalho a este usuário";
      default:
        break;
    }
    if (status_http_ == HTTP_STATUS_ERROR && corpo_ilegivel_) {
      // An answer came whose body does not read as an IPP message (a web page, an empty or
      // cut body): the service answered, but not what a print service answers.
      return "Resposta do serviço de impressão ilegível: não é uma mensagem IPP" +
             (tipo_da_resposta_.empty() ? std::string() : " (" + tipo_da_resposta_ + ")");
    }
    if (status_http_ == HTTP_STATUS_ERROR) {
      // The connection ended before the service's whole answer came.
      const std::string causa = rtl::DescricaoErroDoSistema(erro_do_sistema_);
      return "o serviço de impressão em " + EnderecoDoServicoDeImpressao() + " encerrou a conexão sem responder" +
             (causa.empty() ? std::string() : " (" + causa + ")");
    }
    if (status_http_ >= HTTP_STATUS_BAD_REQUEST)
      return "o serviço de impressão recusou o pedido (HTTP " + std::to_string(static_cast<int>(status_http_)) + ")";
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%04X", static_cast<unsigned>(status_ipp_));
    return std::string("o serviço de impressão recusou o trabalho (código IPP ") + codigo + ")";
  }

 private:
  static bool PedidaParada() { return net::WaitsInterrupted(); }
  // The answer when the service gave one and accepted the request; else nullptr (the answer
  // freed) with the failure kept. No answer is a failure whatever the library's last status
  // says: a wait ended at the deadline or by a stop, or a connection closed, leaves it as the
  // last answer set it.
  ipp_t* Aceita(ipp_t* resposta) {
    if (resposta && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return resposta;
    Guardar(errno, !resposta);
    if (resposta) ippDelete(resposta);
    return nullptr;
  }
  // Whether a wait with nothing come yet goes on.
  static int AindaEspera(http_t*, void* dados) {
    auto* c = static_cast<Conexao*>(dados);
    if (c->vigia_) c->vigia_->Socket(httpGetFd(c->http_));
    if (PedidaParada()) {
      c->interrompida_ = true;
      return 0;
    }
    if (Relogio::now() >= c->prazo_) {
      c->expirou_ = true;
      return 0;
    }
    return 1;
  }

  Relogio::time_point prazo_;
  http_t* http_ = nullptr;
  int erro_conexao_ = 0;
  bool interrompida_ = false, expirou_ = false;
  bool conectado_ = false;
  std::unique_ptr<Vigia> vigia_;
  bool guardada_ = false;
  ipp_status_t status_ipp_ = IPP_STATUS_OK;
  http_status_t status_http_ = HTTP_STATUS_OK;
  int erro_do_sistema_ = 0;
  bool corpo_ilegivel_ = false;
  std::string tipo_da_resposta_;
};

Relogio::time_point PrazoDeAgora() { return Relogio::now() + std::chrono::milliseconds(g_tempo_limite_ms.load()); }

std::string UriDaFila(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                  ("/printers/" + queue).c_str());
  return uri;
}

ipp_t* PedidoDaFila(ipp_op_t operacao, const std::string& queue) {
  ipp_t* pedido = ippNewRequest(operacao);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, UriDaFila(queue).c_str());
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return pedido;
}

ipp_t* PedidoDoNome(ipp_op_t operacao) {
  ipp_t* pedido = ippNewRequest(operacao);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  return pedido;
}

// The job's failure: the connection's reason, or `motivo` when the service answered but the
// answer does not serve.
RawJobResult Failed(const std::string& queue, const Conexao& conexao, std::string motivo = {}) {
  RawJobResult r;
  r.motivo = motivo.empty() ? conexao.Motivo() : std::move(motivo);
  r.sem_servico = conexao.SemServico();
  r.error = "Fila de impressão \"" + queue + "\": " + r.motivo;
  return r;
}

// Creates the job, sends its one document and closes it; a job that cannot be completed is
// cancelled, so no empty job stays queued.
RawJobResult Submeter(const std::string& queue, std::string_view bytes, const std::string& title, const char* formato,
                      int copies) {
  if (queue.empty()) {
    RawJobResult r;
    r.error = r.motivo = "Impressora não informada";
    return r;
  }
  Conexao conexao(PrazoDeAgora());
  const std::string recurso = "/printers/" + queue;
  ipp_t* pedido = PedidoDaFila(IPP_OP_CREATE_JOB, queue);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  if (copies > 0) {
    ippAddInteger(pedido, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", copies);
    ippAddString(pedido, IPP_TAG_JOB, IPP_TAG_KEYWORD, "sides", nullptr, "one-sided");
  }
  int job = 0;
  bool respondeu = false;
  if (ipp_t* resposta = conexao.Pedir(pedido, recurso.c_str())) {
    respondeu = true;
    if (ipp_attribute_t* id = ippFindAttribute(resposta, "job-id", IPP_TAG_INTEGER)) job = ippGetInteger(id, 0);
    ippDelete(resposta);
  }
  // A job created with no number is none the document can be sent to.
  if (job <= 0 && respondeu)
    return Failed(queue, conexao, "o serviço de impressão respondeu sem o número do trabalho (job-id)");
  if (job <= 0) return Failed(queue, conexao);
  http_t* http = conexao.http();
  auto cancelado = [&](int erro_do_sistema) {
    conexao.Guardar(erro_do_sistema);
    RawJobResult falha = Failed(queue, conexao);
    conexao.Prorrogar(Relogio::now() + kTempoDoCancelamento);
    cupsCancelJob2(http, queue.c_str(), job, 0);
    return falha;
  };
  if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), formato, 1) != HTTP_STATUS_CONTINUE)
    return cancelado(errno);
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::string_view part = bytes.substr(at, kChunk);
    if (cupsWriteRequestData(http, part.data(), part.size()) != HTTP_STATUS_CONTINUE) {
      // A service that stops the upload has most often said why (a refusal by HTTP or IPP): its
      // answer is the cause; the socket's error only when it gave none, or an acceptance.
      const int erro = errno;
      if (ipp_t* resposta = conexao.Resposta(recurso.c_str())) {
        ippDelete(resposta);
        conexao.Guardar(erro, true);
      }
      return cancelado(erro);
    }
  }
  // The job is the service's only once it answers the document it was sent, naming the job.
  ipp_t* fim = conexao.Resposta(recurso.c_str());
  if (!fim) return cancelado(errno);
  ipp_attribute_t* id = ippFindAttribute(fim, "job-id", IPP_TAG_INTEGER);
  const int respondido = id ? ippGetInteger(id, 0) : 0;
  ippDelete(fim);
  if (respondido != job) {
    cancelado(0);
    const std::string sobre = "o serviço de impressão respondeu ao documento do trabalho " + std::to_string(job);
    return Failed(queue, conexao,
                  id ? sobre + " com o trabalho " + std::to_string(respondido) : sobre + " sem o número do trabalho (job-id)");
  }
  RawJobResult r;
  r.job = job;
  return r;
}

}  // namespace

void DefinirTempoLimiteDaImpressao(std::chrono::milliseconds tempo) {
  g_tempo_limite_ms = std::max<long long>(tempo.count(), 1);
}

std::chrono::milliseconds TempoLimiteDaImpressao() { return std::chrono::milliseconds(g_tempo_limite_ms.load()); }

std::string EnderecoDoServicoDeImpressao() {
  const std::string server = cupsServer();
  return server.empty() || server[0] == '/' ? server : server + ":" + std::to_string(ippPort());
}

bool ServicoDeImpressaoAcessivel() {
  const Conexao conexao(Relogio::now() + std::min<std::chrono::milliseconds>(TempoLimiteDaImpressao(), std::chrono::seconds(5)));
  return conexao.http() != nullptr;
}

namespace {

// The answer to a question about one queue: it is there (its name), the service has none by that
// name, or the service could not be asked.
ConsultaDeFila Consultar(ipp_t* pedido, const char* recurso) {
  ConsultaDeFila r;
  Conexao conexao(PrazoDeAgora());
  if (ipp_t* resposta = conexao.Pedir(pedido, recurso)) {
    r.existe = true;
    if (ipp_attribute_t* a = ippFindAttribute(resposta, "printer-name", IPP_TAG_NAME))
      if (const char* s = ippGetString(a, 0, nullptr)) r.nome = s;
    ippDelete(resposta);
  } else if (!conexao.Respondeu(IPP_STATUS_ERROR_NOT_FOUND)) {
    r.erro = conexao.Motivo();
    r.sem_servico = conexao.SemServico();
  }
  return r;
}

}  // namespace

ConsultaDeFila ConsultarFila(const std::string& queue) {
  if (queue.empty()) return {};
  ipp_t* pedido = PedidoDaFila(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ConsultaDeFila r = Consultar(pedido, "/");
  if (r.existe && r.nome.empty()) r.nome = queue;
  return r;
}

ConsultaDeFila FilaPadraoDoServico() {
  ConsultaDeFila r = Consultar(PedidoDoNome(IPP_OP_CUPS_GET_DEFAULT), "/");
  if (r.nome.empty()) r.existe = false;
  return r;
}

std::vector<std::string> FilasDoServico() {
  Conexao conexao(PrazoDeAgora());
  std::vector<std::string> filas;
  if (ipp_t* resposta = conexao.Pedir(PedidoDoNome(IPP_OP_CUPS_GET_PRINTERS), "/")) {
    for (ipp_attribute_t* a = ippFirstAttribute(resposta); a; a = ippNextAttribute(resposta))
      if (ippGetGroupTag(a) == IPP_TAG_PRINTER && ippGetValueTag(a) == IPP_TAG_NAME && ippGetName(a) &&
          std::string_view(ippGetName(a)) == "printer-name")
        if (const char* s = ippGetString(a, 0, nullptr)) filas.emplace_back(s);
    ippDelete(resposta);
  }
  std::sort(filas.begin(), filas.end());
  return filas;
}

RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title) {
  return Submeter(queue, bytes, title, CUPS_FORMAT_RAW, 0);
}

RawJobResult SubmitPdfBytes(const std::string& queue, std::string_view pdf, const std::string& title, int copies) {
  return Submeter(queue, pdf, title, CUPS_FORMAT_PDF, std::max(copies, 1));
}

RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title) {
  std::ifstream in(file, std::ios::binary);
  RawJobResult falha;
  if (!in) {
    falha.error = falha.motivo = "Arquivo não encontrado: " + file.string();
    return falha;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    falha.error = falha.motivo = "Erro ao ler o arquivo: " + file.string();
    return falha;
  }
  return SubmitRawBytes(queue, bytes, title.empty() ? file.filename().string() : title);
}

}  // namespace orvo::print
