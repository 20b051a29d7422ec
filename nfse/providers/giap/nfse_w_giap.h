// nfse/providers/giap/nfse_w_giap.h — the Giap note: one "notaFiscal" document with the provider's
// data, the place of the service, the taker and the service detail, all in flat lower-case fields.
// The same document, holding the NFS-e number, verification code and link, is the NFS-e kept.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Giap : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The base settings, then the rate with 2 decimals (4 with the parameter "Aliquota4Casas").
  void AjustarOpcoesGravacao() override;

 protected:
  TNode GravarDadosPrestador();
  TNode GravarDadosServico();
  TNode GravarDadosTomador();
  TNode GravarDetalheServico();
  TNode GravarItem();
  // A free text with the writer's line breaks made the provider's line-break text.
  std::string ComQuebrasDoProvedor(const std::string& ATexto);
};

}  // namespace orvo::nfse
