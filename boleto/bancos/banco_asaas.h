// boleto/bancos/banco_asaas.h — Asaas (bank 461): what printing a slip needs (the nosso número,
// the beneficiary code and the barcode's free field). The bank exchanges no CNAB files: every
// remittance and return is refused with the bank's own exception before anything is written or
// read.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "foundation/base.h"

namespace orvo::boleto {

class EOrvoBoletoAsaasException : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

class TOrvoBancoAsaas : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoAsaas(TOrvoBanco& AOwner);

  // "111", zeros up to 20 characters less the nosso número's width, the nosso número zero-filled
  // to that width, and the carteira (2).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The agency's check digit is optional at this bank.
  void EhObrigatorioAgenciaDV() override;
  // The nosso número as the title holds it.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // "<agency> / <account without leading zeros>-<digit>".
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
