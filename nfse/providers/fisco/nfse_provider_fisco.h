// nfse/providers/fisco/nfse_provider_fisco.h — the Fisco provider (ABRASF 2.03) and its
// web-service client.
//
// Every Fisco municipality gets this provider, whatever version its table gives. The client speaks
// SOAP 1.2 (the action in the content type, no "SOAPAction" line, no SOAP header): the body is
// "nfse:<operation>" holding "nfse:xml" with the message in CDATA, under Fisco's ABRASF service
// of the environment (production or homologation). Each request is validated against the layout's
// schema and then sent without its namespace declarations, as Fisco takes it.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/fisco/nfse_w_fisco.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// Fisco's namespace base: its ABRASF services are under "/wsnfseabrasf/".
inline constexpr const char* kFiscoBase = "http://www.fisco.net.br";

// The layout's client in this city's form (the provider makes it).
using TOrvoNFSeXWebserviceFisco203 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>;

// The service of the environment (production: code 1): "<base>/wsnfseabrasf/ServicosNFSEAbrasf.asmx",
// else "…ServicosNFSEAbrasfHomologacao.asmx"; the actions are that + "/" + the operation.
std::string ServicoFisco(bool AProducao);

// The settings and the writer's options are the row's; the provider reads the replies' dates as
// DD/MM/YYYY, makes its client for the environment in force and checks its requests its own way.
// A row of the ABRASF 2.0x family: its settings (the replies' dates as "tcDatVcto"), its client
// of the environment, and after the layout's validation every default declaration of the layout's
// namespace out of the request.
using TOrvoNFSeProviderFisco203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Fisco203, TNFSeR_Fisco203>;
extern const TOrvoNFSeProviderFisco203::TLinha kLinhaFisco203;

}  // namespace orvo::nfse
