#include "foundation/crypto/openssl_utils.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/openssl/handles.h"
#include "tests/support/test_support.h"

using namespace orvo::foundation;
namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

namespace {

std::string Pki(const std::string& name) { return (TestPkiDir() / name).string(); }

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}



using CertPtr = orvo::openssl::X509Ptr;

CertPtr ReadPemCert(const std::string& pem) {
  orvo::openssl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// TDateTime of a local calendar time, for comparing the certificate dates.
double LocalTDateTime(int y, int mo, int d, int h, int mi, int s) {
  // Days from 1970-01-01 of the civil date, then shifted to 30 December 1899.
  y -= mo <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = era * 146097L + doe - 719468L;
  return static_cast<double>(days) + 25569.0 + (h * 3600 + mi * 60 + s) / 86400.0;
}

long long Seconds(double tdatetime) { return std::llround(tdatetime * 86400.0); }

// Pins the zone of the monitor's default installation (UTC−3, no daylight saving since 2019).
class SaoPauloTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? tz : "";
    had_ = tz != nullptr;
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
  }
  void TearDown() override {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A certificate signed with the company key, with the given validity and subject-alternative-name text.
CertPtr MakeCert(const char* not_before, const char* not_after, const char* san) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile(Pki("company.pfx"), "1234");
  CertPtr cert(X509_new());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Teste"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  ASN1_TIME_set_string(X509_getm_notBefore(cert.get()), not_before);
  ASN1_TIME_set_string(X509_getm_notAfter(cert.get()), not_after);
  EVP_PKEY* key = X509_get0_pubkey(ssl.CertX509());
  X509_set_pubkey(cert.get(), key);
  if (san) {
    orvo::openssl::X509ExtensionPtr ext(X509V3_EXT_nconf_nid(nullptr, nullptr, NID_subject_alt_name, san));
    EXPECT_NE(ext, nullptr) << san;
    X509_add_ext(cert.get(), ext.get(), -1);
  }
  return cert;
}

}  // namespace

// ===== digests ===================================================================================

