// nfse/providers/isscambe/nfse_w_isscambe.h — the ISSCambe declaration "declaracaoPrestacaoServico"
// of one note: the RPS (only with an RPS number), the issuer's municipal registration, the taker
// (its kind always, the rest when given) and the service with its amounts.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_ISSCambe : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The base set-up, then line breaks kept as CR LF and repeated blanks kept.
  void AjustarOpcoesGravacao() override;

 protected:
  TNode GravarRps();
  TNode GravarPrestador();
  TNode GravarTomador();
  TNode GravarDemaisDados();
};

}  // namespace orvo::nfse
