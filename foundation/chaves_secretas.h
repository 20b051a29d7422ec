// foundation/chaves_secretas.h — the keys of every family's INI text whose values are
// secrets: a command may carry them (a bank's web-service credentials, an NFS-e service's
// password, the CSC, the SAT's activation code), and whatever shows or logs such text masks
// their values. One list for every family, so a key a family adds is masked wherever its INI
// text is shown.
#pragma once
#include <span>
#include <string_view>

namespace orvo::foundation {

struct TChaveSecreta {
  enum TForma { Igual, Contem, TerminaCom };
  std::string_view Chave;  // in lower case
  TForma Forma;
  std::string_view Onde;   // the family and the setting it holds
};

// Every secret key, as the INI readers name them.
std::span<const TChaveSecreta> ChavesSecretas();
// Whether a key of INI text holds a secret (without regard to case or the spaces around it).
bool ChaveSecreta(std::string_view chave);

}  // namespace orvo::foundation
