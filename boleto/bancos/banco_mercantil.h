// boleto/bancos/banco_mercantil.h — Banco Mercantil (bank 389): the nosso número with agency,
// modality and carteira and its check digit, the barcode, the printed fields, the CNAB 400
// remittance and the occurrence tables. Returns are read by the generic readers with this bank's
// widths. The bank has no CNAB 240 remittance here: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoMercantil : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoMercantil(TOrvoBanco& AOwner);
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // No CNAB 240 layout of this bank: a file of headers without titles would be reported as
  // written, so these raise EOrvoBoleto "CNAB 240 não implementado.".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;

  // Agency (4), modality (2), carteira, number (6) and check digit: 15 characters.
  std::string FormatarNossoNumero(TOrvoTitulo& ATitulo);

 private:
  std::string Modalidade();
};

}  // namespace orvo::boleto
