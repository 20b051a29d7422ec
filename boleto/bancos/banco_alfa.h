// boleto/bancos/banco_alfa.h — Banco Alfa (bank 25): the nosso-número digit (modulo 11, weights 2 to
// 7, over "00" and the number for carteiras 11, 21, 31 and 41, else over carteira and number), the
// barcode free field, the printed fields, the CNAB 400 detail and message record (the base writes
// header and trailer), the CNAB 400 return through the base reader, and the code tables. The bank
// takes no CNAB 240 remittance.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoAlfa : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoAlfa(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  // "0" for the remainders 0 and 1, else 11 minus the remainder.
  std::string DigitoModuloToTexto() override;
  // Agency (4), carteira (2), nosso número (10) and its digit, account and digit (7), "0"; a value
  // wider than its place is refused.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Zeros and "0" when the bank issues; else the number (11) and its digit.
  void DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                      TOrvoTitulo& ATitulo) override;
  // The message record "2" with message lines 2 to 5; empty for fewer than two lines.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  // The agency of the detail has 5 digits: the width is set back to 5.
  int DefineTamanhoCampoAgencia() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The bank has no CNAB 240 remittance: refused before any line is written.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // The base reader with the agency read in 4 characters; the width is 5 again afterwards, also
  // when the reading fails.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
