// dfe/xml/leitura_de_resposta.h — what every reader of a tax-service reply uses, so that a
// reader only names its fields:
// - LerResposta parses the reply and hands its root to the reader; an empty text, a text that
//   does not parse and anything raised while reading give false (what was read before stays),
//   and the cause of that false is kept for the thread (CausaDaFalha) until its next read.
//   LerSemExcecao is the same guard for a reader that does its own parsing. ExigirLeitura
//   turns a false into the failure of the service's answer, naming the cause.
// - Short forms that read a child element of a parsed reply by its local name (any namespace
//   prefix): its trimmed text, integer, decimal, date-time or environment code, and an
//   element's attribute. A missing parent, child or attribute, or an empty field, gives an
//   empty text, 0 or the zero date, so a reply without a group is read as empty. A field
//   holding text that is no value of its type (or a code its table lacks) raises
//   EOrvoDFeException: Campo <grupo/tag> com conteúdo inválido: "<text>".
// - The same short forms over the older text reader (TLeitor), for its current group.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "dfe/exceptions.h"
#include "dfe/xml/qzd_leitor.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe::resposta {

// ---- Reading a reply without raising ----------------------------------------------------

// Runs `ler` and gives its answer; false when it raises (what it read before stays).
bool LerSemExcecao(const std::function<bool()>& ler);
// Parses the reply (its UTF-8 bytes as they are) and gives `ler` its root element, whose
// answer is the result; false for an empty text, a text that does not parse or anything
// raised while reading.
bool LerResposta(std::string_view xml, const std::function<bool(const TOrvoXmlNode*)>& ler);
// Why the last LerResposta or LerSemExcecao of this thread gave false (the message of what it
// raised, "resposta vazia", "resposta sem o conteúdo esperado"); empty after one that gave true.
const std::string& CausaDaFalha();
// Nothing when `lida`; otherwise raises EOrvoDFeException "Resposta do serviço ilegível: "
// followed by CausaDaFalha(), to be called right after the read that gave `lida`.
void ExigirLeitura(bool lida);

// The day of an event of a reply, from the text of its dhEvento ("YYYY-MM-DD…"), which files
// the event under its month. A text that holds no such day (empty, cut, an impossible date) raises
// EOrvoDFeException "Resposta do serviço ilegível: Campo <infEvento/dhEvento> com conteúdo
// inválido: "<text>"": an event is never filed under another month than its own.
rtl::TDateTime DiaDoEvento(std::string_view dhEvento);

// ---- Children of a parsed reply ---------------------------------------------------------

// The first child with that local name, whatever its prefix; null when the parent is null or
// has none.
const TOrvoXmlNode* Filho(const TOrvoXmlNode* pai, std::string_view tag);
// The child's content as a value of the field type (as ConteudoTipadoDoNo reads it): the empty
// value of the type when it is missing or empty; a text that is no value of the type raises
// naming the field. Integers are a sign and digits in the type's range; decimals are digits with
// at most one '.' (no ',' or thousands marks); a date is a whole year, month and day (a date-only field also takes a year and
// month), a time its hours and minutes; a boolean is "true" or "false".
rtl::Variant Conteudo(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo);
std::string Texto(const TOrvoXmlNode* pai, std::string_view tag);
// The child as a 32-bit integer; 0 when absent or empty.
int32_t Inteiro(const TOrvoXmlNode* pai, std::string_view tag);
double Decimal(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDe2);
// The child read by a date or date-time field type; the zero date when absent.
rtl::TDateTime DataHora(const TOrvoXmlNode* pai, std::string_view tag,
                        TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor);
// The environment code of the child "tpAmb"; a missing or empty code is production, one outside
// the table raises naming the field.
TOrvoTipoAmbiente Ambiente(const TOrvoXmlNode* pai);
// Raises EOrvoDFeException naming the child of `pai` and its text as no value of its type.
[[noreturn]] void CampoInvalido(const TOrvoXmlNode* pai, std::string_view tag, std::string_view texto);
// A code of the child through its table's converter (`bool& ok, text`): a missing or empty code
// gives what the converter gives for no text; one the table lacks raises naming the field.
template <class FConverter>
auto Codigo(const TOrvoXmlNode* pai, std::string_view tag, FConverter&& converter) {
  const std::string texto = Texto(pai, tag);
  bool ok = false;
  auto valor = converter(ok, texto);
  if (!ok && !texto.empty()) CampoInvalido(pai, tag, texto);
  return valor;
}
// An event type through its family's converter: a code of the shape of one (digits) that the
// family's table lacks is a type newer than the table (the services add types; a note's consult
// lists all its events) and reads as `naoMapeado`; only a text that is no code raises.
template <class T, class FConverter>
T CodigoDeEvento(const TOrvoXmlNode* pai, std::string_view tag, T naoMapeado, FConverter&& converter) {
  const std::string texto = Texto(pai, tag);
  bool ok = false;
  const T valor = converter(ok, texto);
  if (ok || texto.empty()) return valor;
  if (texto.find_first_not_of("0123456789") != std::string::npos) CampoInvalido(pai, tag, texto);
  return naoMapeado;
}
// The environment code of the child "tpAmb", which the reply must carry: a missing or empty
// code, or one outside the table, raises naming the field.
TOrvoTipoAmbiente AmbienteExigido(const TOrvoXmlNode* pai);
// An authorisation (a protocol's cStat 100 or 150) is known by its protocol number, fifteen
// digits: raises naming the field of `inf` when nProt is not. Any other status is left as read.
// (The digest is optional in the layouts; the document's own is compared where it is applied.)
void ExigirProtocoloDeAutorizacao(const TOrvoXmlNode* inf, int32_t cStat, std::string_view nProt);
// The trimmed value of the element's attribute; empty when the element or the attribute is
// missing.
std::string Atributo(const TOrvoXmlNode* no, std::string_view nome);

// ---- Fields of the older text reader's current group ------------------------------------

std::string Texto(TLeitor& leitor, std::string_view tag);
int32_t Inteiro(TLeitor& leitor, std::string_view tag);
double Decimal(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDe2);
rtl::TDateTime DataHora(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor);
// As above: a missing or empty code is production, one outside the table raises.
TOrvoTipoAmbiente Ambiente(TLeitor& leitor);
// As ExigirProtocoloDeAutorizacao, naming the field of the reader's current group.
void ExigirProtocoloDeAutorizacao(TLeitor& leitor, int32_t cStat, std::string_view nProt);

}  // namespace orvo::dfe::resposta
