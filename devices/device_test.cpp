// devices/device_test.cpp — the device component against real ports: a scripted serial device
// on a pseudo-terminal, a TCP peer on loopback, files, and a print service of the test's own.
#include "devices/device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/net/tcp_socket.h"
#include "tests/support/local_print_service.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::devices {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ScriptedSerialDevice;

std::string TodosOsBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// A device on the scripted device's port, active.
void AtivarNaPorta(TOrvoDevice& device, const ScriptedSerialDevice& outro_lado) {
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  device.SetPorta(outro_lado.SlavePath());
  device.Ativar();
}

// Every byte value reaches the device unchanged and comes back unchanged: no CR/LF translation,
// no XON/XOFF taken by the line, no echo.
TEST(TOrvoDeviceSerial, EveryByteValuePassesBothWays) {
  ScriptedSerialDevice outro_lado;
  outro_lado.Expect(TodosOsBytes()).Reply(TodosOsBytes()).Start();
  TOrvoDevice device;
  AtivarNaPorta(device, outro_lado);
  ASSERT_TRUE(device.IsSerialPort());
  device.EnviaString(TodosOsBytes());
  EXPECT_EQ(device.LeString(3000, 256), TodosOsBytes());
  EXPECT_EQ(outro_lado.Finish(), "") << outro_lado.Transcript();
}

// The three ways of reading, each returning as soon as its condition is met, and a time-out on
// the serial port raising.
TEST(TOrvoDeviceSerial, LeStringReadsCountTerminatorOrWhatArrives) {
  struct Caso {
    const char* nome;
    std::string resposta;
    int timeout, numero;
    std::string terminador;
    std::string esperado;  // empty: the read raises
    std::string depois;    // what a second read of what arrives gives after it
  } casos[] = {
      {"what arrives", "ABC", 500, 0, "", "ABC", ""},
      {"exactly three of five", "12345", 1000, 3, "", "123", "45"},
      {"three asked, two come", "12", 1000, 3, "", "", "12"},
      {"up to ETX", "\x02OK\x03rest", 5000, 0, "\x03", "\x02OK", "rest"},
  };
  for (const Caso& c : casos) {
    ScriptedSerialDevice outro_lado;
    outro_lado.Expect("\x05").Reply(c.resposta).Start();
    TOrvoDevice device;
    AtivarNaPorta(device, outro_lado);
    device.EnviaString("\x05");
    if (c.esperado.empty()) {
      EXPECT_EQ(ExceptionMessage([&] { device.LeString(c.timeout, c.numero, c.terminador); }),
                "Tempo de espera esgotado lendo a porta " + device.Porta())
          << c.nome;
    } else {
      EXPECT_EQ(device.LeString(c.timeout, c.numero, c.terminador), c.esperado) << c.nome;
    }
    // The bytes not taken stay for the next read.
    if (!c.depois.empty()) {
      EXPECT_EQ(device.LeString(1000), c.depois) << c.nome;
    }
    EXPECT_EQ(outro_lado.Finish(), "") << c.nome << "\n" << outro_lado.Transcript();
  }
}

// A terminator read returns when the terminator comes, not when the time-out ends: a reply
// that comes later is not part of it.
TEST(TOrvoDeviceSerial, TerminatorReadReturnsWithoutWaitingForTheTimeOut) {
  ScriptedSerialDevice outro_lado;
  outro_lado.Expect("\x05").Reply("\x06\x03").Pause(1500).Reply("tarde").Start();
  TOrvoDevice device;
  AtivarNaPorta(device, outro_lado);
  device.EnviaString("\x05");
  EXPECT_EQ(device.LeString(10000, 0, "\x03"), "\x06");
  EXPECT_EQ(device.Serial().WaitingData(), 0);
  EXPECT_EQ(device.LeString(5000, 5), "tarde");
  EXPECT_EQ(outro_lado.Finish(), "");
}

