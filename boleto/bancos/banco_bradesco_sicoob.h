// boleto/bancos/banco_bradesco_sicoob.h — Sicoob collected through Bradesco (collection kind
// cobBradescoSICOOB: bank 237 in the barcode, 756 in the files): the nosso-número digit over "9",
// year, convênio and number ("P" where the rule gives 1), the barcode free field, the printed
// fields, the CNAB 400 remittance with its optional message record, the CNAB 400 return and the
// occurrence and reason tables. There is no CNAB 240 file of this bank here: asking for one is
// refused.
#pragma once
#include <string>

#include "boleto/bancos/banco_bradesco.h"

namespace orvo::boleto {

class TOrvoBancoBradescoSICOOB : public TOrvoBancoBradesco {
 public:
  explicit TOrvoBancoBradescoSICOOB(TOrvoBanco& AOwner);

  // Two-digit year of issue, the convênio in three digits and the nosso número (six). A convênio
  // of more than three digits raises EOrvoBoleto naming it: cut, it would be another one's.
  std::string MontarNossoNumeroBase(TOrvoTitulo& ATitulo);

  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  // The text-keyed form reads the code as a number (a blank one as 0).
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // Year, convênio, nosso número and digit without separators: "230070000456".
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The detail and, when the title's message has more than one line, the message record. A value
  // or day count wider than its field raises EOrvoBoleto naming the bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!": no file of empty titles is
  // reported as written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // A header without 756 at 77-79 is refused; blank reason pairs read as 0, any other text that
  // is not a number is an error naming the line.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
