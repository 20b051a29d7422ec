// nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1.h — the writer of the ABRASF 1.00 layout: one RPS as
// the "Rps" element, with the deviations of every provider that speaks this layout (element
// names, which amounts are required, where the withheld ISS goes, how the rate is scaled, the
// payment terms of two providers).
//
// Each run rebuilds Atributo, NFSe.InfID.ID and, for some providers, DefTipos from the writer's
// settings, so the caller sets those settings before every run. Every element inside the root
// carries Prefixo4. Values are never cut: a missing or ill-sized value is an alert line of
// Gerador and GerarXml returns false, with the XML complete.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_ABRASFv1"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarInfRps();
  void GerarIdentificacaoRps();
  void GerarRpsSubstituido();
  void GerarServico();
  void GerarValores();
  void GerarAliquota();
  void GerarItensServico();
  void GerarPrestador();
  void GerarTomador();
  void GerarIntermediarioServico();
  void GerarConstrucaoCivil();
  void GerarCondicaoPagamento();
};

}  // namespace orvo::nfse_legacy
