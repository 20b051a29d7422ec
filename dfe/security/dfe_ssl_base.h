// dfe/security/dfe_ssl_base.h — what every back end of the security facade is built on: the
// settings' enumerations, the data of one certificate and its list, and the three back-end
// bases (crypto, HTTP, XML signature). Each base is also the back end the facade installs when
// no library is chosen: its operations raise a message naming the operation and the class.
//
// Byte strings (PKCS#12 content, digests, signatures, request and response bodies) travel in
// std::string as raw bytes.
#pragma once
#include "foundation/util_bytes.h"
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/tls_context.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::dfe {

class TDFeSSL;

// Crypto back end of the facade.
enum TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt, cryCNGCrypt };
// HTTP back end of the facade.
enum TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
// XML-signature back end of the facade.
enum TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// A1: key in software; A3: key in a hardware token or smart card.
enum TSSLTipoCertificado : uint8_t { tpcDesconhecido, tpcA1, tpcA3 };
// Digest (and signature method of XML signatures).
enum TSSLDgst : uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
// Output form of a digest: upper-case hexadecimal, Base64 or the raw bytes.
enum TSSLHashOutput : uint8_t { outHexa, outBase64, outBinary };
// Location of a system certificate store.
enum TSSLStoreLocation : uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
// Canonicalisation of XML signatures.
enum TSSLC14NMode : uint8_t { cmC14N_1_0, cmC14N_EXCLUSIVE };
// TLS protocol the HTTP back ends ask for.
enum TSSLType : uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// The data of one certificate. Writing SubjectName derives RazaoSocial and CNPJ; writing
// IssuerName derives Certificadora.
class TDadosCertificado {
 public:
  TDadosCertificado() { Clear(); }
  // Every field empty: texts empty, dates 0, Tipo tpcDesconhecido.
  void Clear();

  std::string ThumbPrint;     // SHA-1 fingerprint, upper-case hexadecimal
  std::string Certificadora;  // certificate authority, derived from the issuer
  std::string CNPJ;           // CNPJ or CPF of the holder
  rtl::TDateTime DataVenc = 0;  // end of validity, local time
  const std::string& IssuerName() const { return FIssuerName; }
  void SetIssuerName(const std::string& AValue);
  std::string NumeroSerie;  // serial number, upper-case hexadecimal
  std::string RazaoSocial;  // holder's name, derived from the subject
  const std::string& SubjectName() const { return FSubjectName; }
  void SetSubjectName(const std::string& AValue);
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  std::string DERBase64;                   // the certificate's DER encoding in Base64
  rtl::TDateTime DataInicioValidade = 0;  // start of validity, local time

 private:
  std::string FIssuerName;
  std::string FSubjectName;
};

// The holder's name and CNPJ (or CPF) read from a subject's common name
// ("CN=EMPRESA LTDA:11222333000181, ..."), and the authority from an issuer.
std::string RazaoSocialDoSubject(std::string_view SubjectName);
std::string CNPJDoSubject(std::string_view SubjectName);
std::string CertificadoraDoIssuer(std::string_view IssuerName);

// An owned list of certificate data.
class TListaCertificados {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // A new empty item, appended.
  TDadosCertificado* New();
  // Appends the item; returns its index.
  int Add(std::unique_ptr<TDadosCertificado> AItem);
  // Indexed access; an index outside 0..Count-1 raises rtl::EListError.
  TDadosCertificado* GetObject(int Index) const;
  void SetObject(int Index, std::unique_ptr<TDadosCertificado> AItem);
  TDadosCertificado* operator[](int Index) const { return GetObject(Index); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<std::unique_ptr<TDadosCertificado>> FItems;
};

// The crypto base: owns the certificate data, fixes the order in which a certificate is loaded
// from the facade's four sources (URL, PKCS#12 bytes, file, store serial number), and refuses
// what a back end does not offer.
class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSL* ADFeSSL);
  virtual ~TDFeSSLCryptClass();
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  // Platform certificate context (Windows back ends only); none here.
  virtual void* GetCertContextWinApi();
  // PKCS#12 bytes of the certificate with its key; the facade's DadosPFX here.
  virtual std::string GetCertPFXData();
  virtual void CarregarCertificadoDeArquivoPFX();
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  // Runs after every load; nothing here.
  virtual void LerInfoCertificadoCarregado();
  // Clears the data and empties the list.
  virtual void Clear();
  virtual std::string Versao();
  // The raw digest of the whole stream, or with Assina its RSA signature under the private key.
  virtual std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina);
  // The same of bytes already in memory (the signer's canonical texts); here read as a stream.
  virtual std::string CalcHashDeBytes(std::string_view Bytes, TSSLDgst Digest, bool Assina);
  // The raw digest of the pieces one after the other, as of their bytes joined (the signer's
  // canonical text taken where it lies); here joined and digested as CalcHashDeBytes does.
  virtual std::string CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest);
  // Whether CalcHashDeBytes may sign on several threads at once, once one signature has been
  // made on the calling thread (the key loaded, the digest fetched).
  virtual bool AssinaEmParalelo() const { return false; }
  // With Assinado, whether Hash is a valid signature of the stream; otherwise whether Hash
  // holds its digest.
  virtual bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado);
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
  // The client certificate the HTTPS transports present, with its key: here the PKCS#12 bytes of
  // CertPFXData with the facade's password (nothing when there are no bytes). The store-based
  // back ends give the certificate with a key that, for an A3, stays on the token.
  virtual void CredencialTLS(net::TlsCredential& ACredencial);

  // Loads from the facade's configured source (always reloads).
  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();

  void* CertContextWinApi() { return GetCertContextWinApi(); }
  std::string CertPFXData() { return GetCertPFXData(); }
  bool CertificadoLido() const { return FpCertificadoLido; }
  // Each of these loads the certificate first when the data hold no serial number yet.
  std::string CertNumeroSerie();
  std::string CertIssuerName();
  std::string CertCertificadora();
  rtl::TDateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();
  TDadosCertificado& DadosCertificado() { return *FpDadosCertificado; }
  TListaCertificados& ListaCertificados() { return *FpListaCertificados; }

 protected:
  // The name of the object's own class, for the refusal messages.
  virtual std::string NomeDaClasse() const { return "TDFeSSLCryptClass"; }
  // "\"<operação>\" não suportado em: <classe>".
  [[noreturn]] void NaoSuportado(std::string_view Operacao) const;
  void CarregarSeSemNumeroSerie();

  std::unique_ptr<TDadosCertificado> FpDadosCertificado;
  std::unique_ptr<TListaCertificados> FpListaCertificados;
  TDFeSSL* FpDFeSSL;
  bool FpCertificadoLido = false;
};

