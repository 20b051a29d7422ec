// dfe/security/dfe_win_crypt_test.cpp — the store-based back ends over a folder of PKCS#12 files
// and a real PKCS#11 token (SoftHSM2) holding the company certificate and its key.
#include "dfe/security/dfe_win_crypt.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/security/dfe_win_sec_cng.h"
#include "foundation/crypto/openssl_utils.h"
#include "platform/net/tls_context.h"
#include "platform/openssl/handles.h"
#include "tests/support/softhsm_token.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::TestToken;
using orvo::testing::WriteFileBytes;

constexpr const char* kPinErrado = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";

// The exit status of a test tool; its output joins the failure when it fails.
int Executar(const std::string& comando) {
  orvo::testing::CommandResult r = orvo::testing::RunCommand(comando, true);
  if (r.status != 0) ADD_FAILURE() << comando << "\n" << r.output;
  return r.status;
}

// The serial number of a certificate of the test PKI, as the store writes it.
std::string SerieDe(const char* arquivo) {
  const std::string pem = ReadFileBytes(TestPkiDir() / arquivo);
  openssl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  openssl::X509Ptr x(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  return x ? foundation::NumeroDeSerieDoCertificado(x.get()) : "";
}

const std::string kNFCe =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
    "Id=\"NFe35240611222333000181650010000000011000000019\"><ide><cUF>35</cUF><mod>65</mod></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit></infNFe></NFe>";

// A folder holding the person's PKCS#12 and the CA, and the token holding the company's
// certificate; one facade per test, or more where the test needs them.
class StoreBackEnd : public ::testing::TestWithParam<TSSLCryptLib> {
 protected:
  void SetUp() override {
    TestToken();
    std::filesystem::copy_file(TestPkiDir() / "person.pfx", pasta / "person.pfx");
    std::filesystem::copy_file(TestPkiDir() / "ca.pem", pasta / "ca.pem");
    Configurar(ssl, TestToken().pin);
  }
  void Configurar(TDFeSSL& s, const std::string& senha) {
    s.SetSSLCryptLib(GetParam());
    s.SetSSLXmlSignLib(xsLibXml2);
    s.PastaCertificados = pasta.path().string();
    s.ModuloPKCS11 = TestToken().module;
    s.SetSenha(senha);
    s.SetNumeroSerie(SerieDe("company.pem"));
  }
  std::string NomeDaClasse() const { return GetParam() == cryWinCrypt ? "TDFeWinCrypt" : "TDFeWinSecCNGCrypt"; }

  TempDir pasta;
  TDFeSSL ssl;
};

TEST_P(StoreBackEnd, TokenCertificateLoadsBySerialAsA3) {
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertTipo(), tpcA3);
  EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
  EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA TESTE LTDA");
  EXPECT_EQ(ssl.CertNumeroSerie(), SerieDe("company.pem"));
  EXPECT_NE(ssl.CertContextWinApi(), nullptr);

  ssl.SetNumeroSerie("0A1B");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }), "Certificado Série: \"0A1B\", não encontrado!");

  // The person's certificate of the folder is an A1.
  ssl.SetSenha("1234");
  ssl.SetNumeroSerie(SerieDe("person.pem"));
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
  EXPECT_EQ(ssl.CertCNPJ(), "11144477735");
}

TEST_P(StoreBackEnd, SignatureMadeByTheTokenVerifiesWithXmlsec) {
  for (TSSLDgst dgst : {dgstSHA1, dgstSHA256}) {
    ssl.SSLDgst = dgst;
    const std::string assinado = ssl.Assinar(kNFCe, "NFe", "infNFe");
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
    WriteFileBytes(pasta / "assinado.xml", assinado);
    EXPECT_EQ(Executar("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + (TestPkiDir() / "ca.pem").string() +
                       " " + (pasta / "assinado.xml").string()),
              0)
        << dgst;
  }
  // A raw signature: the key's length, most significant byte first, checked by the same back end.
  const std::string assinatura = ssl.CalcHash("documento", dgstSHA256, outBinary, true);
  EXPECT_EQ(assinatura.size(), 256u);
  EXPECT_TRUE(ssl.ValidarHash("documento", dgstSHA256, assinatura, true));
  EXPECT_FALSE(ssl.ValidarHash("documento!", dgstSHA256, assinatura, true));
  EXPECT_EQ(ssl.CalcHash("abc", dgstMD5), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_TRUE(ssl.ValidarHash("abc", dgstMD5, ssl.CalcHash("abc", dgstMD5, outBinary)));
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHash("abc", dgstRMD160); }), "Digest dgstRMD160 não suportado em " + NomeDaClasse());
}

