// dfe/security/dfe_ssl.h — the security facade every fiscal-document component reaches
// cryptography through: where the certificate comes from and its password, the certificate's
// data, XML signing, signature checks, schema validation, digests and HMAC, the check of a
// document's CNPJ against the certificate, and plain HTTP requests through the chosen
// transport. It owns three back ends (crypto, HTTP, XML signature), chosen by settings; a new
// setting frees the old back end.
//
// The password is never held in plain: it is kept scrambled under a key made when it is set.
// Used from its owner's thread; the send lock is shared with any send thread so that it lives
// as long as the last thread that holds it.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dfe/security/dfe_ssl_base.h"

namespace orvo::dfe {

// Called before signing with the document (which the handler may replace) and the signing
// arguments. A handler that changes the document has signed it, or replaced it, itself.
using TDFeSSLAntesDeAssinar =
    std::function<void(std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                       const std::string& SignatureNode, const std::string& SelectionNamespaces,
                       const std::string& IdSignature)>;

class TDFeSendThread;

// Shows the certificates of the store (the local web page lists them) with the title and the text
// above the list, and returns the serial number of the one chosen, empty when none was.
using TDFeSSLSelecionarCertificado = std::function<std::string(
    const std::string& Titulo, const std::string& Texto, const TListaCertificados& Certificados)>;

class TDFeSSL {
 public:
  TDFeSSL();
  virtual ~TDFeSSL();
  TDFeSSL(const TDFeSSL&) = delete;
  TDFeSSL& operator=(const TDFeSSL&) = delete;

  // Every setting back to its default; the three back ends become the bases (SSLXmlSignLib
  // keeps its value).
  void Clear();

  // ---- Certificate -------------------------------------------------------------------
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void DescarregarCertificado();
  void LerCertificadosStore();
  // The serial number the user picked; a non-empty one is then loaded.
  std::string SelecionarCertificado();
  // Unloads the current certificate and loads a bare public certificate (Base64 of its DER).
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  // Raises when the document's CNPJ is invalid or belongs to another company than the
  // certificate's (branches of one company pass).
  void ValidarCNPJCertificado(const std::string& CNPJDocumento);