TEST(OpenSSLDigest, PublishedVectorsInEachTextForm) {
  struct {
    TOrvoOpenSSLAlgorithm alg;
    const char* text;
    TOrvoOpenSSLStrType form;
    const char* expected;
  } cases[] = {
      {algMD5, "", sttHexa, "D41D8CD98F00B204E9800998ECF8427E"},
      {algMD5, "abc", sttHexa, "900150983CD24FB0D6963F7D28E17F72"},
      {algMD5, "message digest", sttHexa, "F96B697D7CB7938D525A2F31AAF161D0"},
      {algMD5, "abc", sttBase64, "kAFQmDzST7DWlj99KOF/cg=="},
      {algSHA1, "abc", sttHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {algSHA256, "abc", sttHexa, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {algSHA512, "abc", sttHexa,
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D44"
       "23643CE80E2A9AC94FA54CA49F"},
      {algRMD160, "abc", sttHexa, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
  };
  TOrvoOpenSSLUtils ssl;
  for (const auto& c : cases)
    EXPECT_EQ(ssl.CalcHashFromString(c.text, c.alg, c.form, false), c.expected) << c.alg << " " << c.text;
  EXPECT_EQ(Hex(ssl.CalcHashFromString("abc", algMD5, sttBinary, false)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ssl.MD5FromString("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

// MD4 lives in OpenSSL's legacy provider, which is brought in when the digest is asked for.
TEST(OpenSSLDigest, LegacyDigestLoadsTheLegacyProviderOnDemand) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TOrvoOpenSSLUtils ssl;
        bool ok = ssl.CalcHashFromString("abc", algMD4, sttHexa, false) == "A448017AAF21D8525FC10AE87AA6729D";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OpenSSLDigest, UnknownDigestNamesTheEnumerationValue) {
  TOrvoOpenSSLUtils ssl;
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHashFromString("x", algSHA, sttHexa, false); }),
            "Algorithm algSHA not found in OpenSSL");
}

TEST(OpenSSLDigest, FilesAreCheckedThenDigested) {
  TempDir dir;
  WriteFileBytes(dir / "a.txt", "abc");
  TOrvoOpenSSLUtils ssl;
  EXPECT_EQ(ssl.MD5FromFile((dir / "a.txt").string()), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_TRUE(ssl.VerifyHashFromFile((dir / "a.txt").string(), algMD5, "900150983CD24FB0D6963F7D28E17F72", sttHexa,
                                     false));
  EXPECT_EQ(ExceptionMessage([&] { ssl.MD5FromFile("  "); }), "FileName is empty");
  const std::string missing = (dir / "none.txt").string();
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHashFromFile(missing, algMD5, sttHexa, false); }),
            "File: " + missing + " does not exists");
  EXPECT_EQ(ExceptionMessage([&] { ssl.LoadPFXFromFile(missing, "1234"); }), "File: " + missing + " does not exists");
}

TEST(OpenSSLDigest, StreamProgressStartsAtZeroAndFollowsEachChunk) {
  TOrvoOpenSSLUtils ssl;
  const std::string whole = ssl.CalcHashFromString(std::string(2500, 'a'), algSHA256, sttHexa, false);
  ssl.SetBufferSize(100);
  EXPECT_EQ(ssl.BufferSize(), 1024);
  std::vector<std::pair<int64_t, int64_t>> seen;
  ssl.OnProgress = [&](int64_t pos, int64_t total) { seen.emplace_back(pos, total); };
  std::istringstream stream(std::string(2500, 'a'));
  stream.seekg(700);  // the digest starts from the beginning wherever the stream stands
  EXPECT_EQ(ssl.CalcHashFromStream(stream, algSHA256, sttHexa, false), whole);
  std::vector<std::pair<int64_t, int64_t>> expected = {{0, 2500}, {1024, 2500}, {2048, 2500}, {2500, 2500}};
  EXPECT_EQ(seen, expected);
}

TEST(OpenSSLDigest, UnsignedCheckFindsTheDigestInsideTheGivenBytes) {
  TOrvoOpenSSLUtils ssl;
  const std::string digest = ssl.CalcHashFromString("abc", algSHA256, sttBinary, false);
  EXPECT_TRUE(ssl.VerifyHashFromString("abc", algSHA256, digest + "trailer", sttBinary, false));
  EXPECT_TRUE(ssl.VerifyHashFromString("abc", algSHA256, ssl.CalcHashFromString("abc", algSHA256, sttBase64, false),
                                       sttBase64, false));
  EXPECT_FALSE(ssl.VerifyHashFromString("abd", algSHA256, digest, sttBinary, false));
}

TEST(OpenSSLDigest, SignatureMatchesTheOpensslCommandAndVerifies) {
  TempDir dir;
  WriteFileBytes(dir / "data.txt", "conteudo assinado");
  ASSERT_EQ(RunCommand("openssl dgst -sha256 -sign '" + Pki("company.key") + "' -out '" + (dir / "sig").string() +
                       "' '" + (dir / "data.txt").string() + "'")
                .status,
            0);

  TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromFile(Pki("company.key"), "");
  const std::string signature = ssl.CalcHashFromString("conteudo assinado", algSHA256, sttBinary, true);
  EXPECT_EQ(signature, ReadFileBytes(dir / "sig"));
  // The public key is derived from the private one for the check.
  const std::string b64 = ssl.CalcHashFromString("conteudo assinado", algSHA256, sttBase64, true);
  EXPECT_TRUE(ssl.VerifyHashFromString("conteudo assinado", algSHA256, b64, sttBase64, true));
  EXPECT_FALSE(ssl.VerifyHashFromString("conteudo alterado", algSHA256, b64, sttBase64, true));
}

TEST(OpenSSLDigest, MissingKeyIsAskedForThenReported) {
  TOrvoOpenSSLUtils ssl;
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHashFromString("x", algSHA256, sttHexa, true); }), "Private Key not loaded");
  EXPECT_EQ(ExceptionMessage([&] { ssl.VerifyHashFromString("x", algSHA256, "00", sttHexa, true); }),
            "Public Key not loaded");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CertificateAsString(); }), "Certificate not loaded");

  std::vector<TOrvoOpenSSLCredential> asked;
  ssl.OnNeedCredentials = [&](TOrvoOpenSSLCredential c) {
    asked.push_back(c);
    if (c == crePrivKey) ssl.LoadPrivateKeyFromFile(Pki("company.key"), "");
  };
  EXPECT_EQ(ssl.CalcHashFromString("x", algSHA256, sttHexa, true).size(), 512u);
  EXPECT_EQ(asked, std::vector<TOrvoOpenSSLCredential>{crePrivKey});
}

// ===== HMAC ======================================================================================

