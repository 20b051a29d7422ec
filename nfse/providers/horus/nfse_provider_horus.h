// nfse/providers/horus/nfse_provider_horus.h — the Horus provider (ABRASF 1.00 messages in the
// ABRASF 2.0x namespace, "LoteRps versao="1.00"", nothing signed) and its client.
//
// Each city has its own host, named by its alias: "teste" in homologation, the municipality's
// Param "AliasCidade" in production. "ser" is declared on the envelope as
// "http://<alias>.<Horus domain>/service?wsdl"; the SOAP action is that address, "#" and the
// operation element's local name. Each operation "ser:<Operation>Envio" holds the message escaped
// in "xml"; the answer comes in "return". A production call without the alias is refused before
// anything is sent (a host beginning with "." reaches no city).
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The Horus domain that follows a city's alias in its host.
inline constexpr const char* kDominioHorus = "horusdm.com.br";
// The refusal of a production call without the city's alias.
inline constexpr const char* kSemAliasCidadeHorus =
    "Parâmetro AliasCidade não informado para o município: informe-o em Params da tabela de municípios.";

using TNFSeW_Horus = TNFSeW_ABRASFv1;

using TNFSeR_Horus = TNFSeR_ABRASFv1;

// What one Horus call is addressed to: the city's alias and the address made of it.
class TEnderecoHorus {
 public:
  explicit TEnderecoHorus(const std::string& AAlias);
  // The table points into this object's own texts.
  TEnderecoHorus(const TEnderecoHorus&) = delete;
  TEnderecoHorus& operator=(const TEnderecoHorus&) = delete;
  const std::string& AliasCidade() const { return FAlias; }
  // ` xmlns:ser="http://<alias>.<domain>/service?wsdl"`.
  const std::string& Namespace() const { return FNamespace; }
  // "http://<alias>.<domain>/service?wsdl#".
  const std::string& SoapAction() const { return FSoapAction; }
  // The table of the call, its action base the address's, and its request elements' declaration.
  const TTabelaCliente& Tabela() const { return FTabelaHorus; }
  const std::string& Declaracao() const { return FNamespace; }

 protected:
  std::string FAlias, FNamespace, FSoapAction;
  TTabelaCliente FTabelaHorus;
};

// "teste" in homologation; the municipality's "AliasCidade" otherwise: raises EOrvoDFeException
// kSemAliasCidadeHorus when missing.
std::string AliasHorusDaChamada(TOrvoNFSeX& AOwner);

// Horus's client by its name, made at a given address: the table client keeping the address of
// the call, which is the one the provider makes.
class TOrvoNFSeXWebserviceHorus : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceHorus(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
                            const std::string& AMimeType)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                     std::make_unique<TEnderecoHorus>(AliasHorusDaChamada(AOwner))) {}
};

// A row of the ABRASF 1.00 family (its settings and client in nfse_provider_horus.cpp).
using TOrvoNFSeProviderHorus = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_Horus, TNFSeR_Horus>;
extern const TOrvoNFSeProviderHorus::TLinha kLinhaHorus;

}  // namespace orvo::nfse
