// nfse/providers/adm/nfse_provider_adm.h — the Adm provider (ABRASF 2.01).
//
// The operation elements declare "xmlns:nfse" with the municipality table's "NameSpace" of the
// environment in force; the SOAP action is empty and each answer lies under "<operation>Result".
// Batches go asynchronously; the RPS, the batch, the unit send, the cancellation and the
// substitution are signed. The RPS is the layout's, its taker in "Tomador" as Adm's schema has it.
//
// The issuer's credentials ("Key" the access key, "Auth" the authorisation key, "RequestId" the
// web-service user) go into the batch, the queries and the cancellation after the schema check.
// Inside the batch and the cancellation they land in the signed group, so that group is signed
// again once they are in: the city receives the checked request with the credentials and a
// signature that verifies over them.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The namespace of Adm's messages: the one its published schema declares.
inline constexpr const char* kAdmNameSpaceMensagens = "http://www.abrasf.org.br/nfse.xsd";

// 2.01 is a row of the ABRASF 2.0x family (nfse_provider_adm.cpp): its settings, its client of
// the environment's namespace, and the credentials put in after the schema check: the first
// missing one ("X119" user, "X124" access key, "X125" authorisation key) stops the request; else
// the credential block goes in before "<QuantidadeRps>" (with "<Resposta>1</Resposta>" before
// "<ListaRps>") in a batch, before "</Prestador>" in a query, before "<CodigoMunicipio>" in a
// cancellation, and the batch or the cancellation is signed again over it. The unit send and the
// substitution get nothing. Its writer and reader are the layout's.
using TOrvoNFSeProviderAdm201 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;

extern const TOrvoNFSeProviderAdm201::TLinha kLinhaAdm201;

}  // namespace orvo::nfse
