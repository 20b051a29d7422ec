// dfe/security/dfe_http_indy.cpp
#include "dfe/security/dfe_http_indy.h"

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/http/http_engine.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

TDFeHttpIndy::TDFeHttpIndy(TDFeSSL* ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FIndyReqResp(std::make_unique<http::HttpEngine>()) {}

TDFeHttpIndy::~TDFeHttpIndy() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpIndy::NovaInstancia(TDFeSSL* ADFeSSL) const {
  return std::make_unique<TDFeHttpIndy>(ADFeSSL);
}

void TDFeHttpIndy::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  http::HttpOptions& opcoes = FIndyReqResp->options;
  if (!FpDFeSSL->ProxyHost.empty()) {
    opcoes.proxy.host = FpDFeSSL->ProxyHost;
    opcoes.proxy.port = FpDFeSSL->ProxyPort;
  }
  FMimeType = MimeType;
  // Connecting, each silence and the whole exchange: a server that trickles its reply does not
  // hold the command past TimeOut, nor past the program's stop.
  http::BoundExchange(opcoes, FpDFeSSL->TimeOut);
}

void TDFeHttpIndy::AntesDePostar(http::HttpRequest& ARequisicao) {
  http::HttpOptions& opcoes = FIndyReqResp->options;
  PrepararTls(opcoes.tls, URL);
  if (!rtl::Trim(FpDFeSSL->ProxyUser).empty()) {
    opcoes.proxy.user = FpDFeSSL->ProxyUser;
    if (!rtl::Trim(FpDFeSSL->ProxyPass).empty()) opcoes.proxy.password = FpDFeSSL->ProxyPass;
  }
  if (!FMimeType.empty()) {
    for (std::string& linha : ARequisicao.headers)
      if (rtl::SameText(linha.substr(0, linha.find(':')), "Content-Type")) linha = "Content-Type: " + FMimeType;
  }
}

void TDFeHttpIndy::Execute() {
  TDFeSSLHttpClass::Execute();
  http::HttpRequest requisicao;
  requisicao.method = "POST";
  requisicao.url = URL;
  // The component's own lines: the SOAP 1.2 content type (replaced before posting) and the
  // quoted action.
  requisicao.headers = {"Content-Type: application/soap+xml", "SOAPAction: \"" + SoapAction + "\""};
  requisicao.body = FDataReq;
  AntesDePostar(requisicao);
  http::HttpResponse r = FIndyReqResp->Execute(requisicao);
  FpInternalErrorCode = r.error;
  FpHTTPResultCode = r.status;
  if (!r.ok()) throw EOrvoDFeException(r.error_description);
  FDataResp = r.body;
}

void TDFeHttpIndy::Abortar() { FIndyReqResp->Abort(); }

}  // namespace orvo::dfe
