// boleto/ws_oauth.cpp — bank API endpoints and the OAuth2 token client.
#include "boleto/ws_oauth.h"

#include <cctype>

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws_jwt.h"
#include "boleto/ws_rest.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr double kSegundosPorDia = 86400.0;

std::string Aparado(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DecodificarURL(const std::string& ATexto) {
  std::string saida;
  saida.reserve(ATexto.size());
  for (size_t i = 0; i < ATexto.size(); ++i) {
    if (ATexto[i] == '%' && i + 2 < ATexto.size() && ValorHex(ATexto[i + 1]) >= 0 &&
        ValorHex(ATexto[i + 2]) >= 0) {
      saida.push_back(static_cast<char>(ValorHex(ATexto[i + 1]) * 16 + ValorHex(ATexto[i + 2])));
      i += 2;
    } else {
      saida.push_back(ATexto[i]);
    }
  }
  return saida;
}

std::string CodificarURL(const std::string& ATexto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string saida;
  for (unsigned char c : ATexto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      saida.push_back(static_cast<char>(c));
    } else {
      saida.push_back('%');
      saida.push_back(kHex[c >> 4]);
      saida.push_back(kHex[c & 15]);
    }
  }
  return saida;
}

// ---- Endpoint address -------------------------------------------------------------------

void TOrvoBoletoWebServiceURL::Clear() {
  URLProducao.clear();
  URLHomologacao.clear();
  URLSandBox.clear();
  FPathURI.clear();
}

std::string TOrvoBoletoWebServiceURL::GetURL() const {
  const std::string* base = &URLHomologacao;
  switch (FBoletoWS.Ambiente) {
    case tawsProducao: base = &URLProducao; break;
    case tawsHomologacao: base = &URLHomologacao; break;
    case tawsSandBox: base = &URLSandBox; break;
  }
  if (Aparado(*base).empty())
    throw EOrvoBoletoWSException("A URL " + AmbienteWSBoletoToTexto(FBoletoWS.Ambiente) +
                                 " não foi definida para o metodo");
  return *base + FPathURI;
}

// ---- Token client -----------------------------------------------------------------------

TOAuth::TOAuth(foundation::THTTPSend* ASSL, TOrvoBoleto& AOrvoBoleto)
    : FOrvoBoleto(AOrvoBoleto), FURL(AOrvoBoleto.Configuracoes().WebService()), FHTTPSend(ASSL) {
  TOrvoWebService& ws = AOrvoBoleto.Configuracoes().WebService();
  FAmbiente = ws.Ambiente;
  TOrvoCedenteWS& credenciais = AOrvoBoleto.Cedente().CedenteWS();
  FClientID = credenciais.ClientID;
  FClientSecret = credenciais.ClientSecret;
  FScope = credenciais.Scope;
  TOrvoArquivos& arquivos = AOrvoBoleto.Configuracoes().Arquivos();
  FLog.Arquivos = &arquivos;
  FLog.ArqLOG = ArquivoDeLogWS(arquivos);
  FLog.Credenciais = &credenciais;
}

void TOAuth::SetRelogio(std::function<rtl::TDateTime()> AAgora, std::function<int(rtl::TDateTime)> ADeslocamento) {
  FLog.Agora = std::move(AAgora);
  FLog.Deslocamento = std::move(ADeslocamento);
}

std::string TOAuth::ContentType() const {
  return FContentType.empty() ? "application/x-www-form-urlencoded" : FContentType;
}

std::string TOAuth::GrantType() const { return FGrantType.empty() ? "client_credentials" : FGrantType; }

std::string TOAuth::ClientID() const {
  if (FClientID.empty()) throw EOrvoBoletoWSOAuthException("Client_ID não Informado");
  return FClientID;
}

std::string TOAuth::ClientSecret() const {
  if (!ExigirClientSecret) return "";
  if (FClientSecret.empty()) throw EOrvoBoletoWSOAuthException("Client_Secret não Informado");
  return FClientSecret;
}

std::string TOAuth::Scope() const {
  if (FScope.empty()) throw EOrvoBoletoWSOAuthException("Scope não Informado");
  std::string decodificado = DecodificarURL(FScope);
  return Payload ? decodificado : CodificarURL(decodificado);
}

TOAuth& TOAuth::AddHeaderParam(const std::string& AParamName, const std::string& AParamValue) {
  FHeaderParamsList.push_back({AParamName, AParamValue});
  return *this;
}