TEST_P(StoreBackEnd, WrongPinClearsThePasswordAndLeavesNothingLoaded) {
  ssl.SetSenha("0000");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }), kPinErrado);
  EXPECT_EQ(ssl.Senha(), "");
  EXPECT_FALSE(ssl.CertificadoLido());
  // Without a password the certificate loads, but its key cannot sign.
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertTipo(), tpcA3);
  EXPECT_NE(ExceptionMessage([&] { ssl.CalcHash("x", dgstSHA256, outBinary, true); }), "");
}

TEST_P(StoreBackEnd, PinIsHandedOncePerRunUntilUnloaded) {
  ssl.CarregarCertificado();
  // A second component on the same token: its (wrong) password is never handed to the token,
  // and it signs with the session the first one opened.
  TDFeSSL outro;
  Configurar(outro, "0000");
  outro.CarregarCertificado();
  EXPECT_EQ(outro.Senha(), "0000");
  EXPECT_EQ(outro.CalcHash("x", dgstSHA256, outBinary, true).size(), 256u);
  // Unloading takes the PIN back from the token; the next load hands it again.
  ssl.DescarregarCertificado();
  EXPECT_EQ(ExceptionMessage([&] { outro.CarregarCertificado(); }), kPinErrado);
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CalcHash("x", dgstSHA256, outBinary, true).size(), 256u);
}

TEST_P(StoreBackEnd, TokenKeyIsNeverExported) {
  ssl.CarregarCertificado();
  try {
    ssl.SSLCryptClass().CertPFXData();
    ADD_FAILURE() << "the token's key was exported";
  } catch (const EOrvoDFeExceptionNoPrivateKey& e) {
    EXPECT_STREQ(e.what(), "Certificado não permite Exportar Chave Privada.");
  }
  // The TLS credential keeps the key on the token.
  net::TlsCredential credencial;
  ssl.SSLCryptClass().CredencialTLS(credencial);
  EXPECT_TRUE(credencial.key_handle);
  EXPECT_TRUE(credencial.pkcs12.empty());
  EXPECT_TRUE(credencial.private_key.empty());
  EXPECT_NE(credencial.certificate.find("BEGIN CERTIFICATE"), std::string::npos);
}

TEST_P(StoreBackEnd, SoftwareCertificateExportsWithItsChain) {
  ssl.SetSenha("1234");
  ssl.SetNumeroSerie(SerieDe("person.pem"));
  const std::string pfx = ssl.SSLCryptClass().CertPFXData();
  TDFeSSL leitor;
  leitor.SetSSLCryptLib(cryOpenSSL);
  leitor.SetSenha("1234");
  leitor.SetDadosPFX(pfx);
  EXPECT_EQ(leitor.CertCNPJ(), "11144477735");
  // Loaded from PKCS#12 content instead, the same certificate.
  ssl.SetDadosPFX(ReadFileBytes(TestPkiDir() / "company.pfx"));
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
  EXPECT_EQ(ssl.SSLCryptClass().CertPFXData(), ssl.DadosPFX());
  ssl.SetSenha("9");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }), "PFXDataToCertContextWinApi: Senha informada está errada");
}

TEST_P(StoreBackEnd, StoreIsListedAndChosenFrom) {
  ssl.LerCertificadosStore();
  ASSERT_EQ(ssl.ListaCertificados().Count(), 3);  // the CA, the person (folder), the company (token)
  EXPECT_EQ(ssl.ListaCertificados()[2]->NumeroSerie, SerieDe("company.pem"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ssl.ListaCertificados()[i]->Tipo, tpcDesconhecido) << i;

  EXPECT_EQ(ssl.SelecionarCertificado(), "");  // nobody to choose
  std::string titulo;
  int mostrados = 0;
  ssl.OnSelecionarCertificado = [&](const std::string& t, const std::string&, const TListaCertificados& lista) {
    titulo = t;
    mostrados = lista.Count();
    return lista[2]->NumeroSerie;
  };
  ssl.SetNumeroSerie(SerieDe("person.pem"));
  EXPECT_EQ(ssl.SelecionarCertificado(), SerieDe("company.pem"));
  EXPECT_EQ(titulo, "Selecione um Certificado");
  EXPECT_EQ(mostrados, 3);
  EXPECT_EQ(ssl.NumeroSerie(), SerieDe("company.pem"));
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.CertTipo(), tpcA3);
}

