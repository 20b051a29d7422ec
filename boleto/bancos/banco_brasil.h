// boleto/bancos/banco_brasil.h — Banco do Brasil (bank 001): the nosso número by the length of the
// convênio (4, 5, 6 or 7 characters, and the 17-digit free number of carteiras 16/18 and 17/18),
// its check digit, the printed fields and the barcode. Its CNAB records are not written yet: it
// writes and reads no CNAB file.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBrasil : public TOrvoBancoSemCnab {
 public:
  explicit TOrvoBancoBrasil(TOrvoBanco& AOwner);
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  // The whole nosso número as the bank prints and encodes it: convênio prefix and number.
  std::string FormatarNossoNumero(TOrvoTitulo& ATitulo);

 protected:
  int fQtMsg = 0;
};

}  // namespace orvo::boleto
