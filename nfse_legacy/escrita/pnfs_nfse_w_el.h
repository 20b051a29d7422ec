// nfse_legacy/escrita/pnfs_nfse_w_el.h — the writer of the EL layout: one RPS as the "Rps" element
// (identification, provider, taker, optional intermediary, the service items, the values, an
// optional replaced RPS and the closing fields), every element in the configured Prefixo4.
//
// The RPS identifier is always 15 characters: zeros, the RPS number's digits and the series, cut
// from the left. A city name left blank is taken from the IBGE code (upper case, without the
// state). Values are never cut: an ill-sized value is an alert line and GerarXml answers false.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_EL : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_EL"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarIdentificacaoRps();
  void GerarDadosPrestador();
  void GerarDadosTomador();
  void GerarIntermediarioServico();
  void GerarServicos();
  void GerarValores();
  void GerarRpsSubstituido();
};

}  // namespace orvo::nfse_legacy
