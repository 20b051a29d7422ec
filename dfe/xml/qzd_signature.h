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

namespace orvo::dfe::qzd {

class TSignature {
 public:
  TGerador Gerador;  // GerarXML writes into its ArquivoFormatoXML
  std::string URI;   // the Reference URI, as held
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;

  // Empties the four values.
  void Clear();
  // Copies the four values; the generator stays as it is.
  void Assign(const TSignature& Source);
  // Writes the Signature element (C14N 1.0, RSA-SHA1, SHA-1, enveloped) into the generator,
  // emptied first; true when the generator recorded no alert (an empty value is one).
  bool GerarXML();
  // Appends the Signature element to the document's generator when the option asks for it,
  // referring to the digits of the document's Id and indented as the document is.
  void GerarEm(TGerador& Destino, TOrvoTagAssinatura Opcao, std::string_view Id);
};

}  // namespace orvo::dfe::qzd