// A silent device: a byte, what arrives and a count all raise after the time-out (the fiscal
// printer's reply loop reads that as no data yet); the device's own time-out serves a 0.
TEST(TOrvoDeviceSerial, SilenceRaises) {
  ScriptedSerialDevice outro_lado;
  outro_lado.Start();
  TOrvoDevice device;
  AtivarNaPorta(device, outro_lado);
  device.SetTimeOut(1);
  const std::string esperado = "Tempo de espera esgotado lendo a porta " + device.Porta();
  EXPECT_EQ(ExceptionMessage([&] { device.LeByte(100); }), esperado);
  EXPECT_EQ(ExceptionMessage([&] { device.LeString(100); }), esperado);
  EXPECT_EQ(ExceptionMessage([&] { device.LeString(0, 1); }), esperado);
  EXPECT_EQ(outro_lado.Finish(), "");
}

// Settings changed while the port is open reach it at once, a rate without a termios constant
// among them, and the exchange goes on.
TEST(TOrvoDeviceSerial, OpenPortTakesNewSettings) {
  ScriptedSerialDevice outro_lado;
  outro_lado.Expect("A").Reply("a").Expect("B").Reply("b").Start();
  TOrvoDevice device;
  AtivarNaPorta(device, outro_lado);
  device.EnviaString("A");
  EXPECT_EQ(device.LeString(1000, 1), "a");
  device.SetBaud(250000);
  device.SetData(7);
  device.SetParity(pEven);
  device.SetStop(s2);
  device.SetHandShake(hsRTS_CTS);
  device.SetHandShake(hsNenhum);
  device.EnviaString("B");
  EXPECT_EQ(device.LeByte(1000), 'b');
  EXPECT_EQ(outro_lado.Finish(), "");
}

// A pseudo-terminal has no modem lines: writing them is no fault, CTS and DSR read as on and the
// device is on line; a device that drops DSR under DTR/DSR handshake is off line.
TEST(TOrvoDeviceSerial, ModemLines) {
  ScriptedSerialDevice outro_lado;
  outro_lado.Start();
  TOrvoDevice device;
  AtivarNaPorta(device, outro_lado);
  net::SerialPort& serial = device.Serial();
  serial.SetDTR(false);
  serial.SetRTS(false);
  serial.SetDTR(true);
  EXPECT_EQ(serial.LastError(), 0);
  EXPECT_TRUE(serial.CTS());
  EXPECT_TRUE(serial.DSR());
  EXPECT_TRUE(device.EmLinha(1));
  device.SetHandShake(hsDTR_DSR);
  EXPECT_TRUE(device.EmLinha(1));
  serial.ModemStatusOverride = [] { return 0; };
  EXPECT_FALSE(device.EmLinha(1));
  device.SetHandShake(hsNenhum);
  EXPECT_TRUE(device.EmLinha(1));
  device.Desativar();
  EXPECT_FALSE(device.EmLinha(1));
  EXPECT_EQ(outro_lado.Finish(), "");
}

// The port search: COM1 opens, COM2 does not exist, COM3 refuses access; only COM1 is offered,
// and the search is logged.
TEST(TOrvoDeviceSerial, AcharPortasSeriaisListsThePortsThatOpen) {
  ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  orvo::testing::TempDir pasta;
  TOrvoDevice device;
  device.ArqLOG = (pasta / "device.log").string();
  device.MapaPortas = {
      {"COM1", outro_lado.SlavePath()}, {"COM2", (pasta / "nao-existe").string()}, {"COM3", "/dev/sem-permissao"}};
  device.ProvarPorta = [](const std::string& caminho) {
    return caminho == "/dev/sem-permissao" ? EACCES : net::SerialPort::Probe(caminho);
  };
  rtl::TStringList lista;
  device.AcharPortasSeriais(lista, 3);
  std::vector<std::string> com;
  for (int i = 0; i < lista.Count(); ++i)
    if (lista[i].rfind("COM", 0) == 0) com.push_back(lista[i]);
  EXPECT_EQ(com, std::vector<std::string>{"COM1"});
  EXPECT_NE(orvo::testing::ReadFileBytes(pasta / "device.log").find(" AcharPortasSeriais(3)\r\n"), std::string::npos);
}

