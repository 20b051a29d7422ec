// boleto/bancos/banco_caixa.h — Caixa Econômica Federal (bank 104), registered collection with the
// carteiras "RG" and "SR": the modality (carteira digit and who emits the slip), the 17-digit nosso
// número and its modulo-11 digit (weights 9 to 2), the beneficiary code and its digit, the barcode
// free field, the printed fields, the CNAB 400 remittance (records 0, 1, 2 and 9), the CNAB 400
// return reader and the occurrence, movement and reason tables of both layouts.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoCedente;

class TOrvoCaixaEconomica : public TOrvoBancoClass {
 public:
  explicit TOrvoCaixaEconomica(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string DefineAceiteSimNao(TOrvoTitulo& ATitulo) override;
  void EhObrigatorioAgenciaDV() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // No CNAB 240 layout of this bank yet: a file of headers without titles would be reported as
  // written, so these raise EOrvoBoleto "CNAB 240 não implementado.".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  std::string CalcularDVCedente(TOrvoTitulo& ATitulo);
  std::string CodigoLiquidacao_Descricao(int CodLiquidacao);
  // "11", "14", "21" or "24": the carteira's digit, then who emits the slip.
  std::string MontarCampoModalidade(TOrvoTitulo& ATitulo);
  // The modality and the 15-digit nosso número: 17 digits.
  std::string MontarNossoNumeroComModalidade(TOrvoTitulo& ATitulo);
  int ModalidadeDaCarteira(const std::string& ACarteira, TOrvoTitulo& ATitulo);
  std::string CarteiraDaModalidade(int AModalidade);
  // The beneficiary code of 6 characters, or 7 with the layouts of the 7-digit code.
  std::string FormatarCodigoCedente(const TOrvoCedente& ACedente);

 private:
  bool CodigoCedenteDeSete() const;
  std::string DigitoModulo11(const std::string& ADigitos);
};

}  // namespace orvo::boleto
