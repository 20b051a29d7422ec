// boleto/bancos/banco_uy3.h — UY3 (bank 457): Bradesco's slips and files under its own number and
// name.
#pragma once
#include "boleto/bancos/banco_bradesco.h"

namespace orvo::boleto {

class TOrvoBancoUY3 : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoUY3(TOrvoBanco& AOwner);
};

}  // namespace orvo::boleto
