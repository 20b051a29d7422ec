// platform/certstore/cert_store_test.cpp
#include "platform/certstore/cert_store.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <sstream>

#include "platform/http/http_engine.h"
#include "platform/net/tls_context.h"
#include "platform/openssl/handles.h"
#include "tests/support/loopback_http.h"
#include "tests/support/softhsm_token.h"
#include "tests/support/test_support.h"

namespace orvo::certstore {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::TestToken;

std::string Subject(const Certificate& c) {
  char text[512] = "";
  X509_NAME_oneline(X509_get_subject_name(c.x509.get()), text, sizeof text);
  return text;
}

X509Ptr CompanyPem() {
  const std::string pem = ReadFileBytes(TestPkiDir() / "company.pem");
  openssl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509Free());
}

std::string Sha256(const std::string& data) {
  std::istringstream in(data);
  std::string digest;
  EXPECT_EQ(HashStream(in, "SHA256", digest), 0u);
  return digest;
}

// A folder as a user fills it: two PKCS#12 files, the CA in PEM and a PEM certificate with its
// key beside it in a ".key" file.
class FolderStore : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"company.pfx", "person.pfx", "ca.pem", "plain.pem", "plain.key"})
      std::filesystem::copy_file(TestPkiDir() / f, dir / f);
  }
  TempDir dir;
};

TEST_F(FolderStore, ListsFilesInNameOrderWithTheirKeys) {
  Store store;
  ASSERT_EQ(store.Open({dir.path().string(), ""}, "1234"), 0u);
  ASSERT_EQ(store.Certificates().size(), 4u);
  struct {
    const char* cn;
    bool key;
  } esperado[] = {{"Orvo Test CA", false}, {"EMPRESA TESTE LTDA", true}, {"FULANO DE TAL", true},
                  {"Cliente sem ICP", true}};
  for (size_t i = 0; i < 4; ++i) {
    const Certificate& c = *store.Certificates()[i];
    EXPECT_NE(Subject(c).find(esperado[i].cn), std::string::npos) << i << " " << Subject(c);
    EXPECT_EQ(c.HasPrivateKey(), esperado[i].key) << esperado[i].cn;
    EXPECT_FALSE(c.OnToken()) << esperado[i].cn;
  }
  // The company's chain reaches the CA, which is both in its file and in the folder.
  std::vector<X509*> chain = store.Chain(*store.Certificates()[1]);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(X509_cmp(chain[1], store.Certificates()[0]->x509.get()), 0);
}

TEST_F(FolderStore, PkcsTwelveFilesNeedTheirPasswordAndAMissingFolderFails) {
  Store store;
  ASSERT_EQ(store.Open({dir.path().string(), ""}, "errada"), 0u);
  EXPECT_EQ(store.Certificates().size(), 2u);  // the CA and the PEM certificate only
  EXPECT_EQ(store.Open({(dir / "nada").string(), ""}, "1234"), kStoreNotFound);
  EXPECT_EQ(store.Open({"", "/nenhum/modulo.so"}, ""), kKeysetNotDefined);
}

TEST(ImportPkcs12, TellsBadContentFromAWrongPassword) {
  const std::string pfx = ReadFileBytes(TestPkiDir() / "company.pfx");
  Store store;
  EXPECT_EQ(store.ImportPkcs12("não é PKCS#12", "1234"), kBadData);
  EXPECT_EQ(store.ImportPkcs12(pfx, "4321"), kInvalidPassword);
  ASSERT_EQ(store.ImportPkcs12(pfx, "1234"), 0u);
  ASSERT_EQ(store.Certificates().size(), 2u);
  EXPECT_TRUE(store.Certificates()[0]->key);
  EXPECT_FALSE(store.Certificates()[1]->HasPrivateKey());
  // Files made with the older ciphers open too.
  EXPECT_EQ(store.ImportPkcs12(ReadFileBytes(TestPkiDir() / "legacy.pfx"), "1234"), 0u);
}

TEST(ExportPkcs12, SoftwareKeyLeavesWithItsChain) {
  Store store;
  ASSERT_EQ(store.ImportPkcs12(ReadFileBytes(TestPkiDir() / "company.pfx"), "1234"), 0u);
  const Certificate& c = *store.Certificates()[0];
  std::string pfx;
  ASSERT_EQ(ExportPkcs12(c, store.Chain(c), "nova", pfx), 0u);
  Store reimportado;
  ASSERT_EQ(reimportado.ImportPkcs12(pfx, "nova"), 0u);
  EXPECT_EQ(reimportado.Certificates().size(), 2u);
  EXPECT_EQ(reimportado.Certificates()[0]->Der(), c.Der());
  EXPECT_EQ(ExportPkcs12(*store.Certificates()[1], {}, "x", pfx), kNoKey);
}

TEST(HashStream, DigestsByNameAndRefusesUnknownOnes) {
  std::istringstream abc("abc");
  std::string digest;
  ASSERT_EQ(HashStream(abc, "MD5", digest), 0u);
  EXPECT_EQ(digest, std::string("\x90\x01\x50\x98\x3c\xd2\x4f\xb0\xd6\x96\x3f\x7d\x28\xe1\x7f\x72", 16));
  // Read from the start whatever was read before, across several blocks.
  std::istringstream grande(std::string(100000, 'x'));
  grande.seekg(500);
  ASSERT_EQ(HashStream(grande, "SHA1", digest), 0u);
  EXPECT_EQ(digest.size(), 20u);
  std::string direto;
  std::istringstream de_novo(std::string(100000, 'x'));
  HashStream(de_novo, "SHA1", direto);
  EXPECT_EQ(digest, direto);
  EXPECT_EQ(HashStream(abc, "RMD999", digest), kBadAlgorithm);
}

class TokenStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(store.Open({"", TestToken().module}, ""), 0u);
    for (const CertificatePtr& c : store.Certificates())
      if (c->OnToken() && c->token_serial == TestToken().serial) token = c;
    ASSERT_TRUE(token);
  }
  void TearDown() override {
    if (token) SetPin(*token, "");
  }
  Store store;
  CertificatePtr token;
};

TEST_F(TokenStore, KeyIsUsableOnlyWithThePinAndNeverLeaves) {
  EXPECT_EQ(X509_cmp(token->x509.get(), CompanyPem().get()), 0);
  EXPECT_EQ(token->key_id, "\x01");
  KeyPtr key;
  EXPECT_EQ(AcquirePrivateKey(*token, key), kNotAuthenticated);
  EXPECT_EQ(SetPin(*token, "0000"), kWrongPin);
  ASSERT_EQ(SetPin(*token, TestToken().pin), 0u);
  EXPECT_EQ(SetPin(*token, TestToken().pin), 0u);  // already open
  ASSERT_EQ(AcquirePrivateKey(*token, key), 0u);

  const std::string digest = Sha256("documento");
  std::string assinatura;
  ASSERT_EQ(SignDigest(key.get(), "SHA256", digest, assinatura), 0u);
  EXPECT_EQ(assinatura.size(), 256u);
  bool valida = false;
  ASSERT_EQ(VerifyDigest(X509_get0_pubkey(token->x509.get()), "SHA256", digest, assinatura, valida), 0u);
  EXPECT_TRUE(valida);
  // The same signature as the software key makes: PKCS#1 v1.5 is deterministic.
  Store arquivo;
  ASSERT_EQ(arquivo.ImportPkcs12(ReadFileBytes(TestPkiDir() / "company.pfx"), "1234"), 0u);
  std::string em_software;
  ASSERT_EQ(SignDigest(arquivo.Certificates()[0]->key.get(), "SHA256", digest, em_software), 0u);
  EXPECT_EQ(assinatura, em_software);

  std::string pfx;
  EXPECT_EQ(ExportPkcs12(*token, store.Chain(*token), "x", pfx), kKeyNotExportable);
  ASSERT_EQ(SetPin(*token, ""), 0u);
  EXPECT_EQ(AcquirePrivateKey(*token, key), kNotAuthenticated);
  EXPECT_EQ(SetPin(*arquivo.Certificates()[0], "1234"), kNoToken);
}

// A module file another account could replace is not loaded (it would run as this process);
// the same module, owner-only writable, is.
TEST(TokenModule, ModuleOthersCouldReplaceIsNotLoaded) {
  namespace fs = std::filesystem;
  orvo::testing::TempDir dir;
  const fs::path copia = dir / "libmodulo.so";
  fs::copy_file(TestToken().module, copia);
  fs::permissions(dir.path(), fs::perms::owner_all);
  for (const bool gravavel : {true, false}) {
    fs::permissions(copia, gravavel ? fs::perms::all : (fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read));
    Store store;
    store.Open({"", copia.string()}, "");
    bool do_token = false;
    for (const CertificatePtr& c : store.Certificates()) do_token = do_token || c->OnToken();
    EXPECT_EQ(do_token, !gravavel) << (gravavel ? "writable by others" : "owner-only");
  }
}

TEST_F(TokenStore, HttpsClientCertificateFromTheToken) {
  orvo::testing::LoopbackHttpServer server;
  server.Route("/ws", orvo::testing::CannedResponse::Text("ok"));
  http::HttpEngine engine;
  engine.options.tls.ca_file = (TestPkiDir() / "ca.pem").string();
  engine.options.timeout_ms = 20000;
  http::HttpRequest request;
  request.url = server.Url(orvo::testing::LoopbackPort::HttpsClientCert, "/ws");

  // Without the PIN the key cannot be had; without a certificate the server refuses the handshake.
  net::TlsCredential credencial;
  EXPECT_EQ(FillTlsCredential(*token, store.Chain(*token), credencial), kNotAuthenticated);
  EXPECT_FALSE(engine.Execute(request).ok());

  ASSERT_EQ(SetPin(*token, TestToken().pin), 0u);
  ASSERT_EQ(FillTlsCredential(*token, store.Chain(*token), engine.options.tls.credential), 0u);
  EXPECT_TRUE(engine.options.tls.credential.private_key.empty());
  for (net::TlsVersion versao : {net::TlsVersion::TLSv1_2, net::TlsVersion::TLSv1_3}) {
    engine.options.tls.version = versao;
    http::HttpResponse r = engine.Execute(request);
    ASSERT_TRUE(r.ok()) << static_cast<int>(versao) << " " << r.error_detail;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ok");
  }
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_NE(server.Requests()[0].client_certificate_subject.find("EMPRESA TESTE LTDA"), std::string::npos)
      << server.Requests()[0].client_certificate_subject;
}

}  // namespace
}  // namespace orvo::certstore
