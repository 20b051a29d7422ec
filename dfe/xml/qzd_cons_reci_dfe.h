// dfe/xml/qzd_cons_reci_dfe.h — the batch-receipt query: asks the tax authority for the
// result of an asynchronously submitted batch by its receipt number. The family is given by
// the tag suffix ("NFe", "CTe") that completes the element names.
#pragma once
#include <string>
#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_gerador.h"

namespace orvo::dfe {

class TConsReciDFe {
 public:
  // ANameSpace is the whole namespace attribute, written unchanged.
  TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);

  TGerador Gerador;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  std::string nRec;  // receipt number, 15 digits

  // Writes the request into Gerador.ArquivoFormatoXML; false when the generator raised an
  // alert (a receipt that is not 15 digits, for one).
  bool GerarXML();
  // The receipt's digits + "-ped-rec.xml".
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao, FNameSpace, FtagGrupoMsg;
};

}  // namespace orvo::dfe
