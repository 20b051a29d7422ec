// tests/support/portas_escutadas.h — the TCP ports a process listens on, as `ss -ltnp` lists them
// for it (read from /proc): how a test counts a stand-in's listening sockets.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace orvo::testing {

// The ports of the listening sockets (IPv4 and IPv6) of the process `pid`, sorted.
std::vector<uint16_t> ListeningPorts(pid_t pid);

}  // namespace orvo::testing