TEST_P(StoreBackEnd, PublicCertificateAndStoreErrors) {
  TDadosCertificado dados;
  {
    TDFeSSL leitor;
    leitor.SetSSLCryptLib(cryOpenSSL);
    leitor.SetSenha("1234");
    leitor.SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    leitor.CarregarCertificado();
    dados = leitor.DadosCertificado();
  }
  EXPECT_TRUE(ssl.CarregarCertificadoPublico(dados.DERBase64));
  EXPECT_EQ(ssl.DadosCertificado().CNPJ, "11222333000181");
  EXPECT_EQ(ssl.DadosCertificado().Tipo, tpcDesconhecido);
  EXPECT_TRUE(ssl.ValidarHash("x", dgstSHA1, [&] {
    TDFeSSL assinante;
    Configurar(assinante, TestToken().pin);
    return assinante.CalcHash("x", dgstSHA1, outBinary, true);
  }(), true));

  ssl.PastaCertificados = (pasta / "nenhuma").string();
  ssl.StoreLocation = slSmartCard;
  EXPECT_EQ(ExceptionMessage([&] { ssl.CarregarCertificado(); }), "TDFeWinCrypt. Erro ao abrir StoreName: My Location: 4");
  EXPECT_EQ(ssl.SSLCryptClass().Versao(), "crypt32.dll ");
}

// Every transport presents the certificate to the tax service that demands one: the token's
// certificate with its key left on the token (which cannot be exported, so the handshake can only
// have been signed there), and a certificate of the folder with its key in software.
TEST_P(StoreBackEnd, EveryTransportPresentsTheCertificateWithTheKeyWhereItLives) {
  TaxServiceStandIn sefaz;
  sefaz.ReplySoap("/ws/status", "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  ssl.ArquivoCA = (TestPkiDir() / "ca.pem").string();
  struct Caso {
    TSSLHttpLib transporte;
    const char* nome;
  };
  const Caso casos[] = {{httpOpenSSL, "httpOpenSSL"}, {httpIndy, "httpIndy"}, {httpWinINet, "httpWinINet"},
                        {httpWinHttp, "httpWinHttp"}};
  struct Certificado {
    const char* pem;
    std::string senha;
    const char* titular;
  };
  const Certificado certificados[] = {{"company.pem", TestToken().pin, "CN=EMPRESA TESTE LTDA:11222333000181"},
                                      {"person.pem", "1234", "CN=FULANO DE TAL:11144477735"}};
  for (const Certificado& certificado : certificados) {
    ssl.SetSenha(certificado.senha);
    ssl.SetNumeroSerie(SerieDe(certificado.pem));
    for (const Caso& caso : casos) {
      SCOPED_TRACE(std::string(certificado.pem) + " " + caso.nome);
      ssl.SetSSLHttpLib(caso.transporte);
      sefaz.ClearRequests();
      std::string resposta;
      EXPECT_EQ(ExceptionMessage([&] {
                  resposta = ssl.Enviar("<soap12:Envelope/>", sefaz.Url("/ws/status"), "http://portal/ws/status");
                }),
                "");
      EXPECT_NE(resposta.find("<cStat>107</cStat>"), std::string::npos);
      const auto pedidos = sefaz.Requests();
      ASSERT_EQ(pedidos.size(), 1u);
      EXPECT_NE(pedidos[0].client_certificate_subject.find(certificado.titular), std::string::npos)
          << pedidos[0].client_certificate_subject;
    }
  }
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, StoreBackEnd, ::testing::Values(cryWinCrypt, cryCNGCrypt),
                         [](const auto& info) { return std::string(info.param == cryWinCrypt ? "WinCrypt" : "CNG"); });

}  // namespace
}  // namespace orvo::dfe
