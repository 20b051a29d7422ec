// nfse_legacy/leitura/pnfs_nfse_r_lencois.h — what the Lencois reader and the reader of its replies
// share: the city's NFS-e ("Nota" with "Numero", "EmissaoData", "CodigoValidacao", the issuer, the
// PAS it converted, the taker, the description and the amounts), read into a note.
#pragma once
#include <string>

#include "nfse_legacy/model/pnfs_nfse.h"

namespace orvo::nfse_legacy {

// Reads the NFS-e "Nota" into `nota`. Empty when it read; else why it is no note the program can
// keep, naming the element: an RPS (its "PASNF"), no number, a date or amount that cannot be read.
std::string LerNfseLencois(const std::string& xml, TNFSe& nota);

}  // namespace orvo::nfse_legacy
