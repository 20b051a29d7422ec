// foundation/crypto/openssl_certificate_data.cpp — the free routines that read an X.509 certificate:
// DER, validity dates, serial number, thumbprint, names and the ICP-Brasil holder's CNPJ or CPF.
#include "foundation/crypto/openssl_utils.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <string_view>

#include "foundation/crypto/internal/openssl_helpers.h"

namespace orvo::foundation {

using namespace openssl_internal;

namespace {

// An ASN.1 time as a local TDateTime; two-digit years follow the 1950-2049 window.
double asn1_time_to_local(const ASN1_TIME* time) {
  if (!time || ASN1_STRING_length(time) == 0) return 0;
  std::tm tm{};
  if (ASN1_TIME_to_tm(time, &tm) != 1) {
    ERR_clear_error();
    return 0;
  }
  std::time_t utc = timegm(&tm);
  std::tm local{};
  if (!localtime_r(&utc, &local)) return 0;
  constexpr double kUnixEpochAsTDateTime = 25569.0;  // 1 January 1970 counted from 30 December 1899
  return static_cast<double>(utc + local.tm_gmtoff) / 86400.0 + kUnixEpochAsTDateTime;
}

std::string print_name(const X509_NAME* name) {
  if (!name) return {};
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio) return {};
  // Entries separated by ", " in stored order with short field names, values as UTF-8.
  X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT);
  return bio_bytes(bio.get());
}

// A DER length at pos (short form or up to four length bytes); moves pos past it.
bool read_der_length(const std::string& data, size_t& pos, size_t& length) {
  if (pos >= data.size()) return false;
  auto first = static_cast<unsigned char>(data[pos++]);
  if (first < 0x80) {
    length = first;
    return true;
  }
  size_t count = first & 0x7F;
  if (count == 0 || count > 4 || pos + count > data.size()) return false;
  length = 0;
  for (size_t i = 0; i < count; ++i) length = (length << 8) | static_cast<unsigned char>(data[pos++]);
  return true;
}

// The value of an ICP-Brasil other-name: after the OID's tail and its explicit tag come a length and the
// value, which is an ASN.1 string (octet, UTF-8, printable, IA5) or, in odd certificates, the bare bytes.
std::string other_name_value(const std::string& data, size_t pos) {
  size_t length = 0;
  if (!read_der_length(data, pos, length)) return {};
  std::string value = data.substr(pos, std::min(length, data.size() - pos));
  constexpr unsigned char kStringTags[] = {0x04, 0x0C, 0x13, 0x16};
  if (!value.empty() && std::find(std::begin(kStringTags), std::end(kStringTags),
                                  static_cast<unsigned char>(value[0])) != std::end(kStringTags)) {
    size_t inner = 1, inner_length = 0;
    if (!read_der_length(value, inner, inner_length)) return {};
    return value.substr(inner, std::min(inner_length, value.size() - inner));
  }
  return value;
}

// The trimmed value of the first extension holding the other-name whose OID ends in `tail`.
std::string other_name(const X509* cert, std::string_view tail) {
  for (int i = 0; i < X509_get_ext_count(cert); ++i) {
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(X509_get_ext(cert, i));
    if (!data) continue;
    std::string bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(data)),
                      static_cast<size_t>(ASN1_STRING_length(data)));
    size_t at = bytes.find(tail);
    if (at != std::string::npos) return std::string(trim_blanks(other_name_value(bytes, at + tail.size())));
  }
  return {};
}

}  // namespace

std::string CertificadoDerEmBase64(const X509* certificado) {
  int len = i2d_X509(certificado, nullptr);
  if (len <= 0) {
    ERR_clear_error();
    return {};
  }
  std::string der(static_cast<size_t>(len), '\0');
  auto* p = reinterpret_cast<unsigned char*>(der.data());
  if (i2d_X509(certificado, &p) != len) {
    ERR_clear_error();
    return {};
  }
  return to_base64(der);
}

double DataDeInicioDoCertificado(const X509* certificado) {
  return asn1_time_to_local(X509_get0_notBefore(certificado));
}

double DataDeVencimentoDoCertificado(const X509* certificado) {
  return asn1_time_to_local(X509_get0_notAfter(certificado));
}

std::string NumeroDeSerieDoCertificado(const X509* certificado) {
  const ASN1_INTEGER* serial = X509_get0_serialNumber(certificado);
  if (!serial) return {};
  return to_hex(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                            static_cast<size_t>(ASN1_STRING_length(serial))));
}

std::string ImpressaoDigitalDoCertificado(const X509* certificado) {
  unsigned char digest[64] = {};
  unsigned int len = 0;
  if (X509_digest(certificado, EVP_sha1(), digest, &len) != 1) {
    ERR_clear_error();
    return {};
  }
  return to_hex(std::string(reinterpret_cast<const char*>(digest), len));
}

std::string NomeDoTitularDoCertificado(const X509* certificado) {
  return print_name(X509_get_subject_name(certificado));
}

std::string NomeDoEmissorDoCertificado(const X509* certificado) {
  return print_name(X509_get_issuer_name(certificado));
}

std::string DocumentoDoTitularDoCertificado(const X509* certificado) {
  // The tails of the OIDs 2.16.76.1.3.3 (CNPJ) and 2.16.76.1.3.1 (CPF data) followed by the explicit tag [0].
  std::string cnpj = other_name(certificado, std::string_view("\x01\x03\x03\xA0", 4));
  if (!cnpj.empty()) return cnpj.substr(0, 14);
  // The CPF field starts with the holder's birth date (8 digits), then the 11 digits of the CPF.
  std::string cpf_data = other_name(certificado, std::string_view("\x01\x03\x01\xA0", 4));
  return cpf_data.size() > 8 ? cpf_data.substr(8, 11) : std::string();
}

}  // namespace orvo::foundation