// The head of every transport failure's message: "Erro Interno: <internal code>\r\nErro HTTP:
// <HTTP status>\r\nURL: <url>".
std::string MensagemErroInterno(int32_t AInternalErrorCode, int32_t AHTTPResultCode, std::string_view AURL);

// The HTTP base: one request and its response; every transport failure comes out of Enviar in
// one message format.
class TDFeSSLHttpClass {
 public:
  explicit TDFeSSLHttpClass(TDFeSSL* ADFeSSL);
  virtual ~TDFeSSLHttpClass();
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  // Another back end of this same class for the facade (the send thread uses its own).
  virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL* ADFeSSL) const;

  // Empties the response; both codes become 0.
  virtual void PrepararConexao();
  virtual std::string LastErrorDesc();
  // PrepararConexao only; transports run it first, then their exchange.
  virtual void Execute();
  virtual void Abortar();

  // Empties both bodies and both header lists, both codes 0, URL, Method, SoapAction, MimeType.
  void Clear();
  // Stores both, then Execute.
  void HTTPMethod(const std::string& AMethod, const std::string& AURL);
  // One exchange as the facade asks for it; the response as text. ACabecalhos are more request
  // header lines ("Name: value"), sent after the Authorization line.
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType, const std::string& AAuthorizationHeader = "",
                     bool AValidateReturnCode = true, const std::vector<std::string>& ACabecalhos = {});

  std::string& DataReq() { return FDataReq; }
  std::string& DataResp() { return FDataResp; }
  rtl::TStringList& HeaderReq() { return FHeaderReq; }
  rtl::TStringList& HeaderResp() { return FHeaderResp; }
  int32_t HTTPResultCode() const { return FpHTTPResultCode; }
  int32_t InternalErrorCode() const { return FpInternalErrorCode; }
  std::string URL;
  std::string Method;
  std::string SoapAction;
  std::string MimeType;

 protected:
  // ---- What the transports share ----
  // The TLS settings of an exchange from the facade: the server's certificate checked unless
  // the facade's VerificarServidor is off (logged through the facade for an https URL), the
  // facade's further trusted roots, the TLS version, and, when the facade's
  // UseCertificateHTTP is on, the client certificate with its key (emptied otherwise, so an
  // earlier certificate never lingers). Every transport takes its client credential here, from
  // the crypto back end's CredencialTLS, so a token's key signs the handshake on the token
  // whichever transport is chosen.
  void PrepararTls(net::TlsSettings& ATls, const std::string& AURL);

  std::string FDataResp;
  std::string FDataReq;
  rtl::TStringList FHeaderReq;
  rtl::TStringList FHeaderResp;
  TDFeSSL* FpDFeSSL;
  int32_t FpHTTPResultCode = 0;
  int32_t FpInternalErrorCode = 0;
};

// One document of several signed alike (TDFeSSL::AssinarVarios): its text, replaced by the signed
// text, and its Signature's Id; or why it was not signed.
struct TTextoParaAssinar {
  std::string Texto;
  std::string IdSignatureValue;
  std::exception_ptr Erro;
};

// Each text that holds no error yet replaced by what `assinar` makes of it, or given what it raised.
template <class TAssinar>
void AssinarCadaUm(std::span<TTextoParaAssinar> Textos, TAssinar&& assinar) {
  for (TTextoParaAssinar& t : Textos) {
    if (t.Erro) continue;
    try {
      t.Texto = assinar(t);
    } catch (...) {
      t.Erro = std::current_exception();
    }
  }
}

// The XML-signature base.
class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
  TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode = "",
                              const std::string& SelectionNamespaces = "", const std::string& IdSignature = "",
                              const std::string& IdAttr = "", const std::string& IdSignatureValue = "");
  // Each text signed as Assinar signs it, with the same names; up to `Threads` at once where the
  // back end can (here one after the other). A text that fails keeps its error and the others
  // are still signed; one that holds an error already is left as it is.
  virtual void AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                             const std::string& infElement, const std::string& IdAttr, unsigned Threads);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement, const std::string& SignatureNode = "",
                                   const std::string& SelectionNamespaces = "", const std::string& IdSignature = "",
                                   const std::string& IdAttr = "");

  // The digest of a signed XML, read from its SignatureMethod algorithm.
  TSSLDgst DigestDoXml(std::string_view ConteudoXML) const;

 protected:
  virtual std::string NomeDaClasse() const { return "TDFeSSLXmlSignClass"; }
  TDFeSSL* FpDFeSSL;
};

// The byte helpers' Base64, under the names the security units use.
using foundation::DecodeBase64;
using foundation::EncodeBase64;

}  // namespace orvo::dfe
