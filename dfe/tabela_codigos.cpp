// dfe/tabela_codigos.cpp — the comparison and the failure of the code-table look-ups.
#include "dfe/tabela_codigos.h"

#include "foundation/base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe::detail {

bool MesmoTextoSemCaixa(std::string_view a, std::string_view b) { return orvo::rtl::SameText(a, b); }

void CodigoInvalido(std::string_view tipo, std::string_view texto) {
  std::string mensagem = "Valor string inválido para ";
  mensagem.append(tipo).append(": ").append(texto);
  throw foundation::EOrvoConversaoEnumeradoException(mensagem);
}

}  // namespace orvo::dfe::detail
