#include "nfe/messages/mensagens_comum.h"

#include "foundation/util_xmlhtml.h"

namespace orvo::nfe::mensagens {

std::string TextoEscapado(std::string_view texto) { return foundation::TraduzirEntidadesXml(texto); }

std::string AberturaDaRaiz(std::string_view tag, std::string_view versao) {
  std::string s = "<";
  s.append(tag).append(" xmlns=\"").append(kNamespaceNFe).append("\" versao=\"");
  s.append(TextoEscapado(versao)).append("\">");
  return s;
}

std::string Elemento(std::string_view tag, std::string_view texto) {
  std::string s = "<";
  s.append(tag).append(">").append(TextoEscapado(texto)).append("</").append(tag).append(">");
  return s;
}

}  // namespace orvo::nfe::mensagens
