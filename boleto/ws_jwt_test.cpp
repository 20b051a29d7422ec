// boleto/ws_jwt_test.cpp — RS256 tokens checked with OpenSSL against a key made for the run.
#include "boleto/ws_jwt.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/util_bytes.h"

namespace orvo::boleto {
namespace {

struct ChaveRSA {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave{EVP_RSA_gen(2048), EVP_PKEY_free};
  std::string Pem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* dados = nullptr;
    long n = BIO_get_mem_data(bio.get(), &dados);
    return std::string(dados, static_cast<size_t>(n));
  }
};

const ChaveRSA& Chave() {
  static ChaveRSA chave;
  return chave;
}

std::vector<std::string> Segmentos(const std::string& token) {
  std::vector<std::string> partes;
  size_t inicio = 0;
  for (;;) {
    size_t ponto = token.find('.', inicio);
    partes.push_back(token.substr(inicio, ponto == std::string::npos ? std::string::npos : ponto - inicio));
    if (ponto == std::string::npos) return partes;
    inicio = ponto + 1;
  }
}

std::string DeBase64Url(std::string texto) {
  for (char& c : texto) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (texto.size() % 4 != 0) texto.push_back('=');
  return foundation::DecodeBase64(texto);
}

bool AssinaturaConfere(const std::string& entrada, const std::string& assinatura) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, Chave().chave.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                          reinterpret_cast<const unsigned char*>(entrada.data()), entrada.size()) == 1;
}

TEST(TOrvoJWTAuth, TokenCarriesTheFixedHeaderTheClaimsAndAVerifiableSignature) {
  TOrvoJWTAuth jwt(Chave().Pem());
  // Claim sets whose Base64 needs one fill, two fills, none, and one that yields "+" and "/".
  for (std::string claims : {std::string(R"({"iss":"cliente","aud":"https://banco/token","exp":1735689600})"),
                             std::string(R"({"a":1})"), std::string(R"({"ab":12})"), std::string("\xfb\xff\xfe?>"),
                             std::string()}) {
    SCOPED_TRACE(claims);
    std::string token = jwt.GenerateJWT(claims);
    std::vector<std::string> partes = Segmentos(token);
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(DeBase64Url(partes[0]), R"({"alg": "RS256","typ": "JWT"})");
    EXPECT_EQ(partes[0].size(), 39u);
    EXPECT_EQ(DeBase64Url(partes[1]), claims);
    for (const std::string& parte : partes)
      EXPECT_EQ(parte.find_first_of("+/= \r\n"), std::string::npos) << parte;
    EXPECT_TRUE(AssinaturaConfere(partes[0] + "." + partes[1], DeBase64Url(partes[2])));
    EXPECT_TRUE(jwt.ValidateJWT(token));
  }
}

TEST(TOrvoJWTAuth, Base64UrlEncodeMapsAndStrips) {
  EXPECT_EQ(TOrvoJWTAuth::Base64UrlEncode("\xfb\xff", true), "-_8");
  EXPECT_EQ(TOrvoJWTAuth::Base64UrlEncode("ab+/cd==\r\n e", false), "ab-_cde");
}

// The check is a real RS256 verification: a changed claim set, a foreign signature, or a
// token without segments never pass.
TEST(TOrvoJWTAuth, ValidateJWTRefusesWhatThisKeyDidNotSign) {
  TOrvoJWTAuth jwt(Chave().Pem());
  std::string token = jwt.GenerateJWT(R"({"sub":"1"})");
  std::vector<std::string> partes = Segmentos(token);
  std::string outroCorpo = TOrvoJWTAuth::Base64UrlEncode(R"({"sub":"2"})", true);
  EXPECT_FALSE(jwt.ValidateJWT(partes[0] + "." + outroCorpo + "." + partes[2]));
  EXPECT_FALSE(jwt.ValidateJWT(partes[0] + "." + partes[1] + "." + "AAAA"));
  EXPECT_FALSE(jwt.ValidateJWT("semponto"));
  EXPECT_FALSE(jwt.ValidateJWT(partes[0] + "." + partes[1] + "."));
  TOrvoJWTAuth outro(ChaveRSA().Pem());
  EXPECT_FALSE(outro.ValidateJWT(token));
}

TEST(TOrvoJWTAuth, AKeyThatDoesNotLoadRaises) {
  TOrvoJWTAuth jwt("nao e uma chave");
  EXPECT_ANY_THROW(jwt.GenerateJWT("{}"));
}

}  // namespace
}  // namespace orvo::boleto
