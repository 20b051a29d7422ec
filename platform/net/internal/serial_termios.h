// platform/net/internal/serial_termios.h — line settings applied to a terminal.
#pragma once
#include "platform/net/serial_port.h"

namespace orvo::net::internal {

// Applies the settings to the open terminal: raw bytes both ways (no echo, no line editing, no
// CR/LF translation, no XON/XOFF taken from the data unless software flow control is asked),
// CLOCAL and CREAD on, reads that never block in the driver (poll waits for them), and any rate
// from 50 to 4,000,000 (the kernel's own speed codes where they exist, the exact rate
// otherwise). Through the kernel's termios2 interface: the C library's tcsetattr reads the
// settings back and calls a pseudo-terminal's dropped parity a failure. 0 on success, else
// the errno value.
int ApplySerialSettings(int fd, const SerialSettings& settings);

}  // namespace orvo::net::internal
