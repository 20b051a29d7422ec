// boleto/bancos/banco_citibank.h — Citibank (bank 745): the nosso-número digit (modulo 11), the
// barcode's free field, the printed fields and the CNAB 240 remittance (file and batch headers,
// segments P and Q of each title, batch and file trailers). Returns are read by the generic
// readers. The bank takes no CNAB 400 remittance.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoCitiBank : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoCitiBank(TOrvoBanco& AOwner);

  // The agency's and the account's digits are optional at this bank.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  // Modulo 11 with weights 2 to 9 over the 11-digit nosso número; remainders 0 and 1 give 0.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // "3", the carteira (3), the account's digits 2 to 10 (with its check digit after them), the
  // nosso número and its digit.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The nosso número, "-" and its digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // The agency's last five characters, "/" and the account, each followed by "-" and its digit
  // when it has one.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // CNAB 400 is refused before anything is written: the bank has no detail record in that layout.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Starts a remittance: the titles and their total go back to zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Segments P (2i + 1) and Q (2i + 2) of the remittance's i-th title (from 0).
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // The batch trailer with the titles of this remittance and their total, and the file trailer.
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;

 private:
  double fValorTotalDocs = 0;
  int fQtdTitulos = 0;
};

}  // namespace orvo::boleto