TEST(OpenSSLHmac, Rfc4231VectorsInLowerCaseHex) {
  const std::string long_key(131, '\xAA');
  struct {
    const char* name;
    std::string key, data;
    TOrvoOpenSSLAlgorithm alg;
    const char* expected;
  } cases[] = {
      {"case 1", std::string(20, '\x0B'), "Hi There", algSHA256,
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"case 2", "Jefe", "what do ya want for nothing?", algSHA256,
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"case 3", std::string(20, '\xAA'), std::string(50, '\xDD'), algSHA256,
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"case 4", Unhex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xCD'), algSHA256,
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"case 6", long_key, "Test Using Larger Than Block-Size Key - Hash Key First", algSHA256,
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"case 7", long_key,
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       algSHA256, "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      // SHA-512 works on 128-byte blocks: a 64-byte block would give other results.
      {"case 1 SHA-512", std::string(20, '\x0B'), "Hi There", algSHA512,
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb6"
       "1f1702e696c203a126854"},
      {"case 6 SHA-512", long_key, "Test Using Larger Than Block-Size Key - Hash Key First", algSHA512,
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0"
       "aec8b915a985d786598"},
      {"empty key and message", "", "", algSHA256,
       "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  TOrvoOpenSSLUtils ssl;
  for (const auto& c : cases) EXPECT_EQ(ssl.HMACFromString(c.data, c.key, c.alg, sttHexa), c.expected) << c.name;
  EXPECT_EQ(ssl.HMACFromString("what do ya want for nothing?", "Jefe", algSHA256, sttBase64),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
}

TEST(OpenSSLHmac, FileIsReadWhole) {
  TempDir dir;
  WriteFileBytes(dir / "m.txt", "what do ya want for nothing?");
  TOrvoOpenSSLUtils ssl;
  EXPECT_EQ(ssl.HMACFromFile((dir / "m.txt").string(), "Jefe", algSHA256),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_THROW(ssl.HMACFromFile((dir / "none").string(), "Jefe", algSHA256), std::runtime_error);
}

// ===== symmetric ciphers =========================================================================

TEST(OpenSSLCipher, ShortKeyIsZeroFilledAndPaddingAddsABlock) {
  TOrvoOpenSSLUtils ssl;
  const std::string plain = "0123456789ABCDEF";
  const std::string encrypted = ssl.EncryptFromString(plain, "12345", chpAES_256_CBC, sttBinary);
  // The key "12345" followed by 27 zero bytes, a zero initialisation vector.
  EXPECT_EQ(Hex(encrypted), "c37eda8b23bb11267b9d5b2d3ae4da0371920a7387dfb0e33cc26ab254df9bb9");
  EXPECT_EQ(ssl.DecryptFromString(encrypted, "12345", chpAES_256_CBC, sttBinary), plain);
}

TEST(OpenSSLCipher, RoundTripsForEachKeyLengthAndForm) {
  struct {
    TOrvoOpenSSLCipher cipher;
    std::string key;
    TOrvoOpenSSLStrType form;
    std::string plain;
  } cases[] = {
      {chpAES_128_CBC, "chave", sttHexa, "texto de 21 bytes..."},
      {chpAES_128_CBC, std::string(40, 'k'), sttBase64, ""},  // longer key: its first 16 bytes count
      {chpAES_192_ECB, "k", sttBinary, std::string(48, 'x')},
      {chpAES_256_CTR, "", sttHexa, "sem chave"},
      {chpAES_256_OFB, "chave", sttBase64, "ofb"},
      {chp3DES, "segredo", sttHexa, "tres des"},
  };
  TOrvoOpenSSLUtils ssl;
  for (const auto& c : cases) {
    std::string encrypted = ssl.EncryptFromString(c.plain, c.key, c.cipher, c.form);
    EXPECT_EQ(ssl.DecryptFromString(encrypted, c.key, c.cipher, c.form), c.plain) << c.cipher << " " << c.key;
  }
  // Only the first key-length bytes count.
  EXPECT_EQ(ssl.EncryptFromString("x", std::string(16, 'k') + "ignored", chpAES_128_CBC, sttHexa),
            ssl.EncryptFromString("x", std::string(16, 'k'), chpAES_128_CBC, sttHexa));
}

TEST(OpenSSLCipher, GcmWithoutNonceAndTagIsRefused) {
  TOrvoOpenSSLUtils ssl;
  for (TOrvoOpenSSLCipher c : {chpAES_128_GCM, chpAES_256_GCM}) {
    EXPECT_THROW(ssl.EncryptFromString("x", "k", c, sttHexa), EOrvoOpenSSLException) << c;
    EXPECT_THROW(ssl.DecryptFromString("00", "k", c, sttHexa), EOrvoOpenSSLException) << c;
  }
}

TEST(OpenSSLCipher, WrongKeyFailsInTheFinalStep) {
  TOrvoOpenSSLUtils ssl;
  std::string encrypted = ssl.EncryptFromString("texto", "certa", chpAES_128_CBC, sttBinary);
  std::string text = ExceptionMessage([&] { ssl.DecryptFromString(encrypted, "errada", chpAES_128_CBC, sttBinary); });
  EXPECT_EQ(text.rfind("Error on method EVP_DecryptFinal\r\nError: ", 0), 0u) << text;
}

// ===== RSA encryption ============================================================================

TEST(OpenSSLRsa, OaepAndPkcs1RoundTrip) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile(Pki("company.pfx"), "1234");
  for (TOrvoOpenSSLPadding padding : {rsaPKCS1_OAEP_PADDING, rsaPKCS1_PADDING}) {
    std::string encrypted = ssl.PublicEncryptFromString("senha do banco", algSHA256, padding, sttBase64);
    EXPECT_EQ(encrypted.size(), 344u) << padding;  // 256 bytes in Base64
    TOrvoOpenSSLUtils decoder;
    decoder.LoadPrivateKeyFromFile(Pki("company.key"), "");
    std::string bytes = ssl.PublicEncryptFromString("senha do banco", algSHA256, padding, sttBinary);
    EXPECT_EQ(decoder.PrivateDecryptFromString(bytes, algSHA256, padding, sttBinary), "senha do banco") << padding;
  }
}

TEST(OpenSSLRsa, OaepWithTheWrongKeyNamesTheFailingStep) {
  TOrvoOpenSSLUtils sender;
  sender.LoadPEMFromFile(Pki("company.pem"), "");
  std::string encrypted = sender.PublicEncryptFromString("segredo", algSHA1, rsaPKCS1_OAEP_PADDING, sttBinary);

  TOrvoOpenSSLUtils other;
  other.LoadPrivateKeyFromFile(Pki("person.key"), "");
  std::string text =
      ExceptionMessage([&] { other.PrivateDecryptFromString(encrypted, algSHA1, rsaPKCS1_OAEP_PADDING, sttBinary); });
  EXPECT_EQ(text.rfind("Error on method EVP_PKEY_decrypt\r\nError: ", 0), 0u) << text;
}

TEST(OpenSSLRsa, StreamFormReplacesTheOutputOnlyOnSuccess) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromFile(Pki("company.key"), "");
  std::istringstream in("dados");
  std::string out = "old";
  ssl.PublicEncryptFromStream(in, out, algSHA256, rsaPKCS1_OAEP_PADDING);
  EXPECT_EQ(out.size(), 256u);
  std::istringstream back(out);
  std::string plain = "old";
  ssl.PrivateDecryptFromStream(back, plain, algSHA256, rsaPKCS1_OAEP_PADDING);
  EXPECT_EQ(plain, "dados");

  std::istringstream garbage(std::string(256, 'g'));
  std::string kept = "kept";
  EXPECT_THROW(ssl.PrivateDecryptFromStream(garbage, kept, algSHA256, rsaPKCS1_OAEP_PADDING), EOrvoOpenSSLException);
  EXPECT_EQ(kept, "kept");
}

// ===== loading and exports =======================================================================

TEST(OpenSSLLoad, PemDerAndPkcs12GiveTheSameCertificateAndKey) {
  const std::string pem = ReadFileBytes(Pki("company.pem"));
  TOrvoOpenSSLUtils from_pem, from_der, from_pfx;
  // Surrounding blanks and CR LF line breaks are accepted.
  std::string crlf;
  for (char c : pem) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  from_pem.LoadCertificateFromString("  \r\n" + crlf + "\r\n ", "");
  from_der.LoadCertificateFromString(CorpoDoBlocoPem(pem), "");
  from_pfx.LoadCertificateFromString(ReadFileBytes(Pki("company.pfx")), "1234");

  EXPECT_EQ(from_pem.CertificateAsString(), pem);
  EXPECT_EQ(from_der.CertificateAsString(), pem);
  EXPECT_EQ(from_pfx.CertificateAsString(), pem);
  // The certificate's key becomes the public key; the PKCS#12 also brings the private key.
  TOrvoOpenSSLUtils key_owner;
  key_owner.LoadPrivateKeyFromFile(Pki("company.key"), "");
  const std::string public_pem = key_owner.GeneratePublicKeyFromPrivateKey();
  EXPECT_EQ(public_pem.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);
  EXPECT_EQ(from_pem.PublicKeyAsString(), public_pem);
  EXPECT_EQ(from_der.PublicKeyAsString(), public_pem);
  EXPECT_EQ(from_pfx.GeneratePublicKeyFromPrivateKey(), public_pem);
}

TEST(OpenSSLLoad, WrongPkcs12PasswordAppendsTheLibraryError) {
  TOrvoOpenSSLUtils ssl;
  std::string text = ExceptionMessage([&] { ssl.LoadPFXFromFile(Pki("company.pfx"), "errada"); });
  EXPECT_EQ(text.rfind("Error loading PFX Certificate\r\nError: ", 0), 0u) << text;
  EXPECT_NE(text.find("mac verify failure"), std::string::npos) << text;
  EXPECT_EQ(ssl.CertX509(), nullptr);
  // Bytes that are neither DER nor PKCS#12.
  EXPECT_EQ(ExceptionMessage([&] { ssl.LoadCertificateFromString("not a certificate", "1234"); }),
            "Error loading PFX Certificate");
}

TEST(OpenSSLLoad, LegacyEncryptedPkcs12Files) {
  struct {
    fs::path file;
    const char* password;
    const char* document;
  } cases[] = {
      {TestPkiDir() / "legacy.pfx", "1234", "11222333000181"},
      {orvo::testing::SharedDataDir() / "signing-vectors/nfephp-testcert/expired_certificate.pfx", "associacao",
       "99999090910270"},
  };
  for (const auto& c : cases) {
    TOrvoOpenSSLUtils ssl;
    ssl.LoadPFXFromFile(c.file.string(), c.password);
    ASSERT_NE(ssl.CertX509(), nullptr) << c.file;
    EXPECT_EQ(DocumentoDoTitularDoCertificado(ssl.CertX509()), c.document) << c.file;
    EXPECT_FALSE(ssl.PrivateKeyAsString().empty()) << c.file;
  }
}

// Whether a modern PKCS#12 leaves the legacy provider out and a legacy one brings it in.
static bool LegacyProviderFollowsTheFiles(const fs::path& vectors) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile((vectors / "novo_test_certificate.pfx").string(), "nfephp");
  const bool before = OSSL_PROVIDER_available(nullptr, "legacy") == 1;
  ssl.LoadPFXFromFile((vectors / "test_certificate.pfx").string(), "nfephp");
  return !before && OSSL_PROVIDER_available(nullptr, "legacy") == 1;
}

// The legacy provider stays out of the process until a PKCS#12 file needs it (checked in a fresh process).
TEST(OpenSSLLoad, LegacyProviderIsLoadedOnlyWhenNeeded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path vectors = orvo::testing::SharedDataDir() / "signing-vectors/nfephp-testcert";
  EXPECT_EXIT(std::exit(LegacyProviderFollowsTheFiles(vectors) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(OpenSSLLoad, KeyFailuresKeepTheOtherHandles) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile(Pki("company.pfx"), "1234");
  std::string text = ExceptionMessage([&] { ssl.LoadPrivateKeyFromString("-----BEGIN PRIVATE KEY-----\nxx", ""); });
  EXPECT_EQ(text.rfind("Error loading Private Key\r\nError: ", 0), 0u) << text;
  text = ExceptionMessage([&] { ssl.LoadPublicKeyFromString("nada"); });
  EXPECT_EQ(text.rfind("Error loading Public Key\r\nError: ", 0), 0u) << text;
  EXPECT_NE(ssl.CertX509(), nullptr);
  EXPECT_EQ(ExceptionMessage([&] { ssl.PrivateKeyAsString(); }), "Private Key not loaded");
}

TEST(OpenSSLLoad, EncryptedPrivateKeyUsesThePassword) {
  TOrvoOpenSSLUtils plain;
  plain.LoadPrivateKeyFromFile(Pki("company.key"), "");
  const std::string traditional = plain.PrivateKeyAsString();
  EXPECT_EQ(traditional.rfind("-----BEGIN RSA PRIVATE KEY-----\n", 0), 0u);

  auto pkey = RunCommand("openssl pkey -in '" + Pki("company.key") + "' -aes-128-cbc -passout pass:1234");
  ASSERT_EQ(pkey.status, 0);
  const std::string encrypted = pkey.output;
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromString(encrypted, "1234");
  EXPECT_EQ(ssl.PrivateKeyAsString(), traditional);
  EXPECT_THROW(ssl.LoadPrivateKeyFromString(encrypted, "4321"), EOrvoOpenSSLException);
}

TEST(OpenSSLLoad, PublicKeyFromModulusAndExponent) {
  TOrvoOpenSSLUtils source;
  source.LoadPEMFromFile(Pki("company.pem"), "");
  std::string modulus, exponent;
  ASSERT_TRUE(source.ExtractModulusAndExponentFromPublicKey(modulus, exponent));
  EXPECT_EQ(exponent, "10001");
  EXPECT_EQ(modulus.size(), 512u);

  TOrvoOpenSSLUtils ssl;
  ssl.LoadPublicKeyFromModulusAndExponent(" " + modulus + " ", "10001");
  EXPECT_EQ(ssl.PublicKeyAsString(), source.PublicKeyAsString());

  struct {
    const char* modulus;
    const char* exponent;
    const char* message;
  } errors[] = {
      {"", "", "Param Modulus is Empty"},
      {"ABCD", " ", "Param Exponent is Empty"},
      {"XYZ", "10001", "Param Modulus has invalid value\r\nError: "},
      {"ABCD", "10001G", "Param Exponent has invalid value\r\nError: "},
  };
  for (const auto& e : errors) {
    std::string text = ExceptionMessage([&] { ssl.LoadPublicKeyFromModulusAndExponent(e.modulus, e.exponent); });
    EXPECT_EQ(text.rfind(e.message, 0), 0u) << text;
  }
}

TEST(OpenSSLExport, OpenSshLineMatchesSshKeygen) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPEMFromFile(Pki("company.pem"), "");
  TempDir dir;
  WriteFileBytes(dir / "pub.pem", ssl.PublicKeyAsString());
  auto keygen = RunCommand("ssh-keygen -i -m PKCS8 -f '" + (dir / "pub.pem").string() + "'");
  ASSERT_EQ(keygen.status, 0);
  std::string expected = keygen.output;
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == ' ')) expected.pop_back();
  EXPECT_EQ(ssl.PublicKeyAsOpenSSH(), expected);
}

// ===== creation ==================================================================================

TEST(OpenSSLCreate, SignRequestVerifiesWithTheSubjectInOrder) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromFile(Pki("person.key"), "");
  const std::string csr = ssl.CreateCertificateSignRequest("Loja Teste", "Loja Teste Ltda", "Caixa", "Campinas", "SP",
                                                           "BR", "caixa@loja.test", algSHA256);
  TempDir dir;
  WriteFileBytes(dir / "req.pem", csr);
  EXPECT_EQ(RunCommand("openssl req -verify -noout -in '" + (dir / "req.pem").string() + "' 2>/dev/null").status, 0)
      << csr;
  std::string subject =
      RunCommand("openssl req -noout -subject -nameopt compat -in '" + (dir / "req.pem").string() + "'").output;
  EXPECT_EQ(subject, "subject=/emailAddress=caixa@loja.test/C=BR/ST=SP/L=Campinas/OU=Caixa/O=Loja Teste Ltda/CN=Loja "
                     "Teste\n");
  // Empty entries are left out; the common name is always there.
  WriteFileBytes(dir / "req2.pem", ssl.CreateCertificateSignRequest("Só o nome", "", "", "", "", "", "", algSHA1));
  subject = RunCommand("openssl req -noout -subject -nameopt utf8,sep_comma_plus -in '" + (dir / "req2.pem").string() +
                       "'")
                .output;
  EXPECT_EQ(subject, "subject=CN=Só o nome\n");
  // A country that is not two letters cannot be set.
  std::string text =
      ExceptionMessage([&] { ssl.CreateCertificateSignRequest("X", "", "", "", "", "BRA", "", algSHA256); });
  EXPECT_EQ(text.rfind("X509_REQ_set_subject_name\r\nError: ", 0), 0u) << text;
}

