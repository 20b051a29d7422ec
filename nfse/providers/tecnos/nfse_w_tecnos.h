// nfse/providers/tecnos/nfse_w_tecnos.h — the Tecnos RPS writer: Tecnos's form of the ABRASF 2.01
// declaration of service. The declaration sits in an extra "tcDeclaracaoPrestacaoServico" level
// (the element the RPS signature covers) and declares the layout's namespace; its Id is made of
// the provider's document and the RPS number; the service data lie in "tcDadosServico" inside
// "Servico", with the IBS/CBS values inside "Valores" and the foreign-trade group; the
// construction-work group carries its place, renovation flag, property register and address; the
// fact-generator date and the talon and payment elements are written.
//
// The six tax-burden values are written with "." as the decimal separator whatever the program's
// number settings say, since the service reads them as numbers.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v2.h"

namespace orvo::nfse {

class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

  // The ABRASF 2.0x options, then Tecnos's: dates as date-time, the service item formatted without
  // leading zero (whatever the Params say), rates with two decimals, the values, retentions,
  // discounts, tax burden, talon and payment elements always written, the service fields in
  // "tcDadosServico" instead of the base's. The declaration: no additional services, events,
  // complementary information, production, payment, service values or rooms; the competence up
  // to 19 characters (a date-time raises no alert) and the taxable event's date after the taker.
  // The taker's address: no early Cep, no city name, the country after the state.
  void AjustarOpcoesGravacao() override;
  // "1" + the provider's CPF/CNPJ digits + the RPS number's digits zero-padded to 16 (a longer
  // number cut to its first 16).
  void DefinirIdDeclaracao() override;
  // The layout's ABRASF namespace.
  std::string ObterNameSpaceRps() override;
  // "tcDeclaracaoPrestacaoServico" holding the declaration; the note keeps the declaration's Id.
  TNode GravarInfDeclaracaoPrestacaoServico() override;
  // "tcDadosServico", the only content of "Servico".
  TNode GravarValores() override;
  // Written unless LocalConstrucao, CodigoObra and Art are all blank.
  TNode GravarConstrucaoCivil() override;

  // "ComercioExterior", when the currency code is at least 1.
  TNode GravarComercioExterior();
  // The ABRASF 2.0x "Valores" followed by the non-zero IBS/CBS values.
  TNode GravarValoresTecnos();
};

}  // namespace orvo::nfse
