// boleto/bancos/banco_brb.h — BRB (bank 70): the 25-digit ASBACE key with its two control digits
// and the barcode around it, the printed beneficiary and nosso-número fields, the remittance of a
// 39-character "DCB" header and 400-character details, and the 400-column return with its
// occurrence codes. There is no CNAB 240 file of this bank here: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBRB : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBRB(TOrvoBanco& AOwner);

  // "000", agency (3), account (6), its digit, modality, nosso número (6), "070" and the two
  // control digits. An empty modality raises "Campo Modalidade não informado, impossivel
  // continuar."; an agency, account or nosso número wider than its place raises EOrvoBoleto
  // naming it (cut to its first digits it would be another beneficiary's or title's key).
  std::string MontarChaveASBACE(TOrvoTitulo& ATitulo);
  // The two control digits of the first 23 characters of a key.
  std::string CalculaDigitosChaveASBACE(const std::string& AChave);

  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  // The key is the barcode's free field.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Characters 14 to 25 of the key: modality, nosso número, "070" and the control digits.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // "000-" agency "." account grouped by thousands with a point (whatever the process locale)
  // "-" digit: agency 110, account 123456-1 read "000-110.123.456-1".
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The 39-character "DCB001" header; the remittance number is not part of it.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Sets the title's Instrucao1 and Instrucao2 from its interest, fine, payment limit and protest
  // (the record carries them), then appends the detail. A day count or value wider than its field
  // raises EOrvoBoleto naming the bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!": no file of empty titles is
  // reported as written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // A file whose first line lacks "RETORNO" at 3-9 is refused; the beneficiary is not compared.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
