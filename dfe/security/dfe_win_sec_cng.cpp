// dfe/security/dfe_win_sec_cng.cpp
#include "dfe/security/dfe_win_sec_cng.h"

#include <openssl/x509.h>

#include "dfe/exceptions.h"

namespace orvo::dfe {

namespace {

// The status of a digest this host does not offer.
constexpr uint32_t kStatusNotFound = 0xC0000225;

std::string CertificadosComPINDaClasse;

}  // namespace

TDFeWinSecCNGCrypt::TDFeWinSecCNGCrypt(TDFeSSL* ADFeSSL) : TDFeWinCrypt(ADFeSSL, CertificadosComPINDaClasse) {}

// Unloads while this class's PIN list is still the one in use.
TDFeWinSecCNGCrypt::~TDFeWinSecCNGCrypt() { DescarregarCertificado(); }

std::string TDFeWinSecCNGCrypt::Resumir(std::istream& AStream, const std::string& Algoritmo) {
  std::string resumo;
  if (uint32_t codigo = certstore::HashStream(AStream, Algoritmo, resumo); codigo != 0) {
    const uint32_t status = codigo == certstore::kBadAlgorithm ? kStatusNotFound : codigo;
    Falhar("BCryptOpenAlgorithmProvider: Erro $" + CodigoHexa(status), status);
  }
  return resumo;
}

std::string TDFeWinSecCNGCrypt::AssinarHashNCrypt(const std::string& AHash, const std::string& Algoritmo) {
  CarregarCertificadoSeNecessario();
  if (!FpCertContext) Falhar("Certificado não pode ser carregado", 0);
  certstore::KeyPtr chave;
  if (uint32_t codigo = certstore::AcquirePrivateKey(*FpCertContext, chave); codigo != 0)
    Falhar(GetCertProviderErrorMessage(codigo), codigo);
  std::string assinatura;
  if (uint32_t codigo = certstore::SignDigest(chave.get(), Algoritmo, AHash, assinatura); codigo != 0)
    Falhar("NCryptSignHash: Erro $" + CodigoHexa(codigo), codigo);
  return assinatura;
}

std::string TDFeWinSecCNGCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const std::string algoritmo = NomeDoDigest(Digest);
  std::string saida;
  ComCodigoDeErro([&] {
    saida = Resumir(AStream, algoritmo);
    if (Assina) saida = AssinarHashNCrypt(saida, algoritmo);
  });
  return saida;
}

bool TDFeWinSecCNGCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash,
                                     bool Assinado) {
  const std::string algoritmo = NomeDoDigest(Digest);
  if (Assinado && !FpCertContext) CarregarCertificado();
  bool valido = false;
  ComCodigoDeErro([&] {
    const std::string resumo = Resumir(AStream, algoritmo);
    if (!Assinado) {
      valido = Hash.find(resumo) != std::string::npos;
      return;
    }
    EVP_PKEY* publica = FpCertContext ? X509_get0_pubkey(FpCertContext->x509.get()) : nullptr;
    if (!publica)
      Falhar("CryptImportPublicKeyInfoEx2: Erro $" + CodigoHexa(certstore::kBadData), certstore::kBadData);
    if (uint32_t codigo = certstore::VerifyDigest(publica, algoritmo, resumo, Hash, valido); codigo != 0)
      Falhar("BCryptVerifySignature: Erro $" + CodigoHexa(codigo), codigo);
  });
  return valido;
}

}  // namespace orvo::dfe
