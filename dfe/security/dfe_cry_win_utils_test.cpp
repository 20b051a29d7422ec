// dfe/security/dfe_cry_win_utils_test.cpp
#include "dfe/security/dfe_cry_win_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dfe/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;

// The certificate of a PEM file as the store reads it.
certstore::CertificatePtr DoArquivo(const std::filesystem::path& arquivo) {
  TempDir pasta;
  std::filesystem::copy_file(arquivo, pasta / arquivo.filename());
  certstore::Store store;
  EXPECT_EQ(store.Open({pasta.path().string(), ""}, ""), 0u);
  return store.Certificates().empty() ? nullptr : store.Certificates()[0];
}

TEST(CertificateFields, SerialKeepsItsLeadingZeroDigitsAndNoCertificateGivesEmpty) {
  TempDir dir;
  const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + (dir / "k.pem").string() + " -out " +
                          (dir / "c.pem").string() + " -subj /CN=x -set_serial 0x0A0B0C -days 1 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(GetSerialNumber(DoArquivo(dir / "c.pem").get()), "0A0B0C");
  EXPECT_EQ(GetSerialNumber(nullptr), "");
  EXPECT_EQ(GetSubjectName(nullptr), "");
  EXPECT_EQ(GetNotAfter(nullptr), 0);
}

TEST(CertificateFields, HolderDocumentFromTheIcpBrasilOtherNames) {
  struct {
    const char* arquivo;
    const char* documento;
  } casos[] = {{"company.pem", "11222333000181"}, {"person.pem", "11144477735"}, {"plain.pem", ""}};
  for (const auto& c : casos)
    EXPECT_EQ(GetCNPJFromExtensions(DoArquivo(TestPkiDir() / c.arquivo).get()), c.documento) << c.arquivo;
  certstore::CertificatePtr empresa = DoArquivo(TestPkiDir() / "company.pem");
  EXPECT_NE(GetSubjectName(empresa.get()).find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
  EXPECT_NE(GetIssuerName(empresa.get()).find("CN=Orvo Test CA"), std::string::npos);
  EXPECT_EQ(GetHashSHA1(empresa.get()).size(), 40u);
  EXPECT_LT(GetNotBefore(empresa.get()), GetNotAfter(empresa.get()));
}

TEST(CheckPINError, OnlyWrongOrBlockedPinsRaiseWithoutTheFlag) {
  const std::string errado = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
  const std::string bloqueado =
      "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido";
  struct {
    uint32_t codigo;
    bool raise;
    std::string esperado;
  } casos[] = {
      {0, true, ""},
      {1008, true, ""},
      {certstore::kWrongPin, false, errado},
      {certstore::kPinBlocked, false, bloqueado},
      {0x80100020, false, ""},
      {0x80100020, true, "Falha ao Definir PIN do Certificado. Erro: 80100020"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ExceptionMessage([&] { CheckPINError(c.codigo, c.raise); }), c.esperado) << std::hex << c.codigo;
}

TEST(GetCertProviderErrorMessage, KnownCodesAndTheRest) {
  EXPECT_EQ(GetCertProviderErrorMessage(certstore::kKeysetNotDefined),
            "Provedor de Criptografia não encontrado. Verifique a configuração do Certificado");
  EXPECT_EQ(GetCertProviderErrorMessage(certstore::kBadKeyset), "O recipiente da chave não pôde ser aberto");
  EXPECT_EQ(GetCertProviderErrorMessage(certstore::kKeysetEntryBad),
            "Estrutura de Chave obtida no Provedor de Criptografia está corrompida");
  EXPECT_EQ(GetCertProviderErrorMessage(certstore::kNoKey),
            "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B");
}

TEST(PFXDataToCertContextWinApi, RefusesBadContentAndWrongPasswordBeforeImporting) {
  std::unique_ptr<certstore::Store> store;
  certstore::CertificatePtr cert;
  const std::string pfx = ReadFileBytes(TestPkiDir() / "company.pfx");
  EXPECT_EQ(ExceptionMessage([&] { PFXDataToCertContextWinApi("lixo", "1234", store, cert); }),
            "PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
  EXPECT_EQ(ExceptionMessage([&] { PFXDataToCertContextWinApi(pfx, "9999", store, cert); }),
            "PFXDataToCertContextWinApi: Senha informada está errada");
  EXPECT_FALSE(store);
  PFXDataToCertContextWinApi(pfx, "1234", store, cert);
  ASSERT_TRUE(store && cert);
  EXPECT_FALSE(GetCertIsHardware(*cert));
  EXPECT_EQ(GetCNPJFromExtensions(cert.get()), "11222333000181");
  // The CA that came with it has no key: it is not a certificate to sign with.
  EXPECT_EQ(ExceptionMessage([&] { GetCertIsHardware(*store->Certificates()[1]); }),
            "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B");
}

TEST(ExportCertStoreToPFXData, SoftwareKeyWithChainAndNoKeyRefused) {
  std::unique_ptr<certstore::Store> store;
  certstore::CertificatePtr cert;
  PFXDataToCertContextWinApi(ReadFileBytes(TestPkiDir() / "company.pfx"), "1234", store, cert);
  const std::string pfx = ExportCertStoreToPFXData(*cert, "outra", store.get());
  std::unique_ptr<certstore::Store> de_novo;
  certstore::CertificatePtr reimportado;
  PFXDataToCertContextWinApi(pfx, "outra", de_novo, reimportado);
  EXPECT_EQ(reimportado->Der(), cert->Der());
  EXPECT_EQ(de_novo->Certificates().size(), 2u);
  try {
    ExportCertStoreToPFXData(*store->Certificates()[1], "x", store.get());
    ADD_FAILURE() << "a certificate without key was exported";
  } catch (const EOrvoDFeExceptionNoPrivateKey& e) {
    EXPECT_STREQ(e.what(), "Certificado não permite Exportar Chave Privada.");
  }
}

}  // namespace
}  // namespace orvo::dfe
