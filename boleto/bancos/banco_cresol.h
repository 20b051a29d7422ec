// boleto/bancos/banco_cresol.h — Cresol (bank 133) issuing under its own number. From Cresol SC/RS it
// keeps the nosso-número digit, the barcode and beneficiary code, the CNAB 400 remittance and
// reader and the occurrence and reason tables (all of them now saying 133 and "Cresol"); it adds
// the CNAB 240 remittance (the general headers under the name "CRESOL CONFEDERAÇÃO", segments P and
// Q and, for a second or third discount or a fine, R; the general trailers) and its own CNAB 240
// reader.
#pragma once
#include <string>

#include "boleto/bancos/banco_cresol_scrs.h"

namespace orvo::boleto {

class TOrvoBancoCresol : public TOrvoBancoCresolSCRS {
 public:
  explicit TOrvoBancoCresol(TOrvoBanco& AOwner);

  // "2" for a fine above zero, else "1".
  std::string DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) override;
  // 38 in a CNAB 240 return, 71 in a CNAB 400 one.
  int DefinePosicaoNossoNumeroRetorno() override;
  // The nosso número, "-" and its digit (no carteira in front).
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The general file and batch headers with "CRESOL CONFEDERAÇÃO" as the bank's name; the layout's
  // name is back to "Cresol" afterwards, also when the header fails. A new remittance starts its
  // counters here, so one abandoned before its trailer leaves nothing behind.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Segments P and Q, and R when the title has a second or third discount or a fine; each numbered
  // from the batch's record count.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  std::string MovimentoRemessa240(TOrvoTitulo& ATitulo);
  std::string SegmentoP(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
  std::string SegmentoQ(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
  std::string SegmentoR(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento);
};

}  // namespace orvo::boleto
