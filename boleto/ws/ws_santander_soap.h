// boleto/ws/ws_santander_soap.h — Santander's older SOAP collection service: registration
// ("registraTitulo") and the ticket service that must be called first. Production only.
#pragma once
#include <string>

#include "boleto/ws_soap.h"

namespace orvo::boleto {

// The bank's addresses and namespaces, settings with their defaults.
struct TEnderecoSantanderSOAP {
  std::string URLCobranca = "https://ymbcash.santander.com.br:443/ymbsrv/CobrancaV3EndpointService";
  std::string URLTicket = "https://ymbdlb.santander.com.br:443/dl-ticket-services/TicketEndpointService";
  std::string NamespaceCobranca = "http://impl.webservice.v3.ymb.app.bsbr.altec.com/";
  std::string NamespaceTicket = "http://impl.webservice.dl.app.bsbr.altec.com/";
  std::string NamespaceEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
};
TEnderecoSantanderSOAP& EnderecoSantanderSOAP();

class TBoletoW_Santander : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_Santander(TBoletoWS& ABoletoWS) : TBoletoWSSOAP(ABoletoWS) { Iniciar(); }
  std::string NomeClasse() const override { return "TBoletoW_Santander"; }

 protected:
  std::string DefinirAtributosEnvelope() override { return ""; }
  void DefinirEnvelopeSoap() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void RootElement() override {
    FPRootElement.clear();
    FPCloseRootElement.clear();
  }
  void GerarHeader() override {}
  void GerarDados() override;
};

class TRetornoEnvio_Santander : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  std::string NomeClasse() const override { return "TRetornoEnvio_Santander"; }
  bool RetornoEnvio(int AIndex) override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // The elements its reply to each operation holds when the bank did it.
  std::vector<std::string> ElementosEsperados(TOperacao AOperacao) const override;
};

}  // namespace orvo::boleto
