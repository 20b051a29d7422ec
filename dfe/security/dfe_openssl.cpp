// dfe/security/dfe_openssl.cpp
#include "dfe/security/dfe_openssl.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <istream>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/crypto/openssl_utils.h"
#include "platform/openssl/handles.h"
#include "platform/openssl/legacy_provider.h"
#include "platform/openssl/pkcs12.h"

namespace orvo::dfe {

namespace {

constexpr size_t kBloco = 32768;

const char* nome_do_digest(TSSLDgst d) {
  switch (d) {
    case dgstMD2: return "md2";
    case dgstMD4: return "md4";
    case dgstMD5: return "md5";
    case dgstRMD160: return "rmd160";
    case dgstSHA: return "sha";
    case dgstSHA1: return "sha1";
    case dgstSHA256: return "sha256";
    case dgstSHA512: return "sha512";
  }
  return "sha1";
}

using openssl::BioPtr;

BioPtr bio_com(const std::string& bytes) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (bio && !bytes.empty()) BIO_write(bio.get(), bytes.data(), static_cast<int>(bytes.size()));
  return bio;
}

// Parts separated by points compared as numbers, left to right; negative when a < b.
int comparar_versoes(const std::string& a, const std::string& b) {
  auto partes = [](const std::string& v) {
    std::vector<long> r;
    size_t i = 0;
    while (i <= v.size()) {
      size_t p = v.find('.', i);
      if (p == std::string::npos) p = v.size();
      r.push_back(std::strtol(v.substr(i, p - i).c_str(), nullptr, 10));
      i = p + 1;
    }
    return r;
  };
  std::vector<long> pa = partes(a), pb = partes(b);
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL* ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) { TDFeOpenSSL::Clear(); }

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

void* TDFeOpenSSL::GetCertContextWinApi() { return nullptr; }

void TDFeOpenSSL::Clear() {
  TDFeSSLCryptClass::Clear();
  FVersion.clear();
  FOldVersion = false;
}

std::string TDFeOpenSSL::Versao() { return OpenSSLVersion(); }

std::string TDFeOpenSSL::OpenSSLVersion() {
  OpenSSLOldVersion();
  return OpenSSL_version(OPENSSL_VERSION);
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
  if (FVersion.empty()) {
    unsigned long numero = OpenSSL_version_num();
    if (static_cast<long>(numero) <= 0) {
      std::string texto = OpenSSL_version(OPENSSL_VERSION);
      size_t i = texto.find(' ');
      if (i != std::string::npos) {
        size_t f = texto.find(' ', i + 1);
        texto = texto.substr(i + 1, f == std::string::npos ? std::string::npos : f - i - 1);
      }
      FVersion = texto;
    } else {
      char hexa[32];
      std::snprintf(hexa, sizeof hexa, "%09lX", numero);
      std::string h(hexa);
      FVersion = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    }
    FOldVersion = comparar_versoes(FVersion, "1.1.0") < 0;
  }
  return FOldVersion;
}

bool TDFeOpenSSL::LerPFX(const std::string& DadosPFX) {
  LiberarChavePrivada();
  openssl::Pkcs12Contents conteudo;
  const openssl::Pkcs12Result resultado = openssl::OpenPkcs12(DadosPFX, FpDFeSSL->Senha(), conteudo);
  // Bytes that are no PKCS#12 leave the certificate held as it was.
  if (resultado == openssl::Pkcs12Result::NotPkcs12) return false;
  LiberarCertificado();
  FPrivKey = std::move(conteudo.key);
  FCert = std::move(conteudo.certificate);
  if (resultado != openssl::Pkcs12Result::Opened || !FCert) return false;
  LerDadosDoX509(FCert.get());
  return true;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() {
  ERR_clear_error();
  if (!LerPFX(FpDFeSSL->DadosPFX()))
    throw EOrvoDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n" +
                            foundation::UltimoErroOpenSsl());
}

void TDFeOpenSSL::LerDadosDoX509(X509* ACert) {
  TDadosCertificado& d = *FpDadosCertificado;
  d.Clear();
  d.NumeroSerie = foundation::NumeroDeSerieDoCertificado(ACert);
  d.ThumbPrint = foundation::ImpressaoDigitalDoCertificado(ACert);
  d.SetSubjectName(foundation::NomeDoTitularDoCertificado(ACert));
  if (d.CNPJ.empty()) d.CNPJ = foundation::DocumentoDoTitularDoCertificado(ACert);
  d.DataVenc = foundation::DataDeVencimentoDoCertificado(ACert);
  d.DataInicioValidade = foundation::DataDeInicioDoCertificado(ACert);
  d.SetIssuerName(foundation::NomeDoEmissorDoCertificado(ACert));
  d.DERBase64 = foundation::CertificadoDerEmBase64(ACert);
  d.Tipo = tpcA1;
}

void TDFeOpenSSL::Digerir(std::istream& AStream, const std::string& Nome, EVP_MD_CTX* Ctx) {
  AStream.clear();
  AStream.seekg(0, std::ios::end);
  const std::streamoff tamanho = AStream.tellg();
  AStream.seekg(0, std::ios::beg);
  const EVP_MD* md = EVP_get_digestbyname(Nome.c_str());
  auto falha = [&]() {
    throw EOrvoDFeException("Erro ao carregar Digest: " + Nome + "\r\n" + foundation::UltimoErroOpenSsl());
  };
  if (!md) falha();
  if (EVP_DigestInit(Ctx, md) != 1) {
    // The older digests live in the legacy provider, loaded only when one is asked for.
    if (!openssl::LoadLegacyProvider() || EVP_DigestInit(Ctx, md) != 1) falha();
    ERR_clear_error();
  }
  std::vector<char> buffer(kBloco);
  std::streamoff lidos = 0;
  while (tamanho < 0 || lidos < tamanho) {
    AStream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    std::streamsize n = AStream.gcount();
    if (n <= 0) break;
    EVP_DigestUpdate(Ctx, buffer.data(), static_cast<size_t>(n));
    lidos += n;
  }
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const std::string nome = nome_do_digest(Digest);
  if (Assina && !FPrivKey) CarregarCertificado();
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  Digerir(AStream, nome, ctx.get());
  std::string saida;
  if (Assina) {
    saida.resize(static_cast<size_t>(EVP_PKEY_get_size(FPrivKey.get())));
    unsigned int n = 0;
    if (EVP_SignFinal(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &n, FPrivKey.get()) != 1)
      throw EOrvoDFeException("Erro ao assinar: " + foundation::UltimoErroOpenSsl());
    saida.resize(n);
  } else {
    saida.resize(EVP_MAX_MD_SIZE);
    unsigned int n = 0;
    EVP_DigestFinal(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &n);
    saida.resize(n);
  }
  return saida;
}

const EVP_MD* TDFeOpenSSL::DigestBuscado(TSSLDgst Digest) {
  if (!FDigestBuscado[Digest]) {
    FDigests[Digest].reset(EVP_MD_fetch(nullptr, nome_do_digest(Digest), nullptr));
    FDigestBuscado[Digest] = true;
    ERR_clear_error();
  }
  return FDigests[Digest].get();
}

openssl::KeyCtxPtr TDFeOpenSSL::TomarContexto(TSSLDgst Digest, const EVP_MD* Md) {
  {
    const std::lock_guard<std::mutex> trava(FTravaContextos);
    if (FDigestDosContextos != Digest) {
      FContextosLivres.clear();
      FDigestDosContextos = Digest;
    }
    if (!FContextosLivres.empty()) {
      openssl::KeyCtxPtr livre = std::move(FContextosLivres.back());
      FContextosLivres.pop_back();
      return livre;
    }
  }
  openssl::KeyCtxPtr contexto(EVP_PKEY_CTX_new_from_pkey(nullptr, FPrivKey.get(), nullptr));
  if (!contexto || EVP_PKEY_sign_init(contexto.get()) != 1 || EVP_PKEY_CTX_set_signature_md(contexto.get(), Md) != 1)
    return nullptr;
  return contexto;
}

void TDFeOpenSSL::DevolverContexto(TSSLDgst Digest, openssl::KeyCtxPtr Contexto) {
  const std::lock_guard<std::mutex> trava(FTravaContextos);
  if (FDigestDosContextos == Digest) FContextosLivres.push_back(std::move(Contexto));
}

// The digest in one call and, to sign it, a context of the key kept from an earlier signature:
// the same PKCS#1 v1.5 signature (the key's default) that EVP_SignFinal makes, without fetching
// the digest and the signature algorithm and setting up a context for every document.
std::string TDFeOpenSSL::CalcHashDeBytes(std::string_view Bytes, TSSLDgst Digest, bool Assina) {
  if (Assina && !FPrivKey) CarregarCertificado();
  const EVP_MD* md = DigestBuscado(Digest);
  openssl::KeyCtxPtr contexto = md && Assina && FPrivKey ? TomarContexto(Digest, md) : nullptr;
  if (!md || (Assina && !contexto)) return TDFeSSLCryptClass::CalcHashDeBytes(Bytes, Digest, Assina);
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(Bytes.data(), Bytes.size(), resumo, &n, md, nullptr) != 1)
    throw EOrvoDFeException(std::string("Erro ao carregar Digest: ") + nome_do_digest(Digest) + "\r\n" +
                            foundation::UltimoErroOpenSsl());
  if (!Assina) return std::string(reinterpret_cast<const char*>(resumo), n);
  std::string saida(static_cast<size_t>(EVP_PKEY_get_size(FPrivKey.get())), '\0');
  size_t tamanho = saida.size();
  if (EVP_PKEY_sign(contexto.get(), reinterpret_cast<unsigned char*>(saida.data()), &tamanho, resumo, n) != 1)
    throw EOrvoDFeException("Erro ao assinar: " + foundation::UltimoErroOpenSsl());
  DevolverContexto(Digest, std::move(contexto));
  saida.resize(tamanho);
  return saida;
}

