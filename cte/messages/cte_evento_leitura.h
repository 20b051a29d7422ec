// cte/messages/cte_evento_leitura.h — the reader of a CT-e event's infEvento, wherever the event
// stands (a stored event, a processed event, a situation query's reply). A number, date or code
// field whose text is no value of its type or table raises EOrvoCTeException with
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
// an empty or missing field reads as the empty value of its type, but for tpAmb, which an event
// must name (its absence failed the read before, too).
#pragma once

#include "cte/messages/cte_evento_class.h"
#include "dfe/xml/xml_document.h"

namespace orvo::cte {

// Fills the event from its infEvento element; nothing for a null element.
void LerInfEventoCTe(const dfe::TOrvoXmlNode* inf, TInfEvento& e);

// The infEvento of the event a document carries, by its root: procEventoCTe, eventoCTe and
// evento; null for any other root or an event without one.
const dfe::TOrvoXmlNode* InfEventoDoDocumentoCTe(const dfe::TOrvoXmlNode* raiz);

}  // namespace orvo::cte