TEST(OpenSSLCreate, SelfSignedCertificateVerifiesAgainstItself) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPrivateKeyFromFile(Pki("person.key"), "");
  const double before = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
  const std::string pem =
      ssl.CreateSelfSignedCert("Loja Teste", "Loja", "", "São Paulo", "SP", "BR", "", algSHA256, 30);
  const std::string pem2 = ssl.CreateSelfSignedCert("Loja Teste", "Loja", "", "São Paulo", "SP", "BR", "", algSHA256, 30);
  TempDir dir;
  WriteFileBytes(dir / "self.pem", pem);
  auto verify = RunCommand("openssl verify -CAfile '" + (dir / "self.pem").string() + "' '" + (dir / "self.pem").string() +
                           "' 2>/dev/null");
  EXPECT_EQ(verify.status, 0) << verify.output;

  CertPtr cert = ReadPemCert(pem), cert2 = ReadPemCert(pem2);
  ASSERT_TRUE(cert && cert2);
  EXPECT_EQ(NomeDoTitularDoCertificado(cert.get()), "C=BR, ST=SP, L=São Paulo, O=Loja, CN=Loja Teste");
  EXPECT_EQ(NomeDoEmissorDoCertificado(cert.get()), NomeDoTitularDoCertificado(cert.get()));
  EXPECT_GE(NumeroDeSerieDoCertificado(cert.get()).size(), 24u);
  EXPECT_NE(NumeroDeSerieDoCertificado(cert.get()), NumeroDeSerieDoCertificado(cert2.get()));
  // The clock of TDateTime ignores the zone on both sides of this difference.
  const double start = DataDeInicioDoCertificado(cert.get());
  EXPECT_EQ(Seconds(DataDeVencimentoDoCertificado(cert.get()) - start), 30LL * 86400);
  EXPECT_NEAR(Seconds(start) - Seconds(before), 0, 14 * 3600 + 5);  // local offset plus a few seconds
}

