// boleto/bancos/banco_bic.h — Bic collection through Bradesco (collection kind cobBicBanco, bank
// 237): the printed nosso-número digit ("P" where the rule gives 1) and the digit the remittance
// file carries, the barcode, the printed fields, the CNAB 400 remittance of two records per title
// (the title, then its guarantor) and the code tables. Its returns are read by the generic
// readers with this layout's tables; there is no CNAB 240 remittance: asking for one is refused.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBic : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBic(TOrvoBanco& AOwner);

  // Over carteira, modality, beneficiary code and number, weights 2 to 7: "P" for remainder 1.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Agency, carteira, modality, beneficiary code, nosso número, account and "0": each part fitted
  // to its width, a longer one refused naming it.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Record 1 with the title and record 2 with its guarantor. A carteira without a one-character
  // code, protest days above 99 or amounts wider than their fields raise EOrvoBoleto naming the
  // bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;

  // Over the modality and the number, weights 2 to 9: remainders 0 and 10 give "1", 1 gives "0".
  std::string CalcularDigitoVerificadorArquivo(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
