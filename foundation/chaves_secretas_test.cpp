// The secret keys of INI text and the masking of secret values in saved and logged text.
#include "foundation/chaves_secretas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util_bytes.h"

namespace orvo::foundation {
namespace {

TEST(ChaveSecreta, EveryFamilysSecretKeysAlsoUnderAComponentsPrefix) {
  struct {
    const char* chave;
    bool secreta;
  } const casos[] = {
      {"Senha", true},          {"SenhaWeb", true},           {"SmtpPass", true},
      {"ClientSecret", true},   {"ClientID", true},           {"CedenteWS.ClientID", true},
      {" keyuser ", true},      {"CedenteWS.KeyUser", true},  {"KeySoftwareHouse", true},
      {"Emitente.WSChaveAcesso", true}, {"Token", true},      {"Config.CSC", true},
      {"CodAtivacao", true},    {"ChavePrivada", true},       {"Emitente.ChavePrivada", true},
      // Ids and names that merely end like a secret key.
      {"IdToken", false},       {"idCSRT", false},            {"Scope", false},
      {"ClientIDs", false},     {"KeyUserNome", false},       {"CedenteWS.Scope", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ChaveSecreta(c.chave), c.secreta) << c.chave;
}

TEST(MascararValoresSecretos, EachValueInEveryFormAsAWholeWord) {
  const std::vector<std::string> segredos = {"s3gr&do\"x", "IM-77", "123456", "abc", "  chave-longa  "};
  const std::vector<std::string> publicos = {"IM-77"};
  struct {
    std::string texto, esperado;
  } const casos[] = {
      {"<a>s3gr&amp;do\"x</a>", "<a>********</a>"},
      {"<a b=\"s3gr&amp;do&quot;x\"/>", "<a b=\"********\"/>"},
      {R"({"v":"s3gr&do\"x"})", R"({"v":"********"})"},
      {"v=s3gr%26do%22x&w=1", "v=********&w=1"},
      {"Authorization: Basic " + EncodeBase64("joao:s3gr&do\"x"), "Authorization: Basic ********"},
      {"AUTH PLAIN " + EncodeBase64(std::string("\0joao\0chave-longa", 17)), "AUTH PLAIN ********"},
      {"334 " + EncodeBase64("chave-longa"), "334 ********"},
      {"0001chave-longa 0002 chave-longa|", "0001chave-longa 0002 ********|"},
      // Public, numeric or short values stay: only the fields that name them tell them from data.
      {"<IM>IM-77</IM><n>123456</n><c>abc</c>", "<IM>IM-77</IM><n>123456</n><c>abc</c>"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascararValoresSecretos(c.texto, segredos, publicos, "joao"), c.esperado) << c.texto;
  EXPECT_EQ(MascararValoresSecretos("nada chave-longa", {}), "nada chave-longa");
}

}  // namespace
}  // namespace orvo::foundation
