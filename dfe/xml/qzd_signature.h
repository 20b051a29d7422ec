// dfe/xml/qzd_signature.h — the enveloped XML signature element of the documents written by
// the older generator (the CF-e sale and cancellation, the CT-e voiding request): the four
// values of a signature and the whole "Signature" element written with a generator of its
// own, which the document writer appends after its signed group.
//
// The newer writers have a namesake (dfe::TSignature of xml_base.h) with its own one-line
// text form; the two are separate classes, so this one lives in the namespace of the older
// units.
#pragma once
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_leitor.h"
#include "dfe/xml/xml_base.h"

namespace orvo::dfe::qzd {

class TSignature {
 public:
  TGerador Gerador;  // GerarXML writes into its ArquivoFormatoXML
  std::string URI;   // the Reference URI, as held
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
  // The signature and digest algorithms of SignedInfo: RSA-SHA1 and SHA-1 unless the document
  // was signed otherwise (a CF-e is signed with RSA-SHA256 and SHA-256). A document read keeps
  // the ones it carried, or its signature could never verify again.
  std::string SignatureMethod{kRsaSha1};
  std::string DigestMethod{kSha1};

  // Empties the four values (the algorithms stay).
  void Clear();
  // Copies the four values and the algorithms; the generator stays as it is.
  void Assign(const TSignature& Source);
  // RSA-SHA256 and SHA-256, as a SAT signs.
  void UsarSha256();
  // The algorithms of the signature in the reader's current group; each kept when absent.
  void LerAlgoritmos(TLeitor& Leitor);
  // Writes the Signature element (C14N 1.0, the algorithms held, enveloped) into the generator,
  // emptied first; true when the generator recorded no alert (an empty value is one).
  bool GerarXML();
  // Appends the Signature element to the document's generator when the option asks for it,
  // referring to the document's Id as written ("#" + Id) and indented as the document is.
  void GerarEm(TGerador& Destino, TOrvoTagAssinatura Opcao, std::string_view Id);
};

}  // namespace orvo::dfe::qzd
