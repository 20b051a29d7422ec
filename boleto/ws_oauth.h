// boleto/ws_oauth.h — the endpoint address of a bank API and its OAuth2 token client.
//
// TOrvoBoletoWebServiceURL picks the production, homologation or sandbox base of an endpoint
// by the configured environment and appends its path. TOAuth obtains a bank's access token
// (client credentials with HTTP Basic, or a signed JWT assertion), keeps it until it expires,
// lets the host restore, supply or store tokens through the slip component's three events, and
// logs each step with its secrets masked.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boleto/banco_base.h"
#include "boleto/boleto_conversao.h"
#include "boleto/ws_log.h"
#include "foundation/net/http_client.h"
#include "platform/rtl/date_time.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoWebService;

class EOrvoBoletoWSException : public EOrvoBoleto {
 public:
  using EOrvoBoleto::EOrvoBoleto;
};

// A step a reader (or writer) does not have: never taken for what a bank replied.
class EOrvoBoletoWSNaoImplementado : public EOrvoBoletoWSException {
 public:
  using EOrvoBoletoWSException::EOrvoBoletoWSException;
};

class EOrvoBoletoWSOAuthException : public EOrvoBoleto {
 public:
  using EOrvoBoleto::EOrvoBoleto;
};

enum class TpAuthorizationType : uint8_t { atNoAuth, atBearer, atJWT, atApiKey };
using enum TpAuthorizationType;

struct TParams {
  std::string prName;
  std::string PrValue;
};

class TOrvoBoletoWebServiceURL {
 public:
  explicit TOrvoBoletoWebServiceURL(TOrvoWebService& ABoletoWS) : FBoletoWS(ABoletoWS) {}

  std::string URLProducao, URLHomologacao, URLSandBox;
  void Clear();
  void SetPathURI(const std::string& APathURI) { FPathURI = APathURI; }
  const std::string& PathURI() const { return FPathURI; }
  // The base of the configured environment followed by the path; a base that is empty once
  // trimmed raises "A URL <environment> não foi definida para o metodo".
  std::string GetURL() const;

 private:
  TOrvoWebService& FBoletoWS;
  std::string FPathURI;
};

class TOAuth {
 public:
  // `ASSL`: the HTTP client of the request writer, shared with it (may be null: every exchange
  // then raises). Client id, secret and scope are taken now from the beneficiary.
  TOAuth(foundation::THTTPSend* ASSL, TOrvoBoleto& AOrvoBoleto);

  TOrvoBoletoWebServiceURL& URL() { return FURL; }
  // "application/x-www-form-urlencoded" while empty.
  std::string ContentType() const;
  void SetContentType(const std::string& Valor) { FContentType = Valor; }
  // "client_credentials" while empty.
  std::string GrantType() const;
  void SetGrantType(const std::string& Valor) { FGrantType = Valor; }
  TTipoAmbienteWS Ambiente() const { return FAmbiente; }
  // Raise EOrvoBoletoWSOAuthException when missing ("Client_ID não Informado",
  // "Client_Secret não Informado" unless the secret is not required, "Scope não Informado").
  std::string ClientID() const;
  std::string ClientSecret() const;
  // The stored scope percent-decoded, then percent-encoded again unless Payload.
  std::string Scope() const;
  const std::string& Token() const { return FToken; }
  rtl::TDateTime Expire() const { return FExpire; }
  const std::string& ErroComunicacao() const { return FErroComunicacao; }
  bool Payload = false;
  // The form parameters of the token request; with atJWT, the claim set to sign.
  std::string ParamsOAuth;
  TpAuthorizationType AuthorizationType = atBearer;
  bool ExigirClientSecret = true;
  const std::string& ArqLOG() const { return FLog.ArqLOG; }

  // The clock (now, and the local offset from UTC in minutes); tests set their own.
  void SetRelogio(std::function<rtl::TDateTime()> AAgora, std::function<int(rtl::TDateTime)> ADeslocamento);

  // True when a valid token is at hand afterwards (see the events of the slip component); a
  // failed exchange raises "Falha na Autenticação: " + the error. The next call after
  // ForceNewToken fetches a new token; the flag is cleared by every call.
  bool GerarToken();
  void ForceNewToken(bool Valor = true) { FForceNewToken = Valor; }
  TOAuth& AddHeaderParam(const std::string& AParamName, const std::string& AParamValue);
  TOAuth& ClearHeaderParams();
  // The configured client certificate and key into the HTTP client's TLS settings, with the
  // server always checked (system roots plus the settings' CA file).
  void CarregaCertificados();
  void DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) const;

 private:
  bool Executar(const std::string& AAuthBase64);
  void ProcessarResposta(int AStatus, const std::string& ABody);
  bool TokenValido() const;
  rtl::TDateTime Agora() const { return FLog.Agora ? FLog.Agora() : rtl::Now(); }

  TOrvoBoleto& FOrvoBoleto;
  TOrvoBoletoWebServiceURL FURL;
  std::string FContentType, FGrantType, FScope;
  TTipoAmbienteWS FAmbiente;
  std::string FClientID, FClientSecret;
  std::string FToken;
  rtl::TDateTime FExpire = 0;
  std::string FErroComunicacao;
  foundation::THTTPSend* FHTTPSend;
  std::vector<TParams> FHeaderParamsList;
  TDestinoLogWS FLog;
  bool FForceNewToken = false;
};

// Percent escapes undone ("+" stays); every byte outside A-Z a-z 0-9 - _ . ~ written as %hh.
std::string DecodificarURL(const std::string& ATexto);
std::string CodificarURL(const std::string& ATexto);

}  // namespace orvo::boleto
