// nfse/providers/dbseller/nfse_provider_dbseller204.h — DBSeller on ABRASF 2.04: its RPS writer,
// its provider and its web-service client.
//
// The RPS is the ABRASF 2.04 one with DBSeller's own "Servico" (the IBS/CBS operation and
// classification codes, "IdentifNaoExigibilidade") and "Valores" (every value also at zero, the
// PIS/COFINS situation and retention, "vReceb"), the event after "IncentivoFiscal", the
// intermediary's address and contact, the taker's foreign address with the country as its ISO
// letters, and one "Deducao" per deduction document closing the declaration. The batch is sent
// asynchronously, signed, with no Id attributes; requests are not validated (no DBSeller 2.04
// schema is published).
//
// Each operation "e:<Operation>" holds "<xml>" with the message escaped; "e" is declared on the
// envelope as the municipality table's namespace of the environment; the SOAP action is empty; the
// answer comes escaped in "return".
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The family's writer with the row's options, then DBSeller's: the declaration closed by one
// "Deducao" per deduction document; in "Servico" the NBS code, the operation and classification
// codes after the municipal tax code and the non-requirement code after the requirement; in
// "Valores" the PIS/COFINS situation after the federal values and the amount received at the end;
// the intermediary closed by the postal code, the address (a foreign one for "9999999") and the
// contact; the event as "DescricaoEvento" with its name, else "IdentificacaoEvento" (nothing
// without either); the taker's foreign address in DBSeller's fields.
using TNFSeW_DBSeller204 = TNFSeW_ABRASFv2;
void AjustarEscritaDBSeller204(TNFSeW_ABRASFv2& w);

using TNFSeR_DBSeller204 = TNFSeR_ABRASFv2;

// The table's client, its declaration ` xmlns:e="<the table's namespace of the environment>"` (the
// row makes it).
using TOrvoNFSeXWebserviceDBSeller204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// Its settings and client are its row (nfse_provider_dbseller204.cpp); the provider keeps its
// deduction codes, queries and readings.
class TOrvoNFSeProviderDBSeller204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_DBSeller204, TNFSeR_DBSeller204> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // DBSeller's deduction codes ("1" to "8", "99"); a professional partner has none.
  std::string tpDedRedToStr(TtpDedRed t) override;
  TtpDedRed StrTotpDedRed(bool& ok, std::string_view s) override;
  // The query inside an inner "ConsultarNfseEnvio", without "Pagina".
  void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override;
  // The layout's lists when the reply has the list; otherwise the one error of
  // "ErroWebServiceResposta".
  void LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

extern const TOrvoNFSeProviderDBSeller204::TLinha kLinhaDBSeller204;

}  // namespace orvo::nfse
