// foundation/chaves_secretas.h — the keys of every family's INI text whose values are
// secrets: a command may carry them (a bank's web-service credentials, an NFS-e service's
// password, the CSC, the SAT's activation code), and whatever shows or logs such text masks
// their values. One list for every family, so a key a family adds is masked wherever its INI
// text is shown.
#pragma once
#include <span>
#include <string>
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
// Whether a key of INI text holds a secret (without regard to case or the spaces around it), also
// under a component's prefix ("CedenteWS.KeyUser", "Emitente.WSChaveAcesso").
bool ChaveSecreta(std::string_view chave);

// The mask a saved copy or a log holds in place of a secret value.
inline constexpr std::string_view kMascaraDeSegredo = "********";

// A text of any format (XML, JSON, form-encoded, fixed-width, HTTP headers) with each secret
// value replaced by kMascaraDeSegredo wherever it stands: as it is, XML-escaped, JSON-escaped and
// percent-encoded, and the Base64 of the value alone (an SMTP login), of "usuario:value" (a
// Basic authorization) and of "\0usuario\0value" (an SMTP plain login), each also in
// Windows-1252. An occurrence counts only as a whole word: a letter or digit right before or after
// a value that starts or ends with one is part of another word. A value shorter than 4
// characters, of digits only (it reads like the document's numbers) or equal to one of `publicos`
// (a password that is also the user or the CNPJ) is left alone: only a reader that knows the
// fields can tell it from the data.
std::string MascararValoresSecretos(std::string_view texto, std::span<const std::string> segredos,
                                    std::span<const std::string> publicos = {}, std::string_view usuario = {});

}  // namespace orvo::foundation
