// boleto/bancos/banco_banrisul.h — Banrisul (bank 41): the ASBACE key as the barcode's free field,
// the printed nosso número (8 digits, a point and the key digits of the number), the beneficiary
// field, the CNAB 400 remittance (header, one detail per title, trailer with the total of the
// titles), the CNAB 240 remittance, the return readers of both layouts and the occurrence and reason tables of both layouts.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

class TOrvoBanrisul : public TOrvoBancoClass {
 public:
  explicit TOrvoBanrisul(TOrvoBanco& AOwner);

  void EhObrigatorioAgenciaDV() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The header starts this object's total of the titles afresh; each object keeps its own.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // CNAB 240: segments P and Q, R with a fine, Y-04 with the beneficiary's PIX key and Y-52 with
  // a valued NF-e (version 103 or above); segments carry "*****" until the trailer numbers them
  // through the whole list. The header starts the counts afresh.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  // Agency (4) and beneficiary code: the 13 characters of the CNAB 400 header and details.
  std::string AgenciaECodigo400();
  // Face values of the CNAB 400 details written since this object's last header.
  rtl::Currency fTotalTitulosRemessa;
  // Titles and R and Y segments of the current CNAB 240 batch.
  int fQtdTitulos240 = 0;
  int FiQtdSegmentoR = 0;
  int FiQtdSegmentoY = 0;
};

}  // namespace orvo::boleto
