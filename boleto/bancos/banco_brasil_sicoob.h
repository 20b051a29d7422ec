// boleto/bancos/banco_brasil_sicoob.h — Sicoob collected through Banco do Brasil (collection kind
// cobBancoDoBrasilSICOOB: bank 1 in the barcode, 756 in the files): the nosso número of convênio
// and number with its digit, the barcode free field, the printed fields, the CNAB 240 remittance
// (a header record, segments P and Q per title and a trailer record, no file header or trailer),
// the CNAB 240 return and the occurrence and reason tables. There is no CNAB 400 file of this bank.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBrasilSICOOB : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBrasilSICOOB(TOrvoBanco& AOwner);

  // The convênio in ten digits followed by the nosso número (seven). A convênio of more than ten
  // digits raises EOrvoBoleto naming it.
  std::string MontarNossoNumeroBase(TOrvoTitulo& ATitulo);

  // Modulo 11 with weights 9 down to 2; the remainder is the digit, 10 giving "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // "000000", convênio (10), nosso número (7) and carteira (2).
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Segments P and Q, numbered by the title's place in the list. A species the bank has no
  // two-character code for, or a field wider than its place (agency, CEP, day counts), raises
  // EOrvoBoleto naming the bank, the title and the field.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  // Reads nosso números of up to 20 digits; the layout's maximum of 7 is back afterwards,
  // however the reading ends.
  void LerRetorno240(rtl::TStringList& ARetorno) override;
  // There is no CNAB 400 file of this bank: asking for one raises EOrvoBoleto.
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
