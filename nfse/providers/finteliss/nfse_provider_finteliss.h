// nfse/providers/finteliss/nfse_provider_finteliss.h — the fintelISS providers (ABRASF 2.00, 2.02 and
// 2.04).
//
// 2.00 and 2.02 run on fintelISS's own operations: "web:<operation>" holding "web:cabecalho" and
// "web:xml" with the header and the message escaped, "web" bound to the fintelISS base followed by
// "/WebService", the SOAP action that base, "/WebService/" and the operation, the answer under
// "<operation>Result". 2.04 takes the ABRASF service shape ("nfse:<operation>" with
// "nfseCabecMsg"/"nfseDadosMsg", the answer under "outputXML"). Every reply loses its
// `xsi:nil="true"` attributes before it is read.
//
// 2.02 writes its messages in the municipality table's production XML namespace and the services
// of the RPS as "ListaServicos", one "Servico" per service item. The schemas of 2.00 and 2.02 lie
// in a folder per municipality (the version's folder followed by the IBGE code).
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// fintelISS's published web-service namespace.
inline constexpr const char* kBasefintelISS = "http://iss.fintel.com.br";

// 2.00's writer options are the row's: the taxes and rate always written; the payment date when
// set; one description and municipality, in the first place; the IBS/CBS group closing the
// declaration when the note has IBS/CBS data.
using TNFSeW_fintelISS200 = TNFSeW_ABRASFv2;

// 2.02's writer is the layout's with its options: the RPS with its Id ("rps" + number + series) on
// "Rps", its services as "ListaServicos" (one "Servico" per item, in list order, repeating the
// note's item code, CNAE and municipality; empty without items) and "ValoresServico" (the federal
// taxes, the ISS, the net and the services' value).
void AjustarEscritafintelISS202(TNFSeW_ABRASFv2& w);
using TNFSeW_fintelISS202 = TEscritorAjustado<TNFSeW_ABRASFv2, &AjustarEscritafintelISS202>;

// 2.04's writer is the layout's with the row's options (nfse_provider_finteliss.cpp).
using TNFSeW_fintelISS204 = TNFSeW_ABRASFv2;

using TNFSeR_fintelISS200 = TNFSeR_ABRASFv2;
using TNFSeR_fintelISS204 = TNFSeR_ABRASFv2;

// The INI items of 2.02: each "Itens" section read once, with its deductions and ISS value. The
// items the shared reading made from the same sections get their deductions and ISS value
// ("ValorDeducoes", "ValorISS") after them: no item is made twice.
void AjustarLeiturafintelISS202(TNFSeR_ABRASFv2& ALeitor);
using TNFSeR_fintelISS202 = TNFSeR_ABRASFv2;

// The clients of 2.00 and 2.02 (fintelISS's own table) and of 2.04 (the ABRASF 2.0x table), with
// the reply clean-up ending with the `xsi:nil="true"` attributes (and the blank before each) taken
// out.
const TTabelaCliente& TabelafintelISS200(TOrvoNFSeX& AOwner);
std::string DeclaracaofintelISS200(TOrvoNFSeX& AOwner, TMetodo AMetodo);
const TTabelaCliente& TabelafintelISS204(TOrvoNFSeX& AOwner);
std::string DeclaracaofintelISS204(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebservicefintelISS200 = TClienteDaTabela<&TabelafintelISS200, &DeclaracaofintelISS200>;
using TOrvoNFSeXWebservicefintelISS204 = TClienteDaTabela<&TabelafintelISS204, &DeclaracaofintelISS204>;

// The reply text without any `xsi:nil="true"` attribute and the blanks before it.
std::string SemAtributosNulosfintelISS(const std::string& AXml);

// 2.00 serves its row (the writer's options and the client); 2.02 its writer and reader of its own.
class TOrvoNFSeProviderfintelISS200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_fintelISS200, TNFSeR_fintelISS200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;
  // The version's folder followed by the municipality's IBGE code.
  std::string GetSchemaPath() override;
};

class TOrvoNFSeProviderfintelISS202
    : public TProvedorDeClasses<TOrvoNFSeProviderfintelISS200, TNFSeW_fintelISS202,
                                TLeitorAjustado<TNFSeR_fintelISS202, &AjustarLeiturafintelISS202>,
                                TOrvoNFSeXWebservicefintelISS200> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;
  void ConfigurarProvedor() override;
};

// A row of the ABRASF 2.0x family (its settings and client in nfse_provider_finteliss.cpp).
using TOrvoNFSeProviderfintelISS204 =
    TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_fintelISS204, TNFSeR_fintelISS204>;
extern const TOrvoNFSeProviderfintelISS200::TLinha kLinhafintelISS200, kLinhafintelISS202;
extern const TOrvoNFSeProviderfintelISS204::TLinha kLinhafintelISS204;

}  // namespace orvo::nfse
