// boleto/bancos/banco_hsbc.h — HSBC (bank 399), collections CSB (carteira "CSB" or 1) and CNR
// (carteira "CNR" or 2): the maximum nosso número of each title's carteira, the CNR check field
// and the CSB digit, the barcode of both, the printed fields, the CNAB 400 remittance, the CNAB
// 400 and CNAB 240 returns and the occurrence and reason tables. There is no CNAB 240 remittance
// of this bank: asking for one is refused.
//
// The reason table is shared by the layouts of Banco do Nordeste and Bic (MotivoRejeicaoHSBC).
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

// The text of a return reason of the HSBC table, by the occurrence's value and the reason's
// number; a code outside the table reads as its number and " - Outros Motivos".
std::string MotivoRejeicaoHSBC(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo);

// The CNAB 400 instruction code of a remittance value, and the value of a code ("01" and
// toRemessaRegistrar for anything else); Banco do Nordeste writes the same codes.
std::string InstrucaoRemessaHSBC(TOrvoTipoOcorrencia TipoOcorrencia);
TOrvoTipoOcorrencia TipoRemessaHSBC(int CodOcorrencia);

class TOrvoBancoHSBC : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoHSBC(TOrvoBanco& AOwner);

  // The CNR check field: the number's digit, "4" and the digit over number, beneficiary code and
  // due date.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // 5 for a CSB title, 13 for any other; computed per title, so a CSB title never narrows the
  // next CNR one. An empty carteira is refused: the nosso número depends on it.
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // The free field of the carteira's product; a carteira of neither product is refused.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The record has room for the 11 digits of a CSB nosso número; a longer number (a CNR title),
  // day count or amount raises EOrvoBoleto naming the bank, the title and the field.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Raise EOrvoBoleto "CNAB 240 não implementado para esse Banco!": no file of empty titles is
  // reported as written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // Day of the year (3 digits) and the year's last digit; "0000" for no date.
  std::string MontarDataJuliana(TDateTime AData);
};

}  // namespace orvo::boleto