TOAuth& TOAuth::ClearHeaderParams() {
  FHeaderParamsList.clear();
  return *this;
}

void TOAuth::DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) const {
  FLog.Registrar(AString, ANivelSeveridadeLog);
}

void TOAuth::CarregaCertificados() {
  if (FHTTPSend == nullptr) return;
  TOrvoWebService& ws = FOrvoBoleto.Configuracoes().WebService();
  net::TlsSettings& tls = FHTTPSend->TLS;
  // The bank's server is always checked: there is no setting that turns this off.
  tls.verify_peer = true;
  tls.use_system_store = true;
  tls.ca_file = ws.ArquivoCA;
  if (ws.UseCertificateHTTP) {
    if (!ws.ChavePrivada().empty()) tls.credential.private_key = ws.ChavePrivada();
    else if (!ws.ArquivoKEY.empty()) tls.credential.private_key_file = ws.ArquivoKEY;
    if (!ws.Certificado().empty()) tls.credential.certificate = ws.Certificado();
    else if (!ws.ArquivoCRT.empty()) tls.credential.certificate_file = ws.ArquivoCRT;
    bool semPem = tls.credential.private_key.empty() && tls.credential.private_key_file.empty() &&
                  tls.credential.certificate.empty() && tls.credential.certificate_file.empty();
    if (semPem && (!ws.DadosPFX().empty() || !ws.ArquivoPFX().empty())) {
      tls.credential.pkcs12 = ws.DadosPFX();
      tls.credential.pkcs12_file = ws.DadosPFX().empty() ? ws.ArquivoPFX() : "";
      tls.credential.password = ws.Senha();
    }
  } else if (AuthorizationType == atJWT && !ws.ArquivoKEY.empty()) {
    // The assertion is signed with the key of the file; the connection itself goes without it.
    tls.credential.private_key = foundation::LerArquivoInteiro(ws.ArquivoKEY);
  }
}

bool TOAuth::TokenValido() const { return !FToken.empty() && Agora() < FExpire; }

bool TOAuth::GerarToken() {
  struct Reinicio {
    bool& flag;
    ~Reinicio() { flag = false; }
  } reinicio{FForceNewToken};

  CarregaCertificados();
  std::string token;
  rtl::TDateTime validade = 0;
  if (FOrvoBoleto.OnAntesAutenticar) {
    FOrvoBoleto.OnAntesAutenticar(token, validade);
    FToken = token;
    FExpire = validade;
  }
  if (FForceNewToken) {
    FToken.clear();
    FExpire = 0;
  }
  if (FOrvoBoleto.OnPrecisaAutenticar && !TokenValido() && !FForceNewToken) {
    FOrvoBoleto.OnPrecisaAutenticar(token, validade);
    FToken = token;
    FExpire = validade;
  }
  bool resultado;
  if (TokenValido()) {
    resultado = true;
  } else if (!FOrvoBoleto.OnPrecisaAutenticar || FForceNewToken) {
    std::string credenciais = ClientID();
    credenciais += ":" + ClientSecret();
    std::string basic = "Basic " + foundation::EncodeBase64(credenciais);
    resultado = Executar(basic);
  } else {
    resultado = false;
  }
  if (FOrvoBoleto.OnDepoisAutenticar) FOrvoBoleto.OnDepoisAutenticar(FToken, FExpire);
  return resultado;
}

