#include "foundation/base.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"

namespace orvo::nfse_legacy {

void TGeralConfNFSe::SetConfigMunicipio() {
  throw foundation::EOrvoException("Carga do município ainda não disponível");
}

}  // namespace orvo::nfse_legacy
