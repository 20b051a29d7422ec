// boleto/bancos/banco_caixa.h — Caixa Econômica Federal (bank 104), registered collection with the
// carteiras "RG" and "SR": the modality (carteira digit and who emits the slip), the 17-digit nosso
// número and its modulo-11 digit (weights 9 to 2), the beneficiary code and its digit, the barcode
// free field, the printed fields, the CNAB 400 remittance (records 0, 1, 2 and 9), the CNAB 400
// return reader and the occurrence, movement and reason tables of both layouts.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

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
  // The CNAB 240 file has one batch: file and batch headers, segments P, Q, R (and S when the
  // title has messages) per title, batch and file trailers. The header starts the counts afresh,
  // so a remittance abandoned half-way never leaks into the next file.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // Message lines 1 and 2 (80 characters) and lines 3 to 7 (200 characters).
  std::string MontarMensagemSegmentoR(TOrvoTitulo& ATitulo);
  std::string MontarMensagensSegmentoS(TOrvoTitulo& ATitulo);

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
  // Segments written to the current batch and the sum of their titles' values.
  int fQtRegLote = 0;
  rtl::Currency fValorTotalDocs;
  // Titles written to the current batch (the remittance list holds lines, not one item per title).
  int fQtdTitulosLote = 0;

  bool CodigoCedenteDeSete() const;
  std::string DigitoModulo11(const std::string& ADigitos);
};

}  // namespace orvo::boleto
