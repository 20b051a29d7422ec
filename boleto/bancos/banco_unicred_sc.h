// boleto/bancos/banco_unicred_sc.h — Unicred SC: the Unicred layout presented as bank 237
// "BRADESCO", with its own species codes, barcode free field and CNAB 400 detail. The nosso-número
// digit, the printed fields, the CNAB 240 segments, the code tables and the return readers are
// Unicred RS's and the base's.
#pragma once
#include <string>

#include "boleto/bancos/banco_unicred_rs.h"

namespace orvo::boleto {

class TOrvoBancoUnicredSC : public TOrvoBancoUnicredRS {
 public:
  explicit TOrvoBancoUnicredSC(TOrvoBanco& AOwner);

  // Agency (4), characters 2 and 3 of the carteira, nosso número (11), the account's last 7
  // digits and "0".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  // The detail "1", with the first message line in it, and the message record "2" for a title of
  // two message lines or more. A field wider than its place raises EOrvoBoleto naming it.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
};

}  // namespace orvo::boleto
