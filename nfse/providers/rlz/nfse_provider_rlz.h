// nfse/providers/rlz/nfse_provider_rlz.h — the RLZ providers: RLZ's own flat layout (1.00), RLZ on
// ABRASF 2.03, and RLZ's own API on the national standard.
//
// Own layout: one note per request, the "nota" document escaped in "params" of "urn:gravaNotaXML"
// (namespace "urn:server.issqn", action "urn:server.issqn#gravaNotaXML"); nothing is signed and no
// schema exists. The only other service is the NFS-e query, which asks for every note of the
// issuer in the month of the query's start date ("urn:listarNotasXML" with a "notas" request);
// each returned "nota" with a number is kept in its note. The answers lie in "return".
//
// ABRASF 2.03: the layout's "nfse:<Operation>Request" with the header and the message escaped,
// the RPS and the batch signed, no client certificate; rates with two decimals (four with the
// municipality's Param "Aliquota4Casas").
//
// Own API: the national-standard provider, writer, reader and REST client, unchanged.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "nfse/providers/rlz/nfse_r_rlz.h"
#include "nfse/providers/rlz/nfse_w_rlz.h"

namespace orvo::nfse {

// The namespace of the own layout's operations; the SOAP action is it, "#" and the operation.
inline constexpr const char* kNameSpaceRLZ = "urn:server.issqn";

// ---- Own layout ------------------------------------------------------------------------------------

// The client of the row's table (kLinhaRLZ).
using TOrvoNFSeXWebserviceRLZ = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// The row (its client table) with the own layout's messages.
class TOrvoNFSeProviderRLZ : public TProvedorDaLinha<TOrvoNFSeProviderProprio, TNFSeW_RLZ, TNFSeR_RLZ> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;

  // "X002" without notes, "X003" over the maximum of the mode (one in unit mode); each "nota"
  // written, made UTF-8 and line-break free, saved, and sent as it is (no wrapping element).
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The "nota" answered (the root's child, else the root): its messages, number, receipt, code,
  // link and situation; without a number "X203"; the note kept in the first note and saved.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  // The month of the query's start date ("X108" without one, nothing sent), the issuer's CNPJ
  // and registration as digits, the access key escaped.
  void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;
  // Every "nota" of "notas" with a number kept in the note of that RPS number (else a new one) and
  // saved; "X203" when none came and no error was read.
  void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) override;

  // Every "nota" under the element (the element itself when it is one) whose "codigo" is not "1":
  // an error with its "mensagem".
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};
extern const TOrvoNFSeProviderRLZ::TLinha kLinhaRLZ;

// ---- ABRASF 2.03 -----------------------------------------------------------------------------------

// The writer's options (rates with two decimals, four with "Aliquota4Casas") are the row's
// (nfse_provider_rlz.cpp).
using TNFSeW_RLZ203 = TNFSeW_ABRASFv2;

using TNFSeR_RLZ203 = TNFSeR_ABRASFv2;

// The layout's client in this city's form (the row makes it).
using TOrvoNFSeXWebserviceRLZ203 = TOrvoNFSeXWebserviceAbrasf2DaChamada;

// A row of the ABRASF 2.0x family whose client is a class of its own (the row makes it).
using TOrvoNFSeProviderRLZ203 = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_RLZ203, TNFSeR_RLZ203>;
extern const TOrvoNFSeProviderRLZ203::TLinha kLinhaRLZ203;

// ---- Own API (national standard) -------------------------------------------------------------------

using TNFSeW_RLZAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_RLZAPIPropria = TNFSeR_PadraoNacional;

using TOrvoNFSeXWebserviceRLZAPIPropria = TOrvoNFSeXWebservicePadraoNacional;

// The national provider as it is: its writer, reader and client (the operation's address followed
// by the current path, "application/json", the current method).
using TOrvoNFSeProviderRLZAPIPropria = TOrvoNFSeProviderPadraoNacional;

}  // namespace orvo::nfse
