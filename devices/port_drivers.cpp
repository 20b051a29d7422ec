// devices/port_drivers.cpp
#include "devices/internal/port_drivers.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/net/socket_error.h"
#include "platform/net/tcp_socket.h"
#include "platform/net/wait_interrupt.h"
#include "platform/print/raw_job.h"
#include "platform/rtl/erros_do_sistema.h"

namespace orvo::devices::internal {
namespace {

// The text after the "XXX:" prefix of a port text.
std::string AposPrefixo(const std::string& porta) {
  const size_t dois_pontos = porta.find(':');
  return dois_pontos == std::string::npos ? std::string() : porta.substr(dois_pontos + 1);
}

// How often a wait for a modem line looks at it again.
constexpr auto kIntervaloLinhas = std::chrono::milliseconds(10);

// A serial port through the device's serial-port object.
class SerialDriver : public PortDriver {
 public:
  using PortDriver::PortDriver;

  void Open() override {
    net::SerialPort& serial = device_.Serial();
    if (!serial.Open(device_.CaminhoDaPorta(), CurrentSettings()))
      Raise("Erro abrindo a porta " + device_.Porta() + " (" + device_.CaminhoDaPorta() +
            "): " + serial.LastErrorDesc());
    serial.SetDTR(true);
    serial.SetRTS(true);
  }

  void Close() override { device_.Serial().Close(); }

  // A port that went away (a USB adapter pulled out) fails once; the next command opens it
  // again when it came back.
  void Send(const std::string& bytes) override {
    net::SerialPort& serial = device_.Serial();
    if (!serial.IsOpen()) Open();
    if (serial.SendString(bytes)) return;
    const std::string erro = serial.LastErrorDesc();
    if (PortaPerdida(serial.LastError())) serial.Close();
    Raise("Erro enviando para a porta " + device_.Porta() + ": " + erro);
  }

  std::string Read(int timeout_ms, int count, const std::string& terminator) override {
    net::SerialPort& serial = device_.Serial();
    if (!serial.IsOpen()) Open();
    std::string lido = count > 0             ? serial.RecvBufferStr(static_cast<size_t>(count), timeout_ms)
                       : !terminator.empty() ? serial.RecvTerminated(terminator, timeout_ms)
                                             : serial.RecvPacket(timeout_ms);
    if (serial.LastError() == ETIMEDOUT) Raise("Tempo de espera esgotado lendo a porta " + device_.Porta());
    if (serial.LastError() != 0) {
      const std::string erro = serial.LastErrorDesc();
      if (PortaPerdida(serial.LastError())) serial.Close();
      Raise("Erro lendo a porta " + device_.Porta() + ": " + erro);
    }
    return lido;
  }

  void Purge() override { device_.Serial().Purge(); }

  // With DTR/DSR the device is on line once it raises DSR, with RTS/CTS once it raises CTS.
  bool OnLine(int timeout_ms) override {
    net::SerialPort& serial = device_.Serial();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      bool linha = true;
      if (device_.HandShake() == hsDTR_DSR)
        linha = serial.DSR();
      else if (device_.HandShake() == hsRTS_CTS)
        linha = serial.CTS();
      if (linha) return true;
      if (std::chrono::steady_clock::now() >= limite) return false;
      // A stop ends the wait for the line as it ends the port's reads: the line is not ready.
      if (!rtl::PauseUnlessInterrupted(static_cast<int>(kIntervaloLinhas.count()))) return false;
    }
  }

 private:
  // The errors of a port whose device is gone (unplugged, hung up).
  static bool PortaPerdida(int erro) { return erro == EIO || erro == ENXIO || erro == ENODEV || erro == EBADF; }

  net::SerialSettings CurrentSettings() const {
    net::SerialSettings s;
    s.baud = device_.Baud();
    s.data_bits = device_.Data();
    s.parity = "NOEMS"[device_.Parity()];
    s.stop_bits = device_.Stop() == s2 ? 2 : device_.Stop() == s1eMeio ? 15 : 1;
    s.hard_flow = device_.HardFlow();
    s.soft_flow = device_.SoftFlow();
    return s;
  }
};

// "TCP:host:port": a TCP connection to the device.
class TcpDriver : public PortDriver {
 public:
  using PortDriver::PortDriver;

