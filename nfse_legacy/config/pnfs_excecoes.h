// nfse_legacy/config/pnfs_excecoes.h — the exception of the older NFS-e component and of its
// web services: a request it cannot build or a reply it cannot take. Derived from the core's, so
// one handler for that catches the failures of every fiscal-document family.
#pragma once
#include "dfe/exceptions.h"

namespace orvo::nfse_legacy {

class EOrvoNFSeException : public dfe::EOrvoDFeException {
 public:
  using dfe::EOrvoDFeException::EOrvoDFeException;
};

}  // namespace orvo::nfse_legacy
