// boleto/bancos/banco_credisan.h — Credisan (bank 89): the nosso-número digit (modulo 11 with
// weights 9 to 2, the remainder itself, "X" for 10), the barcode free field, the printed fields,
// the remittance file name, the CNAB 400 remittance (header, one detail per title, trailer), the
// CNAB 400 return and the bank's occurrence tables. CNAB 240 is refused both ways.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoCredisan : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoCredisan(TOrvoBanco& AOwner);

  // Carteira (1), agency (4), modality (2), account (7), nosso número (8) and parcel (3).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Weights 9 down to 2 from the rightmost digit; the remainder modulo 11 is the digit, "X" for 10.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail of one title; a title with interest, fine or days the bank does not take is
  // refused before anything of it is added.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // Account (9), its digit and the day (ddmmyyyy), ".REM"; a counter before ".REM" while the name
  // is taken.
  std::string CalcularNomeArquivoRemessa() override;
};

}  // namespace orvo::boleto
