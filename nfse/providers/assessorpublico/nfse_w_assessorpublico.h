// nfse/providers/assessorpublico/nfse_w_assessorpublico.h — the AssessorPublico RPS: one "NOTA"
// document per note, flat upper-case elements all present (empty ones with an alert) except a zero
// due date, the place of the service ("D" in the municipality, "F" outside with the state and the
// municipality), the federal values each with its withholding mark and the "SERVICOS" list.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_AssessorPublico : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  // Every item written; more than 10 also records the alert of the maximum.
  TNode GravarServicos();
  TNode GravarServico(const TItemServicoCollectionItem& AItem);
};

}  // namespace orvo::nfse
