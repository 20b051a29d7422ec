// boleto/bancos/banco_uy3.cpp — UY3: identity over Bradesco's layout.
#include "boleto/bancos/banco_uy3.h"

namespace orvo::boleto {

TOrvoBancoUY3::TOrvoBancoUY3(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  fpDigito = 2;
  fpNome = "UY3";
  fpNumero = 457;
  fpTamanhoMaximoNossoNum = 11;
}

}  // namespace orvo::boleto
