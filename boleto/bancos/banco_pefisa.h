// boleto/bancos/banco_pefisa.h — Pefisa (bank 174): C6's record with the bank's differences. The
// nosso-número digit and most of the 710-character detail are C6's; the header carries no account,
// the detail the transmission code, the nosso número with its digit and no message, and every line
// but the trailer goes without accents. The message record takes the message lines 2 to 5. The
// return reads its own positions; the occurrence table is C6's with seven rows of the bank's own,
// and the reason texts are C6's (a reason in neither list has no text).
#pragma once
#include <string>
#include <vector>

#include "boleto/bancos/banco_c6.h"

namespace orvo::boleto {

// The Pefisa return codes (C6's table with the bank's rows first), read by the layouts on them: the
// value of a code (toRetornoOutrasOcorrencias outside the table), the code of a value (empty for a
// value the table does not give) and the description of a code (empty when it has none).
TOrvoTipoOcorrencia TipoOcorrenciaPefisa(int CodOcorrencia);
std::string CodigoOcorrenciaPefisa(TOrvoTipoOcorrencia TipoOcorrencia);
std::string DescricaoOcorrenciaPefisa(int CodOcorrencia);

class TOrvoBancoPefisa : public TOrvoBancoC6 {
 public:
  explicit TOrvoBancoPefisa(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // Beneficiary code (12), nosso número (10), carteira (2) and "4" or "3" by who prints the slips.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The message lines 2 to 5 in a record 2; empty for a title of one line or none.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  // The agency digit is not demanded.
  void EhObrigatorioAgenciaDV() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // The text of C6's reason lists; empty for a reason in neither.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // "0", carteira, nosso número, a blank and the digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Agency "/" beneficiary code.
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // "Não implementado CNAB240".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // The generic CNAB 240 reader.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 protected:
  std::vector<TCampoCnab> CamposHeader400(int NumeroRemessa) override;
  std::vector<TCampoCnab> CamposDetalhe400(TOrvoTitulo& ATitulo, int ASequencia) override;
  // Neither record carries the account: the transmission code stands in the detail.
  std::string ContaDoRegistro400() override;
  // Without accents, then upper case (the other order would leave "JOSe").
  std::string TextoDoRegistro(const std::string& ALinha) override;
};

}  // namespace orvo::boleto
