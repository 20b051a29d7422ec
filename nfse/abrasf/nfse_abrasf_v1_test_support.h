// nfse/abrasf/nfse_abrasf_v1_test_support.h — what the tests of the ABRASF 1.00 writer and reader
// share: a provider with the ABRASF 1.00 namespace, the "Id" attribute and ";" as its line-break
// text, and the schema check of an RPS inside an "EnviarLoteRpsEnvio" batch message. The filled
// note and the municipality table are the ABRASF 2.0x tests' own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"

namespace orvo::nfse::teste {

inline constexpr const char* kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

class TProvedorAbrasf1DeTeste : public TProvedorDeTeste {
 public:
  using TProvedorDeTeste::TProvedorDeTeste;
  void ConfigurarProvedor() override {
    TProvedorDeTeste::ConfigurarProvedor();
    ConfigGeral().Identificador = "Id";
    ConfigGeral().QuebradeLinha = ";";
    ConfigMsgDados().XmlRps.xmlns = kNsAbrasf1;
  }
};

// The schema's verdict on the RPS inside a one-RPS batch: empty when valid, else its message.
// AId names the batch's identifier attribute as the schema spells it.
inline std::string ValidarRpsAbrasf1(const std::string& rps, const char* pasta, const std::string& AId = "Id") {
  const std::string envio = std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNsAbrasf1 +
                            "\"><LoteRps " + AId + "=\"L1\"><NumeroLote>1</NumeroLote><Cnpj>11222333000181</Cnpj>"
                            "<InscricaoMunicipal>12345</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps>"
                            "<ListaRps>" +
                            rps + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  dfe::TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  std::string msg;
  const std::filesystem::path caminho =
      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta / "nfse.xsd";
  return ssl.Validar(envio, caminho.string(), msg) ? std::string() : (msg.empty() ? "inválido" : msg);
}

}  // namespace orvo::nfse::teste
