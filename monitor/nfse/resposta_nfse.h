// monitor/nfse/resposta_nfse.h — the NFS-e result report: the outcome of the multi-provider NFS-e
// component's last operation of one kind as readable text. A header (environment, municipality,
// provider and version), the block of the operation (the parameters sent and returned, its key
// lines, errors and alerts) and a summary of every note the component holds.
#pragma once

#include <string>

#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {
class TNotaFiscal;
class TOrvoNFSeX;
}

namespace orvo::monitor {

// The report of `Metodo`'s outcome on `nfse`, each line followed by CR LF (the last one too).
// Key lines ("Sucesso   = 1", ... with "=" in column 11) read the list's first note: with an
// empty list the list's index error is raised and nothing is produced. "Arquivo   = " gives the
// note's file with every occurrence of the program folder removed, unless `RetCompleto`.
// Dates are written "dd/mm/yyyy"; the token's expiry and the parameters' date with the time.
std::string MontarRespostaNFSeX(orvo::nfse::TOrvoNFSeX& nfse, orvo::nfse::TMetodo Metodo, bool RetCompleto);

// The key an answer gives the note the provider issued (its "Chave" line on the synchronous road):
// the note's identifier; IPM's protocol, its notes having none; CTAConsult's security key of the
// reply (`CodigoVerificacao`), as it returns no NFS-e document.
std::string ChaveDaNotaNFSeX(orvo::nfse::TnfseProvedor Provedor, const orvo::nfse::TNotaFiscal& Nota,
                             const std::string& Protocolo, const std::string& CodigoVerificacao);

}  // namespace orvo::monitor
