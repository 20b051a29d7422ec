// boleto/bancos/banco_credisis.h — CrediSIS (bank 97): the nosso-número digit, the nosso número
// composed with the convênio, the 20-digit printed field that ends the barcode, the printed
// fields, the CNAB 400 remittance (a detail "1" or "7" by the convênio's length, each followed by
// its fine record "5") and its two return readers, the CNAB 240 remittance (P, Q and R per title)
// and return, and the occurrence and reason tables of both layouts.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoCredisis : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoCredisis(TOrvoBanco& AOwner);

  // Modulo 11 over the nosso número, weights 2 to 9: remainder 0 gives "1", remainder 1 gives "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // The nosso número as the CNAB 400 detail carries it, composed by the length of the convênio as
  // stored (untrimmed).
  std::string MontarNossoNumeroConvenio(TOrvoTitulo& ATitulo);
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  // "00000" and the printed nosso número field.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // "097", the digit, the agency (4), the convênio (6) and the nosso número (6).
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCarteira(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail ("1" for a convênio of up to 6 characters, "7" for a longer one) and its fine record.
  // A title without a protest date leaves with Instrucao1 "07", the instruction the file carries.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P, Q and R numbered by the title's place in the list; the title is left as it was.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  // The reader of the beneficiary's convênio form; the nosso-número width of 6 is back afterwards,
  // however the reading ends.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  // The CNAB 400 return of a convênio of up to 6 characters (details "1", nosso número of 11 at
  // 063) and of a longer one (details "1" and "7", nosso número of 10 at 071).
  void LerRetorno400Convenio6(rtl::TStringList& ARetorno);
  void LerRetorno400Convenio7(rtl::TStringList& ARetorno);
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  bool ConvenioLongo() const;
  void LerRetorno400Convenio(rtl::TStringList& ARetorno, bool ALongo);
  std::string CampoNossoNumero400(TOrvoTitulo& ATitulo, bool ALongo);
};

}  // namespace orvo::boleto
