// nfse_legacy/servicos/pnfs_servico_envio_webservice.h — a caller's own XML sent to an address and
// SOAP action of its choice, through the same preparation, envelope, transport and saved files as
// the other services.
#pragma once
#include <string>

#include "nfse_legacy/servicos/nfse_web_service_base.h"

namespace orvo::nfse_legacy {

class TNFSeEnvioWebService : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;

  // Kept across runs (Clear leaves them).
  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;

  void Clear() override;

 protected:
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  // The caller's XML is the body. Without an envelope template of its own it travels in a SOAP
  // envelope of the provider's version (SOAP 1.2 for "1.2", as it is for an empty version, else
  // SOAP 1.1), with the provider's header in the SOAP header, whose "%VersaoDados%" is the
  // version the caller's XML declares.
  void DefinirDadosMsg() override;
  // A service that cannot be reached (anything but a time-out) is reported as inactive.
  void TransmitirEnvelope() override;
  // The content of the reply's SOAP body, under any prefix; true.
  bool TratarResposta() override;
  std::string MontarMsgErro(const std::exception& E) override;
  std::string GerarVersaoDadosSoap() override;
  std::string NomeDaClasse() const override { return "TNFSeEnvioWebService"; }

 private:
  std::string FVersao;
};

}  // namespace orvo::nfse_legacy
