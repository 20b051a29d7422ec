// dfe/security/dfe_ssl_base_test.cpp
#include "dfe/security/dfe_ssl_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

TEST(TDadosCertificado, SubjectGivesHolderAndDocument) {
  struct {
    const char* subject;
    const char* razao;
    const char* cnpj;
  } casos[] = {
      {"C=BR, O=ICP-Brasil, CN=EMPRESA TESTE LTDA:11222333000181, OU=A1", "EMPRESA TESTE LTDA", "11222333000181"},
      {"C=BR, CN=FULANO DE TAL:11144477735", "FULANO DE TAL", "11144477735"},
      {"C=BR, CN=Cliente sem ICP, O=Orvo", "Cliente sem ICP", ""},
      {"C=BR, CN=EMPRESA:11222333000199", "EMPRESA", ""},  // wrong check digits
      {"C=BR, CN=EMPRESA:ABCDEFGHIJKLMN", "EMPRESA", ""},
      {"C=BR, O=Sem nome comum", "", ""},
      {"CN=Ultimo", "Ultimo", ""},
  };
  for (const auto& c : casos) {
    TDadosCertificado d;
    d.SetSubjectName(c.subject);
    EXPECT_EQ(d.RazaoSocial, c.razao) << c.subject;
    EXPECT_EQ(d.CNPJ, c.cnpj) << c.subject;
  }
}

TEST(TDadosCertificado, IssuerGivesAuthority) {
  struct {
    const char* issuer;
    const char* certificadora;
  } casos[] = {
      {"C=BR, O=ICP-Brasil, CN=AC SOLUTI Multipla RFB v5, OU=x", "AC SOLUTI Multipla"},
      {"C=BR, O=Orvo Test, CN=Orvo Test CA, OU=y", "Orvo Test CA"},
      {"C=BR, CN= AC Fim ", "AC Fim"},
      {"C=BR, O=Sem CN", ""},
  };
  for (const auto& c : casos) {
    TDadosCertificado d;
    d.SetIssuerName(c.issuer);
    EXPECT_EQ(d.Certificadora, c.certificadora) << c.issuer;
  }
}

TEST(TDadosCertificado, ClearEmptiesEveryField) {
  TDadosCertificado d;
  d.SetSubjectName("CN=EMPRESA TESTE LTDA:11222333000181");
  d.SetIssuerName("CN=AC RFB");
  d.ThumbPrint = "AB";
  d.NumeroSerie = "01";
  d.DataVenc = 45000;
  d.DataInicioValidade = 44000;
  d.Tipo = tpcA1;
  d.DERBase64 = "MII=";
  d.Clear();
  EXPECT_EQ(d.SubjectName(), "");
  EXPECT_EQ(d.IssuerName(), "");
  EXPECT_EQ(d.RazaoSocial + d.CNPJ + d.Certificadora + d.ThumbPrint + d.NumeroSerie + d.DERBase64, "");
  EXPECT_EQ(d.DataVenc, 0);
  EXPECT_EQ(d.DataInicioValidade, 0);
  EXPECT_EQ(d.Tipo, tpcDesconhecido);
  // The same subject written again after clearing derives the fields again.
  d.SetSubjectName("CN=EMPRESA TESTE LTDA:11222333000181");
  EXPECT_EQ(d.CNPJ, "11222333000181");
}

TEST(TListaCertificados, OwnsItemsAndChecksIndexes) {
  TListaCertificados lista;
  lista.New()->NumeroSerie = "A";
  auto item = std::make_unique<TDadosCertificado>();
  item->NumeroSerie = "B";
  EXPECT_EQ(lista.Add(std::move(item)), 1);
  EXPECT_EQ(lista[1]->NumeroSerie, "B");
  EXPECT_THROW(lista.GetObject(2), rtl::EListError);
  EXPECT_THROW(lista.GetObject(-1), rtl::EListError);
}

