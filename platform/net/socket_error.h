// platform/net/socket_error.h — connection error numbers as the rest of the system knows them.
//
// Callers, logs and stored answers compare errors by the Windows socket numbers (10060 is a
// time-out, 10061 a refused connection, 11001 an unknown host, 10054 a reset connection...), so the
// socket layer and the HTTP engine both report their failures in that numbering. TLS failures use
// the numbers of the Windows Internet layer for the same faults (12045 untrusted root, 12175 a bad
// server certificate, 12157 any other secure-channel failure).
#pragma once
#include <string>

namespace orvo::net {

inline constexpr int kErrorInterrupted = 10004;
inline constexpr int kErrorAccessDenied = 10013;
inline constexpr int kErrorInvalidArgument = 10022;
inline constexpr int kErrorTooManyOpenSockets = 10024;
inline constexpr int kErrorNotSocket = 10038;
inline constexpr int kErrorAddressInUse = 10048;
inline constexpr int kErrorAddressNotAvailable = 10049;
inline constexpr int kErrorNetworkDown = 10050;
inline constexpr int kErrorNetworkUnreachable = 10051;
inline constexpr int kErrorConnectionAborted = 10053;
inline constexpr int kErrorConnectionReset = 10054;
inline constexpr int kErrorNoBufferSpace = 10055;
inline constexpr int kErrorNotConnected = 10057;
inline constexpr int kErrorTimedOut = 10060;
inline constexpr int kErrorConnectionRefused = 10061;
inline constexpr int kErrorHostUnreachable = 10065;
inline constexpr int kErrorSystemCallFailure = 10107;
inline constexpr int kErrorHostNotFound = 11001;
inline constexpr int kErrorTryAgain = 11002;
inline constexpr int kErrorNoRecovery = 11003;
inline constexpr int kErrorTlsUntrustedRoot = 12045;
inline constexpr int kErrorTlsChannel = 12157;
inline constexpr int kErrorTlsServerCertificate = 12175;

// The number for an errno value of a socket call (0 gives 0).
int SocketErrorFromErrno(int err);

// The number for a getaddrinfo() result (0 gives 0).
int SocketErrorFromResolver(int gai_error);

// The number for an X.509 verification result of a server certificate: an issuer that is not
// trusted gives kErrorTlsUntrustedRoot, any other fault kErrorTlsServerCertificate.
int SocketErrorFromCertificateCheck(long x509_result);

// A short Portuguese description of the number, empty for 0 ("tempo de espera esgotado" for 10060);
// a number it has no words for reads "erro de conexão <number>".
std::string SocketErrorDescription(int code);
// The same description, empty for a number it has no words for (a caller with words of its own).
std::string SocketErrorKnownDescription(int code);

}  // namespace orvo::net
