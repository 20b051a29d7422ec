// boleto/bancos/banco_itau.h — Itaú (bank 341): the nosso número and its modulo-10 digit (over
// agency, account, carteira and number, or carteira and number alone for the carteiras whose
// digit leaves the account out), the barcode free field, the CNAB 400 remittance (its own header,
// records 1, 2, 3 and 5, or "61" and "62" for the carteiras of the second layout), the CNAB 240
// segments P, Q and R with the batch totals, its own CNAB 400 return reader, and the occurrence
// and reason tables. The CNAB 240 return is the base reader with this bank's positions.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoItau : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoItau(TOrvoBanco& AOwner);

  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo) override;
  // Writes the protest ("81" calendar days, "82" working days) or negativation ("66") instruction
  // into Instrucao1 when the title has none; the record writers read Instrucao1.
  std::string MontarCampoInstrucoes400(TOrvoTitulo& ATitulo) override;
  std::string DefineNossoNumeroRetorno(const std::string& Retorno) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  int DefinePosicaoCarteiraRetorno() override;
  std::string MontarCampoConvenio(int Tamanho) override;
  std::string MontarCampoDigitoAgencia() override;
  std::string MontarCampoDigitoConta() override;
  std::string MontarCampoDigitoAgenciaConta() override;
  std::string MontarCamposReservadosHeader240() override;
  void EhObrigatorioAgenciaDV() override;
  void NaoPermiteFiltroWSNenhum() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  // With LerNossoNumeroCompleto the nosso número is read with its digit (9 characters); the
  // maximum goes back to what it was however the reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  std::string DefineCodigoInscricaoRemessa(TOrvoTitulo& ATitulo);
  std::string CodEspecieToEspecieDoc(int CodEspecie);
  // Fills the protest, negativation or payment-limit date of the title and its days.
  void DefinirProtestoNegativacao(TOrvoTitulo& ATitulo);
  std::string CodigoLiquidacao_Descricao(const std::string& CodLiquidacao);

 protected:
  std::string fTipoOcorrenciaRemessa = "01";
  TDateTime fDataProtestoNegativacao = 0;
  std::string fDiasProtestoNegativacao = "0";

 private:
  // The days of protest or negativation as the records carry them: two digits when the date
  // falls after the due date, else "00".
  std::string DiasProtestoNegativacao(TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
