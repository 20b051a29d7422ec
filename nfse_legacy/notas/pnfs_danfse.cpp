// nfse_legacy/notas/pnfs_danfse.cpp — the DANFSe base: no printing of its own.
#include "nfse_legacy/notas/pnfs_danfse.h"

#include "nfse_legacy/componente/pnfs_excecoes.h"

namespace orvo::nfse_legacy {

void TOrvoNFSeDANFSeClass::ImprimirDANFSe(TNFSe* /*NFSe*/) {
  throw EOrvoNFSeException("ImprimirDANFSe não implementado");
}

void TOrvoNFSeDANFSeClass::ImprimirDANFSePDF(TNFSe* /*NFSe*/) {
  throw EOrvoNFSeException("ImprimirDANFSePDF não implementado");
}

}  // namespace orvo::nfse_legacy
