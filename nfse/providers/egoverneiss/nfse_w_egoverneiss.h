// nfse/providers/egoverneiss/nfse_w_egoverneiss.h — the eGoverneISS RPS: the document
// "eis:NotaFiscal" with flat, mostly alphabetical fields under the prefix "eis1" (the taker's under
// "eis2"), the access key inside it, the place of service, the amounts and the IBS/CBS fields.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_eGoverneISS : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // Only for a taker with a CPF or CNPJ.
  TNode GravarTomador();
  TNode GravarEndereco();
};

}  // namespace orvo::nfse
