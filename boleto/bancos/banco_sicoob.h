// boleto/bancos/banco_sicoob.h — Sicoob (bank 756, the collection kinds cobBancoob and
// cobBancoSicoob): the nosso-número digit (weights 3, 1, 9, 7 over agency, beneficiary code and
// number), the barcode by carteira, the printed fields, the CNAB 400 remittance and return, the
// CNAB 240 remittance (segments P, Q, R and S for every title) and return (segments T, U and W),
// and the occurrence and reason tables both layouts share.
//
// LayoutVersaoArquivo is also a mode of the nosso número: 810 is the complete number (8 digits,
// no separate digit), -81 takes the digit from the first six characters of the number.
#pragma once
#include <cstdint>
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

// The digit of a Sicoob nosso número over its 21 digits: agency (4), beneficiary code (10) and
// the number (7), weighted 3, 1, 9, 7 repeated from the left; 11 minus the remainder, and 0 where
// that is 10 or 11. Raises EOrvoBoleto when one of them is not made of digits.
std::string DigitoNossoNumeroSicoob(const std::string& AAgencia, const std::string& ACodigoCedente,
                                    const std::string& ANossoNumero7);

class TOrvoBancoSicoob : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSicoob(TOrvoBanco& AOwner);

  // Empty in the complete-number mode (810).
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // 8 digits (810) or 7 for the carteiras 1 to 5, 9 for carteira 9, 7 otherwise; kept as the
  // layout's maximum.
  int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                   const std::string& Convenio = "") override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Carteiras "1", "3" and "9" only; carteira 9 carries the transmission code when it is set.
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P, Q, R and S. The payer's person type is set on the title from the length of its
  // document before segment Q is written (14 characters or more: a company).
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  // Both readers give LayoutVersaoArquivo and the maximum nosso número back their values when
  // they end, also when they stop on an error.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  // Detail segments written in the current CNAB 240 batch, its titles and their face values.
  int64_t FNumeroSequencialRegistroNoLote = 0;
  int fQtdTitulos240 = 0;
  rtl::Currency fpValorTotalDocs;
};

}  // namespace orvo::boleto
