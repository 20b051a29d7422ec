// boleto/bancos/banco_pensebank.h — PenseBank, a collection service on Banco do Brasil (bank 001):
// the Banco do Brasil layout with its own name and interest codes, the printed nosso número with a
// "000" prefix, the beneficiary code without check digits and the carteira without modality. Its
// remittances, returns and code tables are those of Banco do Brasil.
#pragma once
#include <string>

#include "boleto/bancos/banco_brasil.h"

namespace orvo::boleto {

class TOrvoBancoPenseBank : public TOrvoBancoBrasil {
 public:
  explicit TOrvoBancoPenseBank(TOrvoBanco& AOwner);
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Its own barcode and nosso número: the three as each of their methods gives them.
  TValoresDoTitulo MontarValoresDoTitulo(TOrvoTitulo& ATitulo) override {
    return TOrvoBancoClass::MontarValoresDoTitulo(ATitulo);
  }
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  // "000" and the Banco do Brasil nosso número. The inherited remittance records keep using the
  // Banco do Brasil form.
  std::string FormatarNossoNumero(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
