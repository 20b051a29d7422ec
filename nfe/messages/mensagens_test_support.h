// nfe/messages/mensagens_test_support.h — what the tests of the service messages share: the
// schema check of a message against the layout's schema of that name.
#pragma once
#include <string>

#include "dfe/security/dfe_ssl.h"
#include "tests/support/test_support.h"

namespace orvo::nfe::teste {

// The findings of the schema check; empty when the message is valid.
inline std::string ErrosDoSchema(const std::string& xml, const std::string& schema) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const auto xsd = testing::SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full" / schema;
  return ssl.Validar(xml, xsd.string(), msg) ? "" : (msg.empty() ? "invalid" : msg);
}

}  // namespace orvo::nfe::teste
