// nfse/providers/rlz/nfse_w_rlz.h — RLZ's own flat layout: the document "nota" (no namespace, one
// note per request) with the provider's document, registration and access key, the dates as
// "YYYY-MM-DD", the federal withholdings, the Simples flag ("Sim"/"Nao"), every service item as a
// "servico" of "servicos" and the taker as "tomador".
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

// The number of service items the city takes; more are all written, with an alert.
inline constexpr int kMaximoServicosRLZ = 10;

class TNFSeW_RLZ : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

 protected:
  TNode GravarServicos();
  TNode GravarTomador();
};

}  // namespace orvo::nfse
