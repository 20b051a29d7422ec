// foundation/crypto/openssl_utils.h — digests, signatures, HMAC, ciphers, keys and certificates over
// OpenSSL, and the free certificate and PEM routines the HTTP client and the security back ends use.
// The operations live in one source file per area: openssl_digest.cpp, openssl_hmac.cpp,
// openssl_cipher.cpp, openssl_keys.cpp, openssl_certificates.cpp, openssl_certificate_data.cpp and
// openssl_pem.cpp (random bytes: openssl_random.cpp); openssl_utils.cpp holds the component itself.
#pragma once
#include <openssl/types.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "foundation/base.h"
#include "platform/openssl/handles.h"

namespace orvo::foundation {

// Digests, by the name OpenSSL knows them.
enum TOrvoOpenSSLAlgorithm : uint8_t { algMD2, algMD4, algMD5, algRMD160, algSHA, algSHA1, algSHA256, algSHA512 };

// Symmetric ciphers, by the name OpenSSL knows them.
enum TOrvoOpenSSLCipher : uint8_t {
  cphRC4, cphDES_CBC, cphDES_EDE3_CBC, chp3DES,
  chpAES_128_CBC, chpAES_192_CBC, chpAES_256_CBC,
  chpAES_128_CTR, chpAES_192_CTR, chpAES_256_CTR,
  chpAES_128_ECB, chpAES_192_ECB, chpAES_256_ECB,
  chpAES_128_GCM, chpAES_192_GCM, chpAES_256_GCM,
  chpAES_128_OFB, chpAES_192_OFB, chpAES_256_OFB,
  chpDES_ECB, chpDES_EDE, chpDES_EDE_CBC, chpRC2_CBC
};

// RSA paddings; each value is OpenSSL's own padding number.
enum TOrvoOpenSSLPadding : uint8_t {
  rsaPKCS1_PADDING = 1,
  rsaSSLV23_PADDING = 2,
  rsaNO_PADDING = 3,
  rsaPKCS1_OAEP_PADDING = 4,
  rsaX931_PADDING = 5,
  rsaPKCS1_PSS_PADDING = 6,
  rsaPKCS1_WITH_TLS_PADDING = 7,
  rsaPKCS1_NO_IMPLICIT_REJECT_PADDING = 8,
  rsaPKCS1_PADDING_SIZE = 11
};

// Text form of bytes: upper-case hexadecimal, Base64 without line breaks, or the bytes unchanged.
enum TOrvoOpenSSLStrType : uint8_t { sttHexa, sttBase64, sttBinary };

// What an operation is missing when it calls OnNeedCredentials.
enum TOrvoOpenSSLCredential : uint8_t { crePubKey, crePrivKey, crePFX, creCertX09 };

// Every failure of the OpenSSL component.
class EOrvoOpenSSLException : public EOrvoException {
 public:
  using EOrvoException::EOrvoException;
};

using TOrvoOpenSSLOnProgress = std::function<void(int64_t PosByte, int64_t TotalSize)>;
using TOrvoOpenSSLOnNeedCredentials = std::function<void(TOrvoOpenSSLCredential CredentialNeeded)>;

// A general cryptography component: holds at most one private key, one public key and one certificate.
// Byte strings (data, keys, DER, PKCS#12) travel in std::string; an output stream is a byte string that
// the operation empties and fills only after it succeeded. Used by one thread at a time.
class TOrvoOpenSSLUtils : public TOrvoComponent {
 public:
  explicit TOrvoOpenSSLUtils(TOrvoComponent* AOwner = nullptr);
  ~TOrvoOpenSSLUtils() override;

  // Frees the certificate, the private key and the public key.
  void Clear();

  // Read size when digesting a stream; values below 1024 become 1024.
  int32_t BufferSize() const { return FBufferSize; }
  void SetBufferSize(int32_t value);

  TOrvoOpenSSLOnProgress OnProgress;
  TOrvoOpenSSLOnNeedCredentials OnNeedCredentials;

  // The loaded library's version ("3.0.13"), read once.
  std::string Version();