TEST(OpenSSLCreate, Pkcs12RoundTripKeepsKeyCertificateAndFriendlyName) {
  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile(Pki("person.pfx"), "1234");
  std::string pfx = "old";
  ssl.CreatePFX(pfx, "nova senha", "Certificado São João");

  TOrvoOpenSSLUtils back;
  back.LoadPFXFromStr(pfx, "nova senha");
  EXPECT_EQ(back.CertificateAsString(), ssl.CertificateAsString());
  EXPECT_EQ(back.PrivateKeyAsString(), ssl.PrivateKeyAsString());
  int len = 0;
  const unsigned char* alias = X509_alias_get0(back.CertX509(), &len);
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(alias), static_cast<size_t>(len)), "Certificado São João");

  TOrvoOpenSSLUtils empty;
  std::string untouched = "kept";
  EXPECT_EQ(ExceptionMessage([&] { empty.CreatePFX(untouched, "x", "y"); }), "Private Key not loaded");
  EXPECT_EQ(untouched, "kept");
}

// ===== certificate and PEM routines ==============================================================

TEST(PemBlock, BeginMustComeBeforeEnd) {
  struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"-----BEGIN CERTIFICATE-----\nAA==\n-----END CERTIFICATE-----", true},
      {"END then BEGIN", false},
      {"BEGIN only", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ContemBlocoPem(c.text), c.expected) << c.text;
}

