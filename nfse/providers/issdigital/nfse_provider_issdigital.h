// nfse/providers/issdigital/nfse_provider_issdigital.h — the ISSDigital provider on ABRASF 2.00
// and its web-service client.
//
// No certificate is used on the connection; the issuer's web-service password and secret phrase
// identify it instead. They go in the RPS ("Senha" and "FraseSecreta" in "Prestador", written by
// the writer) and, as the last children of "Prestador", in the batch query, the query by RPS, the
// range query and the services-provided query; the cancellation and the services-taken query go
// without them. Both values are XML-escaped once where they are put in.
//
// The client speaks SOAP 1.1 without an action: each operation is "ws:<Operation>" (the prefix
// bound on the envelope to the service's fixed namespace) holding the message escaped in "xml";
// the answer lies under "return". The copies of the requests saved with the notes show the
// password and the secret phrase masked; only the wire carries them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/issdigital/nfse_r_issdigital.h"
#include "nfse/providers/issdigital/nfse_w_issdigital.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The service's fixed namespace, bound to the "ws" prefix of the operation elements.
inline constexpr const char* kISSDigitalNameSpaceServico = "urn:issdigital:nfse:ws";
// What stands for the password and the secret phrase in the saved copies.
inline constexpr const char* kISSDigitalCredencialMascarada = "********";

// The text with the content of every non-empty "<ANome>" element masked; AEscapado: the tags
// themselves escaped, as a message inside an envelope carries them. The values are escaped where
// they are written, so no closing tag can hide inside one.
std::string MascararCredencialISSDigital(std::string ATexto, const std::string& ANome, bool AEscapado);
// The text with the password and the secret phrase masked wherever they are ("Senha" and
// "FraseSecreta" elements, plain and escaped).
std::string SemCredenciaisISSDigital(std::string ATexto);

// The city's operations: the table's elements, the copies saved with the note (the message's,
// the envelope's) with the credentials masked.
const TTabelaCliente& ClienteISSDigital200();
// The declaration of the "ws" prefix of the operation elements.
std::string DeclaracaoISSDigital();

// The table client of the city, made at a given address; the provider makes the table client
// itself.
class TOrvoNFSeXWebserviceISSDigital200 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSDigital200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                    const std::string& AMethod, const std::string& AMimeType)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, ClienteISSDigital200(),
                                     DeclaracaoISSDigital()) {}
};

// A row of the ABRASF 2.0x family (its settings and the writer's options in
// nfse_provider_issdigital.cpp) with its own client and the credentials of its requests.
class TOrvoNFSeProviderISSDigital200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSDigital200, TNFSeR_ISSDigital200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The batch query, the query by RPS, the range query and the services-provided query get
  // "<Senha>…</Senha><FraseSecreta>…</FraseSecreta>" (escaped) before the first "</Prestador>";
  // then the layout's schema check. Every other request goes to the check unchanged.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // The RPS file saved with the credentials masked; the note keeps the RPS as sent.
  void GravarArquivoRps(TNotaFiscal& ANota) override;
};
extern const TOrvoNFSeProviderISSDigital200::TLinha kLinhaISSDigital200;

}  // namespace orvo::nfse
