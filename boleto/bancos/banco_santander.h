// boleto/bancos/banco_santander.h — Santander (bank 33): the nosso número and its modulo-11 digit,
// the barcode free field, the printed fields, the species, protest and small code fields of both
// layouts, the CNAB 400 remittance (records 0, 1, 8 with the PIX key, 2 with the messages, 9), the
// CNAB 240 remittance (segments P, Q, R, Y and S), the return readers of both layouts and the
// occurrence, movement and reason tables.
//
// Most operations follow the component's LayoutRemessa, not the file at hand: the digits the check
// digit is computed over, the species codes, the protest block and the code tables.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "platform/rtl/currency.h"

namespace orvo::boleto {

class TOrvoBancoSantander : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSantander(TOrvoBanco& AOwner);

  // The last 7 digits of the nosso número under CNAB 400, the whole 12 digits under CNAB 240.
  std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) override;
  // "9", beneficiary code (7), printed nosso número and digit (13), "0", modality (3).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // CNAB 240 refuses a species outside its lists; CNAB 400 writes an unknown one as it stands.
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo) override;
  // CNAB 240: protest code, days and write-off code (instructions trimmed, an empty write-off code
  // becomes "2"). CNAB 400: the protest days; a protest after the due date puts the protest
  // instruction "06" into Instrucao1 (or Instrucao2 when Instrucao1 is taken) unless one of them
  // holds it already, so writing the same title twice leaves it as the first time.
  std::string MontarCampoInstrucoes400(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoCaracTitulo(TOrvoTitulo& ATitulo) override;
  std::string DefineCodigoTipoDiasProtesto(TOrvoTitulo& ATitulo) override;
  // The nosso número of a CNAB 240 return line: 13 characters (and a maximum of 13) when the
  // component reads it whole, else 12.
  std::string DefineNossoNumeroRetorno(const std::string& Retorno) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // The nosso número (12) followed by a blank and its digit; with VersaoDF "V1" without them.
  // The carteiras 4, 5 and 6 become "102", "101" and "201" on the title, and stay so: printing or
  // writing the title again gives the same result.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  // The header starts this object's total of the face values afresh; each detail adds its title.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Record 1, record 8 when the beneficiary has a PIX key, record 2 with message lines 1 to 3
  // always and a second record 2 with lines 4 to 6 when one of them is filled.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  // CNAB 240: segment P, and for an entry (movement "01") Q, R (with a fine), Y (with a PIX key)
  // and S. The segments are numbered by one running count from the header on, and the trailers
  // count the records written, whatever segments each title had.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

  // The species abbreviation of a CNAB 400 return code; empty for an unknown code.
  std::string CodEspecieDocToTipo(const std::string& Codigo);
  // The one-character carteira code of the CNAB 400 detail ("005" or "101" give "1" when the bank
  // issues the slip, "5" otherwise).
  std::string DefineCodigoCarteiraRemessa(TOrvoTitulo& ATitulo);
  std::string DefineFormaCadastramento(TOrvoTitulo& ATitulo);
  std::string DefineTipoDocumento(TOrvoTitulo& ATitulo);
  // Message lines 1 and 2 (80 characters) and lines 3 to 7 (200 characters).
  std::string MontarMensagemSegmentoR(TOrvoTitulo& ATitulo);
  std::string MontarMensagemSegmentoS(TOrvoTitulo& ATitulo);

 protected:
  // The CNAB 400 detail record 1 of a title (the Sofisa correspondent layout writes the same one).
  std::string MontarRegistroTransacao400(TOrvoTitulo& ATitulo, int Sequencia);
  // The occurrence of a segment T by its movement code, with its reasons.
  void DefineOcorrenciaRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo);

 private:
  // Face values of the CNAB 400 details written since this object's last header.
  rtl::Currency FvTotalTitulos;
};

}  // namespace orvo::boleto
