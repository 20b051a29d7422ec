// boleto/bancos/banco_sisprime.h — Sisprime (bank 84, also chosen as Uniprime Norte do Paraná):
// the nosso-número digit over carteira and number ("P" where the rule gives 1), the barcode free
// field, the printed fields, the CNAB 400 remittance (detail 1 with its message record 2, header
// and trailer), the CNAB 400 return, and the code tables of Sisprime's language. The CNAB 240
// return is the generic one read with the CNAB 240 column; a CNAB 240 remittance is refused.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "boleto/bancos/tabelas_sisprime.h"

namespace orvo::boleto {

class TOrvoBancoSisprime : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoSisprime(TOrvoBanco& AOwner);

  // Modulo 11 over carteira and nosso número, weights 2 to 7: remainder 1 gives "P", 0 gives "0".
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  // Agency (4), carteira, nosso número (11), the account's last 7 digits and "0".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // The detail "1" and, for a title with a message, the message record "2" right after it; a
  // title refused (protest or negativation days out of 5 to 55) adds neither.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // The bank takes no CNAB 240 remittance: a title is refused instead of written as nothing.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

 private:
  // The 4 characters of 157 to 160: instruction code (protest, negativation, none) and its days.
  std::string InstrucaoEDias(TOrvoTitulo& ATitulo);
  TTabelasSisprime FTabelas{TBancoTabelasSisprime::Sisprime};
};

}  // namespace orvo::boleto
