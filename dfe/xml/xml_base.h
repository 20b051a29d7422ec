// dfe/xml/xml_base.h — what the newer writers, readers and service messages share around
// the document model: the enveloped XML signature record (its values, its text form and its
// reading from a parsed Signature element), the one reading of an element's text as a typed
// value, and the text cleaners of field contents, namespace prefixes and CDATA sections.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

class TOrvoXmlNode;
class TOrvoXmlAttribute;

// Algorithm identifiers of the XML Signature and XML Encryption recommendations.
inline constexpr std::string_view kXmlDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr std::string_view kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr std::string_view kEnvelopedSignature = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr std::string_view kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr std::string_view kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr std::string_view kRsaSha512 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr std::string_view kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
inline constexpr std::string_view kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr std::string_view kSha512 = "http://www.w3.org/2001/04/xmlenc#sha512";

// The values of one enveloped signature. IdSignature and IdSignatureValue are attribute
// texts written into the Signature and SignatureValue start tags as they stand, with their
// leading blank (" Id=\"assinatura\""), empty when not wanted.
class TSignature {
 public:
  std::string URI;  // "#" and the Id of the signed element
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
  std::string IdSignature;
  std::string IdSignatureValue;

  void Clear();
  void Assign(const TSignature& Source) { *this = Source; }
  // The Signature element on one line (C14N 1.0, RSA-SHA1, SHA-1), the values unescaped.
  std::string GerarXML() const;
};

// The element's text as a value of the field type: 0 (a float for the decimal types), false
// or empty text when the node is null or its trimmed text is empty. Integer types keep a
// leading minus sign; dates, times and decimals are read by the type's form. A malformed
// date or time raises EConvertError.
rtl::Variant ConteudoTipadoDoNo(const TOrvoXmlNode* ANode, TOrvoTipoCampo Tipo);
// The attribute's trimmed value; empty for null.
std::string ConteudoDoAtributo(const TOrvoXmlAttribute* AAttribute);
// The trimmed text of the child named exactly "CNPJ", or when that is empty of "CPF".
std::string CNPJouCPFDoNo(const TOrvoXmlNode* ANode);
// Fills the signature from a Signature element (children looked up by local name); missing
// elements give empty texts. Nothing for null.
void LerAssinaturaXml(const TOrvoXmlNode* ANode, TSignature& Signature);

// ---- Text helpers ----------------------------------------------------------------------

// A field text made fit for a layout: accents off (RetirarAcentos), runs of blanks collapsed
// (RetirarEspacos), line breaks replaced by QuebraLinha (SubstituirQuebras), trimmed.
std::string TratarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos, bool SubstituirQuebras,
                           std::string_view QuebraLinha);
// Line breaks removed and every blank run next to a tag ("> " or " <") dropped.
std::string CompactarEspacosDeTags(std::string_view Texto);
// "<" and ">" as "&lt;" and "&gt;" ("&" stays), to embed one XML text in another.
std::string EscaparMenorMaior(std::string_view Texto);
// "&lt;", then "&gt;", then "&quot;" back to their characters.
std::string DesescaparMenorMaior(std::string_view Texto);
std::string EnvolverEmCDATA(std::string_view Texto);
// Every "<![CDATA[" and then every "]]>" deleted.
std::string RemoverMarcasCDATA(std::string_view Texto);
// For each prefix in order, "<" + prefix becomes "<" and "</" + prefix becomes "</".
std::string RemoverPrefixos(std::string_view Texto, const std::vector<std::string>& Prefixos);
// RemoverPrefixos with "ns1:" to "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:", "s01:".
std::string LimparPrefixosPadrao(std::string_view Texto);
// Line feeds, "<br>" forms (as ";"), carriage-return references, doubly escaped brackets,
// tabs and line breaks taken out of a reply text.
std::string LimparQuebrasEMarcas(std::string_view Texto);
// "True" when the text is "true" in any case, else "False".
std::string NormalizarTextoBooleano(std::string_view Texto);

// ---- Shared by the writers and readers -------------------------------------------------

// The number of decimals of a decimal field type (tcDe1..tcDe10); 0 for the other types.
int casas_decimais(TOrvoTipoCampo tipo);
// The integer written in a field text: its digits only (anything else is ignored), negative
// when the trimmed text begins with "-"; `ok` is false when the digits do not make a number
// of the width (32 or 64 bits), and the result is then 0.
int64_t inteiro_dos_digitos(std::string_view texto, bool bits64, bool& ok);

}  // namespace orvo::dfe
