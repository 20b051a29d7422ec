// boleto/ws/ws_bancobrasil_soap.h — Banco do Brasil slip registration over SOAP
// ("registrarBoleto"), behind an OAuth2 bearer token (client credentials). Only registration.
#pragma once
#include <string>

#include "boleto/ws_soap.h"

namespace orvo::boleto {

// The bank's addresses and fixed values, settings with their defaults.
struct TEnderecoBancoBrasilSOAP {
  std::string URLOAuthProducao = "https://oauth.bb.com.br/";
  std::string URLOAuthHomologacao = "https://oauth.hm.bb.com.br/";
  std::string URLProducao = "https://cobranca.bb.com.br:7101/";
  std::string URLHomologacao = "https://cobranca.homologa.bb.com.br:7101/";
  std::string NamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
  std::string NamespaceRegistro = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";
  // Sent as codigoChaveUsuario when the beneficiary has no KeyUser.
  std::string ChaveUsuarioPadrao = "J1234567";
};
TEnderecoBancoBrasilSOAP& EnderecoBancoBrasilSOAP();

class TBoletoW_BancoBrasil : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_BancoBrasil(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_BancoBrasil"; }

 protected:
  std::string DefinirAtributosEnvelope() override;
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void RootElement() override {
    FPRootElement.clear();
    FPCloseRootElement.clear();
  }
  void Authorization() override;
  void GerarHeader() override {}
  void GerarDados() override;
};

class TRetornoEnvio_BancoBrasil : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string NomeClasse() const override { return "TRetornoEnvio_BancoBrasil"; }
  bool RetornoEnvio(int AIndex) override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // The elements its reply to each operation holds when the bank did it.
  std::vector<std::string> ElementosEsperados(TOperacao AOperacao) const override;
};

// The species number of the registration ("DM" 2 ...; another text read as a number, else 0).
int EspecieBancoBrasilSOAP(const std::string& AEspecieDoc);

}  // namespace orvo::boleto
