// foundation/chaves_secretas.cpp
#include "foundation/chaves_secretas.h"

#include <algorithm>
#include <string>

#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

namespace {

constexpr TChaveSecreta kChaves[] = {
    // Any password, by whatever key a family names it ("Senha", "SenhaWeb", "WSSenha",
    // "HashSenha", "Password", "SmtpPass", "Pass") and any secret ("ClientSecret", "FraseSecreta").
    {"senha", TChaveSecreta::Contem, "every family: passwords"},
    {"password", TChaveSecreta::Contem, "every family: passwords"},
    {"secret", TChaveSecreta::Contem, "bank web services (ClientSecret), NFS-e (FraseSecreta)"},
    {"pass", TChaveSecreta::TerminaCom, "e-mail (SmtpPass), proxy and certificate (Pass)"},
    // NFC-e: the taxpayer's security code and its token; the responsible technician's code.
    {"token", TChaveSecreta::Igual, "NFC-e: CSC token"},
    {"csc", TChaveSecreta::Igual, "NFC-e: CSC"},
    {"csrt", TChaveSecreta::Igual, "NF-e, CT-e, MDF-e: responsible technician's code"},
    // SAT: the device's activation code.
    {"codativacao", TChaveSecreta::Igual, "SAT: activation code"},
    // NFS-e: the service's access key, secret phrase and authorization key, also under the
    // component's own names ("Emitente.WSChaveAcesso"); a private key.
    {"wschaveacesso", TChaveSecreta::TerminaCom, "NFS-e: web service access key"},
    {"wsfrasesecr", TChaveSecreta::TerminaCom, "NFS-e: web service secret phrase"},
    {"wschaveautoriz", TChaveSecreta::TerminaCom, "NFS-e: web service authorization key"},
    {"chaveprivada", TChaveSecreta::Igual, "NFS-e, bank slips: private key"},
    // Bank slips: the web service's user key and the software house's key.
    {"keyuser", TChaveSecreta::Igual, "bank slips: web service user key"},
    {"keysoftwarehouse", TChaveSecreta::Igual, "bank slips: software house key"},
};

}  // namespace

std::span<const TChaveSecreta> ChavesSecretas() { return kChaves; }

bool ChaveSecreta(std::string_view chave) {
  const std::string minuscula = rtl::Utf8LowerCase(rtl::Trim(chave));
  return std::any_of(std::begin(kChaves), std::end(kChaves), [&](const TChaveSecreta& c) {
    switch (c.Forma) {
      case TChaveSecreta::Igual: return minuscula == c.Chave;
      case TChaveSecreta::Contem: return minuscula.find(c.Chave) != std::string::npos;
      case TChaveSecreta::TerminaCom: return minuscula.ends_with(c.Chave);
    }
    return false;
  });
}

}  // namespace orvo::foundation