std::string TDFeOpenSSL::CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest) {
  const EVP_MD* md = DigestBuscado(Digest);
  if (!md) return TDFeSSLCryptClass::CalcHashDePartes(Partes, Digest);
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  bool feito = ctx && EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
  for (size_t i = 0; feito && i < Partes.size(); ++i)
    feito = EVP_DigestUpdate(ctx.get(), Partes[i].data(), Partes[i].size()) == 1;
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!feito || EVP_DigestFinal_ex(ctx.get(), resumo, &n) != 1)
    throw EOrvoDFeException(std::string("Erro ao carregar Digest: ") + nome_do_digest(Digest) + "\r\n" +
                            foundation::UltimoErroOpenSsl());
  return std::string(reinterpret_cast<const char*>(resumo), n);
}

bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  const std::string nome = nome_do_digest(Digest);
  if (Assinado && !FCert) CarregarCertificado();
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  Digerir(AStream, nome, ctx.get());
  if (Assinado) {
    openssl::KeyPtr chave(X509_get_pubkey(FCert.get()));
    int r = EVP_VerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(Hash.data()),
                            static_cast<unsigned int>(Hash.size()), chave.get());
    ERR_clear_error();
    return r == 1;
  }
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned int n = 0;
  EVP_DigestFinal(ctx.get(), reinterpret_cast<unsigned char*>(digest.data()), &n);
  digest.resize(n);
  return Hash.find(digest) != std::string::npos;
}

void TDFeOpenSSL::DescarregarCertificado() {
  LiberarChavePrivada();
  LiberarCertificado();
  TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  BioPtr bio = bio_com(DecodeBase64(DadosX509Base64));
  FCert.reset(bio ? d2i_X509_bio(bio.get(), nullptr) : nullptr);
  ERR_clear_error();
  if (!FCert) return false;
  LerDadosDoX509(FCert.get());
  return true;
}

}  // namespace orvo::dfe