TEST(TDFeSSLBases, NoneBackEndsNameTheOperationAndClass) {
  TDFeSSL ssl;
  std::istringstream fluxo("abc");
  std::string msg;
  struct {
    std::string obtido;
    std::string esperado;
  } casos[] = {
      {ExceptionMessage([&] { ssl.SSLCryptClass().CalcHash(fluxo, dgstSHA1, false); }),
       "\"CalcHash\" não suportado em: TDFeSSLCryptClass"},
      {ExceptionMessage([&] { ssl.SSLCryptClass().ValidarHash(fluxo, dgstSHA1, "x", false); }),
       "\"ValidarHash\" não suportado em: TDFeSSLCryptClass"},
      {ExceptionMessage([&] { ssl.SelecionarCertificado(); }), "\"SelecionarCertificado\" não suportado em: TDFeSSLCryptClass"},
      {ExceptionMessage([&] { ssl.LerCertificadosStore(); }), "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass"},
      {ExceptionMessage([&] { ssl.CarregarCertificadoPublico("TUlJ"); }),
       "\"CarregarCertificadoPublico\" não suportado em: TDFeSSLCryptClass"},
      {ExceptionMessage([&] { ssl.Assinar("<a/>", "a", "a"); }), "TDFeSSLXmlSignClass.Assinar, não implementado"},
      {ExceptionMessage([&] { ssl.SSLXmlSignClass().Validar("<a/>", "x.xsd", msg); }),
       "\"Validar\" não suportado em: TDFeSSLXmlSignClass"},
      {ExceptionMessage([&] { ssl.VerificarAssinatura("<a/>", msg); }),
       "\"ValidarAssinatura\" não suportado em: TDFeSSLXmlSignClass"},
      {ExceptionMessage([&] { ssl.CarregarCertificado(); }),
       "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);

  ssl.SetDadosPFX("bytes");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeDadosPFX\" não implementado em: TDFeSSLCryptClass");
  ssl.SetNumeroSerie("01");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }),
            "\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeSSLCryptClass");
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(TDFeSSLBases, DigestOfSignedXml) {
  TDFeSSLXmlSignClass base(nullptr);
  auto xml = [](const std::string& alg) { return "<SignatureMethod Algorithm=\"" + alg + "\" />"; };
  EXPECT_EQ(base.DigestDoXml(xml("http://www.w3.org/2000/09/xmldsig#rsa-sha1")), dgstSHA1);
  EXPECT_EQ(base.DigestDoXml(xml("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")), dgstSHA256);
  EXPECT_EQ(base.DigestDoXml(xml("http://www.w3.org/2001/04/xmldsig-more#RSA-SHA512")), dgstSHA512);
  EXPECT_EQ(ExceptionMessage([&] { base.DigestDoXml(xml("http://www.w3.org/2001/04/xmldsig-more#rsa-sha384")); }),
            "Digest Algorithm, \"rsa-sha384\" não suportado");
  EXPECT_EQ(ExceptionMessage([&] { base.DigestDoXml("<Signature/>"); }),
            "Não foi possivel recuperar o \"Digest Algorithm\" do XML");
}

TEST(TDFeSSLHttpClass, FailedExchangeGivesTheCompositeMessage) {
  TDFeSSL ssl;
  TDFeSSLHttpClass& http = ssl.SSLHttpClass();
  http.HeaderReq().Add("X-Antigo: 1");
  // The none transport exchanges nothing: status 0 fails the validation.
  EXPECT_EQ(ExceptionMessage([&] { http.Enviar("<a/>", "https://x.test/ws", "acao", "text/xml", "Bearer t", true); }),
            "Erro Interno: 0\r\nErro HTTP: 0\r\nURL: https://x.test/ws\r\n\r\n");
  EXPECT_EQ(http.Method, "POST");
  EXPECT_EQ(http.DataReq(), "<a/>");
  ASSERT_EQ(http.HeaderReq().Count(), 1);
  EXPECT_EQ(http.HeaderReq()[0], "Authorization: Bearer t");
  EXPECT_EQ(http.Enviar("", "https://x.test/ws", "", "", "", false), "");
  EXPECT_EQ(http.Method, "GET");
  EXPECT_EQ(http.HeaderReq().Count(), 0);
}

class CertificadoDeArquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSenha("1234");
  }
  TDFeSSL ssl;
  TempDir dir;
};

TEST_F(CertificadoDeArquivo, FileBecomesTheFacadesBytes) {
  const auto pfx = TestPkiDir() / "company.pfx";
  ssl.SetArquivoPFX(pfx.string());
  ssl.CarregarCertificado();
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.ArquivoPFX(), "");
  EXPECT_EQ(ssl.DadosPFX(), ReadFileBytes(pfx));

  ssl.SetArquivoPFX((dir / "nao-existe.pfx").string());
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }),
            "Arquivo: " + (dir / "nao-existe.pfx").string() + " não encontrado");
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST_F(CertificadoDeArquivo, UrlWithAFreshCacheMakesNoRequest) {
  // The cache holds a certificate valid for about two more years: no download happens (the
  // none transport would fail any request).
  const auto cache = dir / "cache" / "empresa.pfx";
  std::filesystem::create_directories(cache.parent_path());
  WriteFileBytes(cache, ReadFileBytes(TestPkiDir() / "company.pfx"));
  ssl.SetURLPFX("https://certificados.test/empresa.pfx");
  ssl.SetArquivoPFX(cache.string());
  EXPECT_EQ(ssl.URLPFX(), "https://certificados.test/empresa.pfx");
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_TRUE(ssl.CertificadoLido());
}

TEST_F(CertificadoDeArquivo, UrlWithAStaleCacheDownloadsAndKeepsTheHttpSetting) {
  // An expired certificate in a cache file written long ago must be fetched again.
  const auto cache = dir / "empresa.pfx";
  WriteFileBytes(cache, ReadFileBytes(TestPkiDir() / "expired.pfx"));
  std::filesystem::last_write_time(cache, std::filesystem::last_write_time(cache) - std::chrono::hours(48));
  ssl.SetURLPFX("https://certificados.test/empresa.pfx");
  ssl.SetArquivoPFX(cache.string());
  ssl.UseCertificateHTTP = true;
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }),
            "Http erro 0, baixando Certificado de https://certificados.test/empresa.pfx");
  EXPECT_TRUE(ssl.UseCertificateHTTP);
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(Base64, RoundTripsAndRefusesNonBase64) {
  struct {
    std::string bytes;
    const char* texto;
  } casos[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xff", 2), "AP8="}};
  for (const auto& c : casos) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.texto);
    EXPECT_EQ(DecodeBase64(c.texto), c.bytes) << c.texto;
  }
  EXPECT_EQ(DecodeBase64("Zm9v\r\nZg=="), "foof");
  EXPECT_EQ(DecodeBase64("Zm9"), "");
}

}  // namespace
}  // namespace orvo::dfe
