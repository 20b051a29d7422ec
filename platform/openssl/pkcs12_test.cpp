// platform/openssl/pkcs12_test.cpp
#include "platform/openssl/pkcs12.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/pkcs12err.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/openssl/legacy_provider.h"
#include "tests/support/test_support.h"

namespace orvo::openssl {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::TestPkiDir;

std::string Pki(const char* name) { return ReadFileBytes(TestPkiDir() / name); }

// The company certificate exported again by the openssl command with the given options.
std::string Exported(const orvo::testing::TempDir& dir, const std::string& name, const std::string& options) {
  const std::string out = (dir / name).string();
  const std::string command = "OPENSSL_CONF=/dev/null openssl pkcs12 -export -inkey " +
                              (TestPkiDir() / "company.key").string() + " -in " +
                              (TestPkiDir() / "company.pem").string() + " " + options + " -out " + out;
  orvo::testing::CommandResult r = orvo::testing::RunCommand(command, true);
  EXPECT_EQ(r.status, 0) << command << "\n" << r.output;
  return ReadFileBytes(out);
}

TEST(OpenPkcs12, TellsEachOutcomeApart) {
  orvo::testing::TempDir dir;
  const std::string empty_password = Exported(dir, "vazia.pfx", "-passout pass:");
  const std::string empty_password_legacy = Exported(dir, "vazia-legado.pfx", "-legacy -passout pass:");
  const std::string without_mac = Exported(dir, "sem-mac.pfx", "-nomac -passout pass:1234");
  struct Case {
    const char* name;
    std::string der;
    const char* password;
    Pkcs12Result result;
    int chain;  // further certificates when opened
  } cases[] = {
      {"current algorithms", Pki("company.pfx"), "1234", Pkcs12Result::Opened, 1},
      {"RC2/3DES", Pki("legacy.pfx"), "1234", Pkcs12Result::Opened, 1},
      {"empty password", empty_password, "", Pkcs12Result::Opened, 0},
      {"empty password, RC2/3DES", empty_password_legacy, "", Pkcs12Result::Opened, 0},
      {"wrong password", Pki("company.pfx"), "errada", Pkcs12Result::WrongPassword, 0},
      {"wrong password, RC2/3DES", Pki("legacy.pfx"), "errada", Pkcs12Result::WrongPassword, 0},
      {"password where there is none", empty_password, "1234", Pkcs12Result::WrongPassword, 0},
      {"no password where there is one", Pki("company.pfx"), "", Pkcs12Result::WrongPassword, 0},
      {"wrong password, no MAC to check", without_mac, "errada", Pkcs12Result::Failed, 0},
      {"not PKCS#12", "isto não é PKCS#12", "1234", Pkcs12Result::NotPkcs12, 0},
      {"no bytes", "", "", Pkcs12Result::NotPkcs12, 0},
      {"a certificate", Pki("company.pem"), "1234", Pkcs12Result::NotPkcs12, 0},
  };
  for (const Case& c : cases) {
    ERR_clear_error();
    Pkcs12Contents contents;
    contents.key.reset(EVP_PKEY_new());  // what the contents held before is let go
    EXPECT_EQ(OpenPkcs12(c.der, c.password, contents), c.result) << c.name;
    const bool opened = c.result == Pkcs12Result::Opened;
    EXPECT_EQ(contents.certificate != nullptr, opened) << c.name;
    EXPECT_EQ(contents.key != nullptr, opened) << c.name;
    EXPECT_EQ(contents.chain ? sk_X509_num(contents.chain.get()) : 0, c.chain) << c.name;
    if (opened) {
      EXPECT_EQ(X509_check_private_key(contents.certificate.get(), contents.key.get()), 1) << c.name;
    } else {
      EXPECT_NE(ERR_peek_error(), 0u) << c.name << ": the reason is queued";
    }
    // A wrong password is the library's own "mac verify failure".
    if (c.result == Pkcs12Result::WrongPassword) {
      EXPECT_EQ(ERR_GET_REASON(ERR_peek_error()), PKCS12_R_MAC_VERIFY_FAILURE) << c.name;
    }
  }
  ERR_clear_error();
}

// Which provider a sequence of openings leaves loaded, in a fresh process: a wrong password to an
// older file is refused by its MAC and does not bring the legacy provider in; a file of current
// algorithms does not need it; only the right password to an older file loads it.
int LegacyProviderAfterOpenings(const std::filesystem::path& vectors) {
  const std::string older = ReadFileBytes(vectors / "test_certificate.pfx");
  const std::string current = ReadFileBytes(vectors / "novo_test_certificate.pfx");
  Pkcs12Contents contents;
  if (OpenPkcs12(older, "errada", contents) != Pkcs12Result::WrongPassword) return 1;
  if (LegacyProviderLoaded()) return 2;
  if (OpenPkcs12(current, "nfephp", contents) != Pkcs12Result::Opened) return 3;
  if (LegacyProviderLoaded()) return 4;
  if (OpenPkcs12(older, "nfephp", contents) != Pkcs12Result::Opened) return 5;
  if (!LegacyProviderLoaded()) return 6;
  return 0;
}

TEST(OpenPkcs12, LoadsTheLegacyProviderOnlyForTheRightPasswordToAnOlderFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path vectors = orvo::testing::SharedDataDir() / "signing-vectors/nfephp-testcert";
  EXPECT_EXIT(std::exit(LegacyProviderAfterOpenings(vectors)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvo::openssl
