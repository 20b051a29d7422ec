// boleto/bancos/banco_moneyplus.h — BMP Money Plus (bank 274), whose files follow Bradesco's: the
// nosso-número digit over carteira and number ("P" where the rule gives 1), the barcode free
// field, the printed fields, the species codes of each layout and version, the CNAB 400 detail of
// a title (with its instruction, message and guarantor records, and the NF-e key after position
// 400) and the CNAB 240 segments P, Q and R. Headers, trailers, both returns and the file name are
// the generic ones driven by this bank's settings (remittance names carry a 7-digit counter); the
// occurrence and reason tables are those of Sisprime's language with this bank's own wording.
//
// `LayoutVersaoArquivo` chooses the CNAB 400 detail: 2 is the short form (bank number at 63, the
// first message line in place of the guarantor, a guarantor record 7), 3 adds a message record
// when the protest date is after the due date, any other value (84 by default) is the standard one.
#pragma once
#include <string>

#include "boleto/banco.h"
#include "boleto/bancos/tabelas_sisprime.h"

namespace orvo::boleto {

class TOrvoBancoBradescoMoneyPlus : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoBradescoMoneyPlus(TOrvoBanco& AOwner);

  // "P" when the modulo-11 remainder is 1, else the calculator's digit.
  std::string DigitoModuloToTexto() override;
  // Agency (4), carteira, nosso número (11), the account's last 7 digits and "0".
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  int DefinePosicaoAgenciaRetorno() override;
  int DefinePosicaoContaRetorno() override;
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  using TOrvoBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  // Segments P, Q and R joined by CR LF, numbered from the title's place in the list.
  std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo) override;

  // The fine as a percentage: a fixed fine (MultaValorFixo) is its share of the title's value.
  double CalcularPercentualMulta(TOrvoTitulo& ATitulo);

 private:
  TTabelasSisprime FTabelas{TBancoTabelasSisprime::MoneyPlus};
};

}  // namespace orvo::boleto
