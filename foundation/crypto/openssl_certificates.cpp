// foundation/crypto/openssl_certificates.cpp — the component's certificate: loading (DER, PEM,
// PKCS#12), its PEM export, and the creation of certificate requests, self-signed certificates and
// PKCS#12 files.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <utility>

#include "foundation/crypto/internal/openssl_helpers.h"
#include "platform/openssl/pkcs12.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

// Subject or issuer entries in the order EMAIL, C, ST, L, OU, O (only the filled ones), then CN always.
bool build_name(X509_NAME* name, const std::string& cn, const std::string& o, const std::string& ou,
                const std::string& l, const std::string& st, const std::string& c, const std::string& email) {
  const std::pair<const char*, const std::string*> entries[] = {
      {"emailAddress", &email}, {"C", &c}, {"ST", &st}, {"L", &l}, {"OU", &ou}, {"O", &o}};
  auto add = [name](const char* field, const std::string& value) {
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, bytes_of(value), static_cast<int>(value.size()),
                                      -1, 0) == 1;
  };
  for (const auto& [field, value] : entries)
    if (!value->empty() && !add(field, *value)) return false;
  return add("CN", cn);
}

}  // namespace

void TOrvoOpenSSLUtils::TakePublicKeyFromCertificate() {
  if (!FCert) return;
  if (EVP_PKEY* key = X509_get_pubkey(FCert.get())) FPubKey.reset(key);
  ERR_clear_error();
}

