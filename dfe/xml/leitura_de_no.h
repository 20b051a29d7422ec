// dfe/xml/leitura_de_no.h — short forms the service-reply readers share for reading a child
// element of a parsed reply by its local name: its trimmed text, its integer, its date-time.
// A missing parent or child gives an empty text, 0 or the zero date.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"

namespace orvo::dfe {

// The child with this local name; null when the parent is null or has none.
inline TOrvoXmlNode* filho_de(const TOrvoXmlNode* pai, std::string_view nome) {
  return pai ? pai->Childrens().FindAnyNs(nome) : nullptr;
}
inline std::string texto_de(const TOrvoXmlNode* pai, std::string_view nome) {
  return rtl::VarToStr(ConteudoTipadoDoNo(filho_de(pai, nome), TOrvoTipoCampo::tcStr));
}
// The child's digits as a 32-bit integer (0 when absent).
inline int32_t inteiro_de(const TOrvoXmlNode* pai, std::string_view nome) {
  return static_cast<int32_t>(rtl::VarToInt64(ConteudoTipadoDoNo(filho_de(pai, nome), TOrvoTipoCampo::tcInt)));
}
// The child read by a date or date-time field type (the zero date when absent).
inline rtl::TDateTime data_de(const TOrvoXmlNode* pai, std::string_view nome,
                              TOrvoTipoCampo tipo = TOrvoTipoCampo::tcDatHor) {
  return rtl::VarToDateTime(ConteudoTipadoDoNo(filho_de(pai, nome), tipo));
}
// The trimmed value of the node's attribute; empty when either is missing.
inline std::string atributo_de(const TOrvoXmlNode* no, std::string_view nome) {
  return no ? ConteudoDoAtributo(no->Attributes().GetItem(nome)) : std::string();
}

}  // namespace orvo::dfe