  void Open() override {
    const std::string destino = AposPrefixo(device_.Porta());
    const size_t dois_pontos = destino.rfind(':');
    std::string host = dois_pontos == std::string::npos ? destino : destino.substr(0, dois_pontos);
    const std::string porta_texto = dois_pontos == std::string::npos ? std::string() : destino.substr(dois_pontos + 1);
    // An IPv6 address is written between brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int porta = 0;
    for (char c : porta_texto) {
      if (c < '0' || c > '9' || porta > 65535) {
        porta = -1;
        break;
      }
      porta = porta * 10 + (c - '0');
    }
    if (host.empty() || porta <= 0 || porta > 65535)
      Raise("Porta TCP inválida: " + device_.Porta() + " (use TCP:endereço:porta)");
    socket_ = net::TcpSocket();
    socket_.Interruptible = true;
    if (!socket_.Connect(host, static_cast<uint16_t>(porta), device_.TimeOutMilissegundos()))
      Raise("Erro conectando em " + host + ":" + std::to_string(porta) + " - " + socket_.LastErrorDesc());
  }

  void Close() override { socket_.Close(); }

  // A command that finds the connection closed or reset by the device connects once again, with
  // the device's time-out, before it sends; a connection lost while sending is tried once more on
  // a new connection. A device that stays away fails this command, and the next one tries again.
  void Send(const std::string& bytes) override {
    DescartarConexaoFechada();
    const bool nova = !socket_.IsOpen();
    if (nova) Open();
    if (socket_.Send(bytes, device_.TimeOutMilissegundos())) return;
    if (!nova && ConexaoPerdida(socket_.LastError())) {
      Open();
      if (socket_.Send(bytes, device_.TimeOutMilissegundos())) return;
    }
    const std::string erro = socket_.LastErrorDesc();
    if (ConexaoPerdida(socket_.LastError())) socket_.Close();
    Raise("Erro enviando para " + device_.Porta() + " - " + erro);
  }

  std::string Read(int timeout_ms, int count, const std::string& terminator) override {
    if (!socket_.IsOpen()) Open();
    std::string lido = count > 0             ? socket_.RecvBytes(static_cast<size_t>(count), timeout_ms)
                       : !terminator.empty() ? socket_.RecvTerminated(terminator, timeout_ms)
                                             : socket_.RecvPacket(timeout_ms);
    // Nothing arrived in time when any answer would do: no data, not a failure.
    if (socket_.LastError() == net::kErrorTimedOut && count <= 0 && terminator.empty()) return lido;
    // What the device sent before it closed the connection is its answer; the next command
    // connects again.
    if (ConexaoPerdida(socket_.LastError())) {
      const std::string erro = socket_.LastErrorDesc();
      socket_.Close();
      if (!lido.empty() && count <= 0 && terminator.empty()) return lido;
      Raise("Erro lendo de " + device_.Porta() + " - " + erro);
    }
    if (socket_.LastError() != 0) Raise("Erro lendo de " + device_.Porta() + " - " + socket_.LastErrorDesc());
    return lido;
  }

  void Purge() override { DescartarConexaoFechada(); }

  bool OnLine(int) override { return socket_.IsOpen(); }

 private:
  static bool ConexaoPerdida(int erro) {
    return erro == net::kErrorConnectionReset || erro == net::kErrorConnectionAborted ||
           erro == net::kErrorNotConnected || erro == net::kErrorNotSocket;
  }

  // Throws away what is waiting; a connection the device closed or reset is closed here too.
  void DescartarConexaoFechada() {
    while (socket_.IsOpen() && socket_.WaitReadable(0)) {
      if (!socket_.RecvPacket(0).empty()) continue;
      if (ConexaoPerdida(socket_.LastError())) socket_.Close();
      break;
    }
  }

  net::TcpSocket socket_;
};

// A file, or a printer's device file ("LPTn"): what is sent is appended.
class FileDriver : public PortDriver {
 public:
  using PortDriver::PortDriver;
  ~FileDriver() override { Close(); }