void TOrvoOpenSSLUtils::LoadX509FromString(const std::string& aX509Data) {
  Clear();
  ERR_clear_error();
  const unsigned char* p = bytes_of(aX509Data);
  FCert.reset(d2i_X509(nullptr, &p, static_cast<long>(aX509Data.size())));
  if (!FCert) fail_with_error("Error loading X509 Certificate");
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadX509FromFile(const std::string& aX509File) {
  LoadX509FromString(checked_file_bytes(aX509File));
}

void TOrvoOpenSSLUtils::LoadPFXFromStr(const std::string& APFXData, const std::string& Password) {
  Clear();
  ERR_clear_error();
  openssl::Pkcs12Contents contents;
  switch (openssl::OpenPkcs12(APFXData, Password, contents)) {
    case openssl::Pkcs12Result::Opened: break;
    case openssl::Pkcs12Result::NotPkcs12:
      ERR_clear_error();
      fail("Error loading PFX Certificate");
    case openssl::Pkcs12Result::WrongPassword:
    case openssl::Pkcs12Result::Failed: fail_with_error("Error loading PFX Certificate");
  }
  FPrivKey = std::move(contents.key);
  FCert = std::move(contents.certificate);
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadPFXFromFile(const std::string& APFXFile, const std::string& Password) {
  LoadPFXFromStr(checked_file_bytes(APFXFile), Password);
}

void TOrvoOpenSSLUtils::LoadPEMFromStr(const std::string& aPEMData, const std::string& Password) {
  FCert.reset();
  ERR_clear_error();
  std::string text = pem_text(aPEMData);
  openssl::BioPtr bio = reading_bio(text);
  FCert.reset(PEM_read_bio_X509(bio.get(), nullptr, password_callback, const_cast<std::string*>(&Password)));
  if (!FCert) fail_with_error("Error loading PEM Certificate");
  TakePublicKeyFromCertificate();
}

void TOrvoOpenSSLUtils::LoadPEMFromFile(const std::string& aPEMFile, const std::string& Password) {
  LoadPEMFromStr(checked_file_bytes(aPEMFile), Password);
}

void TOrvoOpenSSLUtils::LoadCertificateFromString(const std::string& ACertificate, const std::string& Password) {
  if (ContemBlocoPem(ACertificate)) {
    LoadPEMFromStr(ACertificate, Password);
    return;
  }
  try {
    LoadX509FromString(ACertificate);
  } catch (const EOrvoOpenSSLException&) {
    ERR_clear_error();  // not DER: try it as PKCS#12
  }
  if (!FCert) LoadPFXFromStr(ACertificate, Password);
}

void TOrvoOpenSSLUtils::LoadCertificateFromFile(const std::string& ACertificateFile, const std::string& Password) {
  LoadCertificateFromString(checked_file_bytes(ACertificateFile), Password);
}

std::string TOrvoOpenSSLUtils::CertificateAsString() {
  X509* cert = RequireCertificate();
  ERR_clear_error();
  return pem_out([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}

// ---- creation -----------------------------------------------------------------------------------

std::string TOrvoOpenSSLUtils::CreateCertificateSignRequest(
    const std::string& CN_CommonName, const std::string& O_OrganizationName,
    const std::string& OU_OrganizationalUnitName, const std::string& L_Locality,
    const std::string& ST_StateOrProvinceName, const std::string& C_CountryName,
    const std::string& EMAIL_EmailAddress, TOrvoOpenSSLAlgorithm Algorithm) {
  EVP_PKEY* priv = RequirePrivateKey();
  EVP_PKEY* pub = RequirePublicKey();
  ERR_clear_error();
  openssl::MdPtr md = fetch_digest(Algorithm);
  openssl::X509ReqPtr req(X509_REQ_new());
  openssl::X509NamePtr name(X509_NAME_new());
  if (!req || !name ||
      !build_name(name.get(), CN_CommonName, O_OrganizationName, OU_OrganizationalUnitName, L_Locality,
                  ST_StateOrProvinceName, C_CountryName, EMAIL_EmailAddress) ||
      X509_REQ_set_subject_name(req.get(), name.get()) != 1)
    fail_with_error("X509_REQ_set_subject_name");
  if (X509_REQ_set_pubkey(req.get(), pub) != 1) fail_with_error("X509_REQ_set_pubkey");
  if (X509_REQ_sign(req.get(), priv, md.get()) <= 0) fail_with_error("X509_REQ_sign");
  openssl::BioPtr bio = memory_bio();
  if (PEM_write_bio_X509_REQ(bio.get(), req.get()) != 1) fail_with_error("PEM_write_bio_X509_REQ");
  return bio_bytes(bio.get());
}

std::string TOrvoOpenSSLUtils::CreateSelfSignedCert(
    const std::string& CN_CommonName, const std::string& O_OrganizationName,
    const std::string& OU_OrganizationalUnitName, const std::string& L_Locality,
    const std::string& ST_StateOrProvinceName, const std::string& C_CountryName,
    const std::string& EMAIL_EmailAddress, TOrvoOpenSSLAlgorithm Algorithm, int32_t ValidityDays) {
  EVP_PKEY* priv = RequirePrivateKey();
  EVP_PKEY* pub = RequirePublicKey();
  ERR_clear_error();
  openssl::MdPtr md = fetch_digest(Algorithm);
  openssl::X509Ptr cert(X509_new());
  openssl::X509NamePtr name(X509_NAME_new());
  if (!cert || !name ||
      !build_name(name.get(), CN_CommonName, O_OrganizationName, OU_OrganizationalUnitName, L_Locality,
                  ST_StateOrProvinceName, C_CountryName, EMAIL_EmailAddress) ||
      X509_set_issuer_name(cert.get(), name.get()) != 1 || X509_set_subject_name(cert.get(), name.get()) != 1)
    fail_with_error("X509SetIssuerName");
  // A random positive 127-bit serial number, so that two certificates of one issuer never share one.
  openssl::BignumPtr serial(BN_new());
  openssl::Asn1IntegerPtr serial_asn1;
  if (serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1)
    serial_asn1.reset(BN_to_ASN1_INTEGER(serial.get(), nullptr));
  if (!serial_asn1 || X509_set_serialNumber(cert.get(), serial_asn1.get()) != 1) fail_with_error("X509SetSerialNumber");
  if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0) ||
      !X509_time_adj_ex(X509_getm_notAfter(cert.get()), ValidityDays, 0, nullptr))
    fail_with_error("X509SetValidity");
  if (X509_set_pubkey(cert.get(), pub) != 1) fail_with_error("X509SetPubkey");
  if (X509_sign(cert.get(), priv, md.get()) <= 0) fail_with_error("X509Sign");
  openssl::BioPtr bio = memory_bio();
  if (PEM_write_bio_X509(bio.get(), cert.get()) != 1) fail_with_error("PEM_write_bio_X509");
  return bio_bytes(bio.get());
}

void TOrvoOpenSSLUtils::CreatePFX(std::string& AStrem, const std::string& Senha, const std::string& FriendlyName) {
  EVP_PKEY* key = RequirePrivateKey();
  X509* cert = RequireCertificate();
  ERR_clear_error();
  // The friendly name is stored as the BMP string of its characters.
  openssl::Pkcs12Ptr p12(PKCS12_create(Senha.c_str(), FriendlyName.c_str(), key, cert, nullptr, 0, 0, 0, 0, 0));
  openssl::BioPtr bio = memory_bio();
  if (!p12 || i2d_PKCS12_bio(bio.get(), p12.get()) != 1) fail_with_error("i2d_PKCS12_bio");
  AStrem = bio_bytes(bio.get());
}
}  // namespace orvo::foundation
