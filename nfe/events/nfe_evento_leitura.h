// nfe/events/nfe_evento_leitura.h — the reader of an NF-e event's infEvento, wherever the event
// stands (a stored event, a processed event, a batch request, a distribution wrapper, a
// situation query's reply). A number, date or code field whose text is no value of its type or
// table raises EventoException with
//   Campo <grupo/tag> com conteúdo inválido: "<text>"
// an empty or missing field reads as the empty value of its type.
#pragma once
#include <string_view>

#include "dfe/xml/xml_document.h"
#include "nfe/events/nfe_evento_class.h"

namespace orvo::nfe {

// Fills the event from its infEvento element; nothing for a null element.
void LerInfEventoNFe(const dfe::TOrvoXmlNode* inf, TInfEvento& e);

// The infEvento of the event a document carries, by its root: evento, procEventoNFe,
// envEvento (its first event) and NFeDFe; null for any other root or an event without one.
const dfe::TOrvoXmlNode* InfEventoDoDocumentoNFe(const dfe::TOrvoXmlNode* raiz);

}  // namespace orvo::nfe
