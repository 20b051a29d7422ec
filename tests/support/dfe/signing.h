// tests/support/dfe/signing.h — signing in the tests of the fiscal-document families: the
// security facade and a component's settings set up to sign with the test PKI's company
// certificate, and xmlsec1's independent check of what was signed.
#pragma once
#include <filesystem>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "dfe/security/dfe_ssl.h"
#include "tests/support/test_support.h"

namespace orvo::testing {

// The company's e-CNPJ of the test PKI (PKCS#12) and its password.
inline std::filesystem::path ArquivoPfxDeTeste() { return TestPkiDir() / "company.pfx"; }
inline constexpr const char* kSenhaPfxDeTeste = "1234";

// OpenSSL and libxml2 with the test PKI's company certificate.
inline void PrepararAssinaturaDeTeste(dfe::TDFeSSL& ssl) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetSenha(kSenhaPfxDeTeste);
  ssl.SetArquivoPFX(ArquivoPfxDeTeste().string());
}

// The same for a component: its settings sign with OpenSSL and libxml2 and the test PKI's
// company certificate (the HTTP library and the trusted CA are each test's own choice).
inline void PrepararAssinaturaDeTeste(dfe::TConfiguracoes& c) {
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Certificados().SetArquivoPFX(ArquivoPfxDeTeste().string());
  c.Certificados().SetSenha(kSenhaPfxDeTeste);
}

// xmlsec1's verdict on the signed file `arquivo`, whose signature covers the element `elemento`
// (infNFe, infEvento, infMDFe, infCte...) of the namespace of the family `familia` ("nfe",
// "mdfe", "cte"), trusting the test CA alone: its exit status and its output, standard error
// included.
inline CommandResult VerificarAssinaturaComXmlsec(const std::filesystem::path& arquivo, const std::string& familia,
                                                  const std::string& elemento) {
  return RunCommand("xmlsec1 --verify --id-attr:Id http://www.portalfiscal.inf.br/" + familia + ":" + elemento +
                        " --trusted-pem " + (TestPkiDir() / "ca.pem").string() + " " + arquivo.string(),
                    true);
}

}  // namespace orvo::testing
