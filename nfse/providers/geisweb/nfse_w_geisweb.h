// nfse/providers/geisweb/nfse_w_geisweb.h — the GeisWeb RPS: the document "Rps" in the provider's
// namespace with the RPS number and date, the service (values, service code as digits, assessment
// type, description, place), the provider's identification and regime, the taker, the issuing
// municipality and the federal withholdings. Layout 1.01 adds the NCM, NBS and national service
// codes, the taker's foreign identification, country and "ProvReg", and the IBS/CBS group.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_GeisWeb : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  bool Reforma() const { return VersaoNFSe == TVersaoNFSe::ve101; }
  TNode GravarIdentificacaoRps();
  TNode GravarServico();
  TNode GravarValores();
  TNode GravarPrestadorServico();
  TNode GravarTomadorServico();
  TNode GravarEndereco();
  TNode GravarOrgaoGerador();
  TNode GravarOutrosImpostos();
  // "IBSCBS"/"valores"/"trib"/"gIBSCBS": the classification, the IBS and CBS totals and the
  // regular classification.
  TNode GravarIBSCBSGeisWeb();
};

}  // namespace orvo::nfse
