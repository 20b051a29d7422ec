#include "platform/net/socket_error.h"

#include <netdb.h>
#include <openssl/x509_vfy.h>

#include <cerrno>

namespace orvo::net {

int SocketErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return kErrorInterrupted;
    case EACCES:
    case EPERM: return kErrorAccessDenied;
    case EINVAL: return kErrorInvalidArgument;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenSockets;
    case EBADF:
    case ENOTSOCK: return kErrorNotSocket;
    case EADDRINUSE: return kErrorAddressInUse;
    case EADDRNOTAVAIL: return kErrorAddressNotAvailable;
    case ENETDOWN: return kErrorNetworkDown;
    case ENETUNREACH: return kErrorNetworkUnreachable;
    case ECONNABORTED: return kErrorConnectionAborted;
    case ECONNRESET:
    case EPIPE: return kErrorConnectionReset;
    case ENOBUFS:
    case ENOMEM: return kErrorNoBufferSpace;
    case ENOTCONN: return kErrorNotConnected;
    case ETIMEDOUT: return kErrorTimedOut;
    case ECONNREFUSED: return kErrorConnectionRefused;
    case EHOSTUNREACH:
    case EHOSTDOWN: return kErrorHostUnreachable;
    default: return kErrorSystemCallFailure;
  }
}

int SocketErrorFromResolver(int gai_error) {
  switch (gai_error) {
    case 0: return 0;
    case EAI_AGAIN: return kErrorTryAgain;
    case EAI_FAIL: return kErrorNoRecovery;
    case EAI_SERVICE:
    case EAI_BADFLAGS: return kErrorInvalidArgument;
    case EAI_MEMORY: return kErrorNoBufferSpace;
    case EAI_SYSTEM: return SocketErrorFromErrno(errno);
    default: return kErrorHostNotFound;  // EAI_NONAME, EAI_NODATA, EAI_FAMILY...
  }
}

int SocketErrorFromCertificateCheck(long x509_result) {
  switch (x509_result) {
    case X509_V_OK: return 0;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED: return kErrorTlsUntrustedRoot;
    default: return kErrorTlsServerCertificate;
  }
}

std::string SocketErrorDescription(int code) {
  switch (code) {
    case 0: return "";
    case kErrorInterrupted: return "Interrupted function call";
    case kErrorAccessDenied: return "Permission denied";
    case kErrorInvalidArgument: return "Invalid argument";
    case kErrorTooManyOpenSockets: return "Too many open sockets";
    case kErrorNotSocket: return "Socket operation on non-socket";
    case kErrorAddressInUse: return "Address already in use";
    case kErrorAddressNotAvailable: return "Cannot assign requested address";
    case kErrorNetworkDown: return "Network is down";
    case kErrorNetworkUnreachable: return "Network is unreachable";
    case kErrorConnectionAborted: return "Connection aborted";
    case kErrorConnectionReset: return "Connection reset by peer";
    case kErrorNoBufferSpace: return "No buffer space available";
    case kErrorNotConnected: return "Socket is not connected";
    case kErrorTimedOut: return "Connection timed out";
    case kErrorConnectionRefused: return "Connection refused";
    case kErrorHostUnreachable: return "No route to host";
    case kErrorSystemCallFailure: return "System call failure";
    case kErrorHostNotFound: return "Host not found";
    case kErrorTryAgain: return "Non-authoritative host not found";
    case kErrorNoRecovery: return "Non-recoverable name server error";
    case kErrorTlsUntrustedRoot: return "Server certificate issuer is not trusted";
    case kErrorTlsChannel: return "Secure channel error";
    case kErrorTlsServerCertificate: return "Server certificate is not valid";
    default: return "Socket error " + std::to_string(code);
  }
}

}  // namespace orvo::net
