// dfe/security/dfe_assinatura_test_support.h — signing in the tests of every family: the
// security facade (or a component's settings) set up to sign with the test PKI's company
// certificate, and xmlsec1's independent check of what it signed.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "dfe/dfe_configuracoes.h"
#include "dfe/security/dfe_ssl.h"
#include "tests/support/test_support.h"

namespace orvo::dfe::teste {

// OpenSSL and libxml2 with the company's e-CNPJ of the test PKI (PKCS#12, password "1234").
inline void PrepararAssinaturaDeTeste(TDFeSSL& ssl) {
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  ssl.SetSenha("1234");
  ssl.SetArquivoPFX((testing::TestPkiDir() / "company.pfx").string());
}

// The same for a component: its settings sign with OpenSSL and libxml2 and the test PKI's
// company certificate (the HTTP library and the trusted CA are each test's own choice).
inline void PrepararAssinaturaDeTeste(TConfiguracoes& c) {
  c.Geral().SetSSLCryptLib(cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(xsLibXml2);
  c.Certificados().SetArquivoPFX((testing::TestPkiDir() / "company.pfx").string());
  c.Certificados().SetSenha("1234");
}

// xmlsec1's verdict on the signed file `arquivo`, whose signature covers the element
// `elemento` (infCte, infEvento, infInut...) of the namespace `namespaceUri`, trusting the test
// CA alone: its exit status and its output, standard error included.
inline testing::CommandResult VerificarAssinaturaComXmlsec(const std::filesystem::path& arquivo,
                                                           std::string_view namespaceUri, std::string_view elemento) {
  return testing::RunCommand("xmlsec1 --verify --id-attr:Id " + std::string(namespaceUri) + ":" +
                                 std::string(elemento) + " --trusted-pem " +
                                 (testing::TestPkiDir() / "ca.pem").string() + " " + arquivo.string(),
                             true);
}

}  // namespace orvo::dfe::teste