  // O_NONBLOCK: a pipe nobody reads fails the opening instead of holding it, and a device file
  // that takes no more bytes (a printer out of paper) is waited for by Send with the device's
  // time-out, not without end.
  void Open() override {
    const std::string caminho = device_.CaminhoDaPorta();
    fd_ = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) Raise("Erro abrindo " + device_.Porta() + " (" + caminho + "): " + orvo::rtl::DescricaoErroDoSistema(errno));
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // A file that takes no byte for the device's time-out fails the send; a stop of the program
  // ends the wait at once.
  void Send(const std::string& bytes) override {
    size_t enviado = 0;
    while (enviado < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + enviado, bytes.size() - enviado);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (const int erro = EsperarGravavel(); erro != 0)
          Raise("Erro gravando em " + device_.Porta() + ": " + orvo::rtl::DescricaoErroDoSistema(erro));
        continue;
      }
      if (n <= 0) Raise("Erro gravando em " + device_.Porta() + ": " + orvo::rtl::DescricaoErroDoSistema(n < 0 ? errno : EIO));
      enviado += static_cast<size_t>(n);
    }
  }

  // A file gives no answer.
  std::string Read(int, int, const std::string&) override { return {}; }
  bool OnLine(int) override { return fd_ >= 0; }

 private:
  // Waits until the file takes bytes again: 0, or ETIMEDOUT after the device's time-out, or
  // ECANCELED when the program is asked to stop.
  int EsperarGravavel() const {
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(device_.TimeOutMilissegundos(), 0));
    for (;;) {
      if (net::WaitsInterrupted()) return ECANCELED;
      const auto resta =
          std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
      if (resta <= 0) return ETIMEDOUT;
      std::vector<pollfd> fds = net::WaitInterruptPollFds();
      fds.insert(fds.begin(), pollfd{fd_, POLLOUT, 0});
      const int n = ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(resta, 1000)));
      if (n < 0 && errno != EINTR) return errno;
      if (n > 0 && fds[0].revents != 0) return 0;
    }
  }

  int fd_ = -1;
};

// "RAW:queue": the bytes of one activation become one raw job of the print queue.
class RawPrinterDriver : public PortDriver {
 public:
  using PortDriver::PortDriver;

  void Open() override {
    if (AposPrefixo(device_.Porta()).empty()) Raise("Fila de impressão não informada: " + device_.Porta());
    job_.clear();
  }

  void Close() override {
    std::string bytes;
    bytes.swap(job_);
    if (bytes.empty()) return;
    const std::string fila = AposPrefixo(device_.Porta());
    const print::RawJobResult r =
        print::SubmitRawBytes(fila, bytes, device_.Name.empty() ? "TOrvoDevice" : device_.Name);
    if (!r.ok()) Raise("Erro imprimindo na fila " + fila + ": " + r.error);
  }

  void Send(const std::string& bytes) override { job_ += bytes; }
  std::string Read(int, int, const std::string&) override { return {}; }
  bool OnLine(int) override { return true; }

 private:
  std::string job_;
};

// "DLL": the maker's library opens and drives the printer; the device only holds the state.
class HookDriver : public PortDriver {
 public:
  using PortDriver::PortDriver;
  void Open() override {}
  void Close() override {}
  void Send(const std::string&) override { Raise(kMsg); }
  std::string Read(int, int, const std::string&) override { Raise(kMsg); }
  bool OnLine(int) override { return true; }

 private:
  static constexpr const char* kMsg = "A porta DLL é controlada pela biblioteca do fabricante";
};

// USB and Bluetooth forms: recognised, reached here through their device paths instead.
class UnsupportedDriver : public PortDriver {
 public:
  UnsupportedDriver(TOrvoDevice& device, std::string message) : PortDriver(device), message_(std::move(message)) {}
  void Open() override { Raise(message_); }
  void Close() override {}
  void Send(const std::string&) override { Raise(message_); }
  std::string Read(int, int, const std::string&) override { Raise(message_); }
  bool OnLine(int) override { return false; }

 private:
  std::string message_;
};

}  // namespace

std::unique_ptr<PortDriver> MakePortDriver(TOrvoDeviceType type, TOrvoDevice& device) {
  switch (type) {
    case dtSerial: return std::make_unique<SerialDriver>(device);
    case dtTCP: return std::make_unique<TcpDriver>(device);
    case dtRawPrinter: return std::make_unique<RawPrinterDriver>(device);
    case dtHook: return std::make_unique<HookDriver>(device);
    case dtUSB:
      return std::make_unique<UnsupportedDriver>(
          device,
          "Porta USB não suportada: informe o caminho do dispositivo (/dev/usb/lp0, /dev/ttyUSB0, "
          "/dev/ttyACM0) ou a fila de impressão (RAW:fila)");
    case dtBlueTooth:
      return std::make_unique<UnsupportedDriver>(
          device,
          "Porta Bluetooth não suportada: associe o dispositivo a uma porta serial (/dev/rfcomm0) e "
          "informe esse caminho");
    case dtParallel:
    case dtFile: return std::make_unique<FileDriver>(device);
    case dtNenhum: break;
  }
  return std::make_unique<UnsupportedDriver>(device, kMsgPortaNaoDefinida);
}

}  // namespace orvo::devices::internal
