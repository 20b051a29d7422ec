// boleto/bancos/banco_pine_bradesco.h — Pine titles issued through Bradesco (bank 237, correspondent
// 643): Bradesco's nosso-número digit (modulo 11 over carteira and number, "P" for remainder 1),
// Bradesco's barcode free field and printed fields, and Pine's remittance and return with the
// nosso-número block, the emission code and the correspondent's nosso número of Bradesco.
#pragma once
#include <string>

#include "boleto/bancos/banco_pine.h"

namespace orvo::boleto {

class TOrvoBancoPineBradesco : public TOrvoBancoPine {
 public:
  explicit TOrvoBancoPineBradesco(TOrvoBanco& AOwner);

  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // Agency (4), carteira (2), nosso número (11), the account's last 7 digits and "0".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumeroRemessa(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoEmissaoRemessa(TOrvoTitulo& ATitulo) override;
  void LerNossoNumeroRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) override;
};

}  // namespace orvo::boleto
