#include "nfe/messages/mensagens_comum.h"

#include "dfe/xml/mensagem_texto.h"

namespace orvo::nfe::mensagens {

std::string TextoEscapado(std::string_view texto) { return dfe::TextoEscapadoDaMensagem(texto); }

std::string AberturaDaRaiz(std::string_view tag, std::string_view versao) {
  return dfe::AberturaDaRaizDaMensagem(tag, kNamespaceNFe, versao);
}

std::string Elemento(std::string_view tag, std::string_view texto) { return dfe::ElementoDaMensagem(tag, texto); }

}  // namespace orvo::nfe::mensagens
