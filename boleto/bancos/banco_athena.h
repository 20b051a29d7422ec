// boleto/bancos/banco_athena.h — Athena, whose files are Bradesco's (bank 237) with a header of its
// own ("000", "ATHENABANCO") and a detail that is Bradesco's record 1 with the carteira, agency and
// account block zeroed; no message or guarantor record follows it.
#pragma once
#include <string>

#include "boleto/bancos/banco_bradesco.h"

namespace orvo::boleto {

class TOrvoBancoAthenaBradesco : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoAthenaBradesco(TOrvoBanco& AOwner);

  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // One line per title: Bradesco's record 1 (444 characters with an NF-e key) with 21 to 37 zeros.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
};

}  // namespace orvo::boleto
