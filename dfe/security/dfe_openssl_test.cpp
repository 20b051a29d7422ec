// dfe/security/dfe_openssl_test.cpp
#include "dfe/security/dfe_openssl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::CommandOutput;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TestPkiDir;


// The value after "=" of an `openssl x509` print, without colons.
std::string CampoOpenSsl(const std::string& opcao, const std::string& pem) {
  std::string v = CommandOutput("openssl x509 -noout " + opcao + " -in " + pem);
  v = v.substr(v.find('=') + 1);
  std::string r;
  for (char c : v)
    if (c != ':') r += c;
  return r;
}

class OpenSSL : public ::testing::Test {
 protected:
  void Carregar(const std::string& arquivo, const std::string& senha = "1234") {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha(senha);
    ssl.SetDadosPFX(ReadFileBytes(TestPkiDir() / arquivo));
  }
  TDFeSSL ssl;
};

TEST_F(OpenSSL, CompanyCertificateData) {
  Carregar("company.pfx");
  const std::string pem = (TestPkiDir() / "company.pem").string();
  EXPECT_EQ(ssl.CertNumeroSerie(), CampoOpenSsl("-serial", pem));
  EXPECT_TRUE(ssl.CertificadoLido());
  const TDadosCertificado& d = ssl.DadosCertificado();
  EXPECT_EQ(d.ThumbPrint, CampoOpenSsl("-fingerprint -sha1", pem));
  EXPECT_NE(d.SubjectName().find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << d.SubjectName();
  EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA TESTE LTDA");
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(ssl.CertCertificadora(), "Orvo Test CA");
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
  const rtl::TDateTime agora = rtl::Now();
  EXPECT_LT(d.DataInicioValidade, agora);
  EXPECT_GT(ssl.CertDataVenc(), agora + 700);  // issued for 730 days
  EXPECT_LT(ssl.CertDataVenc(), agora + 731);
  // The DER in Base64 is the certificate's own.
  std::string der = CommandOutput("openssl x509 -in " + pem + " -outform DER | base64 -w0");
  EXPECT_EQ(d.DERBase64, der);
}

TEST_F(OpenSSL, DocumentFromOtherNamesAndLegacyFiles) {
  Carregar("legacy.pfx");
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  Carregar("person.pfx");
  EXPECT_EQ(ssl.CertCNPJ(), "11144477735");
  EXPECT_EQ(ssl.CertRazaoSocial(), "FULANO DE TAL");
}

TEST_F(OpenSSL, WrongPasswordAndWrongContent) {
  Carregar("company.pfx", "errada");
  std::string msg = ExceptionMessage([&] { ssl.CarregarCertificado(); });
  const std::string inicio = "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\n";
  EXPECT_EQ(msg.substr(0, inicio.size()), inicio);
  EXPECT_GT(msg.size(), inicio.size()) << "the library's error text follows";
  EXPECT_FALSE(ssl.CertificadoLido());

  ssl.SetDadosPFX("isto não é PKCS#12");
  msg = ExceptionMessage([&] { ssl.CarregarCertificado(); });
  EXPECT_EQ(msg.substr(0, inicio.size()), inicio);
}

TEST_F(OpenSSL, PasswordChangeUnloadsSamePasswordKeeps) {
  Carregar("company.pfx");
  ssl.CarregarCertificado();
  ssl.SetSenha("1234");
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "1234");
  ssl.SetSenha("4321");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "4321");
}

TEST_F(OpenSSL, SignatureOfADigestVerifiesWithTheKeyPair) {
  Carregar("company.pfx");
  const std::string dados = "conteúdo a assinar";
  for (TSSLDgst d : {dgstSHA1, dgstSHA256, dgstSHA512, dgstMD5}) {
    std::string assinatura = ssl.CalcHash(dados, d, outBinary, true);
    EXPECT_EQ(assinatura.size(), 256u);
    EXPECT_TRUE(ssl.ValidarHash(dados, d, assinatura, true)) << d;
    EXPECT_FALSE(ssl.ValidarHash(dados + ".", d, assinatura, true)) << d;
  }
  // The same signature as the openssl command makes with the company key.
  const std::string key = (TestPkiDir() / "company.key").string();
  EXPECT_EQ(ssl.CalcHash(dados, dgstSHA256, outBase64, true),
            CommandOutput("printf '%s' 'conteúdo a assinar' | openssl dgst -sha256 -sign " + key + " | base64 -w0"));
}

