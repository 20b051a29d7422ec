// boleto/ws_soap.cpp — the SOAP writer and reader bases.
#include "boleto/ws_soap.h"

#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "boleto/retorno_ws.h"
#include "boleto/ws_rest.h"
#include "foundation/crypto/openssl_utils.h"
#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// An element of that local name, whatever its prefix, whose content starts with a text.
bool TemElementoSOAP(const std::string& xml, const std::string& nome) {
  const std::string procura = nome + ">";
  for (size_t p = xml.find(procura); p != std::string::npos; p = xml.find(procura, p + 1)) {
    if (p == 0) continue;
    if (xml[p - 1] == ':') {
      size_t abre = xml.rfind('<', p - 1);
      if (abre == std::string::npos) continue;
      std::string prefixo = xml.substr(abre + 1, p - 1 - (abre + 1));
      if (prefixo.empty() || prefixo.find_first_of(" \t\r\n/>\"=") != std::string::npos) continue;
    } else if (xml[p - 1] != '<') {
      continue;
    }
    size_t c = xml.find_first_not_of(" \t\r\n", p + procura.size());
    if (c != std::string::npos && xml[c] != '<') return true;
  }
  return false;
}

}  // namespace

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
    leitor->FErroConexao = FHTTPSend->LastError != 0 ? "LastError=" + std::to_string(FHTTPSend->LastError) + " " +
                                                           rtl::Trim(FHTTPSend->LastErrorDesc)
                                                     : "";
  }
}

bool TRetornoEnvioSOAP::RetornoEnvio(int AIndex) {
  FLeitor.Arquivo = foundation::DecodificarTextoXml(FRetWS);
  if (FOrvoBoleto.ListadeBoletos().Count() == 0) return LerListaRetorno();
  FOrvoTitulo = FOrvoBoleto.ListadeBoletos().GetObject(AIndex);
  return LerRetorno(FOrvoTitulo->RetornoWeb());
}

}  // namespace orvo::boleto

namespace orvo::boleto {

bool TRetornoEnvioSOAP::LerResposta(int AIndex, bool AEnviado) {
  const TOperacao operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  const bool lista = FOrvoBoleto.ListadeBoletos().Count() == 0;
  const int status = FHTTPResultCode;
  const bool sucesso = status >= 200 && status <= 202;
  const std::string resposta = FRetWS;
  const std::string linhaHTTP = "HTTP " + std::to_string(status);
  std::string causa;
  if (status == 0) {
    // The part of a reply that came before the exchange broke is no account of the bank's.
    causa = "Sem resposta completa do banco" + (FErroConexao.empty() ? std::string() : " (" + FErroConexao + ")");
  } else if (!sucesso) {
    causa = linhaHTTP;
  } else if (resposta.empty()) {
    causa = "Retorno vazio do banco, " + linhaHTTP;
  } else if (resposta.find(":Body") == std::string::npos && resposta.find("<Body") == std::string::npos) {
    // A page, a cut text or anything else that is no SOAP message.
    causa = "Retorno inválido do banco (não é uma mensagem SOAP), " + linhaHTTP;
  } else {
    std::vector<std::string> elementos = ElementosEsperados(operacao);
    bool achou = elementos.empty();
    for (const std::string& e : elementos) achou = achou || TemElementoSOAP(resposta, e);
    if (!achou) {
      std::string nomes;
      for (const std::string& e : elementos) nomes += (nomes.empty() ? "" : ", ") + e;
      causa = "Retorno inválido do banco (sem " + nomes + "), " + linhaHTTP;
    }
  }
  const int antes = FOrvoBoleto.ListaConsultaRetornoWeb().Count();
  bool lido = false;
  FCausaDaLeitura.clear();
  if (causa.empty()) {
    lido = RetornoEnvio(AIndex);
  } else {
    try {
      RetornoEnvio(AIndex);
    } catch (const std::exception&) {
    }
  }
  TOrvoBoletoRetornoWS* r = nullptr;
  if (lista) r = FOrvoBoleto.ListaConsultaRetornoWeb().Count() > antes ? FOrvoBoleto.ListaConsultaRetornoWeb().GetObject(antes)
                                                                        : FOrvoBoleto.CriarRetornoWebNaLista();
  else r = &FOrvoBoleto.ListadeBoletos().GetObject(AIndex)->RetornoWeb();
  r->HTTPResultCode = status;
  if (causa.empty() && !lido)
    causa = "Retorno inválido do banco" + (FCausaDaLeitura.empty() ? std::string() : " (" + FCausaDaLeitura + ")") +
            ", " + linhaHTTP;
  if (causa.empty()) return AEnviado;
  TOrvoBoletoRejeicao* rej = r->CriarRejeicaoLista();
  rej->Codigo = std::to_string(status != 0 ? status : FCodRetorno);
  const std::string texto = TextoRespostaWS(resposta);
  rej->Mensagem = texto.empty() ? causa : causa + ": " + texto;
  return false;
}

}  // namespace orvo::boleto
