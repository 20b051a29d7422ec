// dfe/security/dfe_http_openssl.cpp
#include "dfe/security/dfe_http_openssl.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/http/http_engine.h"

namespace orvo::dfe {

std::string SSLTypeParaTexto(TSSLType ASSLType) {
  static constexpr const char* kNomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                           "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
  return ASSLType <= LT_SSHv2 ? kNomes[ASSLType] : "";
}

std::string VerificarMetodoTls(TSSLType ASSLType) {
  const char* metodo = "TLS_method";
  switch (ASSLType) {
    case LT_SSLv2: metodo = "SSLv2_method"; break;
    case LT_SSLv3: metodo = "SSLv3_method"; break;
    case LT_TLSv1: metodo = "TLSv1_method"; break;
    case LT_TLSv1_1: metodo = "TLSv1_1_method"; break;
    case LT_TLSv1_2: metodo = "TLSv1_2_method"; break;
    default: break;
  }
  // The method must be one the loaded library exports (retired protocols are left out of it).
  if (dlsym(RTLD_DEFAULT, metodo)) return "";
  return std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta " + SSLTypeParaTexto(ASSLType);
}

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL* ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL),
      FHTTP(std::make_unique<http::HttpEngine>()),
      FRequisicao(std::make_unique<http::HttpRequest>()) {}

TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia(TDFeSSL* ADFeSSL) const {
  return std::make_unique<TDFeHttpOpenSSL>(ADFeSSL);
}

void TDFeHttpOpenSSL::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  *FRequisicao = http::HttpRequest{};
  FLastErrorMsg.clear();
  FErroSocket.clear();
  http::HttpOptions& opcoes = FHTTP->options;
  opcoes = http::HttpOptions{};
  opcoes.proxy = {FpDFeSSL->ProxyHost, FpDFeSSL->ProxyPort, FpDFeSSL->ProxyUser, FpDFeSSL->ProxyPass};
  opcoes.version = http::HttpVersion::Http11;

  std::vector<std::string>& h = FRequisicao->headers;
  // The Host line carries the host name alone.
  h.push_back("Host: " + http::UrlHost(URL));
  if (!MimeType.empty()) h.push_back("Content-Type: " + MimeType);
  // The product's own name and version: the tax services see who calls them.
  h.push_back("User-Agent: Orvo/1.0");
  if (!SoapAction.empty()) h.push_back("SOAPAction: \"" + SoapAction + "\"");
  for (const std::string& linha : FHeaderReq) h.push_back(linha);

  PrepararTls(opcoes.tls, URL);
  // (the TLS library the exchange uses is asked, so it is loaded first)
  http::HttpEngine::Initialize();
  std::string erro_tls = VerificarMetodoTls(FpDFeSSL->SSLType);
  if (!erro_tls.empty()) {
    FLastErrorMsg = erro_tls;
    throw EOrvoDFeException(erro_tls);
  }
  // Connecting, each silence and the whole exchange: a server that trickles its reply does not
  // hold the command past TimeOut, nor past the program's stop.
  http::BoundExchange(opcoes, FpDFeSSL->TimeOut);
  FRequisicao->body = FDataReq;
}

std::string TDFeHttpOpenSSL::LastErrorDesc() { return FErroSocket.empty() ? FLastErrorMsg : FErroSocket; }

void TDFeHttpOpenSSL::Execute() {
  TDFeSSLHttpClass::Execute();
  FRequisicao->method = Method;
  FRequisicao->url = URL;
  http::HttpResponse r = FHTTP->Execute(*FRequisicao);
  FpHTTPResultCode = r.status;
  FpInternalErrorCode = r.error;
  if (!r.ok()) {
    FErroSocket = r.error_description;
    FLastErrorMsg = MensagemErroInterno(r.error, r.status, URL) + "\r\n" + LastErrorDesc();
    throw EOrvoDFeException(FLastErrorMsg);
  }
  FDataResp = r.body;
  FHeaderResp.SetText(r.HeaderText());
}

void TDFeHttpOpenSSL::Abortar() { FHTTP->Abort(); }

}  // namespace orvo::dfe