TEST(PemBlock, BodyOfCertificatesAndKeys) {
  const std::string pem = ReadFileBytes(Pki("company.pem"));
  CertPtr cert = ReadPemCert(pem);
  ASSERT_TRUE(cert);
  unsigned char* der = nullptr;
  int len = i2d_X509(cert.get(), &der);
  orvo::openssl::OpenSslBytesPtr owned(der);
  const std::string der_bytes(reinterpret_cast<char*>(der), static_cast<size_t>(len));
  EXPECT_EQ(CorpoDoBlocoPem(pem), der_bytes);
  EXPECT_EQ(CorpoDoBlocoPem("texto antes\r\n" + pem), der_bytes);

  // A traditional encrypted key: the header lines before the blank line are not part of the body.
  const std::string encrypted =
      "-----BEGIN RSA PRIVATE KEY-----\n"
      "Proc-Type: 4,ENCRYPTED\n"
      "DEK-Info: AES-128-CBC,00112233445566778899AABBCCDDEEFF\n"
      "\n"
      "AAECAwQF\n"
      "BgcI\n"
      "-----END RSA PRIVATE KEY-----\n";
  EXPECT_EQ(Hex(CorpoDoBlocoPem(encrypted)), "000102030405060708");
  // Blocks of other kinds give nothing.
  EXPECT_EQ(CorpoDoBlocoPem("-----BEGIN PUBLIC KEY-----\nAAEC\n-----END PUBLIC KEY-----\n"), "");
  EXPECT_EQ(CorpoDoBlocoPem("-----BEGIN ENCRYPTED PRIVATE KEY-----\nAAEC\n-----END ENCRYPTED PRIVATE KEY-----\n"),
            "");
  EXPECT_EQ(CorpoDoBlocoPem("no block"), "");
}

