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
// Whether a protocol or event naming the access key `chave` is about the document whose
// infXXX Id attribute is `id`: both carry the same digits, and some. A processed file may join a
// document with another one's protocol; that protocol is not this document's.
bool ChaveDoDocumento(std::string_view chave, std::string_view id);
// Whether a processed file carries the registered cancellation of the document whose infXXX Id is
// `id`: an event answer `resposta` (e.g. "retEventoCTe") beside the protocol or inside a group
// `grupo` (e.g. "procCancCTe"; none when empty) whose infEvento registers it for the key in
// `campoChave`. Names are matched whatever their namespace prefix.
bool CancelamentoNoProcessado(const TOrvoXmlNode* processado, std::string_view resposta, std::string_view grupo,
                              std::string_view campoChave, std::string_view id);
// The same for any event: an answer of event `tpEvento` with one of the statuses `situacoes` for
// that key.
bool EventoNoProcessado(const TOrvoXmlNode* processado, std::string_view resposta, std::string_view grupo,
                        std::string_view campoChave, std::string_view id, std::string_view tpEvento,
                        const std::vector<std::string_view>& situacoes);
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
// Whether TratarTextoXml leaves the text as it is whatever its options: printable ASCII, not
// empty, no blank at either end and no two blanks together (most field texts).
bool TextoXmlJaTratado(std::string_view Texto);
// A reply without any formatting between its tags: where only blanks stand between two tags (or
// before the first, after the last), they all go, spaces too, and the references of breaks and
// tabs with them; at every depth of escaping, as LimparQuebrasEMarcas. Every other text stays
// whole, its own line breaks and blanks at either end with it.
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
// A reply without the formatting between its tags: where only blanks stand between two tags (or
// before the first, after the last), the line feeds, carriage returns and tabs and their references
// ("&#xD;", "&#13;", "&#10;"...) go, the spaces stay; the same between the tags of an answer escaped
// into a text ("&lt;a&gt;" ... "&lt;/a&gt;"), at every depth of escaping. The "<br>" forms a city
// writes bare ("<br >", "<br>", "</br>") become ";". Every other text is the city's own and stays
// whole: a line break inside a description or a message reaches the reader, and so does an escaped
// "<" or ">" of a text ("&amp;lt;" in an escaped answer).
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

// The number written at characters `inicio` .. `inicio + tamanho - 1` of a date or time text;
// EConvertError when it is none. The "ou_zero" form gives 0 instead (seconds may be left out).
uint16_t parte_numerica(std::string_view texto, int inicio, int tamanho);
uint16_t parte_numerica_ou_zero(std::string_view texto, int inicio, int tamanho);

// Field texts of the date and time types: tcDat "yyyy-mm-dd", tcDatCFe "yyyymmdd", tcDatVcto
// "dd/mm/yyyy", tcDatUSA "mm/dd/yyyy", tcDatBol "ddmmyyyy", tcDatHor "yyyy-mm-ddThh:nn:ss",
// tcDatHorCFe "yyyymmddhhnnss", tcHor "hh:nn:ss", tcHorCFe "hhnnss". Whether the value counts
// as absent: for the time types when hours, minutes and seconds are all 0, for the others
// when its day is the zero date (30 December 1899).
bool eh_tipo_data_hora(TOrvoTipoCampo tipo);
std::string texto_data_campo(rtl::TDateTime valor, TOrvoTipoCampo tipo);
bool data_campo_vazia(rtl::TDateTime valor, TOrvoTipoCampo tipo);
// The value's text read as a 32- or 64-bit integer, in decimal; "0" when it is none.
std::string texto_inteiro_campo(const rtl::Variant& valor, bool bits64);
// The value as a number with exactly `casas` decimals, no grouping and `separador` as the
// decimal character; false, the text "0.00" and the number 0 when it is no number.
bool texto_decimal_campo(const rtl::Variant& valor, int casas, char32_t separador, std::string& texto,
                         double& numero);
// The shortest exact form of texto_decimal_campo's text for a number that has no more decimals
// than `casas` (at most 15 significant digits, finite): false, `texto` left in no known state,
// for any other number, which texto_decimal_campo writes by its mask.
bool texto_decimal_exato(double numero, int casas, char32_t separador, std::string& texto);
// The text left-filled with "0" up to `minimo` characters (never cut).
std::string completar_zeros_ate(std::string_view texto, int minimo);
// The value as a Boolean: a Boolean as it is, a number true when not 0, a text true when it
// is "true" in any case or a number other than 0.
bool booleano_do_valor(const rtl::Variant& valor);
// A field value formatted by its type for the writers: the text, whether it counts as absent
// (an integer or decimal 0 only when `opcional`), and for tcEsp whether the text is not made of
// digits only. For the decimal types `minimo` and `maximo` are raised by one for the decimal
// character unless decimals are suppressed; whole values are then written without decimals.
// Text types and integers are left-filled with "0" up to `minimo` where the layout says so.
struct TCampoFormatado {
  std::string texto;
  bool vazio = false;
  bool conteudoInvalido = false;
  // A decimal value seen to carry no more decimals than the field takes (false when not known).
  bool dentroDasCasas = false;
};
TCampoFormatado formatar_campo(TOrvoTipoCampo tipo, const rtl::Variant& valor, bool opcional, char32_t separador,
                               bool suprimirDecimais, int& minimo, int& maximo);
// An alert from its template: "%TAGNIVEL%" (only when a group path is given), then "%TAG%",
// "%ID%", "%MSG%" and "%DESCRICAO%" (the description trimmed) replaced everywhere.
std::string preencher_alerta(std::string_view formato, const std::string* tagNivel, std::string_view id,
                             std::string_view tag, std::string_view msg, std::string_view descricao);

}  // namespace orvo::dfe
