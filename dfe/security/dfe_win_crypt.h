// dfe/security/dfe_win_crypt.h — the store-based crypto back end (cryWinCrypt). Its certificates
// come from this host's certificate store (platform/certstore: the folder of PKCS#12 and PEM files
// and the PKCS#11 module of the tokens, both settings of the facade), found by serial number (so a
// configuration written for a Windows certificate store keeps working) or chosen from a list, or
// from PKCS#12 content read into a store of its own. It tells keys in software (A1) from keys on a
// token (A3), hands the facade's password to the token as its PIN once per certificate and run,
// digests and signs (PKCS#1 v1.5; for an A3 the token signs), checks signatures, exports the
// certificate with its chain as PKCS#12 (never a token's key), and gives the HTTPS transports the
// certificate with a handle of its key, so an A3 signs the TLS handshake on its token.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dfe/security/dfe_cry_win_utils.h"
#include "dfe/security/dfe_ssl_base.h"

namespace orvo::dfe {

class TDFeWinCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeWinCrypt(TDFeSSL* ADFeSSL);
  ~TDFeWinCrypt() override;

  // The loaded certificate (a certstore::Certificate), loaded when needed.
  void* GetCertContextWinApi() override;
  std::string GetCertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  void CarregarCertificadoDeNumeroSerie() override;
  void LerInfoCertificadoCarregado() override;
  std::string Versao() override;
  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;
  void DescarregarCertificado() override;
  // The serial number chosen in the facade's OnSelecionarCertificado (empty when none was).
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

  // Opens the store of the facade's settings; nothing when one is open.
  void AbrirStore();
  void LerDadosDoCertContext(TDadosCertificado& ADados, const TCertContext* ACertContext, bool ComTipo);
  const TCertContext* Certificado() const { return FpCertContext.get(); }
  // The certificate (loaded when needed) with its chain as PEM and its key as a handle: a token's
  // key stays on the token and signs the TLS handshake there.
  void CredencialTLS(net::TlsCredential& ACredencial) override;

 protected:
  // For a class that keeps its own list of the serial numbers whose PIN it handed over.
  TDFeWinCrypt(TDFeSSL* ADFeSSL, std::string& ACertificadosComPIN);
  std::string NomeDaClasse() const override { return "TDFeWinCrypt"; }
  // The digest's name in the store's terms; a digest this back end does not offer is refused.
  std::string NomeDoDigest(TSSLDgst Digest) const;
  // Runs the steps of a digest or check; a failure comes out with " , erro: $" and the code of the
  // failed step appended.
  void ComCodigoDeErro(const std::function<void()>& Passos);
  // The digest of the whole stream, inside ComCodigoDeErro.
  std::string Resumir(std::istream& AStream, TSSLDgst Digest, const std::string& Algoritmo);
  // Ends the step with the message, keeping the code for ComCodigoDeErro.
  [[noreturn]] void Falhar(const std::string& Msg, uint32_t Codigo);

  certstore::CertificatePtr FpCertContext;
  std::unique_ptr<certstore::Store> FpStore;
  std::string FpPFXData;

 private:
  bool PINEntregue(const std::string& NumeroSerie) const;

  // The serial numbers whose PIN was handed to their token in this run, each followed by ",";
  // shared by every object of the class.
  std::string& FCertificadosComPIN;
  uint32_t FCodigoDeErro = 0;
};

}  // namespace orvo::dfe
