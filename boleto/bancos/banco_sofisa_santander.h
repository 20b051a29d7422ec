// boleto/bancos/banco_sofisa_santander.h — Banco Sofisa's titles registered under bank 33 (637 the
// correspondent): a modulo-11 digit over the nosso número alone, a barcode with the beneficiary code,
// the number and its digit and the modality, and a CNAB 400 detail laid out for bank 033. The header,
// trailer, message record and reason lists are Sofisa's (with the bank's own texts where they differ).
//
// Writing a detail with a protest date puts instruction "06" into the title's Instrucao1 (or, when
// that holds one, Instrucao2); without a protest its Instrucao2 becomes "00". The title keeps them.
#pragma once
#include <string>

#include "boleto/bancos/banco_sofisa.h"

namespace orvo::boleto {

class TOrvoBancoSofisaSantander : public TOrvoBancoSofisa {
 public:
  explicit TOrvoBancoSofisaSantander(TOrvoBanco& AOwner);

  // Modulo 11 over the 12-digit nosso número, weights 2 to 9: remainders 0 and 1 give "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // Every code the table does not list, 01 and 00 included, is toRetornoOutrasOcorrencias.
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  // Sofisa's lists with the bank's own texts; "?? Código de motivo não reconhecido!" for a code none
  // begins with.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  // "0339", the general digit, factor, value, "9", beneficiary code (7), nosso número and digit (13),
  // "0" and the modality (3).
  std::string MontarCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Nosso número (12), a blank and the digit; rewrites carteira 4, 5 and 6 as 101, 102 and 201.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Files of bank 033 and of bank 637.
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;
};

}  // namespace orvo::boleto
