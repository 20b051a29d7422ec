// boleto/bancos/banco_btg_pactual.h — BTG Pactual (bank 208): the nosso-número digit by modulo 11
// over carteira and number with weights 2 to 7 ("P" for remainder 1); the barcode's free field
// (agency, carteira, nosso número, account, "0"); the CNAB 240 remittance in its own records
// (segments P and Q, R with a fine or message lines, S with more than two lines); CNAB 240 returns
// by the general reader with this bank's columns and tables. CNAB 400 is refused both ways.
#pragma once
#include <string>

#include "boleto/banco.h"

namespace orvo::boleto {

class TOrvoBancoBTGPactual : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBTGPactual(TOrvoBanco& AOwner);

  std::string DigitoModuloToTexto() override;
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  int DefinePosicaoCarteiraRetorno() override;
  // Positions 158 to 165 when they hold a date, else 138 to 145 (dd/mm/yyyy).
  std::string DefineDataOcorrenciaSegmentoU(const std::string& ALinha) override;
  // The bank needs neither the agency's nor the account's digit.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  // Carteira (3), "/", nosso número, "-", digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // File and batch headers; a new remittance starts its counters here, so one abandoned before its
  // trailer leaves nothing behind.
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // Message lines 1 and 2 (part 1, 80 characters) or 3 to 7 (part 2, 200), 40 characters each.
  std::string MontarMensagemSegmento(TOrvoTitulo& ATitulo, int AParte);

 private:
  int CarteiraNumero(TOrvoTitulo& ATitulo);
  std::string InicioSegmento(int ASequencia, const char* ASegmento, const std::string& AMovimento);

  double fValorTotalDocs = 0;
};

}  // namespace orvo::boleto