// The signing set-up is kept between signatures: a certificate loaded afterwards signs with its
// own key, never with the one before.
TEST_F(OpenSSL, SignaturesFollowTheCertificateLoaded) {
  const std::string dados = "conteúdo a assinar";
  auto pelo_openssl = [&](const std::string& chave) {
    return CommandOutput("printf '%s' 'conteúdo a assinar' | openssl dgst -sha1 -sign " +
                         (TestPkiDir() / chave).string() + " | base64 -w0");
  };
  Carregar("company.pfx");
  EXPECT_EQ(ssl.CalcHash(dados, dgstSHA1, outBase64, true), pelo_openssl("company.key"));
  Carregar("person.pfx");
  EXPECT_EQ(ssl.CalcHash(dados, dgstSHA1, outBase64, true), pelo_openssl("person.key"));
  Carregar("company.pfx");
  EXPECT_EQ(ssl.CalcHash(dados, dgstSHA1, outBase64, true), pelo_openssl("company.key"));
}

TEST_F(OpenSSL, DigestsOfStreams) {
  ssl.SetSSLCryptLib(cryOpenSSL);
  struct {
    TSSLDgst dgst;
    const char* hexa;
  } casos[] = {
      {dgstMD5, "900150983CD24FB0D6963F7D28E17F72"},
      {dgstSHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {dgstSHA256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {dgstMD4, "A448017AAF21D8525FC10AE87AA6729D"},
      {dgstRMD160, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
  };
  for (const auto& c : casos) EXPECT_EQ(ssl.CalcHash("abc", c.dgst, outHexa), c.hexa) << c.dgst;
  EXPECT_EQ(ssl.CalcHash("abc", dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");

  // A stream that is not at its start is digested whole.
  std::istringstream fluxo("abc");
  fluxo.get();
  EXPECT_EQ(ssl.CalcHash(&fluxo, dgstMD5, outHexa), "900150983CD24FB0D6963F7D28E17F72");
  // Larger than one read block.
  std::string grande(100000, 'x');
  EXPECT_EQ(ssl.CalcHash(grande, dgstSHA1, outHexa),
            CommandOutput("head -c 100000 /dev/zero | tr '\\0' x | openssl dgst -sha1 -r | cut -c1-40 | tr a-f A-F"));

  // Without signing, a hash that holds the digest followed by other bytes is accepted.
  std::string digest = ssl.CalcHash("abc", dgstSHA1, outBinary);
  EXPECT_TRUE(ssl.ValidarHash("abc", dgstSHA1, digest + "resto"));
  EXPECT_FALSE(ssl.ValidarHash("abd", dgstSHA1, digest));
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHash("abc", dgstSHA, outHexa); }).substr(0, 29), "Erro ao carregar Digest: sha\r");
}

TEST_F(OpenSSL, SigningWithoutACertificateAsksForTheSource) {
  ssl.SetSSLCryptLib(cryOpenSSL);
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHash("abc", dgstSHA1, outHexa, true); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

TEST_F(OpenSSL, PublicCertificate) {
  Carregar("company.pfx");
  ssl.CarregarCertificado();
  const std::string der = ssl.DadosCertificado().DERBase64;
  EXPECT_TRUE(ssl.CarregarCertificadoPublico(der));
  EXPECT_FALSE(ssl.CertificadoLido());
  // The data hold a serial number, so reading them does not load the configured certificate.
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_FALSE(ssl.CarregarCertificadoPublico("bm/pbyDDqSB1bSBjZXJ0aWZpY2Fkbw=="));
  EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, "");
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
}

TEST_F(OpenSSL, VersionAndStoreRefusals) {
  ssl.SetSSLCryptLib(cryOpenSSL);
  auto& back_end = static_cast<TDFeOpenSSL&>(ssl.SSLCryptClass());
  EXPECT_EQ(back_end.Versao().substr(0, 8), "OpenSSL ");
  EXPECT_FALSE(back_end.OpenSSLOldVersion());
  EXPECT_EQ(ExceptionMessage([&] { ssl.LerCertificadosStore(); }), "\"LerCertificadosStore\" não suportado em: TDFeOpenSSL");
  ssl.SetNumeroSerie("0a 1b");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL");
}

}  // namespace
}  // namespace orvo::dfe
