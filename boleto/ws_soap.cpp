// boleto/ws_soap.cpp — the SOAP writer and reader bases.
#include "boleto/ws_soap.h"

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/crypto/openssl_utils.h"
#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::boleto {

TBoletoWSSOAP::TBoletoWSSOAP(TBoletoWS& ABoletoWS) : TBoletoWSClass(ABoletoWS) {
  FTipoRegistro = "xml";
  FPSoapAction = OperacaoBoletoToTexto(tpInclui);
}

void TBoletoWSSOAP::NaoImplementadoSOAP(const std::string& AMetodo) const {
  throw EOrvoBoletoWSSOAPException(NomeClasse() + "Metodo " + AMetodo + " nao Implementado ");
}

void TBoletoWSSOAP::DefinirTipoConteudo() {
  if (FPContentType.empty()) FPContentType = "text/xml; charset=utf-8";
}

void TBoletoWSSOAP::DefinirTipoMime() {
  if (FPMimeType.empty()) FPMimeType = "text/xml";
}

std::string TBoletoWSSOAP::GerarHashTexto(const std::string& ATexto) {
  foundation::TOrvoOpenSSLUtils ssl;
  return ssl.CalcHashFromString(ATexto, foundation::algSHA256, foundation::sttBase64, false);
}

std::string TBoletoWSSOAP::GerarRemessa() {
  FGerador.ListaDeAlertas.Clear();
  FGerador.ArquivoFormatoXML.clear();
  RootElement();
  if (!FPRootElement.empty()) FGerador.wGrupo(FPRootElement);
  GerarHeader();
  GerarDados();
  if (!FPCloseRootElement.empty()) FGerador.wGrupo("/" + FPCloseRootElement);
  FPDadosMsg = FGerador.ArquivoFormatoXML;
  return FPDadosMsg;
}

bool TBoletoWSSOAP::Enviar() {
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  if (leitor) {
    leitor->FCodRetorno = 0;
    leitor->FMsg.clear();
  }
  FPAuthorization.clear();
  int status = 0;
  struct Fechamento {
    TBoletoWSSOAP& w;
    int& status;
    ~Fechamento() {
      TRetornoEnvioClass* l = w.FBoletoWS.RetornoBanco();
      if (l) {
        l->FHTTPResultCode = status;
        std::string msg = "HTTP_Code=" + std::to_string(status) + " " + w.FRetornoWS;
        size_t f = msg.find_last_not_of(" \t\r\n");
        l->FMsg = f == std::string::npos ? "" : msg.substr(0, f + 1);
      }
      w.FBoletoWS.DoLog("Retorno Envio: " + w.NomeClasse(), logSimples);
      w.FBoletoWS.DoLog("Código do Envio: " + std::to_string(status), logSimples);
      if (status < 200 || status > 202)
        w.FBoletoWS.DoLog("Retorno Envio: " +
                              (l && l->CodRetorno() > 0 ? "\r\nErrorCode=" + std::to_string(l->CodRetorno()) : "") +
                              "\r\nResult=" + w.FRetornoWS,
                          logParanoico);
      else
        w.FBoletoWS.DoLog("Retorno Envio: " + w.FRetornoWS, logParanoico);
      w.FPURL->Clear();
    }
  };
  {
    Fechamento fechamento{*this, status};
    DefinirURL();
    DefinirEnvelopeSoap();
    FBoletoWS.DoLog("Comando Enviar: " + NomeClasse(), logSimples);
    FBoletoWS.DoLog("Envelope Enviar: " + FPEnvelopeSoap, logParanoico);
    try {
      Executar();
    } catch (...) {
      status = FPAuthorization.empty() ? FDFeSSL.HTTPResultCode() : FHTTPSend->ResultCode;
      throw;
    }
    status = FPAuthorization.empty() ? FDFeSSL.HTTPResultCode() : FHTTPSend->ResultCode;
  }
  return status >= 200 && status <= 202;
}

void TBoletoWSSOAP::Executar() {
  TRetornoEnvioClass* leitor = FBoletoWS.RetornoBanco();
  std::string url = FPURL->GetURL();
  if (FPAuthorization.empty()) {
    struct Codigos {
      TBoletoWSSOAP& w;
      TRetornoEnvioClass* l;
      ~Codigos() {
        if (l) {
          l->FCodRetorno = w.FDFeSSL.InternalErrorCode();
          l->FMsg = "HTTP_Code=" + std::to_string(w.FDFeSSL.HTTPResultCode());
        }
      }
    } codigos{*this, leitor};
    // The bank's server is always checked.
    FDFeSSL.VerificarServidor = true;
    FRetornoWS = FDFeSSL.dfe::TDFeSSL::Enviar(FPEnvelopeSoap, url, FPSoapAction, FPMimeType, "", true);
    return;
  }
  // Exactly the authorization line and the content type: no other header of the client.
  FHTTPSend->Clear();
  FHTTPSend->TLS.verify_peer = true;
  FHTTPSend->TLS.use_system_store = true;
  FHTTPSend->TLS.ca_file = FDFeSSL.ArquivoCA;
  FHTTPSend->Timeout = FDFeSSL.TimeOut;
  FHTTPSend->UserAgent.clear();
  FHTTPSend->MimeType.clear();
  FHTTPSend->Headers.Add(FPAuthorization);
  FHTTPSend->Headers.Add("Content-Type: " + FPContentType);
  FHTTPSend->Document = FPEnvelopeSoap;
  bool ok = FHTTPSend->HTTPMethod(MetodoHTTPBoletoToTexto(htPOST), url);
  FRetornoWS = FHTTPSend->OutputStream;
  if (leitor) {
    leitor->FCodRetorno = ok ? 0 : FHTTPSend->LastError;
    leitor->FMsg = "HTTP_Code=" + std::to_string(FHTTPSend->ResultCode);
  }
}

bool TRetornoEnvioSOAP::RetornoEnvio(int AIndex) {
  FLeitor.Arquivo = foundation::DecodificarTextoXml(FRetWS);
  if (FOrvoBoleto.ListadeBoletos().Count() == 0) return LerListaRetorno();
  FOrvoTitulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  return LerRetorno(FOrvoTitulo->RetornoWeb());
}

}  // namespace orvo::boleto
