// nfse_legacy/escrita/pnfs_nfse_w_agili.h — the writer of the Agili layout: one RPS as the "Rps"
// element (its namespace built from URL and ServicoEnviar, Prefixo4 on every element, the root
// included) holding InfDeclaracaoPrestacaoServico. One writer serves both versions: layout 1.00
// (VersaoNFSe ve100) writes Agili's negative codes for the RPS type, the special regime, the
// withholding party and the ISS liability, the CNAE masked "99.9.9-9.99" and the 1.00 element
// names; layout 2.00 (any other version) writes the usual ABRASF codes, and CodigoCnae after the
// activity only for ve200. Four provider municipalities change the activity element's name and
// the contents of the service items.
//
// Layout 1.00 sizes its one-character codes 1-1 while Agili's codes are two characters long, so a
// 1.00 RPS carries those size alerts; the document is complete and the caller keeps it with them.
// A provider municipality that is no number is an alert naming it, never a cut document.
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Agili : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Agili"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

 private:
  void GerarDeclaracao();
  void GerarRps();
  void GerarPrestador();
  void GerarTomador();
  void GerarIntermediario();
  void GerarConstrucaoCivil();
  void GerarAtividade();
  void GerarValores();
  void GerarServicos();
  void GerarCpfCnpj(const char* id, const std::string& documento);

  bool Versao1() const { return VersaoNFSe == ve100; }
  // The provider's municipality read as an integer; 0 when it is none (FMunicipioLido false).
  int32_t FMunicipio = 0;
  bool FMunicipioLido = true;
};

}  // namespace orvo::nfse_legacy
