// dfe/security/dfe_openssl.h — the crypto back end over OpenSSL: software certificates only
// (PKCS#12 content given as bytes, a file or a URL), their data, digests and RSA signatures of
// streams, their checks, and bare public certificates for signature checks. It has no
// certificate store: loading by serial number, choosing a certificate and reading a store are
// refused by the base.
#pragma once
#include <openssl/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/security/dfe_ssl_base.h"
#include "platform/openssl/handles.h"

namespace orvo::dfe {

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL* ADFeSSL);
  ~TDFeOpenSSL() override;

  void* GetCertContextWinApi() override;
  void CarregarCertificadoDeDadosPFX() override;
  void Clear() override;
  // The library's version text, or "Erro ao carregar bibliotecas do OpenSSL".
  std::string Versao() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  std::string CalcHashDeBytes(std::string_view Bytes, TSSLDgst Digest, bool Assina) override;
  std::string CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest) override;
  // Each signature under way takes a signing context of its own from those kept for the key.
  bool AssinaEmParalelo() const override { return true; }
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  std::string OpenSSLVersion();
  // Whether the library is older than 1.1.0 (the version text is cached on first use).
  bool OpenSSLOldVersion();
  X509* Certificado() const { return FCert.get(); }

 protected:
  std::string NomeDaClasse() const override { return "TDFeOpenSSL"; }

 private:
  bool LerPFX(const std::string& DadosPFX);
  void LerDadosDoX509(X509* ACert);
  void LiberarChavePrivada() {
    {
      const std::lock_guard<std::mutex> trava(FTravaContextos);
      FContextosLivres.clear();
    }
    FPrivKey.reset();
  }
  void LiberarCertificado() { FCert.reset(); }
  // Feeds the whole stream, from its start, into a digest context of the named digest.
  void Digerir(std::istream& AStream, const std::string& Nome, EVP_MD_CTX* Ctx);

  // The digest's implementation, fetched once per digest; null when the default providers have
  // none (the older digests, which take the stream's way with the legacy provider).
  const EVP_MD* DigestBuscado(TSSLDgst Digest);
  // A signing context of the private key for the digest, taken from those kept (made when none
  // is free); given back with DevolverContexto. Contexts stay while the key and digest stay.
  openssl::KeyCtxPtr TomarContexto(TSSLDgst Digest, const EVP_MD* Md);
  void DevolverContexto(TSSLDgst Digest, openssl::KeyCtxPtr Contexto);

  openssl::KeyPtr FPrivKey;
  openssl::X509Ptr FCert;
  openssl::MdPtr FDigests[dgstSHA512 + 1];
  bool FDigestBuscado[dgstSHA512 + 1] = {};
  std::mutex FTravaContextos;
  std::vector<openssl::KeyCtxPtr> FContextosLivres;
  TSSLDgst FDigestDosContextos = dgstSHA1;
  std::string FVersion;
  bool FOldVersion = false;
};

}  // namespace orvo::dfe
