// boleto/bancos/banco_safra_bradesco.h — Banco Safra collected through Bradesco (collection kind
// cobSafraBradesco: bank 237 in the barcode, 422 in the files): the nosso-número digit over
// carteira, year and number ("P" where the rule gives 1), the barcode free field, the printed
// fields, the CNAB 400 remittance with the count and total of its titles in the trailer, the
// CNAB 400 return and the occurrence and reason tables. There is no CNAB 240 file of this bank
// here: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

class TOrvoBancoSafraBradesco : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSafraBradesco(TOrvoBanco& AOwner);

  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The header starts a remittance: the count and the total of its titles go back to zero.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // A characteristic other than simple or linked, or a value wider than its field, raises
  // EOrvoBoleto naming the bank, the title and the field: no record of another width is written.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!": no file of empty titles is
  // reported as written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // The titles written since the last header and the sum of their values (this object's own).
  int QuantidadeTitulosRemessa() const { return fQuantidadeTitulos; }
  rtl::Currency TotalTitulosRemessa() const { return fTotalTitulos; }

 private:
  int FNumeroRemessa = 0;
  int fQuantidadeTitulos = 0;
  rtl::Currency fTotalTitulos;
};

}  // namespace orvo::boleto