TEST(CertificateData, DerSerialThumbprintAndNames) {
  const std::string pem = ReadFileBytes(Pki("company.pem"));
  CertPtr cert = ReadPemCert(pem);
  ASSERT_TRUE(cert);
  EXPECT_EQ(CertificadoDerEmBase64(cert.get()),
            [&] {
              std::string body;
              std::istringstream lines(pem);
              for (std::string line; std::getline(lines, line);)
                if (line.rfind("-----", 0) != 0) body += line;
              return body;
            }());
  std::string fingerprint = RunCommand("openssl x509 -noout -fingerprint -sha1 -in '" + Pki("company.pem") + "'").output;
  std::string expected;
  for (char c : fingerprint.substr(fingerprint.find('=') + 1))
    if (std::isxdigit(static_cast<unsigned char>(c))) expected += c;
  EXPECT_EQ(ImpressaoDigitalDoCertificado(cert.get()), expected);
  EXPECT_EQ(NomeDoTitularDoCertificado(cert.get()),
            "C=BR, ST=SP, L=SAO PAULO, O=ICP-Brasil, OU=Certificado PJ A1, CN=EMPRESA TESTE LTDA:11222333000181");
  EXPECT_EQ(NomeDoEmissorDoCertificado(cert.get()), "C=BR, O=Orvo Test, CN=Orvo Test CA");

  TOrvoOpenSSLUtils ssl;
  ssl.LoadPFXFromFile(
      (orvo::testing::SharedDataDir() / "signing-vectors/nfephp-testcert/test_certificate.pfx").string(), "nfephp");
  EXPECT_EQ(NumeroDeSerieDoCertificado(ssl.CertX509()), "F5E3BF4EC443BD9E");
}

