// nfse/nfse_provedores_sem_esquema.h — the provider-versions whose requests no published schema
// takes: the schema is not published, or the one published refuses an element the layout writes.
// Their sends stop at the component's schema step; the answer says why in the shop's words,
// pointing at docs/not-yet.md, instead of the validator's words about a schema the shop cannot
// change. The program tests keep these rows out of the rows tried through the program.
#pragma once
#include <span>
#include <string>

#include "nfse/codes/nfse_conversao.h"

namespace orvo::nfse {

struct TProvedorSemEsquemaNFSe {
  const char* linha;   // "GovBR 1.00", "Fiorilli 1.00 API": provider, version, " API" for an own API
  const char* motivo;  // what is missing or refused, in Portuguese
};

std::span<const TProvedorSemEsquemaNFSe> ProvedoresSemEsquemaNFSe();

// "GovBR 1.00", "ISSNet 1.00 API": how the list names a provider-version.
std::string NomeDaLinhaNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria);

// The list's reason for the provider-version; null when it is not listed.
const char* MotivoSemEsquemaNFSe(TnfseProvedor AProvedor, TVersaoNFSe AVersao, bool AAPIPropria);

// What a listed provider-version's send answers in place of the validator's text.
std::string MensagemSemEsquemaNFSe(const std::string& ALinha, const std::string& AMotivo);

}  // namespace orvo::nfse