bool TOAuth::Executar(const std::string& AAuthBase64) {
  if (FHTTPSend == nullptr)
    throw EOrvoBoletoWSOAuthException("TOAuthMetodo DFeSSL nao Implementado ");
  FErroComunicacao.clear();
  FHTTPSend->Clear();
  CarregaCertificados();
  FHTTPSend->Timeout = FOrvoBoleto.Configuracoes().WebService().TimeOut;

  switch (AuthorizationType) {
    case atBearer:
      FHTTPSend->Headers.Add("Authorization: " + AAuthBase64);
      break;
    case atJWT: {
      TOrvoJWTAuth jwt(FHTTPSend->TLS.credential.private_key);
      if (!FOrvoBoleto.Configuracoes().WebService().UseCertificateHTTP) {
        FHTTPSend->TLS.credential.private_key.clear();
        FHTTPSend->TLS.credential.private_key_file.clear();
        FHTTPSend->TLS.credential.certificate.clear();
        FHTTPSend->TLS.credential.certificate_file.clear();
        FHTTPSend->TLS.credential.pkcs12.clear();
        FHTTPSend->TLS.credential.pkcs12_file.clear();
      }
      ParamsOAuth = "grant_type=" + FGrantType + "&assertion=" + jwt.GenerateJWT(ParamsOAuth);
      break;
    }
    case atNoAuth:
    case atApiKey:
      break;
  }
  for (const TParams& p : FHeaderParamsList) FHTTPSend->Headers.Add(p.prName + ": " + p.PrValue);
  FHTTPSend->MimeType = ContentType();

  std::string metodo = MetodoHTTPBoletoToTexto(htPOST);
  try {
    DoLog("Comando Enviar: TOAuth", logSimples);
    DoLog("Header Envio:" + FHTTPSend->Headers.Text(), logParanoico);
    std::string url = FURL.GetURL();
    if (Payload) {
      DoLog("URL: [" + metodo + "] " + url, logSimples);
      DoLog("Body Envio (Payload):" + ParamsOAuth, logParanoico);
      FHTTPSend->Document = ParamsOAuth;
    } else {
      url += "?" + ParamsOAuth;
      DoLog("URL: [" + metodo + "] " + url, logSimples);
    }
    FHTTPSend->HTTPMethod(metodo, url);
    ProcessarResposta(FHTTPSend->ResultCode, FHTTPSend->OutputStream);
    DoLog("Certificado: " + FHTTPSend->TLS.credential.certificate_file, logParanoico);
    DoLog("Chave: " + FHTTPSend->TLS.credential.private_key_file, logParanoico);
    DoLog("Header:" + FHTTPSend->Headers.Text(), logParanoico);
  } catch (const EOrvoBoletoWSException&) {
    throw;
  } catch (const std::exception& e) {
    FErroComunicacao = e.what();
  }
  DoLog("Header Resposta:" + FHTTPSend->Headers.Text(), logParanoico);
  DoLog("Body Resposta (payload):" + FHTTPSend->OutputStream, logParanoico);
  if (!FErroComunicacao.empty())
    throw EOrvoBoletoWSOAuthException("Falha na Autenticação: " + FErroComunicacao);
  return true;
}

void TOAuth::ProcessarResposta(int AStatus, const std::string& ABody) {
  FToken.clear();
  FExpire = 0;
  FErroComunicacao.clear();
  std::string status = std::to_string(AStatus);
  try {
    std::string corpo = Aparado(ABody);
    bool json = corpo.size() >= 2 && ((corpo.front() == '{' && corpo.back() == '}') ||
                                      (corpo.front() == '[' && corpo.back() == ']'));
    if (!json) throw EOrvoBoletoWSOAuthException("Resposta do Webservices não é um JSON Válido");
    auto objeto = foundation::TOrvoJSONObject::Parse(corpo);
    if (AStatus < 200 || AStatus > 205) {
      // The bank's own words for the refusal, under whichever name it gives them; the reply
      // itself when it names none.
      std::string erro;
      if (objeto)
        for (const char* nome : {"error_description", "error_title", "message", "mensagem", "detail", "error"}) {
          erro = Aparado(objeto->GetAsString(nome));
          if (!erro.empty()) break;
        }
      if (erro.empty()) erro = TextoRespostaWS(corpo);
      FErroComunicacao = "HTTP_Code=" + status + " Erro=" + erro;
      DoLog("Erro: " + FErroComunicacao, logSimples);
      return;
    }
    if (!objeto) throw EOrvoBoletoWSOAuthException("Resposta do Webservices não é um JSON Válido");
    // A success without a token is no success: the requests that follow would go unauthorised.
    std::string token = objeto->GetAsString("access_token");
    if (token.empty()) throw EOrvoBoletoWSOAuthException("access_token não informado");
    FToken = token;
    if (objeto->ValueExists("expires_in")) {
      FExpire = Agora() + objeto->GetAsInteger("expires_in") / kSegundosPorDia;
      DoLog("Validade: " + rtl::DateTimeToStr(FExpire), logSimples);
    }
  } catch (const std::exception&) {
    FToken.clear();
    FExpire = 0;
    std::string erro = TextoRespostaWS(ABody);
    if (erro.empty() && FHTTPSend) erro = Aparado(FHTTPSend->ResultString);
    FErroComunicacao = "HTTP_Code=" + status + " Erro=" + erro;
    DoLog("Erro: " + FErroComunicacao, logSimples);
  }
}

}  // namespace orvo::boleto
