// nfse/providers/giap/nfse_w_giap101.h — Giap 1.01: the RPS is the ABRASF 1.00 "Rps" (the six tax
// values always written, the rate divided by 100 unless "NaoDividir100", prefix "ns4", an empty
// "Tomador" for a note without taker); a note that already is an NFS-e is written as "CompNfse".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_Giap101 : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  bool GerarXml() override;
  void AjustarOpcoesGravacao() override;

 protected:
  bool GerarXmlNfse();
  TNode GravarNfse();
  TNode GravarInfNfse();
  TNode GravarPrestadorServico();
  TNode GravarIdentificacaoPrestador();
  TNode GravarEnderecoPrestador();
  TNode GravarContatoPrestador();
  TNode GravarOrgaoGerador();
};

}  // namespace orvo::nfse
