// boleto/bancos/banco_cora.h — Cora (bank 403): what printing a slip needs (the nosso número with
// the root of the beneficiary's CNPJ, the beneficiary code and the barcode). The bank exchanges no
// CNAB files: every remittance and return is refused with the bank's own exception before
// anything is written or read.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "foundation/base.h"

namespace orvo::boleto {

class EOrvoBoletoCoraException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

class TOrvoBancoCora : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoCora(TOrvoBanco& AOwner);

  // "00000", the printed nosso número (CNPJ root and number) and the carteira (2). A beneficiary
  // whose document gives fewer than eight letters and digits leaves the free field short: the
  // barcode is refused.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The first eight letters and digits of the beneficiary's CNPJ or CPF and the 10-digit number.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The beneficiary's agency as stored.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
