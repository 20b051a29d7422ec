// dfe/xml/leitura_de_resposta.h — what every reader of a tax-service reply uses, so that a
// reader only names its fields:
// - LerResposta parses the reply and hands its root to the reader; an empty text, a text that
//   does not parse and anything raised while reading give false (what was read before stays).
//   LerSemExcecao is the same guard for a reader that does its own parsing.
// - Short forms that read a child element of a parsed reply by its local name (any namespace
//   prefix): its trimmed text, integer, decimal, date-time or environment code, and an
//   element's attribute. A missing parent, child or attribute gives an empty text, 0 or the
//   zero date, so a reply without a group is read as empty, never as garbage.
// - The same short forms over the older text reader (TLeitor), for its current group.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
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

// ---- Children of a parsed reply ---------------------------------------------------------

// The first child with that local name, whatever its prefix; null when the parent is null or
// has none.
const TOrvoXmlNode* Filho(const TOrvoXmlNode* pai, std::string_view tag);
// The child's content as a value of the field type (ConteudoTipadoDoNo): the empty value of
// the type when it is missing; a malformed date or time raises.
rtl::Variant Conteudo(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo);
std::string Texto(const TOrvoXmlNode* pai, std::string_view tag);
// The child's digits as a 32-bit integer; 0 when absent.
int32_t Inteiro(const TOrvoXmlNode* pai, std::string_view tag);
double Decimal(const TOrvoXmlNode* pai, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDe2);
// The child read by a date or date-time field type; the zero date when absent.
rtl::TDateTime DataHora(const TOrvoXmlNode* pai, std::string_view tag,
                        TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor);
// The environment code of the child "tpAmb"; a missing code or one outside the table is
// production.
TOrvoTipoAmbiente Ambiente(const TOrvoXmlNode* pai);
// The trimmed value of the element's attribute; empty when the element or the attribute is
// missing.
std::string Atributo(const TOrvoXmlNode* no, std::string_view nome);

// ---- Fields of the older text reader's current group ------------------------------------

std::string Texto(TLeitor& leitor, std::string_view tag);
int32_t Inteiro(TLeitor& leitor, std::string_view tag);
double Decimal(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDe2);
rtl::TDateTime DataHora(TLeitor& leitor, std::string_view tag, TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor);
// As above: a missing code or one outside the table is production.
TOrvoTipoAmbiente Ambiente(TLeitor& leitor);

}  // namespace orvo::dfe::resposta
