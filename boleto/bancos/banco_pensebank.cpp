// boleto/bancos/banco_pensebank.cpp — PenseBank: the printed fields and the barcode over the Banco
// do Brasil layout.
#include "boleto/bancos/banco_pensebank.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

TOrvoBancoPenseBank::TOrvoBancoPenseBank(TOrvoBanco& AOwner) : TOrvoBancoBrasil(AOwner) {
  // Number, digit and widths are Banco do Brasil's.
  AssumirValores(LinhaDoBanco(cobPenseBankAPI).Valores);
  fpCodigosMoraAceitos = "0123";
}

std::string TOrvoBancoPenseBank::FormatarNossoNumero(TOrvoTitulo& ATitulo) {
  return "000" + TOrvoBancoBrasil::FormatarNossoNumero(ATitulo);
}

std::string TOrvoBancoPenseBank::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return "000" + TOrvoBancoBrasil::MontarCampoNossoNumero(ATitulo);
}

std::string TOrvoBancoPenseBank::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Conta()), conta)) conta = 0;
  return rtl::Trim(cedente.Agencia()) + "/" + std::to_string(conta);
}

std::string TOrvoBancoPenseBank::MontarCampoCarteira(TOrvoTitulo& ATitulo) { return ATitulo.Carteira(); }

std::string TOrvoBancoPenseBank::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  // The barcode carries the Banco do Brasil number: this bank's own form without its "000".
  return MontarCodigoBarrasDoNumero(ATitulo, FormatarNossoNumero(ATitulo).substr(3));
}

}  // namespace orvo::boleto
