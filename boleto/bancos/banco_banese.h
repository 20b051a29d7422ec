// boleto/bancos/banco_banese.h — Banese (bank 47): the nosso-número digit over agency and number,
// the printed nosso número, the ASBACE key of the barcode's free field, the CNAB 400 and CNAB 240
// remittances and returns, and the occurrence, reason and liquidation-channel tables.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBanese : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBanese(TOrvoBanco& AOwner);

  // The key of the last barcode built, in groups of four separated by a blank; writing stores the
  // text as given.
  std::string ASBACE() const;
  void SetASBACE(const std::string& Valor) { fASBACE = Valor; }
  // Agency (2), account (8) and its digit, printed nosso número (9), "047" and the two control
  // digits. A key base that is not 23 digits (an agency of another width, an account digit of
  // more than one character) raises EOrvoBoleto: its digits would not be the bank's.
  std::string CalcularCampoASBACE(TOrvoTitulo& ATitulo);
  // The text of a liquidation channel of the CNAB 240 return; empty for one the bank does not list.
  static std::string CodigoLiquidacao_Descricao(int Codigo);

  // The agency's and the account's digits are optional at this bank.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  // Modulo 11 (weights 2 to 9) over the agency in three digits and the nosso número's last eight.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  // The ASBACE key, kept for ASBACE().
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The nosso número followed by its digit, read as a number, in nine digits. A number of nine
  // significant digits has no room for its digit: EOrvoBoleto naming it.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // A field wider than its place, or an issuer the bank has no codes for, raises EOrvoBoleto
  // naming the bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // Starts a file: the batch counters go back to zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Segments P, Q and R, all three under the title's number in the batch.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  double fValorTotalDocs = 0;
  int fQtRegLote = 0;
  int fRegLote = 0;
  std::string fASBACE;
};

}  // namespace orvo::boleto