  // Digests (with Sign: the RSA PKCS #1 v1.5 signature of the digest under the private key).
  std::string CalcHashFromStream(std::istream& AStream, TOrvoOpenSSLAlgorithm Algorithm,
                                 TOrvoOpenSSLStrType OutputType, bool Sign);
  std::string CalcHashFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                 TOrvoOpenSSLStrType OutputType, bool Sign);
  std::string CalcHashFromFile(const std::string& AFile, TOrvoOpenSSLAlgorithm Algorithm,
                               TOrvoOpenSSLStrType OutputType, bool Sign);
  std::string MD5FromString(const std::string& AString);
  std::string MD5FromFile(const std::string& AFile);

  // Checks: with Signed, the signature AHash under the public key; otherwise whether AHash holds the digest.
  bool VerifyHashFromStream(std::istream& AStream, TOrvoOpenSSLAlgorithm Algorithm, const std::string& AHash,
                            TOrvoOpenSSLStrType HashType, bool Signed);
  bool VerifyHashFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm, const std::string& AHash,
                            TOrvoOpenSSLStrType HashType, bool Signed);
  bool VerifyHashFromFile(const std::string& AFile, TOrvoOpenSSLAlgorithm Algorithm, const std::string& AHash,
                          TOrvoOpenSSLStrType HashType, bool Signed);

  // HMAC; its hexadecimal form is lower case.
  std::string HMACFromString(const std::string& BinaryString, const std::string& aKey,
                             TOrvoOpenSSLAlgorithm aDigest, TOrvoOpenSSLStrType OutputType);
  std::string HMACFromFile(const std::string& aFile, const std::string& aKey, TOrvoOpenSSLAlgorithm aDigest);

  // Symmetric ciphers: the key is cut or zero-filled to the cipher's key length; no initialisation vector.
  std::string EncryptFromString(const std::string& PlainText, const std::string& aKey, TOrvoOpenSSLCipher Cipher,
                                TOrvoOpenSSLStrType OutputType);
  std::string DecryptFromString(const std::string& CipherText, const std::string& aKey, TOrvoOpenSSLCipher Cipher,
                                TOrvoOpenSSLStrType CipherTextType);

  // RSA encryption with the public key and decryption with the private key.
  void PublicEncryptFromStream(std::istream& inStream, std::string& outStream, TOrvoOpenSSLAlgorithm Algorithm,
                               TOrvoOpenSSLPadding Padding);
  void PrivateDecryptFromStream(std::istream& inStream, std::string& outStream, TOrvoOpenSSLAlgorithm Algorithm,
                                TOrvoOpenSSLPadding Padding);
  std::string PublicEncryptFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                      TOrvoOpenSSLPadding Padding, TOrvoOpenSSLStrType OutputType);
  std::string PrivateDecryptFromString(const std::string& AStr, TOrvoOpenSSLAlgorithm Algorithm,
                                       TOrvoOpenSSLPadding Padding, TOrvoOpenSSLStrType OutputType);

  // Loading (a certificate that carries a public key also becomes the public key).
  void LoadX509FromString(const std::string& aX509Data);
  void LoadX509FromFile(const std::string& aX509File);
  void LoadPFXFromStr(const std::string& APFXData, const std::string& Password);
  void LoadPFXFromFile(const std::string& APFXFile, const std::string& Password);
  void LoadPEMFromStr(const std::string& aPEMData, const std::string& Password);
  void LoadPEMFromFile(const std::string& aPEMFile, const std::string& Password);
  void LoadCertificateFromString(const std::string& ACertificate, const std::string& Password);
  void LoadCertificateFromFile(const std::string& ACertificateFile, const std::string& Password);
  void LoadPrivateKeyFromString(const std::string& APrivateKey, const std::string& Password);
  void LoadPrivateKeyFromFile(const std::string& APrivateKeyFile, const std::string& Password);
  void LoadPublicKeyFromString(const std::string& APublicKey);
  void LoadPublicKeyFromFile(const std::string& APublicKeyFile);
  void LoadPublicKeyFromModulusAndExponent(const std::string& Modulus, const std::string& Exponent);

  // Exports.
  std::string PrivateKeyAsString();
  std::string PublicKeyAsString();
  std::string PublicKeyAsOpenSSH();
  std::string CertificateAsString();
  X509* CertX509() const { return FCert.get(); }

  // Key parts, in OpenSSL's hexadecimal print of big numbers.
  bool ExtractModulusAndExponentFromPublicKey(std::string& Modulus, std::string& Exponent);
  bool ExtractModulusAndExponentFromPrivateKey(std::string& Modulus, std::string& Exponent);
  std::string GeneratePublicKeyFromPrivateKey();

  // Creation. The self-signed certificate gets the subject as its issuer, a random serial number and a
  // validity of ValidityDays days from now.
  std::string CreateCertificateSignRequest(const std::string& CN_CommonName, const std::string& O_OrganizationName,
                                           const std::string& OU_OrganizationalUnitName,
                                           const std::string& L_Locality, const std::string& ST_StateOrProvinceName,
                                           const std::string& C_CountryName, const std::string& EMAIL_EmailAddress,
                                           TOrvoOpenSSLAlgorithm Algorithm);
  std::string CreateSelfSignedCert(const std::string& CN_CommonName, const std::string& O_OrganizationName,
                                   const std::string& OU_OrganizationalUnitName, const std::string& L_Locality,
                                   const std::string& ST_StateOrProvinceName, const std::string& C_CountryName,
                                   const std::string& EMAIL_EmailAddress, TOrvoOpenSSLAlgorithm Algorithm,
                                   int32_t ValidityDays = 365);
  void CreatePFX(std::string& AStrem, const std::string& Senha, const std::string& FriendlyName);

 private:
  EVP_PKEY* RequirePrivateKey();
  EVP_PKEY* RequirePublicKey();
  X509* RequireCertificate();
  void TakePublicKeyFromCertificate();
  void FeedStream(std::istream& stream, size_t chunk, const std::function<void(const char*, size_t)>& add);
  void RsaCrypt(std::istream& in, std::string& out, TOrvoOpenSSLAlgorithm Algorithm, TOrvoOpenSSLPadding Padding,
                bool encrypt);
  bool ExtractModulusAndExponent(EVP_PKEY* key, std::string& Modulus, std::string& Exponent);

  int32_t FBufferSize = 32768;
  std::string FVersion;
  openssl::KeyPtr FPrivKey;
  openssl::KeyPtr FPubKey;
  openssl::X509Ptr FCert;
};