// What the port text chooses.
TEST(TOrvoDevicePorta, PortTextChoosesTheDriver) {
  struct Caso {
    const char* porta;
    const char* guardada;
    TOrvoDeviceType tipo;
    const char* caminho;
  } casos[] = {
      {"com1", "COM1", dtSerial, "/dev/ttyS0"},
      {" COM12 ", "COM12", dtSerial, "/dev/ttyS11"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0", dtSerial, "/dev/ttyUSB0"},
      {"/dev/pts/7", "/dev/pts/7", dtSerial, "/dev/pts/7"},
      {"/dev/serial/by-id/usb-balanca", "/dev/serial/by-id/usb-balanca", dtSerial, "/dev/serial/by-id/usb-balanca"},
      {"lpt2", "LPT2", dtParallel, "/dev/usb/lp1"},
      {"TCP:192.168.0.10:9100", "TCP:192.168.0.10:9100", dtTCP, "TCP:192.168.0.10:9100"},
      {"raw:Cupom_40col", "raw:Cupom_40col", dtRawPrinter, "raw:Cupom_40col"},
      {"dll", "dll", dtHook, "dll"},
      {"USB", "USB", dtUSB, "USB"},
      {"BTH:00:11:22:33:44:55", "BTH:00:11:22:33:44:55", dtBlueTooth, "BTH:00:11:22:33:44:55"},
      {"/tmp/saida.prn", "/tmp/saida.prn", dtFile, "/tmp/saida.prn"},
      {"COM", "COM", dtFile, "COM"},
      {"", "", dtNenhum, ""},
  };
  for (const Caso& c : casos) {
    TOrvoDevice device;
    device.SetPorta(c.porta);
    EXPECT_EQ(device.Porta(), c.guardada) << c.porta;
    EXPECT_EQ(device.DeviceType(), c.tipo) << c.porta;
    EXPECT_EQ(device.IsSerialPort(), c.tipo == dtSerial) << c.porta;
    EXPECT_EQ(device.IsDLLPort(), c.tipo == dtHook) << c.porta;
    EXPECT_EQ(device.CaminhoDaPorta(), c.caminho) << c.porta;
  }
  TOrvoDevice mapeado;
  mapeado.MapaPortas["COM1"] = "/dev/ttyUSB3";
  mapeado.SetPorta("com1");
  EXPECT_EQ(mapeado.CaminhoDaPorta(), "/dev/ttyUSB3");
}

TEST(TOrvoDevicePorta, RefusesAnEmptyPortAndAChangeWhileActive) {
  orvo::testing::TempDir pasta;
  TOrvoDevice device;
  EXPECT_EQ(ExceptionMessage([&] { device.Ativar(); }), "Porta não definida");
  device.SetPorta((pasta / "saida.txt").string());
  device.Ativar();
  EXPECT_EQ(ExceptionMessage([&] { device.SetPorta("COM2"); }), "Não é possível mudar a Porta com o Dispositivo Ativo");
  EXPECT_EQ(device.Porta(), (pasta / "saida.txt").string());
  device.Desativar();
  device.SetPorta("COM2");
  EXPECT_EQ(device.Porta(), "COM2");
}

// The hook port is only marked active: the maker's library owns the printer. USB and Bluetooth
// forms say how to reach the device instead.
TEST(TOrvoDevicePorta, HookUsbAndBluetoothPorts) {
  TOrvoDevice device;
  device.SetPorta("DLL");
  device.Ativar();
  EXPECT_TRUE(device.Ativo());
  EXPECT_EQ(ExceptionMessage([&] { device.EnviaString("x"); }),
            "A porta DLL é controlada pela biblioteca do fabricante");
  device.Desativar();
  for (const char* porta : {"USB", "BTH:00:11:22:33:44:55"}) {
    TOrvoDevice outro;
    outro.SetPorta(porta);
    EXPECT_NE(ExceptionMessage([&] { outro.Ativar(); }).find("não suportada"), std::string::npos) << porta;
    EXPECT_FALSE(outro.Ativo()) << porta;
  }
}

// Two activations of a file port append to it.
TEST(TOrvoDevicePorta, FilePortAppends) {
  orvo::testing::TempDir pasta;
  TOrvoDevice device;
  device.SetPorta((pasta / "etiqueta.prn").string());
  for (const char* parte : {"primeira\r\n", "segunda\x1b@"}) {
    device.Ativar();
    device.EnviaString(parte);
    device.Desativar();
  }
  EXPECT_EQ(orvo::testing::ReadFileBytes(pasta / "etiqueta.prn"), "primeira\r\nsegunda\x1b@");
}

// A file port never holds its command without end: a pipe nobody reads fails the opening, one
// whose reader takes no more bytes fails the send after the device's time-out, and at once when the
// program is asked to stop.
TEST(TOrvoDevicePorta, AFilePortThatTakesNoBytesFailsInTime) {
  orvo::testing::TempDir pasta;
  const std::string cano = (pasta / "impressora").string();
  ASSERT_EQ(::mkfifo(cano.c_str(), 0600), 0);
  TOrvoDevice device;
  device.SetPorta(cano);
  device.SetTimeOut(1);
  EXPECT_NE(ExceptionMessage([&] { device.Ativar(); }).find("Erro abrindo " + cano), std::string::npos);

  const int leitor = ::open(cano.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never reads
  ASSERT_GE(leitor, 0);
  device.Ativar();
  const std::string muito(1 << 20, 'x');
  auto inicio = std::chrono::steady_clock::now();
  EXPECT_NE(ExceptionMessage([&] { device.EnviaString(muito); }).find("Erro gravando em " + cano), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));

  device.SetTimeOut(60);
  std::string mensagem;
  std::chrono::steady_clock::duration levou{};
  {
    // The stop comes while the send waits for the reader.
    orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(200));
    ASSERT_TRUE(parada.Valido());
    inicio = std::chrono::steady_clock::now();
    mensagem = ExceptionMessage([&] { device.EnviaString(muito); });
    levou = std::chrono::steady_clock::now() - inicio;
  }
  EXPECT_NE(mensagem.find("Erro gravando em " + cano), std::string::npos) << mensagem;
  EXPECT_LT(levou, std::chrono::seconds(5));
  device.Desativar();
  ::close(leitor);
}

