// dfe/security/dfe_win_sec_cng.h — the second store-based crypto back end (cryCNGCrypt): the same
// certificates, store and PIN handling as cryWinCrypt (with its own list of the tokens it handed a
// PIN), but it digests first and then has the key sign the digest (the token for an A3), and its
// failures name the steps of that path. Configurations that chose it keep working unchanged.
#pragma once
#include <string>

#include "dfe/security/dfe_win_crypt.h"

namespace orvo::dfe {

class TDFeWinSecCNGCrypt : public TDFeWinCrypt {
 public:
  explicit TDFeWinSecCNGCrypt(TDFeSSL* ADFeSSL);
  ~TDFeWinSecCNGCrypt() override;

  std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) override;

  // The PKCS#1 v1.5 signature of the digest under the certificate's key (loaded when needed),
  // most significant byte first.
  std::string AssinarHashNCrypt(const std::string& AHash, const std::string& Algoritmo);

 protected:
  std::string NomeDaClasse() const override { return "TDFeWinSecCNGCrypt"; }

 private:
  std::string Resumir(std::istream& AStream, const std::string& Algoritmo);
};

}  // namespace orvo::dfe
