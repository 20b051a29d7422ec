#include "platform/net/socket_error.h"

#include <netdb.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <utility>

#include "platform/rtl/erros_do_sistema.h"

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

std::string SocketErrorKnownDescription(int code) {
  // The numbers that stand for a system error read as that error does everywhere else.
  constexpr std::pair<int, int> kDoSistema[] = {
      {kErrorInterrupted, EINTR},          {kErrorAccessDenied, EACCES},
      {kErrorInvalidArgument, EINVAL},     {kErrorTooManyOpenSockets, EMFILE},
      {kErrorNotSocket, ENOTSOCK},         {kErrorAddressInUse, EADDRINUSE},
      {kErrorAddressNotAvailable, EADDRNOTAVAIL}, {kErrorNetworkDown, ENETDOWN},
      {kErrorNetworkUnreachable, ENETUNREACH}, {kErrorConnectionAborted, ECONNABORTED},
      {kErrorConnectionReset, ECONNRESET}, {kErrorNoBufferSpace, ENOBUFS},
      {kErrorNotConnected, ENOTCONN},      {kErrorTimedOut, ETIMEDOUT},
      {kErrorConnectionRefused, ECONNREFUSED}, {kErrorHostUnreachable, EHOSTUNREACH},
  };
  if (code == 0) return "";
  for (const auto& [numero, erro] : kDoSistema)
    if (numero == code) return rtl::DescricaoErroDoSistema(erro);
  switch (code) {
    case kErrorSystemCallFailure: return "falha numa chamada do sistema";
    case kErrorHostNotFound: return "servidor não encontrado";
    case kErrorTryAgain: return "servidor não encontrado (tente de novo)";
    case kErrorNoRecovery: return "falha no servidor de nomes";
    case kErrorTlsUntrustedRoot: return "o emissor do certificado do servidor não é confiável";
    case kErrorTlsChannel: return "falha na conexão segura";
    case kErrorTlsServerCertificate: return "o certificado do servidor não é válido";
    default: return "";
  }
}

std::string SocketErrorDescription(int code) {
  if (code == 0) return "";
  const std::string texto = SocketErrorKnownDescription(code);
  return texto.empty() ? "erro de conexão " + std::to_string(code) : texto;
}

}  // namespace orvo::net
