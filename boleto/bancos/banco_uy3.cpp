// boleto/bancos/banco_uy3.cpp — UY3: identity over Bradesco's layout.
#include "boleto/bancos/banco_uy3.h"

namespace orvo::boleto {

TOrvoBancoUY3::TOrvoBancoUY3(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoUY3).Valores);
}

}  // namespace orvo::boleto
