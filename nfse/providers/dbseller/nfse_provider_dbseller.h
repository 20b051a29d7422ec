// nfse/providers/dbseller/nfse_provider_dbseller.h — the DBSeller provider on ABRASF 1.00 and its
// web-service client.
//
// The batch element and the cancellation carry no Id; the batch alone is signed, its reference
// naming the attribute "ID". The RPS never carries "RegimeEspecialTributacao". Each operation
// "e:<Operation>" holds "<xml>" with the message in CDATA and no header; "e" is declared on the
// envelope as the base address of the call's URL + "/webservice/index/" + "producao" or
// "homologacao" (the municipality table's namespaces are not used); the SOAP action is empty. The
// answer comes escaped in "return". A DBSeller refusal without the ABRASF message list carries
// "ErroWebServiceResposta" instead.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The layout's RPS without the special regime (the row's writer options).
using TNFSeW_DBSeller = TNFSeW_ABRASFv1;

using TNFSeR_DBSeller = TNFSeR_ABRASFv1;

// DBSeller's operation elements ("e:<Operation>" holding "xml" with the message in CDATA) and the
// clean-up of its escaped answers, shared by its ABRASF 1.00 service and its own API.
const TTabelaCliente& TabelaClienteDBSeller();

// The clean-up of DBSeller's escaped answers, shared by its services.
std::span<const TPassoLimpeza> LimpezaDBSeller();

// The one error of DBSeller's own refusal "ErroWebServiceResposta" under ARoot ("CodigoErro",
// "MensagemErro"); none when there is no such element or its text is empty.
void LerErroWebServiceDBSeller(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response);

// The declaration of "e" for the operation at AURL in the environment of code AAmbienteCodigo.
std::string DeclaracaoDBSeller(const std::string& AURL, int AAmbienteCodigo);

// The table's client, its declaration ` xmlns:e="<base address>/webservice/index/<environment>"`
// made for each call (the row makes it).
using TOrvoNFSeXWebserviceDBSeller = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// Its settings, writer options, client and its reading of the messages are its row
// (nfse_provider_dbseller.cpp): the ABRASF list when the reply has one; otherwise the one error of
// "ErroWebServiceResposta" ("CodigoErro", "MensagemErro"), none when its text is empty.
using TOrvoNFSeProviderDBSeller = TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_DBSeller, TNFSeR_DBSeller>;

extern const TOrvoNFSeProviderDBSeller::TLinha kLinhaDBSeller;

}  // namespace orvo::nfse
