// monitor/tests/banco_exemplo.cpp — a made-up bank, EXEMPLO (number 999), on Bradesco's layout,
// added the way a bank on a layout the house has is added: its class, taking its values from its
// row, and its one row. It is kept out of the product's table: the row is given to
// AcrescentarLinhaBanco when the test build orvo_monitor_banco_exemplo starts, so its kind is the
// one after the table's last.
#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/linha_banco.h"

namespace orvo::boleto {
namespace {

constexpr TOrvoTipoCobranca cobBancoExemplo = static_cast<TOrvoTipoCobranca>(kQuantidadeTiposCobranca);

class TOrvoBancoExemplo : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoExemplo(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
    AssumirValores(LinhaDoBanco(cobBancoExemplo).Valores);
  }
};

const bool kBancoExemploAcrescentado = [] {
  AcrescentarLinhaBanco(
      ORVO_BANCO_LINHA(cobBancoExemplo, TOrvoBancoExemplo, 999, 1, "EXEMPLO", 11, 4, 7, 2, 0, BuscaPadrao()));
  return true;
}();

}  // namespace
}  // namespace orvo::boleto
