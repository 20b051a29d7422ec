// nfse_legacy/retorno/pnfs_cons_url_resposta.cpp — the NFS-e address reply.
#include "nfse_legacy/retorno/pnfs_cons_url_resposta.h"

#include "nfse_legacy/retorno/pnfs_leitura_resposta.h"

namespace orvo::nfse_legacy {

bool TretURL::LerXml() {
  try {
    PrepararLeitorRespostaNFSe(Leitor, Provedor);
    return LerXml_ABRASF();
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

bool TretURL::LerXml_ABRASF() {
  try {
    if (!ExtrairGrupoRespostaNFSe(Leitor, 1, "ConsultarUrlVisualizacaoNfseResposta") &&
        !ExtrairGrupoRespostaNFSe(Leitor, 1, "ConsultarUrlVisualizacaoNfseResult"))
      return true;
    // entities decoded: "&amp;" in the reply is "&" in the address
    InfURL.URL = LerTextoRespostaNFSe(Leitor, "UrlVisualizacao");
    return true;
  } catch (...) {
    Falha = TextoDaFalhaAtualNFSe();
    return false;
  }
}

}  // namespace orvo::nfse_legacy
