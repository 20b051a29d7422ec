// monitor/nfse/ini_nfse.h — the NFS-e INI form of the NFSE handler: one RPS, in the sections
// "ide" (identification and the issuer's web-service login), "pre" (the provider), "tom" (the
// taker) and "ser" (the service and its values), read into the multi-provider NFS-e component.
#pragma once

#include <string>

namespace orvo::nfse {
class TOrvoNFSeX;
}

namespace orvo::monitor {

// Reads the form into `nfse`: `Texto` is the name of a file holding it (any name or mask a file
// matches) or the form itself, its "\xHH" escapes turned into their characters. The note list
// is emptied and gets exactly one note; `NumeroLote` becomes the list's batch number; `Reforma`
// adds the tax-reform groups (IBS and CBS). The issuer's CNPJ, municipal registration, name and
// web-service login go into the component's configuration and stay there.
//
// What the note gets depends on the configured provider: "national" is the national standard
// or a provider with its own API; IPM and Thema have rows of their own. Dates come from the
// local clock: the emission dates are today at midnight, the competence now.
//
// A "ser" CodMun present but not an integer raises the conversion error, as does, with
// `Reforma`, a "tom" CodMun that is missing or not an integer; so does a malformed escape. The
// note list is left as far as it was filled.
void LerIniNFSeX(orvo::nfse::TOrvoNFSeX& nfse, const std::string& Texto, const std::string& NumeroLote,
                 bool Reforma);

}  // namespace orvo::monitor
