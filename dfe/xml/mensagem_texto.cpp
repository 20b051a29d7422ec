#include "dfe/xml/mensagem_texto.h"

#include "foundation/util_xmlhtml.h"

namespace orvo::dfe {

std::string TextoEscapadoDaMensagem(std::string_view texto) { return foundation::TraduzirEntidadesXml(texto); }

std::string AberturaDaRaizDaMensagem(std::string_view tag, std::string_view namespaceUri, std::string_view versao) {
  std::string s = "<";
  s.append(tag).append(" xmlns=\"").append(namespaceUri).append("\" versao=\"");
  s.append(TextoEscapadoDaMensagem(versao)).append("\">");
  return s;
}

std::string ElementoDaMensagem(std::string_view tag, std::string_view texto) {
  std::string s = "<";
  s.append(tag).append(">").append(TextoEscapadoDaMensagem(texto)).append("</").append(tag).append(">");
  return s;
}

}  // namespace orvo::dfe
