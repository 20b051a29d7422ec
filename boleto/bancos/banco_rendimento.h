// boleto/bancos/banco_rendimento.h — Rendimento (bank 633): the nosso-número digit over carteira
// and number ("P" where the rule gives 1), the barcode free field, the printed fields, the CNAB 400
// remittance (detail "1" with its message record "20", header and trailer), the CNAB 400 return,
// and the bank's code tables with its rejection reasons. CNAB 240 is the base's.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoRendimento : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoRendimento(TOrvoBanco& AOwner);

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
  // The detail "1" and, for a title of two message lines or more, the message record "20" with
  // lines 2 to 5; both built before either is added.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

 private:
  // The message record of a title, or empty when it has fewer than two message lines.
  std::string MontarRegistroMensagem400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa);
};

}  // namespace orvo::boleto
