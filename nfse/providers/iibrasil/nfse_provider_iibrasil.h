// nfse/providers/iibrasil/nfse_provider_iibrasil.h — the iiBrasil provider (ABRASF 2.04, one RPS
// at a time) and its SOAP 1.1 client.
//
// Each unit emission, query by RPS, cancellation and substitution carries an "Integridade"
// element, the last child of its root: the SHA-512 digest (lower-case hex) of the root's content
// reduced to the characters "!" to "~", followed by the issuer's access key. It is added after the
// signature, so the signed RPS is untouched. The replies of the unit emission and of the query by
// RPS give the note in "InformacoesNfse", its address Base64-encoded in "LinkNfse". No client
// certificate on the connection.
//
// Each operation is "nfse:<operation>Request" holding the header and the message escaped in
// "nfseCabecMsg" and "nfseDadosMsg"; the SOAP action is the service namespace, "/" and the
// operation; the answer lies in "outputXML". A reply that is not XML (a plain-text notice) reaches
// the readers as one message without code whose text is the reply.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/providers/iibrasil/nfse_w_iibrasil.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The client is its table (nfse_provider_iibrasil.cpp): a notice in plain text is read as one
// message without code whose text is the notice.
const TTabelaCliente& TabelaiiBrasil204(TOrvoNFSeX& AOwner);
std::string DeclaracaoiiBrasil204(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceiiBrasil204 = TClienteDaTabela<&TabelaiiBrasil204, &DeclaracaoiiBrasil204>;

class TOrvoNFSeProvideriiBrasil204
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_iiBrasil204,
                                TLeitorAjustado<TNFSeR_ABRASFv2, &AjustarLeituraiiBrasil204>,
                                TOrvoNFSeXWebserviceiiBrasil204> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The integrity element added to the unit emission, the query by RPS, the cancellation and the
  // substitution, then the ABRASF 2.0x check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;
  // In unit mode the messages, then the note's number, series, code and decoded address from
  // "InformacoesNfse" ("X202" without it); other modes as ABRASF 2.0x.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The same reading on the query's reply ("X201" when it is empty).
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
};

}  // namespace orvo::nfse