// Once the program is asked to stop no send begins, whatever the port: the send raises the stop's
// error naming the port and no byte reaches the device; the port sends again once the stop is
// gone.
TEST(TOrvoDevicePorta, NothingIsSentOnceTheProgramIsAskedToStop) {
  orvo::testing::TempDir pasta;
  const std::string arquivo = (pasta / "etiqueta.prn").string();
  ScriptedSerialDevice serial;
  serial.Expect("depois").Start();
  for (const std::string& porta : {arquivo, serial.SlavePath()}) {
    TOrvoDevice device;
    device.SetPorta(porta);
    device.Ativar();
    std::string mensagem;
    {
      orvo::testing::PedidoDeParada parada;
      ASSERT_TRUE(parada.Valido());
      mensagem = ExceptionMessage([&] { device.EnviaString("antes"); });
    }
    EXPECT_EQ(mensagem, "Espera pela porta " + porta + " interrompida: o monitor está sendo encerrado");
    device.EnviaString("depois");
    device.Desativar();
  }
  EXPECT_EQ(orvo::testing::ReadFileBytes(arquivo), "depois");
  EXPECT_EQ(serial.Finish(), "") << serial.Transcript();
}

TEST(TOrvoDeviceConfiguracao, SettersRefuseOutOfRangeValues) {
  orvo::testing::TempDir pasta;
  TOrvoDevice device;
  device.ArqLOG = (pasta / "device.log").string();
  EXPECT_EQ(ExceptionMessage([&] { device.SetBaud(49); }),
            "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
  EXPECT_EQ(ExceptionMessage([&] { device.SetBaud(4000001); }),
            "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
  EXPECT_EQ(ExceptionMessage([&] { device.SetData(9); }),
            "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8");
  EXPECT_EQ(device.Baud(), 9600);
  EXPECT_EQ(device.Data(), 8);
  device.SetBaud(50);
  device.SetBaud(4000000);
  device.SetParity(pEven);
  EXPECT_EQ(device.Parity(), pEven);
  EXPECT_EQ(device.ParamsString(), "BAUD=4000000 DATA=8 PARITY=E STOP=1 HANDSHAKE=Nenhum");
  // An unchanged value does nothing, not even a log line.
  const std::string log_antes = orvo::testing::ReadFileBytes(pasta / "device.log");
  device.SetBaud(4000000);
  device.SetParity(pEven);
  device.SetData(8);
  device.SetStop(s1);
  device.SetHandShake(hsNenhum);
  EXPECT_EQ(orvo::testing::ReadFileBytes(pasta / "device.log"), log_antes);
  for (const char* linha : {" SetBaud(49)\r\n", " SetBaud(50)\r\n", " SetData(9)\r\n", " SetParity(pEven)\r\n"})
    EXPECT_NE(log_antes.find(linha), std::string::npos) << linha;
  device.SetDefaultValues();
  EXPECT_EQ(device.ParamsString(), "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=Nenhum");
}

// The settings text written and read back gives the same text, and a handshake sets its flow
// control.
TEST(TOrvoDeviceConfiguracao, ParamsStringRoundTrip) {
  for (const char* texto :
       {"BAUD=115200 DATA=7 PARITY=E STOP=2 HANDSHAKE=RTS/CTS", "BAUD=2400 DATA=8 PARITY=O STOP=1.5 HANDSHAKE=XON/XOFF",
        "BAUD=9600 DATA=5 PARITY=S STOP=1 HANDSHAKE=DTR/DSR", "BAUD=250000 DATA=6 PARITY=M STOP=1 HANDSHAKE=Nenhum"}) {
    TOrvoDevice device;
    device.SetParamsString(texto);
    EXPECT_EQ(device.ParamsString(), texto);
    EXPECT_EQ(device.HardFlow(), device.HandShake() == hsRTS_CTS) << texto;
    EXPECT_EQ(device.SoftFlow(), device.HandShake() == hsXON_XOFF) << texto;
  }
  TOrvoDevice device;
  EXPECT_EQ(ExceptionMessage([&] { device.SetParamsString("BAUD=abc"); }),
            "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
}

TEST(TOrvoDeviceConfiguracao, TimeOutInWholeSeconds) {
  struct {
    int escrito, segundos, milissegundos;
  } casos[] = {{0, 1, 1000}, {1, 1, 1000}, {2, 2, 2000}, {10, 10, 10000}, {-5, 1, 1000}};
  TOrvoDevice device;
  EXPECT_EQ(device.TimeOutMilissegundos(), 3000);
  EXPECT_EQ(device.TimeOut(), 3);
  for (const auto& c : casos) {
    device.SetTimeOut(c.escrito);
    EXPECT_EQ(device.TimeOut(), c.segundos) << c.escrito;
    EXPECT_EQ(device.TimeOutMilissegundos(), c.milissegundos) << c.escrito;
  }
}

// What the device log holds of an exchange: what was sent, the read asked and what came.
TEST(TOrvoDeviceConfiguracao, LogOfAnExchange) {
  orvo::testing::TempDir pasta;
  ScriptedSerialDevice outro_lado;
  outro_lado.Expect("\x05").Reply("OK\x03").Start();
  TOrvoDevice device;
  device.ArqLOG = (pasta / "device.log").string();
  AtivarNaPorta(device, outro_lado);
  device.EnviaString("\x05");
  device.LeString(1000, 0, "\x03");
  device.Limpar();
  const std::string log = orvo::testing::ReadFileBytes(pasta / "device.log");
  for (const char* linha : {" TX -> [ENQ]\r\n", " LeString(1000, 0, [ETX])\r\n", " RX <- OK\r\n", " Limpar\r\n"})
    EXPECT_NE(log.find(linha), std::string::npos) << linha << "\n" << log;
  EXPECT_EQ(outro_lado.Finish(), "");
}

// A TCP peer on loopback: an exchange, then the peer closes and the next read raises.
TEST(TOrvoDeviceTcp, ExchangeAndPeerClosing) {
  net::TcpSocket servidor;
  ASSERT_TRUE(servidor.Bind("127.0.0.1", 0));
  const uint16_t porta = servidor.LocalPort();
  std::thread peer([&servidor] {
    net::TcpSocket conexao = servidor.Accept(5000);
    if (conexao.RecvBytes(1, 5000) == "\x05") conexao.Send("\x02PESO 1,250\x03");
    conexao.RecvBytes(1, 5000);  // the device's "bye" before the close
    conexao.Close();
  });
  TOrvoDevice device;
  device.SetPorta("TCP:127.0.0.1:" + std::to_string(porta));
  device.Ativar();
  EXPECT_TRUE(device.EmLinha(1));
  device.EnviaString("\x05");
  EXPECT_EQ(device.LeString(5000, 0, "\x03"), "\x02PESO 1,250");
  device.EnviaString("x");
  peer.join();
  EXPECT_NE(ExceptionMessage([&] { device.LeString(2000); }), "");
  device.Desativar();
}

TEST(TOrvoDeviceTcp, RefusedConnectionNamesHostAndPort) {
  const orvo::testing::RefusingPort recusada;
  const std::string porta = std::to_string(recusada.port());
  TOrvoDevice device;
  device.SetPorta("TCP:127.0.0.1:" + porta);
  const std::string erro = ExceptionMessage([&] { device.Ativar(); });
  EXPECT_NE(erro.find("127.0.0.1:" + porta), std::string::npos) << erro;
  EXPECT_FALSE(device.Ativo());
  device.SetPorta("TCP:127.0.0.1");
  EXPECT_EQ(ExceptionMessage([&] { device.Ativar(); }), "Porta TCP inválida: TCP:127.0.0.1 (use TCP:endereço:porta)");
}

// "RAW:queue": what is sent while active is one job of the queue, holding exactly those bytes.
TEST(TOrvoDeviceRaw, OneJobHoldingExactlyTheBytesSent) {
  orvo::testing::LocalPrintService servico({"cupom"});
  ASSERT_TRUE(servico.started()) << servico.log();
  TOrvoDevice device;
  device.SetPorta("RAW:cupom");
  device.Ativar();
  device.EnviaString("\x1b@Cupom\r\n");
  device.EnviaString(TodosOsBytes());
  device.Desativar();
  const std::string esperado = "\x1b@Cupom\r\n" + TodosOsBytes();
  EXPECT_EQ(servico.WaitForQueueFile("cupom", esperado.size()), esperado) << servico.log();
  // A queue the service does not have: the service's reason reaches the caller.
  device.SetPorta("RAW:nao_existe");
  device.Ativar();
  device.EnviaString("x");
  EXPECT_NE(ExceptionMessage([&] { device.Desativar(); }).find("Erro imprimindo na fila nao_existe: "),
            std::string::npos);
  EXPECT_FALSE(device.Ativo());
  // A queue name is only a name for the print service, never shell text.
  orvo::testing::TempDir pasta;
  const auto marca = pasta / "nao-deve-existir";
  device.SetPorta("RAW:x;touch " + marca.string() + ";$(touch " + marca.string() + ")");
  device.Ativar();
  device.EnviaString("x");
  EXPECT_NE(ExceptionMessage([&] { device.Desativar(); }), "");
  EXPECT_FALSE(std::filesystem::exists(marca));
}

// ---- Formatting tags ------------------------------------------------------------------------

TOrvoTagProcessor ProcessadorDeTeste() {
  TOrvoTagProcessor p;
  p.AddTags(cTAGS_CARACTER, cTAGS_CARACTER_HELP, false);
  p.AddTags(cTAGS_LINHAS, cTAGS_LINHAS_HELP, false);
  p.AddTags(cTAGS_ALINHAMENTO, cTAGS_ALINHAMENTO_HELP, true);
  p.AddTags(cTAGS_BARRAS, cTAGS_BARRAS_HELP, true);
  p.OnTraduzirTag = [](const std::string& tag, std::string& traduzida) {
    traduzida = "{" + tag.substr(1, tag.size() - 2) + "}";
  };
  p.OnTraduzirTagBloco = [](const std::string& tag, const std::string& conteudo, std::string& traduzido) {
    traduzido = "[" + tag.substr(1, tag.size() - 2) + ":" + conteudo + "]";
  };
  return p;
}

TEST(TOrvoTagProcessor, TranslatesRegisteredTags) {
  struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"<n>Total</n>", "{n}Total{/n}"},
      {"</linha_dupla>", "{/linha_dupla}"},
      {"<ce>Obrigado</ce>", "[ce:Obrigado]"},
      {"<ce><n>Obrigado</n></ce>", "[ce:{n}Obrigado{/n}]"},
      {"<ce>a<ce>b</ce>c</ce>", "[ce:a[ce:b]c]"},
      {"<ean13>789100000001</ean13> fim", "[ean13:789100000001] fim"},
      {"<ce>sem fechar <n>x</n>", "sem fechar {n}x{/n}"},
      {"a < b e <x>tag</x> <N>", "a < b e <x>tag</x> <N>"},
      {"<ignorar_tags><n>como escrito</n></ignorar_tags><n>", "<n>como escrito</n>{n}"},
      {"</ce> solto", "</ce> solto"},
      {"", ""},
  };
  const TOrvoTagProcessor p = ProcessadorDeTeste();
  for (const auto& c : casos) EXPECT_EQ(p.DecodificarTagsFormatacao(c.entrada), c.saida) << c.entrada;
}

TEST(TOrvoTagProcessor, TranslationOffAndIgnoredTags) {
  TOrvoTagProcessor p = ProcessadorDeTeste();
  p.TraduzirTags = false;
  EXPECT_EQ(p.DecodificarTagsFormatacao("<ce><n>x</n></ce>"), "<ce><n>x</n></ce>");
  p.TraduzirTags = true;
  p.IgnorarTags = true;
  EXPECT_EQ(p.DecodificarTagsFormatacao("<ce><n>x</n></ce><e>"), "x");
  EXPECT_EQ(TOrvoTagProcessor().DecodificarTagsFormatacao("<n>sem tags registradas</n>"),
            "<n>sem tags registradas</n>");
}

TEST(TOrvoTagProcessor, TagGroupsAndHelpTexts) {
  EXPECT_EQ(cTAGS_CARACTER.size(), 13u);
  EXPECT_EQ(cTAGS_LINHAS.size(), 3u);
  EXPECT_EQ(cTAGS_ALINHAMENTO.size(), 3u);
  EXPECT_EQ(cTAGS_BARRAS.size(), 16u);
  EXPECT_EQ(cTAGS_CARACTER_HELP.size(), cTAGS_CARACTER.size());
  EXPECT_EQ(cTAGS_LINHAS_HELP.size(), cTAGS_LINHAS.size());
  EXPECT_EQ(cTAGS_ALINHAMENTO_HELP.size(), cTAGS_ALINHAMENTO.size());
  EXPECT_EQ(cTAGS_BARRAS_HELP.size(), cTAGS_BARRAS.size());
  EXPECT_EQ(cTAGS_BARRAS_HELP[2], "Cod.Barras \"Standard 2 of 5\" - apenas números, tamanho livre");
  const TOrvoTagProcessor p = ProcessadorDeTeste();
  ASSERT_EQ(p.Tags().size(), 35u);
  EXPECT_EQ(p.Tags()[13].Nome, "</linha_simples>");
  EXPECT_FALSE(p.Tags()[13].EhBloco);
  EXPECT_EQ(p.Tags()[16].Ajuda, "Texto Alinhado a Direita");
  EXPECT_TRUE(p.Tags()[16].EhBloco);
}

}  // namespace
}  // namespace orvo::devices
