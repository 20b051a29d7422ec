// boleto/ws_rest.cpp — the REST writer and reader bases.
#include "boleto/ws_rest.h"
#include "foundation/net/http_client.h"

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/compress.h"

namespace orvo::boleto {

namespace {

std::string AparadoREST(const std::string& texto) {
  size_t i = texto.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return "";
  size_t f = texto.find_last_not_of(" \t\r\n");
  return texto.substr(i, f - i + 1);
}

bool ComecaCom(const std::string& bytes, std::string_view prefixo) {
  return bytes.size() >= prefixo.size() && bytes.compare(0, prefixo.size(), prefixo) == 0;
}

}  // namespace

std::string DescomprimirRespostaWS(const std::string& ABytes) {
  using namespace std::string_view_literals;
  if (!(ComecaCom(ABytes, "\x1f\x8b\x08"sv) || ComecaCom(ABytes, "\x78\x9c"sv) || ComecaCom(ABytes, "PK\x03\x04"sv)))
    return ABytes;
  try {
    return foundation::DescomprimirStream(ABytes);
  } catch (const std::exception&) {
    return ABytes;
  }
}

TBoletoWSREST::TBoletoWSREST(TBoletoWS& ABoletoWS) : TBoletoWSClass(ABoletoWS) { FTipoRegistro = "json"; }

void TBoletoWSREST::DefinirTipoConteudo() {
  if (FPContentType.empty()) FPContentType = "text/xml; charset=utf-8";
}

std::string TBoletoWSREST::GerarRemessa() {
  FHTTPSend->Headers.Clear();
  GerarHeader();
  GerarDados();
  return FPDadosMsg;
}

TBoletoWSREST& TBoletoWSREST::AddHeaderParam(const std::string& AParamName, const std::string& AParamValue) {
  FHeaderParamsList.push_back({AParamName, AParamValue});
  return *this;
}

TBoletoWSREST& TBoletoWSREST::ClearHeaderParams() {
  FHeaderParamsList.clear();
  return *this;
}

void TBoletoWSREST::CarregarCertificado() {
  net::TlsSettings& tls = FHTTPSend->TLS;
  tls.verify_peer = true;
  tls.use_system_store = true;
  tls.ca_file = FDFeSSL.ArquivoCA;
  tls.credential = net::TlsCredential{};
  if (!FDFeSSL.Senha().empty()) tls.credential.password = FDFeSSL.Senha();
  if (!FDFeSSL.DadosPFX().empty()) tls.credential.pkcs12 = FDFeSSL.DadosPFX();
  else if (!FDFeSSL.ArquivoPFX().empty()) tls.credential.pkcs12_file = FDFeSSL.ArquivoPFX();
  if (!FDFeSSL.ChavePrivada().empty()) tls.credential.private_key = FDFeSSL.ChavePrivada();
  else if (!FDFeSSL.ArquivoKEY.empty()) tls.credential.private_key_file = FDFeSSL.ArquivoKEY;
  if (!FDFeSSL.Certificado().empty()) tls.credential.certificate = FDFeSSL.Certificado();
  else if (!FDFeSSL.ArquivoCRT.empty()) tls.credential.certificate_file = FDFeSSL.ArquivoCRT;
}

void TBoletoWSREST::MontarParametrosOAuth() {
  CarregarCertificado();
  FParamsOAuth = "grant_type=" + foundation::CodificarElementoDeUrl(FOAuth->GrantType()) +
                 "&scope=" + foundation::CodificarElementoDeUrl(FOAuth->Scope());
}

std::string TBoletoWSREST::ObterTokenOAuth() {
  if (!FOAuth) return "";
  FBoletoWS.DoLog("Autenticando Token... ", logSimples);
  MontarParametrosOAuth();
  FOAuth->ParamsOAuth = FParamsOAuth;
  if (FOAuth->GerarToken()) return FOAuth->Token();
  FBoletoWS.DoLog("Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao(), logSimples);
  return "";
}

bool TBoletoWSREST::NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken, bool) {
  FOAuth->ForceNewToken(true);
  std::string token = ObterTokenOAuth();
  AToken = FOAuth->Token();
  AValidadeToken = FOAuth->Expire();
  return !token.empty();
}

bool TBoletoWSREST::Enviar() {
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  if (leitor) leitor->Clear();
  FHTTPSend->ProxyHost = FBoletoWS.ProxyHost;
  FHTTPSend->ProxyPort = FBoletoWS.ProxyPort;
  FHTTPSend->ProxyUser = FBoletoWS.ProxyUser;
  FHTTPSend->ProxyPass = FBoletoWS.ProxyPass;
  struct Fechamento {
    TBoletoWSREST& w;
    ~Fechamento() {
      int status = w.FHTTPSend->ResultCode;
      w.FBoletoWS.DoLog("Retorno Envio: " + w.NomeClasse(), logSimples);
      w.FBoletoWS.DoLog("Código do Envio: " + std::to_string(status) + " " + w.FHTTPSend->Protocol + " " +
                            w.FHTTPSend->ResultString,
                        logSimples);
      TRetornoEnvioClass* l = w.FBoletoWS.RetornoBanco();
      if (status < 200 || status > 207)
        w.FBoletoWS.DoLog("Retorno Envio: " +
                              (l && l->CodRetorno() > 0 ? "\r\nErrorCode=" + std::to_string(l->CodRetorno()) : "") +
                              "\r\nResult=" + w.FRetornoWS,
                          logParanoico);
      else
        w.FBoletoWS.DoLog("Retorno Envio: " + w.FRetornoWS, logParanoico);
      w.FBoletoWS.DoLog("Header:\r\n" + w.FHTTPSend->Headers.Text(), logParanoico);
      w.FPURL->Clear();
    }
  };
  {
    Fechamento fechamento{*this};
    Authorization();
    DefinirURL();
    DefinirTipoConteudo();
    CarregarCertificado();
    FBoletoWS.DoLog("Comando Enviar: " + NomeClasse(), logSimples);
    FBoletoWS.DoLog("Comando Enviar: " + FPDadosMsg, logSimples);
    Executar();
  }
  int status = FHTTPSend->ResultCode;
  return status >= 200 && status <= 207;
}

void TBoletoWSREST::Executar() {
  std::string url = FPURL->GetURL();
  FHTTPSend->Clear();
  FHTTPSend->Timeout = FDFeSSL.TimeOut;
  // The request's own lines only: no default Accept, no User-Agent of the client.
  if (!FPAccept.empty()) FHTTPSend->Headers.Add("Accept: " + FPAccept);
  if (!FPAuthorization.empty()) FHTTPSend->Headers.Add(FPAuthorization);
  if (!FPKeyUser.empty()) FHTTPSend->Headers.Add(FPKeyUser);
  if (!FPIdentificador.empty()) FHTTPSend->Headers.Add(FPIdentificador);
  for (int i = 0; i < FPHeaders.Count(); ++i) FHTTPSend->Headers.Add(FPHeaders[i]);
  for (const TParams& p : FHeaderParamsList) FHTTPSend->Headers.Add(p.prName + ": " + p.PrValue);
  FHTTPSend->MimeType = FPContentType;
  FHTTPSend->Document = FPDadosMsg;
  std::string metodo = MetodoHTTPBoletoToTexto(FMetodoHTTP);
  FBoletoWS.DoLog("URL: [" + metodo + "] " + url, logSimples);
  FBoletoWS.DoLog("Header:\r\n" + FHTTPSend->Headers.Text(), logParanoico);
  FHTTPSend->HTTPMethod(metodo, url);
  FRetornoWS = FHTTPSend->OutputStream.empty() ? "" : AparadoREST(DescomprimirRespostaWS(FHTTPSend->OutputStream));
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  if (leitor) {
    int status = FHTTPSend->ResultCode;
    leitor->FCodRetorno = status != 0 ? status : FHTTPSend->LastError;
    leitor->FMsg = AparadoREST("HTTP_Code=" + std::to_string(status) + " " + FHTTPSend->ResultString + " " + FRetornoWS) +
                   AparadoREST("LastError=" + std::to_string(FHTTPSend->LastError) + " " + FHTTPSend->LastErrorDesc + " " +
                               FRetornoWS);
    leitor->FHTTPResultCode = status;
  }
}

bool TRetornoEnvioREST::RetornoEnvio(int AIndex) {
  if (FOrvoBoleto.ListadeBoletos().Count() == 0 || FOrvoBoleto.Configuracoes().WebService().Operacao == tpConsulta)
    return LerListaRetorno();
  FOrvoTitulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  bool resultado = LerRetorno(FOrvoTitulo->RetornoWeb());
  FOrvoTitulo->QrCode();
  return resultado;
}

}  // namespace orvo::boleto
