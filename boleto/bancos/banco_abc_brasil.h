// boleto/bancos/banco_abc_brasil.h — Banco ABC Brasil (bank 246): the nosso-número digit (modulo 10
// over agency, carteira and number), the barcode's free field, the printed fields, the CNAB 400
// remittance (detail, final-beneficiary, message and NF-e records) and the CNAB 240 remittance
// (segments P, Q, R, S and Y-52), both returns, and the occurrence and reason tables.
//
// Writing a CNAB 240 detail changes the beneficiary for good: its ResponEmissao becomes
// tbCliEmite, its TipoCarteira tctRegistrada and its TipoDocumento 2 (the only values the bank's
// records carry); the title's Instrucao1 and Instrucao2 are trimmed and take their defaults.
#pragma once
#include <string>
#include <vector>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoABCBrasil : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoABCBrasil(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // Agency (4), carteira (3), Operacao (7), nosso número (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // Modulo 10 (weights 2 and 1 from the right) over agency, carteira and the 10-digit nosso número.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // The description of the type's code under the current layout; empty for a type without one.
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  // The code of the type under the current layout; a type without one raises
  // "Tipo de Ocorrência de Retorno não suportada!".
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  // The text of a reason by the occurrence's group; a reason the group does not list, or of an
  // occurrence without a group or without a code, is "<reason> - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // Starts a remittance: the batch sequence and the counters by collection kind go back to zero.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // Record 1, then the final-beneficiary record 5 (with a guarantor's document), the message
  // record 2 (with a message) and the NF-e records 4 (three NF-e each).
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P, Q, R and S, and Y-52 with the first two NF-e.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;
  void LerRetorno240(rtl::TStringList& ARetorno) override;

 private:
  std::string MontarRegistroBeneficiarioFinal400(TOrvoTitulo& ATitulo, int ASequencia);
  std::string MontarRegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia);
  // The NF-e records of the title, numbered from ASequencia.
  std::vector<std::string> GerarRegistrosNFe(TOrvoTitulo& ATitulo, int ASequencia);
  // The occurrence code of the type under the current layout; empty for a type without one.
  std::string CodigoDoTipo(TOrvoTipoOcorrencia TipoOcorrencia) const;

  int ISequencia = 0;
  int fpQtdCobrancaSimples = 0, fpQtdCobrancaVinculada = 0, fpQtdCobrancaCaucionada = 0, fpQtdCobrancaDescontada = 0;
  double fpTotalCobrancaSimples = 0, fpTotalCobrancaVinculada = 0, fpTotalCobrancaCaucionada = 0,
         fpTotalCobrancaDescontada = 0;
};

}  // namespace orvo::boleto
