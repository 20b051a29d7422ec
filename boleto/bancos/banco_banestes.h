// boleto/bancos/banco_banestes.h — Banestes (bank 21): the nosso número with its two modulo-11
// digits, the 25-digit ASBACE key that is the barcode's free field, the printed fields, the CNAB
// 400 remittance and the CNAB 240 remittance (segments P, Q, R and S, the lot trailer summing the
// titles by kind of collection), the return readers of both layouts and the occurrence and
// reason tables.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBanestes : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBanestes(TOrvoBanco& AOwner);

  // A missing branch or account check digit is no error for this bank.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;

  // NossoNumero(8) + Conta(11) + Modalidade ("4" when empty) + "021", then its two digits; a
  // character that is not a digit raises rtl::EConvertError.
  std::string CalcularCampoASBACE(TOrvoTitulo& ATitulo);
  // The key of the barcode built last, in groups of four digits and the last one.
  std::string ASBACE() const;

 private:
  std::string fASBACE;
  // The CNAB 240 lot: its records so far and its titles by kind of collection.
  int fSequencialRegistro = 0;
  int fQuantidadeDesconto = 0, fQuantidadeSimples = 0, fQuantidadeCaucionada = 0;
  double fTotalCobrancaDesconto = 0, fTotalCobrancaSimples = 0, fTotalCobrancaCaucionada = 0;
};

}  // namespace orvo::boleto
