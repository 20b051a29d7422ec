// tests/balanca_teste.cpp — a checkout scale for trying "BAL.LerPeso" by hand beside `make run`:
// the scripted serial device of the tests on a pseudo-terminal, answering every weight request
// (ENQ) with a stable 2,500 kg (STX "02500" ETX). It prints the port to set as the scale's port
// in the monitor's settings and runs until Ctrl+C.
//
// Usage: orvo_balanca_teste
#include <signal.h>

#include <iostream>

#include "tests/support/scripted_serial_device.h"

int main() {
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  orvo::testing::ScriptedSerialDevice balanca;
  if (balanca.SlavePath().empty()) {
    std::cerr << balanca.Error() << std::endl;
    return 1;
  }
  balanca.Expect("\x05").Reply("\x02" "02500\x03").RepeatForever();
  balanca.Start();
  std::cout << "Scale on " << balanca.SlavePath() << " (answers 2,500 kg)\n\n"
            << "In run/Vestrel_DFe.ini, section [Geral]:\n"
            << "  PortaBalanca=" << balanca.SlavePath() << "\n"
            << "then start `make run` (or restart it) and write BAL.LerPeso into run/ENTNFE.TXT.\n"
            << "Ctrl+C ends the scale." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  balanca.Finish(100);
  return 0;
}