TEST_F(SaoPauloTime, ValidityDatesInLocalTime) {
  struct {
    const char* time;
    double expected;
  } cases[] = {
      {"301231235959Z", LocalTDateTime(2030, 12, 31, 20, 59, 59)},
      // Two-digit years: 50 to 99 are in the 1900s, 00 to 49 in the 2000s.
      {"500615120000Z", LocalTDateTime(1950, 6, 15, 9, 0, 0)},
      {"490615120000Z", LocalTDateTime(2049, 6, 15, 9, 0, 0)},
      {"20510615120000Z", LocalTDateTime(2051, 6, 15, 9, 0, 0)},
  };
  for (const auto& c : cases) {
    CertPtr cert = MakeCert("200101000000Z", c.time, nullptr);
    EXPECT_EQ(Seconds(DataDeVencimentoDoCertificado(cert.get())), Seconds(c.expected)) << c.time;
  }
  CertPtr cert = MakeCert("200101030000Z", "301231235959Z", nullptr);
  EXPECT_EQ(Seconds(DataDeInicioDoCertificado(cert.get())), Seconds(LocalTDateTime(2020, 1, 1, 0, 0, 0)));
  CertPtr empty(X509_new());
  EXPECT_EQ(DataDeVencimentoDoCertificado(empty.get()), 0.0);
}

TEST(CertificateData, HolderDocumentFromIcpBrasilOtherNames) {
  TOrvoOpenSSLUtils ssl;
  const auto from_file = [&](const char* name) {
    ssl.LoadPEMFromFile(Pki(name), "");
    return DocumentoDoTitularDoCertificado(ssl.CertX509());
  };
  EXPECT_EQ(from_file("company.pem"), "11222333000181");
  EXPECT_EQ(from_file("person.pem"), "11144477735");
  EXPECT_EQ(from_file("expired.pem"), "11222333000181");
  EXPECT_EQ(from_file("plain.pem"), "");
  EXPECT_EQ(from_file("ca.pem"), "");

  struct {
    const char* name;
    const char* san;
    const char* expected;
  } cases[] = {
      {"both: the CNPJ wins",
       "otherName:2.16.76.1.3.1;OCTETSTRING:0101198011144477735,otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181",
       "11222333000181"},
      {"CPF data as a printable string longer than 32 characters",
       "otherName:2.16.76.1.3.1;PRINTABLESTRING:0101198011144477735000000000000000000000000000000",
       "11144477735"},
      {"CNPJ as a UTF-8 string with blanks around", "otherName:2.16.76.1.3.3;UTF8: 11222333000181 ",
       "11222333000181"},
      {"CNPJ field longer than 14 characters is cut", "otherName:2.16.76.1.3.3;OCTETSTRING:112223330001819999",
       "11222333000181"},
      {"CPF field too short", "otherName:2.16.76.1.3.1;OCTETSTRING:01011980", ""},
      {"only an e-mail", "email:x@y.test", ""},
  };
  for (const auto& c : cases) {
    CertPtr cert = MakeCert("200101000000Z", "301231235959Z", c.san);
    EXPECT_EQ(DocumentoDoTitularDoCertificado(cert.get()), c.expected) << c.name;
  }
}

TEST(OpenSSLError, EmptyQueueGivesCodeZero) {
  ERR_clear_error();
  EXPECT_EQ(UltimoErroOpenSsl(), "Error: 0 - error:00000000:lib(0)::reason(0)");
}

TEST(OpenSSLRandom, UuidsAreVersion4UpperCaseAndNeverRepeat) {
  std::string a = NovoUUIDv4(), b = NovoUUIDv4();
  ASSERT_EQ(a.size(), 36u);
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(a[i], '-') << a;
    } else {
      EXPECT_TRUE((a[i] >= '0' && a[i] <= '9') || (a[i] >= 'A' && a[i] <= 'F')) << a;
    }
  }
  EXPECT_EQ(a[14], '4') << a;
  EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(BytesAleatorios(0), "");
  EXPECT_NE(BytesAleatorios(32), BytesAleatorios(32));
}
