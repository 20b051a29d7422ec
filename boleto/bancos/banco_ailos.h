// boleto/bancos/banco_ailos.h — Ailos (bank 85, the former Cecred): the full nosso número of the
// account and the sequence, its check digit, the barcode free field, the printed fields, the CNAB
// 400 remittance (detail "7" and fine record "5") and return, the CNAB 240 remittance (segments P,
// Q, R and S) and return, and the occurrence and reason tables of both layouts.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoAilos : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoAilos(TOrvoBanco& AOwner);

  // Account and its digit (8) followed by the sequence (9). An account or sequence without
  // digits, or wider than its place, raises EOrvoBoleto naming it.
  std::string MontarNossoNumeroComConta(TOrvoTitulo& ATitulo);
  // The protest or negativation date and days of the title for segment P.
  void DefinirProtestoNegativacao(TOrvoTitulo& ATitulo);

  std::string GetLocalPagamento() override;
  std::string DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) override;
  // The account's digit is not required by this bank.
  void EhObrigatorioContaDV() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // The layout's maximum (17; 20 while a CNAB 240 return is read). An empty account raises
  // "Banco Cecred requer que a Conta seja informada.".
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Convênio (6), account and digit (8), sequence (9) and carteira (2).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Starts a file: the record and title counters and the total go back to zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail "7" and, for a title with a fine, the fine record "5".
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P and Q, R for a fine and S for a message, numbered one after another in the
  // batch. The title is left as it was: the same titles give the same file again.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // Reads nosso números of up to 20 digits; the layout's maximum of 17 is back afterwards,
  // however the reading ends.
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  double fValorTotalDocs = 0;
  TDateTime fDataProtestoNegativacao = 0;
  std::string fDiasProtestoNegativacao;
  int fCountRegR = 0;
  int fCountRegS = 0;
  int fQuantidadeTitulos = 0;
};

}  // namespace orvo::boleto