// Free certificate and PEM routines. Certificates are the caller's, never empty, and only read.
// Dates are TDateTime values (days since 30 December 1899) in local time.

// Whether the text holds "BEGIN" and, at or after it, "END".
bool ContemBlocoPem(const std::string& texto);
// The decoded body of the first certificate, RSA key or private key block; empty when there is none.
std::string CorpoDoBlocoPem(const std::string& texto);
// The certificate's DER encoding in Base64.
std::string CertificadoDerEmBase64(const X509* certificado);
// Start and end of validity in local time; 0 when the certificate has no such time.
double DataDeInicioDoCertificado(const X509* certificado);
double DataDeVencimentoDoCertificado(const X509* certificado);
// The serial number's bytes in upper-case hexadecimal.
std::string NumeroDeSerieDoCertificado(const X509* certificado);
// The SHA-1 digest of the certificate in upper-case hexadecimal.
std::string ImpressaoDigitalDoCertificado(const X509* certificado);
// Subject and issuer as "C=BR, O=..., CN=..." in stored order; empty when absent.
std::string NomeDoTitularDoCertificado(const X509* certificado);
std::string NomeDoEmissorDoCertificado(const X509* certificado);
// The holder's CNPJ (other-name 2.16.76.1.3.3) or else CPF (2.16.76.1.3.1) of an ICP-Brasil certificate.
std::string DocumentoDoTitularDoCertificado(const X509* certificado);
// "Error: <code> - <text>" of the first error in this thread's OpenSSL error queue (taken off the queue).
std::string UltimoErroOpenSsl();

// `quantidade` bytes of OpenSSL's cryptographic random generator; EOrvoOpenSSLException when it
// cannot give them.
std::string BytesAleatorios(size_t quantidade);
// A random (version 4) UUID: 32 upper-case hexadecimal digits in groups 8-4-4-4-12 joined by "-",
// without braces.
std::string NovoUUIDv4();

}  // namespace orvo::foundation
