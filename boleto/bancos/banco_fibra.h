// boleto/bancos/banco_fibra.h — Banco Fibra (bank 224): the nosso-número digit (modulo 10 over agency,
// numeric carteira and number), the barcode free field with the beneficiary's operation, the CNAB 400
// remittance (detail, message record "20", NF-e records 4 and the guarantor record 5) and the CNAB 400
// return. The return's occurrence codes are Pefisa's; their descriptions are the bank's own table.
//
// Carteira "D" is carteira 110 and "6" carteira 121: the numeric code goes into the digit, the free
// field and the printed number, the letter into the detail.
#pragma once
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/cnab_remessa.h"

namespace orvo::boleto {

class TOrvoBancoFibra : public TOrvoBancoClass {
 public:
  explicit TOrvoBancoFibra(TOrvoBanco& AOwner);

  std::string GetLocalPagamento() override;
  // Agency (4), numeric carteira (3), Operacao (7), nosso número (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) override;
  // The message record "20" (five lines of 69); empty for a title without messages.
  std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) override;
  std::string DefineEspecieDoc(TOrvoTitulo& ATitulo) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  // Neither digit is demanded.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  // Modulo 10 (weights 2 and 1 from the right, a product's digits summed) over agency (4), numeric
  // carteira (3) and nosso número (10). Every path to the digit gets this one.
  std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo) override;
  // The bank's description of the value's code; empty for a value without one.
  std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
  // The code the return table gives the value; empty for a value it does not give.
  std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) override;
  TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
  std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) override;
  // Numeric carteira "/" nosso número "-" digit.
  std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo) override;
  // Agency (4) "/" account (9).
  std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) override;
  void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) override;
  // "Não implementado CNAB240".
  std::string GerarRegistroHeader240(int NumeroRemessa) override;
  // The detail, then the message record, the NF-e records and the guarantor record when the title
  // has them.
  void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) override;
  void LerRetorno400(rtl::TStringList& ARetorno) override;

  // "0" without a fine; "2" a fixed fine, "1" a percentage.
  std::string DefineTipoMulta(TOrvoTitulo& ATitulo);

 private:
  // Carteira "D" is 110 and "6" is 121; any other as it stands.
  std::string DefineCarteiraNumerica(TOrvoTitulo& ATitulo);
  // Carteira 110 goes as "D" and 121 as "6"; any other as it stands.
  std::string DefineCarteiraRemessa(TOrvoTitulo& ATitulo);
  // The NF-e records of the title (three NF-e each), numbered from ASequencia.
  std::vector<std::string> GerarRegistrosNFe(TOrvoTitulo& ATitulo, int ASequencia);
  std::string RegistroAvalista(TOrvoTitulo& ATitulo, int ASequencia);
  std::string Numero(int64_t AValor, int ALargura, const std::string& ACampo, TOrvoTitulo& ATitulo);
};

}  // namespace orvo::boleto