  // ---- XML -----------------------------------------------------------------------------
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "",
                      const std::string& IdSignatureValue = "");
  // Each text signed as Assinar signs it (the same names, each its own Signature Id), several at
  // once on threads of their own where the back ends can: the RSA signature is most of a small
  // document's cost. Each keeps its signed text or its error; one failing stops none of the others,
  // and one that holds an error already is left as it is.
  void AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                     const std::string& infElement, const std::string& IdAttr = "");
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = "",
                           const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "");

  // ---- Digests ---------------------------------------------------------------------------
  // The digest (with Assina, its RSA signature under the private key) of the whole stream in
  // the output form. A null stream raises "Stream inválido", an empty one "Stream vazio".
  std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  // The digest of the pieces one after the other, as of their bytes joined, in the output form
  // (the signer's canonical text where it lies, without joining it); no bytes at all raise
  // "Stream vazio".
  std::string CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest,
                               TSSLHashOutput ModoSaida = outHexa);
  // The list as it saves itself: each line followed by CR LF, in ANSI.
  std::string CalcHash(const rtl::TStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                       bool Assina = false);
  std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                              bool Assina = false);
  // Hash is the raw digest (or with Assinado the raw RSA signature) to check.
  bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
  bool ValidarHash(const rtl::TStringList& AStringList, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado = false);
  // HMAC with a 64-byte block for every digest; raw bytes.
  std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

  // ---- HTTP ------------------------------------------------------------------------------
  // The HTTP back end's HTTPMethod on its current request (nothing cleared first).
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  // Clears the HTTP back end, runs GET and returns the whole response body.
  std::string HTTPGet(const std::string& AURL);
  // Clears the HTTP back end, sends the bytes by POST and returns the whole response body.
  std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);
  // ---- Sending ---------------------------------------------------------------------------
  // One request to a web service through the HTTP back end: the response text. An empty
  // AMimeType means "application/soap+xml; charset=utf-8". With TimeOutPorThread the exchange
  // runs in a send thread and the caller waits at most TimeOut (in whole seconds): an abandoned
  // exchange is aborted and raises "Timeout - Não foi possível obter a resposta do servidor".
  // ACabecalhos are more request header lines ("Name: value"), sent after the Authorization line.
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType = "", const std::string& AAuthorizationHeader = "",
                     bool AValidateReturnCode = true, const std::vector<std::string>& ACabecalhos = {});
  // Check the server's certificate chain and name on https (on by default; an exchange without
  // the check is logged through OnGerarLog).
  bool VerificarServidor = true;
  // A PEM file of further trusted roots for the servers (the tax services' chain).
  std::string ArquivoCA;
  // Receives the warnings of the exchanges (never a secret).
  std::function<void(const std::string& ALogLine)> OnGerarLog;

  // The lock that serialises this facade's exchanges. Shared: a send thread keeps its own
  // reference, so an abandoned thread never outlives the lock it holds.
  std::shared_ptr<std::mutex> HttpSendCriticalSection() const { return FHttpSendCriticalSection; }

  // ---- Back ends -------------------------------------------------------------------------
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib AValue);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib AValue);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib AValue);
  TDFeSSLCryptClass& SSLCryptClass() const { return *FSSLCryptClass; }
  TDFeSSLHttpClass& SSLHttpClass() const { return *FSSLHttpClass; }
  TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *FSSLXmlSignClass; }

  // ---- Certificate source and password ----------------------------------------------------
  // A new non-empty source empties the competing ones and unloads a loaded certificate.
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& AValue);
  const std::string& DadosPFX() const { return FDadosPFX; }
  void SetDadosPFX(const std::string& AValue);
  const std::string& URLPFX() const { return FURLPFX; }
  void SetURLPFX(const std::string& AValue);
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  // Stored without blanks and upper-cased.
  void SetNumeroSerie(const std::string& AValue);
  // The password, unscrambled for the caller.
  std::string Senha() const;
  // A different password is scrambled under a new key and unloads a loaded certificate.
  void SetSenha(const std::string& AValue);

  // ---- Certificate data (each loads the certificate on demand) ---------------------------
  bool CertificadoLido() const;
  void* CertContextWinApi();
  std::string CertNumeroSerie();
  rtl::TDateTime CertDataVenc();
  std::string CertCertificadora();
  std::string CertIssuerName();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
  TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }
  int32_t HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode(); }
  int32_t InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode(); }

  // ---- Plain settings ----------------------------------------------------------------------
  TSSLType SSLType = LT_TLSv1_2;
  TSSLDgst SSLDgst = dgstSHA1;
  TSSLC14NMode SSLC14NMode = cmC14N_1_0;
  TSSLStoreLocation StoreLocation = slCurrentUser;
  std::string StoreName = "My";
  // Where the store-based back ends (cryWinCrypt, cryCNGCrypt) find certificates on this host: a
  // folder of PKCS#12 and PEM files, and the PKCS#11 module of the tokens; empty for none.
  std::string PastaCertificados;
  std::string ModuloPKCS11;
  std::string ProxyHost;
  std::string ProxyPort;
  std::string ProxyUser;
  std::string ProxyPass;
  int32_t TimeOut = 5000;  // milliseconds
  bool TimeOutPorThread = false;
  std::string NameSpaceURI;  // kept for the owner
  bool UseCertificateHTTP = true;
  TDFeSSLAntesDeAssinar AntesDeAssinar;
  TDFeSSLSelecionarCertificado OnSelecionarCertificado;

 private:
  void DescarregarSeLido();

  std::string FURLPFX;
  std::string FArquivoPFX;
  std::string FDadosPFX;
  std::string FNumeroSerie;
  std::string FSenha;  // scrambled
  std::string FK;      // the key it is scrambled with
  std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
  TSSLCryptLib FSSLCryptLib = cryNone;
  std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
  TSSLHttpLib FSSLHttpLib = httpNone;
  std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  std::shared_ptr<std::mutex> FHttpSendCriticalSection;
  // Send threads given up after their deadline: aborted, and joined before the facade goes.
  std::vector<std::unique_ptr<TDFeSendThread>> FEnviosAbandonados;
};

// One exchange on a thread of its own, with its own instance of the facade's HTTP back-end
// class (so the facade's codes do not change), under the facade's send lock.
class TDFeSendThread {
 public:
  // A missing facade, an empty body or an empty URL raises "TDFeSendThread, parâmetros
  // inválidos". The thread starts at once.
  // The exchange carries the authorization and the other header lines, and the status check, as
  // the facade's own exchange does.
  TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AClasse, const std::string& AConteudoXML,
                 const std::string& AURL, const std::string& ASoapAction, const std::string& AMimeType,
                 const std::string& AAuthorizationHeader = "", bool AValidateReturnCode = true,
                 const std::vector<std::string>& ACabecalhos = {});
  // Waits for the thread to end.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // Ended, or a response or an error is there.
  bool Done() const;
  bool Terminado() const;
  std::string Response() const;
  std::string ExceptMessage() const;
  // Gives the exchange up: the transport is told to abort (an exchange not started yet never
  // starts).
  void Abort();

 private:
  void Execute();

  std::unique_ptr<TDFeSSLHttpClass> FSSLHttp;
  std::shared_ptr<std::mutex> FHttpSendCriticalSection;
  std::string FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader;
  bool FValidateReturnCode = true;
  std::vector<std::string> FCabecalhos;
  mutable std::mutex FEstado;
  std::string FResponse;
  bool FHttpDone = true;
  bool FTerminado = false;
  bool FAbortado = false;
  std::string FExceptMessage;
  std::thread FThread;
};

}  // namespace orvo::dfe
