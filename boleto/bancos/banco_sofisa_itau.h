// boleto/bancos/banco_sofisa_itau.h — Sofisa titles collected through Itaú (bank 341, correspondent
// 637): Itaú's digit, barcode, printed fields and CNAB 400 return reader, with Sofisa's CNAB 400
// header, its 444-character detail (carteira 109 only) and message record, its occurrence table,
// and its own reason table. The layout takes no CNAB 240 remittance.
#pragma once
#include <string>

#include "boleto/bancos/banco_itau.h"

namespace orvo::boleto {

class TOrvoBancoSofisaItau : public TOrvoBancoItau {
 public:
  explicit TOrvoBancoSofisaItau(TOrvoBanco& AOwner);

  // The text of the layout's own code for the type (the first code of a type that has two).
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Refused before any line is produced.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail of 444 characters and, with message lines, the message record. With a protest date
  // the title's instruction 06 (protest) is written into Instrucao1, or Instrucao2 when Instrucao1
  // holds another, unless one of them is 06 already.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Itaú's reader under Sofisa's number 637; the layout's number is Itaú's 341 again afterwards,
  // also when the file is refused.
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // The bank's reason texts, the code compared as written ("5" is not "05"): "" for a code its
  // group lacks; other occurrence types give the code and " - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricaoSofisa(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo);
};

}  // namespace orvo::boleto
