// platform/net/serial_port_test.cpp — the serial port on a pseudo-terminal: what opens, the
// rates it takes, and failures raised when asked.
#include "platform/net/serial_port.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::net {
namespace {

// A missing device, a plain file and a terminal, as the port search sees them.
TEST(SerialPort, ProbeAndOpenTellWhatIsAPort) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  ASSERT_FALSE(outro_lado.SlavePath().empty()) << outro_lado.Error();
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "arquivo", "x");
  EXPECT_EQ(SerialPort::Probe((pasta / "nao-existe").string()), ENOENT);
  EXPECT_EQ(SerialPort::Probe((pasta / "arquivo").string()), ENOTTY);
  EXPECT_EQ(SerialPort::Probe(outro_lado.SlavePath()), 0);
  SerialPort porta;
  EXPECT_FALSE(porta.Open((pasta / "arquivo").string(), {}));
  EXPECT_EQ(porta.LastError(), ENOTTY);
  EXPECT_FALSE(porta.IsOpen());
  EXPECT_TRUE(porta.Open(outro_lado.SlavePath(), {}));
}

// Standard rates, rates between them and the ends of the range are taken; parity and the other
// settings a pseudo-terminal drops are no failure; a rate outside the range is refused.
TEST(SerialPort, RatesAndSettings) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  SerialPort porta;
  ASSERT_TRUE(porta.Open(outro_lado.SlavePath(), {})) << porta.LastErrorDesc();
  for (int baud : {50, 1200, 9600, 115200, 250000, 1234567, 4000000}) {
    SerialSettings s;
    s.baud = baud;
    s.data_bits = 7;
    s.parity = 'E';
    s.stop_bits = 2;
    EXPECT_TRUE(porta.Configure(s)) << baud << ": " << porta.LastErrorDesc();
  }
  SerialSettings fora;
  fora.baud = 4000001;
  EXPECT_FALSE(porta.Configure(fora));
  EXPECT_EQ(porta.LastError(), EINVAL);
}

// With RaiseExcept a time-out raises, carrying its code; without, the read just fails.
TEST(SerialPort, TimeOutFailsOrRaises) {
  orvo::testing::ScriptedSerialDevice outro_lado;
  SerialPort porta;
  ASSERT_TRUE(porta.Open(outro_lado.SlavePath(), {}));
  uint8_t byte = 0;
  EXPECT_FALSE(porta.RecvByte(50, byte));
  EXPECT_EQ(porta.LastError(), ETIMEDOUT);
  EXPECT_EQ(porta.RecvPacket(50), "");
  porta.RaiseExcept = true;
  try {
    porta.RecvBufferStr(2, 50);
    ADD_FAILURE() << "no exception";
  } catch (const ESerialError& e) {
    EXPECT_EQ(e.Code(), ETIMEDOUT);
  }
}

}  // namespace
}  // namespace orvo::net
