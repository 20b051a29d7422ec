// nfse_legacy/retorno/pnfs_cons_url_resposta.h — the reply to the query for the address where an
// NFS-e can be viewed. The query counts as answered when URL is not empty.
#pragma once
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

struct TInfURL {
  TInformacoesLote InformacoesLote;  // never filled by this reply
  std::string URL;
};

class TretURL {
 public:
  dfe::TLeitor Leitor;
  TInfURL InfURL;
  TnfseProvedor Provedor = proNenhum;
  // Why the reader stopped short of the reply (the error it met), empty when it read it whole.
  std::string Falha;

  // Cleans the reply and reads it as ABRASF for every provider. Nothing is thrown.
  bool LerXml();
  bool LerXml_ABRASF();
};

}  // namespace orvo::nfse_legacy
