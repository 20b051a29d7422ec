// dfe/security/dfe_http_win_api.cpp
#include "dfe/security/dfe_http_win_api.h"

#include "dfe/security/dfe_ssl.h"
#include "dfe/security/win_http_req_resp.h"
#include "dfe/security/win_inet_req_resp.h"

namespace orvo::dfe {

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL* ADFeSSL) : TDFeSSLHttpClass(ADFeSSL) {
  if (ADFeSSL && ADFeSSL->SSLHttpLib() == httpWinINet)
    FWinHTTPReqResp = std::make_unique<TOrvoWinINetReqResp>();
  else
    FWinHTTPReqResp = std::make_unique<TOrvoWinHTTPReqResp>();
}

TDFeHttpWinHttp::~TDFeHttpWinHttp() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia(TDFeSSL* ADFeSSL) const {
  return std::make_unique<TDFeHttpWinHttp>(ADFeSSL);
}

void TDFeHttpWinHttp::PrepararConexao() {
  TDFeSSLHttpClass::PrepararConexao();
  TOrvoWinReqResp& c = *FWinHTTPReqResp;
  c.Clear();
  c.ProxyHost = FpDFeSSL->ProxyHost;
  c.ProxyPort = FpDFeSSL->ProxyPort;
  c.ProxyUser = FpDFeSSL->ProxyUser;
  c.ProxyPass = FpDFeSSL->ProxyPass;
  c.SetURL(URL);
  c.SetMethod(Method);
  c.MimeType = MimeType;
  c.SOAPAction = SoapAction;
  for (const std::string& linha : FHeaderReq) c.HeaderReq.Add(linha);
  net::TlsSettings tls;
  PrepararTls(tls, URL);
  c.CertContext = tls.credential;
  c.VerificarServidor = tls.verify_peer;
  c.ArquivoCA = tls.ca_file;
  c.SSLType = FpDFeSSL->SSLType;
  c.TimeOut = FpDFeSSL->TimeOut;
  if (!FDataReq.empty()) c.Data = FDataReq;
}

std::string TDFeHttpWinHttp::LastErrorDesc() { return FWinHTTPReqResp->GetWinInetError(FpInternalErrorCode); }

void TDFeHttpWinHttp::Execute() {
  TDFeSSLHttpClass::Execute();
  TOrvoWinReqResp& c = *FWinHTTPReqResp;
  struct Codigos {
    TDFeHttpWinHttp* t;
    ~Codigos() {
      t->FpHTTPResultCode = t->FWinHTTPReqResp->HttpResultCode;
      t->FpInternalErrorCode = t->FWinHTTPReqResp->InternalErrorCode;
    }
  } codigos{this};
  c.Execute(FDataResp);
  FHeaderResp.SetText(c.HeaderResp.Text());
}

void TDFeHttpWinHttp::Abortar() { FWinHTTPReqResp->Abortar(); }

}  // namespace orvo::dfe
